/*
 * Loads the mission attribute table at start-up and answers questions about missions from it:
 * whether one is open, its category, its colour against the player's level, its bonus state and
 * its experience. Init fills the table row by row and then loads the commands, scripts and talk
 * NPCs, stopping at the first failure. Most queries go through FindMissionAttr and combine the
 * record with the main player's state, so they also define an answer for a missing record or
 * player. The flags for announced item conditions are kept apart from the table, in a map by
 * mission id.
 */
#include "missions/MissionManager.h"

#include <cmath>

#include "MissionFiles.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "missions/DescribeInfo.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "base/KPlayerFace.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"
#include "missions/PlayerMissionState.h"

REGISTER_KSINGLETON(CMissionManager);

namespace {

constexpr const char16_t* kMissionManagerSource = u"src\\MissionManager";
constexpr int32_t kMissionAttrLine = 1024;
// The open columns: nine groups of three from column 12, one per region.
constexpr int32_t kMissionOpenColumn = 12;
// Regions 0 to 8, so the last open column read is 12 + 3 * 8 + 2 = 38.
constexpr int32_t kMissionOpenRegions = 9;

// The column offset within a region's group for an open version reading the
// file (versions 3 to 6), or -1.
int32_t MissionOpenOffset(int32_t version) {
    switch (version) {
        case 3: return 0;
        case 4: return 1;
        case 5:
        case 6: return 2;
        default: return -1;
    }
}

// Indexed by the result of CalcMissionColorClass, 0 to 4; a further class there needs a further
// colour here.
constexpr uint32_t kMissionClassColour[5] = {0x1A1AFFFFu, 0x4080FFFFu, 0x00FFFFFFu, 0x40BF40FFu, 0xB2B2B2FFu};

}  // namespace

// ---- SMISSIONATTR ----------------------------------------------------------

int32_t SMISSIONATTR::GetCategory() const {
    // The order settles missions with several marks: the monster key flag wins over category 2,
    // and bCategory1 counts only when neither flag is set.
    if (nFlags & kFlagMonsterKey) return 3;
    if (nFlags & kFlagCategory2) return 2;
    return bCategory1 ? 1 : 0;
}

// Returns 0 when a matching bonus entry exists and 1 when none does. Kinds 1 to 3 match by group
// type and kind alone; kind 0 must also list the value. Other kinds never match and give 1.
int32_t SMISSIONATTR::IsGetBonusRemunration(int32_t groupType, int32_t kind, int32_t value) const {
    K_GUARD_BEGIN
    for (const SMissionBonusGroup& group : vecBonusGroup) {
        if (group.nGroupType != groupType) continue;
        for (const SMissionBonusEntry& entry : group.vecEntry) {
            if (entry.nKind != kind) continue;
            if (kind >= 1 && kind <= 3) return 0;
            if (kind == 0)
                for (int32_t v : entry.vecValue)
                    if (v == value) return 0;
        }
    }
    return 1;
    K_GUARD_END(u"SMISSIONATTR::IsGetBonusRemunration")
}

// ---- life -----------------------------------------------------------------

CMissionManager::CMissionManager()
    : m_vecNpcQuestState(size_t(kQuestNpcLimit), 0),
      m_vecNpcQuestStateTmp(size_t(kQuestNpcLimit), 0),
      m_vecRandomFlag(size_t(kAttrSlots), 0),
      m_vecRandomGroup(size_t(kAttrSlots), 0) {}

