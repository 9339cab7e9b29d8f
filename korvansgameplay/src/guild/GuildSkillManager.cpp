/*
 * Loads the guild skill table and its effect table, then answers lookups by skill and level and
 * decides whether a player may use a skill. Init empties all state and reads skills before
 * effects; a refused row ends the load with -1, while rows stored before it stay. m_mapGuildSkill
 * owns the rows, and the group and person lists hold plain pointers into it, so those pointers
 * last until Clear or Destroy. SetGuildSkill keeps the map, the lists and the top level of each
 * skill in step. Use checks start from the stored row and add the map, guild, states and rank.
 */
#include "guild/GuildSkillManager.h"

#include <algorithm>

#include "base/CountryWarHooks.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/KStateBase.h"
#include "skills/SkillManager.h"

REGISTER_KSINGLETON(CGuildSkillManager);

namespace {

constexpr int32_t kCountryWarMapType = 12;
constexpr uint16_t kGuardStateID = 8416;
constexpr uint16_t kBannerStateID = 8400;

// Gives -1 so that a check can log its reason and refuse the row in one return statement.
int Fail(const char16_t* format, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, a, b);
    return -1;
}

// Splits a comma list of at most ten integers into out: 0, or -1 when the
// column holds more (the eleventh part is caught, never cut off).
int SplitValues(const KBasicString& column, KVector<int32_t>& out) {
    KBasicString parts[CGuildSkillManager::kMaxListValues + 1];
    const int n = KParseWideStringToToken(column.c_str(), parts, u',', CGuildSkillManager::kMaxListValues + 1);
    if (n > CGuildSkillManager::kMaxListValues) return -1;
    // Values are appended, so the caller passes an empty list. Because the count is checked first,
    // a refused column leaves out as it was.
    for (int i = 0; i < n; ++i) out.PushBack(parts[i].ToInt());
    return 0;
}

// A rank list: at most ten ranks, each 0-5. 0, or -1 (logged).
int SplitRanks(const KBasicString& column, int32_t skillId, KVector<int32_t>& out) {
    if (SplitValues(column, out) < 0)
        return Fail(u"CGuildSkillManager::Init() SkillID[%d] more than %d ranks in a column\n", skillId,
                    CGuildSkillManager::kMaxListValues);
    // The ranks are already in out when they are checked, so after a failure the list may hold a
    // bad rank; the caller drops the whole row.
    for (int32_t i = 0; i < out.Count(); ++i)
        if (out[i] > 5 || out[i] < 0)
            return Fail(u"CGuildSkillManager::Init() KNowSkillID[%d] 會階超過範圍[%d]\n", skillId, out[i]);
    return 0;
}

// The columns of the line just read: the split stops one past the columns a
// row takes, so a longer line is counted by its tabs for its log line.
int ColumnCount(const CU16TableReader& table, int split, int columns) {
    // With 3 columns allowed, a line of six fields is split into 4 parts at most; 4 is over 3, so
    // its five tabs are counted and the result is 6.
    if (split <= columns) return split;
    return 1 + int(std::count(table.Line(), table.Line() + table.LineLength(), u'\t'));
}

bool HasState(const KPawnBase& pawn, uint16_t stateId) {
    // Null entries in the state list are skipped.
    for (KStateBase* state : pawn.m_vecpSkillState)
        if (state && state->GetStateID() == stateId) return true;
    return false;
}

}  // namespace

void CGuildSkillManager::Clear() {
    K_GUARD_BEGIN
    m_mapGuildSkill.clear();
    m_mapSpEff.clear();
    // The lists point at rows the map has just freed, so they must be emptied in the same call,
    // before anything reads them.
    for (auto& list : m_avecGroup) list.clear();
    for (auto& list : m_avecPerson) list.clear();
    // The levels are zeroed in place and the vector keeps its size, since GetGuildSkillLearnMaxLev
    // and SetGuildSkill index it directly by skill id.
    std::fill(m_vecGuildSkillLearnMaxLev.begin(), m_vecGuildSkillLearnMaxLev.end(), 0);
    K_GUARD_END(u"CGuildSkillManager::Clear")
}

int CGuildSkillManager::Init() {
    K_GUARD_BEGIN
    Clear();
    // With the feature switched off this is a success with empty tables: lookups then find nothing
    // and no file needs to exist.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGUILDSKILL)) return 0;
    if (LoadGuildSkillInfo() < 0) return -1;
    // When only the effect table fails, the skill rows already loaded stay in place although Init
    // answers -1.
    return LoadGuildSkillSPEffInfo() < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildSkillManager")
}

void CGuildSkillManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    K_GUARD_END(u"CGuildSkillManager")
}

