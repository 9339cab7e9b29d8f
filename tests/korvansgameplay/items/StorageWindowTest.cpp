// The storage window's page rules: which pages may be used, the rent label
// of a page (text, colour, hours left), the tabs' places, the page shown on
// opening, the slot a dropped item lands in, the refusals of deposit,
// take-out and sort, and the item link.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "ChatWindowLines.h"
#include "BackpackTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/PopupMenuData.h"
#include "base/KPlayerFace.h"
#include "base/PopupMenuHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "render/Font.h"
#include "items/ItemAreaMain.h"
#include "items/RentManager.h"
#include "ui/KButtonBase.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/KOrvanStorageSubDlgBase.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KPopupMenu.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr uint64_t kStorageWindowOwnerId = 0x0000000C00000044ull;
using StorageDlg = KOrvanStorageMainDlg;

class StorageWindowTest : public BackpackTestBase {
protected:
    StorageWindowTest()
        : BackpackTestBase(kStorageWindowOwnerId, 200), m_Tree("storagewindow"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id = 2222; id <= 2233; ++id) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t<" + std::to_string(id) + ">\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Add(7, ESFF_Pushable, 20);
        Add(10, 0, 1);
        StartMainPlayer();
        m_Player.CreateUnfixDBData();
        Backpack().SetMaxArea(140);
        Storage().SetMaxArea(400);
        UI().Layouts({{8, 16, 24, 16, 48, 8, 8, 8, 8, 0}});
        m_pWindow = static_cast<StorageDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
    }
    CItemAreaMain& Storage() { return *m_Player.GetStorageArea(); }
    static std::u16string Text(const KBasicString& s) { return std::u16string(s.View()); }
    // The ten page tabs, without the rest of the layout: the page choice
    // lays the tabs out and stops at a missing one.
    void GiveTabs() {
        for (auto& tab : m_pWindow->m_pSwitchBtn)
            tab = static_cast<KButtonBase*>(m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 60, 20, 0, 1));
    }
    void States(std::initializer_list<uint8_t> states) {
        int page = 0;
        for (uint8_t s : states) m_Player.SetStoragePageState(page++, s);
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    StorageDlg* m_pWindow = nullptr;
};

// A closed page shows the forbid board at the window's origin and its two
// windows at their own places in the window (not twice their offset).
TEST_F(StorageWindowTest, AClosedPagesBoardWindowsLieAtTheirPlacesInTheWindow) {
    States({0, 0, 0, 0, 0, 0});
    m_pWindow->m_bySwitchPage = 0;
    m_pWindow->m_pForbidBoard = m_pWindow->AddClientWindow(u"KWindowBase", 152, 253, 64, 64, 0, 1);
    m_pWindow->m_pForbidBoardChild[0] = m_pWindow->AddClientWindow(u"KWindowBase", 10, 20, 64, 64, 0, 1);
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pForbidBoard, u"BOARD.MAIN"));
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pForbidBoardChild[0], u"BOARD.CHILD"));
    m_pWindow->MoveTo(30, 40, 0);
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->OnDirtyNotify();
    EngineTestRenderer renderer;
    m_pWindow->RenderWindow(KPoint{}, 0);
    auto first = [&renderer](const char16_t* name) {
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) return std::pair<double, double>{call.args[2], call.args[3]};
        return std::pair<double, double>{-1, -1};
    };
    EXPECT_EQ(first(u"BOARD.MAIN"), (std::pair<double, double>{182.0, 293.0}));
    EXPECT_EQ(first(u"BOARD.CHILD"), (std::pair<double, double>{40.0, 60.0}));
}

// The window's own texts: the item count centred on x 346 at y 265, size
// 14, in its cache; over a locked mission page the texts 2231 and 2232 of
// size 20, white, each centred on the window, at 134 and 164 below its top;
// in debug mode the shown page and its rent state in grey at its right
// edge, 18 apart.
TEST_F(StorageWindowTest, TheWindowDrawsItsCountMissionTextsAndDebugLinesInTheirPlaces) {
    States({2, 1});
    m_pWindow->m_nWidth = 400;
    m_pWindow->m_nHeight = 300;
    m_pWindow->m_bySwitchPage = 0;
    m_pWindow->UpdateRentState();
    m_pWindow->UpdateRenderString();
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->MoveTo(30, 40, 0);
    DebugLevel().Show(true);
    m_pWindow->OnDirtyNotify();
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    m_pWindow->RenderWindow(KPoint{}, 0);
    auto find = [&renderer](const std::u16string& text) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) return call.args;
        return std::vector<double>{};
    };
    const std::u16string count = Text(m_pWindow->m_strItemCount);
    ASSERT_FALSE(count.empty());
    const std::vector<double> n = find(count);
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0], 346 - double(count.size()) * 7 / 2);
    EXPECT_EQ(n[1], 265);
    EXPECT_EQ(n[5], 14);
    for (const auto& [text, dy] : {std::pair<std::u16string, double>{u"<2231>", 134}, {u"<2232>", 164}}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const std::vector<double> t = find(text);
        ASSERT_EQ(t.size(), 6u);
        EXPECT_EQ(t[0], 30 + 200 - double(text.size()) * 10 / 2);
        EXPECT_EQ(t[1], 40 + dy);
        EXPECT_EQ(t[2], double(0xFFFFFFFFu));
        EXPECT_EQ(t[5], 20);
    }
    const std::vector<double> page = find(u"(Debug)m_bySwitchPage=0");
    const std::vector<double> rent = find(u"(Debug)m_eRentState=3");
    ASSERT_EQ(page.size(), 6u);
    ASSERT_EQ(rent.size(), 6u);
    EXPECT_EQ(page[0], 430);
    EXPECT_EQ(page[1], 40);
    EXPECT_EQ(rent[0], 430);
    EXPECT_EQ(rent[1], 58);
    for (const auto& args : {page, rent}) {
        EXPECT_EQ(args[2], double(0xFF82828Cu));
        EXPECT_EQ(args[5], 14);
    }
}

