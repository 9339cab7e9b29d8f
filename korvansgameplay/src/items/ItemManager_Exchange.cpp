// CItemManager: the exchange lists, the classification of item classes and
// the item information table.
#include <map>

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "items/ItemTableSupport.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int32_t kExchangeLineUnits = 1024;  // 2,048-byte line buffer
constexpr int32_t kInfoLineUnits = 4096;      // 8,192-byte line buffer

// Shared shortcut for the log that the loaders and row parsers below write their errors to.
CLogManager* ExchangeLog() { return CLogManager::Instance(); }

// True when the string manager knows the ID; GetStringInfo reports success as 0, and the looked-up
// text itself is dropped.
bool HasUIString(int32_t id) {
    const SStringInfo* info = nullptr;
    return CStringInfoManager::Instance()->GetStringInfo(uint32_t(id), info) == 0;
}

// The messages of one exchange list (need or must-have).
struct SExchangeListLines {
    // Logged without arguments when an entry does not split into exactly three parts.
    const char16_t* parts;
    // Takes the item ID and then the size, in that order, to fit the two %d of the text.
    const char16_t* missing;
    // Takes the row's serial ID and then the item ID; sameInNeed is filled the same way.
    const char16_t* sameHere;
    const char16_t* sameInNeed;  // null for the need list itself
};

}  // namespace

// --- ExchangeItem.KDat ------------------------------------------------------------------------------------------------