int CMissionManager::Init() {
    K_GUARD_BEGIN
    m_astrKeyword = {KBasicString(kKeywordIf), KBasicString(kKeywordCheck), KBasicString(kKeywordDo),
                     KBasicString(kKeywordArgu)};
    // Assigned again although the constructor already sized them: Destroy empties both, and a
    // repeated Init must start from zeroes.
    m_vecNpcQuestState.assign(size_t(kQuestNpcLimit), 0);
    m_vecNpcQuestStateTmp.assign(size_t(kQuestNpcLimit), 0);
    m_nMonsterMissionKey = -1;
    m_mapItemComplete.clear();
    if (LoadMissionAttrData() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::Init() LoadMissionAttrData!\n");
        return -1;
    }
    // A second start (the engine started again in one process) reads the
    // files anew instead of finding its own keys as repeats.
    ClearMissionScript();
    if (LoadMissionCmd() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::Init() LoadMissionCmd!\n");
        return -1;
    }
    if (LoadMissionScript() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::Init() LoadMissionScript\n");
        return -1;
    }
    // The random missions are read only while their switch is on; with it off, a missing file does
    // not stop the start-up.
    if (CSysFunctionManager::SwitchValue(FO_ENABLENEWRANDOMMISSION) != 0 && LoadMissionRandom() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::Init() LoadMissionRandom\n");
        return -1;
    }
    if (InitTalkMissionNpcList() != 0) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::Init() InitTalkMissionNpcList\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CMissionManager::Init")
}

// Empties the lists first and calls DeleteSelf last, because the steps before it still work on the
// object's members.
void CMissionManager::Destroy() {
    K_GUARD_BEGIN
    ClearMissionCmd();
    ClearMissionScript();
    m_vecMissionAttr.clear();
    m_vecTalkMissionNpc.clear();
    m_setFollowMissionNpc.clear();
    m_vecNpcQuestState.clear();
    m_vecNpcQuestStateTmp.clear();
    ClearMissionRandom();
    DeleteSelf();
    K_GUARD_END(u"CMissionManager::Destroy")
}

// ---- MissionAttr.KDat ------------------------------------------------------

int32_t CMissionManager::LoadMissionAttrData() {
    K_GUARD_BEGIN
    // Slots are made up to the highest id stored (SetMissionAttr): an id
    // past them reads as an empty slot, without 65,536 empty slots written
    // at start-up.
    m_vecMissionAttr.clear();
    const int32_t version = WorldTables::OpenVersion();
    const int32_t regionNo = WorldTables::Region();
    // The region matters only for versions 3 to 6, which pick a column by it. For other versions
    // MissionOpenOffset gives -1 and the region number is not tested.
    if (MissionOpenOffset(version) >= 0 && (regionNo < 0 || regionNo >= kMissionOpenRegions)) {
        // Only regions 0 to 8 have open columns; a larger number would read
        // past the row.
        MissionFiles::Log(LOG_ERROR,
                          u"CMissionManager::LoadMissionAttrData() REGIONNO=%d has no open column (0 to %d)\n", regionNo,
                          kMissionOpenRegions - 1);
        return -1;
    }
    CU16TableReader table(kMissionAttrLine);
    if (MissionFiles::OpenTable(table, MissionFiles::kCommon2, kAttrFileName) != 0) {
        const int32_t region = WorldTables::BaseTableRegion();
        if (region != 0)
            MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionAttrData() Open MissionAttr.KDat Region=%d error\n",
                              region);
        else
            MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionAttrData() Open MissionAttr.KDat error\n");
        return -1;
    }
    KBasicString cols[SMISSIONATTR::kColumns];
    // cols is reused from row to row, so ReadMissionAttrRow must take its values out and keep no
    // pointer to it. The lambda returns true for an accepted row.
    return WorldTables::ReadLines(table, [&] {
        const int32_t count = table.Split(cols, SMISSIONATTR::kColumns);
        return ReadMissionAttrRow(cols, count, table.LineNumber()) == 0;
    });
    K_GUARD_END(u"CMissionManager::LoadMissionAttrData")
}

