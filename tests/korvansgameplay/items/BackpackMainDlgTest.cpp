// The backpack window: binding its layout by child order, tabs, icons less
// lent amounts, selection, the sort cycle, texts, commands, tips, drag and
// drop and the drag counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "world/UpdateInfoMessages.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "base/SysFunctionManager.h"

namespace {

// The window's children in order: close, 8 tabs, 4 upgrade buttons, drop,
// sort, 20 icons, the forbidden board, help, the mall link.
std::string BackpackLayout(int32_t children = 38) {
    return BackpackWindowLayout("KOrvanBackpackMainDlg", "KAcceleratePicture", children);
}

constexpr uint32_t kOre = 500, kHerb = 501, kNoRecord = 777, kSword = 502;

class BackpackMainDlgTest : public GameTestFixture {
protected:
    BackpackMainDlgTest() {
        // Groups by dialog kind >> 8: 3 the backpack and its pages, 4 the
        // storage, 5 the shop, 8 the guild storage.
        UI().Layouts({{8, 24, 24, 24, 16, 8, 40, 8, 16, 0}});
        Singletons().Fresh<CTipManager>();
        m_pGame = Singletons().Fresh<KOrvansWindowManager>();
        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(kItemIdSlots);
        for (uint32_t id : {kOre, kHerb, kSword}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strItemName = u"Thing";
            attr->strIconName = u"ICONS.ORE";
            attr->wClassify = id == kSword ? 1 : 300;
            attr->byMaxStack = 20;
            attr->dwSystemFunctionFlag = id == kSword ? 0u : uint32_t(ESFF_Pushable);
            items->m_arrpItemAttr[id] = std::move(attr);
        }
        m_pItems = items;
        Area().SetMaxArea(140);
        for (int32_t p = 0; p < 7; ++p) Area().SetLoadedPageData(p);
        m_pMain->m_qwObjectId = 77;
        m_MainScope.Set(m_pMain.get());
        m_pBackpack = Load(BackpackLayout());
    }

    KOrvanBackpackMainDlg* Load(const std::string& layout) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        return dialogs.size() == 1 ? dynamic_cast<KOrvanBackpackMainDlg*>(dialogs[0]) : nullptr;
    }
    CItemAreaMain& Area() { return *m_pMain->GetItemAreaMain(); }
    void Show() {
        UI().Manager()->ShowDialog(18, KOrvanBackpackMainDlg::kKind, 0);
        Sent().Clear();
    }
    // The cursor over the centre of a window.
    void CursorOn(KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        UI().Cursor(at.x + window->m_nWidth / 2, at.y + window->m_nHeight / 2);
    }
    SDragData PackDrag(int32_t slot, uint32_t itemId) {
        SDragData data;
        data.m_wSourceKind = 1;
        data.m_dwItemId = itemId;
        data.m_wSlotIndex = uint16_t(slot);
        data.m_pSourceWindow = m_pBackpack;
        return data;
    }
    KAcceleratePicture* Icon(int32_t i) { return m_pBackpack->GetItemIcon(i); }
    KButtonBase* Tab(int32_t i) { return m_pBackpack->GetSwitchBtn(i); }

    KOrvansWindowManager* m_pGame = nullptr;
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    MainPlayerScope m_MainScope;
};

TEST_F(BackpackMainDlgTest, TheLayoutIsBoundByChildOrderWithTheUpgradeButtonsSkippedWhenTheSwitchIsOff) {
    for (int32_t upgrade : {0, 1}) {
        Switches().Set(FO_ENABLEIBBACKPACKUPGRADE, upgrade);
        UI().Manager()->DestroyKDialog(m_pBackpack);
        KOrvanBackpackMainDlg* w = m_pBackpack = Load(BackpackLayout());
        ASSERT_NE(w, nullptr);
        // Off: children 9-12 are hidden spares and 13 the drop button; on,
        // child 9 is the drop button.
        const int32_t drop = upgrade ? 9 : 13;
        EXPECT_EQ(w->m_pCloseBtn, w->m_vecChild[0]) << upgrade;
        EXPECT_EQ(w->m_pSwitchBtn[7], w->m_vecChild[8]) << upgrade;
        EXPECT_EQ(w->m_pDropBtn, w->m_vecChild[drop]) << upgrade;
        EXPECT_EQ(w->m_pSortBtn, w->m_vecChild[drop + 1]) << upgrade;
        if (!upgrade) {
            for (int32_t i = 9; i <= 12; ++i) EXPECT_TRUE(w->m_vecChild[i]->IsHidden()) << i;
            ASSERT_NE(w->m_pItemIcon[19], nullptr);
            EXPECT_EQ(w->m_pItemIcon[0], w->m_vecChild[15]);
            EXPECT_EQ(w->m_pForbidBoard, w->m_vecChild[35]);
            EXPECT_EQ(w->m_pHelpBtn, w->m_vecChild[36]);
            EXPECT_EQ(w->m_pLinkIBShopBtn, w->m_vecChild[37]);
            EXPECT_TRUE(w->m_pLinkIBShopBtn->IsHidden());
            EXPECT_NE(w->m_pMenuItemData, nullptr);
            // Icons sit on a 5 x 4 grid 39 pixels apart from (36, 117).
            const struct { int32_t icon, x, y; } grid[] = {{0, 36, 117}, {4, 192, 117}, {5, 36, 156}, {19, 192, 234}};
            for (const auto& g : grid) {
                EXPECT_EQ(w->m_pItemIcon[g.icon]->m_nX, g.x) << g.icon;
                EXPECT_EQ(w->m_pItemIcon[g.icon]->m_nY, g.y) << g.icon;
            }
        }
    }
}

