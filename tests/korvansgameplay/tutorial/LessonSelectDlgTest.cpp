// The lesson list as the tutorial's player meets it: the lines the lesson
// records reveal, the start button that waits for a line, the question for
// a finished lesson and the one for giving up, the question mode's options
// and confirm button, the debug overlay, and layouts that are too short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "TutorialWindowsTestSupport.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"

// A parent whose command handling fails, for the guard of a line's
// forwarding.
class KLessonTestFailingParent : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KLessonTestFailingParent)
public:
    void class_PropertiesSetup() override {}
    // The thrown value is a UTF-16 literal; the last test expects this same text back in the
    // exception history.
    int OnCommand(uint32_t, intptr_t) override { throw u"command failed"; }
};
IMPLEMENT_KRUNTIME_CLASS(KLessonTestFailingParent, KWindowBase, 0)

namespace {

// The fifteen children in their order; fewer when the test asks.
std::string LessonSelectLayout(int children = 15) {
    // Position decides a child's role: five fixed children come first (0-4), then the eight lines
    // (5-12), then the two option buttons (13-14). Cutting the list to a count therefore drops
    // members from the end.
    std::vector<std::string> c = {
        R"(<Child Kind="KWindowBase" X="0" Y="0" Width="360" Height="20"/>)",
        R"(<Child Kind="KButton" X="140" Y="426" Width="80" Height="26"/>)",
        R"(<Child Kind="KButton" X="140" Y="426" Width="80" Height="26" Cmd="50"/>)",
        R"(<Child Kind="KWindowBase" X="16" Y="34" Width="328" Height="2"/>)",
        R"(<Child Kind="KRichEditor" X="20" Y="40" Width="320" Height="96" HeightOfRow="16"/>)",
    };
    for (int i = 0; i < 8; ++i)
        c.push_back(R"(<Child Kind="KLessonSelectLine" X="20" Y=")" + std::to_string(146 + 34 * i) +
                    R"(" Width="320" Height="30"><Child Kind="KButton" X="0" Y="0" Width="280" Height="28" Param=")" +
                    std::to_string(i) + R"("/><Child Kind="KCheckBox" X="292" Y="6" Width="16" Height="16"/></Child>)");
    c.push_back(R"(<Child Kind="KButton" X="20" Y="150" Width="320" Height="28"/>)");
    c.push_back(R"(<Child Kind="KButton" X="20" Y="184" Width="320" Height="28"/>)");
    std::string t = R"(<Layout><Dialog Class="KOrvanLessonSelectDlg" X="640" Y="120" Width="360" Height="470">)";
    // Both bounds apply, so a count above fifteen simply gives the full layout.
    for (int i = 0; i < children && i < int(c.size()); ++i) t += c[size_t(i)];
    return t + "</Dialog></Layout>";
}

class LessonSelectDlgTest : public TutorialWindowsFixture {
protected:
    // The ids are the two questions the tests compare with the message box: 17603 for giving up,
    // 17605 for starting a finished lesson again.
    LessonSelectDlgTest() : TutorialWindowsFixture("lesson-select", {17603, 17605}) {}
    KOrvanLessonSelectDlg* Load(int children = 15) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), LessonSelectLayout(children));
        // Null means that the layout did not make exactly one dialog or that it is of another
        // class, so each test asserts the result before using it.
        return made.size() == 1 ? dynamic_cast<KOrvanLessonSelectDlg*>(made[0]) : nullptr;
    }
    // The manager is given the window's kind, not its pointer; the tests that load in a loop
    // destroy each window before loading the next.
    void Show(KOrvanLessonSelectDlg* window) { UI().Manager()->ShowDialog(0x12, KOrvanLessonSelectDlg::kKind, 0); }
    // Writes the flags directly and refreshes no window, so call it before the window is shown. It
    // only sets flags; clearing them between cases takes the manager's Init.
    void Finished(std::initializer_list<int> lessons) {
        for (int i : lessons) m_pManager->m_arrbLessonFinished[size_t(i)] = 1;
    }
    // A click on a line's select button, as the toolkit makes it.
    static void ClickLine(KOrvanLessonSelectDlg* window, int line) {
        // Needs a layout that holds this line and its select button; neither pointer is checked.
        KButtonBase* button = window->GetLine(line)->m_pSelectBtn;
        button->OnAction(KPoint{0, 0}, KPoint{0, 0});
    }
    // A missing button reads as -1 instead of being dereferenced.
    static int32_t StateOf(KButtonBase* button) { return button ? button->m_nButtonState : -1; }
    // A missing window counts as not shown, so a true result also proves that the member was found
    // in the layout.
    static bool Shown(KWindowBase* window) { return window && !window->IsHidden(); }
};

