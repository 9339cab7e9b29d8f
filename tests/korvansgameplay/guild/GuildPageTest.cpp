// The social window's guild page and its member lines, built from the
// children a layout gives them, reading the guild manager's member table:
// paging, the buttons by selection and rights, the line texts, the
// messages the page sends and the bad records it meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "../chat/SocialTestSupport.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "base/CountryWarHooks.h"
#include "base/MiniGameHooks.h"
#include "base/PopupMenuData.h"
#include "base/SocialWindowHooks.h"
#include "ValueScope.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KPopupMenu.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "items/ItemManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanSocialDlg.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "guild/PlayerGuildState.h"
#include "missions/KOrvanRecordDlg.h"
#include "ui/KButton.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KSpellTileFun.h"
#include "world/MapManager.h"

namespace {

std::u16string Text(const KBasicString& s) { return std::u16string(s.View()); }

class GuildPageTest : public SocialFixture {
protected:
    GuildPageTest()
        : SocialFixture({3005, 3023, 3024, 3030, 3122, 9015, 16066, 16067, 16081, 16241, 16242, 16243, 16244, 16245,
                         16314, 18441, 3058, 3060, 3099, 3100, 14143},
                        {3016, 3059, 50827}) {
        OpenBridge();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        for (int r = 0; r < 6; ++r) m_pGuild->m_astrRankName[r] = KBasicString(std::u16string(u"R") + char16_t(u'0' + r));
        m_pMaps = Singletons().Fresh<CMapManager>();
        AddMap(100, u"Field", 2);
        AddMap(200, u"Arena", 1);
        AddMap(300, u"Town", 12);
        m_pSocial = static_cast<KOrvanSocialDlg*>(UI().Manager()->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 460, 500, 2, 0, 0));
        m_pPage = static_cast<KGuildPage*>(m_pSocial->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1));
        const char16_t* children[] = {u"KSubGuildLine", u"KSubGuildLine", u"KSubGuildLine", u"KSubGuildLine",
                                      u"KSubGuildLine", u"KButton",       u"KButton",       u"KButton",
                                      u"KButton",       u"KButton",       u"KButton",       u"KButton",
                                      u"KComboBox",     u"KWindowBase",   u"KWindowBase",   u"KLabel",
                                      u"KLabel",        u"KLabel"};
        int sub = 0;
        for (const char16_t* name : children) {
            KWindowBase* child = m_pPage->AddClientWindow(name, 0, 30 * sub, 400, 28, 0, 1);
            if (auto* line = dynamic_cast<KSubGuildLine*>(child)) line->m_wSubID = uint16_t(sub++);
        }
        m_pPage->InitWindow();
        Sent().Clear();
    }
    void AddMap(uint32_t id, const char16_t* name, int32_t type) {
        auto* map = new SMapData;
        map->m_dwMapID = id;
        map->m_strMapName = name;
        map->m_eInstanceType = type;
        m_pMaps->m_vecMapData.PushBack(map);
    }
    // 'count' members, "M0".. at positions 0.., ranks 'rank', online on map 100.
    void Members(int32_t count, int32_t rank = 5) {
        CGuildInfo* info = m_pGuild->m_pGuildInfo.get();
        info->m_wMemberCount = uint16_t(count);
        for (int32_t p = 0; p < CGuildInfo::kMaxMembers; ++p) {
            info->m_apMembers[p].reset();
            if (p >= count) continue;
            auto m = std::make_unique<SGuildMemberInfo>();
            m->m_qwMemberId = 0x1000 + uint64_t(p);
            m->m_strName = KBasicString(std::u16string_view(u"M" + SocialU16(std::to_string(p))));
            m->m_nRank = rank;
            m->m_byOnline = 1;
            m->m_dwMapID = 100;
            info->m_apMembers[p] = std::move(m);
        }
    }
    std::vector<SSentGameMessage> Sent26() { return SentOf(26); }
    int32_t State(KButtonBase* b) { return b->m_nButtonState; }
    KSubGuildLine* Line(int i) { return m_pPage->m_vecLines[size_t(i)]; }
    static std::vector<uint8_t> Notify(uint8_t ext, uint8_t first, uint8_t second) {
        std::vector<uint8_t> p(12, 0);
        p[0] = ext;
        p[2] = first;
        p[3] = second;
        return p;
    }

    CGuildManager* m_pGuild = nullptr;
    CMapManager* m_pMaps = nullptr;
    KOrvanSocialDlg* m_pSocial = nullptr;
    KGuildPage* m_pPage = nullptr;
};

TEST_F(GuildPageTest, TheLayoutGivesTheLinesButtonsAndLabels) {
    EXPECT_EQ(m_pPage->PageSize(), 5);
    EXPECT_NE(m_pPage->m_pPrevBtn, nullptr);
    EXPECT_NE(m_pPage->m_pCloseBtn, nullptr);
    EXPECT_NE(m_pPage->m_pSortBox, nullptr);
    EXPECT_NE(m_pPage->m_pCountLabel, nullptr);
    ASSERT_EQ(m_pPage->m_pSortBox->GetCount(), 5);
}