TEST_F(BackpackMainDlgTest, MissingChildrenEndTheBindingWithALogLineAndTheWindowStillWorks) {
    // The full layout (38 children) binds without the line; one child short
    // (no mall link) is a missing child.
    const struct {
        int32_t children;
        bool line, board;
    } cases[] = {{0, true, false}, {5, true, false}, {20, true, false}, {37, true, true}, {38, false, true}};
    for (const auto& c : cases) {
        const int32_t children = c.children;
        KLogCapture log;
        UI().Manager()->DestroyKDialog(m_pBackpack);
        KOrvanBackpackMainDlg* w = m_pBackpack = Load(BackpackLayout(children));
        ASSERT_NE(w, nullptr) << children;
        EXPECT_EQ(log.Contains(u"InitWindow() child missing"), c.line) << children;
        EXPECT_EQ(w->m_pForbidBoard != nullptr, c.board) << children;
        Area().PutItem(0, kOre, 3);
        w->UpdateBackPackBtn();
        w->UpdateRenderString();
        w->OnSortItem();
        w->RenderWindow(KPoint{0, 0}, 0);
    }
}

TEST_F(BackpackMainDlgTest, TabsAreLaidOutInTwoRowsWithTheShownRowInFront) {
    struct Case {
        int32_t page, tab, x, y;
    };
    const Case cases[] = {
        {0, 0, 27, 87}, {0, 1, 79, 86}, {0, 3, 183, 86}, {0, 4, 27, 62}, {0, 6, 131, 62},
        {5, 4, 27, 86}, {5, 5, 79, 87}, {5, 0, 27, 62},  {5, 3, 183, 62}, {5, 6, 131, 86},
    };
    for (const Case& c : cases) {
        m_pBackpack->RefreshSwitchPage(c.page);
        EXPECT_EQ(Tab(c.tab)->m_nX, c.x) << c.page << " " << c.tab;
        EXPECT_EQ(Tab(c.tab)->m_nY, c.y) << c.page << " " << c.tab;
    }
    EXPECT_EQ(m_pBackpack->GetCurrentPage(), 5);
    EXPECT_EQ(Tab(5)->m_nButtonState, 1);
    // Seven pages: tab 7 hidden and disabled.
    EXPECT_TRUE(Tab(7)->IsHidden());
    EXPECT_EQ(Tab(7)->m_nButtonState, 2);
    EXPECT_FALSE(Tab(6)->IsHidden());
    EXPECT_EQ(Tab(0)->GetStaticText(0).View(), u"    1");
    EXPECT_EQ(Tab(0)->m_pSpellTile->AccessCutPic(0)->m_strPicName.View(), u"NPACK.PACK020");
    EXPECT_EQ(Tab(0)->m_pSpellTile->AccessCutPic(0)->m_fSrcWidth, 49.0f);
    EXPECT_EQ(Tab(0)->m_pSpellTile->AccessCutPic(0)->m_fSrcHeight, 21.0f);
    // A page past the backpack or a detached page is refused.
    KLogCapture log;
    m_pBackpack->RefreshSwitchPage(7);
    EXPECT_TRUE(log.Contains(u"RefreshSwitchPage() byPageNow"));
    EXPECT_EQ(m_pBackpack->GetCurrentPage(), 5);
}

// A new pack size lays the backpack window out again on its page, also
// while it is hidden: the tabs of pages past the size go.
TEST_F(BackpackMainDlgTest, ANewPackSizeLaysTheHiddenWindowOutAgain) {
    ASSERT_NE(m_pBackpack, nullptr);
    m_pBackpack->RefreshSwitchPage(0);
    ASSERT_TRUE(m_pBackpack->IsHidden());
    ASSERT_FALSE(Tab(2)->IsHidden());
    CMessageWriter size;
    size.WriteU8(40);
    EXPECT_EQ(Dispatch(46, 5, size), 0);
    EXPECT_EQ(Area().GetTotalSize(), 40);
    EXPECT_TRUE(Tab(2)->IsHidden()) << "two pages left";
    EXPECT_FALSE(Tab(1)->IsHidden());
}

TEST_F(BackpackMainDlgTest, TheLastTabIsTheMallTabWhenThePlayerHasItsFunction) {
    ASSERT_EQ(m_pMain->CreateUnfixDBData(), 0);
    ASSERT_EQ(m_pMain->SetGameFunctionFlag(5, 18, 1), 0);
    m_pBackpack->RefreshSwitchPage(0);
    EXPECT_EQ(Tab(6)->GetStaticText(0).View(), u"");
    EXPECT_EQ(Tab(6)->m_pSpellTile->AccessCutPic(0)->m_strPicName.View(), u"NPACK.PACK021");
    EXPECT_EQ(Tab(5)->GetStaticText(0).View(), u"    6");
}

