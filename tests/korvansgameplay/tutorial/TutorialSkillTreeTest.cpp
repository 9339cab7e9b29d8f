// The tutorial skill tree: career 25's tree whatever the player is, 3 points
// at every opening, submission on the client (levels kept, locks kept, the
// submit effect's records), lock chains with their link counters, the cell
// buttons by points and levels, the skill icon's use, bad trees, and the
// talent and skill tips written from the tutorial player. Nothing is sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestRenderer.h"
#include "PostUIEffectTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "TipDumpTestSupport.h"
#include "ValueScope.h"
#include "PackageWriter.h"
#include "ResourceTestSupport.h"
#include "particles/EmitterManager.h"
#include "resources/KResourceKind.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "files/KSystemConfig.h"
#include "particles/KEmitterActor.h"
#include "tutorial/KTutorialPlayer.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "tutorial/KOrvanTutorialSkillTreeDlg.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KGameButtons.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace {

// The career id the dialog itself uses for its tree. The fixture sizes its career table by it and
// lists it in each talent meant for the tree, so the tests follow the dialog if the constant
// changes, apart from the log texts that spell out 25.
constexpr uint16_t kCareer = KOrvanTutorialSkillTreeDlg::kTutorialCareer;

// The tutorial layout's skill tree: 23 children, the page and the level
// selector of the tutorial classes (fewer children for the short layouts).
std::string TutorialSkillTreeLayout(int children = KOrvanSkillTreeDlg::kChildren) {
    // The position in this table is the child index. The tests rely on it, for example index 3 as
    // the close button and index 10 as the page, so a kind put in the middle shifts every later
    // child.
    static const char* const kKinds[KOrvanSkillTreeDlg::kChildren] = {
        "KSimplePicture", "KSimplePicture", "KSimplePicture", "KButton",        "KButton",
        "KButton",        "KTutorialSkillLvSelector", "KTabButton", "KTabButton", "KTabButton",
        "KTutorialSkillTreePage", "KExtraSkillPage", "KHusbandWifeSkillPage", "KSimplePicture", "KWindowBase",
        "KWindowBase",    "KWindowBase",    "KWindowBase",    "KSimplePicture", "KLabel",
        "KLabel",         "KLabel",         "KButton"};
    std::string text = R"(<Layout><Dialog Class="KOrvanTutorialSkillTreeDlg" Width="300" Height="400">)";
    // The second condition keeps a count above kChildren from reading past the end of kKinds.
    for (int i = 0; i < children && i < KOrvanSkillTreeDlg::kChildren; ++i) {
        text += std::string("<Child Kind=\"") + kKinds[i] + "\" X=\"10\" Y=\"10\" Width=\"40\" Height=\"20\"";
        // Child 6, the level selector, is the one child written with children of its own: five 32
        // by 32 windows. It needs an opening and a closing tag, while the others close themselves.
        if (i == 6) {
            text += ">";
            for (int h = 0; h < 5; ++h) text += R"(<Child Kind="KWindowBase" Width="32" Height="32"/>)";
            text += "</Child>";
        } else {
            text += "/>";
        }
    }
    return text + "</Dialog></Layout>";
}

// Shared ground for the tree tests. A test first fills the talent and tree tables through Talent,
// Square and Link, then calls Open, which builds the window from them. Entries added after Open
// are not part of the window already built.
class TutorialSkillTreeTest : public GameTestFixture {
protected:
    // Debug messages are off by default, so tips carry no id lines unless a test raises the level
    // itself.
    TutorialSkillTreeTest() : m_Debug(DebugMessageLevel, kDebugMessageLevelOff) {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pCareers = Singletons().Fresh<CCareerManager>();
        // Empty slots for ids 0 to 25 come first because a career is found by using its id as the
        // index. Only 1 and 25 get a record below; the rest, career 2 among them, stay null.
        for (int id = 0; id <= kCareer; ++id) m_pCareers->m_vecCareer.PushBack(nullptr);
        for (int id : {1, int(kCareer)}) {
            auto* c = new SCAREERATTR;
            c->wCareerID = uint16_t(id);
            // Career 25 hangs under career 1, and career 1 has parent 0. Both records must be in
            // the table before LinkCareerTree runs on it.
            c->wParentCareerID = uint16_t(id == kCareer ? 1 : 0);
            c->bFromTable = 1;
            c->strName = id == kCareer ? KBasicString(u"Apprentice") : KBasicString(u"Novice");
            m_pCareers->m_vecCareer[id] = c;
        }
        m_pCareers->LinkCareerTree();
        m_pTalents = Singletons().Fresh<CTalentManager>();
        m_pSkills = Singletons().Fresh<CSkillManager>();
        // Slot 0 of both picture lists is a blank filler, so that a square's link number is also
        // its index: link 4 shows LIT4 or UNLIT4. The two lists must stay the same length and
        // order.
        m_pSkills->m_vecLinkPicLit.PushBack(new KBasicString(u""));
        m_pSkills->m_vecLinkPicUnlit.PushBack(new KBasicString(u""));
        for (int i = 1; i < CSkillManager::kLinkPictures; ++i) {
            KBasicString lit, unlit;
            lit.sprintf(u"LIT%d", i);
            unlit.sprintf(u"UNLIT%d", i);
            m_pSkills->m_vecLinkPicLit.PushBack(new KBasicString(lit));
            m_pSkills->m_vecLinkPicUnlit.PushBack(new KBasicString(unlit));
        }
        Singletons().Fresh<CTipManager>();
        m_pManager = Singletons().Fresh<CTutorialManager>();
        // The game's main player is another career: the tree is career 25's.
        m_Main.CreateUnfixDBData_NonLogin();
        // The two players differ in career on purpose. If the dialog read the main player's
        // career, it would look for a tree of career 2, which no test sets up.
        m_Main.SetCareer(2);
        m_Pawn.CreateUnfixDBData_NonLogin();
        m_Pawn.SetCareer(kCareer);
    }
    ~TutorialSkillTreeTest() noexcept override {}