TEST_F(GuildPageTest, SetNowPageClampsAndNamesThePages) {
    struct Case {
        int32_t members, asked, page;
        const char16_t* text;
        int32_t prev, next;
    } cases[] = {
        {0, 0, 0, u"<16081>1 / 0", 2, 2},     {0, 3, 0, u"<16081>1 / 0", 2, 2},
        {5, 0, 0, u"<16081>1 / 1", 2, 2},     {5, 1, 0, u"<16081>1 / 1", 2, 2},
        {6, 1, 1, u"<16081>2 / 2", 0, 2},     {6, -1, 0, u"<16081>1 / 2", 2, 0},
        {300, 59, 59, u"<16081>60 / 60", 0, 2}, {300, 500, 59, u"<16081>60 / 60", 0, 2},
        {300, 30, 30, u"<16081>31 / 60", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, page " << c.asked);
        Members(c.members);
        m_pPage->SetNowPage(c.asked);
        EXPECT_EQ(m_pPage->m_nPage, c.page);
        EXPECT_EQ(Text(m_pPage->m_strPage), c.text);
        EXPECT_EQ(State(m_pPage->m_pPrevBtn), c.prev);
        EXPECT_EQ(State(m_pPage->m_pNextBtn), c.next);
    }
}

TEST_F(GuildPageTest, TheLinesShowThePageAndTheSelectionSurvivesPaging) {
    Members(7);
    m_pGuild->m_pGuildInfo->m_wOnlineCount = 4;
    m_pGuild->m_pGuildInfo->m_wMemberLimit = 40;
    m_pPage->UpdateMemberData();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Line(i)->IsHidden()) << i;
        EXPECT_EQ(Text(Line(i)->m_astrText[KSubGuildLine::eName]), u"M" + SocialU16(std::to_string(i)));
    }
    EXPECT_EQ(Text(m_pPage->m_strOnline), u"<16314>4");
    EXPECT_TRUE(std::u16string(m_pPage->m_strCountText.View()).ends_with(u"7 / 40"));
    // The second line: position 1. Paging forward shows two lines and no
    // highlight; back again the highlight returns.
    m_pPage->OnCommand((29u << 16) | 1u, 1);
    EXPECT_EQ(m_pPage->m_nSelectMember, 1);
    EXPECT_EQ(Line(1)->m_bSelected, 1);
    m_pPage->OnBtnNextPage();
    EXPECT_EQ(m_pPage->m_nPage, 1);
    EXPECT_FALSE(Line(0)->IsHidden());
    EXPECT_FALSE(Line(1)->IsHidden());
    EXPECT_TRUE(Line(2)->IsHidden());
    EXPECT_EQ(Text(Line(1)->m_astrText[KSubGuildLine::eName]), u"M6");
    EXPECT_EQ(m_pPage->m_nSelectMember, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Line(i)->m_bSelected, 0) << i;
    EXPECT_EQ(State(m_pPage->m_pDelBtn), 2);
    EXPECT_EQ(State(m_pPage->m_pWhisperBtn), 2);
    // A line on page 2 selects position page size + line.
    m_pPage->OnCommand((29u << 16) | 1u, 1);
    EXPECT_EQ(m_pPage->m_nSelectMember, 6);
    m_pPage->OnBtnPrevPage();
    EXPECT_EQ(m_pPage->m_nPage, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Line(i)->m_bSelected, 0) << i;
    // Paging once sends one page message each; past the end sends nothing.
    const auto sent = Sent26();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (SSentGameMessage{2, 26, 62, Notify(28, 1, 0)}));
    EXPECT_EQ(sent[1], (SSentGameMessage{2, 26, 62, Notify(28, 0, 0)}));
    Sent().Clear();
    m_pPage->OnBtnPrevPage();
    EXPECT_TRUE(Sent26().empty());
    // No members: every line hidden, the selection gone.
    Members(0);
    m_pPage->UpdateMemberData();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Line(i)->IsHidden()) << i;
    EXPECT_EQ(m_pPage->m_nSelectMember, -1);
    EXPECT_EQ(Text(m_pPage->m_strPage), u"<16081>1 / 0");
}

