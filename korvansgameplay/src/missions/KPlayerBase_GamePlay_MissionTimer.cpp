// The player's mission timers and bonus rounds: the due date, the per-frame
// count-down with its time-out request, the talk dialog's timer refresh,
// the bonus queries on the current quest and the server's bonus, fail and
// mission-result messages.
#include <cmath>

#include "MessageReader.h"
#include "base/StringInfoManager.h"
#include "base/FunctionBarHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/KOrvanRecordDlg.h"
#include "skills/StateManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "missions/MissionMsgManager.h"
#include "missions/PlayerMissionState.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "world/NPCManager.h"

namespace {

// EndTimedMission looks this text up before it shows it, with the quest's name as its argument.
constexpr uint32_t kMissionTimeOutText = 7013;

// Stays silent unless debug output is on and the string manager exists, so error paths can call it
// without checks of their own.
void TimerDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

// Static, so one count-down serves all player objects. TickRefreshMissionUI subtracts the frame
// time from it, and a value of exactly zero makes that method return at once, which switches the
// refresh off.
double KPlayerBase::s_dRefreshMissionUICountdown = 1.0;

// ---- the extension of the current quest's list ----------------------------------

namespace {

// The queries work on the current quest's list: the fixed lists' extension
// for acceptance types 0 and 1, else the unfixed record's. timer gives the
// remaining-seconds index (0 fixed, 1 unfixed; -1 none).
const SMissionDataExt* GetCurrentQuestDataExt(KPlayerBase& player, int32_t& timer) {
    // Set first so that the early return below leaves -1. An unfixed quest whose record is missing
    // still gives 1 together with a null pointer, so callers have to test the pointer and not just
    // the index.
    timer = -1;
    const SMISSIONATTR* attr = nullptr;
    if (!CMissionManager::Exists() ||
        CMissionManager::GetMissionAttrByID(player.MissionState().m_wCurrentQuestID, attr) != 0 || !attr)
        return nullptr;
    if (attr->nAcceptType < 2) {
        timer = 0;
        return &player.MissionState().m_FixMissionDataExt;
    }
    timer = 1;
    // Acceptance types from 2 up map to unfixed records from 0 up: type 2 asks for record 0, type
    // 5 for record 3. They all share the one timer index 1.
    return player.GetUnfixMissionDataExt(attr->nAcceptType - 2);
}

}  // namespace

// Returns 0 both for a count of zero and when the current quest has no attributes or no list, so
// callers can't tell these apart.
int32_t KPlayerBase::GetBonusCount() {
    K_GUARD_BEGIN
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    return ext ? ext->byBonusCount : 0;
    K_GUARD_END(u"KPlayerBase::GetBonusCount")
}

int32_t KPlayerBase::GetBonusRounds() {
    K_GUARD_BEGIN
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    return ext ? ext->byBonusRounds : 0;
    K_GUARD_END(u"KPlayerBase::GetBonusRounds")
}

int32_t KPlayerBase::GetBonusRemunration(int32_t kind, int32_t value) {
    K_GUARD_BEGIN
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    // The zero test is needed because a list without a bonus quest and a player without a current
    // quest would otherwise compare equal. The count belongs to the list's bonus quest, so another
    // quest on the same list gets nothing.
    if (!ext || ext->wBonusQuestID == 0 || ext->wBonusQuestID != MissionState().m_wCurrentQuestID) return 0;
    const SMISSIONATTR* attr = nullptr;
    if (CMissionManager::GetMissionAttrByID(MissionState().m_wCurrentQuestID, attr) != 0 || !attr) return 0;
    return attr->IsGetBonusRemunration(ext->byBonusCount, kind, value);
    K_GUARD_END(u"KPlayerBase::GetBonusRemunration")
}

// The bonus steps left in the bonus window of the current quest.
int64_t KPlayerBase::GetMissionBonusInterval() {
    K_GUARD_BEGIN
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    // Two zero ids would match each other here too, so the current quest must also be non-zero
    // before its quest data is looked up.
    if (!ext || timer < 0 || ext->wBonusQuestID != MissionState().m_wCurrentQuestID ||
        MissionState().m_wCurrentQuestID == 0)
        return 0;
    const SQuestMsgData* quest = nullptr;
    if (!CMissionMsgManager::Exists() ||
        CMissionMsgManager::Instance()->GetQuestData(MissionState().m_wCurrentQuestID, quest) != 0 || !quest) {
        TimerDebug(u"DEBUG.KPlayerBase::GetMissionBonus()");
        return 0;
    }
    // The bonus window in seconds, which is separate from the quest's own time limit used for the
    // elapsed time below. The cast comes first so that the multiplication runs in 64 bits.
    const int64_t window = int64_t(quest->sBonus.nTimerMaxMinute) * 60;
    const int64_t separate = quest->sBonus.nTimerParagraph;
    // Length of one bonus step in whole seconds. With no paragraphs the window is a single step,
    // and the result below is then 0 inside the window as well.
    const int64_t step = separate != 0 ? window / separate : window;
    // The timer stores what is left, so elapsed time is the quest's limit minus that, cut to whole
    // seconds. A 30-minute quest with 1550 seconds left has used 1800 - 1550 = 250.
    const int64_t elapsed =
        int64_t(double(quest->nTimerMaxMinute) * 60.0 - double(MissionState().m_afMissionTimer[size_t(timer)]));
    // A 10-minute window in 5 paragraphs gives steps of 120 seconds; after 250 seconds 250 / 120 =
    // 2 steps are gone and 3 remain. At 600 seconds the window is over and the result is 0. The
    // step is 0 when there are more paragraphs than seconds in the window, and the test keeps that
    // from dividing by zero.
    if (elapsed < window && step != 0) return separate - elapsed / step;
    return 0;
    K_GUARD_END(u"KPlayerBase::GetMissionBonusInterval")
}

// A reward raised by the timed bonus (rounded half up); unchanged for
// another quest than the list's bonus quest, 0 without attributes.
uint32_t KPlayerBase::GetMissionBonus(uint32_t reward) {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    if (!CMissionManager::Exists() ||
        CMissionManager::GetMissionAttrByID(MissionState().m_wCurrentQuestID, attr) != 0 || !attr)
        return 0;
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    // Without a list there is nothing to compare the quest with, and the result is 0 rather than
    // the plain reward.
    if (!ext) return 0;
    if (ext->wBonusQuestID != MissionState().m_wCurrentQuestID) return reward;
    const SQuestMsgData* quest = nullptr;
    if (!CMissionMsgManager::Exists() ||
        CMissionMsgManager::Instance()->GetQuestData(MissionState().m_wCurrentQuestID, quest) != 0 || !quest) {
        TimerDebug(u"DEBUG.KPlayerBase::GetMissionBonus()");
        return 0;
    }
    // The raise needs a running timer and a bonus quest that passes the type check; otherwise the
    // reward goes back as it came in.
    if (!ext->byTimerRunning || !CMissionManager::Instance()->CheckMissionType(ext->wBonusQuestID, 1)) return reward;
    // The percent field is used as a plain fraction per remaining step, with no division by 100. A
    // value of 0.25 with 3 steps left gives a factor of 1.75, and with no steps left the factor is
    // 1.
    const double factor = double(quest->sBonus.fTimerRewardPercent) * double(GetMissionBonusInterval()) + 1.0;
    // Adding a half before the floor does the rounding: 101 * 1.75 = 176.75 becomes 177.25 and
    // then 177.
    const double raised = std::floor(double(reward) * factor + 0.5);
    if (raised <= 0) return 0;
    // Converting a double outside the range of uint32_t is undefined behaviour, so values at or
    // above the maximum are pinned to it, just as the line before catches zero and negative ones.
    return raised >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(raised);
    K_GUARD_END(u"KPlayerBase::GetMissionBonus")
}

// 1 while the current quest's list runs a timer with time left and a
// timed mission is held.
int32_t KPlayerBase::CheckTimer() {
    K_GUARD_BEGIN
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    // Written as a negated "greater than" so that zero, negative values and NaN all count as no
    // time left.
    if (!ext || timer < 0 || !ext->byTimerRunning || !(MissionState().m_afMissionTimer[size_t(timer)] > 0.0f)) return 0;
    int32_t type = 0, slot = 0;
    // A running timer on the list is not enough: a timed mission must also be found, and any
    // result other than 0 means there is none.
    if (QueryTimerMissionIndex(type, slot) != 0) {
        TimerDebug(u"Debug：KPlayerBase::CheckTimer() QueryTimerMissionIndex");
        return 0;
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::CheckTimer")
}

// 1 while the current quest's list runs no timer.
int32_t KPlayerBase::CheckEmptyTime() {
    K_GUARD_BEGIN
    int32_t timer = 0;
    const SMissionDataExt* ext = GetCurrentQuestDataExt(*this, timer);
    // Not the opposite of CheckTimer. Both return 0 when the quest has no list, and both return 0
    // when the timer flag is still set but the seconds have reached zero.
    return ext && ext->byTimerRunning == 0 ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::CheckEmptyTime")
}

// Tells whether this quest is the timed mission and has run out. An expired timer is one whose
// running flag is still set while its seconds are zero; a cleared flag means no timer at all and
// gives false.
bool IsMissionTimeUp(KPlayerBase& player, uint16_t questId) {
    const SMISSIONATTR* attr = nullptr;
    if (questId == 0 || !CMissionManager::Exists() || CMissionManager::GetMissionAttrByID(questId, attr) != 0 || !attr)
        return false;
    const SMissionDataExt* ext = attr->nAcceptType < 2 ? &player.MissionState().m_FixMissionDataExt
                                                       : player.GetUnfixMissionDataExt(attr->nAcceptType - 2);
    if (!ext || !ext->byTimerRunning) return false;
    int32_t type = 0, slot = 0;
    if (player.QueryTimerMissionIndex(type, slot) != 0) return false;
    const SPlayerMissionData* data = player.GetMissionData(type);
    // The seconds belong to the list, not to a single quest, so the timed mission's id must match.
    // Without this, other quests on the same list would be reported as expired too.
    if (!data || data->wMissionID[size_t(slot)] != questId) return false;
    // The exact comparison works because TickMissionTimer stores a literal 0.0f at expiry and
    // S2CSetDueDate stores whole seconds.
    return player.MissionState().m_afMissionTimer[attr->nAcceptType < 2 ? 0 : 1] == 0.0f;
}

// The timed mission the mission tip of a mission of acceptance type
// `type` counts down: its list's remaining seconds and the timed
// mission's id; false while that list runs no timer, its time is out or
// no timed mission is held.
bool KPlayerBase::QueryTimerMissionRemain(int32_t type, float& seconds, uint16_t& missionId) {
    K_GUARD_BEGIN
    const SPlayerMissionState& state = MissionState();
    float left = 0.0f;
    if (type < 2) {
        // The flag and the seconds are tested separately because the flag stays set after the time
        // has run out.
        if (!state.m_FixMissionDataExt.byTimerRunning || state.m_afMissionTimer[0] == 0.0f) return false;
        left = state.m_afMissionTimer[0];
    } else {
        // Unfixed lists each have their own running flag but share the second timer, so the flag
        // comes from the list asked for and the seconds from index 1.
        const SMissionDataExt* ext = GetMissionDataExt(*this, type);
        if (!ext || !ext->byTimerRunning || state.m_afMissionTimer[1] == 0.0f) return false;
        left = state.m_afMissionTimer[1];
    }
    // This lookup does not take the requested type. The list it reports, which may differ from the
    // one asked about, decides where the mission id is read.
    int32_t listType = 0, slot = 0;
    if (QueryTimerMissionIndex(listType, slot) != 0) return false;
    uint16_t key = 0;
    if (listType < 2)
        key = state.m_arrMissionData[size_t(listType)].wMissionID[size_t(slot)];
    else if (!state.m_vecUnfixMissionData.empty())
        key = state.m_vecUnfixMissionData.front().sData.wMissionID[size_t(slot)];
    if (key == 0) return false;
    // Both outputs are written only here, after the last check, so the caller's variables keep
    // their values when the method returns false.
    seconds = left;
    missionId = key;
    return true;
    K_GUARD_END(u"KPlayerBase::QueryTimerMissionRemain")
}

// ---- the count-down ----------------------------------------------------------------

namespace {

// The time-out of the timed mission: its text, then the request (from the
// count-down) or the evaluation (from the due date) and the quest log.
// False when there is no timed mission with quest data.
bool EndTimedMission(KPlayerBase& player, bool request) {
    // Reached from two sides: TickMissionTimer passes true when the local count-down hits zero,
    // S2CSetDueDate passes false when the server itself reports zero seconds. Either way the
    // mission id is taken from the current timed mission.
    int32_t type = 0, slot = 0;
    if (player.QueryTimerMissionIndex(type, slot) != 0) return false;
    const SPlayerMissionData* data = player.GetMissionData(type);
    const uint16_t missionId = data ? data->wMissionID[size_t(slot)] : 0;
    const SQuestMsgData* quest = nullptr;
    // Missing quest data ends the call before the text, the request and the log update, since the
    // text needs the quest's name.
    if (missionId == 0 || !CMissionMsgManager::Exists() ||
        CMissionMsgManager::Instance()->GetQuestData(missionId, quest) != 0 || !quest)
        return false;
    if (CStringInfoManager::Exists()) {
        const SStringInfo* text = nullptr;
        if (CStringInfoManager::Instance()->GetStringInfo(kMissionTimeOutText, text) == 0)
            CStringInfoManager::Instance()->ShowGameMessage(kMissionTimeOutText, quest->strName);
    }
    // The request goes whether or not the text exists: without it the
    // server would never hear that the time ran out.
    if (request) {
        SMissionChangeRecord timeOut;
        timeOut.byActType = eMISSION_TimeOut;
        timeOut.wMissionID = missionId;
        SendRecord(eDestServerType_Game, eMainFuncType_Mission, 2, timeOut);
        // The log is updated at once with state 0, without waiting for the server to answer the
        // request.
        if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->UpdateMissionComplete(missionId, 0, 0, 1);
    } else {
        // The evaluation's overall state (0 once the time is up), quietly.
        SMissionRequireState state;
        // Here the state is evaluated instead of assumed, and no record is sent because the server
        // already knows that the time is up.
        player.QueryMissionCompleteByQuest(missionId, nullptr, state);
        if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find())
            log->UpdateMissionComplete(missionId, state.nOverallState, 1, 1);
    }
    return true;
}

}  // namespace

// Counts the timed missions down.
void KPlayerBase::TickMissionTimer(double dt) {
    K_GUARD_BEGIN
    // Neither timer set (most players, most frames): nothing below would
    // act, and the mission records stay unread.
    if (MissionState().m_afMissionTimer[0] == 0.0f && MissionState().m_afMissionTimer[1] == 0.0f) return;
    // The order matters: index 0 is the fixed list and index 1 the first unfixed record, matching
    // the indices of m_afMissionTimer. The unfixed pointer can be null and is tested in the loop.
    SMissionDataExt* exts[2] = {&MissionState().m_FixMissionDataExt, GetUnfixMissionDataExt(0)};
    for (size_t k = 0; k < 2; ++k) {
        // A timer at zero is skipped even while its flag is still set. This is what keeps the
        // time-out from being handled again on each later frame.
        if (!exts[k] || !exts[k]->byTimerRunning || MissionState().m_afMissionTimer[k] == 0.0f) continue;
        // With 0.01 seconds left and a frame of 0.016 the result is -0.006, which is not stored;
        // the expiry path below writes a clean zero instead.
        const float left = float(double(MissionState().m_afMissionTimer[k]) - dt);
        if (left > 0.0f) {
            MissionState().m_afMissionTimer[k] = left;
            TickRefreshMissionUI(dt);
            continue;
        }
        // Stored before the time-out is handled, so that code called from there already sees the
        // time as up and the next frame does not send a second request.
        MissionState().m_afMissionTimer[k] = 0.0f;
        // A false result leaves the whole method, so when the fixed list's time-out finds no
        // usable mission, the unfixed timer is not counted down in this frame.
        if (!EndTimedMission(*this, true)) return;
    }
    K_GUARD_END(u"KPlayerBase::TickMissionTimer")
}

// Called from TickMissionTimer for a list that still has time left, so the talk dialog is not
// refreshed from here once nothing counts down.
void KPlayerBase::TickRefreshMissionUI(double dt) {
    K_GUARD_BEGIN
    if (s_dRefreshMissionUICountdown == 0.0) return;
    // Kept because the next period is worked out from the value before the subtraction.
    const double previous = s_dRefreshMissionUICountdown;
    s_dRefreshMissionUICountdown -= dt;
    if (s_dRefreshMissionUICountdown > 0.0) return;
    // Carries the overshoot into the next period, so refreshes average one per second of counted
    // time. From 0.01 with a frame of 0.016 the next wait is 0.994, not 1. After a long frame the
    // value can stay negative, and the following calls then refresh one after another until it has
    // caught up.
    s_dRefreshMissionUICountdown = previous + 1.0 - dt;
    int32_t type = 0, slot = 0;
    // The count-down is already rearmed here, so a failed lookup waits for the next period instead
    // of being retried on each frame.
    if (QueryTimerMissionIndex(type, slot) != 0) return;
    const SPlayerMissionData* data = GetMissionData(type);
    const uint16_t missionId = data ? data->wMissionID[size_t(slot)] : 0;
    if (missionId == 0) return;
    if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) talk->UpdateTimer(missionId);
    K_GUARD_END(u"KPlayerBase::TickRefreshMissionUI")
}

