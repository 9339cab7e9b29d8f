#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HelpWindowTestSupport.h"
#include "MallTestFixture.h"
#include "RecordingRenderInterface.h"
#include "RecordingSoundInterface.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "audio/KAudioManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "mall/KOrvanIBShopDlg.h"
#include "options/KOrvansInputMapper.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr const char* kPageTable = "RiriData/ClientSide1/IBPageTable_R0.KDat";

class IBShopDlgTest : public MallTest {
protected:
    IBShopDlgTest() {
        for (int32_t s : {FO_ENABLEIBJEM, FO_ENABLEIBCREDIT, FO_ENABLEIBSILVER, FO_ENABLEFRUITMACHINE1})
            Switches().Set(s, 1);
        Sent().Clear();
    }
    // The window with its eighteen children in layout order.
    KOrvanIBShopDlg* Build() {
        auto* shop = static_cast<KOrvanIBShopDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 1000, 640, 2, 1, 1));
        EXPECT_NE(shop, nullptr);
        if (!shop) return nullptr;
        const char16_t* kinds[] = {u"KWindowBase", u"KWindowBase", u"KButton",     u"KButton", u"KButton",
                                   u"KButton",     u"KLabel", u"KWindowBase", u"KWindowBase", u"KWindowBase",
                                   u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KButton", u"KIBItemKindTreeCtrl",
                                   u"KWindowBase", u"KWindowBase", u"KWindowBase"};
        for (const char16_t* kind : kinds) shop->AddClientWindow(kind, 0, 0, 100, 40, 0, 1);
        shop->InitWindow();
        shop->ShowWindow(eShow_Hide, 0);
        return shop;
    }
    // The categories under each money-kind node, in tree order.
    static std::vector<std::pair<int32_t, std::vector<int32_t>>> Tree(KOrvanIBShopDlg* shop) {
        std::vector<std::pair<int32_t, std::vector<int32_t>>> out;
        for (CTreeNode* kind = shop->m_pTree->m_pRootNode->m_pFirstChild; kind; kind = kind->m_pNextSibling) {
            std::vector<int32_t> categories;
            int32_t moneyKind = -1;
            for (CTreeNode* c = kind->m_pFirstChild; c; c = c->m_pNextSibling) {
                auto* node = static_cast<CIBItemKindTreeNode*>(c);
                categories.push_back(node->m_nCategoryID);
                moneyKind = node->m_nMoneyKind;
            }
            out.push_back({moneyKind, categories});
        }
        return out;
    }
    static CIBItemKindTreeNode* Node(KOrvanIBShopDlg* shop, int32_t kind, int32_t category) {
        CIBItemKindTreeNode* found = nullptr;
        shop->m_pTree->FindTreeNodeByType(shop->m_pTree->m_pRootNode, kind, category, found);
        return found;
    }
    static int32_t State(KButtonBase* tab) { return tab ? tab->m_nButtonState : -1; }
};

using Categories = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

// The help button (child 13) shows only in the open versions 1 and 2; it
// opens help entry 1007 in the region's help window, 2055, or 2085 in the
// English regions (3, 6 and 7), locked and then shown with focus.
TEST_F(IBShopDlgTest, TheHelpButtonFollowsTheOpenVersionAndOpensTheRegionsHelp) {
    const int32_t savedOpen = KSystemConfig::Instance()->m_nOpenVersion;
    for (const auto& [open, shown] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}, std::pair{0, false}}) {
        SCOPED_TRACE(open);
        KSystemConfig::Instance()->m_nOpenVersion = open;
        KOrvanIBShopDlg* shop = Build();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->m_pHelpBtn, nullptr);
        EXPECT_EQ(!shop->m_pHelpBtn->IsHidden(), shown);
        UI().Manager()->DestroyKDialog(shop);
    }
    KSystemConfig::Instance()->m_nOpenVersion = savedOpen;
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    RegionHelpWindows help(UI().Manager());
    ASSERT_TRUE(help.Made());
    // Locked (show flags 50), then shown with focus (18), then the entry.
    for (const auto& [region, kind] : {std::pair{1, "2055"}, std::pair{3, "2085"}, std::pair{6, "2085"},
                                       std::pair{7, "2085"}, std::pair{4, "2055"}}) {
        SCOPED_TRACE(region);
        Region().Set(region);
        help.Reset();
        shop->OnOpenHelpDlg();
        const std::string k(kind);
        EXPECT_EQ(help.Requests(), (std::vector<std::string>{k + " shown 50", k + " shown 18", k + " page 1007"}));
    }
    Region().Set(0);
    UI().Manager()->DestroyKDialog(shop);
}

