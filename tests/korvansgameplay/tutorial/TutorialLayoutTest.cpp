// The tutorial layout of the sample tree as a new player meets it: its
// windows are the tutorial's forms under their game windows' kinds, the
// lesson list comes up with lesson 1's line only and Start waiting for it,
// and a step help text is read whole after about a second of frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTreeWriter.h"
#include "GameScopes.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanStepHelpDlg.h"
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"
#include "tutorial/KOrvanTutorialSocialDlg.h"
#include "tutorial/KOrvanTutorialStateDlg.h"
#include "tutorial/KOrvanTutorialSystemDlg.h"
#include "tutorial/KOrvanTutorialTopPanelDlg.h"
#include "tutorial/KOrvanTutorialWorldMapDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KTutorialRolePage.h"
#include "tutorial/KTutorialStatePage.h"
#include "tutorial/KTutorialMiscellaneousPage.h"

namespace {

// Each test here starts from the windows KOrvansWindowManager builds for eWindowState_Tutorial out
// of a freshly written scratch tree. A test gets a form through Form or the form's own Find,
// drives it with ShowDialog, a button action or ticks, then reads its state back. The constructor
// keeps an order: the tree is written first, then the string table, the window manager and at the
// end the tutorial manager are set up. A test that hides windows goes through HideAllDialog on the
// tutorial manager or HideAllExclusiveDialog on the window manager.
class TutorialLayoutTest : public GameTestFixture {
protected:
    // Before the layout is read, so its complaints are kept.
    KLogCapture m_Log;
    // Members are built in the order of their declarations, so m_Log is already capturing when
    // this body runs. The checks in the body are EXPECTs because a fatal gtest assertion cannot be
    // used in a constructor.
    TutorialLayoutTest() : m_Tree("tutorial-layout"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error))
            << error;
        // The screen tour test takes its texts by id from this instance, so it has to be filled
        // before a test body runs.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI();
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        // The tutorial switch is on before Init builds the tutorial's windows, and the tutorial
        // manager is initialised only after they exist.
        Switches().Set(FO_ENABLETUTORIAL, 1);
        EXPECT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0);
        CTutorialManager::Instance()->Init();
    }
    // This body runs before the members go, so the tree and the log still exist while the dialogs
    // close. Exists is asked first so that Destroy is called only on a manager that is there.
    ~TutorialLayoutTest() override {
        KOrvansWindowManager::Instance()->CloseAllDialog();
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }
    template <class T>
    T* Form(uint16_t kind) {
        return UI().Manager()->FindDialog<T>(kind);
    }

    // The log is declared above the tree and the language, so it is destroyed after both.
    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    KOrvansWindowManager* m_pWindows = nullptr;
};

TEST_F(TutorialLayoutTest, TheTutorialLayoutHoldsTheFormsUnderTheirGameWindowsKinds) {
    // Every form finds the children its layout entry must give.
    EXPECT_EQ(m_Log.Count(u"the layout gives"), 0u) << m_Log.Dump();
    // Each pair ties a window kind the game uses to the tutorial's own class, so a layout entry
    // that built the plain game form under that kind would fail here.
    EXPECT_NE(Form<KOrvanTutorialStateDlg>(0x0102), nullptr);
    EXPECT_NE(Form<KOrvanTutorialTopPanelDlg>(0x0203), nullptr);
    EXPECT_NE(Form<KOrvanTutorialSystemDlg>(0x020A), nullptr);
    EXPECT_NE(Form<KOrvanTutorialSocialDlg>(0x0600), nullptr);
    EXPECT_NE(Form<KOrvanTutorialWorldMapDlg>(0x0700), nullptr);
    EXPECT_NE(Form<KOrvanTutorialCenterInfoDlg>(0x0801), nullptr);
    // The window manager keeps its own static pointer to the centre line. It must be the very form
    // found under 0x0801; two nulls cannot pass unnoticed, because the check above already rules
    // out a missing form.
    EXPECT_EQ(dynamic_cast<KOrvanTutorialCenterInfoDlg*>(KOrvansWindowManager::s_pCenterInfoDlg),
              Form<KOrvanTutorialCenterInfoDlg>(0x0801));
    KOrvanLessonSelectDlg* lessons = KOrvanLessonSelectDlg::Find();
    ASSERT_NE(lessons, nullptr);
    EXPECT_TRUE(lessons->IsHidden());
    for (int i = 0; i < KOrvanLessonSelectDlg::kLineCount; ++i) ASSERT_NE(lessons->GetLine(i), nullptr) << i;
    // This one button is taken as the sign that the whole set of children was found.
    EXPECT_NE(lessons->m_pOptionBBtn, nullptr) << "all fifteen children";
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help->m_pOKBtn, nullptr);
    EXPECT_TRUE(help->IsHidden());
    // The system form shows nothing until asked.
    EXPECT_TRUE(Form<KOrvanTutorialSystemDlg>(0x020A)->IsHidden());
}

