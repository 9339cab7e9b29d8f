/*
 * Builds a mall window out of test children and drives its goods, cart, holding-area and history
 * pages by clicks, server answers and draw calls. Answers go in through Mall(), requests are read
 * back from Sent(), and drawing is read from recording renderers, so a test compares page state,
 * bytes and coordinates. Build() fixes the order of the children on which the pages' pointers
 * depend. Tests that need texts write the string tables and initialise a fresh CStringInfoManager
 * before they build the window. Hooks and the global renderer are held in ValueScope objects,
 * since other tests share those globals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "MallTestFixture.h"
#include "NumberedStringTable.h"
#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "RecordingRenderInterface.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBHistoryPage.h"
#include "mall/KIBStuffListPage.h"
#include "render/KRenderInterface.h"
#include "mall/KOrvanIBShopDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

namespace {

// Whether the renderer drew the text at (x, y) (any form of DrawText).
static bool DrewTextAt(const RecordingRenderInterface& renderer, const std::u16string& text, double x, double y) {
    // rfind with start 0 can match only at the front, so this is a prefix test that takes in other
    // calls whose names begin with DrawText. Coordinates are compared exactly as doubles, so the
    // expected place has to be computed the way the drawing code rounds it.
    for (const auto& call : renderer.m_vecCalls)
        if (call.name.rfind("DrawText", 0) == 0 && call.text == text && call.args[0] == x && call.args[1] == y)
            return true;
    return false;
}

// The same search without the place, for checks where only the presence or absence of a text in a
// pass matters.
static bool DrewText(const RecordingRenderInterface& renderer, const std::u16string& text) {
    for (const auto& call : renderer.m_vecCalls)
        if (call.name.rfind("DrawText", 0) == 0 && call.text == text) return true;
    return false;
}

// Shared ground for the page tests: the window builder, sample goods and a goods answer from the
// server. Drawing and message tools come from MallTest and the support headers.
class MallPagesTest : public MallTest {
protected:
    // The three money-kind switches are turned on before a window exists, so goods of different
    // money kinds can be used in the tests.
    MallPagesTest() {
        for (int32_t s : {FO_ENABLEIBJEM, FO_ENABLEIBCREDIT, FO_ENABLEIBSILVER}) Switches().Set(s, 1);
        // Cleared last, so the counts of sent messages in a test start from zero whatever the
        // set-up has done.
        Sent().Clear();
    }
    // A goods line's children; 'params' gives children 2-4 their parameters.
    static void BuildLine(KWindowBase* line, const int32_t params[3]) {
        // The order of these calls is the line's layout: description 0, item picture 1, three
        // buttons 2-4, a plain window 5 and a last button 6. A child put in between would shift
        // the later ones.
        line->AddClientWindow(u"KRichEditorBase", 0, 0, 185, 40, 0, 1);
        line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
        // The parameters follow the array, not the position: {0, 2, 1} gives child 2 the parameter
        // 0, child 3 the parameter 2 and child 4 the parameter 1.
        for (int32_t i = 0; i < 3; ++i)
            static_cast<KButtonBase*>(line->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1))->m_nParam = params[i];
        line->AddClientWindow(u"KWindowBase", 0, 0, 16, 16, 0, 1);
        static_cast<KButtonBase*>(line->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1))->m_nParam = 3;
    }
    // The mall window with a goods page of 'lines' lines at child 8.
    KOrvanIBShopDlg* Build(int32_t lines = KIBStuffListPage::kLines) {
        // A null result is handed on, so callers assert on the return value before they touch a
        // page.
        auto* shop = static_cast<KOrvanIBShopDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 1000, 640, 2, 1, 1));
        if (!shop) return nullptr;
        // A round adds exactly one direct child to the window, so i is also the child's index: 8
        // goods page, 10 cart, 11 holding area, 12 history. The special rounds end in continue for
        // that reason; a second direct child in one round would shift those after it.
        for (int32_t i = 0; i < 18; ++i) {
            if (i == 12) {
                // Windows that get children of their own are added with a last argument of 0 and
                // initialised by hand once the children are in. Leaf windows pass 1. A line added
                // with 1 and no children reports at once that it lacks them, as the short layout
                // test shows.
                KWindowBase* history = shop->AddClientWindow(u"KIBHistoryPage", 0, 0, 620, 460, 0, 0);
                history->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
                history->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
                for (int32_t l = 0; l < 2 * KIBHistoryPage::kLines; ++l)
                    history->AddClientWindow(u"KWindowBase", 0, 0, 32, 32, 0, 1);
                history->InitWindow();
                continue;
            }
            if (i == 11) {
                // The button comes first and the icons follow, so icon l is child 1 + l of the
                // holding area.
                KWindowBase* held = shop->AddClientWindow(u"KIBCartTempPage", 0, 0, 600, 460, 0, 0);
                held->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
                for (int32_t l = 0; l < KIBCartTempPage::kIcons; ++l)
                    held->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
                held->InitWindow();
                continue;
            }
            if (i == 10) {
                KWindowBase* cart = shop->AddClientWindow(u"KIBCartListPage", 0, 0, 900, 500, 0, 0);
                // The buy button is child 0 and carries its own parameter, because the page's
                // click command also takes entry indices as parameters; the removal test sends a 5
                // that way.
                static_cast<KButtonBase*>(cart->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1))->m_nParam =
                    KIBCartListPage::kBuyParam;
                for (int32_t l = 0; l < KIBCartListPage::kLines; ++l) {
                    // A cart line is initialised inside the loop, after its two children and
                    // before the cart itself, so the inner windows are ready when the page is
                    // initialised.
                    KWindowBase* line = cart->AddClientWindow(u"KIBCartListLine", 0, 0, 300, 50, 0, 0);
                    line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
                    line->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
                    line->InitWindow();
                }
                cart->AddClientWindow(u"KScrollBar", 0, 0, 16, 400, 0, 1);
                cart->InitWindow();
                continue;
            }
            // Picks the control type by index: buttons at 2-5 and 13, a label at 6, the kind tree
            // at 14 and the goods page at 8. Indices 0, 1, 7, 9 and 15-17 get plain windows that
            // only hold their places.
            const char16_t* kind = i == 8 ? u"KIBStuffListPage" : (i >= 2 && i <= 5) || i == 13 ? u"KButton"
                                   : i == 6                                                      ? u"KSimpleLabel"
                                   : i == 14 ? u"KIBItemKindTreeCtrl"
                                             : u"KWindowBase";
            KWindowBase* child = shop->AddClientWindow(kind, 0, 0, 100, 40, 0, i == 8 ? 0 : 1);
            // The other kinds are leaves and are finished here; only the goods page goes on to
            // receive children.
            if (i != 8) continue;
            child->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
            child->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
            const int32_t params[3] = {0, 2, 1};  // the layout's order: cart, lower, raise
            // Two buttons stand before the lines and one after, so line l is child 2 + l. With
            // fewer lines the last button moves up: six lines put it at child 8, two lines at
            // child 4.
            for (int32_t l = 0; l < lines; ++l) {
                KWindowBase* line = child->AddClientWindow(u"KIBStuffListLine", 0, 0, 320, 150, 0, 0);
                BuildLine(line, params);
                line->InitWindow();
            }
            child->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
            child->InitWindow();
        }
        // The window comes last, after its pages have been filled and initialised, so it can take
        // up finished children.
        shop->InitWindow();
        return shop;
    }
    // dynamic_cast gives null if the child in the cart's place is of another type, so an assert on
    // the result also checks the layout.
    static KIBCartListPage* Cart(KOrvanIBShopDlg* shop) { return dynamic_cast<KIBCartListPage*>(shop->m_pCartPage); }
    // Sample goods whose values can be told apart later. The prices 100, 60 and 80 show in a sum
    // which one was used, and 77, 4, 1, 2 and 10 can be found again in the buy message. The sale
    // and third-price flags keep their defaults, so a test sets them where it needs them.
    static SIBStuffData Stuff(int32_t count, uint8_t kind = 0, const char16_t* price = u"100") {
        SIBStuffData r;
        r.strName = u"Goods";
        r.strPrice = price;
        r.strSalePrice = u"60";
        r.strPrice3 = u"80";
        r.unStuffID = 77;
        r.unItemID = 5001;
        r.nBuyCount = count;
        r.byBundleCount = 10;
        r.byMaxBuyCount = 24;
        r.byMoneyKind = kind;
        r.byCategory = 4;
        r.byPageNo = 1;
        r.byIndex = 2;
        return r;
    }
    static KIBStuffListPage* Page(KOrvanIBShopDlg* shop) { return dynamic_cast<KIBStuffListPage*>(shop->m_pStuffListPage); }
    // A goods page of n records of the first selectors (0, 1) on page 'page'.
    void ReceivePage(int32_t n, uint8_t pageCount, uint8_t page = 0) {
        SIBStuffPageHead head;
        head.byCount = uint8_t(n);
        head.byPageCount = pageCount;
        std::vector<SIBGoodsEntry> entries;
        // Item IDs run from 5000 and the index from 0, so a test can tell which record ended up on
        // which line: record 3 is item 5003.
        for (int32_t i = 0; i < n; ++i) {
            SIBGoodsEntry e = Goods(5000 + i, 100 + i, 0, 0, 0, 1, uint8_t(i));
            // The page number travels in the entries, as the head is given only a count and a page
            // count here. An answer with n = 0 therefore carries no page number.
            e.byPageNo = page;
            entries.push_back(e);
        }
        // A result of 0 means the answer was accepted. A failed ASSERT in this void helper leaves
        // only the helper, so the calling test goes on and its own checks fail after it.
        ASSERT_EQ(Mall(6, Message(head, entries)), 0);
    }
};

// A page of four fills lines 0-3 and leaves 4 and 5 empty with hidden
// buttons; the page text; paging stops at both ends and asks with the
// page's selectors; the lines keep their goods until the answer.
TEST_F(MallPagesTest, PagesFillTheirLinesAndPageWithinTheirCount) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListPage* page = Page(shop);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_apLine[5], nullptr);
    ASSERT_NE(page->m_pCartBtn, nullptr);
    // This request fixes the selectors 0 and 1 that paging must repeat later. It is then cleared
    // from the list so that only the paging requests are counted.
    m_pMall->IBStuffPageReq(0, 1, 0);
    Sent().Clear();
    ReceivePage(4, 3);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_EQ(page->m_strPage, KBasicString(u"1/3"));
    for (int32_t i = 0; i < KIBStuffListPage::kLines; ++i) {
        KIBStuffListLine* line = page->m_apLine[i];
        EXPECT_EQ(line->m_bFilled, i < 4 ? 1 : 0) << i;
        EXPECT_EQ(line->m_pCartBtn->IsHidden(), i >= 4) << i;
        EXPECT_EQ(line->m_pRaiseBtn->IsHidden(), i >= 4) << i;
        EXPECT_TRUE(line->m_pTryOnBtn->IsHidden()) << "no fitting room";
        EXPECT_EQ(line->m_Record.unItemID, i < 4 ? uint32_t(5000 + i) : 0u) << i;
        EXPECT_EQ(line->m_strBackPic, KBasicString(i < 4 ? u"SHOPPAGE.MAL022" : u"SHOPPAGE.MAL024")) << i;
    }
    page->OnPrePage();
    EXPECT_TRUE(Sent().Sent().empty()) << "page 0 has no previous page";
    page->OnNextPage();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 5);
    // The bytes are selector 0, selector 1 and the page asked for, here 1 because the page shown
    // is 0. Only these three are compared; what follows them in the payload is left open.
    EXPECT_EQ(std::vector<uint8_t>(Sent().Sent()[0].payload.begin(), Sent().Sent()[0].payload.begin() + 3),
              (std::vector<uint8_t>{0, 1, 1}));
    EXPECT_EQ(page->m_apLine[0]->m_Record.unItemID, 5000u) << "kept until the answer";
    Sent().Clear();
    // Page index 2 of three pages, shown counting from 1 as 3/3. The answer sets the page by
    // itself, without the pages in between having been asked for.
    ReceivePage(2, 3, 2);
    EXPECT_EQ(page->m_strPage, KBasicString(u"3/3"));
    EXPECT_EQ(page->m_apLine[2]->m_bFilled, 0) << "the manager empties the page first";
    page->OnNextPage();
    EXPECT_TRUE(Sent().Sent().empty()) << "the last page";
    // An answer without goods or pages is shown as 1/1, not 1/0, and the current page falls back
    // to 0.
    ReceivePage(0, 0);
    EXPECT_EQ(page->m_strPage, KBasicString(u"1/1"));
    EXPECT_EQ(page->m_nCurPage, 0);
    page->ClearData();
    EXPECT_TRUE(page->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
}

// Quantity: raises stop at the maximum, lowers at 0; a put of 0 or in the
// region mall does nothing; a put of 1 reaches the cart.
// A goods line of another money kind draws the credit picture window's
// picture as its money icon 9 right of and 22 below the line's corner,
// whatever place the layout gives that window on the line.
TEST_F(MallPagesTest, TheCreditIconSitsAtItsPlaceOnTheLineWhereverTheLayoutPutsItsWindow) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    ASSERT_TRUE(line && line->m_pCreditPic);
    line->SetData(Stuff(1, 1));
    // Set by hand because the record goes straight to the line here and not through a page answer.
    line->m_bFilled = 1;
    ASSERT_TRUE(GiveBackPicture(line->m_pCreditPic, u"T.CREDIT", 16.0f, 16.0f));
    // The picture window gets an offset far from the expected one: had the drawing used it, the
    // icon would land at 45 + 120 instead of 45 + 9.
    line->m_pCreditPic->m_nX = 120;  // away from the line's corner
    line->m_pCreditPic->m_nY = 70;
    line->m_nX = 40;
    line->m_nY = 30;
    EngineTestRenderer renderer;
    line->RenderWindow(KPoint{5, 6}, 1);
    // The draw origin, the line's place and the fixed offset add up to 5 + 40 + 9 = 54 across and
    // 6 + 30 + 22 = 58 down.
    EXPECT_TRUE(DrewTileAt(renderer, u"T.CREDIT", 5.0 + 40.0 + 9.0, 6.0 + 30.0 + 22.0));
}

// The cart button while purchases are blocked shows string 18084 in the
// centre of the screen with the message type stored with the string, and
// stays on the goods page; otherwise it opens the cart page.
TEST_F(MallPagesTest, TheCartButtonWhileBlockedShowsItsStringInTheCentre) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    {
        // String 18084 of message type 1 and centre type 5.
        GameTextTables tables;
        tables.m_Files[GameTextTables::kBase] += "18084\tx\t1\t5\n";
        tables.m_Files[GameTextTables::kHome] += "18084\tPurchases are closed\n";
        tables.Write(m_Tree);
        KLogCapture quiet;
        // The fresh manager reads the tables in Init, so the files must have been written before
        // this line. The log capture supplies the message if loading fails.
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    // The hooks are plain function pointers, so their lambdas cannot capture and the results go
    // into a static. It outlives the test body and is cleared first, or a repeated run would begin
    // with old entries.
    static std::vector<std::pair<std::u16string, int32_t>> shown;
    shown.clear();
    ValueScope hasCentre(SGameMessageHooks::s_pfnHasCenterText, +[] { return true; });
    ValueScope centre(SGameMessageHooks::s_pfnShowCenterInfo, +[](const KBasicString& text, int32_t type) {
        shown.emplace_back(std::u16string(text.View()), type);
    });
    KIBStuffListPage* page = Page(shop);
    ASSERT_NE(page->m_pCartBtn, nullptr);
    ASSERT_NE(Cart(shop), nullptr);
    // The cart page is hidden beforehand, so its visibility after the click can only come from the
    // click.
    Cart(shop)->ShowWindow(eShow_Hide, 0);
    shop->m_bPurchasesBlocked = 1;
    page->m_pCartBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, std::u16string(u"Purchases are closed"));
    EXPECT_EQ(shown[0].second, 5) << "the string's centre-message type, not its message type (1)";
    EXPECT_TRUE(Cart(shop)->IsHidden());
    // The same button a second time with the block lifted: the count of shown texts stays at 1 and
    // the cart page appears, so exactly one of the two results follows a click.
    shop->m_bPurchasesBlocked = 0;
    page->m_pCartBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(Cart(shop)->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
}

// A goods line's drawing by money kind and prices: the name at +9, +4, the
// money picture at +9, +22 with the price offset it gives, the strike bar
// over the price (unscaled at d + 7 up to 20 pixels of price, 1.5 times at
// d + 5 above), the price at d + 9, the quantity at +226, +129; a sale
// price (yellow, size 16) 30 pixels after the price, or else an active
// third price at +264 with its badge at +259; a sale wins over a third
// price.
TEST_F(MallPagesTest, AGoodsLineDrawsItsPricesByKindAndSale) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    ASSERT_NE(line, nullptr);
    line->m_nX = 40;
    line->m_nY = 30;
    // The line's corner on the screen, (45, 36): the draw origin (5, 6) plus the line's place (40,
    // 30). The expected places below start from it.
    const int32_t x = 5 + 40, y = 6 + 30;
    // One way of drawing a line: the flags of the goods, the mall's third-price switch, the width
    // of a character and what must come out. d is the offset that the money picture gives to the
    // price.
    struct SCase {
        uint8_t kind;
        int32_t sale, third, active;
        float charWidth;
        const char16_t* money;  // the kind's own picture
        int32_t d;
        const char16_t* bar;  // null: no bar
        float barScale;
        bool thirdDrawn;
    };
    // The price "12" has two characters, so a width of 10 gives 20 pixels and the plain bar, while
    // 10.5 gives 21 and the bar scaled by 1.5. The third case has a sale and an active third price
    // at once, and the last has a third price that is switched off, so neither bar nor badge
    // appears.
    const SCase cases[] = {
        {0, 1, 0, 0, 10.0f, u"SHOPPAGE.MAL053", 18, u"SHOPPAGE.MAL056", 1.0f, false},
        {2, 0, 1, 1, 10.5f, u"SHOPPAGE.MAL054", 22, u"SHOPPAGE.MAL062", 1.5f, true},
        {0, 1, 1, 1, 10.5f, u"SHOPPAGE.MAL053", 18, u"SHOPPAGE.MAL056", 1.5f, false},
        {2, 0, 1, 0, 10.0f, u"SHOPPAGE.MAL054", 22, nullptr, 1.0f, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " sale " << c.sale << " third " << c.third << "/"
                                        << c.active << " width " << c.charWidth);
        SIBStuffData r = Stuff(3, c.kind, u"12");
        r.bSalePrice = c.sale;
        r.bPrice3 = c.third;
        // Whether third prices count is a state of the mall and not of the goods, so it is set in
        // each round and put back to 0 after the loop.
        m_pMall->bPrice3Active = c.active;
        line->SetData(r);
        line->RefreshLine(1);
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = c.charWidth;
        line->RenderWindow(KPoint{5, 6}, 0);
        const auto text = [&](std::u16string_view t) { return DrawnText(renderer, t); };
        const auto* name = text(u"Goods");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->args[0], x + 9.0);
        EXPECT_EQ(name->args[1], y + 4.0);
        EXPECT_TRUE(DrewTileAt(renderer, c.money, x + 9.0, y + 22.0));
        const auto* price = text(u"12");
        ASSERT_NE(price, nullptr);
        // For kind 0 this is 45 + 18 + 9 = 72 and for kind 2 it is 45 + 22 + 9 = 76.
        EXPECT_EQ(price->args[0], double(x + c.d + 9));
        EXPECT_EQ(price->args[1], y + 24.0);
        const auto* count = text(u"3");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->args[0], x + 226.0);
        EXPECT_EQ(count->args[1], y + 129.0);
        // Both bar pictures are looked up in each case, so the bar of the other money kind, or a
        // bar where none belongs, fails the test.
        for (const char16_t* bar : {u"SHOPPAGE.MAL056", u"SHOPPAGE.MAL062"}) {
            const std::vector<std::pair<double, double>> places = TilePlaces(renderer, bar);
            if (!c.bar || std::u16string_view(bar) != c.bar) {
                EXPECT_TRUE(places.empty());
                continue;
            }
            ASSERT_EQ(places.size(), 1u);
            // With kind 0 the bar starts at 45 + 18 + 7 = 70 over a price of 20 pixels and at 45 +
            // 18 + 5 = 68 over one of 21, as the wider bar begins two pixels earlier.
            EXPECT_EQ(places[0].first, double(x + c.d + (c.barScale > 1.0f ? 5 : 7)));
            EXPECT_EQ(places[0].second, y + 28.0);
            for (const auto& call : renderer.Calls("DrawTileName"))
                if (call.text == bar) {
                    // In the recorded call argument 6 is the scale and argument 9 the colour,
                    // which must be white at alpha 170 so that the price shows through the bar.
                    EXPECT_EQ(call.args[6], double(c.barScale));
                    EXPECT_EQ(call.args[9], double(KColor{170, 255, 255, 255}.ToARGB()));
                }
        }
        const auto* sale = text(u"60");
        EXPECT_EQ(sale != nullptr, c.sale != 0);
        if (sale) {
            // The sale price starts at the line's corner + 9 + the width of the plain price + 30:
            // 104 at a character width of 10 and 105 at 10.5. The picture offset d has no part in
            // it.
            EXPECT_EQ(sale->args[0], double(x + 9 + int32_t(2 * c.charWidth) + 30));
            EXPECT_EQ(sale->args[1], y + 24.0);
            EXPECT_EQ(sale->args[2], double(KColor{255, 255, 255, 0}.ToARGB()));
            EXPECT_EQ(sale->args[5], 16.0);
        }
        const auto* third = text(u"80");
        // The third price and its badge come and go together: they need the flag, the mall's
        // switch and the absence of a sale.
        EXPECT_EQ(third != nullptr, c.thirdDrawn);
        EXPECT_EQ(!TilePlaces(renderer, u"SHOPPAGE.MAL061").empty(), c.thirdDrawn);
        if (third) {
            EXPECT_EQ(third->args[0], x + 264.0);
            EXPECT_EQ(third->args[1], double(y));
            EXPECT_EQ(third->args[2], double(KColor{255, 255, 107, 215}.ToARGB()));
            EXPECT_TRUE(DrewTileAt(renderer, u"SHOPPAGE.MAL061", x + 259.0, double(y)));
        }
    }
    // The switch lives in the mall object, not in the window, so destroying the dialog would not
    // reset it.
    m_pMall->bPrice3Active = 0;
    UI().Manager()->DestroyKDialog(shop);
}

// A goods line of a race-bound item ends its suffix (18043) at x + 315 and
// draws the race's label (18038-18042) just before it in the race's colour,
// both at y + 27; goods for every race show neither. Goods on sale show the
// sale badge (effect-UI 811, entry 3) at (x + 264, y), 53 x 32.
TEST_F(MallPagesTest, AGoodsLineDrawsItsRaceBeforeItsSuffixAndItsSaleBadge) {
    using Effect = bool (*)(uint32_t, int32_t, KBasicString&);
    // The hook answers only for effect 811, entry 3. A request for any other effect or entry gets
    // no picture, and the badge would be missing from the drawing.
    ValueScope<Effect> effect(KOrvanIBShopDlg::s_pfnEffectPicture, +[](uint32_t kind, int32_t n, KBasicString& out) {
        if (kind != 811 || n != 3) return false;
        out = KBasicString(u"FX.SALEBADGE");
        return true;
    });
    // The table gives a string the text T and its number, so T18043 in the recorded calls shows
    // which string was used.
    NumberedStringTable strings(Singletons(), {18038, 18039, 18040, 18041, 18042, 18043});
    ASSERT_EQ(strings.InitResult(), 0);
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    ASSERT_NE(line, nullptr);
    line->m_nX = 40;
    line->m_nY = 30;
    const int32_t x = 5 + 40, y = 6 + 30;
    struct SCase {
        uint8_t race;
        const char16_t* label;  // null: no label and no suffix
        KColor color;
        int32_t sale;
    };
    // The label's number is 18037 + race: race 1 gives 18038 and race 5 gives 18042. Race 0 has
    // neither label nor suffix, but is on sale here, which shows that the badge does not depend on
    // the race.
    const SCase cases[] = {
        {1, u"T18038", KColor{255, 255, 175, 15}, 1},
        {4, u"T18041", KColor{255, 100, 170, 215}, 0},
        {5, u"T18042", KColor{255, 230, 235, 15}, 0},
        {0, nullptr, KColor{}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << int(c.race) << " sale " << c.sale);
        SIBStuffData r = Stuff(1);
        r.byRace = c.race;
        r.bSalePrice = c.sale;
        line->SetData(r);
        line->RefreshLine(1);
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 10.0f;
        line->RenderWindow(KPoint{5, 6}, 0);
        const auto* suffix = DrawnText(renderer, u"T18043");
        const auto* label = c.label ? DrawnText(renderer, c.label) : nullptr;
        EXPECT_EQ(suffix != nullptr, c.label != nullptr);
        if (c.label) {
            ASSERT_NE(suffix, nullptr);
            ASSERT_NE(label, nullptr);
            // T18043 has six characters of 10 pixels, so the suffix starts at 45 + 315 - 60 = 300.
            // The label is just as wide and ends where the suffix starts, which puts it at 240.
            EXPECT_EQ(suffix->args[0], double(x + 315 - 60));
            EXPECT_EQ(suffix->args[1], double(y + 27));
            EXPECT_EQ(suffix->args[2], double(KColor{255, 255, 255, 255}.ToARGB()));
            EXPECT_EQ(label->args[0], double(x + 315 - 60 - 60));
            EXPECT_EQ(label->args[1], double(y + 27));
            EXPECT_EQ(label->args[2], double(c.color.ToARGB()));
        }
        const std::vector<std::pair<double, double>> badges = TilePlaces(renderer, u"FX.SALEBADGE");
        ASSERT_EQ(badges.size(), c.sale ? 1u : 0u);
        if (c.sale) {
            EXPECT_EQ(badges[0].first, double(x + 264));
            EXPECT_EQ(badges[0].second, double(y));
            // Arguments 4 and 5 of the recorded call are the drawn width and height.
            for (const auto& call : renderer.Calls("DrawTileName"))
                if (call.text == u"FX.SALEBADGE") {
                    EXPECT_EQ(call.args[4], 53.0);
                    EXPECT_EQ(call.args[5], 32.0);
                }
        }
    }
    UI().Manager()->DestroyKDialog(shop);
}

// Clicks go through OnCommand as they do from the buttons, so the range check, the count text and
// the put into the cart are tested on one line in turn.
TEST_F(MallPagesTest, QuantityStaysWithinZeroAndTheMaximum) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    ReceivePage(1, 1);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    // The limit is put straight into the line's record. Six raises then pass 5 from any start of 0
    // or more, and seven lowers pass 0 from 5, so both ends are really reached.
    line->m_Record.byMaxBuyCount = 5;
    for (int32_t i = 0; i < 6; ++i) line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Raise);
    EXPECT_EQ(line->m_Record.nBuyCount, 5);
    EXPECT_EQ(line->m_strCount, KBasicString(u"5"));
    for (int32_t i = 0; i < 7; ++i) line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Lower);
    EXPECT_EQ(line->m_Record.nBuyCount, 0);
    EXPECT_EQ(line->m_strCount, KBasicString(u"0"));
    {
        KLogCapture log;
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Cart);
        EXPECT_EQ(Cart(shop)->EntryCount(), 0) << "quantity 0";
        // Raised to 1 first, so that the switch alone can be what stops the next put. With the
        // switch off again the same click adds the one unit.
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Raise);
        Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Cart);
        EXPECT_EQ(Cart(shop)->EntryCount(), 0) << "the region mall";
        Switches().Set(FO_ENABLENEWIBSHOPUI, 0);
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Cart);
        EXPECT_EQ(Cart(shop)->EntryCount(), 1);
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The description box moves up 5 pixels once for 43 characters or more
// (row height 14) and back for shorter ones (18); race labels and colours.
TEST_F(MallPagesTest, LongDescriptionsMoveTheBoxOnceAndRacesGetTheirColours) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    KRichEditorBase* desc = line->m_pDesc;
    ASSERT_NE(desc, nullptr);
    // The place before any record was set. The moves are measured against it, so the test does not
    // depend on where the layout puts the box.
    const int32_t y = desc->m_nY;
    struct SCase {
        size_t length;
        int32_t dy;
        uint8_t rowHeight;
    };
    // The order matters: 50 after 43 must stay at -5 and not slide to -10, 42 brings the box back
    // to 0, and the last 43 shows that it can move again after that.
    for (const SCase& c : {SCase{43, -5, 14}, SCase{50, -5, 14}, SCase{42, 0, 18}, SCase{43, -5, 14}}) {
        SIBStuffData r;
        r.strDesc = KBasicString(std::u16string(c.length, u'a').c_str());
        line->SetData(r);
        EXPECT_EQ(desc->m_nY - y, c.dy) << c.length;
        EXPECT_EQ(desc->m_byRowHeight, c.rowHeight) << c.length;
    }
    struct SRace {
        uint8_t race;
        uint32_t word;
    };
    // The words hold blue, green, red and alpha from the highest byte down. Race 1 is drawn in red
    // 255, green 175, blue 15, which gives 0F, AF, FF and the alpha FF.
    for (const SRace& c : {SRace{1, 0x0FAFFFFFu}, SRace{3, 0xAA9BD7FFu}, SRace{5, 0x0FEBE6FFu}}) {
        SIBStuffData r;
        r.byRace = c.race;
        line->SetData(r);
        EXPECT_EQ(line->m_dwRaceColor, c.word) << int(c.race);
    }
    SIBStuffData none;
    // Race 6 comes right after race 5 on the same line, so the colour that stays is that of race 5
    // while the label is emptied.
    none.byRace = 6;
    line->SetData(none);
    EXPECT_TRUE(line->m_strRace.IsEmpty());
    EXPECT_EQ(line->m_dwRaceColor, 0x0FEBE6FFu) << "an unknown race leaves the colour";
    UI().Manager()->DestroyKDialog(shop);
}

// A question answer other than yes or no is logged, clears the pending box
// flag and changes nothing; a yes with no open question is refused.
TEST_F(MallPagesTest, StrayQuestionAnswersAreLoggedAndChangeNothing) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    int32_t pending = 1;
    ValueScope hookGet(SMainPlayerHooks::s_pfnMessageBoxPending, +[] { return false; });
    // The setter hook cannot capture the local variable, so it reaches it through a static pointer
    // that is set again in each run.
    static int32_t* s_pPending = nullptr;
    s_pPending = &pending;
    ValueScope hookSet(SMainPlayerHooks::s_pfnSetMessageBoxPending, +[](int32_t on) { *s_pPending = on; });
    KLogCapture log;
    uint32_t token = 1;
    // Answer 4 is neither yes (8) nor no (16). The null window shows that the callback must not
    // need the line to handle such an answer.
    KIBStuffListLine::MessageDlgCallBack(nullptr, 4, 0, &token, int32_t(sizeof(token)));
    EXPECT_EQ(pending, 0);
    EXPECT_TRUE(log.Contains(u"answered 4")) << log.Dump();
    // Set back to 1, or the check after the second call could not tell a cleared flag from one
    // left over by the first.
    pending = 1;
    // A proper yes, but its token belongs to no open question: the flag is still cleared and the
    // answer is only logged.
    KIBStuffListLine::MessageDlgCallBack(nullptr, 8, 0, &token, int32_t(sizeof(token)));
    EXPECT_EQ(pending, 0);
    EXPECT_TRUE(log.Contains(u"no longer open")) << log.Dump();

    UI().Manager()->DestroyKDialog(shop);
}

// A layout without lines or buttons is logged and the page still pages.
TEST_F(MallPagesTest, AShortLayoutIsLoggedNotFatal) {
    // The capture has to exist before the window is built, as the missing lines are reported
    // during the build.
    KLogCapture log;
    KOrvanIBShopDlg* shop = Build(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(log.Contains(u"gives 2 lines of 6")) << log.Dump();
    // Six records for two lines: those that exist are filled and the rest must not be written
    // through the null line pointers.
    ReceivePage(6, 1);
    EXPECT_EQ(Page(shop)->m_apLine[1]->m_bFilled, 1);
    // This line gets no children at all, so its description box and buttons are null in the calls
    // below.
    auto* bare = static_cast<KIBStuffListLine*>(Page(shop)->AddClientWindow(u"KIBStuffListLine", 0, 0, 10, 10, 0, 1));
    EXPECT_TRUE(log.Contains(u"lacks children")) << log.Dump();
    SIBStuffData r;
    // The text has 57 characters, past the 43 at which the description box would move, so the
    // moving branch runs without a box. No check follows: getting through these calls is the
    // result.
    r.strDesc = KBasicString(u"a long enough description to move a box that is not there");
    bare->SetData(r);
    bare->RefreshLine(1);
    bare->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_TryOn);
    UI().Manager()->DestroyKDialog(shop);
}

// A record of the holding area. Its number is the server's name for it and is not the same as its
// index in the list.
static SIBCartTempData Held(uint32_t number, uint32_t item = 5001, uint8_t count = 1) {
    SIBCartTempData r;
    r.byCount = count;
    r.unCartTempID = number;
    r.unItemID = item;
    return r;
}

// 28/19 byte-exact for the selected icon, Move disabled until the answer;
// 50/3's removal needs index and number to match; 41 records show 40
// icons; the list is capped at 256.
TEST_F(MallPagesTest, MovingAHeldRecordAsksTheServerAndItsAnswerRemovesIt) {
    // There is room for 100 pieces, so the room check passes and the test sees only the sending
    // and the removal.
    ValueScope room(KIBCartTempPage::s_pfnRoomFor, +[](uint32_t) { return 100; });
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* held = dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held->m_apIcon[39], nullptr);
    m_pMall->SessionKey[0] = 0x01020304;
    m_pMall->SessionKey[1] = 0x05060708;
    // Record n sits at index n - 1 and has item 5000 + n, as n stays below 50. Index, number and
    // item thus differ, and a mix-up of them would show in the message.
    for (uint32_t n = 1; n <= 41; ++n) held->UpdateCartTempData(Held(n, 5000 + n % 50, 2));
    held->RefreshCartTempData();
    EXPECT_FALSE(held->m_apIcon[39]->IsHidden());
    // Parameter 0 without an icon subcommand is the Move button; without a selection it sends
    // nothing.
    held->OnCommand(eCmd_LClick, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "nothing selected";
    // The high word marks the command as coming from an icon and the low word is the kind of
    // click; the parameter is then the icon's index.
    held->OnCommand((uint32_t(KIBCartTempPage::kIconSubCommand) << 16) | eCmd_LClick, 2);
    EXPECT_EQ(held->m_nSelected, 2);
    held->OnCommand(eCmd_LClick, 0);
    // Numbers go low byte first: the record's number 3, the two session keys, then at byte 12 the
    // index 2, and in the last four bytes the item 5003, which is 0x138B.
    const std::vector<uint8_t> payload = {3, 0, 0, 0, 4, 3, 2, 1, 8, 7, 6, 5, 2, 2, 0, 0, 0x8B, 0x13, 0, 0};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 19, payload}}));
    EXPECT_EQ(held->m_pMoveBtn->m_nButtonState, int32_t(eButtonState_Disabled));
    EXPECT_EQ(held->m_vecHeld.size(), 41u) << "kept until 50/3";
    {
        KLogCapture log;
        // Three calls that must remove nothing: index 1 holds number 2 and not 3, index 41 is past
        // the last index 40, and index 2 holds item 5003 and not 9999. A late or repeated answer
        // can therefore not take away a different record.
        EXPECT_EQ(held->RemoveCartTempData(1, 3), 0);
        EXPECT_EQ(held->RemoveCartTempData(41, 42), 0);
        EXPECT_EQ(held->RemoveCartTempDataByItemID(2, 9999), 0);
        EXPECT_TRUE(log.Contains(u"nothing removed")) << log.Dump();
        EXPECT_EQ(held->m_nSelected, 2) << "a mismatch keeps the selection";
    }
    EXPECT_EQ(held->RemoveCartTempData(2, 3), 1);
    EXPECT_EQ(held->m_vecHeld.size(), 40u);
    // The records behind the removed one move down by one, so number 4 is now at index 2. The
    // selection is an index, which would now point to another record, and is therefore dropped.
    EXPECT_EQ(held->m_vecHeld[2].unCartTempID, 4u);
    EXPECT_EQ(held->m_nSelected, -1);
    held->ClearData();
    EXPECT_EQ(held->m_pMoveBtn->m_nButtonState, int32_t(eButtonState_Normal));
    KLogCapture log;
    // The list holds 256 records; the rest of the 300 are dropped and logged.
    for (uint32_t n = 0; n < 300; ++n) held->UpdateCartTempData(Held(n + 1));
    EXPECT_EQ(held->m_vecHeld.size(), KIBCartTempPage::kMaxHeld);
    EXPECT_TRUE(log.Contains(u"dropped")) << log.Dump();
    UI().Manager()->DestroyKDialog(shop);
}

// Double clicks move at most once each half second of ticks; one too early
// waits (a later one replaces it) and goes at the tick.
TEST_F(MallPagesTest, DoubleClicksMoveAtMostOnceAHalfSecond) {
    ValueScope room(KIBCartTempPage::s_pfnRoomFor, +[](uint32_t) { return 100; });
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* held = dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage);
    held->m_bHidden = 0;
    for (uint32_t n = 1; n <= 3; ++n) held->UpdateCartTempData(Held(n));
    // The command of a double click on an icon, with the icon's index as the parameter.
    const uint32_t dbl = (uint32_t(KIBCartTempPage::kIconSubCommand) << 16) | eCmd_LDBClick;
    // Reads the index from byte 12 of each message sent, so the list gives the moves in the order
    // in which they went out.
    const auto indices = [&] {
        std::vector<int> out;
        for (const auto& m : Sent().Sent()) out.push_back(m.payload[12]);
        return out;
    };
    // The half second is already over before the first click, so that click goes out at once.
    held->TickWindow(nullptr, 0.5);
    held->OnCommand(dbl, 0);
    EXPECT_EQ(indices(), (std::vector<int>{0}));
    // Too early after the first, so it waits. A quarter second later the click on index 2 takes
    // its place, and index 1 is never sent.
    held->OnCommand(dbl, 1);
    held->TickWindow(nullptr, 0.25);
    held->OnCommand(dbl, 2);
    EXPECT_EQ(indices(), (std::vector<int>{0})) << "held";
    // The second quarter completes the half second since the last move, so the waiting click goes
    // in this tick and the timer starts again at 0.
    held->TickWindow(nullptr, 0.25);
    EXPECT_EQ(indices(), (std::vector<int>{0, 2})) << "the later click replaced the earlier";
    EXPECT_EQ(held->m_dClickTimer, 0.0);
    // A full second without clicks sends nothing more, which shows that the waiting click was used
    // up.
    held->TickWindow(nullptr, 1.0);
    EXPECT_EQ(indices().size(), 2u);
    UI().Manager()->DestroyKDialog(shop);
}

// Too little room: 19200 on the page, nothing sent, Move works again; the
// missing count goes by stacks for stacking items.
TEST_F(MallPagesTest, TooLittleRoomSendsNothingAndEnablesMoveAgain) {
    // A room of 3 is too little for the 25 pieces below, although they would fill only 3 stacks of
    // 10: the room is counted in pieces and only the missing count is turned into stacks.
    ValueScope room(KIBCartTempPage::s_pfnRoomFor, +[](uint32_t) { return 3; });
    ValueScope stack(KIBCartTempPage::s_pfnStackOf, +[](uint32_t, int32_t& maxStack) {
        maxStack = 10;
        return true;
    });
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* held = dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage);
    held->UpdateCartTempData(Held(1, 5001, 25));
    held->RefreshCartTempData();
    held->OnCommand((uint32_t(KIBCartTempPage::kIconSubCommand) << 16) | eCmd_LClick, 0);
    held->OnCommand(eCmd_LClick, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(held->m_bError, 1);
    EXPECT_EQ(held->m_pMoveBtn->m_nButtonState, int32_t(eButtonState_Normal));
    // Replaces the hook inside the scope above. 25 free places for 25 pieces are just enough, so
    // the limit itself still passes, and the Move button works again after the refusal.
    KIBCartTempPage::s_pfnRoomFor = +[](uint32_t) { return 25; };
    held->OnCommand(eCmd_LClick, 0);
    EXPECT_EQ(Sent().Sent().size(), 1u);
    UI().Manager()->DestroyKDialog(shop);
}

// Text widths of one pixel a character, so names of 175 and 176 pixels.
class WidthRenderer : public RecordingRenderInterface {
public:
    // Makes the pixel width equal to the length of the text, so a limit of 175 pixels can be
    // tested with 175 characters. A null text has the width 0.
    float CalcTextWidth(const char16_t* text, int32_t, uint32_t) override {
        return text ? float(std::u16string_view(text).size()) : 0.0f;
    }
    // Keeps only the text and the place and does not call the base class, so these texts are found
    // in m_vecTexts and not among the base's recorded calls.
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, int32_t, int32_t, int32_t) override {
        m_vecTexts.push_back({std::u16string(text ? text : u""), x, y});
        return 0;
    }
    struct SText {
        std::u16string text;
        int32_t x, y;
    };
    std::vector<SText> m_vecTexts;
};

// The cart's room: 22 + 3 is refused (the kind still replaced), 22 + 2
// fills 24; each unit an entry counted once; the unit-price rule.
TEST_F(MallPagesTest, TheCartHoldsTwentyFourUnitsAndSumsUnitPrices) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(cart->m_apLine[23], nullptr);
    // Three units become three entries, not one entry with a count of 3. For kind 0 total 0 is the
    // number of units and total 1 the sum, 3 * 100 = 300.
    cart->AddToCart(Stuff(3));
    EXPECT_EQ(cart->EntryCount(), 3);
    EXPECT_EQ(cart->m_anTotal[0], 3);
    EXPECT_EQ(cart->m_anTotal[1], 300);
    EXPECT_EQ(cart->Entry(2).byBundleCount, 10);
    {
        // Dear goods: the total is held at the largest 32-bit sum, never
        // wrapped into a negative one.
        cart->ClearData();
        // Twelve units at 200000000 make 2400000000, more than the 2147483647 that a signed 32-bit
        // total can hold.
        cart->AddToCart(Stuff(12, 0, u"200000000"));
        EXPECT_EQ(cart->m_anTotal[1], INT32_MAX);
        cart->ClearData();
        cart->AddToCart(Stuff(3));
    }
    EXPECT_FALSE(cart->m_apLine[2]->IsHidden());
    EXPECT_TRUE(cart->m_apLine[3]->IsHidden());
    EXPECT_EQ(cart->m_apLine[2]->m_nIndex, 2);
    cart->ClearData();
    EXPECT_EQ(cart->m_nMoneyKind, -1);
    // 22 + 3 = 25 is one unit too many and is refused as a whole, not filled up to 24. The
    // following two units then reach 24 exactly.
    cart->AddToCart(Stuff(22));
    cart->AddToCart(Stuff(3, 1));
    EXPECT_EQ(cart->EntryCount(), 22) << "refused with 18009";
    EXPECT_EQ(cart->m_nMoneyKind, 1) << "the refused goods' kind";
    cart->AddToCart(Stuff(2));
    EXPECT_EQ(cart->EntryCount(), 24);
    EXPECT_EQ(cart->m_astrTotal[0], KBasicString(u"24"));
    struct SPrice {
        int32_t sale, third, active;
        int32_t unit;
    };
    // A sale price comes first, then the third price if the mall has it switched on, then the
    // plain price. The last case shows that the switch alone does nothing for goods without a
    // third price.
    for (const SPrice& c : {SPrice{1, 1, 1, 60}, SPrice{0, 1, 1, 80}, SPrice{0, 1, 0, 100}, SPrice{0, 0, 1, 100}}) {
        SIBCartStuffData e;
        e.strPrice = u"100";
        e.strSalePrice = u"60";
        e.strPrice3 = u"80";
        e.bSalePrice = c.sale;
        e.bPrice3 = c.third;
        m_pMall->bPrice3Active = c.active;
        EXPECT_EQ(e.UnitPrice(), c.unit) << c.sale << c.third << c.active;
    }
    UI().Manager()->DestroyKDialog(shop);
}

// Removal: sums clamp at 0 (the third price switched on after the add), an
// index outside the cart is logged and ignored, the kind stays when the cart
// empties, so other goods then ask the money-kind question.
TEST_F(MallPagesTest, RemovalsClampTheSumsAndKeepTheKind) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    SIBStuffData third = Stuff(1);
    third.bPrice3 = 1;
    third.strPrice3 = u"500";
    // Added while the third price is off, so the sum grows by the plain price of 100. Once it is
    // on, the same entry counts as 500 when it is removed, and 100 - 500 would be negative.
    cart->AddToCart(third);
    EXPECT_EQ(cart->m_anTotal[1], 100);
    m_pMall->bPrice3Active = 1;
    {
        KLogCapture log;
        // The cart has one entry, so index 5 lies outside it; the entry must still be there
        // afterwards.
        cart->OnCommand(eCmd_LClick, 5);
        EXPECT_TRUE(log.Contains(u"KIBCartListPage::RemoveStuffFromCart() ERROR!! nRealIndex=5")) << log.Dump();
        EXPECT_EQ(cart->EntryCount(), 1);
    }
    // The line's own button removes the entry that the line shows.
    cart->m_apLine[0]->OnCommand(eCmd_LClick, 0);
    EXPECT_EQ(cart->EntryCount(), 0);
    EXPECT_EQ(cart->m_anTotal[0], 0);
    EXPECT_EQ(cart->m_anTotal[1], 0) << "100 - 500 clamps at 0";
    // Unlike ClearData, which sets the kind to -1, taking out the last entry leaves it at 0.
    EXPECT_EQ(cart->m_nMoneyKind, 0);
    EXPECT_EQ(shop->CartMoneyKind(), 0);
    UI().Manager()->DestroyKDialog(shop);
}

// Buy sends 28/7 byte-exact (16 + 28 n; the plain price also for a sale)
// and empties the cart at once; an empty cart sends nothing.
TEST_F(MallPagesTest, BuySendsEveryEntryAndEmptiesTheCart) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    m_pMall->SessionKey[0] = 0x01020304;
    m_pMall->SessionKey[1] = 0x05060708;
    // Buying with an empty cart comes first, while no other message could hide one sent by
    // mistake.
    cart->OnCommand(eCmd_LClick, KIBCartListPage::kBuyParam);
    EXPECT_TRUE(Sent().Sent().empty());
    SIBStuffData sale = Stuff(2, 0, u"250");
    sale.bSalePrice = 1;
    cart->AddToCart(sale);
    cart->OnCommand(eCmd_LClick, KIBCartListPage::kBuyParam);
    // The message head: the number of entries, then the two session keys, with the low byte first.
    std::vector<uint8_t> payload = {2, 0, 0, 0, 4, 3, 2, 1, 8, 7, 6, 5};
    for (int32_t i = 0; i < 2; ++i) {
        // One entry of 28 bytes. It starts with the goods ID 77, has category 4, page 1, index 2
        // and bundle 10 from byte 9 on, and the plain price 250 at byte 16, although the goods are
        // on sale for 60. Two units of the same goods give two equal entries.
        const std::vector<uint8_t> entry = {77, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 2, 10, 0, 0, 0,
                                            250, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        payload.insert(payload.end(), entry.begin(), entry.end());
    }
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 28, 7, payload}}));
    // 12 bytes of head and two entries of 28 make 68; with the 4 bytes of the message header that
    // is 72, or 16 + 28 * 2.
    EXPECT_EQ(payload.size() + 4, 72u);
    EXPECT_EQ(cart->EntryCount(), 0);
    EXPECT_EQ(cart->m_nMoneyKind, -1);
    UI().Manager()->DestroyKDialog(shop);
}

// Credit goods put into a cart of BRX goods ask 18052 with their own copy:
// no keeps the cart, yes empties it and adds the copy, even after the line
// has changed meanwhile; a second put waits while a box is open.
TEST_F(MallPagesTest, OtherMoneyKindsAskBeforeReplacingTheCart) {
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    {
        // The question is the game's box of string 18052: its text is formatted.
        GameTextTables tables;
        // The doubled percent sign becomes a single one when the text is formatted, and the
        // question is compared in that form below.
        tables.AddStrings({{18052, "Empty the cart (100%%)?"}});
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    // The hooks cannot capture, so the flag is a static. It is set back to 0 because a value left
    // by an earlier run would look like an open box.
    static int32_t s_nPending = 0;
    s_nPending = 0;
    ValueScope hookGet(SMainPlayerHooks::s_pfnMessageBoxPending, +[] { return s_nPending != 0; });
    ValueScope hookSet(SMainPlayerHooks::s_pfnSetMessageBoxPending, +[](int32_t on) { s_nPending = on; });
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    cart->AddToCart(Stuff(2, 0));
    ReceivePage(1, 1);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    // The line now holds one unit of kind 1 while the cart holds two of kind 0, so the put has to
    // ask.
    line->m_Record = Stuff(1, 1);
    // Puts the line's goods, checks the question's text and returns a copy of the box's data,
    // which the test later passes to the callback as the answer. The lambda returns a value, so
    // only EXPECT can be used inside it and null pointers are tested with if.
    const auto ask = [&] {
        line->OnPutInCart();
        EXPECT_EQ(s_nPending, 1);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        EXPECT_NE(box, nullptr);
        if (box && box->m_pEditor) {
            KBasicString question;
            box->m_pEditor->GetTextContent(question);
            EXPECT_EQ(std::u16string(question.View()), u"Empty the cart (100%)?\r\n");
        }
        return box ? std::vector<uint8_t>(box->m_pData, box->m_pData + box->m_nDataSize) : std::vector<uint8_t>{};
    };
    std::vector<uint8_t> data = ask();
    ASSERT_TRUE(KIBStuffListLine::PendingQuestion().has_value());
    line->OnPutInCart();
    EXPECT_EQ(cart->EntryCount(), 2) << "waits while the box is open";
    // 16 is no: the flag is cleared and the two entries of kind 0 stay.
    KIBStuffListLine::MessageDlgCallBack(line, 16, 0, data.data(), int32_t(data.size()));
    EXPECT_EQ(s_nPending, 0);
    EXPECT_EQ(cart->EntryCount(), 2);
    EXPECT_EQ(cart->m_nMoneyKind, 0);
    data = ask();
    // Three units of kind 2 are on the line when the answer comes. One entry of kind 1 in the cart
    // afterwards shows that the goods were taken from the question and not from the line.
    line->m_Record = Stuff(3, 2);  // the line changes while the box is open
    KIBStuffListLine::MessageDlgCallBack(line, 8, 0, data.data(), int32_t(data.size()));
    EXPECT_EQ(cart->EntryCount(), 1);
    EXPECT_EQ(cart->m_nMoneyKind, 1);
    EXPECT_EQ(cart->m_anTotal[2], 1);
    EXPECT_EQ(cart->m_anTotal[0], 0);
    // The same data once more: the first yes closed the question, so its token no longer opens
    // anything and the cart stays at one entry.
    KIBStuffListLine::MessageDlgCallBack(line, 8, 0, data.data(), int32_t(data.size()));
    EXPECT_EQ(cart->EntryCount(), 1) << "an answer twice adds nothing";
    UI().Manager()->DestroyKDialog(shop);
}

// Names of 175 pixels stay, 176 keep 11 characters and "..."; entries fill
// the columns eight at a time.
TEST_F(MallPagesTest, LongNamesAreCutAndEntriesFillThreeColumns) {
    WidthRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    SIBStuffData whole = Stuff(1), cut = Stuff(1);
    whole.strName = KBasicString(std::u16string(175, u'w').c_str());
    // 11 + 165 = 176 characters, one pixel over the limit. The first eleven differ from the rest,
    // so the cut can be checked exactly.
    cut.strName = KBasicString((u"abcdefghijk" + std::u16string(165, u'z')).c_str());
    cart->AddToCart(whole);
    cart->AddToCart(cut);
    EXPECT_EQ(cart->Entry(0).strName.Length(), 175);
    EXPECT_EQ(cart->Entry(1).strName, KBasicString(u"abcdefghijk..."));
    {
        // A name 175.5 pixels wide is above 175 as well: measured as it
        // comes, not cut to its whole pixels first.
        struct HalfPixelMore : WidthRenderer {
            float CalcTextWidth(const char16_t* text, int32_t size, uint32_t flags) override {
                return WidthRenderer::CalcTextWidth(text, size, flags) + 0.5f;
            }
        } wider;
        ValueScope<KRenderInterface*> widerScope(g_KRenderInterface, &wider);
        cart->ClearData();
        cart->AddToCart(whole);
        EXPECT_EQ(cart->Entry(0).strName, KBasicString(u"wwwwwwwwwww..."));
    }
    cart->ClearData();
    // Seventeen entries fill two columns of eight and start the third. The names A to Q are one
    // letter long, so a text found in the drawing belongs to one entry.
    for (int32_t i = 0; i < 17; ++i) {
        SIBStuffData r = Stuff(1);
        r.strName = KBasicString(std::u16string(1, char16_t(u'A' + i)).c_str());
        cart->AddToCart(r);
    }
    cart->m_bHidden = 0;
    renderer.m_vecTexts.clear();
    // The origin cancels the cart's own place, so the recorded coordinates count from the page's
    // corner.
    cart->RenderWindow(KPoint{-cart->m_nX, -cart->m_nY}, 0);
    const auto at = [&](char16_t name) {
        for (const auto& t : renderer.m_vecTexts)
            if (t.text == std::u16string(1, name)) return std::pair<int, int>(t.x, t.y);
        // No page coordinate expected below is negative, so (-1, -1) marks a name that was not
        // drawn.
        return std::pair<int, int>(-1, -1);
    };
    EXPECT_EQ(at(u'A'), (std::pair<int, int>(62, 94)));
    EXPECT_EQ(at(u'H'), (std::pair<int, int>(62, 94 + 51 * 7)));
    EXPECT_EQ(at(u'I'), (std::pair<int, int>(307 + 62, 94)));
    EXPECT_EQ(at(u'Q'), (std::pair<int, int>(614 + 62, 94)));
    UI().Manager()->DestroyKDialog(shop);
}

// The cart's drawing: the header 18060 at +62, +38; each entry's unit price
// ending at +275 of its column, in white; the totals of the cart's money
// kind (its count and sum labels at +693, +16 and +693, +38, the numbers
// ending at +818); each line's money picture (kinds 0 and 1 at +282, +26,
// any other at +280, +26).
TEST_F(MallPagesTest, TheCartDrawsItsPricesTotalsAndMoneyPictures) {
    {
        GameTextTables tables;
        for (int32_t id : {18053, 18054, 18055, 18056, 18057, 18060}) {
            tables.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            tables.m_Files[GameTextTables::kHome] += std::to_string(id) + "\tS" + std::to_string(id) + "\n";
        }
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    ASSERT_NE(cart, nullptr);
    cart->m_nX = 20;
    cart->m_nY = 30;
    cart->m_bHidden = 0;
    const double x = 5 + 20, y = 6 + 30;
    struct SCase {
        uint8_t kind;
        const char16_t* countLabel;
        const char16_t* sumLabel;
        const char16_t* picture;
        int32_t pictureX;
    };
    // The count and sum labels and the picture depend on the money kind. Kinds 0 and 2 share the
    // count label 18053 but have sum labels of their own.
    const SCase cases[] = {
        {0, u"S18053", u"S18054", u"SHOPPAGE.MAL053", 282},
        {1, u"S18055", u"S18056", u"SHOPPAGE.MAL025", 282},
        {2, u"S18053", u"S18057", u"SHOPPAGE.MAL054", 280},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        cart->ClearData();
        // Nine units at 125 make 1125, and the ninth entry is the first of the second column, so
        // one cart covers both the totals and the column offset.
        cart->AddToCart(Stuff(9, c.kind, u"125"));
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 1.0f;
        cart->RenderWindow(KPoint{5, 6}, 0);
        EXPECT_TRUE(DrewTextAt(renderer, u"S18060", x + 62, y + 38));
        // At one pixel a character 125 is 3 wide, so a text ending at +275 starts 3 before it. The
        // totals are right-aligned in the same way, the sum 1125 starting 4 before +818.
        EXPECT_TRUE(DrewTextAt(renderer, u"125", x + 275 - 3, y + 93)) << "entry 0";
        EXPECT_TRUE(DrewTextAt(renderer, u"125", x + 307 + 275 - 3, y + 93)) << "entry 8";
        EXPECT_TRUE(DrewTextAt(renderer, c.countLabel, x + 693, y + 16));
        EXPECT_TRUE(DrewTextAt(renderer, c.sumLabel, x + 693, y + 38));
        EXPECT_TRUE(DrewTextAt(renderer, u"9", x + 818 - 1, y + 16));
        EXPECT_TRUE(DrewTextAt(renderer, u"1125", x + 818 - 4, y + 38));
        KIBCartListLine* line = cart->m_apLine[0];
        // The line is drawn by itself here with its own place, so its corner is (15, 56) and the
        // cart's place has no part in it.
        line->m_nX = 10;
        line->m_nY = 50;
        EngineTestRenderer lines;
        line->RenderWindow(KPoint{5, 6}, 0);
        EXPECT_TRUE(DrewTileAt(lines, c.picture, 5.0 + 10 + c.pictureX, 6.0 + 50 + 26));
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The cart page's own panel is drawn at its corner in white at the page's
// alpha, so it fades with the window as the page's texts do.
TEST_F(MallPagesTest, TheCartsPanelIsWhiteAtThePagesAlpha) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    ASSERT_NE(cart, nullptr);
    ASSERT_TRUE(GiveBackPicture(cart, u"T.CARTPANEL", 900.0f, 500.0f));
    cart->m_bHidden = 0;
    cart->m_nX = 20;
    cart->m_nY = 30;
    // Puts the page at alpha 120 and asks for the alpha to be worked out again in the draw, so a
    // panel drawn at a fixed 255 would be noticed.
    cart->m_byAlphaMode = 2;
    cart->m_byAlphaLevel = 120;
    cart->m_bNeedCalculateAlpha = 1;
    EngineTestRenderer renderer;
    cart->RenderWindow(KPoint{5, 6}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"T.CARTPANEL", 5.0 + 20.0, 6.0 + 30.0));
    // Without this flag the colour check would also pass if the panel had not been drawn at all.
    bool drawn = false;
    for (const auto& call : renderer.Calls("DrawTileName")) {
        if (call.text != u"T.CARTPANEL") continue;
        drawn = true;
        EXPECT_EQ(call.args[9], double(KColor{120, 255, 255, 255}.ToARGB()));
    }
    EXPECT_TRUE(drawn);
    UI().Manager()->DestroyKDialog(shop);
}

// The cart page's panel and a cart line's panel go into the window's cache
// as the other mall panels do: the live pass over the cache does not draw
// them again over what the children drew there.
TEST_F(MallPagesTest, TheCartsPanelsAreNotDrawnAgainOverTheCache) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBCartListPage* cart = Cart(shop);
    ASSERT_NE(cart, nullptr);
    cart->AddToCart(Stuff(1, 0, u"125"));
    KIBCartListLine* line = cart->m_apLine[0];
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(GiveBackPicture(cart, u"T.CARTPANEL", 900.0f, 500.0f));
    ASSERT_TRUE(GiveBackPicture(line, u"T.CARTLINE", 300.0f, 50.0f));
    cart->m_bHidden = 0;
    line->m_bHidden = 0;
    // A cached window is drawn in two passes: mode 1 writes into the cache and mode 0 is the live
    // pass over it. Only the live pass of a cached window must leave the panels out.
    struct SCase {
        int32_t cached;
        int32_t mode;
        bool drawn;
    };
    for (const SCase& c : {SCase{0, 0, true}, SCase{1, 1, true}, SCase{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "cached " << c.cached << ", mode " << c.mode);
        cart->m_bCached = c.cached;
        line->m_bCached = c.cached;
        EngineTestRenderer renderer;
        cart->RenderWindow(KPoint{5, 6}, c.mode);
        EXPECT_EQ(!TilePlaces(renderer, u"T.CARTPANEL").empty(), c.drawn);
        // The line is drawn by a call of its own with a new recorder, so its panel and money
        // picture are not mixed up with what the cart's drawing produced.
        EngineTestRenderer lines;
        line->RenderWindow(KPoint{5, 6}, c.mode);
        EXPECT_EQ(!TilePlaces(lines, u"T.CARTLINE").empty(), c.drawn);
        EXPECT_EQ(!TilePlaces(lines, u"SHOPPAGE.MAL053").empty(), c.drawn) << "the line's money picture";
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The holding area: its own picture at its corner, the header 18061 at
// +75, +29 and, until its tab has been shown, string 18000 at +78, +430 and
// no icons; once shown, the icons and, only for an error, the error text
// at +78, +430.
TEST_F(MallPagesTest, TheHoldingAreaDrawsItsIconsOnlyOnceItsTabWasShown) {
    {
        GameTextTables tables;
        tables.m_Files[GameTextTables::kBase] += "18000\tx\t0\t0\n18061\tx\t0\t0\n19200\tx\t0\t0\n";
        tables.m_Files[GameTextTables::kHome] += "18000\tOpen the tab\n18061\tHeld goods\n19200\tNo room\n";
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* held = dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage);
    ASSERT_NE(held, nullptr);
    held->m_nX = 20;
    held->m_nY = 30;
    held->m_bHidden = 0;
    ASSERT_TRUE(GiveBackPicture(held, u"T.HELD", 600.0f, 460.0f));
    held->UpdateCartTempData(Held(1));
    held->RefreshCartTempData();
    // The icon itself is visible at this point, so its absence in the first drawing comes from the
    // tab and not from a hidden icon.
    ASSERT_FALSE(held->m_apIcon[0]->IsHidden());
    // A text put on the icon marks it: if that text turns up among the calls, the icon was drawn.
    held->m_apIcon[0]->AddStaticText(KBasicString(u"icon"), 0, 0, KColor{255, 0, 0, 0}, KColor{255, 0, 0, 0});
    const double x = 5 + 20, y = 6 + 30;
    held->ShowData(0);
    {
        EngineTestRenderer renderer;
        held->RenderWindow(KPoint{5, 6}, 1);
        EXPECT_TRUE(DrewTileAt(renderer, u"T.HELD", x, y));
        EXPECT_TRUE(DrewTextAt(renderer, u"Held goods", x + 75, y + 29));
        EXPECT_TRUE(DrewTextAt(renderer, u"Open the tab", x + 78, y + 430));
        EXPECT_FALSE(DrewText(renderer, u"icon")) << "no icons before the tab was shown";
    }
    held->ShowData(1);
    {
        EngineTestRenderer renderer;
        held->RenderWindow(KPoint{5, 6}, 1);
        EXPECT_TRUE(DrewTextAt(renderer, u"Held goods", x + 75, y + 29));
        EXPECT_TRUE(DrewText(renderer, u"icon"));
        EXPECT_FALSE(DrewText(renderer, u"Open the tab"));
    }
    // The error text takes the place where the request to open the tab stood, (+78, +430), and can
    // be seen only after the tab was shown.
    held->SetErrorMsg(19200u);
    {
        EngineTestRenderer renderer;
        held->RenderWindow(KPoint{5, 6}, 1);
        EXPECT_TRUE(DrewTextAt(renderer, u"No room", x + 78, y + 430));
        for (const auto& call : renderer.m_vecCalls)
            if (call.name == "DrawText" && call.text == u"No room")
                EXPECT_EQ(call.args[2], double(KColor{255, 255, 255, 255}.ToARGB()));
    }
    UI().Manager()->DestroyKDialog(shop);
}

// A history entry with a fixed date and text, so the tests vary only the item and the amount.
static SIBHistoryEntry HistoryEntry(uint32_t item, int32_t amount = 30) {
    SIBHistoryEntry e;
    e.wYear = 2010;
    e.byMonth = 3;
    e.byDay = 7;
    e.byMoneyKind = 1;
    e.unItemID = item;
    e.nAmount = amount;
    SetMallFieldText(e.szPrice, u"bought");
    return e;
}

// Writes a history answer as the server sends it: the flag for more pages, the count, then the
// entries. A count of -1 means the true number; any other value lets the head contradict what
// follows.
static std::vector<uint8_t> HistoryReply(const std::vector<SIBHistoryEntry>& entries, bool more, int32_t count = -1) {
    CMessageWriter w;
    SIBHistoryHead head{uint8_t(more ? 1 : 0), uint8_t(count < 0 ? int32_t(entries.size()) : count)};
    head.Write(w);
    for (const SIBHistoryEntry& e : entries) e.Write(w);
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
}

// The tab asks page 0 once; 28/12 fills the lines (date, signed amount, an
// unknown item without name, logged); the buttons page and wait for the
// answer; 15 entries show 14, a count past the message drops it.
TEST_F(MallPagesTest, TheHistoryShowsServerPagesAndPagesOnlyWhenAnswered) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* history = dynamic_cast<KIBHistoryPage*>(shop->m_pHistoryPage);
    ASSERT_NE(history, nullptr);
    shop->m_bPurchasesBlocked = 0;
    // The same tab is shown twice before an answer has come; the second time must not ask again.
    shop->RefreshShowPage(2, 1, 0);
    shop->RefreshShowPage(2, 1, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u) << "page 0 once";
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 11);
    EXPECT_EQ(Sent().Sent()[0].payload.size(), 28u);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 0);
    Sent().Clear();
    KLogCapture log;
    std::vector<SIBHistoryEntry> entries(6, HistoryEntry(kPotion));
    // The seventh entry has an item that the tables lack and a negative amount. It still gets a
    // line, with an empty name and its sign kept.
    entries.push_back(HistoryEntry(kUnknown, -5));
    ASSERT_EQ(Mall(12, HistoryReply(entries, true)), 0);
    EXPECT_EQ(history->m_nLineCount, 7);
    EXPECT_EQ(history->m_aLine[0].strDate, KBasicString(u"2010/3/7"));
    EXPECT_EQ(history->m_aLine[0].strName, KBasicString(u"Healing Draught"));
    EXPECT_EQ(history->m_aLine[0].strText, KBasicString(u"bought"));
    EXPECT_EQ(history->m_aLine[6].strAmount, KBasicString(u"-5"));
    EXPECT_TRUE(history->m_aLine[6].strName.IsEmpty());
    EXPECT_TRUE(log.Contains(u"the tables lack")) << log.Dump();
    EXPECT_EQ(history->m_pPrevBtn->m_nButtonState, int32_t(eButtonState_Disabled)) << "page 0";
    EXPECT_EQ(history->m_pNextBtn->m_nButtonState, int32_t(eButtonState_Normal));
    // Asking for the next page changes the page text at once, but empties the lines and disables
    // the buttons, so a second click cannot run ahead of the answer.
    history->OnNextPage();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 1);
    EXPECT_EQ(history->m_strPage, KBasicString(u"2"));
    EXPECT_EQ(history->m_nLineCount, 0);
    EXPECT_EQ(history->m_pNextBtn->m_nButtonState, int32_t(eButtonState_Disabled));
    // Fifteen entries for fourteen lines, and no further page: the extra entry is left out, Next
    // stays disabled, and Previous works because this is page 1.
    ASSERT_EQ(Mall(12, HistoryReply(std::vector<SIBHistoryEntry>(15, HistoryEntry(kBread)), false)), 0);
    EXPECT_EQ(history->m_nLineCount, 14);
    EXPECT_EQ(history->m_pPrevBtn->m_nButtonState, int32_t(eButtonState_Normal));
    EXPECT_EQ(history->m_pNextBtn->m_nButtonState, int32_t(eButtonState_Disabled));
    // The head announces three entries but only two follow. The answer is refused before the page
    // is touched, so the fourteen old lines remain.
    EXPECT_NE(Mall(12, HistoryReply(std::vector<SIBHistoryEntry>(2, HistoryEntry(kBread)), false, 3)), 0);
    EXPECT_EQ(history->m_nLineCount, 14) << "a count past the message is dropped";
    UI().Manager()->DestroyKDialog(shop);
}

// The page before page 0 is never asked for; from page 1 the previous
// page asks page 0 and empties the lines until the answer.
TEST_F(MallPagesTest, ThePreviousPageStopsAtTheFirst) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* history = dynamic_cast<KIBHistoryPage*>(shop->m_pHistoryPage);
    ASSERT_NE(history, nullptr);
    // Page 0 has nothing before it, so neither a request goes out nor does the page number change
    // to -1.
    history->OnPrePage();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(history->m_nPage, 0);
    EXPECT_EQ(history->m_strPage, KBasicString(u"1"));
    history->OnNextPage();
    // The answer has to come in first, since paging waits for it; only then can the way back from
    // page 1 be tested.
    ASSERT_EQ(Mall(12, HistoryReply(std::vector<SIBHistoryEntry>(3, HistoryEntry(kBread)), false)), 0);
    Sent().Clear();
    history->OnPrePage();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 0);
    EXPECT_EQ(history->m_nPage, 0);
    EXPECT_EQ(history->m_bNeedsFetch, 1);
    EXPECT_EQ(history->m_nLineCount, 0);
    EXPECT_EQ(history->m_pPrevBtn->m_nButtonState, int32_t(eButtonState_Disabled));
    // The mall's reset takes the page back to page 0: its text "1" goes into
    // the dialog's cache at once, not only at the next change of the lines.
    history->OnNextPage();
    ASSERT_EQ(history->m_strPage, KBasicString(u"2"));
    // The cache is marked valid by hand, so that the 0 after the reset can only come from the
    // reset itself.
    shop->m_bCacheValid = 1;
    history->SetUpdateData(1);
    EXPECT_EQ(history->m_strPage, KBasicString(u"1"));
    EXPECT_EQ(shop->m_bCacheValid, 0);
    UI().Manager()->DestroyKDialog(shop);
}

// Names of 195 pixels stay, 196 keep 12 characters; entries 0-6 fill the
// left column, the eighth starts the right one at the top.
// The history's drawing: the header 18062 at +75, +30; each line's text at
// +60, +70, its name at +60, +90 and its date at +230, +70 in its column
// (304 apart) and row (51 apart); the amount ending at +300 with its money
// picture before it (18 left for kinds 0, 3 and others, 20 for kind 2, at
// +88); the page text centred on +535 at +443.
TEST_F(MallPagesTest, TheHistoryDrawsEachLineInItsColumnAndRow) {
    {
        GameTextTables tables;
        tables.m_Files[GameTextTables::kBase] += "18062\tx\t0\t0\n";
        tables.m_Files[GameTextTables::kHome] += "18062\tHistory\n";
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* history = dynamic_cast<KIBHistoryPage*>(shop->m_pHistoryPage);
    ASSERT_NE(history, nullptr);
    history->m_nX = 20;
    history->m_nY = 30;
    history->m_bHidden = 0;
    struct SCase {
        int32_t entry;
        uint8_t kind;
        int32_t amount;
        const char16_t* picture;
        int32_t pictureLeft;
    };
    // Entries 6 and 7 stand on both sides of the column change: 6 is the last row on the left, 7
    // the first on the right. The kinds cover the pictures, with kind 3 sharing that of kind 0.
    const SCase cases[] = {
        {0, 0, 30, u"SHOPPAGE.MAL053", 18}, {1, 2, -5, u"SHOPPAGE.MAL054", 20}, {2, 3, 44, u"SHOPPAGE.MAL053", 18},
        {6, 1, 51, u"SHOPPAGE.MAL025", 18}, {7, 2, 61, u"SHOPPAGE.MAL054", 20},
    };
    std::vector<SIBHistoryEntry> entries(8, HistoryEntry(kPotion));
    for (const SCase& c : cases) {
        entries[size_t(c.entry)].byMoneyKind = c.kind;
        entries[size_t(c.entry)].nAmount = c.amount;
    }
    history->SetData(0, entries);
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 1.0f;
    history->RenderWindow(KPoint{5, 6}, 1);
    const double x = 5 + 20, y = 6 + 30;
    EXPECT_TRUE(DrewTextAt(renderer, u"History", x + 75, y + 30));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // Seven rows to a column: entry 6 gives offset 0 and row 6, entry 7 gives 304 and row 0.
        const int32_t h = c.entry < 7 ? 0 : 304, t = int32_t(y) + 51 * (c.entry < 7 ? c.entry : c.entry - 7);
        EXPECT_TRUE(DrewTextAt(renderer, u"bought", x + h + 60, t + 70));
        EXPECT_TRUE(DrewTextAt(renderer, u"Healing Draught", x + h + 60, t + 90));
        EXPECT_TRUE(DrewTextAt(renderer, u"2010/3/7", x + h + 230, t + 70));
        const std::string digits = std::to_string(c.amount);
        const std::u16string amount(digits.begin(), digits.end());
        // At one pixel a character -5 is 2 wide and starts at 300 - 2 = 298; its picture, 20
        // before that, is at 278.
        const int32_t a = h + 300 - int32_t(amount.size());
        EXPECT_TRUE(DrewTextAt(renderer, amount, x + a, t + 90));
        const std::vector<std::pair<double, double>> places = TilePlaces(renderer, c.picture);
        // Several entries share a picture, so the expected place is looked for among those where
        // it was drawn.
        EXPECT_NE(std::find(places.begin(), places.end(), std::pair<double, double>{x + a - c.pictureLeft, t + 88.0}),
                  places.end());
    }
    // The text is one pixel wide, so half of it is lost in whole pixels and the text starts at 535
    // itself.
    EXPECT_TRUE(DrewTextAt(renderer, u"1", x + 535, y + 443)) << "the page text, half of one pixel off";
    UI().Manager()->DestroyKDialog(shop);
}

// The cut of the names and the places of the entries need known widths, so the test installs the
// renderer that counts one pixel a character.
TEST_F(MallPagesTest, HistoryNamesAreCutAndLinesFillTwoColumns) {
    WidthRenderer renderer;
    ValueScope<KRenderInterface*> scope(g_KRenderInterface, &renderer);
    AddItem(5200, std::u16string(195, u'n').c_str(), 200);
    // 12 + 184 = 196 characters, one pixel more than fits.
    AddItem(5201, (u"abcdefghijkl" + std::u16string(184, u'z')).c_str(), 200);
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    auto* history = dynamic_cast<KIBHistoryPage*>(shop->m_pHistoryPage);
    std::vector<SIBHistoryEntry> entries = {HistoryEntry(5200), HistoryEntry(5201)};
    // The amounts 100 to 105 belong to entries 2 to 7, so 104 is entry 6 and 105 entry 7, and an
    // amount identifies its entry in the drawing.
    for (int32_t i = 0; i < 6; ++i) entries.push_back(HistoryEntry(kPotion, 100 + i));
    history->SetData(0, entries);
    EXPECT_EQ(history->m_aLine[0].strName.Length(), 195);
    EXPECT_EQ(history->m_aLine[1].strName, KBasicString(u"abcdefghijkl..."));
    history->m_bHidden = 0;
    renderer.m_vecTexts.clear();
    history->RenderWindow(KPoint{-history->m_nX, -history->m_nY}, 0);
    const auto at = [&](const char16_t* text) {
        for (const auto& t : renderer.m_vecTexts)
            if (t.text == text) return std::pair<int, int>(t.x, t.y);
        return std::pair<int, int>(-1, -1);
    };
    // Three digits end at +300, so they start at 297. Entry 6 is in row 6, at 51 * 6 + 90 = 396,
    // and entry 7 is back in row 0, one column of 304 further right.
    EXPECT_EQ(at(u"104"), (std::pair<int, int>(300 - 3, 51 * 6 + 90))) << "entry 6: left, last row";
    EXPECT_EQ(at(u"105"), (std::pair<int, int>(304 + 300 - 3, 90))) << "entry 7: right, top row";
    UI().Manager()->DestroyKDialog(shop);
}

}  // namespace

// What the goods page, a goods line and the history draw over their back
// pictures goes into the window's cache with them, and the live pass over
// the cache draws only the children: drawn again, translucent text would
// blend twice. A window not yet in the cache draws its texts in the live
// pass.
TEST_F(MallPagesTest, ThePagesTextsGoIntoTheCacheAndAreNotDrawnAgainOverIt) {
    {
        GameTextTables tables;
        tables.m_Files[GameTextTables::kBase] += "18061\tx\t0\t0\n18062\tx\t0\t0\n19200\tx\t0\t0\n";
        tables.m_Files[GameTextTables::kHome] += "18061\tHeld goods\n18062\tHistory\n19200\tNo room\n";
        tables.Write(m_Tree);
        KLogCapture quiet;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << quiet.Dump();
    }
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListPage* page = Page(shop);
    ASSERT_NE(page, nullptr);
    m_pMall->IBStuffPageReq(0, 1, 0);
    ReceivePage(4, 3);
    ASSERT_EQ(page->m_strPage, KBasicString(u"1/3"));
    KIBStuffListLine* line = page->m_apLine[0];
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->m_bFilled);
    auto* history = dynamic_cast<KIBHistoryPage*>(shop->m_pHistoryPage);
    ASSERT_NE(history, nullptr);
    std::vector<SIBHistoryEntry> entries(1, HistoryEntry(kPotion));
    entries[0].nAmount = 321;
    history->SetData(0, entries);
    auto* held = dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage);
    ASSERT_NE(held, nullptr);
    // The holding area draws its error only once its tab has been shown, so this has to be set for
    // the No room check below.
    held->ShowData(1);
    held->SetErrorMsg(19200u);
    KIBCartListPage* cart = Cart(shop);
    ASSERT_NE(cart, nullptr);
    cart->AddToCart(Stuff(1, 0, u"125"));
    // A window and one text that it draws itself. History and holding area appear twice, because
    // their headers and their lines or error text are separate drawings.
    struct SWindow {
        const char* name;
        KWindowBase* window;
        std::u16string text;
    };
    const SWindow windows[] = {
        {"goods page", page, u"1/3"},
        {"goods line", line, std::u16string(line->m_Record.strPrice.View())},
        {"history", history, u"History"},
        {"history line", history, u"321"},
        {"holding area", held, u"Held goods"},
        {"holding area's error", held, u"No room"},
        {"cart page's entry", cart, u"125"},
    };
    for (const SWindow& w : windows) {
        // An empty text would make the check below say nothing about the window's own drawing, so
        // it is ruled out first.
        ASSERT_FALSE(w.text.empty()) << w.name;
        // The helper draws the window in its passes and tells the lambda whether the text is
        // expected in that one, so one rule covers the seven rows of the table.
        ExpectDrawnIntoTheCacheOnly(w.window, w.name, [&](const EngineTestRenderer& renderer, bool expected) {
            EXPECT_EQ(DrewText(renderer, w.text), expected);
        });
    }
    UI().Manager()->DestroyKDialog(shop);
}
