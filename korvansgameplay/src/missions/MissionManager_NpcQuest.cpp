// CMissionManager's NPC quest states: the replacement rule, the
// recomputation from the NPCs' client conditions, the monster-mission key
// (56/19), the follow-mission NPC answers and the debug listing of unmet
// conditions.
#include <algorithm>

#include "core/KException.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "missions/NPCClientQuestManager.h"
#include "base/KPlayerFace.h"
#include "MessageReader.h"
#include "bridge/GameMessage.h"
#include "missions/PlayerMissionState.h"
#include "world/PreLoadNPCManager.h"

namespace {

// Id 0 means no NPC. The accessors below index their table after this test and an emptiness test
// only, so a filled table must have kQuestNpcLimit entries.
bool NpcQuestIdInRange(int32_t npcId) { return npcId >= 1 && npcId < CMissionManager::kQuestNpcLimit; }

// 0 nothing, 1 accept, 2 running, 3 report.
int32_t NpcQuestPhase(uint8_t state) { return state == 0 ? 0 : (state - 1) % 3 + 1; }

// The player's timed mission, its list type and whether its countdown is
// closed (the unfixed list's failed mark for lists 2 and above, the fixed
// lists' otherwise).
uint16_t NpcQuestCountdownMission(KPlayerFace player, bool& closed, int32_t& list) {
    // Reset first so that each early return leaves the caller with an open countdown and mission
    // 0. The player must be valid; both callers test that beforehand.
    closed = false;
    int32_t slot = -1;
    list = -1;
    if (player.QueryTimerMissionIndex(list, slot) != 0) return 0;
    const SPlayerMissionData* data = player.GetMissionData(list);
    // The slot is checked before it indexes wMissionID, and the failed mark is read only once the
    // slot is known to be good.
    if (!data || slot < 0 || slot >= SPlayerMissionData::kSlots) return 0;
    closed = player.MissionState()->m_anTimerMissionFailed[list >= 2 ? 1 : 0] != 0;
    return data->wMissionID[size_t(slot)];
}

// The conditions of an NPC are asked with their mission as the player's
// current quest (the timer and bonus tests read it there); the quest the
// player looks at in the dialogs is back once the NPC is done.
class NpcQuestMissionUnderTest {
public:
    // Remembers both quest ids at construction. Without a player or mission state the pointer is
    // null, and Set and the destructor then do nothing.
    explicit NpcQuestMissionUnderTest(KPlayerFace player) : m_pState(player ? player.MissionState() : nullptr) {
        if (m_pState) m_wCurrent = m_pState->m_wCurrentQuestID, m_wCheck = m_pState->m_wCheckMissionID;
    }
    // Restoring in the destructor covers every way out of the caller, early returns included.
    ~NpcQuestMissionUnderTest() {
        if (m_pState) m_pState->m_wCurrentQuestID = m_wCurrent, m_pState->m_wCheckMissionID = m_wCheck;
    }
    // A copy would write the remembered ids back a second time, possibly over a newer choice.
    NpcQuestMissionUnderTest(const NpcQuestMissionUnderTest&) = delete;
    NpcQuestMissionUnderTest& operator=(const NpcQuestMissionUnderTest&) = delete;
    // Const because it changes the state pointed to and not this object, which lets the callers
    // hold it as a const local.
    void Set(uint16_t missionId) const {
        if (m_pState) m_pState->m_wCheckMissionID = m_pState->m_wCurrentQuestID = missionId;
    }

private:
    // Borrowed from the player, so the object must not outlive the player's mission state.
    SPlayerMissionState* m_pState;
    uint16_t m_wCurrent = 0, m_wCheck = 0;
};

}  // namespace

// ---- the two states ---------------------------------------------------------

uint8_t CMissionManager::GetNpcQuestState(int32_t npcId) const {
    // Answers kNoQuestState both for an id out of range and for a table not yet filled, so callers
    // can't tell the two apart.
    K_GUARD_BEGIN
    if (!NpcQuestIdInRange(npcId) || m_vecNpcQuestState.empty()) return kNoQuestState;
    return m_vecNpcQuestState[size_t(npcId)];
    K_GUARD_END(u"CMissionManager::GetNpcQuestState")
}