TEST_F(TutorialLayoutTest, ANewPlayerSeesLessonOneOnlyAndStartWaitsForIt) {
    KOrvanLessonSelectDlg* lessons = KOrvanLessonSelectDlg::Find();
    ASSERT_NE(lessons, nullptr);
    // The list is shown through the window manager, not by clearing a flag, so the line checks
    // below see what showing it sets up.
    UI().Manager()->ShowDialog(0x12, KOrvanLessonSelectDlg::kKind, 0);
    EXPECT_FALSE(lessons->IsHidden());
    EXPECT_FALSE(lessons->GetLine(0)->IsHidden());
    for (int i = 1; i < KOrvanLessonSelectDlg::kLineCount; ++i) EXPECT_TRUE(lessons->GetLine(i)->IsHidden()) << i;
    // Start must be disabled before a line is picked; otherwise the Normal state after the click
    // would prove nothing.
    EXPECT_EQ(lessons->m_pStartBtn->m_nButtonState, eButtonState_Disabled);
    // The button's action is called directly with zero points, so the test needs neither a cursor
    // position nor a hit test.
    lessons->GetLine(0)->m_pSelectBtn->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(lessons->m_pStartBtn->m_nButtonState, eButtonState_Normal);
}

TEST_F(TutorialLayoutTest, AStepHelpTextIsReadWholeAfterAboutASecond) {
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    ASSERT_NE(help, nullptr);
    const KBasicString text(u"Press W, A, S or D to walk; the mouse turns the view.");
    help->SetHelpText(text);
    UI().Manager()->ShowDialog(0x12, KOrvanStepHelpDlg::kKind, 0);
    ASSERT_FALSE(help->IsHidden());
    // Thirty frames a second through the window manager's tick.
    int frames = 0;
    // The text still to come shrinks with the ticks, and the loop ends when none is left. The cap
    // of 300 frames, ten seconds at this rate, keeps a text that never finishes from hanging the
    // test; the upper bound below then fails.
    while (!help->PendingText().IsEmpty() && frames < 300) {
        UI().Manager()->TickAllWindow(&UI().Viewport(), 1.0 / 30.0);
        ++frames;
    }
    // At 1/30 second a frame, 28 to 36 frames are about 0.93 to 1.2 seconds. The lower bound
    // catches a text shown at once, the upper one a text that crawls.
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 36) << "about a second";
    // An empty pending text alone would not show that the characters arrived, so the editor's own
    // content is compared with the 53 characters given.
    KBasicString shown;
    help->m_pEditor->DebugGetVecSeparateText(shown);
    EXPECT_EQ(std::u16string(shown.View()), std::u16string(text.View()));
    EXPECT_EQ(help->m_pEditor->m_byAlphaLevel, 255);
}

TEST_F(TutorialLayoutTest, HidingTheWindowsTakesTheCentreLineAwayAndTurnsItsColourWhite) {
    auto* centre = Form<KOrvanTutorialCenterInfoDlg>(0x0801);
    ASSERT_NE(centre, nullptr);
    // Red is set first so that white at the end can only come from the hiding.
    centre->SetKeepInfoColor(KOrvanTutorialCenterInfoDlg::kRed);
    centre->ShowCenterKeepInfo(KBasicString(u"Talk to the guide"));
    // Proves there was a line to take away; without it the empty text below could pass with
    // nothing done.
    ASSERT_FALSE(centre->KeepText().IsEmpty());
    CTutorialManager::Instance()->HideAllDialog();
    EXPECT_TRUE(centre->KeepText().IsEmpty());
    EXPECT_EQ(centre->KeepInfoColor(), KOrvanTutorialCenterInfoDlg::kWhite);
}

