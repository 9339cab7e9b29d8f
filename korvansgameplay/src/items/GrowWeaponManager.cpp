/*
 * Loads six weapon tables from disk when the feature switch is on and answers look-ups from them.
 * Init drops the old rows and runs the loaders in turn; each gives one shared reader a lambda that
 * turns the cells of a line into a row object. The rows live on the heap, owned by the manager
 * through three maps and three vectors, until ClearTables deletes them. A look-up of growth data
 * by item ID first goes through the upgrade rows, which lead the item back to the base ID that the
 * map is asked for.
 */
#include "items/GrowWeaponManager.h"

#include <functional>
#include <memory>

#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CGrowWeaponManager);

namespace {

constexpr const char16_t* kAttrPath = u"..\\RiriData\\Common1\\GrowWeapon\\GrowWeapon_Attr.KDat";
constexpr const char16_t* kGrowPath = u"..\\RiriData\\Common1\\GrowWeapon\\GrowWeapon_Grow.KDat";
constexpr const char16_t* kTurnPath = u"..\\RiriData\\Common1\\GrowWeapon\\GrowWeapon_Turn.KDat";
constexpr const char16_t* kUpgradePath = u"..\\RiriData\\Common1\\GrowWeapon\\GrowWeapon_Upgrade.KDat";
constexpr const char16_t* kUpRefPath = u"..\\RiriData\\Common1\\GrowWeapon\\GrowWeapon_UpRef.KDat";
constexpr const char16_t* kLevBonusPath = u"..\\RiriData\\Common1\\GrowWeapon\\GrowWeapon_LevBonus.KDat";

template <class... A>
void GrowLog(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, format, args...);
}

// Reads one table: opens it (an open failure logs openMessage with the
// path), splits each line into at most splitLimit columns, requires exactly
// `columns` when exact (else at least), and hands the cells on. An
// over-long line fails the table (the reader names file and line).
int ReadGrowTable(const char16_t* path, int lineUnits, int columns, int splitLimit, bool exact,
                  const char16_t* openMessage, const char16_t* columnMessage,
                  const std::function<bool(const KBasicString*)>& onRow) {
    // lineUnits is the room for one line: the loaders with wide rows ask for 2048, the others for
    // 1024.
    CU16TableReader table(lineUnits);
    if (table.Open(path) != 0) {
        GrowLog(openMessage, path);
        return -1;
    }
    // The cells live outside the line callback, so one buffer serves the whole table. A row must
    // copy or convert what it keeps, because the next line overwrites it.
    std::vector<KBasicString> cols(size_t(splitLimit) + 1);
    return WorldTables::ReadLines(table, [&] {
        // Each line starts from blank cells, so a cell that the split leaves unwritten can't show
        // the text of the line before.
        for (KBasicString& c : cols) c = KBasicString();
        const int count = table.Split(cols.data(), splitLimit);
        // A loader that is not exact accepts a line as soon as it has enough columns. An exact one
        // needs splitLimit above columns to notice a surplus: with 19 and 20, a line of 20 cells
        // is counted as 20 and refused, while a limit of 19 could not tell it apart.
        if (count < columns || (exact && count != columns)) {
            GrowLog(columnMessage, count, columns);
            return false;
        }
        return onRow(cols.data());
    });
}

// Joins ID and level into one map key: ID 12 at level 5 gives 12005. Keys stay distinct only while
// levels lie within 0 to 999, since level 1000 of ID 12 would equal level 0 of ID 13. The ID is
// widened before the multiplication, so a large one does not overflow 32 bits.
int64_t Key(int32_t id, int32_t level) { return int64_t(id) * 1000 + level; }

// For maps that own their values. The map is cleared right after the deletes, so no deleted
// pointer stays reachable and a second call finds nothing to delete.
template <class T>
void DeleteValues(T& map) {
    for (auto it = map.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    map.Clear();
}

// "a,b" into two integers; false unless exactly two parts.
bool SplitRange(const KBasicString& cell, int32_t& low, int32_t& high) {
    // There is room for a third part so that a surplus one shows: "3,7" gives 2 parts and passes,
    // "3,7,9" gives 3 and "3" gives 1, and both are refused. The outputs are written only on
    // success.
    KBasicString parts[3];
    if (KParseWideStringToToken(cell.c_str(), parts, u',', 3) != 2) return false;
    low = parts[0].ToInt();
    high = parts[1].ToInt();
    return true;
}

}  // namespace

