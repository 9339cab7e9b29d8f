// The game's lesson seam against the sample's tutorial layout: each lesson
// action reaches the window, the presentation or the centre line it names,
// and the window really holds the text, the mode or the shown state after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "TutorialFormsTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "skills/PlayerShortcut.h"
#include "tutorial/KOrvanLessonSelectDlg.h"
#include "tutorial/KOrvanStepHelpDlg.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KOrvanTutorialNPCTalkDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"
#include "tutorial/KOrvanTutorialSkillTreeDlg.h"
#include "tutorial/KTutorialStatePage.h"
#include "tutorial/LessonForms.h"
#include "tutorial/TutorialForms.h"
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/LessonScript.h"
#include "actors/KActor.h"
#include "scene/KViewport.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"

namespace {

// Every test gets its own string table, window manager in the tutorial state and tutorial manager,
// built in the constructor and taken down in the destructor. The tests then push single lesson
// actions through Do and read the windows directly, so no lesson has to be running.
class LessonActionsOnWindowsTest : public GameTestFixture {
protected:
    // The order counts: the language is set and the RiriData tree written before the string
    // manager's Init, and the tutorial switch is turned on before the window manager is
    // initialised in its tutorial state. The tutorial manager comes last, when the windows exist.
    LessonActionsOnWindowsTest()
        : m_Tree("lesson-actions-windows"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string error;
        // The constructor uses EXPECT, because GoogleTest's ASSERT macros return from the function
        // and cannot be used in a constructor. A failed write is therefore reported, but the
        // set-up carries on.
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
    // The windows are closed before the tutorial manager is destroyed. Exists is asked first, so
    // that Instance is not called for a manager that a test has already taken down.
    ~LessonActionsOnWindowsTest() override {
        KOrvansWindowManager::Instance()->CloseAllDialog();
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }
    // One CLessonActions object serves all rows of a test, so anything it remembers from one row
    // is still there for the next.
    void Do(const SLessonAction& action) { m_Actions.Do(*CTutorialManager::Instance(), action); }
    // The lookup's result is dropped, so an id without a string can come back as empty text. A
    // test that compares a window with this value should also check that one side is not empty, or
    // two empty strings would count as a match.
    static std::u16string GameString(uint32_t id) {
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(id, text);
        return std::u16string(text.View());
    }
    // A null editor gives an empty string instead of a crash, so the comparison in the test fails
    // with a readable message.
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
        // A first argument of 1 hides the window, as the next check confirms. Each case starts
        // from a hidden step help, so finding it visible later is the doing of this action and not
        // a leftover of the case before.
        help->ShowWindow(1, 0);
        ASSERT_TRUE(help->IsHidden());
        const std::u16string expected = GameString(uint32_t(c.action.a));
        // Without this check a string the table lacks would compare equal to a step help that was
        // never given any text.
        ASSERT_FALSE(expected.empty()) << "the sample holds the lesson's string";
        Do(c.action);
        EXPECT_FALSE(help->IsHidden());
        EXPECT_EQ(std::u16string(help->PendingText().View()), expected);
        if (c.bLocked) EXPECT_NE(UI().Manager()->IsLockedDialog(KOrvanStepHelpDlg::kKind), 0);
    }
    // The last case leaves the step help locked. The lock is released here, before the fixture
    // closes the windows.
    UI().Manager()->HideAllLockedDialog();
}

TEST_F(LessonActionsOnWindowsTest, TheOkRowsSwitchTheStepHelpsButton) {
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->m_pOKBtn, nullptr);
    const struct {
        SLessonAction action;
        // The rows build on each other: the button goes off, on and off again. The middle row
        // proves that the first can be undone, and the last that switching off also works from the
        // state OkOn leaves.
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
        // On the second pass this also proves that hiding the list took it out of question mode.
        // If the mode survived the hide, the check after the action could pass without the action
        // doing anything.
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
        // The step help is brought up with a text of its own first. Otherwise it could be hidden
        // from the start and the check after the question would prove nothing.
        Do(lesson::Text(17961));
        ASSERT_FALSE(help->IsHidden());
        Do(action);
        EXPECT_TRUE(help->IsHidden());
        EXPECT_FALSE(KOrvanLessonSelectDlg::Find()->IsHidden());
        // The list is hidden again so that the second kind of question has to show it itself.
        KOrvanLessonSelectDlg::Find()->ShowWindow(1, 0);
    }
}