// A lesson's end hides what its rows showed: the step help its last OK
// showed again, the talk window and the quest log a page left open; the
// lesson list itself stays.
TEST_F(TutorialLayoutTest, HidingTheWindowsTakesTheLessonsOwnWindowsAwayButNotTheList) {
    KWindowManager* windows = UI().Manager();
    const uint16_t lessonShown[] = {KOrvanStepHelpDlg::kKind, 0x0400, 0x0406};
    for (uint16_t kind : lessonShown) {
        // The pointers are checked before use, and each window must really be up, or being hidden
        // later would mean nothing.
        ASSERT_NE(windows->GetDialog(kind), nullptr) << kind;
        windows->ShowDialog(0x12, kind, 0);
        ASSERT_FALSE(windows->GetDialog(kind)->IsHidden()) << kind;
    }
    // The list is up at the same time as the three windows, so one HideAllDialog call has to tell
    // them apart.
    windows->ShowDialog(0x12, KOrvanLessonSelectDlg::kKind, 0);
    CTutorialManager::Instance()->HideAllDialog();
    for (uint16_t kind : lessonShown) EXPECT_TRUE(windows->GetDialog(kind)->IsHidden()) << kind;
    EXPECT_FALSE(windows->GetDialog(KOrvanLessonSelectDlg::kKind)->IsHidden());
}

TEST_F(TutorialLayoutTest, TheCharacterWindowHoldsItsThreePagesAndTheRolePageItsFourteenCells) {
    // 256 is 0x0100, written in decimal here while the other kinds are in hex.
    auto* window = Form<KOrvanTutorialCharStateDlg>(256);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsHidden());
    ASSERT_NE(window->TutorialRolePage(), nullptr);
    // Pages 1 and 2 are checked by type, so two pages swapped in the layout fail although both
    // exist. The role page has its own accessor.
    EXPECT_NE(dynamic_cast<KTutorialStatePage*>(window->GetPage(1)), nullptr);
    EXPECT_NE(dynamic_cast<KTutorialMiscellaneousPage*>(window->GetPage(2)), nullptr);
    for (int32_t v = 0; v < KRolePage::kSlots; ++v) EXPECT_NE(window->TutorialRolePage()->GetSlotPicture(v), nullptr) << v;
    EXPECT_NE(window->m_pCloseBtn, nullptr);
    for (int32_t t = 0; t < KOrvanTutorialCharStateDlg::kTabs; ++t) EXPECT_NE(window->m_apTab[t], nullptr) << t;
    EXPECT_NE(window->m_pHelpBtn, nullptr) << "all eleven children";
    // Both sides are wrapped in views so that the characters are compared, not pointers.
    EXPECT_EQ(window->TutorialRolePage()->BackPicture().View(), std::u16string_view(KTutorialRolePage::kNormalPicture));
}

TEST_F(TutorialLayoutTest, TheShopGoesWithTheExclusiveWindowsAndTheBackpackStandsBesideIt) {
    // The trading lesson's question hides "all exclusive windows" and the
    // backpack: the shop is one of them. While it is up, the backpack and
    // its pages open beside it; another window of its layer does not.
    KWindowManager* windows = UI().Manager();
    KDialogBase* shop = windows->GetDialog(0x0503);
    KDialogBase* backpack = windows->GetDialog(0x0307);
    KDialogBase* page = windows->GetDialog(0x0308);
    KDialogBase* skills = windows->GetDialog(0x0104);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(backpack, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(skills, nullptr);
    windows->ShowDialog(0x12, 0x0503, 0);
    ASSERT_FALSE(shop->IsHidden());
    // The values are cast so that the braced list holds uint16_t, the type the window kinds are
    // passed in.
    for (uint16_t beside : {uint16_t(0x0307), uint16_t(0x0308)}) {
        windows->ShowDialog(0x12, beside, 0);
        EXPECT_FALSE(windows->GetDialog(beside)->IsHidden()) << beside;
    }
    // The shop is still up here, so the request for the skills window must leave it hidden.
    windows->ShowDialog(0x12, 0x0104, 0);
    EXPECT_TRUE(skills->IsHidden());
    windows->HideAllExclusiveDialog(0);
    EXPECT_TRUE(shop->IsHidden());
}

TEST_F(TutorialLayoutTest, EachLessonLineHasAFinishedMarkWithItsClearAndTickedPictures) {
    // The mark is drawn from its pictures alone: without them a finished
    // lesson looked like one not yet played.
    auto* list = Form<KOrvanLessonSelectDlg>(KOrvanLessonSelectDlg::kKind);
    ASSERT_NE(list, nullptr);
    for (int32_t i = 0; i < KOrvanLessonSelectDlg::kLineCount; ++i) {
        SCOPED_TRACE(i);
        KLessonSelectLine* line = list->GetLine(i);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->m_pFinishedMark, nullptr);
        KSpellTileFun* pictures = line->m_pFinishedMark->m_pSpellTile;
        ASSERT_NE(pictures, nullptr);
        // Picture 0 is the clear mark and picture 1 the ticked one, so at least two are needed. A
        // picture without a name would draw nothing, hence the name check below.
        ASSERT_GE(pictures->Count(), 2);
        for (int32_t state : {0, 1}) {
            const SCutPicData* picture = pictures->AccessCutPic(state);
            ASSERT_NE(picture, nullptr) << state;
            EXPECT_FALSE(picture->m_strPicName.IsEmpty()) << state;
        }
    }
}

}  // namespace

