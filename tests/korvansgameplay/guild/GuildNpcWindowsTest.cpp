// The guild NPC window (its functions by guild, rank, status byte, level
// and switches; its requests) and the guild list window (pages, the row
// choice, one join request per choice, closing back to the NPC window).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/NpcMenuHooks.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "core/KObject.h"
#include "guild/GuildManager.h"
#include "guild/KOrvanGuildListDlg.h"
#include "guild/KGuildPage.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KNPCBase.h"
#include "ui/KRichEditor.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"
#include "ui/KTextButton.h"

namespace {

using Func = KOrvanGuildNPCFuncDlg;

class GuildNpcWindowsTest : public SocialFixture {
protected:
    GuildNpcWindowsTest() : SocialFixture({3004, 3006, 3048, 4513, 16081, 16700, 16701, 16702, 16703, 16718, 18419}, {}) {
        OpenBridge();
        Switches().Set(FO_ENABLEGUILD, 1);
        Switches().Set(FO_MAXGUILDLEV, 10);
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pNpc = static_cast<Func*>(UI().Manager()->CreateKDialog(u"KOrvanGuildNPCFuncDlg", 0, 0, 330, 440, 2, 0, 0));
        m_pNpc->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        m_pNpc->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        m_pNpc->AddClientWindow(u"KRichEditor", 0, 0, 200, 100, 0, 1);
        for (int i = 0; i < Func::kButtons; ++i) m_pNpc->AddClientWindow(u"KTextButton", 0, 0, 200, 20, 0, 1);
        m_pNpc->InitWindow();
        m_pList = static_cast<KOrvanGuildListDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGuildListDlg", 0, 0, 480, 400, 2, 0, 0));
        for (const char16_t* name : {u"KWindowBase", u"KListCtrl", u"KButton", u"KWindowBase", u"KButton", u"KButton",
                                     u"KLabel"})
            m_pList->AddClientWindow(name, 0, 0, 400, 300, 0, 1);
        m_pList->InitWindow();
        Sent().Clear();
    }
    // The main player in a guild of that level and status byte, at a rank.
    void InGuild(int32_t rank, uint8_t level, uint8_t status) {
        m_Player.GuildState().m_bInGuild = 1;
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_nRank = rank;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_pGuildInfo->m_byLevel = level;
        m_pGuild->m_pGuildInfo->m_byStatus = status;
        m_pGuild->m_pGuildInfo->m_strGuildName = KBasicString(u"Sample Guild");
    }
    std::vector<std::u16string> Captions() const {
        std::vector<std::u16string> out;
        for (KTextButton* b : m_pNpc->m_apButtons)
            if (!b->IsHidden()) out.push_back(std::u16string(b->m_Caption.m_strText.View()));
        return out;
    }
    // A 26/50 page of n guilds (uids 0x100 + k), through the manager.
    void ListPage(uint8_t page, uint8_t pages, uint8_t n) {
        SocialPayload p(4);
        p.U8(0, page).U8(1, pages).U8(2, n);
        size_t at = 4;
        for (uint8_t k = 0; k < n; ++k) {
            const std::u16string name = u"G" + std::u16string(1, char16_t(u'0' + k));
            p.U8(at, k).U8(at + 1, uint8_t(name.size())).U8(at + 2, 0).U8(at + 3, 0).U16(at + 4, uint16_t(10 + k));
            p.U64(at + 6, 0x100u + k).Text(at + 14, name);
            at += 14 + 2 * name.size();
        }
        p.Resize(at);
        CMessageReader reader(p.Bytes().data(), p.Bytes().size());
        ASSERT_EQ(m_pGuild->ProcRecvGuildCommand(50, reader), 0);
    }
    std::vector<SSentGameMessage> Sent26(uint8_t sub) const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : SentOf(26))
            if (m.byCmdType == sub) out.push_back(m);
        return out;
    }

    CGuildManager* m_pGuild = nullptr;
    Func* m_pNpc = nullptr;
    KOrvanGuildListDlg* m_pList = nullptr;
};

