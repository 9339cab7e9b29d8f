// The every-day activity window (2084) from the sample layout over tables
// the test writes: the lines' places and count texts, the chest buttons by
// the total (enabled from the chest's points on), the exchange with its
// 0.3 s hold (one 85/2), and the test server's data, exchange and reset
// answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "ActivityWorld.h"
#include "GameTreeWriter.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "activity/EveryDayActivityManager.h"
#include "activity/KOrvanEveryDayActivityDlg.h"
#include "files/KSystemConfig.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"

namespace every_day_window_test {

// Cuts one window's element out of the sample WindowState.xml and turns it into a dialog layout
// the UI manager can load. The closing quote in the search text keeps a longer kind name with the
// same beginning from matching. A file that can't be read gives empty text, so it ends like an
// unknown kind: the result is an empty string and the caller's check on the loaded dialogs fails.
std::string EveryDaySampleLayout(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    // The cut stops before the first closing Window tag, so that tag is left out and the closing
    // Dialog tag is added below. This holds as long as the element has no Window elements nested
    // in it.
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// An enabled row of an activity index with its name and count limit.
std::string DayRow(int index, int name, int limit) {
    // Seven leading columns and 27 ones make 34 tab-separated columns. DayRow(1, 18302, 5) starts
    // with 1, -, 18302, 0, 1, 5, 0.
    std::string line = std::to_string(index) + "\t-\t" + std::to_string(name) + "\t0\t1\t" + std::to_string(limit) + "\t0";
    for (int i = 0; i < 27; ++i) line += "\t1";
    return line + "\n";
}
// A chest row: its kind, then nine equal pairs of points and item, 19 columns in all. As the pairs
// are equal, the expected values don't depend on which of them the manager reads.
std::string ChestRow(int kind, int points, int item) {
    std::string line = std::to_string(kind);
    for (int r = 0; r < 9; ++r) line += "\t" + std::to_string(points) + "\t" + std::to_string(item);
    return line + "\n";
}

// Each test starts with a window over three activities (index 0 with limit 3600, 1 with 5, 3 with
// 8) and two chests (20 points for item 2001, 50 points for item 2002). Tests either set values on
// the window directly or let the test world answer what the client has sent.
class EveryDayActivityWindowTest : public ItemOperationFixture {
protected:
    EveryDayActivityWindowTest()
        : ItemOperationFixture("every-day-window", {18075, 19452, 2915, 18301, 18302, 18304},
                               {{300, "Points"}}),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Switches().Set(FO_ENABLEGAMEACTIVESYSTEM, 1);
        // The chest items must exist before Build makes the window, because an item the window
        // can't find leaves the chest pictures and the total label unfilled, as the last test
        // shows.
        Item(2001, 150);
        Item(2002, 150);
        Build(DayRow(0, 18301, 3600) + DayRow(1, 18302, 5) + DayRow(3, 18304, 8));
    }
    // Loads the tables and makes the window afresh.
    void Build(const std::string& days, const std::string& chests = ChestRow(0, 20, 2001) + ChestRow(1, 50, 2002)) {
        // The order in Build matters: both tables are written first, then a fresh manager reads
        // them in Init, and only then is the window made from what the manager holds. A failed
        // assertion leaves Build alone, not the test that called it.
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/Common1/EveryDayActivity.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8("# days\n" + days));
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/Common1/EveryDayActivity_Item.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8("# chests\n" + chests));
        m_pEveryDay = Singletons().Fresh<CEveryDayActivityManager>();
        ASSERT_EQ(m_pEveryDay->Init(), 0);
        // On the first call, from the constructor, the pointer is still null. Later calls remove
        // the former window first, so that one window of this class is left to receive the
        // server's messages.
        if (m_pWindow) UI().Manager()->DestroyKDialog(m_pWindow);
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), EveryDaySampleLayout("KOrvanEveryDayActivityDlg"), "WindowState.xml");
        // Any other number of dialogs, or a dialog of another class, becomes null here and fails
        // the assertion below.
        m_pWindow = made.size() == 1 ? dynamic_cast<KOrvanEveryDayActivityDlg*>(made[0]) : nullptr;
        ASSERT_NE(m_pWindow, nullptr);
    }
    // Hands one server message to the client's handlers. Bytes 2 and 3 are the main and sub type
    // and the payload starts at byte 4, so a message needs at least its four header bytes.
    int Serve(const std::vector<uint8_t>& message) {
        CMessageWriter w;
        w.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], w);
    }
    // Plays the server: each recorded request goes to the test world and its replies are
    // dispatched at once. The list is copied and cleared first, so a request sent while a reply is
    // handled isn't answered in this round but stays recorded for the next one.
    void Answer() {
        std::vector<SSentGameMessage> sent = Sent().Sent();
        Sent().Clear();
        for (const SSentGameMessage& s : sent) {
            testserver::Message m;
            // The same four header bytes that Serve takes apart: route, a zero, main type, sub
            // type. The payload follows.
            m.bytes = {s.route, 0, s.mainType, s.byCmdType};
            m.bytes.insert(m.bytes.end(), s.payload.begin(), s.payload.end());
            std::vector<std::vector<uint8_t>> replies;
            m_World.React(m, replies);
            for (const auto& reply : replies) Serve(reply);
        }
    }
    // A missing label and a label without text both read as empty, so a test that must tell them
    // apart checks the pointer itself.
    static std::u16string Text(KWindowBase* label) {
        return label && label->GetStaticTextCount() ? std::u16string(label->GetStaticText(0).View()) : u"";
    }
    // The button states in chest order, with -1 for a button the layout didn't supply. In the
    // expected lists 0 is an enabled button and 2 a disabled one.
    std::vector<int32_t> States() const {
        std::vector<int32_t> out;
        for (KButtonBase* b : m_pWindow->m_apChestBtn) out.push_back(b ? b->m_nButtonState : -1);
        return out;
    }

    ValueScope<int32_t> m_OpenVersion;
    CEveryDayActivityManager* m_pEveryDay = nullptr;
    KOrvanEveryDayActivityDlg* m_pWindow = nullptr;
    // One world answers all requests of a test: its data gives a total of 60, and the bronze
    // exchange for 20 points then leaves 40.
    testserver::ActivityWorld m_World;
};