// Reads the table the recomputation below writes, which is separate from the one behind
// GetNpcQuestState.
uint8_t CMissionManager::GetNpcQuestStateTmp(int32_t npcId) const {
    K_GUARD_BEGIN
    if (!NpcQuestIdInRange(npcId) || m_vecNpcQuestStateTmp.empty()) return kNoQuestState;
    return m_vecNpcQuestStateTmp[size_t(npcId)];
    K_GUARD_END(u"CMissionManager::GetNpcQuestStateTmp")
}

// Overwrites without weighing the old state. kNoQuestState and above are refused, so the "no
// state" answer never gets stored as a real state here.
void CMissionManager::SetNpcQuestState(int32_t npcId, uint8_t state) {
    K_GUARD_BEGIN
    if (!NpcQuestIdInRange(npcId) || state >= kNoQuestState || m_vecNpcQuestState.empty()) return;
    m_vecNpcQuestState[size_t(npcId)] = state;
    K_GUARD_END(u"CMissionManager::SetNpcQuestState")
}

// Unlike TempQuestStatus, this replaces the state whatever its phase.
void CMissionManager::SetNpcQuestStateTmp(int32_t npcId, uint8_t state) {
    K_GUARD_BEGIN
    if (!NpcQuestIdInRange(npcId) || state >= kNoQuestState || m_vecNpcQuestStateTmp.empty()) return;
    m_vecNpcQuestStateTmp[size_t(npcId)] = state;
    K_GUARD_END(u"CMissionManager::SetNpcQuestStateTmp")
}

// Offers a state for an NPC, which is taken only if it outranks the one held. Since an NPC can
// serve several missions, this is how the most important one ends up in the table, almost
// regardless of the order they are offered in.
void CMissionManager::TempQuestStatus(int32_t npcId, uint8_t state) {
    K_GUARD_BEGIN
    if (!NpcQuestIdInRange(npcId) || state >= kNoQuestState || m_vecNpcQuestStateTmp.empty()) return;
    uint8_t& now = m_vecNpcQuestStateTmp[size_t(npcId)];
    // A state is 3 * category + phase, so 4, 5 and 6 are accept, running and report of category 1.
    // Only the phases are compared.
    const int32_t oldPhase = NpcQuestPhase(now), newPhase = NpcQuestPhase(state);
    bool replace = false;
    // Report outranks accept, and accept outranks running. State 0 always gets through, which is
    // how a recomputation clears the entry. On equal phases the first one stays: with 1 held, an
    // offered 4 is dropped, while with 5 held an offered 1 replaces it.
    switch (newPhase) {
        case 0: replace = true; break;
        case 3: replace = oldPhase != 3; break;
        case 1: replace = oldPhase == 0 || oldPhase == 2; break;
        case 2: replace = oldPhase == 0; break;
        default: break;
    }
    if (replace) now = state;
    K_GUARD_END(u"CMissionManager::TempQuestStatus")
}

int32_t CMissionManager::IsQuestStatus(int32_t npcId, uint8_t state) const {
    K_GUARD_BEGIN
    if (!NpcQuestIdInRange(npcId) || m_vecNpcQuestStateTmp.empty()) return 0;
    const uint8_t now = m_vecNpcQuestStateTmp[size_t(npcId)];
    // With the new menu off, categories are not used and the states must be equal. With it on, the
    // category is ignored, so a held 4 answers yes to a question about 1.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU)) return now == state ? 1 : 0;
    if (state >= kNoQuestState) return 0;
    return NpcQuestPhase(now) == NpcQuestPhase(state) ? 1 : 0;
    K_GUARD_END(u"CMissionManager::IsQuestStatus")
}

// ---- recomputation -----------------------------------------------------------