TEST_F(GuildNpcWindowsTest, TheFunctionsFollowGuildRankStatusLevelAndSwitches) {
    struct Case {
        const char* what;
        bool inGuild;
        int32_t rank;
        uint8_t level, status;
        int32_t maxLevel, enable;
        std::vector<int32_t> offered;
    } cases[] = {
        {"no guild", false, 6, 0, 0, 10, 1, {Func::eFunc_GuildList}},
        {"a member", true, 5, 3, 0, 10, 1, {Func::eFunc_LeaveGuild}},
        {"rank 1", true, 1, 4, 0, 10, 1, {Func::eFunc_LeaveGuild}},
        {"leader, level 3", true, 0, 3, 0, 10, 1, {1, 2, 4}},
        {"leader, level 4", true, 0, 4, 0, 10, 1, {1, 2, 4, 6}},
        {"leader, level 4, status byte", true, 0, 4, 1, 10, 1, {1, 2, 6}},
        {"leader, level 4, MAXGUILDLEV 3", true, 0, 4, 0, 3, 1, {1, 2, 4}},
        {"leader, level 3, status byte", true, 0, 3, 7, 10, 1, {1, 2}},
        {"switch off", true, 0, 4, 0, 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Player.GuildState().m_bInGuild = 0;
        m_pGuild->m_pGuildInfo.reset();
        if (c.inGuild) InGuild(c.rank, c.level, c.status);
        Switches().Set(FO_MAXGUILDLEV, c.maxLevel);
        Switches().Set(FO_ENABLEGUILD, c.enable);
        m_pNpc->SetFuncByRank(c.rank);
        m_pNpc->RefreshTxtBtnState();
        EXPECT_EQ(m_pNpc->Offered(), c.offered);
        EXPECT_EQ(Captions().size(), c.offered.size());
    }
    // The captions and command ids of the leader's list, in order.
    InGuild(0, 4, 0);
    Switches().Set(FO_ENABLEGUILD, 1);
    Switches().Set(FO_MAXGUILDLEV, 10);
    m_pNpc->SetFuncByRank(0);
    m_pNpc->RefreshTxtBtnState();
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"<16700>", u"<16701>", u"<16703>", u"<18419>"}));
    EXPECT_EQ(m_pNpc->m_apButtons[3]->m_nParam, 6);
    // A change of leader: the old leader's list becomes the member's.
    m_pNpc->SetFuncByRank(5);
    m_pNpc->RefreshTxtBtnState();
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"<16702>"}));
}

TEST_F(GuildNpcWindowsTest, TheFunctionsSendTheirRequests) {
    InGuild(0, 4, 0);
    // Level up and territory level up: 26/62 with 72 and 86, 16 bytes.
    m_pNpc->OnCommand(1, Func::eFunc_GuildLevelUp);
    m_pNpc->OnCommand(1, Func::eFunc_TerritoryLevelUp);
    m_pNpc->OnCommand(1, Func::eFunc_GuildList);
    const auto sent = Sent26(62);
    ASSERT_EQ(sent.size(), 3u);
    std::vector<uint8_t> level(12, 0), territory(12, 0), list(12, 0);
    level[0] = 72;
    territory[0] = 86;
    list[0] = 44;
    EXPECT_EQ(sent[0].payload, level);
    EXPECT_EQ(sent[1].payload, territory);
    EXPECT_EQ(sent[2].payload, list);
    // A right click or an unknown id sends nothing; the id is logged.
    Sent().Clear();
    m_pNpc->OnCommand(2, Func::eFunc_GuildLevelUp);
    {
        KLogCapture log;
        m_pNpc->OnCommand(1, 9);
        EXPECT_NE(log.Dump().find("Out of range"), std::string::npos);
    }
    EXPECT_TRUE(SentOf(26).empty());
    // Dismissal: one box while one is pending; its OK sends 26/4.
    m_pNpc->OnCommand(1, Func::eFunc_DismissGuild);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    m_Player.m_bConfirmBoxOpen = 1;
    m_pNpc->OnCommand(1, Func::eFunc_LeaveGuild);  // refused: a box is open
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 10, nullptr, 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    ASSERT_EQ(Sent26(4).size(), 1u);
    EXPECT_TRUE(Sent26(6).empty());
    // Leaving: Cancel sends nothing, OK sends 26/6.
    m_pNpc->OnCommand(1, Func::eFunc_LeaveGuild);
    KPlayerBase::MessageDlgCallBack(&m_Player, 16, 11, nullptr, 0);
    EXPECT_TRUE(Sent26(6).empty());
    m_pNpc->OnCommand(1, Func::eFunc_LeaveGuild);
    KPlayerBase::MessageDlgCallBack(&m_Player, 8, 11, nullptr, 0);
    EXPECT_EQ(Sent26(6).size(), 1u);
}