// The expected places fit a height of 280 shared evenly from y 86 in whole numbers. Three lines
// step by 280 / 3 = 93 (86, 179, 272), two lines by 140 (86, 226), and a single line stays at 86.
TEST_F(EveryDayActivityWindowTest, LinesShareTheirSpanFromEightySix) {
    struct Case {
        const char* what;
        std::string days;
        std::vector<int> indexes, ys;
    } const cases[] = {
        {"three lines", DayRow(0, 18301, 3600) + DayRow(1, 18302, 5) + DayRow(3, 18304, 8), {0, 1, 3}, {86, 179, 272}},
        {"one line", DayRow(2, 18302, 4), {2}, {86}},
        {"a group of two rows: one line", DayRow(4, 18301, 5) + DayRow(4, 18302, 8) + DayRow(7, 18304, 2), {4, 7},
         {86, 226}},
    };
    for (const Case& c : cases) {
        // Every case gets its own tables and window. The case with the group must stay last, since
        // the checks after the loop read the window it leaves behind.
        Build(c.days);
        std::vector<int> indexes, ys;
        for (KOneEveryDayActivityInfo* line : m_pWindow->m_vecLines) {
            indexes.push_back(line->m_nIndex);
            ys.push_back(line->m_nY);
            EXPECT_EQ(line->m_nX, 30) << c.what;
            EXPECT_EQ(line->m_nWidth, 350) << c.what;
        }
        EXPECT_EQ(indexes, c.indexes) << c.what;
        EXPECT_EQ(ys, c.ys) << c.what;
    }
    // The two rows of index 4: the larger limit, the first row's name.
    ASSERT_EQ(m_pWindow->m_vecLines.size(), 2u);
    EXPECT_EQ(m_pWindow->m_vecLines[0]->m_nCountLimit, 8);
    // Strings the fixture lists by id alone read as "s" and the id, so this name shows that string
    // 18301 was taken and not 18302 of the second row.
    EXPECT_EQ(Text(m_pWindow->m_vecLines[0]->m_pNameLabel), u"s18301 : ");
    EXPECT_EQ(Text(m_pWindow->m_pTotalLabel), u"Points : 0");
    // Build was given activity rows only, so the chests are those of its default argument.
    EXPECT_EQ(m_pWindow->m_apChestPic[0]->m_dwItemId, 2001u);
    EXPECT_EQ(m_pWindow->m_apChestPic[1]->m_dwItemId, 2002u);
}

