// The storage window's drag and drop and its page windows: the target slot
// of a drop (tabs, icons, automatic placement), the drop table, deposits
// and moves by drag (exact messages), a storage item let go outside, the
// split through the calculator, the page windows' binding, lock checks,
// forwarding, count and rent texts, the page tabs' pull-out and the return
// of a page left over the moved window.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "BackpackTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/KOrvanStorageSubDlgs.h"
#include "items/KStorageSwitchButton2.h"
#include "items/PlayerItemState.h"
#include "render/Font.h"
#include "items/RentManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"

namespace {

constexpr uint64_t kStoragePagesOwner = 0x0000000D00000051ull;
constexpr uint32_t kPagesDraught = 7, kPagesSword = 10, kPagesUnknownItem = 150;
using StorageMain = KOrvanStorageMainDlg;
using StoragePage = KOrvanStorageSubDlgBase;

std::string StorageMainLayout() {
    std::string text = R"(<Layout><Dialog Class="KOrvanStorageMainDlg" X="100" Y="100" Width="460" Height="300">)";
    text += R"(<Child Kind="KCancelButton" X="432" Y="6" Width="20" Height="20"/>)";
    for (int p = 0; p < 10; ++p)
        text += R"(<Child Kind="KStorageSwitchButton2" X="0" Y="0" Width="64" Height="21" SubCmd="StoragePageBtn" Param=")" +
                std::to_string(p) + R"(" Title="P"/>)";
    text += R"(<Child Kind="KButton" X="290" Y="30" Width="58" Height="24"/>)";
    text += R"(<Child Kind="KButton" X="360" Y="30" Width="58" Height="24"/>)";
    for (int i = 0; i < 40; ++i) text += R"(<Child Kind="KItemPicture" X="0" Y="0" Width="32" Height="32" Hidden="1"/>)";
    for (int i = 0; i < 4; ++i) text += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="64" Height="64" Hidden="1"/>)";
    text += R"(<Child Kind="KButton" X="10" Y="30" Width="58" Height="24"/>)";
    return text + "</Dialog></Layout>";
}

std::string StoragePageLayout(int page) {
    std::string text = "<Layout><Dialog Class=\"KOrvanStorageSubDlg" + std::to_string(page + 1) + "\" SubID=\"" +
                       std::to_string(page) + "\" X=\"" + std::to_string(600 + page) +
                       "\" Y=\"500\" Width=\"450\" Height=\"240\" Hidden=\"1\">";
    text += R"(<Child Kind="KCancelButton" X="424" Y="6" Width="20" Height="20"/>)";
    text += R"(<Child Kind="KTabButton" X="28" Y="15" Width="64" Height="21" Title="P"/>)";
    text += R"(<Child Kind="KButton" X="300" Y="12" Width="58" Height="24"/>)";
    text += R"(<Child Kind="KButton" X="370" Y="12" Width="58" Height="24"/>)";
    for (int i = 0; i < 40; ++i) text += R"(<Child Kind="KItemPicture" X="0" Y="0" Width="32" Height="32" Hidden="1"/>)";
    for (int i = 0; i < 4; ++i) text += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="64" Height="64" Hidden="1"/>)";
    text += R"(<Child Kind="KButton" X="180" Y="180" Width="80" Height="24"/>)";
    return text + "</Dialog></Layout>";
}

class StoragePagesTest : public BackpackTestBase {
protected:
    explicit StoragePagesTest(bool pages = true)
        : BackpackTestBase(kStoragePagesOwner, 200), m_Tree("storagepages"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id : {2222, 2223, 2224, 2225, 2226, 2227, 2228, 2229, 2230, 2231, 2232, 2233, 2802, 19202}) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t<" + std::to_string(id) + ">\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        m_pRent = Singletons().Fresh<CRentManager>();
        m_pRent->SetNowPassedMinute(100 * 60);
        Add(kPagesDraught, ESFF_Pushable, 20);
        Add(kPagesSword, 0, 1);
        StartMainPlayer();
        m_Player.CreateUnfixDBData();
        Backpack().SetMaxArea(140);
        Storage().SetMaxArea(400);
        UI().Layouts({{8, 16, 24, 16, 48, 8, 8, 8, 8, 0}});
        m_Cursor.emplace(CInputManager::Instance()->m_ptCursor, SClientPoint{-1, -1});
        m_Buttons.emplace(CInputManager::Instance()->m_byPressButton, 0);
        const std::vector<KDialogBase*> main = LoadLayoutText(UI().Manager(), StorageMainLayout());
        m_pMain = main.size() == 1 ? dynamic_cast<StorageMain*>(main[0]) : nullptr;
        for (int page = 0; page < (pages ? 10 : 0); ++page) {
            const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), StoragePageLayout(page));
            m_pPages.push_back(made.size() == 1 ? dynamic_cast<StoragePage*>(made[0]) : nullptr);
        }
    }
    CItemAreaMain& Storage() { return *m_Player.GetStorageArea(); }
    StoragePage* Page(int page) { return m_pPages[size_t(page)]; }
    // Pages 0 and 1 rented until hour 149, page 2 overdue, 3 never rented,
    // 4 a mission page, the rest closed; the window shown on page 0.
    void OpenStorage(bool missionFlag = false) {
        const uint8_t states[10] = {1, 1, 1, 1, 2, 0, 0, 0, 0, 0};
        for (int p = 0; p < 10; ++p) m_Player.SetStoragePageState(p, states[p]);
        m_Player.ItemState().m_vecAccRentService = {{0, 0, 149}, {1, 0, 149}, {2, 0, 50}};
        EXPECT_EQ(m_Player.SetGameFunctionFlag(5, 4, missionFlag ? 1 : 0), 0);
        m_pMain->ShowWindow(0x12, 0);
        // The mission page opens first; page 0 is chosen.
        EXPECT_EQ(m_pMain->GetSwitchPage(), 4);
        m_pMain->OnCommand(uint32_t(StorageMain::kTabCommand) << 16 | 1, 0);
        m_pMain->UpdateStorage();
        EXPECT_EQ(m_pMain->GetSwitchPage(), 0);
    }
    void PointAt(const KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
    }
    static SDragData Drag(uint16_t kind, uint32_t id, int slot) {
        SDragData data;
        data.m_wSourceKind = kind;
        data.m_dwItemId = id;
        data.m_wSlotIndex = uint16_t(slot);
        return data;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    // On the input manager the window scope makes (UI()).
    std::optional<ValueScope<SClientPoint>> m_Cursor;
    std::optional<ValueScope<uint8_t>> m_Buttons;
    CRentManager* m_pRent = nullptr;
    StorageMain* m_pMain = nullptr;
    std::vector<StoragePage*> m_pPages;
};

