// Escape on the tutorial player's controller during a lesson: the tutorial
// pauses and asks (text 17606, over the movie window) whether to go back to
// the lesson selection. The question is answered by the movie window's
// callback, as every question of the tutorial is: the answer ends the
// pause, Yes goes back to the list, No leaves the lesson where it was.
#include <gtest/gtest.h>

#include <memory>

#include "TutorialWindowsTestSupport.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "tutorial/KTutorialManagerController.h"

namespace {

constexpr int32_t kEscapeKey = 1;

class TutorialEscapeQuestionTest : public TutorialWindowsFixture {
protected:
    TutorialEscapeQuestionTest() : TutorialWindowsFixture("tutorial-escape", {17606}) {}

    // The answer as the box gives it: through the callback and tag it holds.
    void Answer(int32_t answer) {
        KMessageBox* box = Box();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->m_pfnCallBack, nullptr);
        box->m_pfnCallBack(box->m_pCallBackOwner, answer, box->m_wCallBackTag, nullptr, 0);
        CloseBox();
    }

    std::unique_ptr<KTutorialManagerController> m_pController = std::make_unique<KTutorialManagerController>();
};

TEST_F(TutorialEscapeQuestionTest, EscapeInALessonPausesAndTheMovieWindowAnswers) {
    struct Case {
        const char* why;
        int32_t answer;
        bool backToSelection;
    } const cases[] = {{"no", 16, false}, {"yes", 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pManager->GotoLesson(2);
        CTutorialState* lesson = m_pManager->GetCurrentState();
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(m_pController->OnKeyDown(kEscapeKey), 1);
        EXPECT_EQ(m_pManager->IsTutorialPaused(), 1);
        EXPECT_EQ(BoxText(), S(17606));
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(Box()->m_pfnCallBack, &KOrvanTutorialMovieDlg::MessageDlgCallBack);
        EXPECT_EQ(Box()->m_wCallBackTag, KOrvanTutorialMovieDlg::eCmd_LeaveLesson);
        EXPECT_EQ(Box()->m_pCallBackOwner, m_pMovie);
        Answer(c.answer);
        EXPECT_EQ(m_pManager->IsTutorialPaused(), 0);
        EXPECT_EQ(m_pManager->GetCurrentState() == CTutorialLessonSelect::Instance(), c.backToSelection);
        if (!c.backToSelection) EXPECT_EQ(m_pManager->GetCurrentState(), lesson);
    }
}

// Outside a lesson (no state yet) or without the movie window Escape asks
// nothing and leaves the tutorial running.
TEST_F(TutorialEscapeQuestionTest, WithoutALessonOrTheMovieWindowEscapeAsksNothing) {
    EXPECT_EQ(m_pController->OnKeyDown(kEscapeKey), 1);
    EXPECT_EQ(BoxText(), u"");
    EXPECT_EQ(m_pManager->IsTutorialPaused(), 0);
    m_pManager->GotoLesson(2);
    UI().Manager()->DestroyKDialog(m_pMovie);
    m_pMovie = nullptr;
    EXPECT_EQ(m_pController->OnKeyDown(kEscapeKey), 1);
    EXPECT_EQ(BoxText(), u"");
    EXPECT_EQ(m_pManager->IsTutorialPaused(), 0);
}

}  // namespace
