// The region mall (811) and its pages: the children by region, the tree
// from the catalogue and its fixed nodes, the page kinds, the goods page's
// local paging and sorts, buy right now with its confirmation and gift,
// the special sale's countdown, the wallet, the bulletin ticker, the gift
// pack window, and the region messages' bad input.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BackPictureTestSupport.h"
#include "ChatWindowLines.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "MallTestFixture.h"
#include "NumberedStringTable.h"
#include "base/ChatLineHooks.h"
#include "base/HyperLinkData.h"
#include "base/KPlayerFace.h"
#include "RecordingRenderInterface.h"
#include "RecordingUrlOpener.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/KOrvanBuyRightNowConfirmDlg.h"
#include "mall/KIBBulletin.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBMyWalletPage.h"
#include "mall/KIBSpecialSalePage.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/CutPicture.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

namespace {

int32_t g_nBoxPending = 0;

class RegionMallTest : public MallTest {
protected:
    RegionMallTest()
        : m_Pending(SMainPlayerHooks::s_pfnMessageBoxPending, +[] { return g_nBoxPending != 0; }),
          m_SetPending(SMainPlayerHooks::s_pfnSetMessageBoxPending, +[](int32_t on) { g_nBoxPending = on; }),
          m_Room(KIBStuffListLine_CN::s_pfnBuyRoom, +[](uint32_t) { return int32_t(100); }) {
        Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
        g_nBoxPending = 0;
        Sent().Clear();
        UI().Manager()->InitMessageBox(WindowTestLayouts());
    }

    // A running special sale's message (28/110): n potions (stuff ids 10,
    // 11, ...) with that much stock each, on a page of that many.
    static std::vector<uint8_t> RunningSale(uint8_t goods, uint8_t pageCount, uint8_t stock) {
        SIBSpecialSaleHead head;
        head.byCount = goods;
        head.byPageCount = pageCount;
        head.byState = 1;
        head.dwValue[0] = 600;
        std::vector<SIBSpecialSaleEntry> entries(goods);
        for (uint32_t i = 0; i < goods; ++i) {
            entries[i].byCategory = 200;
            entries[i].byBundleCount = 1;
            entries[i].unItemID = kPotion;
            entries[i].unStuffID = 10 + i;
            entries[i].unPrice = 50;
            entries[i].byMaxBuyCount = stock;
        }
        return Message(head, entries);
    }
    static KButtonBase* Button(KWindowBase* parent, int32_t param = 0) {
        auto* b = static_cast<KButtonBase*>(parent->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1));
        b->m_nParam = param;
        return b;
    }
    // A gift pack of three potions.
    static SGiftPackRecord ThreePotions() {
        SGiftPackRecord pack;
        pack.unItemID = kPotion;
        pack.byCount = 3;
        return pack;
    }
    // The gift pack window with its layout's three children.
    KOrvanGiftPackDlg* GiftPack() {
        auto* gift =
            static_cast<KOrvanGiftPackDlg*>(UI().Manager()->CreateKDialog(u"KOrvanGiftPackDlg", 0, 0, 300, 200, 2, 1, 1));
        if (!gift) return nullptr;
        gift->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        gift->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        Button(gift);
        gift->InitWindow();
        return gift;
    }
    static void BuildGoodsPage(KWindowBase* page) {
        Button(page);
        Button(page);
        for (int32_t i = 0; i < KIBStuffListPage::kLines; ++i) {
            KWindowBase* line = page->AddClientWindow(u"KIBStuffListLine_CN", 0, 0, 360, 140, 0, 0);
            line->AddClientWindow(u"KRichEditorBase", 0, 0, 190, 60, 0, 1);
            line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
            for (int32_t p : {0, 1, 2}) Button(line, p);
            line->AddClientWindow(u"KWindowBase", 0, 0, 16, 32, 0, 1);
            Button(line, 3);
            Button(line, 4);
            line->InitWindow();
        }
        for (int32_t i = 0; i < 3; ++i) Button(page);
        page->InitWindow();
    }
    static void BuildSalePage(KWindowBase* page) {
        Button(page);
        Button(page);
        page->AddClientWindow(u"KWindowBase", 0, 0, 100, 20, 0, 1);
        for (int32_t i = 0; i < 2; ++i) {
            KWindowBase* line = page->AddClientWindow(u"KIBSpecialSaleLine_CN", 0, 0, 360, 150, 0, 0);
            line->AddClientWindow(u"KRichEditorBase", 0, 0, 190, 60, 0, 1);
            line->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
            line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
            line->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
            Button(line, 0);
            Button(line, 1);
            line->InitWindow();
        }
        for (int32_t d = 0; d < 7; ++d) page->AddClientWindow(u"KWindowBase", 0, 0, 24, 32, 0, 1);
        page->AddClientWindow(u"KRichEditorBase", 0, 0, 700, 44, 0, 1);
        page->InitWindow();
    }
    static void BuildWallet(KWindowBase* page) {
        page->AddClientWindow(u"KRichEditorBase", 0, 0, 200, 20, 0, 1);
        page->AddClientWindow(u"KComboBox", 0, 0, 160, 22, 0, 1);
        Button(page);
        page->AddClientWindow(u"KRichEditorBase", 0, 0, 200, 20, 0, 1);
        page->InitWindow();
    }
    // The region window with 'children' of its 21 layout children.
    KOrvanIBShopDlg_CN* Build(int32_t children = 21) {
        auto* shop = static_cast<KOrvanIBShopDlg_CN*>(
            UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg_CN", 0, 0, 1000, 740, 2, 1, 1));
        if (!shop) return nullptr;
        for (int32_t i = 0; i < children; ++i) {
            KWindowBase* child = nullptr;
            switch (i) {
            case 2: case 3: case 4: case 5: case 15: child = Button(shop); break;
            case 6: child = shop->AddClientWindow(u"KSimpleLabel", 0, 0, 100, 16, 0, 1); break;
            case 8: BuildGoodsPage(shop->AddClientWindow(u"KIBStuffListPage_CN", 0, 0, 750, 480, 0, 0)); break;
            case 10: shop->AddClientWindow(u"KIBCartListPage_CN", 0, 0, 750, 480, 0, 1); break;
            case 11: BuildWallet(shop->AddClientWindow(u"KIBMyWalletPage_CN", 0, 0, 310, 480, 0, 0)); break;
            case 12:
                // Region 5's layout has the short page here.
                if (KSystemConfig::Instance()->m_nRegionNo == 5) {
                    KWindowBase* page = shop->AddClientWindow(u"KIBMyWalletPage_R5", 0, 0, 310, 480, 0, 0);
                    page->AddClientWindow(u"KRichEditorBase", 0, 0, 200, 60, 0, 1);
                    Button(page);
                    page->InitWindow();
                } else {
                    BuildWallet(shop->AddClientWindow(u"KIBMyWalletPage_CN", 0, 0, 310, 480, 0, 0));
                }
                break;
            case 14: BuildSalePage(shop->AddClientWindow(u"KIBSpecialSalePage_CN", 0, 0, 750, 480, 0, 0)); break;
            case 16: shop->AddClientWindow(u"KIBItemKindTreeCtrl_CN", 0, 0, 200, 380, 0, 1); break;
            case 20: shop->AddClientWindow(u"KIBBulletin_CN", 0, 0, 300, 20, 0, 1); break;
            default: shop->AddClientWindow(u"KWindowBase", 0, 0, 100, 40, 0, 1); break;
            }
            (void)child;
        }
        shop->InitWindow();
        shop->ShowWindow(eShow_Hide, 0);
        m_pMall->SessionKey[0] = 0x11223344;
        m_pMall->SessionKey[1] = 0x55667788;
        return shop;
    }
    // The catalogue: one showcase (id 4) with shelves 1 [A: 8 goods] and 2.
    void Catalogue() {
        ASSERT_EQ(Mall(103, Showcases({0})), 0);
        std::vector<SShelfItem> eight;
        for (uint32_t i = 0; i < 8; ++i) eight.push_back({5000 + i, 10 + 10 * i, 0, uint16_t(30 + i), i == 0, 0});
        ASSERT_EQ(Mall(104, Shelf(0, 1, eight)), 0);
        // The bread on sale for 5 days: new goods.
        ASSERT_EQ(Mall(104, Shelf(0, 2, {{kBread, 5, 0, 5}}, true, 9)), 0);
    }
    static KIBStuffListPage_CN* Goods(KOrvanIBShopDlg_CN* shop) {
        return dynamic_cast<KIBStuffListPage_CN*>(shop->m_pStuffListPage);
    }
    static KIBStuffListLine_CN* Line(KOrvanIBShopDlg_CN* shop, int32_t i) {
        return dynamic_cast<KIBStuffListLine_CN*>(Goods(shop)->m_apLine[i]);
    }
    static std::vector<std::u16string> Captions(KTreeCtrl* tree) {
        std::vector<std::u16string> out;
        for (CTreeNode* n = tree->m_pRootNode ? tree->m_pRootNode->m_pFirstChild : nullptr; n; n = n->m_pNextSibling) {
            auto* node = static_cast<CIBItemKindTreeNode_CN*>(n);
            out.push_back(std::u16string(1, char16_t(u'0' + (node->m_nType % 10))));
            for (CTreeNode* c = n->m_pFirstChild; c; c = c->m_pNextSibling)
                out.push_back(u"s" + std::u16string(1, char16_t(u'0' + static_cast<CIBItemKindTreeNode_CN*>(c)->m_nShelfIndex)));
        }
        return out;
    }
    std::vector<SSentGameMessage> SentOf(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 28 && m.byCmdType == sub) out.push_back(m);
        return out;
    }

    ValueScope<bool (*)()> m_Pending;
    ValueScope<void (*)(int32_t)> m_SetPending;
    ValueScope<int32_t (*)(uint32_t)> m_Room;
};

// Region 4 binds child 11 as the wallet page, every other region child 12,
// region 5 its short page; the wallet tab shows the bound page. A layout
// that stops early leaves the rest unbound, logged, and the window works
// with what it has.
TEST_F(RegionMallTest, TheWalletPageIsChild11InRegion4AndChild12Elsewhere) {
    for (int32_t region : {4, 5, 6, 0}) {
        Region().Set(region);
        KOrvanIBShopDlg_CN* shop = Build();
        ASSERT_NE(shop, nullptr);
        KWindowBase* page = shop->m_vecChild[region == 4 ? 11 : 12];
        EXPECT_EQ(shop->m_pWalletView, page) << region;
        if (region == 5) {
            EXPECT_NE(dynamic_cast<KIBMyWalletPage_R5*>(page), nullptr);
            EXPECT_EQ(shop->m_pWalletPage, nullptr);
        } else {
            EXPECT_EQ(static_cast<KWindowBase*>(shop->m_pWalletPage), page) << region;
        }
        shop->ShowWindow(eShow_Show, 0);
        shop->OnShowMyWallet_History();
        EXPECT_FALSE(page->IsHidden()) << region;
        shop->RefreshShowPage(0, 1, 0);
        EXPECT_TRUE(page->IsHidden()) << region;
        EXPECT_NE(shop->m_pSpecialSalePage, nullptr);
        EXPECT_NE(shop->m_pTreeCN, nullptr);
        EXPECT_NE(shop->m_pBulletin, nullptr);
        UI().Manager()->DestroyKDialog(shop);
    }
    KLogCapture log;
    KOrvanIBShopDlg_CN* shop = Build(9);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(log.Contains(u"the rest stay unbound")) << log.Dump();
    EXPECT_EQ(shop->m_pTreeCN, nullptr);
    EXPECT_EQ(shop->LoadIBPageTableCreateTreeCtrl(), -1);
    shop->RefreshShowPage(3, 1, 0);
    shop->TickWindow(nullptr, 1.0);
    UI().Manager()->DestroyKDialog(shop);
}

// The fixed nodes 0-3 follow their switches (1 also needs new goods, 3 an
// offered bar); the showcases follow, each with its shelves reversed.
TEST_F(RegionMallTest, TheTreeStartsWithTheFixedNodesTheSwitchesAllow) {
    struct SCase {
        bool newProduct, specialSale, fruit, barOffered;
        std::vector<std::u16string> tree;
    };
    const SCase cases[] = {
        {false, false, false, false, {u"0", u"4", u"s2", u"s1"}},
        {true, true, true, true, {u"0", u"1", u"2", u"3", u"4", u"s2", u"s1"}},
        {false, true, true, false, {u"0", u"2", u"4", u"s2", u"s1"}},
        {true, false, false, true, {u"0", u"1", u"4", u"s2", u"s1"}},
    };
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Catalogue();
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLENEWIBSHOPNEWPRODUCT, c.newProduct);
        Switches().Set(FO_ENABLENEWIBSHOPSPECIALSALE, c.specialSale);
        Switches().Set(FO_ENABLENEWIBSHOPFRUITMACHINE, c.fruit);
        m_pBars->m_byOfferedBars = c.barOffered ? 1 : 0;
        ASSERT_EQ(shop->LoadIBPageTableCreateTreeCtrl(), 0);
        EXPECT_EQ(Captions(shop->m_pTreeCN), c.tree);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The tabs and pages of each page kind; the content page follows the
