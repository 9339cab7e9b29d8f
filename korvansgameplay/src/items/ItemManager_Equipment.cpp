// CItemManager: the equipment, set, mount-stone, identification and
// level-lowering tables.
#include <algorithm>
#include <cstdio>

#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "items/ItemTableSupport.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int32_t kEquipLineUnits = 1024;     // 2,048-byte line buffer
constexpr int32_t kLowerLevLineUnits = 4096;  // 8,192-byte line buffer

CLogManager* EquipLog() { return CLogManager::Instance(); }

// Works on a copy, so the caller's cell keeps its case. The add-on cells go through here first, so
// "none" is recognised as NONE and token names reach their lookup in capitals.
KBasicString UpperCase(const KBasicString& cell) {
    KBasicString upper(cell);
    upper.MakeUpper();
    return upper;
}

}  // namespace

// --- add-on cells -------------------------------------------------------------------------------------------

int32_t CItemManager::CapabilityAddOnPraser(AddOnList& out, const KBasicString& cell) {
    // Turns a cell of the form NAME_value,NAME_value into type and value entries. It appends to
    // the list without clearing it, which lets the equipment parser put its own entries in first.
    // On failure the entries already added stay in the list; the loaders then drop the whole row.
    K_GUARD_BEGIN
    CLogManager* log = EquipLog();
    ItemTable::Parts parts(0);
    const int32_t count = parts.Split(cell, u',', kAdditiveAttributeCount);
    // A cell without parts is an error. A row that has no add-on must say NONE, which the callers
    // test before they come here.
    if (count == 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::ItemAddOnPraser() POWER =0\n");
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        ItemTable::Parts pieces(2);
        // Each part must give exactly a name and a value, split at the underscore.
        const int32_t pieceCount = pieces.Split(parts[i], u'_', 2);
        if (pieceCount != 2) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::ItemAddOnPraser() THE SUB COLUMN NUMBER OF POWER COLUMN NO MATCH. Now=%d, "
                            u"Max=%d\n",
                            pieceCount, 2);
            return -1;
        }
        SAdditiveToken token;
        if (CItemMergeManager::Instance()->GetAddiTokenDataByEngName(pieces[0].c_str(), token) != 0) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::ItemAddOnPraser() GetAddiTokenDataByEngName\n");
            return -1;
        }
        // A value of 0 is accepted but adds no entry: A_5,B_0 with two known names appends only
        // the 5.
        const int32_t value = ItemTable::Int(pieces[1]);
        if (value != 0) out.push_back({uint32_t(token.nType), value});
    }
    return 0;
    K_GUARD_END(u"CItemManager::CapabilityAddOnPraser")
}

// --- Equipment.KDat --------------------------------------------------------------------------------------------

