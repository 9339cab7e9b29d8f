// The message box (answers by type and action, replacing, the count-down,
// the layout) and the pop-up menu (item records, panel layout and edges,
// clicks, sub-menus, the report to the owner).
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "ui/KButton.h"
#include "ui/KLayoutReader.h"
#include "ui/KMessageBox.h"
#include "ui/KPopupMenu.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "ui/KPictureBase.h"

namespace {

// One call of the answer callback. The bytes are copied while the callback runs, because the box
// drops its block after answering; dataPointer is kept just to compare addresses and must not be
// read through.
struct SBoxAnswer {
    void* owner;
    int32_t answer;
    uint16_t tag;
    std::vector<uint8_t> data;
    void* dataPointer;
};
// The callback is a plain function without state of its own, so the answers go to one shared list.
// It outlives a test, which is why SetUp empties it.
std::vector<SBoxAnswer>& BoxAnswers() {
    static std::vector<SBoxAnswer> answers;
    return answers;
}
void RecordBoxAnswer(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size) {
    std::vector<uint8_t> bytes;
    if (data && size > 0) bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    BoxAnswers().push_back({owner, answer, tag, bytes, data});
}

// The fixture for the message box: Open() asks a question with RecordBoxAnswer as its callback,
// the test ends it by key, button, hide or time, and Answers() gives what the owner was told, in
// order.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        BoxAnswers().clear();
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{4, 0, 8}});
        m_ui.Manager()->InitMessageBox(WindowTestLayouts());
        m_pBox = m_ui.Manager()->GetMessageBox();
        ASSERT_NE(m_pBox, nullptr);
    }
    // The address of m_nOwner serves as the owner where none is given; it marks who asked and is
    // not a dialog. notify decides whether the question still answers when another replaces it,
    // and a countDown of 0 sets no time limit.
    int Open(uint32_t type, float countDown = 0.0f, int32_t notify = 1, const KBasicString& text = KBasicString(u"Sure?"),
             int32_t countDownText = 0, void* owner = nullptr) {
        if (!owner) owner = &m_nOwner;
        return m_ui.Manager()->MessageBox(&text, type, owner, &RecordBoxAnswer, 4, 4, 0, 0, 77, notify, nullptr, 0,
                                          countDown, countDownText, 0, 1);
    }
    std::vector<int32_t> Answers() {
        std::vector<int32_t> out;
        for (const SBoxAnswer& a : BoxAnswers()) out.push_back(a.answer);
        return out;
    }

    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui{1024, 768};
    KMessageBox* m_pBox = nullptr;
    int m_nOwner = 0;
};

