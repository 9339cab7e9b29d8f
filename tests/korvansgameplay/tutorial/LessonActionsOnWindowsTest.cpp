// The game's lesson seam against the sample's tutorial layout: each lesson
// action reaches the window, the presentation or the centre line it names,
// and the window really holds the text, the mode or the shown state after it.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanStepHelpDlg.h"
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/LessonScript.h"
#include "scene/KViewport.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"

namespace {

class LessonActionsOnWindowsTest : public GameTestFixture {
protected:
    LessonActionsOnWindowsTest()
        : m_Tree("lesson-actions-windows"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error))
            << error;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI();
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        Switches().Set(FO_ENABLETUTORIAL, 1);
        EXPECT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0);
        CTutorialManager::Instance()->Init();
    }
    ~LessonActionsOnWindowsTest() override {
        KOrvansWindowManager::Instance()->CloseAllDialog();
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }
    void Do(const SLessonAction& action) { m_Actions.Do(*CTutorialManager::Instance(), action); }
    static std::u16string GameString(uint32_t id) {
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(id, text);
        return std::u16string(text.View());
    }
    static std::u16string EditorText(KRichEditorBase* editor) {
        KBasicString shown;
        if (editor) editor->DebugGetVecSeparateText(shown);
        return std::u16string(shown.View());
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    KOrvansWindowManager* m_pWindows = nullptr;
    CLessonActions m_Actions;
};

TEST_F(LessonActionsOnWindowsTest, AStepTextReachesTheStepHelpAndShowsItAsTheRowSays) {
    struct Case {
        const char* name;
        SLessonAction action;
        bool bLocked;
    };
    const Case cases[] = {
        {"flags 50", lesson::Text(17609), false},
        {"flags 18", lesson::Text(17610, 18), false},
        {"the lock dialog", lesson::LockText(17608), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
        ASSERT_NE(help, nullptr);
        help->ShowWindow(1, 0);
        ASSERT_TRUE(help->IsHidden());
        const std::u16string expected = GameString(uint32_t(c.action.a));
        ASSERT_FALSE(expected.empty()) << "the sample holds the lesson's string";
        Do(c.action);
        EXPECT_FALSE(help->IsHidden());
        EXPECT_EQ(std::u16string(help->PendingText().View()), expected);
        if (c.bLocked) EXPECT_NE(UI().Manager()->IsLockedDialog(KOrvanStepHelpDlg::kKind), 0);
    }
    UI().Manager()->HideAllLockedDialog();
}

TEST_F(LessonActionsOnWindowsTest, TheOkRowsSwitchTheStepHelpsButton) {
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->m_pOKBtn, nullptr);
    const struct {
        SLessonAction action;
        int32_t state;
    } cases[] = {{lesson::OkOff(), eButtonState_Disabled},
                 {lesson::OkOn(), eButtonState_Normal},
                 {lesson::OkOff(), eButtonState_Disabled}};
    for (const auto& c : cases) {
        Do(c.action);
        EXPECT_EQ(help->m_pOKBtn->m_nButtonState, c.state) << c.action.a;
    }
}

TEST_F(LessonActionsOnWindowsTest, AQuestionPutsTheLessonListInQuestionModeWithItsTextInEitherOrder) {
    for (const SLessonAction& action : {lesson::Question(17639), lesson::QuestionShownFirst(17639)}) {
        SCOPED_TRACE(action.b);
        KOrvanLessonSelectDlg* lessons = KOrvanLessonSelectDlg::Find();
        ASSERT_NE(lessons, nullptr);
        lessons->ShowWindow(1, 0);
        ASSERT_NE(lessons->GetMode(), KOrvanLessonSelectDlg::eMode_Question);
        Do(action);
        EXPECT_FALSE(lessons->IsHidden());
        EXPECT_EQ(lessons->GetMode(), KOrvanLessonSelectDlg::eMode_Question);
        EXPECT_EQ(EditorText(lessons->m_pDescript), GameString(17639));
        EXPECT_TRUE(lessons->m_pStartBtn->IsHidden()) << "question mode hides Start";
    }
}

// The question is answered on the list: the step help's last text goes
// with it, so its OK cannot take the lesson past the unanswered question.
TEST_F(LessonActionsOnWindowsTest, AQuestionTakesTheStepHelpAway) {
    for (const SLessonAction& action : {lesson::Question(17880), lesson::QuestionShownFirst(17654)}) {
        SCOPED_TRACE(action.b);
        KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
        ASSERT_NE(help, nullptr);
        Do(lesson::Text(17961));
        ASSERT_FALSE(help->IsHidden());
        Do(action);
        EXPECT_TRUE(help->IsHidden());
        EXPECT_FALSE(KOrvanLessonSelectDlg::Find()->IsHidden());
        KOrvanLessonSelectDlg::Find()->ShowWindow(1, 0);
    }
}