TEST_F(BackpackMainDlgTest, IconsShowStacksLessLentAmountsAndSkipBadSlots) {
    Area().PutItem(0, kOre, 5, 9);
    Area().PutItem(1, kNoRecord, 1);  // no attribute record
    Area().PutItem(2, kHerb, 1);
    Area().PutItem(3, kOre, 2);       // more lent than held below
    Area().PutItem(4, kHerb, 4);
    Show();
    m_pBackpack->SetDragCount(kOre, 0, 2);
    m_pBackpack->SetDragCount(kOre, 3, 1);
    m_pBackpack->m_vecDragCount[1].byLentCount = 3;  // an inconsistent amount
    KLogCapture log;
    m_pBackpack->UpdateBackPackBtn();
    // The note of more lent than held is the bare text, as the page
    // windows' is.
    const std::vector<std::u16string> messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         u"KOrvanBackpackMainDlg::UpdateBackPackBtn() Pre-Decrease Counting Error\n"),
              1)
        << log.Dump();
    EXPECT_FALSE(Icon(0)->IsHidden());
    EXPECT_EQ(Icon(0)->m_wShowCount, 3);
    EXPECT_EQ(Icon(0)->m_dwRealId, kOre);
    EXPECT_EQ(Icon(0)->m_wSourceIndex, 9);  // the merge word
    EXPECT_EQ(Icon(0)->m_wDragType, 1);
    EXPECT_TRUE(Icon(1)->IsHidden());
    EXPECT_TRUE(Icon(3)->IsHidden());
    // The slots after a bad one are still filled, and the sort button follows.
    EXPECT_FALSE(Icon(2)->IsHidden());
    EXPECT_EQ(Icon(4)->m_wShowCount, 4);
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 0);
    // The whole stack lent: hidden; cleared: the full stack again.
    m_pBackpack->SetDragCount(kOre, 0, 3);
    EXPECT_TRUE(Icon(0)->IsHidden());
    m_pBackpack->ClearDragCount();
    EXPECT_EQ(Icon(0)->m_wShowCount, 5);
    EXPECT_FALSE(Icon(0)->IsHidden());
}

TEST_F(BackpackMainDlgTest, DragCountsAddChangeAndRemoveWithinOneToNinetyNine) {
    using Info = KOrvanBackpackMainDlg::SDragCountInfo;
    struct Step {
        uint32_t item;
        int32_t index, delta;
        std::vector<Info> after;
    };
    const Step steps[] = {
        {kOre, 3, -1, {}},                                   // no entry: a cancel changes nothing
        {kOre, 3, 0, {}},
        {0, 3, 2, {}},                                       // item 0 refused
        {kOre, 3, 2, {{3, 2, 0, kOre}}},
        {kHerb, 3, 1, {{3, 2, 0, kOre}, {3, 1, 0, kHerb}}},  // keyed by item and slot
        {kOre, 259, 1, {{3, 3, 0, kOre}, {3, 1, 0, kHerb}}}, // the slot's low 8 bits
        {kOre, 3, 97, {{3, 3, 0, kOre}, {3, 1, 0, kHerb}}},  // 100 refused
        {kOre, 3, 96, {{3, 99, 0, kOre}, {3, 1, 0, kHerb}}},
        {kOre, 3, -100, {{3, 99, 0, kOre}, {3, 1, 0, kHerb}}},
        {kOre, 3, -99, {{3, 1, 0, kHerb}}},                  // 0 removes, later entries move up
    };
    for (const Step& s : steps) {
        m_pBackpack->SetDragCount(s.item, s.index, s.delta);
        EXPECT_EQ(m_pBackpack->m_vecDragCount, s.after) << s.item << " " << s.index << " " << s.delta;
    }
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 3), 1);
    EXPECT_EQ(m_pBackpack->GetDragCount(kHerb, 4), 0);
    EXPECT_EQ(m_pBackpack->FindIndex4DragCount(0, 3), -1);
}

TEST_F(BackpackMainDlgTest, TextsShowSixtyFourBitMoneyAndThePageCount) {
    m_pMain->m_nGold = 3000000000LL;
    m_pMain->m_nSilver = 12;
    for (int32_t i = 0; i < 12; ++i) Area().PutItem(20 + i, kOre, 1);
    m_pBackpack->RefreshSwitchPage(1);
    m_pBackpack->UpdateRenderString();
    EXPECT_EQ(m_pBackpack->GetGoldString().View(), u"3000000000");
    EXPECT_EQ(m_pBackpack->GetSilverString().View(), u"12");
    EXPECT_EQ(m_pBackpack->GetItemCountString().View(), u"12/20");
    m_pBackpack->RefreshSwitchPage(2);
    m_pBackpack->UpdateRenderString();
    EXPECT_EQ(m_pBackpack->GetItemCountString().View(), u"0/20");
}

TEST_F(BackpackMainDlgTest, SortSendsOncePerCycleAndTheButtonWaitsForTheSecondRefresh) {
    Bridge();
    Area().PutItem(0, kOre, 1);
    Show();
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 0);
    m_pBackpack->OnSortItem();
    m_pBackpack->OnSortItem();  // button disabled: nothing
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 46, 1, {0, 0, 0, 0}}}));
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 2);
    m_pBackpack->UpdateBackPackBtn();  // the answer's refresh only ends the wait
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pBackpack->m_bCanSort, 0);
    m_pBackpack->UpdateBackPackBtn();
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 0);
    m_pBackpack->OnSortItem();
    EXPECT_EQ(Sent().Sent().size(), 2u);
    // Attached windows and a forbidden page refuse.
    m_pBackpack->UpdateBackPackBtn();
    m_pBackpack->UpdateBackPackBtn();
    m_pBackpack->SetAttachDialog(1);
    m_pBackpack->OnSortItem();
    m_pBackpack->SetAttachDialog(0);
    m_pItems->m_arrbPackForbid[0] = 1;
    m_pBackpack->OnSortItem();
    EXPECT_EQ(Sent().Sent().size(), 2u);
}

