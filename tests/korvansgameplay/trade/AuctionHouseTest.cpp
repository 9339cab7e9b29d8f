// The auction house: its manager's pages, packs, notify codes and results
// (and the bad input among them), the house window with its pages, the bid
// window's checks, the set-up window's prices and fee, re-auction and the
// notice board's clearing, with the bytes every request sends.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AuctionWorld.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "trade/PlayerTradeState.h"
#include "ui/KSpellTileFun.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/GuardKeyWindowHooks.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "trade/AuctionHouseManager.h"
#include "trade/AuctionMessages.h"
#include "trade/KAuctionPages.h"
#include "trade/KOrvanAuctionBBCallDlg.h"
#include "trade/KOrvanAuctionBidDlg.h"
#include "ui/KRichEditor.h"
#include "trade/KOrvanAuctionHouseDlg.h"
#include "trade/KOrvanAuctionSetupDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KDragDrop.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "base/PopupCallbackData.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanCalculateDlg.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// The eight bytes all differ, so a swapped byte order or a truncated id shows at once in a byte
// comparison. On the wire the lowest byte comes first: 0x88, 0x77 and so on down to 0x11, as the
// 58/11 byte table further down spells out.
constexpr uint64_t kAuctioneer = 0x1122334455667788ull;
// The fixture gives these two ids attributes. The tests use 2999 as the unknown item: it lies
// inside the item table of 3000 entries, but its entry stays null, so a lookup is in range and
// still finds nothing.
constexpr uint32_t kHerb = 2001;
constexpr uint32_t kSword = 2002;

// Works for whatever has a Write(CMessageWriter&) member, so an expected request is built from the
// same record type the client sends. It proves that the right values were sent, not that the
// layout is right; layout is pinned by the tests that compare sizes or spelled-out bytes.
std::vector<uint8_t> AuctionBytes(const auto& record) {
    CMessageWriter w;
    record.Write(w);
    return w.Bytes();
}

using testserver::AuctionWorld;

// The current price of 500 and buy-out of 5000 both lie under the fixture's 100,000 gold, so such
// a row is not coloured red unless a test passes dearer prices. The bid flag set here comes back
// as bHasBid == 1 on the stored record.
SAuctionSearchEntry SearchEntry(uint32_t item, uint64_t auction, uint32_t cur = 500, uint32_t sat = 5000) {
    auto e = AuctionWorld::PageEntry<SAuctionSearchEntry>(item, auction, 2, 1, cur, sat);
    e.byBidFlag = 1;
    return e;
}

// An entry of the player's own auctions. State and cancel flag decide which buttons its row
// enables: state 0 gives take-back and put-up-again, state 2 gives the money, state 3 gives
// cancel, and that only with the cancel flag set. The base price 100 and satisfied price 1000 are
// the numbers that reappear in the set-up window on a re-auction.
SAuctionBidEntry BidEntry(uint8_t state, uint64_t auction, uint8_t cancel = 0, uint32_t item = kHerb) {
    auto e = AuctionWorld::PageEntry<SAuctionBidEntry>(item, auction, 1, 2, 150, 1000);
    e.byState = state;
    e.byCancelFlag = cancel;
    e.dwBasePrice = 100;
    return e;
}

// An entry of an auction the player has bid on. Its state drives the bids page: 0 enables the
// money button, 1 the item button, 2 both bid and money, 3 bid alone. The prices 700 and 7000 have
// three and four digits, which gives them different money colours.
SAuctionMarkedEntry MarkedEntry(uint8_t state, uint64_t auction) {
    auto e = AuctionWorld::PageEntry<SAuctionMarkedEntry>(kHerb, auction, 3, 1, 700, 7000);
    e.byState = state;
    e.byBidFlag = 1;
    return e;
}

// The count is a separate argument rather than entries.size(), so a test can claim more records
// than the message carries, such as 5 claimed with 2 sent. The third byte means different things
// by page: the number of pages for a search, the replace flag for the own auctions.
template <class Entry>
std::vector<uint8_t> PageMessage(uint8_t count, uint8_t page, uint8_t third, const std::vector<Entry>& entries) {
    return AuctionWorld::PagePayload(count, page, third, entries);
}

// An item's wire form: its 16-byte head and no fields.
std::array<uint8_t, 240> ItemPack(uint32_t item) {
    // The array is zero-filled first, so the 224 bytes after the 16-byte head are zeros and the
    // pack carries nothing but its item id and a count of 1.
    CCompItemData data;
    data.SetItemID(item);
    data.SetCount(1);
    std::array<uint8_t, 240> pack{};
    std::memcpy(pack.data(), data.Head().m_abyHead, 16);
    return pack;
}

// A negative claimed writes the true name length; other values lie about it. With forge "Ab" and
// claimed 9 the head promises nine characters while only two 16-bit units follow, which makes the
// reader stop at the end of the payload.
std::vector<uint8_t> PackMessage(uint8_t kind, uint64_t auction, const std::u16string& forge, int32_t claimed = -1) {
    CMessageWriter w;
    SAuctionItemPackHead head;
    head.byKind = kind;
    head.byForgeNameLen = uint8_t(claimed < 0 ? forge.size() : size_t(claimed));
    head.byLowerLev = 2;
    head.qwAuctionID = auction;
    head.abyPack = ItemPack(kHerb);
    head.Write(w);
    for (char16_t c : forge) w.WriteU16(uint16_t(c));
    return w.Bytes();
}

}  // namespace

// Browse pages that fail while they show their results, to read the names
// their failures leave in the exception history.
class KAuctionTestFailingViewPage : public KViewAuctionsPage {
    // The runtime class registration lets BrowsePage create this page by its name, like a real
    // one. Being derived from the real page, it must still show up in the exception history under
    // the real page's name and not under its own.
    DECLARE_KRUNTIME_CLASS(KAuctionTestFailingViewPage)
public:
    void class_PropertiesSetup() override {}
    // Throws a UTF-16 string literal, which is caught as const char16_t*, the type that
    // EXPECT_THROW names. Once the flag is off the real page's work runs, so the page can be built
    // and initialised normally before a test makes it fail.
    int OnDirtyNotify() override {
        if (m_bFail) throw u"page failed";
        return KViewAuctionsPage::OnDirtyNotify();
    }
    bool m_bFail = false;
};
IMPLEMENT_KRUNTIME_CLASS(KAuctionTestFailingViewPage, KViewAuctionsPage, 0)

class KAuctionTestFailingExtendPage : public KViewAuctionsExtendPage {
    // The counterpart for the second browse page. The two pages share their implementation, so
    // both are needed to show that a failure is reported under the class it happened in.
    DECLARE_KRUNTIME_CLASS(KAuctionTestFailingExtendPage)
public:
    void class_PropertiesSetup() override {}
    int OnDirtyNotify() override {
        if (m_bFail) throw u"page failed";
        return KViewAuctionsExtendPage::OnDirtyNotify();
    }
    bool m_bFail = false;
};
IMPLEMENT_KRUNTIME_CLASS(KAuctionTestFailingExtendPage, KViewAuctionsExtendPage, 0)

namespace {

// Builds a small client for each test: text tables, an item table, the auction manager, a player,
// the house with its four pages, and the bid and set-up windows. Tests feed server messages in
// through Dispatch58 and look at three outputs: the requests in Sent(), the chat lines in Lines()
// and the state of the windows.
class AuctionHouseTest : public GameTestFixture {
public:
    ~AuctionHouseTest() noexcept override {}

protected:
    // The order in the body matters: texts and the chat window come before the manager, items
    // before anything that looks up a name or price, the player's data before BuildHouse, whose
    // windows are initialised there. Assertions in the body are EXPECTs, because gtest's fatal
    // ASSERTs cannot be used in a constructor.
    AuctionHouseTest()
        : m_Tree("auction"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg), m_Main(&m_Player) {
        Region().Set(0);
        // Texts with placeholders are kept short and distinct, so a chat line proves both which
        // message was chosen and which value went into it: "outbid on Herb" can only be 18229 with
        // the herb's name.
        std::vector<std::pair<int, std::string>> texts = {
            {18208, "got %d"},      {18209, "took %s"},     {18229, "outbid on %s"}, {18253, "back %d"},
            {18244, "sold %s"},     {18268, "bought %s"},   {18232, "raise by %lld"}, {18228, "bid %lld on %s?"},
            {18226, "buy %lld %s?"}, {18202, "put up %s?"},  {18213, "cancel %s?"},   {18252, "take back %s?"},
            {18283, "clear?"},      {18241, "no result"},   {30001, "Herbs"},        {18200, "not %s"},
            {18287, "%d-%d-%d %d:%d"}, {18284, "sold off %s"}};
        // Messages without arguments get their own number as text, for instance "m18203", so a
        // test can name the message it expects without depending on real wording.
        for (int id : {18249, 18251, 18256, 18257, 18258, 18259, 18260, 18262, 18261, 18263, 18203, 18230, 18210,
                       18235, 18265, 18266, 18269, 18271, 18272, 18231, 18234, 18270, 18201, 2805, 2806})
            texts.emplace_back(id, "m" + std::to_string(id));
        std::sort(texts.begin(), texts.end());
        std::string base, home;
        // Both tables must list the same ids: the base table holds a row per id with placeholder
        // columns, the home table holds the text a test will see. Row 1 is put in front of both,
        // and the ids follow in ascending order thanks to the sort.
        for (const auto& [id, text] : texts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        // This window collects the chat lines that Lines() reads back. The static pointer is
        // scoped by m_Chat, which the initializer list sets up before this assignment replaces the
        // value.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        // Makes ids 0 to 2999 valid indexes with null entries. Item() writes straight into this
        // vector without growing it, so a test that adds an item must keep its id below 3000.
        m_pItems->m_arrpItemAttr.resize(3000);
        // The arguments are price and then item class; for the herb both happen to be 200. The
        // sword costs 1000 and belongs to class 5, which one test later bars from auction.
        Item(kHerb, u"Herb", 200, 200);
        Item(kSword, u"Sword", 1000, 5);
        m_pManager = Singletons().Fresh<CAuctionHouseManager>();
        m_pManager->Init();
        // With this switch on, the auction limit is a fixed 20 instead of the player's stall size.
        // The bid check that refuses at 20 bids depends on it.
        Switches().Set(FO_ENABLECHINAAUCTION, 1);
        // This is the 60 that the browse page's upper level edit starts with, and so the maximum
        // level in the expected search request.
        Switches().Set(FO_MAXPLAYERLEV, 60);
        m_Player.InitItem();
        // Chosen for the price colours and affordability checks: 12,345 is within it and keeps its
        // own colour, while 2,147,483,648 is above it and turns red.
        m_Player.m_nGold = 100000;
        m_Player.SetPlayerLev(20);
        m_Player.m_byCharType = 3;  // gender 1, race 1
        m_Player.m_byExploitRank = 2;
        BuildHouse();
        // Drops whatever the set-up sent, so that tests can compare the complete list of sent
        // messages and not just look for one among them.
        Sent().Clear();
    }

    // Writes or replaces the attributes of an item. Calling it again for the same id swaps in a
    // new record, which is how one test raises the herb's price to 2,000,000,000 without a second
    // item.
    void Item(uint32_t id, const char16_t* name, int32_t price, uint16_t itemClass) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->strItemName = name;
        attr->strIconName = u"ICON.ITEM";
        attr->wClassify = itemClass;
        attr->nPrice = price;
        attr->byMinLev = 10;
        attr->byRareLevel = 1;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }

    // With init 0 the window is created but left uninitialised. The pages use this: they need
    // their controls as children first, and InitWindow is called on them afterwards. Plain
    // controls have no children here and take the default of 1.
    static KWindowBase* Add(KWindowBase* parent, const char16_t* cls, int32_t init = 1) {
        // Lists tall enough for every row to be wholly visible (selectable).
        const bool list = std::u16string_view(cls) == u"KListCtrl";
        return parent->AddClientWindow(cls, 0, 0, list ? 600 : 100, list ? 800 : 40, 0, init);
    }
    // Adds a browse page of the given class to the house with its fifteen controls in layout
    // order. Both browse page classes take the same set. The page comes back uninitialised: call
    // InitWindow before using members such as m_pList or m_pMaxLevel.
    KViewAuctionsVirClass* BrowsePage(const char16_t* cls) {
        auto* page = static_cast<KViewAuctionsVirClass*>(Add(m_pHouse, cls, 0));
        for (const char16_t* kind : {u"KComboBox", u"KComboBox", u"KEdit", u"KOrvanPopupEdit", u"KOrvanPopupEdit",
                                     u"KCheckBox", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton",
                                     u"KListCtrl", u"KTreeCtrl", u"KWindowBase", u"KWindowBase"})
            Add(page, kind);
        return page;
    }
    // The assertions here are fatal but leave only this method, not the constructor that calls it.
    // After such a failure the remaining window pointers stay null, so look at the first failure
    // reported and not at the ones that follow.
    void BuildHouse() {
        m_pHouse = dynamic_cast<KOrvanAuctionHouseDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanAuctionHouseDlg", 0, 0, 700, 500, 2, 0, 1));
        ASSERT_NE(m_pHouse, nullptr);
        // The four pages are added before the house's other children and so take child slots 0 to
        // 3 in the order browse, bids, auctions, extended browse. The initialising loop below
        // counts on these slots, and a later test checks that the house restores exactly this
        // order.
        m_pView = BrowsePage(u"KViewAuctionsPage");
        m_pBids = static_cast<KManageBidsPage*>(Add(m_pHouse, u"KManageBidsPage", 0));
        for (const char16_t* kind : {u"KButton", u"KButton", u"KButton", u"KButton", u"KButton", u"KListCtrl",
                                     u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KWindowBase"})
            Add(m_pBids, kind);
        m_pAuctions = static_cast<KManageAuctionsPage*>(Add(m_pHouse, u"KManageAuctionsPage", 0));
        for (const char16_t* kind : {u"KButton", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton",
                                     u"KListCtrl", u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KWindowBase"})
            Add(m_pAuctions, kind);
        m_pExtend = BrowsePage(u"KViewAuctionsExtendPage");
        Add(m_pHouse, u"KWindowBase");
        for (int i = 0; i < 3; ++i) Add(m_pHouse, u"KButton");
        // Pages first, then the house, so the house starts with pages whose own controls are
        // already set up.
        for (int i = 0; i < 4; ++i) m_pHouse->m_vecChild[i]->InitWindow();
        m_pHouse->InitWindow();

        // No page is handed this dialog, yet a page's OnBid fills it in, so it has to exist before
        // a test presses a bid button. The same holds for the set-up window, which a re-auction
        // pack opens.
        m_pBid = dynamic_cast<KOrvanAuctionBidDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanAuctionBidDlg", 0, 0, 300, 300, 2, 0, 1));
        ASSERT_NE(m_pBid, nullptr);
        for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KButton", u"KOrvanPopupEdit", u"KItemPicture",
                                     u"KWindowBase", u"KWindowBase", u"KWindowBase"})
            Add(m_pBid, kind);
        m_pBid->InitWindow();

        m_pSetup = dynamic_cast<KOrvanAuctionSetupDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanAuctionSetupDlg", 0, 0, 300, 300, 2, 1, 0));
        ASSERT_NE(m_pSetup, nullptr);
        for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KOrvanPopupEdit", u"KOrvanPopupEdit", u"KWindowBase",
                                     u"KCheckBox", u"KCheckBox", u"KCheckBox", u"KCheckBox", u"KWindowBase"})
            Add(m_pSetup, kind);
        m_pSetup->InitWindow();
    }

