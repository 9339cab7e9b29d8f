/*
 * Loads the item merge tables, checks their rows and answers look-ups by merge id, merge level and
 * additive token. Init empties the tables and, by a system switch, reads either the
 * first-generation table with its optional extension or the V2 table followed by its
 * probabilities. Merge rows of both generations pass through one reader that fills, checks and
 * stores them. The manager owns every stored row until ClearTables, so pointers from GetMergeData
 * end with the next Init. The token table stands apart: it is built once on first use and loading
 * does not change it.
 */
#include "items/ItemMergeManager.h"

#include <string_view>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "base/ItemTableHooks.h"
#include "core/KException.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CItemMergeManager);

namespace {

// The keys in table order: numbers 0-5, then 11-92.
constexpr const char16_t* kAdditiveKeys[CItemMergeManager::kAdditiveTokenCount] = {
    u"HP", u"MP", u"PHYATKVAL", u"PHYDEFVAL", u"MAGATKVAL", u"MAGDEFVAL", u"STR", u"CON", u"AGI", u"INT", u"SPR",
    u"PHYATK", u"PHYDEF", u"PHYACC", u"PHYAVO", u"CRITRATE", u"CRITINCRMULTI", u"MAGATK", u"MAGDEF", u"MAGACC",
    u"MAGAVO", u"MAGCRITRATE", u"MAGCRITIMULTI", u"MATATKEARTH", u"MATATKWATER", u"MATATKFIRE", u"MATATKWIND",
    u"MATATKLIGHT", u"MATATKDARK", u"MATATKSPRIT", u"MATATKPHY", u"MATDEFEARTH", u"MATDEFWATER", u"MATDEFFIRE",
    u"MATDEFWIND", u"MATDEFLIGHT", u"MATDEFDARK", u"MATDEFSPRIT", u"MATDEFPHY", u"RUNRATE", u"ATKRATE", u"BLOCKRATE",
    u"PHYDAMRANGE", u"MAGDAMRANGE", u"EXPRATE", u"JOBEXPRATE", u"DEITYKEYEXPRATE", u"MATERIALPROCEXPRATE",
    u"MOBLEGACY", u"HERBLEGACYRATE", u"MINELEGACYRATE", u"FISHLEGACYRATE", u"DECPHYCRITRATE", u"DECMAGCRITRATE",
    u"ACCMAXHPRATE", u"ACCMAXMPRATE", u"DEFSWOONRATE", u"DECSWOONPOW", u"DEFSLEEPRATE", u"DECSLEEPPOW",
    u"DEFFREEZERATE", u"DECFREEZEPOW", u"DEFPOISONRATE", u"DECPOISONPOW", u"DEFSPBLOODRATE", u"DECSPBLOODPOW",
    u"DEFSHAPERATE", u"DECSHAPEPOW", u"DEFFORBIDTALKRATE", u"DECFORBIDTALKPOW", u"DEFCUTTENDONRATE",
    u"DECCUTTENDONPOW", u"DEFPARALYRATE", u"DECPARALYPOW", u"DEFCURSERATE", u"DECCURSEPOW", u"DEFSHOCKRATE",
    u"DECSHOCKPOW", u"GROWWEAPONEXPRATE", u"MISSIONEXPRATE", u"MISSIONJOBEXPRATE", u"MISSIONGOLDRATE",
    u"MISSIONGCRATE", u"CANCELRIDEPROB", u"PHYACCRATEFINCALVAL", u"PHYAVORATEFINCALVAL", u"MAGACCRATEFINCALVAL",
    u"MAGAVORATEFINCALVAL",
};

// Builds the token rows from kAdditiveKeys. The place of a key fixes both its number and its
// label, so inserting a key in the middle shifts all the later ones.
struct SAdditiveTable {
    SAdditiveToken rows[CItemMergeManager::kAdditiveTokenCount];
    SAdditiveTable() {
        for (int32_t k = 0; k < CItemMergeManager::kAdditiveTokenCount; ++k) {
            SAdditiveToken& row = rows[k];
            // Numbers 6-10 are unused, so rows from 6 on are moved up by five: row 6 (STR) becomes
            // number 11 and row 87 becomes 92.
            row.nType = k < 6 ? k : k + 5;
            const std::u16string_view key(kAdditiveKeys[k]);
            // Copies at most 19 characters, which the longest keys, such as MATERIALPROCEXPRATE,
            // just reach. A longer key would be cut here and no longer be found by its full name.
            for (size_t i = 0; i < key.size() && i < 19; ++i) row.wszEngName[i] = key[i];
            // Labels 16800 + row, except numbers 83-87 (83 takes 16882, 84-87 16878-16881).
            if (row.nType == 83)
                row.nStringID = 16882;
            else if (row.nType >= 84 && row.nType <= 87)
                row.nStringID = 16878 + (row.nType - 84);
            else
                row.nStringID = 16800 + k;
        }
    }
};

// Checks that the string manager exists first, so a look-up miss does not bring Instance() into
// play when there is none.
void MergeDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

constexpr const char16_t* kMergePath = u"..\\RiriData\\Common1\\ItemMerge.KDat";
constexpr const char16_t* kMergeRegionFormat = u"..\\RiriData\\Common1\\ItemMerge_R%d.KDat";
constexpr const char16_t* kMergeV2Path = u"..\\RiriData\\Common1\\ItemMergeV2.KDat";
constexpr const char16_t* kMergeV2RegionFormat = u"..\\RiriData\\Common1\\ItemMergeV2_R%d.KDat";
constexpr const char16_t* kProbPath = u"..\\RiriData\\Common1\\ItemMergeV2Pro.KDat";
constexpr const char16_t* kProbRegionFormat = u"..\\RiriData\\Common1\\ItemMergeV2Pro_R%d.KDat";
constexpr const char16_t* kExtFormat = u"..\\RiriData\\Common1\\ItemMergeExt_R%d.KDat";
// The smallest number of cells a line must have. FillRow reads fewer than that, up to cell 25 in
// the first generation and cell 23 in V2.
constexpr int kColumnsV1 = 33, kColumnsV2 = 31, kProbColumns = 8;

// Only the answer of the look-up matters here; the data it fills in is dropped.
bool ItemKnown(uint32_t itemId) {
    SItemTableHooks::SItemLook look;
    return SItemTableHooks::Look(itemId, look);
}

// With `regional` the region form (numbered `region`) first, then the plain
// table; without it the plain table only.
int OpenRegionOrPlain(CU16TableReader& table, const char16_t* regionFormat, const char16_t* plainPath, bool regional,
                      int32_t region) {
    if (!regional) return table.Open(plainPath) == 0 ? 0 : -1;
    KBasicString regionPath;
    // With region 3 the first path tried for the main table is ItemMerge_R3.KDat, and the plain
    // table follows if that does not open.
    regionPath.sprintf(regionFormat, region);
    return table.OpenFirst({regionPath.c_str(), plainPath}) >= 0 ? 0 : -1;
}

template <class... A>
void MergeLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// Fills a row from a line of either generation (the column layouts differ
// by the one minimum column and two skipped columns).
void FillRow(SItemMergeData& row, const KBasicString* c, bool newSystem) {
    row.wMergeID = uint16_t(c[0].ToInt());
    row.wEquipType = uint16_t(c[3].ToInt());
    // From here on the cells are read by a running index, because the V2 layout has no minimum
    // cell and everything after it moves. Adding or dropping one read shifts all the later fields.
    int k = 4;
    if (newSystem) {
        row.wMinValue = 0;
    } else {
        row.wMinValue = uint16_t(c[k++].ToInt());
    }
    row.wMaxValue = uint16_t(c[k++].ToInt());
    row.nPayGold = c[k++].ToInt();
    if (!newSystem) ++k;  // column 7 is not read
    row.wValueKind = uint16_t(c[k++].ToInt());
    row.nOptionCount = c[k++].ToInt();
    // Item id and count alternate: in the first generation the pairs fill cells 10-19, in V2 cells
    // 8-17. All five pairs are read whatever nOptionCount says.
    for (int i = 0; i < 5; ++i) {
        row.unzMaterialItemID[i] = uint32_t(c[k++].ToInt());
        row.zwMaterialCount[i] = uint16_t(c[k++].ToInt());
    }
    row.strMergeText = c[k++];
    row.byExtra1 = uint8_t(c[k++].ToInt());
    row.byExtra2 = uint8_t(c[k++].ToInt());
    row.byExtra3 = uint8_t(c[k++].ToInt());
    ++k;  // not read
    row.strEnchantEffect = c[k];
    // 26 marks a row whose merge id gives no type. CheckItemMergeData makes the same query and
    // turns such a row down, so a table line with this mark is not accepted.
    int32_t type = 26;
    row.eMergeType = CItemMergeManager::GetMargeTypeByMergeID(row.wMergeID, type) == 0 ? uint32_t(type) : 26u;
}

}  // namespace