// selected node (2 special sale, 3 lucky bar, others the goods).
TEST_F(RegionMallTest, RefreshShowPageShowsThePagesOfEachKind) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Switches().Set(FO_ENABLENEWIBSHOPSPECIALSALE, 1);
    Catalogue();
    shop->LoadIBPageTableCreateTreeCtrl();
    const auto shown = [](KWindowBase* w) { return w && !w->m_bHidden ? 1 : 0; };
    struct SCase {
        int32_t kind, goodsTab, selectType;
        int32_t tabs[3];    // cart, goods, wallet states
        int32_t pages[6];   // cart, wallet, tree, goods, lucky, sale shown
    };
    const SCase cases[] = {
        {0, 0, 0, {1, 0, 0}, {1, 0, 0, 0, 0, 0}},
        {3, 0, 0, {0, 1, 0}, {0, 0, 1, 1, 0, 0}},
        {3, 0, 2, {0, 1, 0}, {0, 0, 1, 0, 0, 1}},
        {2, 1, 2, {0, 1, 0}, {0, 0, 1, 0, 0, 1}},
        {4, 0, 0, {0, 0, 1}, {0, 1, 0, 0, 0, 0}},
        {1, 0, 0, {2, 2, 2}, {0, 0, 0, 0, 0, 0}},
        {7, 0, 0, {2, 2, 2}, {0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        shop->m_pTreeCN->m_pSelectNode = shop->m_pTreeCN->FindTopNodeByType(c.selectType);
        shop->RefreshShowPage(c.kind, 1, c.goodsTab);
        EXPECT_EQ((std::vector<int32_t>{shop->m_pCartTab->m_nButtonState, shop->m_pStuffTab->m_nButtonState,
                                        shop->m_pWalletTab->m_nButtonState}),
                  (std::vector<int32_t>(c.tabs, c.tabs + 3)))
            << c.kind;
        EXPECT_EQ((std::vector<int32_t>{shown(shop->m_pCartPage), shown(shop->m_pWalletPage), shown(shop->m_pTreeCN),
                                        shown(shop->m_pStuffListPage), shown(shop->m_pLuckyBarPage),
                                        shown(shop->m_pSpecialSalePage)}),
                  (std::vector<int32_t>(c.pages, c.pages + 6)))
            << c.kind << " " << c.selectType;
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The tips: index 0 and 1 (also without silver) by their texts, any other
// index none; without an index the three tabs name their pages and other
// children give none. Every tip is of kind 3.
TEST_F(RegionMallTest, TheTipsOfTheIndicesAndTheTabs) {
    NumberedStringTable strings(Singletons(), {18072, 18073, 18074, 18105, 18106});
    ASSERT_EQ(strings.InitResult(), 0);
    Switches().Set(FO_ENABLEIBSILVER, 0);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    struct SCase {
        const char* what;
        KWindowBase* hovered;
        int32_t index;
        std::u16string text;  // empty: no tip
    };
    const SCase cases[] = {
        {"index 0", nullptr, 0, u"T18105"},
        {"index 1 without silver", nullptr, 1, u"T18106"},
        {"index 2", shop->m_pStuffTab, 2, u""},
        {"the goods tab", shop->m_pStuffTab, -1, u"T18072"},
        {"the cart tab", shop->m_pCartTab, -1, u"T18073"},
        {"the wallet tab", shop->m_pWalletTab, -1, u"T18074"},
        {"the resume button", shop->m_pResumeBtn, -1, u""},
        {"nothing hovered", nullptr, -1, u""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        KFormattedTextData* tip = nullptr;
        int32_t kind = 0;
        const int answer = shop->QueryTipData(c.hovered, &tip, &kind, nullptr, c.index);
        EXPECT_EQ(kind, 3);
        if (c.text.empty()) {
            EXPECT_EQ(answer, 1);
            continue;
        }
        ASSERT_EQ(answer, 0);
        ASSERT_NE(tip, nullptr);
        std::u16string shown;
        for (const SFormattedTextItem* item : tip->m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) shown += std::u16string(item->m_strText.View());
        EXPECT_EQ(shown, c.text);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// While the cart holds lines the cart tab swaps its normal and blink
// pictures once a second of ticked time; the first tick after the cart
// empties puts the normal one back. A hidden window does not blink.
TEST_F(RegionMallTest, TheCartTabBlinksOnceASecondWhileTheCartHoldsLines) {
    ValueScope<float> phase(KOrvanIBShopDlg_CN::s_fBlinkPhase, 1.0f);
    ValueScope<int32_t> direction(KOrvanIBShopDlg_CN::s_bBlinkDirection, 1);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->m_pCartTab->SetPic(0, KBasicString(u"SHOPMALL.CART"));
    shop->m_strCartNormalPic = KBasicString(u"SHOPMALL.CART");
    const auto picture = [&] { return std::u16string(shop->m_pCartTab->GetPic(0)->m_strPicName.View()); };
    shop->m_bBlinkOn = 1;
    shop->TickWindow(nullptr, 2.0);
    EXPECT_EQ(picture(), u"SHOPMALL.CART") << "hidden";
    shop->ShowWindow(eShow_Show, 0);
    shop->m_bBlinkOn = 1;  // the cart page reports at least one line
    const struct {
        double elapsed;
        const char16_t* picture;
    } steps[] = {{0.6, u"SHOPMALL.CART"}, {0.5, u"SHOPMALL.MAL072S"}, {0.9, u"SHOPMALL.MAL072S"},
                 {0.2, u"SHOPMALL.CART"}, {1.1, u"SHOPMALL.MAL072S"}};
    for (const auto& step : steps) {
        shop->TickWindow(nullptr, step.elapsed);
        EXPECT_EQ(picture(), step.picture) << step.elapsed;
    }
    EXPECT_GE(shop->m_nBlinkRestore, 0);
    shop->m_bBlinkOn = 0;
    shop->TickWindow(nullptr, 0.01);
    EXPECT_EQ(picture(), u"SHOPMALL.CART");
    EXPECT_EQ(shop->m_nBlinkRestore, -1);
    UI().Manager()->DestroyKDialog(shop);
}

// Shown, the tree opens every node and selects the shelf of the current
// showcase and shelf, or the showcase itself when that shelf has no node;
// an unknown showcase leaves the selection alone.
TEST_F(RegionMallTest, ShowingSelectsTheCurrentShelfOrShowcase) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Catalogue();
    ASSERT_EQ(shop->LoadIBPageTableCreateTreeCtrl(), 0);
    KIBItemKindTreeCtrl_CN* tree = shop->m_pTreeCN;
    CIBItemKindTreeNode_CN* showcase = tree->FindTopNodeByType(4);
    ASSERT_NE(showcase, nullptr);
    for (CTreeNode* n = tree->m_pRootNode->m_pFirstChild; n; n = n->m_pNextSibling) n->m_bExpand = 0;
    m_pMall->SetNewIBStuffPageData(4, 2, 0);
    shop->SelectIBItemTreeNodeAutoly();
    auto* selected = dynamic_cast<CIBItemKindTreeNode_CN*>(tree->m_pSelectNode);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_nShelfIndex, 2);
    EXPECT_EQ(selected->m_pParent, showcase);
    EXPECT_EQ(showcase->m_bExpand, 1);
    // Shelf 3 has no node: the showcase is chosen.
    CIBItemKindTreeNode_CN* found = nullptr;
    tree->FindTreeNodeByType(showcase, 4, 3, found);
    EXPECT_EQ(found, nullptr);
    SIBShelfData* shelf = nullptr;
    ASSERT_EQ(m_pMall->GetShelfByIndex(4, 1, shelf), 0);
    m_pMall->SetNewIBStuffPageData(4, 1, 0);
    shop->SelectIBItemTreeNodeAutoly();
    EXPECT_EQ(static_cast<CIBItemKindTreeNode_CN*>(tree->m_pSelectNode)->m_nShelfIndex, 1);
    // A showcase the tree does not hold: the selection stays.
    CTreeNode* before = tree->m_pSelectNode;
    showcase->m_nType = 77;
    shop->SelectIBItemTreeNodeAutoly();
    EXPECT_EQ(tree->m_pSelectNode, before);
    UI().Manager()->DestroyKDialog(shop);
}

// The nodes' drawing: the icon of a node without children at its corner, the
// caption in the node's colour (grey while greyed) at x + 23, y + 3 for
// top-level nodes and x + 5, y + 4 for shelves, x being the node's corner
// whatever indent the tree passes, and the selection bar, which alone takes
// the indent.
TEST_F(RegionMallTest, TheNodesDrawTheirIconCaptionAndSelectionWhereTheyStand) {
    using Drawn = MallNodeDrawing;
    const KColor normal{255, 0, 0, 0}, hover{255, 0x60, 0x67, 0x20}, grey{255, 200, 200, 200},
        faded{128, 255, 255, 255};
    CIBItemKindTreeNode_CN top;
    top.m_bTopLevel = 1;
    top.m_strIcon = KBasicString(u"BOOK.BOOK018");
    top.m_strCaption = KBasicString(u"Must buy");
    top.m_nFontSize = 16;
    top.m_NormalColor = normal;
    top.m_HoverColor = hover;
    top.m_rcNode = CTreeNode::SRect{100, 50, 300, 72};
    CIBItemKindTreeNode_CN shelf;
    shelf.m_strCaption = KBasicString(u"Potions");
    shelf.m_nFontSize = 14;
    shelf.m_NormalColor = normal;
    shelf.m_rcNode = CTreeNode::SRect{100, 80, 300, 100};
    Drawn renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    top.RenderNormal(10);
    top.RenderHover(10);
    top.m_bGreyed = 1;
    top.RenderNormal(10);
    shelf.RenderNormal(10);
    top.RenderSelected(10);
    shelf.RenderSelected(10);
    EXPECT_EQ(renderer.texts, (std::vector<Drawn::SText>{{u"Must buy", 123, 53, 16, normal},
                                                          {u"Must buy", 123, 53, 16, hover},
                                                          {u"Must buy", 123, 53, 16, grey},
                                                          {u"Potions", 105, 84, 14, normal}}));
    EXPECT_EQ(renderer.tiles, (std::vector<Drawn::STile>{{u"BOOK.BOOK018", 100, 50, 21, 21, faded},
                                                          {u"BOOK.BOOK018", 100, 50, 21, 21, faded},
                                                          {u"BOOK.BOOK018", 100, 50, 21, 21, faded},
                                                          {u"SHOPPAGE.MAL085", 133, 54, 192, 22, faded},
                                                          {u"SHOPPAGE.MAL085", 115, 84, 192, 20, faded}}));
}

// A layout button's command: sub-command the money kind, sub id the
// category. Sub id 0 only releases the lucky bar; kinds 0-2 ask for the
// category's first page (28/5) when their switch is on, kinds above 2
// always; sub-command 0 with category 10 shows the lucky-bar page at once.
TEST_F(RegionMallTest, ALayoutCommandAsksForItsCategory) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Switches().Set(FO_ENABLEIBCREDIT, 0);
    Switches().Set(FO_ENABLEIBJEM, 1);
    struct SCase {
        uint32_t command;
        intptr_t parameter;
        size_t asked;
    };
    for (const SCase& c : {SCase{0x00000001u, 0, 0}, SCase{0x00010001u, 4, 0}, SCase{0x00000001u, 4, 1},
                           SCase{0x00030001u, 7, 1}, SCase{0x00000001u, 10, 0}, SCase{0x00000002u, 7, 0}}) {
        Sent().Clear();
        shop->OnCommand(c.command, c.parameter);
        ASSERT_EQ(SentOf(5).size(), c.asked) << std::hex << c.command << " " << c.parameter;
        if (c.asked) EXPECT_EQ(SentOf(5)[0].payload[0], uint8_t(c.command >> 16));
    }
    EXPECT_FALSE(shop->m_pLuckyBarPage->IsHidden()) << "category 10 of kind 0";
    UI().Manager()->DestroyKDialog(shop);
}

// Two special-sale clicks within 5 s of ticked time send one 28/109 (with
// 200); the node is grey until the time has passed, then a click asks
// again. A shelf click and paging and sorting send nothing.
TEST_F(RegionMallTest, TheSpecialSaleNodeCoolsDownAndShelvesPageLocally) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Switches().Set(FO_ENABLENEWIBSHOPSPECIALSALE, 1);
    Catalogue();
    shop->LoadIBPageTableCreateTreeCtrl();
    shop->ShowWindow(eShow_Show, 0);
    KIBItemKindTreeCtrl_CN* tree = shop->m_pTreeCN;
    CIBItemKindTreeNode_CN* sale = tree->FindTopNodeByType(2);
    ASSERT_NE(sale, nullptr);
    tree->OnClickNode(sale, KPoint{0, 0});
    EXPECT_EQ(sale->m_bGreyed, 1);
    for (int32_t i = 0; i < 4; ++i) shop->TickWindow(nullptr, 1.0);
    tree->OnClickNode(sale, KPoint{0, 0});
    ASSERT_EQ(SentOf(109).size(), 1u);
    EXPECT_EQ(SentOf(109)[0].payload, (std::vector<uint8_t>{0, 200, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}));
    EXPECT_EQ(sale->m_bGreyed, 1);
    shop->TickWindow(nullptr, 1.5);
    EXPECT_EQ(sale->m_bGreyed, 0);
    tree->OnClickNode(sale, KPoint{0, 0});
    EXPECT_EQ(SentOf(109).size(), 2u);
    // A shelf: its goods from the catalogue, pages and sorts without a word
    // to the server.
    Sent().Clear();
    CIBItemKindTreeNode_CN* shelf = nullptr;
    tree->FindTreeNodeByType(tree->m_pRootNode, 4, 1, shelf);
    ASSERT_NE(shelf, nullptr);
    tree->OnClickNode(shelf, KPoint{0, 0});
    KIBStuffListPage_CN* goods = Goods(shop);
    EXPECT_EQ(goods->m_strPage, KBasicString(u"1/2"));
    EXPECT_EQ(Line(shop, 0)->m_Record.unItemID, 5000u);
    goods->OnPrePage();
    EXPECT_EQ(goods->m_strPage, KBasicString(u"1/2")) << "the first page stays";
    goods->OnNextPage();
    goods->OnNextPage();
    EXPECT_EQ(goods->m_strPage, KBasicString(u"2/2")) << "the last page stays";
    EXPECT_EQ(Line(shop, 0)->m_Record.unItemID, 5006u);
    goods->OnSortByPrice();
    EXPECT_EQ(Line(shop, 0)->m_Record.unItemID, 5001u) << "dearest first: page 2 holds the two cheapest";
    goods->OnSortByPrice();
    EXPECT_EQ(Line(shop, 0)->m_Record.unItemID, 5006u) << "a repeated sort reverses";
    goods->OnSortByTime();
    goods->OnSortByPopular();
    EXPECT_TRUE(Sent().Sent().empty());
    UI().Manager()->DestroyKDialog(shop);
}

// The sorts and the gift test name themselves in the exception history when
// a failure passes through them.
TEST_F(RegionMallTest, TheSortsAndTheGiftTestNameThemselvesInTheExceptionHistory) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Catalogue();
    shop->LoadIBPageTableCreateTreeCtrl();
    shop->ShowWindow(eShow_Show, 0);
    KIBItemKindTreeCtrl_CN* tree = shop->m_pTreeCN;
    CIBItemKindTreeNode_CN* shelf = nullptr;
    tree->FindTreeNodeByType(tree->m_pRootNode, 4, 1, shelf);
    ASSERT_NE(shelf, nullptr);
    tree->OnClickNode(shelf, KPoint{0, 0});
    KIBStuffListPage_CN* goods = Goods(shop);
    ASSERT_NE(goods, nullptr);
    {
        // A line refilled by the sort fails while it takes its item.
        ValueScope icon(KIBStuffListLine::s_pfnSetIconItemID,
                        +[](KWindowBase*, uint32_t) { throw static_cast<const char16_t*>(u"icon failed"); });
        const std::pair<void (KIBStuffListPage_CN::*)(), const char16_t*> sorts[] = {
            {&KIBStuffListPage_CN::OnSortByTime, u"KIBStuffListPage_CN::OnSortByTime"},
            {&KIBStuffListPage_CN::OnSortByPrice, u"KIBStuffListPage_CN::OnSortByPrice"},
            {&KIBStuffListPage_CN::OnSortByPopular, u"KIBStuffListPage_CN::OnSortByPopular"}};
        for (const auto& [sort, name] : sorts) {
            ResetExceptionHistory();
            EXPECT_ANY_THROW((goods->*sort)());
            EXPECT_NE(GetExceptionHistory().find(name), std::u16string::npos);
        }
    }
    ValueScope flags(KIBStuffListLine_CN::s_pfnUserFunctionFlag,
                     +[](uint32_t, uint32_t) -> bool { throw static_cast<const char16_t*>(u"flags failed"); });
    KIBStuffListLine_CN* line = Line(shop, 0);
    line->m_Record.nBuyCount = 1;
    ResetExceptionHistory();
    EXPECT_ANY_THROW(line->IsCanGiveGift());
    EXPECT_NE(GetExceptionHistory().find(u"KIBStuffListLine_CN::IsCanGiveGift"), std::u16string::npos);
    ResetExceptionHistory();
    UI().Manager()->DestroyKDialog(shop);
}

// The quantity starts at 1 above region 2 and at 0 up to it; it is lowered
// to 1 at least.
TEST_F(RegionMallTest, TheQuantityStartsByRegionAndStaysAtOneOrMore) {
    struct SCase {
        int32_t region, start;
    };
    for (const SCase& c : {SCase{4, 1}, SCase{6, 1}, SCase{3, 1}, SCase{2, 0}, SCase{0, 0}}) {
        Region().Set(c.region);
        KOrvanIBShopDlg_CN* shop = Build();
        ASSERT_NE(shop, nullptr);
        Catalogue();
        m_pMall->SetNewIBStuffPageData(4, 1, 0);
        KIBStuffListLine_CN* line = Line(shop, 0);
        EXPECT_EQ(line->m_Record.nBuyCount, c.start) << c.region;
        line->OnCommand(eCmd_LClick, 2);
        EXPECT_EQ(line->m_Record.nBuyCount, c.start) << c.region;
        line->OnCommand(eCmd_LClick, 1);
        line->OnCommand(eCmd_LClick, 1);
        line->OnCommand(eCmd_LClick, 2);
        EXPECT_EQ(line->m_Record.nBuyCount, c.start + 1) << c.region;
        line->OnCommand(eCmd_LClick, 2);
        line->OnCommand(eCmd_LClick, 2);
        EXPECT_EQ(line->m_Record.nBuyCount, 1) << c.region;
        UI().Manager()->DestroyKDialog(shop);
    }
}

// A region goods line draws its quantity at x + 188, y + 129 and, for new
// goods, the "new" badge (effect-UI 811, entry 4) at (x, y + 40), 37 x 25,
// white, after its children; its back is "SHOPPAGE.MAL022CN" with goods and
// "SHOPPAGE.MAL024" without; the cart and buy-now buttons give the tips
// 18069 and 18070; buy now is disabled while purchases are blocked.
TEST_F(RegionMallTest, TheRegionGoodsLineDrawsItsQuantityAndNewBadgeWhereTheyStand) {
    using Effect = bool (*)(uint32_t, int32_t, KBasicString&);
    ValueScope<Effect> effect(KOrvanIBShopDlg::s_pfnEffectPicture, +[](uint32_t kind, int32_t n, KBasicString& out) {
        if (kind != 811 || n != 4) return false;
        out = KBasicString(u"FX.NEWBADGE");
        return true;
    });
    NumberedStringTable strings(Singletons(), {18069, 18070});
    ASSERT_EQ(strings.InitResult(), 0);
    Region().Set(4);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Catalogue();
    const struct {
        int32_t blocked;
        int32_t buyNowState;
    } blocks[] = {{1, 2}, {0, 0}};
    for (const auto& b : blocks) {
        shop->m_bPurchasesBlocked = b.blocked;
        m_pMall->SetNewIBStuffPageData(4, 1, 0);
        ASSERT_NE(Line(shop, 0)->m_pBuyNowBtn, nullptr);
        EXPECT_EQ(Line(shop, 0)->m_pBuyNowBtn->m_nButtonState, b.buyNowState) << b.blocked;
    }
    KIBStuffListLine_CN* line = Line(shop, 0);
    EXPECT_EQ(line->m_strBackPic, KBasicString(u"SHOPPAGE.MAL022CN"));
    EXPECT_FALSE(line->m_pBuyNowBtn->IsHidden());
    line->MoveTo(12, 34, 0);
    const struct {
        int32_t isNew;
        bool badge;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isNew);
        line->m_Record.bNew = c.isNew;
        EngineTestRenderer renderer;
        line->RenderWindow(KPoint{100, 200}, 0);
        const double x = 100 + 12, y = 200 + 34;
        bool quantity = false, badge = false;
        for (const auto& call : renderer.m_vecCalls) {
            if (call.name == "DrawText" && call.text == u"1" && call.args[1] == y + 129) {
                quantity = true;
                EXPECT_EQ(call.args[0], x + 188);
            }
            if (call.name == "DrawTileName" && call.text == u"FX.NEWBADGE") {
                badge = true;
                EXPECT_EQ(call.args[2], x);
                EXPECT_EQ(call.args[3], y + 40);
                EXPECT_EQ(call.args[4], 37.0);
                EXPECT_EQ(call.args[5], 25.0);
                EXPECT_EQ(call.args[9], double(KColor(255, 255, 255, 255).ToARGB()));
            }
        }
        EXPECT_TRUE(quantity) << "the quantity";
        EXPECT_EQ(badge, c.badge);
    }
    // The tips of the cart and buy-now buttons.
    const struct {
        KWindowBase* hovered;
        int32_t id;
        std::u16string text;
    } tips[] = {{line->m_pCartBtn, 18069, u"T18069"}, {line->m_pBuyNowBtn, 18070, u"T18070"}};
    for (const auto& t : tips) {
        SCOPED_TRACE(t.id);
        KFormattedTextData* tip = nullptr;
        int32_t kind = 0;
        ASSERT_EQ(line->QueryTipData(t.hovered, &tip, &kind, nullptr, -1), 0);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(kind, 3);
        std::u16string shown;
        for (const SFormattedTextItem* item : tip->m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) shown += std::u16string(item->m_strText.View());
        EXPECT_EQ(shown, t.text);
    }
    // Without goods the line has the empty back and no buy-now button.
    line->RefreshLine(0);
    EXPECT_EQ(line->m_strBackPic, KBasicString(u"SHOPPAGE.MAL024"));
    EXPECT_TRUE(line->m_pBuyNowBtn->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
}

// Goods may be given for quantities 1 to 6 of an item without the user
// flags 1, 2, 8, 16, 32 and 64 (4 alone does not matter).
TEST_F(RegionMallTest, IsCanGiveGiftByQuantityAndUserFlags) {
    static uint32_t s_dwFlags = 0;
    ValueScope flags(KIBStuffListLine_CN::s_pfnUserFunctionFlag, +[](uint32_t, uint32_t flag) { return (s_dwFlags & flag) != 0; });
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListLine_CN* line = Line(shop, 0);
    struct SCase {
        int32_t count;
        uint32_t flags;
        bool gift;
    };
    const SCase cases[] = {{0, 0, false}, {6, 0, true},  {7, 0, false}, {1, 1, false},  {1, 2, false},
                           {1, 8, false}, {1, 16, false}, {1, 32, false}, {1, 64, false}, {6, 4, true}};
    for (const SCase& c : cases) {
        line->m_Record.unItemID = kPotion;
        line->m_Record.nBuyCount = c.count;
        s_dwFlags = c.flags;
        EXPECT_EQ(line->IsCanGiveGift(), c.gift) << c.count << " " << c.flags;
    }
    UI().Manager()->DestroyKDialog(shop);
}

// Buy right now: refused while a purchase waits (18014) and for a quantity
// of 0 (box 29105), nothing sent and nothing marked pending; with the gift
// switch the confirmation asks: Gift sends flag 1, Yes flag 0, each one
// message of 24 + 20 n bytes, pending only once sent; the answer 108
// clears it, brings the balances and hands a gift to the gift mail.
TEST_F(RegionMallTest, BuyRightNowAsksInTheConfirmationAndSendsOnlyFromIt) {
    Switches().Set(FO_ENABLENEWIBSHOPGIVEGIFT, 1);
    static std::vector<uint32_t> s_vecGifts;
    s_vecGifts.clear();
    ValueScope mail(CIBShopManager::s_pfnOpenGiftMail,
                    +[](uint32_t item, uint8_t count, uint8_t arg) { s_vecGifts = {item, count, arg}; });
    ValueScope confirmHook(KIBStuffListLine_CN::s_pfnShowBuyConfirm, +[](KIBStuffListLine_CN* line, const KBasicString& text, bool canGift) {
        KOrvanBuyRightNowConfirmDlg* confirm = KOrvanBuyRightNowConfirmDlg::Find();
        if (!confirm) return false;
        confirm->Ask(line, text, canGift);
        return true;
    });
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* confirm = static_cast<KOrvanBuyRightNowConfirmDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBuyRightNowConfirmDlg", 0, 0, 300, 170, 2, 1, 1));
    ASSERT_NE(confirm, nullptr);
    for (int32_t i = 0; i < 3; ++i) Button(confirm);
    confirm->AddClientWindow(u"KRichEditorBase", 0, 0, 260, 80, 0, 1);
    confirm->InitWindow();
    confirm->ShowWindow(eShow_Hide, 0);
    shop->m_bPurchasesBlocked = 0;
    Region().Set(2);
    Catalogue();
    m_pMall->m_qwShowcaseDataVersion = 0x0000000500000007ull;
    m_pMall->SetNewIBStuffPageData(4, 1, 0);
    KIBStuffListLine_CN* line = Line(shop, 0);
    line->OnBuyRightNow();
    EXPECT_TRUE(Sent().Sent().empty()) << "quantity 0: box 29105";
    EXPECT_EQ(m_pMall->bBuyPending, 0);
    line->OnCommand(eCmd_LClick, 1);
    line->OnCommand(eCmd_LClick, 1);
    line->OnCommand(eCmd_LClick, 1);
    m_pMall->bBuyPending = 1;
    line->OnBuyRightNow();
    EXPECT_TRUE(confirm->IsHidden()) << "18014 while a purchase waits";
    m_pMall->bBuyPending = 0;
    line->OnBuyRightNow();
    ASSERT_FALSE(confirm->IsHidden());
    EXPECT_EQ(confirm->m_pRequestLine, line);
    EXPECT_EQ(g_nBoxPending, 0) << "the confirmation holds no question flag";
    EXPECT_EQ(confirm->m_pGiftButton->m_nButtonState, 0);
    EXPECT_EQ(m_pMall->bBuyPending, 0) << "nothing sent yet";
    confirm->OnGiveGift();
    EXPECT_TRUE(confirm->IsHidden());
    const std::vector<SSentGameMessage> bought = SentOf(107);
    ASSERT_EQ(bought.size(), 1u);
    const std::vector<uint8_t> entry{0, 1, 101, 0, 0x8F, 0x13, 0, 0, 0x88, 0x13, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> expected{3, 1, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 7, 0, 0, 0, 5, 0, 0, 0};
    for (int32_t i = 0; i < 3; ++i) expected.insert(expected.end(), entry.begin(), entry.end());
    EXPECT_EQ(bought[0].payload, expected);
    EXPECT_EQ(bought[0].payload.size() + 4, 24u + 60u);
    EXPECT_EQ(m_pMall->bBuyPending, 1);
    // The answer: the balances, the pending flag cleared, the gift mail.
    SIBBuyRightNowResult result;
    result.byMailArg = 2;
    result.byGift = 1;
    result.nBRXMoney = 970;
    result.byGiftCount = 3;
    result.unGiftItemID = 5000;
    CMessageWriter w;
    result.Write(w);
    ASSERT_EQ(Mall(108, std::vector<uint8_t>(w.Data(), w.Data() + w.Length())), 0);
    EXPECT_EQ(m_pMall->bBuyPending, 0);
    EXPECT_EQ(shop->m_strBRXMoney, KBasicString(u"970"));
    EXPECT_EQ(s_vecGifts, (std::vector<uint32_t>{5000, 3, 2}));
    // Yes now: gift flag 0, one unit.
    Sent().Clear();
    line->OnCommand(eCmd_LClick, 2);
    line->OnCommand(eCmd_LClick, 2);
    line->OnBuyRightNow();
    confirm->OnYes();
    ASSERT_EQ(SentOf(107).size(), 1u);
    EXPECT_EQ(SentOf(107)[0].payload[0], 1);
    EXPECT_EQ(SentOf(107)[0].payload[1], 0);
    // A disabled gift button gives nothing.
    Sent().Clear();
    m_pMall->bBuyPending = 0;
    line->OnBuyRightNow();
    confirm->m_pGiftButton->SetButtonDefaultState(2);
    confirm->OnGiveGift();
    EXPECT_TRUE(Sent().Sent().empty());
    confirm->OnCancel();
    EXPECT_EQ(confirm->m_bGiveGift, 0);
    UI().Manager()->DestroyKDialog(confirm);
    UI().Manager()->DestroyKDialog(shop);
}

// Without the gift switch question 29102 asks; yes sends and marks the
// purchase pending; no, and an answer other than yes or no, send nothing
// and leave nothing pending; an answer to a question no longer open sends
// nothing.
TEST_F(RegionMallTest, TheBuyQuestionSendsOnYesOnly) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Region().Set(6);
    Catalogue();
    m_pMall->SetNewIBStuffPageData(4, 1, 0);
    KIBStuffListLine_CN* line = Line(shop, 0);
    const auto ask = [&] {
        line->OnBuyRightNow();
        EXPECT_EQ(g_nBoxPending, 1);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        return box ? std::vector<uint8_t>(box->m_pData, box->m_pData + box->m_nDataSize) : std::vector<uint8_t>{};
    };
    struct SCase {
        int32_t answer;
        size_t sent;
        int32_t pending;
    };
    for (const SCase& c : {SCase{16, 0, 0}, SCase{4, 0, 0}, SCase{8, 1, 1}}) {
        Sent().Clear();
        m_pMall->bBuyPending = 0;
        std::vector<uint8_t> data = ask();
        ASSERT_TRUE(KIBStuffListLine_CN::PendingBuyQuestion().has_value());
        KIBStuffListLine_CN::MessageDlgCallBack_BuyRightNow(line, c.answer, 811, data.data(), int32_t(data.size()));
        EXPECT_EQ(g_nBoxPending, 0) << c.answer;
        EXPECT_EQ(SentOf(107).size(), c.sent) << c.answer;
        EXPECT_EQ(m_pMall->bBuyPending, c.pending) << c.answer;
        // Answered twice: nothing more.
        KIBStuffListLine_CN::MessageDlgCallBack_BuyRightNow(line, 8, 811, data.data(), int32_t(data.size()));
        EXPECT_EQ(SentOf(107).size(), c.sent) << c.answer;
    }
    EXPECT_EQ(SentOf(107)[0].payload.size() + 4, 44u);
    UI().Manager()->DestroyKDialog(shop);
}

// The countdown digits: a day, an hour, a minute and a second show
// 025:01:01; 123 hours 123:00:00; 1000 hours and more 999:59:59. The
// digits count down with the ticked time and ask once at zero; the buy
// buttons are open only while the sale runs with stock left.
TEST_F(RegionMallTest, TheCountdownCountsDownAndAsksOnceAtZero) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->ShowWindow(eShow_Show, 0);
    KIBSpecialSalePage_CN* sale = shop->m_pSpecialSalePage;
    const auto saleMessage = [&](uint8_t state, uint32_t seconds, uint8_t stock) {
        SIBSpecialSaleHead head;
        head.byCount = 2;
        head.byPageCount = 1;
        head.byState = state;
        head.dwValue[0] = seconds;
        std::vector<SIBSpecialSaleEntry> entries(2);
        for (SIBSpecialSaleEntry& e : entries) {
            e.byCategory = 200;
            e.byBundleCount = 1;
            e.unItemID = kPotion;
            e.unPrice = 50;
            e.byMaxBuyCount = stock;
        }
        return Mall(110, Message(head, entries));
    };
    struct SCase {
        uint32_t seconds;
        const char16_t* shown;
    };
    const SCase cases[] = {{86400 + 3600 + 60 + 1, u"025:01:01"}, {123 * 3600, u"123:00:00"},
                           {1000u * 3600, u"999:59:59"}, {4000u * 3600 + 5, u"999:59:59"}, {59, u"000:00:59"}};
    for (const SCase& c : cases) {
        ASSERT_EQ(saleMessage(1, c.seconds, 5), 0);
        ASSERT_FALSE(sale->m_bHidden);
        sale->TickWindow(nullptr, 0.0);
        EXPECT_EQ(sale->CountdownText(), KBasicString(c.shown)) << c.seconds;
    }
    // 59 s: down second by second, one request when the time is out.
    Sent().Clear();
    sale->TickWindow(nullptr, 1.0);
    EXPECT_EQ(sale->CountdownText(), KBasicString(u"000:00:58"));
    for (int32_t i = 0; i < 57; ++i) sale->TickWindow(nullptr, 1.0);
    EXPECT_EQ(sale->CountdownText(), KBasicString(u"000:00:01"));
    EXPECT_TRUE(SentOf(109).empty());
    for (int32_t i = 0; i < 5; ++i) sale->TickWindow(nullptr, 1.0);
    ASSERT_EQ(SentOf(109).size(), 1u);
    EXPECT_EQ(SentOf(109)[0].payload[1], 200);
    // The buy buttons by state and stock.
    struct SState {
        uint8_t state, stock;
        int32_t button;
    };
    for (const SState& s : {SState{1, 5, 0}, SState{1, 0, 2}, SState{0, 5, 2}, SState{2, 5, 2}}) {
        ASSERT_EQ(saleMessage(s.state, 100, s.stock), 0);
        EXPECT_EQ(sale->m_apLine[0]->m_pBuyNowBtn->m_nButtonState, s.state == 2 ? 2 : s.button)
            << int32_t(s.state) << " " << int32_t(s.stock);
    }
    // An empty page reaches the window too: the sale ends there.
    ASSERT_EQ(saleMessage(1, 100, 5), 0);
    ASSERT_EQ(sale->m_byState, 1);
    ASSERT_EQ(Mall(110, Message(SIBSpecialSaleHead{}, std::vector<SIBSpecialSaleEntry>{})), 0);
    EXPECT_EQ(sale->m_byState, 2);
    EXPECT_EQ(sale->m_apLine[0]->m_pBuyNowBtn->m_nButtonState, 2);
    UI().Manager()->DestroyKDialog(shop);
}