TEST_F(StorageWindowTest, APageIsUsableByItsStateRentAndMissionFlag) {
    struct SCase {
        uint32_t pageState;
        int32_t rentState;
        bool flag;
        bool usable;
    };
    const SCase cases[] = {
        {0, 1, true, false},  {0, 0, false, false}, {1, 0, false, true},  {1, 1, false, true},
        {1, 2, true, false},  {1, 4, false, true},  {2, 2, false, false}, {2, 2, true, true},
        {2, 0, true, true},   {3, 1, true, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(StorageDlg::IsUsablePage(c.pageState, c.rentState, c.flag), c.usable)
            << c.pageState << "/" << c.rentState << "/" << c.flag;
}

TEST_F(StorageWindowTest, TheRentLabelByPageStateRentStateAndFlag) {
    struct SCase {
        const char* name;
        int32_t page;
        uint32_t pageState;
        int32_t rentState;
        bool flag;
        uint32_t hours;
        std::u16string text;
        bool red;
        int32_t kept;  // the rent state the window keeps (-1 its own)
        bool keepText = false;  // the text stays as it was (a debug line)
    };
    const SCase cases[] = {
        {"closed page 4 shows 0", 4, 0, 0, false, 0, u"<2222>0<2223>", false, -1},
        {"never rented page 0 shows 1", 0, 1, 0, false, 0, u"<2222>1<2223>", false, 0},
        {"overdue page 7", 7, 1, 2, false, 0, u"<2224>7<2223>", true, 2},
        {"49 hours left", 2, 1, 1, false, 49, u"<2225>2<2226>1<2227>", false, 1},
        {"48 hours left", 2, 1, 1, false, 48, u"<2225>2<2226>", false, 1},
        {"5 hours left", 2, 1, 1, false, 5, u"<2225>5<2227>", false, 1},
        {"none left", 2, 1, 1, false, 0, u"<2225><2228>", false, 1},
        {"mission page, locked", 5, 2, 0, false, 0, u"<2230>", true, 3},
        {"mission page, open", 5, 2, 0, true, 0, u"<2229>", false, 3},
        {"rent page with a rent error", 2, 1, 4, false, 0, u"", false, 4, true},
        {"unknown page state", 2, 3, 1, false, 0, u"", false, -1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StorageDlg::SRentView view = StorageDlg::RentView(c.page, c.pageState, c.rentState, c.flag, c.hours);
        EXPECT_EQ(Text(view.strText), c.text);
        EXPECT_EQ(view.bRed, c.red);
        EXPECT_EQ(view.nRentState, c.kept);
        EXPECT_EQ(view.bKeepText, c.keepText);
    }
    // The page numbers: [1, 2, 3, 4, 0, 5, 6, 7, 8, 9].
    const int32_t numbers[] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 9};
    for (int32_t p = 0; p < 10; ++p) EXPECT_EQ(StorageDlg::RentPageNumber(p), numbers[p]) << p;
    // Hours left never wrap below zero.
    EXPECT_EQ(StorageDlg::HoursLeft(100, 51), 49u);
    EXPECT_EQ(StorageDlg::HoursLeft(100, 100), 0u);
    EXPECT_EQ(StorageDlg::HoursLeft(100, 101), 0u);
}

TEST_F(StorageWindowTest, TabsStandMissionPagesFirstSixARowUpward) {
    const uint32_t states[10] = {1, 1, 2, 0, 1, 2, 1, 1, 1, 1};
    const int32_t inside[10] = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
    const auto places = StorageDlg::TabPlaces(states, inside);
    // Order: 2, 5 (missions), then 0, 1, 3, 4, 6, 7, 8, 9.
    EXPECT_EQ(places[2], (StorageDlg::STabPlace{28, 67, true}));
    EXPECT_EQ(places[5], (StorageDlg::STabPlace{94, 67, true}));
    EXPECT_EQ(places[0], (StorageDlg::STabPlace{160, 67, true}));
    EXPECT_EQ(places[3], (StorageDlg::STabPlace{292, 67, true}));
    EXPECT_EQ(places[4], StorageDlg::STabPlace{});  // detached: its place stays empty
    EXPECT_EQ(places[6], (StorageDlg::STabPlace{28, 45, true}));
    EXPECT_EQ(places[9], (StorageDlg::STabPlace{226, 45, true}));
}

TEST_F(StorageWindowTest, MissionPagesZeroAndFiveTakeTheFirstPlacesOfTheBottomRow) {
    const uint32_t states[10] = {2, 1, 1, 1, 1, 2, 1, 1, 1, 1};
    const int32_t inside[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const auto places = StorageDlg::TabPlaces(states, inside);
    // Counted: 0, 5, 1, 2, 3, 4 on the bottom row, 6 starts the row 22 higher.
    const int32_t order[10] = {0, 5, 1, 2, 3, 4, 6, 7, 8, 9};
    for (int32_t n = 0; n < 10; ++n)
        EXPECT_EQ(places[size_t(order[n])], (StorageDlg::STabPlace{28 + 66 * (n % 6), 67 - 22 * (n / 6), true}))
            << "page " << order[n];
}

TEST_F(StorageWindowTest, AGuideTabClickShowsThePageAndAsksForItsDetails) {
    ASSERT_NE(m_pWindow, nullptr);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    States({1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    Bridge();
    // The layout's ten tabs (a layout short of one selects no page).
    for (KButtonBase*& tab : m_pWindow->m_pSwitchBtn)
        tab = static_cast<KButtonBase*>(m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 60, 20, 0, 1));
    auto* link = m_pWindow->m_pLinkIBShopBtn;
    if (link) link->ShowWindow(0x12, 0);
    // Page 3 (slots 120-159) holds an item whose details are still to come.
    Storage().PutItem(121, 10, 1);
    CCompItemData* item = nullptr;
    ASSERT_EQ(Storage().GetItemByIdx(121, item), 0);
    item->SetNeedExtension(1);
    ASSERT_NE(Storage().IsNeedReceiveDirty(3), 0);
    Sent().Clear();
    m_pWindow->ClickPackPageBtn_CN(3);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 3);
    if (link) EXPECT_TRUE(link->IsHidden());
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{3, 50, 14, {2, 3, 0, 0, 0x44, 0, 0, 0, 0x0C, 0, 0, 0}}}));
    // A page past the storage's pages or a detached page changes nothing.
    Sent().Clear();
    m_pWindow->ClickPackPageBtn_CN(10);
    m_pWindow->SetInsidePage(2, 0);
    m_pWindow->ClickPackPageBtn_CN(2);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 3);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(StorageWindowTest, GuideTabColoursFollowThePagesState) {
    ASSERT_NE(m_pWindow, nullptr);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    States({1, 1, 2, 0, 0, 0, 0, 0, 0, 0});
    KButtonBase* tab = static_cast<KButtonBase*>(m_pWindow->AddClientWindow(u"KButton", 0, 0, 49, 21, 0, 1));
    ASSERT_NE(tab, nullptr);
    const KColor white{255, 255, 255, 255};
    tab->AddStaticText(KBasicString(u"1"), 0, 0, white, white);
    m_pWindow->m_bySwitchPage = 1;
    struct SCase {
        const char* name;
        int32_t page, rent;
        bool flag;
        KColor colour;
    } const cases[] = {
        {"a running rent page", 0, 1, false, {255, 255, 255, 255}},
        {"an overdue rent page", 0, 2, false, {255, 255, 0, 0}},
        {"the shown overdue page", 1, 2, false, {255, 255, 150, 150}},
        {"an open mission page", 2, 3, true, {255, 255, 255, 255}},
        {"a locked mission page", 2, 3, false, {255, 255, 0, 0}},
        {"a closed page", 3, 5, false, {255, 255, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.SetGameFunctionFlag(5, 4, c.flag ? 1 : 0);
        tab->SetStaticText(KColor{1, 2, 3, 4}, 0);
        m_pWindow->RefreshRentButtonPicture_CN(c.page, c.rent, tab);
        EXPECT_EQ(tab->m_vecStaticText[0]->m_Color, c.colour);
    }
    // A rent page's rent state outside 0-2 changes nothing.
    tab->SetStaticText(KColor{1, 2, 3, 4}, 0);
    m_pWindow->RefreshRentButtonPicture_CN(0, 7, tab);
    EXPECT_EQ(tab->m_vecStaticText[0]->m_Color, (KColor{1, 2, 3, 4}));
    m_pWindow->RefreshRentButtonPicture_CN(0, 1, nullptr);
}

TEST_F(StorageWindowTest, TheOpeningPageAndTheInsideCount) {
    ASSERT_NE(m_pWindow, nullptr);
    GiveTabs();
    States({1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), -1);  // nothing rented, nothing held
    Storage().PutItem(45, 10, 1);
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 1);
    m_pWindow->SetPageRentState(0, StorageDlg::kRentRunning);
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 0);
    EXPECT_EQ(m_pWindow->GetInsideBoardCount(), 2);
    m_Player.SetStoragePageState(6, 2);
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 6);  // a mission page, locked or not
    m_pWindow->SetInsidePage(6, 0);
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 0);
    EXPECT_EQ(m_pWindow->GetInsideBoardCount(), 2);
    m_pWindow->ReceiveAllAlonePage();
    EXPECT_EQ(m_pWindow->IsInsidePage(6), 1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 6);
    EXPECT_EQ(m_pWindow->IsInsidePage(10), 0);
}