// ---- the server's timer messages -------------------------------------------------------

int KPlayerBase::S2CSetDueDate(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t type = 0, timer = 0;
    uint16_t seconds = 0;
    // Payload of 4 bytes: list type, running flag and a 16-bit number of seconds. The reads are
    // checked once afterwards, before anything is stored, so a short message changes no state.
    message.ReadU8(type);
    message.ReadU8(timer);
    message.ReadU16(seconds);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetDueDate", 6, int32_t(message.Size()), 4);
    // Types 0 and 1 are the fixed lists; from 2 up the type less 2 selects the unfixed record.
    // When that record does not exist, flag and seconds are both dropped and the shared timer
    // keeps its value.
    if (type < 2) {
        MissionState().m_FixMissionDataExt.byTimerRunning = timer;
        MissionState().m_afMissionTimer[0] = float(seconds);
    } else if (SMissionDataExt* ext = GetUnfixMissionDataExt(type - 2)) {
        ext->byTimerRunning = timer;
        MissionState().m_afMissionTimer[1] = float(seconds);
    }
    // A running timer with zero seconds means that the time is already out. TickMissionTimer skips
    // timers at zero, so the end of the mission has to be handled here.
    if (timer != 0 && seconds == 0) {
        int32_t list = 0, slot = 0;
        if (QueryTimerMissionIndex(list, slot) != 0) {
            TimerDebug(u"Debug：S2CSetDueDate() QueryTimerMissionIndex");
            return 0;
        }
        const SPlayerMissionData* data = GetMissionData(list);
        if (!data || data->wMissionID[size_t(slot)] == 0) {
            TimerDebug(u"Debug：S2CSetDueDate() wMissionID=0");
            return 0;
        }
        // Passing false keeps the client from sending a time-out request back for something the
        // server has just announced.
        EndTimedMission(*this, false);
    }
    // Sent after flag, seconds and quest log are up to date, so that receivers reading the
    // player's state see the new values. S2CSetFailTimerMission sends the same notification.
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 10, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetDueDate")
}