// A running sale draws its seven countdown digits (plain windows whose
// picture the page sets) in the live pass, where a digit that changed
// every second shows without a dirty notice; the cache never holds them.
TEST_F(RegionMallTest, TheRunningSaleDrawsItsCountdownDigits) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->ShowWindow(eShow_Show, 0);
    KIBSpecialSalePage_CN* sale = shop->m_pSpecialSalePage;
    SIBSpecialSaleHead head;
    head.byCount = 1;
    head.byPageCount = 1;
    head.byState = 1;
    head.dwValue[0] = 3600 + 2 * 60 + 3;
    std::vector<SIBSpecialSaleEntry> entries(1);
    entries[0].byCategory = 200;
    entries[0].byBundleCount = 1;
    entries[0].unItemID = kPotion;
    entries[0].unPrice = 50;
    ASSERT_EQ(Mall(110, Message(head, entries)), 0);
    sale->TickWindow(nullptr, 0.0);
    ASSERT_EQ(sale->CountdownText(), KBasicString(u"001:02:03"));
    for (int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        EngineTestRenderer renderer;
        sale->RenderWindow(KPoint{5, 6}, mode);
        if (mode == 1) {
            EXPECT_TRUE(TilePlaces(renderer, u"SHOPPAGE.MAL100CN").empty());
            continue;
        }
        const int32_t x = 5 + sale->m_nX, y = 6 + sale->m_nY;
        const char16_t* const pictures[7] = {u"SHOPPAGE.MAL100CN", u"SHOPPAGE.MAL100CN", u"SHOPPAGE.MAL101CN",
                                             u"SHOPPAGE.MAL100CN", u"SHOPPAGE.MAL102CN", u"SHOPPAGE.MAL100CN",
                                             u"SHOPPAGE.MAL103CN"};
        for (int32_t i = 0; i < 7; ++i) {
            KWindowBase* digit = sale->m_apDigit[i];
            ASSERT_NE(digit, nullptr);
            bool drawn = false;
            for (const auto& place : TilePlaces(renderer, pictures[i]))
                drawn = drawn || place == std::pair<double, double>{double(x + digit->m_nX), double(y + digit->m_nY)};
            EXPECT_TRUE(drawn) << "digit " << i;
        }
    }
    UI().Manager()->DestroyKDialog(shop);
}