int32_t CItemManager::GetEquipmentDataParserToken(SEQUIPMENTATTR& attr, const KBasicString* cols) {
    // Fills one record from the 22 cells of a row; cells 1-5 and 7 are not read. Range checks are
    // left to CheckEquipmentData, which the loader calls next. The item table must be loaded,
    // because the item's class decides whether the attack value is scaled.
    K_GUARD_BEGIN
    attr.unItemID = uint32_t(ItemTable::Int(cols[0]));
    attr.byRequirement = uint8_t(ItemTable::Int(cols[6]));
    attr.byEquipRank = uint8_t(ItemTable::Int(cols[8]));
    attr.byLowerLevKey = uint8_t(ItemTable::Int(cols[9]));
    attr.bNoConsume1 = ItemTable::Bool(cols[10]);
    attr.bNoConsume2 = ItemTable::Bool(cols[11]);
    attr.bNoConsume3 = ItemTable::Bool(cols[12]);
    attr.nMaxDamage = ItemTable::Int(cols[13]);
    attr.nDefence1 = ItemTable::Int(cols[14]);
    attr.nDefence2 = ItemTable::Int(cols[15]);
    attr.nAttack1 = ItemTable::Int(cols[16]);
    const SITEMATTR* item = nullptr;
    // Only items of class 10 have their attack scaled, by a factor from the function options, or
    // by 1.0 when there are none. If the item is not found, the value stays as read.
    if (GetItemData(attr.unItemID, item) == 0 && item->wClassify == 10) {
        const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
        const float factor = options ? options->GetFloat(FO_ENABLEBOWATTACKCONSTANT) : 1.0f;
        // Worked out in double, which holds every int32_t exactly. The result is then limited
        // before the cast, since converting a value that does not fit is undefined: NaN becomes 0
        // and overflow stops at the nearest int32_t limit. The cast drops the fraction, so 5 times
        // 1.5 gives 7.
        const double scaled = double(attr.nAttack1) * double(factor);
        attr.nAttack1 = scaled != scaled          ? 0
                        : scaled >= 2147483647.0  ? INT32_MAX
                        : scaled <= -2147483648.0 ? INT32_MIN
                                                  : int32_t(scaled);
    }
    attr.nAttribute47 = ItemTable::Int(cols[17]);
    attr.nAttack2 = ItemTable::Int(cols[18]);
    attr.nAttribute48 = ItemTable::Int(cols[19]);
    // The list starts with attributes 47 and 48 from their own columns, each only when non-zero.
    // The entries of the add-on cell are appended after them.
    attr.vecAddOn.clear();
    if (attr.nAttribute47 != 0) attr.vecAddOn.push_back({47, attr.nAttribute47});
    if (attr.nAttribute48 != 0) attr.vecAddOn.push_back({48, attr.nAttribute48});
    const KBasicString addOn = UpperCase(cols[20]);
    if (addOn == u"NONE") {
        // This flag describes the add-on cell alone. With NONE in the cell it stays 0 even when
        // attributes 47 or 48 have put entries into the list.
        attr.bHasAddOn = 0;
    } else {
        if (CapabilityAddOnPraser(attr.vecAddOn, addOn) != 0) return -1;
        attr.bHasAddOn = 1;
    }
    attr.nMaxHole = ItemTable::Int(cols[21]);
    // A piece belongs to no set until GetEquipmentSetParserToken writes set IDs here, one place
    // per race. A zero there means the place is free.
    attr.arrnSetIDByRace.fill(0);
    return 0;
    K_GUARD_END(u"CItemManager::GetEquipmentDataParserToken")
}

// Reads the equipment table row by row and stops at the first bad row, leaving the earlier rows
// stored. The item table must be loaded first, and the set table afterwards. The table is enlarged
// but not emptied, so it should be empty at the start: a repeated ID from 1 up counts as a
// duplicate.
int32_t CItemManager::LoadEquipmentData() {
    K_GUARD_BEGIN
    if (m_arrpEquipmentAttr.size() < kItemIdSlots) m_arrpEquipmentAttr.resize(kItemIdSlots);
    CLogManager* log = EquipLog();
    CU16TableReader table(kEquipLineUnits);
    if (table.Open(kEquipmentPath) != 0) return -1;
    KBasicString cols[22];
    // Starts at -1 so that a first row with ID 0 still counts as ascending; 64 bits let the
    // unsigned ID be compared without a change of sign.
    int64_t previous = -1;
    int rc;
    // ReadLine is taken to answer 0 for a line and 1 at the end of the table; any other value
    // counts as a failed read after the loop.
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 22);
        if (count != 22) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadEquipmentData() Column=%d, Correct Column=%d\n",
                            count, 22);
            return -1;
        }
        auto attr = std::make_unique<SEQUIPMENTATTR>();
        // The order matters: the check works on the parsed fields, and it bounds the ID that is
        // used as an index below.
        if (GetEquipmentDataParserToken(*attr, cols) != 0 || CheckEquipmentData(attr.get()) != 0) return -1;
        const uint32_t id = attr->unItemID;  // below 0x40000: CheckEquipmentData
        if (id >= 1 && m_arrpEquipmentAttr[id]) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadEquipmentData nEquipmentID=%d Error\n",
                            int32_t(id));
            return -1;
        }
        // The table now owns the record and attr is empty, so the lines below use the copied ID.
        m_arrpEquipmentAttr[id] = std::move(attr);
        // IDs must rise from row to row: after 5 and 9, a 7 ends in the fatal assert.
        if (int64_t(id) <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadEquipmentData error unItemID=%d\n",
                            int32_t(id));
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        previous = id;
    }
    return rc == 1 ? 0 : -1;
    K_GUARD_END(u"CItemManager::LoadEquipmentData")
}

