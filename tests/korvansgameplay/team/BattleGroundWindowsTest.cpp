// The battleground window (1546) with its lobby and team pages, and the
// create-battleground window (1548), built from the sample's own layouts:
// the lobby list and its pages, brackets, selection and joining; the team
// record, paging, leaving and kicking, ready marks, the entry count-down
// (frame times given, no clock read); the create request and its limit
// modes; the server's lists past their counts or payloads.
#include <gtest/gtest.h>

#include "BackPictureTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "EngineFeatureSwitchesScope.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "RecordingSoundInterface.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/ChatLineHooks.h"
#include "base/SysFunctionManager.h"
#include "base/TeamMapHooks.h"
#include "base/WorldTables.h"
#include "chat/ChatManager.h"
#include "chat/IgnoreWordManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "pawn/KPlayerBase.h"
#include "team/BattleGroundManager.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "team/KOrvanCreateBattleGroundDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KListCtrl.h"
#include "ui/KSpellTileFun.h"
#include "world/MapManager.h"

namespace {

constexpr uint64_t kWindowsMainId = 0x0000000600000011ull;

class WindowsPlayer : public KPlayerBase {
public:
    WindowsPlayer() { m_bDestroyed = 0; }
    ~WindowsPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

int BattleStrings(int32_t id, KBasicString& out) {
    out.sprintf(u"T%d", id);
    return 0;
}

// The sample's element of a window, in the form the test layout reader
// takes.
std::string SampleWindow(const std::string& kind) {
    std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml");
    std::stringstream all;
    all << file.rdbuf();
    const std::string text = all.str();
    const size_t from = text.find("<Window Kind=\"" + kind + "\"");
    if (from == std::string::npos) return {};
    const size_t to = text.find("</Window>", from);
    std::string element = text.substr(from, to - from);
    element.replace(0, std::string("<Window Kind=").size(), "<Dialog Class=");
    return element + "</Dialog>";
}

std::vector<uint8_t> LobbyPayload(uint8_t count, uint8_t total, const std::vector<SBattleLobbyEntry>& entries,
                                  size_t cut = 0) {
    std::vector<uint8_t> p = {0, count, total, 0};
    for (const SBattleLobbyEntry& e : entries) {
        CMessageWriter w;
        e.Write(w);
        p.insert(p.end(), w.Data(), w.Data() + w.Length());
    }
    p.resize(p.size() - cut);
    return p;
}

SBattleLobbyEntry Entry(uint32_t team, uint32_t ground = 1, uint8_t level = 35, uint8_t mode = 0) {
    SBattleLobbyEntry e;
    e.byMemberCount = 2;
    e.byLevel = level;
    e.byLimitMode = mode;
    e.dwBattleGroundID = ground;
    e.dwTeamUID = team;
    e.strTeamName = u"team " + std::u16string(1, char16_t(u'A' + team % 26));
    return e;
}

SBattleTeamMember Member(uint64_t id, const std::u16string& name) {
    SBattleTeamMember m;
    m.byLevel = 35;
    m.byJobLevel = 12;
    m.qwObjectID = id;
    m.strName = name;
    return m;
}

SBattleTeamInfo Team(size_t members, uint64_t leader = 0x900) {
    SBattleTeamInfo t;
    t.byLevel = 35;
    t.dwBattleGroundID = 1;
    t.dwTeamUID = 77;
    t.strTeamName = u"Reds";
    for (size_t i = 0; i < members; ++i) t.vecMember.push_back(Member(leader + i, u"m" + std::u16string(1, char16_t(u'a' + i))));
    t.byMemberCount = uint8_t(members);
    return t;
}

class BattleGroundWindowsTest : public GameTestFixture {
protected:
    BattleGroundWindowsTest() : m_Strings(WorldTables::SetStringLookup(&BattleStrings)) {
        Switches().Set(FO_MAXPLAYERLEV, 100);
        Switches().Set(FO_BGFIGHTLEV, 30);
        Switches().Set(FO_ENABLECREATEBATTLELIMIT, 1);
        m_pGrounds = Singletons().Fresh<CBattleGroundManager>();
        AddGround(1, 0, 5, 30, false);
        AddGround(2, 0, 10, 30, false);
        AddGround(3, 1, 5, 30, true);
        m_Player.m_nObjectID = int64_t(kWindowsMainId);
        m_Player.m_abyBaseRecord[6] = 35;
        m_Player.SetPlayerJobLev(38);
        m_pPreviousMain = KPlayerBase::s_pMainPlayer;
        KPlayerBase::s_pMainPlayer = &m_Player;
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        const std::string layout = "<Layout>" + SampleWindow("KOrvanBattleGroundFuncDlg") +
                                   SampleWindow("KOrvanCreateBattleGroundDlg") + "</Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        for (KDialogBase* d : made) {
            if (auto* w = dynamic_cast<KOrvanBattleGroundFuncDlg*>(d)) m_pWindow = w;
            if (auto* c = dynamic_cast<KOrvanCreateBattleGroundDlg*>(d)) m_pCreate = c;
        }
        if (m_pWindow) m_pWindow->ShowWindow(eShow_Show, 0);
        Sent().Clear();
    }
    ~BattleGroundWindowsTest() noexcept override {
        KPlayerBase::s_pMainPlayer = m_pPreviousMain;
        WorldTables::SetStringLookup(m_Strings);
        m_Player.m_bDestroyed = 1;
    }
    void AddGround(uint32_t id, uint8_t type, uint8_t members, uint8_t minLevel, bool all) {
        auto* r = new SBattleGroundData;
        r->wBattleGroundID = uint16_t(id);
        r->strName = u"Ground";
        r->byType = type;
        r->byMemberCount = members;
        r->byMinLevel = minLevel;
        r->bAllLevel = all ? 1 : 0;
        r->strMapName = u"NBGMAP.BG001";
        m_pGrounds->m_mapBattleGround.InsertUniqueResize(id, r);
        m_pGrounds->m_vecBattleGroundID.PushBack(id);
    }
    KOrvanBattleGroundLobbyPage* Lobby() { return m_pWindow ? m_pWindow->LobbyPage() : nullptr; }
    KOrvanBattleGroundTeamPage* TeamPage() { return m_pWindow ? m_pWindow->TeamPage() : nullptr; }
    static bool Enabled(const KButtonBase* b) { return b && b->m_nButtonState != eButtonState_Disabled; }
    std::vector<SSentGameMessage> TakeSent() {
        std::vector<SSentGameMessage> out = Sent().Sent();
        Sent().Clear();
        return out;
    }
    static std::vector<SBattleLobbyEntry> Entries(uint32_t n) {
        std::vector<SBattleLobbyEntry> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(Entry(100 + i));
        return out;
    }

