// CItemManager: life, start-up order, the item attribute table, the
// multi-language file, resource renaming and the name dump.
#include "items/ItemManager.h"

#include <array>
#include <string>
#include <string_view>

#include "PlatformPath.h"
#include "PlatformText.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "items/ItemManufactureManager.h"
#include "items/ItemTableSupport.h"
#include "base/StringInfoManager.h"
#include "items/SiegeManufactureManager.h"

REGISTER_KSINGLETON(CItemManager);

void ItemDebugLine(const char16_t* text) {
    if (IsDebugOutputOn()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

namespace {

// Argument counts of the function kinds 0-89 (the kinds not listed take none).
struct SFunctionArgumentCounts {
    // Starts as all zeros, so the constructor needs rows just for kinds that take arguments. Row
    // {13, 16} sets counts[13] to 16, while kind 3 has no row and stays 0.
    int32_t counts[kItemFunctionCount] = {};
    constexpr SFunctionArgumentCounts() {
        constexpr int32_t table[][2] = {
            {1, 2},  {2, 8},  {5, 1},  {6, 1},  {7, 2},  {9, 1},  {10, 1}, {11, 2}, {13, 16}, {20, 16}, {21, 1},
            {25, 5}, {26, 1}, {27, 2}, {32, 2}, {33, 5}, {37, 16}, {39, 3}, {40, 3}, {41, 3}, {42, 3},  {43, 20},
            {44, 4}, {49, 3}, {51, 1}, {54, 1}, {57, 1}, {59, 1}, {60, 2}, {61, 2}, {62, 2}, {63, 2},  {64, 1},
            {65, 1}, {66, 1}, {70, 2}, {73, 2}, {76, 1}, {77, 1}, {79, 2}, {80, 1}, {81, 2}, {82, 2},  {83, 1},
            {84, 1}, {85, 1}, {87, 1}, {88, 1}, {89, 1},
        };
        for (const auto& row : table) counts[row[0]] = row[1];
    }
};
// As a constexpr object the table is built at compile time, so a row whose index lies outside
// counts stops the build instead of writing past the array.
constexpr SFunctionArgumentCounts kFunctionArgumentCounts;

// Argument counts of the item classes 0-605 for function kind 8.
struct SClassArgumentCounts {
    // Same scheme as the table above, indexed by item class: row {506, 4} means that an item of
    // class 506 with function kind 8 takes four arguments.
    int32_t counts[kItemClassCount] = {};
    constexpr SClassArgumentCounts() {
        constexpr int32_t table[][2] = {{106, 1}, {211, 1}, {215, 1}, {500, 3}, {506, 4}, {507, 3}, {508, 1},
                                        {510, 1}, {513, 1}, {518, 1}, {519, 3}, {524, 3}, {525, 1}};
        for (const auto& row : table) counts[row[0]] = row[1];
    }
};
constexpr SClassArgumentCounts kClassArgumentCounts;

constexpr int32_t kItemLineUnits = 4096;  // 8,192-byte line buffer

// The line's cells as views into it, cut exactly where the reader's Split
// cuts them (up to the line's first terminator; at most maxCells, the last
// one without the cells after it): the count. Nothing is copied, so a row
// makes strings only for the texts its record keeps.
int SplitLine(const CU16TableReader& table, std::u16string_view* cells, int maxCells) {
    return KSplitWideStringView(std::u16string_view(table.Line()), cells, u'\t', maxCells);
}

// A new record for the item table's row whose id cell is given. With the
// name and help of the id copied in from the start, the parser's
// assignments of them copy into buffers of the right size instead of
// replacing the empty ones a new record holds.
// (The members not named take their defaults, as in a new record.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::unique_ptr<SITEMATTR> NewItemRecord(const CItemManager& items, std::u16string_view idCell) {
    const SITEMMULTILANGDATA* lang = nullptr;
    // An id without texts still gets a plain record here. GetItemDataParserToken repeats the
    // lookup and is the place where such a row fails.
    if (items.GetItemMultiLangData(uint32_t(ItemTable::PartInt(idCell)), lang) != 0) return std::make_unique<SITEMATTR>();
    return std::unique_ptr<SITEMATTR>(new SITEMATTR{.strItemName = lang->strItemName, .strItemHelp = lang->strItemHelp});
}
#pragma GCC diagnostic pop

}  // namespace

// --- SITEMATTR ---------------------------------------------------------------------------------

int32_t SITEMATTR::GetArgument(int32_t n) const {
    K_GUARD_BEGIN
    const int32_t bound = byFunction != 8 ? CItemManager::GetFunctionArgumentCount(byFunction)
                                          : CItemManager::GetClassArgumentCount(wClassify);
    // The row may hold fewer arguments than its kind takes while it is being
    // checked: those read as 0 instead of past the array.
    if (n < 0 || n >= bound || n >= int32_t(pnArgument.size())) {
        ItemDebugLine(byFunction != 8 ? u"Debug: SITEMATTR::GetArgument() 1" : u"Debug: SITEMATTR::GetArgument() 2");
        return 0;
    }
    return pnArgument[size_t(n)];
    K_GUARD_END(u"SITEMATTR::GetArgument")
}

// Replaces out with the numbers of a comma-separated cell: 3,7,9 gives {3, 7, 9}. The parts go
// through a fixed array first, so maxParts must not exceed ItemTable::Parts::kMax.
void SITEMATTR::ParseStringData_IntArray(std::u16string_view cell, std::vector<int32_t>& out, int32_t maxParts) {
    K_GUARD_BEGIN
    std::array<int32_t, ItemTable::Parts::kMax> values;
    // n lives inside the lambda as its own counter, which is why the lambda has to be mutable.
    const int32_t count = ItemTable::ForEachPart(cell, u',', maxParts, [&values, n = 0](std::u16string_view part) mutable {
        values[size_t(n++)] = ItemTable::PartInt(part);
        return true;
    });
    out.assign(values.begin(), values.begin() + count);
    K_GUARD_END(u"SITEMATTR::ParseStringData_IntArray")
}

// A cell of NONE means no arguments. The limit of 20 equals the largest count in the function
// table (kind 43), so a kind added there with more arguments needs a higher limit here.
void SITEMATTR::ParseStringData_pArgument(std::u16string_view cell) {
    K_GUARD_BEGIN
    pnArgument.clear();
    if (cell != u"NONE") ParseStringData_IntArray(cell, pnArgument, 20);
    // This is the number the row really holds, while GetArgument takes its bound from the kind or
    // class. The two can differ until the row has been checked.
    nArgumentCount = int32_t(pnArgument.size());
    K_GUARD_END(u"SITEMATTR::ParseStringData_pArgument")
}

// This set of classes is not the one in IsRenamedEquipClass: 107, 108 and 116 count here but not
// there, and 109 and 110 the other way round.
bool SITEMATTR::IsArmourClass() const {
    return (wClassify >= 100 && wClassify <= 105) || wClassify == 107 || wClassify == 108 || wClassify == 114 ||
           wClassify == 116;
}

// One shared bit is enough: flags 0x6 with mask 0x3 give 1. A null record reads as having no
// flags, so callers need no test of their own.
int32_t SITEMATTR::HasItemUseFlag(const SITEMATTR* attr, uint32_t mask) {
    return attr && (attr->dwItemUseFlag & mask) ? 1 : 0;
}

int32_t SITEMATTR::HasSystemFunctionFlag(const SITEMATTR* attr, uint32_t mask) {
    return attr && (attr->dwSystemFunctionFlag & mask) ? 1 : 0;
}

// --- argument counts ---------------------------------------------------------------------------

int32_t CItemManager::GetFunctionArgumentCount(int32_t function) {
    K_GUARD_BEGIN
    return function >= 0 && function < kItemFunctionCount ? kFunctionArgumentCounts.counts[function] : 0;
    K_GUARD_END(u"CItemManager::GetFunctionArgumentCount")
}

int32_t CItemManager::GetClassArgumentCount(int32_t itemClass) {
    K_GUARD_BEGIN
    return itemClass >= 0 && itemClass < kItemClassCount ? kClassArgumentCounts.counts[itemClass] : 0;
    K_GUARD_END(u"CItemManager::GetClassArgumentCount")
}

// --- life ---------------------------------------------------------------------------------------

void CItemManager::FreeTables() {
    K_GUARD_BEGIN
    m_arrpItemAttr.clear();
    m_arrpItemMultiLangData.clear();
    m_arrpEquipmentAttr.clear();
    m_arrpEquipmentSetAttr.clear();
    m_arrpMountStoneData.clear();
    m_arrpExchangeItemAttr.clear();
    m_hashExchangeItemByNPC.clear();
    m_vecpEquipLowerLev.clear();
    m_vecpEquipLowerLevKey.clear();
    m_hashItemClassify.clear();
    m_arrnIdentifyTheAttribute.fill(0);
    m_arrpItemInfo.clear();
    K_GUARD_END(u"CItemManager::FreeTables")
}

// Removes the lookups here as well, so that an object which ends without Destroy does not leave
// them installed.
CItemManager::~CItemManager() { RemoveTableLookups(); }

// The table lookups go before the tables they serve are freed, and DeleteSelf comes last because
// no member may be used after it.
void CItemManager::Destroy() {
    K_GUARD_BEGIN
    m_vecpItemMsgTemp.clear();
    ClearAccountPlayerName();
    RemoveTableLookups();
    FreeTables();
    DeleteSelf();
    K_GUARD_END(u"CItemManager::Destroy")
}

// Builds the tables from nothing and returns 0, or -1 at the first step that fails. FreeTables has
// to come first: the loaders treat a filled slot as a duplicate id, so a second Init over old
// records would fail on them. A failed Init leaves the tables loaded so far in place, but without
// the lookups.
int CItemManager::Init() {
    K_GUARD_BEGIN
    FreeTables();
    m_arrpItemAttr.resize(kItemIdSlots);
    m_arrpItemMultiLangData.resize(kItemIdSlots);
    m_arrpEquipmentAttr.resize(kItemIdSlots);
    m_arrpEquipmentSetAttr.resize(kEquipmentSetSlots);
    m_arrpMountStoneData.resize(kItemIdSlots);
    m_arrpExchangeItemAttr.resize(kExchangeSlots);
    m_arrpItemInfo.resize(kItemIdSlots);

    CLogManager* log = CLogManager::Instance();
    // Logs the line and yields -1, so that each step below can log and leave in one statement.
    auto fail = [log](const char16_t* line) {
        log->LogMessage(LOG_DEBUG, kLogCategory, line);
        return -1;
    };
    // Copies the compile-time class counts into the member array, one entry for each class.
    for (int32_t c = 0; c < kItemClassCount; ++c) m_arrnClassArgumentCount[size_t(c)] = GetClassArgumentCount(c);
    InitItemClassTable();
    InitRegionName();
    // Items come first, together with their texts, which LoadItemData reads itself.
    // SaveItemNameTrans below already depends on both.
    if (LoadItemData() != 0) return fail(u"[CItemManager::Init] LoadItemData open fail\n");
    const KSystemConfig* config = KSystemConfig::Instance();
    // With region 2 and this setting on, the run serves just to write the name file. Init then
    // ends with -1 on purpose, whether or not the file could be written.
    if (config->m_nRegionNo == 2 && config->m_bSaveItemNameTrans) {
        SaveItemNameTrans();
        return fail(u"[CItemManager::Init] TransSave stop execute\n");
    }
    if (LoadItemClassifyData() != 0) return fail(u"[CItemManager::Init] LoadItemClassifyData open fail\n");
    if (LoadEquipmentData() != 0) return fail(u"[CItemManager::Init] LoadEquipmentData open fail\n");
    if (LoadEquipmentSetData() != 0) return fail(u"[CItemManager::Init] LoadEquipmentSetData open fail\n");
    if (LoadIdentifyTheAttribute() != 0) return fail(u"[CItemManager::Init] LoadIdentifyTheAttribute open fail\n");
    // The two manufacture managers load their data as part of this start-up, so a failure in
    // either one fails Init too.
    if (CItemManufactureManager::Instance()->LoadItemManufactData() != 0)
        return fail(u"[CItemManager::Init] LoadItemManufactData open fail\n");
    if (CSiegeManufactureManager::Instance()->LoadItemManufactData() != 0)
        return fail(u"[CItemManager::Init] LoadSiegeManufactData open fail\n");
    if (LoadMountStoneData() != 0) return fail(u"[CItemManager::Init] LoadMountStoneData  fail\n");
    if (LoadExchangeItemData() != 0) return fail(u"[CItemManager::Init] LoadExchangeItemData  fail\n");
    if (LoadEquipLowerLevData() != 0) return fail(u"[CItemManager::Init] LoadEquipLowerLevData  fail\n");
    if (LoadEquipLowerLevIndexData() != 0) return fail(u"[CItemManager::Init] LoadEquipLowerLevIndexData  fail\n");
    // Runs after the loaders above, when the tables it may compare are filled.
    if (CheckAllData() != 0) return fail(u"[CItemManager::Init] CheckAllData fail\n");
    m_arrbPackForbid.fill(0);
    if (LoadItemInfo() != 0) return -1;
    // The last step, reached just when each load and check has passed, so lookups are not
    // installed over half-loaded tables.
    InstallTableLookups();
    return 0;
    K_GUARD_END(u"CItemManager::Init")
}

// --- multi-language file ------------------------------------------------------------------------

int32_t CItemManager::LoadItemMultiLangData() {
    K_GUARD_BEGIN
    if (m_arrpItemMultiLangData.size() < kItemIdSlots) m_arrpItemMultiLangData.resize(kItemIdSlots);
    CLogManager* log = CLogManager::Instance();
    const KSystemConfig* config = KSystemConfig::Instance();
    const int32_t region = config->m_nRegionNo, language = config->m_nNowLanguage;
    KBasicString path;
    path.sprintf(kMultiLangFormat, region, language, region, language);
    CU16TableReader table(kItemLineUnits);
    if (table.Open(path.c_str()) != 0) return -1;
    // The cells are views into the reader's line, so what a record keeps must become a
    // KBasicString before the next ReadLine.
    std::u16string_view cols[3];
    int64_t previous = 0;
    int rc;
    // ReadLine gives 0 for a row; the return after the loop takes 1 as the normal end and any
    // other value as a failure.
    while ((rc = table.ReadLine()) == 0) {
        const int count = SplitLine(table, cols, 3);
        // This catches rows with too few cells. SplitLine stops at three, so a row of four cells
        // still counts as 3 and its last cell is dropped.
        if (count != 3) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadItemMultiLangData() Column=%d, Correct Column=%d\n", count, 3);
            return -1;
        }
        if (region < 0 || region >= 9) return -1;
        const int32_t id = ItemTable::PartInt(cols[0]);
        // The tests run left to right, so the slot is looked at only once the id is known to be in
        // range. A slot already filled means that the id occurs twice.
        if (id < 0 || uint32_t(id) >= kItemIdSlots || m_arrpItemMultiLangData[size_t(id)]) return -1;
        auto data = std::make_unique<SITEMMULTILANGDATA>();
        data->unItemID = uint32_t(id);
        // Each text is made once, straight from its cell in the line.
        data->strItemName = KBasicString(cols[1]);
        data->strItemHelp = KBasicString(cols[2]);
        m_arrpItemMultiLangData[size_t(id)] = std::move(data);
        // Ids must rise from row to row. previous starts at 0, so the first id has to be at least
        // 1; after id 20, an id of 15 ends in the fatal assertion.
        if (id <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadItemMultiLangData() error nID=%d\n", id);
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        previous = id;
    }
    return rc == 1 ? 0 : -1;  // an over-long line fails the load (logged by the reader)
    K_GUARD_END(u"CItemManager::LoadItemMultiLangData")
}

// --- item attribute table -------------------------------------------------------------------------

int32_t CItemManager::LoadItemData() {
    K_GUARD_BEGIN
    if (m_arrpItemAttr.size() < kItemIdSlots) m_arrpItemAttr.resize(kItemIdSlots);
    // The texts must be in place before the first row is parsed, since GetItemDataParserToken
    // refuses an item that has no text record.
    LoadItemMultiLangData();
    CLogManager* log = CLogManager::Instance();
    CU16TableReader table(kItemLineUnits);
    if (table.Open(kItemTablePath) != 0) return -1;
    std::u16string_view cols[kItemColumns];
    uint32_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        // A row whose first character is 0 is passed over without being split or checked. This
        // covers id 0 and also an id written with a leading zero, such as 012.
        if (table.Line()[0] == u'0') continue;
        const int count = SplitLine(table, cols, kItemColumns);
        // The parser reads cells by fixed index without testing them, so a short row has to be
        // stopped here.
        if (count != kItemColumns) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadItemData() Column=%d, Correct Column=%d\n",
                            count, kItemColumns);
            return -1;
        }
        // The record belongs to this pointer until it is stored, so a row refused below frees its
        // record by itself.
        auto attr = NewItemRecord(*this, cols[0]);
        // The order counts: the parser fills the record that the two checks then read, and the
        // first failure skips the rest.
        if (GetItemDataParserToken(*attr, cols) != 0 || CheckItemData(attr.get()) != 0 ||
            CheckItemData_Argument(attr.get()) != 0)
            return -1;
        const uint32_t id = attr->unItemID;  // below 0x40000: CheckItemData
        if (m_arrpItemAttr[id]) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadItemData() nItemID=%d Error\n", int32_t(id));
            return -1;
        }
        m_arrpItemAttr[id] = std::move(attr);
        // Same rule as in the text file: ids must rise strictly. An equal id has already been
        // refused by the filled slot above.
        if (id <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadItemData() error unItemID=%d\n", int32_t(id));
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        previous = id;
    }
    return rc == 1 ? 0 : -1;
    K_GUARD_END(u"CItemManager::LoadItemData")
}

