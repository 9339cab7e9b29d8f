/*
 * Loads the talent table with its translated texts into records keyed by id, and answers which
 * talents a career can learn. Init reads the base table and the translation in step, lays the
 * region's extension rows over the records and then has DigestCareerSkill build the per-career
 * lists, which depend on that order. The low four bits of an id hold the level and the bits above
 * them the talent, a split that the top-level search and the lists rely on. The map owns the
 * records and the lists only borrow them, so both are cleared together.
 */
#include "skills/TalentManager.h"

#include "character/CareerManager.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "skills/SkillTables.h"

REGISTER_KSINGLETON(CTalentManager);

using namespace SkillTables;

namespace {
constexpr const char16_t* kTalentPath = u"..\\RiriData\\Common1\\Talent.KDat";

// The column of the region and edition groups that holds nEnable, or -1
// for an open version that chooses none.
int EnableColumn(int32_t region, int32_t version) {
    // The slot picks one of three adjacent columns in a region's group, and the groups start at
    // column 50. Region 2 with version 4 gives 50 + 6 + 1 = 57; region 8 with version 5 gives 50 +
    // 24 + 2 = 76, the last index of a 77-column row.
    int slot = -1;
    if (version >= 1 && version <= 3) slot = 0;
    else if (version == 4) slot = 1;
    else if (version == 5 || version == 6) slot = 2;
    if (slot < 0) return -1;
    return 50 + 3 * region + slot;
}
}  // namespace

// Attribute kind for each of the columns 13 to 44, found as column minus 13: column 13 gives kind
// 11, column 18 gives kind 0. The order mirrors the table's columns, so moving an entry would
// credit values to another attribute.
const int32_t CTalentManager::kAttrKinds[32] = {11, 12, 13, 14, 15, 0,  1,  21, 20, 27, 26, 18, 24, 19, 25, 22,
                                                23, 16, 17, 46, 28, 29, 30, 31, 32, 33, 36, 37, 38, 39, 40, 41};

CTalentManager::~CTalentManager() { ClearTalents(); }