int32_t CItemManager::GetExchangeItemDataParserToken(SEXCHANGEITEMATTR& attr, const KBasicString* cols) {
    // Turns one split row into attr and returns 0, or logs and returns -1 at the first bad cell.
    // Cells are read from left to right, and attr may be half filled on failure, so the caller
    // must drop it then. The loader hands in 38 columns, and the open flags at the end rely on
    // that number.
    K_GUARD_BEGIN
    CLogManager* log = ExchangeLog();
    attr.unSerialID = uint32_t(ItemTable::Int(cols[0]));
    // A serial of 0 counts as success but ends the parse here, so the other fields keep what the
    // caller constructed.
    if (attr.unSerialID == 0) return 0;
    {
        ItemTable::Parts parts(0);
        const int32_t count = parts.Split(cols[2], u',', 50);
        attr.vecwNPCID.clear();
        // NPC IDs are cut to 16 bits, the same width that the lookup by NPC and the request use.
        for (int32_t i = 0; i < count; ++i) attr.vecwNPCID.push_back(uint16_t(ItemTable::Int(parts[i])));
        if (attr.vecwNPCID.empty()) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::GetExchangeItemDataParserToken() vecwNPCID size = 0\n");
            return -1;
        }
    }
    attr.nGroupID = ItemTable::Int(cols[3]);
    attr.nGroupStrID = ItemTable::Int(cols[4]);
    attr.nExchangeValue = ItemTable::Int(cols[5]);
    // Only receives the lookup result: GetItemData serves here as an existence test, so each item
    // named in a row must already be known when this table loads.
    const SITEMATTR* item = nullptr;
    {
        ItemTable::Parts entries(0);
        const int32_t count = entries.Split(cols[6], u';', 50);
        for (int32_t i = 0; i < count; ++i) {
            ItemTable::Parts parts(1);
            // The limit is one above the wanted count, so an entry with a surplus part such as
            // "100,2,7" does not pass as a valid pair.
            if (parts.Split(entries[i], u',', 3) != 2) {
                log->LogMessage(LOG_ERROR, kLogCategory,
                                u"CItemManager::GetExchangeItemDataParserToken() nTokenCount2 size != 2\n");
                return -1;
            }
            const int32_t itemId = ItemTable::Int(parts[0]), size = ItemTable::Int(parts[1]);
            // A count outside 1-99 (none, or one that would wrap the byte)
            // is refused with the same line as one above 99.
            if (GetItemData(uint32_t(itemId), item) != 0 || size < 1 || size > 99) {
                log->LogMessage(LOG_ERROR, kLogCategory,
                                u"CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = %d || Size > 99, "
                                u"Size = %d\n",
                                itemId, size);
                return -1;
            }
            // Entries of this column carry just an ID and a size, so the third field is fixed at
            // 1; the two lists below read theirs from the file.
            attr.vecoExchangeItem.push_back({itemId, uint8_t(size), 1});
        }
        if (attr.vecoExchangeItem.empty()) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::GetExchangeItemDataParserToken() vecoExchangeItem size = 0\n");
            return -1;
        }
    }
    // Index 0 serves the need list and index 1 the must-have list, matching l in the loop below.
    const SExchangeListLines lists[2] = {
        {u"CItemManager::GetExchangeItemDataParserToken() nTokenCount2 size != 3\n",
         u"CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = %d || Size > 99, Size = %d\n",
         u"CItemManager::GetExchangeItemDataParserToken() SameItemID in Single Row Data, SerialID = %d, ItemID = %d\n",
         nullptr},
        {u"2 CItemManager::GetExchangeItemDataParserToken() nTokenCount2 size != 3\n",
         u"2 CItemManager::GetExchangeItemDataParserToken() No pItemAttr, ID = %d || Size > 99, Size = %d\n",
         u"2A CItemManager::GetExchangeItemDataParserToken() SameItemID in Single Row Data, SerialID = %d, ItemID = "
         u"%d\n",
         u"2B CItemManager::GetExchangeItemDataParserToken() SameItemID in Single Row Data, SerialID = %d, ItemID = "
         u"%d\n"},
    };
    // Pass 0 reads column 7 into the need list and pass 1 reads column 8 into the must-have list.
    // The order matters: the second pass compares its items with the finished need list.
    for (int32_t l = 0; l < 2; ++l) {
        std::vector<SEXCHANGEITEM>& list = l == 0 ? attr.vecoNeedItem : attr.vecoMustHaveItem;
        const SExchangeListLines& lines = lists[l];
        ItemTable::Parts entries(0);
        const int32_t count = entries.Split(cols[7 + l], u';', 50);
        // NONE as the first entry leaves the list empty, which is allowed here; the size check
        // after the loop decides whether the row as a whole still makes sense.
        if (count > 0 && entries[0] == u"NONE") continue;
        for (int32_t i = 0; i < count; ++i) {
            ItemTable::Parts parts(1);
            if (parts.Split(entries[i], u',', 4) != 3) {
                log->LogMessage(LOG_ERROR, kLogCategory, lines.parts);
                return -1;
            }
            const int32_t itemId = ItemTable::Int(parts[0]), size = ItemTable::Int(parts[1]);
            if (GetItemData(uint32_t(itemId), item) != 0 || size < 1 || size > 99) {
                log->LogMessage(LOG_ERROR, kLogCategory, lines.missing, itemId, size);
                return -1;
            }
            // An item may stand once per list, even with another size: "100,2,1;100,5,1" is
            // refused at its second entry.
            for (const SEXCHANGEITEM& entry : list)
                if (entry.nItemID == itemId) {
                    log->LogMessage(LOG_ERROR, kLogCategory, lines.sameHere, int32_t(attr.unSerialID), itemId);
                    return -1;
                }
            // An item may not stand in both lists either. CheckExchangeItem tests each list
            // against the whole offer, so one offered stack could otherwise satisfy a must-have
            // entry and count as a need item too.
            if (lines.sameInNeed)
                for (const SEXCHANGEITEM& entry : attr.vecoNeedItem)
                    if (entry.nItemID == itemId) {
                        log->LogMessage(LOG_ERROR, kLogCategory, lines.sameInNeed, int32_t(attr.unSerialID), itemId);
                        return -1;
                    }
            list.push_back({itemId, uint8_t(size), uint8_t(ItemTable::Int(parts[2]))});
        }
    }
    attr.unCompleteSize = uint32_t(ItemTable::Int(cols[9]));
    attr.bRepeatNeedItem = ItemTable::Bool(cols[10]);
    // The sum is taken in 64 bits because a cell of -1 becomes 4294967295. With two must-have
    // items a 32-bit sum would wrap to 1 and pass; here it stays far above 10.
    const uint64_t needSize = attr.vecoNeedItem.size();
    const uint64_t total = uint64_t(attr.unCompleteSize) + attr.vecoMustHaveItem.size();
    // unCompleteSize is how many need items a player hands in. It needs a non-empty need list and
    // may exceed that list only if items can repeat: 3 out of 2 entries passes with
    // bRepeatNeedItem set and fails without it. Together with the must-have items the total must
    // be 1 to 10, since CheckExchangeItem refuses offers of more than 10 slots; 8 plus 3 is
    // refused.
    if ((attr.unCompleteSize != 0 && needSize == 0) || (attr.unCompleteSize > needSize && !attr.bRepeatNeedItem) ||
        total == 0 || total > 10) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        u"CItemManager::GetExchangeItemDataParserToken() unCompleteSize(%d) > vecoNeedItemsize(%d) || "
                        u"(unCompleteSize(>0) && vecoNeedItemsize(=0)) (pExchangeItemAttr->unCompleteSize + "
                        u"pExchangeItemAttr->vecoMustHaveItem.size()) > 10 || <= 0\n",
                        int32_t(attr.unCompleteSize), int32_t(needSize));
        return -1;
    }
    const KSystemConfig* config = KSystemConfig::Instance();
    const int32_t region = config->m_nRegionNo;
    // Holds the open column of region 0 for this edition; the region is added as a step of three
    // columns at the end.
    int32_t openColumn = -1;  // an edition outside 1-6 reads no column: closed
    switch (config->m_nOpenVersion) {
        case 1:
        case 2:
        case 3: openColumn = 11; break;
        case 4: openColumn = 12; break;
        case 5:
        case 6: openColumn = 13; break;
        default: break;
    }
    attr.bOpenInVersion = 0;
    // Leaving with 0 keeps the row valid but closed, and this comes before the region is looked
    // at.
    if (openColumn < 0) return 0;
    // The row has three open columns for each of the regions 0-8 only.
    if (region < 0 || region >= 9) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::GetExchangeItemDataParserToken error! [%d][%d]\n",
                        11, 38);
        return -1;
    }
    // Region 2 in edition 4 reads column 12 + 6 = 18. The highest case, region 8 in edition 5 or
    // 6, reads 13 + 24 = 37, the last of the 38 columns, so a change to the column count or the
    // region limit must keep these in step.
    attr.bOpenInVersion = ItemTable::Bool(cols[openColumn + 3 * region]);
    return 0;
    K_GUARD_END(u"CItemManager::GetExchangeItemDataParserToken")
}