TEST_F(LessonActionsOnWindowsTest, TheCentreTextIsKeptInRedAndTheOffRowClearsIt) {
    auto* centre = UI().Manager()->FindDialog<KOrvanTutorialCenterInfoDlg>(0x0801);
    ASSERT_NE(centre, nullptr);
    // The colour is set to white beforehand, so the red found after the row must come from the
    // row.
    centre->SetKeepInfoColor(KOrvanTutorialCenterInfoDlg::kWhite);
    Do(lesson::CentreText(17904));
    EXPECT_EQ(std::u16string(centre->KeepText().View()), GameString(17904));
    // This rules out a match between an empty centre line and an empty string from the table. It
    // also gives the clearing row below something to clear.
    EXPECT_FALSE(centre->KeepText().IsEmpty());
    EXPECT_EQ(centre->KeepInfoColor(), KOrvanTutorialCenterInfoDlg::kRed);
    Do(lesson::CentreTextOff());
    EXPECT_TRUE(centre->KeepText().IsEmpty());
}

TEST_F(LessonActionsOnWindowsTest, TheEffectRowsAddClearAndKeepIndexes) {
    CTutorialManager* manager = CTutorialManager::Instance();
    // The counts in the table are running totals, so they need a start at zero.
    manager->ClearTutorialEffect();
    // The count covers index places, not visible effects. Two adds give 2, and clearing index 0
    // leaves 2 because the place is kept and the other effect still answers to index 1. Effect(0)
    // empties the list before it adds, which gives 1 and not 3. Each row depends on the ones
    // before it, so a new row in the middle shifts the expected counts after it.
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
    // Only the first number decides whether the picture shows: with 1 it is on whether the second
    // is 0 or 1. The closing 0 row comes after two that switched it on, so it has something to
    // switch off.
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
    // The view rows find their target through the global g_pActiveViewport, so it is pointed at
    // the test's own viewport for the rest of the test.
    ValueScope<KViewport*> active(g_pActiveViewport, &viewport);
    Do(lesson::Camera(-95, 124, 55, -189, 122, 22));
    EXPECT_FLOAT_EQ(viewport.m_Pos.x, -95.0f);
    EXPECT_FLOAT_EQ(viewport.m_Pos.y, 124.0f);
    EXPECT_FLOAT_EQ(viewport.m_Pos.z, 55.0f);
    // The three numbers land in roll, pitch and yaw, in that order. Three different values are
    // used so that a swapped pair would show.
    Do(lesson::ViewTurn(0, -3488, -32548));
    EXPECT_EQ(viewport.m_Rot.roll, 0);
    EXPECT_EQ(viewport.m_Rot.pitch, -3488);
    EXPECT_EQ(viewport.m_Rot.yaw, -32548);
    for (int32_t mode : {1, 0}) {
        Do(lesson::ViewMode(mode));
        EXPECT_EQ(viewport.m_nCameraMode, mode);
    }
    // The chase mode with the chased actor gone: the row is skipped.
    KActor* target = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_NE(target, nullptr);
    viewport.Chasing(target, viewport.m_Rot, 60.0f, KVector3{}, -1);
    // The mode is brought to 0 while the actor still exists. The row after Destroy asks for 1, so
    // a mode still at 0 shows that the row was skipped and not merely repeated.
    Do(lesson::ViewMode(0));
    target->Destroy();
    Do(lesson::ViewMode(1));
    EXPECT_EQ(viewport.m_nCameraMode, 0);
    // No viewport: the rows are skipped.
    ValueScope<KViewport*> none(g_pActiveViewport, nullptr);
    Do(lesson::Camera(1, 2, 3, 4, 5, 6));
    Do(lesson::ViewMode(1));
    // The x of -95 dates from the first camera row. Had the row without an active viewport still
    // reached this one, x would be 1.
    EXPECT_FLOAT_EQ(viewport.m_Pos.x, -95.0f);
}