int32_t CMissionManager::ReadMissionAttrRow(const KBasicString* cols, int32_t count, int32_t lineNumber) {
    K_GUARD_BEGIN
    (void)lineNumber;
    // The reads below use fixed column numbers, so a row that splits into fewer than kColumns
    // parts ends in the fatal assert.
    if (count < SMISSIONATTR::kColumns) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionAttrData() KParseWideStringToToken error![%d][%d]\n",
                          count, SMISSIONATTR::kColumns);
        K_FATAL_ASSERT(kMissionManagerSource, 4417, u"Fatal error!!");
    }
    auto attr = std::make_unique<SMISSIONATTR>();
    attr->nMissionID = cols[0].ToInt();
    attr->nAcceptType = cols[2].ToInt();
    attr->nFlags = cols[3].ToInt();
    attr->nValue4 = cols[4].ToInt();
    attr->nMissionLevel = cols[8].ToInt();
    attr->nValue9 = cols[9].ToInt();
    attr->nBonusKind = cols[10].ToInt();
    attr->bCategory1 = MissionFiles::IsTrueWord(cols[11]);
    const int32_t version = WorldTables::OpenVersion();
    // Versions 1 and 2 open the missions without looking at the columns; a version outside 1 to 6
    // closes them.
    if (version == 1 || version == 2) {
        attr->nOpen = 1;
    } else if (const int32_t offset = MissionOpenOffset(version); offset >= 0) {
        // Three columns per region, then the version's offset: region 2 with version 4 reads
        // column 12 + 3 * 2 + 1 = 19. LoadMissionAttrData has already checked the region number.
        attr->nOpen = cols[kMissionOpenColumn + 3 * WorldTables::Region() + offset].ToInt();
    } else {
        attr->nOpen = 0;
    }
    // Tested here because SetMissionAttr would only return false, and its result is not read
    // below; an id outside the table is to stop the load with an error.
    if (attr->nMissionID < 0 || attr->nMissionID >= kAttrSlots) {
        MissionFiles::Log(LOG_ERROR, u"CMissionManager::LoadMissionAttrData() MissionID=%d outside the table\n",
                          attr->nMissionID);
        ThrowKVectorIndexError(kAttrSlots, attr->nMissionID);
    }
    SetMissionAttr(std::move(attr));
    return 0;
    K_GUARD_END(u"CMissionManager::ReadMissionAttrRow")
}

// ---- the attribute table ---------------------------------------------------

int32_t CMissionManager::GetMissionAttrByID(int32_t missionId, const SMISSIONATTR*& out) {
    K_GUARD_BEGIN
    return Instance()->FindMissionAttr(missionId, out);
    K_GUARD_END(u"CMissionManager::GetMissionAttrByID")
}

// out is set in every case: to null first, then to the record, and it is not null exactly when 0
// is returned. The table keeps ownership, so the pointer ends when the record is replaced or the
// table is cleared.
int32_t CMissionManager::FindMissionAttr(int32_t missionId, const SMISSIONATTR*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    if (missionId < 0 || missionId >= int32_t(m_vecMissionAttr.size())) return -1;
    out = m_vecMissionAttr[size_t(missionId)].get();
    return out ? 0 : -1;
    K_GUARD_END(u"CMissionManager::FindMissionAttr")
}

// The writable counterpart of FindMissionAttr, which reports a missing record by null alone.
SMISSIONATTR* CMissionManager::GetMissionAttrForWrite(int32_t missionId) {
    K_GUARD_BEGIN
    if (missionId < 0 || missionId >= int32_t(m_vecMissionAttr.size())) return nullptr;
    return m_vecMissionAttr[size_t(missionId)].get();
    K_GUARD_END(u"CMissionManager::GetMissionAttrForWrite")
}

bool CMissionManager::SetMissionAttr(std::unique_ptr<SMISSIONATTR> attr) {
    K_GUARD_BEGIN
    if (!attr || attr->nMissionID < 0 || attr->nMissionID >= kAttrSlots) return false;
    const size_t id = size_t(attr->nMissionID);
    // Growing the vector moves the owning pointers, not the records, so pointers already handed
    // out for other missions stay valid.
    if (m_vecMissionAttr.size() <= id) m_vecMissionAttr.resize(id + 1);
    // A second row with the same id replaces and frees the first record, so the last one wins.
    m_vecMissionAttr[id] = std::move(attr);
    return true;
    K_GUARD_END(u"CMissionManager::SetMissionAttr")
}