void CMissionManager::UpdateMatchQuest(uint16_t npcId, uint16_t missionId, int32_t complete, int32_t counted,
                                       int32_t met) {
    K_GUARD_BEGIN
    if (npcId == 0 || missionId == 0 || !IsMissionEnable(missionId)) return;
    // Stays 0 when the new menu is off, which keeps the states to 1, 2 and 3. With category 2 they
    // become 7, 8 and 9.
    int32_t category = 0;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU)) {
        const SMISSIONATTR* attr = nullptr;
        if (FindMissionAttr(missionId, attr) != 0 || !attr) return;
        category = attr->GetCategory();
    }
    // With both switches on, random-group missions are not taken from NPCs, so they must not give
    // one a state.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION) && CSysFunctionManager::IsSwitchOn(FO_ENABLENONPCMISSIONACCEPT) &&
        IsRandomGroupMission(missionId))
        return;
    // A group with nothing counted is not met. This matters for a mission whose countdown is
    // closed, since all its conditions are skipped and 0 == 0 would otherwise pass.
    const bool allMet = counted > 0 && counted == met;
    // An accept group that is not met offers nothing, leaving whatever another mission gave the
    // NPC.
    if (complete == 0) {
        if (allMet) TempQuestStatus(npcId, uint8_t(3 * category + 1));
        return;
    }
    // The talk window of the layout (when there is one) keeps the missions
    // its NPC may take back.
    if (allMet) {
        TempQuestStatus(npcId, uint8_t(3 * category + 3));
        if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) talk->AddCompletedQuestID(missionId);
        return;
    }
    // The complete group is not met, so the NPC shows the mission as running, but only if the
    // player has actually accepted it. The talk window then drops the mission from those it can
    // take back.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (player && player.CheckMissionID(missionId)) {
        TempQuestStatus(npcId, uint8_t(3 * category + 2));
        if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) talk->DelCompletedQuestID(missionId);
    }
    K_GUARD_END(u"CMissionManager::UpdateMatchQuest")
}

// Recomputes one NPC's state from scratch. It walks the NPC's conditions in groups of one quest
// and one side (accept or complete), counts how many hold, and hands each finished group to
// UpdateMatchQuest.
void CMissionManager::UpdateNpcQuestState(uint16_t npcId) {
    K_GUARD_BEGIN
    if (npcId == 0 || !NpcQuestIdInRange(npcId)) return;
    // Cleared before anything can return, because later offers only ever raise the state. An NPC
    // without conditions, or a missing player, therefore ends at 0 and not at its old state.
    TempQuestStatus(npcId, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !CNPCClientQuestManager::Exists()) return;
    bool countdownClosed = false;
    int32_t countdownList = -1;
    const uint16_t countdownMission = NpcQuestCountdownMission(player, countdownClosed, countdownList);
    std::vector<SNPCClientQuest> conditions;
    if (CNPCClientQuestManager::Instance()->GetNPCClientQuestByNPCID(npcId, conditions) != 0 || conditions.empty())
        return;
    const bool randomOn = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION);
    const bool noNpcAccept = CSysFunctionManager::IsSwitchOn(FO_ENABLENONPCMISSIONACCEPT);
    // From here to the end of the function the player's current quest is borrowed for the tests.
    const NpcQuestMissionUnderTest underTest(player);
    // Mission 0 is a group that doesn't exist: the first change of group hands it to
    // UpdateMatchQuest, which ignores id 0.
    uint16_t mission = 0;
    int32_t complete = 0, counted = 0, met = 0, killSlot = 0;
    int32_t enabled = 0, random = 0;
    for (const SNPCClientQuest& c : conditions) {
        // A new quest or side closes the group before it. The conditions of one group must stand
        // together in the list; a group split in two would be judged as two, each on part of its
        // conditions.
        if (c.wQuestID != mission || c.bComplete != complete) {
            UpdateMatchQuest(npcId, mission, complete, counted, met);
            mission = c.wQuestID;
            complete = c.bComplete;
            // killSlot restarts with the group, because kill slots are numbered within it.
            counted = met = killSlot = 0;
            enabled = IsMissionEnable(mission);
            random = randomOn ? IsRandomGroupMission(mission) : 0;
            // 2 bars the group from being evaluated. A random mission is barred when NPCs don't
            // hand them out, or when it can't be accepted at the moment.
            if (enabled && random) random = noNpcAccept ? 2 : (CheckIsNowCanAcceptRandomMission(mission) ? 0 : 2);
        }
        // Skipped before counting, so the group of a closed timed mission ends with counted at 0
        // and can be neither accepted nor reported.
        if (countdownClosed && countdownMission != 0 && c.wQuestID == countdownMission) continue;
        // The mission under test is the player's current quest while its
        // conditions are asked (the timer and bonus tests read it).
        underTest.Set(c.wQuestID);
        // Counted before the bar below is tested, so a barred group ends with, say, 3 counted and
        // 0 met and cannot pass as met.
        ++counted;
        if (!enabled || random == 2) continue;
        // The return value isn't needed, as the call adds to met itself and moves killSlot on for
        // the next kill condition.
        CheckMissionCondition(c, met, killSlot, c.wQuestID);
    }
    // The loop hands over a group only when the next one starts, so the last group has to be
    // handed over here.
    UpdateMatchQuest(npcId, mission, complete, counted, met);
    K_GUARD_END(u"CMissionManager::UpdateNpcQuestState")
}

