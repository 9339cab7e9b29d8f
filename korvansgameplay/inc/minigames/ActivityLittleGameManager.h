#pragma once
// CActivityLittleGameManager: the one road between the five little-game
// windows and the servers.
//
// Senders build each little-game message from the record a window fills
// (minigames/MinigameMessages.h) and return what the bridge's send returns.
// Handlers apply the server's messages to the window of their game, found
// by dialog id and asked through ILittleGameWindow: start and end answers,
// the jewel round's count-down, question columns and level clears, item
// outcomes and rank lists. Received messages are routed by their sub
// command alone, whatever main type carries them. Every handler checks the
// bytes it reads; a short payload is dropped with a log line.
//
// The manager keeps no data between messages. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class ILittleGameWindow;
class KDialogBase;
struct SLittleGameRequest;
struct SLittleGameCountDown;
struct SJewelRoundQuestionColNum;
struct SJewelRoundClearLevel;
struct SLittleGameUseItem;
struct SJewelRoundPlayerData;
struct SJewelKingPlayerData;
struct SFindDifferentPlayerData;
struct SJewelSniperPlayerData;
struct SQuickQAPlayerData;
struct SLittleGameRankMode;

class CActivityLittleGameManager : public CManagerBase, public KSingleton<CActivityLittleGameManager> {
    friend class KSingleton<CActivityLittleGameManager>;

public:
    enum ELittleGameType : uint8_t {
        eLGType_JewelRound = 0,
        eLGType_JewelKing = 1,
        eLGType_FindDifferent = 2,
        eLGType_JewelSniper = 3,
        eLGType_QuickQA = 4,
    };
    static constexpr uint8_t kMainJewelRound = 90, kMainJewelKing = 92, kMainFindDifferent = 94, kMainJewelSniper = 95,
                             kMainQuickQA = 96;
    static constexpr uint16_t kJewelRoundDlg = 2070, kJewelKingDlg = 2071, kFindDifferentDlg = 2081,
                              kJewelSniperDlg = 2082, kQuickQADlg = 2083, kGuardKeyDlg = 267;
    static constexpr int32_t kShowFlags = 0x32;  // show, focus, no exclusive check
    static constexpr int32_t kMaxJewelLevel = 60;
    static constexpr int32_t kMaxScore = 999999;

    int Init() override { return 0; }
    void Destroy() override { DeleteSelf(); }
    void Tick(double, int32_t) override {}

    // Whether the main player plays one of the little games now.
    static bool IsPlayingMiniGame();

    // ---- senders: Send's result; -1 for a null record ----
    int C2SLittleGameRequest(const SLittleGameRequest* record);  // game types 0, 1 and 3 only
    int C2SLittleGameCountDownRequest(const SLittleGameCountDown* record);
    int C2SJewelRoundQuestionColNum(const SJewelRoundQuestionColNum* record);
    int C2SJewelRoundClearLevel(const SJewelRoundClearLevel* record);
    int C2SJewelRoundUseItem(const SLittleGameUseItem* record);
    int C2SJewelRoundUpdatePlayerData(const SJewelRoundPlayerData* record);
    int C2CSJewelRoundSetRankMode(const SLittleGameRankMode* record);
    int C2CSJewelKingUseItem(const SLittleGameUseItem* record);
    int C2CSJewelKingUpdatePlayerData(const SJewelKingPlayerData* record);
    int C2CSJewelKingSetRankMode(const SLittleGameRankMode* record);
    int C2CSFindDifferentUpdatePlayerData(const SFindDifferentPlayerData* record);
    int C2CSFindDifferentSetRankMode(const SLittleGameRankMode* record);
    int C2CSJewelSniperUseItem(const SLittleGameUseItem* record);
    int C2CSJewelSniperUpdatePlayerData(const SJewelSniperPlayerData* record);
    int C2CSQuickQAUpdatePlayerData(const SQuickQAPlayerData* record);
    int C2CSQuickQASetRankMode(const SLittleGameRankMode* record);
    // The end request of a game type with the main player's id.
    int SendEndRequest(uint8_t gameType);

    // ---- handlers: 0, or -1 for a short payload, a refused result or an
    // unknown request or game type ----
    int Dispatch(uint8_t byCmdType, CMessageReader& message);
    int S2CLittleGameRequest(CMessageReader& message);
    int S2CLittleGameCountDownRequest(CMessageReader& message);
    int S2CJewelRoundQuestionColNum(CMessageReader& message);
    int S2CJewelRoundClearLevel(CMessageReader& message);
    int S2CJewelRoundUseItem(CMessageReader& message);
    int CS2CJewelKingUseItem(CMessageReader& message);
    int CS2CJewelSniperUseItem(CMessageReader& message);
    int S2CJewelRoundRankReceive(CMessageReader& message);
    int CS2CJewelKingRankReceive(CMessageReader& message);
    int CS2CFindDifferentRankReceive(CMessageReader& message);
    int CS2CJewelSniperRankReceive(CMessageReader& message);
    int CS2CQuickQARankReceive(CMessageReader& message);

    // ---- shared by the handlers and the windows ----
    // A game window by dialog id (null when it does not exist or is no game
    // window), and whether it is shown.
    static KDialogBase* FindDialog(uint16_t kind);
    static ILittleGameWindow* FindGame(uint16_t kind, bool shownOnly);
    // Hides the exclusive dialogs and shows the window (flags 0x32) when it
    // is hidden; with reset, SetDefaultProp first when its quit was sent.
    static void ShowGameWindow(uint16_t kind, bool reset, bool always = false);
    // The mini-game mode: the main player's flag, the game engine's mode
    // word and (withLevel) the active level's emitter switch; entering also
    // hides the guard-key window, leaving asks it to refresh itself.
    static void SetMiniGameMode(bool on, bool engine, bool withLevel);
    static void SetMainPlayerMiniGame(bool on);
    // A game message by id, the text of a string id, a ready text shown as
    // a chat line and at the screen's centre with the display type of a
    // string id.
    static void ShowMessage(int32_t id);
    static KBasicString Text(int32_t id);
    static void ShowTwice(const KBasicString& text, int32_t typeId);

private:
    CActivityLittleGameManager() = default;
    int RankReceive(uint16_t kind, CMessageReader& message);
};