CItemMergeManager::~CItemMergeManager() { ClearTables(); }

// The rows are deleted while the table can still be walked; clearing it first would lose the only
// pointers to them.
void CItemMergeManager::ClearTables() {
    K_GUARD_BEGIN
    for (auto it = m_MergeTable.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_MergeTable.Clear();
    WorldTables::DeleteAll(m_vecProb);
    K_GUARD_END(u"CItemMergeManager::ClearTables")
}

// DeleteSelf comes last, after the tables have been released, and no member is used after it.
void CItemMergeManager::Destroy() {
    K_GUARD_BEGIN
    ClearTables();
    DeleteSelf();
    K_GUARD_END(u"CItemMergeManager::Destroy")
}

// Returns 0, or -1 at the first step that fails. It can be called again, because the old rows are
// dropped before anything is read.
int CItemMergeManager::Init() {
    K_GUARD_BEGIN
    ClearTables();
    // With this switch on, initialisation is refused before any table is opened.
    if (CSysFunctionManager::SwitchValue(FO_ENABLEIBBACKPACKUPGRADE)) {
        MergeLog(LOG_ERROR, u"CItemMergeManager::Init() CSysFunctionManager [PLAYER][ENABLEIBBACKPACKUPGRADE] define error!\n");
        return -1;
    }
    if (CheckAddiTokenData() != 0) {
        MergeLog(LOG_ERROR, u"CItemMergeManager::CheckAddiTokenData Token NotMatch\n");
        return -1;
    }
    // Probabilities are read only on this path. With the switch off Init leaves m_vecProb empty,
    // so GetItemMergeProbility answers 0 for every level unless rows are added through
    // AddMergeProbRow.
    if (CSysFunctionManager::SwitchValue(FO_ENABLENEWMERGESYSTEM)) {
        if (LoadItemMergeV2Data() != 0) return -1;
        return LoadItemMergeV2ProbData();
    }
    if (LoadItemMergeData() != 0) {
        MergeLog(LOG_DEBUG, u"[CItemMergeManager::Init] LoadItemMergeData open fail\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CItemMergeManager::Init")
}

// On a miss the output is null and the answer -1. The row found remains the manager's property and
// must not be deleted by the caller.
int32_t CItemMergeManager::GetMergeData(uint16_t mergeId, const SItemMergeData*& out) const {
    K_GUARD_BEGIN
    SItemMergeData** found = m_MergeTable.FindValue(mergeId);
    out = found ? *found : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CItemMergeManager::GetMergeData")
}

// A known merge id is overwritten in place, so pointers already handed out stay valid and show the
// new values. The row is stored as given, without going through CheckItemMergeData.
void CItemMergeManager::AddMergeData(const SItemMergeData& row) {
    K_GUARD_BEGIN
    if (SItemMergeData** found = m_MergeTable.FindValue(row.wMergeID)) {
        **found = row;
        return;
    }
    m_MergeTable.InsertUnique(row.wMergeID, new SItemMergeData(row));
    K_GUARD_END(u"CItemMergeManager::AddMergeData")
}

// Tests one filled row and returns 0 or -1 without changing it. Some refusals are logged and
// others are silent, so a load may fail without a message from here.
int32_t CItemMergeManager::CheckItemMergeData(const SItemMergeData* row, bool newSystem) {
    K_GUARD_BEGIN
    if (!row) {
        MergeLog(LOG_ERROR, u"CItemMergeManager::CheckItemMergeData pItemMerge=NULL error!\n");
        return -1;
    }
    if (row->wMergeID == 0) {
        MergeLog(LOG_ERROR, u"CItemMergeManager::CheckItemMergeData wMergeID=0 error!\n");
        return -1;
    }
    int32_t type = 0, equip = 0, level = 0;
    // The merge id itself carries type, equipment type and level, and all three must be readable
    // from it.
    if (GetMargeTypeByMergeID(row->wMergeID, type) != 0 || GetEquipTypeByMergeID(row->wMergeID, equip) != 0 ||
        GetMargeLevByMergeID(row->wMergeID, level) != 0)
        return -1;
    if (row->wEquipType >= 6) {
        MergeLog(LOG_ERROR, u"CItemMergeManager::CheckItemMergeData wEquipType=%d error!\n", int32_t(row->wEquipType));
        return -1;
    }
    // FillRow sets the V2 minimum to 0, so only the maximum needs testing there. In the first
    // generation 100 to 200 passes, while 200 to 100 is refused, as is anything above 1600.
    if (newSystem) {
        if (row->wMaxValue > 1600) return -1;
    } else if (row->wMinValue > 1600 || row->wMaxValue > 1600 || row->wMinValue > row->wMaxValue) {
        return -1;
    }
    // This range also keeps the loop below inside the five material slots.
    if (row->nOptionCount < 1 || row->nOptionCount > 5) {
        MergeLog(LOG_ERROR, u"CItemMergeManager::CheckItemMergeData nOptionCount=%d error!\n", row->nOptionCount);
        return -1;
    }
    // Only the first nOptionCount materials are tested. With a count of 2, slots 2-4 may hold
    // anything, so readers of the row must stop at the count.
    for (int32_t i = 0; i < row->nOptionCount; ++i) {
        const uint32_t id = row->unzMaterialItemID[i];
        // The item look-up must already know the materials, so the item table has to be in place
        // before the merge tables are loaded.
        if (id == 0 || !ItemKnown(id)) {
            MergeLog(LOG_ERROR, u"CItemMergeManager::CheckItemMergeData Material[%d/%d]unItemID=%d\n", i,
                     row->nOptionCount, int32_t(id));
            return -1;
        }
        const int32_t count = row->zwMaterialCount[i];
        if (count < 1 || count > 99) {
            MergeLog(LOG_ERROR, u"CItemMergeManager::CheckItemMergeData Material[%d/%d]zwMaterialCount=%d\n", i,
                     row->nOptionCount, count);
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CItemMergeManager::CheckItemMergeData")
}

// One merge table: the main tables of both generations and the first
// generation's extension (which re-fills rows already loaded).
int CItemMergeManager::ReadMergeTable(CU16TableReader& table, bool newSystem, bool extension) {
    K_GUARD_BEGIN
    const int columns = newSystem ? kColumnsV2 : kColumnsV1;
    // The last accepted merge id. Starting at 0 means that the first line needs an id of at least
    // 1.
    int32_t last = 0;
    // The cells' strings serve every row (a row's split sets every cell up
    // to its count; the one past the columns is emptied when the row has
    // none there).
    KBasicString cols[kColumnsV1 + 1];
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, columns + 1);
        if (count == columns) cols[columns].Empty();
        // Too few cells end the load, while extra ones are accepted. For the extension the refusal
        // is not logged.
        if (count < columns) {
            if (extension) return false;
            MergeLog(LOG_DEBUG,
                     newSystem ? u"CItemMergeManager::LoadItemMergeV2Data Column=%d, Correct Column=%d\n"
                               : u"CItemMergeManager::LoadItemMergeData Column=%d, Correct Column=%d\n",
                     count, columns);
            return false;
        }
        const uint16_t id = uint16_t(cols[0].ToInt());
        SItemMergeData* row = nullptr;
        // Owns a new row until it is stored, so that each early return below frees it. It stays
        // empty for an extension line.
        std::unique_ptr<SItemMergeData> fresh;
        if (extension) {
            SItemMergeData** found = m_MergeTable.FindValue(id);
            if (!found) {
                MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeExtendData() GetMergeData error wMergeID=%d\n",
                         int32_t(id));
                return false;
            }
            // An extension line is written straight into the stored row. Its address stays the
            // same and nothing has to be inserted afterwards.
            row = *found;
        } else {
            fresh = std::make_unique<SItemMergeData>();
            row = fresh.get();
        }
        FillRow(*row, cols, newSystem);
        if (CheckItemMergeData(row, newSystem) != 0) return false;
        // Merge ids must rise strictly within one table: 5 followed by 5 or 4 is fatal, while gaps
        // such as 5 followed by 9 are fine. The extension counts from 0 again, since each call has
        // its own last id.
        if (int32_t(id) <= last) {
            MergeLog(LOG_DEBUG,
                     extension   ? u"CItemMergeManager::LoadItemMergeExtendData error wMergeID=%d\n"
                     : newSystem ? u"CItemMergeManager::LoadItemMergeV2Data error wMergeID=%d\n"
                                 : u"CItemMergeManager::LoadItemMergeData error wMergeID=%d\n",
                     int32_t(id));
            K_FATAL_ASSERT(u"src\\ItemMergeManager", 0, u"Fatal error!!");
        }
        last = id;
        if (fresh) {
            SItemMergeData* raw = fresh.release();
            // On success the table takes over the row. If the id is already present the insert is
            // refused and the new row must be deleted here, as nobody else holds it.
            if (!m_MergeTable.InsertUnique(id, raw).inserted) delete raw;
        }
        return true;
    });
    K_GUARD_END(u"CItemMergeManager::ReadMergeTable")
}