TEST_F(StorageWindowTest, WhereADroppedItemLands) {
    ASSERT_NE(m_pWindow, nullptr);
    Storage().PutItem(80, 10, 1);
    Storage().PutItem(82, 7, 20);  // full
    Storage().PutItem(85, 7, 4);
    for (int i = 120; i < 160; ++i) Storage().PutItem(i, 10, 1);
    struct SCase {
        const char* name;
        int32_t page;
        uint32_t item;
        int32_t automatic;
        int32_t slot;
    };
    const SCase cases[] = {
        {"stacks onto the stack with room", 2, 7, 0, 85},
        {"a single item: the first empty slot", 2, 10, 0, 81},
        {"an empty page: its first slot", 1, 7, 0, 40},
        {"a full page, automatic: slot 0", 3, 7, 1, 120},
        {"a full page: none", 3, 7, 0, StorageDlg::kNoSlot},
        {"a page past the area: none", 10, 7, 1, StorageDlg::kNoSlot},
    };
    for (const SCase& c : cases) EXPECT_EQ(m_pWindow->DecideAutoTargetSlot(c.page, c.item, c.automatic), c.slot) << c.name;
}

TEST_F(StorageWindowTest, DepositTakeOutAndSortRefuseWhatCannotBe) {
    ASSERT_NE(m_pWindow, nullptr);
    States({1, 2, 0, 1, 0, 0, 0, 0, 0, 0});
    m_pWindow->SetPageRentState(0, StorageDlg::kRentRunning);
    m_pWindow->SetPageRentState(3, StorageDlg::kRentOverdue);
    Backpack().PutItem(2, 7, 5);
    Storage().PutItem(130, 10, 1);
    struct SCase {
        const char* name;
        std::function<int32_t()> call;
        int32_t result;
        std::vector<SSentGameMessage> sent;
    };
    const SCase cases[] = {
        {"deposit onto an open page", [&] { return m_pWindow->SavePackItem2Storage(7, 2, 5); }, 0,
         {{3, 44, 4, {5, 0, 0, 0, 2, 0, 5, 0, 7, 0, 0, 0}}}},
        {"deposit, the shown page's first empty slot", [&] { return m_pWindow->SavePackItem2Storage(7, 2, StorageDlg::kNoSlot); }, 0,
         {{3, 44, 4, {0, 0, 0, 0, 2, 0, 5, 0, 7, 0, 0, 0}}}},
        {"deposit onto a locked mission page", [&] { return m_pWindow->SavePackItem2Storage(7, 2, 45); }, -1, {}},
        {"deposit onto a closed page", [&] { return m_pWindow->SavePackItem2Storage(7, 2, 85); }, -1, {}},
        {"deposit past the storage", [&] { return m_pWindow->SavePackItem2Storage(7, 2, 400); }, -1, {}},
        {"deposit of an item the slot does not hold", [&] { return m_pWindow->SavePackItem2Storage(10, 2, 5); }, -1, {}},
        {"take-out from an overdue page", [&] { return m_pWindow->LoadStorageItem2Pack(10, 30, 130); }, -1, {}},
        {"take-out, automatic, no backpack window", [&] { return m_pWindow->LoadStorageItem2Pack(10, 255, 130); }, -1, {}},
        {"sort with items", [&] { return m_pWindow->OnSortItem(); }, 1, {{3, 44, 7, {0, 0, 0, 0}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    // The rent runs again: the take-out goes.
    m_pWindow->SetPageRentState(3, StorageDlg::kRentRunning);
    Sent().Clear();
    EXPECT_EQ(m_pWindow->LoadStorageItem2Pack(10, 30, 130), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 44, 5, {30, 0, 0, 0, 130, 0, 1, 0, 10, 0, 0, 0}}}));
    // An empty storage sends no sort.
    Storage().EraseAll();
    Sent().Clear();
    EXPECT_EQ(m_pWindow->OnSortItem(), 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(StorageWindowTest, TheIconsSkipAnItemWithoutItsRecordAndFillTheOthers) {
    ASSERT_NE(m_pWindow, nullptr);
    std::vector<KItemPicture*> children;
    for (int i = 0; i < 58; ++i)
        children.push_back(static_cast<KItemPicture*>(m_pWindow->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1)));
    ASSERT_NE(children.back(), nullptr);
    m_pWindow->InitWindow();
    ASSERT_EQ(m_pWindow->m_pItemIcon[0], children[13]);
    EXPECT_EQ(m_pWindow->m_pItemIcon[12]->m_nX, 34 + 39 * 2);
    EXPECT_EQ(m_pWindow->m_pItemIcon[12]->m_nY, 98 + 39);
    EXPECT_EQ(m_pWindow->m_pLinkIBShopBtn, children[57]);
    m_pWindow->ShowWindow(0x12, 0);
    m_pWindow->m_bySwitchPage = 1;
    Storage().PutItem(40, 7, 3);
    Storage().PutItem(41, 150, 1);  // no attribute record
    Storage().PutItem(42, 10, 1);
    KLogCapture log;
    m_pWindow->UpdateStorageBtn_InsidePage();
    EXPECT_TRUE(log.Contains(u"slot 41: item 150 has no attribute record")) << log.Dump();
    KItemPicture* const* icons = m_pWindow->m_pItemIcon;
    EXPECT_TRUE(icons[0]->IsVisible());
    EXPECT_EQ(icons[0]->m_dwItemId, 7u);
    EXPECT_EQ(icons[0]->m_wCount, 3);
    EXPECT_FALSE(icons[1]->IsVisible());
    EXPECT_TRUE(icons[2]->IsVisible());
    EXPECT_EQ(icons[2]->m_dwItemId, 10u);
    EXPECT_FALSE(icons[3]->IsVisible());
}

TEST_F(StorageWindowTest, IconCommandsSelectSplitTakeOutAndTabsSwitch) {
    ASSERT_NE(m_pWindow, nullptr);
    GiveTabs();
    States({1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    for (int p = 0; p < 3; ++p) m_pWindow->SetPageRentState(p, StorageDlg::kRentRunning);
    auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
    ASSERT_NE(backpack, nullptr);
    Backpack().PutItem(0, 10, 1);
    Storage().PutItem(41, 7, 6);
    auto command = [](int32_t sub, int32_t event) { return uint32_t(sub) << 16 | uint32_t(event); };
    // A tab's click shows its page; a page past the area does nothing.
    EXPECT_EQ(m_pWindow->OnCommand(command(StorageDlg::kTabCommand, eCmd_LClick), 1), StorageDlg::kTabCommand);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 1);
    m_pWindow->OnCommand(command(StorageDlg::kTabCommand, eCmd_LClick), 12);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 1);
    // A click selects; Alt with a stack above 1 opens the split.
    m_pWindow->OnCommand(command(StorageDlg::kIconCommand, eCmd_LClick), 1);
    EXPECT_EQ(m_pWindow->m_nSelectRealIndex, 41);
    EXPECT_TRUE(m_pWindow->m_vecActions.empty());
    CInputManager* input = Singletons().Fresh<CInputManager>();
    input->m_byInputState = 0x10;
    m_pWindow->OnCommand(command(StorageDlg::kIconCommand, eCmd_LClick), 1);
    input->m_byInputState = 0;
    EXPECT_EQ(m_pWindow->m_vecActions, (std::vector<StorageDlg::SAction>{{StorageDlg::eAction_Cut, 41}}));
    // A double click takes it to the backpack's shown page, first empty slot.
    Sent().Clear();
    m_pWindow->OnCommand(command(StorageDlg::kIconCommand, eCmd_LDBClick), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 44, 5, {1, 0, 0, 0, 41, 0, 6, 0, 7, 0, 0, 0}}}));
    // On an empty icon nothing is sent.
    Sent().Clear();
    m_pWindow->OnCommand(command(StorageDlg::kIconCommand, eCmd_LDBClick), 2);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(StorageWindowTest, ARightClickAsksTheItemMenuForTheWholeGlobalIndex) {
    ASSERT_NE(m_pWindow, nullptr);
    Singletons().Fresh<KOrvansWindowManager>();
    static std::vector<SPopupMenuData> s_Asked;
    s_Asked.clear();
    ValueScope<void (*)(SPopupMenuData&)> update(SPopupMenuHooks::s_pfnUpdateMenu,
                                                 [](SPopupMenuData& request) { s_Asked.push_back(request); });
    struct Case {
        uint8_t page;
        int32_t icon;
        int32_t global;
    };
    // Past 255 the index must not wrap onto another page's slot.
    const Case cases[] = {{0, 5, 5}, {6, 15, 255}, {6, 16, 256}, {7, 20, 300}, {9, 39, 399}};
    for (const Case& c : cases) {
        Storage().PutItem(c.global, 7, 2);
        m_pWindow->m_bySwitchPage = c.page;
        s_Asked.clear();
        m_pWindow->OnCommand(uint32_t(StorageDlg::kIconCommand) << 16 | uint32_t(eCmd_RClick), c.icon);
        EXPECT_EQ(m_pWindow->m_nSelectRealIndex, c.global) << c.global;
        ASSERT_EQ(s_Asked.size(), 1u) << c.global;
        EXPECT_EQ(s_Asked[0].m_nItemSlot, c.global);
        EXPECT_EQ(s_Asked[0].m_nMenuClass, 1) << c.global;
        EXPECT_EQ(s_Asked[0].m_dwItemMenuType, 4u) << c.global;
        EXPECT_EQ(s_Asked[0].m_pMenuData, m_pWindow->m_pMenuItemData) << c.global;
    }
}

