/*
 * Loads the event tip table and shows a tip when the player reaches its level, flag or mission.
 * LoadEventTipData checks each row and keeps those switched on for the configured region and
 * edition. ShowEventTip passes a game event to a trigger method, which scans the records, skips
 * those that GetFlag reports as set, tests the remaining conditions and calls ShowGuildMessage.
 * There the record's type picks the output: a tip button, a guide tip call, the guide window, a
 * description or publishing. Windows may hold pointers into the records, so Destroy makes them let
 * go before it frees anything.
 */
#include "npc/EventTipManager.h"

#include "core/KException.h"

#include <algorithm>

#include "core/KVector.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "base/BroadcastTextHooks.h"
#include "base/MissionHooks.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanEventTipWindowDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/NPCManager.h"

REGISTER_KSINGLETON(CEventTipManager);

namespace {

CLogManager* EventTipLog() { return CLogManager::Instance(); }

// The highest flag of each type (1 to 5).
constexpr int32_t kEventTipFlagMax[6] = {0, 255, 16, 64, 1, 1};

// The result can be null, and the callers here test it before use.
template <class T>
T* EventTipDialog() {
    return KWindowManager::Find<T>(T::kKind);
}

// Exact match only: "0", an empty cell, "tRUE" or a 1 with a space beside it all count as off.
bool EventTipSwitchText(const KBasicString& text) {
    return text == u"1" || text == u"TRUE" || text == u"true" || text == u"True";
}

// True guarantees a non-null info, which the loader relies on when it reads m_pstrText. The reset
// to null keeps an earlier row's result from being taken for this one, and the sign test comes
// before the cast because -1 would turn into 4294967295.
bool EventTipStringKnown(int32_t id, const SStringInfo*& info) {
    info = nullptr;
    return id >= 0 && CStringInfoManager::Instance()->GetStringInfo(uint32_t(id), info) == 0 && info;
}

// The conditions of a record other than its trigger's, each skipped by the
// trigger that fired.
enum : uint32_t { kCondMission = 1, kCondMonster = 2, kCondPet = 4, kCondLev = 8, kCondJob = 16 };

// A zero in the record means that it sets no such condition. Flags must be set, while levels are
// minimums: a record with m_byLev 30 holds for a player at 30 or above.
bool EventTipConditionsHold(const KPlayerFace& player, const SEventTipData& tip, uint32_t conditions) {
    if ((conditions & kCondMission) && tip.m_nMissionFlag != 0 && !player.IsMissionFlagSet(tip.m_nMissionFlag))
        return false;
    if ((conditions & kCondMonster) && tip.m_nMonsterFlag != 0 && !player.IsMonsterFlagSet(tip.m_nMonsterFlag))
        return false;
    if ((conditions & kCondPet) && tip.m_byPetLev != 0) {
        // One pet at or above the level is enough; a player without pets fails the condition.
        bool found = false;
        for (int32_t level : player.GetPetLevels()) found = found || level >= tip.m_byPetLev;
        if (!found) return false;
    }
    if ((conditions & kCondLev) && tip.m_byLev != 0 && player.GetLev() < tip.m_byLev) return false;
    if ((conditions & kCondJob) && tip.m_byJobLev != 0 && player.GetJobLev() < tip.m_byJobLev) return false;
    return true;
}

}  // namespace

// With the feature switched off this succeeds and leaves the table empty, so later lookups find
// nothing.
int CEventTipManager::Init() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP)) return 0;
    if (LoadEventTipData() != 0) {
        EventTipLog()->LogMessage(LOG_ERROR, kLogCategory, u"CEventTipManager::Init() LoadEventTipData!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CEventTipManager::Init")
}

void CEventTipManager::Destroy() {
    K_GUARD_BEGIN
    // The windows keep pointers into the records: they let go first.
    if (s_pfnForgetWindowTips) s_pfnForgetWindowTips();
    if (auto* window = EventTipDialog<KOrvanEventTipWindowDlg>()) window->ForgetEventTips();
    m_vecEventTipData.clear();
    // Comes last, after the records are freed, so that no member is used once the object has
    // deleted itself.
    DeleteSelf();
    K_GUARD_END(u"CEventTipManager::Destroy")
}

