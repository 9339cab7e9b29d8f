// The deity-key state window: the region's form, its pages and tabs, the
// close button, and the layouts that lack children.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "base/SysFunctionManager.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// The fixture gives each test the same start: region 0, the FO_ENABLEDNAKEY switch on and one
// interface string for the caption. A test that needs another region or the switch off changes it
// in its own body.
class DeityKeyStateDlgTest : public GameTestFixture {
protected:
    DeityKeyStateDlgTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{18807, u"Deity keys"}});
        Region().Set(0);
        Switches().Set(FO_ENABLEDNAKEY, 1);
    }
    // The window of a form with the first 'children' children of its layout.
    KOrvanDeityKeyStateVirClass* Make(const char16_t* form, int32_t children = 5) {
        auto* dlg = static_cast<KOrvanDeityKeyStateVirClass*>(
            UI().Manager()->CreateKDialog(form, 100, 100, 400, 300, 2, 0, 1));
        dlg->AddStaticText(KBasicString(u""), 10, 4, KColor{}, KColor{});
        // The order matters: the two pages come first, then three buttons, and the window finds
        // its parts by position. Cutting the list to 4 loses the DNA tab, and cutting it to 3
        // leaves no page registered either.
        static const char16_t* const kKinds[5] = {u"KDeityKeyPage", u"KDeityKeyDNAViewPage", u"KButton", u"KButton",
                                                  u"KButton"};
        // Children sit side by side, 40 wide every 50: x is 10, 60, 110, 160, 210.
        for (int32_t i = 0; i < children; ++i)
            dlg->AddClientWindow(kKinds[i], 10 + 50 * i, 30, 40, 20, 0, 1);
        // This must follow the loop, because the window takes its tabs and pages from the children
        // present by now. It is then hidden, so that a test decides when it is first shown.
        dlg->InitWindow();
        dlg->ShowWindow(eShow_Hide, 0);
        return dlg;
    }
};

TEST_F(DeityKeyStateDlgTest, TheRegionPicksTheForm) {
    struct Case {
        int region;
        uint16_t kind;
    };
    // Regions 3, 6 and 7 give kind 287, while 0 and 1 give 263. The free function and the class's
    // own function are both held to the same number.
    for (const Case& c : {Case{0, 263}, Case{3, 287}, Case{6, 287}, Case{7, 287}, Case{1, 263}}) {
        Region().Set(c.region);
        EXPECT_EQ(DeityKeyStateDlgKind(), c.kind) << c.region;
        EXPECT_EQ(KOrvanDeityKeyStateVirClass::RegionKind(), c.kind) << c.region;
    }
    Region().Set(0);
    KOrvanDeityKeyStateVirClass* key = Make(u"KOrvanDeityKeyStateDlg");
    KOrvanDeityKeyStateVirClass* extend = Make(u"KOrvanDeityKeyStateExtendDlg");
    EXPECT_EQ(key->GetDialogKind(), 263);
    EXPECT_EQ(extend->GetDialogKind(), 287);
    // The long form was created last, yet region 0 finds the other one: the region decides, not
    // the order of creation.
    EXPECT_EQ(KOrvanDeityKeyStateVirClass::Find(), key);
    // The state window's button: the flag at 0, the window shown, then hidden.
    key->SetShowDNAPage(1);
    SDeityKeyStateHooks::ToggleStateWindow(0);
    EXPECT_EQ(key->GetShowDNAPage(), 0);
    EXPECT_FALSE(key->IsHidden());
    EXPECT_TRUE(extend->IsHidden());
    SDeityKeyStateHooks::ToggleStateWindow(0);
    EXPECT_TRUE(key->IsHidden());
    Region().Set(3);
    EXPECT_EQ(KOrvanDeityKeyStateVirClass::Find(), extend);
    SDeityKeyStateHooks::ToggleStateWindow(0);
    EXPECT_FALSE(extend->IsHidden());
    EXPECT_TRUE(key->IsHidden());
    // Window 263's close closes the region's form; 287's closes itself.
    key->OnCancel();
    EXPECT_TRUE(extend->IsHidden());
    SDeityKeyStateHooks::ToggleStateWindow(0);
    ASSERT_FALSE(extend->IsHidden());
    extend->OnCancel();
    EXPECT_TRUE(extend->IsHidden());
    Region().Set(0);
    // Both forms are shown at once, so that the close shows which of them it reaches.
    UI().Manager()->ShowDialog(eShow_Show, 263, 0);
    extend->ShowWindow(eShow_Show, 0);
    key->OnCancel();
    EXPECT_TRUE(key->IsHidden());
    EXPECT_FALSE(extend->IsHidden()) << "elsewhere 263 closes itself";
}

