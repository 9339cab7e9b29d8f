// The survival-ticket window from the sample's layout: the accepted tickets
// (listed once, described, emptied when the window hides), the drops it
// takes and refuses, the description's scrolling, and OK handing the kept
// ticket to the activity join, whose request is checked byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "activity/KOrvanSurviveTicketSelectDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace {

// Cuts one window out of the sample's layout file and renames its element, so that it loads as a
// dialog of that class. The tests thus follow the shipped layout and not a copy. An unknown window
// gives an empty text, and the fixture's window pointer is then expected to stay null.
std::string SampleLayout(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing quote belongs to the search text, so a window whose name merely begins the same
    // way is not found.
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    // The cut stops before the closing tag, which would no longer match the renamed element; a new
    // closing tag is added on return.
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

constexpr uint32_t kPassA = 9001, kPassB = 9002, kStone = 9003, kUnknown = 9999;
constexpr uint32_t kManyFirst = 9010;  // 9010-9017: eight more known tickets
constexpr int32_t kPassASlot = 95, kPassBSlot = 96, kStoneSlot = 97;
// The first and last bytes are set and differ, so the byte order shows in the payloads: 90, six
// zeros, 30.
constexpr uint64_t kPlayerId = 0x3000000000000090ull;
constexpr uint16_t kActivity = 7;

class SurviveTicketSelectDlgTest : public GameTestFixture {
protected:
    // Builds the world from the bottom up: texts, chat and backpack windows, the ticket window,
    // items, the player with his bag, then the activities. The final Clear drops whatever these
    // steps sent, so each test starts with an empty list.
    SurviveTicketSelectDlgTest()
        : m_Tree("surviveticket"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n18334\tx\t0\t0\n50206\tx\t0\t0\n");
        // The level text takes a number, so a refused join must read "from level 10" with the
        // activity's lowest level filled in.
        m_Tables.Set(GameTextTables::kHome, "1\tone\n18334\tfrom level %d\n50206\tnot this\n");
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        const std::vector<KDialogBase*> backpack = LoadLayoutText(
            UI().Manager(),
            R"(<Layout><Dialog Class="KOrvanBackpackMainDlg" X="600" Y="100" Width="200" Height="300"></Dialog></Layout>)");
        m_pBackpack = backpack.size() == 1 ? dynamic_cast<KOrvanBackpackMainDlg*>(backpack[0]) : nullptr;
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), SampleLayout("KOrvanSurviveTicketSelectDlg"), "WindowState.xml");
        // Stays null unless the layout made exactly one dialog and it is of this class; each test
        // asserts the pointer before using it.
        m_pWindow = made.size() == 1 ? dynamic_cast<KOrvanSurviveTicketSelectDlg*>(made[0]) : nullptr;
        SetUIStrings({{KOrvanSurviveTicketSelectDlg::kHeadingText, u"Tickets:"}});

        auto* items = Singletons().Fresh<CItemManager>();
        // The table is indexed by item id, so it gets its full size before entries are put in. An
        // id that is not added below has no entry, which is what kUnknown is for.
        items->m_arrpItemAttr.resize(kItemIdSlots);
        const auto item = [items](uint32_t id, const char16_t* name) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strItemName = name;
            attr->strIconName = u"ICONS.TICKET";
            items->m_arrpItemAttr[id] = std::move(attr);
        };
        item(kPassA, u"Arena pass");
        item(kPassB, u"Trial pass");
        item(kStone, u"Stone");
        for (uint32_t i = 0; i < 8; ++i) item(kManyFirst + i, u"Pass");

        m_pMain->m_qwObjectId = kPlayerId;
        m_pMain->SetPlayerLev(30);
        m_pMain->GetItemAreaMain()->SetMaxArea(100);
        m_pMain->GetItemAreaMain()->PutItem(kPassASlot, kPassA, 1);
        m_pMain->GetItemAreaMain()->PutItem(kPassBSlot, kPassB, 2);
        m_pMain->GetItemAreaMain()->PutItem(kStoneSlot, kStone, 1);
        // The player is made the main player only once his id, level and backpack are in place.
        m_MainScope.Set(m_pMain.get());

        // Activity 7 asks levels 10-60 and a ticket of either list; one slot.
        m_pActivities = Singletons().Fresh<CActivityManager>();
        SActivityData data;
        data.m_wActivityID = kActivity;
        data.m_byMinLevel = 10;
        data.m_byMaxLevel = 60;
        data.m_bReleased = 1;
        data.m_vecTicketItems = {{int32_t(kPassA), 1}};
        data.m_vecTicketItems2 = {{int32_t(kPassB), 1}};
        // One day with one time span gives each activity a single entry in the built list: entry 0
        // is activity 7 and entry 1 is activity 8, which copies the data and drops both ticket
        // lists. The tests select by these entry numbers.
        data.m_vecCommonSchedule = {SActivityDay{1, {SActivityTime{20, 0, 21, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(data), 0);
        SActivityData free = data;  // activity 8: no ticket
        free.m_wActivityID = kActivity + 1;
        free.m_vecTicketItems.clear();
        free.m_vecTicketItems2.clear();
        EXPECT_EQ(m_pActivities->SetActivityData(free), 0);
        EXPECT_EQ(m_pActivities->RebuildActivityInfo(), 0);
        EXPECT_EQ(m_pActivities->GetActivityInfoCount(), 2);
        Sent().Clear();
    }

    // The board's join of a ticket activity: its two lists, then the window.
    void OpenFor(const std::vector<uint32_t>& ids) {
        for (uint32_t id : ids) m_pWindow->AddAcceptableItem(id);
        UI().Manager()->ShowDialog(18, KOrvanSurviveTicketSelectDlg::kKind, 0);
    }
    // A backpack item double-clicked over to the window.
    void PutIn(int32_t backpackSlot, uint32_t itemId) {
        SDragData data;
        data.m_wDragType = 0;
        data.m_wSourceKind = 1;
        data.m_dwItemId = itemId;
        data.m_wSlotIndex = uint16_t(backpackSlot);
        data.m_pSourceWindow = m_pBackpack;
        m_pWindow->OnItemDockByDBCLick(&data);
    }
    // The line names activity 7 whatever the entry is. Entry 1 still joins as the activity without
    // a ticket, so the join goes by the entry index and not by this id.
    void Select(uint16_t infoIndex, uint8_t kind) {
        SActivityBoardLine line;
        line.m_wActivityID = kActivity;
        line.m_wInfoIndex = infoIndex;
        line.m_byLineKind = kind;
        m_pActivities->SetSelectedBoardLine(&line);
    }
    std::vector<std::u16string> Description() const {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < m_pWindow->m_pDescription->m_vecTexts.Count(); ++i)
            out.emplace_back(m_pWindow->m_pDescription->m_vecTexts[i]->View());
        return out;
    }
    // The chat lines shown since the last call.
    std::vector<std::u16string> Messages() {
        std::vector<std::u16string> out;
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        for (size_t i = m_nSeenLines; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        m_nSeenLines = lines.size();
        return out;
    }
    // The activity messages sent (showing the window also opens the
    // backpack, which sends its own).
    std::vector<SSentGameMessage> ActivitySent() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == eMainFuncType_Activity) out.push_back(m);
        return out;
    }
    // The join request's payload (after the 4-byte header).
    static std::vector<uint8_t> Join(uint16_t info, uint8_t index, uint32_t item) {
        return {0x90, 0, 0, 0, 0, 0, 0, 0x30, uint8_t(info), uint8_t(info >> 8), index, 0,
                uint8_t(item), uint8_t(item >> 8), uint8_t(item >> 16), uint8_t(item >> 24)};
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    size_t m_nSeenLines = 0;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanSurviveTicketSelectDlg* m_pWindow = nullptr;
    CActivityManager* m_pActivities = nullptr;
    // Declared before the scope that makes it the main player. Members are destroyed in reverse,
    // so the scope ends while the player still exists.
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    MainPlayerScope m_MainScope;
};