// Reads the table row by row, checks each row against those before it, and stores the open ones by
// serial ID and by NPC. The first bad row ends the load with -1, and rows stored until then stay
// in place.
int32_t CItemManager::LoadExchangeItemData() {
    K_GUARD_BEGIN
    if (m_arrpExchangeItemAttr.size() < size_t(kExchangeSlots)) m_arrpExchangeItemAttr.resize(kExchangeSlots);
    CLogManager* log = ExchangeLog();
    CU16TableReader table(kExchangeLineUnits);
    if (table.Open(kExchangePath) != 0) return -1;
    // Together these keep group IDs and group string IDs in a one-to-one relation. After a row
    // with group 5 and string 100, a row with 5 and 101 fails the first check below, and one with
    // 6 and 100 fails the second.
    std::map<int32_t, int32_t> groupToString, stringToGroup;
    KBasicString cols[38];
    int64_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 38);
        if (count != 38) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadExchangeItemData() Column=%d, Correct Column=%d\n", count, 38);
            return -1;
        }
        auto attr = std::make_unique<SEXCHANGEITEMATTR>();
        if (GetExchangeItemDataParserToken(*attr, cols) != 0) return -1;
        const uint32_t serial = attr->unSerialID;
        // A negative serial cell is caught here as well, because it has turned into a very large
        // unsigned number. The test must come before the slot is indexed.
        if (serial >= uint32_t(kExchangeSlots)) {
            // Beyond the 2048 slots: refused, never stored.
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadExchangeItemData() SerialID[%d] out of range 0-%d\n", int32_t(serial),
                            kExchangeSlots - 1);
            return -1;
        }
        // Only open rows fill slots, so this finds a serial already taken by an open row,
        // including one left from an earlier load.
        if (m_arrpExchangeItemAttr[serial]) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadExchangeItemData() SerialID Have Data Before! [%d]\n", int32_t(serial));
            return -1;
        }
        const auto group = groupToString.find(attr->nGroupID);
        const auto string = stringToGroup.find(attr->nGroupStrID);
        if (group != groupToString.end() && group->second != attr->nGroupStrID) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadExchangeItemData() GroupStrID Not The Same As Before! SerialID=[%d], "
                            u"GroupID=[%d], GroupStrID=[%d]\n",
                            int32_t(serial), attr->nGroupID, attr->nGroupStrID);
            return -1;
        }
        if (string != stringToGroup.end() && string->second != attr->nGroupID) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"CItemManager::LoadExchangeItemData() GroupID Not The Same As Before! SerialID=[%d], "
                            u"GroupID=[%d], GroupStrID=[%d]\n",
                            int32_t(serial), attr->nGroupID, attr->nGroupStrID);
            return -1;
        }
        // Both maps are written together, so after the two checks above a pair is either known to
        // both or new to both.
        if (group == groupToString.end() && string == stringToGroup.end()) {
            groupToString[attr->nGroupID] = attr->nGroupStrID;
            stringToGroup[attr->nGroupStrID] = attr->nGroupID;
        }
        // Closed rows are dropped only now, so a mistake in one still fails the load and its group
        // pair still binds later rows. They do not move the serial order on.
        if (!attr->bOpenInVersion) continue;
        // The raw pointer is taken before the move empties attr. The slot then owns the object,
        // while the lists by NPC merely point to it, so a slot must not be reset while those lists
        // are in use.
        const SEXCHANGEITEMATTR* stored = attr.get();
        m_arrpExchangeItemAttr[serial] = std::move(attr);
        for (const uint16_t npc : stored->vecwNPCID) m_hashExchangeItemByNPC[npc].push_back(stored);
        // Serials of stored rows must rise strictly, starting above 0: after 5 and 9, a row with 7
        // ends up here.
        if (int64_t(serial) <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadExchangeItemData() error unSerialID=%d\n",
                            int32_t(serial));
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        previous = serial;
    }
    // ReadLine gives 0 for a line and 1 at the regular end of the table; any other value is a read
    // error and fails the load.
    return rc == 1 ? 0 : -1;
    K_GUARD_END(u"CItemManager::LoadExchangeItemData")
}