TEST_F(DeityKeyStateDlgTest, TheWindowOpensOnTheKeyPageAndTheTabsFollow) {
    KOrvanDeityKeyStateVirClass* dlg = Make(u"KOrvanDeityKeyStateDlg");
    ASSERT_NE(dlg->GetDeityKeyPage(), nullptr);
    ASSERT_NE(dlg->GetDNAViewPage(), nullptr);
    dlg->ShowWindow(eShow_Display | eShow_Focus, 0);
    EXPECT_EQ(dlg->m_PageManager.GetCurrentPage(), dlg->GetDeityKeyPage());
    // Tab states in this test: 1 is the tab of the shown page, 0 the other tab, 2 disabled.
    EXPECT_EQ(dlg->m_pKeyTabBtn->m_nButtonState, 1);
    EXPECT_EQ(dlg->m_pDNATabBtn->m_nButtonState, 0);
    EXPECT_EQ(dlg->GetStaticText(0), u"Deity keys");
    // The DNA tab.
    dlg->m_pDNATabBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(dlg->m_PageManager.GetCurrentPage(), dlg->GetDNAViewPage());
    EXPECT_EQ(dlg->GetShowDNAPage(), 1);
    EXPECT_EQ(dlg->m_pKeyTabBtn->m_nButtonState, 0);
    EXPECT_EQ(dlg->m_pDNATabBtn->m_nButtonState, 1);
    EXPECT_TRUE(dlg->GetDeityKeyPage()->IsHidden());
    // Clicking the shown page's tab only refreshes the tabs.
    dlg->m_pDNATabBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_EQ(dlg->m_PageManager.GetCurrentPage(), dlg->GetDNAViewPage());
    // Closed and opened again: the key page, the flag kept.
    dlg->OnCancel();
    EXPECT_TRUE(dlg->IsHidden());
    EXPECT_EQ(dlg->m_PageManager.GetCurrentPage(), nullptr);
    // The switch goes off while the window is closed, so the next opening has to read it again.
    // The DNA flag stays 1 although the key page is shown: the flag alone does not pick the
    // opening page.
    Switches().Set(FO_ENABLEDNAKEY, 0);
    dlg->ShowWindow(eShow_Display | eShow_Focus, 0);
    EXPECT_EQ(dlg->m_PageManager.GetCurrentPage(), dlg->GetDeityKeyPage());
    EXPECT_EQ(dlg->GetShowDNAPage(), 1);
    EXPECT_EQ(dlg->m_pKeyTabBtn->m_nButtonState, 1);
    EXPECT_EQ(dlg->m_pDNATabBtn->m_nButtonState, 2);  // disabled without the switch
    // The direct call goes past the disabled tab, so the refusal comes from OnSwitchPage2 itself.
    dlg->OnSwitchPage2();
    EXPECT_EQ(dlg->m_PageManager.GetCurrentPage(), dlg->GetDeityKeyPage());
    // A disabled close button keeps the window open.
    dlg->m_pCloseBtn->SetButtonDefaultState(2);
    dlg->OnCancel();
    EXPECT_FALSE(dlg->IsHidden());
    dlg->m_pCloseBtn->SetButtonDefaultState(0);
    dlg->m_pCloseBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_TRUE(dlg->IsHidden());
    dlg->SetPageShowSound();
    EXPECT_EQ(dlg->GetOnShowSoundString(), u"MSYS.005");
}

TEST_F(DeityKeyStateDlgTest, ShortLayoutsLeaveTheMissingPartsOut) {
    struct Case {
        int32_t children;
        bool keyPage;  // registered
        bool dnaTab;
        bool logged;  // no current page when shown
    };
    const Case cases[] = {{5, true, true, false}, {4, true, false, false}, {3, false, false, true}, {0, false, false, true}};
    for (const Case& c : cases) {
        KOrvanDeityKeyStateVirClass* dlg = Make(u"KOrvanDeityKeyStateDlg", c.children);
        EXPECT_EQ(dlg->m_PageManager.m_wPageCount > 0, c.keyPage) << c.children;
        EXPECT_EQ(dlg->m_pDNATabBtn != nullptr, c.dnaTab) << c.children;
        // A capture of its own for each case, so that a line logged by an earlier short layout
        // does not count here.
        KLogCapture log;
        EXPECT_NO_THROW(dlg->ShowWindow(eShow_Display | eShow_Focus, 0)) << c.children;
        EXPECT_EQ(log.Contains(u"RefreshSwitchBtnState() no current page"), c.logged) << c.children << log.Dump();
        EXPECT_NO_THROW(dlg->OnSwitchPage2()) << c.children;
        dlg->OnCancel();
        EXPECT_TRUE(dlg->IsHidden()) << c.children;
        // Each case makes a window of the same kind, so the old one goes before the next is made.
        dlg->Destroy();
    }
}

}  // namespace