TEST_F(LessonSelectDlgTest, TheLinesShowTheFinishedLessonsAndTheFirstUnfinishedOne) {
    struct Case {
        const char* why;
        std::vector<int> finished;
        int visible;  // lines 0 .. visible - 1 shown, the rest hidden
    } const cases[] = {
        {"a new player sees lesson 1 only", {}, 1},
        {"lesson 1 done reveals lesson 2", {0}, 2},
        {"three done reveal the fourth", {0, 1, 2}, 4},
        {"a gap stops at the first unfinished lesson", {0, 2}, 2},
        {"all done show all eight", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Without a fresh start the flags of the case before would stay: lesson 1 from {0, 1, 2}
        // would close the gap that {0, 2} is meant to have.
        m_pManager->Init();
        for (int i : c.finished) m_pManager->m_arrbLessonFinished[size_t(i)] = 1;
        KOrvanLessonSelectDlg* window = Load();
        ASSERT_NE(window, nullptr);
        Show(window);
        for (int i = 0; i < KOrvanLessonSelectDlg::kLineCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Shown(window->GetLine(i)), i < c.visible);
            const bool done = std::find(c.finished.begin(), c.finished.end(), i) != c.finished.end();
            EXPECT_EQ(window->GetLine(i)->m_pFinishedMark->GetCheck(), done ? 1 : 0);
        }
        window->ShowWindow(1, 0);
        UI().Manager()->DestroyKDialog(window);
    }
}

TEST_F(LessonSelectDlgTest, RecordingALessonRevealsTheNextLineAtOnce) {
    KOrvanLessonSelectDlg* window = Load();
    ASSERT_NE(window, nullptr);
    Show(window);
    ASSERT_FALSE(Shown(window->GetLine(1)));
    // Recording applies to the lesson that is current, so lesson 0 has to be entered first.
    m_pManager->GotoLesson(0);
    m_pManager->RecordNowLessonFinished();
    // There is no second Show in between: recording the lesson has to refresh the open window by
    // itself.
    EXPECT_TRUE(Shown(window->GetLine(1)));
    EXPECT_EQ(window->GetLine(0)->m_pFinishedMark->GetCheck(), 1);
    EXPECT_FALSE(Shown(window->GetLine(2)));
    // The finished mark ignores the mouse.
    EXPECT_EQ(window->GetLine(0)->m_pFinishedMark->m_bEnable, 0);
}

