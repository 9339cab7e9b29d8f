// The guild storage window: its rent texts, the drop table of drag types,
// the views that refuse drags, the deposit onto an icon or the shown
// floor's first empty slot, the take-out by a double click and the close
// request of Escape.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "BackpackTestSupport.h"
#include "EngineTestRenderer.h"
#include "ExceptionHistoryCases.h"
#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "KThrowingLog.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "guild/KOrvanGuildStorageSubDlg.h"
#include "items/RentManager.h"
#include "ui/KDragDrop.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"

namespace {

constexpr uint64_t kGuildWindowOwnerId = 0x0000000C00000052ull;
using GuildDlg = KOrvanGuildStorageMainDlg;

class GuildStorageWindowTest : public BackpackTestBase {
protected:
    GuildStorageWindowTest()
        : BackpackTestBase(kGuildWindowOwnerId, 200), m_Tree("guildstoragewindow"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id : {2222, 2223, 2224, 3200, 3201, 3202}) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + (id == 3202 ? std::string("%d days") : "<" + std::to_string(id) + ">") + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Add(7, ESFF_Pushable, 20);
        Add(10, 0, 1);
        StartMainPlayer();
        Backpack().SetMaxArea(140);
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_upGuildStorageArea = std::make_unique<CItemAreaMain>(320, 80);
        m_pGuild->m_pGuildStorageArea = m_pGuild->m_upGuildStorageArea.get();
        m_pGuild->m_bAllowSaveItem = 1;
        m_pGuild->m_wItemTakeQuota = 0xFFFF;
        m_pRent = Singletons().Fresh<CRentManager>();
        m_pRent->SetNowPassedMinute(100 * 60);
        // Floor 0 rented for 47 hours more, floor 1 overdue.
        m_pGuild->m_vecGuildRentService = {{0, 0, 147}, {1, 0, 50}};
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 40, 0}});
        m_pWindow = static_cast<GuildDlg*>(UI().Manager()->CreateKDialog(u"KOrvanGuildStorageMainDlg", 0, 0, 480, 490, 4, 1, 1));
        if (!m_pWindow) return;
        for (int i = 0; i < 9; ++i) m_pWindow->AddClientWindow(u"KButtonBase", 0, 0, 20, 20, 0, 1);
        for (int i = 0; i < 80; ++i) m_pWindow->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
        for (int i = 0; i < 7; ++i) m_pWindow->AddClientWindow(u"KWindowBase", 0, 0, 100, 100, 0, 1);
        m_pWindow->InitWindow();
        m_pWindow->ShowWindow(0x12, 0);
        Sent().Clear();
    }
    CItemAreaMain& Area() { return *m_pGuild->m_pGuildStorageArea; }
    static std::u16string Text(const KBasicString& s) { return std::u16string(s.View()); }
    static SDragData Drag(uint16_t kind, uint32_t id, int slot) {
        SDragData data;
        data.m_wSourceKind = kind;
        data.m_dwItemId = id;
        data.m_wSlotIndex = uint16_t(slot);
        return data;
    }
    std::vector<SSentGameMessage> Of(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const auto& s : Sent().Sent())
            if (s.mainType == 44 && s.byCmdType == sub) out.push_back(s);
        return out;
    }
    static std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
        std::vector<uint8_t> b;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
        return b;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    CGuildManager* m_pGuild = nullptr;
    CRentManager* m_pRent = nullptr;
    GuildDlg* m_pWindow = nullptr;
};

