// The domestic-affairs building windows: the level table five rows a page
// with its state texts and item cells, and the contribution window's
// accepted items, its 77/3 from the slots that qualify and its cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "RecordingRenderInterface.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "guild/GuildManager.h"
#include "pvp/KOrvanBuildingInputItemDlg.h"
#include "pvp/KOrvanDomesticAffairsBuildingInfoDlg.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/KOrvanDomesticAffairsDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"

namespace guild_building_windows_test {

// Each test starts from the same ground: an item table that knows two ids, six rank names, an
// affairs manager without buildings, and a level window whose children are added by hand instead
// of read from a layout. The tests reach the managers and the window through the pointers kept at
// the end of the class, so a child added or moved here changes what InitWindow binds for the whole
// suite.
class GuildBuildingWindowsTest : public SocialFixture {
protected:
    // The first two ids get a record in the item table below. 90 lies past the table's 64 entries,
    // so looking it up finds no item; that is the case the empty picture cell and the unsent slot
    // depend on.
    static constexpr uint32_t kKnownItem = 40, kOtherItem = 41, kUnknownItem = 90;

    GuildBuildingWindowsTest() : SocialFixture({85161}, {}) {
        OpenBridge();
        SetUIStrings({{6135, u"Page "}, {6770, u"Built"}, {6771, u"Progress %d"}});
        m_pItems = Singletons().Fresh<CItemManager>();
        // The table is indexed by item id, so it must be long enough for 40 and 41 before the loop
        // stores into those places. The places not filled stay null pointers.
        m_pItems->m_arrpItemAttr.resize(64);
        for (uint32_t id : {kKnownItem, kOtherItem}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strIconName = KBasicString(u"ICON.ITEM");
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        m_pGuild = Singletons().Fresh<CGuildManager>();
        // The names are R0 to R5, the digit made by adding r to the character '0'. Levels() gives
        // its records rank 1, which is why the tests look for "R1" in the rank column.
        for (int r = 0; r < 6; ++r) m_pGuild->m_astrRankName[r] = KBasicString(std::u16string(u"R") + char16_t(u'0' + r));
        m_pAffairs = Singletons().Fresh<CDomesticAffairsManager>();
        // The class is chosen by the name string and the cast is unchecked, so the name and the
        // type in the cast have to be changed together.
        m_pInfo = static_cast<KOrvanDomesticAffairsBuildingInfoDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanDomesticAffairsBuildingInfoDlg", 0, 0, 500, 320, 2, 0, 0));
        // This child must come first and must be a KTestWindow: it records the mouse events it
        // gets under its name, and the cancel test searches the recorded events for "first.Leave".
        static_cast<KTestWindow*>(m_pInfo->AddClientWindow(u"KTestWindow", 0, 0, 10, 10, 0, 0))->m_strName = "first";
        m_pInfo->AddClientWindow(u"KListCtrl", 10, 30, 480, 200, 0, 1);
        // The two buttons differ in nothing but position and order, so their order here decides
        // which one becomes the previous button and which the next button. InitWindow has to run
        // after the last child is added, or it would find an incomplete set.
        m_pInfo->AddClientWindow(u"KButton", 10, 270, 30, 20, 0, 0);
        m_pInfo->AddClientWindow(u"KButton", 60, 270, 30, 20, 0, 0);
        m_pInfo->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 0);
        m_pInfo->InitWindow();
        // Static text 0 has to exist before a building is set: the window writes the building's
        // name there, and the paging test reads it back as "Forge".
        m_pInfo->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
        // Whatever was sent while the windows were built is dropped, so that a test sees just the
        // messages it caused itself.
        Sent().Clear();
    }