// Returns null for an NPC without open exchange rows. Otherwise the result points into the
// manager's own map, with rows in file order; the caller does not own it.
const std::vector<const SEXCHANGEITEMATTR*>* CItemManager::GetLinkExchangeItemDataByNPCID(uint16_t npcId) const {
    K_GUARD_BEGIN
    const auto it = m_hashExchangeItemByNPC.find(npcId);
    return it == m_hashExchangeItemByNPC.end() ? nullptr : &it->second;
    K_GUARD_END(u"CItemManager::GetLinkExchangeItemDataByNPCID")
}

// Tests a player's offer against one stored row: right NPC, all must-have items present, and
// exactly the required number of need items. It returns 0 if the offer fits and -1 otherwise, and
// changes nothing.
int32_t CItemManager::CheckExchangeItem(const SExchangeRequest& request) const {
    K_GUARD_BEGIN
    const SEXCHANGEITEMATTR* attr = GetExchangeItemData(request.unSerialID);
    // The count is limited before any loop uses it as the bound for reading aItem.
    if (!attr || request.byCount > 10) return -1;
    bool npcFound = false;
    for (const uint16_t npc : attr->vecwNPCID) npcFound = npcFound || npc == request.wNPCID;
    if (!npcFound) return -1;
    const int32_t offered = request.byCount;
    // A slot matches only with the same item and the exact count; a stack of 5 does not satisfy an
    // entry that asks for 3.
    auto offers = [&](const SEXCHANGEITEM& entry) {
        for (int32_t i = 0; i < offered; ++i)
            if (request.aItem[i].nItemID == entry.nItemID && request.aItem[i].byCount == entry.byCount) return true;
        return false;
    };
    for (const SEXCHANGEITEM& entry : attr->vecoMustHaveItem)
        if (!offers(entry)) return -1;
    // Without repeats, no item may fill two offered slots, whatever the counts. Slots with item ID
    // 0 are left out of the comparison.
    if (!attr->bRepeatNeedItem)
        for (int32_t i = 0; i < offered; ++i)
            for (int32_t j = i + 1; j < offered; ++j)
                if (request.aItem[i].nItemID != 0 && request.aItem[i].nItemID == request.aItem[j].nItemID) return -1;
    // Counts offered slots that match, not list entries. If two of A x2, B x1 and C x5 are wanted,
    // A x2 with C x5 gives 2 and passes. Where repeats are allowed, A x2 offered twice also gives
    // 2. Too many matches are refused just like too few.
    uint32_t matched = 0;
    for (int32_t i = 0; i < offered; ++i)
        for (const SEXCHANGEITEM& entry : attr->vecoNeedItem)
            if (request.aItem[i].nItemID == entry.nItemID && request.aItem[i].byCount == entry.byCount) {
                ++matched;
                break;
            }
    return matched == attr->unCompleteSize ? 0 : -1;
    K_GUARD_END(u"CItemManager::CheckExchangeItem")
}