TEST_F(MessageBoxTest, EveryTypeAnswersEnterEscapeHideTimeOutAndItsButtons) {
    // The type is a sum of button bits, and a button's answer is its bit: 24 is 8 + 16. With two
    // buttons Enter gives the first, 8, while Escape, hiding and running out of time give the
    // second, 16. Type 0 has no button and answers 2, except to a hide. The buttons are pointers
    // to members, so the table can name them without a box.
    struct Case {
        uint32_t type;
        int32_t enter, escape, hide, timeOut;
        std::vector<std::pair<int32_t, KButtonBase* KMessageBox::*>> buttons;
    };
    const std::vector<Case> cases = {
        {0, 2, 2, 0, 2, {}},
        {1, 1, 1, 1, 1, {{1, &KMessageBox::m_pCloseButton}}},
        {2, 2, 2, 2, 2, {{2, &KMessageBox::m_pOKButton}}},
        {6, 2, 4, 4, 4, {{2, &KMessageBox::m_pOKButton}, {4, &KMessageBox::m_pPgUpButton}}},
        {8, 8, 8, 8, 8, {{8, &KMessageBox::m_pYesButton}}},
        {24, 8, 16, 16, 16, {{8, &KMessageBox::m_pYesButton}, {16, &KMessageBox::m_pNoButton}}},
        {32, 32, 32, 32, 32, {{32, &KMessageBox::m_pCancelButton}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Checks one way of ending a question and empties the record for the next. Besides the
        // single answer it wants the box hidden and its type back at 0.
        auto expectOnce = [&](int32_t answer) {
            if (answer == 0)
                EXPECT_TRUE(BoxAnswers().empty());
            else
                EXPECT_EQ(Answers(), std::vector<int32_t>{answer});
            EXPECT_TRUE(m_pBox->IsHidden());
            EXPECT_EQ(m_pBox->m_wMsgType, 0);
            BoxAnswers().clear();
        };
        ASSERT_EQ(Open(c.type), 1);
        EXPECT_EQ(m_pBox->OnKey(28), 1);
        expectOnce(c.enter);
        Open(c.type);
        EXPECT_EQ(m_pBox->OnKey(1), 1);
        expectOnce(c.escape);
        Open(c.type);
        m_ui.Manager()->ShowDialog(eShow_Hide, KMessageBox::kKind, 0);
        if (c.hide == 0) {  // a text-only box is hidden without an answer and keeps its question
            EXPECT_TRUE(BoxAnswers().empty());
            m_pBox->CloseMsgBox();
        }
        expectOnce(c.hide == 0 ? 2 : c.hide);
        // Three seconds run in two ticks: after 2.0 one second is left and nothing is answered,
        // and the further 1.0 uses it up and sends the time-out answer once.
        Open(c.type, 3.0f);
        ASSERT_FALSE(m_pBox->m_pTimeBar->IsHidden());
        m_pBox->TickWindow(&m_ui.Viewport(), 2.0);
        EXPECT_TRUE(BoxAnswers().empty());
        m_pBox->TickWindow(&m_ui.Viewport(), 1.0);
        expectOnce(c.timeOut);
        for (const auto& [answer, member] : c.buttons) {
            Open(c.type);
            KButtonBase* button = m_pBox->*member;
            ASSERT_FALSE(button->IsHidden());
            EXPECT_EQ(button->m_nWidth, 82);
            button->OnAction(KPoint{0, 0}, KPoint{0, 0});
            expectOnce(answer);
        }
        if (c.type == 0) {  // no buttons, the bar in the button row
            Open(c.type);
            for (KButtonBase* b : {m_pBox->m_pYesButton, m_pBox->m_pOKButton, m_pBox->m_pCancelButton})
                EXPECT_TRUE(b->IsHidden());
            m_pBox->CloseMsgBox();
            BoxAnswers().clear();
        }
    }
}

// The count-down bar runs within the box's 76 pixels, its back 80 wide:
// at the start, half-way and near the end, never wider (a bar of the time
// bar's own 208 pixels ran under the box's Cancel and past it).
TEST_F(MessageBoxTest, TheCountDownBarShrinksFromTheBoxsOwnWidth) {
    KTimeBar* bar = m_pBox->m_pTimeBar;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_pBar, nullptr);
    ASSERT_NE(bar->m_pBack, nullptr);
    EXPECT_EQ(bar->m_nBarWidth, 76);
    EXPECT_EQ(bar->m_pBack->m_nWidth, 80);
    ASSERT_EQ(Open(32, 10.0f), 1);
    // The steps add up to 0, 5 and 9 of 10 seconds. The bar is 76 times the share left, cut to a
    // whole pixel: 76 * 0.5 = 38, and 76 * 0.1 = 7.6 gives 7.
    const struct {
        double step;
        int32_t width;
    } ticks[] = {{0.0, 76}, {5.0, 38}, {4.0, 7}};
    for (const auto& t : ticks) {
        m_pBox->TickWindow(&m_ui.Viewport(), t.step);
        EXPECT_EQ(bar->m_pBar->m_nWidth, t.width) << "after " << t.step << " s more";
        EXPECT_EQ(bar->m_pBack->m_nWidth, 80);
    }
    m_pBox->CloseMsgBox();
}

TEST_F(MessageBoxTest, TheEditorsPainterIsSizedAndHidingAQuestionSkipsTheDialogsOwnHide) {
    ASSERT_NE(m_pBox->m_pEditor, nullptr);
    ASSERT_NE(m_pBox->m_pEditor->m_pSpellTile, nullptr);
    ASSERT_GE(m_pBox->m_pEditor->m_pSpellTile->Count(), 1);
    EXPECT_EQ(m_pBox->m_pEditor->m_pSpellTile->m_vecCutPic[0]->m_fSrcWidth, 100.0f);
    EXPECT_EQ(m_pBox->m_pEditor->m_pSpellTile->m_vecCutPic[0]->m_fSrcHeight, 100.0f);

    auto ticking = [] {
        for (KWindowBase* w : KWindowManager::s_vecTickDialog)
            if (w && w->IsKindOf(KRUNTIME_CLASS(KMessageBox))) return true;
        return false;
    };
    // A hide that answers a question skips the dialog's own hide, so the box stays in the tick
    // list. The text-only type 0 gives no answer, goes through the dialog's hide and leaves the
    // list.
    struct Case {
        uint32_t type;
        int32_t answer;      // 0: none
        bool stillTicking;  // the dialog's own hide (which leaves the tick list) ran or not
    };
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {24, 16, true}, {32, 32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BoxAnswers().clear();
        ASSERT_EQ(Open(c.type, 3.0f), 1);
        ASSERT_TRUE(ticking());
        m_ui.Manager()->ShowDialog(eShow_Hide, KMessageBox::kKind, 0);
        EXPECT_TRUE(m_pBox->IsHidden());
        if (c.answer == 0)
            EXPECT_TRUE(BoxAnswers().empty());
        else
            EXPECT_EQ(Answers(), std::vector<int32_t>{c.answer});
        EXPECT_EQ(ticking(), c.stillTicking);
        // The hide tail ran either way: the bar hidden at y 110.
        EXPECT_TRUE(m_pBox->m_pTimeBar->IsHidden());
        EXPECT_EQ(m_pBox->m_pTimeBar->m_nY, 110);
        if (c.answer == 0) m_pBox->CloseMsgBox();
        // Takes the box off the list by hand: the answering cases leave it there, and the
        // ticking() check after the next Open() would then pass without proving anything.
        KWindowManager::Instance()->UnRegisterTickDialog(m_pBox);
    }
}

TEST_F(MessageBoxTest, AReplacedQuestionAnswersOnceOnlyWithNotifyOnAndADestroyedOwnerHearsNothing) {
    for (int32_t notify : {1, 0}) {
        SCOPED_TRACE(notify);
        BoxAnswers().clear();
        // Type 24 is still open when type 2 replaces it. With notify on, the first question
        // answers 16, as it does to a hide; with notify off it answers nothing. The second
        // question then gives its own 2 to Escape.
        Open(24, 0.0f, notify);
        Open(2, 0.0f, 1);
        EXPECT_EQ(Answers(), notify ? std::vector<int32_t>{16} : std::vector<int32_t>{});
        m_pBox->OnKey(1);
        EXPECT_EQ(Answers(), notify ? (std::vector<int32_t>{16, 2}) : std::vector<int32_t>{2});
    }
    BoxAnswers().clear();
    KTestDialog* owner = m_ui.Dialog(0x0200, 0, 0, 10, 10, 2);
    ASSERT_NE(owner, nullptr);
    Open(24, 0.0f, 1, KBasicString(u"Sure?"), 0, owner);
    // The owner goes while its question is open. An answer sent now would carry the address of a
    // dead dialog, so nothing may be sent, and the box still ends up hidden.
    m_ui.Manager()->DestroyKDialog(owner);
    m_pBox->OnKey(1);
    EXPECT_TRUE(BoxAnswers().empty());
    EXPECT_TRUE(m_pBox->IsHidden());

    // Escape is switched off but still returns 1, whereas an unrelated key such as 57 returns 0.
    // The question stays open until CloseMsgBox() ends it with its 8.
    m_pBox->m_bEscapeEnabled = 0;
    Open(8);
    EXPECT_EQ(m_pBox->OnKey(1), 1);  // consumed, nothing answered
    EXPECT_TRUE(BoxAnswers().empty());
    EXPECT_FALSE(m_pBox->IsHidden());
    EXPECT_EQ(m_pBox->OnKey(57), 0);
    m_pBox->CloseMsgBox();
    EXPECT_EQ(Answers(), std::vector<int32_t>{8});
}

TEST_F(MessageBoxTest, TheCallbackGetsTheBoxsCopyOfTheDataAndTheTag) {
    uint8_t bytes[3] = {1, 2, 3};
    const KBasicString text(u"x");
    // The question's tag is kept in 16 bits, so 0x12345 reaches the callback as 0x2345.
    m_ui.Manager()->MessageBox(&text, 2, &m_nOwner, &RecordBoxAnswer, 4, 4, 0, 0, 0x12345, 1, bytes, 3, 0.0f, 0, 0, 1);
    bytes[0] = 9;  // the caller's block may change: the box has its own
    // This tag is separate from the question's: it reads 0xFFFF until SetMsgBoxTag() is called,
    // and the 31 set there does not show up in the answer.
    EXPECT_EQ(m_ui.Manager()->GetMsgBoxTag(), 0xFFFF);
    EXPECT_EQ(m_ui.Manager()->SetMsgBoxTag(31), m_pBox);
    EXPECT_EQ(m_ui.Manager()->GetMsgBoxTag(), 31);
    m_pBox->SetButtonText(64, KBasicString(u"none"));  // no such button: nothing
    m_pBox->SetButtonText(eMsgBtn_OK, KBasicString(u"Fine"));
    ASSERT_EQ(m_pBox->m_pOKButton->GetStaticTextCount(), 1);
    EXPECT_EQ(m_pBox->m_pOKButton->GetStaticTextPos(0).x, 26);
    m_pBox->OnKey(28);
    ASSERT_EQ(BoxAnswers().size(), 1u);
    EXPECT_EQ(BoxAnswers()[0].data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_NE(BoxAnswers()[0].dataPointer, static_cast<void*>(bytes));
    EXPECT_EQ(BoxAnswers()[0].tag, 0x2345);
    EXPECT_EQ(m_pBox->m_pData, nullptr);
}

TEST_F(MessageBoxTest, CountDownTextShowsTheSecondsAndNoOtherConversion) {
    // The first tick of a second still shows 10, and 9 and 8 follow, so the text gives the time
    // left before the tick is taken off.
    Open(8, 10.0f, 1, KBasicString(u"%d"), 1);
    std::vector<std::u16string> shown;
    for (int i = 0; i < 3; ++i) {
        m_pBox->TickWindow(&m_ui.Viewport(), 1.0);
        shown.emplace_back(m_pBox->m_pEditor->m_vecLines[0]->m_strText.View());
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"10", u"9", u"8"}));
    m_pBox->CloseMsgBox();
    // A plain message after it keeps its own text as the box ticks.
    Open(2, 0.0f, 1, KBasicString(u"plain"));
    m_pBox->TickWindow(&m_ui.Viewport(), 1.0);
    ASSERT_GT(m_pBox->m_pEditor->m_vecLines.Count(), 0);
    EXPECT_EQ(m_pBox->m_pEditor->m_vecLines[0]->m_strText, KBasicString(u"plain"));
    m_pBox->CloseMsgBox();
    // Just the first %d is replaced. The second one, %s, %n and %% stay as they are, so the text
    // does not act as a printf format that would read missing arguments.
    EXPECT_EQ(KMessageBox::FormatCountDown(KBasicString(u"%s %n in %d s, %d%%"), 7),
              KBasicString(u"%s %n in 7 s, %d%%"));
}