// The test stands after the unnamed namespace closes but can still use the fixture, since those
// names stay visible to the end of the same source file.
TEST_F(TutorialLayoutTest, TheScreenToursStepHelpLeavesWhatEachStepPointsAtInSight) {
    // Each text of the screen tour with the pointing effect its step shows;
    // the step help, sized for the text where the layout places it, covers
    // neither the effect's point nor, on the map's steps, the map window.
    struct Case {
        uint32_t text;
        uint32_t effect;
        bool map;
    };
    // The pairs are written out because neither number follows from the other: 17613 goes with
    // effect 4, 17614 with 31 and 17615 with 5. The text ids also have gaps, such as 17619 and
    // 17627.
    const std::vector<Case> cases = {
        {17609, 0, false},  {17610, 1, false},  {17611, 2, false},  {17612, 3, false},  {17613, 4, false},
        {17614, 31, true},  {17615, 5, true},   {17616, 6, true},   {17617, 7, true},   {17618, 8, false},
        {17620, 9, false},  {17621, 10, false}, {17622, 11, false}, {17623, 12, false}, {17624, 13, false},
        {17625, 14, false}, {17626, 15, false}, {17628, 17, false}, {17629, 18, false}, {17632, 19, false},
        {17633, 20, false}, {17634, 21, false}, {17635, 22, false},
    };
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    ASSERT_NE(help, nullptr);
    KDialogBase* map = UI().Manager()->GetDialog(0x0701);
    ASSERT_NE(map, nullptr);
    const float width = float(UI().Manager()->m_nScreenWidth), height = float(UI().Manager()->m_nScreenHeight);
    ASSERT_GT(width, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(c.text, text);
        // A missing text would leave the help sized for nothing, and the overlap checks could then
        // pass without testing the real case.
        ASSERT_FALSE(text.IsEmpty());
        help->SetHelpText(text);
        UI().Manager()->ShowDialog(0x12, KOrvanStepHelpDlg::kKind, 0);
        // Position and size are read again for each text, after it is set and shown, because the
        // size depends on the text.
        const int32_t left = help->m_nX, top = help->m_nY, right = left + help->m_nWidth,
                      bottom = top + help->m_nHeight;
        CTutorialManager::SEffectPlace place;
        ASSERT_TRUE(CTutorialManager::TutorialEffectPlace(c.effect, width, height, place));
        // The left and top edges belong to the help, the right and bottom ones do not. With left
        // 100 and width 200, an effect at x 299 is covered and one at x 300 is not.
        const bool covered = place.x >= float(left) && place.x < float(right) && place.y >= float(top) &&
                             place.y < float(bottom);
        EXPECT_FALSE(covered) << "the effect at (" << place.x << ", " << place.y << ") under the help at (" << left
                              << ", " << top << ") - (" << right << ", " << bottom << ")";
        if (c.map) {
            // Two rectangles are apart when one lies wholly to one side of the other. Edges that
            // touch count as apart: a help ending at x 300 beside a map starting at x 300 passes.
            const bool apart = right <= map->m_nX || map->m_nX + map->m_nWidth <= left || bottom <= map->m_nY ||
                               map->m_nY + map->m_nHeight <= top;
            EXPECT_TRUE(apart) << "the help lies over the map window";
        }
        UI().Manager()->ShowDialog(1, KOrvanStepHelpDlg::kKind, 0);
    }
}