TEST_F(LessonActionsOnWindowsTest, RowsOnMissingWindowsAreSkipped) {
    KOrvansWindowManager::Instance()->CloseAllDialog();
    for (const SLessonAction& action :
         {lesson::LockText(17608), lesson::Text(17609), lesson::OkOn(), lesson::Question(17639),
          lesson::CentreText(17904), lesson::HelpMoved(5, 5), lesson::Window(514, u"Show", 18)}) {
        Do(action);
    }
    // The rows must not create the windows they fail to find, and the lock row must not leave a
    // lock on a dialog that does not exist, which the next check covers.
    EXPECT_EQ(KOrvanStepHelpDlg::Find(), nullptr);
    EXPECT_EQ(UI().Manager()->IsLockedDialog(KOrvanStepHelpDlg::kKind), 0);
}

// The window rows of the lessons that call a form's own operation, against
// the sample's tutorial layout, with a tutorial player and the rows of the
// lessons' items.
class LessonFormRowsTest : public LessonActionsOnWindowsTest {
protected:
    // The item table is filled before the player is created and handed to the tutorial manager.
    // The base constructor has already run by then, so the windows and the tutorial manager are in
    // place.
    LessonFormRowsTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        // Item writes straight to the element numbered by the item id, without a bounds check, so
        // the table must have its full size before the first row goes in.
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        // The rows of the lessons' items: two stackable draughts, the
        // career pieces as equipment.
        Item(11, 200, 10, 20);
        Item(21, 200, 5, 20);
        Item(16, 300, 10, 20);
        Item(22, 300, 10, 20);
        for (const auto& row : KOrvanTutorialBackpackMainDlg::kLesson5Items)
            for (uint32_t id : row) Item(id, 1);
        for (const auto& row : KOrvanTutorialBackpackMainDlg::kLesson6Items)
            for (uint32_t id : row) Item(id, 1);
        // Character type 0 is set before the player's data is created. The backpack test relies on
        // it, as it reads the lesson contents from row 0 of the kLesson5Items and kLesson6Items
        // tables.
        m_Player.SetCharacterType(0);
        EXPECT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
        CTutorialManager::Instance()->SetPlayer(&m_Player);
    }
    // The manager must let go of the player here. m_Player is a member of this class, so it is
    // destroyed right after this body and before the base destructor closes the windows and
    // destroys the manager, which would otherwise hold a dangling pointer during that time.
    ~LessonFormRowsTest() noexcept override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->SetPlayer(nullptr);
    }
    // Whether an item is pushable follows from its stack size: 20 sets ESFF_Pushable, the default
    // of 1 leaves the flags at 0. All career entries are set to 1, so the row is the same for each
    // career. A second call with the same id replaces the earlier row.
    void Item(uint32_t id, uint16_t itemClass, int32_t price = 0, uint8_t stack = 1) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->nPrice = price;
        attr->byMaxStack = stack;
        attr->strIconName = KBasicString(u"ICONS.THING");
        attr->pbCareer.fill(1);
        attr->dwSystemFunctionFlag = stack > 1 ? uint32_t(ESFF_Pushable) : 0u;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    // The result is null both when no such window exists and when the window is of another class,
    // so callers assert on it before use.
    template <class T>
    T* Form(uint16_t kind) {
        return dynamic_cast<T*>(UI().Manager()->GetDialog(kind));
    }
    CItemAreaMain& Pack() { return *m_Player.GetItemAreaMain(); }
    // The slot is written as id, x, count: a stack of twenty of item 11 reads 11x20 and an empty
    // slot 0x0. Id and count are thus compared in one expectation.
    std::string Slot(int32_t index) {
        return std::to_string(Pack().GetItemIDByIndex(index)) + "x" + std::to_string(Pack().GetItemCountByIndex(index));
    }
    // This counts occupied slots, not units: a stack of twenty adds one.
    int32_t Filled() {
        int32_t n = 0;
        for (int32_t i = 0; i < Pack().GetTotalSize(); ++i) n += Pack().GetItemIDByIndex(i) != 0 ? 1 : 0;
        return n;
    }
    // The answer is 0 when nothing is worn in the place for this class. GetDollEquip has to return
    // 100 and also fill in the item, or the place is taken as empty.
    uint32_t Worn(uint16_t itemClass) {
        CCompItemData* worn = nullptr;
        if (m_Player.GetDollEquip(CItemManager::TransEquipClassify2Index(itemClass), worn) != 100 || !worn) return 0;
        return worn->GetItemID();
    }

    CItemManager* m_pItems = nullptr;
    TutorialFormsPlayer m_Player;
    // The main player is held at null while the test runs, so what the checks read on m_Player has
    // to come through the player given to the tutorial manager. Being declared after m_Player, it
    // is set up before the constructor body creates the player's data.
    MainPlayerScope m_NoMainPlayer{nullptr};
};