TEST_F(StoragePagesTest, TheLayoutsBindEveryChildInItsPlace) {
    ASSERT_NE(m_pMain, nullptr);
    EXPECT_NE(m_pMain->m_pCloseBtn, nullptr);
    for (int p = 0; p < 10; ++p) {
        ASSERT_NE(m_pMain->m_pSwitchBtn[p], nullptr) << p;
        EXPECT_EQ(m_pMain->m_pSwitchBtn[p]->GetWindowKind(), eWindowKind_PageSwitchButton);
        EXPECT_EQ(m_pMain->m_pSwitchBtn[p]->m_wSubCommand, StorageMain::kTabCommand);
        EXPECT_EQ(m_pMain->m_pSwitchBtn[p]->m_nParam, p);
    }
    ASSERT_NE(m_pMain->m_pItemIcon[39], nullptr);
    EXPECT_EQ(m_pMain->m_pItemIcon[39]->m_nX, 34 + 39 * 9);
    EXPECT_EQ(m_pMain->m_pItemIcon[39]->m_nY, 98 + 39 * 3);
    EXPECT_NE(m_pMain->m_pRentLabel, nullptr);
    EXPECT_TRUE(m_pMain->m_pLinkIBShopBtn->IsHidden());
    const uint16_t kinds[10] = {0x40A, 0x40B, 0x40C, 0x40D, 0x40E, 0x424, 0x425, 0x426, 0x427, 0x428};
    for (int p = 0; p < 10; ++p) {
        StoragePage* page = Page(p);
        ASSERT_NE(page, nullptr) << p;
        EXPECT_EQ(page->GetDialogKind(), kinds[p]);
        EXPECT_EQ(page->GetSubID(), p);
        EXPECT_EQ(m_pMain->GetItemSubDlg(p), page);
        EXPECT_NE(page->m_pPageTab, nullptr);
        ASSERT_NE(page->m_pItemIcon[11], nullptr);
        EXPECT_EQ(page->m_pItemIcon[11]->m_nX, 28 + 39);
        EXPECT_EQ(page->m_pItemIcon[11]->m_nY, 49 + 39);
        EXPECT_NE(page->m_pMissionBoard, nullptr);
        EXPECT_TRUE(page->m_pRentButton->IsHidden());
    }
    EXPECT_EQ(m_pMain->GetItemSubDlg(10), nullptr);
}

// The rent board keeps its layout place, except in regions 5 (a fixed
// place) and 6 (centred across the window, its foot at 255).
TEST_F(StoragePagesTest, TheRentBoardIsPlacedByRegion) {
    ASSERT_NE(m_pMain, nullptr);
    KWindowBase* board = m_pMain->m_pForbidBoard;
    ASSERT_NE(board, nullptr);
    const struct {
        int32_t region, x, y;
    } cases[] = {{0, 0, 0}, {6, 460 / 2 - 64 / 2, 255 - 64}, {5, 120, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        m_pMain->InitWindow();
        EXPECT_EQ(board->m_nX, c.x);
        EXPECT_EQ(board->m_nY, c.y);
    }
    Region().Set(0);
}

TEST_F(StoragePagesTest, TabsShowByRentStateAndCaptionsColourClosedPages) {
    struct SCase {
        uint32_t pageState;
        int32_t rentState;
        int32_t items;
        int32_t shown;
        bool flag;
        StorageMain::ECaption caption;
    };
    const SCase cases[] = {
        {1, 0, 0, 0, false, StorageMain::eCaption_Keep},   {1, 1, 0, 1, false, StorageMain::eCaption_White},
        {1, 2, 0, 0, false, StorageMain::eCaption_Red},    {1, 2, 3, 1, false, StorageMain::eCaption_Red},
        {1, 4, 0, -1, false, StorageMain::eCaption_Error}, {2, 3, 0, 1, false, StorageMain::eCaption_Red},
        {2, 3, 0, 1, true, StorageMain::eCaption_White},   {0, 0, 5, 0, true, StorageMain::eCaption_Keep},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(StorageMain::TabShown(c.pageState, c.rentState, c.items), c.shown) << c.pageState << "/" << c.rentState;
        EXPECT_EQ(StorageMain::TabCaptionColor(c.pageState, c.rentState, c.flag), c.caption)
            << c.pageState << "/" << c.rentState << "/" << c.flag;
    }
    // The window: rented pages 0 and 1 and the mission page show; the
    // overdue page 2 only once it holds items.
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    const bool shown[10] = {true, true, false, false, true, false, false, false, false, false};
    for (int p = 0; p < 10; ++p) EXPECT_EQ(!m_pMain->m_pSwitchBtn[p]->IsHidden(), shown[p]) << p;
    Storage().PutItem(85, kPagesSword, 1);
    m_pMain->UpdateStorage();
    EXPECT_FALSE(m_pMain->m_pSwitchBtn[2]->IsHidden());
    EXPECT_EQ(Page(2)->m_eRentState, StorageMain::kRentOverdue);
    EXPECT_EQ(m_pMain->m_pSwitchBtn[2]->m_vecStaticText[0]->m_Color, KColor(255, 255, 0, 0));
    EXPECT_EQ(m_pMain->m_pSwitchBtn[0]->m_vecStaticText[0]->m_Color, KColor(255, 255, 255, 255));
    // The mission page is first; page 0 is shown (a mission page inside
    // would be chosen on opening).
    EXPECT_EQ(m_pMain->m_pSwitchBtn[4]->m_nX, 28);
    EXPECT_EQ(m_pMain->m_pSwitchBtn[0]->m_nX, 94);
    // A rent page whose window holds a rent state outside 0-2 ends the tabs'
    // visibility with its debug line: the later tabs keep what they showed,
    // and the page asked for is still selected with its tab pressed.
    DebugLevel().Show(true);
    for (int32_t state : {int32_t(StorageMain::kRentError), int32_t(StorageMain::kRentStart)}) {
        SCOPED_TRACE(state);
        Page(1)->m_eRentState = state;
        m_pMain->m_pSwitchBtn[3]->ShowWindow(0x12, 0);
        KLogCapture log;
        m_pMain->RefreshSwitchPage(0);
        EXPECT_TRUE(log.Contains(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage() m_eRentState ERROR")) << log.Dump();
        EXPECT_FALSE(m_pMain->m_pSwitchBtn[3]->IsHidden()) << "the tabs after it keep their state";
        EXPECT_EQ(m_pMain->GetSwitchPage(), 0);
        EXPECT_EQ(m_pMain->m_pSwitchBtn[0]->m_nButtonState, eButtonState_Pressed);
    }
    DebugLevel().Show(false);
}

TEST_F(StoragePagesTest, RentTextsOfThePageWindows) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    struct SCase {
        int page;
        std::vector<KPlayerBase::SAccRentService> rents;
        std::u16string text;
        int32_t rentState;
    };
    const SCase cases[] = {
        {0, {{0, 0, 149}}, u"<2225>2<2226>1<2227>", 1},  // 49 hours
        {0, {{0, 0, 148}}, u"<2225>2<2226>", 1},         // 48 hours
        {0, {{0, 0, 124}}, u"<2225>1<2226>", 1},         // one day exactly
        {0, {{0, 0, 100}}, u"<2225><2228>", 1},          // no hour left
        {2, {{2, 0, 50}}, u"<2224>3<2223>", 2},          // overdue
        {3, {}, u"<2222>4<2223>", 0},                    // never rented
        {4, {}, u"<2230>", 3},                           // mission page, locked
        {5, {}, u"<2222>5<2223>", 5},                    // closed: the state stays
    };
    for (const SCase& c : cases) {
        m_Player.ItemState().m_vecAccRentService = c.rents;
        StoragePage* page = Page(c.page);
        page->m_eRentState = StorageMain::kRentStart;
        page->UpdateRentState();
        EXPECT_EQ(std::u16string(page->m_strRentState.View()), c.text) << c.page;
        EXPECT_EQ(page->m_eRentState, c.rentState) << c.page;
    }
    // Page 4 shows the number 0.
    m_Player.SetStoragePageState(4, 0);
    Page(4)->UpdateRentState();
    EXPECT_EQ(std::u16string(Page(4)->m_strRentState.View()), u"<2222>0<2223>");
}

// A page's own tab caption turns red while the page is locked and gets its
// layout colour back once the page opens (its rent renewed).
TEST_F(StoragePagesTest, APageTabsLockColourGivesWayToItsLayoutColourWhenThePageOpens) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    EngineTestRenderer renderer;
    StoragePage* page = Page(2);  // rent overdue
    ASSERT_NE(page->m_pPageTab, nullptr);
    ASSERT_GT(page->m_pPageTab->GetStaticTextCount(), 0);
    const KColor layout = page->m_pPageTab->m_vecStaticText[0]->m_Color;
    ASSERT_NE(layout, KColor(255, 255, 0, 0));
    page->ShowWindow(0x12, 0);
    page->UpdateRentState();
    ASSERT_EQ(page->m_eRentState, StorageMain::kRentOverdue);
    page->m_pPageTab->ForceButtonState(eButtonState_Normal);
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(page->m_pPageTab->m_vecStaticText[0]->m_Color, KColor(255, 255, 0, 0)) << "locked: red";
    page->m_pPageTab->ForceButtonState(eButtonState_Pressed);
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(page->m_pPageTab->m_vecStaticText[0]->m_Color, KColor(255, 255, 150, 150)) << "locked, pressed";
    m_Player.ItemState().m_vecAccRentService = {{0, 0, 149}, {1, 0, 149}, {2, 0, 149}};
    page->UpdateRentState();
    ASSERT_EQ(page->m_eRentState, StorageMain::kRentRunning);
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(page->m_pPageTab->m_vecStaticText[0]->m_Color, layout) << "open again: the layout's colour";
}

// A page window's picture: its rent text at (30, 218), red on a locked page
// and white on an open one, and its count centred on x 336 at y 218, both
// size 14 in its cache; a locked mission page's board texts 2231 and 2232
// at (93, 93) and (93, 123), size 20, white, on the frame; the drag target
// mark "UIEM01.025" over its tab, stretched to the tab's width.
TEST_F(StoragePagesTest, APageWindowDrawsItsRentTextCountBoardTextsAndTargetMarkInTheirPlaces) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    auto texts = [&](StoragePage* page) {
        renderer.ClearCalls();
        page->OnDirtyNotify();
        page->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<std::u16string, std::vector<double>>> out;
        for (const auto& call : renderer.Calls("DrawText")) out.emplace_back(call.text, call.args);
        return out;
    };
    auto find = [](const auto& drawn, const std::u16string& text) {
        for (const auto& [t, args] : drawn)
            if (t == text) return args;
        return std::vector<double>{};
    };
    struct SCase {
        int page;
        uint32_t rentColour;
    } cases[] = {{2, 0xFFFF0000u}, {0, 0xFFFFFFFFu}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.page);
        StoragePage* page = Page(c.page);
        page->ShowWindow(0x12, 0);
        page->UpdateRentState();
        page->UpdateRenderString();
        const auto drawn = texts(page);
        const std::u16string rent(page->m_strRentState.View()), count(page->m_strCount.View());
        ASSERT_FALSE(rent.empty());
        const std::vector<double> r = find(drawn, rent), n = find(drawn, count);
        ASSERT_EQ(r.size(), 6u);
        ASSERT_EQ(n.size(), 6u);
        EXPECT_EQ(r[0], 30);
        EXPECT_EQ(r[1], 218);
        EXPECT_EQ(r[2], double(c.rentColour));
        EXPECT_EQ(r[5], 14);
        EXPECT_EQ(n[0], 336 - double(count.size()) * 7 / 2);
        EXPECT_EQ(n[1], 218);
        EXPECT_EQ(n[2], double(0xFFFFFFFFu));
        EXPECT_EQ(n[5], 14);
    }
    StoragePage* mission = Page(4);  // the mission flag is not set
    mission->ShowWindow(0x12, 0);
    mission->UpdateRentState();
    const auto drawn = texts(mission);
    const double x = mission->m_nX, y = mission->m_nY;
    const std::vector<double> first = find(drawn, u"<2231>"), second = find(drawn, u"<2232>");
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(first[0], x + 93);
    EXPECT_EQ(first[1], y + 93);
    EXPECT_EQ(second[0], x + 93);
    EXPECT_EQ(second[1], y + 123);
    for (const auto& args : {first, second}) {
        EXPECT_EQ(args[2], double(0xFFFFFFFFu));
        EXPECT_EQ(args[5], 20);
    }
    // The drag target mark over page 0's own tab.
    StoragePage* page = Page(0);
    page->ShowWindow(0x12, 0);
    PointAt(page);
    m_pMain->SetDragTargetPage(1, 0);
    renderer.ClearCalls();
    page->RenderWindow(KPoint{0, 0}, 0);
    std::vector<double> mark;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"UIEM01.025") mark = call.args;
    ASSERT_EQ(mark.size(), 13u);
    EXPECT_EQ(mark[2], page->m_nX + page->m_pPageTab->m_nX);
    EXPECT_EQ(mark[3], page->m_nY + page->m_pPageTab->m_nY);
    EXPECT_EQ(mark[4], 49);
    EXPECT_EQ(mark[5], 21);
    EXPECT_FLOAT_EQ(float(mark[6]), float(page->m_pPageTab->m_nWidth) / 49.0f);
}