    // A talent of 'top' levels (keys base << 4 | level - 1), career 25's to
    // 'careerTop' levels (0: all), needing up to three keys.
    STalentData* Talent(uint16_t base, uint8_t top, std::vector<int32_t> needs = {}, uint16_t skill = 0,
                        uint8_t careerTop = 0) {
        STalentData* first = nullptr;
        for (uint8_t level = 1; level <= top; ++level) {
            auto* t = new STalentData;
            // Base 2 at level 1 gives 0x20, and base 1 at level 2 gives 0x11. The 'needs' values
            // are keys of the same form, so a need names both a talent and the level it must have
            // reached.
            t->wTalentID = uint16_t((base << 4) | (level - 1));
            t->strName.sprintf(u"Talent%d", int32_t(base));
            t->strMemo.sprintf(u"Memo%d.%d", int32_t(base), int32_t(level));
            t->strIconName = KBasicString(u"ICON.T");
            t->byCol3 = top;
            // -1 marks an unused need. Key 0 could not serve for that, as it would be a
            // well-formed key for base 0 at level 1.
            t->nCol5 = needs.size() > 0 ? needs[0] : -1;
            t->nCol6 = needs.size() > 1 ? needs[1] : -1;
            t->nCol7 = needs.size() > 2 ? needs[2] : -1;
            t->wCol11 = skill;
            if (skill != 0) t->byCol8 = 7;
            // Levels above careerTop exist but do not list career 25. With top 3 and careerTop 1
            // there are three records, and the career can learn only the first.
            if (careerTop == 0 || level <= careerTop) t->vecCareer.PushBack(uint8_t(kCareer));
            m_pTalents->m_mapTalent.InsertUniqueResize(uint32_t(t->wTalentID), t);
            if (level == 1) first = t;
        }
        return first;
    }
    // Creates the tree on first use and registers it with the skill manager, then sets its size on
    // every call. Square and Link call it without arguments, which puts the size back to 10 by 12,
    // so a test wanting another size must set it after its last square.
    SSkillTreeData& Tree(uint8_t columns = 10, uint8_t rows = 12) {
        if (!m_pTree) {
            m_pTree = new SSkillTreeData;
            // The career record is read from the table at this moment, so a test that wants career
            // 25 to be unknown has to build the tree before it clears the slot.
            m_pTree->pCareer = m_pCareers->m_vecCareer[kCareer];
            m_pSkills->m_vecSkillTree.PushBack(m_pTree);
        }
        m_pTree->byHeader1 = columns;
        m_pTree->byHeader2 = rows;
        return *m_pTree;
    }
    // Appends a square and returns its index, which is what Link expects. A square with a talent
    // becomes a cell; one with a link number and no talent carries a piece of the connecting line.
    int32_t Square(uint8_t col, uint8_t row, uint8_t link, STalentData* talent = nullptr) {
        Tree().vecCell.PushBack(SSkillTreeCell{col, row, link, talent});
        return m_pTree->vecCell.Count() - 1;
    }
    // Ties link squares to the cell they lead to. 'target' and 'squares' are indexes returned by
    // Square, not grid positions or talent keys.
    void Link(int32_t target, std::vector<int32_t> squares) {
        auto* node = new SSkillTreeNode;
        node->nCellIndex = target;
        for (int32_t s : squares) node->vecLinkCell.PushBack(s);
        Tree().vecNode.PushBack(node);
    }
    // Loads the layout and shows the window at once, so the steps of an opening, such as handing
    // out the 3 points, have run when it returns. It gives null unless the text yields exactly one
    // dialog of the expected class.
    KOrvanTutorialSkillTreeDlg* Open(int children = KOrvanSkillTreeDlg::kChildren) {
        const std::vector<KDialogBase*> dialogs =
            LoadLayoutText(UI().Manager(), TutorialSkillTreeLayout(children));
        if (dialogs.size() != 1) return nullptr;
        m_pDlg = dynamic_cast<KOrvanTutorialSkillTreeDlg*>(dialogs[0]);
        if (m_pDlg) m_pDlg->ShowWindow(eShow_Show, 0);
        return m_pDlg;
    }
    // Talent 1 (3 levels) leads by link square 2 to talent 2 (needs 1 at
    // level 2, 2 levels), which leads to talent 3 (needs 2 at level 1).
    KOrvanTutorialSkillTreeDlg* Chain() {
        Square(0, 0, 0, Talent(1, 3));
        const int32_t two = Square(0, 2, 0, Talent(2, 2, {0x11}));
        const int32_t link = Square(0, 1, 4);
        Square(0, 4, 0, Talent(3, 1, {0x20}));
        Link(two, {link});
        return Open();
    }
    // Looks a cell up by the talent's level 1 key, so base 2 asks for 0x20 whatever level is
    // learned. It gives null without a window or when the tree has no such cell.
    KTutorialSkillInfo* Cell(uint16_t base) const {
        return m_pDlg ? dynamic_cast<KTutorialSkillInfo*>(m_pDlg->FindSkillInfo(uint16_t(base << 4))) : nullptr;
    }
    // Add and Remove send the cell the same command its two buttons use, with 1 to raise and 0 to
    // lower. They go past the buttons' state, so the cell's own checks on points, levels and locks
    // are what the tests exercise.
    static void Add(KSkillInfo* cell) { cell->OnCommand(0x10001, 1); }
    static void Remove(KSkillInfo* cell) { cell->OnCommand(0x10001, 0); }
    // Parameter 0 of the window's click command submits; the tests use 1 for the reset and 2 for
    // the close button.
    void Submit() { m_pDlg->OnCommand(eCmd_LClick, 0); }
    // Names the picture a link shows now. An empty string means there is no picture, tile or cut
    // picture to ask, so a missing link fails a comparison instead of crashing the test.
    static KBasicString PicOf(const SSkillTreeLinkPic& link) {
        const SCutPicData* pic =
            link.pPicture && link.pPicture->m_pSpellTile ? link.pPicture->m_pSpellTile->AccessCutPic() : nullptr;
        return pic ? pic->m_strPicName : KBasicString();
    }
    // The cast is unchecked and so is the index: the window must be open with the tutorial page in
    // its layout, and the tree must have at least i + 1 link squares.
    SSkillTreeLinkPic& LinkPic(int i) {
        return static_cast<KTutorialSkillTreePage*>(m_pDlg->m_pSkillTreePage)->m_vecLinkPic[i];
    }

    ValueScope<int32_t> m_Debug;
    CCareerManager* m_pCareers = nullptr;
    CTalentManager* m_pTalents = nullptr;
    CSkillManager* m_pSkills = nullptr;
    CTutorialManager* m_pManager = nullptr;
    // Null until the first call of Tree, Square or Link. A test that calls none of them opens the
    // window with no tree registered.
    SSkillTreeData* m_pTree = nullptr;
    KPlayerBase m_Main;
    // The tutorial's own player. It is not handed to the tutorial manager here; tests that need it
    // call SetPlayer and take it back with null at the end, so the manager keeps no pointer to a
    // fixture member.
    KTutorialPlayer m_Pawn;
    KOrvanTutorialSkillTreeDlg* m_pDlg = nullptr;
};