// Fills one record from the cells of one row. The caller must pass a full row of kItemColumns
// cells. Name and help come from the text record, not from the row, and cells 1, 2 and 6 are not
// read. On -1 the record is only partly filled and must be thrown away.
int32_t CItemManager::GetItemDataParserToken(SITEMATTR& attr, const std::u16string_view* cols) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    const KSystemConfig* config = KSystemConfig::Instance();
    const int32_t region = config->m_nRegionNo;
    // The region takes part in the column arithmetic further down, so it has to be 0 to 8 before a
    // cell is picked with it.
    if (region < 0 || region >= 9) return -1;
    attr.unItemID = uint32_t(ItemTable::PartInt(cols[0]));
    const SITEMMULTILANGDATA* lang = nullptr;
    if (GetItemMultiLangData(attr.unItemID, lang) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"m_arrpItemMultiLangData[%d] = NULL\n", int32_t(attr.unItemID));
        return -1;
    }
    attr.strItemName = lang->strItemName;
    attr.strItemHelp = lang->strItemHelp;

    attr.wClassify = uint16_t(ItemTable::PartInt(cols[3]));
    attr.byFunction = uint8_t(ItemTable::PartInt(cols[4]));
    attr.ParseStringData_pArgument(cols[5]);
    attr.dwItemUseFlag = ParseStringData_BitField(cols[7]);
    attr.dwUserFunctionFlag = ParseStringData_BitField(cols[8]);
    attr.dwSystemFunctionFlag = ParseStringData_BitField(cols[9]);
    ParseStringData_ByteList(cols[10], attr.vecbyValueList1);
    ParseStringData_ByteList(cols[11], attr.vecbyValueList2);
    ParseStringData_ByteList(cols[12], attr.vecbyValueList3);
    // The one-byte fields keep the low 8 bits of the number: 300 would be stored as 44. Values in
    // these cells must stay within 0 to 255, and those of the uint16_t fields within 0 to 65535.
    attr.byRace = uint8_t(ItemTable::PartInt(cols[13]));
    attr.byGender = uint8_t(ItemTable::PartInt(cols[14]));
    attr.byMinLev = uint8_t(ItemTable::PartInt(cols[15]));
    attr.byMinRank = uint8_t(ItemTable::PartInt(cols[16]));
    attr.byMaxStack = uint8_t(ItemTable::PartInt(cols[17]));
    ParseCareerStringData_BoolArray(cols[18], attr.pbCareer);
    attr.nPrice = ItemTable::PartInt(cols[19]);
    attr.nSilverPrice = ItemTable::PartInt(cols[20]);
    attr.nExtraPrice = ItemTable::PartInt(cols[21]);
    attr.byRareLevel = uint8_t(ItemTable::PartInt(cols[22]));
    attr.wRentHours = uint16_t(ItemTable::PartInt(cols[23]));
    attr.bBind4TakeNpc = ItemTable::PartBool(cols[24]);
    attr.bBind4TakeMission = ItemTable::PartBool(cols[25]);
    attr.bBind4TakeMob = ItemTable::PartBool(cols[26]);
    attr.fCoolDownTime = ItemTable::PartFloat(cols[27]);
    attr.wMaxOtherDurability = uint16_t(ItemTable::PartInt(cols[28]));
    attr.nUseConfirmStringID = ItemTable::PartInt(cols[29]);

    // NONE means that the item has no scene, stored as three zeros. Otherwise the cell must give a
    // scene ID, X and Y, in that order.
    if (cols[30] == u"NONE") {
        attr.nSceneID = attr.nSceneX = attr.nSceneY = 0;
    } else {
        int32_t scene[3] = {};
        // The limit of 3 keeps the writes inside scene, and count tells whether all three parts
        // were there.
        const int32_t count = ItemTable::ForEachPart(cols[30], u',', 3, [&scene, n = 0](std::u16string_view part) mutable {
            scene[n++] = ItemTable::PartInt(part);
            return true;
        });
        if (count != 3) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::GetItemDataParserToken() SceneID,X,Y TokenCount=%d, Correct=3\n", count);
            return -1;
        }
        attr.nSceneID = scene[0];
        attr.nSceneX = scene[1];
        attr.nSceneY = scene[2];
        // This one scene ID is not allowed in the item table, and a row that has it fails the
        // whole load.
        if (attr.nSceneID == 1200000) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::GetItemDataParserToken() SceneID=%d, ItemID=%d\n",
                            attr.nSceneID, int32_t(attr.unItemID));
            return -1;
        }
    }
    // Regions 4, 5 and 6 have icon columns of their own (32, 33 and 34); the other regions share
    // column 31.
    const int32_t iconColumn = region == 4 ? 32 : region == 5 ? 33 : region == 6 ? 34 : 31;
    attr.strIconName = KBasicString(cols[iconColumn]);
    attr.strResourceName1 = KBasicString(cols[35]);
    attr.strResourceName2 = KBasicString(cols[36]);
    attr.strResourceName3 = KBasicString(cols[37]);
    struct SMeshColumn {
        std::vector<KBasicString>* list;
        const char16_t* line;
    };
    // Pairs each list with its log line, in the order of cells 38 to 41, so one loop can handle
    // the four. Changing the order of the entries would put names into the wrong list.
    const SMeshColumn meshColumns[4] = {
        {&attr.vecstrStatMesh1PkName, u"CItemManager::GetItemDataParserToken() vecstrStatMesh1PkName size = 0\n"},
        {&attr.strStatMeshMaterial1PkName,
         u"CItemManager::GetItemDataParserToken() strStatMeshMaterial1PkName size = 0\n"},
        {&attr.vecstrStatMesh2PkName, u"CItemManager::GetItemDataParserToken() vecstrStatMesh2PkName size = 0\n"},
        {&attr.vecstrStatMeshMaterial2PkName,
         u"CItemManager::GetItemDataParserToken() vecstrStatMeshMaterial2PkName size = 0\n"},
    };
    for (int32_t m = 0; m < 4; ++m) {
        // The cell is cut once and each name made once, straight from it.
        std::u16string_view names[16];
        // Takes at most 16 names from a cell, the size of the names array; both numbers must
        // change together.
        const int32_t count = KSplitWideStringView(cols[38 + m], names, u',', 16);
        std::vector<KBasicString>& list = *meshColumns[m].list;
        list.clear();
        list.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) list.emplace_back(names[i]);
        if (list.empty()) {
            log->LogMessage(LOG_ERROR, kLogCategory, meshColumns[m].line);
            return -1;
        }
    }
    // From cell 42 on, each region has three cells in a row, one for version 3, one for 4 and one
    // for 5 and 6. For region 2 these are 48, 49 and 50; region 8 ends at 68, just before the gain
    // notice cell. Versions 1 and 2 open each item, and another version number leaves the member
    // at its default.
    switch (config->m_nOpenVersion) {
        case 1:
        case 2: attr.bOpenInVersion = 1; break;
        case 3: attr.bOpenInVersion = ItemTable::PartInt(cols[42 + 3 * region]); break;
        case 4: attr.bOpenInVersion = ItemTable::PartInt(cols[43 + 3 * region]); break;
        case 5:
        case 6: attr.bOpenInVersion = ItemTable::PartInt(cols[44 + 3 * region]); break;
        default: break;
    }
    attr.bGainNotice = ItemTable::PartBool(cols[69]);
    // Leaves the low six bits of the key at zero: item 1000 gets key 64000. Stored ids are below
    // 0x40000, so the product stays below 0x1000000 and cannot overflow 32 bits.
    attr.unItemKey = attr.unItemID * 64;
    return 0;
    K_GUARD_END(u"CItemManager::GetItemDataParserToken")
}