// No mouse event goes past the mall window: each handler runs the dialog's
// own and answers consumed, also where nothing of the window took it.
TEST_F(IBShopDlgTest, EveryMouseEventStopsAtTheMallWindow) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->ShowWindow(eShow_Show, 0);
    const KPoint origin{0, 0}, far{5000, 5000};
    EXPECT_EQ(shop->OnLButtonDown(origin, far), 1);
    EXPECT_EQ(shop->OnLButtonUp(origin, far), 1);
    EXPECT_EQ(shop->OnRButtonUp(origin, far), 1);
    EXPECT_EQ(shop->OnLButtonClick(origin, far), 1);
    EXPECT_EQ(shop->OnLButtonDBClick(origin, far), 1);
    EXPECT_EQ(shop->OnMouseWheel(120), 1);
    UI().Manager()->DestroyKDialog(shop);
}

// The tree from the page table: a repeated category keeps its first row, a
// kind whose switch is off gets nothing and its node goes, the lucky-bar
// node ends the BRX-money node, a row of an unknown kind is skipped.
TEST_F(IBShopDlgTest, TheCategoryTreeFollowsTheTableAndTheSwitches) {
    const std::string table = "# pages\n1\t5\t100\tA\n1\t5\t101\tB\n1\t2\t102\t-\n2\t1\t103\t-\n4\t1\t104\t-\n3\t3\t105\t-\n";
    struct SCase {
        const char* name;
        bool credit, fruit, tableThere;
        Categories tree;
    };
    const SCase cases[] = {
        {"all on", true, true, true, {{0, {5, 2, 10}}, {1, {1}}, {2, {3}}}},
        {"credit off", false, true, true, {{0, {5, 2, 10}}, {2, {3}}}},
        {"no lucky bar", true, false, true, {{0, {5, 2}}, {1, {1}}, {2, {3}}}},
        {"no table", true, false, false, {{-1, {}}, {-1, {}}, {-1, {}}}},
    };
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLEIBCREDIT, c.credit);
        Switches().Set(FO_ENABLEFRUITMACHINE1, c.fruit);
        if (c.tableThere)
            Write(kPageTable, table);
        else
            std::filesystem::remove(m_Tree.Path(kPageTable));
        KLogCapture log;
        KOrvanIBShopDlg* shop = Build();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Tree(shop), c.tree) << c.name;
        if (c.tableThere) EXPECT_TRUE(log.Contains(u"money kind 4 is not 1 to 3, skipped")) << log.Dump();
        EXPECT_EQ(shop->m_pTree->m_LineColor, KColor(255, 0, 0, 0));
        UI().Manager()->DestroyKDialog(shop);
    }
}

// A table whose first credit row comes before its first BRX-money row keeps
// each kind's categories apart: the same category id under both kinds gives
// two nodes, and the lucky-bar category joins the BRX-money kind.
TEST_F(IBShopDlgTest, ACreditRowBeforeTheFirstBrxRowKeepsTheKindsApart) {
    Switches().Set(FO_ENABLEIBCREDIT, true);
    Switches().Set(FO_ENABLEFRUITMACHINE1, true);
    Write(kPageTable, "2\t5\t103\t-\n1\t5\t100\t-\n2\t10\t104\t-\n");
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Tree(shop), (Categories{{0, {5, 10}}, {1, {5, 10}}}));
    UI().Manager()->DestroyKDialog(shop);
}