TEST_F(GuildPageTest, ButtonsFollowTheSelectionRankRightsAndUIBlock) {
    struct Case {
        const char* what;
        int32_t myRank, memberRank;
        uint16_t rights;
        int32_t select, block;
        int32_t invite, expel, whisper;
    } cases[] = {
        {"no selection", 1, 3, 8 | 16, -1, 0, 0, 2, 2},
        {"may invite and expel a lower rank", 1, 3, 8 | 16, 2, 0, 0, 0, 0},
        {"equal rank is not expelled", 3, 3, 8 | 16, 2, 0, 0, 2, 0},
        {"higher rank is not expelled", 4, 3, 8 | 16, 2, 0, 0, 2, 0},
        {"no expel right", 1, 3, 8, 2, 0, 0, 2, 0},
        {"no invite right", 1, 3, 16, 2, 0, 2, 0, 0},
        {"no rank", 6, 3, 8 | 16, 2, 0, 2, 2, 0},
        {"ui blocked keeps whisper off", 1, 3, 8 | 16, 2, 1, 0, 0, 2},
        {"selection on another page", 1, 3, 8 | 16, 6, 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Members(7, c.memberRank);
        for (uint16_t& r : m_pGuild->m_pGuildInfo->m_awRankRight) r = c.rights;
        m_pGuild->m_nRank = c.myRank;
        m_pPage->SetUIBlock(c.block);
        m_pPage->SetNowPage(0);
        m_pPage->m_nSelectMember = c.select;
        m_pPage->UpdateMemberData();
        EXPECT_EQ(State(m_pPage->m_pAddBtn), c.invite);
        EXPECT_EQ(State(m_pPage->m_pDelBtn), c.expel);
        EXPECT_EQ(State(m_pPage->m_pWhisperBtn), c.whisper);
        EXPECT_EQ(State(m_pPage->m_pCloseBtn), 0);
    }
    m_pPage->SetUIBlock(0);
    EXPECT_EQ(State(m_pPage->m_pWhisperBtn), 0);
}

TEST_F(GuildPageTest, LineTextsByStateMapAndChannel) {
    struct Case {
        const char* what;
        uint8_t online;
        uint32_t map;
        uint16_t channel;
        uint32_t lastOnline;
        const char16_t* advice;
        const char16_t* row2;
        const char16_t* row3;
    } cases[] = {
        {"online, other map", 1, 100, 3, 0, u"", u"Ann<3023>[<16067>4]", u"[<16066>20][][Field][<3030>0]"},
        {"advice in brackets", 1, 100, 0, 0, u"hi", u"Ann[hi]<3023>[<16067>1]", u"[<16066>20][][Field][<3030>0]"},
        {"channel 255 shows none", 1, 100, 255, 0, u"", u"Ann<3023>", u"[<16066>20][][Field][<3030>0]"},
        {"map type 1", 1, 200, 2, 0, u"", u"Ann<3023>[<9015>]", u"[<16066>20][][Arena][<3030>0]"},
        {"map type 12", 1, 300, 2, 0, u"", u"Ann<3023>[<9015>]", u"[<16066>20][][Town][<3030>0]"},
        {"offline, no time", 0, 100, 2, 0, u"", u"Ann<3024>", u"[<16066>20][]"},
        {"offline, a date", 0, 100, 2, 24 * 32, u"", u"Ann<3024>", u"[<16066>20][]<3122>2008/2/2"},
        {"online, unknown map", 1, 999, 2, 0, u"", u"Ann", u"[<16066>20][]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SGuildMemberInfo m;
        m.m_strName = KBasicString(u"Ann");
        m.m_strComment = KBasicString(u"note");
        m.m_strAdvice = KBasicString(std::u16string_view(c.advice));
        m.m_nRank = 2;
        m.m_byLevel = 20;
        m.m_byOnline = c.online;
        m.m_dwMapID = c.map;
        m.m_wLineNumber = c.channel;
        m.m_dwLastValue = c.lastOnline;
        KLogCapture log;
        Line(0)->UpdateMemberData(m);
        EXPECT_EQ(Text(Line(0)->Row(0)), u"R2   note");
        EXPECT_EQ(Text(Line(0)->Row(1)), c.row2);
        EXPECT_EQ(Text(Line(0)->Row(2)), c.row3);
        EXPECT_EQ(Text(Line(0)->m_pSpellTile->AccessCutPic()->m_strPicName),
                  c.online ? u"NSOCIAL.SOC017" : u"SOCIAL.SOC023");
        EXPECT_EQ(Line(0)->m_nRank, 2);
    }
}

// The player menu opened on a line names the selected member with the
// online byte of his record as it came: a byte the line shows as online
// (any non-zero one) opens the menu of an online player too.
TEST_F(GuildPageTest, TheMenuRequestCarriesTheMembersOnlineByte) {
    Members(3);
    for (uint8_t online : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(online));
        m_pGuild->m_pGuildInfo->m_apMembers[1]->m_byOnline = online;
        m_pPage->SetItemSelect(1);
        const SPopupMenuData request = m_pPage->MenuRequest();
        EXPECT_EQ(request.m_byTargetOnline, online);
        EXPECT_EQ(request.m_dwTargetIdLow, 0x1001u);
        EXPECT_EQ(Text(request.m_strTargetName), u"M1");
    }
}

TEST_F(GuildPageTest, ShowingSortingAndDoubleClickTalkToTheServerAndTheDetailWindow) {
    Members(7);
    auto* view = static_cast<KOrvanGuildMemberStateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuildMemberStateDlg", 0, 0, 200, 200, 2, 0, 0));
    ASSERT_NE(view, nullptr);
    m_pPage->OnShowWindow(1);
    ASSERT_EQ(Sent26().size(), 1u);
    EXPECT_EQ(Sent26()[0], (SSentGameMessage{2, 26, 62, Notify(46, 1, 0)}));
    Sent().Clear();
    m_pPage->OnBtnNextPage();
    Sent().Clear();
    // The sort box: one sort message, back to page 0.
    m_pPage->OnCommand(0x10005u, intptr_t((101u << 16) | 3u));
    ASSERT_EQ(Sent26().size(), 1u);
    EXPECT_EQ(Sent26()[0], (SSentGameMessage{2, 26, 62, Notify(51, 0, 3)}));
    EXPECT_EQ(m_pPage->m_nSortType, 3);
    EXPECT_EQ(m_pPage->m_nPage, 0);
    Sent().Clear();
    {
        KLogCapture log;
        m_pPage->OnCommand(0x10005u, intptr_t((101u << 16) | 5u));  // past the entries
        EXPECT_TRUE(Sent26().empty());
        EXPECT_EQ(m_pPage->m_nSortType, 3);
    }
    // A double click: the member in the detail window, shown locked.
    m_pPage->OnCommand((29u << 16) | 3u, 2);
    EXPECT_EQ(view->m_Member.m_qwMemberId, 0x1002u);
    EXPECT_EQ(UI().Manager()->IsLockedDialog(KOrvanGuildMemberStateDlg::kKind), 1);
    // Hiding tells the server the page is gone, once: the window's hide
    // reaches the page a second time, and a page never shown says nothing.
    m_pPage->OnShowWindow(0);
    m_pPage->OnShowWindow(0);
    ASSERT_EQ(Sent26().size(), 1u);
    EXPECT_EQ(Sent26()[0], (SSentGameMessage{2, 26, 62, Notify(46, 0, 0)}));
}

// The view notice carries the shown flag and the page the list is on.
TEST_F(GuildPageTest, TheViewNoticeCarriesTheShownFlagAndTheCurrentPage) {
    Members(7);
    m_pPage->m_nPage = 1;
    Sent().Clear();
    m_pPage->SendShowUIUpdate(1);
    m_pPage->SendShowUIUpdate(0);
    ASSERT_EQ(Sent26().size(), 2u);
    EXPECT_EQ(Sent26()[0], (SSentGameMessage{2, 26, 62, Notify(46, 1, 1)}));
    EXPECT_EQ(Sent26()[1], (SSentGameMessage{2, 26, 62, Notify(46, 0, 1)}));
}

TEST_F(GuildPageTest, BadRecordsAndCommandsAreLoggedNotFatal) {
    Members(3);
    m_pPage->UpdateMemberData();
    {
        KLogCapture log;
        EXPECT_EQ(m_pPage->OnCommand((29u << 16) | 1u, 5), 0);  // sub id past the page
        EXPECT_EQ(m_pPage->OnCommand((29u << 16) | 3u, 9), 0);
        EXPECT_NE(log.Dump().find("OUT OF RANGE"), std::string::npos);
    }
    EXPECT_EQ(m_pPage->m_nSelectMember, -1);
    // A rank of 6 or more: empty rank name, no rank for the expel test.
    SGuildMemberInfo m;
    m.m_strName = KBasicString(u"Odd");
    m.m_nRank = 9;
    {
        KLogCapture log;
        Line(0)->UpdateMemberData(m);
    }
    EXPECT_EQ(Text(Line(0)->m_astrText[KSubGuildLine::eRank]), u"");
    EXPECT_EQ(Line(0)->m_nRank, 6);
    // The rank is stored before an unknown map ends the update early.
    m.m_nRank = 4;
    m.m_byOnline = 1;
    m.m_dwMapID = 12345;
    {
        KLogCapture log;
        Line(0)->UpdateMemberData(m);
    }
    EXPECT_EQ(Line(0)->m_nRank, 4);
    EXPECT_EQ(Text(Line(0)->m_astrText[KSubGuildLine::eMap]), u"");
    // Lookup by id reads the table; an empty position in the count is skipped.
    m_pGuild->m_pGuildInfo->m_apMembers[1].reset();
    EXPECT_EQ(m_pPage->GetMemberInfoByUID(0x1002)->m_strName, KBasicString(u"M2"));
    EXPECT_EQ(m_pPage->GetMemberInfoByUID(0x1001), nullptr);
    EXPECT_EQ(m_pPage->GetMemberInfo(300), nullptr);
    m_pGuild->m_bHasGuild = 0;
    EXPECT_EQ(m_pPage->GetMemberSize(), 0);
    EXPECT_EQ(m_pPage->GetMemberInfoByUID(0x1002), nullptr);
}

// The page takes the line clicks, the menu choice and its sort box's
// change; any other command ends at the page, never in the window it sits
// in.
TEST_F(GuildPageTest, CommandsThePageDoesNotTakeEndAtThePage) {
    Members(3);
    m_pPage->UpdateMemberData();
    auto* host = static_cast<KTestWindow*>(m_pSocial->AddClientWindow(u"KTestWindow", 0, 0, 10, 10, 0, 1));
    ASSERT_NE(host, nullptr);
    ValueScope<KWindowBase*> parent(m_pPage->m_pParent, host);
    const struct {
        const char* what;
        uint32_t command;
        intptr_t param;
    } cases[] = {
        {"a line's unknown event", (29u << 16) | 5u, 1},
        {"a menu choice's other event", (30u << 16) | 2u, 1},
        {"a selection change of another box", 0x10005u, intptr_t((7u << 16) | 1u)},
        {"the bare menu-choice word", 6u, 1},
        {"an unknown sub-command", (44u << 16) | 1u, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host->m_uLastCommand = 0;
        EXPECT_EQ(m_pPage->OnCommand(c.command, c.param), 0);
        EXPECT_EQ(host->m_uLastCommand, 0u);
    }
    EXPECT_EQ(m_pPage->OnCommand((29u << 16) | 1u, 2), 1);
    EXPECT_EQ(m_pPage->m_nSelectMember, 2) << "a line click still selects";
}

TEST_F(GuildPageTest, AShortLayoutBindsWhatItGives) {
    auto* page = static_cast<KGuildPage*>(m_pSocial->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1));
    for (int i = 0; i < 3; ++i) page->AddClientWindow(u"KSubGuildLine", 0, 0, 400, 28, 0, 1);
    KLogCapture log;
    page->InitWindow();
    EXPECT_EQ(page->PageSize(), 3);
    EXPECT_EQ(page->m_pPrevBtn, nullptr);
    Members(7);
    page->UpdateMemberData();
    page->OnBtnNextPage();
    page->RefreshButtonState();
    page->SetUIBlock(1);
    page->OnDelMember();
    page->OnSecretTalk();
    EXPECT_EQ(page->m_nPage, 1);
}

// A line draws its member's online-state icon, 15 x 15 beside the second
// row, then its rows, and over them its selection mark at the line's own
// corner, wherever the layout placed the mark. The icon is the line's own
// picture: the cut rectangle the layout gives the line stays.
TEST_F(GuildPageTest, ALineDrawsItsStateIconAndItsMarkOverItsRows) {
    Members(7);
    m_pGuild->m_pGuildInfo->m_apMembers[1]->m_byOnline = 0;
    const char* layouts[] = {
        "<Child X=\"0\" Y=\"0\" Width=\"400\" Height=\"28\" SubID=\"0\" CutPicX=\"30\" CutPicY=\"45\" "
        "CutPicWidth=\"15\" CutPicHeight=\"15\"/>",
        "<Child X=\"0\" Y=\"30\" Width=\"400\" Height=\"28\" SubID=\"1\" CutPicX=\"60\" CutPicY=\"15\" "
        "CutPicWidth=\"15\" CutPicHeight=\"15\"/>",
    };
    for (int i = 0; i < 2; ++i) {
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, layouts[i], u"guild line"));
        ASSERT_EQ(Line(i)->XMLSetProperties(document.RootElement()), 1);
    }
    KSubGuildLine* line = Line(1);
    line->AddClientWindow(u"KWindowBase", 50, 10, 300, 20, 0, 1);
    KWindowBase* select = line->AddClientWindow(u"KWindowBase", 60, 12, 300, 20, 0, 1);
    ASSERT_TRUE(GiveBackPicture(select, u"NSOCIAL.SELECT"));
    line->InitWindow();
    m_pSocial->ShowWindow(eShow_Show, 0);
    m_pPage->ShowWindow(eShow_Show, 0);
    m_pPage->UpdateMemberData();
    m_pPage->SetItemSelect(1);
    EngineTestRenderer renderer;
    Line(0)->RenderWindow(KPoint{0, 0}, 1);
    line->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(TilePlaces(renderer, u"NSOCIAL.SOC017"), (std::vector<std::pair<double, double>>{{4, 20}}));
    EXPECT_EQ(TilePlaces(renderer, u"SOCIAL.SOC023"), (std::vector<std::pair<double, double>>{{4, 50}}));
    const struct {
        const char* what;
        const char16_t* icon;
        double cutX, cutY;
    } icons[] = {{"online", u"NSOCIAL.SOC017", 30, 45}, {"offline", u"SOCIAL.SOC023", 60, 15}};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.what);
        int drawn = 0;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != icon.icon) continue;
            ++drawn;
            EXPECT_EQ(call.args[0], icon.cutX);
            EXPECT_EQ(call.args[1], icon.cutY);
            EXPECT_EQ(call.args[4], 15.0);
            EXPECT_EQ(call.args[5], 15.0);
            EXPECT_EQ(call.args[6], 1.0) << "drawn at the cut's own size";
            EXPECT_EQ(call.args[7], 1.0);
        }
        EXPECT_EQ(drawn, 1);
    }
    EXPECT_TRUE(DrewTileAt(renderer, u"NSOCIAL.SELECT", 0, 30));
    size_t lastText = 0, mark = 0;
    for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i) {
        const auto& call = renderer.m_vecCalls[i];
        if (call.name == "DrawText") lastText = i;
        if (call.name == "DrawTileName" && call.text == u"NSOCIAL.SELECT") mark = i;
    }
    EXPECT_GT(mark, lastText) << "the mark is drawn over the rows";
}