TEST_F(SurviveTicketSelectDlgTest, TheAcceptedTicketsAreListedOnceAndDescribed) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pWindow->m_pDescription, nullptr);
    ASSERT_NE(m_pWindow->m_pDescScroll, nullptr);
    EXPECT_EQ(m_pWindow->GetDialogKind(), 2076);
    ASSERT_EQ(m_pWindow->GetSlotCount(), 1);
    EXPECT_EQ(m_pWindow->m_pTicketSlot, &m_pWindow->GetSlots()[0]);

    // Both lists name pass A; id 0 is no item; an id the item table lacks is
    // accepted but not described.
    OpenFor({kPassA, kPassB, kPassA, 0, kUnknown});
    EXPECT_EQ(m_pWindow->GetAcceptItems(), (std::vector<uint32_t>{kPassA, kPassB, kUnknown}));
    EXPECT_FALSE(m_pWindow->IsHidden());
    EXPECT_EQ(Description(), (std::vector<std::u16string>{u"Tickets:", u"Arena pass X 1", u"Trial pass X 1"}));
    EXPECT_EQ(m_pWindow->m_pDescription->m_vecColors[0], (KColor{255, 0, 255, 0}));
    EXPECT_EQ(m_pWindow->m_pDescription->m_vecColors[1], (KColor{255, 255, 255, 255}));
    EXPECT_EQ(m_pWindow->m_pDescScroll->m_nRange, 0);
    EXPECT_EQ(m_pWindow->m_pOKButton->m_nButtonState, 2) << "nothing put in: OK disabled";

    // Eleven lines scroll by four; the wheel moves one line within 0-4.
    m_pWindow->OnCancel();
    std::vector<uint32_t> many = {kPassA, kPassB};
    for (uint32_t i = 0; i < 8; ++i) many.push_back(kManyFirst + i);
    OpenFor(many);
    ASSERT_EQ(m_pWindow->m_pDescription->GetLineCount(), 11);
    EXPECT_EQ(m_pWindow->m_pDescScroll->m_nRange, 4);
    struct Wheel {
        intptr_t value;
        int32_t position;
    };
    // Only the sign of the value counts: -1 moves a line down just as -120 does, and 0 moves
    // nothing. The repeated 4 and the repeated 0 show the position held at both ends.
    const Wheel wheels[] = {{-120, 1}, {-120, 2}, {0, 2}, {-1, 3}, {-1, 4}, {-1, 4}, {120, 3}, {120, 2}, {120, 1},
                            {120, 0}, {120, 0}};
    for (const Wheel& w : wheels) {
        m_pWindow->OnCommand(KOrvanSurviveTicketSelectDlg::kWheelEvent, w.value);
        EXPECT_EQ(m_pWindow->m_pDescScroll->GetPosition(), w.position) << "wheel " << w.value;
        // The scroll bar and the text must move together, so both are checked after each turn of
        // the wheel.
        EXPECT_EQ(m_pWindow->m_pDescription->m_wCurrentPos, w.position);
    }
    m_pWindow->OnScrollBarNotify(3, m_pWindow->m_pDescScroll);
    EXPECT_EQ(m_pWindow->m_pDescription->m_wCurrentPos, 3);
}