// A sale line of another money kind draws child 3's picture as its money
// icon 9 right of and 2 below the line's corner, whatever place the layout
// gives that window on the line.
TEST_F(RegionMallTest, TheSaleLinesMoneyIconSitsAtItsPlaceWhereverTheLayoutPutsItsWindow) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSaleLine_CN* line = shop->m_pSpecialSalePage->m_apLine[0];
    ASSERT_TRUE(line && line->m_pMoneyPic);
    SIBStuffData record;
    record.byMoneyKind = 1;
    line->SetData(record);
    line->m_bFilled = 1;
    ASSERT_TRUE(GiveBackPicture(line->m_pMoneyPic, u"T.SALEMONEY", 16.0f, 16.0f));
    line->m_pMoneyPic->m_nX = 150;  // away from the line's corner
    line->m_pMoneyPic->m_nY = 90;
    line->m_nX = 40;
    line->m_nY = 30;
    EngineTestRenderer renderer;
    line->RenderWindow(KPoint{5, 6}, 1);
    EXPECT_TRUE(DrewTileAt(renderer, u"T.SALEMONEY", 5.0 + 40.0 + 9.0, 6.0 + 30.0 + 2.0));
}

// The sale line and the sale page end with the base drawing: their
// children and their own static texts (a layout's caption on them), each at
// its place in the window. An empty line draws its back picture alone.
TEST_F(RegionMallTest, TheSaleLineAndPageDrawTheirOwnStaticTexts) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSalePage_CN* page = shop->m_pSpecialSalePage;
    KIBSpecialSaleLine_CN* line = page->m_apLine[0];
    ASSERT_NE(line, nullptr);
    const KColor white{255, 255, 255, 255};
    line->AddStaticText(KBasicString(u"Line label"), 12, 100, white, white);
    page->AddStaticText(KBasicString(u"Page label"), 30, 8, white, white);
    line->m_nX = 40;
    line->m_nY = 30;
    page->m_bHidden = 0;
    const auto drewAt = [](EngineTestRenderer& renderer, const char16_t* text, double x, double y) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text && call.args[0] == x && call.args[1] == y) return true;
        return false;
    };
    struct SCase {
        int32_t filled;
        bool lineText;
    };
    for (const SCase& c : {SCase{1, true}, SCase{0, false}}) {
        SCOPED_TRACE(c.filled);
        line->m_bFilled = c.filled;
        EngineTestRenderer renderer;
        line->RenderWindow(KPoint{5, 6}, 1);
        EXPECT_EQ(drewAt(renderer, u"Line label", 5.0 + 40.0 + 12.0, 6.0 + 30.0 + 100.0), c.lineText);
    }
    EngineTestRenderer renderer;
    page->RenderWindow(KPoint{5, 6}, 1);
    EXPECT_TRUE(drewAt(renderer, u"Page label", 5.0 + page->m_nX + 30.0, 6.0 + page->m_nY + 8.0));
    UI().Manager()->DestroyKDialog(shop);
}

// A sale line's item picture answers the item tip and then the comparison
// tip (the worn item) in two records: the second question leaves the first
// tip as it was.
TEST_F(RegionMallTest, ASaleLineKeepsItsItemTipAndComparisonTipApart) {
    static KFormattedTextData s_Item, s_Worn;
    s_Item.Clear();
    s_Item.AddNewLineString(KBasicString(u"item"), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    s_Worn.Clear();
    s_Worn.AddNewLineString(KBasicString(u"worn"), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    ValueScope tips(KOrvanIBShopDlg::s_pfnItemTip, +[](uint32_t, bool worn) { return worn ? &s_Worn : &s_Item; });
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSaleLine_CN* line = shop->m_pSpecialSalePage->m_apLine[0];
    ASSERT_TRUE(line && line->m_pIcon);
    SIBStuffData record;
    record.unItemID = 3201;
    line->SetData(record);
    const auto text = [](const KFormattedTextData* tip) {
        std::u16string shown;
        for (const SFormattedTextItem* item : tip->m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) shown += std::u16string(item->m_strText.View());
        return shown;
    };
    KFormattedTextData* first = nullptr;
    ASSERT_EQ(line->QueryTipData(line->m_pIcon, &first, nullptr, nullptr, -1), 0);
    ASSERT_NE(first, nullptr);
    auto* manager = Singletons().Fresh<CTipManager>();
    manager->m_bQueryingTip2 = 1;
    KFormattedTextData* second = nullptr;
    ASSERT_EQ(line->QueryTipData(line->m_pIcon, &second, nullptr, nullptr, -1), 0);
    manager->m_bQueryingTip2 = 0;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(text(second), u"worn");
    EXPECT_EQ(text(first), u"item") << "the first tip is not overwritten by the comparison";
    UI().Manager()->DestroyKDialog(shop);
}

// A sale line's buy-now button tips UI text 7065 on one line wrapped at 290
// pixels while it is enabled (sale running, stock left); a disabled button
// gives no tip.
TEST_F(RegionMallTest, ASaleLinesBuyNowButtonTipsOnlyWhileEnabled) {
    SetUIStrings({{7065, u"buy one at once"}});
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSaleLine_CN* line = shop->m_pSpecialSalePage->m_apLine[0];
    ASSERT_TRUE(line && line->m_pBuyNowBtn);
    SIBStuffData record;
    record.unItemID = 3201;
    record.byMaxBuyCount = 3;
    line->SetData(record);
    struct Case {
        int32_t state;
        int expected;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        CIBShopManager::Instance()->m_nSpecialSaleState = c.state;
        line->RefreshLine(1);
        KFormattedTextData* tip = nullptr;
        int32_t kind = 0;
        EXPECT_EQ(line->QueryTipData(line->m_pBuyNowBtn, &tip, &kind, nullptr, -1), c.expected) << "state " << c.state;
        if (c.expected != 0) continue;
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(kind, 3);
        std::u16string shown;
        int32_t width = 0;
        for (const SFormattedTextItem* item : tip->m_vecItems)
            if (item && item->m_nType == SFormattedTextItem::eText) {
                shown += std::u16string(item->m_strText.View());
                width = item->m_nCutWidth;
            }
        EXPECT_EQ(shown, u"buy one at once");
        EXPECT_EQ(width, 290);
    }
    CIBShopManager::Instance()->m_nSpecialSaleState = 2;
    UI().Manager()->DestroyKDialog(shop);
}

// A sale line's race label: the suffix (18043) ends at x + 315, y + 27 in
// white and the race's text (18038 + race - 1) stands right before it in
// the race's colour; a sale price brings the sale badge (effect-UI 811,
// entry 3) at (x + 264, y), and new goods the "new" badge (entry 4) at
// (x, y + 40).
TEST_F(RegionMallTest, ASaleLineDrawsItsRaceLabelAndBadgesWhereTheyStand) {
    using Effect = bool (*)(uint32_t, int32_t, KBasicString&);
    ValueScope<Effect> effect(KOrvanIBShopDlg::s_pfnEffectPicture, +[](uint32_t kind, int32_t n, KBasicString& out) {
        if (kind != 811 || (n != 3 && n != 4)) return false;
        out = KBasicString(n == 3 ? u"FX.SALEBADGE" : u"FX.NEWBADGE");
        return true;
    });
    NumberedStringTable strings(Singletons(), {18038, 18039, 18040, 18041, 18042, 18043});
    ASSERT_EQ(strings.InitResult(), 0);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSaleLine_CN* line = shop->m_pSpecialSalePage->m_apLine[0];
    ASSERT_NE(line, nullptr);
    line->InitWindow();
    ASSERT_EQ(line->m_strSuffix, KBasicString(u"T18043"));
    line->m_nX = 40;
    line->m_nY = 30;
    const double x = 5 + 40, y = 6 + 30;
    SIBStuffData r;
    r.strName = u"Lamp";
    r.strPrice = u"12";
    r.strSalePrice = u"7";
    r.byRace = 2;
    r.bSalePrice = 1;
    r.bNew = 1;
    line->SetData(r);
    line->RefreshLine(1);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 2.0f;  // six characters: 12 pixels at size 14
    line->RenderWindow(KPoint{5, 6}, 1);
    const auto* suffix = DrawnText(renderer, u"T18043");
    ASSERT_NE(suffix, nullptr);
    EXPECT_EQ(suffix->args[0], x + 315 - 12);
    EXPECT_EQ(suffix->args[1], y + 27);
    EXPECT_EQ(suffix->args[2], double(KColor(255, 255, 255, 255).ToARGB()));
    const auto* race = DrawnText(renderer, u"T18039");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->args[0], x + 315 - 24);
    EXPECT_EQ(race->args[1], y + 27);
    EXPECT_EQ(race->args[2], double(KColor(255, 0, 199, 55).ToARGB()));
    EXPECT_EQ(race->args[5], 14.0);
    EXPECT_TRUE(DrewTileAt(renderer, u"FX.SALEBADGE", x + 264, y));
    EXPECT_TRUE(DrewTileAt(renderer, u"FX.NEWBADGE", x, y + 40));
    for (const auto& call : renderer.Calls("DrawTileName")) {
        if (call.text == u"FX.SALEBADGE") EXPECT_EQ(std::make_pair(call.args[4], call.args[5]), std::make_pair(53.0, 32.0));
        if (call.text == u"FX.NEWBADGE") EXPECT_EQ(std::make_pair(call.args[4], call.args[5]), std::make_pair(37.0, 25.0));
    }
    UI().Manager()->DestroyKDialog(shop);
}

// A sale line's drawing: the name at +9, +4; the money picture at +9, +20
// with its price offset; the strike bar at y + 28 (1.5 times past 20 pixels
// of price); the price at offset + 9, +24; the stock at +12, +125 in black;
// a sale price in green at +39 plus the price's width, or else an active
// third price at +246 with its badge at +259.
TEST_F(RegionMallTest, ASaleLineDrawsItsPricesAndStock) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSaleLine_CN* line = shop->m_pSpecialSalePage->m_apLine[0];
    ASSERT_NE(line, nullptr);
    line->m_nX = 40;
    line->m_nY = 30;
    const int32_t x = 5 + 40, y = 6 + 30;
    struct SCase {
        uint8_t kind;
        int32_t sale, third;
        float charWidth;
        const char16_t* money;
        int32_t offset;
        const char16_t* bar;
        float barScale;
    };
    const SCase cases[] = {
        {0, 1, 0, 10.0f, u"SHOPPAGE.MAL053", 18, u"SHOPPAGE.MAL056", 1.0f},
        {2, 0, 1, 10.5f, u"SHOPPAGE.MAL054", 22, u"SHOPPAGE.MAL062", 1.5f},
    };
    m_pMall->bPrice3Active = 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SIBStuffData r;
        r.strName = u"Lamp";
        r.strPrice = u"12";
        r.strSalePrice = u"7";
        r.strPrice3 = u"9";
        r.byMoneyKind = c.kind;
        r.byMaxBuyCount = 4;
        r.bSalePrice = c.sale;
        r.bPrice3 = c.third;
        line->m_strStockFormat = u"Left %d";
        line->SetData(r);
        line->RefreshLine(1);
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = c.charWidth;
        line->RenderWindow(KPoint{5, 6}, 0);
        const auto text = [&](std::u16string_view t) { return DrawnText(renderer, t); };
        const auto* name = text(u"Lamp");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->args[0], x + 9.0);
        EXPECT_EQ(name->args[1], y + 4.0);
        EXPECT_TRUE(DrewTileAt(renderer, c.money, x + 9.0, y + 20.0));
        EXPECT_TRUE(DrewTileAt(renderer, c.bar, double(x + c.offset + (c.barScale > 1.0f ? 5 : 7)), y + 28.0));
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == c.bar) EXPECT_EQ(call.args[6], double(c.barScale));
        const auto* price = text(u"12");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->args[0], double(x + c.offset + 9));
        EXPECT_EQ(price->args[1], y + 24.0);
        EXPECT_EQ(line->m_strStock, KBasicString(u"Left 4"));
        const auto* stock = text(u"Left 4");
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->args[0], x + 12.0);
        EXPECT_EQ(stock->args[1], y + 125.0);
        EXPECT_EQ(stock->args[2], double(KColor{255, 0, 0, 0}.ToARGB()));
        const auto* sale = text(u"7");
        EXPECT_EQ(sale != nullptr, c.sale != 0);
        if (sale) {
            EXPECT_EQ(sale->args[0], double(x + 39 + int32_t(2 * c.charWidth)));
            EXPECT_EQ(sale->args[1], y + 24.0);
            EXPECT_EQ(sale->args[2], double(KColor{255, 0, 220, 0}.ToARGB()));
            EXPECT_EQ(sale->args[5], 16.0);
        }
        const auto* third = text(u"9");
        EXPECT_EQ(third != nullptr, c.third != 0);
        if (third) {
            EXPECT_EQ(third->args[0], x + 246.0);
            EXPECT_EQ(third->args[1], double(y));
            EXPECT_EQ(third->args[2], double(KColor{255, 255, 107, 215}.ToARGB()));
            EXPECT_TRUE(DrewTileAt(renderer, u"SHOPPAGE.MAL061", x + 259.0, double(y)));
        }
    }
    m_pMall->bPrice3Active = 0;
    UI().Manager()->DestroyKDialog(shop);
}

