// The new team-search list window from the sample's layout: a page's rows
// (cut cells with their tips, hidden join buttons, empty cells), the page
// label and buttons by the search state, the requests of its buttons
// byte for byte, the join and search pauses on an injected clock, the
// restricted maps, and the test server's answers to opening and closing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>
#include <iterator>
#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "TeamWorld.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "team/TeamManager.h"
#include "team/TeamMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "base/SysFunctionManager.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "world/MapManager.h"

namespace {

// Cuts one window out of the sample's layout file and rewrites it as a layout of a single dialog
// that LoadLayoutText can build. A missing file or an unknown kind both end in an empty string,
// which the callers notice by the number of dialogs made.
std::string SampleWindow(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing quote belongs to the search text: without it, a kind that begins with the wanted
    // name would match as well.
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    // The cut ends at the first closing tag after the head and leaves that tag out, so the
    // window's element must not hold another Window element.
    std::string text = all.substr(start, end - start);
    // Only the opening words are exchanged; the window's other attributes and its children stay as
    // the sample has them. The closing Dialog tag is added below, in place of the Window tag that
    // was cut off.
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// Fixture with one list window over small tables. Its constructor cannot stop a test with ASSERT,
// so a layout that does not give exactly one window of the right class leaves m_pList null, and
// the tests check it before they use it.
class TeamSearchListTest : public ChatLinesFixture {
protected:
    TeamSearchListTest() {
        // Texts of the form #1111 carry their own id, so a test that reads the chat lines sees
        // which string was shown. 6200 to 6202 are the names of the kinds 0 to 2, and 900 to 902
        // name the areas and the instance.
        std::vector<std::pair<int, std::string>> rows = {
            {125, "Join"},     {1111, "#1111"},   {4073, "#4073"},       {4707, "#4707"},    {6200, "Hunting"},
            {6201, "Instance"}, {6202, "Mission"}, {21302, "Team"},      {51038, "#51038"},  {51039, "#51039"},
            {900, "Meadow"},   {5014, ": "},   {901, "The Very Long Cave Of Echoes"},    {902, "Lair"}};
        // The list above is grouped by use and not by number (900 comes after 51039); the sort
        // makes both tables ascend by id.
        std::sort(rows.begin(), rows.end());
        std::string base, texts;
        for (const auto& [id, text] : rows) {
            // Both tables get a line for the same id: the base table its fixed fields, the home
            // table the text.
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        // Type 0 is a map in which the list may stay open; the restricted types would close it at
        // its first tick.
        m_pMap->m_eInstanceType = 0;
        m_pTeams = Singletons().Fresh<CTeamManager>();
        // Area 9 with instance 901 (id 9 x 100 + 1); area 5 of kind 0.
        for (auto [kind, id, text] : {std::tuple{0, 5, 900}, std::tuple{0, 9, 902}, std::tuple{1, 901, 901}, std::tuple{2, 3, 900}}) {
            // Kinds 0 and 1 both offer the areas 5 and 9 of the kind 0 options. The kind 1 option
            // is an instance and belongs to area 901 / 100 = 9, so area 5 has none. Kind 2 has its
            // own single area 3.
            auto* option = new STeamSearchOption;
            option->m_nKind = kind;
            option->m_nNumber = id;
            option->m_nStringID = text;
            m_pMaps->m_vecTeamSearchOption.PushBack(option);
        }
        // Seven pixels a character at size 14.
        m_Renderer.m_fCharWidth = 7.0f;
        // The window is made last, when the strings, the search options and the character width it
        // works with are all in place.
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), SampleWindow("KOrvanTeamSearchListDlg_NEW"), "WindowState.xml");
        m_pList = made.size() == 1 ? dynamic_cast<KOrvanTeamSearchListDlg_NEW*>(made[0]) : nullptr;
        if (m_pList) m_pList->ShowWindow(2, 0);
        // Drops what building and showing the window sent or wrote, so that a test finds only the
        // results of its own steps.
        Sent().Clear();
        TakeLines();
    }

    // Builds a row with the fields the tests vary. The size 2 and the last number 4 differ on
    // purpose of the checks: the last text cell must show 4, so a mix-up of the two fields would
    // be seen.
    static STeamSearchRow Row(uint8_t kind, uint16_t area, uint16_t instance, const std::u16string& leader,
                              uint64_t id, uint32_t team, uint8_t joinable = 1) {
        STeamSearchRow r;
        r.bySize = 2;
        r.byKind = kind;
        r.byJoinable = joinable;
        r.wArea = area;
        r.wInstance = instance;
        r.qwLeader = id;
        r.dwTeam = team;
        r.strLeader = leader;
        r.byLastNumber = 4;
        return r;
    }
    // Builds the payload of a page: four bytes (page counted from 0, number of pages, number of
    // rows, zero), then 160 bytes for each row. Five rows make 4 + 5 x 160 = 804 bytes. The row
    // count is one byte, so more than 255 rows would wrap.
    static std::vector<uint8_t> Page(uint8_t page, uint8_t pages, const std::vector<STeamSearchRow>& rows) {
        std::vector<uint8_t> p = {page, pages, uint8_t(rows.size()), 0};
        for (const STeamSearchRow& r : rows) {
            const std::vector<uint8_t> b = r.ToBytes();
            p.insert(p.end(), b.begin(), b.end());
        }
        return p;
    }
    // The texts of text-list row n's string cells (columns 2 to 6).
    std::vector<std::u16string> Cells(int32_t n) {
        // Columns 0 and 1 hold the join button and a number cell, so the texts begin at 2. Row n
        // must exist, as the item is used without a check.
        std::vector<std::u16string> out;
        KListItem* row = m_pList->m_pTextList->GetListItem(n);
        for (int32_t c = 2; c < 7; ++c) {
            KBasicString text;
            row->GetContent(c)->GetString(text);
            out.emplace_back(text.View());
        }
        return out;
    }
    // The label keeps its text as lines; they are joined in order, so the comparison does not
    // depend on where the label breaks them.
    KBasicString PageText() const {
        KBasicString text;
        for (const KBasicString& line : m_pList->m_pPageLabel->GetLines()) text += line;
        return text;
    }
    // Reads 0 for an enabled and 2 for a disabled button. A missing button gives -99, which
    // matches neither, so the expectation fails instead of the test crashing.
    static int32_t State(KButtonBase* b) { return b ? b->m_nButtonState : -99; }

    EngineTestRenderer m_Renderer;
    CTeamManager* m_pTeams = nullptr;
    KOrvanTeamSearchListDlg_NEW* m_pList = nullptr;
};

TEST_F(TeamSearchListTest, TakesItsChildrenByPositionFromTheSampleLayout) {
    ASSERT_NE(m_pList, nullptr);
    EXPECT_TRUE(m_pList->m_pTeamCombo && m_pList->m_pAreaCombo && m_pList->m_pInstanceCombo);
    EXPECT_TRUE(m_pList->m_pMinLevel && m_pList->m_pMaxLevel && m_pList->m_pNoFilter);
    EXPECT_TRUE(m_pList->m_pBtnAdd && m_pList->m_pBtnDel && m_pList->m_pBtnEdit && m_pList->m_pBtnUpdate);
    EXPECT_TRUE(m_pList->m_pBtnPrePage && m_pList->m_pBtnNextPage && m_pList->m_pPageLabel);
    // The edges checked below make the kind column 204 - 124 = 80 pixels wide, area and instance
    // 120 each and the leader 96. The cut texts and the cursor positions of the later tests rest
    // on these widths.
    ASSERT_TRUE(m_pList->m_pTextList && m_pList->m_pButtonList);
    // Column edges: the sums of the widths before columns 2 to 6.
    EXPECT_EQ(std::vector<int32_t>(m_pList->m_aColumnEdge, m_pList->m_aColumnEdge + 5),
              (std::vector<int32_t>{124, 204, 324, 444, 540}));
}

TEST_F(TeamSearchListTest, APageFillsBothListsWithCutCellsAndTheirTips) {
    ASSERT_NE(m_pList, nullptr);
    const std::u16string longName = u"Maximilian-Grand";  // 16 characters: 112 pixels in a 96-pixel column
    const std::vector<STeamSearchRow> rows = {
        Row(0, 5, 0, u"Bob", 0x2000000000000B0Bull, 7),
        Row(1, 9, 901, longName, 0x0000000100000002ull, 8, 0),
        Row(1, 9, 950, u"Cara", 3, 9),  // no such instance
        Row(2, 77, 0, u"Dan", 4, 10),   // no such area
        Row(3, 5, 901, u"Eve", 5, 11),  // no such kind
    };
    // The two Page calls build two equal vectors, and both live until the end of this statement,
    // so the pointer holds for the whole call and the size fits it.
    m_pList->AddPageData(Page(1, 3, rows).data(), Page(1, 3, rows).size());
    ASSERT_EQ(m_pList->m_pTextList->GetItemCount(), 5);
    ASSERT_EQ(m_pList->m_pButtonList->GetItemCount(), 5);
    // What one row must show. At seven pixels a character the instance is cut to 14 letters and
    // three dots, 17 x 7 = 119 of 120 pixels, and the leader to 13 x 7 = 91 of 96, as one more
    // would need 98. A tip is filled just for a cut cell. An unknown kind, area or instance leaves
    // its own cell empty but keeps the row.
    struct Case {
        std::vector<std::u16string> cells;
        STeamSearchTipText tip;
        bool joinShown;
    } const cases[] = {
        {{u"Hunting", u"Meadow", u"", u"Bob", u"4"}, {}, true},
        {{u"Instance", u"Lair", u"The Very Long ...", u"Maximilian...", u"4"},
         {KBasicString(), KBasicString(), KBasicString(u"The Very Long Cave Of Echoes"), KBasicString(longName)},
         false},
        {{u"Instance", u"Lair", u"", u"Cara", u"4"}, {}, true},
        {{u"Mission", u"", u"", u"Dan", u"4"}, {}, true},
        {{u"", u"", u"", u"Eve", u"4"}, {}, true},
    };
    ASSERT_EQ(m_pList->m_vecTips.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(Cells(i), c.cells);
        const STeamSearchTipText& tip = m_pList->m_vecTips[size_t(i)];
        EXPECT_EQ(tip.strKind, c.tip.strKind);
        EXPECT_EQ(tip.strArea, c.tip.strArea);
        EXPECT_EQ(tip.strInstance, c.tip.strInstance);
        EXPECT_EQ(tip.strLeader, c.tip.strLeader);
        KListItem* row = m_pList->m_pTextList->GetListItem(i);
        // The join button follows the row's joinable byte: row 1 was built with 0, so its button
        // is hidden while the other four show theirs.
        EXPECT_EQ(row->GetContent(0)->m_bHide, c.joinShown ? 0 : 1);
        EXPECT_EQ(static_cast<KListItemInteger*>(row->GetContent(1))->m_nValue, 3);
        // The leader and team ids are looked up by row index, so they must stay in step with the
        // list's rows, including those whose names were not found.
        EXPECT_EQ(m_pList->GetSelectedTeamLeaderUID(i), rows[size_t(i)].qwLeader);
        EXPECT_EQ(m_pList->GetSelectedTeamID(i), rows[size_t(i)].dwTeam);
    }
    // An index one past the last row, or the -1 of no selection, gives the id 0 and reads nothing
    // outside the page.
    EXPECT_EQ(m_pList->GetSelectedTeamLeaderUID(5), 0u);
    EXPECT_EQ(m_pList->GetSelectedTeamID(-1), 0u);
    // Page 2 of 3: both page buttons enabled, the label counts from 1.
    EXPECT_EQ(PageText(), KBasicString(u"2 / 3"));
    EXPECT_EQ(State(m_pList->m_pBtnPrePage), 0);
    EXPECT_EQ(State(m_pList->m_pBtnNextPage), 0);
    // A page without rows empties both lists and still takes its numbers.
    m_pList->AddPageData(Page(0, 0, {}).data(), 4);
    EXPECT_EQ(m_pList->m_pTextList->GetItemCount(), 0);
    EXPECT_EQ(m_pList->m_pButtonList->GetItemCount(), 0);
    EXPECT_TRUE(m_pList->m_vecTips.empty() && m_pList->m_vecLeaderIds.empty());
    // The page named 0 pages, yet the label shows at least one, and with a single page there is
    // nowhere to turn.
    EXPECT_EQ(PageText(), KBasicString(u"1 / 1"));
    EXPECT_EQ(State(m_pList->m_pBtnPrePage), 2);
    EXPECT_EQ(State(m_pList->m_pBtnNextPage), 2);
}

TEST_F(TeamSearchListTest, RowsPastThePayloadAreLeftOutWithALogLine) {
    ASSERT_NE(m_pList, nullptr);
    // Two whole rows make 324 bytes. Cutting them to 264 leaves 260 after the header, which hold
    // one row and 100 bytes of the second; the part row must not be read. The count byte says
    // nine, so the row number must come from the bytes that arrived.
    std::vector<uint8_t> page = Page(0, 1, {Row(0, 5, 0, u"Bob", 1, 1), Row(0, 5, 0, u"Ann", 2, 2)});
    page[2] = 9;                       // nine named
    page.resize(4 + 160 + 100);        // one and a part arrived
    KLogCapture log;
    m_pList->AddPageData(page.data(), page.size());
    EXPECT_EQ(m_pList->m_pTextList->GetItemCount(), 1);
    EXPECT_TRUE(log.Contains(u"9 rows named, 1 arrived"));
    KLogCapture shortLog;
    // Three bytes are less than the page's own header. The row of the call before must go all the
    // same, so that no old row stays to be clicked.
    m_pList->AddPageData(page.data(), 3);
    EXPECT_EQ(m_pList->m_pTextList->GetItemCount(), 0);
    EXPECT_TRUE(shortLog.Contains(u"page of 3 bytes"));
}

TEST_F(TeamSearchListTest, TheLeadersButtonsFollowTheSearchState) {
    ASSERT_NE(m_pList, nullptr);
    // Expected button states, 0 enabled and 2 disabled. States 0 and 3 allow publishing alone, 1
    // and 4 allow change and withdraw together, and -1 and 7 allow none of the three.
    struct Case {
        int32_t state, publish, change, withdraw;
    } const cases[] = {{-1, 2, 2, 2}, {0, 0, 2, 2}, {1, 2, 0, 0}, {3, 0, 2, 2}, {4, 2, 0, 0}, {7, 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_pList->SetSearchState(c.state);
        m_pList->RefreshUI(1);
        EXPECT_EQ(State(m_pList->m_pBtnAdd), c.publish);
        EXPECT_EQ(State(m_pList->m_pBtnEdit), c.change);
        EXPECT_EQ(State(m_pList->m_pBtnDel), c.withdraw);
    }
}

TEST_F(TeamSearchListTest, ItsButtonsSendTheirRequestsByteForByte) {
    ASSERT_NE(m_pList, nullptr);
    const std::vector<uint8_t> page = Page(0, 2, {Row(0, 5, 0, u"Bob", 0x2000000000000B0Bull, 7)});
    m_pList->AddPageData(page.data(), page.size());
    // The id lists are set by hand: the search takes the area at the chosen entry, here 5, and
    // sends instance 0 when there is none to choose.
    m_pList->m_vecAreaIds = {5, 9};
    m_pList->m_vecInstanceIds = {};
    // Row 0's button of a list (the join button of the text list, the
    // information button of the button list), clicked as the player does.
    auto click = [](KListCtrl* list) {
        auto* cell = dynamic_cast<KListItemWinObject*>(list->GetListItem(0)->GetContent(0));
        auto* button = cell ? dynamic_cast<KButtonBase*>(cell->m_pWindow) : nullptr;
        ASSERT_NE(button, nullptr);
        button->OnAction(KPoint{}, KPoint{});
    };
    // The join pause and waiting mark of the last join let the next one go.
    auto again = [&] {
        m_pList->SetJoinWaiting(0);
        m_pList->m_fJoinPause = 0.0;
    };
    // Both requests name row 0 by its leader's id, low byte first: 0x2000000000000B0B becomes 0B
    // 0B, five zeros and 20. The information request adds the team number 7 in four bytes; the
    // join sends the leader alone.
    const SSentGameMessage info{2, 66, 10, {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20, 7, 0, 0, 0}};
    const SSentGameMessage join{2, 66, 6, {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20}};
    using Op = std::vector<uint8_t>;
    // The window's other requests share one message of 12 bytes with the operation in the first.
    // Bytes not given stay zero, and the list must not be longer than 12, since the copy has no
    // bound of its own.
    auto op = [](std::initializer_list<uint8_t> bytes) {
        Op p(12, 0);
        std::copy(bytes.begin(), bytes.end(), p.begin());
        return SSentGameMessage{2, 66, 0, p};
    };
    // The cases run in order on one window and build on each other. The page starts as 0 of 2;
    // next asks for 1 and moves the window there without waiting for an answer, so a second next
    // sends nothing, and previous then asks for 0.
    struct Case {
        const char* why;
        std::function<void()> act;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {"Escape asks to close", [&] { m_pList->OnKey(1); }, {op({2})}},
        {"next page", [&] { m_pList->OnNextPage(); }, {op({9, 0, 1})}},
        {"no page after the last", [&] { m_pList->OnNextPage(); }, {}},
        {"previous page", [&] { m_pList->OnPrePage(); }, {op({9, 0, 0})}},
        {"none before the first", [&] { m_pList->OnPrePage(); }, {}},
        {"change asks for the requirements", [&] { m_pList->OnEdit(); }, {op({7})}},
        {"withdraw", [&] { m_pList->OnDel(); }, {op({5})}},
        {"search: kind, no-filter, levels, area, instance",
         [&] { m_pList->OnUpdate(); },
         {op({8, 0, 0, 1, uint8_t(std::max(2, CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV))), 0, 0, 0, 5, 0, 0, 0})}},
        {"information of row 0", [&] { m_pList->OnGetTeamInfo(10); }, {info}},
        {"a click on row 0's information button: one request", [&] { click(m_pList->m_pButtonList); }, {info}},
        {"the information button's click as it reaches the window", [&] { m_pList->OnCommand(10u << 16 | 1u, 0); },
         {info}},
        {"join row 0", [&] { m_pList->OnJoin(10); }, {join}},
        {"a click on row 0's join button: one request", [&] {
             again();
             click(m_pList->m_pTextList);
         },
         {join}},
        {"the join button's click as it reaches the window", [&] {
             again();
             // The join button's number, 10 for row 0, comes in the second argument, while the
             // information button's comes in the upper half of the first. That difference is how
             // the window tells the two clicks apart.
             m_pList->OnCommand(1, 10);
         },
         {join}},
        {"a click below the rows' numbers asks nothing", [&] {
             // The holds are lifted even though nothing is expected: with a join still waiting,
             // silence would not show that the number 9 was refused.
             again();
             m_pList->OnCommand(9u << 16 | 1u, 9);
         },
         {}},
        {"another event with the rows' numbers asks nothing", [&] {
             again();
             // The lower half is 3 here instead of the 1 of a click. The row number is given in
             // both places, so neither the join nor the information request may answer to it.
             m_pList->OnCommand(10u << 16 | 3u, 10);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied before each act, so the comparison also catches a click that sends its request
        // twice.
        Sent().Clear();
        c.act();
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    // The maximum-level edit starts at the highest level, the minimum at 1.
    KBasicString highest;
    highest.sprintf(u"%d", std::max(2, CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV)));
    EXPECT_EQ(static_cast<KEdit*>(m_pList->m_pMaxLevel)->GetWindowText(), highest);
    EXPECT_EQ(static_cast<KEdit*>(m_pList->m_pMinLevel)->GetWindowText(), KBasicString(u"1"));
}

TEST_F(TeamSearchListTest, TheKindAndAreaChooseTheChoicesAfterThemAndTheSearchSendsThem) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_TRUE(m_pList->m_pTeamCombo && m_pList->m_pAreaCombo && m_pList->m_pInstanceCombo);
    // Each case picks a kind and perhaps an area, and names the ids then offered. A sentArea of 0
    // marks a search that must be refused. Choosing a kind selects its first area, so kind 1
    // starts at area 5, where the instance choice is enabled but empty.
    struct Case {
        int32_t kind, area;  // combo entries chosen (the area -1: as it came)
        std::vector<int32_t> areas, instances;
        int32_t instanceEnabled;
        uint16_t sentArea, sentInstance;
    } const cases[] = {
        {0, -1, {5, 9}, {}, 0, 5, 0},
        {1, -1, {5, 9}, {}, 1, 0, 0},  // area 5 has no instance: nothing sent
        {1, 1, {5, 9}, {901}, 1, 9, 901},
        {2, -1, {3}, {}, 0, 3, 0},
    };
    for (const Case& c : cases) {
        // Kind and area together give each case its own number: -1, 9, 11 and 19.
        SCOPED_TRACE(c.kind * 10 + c.area);
        // The 1 makes the combo report the change to the window, which refills the choices after
        // it. The kind must be set before the area, because a new kind replaces the areas.
        m_pList->m_pTeamCombo->SetCurSel(c.kind, 1);  // through OnCommand
        if (c.area >= 0) m_pList->m_pAreaCombo->SetCurSel(c.area, 1);
        EXPECT_EQ(m_pList->m_vecAreaIds, c.areas);
        EXPECT_EQ(m_pList->m_vecInstanceIds, c.instances);
        EXPECT_EQ(m_pList->m_pAreaCombo->GetCount(), int32_t(c.areas.size()));
        EXPECT_EQ(m_pList->m_pInstanceCombo->GetCount(), int32_t(c.instances.size()));
        EXPECT_EQ(m_pList->m_pInstanceCombo->m_bEnable, c.instanceEnabled);
        Sent().Clear();
        TakeLines();
        // Every search sent starts a pause, and no tick runs in this test to wear it down, so it
        // is ended by hand.
        m_pList->m_fSearchPause = 0.0;
        m_pList->OnUpdate();
        if (c.sentArea == 0) {
            EXPECT_TRUE(Sent().Sent().empty());
            EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#1111"}));
            continue;
        }
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const std::vector<uint8_t>& p = Sent().Sent()[0].payload;
        EXPECT_EQ(p[1], c.kind);
        // Area and instance travel as two bytes each, the low one first: 901 arrives as 133 and 3,
        // and 133 + 3 x 256 = 901.
        EXPECT_EQ(p[8] | (p[9] << 8), c.sentArea);
        EXPECT_EQ(p[10] | (p[11] << 8), c.sentInstance);
    }
    // The no-filter box disables the filter; the search still sends it.
    m_pList->m_pNoFilter->SetCheck(1);
    // The box's command is given by hand after SetCheck, so that the window takes up the new mark.
    m_pList->OnCommand(7, 0);
    EXPECT_EQ(m_pList->m_pTeamCombo->m_bEnable, 0);
    EXPECT_EQ(m_pList->m_pAreaCombo->m_bEnable, 0);
    EXPECT_EQ(m_pList->m_pMinLevel->m_bEnable, 0);
    Sent().Clear();
    m_pList->m_fSearchPause = 0.0;
    m_pList->OnUpdate();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[2], 1);
    // The last case left kind 2 with its area 3 chosen. The disabled filter still goes into the
    // request, and byte 2 tells the server that it does not count.
    EXPECT_EQ(Sent().Sent()[0].payload[8], 3);
    m_pList->m_pNoFilter->SetCheck(0);
    m_pList->OnCommand(7, 0);
    EXPECT_EQ(m_pList->m_pTeamCombo->m_bEnable, 1);
    // Taking the mark off does not simply enable everything: kind 2 has no instances, so that
    // choice stays disabled.
    EXPECT_EQ(m_pList->m_pInstanceCombo->m_bEnable, 0);  // kind 2
}

// The notices' refresh with its refill flag set fills the filter anew
// (the kind's areas, their first chosen); without it the filter stays.
TEST_F(TeamSearchListTest, ARefreshWithItsRefillFlagFillsTheFilterAnew) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_TRUE(m_pList->m_pTeamCombo && m_pList->m_pAreaCombo);
    struct Case {
        int32_t refill;
        std::vector<int32_t> areas;
        int32_t areaEntries, chosen;
    } const cases[] = {{0, {}, 0, -1}, {1, {5, 9}, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refill);
        // Both the combo and the ids behind it are emptied, because an entry's position is the
        // index into the ids. Without the refill flag they must still be empty afterwards; with
        // it, areas 5 and 9 come back and entry 0 is chosen.
        m_pList->m_pAreaCombo->ClearAllString();
        m_pList->m_vecAreaIds.clear();
        m_pList->RefreshUI(c.refill);
        EXPECT_EQ(m_pList->m_vecAreaIds, c.areas);
        EXPECT_EQ(m_pList->m_pAreaCombo->GetCount(), c.areaEntries);
        EXPECT_EQ(m_pList->m_pAreaCombo->GetCurSel(), c.chosen);
    }
}