// --- ItemClassify.KDat ------------------------------------------------------------------------------------------------

int32_t CItemManager::LoadItemClassifyData() {
    // Fills the classification map, keyed by item class, with the auction search group and the
    // auction flag for the configured region and edition. A malformed row or a read error makes it
    // return -1.
    K_GUARD_BEGIN
    CLogManager* log = ExchangeLog();
    CU16TableReader table(kExchangeLineUnits);
    if (table.Open(kClassifyPath) != 0) return -1;
    const KSystemConfig* config = KSystemConfig::Instance();
    const int32_t region = config->m_nRegionNo;
    KBasicString cols[30];
    // Starts below any 32-bit value, so the first class may be 0 or negative, unlike the first
    // serial in the exchange table.
    int64_t previous = INT64_MIN;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 30);
        if (count != 30) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::Init() ClassifyInfo nIndex=%d, Correct Column=%d\n",
                            count, 30);
            return -1;
        }
        if (cols[0].IsEmpty()) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::Init() ClassifyInfo szstrParserData[0].isempty\n");
            return -1;
        }
        const int32_t itemClass = ItemTable::Int(cols[0]);
        // Classes must rise strictly, which rules out repeated classes in the table too.
        if (itemClass <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadItemClassifyData error nSerialID=%d\n",
                            itemClass);
            K_FATAL_ASSERT(ItemTable::kSource, 0, u"Fatal error!!");
        }
        previous = itemClass;
        SITEMCLASSIFYINFO info;
        info.nAuctionSearchCombine = ItemTable::Int(cols[2]);
        // Here a region outside 0-8 is no error: the flag just keeps its default, as it does for
        // editions other than 3-6. Otherwise each region has three columns from column 3 on, so
        // region 1 in edition 4 reads column 7, and region 8 in edition 5 reads 29, the last of
        // 30.
        if (region >= 0 && region < 9) {
            switch (config->m_nOpenVersion) {
                case 3: info.bCanAuction = int32_t(ItemTable::Bool(cols[3 + 3 * region])); break;
                case 4: info.bCanAuction = int32_t(ItemTable::Bool(cols[4 + 3 * region])); break;
                case 5:
                case 6: info.bCanAuction = int32_t(ItemTable::Bool(cols[5 + 3 * region])); break;
                default: break;
            }
        }
        m_hashItemClassify[itemClass] = info;
    }
    return rc == 1 ? 0 : -1;
    K_GUARD_END(u"CItemManager::LoadItemClassifyData")
}

