// The guild notices the player reads in the chat: a member coming online or
// going offline is told only while the interface option for it is on, the
// ranking notice stands out in its own light blue, and the member picker's
// messages that cannot be taken show their debug line only while debug
// lines are on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "ValueScope.h"
#include "engine/KGamePlayEngine.h"
#include "guild/GuildManager.h"

namespace {

class GuildNoticeTextsTest : public ItemOperationFixture {
protected:
    GuildNoticeTextsTest()
        : ItemOperationFixture("guildnotices", {84378, 84379, 84380},
                               {{50815, "on %s"}, {50820, "off %s"}, {84377, "rank %s %d %d"}, {50828, "third %d %s"}}) {
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    }
    int Receive(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageReader reader(payload.data(), payload.size());
        return m_pGuild->ProcRecvGuildCommand(sub, reader);
    }
    // Notice 64 of sub command 63: b2 came online, b3 the online count, the
    // member's name at byte 4.
    static std::vector<uint8_t> OnlineNotice(uint8_t online, uint8_t count) {
        std::vector<uint8_t> p(38, 0);
        p[0] = 64;
        p[2] = online;
        p[3] = count;
        const std::u16string name = u"Ann";
        for (size_t i = 0; i < name.size(); ++i) p[4 + 2 * i] = uint8_t(name[i]);
        return p;
    }
    CGuildManager* m_pGuild = nullptr;
};

TEST_F(GuildNoticeTextsTest, AMemberComingAndGoingIsToldOnlyWithItsInterfaceOptionOn) {
    KGamePlayEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    struct SCase {
        int32_t option;
        uint8_t online;
        std::vector<std::u16string> lines;
    } const cases[] = {{1, 1, {u"on Ann"}}, {1, 0, {u"off Ann"}}, {0, 1, {}}, {0, 0, {}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "option " << c.option << " online " << int(c.online));
        engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowGuildMemberLogin] = c.option;
        const size_t before = ChatLines().size();
        ASSERT_EQ(Receive(63, OnlineNotice(c.online, 9)), 0);
        EXPECT_EQ(NewLines(before), c.lines);
        // The online count is kept whether or not the player is told.
        EXPECT_EQ(m_pGuild->m_pGuildInfo->m_wOnlineCount, 9);
        m_pGuild->m_pGuildInfo->m_wOnlineCount = 0;
    }
}

TEST_F(GuildNoticeTextsTest, TheRankingNoticeIsShownInLightBlueWithItsKindsName) {
    for (uint8_t kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(kind));
        std::vector<uint8_t> p(12, 0);
        p[0] = 7;
        p[4] = 42;
        p[8] = kind;
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->Lines().size();
        ASSERT_EQ(Receive(107, p), 0);
        const auto& lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        if (kind > 2) {
            EXPECT_EQ(lines.size(), before);  // other kinds show nothing
            continue;
        }
        ASSERT_EQ(lines.size(), before + 1);
        const std::string expected = "rank s" + std::to_string(84378 + kind) + " 7 42";
        EXPECT_EQ(std::u16string(lines.back().m_strText.View()), std::u16string(expected.begin(), expected.end()));
        EXPECT_EQ(uint32_t(lines.back().m_nColor), 0xFF9696FFu);
    }
}

TEST_F(GuildNoticeTextsTest, TheThirdKindOfferingNamesTheAmountFirstInRegionsThreeAndSeven) {
    std::vector<uint8_t> p(48, 0);
    p[0] = 7;  // another member's offering
    const std::u16string donor = u"Bo";
    for (size_t i = 0; i < donor.size(); ++i) p[10 + 2 * i] = uint8_t(donor[i]);
    p[44] = 25;
    for (int32_t region : {0, 3, 5, 7}) {
        SCOPED_TRACE(::testing::Message() << "region " << region);
        Region().Set(region);
        const size_t before = ChatLines().size();
        ASSERT_EQ(Receive(70, p), 0);
        // The sample text is the amount-first wording; in the name-first
        // order neither conversion meets its kind of argument, and the
        // formatter prints such conversions as written.
        const std::u16string expected = region == 3 || region == 7 ? u"third 25 Bo" : u"third %d %s";
        EXPECT_EQ(NewLines(before), std::vector<std::u16string>{expected});
    }
}

TEST_F(GuildNoticeTextsTest, ThePickersRefusedMessagesShowTheirDebugLineOnlyAtTheirDebugLevel) {
    std::vector<uint8_t> tooMany(8 + 34 * 16, 0);
    tooMany[1] = 16;  // more names than a page of 15
    std::vector<uint8_t> pastCount(8 + 34, 0);
    pastCount[0] = 1;  // page 1: slot 15 of a guild of 3
    pastCount[1] = 1;
    pastCount[2] = 3;
    std::vector<uint8_t> state(16, 0);
    state[1] = 3;  // only type 4 is the picker's
    // The name page (26/29) shows its lines only at debug level 1; the
    // picker's member state (26/13) at every level that shows debug lines.
    struct SCase {
        uint8_t sub;
        std::vector<uint8_t> payload;
        std::u16string line;
        int32_t level;
        bool shown;
    } const cases[] = {
        {29, tooMany, u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS SOCIALMEMBERSELECT_PAGE_MEMBERLISTNUMBER",
         kDebugMessageLevelOff, false},
        {29, tooMany, u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS SOCIALMEMBERSELECT_PAGE_MEMBERLISTNUMBER",
         kDebugMessageLevelOn, false},
        {29, tooMany, u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS SOCIALMEMBERSELECT_PAGE_MEMBERLISTNUMBER", 1,
         true},
        {29, pastCount, u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS wTotalMemberCount", kDebugMessageLevelOff,
         false},
        {29, pastCount, u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS wTotalMemberCount", kDebugMessageLevelOn,
         false},
        {29, pastCount, u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS wTotalMemberCount", 1, true},
        {13, state, u"Debug: CGuildManager::S2CGetGuildMemberState_SMS() GUILD_UPDATEMEMBERINFOTYPE",
         kDebugMessageLevelOff, false},
        {13, state, u"Debug: CGuildManager::S2CGetGuildMemberState_SMS() GUILD_UPDATEMEMBERINFOTYPE",
         kDebugMessageLevelOn, true},
        {13, state, u"Debug: CGuildManager::S2CGetGuildMemberState_SMS() GUILD_UPDATEMEMBERINFOTYPE", 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sub " << int(c.sub) << " level " << c.level);
        DebugLevel().Set(c.level);
        const size_t before = ChatLines().size();
        EXPECT_EQ(Receive(c.sub, c.payload), -1);
        EXPECT_EQ(NewLines(before), c.shown ? std::vector<std::u16string>{c.line} : std::vector<std::u16string>{});
    }
}

}  // namespace