TEST_F(GuildStorageWindowTest, TheRentTextsByRentStateAndTheFloorsOwnRent) {
    struct Case {
        int32_t page, rent;
        uint32_t hours;
        bool known;
        std::u16string text, days;
    };
    const Case cases[] = {
        {0, 0, 0, true, u"<2222>1<2223>", u""},
        {3, 2, 0, true, u"<2224>4<2223>", u""},
        {1, 1, 47, true, u"<3201>", u"1 days"},
        {1, 1, 23, true, u"<3201>", u"0 days"},
        {2, 4, 0, false, u"kept", u"kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page << "/" << c.rent);
        KBasicString text(u"kept"), days(u"kept");
        EXPECT_EQ(GuildDlg::RentTexts(c.page, c.rent, c.hours, text, days), c.known);
        EXPECT_EQ(Text(text), c.text);
        EXPECT_EQ(Text(days), c.days);
    }
    // Hours left stop at 0 once the end has passed.
    EXPECT_EQ(GuildDlg::HoursLeft(90, 100), 0u);
    EXPECT_EQ(GuildDlg::HoursLeft(147, 100), 47u);
    ASSERT_NE(m_pWindow, nullptr);
    m_pWindow->UpdateStorage();
    EXPECT_EQ(m_pWindow->m_eRentState, GuildDlg::kRentRunning);
    EXPECT_EQ(Text(m_pWindow->m_strRentDays), u"1 days");
}

TEST_F(GuildStorageWindowTest, DragTypesNobodyHandlesAreTakenOrConsumedByTheTable) {
    for (uint16_t t : {2, 10, 11, 13, 14, 17, 29}) EXPECT_EQ(GuildDlg::DropResultOfType(t), 0) << t;
    for (uint16_t t : {3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 18, 21, 19, 20, 22, 24, 28, 30}) EXPECT_EQ(GuildDlg::DropResultOfType(t), 1) << t;
    ASSERT_NE(m_pWindow, nullptr);
    // A personal storage item dropped here is consumed and sends nothing.
    SDragData personal = Drag(7, 7, 3);
    EXPECT_EQ(m_pWindow->OnDrop(&personal), 1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(GuildStorageWindowTest, ABackpackItemGoesToTheShownFloorsFirstEmptySlotAndComesBackOnADoubleClick) {
    ASSERT_NE(m_pWindow, nullptr);
    Area().PutItem(0, 7, 3);
    Area().PutItem(1, 10, 1);
    Backpack().PutItem(4, 7, 6);
    m_pWindow->UpdateStorage();
    // Off the icons: the first empty slot of floor 0 (2), the whole stack
    // of backpack slot 4, never stacked onto slot 0.
    UI().Cursor(2000, 2000);
    SDragData pack = Drag(GuildDlg::kDragPackItem, 7, 4);
    EXPECT_EQ(m_pWindow->OnDrop(&pack), 1);
    ASSERT_EQ(Of(13).size(), 1u);
    EXPECT_EQ(Of(13)[0].payload, Words({2, 0x06000004, 7}));
    // A double click on slot 1's icon takes it to the backpack's shown page
    // (the first empty slot of page 0).
    Sent().Clear();
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 4, 1, 1), nullptr);
    m_pWindow->OnCommand(uint32_t(GuildDlg::kIconCommand) << 16 | eCmd_LDBClick, 1);
    ASSERT_EQ(Of(14).size(), 1u);
    EXPECT_EQ(Of(14)[0].payload, Words({0, 0x01000001, 10}));
    // Escape hides the window and tells the server.
    Sent().Clear();
    m_pWindow->OnCancel();
    EXPECT_TRUE(m_pWindow->IsHidden());
    ASSERT_EQ(Of(28).size(), 1u);
    EXPECT_EQ(Of(28)[0].payload, Words({0}));
}

// A click with Alt held on a stack above 1 opens the split calculator; Alt
// is the input manager's key state (bit 0x10), as on the backpack and the
// personal storage windows.
TEST_F(GuildStorageWindowTest, AltWithAClickSplitsAStackByTheKeyState) {
    ASSERT_NE(m_pWindow, nullptr);
    auto* calculator =
        static_cast<KOrvanCalculatorBase*>(UI().Manager()->CreateKDialog(u"KOrvanCalculateDlg", 0, 0, 10, 10, 4, 1, 1));
    ASSERT_NE(calculator, nullptr);
    Area().PutItem(3, 7, 5);
    Area().PutItem(4, 10, 1);
    m_pWindow->UpdateStorage();
    CInputManager* input = CInputManager::Instance();
    const uint32_t click = uint32_t(GuildDlg::kIconCommand) << 16 | eCmd_LClick;
    {
        // The key messages' own Alt flag alone opens nothing.
        ValueScope<int32_t> messagesAlt(input->m_bAltDown, 1);
        ValueScope<uint8_t> keys(input->m_byInputState, uint8_t(0));
        m_pWindow->OnCommand(click, 3);
        EXPECT_EQ(calculator->m_pCallbackOwner, nullptr);
    }
    ValueScope<uint8_t> alt(input->m_byInputState, uint8_t(0x10));
    m_pWindow->OnCommand(click, 4);  // a stack of one
    EXPECT_EQ(calculator->m_pCallbackOwner, nullptr);
    m_pWindow->OnCommand(click, 3);
    EXPECT_EQ(m_pWindow->m_nSelectRealIndex, 3);
    EXPECT_EQ(calculator->m_pCallbackOwner, m_pWindow);
    EXPECT_EQ(calculator->m_nMaxValue, 4);
}

TEST_F(GuildStorageWindowTest, RecordViewsAndAnOverdueFloorRefuseDragsAndDrops) {
    ASSERT_NE(m_pWindow, nullptr);
    Area().PutItem(0, 7, 3);
    Area().PutItem(80, 7, 3);
    Backpack().PutItem(4, 7, 6);
    m_pWindow->UpdateStorage();
    SDragData out;
    EXPECT_EQ(m_pWindow->AskDragData(0, &out), 1);
    EXPECT_EQ(out.m_wDragType, GuildDlg::kDragGuildStorage);
    EXPECT_EQ(out.m_wSlotIndex, 0);
    // The deposit records' view: the page 0 request (forced), icons hidden,
    // drags and drops refused.
    m_pWindow->OnDepositeRecord();
    ASSERT_EQ(Of(32).size(), 1u);
    EXPECT_EQ(Of(32)[0].payload, Words({0x0100}));
    EXPECT_EQ(m_pWindow->m_ePageType, GuildDlg::ePage_DepositRecord);
    EXPECT_TRUE(m_pWindow->m_pItemIcon[0]->IsHidden());
    EXPECT_EQ(m_pWindow->AskDragData(0, &out), 0);
    Sent().Clear();
    SDragData pack = Drag(GuildDlg::kDragPackItem, 7, 4);
    EXPECT_EQ(m_pWindow->OnDrop(&pack), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // A tab click comes back to the items; floor 1 is overdue.
    m_pWindow->OnCommand(uint32_t(GuildDlg::kTabCommand) << 16 | eCmd_LClick, 1);
    Sent().Clear();  // the floor's extension request
    EXPECT_EQ(m_pWindow->m_ePageType, GuildDlg::ePage_Item);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 1);
    EXPECT_EQ(m_pWindow->m_eRentState, GuildDlg::kRentOverdue);
    EXPECT_EQ(Text(m_pWindow->m_strRentText), u"<2224>2<2223>");
    EXPECT_EQ(m_pWindow->AskDragData(0, &out), 0);
    EXPECT_EQ(m_pWindow->OnDrop(&pack), 1);
    EXPECT_EQ(m_pWindow->LoadStorageItem2Pack(7, 5, 80), -1);
    EXPECT_EQ(m_pWindow->SavePackItem2Storage(7, 4, 81), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// A refused drop is consumed and its debug line names why: a record view
// ("NotItem") or an overdue floor ("Rent Overdue").
TEST_F(GuildStorageWindowTest, ARefusedDropNamesItsReason) {
    ASSERT_NE(m_pWindow, nullptr);
    Backpack().PutItem(4, 7, 6);
    m_pWindow->UpdateStorage();
    DebugLevel().Show(true);
    SDragData pack = Drag(GuildDlg::kDragPackItem, 7, 4);
    m_pWindow->OnTakeRecord();
    {
        KLogCapture log;
        Sent().Clear();
        EXPECT_EQ(m_pWindow->OnDrop(&pack), 1);
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::OnDrop() SKIP. NotItem")) << log.Dump();
        EXPECT_FALSE(log.Contains(u"SKIP. Rent Overdue")) << log.Dump();
    }
    m_pWindow->OnCommand(uint32_t(GuildDlg::kTabCommand) << 16 | eCmd_LClick, 1);
    ASSERT_EQ(m_pWindow->m_eRentState, GuildDlg::kRentOverdue);
    {
        KLogCapture log;
        Sent().Clear();
        EXPECT_EQ(m_pWindow->OnDrop(&pack), 1);
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::OnDrop() SKIP. Rent Overdue")) << log.Dump();
    }
}

// The selection mark stops at a missing icon of the grid with a debug line;
// a shown icon before it is marked as ever.
TEST_F(GuildStorageWindowTest, AMissingIconEndsTheSelectionMarkWithItsDebugLine) {
    ASSERT_NE(m_pWindow, nullptr);
    Area().PutItem(2, 7, 3);
    Area().PutItem(20, 7, 3);
    m_pWindow->UpdateStorage();
    KItemPicture* missing = m_pWindow->m_pItemIcon[10];
    m_pWindow->m_pItemIcon[10] = nullptr;
    DebugLevel().Show(true);
    KLogCapture log;
    m_pWindow->OnCommand(uint32_t(GuildDlg::kIconCommand) << 16 | eCmd_LClick, 20);
    m_pWindow->m_pItemIcon[10] = missing;
    EXPECT_EQ(m_pWindow->m_nSelectRealIndex, 20);
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::RefreshSelectIcon_InsidePage() pIcon")) << log.Dump();
    EXPECT_EQ(m_pWindow->m_pItemIcon[20]->m_bSelected, 0) << "the mark ends at the missing icon";
    m_pWindow->OnCommand(uint32_t(GuildDlg::kIconCommand) << 16 | eCmd_LClick, 2);
    EXPECT_EQ(m_pWindow->m_pItemIcon[2]->m_bSelected, 1);
}

// A floor outside 0-3 is read as not inside and has no floor window, each
// with its debug line, and is not written, silently, as on the personal
// storage window.
TEST_F(GuildStorageWindowTest, AFloorOutsideTheFourIsRefusedWithItsDebugLine) {
    ASSERT_NE(m_pWindow, nullptr);
    DebugLevel().Show(true);
    KLogCapture log;
    EXPECT_EQ(m_pWindow->IsInsidePage(4), 0);
    m_pWindow->SetInsidePage(-1, 0);
    EXPECT_EQ(GuildDlg::GetItemSubDlg(4), nullptr);
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::IsInsidePage() nPageID")) << log.Dump();
    EXPECT_FALSE(log.Contains(u"SetInsidePage()")) << "the write is ignored without a line: " << log.Dump();
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::GetItemSubDlg() nPageID")) << log.Dump();
    for (int32_t p = 0; p < GuildDlg::kPages; ++p) EXPECT_EQ(m_pWindow->IsInsidePage(p), 1) << p;
}

// A floor coming back inside in a record view returns the window to the
// item view: the icons and the gold buttons are shown again.
TEST_F(GuildStorageWindowTest, AFloorComingBackInARecordViewReturnsToTheItems) {
    ASSERT_NE(m_pWindow, nullptr);
    Area().PutItem(0, 7, 3);
    m_pWindow->UpdateStorage();
    m_pWindow->OnDepositeRecord();
    ASSERT_TRUE(m_pWindow->m_pItemIcon[0]->IsHidden());
    m_pWindow->SetInsidePage(1, 0);
    m_pWindow->HideItemPage(1);
    EXPECT_EQ(m_pWindow->m_ePageType, GuildDlg::ePage_Item);
    EXPECT_FALSE(m_pWindow->m_pItemIcon[0]->IsHidden());
    ASSERT_NE(m_pWindow->m_pSaveMoneyBtn, nullptr);
    EXPECT_FALSE(m_pWindow->m_pSaveMoneyBtn->IsHidden());
}

// The end of a move: in the item view the floor windows over the storage
// come back and everything is refreshed; in a record view the record list
// stays shown and nothing else happens.
TEST_F(GuildStorageWindowTest, EndingAMoveInARecordViewKeepsTheRecordList) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pWindow->m_pDepositRecordPage, nullptr);
    m_pWindow->OnDepositeRecord();
    ASSERT_FALSE(m_pWindow->m_pDepositRecordPage->IsHidden());
    m_pWindow->m_bMoving = 1;
    m_pWindow->OnLButtonUp(KPoint{}, KPoint{});
    EXPECT_EQ(m_pWindow->m_ePageType, GuildDlg::ePage_DepositRecord);
    EXPECT_FALSE(m_pWindow->m_pDepositRecordPage->IsHidden());
    EXPECT_EQ(m_pWindow->m_pDepositRecordBtn->m_nButtonState, eButtonState_Pressed);
    // Back in the item view a move refreshes the tabs (the shown floor's tab
    // pressed again).
    m_pWindow->OnCommand(uint32_t(GuildDlg::kTabCommand) << 16 | eCmd_LClick, 0);
    m_pWindow->m_pSwitchBtn[0]->SetButtonDefaultState(eButtonState_Normal);
    m_pWindow->m_bMoving = 1;
    m_pWindow->OnLButtonUp(KPoint{}, KPoint{});
    EXPECT_EQ(m_pWindow->m_pSwitchBtn[0]->m_nButtonState, eButtonState_Pressed);
}

// Showing the window asks for the shown floor's item extensions (50/14,
// area 5) when the floor still needs them, without a tab click.
TEST_F(GuildStorageWindowTest, ShowingTheWindowAsksForTheShownFloorsExtensions) {
    ASSERT_NE(m_pWindow, nullptr);
    m_pWindow->ShowWindow(1, 0);
    Area().PutItem(3, 7, 2);
    CCompItemData* item = nullptr;
    ASSERT_EQ(Area().GetItemByIdx(3, item), 0);
    item->SetNeedExtension(1);
    Sent().Clear();
    m_pWindow->ShowWindow(0x12, 0);
    std::vector<SSentGameMessage> asked;
    for (const auto& m : Sent().Sent())
        if (m.mainType == 50 && m.byCmdType == 14) asked.push_back(m);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_GE(asked[0].payload.size(), 2u);
    EXPECT_EQ(asked[0].payload[0], 5) << "the guild storage's area kind";
    EXPECT_EQ(asked[0].payload[1], 0) << "the shown floor";
}

// The refreshes show the window of a pulled-out floor and hide the window
// of a floor inside; hiding the storage hides every floor window.
TEST_F(GuildStorageWindowTest, TheRefreshesShowPulledOutFloorsAndHideInsideOnes) {
    ASSERT_NE(m_pWindow, nullptr);
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(),
        R"(<Layout><Dialog Class="KOrvanGuildStorageSubDlg2" SubID="1" X="700" Y="100" Width="480" Height="420" Hidden="1"></Dialog></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    KDialogBase* floor = made[0];
    ASSERT_EQ(static_cast<KWindowBase*>(GuildDlg::GetItemSubDlg(1)), static_cast<KWindowBase*>(floor));
    floor->ShowWindow(1, 0);
    m_pWindow->SetInsidePage(1, 0);
    m_pWindow->UpdateStorage();
    EXPECT_FALSE(floor->IsHidden()) << "pulled out";
    m_pWindow->SetInsidePage(1, 1);
    m_pWindow->OnCommand(uint32_t(GuildDlg::kTabCommand) << 16 | eCmd_LClick, 0);
    EXPECT_TRUE(floor->IsHidden()) << "inside again";
    m_pWindow->SetInsidePage(1, 0);
    m_pWindow->RefreshDockPage();
    EXPECT_FALSE(floor->IsHidden());
    m_pWindow->ShowWindow(1, 0);
    EXPECT_TRUE(floor->IsHidden()) << "hidden with the storage";
}

// A tab, its drawn caption and the opening choice go by the floor
// window's own rent state: a window that reads
// its floor rented shows the tab even where the rent manager has no rent
// yet, and a window whose state is none of the three (4, or 5 before its
// first rent update) gives the error line and leaves the later tabs as
// they were; the floor is still selected.
TEST_F(GuildStorageWindowTest, TabsShowByTheirFloorWindowsRentState) {
    ASSERT_NE(m_pWindow, nullptr);
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(),
        R"(<Layout><Dialog Class="KOrvanGuildStorageSubDlg3" SubID="2" X="700" Y="100" Width="480" Height="420" Hidden="1"></Dialog></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    auto* floor = dynamic_cast<KOrvanGuildStorageSubDlgBase*>(made[0]);
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(GuildDlg::GetItemSubDlg(2), floor);
    KButtonBase* tab2 = m_pWindow->m_pSwitchBtn[2];
    KButtonBase* tab3 = m_pWindow->m_pSwitchBtn[3];
    ASSERT_NE(tab2, nullptr);
    ASSERT_NE(tab3, nullptr);
    ASSERT_EQ(m_pRent->CheckGuildRentState(2), GuildDlg::kRentNone);
    floor->m_eRentState = GuildDlg::kRentRunning;
    m_pWindow->RefreshSwitchPage(0);
    EXPECT_FALSE(tab2->IsHidden()) << "the floor window reads the floor rented";
    // The opening choice: floors 0 and 1 out, floor 2 rented by its window.
    m_pWindow->m_bInsidePage[0] = m_pWindow->m_bInsidePage[1] = 0;
    EXPECT_EQ(m_pWindow->AutoGenerateSwitchPage(), 2);
    m_pWindow->m_bInsidePage[0] = m_pWindow->m_bInsidePage[1] = 1;
    // The caption drawn each frame: red while the floor window reads overdue.
    tab2->ClearStaticText();
    SStaticText* caption = tab2->AddStaticText(KBasicString(u"F"), 0, 0, KColor{255, 1, 2, 3}, KColor{255, 1, 2, 3});
    ASSERT_NE(caption, nullptr);
    tab2->SetButtonDefaultState(eButtonState_Normal);
    floor->m_eRentState = GuildDlg::kRentOverdue;
    {
        EngineTestRenderer renderer;
        m_pWindow->RenderWindow(KPoint{}, 0);
    }
    EXPECT_EQ(caption->m_Color.ToARGB(), 0xFFFF0000u);
    DebugLevel().Show(true);
    for (int32_t state : {int32_t(GuildDlg::kRentError), int32_t(GuildDlg::kRentStart)}) {
        SCOPED_TRACE(state);
        floor->m_eRentState = state;
        tab3->ShowWindow(0x12, 0);
        KLogCapture log;
        m_pWindow->RefreshSwitchPage(0);
        EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::RefreshSwitchPage() m_eRentState ERROR")) << log.Dump();
        EXPECT_FALSE(tab3->IsHidden()) << "the tabs after it keep their state";
        EXPECT_EQ(m_pWindow->m_bySwitchPage, 0);
        EXPECT_EQ(m_pWindow->m_pSwitchBtn[0]->m_nButtonState, eButtonState_Pressed);
    }
    floor->m_eRentState = GuildDlg::kRentNone;
}

// A tab's caption by its floor's rent state: white while rented, red when
// overdue, kept when not rented, a debug line for another state.
TEST_F(GuildStorageWindowTest, TabCaptionsByRentState) {
    ASSERT_NE(m_pWindow, nullptr);
    KButtonBase* tab = m_pWindow->m_pSwitchBtn[2];
    ASSERT_NE(tab, nullptr);
    tab->ClearStaticText();
    SStaticText* text = tab->AddStaticText(KBasicString(u"F"), 0, 0, KColor{255, 1, 2, 3}, KColor{255, 1, 2, 3});
    ASSERT_NE(text, nullptr);
    auto caption = [text] { return text->m_Color.ToARGB(); };
    DebugLevel().Show(true);
    m_pWindow->RefreshRentButtonPicture(2, GuildDlg::kRentNone, tab);
    EXPECT_EQ(caption(), 0xFF010203u);
    m_pWindow->RefreshRentButtonPicture(2, GuildDlg::kRentOverdue, tab);
    EXPECT_EQ(caption(), 0xFFFF0000u);
    m_pWindow->RefreshRentButtonPicture(2, GuildDlg::kRentRunning, tab);
    EXPECT_EQ(caption(), 0xFFFFFFFFu);
    KLogCapture log;
    m_pWindow->RefreshRentButtonPicture(2, GuildDlg::kRentError, tab);
    EXPECT_EQ(caption(), 0xFFFFFFFFu);
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::RefreshRentButtonPicture() m_eRentState")) << log.Dump();
}

// The tip manager is told the tip being built is this window's, for an
// icon's tip and for any other window's.
TEST_F(GuildStorageWindowTest, TheTipIsBuiltAsTheGuildStoragesOwn) {
    ASSERT_NE(m_pWindow, nullptr);
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    Area().PutItem(0, 7, 3);
    m_pWindow->UpdateStorage();
    for (KWindowBase* hovered : {static_cast<KWindowBase*>(m_pWindow->m_pItemIcon[0]), static_cast<KWindowBase*>(m_pWindow)}) {
        tips->m_nTipDialogKind = 0x503;  // a shop's tip before
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        m_pWindow->QueryTipData(hovered, &data, &mode, &direction, 0);
        EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(GuildDlg::kKind));
    }
    // In debug mode an icon's tip ends with the item id and the slot.
    DebugLevel().Show(true);
    KFormattedTextData* data = nullptr;
    int32_t mode = 0, direction = 0;
    ASSERT_EQ(m_pWindow->QueryTipData(m_pWindow->m_pItemIcon[0], &data, &mode, &direction, 0), 0);
    ASSERT_NE(data, nullptr);
    std::u16string text;
    for (const SFormattedTextItem* item : data->m_vecItems) text += item->m_strText.View();
    EXPECT_NE(text.find(u"(ID=7, Storage Idx=0)"), std::u16string::npos) << std::string(text.begin(), text.end());
}