CGrowWeaponManager::~CGrowWeaponManager() { ClearTables(); }

// Frees the rows of all six tables. Row pointers handed out by the look-ups dangle after this, so
// callers must not keep them across a new Init or Destroy.
void CGrowWeaponManager::ClearTables() {
    K_GUARD_BEGIN
    DeleteValues(m_Grow);
    DeleteValues(m_Turn);
    DeleteValues(m_Attr);
    WorldTables::DeleteAll(m_vecUpgrade);
    WorldTables::DeleteAll(m_vecUpRef);
    WorldTables::DeleteAll(m_vecLevBonus);
    K_GUARD_END(u"CGrowWeaponManager::ClearTables")
}

void CGrowWeaponManager::Destroy() {
    K_GUARD_BEGIN
    ClearTables();
    DeleteSelf();
    K_GUARD_END(u"CGrowWeaponManager::Destroy")
}

// Can be called again, since it starts by dropping the old rows. With the switch off it succeeds
// with empty tables, and the look-ups then find nothing. The first loader that fails ends the
// chain with -1; the tables after it are not read, and rows already stored stay until the next
// ClearTables.
int CGrowWeaponManager::Init() {
    K_GUARD_BEGIN
    ClearTables();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGROWWEAPON)) return 0;
    if (InitGrowWeapon_Attr() != 0 || InitGrowWeapon_Grow() != 0 || InitGrowWeapon_Turn() != 0 ||
        InitGrowWeapon_Upgrade() != 0 || InitGrowWeapon_UpRef() != 0 || InitGrowWeapon_LevBonus() != 0)
        return -1;
    return 0;
    K_GUARD_END(u"CGrowWeaponManager::Init")
}

// One row for each weapon and level. A line needs 38 columns, though just the first 11 are read
// here.
int CGrowWeaponManager::InitGrowWeapon_Attr() {
    K_GUARD_BEGIN
    return ReadGrowTable(kAttrPath, 1024, 38, 38, false, u"CGrowWeaponManager::InitGrowWeapon_Attr open file[%s] error!\n",
                         u"CGrowWeaponManager::InitGrowWeapon_Attr() Column=%d, Correct Column=%d\n",
                         [&](const KBasicString* c) {
                             auto row = std::make_unique<SGrowWeaponAttr>();
                             row->nWeaponID = c[0].ToInt();
                             row->nLevel = c[1].ToInt();
                             for (int i = 0; i < 3; ++i) row->arrnValue[i] = c[2 + i].ToInt();
                             // Columns 5 to 9 become pairs of an attribute number and a value:
                             // column 5 goes with 11, column 9 with 15.
                             for (int i = 0; i < 5; ++i) row->vecAttr.PushBack({11 + i, c[5 + i].ToInt()});
                             row->nExtra = c[10].ToInt();
                             const int64_t key = Key(row->nWeaponID, row->nLevel);
                             // The map takes the pointer only when the key is new, and only then
                             // does the unique_ptr let go. For a repeated key the first row stays,
                             // the later one is deleted here, and the load goes on.
                             if (m_Attr.InsertUnique(key, row.get()).inserted) row.release();
                             return true;
                         });
    K_GUARD_END(u"CGrowWeaponManager::InitGrowWeapon_Attr")
}