// --- EquipmentSet.KDat ---------------------------------------------------------------------------------------

int32_t CItemManager::GetEquipmentSetParserToken(SEQUIPMENTSETATTR& attr, const KBasicString* cols) {
    // Does more than fill the set record: it also writes the set's ID into the equipment record of
    // each piece. The string, item and equipment tables must therefore be loaded before it runs,
    // and each set may be parsed only once.
    K_GUARD_BEGIN
    CLogManager* log = EquipLog();
    attr.nEquipmentSetID = ItemTable::Int(cols[0]);
    const SStringInfo* text = nullptr;
    const int32_t stringId = ItemTable::Int(cols[2]);
    // The set's name is not in the row itself; the row holds the number of a text, and an unknown
    // number fails the row.
    if (CStringInfoManager::Instance()->GetStringInfo(uint32_t(stringId), text) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::GetEquipmentSetParserToken Interactor A1 ID=%d)\n",
                        attr.nEquipmentSetID);
        return -1;
    }
    attr.strSetName = *text->m_pstrText;
    {
        ItemTable::Parts parts(0);
        // A set has up to six pieces. The array is zeroed before it is filled, so with three IDs
        // in the cell the last three places stay 0, which later code reads as empty.
        const int32_t count = parts.Split(cols[3], u',', 6);
        attr.arrnItemID.fill(0);
        for (int32_t i = 0; i < count; ++i) attr.arrnItemID[size_t(i)] = ItemTable::Int(parts[i]);
    }
    // Each of the four stages keeps its own add-ons and a running total of all stages so far. With
    // 2 entries in stage 0, NONE in stage 1, 1 entry in stage 2 and NONE in stage 3, the totals
    // hold 2, 2, 3 and 3 entries.
    for (int32_t s = 0; s < 4; ++s) {
        const KBasicString cell = UpperCase(cols[4 + s]);
        AddOnList& own = attr.arrvecStageAddOn[size_t(s)];
        AddOnList& total = attr.arrvecTotalAddOn[size_t(s)];
        own.clear();
        // The earlier total must be copied before the NONE test, or a stage without add-ons would
        // lose what the stages before it gave.
        total = s > 0 ? attr.arrvecTotalAddOn[size_t(s - 1)] : AddOnList();
        if (cell == u"NONE") continue;
        if (CapabilityAddOnPraser(own, cell) != 0) return -1;
        // Entries are joined, not added up: an attribute given by two stages appears twice in the
        // total.
        total.insert(total.end(), own.begin(), own.end());
    }
    attr.wTalentID1 = uint16_t(ItemTable::Int(cols[8]));
    attr.wTalentID2 = uint16_t(ItemTable::Int(cols[9]));
    attr.wTalentID3 = uint16_t(ItemTable::Int(cols[10]));

    // The race of the set: the first race-limited piece.
    int32_t race = -1;
    // Pieces that are empty, unknown or open to every race are passed over. An unknown item is not
    // reported here; CheckEquipmentSetData does that afterwards.
    for (const int32_t itemId : attr.arrnItemID) {
        const SITEMATTR* item = nullptr;
        if (itemId != 0 && GetItemData(uint32_t(itemId), item) == 0 && SITEMATTR::HasItemUseFlag(item, EIUF_Race)) {
            race = item->byRace;
            break;
        }
    }
    // The race is the index into each piece's record below, so a set without one cannot be linked
    // and is refused.
    if (race < 0) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        u"此套裝組成的Item物品中沒有任何一件是限制種族的 EquipmentSetID[%d]\n", attr.nEquipmentSetID);
        return -1;
    }
    if (race > 4) {
        // The pieces' records hold races 0-4 only.
        log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::GetEquipmentSetParserToken EquipmentSetID[%d] Race[%d] > 4\n",
                        attr.nEquipmentSetID, race);
        return -1;
    }
    for (const int32_t itemId : attr.arrnItemID) {
        // The test for a positive ID keeps a negative number from turning into a huge index. A
        // piece without an equipment record is skipped, not refused.
        SEQUIPMENTATTR* equipment = itemId > 0 ? m_arrpEquipmentAttr.Get(size_t(itemId)) : nullptr;
        if (!equipment) continue;
        int32_t& entry = equipment->arrnSetIDByRace[size_t(race)];
        // A piece can belong to one set per race. The entry is also filled if the same item stands
        // twice in this set, so that fails here too.
        if (entry != 0) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"此套裝的物品對應的Equipment的套裝ID不能同一種族對應兩件以上套裝 EquipmentSetID[%d] "
                            u"EquipmentID[%d] Race[%d]\n",
                            attr.nEquipmentSetID, itemId, race);
            return -1;
        }
        entry = attr.nEquipmentSetID;
    }
    return 0;
    K_GUARD_END(u"CItemManager::GetEquipmentSetParserToken")
}

