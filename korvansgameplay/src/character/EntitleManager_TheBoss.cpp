/*
 * Loads the boss title table, works out which titles the player's kill counts have earned, and
 * exchanges title changes with the game server. Init reads the rows into one list per type: 0 for
 * bosses, 1 for instances, 2 for areas. DigestData then ties areas and instances to boss groups,
 * and the queries and SetBossKilledNum rest on those ties, so Init has to come first. A rising
 * kill count may send a request to wear a title, while the ProcRecv methods put titles on heads
 * and announce new ones. m_bBossTitlesOn, read once in Init, gates nearly all of this.
 */
#include "character/EntitleManager_TheBoss.h"

#include "base/MiniGameHooks.h"

#include <algorithm>

#include "character/CharacterTables.h"
#include "character/EntitleManager.h"
#include "character/EntitleMessages.h"
#include "character/PlayerEntitleState.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "base/GuildStandingHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"

namespace {

// Filled by position, so the order must match the struct. EntitleRows gets this set both for whole
// rows and for the add-value column, which keeps the log lines specific to the boss table.
const SEntitleRowTexts kBossTitleTexts{
    u"CEntitleTheBossManager::Init() Column=%d, Correct Column=%d\n",
    false,
    u"CEntitleTheBossManager::Init A1\n",
    u"CEntitleTheBossManager::Init A2\n",
    false,
    u"CEntitleManger_TheExplore::Init A3\n",
    u"CEntitleManger_TheBoss::ParseAddValueToken Unknow State ID[%d]\n",
    u"CEntitleManger_TheBoss::ParseAddValueToken Add Value Error!!",
    false,
    u"src\\EntitleManager_TheBoss",
    372,
    true,
    u"CEntitleManger_TheBoss::ParseAddValueToken",
};

constexpr uint8_t kBossTitleColour[4] = {255, 255, 245, 0};
constexpr uint32_t kBroadcastTitleString = 17457;  // a boss title gained, to everyone

}  // namespace

CEntitleManger_TheBoss::CEntitleManger_TheBoss() = default;

// Looks up with find rather than operator[], so asking for an unknown id adds no entry to the map.
// A miss gives one shared empty vector, which lets callers loop over the result without a check.
// The reference points into the map and must not be kept across Destroy.
const std::vector<uint16_t>& CEntitleManger_TheBoss::ListOf(
    const std::unordered_map<uint16_t, std::vector<uint16_t>>& lists, uint16_t id) {
    K_GUARD_BEGIN
    static const std::vector<uint16_t> none;
    const auto found = lists.find(id);
    return found == lists.end() ? none : found->second;
    K_GUARD_END(u"CEntitleManger_TheBoss::ListOf")
}

CEntitleManger_TheBoss::~CEntitleManger_TheBoss() = default;

void CEntitleManger_TheBoss::Destroy() {
    K_GUARD_BEGIN
    FreeRecords();
    // DigestData appends to these lists, so entries left here would come back doubled after
    // another Init.
    m_mapArea.clear();
    m_mapInstance.clear();
    K_GUARD_END(u"CEntitleManger_TheBoss::Destroy")
}

