// The step help as a lesson's player reads it: its size follows the text,
// the text fades in character by character over about a second of frames
// and holds for 0.04 s a character before the OK button shows, Shift or the
// right button shows it whole at once (the left button does not), OK and
// Enter advance the lesson, Escape asks whether to leave it, and an empty
// text reveals nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "TutorialWindowsTestSupport.h"
#include "input/InputManager.h"
#include "resources/KTexture.h"
#include "tutorial/KOrvanStepHelpDlg.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "ui/KButtonBase.h"

// A child whose hiding fails, for the guards of Escape's path.
class KStepHelpTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KStepHelpTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    int OnShowWindow(int32_t shown) override {
        if (!shown) throw u"hide failed";
        return 0;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KStepHelpTestFailingWindow, KWindowBase, 0)

namespace {

constexpr int32_t kStepHelpBaseWidth = 400;

std::string StepHelpLayout(int children = 3) {
    const std::vector<std::string> c = {
        R"(<Child Kind="KWindowBase" X="350" Y="6" Width="24" Height="24"/>)",
        R"(<Child Kind="KRichEditor" X="20" Y="40" Width="365" Height="80" HeightOfRow="16"/>)",
        R"(<Child Kind="KButton" X="285" Y="111" Width="80" Height="24"/>)",
    };
    std::string t = R"(<Layout><Dialog Class="KOrvanStepHelpDlg" X="312" Y="440" Width="400" Height="160">)";
    for (int i = 0; i < children && i < int(c.size()); ++i) t += c[size_t(i)];
    return t + "</Dialog></Layout>";
}

std::u16string Repeat(char16_t unit, size_t count) { return std::u16string(count, unit); }

class StepHelpDlgTest : public TutorialWindowsFixture {
protected:
    StepHelpDlgTest() : TutorialWindowsFixture("step-help", {17606}) {}
    KOrvanStepHelpDlg* Load(int children = 3) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), StepHelpLayout(children));
        return made.size() == 1 ? dynamic_cast<KOrvanStepHelpDlg*>(made[0]) : nullptr;
    }
    static void Hold(uint8_t flags) { CInputManager::Instance()->m_byInputState = flags; }
    static std::u16string Shown(KOrvanStepHelpDlg* window) {
        KBasicString text;
        window->m_pEditor->DebugGetVecSeparateText(text);
        return std::u16string(text.View());
    }
    static uint8_t EditorAlpha(KOrvanStepHelpDlg* window) { return window->m_pEditor->m_byAlphaLevel; }
    // Ticks of dt until the reveal and the hold are over; the seconds it took.
    static double RunOut(KOrvanStepHelpDlg* window, double dt, int limit = 1000) {
        double seconds = 0.0;
        for (int i = 0; i < limit && (!window->PendingText().IsEmpty() || window->ShownCount() != 0); ++i) {
            window->TickWindow(nullptr, dt);
            seconds += dt;
        }
        return seconds;
    }
    // A lesson at step 1, sub-step 1.
    CTutorialState* Lesson() {
        m_pManager->GotoLesson(3);
        return m_pManager->GetCurrentState();
    }
};

TEST_F(StepHelpDlgTest, TheWindowWidensPastNinetyCharactersAndTakesTheTextsHeight) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->BaseWidth(), kStepHelpBaseWidth);
    struct Case {
        size_t characters;
        int32_t width;
    } const cases[] = {{1, 400}, {90, 400}, {91, 500}, {300, 500}, {12, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        window->SetHelpText(KBasicString(Repeat(u'a', c.characters)));
        EXPECT_EQ(window->m_nWidth, c.width);
        EXPECT_EQ(window->m_pEditor->m_nWidth, c.width - 35);
        EXPECT_EQ(window->m_pCorner->m_nX, c.width - 24 - 26);
        EXPECT_EQ(window->m_pOKBtn->m_nX, c.width - 80 - 35);
        // The height fits the whole text, though the editor is emptied for
        // the reveal.
        window->m_pEditor->AddParagraph(KBasicString(Repeat(u'a', c.characters)), KColor{255, 255, 255, 255}, 0, 1);
        const int32_t lines = window->m_pEditor->GetLineCount();
        EXPECT_EQ(window->m_nHeight, lines * 20 + 140);
        EXPECT_EQ(window->m_pOKBtn->m_nY, window->m_nHeight - 24 - 25);
        EXPECT_EQ(window->m_pEditor->m_nFontSize, 20);
        EXPECT_EQ(window->m_pEditor->m_byRowHeight, 20);
    }
}