TEST_F(TutorialSkillTreeTest, EveryOpeningStartsWithThreePointsOfCareerTwentyFivesTree) {
    ASSERT_NE(Chain(), nullptr);
    EXPECT_EQ(m_pDlg->m_pSkillTreePage->m_pTreeData, m_pTree);
    // Ten columns of 32 pixels plus 56 make 376. The two buttons are placed from the middle, 188:
    // submit at 188 - 95 = 93 and reset at 188 + 15 = 203.
    EXPECT_EQ(m_pDlg->m_nWidth, 10 * 32 + 56);
    EXPECT_EQ(m_pDlg->m_nHeight, 494);
    EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nY, 452);
    EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nX, (10 * 32 + 56) / 2 - 95);
    EXPECT_EQ(m_pDlg->m_pResetBtn->m_nX, (10 * 32 + 56) / 2 + 15);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 3);
    Add(Cell(1));
    Add(Cell(1));
    Submit();
    EXPECT_EQ(Cell(1)->m_byMaxLv, 2);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 1) << "the points spent stay spent in this opening";
    // Spends the last point without submitting it. The reopening below must drop this pending
    // level, while the two submitted levels of talent 1 stay.
    Add(Cell(2));
    m_pDlg->OnCommand(eCmd_LClick, 2);  // the close button: hidden without a reset
    EXPECT_TRUE(m_pDlg->IsHidden());
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 3) << "nothing carries over";
    EXPECT_EQ(m_pDlg->m_wRemainPoint, 3);
    EXPECT_EQ(Cell(2)->m_byAddLv, 0);
    EXPECT_EQ(Cell(1)->m_byMaxLv, 2) << "levels live as long as the layout";
    EXPECT_TRUE(Sent().Sent().empty());
}

// The building places the window's corner children by its new width
// (the page's + 56), whatever the layout gave them: the three pictures at
// width - 20, - 62 and - 72, the close button at width - 32 and child 18 at
// width - 120; their heights stay the layout's.
TEST_F(TutorialSkillTreeTest, TheCornerChildrenStandByTheTreesWidth) {
    for (const uint8_t columns : {10, 3}) {
        SCOPED_TRACE(int(columns));
        // The column count doubles as the talent's base, so the two rounds use the different keys
        // 160 and 48 in the one talent table.
        Square(0, 0, 0, Talent(uint16_t(columns), 1));
        // Must follow Square, which sets the size back to 10 columns. In the second round the
        // width is then 3 * 32 + 56 = 152, and the pictures stand at 132, 90 and 80.
        Tree(columns);
        ASSERT_NE(Open(), nullptr);
        const int32_t width = columns * 32 + 56;
        ASSERT_EQ(m_pDlg->m_nWidth, width);
        const struct {
            int32_t child, x;
        } placed[] = {{0, width - 20}, {1, width - 62}, {2, width - 72}, {3, width - 32}, {18, width - 120}};
        for (const auto& p : placed) {
            SCOPED_TRACE(p.child);
            EXPECT_EQ(m_pDlg->m_vecChild[p.child]->m_nX, p.x);
            EXPECT_EQ(m_pDlg->m_vecChild[p.child]->m_nY, 10);
        }
        // The window is destroyed before the next round opens one, and the pointer is cleared so
        // that Cell cannot reach the dead window.
        UI().Manager()->DestroyKDialog(m_pDlg);
        m_pDlg = nullptr;
    }
}

// Closing the window ends the running submit effects and forgets them: the
// next opening starts without a record of the last one's effects.
TEST_F(TutorialSkillTreeTest, ClosingEndsTheRunningSubmitEffects) {
    ASSERT_NE(Chain(), nullptr);
    auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(emitter, nullptr);
    // The emitter is made by hand and recorded directly because this test sets up no emitter
    // manager, and without one a submission leaves no record to check.
    m_pDlg->TrackAddPointEffect(emitter, 25, 25);
    ASSERT_EQ(m_pDlg->m_vecAddPointEffect.Count(), 1);
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pDlg->m_vecAddPointEffect.Count(), 1) << "showing keeps them";
    m_pDlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pDlg->m_vecAddPointEffect.Count(), 0);
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pDlg->m_vecAddPointEffect.Count(), 0);
    // By now the window has no record of the emitter, so ending it here leaves no stale pointer in
    // the window's list.
    emitter->Destroy();
}

// A submit's effect ("UIEM01.006", from the sample tree's packages) stands
// on the changed cell's screen point + (25, 25), on that pixel's row, not
// on the screen's top row.
TEST_F(TutorialSkillTreeTest, TheSubmitEffectStandsOnItsCell) {
    ASSERT_NE(Chain(), nullptr);
    ResourceTestEnvironment resources(false);
    ASSERT_TRUE(PostUIEffectTest::LoadSamplePackages(resources));
    CEmitterManager* emitters = Singletons().Fresh<CEmitterManager>();
    ASSERT_NE(g_pActiveViewport, nullptr);
    auto pixel = [emitters](int32_t x, int32_t y) { return PostUIEffectTest::Pixel(emitters, x, y); };
    // Moved away from the screen's top edge, so that an effect placed on row 0 would be clearly
    // apart from one placed on the cell's own row.
    m_pDlg->SetRelativePos(120, 160);
    m_pDlg->ShowWindow(eShow_Show, 0);
    Add(Cell(1));
    const KPoint cell = Cell(1)->GetWindowPos();
    // The id the next emitter will get is noted before the submission. Only one cell has changed,
    // so the emitter found under this id afterwards is the effect of that cell.
    const uint32_t id = emitters->m_dwNextEmitterID;
    Submit();
    KEmitterActor* effect = emitters->GetEmitterActor(id, false);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_strPackageName, KBasicString(u"UIEM01.006"));
    const KVector3 want = pixel(cell.x + 25, cell.y + 25);
    // Guards the test itself: if both rows mapped to the same point, the position check below
    // would pass for an effect on the wrong row too.
    ASSERT_TRUE(want.NotEqual(pixel(cell.x + 25, 0)));
    PostUIEffectTest::ExpectAt(effect->m_Pos, want, "spawned over the cell");
    // The effect holds the environment's resources: it ends first.
    m_pDlg->DestroyAddPointEffects();
}