// Region 0 means that only the plain table is tried, and the log message follows the same choice.
// The extension is read last because it may only change rows that are already loaded.
int CItemMergeManager::LoadItemMergeData() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    const int32_t region = WorldTables::BaseTableRegion();
    if (OpenRegionOrPlain(table, kMergeRegionFormat, kMergePath, region != 0, region) != 0) {
        if (region != 0)
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeData() Open ItemMerge.KDat  Region=%d  error\n", region);
        else
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeData() Open File[%s] error\n", kMergePath);
        return -1;
    }
    if (ReadMergeTable(table, false, false) != 0) return -1;
    return LoadItemMergeExtendData();
    K_GUARD_END(u"CItemMergeManager::LoadItemMergeData")
}

// The path uses the system's region, not the base table region that chose the main table.
int CItemMergeManager::LoadItemMergeExtendData() {
    K_GUARD_BEGIN
    KBasicString path;
    path.sprintf(kExtFormat, WorldTables::Region());
    CU16TableReader table(1024);
    // The extension is optional, so a file that does not open counts as success. One that opens
    // must read without error, or the whole load fails.
    if (table.Open(path.c_str()) != 0) return 0;
    return ReadMergeTable(table, false, true);
    K_GUARD_END(u"CItemMergeManager::LoadItemMergeExtendData")
}

