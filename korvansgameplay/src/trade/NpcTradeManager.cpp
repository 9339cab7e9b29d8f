/*
 * Loads the shop table into one page list per NPC, answers lookups in it, and applies
 * remaining-stock updates to it. Init runs the loader, which checks each row against the NPC,
 * string, item and deity key data before storing an entry, so those managers must be filled first.
 * The map owns the page lists, and lookups hand out bare pointers into it that stay good until
 * Clear. Stock updates only reach entries that the loader marked as limited.
 */
#include "trade/NpcTradeManager.h"

#include <vector>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyManager.h"
#include "files/FileIO.h"
#include "items/ItemManager.h"
#include "trade/NpcTradeMessages.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CNpcTradeManager);

namespace {

constexpr int kNpcTradeLogCategory = 31;

template <class... A>
void NpcTradeLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kNpcTradeLogCategory, format, args...);
}

bool NpcTradeSwitch(int number) { return CSysFunctionManager::IsSwitchOn(number); }

// Only these four spellings switch a flag on; an empty cell or other text counts as off.
bool NpcTradeFlagCell(const KBasicString& cell) {
    return cell == u"1" || cell == u"TRUE" || cell == u"true" || cell == u"True";
}

// Null stands for both a missing item manager and a failed lookup, so callers need a single test.
const SITEMATTR* NpcTradeItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

void NpcTradeDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

// A table that cannot be opened still gives 0 here, because the loader logs that case itself; a
// nonzero result comes from reading the lines.
int CNpcTradeManager::Init() {
    K_GUARD_BEGIN
    const int rc = InitNpcTradeData();
    if (rc != 0) NpcTradeLog(LOG_DEBUG, u"CNpcTradeManager::Init() InitNpcTradeData open fail\n");
    return rc;
    K_GUARD_END(u"CNpcTradeManager::Init")
}

void CNpcTradeManager::Clear() {
    K_GUARD_BEGIN
    m_mapPageList.clear();
    // The last hit points into a page list the map owned, so it has to be dropped together with
    // the map.
    m_pLastHit = nullptr;
    K_GUARD_END(u"CNpcTradeManager::Clear")
}

void CNpcTradeManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    DeleteSelf();
    K_GUARD_END(u"CNpcTradeManager::Destroy")
}

// Gets or makes the NPC's list. Each list is held through its own pointer, so its address does not
// move when later NPCs are added.
SNPCTRADEPAGELIST& CNpcTradeManager::PageListFor(uint16_t npcNo) {
    K_GUARD_BEGIN
    std::unique_ptr<SNPCTRADEPAGELIST>& slot = m_mapPageList[npcNo];
    if (!slot) slot = std::make_unique<SNPCTRADEPAGELIST>();
    return *slot;
    K_GUARD_END(u"CNpcTradeManager::PageListFor")
}

// The id is narrowed to the 16 bits the loader uses as key. A miss nulls both the out pointer and
// the remembered hit and returns -1. The list stays owned by the manager.
int CNpcTradeManager::GetNpcTradePageList(uint32_t npcNo, SNPCTRADEPAGELIST*& out) {
    K_GUARD_BEGIN
    auto it = m_mapPageList.find(uint16_t(npcNo));
    out = it == m_mapPageList.end() ? nullptr : it->second.get();
    m_pLastHit = out;
    return out ? 0 : -1;
    K_GUARD_END(u"CNpcTradeManager::GetNpcTradePageList")
}

// The race test applies only to items carrying use flag 0x20; the others depend on the version
// flag alone. With a released mask of 5 (binary 0101), races 0 and 2 pass, while race 1 tests bit
// 2 and is refused.
bool CNpcTradeManager::IsItemOffered(const SITEMATTR& attr) {
    K_GUARD_BEGIN
    if (SITEMATTR::HasItemUseFlag(&attr, 0x20)) {
        const CFunctionOption* options =
            CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
        // Without the option table the mask is 0, so every item with the flag is refused.
        const uint32_t released = options ? uint32_t(options->GetValue(FO_RACEMASK)) & 0xFu : 0u;
        // The range test comes first so that the shift stays within the four mask bits.
        if (attr.byRace >= 4 || !(released & (1u << attr.byRace))) return false;
    }
    return attr.bOpenInVersion != 0;
    K_GUARD_END(u"CNpcTradeManager::IsItemOffered")
}