    int Dispatch58(uint8_t sub, const CMessageWriter& payload) { return Dispatch(58, sub, payload); }
    // Takes raw payload bytes, for messages whose contents are deliberately wrong or were built by
    // PageMessage and PackMessage.
    int Dispatch58(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(58, sub, w);
    }
    // The catch-all for records with a Write member. The two overloads above are not templates, so
    // for a const writer or a byte vector they match equally well and win over this one.
    int Dispatch58(uint8_t sub, const auto& record) {
        CMessageWriter w;
        record.Write(w);
        return Dispatch(58, sub, w);
    }
    // Starts a session. Requests that carry the auctioneer's id are not sent without one, so a
    // test that expects such a request must open first. The assertion is fatal only for this
    // helper; the calling test goes on.
    void Open(uint8_t auctions = 0, uint8_t bids = 0) {
        ASSERT_EQ(Dispatch58(eAuctionCmd_Open, SAuctionOpenRecord{auctions, bids, kAuctioneer}), 0);
    }
    // The expected message as Sent() records it: route 3, main type 58, the sub-command and the
    // record's bytes. The four-byte message head is not part of the payload, which is why size
    // checks add 4.
    static SSentGameMessage Request(uint8_t sub, const auto& record) { return {3, 58, sub, AuctionBytes(record)}; }
    // Copies the lines out, so a result taken before an action stays as it was while the chat
    // grows. Comparing sizes before and after is how the tests show that nothing was said.
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    // Gives 0 for an enabled button and 2 for a disabled one; the current page's tab reads 1. A
    // null pointer or a window that is no button gives -1, so a control that was not found fails
    // the comparison instead of crashing the test.
    static int32_t State(KWindowBase* window) {
        auto* button = dynamic_cast<KButtonBase*>(window);
        return button ? button->m_nButtonState : -1;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    // Must stay declared before m_Main, which takes its address. Members are built in this order
    // and destroyed in reverse, so the main-player pointer is dealt with before the player itself
    // goes away.
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
    CItemManager* m_pItems = nullptr;
    CAuctionHouseManager* m_pManager = nullptr;
    KOrvanAuctionHouseDlg* m_pHouse = nullptr;
    // Held as the shared base class, since both browse pages have the same controls and handlers
    // and the tests drive them through one interface.
    KViewAuctionsVirClass* m_pView = nullptr;
    KViewAuctionsVirClass* m_pExtend = nullptr;
    KManageBidsPage* m_pBids = nullptr;
    KManageAuctionsPage* m_pAuctions = nullptr;
    KOrvanAuctionBidDlg* m_pBid = nullptr;
    KOrvanAuctionSetupDlg* m_pSetup = nullptr;
};

// Follows one session from start to end: open, search, choose a row, bid, switch tabs, ask to
// close, be closed by the server. Later steps rely on earlier ones, for example the bid needs the
// rows that the search page brought.
TEST_F(AuctionHouseTest, TheServerOpensTheHouseASearchGoesOutAndEscapeAsksToClose) {
    // The layout's browse page asked for nothing: no session yet.
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pHouse->m_PageManager.GetCurrentPage(), m_pView);
    Open(3, 1);
    EXPECT_EQ(m_pManager->m_n64NpcID, kAuctioneer);
    EXPECT_EQ(m_pManager->m_nAuctionCount, 3);
    EXPECT_EQ(m_pManager->m_nBidCount, 1);
    EXPECT_FALSE(m_pHouse->IsHidden());
    // The browse page was current already: no request.
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(State(m_pHouse->m_pBtnView), 1);

    // A name and Search: one 58/12, byte for byte.
    m_pView->m_pNameEdit->SetWindowText(KBasicString(u"Herb"), 0);
    m_pView->OnSearch();
    SAuctionSearchRequest head;
    head.byFlags = 0x21;  // the level edits hold 1 and 60, and a name
    head.byMinLevel = 1;
    head.byMaxLevel = 60;
    head.byExploitRank = 2;
    head.byPlayerLevel = 20;
    head.byGender = 1;
    head.byPlayerRace = 1;
    // Four letters and the terminating zero make 5. Each takes two bytes, low byte first, so the
    // name adds 10 bytes to a head of 24 and the whole request is 34 bytes long.
    head.byNameLen = 5;
    head.qwNpcID = kAuctioneer;
    std::vector<uint8_t> bytes = AuctionBytes(head);
    for (char16_t c : std::u16string(u"Herb")) bytes.insert(bytes.end(), {uint8_t(c), 0});
    bytes.insert(bytes.end(), {0, 0});
    ASSERT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 58, 12, bytes}}));
    EXPECT_EQ(bytes.size(), 34u);
    // The search comes back after five seconds of ticked time.
    EXPECT_EQ(State(m_pView->m_pBtnSearch), 2);
    // 4.9 seconds are not enough, and another 0.2 brings the total to 5.1 and releases the button.
    // The wait is driven by the tick's time argument and not by a clock, so the test does not have
    // to sleep.
    m_pView->TickWindow(nullptr, 4.9);
    EXPECT_EQ(State(m_pView->m_pBtnSearch), 2);
    m_pView->TickWindow(nullptr, 0.2);
    EXPECT_EQ(State(m_pView->m_pBtnSearch), 0);

    // 58/13 fills the rows.
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage,
                         PageMessage<SAuctionSearchEntry>(2, 0, 1, {SearchEntry(kHerb, 7), SearchEntry(kSword, 8)})),
              0);
    ASSERT_EQ(m_pView->m_pList->GetItemCount(), 2);
    EXPECT_EQ(m_pView->m_pList->GetListItem(0)->GetContentCount(), 9);
    // Each browse page draws its rows over its own line picture.
    EXPECT_EQ(m_pView->m_pList->GetListItem(0)->m_BackPic.m_strPicName.View(), u"SALEA.SALE005");
    // The second browse page was not current when the records arrived. It lists the same two rows
    // after Update because the records live in the manager and not in a page.
    m_pExtend->Update();
    ASSERT_EQ(m_pExtend->m_pList->GetItemCount(), 2);
    EXPECT_EQ(m_pExtend->m_pList->GetListItem(1)->m_BackPic.m_strPicName.View(), u"TK.SALE005");
    // The bid button waits for a chosen line.
    EXPECT_EQ(State(m_pView->m_pBtnBid), 2);
    // Row 1 holds the sword's auction 8, so both the request and the bid window must carry 8.
    // Using the second row tells a real selection from a default of row 0.
    m_pView->ListCtrl_ClickCallback(1);
    EXPECT_EQ(State(m_pView->m_pBtnBid), 0);
    Sent().Clear();
    m_pView->OnBid();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(14, SAuctionPreBidRequest{kAuctioneer, 8})}));
    EXPECT_EQ(m_pBid->m_n64AuctionID, 8u);

    // The tabs ask for their page 0 with the auctioneer.
    Sent().Clear();
    m_pHouse->OnSwitchManageAuctionsPage();
    m_pHouse->OnSwitchViewAuctionsPage();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(27, SAuctionPageRequest{0, kAuctioneer}),
                                                            Request(31, SAuctionPageRequest{0, kAuctioneer})}));
    // Escape: one 12-byte close request; the window stays.
    Sent().Clear();
    EXPECT_EQ(m_pHouse->OnKey(1), 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], Request(3, SAuctionCloseRequest{kAuctioneer}));
    // Eight bytes of auctioneer id plus the four-byte message head.
    EXPECT_EQ(Sent().Sent()[0].payload.size() + 4, 12u);
    EXPECT_FALSE(m_pHouse->IsHidden());

    // Notify 4 ends the session: hidden, the auctioneer and own pages gone;
    // the guard-key window is brought up to date again.
    static int s_nGuardKeyUpdates = 0;
    s_nGuardKeyUpdates = 0;
    ValueScope<void (*)()> guardKey(SGuardKeyWindowHooks::s_pfnUpdateUI, +[] { ++s_nGuardKeyUpdates; });
    // Gives the manager an own-auction record, so that the count of 0 after the notify shows a
    // real clearing. It also shows that an ordinary page message does not touch the guard-key
    // window.
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage, PageMessage<SAuctionBidEntry>(1, 0, 1, {BidEntry(3, 9)})), 0);
    EXPECT_EQ(s_nGuardKeyUpdates, 0);
    ASSERT_EQ(Dispatch58(eAuctionCmd_Notify, SAuctionNotifyCode{4}), 0);
    EXPECT_TRUE(m_pHouse->IsHidden());
    EXPECT_EQ(s_nGuardKeyUpdates, 1);
    EXPECT_EQ(m_pManager->m_n64NpcID, 0u);
    EXPECT_EQ(m_pManager->GetBidItemCount(), 0);
    EXPECT_EQ(m_pManager->m_nAuctionCount, 3);  // counters stay
    // Without a session nothing carrying the auctioneer leaves.
    Sent().Clear();
    // Both calls would send the auctioneer's id, and that id is 0 after the session ended, so
    // neither leaves. Escape and Search are the same actions that did send earlier in this test.
    m_pHouse->OnKey(1);
    m_pView->OnSearch();
    EXPECT_TRUE(Sent().Sent().empty());
}

// Each browse page reports a failure under its own class name, whichever
// shares the implementation.
// The level pop-ups answer through the house they name as owner: a level
// of 0 or a minimum above the maximum (and the reverse) is refused with its
// box and the edit keeps its number; an unconfirmed answer changes nothing.
TEST_F(AuctionHouseTest, TheLevelPopupsReachTheBrowsePageThroughTheHouse) {
    {
        KViewAuctionsVirClass* page = m_pHouse->GetViewPage();
        ASSERT_EQ(page, m_pView);
        KOrvanPopupEdit* low = page->m_pMinLevel;
        KOrvanPopupEdit* high = page->m_pMaxLevel;
        ASSERT_NE(low->m_pfnPopupCallBack, nullptr);
        ASSERT_NE(high->m_pfnPopupCallBack, nullptr);
        EXPECT_EQ(low->m_pPopupCallBackOwner, static_cast<void*>(m_pHouse));
        EXPECT_EQ(high->m_pPopupCallBackOwner, static_cast<void*>(m_pHouse));
        // Plays the part of the calculator pop-up: it calls the callback registered on the edit
        // with the owner registered beside it. Going through the owner is the point, since the
        // house has to pass the answer on to its browse page.
        auto answer = [](KOrvanPopupEdit* edit, int32_t confirmed, int32_t value) {
            SPopupCallbackData data;
            data.nResult = confirmed;
            data.nNumber = value;
            edit->m_pfnPopupCallBack(edit->m_pPopupCallBackOwner, &data, int32_t(sizeof(data)));
        };
        auto number = [](KOrvanPopupEdit* edit) { return std::u16string(edit->GetWindowText().View()); };
        answer(high, 1, 60);
        EXPECT_EQ(number(high), u"60");
        answer(low, 1, 20);
        EXPECT_EQ(number(low), u"20");
        answer(low, 0, 30);
        EXPECT_EQ(number(low), u"20") << "an unconfirmed answer changes nothing";
        // The limits in force are 20 and 60. So 61 as minimum lies above the maximum, 0 is no
        // level, and 19 as maximum lies below the minimum. The kept column is what the edit showed
        // before.
        const struct {
            KOrvanPopupEdit* edit;
            int32_t value;
            const char16_t* kept;
        } refused[] = {{low, 61, u"20"}, {low, 0, u"20"}, {high, 19, u"60"}};
        for (const auto& row : refused) {
            SCOPED_TRACE(row.value);
            // Puts away a box that an earlier row brought up. Otherwise the visibility check below
            // would pass for the second and third row without a new refusal.
            if (Box()) Box()->ShowWindow(1, 0);
            answer(row.edit, 1, row.value);
            EXPECT_EQ(number(row.edit), row.kept);
            ASSERT_NE(Box(), nullptr);
            EXPECT_FALSE(Box()->IsHidden());
        }
    }
}