// --- ItemInfo.KDat ------------------------------------------------------------------------------------------------

int32_t CItemManager::GetItemInfoParserToken(SITEMINFO& info, const KBasicString* cols) {
    K_GUARD_BEGIN
    CLogManager* log = ExchangeLog();
    // The row reads no column by region: only a region past the tables' nine
    // is refused.
    if (KSystemConfig::Instance()->m_nRegionNo >= 9) return -1;
    // Set ahead of the remaining checks because the loader logs this ID even when the row is
    // refused.
    info.unItemID = uint32_t(ItemTable::Int(cols[0]));
    // Reads a list of up to 8 string IDs separated by semicolons. NONE gives an empty list and
    // success; one ID without a UI string fails the whole row, so the string table must be ready
    // before this one loads.
    auto readIds = [&](const KBasicString& cell, std::vector<int32_t>& out, const char16_t* line) {
        out.clear();
        if (cell == u"NONE") return true;
        ItemTable::Parts parts(0);
        const int32_t count = parts.Split(cell, u';', 8);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = ItemTable::Int(parts[i]);
            if (!HasUIString(id)) {
                log->LogMessage(LOG_DEBUG, kLogCategory, line, int32_t(info.unItemID));
                return false;
            }
            out.push_back(id);
        }
        return true;
    };
    // Columns 2-9 hold one flag per source. The index of a flag is also the index of its name in
    // m_arrstrItemSource, so the order must not change; the count is the number of non-zero flags.
    info.bySourceCount = 0;
    for (int32_t i = 0; i < 8; ++i) {
        info.abySource[size_t(i)] = uint8_t(ItemTable::Int(cols[2 + i]));
        if (info.abySource[size_t(i)]) ++info.bySourceCount;
    }
    if (!readIds(cols[10], info.vecnSourceStringID, u"CItemManager::LoadItemInfo() ItemID get source StringID=%d error\n"))
        return -1;
    // The same scheme for ten purposes in columns 11-20, with their extra string IDs in column 21.
    info.byPurposeCount = 0;
    for (int32_t i = 0; i < 10; ++i) {
        info.abyPurpose[size_t(i)] = uint8_t(ItemTable::Int(cols[11 + i]));
        if (info.abyPurpose[size_t(i)]) ++info.byPurposeCount;
    }
    if (!readIds(cols[21], info.vecnPurposeStringID,
                 u"CItemManager::LoadItemInfo() ItemID get purpose StringID=%d error\n"))
        return -1;
    return 0;
    K_GUARD_END(u"CItemManager::GetItemInfoParserToken")
}

