// The main player's system and game-master messages: the system request
// (73/x) and its replies (level version, version, being dropped), the
// game-master command (70) in its text and cell forms, and the servers'
// game-master replies with the broadcasts.
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"

#include <cstdint>
#include <cstring>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "engine/KEngine.h"
#include "items/ItemAreaMain.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/SystemMessages.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "base/TopPanelHooks.h"

namespace {

constexpr int kSystemLogCategory = 13;
constexpr uint8_t kGMCmdMainType = 70;
constexpr uint8_t kSystemMainType = 73;
// Word type 32: the cells start at offset 20, the payload is 32 + 12 n.
constexpr int32_t kGMCellsOffset = 20;
// Counts 12 bytes more than the cells' offset: with 3 cells the payload is 32 + 36 = 68 bytes, the
// cells fill 20 to 55, and 12 bytes follow them.
constexpr int32_t kGMBroadcastFixedBytes = 32;
constexpr int32_t kGMCellBytes = 12;
constexpr uint8_t kWordTypeCells = 32;
// Shared by both width functions below, so widths measured in either way belong to the same font
// size.
constexpr int32_t kBroadcastFontSize = 14;

// A count or id the server sends as a float, truncated to an int: NaN is 0
// and a value past an int's range is its nearest end (the conversion itself
// would be undefined there).
int32_t GMReplyWholeNumber(float value) {
    // NaN is the one value that differs from itself.
    if (!(value == value)) return 0;
    // The bound is 2^31 because INT32_MAX has no exact float value. Inside the range the fraction
    // is cut off: 12.9 gives 12 and -3.7 gives -3.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

// Needs the string manager to exist, as the other uses of it in these message handlers do.
void ShowSystemLine(const KBasicString& text) { CStringInfoManager::Instance()->ShowGameMessage(text.c_str()); }

void ShowDebugLine(const char16_t* text) {
    if (IsDebugOutputOn()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The UI text of an id formatted with one number (a table text is a format:
// the checked formatter writes a wrong conversion as text).
KBasicString FormatUIText(uint32_t id, int32_t value) {
    KBasicString format;
    CStringInfoManager::Instance()->GetStringInfoData(id, format);
    KBasicString text;
    text.sprintf(format.c_str(), value);
    return text;
}

// One string shared by the GM replies: S2CGMCmd empties it, a cell broadcast appends to it and a
// broadcast of kind 2 shows it. The static fallback keeps the returned reference valid while there
// are no settings.
KBasicString& SharedMessage() {
    static KBasicString fallback;
    SGamePlaySettings* engine = GamePlaySettings();
    return engine ? engine->m_strShareMessage : fallback;
}

// The broadcast window (kind 0x0208), when it exists, shows the cells.
int ShowBroadcastCells(const KVector<SGMTextCell>& cells, int32_t kind, uint8_t wordType) {
    // A missing manager or window is not an error: the broadcast is then not displayed and the
    // result is still 0.
    if (!KWindowManager::Exists()) return 0;
    auto* window = KWindowManager::Instance()->FindDialog<KOrvanGMBroadcastDlg>(KOrvanGMBroadcastDlg::kKind);
    if (!window) return 0;
    window->ShowWindow(0x12, 0);
    window->AddMessage(cells, cells.Count(), kind, wordType);
    return 0;
}

// Width of the single character as the renderer reports it, or 0 without a renderer. Text
// broadcasts start with this width.
float CharWidth(char16_t c) {
    float width = 0.0f;
    if (g_KRenderInterface) g_KRenderInterface->GetCharWidth(c, width, kBroadcastFontSize, 0);
    return width;
}

// Measures the character as a text of length one, hence the terminated pair. Width mode 0 uses
// this in place of the width a cell already has.
float TextWidth(char16_t c) {
    float width = 0.0f;
    const char16_t text[2] = {c, 0};
    if (g_KRenderInterface) g_KRenderInterface->CalcTextWidth(text, width, kBroadcastFontSize);
    return width;
}

// 70/x with command 3: the broadcast of a GM reply (whole payload).
int S2CGMBroadcast(KPlayerBase& player, const SGMReplyRecord& reply, CMessageReader& message) {
    // Works in four steps: build the cells from the payload or from a table text, settle their
    // widths, remember them as the last broadcast, then show them in the window or as a system
    // line.
    const int32_t length = int32_t(message.Size());
    const uint8_t wordType = reply.byWordType;
    KBasicString text;
    if (wordType != kWordTypeCells) {
        CStringInfoManager::Instance()->GetStringInfoData(CSysFunctionManager::BroadcastTextId(reply.wTextID), text);
        // These word types are accepted without showing anything or replacing the last broadcast.
        if (wordType == 2 || wordType == 3 || (wordType >= 16 && wordType <= 20)) return 0;
    }
    KVector<SGMTextCell> cells;
    // Text broadcasts carry their width mode where the cell form does, in
    // the reply's value; the command id sits before it.
    const int32_t widthMode = reply.nValue;
    if (wordType == kWordTypeCells) {
        const int32_t count = reply.CellCount();
        // The size must match exactly: 3 cells need 68 bytes. The test comes before the loop,
        // which reads the cells without checking each read.
        if (length != kGMBroadcastFixedBytes + kGMCellBytes * count) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kSystemLogCategory,
                                                u"KPlayerBase::S2CGMCmd broadcast of %d cells in %d bytes, dropped\n",
                                                count, length);
            return -1;
        }
        // Puts the reader on the first cell, wherever reading the reply record has left it.
        message.Seek(kGMCellsOffset);
        KBasicString& shared = SharedMessage();
        for (int32_t i = 0; i < count; ++i) {
            SGMTextCell cell;
            cell.Read(message);
            cells.PushBack(cell);
            const char16_t c[2] = {char16_t(cell.wChar), 0};
            // The characters are also collected as plain text, because a broadcast of kind 2 shows
            // that text and not the cells.
            shared += c;
        }
    } else {
        for (int32_t i = 0; i < text.Length(); ++i) {
            SGMTextCell cell;
            cell.wChar = uint16_t(text[i]);
            cell.fWidth = CharWidth(text[i]);
            cell.dwColor = 0xFFFFFFFFu;
            cells.PushBack(cell);
        }
    }
    // Mode 0 measures each cell again. Mode 1 keeps the widths present: the server's for cells,
    // CharWidth's for a table text. Another mode drops the broadcast before it is remembered.
    if (widthMode == 0) {
        for (int32_t i = 0; i < cells.Count(); ++i) cells[i].fWidth = TextWidth(char16_t(cells[i].wChar));
    } else if (widthMode != 1) {
        ShowDebugLine(u"Debug: KPlayerBase::S2CGMCmd() EGMCMD_Broadcast EGMBROADCASTWORDTYPE");
        return -1;
    }
    // Stored before the kind is looked at, so a cell broadcast of an unknown kind is remembered
    // too.
    player.PawnState().m_vecLastBroadcast = cells;
    if (wordType == kWordTypeCells) {
        // The server's float is truncated as a kind: one past the kinds'
        // range (or NaN) is no kind, and is never converted.
        const float kind = reply.fSecond;
        // Both comparisons are false for NaN, which gives -1. Otherwise the fraction is cut: 2.9
        // is kind 2, -0.5 is kind 0, and 3.0 is out of range.
        const int32_t type = kind > -1.0f && kind < 3.0f ? int32_t(kind) : -1;
        if (type == 0 || type == 1) return ShowBroadcastCells(cells, type, wordType);
        if (type == 2) {
            ShowSystemLine(SharedMessage());
            return 0;
        }
        ShowDebugLine(u"Debug: KPlayerBase::S2CGMCmd() EGMCMD_Broadcast EGMBROADCASTTYPE");
        return -1;
    }
    // A table text carries no kind of its own and is shown as kind 0.
    return ShowBroadcastCells(cells, 0, wordType);
}

}  // namespace

// 73/x: the 6-byte system request: 0.
int KPlayerBase::C2SSystemCmd(uint8_t byCmdType) {
    K_GUARD_BEGIN
    CMessageWriter message;
    // The command type is passed on unchanged and is the one thing that tells these requests
    // apart.
    WriteProtoHeader(message, eDestServerType_Game, kSystemMainType, byCmdType);
    message.WriteZeros(2);  // not read by the server
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SSystemCmd")
}

int KPlayerBase::C2SGMCmd(uint16_t commandId, const KBasicString& text, uint8_t route) {
    K_GUARD_BEGIN
    const int32_t length = text.Length();
    // The request holds 3110 units with the terminator: a longer text would
    // run past it.
    if (length > kGMTextUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSystemLogCategory,
                                            u"KPlayerBase::C2SGMCmd command %d text of %d characters, at most %d\n",
                                            int32_t(commandId), length, kGMTextUnits);
        return -1;
    }
    // A head of 16 bytes comes first, then two bytes per character and a zero unit: "abc" takes 16
    // + 6 + 2 = 24 bytes.
    CMessageWriter message;
    message.WriteU8(route);
    message.WriteU8(0);
    message.WriteU8(kGMCmdMainType);
    message.WriteU8(0);
    message.WriteZeros(3);
    message.WriteU8(uint8_t(length));
    message.WriteU16(commandId);
    message.WriteZeros(2);
    message.WriteU32(0);
    for (int32_t i = 0; i < length; ++i) message.WriteU16(uint16_t(text[i]));
    message.WriteU16(0);
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SGMCmd")
}

int KPlayerBase::C2SGMCmd(uint16_t commandId, const KVector<SGMTextCell>& cells, uint8_t route) {
    K_GUARD_BEGIN
    const int32_t count = cells.Count();
    if (count > kGMCells) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSystemLogCategory,
                                            u"KPlayerBase::C2SGMCmd command %d with %d cells, at most %d\n",
                                            int32_t(commandId), count, kGMCells);
        return -1;
    }
    // Starts with the same 16-byte head as the text form, with the number of cells in place of the
    // text length.
    CMessageWriter message;
    message.WriteU8(route);
    message.WriteU8(0);
    message.WriteU8(kGMCmdMainType);
    message.WriteU8(0);
    message.WriteZeros(3);
    message.WriteU8(uint8_t(count));
    message.WriteU16(commandId);
    message.WriteZeros(2);
    message.WriteU32(0);
    // The head has filled 16 bytes; these 64 zeros bring the first cell to offset 80.
    message.WriteZeros(80 - 16);
    for (int32_t i = 0; i < count; ++i) cells[i].Write(message);
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SGMCmd")
}