int CGuildSkillManager::LoadGuildSkillInfo() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kSkillPath) < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildSkillManager::LoadGuildSkillInfo() Cant Find File[%s]\n", kSkillPath);
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine(true);
        // A result of 1 ends the file and is the only successful way out of the loop; a negative
        // one is a read failure.
        if (rc == 1) return 0;
        if (rc < 0) return -1;
        // Declared inside the loop so that each line starts with empty columns, and one longer
        // than a valid row so that a surplus column shows in the count.
        KBasicString columns[kSkillColumns + 1];
        const int count = ColumnCount(table, table.Split(columns, kSkillColumns + 1), kSkillColumns);
        if (ProduceGuildSkillRow(columns, count) < 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s line %d: guild skill row refused\n",
                                                table.GetPath(), table.LineNumber());
            return -1;
        }
    }
    K_GUARD_END(u"CGuildSkillManager::LoadGuildSkillInfo")
}

// Builds the row in a local object and stores it only after the last check, so a refused row
// leaves no trace in the map or the lists. The column count is checked first because the code
// below indexes up to c[15] without looking again. Column 2 is not read.
int CGuildSkillManager::ProduceGuildSkillRow(const KBasicString* c, int32_t count) {
    K_GUARD_BEGIN
    if (count != kSkillColumns)
        return Fail(u"CGuildSkillManager::Init() Field Count=%d, Max=%d\n", count, kSkillColumns);
    auto row = std::make_unique<SGuildSkillRow>();
    const int32_t id = c[0].ToInt(), level = c[1].ToInt();
    row->nKind = c[3].ToInt();
    row->nType = c[4].ToInt();
    row->nValue = c[5].ToInt();
    row->nRequireA = c[6].ToInt();
    row->nRequireB = c[7].ToInt();
    if (SplitRanks(c[8], id, row->vecLearnRank) < 0) return -1;
    if (id < 0 || uint32_t(id) > kMaxSkillID)
        return Fail(u"CGuildSkillManager::Init()  m_vecGuildSkillLearnMaxLev SKILLID[%d] > MAXWORD[%d]\n", id,
                    int32_t(kMaxSkillID));
    // Both numbers are checked before they are narrowed; a level of 256 would otherwise turn into
    // 0 and pass for another row. The skill must also be known to the skill manager at this very
    // level, so that manager has to be loaded before this table.
    if (level < 0 || level > 255 || !CSkillManager::Exists() ||
        !CSkillManager::Instance()->GetSkillData(uint16_t(id), uint8_t(level)))
        return Fail(u"CGuildSkillManager::Init() UnKNowSkillID[%d] Error\n", id);
    row->wSkillID = uint16_t(id);
    row->byLevel = uint8_t(level);
    // Two pairs of item and amount: columns 9 and 10, then 11 and 12.
    for (int pair = 0; pair < 2; ++pair) {
        const int32_t item = c[9 + 2 * pair].ToInt();
        // Zero or a negative item means that the pair is unused, and its amount is ignored.
        if (item <= 0) continue;
        const SITEMATTR* attr = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(item), attr) < 0 || !attr)
            return Fail(u"CGuildSkillManager::Init() UnKNowItem[%d] Error\n", item);
        row->vecNeedItem.PushBack({uint32_t(item), uint32_t(c[10 + 2 * pair].ToInt())});
    }
    row->nDragFlag = c[13].ToInt();
    // The type picks the list that the row goes into, so it is bounded here. A row that is neither
    // group nor person passes: GetGuildSkill finds it, but it enters no list and
    // IsCanUseGuildSkillByRank refuses it.
    if (row->nKind == eGST_Group && (row->nType < 1 || row->nType > 7))
        return Fail(u"CGuildSkillManager::Init() eGST_Group UnKnowSkillType[%d]\n", row->nType);
    if (row->nKind == eGST_Person && (row->nType < 1 || row->nType > 3))
        return Fail(u"CGuildSkillManager::Init() eGST_Group UnKnowSkillLinitType[%d]\n", row->nType);
    // NONE leaves vecRank empty, which the use check reads as open to every rank.
    if (c[14] != KBasicString(u"NONE") && SplitRanks(c[14], id, row->vecRank) < 0) return -1;
    row->dwFlags = uint32_t(c[15].ToInt());
    SetGuildSkill(*row);
    return 0;
    K_GUARD_END(u"CGuildSkillManager::ProduceGuildSkillRow")
}