TEST_F(TutorialSkillTreeTest, SubmittingKeepsLearnedLevelsAndLocks) {
    ASSERT_NE(Chain(), nullptr);
    ASSERT_TRUE(Cell(2)->IsLocked());
    struct Step {
        const char* name;
        std::vector<uint16_t> adds;
        uint8_t one, two;
        bool threeLocked;
    };
    // The steps build on each other, since levels last from one opening to the next. Talent 1 goes
    // 2, 2, 2, 3 and talent 2 goes 0, 0, 1, 1, so the order cannot be changed without new numbers.
    const Step steps[] = {
        {"two levels of talent 1 open talent 2", {1, 1}, 2, 0, true},
        {"nothing added changes nothing", {}, 2, 0, true},
        {"a level of talent 2 opens talent 3", {2}, 2, 1, false},
        {"a second submission keeps every learned level", {1}, 3, 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Hiding and showing again gives each step a fresh 3 points. Without it the first step's
        // two points would leave only one for all the later steps.
        m_pDlg->ShowWindow(eShow_Hide, 0);
        m_pDlg->ShowWindow(eShow_Show, 0);
        for (uint16_t base : s.adds) Add(Cell(base));
        const size_t effects = m_pDlg->m_vecAddPointEffect.Count();
        Submit();
        EXPECT_EQ(Cell(1)->m_byMaxLv, s.one);
        EXPECT_EQ(Cell(2)->m_byMaxLv, s.two);
        EXPECT_EQ(Cell(3)->IsLocked(), s.threeLocked);
        // A submission turns added levels into learned ones, so nothing may stay pending in any
        // cell.
        EXPECT_EQ(Cell(1)->m_byAddLv + Cell(2)->m_byAddLv + Cell(3)->m_byAddLv, 0);
        EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 3 - s.adds.size());
        // Both counters must agree after a submission: the points still free become the new amount
        // a reset returns to.
        EXPECT_EQ(m_pDlg->m_wRemainPoint, m_pDlg->m_wNowRemainPoint);
        EXPECT_EQ(m_pDlg->m_vecAddPointEffect.Count(), effects) << "no emitter manager: no effect record";
        EXPECT_EQ(m_pDlg->m_pSubmitBtn->m_nButtonState, eButtonState_Disabled);
    }
    EXPECT_EQ(Cell(1)->m_pIcon->m_wShowCount, 3);
    // Talent 2 was open through several openings and submissions, yet its link is counted once. A
    // count raised at each refresh would not fall back to 0 when the talent locks.
    EXPECT_EQ(LinkPic(0).byLitCount, 1) << "talent 2 lit its link once";
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TutorialSkillTreeTest, LockChainsFollowTheAddedPointsAndLinkCountersStayAtZero) {
    ASSERT_NE(Chain(), nullptr);
    struct Step {
        const char* name;
        uint16_t cell;
        bool add;
        bool twoLocked, threeLocked;
        uint8_t linkCount;
        const char16_t* linkPic;
    };
    // The steps run on one opening without a submission. Free points go 2, 1, 0, then 2: taking
    // one level from talent 1 returns a point, and talent 2, now short of its need, locks and
    // returns its own. Talent 3 depends on talent 2 and locks as well.
    const Step steps[] = {
        {"one level: talent 2 still locked", 1, true, true, true, 0, u"UNLIT4"},
        {"two levels open talent 2 and light its link", 1, true, false, true, 1, u"LIT4"},
        {"a point in talent 2 opens talent 3", 2, true, false, false, 1, u"LIT4"},
        {"taking talent 1 back locks 2, and 3 with it", 1, false, true, true, 0, u"UNLIT4"},
        {"removing where nothing is added does nothing", 2, false, true, true, 0, u"UNLIT4"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.add) Add(Cell(s.cell));
        else Remove(Cell(s.cell));
        EXPECT_EQ(Cell(2)->IsLocked(), s.twoLocked);
        EXPECT_EQ(Cell(3)->IsLocked(), s.threeLocked);
        EXPECT_EQ(LinkPic(0).byLitCount, s.linkCount);
        EXPECT_EQ(PicOf(LinkPic(0)).View(), s.linkPic);
    }
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 2) << "talent 2's point came back when it locked";
    // An unlink that meets a counter of 0 leaves it at 0.
    m_pDlg->TutorialRefreshLink(0x20, false);
    EXPECT_EQ(LinkPic(0).byLitCount, 0);
}

TEST_F(TutorialSkillTreeTest, ButtonsFollowPointsLevelsAndTheCareerTop) {
    Square(0, 0, 0, Talent(1, 3));
    Square(2, 0, 0, Talent(2, 3, {}, 0, 1));  // career 25 learns one level of it
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* name;
        uint16_t cell;
        int adds;
        int32_t addState, subState;
        bool shown;
    };
    // In the third case the talent's top and the last point are reached together. The last case
    // separates the causes: two points are free and the talent has three levels, so only the
    // career's top of 1 can disable the add button.
    const Case cases[] = {
        {"nothing added", 1, 0, eButtonState_Normal, eButtonState_Disabled, true},
        {"one added", 1, 1, eButtonState_Normal, eButtonState_Normal, true},
        {"at the talent's top", 1, 3, eButtonState_Disabled, eButtonState_Normal, true},
        {"the career's top is 1", 2, 0, eButtonState_Normal, eButtonState_Disabled, true},
        {"at the career's top", 2, 1, eButtonState_Disabled, eButtonState_Normal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the points of the case before, so each case counts its adds from zero with
        // all 3 points free.
        m_pDlg->ResetAddPoint(false);
        for (int i = 0; i < c.adds; ++i) Add(Cell(c.cell));
        KTutorialSkillInfo* cell = Cell(c.cell);
        cell->RefreshTutorialBtnState();
        EXPECT_EQ(cell->m_pAddBtn->m_nButtonState, c.addState);
        EXPECT_EQ(cell->m_pSubBtn->m_nButtonState, c.subState);
        EXPECT_EQ(!cell->m_pAddBtn->IsHidden(), c.shown);
    }
    // No points left: talent 1 with nothing added has no button to offer.
    m_pDlg->ResetAddPoint(false);
    Add(Cell(2));
    Add(Cell(1));
    Add(Cell(1));
    // Cell 2 gives back its one point, which talent 1 then takes: 1 + 2 spent, 1 returned, 1 spent
    // again, so 0 are left. It checks that a single cell's reset credits the window's counter.
    Cell(2)->ResetAddPoint();
    Add(Cell(1));
    ASSERT_EQ(m_pDlg->m_wNowRemainPoint, 0);
    m_pDlg->ResetAddPoint(false);
    // Sets the counter to 0 right after a reset, which gives the one state wanted here: no point
    // to add and no level to take back.
    m_pDlg->SetNowRemainPoint(0);
    Cell(1)->RefreshTutorialBtnState();
    EXPECT_TRUE(Cell(1)->m_pAddBtn->IsHidden()) << "both disabled: both hidden";
    // A direct command holds to the same ground: no point, no level.
    Add(Cell(1));
    EXPECT_EQ(Cell(1)->m_byAddLv, 0);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 0);
}

