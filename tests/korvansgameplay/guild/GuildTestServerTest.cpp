// The test server's guild answers read by the client's guild manager: the
// member pages of the seven members (26/28 on ext 46 and 28), the guild
// list page (26/50 on ext 44), and a rank change's member state (26/16 on
// 26/20). The two sides are written apart; this holds them together.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GuildWorld.h"
#include "MessageReader.h"
#include "guild/GuildManager.h"

namespace {

class GuildTestServerTest : public GameTestFixture {
protected:
    GuildTestServerTest() {
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        // Joining first: the world answers member requests only to a member.
        std::vector<std::vector<uint8_t>> replies;
        std::vector<uint8_t> join(16, 0);
        join[0] = 2, join[2] = 26, join[3] = 3;
        m_World.React(testserver::Message{join}, kMainId, replies);
    }
    // The world's replies to a 26/62 request with its extended command and
    // bytes 6 and 7, each applied by the manager.
    std::vector<std::vector<uint8_t>> Ask(uint8_t sub, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> m = {2, 0, 26, sub};
        m.insert(m.end(), bytes.begin(), bytes.end());
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_TRUE(m_World.React(testserver::Message{m}, kMainId, replies));
        for (const std::vector<uint8_t>& r : replies) {
            CMessageReader reader(r.data() + 4, r.size() - 4);
            EXPECT_EQ(m_pGuild->ProcRecvGuildCommand(r[3], reader), 0) << "sub " << int(r[3]);
        }
        return replies;
    }
    std::u16string Name(int32_t position) const {
        const SGuildMemberInfo* m = m_pGuild->m_pGuildInfo->m_apMembers[position].get();
        return m ? std::u16string(m->m_strName.View()) : u"(none)";
    }

    static constexpr uint64_t kMainId = 0x0101010101010101ull;
    CGuildManager* m_pGuild = nullptr;
    testserver::GuildWorld m_World;
};

TEST_F(GuildTestServerTest, TheMemberPagesFillTheTableFiveAtATime) {
    // Shown on page 0 (ext 46, 1, 0): five members, seven in all.
    ASSERT_EQ(Ask(62, {46, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}).size(), 1u);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_wMemberCount, 7);
    EXPECT_EQ(Name(0), u"Bob");
    EXPECT_EQ(Name(1), u"Newbie");
    EXPECT_EQ(Name(4), u"Eska");
    EXPECT_EQ(Name(5), u"(none)");
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[1]->m_qwMemberId, kMainId);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[2]->m_dwMapID, 40000u);
    // Hidden (ext 46, 0): nothing comes.
    EXPECT_TRUE(Ask(62, {46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).empty());
    // Page 1 (ext 28, 1): the last two.
    ASSERT_EQ(Ask(62, {28, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}).size(), 1u);
    EXPECT_EQ(Name(5), u"Ayla");
    EXPECT_EQ(Name(6), u"Finn");
    const SGuildMemberInfo& ayla = *m_pGuild->m_pGuildInfo->m_apMembers[5];
    EXPECT_EQ(ayla.m_nRank, 4);
    EXPECT_EQ(std::u16string(ayla.m_strAdvice.View()), u"Hunting");
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[6]->m_byOnline, 0);
    EXPECT_NE(m_pGuild->m_pGuildInfo->m_apMembers[6]->m_dwLastValue, 0u);
}

TEST_F(GuildTestServerTest, TheGuildListAndARankChangeComeBackAsTheClientReadsThem) {
    ASSERT_EQ(Ask(62, {44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).size(), 1u);
    ASSERT_EQ(m_pGuild->m_vecGuildList.size(), 2u);
    EXPECT_EQ(std::u16string(m_pGuild->m_vecGuildList[0].strName.View()), u"Sample Guild");
    EXPECT_EQ(m_pGuild->GetSelectedGuildUID(0), testserver::GuildWorld::kGuildUid);
    EXPECT_EQ(std::u16string(m_pGuild->m_vecGuildList[1].strSecond.View()), u"Cara");
    // Ayla (position 5) made rank 3 (26/20): her record follows (26/16).
    Ask(62, {28, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const uint64_t ayla = testserver::GuildWorld::kFirstMemberId + 5;
    std::vector<uint8_t> rank = {0, 3, 0, 0};
    for (int i = 0; i < 8; ++i) rank.push_back(uint8_t(ayla >> (8 * i)));
    ASSERT_EQ(Ask(20, rank).size(), 1u);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[5]->m_nRank, 3);
}

}  // namespace