// The player's gather update (36/4 kind 7) refreshes the sort button, so
// that it is disabled while the main player gathers and enabled after.
TEST_F(BackpackMainDlgTest, TheGatherUpdateRefreshesTheSortButton) {
    Show();
    ASSERT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 0);
    const auto gather = [this](uint8_t start) {
        CMessageWriter w;
        SGatherInfoUpdateRecord{77, 7, start, 1, 0, 0}.Write(w);
        CMessageReader r(w.Data(), size_t(w.Length()));
        m_pMain->UpdatePawnInfo(r);
    };
    const struct {
        int32_t state;
        uint8_t start;
        int32_t button;
    } rows[] = {{10, 1, 2}, {0, 0, 0}, {10, 0, 2}, {0, 1, 0}};
    for (const auto& row : rows) {
        m_pMain->m_nPlayerStateId = row.state;
        gather(row.start);
        EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, row.button) << row.state << " " << int(row.start);
    }
    // Another player's gathering leaves the main player's button alone.
    KPlayerBase other;
    other.m_qwObjectId = 78;
    m_pMain->m_nPlayerStateId = 10;
    CMessageWriter w;
    SGatherInfoUpdateRecord{78, 7, 1, 1, 0, 0}.Write(w);
    CMessageReader r(w.Data(), size_t(w.Length()));
    other.UpdatePawnInfo(r);
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 0);
    m_pMain->m_nPlayerStateId = 0;
}

TEST_F(BackpackMainDlgTest, ASortThePlayersStateRefusesChangesNothing) {
    Bridge();
    Area().PutItem(3, kOre, 1);
    Show();
    m_pBackpack->OnCommand((7u << 16) | 1u, 3);
    ASSERT_EQ(m_pBackpack->GetSelectRealIndex(), 3);
    m_pMain->m_qwForbiddenCommands = uint64_t(1) << 7;
    m_pBackpack->OnSortItem();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 0);
    EXPECT_EQ(m_pBackpack->m_bCanSort, 1);
    EXPECT_EQ(m_pBackpack->m_bSortWait, 0);
    EXPECT_EQ(m_pBackpack->GetSelectRealIndex(), 3);
    // Allowed again, the sort goes out and its cycle starts.
    m_pMain->m_qwForbiddenCommands = 0;
    m_pBackpack->OnSortItem();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(m_pBackpack->m_pSortBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pBackpack->m_bSortWait, 1);
    EXPECT_EQ(m_pBackpack->GetSelectRealIndex(), -1);
}

TEST_F(BackpackMainDlgTest, ShowingAsksPageZeroOnceAndATabAsksItsPage) {
    Bridge();
    Area().EraseAll();  // nothing loaded
    Area().PutItem(25, kOre, 1);
    UI().Manager()->ShowDialog(18, KOrvanBackpackMainDlg::kKind, 0);
    UI().Manager()->ShowDialog(1, KOrvanBackpackMainDlg::kKind, 0);
    UI().Manager()->ShowDialog(18, KOrvanBackpackMainDlg::kKind, 0);
    m_pBackpack->OnCommand((18u << 16) | 1u, 1);
    m_pBackpack->OnCommand((18u << 16) | 1u, 9);  // no such page
    const std::vector<SSentGameMessage> sent = Sent().Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], (SSentGameMessage{3, 46, 14, {0, 0, 0, 0}}));
    int32_t page1 = 0;
    for (const auto& m : sent) page1 += m == SSentGameMessage{3, 46, 14, {1, 0, 0, 0}};
    EXPECT_EQ(page1, 1);
    EXPECT_EQ(m_pBackpack->GetCurrentPage(), 1);
}