TEST_F(MessageBoxTest, FiveLinesMakeTheBox207HighAndABadTypeIsFatal) {
    Open(2, 0.0f, 1, KBasicString(u"a\nb\nc\nd\ne"));
    EXPECT_EQ(m_pBox->m_pEditor->GetLineCount(), 5);
    EXPECT_EQ(m_pBox->m_nHeight, 207);
    EXPECT_EQ(m_pBox->m_nWidth, 283);
    EXPECT_EQ(m_pBox->m_pOKButton->m_nX, 103);
    EXPECT_EQ(m_pBox->m_pOKButton->m_nY, 207 - 62);
    m_pBox->CloseMsgBox();
    m_pBox->m_bWideLayout = 1;
    Open(24);
    EXPECT_EQ(m_pBox->m_nWidth, 560);
    EXPECT_EQ(m_pBox->m_pYesButton->m_nX, 191);
    EXPECT_EQ(m_pBox->m_pNoButton->m_nX, 290);
    m_pBox->CloseMsgBox();
    // The capture must exist before the bad call to see its line. Type 5 is 4 + 1, a mix the box
    // does not take: it logs the type and throws.
    KLogCapture log;
    EXPECT_ANY_THROW(Open(5));
    EXPECT_TRUE(log.Contains(u"Button type => wType(=5) ERROR!!"));
}