// Returns 0 when the table was read to its end and digested, -1 when it could not be opened or a
// row stopped the reading. The rows are loaded even while the switch is off; only the digest and
// the queries are held back.
int CEntitleManger_TheBoss::Init() {
    K_GUARD_BEGIN
    m_bBossTitlesOn = CSysFunctionManager::SwitchValue(FO_ENABLEENTITLE);
    // The row callback pushes straight into m_vecTypeList, so the lists have to exist before the
    // first row is read.
    MakeTypeLists();
    CU16TableReader table(1024);
    const int32_t region = WorldTables::BaseTableRegion();
    if (EntitleRows::OpenTable(table, kPlainPath, kRegionFormat, region) != 0) {
        if (region == 0)
            CharacterTables::Log(LOG_ERROR, u"CEntitleManger_TheBoss::Init() Open Entitle_TheBoss.KDat error\n");
        else
            CharacterTables::Log(LOG_ERROR, u"CEntitleManger_TheBoss::Init() Open Entitle_TheBoss.KDat  Region=%d error\n",
                                 region);
        return -1;
    }
    // Rows must be sorted by type, then group, then level, because the group searches below
    // compare neighbours only. Equal values pass. A new type resets group and level, and a new
    // group resets level: type 0 group 7 level 3 may be followed by type 1 group 2 level 1.
    int32_t lastType = 0, lastGroup = 0, lastLevel = 0;
    const int rc = CharacterTables::ReadRows(table, [&] {
        SEntitleData* record = nullptr;
        const int parsed = EntitleRows::ParseRow(
            table, kBossTitleTexts,
            [](const KBasicString& text, SEntitleData& row) {
                return EntitleRows::ParseAddValueToken(text, row, kBossTitleTexts);
            },
            record);
        // A result of 1 moves on to the next row without touching record; anything else but 0 ends
        // the reading. Only 0 means record can be used.
        if (parsed == 1) return true;
        if (parsed != 0) return false;
        const int32_t type = record->wType, group = record->wGroup, level = record->wLevel;
        if (type < lastType) {
            // The record is in no list yet, so FreeRecords could not reach it; each refusal in
            // this callback deletes it first.
            delete record;
            K_FATAL_ASSERT(u"src\\EntitleManager_TheBoss", 279, u"CEntitleTheBossManager::Init() ERROR1");
        }
        if (type != lastType) lastGroup = lastLevel = 0;
        if (group < lastGroup) {
            delete record;
            K_FATAL_ASSERT(u"src\\EntitleManager_TheBoss", 292, u"CEntitleTheBossManager::Init() ERROR2");
        }
        if (group != lastGroup) lastLevel = 0;
        if (level < lastLevel) {
            delete record;
            K_FATAL_ASSERT(u"src\\EntitleManager_TheBoss", 304, u"Fatal Error!!");
        }
        lastType = type;
        lastGroup = group;
        lastLevel = level;
        // Only type 0 lists npc ids. Members of type 1 are boss groups and those of type 2 are
        // instance ids, so they are not held to this check. 65535 is the one uint16_t value
        // refused.
        if (record->bEnabled && type == 0)
            for (uint16_t npc : record->vecMember)
                if (npc >= 65535) {
                    delete record;
                    K_FATAL_ASSERT(u"src\\EntitleManager_TheBoss", 319, u"CEntitleTheBossManager::Init() Npc ID Error!!");
                }
        // Has to come before the push below, which uses type as an index into m_vecTypeList.
        if (type >= EntitleRows::kTypes) {
            CharacterTables::Log(LOG_ERROR, u"BOSS稱號找到未設定的Entitle 主類型[%d] >= 程式設定最大類型[%d] 如要新增請洽程式\n",
                                 type, EntitleRows::kTypes);
            delete record;
            return false;
        }
        m_vecTypeList[type]->PushBack(record);
        return true;
    });
    if (rc != 0) return -1;
    DigestData();
    return 0;
    K_GUARD_END(u"CEntitleTheBossManager::Init")
}

// Goes by table position alone, so a disabled record can be the first of its group.
bool CEntitleManger_TheBoss::IsFirstOfGroup(const KVector<SEntitleData*>& list, int32_t i) {
    K_GUARD_BEGIN
    return i == 0 || list[i]->wGroup != list[i - 1]->wGroup;
    K_GUARD_END(u"CEntitleManger_TheBoss::IsFirstOfGroup")
}

// Walks back to the nearest enabled record and compares groups, which works because a group's
// records are adjacent. For three records of group 5 that are off, on, on, the answers are false,
// true, false.
bool CEntitleManger_TheBoss::IsFirstEnabledOfGroup(const KVector<SEntitleData*>& list, int32_t i) {
    K_GUARD_BEGIN
    if (!list[i]->bEnabled) return false;
    for (int32_t j = i - 1; j >= 0; --j)
        if (list[j]->bEnabled) return list[j]->wGroup != list[i]->wGroup;
    return true;
    K_GUARD_END(u"CEntitleManger_TheBoss::IsFirstEnabledOfGroup")
}