TEST_F(StoragePagesTest, InGuideModeTheRentButtonShowsWhereAPageCanBeBought) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    // Page 0 rented, 2 overdue, 3 never rented, 4 a mission page, 5 closed.
    const struct {
        int page;
        bool shown;
    } cases[] = {{0, false}, {2, true}, {3, true}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        Page(c.page)->UpdateRentState();
        EXPECT_TRUE(Page(c.page)->m_pRentButton->IsHidden()) << "without guide mode, page " << c.page;
    }
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    for (const auto& c : cases) {
        Page(c.page)->UpdateRentState();
        EXPECT_EQ(!Page(c.page)->m_pRentButton->IsHidden(), c.shown) << c.page;
    }
}

TEST_F(StoragePagesTest, InGuideModeTheCacheHoldsTheOwnBoardUpToRegionTwo) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    EngineTestRenderer renderer;
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    StoragePage* page = Page(5);  // closed
    page->ShowWindow(0x12, 0);
    page->UpdateRentState();
    // Where the guide board's text 2233 is drawn: into the cache, on the
    // frame over it.
    struct SWhere {
        int inCache = 0, onFrame = 0;
        bool operator==(const SWhere&) const = default;
    };
    auto guideBoardDrawn = [&](int32_t region) {
        Region().Set(region);
        renderer.ClearCalls();
        page->OnDirtyNotify();
        page->RenderWindow(KPoint{0, 0}, 0);
        SWhere where;
        bool cache = false;
        for (const auto& c : renderer.m_vecCalls) {
            if (c.name == "SetRenderTarget") cache = true;
            if (c.name == "RestoreRenderTarget") cache = false;
            if (c.name == "DrawText" && c.text == u"<2233>") ++(cache ? where.inCache : where.onFrame);
        }
        return where;
    };
    // Up to region 2 the cache holds the page's own board; the guide board's
    // frame pass still draws its text over it, as in every region.
    EXPECT_EQ(guideBoardDrawn(2), (SWhere{0, 1}));
    EXPECT_EQ(guideBoardDrawn(3), (SWhere{1, 1}));
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
    EXPECT_EQ(guideBoardDrawn(3), (SWhere{0, 0}));
}

