// CMissionManager's random missions: the group file, the reward and
// console file, the pick lists of 56/27 and the acceptance test.
#include <algorithm>

#include "core/KException.h"

#include "MessageReader.h"
#include "MissionFiles.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "files/FileIO.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "base/KPlayerFace.h"
#include "base/WorldTables.h"

namespace {

constexpr int32_t kRandomGroupLine = 2048;
// The row reader demands exactly this many columns. Split gets room for one more, so the array has
// a slot for a surplus column.
constexpr int32_t kRandomGroupColumns = 2;
constexpr int32_t kRandomRewardColumns = 22;
constexpr int32_t kRandomListMax = 100;
constexpr int32_t kRandomMissionListMax = 200;
constexpr const char16_t* kRandomGroupFile = u"MissionRandomGroup.KDat";
constexpr const char16_t* kRandomRewardFile = u"MissionRandom.KDat";

// A missing function manager or option table counts as off. Both loaders, the record look-up, the
// 56/27 handler and the acceptance tests ask this first; the plain group look-ups do not.
bool RandomSwitchOn() {
    if (!CSysFunctionManager::Exists()) return false;
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    return options && options->GetValue(FO_ENABLENEWRANDOMMISSION) != 0;
}

// A comma list of numbers (at most 'limit'), or nothing for "NONE".
std::vector<int32_t> RandomNumberList(const KBasicString& cell, int32_t limit) {
    // An empty result means "no condition" to the acceptance test, so "NONE" and an empty cell
    // both switch that condition off.
    std::vector<int32_t> out;
    if (cell.View() == u"NONE" || cell.IsEmpty()) return out;
    std::vector<KBasicString> parts(static_cast<size_t>(limit));
    const int n = KParseWideStringToToken(cell.c_str(), parts.data(), u',', limit);
    for (int i = 0; i < n; ++i) out.push_back(parts[size_t(i)].ToInt());
    return out;
}

bool RandomListHas(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Empties both what the files loaded and the pick lists from 56/27. The flag and group tables are
// zeroed but keep their size, because the row reader indexes them by mission ID without growing
// them. Record and pick pointers handed out earlier dangle after this call.
void CMissionManager::ClearMissionRandom() {
    K_GUARD_BEGIN
    for (auto& list : m_arrRandomCandidate) list.clear();
    for (auto& list : m_arrRandomPick) list.clear();
    std::fill(m_vecRandomFlag.begin(), m_vecRandomFlag.end(), uint8_t(0));
    std::fill(m_vecRandomGroup.begin(), m_vecRandomGroup.end(), uint16_t(0));
    m_arrRandomMaxReport.fill(0);
    m_mapRandomInfo.clear();
    m_vecRandomConsole.clear();
    K_GUARD_END(u"CMissionManager::ClearMissionRandom")
}

// ---- the files ----------------------------------------------------------------

int32_t CMissionManager::LoadMissionRandomGroup() {
    K_GUARD_BEGIN
    if (!RandomSwitchOn()) return -1;
    for (auto& list : m_arrRandomCandidate) list.clear();
    CU16TableReader table(kRandomGroupLine);
    if (MissionFiles::OpenTable(table, MissionFiles::kCommon2, kRandomGroupFile) != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandomGroup() Open MissionRandomGroup.KDat error\n");
        return -1;
    }
    std::fill(m_vecRandomFlag.begin(), m_vecRandomFlag.end(), uint8_t(0));
    std::fill(m_vecRandomGroup.begin(), m_vecRandomGroup.end(), uint16_t(0));
    KBasicString cols[kRandomGroupColumns + 1];
    // The callback returns true for a row that was taken and false for a refused one.
    // LoadMissionRandom goes on to the reward file only when this function's result is 0.
    return WorldTables::ReadLines(table, [&] {
        const int32_t count = table.Split(cols, kRandomGroupColumns + 1);
        return ReadMissionRandomGroupRow(cols, count) == 0;
    });
    K_GUARD_END(u"CMissionManager::LoadMissionRandomGroup")
}

// Takes a group number and its comma list of missions. A row with group 5 and "101,102" appends
// both to candidate list 5, sets their flags and stores 5 as their group. A mission named under
// two groups stays in both candidate lists, but its stored group is the one read last.
int32_t CMissionManager::ReadMissionRandomGroupRow(const KBasicString* cols, int32_t count) {
    K_GUARD_BEGIN
    if (count != kRandomGroupColumns) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandomGroup() Field=%d, need=%d\n", count,
                          kRandomGroupColumns);
        return -1;
    }
    const int32_t group = cols[0].ToInt();
    if (group < 0 || group >= kRandomGroups) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandomGroup() Group=%d, limit=%d\n", group,
                          kRandomGroups);
        return -1;
    }
    // Missions are stored one by one, so those ahead of an unknown ID remain recorded when the row
    // fails.
    for (int32_t mission : RandomNumberList(cols[1], kRandomMissionListMax)) {
        const SMISSIONATTR* attr = nullptr;
        if (FindMissionAttr(mission, attr) != 0 || !attr) {
            MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandomGroup() Group=%d, MissionID=%d missing\n",
                              group, mission);
            return -1;
        }
        m_arrRandomCandidate[size_t(group)].push_back(uint16_t(mission));
        m_vecRandomFlag[size_t(mission)] = 1;
        m_vecRandomGroup[size_t(mission)] = uint16_t(group);
    }
    return 0;
    K_GUARD_END(u"CMissionManager::ReadMissionRandomGroupRow")
}

