// KPlayerBase: the logout answers with their count-down boxes, the
// server-close count-down, the play-time notices and the server's position
// correction (docs/warps.md, "Logout and server close").
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerWarp.h"

#include "bridge/GameClientBridge.h"
#include "bridge/ObjectMessages.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "pawn/KPlayerController.h"
#include "pawn/WarpMessages.h"
#include "scene/KLevel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/PlayerChatHooks.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr int kLogoutLogCategory = 13;
constexpr uint32_t kLogoutRefusedText = 11010;
constexpr uint32_t kCountDownBoxType = 0x20;
constexpr float kLogoutCountDownSeconds = 10.0f;
constexpr double kServerCloseSeconds = 60.0;
constexpr int32_t kServerCloseTextColor = 0xFFFFFF;

}  // namespace

// Acts on an accepted answer by its kind: 1 and 5 open a count-down box, 2 asks the engine to shut
// down, 6 to log out, and 3 and 7 clear the open-box flag. Unknown kinds are ignored with 0.
int KPlayerBase::S2CLogoutRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SLogoutAnswerRecord answer;
    if (!answer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CLogoutRes", 0, int32_t(message.Size()),
                                                      LeastRecordBytes<SLogoutAnswerRecord>());
    // Only the value 1 counts as accepted; 0 and anything above 1 show the refusal text.
    if (answer.byAccepted != 1) {
        ShowPlayerText(*this, kLogoutRefusedText);
        return 0;
    }
    SGamePlaySettings* engine = GamePlaySettings();
    switch (answer.byKind) {
    case 1:
    case 5: {
        // One count-down box at a time: a second start opens none.
        if (m_bConfirmBoxOpen) return 0;
        // Kind 1 pairs text 11011 with box code 19, kind 5 pairs 11012 with 22. The code goes both
        // into m_nLastAnswerBoxCode and to the box, so the two have to stay equal.
        const uint32_t textId = answer.byKind == 1 ? 11011 : 11012;
        const uint16_t code = answer.byKind == 1 ? 19 : 22;
        m_bConfirmBoxOpen = 1;
        m_nLastAnswerBoxCode = code;
        m_dwLastShownText = textId;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(textId, text);
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&text, kCountDownBoxType, this, &KPlayerBase::MessageDlgCallBack, 4, 4,
                                                   1, 0, code, 0, nullptr, 0, kLogoutCountDownSeconds, 1, 0, 0);
        return 0;
    }
    case 2:
        if (engine) engine->RequestShutdown();
        return 0;
    case 6:
        // The board is started before the logout request, and only on a map whose instance type is
        // 11.
        if (m_pNowMapData && m_pNowMapData->m_eInstanceType == 11)
            KGhostManager::Instance()->ShowCounterTitleTransitionBoard(u"TITLE.BTLC0", -1, u"TITLE.BTLST00");
        if (engine) engine->RequestLogout();
        return 0;
    // Clearing the flag is what allows a later kind 1 or 5 to open a box again. No window is
    // closed here.
    case 3:
    case 7: m_bConfirmBoxOpen = 0; return 0;
    default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2CLogoutRes")
}

void KPlayerBase::StartServerCloseTime() {
    K_GUARD_BEGIN
    // A notice during a count-down starts it again from its full minute.
    PawnState().m_bServerCloseCountDown = 1;
    // Slot 0 holds the time since the start, slot 1 the time since the last shown second.
    // TickServerCloseTime advances both, so they are reset together.
    PawnState().m_adServerCloseTime[0] = 0.0;
    PawnState().m_adServerCloseTime[1] = 0.0;
    K_GUARD_END(u"KPlayerBase::StartServerCloseTime")
}

// The server-close count-down.
void KPlayerBase::TickServerCloseTime(double dt) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer || !PawnState().m_bServerCloseCountDown) return;
    double& elapsed = PawnState().m_adServerCloseTime[0];
    double& second = PawnState().m_adServerCloseTime[1];
    elapsed += dt;
    second += dt;
    // The text is updated at most once a second, though the tick may run far more often.
    if (second < 1.0) return;
    // The remainder is dropped, not carried over. With ticks of 0.4 the step runs at 1.2, 2.4 and
    // so on; the number shown doesn't drift, because it comes from the total time.
    second = 0.0;
    // At the full minute the total goes back to 0 and the flag is cleared. The test that follows
    // then returns, so the last step shows no text.
    if (elapsed >= kServerCloseSeconds) {
        elapsed = 0.0;
        PawnState().m_bServerCloseCountDown = 0;
    }
    if (elapsed <= 0.0) return;
    // The cast cuts the fraction off: 1.2 seconds in, 58.8 becomes 58.
    const int32_t left = int32_t(kServerCloseSeconds - elapsed);
    PawnState().m_nLastServerCloseSeconds = left;
    m_dwLastShownText = 1269;
    if (!CStringInfoManager::Exists() || !KWindowManager::Exists()) return;
    // The table's text is a format: the checked formatter writes a wrong
    // conversion as text. The centre window shows it in white.
    KBasicString format, text;
    // A result other than 0 means there is no usable format, so nothing is printed.
    if (CStringInfoManager::Instance()->GetStringInfoData(1269, format) != 0) return;
    text.sprintf(format.c_str(), left);
    SPlayerChatHooks::ShowColorCenterInfo(text, kServerCloseTextColor);
    K_GUARD_END(u"KPlayerBase::TickServerCloseTime")
}

