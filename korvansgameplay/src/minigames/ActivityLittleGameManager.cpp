/*
 * Sends the little games' requests to the servers and turns the answers into calls on the game
 * windows, the player's busy flag and the message texts. Answers enter through Dispatch, which
 * picks a handler by sub-command; the handler reads its record, finds the window through FindGame
 * and drives it as an ILittleGameWindow. A jewel round is a chain of answers that trigger the next
 * request: start, column question, countdown, then clear level, which asks for the next column or
 * for the end. No game state is kept here, so a handler whose window is missing has nothing to
 * work on.
 */
#include "minigames/ActivityLittleGameManager.h"

#include <cstdlib>

#include "base/ChatLineHooks.h"
#include "base/GamePlaySettings.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Chat_CenterInfo.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "minigames/JewelKingManager.h"
#include "minigames/JewelRoundManager.h"
#include "minigames/LittleGameWindow.h"
#include "minigames/MinigameMessages.h"
#include "minigames/PlayerMiniGameState.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "pawn/KGhostManager.h"

REGISTER_KSINGLETON(CActivityLittleGameManager);

namespace {

constexpr uint8_t kCenter = eDestServerType_Center, kGame = eDestServerType_Game;

// NOTICE lines of the start and end answers, left out while debug texts are
// off.
template <class... A>
void NoticeLine(const char16_t* format, const A&... args) {
    if (DebugMessageLevel == kDebugMessageLevelOff) return;
    CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, format, args...);
}

// The common end of the senders: a null record gives -1 and nothing goes out, otherwise the record
// is sent under the given route, main type and sub-command.
template <class R>
int SendTo(uint8_t route, uint8_t mainType, uint8_t sub, const R* record) {
    if (!record) return -1;
    return SendRecord(route, mainType, sub, *record);
}

// The game message of an end result (0: none).
int32_t EndMessage(uint8_t result) {
    // The ids are not in one run: 6 gives 18326 but 7 gives 18329. Results without a text, 1 among
    // them, give 0, which ShowMessage drops, so callers can pass any result.
    switch (result) {
    case 4: return 18324;
    case 5: return 18325;
    case 6: return 18326;
    case 7: return 18329;
    case 8: return 18330;
    default: return 0;
    }
}

}  // namespace

// ---- shared helpers ---------------------------------------------------------------

bool CActivityLittleGameManager::IsPlayingMiniGame() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without a main player the test stops at the first operand, so the state is not read and the
    // answer is false.
    return player && player.MiniGameState()->m_bLittleGameBusy != 0;
    K_GUARD_END(u"CActivityLittleGameManager::IsPlayingMiniGame")
}

KDialogBase* CActivityLittleGameManager::FindDialog(uint16_t kind) {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
    K_GUARD_END(u"CActivityLittleGameManager::FindDialog")
}

// With shownOnly a hidden window counts as missing. Null also comes back when the dialog of that
// kind is not an ILittleGameWindow, so one null test covers all these cases.
ILittleGameWindow* CActivityLittleGameManager::FindGame(uint16_t kind, bool shownOnly) {
    K_GUARD_BEGIN
    KDialogBase* dialog = FindDialog(kind);
    if (!dialog || (shownOnly && !dialog->IsVisible())) return nullptr;
    return dynamic_cast<ILittleGameWindow*>(dialog);
    K_GUARD_END(u"CActivityLittleGameManager::FindGame")
}

// Opens a game window unless it is missing or already visible. In both those cases nothing happens
// at all: no other dialog is hidden and the game is not reset, so calling it again during a game
// doesn't disturb that game.
void CActivityLittleGameManager::ShowGameWindow(uint16_t kind, bool reset, bool always) {
    K_GUARD_BEGIN
    KDialogBase* dialog = FindDialog(kind);
    if (!dialog || dialog->IsVisible()) return;
    KWindowManager* windows = KWindowManager::Instance();
    windows->HideAllExclusiveDialog(0);
    // The reset comes before the window is shown. With reset alone it happens only if the game's
    // quit was already sent, so an unfinished game keeps its state; with always it happens at each
    // opening, as the jewel sniper asks.
    if (ILittleGameWindow* game = dynamic_cast<ILittleGameWindow*>(dialog))
        if (reset && (always || game->IsQuitSent())) game->SetDefaultProp();
    windows->ShowDialog(kShowFlags, kind, 0);
    K_GUARD_END(u"CActivityLittleGameManager::ShowGameWindow")
}

void CActivityLittleGameManager::SetMainPlayerMiniGame(bool on) {
    K_GUARD_BEGIN
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.MiniGameState()->m_bLittleGameBusy = on ? 1 : 0;
    K_GUARD_END(u"CActivityLittleGameManager::SetMainPlayerMiniGame")
}

