// Property pages: ten slots, switching with its sound, hiding, and the
// pages moved to the front of their dialog's children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSoundInterface.h"
#include "WindowTestSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "ui/KPropertyPage.h"

namespace {

// A page that counts its BeginPage refreshes.
class KPropertyTestPage : public KPropertyPageBase {
    // Pairs with the IMPLEMENT macro below, so that Page() can have the dialog create this class
    // by its name.
    DECLARE_KRUNTIME_CLASS(KPropertyTestPage)
public:
    void class_PropertiesSetup() override {}
    // Counts first, then runs the base refresh, so the page still behaves as an ordinary one.
    void BeginPage() override {
        ++m_nBegun;
        KPropertyPageBase::BeginPage();
    }
    int32_t m_nBegun = 0;
};

class PropertyPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 10, 10, 300, 200, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
        SoundRequestRecorder::NameSystemSounds({58});
    }
    // Makes a page as a child of the dialog and hides it, so a later m_bHidden of 0 comes from
    // ShowPage. The page is not yet in m_Pages; each test adds it itself. Returns null if creation
    // fails.
    KPropertyTestPage* Page() {
        auto* page =
            static_cast<KPropertyTestPage*>(m_pDialog->AddClientWindow(u"KPropertyTestPage", 0, 0, 300, 180, 0, 1));
        if (page) page->ShowWindow(eShow_Hide, 0);
        return page;
    }

    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
    // Declared after m_ui and so destroyed before it, as members go in reverse order.
    KPropertyPageManager m_Pages;
};

}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KPropertyTestPage, KPropertyPageBase, 0)

TEST_F(PropertyPageTest, TenPagesTakeSlotsInOrderAndAnEleventhIsRefused) {
    std::vector<KPropertyTestPage*> pages;
    for (uint16_t i = 0; i < 10; ++i) {
        pages.push_back(Page());
        ASSERT_NE(pages.back(), nullptr);
        EXPECT_EQ(m_Pages.AddPage(pages.back()), i);
        EXPECT_EQ(pages.back()->m_wPageIndex, i);
        EXPECT_EQ(pages.back()->m_pManager, &m_Pages);
    }
    // One bit for each used slot: bits 0 to 9 set give 0x3FF.
    EXPECT_EQ(m_Pages.m_wUsedMask, 0x3FF);
    KPropertyTestPage* eleventh = Page();
    // 0xFFFF stands for no slot. The refused page keeps that index and gets no manager, and the
    // count stays at 10.
    EXPECT_EQ(m_Pages.AddPage(eleventh), 0xFFFF);
    EXPECT_EQ(eleventh->m_wPageIndex, 0xFFFF);
    EXPECT_EQ(eleventh->m_pManager, nullptr);
    EXPECT_EQ(m_Pages.m_wPageCount, 10);
    EXPECT_EQ(m_Pages.AddPage(nullptr), 0xFFFF);
    // Creatable by name, as game pages are made from layouts.
    EXPECT_NE(m_pDialog->AddClientWindow(u"KPropertyPageBase", 0, 0, 10, 10, 0, 1), nullptr);
}