    // n records, all open, levels 1..n; every third names no rank or item.
    static DomesticBuildingLevels Levels(int32_t n, uint32_t itemId = kKnownItem) {
        DomesticBuildingLevels out;
        for (int32_t i = 0; i < n; ++i) {
            SDomesticBuildingLevel r;
            r.byBuildingID = 4;
            r.strName = KBasicString(u"Forge");
            r.wLevel = uint16_t(i + 1);
            // The last record alone carries the maximum flag. With n = 7 that is level 7, the
            // level the paging test later shows as done while it is also the current one.
            r.bMaxLev = i + 1 == n ? 1 : 0;
            // The flag is off for i = 2, 5, 8 and so on, that is for levels 3, 6 and 9. Rank and
            // item id are filled in below even then, so an empty cell in such a row shows that the
            // window obeys the flag and not merely a missing value.
            r.ProduceBuilding = i % 3 != 2;
            r.nGuildRank = 1;
            r.nItemID = int32_t(itemId);
            r.strDescription = KBasicString(SocialU16("level " + std::to_string(i + 1)));
            r.bIsOpen = 1;
            out.push_back(r);
        }
        return out;
    }
    // Asks the cell's content object for its string, without a null check: the row and the column
    // must exist, so callers name rows of the page now shown.
    static std::u16string CellText(KListItem* row, int32_t cell) {
        KBasicString text;
        row->GetContent(cell)->GetString(text);
        return std::u16string(text.View());
    }
    // A missing button gives -1, which matches no expected state, so the test reports a failed
    // comparison instead of crashing. In these tests 0 is a button that can be pressed and 2 a
    // disabled one.
    int32_t State(KButtonBase* b) const { return b ? b->m_nButtonState : -1; }

