/*
 * Receives the auction house's server messages and keeps what its windows show: one search page,
 * the player's own pages of two kinds, the two counts and the NPC of the session.
 * ProcRecvAHCommand sends each message to a handler that stores the data first and then tells the
 * open window to refresh. Item details arrive later in a pack message and are matched to a stored
 * record by auction id. Windows read records as copies by index, and EndSession clears the
 * session's data and closes up the dialogs.
 */
#include "trade/AuctionHouseManager.h"

#include <algorithm>

#include "base/OrvansDialogKinds_Npc.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "maps/KOrvanMapDlg.h"
#include "base/KPlayerFace.h"
#include "trade/KAuctionPages.h"
#include "trade/KOrvanAuctionBBCallDlg.h"
#include "trade/KOrvanAuctionBidDlg.h"
#include "trade/KOrvanAuctionHouseDlg.h"
#include "trade/PlayerTradeState.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CAuctionHouseManager);

namespace {

// Null covers both a missing item manager and an id the table does not know. Page loaders then
// skip the entry, and item messages are not shown.
const SITEMATTR* AuctionItemAttr(uint32_t itemId) {
    if (!CItemManager::Exists()) return nullptr;
    const SITEMATTR* attr = nullptr;
    if (CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

template <class... A>
void AuctionGameMessage(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

// The game message of an id with the name of an item; nothing for an item
// the table does not know.
void AuctionItemMessage(uint32_t id, uint32_t itemId) {
    if (const SITEMATTR* attr = AuctionItemAttr(itemId)) AuctionGameMessage(id, attr->strItemName);
}

void AuctionLog(int32_t level, const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(level, 13, format, value);
}

KOrvanAuctionHouseDlg* AuctionHouseWindow() { return KOrvanAuctionHouseDlg::Find(); }

// The fields every page entry sets: the item's picture and name from its
// table, the pack marked not ready, the time, count, prices and ids from the
// entry. The pack fields stay as they were.
template <class Entry>
void FillItemBase(SAHItemBase& r, const Entry& e, const SITEMATTR& attr) {
    r.strPicName = attr.strIconName;
    r.strItemName = attr.strItemName;
    // Records are reused when a page is merged or a new search arrives, so pack data of an earlier
    // item may still be in them. Readers must test this flag before using it.
    r.bPackReady = 0;
    r.byTimeLeft = e.byTimeLeft;
    r.byCount = e.byCount;
    r.unCurPrice = e.dwCurPrice;
    r.unSatisfiedPrice = e.dwSatisfiedPrice;
    r.unItemID = e.dwItemID;
    r.n64AuctionID = e.qwAuctionID;
}

void FillBidItem(SAHBidItem& r, const SAuctionBidEntry& e, const SITEMATTR& attr) {
    FillItemBase(r, e, attr);
    // Only the value 1 counts as yes; any other byte from the server becomes 0.
    r.bCanCancel = e.byCancelFlag == 1 ? 1 : 0;
    r.byState = e.byState;
    r.unBasePrice = e.dwBasePrice;
}

void FillMarkedItem(SAHMarkedItem& r, const SAuctionMarkedEntry& e, const SITEMATTR& attr) {
    FillItemBase(r, e, attr);
    r.bHasBid = e.byBidFlag == 1 ? 1 : 0;
    r.byState = e.byState;
}

// Stores one own page (the two kinds share it): replace or merge.
template <class Entry, class Record, class Fill>
int StoreOwnPage(CMessageReader& payload, std::array<std::vector<Record>, CAuctionHouseManager::kPages>& pages,
                 int32_t& currentPage, Fill fill, const char16_t* name) {
    // Returns -1 for an unreadable head, 1 for a page number out of range and 0 once stored, even
    // if entries were cut or skipped.
    SAuctionPageHead head;
    if (!head.Read(payload)) {
        AuctionLog(LOG_WARNING, name, int32_t(payload.Size()));
        return -1;
    }
    if (head.byPage >= CAuctionHouseManager::kPages) return 1;
    // Set only after the range test, which lets the getters and pack setters use it as an index
    // without testing it again.
    currentPage = head.byPage;
    std::vector<Record>& page = pages[head.byPage];
    // A nonzero byThird replaces the page, zero merges into it. With auctions 7 and 9 held, a
    // merge of 9 and 12 gives 7, 9, 12, while a replacement gives 9, 12.
    if (head.byThird != 0) page.clear();
    // Taken before the loop, so entries are matched with the records held before this message and
    // not with those it appends.
    const size_t held = page.size();
    for (int32_t i = 0; i < head.byCount; ++i) {
        Entry entry;
        if (!entry.Read(payload)) {
            // The count claims more than the message holds: what arrived stays.
            AuctionLog(LOG_WARNING, name, int32_t(payload.Size()));
            break;
        }
        const SITEMATTR* attr = AuctionItemAttr(entry.dwItemID);
        // The entry has already been read in full, so skipping it leaves the reader at the start
        // of the next one.
        if (!attr) continue;
        Record* target = nullptr;
        if (head.byThird == 0)
            for (size_t k = 0; k < held && !target; ++k)
                if (page[k].n64AuctionID == entry.qwAuctionID) target = &page[k];
        // Adding can move the vector's records in memory. The pointer stays good because it is
        // found anew for each entry and used before the next one is added.
        if (!target) target = &page.emplace_back();
        fill(*target, entry, *attr);
    }
    return 0;
}

// Copies the pack into the first record with the same auction id and returns 0, or returns 1 if
// none matches, for example when the page was replaced meanwhile.
template <class Record>
int StorePack(Record* begin, Record* end, const SAuctionItemPackHead& head, const KBasicString& forgeName) {
    for (Record* r = begin; r != end; ++r) {
        if (r->n64AuctionID != head.qwAuctionID) continue;
        r->bPackReady = 1;
        r->byPackData = head.abyPack;
        // The length comes from the name as it was read, not from the count in the message, so the
        // two stored fields agree.
        r->byForgeNameLen = forgeName.Length();
        r->strForgeName = forgeName;
        r->byLowerLev = head.byLowerLev;
        return 0;
    }
    return 1;
}

}  // namespace

// Starts with empty own pages; the page vectors are cleared but the array of pages keeps its fixed
// size.
int CAuctionHouseManager::Init() {
    K_GUARD_BEGIN
    for (auto& page : m_vecBidItemPages) page.clear();
    for (auto& page : m_vecMarkedItemPages) page.clear();
    return 0;
    K_GUARD_END(u"CAuctionHouseManager::Init")
}

void CAuctionHouseManager::Destroy() {
    K_GUARD_BEGIN
    for (auto& page : m_vecBidItemPages) page.clear();
    for (auto& page : m_vecMarkedItemPages) page.clear();
    // Nothing may use the object after this call, so the pages are cleared before it.
    DeleteSelf();
    K_GUARD_END(u"CAuctionHouseManager::Destroy")
}

// Forgets the NPC and the own pages. The search records, counts and current page numbers stay
// until new messages overwrite them.
void CAuctionHouseManager::ClearSessionData() {
    K_GUARD_BEGIN
    m_n64NpcID = 0;
    for (auto& page : m_vecBidItemPages) page.clear();
    for (auto& page : m_vecMarkedItemPages) page.clear();
    K_GUARD_END(u"CAuctionHouseManager::ClearSessionData")
}

// With the switch on the limit is a constant; otherwise it is the player's stall size, or 0 if
// there is no trade state.
int32_t CAuctionHouseManager::GetAuctionLimit() {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAAUCTION)) return kChinaLimit;
    const SPlayerTradeState* trade = KPlayerFace::MainPlayer().TradeState();
    return trade ? int32_t(trade->m_byStallSize) : 0;
    K_GUARD_END(u"CAuctionHouseManager::GetAuctionLimit")
}

// Leaves a debug line with the command that was held back and returns -1, so a sender can end with
// this call.
int CAuctionHouseManager::DropWithoutSession(uint8_t byCmdType) {
    K_GUARD_BEGIN
        CLogManager::Instance()->LogMessage(LOG_DEBUG, 13,
                                            u"Debug: CAuctionHouseManager: no auction-house session, 58/%d not sent\n",
                                            int32_t(byCmdType));
    return -1;
    K_GUARD_END(u"CAuctionHouseManager::DropWithoutSession")
}

// Overwrites the single search page in a fixed array. A head that cannot be read leaves the
// earlier page untouched.
int CAuctionHouseManager::SetSearchItemPageData(CMessageReader& payload) {
    K_GUARD_BEGIN
    SAuctionPageHead head;
    if (!head.Read(payload)) {
        AuctionLog(LOG_WARNING, u"CAuctionHouseManager::SetSearchItemPageData: a head of %d bytes\n",
                   int32_t(payload.Size()));
        return -1;
    }
    m_nSearchPage = head.byPage;
    // In a search page byThird is the number of pages, whereas in the own pages the same field
    // chooses between replace and merge.
    m_nSearchPageCount = head.byThird;
    m_nSearchItemCount = head.byCount;
    if (head.byCount > kSearchRecords)
        AuctionLog(LOG_WARNING, u"CAuctionHouseManager::SetSearchItemPageData: %d entries, ten kept\n",
                   int32_t(head.byCount));
    int32_t filled = 0;
    // Two limits apply: the entries claimed and the records available. With 12 claimed and two
    // unknown items among them, all 12 are read and ten records are filled.
    for (int32_t i = 0; i < head.byCount && filled < kSearchRecords; ++i) {
        SAuctionSearchEntry e;
        if (!e.Read(payload)) {
            AuctionLog(LOG_WARNING, u"CAuctionHouseManager::SetSearchItemPageData: entry %d past the message\n", i);
            break;
        }
        const SITEMATTR* attr = AuctionItemAttr(e.dwItemID);
        if (!attr) continue;
        // The index moves on only for a known item, so the filled records have no holes.
        SAHSearchItem& r = m_SearchItems[size_t(filled++)];
        FillItemBase(r, e, *attr);
        r.byMark = e.byMark;
        r.bHasBid = e.byBidFlag == 1 ? 1 : 0;
        r.byLowerLev = e.byLowerLev;
        r.byGrowLev = e.byGrowLev;
    }
    // Differs from m_nSearchItemCount, which keeps the server's claim: ten entries with two
    // unknown items give a count of 10 but 8 valid records. Records past this number are left over
    // from earlier pages.
    m_nSearchItemNum = filled;
    return 0;
    K_GUARD_END(u"CAuctionHouseManager::SetSearchItemPageData")
}

int CAuctionHouseManager::SetBidItemPageData(CMessageReader& payload) {
    K_GUARD_BEGIN
    return StoreOwnPage<SAuctionBidEntry>(payload, m_vecBidItemPages, m_nBidItemPage, &FillBidItem,
                                          u"CAuctionHouseManager::SetBidItemPageData: cut at %d bytes\n");
    K_GUARD_END(u"CAuctionHouseManager::SetBidItemPageData")
}

int CAuctionHouseManager::SetMarkedItemPageData(CMessageReader& payload) {
    K_GUARD_BEGIN
    return StoreOwnPage<SAuctionMarkedEntry>(payload, m_vecMarkedItemPages, m_nMarkedItemPage, &FillMarkedItem,
                                             u"CAuctionHouseManager::SetMarkedItemPageData: cut at %d bytes\n");
    K_GUARD_END(u"CAuctionHouseManager::SetMarkedItemPageData")
}

// Searches only the filled records, so an old record beyond them cannot take the pack. The clamp
// keeps the end pointer inside the array.
int CAuctionHouseManager::SetSearchItemPackData(const SAuctionItemPackHead& head, const KBasicString& forgeName) {
    K_GUARD_BEGIN
    const int32_t n = std::clamp(m_nSearchItemNum, 0, kSearchRecords);
    return StorePack(m_SearchItems.data(), m_SearchItems.data() + n, head, forgeName);
    K_GUARD_END(u"CAuctionHouseManager::SetSearchItemPackData")
}

// Looks only at the page received last, so a pack for an auction on another page finds no record.
int CAuctionHouseManager::SetBidItemPackData(const SAuctionItemPackHead& head, const KBasicString& forgeName) {
    K_GUARD_BEGIN
    auto& page = m_vecBidItemPages[size_t(m_nBidItemPage)];
    return StorePack(page.data(), page.data() + page.size(), head, forgeName);
    K_GUARD_END(u"CAuctionHouseManager::SetBidItemPackData")
}

int CAuctionHouseManager::SetMarkedItemPackData(const SAuctionItemPackHead& head, const KBasicString& forgeName) {
    K_GUARD_BEGIN
    auto& page = m_vecMarkedItemPages[size_t(m_nMarkedItemPage)];
    return StorePack(page.data(), page.data() + page.size(), head, forgeName);
    K_GUARD_END(u"CAuctionHouseManager::SetMarkedItemPackData")
}

// Returns a copy, which stays valid when a new page overwrites the array. On a bad index the
// result is -1 and out is not changed.
int CAuctionHouseManager::GetSearchItem(int32_t index, SAHSearchItem& out) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_nSearchItemNum || index >= kSearchRecords) return -1;
    out = m_SearchItems[size_t(index)];
    return 0;
    K_GUARD_END(u"CAuctionHouseManager::GetSearchItem")
}

