// The skill tree page and its cells: grid sizes, cells only for open
// talents, lock chains down the tree, links lit by count, the plus and
// minus buttons by points and career cap, and the order of the upgrade
// entries.
#include <gtest/gtest.h>

#include "KLogCapture.h"
#include "SkillTreeTestSupport.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KGameButtons.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"

namespace {

// Drives the skill tree window through its dialog object and checks the state it leaves in the
// page, cells, buttons and link pictures. A test usually lays out squares, talents and learned
// points first, because Open builds the cells and links from that data; later changes to the
// learned list take effect through RefreshInfo. Clicks on a cell's plus or minus then change added
// levels, locks, links and remaining points together, so steps within one test build on each
// other. Tests that loop over different tree layouts destroy the dialog before laying out the next
// one.
class SkillTreePageTest : public SkillTreeWindowTest {
protected:
    // Walks from link to picture to sprite to cut picture and gives an empty string if one of them
    // is null, so a missing picture shows up as a failed name comparison instead of a crash.
    KBasicString PicOf(const SSkillTreeLinkPic& link) const {
        const SCutPicData* pic = link.pPicture && link.pPicture->m_pSpellTile ? link.pPicture->m_pSpellTile->AccessCutPic()
                                                                             : nullptr;
        return pic ? pic->m_strPicName : KBasicString();
    }
};

TEST_F(SkillTreePageTest, TheGridSizesThePageAndTheDialogAroundIt) {
    const struct {
        uint8_t columns, rows;
        int32_t pageW, pageH, dlgW, dlgH;
    } cases[] = {{10, 12, 320, 384, 376, 566}, {3, 2, 96, 64, 152, 246}, {1, 1, 32, 32, 88, 214}};
    // A grid square is 32 pixels, and the dialog adds 56 to the page width and 182 to its height.
    // For 10 x 12 squares that is a page of 320 x 384 in a dialog of 376 x 566.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.columns) << " x " << int(c.rows));
        Tree(c.columns, c.rows);
        Square(0, 0, 0, Talent(1, 3));
        KOrvanSkillTreeDlg* dlg = Open();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->m_pSkillTreePage->m_nWidth, c.pageW);
        EXPECT_EQ(dlg->m_pSkillTreePage->m_nHeight, c.pageH);
        EXPECT_EQ(dlg->m_nWidth, c.dlgW);
        EXPECT_EQ(dlg->m_nHeight, c.dlgH);
        EXPECT_EQ(dlg->m_pSubmitBtn->m_nX, c.dlgW / 2 - 95);
        EXPECT_EQ(dlg->m_pSubmitBtn->m_nY, c.pageH + 136);
        EXPECT_EQ(dlg->m_pResetBtn->m_nX, c.dlgW / 2 + 15);
        // Submit and reset share one row although they are measured from different edges: the
        // dialog is 182 taller than the page, so dlgH - 46 equals pageH + 136.
        EXPECT_EQ(dlg->m_pResetBtn->m_nY, c.dlgH - 46);
        EXPECT_EQ(dlg->m_pCloseBtn->m_nX, c.dlgW - 32);
        EXPECT_EQ(dlg->m_pHelpBtn->m_nX, c.dlgW - 48);
        EXPECT_EQ(dlg->m_pBodyBackPic->m_nWidth, c.dlgW - 62);
        EXPECT_EQ(dlg->m_pBodyBackPic->m_nHeight, c.dlgH - 110);
        EXPECT_EQ(dlg->m_pRemainPointPic->m_nX, c.dlgW - 66);
        // The other pages take the tree page's size (the extra page 25 higher).
        EXPECT_EQ(dlg->m_pExtraSkillPage->m_nHeight, c.pageH + 25);
        EXPECT_EQ(dlg->m_pHusbandWifeSkillPage->m_nWidth, c.pageW);
        // Each case needs a dialog built anew, since the sizes checked here come from the grid
        // that was set before Open.
        UI().Manager()->DestroyKDialog(dlg);
    }
}