// The number of parts picks the units: minutes; hours and minutes; or days, hours and minutes.
// "90" gives 5400 seconds and "1,2,30" gives 86400 + 7200 + 1800 = 95400. Every failure returns
// -1, while 0 is a valid length.
int32_t CMissionManager::ParseRandomCycleSeconds(const KBasicString& cell) {
    K_GUARD_BEGIN
    KBasicString parts[4];
    const int n = KParseWideStringToToken(cell.c_str(), parts, u',', 4);
    // The sum is kept in 64 bits so that a long cycle is refused rather than wrapped: 30000 days
    // is 2,592,000,000 seconds, above the 32-bit limit tested below. Starting at -1 makes any part
    // count without a formula fail.
    int64_t seconds = -1;
    if (n == 1) seconds = 60LL * parts[0].ToInt();
    if (n == 2) seconds = 3600LL * parts[0].ToInt() + 60LL * parts[1].ToInt();
    if (n == 3) seconds = 86400LL * parts[0].ToInt() + 3600LL * parts[1].ToInt() + 60LL * parts[2].ToInt();
    if (n == 4 && !parts[3].IsEmpty()) seconds = -1;
    if (seconds < 0 || seconds > 0x7FFFFFFF) return -1;
    return int32_t(seconds);
    K_GUARD_END(u"CMissionManager::ParseRandomCycleSeconds")
}

// The group file has to be read first, since each reward row copies its group's candidate list.
// Records and consoles are not emptied here, so run ClearMissionRandom before loading again;
// otherwise the first repeated key is refused as a duplicate.
int32_t CMissionManager::LoadMissionRandom() {
    K_GUARD_BEGIN
    if (LoadMissionRandomGroup() != 0) return -1;
    m_arrRandomMaxReport.fill(0);
    CU16TableReader table(kRandomGroupLine);
    if (MissionFiles::OpenTable(table, MissionFiles::kCommon2, kRandomRewardFile) != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandom() Open MissionRandom.KDat error\n");
        return -1;
    }
    KBasicString cols[kRandomRewardColumns];
    return WorldTables::ReadLines(table, [&] {
        const int32_t count = table.Split(cols, kRandomRewardColumns);
        return ReadMissionRandomRow(cols, count) == 0;
    });
    K_GUARD_END(u"CMissionManager::LoadMissionRandom")
}

