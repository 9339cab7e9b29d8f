// The extra and husband-and-wife skill pages (grid places, the two group
// titles) and the level selector (its row, mirrored at the right edge, the
// drags it gives, a level dropped on the shortcut bar) and the cell's macro
// drags.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/KOrvanCharStateDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "pets/KOrvanPetSkillInfoDlg.h"

#include "BackPictureTestSupport.h"
#include "SkillTreeTestSupport.h"
#include "guild/GuildSkillManager.h"
#include "skills/PlayerShortcut.h"
#include "skills/KAcceleratePicture.h"
#include "skills/PlayerSkillState.h"
#include "ui/KDragDrop.h"
#include "ui/KGameButtons.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KTip.h"

namespace {

class SkillPagesTest : public SkillTreeWindowTest {
protected:
    void Skill(uint16_t id, uint8_t level, int32_t page) {
        auto* s = new SSkillAttr;
        s->wSkillID = id;
        s->byLev = level;
        s->nSkillPage = page;
        s->strIconName = KBasicString(u"ICON.S");
        m_pSkills->m_mapSkill.InsertUniqueResize(s->GetKey(), s);
    }
    // Opens a window whose tree page is 'columns' squares wide.
    KOrvanSkillTreeDlg* OpenWide(uint8_t columns) {
        Tree(columns, 3);
        Square(0, 0, 0, Talent(1, 1));
        return Open();
    }
    // The extra page's one cell, for skill 160 ("Ember" at level 2; level 1
    // too) registered at level 2, in a window with one talent; null when the
    // page shows another count of cells.
    KSkillInfo* EmberCell() {
        Skill(160, 2, 0);
        Skill(160, 1, 0);
        m_pSkills->GetSkillData(160, 2)->strName = KBasicString(u"Ember");
        m_Player.RegisterExtraSkill(160, 2);
        Square(0, 0, 0, Talent(1, 2));
        if (!Open()) return nullptr;
        KExtraSkillPage* page = m_pDlg->m_pExtraSkillPage;
        page->Construct(nullptr);
        return page->m_vecSkillInfo.Count() == 1 ? page->m_vecSkillInfo[0] : nullptr;
    }
    // The one cell of the extra page, for the extra skill the player has
    // registered (null when the page shows another count of cells).
    KSkillInfo* OnlyExtraCell() {
        if (!OpenWide(8)) return nullptr;
        KExtraSkillPage* page = m_pDlg->m_pExtraSkillPage;
        page->Construct(nullptr);
        return page->m_vecSkillInfo.Count() == 1 ? page->m_vecSkillInfo[0] : nullptr;
    }
};

TEST_F(SkillPagesTest, TheGridPlacesCellsByTheUsableWidth) {
    const struct {
        int32_t width, columns, margin, firstX;
    } cases[] = {{79, 0, 0, 0}, {80, 1, -3, 12}, {110, 1, 12, 27}, {230, 4, -3, 12}, {320, 5, 17, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const SSkillPageGrid grid = SSkillPageGrid::For(c.width);
        EXPECT_EQ(grid.nColumns, c.columns);
        if (c.columns == 0) continue;
        EXPECT_EQ(grid.nMargin, c.margin);
        EXPECT_EQ(grid.X(0), c.firstX);
        EXPECT_EQ(grid.X(c.columns), c.firstX) << "the next row starts again";
        EXPECT_EQ(grid.Y(c.columns, 0), 78);
    }
}

TEST_F(SkillPagesTest, TheExtraPageGroupsByTheSkillPageAndPlacesTheSecondTitle) {
    struct Case {
        const char* name;
        int firstGroup, otherGroup;
        bool firstTitle;
        int32_t titleY, groupBY;
    };
    // Tree 8 squares wide: page 256, a = 226, four columns, margin 10.
    const Case cases[] = {
        {"three of page 1", 3, 2, true, 136, 28 + 66},
        {"five of page 1", 5, 1, true, 50 + 78 + 28 + 2 * 80, 28 + 2 * 66},
        {"none of page 1", 0, 2, false, 70, 28},
    };
    uint16_t nextId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.SkillAreaState().m_vecExtraSkill.Resize(0);
        uint16_t id = nextId;
        for (int i = 0; i < c.firstGroup; ++i, ++id) {
            Skill(id, 1, 1);
            m_Player.RegisterExtraSkill(id, 1);
        }
        for (int i = 0; i < c.otherGroup; ++i, ++id) {
            Skill(id, 1, 0);
            m_Player.RegisterExtraSkill(id, 1);
        }
        Skill(id, 1, 4);  // a husband-and-wife skill: on neither group
        m_Player.RegisterExtraSkill(id, 1);
        ASSERT_NE(OpenWide(8), nullptr);
        KExtraSkillPage* page = m_pDlg->m_pExtraSkillPage;
        page->Construct(nullptr);
        ASSERT_EQ(page->m_vecSkillInfo.Count(), c.firstGroup + c.otherGroup);
        EXPECT_EQ(!m_pDlg->m_pExtraSkillTitle->IsHidden(), c.firstTitle);
        EXPECT_FALSE(m_pDlg->m_pExNormalSkillTitle->IsHidden());
        EXPECT_EQ(m_pDlg->m_pExNormalSkillTitle->m_nX, 47);
        EXPECT_EQ(m_pDlg->m_pExNormalSkillTitle->m_nY, c.titleY);
        EXPECT_EQ(page->m_vecSkillInfo[c.firstGroup]->m_nY, c.groupBY);
        EXPECT_EQ(page->m_vecSkillInfo[0]->m_nX, 25);
        EXPECT_EQ(page->m_vecSkillInfo[1]->m_nX, 75);
        UI().Manager()->DestroyKDialog(m_pDlg);
        m_pDlg = nullptr;
        nextId = uint16_t(nextId + 20);
    }
}

// Without a main player the extra skill list is empty: the page makes no
// cell and hides both group titles, as for a player who holds none.
TEST_F(SkillPagesTest, WithoutAMainPlayerTheExtraPageHidesBothTitles) {
    Skill(100, 1, 1);
    m_Player.RegisterExtraSkill(100, 1);
    Skill(101, 1, 0);
    m_Player.RegisterExtraSkill(101, 1);
    ASSERT_NE(OpenWide(8), nullptr);
    KExtraSkillPage* page = m_pDlg->m_pExtraSkillPage;
    page->Construct(nullptr);
    ASSERT_EQ(page->m_vecSkillInfo.Count(), 2);
    ASSERT_FALSE(m_pDlg->m_pExtraSkillTitle->IsHidden());
    ASSERT_FALSE(m_pDlg->m_pExNormalSkillTitle->IsHidden());
    m_Main.Set(nullptr);
    page->Construct(nullptr);
    EXPECT_EQ(page->m_vecSkillInfo.Count(), 0);
    EXPECT_TRUE(m_pDlg->m_pExtraSkillTitle->IsHidden());
    EXPECT_TRUE(m_pDlg->m_pExNormalSkillTitle->IsHidden());
    m_Main.Set(&m_Player);
}

TEST_F(SkillPagesTest, AnExtraSkillRegisteredAtLevelThreeOffersOnlyLevelThree) {
    Skill(120, 3, 0);
    m_Player.RegisterExtraSkill(120, 3);
    KSkillInfo* cell = OnlyExtraCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_byMaxLv, 3);
    EXPECT_EQ(cell->m_byMinLv, 2);
    EXPECT_TRUE(cell->m_pAddBtn->IsHidden()) << "a plain cell is never addable";
    EXPECT_EQ(cell->QueryTipData(cell, nullptr, nullptr, nullptr, 0), 1) << "no tip: the selector opens";
    KSkillLvSelector* selector = m_pDlg->m_pSkillLvSelector;
    ASSERT_EQ(selector->m_vecLvIcon.Count(), 1);
    EXPECT_EQ(selector->m_vecLvIcon[0]->m_byIndex, 3);
    EXPECT_EQ(m_pDlg->m_byShadeFade, 1) << "the shade fades in";
    selector->OnLeaveWindow();
    EXPECT_TRUE(selector->IsHidden());
    EXPECT_EQ(m_pDlg->m_byShadeFade, 2);
}