// Clicks: a category asks for its first page (28/5 with the key); the lucky
// bar node and a switched-off kind send nothing; a command with sub id 0
// sends nothing; Escape from the tree reaches the window and closes.
TEST_F(IBShopDlgTest, CategoryClicksAskForPagesAndEscapeFromTheTreeCloses) {
    Write(kPageTable, "1\t5\t100\t-\n2\t1\t103\t-\n");
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    m_pMall->SessionKey[0] = 0x01020304;
    m_pMall->SessionKey[1] = 0x05060708;
    const std::vector<uint8_t> key = {4, 3, 2, 1, 8, 7, 6, 5};
    shop->m_pTree->OnClickNode(Node(shop, 1, 1), KPoint{0, 0});
    std::vector<uint8_t> page = {1, 1, 0, 0};
    page.insert(page.end(), key.begin(), key.end());
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 5, page}}));
    Sent().Clear();
    shop->m_pTree->OnClickNode(Node(shop, 0, 10), KPoint{0, 0});
    EXPECT_TRUE(Sent().Sent().empty()) << "the lucky-bar node shows its page at once";
    EXPECT_FALSE(shop->m_pLuckyBarPage->IsHidden());
    Switches().Set(FO_ENABLEIBCREDIT, 0);
    shop->m_pTree->OnClickNode(Node(shop, 1, 1), KPoint{0, 0});
    EXPECT_TRUE(Sent().Sent().empty()) << "credit goods are switched off";
    shop->OnCommand(0x00000001u, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "sub id 0";
    shop->OnCommand(0x00030001u, 7);
    EXPECT_EQ(Sent().Sent().size(), 1u) << "kinds above 2 are not tested";
    Sent().Clear();
    shop->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(shop->m_pTree->OnKey(1), 1);
    EXPECT_EQ(shop->OnKey(20), 1);
    EXPECT_EQ(shop->OnKey(5), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 3, key}, {3, 28, 3, key}}));
    EXPECT_FALSE(shop->IsHidden()) << "the window waits for the server's 28/4";
    EXPECT_EQ(Dispatch(28, 4, CMessageWriter()), 0);
    EXPECT_TRUE(shop->IsHidden());
    EXPECT_EQ(m_pMall->SessionKey[0], 0u);
}

// The tabs and pages of RefreshShowPage; the history is asked for once.
TEST_F(IBShopDlgTest, RefreshShowPageSwitchesTabsAndPages) {
    Write(kPageTable, "1\t5\t100\t-\n");
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->m_bPurchasesBlocked = 1;
    shop->RefreshShowPage(0, 1, 0);
    EXPECT_EQ(std::vector<int32_t>({State(shop->m_pCartTab), State(shop->m_pStuffTab), State(shop->m_pCartTempTab)}),
              (std::vector<int32_t>{2, 1, 2}));
    EXPECT_TRUE(shop->m_pCartPage->IsHidden());
    EXPECT_FALSE(shop->m_pTree->IsHidden());
    shop->m_bPurchasesBlocked = 0;
    shop->RefreshShowPage(4, 1, 0);
    EXPECT_EQ(std::vector<int32_t>({State(shop->m_pCartTab), State(shop->m_pStuffTab), State(shop->m_pCartTempTab)}),
              (std::vector<int32_t>{2, 2, 2}));
    for (KWindowBase* page : {shop->m_pCartPage, shop->m_pCartTempPage, shop->m_pHistoryPage,
                              static_cast<KWindowBase*>(shop->m_pTree), shop->m_pStuffListPage, shop->m_pLuckyBarPage})
        EXPECT_TRUE(page->IsHidden());
    shop->RefreshShowPage(0, 1, 0);
    EXPECT_EQ(State(shop->m_pCartTab), 1);
    EXPECT_FALSE(shop->m_pCartPage->IsHidden());
    EXPECT_TRUE(shop->m_pTree->IsHidden());
    shop->OnShowCartTemp();
    EXPECT_EQ(State(shop->m_pCartTempTab), 1);
    EXPECT_FALSE(shop->m_pHistoryPage->IsHidden());
    shop->OnShowCartTemp();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 11, std::vector<uint8_t>(28, 0)}}))
        << "the history is fetched once until the window hides";
    shop->OnShowStuffList();
    EXPECT_EQ(State(shop->m_pStuffTab), 1);
    EXPECT_FALSE(shop->m_pStuffListPage->IsHidden());
    EXPECT_TRUE(shop->m_pLuckyBarPage->IsHidden());
}