// Reads the set table, then gives each piece a direct set ID where there is no doubt about it. Run
// it after LoadEquipmentData, whose records it completes: without them the pieces are skipped and
// no links are made.
int32_t CItemManager::LoadEquipmentSetData() {
    K_GUARD_BEGIN
    if (m_arrpEquipmentSetAttr.size() < size_t(kEquipmentSetSlots)) m_arrpEquipmentSetAttr.resize(kEquipmentSetSlots);
    CLogManager* log = EquipLog();
    CU16TableReader table(kEquipLineUnits);
    if (table.Open(kEquipmentSetPath) != 0) return -1;
    KBasicString cols[11];
    // Starts at 0, not -1 as for equipment, because valid set IDs begin at 1.
    int32_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 11);
        if (count != 11) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipmentSetData() Columns=%d, Correct Columns=%d\n", count, 11);
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"ERROR");
        }
        auto attr = std::make_unique<SEQUIPMENTSETATTR>();
        // Parsing comes first and already links the pieces; the check then bounds the ID before it
        // is used as an index.
        if (GetEquipmentSetParserToken(*attr, cols) != 0 || CheckEquipmentSetData(attr.get()) != 0) return -1;
        const int32_t id = attr->nEquipmentSetID;  // 1-9999: CheckEquipmentSetData
        if (m_arrpEquipmentSetAttr[size_t(id)]) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadEquipmentSetData nEquipmentSetID=%d Error\n",
                            id);
            return -1;
        }
        if (id <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadEquipmentSetData error nEquipmentSetID=%d\n",
                            id);
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        m_arrpEquipmentSetAttr[size_t(id)] = std::move(attr);
        previous = id;
    }
    // A failed read leaves before the pass below, so no piece gets its direct set ID from half a
    // table.
    if (rc != 1) return -1;
    // This has to wait for the last row, since a later set may claim the same piece for another
    // race.
    for (size_t id = m_arrpEquipmentAttr.NextId(0); id < m_arrpEquipmentAttr.size(); id = m_arrpEquipmentAttr.NextId(id + 1)) {
        SEQUIPMENTATTR* equipment = m_arrpEquipmentAttr.Get(id);
        int32_t named = 0, setId = 0;
        for (const int32_t entry : equipment->arrnSetIDByRace)
            if (entry != 0) {
                ++named;
                setId = entry;
            }
        // Entries of 0, 7, 0, 0, 0 give set 7. With 3, 7, 0, 0, 0 the answer depends on the race,
        // so nSetID is left as it was, as it is for a piece without any set.
        if (named == 1) equipment->nSetID = setId;
    }
    return 0;
    K_GUARD_END(u"CItemManager::LoadEquipmentSetData")
}