// Records are deleted through the map alone. A talent can stand in several career lists, so
// deleting through those would free it more than once. Pointers handed out earlier are dead after
// this call.
void CTalentManager::ClearTalents() {
    K_GUARD_BEGIN
    for (auto it = m_mapTalent.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapTalent.Clear();
    for (KVector<STalentData*>* list : m_vecCareerSkill) delete list;
    m_vecCareerSkill.Resize(0);
    K_GUARD_END(u"CTalentManager::ClearTalents")
}

void CTalentManager::Destroy() {
    K_GUARD_BEGIN
    ClearTalents();
    DeleteSelf();
    K_GUARD_END(u"CTalentManager::Destroy")
}

// Only the low 16 bits count, so 0x10012 finds talent 0x0012. An unknown id gives null; the record
// stays owned by the manager.
STalentData* CTalentManager::GetTalentData(uint32_t talentId) {
    K_GUARD_BEGIN
    STalentData** found = m_mapTalent.FindValue(talentId & 0xFFFF);
    return found ? *found : nullptr;
    K_GUARD_END(u"CTalentManager::GetTalentData")
}

// The lists hold level-0 records only. A career past the last list gives null, while one below it
// that no talent names gives an empty list, so callers must handle both.
KVector<STalentData*>* CTalentManager::GetSkillListByCareer(uint32_t career) {
    K_GUARD_BEGIN
    career &= 0xFFFF;
    return int32_t(career) < m_vecCareerSkill.Count() ? m_vecCareerSkill[int32_t(career)] : nullptr;
    K_GUARD_END(u"CTalentManager::GetSkillListByCareer")
}

// Returns 1 when the talent names the career or one of its two nearest ancestors. An unknown
// talent, an absent career manager, a career outside 0 to 65535 and a failed chain look-up each
// give 0, the same answer as "cannot learn".
int CTalentManager::CheckLearnSkillByCareer(uint32_t talentId, int32_t career) {
    K_GUARD_BEGIN
    const STalentData* talent = GetTalentData(talentId);
    if (!talent || !CCareerManager::Exists() || career < 0 || career > 0xFFFF) return 0;
    KVector<SCAREERATTR*> chain;
    if (!CCareerManager::Instance()->GetInheritCareerData(uint16_t(career), chain)) return 0;
    // The career itself, its parent and its grandparent: the last three of the chain.
    for (int32_t i = chain.Count() - 1; i >= 0 && i >= chain.Count() - 3; --i)
        for (uint8_t c : talent->vecCareer)
            if (chain[i] && chain[i]->wCareerID == c) return 1;
    return 0;
    K_GUARD_END(u"CTalentManager::CheckLearnSkillByCareer")
}

// The level bits of the given id are dropped and the levels tried from 15 down, so the first hit
// is the highest. For 0x0123 the search runs from 0x012F to 0x0120. Disabled levels are passed
// over, and -1 means that no level fits.
int32_t CTalentManager::GetSkillTopLevByCareer(uint32_t talentId, int32_t career) {
    K_GUARD_BEGIN
    const uint32_t base = talentId & 0xFFF0;
    for (int level = 15; level >= 0; --level) {
        const STalentData* talent = GetTalentData(base + uint32_t(level));
        if (talent && talent->nEnable != 0 && CheckLearnSkillByCareer(base + uint32_t(level), career))
            return int32_t(base) + level;
    }
    return -1;
    K_GUARD_END(u"CTalentManager::GetSkillTopLevByCareer")
}

// Fills a record from one split row. With overwrite set the record already exists and must carry
// the row's id, which is checked before any field changes; otherwise the id is taken from the row.
// Name and memo are not touched, so an extension row keeps the translated texts.
int CTalentManager::GetParserToken(STalentData* t, const KBasicString* cols, int overwrite) {
    K_GUARD_BEGIN
    if (overwrite) {
        if (Int(cols[0]) != int32_t(t->wTalentID)) {
            Log(LOG_ERROR, u"CTalentManager::GetParserToken TalentExt  wTalentID  Error \n");
            return -1;
        }
    } else {
        t->wTalentID = uint16_t(Int(cols[0]));
    }
    t->strIconName = cols[2];
    t->byCol3 = uint8_t(Int(cols[3]));
    KVector<int32_t> careers;
    ReadIntList(cols[4], u',', 100, careers);
    // An overwritten record still holds the careers of its base row. Without emptying the list
    // first, the new ones would be added to them.
    t->vecCareer.Resize(0);
    for (int32_t c : careers) t->vecCareer.PushBack(uint8_t(c));
    t->nCol5 = Int(cols[5]);
    t->nCol6 = Int(cols[6]);
    t->nCol7 = Int(cols[7]);
    t->byCol8 = uint8_t(Int(cols[8]));
    t->wCol9 = uint16_t(Int(cols[9]));
    t->wCol10 = uint16_t(Int(cols[10]));
    t->wCol11 = uint16_t(Int(cols[11]));
    t->wCol12 = uint16_t(Int(cols[12]));
    t->vecAttr.Resize(0);
    for (int c = 13; c <= 44; ++c) {
        const int32_t value = Int(cols[c]);
        // A zero means the talent does not change that attribute, so only real changes are kept
        // and the list may end up empty.
        if (value != 0) t->vecAttr.PushBack(SAttrChange{kAttrKinds[c - 13], value});
    }
    t->bySkillEffectKind = uint8_t(Int(cols[45]));
    t->wSkillEffectValue = uint16_t(Int(cols[46]));
    // Init has checked the region number; a column past the row is never read.
    const int column = EnableColumn(Region(), OpenVersion());
    // With no column chosen nEnable keeps its value, which for an extension row is the one from
    // the base table.
    if (column >= 50 && column < kTalentColumns) t->nEnable = Int(cols[column]);
    return 0;
    K_GUARD_END(u"CTalentManager::GetParserToken")
}

// The translation row must carry the same id as the base row. A mismatch is logged, and where
// TolerateLangMismatch allows it the texts are stored all the same.
int CTalentManager::LoadTalentMultiLangData(STalentData* talent, const KBasicString* transCols) {
    K_GUARD_BEGIN
    if (Int(transCols[0]) != int32_t(talent->wTalentID)) {
        Log(LOG_ERROR, u"pTalent->wTalentID[%d] != LoadTalentMultiLangData[%d]\n", int32_t(talent->wTalentID),
            Int(transCols[0]));
        if (!TolerateLangMismatch()) return -1;
    }
    talent->strName = transCols[1];
    talent->strMemo = transCols[2];
    return 0;
    K_GUARD_END(u"CTalentManager::LoadTalentMultiLangData")
}

// Returns 0 on success and -1 on the first bad row. Rows loaded before a failure stay in the map
// until the next ClearTalents.
int CTalentManager::Init() {
    K_GUARD_BEGIN
    ClearTalents();
    // Region groups 0-8 lie in the 77 columns; a larger region number has
    // no column of its own and would read past the row.
    if (Region() < 0 || Region() >= kRegionGroups) {
        Log(LOG_ERROR, u"CTalentManager::Init() REGIONNO=%d has no column group in Talent.KDat (0-%d)\n", Region(),
            kRegionGroups - 1);
        // Above 9 the groups would count past the row's 77 columns: the
        // table's own complaint about such a file.
        if (Region() > 9) Log(LOG_ERROR, u"Column Number Not Match, Please Get the Latest talent.dat\n");
        return -1;
    }
    CU16TableReader table(kLineUnits);
    if (OpenBaseTable(table, kTalentPath) != 0) {
        if (BaseTableRegion() == 0)
            Log(LOG_ERROR, u"CTalentManager::Init() Open Talent.KDat error\n");
        else
            Log(LOG_ERROR, u"CTalentManager::Init() Open Talent.KDat  Region=%d  error\n", BaseTableRegion());
        return -1;
    }
    CU16TableReader trans(kLineUnits);
    const KBasicString transPath = TranslationPath(u"Talent");
    if (trans.Open(transPath.c_str()) != 0) {
        Log(LOG_ERROR, u"CTalentManager::Init() Open %s error\n", transPath);
        return -1;
    }
    KBasicString cols[kTalentColumns];
    KBasicString transCols[kTalentTransColumns];
    int32_t lastId = -1;
    for (;;) {
        // One line is taken from each table, so line n of one belongs to line n of the other.
        // Result 1 ends the loop normally; another nonzero result fails the load.
        const int rc = ReadPair(table, trans);
        if (rc == 1) break;
        if (rc != 0) return -1;
        // A comment in either table skips the pair, which keeps the two in step.
        if (table.IsComment() || trans.IsComment()) continue;
        const int count = table.Split(cols, kTalentColumns);
        if (count < kTalentColumns) {
            Log(LOG_ERROR, u"CTalentManager::Init() Error!! nTokenCount=%d, TALENTCOLSIZE=%d\n", count, kTalentColumns);
            return -1;
        }
        auto* talent = new STalentData;
        if (GetParserToken(talent, cols, 0) != 0) {
            delete talent;
            return -1;
        }
        const int transCount = trans.Split(transCols, kTalentTransColumns);
        if (transCount < kTalentTransColumns) {
            Log(LOG_ERROR, u"CTalentManager::Init() Error!! nTokenCount=%d, TALENTMULTILANGCOLSIZE=%d\n", transCount,
                kTalentTransColumns);
            delete talent;
            return -1;
        }
        if (LoadTalentMultiLangData(talent, transCols) != 0) {
            delete talent;
            return -1;
        }
        // The id is copied because the record may be deleted on the next line, before the order
        // check reads it.
        const int32_t id = talent->wTalentID;
        if (!m_mapTalent.InsertUniqueResize(uint32_t(id), talent).inserted) delete talent;
        // Ids must strictly rise, and starting from -1 lets id 0 through. A refused record that
        // did enter the map is not deleted here, since the map owns it by then.
        if (id <= lastId) {
            Log(LOG_DEBUG, u"CTalentManager::Init error wTalentID=%d\n", id);
            return -1;
        }
        lastId = id;
    }
    // Extension rows can replace a talent's careers, so they must be in place before the career
    // lists are built.
    if (LoadTalentExtendData() != 0) return -1;
    DigestCareerSkill();
    return 0;
    K_GUARD_END(u"CTalentManager::Init")
}

// Lays the region's extension rows over existing talents; it adds none. A file that cannot be
// opened counts as success.
int CTalentManager::LoadTalentExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    const KBasicString path = MakeExtensionTablePath(kTalentPath, Region());
    if (table.Open(path.c_str()) != 0) return 0;
    KBasicString cols[kTalentColumns];
    int32_t lastId = -1;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kTalentColumns);
        if (count < kTalentColumns) {
            Log(LOG_ERROR, u"CTalentManager::LoadTalentExtendData() Error!! nTokenCount=%d, TALENTCOLSIZE=%d\n", count,
                kTalentColumns);
            return false;
        }
        const int32_t id = Int(cols[0]);
        // The id reaches the table reduced to 16 bits, as every look-up does;
        // an id that names no talent is refused with its file and line, and
        // one that only matches after the reduction is refused by the
        // overwrite check with its own line.
        STalentData* talent = id >= 0 ? GetTalentData(uint32_t(id)) : nullptr;
        if (!talent) {
            Log(LOG_ERROR, u"CTalentManager::LoadTalentExtendData() %s line %d: wTalentID=%d is not in the table\n",
                table.GetPath(), table.LineNumber(), id);
            return false;
        }
        // Id 65541 reduces to 5 and finds talent 5, but the comparison in here uses the full 65541
        // and refuses the row.
        if (GetParserToken(talent, cols, 1) != 0) return false;
        if (id <= lastId) {
            Log(LOG_DEBUG, u"CTalentManager::LoadTalentExtendData error wTalentID=%d\n", id);
            return false;
        }
        lastId = id;
        return true;
    });
    K_GUARD_END(u"CTalentManager::LoadTalentExtendData")
}

// Expects the empty lists that ClearTalents leaves, because it only appends; a second run would
// enter each talent twice.
void CTalentManager::DigestCareerSkill() {
    K_GUARD_BEGIN
    for (auto it = m_mapTalent.Begin(); !it.IsEnd(); it.Next()) {
        STalentData* talent = it.Value();
        // Ids with level bits set are skipped, so a talent appears once by its level-0 record:
        // 0x0120 is listed, 0x0121 is not.
        if (talent->wTalentID & 0xF) continue;
        // The career id is the index into the lists. Career 7 on an empty vector first creates
        // lists 0 to 7, so that no slot below the count is null.
        for (uint8_t c : talent->vecCareer) {
            while (m_vecCareerSkill.Count() <= int32_t(c)) m_vecCareerSkill.PushBack(new KVector<STalentData*>);
            m_vecCareerSkill[c]->PushBack(talent);
        }
    }
    K_GUARD_END(u"CTalentManager::DigestCareerSkill")
}
