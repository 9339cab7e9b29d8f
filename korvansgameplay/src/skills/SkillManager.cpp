/*
 * Loads the skill records, their translated texts and the career skill trees, and owns them until
 * they are cleared. Init drives it: it empties the old data, reads the skill table in step with
 * its translation table, moves the checked records into a map keyed by skill id and level, then
 * applies the extension table, builds the trees and names the link pictures. The extension step
 * looks its records up in that map, so it must follow the base load. The trees borrow careers and
 * talents from CCareerManager and CTalentManager, which have to hold their data beforehand.
 */
#include "skills/SkillManager.h"

#include <vector>

#include "base/KPlayerFace.h"
#include "base/SkillItemHooks.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "files/FileIO.h"
#include "skills/SkillTables.h"
#include "skills/TalentManager.h"

REGISTER_KSINGLETON(CSkillManager);

using namespace SkillTables;

namespace {

// Besides naming the base table, this path is the stem from which the regional and extension paths
// are made.
constexpr const char16_t* kSkillPath = u"..\\RiriData\\Common2\\Skill.KDat";
constexpr const char16_t* kSkillTreePath = u"..\\RiriData\\ClientSide1\\SkillTree.dat";

void ReadU16List(const char16_t* text, const char16_t* end, char16_t delimiter, int maxParts, bool dropZero,
                 KVector<uint16_t>& out) {
    // Scratch list kept per thread, so that parsing many rows does not build a new list for each
    // column. ReadIntList empties it first, so nothing of an earlier call remains.
    thread_local KVector<int32_t> values;
    ReadIntList(text, end, delimiter, maxParts, values);
    out.Resize(0);
    // The zero test runs on the full 32-bit value, before it is narrowed. With dropZero "3,0,7"
    // gives {3, 7}, otherwise {3, 0, 7}; a dropped zero still counts towards maxParts.
    for (int32_t v : values)
        if (!dropZero || v != 0) out.PushBack(uint16_t(v));
}

void ReadU16List(const KBasicString& text, char16_t delimiter, int maxParts, bool dropZero, KVector<uint16_t>& out) {
    ReadU16List(text.c_str(), text.c_str() + text.Length(), delimiter, maxParts, dropZero, out);
}

// Logs the specific reason, then the common line, and gives -1 so that a caller can return the
// call itself. It frees nothing: callers delete their half-built tree first.
int TreeError(const char16_t* text) {
    Log(LOG_ERROR, text);
    Log(LOG_ERROR, u"CSkillManager::LoadSkillTreeData() return bDataError\n");
    return -1;
}

}  // namespace

// Answers 1 when the class is one the skill lists, the pawn wears an item in the matching slot,
// and that item is known and usable; otherwise 0. An empty class list therefore gives 0 for every
// class.
int SSkillAttr::CheckEquipClass(uint16_t equipClass, KPlayerBase* pawn, int32_t altSlot) const {
    K_GUARD_BEGIN
    bool listed = false;
    for (uint16_t c : vecEquipClass) listed = listed || c == equipClass;
    if (!listed || !pawn) return 0;
    // The slot the item table gives the class; the main-hand slot 6 is
    // replaced by the caller's slot (the off-hand check asks with 8).
    int32_t slot = SSkillItemHooks::EquipSlotOf(equipClass);
    if (slot == 6) slot = altSlot;
    CCompItemData* worn = nullptr;
    // Both the result 100 and a non-null item are required before the item's id is read.
    if (KPlayerFace(pawn).GetDollEquip(slot, worn) != 100 || !worn) return 0;
    const uint32_t itemId = SSkillItemHooks::ItemIdOf(worn);
    if (!SSkillItemHooks::ItemKnown(itemId)) return 0;
    // CheckItemUsable reports a usable item as 0, so the result is turned round here.
    return KPlayerFace(pawn).CheckItemUsable(itemId) == 0 ? 1 : 0;
    K_GUARD_END(u"SSkillAttr::CheckEquipClass")
}