// The page draws its back picture over the social window in the cache pass,
// its caption, and while debug output is on the member count, the records
// held and the player's guild id at its right edge, in the offline grey.
TEST_F(GuildPageTest, ThePageDrawsItsBackOverTheWindowAndItsDebugLines) {
    Members(3);
    m_pGuild->m_pGuildInfo->m_apMembers[2].reset();
    m_Player.m_qwGuildID = 77;
    ASSERT_TRUE(GiveBackPicture(m_pPage, u"NGUILD.PAGE"));
    m_pSocial->ShowWindow(eShow_Show, 0);
    m_pPage->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    m_pPage->RenderWindow(KPoint{0, 0}, 1);
    const STileExtent back = TileExtent(renderer, u"NGUILD.PAGE");
    EXPECT_NEAR(back.right, 460.0, 0.01) << "the social window's width";
    EXPECT_NEAR(back.bottom, 500.0, 0.01);
    auto debugLines = [&] {
        std::vector<std::u16string> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text.rfind(u"(Debug)", 0) == 0) out.push_back(call.text);
        return out;
    };
    EXPECT_TRUE(debugLines().empty()) << "debug output off";
    DebugLevel().Set(kDebugMessageLevelOn);
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(debugLines(), (std::vector<std::u16string>{u"(Debug)人數:3, 已讀取:2", u"(Debug)GuildID:77"}));
    // In a faded window the caption stays opaque white and the debug lines
    // opaque grey; only the back picture takes the page's alpha.
    m_pPage->UpdateGuildName(KBasicString(u"Owls"));
    m_pPage->m_byAlphaMode = 2;
    m_pPage->m_byAlphaLevel = 90;
    m_pPage->m_bNeedCalculateAlpha = 1;
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{0, 0}, 0);
    size_t caption = 0, debug = 0;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text.size() >= 4 && call.text.compare(call.text.size() - 4, 4, u"Owls") == 0) {
            ++caption;
            EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu) << "the caption, opaque white";
            EXPECT_EQ(call.args[0], 7.0);
            EXPECT_EQ(call.args[1], 10.0);
        }
        if (call.text.rfind(u"(Debug)", 0) == 0) {
            ++debug;
            EXPECT_EQ(uint32_t(call.args[2]), 0xFF82828Cu) << "a debug line, opaque grey";
        }
    }
    EXPECT_EQ(caption, 1u);
    EXPECT_EQ(debug, 2u);
}

}  // namespace