// The sale page's page number ("1/3") stands centred on x + 566 at y + 482
// of the page, at size 14, in white at the page's alpha, whatever place its
// pager buttons have.
TEST_F(RegionMallTest, TheSalePageDrawsItsPageNumberCentredUnderItsLines) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSalePage_CN* sale = shop->m_pSpecialSalePage;
    ASSERT_NE(sale, nullptr);
    ASSERT_EQ(Mall(110, RunningSale(3, 3, 2)), 0);
    ASSERT_EQ(sale->m_strPage, KBasicString(u"1/3"));
    sale->m_nX = 40;
    sale->m_nY = 30;
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 4.0f;  // "1/3": 12 pixels at size 14
    sale->RenderWindow(KPoint{5, 6}, 1);
    const RecordingRenderInterface::Call* page = DrawnText(renderer, u"1/3");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args[0], 5.0 + 40.0 + 566.0 - 6.0);
    EXPECT_EQ(page->args[1], 6.0 + 30.0 + 482.0);
    EXPECT_EQ(page->args[2], double(KColor(sale->GetAlphaLevel(0), 255, 255, 255).ToARGB()));
    EXPECT_EQ(page->args[5], 14.0);
    UI().Manager()->DestroyKDialog(shop);
}

// The sale line's description: at most 42 characters keep text size 18,
// a longer one takes size 14 and lifts the editor by 5 once; a later short
// one puts it back. Three goods fill the two lines only, the pager naming
// page 1 of the server's count; a race-bound item takes its race's label colour.
TEST_F(RegionMallTest, TheSaleLineFitsItsDescriptionAndTheSaleShowsTwoGoods) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBSpecialSalePage_CN* sale = shop->m_pSpecialSalePage;
    KIBSpecialSaleLine_CN* line = sale->m_apLine[0];
    ASSERT_NE(line->m_pDesc, nullptr);
    const int32_t top = line->m_pDesc->m_nY;
    const uint8_t rowHeight = line->m_pDesc->m_byRowHeight;
    struct SCase {
        size_t length;
        int32_t size, lift;
    };
    for (const SCase& c : {SCase{42, 18, 0}, SCase{43, 14, -5}, SCase{60, 14, -5}, SCase{10, 18, 0}}) {
        SIBStuffData record;
        record.strDesc = KBasicString(std::u16string(c.length, u'd').c_str());
        line->SetData(record);
        // The text size changes; the rows keep the layout's height.
        EXPECT_EQ(line->m_pDesc->m_nFontSize, c.size) << c.length;
        EXPECT_EQ(line->m_pDesc->m_byRowHeight, rowHeight) << c.length;
        EXPECT_EQ(line->m_pDesc->m_nY - top, c.lift) << c.length;
        EXPECT_EQ(line->m_nDescShift, c.lift) << c.length;
    }
    SIBStuffData elf;
    elf.byRace = 2;
    line->SetData(elf);
    EXPECT_EQ(line->m_dwRaceColor, KIBStuffListLine::RaceColorWord(2));

    ASSERT_EQ(Mall(110, RunningSale(3, 3, 2)), 0);
    EXPECT_EQ(sale->m_strPage, KBasicString(u"1/3"));
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sale->m_apLine[i]->m_bFilled, 1) << i;
        EXPECT_EQ(sale->m_apLine[i]->m_Record.unStuffID, 10u + uint32_t(i)) << i;
    }
    EXPECT_FALSE(sale->m_pPrevBtn->IsHidden());
    EXPECT_FALSE(sale->m_pNextBtn->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
}

// The special sale's buy: one unit asked; yes sends 44 bytes and only then
// marks the purchase pending; no asks for the goods page again; any other
// answer is taken as no without a request.
TEST_F(RegionMallTest, TheSpecialSaleBuysOneUnitOnYes) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(Mall(110, RunningSale(1, 1, 3)), 0);
    KIBSpecialSaleLine_CN* line = shop->m_pSpecialSalePage->m_apLine[0];
    struct SCase {
        int32_t answer;
        size_t bought, asked;
        int32_t pending;
    };
    for (const SCase& c : {SCase{4, 0, 0, 0}, SCase{16, 0, 1, 0}, SCase{8, 1, 0, 1}}) {
        Sent().Clear();
        m_pMall->bBuyPending = 0;
        line->OnBuyRightNow();
        KMessageBox* box = UI().Manager()->GetMessageBox();
        ASSERT_NE(box, nullptr);
        std::vector<uint8_t> data(box->m_pData, box->m_pData + box->m_nDataSize);
        KIBSpecialSaleLine_CN::MessageDlgCallBack_BuyRightNow(line, c.answer, 811, data.data(), int32_t(data.size()));
        EXPECT_EQ(SentOf(107).size(), c.bought) << c.answer;
        EXPECT_EQ(SentOf(109).size(), c.asked) << c.answer;
        EXPECT_EQ(m_pMall->bBuyPending, c.pending) << c.answer;
        EXPECT_EQ(g_nBoxPending, 0);
    }
    EXPECT_EQ(SentOf(107)[0].payload.size() + 4, 44u);
    UI().Manager()->DestroyKDialog(shop);
}

// Region 4: the wallet tab sends 28/116 and shows the placeholder until the
// balance (28/40 kind 2) comes. An exchange of 500 costs 50 points: a
// balance of 49 offers the recharge page, 50 asks and yes sends 28/115
// with 500; nothing chosen sends nothing. A link asks 29100 and yes opens
// string 18064 through the opener; an address that is not http(s) is
// logged and not opened.
TEST_F(RegionMallTest, TheWalletAsksForItsBalanceExchangesAndOpensTheRechargePage) {
    Region().Set(4);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBMyWalletPage_CN* wallet = shop->m_pWalletPage;
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->m_nRequired, 10) << "entry 0 chosen at set-up (the choice's notification)";
    shop->OnShowMyWallet_History();
    ASSERT_EQ(SentOf(116).size(), 1u);
    EXPECT_EQ(SentOf(116)[0].payload, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}));
    EXPECT_EQ(wallet->m_nBalance, -1);
    EXPECT_EQ(wallet->BalanceText(), wallet->m_astrText[12]);
    ASSERT_EQ(Mall(40, [] {
                  CMessageWriter w;
                  SIBMoneyRecord{2, 0, 49}.Write(w);
                  return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
              }()),
              0);
    EXPECT_EQ(wallet->m_nBalance, 49);
    wallet->OnCommand(KIBMyWalletPage_CN::kEventSelect, 2);
    EXPECT_EQ(wallet->m_nChosen, 500);
    EXPECT_EQ(wallet->m_nRequired, 50);
    wallet->OnExchangeGemPoint();
    EXPECT_EQ(g_nBoxPending, 0) << "18104: no question flag";
    wallet->UpdateMyWalletData(50, KBasicString());
    wallet->OnExchangeGemPoint();
    EXPECT_EQ(g_nBoxPending, 1);
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    std::vector<uint8_t> data(box->m_pData, box->m_pData + box->m_nDataSize);
    KIBMyWalletPage_CN::OnConfirmExchangeGemPoint(wallet, 8, 811, data.data(), int32_t(data.size()));
    ASSERT_EQ(SentOf(115).size(), 1u);
    EXPECT_EQ(SentOf(115)[0].payload, (std::vector<uint8_t>{0xF4, 0x01, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}));
    Sent().Clear();
    wallet->OnCommand(KIBMyWalletPage_CN::kEventSelect, 7);
    wallet->OnExchangeGemPoint();
    EXPECT_EQ(g_nBoxPending, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "nothing chosen, nothing exchanged";
    // The links: string 18064 from the tables.
    Region().Set(0);
    RecordingUrlOpener opener;
    const auto strings = [&](const std::string& address) {
        GameTextTables tables;
        tables.m_Files[GameTextTables::kBase] += "18064\tx\t0\t0\n";
        tables.m_Files[GameTextTables::kHome] += "18064\t" + address + "\n";
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    };
    struct SCase {
        const char* address;
        std::vector<std::string> opened;
    };
    const SCase cases[] = {{"http://127.0.0.1:9/recharge", {"http://127.0.0.1:9/recharge"}},
                           {"file:///etc/passwd", {}},
                           {"cmd /c start evil", {}}};
    for (const SCase& c : cases) {
        RecordingUrlOpener::Opened().clear();
        strings(c.address);
        SHyperLinkData link;
        link.m_nValue = 1;
        wallet->OnCommand((29u << 16) | 1u, reinterpret_cast<intptr_t>(&link));
        EXPECT_EQ(g_nBoxPending, 1);
        box = UI().Manager()->GetMessageBox();
        ASSERT_NE(box, nullptr);
        data.assign(box->m_pData, box->m_pData + box->m_nDataSize);
        KLogCapture log;
        KIBMyWalletPage_CN::OnConfirmRecharge(wallet, 8, 811, data.data(), int32_t(data.size()));
        EXPECT_EQ(g_nBoxPending, 0);
        EXPECT_EQ(RecordingUrlOpener::Opened(), c.opened) << c.address;
        if (c.opened.empty()) EXPECT_TRUE(log.Contains(u"not opened")) << log.Dump();
    }
    UI().Manager()->DestroyKDialog(shop);
}

// A link's tip request: with a link the page's link tip is emptied; with
// none, while debug texts are on, the page writes its debug line to the
// chat (nothing while they are off).
TEST_F(RegionMallTest, AnEmptyLinkTipWritesTheWalletsDebugLine) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBMyWalletPage_CN* wallet = shop->m_pWalletPage;
    ASSERT_NE(wallet, nullptr);
    const uint32_t tip = (uint32_t(KIBMyWalletPage_CN::kLinkKind) << 16) | uint32_t(KIBMyWalletPage_CN::kEventLinkTip);
    chat.Take();
    for (bool on : {false, true}) {
        DebugLevel().Show(on);
        wallet->OnCommand(tip, 0);
        EXPECT_EQ(chat.Take(), on ? std::vector<std::u16string>{u"Debug：KIBMyWalletPage_CN::OnCommand() "
                                                                u"eSubCmd_HyperLink_LinkString NULL"}
                                  : std::vector<std::u16string>{})
            << on;
    }
    SHyperLinkData link;
    wallet->OnCommand(tip, reinterpret_cast<intptr_t>(&link));
    EXPECT_TRUE(chat.Take().empty()) << "a link's tip writes nothing";
    UI().Manager()->DestroyKDialog(shop);
}