int KPlayerBase::S2CSetFailTimerMission(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t type = 0, failed = 0;
    message.ReadU8(type);
    message.ReadU8(failed);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetFailTimerMission", 14,
                                                      int32_t(message.Size()), 2);
    // Uses the same split as the timers: slot 0 for the fixed lists, slot 1 shared by all unfixed
    // ones.
    MissionState().m_anTimerMissionFailed[type < 2 ? 0 : 1] = failed;
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 10, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetFailTimerMission")
}

int KPlayerBase::S2CSetBonusCount(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t type = 0, count = 0, rounds = 0;
    message.ReadU8(type);
    // Seek takes an absolute offset. The type is at byte 0, the count at 4 and the rounds at 6,
    // which makes 7 bytes; the bytes between them are not read.
    message.Seek(4);
    message.ReadU8(count);
    message.Seek(6);
    message.ReadU8(rounds);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetBonusCount", 12, int32_t(message.Size()), 7);
    SMissionDataExt* ext = type < 2 ? &MissionState().m_FixMissionDataExt : GetUnfixMissionDataExt(type - 2);
    // A type without an unfixed record is ignored, and the message still counts as handled.
    if (ext) {
        ext->byBonusCount = count;
        ext->byBonusRounds = rounds;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetBonusCount")
}

int KPlayerBase::S2CSetBonusQuestID(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t type = 0;
    uint16_t quest = 0;
    message.ReadU8(type);
    // The id sits at offset 2, after the type byte and one byte that is not read.
    message.Seek(2);
    message.ReadU16(quest);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetBonusQuestID", 13, int32_t(message.Size()), 4);
    SMissionDataExt* ext = type < 2 ? &MissionState().m_FixMissionDataExt : GetUnfixMissionDataExt(type - 2);
    // This id links the list's bonus to one quest. GetBonusRemunration, GetMissionBonusInterval
    // and GetMissionBonus compare it with the current quest before they apply any bonus.
    if (ext) ext->wBonusQuestID = quest;
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetBonusQuestID")
}

int KPlayerBase::S2CShowMissionMessage(CMessageReader& message) {
    K_GUARD_BEGIN
    uint16_t result = 0, key = 0;
    uint32_t itemId = 0, stringId = 0;
    // Layout of 16 bytes: result at 0, key at 4, item id at 8 and string id at 12. What the key
    // refers to depends on the result: an NPC for 10, a state for 9, and it is not used for 0 and
    // 8.
    message.ReadU16(result);
    message.Seek(4);
    message.ReadU16(key);
    message.Seek(8);
    message.ReadU32(itemId);
    message.ReadU32(stringId);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CShowMissionMessage", 15,
                                                      int32_t(message.Size()), 16);
    if (!CStringInfoManager::Exists()) return 0;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    // The string id names the text in each case; the result decides whose name, if any, is passed
    // along as its argument. When the item, NPC or state can't be found nothing is shown, yet 0 is
    // returned.
    switch (result) {
        case 0: strings->ShowGameMessage(stringId); return 0;
        case 8: {
            const SITEMATTR* item = nullptr;
            if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, item) == 0 && item)
                strings->ShowGameMessage(stringId, item->strItemName);
            return 0;
        }
        case 10: {
            SNPCData* npc = nullptr;
            if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(key, npc) == 0 && npc)
                strings->ShowGameMessage(stringId, npc->m_strName);
            return 0;
        }
        case 9: {
            if (!CStateManager::Exists()) return 0;
            const SStateData* stateData = CStateManager::Instance()->GetStateData(key);
            // A state supplies its parsed tip as the argument instead of a name field, so both the
            // lookup and the parsing have to succeed.
            KBasicString* tip = nullptr;
            if (stateData && CStateManager::Instance()->ParseTipString(stateData, tip) == 0 && tip)
                strings->ShowGameMessage(stringId, *tip);
            return 0;
        }
        // An unknown result is the one case reported as an error, in contrast to known results
        // whose data is missing.
        default: TimerDebug(u"KPlayerBase::S2CShowMissionMessage wResult"); return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CShowMissionMessage")
}