TEST_F(StorageWindowTest, EscapeEndsWhatOpenedTheWindow) {
    ASSERT_NE(m_pWindow, nullptr);
    // The NPC view closes through the NPC menu window (no NPC talks here).
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1), nullptr);
    struct SCase {
        int32_t state;
        size_t requests;
        std::vector<SSentGameMessage> sent;
    };
    // 7 (NPC talk) asks to close the NPC view; 4 (item-mall service) ends
    // the service with 50/8 (10, 10); any other state does neither.
    for (const SCase& c : {SCase{7, 1, {}}, SCase{4, 0, {{3, 50, 8, {0, 0, 10, 10}}}}, SCase{2, 0, {}}}) {
        m_Player.m_vecNpcFuncViewRequest.Resize(0);
        m_Player.m_nPlayerStateId = c.state;
        m_pWindow->ShowWindow(0x12, 0);
        Sent().Clear();
        m_pWindow->OnCancel();
        EXPECT_FALSE(m_pWindow->IsVisible()) << c.state;
        EXPECT_EQ(Sent().Sent(), c.sent) << c.state;
        ASSERT_EQ(size_t(m_Player.m_vecNpcFuncViewRequest.Count()), c.requests) << c.state;
        if (c.requests)
            EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{2, 5, 0}));
    }
}

}  // namespace