// Index 0 counts seconds and reads as minutes and seconds: 754 = 12 * 60 + 34 gives "12 : 34". The
// other indexes read as count and limit. The loop caps the count itself before it calls CountText;
// the part after it checks that the lines do their own capping.
TEST_F(EveryDayActivityWindowTest, CountsReadAsTimeOrAsCountOfLimit) {
    struct Case {
        int32_t index, count, limit;
        const char16_t* text;
    } const cases[] = {
        {0, 754, 3600, u"12 : 34"}, {0, 4000, 3600, u"60 : 00"}, {0, 0, 3600, u"00 : 00"}, {0, 59, 3600, u"00 : 59"},
        {1, 7, 5, u"5/5"},          {1, 3, 5, u"3/5"},           {9, 0, 2, u"0/2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(KOneEveryDayActivityInfo::CountText(c.index, std::min(c.count, c.limit), c.limit).View()),
                  c.text)
            << c.index << " " << c.count;
    // The lines hold the count to their limit (index 0: 3600 s, 1: five).
    m_pWindow->SetNowOneActivityInfo(0, 4000);
    m_pWindow->SetNowOneActivityInfo(1, 7);
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(0)->m_pCountLabel), u"60 : 00");
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(1)->m_pCountLabel), u"5/5");
    // The capped value is what the line stores, not only what it prints: 7 against a limit of 5 is
    // kept as 5.
    EXPECT_EQ(m_pWindow->GetActivityInfobyOption(1)->m_nShowCount, 5);
    KOneEveryDayActivityInfo* line = m_pWindow->GetActivityInfobyOption(0);
    ASSERT_NE(line, nullptr);
    // Negative counts and an index out of range are refused with -1, and the refused SetShowText
    // leaves the line's index as it was.
    EXPECT_EQ(line->SetNowShowCount(-1), -1);
    EXPECT_EQ(line->SetNowAddActivityCount(-5), -1);
    EXPECT_EQ(line->SetShowText(18301, 5, 10), -1) << "index above 9";
    EXPECT_EQ(line->m_nIndex, 0);
    EXPECT_EQ(m_pWindow->SetNowTotalActivityCount(-1), -1);
    // Index 2 has no row in the table and so no line. 0x10000 cut to 16 bits is 0, which finds the
    // line of index 0.
    EXPECT_EQ(m_pWindow->GetActivityInfobyOption(2), nullptr);
    EXPECT_EQ(m_pWindow->GetActivityInfobyOption(0x10000), line) << "taken as 16 bits";
}

// The limit is inclusive: 19 leaves bronze disabled and 20 enables it, and 49 and 50 do the same
// for silver. The third chest has no table row, so even 900 points don't enable it.
TEST_F(EveryDayActivityWindowTest, ChestButtonsEnableFromTheirPointsOn) {
    struct Case {
        int32_t total;
        std::vector<int32_t> states;  // bronze 20, silver 50, no third chest
    } const cases[] = {
        {0, {2, 2, 2}}, {19, {2, 2, 2}}, {20, {0, 2, 2}}, {49, {0, 2, 2}}, {50, {0, 0, 2}}, {900, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_pWindow->SetNowTotalActivityCount(c.total), 0);
        EXPECT_EQ(States(), c.states) << c.total;
        const std::string total = "Points : " + std::to_string(c.total);
        // The text is plain ASCII, so widening it character by character gives the right UTF-16
        // string.
        EXPECT_EQ(Text(m_pWindow->m_pTotalLabel), std::u16string(total.begin(), total.end()));
    }
}

