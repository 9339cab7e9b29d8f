// The guild storage's floor windows: their layouts, the rent line by state
// and hours left, the icon refresh (an unknown item skipped, the sort
// button's pending mark), the drop table, deposits and moves by drag (exact
// messages), clicks handed to the storage window, sort and discard, an
// overdue floor's refusals and the floor tabs' pull-out and return.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "BackpackTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/KOrvanGuildStorageSubDlg.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "items/RentManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"

namespace {

constexpr uint64_t kFloorOwnerId = 0x0000000C00000061ull;
constexpr uint32_t kFloorDraught = 7, kFloorSword = 10, kFloorUnknownItem = 150;
using GuildMain = KOrvanGuildStorageMainDlg;
using Floor = KOrvanGuildStorageSubDlgBase;

std::string GuildMainLayout() {
    std::string text = R"(<Layout><Dialog Class="KOrvanGuildStorageMainDlg" X="0" Y="0" Width="480" Height="490" Hidden="1">)";
    text += R"(<Child Kind="KCancelButton" X="452" Y="6" Width="20" Height="20"/>)";
    for (int p = 0; p < 4; ++p)
        text += R"(<Child Kind="KGuildStorageSwitchButton2" X="0" Y="0" Width="80" Height="21" SubCmd="StoragePageBtn" Param=")" +
                std::to_string(p) + R"(" Title="F"/>)";
    for (int i = 0; i < 4; ++i) text += R"(<Child Kind="KButton" X="10" Y="10" Width="58" Height="24"/>)";
    for (int i = 0; i < 80; ++i) text += R"(<Child Kind="KItemPicture" X="0" Y="0" Width="32" Height="32" Hidden="1"/>)";
    for (int i = 0; i < 7; ++i) text += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="64" Height="64" Hidden="1"/>)";
    return text + "</Dialog></Layout>";
}

std::string FloorLayout(int floor) {
    std::string text = "<Layout><Dialog Class=\"KOrvanGuildStorageSubDlg" + std::to_string(floor + 1) + "\" SubID=\"" +
                       std::to_string(floor) + "\" X=\"700\" Y=\"" + std::to_string(100 + floor) +
                       "\" Width=\"480\" Height=\"420\" Hidden=\"1\">";
    text += R"(<Child Kind="KCancelButton" X="0" Y="0" Width="20" Height="20"/>)";
    text += R"(<Child Kind="KTabButton" X="0" Y="0" Width="80" Height="21" Title="F"/>)";
    text += R"(<Child Kind="KButton" X="300" Y="12" Width="58" Height="24"/>)";
    text += R"(<Child Kind="KButton" X="364" Y="12" Width="58" Height="24"/>)";
    for (int i = 0; i < 80; ++i) text += R"(<Child Kind="KItemPicture" X="0" Y="0" Width="32" Height="32" Hidden="1"/>)";
    for (int i = 0; i < 4; ++i) text += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="64" Height="64" Hidden="1"/>)";
    return text + "</Dialog></Layout>";
}

