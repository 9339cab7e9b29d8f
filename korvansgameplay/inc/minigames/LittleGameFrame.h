#pragma once
// CLittleGameFrame: the frame every little-game window holds around its
// game: the ten-row rank list with its rank entries and the rank-mode
// selector (5 s cool-down between changes), the chance and destiny item
// buttons with their counts and confirmation boxes, the quit button, the
// answer of the shared message box, the destiny target and the one result
// emitter. The window binds the frame's children, forwards its clicks,
// commands, ticks and box answers, and keeps its game to itself.
//
// What differs between the five games is the frame's configuration
// (SLittleGameFrameConfig, one row per game in FrameConfig).
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "npc/ActivityLittleGameRank.h"
#include "particles/KEmitterActor.h"
#include "ui/KWindowManager.h"

class KButtonBase;
class KDialogBase;
class KListCtrl;
class KRadioButtonBox;
struct SLittleGameRankList;

struct SLittleGameFrameConfig {
    uint16_t wDialogKind = 0;
    uint8_t byMainType = 0;
    int32_t nEndRequestType = -1;  // the end request's game type, -1 none
    int32_t nBusyMessage = 0;      // shown while busy, 0 none
    int32_t bRankMode = 0;         // has the rank-mode selector
    int32_t bDestinyTarget = 0;
    int32_t bItemBoxes = 0;        // chance and destiny ask first above 3000 points
    int32_t bEngineQuitBox = 0;    // the quit box is tagged with the dialog id
    const char16_t* pszSource = u"";
    int32_t nFatalLine = 0;
};

class CLittleGameFrame {
public:
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kMaxItems = 10;
    static constexpr int32_t kMaxScore = 999999;
    static constexpr int32_t kItemScore = 3000;
    static constexpr double kRankModeCoolDown = 5.0;
    static constexpr int32_t kRankPrefixText = 18323;
    static constexpr int32_t kRankModeRefused = 18356;
    static constexpr int32_t kNoDestinyTarget = 18327, kTooFewPoints = 18357;
    static constexpr int32_t kChanceBox = 18300, kDestinyBox = 18301, kQuitBox = 18303;
    enum EBoxTag : uint32_t { eTag_Quit = 0, eTag_Reset = 1, eTag_Chance = 2, eTag_Destiny = 3 };
    enum EBoxAnswer : int32_t { eAnswer_OK = 8, eAnswer_Cancel = 16 };

    // The configuration of a game window by dialog id (2070, 2071, 2081,
    // 2082, 2083); null for any other id.
    static const SLittleGameFrameConfig* FrameConfig(uint16_t dialogKind);

    explicit CLittleGameFrame(uint16_t dialogKind);
    ~CLittleGameFrame();
    CLittleGameFrame(const CLittleGameFrame&) = delete;
    CLittleGameFrame& operator=(const CLittleGameFrame&) = delete;

    // The rank list with ten rows ("%d." and the prefix with 0) and the ten
    // entries; the row height is at least minRowHeight.
    void InitRankList(KListCtrl* list, int32_t minRowHeight);
    void FreeEntries();

    // ---- items ----
    void SetLeftChanceNum(int32_t n);
    void SetLeftDestinyNum(int32_t n);
    void AddLeftChanceNum(int32_t d) { SetLeftChanceNum(m_nChanceLeft + d); }
    void AddLeftDestinyNum(int32_t d) { SetLeftDestinyNum(m_nDestinyLeft + d); }

    // ---- rank list ----
    // Copies the ten received entries into the rows and the entries, then
    // recomputes the destiny target from the selected row.
    void UpdateRank(const SLittleGameRankList& list);
    void ResetRankData();
    // The destiny target a row gives: -1 for none, an empty row or the main
    // player's own row.
    int32_t DestinyTargetOf(int32_t row) const;
    void OnRankRowClicked(int32_t row);

    // ---- rank mode ----
    // The selector picked index (event 56): a change within the cool-down
    // shows 18356 and puts the selector back; else the mode is sent and the
    // cool-down starts. True when a rank-mode message was sent.
    bool OnRankModePicked(int32_t index);
    void Tick(double elapsed);