TEST_F(LessonSelectDlgTest, StartWaitsForALineAndStartsAnUnfinishedLessonAtOnce) {
    KOrvanLessonSelectDlg* window = Load();
    ASSERT_NE(window, nullptr);
    Show(window);
    EXPECT_EQ(window->GetSelect(), -1);
    EXPECT_EQ(StateOf(window->m_pStartBtn), eButtonState_Disabled);
    // Select commands outside 0-7 are ignored.
    for (intptr_t bad : {intptr_t(-1), intptr_t(8), intptr_t(1000)}) {
        // The command is sent directly because the layout's buttons only carry 0 to 7. The values
        // -1 and 8 lie just outside the two ends of that range.
        window->OnCommand(KOrvanLessonSelectDlg::kCmdSelectLine, bad);
        EXPECT_EQ(window->GetSelect(), -1);
        EXPECT_EQ(StateOf(window->m_pStartBtn), eButtonState_Disabled);
    }
    // Calling the handler directly goes past the disabled button, so the handler itself must check
    // that a line is selected.
    window->OnOK();
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr) << "nothing selected, nothing starts";
    ClickLine(window, 0);
    EXPECT_EQ(window->GetSelect(), 0);
    EXPECT_EQ(StateOf(window->m_pStartBtn), eButtonState_Normal);
    // The selected line's button stays pressed after the click, which marks the choice in the
    // list.
    EXPECT_EQ(StateOf(window->GetLine(0)->m_pSelectBtn), eButtonState_Pressed);
    window->m_pStartBtn->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(m_pManager->GetCurrentState(), m_pManager->GetLessonState(0));
    EXPECT_EQ(BoxText(), u"") << "an unfinished lesson starts without a question";
}

TEST_F(LessonSelectDlgTest, AFinishedLessonAsksFirstAndYesStartsItATenthOfASecondLater) {
    Finished({0});
    KOrvanLessonSelectDlg* window = Load();
    ASSERT_NE(window, nullptr);
    Show(window);
    ClickLine(window, 0);
    window->OnOK();
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr);
    EXPECT_EQ(BoxText(), S(17605));
    ASSERT_NE(Box(), nullptr);
    // The answer goes to the movie window, not to the lesson window; the tag tells it which
    // command the question was for.
    EXPECT_EQ(Box()->m_pfnCallBack, &KOrvanTutorialMovieDlg::MessageDlgCallBack);
    EXPECT_EQ(Box()->m_wCallBackTag, KOrvanLessonSelectDlg::kStartFinishedCommand);
    EXPECT_EQ(Box()->m_pCallBackOwner, m_pMovie);
    // No: nothing, even after the timed command ran.
    KOrvanTutorialMovieDlg::MessageDlgCallBack(m_pMovie, 16, KOrvanLessonSelectDlg::kStartFinishedCommand, nullptr, 0);
    // Five frames of 0.05 s make 0.25 s, well past the 0.1 s delay, so a command started by
    // mistake would have run by now.
    Frames(5, 0.05);
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr);
    // Yes: the lesson selected at that moment, once the 0.1 s are over.
    KOrvanTutorialMovieDlg::MessageDlgCallBack(m_pMovie, 8, KOrvanLessonSelectDlg::kStartFinishedCommand, nullptr, 0);
    // After 0.05 s the delay is still running; the next frame brings the total to 0.11 s and the
    // lesson starts.
    Frames(1, 0.05);
    EXPECT_EQ(m_pManager->GetCurrentState(), nullptr);
    Frames(1, 0.06);
    EXPECT_EQ(m_pManager->GetCurrentState(), m_pManager->GetLessonState(0));
}