// Above region 2 a page window's guide board keeps its picture in the cache
// only; its text 2233 and its rent button are drawn into the cache and on
// every frame.
TEST_F(StoragePagesTest, AGuideBoardsPictureLiesInThePagesCacheItsTextAndButtonOnEveryFrame) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Region().Set(3);
    StoragePage* page = Page(5);  // closed
    page->ShowWindow(0x12, 0);
    page->UpdateRentState();
    ASSERT_TRUE(page->m_pForbidBoard && page->m_pRentButton);
    ASSERT_FALSE(page->m_pRentButton->IsHidden());
    ASSERT_TRUE(GiveBackPicture(page->m_pForbidBoard, u"PAGE.BOARD", 450.0f, 240.0f));
    ASSERT_TRUE(GiveBackPicture(page->m_pRentButton, u"PAGE.RENT", 80.0f, 24.0f));
    EngineTestRenderer renderer;
    page->OnDirtyNotify();
    page->RenderWindow(KPoint{0, 0}, 0);
    struct SDrawn {
        int inCache = 0, onFrame = 0;
        bool operator==(const SDrawn&) const = default;
    };
    auto drawn = [&](const std::string& name, const std::u16string& text) {
        SDrawn d;
        bool cache = false;
        for (const auto& c : renderer.m_vecCalls) {
            if (c.name == "SetRenderTarget") cache = true;
            if (c.name == "RestoreRenderTarget") cache = false;
            if (c.name == name && c.text == text) ++(cache ? d.inCache : d.onFrame);
        }
        return d;
    };
    EXPECT_EQ(drawn("DrawTileName", u"PAGE.BOARD"), (SDrawn{1, 0}));
    EXPECT_EQ(drawn("DrawText", u"<2233>"), (SDrawn{1, 1}));
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"<2233>") EXPECT_EQ(call.args[3], double(eTextEffect_Outline)) << "red with its outline";
    const SDrawn rent = drawn("DrawTileName", u"PAGE.RENT");
    EXPECT_EQ(rent.inCache, 1);
    EXPECT_GE(rent.onFrame, 1);
}

// On every frame a page window's guide board comes last, over the drop
// target's mark on its tab, as the page's own board does without guide mode.
TEST_F(StoragePagesTest, AGuideBoardsFramePassComesOverTheTargetMark) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    StoragePage* page = Page(5);  // closed
    page->ShowWindow(0x12, 0);
    page->UpdateRentState();
    ASSERT_TRUE(page->m_pPageTab);
    EngineTestRenderer renderer;
    for (const int32_t region : {2, 3}) {
        Region().Set(region);
        m_pMain->SetDragTargetPage(1, 5);
        renderer.ClearCalls();
        page->OnDirtyNotify();
        page->RenderWindow(KPoint{0, 0}, 0);
        int mark = -1, board = -1, at = 0;
        bool cache = false;
        for (const auto& c : renderer.m_vecCalls) {
            if (c.name == "SetRenderTarget") cache = true;
            if (c.name == "RestoreRenderTarget") cache = false;
            if (!cache && c.name == "DrawTileName" && c.text == u"UIEM01.025") mark = at;
            if (!cache && c.name == "DrawText" && c.text == u"<2233>") board = at;
            ++at;
        }
        ASSERT_GE(mark, 0) << region;
        ASSERT_GE(board, 0) << region;
        EXPECT_GT(board, mark) << "region " << region;
    }
}

// The forbid board covers a closed page (state 0) and an overdue rent page;
// a page state outside 0-2 is refused but gets no board, as on the storage
// window.
TEST_F(StoragePagesTest, OnlyAClosedOrOverduePageWindowGetsTheForbidBoard) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    const struct {
        int page;
        uint8_t state;
        bool board;
    } cases[] = {{5, 0, true}, {2, 1, true}, {0, 1, false}, {6, 3, false}, {7, 200, false}};
    for (const auto& c : cases) {
        m_Player.SetStoragePageState(c.page, c.state);
        StoragePage* page = Page(c.page);
        page->ShowWindow(0x12, 0);
        page->UpdateRentState();
        ASSERT_TRUE(page->m_pForbidBoard);
        ASSERT_TRUE(GiveBackPicture(page->m_pForbidBoard, u"PAGE.BOARD"));
        EngineTestRenderer renderer;
        page->OnDirtyNotify();
        page->RenderWindow(KPoint{0, 0}, 0);
        int drawn = 0;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"PAGE.BOARD") ++drawn;
        EXPECT_EQ(drawn > 0, c.board) << "page " << c.page << " state " << int(c.state);
    }
}

// A closed page window draws the forbid board and its two windows from the
// page's origin, each at its own place on the page once.
TEST_F(StoragePagesTest, AClosedPagesBoardWindowsLieAtTheirPlacesOnThePageOnce) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    StoragePage* page = Page(5);  // closed
    page->ShowWindow(0x12, 0);
    page->UpdateRentState();
    ASSERT_TRUE(page->m_pForbidBoard && page->m_pForbidInfo[0]);
    ASSERT_TRUE(GiveBackPicture(page->m_pForbidBoard, u"PAGE.BOARD"));
    ASSERT_TRUE(GiveBackPicture(page->m_pForbidInfo[0], u"PAGE.INFO"));
    page->m_pForbidBoard->MoveTo(120, 70, 0);
    page->m_pForbidInfo[0]->MoveTo(10, 20, 0);
    EngineTestRenderer renderer;
    page->RenderWindow(KPoint{30, 40}, 0);
    auto first = [&renderer](const char16_t* name) {
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) return std::pair<double, double>{call.args[2], call.args[3]};
        return std::pair<double, double>{-1, -1};
    };
    const double x = 30.0 + page->m_nX, y = 40.0 + page->m_nY;
    EXPECT_EQ(first(u"PAGE.BOARD"), (std::pair<double, double>{x + 120.0, y + 70.0}));
    EXPECT_EQ(first(u"PAGE.INFO"), (std::pair<double, double>{x + 10.0, y + 20.0}));
}

TEST_F(StoragePagesTest, TheTargetOfADropAtTheCursor) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Storage().PutItem(42, kPagesDraught, 5);  // page 1: a stack with room
    for (int i = 0; i < 40; ++i) Storage().PutItem(i, kPagesSword, 1);  // page 0 full
    m_pMain->UpdateStorage();
    KItemPicture* const* icons = m_pMain->m_pItemIcon;
    struct SCase {
        const char* name;
        const KWindowBase* at;
        uint32_t item;
        int32_t automatic;
        int32_t target;
    };
    const SCase cases[] = {
        {"the tab of an open page: its stack", m_pMain->m_pSwitchBtn[1], kPagesDraught, 0, 42},
        {"the tab of an open page: its first empty slot", m_pMain->m_pSwitchBtn[1], kPagesSword, 0, 40},
        {"an icon: its slot", icons[7], kPagesDraught, 0, 7},
        {"the mission page's tab, locked: the shown page, full", m_pMain->m_pSwitchBtn[4], kPagesDraught, 0,
         StorageMain::kNoSlot},
        {"the same, automatic: slot 0", m_pMain->m_pSwitchBtn[4], kPagesDraught, 1, 0},
        {"outside every icon, full page: none", m_pMain->m_pSortBtn, kPagesDraught, 0, StorageMain::kNoSlot},
    };
    for (const SCase& c : cases) {
        PointAt(c.at);
        EXPECT_EQ(m_pMain->DecideDragItemTargetGrid(CInputManager::Instance()->m_ptCursor, c.item, 0, icons, c.automatic),
                  c.target)
            << c.name;
    }
    // A page window's icons with its page.
    m_pMain->SetInsidePage(1, 0);
    m_pMain->RefreshDockPage();
    ASSERT_FALSE(Page(1)->IsHidden());
    PointAt(Page(1)->m_pItemIcon[3]);
    EXPECT_EQ(m_pMain->DecideDragItemTargetGrid(CInputManager::Instance()->m_ptCursor, kPagesDraught, 1,
                                                Page(1)->m_pItemIcon.data(), 0),
              43);
    // A closed page's tab lying over an open page's tab is passed over: the
    // open page under it takes the item (the mission page, now open, holds
    // nothing, so its first slot).
    EXPECT_EQ(m_Player.SetGameFunctionFlag(5, 4, 1), 0);
    Storage().PutItem(85, kPagesSword, 1);  // the overdue page 2 holds an item: its tab shows
    m_pMain->UpdateStorage();
    KButtonBase* closed = m_pMain->m_pSwitchBtn[2];
    KButtonBase* open = m_pMain->m_pSwitchBtn[4];
    ASSERT_FALSE(closed->IsHidden());
    ASSERT_FALSE(open->IsHidden());
    closed->MoveTo(open->m_nX, open->m_nY, 0);
    PointAt(open);
    EXPECT_EQ(m_pMain->DecideDragItemTargetGrid(CInputManager::Instance()->m_ptCursor, kPagesDraught, 0, icons, 0), 160);
}