// A layout that lacks one of the 80 icons refuses a hover and a backpack
// drop that finds no icon under the cursor before the missing one.
TEST_F(GuildStorageWindowTest, AMissingIconRefusesTheHoverAndTheDrop) {
    ASSERT_NE(m_pWindow, nullptr);
    Backpack().PutItem(4, 7, 6);
    m_pWindow->UpdateStorage();
    KItemPicture* last = m_pWindow->m_pItemIcon[79];
    m_pWindow->m_pItemIcon[79] = nullptr;
    UI().Cursor(2000, 2000);
    DebugLevel().Show(true);
    KLogCapture log;
    SDragData pack = Drag(GuildDlg::kDragPackItem, 7, 4);
    KPoint dock{};
    EXPECT_EQ(m_pWindow->AskDragDock(&pack, &dock), 0);
    Sent().Clear();
    EXPECT_EQ(m_pWindow->OnDrop(&pack), 1);
    EXPECT_TRUE(Of(13).empty()) << "nothing deposited";
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::AskDragDock() m_pItemIcon")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::OnDrop()2 PIC NULL")) << log.Dump();
    m_pWindow->m_pItemIcon[79] = last;
}

// Over an overdue floor the boards and the board's windows are drawn from
// the window's origin, each at its own place in the window once.
TEST_F(GuildStorageWindowTest, TheOverdueBoardsLieAtTheirPlacesInTheWindow) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pWindow->m_pForbidBoard, nullptr);
    ASSERT_NE(m_pWindow->m_pForbidBoardChild[0], nullptr);
    Area().PutItem(80, 7, 3);
    m_pWindow->UpdateStorage();
    m_pWindow->OnCommand(uint32_t(GuildDlg::kTabCommand) << 16 | eCmd_LClick, 1);
    ASSERT_EQ(m_pWindow->m_eRentState, GuildDlg::kRentOverdue);
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pForbidBoard, u"BOARD.MAIN"));
    ASSERT_TRUE(GiveBackPicture(m_pWindow->m_pForbidBoardChild[0], u"BOARD.CHILD"));
    m_pWindow->m_pForbidBoard->MoveTo(152, 253, 0);
    m_pWindow->m_pForbidBoardChild[0]->MoveTo(10, 20, 0);
    m_pWindow->MoveTo(30, 40, 0);
    EngineTestRenderer renderer;
    m_pWindow->RenderWindow(KPoint{}, 0);
    auto at = [&renderer](const char16_t* name) { return TilePlaces(renderer, name); };
    // The first tile of each picture (a 64-pixel picture tiles its window).
    ASSERT_FALSE(at(u"BOARD.MAIN").empty());
    ASSERT_FALSE(at(u"BOARD.CHILD").empty());
    EXPECT_EQ(at(u"BOARD.MAIN").front(), (std::pair<double, double>{182.0, 293.0}));
    EXPECT_EQ(at(u"BOARD.CHILD").front(), (std::pair<double, double>{40.0, 60.0}));
}