// A layout may give the area choice the kind choice's indicator: the
// notice of the area cleared for want of areas then reads as the kind's, and
// the refill it starts ends there instead of refilling again without end.
TEST_F(TeamSearchListTest, AnAreaClearedUnderTheKindsIndicatorRefillsTheChoicesOnce) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_TRUE(m_pList->m_pTeamCombo && m_pList->m_pAreaCombo);
    // Now a notice from the area combo carries the same indicator as one from the kind combo, and
    // the window cannot tell them apart by it.
    m_pList->m_pAreaCombo->m_nIndicator = m_pList->m_pTeamCombo->m_nIndicator;
    m_pMaps->ClearTeamSearchOptionData();
    m_pList->RefreshUI(1);
    EXPECT_TRUE(m_pList->m_vecAreaIds.empty());
    EXPECT_EQ(m_pList->m_pAreaCombo->GetCount(), 0);
    EXPECT_EQ(m_pList->m_pAreaCombo->GetCurSel(), -1);
    // The mark of a running refill must be down again at the end, even though the refill found no
    // areas.
    EXPECT_EQ(m_pList->m_bUpdatingTeamCombo, 0);
}

// Over a cut cell the tip shows its whole text as one white line 290 wide;
// over a cell that was not cut no tip is built.
TEST_F(TeamSearchListTest, HoveringACutCellShowsItsWholeTextAsTheTip) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_NE(m_pList->m_pTextList, nullptr);
    const std::u16string longName = u"Maximilian-Grand";
    const std::vector<uint8_t> page = Page(0, 1, {Row(0, 5, 0, longName, 1, 1)});
    m_pList->AddPageData(page.data(), page.size());
    struct Case {
        int32_t column;  // 2 kind .. 5 leader
        std::u16string tip;
    } const cases[] = {{2, u""}, {5, longName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // A line from an earlier hover. It must be gone in both cases, which shows that the move
        // empties the tip before it decides whether to build a new one.
        m_pList->m_TipData.AddNewLineTipString(KBasicString(u"stale"), KColor{255, 255, 255, 255}, 0, 0);
        // The hovered row is set directly, since the move below goes to the window and not through
        // the list.
        m_pList->m_pTextList->m_nHoverItem = 0;
        // One pixel inside the column's left edge and five below the list's top, in screen
        // coordinates. The edges start at column 2, so the leader, column 5, uses edge 3: 444 + 1
        // = 445 from the list's left side.
        const KPoint cursor{m_pList->m_nX + m_pList->m_pTextList->m_nX + m_pList->m_aColumnEdge[c.column - 2] + 1,
                            m_pList->m_nY + m_pList->m_pTextList->m_nY + 5};
        m_pList->OnMouseMove(KPoint{0, 0}, cursor, 0, 0);
        std::vector<const SFormattedTextItem*> texts;
        // The tip may also hold items that are not text, so only the text items are gathered and
        // counted.
        for (int32_t i = 0; i < m_pList->m_TipData.m_vecItems.Count(); ++i)
            if (m_pList->m_TipData.m_vecItems[i]->m_nType == SFormattedTextItem::eText)
                texts.push_back(m_pList->m_TipData.m_vecItems[i]);
        if (c.tip.empty()) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::u16string(texts[0]->m_strText.View()), c.tip);
        EXPECT_EQ(texts[0]->m_nCutWidth, 290);
        EXPECT_EQ(texts[0]->m_Color, (KColor{255, 255, 255, 255}));
    }
}