// 28/2 opens the window locked on the goods tab with the balances (shown
// signed) and the must-buy goods; while shown "S013" plays on music
// channel 1, and hiding fades it out.
TEST_F(IBShopDlgTest, TheFirstPageOpensTheWindowWithItsMusic) {
    RecordingSoundInterface sound;
    ValueScope<KSoundInterface*> installed(g_pKSoundInterface, &sound);
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    audio->m_bDeviceReady = 1;
    Write(kPageTable, "1\t1\t100\t-\n1\t2\t101\t-\n");
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    SIBFirstPageHead head = FirstHead(1);
    head.byCategory = 2;
    head.byAllowed = 2;
    EXPECT_EQ(Mall(2, Message(head, std::vector<SIBGoodsEntry>{Goods(kPotion, 30, 0, 0, 0, 2)})), 0);
    EXPECT_FALSE(shop->IsHidden());
    EXPECT_EQ(shop->m_strBRXMoney, KBasicString(u"1200"));
    EXPECT_EQ(shop->m_strCredit, KBasicString(u"-5"));
    EXPECT_EQ(shop->m_strMustBuyName, KBasicString(u"Wanderer's Cape"));
    ASSERT_NE(shop->m_pMustBuyName, nullptr);
    EXPECT_EQ(shop->m_pMustBuyName->GetLines(), (std::vector<KBasicString>{KBasicString(u"Wanderer's Cape")}))
        << "the name label draws the name";
    EXPECT_EQ(shop->m_strMustBuyPrice, KBasicString(u"300"));
    EXPECT_EQ(shop->m_bPurchasesBlocked, 1) << "byte 0 is not 1";
    EXPECT_EQ(State(shop->m_pStuffTab), 1);
    EXPECT_EQ(State(shop->m_pCartTab), 2);
    EXPECT_EQ(shop->m_pTree->m_pSelectNode, Node(shop, 0, 2)) << "the node of the page the server chose";
    ASSERT_EQ(sound.Count("PlayMusic"), 1u);
    const RecordingSoundInterface::SCall play = sound.Calls("PlayMusic")[0];
    EXPECT_EQ(play.channel, 1);
    EXPECT_NE(std::u16string(play.path.View()).find(u"S013"), std::u16string::npos);
    // An unknown must-buy item empties the must-buy area.
    shop->SetMustBuyItemData(1, kUnknown, 5, 1);
    EXPECT_EQ(shop->m_strMustBuyName, KBasicString());
    EXPECT_TRUE(shop->m_pMustBuyName->GetLines().empty());
    EXPECT_EQ(shop->m_unMustBuyItemID, kCape) << "the stored id stays";
    const size_t stops = sound.Count("StopMusic");
    EXPECT_EQ(Dispatch(28, 4, CMessageWriter()), 0);
    EXPECT_TRUE(shop->IsHidden());
    bool channelOne = false;
    for (const auto& c : sound.Calls("StopMusic")) channelOne |= c.channel == 1;
    EXPECT_GT(sound.Count("StopMusic"), stops);
    EXPECT_TRUE(channelOne);
}