// The tree owns its nodes alone. The career and the talents in its cells are borrowed pointers and
// must not be deleted here.
SSkillTreeData::~SSkillTreeData() {
    for (SSkillTreeNode* node : vecNode) delete node;
}

CSkillManager::~CSkillManager() { ClearSkills(); }

// Frees the records, trees and picture names through the pointers before emptying each container.
// Every container is left empty, so a second call, such as the destructor's after Destroy, finds
// nothing to delete.
void CSkillManager::ClearSkills() {
    K_GUARD_BEGIN
    for (auto it = m_mapSkill.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapSkill.Clear();
    // The remembered iterator would otherwise still refer to an entry that has just been removed.
    m_itLast = m_mapSkill.End();
    for (SSkillTreeData* tree : m_vecSkillTree) delete tree;
    m_vecSkillTree.Resize(0);
    for (KBasicString* name : m_vecLinkPicLit) delete name;
    m_vecLinkPicLit.Resize(0);
    for (KBasicString* name : m_vecLinkPicUnlit) delete name;
    m_vecLinkPicUnlit.Resize(0);
    m_vecHusbandWifeSkill.Resize(0);
    K_GUARD_END(u"CSkillManager::ClearSkills")
}

void CSkillManager::Destroy() {
    K_GUARD_BEGIN
    ClearSkills();
    // Must stay the last use of the object, as no member may be touched after it.
    DeleteSelf();
    K_GUARD_END(u"CSkillManager::Destroy")
}

// Walks the trees in load order and returns the first one for the career, or null when there is
// none. The tree stays owned by the manager and dies with the next ClearSkills.
SSkillTreeData* CSkillManager::GetSkillTreeData(uint16_t careerId, int32_t) {
    K_GUARD_BEGIN
    for (SSkillTreeData* tree : m_vecSkillTree)
        if (tree->pCareer && tree->pCareer->wCareerID == careerId) return tree;
    return nullptr;
    K_GUARD_END(u"CSkillManager::GetSkillTreeData")
}

void CSkillManager::ProduceIndexKey(const SSkillAttr* skill, KVector<int32_t>& keys) {
    K_GUARD_BEGIN
    const int32_t key = int32_t(skill->GetKey());
    // Keys must rise strictly: after 81 both 81 and 80 are reported, while 82 is accepted.
    // Comparing with the last key is enough, because the earlier ones were checked in the same
    // way.
    if (keys.Count() > 0 && key <= keys[keys.Count() - 1]) {
        Log(LOG_ERROR,
            u"[ERROR][CSkillManager::ProduceIndexKey] Project Setting ERROR!!! Serial Number ID = %d Not sorted by "
            u"order, or unnecessary empty lines at EOF\n",
            key);
        K_FATAL_ASSERT(u"src\\SkillManager", 1112, u"");
    }
    keys.PushBack(key);
    K_GUARD_END(u"CSkillManager::ProduceIndexKey")
}

// Turns one split row into a record. With overwrite 0 the row sets the id and level; otherwise it
// must name the record's own id and level, and then replaces the remaining table fields. Name and
// memo are not touched, as they come from the translation table. A failure can come after some
// fields are written, so callers must not go on using the record as loaded.
int CSkillManager::GetParserToken(SSkillAttr* s, const KBasicString* cols, int overwrite) {
    K_GUARD_BEGIN
    if (overwrite) {
        // Checked before anything is written, so a row meant for another skill cannot alter this
        // one, and the record keeps the key under which the map holds it.
        if (Int(cols[0]) != int32_t(s->wSkillID)) {
            Log(LOG_ERROR, u"CSkillManager::GetParserToken SkillExt  wSkillID  Error \n");
            return -1;
        }
        if (Int(cols[3]) != int32_t(s->byLev)) {
            Log(LOG_ERROR, u"CSkillManager::GetParserToken SkillExt  wSkillLev  Error \n");
            return -1;
        }
    } else {
        s->wSkillID = uint16_t(Int(cols[0]));
        s->byLev = uint8_t(Int(cols[3]));
    }
    s->strIconName = cols[2];
    s->wCostFlag = uint16_t(Int(cols[4]));
    s->wCostMP = uint16_t(Int(cols[5]));
    s->wCostHP = uint16_t(Int(cols[6]));
    s->wCostFamiliarity = uint16_t(Int(cols[7]));
    s->nCostItemID = Int(cols[8]);
    s->byCostItemCount = uint8_t(Int(cols[9]));
    // Zeros are kept in this list, unlike in the state lists below, so a class 0 in the table can
    // be matched by CheckEquipClass.
    ReadU16List(cols[10], u',', SSkillAttr::kMaxEquipClass, false, s->vecEquipClass);
    s->byRestrictKind = uint8_t(Int(cols[11]));
    s->byUseFlag = uint8_t(Int(cols[12]));
    s->wMinDistance = uint16_t(Int(cols[13]));
    s->wMaxDistance = uint16_t(Int(cols[14]));
    {
        const char16_t* begins[2];
        const char16_t* ends[2];
        const int count =
            SplitRanges(cols[15].c_str(), cols[15].c_str() + cols[15].Length(), u';', 2, begins, ends);
        // Both lists are emptied first, since an overwriting row may have fewer parts than the row
        // before it. "3,0,7;12" gives A = {3, 7} and B = {12}; "3" alone leaves B empty.
        s->vecNeedStateA.Resize(0);
        s->vecNeedStateB.Resize(0);
        if (count >= 1) ReadU16List(begins[0], ends[0], u',', 100, true, s->vecNeedStateA);
        if (count >= 2) ReadU16List(begins[1], ends[1], u',', 100, true, s->vecNeedStateB);
    }
    s->wStateCheckMode = uint16_t(Int(cols[16]));
    s->wEffectType = uint16_t(Int(cols[18]));
    s->byActiveType = uint8_t(Int(cols[19]));
    s->bEndContinue = Int(cols[21]) != 0;
    s->wCol22 = uint16_t(Int(cols[22]));
    s->wTargetType = uint8_t(Int(cols[23]));
    // This target type needs two radii in the column, so "3,8" gives byRange1 = 3 and byRange2 =
    // 8. The other types read a single number and set byRange2 to 0, which also removes a second
    // radius left by an earlier row.
    if (s->wTargetType == ESFT_SelfCircleRange) {
        KBasicString radii[2];
        if (KParseWideStringToToken(cols[24].c_str(), radii, u',', 2) != 2) {
            Log(LOG_ERROR, u"CSkillManager::GetParserToken wTargetType[ESFT_SelfCircleRange] Radius Set Error \n");
            return -1;
        }
        s->byRange1 = uint8_t(KWtol(radii[0].c_str()));
        s->byRange2 = uint8_t(KWtol(radii[1].c_str()));
    } else {
        s->byRange1 = uint8_t(Int(cols[24]));
        s->byRange2 = 0;
    }
    s->wTargetFlag = uint16_t(Int(cols[25]));
    s->wCol26 = uint16_t(Int(cols[26]));
    ReadU16List(cols[39], u',', 100, true, s->vecGiveState);
    s->nCol42 = Int(cols[42]);
    s->nCol44 = Int(cols[44]);
    s->nProcessMsgID = Int(cols[46]);
    s->nFinishMsgID = Int(cols[48]);
    s->wCoolDownID = uint16_t(Int(cols[49]));
    s->fCoolDown = cols[50].ToFloat();
    s->bShowProcessBar = Int(cols[51]) != 0;
    s->fCastTime = cols[52].ToFloat();
    s->fCol53 = cols[53].ToFloat();
    s->byLaunchKind = uint8_t(Int(cols[54]));
    ReadFloatList(cols[55], u',', 16, s->vecHitTime);
    s->wCol56 = uint16_t(Int(cols[56]));
    s->wMotionID = uint16_t(Int(cols[57]));
    struct SPackColumn {
        SEffectPack& pack;
        const char16_t* error;
    };
    const SPackColumn packs[4] = {
        {s->oSkCastEffect, u"CSkillManager::GetParserToken Open wSkillID=%d oSkCastEffect error\n"},
        {s->oSkLaunchEffect, u"CSkillManager::GetParserToken Open wSkillID=%d oSkLaunchEffect error\n"},
        {s->oSkHitEffect, u"CSkillManager::GetParserToken Open wSkillID=%d oSkHitEffect error\n"},
        {s->oSkHitInvolveEffect, u"CSkillManager::GetParserToken Open wSkillID=%d oSkHitInvolveEffect error\n"},
    };
    for (int i = 0; i < 4; ++i) {
        // Set again for each row, because an overwriting row may meet a flag that the base row had
        // cleared.
        packs[i].pack.bScaleWithOwner = 1;
        if (!packs[i].pack.ParseColumn(cols[58 + i])) {
            Log(LOG_ERROR, packs[i].error, int32_t(s->wSkillID));
            return -1;
        }
    }
    const uint8_t target = s->wTargetType;
    // These exceptions must come after the loop, which sets all four flags to 1. They depend on
    // the target type and launch kind of the same row, both read above.
    if (target == 1 || target == 3 || target == 4 || target == 12) s->oSkHitEffect.bScaleWithOwner = 0;
    if (s->byLaunchKind == 1 || s->byLaunchKind == 4 || s->byLaunchKind == 5) s->oSkLaunchEffect.bScaleWithOwner = 0;
    s->byBarStyle = uint8_t(Int(cols[62]));
    s->bySkillKind = uint8_t(Int(cols[63]));
    ReadIntList(cols[64], u',', 16, s->vecParam);
    s->nSkillPage = Int(cols[66]);
    s->byCol68 = uint8_t(Int(cols[68]));
    s->bCol69 = Bool(cols[69]);
    s->nCol70 = Int(cols[70]);
    return 0;
    K_GUARD_END(u"CSkillManager::GetParserToken")
}

// Takes name and memo from the translation row paired with this skill. When the configuration
// tolerates a mismatch, it is still logged, and the texts of the differing row are used all the
// same.
int CSkillManager::LoadSkillMultiLangData(SSkillAttr* skill, const KBasicString* transCols) {
    K_GUARD_BEGIN
    // Each mismatch that is not tolerated ends the row at once: a wrong id
    // is not also reported as a wrong level.
    if (Int(transCols[0]) != int32_t(skill->wSkillID)) {
        Log(LOG_ERROR, u"pSkillAttr->wSkillID[%d] != LoadSkillMultiLangData[%d]\n", int32_t(skill->wSkillID),
            Int(transCols[0]));
        if (!TolerateLangMismatch()) return -1;
    }
    if (Int(transCols[1]) != int32_t(skill->byLev)) {
        Log(LOG_ERROR, u"pSkillAttr->wSkillID[%d] byLev[%d] != LoadSkillMultiLangData[%d] nLev[%d]\n",
            int32_t(skill->wSkillID), int32_t(skill->byLev), Int(transCols[0]), Int(transCols[1]));
        if (!TolerateLangMismatch()) return -1;
    }
    skill->strName = transCols[2];
    skill->strMemo = transCols[3];
    return 0;
    K_GUARD_END(u"CSkillManager::LoadSkillMultiLangData")
}

int CSkillManager::Init() {
    K_GUARD_BEGIN
    ClearSkills();
    CU16TableReader table(kLineUnits);
    if (OpenBaseTable(table, kSkillPath) != 0) {
        if (BaseTableRegion() == 0)
            Log(LOG_ERROR, u"CSkillManager::Init() Open Skill.KDat error\n");
        else
            Log(LOG_ERROR, u"CSkillManager::Init() Open Skill.KDat  Region=%d  error\n", BaseTableRegion());
        return -1;
    }
    CU16TableReader trans(kLineUnits);
    const KBasicString transPath = TranslationPath(u"Skill");
    if (trans.Open(transPath.c_str()) != 0) {
        Log(LOG_ERROR, u"CSkillManager::Init() Open %s error\n", transPath);
        return -1;
    }
    std::vector<KBasicString> cols(kSkillColumns);
    KBasicString transCols[kSkillTransColumns];
    bool first = true;
    int32_t lastId = 0, lastLev = 0;
    // The records go into the key map once the table has been read, so that
    // the map's nodes lie together and a look-up touches little memory.
    struct SLoaded {
        KVector<SSkillAttr*> list;
        // Covers the early returns: records already in the list are freed when Init leaves before
        // handing them to the map. A record not yet in the list must be deleted by the failing
        // branch itself.
        ~SLoaded() {
            for (SSkillAttr* skill : list) delete skill;
        }
    } pending;
    KVector<SSkillAttr*>& loaded = pending.list;
    for (;;) {
        const int rc = ReadPair(table, trans);
        if (rc == 1) break;
        if (rc != 0) return -1;
        // A comment in either table skips the line in both, which keeps the two readers on the
        // same row.
        if (table.IsComment() || trans.IsComment()) continue;
        const int count = table.Split(cols.data(), kSkillColumns);
        if (count < kSkillColumns) {
            Log(LOG_ERROR, u"CSkillManager::Init() Error!! nTokenCount=%d, SKILLCOLSIZE=%d\n", count, kSkillColumns);
            return -1;
        }
        auto* skill = new SSkillAttr;
        if (GetParserToken(skill, cols.data(), 0) != 0) {
            delete skill;
            return -1;
        }
        const int transCount = trans.Split(transCols, kSkillTransColumns);
        if (transCount < kSkillTransColumns) {
            Log(LOG_ERROR, u"CSkillManager::Init() Error!! nTokenCount=%d, SKILLMULTILANGCOLSIZE=%d\n", transCount,
                kSkillTransColumns);
            delete skill;
            return -1;
        }
        if (LoadSkillMultiLangData(skill, transCols) != 0) {
            delete skill;
            return -1;
        }
        const int32_t id = skill->wSkillID, lev = skill->byLev;
        // Levels share the key's low four bits: a higher one would take
        // another skill's key.
        if (lev > kMaxLevel) {
            Log(LOG_ERROR, u"CSkillManager::Init() wSkillID=%d byLev=%d: the level does not fit the skill key (0-%d)\n",
                id, lev, int32_t(kMaxLevel));
            delete skill;
            return -1;
        }
        // The first row has no predecessor to be compared with, so it alone may start at level 0.
        if (!first) {
            if (id < lastId) {
                Log(LOG_DEBUG, u"CSkillManager::Init error wSkillID=%d\n", id);
                delete skill;
                return -1;
            }
            // Within one id the levels must rise, and a later id may not begin at level 0. After
            // (5,1) the rows (5,2) and (7,1) pass, while (5,1) and (7,0) fail.
            if ((id == lastId && lev <= lastLev) || (id != lastId && lev == 0)) {
                Log(LOG_DEBUG, u"CSkillManager::Init error 2 wSkillID=%d\n", id);
                delete skill;
                return -1;
            }
        }
        first = false;
        lastId = id;
        lastLev = lev;
        const int32_t page = skill->nSkillPage;
        // From here the list owns the record, so the code below must not delete it.
        loaded.PushBack(skill);
        if (page == 4) {
            // Page 4 skills are gathered into one entry per id. The first row seen makes the
            // entry, with level 3 storing 3 and 2, and level 0 storing 0 and 0. Each further row
            // of that id raises nTopLev by one, whatever its own level is.
            SHusbandWifeSkill* found = nullptr;
            for (SHusbandWifeSkill& entry : m_vecHusbandWifeSkill)
                if (entry.nSkillID == id) found = &entry;
            if (found)
                ++found->nTopLev;
            else
                m_vecHusbandWifeSkill.PushBack(SHusbandWifeSkill{id, lev, lev > 0 ? lev - 1 : 0});
        }
    }
    // Sizes the map for all records at once, so that it need not grow step by step during the
    // inserts.
    m_mapSkill.Rehash(uint32_t(loaded.Count()));
    for (SSkillAttr* skill : loaded)
        if (!m_mapSkill.InsertUniqueResize(skill->GetKey(), skill).inserted) delete skill;  // the first record stays
    // Ownership has passed to the map. Without emptying the list, its destructor would delete the
    // records the map now holds.
    loaded.Resize(0);
    // The order matters here: extension rows overwrite records found in the map, so the map must
    // be filled before this call.
    if (LoadSkillExtendData() != 0) return -1;
    if (LoadSkillTreeData() != 0) return -1;
    FillLinkPictures();
    return 0;
    K_GUARD_END(u"CSkillManager::Init")
}

// Applies the extension table over records already loaded. It cannot add a skill: a row whose id
// and level are not in the map is refused. The rows must follow the same order rule as the base
// table.
int CSkillManager::LoadSkillExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    const KBasicString path = MakeExtensionTablePath(kSkillPath, Region());
    // The extension table is optional, so failing to open it counts as success.
    if (table.Open(path.c_str()) != 0) return 0;
    std::vector<KBasicString> cols(kSkillColumns);
    bool first = true;
    int32_t lastId = 0, lastLev = 0;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols.data(), kSkillColumns);
        if (count < kSkillColumns) {
            Log(LOG_ERROR, u"CSkillManager::LoadSkillExtendData() Error!! nTokenCount=%d, SKILLCOLSIZE=%d\n", count,
                kSkillColumns);
            return false;
        }
        const int32_t id = Int(cols[0]), lev = Int(cols[3]);
        // The range is tested before narrowing. Otherwise id 65541 would be cut to 5 and the row
        // would overwrite skill 5.
        SSkillAttr* skill = (id >= 0 && id <= 0xFFFF && lev >= 0 && lev <= kMaxLevel)
                                ? GetSkillData(uint16_t(id), uint8_t(lev))
                                : nullptr;
        if (!skill || GetParserToken(skill, cols.data(), 1) != 0) return false;
        if (!first) {
            if (id < lastId) {
                Log(LOG_DEBUG, u"CSkillManager::LoadSkillExtendData error wSkillID=%d\n", id);
                return false;
            }
            if ((id == lastId && lev <= lastLev) || (id != lastId && lev == 0)) {
                Log(LOG_DEBUG, u"CSkillManager::LoadSkillExtendData error 2 wSkillID=%d\n", id);
                return false;
            }
        }
        first = false;
        lastId = id;
        lastLev = lev;
        return true;
    });
    K_GUARD_END(u"CSkillManager::LoadSkillExtendData")
}