TEST_F(TeamSearchListTest, SearchAndJoinWaitOutTheirPausesOnTheGameClock) {
    ASSERT_NE(m_pList, nullptr);
    const std::vector<uint8_t> page = Page(0, 1, {Row(0, 5, 0, u"Bob", 0x2000000000000B0Bull, 7)});
    m_pList->AddPageData(page.data(), page.size());
    // No area to search in: 1111 and nothing sent.
    m_pList->m_vecAreaIds.clear();
    m_pList->OnUpdate();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#1111"}));
    // The search button waits five seconds.
    m_pList->m_vecAreaIds = {5};
    m_pList->OnUpdate();
    EXPECT_EQ(State(m_pList->m_pBtnUpdate), 2);
    // 4.9 seconds leave the button disabled; the next 0.2 bring the sum to 5.1, past the five, and
    // enable it.
    m_pList->TickWindow(nullptr, 4.9);
    EXPECT_EQ(State(m_pList->m_pBtnUpdate), 2);
    m_pList->TickWindow(nullptr, 0.2);
    EXPECT_EQ(State(m_pList->m_pBtnUpdate), 0);
    // Join: sent once, refused while it waits, then within the ten seconds.
    Sent().Clear();
    TakeLines();
    m_pList->OnJoin(10);
    EXPECT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(m_pList->IsJoinWaiting(), 1);
    // The pause of the first join is running too, but the waiting mark is looked at first, so the
    // line is 51038 and not 51039.
    m_pList->OnJoin(10);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#51038"}));
    m_pList->SetJoinWaiting(0);  // the result came
    m_pList->TickWindow(nullptr, 9.0);
    m_pList->OnJoin(10);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#51039"}));
    // 9.0 + 1.5 = 10.5 seconds since the join that was sent. The refused try in between did not
    // start the ten seconds again, otherwise this one would be refused too.
    m_pList->TickWindow(nullptr, 1.5);
    m_pList->OnJoin(10);
    EXPECT_EQ(Sent().Sent().size(), 2u);
    // In a team nobody asks to join another.
    m_pList->SetJoinWaiting(0);
    m_pList->m_fJoinPause = 0.0;
    m_pTeams->m_bInTeam = 1;
    m_pList->OnJoin(10);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#4073"}));
    EXPECT_EQ(Sent().Sent().size(), 2u);
}