TEST_F(StoragePagesTest, DropsDepositMoveOrRefuseByDragType) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Backpack().PutItem(3, kPagesDraught, 6);
    Storage().PutItem(42, kPagesDraught, 5);
    Storage().PutItem(2, kPagesSword, 1);
    m_pMain->UpdateStorage();
    struct SCase {
        const char* name;
        SDragData data;
        const KWindowBase* at;
        int result;
        std::vector<SSentGameMessage> sent;
    };
    SDragData marked = Drag(StorageMain::kDragPackItem, kPagesDraught, 3);
    marked.m_byShortcut = 1;
    SDragData asDragType;
    asDragType.m_wDragType = StorageMain::kDragStorage;  // a page window's record
    asDragType.m_dwItemId = kPagesSword;
    asDragType.m_wSlotIndex = 2;
    const SCase cases[] = {
        {"a backpack item on page 1's tab stacks there", Drag(1, kPagesDraught, 3), m_pMain->m_pSwitchBtn[1], 1,
         {{3, 44, 4, {42, 0, 0, 0, 3, 0, 6, 0, 7, 0, 0, 0}}}},
        {"a backpack item on an icon", Drag(1, kPagesDraught, 3), m_pMain->m_pItemIcon[9], 1,
         {{3, 44, 4, {9, 0, 0, 0, 3, 0, 6, 0, 7, 0, 0, 0}}}},
        {"a marked record is not taken over", marked, m_pMain->m_pItemIcon[9], 1, {}},
        {"a storage item moved", Drag(7, kPagesSword, 2), m_pMain->m_pItemIcon[5], 1,
         {{3, 44, 6, {2, 0, 5, 0, 1, 0, 0, 0, 10, 0, 0, 0}}}},
        {"a storage item onto its own slot", Drag(7, kPagesSword, 2), m_pMain->m_pItemIcon[2], 1, {}},
        {"the drag type read where the source kind is empty", asDragType, m_pMain->m_pItemIcon[6], 1,
         {{3, 44, 6, {2, 0, 6, 0, 1, 0, 0, 0, 10, 0, 0, 0}}}},
        {"equipment is refused", Drag(2, kPagesSword, 0), m_pMain->m_pItemIcon[6], 0, {}},
        {"a quest item is taken and ignored", Drag(5, kPagesSword, 0), m_pMain->m_pItemIcon[6], 1, {}},
        {"an unknown type is taken", Drag(40, kPagesSword, 0), m_pMain->m_pItemIcon[6], 1, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDragData data = c.data;
        PointAt(c.at);
        Sent().Clear();
        EXPECT_EQ(m_pMain->OnDrop(&data), c.result);
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    // Hovering: the mark refuses, the target page is marked on its tab.
    PointAt(m_pMain->m_pItemIcon[9]);
    EXPECT_EQ(m_pMain->AskDragDock(&marked, nullptr), 0);
    SDragData pack = Drag(1, kPagesDraught, 3);
    KPoint dock{0, 0};
    EXPECT_EQ(m_pMain->AskDragDock(&pack, &dock), 1);
    EXPECT_EQ(dock.x, m_pMain->m_pItemIcon[9]->GetWindowPos().x);
    EXPECT_EQ(dock.y, m_pMain->m_pItemIcon[9]->GetWindowPos().y);
    PointAt(m_pMain->m_pSwitchBtn[1]);
    m_pMain->AskDragDock(&pack, &dock);
    EXPECT_EQ(m_pMain->GetDragTargetPage(), 1);
    // The mission page shown and locked: drops are consumed, nothing sent.
    m_pMain->OnCommand(uint32_t(StorageMain::kTabCommand) << 16 | 1, 4);
    ASSERT_EQ(m_pMain->GetSwitchPage(), 4);
    Sent().Clear();
    PointAt(m_pMain->m_pItemIcon[1]);
    EXPECT_EQ(m_pMain->OnDrop(&pack), 1);
    EXPECT_EQ(m_pMain->AskDragData(0, &pack), 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(StoragePagesTest, AStorageItemLetGoOutsideAsksToDestroyIt) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Storage().PutItem(4, kPagesSword, 1);
    m_pMain->UpdateStorage();
    SDragData data;
    ASSERT_EQ(m_pMain->AskDragData(4, &data), 1);
    EXPECT_EQ(data.m_wSourceKind, StorageMain::kDragStorage);
    EXPECT_EQ(data.m_wSlotIndex, 4);
    struct SCase {
        const char* name;
        KPoint point;
        int32_t taken;
        int32_t cancelled;
        bool asked;
    };
    const KPoint inside = m_pMain->GetWindowPos();
    const SCase cases[] = {
        {"over this window", {inside.x + 5, inside.y + 5}, 0, 0, false},
        {"taken by a target", {2, 2}, 1, 0, false},
        {"cancelled", {2, 2}, 0, 1, false},
        {"on empty screen", {2, 2}, 0, 0, true},
    };
    for (const SCase& c : cases) {
        m_Player.m_bConfirmBoxOpen = 0;
        m_pMain->SetDragTargetPage(1, 3);
        m_pMain->OnDropped(&data, c.point, c.taken, c.cancelled);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen != 0, c.asked) << c.name;
        EXPECT_EQ(m_pMain->GetDragTargetPage(), -1) << c.name;
    }
}

TEST_F(StoragePagesTest, TheSplitAsksTheCalculatorAndSendsItsNumber) {
    ASSERT_NE(m_pMain, nullptr);
    auto* calculator =
        static_cast<KOrvanCalculatorBase*>(UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 10, 10, 4, 1, 1));
    ASSERT_NE(calculator, nullptr);
    OpenStorage();
    Storage().PutItem(6, kPagesDraught, 9);
    Storage().PutItem(7, kPagesDraught, 1);
    m_pMain->UpdateStorage();
    m_pMain->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 1, 6);
    m_pMain->OnCutItem4Real(6);
    EXPECT_EQ(calculator->m_nMaxValue, 8);
    EXPECT_EQ(calculator->m_pCallbackOwner, m_pMain);
    struct SCase {
        const char* name;
        int32_t confirmed;
        int32_t number;
        std::vector<SSentGameMessage> sent;
    };
    const SCase cases[] = {
        {"not confirmed", 0, 3, {}},
        {"none", 1, 0, {}},
        {"three", 1, 3, {{3, 44, 9, {6, 0, 3, 0, 7, 0, 0, 0}}}},
        {"the whole stack is no split", 1, 9, {}},
    };
    for (const SCase& c : cases) {
        Sent().Clear();
        SPopupCallbackData answer;
        answer.nResult = c.confirmed;
        answer.nNumber = c.number;
        StorageMain::UpdateCutItemCount(m_pMain, &answer, int32_t(sizeof(answer)));
        EXPECT_EQ(Sent().Sent(), c.sent) << c.name;
    }
    KLogCapture log;
    StorageMain::UpdateCutItemCount(m_pMain, nullptr, 0);
    EXPECT_TRUE(log.Contains(u"UpdateCutItemCount: no answer")) << log.Dump();
    // Alt is the input manager's key state (bit 0x10), as on the backpack:
    // the key messages' own Alt flag alone splits nothing.
    m_pMain->m_vecActions.clear();
    {
        ValueScope<int32_t> messagesAlt(CInputManager::Instance()->m_bAltDown, 1);
        ValueScope<uint8_t> keys(CInputManager::Instance()->m_byInputState, uint8_t(0));
        m_pMain->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 1, 6);
        EXPECT_TRUE(m_pMain->m_vecActions.empty());
    }
    // A stack of one is not split with Alt.
    ValueScope<uint8_t> alt(CInputManager::Instance()->m_byInputState, uint8_t(0x10));
    m_pMain->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 1, 7);
    EXPECT_TRUE(m_pMain->m_vecActions.empty());
    m_pMain->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 1, 6);
    EXPECT_EQ(m_pMain->m_vecActions, (std::vector<StorageMain::SAction>{{StorageMain::eAction_Cut, 6}}));
}