TEST_F(LessonSelectDlgTest, EscapeAsksToGiveUpAndYesPlaysTheGiveUpMovieWhileLessonsAreLeft) {
    struct Case {
        const char* why;
        bool allFinished;
        int32_t answer;
        bool movie;
    } const cases[] = {
        {"yes with lessons left", false, 8, true},
        {"no", false, 16, false},
        {"yes after all eight", true, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pManager->Init();
        // Each case begins in the selection state, so the movie state reached by the first case
        // cannot be mistaken for a result of the second.
        m_pManager->SetCurrentState(CTutorialLessonSelect::Instance());
        if (c.allFinished) Finished({0, 1, 2, 3, 4, 5, 6, 7});
        KOrvanLessonSelectDlg* window = Load();
        ASSERT_NE(window, nullptr);
        Show(window);
        EXPECT_EQ(window->OnKey(1), 1);
        EXPECT_EQ(BoxText(), S(17603));
        EXPECT_EQ(Box()->m_wCallBackTag, KOrvanLessonSelectDlg::kGiveUpCommand);
        KOrvanTutorialMovieDlg::MessageDlgCallBack(m_pMovie, c.answer, Box()->m_wCallBackTag, nullptr, 0);
        // No frames run before this check: unlike the start of a finished lesson, giving up takes
        // effect within the callback.
        EXPECT_EQ(m_pManager->GetCurrentState() == CTutorialGiveupMovie::Instance(), c.movie);
        CloseBox();
        UI().Manager()->DestroyKDialog(window);
    }
}

TEST_F(LessonSelectDlgTest, TheQuestionModeConfirmsOneOptionAndHidingReturnsToTheList) {
    KOrvanLessonSelectDlg* window = Load();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetMode(), KOrvanLessonSelectDlg::eMode_List);
    // The lesson is moved away from its first step so that option B's return to step 1, sub-step 1
    // can be told from no change at all.
    m_pManager->GotoLesson(1);
    CTutorialState* lesson = m_pManager->GetCurrentState();
    lesson->NextStep(m_pManager);
    lesson->NextSubStep(m_pManager);  // step 2, sub-step 2
    window->SwitchMode(KOrvanLessonSelectDlg::eMode_Question);
    window->SetDescript(KBasicString(u"Again?"));
    Show(window);
    for (int i = 0; i < KOrvanLessonSelectDlg::kLineCount; ++i) EXPECT_FALSE(Shown(window->GetLine(i)));
    EXPECT_FALSE(Shown(window->m_pStartBtn));
    EXPECT_TRUE(Shown(window->m_pOptionABtn));
    EXPECT_TRUE(Shown(window->m_pOptionBBtn));
    EXPECT_TRUE(Shown(window->m_pConfirmBtn));
    // Showing keeps the mode and refreshes the confirm button: no choice yet.
    EXPECT_EQ(window->GetChoice(), KOrvanLessonSelectDlg::kNoChoice);
    EXPECT_EQ(StateOf(window->m_pConfirmBtn), eButtonState_Disabled);
    // Sent as a command because the button is disabled; the handler has to refuse a confirm
    // without a choice on its own.
    window->OnCommand(KOrvanLessonSelectDlg::kCmdConfirm, 0);
    EXPECT_TRUE(Shown(window)) << "confirm without a choice does nothing";
    // Choosing B after A must release A: the two options exclude each other and the last click
    // counts.
    window->m_pOptionABtn->OnAction(KPoint{0, 0}, KPoint{0, 0});
    window->m_pOptionBBtn->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(StateOf(window->m_pOptionABtn), eButtonState_Normal);
    EXPECT_EQ(StateOf(window->m_pOptionBBtn), eButtonState_Pressed);
    EXPECT_EQ(StateOf(window->m_pConfirmBtn), eButtonState_Normal);
    // B takes the lesson again from its first step; the window closes and
    // comes back as the list.
    window->m_pConfirmBtn->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_FALSE(Shown(window));
    EXPECT_EQ(lesson->GetStep(), 1);
    EXPECT_EQ(lesson->GetSubStep(), 1);
    EXPECT_EQ(window->GetMode(), KOrvanLessonSelectDlg::eMode_List);
    Show(window);
    EXPECT_TRUE(Shown(window->GetLine(0)));
    EXPECT_FALSE(Shown(window->m_pConfirmBtn));
    // A goes on to the next sub-step.
    window->SwitchMode(KOrvanLessonSelectDlg::eMode_Question);
    // The lesson stands at step 1, sub-step 1 after option B, so going on gives sub-step 2 within
    // the same step.
    window->OnCommand(KOrvanLessonSelectDlg::kCmdOptionA, 0);
    window->OnCommand(KOrvanLessonSelectDlg::kCmdConfirm, 0);
    EXPECT_EQ(lesson->GetStep(), 1);
    EXPECT_EQ(lesson->GetSubStep(), 2);
}