TEST_F(GuildNpcWindowsTest, TheNewLeaderNameIsCheckedAndCut) {
    InGuild(0, 3, 0);
    auto typed = [](const std::u16string& text, int32_t result) {
        SPopupCallbackData data;
        data.nResult = result;
        data.SetText(KBasicString(std::u16string_view(text)));
        return data;
    };
    const SPopupCallbackData cancelled = typed(u"Ayla", 0), empty = typed(u"", 1), name = typed(u"Ayla", 1),
                             longName = typed(std::u16string(20, u'x'), 1);
    Func::AssignNewLeaderCallBack(m_pNpc, &cancelled, int32_t(sizeof(cancelled)));
    Func::AssignNewLeaderCallBack(m_pNpc, &empty, int32_t(sizeof(empty)));
    EXPECT_TRUE(Sent26(9).empty());
    Func::AssignNewLeaderCallBack(m_pNpc, &name, int32_t(sizeof(name)));
    Func::AssignNewLeaderCallBack(m_pNpc, &longName, int32_t(sizeof(longName)));
    const auto sent = Sent26(9);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].payload.size(), 34u);
    EXPECT_EQ(sent[0].payload[0], 'A');
    EXPECT_EQ(sent[0].payload[8], 0);  // the terminator after "Ayla"
    // Sixteen characters and a terminator, never more.
    EXPECT_EQ(sent[1].payload[30], 'x');
    EXPECT_EQ(sent[1].payload[32], 0);
    // A short record is no answer.
    Func::AssignNewLeaderCallBack(m_pNpc, &name, 4);
    EXPECT_EQ(Sent26(9).size(), 2u);
}