// ---- follow missions and the server's group data ----------------------------------------

namespace {

constexpr int32_t kRankValueLimit = 20;
// Fixed distance between records: 8 bytes of header plus room for 20 values of 4 bytes, 8 + 80 =
// 88. It has to change together with the value limit.
constexpr int32_t kRankRecordSize = 88;
// The six groups fill an array of two lists with three groups each; see the index arithmetic in
// S2CUpdateRepeatMissionData.
constexpr int32_t kRepeatGroups = 6;
// A 4-byte header plus 50 entries of 4 bytes, 4 + 200 = 204, so it is tied to the entry limit
// below.
constexpr int32_t kRepeatGroupSize = 204;
constexpr int32_t kRepeatEntryLimit = 50;

// One group record of 56/28 and 56/29 at the reader's position: group,
// value count (up to 20), value A, value B and the values. False when the
// record does not fit or its count is too large (logged).
bool ReadRankRecord(CMessageReader& message, uint8_t& group, SMissionRankData& out, const char16_t* receiver) {
    uint8_t count = 0;
    uint16_t a = 0;
    uint32_t b = 0;
    message.ReadU8(group);
    message.ReadU8(count);
    message.ReadU16(a);
    message.ReadU32(b);
    if (!message.Ok()) return false;
    // A larger count would read past the 88 bytes of this record into the next one. The reader is
    // still in order at this point, which lets S2CUpdateMissionRankDataGroup tell this case from a
    // short payload.
    if (count > kRankValueLimit) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s group %d: %d values, at most %d: dropped\n", receiver,
                                            int32_t(group), int32_t(count), kRankValueLimit);
        return false;
    }
    // Cleared once the header is accepted, so no old values remain in front of the new ones. If a
    // value is missing below, the record is left partly filled, and both callers discard it on
    // false.
    out = SMissionRankData{};
    out.dwValueA = a;
    out.dwValueB = b;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        if (!message.ReadU32(v)) return false;
        out.vecValue.push_back(v);
    }
    return true;
}

}  // namespace