TEST_F(LessonSelectDlgTest, TheDebugOverlayNamesTheSelectionAndTheFinishedLinesOnlyWhileDebugTextsAreOn) {
    Finished({0});
    KOrvanLessonSelectDlg* window = Load();
    ASSERT_NE(window, nullptr);
    Show(window);
    ClickLine(window, 1);
    EngineTestRenderer renderer;
    auto texts = [&] {
        std::vector<std::u16string> out;
        // The window may draw other texts as well; only the overlay's three are kept, in the order
        // they were drawn.
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"Select=1" || call.text == u"Selected" || call.text == u"Finished")
                out.push_back(call.text);
        return out;
    };
    window->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(texts().empty()) << "the shipped level draws no debug lines";
    DebugLevel().Show(true);
    // Drops the calls of the first drawing, so that what follows comes from the second one alone.
    renderer.ClearCalls();
    window->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Select=1", u"Selected", u"Finished"}));
    // Each text's place (the window at (640, 120), 360 wide; line i at
    // y 146 + 34 i), font 14 and colour (130, 130, 140 at the window's
    // alpha): the selection past the right edge at the top, "Selected"
    // at the right edge level with the selected line, "Finished" 70 past it
    // level with each finished line.
    const double colour = double(KColor{window->GetAlphaLevel(0), 130, 130, 140}.ToARGB());
    struct Place {
        const char16_t* text;
        double x, y;
    } const places[] = {{u"Select=1", 640 + 360 + 100, 120},
                        {u"Selected", 640 + 360, 120 + 146 + 34 * 1},
                        {u"Finished", 640 + 360 + 70, 120 + 146 + 34 * 0}};
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.text, p.text + std::char_traits<char16_t>::length(p.text)));
        // Without this flag the test would pass when the text was never drawn, because the loop
        // would compare nothing.
        bool found = false;
        for (const auto& call : renderer.Calls("DrawText")) {
            if (call.text != p.text) continue;
            found = true;
            EXPECT_EQ(call.args[0], p.x);
            EXPECT_EQ(call.args[1], p.y);
            EXPECT_EQ(call.args[2], colour);
            EXPECT_EQ(call.args[5], 14.0);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(LessonSelectDlgTest, AShortLayoutLeavesTheLaterMembersEmptyAndNothingBreaks) {
    for (int children : {0, 2, 5, 9, 14}) {
        SCOPED_TRACE(children);
        KOrvanLessonSelectDlg* window = Load(children);
        ASSERT_NE(window, nullptr);
        Show(window);
        // The commands are sent whether or not their buttons exist, so each handler has to cope
        // with missing members.
        for (uint32_t command : {47u, 48u, 49u, 50u, 51u}) window->OnCommand(command, 0);
        window->SwitchMode(KOrvanLessonSelectDlg::eMode_Question);
        window->SwitchMode(KOrvanLessonSelectDlg::eMode_List);
        window->RefreshLessonLines();
        window->SetDescript(KBasicString(u"text"));
        // Option B is the fifteenth child, so it is null for each of these counts.
        EXPECT_EQ(window->m_pOptionBBtn, nullptr);
        window->ShowWindow(1, 0);
        UI().Manager()->DestroyKDialog(window);
    }
}


// A line's forwarded select command that fails on the way names the line's
// command handling in the exception history.
TEST_F(LessonSelectDlgTest, AFailingForwardNamesTheLinesCommandInTheExceptionHistory) {
    KLessonTestFailingParent parent;
    // The line is made by its class name, which is why the cast to the line's type holds.
    auto* line = static_cast<KLessonSelectLine*>(parent.AddClientWindow(u"KLessonSelectLine", 0, 0, 320, 30, 0, 1));
    ASSERT_NE(line, nullptr);
    // Index 2 is a valid line, so the only failure is the one the parent throws when the line
    // forwards the command to it.
    ExpectOperationRecorded({u"KLessonSelectLine::OnCommand",
                             [&] { line->OnCommand(KOrvanLessonSelectDlg::kCmdSelectLine, 2); }},
                            u"command failed");
    // The line is removed while its parent, a local object, still exists.
    parent.DelClientWindow(line);
}

}  // namespace
