// Game-master commands: the gate, the split of a line and the three tables
// of commands that go to a server (GMCommandTable.h). The local commands
// live in KGamePlayEngine_GMCommand2.cpp.
#include <algorithm>

#include "activity/ActivityManager.h"
#include "activity/KOrvanTopPanel.h"
#include "base/GMCommandGate.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "engine/GMCommandTable.h"
#include "engine/KGamePlayEngine.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerController.h"
#include "base/KPlayerFace.h"
#include "pvp/GuildContestManager.h"
#include "pvp/PVPManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr uint32_t kMergeItemUsageText = 14188;
constexpr int32_t kLogPageLines = 30;
constexpr int32_t kPlayerStateRun = 0;
constexpr int32_t kPlayerStateStand = 2;
constexpr float kBulletinTimeMax = 30.0f;

// Looks the main player up afresh at each call. Without one it logs a warning and returns -1, but
// RunGMServerRow does not read the result, so such a command still counts as consumed.
int SendGMRow(uint16_t id, const KBasicString& text, uint8_t route) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KGamePlayEngine GM command %d not sent: no main player\n", int32_t(id));
        return -1;
    }
    return player.C2SGMCmd(id, text, route);
}

}  // namespace

// Open versions 1, 2, 4 and 5 let everybody through, whatever the level. With any other version,
// such as 3 or the 0 that ProcessCommand uses when there is no config, the level has to be
// non-zero.
bool KGamePlayEngine::IsGMGateOpen(int32_t openVersion, int32_t gmLevel) {
    switch (openVersion) {
    case 1:
    case 2:
    case 4:
    case 5: return true;
    default: return gmLevel != 0;
    }
}

bool KGamePlayEngine::IsOfflineStart() const {
    K_GUARD_BEGIN
    return g_bConnectToServer == 0 && CurrentGameStateKind() != eGameState_Tutorial;
    K_GUARD_END(u"KGamePlayEngine::IsOfflineStart")
}

// Leaves the words in m_aGMTokens, where the caller reads them after checking the count. Empty
// arguments return 0 before the parse, so the tokens still hold the words of an earlier command
// then.
int32_t KGamePlayEngine::CountGMWords(const KBasicString& args, int32_t limit) {
    K_GUARD_BEGIN
    if (args.IsEmpty()) return 0;
    // The upper bound keeps the parse inside m_aGMTokens; the lower one turns a limit of 0 or less
    // into 1.
    limit = std::clamp(limit, 1, kGMTokenCount);
    return KParseWideStringToToken(args.c_str(), m_aGMTokens, u' ', limit);
    K_GUARD_END(u"KGamePlayEngine::CountGMWords")
}

int KGamePlayEngine::ProcessCommand(KBasicString line) {
    K_GUARD_BEGIN
    const KBasicString copy = line;
    KBasicString name, args;
    // The line is split into a name and its arguments, while copy keeps it whole for
    // KEngine::ProcessCommand at the end.
    SplitStringAtToken(name, args, copy, u" ");
    // Arguments that begin with another exclamation mark are dropped: "!A !B" runs "!A" with empty
    // arguments.
    if (!args.IsEmpty() && args.c_str()[0] == u'!') args.Empty();

    const int32_t openVersion = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
    const int32_t gmLevel = KPlayerFace::MainPlayer().GetGMLevel();
    // A closed gate reports the line as consumed, so it does not reach the engine's console
    // either.
    if (!IsGMGateOpen(openVersion, gmLevel)) return 1;

    // The first table that returns non-zero ends the search. A row that refuses its arguments
    // returns 0, so the same line is still offered to the later tables and finally to the console.
    if (ProcessGMCommand_Level1(name, args)) return 1;
    if (ProcessGMCommand_Level2(name, args)) return 1;
    if (ProcessGMCommand_Level3(name, args)) return 1;
    if (ProcessGMCommand_Engine(name, args)) return 1;
    // The open version lives in the player's own files: a connected player
    // without a GM level never reaches the local test commands.
    if (IsLocalGMCommand(name) && !SGMCommandGate::IsLocalGMCommandAllowed(gmLevel, IsOfflineStart())) return 1;
    if (ProcessGMCommand_Other(name, args)) return 1;
    return KEngine::ProcessCommand(copy);
    K_GUARD_END(u"KGamePlayEngine::ProcessCommand")
}