// In item-mall guide mode a tab click switches to its page, offers the mall
// past the open pages (the guide button) and asks for the page's items and
// their details while they are missing; a page no tab names is refused with
// a WARNING and changes nothing.
TEST_F(BackpackMainDlgTest, AGuideTabClickShowsItsPageAsksForWhatItLacksAndOffersTheMallPastTheOpenPages) {
    Bridge();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Region().Set(4);
    Area().EraseAll();  // nothing loaded
    Area().PutItem(25, kOre, 1);
    Show();
    KWindowBase* guide = m_pBackpack->m_pLinkIBShopBtn;
    ASSERT_NE(guide, nullptr);
    auto count = [&](const SSentGameMessage& wanted) {
        int32_t n = 0;
        for (const SSentGameMessage& m : Sent().Sent()) n += m == wanted;
        return n;
    };
    m_pBackpack->OnCommand((18u << 16) | 1u, 1);
    EXPECT_EQ(m_pBackpack->GetCurrentPage(), 1);
    EXPECT_TRUE(guide->IsHidden()) << "page 1 is open";
    EXPECT_EQ(count(SSentGameMessage{3, 46, 14, {1, 0, 0, 0}}), 1) << "the page's items";
    // The details of the page's items: area 0, page 1, the player's pawn.
    SSentGameMessage details{3, 50, 14, {0, 1, 0, 0}};
    const uint64_t pawn = m_pMain->GetObjectID();
    for (int32_t b = 0; b < 8; ++b) details.payload.push_back(uint8_t(pawn >> (8 * b)));
    EXPECT_EQ(count(details), 1);
    // Past the open pages: the page is shown with the guide button, and its
    // items are asked for all the same.
    Area().SetMaxArea(100);  // five open pages of the seven the area holds
    Sent().Clear();
    m_pBackpack->OnCommand((18u << 16) | 1u, 5);
    EXPECT_EQ(m_pBackpack->GetCurrentPage(), 5);
    EXPECT_FALSE(guide->IsHidden()) << "page 5 is offered in the mall";
    EXPECT_EQ(count(SSentGameMessage{3, 46, 14, {5, 0, 0, 0}}), 1);
    // Tab 7 names a page the area does not hold: nothing to ask for.
    m_pBackpack->OnCommand((18u << 16) | 1u, 1);
    Sent().Clear();
    m_pBackpack->OnCommand((18u << 16) | 1u, 7);
    EXPECT_FALSE(guide->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty());
    // Back on an open page the guide button goes again.
    m_pBackpack->OnCommand((18u << 16) | 1u, 1);
    EXPECT_TRUE(guide->IsHidden());
    // A page no tab names: refused before anything changes, logged.
    Sent().Clear();
    KLogCapture log(LOG_WARNING);
    m_pBackpack->OnCommand((18u << 16) | 1u, 9);
    EXPECT_EQ(m_pBackpack->GetCurrentPage(), 1);
    EXPECT_TRUE(guide->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(log.Count(u"Debug: KOrvanBackpackMainDlg::ClickPackPageBtn_CN() byPage"), 1u) << log.Dump();
}

TEST_F(BackpackMainDlgTest, ClicksSelectActAndRefuseOnAForbiddenPage) {
    for (uint32_t id : {kOre, kHerb}) {
        m_pItems->m_arrpItemAttr[id]->pbCareer[0] = 1;
        m_pItems->m_arrpItemAttr[id]->byFunction = 8;
    }
    Area().PutItem(2, kOre, 5);
    Area().PutItem(21, kHerb, 1);
    Show();
    auto useRequest = [](uint8_t slot, uint32_t id) {
        return SSentGameMessage{3, 46, 8, {1, slot, 0, 17, uint8_t(id), uint8_t(id >> 8), 0, 0}};
    };
    m_pBackpack->OnCommand((7u << 16) | 1u, 2);
    EXPECT_EQ(m_pBackpack->GetSelectRealIndex(), 2);
    EXPECT_EQ(Icon(2)->m_bSelected, 1);
    EXPECT_EQ(m_pBackpack->m_pDropBtn->m_nButtonState, 0);
    // The drop button asks to destroy the selected stack.
    m_pBackpack->OnDropItem();
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo(), (KOrvanBackpackMainDlg::SConfirmItemInfo{2, 5, 0, kOre}));
    m_pMain->m_bConfirmBoxOpen = 0;
    // A double click uses the item (no item window shown), and so does the
    // shortcut bar's link to slot 21.
    Sent().Clear();
    m_pBackpack->OnCommand((7u << 16) | 3u, 2);
    m_pBackpack->OnCommand((8u << 16) | 1u, 21);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{useRequest(2, kOre), useRequest(21, kHerb)}));
    // A menu choice carries the selected slot and the menu kind: 7 asks
    // the keypad for the item.
    SMenuItem entry;
    entry.m_nCmdID = 7;
    m_pBackpack->m_nSelectRealIndex = 2;
    Sent().Clear();
    m_pBackpack->OnCommand(6u, reinterpret_cast<intptr_t>(&entry));
    EXPECT_EQ(entry.m_nItemParam, 2);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 50, 15, {0, 0, 0, 0}}}));
    // A forbidden page: clicks do nothing at all.
    m_pItems->m_arrbPackForbid[0] = 1;
    Sent().Clear();
    for (uint32_t event : {1u, 2u, 3u}) m_pBackpack->OnCommand((7u << 16) | event, 3);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    EXPECT_EQ(m_pBackpack->GetSelectRealIndex(), 2);
}

TEST_F(BackpackMainDlgTest, BadSelectedIndexesAreRefusedWithALogLine) {
    Show();
    for (int32_t bad : {-2, 140}) {
        KLogCapture log;
        m_pBackpack->m_nSelectRealIndex = bad;
        m_pBackpack->SetSelectRealIndex();
        EXPECT_TRUE(log.Contains(u"RefreshSelectIcon() GetSelectRealIndex")) << bad;
    }
    KPoint out{0, 0};
    for (int32_t bad : {-1, 140, 160}) EXPECT_FALSE(m_pBackpack->GetGridPosByIndex(bad, out)) << bad;
    // Without page windows no slot has a position.
    EXPECT_FALSE(m_pBackpack->GetGridPosByIndex(3, out));
}

