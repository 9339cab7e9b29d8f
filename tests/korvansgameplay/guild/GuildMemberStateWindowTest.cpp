// The guild member window: the rank choice by rights, the field locks,
// the edits it accepts, what OK sends, and the main player's own texts for
// the information page.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "base/PopupCallbackData.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanSocialDlg.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "ui/KComboBox.h"
#include "ui/KOrvanPopupEdit.h"
#include "world/MapManager.h"

namespace {

std::u16string StateText(const KBasicString& s) { return std::u16string(s.View()); }

class GuildMemberStateWindowTest : public SocialFixture {
protected:
    GuildMemberStateWindowTest() : SocialFixture({3023, 3024, 5026, 16066, 16081, 16314}, {}) {
        OpenBridge();
        Singletons().Fresh<CIgnoreWordManager>()->AddChatIgnoreWord(u"Bad");
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        for (int r = 0; r < 6; ++r) m_pGuild->m_astrRankName[r] = KBasicString(std::u16string(u"R") + char16_t(u'0' + r));
        m_pMaps = Singletons().Fresh<CMapManager>();
        auto* map = new SMapData;
        map->m_dwMapID = 100;
        map->m_strMapName = KBasicString(u"Field");
        m_pMaps->m_vecMapData.PushBack(map);
        m_pSocial = static_cast<KOrvanSocialDlg*>(UI().Manager()->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 460, 500, 2, 0, 0));
        m_pSocial->AddClientWindow(u"KGuildPage", 0, 0, 450, 480, 0, 1);
        m_pView = static_cast<KOrvanGuildMemberStateDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGuildMemberStateDlg", 0, 0, 300, 300, 2, 0, 0));
        for (const char16_t* name :
             {u"KWindowBase", u"KButton", u"KButton", u"KOrvanPopupEdit", u"KOrvanPopupEdit", u"KComboBox"})
            m_pView->AddClientWindow(name, 0, 0, 100, 20, 0, 1);
        m_pView->InitWindow();
        Sent().Clear();
    }
    // Member 'id' of rank 'rank' at table position 0.
    SGuildMemberInfo& Member(uint64_t id, int32_t rank) {
        CGuildInfo* info = m_pGuild->m_pGuildInfo.get();
        info->m_wMemberCount = 1;
        info->m_apMembers[0] = std::make_unique<SGuildMemberInfo>();
        SGuildMemberInfo& m = *info->m_apMembers[0];
        m.m_qwMemberId = id;
        m.m_strName = KBasicString(u"Ayla");
        m.m_nRank = rank;
        m.m_dwMapID = 100;
        m.m_byLevel = 12;
        return m;
    }
    void Rights(uint16_t bits) {
        for (uint16_t& r : m_pGuild->m_pGuildInfo->m_awRankRight) r = bits;
    }
    std::vector<std::u16string> Entries() {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < m_pView->m_pRankBox->GetCount(); ++i) {
            KBasicString s;
            m_pView->m_pRankBox->GetString(i, s);
            out.push_back(StateText(s));
        }
        return out;
    }
    static SPopupCallbackData Typed(const std::u16string& text) {
        SPopupCallbackData data;
        data.nResult = 1;
        data.SetText(KBasicString(std::u16string_view(text)));
        return data;
    }

    CGuildManager* m_pGuild = nullptr;
    CMapManager* m_pMaps = nullptr;
    KOrvanSocialDlg* m_pSocial = nullptr;
    KOrvanGuildMemberStateDlg* m_pView = nullptr;
};

// The member's texts are part of the window's cached picture: drawn once
// into it at their places in the window, not again while the cache holds,
// and again after a new member is shown.
TEST_F(GuildMemberStateWindowTest, TheMemberTextsAreDrawnIntoTheCachedPicture) {
    Member(5, 3);
    m_pView->UpdateMemberData(*m_pGuild->m_pGuildInfo->m_apMembers[0]);
    m_pView->MoveToX(100, 0);
    m_pView->MoveToY(50, 0);
    m_pView->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    auto drawn = [&](const std::u16string& text) {
        std::vector<std::pair<double, double>> at;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) at.emplace_back(call.args[0], call.args[1]);
        return at;
    };
    m_pView->RenderWindow(KPoint{0, 0}, 0);
    using At = std::vector<std::pair<double, double>>;
    EXPECT_EQ(drawn(u"Ayla"), (At{{33, 58}}));
    EXPECT_EQ(drawn(u"R3"), (At{{32, 207}}));
    EXPECT_EQ(drawn(u"[Field]"), (At{{32, 259}}));
    renderer.ClearCalls();
    m_pView->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(drawn(u"Ayla").empty()) << "the cached picture holds the texts";
    m_pGuild->m_pGuildInfo->m_apMembers[0]->m_strName = KBasicString(u"Brin");
    m_pView->UpdateMemberData(*m_pGuild->m_pGuildInfo->m_apMembers[0]);
    m_pView->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(drawn(u"Brin"), (At{{33, 58}}));
}