    WorldTables::FStringLookup m_Strings;
    CBattleGroundManager* m_pGrounds = nullptr;
    WindowsPlayer m_Player;
    KPlayerBase* m_pPreviousMain = nullptr;
    KOrvanBattleGroundFuncDlg* m_pWindow = nullptr;
    KOrvanCreateBattleGroundDlg* m_pCreate = nullptr;
};

TEST_F(BattleGroundWindowsTest, TheSampleLayoutsGiveEveryChild) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pCreate, nullptr);
    ASSERT_NE(Lobby(), nullptr);
    ASSERT_NE(TeamPage(), nullptr);
    EXPECT_NE(Lobby()->m_pBtnScrollBottom, nullptr);
    EXPECT_NE(Lobby()->m_pList, nullptr);
    EXPECT_NE(TeamPage()->m_pTeamInfoLabel, nullptr);
    EXPECT_NE(TeamPage()->m_pList, nullptr);
    EXPECT_NE(m_pCreate->m_pKept8, nullptr);
    // Without a team the team tab is disabled and the lobby page shown.
    EXPECT_FALSE(Enabled(m_pWindow->m_pBtnTab[1]));
    EXPECT_EQ(m_pWindow->m_PageManager.GetCurrentPage(), Lobby());
}

// A lobby list fills rows 1-10 of its page; more than ten entries, entries
// past the payload and an unknown battleground stop where they must.
TEST_F(BattleGroundWindowsTest, LobbyListsTakeWholeKnownEntriesAtMostTen) {
    ASSERT_NE(Lobby(), nullptr);
    std::vector<SBattleLobbyEntry> unknown = Entries(4);
    unknown[2].dwBattleGroundID = 99;
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        size_t rows;
        int32_t total;
        const char16_t* line;
    } const cases[] = {
        {"ten teams", LobbyPayload(10, 14, Entries(10)), 10, 14, nullptr},
        {"twelve named", LobbyPayload(12, 14, Entries(12)), 10, 14, u"12 entries, at most 10 read"},
        {"three named, two whole", LobbyPayload(3, 3, Entries(3), 10), 2, 3, u"3 entries, 2 whole received"},
        {"an unknown battleground", LobbyPayload(4, 4, unknown), 2, 0, u"battleground 99 unknown"},
        {"shorter than its head", {0, 1}, 0, 0, u"SetLobbyData: 2 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lobby()->m_nTotalTeam = 0;
        KLogCapture log;
        Lobby()->SetLobbyData(c.payload.data(), c.payload.size());
        EXPECT_EQ(Lobby()->m_vecTeamList.size(), c.rows);
        EXPECT_EQ(Lobby()->m_pList->GetItemCount(), int32_t(c.rows));
        EXPECT_EQ(Lobby()->m_nTotalTeam, c.total);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

// The step back: a page past the lobby's end asks for the page before it
// and stores nothing; page 1 of an empty lobby asks for nothing.
TEST_F(BattleGroundWindowsTest, LobbyPagePastTheEndStepsBack) {
    ASSERT_NE(Lobby(), nullptr);
    struct Case {
        const char* name;
        int32_t page;
        uint8_t total;
        int32_t pageAfter;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {"page 1 of none", 1, 0, 1, {}},
        {"page 3 of 20", 3, 20, 2, {{2, 29, 105, {0, 1, 1, 0}}}},
        {"page 2 of 20", 2, 20, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lobby()->m_nCurPage = c.page;
        Lobby()->m_nTotalTeam = 0;
        TakeSent();
        const std::vector<uint8_t> p = LobbyPayload(c.total ? 1 : 0, c.total, c.total ? Entries(1) : Entries(0));
        Lobby()->SetLobbyData(p.data(), p.size());
        EXPECT_EQ(Lobby()->m_nCurPage, c.pageAfter);
        EXPECT_EQ(TakeSent(), c.sent);
    }
}

// Page buttons by page and total; page down asks for the next page (index
// from 0, view 1); a team disables join and create.
TEST_F(BattleGroundWindowsTest, LobbyButtonsFollowThePageTheTotalAndTheTeam) {
    KOrvanBattleGroundLobbyPage* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    struct Case {
        int32_t page, total, inTeam;
        bool up, down, create;
    } const cases[] = {
        {1, 0, 0, false, false, true}, {1, 10, 0, false, false, true}, {1, 11, 0, false, true, true},
        {2, 20, 0, true, false, true}, {2, 21, 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page * 1000 + c.total * 10 + c.inTeam);
        lobby->m_nCurPage = c.page;
        lobby->m_nTotalTeam = c.total;
        lobby->SetHaveBattleTeam(c.inTeam, c.inTeam ? 5 : 0);
        EXPECT_EQ(Enabled(lobby->m_pBtnPageUp), c.up);
        EXPECT_EQ(Enabled(lobby->m_pBtnPageDown), c.down);
        EXPECT_EQ(Enabled(lobby->m_pBtnCreate), c.create);
        if (c.inTeam) EXPECT_FALSE(Enabled(lobby->m_pBtnJoin));
    }
    lobby->SetHaveBattleTeam(0, 0);
    lobby->m_nCurPage = 1;
    lobby->m_nTotalTeam = 14;
    lobby->UpdateBtnState();
    TakeSent();
    lobby->OnBtnPageDown();
    EXPECT_EQ(lobby->m_nCurPage, 2);
    EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{2, 29, 105, {0, 1, 1, 0}}}));
    lobby->OnBtnPageDown();  // disabled on page 2 of 14
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(BattleGroundWindowsTest, LevelBracketsOfTheLimitIcons) {
    struct Case {
        int32_t level;
        bool all;
        int32_t lowest, highest;
    } const cases[] = {{35, false, 31, 40}, {95, false, 91, 100}, {70, false, 61, 70}, {105, false, 91, 100},
                       {35, true, 30, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SBattleGroundData r;
        r.bAllLevel = c.all ? 1 : 0;
        const SBattleLevelLimit limit = KOrvanBattleGroundLobbyPage::LevelLimitOf(r, c.level, 1);
        EXPECT_EQ(limit, (SBattleLevelLimit{1, c.highest, c.lowest}));
    }
}

// Joining: one selected row sends 29/22 with its team id (12 bytes); the
// levels are checked against the row's bracket by its limit mode.
TEST_F(BattleGroundWindowsTest, JoinSendsTheSelectedTeamOrRefuses) {
    KOrvanBattleGroundLobbyPage* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    struct Case {
        const char* name;
        uint8_t entryLevel, mode;
        bool sent;
    } const cases[] = {
        {"character level 35 in 31-40", 35, 0, true},
        {"character level 35 outside 51-60", 55, 0, false},
        {"job level 38 in 31-40", 35, 1, true},
        {"job level 38 outside 41-50", 45, 1, false},
        {"both levels", 35, 2, true},
        {"both levels, the job level outside 21-30", 25, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> p = LobbyPayload(2, 2, {Entry(41, 1, 55), Entry(0x01020304, 1, c.entryLevel, c.mode)});
        lobby->SetLobbyData(p.data(), p.size());
        lobby->SetSelectTeamUID(1);
        lobby->EnableJoinTeam();
        TakeSent();
        lobby->OnBtnJoinTeam();
        const std::vector<SSentGameMessage> sent = TakeSent();
        if (c.sent)
            EXPECT_EQ(sent, (std::vector<SSentGameMessage>{{2, 29, 22, {0, 0, 0, 0, 4, 3, 2, 1}}}));
        else
            EXPECT_TRUE(sent.empty());
        EXPECT_EQ(TeamPage()->m_nLimitMode, int32_t(c.mode));
    }
    // A row past the entries is a log line and selects nothing.
    KLogCapture log;
    lobby->SetSelectTeamUID(7);
    EXPECT_TRUE(log.Contains(u" KOrvanBattleGroundTeamDlg::SetSelectTeamUID ERROR")) << log.Dump();
}

// The selection is kept across lists that still hold the team.
TEST_F(BattleGroundWindowsTest, ASecondListReselectsTheTeamOrForgetsIt) {
    KOrvanBattleGroundLobbyPage* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    std::vector<uint8_t> p = LobbyPayload(3, 3, Entries(3));
    lobby->SetLobbyData(p.data(), p.size());
    lobby->SetSelectTeamUID(2);
    EXPECT_EQ(lobby->m_dwSelectTeamUID, 102u);
    std::vector<SBattleLobbyEntry> moved = {Entry(102), Entry(100)};
    p = LobbyPayload(2, 3, moved);
    lobby->SetLobbyData(p.data(), p.size());
    EXPECT_EQ(lobby->m_dwSelectTeamUID, 102u);
    EXPECT_EQ(lobby->m_pList->GetSelectItemIndex(), 0);
    p = LobbyPayload(1, 3, {Entry(100)});
    lobby->SetLobbyData(p.data(), p.size());
    EXPECT_EQ(lobby->m_dwSelectTeamUID, 0u);
}

// The lists' callbacks are the pages' named plain functions, each finding
// its page through the battleground window: a row's own click enables
// join, the list's row click selects the row's team, its hover shows the
// hovered team and, off the rows, clears it while no row is selected; the
// team list's row click selects the row. The jump-to-newest buttons run
// OnScrollBottomCallBack.
TEST_F(BattleGroundWindowsTest, TheListsAndJumpButtonsRunThePagesNamedCallbacks) {
    KOrvanBattleGroundLobbyPage* lobby = Lobby();
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(team, nullptr);
    std::vector<uint8_t> p = LobbyPayload(3, 3, Entries(3));
    lobby->SetLobbyData(p.data(), p.size());
    ASSERT_EQ(lobby->m_pList->GetItemCount(), 3);

    using FRowFn = void (*)(KListCtrl*, int32_t);
    using FItemFn = int (*)(KListItem*);
    const FRowFn* click = lobby->m_pList->m_pfnItemClick.target<FRowFn>();
    const FRowFn* hover = lobby->m_pList->m_pfnColumnHover.target<FRowFn>();
    const FItemFn* rowClick = lobby->m_pList->GetListItem(0)->m_pfnClick.target<FItemFn>();
    const FRowFn* teamClick = team->m_pList->m_pfnItemClick.target<FRowFn>();
    ASSERT_NE(click, nullptr);
    ASSERT_NE(hover, nullptr);
    ASSERT_NE(rowClick, nullptr);
    ASSERT_NE(teamClick, nullptr);
    EXPECT_EQ(*click, &KOrvanBattleGroundLobbyPage::ListCtrl_ItemClickCallback);
    EXPECT_EQ(*hover, &KOrvanBattleGroundLobbyPage::ListCtrl_HoverCallback);
    EXPECT_EQ(*rowClick, &KOrvanBattleGroundLobbyPage::ListItem_ClickCallback);
    EXPECT_EQ(*teamClick, &KOrvanBattleGroundTeamPage::ListCtrl_ItemClickCallback);

    lobby->m_pBtnJoin->SetButtonDefaultState(eButtonState_Disabled);
    EXPECT_EQ(KOrvanBattleGroundLobbyPage::ListItem_ClickCallback(lobby->m_pList->GetListItem(1)), 0);
    EXPECT_TRUE(Enabled(lobby->m_pBtnJoin));
    lobby->m_pList->OnItemClick(2);
    EXPECT_EQ(lobby->m_dwSelectTeamUID, 102u);
    EXPECT_EQ(lobby->m_pList->GetSelectItemIndex(), 2);
    lobby->m_pList->OnColumnHover(1);
    EXPECT_EQ(lobby->m_strMapPicture, KBasicString(u"NBGMAP.BG001"));
    lobby->m_pList->OnColumnHover(-1);
    EXPECT_EQ(lobby->m_strMapPicture, KBasicString(u"NBGMAP.BG001")) << "a row is selected";
    p = LobbyPayload(1, 3, {Entry(100)});
    lobby->SetLobbyData(p.data(), p.size());
    ASSERT_LT(lobby->m_pList->GetSelectItemIndex(), 0);
    lobby->m_pList->OnColumnHover(-1);
    EXPECT_TRUE(lobby->m_strMapPicture.IsEmpty());

    m_pWindow->AddBattleTeam(Team(3), 1);
    ASSERT_EQ(team->m_pList->GetItemCount(), 3);
    team->m_pList->OnItemClick(1);
    EXPECT_EQ(team->m_pList->GetSelectItemIndex(), 1);

    for (KOrvanBattleGroundPageBase* page : {static_cast<KOrvanBattleGroundPageBase*>(lobby),
                                             static_cast<KOrvanBattleGroundPageBase*>(team)}) {
        ASSERT_NE(page->m_pChatView, nullptr);
        ASSERT_NE(page->m_pChatBar, nullptr);
        ASSERT_NE(page->m_pBtnScrollBottom, nullptr);
        for (int i = 0; i < 30; ++i) page->m_pChatView->AddParagraph(KBasicString(u"line"), KColor{255, 255, 255, 255}, 0, 1);
        page->m_pChatBar->SetRange(page->m_pChatView->GetLineCount());
        page->m_pChatBar->SetPosition(0);
        page->m_pChatView->SetCurrentPos(0);
        page->OnScrollBottomCallBack();
        const int32_t bottom = page->m_pChatBar->GetPosition();
        EXPECT_EQ(bottom, page->m_pChatView->GetLineCount() - page->m_pChatBar->m_nViewRange);
        EXPECT_EQ(int32_t(page->m_pChatView->m_wCurrentPos), bottom);
        page->m_pChatBar->SetPosition(0);
        page->m_pChatView->SetCurrentPos(0);
        ASSERT_TRUE(bool(page->m_pBtnScrollBottom->m_pfnClickHandler));
        page->m_pBtnScrollBottom->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
        EXPECT_EQ(page->m_pChatBar->GetPosition(), bottom) << "the button runs it";
    }
}

// The team record: members read field by field, at most 40 and whole
// records only.
TEST_F(BattleGroundWindowsTest, TeamRecordsReadAtMostFortyWholeMembers) {
    struct Case {
        const char* name;
        size_t members;
        uint8_t count;
        size_t cut;
        size_t read;
        const char16_t* line;
    } const cases[] = {
        {"three", 3, 3, 0, 3, nullptr},
        {"41 named", 41, 41, 0, 40, u"41 members, at most 40 read"},
        {"five named, four whole", 5, 5, 20, 4, u"5 members, 4 whole records received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SBattleTeamInfo team = Team(c.members);
        CMessageWriter w;
        team.Write(w);
        std::vector<uint8_t> bytes(w.Data(), w.Data() + w.Length());
        bytes[1] = c.count;
        bytes.resize(bytes.size() - c.cut);
        KLogCapture log;
        SBattleTeamInfo read;
        ASSERT_TRUE(SBattleTeamInfo::FromBytes(bytes.data(), bytes.size(), read, u"test"));
        EXPECT_EQ(read.vecMember.size(), c.read);
        EXPECT_EQ(read.dwTeamUID, 77u);
        EXPECT_EQ(read.strTeamName, u"Reds");
        EXPECT_EQ(read.vecMember[0].qwObjectID, 0x900u);
        EXPECT_EQ(read.vecMember[0].byJobLevel, 12);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    SBattleTeamInfo read;
    EXPECT_FALSE(SBattleTeamInfo::FromBytes(nullptr, 0, read, u"test"));
}

// 25 members page by ten; the last page's only member leaving moves the
// page back; kicking row 2 of page 2 names member 11; a row past the last
// member sends nothing.
TEST_F(BattleGroundWindowsTest, MembersPageByTenAndKickTheShownMember) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    m_pWindow->AddBattleTeam(Team(25), 1);
    EXPECT_EQ(m_pWindow->m_PageManager.GetCurrentPage(), team);
    EXPECT_TRUE(Enabled(m_pWindow->m_pBtnTab[1]));
    EXPECT_EQ(team->m_dwTeamUID, 77u);
    EXPECT_EQ(team->m_pList->GetItemCount(), 10);
    const int32_t firstRows[] = {0, 10, 20, 20};
    const bool downs[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(team->m_nFirstRow, firstRows[i]);
        EXPECT_EQ(Enabled(team->m_pBtnPageDown), downs[i]);
        team->OnBtnPageDown();
    }
    EXPECT_EQ(team->m_pList->GetItemCount(), 5);
    team->OnBtnPageUp();
    ASSERT_EQ(team->m_nFirstRow, 10);
    team->m_pList->SelectItem(1, 1, 1);
    TakeSent();
    team->OnBtnKickTeammate();
    EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{2, 29, 33, {0, 0, 0, 0, 0x0b, 0x09, 0, 0, 0, 0, 0, 0}}}));

    m_pWindow->AddBattleTeam(Team(21), 1);
    team->OnBtnPageDown();
    team->OnBtnPageDown();
    ASSERT_EQ(team->m_nFirstRow, 20);
    team->DelListMember(0x900 + 20);
    EXPECT_EQ(team->m_vecMember.size(), 20u);
    EXPECT_EQ(team->m_nFirstRow, 10);
    EXPECT_EQ(team->m_pList->GetItemCount(), 10);
    // A kick of a row that names nobody (the rows changed under it).
    team->m_vecMember.resize(11);
    team->m_pList->SelectItem(5, 1, 1);
    TakeSent();
    team->OnBtnKickTeammate();
    EXPECT_TRUE(TakeSent().empty());
}

// Ready marks: of the player as a member they lock the leave button; of
// nobody they answer -1.
TEST_F(BattleGroundWindowsTest, ReadyMarksFindTheirMember) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    SBattleTeamInfo record = Team(2);
    record.vecMember.push_back(Member(kWindowsMainId, u"me"));
    record.byMemberCount = 3;
    m_pWindow->AddBattleTeam(record, 0);
    EXPECT_TRUE(Enabled(team->m_pBtnLeave));
    KBasicString text;
    EXPECT_EQ(team->SetReadyToGo(kWindowsMainId, 2, text), 0);
    EXPECT_TRUE(text.View().starts_with(u"me"));
    EXPECT_EQ(team->m_bReady, 1);
    team->UpdateBtnState();
    EXPECT_FALSE(Enabled(team->m_pBtnLeave));
    EXPECT_EQ(team->SetReadyToGo(kWindowsMainId, 0, text), 0);
    EXPECT_TRUE(Enabled(team->m_pBtnLeave));
    EXPECT_EQ(team->SetReadyToGo(0x1234, 2, text), -1);
    TakeSent();
    team->OnBtnLeaveTeam();
    EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{2, 29, 103, {0, 0, 0, 0, 77, 0, 0, 0}}}));
}