void CMissionManager::UpdateAllNpcQuestState() {
    K_GUARD_BEGIN
    const PreLoadNPCManager* preload = PreLoadNPCManager::Exists() ? PreLoadNPCManager::Instance() : nullptr;
    // Listed NPCs that are not preloaded keep the state they had; without the preload manager none
    // is recomputed.
    for (uint16_t npcId : m_vecTalkMissionNpc)
        if (preload && preload->IsPreLoadNPC(npcId)) UpdateNpcQuestState(npcId);
    K_GUARD_END(u"CMissionManager::UpdateAllNpcQuestState")
}

// ---- follow missions and report NPCs ------------------------------------------

int32_t CMissionManager::CheckExistFollowMissionByNPCID(uint16_t npcId) const {
    // Both answers are nonzero, so the result has to be compared with 100 and not used as a truth
    // value.
    K_GUARD_BEGIN
    return m_setFollowMissionNpc.count(npcId) ? 100 : 101;
    K_GUARD_END(u"CMissionManager::CheckExistFollowMissionByNPCID")
}

// Takes the NPC of the first complete-side condition in the quest's list. 0 means that there is
// none or that the lookup failed.
uint16_t CMissionManager::GetCompleteMissionNpcID(uint16_t missionId) const {
    K_GUARD_BEGIN
    if (!CNPCClientQuestManager::Exists()) return 0;
    std::vector<SNPCClientQuest> conditions;
    if (CNPCClientQuestManager::Instance()->GetNPCClientQuestByQuestID(missionId, conditions) != 0) return 0;
    for (const SNPCClientQuest& c : conditions)
        if (c.bComplete == 1) return c.wNpcID;
    return 0;
    K_GUARD_END(u"CMissionManager::GetCompleteMissionNpcID")
}

// ---- monster keys -----------------------------------------------------------------

int32_t CMissionManager::ComposeMonsterKeyIndex(int32_t zone, int32_t type, int32_t index) {
    K_GUARD_BEGIN
    auto part = [](int32_t v) { return ((v % 1000) + 1000) % 1000; };
    // Each part is first folded into 0 to 999, so -1 becomes 999 and 1002 becomes 2. Zone 2, type
    // 3 and index 4 give 2003004, and the largest key, 999999999, still fits 32 bits.
    return part(zone) * 1000000 + part(type) * 1000 + part(index);
    K_GUARD_END(u"CMissionManager::ComposeMonsterKeyIndex")
}

// These three undo ComposeMonsterKeyIndex for keys that are not negative: 2003004 gives back 2, 3
// and 4.
int32_t CMissionManager::GetMonsterKeyZone(int32_t key) { return key / 1000000 % 1000; }
int32_t CMissionManager::GetMonsterKeyType(int32_t key) { return key / 1000 % 1000; }
int32_t CMissionManager::GetMonsterKeyIndex(int32_t key) { return key % 1000; }

int CMissionManager::S2CUpdateMonsterMissionRandomKey(CMessageReader& payload) {
    K_GUARD_BEGIN
    int32_t key = 0;
    // A short payload is dropped before anything changes, so the old key stays in force.
    if (!payload.ReadI32(key))
        return GameMessageReceivers::DropShortPayload(u"CMissionManager::S2CUpdateMonsterMissionRandomKey", 19,
                                                      int32_t(payload.Size()), 4);
    // Stored before the refreshes below, because the monster-mission-key condition compares its
    // argument with this member while the NPC states are recomputed.
    m_nMonsterMissionKey = key;
    // The quest log colours its mission lines by what may be taken now.
    KOrvanRecordDlg* questLog = KOrvanRecordDlg::Find();
    if (questLog) questLog->RefreshTextBtnColor();
    UpdateAllNpcQuestState();
    // The windows are told last, once the colours and NPC states they may show are up to date.
    if (questLog) questLog->OnDirtyNotify();
    if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) talk->OnDirtyNotify();
    return 0;
    K_GUARD_END(u"CMissionManager::S2CUpdateMonsterMissionRandomKey")
}