// --- cell parsers ------------------------------------------------------------------------------------

uint32_t CItemManager::ParseStringData_BitField(std::u16string_view cell) {
    K_GUARD_BEGIN
    if (cell == u"NONE") return 0;
    uint32_t bits = 0;
    ItemTable::ForEachPart(cell, u',', 32, [&bits](std::u16string_view part) {
        const int32_t bit = ItemTable::PartInt(part);
        // The cast makes a negative number very large, so this one test refuses both ends of the
        // range.
        if (uint32_t(bit) >= 32) {
            CLogManager::Instance()->LogMessage(
                LOG_DEBUG, kLogCategory, u"CItemManager::ParseStringData_BitField() nFlagID=%d >= MAX=%d\n", bit, 32);
            return false;
        }
        // The unsigned 1 keeps the shift valid for bit 31 as well.
        bits |= 1u << bit;
        return true;
    });
    return bits;
    K_GUARD_END(u"CItemManager::ParseStringData_BitField")
}

// Turns a list of career numbers into one flag per career: 0,2 sets out[0] and out[2] to 1 and
// leaves the rest 0. Numbers outside the range are passed over without a log line.
void CItemManager::ParseCareerStringData_BoolArray(std::u16string_view cell,
                                                   std::array<uint32_t, kItemCareerCount>& out) {
    K_GUARD_BEGIN
    out.fill(0);
    ItemTable::ForEachPart(cell, u',', kItemCareerCount, [&out](std::u16string_view part) {
        const int32_t career = ItemTable::PartInt(part);
        if (career >= 0 && career < kItemCareerCount) out[size_t(career)] = 1;
        return true;
    });
    K_GUARD_END(u"CItemManager::ParseCareerStringData_BoolArray")
}

