// FindDialog: the typed look-up of a dialog by kind that every caller uses
// in place of GetDialog, a class check and a cast.
#include <gtest/gtest.h>

#include <string>

#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "ui/KKeyPad.h"

namespace {

// Every test fills one layout and creates its KTestDialog windows first, and starts the
// KLogCapture only afterwards, so the log counts cover what the FindDialog calls write and nothing
// from the setup.
class WindowManagerFindDialogTest : public ::testing::Test {
protected:
    WindowTestScope m_ui;
};

TEST_F(WindowManagerFindDialogTest, TheRightClassIsTheWindowItselfAlsoThroughItsBaseClass) {
    m_ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KTestDialog* dialog = m_ui.Dialog(0x0201, 0, 0, 100, 80, 2);
    ASSERT_NE(dialog, nullptr);
    KLogCapture log;
    EXPECT_EQ(m_ui.Manager()->FindDialog<KTestDialog>(0x0201), dialog);
    // Asking for a base class returns the same pointer, so the check accepts derived classes and
    // not just an exact match.
    EXPECT_EQ(m_ui.Manager()->FindDialog<KDialogBase>(0x0201), dialog);
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
}

TEST_F(WindowManagerFindDialogTest, AnotherClassIsNullWithOneLinePerKindHoweverOftenAsked) {
    m_ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    ASSERT_NE(m_ui.Dialog(0x0201, 0, 0, 100, 80, 2), nullptr);
    ASSERT_NE(m_ui.Dialog(0x0202, 0, 0, 100, 80, 2), nullptr);
    KLogCapture log;
    // Three failed look-ups in a row must leave a single error line, so a caller may ask every
    // frame without flooding the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_ui.Manager()->FindDialog<KKeyPadBase>(0x0201), nullptr);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KWindowManager::FindDialog dialog 0x0201 is a KTestDialog, not a KKeyPadBase\n"))
        << log.Dump();
    // The right class is still found, and another kind has its own line.
    EXPECT_NE(m_ui.Manager()->FindDialog<KTestDialog>(0x0201), nullptr);
    // The capture was not cleared, so this first miss on 0x0202 takes the total from 1 to 2.
    EXPECT_EQ(m_ui.Manager()->FindDialog<KKeyPadBase>(0x0202), nullptr);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 2u) << log.Dump();
    EXPECT_TRUE(log.Contains(u"dialog 0x0202 is a KTestDialog, not a KKeyPadBase")) << log.Dump();
}

// Kind 0x0305 is group 3, index 5. The record gives group 3 room for 52 dialogs, so the slot
// exists but is empty, which is a normal answer and not an error.
TEST_F(WindowManagerFindDialogTest, AnAbsentKindIsNullWithoutALine) {
    m_ui.Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    ASSERT_NE(m_ui.Dialog(0x0201, 0, 0, 100, 80, 2), nullptr);
    KLogCapture log;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_ui.Manager()->FindDialog<KTestDialog>(0x0305), nullptr);
        EXPECT_EQ(m_ui.Manager()->FindDialog<KKeyPadBase>(0x0305), nullptr);
    }
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
}

}  // namespace
