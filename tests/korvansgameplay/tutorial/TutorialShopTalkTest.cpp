// The tutorial shop and talk windows: buying against the tutorial player's
// gold (the exact amount, one short, a full backpack, bad indexes, no
// page, no player), the goods lines' presses and double clicks, selling by
// drop, lesson 7's locks and practice goods, and the four talk pages.
// Nothing is ever sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "missions/KNPCTalkContent.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "pawn/KNPCBase.h"
#include "tutorial/KTutorialPlayer.h"
#include "trade/NpcTradeManager.h"
#include "tutorial/KOrvanTutorialNPCTalkDlg.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialNPCTradeDlg.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// Two places must agree on this id: Goods() files the trade page under it and the offline NPC
// carries it as m_nNPCID. Lesson 7's fill leaves it in the shop window's m_wNpcTradeID.
constexpr uint16_t kShopNpc = 50109;

// Builds a working shop without a layout file: text and item tables, managers, a pawn with 1000
// gold and the shop window with hand-made children. A test then calls Item() for each id it
// trades, Goods() for the page, and one of the lesson 7 fills before it buys.
class TutorialShopTalkTest : public GameTestFixture {
public:
    ~TutorialShopTalkTest() noexcept override {}

protected:
    // The order of the body matters: the text tables are on disk before the string manager's Init,
    // the slot counts are set before dialogs are created, and the pawn has its item areas before
    // the backpack is sized. m_Chat takes hold of the global channel window pointer before the
    // body replaces it.
    TutorialShopTalkTest()
        : m_Tree("tutorialshop"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        const std::vector<std::pair<int, std::string>> texts = {
            {2100, "not enough money"}, {17905, "Welcome, traveller."}, {17906, "Talk line one"},
            {17907, "Talk line two"},   {17908, "Talk line three"},    {18811, "Buy"},
            {20315, "Gold"}};
        std::string base, home;
        // Each text becomes a row in both tables under the same id. For 2100 the base table gets
        // "2100, x, 0, 0" and the home table "2100, not enough money", separated by tabs.
        for (const auto& [id, text] : texts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});
        // This window collects the chat lines that Lines() reads back, among them the "not enough
        // money" notice of a refused purchase.
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        // Item() indexes this vector directly by item id without growing it, so ids used in these
        // tests must stay below 1000.
        m_pItems->m_arrpItemAttr.resize(1000);
        m_pTrade = Singletons().Fresh<CNpcTradeManager>();
        Singletons().Fresh<CTipManager>();
        m_pManager = Singletons().Fresh<CTutorialManager>();
        m_Pawn.InitItem();
        m_Pawn.GetItemAreaMain()->SetMaxArea(20);
        m_Pawn.m_nGold = 1000;
        // The manager is handed addresses of fixture members, here the pawn and below the NPC, so
        // it neither owns them nor may use them after the fixture is gone.
        m_pManager->SetPlayer(&m_Pawn);
        m_Npc.m_nNPCID = kShopNpc;
        m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, &m_Npc);
        m_pShop = static_cast<KOrvanTutorialNPCTradeDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanTutorialNPCTradeDlg", 0, 0, 400, 400, 5, 1, 1));
        // Creates a child by its class name and attaches it to the shop. It returns the child so
        // that the caller can still initialise or size it.
        auto add = [&](const char16_t* cls) {
            auto* w = static_cast<KWindowBase*>(KObject::CreateObject(cls));
            m_pShop->AttachClientWindow(w);
            return w;
        };
        // Children are told apart by position, so the order of these calls counts: three buttons,
        // ten goods lines, a scroll bar, five buttons and five plain windows, 24 in all. The
        // lesson 7 test casts children 0 and 2 to KButtonBase, which holds because the first three
        // are buttons.
        add(u"KButtonBase");
        add(u"KButtonBase");
        add(u"KButtonBase");
        for (int i = 0; i < 10; ++i) add(u"KSubNPCTradeLine")->InitWindow();
        add(u"KScrollBarBase");
        for (int i = 0; i < 5; ++i) add(u"KButtonBase")->m_nWidth = 40;
        for (int i = 0; i < 5; ++i) add(u"KWindowBase");
        // Runs after the last child is attached, so the window is initialised with its full set of
        // children.
        m_pShop->InitWindow();
        // Drops whatever the setup itself may have sent, so that the later checks for an empty
        // list speak of the test's own actions.
        Sent().Clear();
    }
    // Files an attribute record under the id and returns a reference for further changes. The
    // manager owns the record; a second call with the same id replaces it and leaves the earlier
    // reference dangling.
    SITEMATTR& Item(uint32_t id) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = 200;
        attr->byMaxStack = 20;
        // Taken before the move below, because attr is null afterwards while the record itself
        // stays where it is.
        SITEMATTR& ref = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return ref;
    }
    // Gives the shop exactly one page with these goods. Calling it again replaces the page, which
    // the lesson 7 test does for each case. In an entry the first number is the item id and the
    // second the price in gold.
    void Goods(std::vector<SNPCTRADEITEM> goods) {
        SNPCTRADEPAGELIST& list = m_pTrade->PageListFor(kShopNpc);
        list.vecPages.resize(1);
        list.vecPages[0] = std::make_unique<SNPCTRADEPAGE>();
        list.vecPages[0]->vecItems = std::move(goods);
    }
    // Copies the texts into strings of their own, so the result stays valid when the channel
    // window gets more lines.
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    int32_t Held(uint32_t id) { return m_Pawn.GetItemAreaMain()->GetTotalPushedByItemID(id); }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    CNpcTradeManager* m_pTrade = nullptr;
    CTutorialManager* m_pManager = nullptr;
    KTutorialPlayer m_Pawn;
    KNPCBase m_Npc;
    KOrvanTutorialNPCTradeDlg* m_pShop = nullptr;
};