TEST_F(AuctionHouseTest, AFailingBrowsePageNamesItsOwnClassInTheExceptionHistory) {
    // Each row runs one action on one page class and names the entry expected in the history.
    // notNamed is the other page's name, so a shared handler that reported a fixed class would
    // fail in one of the two rows.
    struct Case {
        const char16_t* cls;
        const char16_t* named;
        const char16_t* notNamed;
        void (*action)(KViewAuctionsVirClass&);
    } const cases[] = {
        {u"KAuctionTestFailingViewPage", u"KViewAuctionsPage::Update", u"KViewAuctionsExtendPage",
         [](KViewAuctionsVirClass& page) { page.Update(); }},
        {u"KAuctionTestFailingExtendPage", u"KViewAuctionsExtendPage::Update", u"KViewAuctionsPage::",
         [](KViewAuctionsVirClass& page) { page.Update(); }},
        // A level taken from its pop-up redraws the page.
        {u"KAuctionTestFailingViewPage", u"KViewAuctionsPage::OnUpdateMaxLevel", u"KViewAuctionsExtendPage",
         [](KViewAuctionsVirClass& page) { page.OnUpdateMaxLevel(1, 50); }},
        {u"KAuctionTestFailingExtendPage", u"KViewAuctionsExtendPage::OnUpdateMaxLevel", u"KViewAuctionsPage::",
         [](KViewAuctionsVirClass& page) { page.OnUpdateMaxLevel(1, 50); }},
        {u"KAuctionTestFailingExtendPage", u"KViewAuctionsExtendPage::OnUpdateMinLevel", u"KViewAuctionsPage::",
         [](KViewAuctionsVirClass& page) { page.OnUpdateMinLevel(1, 2); }},
        {u"KAuctionTestFailingViewPage", u"KViewAuctionsPage::OnUpdateMinLevel", u"KViewAuctionsExtendPage",
         [](KViewAuctionsVirClass& page) { page.OnUpdateMinLevel(1, 2); }},
    };
    for (const Case& c : cases) {
        // Copies each UTF-16 unit into a char. That works because the class and method names are
        // plain ASCII.
        SCOPED_TRACE(std::string(c.named, c.named + std::char_traits<char16_t>::length(c.named)));
        // The extra page joins the house behind the children already there, so the four real pages
        // keep slots 0 to 3. It is not among the pages BuildHouse initialised, hence the separate
        // InitWindow.
        KViewAuctionsVirClass* page = BrowsePage(c.cls);
        ASSERT_NE(page, nullptr);
        page->InitWindow();
        ASSERT_NE(page->m_pList, nullptr);
        // The flag goes up only after InitWindow, so a redraw during set-up does not throw early.
        // One of the two casts gives null in each round, and the matching page gets its flag.
        if (auto* view = dynamic_cast<KAuctionTestFailingViewPage*>(page)) view->m_bFail = true;
        if (auto* extend = dynamic_cast<KAuctionTestFailingExtendPage*>(page)) extend->m_bFail = true;
        // Clears text left over from earlier work, so the names found below come from this action.
        // The reset at the end of the round keeps these entries away from whatever runs next.
        ResetExceptionHistory();
        ASSERT_NE(page->m_pMaxLevel, nullptr);
        // The action must let the original exception through after recording it. The levels used,
        // 50 as maximum and 2 as minimum, are acceptable against the starting range of 1 to 60, so
        // the handler gets as far as the redraw instead of refusing the number.
        EXPECT_THROW(c.action(*page), const char16_t*);
        const std::u16string history = GetExceptionHistory();
        EXPECT_NE(history.find(u"page failed"), std::u16string::npos);
        EXPECT_NE(history.find(c.named), std::u16string::npos);
        EXPECT_EQ(history.find(c.notNamed), std::u16string::npos);
        EXPECT_EQ(history.find(u"KViewAuctionsVirClass"), std::u16string::npos);
        ResetExceptionHistory();
    }
}

// Separates two numbers that are easy to mix up: m_nSearchItemCount keeps the count the message
// claimed, m_nSearchItemNum says how many records were really kept. Loops over the records must
// use the second one.
TEST_F(AuctionHouseTest, SearchPagesKeepTenRecordsReadWithinTheMessage) {
    struct Case {
        uint8_t claimed;
        int32_t sent;
        int32_t unknownAt;  // -1: none
        // Ten sent with an unknown item at index 2 leaves 9, because that entry is skipped and the
        // ones after it move up. Twelve sent leaves 10, the most a page keeps. Five claimed with
        // two sent leaves 2.
        int32_t records;
    } const cases[] = {{10, 10, 2, 9}, {12, 12, -1, 10}, {5, 2, -1, 2}, {0, 0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.claimed));
        std::vector<SAuctionSearchEntry> entries;
        for (int32_t i = 0; i < c.sent; ++i) entries.push_back(SearchEntry(i == c.unknownAt ? 2999 : kHerb, 100 + i));
        KLogCapture log;
        ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage(c.claimed, 1, 4, entries)), 0);
        EXPECT_EQ(m_pManager->m_nSearchItemCount, c.claimed);
        EXPECT_EQ(m_pManager->m_nSearchItemNum, c.records);
        EXPECT_EQ(m_pManager->m_nSearchPage, 1);
        EXPECT_EQ(m_pManager->m_nSearchPageCount, 4);
        SAHSearchItem record;
        // The index equal to the number of records is the first one past the end and must be
        // refused, also on an empty page, where that index is 0.
        EXPECT_EQ(m_pManager->GetSearchItem(c.records, record), -1);
        if (c.records > 0) {
            ASSERT_EQ(m_pManager->GetSearchItem(c.records - 1, record), 0);
            EXPECT_EQ(record.strItemName, KBasicString(u"Herb"));
            EXPECT_EQ(record.bHasBid, 1);
        }
        // A log entry is required where the claim goes past the message or past ten records. The
        // other rows make no statement about the log.
        if (c.claimed > c.sent || c.claimed > 10) EXPECT_FALSE(log.Entries().empty());
    }
}

TEST_F(AuctionHouseTest, OwnPagesAreReplacedOrMergedAndAPageIndexOfTwoIsIgnored) {
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage,
                         PageMessage<SAuctionBidEntry>(2, 0, 1, {BidEntry(3, 7), BidEntry(0, 8)})),
              0);
    // Marks the pack of auction 7 as ready, so that the first case below can show that a merged
    // update clears the flag. The head is built by a lambda called on the spot, and the record is
    // found by its auction id, not by its position.
    ASSERT_EQ(m_pManager->SetBidItemPackData([] {
        SAuctionItemPackHead h;
        h.qwAuctionID = 7;
        return h;
    }(), KBasicString(u"Mak")), 0);
    // The rows build on one another and may not be reordered. Two records are there at the start;
    // updating 7 keeps 2, appending 20 and 21 gives 4, the message for page 2 leaves 4, and the
    // replacing one leaves just auction 40.
    struct Case {
        uint8_t page, replace;
        std::vector<SAuctionBidEntry> entries;
        int32_t count;
        int32_t firstState;
        int32_t firstPackReady;
    } const cases[] = {
        {0, 0, {BidEntry(2, 7)}, 2, 2, 0},                 // merged: updated in place, the pack flag cleared
        {0, 0, {BidEntry(1, 20), BidEntry(1, 21)}, 4, 2, 0},  // merged: appended
        {2, 1, {BidEntry(0, 30)}, 4, 2, 0},                // page 2: ignored
        {0, 1, {BidEntry(3, 40)}, 1, 3, 0},                // replaced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.front().qwAuctionID);
        Dispatch58(eAuctionCmd_BidItemPage, PageMessage(uint8_t(c.entries.size()), c.page, c.replace, c.entries));
        EXPECT_EQ(m_pManager->GetBidItemCount(), c.count);
        SAHBidItem first;
        ASSERT_EQ(m_pManager->GetBidItem(0, first), 0);
        EXPECT_EQ(first.byState, c.firstState);
        EXPECT_EQ(first.bPackReady, c.firstPackReady);
    }
    // An own-bids page 1 makes page 1 the one read, and shows the bids page.
    Sent().Clear();
    ASSERT_EQ(Dispatch58(eAuctionCmd_MarkedItemPage, PageMessage<SAuctionMarkedEntry>(1, 1, 1, {MarkedEntry(2, 5)})), 0);
    EXPECT_EQ(m_pManager->m_nMarkedItemPage, 1);
    EXPECT_EQ(m_pManager->GetMarkedItemCount(), 1);
    EXPECT_EQ(m_pHouse->m_PageManager.GetCurrentPage(), m_pBids);
    EXPECT_TRUE(Sent().Sent().empty());  // no 58/29
    // A count past the message keeps the entries that arrived.
    KLogCapture log;
    // One entry arrives although five are claimed. The message still counts as handled and returns
    // 0; the mismatch is reported in the log under the method's name.
    EXPECT_EQ(Dispatch58(eAuctionCmd_MarkedItemPage, PageMessage<SAuctionMarkedEntry>(5, 0, 1, {MarkedEntry(0, 6)})), 0);
    EXPECT_EQ(m_pManager->GetMarkedItemCount(), 1);
    EXPECT_TRUE(log.Contains(u"SetMarkedItemPageData")) << log.Dump();
}

TEST_F(AuctionHouseTest, APackReadsAtMostSixteenForgeCharactersWithinThePayload) {
    Open();
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage<SAuctionSearchEntry>(1, 0, 1, {SearchEntry(kHerb, 7)})), 0);
    // All four packs go to the same record, auction 7, so each one has to overwrite the name of
    // the one before. Twenty letters are cut after the sixteenth, P; a claim of 9 with two letters
    // keeps two; a claim of 200 with none leaves the name empty.
    struct Case {
        std::u16string forge;
        int32_t claimed;
        std::u16string kept;
    } const cases[] = {{u"Mak", -1, u"Mak"},
                       {u"ABCDEFGHIJKLMNOPQRST", -1, u"ABCDEFGHIJKLMNOP"},
                       {u"Ab", 9, u"Ab"},
                       {u"", 200, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed);
        ASSERT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(eAuctionPack_SearchItem, 7, c.forge, c.claimed)), 0);
        SAHSearchItem record;
        ASSERT_EQ(m_pManager->GetSearchItem(0, record), 0);
        EXPECT_EQ(record.bPackReady, 1);
        EXPECT_EQ(std::u16string(record.strForgeName.View()), c.kept);
        EXPECT_EQ(record.byLowerLev, 2);
    }
    // No record with the auction id, an unknown kind, a cut head: nothing breaks.
    EXPECT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(eAuctionPack_SearchItem, 99, u"x")), 0);
    EXPECT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(9, 7, u"x")), 0);
    CMessageWriter cut;
    cut.WriteZeros(100);
    EXPECT_EQ(Dispatch58(eAuctionCmd_ItemPack, cut), -1);
}

TEST_F(AuctionHouseTest, NotifyCodesAndResultsSetCountsAndShowTheirMessages) {
    // Each row gives the message and both counters as they stand after it, not the change. A
    // notice about auctions must leave the bid count alone, and the other way round.
    struct Notify {
        CMessageWriter* message;
        int32_t auctions, bids;
        const char16_t* line;  // null: none
    };
    // Returns a writer made with new. The loop below takes each one into a unique_ptr at the start
    // of its round, which frees it at the end.
    auto write = [](const auto& record) {
        auto* w = new CMessageWriter;
        record.Write(*w);
        return w;
    };
    // The rows run in sequence. For example, code 22 of kind 1 moves the auction count from 4 to 6
    // and keeps the bids at 5, while kind 2 moves the bids to 7. An unknown item still updates the
    // counter, 2 to 3 here, but says nothing, as there is no name to show.
    const std::vector<Notify> notices = {
        {write(SAuctionNotifyCountRecord{9, 4}), 4, 0, nullptr},
        {write(SAuctionNotifyItemRecord{19, 2, kHerb}), 4, 2, u"outbid on Herb"},
        {write(SAuctionNotifyItemRecord{19, 3, 2999}), 4, 3, nullptr},
        {write(SAuctionNotifyCountRecord{20, 5}), 4, 5, nullptr},
        {write(SAuctionNotifyTakenRecord{22, 1, 6, 300}), 6, 5, u"got 300"},
        {write(SAuctionNotifyTakenRecord{22, 2, 7, 400}), 6, 7, u"back 400"},
        {write(SAuctionNotifyTakenRecord{25, 4, 1, kHerb}), 6, 1, u"took Herb"},
        {write(SAuctionNotifyTakenRecord{25, 3, 2, kHerb}), 2, 1, u"took Herb"},
    };
    for (const Notify& n : notices) {
        std::unique_ptr<CMessageWriter> owned(n.message);
        const size_t lines = Lines().size();
        ASSERT_EQ(Dispatch58(eAuctionCmd_Notify, *n.message), 0);
        EXPECT_EQ(m_pManager->m_nAuctionCount, n.auctions);
        EXPECT_EQ(m_pManager->m_nBidCount, n.bids);
        if (n.line) {
            ASSERT_EQ(Lines().size(), lines + 1);
            EXPECT_EQ(Lines().back(), n.line);
        } else {
            EXPECT_EQ(Lines().size(), lines);
        }
    }
    // Results: the plain ones by table; 11 and 18 name the item.
    const std::pair<uint8_t, uint32_t> plain[] = {{1, 18249},  {2, 18251},  {3, 18256},  {4, 18257},  {5, 18258},
                                                  {6, 18259},  {7, 18260},  {8, 18262},  {9, 18261},  {10, 18263},
                                                  {12, 18203}, {13, 18230}, {14, 18210}, {15, 18235}, {16, 18265},
                                                  {17, 18266}, {19, 18269}, {20, 18271}};
    for (const auto& [result, id] : plain) {
        ASSERT_EQ(Dispatch58(eAuctionCmd_ShowMsg, SAuctionShowMsgRecord{result}), 0);
        KBasicString text;
        text.sprintf(u"m%u", id);
        EXPECT_EQ(Lines().back(), std::u16string(text.View()));
    }
    ASSERT_EQ(Dispatch58(eAuctionCmd_ShowMsg, SAuctionShowMsgItemRecord{11, kHerb}), 0);
    EXPECT_EQ(Lines().back(), u"sold Herb");
    ASSERT_EQ(Dispatch58(eAuctionCmd_ShowMsg, SAuctionShowMsgItemRecord{18, kHerb}), 0);
    EXPECT_EQ(Lines().back(), u"bought Herb");
    const size_t lines = Lines().size();
    // Result 22 and a purchase of an unknown item are accepted without a chat line. Result 23 is
    // treated differently: the next test expects it to be logged and refused with -1.
    ASSERT_EQ(Dispatch58(eAuctionCmd_ShowMsg, SAuctionShowMsgRecord{22}), 0);
    ASSERT_EQ(Dispatch58(eAuctionCmd_ShowMsg, SAuctionShowMsgItemRecord{18, 2999}), 0);
    EXPECT_EQ(Lines().size(), lines);
    // Result 0 ends the session as notify code 4 does.
    Open();
    ASSERT_EQ(Dispatch58(eAuctionCmd_ShowMsg, SAuctionShowMsgRecord{0}), 0);
    EXPECT_EQ(m_pManager->m_n64NpcID, 0u);
    EXPECT_TRUE(m_pHouse->IsHidden());
}