TEST_F(BackpackMainDlgTest, DraggingStartsOnlyFromAShownIconOfAnAllowedPage) {
    Area().PutItem(4, kOre, 2);
    Show();
    SDragData data;
    EXPECT_EQ(m_pBackpack->AskDragData(4, &data), 1);
    EXPECT_EQ(data.m_wSourceKind, 1);
    EXPECT_EQ(data.m_dwItemId, kOre);
    EXPECT_EQ(data.m_wSlotIndex, 4);
    EXPECT_EQ(data.m_byShortcut, 0);
    EXPECT_EQ(data.m_pSourceWindow, m_pBackpack);
    EXPECT_EQ(data.m_strPicName.View(), u"ICONS.ORE");
    KLogCapture log;
    for (int32_t icon : {5, 20, 276, -1}) {
        SDragData refused;
        EXPECT_EQ(m_pBackpack->AskDragData(icon, &refused), 0) << icon;
    }
    EXPECT_TRUE(log.Contains(u"AskDragData() icon index"));
    m_pItems->m_arrbPackForbid[0] = 1;
    EXPECT_EQ(m_pBackpack->AskDragData(4, &data), 0);
}

TEST_F(BackpackMainDlgTest, DropsByDragType) {
    Bridge();
    Area().PutItem(0, kOre, 4);
    Area().PutItem(1, kOre, 20);  // full stack
    Show();
    auto* storage = static_cast<KOrvanStorageMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
    auto* shop = static_cast<KOrvanNPCTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 10, 10, 5, 1, 1));
    ASSERT_TRUE(storage && shop);
    // The shop sells one line on its first page.
    SNPCTRADEPAGELIST& goods = Singletons().Fresh<CNpcTradeManager>()->PageListFor(shop->m_wNpcTradeID);
    goods.vecPages.resize(1);
    goods.vecPages[0] = std::make_unique<SNPCTRADEPAGE>();
    goods.vecPages[0]->vecItems.emplace_back(kOre, 1, 0, 0, 1);
    // A rented storage page holding the dragged stack: the take-out goes.
    m_pMain->SetStoragePageState(0, KOrvanStorageMainDlg::kPageRent);
    storage->SetPageRentState(0, KOrvanStorageMainDlg::kRentRunning);
    m_pMain->GetStorageArea()->PutItem(0, kOre, 2);
    CursorOn(Icon(5));
    struct Case {
        uint16_t type;
        uint8_t mark;
        int32_t result;
    };
    const Case cases[] = {{1, 0, 1}, {1, 1, 1},  {7, 0, 1},  {14, 0, 1}, {23, 0, 1}, {2, 0, 0},  {10, 0, 0},
                          {11, 0, 0}, {13, 0, 0}, {17, 0, 0}, {19, 0, 0}, {29, 0, 0}, {3, 0, 1},  {0, 0, 1},
                          {20, 0, 1}, {25, 0, 1}, {30, 0, 1}, {999, 0, 1}};
    KLogCapture log;
    for (const Case& c : cases) {
        SDragData data = PackDrag(0, kOre);
        data.m_wSourceKind = c.type;
        data.m_byShortcut = c.mark;
        if (c.type == 14) data.m_wSlotIndex = 0x102;
        EXPECT_EQ(m_pBackpack->OnDrop(&data), c.result) << c.type;
    }
    // Unknown drag types (0, 20, 24-28, above 29) leave a log line each.
    EXPECT_EQ(log.Count(u"OnDrop() m_wType"), 5u);
    // Only the unmarked backpack drag moved (icon 0 to slot 5, exactly); the
    // storage drag took its stack out into slot 5 (44/5).
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 46, 0, {0, 0, 5, 0, 4, 0, 0, 0, 0xF4, 1, 0, 0}},
                                                            {3, 44, 5, {5, 0, 0, 0, 0, 0, 2, 0, 0xF4, 1, 0, 0}}}));
    // The shop's goods line reached the shop as a purchase of one of line 2
    // (past the shop's one line: refused with its log line).
    EXPECT_EQ(log.Count(u"BuyItem4NpcOnReal() byRealIndex (=2)"), 1u);
}

TEST_F(BackpackMainDlgTest, ABackpackDropFindsItsTargetSlot) {
    Bridge();
    Area().PutItem(0, kOre, 4);
    Area().PutItem(21, kOre, 20);  // full
    Area().PutItem(22, kOre, 3);   // room left
    Show();
    struct Case {
        const char* name;
        KWindowBase* over;
        int32_t fill;  // 1 fill page 1 before the drop, 2 drag a sword (it never stacks)
        std::vector<SSentGameMessage> sent;
    };
    const Case cases[] = {
        {"own slot", Icon(0), 0, {}},
        {"tab 1: the stack with room", Tab(1), 0, {{3, 46, 0, {0, 0, 22, 0, 4, 0, 0, 0, 0xF4, 1, 0, 0}}}},
        {"tab 1 full", Tab(1), 1, {}},
        {"no icon: first empty slot of the shown page", m_pBackpack->m_pCloseBtn, 2,
         {{3, 46, 0, {0, 0, 1, 0, 1, 0, 0, 0, 0xF6, 1, 0, 0}}}},
    };
    for (const Case& c : cases) {
        if (c.fill == 1)
            for (int32_t s = 20; s < 40; ++s) Area().PutItem(s, kHerb, 1);
        if (c.fill == 2) Area().PutItem(0, kSword, 1);
        Sent().Clear();
        CursorOn(c.over);
        SDragData data = PackDrag(0, c.fill == 2 ? kSword : kOre);
        EXPECT_EQ(m_pBackpack->OnDrop(&data), 1) << c.name;
        EXPECT_EQ(Sent().Sent(), c.sent) << c.name;
    }
    // Query mode: a full page answers its slot 0.
    CursorOn(Tab(1));
    EXPECT_EQ(m_pBackpack->DecideDragItemTargetGrid(KPoint{Tab(1)->GetWindowPos().x + 3, Tab(1)->GetWindowPos().y + 3},
                                                    kOre, 0, m_pBackpack->m_pItemIcon, 1),
              20);
    // Attached: the item stays, the drop is taken.
    m_pBackpack->SetAttachDialog(1);
    Sent().Clear();
    CursorOn(Icon(7));
    SDragData data = PackDrag(0, kOre);
    EXPECT_EQ(m_pBackpack->OnDrop(&data), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pBackpack->AskDragDock(&data, nullptr), 0);
}

