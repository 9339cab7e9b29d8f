// The mission list changes of the main player: the two login
// initialisations (56/3, 56/4), the single change (56/2: accept, progress,
// give up, complete) with its chat lines, centre texts, sounds and event
// tips, and the give-up request.
//
// A change is always stored; a window that does not exist (the quest log,
// the NPC talk dialog) only misses its own call.
#include "pawn/KPlayerBase.h"

#include <algorithm>

#include "audio/SystemSoundManager.h"
#include "base/FunctionBarHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "character/ModifyManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/KMissionListBox.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "missions/MissionMsgManager.h"
#include "missions/PlayerMissionState.h"
#include "npc/EventTipManager.h"
#include "ui/KOrvansWindowManager.h"

namespace mission_list {

// 0xFFFFFF, all three colour bytes full; used for the chat lines and the centre texts alike.
constexpr int32_t kWhite = 16777215;
// The money requirement is remembered under this index in the same per-mission marks that items
// use with their nIndex, so 10 has to stay free of item indices.
constexpr int32_t kMoneyMark = 10;
// Start offsets into SMissionRequireState::arrEntry: items sit in entries 0-9, kills in 10-19,
// money in the single entry 20 and map kills in 60-69. The loops below add 0-9 to these, so an
// offset changed here moves the whole block that is read.
constexpr int32_t kItemEntries = 0;
constexpr int32_t kKillEntries = 10;
constexpr int32_t kMoneyEntry = 20;
constexpr int32_t kMapKillEntries = 60;
// Compared with nKind, next to the EQCT_ kinds. It is a kind and not an offset: a map kill is an
// entry in 60-69 whose nKind is 30.
constexpr int32_t kMapKillKind = 30;
// String ids for GetStringInfoData; the quest's name is appended to the text, so the text has to
// read well with the name at its end.
constexpr uint32_t kCompletedText = 7009;
constexpr uint32_t kGivenUpText = 7010;
constexpr int32_t kAcceptSound = 101;
constexpr int32_t kGiveUpSound = 103;
constexpr int32_t kCompleteSound = 104;

// Shown in the game itself, and only while debug output is on. Refusals therefore also go through
// Refused, which logs whatever that switch says.
void Debug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void Refused(const char16_t* handler, const char16_t* why) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%ls: %ls\n", handler, why);
}

// The update types sent from here are 12 after an accept or an ended mission, 13 after a progress
// change and 10 when a mission's timer is stopped.
void Refresh(KPlayerBase* player, int32_t updateType) {
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(player, updateType, 0);
}

void Sound(int32_t slot) {
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(slot);
}

// extra tells the two callers apart: 0 for an accepted mission, 1 for a completed one. A mission
// given up raises no tip.
void EventTip(int32_t value, int32_t extra) {
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) && CEventTipManager::Exists())
        CEventTipManager::Instance()->ShowEventTip(5, value, extra);
}

void ChatLine(const KBasicString& line) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowColorGameMessage(kWhite, line.c_str());
}

// The bar is looked up on each call and may be absent, so no pointer to it is kept between
// messages.
void RefreshFunctionBar() {
    if (KDialogBase* bar = SFunctionBarHooks::FunctionBar()) SFunctionBarHooks::RefreshTexts(bar);
}

// The quest log's and the NPC talk dialog's calls.
// At login both flags are 0; a newly accepted mission is announced and
// tracked at the top of the tips.
void QuestLogInsert(uint16_t missionId, int32_t state, int32_t newlyAccepted) {
    // One flag fills both of the log's last parameters, so announcing and tracking cannot be
    // chosen separately through this helper.
    if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->InsertMission(missionId, state, newlyAccepted, newlyAccepted);
}
void QuestLogUpdate(uint16_t missionId, int32_t state) {
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    if (!log) return;
    log->UpdateMissionComplete(missionId, state, 0, 1);
    // The list box is a part of the log that can be missing while the log exists, hence its own
    // null check.
    if (KMissionListBox* list = log->GetMissionListBox()) list->DebugCheckMissionComplete();
}
void QuestLogRemove(uint16_t missionId) {
    if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->RemoveMission(missionId);
}
// The saved order of the tips (QUESTTIPSAVE) is put back once the lists
// are in: the function bar moves the tracked missions into that order.
void QuestLogTips() {
    if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->UpdateOpenedTipQuestID();
}
void TalkDelCompleted(uint16_t missionId) {
    if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) talk->DelCompletedQuestID(missionId);
}