// The server's notices that hand the player a question: the name of a new
// guild (62/65) opens the guild page's name input, the member limit (62/73)
// asks whether to expand it, and a closed guild function (62/93) says so and
// ends the NPC's function view.
TEST_F(GuildPageTest, NoticesOpenTheNameInputAskForTheExpansionAndEndTheNpcFunction) {
    auto* input = static_cast<KOrvanPopupInputDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanPopupInputDlg", 0, 0, 300, 120, 2, 0, 0));
    ASSERT_NE(input, nullptr);
    auto notice = [this](uint8_t code) {
        SocialPayload payload(4);
        payload.U8(0, code);
        return Send(26, 62, payload);
    };
    EXPECT_EQ(notice(65), 0);
    EXPECT_EQ(input->m_pfnCallback, &SSocialWindowHooks::GuildNameInput);
    EXPECT_EQ(input->m_pCallbackOwner, static_cast<void*>(m_pSocial));

    m_Player.m_bConfirmBoxOpen = 0;
    EXPECT_EQ(notice(73), 0);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1) << "the expansion question is open";
    m_Player.m_bConfirmBoxOpen = 0;

    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 200, 2, 1, 1), nullptr);
    m_Player.m_vecNpcFuncViewRequest.Resize(0);
    EXPECT_EQ(notice(93), 0);
    EXPECT_TRUE(Shown(18441));
    ASSERT_EQ(m_Player.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_Player.m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{3, 112, 0}));
}