TEST_F(AuctionHouseTest, UnknownSubCommandsCodesAndResultsAreLoggedAndDropped) {
    // Covers three kinds of bad input that all end in -1 and a log line: unknown sub-commands,
    // known ones with an unknown code or result, and messages that break off before their fields
    // are complete. The text looked for shows which layer noticed the problem.
    struct Case {
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    } const cases[] = {
        {1, {0, 0, 0, 0}, u"byCommand=1"},
        {99, {}, u"byCommand=99"},
        {0, {77}, u"notify code=77"},
        {7, {23, 0, 0, 0}, u"byResult=23"},
        {2, {1, 2, 0}, u"byCmdType=2"},      // a cut open message
        {0, {19, 1}, u"byCmdType=0"},        // a cut notify 19
        {13, {1, 0}, u"SetSearchItemPageData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        CMessageWriter w;
        w.WriteBytes(c.payload.data(), c.payload.size());
        KLogCapture log;
        EXPECT_EQ(Dispatch58(c.sub, w), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

TEST_F(AuctionHouseTest, HoveringAnIconAsksForItsPackOnceASecondAndTheTipFollowsThePack) {
    Open();
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage<SAuctionSearchEntry>(1, 0, 1, {SearchEntry(kHerb, 7)})), 0);
    KFormattedTextData* data = nullptr;
    int32_t mode = 0, direction = 0;
    Sent().Clear();
    // The last argument is the record's index on the page. A result of 1 means there is no tip
    // yet. The first call sends the request for the pack; the call right after it and the one at
    // 0.5 seconds are held back, so one request is expected so far.
    EXPECT_EQ(m_pView->QueryTipData(nullptr, &data, &mode, &direction, 0), 1);
    EXPECT_EQ(m_pView->QueryTipData(nullptr, &data, &mode, &direction, 0), 1);
    m_pView->TickWindow(nullptr, 0.5);
    EXPECT_EQ(m_pView->QueryTipData(nullptr, &data, &mode, &direction, 0), 1);
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{Request(32, SAuctionItemPackRequest{3, kAuctioneer, 7})}));
    // Together with the half second before, this makes one full second, and the pack is still
    // missing, so asking again is allowed.
    m_pView->TickWindow(nullptr, 0.5);
    EXPECT_EQ(m_pView->QueryTipData(nullptr, &data, &mode, &direction, 0), 1);
    EXPECT_EQ(Sent().Sent().size(), 2u);
    // A record index past the page: no tip, no request.
    m_pView->TickWindow(nullptr, 1.0);
    EXPECT_EQ(m_pView->QueryTipData(nullptr, &data, &mode, &direction, 5), 1);
    EXPECT_EQ(Sent().Sent().size(), 2u);
    // The pack arrived: the tip is the item's, no more requests.
    ASSERT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(eAuctionPack_SearchItem, 7, u"Mak")), 0);
    // Result 0 means the tip is ready. The text handed out is the page's own m_TipData, so the
    // caller gets a pointer into the page and not a copy to keep.
    EXPECT_EQ(m_pView->QueryTipData(nullptr, &data, &mode, &direction, 0), 0);
    EXPECT_EQ(data, &m_pView->m_TipData);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(Sent().Sent().size(), 2u);
}

TEST_F(AuctionHouseTest, TheMinimumRaiseGrowsByTensAndStays64Bit) {
    // The raise is a hundredth of the next power of ten at or above the price, with 10 as the
    // least. 1000 gives 10, 1001 counts towards 10,000 and gives 100, and 10,001 gives 1000. For
    // 4,294,967,295 that power is 10,000,000,000, which does not fit in 32 bits, so the reckoning
    // needs 64.
    struct Case {
        uint32_t current;
        int64_t raise;
    } const cases[] = {{0, 10},         {1000, 10},          {1001, 100},          {10000, 100},
                       {10001, 1000},   {1000000001, 100000000}, {4294967295u, 100000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        SAHMarkedItem record;
        record.unCurPrice = c.current;
        m_pBid->SetAuction(record);
        EXPECT_EQ(m_pBid->GetMinAddPriceForBid(), c.raise);
    }
    // Prices past 2^31 read back unsigned.
    EXPECT_EQ(m_pBid->CurPrice(), 4294967295u);
}

// Auction 7 of a herb with a bid at 5000, bought out at 9000.
SAHMarkedItem HerbAuctionWithABid() {
    SAHMarkedItem record;
    record.bHasBid = 1;
    record.unCurPrice = 5000;
    record.unSatisfiedPrice = 9000;
    record.unItemID = kHerb;
    record.n64AuctionID = 7;
    return record;
}

TEST_F(AuctionHouseTest, BidChecksRefuseWithTheirMessagesAndOkSendsTheDifference) {
    Open(0, 0);
    // Each row sets up the whole situation anew: the auction, the player's earlier bid, the amount
    // entered, the gold and the number of running bids. The line is the refusal expected, and null
    // stands for the confirm box opening.
    struct Case {
        bool hasBid;
        uint32_t current, buyOut, earlier;
        int32_t bid;  // 0: the field as SetAuction fills it
        int64_t gold;
        int32_t bids;
        const char16_t* line;  // null: the box opens
    } const cases[] = {
        {false, 500, 5000, 0, 500, 100000, 0, nullptr},
        {false, 500, 5000, 0, 499, 100000, 0, u"m18272"},
        {true, 5000, 9000, 0, 0, 100000, 0, nullptr},  // the field starts at 5 100
        {true, 5000, 9000, 0, 5099, 100000, 0, u"raise by 100"},
        {false, 500, 5000, 0, 5000, 100000, 0, u"m18231"},
        {false, 500, 5000, 0, 600, 100000, 20, u"m18234"},
        {true, 5000, 9000, 3000, 0, 2100, 0, nullptr},  // only 2 100 must be affordable
        {true, 5000, 9000, 0, 0, 2100, 0, u"m18230"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current * 10 + c.bid);
        SAHMarkedItem record;
        record.bHasBid = c.hasBid ? 1 : 0;
        record.unCurPrice = c.current;
        record.unSatisfiedPrice = c.buyOut;
        record.unItemID = kHerb;
        record.strItemName = u"Herb";
        record.n64AuctionID = 7;
        // The order counts: SetAuction fills the price field with the lowest amount allowed, so an
        // entered amount has to be set after it or it would be overwritten.
        m_pBid->SetAuction(record);
        m_pBid->SetPreBidPrice(c.earlier);
        if (c.bid) m_pBid->OnUpdateBidPrice(1, c.bid);
        // An earlier bid is money already paid. A bid of 5100 over an earlier 3000 needs 2100
        // gold, so 2100 is just enough; the same bid without an earlier one needs the full 5100
        // and fails with 18230.
        m_Player.m_nGold = c.gold;
        m_pManager->m_nBidCount = c.bids;
        const size_t lines = Lines().size();
        m_pBid->OnBid();
        if (c.line) {
            // The flag on the player marks that a confirm box is open. A refusal must not set it,
            // and the box's answer must clear it, because while it is set no further question is
            // opened.
            EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
            ASSERT_GT(Lines().size(), lines);
            EXPECT_EQ(Lines().back(), c.line);
        } else {
            EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
            // In these callbacks 8 stands for OK and 16 for the second button. Answering here also
            // clears the flag for the next row.
            KOrvanAuctionBidDlg::MessageDlgBidCallBack(m_pBid, 16, 0, nullptr, 0);  // cancel
            EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
        }
    }
    // 58/14 -> 58/15 shows the window; OK sends the added amount and the earlier bid.
    const SAHMarkedItem record = HerbAuctionWithABid();
    m_pBid->SetAuction(record);
    ASSERT_EQ(Dispatch58(eAuctionCmd_PreBidPrice, SAuctionPreBidRecord{3000}), 0);
    EXPECT_FALSE(m_pBid->IsHidden());
    m_Player.m_nGold = 100000;
    m_pManager->m_nBidCount = 0;
    Sent().Clear();
    m_pBid->OnBid();
    ASSERT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    // A second bid while the box is open opens nothing.
    m_pBid->OnDirectBuy();
    // An answer that is neither button is a cancel.
    KOrvanAuctionBidDlg::MessageDlgBidCallBack(m_pBid, 99, 0, nullptr, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    m_pBid->OnBid();
    // The question names the item table's name of the picture's item (the
    // record brought none).
    const auto boxText = [&] {
        // Reads the question out of the box's text control and gives an empty string if there is
        // no box, so the checks below fail rather than crash. They ask for position 0, meaning the
        // text must begin with the expected words.
        KBasicString text;
        if (Box() && Box()->m_pEditor) Box()->m_pEditor->GetTextContent(text);
        return std::u16string(text.View());
    };
    EXPECT_EQ(boxText().find(u"bid 5100 on Herb?"), 0u) << std::string(boxText().begin(), boxText().end());
    // No data is passed along: the bid takes its amount from the dialog itself. 5100 less the
    // earlier 3000 gives the 2100 sent as the added amount, followed by the 3000.
    KOrvanAuctionBidDlg::MessageDlgBidCallBack(m_pBid, 8, 0, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 Request(16, SAuctionBidRequest{0, 0, 2100, 3000, kAuctioneer, 7})}));
    EXPECT_TRUE(m_pBid->IsHidden());
    // Buy-out sends 1 and the buy-out less the earlier bid.
    Sent().Clear();
    // Hiding cleared the picture's item: the page hands the auction again.
    m_pBid->SetAuction(record);
    // 9000 less the earlier 3000 gives 6000. The leading 1 marks the buy-out, where an ordinary
    // bid has 0.
    m_pBid->OnDirectBuy();
    EXPECT_EQ(boxText().find(u"buy 9000 Herb?"), 0u) << std::string(boxText().begin(), boxText().end());
    KOrvanAuctionBidDlg::MessageDlgDirectBuyCallBack(m_pBid, 8, 0, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 Request(16, SAuctionBidRequest{1, 0, 6000, 3000, kAuctioneer, 7})}));
}

// The bid field is an edit: an amount typed into it (not only one from the
// calculator) is the one the checks read and the bid sends.
TEST_F(AuctionHouseTest, AnAmountTypedIntoTheBidFieldIsCheckedAndSent) {
    Open(0, 0);
    const SAHMarkedItem record = HerbAuctionWithABid();
    m_pBid->SetAuction(record);
    ASSERT_EQ(Dispatch58(eAuctionCmd_PreBidPrice, SAuctionPreBidRecord{3000}), 0);
    ASSERT_NE(m_pBid->m_pBidPrice, nullptr);
    // Enters an amount the way a player would: click into the field, go to the end, delete
    // backwards, then type. The limit of 16 deletions ends the loop even if the field refuses to
    // empty, and the assertion after it reports that case.
    const auto type = [&](const char16_t* amount) {
        KOrvanPopupEdit* field = m_pBid->m_pBidPrice;
        field->OnLButtonDown(KPoint{0, 0}, KPoint{field->m_nX + 1, field->m_nY + 1});
        field->MoveEditCursor2End();
        for (int i = 0; i < 16 && !field->GetWindowText().IsEmpty(); ++i) field->OnChar(u"\b");
        ASSERT_TRUE(field->GetWindowText().IsEmpty());
        for (const char16_t* c = amount; *c; ++c) {
            // OnChar takes a zero-terminated string, so each character is wrapped in a small one
            // of its own.
            const char16_t one[2] = {*c, 0};
            field->OnChar(one);
        }
    };
    // Below the minimum raise over 5 000: refused, as a calculator amount is.
    type(u"5050");
    m_pBid->OnBid();
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), u"raise by 100");
    type(u"6200");
    Sent().Clear();
    // The typed 6200 less the earlier 3000 gives the 3200 expected below. Had the old field value
    // of 5100 been used, 2100 would have been sent.
    m_pBid->OnBid();
    ASSERT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    KOrvanAuctionBidDlg::MessageDlgBidCallBack(m_pBid, 8, 0, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 Request(16, SAuctionBidRequest{0, 0, 3200, 3000, kAuctioneer, 7})}));
}

// A docked stack whose count times unit price passes what the put-up's
// 32-bit prices hold starts both prices at 4,294,967,295 (not a wrapped
// small number); equal prices keep the OK button disabled.
TEST_F(AuctionHouseTest, ADockedStackDearerThanThePricesHoldStartsThemAtTheirLimit) {
    Item(kHerb, u"Herb", 2000000000, 200);
    Open();
    m_pSetup->ShowWindow(18, 0);
    // The first argument packs two numbers: the backpack place in the low byte, here 3, and the
    // count in the next, here 5. Five at 2,000,000,000 come to 10,000,000,000, far above the
    // 32-bit limit of 4,294,967,295.
    m_pSetup->DirectSetItemData(3u | 5u << 8, kHerb, 0);
    // The prices are compared as unsigned because the limit has all 32 bits set, and a signed
    // reading of that pattern would be -1.
    EXPECT_EQ(uint32_t(m_pSetup->m_nBasePrice), 4294967295u);
    EXPECT_EQ(uint32_t(m_pSetup->m_nSatisfiedPrice), 4294967295u);
    m_pSetup->RefreshButtonState();
    EXPECT_EQ(State(m_pSetup->m_pOKButton), 2);
}