// ---- the item-mall guide forms ----

class StorageGuideTest : public StorageWindowTest {
protected:
    StorageGuideTest() {
        Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
        Region().Set(3);
        // The layout's 58 children: close, ten tabs, drop, sort, 40 icons,
        // the boards and the link button.
        m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 20, 20, 0, 1);
        for (int p = 0; p < 10; ++p) {
            auto* tab = static_cast<KButtonBase*>(m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 60, 20, 0, 1));
            tab->AddStaticText(KBasicString(u"p"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
        }
        for (int i = 0; i < 2; ++i) m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 20, 20, 0, 1);
        for (int i = 0; i < 40; ++i) m_pWindow->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
        for (int i = 0; i < 4; ++i) m_pWindow->AddClientWindow(u"KWindowBase", 0, 0, 100, 100, 0, 1);
        m_pLink = m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 80, 20, 0, 1);
        // Pages: 0 rented, 1 never rented, 2 overdue, 3 mission, 4 closed.
        States({1, 1, 1, 2, 0, 0, 0, 0, 0, 0});
        Singletons().Fresh<CRentManager>()->SetNowPassedMinute(100 * 60);
        m_Player.ItemState().m_vecAccRentService = {{0, 0, 149}, {2, 0, 50}};
        m_pWindow->InitWindow();
        // The ten page windows the layout gives, with the rent states the
        // window has found.
        int32_t rent[10] = {};
        for (int p = 0; p < 10; ++p) rent[p] = m_pWindow->GetPageRentState(p);
        for (int p = 0; p < 10; ++p) {
            const std::string digits = std::to_string(p + 1);
            const std::u16string name = u"KOrvanStorageSubDlg" + std::u16string(digits.begin(), digits.end());
            m_pPages[p] = static_cast<KOrvanStorageSubDlgBase*>(
                UI().Manager()->CreateKDialog(name.c_str(), 0, 0, 450, 240, 4, 1, 1));
        }
        for (int p = 0; p < 10; ++p) {
            EXPECT_EQ(m_pWindow->GetItemSubDlg(p), m_pPages[p]) << p;
            m_pWindow->SetPageRentState(p, rent[p]);
        }
    }
    KButtonBase* Tab(int p) { return m_pWindow->m_pSwitchBtn[p]; }
    // Where each call of a picture or text fell: inside the cache pass or on
    // the frame.
    struct SDrawn {
        int inCache = 0;
        int onFrame = 0;
        bool operator==(const SDrawn&) const = default;
    };
    static SDrawn Drawn(const EngineTestRenderer& renderer, const std::string& call, const std::u16string& text) {
        SDrawn drawn;
        bool cache = false;
        for (const auto& c : renderer.m_vecCalls) {
            if (c.name == "SetRenderTarget") cache = true;
            if (c.name == "RestoreRenderTarget") cache = false;
            if (c.name == call && c.text == text) ++(cache ? drawn.inCache : drawn.onFrame);
        }
        return drawn;
    }
    KWindowBase* m_pLink = nullptr;
    KOrvanStorageSubDlgBase* m_pPages[10] = {};
};

TEST_F(StorageGuideTest, EveryInsideTabShowsAndTheLinkButtonStandsOverAPageToBuy) {
    ASSERT_EQ(m_pWindow->m_pLinkIBShopBtn, m_pLink);
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 3) << "a mission page first";
    m_pWindow->SetInsidePage(3, 0);
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 0);
    EXPECT_EQ(m_pWindow->GetInsideBoardCount(), 9) << "every inside page counts";
    struct Case {
        int page;
        bool link;
    } const cases[] = {{0, false}, {1, true}, {2, true}, {4, true}};
    for (const Case& c : cases) {
        m_pWindow->RefreshSwitchPage(c.page);
        EXPECT_EQ(m_pWindow->m_bySwitchPage, c.page);
        EXPECT_EQ(m_pLink->IsHidden(), !c.link) << c.page;
        EXPECT_EQ(Tab(c.page)->m_nButtonState, eButtonState_Pressed) << c.page;
        for (int p = 0; p < 10; ++p) EXPECT_EQ(Tab(p)->IsHidden(), p == 3) << "page " << p << " shown " << c.page;
    }
    // A click on a tab hides the link button and shows the page.
    m_pWindow->OnCommand(uint32_t(StorageDlg::kTabCommand) << 16 | uint32_t(eCmd_LClick), 0);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0);
    EXPECT_TRUE(m_pLink->IsHidden());
}