TEST_F(EveryDayActivityWindowTest, AnExchangeSendsOne852AndHoldsTheButtonsForThreeTenths) {
    // The world's data opens the window with its values.
    ASSERT_TRUE(m_pWindow->IsHidden());
    // This only records the request. The window opens when Answer dispatches the world's reply.
    m_pEveryDay->C2GSUpdateAllData();
    Answer();
    ASSERT_FALSE(m_pWindow->IsHidden());
    EXPECT_EQ(m_pWindow->m_nTotal, 60);
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(0)->m_pCountLabel), u"12 : 34");
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(1)->m_pCountLabel), u"3/5");
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(3)->m_pAddLabel), u"+20");
    EXPECT_EQ(States(), (std::vector<int32_t>{0, 0, 2}));
    // Bronze: one 85/2 with kind 0; the buttons held; clicks meanwhile
    // send nothing.
    Sent().Clear();
    // The first click starts the hold, so the silver click and the second bronze click are dropped
    // although the total of 60 would pay for either.
    m_pWindow->OnBtnBronzeCallBack();
    m_pWindow->OnBtnSilverCallBack();
    m_pWindow->OnBtnBronzeCallBack();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{3, 85, 2, {0, 0, 0, 0}}));
    EXPECT_EQ(States(), (std::vector<int32_t>{2, 2, 2}));
    // The world's result: 40 left, message 18075.
    const size_t lines = ChatLines().size();
    Answer();
    // Bronze costs 20, so 60 becomes 40. That would enable bronze again, but the new total must
    // not end the hold early.
    EXPECT_EQ(m_pWindow->m_nTotal, 40);
    EXPECT_EQ(NewLines(lines), (std::vector<std::u16string>{u"s18075"}));
    EXPECT_EQ(States(), (std::vector<int32_t>{2, 2, 2})) << "still held";
    // The hold ends once more than 0.3 s of ticks have passed.
    const struct {
        double seconds;
        std::vector<int32_t> states;
    } ticks[] = {{0.2, {2, 2, 2}}, {0.1, {2, 2, 2}}, {0.01, {0, 2, 2}}};
    // 0.2 and 0.1 only reach the hold's length and the buttons stay disabled; the further 0.01
    // goes past it. The states are then worked out from the total of 40, which is enough for
    // bronze at 20 but not for silver at 50.
    for (const auto& t : ticks) {
        m_pWindow->TickWindow(nullptr, t.seconds);
        EXPECT_EQ(States(), t.states) << t.seconds;
    }
    // Silver costs 50: below it nothing is sent.
    m_pWindow->OnBtnSilverCallBack();
    // The third chest has no row in the table, so there is nothing to exchange. Answer emptied the
    // recorder earlier, so the checks here see the new clicks only.
    m_pWindow->OnBtnThirdChestCallBack();
    EXPECT_TRUE(Sent().Sent().empty());
    // The same total as the points: the request goes (the server judges).
    m_pWindow->SetNowTotalActivityCount(50);
    m_pWindow->OnBtnSilverCallBack();
    EXPECT_EQ(Sent().Sent().size(), 1u);
}

TEST_F(EveryDayActivityWindowTest, TheDailyResetClearsAShownWindowOnly) {
    m_pEveryDay->C2GSUpdateAllData();
    Answer();
    ASSERT_FALSE(m_pWindow->IsHidden());
    // Data while shown: the values change, the window stays.
    Serve(testserver::ActivityWorld::EveryDayData(33));
    // No request went before this message: the server can push data at any time.
    EXPECT_EQ(m_pWindow->m_nTotal, 33);
    // 85/4 while hidden changes nothing in the window.
    m_pWindow->OnCancel();
    ASSERT_TRUE(m_pWindow->IsHidden());
    // The reset message has no payload.
    CMessageWriter none;
    EXPECT_EQ(Dispatch(85, 4, none), 0);
    EXPECT_EQ(m_pWindow->m_nTotal, 33);
    // The count of 3 came with the first data and has to outlast the reset, like the total.
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(1)->m_pCountLabel), u"3/5");
    // Shown, it clears lines and total.
    Serve(testserver::ActivityWorld::EveryDayData(33));
    ASSERT_FALSE(m_pWindow->IsHidden());
    EXPECT_EQ(Dispatch(85, 4, none), 0);
    EXPECT_EQ(m_pWindow->m_nTotal, 0);
    // The reset clears the count but keeps the limit from the table. With the total at 0, no chest
    // can be paid for.
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(1)->m_pCountLabel), u"0/5");
    EXPECT_EQ(Text(m_pWindow->GetActivityInfobyOption(1)->m_pAddLabel), u"+0");
    EXPECT_EQ(States(), (std::vector<int32_t>{2, 2, 2}));
}

