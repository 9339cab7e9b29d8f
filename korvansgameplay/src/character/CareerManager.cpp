/*
 * Holds the career records in a list whose index equals the career id, and answers questions about
 * names, factors and the career tree. Init reads the base table first, then lets a regional
 * extension table overwrite records already there, and links parents to children last. The getters
 * work on that finished list and return pointers or references into it, which stay good until
 * Clear runs, as it does at the start of Init and in Destroy. Queries by race also depend on
 * switches read from CSysFunctionManager at the time of the call.
 */
#include "character/CareerManager.h"

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CCareerManager);

namespace {

constexpr const char16_t* kCareerPath = u"..\\RiriData\\Common1\\Career.KDat";
constexpr const char16_t* kCareerRegionFormat = u"..\\RiriData\\Common1\\Career_R%d.KDat";
constexpr const char16_t* kCareerExtFormat = u"..\\RiriData\\Common1\\CareerExt_R%d.KDat";

float CareerFloatColumn(const KBasicString& text) { return CharacterTables::NarrowFloat(text); }

// The columns of the table's current line: the split stops one past the
// table's count, so a longer line is counted at its tabs for the log line.
int CareerColumnCount(const CU16TableReader& table, int split) {
    return CharacterTables::ColumnCount(table.Line(), split, CCareerManager::kColumns);
}

}  // namespace

CCareerManager::~CCareerManager() { Clear(); }

void CCareerManager::Clear() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecCareer);
    K_GUARD_END(u"CCareerManager::Clear")
}

void CCareerManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    DeleteSelf();
    K_GUARD_END(u"CCareerManager::Destroy")
}

// Gives the career id at the root of a race's tree, so race 2 gives 21. An unknown race gives 0,
// the same value that stands for "no parent" in the records.
uint16_t CCareerManager::BaseCareerOfRace(int32_t race) {
    K_GUARD_BEGIN
    static constexpr uint16_t kBase[5] = {1, 8, 21, 14, 27};
    return race >= 0 && race < 5 ? kBase[race] : 0;
    K_GUARD_END(u"CCareerManager::BaseCareerOfRace")
}

bool CCareerManager::IsRaceReleased(int32_t race) {
    K_GUARD_BEGIN
    if (race < 0 || race > 4) return false;
    // Each race has one bit of the switch: a mask of 5 (binary 101) releases races 0 and 2. The
    // range check above keeps the shift between 0 and 4.
    return (CSysFunctionManager::SwitchValue(FO_RACEMASK) >> race & 1) != 0;
    K_GUARD_END(u"CCareerManager::IsRaceReleased")
}

// Fills one record from the split columns, for both the base and the extension table. On failure
// the record keeps whatever was written before the bad column, so callers have to give up the load
// on -1.
int CCareerManager::GetParserToken(SCAREERATTR& record, const KBasicString* cols, bool extension) {
    K_GUARD_BEGIN
    const uint16_t id = uint16_t(cols[0].ToInt());
    // A base row sets the record's id; an extension row may only change the record it was looked
    // up for, so there the id has to match already.
    if (extension) {
        if (id != record.wCareerID) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::GetParserToken CareerExt wCareerID=%d\n", int32_t(id));
            return -1;
        }
    } else {
        record.wCareerID = id;
    }
    if (WorldTables::GetStringText(cols[2].ToInt(), record.strName) != 0) {
        CharacterTables::Log(LOG_ERROR, u"CCareerManager::GetParserToken A1 ID=%d\n", int32_t(id));
        return -1;
    }
    record.wParentCareerID = uint16_t(cols[3].ToInt());
    record.byFlag2 = uint8_t(cols[4].ToInt());
    record.byFlag1 = uint8_t(cols[5].ToInt());
    // The slots do not follow the column order: slot 1 comes from column 9, slots 2 and 3 from
    // columns 7 and 8. Callers of GetBaseConst see the slot order.
    static constexpr int kBaseColumns[5] = {6, 9, 7, 8, 10};
    for (int i = 0; i < 5; ++i) record.awBaseConst[i] = uint16_t(WideStringToInt(cols[kBaseColumns[i]].c_str()));
    record.fStrFactor = CareerFloatColumn(cols[11]);
    record.fConFactor = CareerFloatColumn(cols[12]);
    record.fAgiFactor = CareerFloatColumn(cols[13]);
    record.fIntFactor = CareerFloatColumn(cols[14]);
    record.fSprFactor = CareerFloatColumn(cols[15]);
    record.strText1 = cols[16];
    record.nChangeEmitterTarget = WideStringToInt(cols[17].c_str());
    record.strText2 = cols[18];
    record.nStringID2 = WideStringToInt(cols[19].c_str());
    // This text is fetched just to prove that the string id exists; the record keeps the id and
    // the text is dropped.
    KBasicString second;
    if (WorldTables::GetStringText(record.nStringID2, second) != 0) {
        CharacterTables::Log(LOG_ERROR, u"CCareerManager::GetParserToken A2 ID=%d\n", record.nStringID2);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CCareerManager::GetParserToken")
}