// The gold follows its caption in the money colour of its digits; the
// caption keeps the rent colour.
TEST_F(GuildStorageWindowTest, TheGoldIsDrawnInItsMoneyColourAfterItsCaption) {
    ASSERT_NE(m_pWindow, nullptr);
    EngineTestRenderer renderer;
    m_pGuild->m_qwStorageGold = 123456;
    m_pWindow->UpdateStorage();
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{}, 0);
    std::optional<RecordingRenderInterface::Call> caption, gold;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text == u"<3200>") caption = call;
        if (call.text == u"123456") gold = call;
    }
    ASSERT_TRUE(caption.has_value());
    ASSERT_TRUE(gold.has_value());
    EXPECT_EQ(caption->args[0], 39.0);
    EXPECT_EQ(caption->args[1], 431.0);
    EXPECT_EQ(uint32_t(caption->args[2]), 0xFFFFFFFFu) << "the rent colour of a rented floor";
    EXPECT_EQ(gold->args[0], 39.0 + double(renderer.CalcTextWidth(u"<3200>", 14, 0)));
    EXPECT_EQ(gold->args[1], 431.0);
    EXPECT_EQ(uint32_t(gold->args[2]), 0xFF03FFD3u) << "six digits";
}

}  // namespace

// While the debug output is on the window writes the quotas of the day, the
// rights, the record counts and the auto check-in time at its right edge,
// 18 pixels apart, in dark grey; with it off none of them.
TEST_F(GuildStorageWindowTest, TheDebugLinesShowTheQuotasRightsAndRecords) {
    ASSERT_NE(m_pWindow, nullptr);
    EngineTestRenderer renderer;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(player, nullptr);
    player->GuildState().m_dwGStorageQuotaHour = 96;
    player->GuildState().m_wGStorageItemTaken = 3;
    player->GuildState().m_dwGStorageGoldTaken = 500;
    m_pGuild->m_wItemTakeQuota = 10;
    m_pGuild->m_dwGoldTakeQuota = 9000;
    m_pGuild->m_vecTakeRecord.push_back(std::make_unique<SACCESSRECORD>());
    auto debugLines = [&renderer] {
        std::vector<RecordingRenderInterface::Call> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text.rfind(u"(Debug)", 0) == 0) out.push_back(call);
        return out;
    };
    m_pWindow->RenderWindow(KPoint{}, 0);
    EXPECT_TRUE(debugLines().empty());
    DebugLevel().Show(true);
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{}, 0);
    const auto lines = debugLines();
    const std::vector<std::u16string> expected = {
        u"(Debug)Quota Hours=96",          u"(Debug)Quota Item=3 / 10",     u"(Debug)Quota Gold=500 / 9000",
        u"(Debug)Quota AllowSaveItem=1",   u"(Debug)Quota AllowSaveGold=0", u"(Debug)Record: Save=0, Take=1",
        u"(Debug)AutoCheckinSec= 0.000000"};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]);
        EXPECT_EQ(lines[i].args[0], double(m_pWindow->m_nWidth));
        EXPECT_EQ(lines[i].args[1], 18.0 * double(i));
        EXPECT_EQ(uint32_t(lines[i].args[2]), 0xFF82828Cu) << "dark grey";
    }
}