// Works line by line like the skill loader. The effect ids are not compared with the loaded
// skills.
int CGuildSkillManager::LoadGuildSkillSPEffInfo() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kSpEffPath) < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CGuildSkillManager::LoadGuildSkillSPEffInfo() Cant Find File[%s]\n",
                                            kSpEffPath);
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine(true);
        if (rc == 1) return 0;
        if (rc < 0) return -1;
        KBasicString columns[kSpEffColumns + 1];
        const int count = ColumnCount(table, table.Split(columns, kSpEffColumns + 1), kSpEffColumns);
        if (ProduceGuildSkillSpEff(columns, count) < 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"%s line %d: guild skill effect row refused\n", table.GetPath(),
                                                table.LineNumber());
            return -1;
        }
    }
    K_GUARD_END(u"CGuildSkillManager::LoadGuildSkillSPEffInfo")
}

int CGuildSkillManager::ProduceGuildSkillSpEff(const KBasicString* c, int32_t count) {
    K_GUARD_BEGIN
    if (count != kSpEffColumns)
        return Fail(u"CGuildSkillManager::Init() Field Count=%d, Max=%d\n", count, kSpEffColumns);
    auto record = std::make_unique<SGuildSkillSpEff>();
    const int32_t id = c[0].ToInt();
    // Checked before the cast to 16 bits, where 65536 would become 0 and replace that record.
    if (id < 0 || id > 0xFFFF) return Fail(u"CGuildSkillManager::Init() SpEff ID[%d] out of range\n", id);
    record->wID = uint16_t(id);
    // Both columns feed the same vecValue, the second after the first. The limit of kMaxListValues
    // holds for each column, so a record can carry twice as many.
    for (int col = 1; col <= 2; ++col)
        if (SplitValues(c[col], record->vecValue) < 0)
            return Fail(u"CGuildSkillManager::Init() SpEff ID[%d] more than %d values in a column\n", id,
                        kMaxListValues);
    // A later row with the same id replaces the earlier record and frees it. std::move is only a
    // cast here: the pointer changes hands after the map slot has been found, so wID can still be
    // read.
    m_mapSpEff[record->wID] = std::move(record);
    return 0;
    K_GUARD_END(u"CGuildSkillManager::ProduceGuildSkillSpEff")
}

// Stores a copy of the row under its skill and level, then enters it in the lists of its kind.
void CGuildSkillManager::SetGuildSkill(const SGuildSkillRow& source) {
    K_GUARD_BEGIN
    std::unique_ptr<SGuildSkillRow>& slot = m_mapGuildSkill[Key(source.wSkillID, source.byLevel)];
    // The new row may have another kind or type, so the old one is taken out of all lists before
    // it is overwritten. The assignment reuses the same object, which keeps pointers handed out
    // earlier valid.
    if (slot) {
        // A row that replaces another leaves the lists first.
        const SGuildSkillRow* old = slot.get();
        for (auto* lists : {m_avecGroup, m_avecPerson})
            for (int i = 0; i < (lists == m_avecGroup ? kGroupLists : kPersonLists); ++i)
                std::erase(lists[i], old);
        *slot = source;
    } else {
        slot = std::make_unique<SGuildSkillRow>(source);
    }
    // The row lives on the heap behind a unique_ptr, so this address survives later growth of the
    // map.
    const SGuildSkillRow* row = slot.get();
    if (row->nKind == eGST_Group) {
        // List 0 holds all rows of the kind and the others one type each: a group row of type 3
        // goes into lists 0 and 3.
        m_avecGroup[0].push_back(row);
        if (row->nType >= 1 && row->nType < kGroupLists) m_avecGroup[row->nType].push_back(row);
    } else if (row->nKind == eGST_Person) {
        m_avecPerson[0].push_back(row);
        if (row->nType >= 1 && row->nType < kPersonLists) m_avecPerson[row->nType].push_back(row);
    }
    int32_t& top = m_vecGuildSkillLearnMaxLev[row->wSkillID];
    // Rows may come in any level order: levels 3, 1, 2 leave 3.
    top = std::max<int32_t>(top, row->byLevel);
    K_GUARD_END(u"CGuildSkillManager::SetGuildSkill")
}

// Answers 0 when found and -1 when not. Numbers out of range are treated as not found before a key
// is made of them. row may be null when only the answer matters; otherwise it is written in both
// cases, with null for a miss.
int CGuildSkillManager::GetGuildSkill(uint32_t skillId, uint32_t level, const SGuildSkillRow** row) const {
    K_GUARD_BEGIN
    const auto it = skillId <= kMaxSkillID && level <= 255 ? m_mapGuildSkill.find(Key(skillId, level))
                                                           : m_mapGuildSkill.end();
    const bool found = it != m_mapGuildSkill.end();
    if (row) *row = found ? it->second.get() : nullptr;
    return found ? 0 : -1;
    K_GUARD_END(u"CGuildSkillManager::GetGuildSkill")
}

