// The old team-search list (1544, switch ENABLENEWSEARCHTEAM off) from a
// layout of its ten children: its rows, buttons by the search state, its
// requests byte for byte and its 10-second search pause on an injected
// clock; and which list the messages reach: 1544 with the switch off, 1572
// (the sample's layout) in an English region, 1565 otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "team/TeamMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"

namespace {

// Cuts one window out of the sample file as text: from its opening tag up to the first "</Window>"
// after it, with the tag renamed to Dialog and its other attributes kept. The closing quote is
// part of the search text, so a name that is just the beginning of a longer one doesn't match. A
// missing file reads as an empty string and ends, like an unknown window, in an empty result.
std::string OldListSampleWindow(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// Ten children in this order: the filter combo with three entries, the no-filter box, six buttons,
// the list and the page label. The six column widths, 84 + 60 + 40 + 80 + 100 + 196, add up to the
// list's 560.
std::string OldListLayout() {
    std::string layout = R"(<Layout><Dialog Class="KOrvanTeamSearchListDlg" Width="600" Height="480">)";
    layout += R"(<Child Kind="KComboBox" Width="100" Height="22"><ComboItem Text="a"/><ComboItem Text="b"/>)";
    layout += R"(<ComboItem Text="c"/></Child>)";
    layout += R"(<Child Kind="KCheckBox" Width="16" Height="16"/>)";
    for (int i = 0; i < 6; ++i) layout += R"(<Child Kind="KButton" Width="60" Height="22"/>)";
    layout += R"(<Child Kind="KListCtrl" Width="560" Height="350" SetColumnWidthNumber="6" Column0Width="84")";
    layout += R"( Column1Width="60" Column2Width="40" Column3Width="80" Column4Width="100" Column5Width="196"/>)";
    layout += R"(<Child Kind="KLabel" Width="60" Height="16"/></Dialog></Layout>)";
    return layout;
}

class TeamSearchOldListTest : public ChatLinesFixture {
protected:
    // The string tables are written and the string manager initialised before the layout is
    // loaded, so the window finds its texts from the start.
    TeamSearchOldListTest() {
        std::vector<std::pair<int, std::string>> rows = {{125, "Join"},      {5014, ": "},        {6200, "Hunting"},
                                                         {6201, "Instance"}, {6202, "Mission"},  {21302, "Team"}};
        std::string base, texts;
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), OldListLayout());
        // Anything but exactly one dialog of the old class leaves the pointer null, which is why
        // the tests begin by asserting it.
        m_pList = made.size() == 1 ? dynamic_cast<KOrvanTeamSearchListDlg*>(made[0]) : nullptr;
        if (m_pList) m_pList->ShowWindow(2, 0);
        // Whatever loading and showing the window sent or printed is dropped here, so a test sees
        // its own traffic alone.
        Sent().Clear();
        TakeLines();
    }
    // Builds a row whose number is 70 + kind, so kind 2 gives 72. An empty note gets the text
    // "stale" with a length of 0: the list must go by the length and show nothing, as the expected
    // empty text for Ann checks.
    static STeamSearchRow Row(uint8_t kind, const std::u16string& leader, uint64_t id, uint8_t joinable,
                              const std::u16string& note) {
        STeamSearchRow r;
        r.bySize = 3;
        r.byKind = kind;
        r.byJoinable = joinable;
        r.byNoteLength = uint8_t(note.size());
        r.dwNumber = 70 + kind;
        r.qwLeader = id;
        r.strLeader = leader;
        r.strNote = note.empty() ? u"stale" : note;
        return r;
    }
    // Four header bytes (page counted from 0, number of pages, number of rows, 0) and then the
    // rows' bytes back to back. The row count is a single byte.
    static std::vector<uint8_t> Page(uint8_t page, uint8_t pages, const std::vector<STeamSearchRow>& rows) {
        std::vector<uint8_t> p = {page, pages, uint8_t(rows.size()), 0};
        for (const STeamSearchRow& r : rows) {
            const std::vector<uint8_t> b = r.ToBytes();
            p.insert(p.end(), b.begin(), b.end());
        }
        return p;
    }
    // A missing button gives -99, a value no expectation uses, so the comparison fails instead of
    // reading through a null pointer.
    static int32_t State(KButtonBase* b) { return b ? b->m_nButtonState : -99; }
    // The list's own requests share message 66/0 and a payload of twelve bytes. The bytes given go
    // first and the rest stay 0, so Op({8, 2, 1}) is 8, 2, 1 and nine zeros. No more than twelve
    // may be passed, as the copy doesn't check.
    static SSentGameMessage Op(std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> p(12, 0);
        std::copy(bytes.begin(), bytes.end(), p.begin());
        return SSentGameMessage{2, 66, 0, p};
    }