int CSkillManager::LoadSkillTreeData() {
    K_GUARD_BEGIN
    CU16TableReader file(kTreeLineUnits);
    const KBasicString regional = MakeRegionTablePath(kSkillTreePath, BaseTableRegion());
    // The regional file is tried first and the common one serves as fallback; a negative result
    // means neither opened.
    if (file.OpenFirst({regional.c_str(), kSkillTreePath}) < 0) {
        Log(LOG_ERROR, u"CSkillManager::LoadSkillTreeData() Open SkillTree.dat  Region=%d  error\n", BaseTableRegion());
        return -1;
    }
    std::vector<KBasicString> tokens(kTreeTokens);
    for (;;) {
        const int rc = file.ReadLine(false);
        if (rc == 1) return 0;
        if (rc != 0) return -1;
        // One header line per career. The block reader then takes its node lines from the same
        // file, so the next turn of this loop stands at the following header.
        const int count = file.Split(tokens.data(), kTreeTokens, u' ');
        if (count <= 0) {
            Log(LOG_ERROR, u"CSkillManager::LoadSkillTreeData() else nTokenCount=%d\n", count);
            continue;
        }
        bool failed = false;
        if (ReadSkillTreeBlock(file, tokens.data(), count, failed) != 0 || failed) return -1;
    }
    K_GUARD_END(u"CSkillManager::LoadSkillTreeData")
}