int KPlayerBase::S2CGameTimeLimitNotify(CMessageReader& message) {
    K_GUARD_BEGIN
    SObjectByteRecord notice;
    if (!notice.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CGameTimeLimitNotify", 0, int32_t(message.Size()),
                                                      LeastRecordBytes<SObjectByteRecord>());
    // The table is indexed by the notice's kind and its ids are not in order: kind 2 shows 4004
    // and kind 3 shows 4003. Kind 0 and kinds from 8 up show nothing but still count as handled.
    static const uint16_t kTexts[] = {0, 4002, 4004, 4003, 4008, 4005, 4006, 4007};
    const uint8_t kind = notice.byValue;
    if (kind >= 1 && kind < sizeof(kTexts) / sizeof(kTexts[0])) ShowPlayerText(*this, kTexts[kind]);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CGameTimeLimitNotify")
}

// The server's x and y are used, while the height is worked out locally from the collision map and
// the octree. Each failed check leaves the pawn where it is.
int KPlayerBase::S2CSetPos(CMessageReader& message) {
    K_GUARD_BEGIN
    SSetPosRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetPos", 44, int32_t(message.Size()),
                                                      LeastRecordBytes<SSetPosRecord>());
    CLogManager* log = CLogManager::Instance();
    // This runs before the map lookups so that they don't receive a coordinate that is not a
    // number.
    if (!IsFiniteWarpPoint(record.fX, record.fY)) {
        log->LogMessage(LOG_ERROR, kLogoutLogCategory, u"KPlayerBase::S2CSetPos() the position is not a number: dropped\n");
        return -1;
    }
    // The cast gives null both for a missing level and for a level of another type, so one test
    // covers both.
    auto* level = dynamic_cast<KLevel*>(m_pLevel);
    if (!level) {
        log->LogMessage(LOG_ERROR, kLogoutLogCategory, u"Error!! Not Level\n");
        return -1;
    }
    KVector3 place{record.fX, record.fY, 0.0f};
    if (level->GetCollisionMapZValue(place) == 0) {
        log->LogMessage(LOG_ERROR, kLogoutLogCategory, u"Error!! FallingDown out of range\n");
        return -1;
    }
    place.z += 20.0f;
    KVector3 standing;
    float distance = 0.0f;
    // The pawn moves only when the octree finds a standing position. If it finds none, the pawn
    // stays put and the message still answers 0.
    if (level->m_Octree.GetPawnNewPosition(this, place, standing, distance, 1000.0f, 0)) level->MoveKActorPos(this, standing);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetPos")
}

// ---- small player messages -----------------------------------------------------------------------

int KPlayerBase::C2SSetPlayerYaw() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 36, 4);
    message.WriteU8(17);
    // A yaw of 16384 is sent as 64. The cast keeps the low eight bits, so 65536 wraps to 0, and
    // turns smaller than 256 units are lost.
    message.WriteU8(uint8_t(m_Rot.yaw >> 8));  // the facing over 256, one byte
    // Two zero bytes fill the payload up to four.
    message.WriteZeros(2);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SSetPlayerYaw")
}

// Sends a payload of four zero bytes; nothing of the pawn's state goes into it.
int KPlayerBase::C2GSUpdateFootholdInfo() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 78, 1);
    message.WriteU8(0);
    message.WriteZeros(3);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2GSUpdateFootholdInfo")
}