// Returns 0 when the tables are loaded and linked, -1 otherwise. A failed load leaves the records
// read so far in the list, not yet linked, until the next Clear.
int CCareerManager::Init() {
    K_GUARD_BEGIN
    Clear();
    CU16TableReader table(1024);
    const int32_t region = WorldTables::BaseTableRegion();
    // With a region other than 0, the regional file is offered first and the plain one is the
    // fallback; the load fails if neither opens.
    if (CharacterTables::OpenRegionOrPlain(table, kCareerRegionFormat, kCareerPath, region) != 0) {
        if (region != 0)
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::Init() Open Career.KDat  Region=%d  error\n", region);
        else
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::Init() Open Career.KDat  error\n");
        return -1;
    }
    KBasicString placeholder;
    WorldTables::GetStringText(kPlaceholderNameId, placeholder);
    int32_t last = 0;
    const int rc = CharacterTables::ReadRows(table, [&] {
        // One spare column lets a line that is too long show up in the count.
        KBasicString cols[kColumns + 1];
        const int count = CareerColumnCount(table, table.Split(cols, kColumns + 1));
        if (count != kColumns) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::Init() Column=%d, Correct Column=%d\n", count, kColumns);
            return false;
        }
        // The id is cut to 16 bits before the order check, so 65537 counts as 1 and is refused
        // once any row has been read.
        const int32_t id = int32_t(uint16_t(cols[0].ToInt()));
        if (id <= last) {
            CharacterTables::Log(LOG_DEBUG, u"CCareerManager::Init error wCareerID=%d\n", id);
            return false;
        }
        last = id;
        // Gaps are filled so that index and id stay equal: if the first row has id 3, records 0 to
        // 2 are made with the placeholder name, then record 3. GetCareer returns such fillers as
        // well; bFromTable is what marks a record that had a row.
        while (m_vecCareer.Count() <= id) {
            auto* empty = new SCAREERATTR;
            empty->wCareerID = uint16_t(m_vecCareer.Count());
            empty->strName = placeholder;
            m_vecCareer.PushBack(empty);
        }
        SCAREERATTR& record = *m_vecCareer[id];
        record.bFromTable = 1;
        if (GetParserToken(record, cols, false) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::Init() GetParserToken wCareerID=%d\n", id);
            return false;
        }
        if (record.nChangeEmitterTarget != 0 && record.nChangeEmitterTarget != 1) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::Init() nChangeEmitterTarget=%d\n",
                                 record.nChangeEmitterTarget);
            return false;
        }
        return true;
    });
    if (rc != 0) return -1;
    // The extension has to come before the linking, because its rows can replace a parent id.
    // Linking first would leave children under the old parent.
    if (LoadCareerExtendData() != 0) return -1;
    LinkCareerTree();
    return 0;
    K_GUARD_END(u"CCareerManager::Init")
}

// Sets pParent and vecChildren from the parent ids. The links point at records owned by
// m_vecCareer, and children end up in ascending id order because the loop runs that way.
void CCareerManager::LinkCareerTree() {
    K_GUARD_BEGIN
    for (int32_t i = 1; i < m_vecCareer.Count(); ++i) {
        SCAREERATTR* record = m_vecCareer[i];
        // Parent id 0 marks a root, so record 0 can be nobody's parent.
        if (!record || record->wParentCareerID == 0) continue;
        SCAREERATTR* parent = GetCareer(record->wParentCareerID);
        if (!parent) continue;  // a parent outside the table links nothing
        record->pParent = parent;
        bool present = false;
        for (SCAREERATTR* child : parent->vecChildren) present = present || child == record;
        if (!present) parent->vecChildren.PushBack(record);
    }
    K_GUARD_END(u"CCareerManager::LinkCareerTree")
}