// --- the rich editor's least form ---------------------------------------------------

TEST_F(MessageBoxTest, TheEditorLaysParagraphsOutIntoLinesAndDropsTheOldest) {
    KRichEditor* editor = m_pBox->m_pEditor;
    ASSERT_NE(editor, nullptr);
    editor->ClearData(1);
    editor->m_nWidth = 60;  // six characters do not fit, five do
    // A written backslash and n break the line as a real newline does, but leave two spaces at its
    // end. An empty paragraph still makes one empty line.
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"abc\\ndef", {u"abc  ", u"def"}},
        {u"abc\ndef", {u"abc", u"def"}},
        {u"abcdef", {u"abcde", u"f"}},
        {u"", {u""}},
    };
    for (const Case& c : cases) {
        editor->ClearData(1);
        editor->AddParagraph(KBasicString(c.text), KColor{255, 255, 255, 255}, 0, 0);
        std::vector<std::u16string> lines;
        for (int32_t i = 0; i < editor->GetLineCount(); ++i) lines.emplace_back(editor->m_vecLines[i]->m_strText.View());
        EXPECT_EQ(lines, c.lines);
    }
    editor->m_nWidth = 5;  // narrower than a character: one a line, and it ends
    editor->ClearData(1);
    editor->AddParagraph(KBasicString(u"abc"), KColor{}, 0, 0);
    EXPECT_EQ(editor->GetLineCount(), 3);

    editor->m_nWidth = 60;
    editor->m_wMaxLine = 100;
    editor->ClearData(1);
    // 13 characters at five a line give 5 + 5 + 3. With 34 paragraphs that would be 102 lines,
    // over the limit of 100, so the oldest paragraph goes as a whole: 99 lines are left and
    // paragraph 1 is now the first.
    for (int p = 0; p < 34; ++p) editor->AddParagraph(KBasicString(u"aaaaabbbbbccc"), KColor{}, p, 0);  // 3 lines each
    EXPECT_EQ(editor->GetLineCount(), 99);
    EXPECT_EQ(editor->m_vecParagraphs[0].m_nValue, 1);
}