// The index counts within the current page, not across all pages.
int CAuctionHouseManager::GetBidItem(int32_t index, SAHBidItem& out) const {
    K_GUARD_BEGIN
    const auto& page = m_vecBidItemPages[size_t(m_nBidItemPage)];
    if (index < 0 || index >= int32_t(page.size())) return -1;
    out = page[size_t(index)];
    return 0;
    K_GUARD_END(u"CAuctionHouseManager::GetBidItem")
}

int CAuctionHouseManager::GetMarkedItem(int32_t index, SAHMarkedItem& out) const {
    K_GUARD_BEGIN
    const auto& page = m_vecMarkedItemPages[size_t(m_nMarkedItemPage)];
    if (index < 0 || index >= int32_t(page.size())) return -1;
    out = page[size_t(index)];
    return 0;
    K_GUARD_END(u"CAuctionHouseManager::GetMarkedItem")
}

// Reached by the session-end notice and by result 0 of a shown message.
void CAuctionHouseManager::EndSession() {
    K_GUARD_BEGIN
    ClearSessionData();
    KOrvanAuctionHouseDlg* house = AuctionHouseWindow();
    // The page is told to clear its own data as well, before the window manager is asked for, so
    // this happens even without one.
    if (house && house->m_pManageAuctionsPage) house->m_pManageAuctionsPage->ClearData();
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    if (house) windows->ShowDialog(1, KOrvanAuctionHouseDlg::kKind, 0);
    windows->ShowDialog(0x12, eDialog_NpcMenuDlg, 0);
    K_GUARD_END(u"CAuctionHouseManager::EndSession")
}