// Two ways out of a row matter here: stop logs the fault and fails the whole load with -1, while
// continue drops just that row without a log line. Rows accepted before a stop remain in
// m_vecEventTipData.
int32_t CEventTipManager::LoadEventTipData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    if (table.Open(kTablePath) != 0) {
        EventTipLog()->LogMessage(LOG_ERROR, kLogCategory, u"CEventTipManager::LoadEventTipData error ...\n");
        return -1;
    }
    const KSystemConfig* config = KSystemConfig::Instance();
    const int32_t region = config->m_nRegionNo;
    const int32_t edition = config->m_nOpenVersion;
    // Each region owns three neighbouring switch columns from column 13 on, and the edition picks
    // one of them: the first for 1 to 3, the second for 4, the third for 5 and 6. Region 2 with
    // edition 4 gives 14 + 3 * 2 = 20.
    int32_t switchColumn = -1;
    if (edition >= 1 && edition <= 3) switchColumn = 13 + 3 * region;
    if (edition == 4) switchColumn = 14 + 3 * region;
    if (edition == 5 || edition == 6) switchColumn = 15 + 3 * region;
    if (region < 0 || switchColumn < 13 || switchColumn >= kColumns) switchColumn = -1;  // no column: every row dropped
    const bool publishing = CSysFunctionManager::IsSwitchOn(FO_ENABLEFACEBOOKCONNECT) && CSysFunctionManager::IsSwitchOn(FO_ENABLEFACEBOOKBROADCAST);

    // The extra slot leaves room for one column too many, which the count test below then refuses.
    KBasicString cols[kColumns + 1];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, kColumns + 1);
        auto stop = [&](const char16_t* format, auto... args) {
            EventTipLog()->LogMessage(LOG_ERROR, kLogCategory, format, args...);
            return -1;
        };
        if (count != kColumns)
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData nIndex=%d, Correct Column=%d\n", count,
                        kColumns);
        auto tip = std::make_unique<SEventTipData>();
        const int32_t id = KWtol(cols[0].c_str());
        const int32_t flag = KWtol(cols[1].c_str());
        const int32_t type = KWtol(cols[2].c_str());
        // Must precede the flag test, which uses type as an index into the six entries of
        // kEventTipFlagMax.
        if (type <= 0 || type > 5) return stop(u"CEventTipManager::LoadEventTipData() EventTipData byType=%d\n", type);
        // Comes before the other checks, so a type 5 row with faulty values can't fail the load
        // while publishing is off.
        if (type == 5 && !publishing) continue;
        if (flag <= 0 || flag > kEventTipFlagMax[type])
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData wFlag=%d, Correct=%d, Type=%d\n", flag,
                        kEventTipFlagMax[type], type);
        // Narrowed before its range is checked; the test of id against type further down limits it
        // to 1000 to 5999, which fits.
        tip->m_wID = uint16_t(id);
        tip->m_byFlag = uint8_t(flag);
        tip->m_byType = uint8_t(type);
        // The three levels are stored in one byte each, so the table must keep them within 0 to
        // 255; 0 means no condition.
        tip->m_byLev = uint8_t(KWtol(cols[3].c_str()));
        tip->m_byJobLev = uint8_t(KWtol(cols[4].c_str()));
        tip->m_byPetLev = uint8_t(KWtol(cols[5].c_str()));
        tip->m_nMissionFlag = KWtol(cols[6].c_str());
        // Zero is allowed and means that the tip doesn't depend on a mission flag; the monster
        // flag below follows the same rule with its own limit.
        if (tip->m_nMissionFlag < 0 || tip->m_nMissionFlag > 2304)
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData MissionFlag=%d\n", tip->m_nMissionFlag);
        tip->m_nMonsterFlag = KWtol(cols[7].c_str());
        if (tip->m_nMonsterFlag < 0 || tip->m_nMonsterFlag > 1024)
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData MonsterMissionFlag=%d\n",
                        tip->m_nMonsterFlag);
        // Type 4 tips hang on a mission: column 8 holds the trigger, 0 or 1, and the mission id,
        // so "1,1205" means trigger 1 of mission 1205. Room for three parts lets a surplus one
        // show up in the count.
        if (type == 4) {
            KBasicString parts[3];
            const int n = KParseWideStringToToken(cols[8].c_str(), parts, u',', 3);
            if (n != 2)
                return stop(u"CEventTipManager::LoadEventTipData() EventTipData MissionID Count=%d, Correct=%d\n", n, 2);
            const int32_t trigger = KWtol(parts[0].c_str());
            if (trigger < 0 || trigger > 1)
                return stop(u"CEventTipManager::LoadEventTipData() EventTipData MissionID Trigger=%d\n", trigger);
            tip->m_byMissionTrigger = uint8_t(trigger);
            tip->m_wMissionID = uint16_t(KWtol(parts[1].c_str()));
            if (!SMissionHooks::HasMission(tip->m_wMissionID)) continue;
            // Clears the other conditions so that the level and flag triggers pass over this tip.
            // The mission id trigger counts on this, as it doesn't test conditions at all.
            tip->m_byLev = tip->m_byJobLev = tip->m_byPetLev = 0;
            tip->m_nMissionFlag = tip->m_nMonsterFlag = 0;
        }
        // Each type owns a block of a thousand ids, type 3 for example 3000 to 3999.
        // ShowEventTipByTypeID rebuilds ids by the same rule.
        if (id < type * 1000 || id > type * 1000 + 999)
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData wID=%d , byType=%d\n", id, type);
        tip->m_nNpcID = KWtol(cols[10].c_str());
        if (type == 2 && tip->m_nNpcID == 0)
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData MessageType=%d, NpcID=%d\n", type, 0);
        // An NPC that the client doesn't know drops the row only, unlike the missing NPC of a type
        // 2 tip above, which fails the load.
        if (tip->m_nNpcID != 0) {
            SNPCData* npc = nullptr;
            if (CNPCManager::Instance()->GetNPCData(tip->m_nNpcID, npc) != 0 || !npc) continue;
        }
        const int32_t subjectId = KWtol(cols[11].c_str());
        const SStringInfo* info = nullptr;
        if (!EventTipStringKnown(subjectId, info))
            return stop(u"CEventTipManager::LoadEventTipData() EventTipData Subject ID=%d\n", subjectId);
        tip->m_strSubject = *info->m_pstrText;
        // A subject that is too long is cut and the row kept, whereas type 2 content that is too
        // long fails the load further down.
        if (type == 2 && tip->m_strSubject.Length() > kSubjectMax) {
            EventTipLog()->LogMessage(LOG_ERROR, kLogCategory,
                                      u"CEventTipManager::LoadEventTipData() EventTipData Subject Length error, "
                                      u"Length[%d] > System define[%d], StringID=%d, EventTipID=%d\n",
                                      tip->m_strSubject.Length(), kSubjectMax, subjectId, id);
            tip->m_strSubject = tip->m_strSubject.Mid(0, kSubjectMax);
        }
        if (type == 4) {
            // One slot more than allowed, so that a list over the limit is noticed and refused
            // instead of passing as a full one.
            KBasicString parts[kContentCountMax + 1];
            const int n = KParseWideStringToToken(cols[12].c_str(), parts, u',', kContentCountMax + 1);
            if (n > kContentCountMax)
                return stop(u"CEventTipManager::LoadEventTipData() EventTipData TextImageDescription ContentCount=%d, "
                            u"Correct= <%d\n",
                            n, kContentCountMax);
            for (int i = 0; i < n; ++i) {
                const int32_t content = KWtol(parts[i].c_str());
                if (!EventTipStringKnown(content, info))
                    return stop(u"CEventTipManager::LoadEventTipData() EventTipData Content ID=%d, Index=%d\n", content,
                                i);
                // The ids are stored, not the texts; the lookup above only proves that each of
                // them exists.
                tip->m_vecContents.push_back(content);
            }
        } else {
            tip->m_nContentID = KWtol(cols[12].c_str());
            if (!EventTipStringKnown(tip->m_nContentID, info))
                return stop(u"CEventTipManager::LoadEventTipData() EventTipData Content ID=%d\n", tip->m_nContentID);
            if (type == 2 && info->m_pstrText->Length() > kContentMax)
                return stop(u"CEventTipManager::LoadEventTipData() EventTipData Content Length StringID=%d, EventTipID=%d\n",
                            tip->m_nContentID, id);
        }
        // Tested last on purpose of order: a row that is switched off has still passed through the
        // checks above, so its faults fail the load too.
        if (switchColumn < 0 || !EventTipSwitchText(cols[switchColumn])) continue;
        tip->m_bEnabled = 1;
        // The vector owns the records through pointers, so a record's address stays the same while
        // the vector grows. The windows and the Get methods depend on that.
        m_vecEventTipData.push_back(std::move(tip));
    }
    return rc < 0 ? -1 : 0;  // an over-long line (logged by the reader) fails the table
    K_GUARD_END(u"CEventTipManager::LoadEventTipData")
}