// --- pop-up menus ------------------------------------------------------------------

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Renderer.m_fCharWidth = 10.0f;
        m_ui.Layouts({{4, 0, 8}});
        m_ui.Manager()->InitPopupMenu();
        m_pMenu = m_ui.Manager()->m_pPopupMenu;
        ASSERT_NE(m_pMenu, nullptr);
        m_pData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
        ASSERT_NE(m_pData, nullptr);
        m_pOwner = m_ui.Dialog(0x0200, 0, 0, 50, 50, 2, 0, {0}, "Owner");
        ASSERT_NE(m_pOwner, nullptr);
    }
    // GoogleTest runs this even after a failed SetUp, so the data can still be null here. The
    // window scope is a member and is destroyed later, so the data goes while the windows are
    // still up.
    void TearDown() override {
        if (m_pData && !m_pData->IsDestroyed()) m_pData->Destroy();
    }
    // enable is 0 for hidden, 1 for enabled, 2 for disabled and 3 for shown and clickable like 1.
    // type 2 marks an entry with a closed sub-menu and turns to 1 while that is open. check is 0
    // for no check, 1 for off and 2 for on. The fixture's address goes in as a parameter to prove
    // that a whole pointer fits.
    SMenuItem* Add(int32_t id, const char16_t* caption, int32_t enable = 1, int32_t type = 0, int32_t check = 0,
                   SMenuItem* parent = nullptr) {
        return m_pData->AddMenuItem(id, parent ? parent : m_pData->GetRoot(), KBasicString(caption), 0,
                                    reinterpret_cast<intptr_t>(this), type, check, enable, kWhite);
    }
    // The same owner asking again closes an open menu, so the menu has to be closed before a test
    // calls this a second time.
    void Open(int32_t x, int32_t y) {
        const KPoint at{x, y};
        m_ui.Manager()->ShowPopupMenu(0, m_pOwner, &at, m_pData, 0.7f);
    }
    // A point on row r of the first level (its panel is made last).
    KPoint Row(int32_t r) const {
        // A sub-menu's panel is put in front of the first level's, so the last panel is the first
        // level whether or not a sub-menu is open.
        const KWindowBase* panel = m_pMenu->m_vecPanels[m_pMenu->m_vecPanels.Count() - 1];
        // Rows are 18 high and start 8 below the panel's top, so 13 lies 5 pixels into row 0, and
        // row 2 is hit at 49.
        return KPoint{panel->m_nX + 25, panel->m_nY + 13 + 18 * r};
    }

    const KColor kWhite{255, 255, 255, 255};
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui{1024, 768};
    KPopupMenu* m_pMenu = nullptr;
    KMenuItemData* m_pData = nullptr;
    KTestDialog* m_pOwner = nullptr;
};

TEST_F(PopupMenuTest, PanelSizeAndDirectionsNearTheEdges) {
    Add(1, u"abc");
    Add(2, u"abcdef");
    Add(3, u"ab");
    // The caption column is the longest caption plus 5, here 60 + 5, with 42 beside it; three rows
    // and 14 more make the panel 68 high. At x 1000 it would end at 1107, past the 1024 of the
    // screen, so it opens left at 893. At y 740 it would end at 808, past 768, so it opens upward
    // at 697.
    struct Case {
        KPoint at;
        KPoint panel;
    };
    const Case cases[] = {
        {{300, 200}, {300, 200}},
        {{1000, 200}, {1000 - 107, 200}},       // near the right edge: opens left
        {{300, 740}, {300, 740 - 68 + 25}},     // near the bottom: opens upward
        {{1000, 740}, {1000 - 107, 697}},
    };
    m_pMenu->SetMenuData(m_pData);
    for (const Case& c : cases) {
        m_pMenu->SetDockingRegion(c.at.x, c.at.y);
        ASSERT_EQ(m_pMenu->m_vecPanels.Count(), 1);
        KWindowBase* panel = m_pMenu->m_vecPanels[0];
        EXPECT_EQ(panel->m_nWidth, 65 + 42);
        EXPECT_EQ(panel->m_nHeight, 3 * 18 + 14);
        EXPECT_EQ(panel->m_nX, c.panel.x);
        EXPECT_EQ(panel->m_nY, c.panel.y);
    }
}