TEST_F(StoragePagesTest, PageWindowsRefuseByTheirLockAndForwardCommands) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Storage().PutItem(81, kPagesSword, 1);    // page 2, overdue
    Storage().PutItem(161, kPagesSword, 1);   // page 4, mission
    Storage().PutItem(41, kPagesDraught, 4);  // page 1
    m_pMain->UpdateStorage();
    struct SCase {
        int page;
        const char16_t* refusal;
        int dock;  // AskDragDock on an icon
    };
    const SCase cases[] = {
        {1, nullptr, 1}, {2, u"Rent Overdue", 0}, {3, nullptr, 1}, {4, u"Mission Need", 1}, {5, u"InitForbid", 0},
    };
    SDragData pack = Drag(1, kPagesDraught, 0);
    for (const SCase& c : cases) {
        StoragePage* page = Page(c.page);
        const char16_t* refusal = page->Refusal();
        EXPECT_EQ(refusal ? std::u16string(refusal) : std::u16string(), c.refusal ? std::u16string(c.refusal) : u"")
            << c.page;
        page->ShowWindow(0x12, 0);
        PointAt(page->m_pItemIcon[1]);
        EXPECT_EQ(page->AskDragDock(&pack, nullptr), c.dock) << c.page;
    }
    // A locked mission page takes a drop and refuses it: nothing is sent.
    Backpack().PutItem(0, kPagesDraught, 4);
    Sent().Clear();
    PointAt(Page(4)->m_pItemIcon[2]);
    EXPECT_EQ(Page(4)->OnDrop(&pack), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // A page window's drop deposits onto its own page.
    PointAt(Page(1)->m_pItemIcon[2]);
    EXPECT_EQ(Page(1)->OnDrop(&pack), 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 44, 4, {42, 0, 0, 0, 0, 0, 4, 0, 7, 0, 0, 0}}}));
    // Its icon commands reach the main window with the global slot: a
    // double click takes page 1's slot 41 out.
    auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
    ASSERT_NE(backpack, nullptr);
    Sent().Clear();
    Page(1)->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 3, 1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 44, 5, {1, 0, 0, 0, 41, 0, 4, 0, 7, 0, 0, 0}}}));
    Sent().Clear();
    Page(2)->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 3, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // The count text and the icons of the page.
    Page(1)->UpdateStorageBtn();
    Page(1)->UpdateRenderString();
    EXPECT_EQ(Page(1)->m_strCount, KBasicString(u"1/40"));
    EXPECT_FALSE(Page(1)->m_pItemIcon[1]->IsHidden());
    EXPECT_EQ(Page(1)->m_pItemIcon[1]->m_dwItemId, kPagesDraught);
}

// Every item operation of a locked page refuses with its own debug line:
// the operation's head and the reason (a locked mission page, an overdue
// rent, a closed page).
TEST_F(StoragePagesTest, EachRefusedOperationNamesItselfAndItsReason) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    DebugLevel().Show(true);
    const struct {
        int page;
        const char16_t* reason;
    } pages[] = {{4, u"Mission Need"}, {2, u"Rent Overdue"}, {5, u"InitForbid"}};
    const struct {
        const char* name;
        const char16_t* head;
        void (*run)(StoragePage*);
    } operations[] = {
        {"OnCommand", u"Debug: OnCommand() SKIP. ",
         [](StoragePage* p) { p->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | 1, 0); }},
        {"AskDragData", u"Debug: KOrvanStorageSubDlgBase::AskDragData() SKIP. ",
         [](StoragePage* p) {
             SDragData d;
             p->AskDragData(0, &d);
         }},
        {"OnDrop", u"Debug: KOrvanStorageSubDlgBase::OnDrop() SKIP. ",
         [](StoragePage* p) {
             SDragData d = Drag(1, kPagesDraught, 0);
             p->OnDrop(&d);
         }},
        {"OnSortItem", u"Debug: OnSortItem() SKIP. ",
         [](StoragePage* p) {
             p->m_pSortButton->m_nButtonState = eButtonState_Normal;
             p->OnSortItem();
         }},
        {"OnDropItem", u"Debug: OnDropItem() SKIP. ",
         [](StoragePage* p) {
             p->m_pDropButton->m_nButtonState = eButtonState_Normal;
             p->OnDropItem();
         }},
        {"OnDropped", nullptr,
         [](StoragePage* p) {
             SDragData d = Drag(7, kPagesDraught, p->GetSubID() * 40);
             p->OnDropped(&d, KPoint{-50, -50}, 0, 0);
         }},
    };
    for (const auto& pg : pages)
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(op.name) + " on page " + std::to_string(pg.page));
            std::u16string line = op.head ? std::u16string(op.head) + pg.reason
                                  : pg.page == 4
                                      ? u"Debug: KOrvanStorageSubDlgBase::KOrvanStorageMainDlg() SKIP. Mission Need"
                                      : std::u16string(u"Debug: KOrvanStorageSubDlgBase::KOrvanStorageMainDlg::OnDropped() "
                                                       u"SKIP. ") + pg.reason;
            Sent().Clear();
            KLogCapture log;
            op.run(Page(pg.page));
            EXPECT_TRUE(log.Contains(line.c_str())) << log.Dump();
            EXPECT_TRUE(Sent().Sent().empty());
        }
}