TEST_F(SurviveTicketSelectDlgTest, OnlyAnAcceptedTicketGoesIn) {
    ASSERT_NE(m_pWindow, nullptr);
    // A ticket that goes in is recorded with its backpack slot, a count of 1 and its item id. A
    // refusal leaves the slot empty, shows text 50206 and keeps OK disabled (state 2, against 0
    // when enabled).
    struct Case {
        std::vector<uint32_t> accepted;
        int32_t backpackSlot;
        uint32_t item;
        SInputItemSlot slot;  // what the slot holds afterwards
        bool refused;
    };
    const Case cases[] = {
        {{kPassA, kPassB}, kPassASlot, kPassA, {kPassASlot, 1, 0, kPassA}, false},
        {{kPassA, kPassB}, kPassBSlot, kPassB, {kPassBSlot, 1, 0, kPassB}, false},
        {{kPassA, kPassB}, kStoneSlot, kStone, {}, true},
        {{}, kPassASlot, kPassA, {}, true},  // an empty list refuses every item
    };
    for (const Case& c : cases) {
        m_pWindow->OnCancel();
        // Skips lines left from the case before, so that the comparison below sees only what this
        // drop caused.
        Messages();
        OpenFor(c.accepted);
        PutIn(c.backpackSlot, c.item);
        EXPECT_EQ(m_pWindow->GetSlots()[0], c.slot) << "item " << c.item;
        EXPECT_EQ(Messages(), c.refused ? std::vector<std::u16string>{u"not this"} : std::vector<std::u16string>{})
            << "item " << c.item;
        EXPECT_EQ(m_pWindow->m_pOKButton->m_nButtonState, c.refused ? 2 : 0) << "item " << c.item;
        if (c.accepted.empty()) EXPECT_TRUE(Description().empty());
    }
    // A second ticket replaces the first: the one slot holds one ticket.
    m_pWindow->OnCancel();
    OpenFor({kPassA, kPassB});
    PutIn(kPassASlot, kPassA);
    PutIn(kPassBSlot, kPassB);
    // The whole list is compared, which proves that the second drop overwrote the first and added
    // no further slot.
    EXPECT_EQ(m_pWindow->GetSlots(), (std::vector<SInputItemSlot>{{kPassBSlot, 1, 0, kPassB}}));
}