int KPlayerBase::S2CGMCmd(uint8_t byCmdType, CMessageReader& message) {
    // Commands that print a value fill "line" and break to the common output at the end. Those
    // that act, or build their text elsewhere, return from their case.
    K_GUARD_BEGIN
    SGMReplyRecord reply;
    if (!ReadRecord(message, reply)) return -1;
    const uint8_t smallValue = reply.bySmallValue;
    const uint16_t commandId = reply.wCommandID;
    const int32_t value = reply.nValue;
    const float second = reply.fSecond;
    KBasicString& shared = SharedMessage();
    // Emptied for every reply that could be read, since a cell broadcast appends to it and would
    // otherwise repeat the text of the reply before.
    shared.Empty();
    KBasicString line;
    switch (commandId) {
    case 2:
        shared = FormatUIText(1232, value);
        ShowSystemLine(shared);
        return 0;
    // The broadcast gets the message as well as the record, because its cells lie in the payload
    // and its size has to be checked.
    case 3: return S2CGMBroadcast(*this, reply, message);
    case 4:
        if (g_pKEngine) g_pKEngine->m_nDebugMode = KEngine::DEBUG_NONE;
        return 0;
    case 1007:
        shared = FormatUIText(1231, value);
        ShowSystemLine(shared);
        return 0;
    case 1017:
        // The controller changes the player state (and the pawn's id with it).
        if (m_pController) m_pController->SetCurrentState(value, 1, 0.0f);
        return 0;
    case 3005: CStringInfoManager::Instance()->ShowGameMessage(1217, value); return 0;
    case 3008: line.sprintf(u"GetMissionFlag FlagID=%d, Settings %d", value, int32_t(smallValue)); break;
    case 3010: line.sprintf(u"GetMonMissionFlag Monster FlagID=%d, Settings %d", value, int32_t(smallValue)); break;
    case 3011: line.sprintf(u"GetMonCollectFlag Monster Index=%d, Settings %d", value, int32_t(smallValue)); break;
    case 3012:
        // The count arrives as a float and %d needs an int, so it goes through the bounded
        // conversion.
        line.sprintf(u"GetMonKeyCount Monster Index=%d, Count %d", value, GMReplyWholeNumber(second));
        break;
    case 3013: line.sprintf(u"GetMonsterBookEnable Zone=%d = %d", value, int32_t(smallValue)); break;
    case 3043:
        // Passed on with its fraction, unlike the floats that stand for whole numbers.
        STopPanelHooks::SetBulletinShowTime(double(second));
        return 0;
    case 3056:
        line.sprintf(u"GetFunFlag Common Func MainID=%d, SubID=%d, Settings %d", value, GMReplyWholeNumber(second),
                     int32_t(smallValue));
        break;
    case 3091:
        // A nonzero value leaves the backpack alone and is not reported.
        if (value != 0) return 0;
        ShowDebugLine(u"Debug: Backpack Is ALREADY CLEAR");
        {
            // The reply is the main player's: its backpack is emptied.
            KPlayerBase* owner = KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer : this;
            owner->GetItemAreaMain()->EraseAll();
            // Refreshed after EraseAll, so the window shows the emptied backpack.
            if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(owner);
        }
        return 0;
    default:
        // A reply the client does not know is the server's error, not a
        // reason to end the client: reported and dropped.
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType,
                                                             false, 1, 550);
    }
    // Reached by the cases that break, each of which has formatted its line.
    ShowSystemLine(line);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CGMCmd")
}
// Binds the handler to the main type. The sub type arrives as byCmdType and is used just for the
// report of an unknown command.
GAME_MESSAGE_HANDLER(eMainFuncType_GMCmd, KPlayerBase, S2CGMCmd);