TEST_F(StoragePagesTest, PageIconsSkipAnUnknownItemAndSortWaitsTwoRefreshes) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    StoragePage* page = Page(1);
    page->ShowWindow(0x12, 0);
    Storage().PutItem(40, kPagesDraught, 2);
    Storage().PutItem(41, kPagesUnknownItem, 1);
    Storage().PutItem(42, kPagesSword, 1);
    KLogCapture log;
    page->UpdateStorageBtn();
    EXPECT_TRUE(log.Contains(u"slot 41: item 150 has no attribute record")) << log.Dump();
    EXPECT_FALSE(page->m_pItemIcon[0]->IsHidden());
    EXPECT_TRUE(page->m_pItemIcon[1]->IsHidden());
    EXPECT_FALSE(page->m_pItemIcon[2]->IsHidden());
    // The sort: sent, then the first refresh consumes the wait, the second
    // allows sorting again.
    Sent().Clear();
    page->OnSortItem();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 44, 7, {1, 0, 0, 0}}}));
    EXPECT_EQ(page->m_bCanSort, 0);
    // Showing the page again is no refresh: the wait stays, and the icons
    // show as the last refresh filled them.
    page->ShowWindow(1, 0);
    page->ShowWindow(0x12, 0);
    EXPECT_EQ(page->m_bSortPending, 1);
    EXPECT_FALSE(page->m_pItemIcon[0]->IsHidden());
    EXPECT_TRUE(page->m_pItemIcon[1]->IsHidden());
    EXPECT_FALSE(page->m_pItemIcon[2]->IsHidden());
    page->UpdateStorageBtn();
    EXPECT_EQ(page->m_bCanSort, 0);
    page->UpdateStorageBtn();
    EXPECT_EQ(page->m_bCanSort, 1);
    // An empty storage sends nothing and still clears the flag.
    Storage().EraseAll();
    Sent().Clear();
    page->OnSortItem();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(page->m_bCanSort, 0);
}

// A page window's sort clears the storage window's selection and disables
// the storage window's own drop button with the page windows' ones: no
// button is left enabled over a selection that is gone.
TEST_F(StoragePagesTest, APageWindowsSortDisablesTheStorageWindowsOwnDropButton) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Storage().PutItem(0, kPagesSword, 1);
    Storage().PutItem(40, kPagesSword, 1);
    m_pMain->UpdateStorage();
    ASSERT_NE(m_pMain->m_pDropBtn, nullptr);
    m_pMain->OnCommand(uint32_t(StorageMain::kIconCommand) << 16 | eCmd_LClick, 0);
    ASSERT_EQ(m_pMain->GetSelectRealIndex(), 0);
    ASSERT_EQ(m_pMain->m_pDropBtn->m_nButtonState, eButtonState_Normal);
    StoragePage* page = Page(1);
    page->ShowWindow(0x12, 0);
    page->UpdateStorageBtn();
    Sent().Clear();
    page->OnSortItem();
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 44, 7, {1, 0, 0, 0}}}));
    EXPECT_EQ(m_pMain->GetSelectRealIndex(), -1);
    EXPECT_EQ(m_pMain->m_pDropBtn->m_nButtonState, eButtonState_Disabled);
    ASSERT_NE(page->m_pDropButton, nullptr);
    EXPECT_EQ(page->m_pDropButton->m_nButtonState, eButtonState_Disabled);
}

// The storage window and its page windows name themselves (their own
// dialog kinds) as the owner of the tips they build, as the guild
// storage's floors do: a shop's kind left from the tip before is replaced.
TEST_F(StoragePagesTest, TheStorageAndItsPageWindowsNameThemselvesAsTheTipsOwner) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    Storage().PutItem(0, kPagesSword, 1);
    Storage().PutItem(40, kPagesSword, 1);
    m_pMain->UpdateStorage();
    StoragePage* page = Page(1);
    page->ShowWindow(0x12, 0);
    page->UpdateStorageBtn();
    ASSERT_FALSE(page->m_pItemIcon[0]->IsHidden());
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    const struct {
        KDialogBase* window;
        KWindowBase* hovered;
        uint32_t owner;
        bool icon;
    } cases[] = {{m_pMain, m_pMain->m_pItemIcon[0], 0x409u, true},
                 // A button's tip of the storage window names it too.
                 {m_pMain, m_pMain->m_pSortBtn, 0x409u, false},
                 {page, page->m_pItemIcon[0], 0x40Bu, true},
                 // A button's tip names the page window as well.
                 {page, page->m_pSortButton, 0x40Bu, false}};
    for (const auto& c : cases) {
        tips->m_nTipDialogKind = 0x503;  // a shop's tip before
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        const int result = c.window->QueryTipData(c.hovered, &data, &mode, &direction, 0);
        if (c.icon) EXPECT_EQ(result, 0) << c.window->GetDialogKind();
        EXPECT_EQ(tips->m_nTipDialogKind, c.owner) << c.window->GetDialogKind();
    }
}

TEST_F(StoragePagesTest, AButtonTipWithoutItsTextGivesNoTipBox) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    StoragePage* page = Page(1);
    ASSERT_NE(page, nullptr);
    const struct {
        KDialogBase* window;
        KWindowBase* button;
    } buttons[] = {{m_pMain, m_pMain->m_pSortBtn}, {m_pMain, m_pMain->m_pDropBtn}, {page, page->m_pCloseButton},
                   {page, page->m_pSortButton},     {page, page->m_pDropButton}};
    auto ask = [&](bool withTexts) {
        for (const auto& b : buttons) {
            ASSERT_NE(b.button, nullptr);
            KFormattedTextData* data = nullptr;
            int32_t mode = 0, direction = 0;
            EXPECT_EQ(b.window->QueryTipData(b.button, &data, &mode, &direction, -1), withTexts ? 0 : 1)
                << b.window->GetDialogKind() << " texts " << withTexts;
            EXPECT_EQ(data != nullptr, withTexts) << b.window->GetDialogKind();
        }
    };
    // The fixture's string table has no 19201, 14069 or 14070: no tip box
    // with nothing in it.
    ask(false);
    m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n14069\tx\t0\t0\n14070\tx\t0\t0\n19201\tx\t0\t0\n");
    m_Tables.Set(GameTextTables::kHome, "1\tone\n14069\tSort\n14070\tDrop\n19201\tDock\n");
    m_Tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ask(true);
}