TEST_F(SurviveTicketSelectDlgTest, HidingForgetsTheTicketsOfThatJoin) {
    ASSERT_NE(m_pWindow, nullptr);
    OpenFor({kPassA});
    // Cancel on a filled list must hide the window, forget the tickets and send no activity
    // message.
    m_pWindow->OnCancel();
    EXPECT_TRUE(m_pWindow->IsHidden());
    EXPECT_TRUE(m_pWindow->GetAcceptItems().empty());
    EXPECT_TRUE(ActivitySent().empty()) << "cancel joins nothing";

    // The next activity takes pass B only: pass A of the earlier join is
    // refused now.
    OpenFor({kPassB});
    EXPECT_EQ(Description(), (std::vector<std::u16string>{u"Tickets:", u"Trial pass X 1"}));
    PutIn(kPassASlot, kPassA);
    EXPECT_EQ(m_pWindow->GetSlots()[0].unItemID, 0u);
    PutIn(kPassBSlot, kPassB);
    EXPECT_EQ(m_pWindow->GetSlots()[0].unItemID, kPassB);

    // Hidden by someone else (the board coming back) empties it alike.
    UI().Manager()->ShowDialog(1, KOrvanSurviveTicketSelectDlg::kKind, 0);
    EXPECT_TRUE(m_pWindow->GetAcceptItems().empty());
}

TEST_F(SurviveTicketSelectDlgTest, OkKeepsTheTicketAndSendsTheJoinWithIt) {
    ASSERT_NE(m_pWindow, nullptr);
    // The join acts on the selected line, so it is chosen before OK. Entry 0 is the activity that
    // wants a ticket.
    Select(0, 1);
    OpenFor({kPassA, kPassB});
    PutIn(kPassBSlot, kPassB);
    m_pWindow->OnOK();
    EXPECT_TRUE(m_pWindow->IsHidden());
    // OK stores slot and item in these two fields, apart from the list that hiding clears. The
    // join reads its ticket from them, so they must still be set once the window is gone.
    EXPECT_EQ(m_pWindow->m_byTicketIndex, kPassBSlot);
    EXPECT_EQ(m_pWindow->m_dwTicketItemID, kPassB);
    EXPECT_TRUE(m_pWindow->GetAcceptItems().empty());
    EXPECT_EQ(ActivitySent(),
              (std::vector<SSentGameMessage>{{2, eMainFuncType_Activity, 2, Join(0, kPassBSlot, kPassB)}}));
}

// The window opened by the guild-battle page goes on with that page's line;
// opened by today's page, with today's. Both lines are selected: today's
// names the free activity's entry 1, the guild page's the ticket entry 0.
TEST_F(SurviveTicketSelectDlgTest, OkGoesOnWithTheJoinOfThePageThatOpenedIt) {
    ASSERT_NE(m_pWindow, nullptr);
    struct Case {
        const char* what;
        int32_t guildJoin;
        std::vector<uint8_t> join;
    } const cases[] = {
        {"today's page", 0, Join(1, 0, 0)},
        {"the guild-battle page", 1, Join(0, kPassBSlot, kPassB)},
    };
    for (const Case& c : cases) {
        Select(1, 1);
        SActivityBoardLine guild;
        guild.m_wActivityID = kActivity;
        guild.m_wInfoIndex = 0;
        guild.m_byLineKind = 2;
        m_pActivities->SetSelectedGuildBoardLine(&guild);
        OpenFor({kPassA, kPassB});
        // Set after the window is open and before OK, which reads it to choose between the two
        // lines and must leave it at 0, so that the next join starts from today's page again.
        m_pWindow->m_bGuildJoin = c.guildJoin;
        PutIn(kPassBSlot, kPassB);
        Sent().Clear();
        m_pWindow->OnOK();
        EXPECT_EQ(m_pWindow->m_bGuildJoin, 0) << c.what;
        EXPECT_EQ(ActivitySent(), (std::vector<SSentGameMessage>{{2, eMainFuncType_Activity, 2, c.join}})) << c.what;
    }
}