// Loads the rows into slots by item ID, then fetches the fixed names of the sources and purposes
// that GenItemInfo joins into text. Any failure returns -1 and leaves the rows stored so far.
int32_t CItemManager::LoadItemInfo() {
    K_GUARD_BEGIN
    if (m_arrpItemInfo.size() < kItemIdSlots) m_arrpItemInfo.resize(kItemIdSlots);
    CLogManager* log = ExchangeLog();
    CU16TableReader table(kInfoLineUnits);
    if (table.Open(kItemInfoPath) != 0) return -1;
    KBasicString cols[22];
    int64_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        // Lines whose first character is 0 are skipped before they are split, so they need not
        // have 22 columns.
        if (table.Line()[0] == u'0') continue;
        const int count = table.Split(cols, 22);
        if (count != 22) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadItemInfo() Column=%d, Correct Column=%d\n",
                            count, 22);
            return -1;
        }
        auto info = std::make_unique<SITEMINFO>();
        const int32_t parsed = GetItemInfoParserToken(*info, cols);
        const uint32_t id = info->unItemID;
        // The order of the tests matters: the range check must stand before the slot is read.
        if (parsed != 0 || id >= kItemIdSlots || m_arrpItemInfo[id]) {
            // An id beyond the table is refused like a taken one, never stored.
            log->LogMessage(LOG_ERROR, kLogCategory, u"CItemManager::LoadItemInfo() nItemID=%d Error\n", int32_t(id));
            return -1;
        }
        // IDs must rise strictly from 1 on. A breach here ends the load with an error instead of
        // the fatal assert used by the other two loaders.
        if (int64_t(id) <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadItemInfo() error unItemID=%d\n", int32_t(id));
            return -1;
        }
        m_arrpItemInfo[id] = std::move(info);
        previous = id;
    }
    if (rc != 1) return -1;
    // String IDs 11501-11508 name source flags 0-7, so a row with flag 2 set shows string 11503.
    for (int32_t i = 0; i < 8; ++i) {
        const SStringInfo* text = nullptr;
        if (CStringInfoManager::Instance()->GetStringInfo(uint32_t(11501 + i), text) != 0) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadItemInfo() ItemSource GetStringID=%d error\n",
                            11501 + i);
            return -1;
        }
        m_arrstrItemSource[size_t(i)] = *text->m_pstrText;
    }
    // String IDs 11510-11519 name purpose flags 0-9; 11509 lies between the two ranges and is not
    // read.
    for (int32_t i = 0; i < 10; ++i) {
        const SStringInfo* text = nullptr;
        if (CStringInfoManager::Instance()->GetStringInfo(uint32_t(11510 + i), text) != 0) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CItemManager::LoadItemInfo() ItemPurpose GetStringID=%d error\n",
                            11510 + i);
            return -1;
        }
        m_arrstrItemPurpose[size_t(i)] = *text->m_pstrText;
    }
    return 0;
    K_GUARD_END(u"CItemManager::LoadItemInfo")
}

// Builds the readable source and purpose texts of an item. Text is appended to what the caller
// passes in, without a separator before the first part, so the strings should come in empty. An
// item without information leaves both untouched.
void CItemManager::GenItemInfo(uint32_t itemId, KBasicString& source, KBasicString& purpose) const {
    K_GUARD_BEGIN
    const SITEMINFO* info = nullptr;
    if (GetItemInfoData(itemId, info) != 0) return;
    const char16_t* separator = KSystemConfig::Instance()->IsEnglishRegion() ? u", " : u"、";
    // Joins the names of the set flags in index order, then the extra strings in list order. With
    // flags 0 and 3 set and one extra ID, an English region gets "name0, name3, extra".
    auto compose = [&](KBasicString& out, const uint8_t* flags, int32_t flagCount, const KBasicString* names,
                       const std::vector<int32_t>& ids) {
        bool first = true;
        auto add = [&](const KBasicString& part) {
            if (!first) out += separator;
            out += part;
            first = false;
        };
        for (int32_t i = 0; i < flagCount; ++i)
            if (flags[i]) add(names[i]);
        for (const int32_t id : ids) {
            const SStringInfo* text = nullptr;
            // An ID without a string is passed over; since add writes the separator itself, no
            // stray one is left behind.
            if (CStringInfoManager::Instance()->GetStringInfo(uint32_t(id), text) == 0) add(*text->m_pstrText);
        }
    };
    // The counts 8 and 10 must match the flag arrays and name tables, which are passed as bare
    // pointers.
    compose(source, info->abySource.data(), 8, m_arrstrItemSource.data(), info->vecnSourceStringID);
    compose(purpose, info->abyPurpose.data(), 10, m_arrstrItemPurpose.data(), info->vecnPurposeStringID);
    K_GUARD_END(u"CItemManager::GenItemInfo")
}