// Types 1 to 4 treat the record's value as a threshold, type 5 wants an exact hit. With required
// 30 and reached 35, a type 1 tip passes and a type 5 tip does not, so a published tip isn't
// repeated at each later level.
bool CEventTipManager::CheckTriggerValue(int32_t type, int32_t required, int32_t reached) {
    if (type >= 1 && type <= 4) return required <= reached;
    if (type == 5) return required == reached;
    return false;
}

// True keeps the trigger methods from showing the tip. It is also the answer when there is no
// player or the type is unknown, so doubtful cases stay silent.
bool CEventTipManager::GetFlag(const SEventTipData& tip) const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return true;
    switch (tip.m_byType) {
    // The group number passed on doesn't follow the type: types 1, 2 and 3 use 7, 9 and 8.
    // ShowGuildMessage asks for group 8 again, so the two places must agree.
    case 1: return player.GetGameFunctionFlag(7, tip.m_byFlag) != 0;
    case 2: return player.GetGameFunctionFlag(9, tip.m_byFlag) != 0;
    case 3: return player.GetGameFunctionFlag(8, tip.m_byFlag) != 0;
    case 4:
    // No flag is kept for these types, so they can be shown again each time their trigger matches.
    case 5: return false;
    default:
        EventTipLog()->LogMessage(LOG_WARNING, kLogCategory, u"CEventTipManager::GetFlag() EventTipData Type=%d\n",
                                  int32_t(tip.m_byType));
        return true;
    }
    K_GUARD_END(u"CEventTipManager::GetFlag")
}