int KPlayerBase::S2CSetFollowMissionState(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    message.ReadU8(count);
    // Entries start at offset 4 and take 4 bytes each. Has counts from the current position, so it
    // must come after the Seek; three entries need 12 more bytes, 16 in total.
    if (!message.Ok() || !message.Seek(4) || !message.Has(size_t(count) * 4))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetFollowMissionState", 18,
                                                      int32_t(message.Size()), 4 + 4 * int32_t(count));
    // The message carries the full list, so the old one is dropped, but not before the size check
    // has passed. A count of 0 simply empties it.
    ClearFollowMissionList();
    for (int32_t i = 0; i < count; ++i) {
        uint16_t missionId = 0;
        uint8_t state = 0, unused = 0;
        message.ReadU16(missionId);
        message.ReadU8(state);
        // Read to step over the fourth byte of the entry; without it the next id would start one
        // byte too early.
        message.ReadU8(unused);
        MissionState().m_vecFollowMissionState.push_back(SFollowMissionState{missionId, state});
    }
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 33, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetFollowMissionState")
}

int KPlayerBase::S2CSetFailFollowMission(CMessageReader& message) {
    K_GUARD_BEGIN
    uint16_t missionId = 0;
    // The mission id is at offset 10, and the bytes in front of it are not used here.
    message.Seek(10);
    message.ReadU16(missionId);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetFailFollowMission", 17,
                                                      int32_t(message.Size()), 12);
    // The quest log marks the escort failed.
    if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->SetFailMissionInfo(missionId);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetFailFollowMission")
}