// Showing the window plays its show sound through the window manager, once
// per showing; hiding it is silent.
TEST_F(IBShopDlgTest, ShowingTheWindowPlaysItsShowSound) {
    RecordingSoundInterface sound;
    ValueScope<KSoundInterface*> installed(g_pKSoundInterface, &sound);
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    Singletons().Fresh<KOrvansWindowManager>();
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    std::vector<std::u16string> played;
    audio->Set2DPlayRequestObserver([&played](const KBasicString& package, const KBasicString& object, int32_t) {
        played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
    });
    shop->m_strShowSound = u"MSYS.MALLOPEN";
    shop->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(played, std::vector<std::u16string>{u"MSYS|MALLOPEN"});
    shop->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(played.size(), 1u) << "hiding is silent";
    audio->Set2DPlayRequestObserver(nullptr);
}

// The toggle flag: a request, then nothing until 2 s of ticks; the timer
// runs while the window is hidden. Tips: the silver tip only with silver.
TEST_F(IBShopDlgTest, TheToggleFlagReturnsAfterTwoSecondsOfTicksAndTipsFollowTheSwitches) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->IsHidden());
    EXPECT_TRUE(shop->TakeRequestAllowed());
    EXPECT_FALSE(shop->TakeRequestAllowed());
    shop->TickWindow(nullptr, 1.9);
    EXPECT_FALSE(shop->TakeRequestAllowed());
    shop->TickWindow(nullptr, 0.1);
    EXPECT_TRUE(shop->TakeRequestAllowed());
    KFormattedTextData* tip = nullptr;
    int32_t kind = 0;
    EXPECT_EQ(shop->QueryTipData(nullptr, &tip, &kind, nullptr, 0), 0);
    EXPECT_EQ(tip, &shop->m_TipData);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(shop->QueryTipData(nullptr, &tip, &kind, nullptr, 1), 0);
    Switches().Set(FO_ENABLEIBSILVER, 0);
    EXPECT_EQ(shop->QueryTipData(nullptr, &tip, &kind, nullptr, 1), 1);
    EXPECT_EQ(shop->QueryTipData(nullptr, &tip, &kind, nullptr, 4), 1);
    // The help button shows in open versions 1 and 2 only.
    EXPECT_FALSE(shop->m_pHelpBtn->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
    ValueScope<int32_t> version(KSystemConfig::Instance()->m_nOpenVersion, 3);
    KOrvanIBShopDlg* third = Build();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->m_pHelpBtn->IsHidden());
}