// The first read only finds out which record the message holds; the matching case then reads the
// whole record.
int CAuctionHouseManager::ProcNotify(CMessageReader& message) {
    K_GUARD_BEGIN
    const size_t start = message.Position();
    SAuctionNotifyCode code;
    if (!ReadRecord(message, code)) return -1;
    // Goes back because the full records begin with the same code byte. Without this they would be
    // read from the wrong offset.
    message.Seek(start);
    switch (code.byCode) {
    case eAuctionNotify_SessionEnd: EndSession(); return 0;
    case eAuctionNotify_AuctionCount:
    case eAuctionNotify_BidCount: {
        SAuctionNotifyCountRecord r;
        if (!ReadRecord(message, r)) return -1;
        (r.byCode == eAuctionNotify_AuctionCount ? m_nAuctionCount : m_nBidCount) = r.byCount;
        return 0;
    }
    case eAuctionNotify_BidOutdone: {
        SAuctionNotifyItemRecord r;
        if (!ReadRecord(message, r)) return -1;
        // The count is stored before the message, so it is right even for an unknown item, for
        // which no text is shown.
        m_nBidCount = r.byCount;
        AuctionItemMessage(18229, r.dwItemID);
        return 0;
    }
    case eAuctionNotify_MoneyTaken: {
        SAuctionNotifyTakenRecord r;
        if (!ReadRecord(message, r)) return -1;
        // The kind decides which count the notice updates: marked-item money belongs to the bids,
        // any other kind to the auctions.
        if (r.byKind == eAuctionMoney_MarkedItemMoney) {
            m_nBidCount = r.nCount;
            AuctionGameMessage(18253, int32_t(r.dwValue));
        } else {
            m_nAuctionCount = r.nCount;
            AuctionGameMessage(18208, int32_t(r.dwValue));
        }
        return 0;
    }
    case eAuctionNotify_ItemTaken: {
        SAuctionNotifyTakenRecord r;
        if (!ReadRecord(message, r)) return -1;
        (r.byKind == eAuctionMoney_MarkedItemItem ? m_nBidCount : m_nAuctionCount) = r.nCount;
        // In this notice dwValue is an item id, while in the money notice above it is the amount.
        AuctionItemMessage(18209, r.dwValue);
        return 0;
    }
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine, u"CAuctionHouseManager::ProcRecvAHCommand() notify code=",
                                       code.byCode);
    }
    K_GUARD_END(u"CAuctionHouseManager::ProcNotify")
}