TEST_F(PopupMenuTest, ClicksReportTheItemsAddressSkipDisabledRowsAndToggleChecks) {
    SMenuItem* first = Add(1, u"one");
    Add(2, u"hidden", 0);
    SMenuItem* disabled = Add(3, u"grey", 2);
    SMenuItem* check = Add(4, u"check", 1, 0, 1);
    SMenuItem* picture = Add(5, u"pic", 3);
    EXPECT_EQ(disabled->m_Color, KMenuItemData::kDisabledColor);
    Open(300, 200);
    ASSERT_FALSE(m_pMenu->IsHidden());
    // Hidden rows take no place: the four shown rows follow each other.
    EXPECT_EQ(m_pMenu->m_vecPanels[0]->m_nHeight, 4 * 18 + 14);
    EXPECT_EQ(m_pMenu->FindCommandTarget(Row(1), nullptr), disabled);
    EXPECT_EQ(m_pMenu->FindCommandTarget(Row(3), nullptr), picture);

    EXPECT_EQ(m_pMenu->OnLButtonUp(KPoint{0, 0}, Row(1)), 1);  // disabled: silent, stays open
    EXPECT_EQ(m_pOwner->m_uLastCommand, 0u);
    EXPECT_FALSE(m_pMenu->IsHidden());

    m_pMenu->SetHideAfterClick(0);
    // The click turns the check from 1 to 2. The owner gets command 6 with the address of the item
    // record as its parameter, not the item's id, so the record must still exist when the owner
    // reads it.
    m_pMenu->OnLButtonUp(KPoint{0, 0}, Row(2));
    EXPECT_EQ(check->m_nCheckState, 2);
    EXPECT_EQ(m_pOwner->m_uLastCommand, 6u);
    EXPECT_EQ(m_pOwner->m_nLastParam, reinterpret_cast<intptr_t>(check));
    EXPECT_FALSE(m_pMenu->IsHidden());
    m_pMenu->OnLButtonUp(KPoint{0, 0}, Row(3));  // state 3 acts as an enabled caption
    EXPECT_EQ(m_pOwner->m_nLastParam, reinterpret_cast<intptr_t>(picture));

    m_pMenu->SetHideAfterClick(1);
    m_pMenu->OnLButtonUp(KPoint{0, 0}, Row(0));
    EXPECT_EQ(m_pOwner->m_nLastParam, reinterpret_cast<intptr_t>(first));
    EXPECT_EQ(first->m_nParam2, reinterpret_cast<intptr_t>(this));  // a pointer fits
    EXPECT_TRUE(m_pMenu->IsHidden());

    // A destroyed owner is told nothing.
    Open(300, 200);
    // Destroying the owner must also clear the menu's pointer to it. The menu still consumes the
    // click that follows, and a left-over pointer would be used right there.
    m_ui.Manager()->DestroyKDialog(m_pOwner);
    m_pOwner = nullptr;
    EXPECT_EQ(m_pMenu->m_pOwner, nullptr);
    EXPECT_EQ(m_pMenu->OnLButtonUp(KPoint{0, 0}, Row(0)), 1);
}

TEST_F(PopupMenuTest, HoveringOpensASubMenuBesideItsRowAndASiblingClosesIt) {
    Add(1, u"plain");
    SMenuItem* sub = Add(2, u"more", 1, 2);
    Add(21, u"inner", 1, 0, 0, sub);
    Open(300, 200);
    ASSERT_EQ(m_pMenu->m_vecPanels.Count(), 1);
    m_pMenu->OnMouseMove(KPoint{0, 0}, Row(1), 0, 0);
    EXPECT_EQ(sub->m_nType, 1);
    ASSERT_EQ(m_pMenu->m_vecPanels.Count(), 2);
    KWindowBase* inner = m_pMenu->m_vecPanels[0];  // the sub-menu's panel is made first
    // The caption plain is 50 wide, so the first panel is 55 + 42 = 97 and the sub-menu starts at
    // its right edge, one row of 18 down.
    EXPECT_EQ(inner->m_nX, 300 + 55 + 42);
    EXPECT_EQ(inner->m_nY, 200 + 18);
    m_pMenu->OnMouseMove(KPoint{0, 0}, Row(0), 0, 0);
    EXPECT_EQ(sub->m_nType, 2);
    EXPECT_EQ(m_pMenu->m_vecPanels.Count(), 1);
    m_ui.Manager()->ShowPopupMenu(0, m_pOwner, nullptr, m_pData, 0.7f);  // the same owner closes it
    EXPECT_TRUE(m_pMenu->IsHidden());
}