// Returns 0 when the event was passed to a trigger and 1 when it was refused; 0 doesn't tell
// whether a tip appeared. A value of 0 is refused because zero in a record means no condition, and
// the flag triggers compare for equality.
int32_t CEventTipManager::ShowEventTip(int32_t kind, int32_t value, int32_t extra) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) || value == 0) return 1;
    switch (kind) {
    case eEventTip_Lev: TriggerEventTipbyLev(value); return 0;
    case eEventTip_JobLev: TriggerEventTipbyJobLev(value); return 0;
    case eEventTip_PetLev: TriggerEventTipbyPetLev(value); return 0;
    // The overload with one argument takes a mission flag; the one with two, used for
    // eEventTip_MissionID, takes a mission id and its trigger.
    case eEventTip_MissionFlag: TriggerEventTipbyMissionID(value); return 0;
    case eEventTip_MonsterFlag: TriggerEventTipbyMonsterMissionFlag(value); return 0;
    case eEventTip_MissionID:
        if (extra > 1) return 1;
        TriggerEventTipbyMissionID(value, extra);
        return 0;
    default: return 1;
    }
    K_GUARD_END(u"CEventTipManager::ShowEventTip")
}

// Compares records with the level passed in, not the player's own, and therefore leaves kCondLev
// out of the further conditions. A jump from 19 to 25 still shows a type 1 tip for level 20 if its
// flag is not set.
void CEventTipManager::TriggerEventTipbyLev(int32_t level) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_byLev != 0 && CheckTriggerValue(tip->m_byType, tip->m_byLev, level) &&
            !GetFlag(*tip) && EventTipConditionsHold(player, *tip, kCondMission | kCondMonster | kCondPet | kCondJob))
            ShowGuildMessage(*tip);
    K_GUARD_END(u"CEventTipManager::TriggerEventTipbyLev")
}

// Works like the level trigger, with the job level passed in and the player's level tested as a
// condition instead.
void CEventTipManager::TriggerEventTipbyJobLev(int32_t jobLevel) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_byJobLev != 0 && CheckTriggerValue(tip->m_byType, tip->m_byJobLev, jobLevel) &&
            !GetFlag(*tip) && EventTipConditionsHold(player, *tip, kCondMission | kCondMonster | kCondPet | kCondLev))
            ShowGuildMessage(*tip);
    K_GUARD_END(u"CEventTipManager::TriggerEventTipbyJobLev")
}

// The pet level passed in replaces the search through the player's pets, so kCondPet is the
// condition left out.
void CEventTipManager::TriggerEventTipbyPetLev(int32_t petLevel) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_byPetLev != 0 && CheckTriggerValue(tip->m_byType, tip->m_byPetLev, petLevel) &&
            !GetFlag(*tip) && EventTipConditionsHold(player, *tip, kCondMission | kCondMonster | kCondLev | kCondJob))
            ShowGuildMessage(*tip);
    K_GUARD_END(u"CEventTipManager::TriggerEventTipbyPetLev")
}

// The flag must already be set on the player when this is called; otherwise no record is looked
// at.
void CEventTipManager::TriggerEventTipbyMissionID(int32_t missionFlag) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.IsMissionFlagSet(missionFlag)) return;
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_nMissionFlag == missionFlag && !GetFlag(*tip) &&
            EventTipConditionsHold(player, *tip, kCondMonster | kCondPet | kCondLev | kCondJob))
            ShowGuildMessage(*tip);
    K_GUARD_END(u"CEventTipManager::TriggerEventTipbyMissionID")
}