// Applies the region's extension table over the base records, replacing every field that
// GetParserToken reads except the id. Its rows need strictly rising ids of their own, but may skip
// careers.
int CCareerManager::LoadCareerExtendData() {
    K_GUARD_BEGIN
    KBasicString path;
    path.sprintf(kCareerExtFormat, WorldTables::Region());
    CU16TableReader table(1024);
    // The extension is optional: a file that does not open counts as success and leaves the base
    // values in place.
    if (table.Open(path.c_str()) != 0) return 0;
    int32_t last = 0;
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kColumns + 1];
        const int count = CareerColumnCount(table, table.Split(cols, kColumns + 1));
        if (count != kColumns) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::LoadCareerExtendData() Column=%d, Correct Column=%d\n",
                                 count, kColumns);
            return false;
        }
        const int32_t id = int32_t(uint16_t(cols[0].ToInt()));
        if (id <= last) {
            CharacterTables::Log(LOG_DEBUG, u"CCareerManager::LoadCareerExtendData error wCareerID=%d\n", id);
            return false;
        }
        last = id;
        SCAREERATTR* record = GetCareer(uint32_t(id));
        if (!record || !record->bFromTable) {
            // A region row for a career the base table lacks: the load fails
            // rather than the program.
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::LoadCareerExtendData() unknown wCareerID=%d\n", id);
            return false;
        }
        if (GetParserToken(*record, cols, true) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::LoadCareerExtendData() GetParserToken wCareerID=%d\n", id);
            return false;
        }
        if (record->nChangeEmitterTarget != 0 && record->nChangeEmitterTarget != 1) {
            CharacterTables::Log(LOG_ERROR, u"CCareerManager::LoadCareerExtendData() nChangeEmitterTarget=%d\n",
                                 record->nChangeEmitterTarget);
            return false;
        }
        return true;
    });
    K_GUARD_END(u"CCareerManager::LoadCareerExtendData")
}

// A negative id passed by a caller turns into a huge unsigned value and fails the range test, so
// it gives null like any id past the end.
SCAREERATTR* CCareerManager::GetCareer(uint32_t career) {
    K_GUARD_BEGIN
    return career < uint32_t(m_vecCareer.Count()) ? m_vecCareer[int32_t(career)] : nullptr;
    K_GUARD_END(u"CCareerManager::GetCareer")
}

SCAREERATTR* CCareerManager::FactorRecord(uint16_t career, const char16_t* getter) {
    K_GUARD_BEGIN
    SCAREERATTR* record = GetCareer(career & 0xFFu);
    if (!record)
        CharacterTables::Log(LOG_ERROR, u"CCareerManager::%s career=%d outside the table\n", getter, int32_t(career));
    return record;
    K_GUARD_END(u"CCareerManager::FactorRecord")
}

// This getter and the four after it give 0 for a career outside the table, which a caller cannot
// tell from a stored 0 except by the log line.
float CCareerManager::GetStrFactor(uint16_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* r = FactorRecord(career, u"GetStrFactor");
    return r ? r->fStrFactor : 0.0f;
    K_GUARD_END(u"CCareerManager::GetStrFactor")
}
float CCareerManager::GetConFactor(uint16_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* r = FactorRecord(career, u"GetConFactor");
    return r ? r->fConFactor : 0.0f;
    K_GUARD_END(u"CCareerManager::GetConFactor")
}
float CCareerManager::GetAgiFactor(uint16_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* r = FactorRecord(career, u"GetAgiFactor");
    return r ? r->fAgiFactor : 0.0f;
    K_GUARD_END(u"CCareerManager::GetAgiFactor")
}
float CCareerManager::GetIntFactor(uint16_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* r = FactorRecord(career, u"GetIntFactor");
    return r ? r->fIntFactor : 0.0f;
    K_GUARD_END(u"CCareerManager::GetIntFactor")
}
float CCareerManager::GetSprFactor(uint16_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* r = FactorRecord(career, u"GetSprFactor");
    return r ? r->fSprFactor : 0.0f;
    K_GUARD_END(u"CCareerManager::GetSprFactor")
}