// Builds the tree of one career from a header and its node lines. In the header "12 0 0 2 0:1:0
// 3:1:0:450", career 12 has two node lines and two cells, the second holding talent 450. Cells are
// completed first, then nodes refer to them by index. The tree joins m_vecSkillTree at the end, so
// every failure before that has to delete it.
int CSkillManager::ReadSkillTreeBlock(CU16TableReader& file, const KBasicString* tokens, int count, bool& failed) {
    K_GUARD_BEGIN
    const int32_t careerId = Int(tokens[0]);
    KVector<SCAREERATTR*> chain;
    // The range test precedes the cast to 16 bits, and the count test guards the access to the
    // last chain element below.
    if (careerId < 0 || careerId > 0xFFFF || !CCareerManager::Exists() ||
        !CCareerManager::Instance()->GetInheritCareerData(uint16_t(careerId), chain) || chain.Count() == 0) {
        Log(LOG_ERROR, u"CSkillManager::LoadSkillTreeData() return GetInheritCareerData\n");
        return -1;
    }
    CTalentManager* talents = CTalentManager::Instance();
    auto* tree = new SSkillTreeData;
    // The chain runs from the root career to the requested one, so its last element is the career
    // this tree belongs to.
    tree->pCareer = chain[chain.Count() - 1];
    tree->byHeader1 = count > 1 ? uint8_t(Int(tokens[1])) : 0;
    tree->byHeader2 = count > 2 ? uint8_t(Int(tokens[2])) : 0;
    const int32_t nodeLines = count > 3 ? Int(tokens[3]) : 0;
    KVector<uint32_t> explicitIds;
    for (int i = 4; i < count; ++i) {
        KBasicString parts[4];
        const int n = KParseWideStringToToken(tokens[i].c_str(), parts, u':', 4);
        if (n < 3) {
            Log(LOG_ERROR, u"CSkillManager::LoadSkillTreeData() GetInheritCareerData for A KParseWideStringToToken 2\n");
            delete tree;
            return -1;
        }
        SSkillTreeCell cell{uint8_t(KWtol(parts[0].c_str())), uint8_t(KWtol(parts[1].c_str())),
                            uint8_t(KWtol(parts[2].c_str())), nullptr};
        // A cell of three parts has no talent and keeps a null pTalent, which is why the searches
        // below test the pointer first.
        if (n == 4) {
            const uint32_t talentId = uint32_t(KWtol(parts[3].c_str())) & 0xFFFF;
            cell.pTalent = talents->GetTalentData(talentId);
            if (!cell.pTalent) continue;  // a talent the table lacks is dropped
            explicitIds.PushBack(talentId);
        }
        tree->vecCell.PushBack(cell);
    }
    // The career chain's talents, root first: those not placed explicitly
    // fill row 0 from column 0 on.
    int32_t autoColumn = 0;
    for (SCAREERATTR* career : chain) {
        KVector<STalentData*>* list = career ? talents->GetSkillListByCareer(career->wCareerID) : nullptr;
        if (!list) continue;
        for (STalentData* talent : *list) {
            bool placed = false;
            // Each match uses up one entry, so what remains after the chain is walked are placed
            // talents it does not have. With 40 and 50 placed and a chain holding 40 and 60, 40
            // keeps its cell, 60 gets an automatic one and 50 remains.
            for (int32_t e = 0; e < explicitIds.Count() && !placed; ++e)
                if (explicitIds[e] == talent->wTalentID) {
                    explicitIds.EraseAt(e);
                    placed = true;
                }
            if (!placed) tree->vecCell.PushBack(SSkillTreeCell{uint8_t(autoColumn++), 0, 0, talent});
        }
    }
    // A talent placed explicitly that the career chain does not have loses its cell.
    for (uint32_t id : explicitIds)
        for (int32_t c = 0; c < tree->vecCell.Count(); ++c)
            if (tree->vecCell[c].pTalent && tree->vecCell[c].pTalent->wTalentID == id) {
                // Erasing shifts the cells behind it, so it has to be finished before the node
                // lines store cell indices.
                tree->vecCell.EraseAt(c);
                break;
            }
    std::vector<KBasicString> nodeTokens(kTreeTokens);
    for (int32_t line = 0; line < nodeLines; ++line) {
        const int rc = file.ReadLine(false);
        if (rc < 0) {
            delete tree;
            return -1;
        }
        // The header promised more node lines, so the end of the file is an error here, whereas
        // between blocks it ends the load normally.
        if (rc == 1) {
            delete tree;
            return TreeError(u"CSkillManager::LoadSkillTreeData() bDataError 1---\n");
        }
        const int n = file.Split(nodeTokens.data(), kTreeTokens, u' ');
        if (n <= 0) {
            delete tree;
            return TreeError(u"CSkillManager::LoadSkillTreeData() bDataError 2\n");
        }
        auto* node = new SSkillTreeNode;
        // The tree owns the node from this point, so deleting the tree on a later error frees the
        // node too.
        tree->vecNode.PushBack(node);
        const uint32_t talentId = uint32_t(Int(nodeTokens[0])) & 0xFFFF;
        // A new node starts with a negative index, so the loop stops at the first cell holding the
        // talent. If none does, the index stays negative and the load fails.
        for (int32_t c = 0; c < tree->vecCell.Count() && node->nCellIndex < 0; ++c)
            if (tree->vecCell[c].pTalent && tree->vecCell[c].pTalent->wTalentID == talentId) node->nCellIndex = c;
        if (node->nCellIndex < 0) {
            delete tree;
            return TreeError(u"CSkillManager::LoadSkillTreeData() bDataError 3\n");
        }
        for (int t = 1; t < n; ++t) {
            KBasicString pair[2];
            if (KParseWideStringToToken(nodeTokens[t].c_str(), pair, u':', 2) < 2) {
                delete tree;
                return TreeError(u"CSkillManager::LoadSkillTreeData() bDataError 4\n");
            }
            const int32_t column = KWtol(pair[0].c_str()), row = KWtol(pair[1].c_str());
            // A link "2:1" is stored as the index of the first cell at column 2, row 1. A position
            // without a cell adds no link and is not an error.
            for (int32_t c = 0; c < tree->vecCell.Count(); ++c)
                if (tree->vecCell[c].byCol == column && tree->vecCell[c].byRow == row) {
                    node->vecLinkCell.PushBack(c);
                    break;
                }
        }
    }
    m_vecSkillTree.PushBack(tree);
    (void)failed;
    return 0;
    K_GUARD_END(u"CSkillManager::ReadSkillTreeBlock")
}