// Reads up to 10 small numbers, which is also the size of the local buffer. NONE empties the list
// even after other values: 4,NONE gives an empty list, not {4}.
void CItemManager::ParseStringData_ByteList(std::u16string_view cell, std::vector<uint8_t>& out) {
    K_GUARD_BEGIN
    // The bytes are gathered first and stored at once: a list that meets
    // "NONE" is left empty, one that does not is stored in one allocation.
    uint8_t bytes[10];
    int32_t stored = 0;
    bool none = false;
    ItemTable::ForEachPart(cell, u',', 10, [&](std::u16string_view part) {
        if (part == u"NONE") {
            none = true;
            return false;
        }
        bytes[stored++] = uint8_t(ItemTable::PartInt(part));
        return true;
    });
    out.clear();
    if (!none) out.assign(bytes, bytes + stored);
    K_GUARD_END(u"CItemManager::ParseStringData_ByteList")
}

// --- resource names ------------------------------------------------------------------------------------

int32_t CItemManager::AutoRenameItemResource(KBasicString& name, uint8_t build) {
    K_GUARD_BEGIN
    if (name == u"NONE") return 0;
    if (build > 9) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"AutoRenameItemResource() Illegal build = %d \n",
                                            int32_t(build));
        K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
    }
    if (name.IsEmpty()) return 0;  // no first letter to replace
    name[0] = build == 9 ? u'K' : char16_t(u'A' + build);
    return 0;
    K_GUARD_END(u"CItemManager::AutoRenameItemResource")
}