// Rows are appended to what the map already holds, so loading again needs a Clear first or the
// entries double. Rows stored before a failing one are not taken back.
int CNpcTradeManager::InitNpcTradeData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    if (table.Open(u"..\\RiriData\\Common1\\NPCTradeList.KDat") != 0) {
        NpcTradeLog(LOG_ERROR,
                    u"CNpcTradeManager::InitNpcTradeData() Project Setting ERROR!!! NPCTradeList.dat not exist, Please "
                    u"supply ASAP. (By Project Asking, don't interrupt system operation)\n");
        NpcTradeLog(LOG_WARNING, u"CNpcTradeManager::InitNpcTradeData ..\\RiriData\\Common1\\NPCTradeList.KDat cannot be "
                                 u"opened: no NPC sells anything\n");
        return 0;
    }
    // Both switches are read once, before the rows, so a later change of either has no effect on
    // the loaded shops.
    const bool limitTrade = NpcTradeSwitch(FO_ENABLENPCLIMITTRADE);
    const bool keyElves = NpcTradeSwitch(FO_ENABLETRADEKEYELF);
    KBasicString cols[kColumns];
    bool longLine = false;
    const int rc = WorldTables::ReadLines(
        table, [&]() -> bool {
        // At most 12 parts: text past a twelfth tab is not read.
        const int count = table.Split(cols, kColumns);
        if (count != kColumns) {
            NpcTradeLog(LOG_ERROR,
                        u"CNpcTradeManager::InitNpcTradeData() after Parsing first line, the token number and preset "
                        u"won't match.  nTokenCount(%d), NPCTRADECOLSIZE(%d)\n",
                        count, kColumns);
            return false;
        }
        const uint16_t npcNo = uint16_t(cols[0].ToInt());
        SNPCData* npc = nullptr;
        if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(npcNo, npc) != 0) {
            NpcTradeLog(LOG_ERROR, u"CNpcTradeManager::InitNpcTradeData() Project setting Error!! NpcID NotFound, wNPCNo=%d)\n",
                        int32_t(npcNo));
            return false;
        }
        // The title text must resolve on every row, even though only the row that first makes a
        // page gives it its title.
        KBasicString title;
        if (WorldTables::GetStringText(cols[3].ToInt(), title) != 0) {
            NpcTradeLog(LOG_ERROR, u"CNpcTradeManager::InitNpcTradeData A1 wNPCNo=%d)\n", int32_t(npcNo));
            return false;
        }
        const uint32_t itemId = uint32_t(cols[4].ToInt());
        const int32_t pageNo = cols[6].ToInt();
        const uint32_t kind = uint32_t(cols[7].ToInt());
        const bool limited = NpcTradeFlagCell(cols[8]);
        const int32_t restock = cols[11].ToInt();
        // The test is made on the 16-bit value that gets stored: 60 passes, 45 leaves 15 and
        // fails, and -30 becomes 65506, which leaves 16 and fails too. It applies to limited rows
        // even when the limit switch is off.
        if (limited && (uint16_t(restock) == 0 || uint16_t(restock) % 30 != 0)) {
            NpcTradeLog(LOG_ERROR,
                        u"CNpcTradeManager::InitNpcTradeData() 補貨時間必須是30的倍數以及不為<=0, unTradeItemID=%d, "
                        u"wLimitRestoreCDTime = %d)\n",
                        int32_t(itemId), int32_t(uint16_t(restock)));
            return false;
        }
        // Pages are numbered 1 to 255 (the wire carries them in a byte).
        if (pageNo < 1 || pageNo > 255) {
            NpcTradeLog(LOG_ERROR, u"CNpcTradeManager::InitNpcTradeData() page (=%d) OUT OF RANGE, wNPCNo=%d)\n", pageNo,
                        int32_t(npcNo));
            return false;
        }
        // The shop and its page exist from the row on, before the kind's
        // checks: a row left out still makes them, and its title stays the
        // page's.
        SNPCTRADEPAGELIST& list = PageListFor(npcNo);
        // Pages may arrive in any order. A first row for page 3 grows the list to three slots, and
        // pages 1 and 2 stay null until rows of their own come.
        if (list.Count() < pageNo) list.vecPages.resize(size_t(pageNo));
        std::unique_ptr<SNPCTRADEPAGE>& page = list.vecPages[size_t(pageNo - 1)];
        if (!page) {
            page = std::make_unique<SNPCTRADEPAGE>();
            page->strTitle = title;
        }
        SNPCTRADEITEM entry(itemId, 0, 0, kind, uint8_t(pageNo));
        if (kind == 0 || kind == 3) {
            const SITEMATTR* attr = NpcTradeItem(itemId);
            if (!attr) {
                NpcTradeLog(LOG_ERROR,
                            u"CNpcTradeManager::InitNpcTradeData() Project setting Error!! ItemID NotFound, unTradeItemID=%d)\n",
                            int32_t(itemId));
                return false;
            }
            // Kind 3 entries must have neither a price nor a silver price in the item table.
            if (kind == 3 && (attr->nPrice > 0 || attr->nSilverPrice > 0)) {
                NpcTradeLog(LOG_ERROR, u"pItemAttr->nPrice > 0 || pItemAttr->nSilverPrice > 0, unTradeItemID=%d)\n",
                            int32_t(itemId));
                return false;
            }
            entry.unPrice = uint32_t(attr->nPrice);
            entry.unPrice2 = uint32_t(attr->nExtraPrice);
            // An item not offered is left out with true, as for a stored row, unlike the failed
            // checks, which return false.
            if (!IsItemOffered(*attr)) return true;
        } else if (kind == 2) {
            if (!keyElves) return true;
            SDeityKeyElfAttr* elf = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyElfAttr(int32_t(itemId), elf) != 0 || !elf) {
                NpcTradeLog(LOG_ERROR,
                            u"CDeityKeyManager::InitNpcTradeData() Project setting Error!! KeyID NotFound, KeyID=%d)\n",
                            int32_t(itemId));
                return false;
            }
            // Key elves take their price from the first value of their own record, not from the
            // item table.
            entry.unPrice = elf->awValue[0];
        } else {
            // Kind 1 lands here, and so does any value above 3; the id is then looked up as a
            // deity key.
            SDeityKeyAttr* key = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(int32_t(itemId), key) != 0 || !key) {
                NpcTradeLog(LOG_ERROR,
                            u"CDeityKeyManager::InitNpcTradeData() Project setting Error!! KeyID NotFound, KeyID=%d)\n",
                            int32_t(itemId));
                return false;
            }
            entry.unPrice = uint32_t(key->nValueA);
        }
        // With the switch off, the limit cells are ignored and the entry keeps the limit fields it
        // was constructed with.
        if (limitTrade) {
            entry.bLimit = limited ? 1 : 0;
            entry.wLimitCount = uint16_t(cols[9].ToInt());
            entry.nLimitParam = WorldTables::IsNone(cols[10]) ? -1 : cols[10].ToInt();
            entry.wLimitRestoreCDTime = uint16_t(restock);
            // Stock starts full and holds until ApplyLimitTradeUpdate overwrites it.
            entry.wRemainCount = entry.wLimitCount;
        }
        page->vecItems.push_back(entry);
        return true;
        },
        [&] { longLine = true; });
    // A line past the reader's buffer (the reader names the file and the
    // line) ends the table there: the rows before it are the shops.
    return longLine ? 0 : rc;
    K_GUARD_END(u"CNpcTradeManager::InitNpcTradeData")
}