// Flattens the table's links into boss group lists. If area 3 names instance 10, and instance 10
// names boss groups 100 and 101, m_mapArea[3] and m_mapInstance[10] both become {100, 101}. The
// ids are also written back to the bosses, so that SetBossKilledNum can go from a boss to its area
// and instance.
void CEntitleManger_TheBoss::DigestData() {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return;
    KVector<SEntitleData*>& bosses = *m_vecTypeList[0];
    KVector<SEntitleData*>& instances = *m_vecTypeList[1];
    KVector<SEntitleData*>& areas = *m_vecTypeList[2];
    // Stores the id only on the first enabled record of the boss group, and adds nothing for a
    // group with no enabled record. A boss linked from two areas or two instances keeps the id
    // written last, though it appears in the lists of both.
    auto linkBosses = [&](uint16_t bossGroup, std::vector<uint16_t>& into, bool area, uint16_t id) {
        for (int32_t b = 0; b < bosses.Count(); ++b) {
            if (!IsFirstEnabledOfGroup(bosses, b) || bosses[b]->wGroup != bossGroup) continue;
            into.push_back(bossGroup);
            if (area)
                bosses[b]->wAreaID = id;
            else
                bosses[b]->wInstanceID = id;
        }
    };
    for (int32_t a = 0; a < areas.Count(); ++a) {
        // Links are taken from the first record of the area's group only; the members of its later
        // tiers are not read here.
        if (!IsFirstOfGroup(areas, a)) continue;
        const uint16_t areaId = areas[a]->wGroup;
        for (uint16_t instanceId : areas[a]->vecMember)
            for (int32_t i = 0; i < instances.Count(); ++i) {
                if (!IsFirstEnabledOfGroup(instances, i) || instances[i]->wGroup != instanceId) continue;
                for (uint16_t bossGroup : instances[i]->vecMember) linkBosses(bossGroup, m_mapArea[areaId], true, areaId);
            }
        if (m_mapArea[areaId].empty()) areas[a]->bEnabled = 0;
    }
    // Which instance records are the first enabled of their group, judged
    // before any of them is switched off here.
    std::vector<bool> firstInstance(size_t(instances.Count()));
    for (int32_t i = 0; i < instances.Count(); ++i) firstInstance[size_t(i)] = IsFirstEnabledOfGroup(instances, i);
    for (int32_t i = 0; i < instances.Count(); ++i) {
        if (!firstInstance[size_t(i)]) continue;
        const uint16_t instanceId = instances[i]->wGroup;
        for (uint16_t bossGroup : instances[i]->vecMember) linkBosses(bossGroup, m_mapInstance[instanceId], false, instanceId);
        if (m_mapInstance[instanceId].empty()) instances[i]->bEnabled = 0;
    }
    K_GUARD_END(u"CEntitleManger_TheBoss::DigestData")
}

// Hands out the manager's own list, disabled records included, so callers must not delete it. Null
// means titles are off or the type is out of range.
KVector<SEntitleData*>* CEntitleManger_TheBoss::GetEntitleTypeData(int32_t type) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn || type == 65535 || type < 0 || type >= EntitleRows::kTypes) return nullptr;
    return TypeList(type);
    K_GUARD_END(u"CEntitleManger_TheBoss::GetEntitleTypeData")
}

// Never returns null: a bad type or titles switched off give an empty list. The list is new on
// each call and the caller must delete it, but the records in it still belong to the manager.
KVector<SEntitleData*>* CEntitleManger_TheBoss::GetEntitleTheBossData(int32_t type, int32_t group) {
    K_GUARD_BEGIN
    auto* out = new KVector<SEntitleData*>;
    KVector<SEntitleData*>* list = GetEntitleTypeData(type);
    if (!list) return out;
    for (SEntitleData* r : *list)
        if (r->bEnabled && r->wGroup == group) out->PushBack(r);
    return out;
    K_GUARD_END(u"CEntitleManger_TheBoss::GetEntitleTheBossData")
}