int KPlayerBase::S2CVerifyChangePassWord(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t result = 0;
    // Taken before the read, so that a short message is reported with the size it arrived with.
    const int32_t available = int32_t(payload.Remaining());
    if (!payload.ReadU8(result))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CVerifyChangePassWord", 4, available, 1);
    // Results 0, 1 and 3 have their own texts; 2 and everything above 3 fall to 18945.
    const uint32_t textId = result == 0 ? 1258 : result == 1 ? 1259 : result == 3 ? 1257 : 18945;
    m_dwLastShownText = textId;
    // A notice: the OK box (message type 2), not the close box. The game's
    // box of a string id formats the table's text as every such box does.
    if (CStringInfoManager::Exists())
        KOrvansWindowManager::MessageBox(textId, nullptr, nullptr, 0, 2, this, nullptr, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0,
                                         0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CVerifyChangePassWord")
}

// The meaning of byValue depends on byResult: for result 0 it is the code handed to the gathered
// actor, for result 1 the state the controller enters. The other results don't use it, except that
// 0 and 1 alone also use the target id.
int KPlayerBase::S2CGather(const SPlayerGatherRecord& gather) {
    K_GUARD_BEGIN
    const uint8_t result = gather.byResult;
    const uint8_t value = gather.byValue;
    const uint64_t target = gather.qwTargetID;
    switch (result) {
    case 0: {
        // The gathered actor's own text for the code.
        GameClientBridge* bridge = GameClientBridge::OpenBridge();
        KActor* actor = nullptr;
        // The 64-bit id is passed as its low and high halves: 0x0000000200000005 goes in as 5 and
        // 2. The kind test has to come before the static_cast below, which checks nothing itself.
        if (!bridge || bridge->FindKActor(uint32_t(target), uint32_t(target >> 32), &actor) != 1 || !actor ||
            actor->GetActorKind() != KInteractiveActor::kInteractiveActorKind)
            return 0;
        const uint32_t text = static_cast<KInteractiveActor*>(actor)->GetGatherResultText(value);
        if (text && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
        return 0;
    }
    case 1: {
        // Only states 2 and 10 can be entered through this message; other values are dropped
        // without a log line.
        if (value != 2 && value != 10) return 0;
        // A state that is already current is not entered a second time.
        if (m_pController && m_pController->GetCurrentStateID() != value) m_pController->SetCurrentState(value, 1, 0.0f);
        // Only the main player remembers the target and turns to it. The id is stored even when
        // the actor can't be found; just the turn is left out.
        if (m_bMainPlayer) {
            if (KPlayerController* controller = GetPlayerController()) controller->m_qwGatherActorID = target;
            GameClientBridge* bridge = GameClientBridge::OpenBridge();
            KActor* actor = nullptr;
            if (bridge && bridge->FindKActor(uint32_t(target), uint32_t(target >> 32), &actor) == 1 && actor)
                TurnPawn(actor->m_Pos, 0.0);
        }
        return 0;
    }
    case 5: ShowPlayerText(*this, 1701); return 0;
    case 6:
        m_dwLastShownText = 1702;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(1702, int32_t(result));
        return 0;
    case 7: return 0;
    case 8: ShowPlayerText(*this, 1715); return 0;
    case 9: ShowPlayerText(*this, 1747); return 0;
    // Results 2, 3 and 4 end here too. They are logged, but the message still counts as handled.
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogoutLogCategory, u"KPlayerBase::S2CGather()  byResult = %d\n",
                                            int32_t(result));
        return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2CGather")
}

// Why a command is refused in the player's state, in the centre window.
void KPlayerBase::ShowCommonLegalCommandMsg(uint32_t commandTextId) {
    K_GUARD_BEGIN
    if (!m_pController) return;
    const int32_t state = m_pController->GetCurrentStateID();
    uint32_t reason = 0;
    // The first match wins, so a riding player who is also transformed gets 1261, not 1264. While
    // casting or launching, the last two tests are skipped and the general text 1112 is shown.
    if (state == EPS_Gather) reason = 1263;
    else if (state == EPS_Stall) reason = 1262;
    else if (state != EPS_Cast && state != EPS_Launch && IsRiding() && GetMount()) reason = 1261;
    else if (state != EPS_Cast && state != EPS_Launch && IsTurnModel()) reason = 1264;
    if (reason == 0) {
        ShowPlayerText(*this, 1112);
        return;
    }
    m_dwLastShownText = reason;
    if (!CStringInfoManager::Exists() || !KWindowManager::Exists()) return;
    // The line takes the centre-message type of the reason's table entry,
    // the type a centre line is shown with (an id without an entry: type 0).
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString why, what;
    // The reason comes first and the command's own text is appended to it, so both table texts
    // have to read as one line in that order.
    strings->GetStringInfoData(reason, why);
    strings->GetStringInfoData(commandTextId, what);
    why += what;
    const SStringInfo* entry = nullptr;
    const int32_t messageType =
        strings->GetStringInfo(reason, entry) == 0 && entry ? entry->m_byCenterMessageType : 0;
    SPlayerChatHooks::ShowCenterInfo(why, messageType);
    K_GUARD_END(u"KPlayerBase::ShowCommonLegalCommandMsg")
}