TEST_F(GuildMemberStateWindowTest, TheRankChoiceFollowsRanksAndRights) {
    struct Case {
        const char* what;
        int32_t top, member;
        uint16_t rights;
        std::vector<std::u16string> entries;
        int32_t selected;
    } cases[] = {
        {"rank 1 with bit 4 on rank 3", 1, 3, 4, {u"R2", u"R3", u"R4", u"R5"}, 1},
        {"no bit 4", 1, 3, 0, {u"R3"}, 0},
        {"same rank", 3, 3, 4, {u"R3"}, 0},
        {"higher member", 3, 1, 4, {u"R1"}, 0},
        {"president on rank 5", 0, 5, 4, {u"R1", u"R2", u"R3", u"R4", u"R5"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGuild->m_nRank = c.top;
        Rights(c.rights);
        m_pView->UpdateMemberData(Member(0x55, c.member));
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(m_pView->m_pRankBox->GetCurSel(), c.selected);
        EXPECT_EQ(m_pView->m_nShownRank, c.member);
        EXPECT_EQ(StateText(m_pView->m_strRank), u"R" + std::u16string(1, char16_t(u'0' + c.member)));
        EXPECT_EQ(m_pView->m_bRankChanged, 0);
        EXPECT_EQ(StateText(m_pView->m_strMap), u"[Field]");
    }
    // Picking the first entry of rank 1's list makes the shown rank 2.
    m_pGuild->m_nRank = 1;
    Rights(4);
    m_pView->UpdateMemberData(Member(0x55, 3));
    m_pView->OnCommand(0x10005u, 0);
    EXPECT_EQ(m_pView->m_nShownRank, 2);
    EXPECT_EQ(StateText(m_pView->m_strRank), u"R2");
    EXPECT_EQ(m_pView->m_bRankChanged, 1);
}

TEST_F(GuildMemberStateWindowTest, OkSendsOnlyWhatChangedForTheMemberItShows) {
    m_pGuild->m_nRank = 1;
    Rights(4 | 2);
    m_pView->UpdateMemberData(Member(0x55, 3));
    m_pView->OnOK();
    EXPECT_TRUE(SentOf(26).empty());  // nothing touched
    // Picking the member's own rank sends no change either.
    m_pView->UpdateMemberData(Member(0x55, 3));
    m_pView->OnCommand(0x10005u, 1);
    m_pView->OnOK();
    EXPECT_TRUE(SentOf(26).empty());
    // Another rank and a comment.
    m_pView->UpdateMemberData(Member(0x55, 3));
    m_pView->OnCommand(0x10005u, 3);
    const SPopupCallbackData typed = Typed(u"ok");
    KOrvanGuildMemberStateDlg::UpdateEditMemberComment(m_pView, &typed, int32_t(sizeof(typed)));
    m_pView->OnOK();
    const auto sent = SentOf(26);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].byCmdType, 20);
    EXPECT_EQ(sent[0].payload[1], 5);
    EXPECT_EQ(sent[0].payload[4], 0x55);
    EXPECT_EQ(sent[1].byCmdType, 21);
    EXPECT_EQ(sent[1].payload[0], 0);
    EXPECT_EQ(sent[1].payload[1], 2);
    // The member left the table meanwhile: nothing.
    Sent().Clear();
    m_pView->UpdateMemberData(Member(0x55, 3));
    m_pView->OnCommand(0x10005u, 3);
    m_pGuild->m_pGuildInfo->m_apMembers[0].reset();
    m_pView->OnOK();
    EXPECT_TRUE(SentOf(26).empty());
}

TEST_F(GuildMemberStateWindowTest, FieldLocksAndTheEditsItAccepts) {
    Rights(2);
    m_pGuild->m_nRank = 2;
    // Another member: advice locked; comment editable with bit 2.
    m_pView->UpdateMemberData(Member(0x55, 3));
    EXPECT_EQ(m_pView->m_pAdviceEdit->IsInputLocked(), 1);
    EXPECT_EQ(m_pView->m_pCommentEdit->IsInputLocked(), 0);
    // The president's comment only for the president.
    m_pView->UpdateMemberData(Member(0x55, 0));
    EXPECT_EQ(m_pView->m_pCommentEdit->IsInputLocked(), 1);
    m_pGuild->m_nRank = 0;
    m_pView->UpdateMemberData(Member(0x55, 0));
    EXPECT_EQ(m_pView->m_pCommentEdit->IsInputLocked(), 0);
    // The player's own record: advice editable; an empty advice is taken.
    m_pView->UpdateMemberData(Member(kHeroId, 0));
    EXPECT_EQ(m_pView->m_pAdviceEdit->IsInputLocked(), 0);
    const SPopupCallbackData empty = Typed(u"");
    KOrvanGuildMemberStateDlg::UpdateEditAdviseMsg(m_pView, &empty, int32_t(sizeof(empty)));
    EXPECT_EQ(m_pView->m_bAdviceChanged, 1);
    // A forbidden word is refused with 5026.
    const SPopupCallbackData bad = Typed(u"Bad one");
    KOrvanGuildMemberStateDlg::UpdateEditMemberComment(m_pView, &bad, int32_t(sizeof(bad)));
    EXPECT_EQ(m_pView->m_bCommentChanged, 0);
    EXPECT_TRUE(Shown(5026));
    // A long comment is cut to 32 characters.
    const SPopupCallbackData longText = Typed(std::u16string(40, u'x'));
    KOrvanGuildMemberStateDlg::UpdateEditMemberComment(m_pView, &longText, int32_t(sizeof(longText)));
    EXPECT_EQ(m_pView->m_pCommentEdit->GetWindowText().Length(), 32);
}