// Fills out with boss group numbers, not npc ids; GetBossIDByGroup turns one into the other. Area
// 65535 returns 0 and leaves out as it was, while an unknown area returns 1 with out emptied.
int CEntitleManger_TheBoss::GetDefeatMobFromArea(uint16_t areaId, KVector<uint16_t>& out) {
    K_GUARD_BEGIN
    if (areaId == 65535) return 0;
    out.Resize(0);
    for (uint16_t g : ListOf(m_mapArea, areaId)) out.PushBack(g);
    return 1;
    K_GUARD_END(u"CEntitleManger_TheBoss::GetDefeatMobFromArea")
}

// Same contract as GetDefeatMobFromArea, read from the instance lists.
int CEntitleManger_TheBoss::GetDefeatMobFromInstance(uint16_t instanceId, KVector<uint16_t>& out) {
    K_GUARD_BEGIN
    if (instanceId == 65535) return 0;
    out.Resize(0);
    for (uint16_t g : ListOf(m_mapInstance, instanceId)) out.PushBack(g);
    return 1;
    K_GUARD_END(u"CEntitleManger_TheBoss::GetDefeatMobFromInstance")
}

// Returns int32_t so that -1 for "no boss" stays apart from every uint16_t npc id. Tiers that are
// disabled or have no members are passed over. It does not look at m_bBossTitlesOn; the public
// queries that lead here do so first.
int32_t CEntitleManger_TheBoss::FirstBossNpc(uint16_t group) {
    K_GUARD_BEGIN
    KVector<SEntitleData*>* bosses = TypeList(0);
    if (!bosses) return -1;
    for (SEntitleData* r : *bosses)
        if (r->bEnabled && r->wGroup == group && !r->vecMember.IsEmpty()) return r->vecMember[0];
    return -1;
    K_GUARD_END(u"CEntitleManger_TheBoss::FirstBossNpc")
}

uint16_t CEntitleManger_TheBoss::GetBossIDByGroup(uint16_t group) {
    K_GUARD_BEGIN
    // While boss titles are off every query answers empty or 0, though the
    // table is loaded.
    if (!m_bBossTitlesOn) return 0;
    const int32_t npc = FirstBossNpc(group);
    return npc < 0 ? 0 : uint16_t(npc);
    K_GUARD_END(u"CEntitleManger_TheBoss::GetBossIDByGroup")
}

// Without a main player every count is 0, so nothing counts as earned.
uint16_t CEntitleManger_TheBoss::KillCountOf(uint16_t npcId) const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.GetDefeatCount(npcId) : 0;
    K_GUARD_END(u"CEntitleManger_TheBoss::KillCountOf")
}

// A set of bosses is only as far along as its least killed one: counts of 12, 5 and 30 give 5. An
// empty set gives 0, since the starting value 65535 would otherwise pass for a huge count.
uint16_t CEntitleManger_TheBoss::LeastKillCount(const std::vector<uint16_t>& npcs) const {
    K_GUARD_BEGIN
    if (npcs.empty()) return 0;
    uint16_t least = 65535;
    for (uint16_t npc : npcs) {
        const uint16_t count = KillCountOf(npc);
        if (count == 0) return 0;
        least = std::min(least, count);
    }
    return least;
    K_GUARD_END(u"CEntitleManger_TheBoss::LeastKillCount")
}

// Groups without a usable boss are left out instead of adding a zero, so they do not hold back the
// least count. The result can therefore be shorter than groups.
std::vector<uint16_t> CEntitleManger_TheBoss::GroupNpcs(const std::vector<uint16_t>& groups) {
    K_GUARD_BEGIN
    std::vector<uint16_t> npcs;
    for (uint16_t group : groups) {
        const int32_t npc = FirstBossNpc(group);
        if (npc >= 0) npcs.push_back(uint16_t(npc));
    }
    return npcs;
    K_GUARD_END(u"CEntitleManger_TheBoss::GroupNpcs")
}

