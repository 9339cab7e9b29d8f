#pragma once
// KOrvanJewelSniperDlg ("KOrvanJewelSniperDlg", dialog 2082): the jewel
// sniper's window. It owns the game (minigames/JewelSniperGame.h), binds the
// layout's children to it, steers the cannon with the pointer, takes the
// keys and buttons, sends the game's requests and draws the chain, the
// shots, the cannon and the timers' pictures over its cached background.
//
// Children by position: 0 quit, 1 chance, 2 destiny, 3 the combo picture,
// 4-13 the digits 0-9, 14 the cannon, 15-18 the cannon slots (ball windows),
// 19 unbound, 20 the score label, 21 the countdown picture, 22 the rank list,
// 23 the rank-mode selector. A shorter layout leaves the rest unbound.
//
// The 200 pool balls are child windows the window makes in InitWindow.
// Timers run on the frame time TickWindow is given. Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Minigames_JewelSniper.h"
#include "core/KBasicString.h"
#include "minigames/JewelSniperGame.h"
#include "minigames/LittleGameFrame.h"
#include "minigames/LittleGameWindow.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KLabel;
class KTextureAnim;

class KOrvanJewelSniperDlg : public KDialogBase, public ILittleGameWindow, public IJewelSniperHost {
    DECLARE_KRUNTIME_CLASS(KOrvanJewelSniperDlg)
public:
    static constexpr uint16_t kKind = eDialog_JewelSniperDlg;
    static constexpr int32_t kBusyMessage = 18355, kScoreText = 6459;
    static constexpr int32_t kChanceTips[2] = {18365, 18366};
    static constexpr int32_t kDestinyTips[3] = {18367, 18368, 18369};
    static constexpr int32_t kAimLeft = 41, kAimRight = 745;
    static constexpr int32_t kStartX = 271, kStartY = 266, kComboX = 308, kTensX = 197, kOnesX = 244;
    // Scan codes of the keys.
    static constexpr uint8_t kKeyC = 0x2E, kKeyB = 0x30, kKeyR = 0x13, kKeyP = 0x19, kKeyA = 0x1E, kKeyD = 0x20;
    static constexpr uint8_t kCtrl = 0x20;  // the input state's Ctrl flag

    KOrvanJewelSniperDlg();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t, intptr_t) override { return 0; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The tip text id of a child: the item buttons by their item, else 0.
    int32_t TipTextOf(const KWindowBase* hovered) const;
    uint16_t GetDialogKind() override { return kKind; }

    static KOrvanJewelSniperDlg* Find();

    // ---- the little-game face ----
    void SetDefaultProp() override;
    void QuitGame() override;
    void UpdateRank(const SLittleGameRankList& list) override;
    int32_t IsQuitSent() const override { return m_Frame.m_bQuitSent; }
    int32_t GetScore() const override { return m_Game.m_nScore; }
    void AddScore(int32_t d) override { m_Game.AddScore(d); }
    void Random5BallToStone() override { m_Game.Random5BallToStone(); }
    void SetItemKind(int32_t kind) override { m_Game.SetItemKind(kind); }
    int32_t GetChanceEffectKind() const override { return m_Game.m_ChanceEffect.nKind; }
    int32_t GetDestinyEffectKind() const override { return m_Game.m_DestinyEffect.nKind; }
    void SetChanceEffect(int32_t kind, double seconds) override { m_Game.SetChanceEffect(kind, seconds); }
    void SetDestinyEffect(int32_t kind, double seconds) override { m_Game.SetDestinyEffect(kind, seconds); }

    // ---- what the game asks ----
    void PlaySound(const char16_t* package, const char16_t* object) override;
    void ShowEmitter(const char16_t* name, int32_t x, int32_t y, float scale, int32_t number) override;
    void OnItemChanged(int32_t kind) override;
    // The failure emitter by the region ("SYSTEM.FAILURE", "CN" in region 4,
    // "TR" in region 6) at scale 2 over the window's centre, kept shown.
    void ShowFailureEffect() override;
    // The start animation plays once from its first frame.
    void OnStartEffect(double seconds) override;
    void SendPlayerData(int32_t score, uint8_t reason) override;
    void SendEndRequest() override;

    // ---- buttons and items ----
    void OnUseChance();
    void OnUseDestiny();
    void OnQuitGame();
    void UseChance();
    void UseDestiny();
    // A rank row clicked: ignored while aiming; otherwise the list selects
    // it, and rows 0-9 of a shown window become the destiny target (-1 for
    // an empty row or the player's own).
    void ListCtrl_ItemClickCallback(int32_t row);
    // The answer of the shared box (8 yes, 16 no; any other logged and ignored).
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // Whether the test keys act: open version 1 or 2 and the local-command
    // gate (a GM level or an offline start).
    static bool TestKeysAllowed();

    // ---- the cannon ----
    // One tick of the pointer's steering: the cannon follows the pointer's
    // horizontal movement and the pointer is put back on its centre.
    void SteerCannon();
    // The picture name of a ball kind at a frame (1-30): 0 when none.
    static int32_t GetBallPicName(int32_t kind, int32_t frame, KBasicString& name);

    // The item buttons and the score label kept out of the cache (hidden
    // while it is built), the buttons shown again only while held.
    void SetInfoWidgetsHidden(int32_t hidden);
    // The start animation: an own copy of the texture animation
    // "STONEKING.START" ("STONEKING.STARTCN" in region 4), played once.
    void BuildStartAnimation();
    void RenderBallList(const KPoint& origin);
    void RenderOther(const KPoint& origin);
    // The score label's text (UI string 6459 with the score), set on change.
    void UpdateScoreText();

    CJewelSniperGame m_Game;
    CLittleGameFrame m_Frame{kKind};
    KWindowBase* m_pComboPic = nullptr;
    std::array<KWindowBase*, 10> m_apDigit{};
    KWindowBase* m_pCannon = nullptr;
    std::array<KSniperBallData*, CJewelSniperGame::kSlots> m_apSlot{};
    KLabel* m_pScoreLabel = nullptr;
    KWindowBase* m_pCountdownPic = nullptr;
    KTextureAnim* m_pStartAnim = nullptr;  // owned
    int32_t m_nSelectedRow = -1;
    int32_t m_bBallInfo = 0;
    KPoint m_ptMouse{0, 0};  // the pointer, in the window's coordinates
    int32_t m_bHaveMouse = 0;
    int32_t m_bWasAiming = 0;
    SEmitterInfo m_ChanceEmitter, m_DestinyEmitter;
    KBasicString m_strScoreShown;
    KOrvanTipReferenceData m_TipData;
    // The pointer's x the cannon last followed (shared: one window).
    static int32_t s_nMouseX;
    // The pointer is put back here (window coordinates); tests replace it.
    using FWarp = void (*)(int32_t x, int32_t y);
    static FWarp s_pWarp;
    // Whether the game's window holds the focus; tests replace it.
    using FFocus = bool (*)();
    static FFocus s_pFocus;
    // Told each screen point an effect's emitter is put at (created or
    // moved); none by default, tests watch the places with it.
    using FEmitterPlaced = void (*)(const char16_t* name, float x, float y);
    static FEmitterPlaced s_pEmitterPlaced;

private:
    void ShowEffectEmitter(SEmitterInfo& info, const char16_t* name, float x, float y, float scale);
    void DrawPicture(const KWindowBase* picture, float x, float y, uint8_t alpha) const;
};