// Switches the busy flag in every case; engine adds the game play settings and withLevel the
// emitter flag of the active scene map. The jewel sniper passes false for withLevel, so its start
// leaves the emitters as they are.
void CActivityLittleGameManager::SetMiniGameMode(bool on, bool engine, bool withLevel) {
    K_GUARD_BEGIN
    SetMainPlayerMiniGame(on);
    if (engine)
        if (SGamePlaySettings* game = GamePlaySettings()) game->SetMiniGameMode(on ? 1 : 0);
    // Both the level and its scene map may be null, for instance when no level is active; the flag
    // is then skipped and the rest still runs.
    if (withLevel && g_pActiveLevel && g_pActiveLevel->m_pSceneMap) g_pActiveLevel->m_pSceneMap->m_bHideEmitter = on ? 1 : 0;
    // Turning the mode on shows the guard key dialog, while turning it off only has that window's
    // hook refresh it.
    if (on) {
        if (KDialogBase* guard = FindDialog(kGuardKeyDlg)) guard->ShowWindow(1, 0);
    } else {
        SGuardKeyWindowHooks::UpdateUI();
    }
    K_GUARD_END(u"CActivityLittleGameManager::SetMiniGameMode")
}

void CActivityLittleGameManager::ShowMessage(int32_t id) {
    // Id 0 means no message, which lets EndMessage's result be passed in unchecked.
    K_GUARD_BEGIN
    if (id && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(id));
    K_GUARD_END(u"CActivityLittleGameManager::ShowMessage")
}

// Gives an empty string when the string manager doesn't exist, so it can be used straight in a
// format call.
KBasicString CActivityLittleGameManager::Text(int32_t id) {
    K_GUARD_BEGIN
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
    K_GUARD_END(u"CActivityLittleGameManager::Text")
}