    CItemManager* m_pItems = nullptr;
    CGuildManager* m_pGuild = nullptr;
    CDomesticAffairsManager* m_pAffairs = nullptr;
    KOrvanDomesticAffairsBuildingInfoDlg* m_pInfo = nullptr;
};

TEST_F(GuildBuildingWindowsTest, TheLevelTablePagesFiveOpenLevelsAfterTheFirst) {
    // Level 1 is not listed, so n levels fill (n - 1) / 5 pages, rounded up: 12 levels leave 11
    // rows, which make pages of 5, 5 and 1. A single level gives a page count of 0, yet page 0 is
    // still shown, empty, and its text still reads 1/1.
    struct Case {
        int32_t levels, pages;
        std::vector<int32_t> rowsByPage;
        const char16_t* lastPageText;
    } const cases[] = {
        {1, 0, {0}, u"Page 1/1"},
        {6, 1, {5}, u"Page 1/1"},
        {7, 2, {5, 1}, u"Page 2/2"},
        {12, 3, {5, 5, 1}, u"Page 3/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        // The arguments change places between the two calls: storing takes the selector 1 and then
        // building 4, while reading below takes the building first and the selector second.
        m_pAffairs->SetBuildingData(1, 4, Levels(c.levels));
        const DomesticBuildingLevels* levels = nullptr;
        // The result is a pointer to a list, not a copy of it, and the window is handed that
        // pointer. A failed lookup therefore has to end the test before SetBuildingInfo.
        ASSERT_EQ(m_pAffairs->GetBuildingData(4, 1, levels), 0);
        m_pInfo->SetBuildingInfo(levels);
        // The first number is the current level and the second its progress. Both have to be given
        // after the list, since the state column is worked out from the two together.
        m_pInfo->SetBuildingLevel(3, 40);
        EXPECT_EQ(std::u16string(m_pInfo->GetStaticText(0).View()), u"Forge");
        EXPECT_EQ(m_pInfo->m_nPageCount, c.pages);
        for (size_t page = 0; page < c.rowsByPage.size(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(m_pInfo->m_nPage, int32_t(page));
            EXPECT_EQ(m_pInfo->m_pLevelList->GetItemCount(), c.rowsByPage[page]);
            EXPECT_EQ(State(m_pInfo->m_pPrevBtn), page > 0 ? 0 : 2);
            EXPECT_EQ(State(m_pInfo->m_pNextBtn), page + 1 < c.rowsByPage.size() && c.pages > 1 ? 0 : 2);
            // The step is skipped on the last page, so the loop ends there and the page text
            // checked next is the last page's. With 12 levels it steps twice, to page 2.
            if (page + 1 < c.rowsByPage.size()) m_pInfo->OnPageDown();
        }
        EXPECT_EQ(std::u16string(m_pInfo->m_strPageText.View()), c.lastPageText);
        m_pInfo->OnPageDown();  // past the last page: stays
        EXPECT_EQ(m_pInfo->m_nPage, int32_t(c.rowsByPage.size()) - 1);
    }
    // Page 0 of seven levels: levels 2-6 against level 3 with progress 40.
    m_pAffairs->SetBuildingData(1, 4, Levels(7));
    const DomesticBuildingLevels* levels = nullptr;
    m_pAffairs->GetBuildingData(4, 1, levels);
    m_pInfo->SetBuildingInfo(levels);
    m_pInfo->SetBuildingLevel(3, 40);
    // Row r shows level r + 2. Level 2 lies below the current level 3 and is built, level 3 is
    // current and shows the 40, and levels 4 and 5 have not begun. Level 3 is also the record
    // whose item flag is off, hence its empty rank.
    struct Row {
        int32_t row;
        const char16_t* state;
        bool item;
    } const rows[] = {{0, u"Built", true}, {1, u"Progress 40", false}, {2, u"Progress 0", true}, {3, u"Progress 0", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        KListItem* row = m_pInfo->m_pLevelList->GetListItem(r.row);
        EXPECT_EQ(CellText(row, 1), r.state);
        EXPECT_EQ(CellText(row, 2), r.item ? u"R1" : u"");
        EXPECT_EQ(CellText(row, 4), SocialU16("level " + std::to_string(r.row + 2)));
    }
    // The last level at the current level and at its maximum shows done.
    m_pInfo->SetBuildingLevel(7, 99);
    // Seven levels put level 7 alone on the second page, so its row has index 0 there. Being the
    // maximum wins over being current: the cell reads "Built" and not "Progress 99".
    m_pInfo->OnPageDown();
    EXPECT_EQ(CellText(m_pInfo->m_pLevelList->GetListItem(0), 1), u"Built");
    // Item cells: a known item gives its tip, an unknown one an empty cell.
    m_pInfo->m_nPage = 0;
    // The page number was written directly, past OnPageUp and OnPageDown, so the rows have to be
    // rebuilt by hand before they are looked at.
    m_pInfo->UpdateBuildingList();
    // The item column holds a window wrapped in a list cell, not a text. The two casts take it
    // apart in turn, and each is checked because a text cell in this column would give null.
    auto* cell = dynamic_cast<KListItemWinObject*>(m_pInfo->m_pLevelList->GetListItem(0)->GetContent(3));
    ASSERT_NE(cell, nullptr);
    auto* picture = dynamic_cast<KItemPicture*>(cell->m_pWindow);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_dwItemId, kKnownItem);
    EXPECT_EQ(picture->m_nIndex, 0);
    KFormattedTextData* tip = nullptr;
    int32_t mode = 0, direction = 0;
    // The last argument picks the row, the same number the picture carries as its index. A tip
    // sets the mode to 3; a row without an item, or row 7 where the page has five, answers 1
    // instead.
    m_pInfo->QueryTipData(nullptr, &tip, &mode, &direction, 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(m_pInfo->QueryTipData(nullptr, &tip, &mode, &direction, 1), 1);  // no item cell
    EXPECT_EQ(m_pInfo->QueryTipData(nullptr, &tip, &mode, &direction, 7), 1);
    // This list goes under selector 2, so the one under selector 1 stays as it was. Its first row
    // is level 2, which does name an item, but one the table does not know.
    m_pAffairs->SetBuildingData(2, 4, Levels(3, kUnknownItem));
    m_pAffairs->GetBuildingData(4, 2, levels);
    m_pInfo->SetBuildingInfo(levels);
    // Setting a building fills the list anew, so the cell has to be fetched again rather than
    // reused from the earlier rows.
    cell = dynamic_cast<KListItemWinObject*>(m_pInfo->m_pLevelList->GetListItem(0)->GetContent(3));
    ASSERT_NE(cell, nullptr);
    // The picture window is still there for an unknown item; it just holds id 0. That is a
    // different case from level 3, where no tip is given because the record names no item at all.
    EXPECT_EQ(dynamic_cast<KItemPicture*>(cell->m_pWindow)->m_dwItemId, 0u);
    EXPECT_EQ(m_pInfo->QueryTipData(nullptr, &tip, &mode, &direction, 0), 1);
    // Hiding forgets the list; bad selectors give no list.
    m_pInfo->ShowWindow(eShow_Show, 0);
    m_pInfo->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pInfo->m_pLevels, nullptr);
    // Building 4 was stored under selectors 1 and 2. Selector 3 and building 5 were not, and each
    // missing half of the pair is enough for -1.
    EXPECT_EQ(m_pAffairs->GetBuildingData(4, 3, levels), -1);
    EXPECT_EQ(m_pAffairs->GetBuildingData(5, 1, levels), -1);
}

// A level that names a rank outside 0-5 asks the guild manager's rank lookup
// all the same: its error line is the one logged and its empty name the one
// shown.
TEST_F(GuildBuildingWindowsTest, ALevelWithARankOutOfRangeShowsTheLookupsEmptyName) {
    DomesticBuildingLevels records = Levels(3);
    // Record 1 is level 2, which becomes row 0 because the first level is not listed. Rank 9 lies
    // outside the six names the guild manager holds.
    records[1].nGuildRank = 9;
    m_pAffairs->SetBuildingData(1, 4, std::move(records));
    const DomesticBuildingLevels* levels = nullptr;
    ASSERT_EQ(m_pAffairs->GetBuildingData(4, 1, levels), 0);
    // The capture must be in place before the building is set, since the rank is looked up, and
    // the error logged, while the rows are being filled.
    KLogCapture log;
    m_pInfo->SetBuildingInfo(levels);
    ASSERT_GE(m_pInfo->m_pLevelList->GetItemCount(), 1);
    EXPECT_EQ(CellText(m_pInfo->m_pLevelList->GetListItem(0), 2), u"");
    EXPECT_TRUE(log.Contains(u"GetStrGuildRank() eRank (=9) OUT OF RANGE")) << log.Dump();
}

// The level, state, rank, item and picture cells are centred in their
// columns and the description stands at its column's left edge (the list's
// alignment codes 4 and 0); the texts are drawn plain. In a column of fixed
// width the state texts of all rows share one centre whatever their length.
TEST_F(GuildBuildingWindowsTest, TheLevelCellsAreCentredAndTheDescriptionStandsLeft) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 10.0f;  // so the texts are measured as they are set
    // The columns are made wider than the longest state text: "Progress 40" has 11 characters of
    // 10 pixels, 110 of the 120. Both state texts then fit and can be compared by their centres.
    for (int32_t column = 0; column < 5; ++column) m_pInfo->m_pLevelList->SetColumnWidth(column, 120);
    m_pAffairs->SetBuildingData(1, 4, Levels(7));
    const DomesticBuildingLevels* levels = nullptr;
    ASSERT_EQ(m_pAffairs->GetBuildingData(4, 1, levels), 0);
    m_pInfo->SetBuildingInfo(levels);
    m_pInfo->SetBuildingLevel(3, 40);
    // Row 0 (level 2) names a rank and an item, row 1 (level 3) neither.
    struct Cell {
        int32_t row, cell, align;
    } const cells[] = {{0, 0, 4}, {0, 1, 4}, {0, 2, 4}, {0, 4, 0}, {1, 0, 4}, {1, 1, 4}, {1, 2, 4}, {1, 3, 4}, {1, 4, 0}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " cell " << c.cell);
        KListItem* row = m_pInfo->m_pLevelList->GetListItem(c.row);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetContent(c.cell), nullptr);
        EXPECT_EQ(row->GetContent(c.cell)->m_nAlign, c.align);
    }
    // Filling the list may already have drawn or measured something. Clearing the record first
    // ensures that the calls found below come from this one drawing.
    renderer.ClearCalls();
    m_pInfo->m_pLevelList->RenderWindow(KPoint{0, 0}, 1);
    // Gives a copy of the first matching call. A text that was not drawn is reported with
    // ADD_FAILURE and not with an ASSERT, because an ASSERT returns without a value and this
    // lambda has to return a call.
    auto drawn = [&](const std::u16string& text) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) return call;
        ADD_FAILURE() << "not drawn";
        return EngineTestRenderer::Call{};
    };
    const auto built = drawn(u"Built");         // 50 wide
    const auto progress = drawn(u"Progress 40");  // 110 wide
    // The first argument is the left edge, so half the width is added to each: 25 for the five
    // characters of "Built" and 55 for the eleven of "Progress 40". Equal sums mean that the
    // longer text starts 30 pixels further left.
    EXPECT_EQ(built.args[0] + 25, progress.args[0] + 55) << "one centre for the column's texts";
    EXPECT_EQ(built.args[3], 0) << "plain text";
    EXPECT_EQ(drawn(u"R1").args[3], 0);
    EXPECT_EQ(drawn(u"level 2").args[3], 0);
}