namespace {

// One row of a server table: its checks, its special handling, then the
// message. 1 consumed, 0 passed on.
int RunGMServerRow(KGamePlayEngine& engine, const SGMServerCommand& row, const KBasicString& args) {
    // The count must match exactly, and a mismatch passes the line on. A row with wordLimit 0
    // skips the check, and m_aGMTokens is then not refilled for this command.
    if (row.wordLimit != 0 && engine.CountGMWords(args, row.wordLimit) != row.wordCount) return 0;
    const KBasicString text = row.emptyText ? KBasicString() : args;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    switch (row.special) {
    case eGMSpecial_None: SendGMRow(row.id, text, row.route); return 1;
    case eGMSpecial_HidePlayer:
        KOrvansInputMapper::SetHideOtherPlayers(KOrvansInputMapper::GetHideOtherPlayers() ? 0 : 1);
        return 1;
    case eGMSpecial_Warp:
        // A running player is put into the stand state and the input is locked before the request
        // goes out. The lock and the message do not depend on finding a player or a controller.
        if (player) {
            auto* controller = dynamic_cast<KPlayerController*>(player.GetController());
            if (controller && controller->GetCurrentStateID() == kPlayerStateRun)
                controller->SetCurrentState(kPlayerStateStand, 1, 0.0f);
        }
        if (CInputManager::Exists()) CInputManager::Instance()->LockSwitch(1);
        SendGMRow(row.id, text, row.route);
        return 1;
    // The same text goes to both servers, game first, so the row's own route is not used here.
    case eGMSpecial_RentItemEnd:
        SendGMRow(row.id, text, eDestServerType_Game);
        SendGMRow(row.id, text, eDestServerType_Center);
        return 1;
    case eGMSpecial_SetMergeItem:
        if (args.IsEmpty()) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kMergeItemUsageText);
        } else {
            SendGMRow(row.id, text, row.route);
        }
        return 1;
    case eGMSpecial_ActCmd:
        // The activity manager's check first: a refused command shows its
        // result and is not sent.
        if (!CActivityManager::Exists() || CActivityManager::Instance()->C2SGetActivityInfo() == 0)
            SendGMRow(row.id, text, row.route);
        return 1;
    case eGMSpecial_NeedsPVPData:
        if (CPVPManager::Exists() && CPVPManager::Instance()->m_bPVPFlag) SendGMRow(row.id, text, row.route);
        return 1;
    case eGMSpecial_ObserveThreat:
        // The target's id replaces whatever was typed. It is the low 32 bits written as a signed
        // number, so 0xF0000000 goes out as -268435456. Without a target the command is consumed
        // and nothing is sent.
        if (player && player.GetTargetPawn()) {
            KBasicString id;
            id.sprintf(u"%d", int32_t(uint32_t(uint64_t(player.GetTargetPawn()->m_nObjectID))));
            SendGMRow(row.id, id, row.route);
        }
        return 1;
    case eGMSpecial_SetBulletinTime: {
        KBasicString a, b;
        SplitStringAtToken(a, b, args, u" ");
        const float first = float(KWtof(a.c_str()));
        const float second = float(KWtof(b.c_str()));
        // The condition is written as a negated whole, so a value that is not a number fails it
        // too. "5 10" passes, sets the panel to 5 and sends "10"; "10 5" and "5 31" return 0.
        if (!(0.0f < first && first <= second && second <= kBulletinTimeMax)) return 0;
        if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetBulletinScrollTime(double(first));
        SendGMRow(row.id, b, row.route);
        return 1;
    }
    case eGMSpecial_RankInfo:
        // Reads the first word left by the count check above: 3 goes to the center server, any
        // other value to the game server.
        SendGMRow(row.id, text, KWtol(engine.m_aGMTokens[0].c_str()) == 3 ? eDestServerType_Center : eDestServerType_Game);
        return 1;
    case eGMSpecial_LogPage:
        SendGMRow(row.id, text, row.route);
        for (int32_t i = 0; i < kLogPageLines; ++i)
            CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, u"LOG PAGE....TO FILL LOG FILE\n");
        return 1;
    case eGMSpecial_XMove: return 1;
    // Stays in the client: the first word is stored in the contest manager and no message is sent.
    case eGMSpecial_SetGuildConstMember:
        CGuildContestManager::Instance()->m_nMemberSetting = KWtol(engine.m_aGMTokens[0].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The three level methods differ only in the table number they search. A name that is not in the
// table gives 0, which makes ProcessCommand try the next one.
int KGamePlayEngine::ProcessGMCommand_Level1(const KBasicString& name, const KBasicString& args) {
    K_GUARD_BEGIN
    const SGMServerCommand* row = FindGMServerCommand(1, name);
    return row ? RunGMServerRow(*this, *row, args) : 0;
    K_GUARD_END(u"KGamePlayEngine::ProcessGMCommand_Level1")
}

int KGamePlayEngine::ProcessGMCommand_Level2(const KBasicString& name, const KBasicString& args) {
    K_GUARD_BEGIN
    const SGMServerCommand* row = FindGMServerCommand(2, name);
    return row ? RunGMServerRow(*this, *row, args) : 0;
    K_GUARD_END(u"KGamePlayEngine::ProcessGMCommand_Level2")
}

int KGamePlayEngine::ProcessGMCommand_Level3(const KBasicString& name, const KBasicString& args) {
    K_GUARD_BEGIN
    const SGMServerCommand* row = FindGMServerCommand(3, name);
    return row ? RunGMServerRow(*this, *row, args) : 0;
    K_GUARD_END(u"KGamePlayEngine::ProcessGMCommand_Level3")
}