// The announcement points of the entry count-down.
TEST_F(BattleGroundWindowsTest, CountDownPointsOfTheEntryTime) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    struct Case {
        float seconds;
        size_t count;
        int32_t last;
    } const cases[] = {{45.0f, 31, 45}, {20.5f, 20, 20}, {30.0f, 30, 30}, {1.0f, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        team->m_fGoLimitTime = c.seconds;
        team->ResetShowGoToBattleLimitTime();
        ASSERT_EQ(team->m_vecGoLimitTime.size(), c.count);
        EXPECT_EQ(team->m_vecGoLimitTime.front(), 1);
        EXPECT_EQ(team->m_vecGoLimitTime.back(), c.last);
    }
}

// The count-down with frame times: 45 announced first, then each second
// from 30; the time-out leaves the team; a start below a second leaves at
// once.
TEST_F(BattleGroundWindowsTest, TheCountDownAnnouncesAndTimesOut) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    m_pWindow->AddBattleTeam(Team(2, kWindowsMainId), 1);
    team->m_dwBattleGroundID = 1;
    team->SetBattleStart(1, 45.0f);
    ASSERT_EQ(team->m_bBattleStart, 1);
    EXPECT_FALSE(team->m_pBtnGoLeader->IsHidden());
    EXPECT_TRUE(team->m_pBtnGoMember->IsHidden());
    team->TickWindow(nullptr, 0.01);
    EXPECT_EQ(team->m_vecGoLimitTime.back(), 30);  // 45 announced
    team->TickWindow(nullptr, 14.0);
    EXPECT_EQ(team->m_vecGoLimitTime.back(), 30);  // 30.99 left
    team->TickWindow(nullptr, 1.0);
    EXPECT_EQ(team->m_vecGoLimitTime.back(), 29);  // 30 announced
    team->TickWindow(nullptr, 1.0);
    EXPECT_EQ(team->m_vecGoLimitTime.back(), 28);  // 29 announced
    // A point without its battleground's record stays for the next frame.
    team->m_dwBattleGroundID = 99;
    team->TickWindow(nullptr, 1.0);
    EXPECT_EQ(team->m_vecGoLimitTime.back(), 28);
    team->m_dwBattleGroundID = 1;
    team->TickWindow(nullptr, 40.0);
    EXPECT_EQ(team->m_bBattleStart, 0);
    EXPECT_EQ(team->m_dwTeamUID, 0u);
    EXPECT_EQ(m_pWindow->m_PageManager.GetCurrentPage(), Lobby());

    m_pWindow->AddBattleTeam(Team(2, kWindowsMainId), 1);
    m_pWindow->m_wBattleKey = 0x0102;
    m_pWindow->m_qwBattleKey = 0x1122334455667788ull;
    team->SetBattleStart(1, 0.5f);
    EXPECT_EQ(team->m_bBattleStart, 0);
    EXPECT_EQ(team->m_dwTeamUID, 0u);
    EXPECT_EQ(m_pWindow->m_wBattleKey, 0);
    EXPECT_EQ(m_pWindow->m_qwBattleKey, 0u);
}