// The texts drawn, where, and whether into a render target (the cached
// picture).
class PageTextRenderer : public RecordingRenderInterface {
public:
    struct Text {
        int32_t x, y;
        std::u16string text;
        bool cached;
    };
    int SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override {
        // The targets are counted, not flagged, so that text drawn after an inner target is
        // restored still counts as cached while an outer one is set.
        ++m_nTargets;
        return RecordingRenderInterface::SetRenderTarget(index, texture, flag);
    }
    int RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override {
        // A restore without a matching set must not take the count below zero. At -1 the next set
        // would bring it to 0, and text drawn into the picture would be taken for text on the
        // screen.
        if (m_nTargets > 0) --m_nTargets;
        return RecordingRenderInterface::RestoreRenderTarget(index, texture, flag);
    }
    // The two overloads differ in the type of the fifth parameter alone. Both are overridden so
    // that the text is recorded whichever one the window calls.
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, uint32_t, int32_t, int32_t) override {
        return Keep(x, y, text);
    }
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, int32_t, int32_t, int32_t) override {
        return Keep(x, y, text);
    }
    std::vector<Text> m_vecText;

private:
    int Keep(int32_t x, int32_t y, const char16_t* text) {
        // A null text has to be kept out, since a string cannot be built from a null pointer; an
        // empty one would put nothing on the screen.
        if (text && *text) m_vecText.push_back({x, y, text, m_nTargets > 0});
        return 0;
    }
    int32_t m_nTargets = 0;
};