// Turns one row into a reward record and, when its console ID is new, a console as well. Columns
// 2, 10 and 19 are not read. The record joins the map only in the last step, so a refused row
// leaves no record, though console and highest-report changes made before the failure stay.
int32_t CMissionManager::ReadMissionRandomRow(const KBasicString* cols, int32_t count) {
    K_GUARD_BEGIN
    if (count < kRandomRewardColumns) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandom() Field 資料欄位=%d, 程式需求欄位=%d\n", count,
                          kRandomRewardColumns);
        return -1;
    }
    auto info = std::make_unique<SRandomMissionInfo>();
    info->nConsoleID = cols[0].ToInt();
    info->nGroup = cols[1].ToInt();
    const int32_t group = info->nGroup;
    if (group < 0 || group >= kRandomGroups) {
        MissionFiles::Log(LOG_ERROR,
                          u"CMissionManager::LoadMissionRandom() Field 主控臺群組=%d, 超過最大上限=%d 請洽程式--擴充---\n",
                          group, kRandomGroups);
        return -1;
    }
    // Several rows can share a console. The first one sets its condition lists and exclusive flag
    // from columns 3 to 5; later rows only add their group, and their own columns 3 to 5 are
    // ignored.
    auto console = std::find_if(m_vecRandomConsole.begin(), m_vecRandomConsole.end(),
                                [&](const auto& c) { return c->nConsoleID == info->nConsoleID; });
    if (console != m_vecRandomConsole.end()) {
        if (!RandomListHas((*console)->vecGroup, group)) (*console)->vecGroup.push_back(group);
    } else {
        auto made = std::make_unique<SRandomMissionConsole>();
        made->nConsoleID = info->nConsoleID;
        made->vecGroup.push_back(group);
        made->vecAnyActive = RandomNumberList(cols[3], kRandomListMax);
        made->vecBlocking = RandomNumberList(cols[4], kRandomListMax);
        made->nExclusive = cols[5].ToInt();
        m_vecRandomConsole.push_back(std::move(made));
    }
    info->vecAllDone = RandomNumberList(cols[6], kRandomListMax);
    info->vecAnyDone = RandomNumberList(cols[7], kRandomListMax);
    info->vecNotAll = RandomNumberList(cols[8], kRandomListMax);
    info->vecNone = RandomNumberList(cols[9], kRandomListMax);
    // This is a copy, so the record does not follow later changes to the group's candidate list.
    info->vecCandidate = m_arrRandomCandidate[size_t(group)];
    info->nValue11 = cols[11].ToInt();
    info->nCycleSeconds = ParseRandomCycleSeconds(cols[12]);
    if (info->nCycleSeconds < 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandom()  主控ID=%d ,設定循環時間格式錯誤\n", group);
        return -1;
    }
    info->nReportNumber = cols[13].ToInt();
    // The record's key is group x 100,000 + report number: a report number
    // outside 0 to 99,999 would be the key of another group's report.
    if (info->nReportNumber < 0 || info->nReportNumber >= kRandomRewardKeyBase) {
        MissionFiles::Log(LOG_ERROR,
                          u"CMissionManager::LoadMissionRandom() Group=%d, report number %d outside 0 to 99999\n", group,
                          info->nReportNumber);
        return -1;
    }
    // Keeps the highest report number among the group's rows, in whatever order they come: 1, 5
    // and 2 give 5.
    m_arrRandomMaxReport[size_t(group)] = std::max(m_arrRandomMaxReport[size_t(group)], info->nReportNumber);
    info->arrReward = {cols[14].ToInt(), cols[15].ToInt(), cols[16].ToInt(), cols[20].ToInt(), cols[21].ToInt()};
    std::vector<int32_t> items;
    for (int32_t id : RandomNumberList(cols[17], kRandomMissionListMax)) {
        // IDs of 0 or below are dropped before the counts are compared. "701,0,702" therefore
        // needs two counts in column 18, not three.
        if (id <= 0) continue;
        const SITEMATTR* item = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(id), item) != 0 || !item) {
            MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandom()  主控ID=%d ,獎賞道具不存在[%d]\n", group,
                              id);
            return -1;
        }
        items.push_back(id);
    }
    // Without a reward item, column 18 is not looked at.
    if (!items.empty()) {
        const std::vector<int32_t> counts = RandomNumberList(cols[18], kRandomMissionListMax);
        if (counts.size() != items.size()) {
            MissionFiles::Log(
                LOG_ERROR, u"CMissionManager::LoadMissionRandom()  主控ID=%d ,欄位數量不符 獎賞道具數量[%d] != 堆疊數量[%d]\n",
                group, int32_t(items.size()), int32_t(counts.size()));
            return -1;
        }
        for (size_t i = 0; i < items.size(); ++i) info->vecRewardItem.emplace_back(uint32_t(items[i]), counts[i]);
    }
    // Group 7 with report number 3 gives key 700003. The acceptance test builds the same key with
    // report number 1 to find a group's conditions.
    const int64_t key = int64_t(group) * kRandomRewardKeyBase + info->nReportNumber;
    // Checked by hand because emplace would keep the old record and silently drop the new one;
    // this way a repeated report number stops the load.
    if (m_mapRandomInfo.count(key)) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionRandom()  主控ID=%d ,回報獎賞次數, 有重複[%d] \n", group,
                          info->nReportNumber);
        return -1;
    }
    m_mapRandomInfo.emplace(key, std::move(info));
    return 0;
    K_GUARD_END(u"CMissionManager::ReadMissionRandomRow")
}