// While a join waits, a second join with debug texts on shows the twin's
// own debug line in place of 51038.
TEST_F(TeamSearchListTest, AWaitingJoinNamesItsTwinWhileDebugTextsAreOn) {
    ASSERT_NE(m_pList, nullptr);
    // The second window is built beside the fixture's own. Both are used through their common base
    // class, and each must put its own name into the line.
    const std::vector<KDialogBase*> extend =
        LoadLayoutText(UI().Manager(), SampleWindow("KOrvanTeamSearchListExtendDlg_NEW"), "WindowState.xml");
    ASSERT_EQ(extend.size(), 1u);
    auto* english = dynamic_cast<KOrvanTeamSearchListExtendDlg_NEW*>(extend[0]);
    ASSERT_NE(english, nullptr);
    DebugLevel().Show(true);
    struct Case {
        KOrvanTeamSearchList_NEWVirClass* list;
        const char16_t* line;
    } const cases[] = {{m_pList, u"Debug: KOrvanTeamSearchListDlg_NEW::OnJoin Fail"},
                       {english, u"Debug: KOrvanTeamSearchListExtendDlg_NEW::OnJoin Fail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + 12));
        c.list->SetJoinWaiting(1);
        TakeLines();
        // No page was added, so there is no row behind the number 10. The waiting mark answers
        // before the row is looked up.
        c.list->OnJoin(10);
        EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{c.line}));
    }
}