// All five values are written even on failure, so out holds zeros when -1 is returned.
int CCareerManager::GetBaseConst(SCareerBaseConst& out, uint16_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* r = FactorRecord(career, u"GetBaseConst");
    for (int i = 0; i < 5; ++i) out.awValue[i] = r ? r->awBaseConst[i] : 0;
    return r ? 0 : -1;
    K_GUARD_END(u"CCareerManager::GetBaseConst")
}

// The low byte selects the record, as in FactorRecord, but a miss is not logged. The result refers
// to the record's own string or to a member, so copy it if it has to outlive a reload.
const KBasicString& CCareerManager::GetCareerName(uint32_t career) {
    K_GUARD_BEGIN
    SCAREERATTR* record = GetCareer(career & 0xFFu);
    return record ? record->strName : m_strNoSuchCareer;
    K_GUARD_END(u"CCareerManager::GetCareerName")
}

// Walks up the parents and returns 1 if other is met. The walk begins at the career itself, so a
// career counts as inheriting from itself.
int CCareerManager::IsInheritCareer(uint16_t career, uint16_t other) {
    K_GUARD_BEGIN
    int32_t steps = 0;  // a parent loop in the data ends the walk
    for (SCAREERATTR* r = GetCareer(career); r && steps <= m_vecCareer.Count(); r = r->pParent, ++steps)
        if (r->wCareerID == other) return 1;
    return 0;
    K_GUARD_END(u"CCareerManager::IsInheritCareer")
}

// Lists the line of descent from the root down to the career: with 3 under 2 under 1, asking for 3
// gives 1, 2, 3. An unknown career returns 0 and leaves out as it was.
int CCareerManager::GetInheritCareerData(uint16_t career, KVector<SCAREERATTR*>& out) {
    K_GUARD_BEGIN
    SCAREERATTR* record = GetCareer(career);
    if (!record) return 0;
    KVector<SCAREERATTR*> chain;
    // The length limit ends the walk if the parents form a loop.
    for (SCAREERATTR* r = record; r && chain.Count() < m_vecCareer.Count(); r = r->pParent) chain.PushBack(r);
    out.Resize(0);
    for (int32_t i = chain.Count() - 1; i >= 0; --i) out.PushBack(chain[i]);
    return 1;
    K_GUARD_END(u"CCareerManager::GetInheritCareerData")
}

// Returns 0 with out untouched for a race not released, otherwise 1, even when the base career is
// missing and the list is empty.
int CCareerManager::GetCareerByRace(int32_t race, KVector<SCAREERATTR*>& out) {
    K_GUARD_BEGIN
    if (!IsRaceReleased(race)) return 0;
    out.Resize(0);
    SCAREERATTR* base = GetCareer(BaseCareerOfRace(race));
    if (!base) return 1;
    out.PushBack(base);
    // The switch sets the depth: below 1 gives the base alone, 1 adds its children, 2 or more adds
    // grandchildren. Each child is followed directly by its own children, so the list is not
    // sorted by tier.
    const int32_t level = CSysFunctionManager::SwitchValue(FO_SETCAREERLEVEL);
    if (level < 1) return 1;
    for (SCAREERATTR* child : base->vecChildren) {
        out.PushBack(child);
        if (level >= 2)
            for (SCAREERATTR* grandChild : child->vecChildren) out.PushBack(grandChild);
    }
    return 1;
    K_GUARD_END(u"CCareerManager::GetCareerByRace")
}

// Lists just the careers two steps below the race's base. Unlike GetCareerByRace, it does not look
// at the career level switch.
int CCareerManager::GetNextCareer(int32_t race, KVector<SCAREERATTR*>& out) {
    K_GUARD_BEGIN
    if (!IsRaceReleased(race)) return 0;
    out.Resize(0);
    SCAREERATTR* base = GetCareer(BaseCareerOfRace(race));
    if (!base) return 1;
    for (SCAREERATTR* child : base->vecChildren)
        for (SCAREERATTR* grandChild : child->vecChildren) out.PushBack(grandChild);
    return 1;
    K_GUARD_END(u"CCareerManager::GetNextCareer")
}