// Builds two parallel lists: the same index gives the lit and the unlit name of one picture, so
// they must be filled together.
void CSkillManager::FillLinkPictures() {
    K_GUARD_BEGIN
    for (KBasicString* name : m_vecLinkPicLit) delete name;
    for (KBasicString* name : m_vecLinkPicUnlit) delete name;
    m_vecLinkPicLit.Resize(0);
    m_vecLinkPicUnlit.Resize(0);
    m_vecLinkPicLit.PushBack(new KBasicString(u"NSKILL.SKILL"));
    m_vecLinkPicUnlit.PushBack(new KBasicString(u""));
    for (int i = 1; i < kLinkPictures; ++i) {
        // At i = 11 the number is 13 and at i = 12 it jumps to 23, giving "NSKILL.SKI023" and
        // "NSKILL.SKI023A".
        const int number = i <= 11 ? i + 2 : i + 11;  // SKI003-SKI013, then SKI023-SKI026
        KBasicString lit;
        lit.sprintf(u"NSKILL.SKI%03d", number);
        KBasicString unlit;
        unlit.sprintf(u"NSKILL.SKI%03dA", number);
        m_vecLinkPicLit.PushBack(new KBasicString(lit));
        m_vecLinkPicUnlit.PushBack(new KBasicString(unlit));
    }
    K_GUARD_END(u"CSkillManager::FillLinkPictures")
}