TEST_F(AuctionHouseTest, APutUpComputesPricesAndFeeAndSendsWhatTheBoxCarries) {
    struct Fee {
        uint32_t base;
        int32_t durationClass;
        // The fee is one percent per duration step: class 4 takes 1%, class 7 takes 4%. Half a
        // coin, 1% of 50, becomes the least fee of 1. The last row cuts 171,798,691.8 down to
        // 171,798,691, and its product before the division passes 32 bits.
        uint32_t fee;
    } const fees[] = {{1000, 4, 10}, {1000, 5, 20}, {1000, 6, 30}, {1000, 7, 40}, {50, 4, 1},
                      {4294967295u, 7, 171798691}};
    for (const Fee& f : fees) EXPECT_EQ(KOrvanAuctionSetupDlg::ComputeFee(f.base, f.durationClass), f.fee) << f.base;
    Open();
    m_pSetup->ShowWindow(18, 0);
    // Five herbs of unit price 200.
    m_pSetup->DirectSetItemData(3u | 5u << 8, kHerb, 0);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 1000);
    EXPECT_EQ(m_pSetup->m_nSatisfiedPrice, 10000);
    EXPECT_EQ(m_pSetup->m_strFee, KBasicString(u"10"));
    // The duration class travels in the upper 16 bits of the second argument. Class 7 ticks the
    // fourth box, index 7 - 4 = 3, clears the one that was ticked and raises the fee to 4%, 40.
    m_pSetup->OnCommand(7, intptr_t(7 << 16));
    EXPECT_EQ(m_pSetup->m_strFee, KBasicString(u"40"));
    EXPECT_EQ(m_pSetup->m_apCheck[3]->GetCheck(), 1);
    EXPECT_EQ(m_pSetup->m_apCheck[0]->GetCheck(), 0);
    // A base price equal to the satisfied one is refused; both stay.
    m_pSetup->OnUpdateBasePrice(1, 10000);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 1000);
    EXPECT_EQ(Lines().back(), u"m18201");
    m_pSetup->OnUpdateSatisfiedPrice(1, 1000);
    EXPECT_EQ(m_pSetup->m_nSatisfiedPrice, 10000);
    // An accepted base price has to refresh the fee at once: 4% of 2000 is 80. This is also the
    // fee expected in the request further down.
    m_pSetup->OnUpdateBasePrice(1, 2000);
    EXPECT_EQ(m_pSetup->m_strFee, KBasicString(u"80"));
    Sent().Clear();
    // The input window's OK step tells its owner; the window stays open.
    int32_t ownerResult = -1;
    m_pSetup->m_pCallbackOwner = &ownerResult;
    // The callback is a plain function pointer, so the lambda reaches the local variable through
    // the owner pointer it is given. Both are taken off again after OnOK, because the dialog would
    // otherwise keep pointing at a variable of this test.
    m_pSetup->m_pfnCallback = [](void* owner, const void* data, int32_t) {
        *static_cast<int32_t*>(owner) = static_cast<const SInputItemCallbackData*>(data)->nResult;
    };
    m_pSetup->OnOK();
    m_pSetup->m_pCallbackOwner = nullptr;
    m_pSetup->m_pfnCallback = nullptr;
    EXPECT_EQ(ownerResult, 1);
    EXPECT_FALSE(m_pSetup->IsHidden());
    ASSERT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    KMessageBox* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_pData, nullptr);
    // Cancel keeps the window; then OK sends the values the box took.
    const SAuctionPutUpRequest expected{3, 5, 7, 10000, 2000, 80, kHerb, kAuctioneer};
    // The bytes the box was given are what the request is made from. They are copied out because
    // the box owns them and the test hands them in twice, first with cancel and then with OK.
    std::vector<uint8_t> data(box->m_pData, box->m_pData + box->m_nDataSize);
    KOrvanAuctionSetupDlg::MessageDlgCallBack(m_pSetup, 16, 0, data.data(), int32_t(data.size()));
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_FALSE(m_pSetup->IsHidden());
    KOrvanAuctionSetupDlg::MessageDlgCallBack(m_pSetup, 8, 0, data.data(), int32_t(data.size()));
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(8, expected)}));
    EXPECT_EQ(Sent().Sent()[0].payload.size() + 4, 32u);
    EXPECT_TRUE(m_pSetup->IsHidden());
    EXPECT_FALSE(m_pHouse->IsHidden());
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
}

// A stack dropped into the set-up's slot asks how many pieces go up
// (the input window's calculator, prompt 16225); the prices follow the
// count chosen, not the whole stack.
TEST_F(AuctionHouseTest, ADroppedStackAsksHowManyPiecesGoUp) {
    auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 600, 0, 200, 300, 2, 0, 1));
    auto* calculator = static_cast<KOrvanCalculatorBase*>(
        UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 200, 200, 2, 1, 1));
    ASSERT_NE(backpack, nullptr);
    ASSERT_NE(calculator, nullptr);
    // The herb's class needs an entry in the classification table. A default one permits
    // auctioning, since barring a class takes an explicit bCanAuction of 0.
    m_pItems->m_hashItemClassify[200] = SITEMCLASSIFYINFO{};
    m_Player.GetItemAreaMain()->SetMaxArea(20);
    m_Player.GetItemAreaMain()->PutItem(3, kHerb, 5);
    Open();
    m_pSetup->ShowWindow(18, 0);
    SDragData drag;
    // Describes a drag from backpack place 3. The place and the item id have to agree with what
    // PutItem stored, as the checks look at the stored item.
    drag.m_wSourceKind = 1;
    drag.m_dwItemId = kHerb;
    drag.m_wSlotIndex = 3;
    ASSERT_EQ(m_pSetup->CheckCorrectItem(&drag), 1);
    m_pSetup->OnItemDockByDBCLick(&drag);
    EXPECT_FALSE(calculator->IsHidden()) << "five pieces could go up: the count is asked";
    EXPECT_EQ(calculator->m_nMaxValue, 5);
    EXPECT_EQ(m_pSetup->GetSlots()[0].unItemID, 0u) << "nothing in the slot before the count";
    // Answers the calculator with 2 of the 5 pieces. The prices follow from that: 2 x 200 = 400 as
    // base and ten times that as satisfied price, where the whole stack would have given 1000.
    calculator->SetScreenNumber(2);
    calculator->OnOK();
    EXPECT_EQ(m_pSetup->GetSlots()[0].unItemID, kHerb);
    EXPECT_EQ(m_pSetup->GetSlots()[0].byCount, 2);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 400) << "two herbs of unit price 200";
    EXPECT_EQ(m_pSetup->m_nSatisfiedPrice, 4000);
    // The backpack has to know that two of the five pieces are spoken for by the set-up window,
    // although the stack itself was not changed.
    EXPECT_EQ(backpack->GetDragCount(kHerb, 3), 2);
    // A single piece goes in without asking.
    m_pSetup->OnDropped(0);
    m_Player.GetItemAreaMain()->PutItem(4, kHerb, 1);
    // Hidden by hand, so that a calculator visible after the next call could only have been opened
    // by that call.
    calculator->ShowWindow(eShow_Hide, 0);
    drag.m_wSlotIndex = 4;
    m_pSetup->OnItemDockByDBCLick(&drag);
    EXPECT_TRUE(calculator->IsHidden());
    EXPECT_EQ(m_pSetup->GetSlots()[0].byCount, 1);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 200);
}

// Which backpack items the set-up's slot takes, and the refusal's text.
TEST_F(AuctionHouseTest, TheSetupSlotRefusesItemsThatMayNotBeAuctioned) {
    constexpr uint32_t kNoPrice = 2003, kBound = 2004;
    Item(kNoPrice, u"Stone", 0, 200);
    Item(kBound, u"Token", 50, 200);
    m_pItems->m_arrpItemAttr[kBound]->dwUserFunctionFlag = 0x40;
    m_pItems->m_hashItemClassify[200] = SITEMCLASSIFYINFO{};
    m_pItems->m_hashItemClassify[5] = SITEMCLASSIFYINFO{};
    m_pItems->m_hashItemClassify[5].bCanAuction = 0;
    m_Player.GetItemAreaMain()->SetMaxArea(20);
    // The first row is the accepted one, and each of the others departs from it in one respect, so
    // a refusal can be traced to a single rule. Place 9 in the third row is inside the backpack's
    // 20 places but holds nothing.
    struct Case {
        const char* why;
        uint32_t item;
        uint16_t place;  // the backpack place dragged from
        int32_t reAuction;
        int32_t change;  // 1 a unique id, 2 rent data
        int32_t accepted;
    } const cases[] = {
        {"a plain herb", kHerb, 3, 0, 0, 1},
        {"in re-auction mode", kHerb, 3, 1, 0, 0},
        {"an empty place", kHerb, 9, 0, 0, 0},
        {"an unknown item", 2999, 3, 0, 0, 0},
        {"a unique id", kHerb, 3, 0, 1, 0},
        {"rent data", kHerb, 3, 0, 2, 0},
        {"no price", kNoPrice, 3, 0, 0, 0},
        {"a class that may not be auctioned", kSword, 3, 0, 0, 0},
        {"user-function flag 0x40", kBound, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each row puts a fresh stack into place 3 and takes it out again at the end of the round.
        // Without this, rent data set for one row would still be on the item in the next.
        m_Player.GetItemAreaMain()->PutItem(3, c.item, 5);
        CCompItemData* item = nullptr;
        // The pointer leads to the stored item itself, so the changes below are seen by the check.
        // They must come after PutItem and before CheckCorrectItem.
        ASSERT_EQ(m_Player.GetItemAreaMain()->GetItemByIdx(3, item), CItemAreaMain::kFound);
        item->n64BindUID = c.change == 1 ? 0x55 : 0;
        if (c.change == 2) item->SetRentData(SITEMRENTDATA{7, 100});
        m_pSetup->m_bReAuction = c.reAuction;
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = c.item;
        drag.m_wSlotIndex = c.place;
        EXPECT_EQ(m_pSetup->CheckCorrectItem(&drag), c.accepted);
        m_Player.GetItemAreaMain()->RemoveItem(3);
    }
    // Back to normal mode, because the last row's value would otherwise decide how the dialog
    // behaves from here on.
    m_pSetup->m_bReAuction = 0;
    // The refusal names the item in the chat; an unknown item says nothing.
    SDragData drag;
    drag.m_dwItemId = kSword;
    m_pSetup->ProcessIncorrectItem(&drag);
    EXPECT_EQ(Lines().back(), u"not Sword");
    const size_t lines = Lines().size();
    drag.m_dwItemId = 2999;
    m_pSetup->ProcessIncorrectItem(&drag);
    EXPECT_EQ(Lines().size(), lines);
}

// The prices take input only with an item in the slot; OK needs a base
// price below the satisfied one, money for the fee and a base price.
TEST_F(AuctionHouseTest, TheSetupLocksItsPricesWithoutAnItemAndOkChecksFeeAndPrice) {
    // Starts with the empty slot and then adds and removes an item, so the test sees the locks
    // open and close again. The house must be open for the set-up window to have an auctioneer.
    Open();
    m_pSetup->ShowWindow(18, 0);
    EXPECT_EQ(m_pSetup->m_pBasePrice->IsInputLocked(), 1);
    EXPECT_EQ(m_pSetup->m_pSatisfiedPrice->IsInputLocked(), 1);
    EXPECT_EQ(State(m_pSetup->m_pOKButton), 2);
    EXPECT_EQ(m_pSetup->m_strFee, KBasicString(u"1")) << "a fee of 0 is 1";
    // OK with no base price: 18270, no box.
    m_pSetup->OnOK();
    EXPECT_EQ(Lines().back(), u"m18270");
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);

    m_pSetup->DirectSetItemData(3u | 5u << 8, kHerb, 0);
    EXPECT_EQ(m_pSetup->m_pBasePrice->IsInputLocked(), 0);
    EXPECT_EQ(m_pSetup->m_pSatisfiedPrice->IsInputLocked(), 0);
    EXPECT_EQ(State(m_pSetup->m_pOKButton), 0);
    // A base price of 0 is refused with its box; unconfirmed input changes nothing.
    m_pSetup->OnUpdateBasePrice(1, 0);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 1000);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->IsHidden());
    // The first argument says whether the pop-up was confirmed. With 0 the number is ignored, even
    // though 500 would have been a valid base price below 10,000.
    m_pSetup->OnUpdateBasePrice(0, 500);
    m_pSetup->OnUpdateSatisfiedPrice(0, 500);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 1000);
    EXPECT_EQ(m_pSetup->m_nSatisfiedPrice, 10000);
    // A fee (10) the player cannot pay: 18203, no box.
    m_Player.m_nGold = 9;
    m_pSetup->OnOK();
    EXPECT_EQ(Lines().back(), u"m18203");
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    m_Player.m_nGold = 10;
    m_pSetup->OnOK();
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    KOrvanAuctionSetupDlg::MessageDlgCallBack(m_pSetup, 16, 0, nullptr, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);

    // A duration class the check boxes do not carry keeps the chosen one.
    m_pSetup->OnCommand(7, intptr_t(6 << 16));
    ASSERT_EQ(m_pSetup->m_nDuration, 6);
    KLogCapture log;
    // Neither 0xFFFF nor 3 is among the classes 4 to 7; 3 sits directly under the lowest one and
    // would give the box index -1. Both must be logged and leave class, fee and ticks alone.
    m_pSetup->OnCommand(7, intptr_t(0xFFFF << 16));
    m_pSetup->OnCommand(7, intptr_t(3 << 16));
    EXPECT_EQ(log.Count(u"duration class"), 2u) << log.Dump();
    EXPECT_EQ(m_pSetup->m_nDuration, 6);
    EXPECT_EQ(m_pSetup->m_strFee, KBasicString(u"30"));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(m_pSetup->m_apCheck[i]->GetCheck(), i == 2 ? 1 : 0) << i;

    // The item taken out: the prices lock again and OK is disabled.
    m_pSetup->OnDropped(0);
    EXPECT_EQ(m_pSetup->m_pBasePrice->IsInputLocked(), 1);
    EXPECT_EQ(State(m_pSetup->m_pOKButton), 2);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 0);
    EXPECT_EQ(m_pSetup->m_nDuration, 4);
}