// The menu's own rectangle holds every panel it draws (a sub-menu's too),
// so a lookup by rectangle finds the menu where the player sees it, and
// the window dump lists its captions as rows at their click places.
// The menu's layout element gives the dock point and the window's own keys;
// the dialog keys (sound, movability, show act, exclusive dialogs) are not
// read, so a menu opens silently and closes no other dialog.
TEST_F(PopupMenuTest, TheLayoutElementGivesTheDockPointAndNoDialogKeys) {
    TiXmlDocument document;
    ASSERT_TRUE(LayoutParseText(document,
                                "<M DockingTargetPosX=\"40\" DockingTargetPosY=\"50\" SystemSound=\"MENU.OPEN\" "
                                "CanMove=\"1\" Act=\"7\"><Exclusive Kind=\"Owner\"/></M>",
                                u"menu"));
    // Taken before the element is read, so the checks compare with the menu's own values. The
    // element carries a sound, an act, a movable flag and an exclusive dialog, and none of them
    // may come through.
    const int32_t act = m_pMenu->m_nShowAct;
    const int32_t excepted = m_pMenu->m_vecExceptDlg.Count();
    m_pMenu->XMLSetProperties(document.RootElement());
    EXPECT_EQ(m_pMenu->m_nDockX, 40);
    EXPECT_EQ(m_pMenu->m_nDockY, 50);
    EXPECT_TRUE(m_pMenu->GetOnShowSoundString().IsEmpty());
    EXPECT_EQ(m_pMenu->m_nShowAct, act);
    EXPECT_EQ(m_pMenu->m_vecExceptDlg.Count(), excepted);
    EXPECT_EQ(m_pMenu->m_bCanMove, 0);
}

TEST_F(PopupMenuTest, TheMenusRectangleHoldsItsPanelsAndTheDumpListsItsRows) {
    Add(1, u"plain");
    SMenuItem* sub = Add(2, u"more", 1, 2);
    Add(21, u"inner", 1, 0, 0, sub);
    // The first point has room on both sides; the second is near the bottom right corner, where
    // the panel turns left and upward and the rectangle has to follow.
    for (const KPoint at : {KPoint{300, 200}, KPoint{1000, 740}}) {
        Open(at.x, at.y);
        m_pMenu->OnMouseMove(KPoint{0, 0}, Row(1), 0, 0);
        ASSERT_EQ(m_pMenu->m_vecPanels.Count(), 2);
        const KPoint menu = m_pMenu->GetWindowPos();
        for (const KWindowBase* panel : m_pMenu->m_vecPanels) {
            EXPECT_GE(panel->m_nX, menu.x);
            EXPECT_GE(panel->m_nY, menu.y);
            EXPECT_LE(panel->m_nX + panel->m_nWidth, menu.x + m_pMenu->m_nWidth);
            EXPECT_LE(panel->m_nY + panel->m_nHeight, menu.y + m_pMenu->m_nHeight);
        }
        EXPECT_TRUE(m_pMenu->MouseCursorInWindow(Row(0).x, Row(0).y));
        // With the sub-menu open the first level is at index 1. The rectangle's left edge has to
        // be that of one of the two panels, or it would reach further than they do.
        const KWindowBase* first = m_pMenu->m_vecPanels[1];
        EXPECT_TRUE(menu.x == first->m_nX || menu.x == m_pMenu->m_vecPanels[0]->m_nX) << "the box is tight";
        // Closes the menu, as the next Open() by the same owner would otherwise close it instead
        // of opening it.
        m_ui.Manager()->ShowPopupMenu(0, m_pOwner, nullptr, m_pData, 0.7f);
    }
    Open(300, 200);
    const std::string dump = m_ui.Manager()->DumpWindowTree();
    const KWindowBase* panel = m_pMenu->m_vecPanels[0];
    char row[128];
    std::snprintf(row, sizeof row, "row 0 pos=%d,%d size=", panel->m_nX + 19, panel->m_nY + 8);
    EXPECT_NE(dump.find(row), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"more\""), std::string::npos) << dump;
}