int32_t CMissionManager::IsMissionEnable(int32_t missionId) const {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    if (FindMissionAttr(missionId, attr) != 0 || attr->nOpen == 0) return 0;
    // Accept type 2 is the only one with a further condition, membership in a guild. Without a
    // main player that condition is not asked and an open mission counts as enabled.
    if (!KPlayerFace::MainPlayer() || attr->nAcceptType != 2) return 1;
    return CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0 ? 1 : 0;
    K_GUARD_END(u"CMissionManager::IsMissionEnable")
}

int32_t CMissionManager::CheckMissionType(int32_t missionId, int32_t mask) const {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    if (FindMissionAttr(missionId, attr) != 0) return 0;
    // The mission must have all bits of mask, not just one: flags 6 with mask 3 leave 2, which is
    // not 3, and give 0. A mask of 0 gives 1 for a mission that has a record.
    return (attr->nFlags & mask) == mask ? 1 : 0;
    K_GUARD_END(u"CMissionManager::CheckMissionType")
}

int32_t CMissionManager::GetMissionCategory(int32_t missionId) const {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    // 0 also stands for a mission without a record, so a caller cannot tell that from a mission
    // without a category.
    return FindMissionAttr(missionId, attr) == 0 ? attr->GetCategory() : 0;
    K_GUARD_END(u"CMissionManager::GetMissionCategory")
}

int32_t CMissionManager::QueryMissionCompleteByAttr(int32_t missionId) const {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    // Only missions with the follow flag can hold up completion here; one without the flag, or
    // without a record, passes with 1. A flagged mission needs follow state 1 and fails without a
    // main player.
    if (FindMissionAttr(missionId, attr) != 0 || !(attr->nFlags & SMISSIONATTR::kFlagFollow)) return 1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player && player.GetFollowMissionState(uint16_t(missionId)) == 1 ? 1 : 0;
    K_GUARD_END(u"CMissionManager::QueryMissionCompleteByAttr")
}

int32_t CMissionManager::CheckBonusMissionEnding(int32_t missionId) const {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (FindMissionAttr(missionId, attr) != 0 || !player) return 0;
    // The list's extension: its bonus quest, then the bonus count and the
    // bonus rounds as the first and second end markers.
    const SMissionDataExt* record = attr->nAcceptType <= 1 ? &player.MissionState()->m_FixMissionDataExt
                                                           : player.GetUnfixMissionDataExt(attr->nAcceptType - 2);
    if (!record || record->wBonusQuestID == 0) return 0;
    // A bonus kind above 1 goes by the rounds, others by the count. Either marker signals the end
    // at 0, which is why a record without a bonus quest is turned away first: its zeroes would
    // look like an ending.
    const uint8_t marker = attr->nBonusKind > 1 ? record->byBonusRounds : record->byBonusCount;
    return marker == 0 ? 1 : 0;
    K_GUARD_END(u"CMissionManager::CheckBonusMissionEnding")
}

int32_t CMissionManager::IsMonsterCollectMission(int32_t missionId) const {
    K_GUARD_BEGIN
    return CMissionMsgManager::Exists() ? CMissionMsgManager::Instance()->IsMonsterCollectMission(uint16_t(missionId)) : 0;
    K_GUARD_END(u"CMissionManager::IsMonsterCollectMission")
}

int32_t CMissionManager::GetMissionAccepType(int32_t missionId) const {
    K_GUARD_BEGIN
    // A mission without an attribute record has no accept type, even when
    // its messages make it a monster-collect mission.
    const SMISSIONATTR* attr = nullptr;
    if (FindMissionAttr(missionId, attr) != 0) return 0;
    // Types from 2 up are returned as stored. For lower ones the stored number is not used: 1
    // means that the mission's messages make it a monster-collect mission, 0 that they do not.
    if (attr->nAcceptType >= 2) return attr->nAcceptType;
    return IsMonsterCollectMission(missionId) ? 1 : 0;
    K_GUARD_END(u"CMissionManager::GetMissionAccepType")
}