TEST_F(TutorialSkillTreeTest, ResetGivesTheAddedPointsBack) {
    ASSERT_NE(Chain(), nullptr);
    Add(Cell(1));
    Add(Cell(1));
    Add(Cell(2));
    ASSERT_EQ(m_pDlg->m_wNowRemainPoint, 0);
    // Red marks a level that is added but not submitted. After the reset the count is white again,
    // since nothing is pending.
    EXPECT_EQ(Cell(1)->m_pIcon->m_CountColor, TipColor(KSkillInfo::kCountRed));
    m_pDlg->OnCommand(eCmd_LClick, 1);
    EXPECT_EQ(m_pDlg->m_wNowRemainPoint, 3);
    // Talent 2 needs two levels of talent 1. With those taken back its need is no longer met, so
    // the reset has to lock it again as well as return the points.
    EXPECT_TRUE(Cell(2)->IsLocked());
    EXPECT_EQ(Cell(1)->m_pIcon->m_CountColor, TipColor(KSkillInfo::kCountWhite));
    EXPECT_EQ(m_pDlg->m_pResetBtn->m_nButtonState, eButtonState_Disabled);
}

TEST_F(TutorialSkillTreeTest, TheSkillIconGoesToTheTutorialControllerOnly) {
    Square(0, 0, 0, Talent(1, 1, {}, 8272));
    ASSERT_NE(Open(), nullptr);
    // The command's parameter packs the skill id into the upper 16 bits and 1 into the lower ones,
    // which gives 0x20500001 for skill 8272.
    const uint32_t word = (8272u << 16) | 1u;
    // Without a tutorial player nothing happens; with one, its controller
    // is asked; the game's own use request never goes out.
    EXPECT_EQ(m_pDlg->OnCommand(0x80001, intptr_t(word)), 1);
    m_pManager->SetPlayer(&m_Pawn);
    KTutorialManagerController controller;
    m_Pawn.SetController(&controller);
    EXPECT_EQ(m_pDlg->OnCommand(0x80001, intptr_t(word)), 1);
    // The controller is a local and ends with this test, while the player is a fixture member and
    // lives longer, so the player must let go of it first.
    m_Pawn.SetController(nullptr);
    m_pManager->SetPlayer(nullptr);
    EXPECT_EQ(m_pDlg->OnCommand(0x80002, intptr_t(word)), 0) << "only a left click";
    EXPECT_TRUE(Sent().Sent().empty());
}