// The meaning of id follows type: a boss group for 0, an instance for 1, an area for 2. Other
// types give 0.
uint16_t CEntitleManger_TheBoss::GetEntitleSuccessNum(int32_t type, uint16_t id) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return 0;
    std::vector<uint16_t> npcs;
    if (type == 0) {
        const int32_t npc = FirstBossNpc(id);
        if (npc >= 0) npcs.push_back(uint16_t(npc));
    } else if (type == 1) {
        npcs = GroupNpcs(ListOf(m_mapInstance, id));
    } else if (type == 2) {
        npcs = GroupNpcs(ListOf(m_mapArea, id));
    } else {
        return 0;
    }
    return LeastKillCount(npcs);
    K_GUARD_END(u"CEntitleManger_TheBoss::GetEntitleSuccessNum")
}

// Counts tiers, not groups: a boss with tiers at 10, 50 and 100 kills that was killed 60 times
// adds 2.
int32_t CEntitleManger_TheBoss::GetEntitleNum() {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return 0;
    int32_t earned = 0;
    auto reached = [&](const std::vector<uint16_t>& npcs, int32_t killCount) {
        if (npcs.empty()) return false;
        for (uint16_t npc : npcs) {
            const uint16_t count = KillCountOf(npc);
            // The test for 0 keeps a tier with a kill count of 0 from being earned before the
            // first kill.
            if (count == 0 || count < killCount) return false;
        }
        return true;
    };
    for (SEntitleData* r : *m_vecTypeList[0])
        if (r->bEnabled && !r->vecMember.IsEmpty() && reached({r->vecMember[0]}, r->nKillCount)) ++earned;
    for (int32_t type = 1; type <= 2; ++type) {
        KVector<SEntitleData*>& list = *m_vecTypeList[type];
        std::vector<uint16_t> npcs;
        // Going backwards, the last record of a group is met first. The npc list is built there
        // once and reused for the group's lower tiers.
        for (int32_t i = list.Count() - 1; i >= 0; --i) {
            SEntitleData* r = list[i];
            const bool lastOfGroup = i == list.Count() - 1 || list[i + 1]->wGroup != r->wGroup;
            if (lastOfGroup) {
                npcs.clear();
                if (r->bEnabled) npcs = GroupNpcs(ListOf(type == 1 ? m_mapInstance : m_mapArea, r->wGroup));
            }
            if (type == 1 && !r->bEnabled) continue;
            if (reached(npcs, r->nKillCount)) ++earned;
        }
    }
    return earned;
    K_GUARD_END(u"CEntitleManger_TheBoss::GetEntitleNum")
}

// With titles off every area counts as hidden.
int CEntitleManger_TheBoss::CheckIsNeedHideAreaGroup(uint16_t areaId) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return 1;
    for (uint16_t hidden : m_vecHiddenAreaGroup)
        if (hidden == areaId) return 1;
    return 0;
    K_GUARD_END(u"CEntitleManger_TheBoss::CheckIsNeedHideAreaGroup")
}

// start must be a valid index. Asks the server for a title only when count hits a tier exactly, so
// each tier is requested as it is reached and not again on later kills. With tiers at 10, 50 and
// 100, a count of 50 matches the second, while 60 stops at 100 and returns false. The early stop
// needs kill counts that rise within a group; Init checks the order of levels only.
bool CEntitleManger_TheBoss::ChooseTier(int32_t type, int32_t start, uint16_t count, uint16_t id) {
    K_GUARD_BEGIN
    KVector<SEntitleData*>& list = *m_vecTypeList[type];
    const uint16_t group = list[start]->wGroup;
    for (int32_t i = start; i < list.Count(); ++i) {
        SEntitleData* r = list[i];
        if (r->wGroup != group) break;
        if (r->nKillCount == count) {
            C2GSSettingEntitle(uint16_t(type), id, r->wLevel, 1);
            return true;
        }
        if (r->nKillCount >= count) break;
    }
    return false;
    K_GUARD_END(u"CEntitleManger_TheBoss::ChooseTier")
}