// ---- the debug listing -----------------------------------------------------------

namespace {

// Moves the gathered text to the log and the tip list in lines of 100 characters. A rest shorter
// than that waits in work for more text unless all is set: 250 characters give two lines and keep
// 50.
void NpcQuestDebugFlush(std::vector<KBasicString>& tip, std::u16string& work, bool all) {
    while (work.size() >= 100) {
        KBasicString line(std::u16string_view(work).substr(0, 100));
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"%s\n", line.c_str());
        tip.push_back(line);
        work.erase(0, 100);
    }
    if (all && !work.empty()) {
        KBasicString line(work);
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"%s\n", line.c_str());
        tip.push_back(line);
        work.clear();
    }
}

// Digits and the minus sign are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string NpcQuestNumber(int64_t v) {
    std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

// Lists the conditions that do not hold now for an NPC's quests, in the log and in tip. An id at
// or above the limit returns before tip is cleared, so the caller's old lines stay.
void CMissionManager::DebugCheckMatchQuest(uint16_t npcId, std::vector<KBasicString>& tip) {
    K_GUARD_BEGIN
    if (npcId >= kQuestNpcLimit) return;
    tip.clear();
    CLogManager::Instance()->LogMessage(
        LOG_NOTICE, 13,
        u"CMissionManager::DebugCheckMatchQuest() the condition of Unfinished Mission, Accepted/Waiting to be "
        u"reported, is listed below\n");
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !CNPCClientQuestManager::Exists()) return;
    bool countdownClosed = false;
    int32_t list = -1;
    const uint16_t countdownMission = NpcQuestCountdownMission(player, countdownClosed, list);
    std::vector<SNPCClientQuest> conditions;
    if (CNPCClientQuestManager::Instance()->GetNPCClientQuestByNPCID(npcId, conditions) != 0) return;
    const NpcQuestMissionUnderTest underTest(player);
    std::u16string work;
    // The groups are those of UpdateNpcQuestState: the walk starts in the
    // group of mission 0 / accept, so conditions of that group open none.
    uint16_t mission = 0;
    int32_t complete = 0, killSlot = 0;
    for (const SNPCClientQuest& c : conditions) {
        if (c.wQuestID != mission || c.bComplete != complete) {
            mission = c.wQuestID;
            complete = c.bComplete;
            killSlot = 0;
            work += u"#Q" + NpcQuestNumber(mission) + u":";
        }
        if (countdownClosed && countdownMission != 0 && c.wQuestID == countdownMission) {
            // Lists 2 and above hold the guild's missions. The note is written for each skipped
            // condition, so it repeats within a group.
            work += list >= 2 ? u"Guild Countdown mission is closed" : u"Countdown mission is closed";
            NpcQuestDebugFlush(tip, work, false);
            continue;
        }
        underTest.Set(c.wQuestID);
        // A kill condition moves killSlot on during the call, so the slot it was tested with is
        // kept for its text.
        const int32_t slotBefore = killSlot;
        // Starts at 0 for each condition, so it tells whether this one holds and not how many do.
        int32_t met = 0;
        CheckMissionCondition(c, met, killSlot, 0);
        if (met) continue;
        const bool neg = c.bNegate != 0;
        const int64_t a0 = c.i64Argu[0], a1 = c.i64Argu[1];
        // Adds the wording for the condition's negation, then the value and a space: an unmet
        // level 20 reads "L20 ".
        auto label = [&](const char16_t* plain, const char16_t* negated, int64_t value) {
            work += neg ? negated : plain;
            work += NpcQuestNumber(value) + u" ";
        };
        // A break inside the switch leaves only the switch, so this flag carries the wish to end
        // the whole walk.
        bool stop = false;
        switch (c.byType) {
            case ECQCT_RACE: label(u"Race", u"Race but can't be", a0); break;
            case ECQCT_CLASS: label(u"Class", u"Class but can't be", a0); break;
            case ECQCT_LEVEL: label(u"L", u"L but can't be", a0); break;
            case ECQCT_JOBLEVEL: label(u"JL", u"JL but can't be", a0); break;
            case ECQCT_TIMER_USABLE: work += neg ? u"can use clock but not " : u"can use clock "; break;
            case ECQCT_TIMER_OVERDUE: work += neg ? u"overdue and not " : u"overdue "; break;
            case ECQCT_FLAG: label(u"F", u"F need no", a0); break;
            case ECQCT_ACCEPTED: label(u"Accept Q", u"Accept Q need no", a0); break;
            case ECQCT_ITEM:
            case ECQCT_NOITEM: {
                const char16_t* text = c.byType == ECQCT_ITEM ? (neg ? u"I need no" : u"I")
                                                               : (neg ? u"no I need to have" : u"no I need no");
                // The number after the star is what the player holds, not the amount asked for:
                // item 500 with 2 held reads "I500*2 ".
                work += text + NpcQuestNumber(a0) + u"*" + NpcQuestNumber(player.GetMissionItemCount(uint32_t(a0))) +
                        u" ";
                break;
            }
            case ECQCT_KILL:
            case ECQCT_MAPKILL:
                work += c.byType == ECQCT_KILL ? (neg ? u"Kill need no" : u"Kill")
                                               : (neg ? u"Map Kill need no" : u"Map Kill");
                // For slot 0 and 5 wanted kills this reads "Kill0slot*5 ".
                work += NpcQuestNumber(slotBefore) + u"slot*" + NpcQuestNumber(a1) + u" ";
                break;
            case ECQCT_GOLD:
                // On the accept side a gold condition always holds, so it has no text there.
                if (c.bComplete == 1) label(u"G", u"G need no", a0);
                break;
            case ECQCT_GOLDSPACE:
                // Shows the bonus that needs the room, looked up with the same clamp as in the
                // test, and not the raw argument.
                label(u"G space", u"G space need no",
                      player.GetMissionBonus(uint32_t(std::clamp<int64_t>(a0, 0, UINT32_MAX))));
                break;
            case ECQCT_GAMEFUNFLAG:
            case ECQCT_FOLLOWSTATE:
                if (neg)
                    label(u"GameFunFlag", u"GameFunFlag need no", a0);
                else
                    label(u"GameFunFlag", u"GameFunFlag", a1);
                break;
            case ECQCT_EMPTYKEYCHIP: label(u"Empty Key Chip", u"Empty Key Chip need no", a0); break;
            case ECQCT_DEITYKEY: label(u"DeityKey", u"DeityKey need no", a0); break;
            case ECQCT_MONSTERBOOK_ENABLE: label(u"MonsterBook Open", u"MonsterBook Open need no", a0 - 1); break;
            case ECQCT_MONSTERFLAG: label(u"MonsterFlag", u"MonsterFlag need no", a0); break;
            case ECQCT_MONSTERKEY_FINISHED:
                if (a0 == 0) {
                    if (DebugMessageLevel != 14 && CStringInfoManager::Exists())
                        CStringInfoManager::Instance()->ShowGameMessage(
                            u"Debug：DebugCheckMatchQuest() nMonsterKeyIndex=0");
                    stop = true;
                    break;
                }
                label(u"MonsterKey Finished", u"MonsterKey Finished need no", a0);
                break;
            // These types add no text of their own, but the walk goes on to the next condition.
            case ECQCT_NONE:
            case ECQCT_EMPTYITEM:
            case ECQCT_MONSTERKEY_COUNT:
            case ECQCT_GUILDRANK:
            case ECQCT_GUILDMONEY: break;
            // An unmet condition of another type, such as team, raid or battleground, ends the
            // listing, and the conditions after it are not shown.
            default: stop = true; break;
        }
        if (stop) break;
        NpcQuestDebugFlush(tip, work, false);
    }
    // Writes out the last piece under 100 characters, also when the walk was stopped early.
    NpcQuestDebugFlush(tip, work, true);
    K_GUARD_END(u"CMissionManager::DebugCheckMatchQuest")
}