TEST_F(SkillPagesTest, TheHusbandWifePageListsTheTableSkillsOfPageFour) {
    Skill(130, 2, 4);
    Skill(131, 1, 0);  // listed, but not of page 4
    m_pSkills->m_vecHusbandWifeSkill.PushBack(SHusbandWifeSkill{130, 2, 0});
    m_pSkills->m_vecHusbandWifeSkill.PushBack(SHusbandWifeSkill{131, 1, 0});
    m_pSkills->m_vecHusbandWifeSkill.PushBack(SHusbandWifeSkill{132, 1, 0});  // no record
    ASSERT_NE(OpenWide(8), nullptr);
    KHusbandWifeSkillPage* page = m_pDlg->m_pHusbandWifeSkillPage;
    ASSERT_EQ(page->m_vecSkillInfo.Count(), 1);
    EXPECT_EQ(page->m_vecSkillInfo[0]->m_wSkillID, 130);
    EXPECT_EQ(page->m_vecSkillInfo[0]->m_nY, 28);
}

TEST_F(SkillPagesTest, TheSelectorRowRunsRightOrMirroredAtTheScreenEdge) {
    Tree(32, 4);
    Square(1, 1, 0, Talent(1, 5, {}, 140));
    Square(31, 1, 0, Talent(2, 5, {}, 141));
    Learned(0, {0x14, 0x24});
    ASSERT_NE(Open(), nullptr);
    m_pDlg->SetRelativePos(0, 0);
    KSkillLvSelector* selector = m_pDlg->m_pSkillLvSelector;
    struct Case {
        uint16_t base;
        bool flipped;
        int32_t firstIconX;
    };
    const Case cases[] = {{1, false, 0}, {2, true, 5 * 35 + 4 - 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        KSkillInfo* cell = Cell(c.base);
        EXPECT_EQ(cell->QueryTipData(cell, nullptr, nullptr, nullptr, 0), 1);
        ASSERT_EQ(selector->m_vecLvIcon.Count(), 5);
        EXPECT_EQ(selector->IsFlipped(), c.flipped);
        EXPECT_EQ(selector->m_nWidth, 5 * 35 + 4);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(selector->m_vecLvIcon[i]->m_byIndex, 5 - i) << "highest level first";
            EXPECT_EQ(selector->m_vecLvIcon[i]->m_nX, c.flipped ? c.firstIconX - 35 * i : 35 * i);
        }
        const KPoint at = cell->GetWindowPos();
        EXPECT_EQ(selector->GetWindowPos().x, at.x + 9 + (c.flipped ? 35 - 4 * 35 - 35 : 0));
    }
}