TEST_F(SurviveTicketSelectDlgTest, TheJoinActsOnTheSelectedLineAndItsChecks) {
    ASSERT_NE(m_pWindow, nullptr);
    // The ticket fields are set by hand and the window stays closed, so the join's own checks are
    // tested apart from OK.
    m_pWindow->m_byTicketIndex = kPassASlot;
    m_pWindow->m_dwTicketItemID = kPassA;
    struct Case {
        const char* what;
        int32_t line;  // -1: none selected
        uint8_t kind;
        uint8_t level;
        int32_t ticketSlot;
        int32_t result;
        std::vector<std::vector<uint8_t>> sent;
        std::u16string message;
        std::u16string log;
        // The subtype of a join. The order row alone replaces it with 4, and its payload is
        // shorter: the player id and four zeros.
        uint8_t sub = 2;
    };
    // Line kinds 1 and 2 both join, 4 sends the order, 0 and 3 end with -1 here. Levels 9 and 61
    // miss the range 10-60 by one and get the same text with the lowest level, while 10 and 60
    // pass. Entry 5 lies beyond the two that exist.
    const Case cases[] = {
        {"no line", -1, 1, 30, kPassASlot, -1, {}, u"", u"no activity line is selected"},
        {"nothing now", 0, 0, 30, kPassASlot, -1, {}, u"", u""},
        {"a warp without the battleground window", 0, 3, 30, kPassASlot, -1, {}, u"", u""},
        {"the order", 0, 4, 30, kPassASlot, 0, {{0x90, 0, 0, 0, 0, 0, 0, 0x30, 0, 0, 0, 0}}, u"", u"", 4},
        {"no such entry", 5, 1, 30, kPassASlot, -1, {}, u"", u""},
        {"too low", 0, 1, 9, kPassASlot, -1, {}, u"from level 10", u""},
        {"too high", 0, 2, 61, kPassASlot, -1, {}, u"from level 10", u""},
        {"ticket gone", 0, 1, 30, kStoneSlot, -1, {}, u"", u"has no ticket in the backpack"},
        {"at the lowest", 0, 1, 10, kPassASlot, 0, {Join(0, kPassASlot, kPassA)}, u"", u""},
        {"at the highest", 0, 2, 60, kPassASlot, 0, {Join(0, kPassASlot, kPassA)}, u"", u""},
        {"no ticket asked", 1, 1, 30, kStoneSlot, 0, {Join(1, 0, 0)}, u"", u""},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        Messages();
        if (c.line < 0) {
            m_pActivities->SetSelectedBoardLine(nullptr);
        } else {
            Select(uint16_t(c.line), c.kind);
        }
        m_pMain->SetPlayerLev(c.level);
        // Only the slot changes from case to case; the item stays pass A. Slot 97 holds the stone,
        // so the ticket activity finds its pass gone, while the activity that asks for none joins
        // all the same.
        m_pWindow->m_byTicketIndex = uint8_t(c.ticketSlot);
        KLogCapture log;
        EXPECT_EQ(m_pActivities->ConfirmJoinActivity(), c.result) << c.what;
        std::vector<SSentGameMessage> sent;
        for (const std::vector<uint8_t>& payload : c.sent) sent.push_back({2, eMainFuncType_Activity, c.sub, payload});
        EXPECT_EQ(ActivitySent(), sent) << c.what;
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.message})
            << c.what;
        // Only rows that name a log text are checked against the log.
        if (!c.log.empty()) EXPECT_TRUE(log.Contains(c.log.c_str())) << c.what << log.Dump();
    }
}

}  // namespace