// The marks of met item and money requirements, set without a line (login).
void MarkMetRequirements(const SMissionRequireState& state, uint16_t missionId) {
    // The mark calls below are static, yet they are made only while the manager exists;
    // S2CSetMission keeps the same rule with its marks flag.
    if (!CMissionManager::Exists()) return;
    for (int32_t i = 0; i < 10; ++i) {
        const SMissionRequireEntry& e = state.arrEntry[size_t(kItemEntries + i)];
        // Setting the mark silently is what keeps an accept from telling the same item again
        // later. For example, a complete item entry with nIndex 3 and no mark gets mark 3 and no
        // chat line. Marks are only set here, never taken back.
        if (e.nKind == EQCT_ITEM && e.bComplete && !CMissionManager::IsMissionItemCompleteShown(missionId, e.nIndex))
            CMissionManager::SetMissionItemCompleteIsShown(missionId, e.nIndex, 1);
    }
    const SMissionRequireEntry& money = state.arrEntry[size_t(kMoneyEntry)];
    if (money.nKind == EQCT_MONEY && money.bComplete && !CMissionManager::IsMissionItemCompleteShown(missionId, kMoneyMark))
        CMissionManager::SetMissionItemCompleteIsShown(missionId, kMoneyMark, 1);
}

}  // namespace mission_list

// The requirement state of one mission for the list changes: a fresh record
// (every entry of no kind) filled by the evaluation. An evaluation that
// ends on a requirement it cannot answer keeps what it filled before (its
// overall state incomplete), so the requirements met before it are still
// told.
static SMissionRequireState EvaluateListedMission(KPlayerBase& player, uint16_t missionId,
                                                  const SMissionProgressEntry& entry) {
    // Filled from the entry passed in and not from the stored lists, so a caller can evaluate
    // progress it has not stored yet.
    SMissionRequireState state;
    // Rebuilds the 14-byte form of an entry for the query: slot in bytes 0-1, mission id in 2-3,
    // both low byte first, then the progress from byte 4. Slot 3 with mission 300 (0x012C) starts
    // 03 00 2C 01. The progress may take at most 10 bytes here.
    uint8_t raw[14] = {};
    raw[0] = uint8_t(entry.wQuestIndex);
    raw[1] = uint8_t(entry.wQuestIndex >> 8);
    raw[2] = uint8_t(entry.wMissionID);
    raw[3] = uint8_t(entry.wMissionID >> 8);
    std::copy(entry.byProgress.begin(), entry.byProgress.end(), raw + 4);
    player.QueryMissionCompleteByQuest(missionId, raw, state);
    // Set after the query, so the id is right even when the evaluation stopped early.
    state.wMissionID = missionId;
    return state;
}

// Reads count progress entries after the head, once the payload is known
// to hold them all.
static bool ReadMissionEntries(CMessageReader& message, int32_t count, std::vector<SMissionProgressEntry>& out,
                               const char16_t* handler) {
    // Two bytes of slot, two of mission id and ten of progress; has to agree with what
    // SMissionProgressEntry::Read consumes and with the raw buffer above.
    constexpr int32_t kEntryBytes = 14;
    // Checked before anything is resized or read, so a short payload is dropped as a whole. With
    // 40 entries announced, 560 bytes must remain; 559 refuse all of them. Bytes beyond the need
    // are accepted.
    if (int64_t(message.Remaining()) < int64_t(count) * kEntryBytes) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%ls: %d entries announced, %d bytes left; dropped\n",
                                            handler, count, int32_t(message.Remaining()));
        return false;
    }
    out.resize(size_t(count));
    for (SMissionProgressEntry& entry : out)
        if (!entry.Read(message)) return false;
    return true;
}