TEST_F(SkillPagesTest, DragsFromTheSelectorAndTheCellLandWhereTheyShould) {
    Square(0, 0, 0, Talent(0x309, 4, {}, 150));  // keys 0x3090-0x3093: a macro talent
    Square(2, 0, 0, Talent(4, 3, {}, 151));
    Learned(0, {0x3091, 0x42});
    ASSERT_NE(Open(), nullptr);
    KSkillLvSelector* selector = m_pDlg->m_pSkillLvSelector;
    SDragData drag;
    // The macro talent: refused from the selector, macro 2 from the cell.
    selector->SetSkill(Cell(0x309), m_pDlg);
    EXPECT_EQ(selector->AskDragData(2, &drag), 0);
    EXPECT_EQ(Cell(0x309)->AskDragData(0, &drag), 1);
    EXPECT_EQ(drag.m_wDragType, KSkillInfo::kDragMacro);
    EXPECT_EQ(drag.m_dwItemId, 2u);
    // A skill talent: from the selector as the skill at the level.
    EXPECT_EQ(Cell(4)->AskDragData(0, &drag), 0) << "not a macro";
    selector->SetSkill(Cell(4), m_pDlg);
    drag.Clear();
    ASSERT_EQ(selector->AskDragData(2, &drag), 1);
    EXPECT_EQ(drag.m_wDragType, KSkillInfo::kDragSkill);
    EXPECT_EQ(drag.m_dwItemId, 151u);
    EXPECT_EQ(drag.m_wSlotIndex, 2);
    EXPECT_EQ(drag.m_pSourceWindow, selector);
    EXPECT_EQ(selector->m_bDragging, 1);
    selector->OnLeaveWindow();
    EXPECT_FALSE(selector->IsHidden()) << "kept while dragging";
    // Dropped on the bar: the shortcut set keeps the skill at that level.
    CPlayerShortcut bar(&m_Player);
    bar.AddLinkData(0, 3, uint8_t(drag.m_wDragType), drag.m_dwItemId, uint8_t(drag.m_wSlotIndex));
    SDragData back;
    ASSERT_EQ(bar.GetShortcutData(0, 3, back), 0);
    EXPECT_EQ(back.m_wDragType, KSkillInfo::kDragSkill);
    EXPECT_EQ(back.m_dwItemId, 151u);
    EXPECT_EQ(back.m_wSlotIndex, 2);
    selector->OnDropped(&drag, KPoint{0, 0}, 1, 0);
    EXPECT_EQ(selector->m_bDragging, 0);
    EXPECT_TRUE(selector->IsHidden());
}