int CAuctionHouseManager::ProcShowMsg(CMessageReader& message) {
    K_GUARD_BEGIN
    const size_t start = message.Position();
    SAuctionShowMsgRecord r;
    if (!ReadRecord(message, r)) return -1;
    // The results' plain messages, by result 1-20 (0 ends the session; 11
    // and 18 name an item; 21 and 22 show none).
    static constexpr uint32_t kMessages[21] = {0,     18249, 18251, 18256, 18257, 18258, 18259,
                                               18260, 18262, 18261, 18263, 18244, 18203, 18230,
                                               18210, 18235, 18265, 18266, 18268, 18269, 18271};
    // Results 0, 11, 18, 21 and 22 have their own handling; the others up to 20 look up their text
    // in the table, and larger ones are reported as unknown.
    switch (r.byResult) {
    case 0: EndSession(); return 0;
    case 11:
    case 18: {
        // These two results come with a longer record that starts at the same place, so the
        // message is read again from the start. Result 11 shows 18244 and result 18 shows 18268,
        // each with the item's name.
        message.Seek(start);
        SAuctionShowMsgItemRecord item;
        if (!ReadRecord(message, item)) return -1;
        AuctionItemMessage(kMessages[r.byResult], item.dwItemID);
        return 0;
    }
    case 21:
        // Only a flag on the map dialog, and only if that dialog exists; otherwise the notice
        // passes without effect.
        if (KOrvanMapDlg* map = KWindowManager::Find<KOrvanMapDlg>(KOrvanMapDlg::kKind)) map->m_bNewAuctionNotice = 1;
        return 0;
    case 22: return 0;
    default:
        // Keeps the index inside the 21 table entries. The ids are not in order, as result 8 gives
        // 18262 and result 9 gives 18261, so they cannot be computed from the result.
        if (r.byResult < 21) {
            AuctionGameMessage(kMessages[r.byResult]);
            return 0;
        }
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine,
                                       u"CAuctionHouseManager::ProcRecvAHCommand() eAuctionCmd_ShowMsg byResult=",
                                       r.byResult);
    }
    K_GUARD_END(u"CAuctionHouseManager::ProcShowMsg")
}