// The page text is part of the window's cached picture, at (43, 275) of it:
// drawn when the picture is rebuilt, not again over it every frame.
TEST_F(GuildBuildingWindowsTest, ThePageTextIsDrawnIntoTheCachedPicture) {
    m_pAffairs->SetBuildingData(1, 4, Levels(7));
    const DomesticBuildingLevels* levels = nullptr;
    ASSERT_EQ(m_pAffairs->GetBuildingData(4, 1, levels), 0);
    m_pInfo->SetBuildingInfo(levels);
    m_pInfo->SetBuildingLevel(3, 40);
    // The window is moved away from the origin so that the two kinds of coordinates differ: the
    // text's (43, 275) in the picture would be (143, 325) on the screen.
    m_pInfo->MoveTo(100, 50, 0);
    m_pInfo->ShowWindow(eShow_Show, 0);
    // The picture is marked stale so that the next RenderWindow has to rebuild it. The renderer is
    // created after this and never handed to the window: its existence alone makes it the one
    // drawn to.
    m_pInfo->m_bCacheValid = 0;
    PageTextRenderer renderer;
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    // Keeps the texts that begin with "Page ", since the rebuilt picture also draws the building's
    // name and the cells of the table.
    auto pageTexts = [&] {
        std::vector<PageTextRenderer::Text> out;
        for (const PageTextRenderer::Text& t : renderer.m_vecText)
            if (t.text.rfind(u"Page ", 0) == 0) out.push_back(t);
        return out;
    };
    std::vector<PageTextRenderer::Text> drawn = pageTexts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, u"Page 1/2");
    EXPECT_TRUE(drawn[0].cached);
    EXPECT_EQ(drawn[0].x, 43);
    EXPECT_EQ(drawn[0].y, 275);
    ASSERT_TRUE(m_pInfo->m_bCacheValid);
    renderer.m_vecText.clear();
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(pageTexts().empty()) << "a valid cached picture already holds it";
    // A page change rebuilds the picture with the new text.
    m_pInfo->OnPageDown();
    // The cache flag is not touched here. The new text can appear only if turning the page has
    // itself made the picture stale.
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    drawn = pageTexts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, u"Page 2/2");
    EXPECT_TRUE(drawn[0].cached);
}

// Escape: the first child hears that the mouse left it, and the window
// (2074) hides through the manager, forgetting the building it showed.
TEST_F(GuildBuildingWindowsTest, CancellingTheLevelTableHidesItAndTellsItsFirstChild) {
    m_pAffairs->SetBuildingData(1, 4, Levels(7));
    const DomesticBuildingLevels* levels = nullptr;
    ASSERT_EQ(m_pAffairs->GetBuildingData(4, 1, levels), 0);
    m_pInfo->SetBuildingInfo(levels);
    m_pInfo->SetBuildingLevel(3, 40);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanDomesticAffairsBuildingInfoDlg::kKind, 0);
    ASSERT_FALSE(m_pInfo->IsHidden());
    // Page 1 is opened first so that the page number 0 found at the end shows a reset and not
    // simply the starting value.
    m_pInfo->OnPageDown();
    // Cleared after the window is shown and turned, so that a leave event found below comes from
    // the cancel.
    UI().ClearEvents();
    m_pInfo->OnCancel();
    const std::vector<std::string> events = UI().Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "first.Leave"), events.end());
    EXPECT_TRUE(m_pInfo->IsHidden());
    EXPECT_EQ(m_pInfo->m_pLevels, nullptr);
    EXPECT_EQ(m_pInfo->m_nPage, 0);
}