// While a drag hovers, the dragged picture docks on the grid icon under the
// cursor (at the icon's place) for backpack, storage and guild storage
// items only; a marked backpack drag (a reference held by another window)
// docks nowhere; the tab of the page a drop would go to is highlighted.
TEST_F(BackpackMainDlgTest, ADragDocksOnTheIconUnderTheCursorForItemsTheBackpackTakes) {
    Area().PutItem(0, kOre, 4);
    Show();
    struct Case {
        const char* name;
        KWindowBase* over;
        uint16_t type;
        uint8_t mark;
        int32_t docked;
    };
    const Case cases[] = {
        {"a backpack item over icon 5", Icon(5), 1, 0, 1},
        {"a marked backpack item", Icon(5), 1, 1, 0},
        {"a storage item", Icon(6), 7, 0, 1},
        {"a guild storage item", Icon(7), 23, 0, 1},
        {"shop goods", Icon(5), 14, 0, 0},
        {"an equipped item", Icon(5), 2, 0, 0},
        {"no icon under the cursor", m_pBackpack->m_pCloseBtn, 7, 0, 0},
    };
    for (const Case& c : cases) {
        CursorOn(c.over);
        SDragData data = PackDrag(0, kOre);
        data.m_wSourceKind = c.type;
        data.m_byShortcut = c.mark;
        KPoint dock{-5, -5};
        EXPECT_EQ(m_pBackpack->AskDragDock(&data, &dock), c.docked) << c.name;
        const KPoint expected = c.docked ? c.over->GetWindowPos() : KPoint{-5, -5};
        EXPECT_EQ(dock.x, expected.x) << c.name;
        EXPECT_EQ(dock.y, expected.y) << c.name;
    }
    // Over tab 1 a storage item would go to page 1: its tab is highlighted,
    // and the picture docks on no icon.
    m_pBackpack->SetDragTargetPage(0, 0);
    CursorOn(Tab(1));
    SDragData storage = PackDrag(0, kOre);
    storage.m_wSourceKind = 7;
    EXPECT_EQ(m_pBackpack->AskDragDock(&storage, nullptr), 0);
    EXPECT_EQ(m_pBackpack->m_nDragTargetPage, 1);
    // An icon past the backpack's size is no dock.
    Area().SetMaxArea(5);
    CursorOn(Icon(5));
    EXPECT_EQ(m_pBackpack->AskDragDock(&storage, nullptr), 0);
}

TEST_F(BackpackMainDlgTest, AReleaseOverNoWindowOffersDestructionOnlyWhileTheSlotHoldsTheDraggedItem) {
    Area().PutItem(3, kOre, 4);
    Show();
    const KPoint outside{10, 10};
    const KPoint inside{m_pBackpack->GetWindowPos().x + 5, m_pBackpack->GetWindowPos().y + 5};
    using Info = KOrvanBackpackMainDlg::SConfirmItemInfo;
    struct Case {
        const char* name;
        KPoint point;
        int32_t taken, cancelled;
        uint32_t slotItem;
        Info confirm;
    };
    const Case cases[] = {
        {"inside the window", inside, 0, 0, kOre, {}},
        {"taken", outside, 1, 0, kOre, {}},
        {"cancelled", outside, 0, 1, kOre, {}},
        {"another item landed", outside, 0, 0, kHerb, {}},
        {"released outside", outside, 0, 0, kOre, {3, 4, 0, kOre}},
    };
    for (const Case& c : cases) {
        m_pMain->m_bConfirmBoxOpen = 0;
        m_pBackpack->SetConfirmItemInfo(Info{});
        Area().PutItem(3, c.slotItem, 4);
        SDragData data = PackDrag(3, kOre);
        m_pBackpack->OnDropped(&data, c.point, c.taken, c.cancelled);
        EXPECT_EQ(m_pBackpack->GetConfirmItemInfo(), c.confirm) << c.name;
    }
}