// Both fixed lists arrive as one run of entries, split by the two counts in the head. Each entry
// is stored, evaluated, marked and put in the quest log in turn; slots the message does not name
// are left as they are.
int KPlayerBase::S2CInitFixMissionState(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kHandler = u"KPlayerBase::S2CInitFixMissionState";
    mission_list::Debug(u"DEBUG: S2CInitFixMissionState() Recv");
    SMissionFixInitHead head;
    if (!ReadRecord(message, head)) return -1;
    if (head.byActType != eMISSION_LoginInit) {
        mission_list::Debug(u"DEBUG: S2CInitFixMissionState() byActType");
        mission_list::Refused(kHandler, u"not a login initialisation");
        return -1;
    }
    // Each list has 20 slots, so one message carries at most 40 entries.
    if (head.byCount0 > SPlayerMissionData::kSlots || head.byCount1 > SPlayerMissionData::kSlots ||
        head.byCount0 + head.byCount1 > 2 * SPlayerMissionData::kSlots) {
        mission_list::Debug(u"DEBUG: S2CInitFixMissionState() eMISSION_LoginInit CHECK");
        mission_list::Refused(kHandler, u"a list count above 20");
        return -1;
    }
    std::vector<SMissionProgressEntry> entries;
    if (!ReadMissionEntries(message, head.byCount0 + head.byCount1, entries, kHandler)) return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SMissionProgressEntry& entry = entries[i];
        // This check guards the two array writes below. Entries before the bad one stay stored and
        // stay in the log, but the function bar and the tips are not refreshed on this way out.
        if (entry.wQuestIndex >= SPlayerMissionData::kSlots) {
            mission_list::Debug(u"DEBUG: S2CInitFixMissionState() eMISSION_LoginInit wQuestIndex");
            mission_list::Refused(kHandler, u"a slot of 20 or more ends the list");
            return -1;
        }
        // The first byCount0 entries belong to list 0, the rest to list 1. With counts 3 and 2,
        // entries 0-2 go to list 0 and entries 3-4 to list 1.
        SPlayerMissionData& list = MissionState().m_arrMissionData[i < head.byCount0 ? 0 : 1];
        // Stored before the evaluation, so a check that looks into the player's lists already
        // finds this mission.
        list.wMissionID[entry.wQuestIndex] = entry.wMissionID;
        list.byProgress[entry.wQuestIndex] = entry.byProgress;
        const SMissionRequireState state = EvaluateListedMission(*this, entry.wMissionID, entry);
        mission_list::MarkMetRequirements(state, entry.wMissionID);
        mission_list::QuestLogInsert(entry.wMissionID, state.nOverallState, 0);
    }
    mission_list::RefreshFunctionBar();
    mission_list::QuestLogTips();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CInitFixMissionState")
}

int KPlayerBase::S2CInitUnfixMissionState(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kHandler = u"KPlayerBase::S2CInitUnfixMissionState";
    mission_list::Debug(u"DEBUG: S2CInitUnfixMissionState() Recv");
    SMissionUnfixInitHead head;
    if (!ReadRecord(message, head)) return -1;
    // An excessive count empties the unfixed missions, while a payload too short for its count
    // returns further down before the clear and leaves the earlier ones in place.
    if (head.byCount > SPlayerMissionData::kSlots) {
        MissionState().m_vecUnfixMissionData.clear();
        mission_list::Debug(u"DEBUG: S2CInitUnfixMissionState() eMISSION_LoginInit CHECK");
        mission_list::Refused(kHandler, u"a count above 20");
        return -1;
    }
    std::vector<SMissionProgressEntry> entries;
    if (!ReadMissionEntries(message, head.byCount, entries, kHandler)) return -1;
    // Cleared only once all entries have been read, so a failed read does not cost the player the
    // list already held.
    MissionState().m_vecUnfixMissionData.clear();
    SUnfixMissionData record;
    for (const SMissionProgressEntry& entry : entries) {
        // Guards the slot index as in the fixed initialisation; what was stored and logged before
        // the bad entry remains.
        if (entry.wQuestIndex >= SPlayerMissionData::kSlots) {
            mission_list::Debug(u"DEBUG: S2CInitUnfixMissionState() eMISSION_LoginInit wQuestIndex");
            mission_list::Refused(kHandler, u"a slot of 20 or more ends the list");
            return -1;
        }
        record.sData.wMissionID[entry.wQuestIndex] = entry.wMissionID;
        record.sData.byProgress[entry.wQuestIndex] = entry.byProgress;
        // The checks of this entry see the entries stored so far.
        MissionState().m_vecUnfixMissionData.push_back(record);
        const SMissionRequireState state = EvaluateListedMission(*this, entry.wMissionID, entry);
        mission_list::MarkMetRequirements(state, entry.wMissionID);
        mission_list::QuestLogInsert(entry.wMissionID, state.nOverallState, 0);
    }
    MissionState().m_vecUnfixMissionData.push_back(record);
    mission_list::QuestLogTips();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CInitUnfixMissionState")
}