// Same order as for mission flags: set the monster flag on the player first, then call this.
void CEventTipManager::TriggerEventTipbyMonsterMissionFlag(int32_t monsterFlag) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.IsMonsterFlagSet(monsterFlag)) return;
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_nMonsterFlag == monsterFlag && !GetFlag(*tip) &&
            EventTipConditionsHold(player, *tip, kCondMission | kCondPet | kCondLev | kCondJob))
            ShowGuildMessage(*tip);
    K_GUARD_END(u"CEventTipManager::TriggerEventTipbyMonsterMissionFlag")
}

// Matches both the mission and its trigger, so a tip for trigger 1 stays silent when the call
// carries 0.
void CEventTipManager::TriggerEventTipbyMissionID(int32_t missionId, int32_t trigger) {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_wMissionID == uint16_t(missionId) && tip->m_byMissionTrigger == trigger &&
            !GetFlag(*tip))
            ShowGuildMessage(*tip);
    K_GUARD_END(u"CEventTipManager::TriggerEventTipbyMissionID")
}

// Shows one tip directly, without asking GetFlag or testing conditions. Type 3 with index 12 gives
// id 3012; index should stay within 0 to 999, or the sum runs into the next type's block. An
// invalid type is returned as it came, and 0 comes back even if no record matches.
int32_t CEventTipManager::ShowEventTipByTypeID(int32_t type, int32_t index) {
    K_GUARD_BEGIN
    if (type < 1 || type > 5) return type;
    const uint16_t id = uint16_t(type * 1000 + index);
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_bEnabled && tip->m_wID == id) {
            ShowGuildMessage(*tip);
            break;
        }
    return 0;
    K_GUARD_END(u"CEventTipManager::ShowEventTipByTypeID")
}

// Gives the first match in table order, or null. The record still belongs to the manager, so the
// pointer is valid only until Destroy clears the table.
const SEventTipData* CEventTipManager::GetEventTipDatabyTypeFlag(int32_t type, int32_t flag) const {
    K_GUARD_BEGIN
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_byType == type && tip->m_byFlag == flag) return tip.get();
    return nullptr;
    K_GUARD_END(u"CEventTipManager::GetEventTipDatabyTypeFlag")
}

const SEventTipData* CEventTipManager::GetEventTipDatabyID(uint16_t id) const {
    K_GUARD_BEGIN
    for (const auto& tip : m_vecEventTipData)
        if (tip->m_wID == id) return tip.get();
    return nullptr;
    K_GUARD_END(u"CEventTipManager::GetEventTipDatabyID")
}

// Every trigger ends here. Hooks and windows that aren't there are passed over, so the tip is then
// simply not shown.
void CEventTipManager::ShowGuildMessage(const SEventTipData& tip) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) || !tip.m_bEnabled) return;
    switch (tip.m_byType) {
    case 1:
        // The centre text follows only if the button hook is set and returns true.
        if (s_pfnShowTipButton && s_pfnShowTipButton(tip)) SBroadcastTextHooks::ShowCenterEventTip(tip.m_strSubject);
        return;
    case 2: KPlayerFace::C2SSetGuideTip(4, tip.m_byFlag, 1); return;
    case 3: {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // Needed although the triggers ask GetFlag, because ShowEventTipByTypeID comes here
        // without doing so.
        if (player && player.GetGameFunctionFlag(8, tip.m_byFlag)) return;
        if (auto* guide = EventTipDialog<KOrvanGuideTipDlg>())
            guide->PopTip(tip.m_byFlag, tip.m_nContentID, tip.m_strSubject, 1);
        return;
    }
    case 4:
        if (s_pfnShowTipDescription) s_pfnShowTipDescription(tip);
        return;
    case 5: {
        // The loader tested these switches once; testing them again covers a change made since
        // then.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEFACEBOOKCONNECT) || !CSysFunctionManager::IsSwitchOn(FO_ENABLEFACEBOOKBROADCAST)) return;
        if (s_pfnPublishTip) s_pfnPublishTip(tip.m_wID);
        return;
    }
    default:
        EventTipLog()->LogMessage(LOG_WARNING, kLogCategory, u"CEventTipManager::ShowGuildMessage() EventTipData Type=%d\n",
                                  int32_t(tip.m_byType));
    }
    K_GUARD_END(u"CEventTipManager::ShowGuildMessage")
}