    // ---- the shared message box ----
    // The answer of a box (8 yes, 16 no): true for 8. Any other answer is
    // logged with the window's source and line and ignored.
    bool IsConfirmed(int32_t answer) const;

    // ---- the result emitter ----
    // A post-interface emitter at the window's centre, scale 2, always shown;
    // the previous one goes.
    // False when no emitter of the name could be spawned.
    bool ShowResultEffect(KDialogBase* window, const KBasicString& name);
    void DestroyEffect();
    bool HasEffect() const { return m_Effect.m_dwEmitterID != 0; }

    // The frame's start of a game: items, score and target cleared, the
    // rank rows emptied, quit-sent 0, selector 0, cool-down 0, mode 1.
    void SetDefaultProp(int32_t startItems);

    // ---- the jewel games' item and quit buttons ----
    // The item used: nothing without an item left or with the button
    // disabled; a destiny without a target (-1 or above 9) shows 18327 and
    // keeps the item. Else the item-use message (1 chance, 2 destiny with the
    // target row) and one item less. True when the message was sent.
    bool UseChance();
    bool UseDestiny();
    // The buttons' clicks: the busy message while busy; above 3000 points the
    // box 18300 (tag 2) or 18301 (tag 3), else game message 18357 with 3000.
    void OnUseChance(KDialogBase* window, MsgBoxCallBack callBack);
    void OnUseDestiny(KDialogBase* window, MsgBoxCallBack callBack);
    // The quit button: the busy message while busy, else the box 18303, tag 0.
    void OnQuitGame(KDialogBase* window, MsgBoxCallBack callBack);
    // The shared box with the frame's arguments (type 24, the window as owner):
    // the game's box of the string id (KOrvansWindowManager::MessageBox) for
    // the jewel games, the engine's box with the id's text for the games that
    // tag their quit box with the dialog id.
    void OpenBox(KDialogBase* window, int32_t textId, uint32_t tag, MsgBoxCallBack callBack);
    // Whether the quit may go on (the quit button not disabled).
    bool CanQuit() const;
    // The quit after the game sent its player data: quit-sent, the quit
    // button's hover dropped, the shared box closed, the window hidden, the
    // engine's and (withLevel) the level's mini-game flags cleared, the
    // guard-key window refreshed.
    void QuitGame(KDialogBase* window, bool withLevel = true);
    // The end request of the game (the main player's id, request 1, the
    // game's type); -1 for a game without one.
    int SendEndRequest() const;

    // ---- the result emitters by the region (4 the CN form, 6 the TR form) ----
    // The names to spawn, first choice first: the jewel round's region-4
    // failure is "SYSTEM.FAILUREACN" and, when that does not exist,
    // "SYSTEM.FAILURECN".
    static std::array<const char16_t*, 2> SuccessEffectNames(int32_t region);
    std::array<const char16_t*, 2> FailureEffectNames(int32_t region) const;
    void ShowSuccessEffect(KDialogBase* window);
    void ShowFailureEffect(KDialogBase* window);
    // The first name that spawns; false when none does.
    bool ShowResultEffectOf(KDialogBase* window, const std::array<const char16_t*, 2>& names);

    const SLittleGameFrameConfig* m_pConfig = nullptr;
    KButtonBase* m_pQuitBtn = nullptr;
    KButtonBase* m_pChanceBtn = nullptr;
    KButtonBase* m_pDestinyBtn = nullptr;
    KListCtrl* m_pRankList = nullptr;
    KRadioButtonBox* m_pRankMode = nullptr;
    int32_t m_nChanceLeft = 0;
    int32_t m_nDestinyLeft = 0;
    int32_t m_nScore = 0;
    std::array<CActivityLittleGameRank*, kRows> m_apRank{};
    int32_t m_nDestinyTarget = -1;
    int32_t m_nRankMode = 1;
    double m_dRankModeCoolDown = 0.0;
    int32_t m_bQuitSent = 0;
    int32_t m_bBusy = 0;
    SEmitterInfo m_Effect;
    int32_t m_nEffectHalfWidth = 0;
    int32_t m_nEffectHalfHeight = 0;

private:
    void SetRow(int32_t row, const KBasicString& label, const KBasicString& value);
};