// The window is drawn through a cached picture of its size: a text that
// widens it (or adds lines) must have it made again at the new size, or the
// wider text and the moved OK button are cut at the old edge and the part
// beyond it shows what the picture never held.
TEST_F(StepHelpDlgTest, TheCachedPictureFollowsTheWindowsNewSize) {
    EngineTestRenderer renderer;
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    window->SetHelpText(KBasicString(u"Walk with W"));
    window->ShowWindow(eShow_Display, 0);
    window->RenderWindow(KPoint{}, 0);
    ASSERT_NE(window->m_pCacheTexture, nullptr) << "the window is drawn into its cache";
    EXPECT_EQ(window->m_pCacheTexture->m_nWidth, kStepHelpBaseWidth);
    window->SetHelpText(KBasicString(u"Talk"));
    EXPECT_NE(window->m_pCacheTexture, nullptr) << "the same size keeps the picture";
    window->SetHelpText(KBasicString(Repeat(u'a', 120)));
    window->RenderWindow(KPoint{}, 0);
    ASSERT_NE(window->m_pCacheTexture, nullptr);
    EXPECT_EQ(window->m_pCacheTexture->m_nWidth, 500);
    EXPECT_EQ(window->m_pCacheTexture->m_nHeight, window->m_nHeight);
    window->SetHelpText(KBasicString(u"Walk with W"));
    window->RenderWindow(KPoint{}, 0);
    ASSERT_NE(window->m_pCacheTexture, nullptr);
    EXPECT_EQ(window->m_pCacheTexture->m_nWidth, kStepHelpBaseWidth) << "narrow again";
}

TEST_F(StepHelpDlgTest, ATextFadesInCharacterByCharacterInAboutASecondThenHolds) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    window->m_pOKBtn->m_bHidden = 1;
    window->SetHelpText(KBasicString(u"Walk with W"));  // 11 characters
    EXPECT_EQ(window->ShownCount(), 0u);
    EXPECT_FLOAT_EQ(window->CharTimer(), 1.0f / 11.0f);
    EXPECT_EQ(Shown(window), u"");
    // Frames of a tenth of a character's time: the first character after
    // the timer ran out, the alpha rising with the count.
    struct Step {
        int frames;
        uint32_t shown;
        std::u16string text;
        uint8_t alpha;
    } const steps[] = {
        {9, 0, u"", 0},
        {1, 1, u"", 0},        // n = 0 shows nothing, then counts one
        {10, 2, u"W", 23},     // 1 x 255 / 11
        {10, 3, u"Wa", 46},
    };
    const double dt = 1.0 / 11.0 / 10.0 + 1e-6;
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) window->TickWindow(nullptr, dt);
        EXPECT_EQ(window->ShownCount(), s.shown);
        EXPECT_EQ(Shown(window), s.text);
        EXPECT_EQ(EditorAlpha(window), s.alpha);
    }
    // The rest at 30 frames a second: the whole text is up in about one
    // second, then the hold of 0.04 s a character, then the OK button.
    double seconds = 0.0;
    while (!window->PendingText().IsEmpty() && seconds < 5.0) {
        window->TickWindow(nullptr, 1.0 / 30.0);
        seconds += 1.0 / 30.0;
    }
    EXPECT_LT(seconds, 1.2);
    EXPECT_EQ(Shown(window), u"Walk with W");
    EXPECT_EQ(EditorAlpha(window), 255);
    EXPECT_NEAR(window->CharTimer(), 12 * 0.04f, 1e-5);
    EXPECT_TRUE(window->m_pOKBtn->IsHidden());
    const double hold = RunOut(window, 1.0 / 30.0);
    EXPECT_NEAR(hold, 0.48, 1.0 / 30.0 + 1e-9);
    EXPECT_FALSE(window->m_pOKBtn->IsHidden()) << "the end step shows the OK button";
}