int KPlayerBase::S2CCheckLevelVersion(CMessageReader& message) {
    // A check for debug output alone: otherwise the message is not even read. A difference is
    // logged and shown, but the result stays 0 and play goes on.
    K_GUARD_BEGIN
    if (!IsDebugOutputOn()) return 0;
    SSystemValueRecord version;
    if (!ReadRecord(message, version)) return -1;
    const int32_t server = version.nValue;
    // Without a level the local version counts as 0, so a server version of 5 is then reported as
    // 5 against 0.
    const int32_t local = m_pLevel ? int32_t(m_pLevel->m_nSceneKey) : 0;  // the level file's version
    if (server == local) return 0;
    KBasicString format;
    CStringInfoManager::Instance()->GetStringInfoData(1230, format);
    KBasicString text;
    text.sprintf(format.c_str(), server, local);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kSystemLogCategory, u"%s\n", text);
    ShowSystemLine(text);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CCheckLevelVersion")
}

int KPlayerBase::S2CCheckVersion(int32_t version) {
    // The version received is not compared with anything. The message is the occasion to note the
    // client's own patch version in the pawn state.
    K_GUARD_BEGIN
    (void)version;
    if (!m_bMainPlayer) return 0;
    PawnState().m_nLocalPatchVersion = GetPatchVersion();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CCheckVersion")
}