    // As a member it exists before the constructor's body runs, and so before the layout is
    // loaded.
    EngineTestRenderer m_Renderer;
    KOrvanTeamSearchListDlg* m_pList = nullptr;
};

TEST_F(TeamSearchOldListTest, APageListsNumberSizeKindLeaderAndNoteWithAJoinButtonWhereJoinable) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_TRUE(m_pList->m_pFilterCombo && m_pList->m_pNoFilter && m_pList->m_pList && m_pList->m_pPageLabel);
    ASSERT_TRUE(m_pList->m_pBtnAdd && m_pList->m_pBtnDel && m_pList->m_pBtnEdit && m_pList->m_pBtnUpdate);
    ASSERT_TRUE(m_pList->m_pBtnPrePage && m_pList->m_pBtnNextPage);
    // Kinds 0 and 2 have texts of their own. Kind 7 has none and is expected to show as "Hunting",
    // like kind 0. Ann's row is the one that can't be joined.
    const std::vector<STeamSearchRow> rows = {Row(0, u"Bob", 0x2000000000000B0Bull, 1, u"come"),
                                              Row(2, u"Ann", 5, 0, u""), Row(7, u"Cy", 6, 1, u"x")};
    const std::vector<uint8_t> page = Page(0, 2, rows);
    m_pList->AddPageData(page.data(), page.size());
    ASSERT_EQ(m_pList->m_pList->GetItemCount(), 3);
    struct Case {
        int32_t number;
        std::vector<std::u16string> texts;
        bool join;
    } const cases[] = {{70, {u"Hunting", u"Bob", u"come"}, true},
                       {72, {u"Mission", u"Ann", u""}, false},
                       {77, {u"Hunting", u"Cy", u"x"}, true}};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        KListItem* row = m_pList->m_pList->GetListItem(i);
        // The join cell stays in the row in both cases and is just hidden where joining isn't
        // possible, so the column positions below hold for every row.
        EXPECT_EQ(row->GetContent(0)->m_bHide, cases[i].join ? 0 : 1);
        EXPECT_EQ(static_cast<KListItemInteger*>(row->GetContent(1))->m_nValue, cases[i].number);
        // The rows carry a size of 3 and the list shows 4, one more than was sent.
        EXPECT_EQ(static_cast<KListItemInteger*>(row->GetContent(2))->m_nValue, 4);
        std::vector<std::u16string> texts;
        for (int32_t c = 3; c < 6; ++c) {
            KBasicString text;
            row->GetContent(c)->GetString(text);
            texts.emplace_back(text.View());
        }
        EXPECT_EQ(texts, cases[i].texts);
    }
    EXPECT_EQ(m_pList->m_pPageLabel->GetLines(), (std::vector<KBasicString>{KBasicString(u"1 / 2")}));
    // Button state 2 is disabled and 0 is enabled. Page 0 of 2 has nothing before it and one page
    // after it.
    EXPECT_EQ(State(m_pList->m_pBtnPrePage), 2);
    EXPECT_EQ(State(m_pList->m_pBtnNextPage), 0);
    // Rows past the payload are left out with a log line.
    std::vector<uint8_t> cut = page;
    // 4 header bytes, one whole row of 160 and 10 bytes of the second, while the header still
    // names 3 rows. The broken row must not be listed. A count of 1 and not 4 also shows that a
    // new page replaces the old rows.
    cut.resize(4 + 160 + 10);
    KLogCapture log;
    m_pList->AddPageData(cut.data(), cut.size());
    EXPECT_EQ(m_pList->m_pList->GetItemCount(), 1);
    EXPECT_TRUE(log.Contains(u"KOrvanTeamSearchListDlg::AddPageData 3 rows named, 1 arrived")) << log.Dump();
}