TEST_F(SkillTreePageTest, OnlyOpenTalentsGetCellsAndSubIdsCountEveryTalentSquare) {
    STalentData* closed = Talent(2, 1);
    // The talent keeps its square in the tree; only the enable flag is cleared, and that alone
    // must keep it from getting a cell.
    closed->nEnable = 0;
    Square(1, 1, 0, Talent(1, 1));
    Square(2, 1, 3);  // a link square between them
    Square(3, 1, 0, closed);
    Square(4, 2, 0, Talent(3, 1));
    KOrvanSkillTreeDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    const KSkillTreePage* page = dlg->m_pSkillTreePage;
    ASSERT_EQ(page->m_vecSkillInfo.Count(), 2);
    EXPECT_EQ(Cell(2), nullptr);
    ASSERT_NE(Cell(3), nullptr);
    // A cell starts 9 pixels left of and above its square, so column 1 gives 32 - 9 = 23. The link
    // picture further down sits exactly on its square, at 2 * 32 = 64.
    EXPECT_EQ(Cell(1)->m_nX, 32 - 9);
    EXPECT_EQ(Cell(1)->m_nY, 32 - 9);
    EXPECT_EQ(Cell(3)->m_nX, 4 * 32 - 9);
    EXPECT_EQ(Cell(3)->m_nY, 2 * 32 - 9);
    // Sub-ids start at 2 and step once per talent square: talent 1 gets 2, the closed talent uses
    // up 3, talent 3 gets 4. The link square takes no number, or talent 3 would have 5.
    EXPECT_EQ(Cell(1)->m_pIcon->m_bySubId, 2);
    EXPECT_EQ(Cell(3)->m_pIcon->m_bySubId, 4) << "the closed talent's square still counts";
    ASSERT_EQ(page->m_vecLinkPic.Count(), 1);
    EXPECT_EQ(page->m_vecLinkPic[0].pPicture->m_nX, 64);
    EXPECT_EQ(PicOf(page->m_vecLinkPic[0]).View(), u"UNLIT3");
}

TEST_F(SkillTreePageTest, WithoutTreeDataThePageStaysEmptyAndTheLogSaysSo) {
    // The capture has to exist before Open, because the message is logged while the window is
    // being built. The dialog itself must still open.
    KLogCapture log;
    KOrvanSkillTreeDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->m_pSkillTreePage->m_vecSkillInfo.IsEmpty());
    EXPECT_TRUE(log.Contains(u"has no skill tree"));
}

// Talents: 1 (root, 3 levels), 2 needs 1 at 1, 3 needs 2 at 2, 4 needs
// talent 9 (no cell), 5 needs 1 at 1 and 9 at 1.
class SkillLockChainTest : public SkillTreePageTest {
protected:
    void Build() {
        Square(0, 0, 0, Talent(1, 3));
        // A talent key holds the talent number in the upper bits and the level minus one in the
        // low four: 0x10 is talent 1 at level 1, 0x21 is talent 2 at level 2.
        Square(1, 0, 0, Talent(2, 3, {0x10}));
        Square(2, 0, 0, Talent(3, 2, {0x21}));
        Square(3, 0, 0, Talent(4, 2, {0x90}));
        Square(4, 0, 0, Talent(5, 2, {0x10, 0x90}));
        // Talent 9 exists in the talent table but is given no square, so the page has no cell that
        // could stand for it as a prerequisite.
        Talent(9, 1);
        Learned(10, {});
        ASSERT_NE(Open(), nullptr);
    }
};