// Result 6 of 28/16 in region 4 asks the recharge question (type 24, the
// window its owner, tag 811, the question flag set) only while the window
// is shown and no question is open; else the game message stands alone.
TEST_F(RegionMallTest, TheRechargeQuestionOfResultSixAsksOnlyOverTheShownWindow) {
    Region().Set(4);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    const auto result6 = [&] {
        CMessageWriter w;
        SIBResultRecord{6}.Write(w);
        return Mall(16, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
    };
    const struct {
        bool shown;
        int32_t pending;
        bool asked;
    } cases[] = {{false, 0, false}, {true, 1, false}, {true, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << c.pending);
        UI().Manager()->CloseMsgBox();
        g_nBoxPending = c.pending;
        shop->ShowWindow(c.shown ? eShow_Show : eShow_Hide, 0);
        ASSERT_EQ(result6(), 0);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        const bool asked = box && !box->IsHidden() && box->m_nMsgBoxTag == 811;
        EXPECT_EQ(asked, c.asked);
        if (!c.asked) continue;
        EXPECT_EQ(box->m_wMsgType, 24);
        EXPECT_EQ(box->m_pCallBackOwner, shop);
        EXPECT_EQ(g_nBoxPending, 1);
    }
    UI().Manager()->CloseMsgBox();
    UI().Manager()->DestroyKDialog(shop);
}

// Region 5's short wallet page: its link button asks UI text 29100 (type
// 24, tag 811) under the player's question flag, and a second click while
// the question is open asks nothing; any answer clears the flag, only yes
// (8) opens string 18064.
TEST_F(RegionMallTest, TheShortWalletPageAsksOnceAndOpensTheAddressOnYes) {
    UI().Manager()->SetUIStringCallback(+[](int32_t id, KBasicString* out) -> int32_t {
        if (out) out->sprintf(u"ui %d", id);
        return 0;
    });
    // The address from the tables of region 0; the page is region 5's.
    Region().Set(0);
    GameTextTables tables;
    tables.m_Files[GameTextTables::kBase] += "18064\tx\t0\t0\n";
    tables.m_Files[GameTextTables::kHome] += "18064\thttp://127.0.0.1:9/wallet\n";
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    Region().Set(5);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* page = dynamic_cast<KIBMyWalletPage_R5*>(shop->m_vecChild[12]);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pLinkButton, nullptr);
    RecordingUrlOpener opener;
    const struct {
        int32_t answer;
        std::vector<std::string> opened;
    } cases[] = {{16, {}}, {8, {"http://127.0.0.1:9/wallet"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        RecordingUrlOpener::Opened().clear();
        page->m_pLinkButton->OnAction(KPoint{0, 0}, KPoint{0, 0});
        EXPECT_EQ(g_nBoxPending, 1);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_nMsgBoxTag, 811);
        EXPECT_EQ(box->m_wMsgType, 24);
        EXPECT_EQ(box->m_pCallBackOwner, page);
        KBasicString text;
        if (box->m_pEditor) box->m_pEditor->DebugGetVecSeparateText(text);
        EXPECT_NE(std::u16string(text.View()).find(u"ui 29100"), std::u16string::npos) << std::u16string(text.View()).size();
        box->m_nMsgBoxTag = 0;
        page->m_pLinkButton->OnAction(KPoint{0, 0}, KPoint{0, 0});
        EXPECT_EQ(box->m_nMsgBoxTag, 0) << "the open question is not asked again";
        KIBMyWalletPage_R5::OnConfirmLinkToWeb(page, c.answer, 811, nullptr, 0);
        EXPECT_EQ(g_nBoxPending, 0);
        EXPECT_EQ(RecordingUrlOpener::Opened(), c.opened);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// A wallet page's text hands the leaving cursor to its page, which hides
// the tip windows (a hyperlink's tip is not left standing once the cursor
// is off the text); both page forms do.
TEST_F(RegionMallTest, TheWalletPagesHideTheTipWhenTheCursorLeavesTheirText) {
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    const struct {
        const char16_t* cls;
        const char* name;
    } cases[] = {{u"KIBMyWalletPage_CN", "the wallet page"}, {u"KIBMyWalletPage_R5", "the short wallet page"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KWindowBase* page = shop->AddClientWindow(c.cls, 20, 30, 310, 480, 0, 0);
        ASSERT_NE(page, nullptr);
        KWindowBase* text = page->AddClientWindow(u"KOrvanRichEditor", 0, 60, 200, 60, 0, 1);
        ASSERT_NE(text, nullptr);
        UI().Manager()->ShowDialog(eShow_Show, 0, 0);
        ASSERT_FALSE(UI().Manager()->GetTip()->IsHidden());
        text->OnLeaveWindow();
        EXPECT_TRUE(UI().Manager()->GetTip()->IsHidden()) << "the tip stays after the cursor left the text";
    }
    UI().Manager()->DestroyKDialog(shop);
}

// Region 5's short wallet page: its information text (UI text 7072) goes
// through the chat formatter except in an English region; it draws its back
// picture at its corner, the caption (UI text 7050) 75 right and 29 down in
// size 14, black of the page's alpha, then its children and its own static
// texts.
TEST_F(RegionMallTest, TheShortWalletPageFormatsItsInformationAndDrawsItsCaption) {
    UI().Manager()->SetUIStringCallback(+[](int32_t id, KBasicString* out) -> int32_t {
        if (out) out->sprintf(u"ui %d", id);
        return 0;
    });
    ValueScope formatter(SChatLineHooks::s_pfnAttachNoBrackets, +[](KBasicString& text) { text += u" [formatted]"; });
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    const auto makePage = [&] {
        auto* page = dynamic_cast<KIBMyWalletPage_R5*>(shop->AddClientWindow(u"KIBMyWalletPage_R5", 20, 30, 310, 480, 0, 0));
        if (!page) return page;
        page->AddClientWindow(u"KRichEditorBase", 0, 60, 200, 60, 0, 1);
        Button(page);
        page->InitWindow();
        return page;
    };
    const struct {
        int32_t region;
        bool formatted;
    } cases[] = {{5, true}, {0, true}, {3, false}, {6, false}, {7, false}};
    KIBMyWalletPage_R5* page = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        page = makePage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->m_pInfoText, nullptr);
        EXPECT_EQ(page->m_strCaption, KBasicString(u"ui 7050"));
        KBasicString info;
        page->m_pInfoText->DebugGetVecSeparateText(info);
        const std::u16string shown(info.View());
        EXPECT_NE(shown.find(u"ui 7072"), std::u16string::npos) << shown.size();
        EXPECT_EQ(shown.find(u"[formatted]") != std::u16string::npos, c.formatted);
    }
    ASSERT_TRUE(GiveBackPicture(page, u"T.SHORTWALLET", 310.0f, 480.0f));
    page->AddStaticText(KBasicString(u"own text"), 4, 5, KColor{255, 0, 0, 0}, KColor{255, 0, 0, 0});
    EngineTestRenderer renderer;
    page->RenderWindow(KPoint{5, 6}, 1);
    EXPECT_TRUE(DrewTileAt(renderer, u"T.SHORTWALLET", 5.0 + 20.0, 6.0 + 30.0));
    const KColor black{page->GetAlphaLevel(0), 0, 0, 0};
    bool caption = false, ownText = false;
    for (const auto& call : renderer.m_vecCalls) {
        if (call.name == "DrawText" && call.text == u"ui 7050") {
            caption = true;
            EXPECT_EQ(call.args[0], 5.0 + 20.0 + 75.0);
            EXPECT_EQ(call.args[1], 6.0 + 30.0 + 29.0);
            EXPECT_EQ(call.args[2], double(black.ToARGB()));
            EXPECT_EQ(call.args[5], 14.0);
        }
        if (call.text.find(u"own text") != std::u16string::npos) ownText = true;
    }
    EXPECT_TRUE(caption) << "the caption";
    EXPECT_TRUE(ownText) << "the page's own static text (the window's default drawing)";
    UI().Manager()->DestroyKDialog(shop);
}

// The wallet page draws its texts at their places in size 14, black at the
// page's alpha: the heading 7050 at (75, 29), the explanations 18066-18068
// at (23, 77), (23, 97), (23, 117), 7051 at (23, 142), the balance (7052
// with the points, or the placeholder 21048 while it is negative) at
// (70, 165), 7057 at (23, 193) and the required points (7058) centred on
// 155 at y 245 while an amount is chosen; its links carry 7053, and 7059
// before 7060.
TEST_F(RegionMallTest, TheWalletPageDrawsItsTextsWhereTheyStand) {
    UI().Manager()->SetUIStringCallback(+[](int32_t id, KBasicString* out) -> int32_t {
        if (!out) return 0;
        if (id == 7052) *out = KBasicString(u"balance %d");
        else if (id == 7058) *out = KBasicString(u"need %d");
        else if (id == 21048) *out = KBasicString(u"waiting");
        else out->sprintf(u"ui %d", id);
        return 0;
    });
    NumberedStringTable strings(Singletons(), {18066, 18067, 18068});
    ASSERT_EQ(strings.InitResult(), 0);
    Region().Set(6);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBMyWalletPage_CN* wallet = shop->m_pWalletPage;
    ASSERT_NE(wallet, nullptr);
    wallet->MoveTo(20, 30, 0);
    wallet->ShowWindow(eShow_Show, 0);
    KBasicString link;
    ASSERT_NE(wallet->m_pLink0, nullptr);
    wallet->m_pLink0->DebugGetVecSeparateText(link);
    EXPECT_NE(std::u16string(link.View()).find(u"ui 7053"), std::u16string::npos);
    link = KBasicString();
    wallet->m_pLink1->DebugGetVecSeparateText(link);
    const std::u16string second(link.View());
    EXPECT_LT(second.find(u"ui 7059"), second.find(u"ui 7060"));
    EXPECT_NE(second.find(u"ui 7060"), std::u16string::npos);
    struct SCase {
        int32_t balance;
        int32_t choice;
        std::u16string shownBalance;
        std::u16string required;  // empty: none drawn
    };
    const SCase cases[] = {{49, 2, u"balance 49", u"need 50"}, {-1, 0, u"waiting", u"need 10"}, {7, 9, u"balance 7", u""}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.balance);
        wallet->UpdateMyWalletData(c.balance, KBasicString());
        wallet->OnCommand(KIBMyWalletPage_CN::kEventSelect, c.choice);
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 1.0f;
        // The page's own texts only: its children (the links, the choice)
        // draw their own.
        for (int32_t i = 0; i < wallet->m_vecChild.Count(); ++i) wallet->m_vecChild[i]->m_bHidden = 1;
        wallet->RenderWindow(KPoint{5, 6}, 0);
        const double x = 5 + 20, y = 6 + 30;
        const double black = double(KColor(wallet->GetAlphaLevel(0), 0, 0, 0).ToARGB());
        std::vector<std::tuple<std::u16string, double, double>> drawn;
        for (const auto& call : renderer.m_vecCalls) {
            if (call.name != "DrawText") continue;
            EXPECT_EQ(call.args[2], black);
            EXPECT_EQ(call.args[5], 14.0);
            drawn.emplace_back(call.text, call.args[0] - x, call.args[1] - y);
        }
        std::vector<std::tuple<std::u16string, double, double>> expected = {
            {u"ui 7050", 75, 29},  {u"T18066", 23, 77},         {u"T18067", 23, 97}, {u"T18068", 23, 117},
            {u"ui 7051", 23, 142}, {c.shownBalance, 70, 165}, {u"ui 7057", 23, 193}};
        // Centred on 155: its left edge is 155 less half its width.
        if (!c.required.empty()) expected.emplace_back(c.required, 155 - double(c.required.size() / 2), 245);
        EXPECT_EQ(drawn, expected);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The confirmation without the mall window or without a goods line: Yes
// and Gift only close it (nothing is sent, the flag stays as it was);
// Escape (OnCancel) after a gift puts the flag back to 0 and hides the
// dialog; the exit button closes it and cancels.
TEST_F(RegionMallTest, TheBuyConfirmationWithoutAMallOrLineOnlyCloses) {
    auto* confirm = static_cast<KOrvanBuyRightNowConfirmDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBuyRightNowConfirmDlg", 0, 0, 300, 170, 2, 1, 1));
    ASSERT_NE(confirm, nullptr);
    for (int32_t i = 0; i < 3; ++i) Button(confirm);
    confirm->AddClientWindow(u"KRichEditorBase", 0, 0, 260, 80, 0, 1);
    confirm->InitWindow();
    const auto ask = [&] {
        confirm->ShowWindow(eShow_Show, 0);
        confirm->m_pRequestLine = nullptr;
        ASSERT_FALSE(confirm->IsHidden());
    };
    ask();
    confirm->OnGiveGift();
    EXPECT_TRUE(confirm->IsHidden());
    EXPECT_EQ(confirm->m_bGiveGift, 0) << "no request, no gift flag";
    confirm->m_bGiveGift = 1;  // as a sent gift leaves it
    ask();
    confirm->OnYes();
    EXPECT_TRUE(confirm->IsHidden());
    EXPECT_EQ(confirm->m_bGiveGift, 1) << "no request: the flag stays";
    ask();
    confirm->OnCancel();
    EXPECT_TRUE(confirm->IsHidden());
    EXPECT_EQ(confirm->m_bGiveGift, 0) << "Escape after a gift";
    confirm->m_bGiveGift = 1;
    ask();
    confirm->OnExit();
    EXPECT_TRUE(confirm->IsHidden());
    EXPECT_EQ(confirm->m_bGiveGift, 0) << "the exit button cancels";
    EXPECT_TRUE(Sent().Sent().empty());
    UI().Manager()->DestroyKDialog(confirm);
}

// A bulletin line of 28/114 becomes one cell per character, each with the
// renderer's character width at size 14 (a device without its font leaves
// the width at 0 there, where a text measure answers -1), colour 0xFF.
TEST_F(RegionMallTest, ABulletinLineTakesEachCharactersWidthAtSize14) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    struct Widths : RecordingRenderInterface {
        void GetCharWidth(char16_t c, float& width, int32_t size, uint32_t) override {
            width = float(size) + (c == u'W' ? 5.0f : 0.0f);
        }
        float CalcTextWidth(const char16_t*, int32_t, uint32_t) override { return -1.0f; }
    } renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    CMessageWriter bulletin;
    SIBBulletinHead{1, 0x12}.Write(bulletin);
    SIBBulletinLine line;
    SetMallFieldText(line.szText, u"Wo");
    line.Write(bulletin);
    ASSERT_EQ(Dispatch(28, 114, bulletin), 0);
    ASSERT_EQ(shop->BulletinCount(), 1);
    const SBulletinContent& cells = *shop->m_vecBulletin[0];
    ASSERT_EQ(cells.m_wCount, 2);
    EXPECT_EQ(cells.m_aCells[0].m_wChar, u'W');
    EXPECT_FLOAT_EQ(cells.m_aCells[0].m_fWidth, 19.0f);
    EXPECT_FLOAT_EQ(cells.m_aCells[1].m_fWidth, 14.0f);
    EXPECT_EQ(cells.m_aCells[1].m_byBlink, 0);
    EXPECT_EQ(cells.m_aCells[1].m_Color, (KColor{255, 0, 0, 0}));
}

// The ticker: a text scrolls in for the scroll time, rests 15 s, scrolls
// out; with MaxBulletinNum 3 it crosses twice more without a rest, then the
// window feeds the next text. A text of 512 characters is taken, one of
// 513 dropped; an empty bulletin message stops the ticker.
TEST_F(RegionMallTest, TheBulletinScrollsRestsAndCyclesByMaxBulletinNum) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBBulletin_CN* ticker = shop->m_pBulletin;
    ticker->m_nMaxCycle = 3;
    const auto text = [](int32_t n) {
        SBulletinContent c;
        c.m_wCount = uint16_t(n);
        for (int32_t i = 0; i < n; ++i) {
            c.m_aCells[i].m_wChar = u'a';
            c.m_aCells[i].m_fWidth = 10.0f;
        }
        return c;
    };
    shop->AddBulletinData(text(512));
    shop->AddBulletinData(text(513));
    EXPECT_EQ(shop->BulletinCount(), 1);
    shop->DelBulletinData();
    shop->AddBulletinData(text(3));
    shop->ShowWindow(eShow_Show, 0);
    shop->TickWindow(nullptr, 0.0);
    ASSERT_TRUE(ticker->IsShowing());
    // Widths without a renderer: the cells' own (10 each).
    const auto tick = [&](double seconds) {
        ticker->TickWindow(nullptr, seconds);
        ticker->RenderWindow(KPoint{0, 0}, 0);
    };
    struct SStep {
        double seconds;
        int32_t phase, cycle;
        bool showing;
    };
    const SStep steps[] = {
        {4.5, 0, 1, true},  {4.6, 1, 1, true},  {14.9, 1, 1, true}, {0.2, 2, 1, true},
        {1.1, 2, 2, true},  // past the left edge: in again, no rest
        {9.7, 2, 3, true},  {9.7, 0, 1, false},
    };
    for (const SStep& s : steps) {
        tick(s.seconds);
        EXPECT_EQ(ticker->Phase(), s.phase) << s.seconds;
        EXPECT_EQ(ticker->Cycle(), s.cycle) << s.seconds;
        EXPECT_EQ(ticker->IsShowing(), s.showing) << s.seconds;
    }
    shop->TickWindow(nullptr, 0.0);
    EXPECT_TRUE(ticker->IsShowing()) << "the window feeds the text again";
    // The feed runs only while the window is shown.
    shop->DelBulletinData();
    EXPECT_FALSE(ticker->IsShowing());
    shop->AddBulletinData(text(3));
    shop->ShowWindow(eShow_Hide, 0);
    shop->TickWindow(nullptr, 0.0);
    EXPECT_FALSE(ticker->IsShowing());
    UI().Manager()->DestroyKDialog(shop);
}

// A bulletin message replaces the list but not the feed's place in it: the
// texts after a new list follow on from where the old one had reached, and
// a place past the new list's end starts it again from its first text.
TEST_F(RegionMallTest, ANewBulletinListIsFedOnFromTheCursor) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBBulletin_CN* ticker = shop->m_pBulletin;
    ASSERT_NE(ticker, nullptr);
    const auto add = [&](const std::u16string& letters) {
        for (char16_t letter : letters) {
            SBulletinContent c;
            c.m_wCount = 1;
            c.m_aCells[0].m_wChar = letter;
            c.m_aCells[0].m_fWidth = 10.0f;
            shop->AddBulletinData(c);
        }
    };
    const auto fedText = [&]() -> std::u16string {
        shop->TickWindow(nullptr, 0.0);
        if (!ticker->IsShowing() || ticker->GetCellCount() < 1) return u"";
        return std::u16string(ticker->GetCell(0).m_strText.View());
    };
    shop->ShowWindow(eShow_Show, 0);
    add(u"abc");
    EXPECT_EQ(fedText(), u"a");
    shop->DelBulletinData();
    add(u"xyz");
    EXPECT_EQ(fedText(), u"y") << "the second text of the new list follows the first of the old";
    ticker->ResetData();
    EXPECT_EQ(fedText(), u"z");
    shop->DelBulletinData();
    add(u"pq");
    EXPECT_EQ(fedText(), u"p") << "a place past the end starts the new list again";
    UI().Manager()->DestroyKDialog(shop);
}