// The mission's type picks the list, the message names the slot. After the three checks, an accept
// stores first and then evaluates, a progress change evaluates first and stores last, and give up
// and complete share one branch that clears the slot. Returns 0 once the change is stored, -1 when
// it is refused.
int KPlayerBase::S2CSetMission(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kHandler = u"KPlayerBase::S2CSetMission";
    SMissionChangeRecord change;
    if (!ReadRecord(message, change)) return -1;
    // The list first, then the slot, then the action: each refusal shows the
    // line of the first check the change fails.
    const uint16_t missionId = change.wMissionID;
    // Without the mission manager the type falls back to 0.
    const int32_t type = CMissionManager::Exists() ? CMissionManager::Instance()->GetMissionAccepType(missionId) : 0;
    SPlayerMissionData* list = GetMissionData(type);
    // Types from 2 up are the unfixed lists, numbered from 0 there: type 2 is list 0, type 3 is
    // list 1. Only an accept may create a missing one; progress or an ending for a list that is
    // not there is refused below.
    if (!list && change.byActType == eMISSION_Accept) list = AddUnfixMissionData(type - 2);
    if (!list) {
        mission_list::Debug(u"DEBUG: pPlayerData is NULL");
        mission_list::Refused(kHandler, u"no list for the mission's type");
        return -1;
    }
    // Everything below indexes the slot arrays with this value unchecked, so the test has to stay
    // ahead of the switch.
    if (change.wQuestIndex >= SPlayerMissionData::kSlots) {
        mission_list::Debug(u"DEBUG: S2CSetMission() wQuestIndex");
        mission_list::Refused(kHandler, u"slot of 20 or more");
        return -1;
    }
    // Values above eMISSION_Complete are refused here because the switch's default branch would
    // otherwise treat them as a mission given up.
    if (change.byActType > eMISSION_Complete) {
        mission_list::Debug(u"DEBUG: S2CSetMission() byActType");
        mission_list::Refused(kHandler, u"unknown action");
        return -1;
    }
    const size_t slot = change.wQuestIndex;
    // Built from the message, not from the list, so both evaluations below judge the new progress.
    SMissionProgressEntry entry{change.wQuestIndex, missionId, change.byProgress};
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    switch (change.byActType) {
    case eMISSION_Accept: {
        list->wMissionID[slot] = missionId;
        list->byProgress[slot] = change.byProgress;
        const bool marks = CMissionManager::Exists();
        // A mark left from an earlier run of the same mission would silence the money line.
        // Clearing it before the evaluation lets money that is already sufficient be told for this
        // run.
        if (marks && CMissionManager::IsMissionItemCompleteShown(missionId, mission_list::kMoneyMark))
            CMissionManager::SetMissionItemCompleteIsShown(missionId, mission_list::kMoneyMark, 0);
        const SMissionRequireState state = EvaluateListedMission(*this, missionId, entry);
        // A line is told only when it could be composed (result 0); otherwise the requirement is
        // passed over without a message.
        auto notice = [&](const SMissionRequireEntry& e) {
            KBasicString line;
            if (ComposeMissionCompleteByQuest(line, missionId, e, 1, -1) == 0) mission_list::ChatLine(line);
        };
        for (int32_t i = 0; i < 10; ++i) {
            const SMissionRequireEntry& e = state.arrEntry[size_t(mission_list::kItemEntries + i)];
            // Told once per mission and item: the mark set after the line blocks a repeat. Without
            // the mission manager there are no marks, and items are not told at all.
            if (e.nKind == EQCT_ITEM && e.bComplete && marks &&
                !CMissionManager::IsMissionItemCompleteShown(missionId, e.nIndex)) {
                notice(e);
                CMissionManager::SetMissionItemCompleteIsShown(missionId, e.nIndex, 1);
            }
        }
        // Every met kill first, then every met map kill (a progress change
        // below takes them slot by slot instead).
        for (int32_t k = 0; k < 10; ++k) {
            // Kills carry no marks, so each one that is already met at the accept is told.
            const SMissionRequireEntry& kill = state.arrEntry[size_t(mission_list::kKillEntries + k)];
            if (kill.nKind == EQCT_KILL && kill.bComplete) notice(kill);
        }
        for (int32_t k = 0; k < 10; ++k) {
            const SMissionRequireEntry& mapKill = state.arrEntry[size_t(mission_list::kMapKillEntries + k)];
            if (mapKill.nKind == mission_list::kMapKillKind && mapKill.bComplete) notice(mapKill);
        }
        const SMissionRequireEntry& money = state.arrEntry[size_t(mission_list::kMoneyEntry)];
        if (money.nKind == EQCT_MONEY && marks) {
            const bool shown = CMissionManager::IsMissionItemCompleteShown(missionId, mission_list::kMoneyMark) != 0;
            // The mark follows the money both ways: met and unmarked is told and marked, unmet but
            // marked loses its mark so that it can be told again.
            if (money.bComplete && !shown) {
                notice(money);
                CMissionManager::SetMissionItemCompleteIsShown(missionId, mission_list::kMoneyMark, 1);
            } else if (!money.bComplete && shown) {
                CMissionManager::SetMissionItemCompleteIsShown(missionId, mission_list::kMoneyMark, 0);
            }
        }
        mission_list::QuestLogInsert(missionId, state.nOverallState, 1);
        mission_list::Sound(mission_list::kAcceptSound);
        mission_list::RefreshFunctionBar();
        mission_list::Refresh(this, 12);
        mission_list::EventTip(missionId, 0);
        break;
    }
    case eMISSION_Update: {
        // Evaluates the incoming progress while the list still holds the old one; progressLine
        // depends on that difference.
        const SMissionRequireState state = EvaluateListedMission(*this, missionId, entry);
        const bool centreTips = CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONCURRENTSTATETIP);
        KOrvanCenterInfoDlg* centre = KOrvansWindowManager::s_pCenterInfoDlg;
        auto progressLine = [&](const SMissionRequireEntry& e, int32_t k) {
            // Only a requirement whose own progress byte moved is told. Stored 2 and incoming 3
            // for byte k passes; equal bytes end here, even if the requirement is met.
            const bool changed = list->byProgress[slot][size_t(k)] != change.byProgress[size_t(k)];
            if (!changed) return;
            // With the centre tips off, steps towards a goal stay silent and only a met
            // requirement goes on to the chat. With them on, every changed step goes to the
            // centre, and the one that meets the requirement also goes to the chat.
            if (!centreTips && !e.bComplete) return;
            KBasicString line;
            if (ComposeMissionCompleteByQuest(line, missionId, e, 1, -1) != 0) return;
            if (e.bComplete) mission_list::ChatLine(line);
            if (centreTips && centre) centre->ShowColorCenterInfo(line, mission_list::kWhite);
        };
        // Kill k and map kill k share progress byte k: for k = 4, entries 14 and 64 both compare
        // byte 4. The nKind tests decide which of them is told.
        for (int32_t k = 0; k < 10; ++k) {
            const SMissionRequireEntry& kill = state.arrEntry[size_t(mission_list::kKillEntries + k)];
            if (kill.nKind == EQCT_KILL) progressLine(kill, k);
            const SMissionRequireEntry& mapKill = state.arrEntry[size_t(mission_list::kMapKillEntries + k)];
            if (mapKill.nKind == mission_list::kMapKillKind) progressLine(mapKill, k);
        }
        // Must follow the loop above. Stored earlier, old and new bytes would be equal and no
        // progress line would appear.
        list->wMissionID[slot] = missionId;
        list->byProgress[slot] = change.byProgress;
        mission_list::QuestLogUpdate(missionId, state.nOverallState);
        mission_list::Refresh(this, 13);
        break;
    }
    default: {  // give up, complete
        const SMISSIONATTR* attr = nullptr;
        SMissionDataExt* ext = GetMissionDataExt(*this, type);
        // The attributes serve only as proof that the mission is known; the timer is looked at
        // when its data for this list type exists and is running.
        if (CMissionManager::GetMissionAttrByID(missionId, attr) == 0 && attr && ext && ext->byTimerRunning) {
            // Filled with the list type and slot of the mission the timer runs for, which need not
            // be those of this message. The clock stops only if that slot holds the ended mission,
            // so ending another mission leaves a running timer untouched.
            int32_t timerType = 0, timerSlot = 0;
            if (QueryTimerMissionIndex(timerType, timerSlot) != 0) {
                // The timer runs for no timed mission: the mission still
                // leaves its slot, and the stale timer is left alone.
                mission_list::Debug(u"Debug：S2CSetMission() QueryTimerMissionIndex");
                mission_list::Refused(kHandler, u"a running timer without a timed mission; the slot is cleared");
            } else if (const SPlayerMissionData* timed = GetMissionData(timerType);
                       timed && timerSlot >= 0 && timerSlot < SPlayerMissionData::kSlots &&
                       timed->wMissionID[size_t(timerSlot)] == missionId) {
                // The timer belongs to the mission, wherever the message
                // says it sat: the ended timed mission stops its clock.
                ext->byTimerRunning = 0;
                ext->dwValue1 = 0;
                ext->dwValue2 = 0;
                mission_list::Refresh(this, 10);
            }
        }
        // Id 0 marks the slot as empty. It has to come after the timer check, which recognises the
        // timed mission by the id still in its slot.
        list->wMissionID[slot] = 0;
        list->byProgress[slot] = {};
        mission_list::QuestLogRemove(missionId);
        mission_list::TalkDelCompleted(missionId);
        // Only the chat line, the sound and the tip depend on the quest's message data. The slot,
        // the log and the talk dialog are already cleared, so a mission without such data still
        // ends properly.
        const SQuestMsgData* quest = nullptr;
        if (CMissionMsgManager::Exists() && CMissionMsgManager::Instance()->GetQuestData(missionId, quest) == 0 &&
            quest) {
            const bool complete = change.byActType == eMISSION_Complete;
            KBasicString line;
            if (strings && strings->GetStringInfoData(complete ? mission_list::kCompletedText : mission_list::kGivenUpText,
                                                      line) == 0) {
                line += quest->strName;
                mission_list::ChatLine(line);
            }
            // Outside the text check, so the sound plays even when the string could not be loaded.
            mission_list::Sound(complete ? mission_list::kCompleteSound : mission_list::kGiveUpSound);
            if (complete) mission_list::EventTip(missionId, 1);
        }
        mission_list::RefreshFunctionBar();
        mission_list::Refresh(this, 12);
        break;
    }
    }
    // The tip boxes of the log's shown list follow the change.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONTIP))
        if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find())
            if (KMissionListBox* list = log->GetMissionListBox()) list->RefreshAllCheckBox();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetMission")
}

