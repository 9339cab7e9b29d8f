/*
 * Exercises the goods page of the mall window through a window tree built by hand. Goods arrive as
 * a mall message, pass through the manager to the page and its lines, and are then read back from
 * the public fields of those windows. Button presses are simulated by calling the handlers
 * directly, and their effect is seen in the recorded outgoing messages or in the captured log. The
 * tests build the window before they feed a goods page, because the lines must exist to receive
 * it, and destroy the dialog at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MallTestFixture.h"
#include "base/SysFunctionManager.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

namespace {

class StuffListPageTest : public MallTest {
protected:
    // The three switches are on for each test, and the record of sent messages starts empty so
    // that later counts cover just what the test itself causes.
    StuffListPageTest() {
        for (int32_t s : {FO_ENABLEIBJEM, FO_ENABLEIBCREDIT, FO_ENABLEIBSILVER}) Switches().Set(s, 1);
        Sent().Clear();
    }
    // A goods line's children; 'params' gives children 2-4 their parameters.
    static void BuildLine(KWindowBase* line, const int32_t params[3]) {
        // Children are identified by position, so the order of these calls matters: 0 is the
        // editor, 1 the picture, 2 to 4 the buttons with given parameters, 5 a plain window and 6
        // the button with parameter 3.
        line->AddClientWindow(u"KRichEditorBase", 0, 0, 185, 40, 0, 1);
        line->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
        for (int32_t i = 0; i < 3; ++i)
            static_cast<KButtonBase*>(line->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1))->m_nParam = params[i];
        line->AddClientWindow(u"KWindowBase", 0, 0, 16, 16, 0, 1);
        static_cast<KButtonBase*>(line->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1))->m_nParam = 3;
    }
    // The mall window with a goods page of 'lines' lines at child 8.
    KOrvanIBShopDlg* Build(int32_t lines = KIBStuffListPage::kLines) {
        // The cast leaves a null result null, so the check after it still catches a dialog that
        // could not be created.
        auto* shop = static_cast<KOrvanIBShopDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 1000, 640, 2, 1, 1));
        if (!shop) return nullptr;
        for (int32_t i = 0; i < 18; ++i) {
            // Position decides the class here too. The plain windows hold the places between the
            // typed children, so that the goods page really lands at index 8.
            const char16_t* kind = i == 8 ? u"KIBStuffListPage" : (i >= 2 && i <= 5) || i == 13 ? u"KButton"
                                   : i == 6                                                      ? u"KSimpleLabel"
                                   : i == 14 ? u"KIBItemKindTreeCtrl"
                                             : u"KWindowBase";
            // The last argument is 0 for the goods page and its lines, whose InitWindow is called
            // by hand once their own children have been added.
            KWindowBase* child = shop->AddClientWindow(kind, 0, 0, 100, 40, 0, i == 8 ? 0 : 1);
            if (i != 8) continue;
            // Two buttons come before the lines and one after them. With six lines the lines are
            // children 2 to 7 and the last button is child 8; with two lines that button moves up
            // to child 4.
            child->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
            child->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
            // The parameter and not the position tells what a button does: child 3 carries 2 and
            // child 4 carries 1.
            const int32_t params[3] = {0, 2, 1};  // the layout's order: cart, lower, raise
            for (int32_t l = 0; l < lines; ++l) {
                KWindowBase* line = child->AddClientWindow(u"KIBStuffListLine", 0, 0, 320, 150, 0, 0);
                BuildLine(line, params);
                line->InitWindow();
            }
            child->AddClientWindow(u"KButton", 0, 0, 20, 20, 0, 1);
            child->InitWindow();
        }
        // Initialisation runs from the inside out: each line, then the page, then the shop, so
        // every parent finds its children complete.
        shop->InitWindow();
        return shop;
    }
    static KIBStuffListPage* Page(KOrvanIBShopDlg* shop) { return dynamic_cast<KIBStuffListPage*>(shop->m_pStuffListPage); }
    // A goods page of n records of the first selectors (0, 1) on page 'page'.
    void ReceivePage(int32_t n, uint8_t pageCount, uint8_t page = 0) {
        SIBStuffPageHead head;
        head.byCount = uint8_t(n);
        head.byPageCount = pageCount;
        std::vector<SIBGoodsEntry> entries;
        for (int32_t i = 0; i < n; ++i) {
            SIBGoodsEntry e = Goods(5000 + i, 100 + i, 0, 0, 0, 1, uint8_t(i));
            // The page number travels in each entry and not in the head, so with n = 0 the 'page'
            // argument has no effect.
            e.byPageNo = page;
            entries.push_back(e);
        }
        ASSERT_EQ(Mall(6, Message(head, entries)), 0);
    }
};

// A page of four fills lines 0-3 and leaves 4 and 5 empty with hidden
// buttons; the page text; paging stops at both ends and asks with the
// page's selectors; the lines keep their goods until the answer.
TEST_F(StuffListPageTest, PagesFillTheirLinesAndPageWithinTheirCount) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListPage* page = Page(shop);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_apLine[5], nullptr);
    ASSERT_NE(page->m_pCartBtn, nullptr);
    // Sets the selectors 0 and 1 that the next page request must repeat. The record is cleared
    // afterwards so that this request is not counted with those of the paging buttons.
    m_pMall->IBStuffPageReq(0, 1, 0);
    Sent().Clear();
    ReceivePage(4, 3);
    EXPECT_FALSE(page->IsHidden());
    // Pages count from 0 inside and from 1 in the text, so page 0 of 3 reads "1/3".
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
    // The first three payload bytes are the two selectors, 0 and 1, and then the page asked for, 0
    // + 1 = 1.
    EXPECT_EQ(std::vector<uint8_t>(Sent().Sent()[0].payload.begin(), Sent().Sent()[0].payload.begin() + 3),
              (std::vector<uint8_t>{0, 1, 1}));
    EXPECT_EQ(page->m_apLine[0]->m_Record.unItemID, 5000u) << "kept until the answer";
    Sent().Clear();
    ReceivePage(2, 3, 2);
    EXPECT_EQ(page->m_strPage, KBasicString(u"3/3"));
    EXPECT_EQ(page->m_apLine[2]->m_bFilled, 0) << "the manager empties the page first";
    page->OnNextPage();
    EXPECT_TRUE(Sent().Sent().empty()) << "the last page";
    // With a page count of 0 the text is a bare "1" with no total, and the current page goes back
    // to 0.
    ReceivePage(0, 0);
    EXPECT_EQ(page->m_strPage, KBasicString(u"1"));
    EXPECT_EQ(page->m_nCurPage, 0);
    page->ClearData();
    EXPECT_TRUE(page->IsHidden());
    UI().Manager()->DestroyKDialog(shop);
}

// Quantity: raises stop at the maximum, lowers at 0; a put of 0 or in the
// region mall does nothing; a put of 1 reaches the cart.
TEST_F(StuffListPageTest, QuantityStaysWithinZeroAndTheMaximum) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    ReceivePage(1, 1);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    // The limit is set on the line's own record. Six raises must end at 5, and of the seven lowers
    // the last two find the quantity already at 0.
    line->m_Record.byMaxBuyCount = 5;
    for (int32_t i = 0; i < 6; ++i) line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Raise);
    EXPECT_EQ(line->m_Record.nBuyCount, 5);
    EXPECT_EQ(line->m_strCount, KBasicString(u"5"));
    for (int32_t i = 0; i < 7; ++i) line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Lower);
    EXPECT_EQ(line->m_Record.nBuyCount, 0);
    EXPECT_EQ(line->m_strCount, KBasicString(u"0"));
    {
        // The capture gathers everything in this block, so both refusals are checked before the
        // put that succeeds; after it the text would be found every time.
        KLogCapture log;
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Cart);
        EXPECT_FALSE(log.Contains(u"KIBCartListPage::AddToCart")) << "quantity 0";
        // Brings the quantity to 1, so that the next put can be refused because of the switch
        // alone.
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Raise);
        Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Cart);
        EXPECT_FALSE(log.Contains(u"KIBCartListPage::AddToCart")) << "the region mall";
        Switches().Set(FO_ENABLENEWIBSHOPUI, 0);
        line->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_Cart);
        EXPECT_TRUE(log.Contains(u"KIBCartListPage::AddToCart")) << log.Dump();
    }
    UI().Manager()->DestroyKDialog(shop);
}

// The description box moves up 5 pixels once for 43 characters or more
// (row height 14) and back for shorter ones (18); race labels and colours.
TEST_F(StuffListPageTest, LongDescriptionsMoveTheBoxOnceAndRacesGetTheirColours) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    KIBStuffListLine* line = Page(shop)->m_apLine[0];
    KRichEditorBase* desc = line->m_pDesc;
    ASSERT_NE(desc, nullptr);
    const int32_t y = desc->m_nY;
    struct SCase {
        size_t length;
        int32_t dy;
        uint8_t rowHeight;
    };
    // Offsets are measured from the starting position, not from the previous case. Going from 43
    // to 50 characters must stay at -5 and not reach -10, 42 returns to 0, and the last 43 shows
    // that the box can move again.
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
    // Race 5 has to stay last, because the unknown race checked below must still show its colour.
    for (const SRace& c : {SRace{1, 0x0FAFFFFFu}, SRace{3, 0xAA9BD7FFu}, SRace{5, 0x0FEBE6FFu}}) {
        SIBStuffData r;
        r.byRace = c.race;
        line->SetData(r);
        EXPECT_EQ(line->m_dwRaceColor, c.word) << int(c.race);
    }
    SIBStuffData none;
    none.byRace = 6;
    line->SetData(none);
    EXPECT_TRUE(line->m_strRace.IsEmpty());
    EXPECT_EQ(line->m_dwRaceColor, 0x0FEBE6FFu) << "an unknown race leaves the colour";
    UI().Manager()->DestroyKDialog(shop);
}

// A question answer other than yes or no is logged, clears the pending box
// flag and changes nothing; a yes with no open question is refused.
TEST_F(StuffListPageTest, StrayQuestionAnswersAreLoggedAndChangeNothing) {
    KOrvanIBShopDlg* shop = Build();
    ASSERT_NE(shop, nullptr);
    int32_t pending = 1;
    ValueScope hookGet(SMainPlayerHooks::s_pfnMessageBoxPending, +[] { return false; });
    // The hook is a plain function pointer, so its lambda cannot capture the local flag and
    // reaches it through this static pointer, which must be set before the callback runs.
    static int32_t* s_pPending = nullptr;
    s_pPending = &pending;
    ValueScope hookSet(SMainPlayerHooks::s_pfnSetMessageBoxPending, +[](int32_t on) { *s_pPending = on; });
    KLogCapture log;
    uint32_t token = 1;
    KIBStuffListLine::MessageDlgCallBack(nullptr, 4, 0, &token, int32_t(sizeof(token)));
    EXPECT_EQ(pending, 0);
    EXPECT_TRUE(log.Contains(u"answered 4")) << log.Dump();
    // Raised again so that the second answer has to clear the flag by itself.
    pending = 1;
    KIBStuffListLine::MessageDlgCallBack(nullptr, 8, 0, &token, int32_t(sizeof(token)));
    EXPECT_EQ(pending, 0);
    EXPECT_TRUE(log.Contains(u"no longer open")) << log.Dump();
    EXPECT_FALSE(log.Contains(u"KIBCartListPage::ClearData"));
    UI().Manager()->DestroyKDialog(shop);
}

// A layout without lines or buttons is logged and the page still pages.
TEST_F(StuffListPageTest, AShortLayoutIsLoggedNotFatal) {
    // Capturing starts before Build, since the short layout is reported while the window is being
    // built.
    KLogCapture log;
    KOrvanIBShopDlg* shop = Build(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(log.Contains(u"gives 2 lines of 6")) << log.Dump();
    ReceivePage(6, 1);
    EXPECT_EQ(Page(shop)->m_apLine[1]->m_bFilled, 1);
    auto* bare = static_cast<KIBStuffListLine*>(Page(shop)->AddClientWindow(u"KIBStuffListLine", 0, 0, 10, 10, 0, 1));
    EXPECT_TRUE(log.Contains(u"lacks children")) << log.Dump();
    SIBStuffData r;
    // At 57 characters the text is past the limit of 43, so SetData takes the path that moves the
    // box although this line has no editor.
    r.strDesc = KBasicString(u"a long enough description to move a box that is not there");
    bare->SetData(r);
    bare->RefreshLine(1);
    // These calls have no expectation of their own; returning from them without a crash is the
    // result being tested.
    bare->OnCommand(eCmd_LClick, KIBStuffListLine::eParam_TryOn);
    UI().Manager()->DestroyKDialog(shop);
}

}  // namespace