// What the window draws over its children, at its screen place (origin plus
// its position) and nowhere else: the must-buy price in red at 915, 107; the
// balances right-aligned on 597, 762 and (with silver) 975 at 179; the silver
// picture at 855, 171 from (65, 0) of the sheet, 124 x 27. Without silver
// neither the picture nor the silver text.
TEST_F(IBShopDlgTest, TheWindowDrawsPriceBalancesAndSilverWhereTheyBelong) {
    struct Drawn : RecordingRenderInterface {
        using RecordingRenderInterface::DrawTile;
        float CalcTextWidth(const char16_t* text, int32_t, uint32_t) override {
            return text ? float(std::u16string_view(text).size()) * 7.0f : 0.0f;
        }
        int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t, int32_t,
                     int32_t size) override {
            texts.push_back({std::u16string(text ? text : u""), x, y, size, color ? *color : KColor{}});
            return 0;
        }
        void DrawTile(const KBasicString& name, float u, float v, float x, float y, float w, float h, float, float,
                      int32_t, const KColor* color, int32_t, uint32_t, int32_t) override {
            if (name.View() != u"SHOPMALL.MAL060") return;
            tiles.push_back({int32_t(u), int32_t(v), int32_t(x), int32_t(y), int32_t(w), int32_t(h),
                             color ? *color : KColor{}});
        }
        struct SText {
            std::u16string text;
            int32_t x, y, size;
            KColor color;
            bool operator==(const SText&) const = default;
        };
        struct STile {
            int32_t u, v, x, y, w, h;
            KColor color;
            bool operator==(const STile&) const = default;
        };
        std::vector<SText> texts;
        std::vector<STile> tiles;
    };
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->SetBRXMoney(1234);
    shop->SetCurrCredit(-5);
    shop->SetCurrSilver(77);
    shop->m_strMustBuyPrice = KBasicString(u"250");
    shop->ShowWindow(eShow_Show, 0);
    shop->m_nX = 30;
    shop->m_nY = 20;
    const KColor white{255, 255, 255, 255}, red{255, 255, 0, 0};
    const int32_t x = 5 + 30, y = 7 + 20;
    for (bool silver : {true, false}) {
        Switches().Set(FO_ENABLEIBSILVER, silver ? 1 : 0);
        Drawn renderer;
        ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
        shop->RenderWindow(KPoint{5, 7}, 0);
        std::vector<Drawn::SText> own;
        for (const Drawn::SText& t : renderer.texts)
            if (t.text == u"250" || t.text == u"1234" || t.text == u"-5" || t.text == u"77") own.push_back(t);
        std::vector<Drawn::SText> wanted = {{u"250", x + 915, y + 107, 14, red},
                                            {u"1234", x + 597 - 28, y + 179, 14, white},
                                            {u"-5", x + 762 - 14, y + 179, 14, white}};
        if (silver) wanted.push_back({u"77", x + 975 - 14, y + 179, 14, white});
        EXPECT_EQ(own, wanted) << silver;
        std::vector<Drawn::STile> picture;
        if (silver) picture.push_back({65, 0, x + 855, y + 171, 124, 27, white});
        EXPECT_EQ(renderer.tiles, picture) << silver;
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The tree's nodes: top-level captions at x + 23, y + 3 in size 16, category
// captions at x + 5, y + 4 in their own size, each in its normal or hover
// colour, x being the node's corner whatever indent the tree passes; the
// selection bar "SHOPPAGE.MAL085" at x + indent + 5, y + 4, eight pixels
// narrower than the node, half transparent.
TEST_F(IBShopDlgTest, TheTreeNodesDrawTheirCaptionsAndSelectionWhereTheyStand) {
    using Drawn = MallNodeDrawing;
    const KColor normal{255, 0, 0, 0}, hover{255, 0x60, 0x67, 0x20}, faded{128, 255, 255, 255};
    CIBItemKindTreeNode top;
    top.m_bTopLevel = 1;
    top.m_strCaption = KBasicString(u"Gems");
    top.m_nFontSize = 14;
    top.m_NormalColor = normal;
    top.m_HoverColor = hover;
    top.m_rcNode = CTreeNode::SRect{100, 50, 300, 72};
    CIBItemKindTreeNode shelf;
    shelf.m_strCaption = KBasicString(u"Potions");
    shelf.m_nFontSize = 12;
    shelf.m_NormalColor = normal;
    shelf.m_HoverColor = hover;
    shelf.m_rcNode = CTreeNode::SRect{100, 80, 300, 100};
    Drawn renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    top.RenderNormal(10);
    top.RenderHover(10);
    shelf.RenderNormal(10);
    shelf.RenderHover(10);
    shelf.RenderSelected(10);
    top.RenderSelected(0);
    EXPECT_EQ(renderer.texts, (std::vector<Drawn::SText>{{u"Gems", 123, 53, 16, normal},
                                                         {u"Gems", 123, 53, 16, hover},
                                                         {u"Potions", 105, 84, 12, normal},
                                                         {u"Potions", 105, 84, 12, hover}}));
    EXPECT_EQ(renderer.tiles, (std::vector<Drawn::STile>{{u"SHOPPAGE.MAL085", 115, 84, 192, 20, faded},
                                                         {u"SHOPPAGE.MAL085", 105, 54, 192, 22, faded}}));
}

// Key T (the mapper's mall command) sends the 32-byte 28/1 with the three
// bars and their check values; a second T within 2 s of ticked frame time
// sends nothing, one after them sends again.
TEST_F(IBShopDlgTest, TheMallKeyOpensOncePerTwoSecondsOfTicks) {
    for (int32_t s : {FO_ENABLEIBSHOP, FO_ENABLEFRUITMACHINE2, FO_ENABLEFRUITMACHINE3}) Switches().Set(s, 1);
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    m_pBars->SetLuckyBarCheckSum(1, 7513);
    m_pBars->SetLuckyBarCheckSum(2, 4507);
    m_pBars->SetLuckyBarCheckSum(3, 1202);
    // The mall key acts while the game plays.
    KGamePlayEngine engine;
    ValueScope<KEngine*> current(g_pKEngine, &engine);
    engine.SetCurrentState(GameState_Playing::Instance());
    KOrvansInputMapper mapper;
    const SSentGameMessage open{3, 28, 1, {3, 0, 0, 0, 1, 0, 0, 0, 0x59, 0x1d, 0, 0, 2, 0, 0, 0, 0x9b, 0x11, 0, 0,
                                           3, 0, 0, 0, 0xb2, 4, 0, 0}};
    mapper.ProcessCommand(eICmd_ToggleZuStore);
    mapper.ProcessCommand(eICmd_ToggleZuStore);
    shop->TickWindow(nullptr, 1.5);
    mapper.ProcessCommand(eICmd_ToggleZuStore);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{open}));
    shop->TickWindow(nullptr, 0.5);
    mapper.ProcessCommand(eICmd_ToggleZuStore);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{open, open}));
    engine.SetCurrentState(nullptr);
    GameState_Playing::ReleaseInstance();
}

}  // namespace