// Every announced point plays the count-down sound; a point that waits for
// its battleground's record plays nothing. The announcement's text follows
// the battleground's type.
TEST_F(BattleGroundWindowsTest, EachAnnouncedPointPlaysTheCountDownSound) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    SoundRequestRecorder sounds;
    m_pWindow->AddBattleTeam(Team(2, kWindowsMainId), 1);
    team->m_dwBattleGroundID = 1;
    team->SetBattleStart(1, 3.0f);
    team->TickWindow(nullptr, 0.01);  // 3 announced
    team->m_dwBattleGroundID = 99;
    team->TickWindow(nullptr, 1.0);  // 2 waits for the record
    team->m_dwBattleGroundID = 1;
    team->TickWindow(nullptr, 0.01);  // 2 announced
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"MSYS01.0141", "MSYS01.0141"}));
    EXPECT_EQ(team->m_vecGoLimitTime.back(), 1);

    struct Case {
        uint8_t type;
        uint32_t message;
    } const types[] = {{0, 9219}, {1, 9219}, {2, 9230}, {5, 9219}, {6, 0}, {7, 0}, {8, 0}, {9, 9219}, {12, 9230}, {14, 9219}};
    for (const Case& c : types) EXPECT_EQ(KOrvanBattleGroundTeamPage::GoLimitMessage(c.type), c.message) << int(c.type);
}