TEST_F(PropertyPageTest, SwitchingPlaysSound58OnlyFromOnePageToAnotherAndBeginZeroSkipsTheRefresh) {
    SoundRequestRecorder sounds;
    KPropertyTestPage* pages[3] = {Page(), Page(), Page()};
    for (KPropertyTestPage* page : pages) m_Pages.AddPage(page);
    EXPECT_EQ(m_Pages.GetCurrentPage(), nullptr);

    // No page was current, so this is not a switch: the page is refreshed once but no sound is
    // requested.
    EXPECT_EQ(m_Pages.ShowPage(2, 1), 1);
    EXPECT_EQ(pages[2]->m_bHidden, 0);
    EXPECT_EQ(pages[2]->m_nBegun, 1);
    EXPECT_EQ(m_Pages.GetCurrentPage(), pages[2]);
    EXPECT_TRUE(sounds.Requests().empty());

    EXPECT_EQ(m_Pages.ShowPage(2, 1), 1);  // already shown: nothing
    EXPECT_EQ(pages[2]->m_nBegun, 1);
    EXPECT_TRUE(sounds.Requests().empty());

    EXPECT_EQ(m_Pages.ShowPage(1, 1), 1);
    EXPECT_EQ(pages[2]->m_bHidden, 1);
    EXPECT_EQ(pages[1]->m_nBegun, 1);
    EXPECT_EQ(sounds.Requests(), std::vector<std::string>{"SYSSOUND.S58"});

    // The second argument governs only BeginPage; the switch from page 1 still adds the second
    // sound request.
    EXPECT_EQ(m_Pages.ShowPage(0, 0), 1);  // shown without its refresh
    EXPECT_EQ(pages[0]->m_bHidden, 0);
    EXPECT_EQ(pages[0]->m_nBegun, 0);
    EXPECT_EQ(sounds.Requests().size(), 2u);

    // 3 and 9 are slots within range but empty, 10 is just past the last slot, and 0xFFFF is the
    // no-page index. Each returns 0 and leaves page 0 current.
    for (uint16_t bad : {uint16_t(3), uint16_t(9), uint16_t(10), uint16_t(0xFFFF)})
        EXPECT_EQ(m_Pages.ShowPage(bad, 1), 0) << bad;
    EXPECT_EQ(m_Pages.GetCurrentPage(), pages[0]);

    EXPECT_EQ(m_Pages.HideAllPage(), 1);
    EXPECT_EQ(pages[0]->m_bHidden, 1);
    EXPECT_EQ(m_Pages.GetCurrentPage(), nullptr);
    EXPECT_EQ(m_Pages.HideAllPage(), 1);  // none shown: still 1
    EXPECT_EQ(m_Pages.m_wCurrentIndex, 0xFFFF);
    // HideAllPage reset the current index to 0xFFFF, so this show counts as a first one and the
    // requests stay at two.
    EXPECT_EQ(m_Pages.ShowPage(1, 1), 1);  // after hiding: no sound
    EXPECT_EQ(sounds.Requests().size(), 2u);

    KPropertyPageManager empty;
    // With no pages added the result is 0, unlike above, where pages exist but none is shown.
    EXPECT_EQ(empty.HideAllPage(), 0);
    EXPECT_EQ(empty.ShowPage(0, 1), 0);
}

TEST_F(PropertyPageTest, PagesMoveToTheFrontOfTheDialogsChildrenInSlotOrder) {
    // Pages and plain children alternate: Close, first, Title, second. The expected order then
    // shows both that the pages move forward and that the others keep their relative order.
    KTestWindow* close = m_pDialog->AddChild("Close", 0, 0, 10, 10);
    KPropertyTestPage* first = Page();
    KTestWindow* title = m_pDialog->AddChild("Title", 0, 0, 10, 10);
    KPropertyTestPage* second = Page();
    m_Pages.AddPage(first);
    m_Pages.AddPage(second);
    m_Pages.RenderButtomProcess(m_pDialog);
    const std::vector<KWindowBase*> expected = {first, second, close, title};
    ASSERT_EQ(m_pDialog->m_vecChild.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(m_pDialog->m_vecChild[i], expected[size_t(i)]) << i;
    m_Pages.RenderButtomProcess(nullptr);

    // A page that goes away leaves its slot empty; the manager never
    // reaches it again.
    m_Pages.ShowPage(1, 1);
    // The second page holds slot 1 and is the one shown, so its removal must clear the current
    // page as well as the slot.
    m_pDialog->DelClientWindow(second);
    EXPECT_EQ(m_Pages.GetCurrentPage(), nullptr);
    EXPECT_EQ(m_Pages.ShowPage(1, 1), 0);
    // Slot 1 is now empty and is passed over; the page in slot 0 still comes first.
    m_Pages.RenderButtomProcess(m_pDialog);
    EXPECT_EQ(m_pDialog->m_vecChild[0], first);
}