TEST_F(TutorialShopTalkTest, BuyingTakesTheTutorialGoldOnlyWhenEverythingHolds) {
    Item(11);
    Item(12);
    // Goods 0 is the item under test at 300 gold. Goods 1 costs 50 and serves to fill the
    // backpack, so that a full pack still holds none of item 11.
    Goods({SNPCTRADEITEM(11, 300, 0, 0, 1), SNPCTRADEITEM(12, 50, 0, 0, 1)});
    m_pShop->UpdateTutorialData_Lesson7();
    struct Case {
        const char* name;
        int64_t gold;
        int32_t index;
        uint8_t count;
        // The size of the backpack; a negative number means the same size with every slot filled
        // first, so -20 is a full pack of 20.
        int32_t slots;
        int32_t result;
        int64_t goldAfter;
        int32_t held11;
        // Whether the refusal adds a chat line. Lack of gold does; a full pack and a bad index are
        // refused silently.
        bool message;
    };
    // With a price of 300, 300 gold buys one and leaves 0, 299 buys nothing and stays 299, and 700
    // buys two and leaves 700 - 2 * 300 = 100. Every refusal returns -1 and leaves the gold as it
    // was.
    const Case cases[] = {
        {"exactly the price", 300, 0, 1, 20, 0, 0, 1, false},
        {"one short", 299, 0, 1, 20, -1, 299, 0, true},
        {"two at once", 700, 0, 2, 20, 0, 100, 2, false},
        {"a full backpack", 1000, 0, 1, -20, -1, 1000, 0, false},
        {"an index past the goods", 1000, 2, 1, 20, -1, 1000, 0, false},
        {"a negative index", 1000, -1, 1, 20, -1, 1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CItemAreaMain* pack = m_Pawn.GetItemAreaMain();
        // The pawn is shared by all cases, so the pack is emptied to make the count of item 11
        // start at zero.
        pack->EraseAll();
        pack->SetMaxArea(c.slots < 0 ? -c.slots : c.slots);
        if (c.slots < 0) {
            // Every slot filled with goods 1 (item 12) bought here.
            m_Pawn.m_nGold = 1000000;
            int bought = 0;
            while (bought < 1000 && m_pShop->BuyNpcItem4Tutorial(1, 1) == 0) ++bought;
            ASSERT_GT(bought, 0);
            // Shows that a refusal ended the loop and not its bound.
            ASSERT_LT(bought, 1000);
        }
        // Set after the filling, which spends gold of its own. The line count below is taken after
        // it too, so lines from the filling are not charged to this case.
        m_Pawn.m_nGold = c.gold;
        const size_t lines = Lines().size();
        EXPECT_EQ(m_pShop->BuyNpcItem4Tutorial(c.index, c.count), c.result);
        EXPECT_EQ(m_Pawn.m_nGold, c.goldAfter);
        EXPECT_EQ(Held(11), c.held11);
        // An assertion rather than an expectation, so that back() below is not reached when the
        // awaited line is missing.
        ASSERT_EQ(Lines().size(), lines + (c.message ? 1 : 0));
        if (c.message) EXPECT_EQ(Lines().back(), u"not enough money");
        std::u16string expected;
        // Widens the decimal digits one by one to UTF-16, which works because they are plain
        // ASCII: 100 becomes u"100".
        for (char ch : std::to_string(m_Pawn.m_nGold)) expected += char16_t(ch);
        // The shown amount is compared after a successful purchase only. The gold was written
        // straight into the pawn above, and a refused purchase gives the window no reason to take
        // up the new number.
        if (c.result == 0) EXPECT_EQ(m_pShop->m_strMoney.View(), expected);
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialShopTalkTest, WithoutPlayerOrPageNothingIsBought) {
    Item(11);
    // The window is filled while the shop has no page yet. The page is added after the first
    // refusal, so the second one can come only from the missing player.
    m_pShop->UpdateTutorialData_Lesson7();
    EXPECT_EQ(m_pShop->BuyNpcItem4Tutorial(0, 1), -1) << "no trade page";
    Goods({SNPCTRADEITEM(11, 10, 0, 0, 1)});
    m_pManager->SetPlayer(nullptr);
    EXPECT_EQ(m_pShop->BuyNpcItem4Tutorial(0, 1), -1) << "no tutorial player";
    EXPECT_EQ(m_Pawn.m_nGold, 1000);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialShopTalkTest, APressSelectsADoubleClickBuysOne) {
    Item(11);
    Goods({SNPCTRADEITEM(11, 100, 0, 0, 1)});
    m_pShop->UpdateTutorialData_Lesson7();
    // The second argument is the index of the goods line. The return value is 1 for each event
    // sent here, ignored ones included, so the effect has to be read from the selection, the gold
    // and the pack.
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdLButtonDown, 0), 1);
    EXPECT_EQ(m_pShop->m_nSelectedIndex, 0);
    EXPECT_EQ(m_Pawn.m_nGold, 1000) << "a press only selects";
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdDoubleClick, 0), 1);
    EXPECT_EQ(m_Pawn.m_nGold, 900);
    EXPECT_EQ(Held(11), 1);
    // Lines past those in use and other events are ignored.
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdDoubleClick, 40), 1);
    EXPECT_EQ(m_pShop->OnCommand(KSubNPCTradeLine::kCmdRButtonClick, 0), 1);
    EXPECT_EQ(m_Pawn.m_nGold, 900);
    // The buy button buys the selected goods unless it is disabled.
    m_pShop->m_pBuyButton->SetButtonDefaultState(eButtonState_Normal);
    // Buys goods 0, still selected from the press at the start, and takes the gold from 900 to
    // 800.
    m_pShop->OnAgree();
    EXPECT_EQ(m_Pawn.m_nGold, 800);
    m_pShop->m_pBuyButton->SetButtonDefaultState(eButtonState_Disabled);
    // The selection has not changed and there is gold enough, so the disabled button alone stops
    // this purchase.
    m_pShop->OnAgree();
    EXPECT_EQ(m_Pawn.m_nGold, 800);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialShopTalkTest, DropsAreTakenOnlyFromTheBackpack) {
    struct Case {
        uint16_t source, type;
        int result;
    };
    // Source kind 1 is accepted with either drag type, the other sources are refused. The last row
    // has the 1 in the type instead of the source, which would expose a mix-up of the two fields.
    const Case cases[] = {{1, 0, 1}, {1, 3, 1}, {7, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        // Packs both fields into one number for the failure output: source 1 with type 3 reads
        // 103.
        SCOPED_TRACE(c.source * 100 + c.type);
        SDragData data;
        data.m_wSourceKind = c.source;
        data.m_wDragType = c.type;
        EXPECT_EQ(m_pShop->OnDrop(&data), c.result);
    }
    // A drop without data is refused like a foreign source.
    EXPECT_EQ(m_pShop->OnDrop(nullptr), 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialShopTalkTest, LessonSevenLocksTwoButtonsAndPractisesItemEleven) {
    Item(11);
    Item(30);
    struct Case {
        const char* name;
        std::vector<SNPCTRADEITEM> goods;
        // The ids the manager is expected to hold as purchases to practise once the window is
        // filled.
        std::vector<uint32_t> buyList;
        const char16_t* log;
    };
    // Item 11 is chosen although it stands second on its page, so the page is searched. Without it
    // the first goods, here item 30, takes its place and the log says so; an empty page leaves the
    // list empty and logs that.
    const Case cases[] = {
        {"the shop sells 11", {SNPCTRADEITEM(30, 5, 0, 0, 1), SNPCTRADEITEM(11, 10, 0, 0, 1)}, {11}, nullptr},
        {"another first goods", {SNPCTRADEITEM(30, 5, 0, 0, 1)}, {30}, u"does not sell item 11"},
        {"an empty page", {}, {}, u"no goods to practise with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Goods(c.goods);
        // Cleared for each case, so that the comparison sees no ids from the case before.
        m_pManager->m_vecBuyItems.clear();
        KLogCapture log;
        m_pShop->UpdateTutorialData_Lesson7_Practice();
        EXPECT_EQ(m_pManager->m_vecBuyItems, c.buyList);
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
        EXPECT_EQ(static_cast<KButtonBase*>(m_pShop->m_pChild0)->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(static_cast<KButtonBase*>(m_pShop->m_pChild2)->m_nButtonState, eButtonState_Disabled);
        EXPECT_EQ(m_pShop->m_bCanMove, 0);
        EXPECT_EQ(m_pShop->m_wNpcTradeID, kShopNpc);
    }
    // One call undoes the locks even though the practice fill ran three times, so the locks are
    // plain states and not counted.
    m_pShop->ClearTutorialData();
    EXPECT_EQ(static_cast<KButtonBase*>(m_pShop->m_pChild0)->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(m_pShop->m_bCanMove, 1);
    // Without the shop NPC the window is not filled.
    m_pManager->SetOfflineActor(CTutorialManager::eOffline_Shop, nullptr);
    // The cases above left the shop's id here. Zeroing it by hand makes a fill visible, so a value
    // still 0 after the call shows that nothing was filled.
    m_pShop->m_wNpcTradeID = 0;
    m_pShop->UpdateTutorialData_Lesson7();
    EXPECT_EQ(m_pShop->m_wNpcTradeID, 0);
}

TEST_F(TutorialShopTalkTest, OpeningShowsTheBuyCaptionAndCancelHides) {
    CTipManager* tips = CTipManager::Instance();
    // Cleared first, so that the 1 seen after opening comes from this opening.
    tips->m_bNpcShopOpen = 0;
    m_pShop->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(m_pShop->IsHidden());
    // The backpack's item tips show their sale lines while the shop is open.
    EXPECT_EQ(tips->m_bNpcShopOpen, 1);
    m_pShop->OnCancel();
    EXPECT_TRUE(m_pShop->IsHidden());
    EXPECT_EQ(tips->m_bNpcShopOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

// Opened in the gold mode the shop names its buy button, shows the
// backpack beside it attached, and has the backpack's second tip (the sale
// lines) on for its kind; hidden it undoes all three. Opened in another
// mode it only shows itself.
TEST_F(TutorialShopTalkTest, OpeningInTheGoldModeBringsTheBackpackAndTheSaleTip) {
    // Created here and not in the fixture, so the other tests open the shop with no backpack
    // window present. The shop is not handed this pointer and has to find the window itself.
    auto* pack = static_cast<KOrvanTutorialBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTutorialBackpackMainDlg", 400, 0, 300, 400, 5, 1, 1));
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(m_pShop->m_pBuyButton, nullptr);
    CTipManager* tips = CTipManager::Instance();
    const struct {
        const char* name;
        int32_t mode;
        bool gold;
    } cases[] = {{"gold", eNPCTradeMode_Gold, true}, {"bonus points", eNPCTradeMode_Bonus, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a neutral caption back before each case. Otherwise the "Buy" of the gold case would
        // still be there and the bonus case could not show that opening leaves the caption alone.
        m_pShop->m_pBuyButton->ClearStaticText();
        m_pShop->m_pBuyButton->AddStaticText(KBasicString(u"-"), 0, 0, KColor{255, 255, 255, 255},
                                             KColor{255, 255, 255, 255});
        // Must be set before the window is shown, because opening decides by the mode what else to
        // bring up.
        m_pShop->m_nTradeMode = c.mode;
        m_pShop->ShowWindow(eShow_Show, 0);
        EXPECT_FALSE(m_pShop->IsHidden());
        EXPECT_EQ(m_pShop->m_pBuyButton->GetStaticText(0).View(), c.gold ? u"Buy" : u"-");
        EXPECT_EQ(pack->IsVisible(), c.gold);
        EXPECT_EQ(pack->IsAttachDialog(), c.gold ? 1 : 0);
        // FindTip2Dialog answers -1 for a kind that is not registered, so any other value means
        // the second tip is on.
        EXPECT_EQ(tips->FindTip2Dialog(KOrvanTutorialNPCTradeDlg::kKind) != -1, c.gold);
        m_pShop->ShowWindow(eShow_Hide, 0);
        EXPECT_FALSE(pack->IsVisible());
        EXPECT_EQ(pack->IsAttachDialog(), 0);
        EXPECT_EQ(tips->FindTip2Dialog(KOrvanTutorialNPCTradeDlg::kKind), -1);
    }
    m_pShop->m_nTradeMode = eNPCTradeMode_Gold;
}

// Where each text lands: -1 before any cache, 1 inside the cache (between
// its render target and the restore), 2 after it; with its place.
struct SDrawnText {
    int32_t where, x, y;
    bool operator==(const SDrawnText&) const = default;
};
// Walks the recorded calls in order and remembers the last change of render target.
// SetRenderTarget, DrawText, RestoreRenderTarget gives one entry with where 1; the same text drawn
// after the restore gives 2. The recorded places are cut to whole pixels.
std::vector<SDrawnText> TextsDrawn(const EngineTestRenderer& renderer, const std::u16string& text) {
    std::vector<SDrawnText> out;
    int32_t where = -1;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") where = 1;
        else if (call.name == "RestoreRenderTarget") where = 2;
        else if (call.name == "DrawText" && call.text == text)
            out.push_back({where, int32_t(call.args[0]), int32_t(call.args[1])});
    }
    return out;
}

// The title, the label and the money amount are drawn into the window's
// cached picture at their own places in it (not at the layout's window
// place plus them); a cached frame draws none of them again, and a
// purchase has the picture rebuilt with the new amount.
TEST_F(TutorialShopTalkTest, TheTextsGoIntoTheCachedPictureAndAPurchaseRebuildsIt) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // 7 pixels a character at size 14
    Item(11);
    Goods({SNPCTRADEITEM(11, 100, 0, 0, 1)});
    m_pShop->UpdateTutorialData_Lesson7();
    m_pShop->m_strTitle = u"Shop";
    // Moves the window off the origin so that the two coordinate systems differ: the title is
    // expected at (44, 63) in the picture, while adding the window's place would give (164, 123).
    m_pShop->MoveTo(120, 60, 0);
    m_pShop->ShowWindow(eShow_Show, 0);
    // One rendered frame and what it should draw. An empty list means that the text must not be
    // drawn in that frame; amount is the money text to look for.
    struct Frame {
        const char* what;
        bool buy;
        int32_t mode;
        std::vector<SDrawnText> title, label, money;
        const char16_t* amount;
    };
    // The money is aligned to the right edge at 352, at 7 pixels a character: "1000" starts at 352
    // - 28 = 324 and "900" at 352 - 21 = 331. The frames build on each other, so their order
    // matters.
    const Frame frames[] = {
        {"the first frame builds the cache", false, eNPCTradeMode_Gold, {{1, 44, 63}}, {{1, 204, 371}},
         {{1, 352 - 4 * 7, 371}}, u"1000"},
        {"a cached frame draws no text", false, eNPCTradeMode_Gold, {}, {}, {}, u"1000"},
        {"a purchase rebuilds it with the new amount", true, eNPCTradeMode_Gold, {{1, 44, 63}}, {{1, 204, 371}},
         {{1, 352 - 3 * 7, 371}}, u"900"},
        {"cached again", false, eNPCTradeMode_Gold, {}, {}, {}, u"900"},
        {"another mode: the title only", false, eNPCTradeMode_Bonus, {{1, 44, 63}}, {}, {}, u"900"},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // No OnDirtyNotify follows here: the purchase itself has to mark the cached picture as out
        // of date.
        if (f.buy) ASSERT_EQ(m_pShop->BuyNpcItem4Tutorial(0, 1), 0);
        if (m_pShop->m_nTradeMode != f.mode) {
            m_pShop->m_nTradeMode = f.mode;
            // The mode was written straight into the field, so the window has to be told that its
            // picture no longer fits.
            m_pShop->OnDirtyNotify();
        }
        renderer.ClearCalls();
        m_pShop->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(TextsDrawn(renderer, u"Shop"), f.title);
        EXPECT_EQ(TextsDrawn(renderer, u"Gold"), f.label);
        EXPECT_EQ(TextsDrawn(renderer, f.amount), f.money);
    }
    m_pShop->m_nTradeMode = eNPCTradeMode_Gold;
    // Hidden, nothing is drawn.
    m_pShop->ShowWindow(eShow_Hide, 0);
    // Makes the picture stale once more. Without this a valid cache could explain the missing
    // texts, and the check would not show that hiding is the reason.
    m_pShop->OnDirtyNotify();
    renderer.ClearCalls();
    m_pShop->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(renderer.Count("DrawText"), 0u);
}

// ---- the talk pages ----

class TutorialTalkTest : public TutorialShopTalkTest {
public:
    ~TutorialTalkTest() noexcept override {}

protected:
    // Loads the talk window from a layout text with two plain windows, the talk content and five
    // buttons. Returns null unless exactly one dialog of the right class came out, so callers
    // assert on it first.
    KOrvanTutorialNPCTalkDlg* Talk() {
        std::string layout = R"(<Layout><Dialog Class="KOrvanTutorialNPCTalkDlg" Width="300" Height="400">)";
        layout += R"(<Child Kind="KWindowBase"/><Child Kind="KWindowBase"/>)";
        layout += R"(<Child Kind="KNPCTalkContent" Width="260" Height="300"/>)";
        for (int i = 0; i < 5; ++i) layout += R"(<Child Kind="KButton" Width="40" Height="20"/>)";
        layout += "</Dialog></Layout>";
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        return dialogs.size() == 1 ? dynamic_cast<KOrvanTutorialNPCTalkDlg*>(dialogs[0]) : nullptr;
    }
    // Collects the captions of the talk lines and, on the way, checks that each carries the talk
    // command; a wrong one is reported in the calling test.
    static std::vector<std::u16string> Chat(const KOrvanTutorialNPCTalkDlg& talk) {
        std::vector<std::u16string> out;
        for (KResponseButton* line : talk.m_pContent->m_vecChat) {
            out.emplace_back(line->m_Caption.m_strText.View());
            EXPECT_EQ(line->GetResponseInfo().wItemType, KOrvanTutorialNPCTalkDlg::kTalkCommand);
        }
        return out;
    }
};

TEST_F(TutorialTalkTest, ThePagesComeFromFixedStringsAndTheQuestText) {
    KOrvanTutorialNPCTalkDlg* talk = Talk();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->m_pContent, nullptr);
    // A fresh manager holds no quest texts, which is what leaves the offer and the hand-in without
    // talk lines below.
    Singletons().Fresh<CMissionMsgManager>();
    struct Case {
        const char* name;
        // A pointer to the member function that fills the page, so one loop can run all four fills
        // on the same window.
        void (KOrvanTutorialNPCTalkDlg::*fill)();
        std::vector<std::u16string> chat;
    };
    const Case cases[] = {
        {"greeting", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson3,
         {u"Talk line one", u"Talk line two", u"Talk line three"}},
        // Quest 10001 has no text: the offer and the hand-in show only the
        // description.
        {"offer without quest text", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Accept, {}},
        {"in progress", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Process, {u"Talk line one"}},
        {"hand-in without quest text", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Complete, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (talk->*c.fill)();
        // Searched for instead of compared, since the page text may hold more than the
        // description.
        EXPECT_NE(std::u16string(talk->m_strTalkPageText.View()).find(u"Welcome, traveller."), std::u16string::npos);
        EXPECT_EQ(talk->m_nCurPage, KOrvanNPCTalkDlg::kTalkPage);
        EXPECT_EQ(Chat(*talk), c.chat);
        EXPECT_FALSE(talk->m_pContent->IsHidden());
    }
    // The window passes nothing on and sends nothing; a chosen line (the
    // content's command) changes nothing.
    EXPECT_EQ(talk->OnCommand(0x10001, 203), 1);
    // The hand-in left the page without talk lines, so it is filled again to have one to click.
    talk->UpdateTutorialData_Lesson4_Process();
    const int32_t page = talk->m_nRequestPage;
    ASSERT_FALSE(talk->m_pContent->m_vecChat.empty());
    // Clicks through the content with the line's own parameter, the way a chosen line reaches the
    // window.
    talk->m_pContent->OnCommand(eCmd_LClick, talk->m_pContent->m_vecChat[0]->m_nParam);
    EXPECT_EQ(talk->m_nRequestPage, page);
    EXPECT_EQ(Chat(*talk), (std::vector<std::u16string>{u"Talk line one"}));
    EXPECT_TRUE(Sent().Sent().empty());
}

// With quest 10001's text in the table the offer and the hand-in list the
// quest (offered with command 201, ready with 202) and the first talk line
// follows it; the page in progress lists no quest.
TEST_F(TutorialTalkTest, TheOfferAndTheHandInListQuest10001AndThenTheFirstTalkLine) {
    KOrvanTutorialNPCTalkDlg* talk = Talk();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->m_pContent, nullptr);
    CMissionMsgManager* quests = Singletons().Fresh<CMissionMsgManager>();
    // The quest needs its text here and its attribute record below, both under the same id and
    // both in place before a page is filled.
    ASSERT_EQ(quests->SetQuestMsg(KOrvanTutorialNPCTalkDlg::kQuest, 1, KBasicString(u"First Errand"), 0, 0, {}, {},
                                  KBasicString(u"Q_FIRST")),
              0);
    auto attr = std::make_unique<SMISSIONATTR>();
    attr->nMissionID = KOrvanTutorialNPCTalkDlg::kQuest;
    Singletons().Fresh<CMissionManager>()->SetMissionAttr(std::move(attr));
    struct Case {
        const char* name;
        void (KOrvanTutorialNPCTalkDlg::*fill)();
        size_t offered, ready;
        // The command the listed quest must carry. It is 0 for the page in progress, where both
        // lists are empty and nothing is compared with it.
        uint16_t command;
    } const cases[] = {
        {"offer", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Accept, 1, 0,
         KOrvanTutorialNPCTalkDlg::kOfferCommand},
        {"in progress", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Process, 0, 0, 0},
        {"hand-in", &KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Complete, 0, 1,
         KOrvanTutorialNPCTalkDlg::kReadyCommand},
    };
    // All fills run on one window, so the counts also show that each fill clears the quest of the
    // page before: the offered line is gone once the page in progress is filled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (talk->*c.fill)();
        KNPCTalkContent& content = *talk->m_pContent;
        ASSERT_EQ(content.m_vecOffered.size(), c.offered);
        ASSERT_EQ(content.m_vecCompletable.size(), c.ready);
        for (const auto* lines : {&content.m_vecOffered, &content.m_vecCompletable})
            for (KResponseButton* line : *lines) {
                EXPECT_EQ(line->GetResponseInfo().wItemType, c.command);
                EXPECT_EQ(line->GetResponseInfo().qwPARAM1, KOrvanTutorialNPCTalkDlg::kQuest);
                EXPECT_NE(std::u16string(line->m_Caption.m_strText.View()).find(u"First Errand"), std::u16string::npos);
            }
        EXPECT_EQ(Chat(*talk), (std::vector<std::u16string>{u"Talk line one"}));
        EXPECT_FALSE(content.IsHidden());
    }
}

// The window's own picture (the talk page's, "NMISSION.MIS001") goes into
// its cached picture, over the whole window in white with the window's
// fade; the cached picture is drawn at the window's place. Hidden, it
// draws nothing.
TEST_F(TutorialTalkTest, TheWindowDrawsItsOwnPictureThroughItsCache) {
    // Written out instead of using Talk(), because this window needs a place. At (30, 40) a
    // picture drawn at (0, 0) inside the cache can be told from the cache drawn on the screen.
    std::string layout =
        R"(<Layout><Dialog Class="KOrvanTutorialNPCTalkDlg" X="30" Y="40" Width="300" Height="400">)";
    layout += R"(<Child Kind="KWindowBase"/><Child Kind="KWindowBase"/>)";
    layout += R"(<Child Kind="KNPCTalkContent" Width="260" Height="300"/>)";
    for (int i = 0; i < 5; ++i) layout += R"(<Child Kind="KButton" Width="40" Height="20"/>)";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    auto* talk = dialogs.size() == 1 ? dynamic_cast<KOrvanTutorialNPCTalkDlg*>(dialogs[0]) : nullptr;
    ASSERT_NE(talk, nullptr);
    talk->ShowWindow(0x12, 0);
    EngineTestRenderer renderer;
    // Forces the cached picture to be rebuilt, as a valid one would be drawn without the window's
    // own picture being drawn again.
    talk->m_bCacheValid = 0;
    talk->RenderWindow(KPoint{0, 0}, 0);
    // One row per draw of the picture: x, y, width, height and opacity. The sizes are the recorded
    // size times its scale, and the opacity is the top byte of the 32-bit colour.
    std::vector<std::vector<double>> pictures;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"NMISSION.MIS001")
            pictures.push_back({call.args[2], call.args[3], call.args[4] * call.args[6], call.args[5] * call.args[7],
                                double(uint32_t(call.args[9]) >> 24)});
    EXPECT_EQ(pictures, (std::vector<std::vector<double>>{{0, 0, 300, 400, double(talk->GetAlphaLevel(0))}}));
    const auto cached = renderer.Calls("DrawTileTexture");
    ASSERT_EQ(cached.size(), 1u) << "the cached picture";
    EXPECT_EQ((std::vector<double>{cached[0].args[2], cached[0].args[3]}), (std::vector<double>{30, 40}));
    talk->ShowWindow(eShow_Hide, 0);
    renderer.ClearCalls();
    talk->m_bCacheValid = 0;
    talk->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(renderer.Calls("DrawTileName").empty());
    EXPECT_TRUE(renderer.Calls("DrawTileTexture").empty());
}

TEST_F(TutorialShopTalkTest, TheLessonRowsFillSelectAndBuyTheirGoodsLine) {
    Item(11);
    Item(12);
    Item(13);
    Goods({SNPCTRADEITEM(11, 100, 0, 0, 1), SNPCTRADEITEM(12, 50, 0, 0, 1), SNPCTRADEITEM(13, 30, 0, 0, 1)});
    // Carries out lesson actions on the manager as a lesson script would. The rows name the window
    // by its kind, 1283, which is 0x503, the shop.
    CLessonActions seam;
    m_Pawn.m_nGold = 1000;
    const struct {
        const char* name;
        SLessonAction action;
        int32_t selected;
        int64_t gold;
        int32_t held13;
    } rows[] = {
        {"the lesson's goods", lesson::Window(1283, u"UpdateTutorialData_Lesson7"), -1, 1000, 0},
        {"goods line 2 pressed", lesson::Window(1283, u"OnCommand", 26, 2), 2, 1000, 0},
        {"one of goods 2 bought", lesson::Window(1283, u"BuyNpcItem4Tutorial", 2, 1), 2, 970, 1},
        {"a count of none buys nothing", lesson::Window(1283, u"BuyNpcItem4Tutorial", 2, 0), 2, 970, 1},
        {"goods past the list buy nothing", lesson::Window(1283, u"BuyNpcItem4Tutorial", 7, 1), 2, 970, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        seam.Do(*m_pManager, row.action);
        EXPECT_EQ(m_pShop->m_nSelectedIndex, row.selected);
        EXPECT_EQ(m_Pawn.m_nGold, row.gold);
        EXPECT_EQ(Held(13), row.held13);
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