class GuildStorageFloorTest : public BackpackTestBase {
protected:
    GuildStorageFloorTest()
        : BackpackTestBase(kFloorOwnerId, 200), m_Tree("guildstoragefloor"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id : {2205, 2222, 2223, 2224, 2225, 2226, 2227, 2228, 3201, 3202}) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t<" + std::to_string(id) + ">\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Add(kFloorDraught, ESFF_Pushable, 20);
        Add(kFloorSword, 0, 1);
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
        // Floors 0 and 1 rented for 47 hours more, floor 2 overdue, floor 3
        // never rented.
        m_pGuild->m_vecGuildRentService = {{0, 0, 147}, {1, 0, 147}, {2, 0, 50}};
        UI().Layouts({{8, 16, 24, 16, 48, 8, 8, 8, 40, 0}});
        m_Cursor.emplace(CInputManager::Instance()->m_ptCursor, SClientPoint{2000, 2000});
        m_Buttons.emplace(CInputManager::Instance()->m_byPressButton, 0);
        const std::vector<KDialogBase*> main = LoadLayoutText(UI().Manager(), GuildMainLayout());
        m_pMain = main.size() == 1 ? dynamic_cast<GuildMain*>(main[0]) : nullptr;
        for (int floor = 0; floor < 4; ++floor) {
            const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), FloorLayout(floor));
            m_pFloors.push_back(made.size() == 1 ? dynamic_cast<Floor*>(made[0]) : nullptr);
        }
    }
    CItemAreaMain& Area() { return *m_pGuild->m_pGuildStorageArea; }
    Floor* At(int floor) { return m_pFloors[size_t(floor)]; }
    void Open() {
        ASSERT_NE(m_pMain, nullptr);
        for (Floor* floor : m_pFloors) ASSERT_NE(floor, nullptr);
        m_pMain->ShowWindow(0x12, 0);
        m_pMain->UpdateStorage();
        Sent().Clear();
    }
    // Floor 1 out of the storage window and shown on its own.
    Floor* Detach1() {
        m_pMain->SetInsidePage(1, 0);
        At(1)->ShowWindow(0x12, 0);
        m_pMain->UpdateStorage();
        Sent().Clear();
        return At(1);
    }
    void PointAt(const KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
    }
    static std::u16string Text(const KBasicString& s) { return std::u16string(s.View()); }
    static SDragData Drag(uint16_t kind, uint32_t id, int slot, uint8_t mark = 0) {
        SDragData data;
        data.m_wSourceKind = kind;
        data.m_dwItemId = id;
        data.m_wSlotIndex = uint16_t(slot);
        data.m_byShortcut = mark;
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
    std::optional<ValueScope<SClientPoint>> m_Cursor;
    std::optional<ValueScope<uint8_t>> m_Buttons;
    CGuildManager* m_pGuild = nullptr;
    CRentManager* m_pRent = nullptr;
    GuildMain* m_pMain = nullptr;
    std::vector<Floor*> m_pFloors;
};

TEST_F(GuildStorageFloorTest, TheLayoutsBindEveryChildInItsPlace) {
    Open();
    for (int floor = 0; floor < 4; ++floor) {
        SCOPED_TRACE(floor);
        Floor* f = At(floor);
        EXPECT_EQ(f->GetDialogKind(), Floor::kFirstKind + floor);
        EXPECT_EQ(f->GetSubID(), floor);
        EXPECT_EQ(GuildMain::GetItemSubDlg(floor), f);
        ASSERT_NE(f->m_pCloseButton, nullptr);
        EXPECT_EQ(f->m_pCloseButton->m_nX, 454);
        ASSERT_NE(f->m_pDecoration, nullptr);
        EXPECT_EQ(f->m_pDecoration->m_nX, 33);
        ASSERT_NE(f->m_pDropButton, nullptr);
        ASSERT_NE(f->m_pSortButton, nullptr);
        EXPECT_TRUE(f->m_pDropButton->IsHidden());
        EXPECT_TRUE(f->m_pSortButton->IsHidden());
        ASSERT_NE(f->m_pItemIcon[79], nullptr);
        EXPECT_EQ(f->m_pItemIcon[0]->m_nX, 49);
        EXPECT_EQ(f->m_pItemIcon[0]->m_nY, 84);
        EXPECT_EQ(f->m_pItemIcon[79]->m_nX, 49 + 9 * 39);
        EXPECT_EQ(f->m_pItemIcon[79]->m_nY, 84 + 7 * 39);
        EXPECT_NE(f->m_pForbidBoard, nullptr);
        EXPECT_NE(f->m_pForbidBoardChild[2], nullptr);
    }
    EXPECT_EQ(GuildMain::GetItemSubDlg(4), nullptr);
    EXPECT_EQ(GuildMain::GetItemSubDlg(-1), nullptr);
    // The storage window's tabs are the floor tabs (window kind 9).
    for (KButtonBase* tab : m_pMain->m_pSwitchBtn) {
        ASSERT_NE(dynamic_cast<KGuildStorageSwitchButton2*>(tab), nullptr);
        EXPECT_EQ(tab->GetWindowKind(), eWindowKind_PageSwitchButton);
    }
    EXPECT_EQ(static_cast<KGuildStorageSwitchButton2*>(m_pMain->m_pSwitchBtn[2])->GetPage(), 2);
    // A floor number outside 0-3 is logged and leaves the floor as it was.
    KLogCapture log;
    const std::vector<KDialogBase*> bad = LoadLayoutText(
        UI().Manager(),
        R"(<Layout><Dialog Class="KOrvanGuildStorageSubDlgBase" SubID="4" X="0" Y="0" Width="10" Height="10"/></Layout>)");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(static_cast<Floor*>(bad[0])->GetSubID(), 0);
    EXPECT_EQ(bad[0]->GetDialogKind(), 0xFF00);
    EXPECT_TRUE(log.Contains(u"SubID 4 is not a floor")) << log.Dump();
}