TEST_F(LessonActionsOnWindowsTest, TheCentreTextIsKeptInRedAndTheOffRowClearsIt) {
    auto* centre = UI().Manager()->FindDialog<KOrvanTutorialCenterInfoDlg>(0x0801);
    ASSERT_NE(centre, nullptr);
    centre->SetKeepInfoColor(KOrvanTutorialCenterInfoDlg::kWhite);
    Do(lesson::CentreText(17904));
    EXPECT_EQ(std::u16string(centre->KeepText().View()), GameString(17904));
    EXPECT_FALSE(centre->KeepText().IsEmpty());
    EXPECT_EQ(centre->KeepInfoColor(), KOrvanTutorialCenterInfoDlg::kRed);
    Do(lesson::CentreTextOff());
    EXPECT_TRUE(centre->KeepText().IsEmpty());
}

TEST_F(LessonActionsOnWindowsTest, TheEffectRowsAddClearAndKeepIndexes) {
    CTutorialManager* manager = CTutorialManager::Instance();
    manager->ClearTutorialEffect();
    const struct {
        const char* name;
        SLessonAction action;
        int32_t count;
    } cases[] = {
        {"an effect at a point adds", lesson::EffectAt(3, 100, 200), 1},
        {"from the edges adds", lesson::EffectFromEdge(4, 100, 50), 2},
        {"one cleared keeps its index", lesson::ClearEffect(0), 2},
        {"an unknown index changes nothing", lesson::ClearEffect(9), 2},
        {"a kind with its own point clears first", lesson::Effect(0), 1},
        {"all cleared", lesson::ClearEffects(), 0},
        {"a kind above the table adds nothing", lesson::EffectAt(60, 1, 1), 0},
    };
    for (const auto& c : cases) {
        Do(c.action);
        EXPECT_EQ(manager->GetTutorialEffectCount(), c.count) << c.name;
    }
}

TEST_F(LessonActionsOnWindowsTest, TheMapRowsSwitchItsDemonstrationPicture) {
    auto* map = UI().Manager()->FindDialog<KOrvanTutorialMapDlg>(1793);
    ASSERT_NE(map, nullptr);
    const struct {
        int32_t on, second;
    } cases[] = {{1, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        Do(lesson::Window(1793, u"SetShowDemoPic", c.on, c.second));
        EXPECT_EQ(map->IsShowDemoPic() != 0, c.on != 0) << c.on << "," << c.second;
    }
    // The function switch on a window of another class is skipped.
    Do(lesson::Window(KOrvanStepHelpDlg::kKind, u"EnalbedDialogFunction", 1));
    Do(lesson::Window(1793, u"EnalbedDialogFunction", 1));
    Do(lesson::Window(514, u"EnalbedDialogFunction", 1));
}

TEST_F(LessonActionsOnWindowsTest, TheViewRowsPlaceTurnAndSwitchTheActiveViewport) {
    KViewport& viewport = UI().Viewport();
    ValueScope<KViewport*> active(g_pActiveViewport, &viewport);
    Do(lesson::Camera(-95, 124, 55, -189, 122, 22));
    EXPECT_FLOAT_EQ(viewport.m_Pos.x, -95.0f);
    EXPECT_FLOAT_EQ(viewport.m_Pos.y, 124.0f);
    EXPECT_FLOAT_EQ(viewport.m_Pos.z, 55.0f);
    Do(lesson::ViewTurn(0, -3488, -32548));
    EXPECT_EQ(viewport.m_Rot.roll, 0);
    EXPECT_EQ(viewport.m_Rot.pitch, -3488);
    EXPECT_EQ(viewport.m_Rot.yaw, -32548);
    for (int32_t mode : {1, 0}) {
        Do(lesson::ViewMode(mode));
        EXPECT_EQ(viewport.m_nCameraMode, mode);
    }
    // No viewport: the rows are skipped.
    ValueScope<KViewport*> none(g_pActiveViewport, nullptr);
    Do(lesson::Camera(1, 2, 3, 4, 5, 6));
    Do(lesson::ViewMode(1));
    EXPECT_FLOAT_EQ(viewport.m_Pos.x, -95.0f);
}

TEST_F(LessonActionsOnWindowsTest, RowsOnMissingWindowsAreSkipped) {
    KOrvansWindowManager::Instance()->CloseAllDialog();
    for (const SLessonAction& action :
         {lesson::LockText(17608), lesson::Text(17609), lesson::OkOn(), lesson::Question(17639),
          lesson::CentreText(17904), lesson::HelpMoved(5, 5), lesson::Window(514, u"Show", 18)}) {
        Do(action);
    }
    EXPECT_EQ(KOrvanStepHelpDlg::Find(), nullptr);
    EXPECT_EQ(UI().Manager()->IsLockedDialog(KOrvanStepHelpDlg::kKind), 0);
}

}  // namespace