// --- MountStone.KDat ---------------------------------------------------------------------------------------------

int32_t CItemManager::GetMountStoneParserToken(SMOUNTSTONEDATA& attr, const KBasicString* cols) {
    // Reads cells 0, 3 and 4 of the five. No range is tested here; the loader bounds the ID
    // itself.
    K_GUARD_BEGIN
    attr.unItemID = uint32_t(ItemTable::Int(cols[0]));
    attr.nEquipKind = ItemTable::Int(cols[3]);
    const KBasicString cell = UpperCase(cols[4]);
    attr.vecAddOn.clear();
    // The NONE test must come first: the parser would take the word for a token without a value
    // and fail the row. With NONE the list stays empty.
    if (cell != u"NONE" && CapabilityAddOnPraser(attr.vecAddOn, cell) != 0) return -1;
    return 0;
    K_GUARD_END(u"CItemManager::GetMountStoneParserToken")
}

// Follows the same pattern as LoadEquipmentData, but with no separate check method, so the ID is
// bounded inside the loop. The ID is not looked up in the item table here.
int32_t CItemManager::LoadMountStoneData() {
    K_GUARD_BEGIN
    if (m_arrpMountStoneData.size() < kItemIdSlots) m_arrpMountStoneData.resize(kItemIdSlots);
    CLogManager* log = EquipLog();
    CU16TableReader table(kEquipLineUnits);
    if (table.Open(kMountStonePath) != 0) return -1;
    KBasicString cols[5];
    int64_t previous = -1;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 5);
        if (count != 5) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadMountStoneData() Column=%d, Correct Column=%d\n",
                            count, 5);
            return -1;
        }
        auto attr = std::make_unique<SMOUNTSTONEDATA>();
        if (GetMountStoneParserToken(*attr, cols) != 0) return -1;
        const uint32_t id = attr->unItemID;
        // The ID is unsigned, so a negative number in the file becomes a very large one and is
        // refused by this single test.
        if (id >= kItemIdSlots) {
            // Beyond the table: refused, never stored.
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadMountStoneData() Item ID error! [%d]\n",
                            int32_t(id));
            return -1;
        }
        // Must stay behind the range test, as the ID is used as an index. Here ID 0 is covered by
        // the duplicate test as well.
        if (m_arrpMountStoneData[id]) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadMountStoneData() Item ID error! [%d]\n",
                            int32_t(id));
            return -1;
        }
        m_arrpMountStoneData[id] = std::move(attr);
        if (int64_t(id) <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadMountStoneData() error unMountStoneID=%d\n",
                            int32_t(id));
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        previous = id;
    }
    return rc == 1 ? 0 : -1;
    K_GUARD_END(u"CItemManager::LoadMountStoneData")
}

// --- IdentifyTheAttribute.KDat ---------------------------------------------------------------------------------

int32_t CItemManager::LoadIdentifyTheAttribute() {
    // Fills one on/off value per attribute number from the third cell. The array is cleared first,
    // so attributes without a row stay 0 and a second load starts afresh, even if the file then
    // fails to open.
    K_GUARD_BEGIN
    m_arrnIdentifyTheAttribute.fill(0);
    CLogManager* log = EquipLog();
    CU16TableReader table(kLowerLevLineUnits);
    if (table.Open(kIdentifyPath) != 0) return -1;
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    KBasicString cols[3];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 3);
        if (count != 3) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadIdentifyTheAttribute() LoadIdentifyTheAttribute=%d, Correct Column=%d\n",
                            count, 3);
            return -1;
        }
        // A region number of 9 or more fails the load at the first row that has three cells.
        if (region >= 9) return -1;
        const int32_t number = ItemTable::Int(cols[0]);
        // A number outside the array is skipped without failing the load. When a number is
        // repeated, the later row wins.
        if (number >= 0 && number < kAdditiveAttributeCount)
            m_arrnIdentifyTheAttribute[size_t(number)] = int32_t(ItemTable::Bool(cols[2]));
    }
    return rc == 1 ? 0 : -1;
    K_GUARD_END(u"CItemManager::LoadIdentifyTheAttribute")
}