// A layout short of a floor tab: the tabs before it are placed, the debug
// line names it, and no floor is selected (the shown floor and its pressed
// tab stay). With every tab the floor is selected.
TEST_F(GuildStorageWindowTest, AMissingTabSelectsNoFloor) {
    ASSERT_NE(m_pWindow, nullptr);
    m_pWindow->RefreshSwitchPage(0);
    ASSERT_EQ(m_pWindow->m_bySwitchPage, 0);
    KButtonBase* const last = m_pWindow->m_pSwitchBtn[3];
    ASSERT_NE(last, nullptr);
    m_pWindow->m_pSwitchBtn[3] = nullptr;
    m_pWindow->m_pSwitchBtn[1]->SetButtonDefaultState(eButtonState_Normal);
    m_pWindow->m_pSwitchBtn[2]->MoveTo(0, 0, 0);
    DebugLevel().Show(true);
    KLogCapture log;
    m_pWindow->RefreshSwitchPage(1);
    m_pWindow->m_pSwitchBtn[3] = last;
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::RefreshSwitchPage() pBtn NULL 3")) << log.Dump();
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 0);
    EXPECT_NE(m_pWindow->m_pSwitchBtn[1]->m_nButtonState, eButtonState_Pressed);
    EXPECT_EQ(m_pWindow->m_pSwitchBtn[2]->m_nX, 35 + 89 * 2) << "placed before the missing tab";
    EXPECT_EQ(m_pWindow->m_pSwitchBtn[2]->m_nY, 43);
    m_pWindow->RefreshSwitchPage(1);
    EXPECT_EQ(m_pWindow->m_bySwitchPage, 1);
    EXPECT_EQ(m_pWindow->m_pSwitchBtn[1]->m_nButtonState, eButtonState_Pressed);
}