// Stores the pack first and only then tells the page to show it, because the page should find the
// new data in the record.
int CAuctionHouseManager::ProcItemPack(CMessageReader& message) {
    K_GUARD_BEGIN
    SAuctionItemPackHead head;
    if (!ReadRecord(message, head)) return -1;
    // The forge name: at most 16 characters, and only those the payload holds.
    int32_t length = head.byForgeNameLen;
    // The length counts characters of two bytes each, hence the doubling before it is compared
    // with the bytes left.
    if (length > SAuctionItemPackHead::kMaxForgeName || size_t(length) * 2 > message.Remaining()) {
        AuctionLog(LOG_WARNING, u"CAuctionHouseManager::ProcRecvAHCommand() item pack: forge name of %d characters cut\n",
                   length);
        // Both limits apply in turn: a claim of 20 with 30 bytes left is cut to 16 and then to 30
        // / 2 = 15.
        length = std::min<int32_t>(std::min<int32_t>(length, SAuctionItemPackHead::kMaxForgeName),
                                   int32_t(message.Remaining() / 2));
    }
    std::u16string name;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = char16_t(message.U16());
        // A zero ends the name early, so a padded name does not carry its padding along.
        if (c == 0) break;
        name += c;
    }
    const KBasicString forgeName(name.c_str());
    KOrvanAuctionHouseDlg* house = AuctionHouseWindow();
    switch (head.byKind) {
    case eAuctionPack_BidItem:
        SetBidItemPackData(head, forgeName);
        if (house && house->m_pManageAuctionsPage) house->m_pManageAuctionsPage->ShowFullItemTip();
        return 0;
    case eAuctionPack_MarkedItem:
        SetMarkedItemPackData(head, forgeName);
        if (house && house->m_pManageBidsPage) house->m_pManageBidsPage->ShowFullItemTip();
        return 0;
    case eAuctionPack_SearchItem:
        SetSearchItemPackData(head, forgeName);
        if (house)
            if (KViewAuctionsVirClass* view = house->GetViewPage()) view->ShowFullItemTip();
        return 0;
    // Uses the bid item records like the first case, but hands the result to the page's re-auction
    // data instead of its tip.
    case eAuctionPack_ReAuction:
        SetBidItemPackData(head, forgeName);
        if (house && house->m_pManageAuctionsPage) house->m_pManageAuctionsPage->SetReAuctionData();
        return 0;
    default:
        AuctionLog(LOG_WARNING, u"CAuctionHouseManager::ProcRecvAHCommand() item pack of kind %d dropped\n",
                   int32_t(head.byKind));
        return 0;
    }
    K_GUARD_END(u"CAuctionHouseManager::ProcItemPack")
}