TEST_F(GuildBuildingWindowsTest, TheContributionSendsTheSlotsThatQualify) {
    auto* affairs = static_cast<KOrvanDomesticAffairsDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanDomesticAffairsDlg", 0, 0, 300, 300, 2, 0, 0));
    // The contribution window is not given these two values. It takes them from this dialog when
    // it asks for the building page again, and they come back as the 2 and 5 of the cancel message
    // at the end.
    affairs->m_byListSelector = 2;
    affairs->m_byBuildPage = 5;
    auto* input = static_cast<KOrvanBuildingInputItemDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBuildingInputItemDlg", 0, 0, 300, 200, 2, 0, 0));
    // The children go in a fixed order: a plain window, the OK button, then two plain windows.
    // Just the last two become item slots, as the slot count confirms.
    for (const char16_t* name : {u"KWindowBase", u"KButton", u"KWindowBase", u"KWindowBase"})
        input->AddClientWindow(name, 0, 0, 32, 32, 0, 0);
    input->InitWindow();
    ASSERT_EQ(input->GetSlotCount(), 2);
    // Only registered ids go in, each registered once.
    input->AddItemID(kKnownItem);
    // The repeat of id 40 adds nothing, while 90 is taken although the item table has no record of
    // it. That leaves two ids in the list.
    input->AddItemID(kKnownItem);
    input->AddItemID(kUnknownItem);
    EXPECT_EQ(input->m_vecItemIDs.size(), 2u);
    SDragData drag;
    drag.m_dwItemId = kKnownItem;
    EXPECT_EQ(input->CheckCorrectItem(&drag), 1);
    drag.m_dwItemId = kOtherItem;
    EXPECT_EQ(input->CheckCorrectItem(&drag), 0);
    SDomesticBuildingLevel building;
    building.byBuildingID = 4;
    building.wLevel = 0x0203;  // the low byte travels
    input->SetBuildingRecord(&building);
    // The payload has four zero bytes, the two item ids in four bytes each, the two counts in one
    // byte each, a 2, building 4, the level's low byte 3 and three zeros. A slot that does not
    // qualify keeps its place with id 0 and count 0, so "first unknown" still has item 40 second,
    // with its count of 5.
    struct Case {
        const char* what;
        uint32_t firstId, firstCount, secondId, secondCount;
        std::vector<uint8_t> payload;  // empty: nothing sent
    } const cases[] = {
        {"both", kKnownItem, 3, kOtherItem, 1,
         {0, 0, 0, 0, 40, 0, 0, 0, 41, 0, 0, 0, 3, 1, 2, 4, 3, 0, 0, 0}},
        {"second empty", kKnownItem, 2, 0, 0, {0, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 4, 3, 0, 0, 0}},
        {"first unknown", kUnknownItem, 2, kKnownItem, 5,
         {0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 0, 5, 2, 4, 3, 0, 0, 0}},
        {"count 0", kKnownItem, 0, 0, 0, {}},
        {"none", 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UI().Manager()->ShowDialog(eShow_Show, KOrvanBuildingInputItemDlg::kKind, 0);
        // The count is packed above the low byte, the shift binding before the or: a count of 3
        // gives 3 * 256 + 10 = 778. The low bytes 10 and 11 keep the two slots apart. The item is
        // placed without the check a drag goes through, so id 41 gets in although CheckCorrectItem
        // refuses it.
        input->DirectSetItemData(c.firstCount << 8 | 10, c.firstId, 0);
        input->DirectSetItemData(c.secondCount << 8 | 11, c.secondId, 1);
        Sent().Clear();
        input->OnOK();
        EXPECT_TRUE(SentOf(77).empty());  // the box asks first
        // Answer 16 declines: nothing is sent and the window stays open with its slots filled.
        // Answer 8 confirms, and it closes the window even when no slot qualified and nothing goes
        // out.
        KOrvanBuildingInputItemDlg::OnConfirm(input, 16, 0, nullptr, 0);
        EXPECT_TRUE(SentOf(77).empty());
        EXPECT_FALSE(input->IsHidden());
        KOrvanBuildingInputItemDlg::OnConfirm(input, 8, 0, nullptr, 0);
        EXPECT_TRUE(input->IsHidden());
        const std::vector<SSentGameMessage> sent = SentOf(77);
        if (c.payload.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (SSentGameMessage{2, 77, 3, c.payload}));
        }
    }
    // Hiding forgot the ids; cancel asks for the building page again.
    EXPECT_TRUE(input->m_vecItemIDs.empty());
    // The last case left the window hidden, so it is shown once more before the cancel, and the
    // messages sent so far are dropped.
    UI().Manager()->ShowDialog(eShow_Show, KOrvanBuildingInputItemDlg::kKind, 0);
    Sent().Clear();
    input->OnCancel();
    EXPECT_TRUE(input->IsHidden());
    ASSERT_EQ(SentOf(77).size(), 1u);
    EXPECT_EQ(SentOf(77)[0], (SSentGameMessage{2, 77, 2, {2, 5, 0, 0}}));
}