// --- EquipLowerLev.KDat and EquipLowerLevKey.KDat ------------------------------------------------------------

int32_t CItemManager::GetEquipLowerLevParserToken(SEQUIPLOWERLEVATTR& attr, const KBasicString* cols) {
    // Reads ten chances from cells 2-11; cell 1 is not used. The serial is not tested here but in
    // LoadEquipLowerLevData.
    K_GUARD_BEGIN
    attr.nSerialID = ItemTable::Int(cols[0]);
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t percent = uint8_t(ItemTable::Int(cols[2 + i]));
        // Percent becomes tenths of a percent: 35 is stored as 350, and the highest allowed value,
        // 100, as 1000. The value is stored before the test, which does no harm because the loader
        // drops a failed row.
        attr.arryEquipLowerLevProb[size_t(i)] = percent * 10;
        if (percent > 100) {
            EquipLog()->LogMessage(LOG_ERROR, kLogCategory,
                                   u"CItemManager::GetEquipLowerLevParserToken "
                                   u"pEquipLowerLevAttr->arryEquipLowerLevProb[i] > 1000\n");
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CItemManager::GetEquipLowerLevParserToken")
}

// Copies ten row serials from cells 2-11 without testing them. LoadEquipLowerLevIndexData looks
// each of them up once the whole file has been read.
int32_t CItemManager::GetEquipLowerLevIndexParserToken(SEQUIPLOWERLEVKEY& attr, const KBasicString* cols) {
    K_GUARD_BEGIN
    attr.nSerialID = ItemTable::Int(cols[0]);
    for (int32_t i = 0; i < 10; ++i) attr.arrnLowerLevSerial[size_t(i)] = uint8_t(ItemTable::Int(cols[2 + i]));
    return 0;
    K_GUARD_END(u"CItemManager::GetEquipLowerLevIndexParserToken")
}

// Builds the chance rows that the key table refers to, so it must run before
// LoadEquipLowerLevIndexData. Old rows are deleted first, which leaves pointers handed out earlier
// by GetEquipLowerLevData dangling. After a failure the table holds only the rows read so far.
int32_t CItemManager::LoadEquipLowerLevData() {
    K_GUARD_BEGIN
    m_vecpEquipLowerLev.clear();
    m_vecpEquipLowerLev.resize(kLowerLevSlots);
    CLogManager* log = EquipLog();
    CU16TableReader table(kLowerLevLineUnits);
    if (table.Open(kEquipLowerLevPath) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"OpenFile[%s] fall !!!\n)\n", kEquipLowerLevPath);
        return -1;
    }
    KBasicString cols[12];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 12);
        if (count != 12) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevData() Column=%d, Correct Column=%d\n", count, 12);
            return -1;
        }
        auto attr = std::make_unique<SEQUIPLOWERLEVATTR>();
        if (GetEquipLowerLevParserToken(*attr, cols) != 0) return -1;
        const int32_t serial = attr->nSerialID;
        if (serial < 0 || serial >= kLowerLevSlots) {
            // Beyond the 32 slots: refused, never stored.
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevData() SerialID[%d] out of range 0-%d\n", serial,
                            kLowerLevSlots - 1);
            return -1;
        }
        // Rows may come in any order, unlike in the equipment tables; only a repeated serial is
        // refused.
        if (m_vecpEquipLowerLev[size_t(serial)]) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevData() SerialID Have Data Before! [%d]\n", serial);
            return -1;
        }
        m_vecpEquipLowerLev[size_t(serial)] = std::move(attr);
    }
    if (rc != 1) {
        // The message about a short buffer is logged only while the reader is still open; in both
        // cases the load fails.
        if (table.IsOpen())
            log->LogMessage(LOG_ERROR, kLogCategory, u"wszBuff is too short 16, nReadLen = %d\n", kLowerLevLineUnits);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CItemManager::LoadEquipLowerLevData")
}