// Takes a new kill count for one npc and requests at most one title for it. Counts that are not
// higher than the known one are dropped, so a repeated update neither redraws the page nor asks
// again.
void CEntitleManger_TheBoss::SetBossKilledNum(uint16_t npcId, uint16_t count) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!m_bBossTitlesOn || !player) return;
    if (player.GetDefeatCount(npcId) >= count) return;
    // Must come before the tier checks, because GetEntitleSuccessNum reads the counts back from
    // the player.
    if (player.S2cUpdateDefeatData(npcId, count) != 1) return;
    UpdateUI();
    KVector<SEntitleData*>& bosses = *m_vecTypeList[0];
    int32_t boss = -1;
    for (int32_t i = 0; i < bosses.Count() && boss < 0; ++i)
        if (bosses[i]->bEnabled && !bosses[i]->vecMember.IsEmpty() && bosses[i]->vecMember[0] == npcId) boss = i;
    if (boss < 0) return;
    const SEntitleData& record = *bosses[boss];
    struct SLevelUp {
        int32_t type;
        uint16_t id;
    };
    // Tried from the widest title to the narrowest: area, instance, then the boss itself. The
    // first match returns, so a boss title is not requested over an area title reached by the same
    // kill.
    const SLevelUp ups[2] = {{2, record.wAreaID}, {1, record.wInstanceID}};
    for (const SLevelUp& up : ups) {
        KVector<SEntitleData*>& list = *m_vecTypeList[up.type];
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (!list[i]->bEnabled || list[i]->wGroup != up.id) continue;
            // Equality means this boss was the one holding the set back. If it reaches 10 while
            // the others stand at 10 and 12, the least is 10 and the area tier for 10 is tried;
            // with another boss at 7 the least is 7 and the area is passed over.
            if (GetEntitleSuccessNum(up.type, up.id) == count && ChooseTier(up.type, i, count, up.id)) return;
            // One record per group is enough, as ChooseTier walks the remaining tiers by itself.
            break;
        }
    }
    ChooseTier(0, boss, count, record.wGroup);
    K_GUARD_END(u"CEntitleManger_TheBoss::SetBossKilledNum")
}

void CEntitleManger_TheBoss::UpdateUI() {
    K_GUARD_BEGIN
    // The monster book's title page (its Update with 18, while the book and
    // the page are shown and the page is not taken out).
    if (!m_bBossTitlesOn || CSysFunctionManager::IsSwitchOn(FO_ENABLEDELMCBENTITLETAB)) return;
    SMiniGameHooks::RefreshBossTitlePage();
    K_GUARD_END(u"CEntitleManger_TheBoss::UpdateUI")
}

int CEntitleManger_TheBoss::C2GSSettingEntitle(uint16_t type, uint16_t group, uint16_t level, uint8_t effect) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_Entitle, 0);
    // The record's order differs from the parameters': type comes after group and level. All three
    // are uint16_t, so a swap would compile without complaint.
    SEntitleBossSetRecord{0, group, level, type, effect}.Write(message);
    message.WriteZeros(3);
    return SendGameMessage(message, false);
    K_GUARD_END(u"CEntitleManger_TheBoss::C2GSSettingEntitle")
}

int CEntitleManger_TheBoss::C2GSClearSettingEntitle() {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return -1;
    // Goes out under the same main type as C2GSSettingEntitle, with 1 where that one passes 0, and
    // carries a default record.
    return SendRecord(eDestServerType_Game, eMainFuncType_Entitle, 1, SEntitleObjectRecord{});
    K_GUARD_END(u"CEntitleManger_TheBoss::C2GSClearSettingEntitle")
}