// Reads 12 pairs of talent and value from columns 1 to 24, then the level, the material and one
// more value from 25 to 27. Every talent must be known to CTalentManager, so the talent table has
// to be loaded before this one, or the first line is refused.
int CGrowWeaponManager::InitGrowWeapon_Grow() {
    K_GUARD_BEGIN
    return ReadGrowTable(
        kGrowPath, 1024, 55, 55, false, u"CGrowWeaponManager::InitGrowWeapon_Grow open file[%s] error!\n",
        u"CGrowWeaponManager::InitGrowWeapon_Grow() Column=%d, Correct Column=%d\n", [&](const KBasicString* c) {
            auto row = std::make_unique<SGrowWeaponGrow>();
            row->nWeaponID = c[0].ToInt();
            for (int i = 0; i < 12; ++i) {
                // Pair i sits in columns 1 + 2i and 2 + 2i: pair 0 in 1 and 2, pair 11 in 23 and
                // 24.
                const int32_t talent = c[1 + 2 * i].ToInt();
                if (!IsKnownTalent(talent)) {
                    GrowLog(u"CGrowWeaponManager::ParserLearnTalent() UnKnow Talent[%d]\n", talent);
                    return false;
                }
                row->vecnTalentID.PushBack(talent);
                row->vecnValue.PushBack(c[2 + 2 * i].ToInt());
            }
            row->nLevel = c[25].ToInt();
            row->nMaterialItemID = c[26].ToInt();
            row->nExtra = c[27].ToInt();
            if (m_Grow.InsertUnique(Key(row->nWeaponID, row->nLevel), row.get()).inserted) row.release();
            return true;
        });
    K_GUARD_END(u"CGrowWeaponManager::InitGrowWeapon_Grow")
}

// Keyed by weapon ID alone, so a weapon has one row here whatever its level, and the first line
// for it wins.
int CGrowWeaponManager::InitGrowWeapon_Turn() {
    K_GUARD_BEGIN
    // Split with room for 20 columns and required to give exactly 19.
    return ReadGrowTable(kTurnPath, 1024, 19, 20, true, u"CGrowWeaponManager::InitGrowWeapon_Turn open file[%s] error!\n",
                         u"CGrowWeaponManager::InitGrowWeapon_Turn() Column=%d, Correct Column=%d\n",
                         [&](const KBasicString* c) {
                             auto row = std::make_unique<SGrowWeaponTurn>();
                             row->nWeaponID = c[0].ToInt();
                             row->nGlowKind = c[3].ToInt();
                             for (int i = 0; i < 4; ++i) {
                                 // Thresholds and emitter names alternate from column 4 to 11, so
                                 // index i of one array belongs to index i of the other. The glow
                                 // look-up tests them from index 3 down to 0, which expects the
                                 // thresholds to rise with the index.
                                 row->arrnThreshold[i] = c[4 + 2 * i].ToInt();
                                 row->arrstrEmitter[i] = c[5 + 2 * i];
                             }
                             for (int i = 0; i < 3; ++i) {
                                 // The second vector comes first in the table, in columns 12 to
                                 // 14, and the first one follows in 15 to 17.
                                 row->arrfVector2[i] = c[12 + i].ToFloat();
                                 row->arrfVector1[i] = c[15 + i].ToFloat();
                             }
                             // This cell is read as a decimal number and cut toward zero, so 30.7
                             // becomes 30.
                             row->nLowestLevel = TruncToInt32(c[18].ToFloat());
                             if (m_Turn.InsertUnique(row->nWeaponID, row.get()).inserted) row.release();
                             return true;
                         });
    K_GUARD_END(u"CGrowWeaponManager::InitGrowWeapon_Turn")
}

int CGrowWeaponManager::InitGrowWeapon_Upgrade() {
    K_GUARD_BEGIN
    return ReadGrowTable(kUpgradePath, 1024, 3, 3, false,
                         u"CGrowWeaponManager::InitGrowWeapon_Ungrade open file[%s] error!\n",
                         u"CGrowWeaponManager::InitGrowWeapon_Ungrade() Column=%d, Correct Column=%d\n",
                         [&](const KBasicString* c) {
                             auto* row = new SGrowWeaponUpgrade;
                             // The first ID of a row is the base that GetGrowWeaponBaseID returns
                             // for all three, so the column order matters.
                             for (int i = 0; i < 3; ++i) row->arrnItemID[i] = c[i].ToInt();
                             m_vecUpgrade.PushBack(row);
                             return true;
                         });
    K_GUARD_END(u"CGrowWeaponManager::InitGrowWeapon_Upgrade")
}