TEST_F(GuildNpcWindowsTest, TheListPagesAndOneJoinPerChoice) {
    // A page of three guilds on page 0 of 2: the label and buttons follow.
    m_pList->ShowWindow(eShow_Hide, 0);
    ListPage(0, 2, 3);
    EXPECT_FALSE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pListCtrl->GetItemCount(), 3);
    EXPECT_EQ(std::u16string(m_pList->m_strPage.View()), u"<16081>1 / 2");
    EXPECT_EQ(m_pList->m_pPrevBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pList->m_pNextBtn->m_nButtonState, 0);
    // No row chosen: the join button sends nothing.
    m_pList->OnButtonAskForAdd();
    EXPECT_TRUE(Sent26(46).empty());
    // Row 1 chosen: one 26/46 with its guild; a second click sends none.
    KOrvanGuildListDlg::ListCtrl_ClickCallback(m_pList->m_pListCtrl, 1);
    m_pList->OnButtonAskForAdd();
    m_pList->OnButtonAskForAdd();
    auto join = Sent26(46);
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ(join[0].payload, (std::vector<uint8_t>{0x01, 0x01, 0, 0, 0, 0, 0, 0}));
    // A row past the stored list sends nothing.
    KOrvanGuildListDlg::ListCtrl_ClickCallback(m_pList->m_pListCtrl, 7);
    m_pList->OnButtonAskForAdd();
    EXPECT_EQ(Sent26(46).size(), 1u);
    // Paging asks; the page moves only with the answer; the choice goes.
    KOrvanGuildListDlg::ListCtrl_ClickCallback(m_pList->m_pListCtrl, 0);
    m_pList->OnBtnPrevPage();  // page 0: nothing before it
    m_pList->OnBtnNextPage();
    EXPECT_EQ(m_pList->m_nSelectRow, -1);
    EXPECT_EQ(m_pList->m_nPage, 0);
    auto pages = Sent26(62);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].payload[0], 44);
    EXPECT_EQ(pages[0].payload[2], 1);
    ListPage(1, 2, 1);
    EXPECT_EQ(m_pList->m_pListCtrl->GetItemCount(), 1);
    EXPECT_EQ(m_pList->m_pPrevBtn->m_nButtonState, 0);
    EXPECT_EQ(m_pList->m_pNextBtn->m_nButtonState, 2);
    m_pList->OnBtnNextPage();  // the last page: nothing after it
    EXPECT_EQ(Sent26(62).size(), 1u);
    // One page: both buttons disabled.
    ListPage(0, 1, 2);
    EXPECT_EQ(std::u16string(m_pList->m_strPage.View()), u"<16081>1 / 1");
    EXPECT_EQ(m_pList->m_pPrevBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pList->m_pNextBtn->m_nButtonState, 2);
    // Closing empties the list, shows page 0 of 0 and brings the NPC window.
    m_pNpc->ShowWindow(eShow_Hide, 0);
    m_pList->OnCancel();
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pListCtrl->GetItemCount(), 0);
    EXPECT_EQ(std::u16string(m_pList->m_strPage.View()), u"<16081>0 / 0");
    EXPECT_FALSE(m_pNpc->IsHidden());
}

TEST_F(GuildNpcWindowsTest, ABadListPageChangesNothing) {
    ListPage(0, 1, 2);
    // Two entries announced, one there: dropped, the rows stay.
    SocialPayload p(4);
    p.U8(0, 0).U8(1, 1).U8(2, 2).U8(4, 1).U8(5, 1).U64(10, 0x999).Text(18, u"X");
    CMessageReader reader(p.Bytes().data(), p.Bytes().size());
    KLogCapture log;
    EXPECT_EQ(m_pGuild->ProcRecvGuildCommand(50, reader), -1);
    EXPECT_EQ(m_pList->m_pListCtrl->GetItemCount(), 2);
    EXPECT_EQ(m_pGuild->GetSelectedGuildUID(0), 0x100u);
}