TEST_F(SkillLockChainTest, LevelsAddedAndTakenRunDownTheTree) {
    Build();
    struct Step {
        uint16_t base;
        int32_t button;
        bool locked2, locked3, locked4, locked5;
        uint8_t add2;
        uint16_t remain;
    };
    // The rows run in order on one open dialog, so each starts from the state the row before left.
    // In the last one, 7 points remain; taking back the root level returns 1 and the lock on
    // talent 2 returns its 2, which makes 10 again.
    const Step steps[] = {
        {0, -1, true, true, true, true, 0, 10},   // at open
        {1, 1, false, true, true, false, 0, 9},   // a level on the root opens 2 and 5
        {2, 1, false, true, true, false, 1, 8},
        {2, 1, false, false, true, false, 2, 7},  // 2 at level 2 opens 3
        {1, 0, true, true, true, true, 0, 10},    // the root back to 0: 2 locks and gives its levels back
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "talent " << s.base << " button " << s.button);
        // Button 1 is plus and 0 is minus. Base 0 stands for no click, so the first row checks the
        // window just as it opened.
        if (s.base) Click(Cell(s.base), s.button);
        EXPECT_EQ(Cell(2)->IsLocked(), s.locked2);
        EXPECT_EQ(Cell(3)->IsLocked(), s.locked3);
        EXPECT_EQ(Cell(4)->IsLocked(), s.locked4) << "its only prerequisite has no cell";
        EXPECT_EQ(Cell(5)->IsLocked(), s.locked5) << "the present prerequisite alone decides";
        EXPECT_EQ(Cell(2)->m_byAddLv, s.add2);
        EXPECT_EQ(m_pDlg->m_wNowRemainPoint, s.remain);
    }
}

TEST_F(SkillLockChainTest, TheLearnedListOpensTheCellsItReaches) {
    Square(0, 0, 0, Talent(1, 3));
    Square(1, 0, 0, Talent(2, 3, {0x11}));
    Square(3, 0, 0, Talent(4, 2, {0x90}));
    // With no points to spend, the levels can come only from the learned list. Talent 1 at level 2
    // meets the need of talent 2, which opens but stays at level 0 because the list doesn't name
    // it.
    Learned(0, {0x11, 0x40});  // talent 1 at level 2, talent 4 at level 1
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Cell(1)->GetLv(), 2);
    EXPECT_FALSE(Cell(2)->IsLocked());
    EXPECT_EQ(Cell(2)->GetLv(), 0);
    EXPECT_EQ(Cell(4)->GetLv(), 1) << "the learned list gives a level even without the prerequisite's cell";
}

TEST_F(SkillTreePageTest, LinksLightByCountAndASharedSquareStaysLitUntilBothLock) {
    // Square returns the index of the square it adds, and Link takes these indexes to tie link
    // squares to the talent whose opening lights them.
    const int32_t root = Square(0, 0, 0, Talent(1, 2));
    const int32_t a = Square(2, 0, 0, Talent(2, 1, {0x10}));
    const int32_t b = Square(2, 2, 0, Talent(3, 1, {0x11}));
    const int32_t shared = Square(1, 0, 5);
    const int32_t own = Square(1, 1, 6);
    Link(a, {shared});
    Link(b, {shared, own, root});  // a talent square in a node is skipped
    Learned(5, {});
    ASSERT_NE(Open(), nullptr);
    const KSkillTreePage* page = m_pDlg->m_pSkillTreePage;
    ASSERT_EQ(page->m_vecLinkGroup.Count(), 2);
    // The node of talent 3 names three squares but its group holds two pictures, as the root's
    // square is a talent and not a link.
    EXPECT_EQ(page->m_vecLinkGroup[1]->vecLinkPic.Count(), 2);
    const SSkillTreeLinkPic& sharedPic = page->m_vecLinkPic[0];
    const SSkillTreeLinkPic& ownPic = page->m_vecLinkPic[1];
    struct Step {
        int32_t button;
        uint8_t sharedLit, ownLit;
        const char16_t* sharedName;
    };
    // The lit count is the number of open talents whose links run through the square. The shared
    // one goes 1, 2, 1, 0 and changes back to the unlit picture only at 0, not at the first lock.
    const Step steps[] = {
        {1, 1, 0, u"LIT5"},    // root 1: talent 2 opens
        {1, 2, 1, u"LIT5"},    // root 2: talent 3 opens too
        {0, 1, 0, u"LIT5"},    // root 1: talent 3 locks, the shared square stays lit
        {0, 0, 0, u"UNLIT5"},  // root 0: both lock
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << int(s.sharedLit) << " " << int(s.ownLit));
        Click(Cell(1), s.button);
        EXPECT_EQ(sharedPic.byLitCount, s.sharedLit);
        EXPECT_EQ(ownPic.byLitCount, s.ownLit);
        EXPECT_EQ(PicOf(sharedPic).View(), s.sharedName);
    }
    EXPECT_EQ(PicOf(ownPic).View(), u"UNLIT6");
}