TEST_F(GuildMemberStateWindowTest, BadRanksAndMapsAndTheOwnTextsLeaveTheMemberShown) {
    m_pGuild->m_nRank = 1;
    Rights(4);
    {
        KLogCapture log;
        m_pView->UpdateMemberData(Member(0x55, 7));
        EXPECT_EQ(StateText(m_pView->m_strRank), u"");
        m_pView->UpdateComboRank(2, 6);
        m_pView->OnCommand(0x10005u, 9);  // past the entries
        EXPECT_NE(log.Dump().find("OUT OF RANGE"), std::string::npos);
    }
    EXPECT_EQ(m_pView->m_bRankChanged, 0);
    // An unknown map shows no map, not the previous member's.
    m_pView->UpdateMemberData(Member(0x55, 3));
    EXPECT_EQ(StateText(m_pView->m_strMap), u"[Field]");
    SGuildMemberInfo& lost = Member(0x56, 3);
    lost.m_dwMapID = 999;
    m_pView->UpdateMemberData(lost);
    EXPECT_EQ(StateText(m_pView->m_strMap), u"");
    // The main player's own texts come from his record; the window keeps
    // the member it shows.
    auto own = std::make_unique<SGuildMemberInfo>();
    own->m_strName = KBasicString(u"Hero");
    own->m_nRank = 2;
    own->m_byLevel = 30;
    m_pGuild->m_pGuildInfo->m_pOwnMember = std::move(own);
    KBasicString texts[4];
    ASSERT_TRUE(m_pView->OwnDataTexts(texts));
    EXPECT_EQ(StateText(texts[0]), u"Hero");
    EXPECT_EQ(StateText(texts[1]), u"[<16066>30][]");
    EXPECT_EQ(StateText(texts[2]), u"R2");
    EXPECT_EQ(StateText(texts[3]), u"3");
    m_pView->RenderPlayerData(0, 0);
    EXPECT_EQ(m_pView->m_qwMemberId, 0x56u);
    EXPECT_EQ(StateText(m_pView->m_strName), u"Ayla");
}

}  // namespace

// Members leaving the list (notify 48, 49, 50) free the slots from the page
// on and ask for the page again; 48 and 49 hide the member state window
// (the member it shows may be gone), 50 (the member picker's list) leaves
// it and, without a guild record, is a debug line and no log line.
TEST_F(GuildMemberStateWindowTest, MembersLeavingTheListHideTheStateWindowOrRefreshThePicker) {
    const uint8_t bytes[4] = {0, 0, 1, 0};
    using Handler = int (CGuildManager::*)(const uint8_t*, size_t);
    struct SCase {
        uint8_t code;
        Handler handler;
        bool hidden;
        uint8_t extended;  // the request that asks for the page again
    };
    const SCase cases[] = {{48, &CGuildManager::S2CLostMemberListIndex, true, 28},
                           {49, &CGuildManager::S2CLostMemberListIndex2, true, 53},
                           {50, &CGuildManager::S2CLostMemberListIndex_SMS, false, 29}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.code));
        Member(7, 3);
        m_pView->ShowWindow(eShow_Show, 0);
        Sent().Clear();
        CGuildManager* guild = m_pGuild;
        EXPECT_EQ((guild->*c.handler)(bytes, sizeof(bytes)), 0);
        EXPECT_EQ(m_pView->IsHidden(), c.hidden);
        EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[0], nullptr) << "slot 0 freed";
        ASSERT_EQ(Sent().Sent().size(), 1u) << "the page asked again";
        EXPECT_EQ(Sent().Sent()[0].payload.at(0), c.extended);
    }
    m_pGuild->m_pGuildInfo.reset();
    DebugLevel().Set(kDebugMessageLevelOn);
    KLogCapture log;
    EXPECT_EQ(m_pGuild->S2CLostMemberListIndex_SMS(bytes, sizeof(bytes)), -1);
    EXPECT_TRUE(InChat(u"Debug: S2CLostMemberListIndex_SMS() m_pGuildInfo"));
    EXPECT_FALSE(log.Contains(u"m_pGuildInfo is null"));
    for (Handler handler : {cases[0].handler, cases[1].handler}) {
        KLogCapture lines;
        CGuildManager* guild = m_pGuild;
        EXPECT_EQ((guild->*handler)(bytes, sizeof(bytes)), -1);
        EXPECT_TRUE(lines.Contains(u"S2CLostMemberListIndex()ERROR, m_pGuildInfo is null"));
    }
}