TEST_F(LessonFormRowsTest, TheBackpackRowsFillSortSelectDropEquipAndSellTheTutorialPlayersBackpack) {
    using Pack5 = KOrvanTutorialBackpackMainDlg;
    auto* pack = Form<Pack5>(775);
    ASSERT_NE(pack, nullptr);
    const uint32_t* career0 = Pack5::kLesson5Items[0];
    const uint32_t lesson6Item = Pack5::kLesson6Items[0][0];
    // The lesson 7 check stores the gold here and the check of the sale reads it, so those two
    // rows must stay in this order.
    int64_t goldBefore = 0;
    // In the order the lessons run them; each row's result is read on the
    // backpack and the player afterwards.
    const struct {
        const char* name;
        SLessonAction action;
        std::function<void()> check;
    } rows[] = {
        {"lesson 5's contents", lesson::Window(775, u"UpdateTutorialData_Lesson5"),
         [&] {
             EXPECT_EQ(Slot(10), std::to_string(career0[0]) + "x1");
             EXPECT_EQ(Slot(8), std::to_string(career0[1]) + "x1");
             EXPECT_EQ(Slot(3), "11x20");
             EXPECT_EQ(Filled(), 5);
         }},
        {"page 0 sorted: the five stacks close up at the front", lesson::Window(775, u"SortPackItem4Tutorial", 0),
         [&] {
             // Lesson 5 spreads its five stacks over slots such as 3, 8 and 10. After sorting,
             // slots 0 to 4 are all occupied and the total is still five, so nothing was lost and
             // no other slot is in use.
             for (int32_t i = 0; i < 5; ++i) EXPECT_NE(Pack().GetItemIDByIndex(i), 0u) << i;
             EXPECT_EQ(Filled(), 5);
         }},
        {"a left click on slot 0 selects it", lesson::Window(775, u"OnCommand", 0x70001, 0),
         [&] { EXPECT_EQ(pack->GetSelectRealIndex(), 0); }},
        {"slot 0 dropped", lesson::Window(775, u"DropPackItem4Tutorial", 0),
         [&] {
             EXPECT_EQ(Slot(0), "0x0");
             EXPECT_EQ(Filled(), 4);
         }},
        {"page buttons refreshed", lesson::Window(775, u"UpdateBackPackBtn"), [&] { EXPECT_EQ(Filled(), 4); }},
        {"lesson 6's contents", lesson::Window(775, u"UpdateTutorialData_Lesson6"),
         [&] { EXPECT_EQ(Slot(12), std::to_string(lesson6Item) + "x1"); }},
        {"equip slot 12 puts the piece on", lesson::Window(775, u"UsePackItem4Tutorial", 12),
         [&] {
             // Both ends of the move are checked: the slot is empty and the piece sits in the
             // equipment place for its class, so an item that merely vanished would fail.
             EXPECT_EQ(Slot(12), "0x0");
             EXPECT_EQ(Worn(TutorialForms::ItemAttr(lesson6Item)->wClassify), lesson6Item);
         }},
        {"page 1 shown", lesson::Window(775, u"RefreshSwitchPage", 1),
         [&] { EXPECT_EQ(pack->GetCurrentPage(), 1); }},
        {"lesson 7's contents", lesson::Window(775, u"UpdateTutorialData_Lesson7"),
         [&] {
             EXPECT_EQ(m_Player.m_nGold, Pack5::kPracticeGold);
             // The row before switched to page 1, so page 0 here shows that the lesson 7 fill
             // turns back to the first page.
             EXPECT_EQ(pack->GetCurrentPage(), 0);
             // The test puts the goods for the next row in itself: twenty of item 11, whose row
             // carries a price of 10. An item with price 0, such as the career pieces, could not
             // show a gain in gold.
             Pack().PutItem(0, 11, 20);
             goldBefore = m_Player.m_nGold;
         }},
        {"slot 0 sold", lesson::Window(775, u"SellPackItem4Tutorial", 0),
         [&] {
             EXPECT_EQ(Slot(0), "0x0");
             EXPECT_GT(m_Player.m_nGold, goldBefore);
         }},
        {"the detached pages taken back", lesson::Window(775, u"ReceiveAllAlonePage"),
         [&] {
             for (int32_t page = 0; page < Pack5::kTabCount; ++page) EXPECT_NE(pack->IsInsidePage(page), 0) << page;
         }},
        {"the lesson's data cleared", lesson::Window(775, u"ClearTutorialData"), [&] { EXPECT_EQ(Filled(), 0); }},
    };
    // The rows share one backpack and each starts from what the one before left, so an early
    // failure can bring later ones with it. The trace names the row, and the first one reported is
    // the one to look at.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Do(row.action);
        row.check();
    }
}

