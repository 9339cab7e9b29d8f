/*
 * Creates the three merge dialogs by class name and checks that they can be found by numeric kind
 * and that RefreshOpen picks the right one. The fixture makes the dialogs through the window
 * manager and keeps the pointers that both tests read. The second test sets the switch, the region
 * and the visibility, calls RefreshOpen once per case and compares the refresh counter of each
 * dialog.
 */
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "items/KOrvanItemMergeDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class ItemMergeDlgTest : public GameTestFixture {
protected:
    // A static_cast keeps a failed creation as a null pointer, so the tests assert on the pointers
    // before they use them.
    ItemMergeDlgTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        m_pOld = static_cast<KOrvanItemMergeDlg*>(toolkit->CreateKDialog(u"KOrvanItemMergeDlg", 0, 0, 200, 100, 2, 0, 1));
        m_pNew =
            static_cast<KOrvanItemMergeDlgNew*>(toolkit->CreateKDialog(u"KOrvanItemMergeDlgNew", 0, 0, 200, 100, 2, 0, 1));
        m_pExtend = static_cast<KOrvanItemMergeExtendDlgNew*>(
            toolkit->CreateKDialog(u"KOrvanItemMergeExtendDlgNew", 0, 0, 200, 100, 2, 0, 1));
    }
    KOrvanItemMergeDlg* m_pOld = nullptr;
    KOrvanItemMergeDlgNew* m_pNew = nullptr;
    KOrvanItemMergeExtendDlgNew* m_pExtend = nullptr;
};

TEST_F(ItemMergeDlgTest, TheWindowsAreMadeByNameAndFoundByTheirKinds) {
    ASSERT_NE(m_pOld, nullptr);
    ASSERT_NE(m_pNew, nullptr);
    ASSERT_NE(m_pExtend, nullptr);
    KWindowManager* toolkit = UI().Manager();
    EXPECT_EQ(toolkit->FindDialog<KOrvanItemMergeDlg>(769), m_pOld);
    EXPECT_EQ(toolkit->FindDialog<KOrvanItemMergeDlgNew>(815), m_pNew);
    EXPECT_EQ(toolkit->FindDialog<KOrvanItemMergeExtendDlgNew>(819), m_pExtend);
    for (uint16_t kind : {uint16_t(769), uint16_t(815), uint16_t(819)})
        EXPECT_TRUE(KOrvansWindowManager::IsAcceptedDialogKind(kind)) << kind;
}

TEST_F(ItemMergeDlgTest, TheSwitchAndTheRegionChooseTheWindowThatIsRefreshedWhenShown) {
    ASSERT_NE(m_pOld, nullptr);
    // The region counts only while the switch is on: region 3 with the switch at 1 moves the
    // refresh from m_pNew to m_pExtend, while region 6 with the switch at 0 still refreshes
    // m_pOld.
    const struct {
        const char* what;
        int newSystem;
        int region;
        bool shown;
        int old, fresh, extend;  // refreshes expected
    } cases[] = {
        {"the old system", 0, 0, true, 1, 0, 0},
        {"the new system", 1, 0, true, 0, 1, 0},
        {"the new system in an English region", 1, 3, true, 0, 0, 1},
        {"the old system in an English region", 0, 6, true, 1, 0, 0},
        {"hidden windows", 1, 3, false, 0, 0, 0},
        {"hidden, old system", 0, 0, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_ENABLENEWMERGESYSTEM, c.newSystem);
        Region().Set(c.region);
        for (KDialogBase* d : {static_cast<KDialogBase*>(m_pOld), static_cast<KDialogBase*>(m_pNew),
                               static_cast<KDialogBase*>(m_pExtend)})
            d->ShowWindow(c.shown ? eShow_Display : eShow_Hide, 0);
        // Cleared after ShowWindow, so that a refresh counted while showing is not mistaken for
        // one made by RefreshOpen.
        m_pOld->m_nRefreshCount = m_pNew->m_nRefreshCount = m_pExtend->m_nRefreshCount = 0;
        KOrvanItemMergeDlg::RefreshOpen();
        EXPECT_EQ(m_pOld->m_nRefreshCount, c.old);
        EXPECT_EQ(m_pNew->m_nRefreshCount, c.fresh);
        EXPECT_EQ(m_pExtend->m_nRefreshCount, c.extend);
    }
}

}  // namespace