// A rent page whose rent state is not 0-2 ends the selection: the page
// shown, its pressed tab and the link button stay as they were.
TEST_F(StorageGuideTest, ABadRentStateEndsThePageSelection) {
    m_pWindow->RefreshSwitchPage(0);
    ASSERT_EQ(m_pWindow->m_bySwitchPage, 0);
    ASSERT_TRUE(m_pLink->IsHidden());
    for (int32_t bad : {3, -1}) {
        m_pWindow->SetPageRentState(2, bad);
        ASSERT_EQ(m_pWindow->GetPageRentState(2), bad);
        m_pWindow->RefreshSwitchPage(4);
        EXPECT_EQ(m_pWindow->m_bySwitchPage, 0) << bad;
        EXPECT_TRUE(m_pLink->IsHidden()) << bad;
        EXPECT_NE(Tab(4)->m_nButtonState, eButtonState_Pressed) << bad;
    }
}

TEST_F(StorageGuideTest, TabCaptionsAreWhiteOnlyForPagesInUse) {
    m_pWindow->RefreshSwitchPage(1);
    const KColor white{255, 255, 255, 255}, red{255, 255, 0, 0}, lightRed{255, 255, 150, 150};
    struct Case {
        int page;
        int32_t rent;
        KColor colour;
    } const cases[] = {
        {0, StorageDlg::kRentRunning, white}, {1, StorageDlg::kRentNone, lightRed}, {2, StorageDlg::kRentOverdue, red},
        {3, 0, red},                          {4, 0, red},
    };
    for (const Case& c : cases) {
        m_pWindow->RefreshRentButtonPicture(c.page, c.rent, Tab(c.page));
        EXPECT_EQ(Tab(c.page)->m_vecStaticText[0]->m_Color, c.colour) << c.page;
    }
}

// The board of the shown page keeps its picture in the cache only, and only
// above region 2; its texts and the link button are drawn into the cache
// and on every frame.
TEST_F(StorageGuideTest, TheBoardsPictureLiesInTheCacheAboveRegionTwoItsTextsOnEveryFrame) {
    ASSERT_TRUE(m_pWindow->m_pForbidBoard && m_pWindow->m_pMissionBoard);
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pForbidBoard, u"GUIDE.BOARD", 100.0f, 100.0f));
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pMissionBoard, u"MISSION.BOARD", 100.0f, 100.0f));
    m_pWindow->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    auto frame = [&](int32_t region, int page) {
        Region().Set(region);
        m_pWindow->RefreshSwitchPage(page);
        m_pWindow->m_bySwitchPage = uint8_t(page);
        m_pWindow->m_eRentState = m_pWindow->GetPageRentState(page);
        m_pWindow->OnDirtyNotify();
        renderer.ClearCalls();
        m_pWindow->RenderWindow(KPoint{}, 0);
    };
    // Page 4 is closed: the guide board.
    frame(3, 4);
    EXPECT_EQ(Drawn(renderer, "DrawTileName", u"GUIDE.BOARD"), (SDrawn{1, 0}));
    EXPECT_EQ(Drawn(renderer, "DrawText", u"<2233>"), (SDrawn{1, 1}));
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"<2233>") EXPECT_EQ(call.args[3], double(eTextEffect_Outline)) << "red with its outline";
    frame(2, 4);
    EXPECT_EQ(Drawn(renderer, "DrawTileName", u"GUIDE.BOARD"), (SDrawn{0, 0}));
    EXPECT_EQ(Drawn(renderer, "DrawText", u"<2233>"), (SDrawn{0, 1}));
    // Page 3 is a locked mission page: its board and two texts, centred.
    frame(3, 3);
    EXPECT_EQ(Drawn(renderer, "DrawTileName", u"MISSION.BOARD"), (SDrawn{1, 0}));
    EXPECT_EQ(Drawn(renderer, "DrawText", u"<2231>"), (SDrawn{1, 1}));
    EXPECT_EQ(Drawn(renderer, "DrawText", u"<2232>"), (SDrawn{1, 1}));
    EXPECT_EQ(Drawn(renderer, "DrawTileName", u"GUIDE.BOARD"), (SDrawn{0, 0}));
    const auto texts = renderer.Calls("DrawText");
    for (const auto& [text, y] : {std::pair<std::u16string, double>{u"<2231>", 134.0}, {u"<2232>", 164.0}}) {
        const auto last = std::find_if(texts.rbegin(), texts.rend(), [&](const auto& c) { return c.text == text; });
        ASSERT_NE(last, texts.rend()) << std::string(text.begin(), text.end());
        const double width = renderer.CalcTextWidth(text.c_str(), 20, 0);
        EXPECT_EQ(last->args[0], double(m_pWindow->m_nX + m_pWindow->m_nWidth / 2 - int32_t(width) / 2));
        EXPECT_EQ(last->args[1], double(m_pWindow->m_nY) + y);
        EXPECT_EQ(last->args[3], double(eTextEffect_None)) << "white without outline";
    }
    // Page 0's rent runs: no board.
    frame(3, 0);
    EXPECT_EQ(Drawn(renderer, "DrawText", u"<2233>"), (SDrawn{0, 0}));
}

// The tab layout gives all ten tabs and the page windows: a missing tab of
// a page that is not a mission page, or a missing page window, ends the
// selection before anything is shown or chosen; a missing mission tab
// is passed over.
TEST_F(StorageGuideTest, ASelectionEndsAtAMissingTabOrPageWindow) {
    m_pWindow->RefreshSwitchPage(0);
    ASSERT_EQ(m_pWindow->m_bySwitchPage, 0);
    KButtonBase* const rentTab = Tab(6);
    KButtonBase* const missionTab = Tab(3);
    m_pWindow->m_pSwitchBtn[3] = nullptr;
    m_pWindow->SetInsidePage(3, 0);
    m_pWindow->RefreshSwitchPage(1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0) << "every tab is needed for the tab states";
    m_pWindow->m_pSwitchBtn[3] = missionTab;
    missionTab->MoveTo(5, 5, 0);
    m_pWindow->m_pSwitchBtn[6] = nullptr;
    m_pWindow->RefreshSwitchPage(1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0);
    EXPECT_EQ(missionTab->m_nX, 5) << "a detached mission page's tab stays";
    EXPECT_EQ(Tab(0)->m_nX, 94) << "the tabs counted before the missing one are placed (3 counted first)";
    EXPECT_EQ(Tab(0)->m_nY, 67);
    m_pWindow->m_pSwitchBtn[6] = rentTab;
    UI().Manager()->DestroyKDialog(m_pPages[7]);
    m_pPages[7] = nullptr;
    m_pWindow->RefreshSwitchPage(1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0) << "a missing page window";
    EXPECT_NE(Tab(1)->m_nButtonState, eButtonState_Pressed);
    // A tab click runs the same selection: the page shown stays.
    m_pWindow->ClickPackPageBtn_CN(1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0) << "a tab click";
}