int32_t CMissionManager::MinusMissionExp4Difficulty(int32_t experience, int32_t missionId) const {
    K_GUARD_BEGIN
    const SMISSIONATTR* attr = nullptr;
    if (FindMissionAttr(missionId, attr) != 0) return experience;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t level = player ? int32_t(player.GetLev()) : 1;
    // Only class 4, a mission at least 8 levels below the player, loses experience, and
    // monster-collect missions are spared. Without a main player the level counts as 1.
    if (CalcMissionColorClass(level, attr->nMissionLevel) != 4) return experience;
    if (IsMonsterCollectMission(missionId)) return experience;
    // Keeps a tenth, rounded to the nearest whole number by adding 0.5 before the floor: 157
    // becomes 15.7, then 16.2, and gives 16.
    return int32_t(std::floor(float(experience) * 0.1f + 0.5f));
    K_GUARD_END(u"CMissionManager::MinusMissionExp4Difficulty")
}

int32_t CMissionManager::CalcMissionColorClass(int32_t playerLevel, int32_t missionLevel) {
    K_GUARD_BEGIN
    const int64_t d = int64_t(missionLevel) - int64_t(playerLevel);
    if (d >= 6) return 0;
    if (d >= 2) return 1;
    if (d >= -1) return 2;
    if (d >= -7) return 3;
    return 4;
    K_GUARD_END(u"CMissionManager::CalcMissionColorClass")
}

int32_t CMissionManager::CalcMissionColor4PlayerLevDiffer(int32_t playerLevel, int32_t missionLevel, uint32_t& colour) {
    K_GUARD_BEGIN
    const int32_t colourClass = CalcMissionColorClass(playerLevel, missionLevel);
    colour = kMissionClassColour[colourClass];
    return colourClass;
    K_GUARD_END(u"CMissionManager::CalcMissionColor4PlayerLevDiffer")
}

int32_t CMissionManager::GetMissionGoldTypeString(int32_t moneyKind, KBasicString& out) {
    K_GUARD_BEGIN
    Instance();
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (moneyKind == 0 || moneyKind == 1) {
        // Without a string manager out stays as the caller passed it, yet the result is still 0,
        // because the kind itself was valid.
        if (strings) strings->GetStringInfoData(moneyKind == 0 ? 6600u : 6601u, out);
        return 0;
    }
    if (IsDebugOutputOn() && strings) strings->ShowGameMessage(u"DEBUG: CMissionManager::GetMissionGoldTypeString()");
    out = u"[ERRORSTRING]";
    return -1;
    K_GUARD_END(u"CMissionManager::GetMissionGoldTypeString")
}

uint64_t CMissionManager::GetPlyerGoldTotal() {
    K_GUARD_BEGIN
    Instance();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return 0;
    // Both amounts are widened before the addition, so the sum is formed in 64 bits.
    return uint64_t(player.GetGold()) + uint64_t(player.GetSilver());
    K_GUARD_END(u"CMissionManager::GetPlyerGoldTotal")
}

int32_t CMissionManager::CheckEnableMissionRewardItem(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* item = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, item) != 0 || !item) return 0;
    if (item->bOpenInVersion == 0) return 0;
    // Items without bit 0x20 are open to all races and need no look at the race mask.
    if (!(item->dwItemUseFlag & 0x20u)) return 1;
    const uint32_t released = uint32_t(CSysFunctionManager::SwitchValue(FO_RACEMASK));
    // The race number picks a bit of the mask, and & 0x1F keeps the shift within 0 to 31. With a
    // mask of 0x0A, race 3 gives 1 and race 2 gives 0.
    return (released >> (item->byRace & 0x1Fu)) & 1u ? 1 : 0;
    K_GUARD_END(u"CMissionManager::CheckEnableMissionRewardItem")
}

// ---- item-complete flags ---------------------------------------------------