TEST_F(TeamSearchListTest, TheListClosesItselfInTheRestrictedMaps) {
    ASSERT_NE(m_pList, nullptr);
    for (int32_t type : {0, 2, 1, 7, 8, 12}) {
        SCOPED_TRACE(type);
        m_pMap->m_eInstanceType = type;
        // Shown again for each type, because a restricted one before it has closed the list.
        m_pList->ShowWindow(2, 0);
        TakeLines();
        // A single tick of about one frame is enough: the map is checked while the window runs,
        // not just when it opens. Types 0 and 2 must leave the list open and write no line.
        m_pList->TickWindow(nullptr, 0.033);
        const bool restricted = type == 1 || type == 7 || type == 8 || type == 12;
        EXPECT_EQ(m_pList->IsHidden() != 0, restricted);
        EXPECT_EQ(TakeLines(), restricted ? std::vector<std::u16string>{u"#4707"} : std::vector<std::u16string>{});
    }
}

TEST(TeamSearchServer, OpeningAnswersTheNoticeAndBobsPageClosingTheCloseNotice) {
    testserver::TeamWorld world;
    // A request as it reaches the server: the numbers 2 and 66 in two bytes each, then the same
    // 12-byte payload that the window sends, with the operation first.
    auto request = [](uint8_t operation) {
        testserver::Message m;
        m.bytes = {2, 0, 66, 0, operation, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return m;
    };
    std::vector<std::vector<uint8_t>> replies;
    world.React(request(0), 100, replies);
    // Opening gives two answers, and their order counts: the notice with number 1 first, then the
    // page.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], (std::vector<uint8_t>{9, 0, 66, 0, 1, 0}));
    ASSERT_EQ(replies[1].size(), 4u + 4u + 160u);
    // Skips four bytes of message numbers and four of page header. The size check above guarantees
    // that a whole row of 160 bytes follows.
    const STeamSearchRow bob = STeamSearchRow::FromBytes(replies[1].data() + 8);
    EXPECT_EQ(std::vector<uint8_t>(replies[1].begin() + 4, replies[1].begin() + 8), (std::vector<uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(bob.strLeader, u"Bob");
    EXPECT_EQ(bob.qwLeader, 0x2000000000000B0Bull);
    EXPECT_EQ(bob.dwTeam, testserver::TeamWorld::kBobTeamId);
    EXPECT_EQ(bob.byJoinable, 1);
    replies.clear();
    world.React(request(2), 100, replies);
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{{9, 0, 66, 0, 3, 0}}));
    replies.clear();
    // Withdrawing is accepted without an answer of any kind.
    world.React(request(5), 100, replies);
    EXPECT_TRUE(replies.empty());
}

TEST(TeamSearchRecords, RowsAndMembersReadTheirFieldsAndStopNamesAtTheField) {
    STeamSearchRow row;
    // Nearly every byte gets a value of its own, so swapped fields or a wrong byte order cannot
    // pass unnoticed on the way there and back.
    row.bySize = 3;
    row.byKind = 1;
    row.byJoinable = 1;
    row.byNoteLength = 2;
    row.wArea = 0x0102;
    row.wInstance = 0x0304;
    row.dwNumber = 0x05060708;
    row.qwLeader = 0x1122334455667788ull;
    row.dwTeam = 0x99AABBCC;
    row.strLeader = u"Leader";
    row.byLastNumber = 42;
    row.strNote = u"hi";
    std::vector<uint8_t> bytes = row.ToBytes();
    ASSERT_EQ(bytes.size(), 160u);
    // Fixed places in the 160 bytes: the leader's id begins at 12 with its low byte, the name at
    // 24. The name takes 17 units of two bytes, 34 in all, so the last number stands right behind
    // it at 24 + 34 = 58.
    EXPECT_EQ(bytes[12], 0x88);
    EXPECT_EQ(bytes[24], 'L');
    EXPECT_EQ(bytes[58], 42);
    const STeamSearchRow back = STeamSearchRow::FromBytes(bytes.data());
    EXPECT_EQ(back.bySize, 3);
    EXPECT_EQ(back.wArea, 0x0102);
    EXPECT_EQ(back.wInstance, 0x0304);
    EXPECT_EQ(back.dwNumber, 0x05060708u);
    EXPECT_EQ(back.qwLeader, 0x1122334455667788ull);
    EXPECT_EQ(back.dwTeam, 0x99AABBCCu);
    EXPECT_EQ(back.strLeader, u"Leader");
    EXPECT_EQ(back.strNote, u"hi");
    // An unterminated name stops at its 17 units.
    for (size_t i = 0; i < 17; ++i) bytes[24 + 2 * i] = 'A';
    EXPECT_EQ(STeamSearchRow::FromBytes(bytes.data()).strLeader, std::u16string(17, u'A'));
    // A member is 40 bytes long and its name starts at 6, so 17 units end exactly at 6 + 34 = 40.
    // Reading one unit further would leave the buffer.
    std::vector<uint8_t> member(40, 0);
    member[0] = 5;
    member[1] = 1;
    member[2] = 1;
    member[3] = 30;
    for (size_t i = 0; i < 17; ++i) member[6 + 2 * i] = 'B';
    const STeamSearchMember m = STeamSearchMember::FromBytes(member.data());
    // The first two bytes, 5 and 1, form one number with the low byte first: 5 + 1 x 256 = 0x0105.
    EXPECT_EQ(m.wCareer, 0x0105);
    EXPECT_EQ(m.bySelector, 1);
    EXPECT_EQ(m.byLevel, 30);
    EXPECT_EQ(m.strName, std::u16string(17, u'B'));
}

}  // namespace