// A guild member's own skill (a guild skill row of kind 1) is a macro: the
// plain cell drags it as macro 9 and the level selector refuses it; a guild
// skill of the guild (kind 0) goes the other way.
TEST_F(SkillPagesTest, AMembersOwnGuildSkillDragsAsAMacroFromTheCellOnly) {
    Skill(140, 2, 0);
    Skill(140, 1, 0);
    m_Player.RegisterExtraSkill(140, 2);
    KSkillInfo* cell = OnlyExtraCell();
    ASSERT_NE(cell, nullptr);
    KSkillLvSelector* selector = m_pDlg->m_pSkillLvSelector;
    CGuildSkillManager* rows = Singletons().Fresh<CGuildSkillManager>();
    for (const int32_t kind : {1, 0}) {
        SCOPED_TRACE(kind);
        rows->Clear();
        SGuildSkillRow row;
        row.wSkillID = 140;
        row.byLevel = 2;
        row.nKind = kind;
        rows->SetGuildSkill(row);
        SDragData drag;
        EXPECT_EQ(cell->AskDragData(0, &drag), kind == 1 ? 1 : 0);
        if (kind == 1) {
            EXPECT_EQ(drag.m_wDragType, KSkillInfo::kDragMacro);
            EXPECT_EQ(drag.m_dwItemId, KSkillInfo::kMacroGuildSkill);
            EXPECT_EQ(drag.m_pSourceWindow, cell);
        }
        selector->SetSkill(cell, m_pDlg);
        drag.Clear();
        EXPECT_EQ(selector->AskDragData(2, &drag), kind == 1 ? 0 : 1);
        selector->OnDropped(&drag, KPoint{0, 0}, 1, 0);
    }
}

// The texts of a tip run by run; a new line as "|".
std::vector<std::u16string> TipRuns(const KFormattedTextData& tip) {
    std::vector<std::u16string> out;
    for (const SFormattedTextItem* item : tip.m_vecItems)
        out.push_back(item->m_nType == SFormattedTextItem::eNewLine ? std::u16string(u"|")
                                                                    : std::u16string(item->m_strText.View()));
    return out;
}