// The learned list (the server's, in its order) opens a cell that has a
// link; the window refreshed again locks and opens it anew. A cell the list
// names before its prerequisite has its link lit while it is open, so the
// lock of the next refresh has a lit link to put out; one the list names
// without its prerequisite is locked again by the refresh, its link out.
TEST_F(SkillTreePageTest, ALearnedListInAnyOrderKeepsTheLinksOfTheCellsItOpensLit) {
    // The child's square is added ahead of its prerequisite's, so the child also comes first in
    // the tree's own order.
    const int32_t child = Square(2, 0, 0, Talent(2, 1, {0x10}));
    Square(0, 0, 0, Talent(1, 2));
    Link(child, {Square(1, 0, 5)});
    struct Case {
        const char* what;
        std::vector<uint16_t> learned;
        bool open;
    } const cases[] = {
        {"the prerequisite first", {0x10, 0x20}, true},
        {"the child first", {0x20, 0x10}, true},
        {"the child without its prerequisite", {0x20}, false},
    };
    // There are no points in this test, so what opens and lights is decided by the learned list
    // alone.
    Learned(0, {});
    ASSERT_NE(Open(), nullptr);
    const SSkillTreeLinkPic& link = m_pDlg->m_pSkillTreePage->m_vecLinkPic[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Learned(0, c.learned);
        // Repeating the refresh shows that the lock and the reopening cancel out: the count has to
        // come back to 1 each time and neither climb to 2 or 3 nor drop below 0, which would
        // throw.
        for (int refresh = 0; refresh < 3; ++refresh) {
            EXPECT_NO_THROW(m_pDlg->RefreshInfo());
            EXPECT_EQ(Cell(2)->IsLocked(), !c.open);
            EXPECT_EQ(Cell(2)->GetLv(), c.open ? 1 : 0);
            EXPECT_EQ(link.byLitCount, c.open ? 1 : 0);
            EXPECT_EQ(PicOf(link).View(), c.open ? u"LIT5" : u"UNLIT5");
        }
        // Emptying the list locks the child again, so the next case starts with the link out and a
        // count of 0.
        Learned(0, {});
        EXPECT_NO_THROW(m_pDlg->RefreshInfo());
        EXPECT_TRUE(Cell(2)->IsLocked());
        EXPECT_EQ(link.byLitCount, 0);
        EXPECT_EQ(PicOf(link).View(), u"UNLIT5");
    }
}

TEST_F(SkillTreePageTest, UnlightingAnUnlitLinkIsAProgramError) {
    const int32_t a = Square(2, 0, 0, Talent(2, 1, {0x10}));
    Square(0, 0, 0, Talent(1, 1));
    Link(a, {Square(1, 0, 5)});
    ASSERT_NE(Open(), nullptr);
    // Talent 2 is still locked because the root has no level, so its link count is 0. Counting
    // down from there must throw, as an unsigned count would otherwise wrap round.
    EXPECT_ANY_THROW(m_pDlg->RefreshLink(0x20, false));
}