// ---- look-ups -------------------------------------------------------------------

int32_t CMissionManager::GetRandomMissionInfo(int64_t key, const SRandomMissionInfo*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    // Key 0 would be group 0 with report number 0 and is treated as "no record".
    if (!RandomSwitchOn() || key == 0) return -1;
    auto it = m_mapRandomInfo.find(key);
    if (it == m_mapRandomInfo.end()) return -1;
    // The map keeps ownership; the caller's pointer lasts until the record is cleared.
    out = it->second.get();
    return 0;
    K_GUARD_END(u"CMissionManager::GetRandomMissionInfo")
}

// Only the list of pointers is copied; the picks still belong to the manager. The next accepted
// 56/27 for this group destroys them, so do not hold the result across messages. A group out of
// range leaves the caller's list untouched.
int32_t CMissionManager::GetRandomMissionForGroup(int32_t group, std::vector<const SRandomMissionPick*>& out) const {
    K_GUARD_BEGIN
    if (group < 0 || group >= kRandomGroups) return -1;
    // The caller's list becomes a copy of the pick list.
    out.clear();
    for (const auto& pick : m_arrRandomPick[size_t(group)]) out.push_back(pick.get());
    return 0;
    K_GUARD_END(u"CMissionManager::GetRandomMissionForGroup")
}

// The ID is cut to 16 bits before the look-up, so 65541 is answered as mission 5. Callers with
// wider values must check the range first, as the acceptance test does.
int32_t CMissionManager::IsRandomGroupMission(int32_t missionId) const {
    K_GUARD_BEGIN
    const uint16_t id = uint16_t(missionId);
    return id < m_vecRandomFlag.size() ? m_vecRandomFlag[id] : 0;
    K_GUARD_END(u"CMissionManager::IsRandomGroupMission")
}

// Returns 0 both for a mission in group 0 and for one that no group lists; IsRandomGroupMission
// tells the two apart.
int32_t CMissionManager::GetRandomMissionGroup(int32_t missionId) const {
    K_GUARD_BEGIN
    const uint16_t id = uint16_t(missionId);
    return id < m_vecRandomGroup.size() ? m_vecRandomGroup[id] : 0;
    K_GUARD_END(u"CMissionManager::GetRandomMissionGroup")
}

int32_t CMissionManager::GetRandomGroupMaxReport(int32_t group) const {
    K_GUARD_BEGIN
    return group >= 0 && group < kRandomGroups ? m_arrRandomMaxReport[size_t(group)] : 0;
    K_GUARD_END(u"CMissionManager::GetRandomGroupMaxReport")
}

// Returns a reference to the live list. The static empty list gives a bad group number something
// that outlives the call.
const std::vector<uint16_t>& CMissionManager::GetRandomGroupCandidates(int32_t group) const {
    K_GUARD_BEGIN
    static const std::vector<uint16_t> kNone;
    return group >= 0 && group < kRandomGroups ? m_arrRandomCandidate[size_t(group)] : kNone;
    K_GUARD_END(u"CMissionManager::GetRandomGroupCandidates")
}