// The page windows are all hidden, then those of detached pages shown; a
// missing page window ends it.
TEST_F(StorageGuideTest, DockingHidesEveryPageWindowThenShowsTheDetachedOnes) {
    for (int p = 0; p < 10; ++p) m_pPages[p]->ShowWindow(0x12, 0);
    m_pWindow->SetInsidePage(2, 0);
    m_pWindow->SetInsidePage(8, 0);
    m_pWindow->RefreshDockPage();
    for (int p = 0; p < 10; ++p) EXPECT_EQ(m_pPages[p]->IsHidden(), p != 2 && p != 8) << p;
    UI().Manager()->DestroyKDialog(m_pPages[5]);
    m_pPages[5] = nullptr;
    m_pPages[7]->ShowWindow(0x12, 0);
    m_pWindow->SetInsidePage(2, 1);
    m_pWindow->RefreshDockPage();
    for (int p : {0, 1, 2, 3, 4}) EXPECT_TRUE(m_pPages[p]->IsHidden()) << p;
    for (int p : {7, 8}) EXPECT_FALSE(m_pPages[p]->IsHidden()) << "the docking ended at page 5, before page " << p;
}

// The plain tabs (no mall guide): a missing tab among the pages laid out
// after the mission pages ends the selection with its debug line, after the
// tabs before it in that order are placed; a mission page's missing tab is
// passed over and the page is still selected.
class StoragePlainTabsTest : public StorageGuideTest {
protected:
    StoragePlainTabsTest() {
        Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
        Region().Set(0);
    }
};

TEST_F(StoragePlainTabsTest, AMissingTabAfterTheMissionPagesSelectsNoPage) {
    m_pWindow->RefreshSwitchPage(0);
    ASSERT_EQ(m_pWindow->m_bySwitchPage, 0);
    ASSERT_EQ(Tab(0)->m_nButtonState, eButtonState_Pressed);
    KButtonBase* const closedTab = Tab(6);
    KButtonBase* const missionTab = Tab(3);
    m_pWindow->m_pSwitchBtn[6] = nullptr;
    Tab(1)->SetButtonDefaultState(eButtonState_Normal);
    Tab(2)->MoveTo(0, 0, 0);
    Tab(7)->MoveTo(0, 0, 0);
    DebugLevel().Show(true);
    {
        KLogCapture log;
        m_pWindow->RefreshSwitchPage(1);
        EXPECT_TRUE(log.Contains(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage() pBtn NULL 3")) << log.Dump();
    }
    m_pWindow->m_pSwitchBtn[6] = closedTab;
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0);
    EXPECT_NE(Tab(1)->m_nButtonState, eButtonState_Pressed);
    // Mission page 3 first, then 0, 1, 2: page 2 is the fourth tab.
    EXPECT_EQ(Tab(2)->m_nX, 28 + 66 * 3) << "placed before the missing tab";
    EXPECT_EQ(Tab(7)->m_nX, 0) << "not placed after it";
    // The mission page's tab missing: the page is selected all the same.
    m_pWindow->m_pSwitchBtn[3] = nullptr;
    {
        KLogCapture log;
        m_pWindow->RefreshSwitchPage(1);
        EXPECT_FALSE(log.Contains(u"pBtn NULL 3")) << log.Dump();
    }
    m_pWindow->m_pSwitchBtn[3] = missionTab;
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 1);
    EXPECT_EQ(Tab(1)->m_nButtonState, eButtonState_Pressed);
    EXPECT_EQ(Tab(7)->m_nX, 28 + 66) << "the eighth tab, second on the second row";
}

// The opening's return of the detached pages hides their windows even when
// no page can be shown afterwards (here the rent of the detached page ran
// out and nothing else is usable): a page marked inside whose window stayed
// on the screen would show a page the window no longer treats as detached.
TEST_F(StoragePlainTabsTest, BringingThePagesBackHidesTheirWindowsWhenNoPageCanBeShown) {
    m_pWindow->SetInsidePage(0, 0);
    m_pWindow->RefreshDockPage();
    ASSERT_FALSE(m_pPages[0]->IsHidden());
    States({1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    for (int p = 0; p < 3; ++p) m_pWindow->SetPageRentState(p, StorageDlg::kRentOverdue);
    ASSERT_EQ(m_pWindow->AutoGenerateSwitchPage(), -1);
    m_pWindow->ReceiveAllAlonePage();
    EXPECT_EQ(m_pWindow->IsInsidePage(0), 1);
    for (int p = 0; p < 10; ++p) EXPECT_TRUE(m_pPages[p]->IsHidden()) << p;
}

// A tab's click and the opening's return of the detached pages choose the
// page through the tab layout: when that stops at a missing tab, the page
// shown stays the one shown before, and its rent text and icons with it.
TEST_F(StoragePlainTabsTest, APageChoiceThatStopsAtAMissingTabKeepsThePageShown) {
    m_pWindow->RefreshSwitchPage(0);
    ASSERT_EQ(m_pWindow->m_bySwitchPage, 0);
    KButtonBase* const closedTab = Tab(6);
    m_pWindow->m_pSwitchBtn[6] = nullptr;
    const uint32_t click = uint32_t(StorageDlg::kTabCommand) << 16 | uint32_t(eCmd_LClick);
    m_pWindow->OnCommand(click, 1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0) << "a tab click";
    m_pWindow->SetInsidePage(0, 0);
    m_pWindow->ReceiveAllAlonePage();
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0) << "the pages brought back";
    m_pWindow->m_pSwitchBtn[6] = closedTab;
    // With the layout whole the click shows the page.
    m_pWindow->OnCommand(click, 1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 1);
    EXPECT_EQ(Tab(1)->m_nButtonState, eButtonState_Pressed);
}

// Shift + click on an icon links its item into the chat line; an empty
// slot says so on the debug line only to a line that takes links.
TEST_F(StorageWindowTest, AShiftClickLinksTheItemAndAnEmptySlotSpeaksOnlyToAChatLine) {
    ASSERT_NE(m_pWindow, nullptr);
    KTestDialog* channel = UI().Dialog(uint16_t(eDialog_ChannelSetDlg), 0, 0, 300, 200, 2);
    auto* edit = static_cast<KEdit*>(channel->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
    ASSERT_NE(edit, nullptr);
    edit->SetMaxLength(1000);
    KWindowManager::Instance()->SetFocus(edit);
    Storage().PutItem(43, 10, 1);
    m_pWindow->m_bySwitchPage = 1;
    m_pWindow->OnCommand(uint32_t(StorageDlg::kIconCommand) << 16 | uint32_t(StorageDlg::kLinkEvent), 3);
    const std::u16string text(edit->GetWindowText().View());
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 2), u"\\T");
    EXPECT_EQ(text.back(), u'\\');
    EXPECT_EQ(m_pWindow->InsertHyperLink(43), 0) << "one link per edit line";
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    KWindowManager::Instance()->SetFocus(nullptr);
    EXPECT_EQ(m_pWindow->InsertHyperLink(44), 0);
    EXPECT_TRUE(chat.Take().empty());
    edit->SetWindowText(KBasicString(), 0);
    KWindowManager::Instance()->SetFocus(edit);
    EXPECT_EQ(m_pWindow->InsertHyperLink(44), 0);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug: item link GetItemByIdx"}));
}