TEST_F(AuctionHouseTest, OwnAuctionsWithdrawCancelAndPutUpAgain) {
    Open(3, 0);
    m_pHouse->OnSwitchManageAuctionsPage();
    // Three auctions with three different things to do: 7 has money waiting, 8 has its item to
    // take back or put up again, 9 is still running and may be cancelled. The row numbers used
    // below follow this order.
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage,
                         PageMessage<SAuctionBidEntry>(3, 0, 1, {BidEntry(2, 7), BidEntry(0, 8), BidEntry(3, 9, 1)})),
              0);
    ASSERT_EQ(m_pAuctions->m_pList->GetItemCount(), 10);  // twenty slots, ten a page
    Sent().Clear();
    // The leading number of the request tells what is withdrawn, 1 for an auction's money and 3
    // for its item, and the sub-command differs as well, 21 against 24. The 0 after it is the page
    // shown.
    m_pAuctions->ListCtrl_ClickCallback(0);
    m_pAuctions->OnWithDrawMoney();
    m_pAuctions->ListCtrl_ClickCallback(1);
    m_pAuctions->OnWithDrawItem();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(21, SAuctionWithdrawRequest{1, 0, kAuctioneer, 7}),
                                                            Request(24, SAuctionWithdrawRequest{3, 0, kAuctioneer, 8})}));
    // Cancel asks first; the second button sends nothing, OK sends 58/10.
    Sent().Clear();
    m_pAuctions->ListCtrl_ClickCallback(2);
    EXPECT_EQ(State(m_pAuctions->m_pBtnCancel), 0);
    m_pAuctions->OnAuctionCancel();
    ASSERT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    // The box carries the row number as one byte and the callback looks the auction up by it, so
    // row 2 leads to auction 9. The byte passed in has to match the row that was asked about.
    uint8_t line = 2;
    KManageAuctionsPage::MessageDlgCallBack(m_pAuctions, 16, 0, &line, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    m_pAuctions->OnAuctionCancel();
    KManageAuctionsPage::MessageDlgCallBack(m_pAuctions, 8, 0, &line, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(10, SAuctionCancelRequest{0, kAuctioneer, 9})}));
    // Put up again: the pack of kind 4 opens the set-up for it, OK sends 58/11.
    Sent().Clear();
    m_pAuctions->ListCtrl_ClickCallback(1);
    // Sends no put-up yet: it asks for the item's pack first, and the set-up window opens when
    // that pack arrives. Until then the house stays in front.
    m_pAuctions->OnReAuction();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(32, SAuctionItemPackRequest{4, kAuctioneer, 8})}));
    ASSERT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(eAuctionPack_ReAuction, 8, u"")), 0);
    EXPECT_TRUE(m_pHouse->IsHidden());
    EXPECT_FALSE(m_pSetup->IsHidden());
    EXPECT_EQ(m_pSetup->m_bReAuction, 1);
    EXPECT_EQ(m_pSetup->m_nBasePrice, 100);
    EXPECT_EQ(m_pSetup->m_nSatisfiedPrice, 1000);
    EXPECT_EQ(m_pSetup->GetSlots()[0].unItemID, kHerb);
    EXPECT_EQ(m_pSetup->GetSlots()[0].byCount, 2);
    Sent().Clear();
    m_pSetup->OnOK();
    KMessageBox* box = Box();
    ASSERT_NE(box, nullptr);
    std::vector<uint8_t> data(box->m_pData, box->m_pData + box->m_nDataSize);
    // A re-auction is answered by MessageDlgCallBack2, not by the callback of a first put-up. It
    // sends 58/11 with duration class 4, page 0, the satisfied price 1000, the base price 100 and
    // a fee of 1, which is 1% of 100.
    KOrvanAuctionSetupDlg::MessageDlgCallBack2(m_pSetup, 8, 0, data.data(), int32_t(data.size()));
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 Request(11, SAuctionReAuctionRequest{4, 0, 1000, 100, 1, kAuctioneer, 8})}));
}

// 58/11 on the wire, byte by byte: the duration class, the own-auctions page
// shown (here the second), two reserved bytes, the satisfied, base and fee
// prices, the auctioneer and the auction; the page and the auctioneer are
// taken when OK is answered, not when the box opens.
TEST_F(AuctionHouseTest, APutUpAgainSendsItsFieldsInTheirPlaces) {
    // Thirteen auctions fill a page of ten and part of a second, so page index 1 is a real page.
    // With page 0 the second byte of the request could not be told from the zeros after it.
    Open(13, 0);
    m_pHouse->OnSwitchManageAuctionsPage();
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage, PageMessage<SAuctionBidEntry>(1, 1, 1, {BidEntry(0, 8)})), 0);
    ASSERT_EQ(m_pAuctions->m_nCurPage, 1);
    m_pAuctions->ListCtrl_ClickCallback(0);
    m_pAuctions->OnReAuction();
    ASSERT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(eAuctionPack_ReAuction, 8, u"")), 0);
    ASSERT_EQ(m_pSetup->m_bReAuction, 1);
    m_pSetup->OnOK();
    KMessageBox* box = Box();
    ASSERT_NE(box, nullptr);
    std::vector<uint8_t> data(box->m_pData, box->m_pData + box->m_nDataSize);
    Sent().Clear();
    KOrvanAuctionSetupDlg::MessageDlgCallBack2(m_pSetup, 8, 0, data.data(), int32_t(data.size()));
    // Numbers are stored low byte first: 0xE8, 0x03 is 1000, the satisfied price, followed by 100
    // and the fee of 1. The auctioneer takes the next eight bytes and auction 8 the last eight, 32
    // bytes in all.
    const std::vector<uint8_t> wire{4,    1,    0,    0,    0xE8, 0x03, 0,    0,    100,  0,    0,    0,    1,    0,
                                    0,    0,    0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 8,    0,    0,    0,
                                    0,    0,    0,    0};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 58, 11, wire}}));
}

TEST_F(AuctionHouseTest, TheLimitIsTwentyOrElseTheStallSizeTheServerGave) {
    // The stall size of 7 differs from 20, so the result shows which source was used. With the
    // switch on the 7 is ignored, with it off the 7 counts, and without a main player the limit is
    // 0.
    m_Player.TradeState().m_byStallSize = 7;
    EXPECT_EQ(CAuctionHouseManager::GetAuctionLimit(), 20);
    Switches().Set(FO_ENABLECHINAAUCTION, 0);
    EXPECT_EQ(CAuctionHouseManager::GetAuctionLimit(), 7);
    m_Player.TradeState().m_byStallSize = 0;
    EXPECT_EQ(CAuctionHouseManager::GetAuctionLimit(), 0);
    m_Main.Set(nullptr);
    EXPECT_EQ(CAuctionHouseManager::GetAuctionLimit(), 0);
    m_Main.Set(&m_Player);
}

TEST_F(AuctionHouseTest, OwnPageButtonsFollowTheSelectedState) {
    Open(0, 0);
    // One auction per combination that matters: state 0, state 2, state 3 with the cancel flag and
    // state 3 without it. The last one has nothing to press, so all four buttons are disabled
    // there.
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage,
                         PageMessage<SAuctionBidEntry>(4, 0, 1,
                                                       {BidEntry(0, 1), BidEntry(2, 2), BidEntry(3, 3, 1), BidEntry(3, 4, 0)})),
              0);
    m_pAuctions->Update();
    struct AuctionCase {
        int32_t row;
        int32_t money, item, again, cancel;
        bool moneyShown;
    } const auctions[] = {{0, 2, 0, 0, 2, false}, {1, 0, 2, 2, 2, true}, {2, 2, 2, 2, 0, true}, {3, 2, 2, 2, 2, true}};
    for (const AuctionCase& c : auctions) {
        SCOPED_TRACE(c.row);
        m_pAuctions->ListCtrl_ClickCallback(c.row);
        EXPECT_EQ(State(m_pAuctions->m_pBtnMoney), c.money);
        EXPECT_EQ(State(m_pAuctions->m_pBtnItem), c.item);
        EXPECT_EQ(State(m_pAuctions->m_pBtnReAuction), c.again);
        EXPECT_EQ(State(m_pAuctions->m_pBtnCancel), c.cancel);
        EXPECT_EQ(!m_pAuctions->m_pBtnMoney->IsHidden(), c.moneyShown);
    }
    ASSERT_EQ(Dispatch58(eAuctionCmd_MarkedItemPage,
                         PageMessage<SAuctionMarkedEntry>(4, 0, 1,
                                                          {MarkedEntry(0, 1), MarkedEntry(1, 2), MarkedEntry(2, 3),
                                                           MarkedEntry(3, 4)})),
              0);
    struct BidCase {
        int32_t row;
        int32_t bid, money, item;
    } const bids[] = {{0, 2, 0, 2}, {1, 2, 2, 0}, {2, 0, 0, 2}, {3, 0, 2, 2}};
    for (const BidCase& c : bids) {
        SCOPED_TRACE(c.row);
        m_pBids->ListCtrl_ClickCallback(c.row);
        EXPECT_EQ(State(m_pBids->m_pBtnBid), c.bid);
        EXPECT_EQ(State(m_pBids->m_pBtnMoney), c.money);
        EXPECT_EQ(State(m_pBids->m_pBtnItem), c.item);
    }
    // A selected empty slot of the own auctions leaves every button, the
    // page buttons too, as it was.
    m_pAuctions->ListCtrl_ClickCallback(2);
    // Enables the button by hand as a marker. With this few auctions there is no second page, so a
    // refresh would disable it; finding it still at 0 shows that the refresh left early.
    m_pAuctions->m_pBtnNext->SetButtonDefaultState(0);
    m_pAuctions->ListCtrl_ClickCallback(6);
    EXPECT_EQ(m_pAuctions->m_pList->GetSelectItemIndex(), 6);
    EXPECT_EQ(State(m_pAuctions->m_pBtnCancel), 0);
    EXPECT_EQ(State(m_pAuctions->m_pBtnNext), 0);
    // An empty slot cannot be selected on the bids page.
    m_pBids->ListCtrl_ClickCallback(7);
    EXPECT_EQ(m_pBids->m_pList->GetSelectItemIndex(), 3);
    // A selected line whose record is gone leaves the bids page's turn
    // buttons as they were; its action buttons are disabled.
    m_pBids->m_pList->SelectItem(7, 1, 1);
    m_pBids->m_pBtnNext->SetButtonDefaultState(0);
    m_pBids->RefreshButtonState();
    EXPECT_EQ(State(m_pBids->m_pBtnNext), 0);
    EXPECT_EQ(State(m_pBids->m_pBtnBid), 2);
    EXPECT_EQ(State(m_pBids->m_pBtnMoney), 2);
    // Taking a bid's money: state 0 at once, state 2 after the box.
    Sent().Clear();
    // Row 0 is state 0, and its request leaves straight away. Row 2 is state 2, where the player
    // could still raise the bid, so a question comes first and the request follows from the
    // callback. Both carry 2 as their first number, for a bid's money.
    m_pBids->ListCtrl_ClickCallback(0);
    m_pBids->OnWithDrawMoney();
    m_pBids->ListCtrl_ClickCallback(2);
    m_pBids->OnWithDrawMoney();
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    uint8_t line = 2;
    KManageBidsPage::MessageDlgCallBack(m_pBids, 8, 0, &line, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(21, SAuctionWithdrawRequest{2, 0, kAuctioneer, 1}),
                                                            Request(21, SAuctionWithdrawRequest{2, 0, kAuctioneer, 3})}));

    // Paging: with 10 own auctions there is no next page; the last page sends nothing.
    struct Paging {
        // Ten auctions exactly fill the first page, so a next page exists from eleven on. The
        // counter is set directly in the manager, because the button depends on that count and not
        // on the records received.
        int32_t count;
        int32_t next;
    } const pages[] = {{0, 2}, {10, 2}, {11, 0}, {20, 0}};
    m_pAuctions->ListCtrl_ClickCallback(0);  // a filled slot
    for (const Paging& p : pages) {
        m_pManager->m_nAuctionCount = p.count;
        m_pAuctions->RefreshButtonState();
        EXPECT_EQ(State(m_pAuctions->m_pBtnNext), p.next) << p.count;
    }
    Sent().Clear();
    // Page index 1 is the second and, with a limit of twenty and ten a page, the last one. The
    // handler has to check this itself, as it can be called whatever state the button shows.
    m_pAuctions->m_nCurPage = 1;
    m_pAuctions->OnNextPage();
    EXPECT_TRUE(Sent().Sent().empty());
    m_pView->m_nCurPage = 0;
    m_pView->m_nPageCount = 1;
    m_pView->OnNextPage();
    EXPECT_TRUE(Sent().Sent().empty());
}

// A name on the own pages keeps to its cell's left even in a list that
// centres its cells (alignment 0 left, 4 centred, 6 the list's choice); the
// English browse page centres its one rare-level cell.
TEST_F(AuctionHouseTest, OwnPageNamesKeepLeftAndEnglishRareLevelsAreCentred) {
    Open(1, 1);
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage, PageMessage<SAuctionBidEntry>(1, 0, 1, {BidEntry(3, 9)})), 0);
    ASSERT_EQ(Dispatch58(eAuctionCmd_MarkedItemPage, PageMessage<SAuctionMarkedEntry>(1, 0, 1, {MarkedEntry(3, 4)})),
              0);
    m_pAuctions->Update();
    m_pBids->Update();
    for (KListCtrl* list : {m_pAuctions->m_pList, m_pBids->m_pList}) {
        ASSERT_GE(list->GetItemCount(), 2);
        for (int32_t row : {0, 1}) {  // a filled slot and an empty one
            KListItemContent* name = list->GetListItem(row)->GetContent(1);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->m_nAlign, 0) << row;
        }
    }
    struct RegionCase {
        int32_t region;
        int32_t rareAlign;
    } const regions[] = {{3, 4}, {0, 6}};
    for (const RegionCase& c : regions) {
        SCOPED_TRACE(c.region);
        // The region is changed after the windows were built, so the alignment has to be chosen
        // when the rows are filled. The region is set back at the end of the test.
        Region().Set(c.region);
        ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage<SAuctionSearchEntry>(1, 0, 1, {SearchEntry(kHerb, 7)})),
                  0);
        m_pView->Update();
        ASSERT_EQ(m_pView->m_pList->GetItemCount(), 1);
        ASSERT_EQ(m_pView->m_pList->GetListItem(0)->GetContentCount(), 9);
        KListItemContent* rare = m_pView->m_pList->GetListItem(0)->GetContent(2);
        ASSERT_NE(rare, nullptr);
        EXPECT_EQ(rare->m_nAlign, c.rareAlign);
    }
    Region().Set(0);
}