TEST_F(GuildNpcWindowsTest, LongAndUnterminatedNamesAreCutToTheirFields) {
    InGuild(5, 3, 0);
    const std::u16string twenty(20, u'N'), sixteen(16, u'N');
    // 26/28: a name of 20 characters and a rank of 7 on an unknown map.
    SocialPayload page(8);
    page.U8(0, 0).U8(1, 1).U16(2, 1).U16(4, 1).U16(6, 50);
    size_t at = 8;
    page.U8(at, 20).Text(at + 1, twenty);
    at += 1 + 40;
    page.U8(at, 0).U8(at + 1, 0);
    at += 2;
    page.U64(at + 1, 0x77).U32(at + 9, 999).U8(at + 15, 1).U8(at + 16, 7);
    page.Resize(at + 38);
    {
        KLogCapture log;
        CMessageReader reader(page.Bytes().data(), page.Bytes().size());
        ASSERT_EQ(m_pGuild->ProcRecvGuildCommand(28, reader), 0);
    }
    const SGuildMemberInfo* member = m_pGuild->m_pGuildInfo->m_apMembers[0].get();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(std::u16string(member->m_strName.View()), sixteen);
    // The line shows no rank for it, and expel is never allowed on it.
    KSubGuildLine line;
    {
        KLogCapture log;
        line.UpdateMemberData(*member);
        EXPECT_NE(log.Dump().find("OUT OF RANGE"), std::string::npos);
    }
    EXPECT_TRUE(line.m_astrText[KSubGuildLine::eRank].IsEmpty());
    EXPECT_TRUE(line.m_astrText[KSubGuildLine::eMap].IsEmpty());
    EXPECT_EQ(line.m_nRank, 6);
    // 26/29: a name field of 17 units without a terminator.
    SocialPayload names(8 + 34);
    names.U8(0, 0).U8(1, 1).U16(2, 1).U16(4, 1).U16(6, 1).Text(8, std::u16string(17, u'Z'));
    CMessageReader namesReader(names.Bytes().data(), names.Bytes().size());
    ASSERT_EQ(m_pGuild->ProcRecvGuildCommand(29, namesReader), 0);
    EXPECT_EQ(std::u16string(m_pGuild->m_pGuildInfo->m_apMembers[0]->m_strName.View()), std::u16string(16, u'Z'));
    // 26/50: a guild name of 20 characters.
    SocialPayload list(4 + 14 + 40);
    list.U8(0, 0).U8(1, 1).U8(2, 1).U8(4, 0).U8(5, 20).U64(10, 0x500).Text(18, twenty);
    CMessageReader listReader(list.Bytes().data(), list.Bytes().size());
    ASSERT_EQ(m_pGuild->ProcRecvGuildCommand(50, listReader), 0);
    ASSERT_EQ(m_pGuild->m_vecGuildList.size(), 1u);
    EXPECT_EQ(std::u16string(m_pGuild->m_vecGuildList[0].strName.View()), sixteen);
    EXPECT_EQ(m_pList->m_pListCtrl->GetItemCount(), 1);
}

TEST_F(GuildNpcWindowsTest, ShowingNamesTheNpcOrClosesWithoutOne) {
    InGuild(5, 3, 0);
    static int32_t s_nEnded = -1;
    static bool s_bNpc = true;
    s_nEnded = -1;
    ValueScope hasMenu(SNpcMenuHooks::s_pfnHasNpcMenu, +[] { return true; });
    ValueScope name(SNpcMenuHooks::s_pfnTalkNpcName, +[](KBasicString& out) {
        if (s_bNpc) out = KBasicString(u"Guild Master");
        return s_bNpc;
    });
    ValueScope end(SNpcMenuHooks::s_pfnEndNpcFunction, +[](int32_t function) { s_nEnded = function; });
    // With the talked-to NPC: its name is the title (the layout's static
    // text 0), the member's list shown.
    m_pNpc->AddStaticText(KBasicString(u" "), 20, 8, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    s_bNpc = true;
    m_pNpc->ShowWindow(eShow_Hide, 0);
    m_pNpc->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(std::u16string(m_pNpc->GetStaticText(0).View()), u"Guild Master");
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"<16702>"}));
    // Escape: hidden, and function 8 ends.
    m_pNpc->OnCancel();
    EXPECT_TRUE(m_pNpc->IsHidden());
    EXPECT_EQ(s_nEnded, 8);
    // Without it (the talk ended under the window): a line, closed, ended.
    s_bNpc = false;
    s_nEnded = -1;
    KLogCapture log;
    m_pNpc->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(log.Contains(u"找不到 Talk NPC")) << log.Dump();
    EXPECT_TRUE(m_pNpc->IsHidden());
    EXPECT_EQ(s_nEnded, 8);
}