void CMissionManager::SetMissionItemCompleteIsShown(int32_t missionId, int32_t slot, int32_t value) {
    K_GUARD_BEGIN
    CMissionManager* self = Instance();
    // slot may equal kItemCompleteSlots, one past the stored flags: that value addresses the
    // mission as a whole and is handled apart from the real slots.
    if (missionId < 1 || missionId > 65534 || slot < 0 || slot > kItemCompleteSlots) return;
    // Clearing the whole mission removes its entry, so the flags of its single slots go with it.
    if (slot == kItemCompleteSlots && value == 0) {
        self->m_mapItemComplete.erase(missionId);
        return;
    }
    // An existing entry keeps its other flags; only a new one starts zeroed. Storing 0 in a single
    // slot also makes an entry, which reads the same as having none.
    auto& flags = self->m_mapItemComplete.try_emplace(missionId).first->second;  // made zeroed
    if (slot == kItemCompleteSlots)
        flags[0] = 1;
    else
        flags[size_t(slot)] = value;
    K_GUARD_END(u"CMissionManager::SetMissionItemCompleteIsShown")
}

int32_t CMissionManager::IsMissionItemCompleteShown(int32_t missionId, int32_t slot) {
    K_GUARD_BEGIN
    const CMissionManager* self = Instance();
    if (missionId < 1 || missionId > 65534 || slot < 0 || slot > kItemCompleteSlots) return 0;
    const auto found = self->m_mapItemComplete.find(missionId);
    // The whole-mission slot is kept in flag 0, so both read the same value. The lookup uses find
    // and does not add an entry for a mission that is merely asked about.
    return found == self->m_mapItemComplete.end() ? 0 : found->second[size_t(slot == kItemCompleteSlots ? 0 : slot)];
    K_GUARD_END(u"CMissionManager::IsMissionItemCompleteShown")
}

// ---- NPC lists -------------------------------------------------------------

int32_t CMissionManager::InitTalkMissionNpcList() {
    K_GUARD_BEGIN
    m_vecTalkMissionNpc.clear();
    // Without an NPC manager the list stays empty and the result is still 0, so Init goes on.
    if (!CNPCManager::Exists()) return 0;
    CNPCManager* npcs = CNPCManager::Instance();
    // The ids run up to 65534 so that each fits the uint16_t stored in the list.
    for (int32_t id = 0; id <= 65534; ++id) {
        SNPCData* npc = nullptr;
        if (npcs->GetNPCData(id, npc) != 0 || !npc || npc->m_byKind != 51) continue;
        KNPCDescribe* describe = nullptr;
        // For an NPC of kind 51 a missing description is an error, not a reason to skip it: the -1
        // makes Init fail, and the list keeps the NPCs found up to then.
        if (npcs->GetNPCDescribe(id, describe) != 0) {
            MissionFiles::Log(LOG_ERROR, u"CMissionMsgManager::InitTalkMissionNpcList() GetNPCDescribe\n");
            return -1;
        }
        if (!describe) {
            MissionFiles::Log(LOG_ERROR, u"CMissionMsgManager::InitTalkMissionNpcList() pNPCDescribe NULL\n");
            return -1;
        }
        if (describe->CheckNpcMenuItemExist(0, -1)) m_vecTalkMissionNpc.push_back(uint16_t(id));
    }
    return 0;
    K_GUARD_END(u"CMissionManager::InitTalkMissionNpcList")
}

// Collects the NPCs named in the client quest conditions of missions with the follow flag. It
// reads the attribute table, so LoadMissionAttrData must have run before; Init does not call it.
int32_t CMissionManager::InitFollowMissionNPCTable() {
    K_GUARD_BEGIN
    m_setFollowMissionNpc.clear();
    if (!CNPCClientQuestManager::Exists()) return 0;
    const CNPCClientQuestManager* quests = CNPCClientQuestManager::Instance();
    for (size_t id = 0; id < m_vecMissionAttr.size(); ++id) {
        const SMISSIONATTR* attr = m_vecMissionAttr[id].get();
        if (!attr || !(attr->nFlags & SMISSIONATTR::kFlagFollow)) continue;
        std::vector<SNPCClientQuest> conditions;
        // A follow mission without client quest conditions adds no NPC and does not stop the
        // others.
        if (quests->GetNPCClientQuestByQuestID(uint16_t(id), conditions) != 0) continue;
        for (const SNPCClientQuest& c : conditions) m_setFollowMissionNpc.insert(c.wNpcID);
    }
    return 0;
    K_GUARD_END(u"CMissionManager::InitFollowMissionNPCTable")
}