TEST_F(EveryDayActivityWindowTest, AShortLayoutOrAnUnknownChestItemLeavesTheRestEmpty) {
    // The fixture's window has to go before another of its class is loaded. The layout below has
    // one label and one picture: the label becomes the total label, the picture the first chest's,
    // and all the rest stays null.
    UI().Manager()->DestroyKDialog(m_pWindow);
    const std::vector<KDialogBase*> made = LoadLayoutText(
        UI().Manager(),
        "<Layout><Dialog Class=\"KOrvanEveryDayActivityDlg\" X=\"0\" Y=\"0\" Width=\"400\" Height=\"400\" Hidden=\"1\">"
        "<Child Kind=\"KWindowBase\" X=\"0\" Y=\"0\" Width=\"9\" Height=\"9\"/>"
        "<Child Kind=\"KLabel\" X=\"0\" Y=\"0\" Width=\"90\" Height=\"16\"/>"
        "<Child Kind=\"KItemPicture\" X=\"0\" Y=\"0\" Width=\"36\" Height=\"36\"/></Dialog></Layout>",
        "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    m_pWindow = dynamic_cast<KOrvanEveryDayActivityDlg*>(made[0]);
    ASSERT_NE(m_pWindow, nullptr);
    EXPECT_NE(m_pWindow->m_pTotalLabel, nullptr);
    EXPECT_NE(m_pWindow->m_apChestPic[0], nullptr);
    EXPECT_EQ(m_pWindow->m_apChestPic[1], nullptr);
    for (KButtonBase* button : m_pWindow->m_apChestBtn) EXPECT_EQ(button, nullptr);
    EXPECT_EQ(m_pWindow->m_vecLines.size(), 3u) << "the lines are the window's own";
    // Setting a total has to cope with the missing buttons. 70 points also cover the 20 of the
    // bronze chest for the click that follows.
    EXPECT_EQ(m_pWindow->SetNowTotalActivityCount(70), 0);
    m_pWindow->OnBtnBronzeCallBack();
    EXPECT_EQ(Sent().Sent().size(), 1u) << "the exchange needs no button";
    // An unknown chest item ends the chest pictures there and leaves the
    // total label for the first total.
    Build(DayRow(0, 18301, 60), ChestRow(0, 20, 2001) + ChestRow(1, 50, 2002));
    // The item is removed after the manager has read its tables, so the chest row is still there
    // and only the window's lookup of the item fails. The window must therefore be made again
    // afterwards.
    m_pItems->m_arrpItemAttr[2001].reset();
    UI().Manager()->DestroyKDialog(m_pWindow);
    const std::vector<KDialogBase*> again =
        LoadLayoutText(UI().Manager(), EveryDaySampleLayout("KOrvanEveryDayActivityDlg"), "WindowState.xml");
    ASSERT_EQ(again.size(), 1u);
    m_pWindow = dynamic_cast<KOrvanEveryDayActivityDlg*>(again[0]);
    ASSERT_NE(m_pWindow, nullptr);
    EXPECT_EQ(m_pWindow->m_apChestPic[0]->m_dwItemId, 0u);
    // Item 2002 is known, but it comes after the unknown one and so isn't reached.
    EXPECT_EQ(m_pWindow->m_apChestPic[1]->m_dwItemId, 0u);
    EXPECT_EQ(Text(m_pWindow->m_pTotalLabel), u"");
    m_pWindow->SetNowTotalActivityCount(5);
    EXPECT_EQ(Text(m_pWindow->m_pTotalLabel), u"Points : 5");
}

}  // namespace every_day_window_test