// The effect-UI pictures at set-up: the goods tab's states 0, 2, 1, 3 from
// kind 811 entries 9-12, the lucky-bar page's back from 768/2, the holding
// area's from 768/9 and the window's from 768/1; an entry the table lacks
// leaves the layout's picture.
TEST_F(IBShopDlgTest, SetUpTakesTheEffectPicturesOfTheTabThePagesAndTheWindow) {
    using Effect = bool (*)(uint32_t, int32_t, KBasicString&);
    ValueScope<Effect> effect(KOrvanIBShopDlg::s_pfnEffectPicture, +[](uint32_t kind, int32_t n, KBasicString& out) {
        if (kind == 811 && n == 11) return false;
        out.sprintf(u"FX.K%dN%d", int32_t(kind), n);
        return true;
    });
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    const auto pic = [](KButtonBase* tab, int32_t state) {
        SCutPicData* data = tab ? tab->GetPic(state) : nullptr;
        return data ? std::u16string(data->m_strPicName.View()) : std::u16string(u"-");
    };
    EXPECT_EQ(pic(shop->m_pStuffTab, 0), u"FX.K811N9");
    EXPECT_EQ(pic(shop->m_pStuffTab, 2), u"FX.K811N10");
    EXPECT_NE(pic(shop->m_pStuffTab, 1), u"FX.K811N11");
    EXPECT_EQ(pic(shop->m_pStuffTab, 3), u"FX.K811N12");
    const auto back = [](KWindowBase* window) {
        SCutPicData* data = window && window->m_pSpellTile ? window->m_pSpellTile->AccessCutPic() : nullptr;
        return data ? std::u16string(data->m_strPicName.View()) : std::u16string(u"-");
    };
    EXPECT_EQ(back(shop->m_pLuckyBarPage), u"FX.K768N2");
    EXPECT_EQ(back(shop->m_pCartTempPage), u"FX.K768N9");
    EXPECT_EQ(back(shop), u"FX.K768N1");
    UI().Manager()->DestroyKDialog(shop);
}