TEST_F(StepHelpDlgTest, ATextIsUpWholeAfterAboutASecondAtAnyFrameRateAndLength) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    for (size_t characters : {size_t(5), size_t(54), size_t(120)})
        for (double fps : {20.0, 30.0, 60.0, 144.0}) {
            SCOPED_TRACE(testing::Message() << characters << " characters at " << fps << " frames a second");
            const std::u16string text = Repeat(u'w', characters);
            window->SetHelpText(KBasicString(text));
            double seconds = 0.0;
            uint32_t last = 0;
            while (!window->PendingText().IsEmpty() && seconds < 5.0) {
                window->TickWindow(nullptr, 1.0 / fps);
                seconds += 1.0 / fps;
                EXPECT_GE(window->ShownCount(), last) << "the count never goes back";
                last = window->ShownCount();
            }
            EXPECT_GT(seconds, 0.9);
            // One step of 1 / characters seconds more than the characters (the
            // first shows nothing), and the frame that ends the reveal.
            EXPECT_LT(seconds, double(characters + 1) / double(characters) + 2.0 / fps + 1e-9);
            EXPECT_EQ(Shown(window), text);
            EXPECT_NEAR(window->CharTimer(), float(characters + 1) * 0.04f, 1e-4) << "the hold";
        }
}

TEST_F(StepHelpDlgTest, AnyInputFlagButTheLeftButtonShowsTheTextWholeAtOnce) {
    struct Case {
        const char* why;
        uint8_t flags;
        bool skips;
    } const cases[] = {
        {"nothing held", 0x00, false},
        {"the left button", 0x01, false},
        {"the left button with Shift", 0x41, false},
        {"the right button", 0x02, true},
        {"the middle button", 0x04, true},
        {"Alt", 0x10, true},
        {"Ctrl", 0x20, true},
        {"Shift", 0x40, true},
    };
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        window->m_pOKBtn->m_bHidden = 1;
        Hold(0);
        window->SetHelpText(KBasicString(u"Open the backpack with B"));
        for (int i = 0; i < 5; ++i) window->TickWindow(nullptr, 0.03);
        Hold(c.flags);
        window->TickWindow(nullptr, 0.001);
        EXPECT_EQ(window->PendingText().IsEmpty(), c.skips);
        EXPECT_EQ(Shown(window) == u"Open the backpack with B", c.skips);
        EXPECT_EQ(window->ShownCount() == 0, c.skips);
        EXPECT_EQ(!window->m_pOKBtn->IsHidden(), c.skips);
        if (c.skips) EXPECT_EQ(EditorAlpha(window), 255);
    }
}

TEST_F(StepHelpDlgTest, AnEmptyTextRevealsNothingAndRunsNoTimer) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    window->m_pOKBtn->m_bHidden = 1;
    window->SetHelpText(KBasicString());
    EXPECT_EQ(window->CharTimer(), 0.0f);
    EXPECT_EQ(window->ShownCount(), 0u);
    EXPECT_EQ(window->m_nHeight, 140);
    for (int i = 0; i < 60; ++i) window->TickWindow(nullptr, 1.0 / 30.0);
    Hold(0x40);
    window->TickWindow(nullptr, 1.0 / 30.0);
    EXPECT_EQ(Shown(window), u"");
    EXPECT_EQ(window->ShownCount(), 0u);
    EXPECT_TRUE(window->m_pOKBtn->IsHidden()) << "the end step does not run";
}