// A message that cannot be read gives -1. A window that is not there is no error: the data is
// stored and 0 returned.
int CAuctionHouseManager::ProcRecvAHCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    switch (byCmdType) {
    case eAuctionCmd_Notify: return ProcNotify(message);
    case eAuctionCmd_Open: {
        SAuctionOpenRecord r;
        if (!ReadRecord(message, r)) return -1;
        // Other exclusive dialogs go before the house is shown. The NPC and both counts are stored
        // in between, so the window's first page opens with the new session's values in place.
        if (windows) windows->HideAllExclusiveDialog(0);
        m_n64NpcID = r.qwNpcID;
        m_nAuctionCount = r.byAuctionCount;
        m_nBidCount = r.byBidCount;
        if (KOrvanAuctionHouseDlg* house = AuctionHouseWindow()) {
            house->SwitchToFirstPage();
            house->ShowWindow(0x12, 0);
        }
        return 0;
    }
    case eAuctionCmd_ShowMsg: return ProcShowMsg(message);
    case eAuctionCmd_SearchPage: {
        if (SetSearchItemPageData(message) < 0) return -1;
        if (KOrvanAuctionHouseDlg* house = AuctionHouseWindow()) house->Update();
        return 0;
    }
    case eAuctionCmd_PreBidPrice: {
        SAuctionPreBidRecord r;
        if (!ReadRecord(message, r)) return -1;
        // The earlier bid is not stored in the manager; without an open bid dialog it is dropped.
        if (KOrvanAuctionBidDlg* bid = KOrvanAuctionBidDlg::Find()) {
            bid->SetPreBidPrice(r.dwEarlierBid);
            if (windows) windows->LockDialog(KOrvanAuctionBidDlg::kKind, 0, 1, 0);
        }
        return 0;
    }
    case eAuctionCmd_BidItemPage: {
        const int stored = SetBidItemPageData(message);
        // A page number out of range returns 1, which counts as handled here: nothing was stored,
        // and the window just redraws.
        if (stored < 0) return -1;
        if (KOrvanAuctionHouseDlg* house = AuctionHouseWindow()) house->Update();
        return 0;
    }
    case eAuctionCmd_MarkedItemPage: {
        const int stored = SetMarkedItemPageData(message);
        if (stored < 0) return -1;
        if (KOrvanAuctionHouseDlg* house = AuctionHouseWindow()) {
            // This answer also brings the bids page to the front, unlike the bid item page above,
            // which only refreshes.
            house->SwitchToManageBidsPage();
            house->Update();
        }
        return 0;
    }
    case eAuctionCmd_ItemPack: return ProcItemPack(message);
    case eAuctionCmd_NoticePage: {
        auto* board = KOrvanAuctionBBCallDlg::Find();
        if (!board) return 0;
        // The board reads the raw bytes itself, and its dialog is shown only if it accepts them. A
        // message without a board is ignored.
        if (board->SetPageData(message.Current(), int32_t(message.Remaining())) != 0) return -1;
        if (windows) windows->ShowDialog(0x12, KOrvanAuctionBBCallDlg::kKind, 0);
        return 0;
    }
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine, u"CAuctionHouseManager::ProcRecvAHCommand() byCommand=",
                                       byCmdType);
    }
    K_GUARD_END(u"CAuctionHouseManager::ProcRecvAHCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_AuctionHouse, CAuctionHouseManager, ProcRecvAHCommand);