int CGrowWeaponManager::InitGrowWeapon_UpRef() {
    K_GUARD_BEGIN
    return ReadGrowTable(kUpRefPath, 2048, 39, 39, false,
                         u"CGrowWeaponManager::InitGrowWeapon_UpRef open file[%s] error!\n",
                         u"CGrowWeaponManager::InitGrowWeapon_UpRef() 資料欄位=%d, 程式需求欄位=%d\n",
                         [&](const KBasicString* c) {
                             // Held by a unique_ptr because a bad range cell leaves the lambda
                             // early; the half-filled row is then deleted. Ownership passes to the
                             // vector only at the end.
                             auto row = std::make_unique<SGrowWeaponUpRef>();
                             row->nWeaponID = c[0].ToInt();
                             for (int i = 0; i < 9; ++i) {
                                 row->arrnStarValue[i] = c[1 + i].ToInt();
                                 if (!SplitRange(c[10 + i], row->arrnStarLow[i], row->arrnStarHigh[i])) {
                                     GrowLog(u"CGrowWeaponManager::InitGrowWeapon_UpRef() 星數範圍 欄位資料錯誤\n");
                                     return false;
                                 }
                                 row->arrnStarValue2[i] = c[19 + i].ToInt();
                                 // The fourth group of nine starts at 30, not 28, because the two
                                 // extra values stand between it and the third group.
                                 row->arrnStarValue3[i] = c[30 + i].ToInt();
                             }
                             row->arrnExtra[0] = c[28].ToInt();
                             row->arrnExtra[1] = c[29].ToInt();
                             m_vecUpRef.PushBack(row.release());
                             return true;
                         });
    K_GUARD_END(u"CGrowWeaponManager::InitGrowWeapon_UpRef")
}

int CGrowWeaponManager::InitGrowWeapon_LevBonus() {
    K_GUARD_BEGIN
    return ReadGrowTable(kLevBonusPath, 2048, 25, 25, false, u"CGrowWeaponManager::InitGrowWeapon_LevBonus open file[%s] error!\n",
                         u"CGrowWeaponManager::InitGrowWeapon_LevBonus() Column=%d, Correct Column=%d\n",
                         [&](const KBasicString* c) {
                             auto* row = new SGrowWeaponLevBonus;
                             for (int i = 0; i < 25; ++i) row->arrnValue[i] = c[i].ToInt();
                             m_vecLevBonus.PushBack(row);
                             return true;
                         });
    K_GUARD_END(u"CGrowWeaponManager::InitGrowWeapon_LevBonus")
}

// Finds the first upgrade row holding the item in any of its three places and returns the row's
// first ID. With a row of 100, 101, 102, item 102 gives 100. An item in no row is its own base.
int32_t CGrowWeaponManager::GetGrowWeaponBaseID(int32_t itemId) const {
    K_GUARD_BEGIN
    for (const SGrowWeaponUpgrade* row : m_vecUpgrade)
        for (int i = 0; i < 3; ++i)
            if (row->arrnItemID[i] == itemId) return row->arrnItemID[0];
    return itemId;
    K_GUARD_END(u"CGrowWeaponManager::GetGrowWeaponBaseID")
}

// The given row is only compared by address and never read, so null or a row of an earlier load
// just gives the fallback.
int32_t CGrowWeaponManager::GetUpgradeListValue(const SGrowWeaponUpgrade* row, int32_t fallback) const {
    K_GUARD_BEGIN
    for (const SGrowWeaponUpgrade* entry : m_vecUpgrade)
        if (entry == row) return entry->arrnItemID[0];
    return fallback;
    K_GUARD_END(u"CGrowWeaponManager::GetUpgradeListValue")
}

// The level belongs to the key, so a known weapon at a level without a row also gives -1, with out
// set to null. On success out points at the manager's own row.
int32_t CGrowWeaponManager::GetUpgrateInfo(const SGrowWeaponGrow*& out, int32_t itemId, int32_t level) const {
    K_GUARD_BEGIN
    SGrowWeaponGrow** found = m_Grow.FindValue(Key(GetGrowWeaponBaseID(itemId), level));
    out = found ? *found : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CGrowWeaponManager::GetUpgrateInfo")
}