TEST_F(StoragePagesTest, APageIsPulledOutByItsTabAndComesBackOverTheMovedWindow) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    auto* tab = dynamic_cast<KStorageSwitchButton2*>(m_pMain->m_pSwitchBtn[1]);
    ASSERT_NE(tab, nullptr);
    CInputManager::Instance()->m_byPressButton = 1;
    // A left click already let go (the last press was the left button, but
    // no button is held): moving over the tab pulls nothing out.
    {
        ValueScope<uint8_t> released(CInputManager::Instance()->m_byInputState, uint8_t(0));
        tab->OnMouseMove(KPoint{0, 0}, KPoint{400, 520}, 0, 0);
        EXPECT_TRUE(Page(1)->IsHidden());
        EXPECT_EQ(Page(1)->m_bMoving, 0);
        EXPECT_EQ(m_pMain->IsInsidePage(1), 1);
    }
    ValueScope<uint8_t> held(CInputManager::Instance()->m_byInputState, uint8_t(0x01));
    // Pages 0, 1 (rented) and 4 (mission) are inside: page 1 comes out.
    EXPECT_EQ(m_pMain->GetInsideBoardCount(), 3);
    tab->OnMouseMove(KPoint{0, 0}, KPoint{400, 520}, 0, 0);
    StoragePage* page = Page(1);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_EQ(page->GetWindowPos().x, 400 - 28);
    EXPECT_EQ(page->GetWindowPos().y, 520 - 27);
    EXPECT_EQ(page->m_bMoving, 1);
    page->OnLButtonUp(KPoint{0, 0}, KPoint{400, 520});
    EXPECT_EQ(m_pMain->IsInsidePage(1), 0);
    EXPECT_TRUE(m_pMain->m_pSwitchBtn[1]->IsHidden());
    // With page 0 out too, the mission page is the last: it stays inside.
    m_pMain->SetInsidePage(0, 0);
    EXPECT_EQ(m_pMain->GetInsideBoardCount(), 1);
    Page(4)->MoveTo(700, 700, 0);
    dynamic_cast<KStorageSwitchButton2*>(m_pMain->m_pSwitchBtn[4])->OnMouseMove(KPoint{0, 0}, KPoint{50, 50}, 0, 0);
    EXPECT_TRUE(Page(4)->IsHidden());
    // A button let go without a move brings back nothing, even over the
    // window.
    const KPoint at = m_pMain->GetWindowPos();
    page->MoveTo(at.x + 20, at.y + 20, 0);
    m_pMain->m_bMoving = 0;
    m_pMain->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(m_pMain->IsInsidePage(1), 0);
    // The window moved over page 1's window: page 1 comes back inside;
    // page 0's window, away from it, stays out.
    Page(0)->ShowWindow(0x12, 0);
    m_pMain->m_bMoving = 1;
    m_pMain->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(m_pMain->IsInsidePage(1), 1);
    EXPECT_TRUE(page->IsHidden());
    EXPECT_EQ(m_pMain->IsInsidePage(0), 0);
    EXPECT_FALSE(Page(0)->IsHidden());
    // Any corner counts: page 0's window with only its lower right corner
    // over the window comes back too.
    Page(0)->MoveTo(at.x + 10 - Page(0)->m_nWidth, at.y + 10 - Page(0)->m_nHeight, 0);
    m_pMain->m_bMoving = 1;
    m_pMain->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(m_pMain->IsInsidePage(0), 1);
    // The page window's close brings its page back as well.
    m_pMain->SetInsidePage(3, 0);
    Page(3)->OnCancel();
    EXPECT_EQ(m_pMain->IsInsidePage(3), 1);
    // Without the storage window a page window's close does nothing.
    Page(5)->ShowWindow(0x12, 0);
    UI().Manager()->DestroyKDialog(m_pMain);
    m_pMain = nullptr;
    Page(5)->OnCancel();
    EXPECT_FALSE(Page(5)->IsHidden());
}

// A page window let go after a move when no inside page is left: the
// storage window is asked for the page its choice gave (none, -1) and
// refuses it with its own debug line.
TEST_F(StoragePagesTest, AMoveEndWithNoInsidePageLeftAsksThePageChoiceForNone) {
    ASSERT_NE(m_pMain, nullptr);
    OpenStorage();
    for (int p = 0; p < 10; ++p) m_pMain->SetInsidePage(p, 0);
    StoragePage* page = Page(1);
    page->ShowWindow(0x12, 0);
    DebugLevel().Show(true);
    KLogCapture log;
    page->m_bMoving = 1;
    page->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage() byPageNow")) << log.Dump();
    EXPECT_EQ(m_pMain->GetSwitchPage(), 0);
}

TEST_F(StoragePagesTest, TheAccountRentStateByRecordAndClock) {
    struct SCase {
        std::vector<KPlayerBase::SAccRentService> rents;
        int32_t page;
        int32_t state;
        uint32_t hours;
    };
    const SCase cases[] = {
        {{}, 0, 0, 0},           {{{0, 0, 149}}, 0, 1, 49}, {{{0, 0, 100}}, 0, 1, 0},
        {{{0, 0, 99}}, 0, 2, 0}, {{{3, 0, 120}}, 3, 1, 20}, {{{3, 0, 120}}, 10, 4, 0},
    };
    for (const SCase& c : cases) {
        m_Player.ItemState().m_vecAccRentService = c.rents;
        uint32_t hours = 99;
        EXPECT_EQ(StorageMain::AccountRentState(&m_Player, c.page, hours), c.state) << c.page;
        EXPECT_EQ(hours, c.hours) << c.page;
        if (c.page < 10) EXPECT_EQ(m_pRent->CheckAccRentState(&m_Player, c.page), c.state) << c.page;
    }
    EXPECT_EQ(m_pRent->CheckAccRentState(nullptr, 0), 4);
    EXPECT_EQ(m_pRent->CheckAccRentState(&m_Player, -1), 4);
}

// The storage window without its page windows, for layouts of its own.
class StorageBadLayoutTest : public StoragePagesTest {
protected:
    StorageBadLayoutTest() : StoragePagesTest(false) {}
};

TEST_F(StorageBadLayoutTest, BadLayoutsAreLoggedAndLeaveTheirMembersEmpty) {
    KLogCapture log;
    // A page number no page has, and a page window of two children.
    std::string text = StoragePageLayout(2);
    text.replace(text.find("SubID=\"2\""), 9, "SubID=\"12\"");
    const std::vector<KDialogBase*> wrong = LoadLayoutText(UI().Manager(), text);
    EXPECT_TRUE(log.Contains(u"SubID 12 is not a page (0 to 9)")) << log.Dump();
    const std::string shortLayout =
        R"(<Layout><Dialog Class="KOrvanStorageSubDlg8" SubID="7" X="0" Y="0" Width="450" Height="240">)"
        R"(<Child Kind="KCancelButton" X="0" Y="0" Width="20" Height="20"/><Child Kind="KTabButton" X="0" Y="0" )"
        R"(Width="20" Height="20"/></Dialog></Layout>)";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), shortLayout);
    ASSERT_EQ(made.size(), 1u);
    auto* page = dynamic_cast<StoragePage*>(made[0]);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(log.Contains(u"page 7 has 2 of its 49 layout children")) << log.Dump();
    EXPECT_EQ(page->m_pDropButton, nullptr);
    EXPECT_EQ(page->m_pItemIcon[0], nullptr);
    // Its refreshes, drags and drops do nothing and do not crash.
    page->UpdateStorageBtn();
    page->RefreshSelectIcon();
    SDragData data = Drag(1, kPagesDraught, 0);
    EXPECT_EQ(page->AskDragData(0, &data), 0);
    EXPECT_EQ(page->AskDragDock(&data, nullptr), 0);
}

TEST(StoragePageTables, TheDropTableOfAPageWindow) {
    struct SCase {
        uint16_t type;
        StoragePage::EDropAction action;
    };
    const SCase cases[] = {
        {1, StoragePage::eDrop_Deposit},  {7, StoragePage::eDrop_Move},     {2, StoragePage::eDrop_Refused},
        {14, StoragePage::eDrop_Refused}, {29, StoragePage::eDrop_Refused}, {3, StoragePage::eDrop_Ignored},
        {22, StoragePage::eDrop_Ignored}, {0, StoragePage::eDrop_Unknown},  {19, StoragePage::eDrop_Unknown},
        {23, StoragePage::eDrop_Unknown}, {30, StoragePage::eDrop_Unknown},
    };
    for (const SCase& c : cases) EXPECT_EQ(StoragePage::DropActionOf(c.type), c.action) << c.type;
    struct SReason {
        uint32_t state;
        int32_t rent;
        bool flag;
        const char16_t* reason;
    };
    const SReason reasons[] = {{2, 3, false, u"Mission Need"}, {1, 2, true, u"Rent Overdue"}, {0, 1, true, u"InitForbid"},
                               {7, 1, true, u"InitForbid"},    {1, 0, false, nullptr},       {2, 3, true, nullptr}};
    for (const SReason& r : reasons) {
        const char16_t* got = StorageMain::RefusalReason(r.state, r.rent, r.flag);
        EXPECT_EQ(got ? std::u16string(got) : u"-", r.reason ? std::u16string(r.reason) : u"-") << r.state;
    }
}

}  // namespace