// The guild storage window's overdue board keeps its layout place, except
// in regions 4 and 5 (fixed places) and 6 (centred, its foot at 452).
TEST_F(GuildStorageFloorTest, TheOverdueBoardIsPlacedByRegion) {
    ASSERT_NE(m_pMain, nullptr);
    KWindowBase* board = m_pMain->m_pForbidBoard;
    ASSERT_NE(board, nullptr);
    const struct {
        int32_t region, x, y;
    } cases[] = {{0, 0, 0}, {6, 480 / 2 - 64 / 2, 452 - 64}, {4, 152, 253}, {5, 140, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        m_pMain->InitWindow();
        EXPECT_EQ(board->m_nX, c.x);
        EXPECT_EQ(board->m_nY, c.y);
    }
    Region().Set(0);
}

TEST_F(GuildStorageFloorTest, TheRentLineByStateAndHoursLeft) {
    struct Case {
        int32_t page, state;
        uint32_t hours;
        bool known;
        std::u16string text;
    };
    const Case cases[] = {
        {0, 0, 0, true, u"<2222>1<2223>"},
        {3, 2, 0, true, u"<2224>4<2223>"},
        {1, 1, 23, true, u"<2225>23<2227>"},
        {1, 1, 48, true, u"<2225>2<2226>"},
        {1, 1, 49, true, u"<2225>2<2226>1<2227>"},
        {1, 1, 0, true, u"<2225><2228>"},
        {2, 4, 5, false, u"kept"},
        {2, 5, 5, false, u"kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page << "/" << c.state << "/" << c.hours);
        KBasicString text(u"kept");
        EXPECT_EQ(Floor::RentLine(c.page, c.state, c.hours, text), c.known);
        EXPECT_EQ(Text(text), c.text);
    }
    Open();
    // Floor 1 has 47 hours left; floor 2 is overdue, floor 3 never rented.
    EXPECT_EQ(At(1)->m_eRentState, GuildMain::kRentRunning);
    EXPECT_EQ(Text(At(1)->m_strRentState), u"<2225>1<2226>23<2227>");
    EXPECT_EQ(At(2)->m_eRentState, GuildMain::kRentOverdue);
    EXPECT_EQ(Text(At(2)->m_strRentState), u"<2224>3<2223>");
    EXPECT_EQ(At(3)->m_eRentState, GuildMain::kRentNone);
    EXPECT_EQ(Text(At(3)->m_strRentState), u"<2222>4<2223>");
    // The end hour reached: no time left, never a wrapped count.
    m_pGuild->m_vecGuildRentService[1].dwEndHour = 100;
    At(1)->UpdateRentState();
    EXPECT_EQ(At(1)->m_eRentState, GuildMain::kRentRunning);
    EXPECT_EQ(Text(At(1)->m_strRentState), u"<2225><2228>");
}

TEST_F(GuildStorageFloorTest, TheIconRefreshSkipsAnUnknownItemAndKeepsTheSortMark) {
    Area().PutItem(80, kFloorDraught, 3);
    Area().PutItem(81, kFloorUnknownItem, 1);
    Area().PutItem(85, kFloorSword, 1);
    Floor* floor = At(1);
    ASSERT_NE(floor, nullptr);
    Open();
    floor = Detach1();
    KLogCapture log;
    floor->UpdateStorageBtn();
    // The unknown item leaves its own icon hidden; the one after it shows.
    EXPECT_FALSE(floor->m_pItemIcon[0]->IsHidden());
    EXPECT_TRUE(floor->m_pItemIcon[1]->IsHidden());
    EXPECT_FALSE(floor->m_pItemIcon[5]->IsHidden());
    EXPECT_EQ(floor->m_pItemIcon[5]->m_dwItemId, kFloorSword);
    EXPECT_EQ(log.Count(u"item 150 has no attribute record"), 1u) << log.Dump();
    floor->UpdateRenderString();
    EXPECT_EQ(Text(floor->m_strCount), u"3/80");
    // The last occupied slot lies on an earlier floor: floor 3 shows nothing.
    At(3)->UpdateStorageBtn();
    for (KItemPicture* icon : At(3)->m_pItemIcon) EXPECT_TRUE(icon->IsHidden());
    // Sort: pending after the request, cleared by the next refresh, normal
    // again after the one after.
    floor->m_pSortButton->SetButtonDefaultState(eButtonState_Normal);
    floor->OnSortItem();
    ASSERT_EQ(Of(16).size(), 1u);
    EXPECT_EQ(Of(16)[0].payload[0], 1);
    EXPECT_EQ(floor->m_bSortPending, 1);
    EXPECT_EQ(floor->m_bCanSort, 0);
    floor->m_pSortButton->SetButtonDefaultState(eButtonState_Disabled);
    floor->UpdateStorageBtn();
    EXPECT_EQ(floor->m_bSortPending, 0);
    EXPECT_EQ(floor->m_pSortButton->m_nButtonState, eButtonState_Disabled);
    Sent().Clear();
    floor->OnSortItem();
    EXPECT_TRUE(Sent().Sent().empty());
    floor->UpdateStorageBtn();
    EXPECT_EQ(floor->m_bCanSort, 1);
    EXPECT_EQ(floor->m_pSortButton->m_nButtonState, eButtonState_Normal);
    // An empty storage sends nothing and still marks the sort pending.
    Area().EraseAll();
    floor->OnSortItem();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(floor->m_bSortPending, 1);
}

// A floor window's icon tip names the floor window as the tip's owner, as
// the guild storage window names itself.
TEST_F(GuildStorageFloorTest, AFloorsTipNamesTheFloorAsItsOwner) {
    Area().PutItem(80, kFloorSword, 1);
    Open();
    Floor* floor = Detach1();
    ASSERT_NE(floor, nullptr);
    floor->UpdateStorageBtn();
    ASSERT_FALSE(floor->m_pItemIcon[0]->IsHidden());
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    tips->m_nTipDialogKind = 0x503;
    KFormattedTextData* data = nullptr;
    int32_t mode = 0, direction = 0;
    EXPECT_EQ(floor->QueryTipData(floor->m_pItemIcon[0], &data, &mode, &direction, 0), 0);
    EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(floor->GetDialogKind()));
}

TEST_F(GuildStorageFloorTest, TheDropTableByDragKindAndMark) {
    struct Case {
        uint16_t kind;
        uint8_t mark;
        Floor::EDropAction action;
    };
    std::vector<Case> cases = {{1, 0, Floor::eDrop_Deposit}, {23, 0, Floor::eDrop_Move}, {1, 2, Floor::eDrop_Ignored},
                               {23, 1, Floor::eDrop_Ignored}, {7, 0, Floor::eDrop_Unknown}, {30, 0, Floor::eDrop_Unknown}};
    for (uint16_t k : {2, 10, 11, 13, 14, 17, 29}) cases.push_back({k, 0, Floor::eDrop_Refused});
    for (uint16_t k : {3, 4, 5, 6, 8, 9, 12, 15, 16, 18, 21}) cases.push_back({k, 0, Floor::eDrop_Ignored});
    for (const Case& c : cases) EXPECT_EQ(Floor::DropActionOf(c.kind, c.mark), c.action) << c.kind << "/" << int(c.mark);
    Open();
    Floor* floor = Detach1();
    SDragData equipped = Drag(2, kFloorSword, 0), personal = Drag(7, kFloorDraught, 0);
    EXPECT_EQ(floor->OnDrop(&equipped), 0);
    EXPECT_EQ(floor->OnDrop(&personal), 1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(GuildStorageFloorTest, DepositsAndMovesByDragSendTheirExactRequests) {
    Area().PutItem(0, kFloorDraught, 3);
    Area().PutItem(80, kFloorSword, 1);
    Backpack().PutItem(4, kFloorDraught, 6);
    Open();
    Floor* floor = Detach1();
    // Off the icons: the floor's first empty slot (81).
    SDragData pack = Drag(GuildMain::kDragPackItem, kFloorDraught, 4);
    EXPECT_EQ(floor->OnDrop(&pack), 1);
    ASSERT_EQ(Of(13).size(), 1u);
    EXPECT_EQ(Of(13)[0].payload, Words({81, 0x06000004, kFloorDraught}));
    // Onto icon 7: slot 87; the dock point is that icon's.
    Sent().Clear();
    PointAt(floor->m_pItemIcon[7]);
    KPoint dock{};
    EXPECT_EQ(floor->AskDragDock(&pack, &dock), 1);
    EXPECT_EQ(dock.x, floor->m_pItemIcon[7]->GetWindowPos().x);
    EXPECT_EQ(floor->OnDrop(&pack), 1);
    ASSERT_EQ(Of(13).size(), 1u);
    EXPECT_EQ(Of(13)[0].payload, Words({87, 0x06000004, kFloorDraught}));
    // A guild item from floor 0's slot 0 onto icon 7: a move to 87.
    Sent().Clear();
    SDragData guild = Drag(GuildMain::kDragGuildStorage, kFloorDraught, 0);
    EXPECT_EQ(floor->OnDrop(&guild), 1);
    ASSERT_EQ(Of(15).size(), 1u);
    EXPECT_EQ(Of(15)[0].payload, Words({87, 0x03000000, kFloorDraught}));
    // Onto its own slot, off the icons, or from an emptied slot: nothing.
    Sent().Clear();
    PointAt(floor->m_pItemIcon[0]);
    SDragData own = Drag(GuildMain::kDragGuildStorage, kFloorSword, 80);
    EXPECT_EQ(floor->OnDrop(&own), 1);
    CInputManager::Instance()->m_ptCursor = {2000, 2000};
    EXPECT_EQ(floor->OnDrop(&guild), 1);
    PointAt(floor->m_pItemIcon[9]);
    SDragData gone = Drag(GuildMain::kDragGuildStorage, kFloorSword, 3);
    EXPECT_EQ(floor->OnDrop(&gone), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // A full floor takes no backpack item dropped off its icons.
    for (int s = 80; s < 160; ++s)
        if (Area().IsEmpty(s)) Area().PutItem(s, kFloorSword, 1);
    CInputManager::Instance()->m_ptCursor = {2000, 2000};
    EXPECT_EQ(floor->OnDrop(&pack), 1);
    EXPECT_TRUE(Sent().Sent().empty());
    // Dragging out carries the storage-wide slot.
    SDragData out;
    floor->UpdateStorageBtn();
    EXPECT_EQ(floor->AskDragData(5, &out), 1);
    EXPECT_EQ(out.m_wDragType, GuildMain::kDragGuildStorage);
    EXPECT_EQ(out.m_wSlotIndex, 85);
    EXPECT_EQ(out.m_pSourceWindow, floor);
    EXPECT_EQ(floor->AskDragData(80, &out), 0);
}

TEST_F(GuildStorageFloorTest, ClicksGoToTheStorageWindowAndSelectTheFloorsSlot) {
    Area().PutItem(83, kFloorSword, 1);
    Open();
    Floor* floor = Detach1();
    ASSERT_EQ(m_pMain->m_bySwitchPage, 0);
    floor->OnCommand(uint32_t(GuildMain::kIconCommand) << 16 | eCmd_LClick, 3);
    EXPECT_EQ(m_pMain->GetSelectRealIndex(), 83);
    EXPECT_EQ(floor->m_pItemIcon[3]->m_bSelected, 1);
    EXPECT_EQ(floor->m_pDropButton->m_nButtonState, eButtonState_Normal);
    // Discard: the guild manager keeps the request for its confirmation box.
    floor->OnDropItem();
    EXPECT_EQ(m_pGuild->m_qwStorageDropRequest, uint64_t(0x01000000u | 83u) | uint64_t(kFloorSword) << 32);
    EXPECT_TRUE(Sent().Sent().empty());
    // A slot of another floor selected: the discard button is disabled.
    m_pMain->m_nSelectRealIndex = 2;
    floor->RefreshSelectIcon();
    EXPECT_EQ(floor->m_pItemIcon[3]->m_bSelected, 0);
    EXPECT_EQ(floor->m_pDropButton->m_nButtonState, eButtonState_Disabled);
    // A double click takes the item to the backpack's shown page.
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 4, 1, 1), nullptr);
    floor->OnCommand(uint32_t(GuildMain::kIconCommand) << 16 | eCmd_LDBClick, 3);
    ASSERT_EQ(Of(14).size(), 1u);
    EXPECT_EQ(Of(14)[0].payload, Words({0, 0x01000000u | 83u, kFloorSword}));
}

TEST_F(GuildStorageFloorTest, AnOverdueFloorRefusesEveryItemOperation) {
    Area().PutItem(160, kFloorSword, 1);
    Backpack().PutItem(4, kFloorDraught, 6);
    Open();
    Floor* floor = At(2);
    m_pMain->SetInsidePage(2, 0);
    floor->ShowWindow(0x12, 0);
    m_pMain->UpdateStorage();
    Sent().Clear();
    ASSERT_EQ(floor->m_eRentState, GuildMain::kRentOverdue);
    EXPECT_FALSE(floor->m_pItemIcon[0]->IsHidden());
    SDragData out, pack = Drag(GuildMain::kDragPackItem, kFloorDraught, 4);
    EXPECT_EQ(floor->AskDragData(0, &out), 0);
    PointAt(floor->m_pItemIcon[1]);
    EXPECT_EQ(floor->AskDragDock(&pack, nullptr), 0);
    EXPECT_EQ(floor->OnDrop(&pack), 1);
    const int32_t before = m_pMain->GetSelectRealIndex();
    EXPECT_EQ(floor->OnCommand(uint32_t(GuildMain::kIconCommand) << 16 | eCmd_LClick, 0), 0);
    EXPECT_EQ(m_pMain->GetSelectRealIndex(), before);
    floor->m_pSortButton->SetButtonDefaultState(eButtonState_Normal);
    floor->OnSortItem();
    EXPECT_EQ(floor->m_bSortPending, 0);
    m_pMain->m_nSelectRealIndex = 160;
    floor->m_pDropButton->SetButtonDefaultState(eButtonState_Normal);
    floor->OnDropItem();
    EXPECT_EQ(m_pGuild->m_qwStorageDropRequest, 0u);
    EXPECT_TRUE(Sent().Sent().empty());
}

// Over an overdue floor the overdue picture and the overlay windows are
// drawn from the floor's origin, each at its own place in the floor once.
TEST_F(GuildStorageFloorTest, AnOverdueFloorsOverlayWindowsLieAtTheirPlacesOnce) {
    Open();
    Floor* floor = At(2);
    m_pMain->SetInsidePage(2, 0);
    floor->ShowWindow(0x12, 0);
    m_pMain->UpdateStorage();
    ASSERT_EQ(floor->m_eRentState, GuildMain::kRentOverdue);
    ASSERT_TRUE(floor->m_pForbidBoard && floor->m_pForbidBoardChild[0]);
    ASSERT_TRUE(GiveBackPicture(floor->m_pForbidBoard, u"FLOOR.BOARD"));
    ASSERT_TRUE(GiveBackPicture(floor->m_pForbidBoardChild[0], u"FLOOR.OVERLAY"));
    floor->m_pForbidBoard->MoveTo(152, 253, 0);
    floor->m_pForbidBoardChild[0]->MoveTo(10, 20, 0);
    EngineTestRenderer renderer;
    floor->RenderWindow(KPoint{30, 40}, 0);
    auto first = [&renderer](const char16_t* name) {
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) return std::pair<double, double>{call.args[2], call.args[3]};
        return std::pair<double, double>{-1, -1};
    };
    const double x = 30.0 + floor->m_nX, y = 40.0 + floor->m_nY;
    EXPECT_EQ(first(u"FLOOR.BOARD"), (std::pair<double, double>{x + 152.0, y + 253.0}));
    EXPECT_EQ(first(u"FLOOR.OVERLAY"), (std::pair<double, double>{x + 10.0, y + 20.0}));
}

TEST_F(GuildStorageFloorTest, AFloorIsPulledOutByItsTabAndComesBack) {
    Area().PutItem(80, kFloorSword, 1);
    Open();
    auto* tab = dynamic_cast<KGuildStorageSwitchButton2*>(m_pMain->m_pSwitchBtn[1]);
    ASSERT_NE(tab, nullptr);
    // Without the left button held a move pulls nothing out.
    tab->OnMouseMove(KPoint{0, 0}, KPoint{560, 300}, 0, 0);
    EXPECT_TRUE(At(1)->IsHidden());
    CInputManager::Instance()->m_byPressButton = 1;
    // A left click already let go (the last press was the left button, but
    // no button is held): a move over the tab pulls nothing out either.
    {
        ValueScope<uint8_t> released(CInputManager::Instance()->m_byInputState, uint8_t(0));
        tab->OnMouseMove(KPoint{0, 0}, KPoint{560, 300}, 0, 0);
        EXPECT_TRUE(At(1)->IsHidden());
        EXPECT_EQ(At(1)->m_bMoving, 0);
        EXPECT_EQ(m_pMain->IsInsidePage(1), 1);
    }
    ValueScope<uint8_t> held(CInputManager::Instance()->m_byInputState, uint8_t(0x01));
    // Floors 0 and 1 are rented and inside: floor 1 comes out.
    EXPECT_EQ(m_pMain->GetInsideBoardCount(), 2);
    tab->OnMouseMove(KPoint{0, 0}, KPoint{560, 300}, 0, 0);
    Floor* floor = At(1);
    EXPECT_FALSE(floor->IsHidden());
    EXPECT_EQ(floor->GetWindowPos().x, 560 - 28);
    EXPECT_EQ(floor->GetWindowPos().y, 300 - 27);
    EXPECT_EQ(floor->m_bMoving, 1);
    floor->OnLButtonUp(KPoint{0, 0}, KPoint{560, 300});
    EXPECT_EQ(m_pMain->IsInsidePage(1), 0);
    EXPECT_TRUE(m_pMain->m_pSwitchBtn[1]->IsHidden());
    EXPECT_FALSE(floor->m_pItemIcon[0]->IsHidden());
    EXPECT_EQ(Text(floor->m_strCount), u"1/80");
    // Floor 0 is the last inside floor that can hold items: it stays.
    EXPECT_EQ(m_pMain->GetInsideBoardCount(), 1);
    dynamic_cast<KGuildStorageSwitchButton2*>(m_pMain->m_pSwitchBtn[0])->OnMouseMove(KPoint{0, 0}, KPoint{50, 50}, 0, 0);
    EXPECT_TRUE(At(0)->IsHidden());
    // The floor goes and comes with the storage window.
    m_pMain->ShowWindow(1, 0);
    EXPECT_TRUE(floor->IsHidden());
    m_pMain->ShowWindow(0x12, 0);
    EXPECT_FALSE(floor->IsHidden());
    // The storage window moved over it: floor 1 comes back inside.
    floor->MoveTo(m_pMain->GetWindowPos().x + 20, m_pMain->GetWindowPos().y + 20, 0);
    m_pMain->m_bMoving = 1;
    m_pMain->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(m_pMain->IsInsidePage(1), 1);
    EXPECT_TRUE(floor->IsHidden());
    EXPECT_FALSE(m_pMain->m_pSwitchBtn[1]->IsHidden());
    // Its close brings a floor back as well.
    m_pMain->SetInsidePage(3, 0);
    At(3)->ShowWindow(0x12, 0);
    At(3)->OnCancel();
    EXPECT_EQ(m_pMain->IsInsidePage(3), 1);
    EXPECT_TRUE(At(3)->IsHidden());
}

// A floor window let go after a move when no inside floor is left: the
// storage window's page choice is asked for none (-1) and refuses it with
// its debug line.
TEST_F(GuildStorageFloorTest, AMoveEndWithNoInsideFloorLeftAsksThePageChoiceForNone) {
    Open();
    for (int p = 0; p < 4; ++p) m_pMain->SetInsidePage(p, 0);
    Floor* floor = At(1);
    floor->ShowWindow(0x12, 0);
    floor->MoveTo(1500, 1500, 0);
    DebugLevel().Show(true);
    KLogCapture log;
    floor->m_bMoving = 1;
    floor->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageMainDlg::RefreshSwitchPage() byPageNow")) << log.Dump();
}

// A floor whose layout lacks an icon ends the dock test at the missing
// icon: no dock, with its debug line.
TEST_F(GuildStorageFloorTest, AMissingIconEndsTheDockTestWithItsDebugLine) {
    Backpack().PutItem(4, kFloorDraught, 6);
    Open();
    Floor* floor = Detach1();
    PointAt(floor->m_pItemIcon[7]);
    floor->m_pItemIcon[3] = nullptr;
    SDragData pack = Drag(GuildMain::kDragPackItem, kFloorDraught, 4);
    DebugLevel().Show(true);
    KLogCapture log;
    KPoint dock{-1, -1};
    EXPECT_EQ(floor->AskDragDock(&pack, &dock), 0);
    EXPECT_EQ(dock.x, -1);
    EXPECT_TRUE(log.Contains(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragDock() m_pItemIcon")) << log.Dump();
}

}  // namespace