int CGuildSkillManager::IsGuildSkill(uint32_t skillId, uint32_t level) const {
    K_GUARD_BEGIN
    return GetGuildSkill(skillId, level, nullptr) == 0 ? 1 : 0;
    K_GUARD_END(u"CGuildSkillManager::IsGuildSkill")
}

// 0 stands for an unknown skill as well as for an id above kMaxSkillID.
int32_t CGuildSkillManager::GetGuildSkillLearnMaxLev(uint32_t skillId) const {
    K_GUARD_BEGIN
    return skillId <= kMaxSkillID ? m_vecGuildSkillLearnMaxLev[skillId] : 0;
    K_GUARD_END(u"CGuildSkillManager::GetGuildSkillLearnMaxLev")
}

// Copies the pointers, not the rows. List 0 gives all group skills, 1 and up a single type; out is
// emptied even when the list number is refused.
int CGuildSkillManager::InitGuildSkillPageInfo(int32_t list, std::vector<const SGuildSkillRow*>& out) const {
    K_GUARD_BEGIN
    out.clear();
    if (list < 0 || list >= kGroupLists) return -1;
    out = m_avecGroup[list];
    return 0;
    K_GUARD_END(u"CGuildSkillManager::InitGuildSkillPageInfo")
}

int CGuildSkillManager::GetAllGuildSkillPerson(int32_t list, std::vector<const SGuildSkillRow*>& out) const {
    K_GUARD_BEGIN
    out.clear();
    if (list < 0 || list >= kPersonLists) return -1;
    out = m_avecPerson[list];
    return 0;
    K_GUARD_END(u"CGuildSkillManager::GetAllGuildSkillPerson")
}

// Null for an unknown id; the record stays owned by the map.
const SGuildSkillSpEff* CGuildSkillManager::GetGuildSkillSpEff(uint32_t id) const {
    K_GUARD_BEGIN
    const auto it = m_mapSpEff.find(id);
    return it == m_mapSpEff.end() ? nullptr : it->second.get();
    K_GUARD_END(u"CGuildSkillManager::GetGuildSkillSpEff")
}

// Checks run from the row to the place, then to the guild or state, and last to the rank; the
// first that fails decides the code returned, so their order determines which reason the player
// gets.
int CGuildSkillManager::IsCanUseGuildSkillByRank(int32_t unused, uint32_t skillId, uint32_t level,
                                                 KPlayerBase* player) const {
    K_GUARD_BEGIN
    (void)unused;
    const KPlayerFace face(player);
    const SGuildSkillRow* row = nullptr;
    if (GetGuildSkill(skillId, level, &row) != 0 || !face.GetNowMapData()) return kUseRefused;
    const bool warMap = face.GetNowMapData()->m_eInstanceType == kCountryWarMapType;
    if (row->nKind == eGST_Group) {
        // Group types 1 to 6 work on the country war map only; type 7 passes on any map.
        if (row->nType >= 1 && row->nType <= 6 && !warMap) return 25;
        const uint64_t guild = face.GetGuildID();
        const uint64_t* castle = SCountryWarHooks::LeadingGuildIds();
        // Guild id 0 is turned away first, otherwise a player without a guild would match a zero
        // entry in the array.
        auto among = [&](int from, int to) {
            if (guild == 0 || !castle) return false;
            for (int i = from; i <= to; ++i)
                if (castle[i] == guild) return true;
            return false;
        };
        // Types 1 and 2 each accept one half of the six leading guilds and type 3 accepts both. A
        // guild found at index 4 passes types 1 and 3 but gets 27 for type 2.
        switch (row->nType) {
        case 1: if (!among(3, 5)) return 26; break;
        case 2: if (!among(0, 2)) return 27; break;
        case 3: if (!among(0, 5)) return 28; break;
        case 4: if (!HasState(*face.AsPawn(), kGuardStateID)) return 29; break;
        case 5: if (!HasState(*face.AsPawn(), kBannerStateID)) return 30; break;
        default: break;  // 6: the map alone; 7: no condition
        }
    } else if (row->nKind == eGST_Person) {
        // Person types 2 and 3 have no map condition and go straight on to the rank.
        if (row->nType == 1 && !warMap) return kUseRefused;
    } else {
        return kUseRefused;
    }
    if (row->vecRank.IsEmpty()) return kUseAllowed;
    // The loader admits ranks 0 to 5 only, so the stand-by rank 6 matches no list when there is no
    // guild manager.
    const int32_t rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6;
    for (int32_t i = 0; i < row->vecRank.Count(); ++i)
        if (row->vecRank[i] == rank) return kUseAllowed;
    return kUseWrongRank;
    K_GUARD_END(u"CGuildSkillManager::IsCanUseGuildSkillByRank")
}