// If several consoles list the group, the one read first from the file wins. Null makes the
// acceptance test skip all console conditions.
const CMissionManager::SRandomMissionConsole* CMissionManager::FindRandomConsoleOfGroup(int32_t group) const {
    K_GUARD_BEGIN
    for (const auto& console : m_vecRandomConsole)
        if (RandomListHas(console->vecGroup, group)) return console.get();
    return nullptr;
    K_GUARD_END(u"CMissionManager::FindRandomConsoleOfGroup")
}

// ---- 56/27 --------------------------------------------------------------------

int CMissionManager::S2CUpdateRandomMissionForGroup(CMessageReader& payload) {
    K_GUARD_BEGIN
    constexpr const char16_t* kReceiver = u"CMissionManager::S2CUpdateRandomMissionForGroup";
    uint16_t group = 0;
    uint8_t count = 0, unused = 0;
    int32_t cycle = 0;
    payload.ReadU16(group);
    payload.ReadU8(count);
    payload.ReadU8(unused);
    payload.ReadI32(cycle);
    // The header takes 2 + 1 + 1 + 4 = 8 bytes and each mission 4, so a count of 3 needs 20 bytes.
    // Testing the full size before the list is cleared means a short message leaves the old picks
    // in place.
    if (!payload.Ok() || !payload.Has(size_t(count) * 4))
        return GameMessageReceivers::DropShortPayload(kReceiver, 27, int32_t(payload.Size()), 8 + 4 * int32_t(count));
    if (!RandomSwitchOn()) return -1;
    // Group 0 is refused, so this handler never fills its pick list. Missions without a group also
    // map to 0 and fail the acceptance test on that empty list.
    if (group < 1 || group >= kRandomGroups) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::S2CUpdateRandomMissionForGroup() group=%d outside 1 to 99\n",
                          int32_t(group));
        return -1;
    }
    auto& list = m_arrRandomPick[size_t(group)];
    // Each message replaces the whole list; a count of 0 leaves the group with nothing to accept.
    list.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t mission = 0;
        payload.ReadI32(mission);
        // Every pick gets the same cycle value, which is why the acceptance test can read it from
        // the first pick alone. Order matters too: it decides which mission is next.
        list.push_back(std::make_unique<SRandomMissionPick>(SRandomMissionPick{group, mission, cycle}));
    }
    return 0;
    K_GUARD_END(u"CMissionManager::S2CUpdateRandomMissionForGroup")
}

// ---- the acceptance test ----------------------------------------------------------

int32_t CMissionManager::CheckIsNowCanAcceptRandomMission(int32_t missionId) {
    K_GUARD_BEGIN
    if (!RandomSwitchOn() || missionId < 0 || missionId > 65535) return 0;
    return CheckIsNowCanAcceptRandomMissionByGroup(GetRandomMissionGroup(missionId), missionId);
    K_GUARD_END(u"CMissionManager::CheckIsNowCanAcceptRandomMission")
}