// The sample tree's layouts of both windows: every child the windows bind
// is there, so the windows open in the game and not only here.
TEST_F(GuildBuildingWindowsTest, TheSampleTreeLaysOutBothWindows) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of building a string from the stream.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cuts one window's element out of the file and renames its opening tag to a dialog of that
    // class, keeping the other attributes and the children. A kind that is not in the file gives
    // an empty string, which the caller asserts on before loading.
    auto layout = [&](const std::string& kind) {
        const std::string head = "<Window Kind=\"" + kind + "\"";
        const size_t start = all.find(head);
        if (start == std::string::npos) return std::string();
        std::string text = all.substr(start, all.find("</Window>", start) - start);
        text.replace(0, head.size(), "<Dialog Class=\"" + kind + "\"");
        return "<Layout>" + text + "</Dialog></Layout>";
    };
    // One window of a kind at a time: the sample's takes the fixture's place.
    UI().Manager()->DestroyKDialog(m_pInfo);
    // The fixture's pointer is cleared because the window it named has just been destroyed.
    m_pInfo = nullptr;
    const std::string infoLayout = layout("KOrvanDomesticAffairsBuildingInfoDlg");
    ASSERT_FALSE(infoLayout.empty());
    std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), infoLayout, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    // The cast is checked here, unlike in the fixture, because the class comes from the file's
    // text; a wrong one gives null.
    auto* info = dynamic_cast<KOrvanDomesticAffairsBuildingInfoDlg*>(made[0]);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDialogKind(), 2074);
    EXPECT_NE(info->m_pLevelList, nullptr);
    EXPECT_NE(info->m_pPrevBtn, nullptr);
    EXPECT_NE(info->m_pNextBtn, nullptr);
    EXPECT_NE(info->m_pKeptChild, nullptr);
    m_pAffairs->SetBuildingData(1, 4, Levels(7));
    const DomesticBuildingLevels* levels = nullptr;
    ASSERT_EQ(m_pAffairs->GetBuildingData(4, 1, levels), 0);
    info->SetBuildingInfo(levels);
    info->SetBuildingLevel(3, 40);
    EXPECT_EQ(info->m_pLevelList->GetItemCount(), 5);

    const std::string inputLayout = layout("KOrvanBuildingInputItemDlg");
    ASSERT_FALSE(inputLayout.empty());
    made = LoadLayoutText(UI().Manager(), inputLayout, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* input = dynamic_cast<KOrvanBuildingInputItemDlg*>(made[0]);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetDialogKind(), 2075);
    EXPECT_NE(input->m_pOKButton, nullptr);
    ASSERT_EQ(input->GetSlotCount(), 2);
    // The slots stand in the window, beside the anchor.
    for (int32_t slot = 0; slot < 2; ++slot) {
        // The edges are compared in the window's own coordinates, so a slot fits when its position
        // plus its size stays within the window's width and height.
        const KWindowBase* picture = input->GetSlotWindow(slot);
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(picture->m_nX, 0);
        EXPECT_LE(picture->m_nX + picture->m_nWidth, input->m_nWidth);
        EXPECT_LE(picture->m_nY + picture->m_nHeight, input->m_nHeight);
    }
}

}  // namespace guild_building_windows_test