TEST_F(BackpackMainDlgTest, TipsNameTheButtonsAndTheItem) {
    Area().PutItem(0, kOre, 1);
    Show();
    KFormattedTextData* tip = nullptr;
    int32_t start = 0, direction = 0;
    // No string table here: the sort button's string id has no text, and
    // such a button gives no tip rather than an empty tip box (its text
    // is shown where the table holds it: BackpackSubDlgTest).
    EXPECT_EQ(m_pBackpack->QueryTipData(m_pBackpack->m_pSortBtn, &tip, &start, &direction, -1), 1);
    EXPECT_EQ(tip, nullptr);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(m_pBackpack->QueryTipData(m_pBackpack->m_pCloseBtn, &tip, &start, &direction, -1), 1);
    EXPECT_EQ(m_pBackpack->QueryTipData(Icon(1), &tip, &start, &direction, 1), 1);  // empty slot
    EXPECT_EQ(CTipManager::Instance()->m_nTipDialogKind, 775u);
    // An item's tip asks for the worn item's comparison after it (the shown
    // backpack uses the second tip); the buttons' tips do not.
    CTipManager::Instance()->m_bTip2AfterQuery = 0;
    m_pBackpack->QueryTipData(m_pBackpack->m_pSortBtn, &tip, &start, &direction, -1);
    EXPECT_EQ(CTipManager::Instance()->m_bTip2AfterQuery, 0);
    m_pBackpack->QueryTipData(Icon(0), &tip, &start, &direction, 0);
    EXPECT_EQ(CTipManager::Instance()->m_bTip2AfterQuery, 1);
    CTipManager::Instance()->m_bTip2AfterQuery = 0;
}

TEST_F(BackpackMainDlgTest, EscapeHidesTheWindowUnlessTheCloseButtonIsDisabled) {
    Show();
    m_pBackpack->m_pCloseBtn->SetButtonDefaultState(2);
    m_pBackpack->OnCancel();
    EXPECT_FALSE(m_pBackpack->IsHidden());
    m_pBackpack->m_pCloseBtn->SetButtonDefaultState(0);
    m_pBackpack->OnCancel();
    EXPECT_TRUE(m_pBackpack->IsHidden());
}

}  // namespace

namespace {

TEST_F(BackpackMainDlgTest, DockingThatStopsAtAMissingPageWindowLeavesTheWindowsPictureAsItIs) {
    // Page windows 0-2 exist, page 3's is missing: the docking hides 0-2,
    // stops at 3 with its debug line and does not mark the window dirty.
    std::vector<KDialogBase*> pages;
    for (int32_t p = 0; p < 3; ++p)
        pages.push_back(UI().Dialog(uint16_t(KOrvanBackpackMainDlg::kFirstPageKind + p), 100 + 10 * p, 100, 120, 200, 2,
                                    1));
    Show();
    m_pBackpack->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(m_pBackpack->m_bCacheValid, 1);
    for (KDialogBase* page : pages) page->ShowWindow(18, 0);
    m_pBackpack->RefreshDockPage();
    for (KDialogBase* page : pages) EXPECT_TRUE(page->IsHidden());
    EXPECT_EQ(m_pBackpack->m_bCacheValid, 1);
    // With every page window there the docking ends with the dirty mark.
    for (int32_t p = 3; p < 8; ++p)
        pages.push_back(UI().Dialog(uint16_t(KOrvanBackpackMainDlg::kFirstPageKind + p), 100 + 10 * p, 100, 120, 200, 2,
                                    1));
    m_pBackpack->RefreshDockPage();
    EXPECT_EQ(m_pBackpack->m_bCacheValid, 0);
}

TEST_F(BackpackMainDlgTest, ADetachedPageShowsItsWindowHidesItsTabAndDocksWhenTheBackpackIsMovedOverIt) {
    // Plain dialogs under the page kinds 776-783 stand in for the page windows.
    std::vector<KDialogBase*> pages;
    for (int32_t p = 0; p < 8; ++p)
        pages.push_back(UI().Dialog(uint16_t(KOrvanBackpackMainDlg::kFirstPageKind + p), 100 + 10 * p, 100, 120, 200, 2,
                                    1));
    for (KDialogBase* page : pages) ASSERT_NE(page, nullptr);
    Show();
    m_pBackpack->SetInsidePage(3, 0);
    m_pBackpack->RefreshSwitchPage(0);
    m_pBackpack->RefreshDockPage();
    for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(pages[size_t(p)]->IsHidden(), p != 3) << p;
    EXPECT_TRUE(Tab(3)->IsHidden());
    EXPECT_EQ(m_pBackpack->GetInsideBoardCount(), 6);  // 7 pages, one detached
    EXPECT_EQ(m_pBackpack->AutoGenerateSwitchPage(), 0);
    KPoint out{0, 0};
    EXPECT_FALSE(m_pBackpack->GetGridPosByIndex(65, out));  // page 3's window has no grid face
    // The backpack away from the page window: nothing docks; over it: page 3 docks.
    m_pBackpack->HideItemPage_MoveOverlap();
    EXPECT_EQ(m_pBackpack->IsInsidePage(3), 0);
    m_pBackpack->MoveTo(150, 150, 0);
    m_pBackpack->HideItemPage_MoveOverlap();
    EXPECT_EQ(m_pBackpack->IsInsidePage(3), 1);
    EXPECT_TRUE(pages[3]->IsHidden());
    EXPECT_FALSE(Tab(3)->IsHidden());
    // Every detached page comes back; a bad page is refused with a log line.
    m_pBackpack->SetInsidePage(1, 0);
    m_pBackpack->SetInsidePage(5, 0);
    m_pBackpack->ReceiveAllAlonePage();
    for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(m_pBackpack->IsInsidePage(p), 1) << p;
    KLogCapture log;
    m_pBackpack->SetInsidePage(8, 0);
    m_pBackpack->HideItemPage(9);
    EXPECT_TRUE(log.Contains(u"SetInsidePage() nPageID"));
    EXPECT_TRUE(log.Contains(u"HideItemPage() byPage"));
}

}  // namespace