// Returns 1 only when every test passes, otherwise 0. The order is: what the player holds, the
// group's conditions, the console's conditions, the same lists again by cycle value, and last the
// place in the pick list.
int32_t CMissionManager::CheckIsNowCanAcceptRandomMissionByGroup(int32_t group, int32_t missionId) {
    K_GUARD_BEGIN
    if (!RandomSwitchOn() || group < 0 || group >= kRandomGroups || missionId < 0 || missionId > 65535) return 0;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return 0;
    // One mission of a group at a time: a held mission of the same group
    // refuses the others (the position rule below agrees).
    if (player.CheckMissionRandomByGroup(group)) return 0;
    if (player.CheckMissionID(uint16_t(missionId))) return 0;
    const SRandomMissionInfo* first = nullptr;
    // The conditions come from the record with report number 1. Those in the group's other rows
    // play no part here, and a group without that record is refused.
    if (GetRandomMissionInfo(int64_t(group) * kRandomRewardKeyBase + 1, first) != 0 || !first) return 0;

    // Running: a held mission of the group; done: the player's cycle value
    // is the pick list's.
    auto running = [&](int32_t g) { return player.CheckMissionRandomByGroup(g) != 0; };
    auto done = [&](int32_t g) { return player.CheckMissionRandomGroupByCompGroup(g) != 0; };
    auto active = [&](int32_t g) { return running(g) || done(g); };
    // all_of is true for an empty list, so no entries means no condition. The "any" and "not all"
    // tests below need their own empty check, because none_of and all_of on an empty list would
    // refuse the mission.
    if (!std::all_of(first->vecAllDone.begin(), first->vecAllDone.end(), done)) return 0;
    if (!first->vecAnyDone.empty() && std::none_of(first->vecAnyDone.begin(), first->vecAnyDone.end(), done)) return 0;
    if (!first->vecNotAll.empty() && std::all_of(first->vecNotAll.begin(), first->vecNotAll.end(), active)) return 0;
    if (std::any_of(first->vecNone.begin(), first->vecNone.end(), active)) return 0;

    const SRandomMissionConsole* console = FindRandomConsoleOfGroup(group);
    if (console) {
        // On an exclusive console one active group shuts out the rest: with groups 3, 4 and 5, an
        // active 4 refuses missions of 3 and 5, while 4 itself is not blocked by this rule.
        if (console->nExclusive != 0)
            for (int32_t g : console->vecGroup)
                if (g != group && active(g)) return 0;
        if (!console->vecAnyActive.empty() &&
            std::none_of(console->vecAnyActive.begin(), console->vecAnyActive.end(), active))
            return 0;
        if (std::any_of(console->vecBlocking.begin(), console->vecBlocking.end(), active)) return 0;
    }

    // Done this cycle: a non-empty pick list whose cycle value the player's
    // record holds (not 0).
    std::array<bool, kRandomGroups> marked{};
    for (int32_t g = 0; g < kRandomGroups; ++g) {
        const auto& picks = m_arrRandomPick[size_t(g)];
        int32_t reports = 0, cycle = 0;
        player.GetMissionRandomRecord(g, reports, cycle);
        marked[size_t(g)] = !picks.empty() && cycle != 0 && cycle == picks.front()->nCycle;
    }
    // The group numbers in the condition lists come from file cells without a range check, so they
    // are tested here before indexing. One out of range counts as not done.
    auto isMarked = [&](int32_t g) { return g >= 0 && g < kRandomGroups && marked[size_t(g)]; };
    // This second round is stricter for the console's "any" list: a group that is merely running
    // passed above, but here at least one must be done in the current cycle.
    if (console) {
        if (!console->vecAnyActive.empty() &&
            std::none_of(console->vecAnyActive.begin(), console->vecAnyActive.end(), isMarked))
            return 0;
        if (std::any_of(console->vecBlocking.begin(), console->vecBlocking.end(), isMarked)) return 0;
    }
    if (!std::all_of(first->vecAllDone.begin(), first->vecAllDone.end(), isMarked)) return 0;
    if (!first->vecAnyDone.empty() && std::none_of(first->vecAnyDone.begin(), first->vecAnyDone.end(), isMarked))
        return 0;
    if (!first->vecNotAll.empty() && std::all_of(first->vecNotAll.begin(), first->vecNotAll.end(), isMarked)) return 0;
    if (std::any_of(first->vecNone.begin(), first->vecNone.end(), isMarked)) return 0;

    // Position: the mission's place in the pick list is the number of
    // reports the player made in this cycle.
    const auto& picks = m_arrRandomPick[size_t(group)];
    if (picks.empty()) return 0;
    int32_t position = -1;
    // The loop does not stop at a match, so a mission listed twice takes its last place.
    for (size_t i = 0; i < picks.size(); ++i)
        if (picks[i]->nMissionID == missionId) position = int32_t(i);
    if (position < 0) return 0;
    int32_t reports = 0, cycle = 0;
    player.GetMissionRandomRecord(group, reports, cycle);
    // A record from another cycle counts as no reports, which starts the list again at its first
    // mission.
    if (cycle != picks.front()->nCycle) reports = 0;
    // With picks 501, 502, 503 and one report in this cycle, only 502 (position 1) is accepted.
    // After three reports no position matches, and the group refuses everything until the cycle
    // value changes or a new list arrives.
    return reports == position ? 1 : 0;
    K_GUARD_END(u"CMissionManager::CheckIsNowCanAcceptRandomMissionByGroup")
}
