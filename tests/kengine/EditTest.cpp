// The edit box: the line being edited, its cursor and the input lock.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "ui/KEdit.h"

namespace {

// Drives a KEdit placed in a test dialog: text is set and read back, and the cursor and the lock
// flag are checked along the way. SetUp builds the dialog, and each test makes its own edit box in
// it through Edit().
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    KEdit* Edit() { return static_cast<KEdit*>(m_pDialog->AddClientWindow(u"KEdit", 0, 0, 180, 20, 0, 0)); }

    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(EditTest, SetWindowTextReplacesTheLineAndClampsTheCursor) {
    KEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetWindowKind(), eWindowKind_Edit);
    EXPECT_EQ(edit->NeedIMEInput(), 1);
    EXPECT_TRUE(edit->GetWindowText() == KBasicString(u""));
    // The cursor is held between 0 and the text length: 9 on "abc" becomes 3, and -1 becomes 0,
    // where a plain cast to uint16_t would give 65535.
    struct Case {
        const char16_t* text;
        int32_t cursor;
        uint16_t expected;
    } const cases[] = {{u"abc", 2, 2}, {u"abc", 9, 3}, {u"abcd", -1, 0}};
    for (const Case& c : cases) {
        edit->SetWindowText(KBasicString(c.text), c.cursor);
        EXPECT_TRUE(edit->GetWindowText() == KBasicString(c.text));
        EXPECT_EQ(edit->m_wCursorPos, c.expected);
    }
    edit->SetWindowText(-1234);
    EXPECT_TRUE(edit->GetWindowText() == KBasicString(u"-1234"));
    // Four texts were set, yet one entry remains: each call replaces the line.
    EXPECT_EQ(edit->m_vecEntries.Count(), 1);
}

TEST_F(EditTest, SetLockInputStoresOnlyChanges) {
    KEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->IsInputLocked(), 0);
    edit->SetLockInput(1);
    EXPECT_EQ(edit->IsInputLocked(), 1);
    edit->SetLockInput(1);
    edit->SetLockInput(0);
    EXPECT_EQ(edit->IsInputLocked(), 0);
}