// Loads the keys, then checks that every serial they hold leads to a chance row.
// LoadEquipLowerLevData must have filled its table by then, or the first key found fails the load.
int32_t CItemManager::LoadEquipLowerLevIndexData() {
    K_GUARD_BEGIN
    m_vecpEquipLowerLevKey.clear();
    m_vecpEquipLowerLevKey.resize(kLowerLevSlots);
    CLogManager* log = EquipLog();
    CU16TableReader table(kLowerLevLineUnits);
    if (table.Open(kEquipLowerLevKeyPath) != 0) return -1;
    KBasicString cols[12];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 12);
        if (count != 12) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevIndexData() Column=%d, Correct Column=%d\n", count, 12);
            return -1;
        }
        auto attr = std::make_unique<SEQUIPLOWERLEVKEY>();
        if (GetEquipLowerLevIndexParserToken(*attr, cols) != 0) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevIndexData() GetEquipLowerLevIndexParserToken error "
                            u"unSerialID[%d]\n",
                            attr->nSerialID);
            return -1;
        }
        const int32_t serial = attr->nSerialID;
        // The range must be tested before the slot is read below. Rows may stand in any order here
        // too.
        if (serial < 0 || serial >= kLowerLevSlots) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevIndexData() SerialID[%d] out of range 0-%d\n", serial,
                            kLowerLevSlots - 1);
            return -1;
        }
        if (m_vecpEquipLowerLevKey[size_t(serial)]) {
            // Said on the console too: a doubled key row is a data maker's mistake.
            std::printf("CItemManager::LoadEquipLowerLevIndexData() SerialID Have Data Before! [%d]\n", serial);
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadEquipLowerLevIndexData() SerialID Have Data Before! [%d]\n", serial);
            return -1;
        }
        m_vecpEquipLowerLevKey[size_t(serial)] = std::move(attr);
    }
    if (rc != 1) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"wszBuff is too short 17, nReadLen = %d\n", kLowerLevLineUnits);
        return -1;
    }
    // Runs after the loop, over filled slots only. A serial of 0 is not treated as empty: it needs
    // a chance row 0 like any other number. One broken link fails the load, though the keys stay
    // in the table.
    for (const auto& key : m_vecpEquipLowerLevKey) {
        if (!key) continue;
        for (const int32_t value : key->arrnLowerLevSerial) {
            const SEQUIPLOWERLEVATTR* row = nullptr;
            if (GetEquipLowerLevData(uint32_t(value), row) != 0) {
                log->LogMessage(LOG_ERROR, kLogCategory, u"GetEquipLowerLevData ID[%d Key[%d] error\n", key->nSerialID,
                                value);
                return -1;
            }
        }
    }
    return 0;
    K_GUARD_END(u"CItemManager::LoadEquipLowerLevIndexData")
}

// Sets out to null whenever it answers -1, also before the table is loaded, when the vector is
// empty. The row still belongs to the manager: callers must not delete it, nor keep it across a
// reload.
int32_t CItemManager::GetEquipLowerLevData(uint32_t serial, const SEQUIPLOWERLEVATTR*& out) const {
    K_GUARD_BEGIN
    out = serial < m_vecpEquipLowerLev.size() ? m_vecpEquipLowerLev[serial].get() : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CItemManager::GetEquipLowerLevData")
}

// Works like GetEquipLowerLevData, for the key table: a serial past the end and an empty slot both
// give null and -1, and a returned key lives only until the keys are loaded again.
int32_t CItemManager::GetEquipLowerLevIndexData(uint32_t serial, const SEQUIPLOWERLEVKEY*& out) const {
    K_GUARD_BEGIN
    out = serial < m_vecpEquipLowerLevKey.size() ? m_vecpEquipLowerLevKey[serial].get() : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CItemManager::GetEquipLowerLevIndexData")
}