// A layout short of children is logged with the number it gives; the
// members past its end stay unbound.
TEST_F(StorageWindowTest, ALayoutShortOfChildrenIsLoggedAndLeavesTheRestUnbound) {
    ASSERT_NE(m_pWindow, nullptr);
    for (int i = 0; i < 20; ++i) m_pWindow->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
    KLogCapture log;
    m_pWindow->InitWindow();
    EXPECT_TRUE(log.Contains(u"KOrvanStorageMainDlg: the layout gives 20 of its 58 children")) << log.Dump();
    EXPECT_NE(m_pWindow->m_pItemIcon[6], nullptr);
    EXPECT_EQ(m_pWindow->m_pItemIcon[7], nullptr);
    EXPECT_EQ(m_pWindow->m_pForbidBoard, nullptr);
    EXPECT_EQ(m_pWindow->m_pLinkIBShopBtn, nullptr);
}

// Without a player there is no storage area: the icons' events and the
// plain tab click do nothing then, but a menu entry chosen for the selected
// slot still goes to the menu's handler with that slot, and a tab's click in
// guide mode still runs the guide's page choice (which hides the link
// button before it looks for the page).
TEST_F(StorageWindowTest, WithoutAStorageAreaAMenuChoiceAndAGuideTabClickStillRun) {
    ASSERT_NE(m_pWindow, nullptr);
    Singletons().Fresh<KOrvansWindowManager>();
    static std::vector<SPopupMenuChoice> s_Chosen;
    s_Chosen.clear();
    ValueScope<void (*)(const SPopupMenuChoice&)> run(SPopupMenuHooks::s_pfnRunChoice,
                                                      [](const SPopupMenuChoice& choice) { s_Chosen.push_back(choice); });
    m_MainScope.Set(nullptr);
    ASSERT_FALSE(KPlayerFace::MainPlayer());
    auto command = [](int32_t sub, int32_t event) { return uint32_t(sub) << 16 | uint32_t(event); };
    m_pWindow->m_nSelectRealIndex = 45;
    SMenuItem entry;
    EXPECT_EQ(m_pWindow->OnCommand(command(0, eCmd_MenuItem), reinterpret_cast<intptr_t>(&entry)), 0);
    ASSERT_EQ(s_Chosen.size(), 1u);
    EXPECT_EQ(s_Chosen[0].m_pMenuItem, &entry);
    EXPECT_EQ(s_Chosen[0].m_nMenuClass, 1);
    EXPECT_EQ(s_Chosen[0].m_dwSource, 4u);
    EXPECT_EQ(entry.m_nItemParam, 45);
    // No selection: no choice.
    m_pWindow->m_nSelectRealIndex = -1;
    m_pWindow->OnCommand(command(0, eCmd_MenuItem), reinterpret_cast<intptr_t>(&entry));
    EXPECT_EQ(s_Chosen.size(), 1u);

    KWindowBase* link = m_pWindow->AddClientWindow(u"KWindowBase", 10, 30, 58, 24, 0, 1);
    ASSERT_NE(link, nullptr);
    m_pWindow->m_pLinkIBShopBtn = link;
    link->ShowWindow(0x12, 0);
    m_pWindow->OnCommand(command(StorageDlg::kTabCommand, eCmd_LClick), 3);
    EXPECT_FALSE(link->IsHidden()) << "without the guide a tab's click leaves the link button";
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    EXPECT_EQ(m_pWindow->OnCommand(command(StorageDlg::kTabCommand, eCmd_LClick), 3), StorageDlg::kTabCommand);
    EXPECT_TRUE(link->IsHidden());
}

// Reading a page outside 0-9 answers 0 with its debug line; writing one is
// ignored, without a line.
TEST_F(StorageWindowTest, APageOutsideTheTenIsReadAsZeroWithALineAndIgnoredWhenWritten) {
    ASSERT_NE(m_pWindow, nullptr);
    DebugLevel().Show(true);
    KLogCapture log;
    m_pWindow->SetInsidePage(10, 0);
    m_pWindow->SetInsidePage(-1, 0);
    EXPECT_FALSE(log.Contains(u"SetInsidePage")) << log.Dump();
    for (int32_t p = 0; p < StorageDlg::kPages; ++p) EXPECT_EQ(m_pWindow->IsInsidePage(p), 1) << p;
    EXPECT_EQ(m_pWindow->IsInsidePage(10), 0);
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanStorageMainDlg::IsInsidePage() nPageID")) << log.Dump();
}