int KPlayerBase::S2CDropPlayer(const SDropPlayerRecord& drop) {
    // Tells the player why the connection ends: the cause chooses a text, which is shown, kept in
    // the pawn state and repeated in a message box.
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return 0;
    const uint8_t detail = drop.byDetail;
    const int32_t cause = drop.nCause;
    const int32_t value = drop.nValue;
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(LOG_NOTICE, kSystemLogCategory, u"KPlayerBase::S2CDropPlayer() Player is kicked. EDROPCAUSE=%d\n",
                    cause);
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString text;
    // Fills the outer text besides showing the message, because the stored text and the box below
    // are taken from it.
    auto byId = [&](uint32_t id) {
        strings->GetStringInfoData(id, text);
        strings->ShowGameMessage(id, 10);
    };
    switch (cause) {
    case 0: byId(11023); break;
    case 1: byId(1228); break;
    case 2: byId(1222); break;
    case 3:
    case 4:
        // Causes 3 and 4 are told apart further by the detail: 40 shows 11061, 53 shows 11062 with
        // the value filled in, and anything else shows 11036.
        if (detail == 40) {
            byId(11061);
        } else if (detail == 53) {
            // Assigned directly, since byId would show the table text without its number.
            text = FormatUIText(11062, value);
            ShowSystemLine(text);
        } else {
            byId(11036);
        }
        break;
    case 5: byId(1247); break;
    // An unknown cause is logged and leaves the text empty; the steps below still run.
    default: log->LogMessage(LOG_ERROR, kSystemLogCategory, u"KPlayerBase::S2CDropPlayer() EDROPCAUSE=%d\n", cause); break;
    }
    // Cause 2 gives code 3, the others 23. It is set before the box is made, because the box
    // passes the same code on.
    PawnState().m_nLastDropFunctionCode = cause == 2 ? 3 : 23;
    PawnState().m_strLastDropText = text;
    // Without a window manager the code and the text are still kept in the pawn state.
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 2, this, &KPlayerBase::MessageDlgCallBack, 4, 4, cause == 2 ? 0 : 1,
                                               0, uint32_t(PawnState().m_nLastDropFunctionCode), 0, nullptr, 0, 10.0f, 1, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDropPlayer")
}