namespace {
bool IsRenamedEquipClass(uint16_t c) { return (c >= 100 && c <= 105) || c == 109 || c == 110 || c == 114; }
}  // namespace

// Gives the resource name to use for a build. out receives the plain name first, so it is filled
// even when no rename applies. Since name is passed by value, a caller may hand in the same string
// for name and out.
int32_t CItemManager::GetItemResourceName_AutoRename(const SITEMATTR* attr, uint8_t build, KBasicString name,
                                                     KBasicString& out) {
    K_GUARD_BEGIN
    out = name;
    if (!attr) K_FATAL_ASSERT(ItemTable::kSource, 0, u"ERROR!! pItemAttr=NULL");
    // The name is kept only when the item has both the race and the gender flag; with just one of
    // them it is still renamed.
    if (attr->unItemID != 0 && IsRenamedEquipClass(attr->wClassify) &&
        !(SITEMATTR::HasItemUseFlag(attr, EIUF_Race) && SITEMATTR::HasItemUseFlag(attr, EIUF_Gender)))
        AutoRenameItemResource(out, build);
    return 0;
    K_GUARD_END(u"CItemManager::GetItemResourceName_AutoRename")
}

// The material counterpart of the method above, with the same classes and the same letter rule.
// Here a single system flag, ESFF_KeepMaterialName, keeps the name, and the race and gender flags
// play no part.
int32_t CItemManager::GetItemResourceName_AutoRenameMaterial(const SITEMATTR* attr, uint8_t build, KBasicString name,
                                                             KBasicString& out) {
    K_GUARD_BEGIN
    out = name;
    if (!attr) K_FATAL_ASSERT(ItemTable::kSource, 0, u"ERROR!! pItemAttr=NULL");
    if (attr->unItemID != 0 && IsRenamedEquipClass(attr->wClassify) &&
        !SITEMATTR::HasSystemFunctionFlag(attr, ESFF_KeepMaterialName))
        AutoRenameItemResource(out, build);
    return 0;
    K_GUARD_END(u"CItemManager::GetItemResourceName_AutoRenameMaterial")
}