// The ticker keeps the bulletin's own mouse handling: a press on it
// while it scrolls starts no link and names no sender (the ticker has
// none), and a right press stays with the mall window, as on every
// bulletin, rather than going on past it.
TEST_F(RegionMallTest, APressOnTheTickerStartsNothingAndStaysWithTheWindow) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBBulletin_CN* ticker = shop->m_pBulletin;
    ASSERT_NE(ticker, nullptr);
    shop->ShowWindow(eShow_Show, 0);
    SBulletinContent content;
    content.m_wCount = 1;
    content.m_aCells[0].m_wChar = u'a';
    shop->AddBulletinData(content);
    shop->TickWindow(nullptr, 0.0);
    ASSERT_TRUE(ticker->IsShowing());
    for (KWindowBase* child : shop->m_vecChild)
        if (child) child->m_bHovered = 0;
    ticker->m_bHovered = 1;
    const KPoint origin = shop->GetParentPos();
    const KPoint on{origin.x + shop->m_nX + ticker->m_nX + 5, origin.y + shop->m_nY + ticker->m_nY + 5};
    const size_t sent = Sent().Sent().size();
    EXPECT_EQ(shop->OnRButtonDown(origin, on), 1) << "the right press stays with the window";
    EXPECT_EQ(shop->KWindowBase::OnLButtonDown(origin, on), 0) << "a left press on the ticker is nobody's";
    EXPECT_EQ(Sent().Sent().size(), sent);
    EXPECT_TRUE(ticker->IsShowing());
    UI().Manager()->DestroyKDialog(shop);
}

// The ticker draws each character at the window's right edge plus the
// widths before it less the offset, at the window's y, at size 16 (each
// width measured again at 16), in its colour with the window's alpha; a
// character the right edge would cut is not drawn until it fits whole.
TEST_F(RegionMallTest, TheTickerDrawsWholeCharactersFromItsRightEdge) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBBulletin_CN* ticker = shop->m_pBulletin;
    ASSERT_NE(ticker, nullptr);
    ticker->m_nX = 10;
    ticker->m_nY = 20;
    ticker->m_nWidth = 100;
    ticker->m_dScrollSpeed = 10.0;
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // 8 pixels a character at size 16
    SBulletinContent content;
    content.m_wCount = 3;
    for (int32_t i = 0; i < 3; ++i) {
        content.m_aCells[i].m_wChar = u"abc"[i];
        content.m_aCells[i].m_fWidth = 5.0f;  // the width at 14, measured again
        content.m_aCells[i].m_Color = KColor{255, 10, 20, 30};
    }
    ticker->SetContent(content, 0);
    ASSERT_TRUE(ticker->IsShowing());
    const double colour = double(KColor(ticker->GetAlphaLevel(0), 10, 20, 30).ToARGB());
    struct SCase {
        double seconds;  // scrolled since the last case
        std::vector<std::pair<std::u16string, double>> drawn;  // character, x
    };
    // Left edge 5 + 10 = 15, right edge 115.
    const SCase cases[] = {
        {2.0, {{u"a", 95}, {u"b", 103}}},              // "c" at 111 would end at 119
        {3.0, {{u"a", 65}, {u"b", 73}, {u"c", 81}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        ticker->TickWindow(nullptr, c.seconds);
        renderer.m_vecCalls.clear();
        ticker->RenderWindow(KPoint{5, 6}, 0);
        std::vector<std::pair<std::u16string, double>> drawn;
        for (const auto& call : renderer.m_vecCalls) {
            if (call.name != "DrawText") continue;
            EXPECT_EQ(call.args[1], 6.0 + 20.0);
            EXPECT_EQ(call.args[2], colour);
            EXPECT_EQ(call.args[5], 16.0);
            drawn.emplace_back(call.text, call.args[0]);
        }
        EXPECT_EQ(drawn, c.drawn);
    }
    renderer.m_vecCalls.clear();
    ticker->RenderWindow(KPoint{5, 6}, 1);
    EXPECT_EQ(DrawnText(renderer, u"a"), nullptr) << "nothing in the cache pass";
    UI().Manager()->DestroyKDialog(shop);
}

// While debug output is on the window writes the bulletin count and each
// text's index, character count and characters over itself; off, nothing.
TEST_F(RegionMallTest, DebugOutputWritesTheBulletinLines) {
    struct DrawnTexts : RecordingRenderInterface {
        int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, int32_t, int32_t, int32_t size) override {
            drawn.push_back({std::u16string(text ? text : u""), x, y, size});
            return 0;
        }
        struct SText {
            std::u16string text;
            int32_t x, y, size;
            bool operator==(const SText&) const = default;
        };
        std::vector<SText> drawn;
    };
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    SBulletinContent hello;
    hello.m_wCount = 5;
    for (int32_t i = 0; i < 5; ++i) hello.m_aCells[i].m_wChar = u"hello"[i];
    shop->AddBulletinData(hello);
    SBulletinContent empty;
    shop->AddBulletinData(empty);
    const std::vector<std::u16string> lines = {u"(DEBUG)Count=2", u"(DEBUG)Bulletin0= (5)hello", u"(DEBUG)Bulletin1= (0)"};
    std::vector<std::u16string> built;
    for (const KBasicString& line : shop->BulletinDebugLines()) built.push_back(std::u16string(line.View()));
    EXPECT_EQ(built, lines);
    shop->ShowWindow(eShow_Show, 0);
    for (bool on : {false, true}) {
        DebugLevel().Show(on);
        DrawnTexts renderer;
        ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
        shop->RenderWindow(KPoint{0, 0}, 0);
        std::vector<DrawnTexts::SText> debug;
        for (const DrawnTexts::SText& t : renderer.drawn)
            if (t.text.rfind(u"(DEBUG)", 0) == 0) debug.push_back(t);
        if (!on) {
            EXPECT_TRUE(debug.empty());
            continue;
        }
        const int32_t x = shop->m_nX + 50, y = shop->m_nY + 500;
        EXPECT_EQ(debug, (std::vector<DrawnTexts::SText>{{lines[0], x, y, 12}, {lines[1], x, y + 14, 14},
                                                          {lines[2], x, y + 28, 14}}));
    }
    UI().Manager()->DestroyKDialog(shop);
}

// 59/27 shows the pack (byte 22 not 0 changes nothing); Open sends 59/25
// with the key and slot (16 bytes); hiding forgets the pack.
TEST_F(RegionMallTest, TheGiftPackShowsItsItemAndOpens) {
    KOrvanGiftPackDlg* gift = GiftPack();
    ASSERT_NE(gift, nullptr);
    SGiftPackRecord pack;
    pack.dwKeyLow = 0x0A0B0C0D;
    pack.dwKeyHigh = 0x01020304;
    pack.unItemID = kPotion;
    pack.byCount = 3;
    pack.bySlot = 7;
    gift->OnOpenGiftPack();
    EXPECT_TRUE(Sent().Sent().empty()) << "no pack yet";
    gift->UpdateData(pack);
    ASSERT_NE(gift->m_vecGiftItem[0].pPicture, nullptr);
    EXPECT_FALSE(gift->m_vecGiftItem[0].pPicture->IsHidden());
    EXPECT_TRUE(gift->m_vecGiftItem[1].pPicture->IsHidden());
    gift->OnOpenGiftPack();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 59, 25, {0x0D, 0x0C, 0x0B, 0x0A, 0x04, 0x03, 0x02, 0x01, 7, 0, 0, 0}}));
    gift->ShowWindow(eShow_Show, 0);
    gift->ShowWindow(eShow_Hide, 0);
    Sent().Clear();
    gift->OnOpenGiftPack();
    EXPECT_TRUE(Sent().Sent().empty()) << "forgotten when hidden";
    UI().Manager()->DestroyKDialog(gift);
}

// A second pack arriving while the window shows one, whose content the
// item table lacks, hides the picture: the window must not go on showing
// the first pack's item, name and count over the second pack's key. Open
// still sends the second pack.
TEST_F(RegionMallTest, TheGiftPacksUnknownContentHidesThePictureOfTheLastPack) {
    KOrvanGiftPackDlg* gift = GiftPack();
    ASSERT_NE(gift, nullptr);
    constexpr uint32_t kUnknown = 0x3FFF0;
    const SITEMATTR* attr = nullptr;
    ASSERT_NE(CItemManager::Instance()->GetItemData(kUnknown, attr), 0) << "an item the table lacks";
    SGiftPackRecord pack = ThreePotions();
    pack.bySlot = 1;
    gift->UpdateData(pack);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanGiftPackDlg::kKind, 0);
    KItemPicture* picture = gift->m_vecGiftItem[0].pPicture;
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->IsHidden());
    pack.unItemID = kUnknown;
    pack.bySlot = 2;
    gift->UpdateData(pack);
    EXPECT_TRUE(picture->IsHidden()) << "the first pack's item is not shown for the second";
    Sent().Clear();
    gift->OnOpenGiftPack();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 59, 25, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}}));
    UI().Manager()->DestroyKDialog(gift);
}

// Each entry's picture stands at (40, 40 + 32 n) with its text 37 right
// and 8 down; the pack's entry shows its item's icon and "name * count".
// Hiding the window and Escape each close the NPC function view of the
// gift pack (function 73) for the main player.
int32_t g_nFakePlayer = 0;
std::vector<std::tuple<int32_t, int32_t, int32_t>> g_vecNpcViewCalls;