// Chooses its file as the first generation does, but reads the shorter V2 layout and has no
// extension.
int CItemMergeManager::LoadItemMergeV2Data() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    const int32_t region = WorldTables::BaseTableRegion();
    if (OpenRegionOrPlain(table, kMergeV2RegionFormat, kMergeV2Path, region != 0, region) != 0) {
        if (region != 0)
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeV2Data() Open File[%s]  Region=%d  error\n",
                     kMergeV2Path, region);
        else
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeV2Data() Open File[%s] error\n", kMergeV2Path);
        return -1;
    }
    return ReadMergeTable(table, true, false);
    K_GUARD_END(u"CItemMergeManager::LoadItemMergeV2Data")
}

int CItemMergeManager::LoadItemMergeV2ProbData() {
    K_GUARD_BEGIN
    CU16TableReader table(2048);
    const int32_t baseRegion = WorldTables::BaseTableRegion();
    // BASETABLEREGION decides whether a region form is tried; the form takes
    // the system's region number (region 0 included), not BASETABLEREGION.
    if (OpenRegionOrPlain(table, kProbRegionFormat, kProbPath, baseRegion != 0, WorldTables::Region()) != 0) {
        if (baseRegion != 0)
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeV2ProbData() Open [%s]  Region=%d  error\n", kProbPath,
                     baseRegion);
        else
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeV2ProbData open file [%s] error!\n", kProbPath);
        return -1;
    }
    KBasicString cols[kProbColumns + 1];  // serve every row, as the merge table's
    for (;;) {
        const int rc = table.ReadLine();
        // Code 1 is the end of the table and the only way out with success. A table without lines
        // therefore loads as zero levels.
        if (rc == 1) return 0;
        if (rc != 0) {
            MergeLog(LOG_ERROR, u"wszBuff is too short 20, nReadLen = %d\n", table.LineLength());
            return -1;
        }
        const int count = table.Split(cols, kProbColumns + 1);
        if (count == kProbColumns) cols[kProbColumns].Empty();
        if (count < kProbColumns) {
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeV2ProbData KParseWideStringToToken error![%d][%d]\n",
                     count, kProbColumns);
            return -1;
        }
        auto row = std::make_unique<SMergeProbRow>();
        row->nMergeLev = cols[0].ToInt();
        // Cell 0 is the level and cells 1-7 hold the values for classes 1-7, so class 3 comes from
        // cell 3 and is stored at index 2.
        for (int32_t c = 0; c < 7; ++c) {
            row->arrClass[c].nClass = c + 1;
            row->arrClass[c].nProb = cols[c + 1].ToInt();
            // Each value must lie within 0-1000, both ends included; one bad value refuses the
            // whole table.
            if (row->arrClass[c].nProb < 0 || row->arrClass[c].nProb > 1000) {
                MergeLog(LOG_ERROR,
                         u"CItemMergeManager::GetItemMergeV2ProbParserToken 機率表格 合成等級[%d] 類別[%d] 機率錯誤[%d]\n",
                         row->nMergeLev, c + 1, row->arrClass[c].nProb);
                return -1;
            }
        }
        // Levels must start at 1 and follow without gaps: after three rows only level 4 is
        // accepted. GetItemMergeProbility depends on this when it takes level - 1 as the index.
        if (row->nMergeLev != m_vecProb.Count() + 1) {
            MergeLog(LOG_ERROR, u"CItemMergeManager::LoadItemMergeV2ProbData 機率表格等級錯誤 順序錯誤\n");
            return -1;
        }
        // Ownership passes to the vector here, and ClearTables deletes the row later.
        m_vecProb.PushBack(row.release());
    }
    K_GUARD_END(u"CItemMergeManager::LoadItemMergeV2ProbData")
}