// Every page colours a price by its digit count (the browse and bids pages
// red above the player's gold instead); an unsigned price past 2^31 counts
// its own ten digits, not those of a negative 32-bit reading.
TEST_F(AuctionHouseTest, PagePricesTakeTheMoneyColourOfTheirDigitCount) {
    const KColor white{255, 255, 255, 255}, yellow{255, 255, 255, 0}, green{255, 30, 255, 0},
        blue{255, 51, 102, 255}, orange{255, 255, 102, 0}, red{255, 255, 0, 0};
    // The colours of a filled line's prices: its cells of the money picture,
    // a space and the number.
    auto prices = [](KListCtrl* list, int32_t row) {
        std::vector<KColor> out;
        KListItem* line = list->GetListItem(row);
        for (int32_t cell = 0; cell < line->GetContentCount(); ++cell) {
            auto* price = dynamic_cast<KListItemCompositeContent*>(line->GetContent(cell));
            if (!price) continue;
            auto* number = dynamic_cast<KListItemString*>(price->m_Item.GetContent(2));
            out.push_back(number ? number->m_Color : KColor{0, 0, 0, 0});
        }
        return out;
    };
    // The digit counts are 3 and 3, 4 and 5, 7 and 8, 10 and 10. The last pair lies at and above
    // 2,147,483,648, where a signed 32-bit reading would be negative.
    struct OwnCase {
        uint32_t base, current;
        KColor baseColour, currentColour;
    } const own[] = {{100, 999, white, white},
                     {1000, 12345, yellow, green},
                     {1234567, 99999999, blue, KColor{255, 173, 76, 255}},
                     {2147483648u, 4294967295u, orange, orange}};
    std::vector<SAuctionBidEntry> entries;
    for (const OwnCase& c : own) {
        SAuctionBidEntry e = BidEntry(2, entries.size() + 1);
        e.dwBasePrice = c.base;
        e.dwCurPrice = c.current;
        entries.push_back(e);
    }
    Open(uint8_t(entries.size()), 3);
    ASSERT_EQ(Dispatch58(eAuctionCmd_BidItemPage,
                         PageMessage<SAuctionBidEntry>(uint8_t(entries.size()), 0, 1, entries)),
              0);
    m_pAuctions->Update();
    for (size_t i = 0; i < std::size(own); ++i) {
        SCOPED_TRACE(own[i].current);
        EXPECT_EQ(prices(m_pAuctions->m_pList, int32_t(i)),
                  (std::vector<KColor>{own[i].baseColour, own[i].currentColour}));
    }
    // Gold of 5,000,000,000: the largest prices are within it.
    m_Player.m_nGold = 5000000000ll;
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage,
                         PageMessage<SAuctionSearchEntry>(2, 0, 1,
                                                          {SearchEntry(kHerb, 7, 500, 12345),
                                                           SearchEntry(kHerb, 8, 2147483648u, 4294967295u)})),
              0);
    m_pView->Update();
    EXPECT_EQ(prices(m_pView->m_pList, 0), (std::vector<KColor>{white, green}));
    EXPECT_EQ(prices(m_pView->m_pList, 1), (std::vector<KColor>{orange, orange}));
    SAuctionMarkedEntry dear = MarkedEntry(1, 2);
    dear.dwCurPrice = 12345;
    dear.dwSatisfiedPrice = 4294967295u;
    ASSERT_EQ(Dispatch58(eAuctionCmd_MarkedItemPage,
                         PageMessage<SAuctionMarkedEntry>(2, 0, 1, {MarkedEntry(0, 1), dear})),
              0);
    m_pBids->Update();
    EXPECT_EQ(prices(m_pBids->m_pList, 0), (std::vector<KColor>{white, yellow}));
    EXPECT_EQ(prices(m_pBids->m_pList, 1), (std::vector<KColor>{green, orange}));
    // Within 100,000 gold a price of 12,345 keeps its colour; above it red.
    m_Player.m_nGold = 100000;
    // Colours are fixed when the rows are filled, so a change in gold shows after an Update. The
    // own auctions are left out here: their prices are what others pay, and they do not turn red.
    m_pView->Update();
    m_pBids->Update();
    EXPECT_EQ(prices(m_pView->m_pList, 0), (std::vector<KColor>{white, green}));
    EXPECT_EQ(prices(m_pView->m_pList, 1), (std::vector<KColor>{red, red}));
    EXPECT_EQ(prices(m_pBids->m_pList, 1), (std::vector<KColor>{green, red}));
}

// A search that finds nothing lists one line: an empty picture cell, then
// the no-result text (18241) in white.
TEST_F(AuctionHouseTest, ASearchWithoutResultsListsTheNoResultLine) {
    Open(1, 1);
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage<SAuctionSearchEntry>(0, 0, 1, {})), 0);
    m_pView->Update();
    // The single row is a notice and not a record. Code that takes the list's row count for the
    // number of results would be off by one here; the manager holds none.
    ASSERT_EQ(m_pView->m_pList->GetItemCount(), 1);
    KListCtrl::ListItemPack* row = m_pView->m_pList->GetListItem(0);
    ASSERT_EQ(row->GetContentCount(), 2);
    EXPECT_NE(dynamic_cast<KListItemWinObject*>(row->GetContent(0)), nullptr) << "the picture cell, empty";
    KBasicString text;
    row->GetContent(1)->GetString(text);
    EXPECT_EQ(std::u16string(text.View()), u"no result");
}

TEST_F(AuctionHouseTest, TheClassTreeMergesEqualCaptionsAndDropsEmptyMainClasses) {
    // Classes 200 and 201 share a caption id and become one node, 202 may not be auctioned and
    // vanishes, and 203 stands alone under its own name. Class 300 is the sole entry of its main
    // class and barred, so that main class gets no node.
    m_pItems->m_hashItemClassify[200] = SITEMCLASSIFYINFO{};
    m_pItems->m_hashItemClassify[200].nAuctionSearchCombine = 30001;
    m_pItems->m_hashItemClassify[201] = SITEMCLASSIFYINFO{};
    m_pItems->m_hashItemClassify[201].nAuctionSearchCombine = 30001;
    m_pItems->m_hashItemClassify[201].bCanAuction = 0;  // merged all the same
    m_pItems->m_hashItemClassify[202] = SITEMCLASSIFYINFO{};
    m_pItems->m_hashItemClassify[202].bCanAuction = 0;
    m_pItems->m_hashItemClassify[203] = SITEMCLASSIFYINFO{};
    m_pItems->m_arrstrItemClassName[203] = u"Seeds";
    m_pItems->m_arrstrItemMainClassName[2] = u"Goods";
    m_pItems->m_hashItemClassify[300] = SITEMCLASSIFYINFO{};
    m_pItems->m_hashItemClassify[300].bCanAuction = 0;
    KTreeCtrl* tree = m_pView->m_pTree;
    // The tree built with the layout is empty because the classes were not there yet.
    // BuildClassTree has to be called again after the table changes.
    ASSERT_EQ(tree->m_pRootNode->m_pFirstChild, nullptr);  // nothing auctionable at the layout's build
    m_pView->BuildClassTree();
    CTreeNode* main = tree->m_pRootNode->m_pFirstChild;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->m_pNextSibling, nullptr);  // every other main class is empty
    auto* node = dynamic_cast<CItemClassifyTreeNode*>(main);
    ASSERT_NE(node, nullptr);
    // The main node spans ids 200 to 226 and not just the classes listed under it, and this span
    // is what a search for the whole main class sends.
    EXPECT_EQ(node->m_nClassBegin, 200);
    EXPECT_EQ(node->m_nClassEnd, 226);
    auto* herbs = dynamic_cast<CItemClassifyTreeNode*>(main->m_pFirstChild);
    ASSERT_NE(herbs, nullptr);
    EXPECT_EQ(herbs->m_strFullCaption, KBasicString(u"Herbs"));
    EXPECT_EQ(herbs->m_nClassBegin, 200);
    EXPECT_EQ(herbs->m_nClassEnd, 201);
    auto* seeds = dynamic_cast<CItemClassifyTreeNode*>(herbs->m_pNextSibling);
    ASSERT_NE(seeds, nullptr);
    EXPECT_EQ(seeds->m_strFullCaption, KBasicString(u"Seeds"));
    EXPECT_EQ(seeds->m_nClassBegin, 203);
    EXPECT_EQ(seeds->m_pNextSibling, nullptr);
    // Choosing a node is the search's class filter; the root is none.
    Open();
    // Clicking a node makes it the filter, so its range can be read back from the page. The root
    // has no range of its own, and its end of 0xFFFF stands for no limit.
    seeds->OnClick();
    EXPECT_EQ(m_pView->GetSearchClassBegin(), 203);
    m_pView->SetSelectedClassNode(tree->m_pRootNode);
    EXPECT_EQ(m_pView->GetSearchClassEnd(), 0xFFFF);
    // Search flags: a class, a rare level, a race and the check box.
    main->OnClick();
    m_pView->m_pRareCombo->SetCurSel(2, 0);
    m_pView->m_pCheck->SetCheck(1);
    // Empties both level edits, so that the level condition drops out of the flags and the byte
    // below holds just the three conditions set here.
    m_pView->m_pMinLevel->SetWindowText(0);
    m_pView->m_pMaxLevel->SetWindowText(0);
    Sent().Clear();
    m_pView->OnSearch();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const std::vector<uint8_t>& p = Sent().Sent()[0].payload;
    // The bare head without a name, 24 bytes; the earlier search for a name was 34. The class
    // bounds are 16-bit numbers with the low byte first, at offsets 10 and 12.
    ASSERT_EQ(p.size(), 24u);
    EXPECT_EQ(p[0], 0x10 | 0x02 | 0x08);
    EXPECT_EQ(p[3], 1);  // rare level 1 (entry 2)
    EXPECT_EQ(p[4], 5);  // any race
    EXPECT_EQ(p[10] | p[11] << 8, 200);
    EXPECT_EQ(p[12] | p[13] << 8, 226);
}

TEST_F(AuctionHouseTest, TheBoardClearsAfterItsQuestionAndPagesWithinItsCount) {
    auto* board = dynamic_cast<KOrvanAuctionBBCallDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAuctionBBCallDlg", 0, 0, 376, 232, 2, 0, 1));
    ASSERT_NE(board, nullptr);
    for (const char16_t* kind : {u"KWindowBase", u"KRichEditor", u"KRichEditor", u"KButton", u"KButton", u"KButton",
                                 u"KButton", u"KWindowBase"})
        board->AddClientWindow(kind, 0, 0, 100, 40, 0, 1);
    board->InitWindow();
    // Sets the paging state directly: page index 0 of 3, so the next page exists and is asked for
    // as index 1. That request is the first of the two expected at the end.
    board->m_nPageCount = 3;
    board->m_nPageIndex = 0;
    board->OnNextPage();
    board->OnClearOldMessage();
    ASSERT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    board->OnClearOldMessage();  // no second box
    // Cancelling must change nothing but the open-box flag: the three pages stay and no clearing
    // request is sent. The same question can then be asked again and answered with OK.
    KOrvanAuctionBBCallDlg::MessageDlgCallBack(board, 16, 0, nullptr, 0);
    EXPECT_EQ(board->m_nPageCount, 3);
    board->OnClearOldMessage();
    KOrvanAuctionBBCallDlg::MessageDlgCallBack(board, 8, 0, nullptr, 0);
    EXPECT_EQ(board->m_nPageCount, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{Request(0, SAuctionNoticePageRequest{35, 0, 1}),
                                                            Request(0, SAuctionClearNoticesRequest{})}));
}