TEST_F(RegionMallTest, TheGiftPackNamesItsContentAndClosesTheNpcViewWhenItGoes) {
    KOrvanGiftPackDlg* gift = GiftPack();
    ASSERT_NE(gift, nullptr);
    for (int32_t n = 0; n < KOrvanGiftPackDlg::kEntries; ++n) {
        SCOPED_TRACE(n);
        KItemPicture* picture = gift->m_vecGiftItem[n].pPicture;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->m_nX, 40);
        EXPECT_EQ(picture->m_nY, 40 + 32 * n);
        EXPECT_EQ(picture->m_nIndex, n);
        EXPECT_EQ(picture->GetStaticTextPos(0).x, 37);
        EXPECT_EQ(picture->GetStaticTextPos(0).y, 8);
        EXPECT_TRUE(picture->IsHidden());
    }
    const SITEMATTR* attr = nullptr;
    ASSERT_EQ(CItemManager::Instance()->GetItemData(kPotion, attr), 0);
    ASSERT_NE(attr, nullptr);
    SGiftPackRecord pack = ThreePotions();
    gift->UpdateData(pack);
    KItemPicture* picture = gift->m_vecGiftItem[0].pPicture;
    EXPECT_EQ(picture->m_dwItemId, kPotion);
    KBasicString expected(attr->strItemName);
    expected += u" * 3";
    EXPECT_EQ(std::u16string(picture->GetStaticText(0).View()), std::u16string(expected.View()));

    ASSERT_NE(KPlayerFace::s_pAnswers, nullptr);
    SPlayerFaceAnswers answers = *KPlayerFace::s_pAnswers;
    answers.MainPlayer = [] { return KPlayerFace(reinterpret_cast<KPlayerBase*>(&g_nFakePlayer)); };
    answers.ToggleNpcFuncView = [](KPlayerBase*, int32_t mode, int32_t kind, int32_t value) {
        g_vecNpcViewCalls.emplace_back(mode, kind, value);
    };
    ValueScope<const SPlayerFaceAnswers*> faces(KPlayerFace::s_pAnswers, &answers);
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> closed{{2, 73, 0}};
    gift->ShowWindow(eShow_Show, 0);
    g_vecNpcViewCalls.clear();
    gift->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(g_vecNpcViewCalls, closed) << "hidden";
    EXPECT_EQ(gift->m_vecGiftItem[0].unItemID, 0u);
    EXPECT_TRUE(picture->IsHidden());
    UI().Manager()->ShowDialog(eShow_Show, KOrvanGiftPackDlg::kKind, 0);
    g_vecNpcViewCalls.clear();
    gift->OnCancel();
    EXPECT_TRUE(gift->IsHidden());
    ASSERT_FALSE(g_vecNpcViewCalls.empty()) << "Escape";
    EXPECT_EQ(g_vecNpcViewCalls.back(), closed[0]);
    g_vecNpcViewCalls.clear();
    UI().Manager()->DestroyKDialog(gift);
}

// The entry's tip is its item's tip; the window names itself the tip's
// owner, and the debug output adds string 7034 in grey.
TEST_F(RegionMallTest, TheGiftPacksTipNamesItsOwnerAndAddsTheDebugLine) {
    NumberedStringTable strings(Singletons(), {7034});
    ASSERT_EQ(strings.InitResult(), 0);
    KOrvanGiftPackDlg* gift = GiftPack();
    ASSERT_NE(gift, nullptr);
    SGiftPackRecord pack = ThreePotions();
    gift->UpdateData(pack);
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    auto lastText = [](const KFormattedTextData& tip) {
        for (int32_t i = tip.m_vecItems.Count() - 1; i >= 0; --i)
            if (!tip.m_vecItems[i]->m_strText.IsEmpty()) return std::u16string(tip.m_vecItems[i]->m_strText.View());
        return std::u16string();
    };
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(gift->QueryTipData(gift->m_vecGiftItem[0].pPicture, &data, nullptr, nullptr, 0), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(KOrvanGiftPackDlg::kKind));
    EXPECT_NE(lastText(*data), u"T7034") << "no debug line while the debug output is off";
    DebugLevel().Show(true);
    ASSERT_EQ(gift->QueryTipData(gift->m_vecGiftItem[0].pPicture, &data, nullptr, nullptr, 0), 0);
    EXPECT_EQ(lastText(*data), u"T7034");
    EXPECT_EQ(gift->QueryTipData(gift->m_vecGiftItem[1].pPicture, &data, nullptr, nullptr, 1), 1) << "an empty entry";
    UI().Manager()->DestroyKDialog(gift);
}

// Without a text for string 7034 the debug output adds nothing to the
// gift pack's tip: no line, not even an empty one.
TEST_F(RegionMallTest, TheGiftPacksDebugLineNeedsItsString) {
    // An edition whose string table gives no error text for a missing id.
    ValueScope<int32_t> version(KSystemConfig::Instance()->m_nOpenVersion, 0);
    NumberedStringTable strings(Singletons(), {7035});
    ASSERT_EQ(strings.InitResult(), 0);
    KOrvanGiftPackDlg* gift = GiftPack();
    ASSERT_NE(gift, nullptr);
    SGiftPackRecord pack = ThreePotions();
    gift->UpdateData(pack);
    Singletons().Fresh<CTipManager>();
    DebugLevel().Show(true);
    // The item's own tip, debug lines and all, is what the window shows.
    ASSERT_NE(KOrvanIBShopDlg::s_pfnItemTip, nullptr);
    const KFormattedTextData* itemTip = KOrvanIBShopDlg::s_pfnItemTip(kPotion, false);
    ASSERT_NE(itemTip, nullptr);
    const int32_t itemLines = itemTip->m_vecItems.Count();
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(gift->QueryTipData(gift->m_vecGiftItem[0].pPicture, &data, nullptr, nullptr, 0), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_vecItems.Count(), itemLines);
    UI().Manager()->DestroyKDialog(gift);
}

// The region messages cut short or lying about their counts: each is
// dropped with a line, nothing changes, nothing crashes.
TEST_F(RegionMallTest, ShortAndLyingRegionMessagesAreDropped) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    std::vector<uint8_t> lyingShowcases = Showcases({0});
    lyingShowcases[0] = 5;
    std::vector<uint8_t> lyingShelf = Shelf(0, 1, {{kPotion, 5}});
    lyingShelf[40] = 9;
    std::vector<uint8_t> lyingSale(16, 0);
    lyingSale[0] = 4;
    lyingSale[2] = 1;
    std::vector<uint8_t> lyingBulletin(16, 0);
    lyingBulletin[0] = 3;
    struct SCase {
        uint8_t sub;
        std::vector<uint8_t> payload;
    };
    const SCase cases[] = {
        {102, std::vector<uint8_t>(20, 0)}, {103, {}}, {103, lyingShowcases},  {104, std::vector<uint8_t>(30, 0)},
        {104, lyingShelf},                  {108, std::vector<uint8_t>(10, 0)}, {110, std::vector<uint8_t>(6, 0)},
        {110, lyingSale},                   {114, std::vector<uint8_t>(4, 0)},  {114, lyingBulletin},
        {40, std::vector<uint8_t>(3, 0)},   {116, {}},                          {115, {}},
    };
    for (const SCase& c : cases) {
        KLogCapture log;
        EXPECT_EQ(Mall(c.sub, c.payload), -1) << int32_t(c.sub);
        EXPECT_FALSE(log.Dump().empty()) << int32_t(c.sub);
    }
    EXPECT_TRUE(m_pMall->Showcases().empty());
    EXPECT_EQ(shop->BulletinCount(), 0);
    UI().Manager()->DestroyKDialog(shop);
}

}  // namespace

// Buying at once needs room for bundle x quantity: one unit short shows the
// notice of UI string 29103 and asks and sends nothing; exactly enough asks.
TEST_F(RegionMallTest, BuyRightNowWithoutRoomShowsTheRoomNoticeAndSendsNothing) {
    SetUIStrings({{29103, u"no room"}, {29102, u"buy %d %s for %d %s?"}});
    static int32_t s_nRoom = 0;
    ValueScope<int32_t (*)(uint32_t)> room(KIBStuffListLine_CN::s_pfnBuyRoom, +[](uint32_t) { return s_nRoom; });
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Region().Set(6);
    Catalogue();
    m_pMall->SetNewIBStuffPageData(4, 1, 0);
    KIBStuffListLine_CN* line = Line(shop, 0);
    line->OnCommand(eCmd_LClick, 1);  // two units
    const int32_t needed = int32_t(line->m_Record.byBundleCount) * line->m_Record.nBuyCount;
    ASSERT_GT(needed, 0);
    struct SCase {
        int32_t room;
        bool asked;
    };
    for (const SCase& c : {SCase{needed - 1, false}, SCase{0, false}, SCase{needed, true}}) {
        SCOPED_TRACE(c.room);
        s_nRoom = c.room;
        g_nBoxPending = 0;
        Sent().Clear();
        line->OnBuyRightNow();
        EXPECT_EQ(g_nBoxPending, c.asked ? 1 : 0);
        EXPECT_TRUE(Sent().Sent().empty());
        KMessageBox* box = UI().Manager()->GetMessageBox();
        ASSERT_NE(box, nullptr);
        KBasicString text;
        box->m_pEditor->GetTextContent(text);
        EXPECT_EQ(std::u16string(text.View()).find(u"no room") != std::u16string::npos, !c.asked)
            << std::string(text.View().begin(), text.View().end());
        if (c.asked) KIBStuffListLine_CN::MessageDlgCallBack_BuyRightNow(line, 16, 811, nullptr, 0);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// Goods of another money kind than the cart's ask 18052 first: no keeps
// the cart; yes empties it and adds the goods; a stale answer adds nothing.
TEST_F(RegionMallTest, OtherMoneyKindsAskBeforeReplacingTheRegionCart) {
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    Region().Set(6);
    Catalogue();
    m_pMall->SetNewIBStuffPageData(4, 1, 0);
    KIBCartListPage_CN* cart = KIBCartListPage_CN::Find();
    ASSERT_NE(cart, nullptr);
    KIBStuffListLine_CN* first = Line(shop, 0);
    KIBStuffListLine_CN* second = Line(shop, 1);
    first->OnPutInCart();
    ASSERT_EQ(cart->EntryCount(), 1);
    second->m_Record.byMoneyKind = uint8_t(first->m_Record.byMoneyKind == 0 ? 1 : 0);
    const auto ask = [&] {
        second->OnPutInCart();
        EXPECT_EQ(g_nBoxPending, 1);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        EXPECT_NE(box, nullptr);
        return box ? std::vector<uint8_t>(box->m_pData, box->m_pData + box->m_nDataSize) : std::vector<uint8_t>{};
    };
    std::vector<uint8_t> data = ask();
    EXPECT_EQ(cart->EntryCount(), 1) << "the cart waits for the answer";
    KIBStuffListLine_CN::MessageDlgCallBack(second, 16, 811, data.data(), int32_t(data.size()));
    EXPECT_EQ(g_nBoxPending, 0);
    EXPECT_EQ(cart->EntryCount(), 1) << "no keeps the cart";
    data = ask();
    KIBStuffListLine_CN::MessageDlgCallBack(second, 8, 811, data.data(), int32_t(data.size()));
    EXPECT_EQ(g_nBoxPending, 0);
    ASSERT_EQ(cart->EntryCount(), 1);
    EXPECT_EQ(cart->m_nMoneyKind, second->m_Record.byMoneyKind) << "only the new goods";
    // Answered again: the question is gone.
    KIBStuffListLine_CN::MessageDlgCallBack(second, 8, 811, data.data(), int32_t(data.size()));
    EXPECT_EQ(cart->EntryCount(), 1);
    UI().Manager()->DestroyKDialog(shop);
}


// What a region page or line draws over its back picture goes into the
// window's cache with it, and the live pass over the cache draws only the
// children: drawn again, translucent text would blend twice. A window not
// yet in the cache draws its texts in the live pass. The goods line's new
// badge goes with its texts.
TEST_F(RegionMallTest, ThePagesTextsGoIntoTheCacheAndAreNotDrawnAgainOverIt) {
    using Effect = bool (*)(uint32_t, int32_t, KBasicString&);
    ValueScope<Effect> effect(KOrvanIBShopDlg::s_pfnEffectPicture, +[](uint32_t kind, int32_t n, KBasicString& out) {
        if (kind != 811 || n != 4) return false;
        out = KBasicString(u"FX.NEWBADGE");
        return true;
    });
    UI().Manager()->SetUIStringCallback(+[](int32_t id, KBasicString* out) -> int32_t {
        if (out) out->sprintf(u"ui %d", id);
        return 0;
    });
    Region().Set(6);
    KOrvanIBShopDlg_CN* shop = Build();
    ASSERT_NE(shop, nullptr);
    shop->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(Mall(110, RunningSale(1, 2, 3)), 0);
    Catalogue();
    m_pMall->SetNewIBStuffPageData(4, 1, 0);
    KIBStuffListLine_CN* goods = Line(shop, 0);
    ASSERT_NE(goods, nullptr);
    ASSERT_TRUE(goods->m_bFilled);
    goods->m_Record.bNew = 1;
    KIBMyWalletPage_CN* wallet = shop->m_pWalletPage;
    ASSERT_NE(wallet, nullptr);
    wallet->ShowWindow(eShow_Show, 0);
    KIBSpecialSalePage_CN* sale = shop->m_pSpecialSalePage;
    ASSERT_NE(sale, nullptr);
    ASSERT_FALSE(sale->m_strPage.IsEmpty());
    KIBSpecialSaleLine_CN* saleLine = sale->m_apLine[0];
    ASSERT_NE(saleLine, nullptr);
    ASSERT_TRUE(saleLine->m_bFilled);
    ASSERT_TRUE(goods->m_bFilled);
    auto* shortWallet =
        dynamic_cast<KIBMyWalletPage_R5*>(shop->AddClientWindow(u"KIBMyWalletPage_R5", 20, 30, 310, 480, 0, 0));
    ASSERT_NE(shortWallet, nullptr);
    shortWallet->AddClientWindow(u"KRichEditorBase", 0, 60, 200, 60, 0, 1);
    Button(shortWallet);
    shortWallet->InitWindow();
    ASSERT_FALSE(shortWallet->m_strCaption.IsEmpty());
    struct SWindow {
        const char* name;
        KWindowBase* window;
        std::u16string text;    // a text of the window's own
        std::u16string badge;   // a picture of the window's own, or empty
    };
    const SWindow windows[] = {
        {"goods line", goods, std::u16string(goods->m_strCount.View()), u"FX.NEWBADGE"},
        {"wallet", wallet, u"ui 7050", u""},
        {"short wallet", shortWallet, std::u16string(shortWallet->m_strCaption.View()), u""},
        {"sale line", saleLine, std::u16string(saleLine->m_Record.strPrice.View()), u""},
        {"sale page", sale, std::u16string(sale->m_strPage.View()), u""},
    };
    for (const SWindow& w : windows) {
        ASSERT_FALSE(w.text.empty()) << w.name;
        ExpectDrawnIntoTheCacheOnly(w.window, w.name, [&](const EngineTestRenderer& renderer, bool expected) {
            EXPECT_EQ(DrawnText(renderer, w.text) != nullptr, expected);
            if (!w.badge.empty()) EXPECT_EQ(!TilePlaces(renderer, w.badge.c_str()).empty(), expected);
        });
    }
    UI().Manager()->DestroyKDialog(shop);
}