TEST_F(LessonFormRowsTest, BadBackpackRowsAreLoggedAndChangeNothing) {
    Do(lesson::Window(775, u"UpdateTutorialData_Lesson5"));
    auto* pack = Form<KOrvanTutorialBackpackMainDlg>(775);
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(pack->m_pDropBtn, nullptr);
    pack->m_pDropBtn->SetButtonDefaultState(eButtonState_Normal);
    constexpr uint32_t kNoRow = 0x3FFF0;  // an item id the table lacks
    ASSERT_EQ(TutorialForms::ItemAttr(kNoRow), nullptr);
    // Slot 30 gets an item without a row in the table, so the equip and sell rows find something
    // in the slot and fail on the missing row, not on an empty slot.
    Pack().PutItem(30, kNoRow, 1);
    // The snapshot covers the odd item and three slots that lesson 5 fills. It is compared after
    // each bad row, so a change is pinned to the row that made it.
    const std::string before = Slot(30) + "," + Slot(3) + "," + Slot(8) + "," + Slot(10);
    // A known amount is set so that a refused sale which still paid out would show.
    m_Player.m_nGold = 77;
    const struct {
        const char* name;
        SLessonAction action;
    } rows[] = {
        {"equip an item without a row", lesson::Window(775, u"UsePackItem4Tutorial", 30)},
        {"sell an item without a row", lesson::Window(775, u"SellPackItem4Tutorial", 30)},
        {"equip a slot past the backpack", lesson::Window(775, u"UsePackItem4Tutorial", 140)},
        {"sell a slot past the backpack", lesson::Window(775, u"SellPackItem4Tutorial", 500)},
        {"drop a negative slot", lesson::Window(775, u"DropPackItem4Tutorial", -1)},
        {"equip an empty slot", lesson::Window(775, u"UsePackItem4Tutorial", 50)},
        {"a page past the tabs", lesson::Window(775, u"RefreshSwitchPage", 9)},
        {"the backpack has no page-button row of the character window",
         lesson::Window(775, u"SetPageButtonState", 1, 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The capture is made anew for each row, so a line logged by an earlier row cannot satisfy
        // the check.
        KLogCapture log;
        Do(row.action);
        EXPECT_TRUE(log.Contains(u"lesson action " + std::u16string(row.action.text))) << log.Dump();
        // The log has to name the operation without calling it unknown. That separates an
        // operation that was recognised and refused from a misspelt name, which would leave the
        // backpack unchanged as well.
        EXPECT_FALSE(log.Contains(u"unknown operation, skipped")) << log.Dump();
        EXPECT_EQ(Slot(30) + "," + Slot(3) + "," + Slot(8) + "," + Slot(10), before);
        EXPECT_EQ(m_Player.m_nGold, 77);
    }
}

TEST_F(LessonFormRowsTest, TheCharacterWindowRowsSwitchPagesTweakPointsAndSetButtonStates) {
    auto* character = Form<KOrvanTutorialCharStateDlg>(256);
    ASSERT_NE(character, nullptr);
    auto* statePage = dynamic_cast<KTutorialStatePage*>(character->GetPage(KOrvanCharStateDlg::ePage_State));
    ASSERT_NE(statePage, nullptr);
    ASSERT_NE(character->m_apTab[2], nullptr);
    // Children are counted from 0, so index 6 is the seventh, the same number the
    // SetLayoutChildState row passes.
    auto* seventh = dynamic_cast<KButtonBase*>(character->m_vecChild[6]);
    ASSERT_NE(seventh, nullptr);
    Do(lesson::Window(256, u"Show", 18));
    // The free points are read after the window has been shown and before any are spent, as the
    // base for the later comparison.
    const uint16_t free = statePage->FreePoints();
    const struct {
        const char* name;
        SLessonAction action;
        std::function<void()> check;
    } rows[] = {
        {"hidden", lesson::Window(256, u"Hide"), [&] { EXPECT_FALSE(character->IsVisible()); }},
        {"shown again: it has its role page", lesson::Window(256, u"ShowWithRolePage", 18),
         [&] { EXPECT_TRUE(character->IsVisible()); }},
        {"the state page shown", lesson::Window(256, u"RefreshSwitchPage", 1),
         [&] { EXPECT_EQ(character->GetCurrentPage(), statePage); }},
        {"a point added to the fifth row", lesson::Window(256, u"TweakPoint", 1, 4),
         [&] { EXPECT_EQ(statePage->Added(4), 1); }},
        {"a second point", lesson::Window(256, u"TweakPoint", 1, 4),
         [&] {
             // In TweakPoint a first number of 1 adds and 2 takes back, and the second is the row
             // counted from 0, so 4 means the fifth. Two adds give 2, and the take-back after them
             // leaves 1.
             EXPECT_EQ(statePage->Added(4), 2);
             EXPECT_LT(statePage->FreePoints(), free);
         }},
        {"one taken back", lesson::Window(256, u"TweakPoint", 2, 4), [&] { EXPECT_EQ(statePage->Added(4), 1); }},
        {"the role page again", lesson::Window(256, u"RefreshSwitchPage", 0),
         [&] { EXPECT_EQ(character->GetCurrentPage(), character->GetPage(KOrvanCharStateDlg::ePage_Role)); }},
        {"the seventh child disabled", lesson::Window(256, u"SetLayoutChildState", 6, 2),
         [&] { EXPECT_EQ(seventh->m_nButtonState, eButtonState_Disabled); }},
        {"page button 2 disabled", lesson::Window(256, u"SetPageButtonState", 2, 2),
         [&] { EXPECT_EQ(character->m_apTab[2]->m_nButtonState, eButtonState_Disabled); }},
        {"page button 2 back", lesson::Window(256, u"SetPageButtonState", 2, 0),
         [&] { EXPECT_EQ(character->m_apTab[2]->m_nButtonState, eButtonState_Normal); }},
        {"a button past the tabs", lesson::Window(256, u"SetPageButtonState", 9, 2),
         [&] { EXPECT_EQ(character->m_apTab[2]->m_nButtonState, eButtonState_Normal); }},
        {"a state no button has", lesson::Window(256, u"SetPageButtonState", 2, 7),
         [&] { EXPECT_EQ(character->m_apTab[2]->m_nButtonState, eButtonState_Normal); }},
        {"a child past the layout", lesson::Window(256, u"SetLayoutChildState", 99, 0),
         [&] { EXPECT_EQ(seventh->m_nButtonState, eButtonState_Disabled); }},
        {"a page the window lacks", lesson::Window(256, u"RefreshSwitchPage", 5),
         [&] { EXPECT_EQ(character->GetCurrentPage(), character->GetPage(KOrvanCharStateDlg::ePage_Role)); }},
    };
    // The bad rows at the end of the table are measured against what the good rows left: page
    // button 2 normal, the seventh child disabled and the role page open. Moving a good row behind
    // them would change the values they expect.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Do(row.action);
        row.check();
    }
}

TEST_F(LessonFormRowsTest, TheBarTalkAndSkillTreeRowsReachTheirForms) {
    CPlayerShortcut* shortcut = m_Player.GetPlayerShortcut();
    ASSERT_NE(shortcut, nullptr);
    Do(lesson::Window(527, u"UpdateTutorialData_Lesson9"));
    EXPECT_EQ(shortcut->Entry(0).byType, CPlayerShortcut::kTypeSkill);
    EXPECT_EQ(shortcut->Entry(0).unID, KOrvanTutorialShortcutDlg::kLesson9Skills[0]);
    Do(lesson::Window(527, u"ClearTutorialData"));
    // Clearing is checked on the same entry the lesson 9 row has just filled, so the 0 cannot be
    // its untouched starting value.
    EXPECT_EQ(shortcut->Entry(0).byType, 0);

    auto* talk = Form<KOrvanTutorialNPCTalkDlg>(1024);
    ASSERT_NE(talk, nullptr);
    // The page text is emptied first, so any text found afterwards was put there by the lesson 3
    // row.
    talk->m_strTalkPageText = KBasicString();
    Do(lesson::Window(1024, u"UpdateTutorialData_Lesson3"));
    EXPECT_FALSE(GameString(KOrvanTutorialNPCTalkDlg::kDescription).empty());
    EXPECT_FALSE(talk->m_strTalkPageText.IsEmpty()) << "the greeting page holds the description";

    auto* tree = Form<KOrvanTutorialSkillTreeDlg>(260);
    ASSERT_NE(tree, nullptr);
    Do(lesson::Window(260, u"MoveTo", 40, 240));
    EXPECT_EQ(tree->m_nX, 40);
    EXPECT_EQ(tree->m_nY, 240);
}

TEST_F(LessonFormRowsTest, RowsOnMissingOrOtherWindowsAreSkippedAndUnknownOperationsLogged) {
    // The lines tell the failures apart: a known operation on a form that does not offer it, a
    // form that offers it but lacks the skill cell, a skill number that cannot be read, and a name
    // no form knows. The skill number is part of the operation's text, after a space.
    const struct {
        const char* name;
        SLessonAction action;
        const char16_t* line;
    } rows[] = {
        {"a fill on a window of another class", lesson::Window(527, u"UpdateTutorialData_Lesson5"),
         u"has no such operation, skipped"},
        {"points on the backpack", lesson::Window(775, u"TweakPoint", 1, 4), u"has no such operation, skipped"},
        {"the role-page show on the backpack", lesson::Window(775, u"ShowWithRolePage", 18),
         u"has no such operation, skipped"},
        {"a cell command of a skill the tree lacks", lesson::Window(260, u"SkillOnCommand 9999", 0x10001, 1),
         u"lacks the part it works on, skipped"},
        {"a cell command without a skill number", lesson::Window(260, u"SkillOnCommand x", 0x10001, 1),
         u"cannot take the arguments, skipped"},
        {"an operation no window has", lesson::Window(775, u"PolishPackItem4Tutorial"),
         u"unknown operation, skipped"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KLogCapture log;
        Do(row.action);
        EXPECT_TRUE(log.Contains(row.line)) << log.Dump();
    }
    // Every window gone: each row is skipped with its line, nothing runs.
    KOrvansWindowManager::Instance()->CloseAllDialog();
    for (const SLessonAction& action :
         {lesson::Window(775, u"UpdateTutorialData_Lesson5"), lesson::Window(256, u"TweakPoint", 1, 4),
          lesson::Window(260, u"SkillOnCommand 8272", 0x10001, 1), lesson::Window(1283, u"BuyNpcItem4Tutorial", 2, 1)}) {
        KLogCapture log;
        Do(action);
        EXPECT_TRUE(log.Contains(u"missing, skipped")) << log.Dump();
        SLessonAction direct = action;
        // Called directly, the function still returns true for a row whose window is gone, so true
        // must not be read as a sign that the operation was carried out.
        EXPECT_TRUE(DoLessonFormOperation(*CTutorialManager::Instance(), direct));
    }
    // The player outlives the windows, so the backpack can still be read here. It also shows that
    // the lesson 5 fill sent to window 527 put nothing into it.
    EXPECT_EQ(Filled(), 0);
}

TEST_F(LessonFormRowsTest, HelpPlacedMovesFromWhereTheStepHelpStoodWhenTheSubStepBegan) {
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    ASSERT_NE(help, nullptr);
    CTutorialManager* manager = CTutorialManager::Instance();
    help->MoveTo(200, 300, 0);
    {
        // The scope notes where the step help stands, here 200,300. The move by 180 takes the
        // window to 380,300, yet the placed row with 0,-60 counts from the noted place and gives
        // 200,240.
        const CLessonHelpPlaceScope subStep(*manager);
        // An earlier move of the same row does not shift the place.
        Do(lesson::HelpMoved(180, 0));
        Do(lesson::HelpPlaced(0, -60));
        EXPECT_EQ(help->m_nX, 200);
        EXPECT_EQ(help->m_nY, 240);
        {
            // A pass ran the next sub-step inside this one: its own place,
            // then the outer one back.
            const CLessonHelpPlaceScope next(*manager);
            // The inner scope was opened with the window at 200,240, so 10,0 leads to x 210.
            Do(lesson::HelpPlaced(10, 0));
            EXPECT_EQ(help->m_nX, 210);
        }
        // With the outer place back in force, 0,60 counts from 200,300 and gives 200,360. Counted
        // from where the window stands now, 210,240, it would end at 210,300.
        Do(lesson::HelpPlaced(0, 60));
        EXPECT_EQ(help->m_nX, 200);
        EXPECT_EQ(help->m_nY, 360);
    }
    // Outside a sub-step: from the window's place now.
    Do(lesson::HelpPlaced(5, 5));
    // Without a scope the offset is added to the current place: 200,360 plus 5,5 is 205,365.
    EXPECT_EQ(help->m_nX, 205);
    EXPECT_EQ(help->m_nY, 365);
}

TEST_F(LessonFormRowsTest, EveryWindowRowOfTheLessonsFindsItsOperationOnTheSampleLayoutsWindow) {
    // Every lesson's window rows, as the tables hold them: each names an
    // operation its window's form has; none is left to a later build.
    size_t rows = 0;
    for (int32_t number : {1, 2, 4, 5, 6, 7, 8, 9}) {
        const SLessonScript* script = GetLessonScript(number);
        ASSERT_NE(script, nullptr) << number;
        // The enter, exit, step and other rows are simply strung together, which is not the order
        // a lesson runs them in. For that reason the test looks only at the log and not at what
        // each row did to its window.
        std::vector<SLessonAction> actions = script->vecEnter;
        actions.insert(actions.end(), script->vecExit.begin(), script->vecExit.end());
        for (const SLessonRow& row : script->vecStepRows)
            actions.insert(actions.end(), row.vecActions.begin(), row.vecActions.end());
        for (const SLessonRow& row : script->vecRows)
            actions.insert(actions.end(), row.vecActions.begin(), row.vecActions.end());
        for (const SLessonAction& action : actions) {
            // Actions of other kinds are passed over and not counted.
            if (action.eAct != ELessonAct::Window) continue;
            ++rows;
            SCOPED_TRACE(std::to_string(number) + ": " + std::to_string(action.a) + " " +
                         std::string(action.text.begin(), action.text.end()));
            KLogCapture log;
            Do(action);
            // These four lines mean that the table and the form do not fit together. The line
            // about a lacking part is left out on purpose of the list, since it concerns a form's
            // contents and not the operation's name or arguments.
            for (const char16_t* wrong : {u"unknown operation, skipped", u"has no such operation",
                                          u"cannot take the arguments", u"missing, skipped"})
                EXPECT_FALSE(log.Contains(wrong)) << log.Dump();
        }
    }
    // Without this check the test would also pass if the scripts held no window rows at all.
    EXPECT_GT(rows, 0u);
}

}  // namespace