// A notice page fills the board's two areas with the notices that arrived:
// an unknown type ends the page where it stands (label and buttons as they
// were), and notices the count claims past the message's end are absent.
TEST_F(AuctionHouseTest, TheBoardShowsTheNoticesItsPageHolds) {
    auto* board = dynamic_cast<KOrvanAuctionBBCallDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAuctionBBCallDlg", 0, 0, 376, 232, 2, 0, 1));
    ASSERT_NE(board, nullptr);
    for (const char16_t* kind : {u"KWindowBase", u"KRichEditor", u"KRichEditor", u"KButton", u"KButton", u"KButton",
                                 u"KButton", u"KWindowBase"})
        board->AddClientWindow(kind, 0, 0, 100, 40, 0, 1);
    board->InitWindow();
    // Builds one twelve-byte notice. The month counts from 0 and the year from 1900, so the bytes
    // 2 and 126 are shown as month 3 and year 2026. Hour and minute are shown without leading
    // zeros, 9:5. The item id follows with its low byte first.
    auto notice = [](uint8_t type, uint32_t item) {
        // Type, month - 1, day, hour, minute, spare, year - 1900, item id.
        std::vector<uint8_t> e = {type, 2, 14, 9, 5, 0, 126, 0};
        for (int i = 0; i < 4; ++i) e.push_back(uint8_t(item >> (8 * i)));
        return e;
    };
    struct Case {
        const char* name;
        uint8_t claimed;
        std::vector<std::vector<uint8_t>> notices;
        size_t shown;
        // Follows the count the message claims and not the number shown: two claimed with one of
        // them unusable still gives 1 here, although a single notice is on the board.
        int32_t two;
        const char16_t* label;  // nullptr: the label as it was
    };
    const std::vector<Case> cases = {
        {"one notice", 1, {notice(1, kHerb)}, 1, 0, u"2 / 4"},
        {"two notices", 2, {notice(1, kHerb), notice(1, kHerb)}, 2, 1, u"2 / 4"},
        {"type 16 ends the page", 2, {notice(1, kHerb), notice(16, kHerb)}, 1, 1, nullptr},
        {"unknown item ends the page", 2, {notice(1, kHerb), notice(1, 2999)}, 1, 1, nullptr},
        {"count past the message's end", 3, {notice(1, kHerb), notice(1, kHerb)}, 2, 1, u"2 / 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty board, so notices of the last case are not counted again.
        // The label is saved after this, because clearing may itself change it.
        board->ClearData();
        const KBasicString before = board->m_strPageLabel;
        // The head is page index, number of pages, number of notices and one spare byte. Index 1
        // of 4 is shown as "2 / 4", since the label counts from 1.
        std::vector<uint8_t> payload = {1, 4, c.claimed, 0};
        for (const auto& n : c.notices) payload.insert(payload.end(), n.begin(), n.end());
        EXPECT_EQ(board->SetPageData(payload.data(), int32_t(payload.size())), 0);
        ASSERT_EQ(board->m_vecShown.size(), c.shown);
        EXPECT_EQ(board->m_vecShown[0].strTime, KBasicString(u"2026-3-14 9:5"));
        EXPECT_EQ(board->m_vecShown[0].strMessage, KBasicString(u"sold off Herb"));
        EXPECT_EQ(board->m_vecShown[0].color, KColor(255, 255, 245, 0));
        EXPECT_EQ(board->m_bTwoNotices, c.two);
        EXPECT_EQ(board->m_nPageIndex, 1);
        if (c.label)
            EXPECT_TRUE(board->m_strPageLabel.View().ends_with(c.label)) << KBasicStringToUtf8(board->m_strPageLabel);
        else
            EXPECT_EQ(board->m_strPageLabel, before);
    }
    // A page shorter than its head is dropped.
    const uint8_t head[3] = {0, 1, 0};
    EXPECT_EQ(board->SetPageData(head, 3), -1);
}

// The board draws its cached background with its frame strip, and between
// two notices of a page the separator line; the title window is part of the background, not drawn
// as a child.
TEST_F(AuctionHouseTest, TheBoardDrawsTheSeparatorBetweenTwoNotices) {
    EngineTestRenderer renderer;
    auto* board = dynamic_cast<KOrvanAuctionBBCallDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanAuctionBBCallDlg", 0, 0, 376, 232, 2, 0, 1));
    ASSERT_NE(board, nullptr);
    for (const char16_t* kind : {u"KWindowBase", u"KRichEditor", u"KRichEditor", u"KButton", u"KButton", u"KButton",
                                 u"KButton", u"KWindowBase"})
        board->AddClientWindow(kind, 0, 0, 100, 40, 0, 1);
    board->InitWindow();
    EXPECT_TRUE(board->m_vecChild[0]->IsHidden());
    ASSERT_TRUE(GiveBackPicture(board, u"NAUCTION.BOARD", 64.0f, 19.0f));
    // Moved away from the origin, so that the two coordinate systems can be told apart: the cached
    // strip is expected at (16, 0), relative to the board, while the separator below appears in
    // screen coordinates.
    board->MoveTo(40, 30, 0);
    board->ShowWindow(eShow_Show, 0);
    // The cache takes the frame strip: the board's picture over 120 x 19 at
    // (16, 0).
    {
        renderer.ClearCalls();
        board->RenderWindow(KPoint{0, 0}, 0);
        bool starts = false, ends = false;
        // The strip may be drawn in several pieces, as the picture is 64 wide and the strip 120.
        // So the check asks for pieces that stay within 16 to 136, with one starting at the left
        // edge and one ending at the right. The small margins allow for rounding of the scaled
        // widths.
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NAUCTION.BOARD" && call.args[3] == 0 && call.args[5] == 19 && call.args[2] >= 16 &&
                call.args[2] + call.args[4] * call.args[6] <= 136.001) {
                starts = starts || call.args[2] == 16;
                ends = ends || std::abs(call.args[2] + call.args[4] * call.args[6] - 136) < 0.01;
            }
        EXPECT_TRUE(starts && ends) << "the strip, 120 x 19 at (16, 0)";
    }
    auto separators = [&] {
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"SYS.008") out.push_back({call.args[2], call.args[3], call.args[4], call.args[5], call.args[9]});
        return out;
    };
    for (int32_t two : {0, 1}) {
        board->m_bTwoNotices = two;
        renderer.ClearCalls();
        board->RenderWindow(KPoint{0, 0}, 0);
        // The board stands at (40, 30), so the line begins 8 to the right and 96 down, at (48,
        // 126). It is 360 wide, the board's 376 less 8 on each side, one pixel high and
        // half-transparent white.
        if (two)
            EXPECT_EQ(separators(), (std::vector<std::vector<double>>{{48, 126, 360, 1, double(0x80FFFFFFu)}}));
        else
            EXPECT_TRUE(separators().empty());
    }
    board->ShowWindow(eShow_Hide, 0);
    renderer.ClearCalls();
    board->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
}

// The house against the test server's auction world: what the client sends
// goes to the world, the world's answers come back through the dispatcher.
TEST_F(AuctionHouseTest, TheTestWorldOpensSearchesAndClosesTheHouse) {
    testserver::AuctionWorld world;
    std::vector<std::vector<uint8_t>> stallSizes;
    // Plays both directions of the connection: a request goes into the world and its replies come
    // back. A reply starts with four head bytes, of which the third is the main type and the
    // fourth the sub-command. Type 47 replies are set aside, because Dispatch58 delivers under
    // main type 58 alone.
    auto feed = [&](const std::vector<uint8_t>& request) {
        testserver::Message m;
        m.bytes = request;
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_TRUE(world.React(m, replies));
        for (const std::vector<uint8_t>& reply : replies) {
            ASSERT_GE(reply.size(), 4u);
            if (reply[2] == 47) {
                stallSizes.push_back(reply);
                continue;
            }
            Dispatch58(reply[3], std::vector<uint8_t>(reply.begin() + 4, reply.end()));
        }
    };
    // Puts the four-byte head back in front of a recorded payload, with a zero as second byte,
    // since Sent() keeps the head's fields apart from the payload.
    auto sent = [&](const SSentGameMessage& message) {
        std::vector<uint8_t> bytes = {message.route, 0, message.mainType, message.byCmdType};
        bytes.insert(bytes.end(), message.payload.begin(), message.payload.end());
        return bytes;
    };
    // The menu's auction line (54/1 function 33 at the guide).
    std::vector<uint8_t> function = {3, 0, 54, 1, 33, 0, 0, 0};
    for (int i = 0; i < 8; ++i) function.push_back(uint8_t(kAuctioneer >> (8 * i)));
    feed(function);
    // The first opening gives the player's stall size (47/12 kind 1, 20).
    EXPECT_EQ(stallSizes, (std::vector<std::vector<uint8_t>>{{9, 0, 47, 12, 1, 20, 0, 0}}));
    EXPECT_FALSE(m_pHouse->IsHidden());
    EXPECT_EQ(m_pManager->m_n64NpcID, kAuctioneer);
    m_pView->OnSearch();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    feed(sent(Sent().Sent()[0]));
    EXPECT_EQ(m_pManager->m_nSearchItemNum, 2);
    EXPECT_EQ(m_pView->m_pList->GetItemCount(), 2);
    // A tip's pack, the bids page, and the close.
    Sent().Clear();
    // The tip is not wanted here, only the request that the hover sends, so the output pointers
    // are null. Index 1 is the second record found, the one read back as pelt below.
    m_pView->QueryTipData(nullptr, nullptr, nullptr, nullptr, 1);
    m_pHouse->OnSwitchManageBidsPage();
    m_pHouse->OnKey(1);
    // Copied before feeding, so that the three requests keep their places whatever the replies
    // make the client send. They are the pack, the bids page and the close, in the order they were
    // asked for.
    const std::vector<SSentGameMessage> requests = Sent().Sent();
    ASSERT_EQ(requests.size(), 3u);
    feed(sent(requests[0]));
    feed(sent(requests[1]));
    SAHSearchItem pelt;
    ASSERT_EQ(m_pManager->GetSearchItem(1, pelt), 0);
    EXPECT_EQ(pelt.bPackReady, 1);
    EXPECT_EQ(m_pManager->GetMarkedItemCount(), 1);
    EXPECT_EQ(m_pBids->m_pList->GetItemCount(), 10);
    feed(sent(requests[2]));
    EXPECT_TRUE(m_pHouse->IsHidden());
    EXPECT_EQ(m_pManager->m_n64NpcID, 0u);
    // The search and the three requests above. The menu line that opened the house went through
    // the same feed but is not counted among them.
    EXPECT_EQ(world.Requests().size(), 4u);
}

TEST_F(AuctionHouseTest, AShiftClickLinksAPackedItemIntoTheChatInputOnce) {
    Open();
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage<SAuctionSearchEntry>(1, 0, 1, {SearchEntry(kHerb, 7)})), 0);
    auto* edit = static_cast<KEdit*>(
        KOrvansWindowManager::s_pChannelSetDlg->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
    edit->SetMaxLength(1000);
    // The link goes into the edit that has the key focus, so the chat input must be focused before
    // the click.
    KWindowManager::Instance()->SetFocus(edit);
    const uint32_t shiftClick = (7u << 16) | 0x33u;
    // No pack yet: nothing to link.
    m_pView->OnCommand(shiftClick, 0);
    EXPECT_TRUE(edit->GetWindowText().IsEmpty());
    ASSERT_EQ(Dispatch58(eAuctionCmd_ItemPack, PackMessage(eAuctionPack_SearchItem, 7, u"Mak")), 0);
    // With these two switches on, the link also carries the forge name and the lowered level. Both
    // come from the pack: "Mak" between two F and the level 2 after the L.
    Switches().Set(FO_ENABLEFORGENAME, 1);
    Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
    m_pView->OnCommand(shiftClick, 0);
    const std::u16string text(edit->GetWindowText().View());
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), u"\\T");
    EXPECT_NE(text.find(u"FMakF;L2\\"), std::u16string::npos);
    // An edit line takes one link.
    m_pView->OnCommand(shiftClick, 0);
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), text);
}

// The one-link test of an edit comes before the icon's record is looked up:
// a second link is refused with its debug text even for an icon whose
// record is gone.
TEST_F(AuctionHouseTest, AnEditWithALinkRefusesASecondOneBeforeTheRecordIsLookedUp) {
    Open();
    ASSERT_EQ(Dispatch58(eAuctionCmd_SearchPage, PageMessage<SAuctionSearchEntry>(1, 0, 1, {SearchEntry(kHerb, 7)})), 0);
    auto* edit = static_cast<KEdit*>(
        KOrvansWindowManager::s_pChannelSetDlg->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
    edit->SetMaxLength(1000);
    // The text already holds one link, marked by a backslash and a T. The test is on the text
    // alone, so a link typed or placed in the edit in another way counts just as well.
    edit->SetWindowText(KBasicString(u"look \\Tabc\\"), 0);
    KWindowManager::Instance()->SetFocus(edit);
    DebugLevel().Show(true);
    const uint32_t shiftClick = (7u << 16) | 0x33u;
    // Both indexes point past the records that are there: the browse page has one and the bids
    // page none. If the record were looked up first, the handlers would return in silence and the
    // expected line would be absent.
    struct Case {
        KWindowBase* page;
        intptr_t index;
        const char16_t* line;
    } const cases[] = {
        {m_pView, 5, u"Debug: KViewAuctionsPage::InsertHyperLink() Link>1"},
        {m_pBids, 7, u"Debug: KManageBidsPage::InsertHyperLink() Link>1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        c.page->OnCommand(shiftClick, c.index);
        const std::vector<std::u16string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
        EXPECT_EQ(std::u16string(edit->GetWindowText().View()), u"look \\Tabc\\");
    }
    DebugLevel().Show(false);
}

}  // namespace

// The browse and own pages draw their back picture first in the cache pass
// while they do not hold the key focus.
TEST_F(AuctionHouseTest, ThePagesDrawTheirBackFirstInTheCachePass) {
    for (KWindowBase* page : {static_cast<KWindowBase*>(m_pView), static_cast<KWindowBase*>(m_pBids)}) {
        ASSERT_TRUE(GiveBackPicture(page, u"NAUCTION.PAGE"));
        // Set directly, because the bids page is not the current page and a hidden window would
        // not draw. Showing it through the house would send a request and hide the other page.
        page->m_bHidden = 0;
        for (int32_t mode : {1, 0}) {
            SCOPED_TRACE(mode);
            // A new renderer for each pass, so the calls seen belong to that pass. The first tile
            // call is what counts: the back picture has to lie beneath whatever else the page
            // draws.
            EngineTestRenderer renderer;
            page->RenderWindow(KPoint{0, 0}, mode);
            const bool drawn = !renderer.Calls("DrawTileName").empty() &&
                               renderer.Calls("DrawTileName").front().text == u"NAUCTION.PAGE";
            EXPECT_EQ(drawn, mode == 1);
        }
    }
}

// The house is a top-level window, drawn in pass 0 as the window manager
// draws it: before its cache is built again its four pages move back to the
// front of its children (under its buttons), wherever one had gone.
TEST_F(AuctionHouseTest, TheHouseDrawnTopLevelPutsItsPagesBackUnderItsButtons) {
    Open();
    ASSERT_FALSE(m_pHouse->IsHidden());
    // A reference to the house's real child list and not a copy: the loop below disturbs the order
    // in it, and the check afterwards reads what the house made of it.
    KVector<KWindowBase*>& children = m_pHouse->m_vecChild;
    const std::vector<KWindowBase*> pages{m_pView, m_pBids, m_pAuctions, m_pExtend};
    for (size_t moved = 0; moved < pages.size(); ++moved) {
        SCOPED_TRACE(moved);
        // Takes one page out and puts it at the end, on top of the buttons. The break matters, as
        // the remaining indexes are no longer right once an entry has been erased.
        for (int32_t j = 0; j < children.Count(); ++j)
            if (children[j] == pages[moved]) {
                children.EraseAt(j);
                break;
            }
        children.PushBack(pages[moved]);
        ASSERT_EQ(children[children.Count() - 1], pages[moved]);
        // Marks the house as changed, so the next draw builds the cache again. The pages are put
        // back in that step, and each round starts from the order the round before restored.
        m_pHouse->OnDirtyNotify();
        m_pHouse->RenderWindow(KPoint{0, 0}, 0);
        for (size_t slot = 0; slot < pages.size(); ++slot) EXPECT_EQ(children[int32_t(slot)], pages[slot]) << slot;
    }
}