// --- item-name translation file ---------------------------------------------------------------------------

int32_t CItemManager::SaveItemNameTrans() {
    K_GUARD_BEGIN
    // Each line is built whole in a string (a name's UTF-8 form has no size
    // limit here) and the file is written by full path in the game folder:
    // no change of working folder or locale.
    std::u16string text;
    // The byte order mark must be the first unit; the byte loop below turns it into FF FE, which
    // marks the file as little-endian UTF-16.
    text += u'\xFEFF';
    text += u"#\r\n";
    // NextId moves on to the next id to write, so gaps in the id range make no lines.
    for (size_t id = m_arrpItemAttr.NextId(0); id < m_arrpItemAttr.size(); id = m_arrpItemAttr.NextId(id + 1)) {
        const SITEMATTR* attr = m_arrpItemAttr.Get(id);
        char16_t digits[66];
        IntToWideString(int32_t(id), digits, 10);
        text += digits;
        text += u'\t';
        // Each UTF-8 byte takes a whole 16-bit unit of its own. Bytes from 0x80 up get a high byte
        // of FF: 0xE3 becomes 0xFFE3, while 0x41 stays 0x0041.
        for (const char byte : Platform::Utf16ToUtf8(attr->strItemName.View()))
            text += char16_t(int16_t(static_cast<signed char>(byte)));  // a byte widens as a signed one
        text += u'\t';
        text += attr->strItemName.View();
        text += u"\r\n";
    }
    // The game folder ("..\\Game" once the engine has started).
    const std::filesystem::path folder = Platform::GetGameFolder();
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined gives false instead of an
    // exception and ends here too.
    if (!std::filesystem::is_directory(folder, ec)) return -1;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Writes the low byte first whatever the byte order of the machine: 0x0041 becomes 41 00.
    for (const char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return Platform::WriteFileAtomically(folder / "ItemNameTrans.KDat", bytes.data(), bytes.size()) ? 0 : -1;
    K_GUARD_END(u"CItemManager::SaveItemNameTrans")
}