// Asks the server to give a mission up (56/2, action 2, slot 0, no
// progress): SendRecord's result.
int KPlayerBase::C2SSetMission(uint16_t missionId) {
    K_GUARD_BEGIN
    SMissionChangeRecord request;
    // Nothing is removed locally. The mission stays in its slot and in the log until a give-up
    // change comes back through S2CSetMission.
    request.byActType = eMISSION_GiveUp;
    request.wMissionID = missionId;
    return SendRecord(eDestServerType_Game, eMainFuncType_Mission, 2, request);
    K_GUARD_END(u"KPlayerBase::C2SSetMission")
}

// Sends the request as 56/1 exactly as the caller filled it, with no check here, and returns
// SendRecord's result.
int KPlayerBase::SendNPCTalk(const SNpcTalkRequest& request) {
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, eMainFuncType_Mission, 1, request);
    K_GUARD_END(u"KPlayerBase::SendNPCTalk")
}

// Sends an operation and its mission ids as 56/22. The operation is passed on unchecked; -1 means
// nothing was sent, otherwise the result is SendRecord's.
int KPlayerBase::C2SSetMissionTip(uint8_t operation, const std::vector<uint16_t>& missionIds) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONTIP)) return -1;  // the old tips stay on the client
    // Both ends are refused and not cut down: 0 or 128 ids send nothing, so a caller with more
    // than 127 has to split them into several calls.
    if (missionIds.empty() || missionIds.size() > 127) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::C2SSetMissionTip: %d ids, 1-127 sent\n",
                                            int32_t(missionIds.size()));
        return -1;
    }
    return SendRecord(eDestServerType_Game, eMainFuncType_Mission, 22, SMissionTipPacket{operation, missionIds});
    K_GUARD_END(u"KPlayerBase::C2SSetMissionTip")
}