// Puts a title over the given player's head, who need not be the main player. The type is checked
// before it indexes m_vecTypeList, and a group or level absent from the table leaves the old title
// in place.
void CEntitleManger_TheBoss::ProcRecvEntitleCommand_Setting(const SEntitleBossSetRecord& message, KPlayerBase* player) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn || !player || message.wType == 65535 || message.wType >= EntitleRows::kTypes) return;
    KVector<SEntitleData*>& list = *m_vecTypeList[message.wType];
    int32_t i = 0;
    while (i < list.Count() && !(list[i]->bEnabled && list[i]->wGroup == message.wGroup)) ++i;
    if (i == list.Count()) return;
    while (list[i]->wLevel < message.wLevel && i + 1 < list.Count() && list[i + 1]->wGroup == message.wGroup) ++i;
    // The climb above stops at the first level that is not below the wanted one, or at the group's
    // end. With levels 1 and 3 in the table, a message for level 2 stops at 3 and is dropped here.
    if (list[i]->wLevel != message.wLevel) return;
    const KPlayerFace face(player);
    face.GetPlayerHeadInfo()->SetEntitleString(list[i]->strDescription, kBossTitleColour);
    face.EntitleState()->m_ShownBossEntitle = {message.wType, message.wGroup, message.wLevel};
    // The monster book is the main player's: another player's title
    // changes none of its boxes.
    if (face == KPlayerFace::MainPlayer() && !CSysFunctionManager::IsSwitchOn(FO_ENABLEDELMCBENTITLETAB))
        SMiniGameHooks::RefreshBossTitleCheck(message.wType, message.wGroup);
    K_GUARD_END(u"CEntitleManger_TheBoss::ProcRecvEntitleCommand_Setting")
}

void CEntitleManger_TheBoss::ProcRecvEntitleCommand_ClearSetting(KPlayerBase* player) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn || !player) return;
    const KPlayerFace face(player);
    // Resets the remembered title along with the text, so the state does not go on naming a title
    // that is no longer displayed.
    face.EntitleState()->m_ShownBossEntitle = SShownBossEntitle{};
    face.GetPlayerHeadInfo()->SetEntitleString(KBasicString(), kBossTitleColour);
    K_GUARD_END(u"CEntitleManger_TheBoss::ProcRecvEntitleCommand_ClearSetting")
}

// Announces a title to one of three audiences: everyone for a broadcast, the player who gained it,
// or the guild. Someone else's title is not announced when the main player has no guild.
void CEntitleManger_TheBoss::ProcRecvEntitleCommand_NewEntitleMessage(const SEntitleBossGainedRecord& message) {
    K_GUARD_BEGIN
    if (!m_bBossTitlesOn) return;
    KVector<SEntitleData*>* records = GetEntitleTheBossData(message.wType, message.wGroup);
    const SEntitleData* found = nullptr;
    for (int32_t i = records->Count() - 1; i >= 0 && !found; --i)
        if ((*records)[i]->wLevel == message.wLevel) found = (*records)[i];
    // Frees only the list of pointers. found refers to a record still held in m_vecTypeList, so
    // its description can be used below.
    delete records;
    if (!found) return;
    const KBasicString& title = found->strDescription;
    if (message.byBroadcast) {
        // A broadcast always passes true here, whatever FO_ENABLENEWENTITLE says; the switch
        // affects only the own and guild lines.
        CEntitleManager::AnnounceTitle(kBroadcastTitleString, true, title);
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    // The new title system announces in the chat window only.
    const bool centre = !CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLE);
    if (message.qwObjectId == main.GetObjectId()) {
        CEntitleManager::AnnounceTitle(CEntitleManager::kOwnTitleString, centre, title);
    } else if (SGuildStandingHooks::HasGuild()) {
        const KBasicString name(std::u16string_view(message.strName));
        CEntitleManager::AnnounceTitle(CEntitleManager::kGuildTitleString, centre, name, &title);
    }
    K_GUARD_END(u"CEntitleManger_TheBoss::ProcRecvEntitleCommand_NewEntitleMessage")
}