// 36/4 type 26: with the flag set the object is this player's escort
// target; without it the object is an NPC that now follows this player.
int KPlayerBase::S2CUpdateFollowMissionTarget(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t flag = 0;
    uint64_t target = 0;
    // The flag is at byte 9 and the 64-bit object id at 12, so 20 bytes are required.
    payload.Seek(9);
    payload.ReadU8(flag);
    payload.Seek(12);
    payload.ReadU64(target);
    if (!payload.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateFollowMissionTarget", 4,
                                                      int32_t(payload.Size()), 20);
    if (flag != 0) {
        MissionState().m_qwFollowMissionTarget = target;
        return 0;
    }
    // Prefers the bridge that is dispatching at the moment and falls back to the controller's when
    // there is none.
    GameClientBridge* bridge =
        GameClientBridge::Dispatching() ? GameClientBridge::Dispatching() : KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    // The lookup takes the id as two halves, low 32 bits first: 0x0000000200000005 is passed as 5
    // and 2. Success is 1 here, unlike the manager lookups in which 0 means found.
    if (!bridge || bridge->FindKActor(uint32_t(target), uint32_t(target >> 32), &actor) != 1 || !actor) return 0;
    if (actor->GetActorKind() != KPawnBase::kNPCActorKind) return 0;
    // The kind alone doesn't prove the C++ class, so the dynamic cast is checked as well before
    // the member is written.
    if (auto* npc = dynamic_cast<KNPCBase*>(actor)) npc->m_nFollowPlayerID = uint64_t(m_nObjectID);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateFollowMissionTarget")
}