// Keeps the same level order as the table load, but answers false without logging. It stores its
// own copy, so the caller keeps the row passed in.
bool CItemMergeManager::AddMergeProbRow(const SMergeProbRow& row) {
    K_GUARD_BEGIN
    if (row.nMergeLev != m_vecProb.Count() + 1) return false;
    m_vecProb.PushBack(new SMergeProbRow(row));
    return true;
    K_GUARD_END(u"CItemMergeManager::AddMergeProbRow")
}

// Levels and classes both count from 1: level 2, class 3 reads row 1, entry 2. Anything outside
// the loaded levels or the classes 1-7 gives 0, the same as a stored probability of 0.
int32_t CItemMergeManager::GetItemMergeProbility(int32_t mergeLev, int32_t probClass) const {
    K_GUARD_BEGIN
    if (mergeLev < 1 || mergeLev > m_vecProb.Count() || probClass < 1 || probClass > 7) return 0;
    const SMergeProbRow* row = m_vecProb[mergeLev - 1];
    if (!row || row->nMergeLev != mergeLev) return 0;
    return row->arrClass[probClass - 1].nProb;
    K_GUARD_END(u"CItemMergeManager::GetItemMergeProbility")
}

// Confirms that every number from 0 to 92, except the unused 6-10, has a token row. Init calls
// this before reading any table, so a change to the numbering stops the start-up at once.
int32_t CItemMergeManager::CheckAddiTokenData() {
    K_GUARD_BEGIN
    const SAdditiveToken* rows = AdditiveTokens();
    for (int32_t type = 0; type <= 92; ++type) {
        if (type >= 6 && type < 11) continue;
        bool found = false;
        for (int32_t k = 0; k < kAdditiveTokenCount && !found; ++k) found = rows[k].nType == type;
        if (!found) return -1;
    }
    return 0;
    K_GUARD_END(u"CItemMergeManager::CheckAddiTokenData")
}