// Shows one text both as a game message and as centre info. The text may be put together from
// several strings, so typeId names the string record whose centre message type is used: a line
// built from 18309 and an item name is shown with the type of 18309.
void CActivityLittleGameManager::ShowTwice(const KBasicString& text, int32_t typeId) {
    K_GUARD_BEGIN
    if (!CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    strings->ShowGameMessage(text.c_str());
    // Type 0 stays in force when the lookup fails or finds no record, so the text is shown in any
    // case.
    int32_t centerType = 0;
    const SStringInfo* info = nullptr;
    if (strings->GetStringInfo(uint32_t(typeId), info) == 0 && info) centerType = info->m_byCenterMessageType;
    SChatLineHooks::ShowCenterInfo(FindDialog(eDialog_CenterInfoDlg), text, centerType);
    K_GUARD_END(u"CActivityLittleGameManager::ShowTwice")
}

// ---- senders ------------------------------------------------------------------------

int CActivityLittleGameManager::C2SLittleGameRequest(const SLittleGameRequest* record) {
    // Has its own null test because the game type is read before SendTo would check the record.
    // The three games go out as sub-command 0 to the center server and differ in the main type;
    // other types, such as FindDifferent and QuickQA, are refused with -1.
    K_GUARD_BEGIN
    if (!record) return -1;
    switch (record->byLittleGameType) {
    case eLGType_JewelRound: return SendTo(kCenter, kMainJewelRound, 0, record);
    case eLGType_JewelKing: return SendTo(kCenter, kMainJewelKing, 0, record);
    case eLGType_JewelSniper: return SendTo(kCenter, kMainJewelSniper, 0, record);
    default: return -1;
    }
    K_GUARD_END(u"CActivityLittleGameManager::C2SLittleGameRequest")
}
// In the senders from here down, sub-commands 1 to 4 go to the game server and those from 7 up to
// the center server. The numbers are shared with Dispatch, so the answer to a request may come
// back under the same one, as with 2 for the column question.
int CActivityLittleGameManager::C2SLittleGameCountDownRequest(const SLittleGameCountDown* r) { K_GUARD_BEGIN return SendTo(kGame, kMainJewelRound, 1, r);  K_GUARD_END(u"CActivityLittleGameManager::C2SLittleGameCountDownRequest") }
int CActivityLittleGameManager::C2SJewelRoundQuestionColNum(const SJewelRoundQuestionColNum* r) { K_GUARD_BEGIN return SendTo(kGame, kMainJewelRound, 2, r);  K_GUARD_END(u"CActivityLittleGameManager::C2SJewelRoundQuestionColNum") }
int CActivityLittleGameManager::C2SJewelRoundClearLevel(const SJewelRoundClearLevel* r) { K_GUARD_BEGIN return SendTo(kGame, kMainJewelRound, 3, r);  K_GUARD_END(u"CActivityLittleGameManager::C2SJewelRoundClearLevel") }
int CActivityLittleGameManager::C2SJewelRoundUseItem(const SLittleGameUseItem* r) { K_GUARD_BEGIN return SendTo(kGame, kMainJewelRound, 4, r);  K_GUARD_END(u"CActivityLittleGameManager::C2SJewelRoundUseItem") }
int CActivityLittleGameManager::C2SJewelRoundUpdatePlayerData(const SJewelRoundPlayerData* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelRound, 7, r);  K_GUARD_END(u"CActivityLittleGameManager::C2SJewelRoundUpdatePlayerData") }
int CActivityLittleGameManager::C2CSJewelRoundSetRankMode(const SLittleGameRankMode* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelRound, 8, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSJewelRoundSetRankMode") }
int CActivityLittleGameManager::C2CSJewelKingUseItem(const SLittleGameUseItem* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelKing, 9, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSJewelKingUseItem") }
int CActivityLittleGameManager::C2CSJewelKingUpdatePlayerData(const SJewelKingPlayerData* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelKing, 11, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSJewelKingUpdatePlayerData") }
int CActivityLittleGameManager::C2CSJewelKingSetRankMode(const SLittleGameRankMode* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelKing, 12, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSJewelKingSetRankMode") }
int CActivityLittleGameManager::C2CSFindDifferentUpdatePlayerData(const SFindDifferentPlayerData* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainFindDifferent, 13, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSFindDifferentUpdatePlayerData") }
int CActivityLittleGameManager::C2CSFindDifferentSetRankMode(const SLittleGameRankMode* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainFindDifferent, 15, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSFindDifferentSetRankMode") }
int CActivityLittleGameManager::C2CSJewelSniperUseItem(const SLittleGameUseItem* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelSniper, 16, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSJewelSniperUseItem") }
int CActivityLittleGameManager::C2CSJewelSniperUpdatePlayerData(const SJewelSniperPlayerData* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainJewelSniper, 18, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSJewelSniperUpdatePlayerData") }
int CActivityLittleGameManager::C2CSQuickQAUpdatePlayerData(const SQuickQAPlayerData* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainQuickQA, 20, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSQuickQAUpdatePlayerData") }
int CActivityLittleGameManager::C2CSQuickQASetRankMode(const SLittleGameRankMode* r) { K_GUARD_BEGIN return SendTo(kCenter, kMainQuickQA, 22, r);  K_GUARD_END(u"CActivityLittleGameManager::C2CSQuickQASetRankMode") }

// Asks for the end of a game with byRequest 1; the window is closed later, when
// S2CLittleGameRequest gets the answer. It works for the three jewel games, since
// C2SLittleGameRequest refuses the other types.
int CActivityLittleGameManager::SendEndRequest(uint8_t gameType) {
    K_GUARD_BEGIN
    SLittleGameRequest request;
    // Without a main player the object id keeps the record's initial value and the request is
    // still sent.
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) request.qwObjectID = player.GetObjectID();
    request.byRequest = 1;
    request.byLittleGameType = gameType;
    return C2SLittleGameRequest(&request);
    K_GUARD_END(u"CActivityLittleGameManager::SendEndRequest")
}

// ---- handlers -------------------------------------------------------------------------

int CActivityLittleGameManager::Dispatch(uint8_t byCmdType, CMessageReader& message) {
    // Numbers used just for sending, such as 7, 8 and 11, have no case here and are reported as
    // unknown if they arrive.
    K_GUARD_BEGIN
    switch (byCmdType) {
    case 0: return S2CLittleGameRequest(message);
    case 1: return S2CLittleGameCountDownRequest(message);
    case 2: return S2CJewelRoundQuestionColNum(message);
    case 3: return S2CJewelRoundClearLevel(message);
    case 4: return S2CJewelRoundUseItem(message);
    case 6: return S2CJewelRoundRankReceive(message);
    case 9: return CS2CJewelKingUseItem(message);
    case 10: return CS2CJewelKingRankReceive(message);
    case 14: return CS2CFindDifferentRankReceive(message);
    case 16: return CS2CJewelSniperUseItem(message);
    case 17: return CS2CJewelSniperRankReceive(message);
    case 21: return CS2CQuickQARankReceive(message);
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(
            eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityLittleGameCommand() ERROR byCmdType=", byCmdType);
    }
    K_GUARD_END(u"CActivityLittleGameManager::Dispatch")
}

// Handles the answers to start (request 0) and end (request 1) for the five games. It returns 0
// for a known pair even when the window is missing or the result calls for nothing; -1 means an
// unreadable record, an unknown request or an unknown game type.
int CActivityLittleGameManager::S2CLittleGameRequest(CMessageReader& message) {
    K_GUARD_BEGIN
    SLittleGameRequestResult answer;
    if (!ReadRecord(message, answer)) return -1;
    const uint8_t result = answer.byResult, request = answer.byRequest;
    switch (answer.byLittleGameType) {
    case eLGType_JewelRound:
        if (request == 0) {
            // The window is not shown yet. The start only asks for the first column, with score 0
            // and the window's level, and S2CJewelRoundQuestionColNum opens the window when that
            // answer arrives.
            if (result == 1)
                if (ILittleGameWindow* game = FindGame(kJewelRoundDlg, false)) {
                    SJewelRoundQuestionColNum column;
                    column.nScore = 0;
                    column.byLevel = uint8_t(game->GetLevel());
                    C2SJewelRoundQuestionColNum(&column);
                }
            return 0;
        }
        if (request == 1) {
            ShowMessage(EndMessage(result));
            if (ILittleGameWindow* game = FindGame(kJewelRoundDlg, false)) {
                if (result == 1) {
                    // EndMessage has no text for result 1, so the reason is worked out here. Time
                    // run out comes first: with no time left and a level past the last one, only
                    // 18311 is shown.
                    if (game->GetTimeLeft() <= 0.0) ShowMessage(18311);
                    else if (game->GetLevel() > kMaxJewelLevel) ShowMessage(18328);
                }
                // The window is quit even if it is hidden, as FindGame was asked without
                // shownOnly. The flag cleared next is the one IsPlayingMiniGame reads.
                game->QuitGame();
                SetMainPlayerMiniGame(false);
            }
            return 0;
        }
        NoticeLine(u"S2CLittleGameRequest byLittleGameType is JewelRound, byRequest = %d\n", int32_t(request));
        return -1;
    case eLGType_JewelKing:
        if (request == 0) {
            // The visibility test guards SetMiniGameMode as well: a second start answer for an
            // open game changes neither the window nor the mode.
            if (result == 1 && FindDialog(kJewelKingDlg) && !FindDialog(kJewelKingDlg)->IsVisible()) {
                ShowGameWindow(kJewelKingDlg, true);
                SetMiniGameMode(true, true, true);
            }
            return 0;
        }
        if (request == 1) {
            // Shown before the window is looked up, so the player gets the text even when the
            // dialog doesn't exist.
            ShowMessage(EndMessage(result));
            if (ILittleGameWindow* game = FindGame(kJewelKingDlg, false)) {
                if (result == 1 && game->GetLevel() > kMaxJewelLevel) ShowMessage(18328);
                game->QuitGame();
            }
            return 0;
        }
        NoticeLine(u"S2CLittleGameRequest byLittleGameType is JewelKing, byRequest = %d\n", int32_t(request));
        return -1;
    case eLGType_FindDifferent:
        if (request == 0) {
            if (result == 1) ShowGameWindow(kFindDifferentDlg, false);
            return 0;
        }
        if (request == 1) {
            // Only a visible window reacts here, and the messages depend on it too. Results 3 to 6
            // share one text and end the game, while 8 ends just the stage; 7 and the rest do
            // nothing.
            if (ILittleGameWindow* game = FindGame(kFindDifferentDlg, true)) {
                if (result >= 3 && result <= 6) {
                    NoticeLine(u"S2CLittleGameRequest byLittleGameType is FindDifferent, byResult = %d\n", int32_t(result));
                    ShowMessage(18358);
                    game->EndGame();
                } else if (result == 8) {
                    ShowMessage(18330);
                    game->EndStage();
                }
            }
            return 0;
        }
        NoticeLine(u"S2CLittleGameRequest byLittleGameType is FindDifferent, byRequest = %d\n", int32_t(request));
        return -1;
    case eLGType_JewelSniper:
        if (request == 0) {
            if (result == 1 && FindDialog(kJewelSniperDlg) && !FindDialog(kJewelSniperDlg)->IsVisible()) {
                ShowGameWindow(kJewelSniperDlg, true, true);
                SetMiniGameMode(true, true, false);
            }
            return 0;
        }
        if (request == 1) {
            // Results 4 and 5 have texts in EndMessage, but this game leaves them out and shows
            // those of 6 to 8.
            if (result >= 6 && result <= 8) ShowMessage(EndMessage(result));
            if (ILittleGameWindow* game = FindGame(kJewelSniperDlg, false)) {
                // This game is judged by score where the other jewel games use the level. The test
                // is strict, so a score equal to kMaxScore brings no message.
                if (result == 1 && game->GetScore() > kMaxScore) ShowMessage(18328);
                game->QuitGame();
            }
            return 0;
        }
        return -1;
    case eLGType_QuickQA:
        // While the function is switched off, start and end answers alike are swallowed with 0, so
        // an end that arrives then doesn't touch an open window.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLELGQUESTION)) return 0;
        if (request == 0) {
            if (result == 1) ShowGameWindow(kQuickQADlg, false);
            return 0;
        }
        if (request == 1) {
            // Here result 6 quits the window and 8 ends the game; other results leave it running.
            if (ILittleGameWindow* game = FindGame(kQuickQADlg, true)) {
                if (result == 6) {
                    NoticeLine(u"S2CLittleGameRequest byLittleGameType is QuickQA, byResult = %d\n", int32_t(result));
                    ShowMessage(18358);
                    game->QuitGame();
                } else if (result == 8) {
                    ShowMessage(18330);
                    game->EndGame();
                }
            }
            return 0;
        }
        NoticeLine(u"S2CLittleGameRequest byLittleGameType is 快問快答, byRequest = %d\n", int32_t(request));
        return -1;
    default:
        NoticeLine(u"S2CLittleGameRequest byLittleGameType is unknown\n");
        return -1;
    }
    K_GUARD_END(u"CActivityLittleGameManager::S2CLittleGameRequest")
}

int CActivityLittleGameManager::S2CLittleGameCountDownRequest(CMessageReader& message) {
    K_GUARD_BEGIN
    SLittleGameCountDownResult answer;
    if (!ReadRecord(message, answer)) return -1;
    // Only result 1 starts a countdown; a refusal is reported as -1 before the game type is looked
    // at.
    if (answer.byResult != 1) return -1;
    switch (answer.byLittleGameType) {
    case eLGType_JewelRound:
        if (ILittleGameWindow* game = FindGame(kJewelRoundDlg, false)) {
            // The window and the title board get the same number of seconds, so the two run
            // together. The board is skipped when there is no ghost manager, and the window still
            // counts down.
            game->StartCountDown(answer.bySeconds);
            const int32_t region = KSystemConfig::LoadedRegionNo();
            // The loaded region chooses the title: region 4 takes the name ending in CN, region 6
            // the one ending in TK, and any other region the plain one.
            const KBasicString title(region == 4 ? u"TITLE.BTLST06CN" : region == 6 ? u"TITLE.BTLST06TK" : u"TITLE.BTLST06");
            if (KGhostManager::Exists())
                KGhostManager::Instance()->ShowCounterTitleTransitionBoard(KBasicString(u"TITLE.BTLC0"), answer.bySeconds, title);
        }
        return 0;
    // These two games have nothing to do on a countdown answer, but it is a valid one, so the
    // result is 0 and not -1.
    case eLGType_JewelKing:
    case eLGType_JewelSniper: return 0;
    default:
        NoticeLine(u"S2CLittleGameCountDownRequest byLittleGameType is unknown\n");
        return -1;
    }
    K_GUARD_END(u"CActivityLittleGameManager::S2CLittleGameCountDownRequest")
}

// Opens the round or sets up its next level. If the window is already visible ShowGameWindow
// returns at once, so the score and time of a running round are not reset between levels.
int CActivityLittleGameManager::S2CJewelRoundQuestionColNum(CMessageReader& message) {
    K_GUARD_BEGIN
    SJewelRoundQuestionColNumResult answer;
    if (!ReadRecord(message, answer)) return -1;
    ILittleGameWindow* game = FindGame(kJewelRoundDlg, false);
    if (answer.byResult != 1 || !game) return -1;
    ShowGameWindow(kJewelRoundDlg, true);
    SetMiniGameMode(true, true, true);
    // Comes after ShowGameWindow, so that a SetDefaultProp made there can't follow the new
    // columns. Play is then locked and the countdown requested; its answer starts the clock in
    // S2CLittleGameCountDownRequest.
    game->InitialGame(answer.byColumns);
    game->SetPlayLocked(1);
    SLittleGameCountDown countDown;
    C2SLittleGameCountDownRequest(&countDown);
    return 0;
    K_GUARD_END(u"CActivityLittleGameManager::S2CJewelRoundQuestionColNum")
}

int CActivityLittleGameManager::S2CJewelRoundClearLevel(CMessageReader& message) {
    K_GUARD_BEGIN
    SJewelRoundClearLevelResult answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byResult != 1) return -1;
    ILittleGameWindow* game = FindGame(kJewelRoundDlg, false);
    if (!game) return 0;
    // The counts come from the server's answer and are set before CalcAfterClearLev, so the window
    // works with the confirmed numbers.
    game->SetLeftChanceNum(answer.byChanceLeft);
    game->SetLeftDestinyNum(answer.byDestinyLeft);
    game->CalcAfterClearLev();
    // The level is read after CalcAfterClearLev. Past the last level no column is asked for and
    // the end is requested; its answer, with result 1 and time left, finds the same level and
    // shows 18328.
    if (game->GetLevel() > kMaxJewelLevel) {
        SendEndRequest(eLGType_JewelRound);
        return 0;
    }
    // Reports the state after the clear to the center server. It is read back from the window, so
    // it holds the values just set above; the level is cut to eight bits.
    SJewelRoundPlayerData data;
    data.nScore = game->GetScore();
    data.dTimeLeft = game->GetTimeLeft();
    data.byChanceLeft = uint8_t(game->GetLeftChanceNum());
    data.byDestinyLeft = uint8_t(game->GetLeftDestinyNum());
    data.byLevel = uint8_t(game->GetLevel());
    data.byFreeze = game->IsTimeFrozen() ? 1 : 0;
    data.byUpdateReason = 2;
    C2SJewelRoundUpdatePlayerData(&data);
    // Sent to the game server, it starts the next level by way of S2CJewelRoundQuestionColNum.
    SJewelRoundQuestionColNum column;
    column.nScore = game->GetScore();
    column.byLevel = uint8_t(game->GetLevel());
    C2SJewelRoundQuestionColNum(&column);
    return 0;
    K_GUARD_END(u"CActivityLittleGameManager::S2CJewelRoundClearLevel")
}

// Applies the answer to a used item, where item 1 is a chance and 2 a destiny. Both look their
// record up by the answer's index, apply each effect the record has and add a piece to the text
// for it, so the line shown matches what was done.
int CActivityLittleGameManager::S2CJewelRoundUseItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SJewelItemUseResult answer;
    if (!ReadRecord(message, answer)) return -1;
    const uint8_t result = answer.byResult;
    // Results 9 and 10 are let through because they carry a message for a destiny; any other
    // refusal ends with -1.
    if (result != 1 && result != 9 && result != 10) return -1;
    ILittleGameWindow* game = FindGame(kJewelRoundDlg, true);
    if (!game || !CJewelRoundManager::Exists()) return 0;
    const CJewelRoundManager* tables = CJewelRoundManager::Instance();
    const KBasicString name(answer.strName.c_str());
    KBasicString text;
    if (answer.byItem == 1) {
        if (result != 1) return 0;
        // The lookup's return value is not used. The pointer starts as null, and the test after
        // the cast is what catches an index without a record.
        const void* found = nullptr;
        tables->GetDataByIndex(CJewelRoundManager::eTable_Chance, answer.byIndex, &found);
        const SJewelRoundChance* chance = static_cast<const SJewelRoundChance*>(found);
        if (!chance) return 0;
        text.sprintf(u"%s%s", Text(18309), Text(chance->nNameID));
        KBasicString before;
        if (chance->bClearLevel) {
            // The effects are separate tests, so one record may have several. With 10 freeze
            // seconds and a time of -5 and no level clear, the line reads: 18309 and the name, a
            // comma, 18312, 10 and 18321, a comma, 18314, 5 and 18321.
            game->DirectClearLev();
            // The text so far is copied because text is the target of the next sprintf and can't
            // also be its argument.
            before = text;
            text.sprintf(u"%s:%s", before, Text(18315));
        }
        if (chance->byFreezeSeconds > 0) {
            game->SetFreezeTime(chance->byFreezeSeconds);
            before = text;
            text.sprintf(u"%s,%s%d%s", before, Text(18312), int32_t(chance->byFreezeSeconds), Text(18321));
        }
        if (chance->nTime != 0) {
            game->AddLeftTime(chance->nTime);
            before = text;
            // The sign picks the wording, 18313 for a gain and 18314 for a loss, so the number is
            // printed without it.
            text.sprintf(u"%s,%s%d%s", before, Text(chance->nTime > 0 ? 18313 : 18314), std::abs(chance->nTime), Text(18321));
        }
        ShowTwice(text, 18309);
        return 0;
    }
    if (answer.byItem != 2) return 0;
    if (result == 9 || result == 10) {
        ShowMessage(result == 9 ? 18335 : 18336);
        // Adds one destiny to the window's count along with the message; no record is looked up
        // and no effect applied.
        game->AddLeftDestinyNum(1);
        return 0;
    }
    const void* found = nullptr;
    tables->GetDataByIndex(CJewelRoundManager::eTable_Destiny, answer.byIndex, &found);
    const SJewelRoundDestiny* destiny = static_cast<const SJewelRoundDestiny*>(found);
    if (!destiny) return 0;
    // With byTarget 0 the effect isn't for this player: the line names the other player and the
    // item, and score and time stay as they are.
    if (!answer.byTarget) {
        text.sprintf(u"%s%s%s%s", Text(18304), name, Text(18322), Text(destiny->nNameID));
        ShowTwice(text, 18304);
        return 0;
    }
    text.sprintf(u"%s%s%s", name, Text(18305), Text(destiny->nNameID));
    KBasicString before;
    if (destiny->nScore != 0) {
        game->AddScore(destiny->nScore);
        before = text;
        text.sprintf(u"%s,%s%d", before, Text(destiny->nScore > 0 ? 18316 : 18317), std::abs(destiny->nScore));
    }
    // Only a loss of time is applied here; a positive nTime in a destiny record is passed over,
    // unlike in a chance.
    if (destiny->nTime < 0) {
        game->AddLeftTime(destiny->nTime);
        before = text;
        text.sprintf(u"%s,%s%d%s", before, Text(18314), std::abs(destiny->nTime), Text(18321));
    }
    ShowTwice(text, 18305);
    return 0;
    K_GUARD_END(u"CActivityLittleGameManager::S2CJewelRoundUseItem")
}

// Works as in the jewel round, but a record holds just a kind, and the effects and their amounts
// are fixed in this code. Result 11 is accepted as well.
int CActivityLittleGameManager::CS2CJewelKingUseItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SJewelItemUseResult answer;
    if (!ReadRecord(message, answer)) return -1;
    const uint8_t result = answer.byResult;
    if (result != 1 && result != 9 && result != 10 && result != 11) return -1;
    ILittleGameWindow* game = FindGame(kJewelKingDlg, true);
    if (!game || !CJewelKingManager::Exists()) return 0;
    const CJewelKingManager* tables = CJewelKingManager::Instance();
    const KBasicString name(answer.strName.c_str());
    KBasicString text;
    const SJewelKingData* record = nullptr;
    if (answer.byItem == 1) {
        if (result != 1) return 0;
        tables->GetDataByIndex(CJewelKingManager::eTable_Chance, answer.byIndex, &record);
        if (!record) return 0;
        // Row is the chance kind, and the columns are the item's text and the text of its effect.
        // The first also serves as the type id for ShowTwice: kind 1 starts swap mode with 10 and
        // shows 18342 and 18352.
        static constexpr int32_t kTexts[4][2] = {{18341, 18353}, {18342, 18352}, {18343, 18351}, {18344, 18350}};
        switch (record->byKind) {
        case 0: game->StartColorBomb(); break;
        case 1: game->StartSwapMode(10); break;
        case 2: game->PlayClearLevEffect(); break;
        case 3: game->SetUnEffectable(30); break;
        // Leaving here keeps a kind above 3 from indexing past the four rows of kTexts.
        default: return 0;
        }
        text.sprintf(u"%s,%s", Text(kTexts[record->byKind][0]), Text(kTexts[record->byKind][1]));
        ShowTwice(text, kTexts[record->byKind][0]);
        return 0;
    }
    if (answer.byItem != 2) return 0;
    if (result == 9 || result == 10) {
        ShowMessage(result == 9 ? 18335 : 18336);
        game->AddLeftDestinyNum(1);
        return 0;
    }
    // Shows its message and stops: unlike 9 and 10 it doesn't raise the destiny count.
    if (result == 11) {
        ShowMessage(18338);
        return 0;
    }
    tables->GetDataByIndex(CJewelKingManager::eTable_Destiny, answer.byIndex, &record);
    // Kinds above 3 have to stop here, since the text id below is counted up from the kind and the
    // switch would take them for kind 3.
    if (!record || record->byKind > 3) return 0;
    // The four item texts follow each other, so kind 2 gives 18347.
    const int32_t itemText = 18345 + record->byKind;
    if (!answer.byTarget) {
        text.sprintf(u"%s%s%s%s", Text(18304), name, Text(18322), Text(itemText));
        ShowTwice(text, 18304);
        return 0;
    }
    KBasicString start;
    start.sprintf(u"%s%s%s", name, Text(18305), Text(itemText));
    switch (record->byKind) {
    case 0:
        game->AddScore(100), game->UpdateInfo();
        text.sprintf(u"%s,%s%d", start, Text(18316), 100);
        break;
    case 1:
        game->AddScore(-100), game->UpdateInfo();
        text.sprintf(u"%s,%s%d", start, Text(18317), 100);
        break;
    case 2:
        game->AddScore(-500), game->UpdateInfo();
        text.sprintf(u"%s,%s%d", start, Text(18317), 500);
        break;
    default:
        // Kind 3, the only one left after the range test, drops jewels instead of changing the
        // score.
        game->FallTopJewel(2);
        text.sprintf(u"%s,%s", start, Text(18349));
        break;
    }
    ShowTwice(text, 18305);
    return 0;
    K_GUARD_END(u"CActivityLittleGameManager::CS2CJewelKingUseItem")
}

// No table is used: the answer itself carries the kind. Chances are 100 and 101, destinies 102 to
// 104, and 105 as an effect kind means that none is running.
int CActivityLittleGameManager::CS2CJewelSniperUseItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SJewelSniperItemUseResult answer;
    if (!ReadRecord(message, answer)) return -1;
    const uint8_t result = answer.byResult;
    if (result != 1 && result != 9 && result != 10 && result != 11) return -1;
    ILittleGameWindow* game = FindGame(kJewelSniperDlg, true);
    if (!game) return 0;
    const int32_t kind = answer.byKind;
    // Here a text is a whole string of its own, so one id gives both the wording and the type.
    auto show = [](int32_t id) { ShowTwice(Text(id), id); };
    if (answer.byItem == 1) {
        if (result != 1) return 0;
        // With no chance effect running, 100 or 101 starts at once with 10.0 and other kinds do
        // nothing. While one runs, the new item is kept in the window with SetItemKind instead of
        // replacing it.
        if (game->GetChanceEffectKind() == 105) {
            if (kind == 100 || kind == 101) {
                game->SetChanceEffect(kind, 10.0);
                show(kind == 100 ? 18371 : 18372);
            }
        } else {
            game->SetItemKind(kind);
            show(18370);
        }
        return 0;
    }
    if (answer.byItem != 2) return 0;
    if (result == 9 || result == 10) {
        ShowMessage(result == 9 ? 18335 : 18336);
        // This game holds an item by its kind rather than as a count, so the kind is set again
        // where the other games add one destiny.
        game->SetItemKind(kind);
        return 0;
    }
    // Result 11 passed the first test and ends here without a message.
    if (result != 1) return 0;
    if (!answer.byTarget) {
        // For a destiny that falls on someone else only a text is shown. The range test is needed
        // because the nested choice would give any other kind the text of 104.
        if (kind >= 102 && kind <= 104) show(kind == 102 ? 18359 : kind == 103 ? 18361 : 18363);
        return 0;
    }
    // A destiny that falls on this player while the shield (chance 101) or
    // another destiny runs is refused whatever its kind.
    if (game->GetChanceEffectKind() == 101 || game->GetDestinyEffectKind() != 105) {
        show(18373);
        return 0;
    }
    // Stops kinds that have no destiny effect before SetDestinyEffect and the text choice, which
    // would treat them as 104.
    if (kind < 102 || kind > 104) return 0;
    game->SetDestinyEffect(kind, 10.0);
    // Kind 104 acts on the board at once, in addition to the effect set with 10.0.
    if (kind == 104) game->Random5BallToStone();
    show(kind == 102 ? 18360 : kind == 103 ? 18362 : 18364);
    return 0;
    K_GUARD_END(u"CActivityLittleGameManager::CS2CJewelSniperUseItem")
}

// Shared by the five rank handlers, which differ only in the dialog kind they pass. A list that
// arrives while the window is hidden is dropped and still answered with 0; -1 is kept for a record
// that can't be read.
int CActivityLittleGameManager::RankReceive(uint16_t kind, CMessageReader& message) {
    K_GUARD_BEGIN
    SLittleGameRankList list;
    if (!ReadRecord(message, list)) return -1;
    if (ILittleGameWindow* game = FindGame(kind, true)) game->UpdateRank(list);
    return 0;
    K_GUARD_END(u"CActivityLittleGameManager::RankReceive")
}

int CActivityLittleGameManager::S2CJewelRoundRankReceive(CMessageReader& m) { K_GUARD_BEGIN return RankReceive(kJewelRoundDlg, m);  K_GUARD_END(u"CActivityLittleGameManager::S2CJewelRoundRankReceive") }
int CActivityLittleGameManager::CS2CJewelKingRankReceive(CMessageReader& m) { K_GUARD_BEGIN return RankReceive(kJewelKingDlg, m);  K_GUARD_END(u"CActivityLittleGameManager::CS2CJewelKingRankReceive") }
int CActivityLittleGameManager::CS2CFindDifferentRankReceive(CMessageReader& m) { K_GUARD_BEGIN return RankReceive(kFindDifferentDlg, m);  K_GUARD_END(u"CActivityLittleGameManager::CS2CFindDifferentRankReceive") }
int CActivityLittleGameManager::CS2CJewelSniperRankReceive(CMessageReader& m) { K_GUARD_BEGIN return RankReceive(kJewelSniperDlg, m);  K_GUARD_END(u"CActivityLittleGameManager::CS2CJewelSniperRankReceive") }
int CActivityLittleGameManager::CS2CQuickQARankReceive(CMessageReader& m) { K_GUARD_BEGIN return RankReceive(kQuickQADlg, m);  K_GUARD_END(u"CActivityLittleGameManager::CS2CQuickQARankReceive") }