TEST_F(BattleGroundWindowsTest, TheGoToBattleRequestCarriesBothKeys) {
    TakeSent();
    KOrvanBattleGroundTeamPage::C2SGoToBattle(0x0102, 0x1122334455667788ull);
    EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{
                              {3, 29, 76, {0, 0, 0x02, 0x01, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}}}));
}

// The close button hides the window and leaves the lobby (29/75 with 0).
TEST_F(BattleGroundWindowsTest, ClosingLeavesTheLobby) {
    ASSERT_NE(m_pWindow, nullptr);
    TakeSent();
    m_pWindow->OnCancel();
    EXPECT_TRUE(m_pWindow->IsHidden());
    EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{3, 29, 75, {0, 0, 0, 0}}}));
}

// 29/75 carries the enter flag at message offset 5 and the low byte of the
// team page's team id at 6.
TEST_F(BattleGroundWindowsTest, TheLobbyRequestCarriesEnterFlagAndTeamId) {
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_NE(m_pWindow->TeamPage(), nullptr);
    struct Case {
        uint32_t team;
        uint8_t enter;
        std::vector<uint8_t> payload;
    } const cases[] = {{0, 1, {0, 1, 0, 0}}, {0, 0, {0, 0, 0, 0}}, {77, 1, {0, 1, 77, 0}}, {0x1234, 0, {0, 0, 0x34, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team * 10 + c.enter);
        m_pWindow->TeamPage()->m_dwTeamUID = c.team;
        TakeSent();
        m_Player.C2SLobbyLoginOut(c.enter);
        EXPECT_EQ(TakeSent(), (std::vector<SSentGameMessage>{{3, 29, 75, c.payload}}));
    }
    m_pWindow->TeamPage()->m_dwTeamUID = 0;
}

// What a player's levels allow: levels 35 and 38 against 30 all three
// modes; 35 and 41 no "both"; an all-levels battleground never "both".
TEST_F(BattleGroundWindowsTest, LimitModesOfTheCreateWindow) {
    struct Case {
        int32_t level, job;
        bool all;
        SBattleLimitFlag flag;
    } const cases[] = {
        {35, 38, false, {1, 1, 1}}, {35, 41, false, {1, 1, 0}}, {35, 38, true, {1, 1, 0}},
        {25, 38, false, {0, 1, 0}}, {25, 22, false, {0, 0, 1}},
        // Without a job yet (job level 0) the first band is shared.
        {5, 0, false, {0, 0, 1}}, {11, 0, false, {0, 0, 0}}, {35, 0, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.job);
        SBattleGroundData r;
        r.byMinLevel = 30;
        r.bAllLevel = c.all ? 1 : 0;
        EXPECT_EQ(KOrvanCreateBattleGroundDlg::LimitFlagOf(r, c.level, c.job), c.flag);
    }
}

// 29/28: 48 bytes, the name's length in UTF-16 units (1-16), the name
// always ended by a zero unit; 17 units or none send nothing.
TEST_F(BattleGroundWindowsTest, CreateRequestsNameOneToSixteenUnits) {
    struct Case {
        std::u16string name;
        bool sent;
    } const cases[] = {{u"abcdefghijklmnop", true}, {u"abcdefghijklmnopq", false}, {u"", false}, {u"\U0001F600x", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        TakeSent();
        KOrvanCreateBattleGroundDlg::C2CSCreate(2, 0x0304, c.name);
        const std::vector<SSentGameMessage> sent = TakeSent();
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        const std::vector<uint8_t>& p = sent[0].payload;
        ASSERT_EQ(p.size(), 44u);
        EXPECT_EQ(p[1], 2);
        EXPECT_EQ(p[3], c.name.size());
        EXPECT_EQ(p[4], 0x04);
        EXPECT_EQ(p[5], 0x03);
        const size_t end = 8 + 2 * c.name.size();
        EXPECT_EQ(p[end], 0);
        EXPECT_EQ(p[end + 1], 0);
        EXPECT_EQ(p[8], uint8_t(c.name[0]));
    }
}

// The type box lists one entry per type; the member-count box the
// battlegrounds of the chosen type; the request carries the chosen one.
TEST_F(BattleGroundWindowsTest, CreateListsTypesAndMemberCounts) {
    ASSERT_NE(m_pCreate, nullptr);
    m_pCreate->m_vecBGType.clear();
    // No carrier points in this test's maps: the type box stays empty.
    m_pCreate->SetBattleList();
    EXPECT_TRUE(m_pCreate->m_vecBGType.empty());
    m_pCreate->m_vecBGType = {0, 1};
    m_pCreate->m_vecLimitFlag = {{1, 1, 1}, {1, 1, 0}};
    m_pCreate->m_pTypeBox->AddString(KBasicString(u"a"));
    m_pCreate->m_pTypeBox->AddString(KBasicString(u"b"));
    m_pCreate->m_pTypeBox->SetCurSel(0, 1);
    EXPECT_EQ(m_pCreate->m_vecPlayerNumBGID, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(m_pCreate->m_vecLimitMode, (std::vector<int32_t>{0, 1, 2}));
    m_pCreate->m_pTypeBox->SetCurSel(1, 1);
    EXPECT_EQ(m_pCreate->m_vecPlayerNumBGID, (std::vector<uint32_t>{3}));
    EXPECT_EQ(m_pCreate->m_vecLimitMode, (std::vector<int32_t>{0, 1}));
    m_pCreate->m_pTypeBox->SetCurSel(0, 1);
    m_pCreate->m_pPlayerNumBox->SetCurSel(1, 1);
    m_pCreate->m_pNameInput->SetWindowText(KBasicString(u"Reds"), 0);
    TakeSent();
    m_pCreate->OnBtnCreateBG();
    const std::vector<SSentGameMessage> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 28);
    EXPECT_EQ(sent[0].payload[4], 2);  // battleground 2, of 10 players
    EXPECT_EQ(TeamPage()->m_nLimitMode, 0);
}

// A battleground is offered only while its entrance's carrier point is
// known and the map that point leads to is open; the map the point stands
// on does not count.
TEST_F(BattleGroundWindowsTest, CreateOffersBattlegroundsWhoseEntranceLeadsToAnOpenMap) {
    ASSERT_NE(m_pCreate, nullptr);
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    auto map = [maps](uint32_t id, bool open) {
        auto* m = new SMapData;
        m->m_dwMapID = id;
        m->m_bOnShelf = open ? 1 : 0;
        maps->m_vecMapData.PushBack(m);
    };
    auto point = [maps](uint32_t id, uint32_t target) {
        auto* p = new SCarrierPointInfo;
        p->m_dwPointId = id;
        p->m_dwMapNo = id / 100 * 10000;
        p->m_dwTargetId = target;
        maps->m_CarrierPoint.m_vecRecords.PushBack(p);
        maps->m_CarrierPoint.m_Table.InsertUniqueResize(id, p);
    };
    auto entrance = [this](uint32_t ground, uint16_t carrier) {
        SBattleGroundData* record = nullptr;
        ASSERT_EQ(m_pGrounds->GetBattleGroundData(ground, record), 0);
        record->wCarrierID = carrier;
    };
    // Battleground 1 (type 0) stands on an open map but leads to a closed
    // one; battleground 3 (type 1) stands on a closed map and leads to an
    // open one; battleground 2's point is unknown.
    map(10000, true);
    map(20000, false);
    map(30000, false);
    map(40000, true);
    point(101, 201);
    point(301, 401);
    entrance(1, 101);
    entrance(2, 999);
    entrance(3, 301);
    m_pCreate->SetBattleList();
    EXPECT_EQ(m_pCreate->m_vecBGType, (std::vector<uint8_t>{1}));
    EXPECT_EQ(m_pCreate->m_pTypeBox->GetCount(), 1);
}

// The minimum-level text goes into the window's cache at (220, 254) of the
// window, under the children: white while the player's level reaches the
// level it names, red below it; a level change draws it again in its new
// colour, an unchanged frame keeps the cache.
TEST_F(BattleGroundWindowsTest, TheCreateWindowDrawsItsLevelTextIntoItsCache) {
    ASSERT_NE(m_pCreate, nullptr);
    m_pCreate->m_nX = 30;
    m_pCreate->m_nY = 40;
    m_pCreate->ShowWindow(eShow_Show, 0);
    m_pCreate->m_strNeedLevel = KBasicString(u"Level 40");
    m_pCreate->OnDirtyNotify();
    EngineTestRenderer renderer;
    auto drawn = [&renderer]() {
        std::vector<std::vector<double>> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"Level 40") out.push_back({call.args[0], call.args[1], call.args[2]});
        return out;
    };
    constexpr double kRed = double(0xFFFF0000u), kWhite = double(0xFFFFFFFFu);
    struct Case {
        const char* what;
        int32_t level;
        std::vector<std::vector<double>> drawn;
    } const cases[] = {
        {"level 35 below 40", 35, {{220, 254, kRed}}},
        {"unchanged", 35, {}},
        {"level 40 reaches it", 40, {{220, 254, kWhite}}},
        {"still reached", 45, {}},
        {"below again", 39, {{220, 254, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Player.m_abyBaseRecord[6] = uint8_t(c.level);
        renderer.ClearCalls();
        m_pCreate->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(drawn(), c.drawn);
    }
}

// The lobby and team chat lines reach their pages' chat views; a line
// without the window is dropped.
// Bob's line received for the lobby and for the team page: the one line
// each page then shows (empty when a page shows none or more).
std::pair<std::u16string, std::u16string> ShowBobsLineOnBothPages(KOrvanBattleGroundLobbyPage* lobby,
                                                                   KOrvanBattleGroundTeamPage* team,
                                                                   const std::u16string& text) {
    CChatManager* chat = CChatManager::Instance();
    CChatManager::SReceivedLine line;
    line.m_strName = u"Bob";
    line.m_strText = KBasicString(text);
    EXPECT_EQ(chat->CS2CChannelMessage_BattleLobby(line), 0);
    EXPECT_EQ(chat->CS2CChannelMessage_BattleTeam(line), 0);
    auto only = [](KRichEditorBase* view) {
        return view && view->GetLineCount() == 1 ? std::u16string(view->m_vecLines[0]->m_strText.View()) : std::u16string();
    };
    return {only(lobby->m_pChatView), only(team->m_pChatView)};
}

TEST_F(BattleGroundWindowsTest, LobbyAndTeamChatLinesReachTheirPages) {
    ASSERT_NE(m_pWindow, nullptr);
    Singletons().Fresh<CChatManager>();
    const auto [lobby, team] = ShowBobsLineOnBothPages(Lobby(), TeamPage(), u"hi");
    EXPECT_TRUE(lobby.ends_with(u"hi")) << KBasicStringToUtf8(KBasicString(lobby));
    EXPECT_TRUE(team.ends_with(u"hi"));
    EXPECT_EQ(Lobby()->m_bNewChatLine, 1);
}

// The pages' lines have their forbidden words masked and no item-link
// split: a line whose link is cut short is shown as it came, not dropped.
TEST_F(BattleGroundWindowsTest, LobbyAndTeamLinesAreMaskedWithoutTheItemLinkSplit) {
    ASSERT_NE(m_pWindow, nullptr);
    Singletons().Fresh<CChatManager>();
    Singletons().Fresh<CIgnoreWordManager>()->AddChatIgnoreWord(u"abc");
    const auto [lobby, team] = ShowBobsLineOnBothPages(Lobby(), TeamPage(), u"abc \\Tx");
    EXPECT_TRUE(lobby.ends_with(u"*** \\Tx")) << KBasicStringToUtf8(KBasicString(lobby));
    EXPECT_TRUE(team.ends_with(u"*** \\Tx"));
}

// The minimap's third beacon: team events light it while the battleground
// window is hidden, not on a country-war map nor for a battleground of a
// quiet type; showing the team page puts it out.
std::vector<std::pair<int32_t, int32_t>> g_vecBeacons;
bool g_bCountryWarMap = false;

TEST_F(BattleGroundWindowsTest, TeamEventsLightTheMinimapBeaconWhileTheWindowIsHidden) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    ValueScope<void (*)(int32_t, int32_t)> beacon(STeamMapHooks::s_pfnSetMinimapBeacon, [](int32_t which, int32_t on) {
        g_vecBeacons.emplace_back(which, on);
    });
    ValueScope<bool (*)()> countryWar(SChatLineHooks::s_pfnOnCountryWarMap, [] { return g_bCountryWarMap; });
    using Beacons = std::vector<std::pair<int32_t, int32_t>>;
    g_vecBeacons.clear();
    m_pWindow->AddBattleTeam(Team(2), 1);
    g_vecBeacons.clear();
    team->AddListMember(Member(0x950, u"late"));
    team->ShowChannelMessage(KBasicString(u"[Bob]: hi"));
    EXPECT_EQ(g_vecBeacons, Beacons{}) << "the window shows";

    m_pWindow->ShowWindow(eShow_Hide, 0);
    team->m_dwBattleGroundID = 1;  // as a map that was found sets it
    struct Case {
        const char* why;
        uint8_t type;
        bool countryWar;
        bool lit;
    } const cases[] = {{"a team battleground", 0, false, true}, {"on a country-war map", 0, true, false},
                       {"type 2", 2, false, false},            {"type 9", 9, false, false},
                       {"type 12", 12, false, false},          {"type 4", 4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SBattleGroundData* record = nullptr;
        ASSERT_EQ(m_pGrounds->GetBattleGroundData(1, record), 0);
        record->byType = c.type;
        g_bCountryWarMap = c.countryWar;
        g_vecBeacons.clear();
        team->ShowChannelMessage(KBasicString(u"[Bob]: hi"));
        team->SetTeamMatch(team->m_bMatching ? 0 : 1);
        EXPECT_EQ(g_vecBeacons, c.lit ? (Beacons{{2, 1}, {2, 1}}) : Beacons{});
    }
    g_bCountryWarMap = false;
    g_vecBeacons.clear();
    team->OnShowWindow(1);
    EXPECT_EQ(g_vecBeacons, (Beacons{{2, 0}}));
}

// The leader's form and the member's: their buttons, forms and pictures.
TEST_F(BattleGroundWindowsTest, LeaderAndMemberSeeTheirOwnForms) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    for (const int32_t leader : {1, 0}) {
        SCOPED_TRACE(leader);
        m_pWindow->AddBattleTeam(Team(3), leader);
        EXPECT_EQ(team->m_bLeader, leader);
        const std::vector<KWindowBase*> leaders = {team->m_pBtnMatch, team->m_pBtnCancelMatch, team->m_pBtnKick,
                                                   team->m_pLeaderForm, team->m_pLeaderView};
        const std::vector<KWindowBase*> members = {team->m_pBtnReady, team->m_pMemberForm, team->m_pMemberView};
        for (KWindowBase* own : leaders) EXPECT_EQ(own->IsHidden(), leader == 0);
        for (KWindowBase* own : members) EXPECT_EQ(own->IsHidden(), leader != 0);
        const SCutPicData* picture = team->m_pSpellTile ? team->m_pSpellTile->AccessCutPic() : nullptr;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(std::u16string(picture->m_strPicName.View()), leader ? u"WARLEADER.WAR002" : u"WARMBER.WAR003");
        // Matching: only cancel-match (and the pages) besides; the match
        // needs more than one member.
        EXPECT_EQ(Enabled(team->m_pBtnMatch), true);
        team->SetTeamMatch(1);
        EXPECT_TRUE(Enabled(team->m_pBtnCancelMatch));
        EXPECT_FALSE(Enabled(team->m_pBtnMatch));
        EXPECT_FALSE(Enabled(team->m_pBtnKick));
        EXPECT_FALSE(Enabled(team->m_pBtnLeave));
        team->SetTeamMatch(0);
        EXPECT_TRUE(Enabled(team->m_pBtnLeave));
    }
    m_pWindow->AddBattleTeam(Team(1), 1);
    EXPECT_FALSE(Enabled(team->m_pBtnMatch)) << "a team of one";
}

// Both pages draw the map picture into the cache at 588, 26 from their
// corner with the map's scales, wherever the map window lies; the team page
// its matching indicators while matching; the notice last and only while it
// blinks on.
TEST_F(BattleGroundWindowsTest, ThePagesDrawTheMapAndTheTeamPageItsMatchingMarks) {
    KOrvanBattleGroundTeamPage* team = TeamPage();
    ASSERT_NE(team, nullptr);
    ASSERT_NE(Lobby(), nullptr);
    m_pWindow->AddBattleTeam(Team(3), 1);
    for (KOrvanBattleGroundPageBase* page : {static_cast<KOrvanBattleGroundPageBase*>(Lobby()),
                                             static_cast<KOrvanBattleGroundPageBase*>(team)}) {
        SCOPED_TRACE(page == team ? "team page" : "lobby page");
        ASSERT_NE(page->m_pMapPicture, nullptr);
        ASSERT_TRUE(GiveBackPicture(page->m_pMapPicture, u"NBGMAP.BG001A", 256.0f, 256.0f));
        page->m_strMapPicture = u"NBGMAP.BG001A";
        page->m_pMapPicture->m_nX = 40;  // the layout's place does not count
        page->m_pMapPicture->m_nY = 70;
        page->m_pMapPicture->m_nWidth = 256;
        page->m_pMapPicture->m_nHeight = 256;
        page->m_fMapScaleX = 0.5f;
        page->m_fMapScaleY = 0.75f;
        page->m_bHidden = 0;
        ASSERT_NE(page->m_pNewLineNotice, nullptr);
        ASSERT_TRUE(GiveBackPicture(page->m_pNewLineNotice, u"NOTICE.NEW", 16.0f, 16.0f));
        EngineTestRenderer renderer;
        auto first = [&](const char16_t* name) -> std::vector<double> {
            for (const auto& call : renderer.Calls("DrawTileName"))
                if (call.text == name) return {call.args[2], call.args[3], call.args[6], call.args[7]};
            return {};
        };
        const double x = 5 + page->m_nX, y = 7 + page->m_nY;
        page->RenderWindow(KPoint{5, 7}, 1);
        EXPECT_EQ(first(u"NBGMAP.BG001A"), (std::vector<double>{x + 588, y + 26, 0.5, 0.75}));
        EXPECT_TRUE(first(u"NOTICE.NEW").empty());  // a hidden notice
        renderer.ClearCalls();
        page->RenderWindow(KPoint{5, 7}, 0);
        EXPECT_TRUE(first(u"NBGMAP.BG001A").empty());  // only in the cache pass
        renderer.ClearCalls();
        page->m_pNewLineNotice->m_bHidden = 0;
        page->RenderWindow(KPoint{5, 7}, 0);
        const auto notice = renderer.Calls("DrawTileName");
        ASSERT_FALSE(notice.empty());
        EXPECT_EQ(notice.back().text, u"NOTICE.NEW");  // on top of the children
        EXPECT_EQ(notice.back().args[2], x + page->m_pNewLineNotice->m_nX);
        EXPECT_FALSE(page->m_pNewLineNotice->IsHidden());
        page->m_pNewLineNotice->m_bHidden = 1;
        // Without a picture name nothing of the map is drawn.
        page->m_strMapPicture.Empty();
        renderer.ClearCalls();
        page->RenderWindow(KPoint{5, 7}, 1);
        EXPECT_TRUE(first(u"NBGMAP.BG001A").empty());
    }
    for (KWindowBase* mark : team->m_pMatching) ASSERT_TRUE(GiveBackPicture(mark, u"MATCHING.MARK", 16.0f, 16.0f));
    EngineTestRenderer renderer;
    auto marks = [&] {
        std::vector<double> at;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"MATCHING.MARK") at.push_back(call.args[2]);
        return at;
    };
    team->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_TRUE(marks().empty());
    team->SetTeamMatch(1);
    EXPECT_TRUE(team->m_pMatching[0]->IsHidden());  // drawn by the page, not shown
    renderer.ClearCalls();
    team->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(marks(), (std::vector<double>{double(team->m_nX + team->m_pMatching[0]->m_nX),
                                            double(team->m_nX + team->m_pMatching[1]->m_nX)}));
    team->SetTeamMatch(0);
}

// The texts of a tip, joined by "|".
std::u16string TipText(const KFormattedTextData& tip) {
    std::u16string out;
    for (int32_t i = 0; i < tip.m_vecItems.Count(); ++i) {
        const SFormattedTextItem* item = tip.m_vecItems[i];
        if (!item || item->m_strText.IsEmpty()) continue;
        if (!out.empty()) out += u"|";
        out += item->m_strText.c_str();
    }
    return out;
}

// The jump-to-newest buttons' tips: only those buttons with index -1
// answer, with placement 3 and string 14075 (the lobby's with the level
// limits off; with them on it is the one the move built).
TEST_F(BattleGroundWindowsTest, TheJumpToNewestButtonsAnswerTheirTip) {
    // The tip texts are read whole, not broken into lines.
    EngineFeatureSwitchesScope switches;
    switches.Set({.bEnglishBreakLine = false});
    ASSERT_NE(Lobby(), nullptr);
    ASSERT_NE(TeamPage(), nullptr);
    Lobby()->m_TipData.ClearTipData();
    Lobby()->m_TipData.AddNewLineTipString(KBasicString(u"built by the move"), KColor{255, 255, 255, 255}, 1, 0);
    struct Case {
        const char* name;
        KWindowBase* page;
        KWindowBase* hovered;
        int32_t index;
        int32_t limits;
        int answer;
        std::u16string text;
    } const cases[] = {
        {"lobby button, limits on", Lobby(), Lobby()->m_pBtnScrollBottom, -1, 1, 0, u"built by the move"},
        {"lobby button, limits off", Lobby(), Lobby()->m_pBtnScrollBottom, -1, 0, 0, u"T14075"},
        {"lobby button, another index", Lobby(), Lobby()->m_pBtnScrollBottom, 0, 0, 1, u""},
        {"lobby list", Lobby(), Lobby()->m_pList, -1, 0, 1, u""},
        {"lobby page itself", Lobby(), Lobby(), -1, 0, 1, u""},
        {"team button", TeamPage(), TeamPage()->m_pBtnScrollBottom, -1, 1, 0, u"T14075"},
        {"team button, another index", TeamPage(), TeamPage()->m_pBtnScrollBottom, 2, 0, 1, u""},
        {"team list", TeamPage(), TeamPage()->m_pList, -1, 0, 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLECREATEBATTLELIMIT, c.limits);
        KFormattedTextData* data = nullptr;
        int32_t mode = -7, direction = -7;
        EXPECT_EQ(c.page->QueryTipData(c.hovered, &data, &mode, &direction, c.index), c.answer);
        if (c.answer != 0) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(mode, 3);
        EXPECT_EQ(TipText(*data), c.text);
    }
}

// With the level limits on, moving over the lobby: a row's limit tip in the
// icon column only, the jump-to-newest tip over its button, none elsewhere;
// with them off the page leaves the tip alone.
TEST_F(BattleGroundWindowsTest, MovingOverTheLobbyShowsTheLimitTipsInTheIconColumn) {
    // The tip texts are read whole, not broken into lines.
    EngineFeatureSwitchesScope switches;
    switches.Set({.bEnglishBreakLine = false});
    KOrvanBattleGroundLobbyPage* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    std::vector<SBattleLobbyEntry> entries = Entries(4);
    const uint8_t modes[] = {2, 0, 1, 2};
    for (size_t i = 0; i < entries.size(); ++i) entries[i].byLimitMode = modes[i];
    const std::vector<uint8_t> p = LobbyPayload(4, 4, entries);
    lobby->SetLobbyData(p.data(), p.size());
    ASSERT_EQ(lobby->m_pList->GetItemCount(), 4);
    const KPoint list = lobby->m_pList->GetWindowPos();
    auto rowPoint = [&](int32_t row, int32_t x) {
        KListCtrl::ListItemPack* pack = lobby->m_pList->m_vecItems[row];
        return KPoint{list.x + x, list.y + pack->m_nY - lobby->m_pList->m_nScrollOffset + pack->GetHeight() / 2};
    };
    ASSERT_GE(rowPoint(1, 0).y - list.y, KOrvanBattleGroundLobbyPage::kLimitIconTop);
    const KPoint button = lobby->m_pBtnScrollBottom->GetWindowPos();
    struct Case {
        const char* name;
        KPoint cursor;
        int32_t shown;
        std::u16string text;
    } const cases[] = {
        {"row 1 (character level) in the icon column", rowPoint(1, 555), 1, u"T9241"},
        {"row 2 (job level) at the column's left edge", rowPoint(2, KOrvanBattleGroundLobbyPage::kLimitIconLeft), 1, u"T9242"},
        {"row 3 (both) at the last pixel before the list's scroll bar", rowPoint(3, 559), 1, u"T9243"},
        {"row 2 over the list's scroll bar: no row", rowPoint(2, 570), 0, u"T9243"},
        {"row 2 over its name", rowPoint(2, 100), 0, u"T9242"},
        {"row 3 just left of the column", rowPoint(3, KOrvanBattleGroundLobbyPage::kLimitIconLeft - 1), 0, u"T9243"},
        {"the jump-to-newest button", KPoint{button.x + 4, button.y + 4}, 1, u"T14075"},
        {"an empty part of the page", KPoint{list.x + 700, list.y + 200}, 0, u"T14075"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI().Manager()->HideTip();
        lobby->OnMouseMove(lobby->GetParentPos(), c.cursor, 0, 0);
        EXPECT_EQ(KWindowManager::IsTipShown(), c.shown);
        EXPECT_EQ(TipText(lobby->m_TipData), c.text);
    }
    // With the limits off the move builds and hides nothing.
    Switches().Set(FO_ENABLECREATEBATTLELIMIT, 0);
    lobby->m_TipData.ClearTipData();
    UI().Manager()->ShowTip(KPoint{5, 5}, KBasicString(u"kept"));
    ASSERT_EQ(KWindowManager::IsTipShown(), 1);
    lobby->OnMouseMove(lobby->GetParentPos(), KPoint{list.x + 700, list.y + 200}, 0, 0);
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    EXPECT_EQ(TipText(lobby->m_TipData), u"");
}

}  // namespace