TEST_F(GuildNpcWindowsTest, ANewLeaderSwitchesTheWindowsFunctions) {
    InGuild(0, 3, 0);
    m_pGuild->m_pGuildInfo->m_pOwnMember = std::make_unique<SGuildMemberInfo>();
    m_pGuild->m_pGuildInfo->m_pOwnMember->m_qwMemberId = kHeroId;
    m_pNpc->SetFuncByRank(0);
    auto newLeader = [&](uint64_t from, uint64_t to) {
        SocialPayload p(52);
        p.U64(0, from).U64(8, to).Text(16, u"Ayla");
        CMessageReader reader(p.Bytes().data(), p.Bytes().size());
        ASSERT_EQ(m_pGuild->ProcRecvGuildCommand(10, reader), 0);
    };
    // The main player hands over: the member's list.
    newLeader(kHeroId, 0x55);
    EXPECT_EQ(m_pNpc->Offered(), (std::vector<int32_t>{Func::eFunc_LeaveGuild}));
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"<16702>"}));
    // Another change between two others leaves it.
    newLeader(0x55, 0x66);
    EXPECT_EQ(m_pNpc->Offered(), (std::vector<int32_t>{Func::eFunc_LeaveGuild}));
    // The main player becomes the leader: the leader's list.
    newLeader(0x66, kHeroId);
    EXPECT_EQ(m_pNpc->Offered(), (std::vector<int32_t>{1, 2, 4}));
}

TEST_F(GuildNpcWindowsTest, AMemberLinesClicksAreTakenNotPassedToTheWorld) {
    // A click the line leaves untaken goes on to the world behind the
    // window: a double click on a member talked to the NPC standing there.
    KSubGuildLine line;
    KSubGuildSelectLine pick;
    const KPoint origin{0, 0}, cursor{5, 5};
    EXPECT_EQ(line.OnLButtonDown(origin, cursor), 1);
    EXPECT_EQ(line.OnLButtonDBClick(origin, cursor), 1);
    EXPECT_EQ(pick.OnLButtonDown(origin, cursor), 1);
    EXPECT_EQ(pick.OnLButtonDBClick(origin, cursor), 1);
}

TEST_F(GuildNpcWindowsTest, ShortLayoutsAreLoggedAndWorkWithWhatTheyGive) {
    InGuild(0, 4, 0);
    auto* npc = static_cast<Func*>(KObject::CreateObject(u"KOrvanGuildNPCFuncDlg"));
    auto* list = static_cast<KOrvanGuildListDlg*>(KObject::CreateObject(u"KOrvanGuildListDlg"));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(list, nullptr);
    npc->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    npc->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    npc->AddClientWindow(u"KRichEditor", 0, 0, 10, 10, 0, 1);
    npc->AddClientWindow(u"KTextButton", 0, 0, 10, 10, 0, 1);
    list->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    {
        KLogCapture log;
        npc->InitWindow();
        list->InitWindow();
        EXPECT_NE(log.Dump().find("KOrvanGuildNPCFuncDlg::InitWindow() the layout gives 4 of 16"), std::string::npos);
        EXPECT_NE(log.Dump().find("KOrvanGuildListDlg::InitWindow() the layout gives 1 of 7"), std::string::npos);
    }
    // Four functions, one button: the first shown, the rest kept.
    npc->SetFuncByRank(0);
    npc->RefreshTxtBtnState();
    EXPECT_EQ(npc->Offered().size(), 4u);
    ASSERT_NE(npc->m_apButtons[0], nullptr);
    EXPECT_EQ(npc->m_apButtons[1], nullptr);
    EXPECT_EQ(npc->m_apButtons[0]->m_nParam, Func::eFunc_AssignNewLeader);
    // No list control, no buttons: pages and rows do nothing but count.
    list->SetNowPage(0, 3);
    list->SetPageData(KBasicString(u"G"), KBasicString(), KBasicString(), 1, 2);
    list->OnBtnNextPage();
    EXPECT_EQ(Sent26(62).size(), 1u);
    npc->Destroy();
    list->Destroy();
}

}  // namespace