// The follow-mission target (S2CUpdateFollowMissionTarget); 0 = none.
uint64_t KPlayerBase::GetFollowMissionTarget() const { K_GUARD_BEGIN return MissionState().m_qwFollowMissionTarget;  K_GUARD_END(u"KPlayerBase::GetFollowMissionTarget") }

int KPlayerBase::S2CSetMissionTip(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    message.ReadU8(count);
    // Ids follow from offset 2 with 2 bytes each, and the whole list must be present before any of
    // it is used.
    if (!message.Ok() || !message.Seek(2) || !message.Has(size_t(count) * 2))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetMissionTip", 22, int32_t(message.Size()),
                                                      2 + 2 * int32_t(count));
    std::vector<uint16_t> missionIds(count);
    for (uint16_t& id : missionIds) message.ReadU16(id);
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONTIP)) return 0;
    KDialogBase* bar = SFunctionBarHooks::FunctionBar();
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    // Both the function bar and the quest log are needed, because the log takes the tips and the
    // bar lays them out. If either is missing the message is consumed without effect.
    if (!bar || !log) return 0;
    for (uint16_t id : missionIds) {
        const SQuestMsgData* quest = nullptr;
        if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestData(id, quest) != 0 || !quest)
            continue;
        // The quest log lists the tip (the quest's name, not moved to the top).
        log->UpdateMissionTip(id, quest->strName, 0);
    }
    // Position and panel are updated once after the loop, when all tips are in the log, rather
    // than for each tip.
    SFunctionBarHooks::RefreshMissionTipPos(bar);
    SFunctionBarHooks::ResetMissionTipPanel(bar);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetMissionTip")
}