// An expulsion puts the guild page on the page the server names, when it
// has that many, without a selection; the main player's own expulsion, the
// guild's dismissal and his leaving disable the quest log's guild missions
// and clear the pawn's guild flag and UID, and the last two end a guild NPC
// window still shown.
TEST_F(GuildPageTest, ExpulsionsPageTheListAndLeavingEndsTheGuildMissionsAndTheNpcWindow) {
    Members(12);  // three pages of five
    auto expel = [this](const std::u16string& name, uint8_t page) {
        SocialPayload payload(38);
        payload.U8(0, 12).U8(2, page).Text(4, name);
        return Send(26, 63, payload);
    };
    m_pPage->SetItemSelect(3);
    EXPECT_EQ(expel(u"M7", 1), 0);
    EXPECT_EQ(m_pPage->m_nPage, 1);
    EXPECT_EQ(m_pPage->m_nSelectMember, -1);
    m_pPage->SetItemSelect(6);
    EXPECT_EQ(expel(u"M8", 3), 0);
    EXPECT_EQ(m_pPage->m_nPage, 1) << "page 3 is past the three pages";
    EXPECT_EQ(m_pPage->m_nSelectMember, -1);

    auto* log = static_cast<KOrvanRecordDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRecordDlg", 0, 0, 420, 500, 2, 0, 0));
    ASSERT_NE(log, nullptr);
    auto* guildMissions = static_cast<KButtonBase*>(log->AddClientWindow(u"KButton", 0, 0, 60, 20, 0, 1));
    ASSERT_NE(guildMissions, nullptr);
    log->m_pSwitchBtn[2] = guildMissions;
    auto* npc = static_cast<KOrvanGuildNPCFuncDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuildNPCFuncDlg", 0, 0, 330, 440, 2, 0, 0));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 200, 2, 1, 1), nullptr);
    struct Case {
        const char* why;
        uint8_t sub;
        bool npcEnds;
    } const cases[] = {{"expelled", 63, false}, {"dismissed", 5, true}, {"left", 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pGuild->m_bHasGuild = 1;
        m_Player.GuildState().m_bInGuild = 1;
        m_Player.m_qwGuildID = 0x77;
        guildMissions->SetButtonDefaultState(0);
        npc->ShowWindow(eShow_Show, 0);
        int result = -1;
        if (c.sub == 63) {
            result = expel(u"Hero", 0);
        } else if (c.sub == 5) {
            result = Send(26, 5, SocialPayload(4));
        } else {
            SocialPayload payload(34);
            payload.Text(0, u"Hero");
            result = Send(26, 7, payload);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m_pGuild->m_bHasGuild, 0);
        EXPECT_EQ(m_Player.m_qwGuildID, 0u);
        EXPECT_EQ(m_Player.GuildState().m_bInGuild, 0) << "the head plate no longer shows the guild";
        EXPECT_EQ(guildMissions->m_nButtonState, 2) << "the guild mission page is disabled";
        EXPECT_EQ(npc->IsHidden(), c.npcEnds);
    }
}

// A new leader rebuilds the chat window's chat-type menu: on a country-war
// map the war command entry opens for the leader of a leading guild.
TEST_F(GuildPageTest, ANewLeaderReopensTheWarCommandEntryOfTheChatMenu) {
    Singletons().Fresh<CChatManager>();
    m_Player.m_pNowMapData = m_pMaps->m_vecMapData[2];  // "Town", a country-war map
    static const uint64_t leading[6] = {0x77, 0, 0, 0, 0, 0};
    ValueScope<const uint64_t* (*)()> guilds(SCountryWarHooks::s_pfnLeadingGuildIds, [] { return leading; });
    ValueScope<int32_t (*)()> country(SCountryWarHooks::s_pfnCountryIndex, [] { return 0; });
    m_Player.m_qwGuildID = 0x77;
    m_pGuild->m_pGuildInfo->m_strLeaderName = KBasicString(u"Ann");
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    ASSERT_NE(chat, nullptr);
    chat->RefreshChannelTypeMenu(1, 1);
    auto entry = [chat](int32_t id) -> SMenuItem* {
        KMenuItemData* menu = chat->ChatTypeMenu();
        for (int32_t i = 0; menu && i < KMenuItemData::kMaxItems; ++i)
            if (menu->m_pItems[i].m_nCmdID == id) return &menu->m_pItems[i];
        return nullptr;
    };
    ASSERT_NE(entry(0xE0), nullptr);
    ASSERT_EQ(entry(0xE0)->m_nEnableState, 2) << "Ann leads";
    SocialPayload leader(52);
    leader.U64(0, 0x1).U64(8, kHeroId).Text(16, u"Hero");
    EXPECT_EQ(Send(26, 10, leader), 0);
    ASSERT_NE(entry(0xE0), nullptr);
    EXPECT_EQ(entry(0xE0)->m_nEnableState, 1) << "the new leader may command";
    EXPECT_EQ(Text(m_pPage->m_strLeaderName), u"Hero") << "the guild page names the new leader";
    m_Player.m_pNowMapData = nullptr;
}

// The guild record (26/11) heads the guild page with the guild's name, its
// leader and level, hides the member state window and, until the player
// has learned it, pops the guide tip about the guild.
TEST_F(GuildPageTest, TheGuildRecordHeadsThePageHidesTheMemberStateAndTipsOnce) {
    auto* view = static_cast<KOrvanGuildMemberStateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuildMemberStateDlg", 0, 0, 200, 200, 2, 0, 0));
    ASSERT_NE(view, nullptr);
    view->ShowWindow(eShow_Show, 0);
    auto* tips = static_cast<KOrvanGuideTipDlg*>(UI().Manager()->CreateKDialog(u"KOrvanGuideTipDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(tips, nullptr);
    ValueScope<KOrvanGuideTipDlg*> tipScope(KOrvansWindowManager::s_pGuideTipDlg, tips);
    auto record = [this] {
        SocialPayload p(1844);
        p.U8(0, 3).U16(8, 2).Text(72, u"Oak").Text(1808, u"Ann");
        return Send(26, 11, p);
    };
    ASSERT_NE(m_pPage->m_pLevelText, nullptr);
    m_pPage->m_pLevelText->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    EXPECT_EQ(record(), 0);
    EXPECT_NE(std::u16string(m_pPage->m_strCaption.View()).find(u"Oak"), std::u16string::npos);
    EXPECT_EQ(Text(m_pPage->m_strLeaderName), u"Ann");
    ASSERT_NE(m_pPage->m_pLevelText, nullptr);
    ASSERT_FALSE(m_pPage->m_pLevelText->m_vecStaticText.IsEmpty());
    EXPECT_NE(std::u16string(m_pPage->m_pLevelText->m_vecStaticText[0]->m_strText.View()).find(u"3"), std::u16string::npos);
    EXPECT_TRUE(view->IsHidden());
    ASSERT_EQ(tips->m_vecTipButtons.size(), 1u);
    EXPECT_EQ(tips->m_vecTipButtons[0].m_pData->m_nHelpStringID, 65013);
    EXPECT_EQ(tips->m_vecTipButtons[0].m_pData->m_strText, KBasicString(u"<14143>"));
    // A player who has learned it gets no tip: the flag is set for real (the
    // player's flag groups exist) and the first tip is read off the queue
    // first (the queue would drop the same tip again as a duplicate).
    m_Player.CreateUnfixDBData();
    ASSERT_EQ(m_Player.SetGameFunctionFlag(0, 14, 1), 0);
    tips->OnCommand(eCmd_LClick, tips->m_vecTipButtons[0].m_pButton->m_nParam);
    ASSERT_TRUE(tips->m_vecTipButtons.empty());
    EXPECT_EQ(record(), 0);
    EXPECT_TRUE(tips->m_vecTipButtons.empty());
}

// A level up (26/39) shows the level on the guild page and tells it through
// 50827, with what the row of the level before asks when all its items are
// known; an item offering names each known item between 3058 and 3060.
TEST_F(GuildPageTest, ALevelUpAndAnItemOfferingTellTheGuild) {
    m_pGuild->m_pGuildInfo->m_strGuildName = KBasicString(u"Oak");
    SGuildLevData row;
    row.anValue[0] = 5;
    row.anValue[1] = 30000;
    row.vecItems = {{901, 2}, {902, 3}, {903, 4}};
    m_pGuild->m_vecLevData = {row, row};
    CItemManager* items = Singletons().Fresh<CItemManager>();
    items->m_arrpItemAttr.resize(1000);
    for (uint32_t id : {901u, 902u, 903u}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->strItemName = KBasicString(id == 901 ? u"Oak log" : id == 902 ? u"Iron" : u"Gem");
        items->m_arrpItemAttr[id] = std::move(attr);
    }
    ASSERT_NE(m_pPage->m_pLevelText, nullptr);
    m_pPage->m_pLevelText->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    SocialPayload up(44);
    up.U8(0, 2).U8(1, 0);
    EXPECT_EQ(Send(26, 39, up), 0);
    ASSERT_NE(m_pPage->m_pLevelText, nullptr);
    ASSERT_FALSE(m_pPage->m_pLevelText->m_vecStaticText.IsEmpty());
    EXPECT_NE(std::u16string(m_pPage->m_pLevelText->m_vecStaticText[0]->m_strText.View()).find(u"2"), std::u16string::npos);
    EXPECT_TRUE(Shown(50827, u"<3099>"));
    EXPECT_TRUE(Shown(50827, u"<3100>")) << "the row of level 1 and its three items are known";
    // With the flag set only the level is told.
    const size_t lines = ChatLines();
    up.U8(1, 1);
    EXPECT_EQ(Send(26, 39, up), 0);
    EXPECT_EQ(ChatLines(), lines + 1);

    m_pGuild->m_pGuildInfo->m_aDonate[0] = {901, 0};
    SocialPayload offer(64);
    offer.U64(0, 0x42).U8(8, 2).Text(10, u"Bob").U32(48, 901).U32(52, 6).U32(56, 999).U32(60, 1);
    EXPECT_EQ(Send(26, 45, offer), 0);
    EXPECT_TRUE(Shown(50827, u"<3058><3059 Oak log>\xFF0C<3060>")) << "item 999 is not in the table";
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_aDonate[0].dwCount, 6u);
}

// A member page of five (26/28) and the main player's new rank (26/15) hide
// the member state window: the line it showed may have changed.
TEST_F(GuildPageTest, AMemberPageAndANewRankHideTheMemberStateWindow) {
    auto* view = static_cast<KOrvanGuildMemberStateDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGuildMemberStateDlg", 0, 0, 200, 200, 2, 0, 0));
    ASSERT_NE(view, nullptr);
    view->ShowWindow(eShow_Show, 0);
    SocialPayload page(8);
    page.U16(2, 3).U16(6, 100);
    EXPECT_EQ(Send(26, 28, page), 0);
    EXPECT_TRUE(view->IsHidden());
    view->ShowWindow(eShow_Show, 0);
    SocialPayload rank(8);
    rank.U8(1, 51).U32(4, 2);
    EXPECT_EQ(Send(26, 15, rank), 0);
    EXPECT_TRUE(view->IsHidden());
}

// An invitation (26/2) to a player playing a mini-game is answered 2 (not
// now) at once, without a box; otherwise the box asks him.
TEST_F(GuildPageTest, AnInvitationDuringAMiniGameIsAnsweredAtOnce) {
    m_pGuild->m_bHasGuild = 0;
    SocialPayload invite(76);
    invite.U64(0, 0x777).Text(8, u"Bob").Text(42, u"Oak");
    {
        ValueScope<bool (*)()> playing(SMiniGameHooks::s_pfnPlayingMiniGame, [] { return true; });
        EXPECT_EQ(Send(26, 2, invite), 0);
        EXPECT_EQ(m_pGuild->m_bInviteBoxOpen, 0);
        const auto sent = Sent26();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].byCmdType, 3);
        ASSERT_GE(sent[0].payload.size(), 2u);
        EXPECT_EQ(sent[0].payload[1], 2) << "cannot answer now";
    }
    Sent().Clear();
    ValueScope<bool (*)()> idle(SMiniGameHooks::s_pfnPlayingMiniGame, [] { return false; });
    EXPECT_EQ(Send(26, 2, invite), 0);
    EXPECT_TRUE(Sent26().empty());
    EXPECT_EQ(m_pGuild->m_bInviteBoxOpen, 1);
    m_pGuild->m_bInviteBoxOpen = 0;
    m_Player.m_bConfirmBoxOpen = 0;
}