// Returns the number of records that found an entry, 0 when there is nothing to apply, or -1 when
// the first record names page 0.
int32_t CNpcTradeManager::ApplyLimitTradeUpdate(uint16_t npcNo, int32_t count, CMessageReader& message) {
    K_GUARD_BEGIN
    SNPCTRADEPAGELIST* list = GetNpcTradePageList(npcNo);
    if (!list) return 0;
    // The records are all read before any is applied, since the first one picks the page. If the
    // message runs short, those already read are still applied.
    std::vector<SNpcLimitGoodsRecord> records;
    for (int32_t k = 0; k < count; ++k) {
        SNpcLimitGoodsRecord record;
        if (!record.Read(message)) {
            NpcTradeLog(LOG_ERROR, u"CNpcTradeManager::ApplyLimitTradeUpdate() record %d of %d past the message, NpcID=%d\n",
                        k, count, int32_t(npcNo));
            break;
        }
        records.push_back(record);
    }
    if (records.empty()) return 0;
    // Entry 0 names the page searched; every entry is matched there.
    const uint8_t pageNo = records.front().byPage;
    if (pageNo < 1) {
        NpcTradeDebugText(u"Debug：eNPCTrade_Commoand_UpdateNPCLimitTradeData Fail, nPageID < 0");
        return -1;
    }
    // Pages count from 1 in the message and from 0 in the list.
    SNPCTRADEPAGE* page = list->Page(pageNo - 1);
    if (!page) {
        NpcTradeLog(LOG_ERROR, u"CNpcTradeManager::ApplyLimitTradeUpdate() page (=%d) not in the shop, NpcID=%d: dropped\n",
                    int32_t(pageNo), int32_t(npcNo));
        return 0;
    }
    int32_t changed = 0;
    for (const SNpcLimitGoodsRecord& record : records) {
        for (SNPCTRADEITEM& entry : page->vecItems) {
            // A record for another page matches nothing here, and neither does an entry without a
            // limit.
            if (entry.unTradeItemID == record.dwItemID && entry.byPage == record.byPage && entry.bLimit) {
                entry.wRemainCount = record.wRemain;
                ++changed;
                // Only the first matching entry is set. Two records for the same item both count,
                // and the later one's value stays.
                break;
            }
        }
    }
    return changed;
    K_GUARD_END(u"CNpcTradeManager::ApplyLimitTradeUpdate")
}