TEST_F(SkillPagesTest, TipsOfPlainAndTalentCells) {
    Skill(160, 2, 0);
    m_pSkills->GetSkillData(160, 2)->strName = KBasicString(u"Ember");
    m_Player.RegisterExtraSkill(160, 2);
    Square(0, 0, 0, Talent(1, 2));
    ASSERT_NE(Open(), nullptr);
    SetUIStrings({{21062, u"Extra skill"}, {14160, u"Level %d %s"}});
    m_pDlg->m_pExtraSkillPage->Construct(nullptr);
    KSkillInfo* plain = m_pDlg->m_pExtraSkillPage->m_vecSkillInfo[0];
    struct Case {
        const char* name;
        KSkillInfo* cell;
        uint8_t level;
        bool debug;
        std::vector<std::u16string> runs;  // empty: no tip
    };
    const Case cases[] = {
        // The title, then the skill's own tip (its name line first).
        {"plain cell", plain, 2, false, {u"Extra skill", u"|", u"Ember"}},
        {"plain cell, debug: the level line, the stray %s read as text, ends the tip", plain, 2, true,
         {u"Extra skill", u"|", u"Ember"}},
        {"plain cell, a level without a record", plain, 1, false, {}},
        {"talent at level 0: the level-1 row's talent tip", Cell(1), 0, false, {u"|", u"Talent1"}},
        {"talent past its rows", Cell(1), 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLevel().Show(c.debug);
        KOrvanTipReferenceData* tip = c.cell->GenerateTipData(c.level, true);
        if (c.runs.empty()) {
            EXPECT_EQ(tip, nullptr);
            continue;
        }
        ASSERT_EQ(tip, &m_pDlg->m_TipData);
        std::vector<std::u16string> runs = TipRuns(*tip);
        ASSERT_GE(runs.size(), c.runs.size());
        EXPECT_EQ(std::vector<std::u16string>(runs.begin(), runs.begin() + c.runs.size()), c.runs);
        if (c.debug) EXPECT_EQ(runs.back(), u"Level 2 %s");
        if (c.cell == plain) EXPECT_EQ(tip->m_vecItems[0]->m_Color, KColor(255, 255, 180, 0));
    }
}

// A plain skill cell of the character window builds its tip in that
// window's tip builder, under the character window's title line; owners
// without a builder give no tip.
// The first three runs of a tip: its title, the line break, the skill's name.
std::vector<std::u16string> TitleRuns(const KFormattedTextData& tip) {
    std::vector<std::u16string> runs = TipRuns(tip);
    runs.resize(std::min<size_t>(runs.size(), 3));
    return runs;
}

TEST_F(SkillPagesTest, APlainCellOfTheCharacterWindowTipsThroughItsBuilder) {
    KSkillInfo* plain = EmberCell();
    ASSERT_NE(plain, nullptr);
    SetUIStrings({{21062, u"Extra skill"}, {21143, u"Character skill"}});
    KOrvanCharStateDlg character;
    plain->UpdateIconInfo(160, &character);
    KOrvanTipReferenceData* tip = plain->GenerateTipData(2, true);
    ASSERT_EQ(tip, &character.m_TipData);
    EXPECT_EQ(TitleRuns(*tip), (std::vector<std::u16string>{u"Character skill", u"|", u"Ember"}));
    plain->UpdateIconInfo(160, m_pDlg->m_pExtraSkillPage);  // a page: no builder of its own
    EXPECT_EQ(plain->GenerateTipData(2, true), nullptr);
}

// The windows of plain skill cells keep a level selector and a tip builder
// of their own: a hovered cell opens the owner's selector (made as the
// owner's child on first use) and tips through the owner's builder, under
// the owner's title; the pet skill window hands out no tip.
TEST_F(SkillPagesTest, PlainCellsOfOtherWindowsOpenTheirOwnersSelectorAndTipThroughItsBuilder) {
    KSkillInfo* plain = EmberCell();
    ASSERT_NE(plain, nullptr);
    SetUIStrings({{21143, u"Character skill"}, {21207, u"Guild skill"}});
    KOrvanCharStateDlg character;
    KOrvanCharStateExtendDlg characterExtend;
    KOrvanGuildSetupDlg guild;
    KOrvanGuildSetupDlg_CN guildCN;
    KOrvanPetSkillInfoDlg pet;
    const struct {
        const char* name;
        KDialogBase* owner;
        ISkillCellOwner* cells;
        const char16_t* title;  // null: no tip
    } cases[] = {
        {"character window", &character, &character, u"Character skill"},
        {"extended character window", &characterExtend, &characterExtend, u"Character skill"},
        {"guild setup", &guild, &guild, u"Guild skill"},
        {"new guild setup", &guildCN, &guildCN, u"Guild skill"},
        {"pet skill window", &pet, &pet, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plain->UpdateIconInfo(160, c.owner);
        KFormattedTextData* data = nullptr;
        int32_t start = 0, direction = 0;
        EXPECT_EQ(plain->QueryTipData(plain, &data, &start, &direction, 0), 1);
        auto* selector = dynamic_cast<KSkillLvSelector*>(c.cells->m_pCellLvSelector);
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->m_pParent, c.owner);
        EXPECT_FALSE(selector->IsHidden());
        EXPECT_EQ(selector->m_pSkillInfo, plain);
        EXPECT_EQ(selector->m_vecLvIcon.Count(), 1);  // an extra skill offers its own level
        EXPECT_TRUE(m_pDlg->m_pSkillLvSelector->IsHidden()) << "the skill tree's own selector stays closed";
        // A second hover reuses the owner's selector.
        selector->OnDropped(nullptr, KPoint{0, 0}, 1, 0);
        plain->QueryTipData(plain, &data, &start, &direction, 0);
        EXPECT_EQ(c.cells->m_pCellLvSelector, selector);
        KOrvanTipReferenceData* tip = plain->GenerateTipData(2, true);
        if (!c.title) {
            EXPECT_EQ(tip, nullptr);
            continue;
        }
        ASSERT_EQ(tip, c.cells->SkillCellTipBuilder());
        EXPECT_EQ(TitleRuns(*tip), (std::vector<std::u16string>{c.title, u"|", u"Ember"}));
    }
}

// Every cell's tip is of kind 3, whatever kind the query brought (a window
// asked before the cell may have set another), also when it gives no tip.
TEST_F(SkillPagesTest, ACellsTipIsOfKindThreeWhateverTheQueryBrought) {
    KSkillInfo* plain = EmberCell();
    ASSERT_NE(plain, nullptr);
    KSkillInfo* talent = Cell(1);
    ASSERT_NE(talent, nullptr);
    const struct {
        const char* name;
        KSkillInfo* cell;
        int32_t request;
    } cases[] = {
        {"talent cell, its tip", talent, 1},
        {"talent cell, another request", talent, 0},
        {"talent cell, no request", talent, -1},
        {"plain cell, its tip", plain, 1},
        {"plain cell, the selector opens", plain, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KFormattedTextData* data = nullptr;
        int32_t start = eTipStart_AnchorPoint, direction = 0;
        c.cell->QueryTipData(c.cell, &data, &start, &direction, c.request);
        EXPECT_EQ(start, eTipStart_CursorColumn);
    }
}

// Learning sets the hover look of a talent cell's icon by the skill the
// talent grants; a plain cell keeps the look its icon has; an unlearned
// cell of either kind shows none.
TEST_F(SkillPagesTest, LearningSetsTheHoverLookOfTalentCellsOnly) {
    KSkillInfo* plain = EmberCell();
    ASSERT_NE(plain, nullptr);
    KSkillInfo* talent = Cell(1);  // a talent without skill
    ASSERT_NE(talent, nullptr);
    const struct {
        const char* name;
        KSkillInfo* cell;
        uint8_t level;
        int32_t hover;  // the icon's look after SetMaxLv, from a look of 1
    } cases[] = {
        {"plain cell learned: kept", plain, 2, 1},
        {"plain cell at level 0: none", plain, 0, 0},
        {"talent without skill learned: none", talent, 1, 0},
        {"talent locked: none", talent, KSkillInfo::kLocked, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.cell->m_pIcon->SetShowMouseHover(1);
        c.cell->SetMaxLv(c.level);
        EXPECT_EQ(c.cell->m_pIcon->m_bShowMouseHover, c.hover);
    }
}

// What a cell draws, read from the renderer: a talent cell's frame at the
// cell's own place in the pass that fills the cache (and directly while
// the cell has no cache), the lock picture of any locked cell, plain or
// talent, 5 pixels in from the corner in the direct pass only; and the
// level selector's back picture 7 pixels round its icons, 46 high, in
// every pass but the cache's.
TEST_F(SkillPagesTest, CellFramesTheLockAndTheSelectorBackAreDrawnWhereTheyBelong) {
    Square(1, 1, 0, Talent(3, 2));
    Square(3, 1, 0, Talent(4, 1, {0x30}));
    KSkillInfo* plain = EmberCell();  // the window opens with both talents
    ASSERT_NE(plain, nullptr);
    KSkillInfo* root = Cell(3);
    KSkillInfo* child = Cell(4);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->IsLocked());
    const KPoint origin{100, 200};
    const struct {
        const char* name;
        KSkillInfo* cell;
        int32_t pass;
        int32_t cached;
        bool frame, lock;
        bool lockFirst = false;  // the cell is put at the locked level for the row
    } cases[] = {
        {"open cell, cache pass", root, 1, 0, true, false},
        {"open cell, direct pass, cached", root, 0, 1, false, false},
        {"locked cell, cache pass", child, 1, 0, true, false},
        {"locked cell, direct pass, cached", child, 0, 1, false, true},
        {"locked cell, direct pass, no cache yet", child, 0, 0, true, true},
        {"plain cell at the locked level, direct pass: the lock, no frame", plain, 0, 1, false, true, true},
        {"plain cell at the locked level, cache pass: nothing", plain, 1, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTestRenderer renderer;
        const uint8_t level = c.cell->m_byMaxLv;
        if (c.lockFirst) c.cell->m_byMaxLv = KSkillInfo::kLocked;
        c.cell->m_bCached = c.cached;
        c.cell->RenderWindow(origin, c.pass);
        c.cell->m_byMaxLv = level;
        const double x = origin.x + c.cell->m_nX, y = origin.y + c.cell->m_nY;
        if (c.frame) {
            EXPECT_TRUE(DrewTileAt(renderer, u"NSKILL.SKI021", x, y)) << "the small frame: no points to spend";
            const STileExtent extent = TileExtent(renderer, u"NSKILL.SKI021");
            EXPECT_DOUBLE_EQ(extent.right, x + 48);
            EXPECT_DOUBLE_EQ(extent.bottom, y + 48);
        } else {
            EXPECT_TRUE(TilePlaces(renderer, u"NSKILL.SKI021").empty());
        }
        if (c.lock)
            EXPECT_TRUE(DrewTileAt(renderer, u"NSKILL.SKI028", x + 5, y + 5));
        else
            EXPECT_TRUE(TilePlaces(renderer, u"NSKILL.SKI028").empty());
    }
    KSkillLvSelector* selector = m_pDlg->m_pSkillLvSelector;
    ASSERT_TRUE(GiveBackPicture(selector, u"SEL.BACK", 64, 46));
    plain->QueryTipData(plain, nullptr, nullptr, nullptr, 0);
    ASSERT_FALSE(selector->IsHidden());
    for (int32_t pass : {0, 1, 2}) {
        SCOPED_TRACE(pass);
        EngineTestRenderer renderer;
        selector->RenderWindow(origin, pass);
        if (pass == 1) {
            EXPECT_TRUE(TilePlaces(renderer, u"SEL.BACK").empty());
            continue;
        }
        const double x = origin.x + selector->m_nX - 7, y = origin.y + selector->m_nY - 7;
        EXPECT_TRUE(DrewTileAt(renderer, u"SEL.BACK", x, y));
        const STileExtent extent = TileExtent(renderer, u"SEL.BACK");
        EXPECT_DOUBLE_EQ(extent.right, x + selector->m_nWidth + 7);
        EXPECT_DOUBLE_EQ(extent.bottom, y + 46);
    }
}

TEST_F(SkillPagesTest, MacroRangesOfTalentKeys) {
    const struct {
        uint16_t key;
        int32_t macro;
    } cases[] = {{0x308F, 0}, {0x3090, 2}, {0x3093, 2}, {0x3094, 0}, {0x30A1, 3}, {0x30A2, 0},
                 {0x4380, 4}, {0x439F, 5}, {0x43A0, 6}, {0x43B5, 7}, {0x43CF, 8}, {0x43D0, 0}};
    for (const auto& c : cases) EXPECT_EQ(KSkillInfo::MacroOfTalentKey(c.key), c.macro) << std::hex << c.key;
}

}  // namespace