// 26/30, the answer to opening the guild NPC's functions, refused (0): the
// window stays hidden and the NPC's guild function ends (54/2, function 8).
// (The allowed answer showing the window is the guild session's step.)
TEST_F(GuildNpcWindowsTest, ARefusedOpeningAnswerEndsTheFunction) {
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 0, 1), nullptr);
    m_pNpc->ShowWindow(eShow_Hide, 0);
    const int32_t before = m_Player.m_vecNpcFuncViewRequest.Count();
    ASSERT_EQ(Send(26, 30, SocialPayload(4)), 0);
    EXPECT_TRUE(m_pNpc->IsHidden());
    ASSERT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), before + 1);
    const auto& last = m_Player.m_vecNpcFuncViewRequest[before];
    EXPECT_EQ(last.nMode, 2);
    EXPECT_EQ(last.nKind, 8);
    // An answer of another value does neither.
    SocialPayload other(4);
    other.U8(0, 7);
    ASSERT_EQ(Send(26, 30, other), 0);
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), before + 1);
}

// The NPC's function view belongs to the NPC menu's talk: a layout without
// the menu (1026) keeps the refused opening answer (26/30) and notice 93
// from ending a view there is none of, which would stop the game at a
// server message. With the menu both end theirs: (2, 8) and (3, 112).
TEST_F(GuildNpcWindowsTest, WithoutTheNpcMenuTheGuildAnswersEndNoFunctionView) {
    SocialPayload notice93(4);
    notice93.U8(0, 93);
    const int32_t before = m_Player.m_vecNpcFuncViewRequest.Count();
    EXPECT_NO_THROW(EXPECT_EQ(Send(26, 30, SocialPayload(4)), 0));
    EXPECT_NO_THROW(EXPECT_EQ(Send(26, 62, notice93), 0));
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), before) << "no view is ended without the menu";
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 330, 440, 2, 0, 1), nullptr);
    ASSERT_EQ(Send(26, 30, SocialPayload(4)), 0);
    ASSERT_EQ(Send(26, 62, notice93), 0);
    ASSERT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), before + 2);
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[before].nMode, 2);
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[before].nKind, 8);
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[before + 1].nMode, 3);
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[before + 1].nKind, 112);
}

namespace {

// The NPC's description: the text its "DESCRIBETEXTID" names replaces the
// last NPC's; an id the string table has no text for empties the editor
// (the table's placeholder is empty here), rather than leaving the
// description of the NPC talked to before. Without the key the editor
// keeps what it shows.
TEST_F(GuildNpcWindowsTest, TheDescriptionFollowsTheNpcsTextId) {
    constexpr int32_t kKind = 7701;
    CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
    std::unique_ptr<KNPCDescribe> describe;
    auto load = [&](const char16_t* line) {
        npcs->m_DescribeMap.Clear();
        describe = std::make_unique<KNPCDescribe>();
        KBasicString section;
        describe->ParseString(section, KBasicString(u"[MAIN]"));
        if (line) describe->ParseString(section, KBasicString(line));
        npcs->m_DescribeMap.InsertUnique(uint32_t(kKind), describe.get());
    };
    auto* npc = new KNPCBase;
    npc->m_bDestroyed = 0;
    npc->SetupProperties();
    npc->m_nNPCID = kKind;
    auto shown = [this] {
        KBasicString text;
        m_pNpc->m_pDescription->GetTextContent(text);
        return std::u16string(text.View());
    };
    load(u"DESCRIBETEXTID=3048");
    m_pNpc->SetNPCDescription(npc);
    EXPECT_EQ(shown(), u"<3048>\r\n");
    load(nullptr);
    m_pNpc->SetNPCDescription(npc);
    EXPECT_EQ(shown(), u"<3048>\r\n") << "no key: kept";
    load(u"DESCRIBETEXTID=3049");
    m_pNpc->SetNPCDescription(npc);
    EXPECT_EQ(shown(), u"\r\n") << "an id without text: one empty paragraph, the last NPC's text gone";
    npcs->m_DescribeMap.Clear();
    npc->Destroy();
    delete npc;
}

}  // namespace