// Without the guild storage area the count refresh changes nothing: the
// count stays, no floor window is asked and the window is not redrawn.
TEST_F(GuildStorageWindowTest, WithoutItsAreaTheCountRefreshLeavesTheWindowAsItWas) {
    ASSERT_NE(m_pWindow, nullptr);
    ValueScope<CItemAreaMain*> noArea(m_pGuild->m_pGuildStorageArea, nullptr);
    SFailsWhenDirty<GuildDlg> window;
    window.m_strItemCount = KBasicString(u"kept");
    EXPECT_NO_THROW(window.UpdateRenderString());
    EXPECT_EQ(Text(window.m_strItemCount), u"kept");
}

struct SGuildFailingShowButton : KButtonBase {
    void ShowWindow(int32_t, int32_t) override { throw kOperationFault; }
};

// A fault inside an operation of the guild storage window leaves the
// operation's name in the exception history on its way out: the window is
// made to fail where it marks itself for redrawing, where it sets a
// button, where it reads the player's gold or where it logs a line.
TEST_F(GuildStorageWindowTest, AThrowingOperationIsRecordedInTheExceptionHistory) {
    ASSERT_NE(m_pWindow, nullptr);
    {
        SFailsWhenDirty<GuildDlg> window;
        KButtonBase tab;
        std::vector<std::unique_ptr<KItemPicture>> icons;
        ExpectEachOperationRecorded(
            {
                {u"KOrvanGuildStorageMainDlg::UpdateRenderString", [&] { window.UpdateRenderString(); }},
                {u"KOrvanGuildStorageMainDlg::UpdateAccessRecord", [&] { window.UpdateAccessRecord(0, 1); }},
                {u"KOrvanGuildStorageMainDlg::RefreshRentButtonPicture",
                 [&] { window.RefreshRentButtonPicture(0, GuildDlg::kRentRunning, &tab); }},
                {u"KOrvanGuildStorageMainDlg::UpdateRentState_InsidePage -> KOrvanGuildStorageMainDlg::UpdateRentState",
                 [&] { window.UpdateRentState(); }},
                {u"KOrvanGuildStorageMainDlg::SetSelectRealIndex", [&] { window.SetSelectRealIndex(); }},
                {u"KOrvanGuildStorageMainDlg::UpdateStorageBtn",
                 [&] {
                     window.m_ePageType = GuildDlg::ePage_DepositRecord;
                     window.UpdateStorageBtn();
                 }},
                {u"KOrvanGuildStorageMainDlg::FullRefresh -> KOrvanGuildStorageMainDlg::HideItemPage",
                 [&] { window.HideItemPage(0); }},
                {u"KOrvanGuildStorageMainDlg::RefreshSelectIcon_InsidePage",
                 [&] {
                     for (int32_t i = 0; i < GuildDlg::kPageSlots; ++i) {
                         icons.push_back(std::make_unique<KItemPicture>());
                         window.m_pItemIcon[i] = icons.back().get();
                     }
                     window.RefreshSelectIcon_InsidePage();
                 }},
            },
            kOperationFault);
        for (KItemPicture*& icon : window.m_pItemIcon) icon = nullptr;
    }
    {
        GuildDlg window;
        SGuildFailingShowButton gold;
        SFailsOnDefaultState<KButtonBase> record;
        window.m_pSaveMoneyBtn = &gold;
        window.m_pDepositRecordBtn = &record;
        window.m_pTakeRecordBtn = &record;
        ExpectEachOperationRecorded(
            {
                {u"KOrvanGuildStorageMainDlg::RefreshButton_InsidePage", [&] { window.RefreshButton_InsidePage(1); }},
                {u"KOrvanGuildStorageMainDlg::OnDepositeRecord", [&] { window.OnDepositeRecord(); }},
                {u"KOrvanGuildStorageMainDlg::OnTakeRecord", [&] { window.OnTakeRecord(); }},
            },
            kOperationFault);
        window.m_pSaveMoneyBtn = nullptr;
        window.m_pDepositRecordBtn = window.m_pTakeRecordBtn = nullptr;
    }
    {
        ASSERT_NE(KPlayerFace::s_pAnswers, nullptr);
        SPlayerFaceAnswers failing = *KPlayerFace::s_pAnswers;
        failing.GetGold = [](KPlayerBase*) -> int64_t { throw u"gold lookup failed"; };
        ValueScope<const SPlayerFaceAnswers*> answers(KPlayerFace::s_pAnswers, &failing);
        GuildDlg window;
        const int32_t amount[2] = {1, 5};
        ExpectEachOperationRecorded(
            {
                {u"KOrvanGuildStorageMainDlg::OnBtn_SaveMoney", [&] { window.OnBtn_SaveMoney(); }},
                {u"CGuildManager::C2SSaveGold -> KOrvanGuildStorageMainDlg::OnSaveMoney",
                 [&] { GuildDlg::OnSaveMoney(&window, amount, int32_t(sizeof(amount))); }},
                {u"CGuildManager::C2STakeGold -> KOrvanGuildStorageMainDlg::OnTakeMoney",
                 [&] { GuildDlg::OnTakeMoney(&window, amount, int32_t(sizeof(amount))); }},
            },
            u"gold lookup failed");
    }
    {
        // The operations that note a floor or drag type outside their range
        // (SetInsidePage ignores such a floor without a line, so no line of
        // it can throw).
        DebugLevel().Show(true);
        KThrowingLog fault(u"KOrvanGuildStorageMainDlg::");
        GuildDlg window;
        ExpectEachOperationRecorded({
            {u"KOrvanGuildStorageMainDlg::GetItemSubDlg", [&] { GuildDlg::GetItemSubDlg(GuildDlg::kPages); }},
            {u"KOrvanGuildStorageMainDlg::IsInsidePage", [&] { window.IsInsidePage(GuildDlg::kPages); }},
            {u"KOrvanGuildStorageMainDlg::GetItemSubDlg -> KOrvanGuildStorageMainDlg::GetPageRentState",
             [&] { GuildDlg::GetPageRentState(GuildDlg::kPages); }},
            {u"KOrvanGuildStorageMainDlg::DropResultOfType", [&] { GuildDlg::DropResultOfType(19); }},
            {u"KOrvanGuildStorageMainDlg::OnDropped",
             [&] {
                 SDragData data;
                 window.m_eRentState = GuildDlg::kRentOverdue;
                 window.OnDropped(&data, KPoint{0, 0}, 0, 0);
             }},
        });
    }
    {
        // A tab click asks for the floor's item details with the player's id.
        Area().PutItem(3, 7, 2);
        CCompItemData* item = nullptr;
        ASSERT_EQ(Area().GetItemByIdx(3, item), 0);
        item->SetNeedExtension(1);
        SPlayerFaceAnswers failing = *KPlayerFace::s_pAnswers;
        failing.GetObjectID = [](KPlayerBase*) -> uint64_t { throw u"id lookup failed"; };
        ValueScope<const SPlayerFaceAnswers*> answers(KPlayerFace::s_pAnswers, &failing);
        ExpectOperationRecorded({u"KOrvanGuildStorageMainDlg::ExtensionRequest -> KOrvanGuildStorageMainDlg::OnCommand",
                                 [&] { m_pWindow->OnCommand(uint32_t(GuildDlg::kTabCommand) << 16 | eCmd_LClick, 0); }},
                                u"id lookup failed");
    }
    {
        DebugLevel().Show(true);
        KThrowingLog fault(u"AutoGenerateSwitchPage() NotFound");
        GuildDlg window;
        for (int32_t& inside : window.m_bInsidePage) inside = 0;
        ExpectOperationRecorded(
            {u"KOrvanGuildStorageMainDlg::AutoGenerateSwitchPage", [&] { (void)window.AutoGenerateSwitchPage(); }});
    }
}