// A picture entry draws its picture, 16 x 16 centred in the caption column,
// in place of its caption, takes only the picture's width, clicks as any
// entry and is listed by its caption; a later add of its record starts
// without the picture.
TEST_F(PopupMenuTest, PictureEntriesDrawTheirPictureInPlaceOfTheCaption) {
    Add(1, u"abcdef");
    SMenuItem* sign = Add(2, u"4");
    sign->m_strPicture = KBasicString(u"MINIMAP02.POINT14");
    Open(300, 200);
    KWindowBase* panel = m_pMenu->m_vecPanels[0];
    EXPECT_EQ(panel->m_nWidth, 65 + 42);  // the widest caption, not the picture's name
    m_Renderer.ClearCalls();
    m_pMenu->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::u16string> texts;
    for (const auto& call : m_Renderer.Calls("DrawText")) texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"abcdef"}));
    std::vector<EngineTestRenderer::Call> pictures;
    for (const auto& call : m_Renderer.Calls("DrawTileName"))
        if (call.text == u"MINIMAP02.POINT14") pictures.push_back(call);
    ASSERT_EQ(pictures.size(), 1u);
    // Centred in the caption column: (65 - 16) / 2 is 24 in whole pixels, counted from the
    // column's start at 19. Being in the second row adds 18 to the y.
    EXPECT_EQ(pictures[0].args[2], double(panel->m_nX + 19 + (65 - 16) / 2));
    EXPECT_EQ(pictures[0].args[3], double(panel->m_nY + 10 + 18));
    EXPECT_EQ(pictures[0].args[4], 16.0);
    EXPECT_EQ(pictures[0].args[5], 16.0);
    EXPECT_EQ(m_pMenu->FindCommandTarget(Row(1), nullptr), sign);
    const std::string dump = m_ui.Manager()->DumpWindowTree();
    EXPECT_NE(dump.find("\"4\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("POINT14"), std::string::npos) << dump;
    m_ui.Manager()->ShowPopupMenu(0, m_pOwner, nullptr, m_pData, 0.7f);
    // A picture alone sizes its column.
    m_pData->Clear();
    SMenuItem* only = Add(3, u"x");
    EXPECT_TRUE(only->m_strPicture.IsEmpty());
    only->m_strPicture = KBasicString(u"MINIMAP02.POINT11");
    Open(300, 200);
    // The column is the picture's 16 plus the usual 5; the one-letter caption, 10 wide, would have
    // given 15.
    EXPECT_EQ(m_pMenu->m_vecPanels[0]->m_nWidth, 21 + 42);
    m_ui.Manager()->ShowPopupMenu(0, m_pOwner, nullptr, m_pData, 0.7f);
    // Records are reused: the next add starts without the picture.
    m_pData->Clear();
    EXPECT_TRUE(Add(4, u"y")->m_strPicture.IsEmpty());
}

TEST_F(PopupMenuTest, ItemRecordsSettersClearAndTheLimit) {
    SMenuItem* a = Add(7, u"a");
    m_pData->SetItemCheck(7, 1);
    EXPECT_EQ(m_pData->IsItemCheck(7), 1);
    // Switching a check off and removing it are two things: this leaves state 1, a check that is
    // off, while ClearItemCheck() goes to 0, no check at all.
    m_pData->SetItemCheck(7, 0);
    EXPECT_EQ(a->m_nCheckState, 1);
    m_pData->ClearItemCheck(7);
    EXPECT_EQ(a->m_nCheckState, 0);
    m_pData->SetItemEnable(7, 2);
    EXPECT_EQ(a->m_Color, KMenuItemData::kDisabledColor);
    m_pData->SetItemParam(7, 42);
    m_pData->SetItemEnable(99, 0);  // nobody: nothing
    EXPECT_EQ(m_pData->GetItemCount(), 1);
    m_pData->Clear();
    EXPECT_EQ(m_pData->GetItemCount(), 0);
    // Clear() sets the count back but keeps the records, so the next Add() gets the same address.
    // A pointer kept from before then shows the new item.
    SMenuItem* reused = Add(8, u"b");
    EXPECT_EQ(reused, a);
    EXPECT_EQ(reused->m_nItemParam, 42);  // kept from the record's earlier use
    // Starts at 1 because item 8 already holds a record; 255 more fill the 256. The next add
    // returns the root and not null, so a null test does not show that the data is full.
    for (int i = 1; i < KMenuItemData::kMaxItems; ++i) Add(100 + i, u"x");
    EXPECT_EQ(m_pData->m_nItemCount, 256);
    EXPECT_EQ(Add(999, u"too many"), m_pData->GetRoot());
}

}  // namespace