TEST_F(StepHelpDlgTest, OkAndTheEnterKeysAdvanceTheLessonUnlessTheButtonIsDisabled) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    CTutorialState* lesson = Lesson();
    ASSERT_NE(lesson, nullptr);
    struct Case {
        const char* why;
        uint8_t key;  // 0: the OK button's click
        bool enabled;
        int32_t subStep;
    } const cases[] = {
        {"Enter", 28, true, 2},
        {"the keypad's Enter", 156, true, 3},
        {"the OK button", 0, true, 4},
        {"Enter while disabled", 28, false, 4},
        {"the button while disabled", 0, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        UI().Manager()->ShowDialog(0x12, KOrvanStepHelpDlg::kKind, 0);
        window->SetButtonEnable(c.enabled);
        window->SetHelpText(KBasicString(u"Press OK"));
        window->TickWindow(nullptr, 0.2);
        if (c.key)
            EXPECT_EQ(window->OnKey(c.key), 1);
        else
            window->OnOK();
        EXPECT_EQ(lesson->GetSubStep(), c.subStep);
        if (c.enabled) {
            EXPECT_TRUE(window->PendingText().IsEmpty());
            EXPECT_EQ(window->ShownCount(), 0u);
            EXPECT_EQ(Shown(window), u"Press OK") << "OK shows the text whole";
            EXPECT_FALSE(window->IsHidden()) << "hidden and shown again";
        }
    }
    EXPECT_EQ(window->OnKey(57), 0) << "other keys are not handled";
    // Hiding enables the button again.
    window->SetButtonEnable(0);
    UI().Manager()->ShowDialog(1, KOrvanStepHelpDlg::kKind, 0);
    EXPECT_EQ(window->m_pOKBtn->m_nButtonState, eButtonState_Normal);
}

TEST_F(StepHelpDlgTest, EscapeHidesTheWindowAndAsksYesLeavesTheLessonNoShowsItAgain) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    Lesson();
    struct Case {
        const char* why;
        int32_t answer;
        bool backToSelection;
    } const cases[] = {{"no", 16, false}, {"yes", 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        UI().Manager()->ShowDialog(0x12, KOrvanStepHelpDlg::kKind, 0);
        window->SetButtonEnable(0);  // Escape asks even while OK is disabled
        EXPECT_EQ(window->OnKey(1), 1);
        EXPECT_TRUE(window->IsHidden());
        EXPECT_EQ(BoxText(), S(17606));
        EXPECT_EQ(Box()->m_wCallBackTag, KOrvanStepHelpDlg::kLeaveLessonCommand);
        EXPECT_EQ(Box()->m_pCallBackOwner, m_pMovie);
        KOrvanTutorialMovieDlg::MessageDlgCallBack(m_pMovie, c.answer, Box()->m_wCallBackTag, nullptr, 0);
        CloseBox();
        Frames(3, 0.05);
        EXPECT_EQ(m_pManager->GetCurrentState() == CTutorialLessonSelect::Instance(), c.backToSelection);
        EXPECT_EQ(window->IsHidden(), c.backToSelection);
    }
}

TEST_F(StepHelpDlgTest, WithoutTheMovieWindowEscapeOnlyHides) {
    UI().Manager()->DestroyKDialog(m_pMovie);
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    UI().Manager()->ShowDialog(0x12, KOrvanStepHelpDlg::kKind, 0);
    window->OnCancel();
    EXPECT_TRUE(window->IsHidden());
    EXPECT_EQ(BoxText(), u"");
}

TEST_F(StepHelpDlgTest, AShortLayoutLeavesTheLaterMembersEmptyAndNothingBreaks) {
    for (int children : {0, 1, 2}) {
        SCOPED_TRACE(children);
        KOrvanStepHelpDlg* window = Load(children);
        ASSERT_NE(window, nullptr);
        window->SetHelpText(KBasicString(Repeat(u'x', 120)));
        for (int i = 0; i < 100; ++i) window->TickWindow(nullptr, 0.05);
        window->OnOK();
        window->SetButtonEnable(0);
        EXPECT_EQ(window->m_pOKBtn, nullptr);
        UI().Manager()->DestroyKDialog(window);
    }
}


// A failing hide names Escape's path in the exception history: the key and
// the cancel it runs.
TEST_F(StepHelpDlgTest, AFailingHideNamesEscapesPathInTheExceptionHistory) {
    KOrvanStepHelpDlg* window = Load();
    ASSERT_NE(window, nullptr);
    UI().Manager()->ShowDialog(0x12, KOrvanStepHelpDlg::kKind, 0);
    auto* failing = window->AddClientWindow(u"KStepHelpTestFailingWindow", 0, 0, 4, 4, 0, 1);
    ASSERT_NE(failing, nullptr);
    failing->m_bHidden = 0;
    ExpectOperationRecorded({u"KOrvanStepHelpDlg::OnKey", [&] { window->OnKey(1); }, {u"KOrvanStepHelpDlg::OnCancel"}},
                            u"hide failed");
    failing->m_bHidden = 1;
}

}  // namespace