TEST_F(TeamSearchOldListTest, TheLeadersButtonsFollowTheSearchStateWithoutTheNewStates) {
    ASSERT_NE(m_pList, nullptr);
    // Publishing is open in state 0 alone, changing and withdrawing in state 1 alone. States 3 and
    // 4 disable all three buttons here, just as -1 does.
    struct Case {
        int32_t state, publish, change, withdraw;
    } const cases[] = {{-1, 2, 2, 2}, {0, 0, 2, 2}, {1, 2, 0, 0}, {3, 2, 2, 2}, {4, 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_pList->m_nListMode = c.state;
        m_pList->RefreshUI();
        EXPECT_EQ(State(m_pList->m_pBtnAdd), c.publish);
        EXPECT_EQ(State(m_pList->m_pBtnEdit), c.change);
        EXPECT_EQ(State(m_pList->m_pBtnDel), c.withdraw);
    }
}

TEST_F(TeamSearchOldListTest, ItsRequestsGoOutByteForByteAndTheSearchWaitsTenSeconds) {
    ASSERT_NE(m_pList, nullptr);
    // The leader's id is chosen so that its byte order shows: 0x2000000000000B0B goes out low byte
    // first as 0B 0B 0 0 0 0 0 20.
    const std::vector<uint8_t> page = Page(0, 2, {Row(0, u"Bob", 0x2000000000000B0Bull, 1, u"")});
    m_pList->AddPageData(page.data(), page.size());
    // Finds the button inside the first cell of row 0. It is looked up at the time of the click,
    // since the cells belong to the rows of the page then listed.
    auto joinButton = [&]() -> KButtonBase* {
        auto* cell = dynamic_cast<KListItemWinObject*>(m_pList->m_pList->GetListItem(0)->GetContent(0));
        KButtonBase* button = cell ? dynamic_cast<KButtonBase*>(cell->m_pWindow) : nullptr;
        EXPECT_NE(button, nullptr);
        return button;
    };
    // The cases run in order on one window and build on each other: the joins need the page loaded
    // above, and the pause begun by the search case is what the ticks after the loop measure.
    struct Case {
        const char* why;
        std::function<void()> act;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {"Escape asks to close", [&] { m_pList->OnKey(1); }, {Op({2})}},
        {"next page", [&] { m_pList->OnNextPage(); }, {Op({9, 0, 1})}},
        {"previous page", [&] { m_pList->OnPrePage(); }, {Op({9, 0, 0})}},
        {"withdraw", [&] { m_pList->OnDel(); }, {Op({5})}},
        {"change", [&] { m_pList->OnEdit(); }, {Op({7})}},
        {"search: the filter entry and the no-filter box", [&] {
             // Entry 2 of the filter and the ticked box become the second and third byte of the
             // request, 2 and 1.
             m_pList->m_pFilterCombo->SetCurSel(2, 0);
             m_pList->m_pNoFilter->SetCheck(1);
             m_pList->OnUpdate();
         },
         {Op({8, 2, 1})}},
        {"join row 0: 66/5 with its leader", [&] { m_pList->OnJoin(10); },
         {{2, 66, 5, {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20}}}},
        {"join again at once: no waiting in this form", [&] { m_pList->OnJoin(10); },
         {{2, 66, 5, {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20}}}},
        {"a row outside the page names nobody", [&] { m_pList->OnJoin(14); }, {{2, 66, 5, {0, 0, 0, 0, 0, 0, 0, 0}}}},
        {"a click on row 0's join button: one request", [&] {
             if (KButtonBase* button = joinButton()) button->OnAction(KPoint{}, KPoint{});
         },
         {{2, 66, 5, {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20}}}},
        {"the join button's click as it reaches the window", [&] { m_pList->OnCommand(1, 10); },
         {{2, 66, 5, {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20}}}},
        {"a click with a parameter below 10 joins nobody", [&] { m_pList->OnCommand(1, 9); }, {}},
        {"another event with a row's parameter joins nobody", [&] { m_pList->OnCommand(3, 10); }, {}},
    };
    // The record of sent messages is emptied before each action, so a case expecting nothing fails
    // if a single request goes out. A join parameter is 10 plus the row: 10 is row 0, and 14 would
    // be row 4, which a page of one row lacks, so the leader goes out as zeros.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sent().Clear();
        c.act();
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    // The search case disabled its own button. No time has passed since, because time moves on
    // here only through the ticks below.
    EXPECT_EQ(State(m_pList->m_pBtnUpdate), 2);
    m_pList->TickWindow(nullptr, 9.9);
    EXPECT_EQ(State(m_pList->m_pBtnUpdate), 2);
    // 9.9 and 0.2 seconds make 10.1, just past the pause, so the button opens again without the
    // test having to wait.
    m_pList->TickWindow(nullptr, 0.2);
    EXPECT_EQ(State(m_pList->m_pBtnUpdate), 0);
    // No restricted-map check in this form.
    m_pMap->m_eInstanceType = 7;
    m_pList->TickWindow(nullptr, 0.033);
    EXPECT_FALSE(m_pList->IsHidden());
}

TEST_F(TeamSearchOldListTest, PublishOpensTheOldRequirementWindowWithoutALock) {
    ASSERT_NE(m_pList, nullptr);
    auto* require = dynamic_cast<KOrvanTeamSearchRequireDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTeamSearchRequireDlg", 0, 0, 300, 200, 2, 0, 1));
    ASSERT_NE(require, nullptr);
    // ShowWindow with 1 hides the window, so that its being visible later is the work of OnAdd.
    // The button state is set to 0 for the same reason, as OnAdd has to turn it into 1.
    require->ShowWindow(1, 0);
    require->m_nButtonState = 0;
    // The publish button is enabled in state 0, so the disabled state checked after OnAdd comes
    // from the press and not from the list's state.
    m_pList->m_nListMode = 0;
    m_pList->RefreshUI();
    m_pList->OnAdd();
    EXPECT_EQ(State(m_pList->m_pBtnAdd), 2);
    EXPECT_FALSE(require->IsHidden());
    EXPECT_EQ(require->m_nButtonState, 1);
    // Pressing publish on the list just opens the requirement window. No request goes out at this
    // point.
    EXPECT_TRUE(Sent().Sent().empty());
    // Its Escape hides it and refreshes this list.
    const int32_t refreshed = m_pList->m_nRefreshCount;
    require->OnKey(1);
    EXPECT_TRUE(require->IsHidden());
    EXPECT_EQ(m_pList->m_nRefreshCount, refreshed + 1);
}

// Which list the messages reach: 1544 with the switch off, 1572 in an
// English region, 1565 otherwise.
TEST_F(TeamSearchOldListTest, TheMessagesReachTheListOfTheFamilyAndRegion) {
    ASSERT_NE(m_pList, nullptr);
    const std::vector<KDialogBase*> extend =
        LoadLayoutText(UI().Manager(), OldListSampleWindow("KOrvanTeamSearchListExtendDlg_NEW"), "WindowState.xml");
    const std::vector<KDialogBase*> plain =
        LoadLayoutText(UI().Manager(), OldListSampleWindow("KOrvanTeamSearchListDlg_NEW"), "WindowState.xml");
    ASSERT_EQ(extend.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    auto* english = dynamic_cast<KOrvanTeamSearchListExtendDlg_NEW*>(extend[0]);
    auto* other = dynamic_cast<KOrvanTeamSearchListDlg_NEW*>(plain[0]);
    ASSERT_TRUE(english && other);
    EXPECT_TRUE(english->m_pTextList && english->m_pButtonList && english->m_pPageLabel) << "children as 1565's";
    struct Case {
        const char* why;
        int32_t form, region;
        KDialogBase* shown;
    } const cases[] = {{"switch off", 0, 0, m_pList}, {"switch off, English", 0, 3, m_pList},
                       {"new, region 0", 1, 0, other}, {"new, English region 3", 1, 3, english}};
    // One row on the only page, enough to tell from the item count which list took the message.
    const std::vector<uint8_t> page = Page(0, 1, {Row(0, u"Bob", 9, 1, u"")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Switch and region are set again for every case while all three windows exist side by
        // side, so the choice has to be made when a message arrives and not when a window is
        // loaded.
        Switches().Set(FO_ENABLENEWSEARCHTEAM, c.form);
        Region().Set(c.region);
        // All three are hidden first. After the two messages exactly the expected one may be
        // visible, which also catches a message that reaches two lists.
        for (KDialogBase* d : std::vector<KDialogBase*>{m_pList, english, other}) d->ShowWindow(1, 0);
        EXPECT_EQ(DispatchBytes(66, 0, {1, 0}), 0);
        EXPECT_EQ(DispatchBytes(66, 4, page), 0);
        for (KDialogBase* d : std::vector<KDialogBase*>{m_pList, english, other}) EXPECT_EQ(!d->IsHidden(), d == c.shown);
        // The old window keeps its rows in m_pList, the two new ones in m_pTextList of their
        // shared base. The cast holds because the first branch has already taken the old window
        // out.
        KListCtrl* list = c.shown == m_pList ? m_pList->m_pList
                                             : static_cast<KOrvanTeamSearchList_NEWVirClass*>(c.shown)->m_pTextList;
        EXPECT_EQ(list->GetItemCount(), 1);
        // The list's notice 3 hides it again.
        EXPECT_EQ(DispatchBytes(66, 0, {3, 0}), 0);
        EXPECT_TRUE(c.shown->IsHidden());
        // The notice empties the list as well as hiding it, so the next case that uses the same
        // window starts from no rows.
        EXPECT_EQ(list->GetItemCount(), 0);
    }
}

}  // namespace