// A second invitation that arrives while the first one's box is still open
// is answered 2 (not now) at once by the invitation handler, naming the
// second guild; the open box stays.
TEST_F(GuildPageTest, AnInvitationWhileAnotherBoxIsOpenIsAnsweredNotNow) {
    m_pGuild->m_bHasGuild = 0;
    ValueScope<bool (*)()> idle(SMiniGameHooks::s_pfnPlayingMiniGame, [] { return false; });
    m_pGuild->m_bInviteBoxOpen = 1;
    SocialPayload invite(76);
    invite.U64(0, 0x888).Text(8, u"Cid").Text(42, u"Elm");
    CMessageReader reader(invite.Bytes().data(), invite.Bytes().size());
    EXPECT_EQ(m_pGuild->S2CAddGuildMember(reader), 0);
    const auto sent = Sent26();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byCmdType, 3);
    ASSERT_GE(sent[0].payload.size(), 12u);
    EXPECT_EQ(sent[0].payload[1], 2) << "cannot answer now";
    EXPECT_EQ(sent[0].payload[4], 0x88) << "the second guild's UID";
    EXPECT_EQ(m_pGuild->m_bInviteBoxOpen, 1);
    m_pGuild->m_bInviteBoxOpen = 0;
}

// Another kind of confirmation box open (the player's shared box flag set)
// does not hold an invitation back: its box is shown and nothing is
// answered yet. The invitation box marks only its own flag, so the shared
// flag is left as it was, set or clear.
TEST_F(GuildPageTest, AnInvitationIsShownWhileAnotherConfirmationBoxIsOpen) {
    m_pGuild->m_bHasGuild = 0;
    ValueScope<bool (*)()> idle(SMiniGameHooks::s_pfnPlayingMiniGame, [] { return false; });
    SocialPayload invite(76);
    invite.U64(0, 0x777).Text(8, u"Bob").Text(42, u"Oak");
    for (const int32_t shared : {1, 0}) {
        SCOPED_TRACE(shared);
        Sent().Clear();
        m_pGuild->m_bInviteBoxOpen = 0;
        m_Player.m_bConfirmBoxOpen = shared;
        EXPECT_EQ(Send(26, 2, invite), 0);
        EXPECT_TRUE(Sent26().empty()) << "no answer 2: the box asks";
        EXPECT_EQ(m_pGuild->m_bInviteBoxOpen, 1);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, shared);
    }
    m_pGuild->m_bInviteBoxOpen = 0;
    m_Player.m_bConfirmBoxOpen = 0;
}