// What a cell shows through its icon as points come and go: the icon's
// look (0 normal, 3 greyed), its hover frame (a learned talent that gives a
// skill), its count and the count's colour.
TEST_F(TutorialSkillTreeTest, TheIconShowsTheLevelTheAddedPointsAndWhetherTheSkillIsLearned) {
    Square(0, 0, 0, Talent(1, 3, {}, 8272));
    Square(2, 0, 0, Talent(2, 2, {0x10}));
    ASSERT_NE(Open(), nullptr);
    // What one cell must show after a step: the icon's look, the hover frame, the count, the
    // count's colour and the lock.
    struct Look {
        int32_t style, hover, count;
        uint32_t colour;
        bool locked;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        Look one, two;
    };
    const uint32_t white = KSkillInfo::kCountWhite, red = KSkillInfo::kCountRed;
    // The steps are one running story. Free points go 3, 2, 3, 2, 1, 2 and 1, because submitted
    // levels keep their points and only the reset returns a pending one. Both cells are checked
    // after every step, so a change that leaks into the other cell shows up.
    const Step steps[] = {
        {"opened: level 0 greyed, the child locked", [] {}, {3, 0, 0, white, false}, {3, 0, 0, white, true}},
        {"a point added: normal, red count, the child opens at level 0",
         [&] { Add(Cell(1)); }, {0, 0, 1, red, false}, {3, 0, 0, white, false}},
        {"taken back: greyed again, the child locks", [&] { Remove(Cell(1)); }, {3, 0, 0, white, false},
         {3, 0, 0, white, true}},
        {"submitted: learned, the skill's hover frame on, white count",
         [&] {
             Add(Cell(1));
             Submit();
         },
         {0, 1, 1, white, false}, {3, 0, 0, white, false}},
        {"a point in the talent without skill: normal and red, no hover frame", [&] { Add(Cell(2)); },
         {0, 1, 1, white, false}, {0, 0, 1, red, false}},
        {"reset: the talent gives its point back and is greyed at level 0",
         [&] { m_pDlg->ResetAddPoint(false); }, {0, 1, 1, white, false}, {3, 0, 0, white, false}},
        {"learned without skill: normal, still no hover frame",
         [&] {
             Add(Cell(2));
             Submit();
         },
         {0, 1, 1, white, false}, {0, 0, 1, white, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        // Each number is a talent's base, paired with the look expected of its cell.
        for (const auto& [base, look] : {std::pair{1, s.one}, std::pair{2, s.two}}) {
            SCOPED_TRACE(base);
            KTutorialSkillInfo* cell = Cell(uint16_t(base));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->m_pIcon->m_nEquipPicShowType, look.style);
            EXPECT_EQ(cell->m_pIcon->m_bShowMouseHover, look.hover);
            EXPECT_EQ(cell->m_pIcon->m_wShowCount, look.count);
            EXPECT_EQ(cell->m_pIcon->m_CountColor, TipColor(look.colour));
            EXPECT_EQ(cell->IsLocked(), look.locked);
        }
    }
}

// A cell's frame is drawn in the background pass (or when the cell keeps no
// cache), wide while a button is offered and from the skill set for a
// talent that gives a skill; the lock goes over the children outside the
// background pass only.
TEST_F(TutorialSkillTreeTest, TheCellDrawsItsFrameInTheBackgroundPassAndItsLockOverTheChildren) {
    // Cells stand 32 pixels apart per grid step: columns 2 and 6 give x 55 and 183, which is 4 *
    // 32 further. Talent 3 needs level 2 of talent 1, which is never raised here, so its cell
    // stays locked throughout.
    Square(2, 2, 0, Talent(1, 3, {}, 8272));
    Square(6, 2, 0, Talent(2, 2));
    Square(2, 6, 0, Talent(3, 1, {0x11}));
    ASSERT_NE(Open(), nullptr);
    EngineTestRenderer renderer;
    struct Case {
        const char* name;
        uint16_t cell;
        int32_t mode, cached;
        uint16_t points;
        std::vector<std::vector<double>> frames;  // x, y, width of each frame tile
        const char16_t* frame;
        bool lock;
    };
    // The frame follows two choices: skill or plain talent, and buttons offered (62 wide) or not
    // (48 wide). The locked cell is narrow even with 3 points free, because it offers no button.
    // The two live passes of a cached cell expect an empty frame name, so the name must not linger
    // from an earlier draw.
    const Case cases[] = {
        {"skill with buttons, background pass", 1, 1, 1, 3, {{55, 55, 62}}, u"NSKILL.SKI018", false},
        {"talent with buttons, background pass", 2, 1, 1, 3, {{183, 55, 62}}, u"NSKILL.SKI019", false},
        {"skill without points: narrow", 1, 1, 1, 0, {{55, 55, 48}}, u"NSKILL.SKI020", false},
        {"talent without points: narrow", 2, 1, 1, 0, {{183, 55, 48}}, u"NSKILL.SKI021", false},
        {"cached cell, live pass: no frame", 1, 0, 1, 3, {}, u"", false},
        {"uncached cell, live pass: frame", 2, 0, 0, 3, {{183, 55, 62}}, u"NSKILL.SKI019", false},
        {"locked, background pass: no lock yet", 3, 1, 1, 3, {{55, 183, 48}}, u"NSKILL.SKI021", false},
        {"locked, live pass of a cached cell: the lock only", 3, 0, 1, 3, {}, u"", true},
        {"locked, uncached: frame and lock", 3, 0, 0, 3, {{55, 183, 48}}, u"NSKILL.SKI021", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDlg->m_wRemainPoint = c.points;
        // Both counters are set so that the button state, and with it the frame's width, follows
        // the case's points and not what the opening left.
        m_pDlg->SetNowRemainPoint(c.points);
        KTutorialSkillInfo* cell = Cell(c.cell);
        ASSERT_NE(cell, nullptr);
        cell->m_bCached = c.cached;
        renderer.ClearCalls();
        cell->RenderWindow(KPoint{0, 0}, c.mode);
        std::vector<std::vector<double>> frames;
        int locks = 0;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            // The lock's name also starts with the prefix tested in the next branch, so it has to
            // be matched first or it would be counted as a frame.
            if (call.text == u"NSKILL.SKI028") {
                ++locks;
                EXPECT_EQ(call.args[2], cell->m_nX + 5);
                EXPECT_EQ(call.args[3], cell->m_nY + 5);
                EXPECT_EQ(call.args[4], 48);
            } else if (call.text.rfind(u"NSKILL.SKI0", 0) == 0) {
                frames.push_back({call.args[2], call.args[3], call.args[4]});
                EXPECT_EQ(call.args[5], 48) << "48 pixels high";
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(cell->m_strShownFrame.View(), c.frame);
        EXPECT_EQ(locks, c.lock ? 1 : 0);
        cell->m_bCached = 0;
    }
    // A hidden cell draws nothing.
    Cell(1)->ShowWindow(eShow_Hide, 0);
    renderer.ClearCalls();
    Cell(1)->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_TRUE(renderer.Calls("DrawTileName").empty());
}

// Over a learned talent that gives a skill the cell shows no tip of its own
// but brings the level selector over itself; every other cell writes its
// talent's tip; a window's own request (-1) gets none.
TEST_F(TutorialSkillTreeTest, ALearnedSkillHandsItsTipToTheLevelSelector) {
    Square(0, 0, 0, Talent(1, 3, {}, 8272));
    Square(2, 0, 0, Talent(2, 2));
    ASSERT_NE(Open(), nullptr);
    // Both talents get one level and are submitted, so they differ only in whether they give a
    // skill.
    Add(Cell(1));
    Add(Cell(2));
    Submit();
    KSkillLvSelector* selector = m_pDlg->m_pSkillLvSelector;
    ASSERT_NE(selector, nullptr);
    struct Case {
        const char* name;
        uint16_t cell;
        int32_t index;
        int result;
        bool tip, selector;
    };
    // Result 0 means a tip was written, 1 that there is none. Index 0 on the learned skill brings
    // up the selector, while index 1 asks for the cell's own tip and gets it; the selector case is
    // thus bound to the index as well as to the skill.
    const Case cases[] = {
        {"a window's request", 1, -1, 1, false, false},
        {"the learned skill: the selector", 1, 0, 1, false, true},
        {"the learned skill asked for its own tip", 1, 1, 0, true, false},
        {"a learned talent without skill: its tip", 2, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case; otherwise the cell set by the second case would still be there in
        // the third, where the selector must stay untouched.
        selector->m_pSkillInfo = nullptr;
        KFormattedTextData* data = nullptr;
        // Start values the call never returns, so the checks below prove that kind and flag are
        // written even when no tip is.
        int32_t kind = -5, flag = -5;
        EXPECT_EQ(Cell(c.cell)->QueryTipData(Cell(c.cell), &data, &kind, &flag, c.index), c.result);
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(data != nullptr, c.tip);
        if (c.tip)
            EXPECT_EQ(data, static_cast<KFormattedTextData*>(&m_pDlg->m_TutorialTipData))
                << "written into the window's builder";
        EXPECT_EQ(selector->m_pSkillInfo == Cell(c.cell), c.selector);
    }
}

// One kind of broken data: how many children the layout has, whether the tree is filled, whether
// career 25 has its record, and a text the log must contain.
struct SBadTree {
    const char* name;
    int children;
    bool tree;
    bool careerLine;
    const char16_t* log;
};

class TutorialBadSkillTreeTest : public TutorialSkillTreeTest, public ::testing::WithParamInterface<SBadTree> {
public:
    ~TutorialBadSkillTreeTest() noexcept override {}
};

TEST_P(TutorialBadSkillTreeTest, LogsAndNeverCrashes) {
    // Each case breaks one thing, and the window must still open. The filled tree always holds one
    // good entry beside the one without a talent, so a bad entry can be seen not to stop the
    // others.
    const SBadTree& c = GetParam();
    if (c.tree) {
        Square(0, 0, 0, Talent(1, 2));
        Square(1, 1, 0, nullptr);  // an entry without talent record
    }
    SCAREERATTR* const career = m_pCareers->m_vecCareer[kCareer];
    // Done after the squares are added, because the tree takes its career pointer from this slot
    // when it is created.
    if (!c.careerLine) m_pCareers->m_vecCareer[kCareer] = nullptr;  // career 25 unknown
    KLogCapture log;
    ASSERT_NE(Open(c.children), nullptr);
    // The short layout has no page and the missing tree no entries, so there may be no cell to
    // ask; the check is skipped then.
    if (KTutorialSkillInfo* cell = Cell(1)) {
        // Refreshed twice on purpose: the count further down must still find the missing career
        // line logged once, not at each refresh.
        cell->RefreshTutorialBtnState();
        cell->RefreshTutorialBtnState();
        EXPECT_TRUE(cell->m_pAddBtn->IsHidden() || c.careerLine) << "no career line: nothing to raise";
    }
    // Without a tree the page is 0 wide, so only the window's fixed 56 pixels remain.
    if (!c.tree) EXPECT_EQ(m_pDlg->m_nWidth, 56);
    EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    if (!c.careerLine) EXPECT_EQ(log.Count(u"no career line"), 1u) << "said once per tree";
    // Puts the saved record back, so the career table is whole again when the fixture is taken
    // down.
    m_pCareers->m_vecCareer[kCareer] = career;
}

// The last function turns the case name into the test's name, so the names must be unique and made
// of letters, digits or underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialBadSkillTreeTest,
    ::testing::Values(SBadTree{"NoTree", 23, false, true, u"career 25 has no skill tree"},
                      SBadTree{"EntryWithoutTalent", 23, true, true, u"has no talent record"},
                      SBadTree{"ShortLayout", 5, true, true, u"children"},
                      SBadTree{"NoCareerLine", 23, true, false, u"career 25 has no career line"}),
    [](const ::testing::TestParamInfo<SBadTree>& info) { return std::string(info.param.name); });

// The page is built on its own, with no dialog around it. Its one talent entry is sound, so the
// absence of a cell must not be logged as a missing talent record. The link picture is still made,
// as it needs no cell.
TEST_F(TutorialSkillTreeTest, APageOutsideAWindowMakesNoCellAndBlamesNoEntry) {
    Square(0, 0, 0, Talent(1, 2));
    const int32_t link = Square(0, 1, 4);
    Link(0, {link});
    KLogCapture log;
    KTutorialSkillTreePage page;
    page.TutorialConstruct(kCareer);
    EXPECT_EQ(page.m_vecSkillInfo.Count(), 0);
    EXPECT_EQ(page.m_vecLinkPic.Count(), 1);
    EXPECT_FALSE(log.Contains(u"has no talent record")) << log.Dump();
}

// ---- tips ----

class TutorialSkillTipTest : public TutorialSkillTreeTest {
protected:
    // Writes a small set of game texts and loads them, so that the expected tips are fixed by this
    // test. Language and region are set first, then the tables are written, and only then does the
    // text manager read them.
    TutorialSkillTipTest() : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        const std::vector<std::pair<int, std::string>> texts = {
            {1119, "(Skill)"}, {1120, "(Passive)"}, {1121, "Lv."},       {1122, "Needs"},      {1123, "Next level"},
            {1125, " HP"},     {1126, " MP"},       {1127, "Cool-down "}, {1128, "h"},         {1129, "m"},
            {1130, "s"},       {1131, "No cool-down"}, {1132, "Cast "},   {1133, "Instant"},  {1134, "Range "},
            {1137, "Uses"},    {1138, "Ready in "}, {1139, " m"}};
        // Every id goes into both tables: the base table holds a row for it and the home table
        // holds its words. An id added to 'texts' is written to both by this loop.
        std::string base, home;
        for (const auto& [id, text] : texts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    ~TutorialSkillTipTest() noexcept override {}
    // Adds one level of a skill under the key of its id and level. The memo names the level, so a
    // tip shows by 'Burns for 2' which level's record it was written from.
    SSkillAttr* Skill(uint16_t id, uint8_t level, uint16_t mana) {
        auto* s = new SSkillAttr;
        s->wSkillID = id;
        s->byLev = level;
        s->strName = u"Fire Arrow";
        s->strMemo.sprintf(u"Burns for %d", int32_t(level));
        // Bit 0x01 makes the skill cost mana. The item test below adds 0x04, giving 0x05, to make
        // it use an item as well.
        s->wCostFlag = 0x01;
        s->wCostMP = mana;
        if (!m_pSkills->m_mapSkill.InsertUniqueResize(s->GetKey(), s).inserted) delete s;
        return s;
    }
    // Returns the cell's tip as text. Index 1 asks for the cell's own tip even over a learned
    // skill, where index 0 would go to the level selector. A cell that writes no tip yields
    // '(none)', so a test fails with a readable text.
    std::string Tip(KSkillInfo* cell) {
        KFormattedTextData* data = nullptr;
        if (cell->QueryTipData(cell, &data, nullptr, nullptr, 1) != 0 || !data) return "(none)";
        return TipDump::Dump(*data);
    }

    ScratchGameTree m_Tree{"tutorialtips"};
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
};

TEST_F(TutorialSkillTipTest, TheTalentTipReadsTheTutorialPlayerAndWritesNoDebugLinesAtLevelFourteen) {
    Square(0, 0, 0, Talent(1, 2));
    Square(0, 2, 0, Talent(2, 2, {0x10}, 8272));
    Skill(8272, 1, 30);
    Skill(8272, 2, 40);
    ASSERT_NE(Open(), nullptr);
    m_pManager->SetPlayer(&m_Pawn);
    // 35 lies between the two costs of 30 and 40. The current level can be paid for, and the next
    // level's cost must still come out in grey although the player could not afford it.
    m_Pawn.SetMP(35);
    // Talent 2 needs level 1 of talent 1 (key 0x10), so talent 1 has to be raised first or the
    // second add would meet a locked cell.
    Add(Cell(1));
    Add(Cell(2));
    Submit();
    const std::string tip = Tip(Cell(2));
    EXPECT_EQ(tip.find("Texture="), std::string::npos);
    EXPECT_EQ(tip.find("(TalentID="), std::string::npos);
    EXPECT_EQ(tip.find("(Skill ID="), std::string::npos);
    EXPECT_EQ(tip.find("combined"), std::string::npos);
    // The talent's lines, the level-1 skill (the tutorial player's mana is
    // enough for it: white), then the next level with its skill in grey.
    const std::string expected =
        "N\n"
        "T \"Talent2\" w=0/0 c=0xFF9696FF wrap=0 align=0 font=14/15\n";
    EXPECT_EQ(tip.substr(0, expected.size()), expected) << tip;
    EXPECT_NE(tip.find("T \"Lv. 1 / 2\" w=0/0 c=0xFFFFFFFF"), std::string::npos) << tip;
    EXPECT_NE(tip.find("T \"Needs Talent1 Lv. 1\" w=300/0 c=0xFFFFFFFF"), std::string::npos) << tip;
    EXPECT_NE(tip.find("T \"30 MP\" w=0/0 c=0xFFFFFFFF"), std::string::npos) << tip;
    EXPECT_NE(tip.find("T \"40 MP\" w=0/0 c=0x8C8282FF"), std::string::npos) << "the next level in grey:\n" << tip;
    EXPECT_NE(tip.find("T \"Burns for 2\" w=290/0 c=0x8C8282FF"), std::string::npos) << tip;

    // With the debug level raised, the same tip gains its id lines. The talent's id is its key, (2
    // << 4) | 0 = 32, not its base.
    ValueScope<int32_t> debug(DebugMessageLevel, 1);
    const std::string withDebug = Tip(Cell(2));
    EXPECT_NE(withDebug.find("(TalentID=32)"), std::string::npos) << withDebug;
    EXPECT_NE(withDebug.find("(Skill ID=8272)"), std::string::npos) << withDebug;
    EXPECT_EQ(withDebug.find("Texture="), std::string::npos) << "never the texture lines";
    m_pManager->SetPlayer(nullptr);
}

TEST_F(TutorialSkillTipTest, TheSkillTipColoursTheCostByTheTutorialPlayer) {
    SSkillAttr* skill = Skill(8272, 1, 30);
    KOrvanTutorialTipReferenceData tip;
    struct Case {
        const char* name;
        bool pawn;
        int32_t mana;
        const char* costLine;
    };
    // 30 mana against a cost of 30 still counts as enough, and 29 does not, so the two cases hold
    // the limit exactly. With no tutorial player there is nobody to measure the cost against, and
    // the tip has no mana line at all.
    const Case cases[] = {
        {"enough mana", true, 30, "T \"30 MP\" w=0/0 c=0xFFFFFFFF"},
        {"short of mana", true, 29, "T \"30 MP\" w=0/0 c=0x0000FFFF"},
        {"no tutorial player: name and level only", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->SetPlayer(c.pawn ? &m_Pawn : nullptr);
        m_Pawn.SetMP(c.mana);
        // One builder serves all the cases. Without clearing it, the mana line of the second case
        // would still stand in the third, which expects none.
        tip.ClearTipData();
        tip.GenerateTutorialSkillTipData(skill, 0, 0);
        const std::string dump = TipDump::Dump(tip);
        EXPECT_NE(dump.find("T \"Fire Arrow\""), std::string::npos) << dump;
        EXPECT_NE(dump.find("T \"Lv. 1\""), std::string::npos) << dump;
        if (c.costLine) EXPECT_NE(dump.find(c.costLine), std::string::npos) << dump;
        else EXPECT_EQ(dump.find("MP"), std::string::npos) << dump;
    }
    m_pManager->SetPlayer(nullptr);
}

// A skill that uses an item the item table does not know (or no item at
// all) ends its tip before its description; a skill that uses none goes on.
TEST_F(TutorialSkillTipTest, AnUnknownUsedItemEndsTheSkillTipBeforeTheDescription) {
    SSkillAttr* skill = Skill(8272, 1, 30);
    KOrvanTutorialTipReferenceData tip;
    struct Case {
        const char* name;
        uint16_t flags;
        int32_t item;
        bool description;
    };
    // The first two cases set the item bit and differ in why the item cannot be found. The third
    // keeps the unknown id 9999 but drops the bit, which shows that the bit alone decides whether
    // the item matters.
    const Case cases[] = {
        {"an item of id 0", 0x05, 0, false},
        {"an item the table lacks", 0x05, 9999, false},
        {"no item used", 0x01, 9999, true},
    };
    m_pManager->SetPlayer(&m_Pawn);
    m_Pawn.SetMP(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skill->wCostFlag = c.flags;
        skill->nCostItemID = c.item;
        skill->byCostItemCount = 2;
        tip.ClearTipData();
        tip.GenerateTutorialSkillTipData(skill, 0, 0);
        const std::string dump = TipDump::Dump(tip);
        // The mana line comes before the item, so it is there in all three cases; it proves that
        // the tip was begun and then ended early, not left empty.
        EXPECT_NE(dump.find("T \"30 MP\""), std::string::npos) << dump;
        EXPECT_EQ(dump.find("Uses"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("Burns for 1") != std::string::npos, c.description) << dump;
    }
    skill->wCostFlag = 0x01;
    m_pManager->SetPlayer(nullptr);
}

TEST_F(TutorialSkillTreeTest, TheLessonRowsMoveTheTreeAndWorkOnTheCellOfTheirSkill) {
    // The rows name the skill a talent gives (8272, talent 778's), not a
    // talent key: talent 517, whose first key is 8272, is another cell.
    Square(0, 0, 0, Talent(778, 3, {}, 8272));
    Square(2, 0, 0, Talent(517, 3));
    ASSERT_NE(Open(), nullptr);
    KTutorialSkillInfo* cell = Cell(778);
    ASSERT_NE(cell, nullptr);
    CLessonActions seam;
    const struct {
        const char* name;
        SLessonAction action;
        uint8_t added;
    } rows[] = {
        {"two points", lesson::Window(260, u"SkillOnCommand 8272", 0x10001, 1), 1},
        {"", lesson::Window(260, u"SkillOnCommand 8272", 0x10001, 1), 2},
        {"one taken back", lesson::Window(260, u"SkillOnCommand 8272", 0x10001, 0), 1},
        {"a skill the tree lacks", lesson::Window(260, u"SkillOnCommand 8288", 0x10001, 1), 1},
        {"reset", lesson::Window(260, u"ResetAddPoint", 8272), 0},
        {"a reset of a skill the tree lacks", lesson::Window(260, u"ResetAddPoint", 16), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        seam.Do(*m_pManager, row.action);
        EXPECT_EQ(cell->m_byAddLv, row.added);
        EXPECT_EQ(Cell(517)->m_byAddLv, 0) << "the other cell is not touched";
    }
    // Run after the cell rows: the two numbers become the window's position, x first and then y.
    seam.Do(*m_pManager, lesson::Window(260, u"MoveTo", 40, 240));
    EXPECT_EQ(m_pDlg->m_nX, 40);
    EXPECT_EQ(m_pDlg->m_nY, 240);
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