TEST_F(SkillTreePageTest, ButtonsFollowPointsTheMaximumAndTheCareerCap) {
    struct Case {
        const char* name;
        uint16_t points;
        uint8_t learned;  // learned level of the root (3 levels at most)
        uint8_t careerTop;
        int32_t pluses;   // plus clicks before looking
        bool shown;
        int32_t plusState, minusState;
        const char16_t* frame;
    };
    // The buttons are hidden when there is nothing to add and nothing added to take back. Once a
    // level has been added they stay shown even with no points left, with plus disabled and minus
    // usable. A career cap of 0 means no cap: the row "maximum by adding" goes from 2 to 3 under
    // it. In hidden rows the two button states are placeholders that are not compared.
    const Case cases[] = {
        {"no points, level 0", 0, 0, 0, 0, false, 0, 0, u"NSKILL.SKI021"},
        {"points, level 0", 2, 0, 0, 0, true, eButtonState_Normal, eButtonState_Disabled, u"NSKILL.SKI019"},
        {"one added", 2, 0, 0, 1, true, eButtonState_Normal, eButtonState_Normal, u"NSKILL.SKI019"},
        {"points spent", 2, 0, 0, 2, true, eButtonState_Disabled, eButtonState_Normal, u"NSKILL.SKI019"},
        {"at the maximum", 2, 3, 0, 0, false, 0, 0, u"NSKILL.SKI021"},
        {"maximum by adding", 5, 2, 0, 1, true, eButtonState_Disabled, eButtonState_Normal, u"NSKILL.SKI019"},
        {"career cap 1", 5, 1, 1, 0, false, 0, 0, u"NSKILL.SKI021"},
        {"career cap 2", 5, 1, 2, 1, true, eButtonState_Disabled, eButtonState_Normal, u"NSKILL.SKI019"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Talent 1 is defined anew with another career cap in each case, so the talent table is
        // replaced and the old squares are dropped first. On the first pass there may be no tree
        // yet.
        m_pTalents = Singletons().Fresh<CTalentManager>();
        if (m_pTree) m_pTree->vecCell.Resize(0);
        Square(0, 0, 0, Talent(1, 3, {}, 0, c.careerTop));
        // Level n of talent 1 is written as 0x10 + n - 1, so level 3 becomes 0x12. Level 0 has no
        // key and is given as an empty list.
        Learned(c.points, c.learned ? std::vector<uint16_t>{uint16_t(0x10 + c.learned - 1)} : std::vector<uint16_t>{});
        ASSERT_NE(Open(), nullptr);
        KSkillInfo* cell = Cell(1);
        for (int i = 0; i < c.pluses; ++i) Click(cell, 1);
        cell->RefreshBtnState();
        EXPECT_EQ(!cell->m_pAddBtn->IsHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(cell->m_pAddBtn->m_nButtonState, c.plusState);
            EXPECT_EQ(cell->m_pSubBtn->m_nButtonState, c.minusState);
        }
        // The frame name is read after a render. In these cases it follows the buttons, with one
        // frame while they are shown and the other while they are hidden.
        cell->RenderWindow(KPoint{0, 0}, 1);
        EXPECT_EQ(cell->m_strShownFrame.View(), c.frame);
        UI().Manager()->DestroyKDialog(m_pDlg);
        // The pointer is cleared along with the dialog so that nothing in the fixture refers to a
        // destroyed window.
        m_pDlg = nullptr;
    }
}

TEST_F(SkillTreePageTest, ACareerWithoutCareerRecordCapsAtZeroAndLogsOnce) {
    Square(0, 0, 0, Talent(1, 3));
    Square(1, 0, 0, Talent(2, 3));
    Learned(4, {});
    m_Player.SetCareer(3);  // no career record
    m_pTree->pCareer = nullptr;
    auto* career3 = new SCAREERATTR;
    career3->wCareerID = 3;
    // The test owns this record. The tree only borrows it, so the pointer is reset after the
    // delete at the end.
    m_pTree->pCareer = career3;  // the tree names a career the table lacks
    KLogCapture log;
    ASSERT_NE(Open(), nullptr);
    for (uint16_t base : {1, 2}) {
        KSkillInfo* cell = Cell(base);
        // The missing record is reported as -1, and with four points free a plus click still adds
        // nothing.
        EXPECT_EQ(cell->GetNowCareerCanLearnSkillTopLev(), -1);
        EXPECT_NO_THROW(cell->RefreshBtnState());
        EXPECT_NO_THROW(cell->RenderWindow(KPoint{0, 0}, 1));
        Click(cell, 1);
        EXPECT_EQ(cell->m_byAddLv, 0) << "cap 0: nothing to add";
    }
    // Two cells ask for the cap several times each, through refresh, render and click, yet the
    // message may appear only once. The capture starts before Open so that messages from building
    // the window are counted too.
    EXPECT_EQ(log.Count(u"has no career record"), 1u);
    delete career3;
    m_pTree->pCareer = nullptr;
}

TEST_F(SkillTreePageTest, UpgradeEntriesPutPrerequisitesFirst) {
    struct Case {
        const char* name;
        std::vector<uint16_t> listOrder;  // talents in cell order
        std::vector<uint16_t> raised;     // plus clicks
        std::vector<uint16_t> expected;   // entry keys in order
    };
    // Talent 3 needs 1 and 2 at level 1; talent 4 needs 3.
    const Case cases[] = {
        {"child listed first", {3, 1, 2}, {1, 2, 3}, {0x20, 0x10, 0x30}},
        {"ready cells: the later first", {1, 2}, {1, 2}, {0x20, 0x10}},
        {"a chain", {4, 3, 2, 1}, {1, 2, 3, 4}, {0x10, 0x20, 0x30, 0x40}},
        {"two levels", {1}, {1, 1}, {0x11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTalents = Singletons().Fresh<CTalentManager>();
        if (m_pTree) m_pTree->vecCell.Resize(0);
        uint8_t col = 0;
        for (uint16_t base : c.listOrder) {
            std::vector<int32_t> needs;
            if (base == 3) needs = {0x10, 0x20};
            if (base == 4) needs = {0x30};
            Square(col++, 0, 0, Talent(base, 3, needs));
        }
        Learned(20, {});
        ASSERT_NE(Open(), nullptr);
        // Clicks go to prerequisites first whatever the cell order, because a child stays locked
        // until its parents have their levels.
        for (uint16_t base : c.raised) Click(Cell(base), 1);
        KVector<SAddPointEntry> entries;
        KVector<KSkillInfo*> cells;
        m_pDlg->m_pSkillTreePage->GetAddPointInfo(entries, cells);
        ASSERT_EQ(size_t(entries.Count()), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(entries[int32_t(i)].wTalentKey, c.expected[i]) << i;
            // The two lists run in parallel. The entry carries the new level in its low four bits,
            // while the cell still gives its base key, so 0x11 is compared as 0x10.
            EXPECT_EQ(cells[int32_t(i)]->GetTalentKey(), c.expected[i] & 0xFFF0) << i;
        }
        UI().Manager()->DestroyKDialog(m_pDlg);
        m_pDlg = nullptr;
    }
}

TEST_F(SkillTreePageTest, ACycleOfPrerequisitesEndsAfterThePassCap) {
    Square(0, 0, 0, Talent(1, 2));
    Square(1, 0, 0, Talent(2, 2));
    Learned(6, {});
    ASSERT_NE(Open(), nullptr);
    // Both levels are added while the cells have no prerequisites. With the cycle already in
    // place, neither could count as ready.
    Click(Cell(1), 1);
    Click(Cell(2), 1);
    // Each names the other: no pass can take either.
    Cell(1)->m_vecParentSkill.PushBack(KSkillInfo::SSkillParentInfo{Cell(2), 1});
    Cell(2)->m_vecParentSkill.PushBack(KSkillInfo::SSkillParentInfo{Cell(1), 1});
    KVector<SAddPointEntry> entries;
    KVector<KSkillInfo*> cells;
    m_pDlg->m_pSkillTreePage->GetAddPointInfo(entries, cells);
    ASSERT_EQ(entries.Count(), 2);
    // Cells that never become ready are still handed out, not dropped, and in cell order. Two
    // ready cells would come the other way round, 0x20 before 0x10, so this order shows that they
    // were left over.
    EXPECT_EQ(entries[0].wTalentKey, 0x10) << "left in pending order";
    EXPECT_EQ(entries[1].wTalentKey, 0x20);
    // The cells point at each other only for the call above; the links are removed before the
    // fixture takes the window down.
    Cell(1)->m_vecParentSkill.Resize(0);
    Cell(2)->m_vecParentSkill.Resize(0);
}

}  // namespace