// The table is a local static: the first call builds it, later calls share it, and the pointer
// stays valid after the tables are cleared.
const SAdditiveToken* CItemMergeManager::AdditiveTokens() {
    static const SAdditiveTable table;
    return table.rows;
}

// Copies the row out, so the caller may change its copy freely. For a number without a row, such
// as 8, the output is left as it was and the answer is -1.
int32_t CItemMergeManager::GetAddiTokenDataByType(int32_t type, SAdditiveToken& out) const {
    K_GUARD_BEGIN
    const SAdditiveToken* rows = AdditiveTokens();
    for (int32_t k = 0; k < kAdditiveTokenCount; ++k)
        if (rows[k].nType == type) {
            out = rows[k];
            return 0;
        }
    MergeDebugLine(u"Debug:CItemMergeManager::GetAddiTokenDataByType() FindAttr");
    return -1;
    K_GUARD_END(u"CItemMergeManager::GetAddiTokenDataByType")
}

int32_t CItemMergeManager::GetAddiTokenDataByEngName(const char16_t* name, SAdditiveToken& out) const {
    // A null name is treated as empty text and matches no row, since no key is empty. The
    // comparison is exact, so "hp" does not find HP.
    K_GUARD_BEGIN
    const std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
    const SAdditiveToken* rows = AdditiveTokens();
    for (int32_t k = 0; k < kAdditiveTokenCount; ++k)
        if (wanted == std::u16string_view(rows[k].wszEngName)) {
            out = rows[k];
            return 0;
        }
    MergeDebugLine(u"Debug:CItemMergeManager::GetAddiTokenDataByEngName() FindAttr");
    return -1;
    K_GUARD_END(u"CItemMergeManager::GetAddiTokenDataByEngName")
}