int KPlayerBase::S2CUpdateMissionRankDataAll(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kReceiver = u"KPlayerBase::S2CUpdateMissionRankDataAll";
    uint8_t count = 0;
    message.ReadU8(count);
    // The count byte has already been read and Has counts from there, hence the -1: one record
    // needs 4 + 88 - 1 = 91 more bytes, 92 in total.
    if (!message.Ok() || !message.Has(4 + size_t(count) * kRankRecordSize - 1))
        return GameMessageReceivers::DropShortPayload(kReceiver, 28, int32_t(message.Size()),
                                                      4 + kRankRecordSize * int32_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Each record is found from its index, not from where the last read stopped. Records hold
        // fewer values than they have room for, or are dropped halfway, and the next must still
        // start in the right place; record 2 is at 4 + 176 = 180.
        message.Seek(4 + size_t(i) * kRankRecordSize);
        uint8_t group = 0;
        SMissionRankData record;
        if (!ReadRankRecord(message, group, record, kReceiver)) continue;
        if (group >= SPlayerMissionState::kMissionRankGroups)
            continue;  // groups end at 99; the next records still count
        MissionState().m_arrMissionRankData[group] = std::move(record);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateMissionRankDataAll")
}

int KPlayerBase::S2CUpdateMissionRankDataGroup(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kReceiver = u"KPlayerBase::S2CUpdateMissionRankDataGroup";
    uint8_t group = 0;
    SMissionRankData record;
    if (!ReadRankRecord(message, group, record, kReceiver)) {
        // ReadRankRecord returns false for two reasons. A reader that is no longer in order means
        // a short payload; otherwise the value count was too large and has already been logged.
        if (!message.Ok()) return GameMessageReceivers::DropShortPayload(kReceiver, 29, int32_t(message.Size()), 8);
        return -1;
    }
    // The group comes straight from the message and is used as an array index, so it must be
    // checked before the write below.
    if (group >= SPlayerMissionState::kMissionRankGroups) return -1;
    MissionState().m_arrMissionRankData[group] = std::move(record);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateMissionRankDataGroup")
}

int KPlayerBase::S2CUpdateMissionBGData(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    message.ReadU8(count);
    if (!message.Ok() || !message.Seek(2) || !message.Has(size_t(count) * 8))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateMissionBGData", 30,
                                                      int32_t(message.Size()), 2 + 8 * int32_t(count));
    // The old list is replaced as a whole once the size is known to fit. Each entry takes 8 bytes,
    // read below in the order in which the struct is filled.
    MissionState().m_vecMissionBGData.clear();
    for (int32_t i = 0; i < count; ++i) {
        uint16_t quest = 0, kind = 0, amount = 0;
        uint8_t band = 0, result = 0;
        message.ReadU16(quest);
        message.ReadU16(kind);
        message.ReadU8(band);
        message.ReadU8(result);
        message.ReadU16(amount);
        MissionState().m_vecMissionBGData.push_back(SMissionBGData{quest, kind, band, result, amount});
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateMissionBGData")
}

int KPlayerBase::S2CUpdateRepeatMissionData(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!message.Has(size_t(kRepeatGroups) * kRepeatGroupSize))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateRepeatMissionData", 31,
                                                      int32_t(message.Size()), kRepeatGroups * kRepeatGroupSize);
    // All groups are emptied first, so a group that is skipped below, with no entries or too many,
    // ends up empty instead of keeping the values of an earlier message.
    for (auto& list : MissionState().m_arrRepeatMissionData)
        for (SRepeatMissionData& group : list) group = SRepeatMissionData{};
    for (int32_t g = 0; g < kRepeatGroups; ++g) {
        // Groups sit at fixed distances whatever their entry count, so the position is set anew
        // for each one.
        message.Seek(size_t(g) * kRepeatGroupSize);
        uint8_t first = 0, second = 0, count = 0;
        message.ReadU8(first);
        message.ReadU8(second);
        message.ReadU8(count);
        // The two header values are dropped as well, and the group keeps its defaults.
        if (count == 0) continue;
        if (count > kRepeatEntryLimit) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KPlayerBase::S2CUpdateRepeatMissionData group %d: %d entries, at most "
                                                u"%d: dropped\n",
                                                g, int32_t(count), kRepeatEntryLimit);
            continue;
        }
        // Maps the flat group number onto the two lists of three: group 4 goes to list 1, position
        // 1.
        SRepeatMissionData& group = MissionState().m_arrRepeatMissionData[size_t(g / 3)][size_t(g % 3)];
        group.byValue1 = first;
        group.byValue2 = second;
        // Entries begin 4 bytes into the group; three header bytes have been read and the fourth
        // is skipped.
        message.Seek(size_t(g) * kRepeatGroupSize + 4);
        for (int32_t i = 0; i < count; ++i) {
            uint16_t id = 0;
            uint8_t value = 0, unused = 0;
            message.ReadU16(id);
            message.ReadU8(value);
            message.ReadU8(unused);
            // Packs an entry into one number, with the id in the low 16 bits and the value in the
            // 8 bits above: id 0x1234 with value 5 becomes 0x00051234. Readers of vecEntry have to
            // split it the same way.
            group.vecEntry.push_back(uint32_t(id) | (uint32_t(value) << 16));
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateRepeatMissionData")
}
