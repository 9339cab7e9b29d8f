// The team messages the client applies (22/5, 22/40, 22/42, 22/60-62),
// sent as the test server writes them: joining, the member records and
// states by member index with the main player's own record left out of the
// id list, leaving and dismissing, and the messages that break the limits.
#include <gtest/gtest.h>

#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MapWorld.h"
#include "pawn/KPlayerBase.h"
#include "team/TeamManager.h"
#include "team/TeamMessages.h"

namespace {

class TeamPlayer : public KPlayerBase {
public:
    TeamPlayer() {
        m_bDestroyed = 0;
        // Both ids, as the spawn message sets them.
        m_nObjectID = int64_t(kOwnId);
        m_qwObjectId = kOwnId;
    }
    ~TeamPlayer() noexcept(false) override { m_bDestroyed = 1; }
    static constexpr uint64_t kOwnId = 0x0000000100001234ull;
};

using Member = testserver::MapWorld::SMember;

class TeamManagerTest : public GameTestFixture {
protected:
    ~TeamManagerTest() noexcept override {}
    void SetUp() override { m_pTeam = Singletons().Fresh<CTeamManager>(); }
    int Send(const std::vector<uint8_t>& message) {
        CMessageWriter payload;
        if (message.size() > 4) payload.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], payload);
    }
    // Bob leads (index 0), the main player is index 1, Cara index 2.
    static std::vector<Member> Three() {
        return {{u"Bob", 1, 0x3000000000000031ull, 0x80, 100.0f, 200.0f, 10000},
                {u"Ayla", 1, TeamPlayer::kOwnId, 0x80, 50.0f, 60.0f, 10000},
                {u"Cara", 1, 0x3000000000000032ull, 0x81, 300.0f, 400.0f, 20000}};
    }
    void Join() { ASSERT_EQ(Send(testserver::MapWorld::TeamResult(0, 0, u"")), 0); }

    TeamPlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
    CTeamManager* m_pTeam = nullptr;
};

TEST_F(TeamManagerTest, RecordsAndStatesNeedATeamAndFillByMemberIndex) {
    // Not in a team: records and states change nothing.
    EXPECT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    EXPECT_EQ(Send(testserver::MapWorld::TeamStates(Three())), 0);
    EXPECT_TRUE(m_pTeam->m_vecMemberInfo.empty());
    EXPECT_FALSE(m_pTeam->IsInTeam());

    Join();
    EXPECT_TRUE(m_pTeam->IsInTeam());
    EXPECT_EQ(m_pTeam->m_byPickupType, 2);
    EXPECT_EQ(m_pTeam->m_byDistributeType, 3);
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    ASSERT_EQ(Send(testserver::MapWorld::TeamStates(Three())), 0);
    ASSERT_EQ(m_pTeam->GetMemberRecordCount(), 3);
    EXPECT_EQ(m_pTeam->m_byMainPlayerInfoIdx, 1);
    EXPECT_FALSE(m_pTeam->IsTeamLeader());
    // The id list holds the others in member-index order, their states beside.
    EXPECT_EQ(m_pTeam->m_vecMemberIds, (std::vector<uint64_t>{0x3000000000000031ull, 0x3000000000000032ull}));
    EXPECT_EQ(m_pTeam->m_vecMemberStates, (std::vector<uint8_t>{0x80, 0x81}));
    EXPECT_EQ(m_pTeam->FindMemberInfoIndex(0x3000000000000032ull), 2);
    EXPECT_EQ(std::u16string(m_pTeam->m_vecMemberInfo[2].strName.View()), u"Cara");
    EXPECT_EQ(m_pTeam->m_vecMemberInfo[2].byBranch, 1);
    EXPECT_FLOAT_EQ(m_pTeam->m_vecMemberState[2].fX, 300.0f);
    EXPECT_FLOAT_EQ(m_pTeam->m_vecMemberState[2].fY, 400.0f);
    EXPECT_EQ(m_pTeam->m_vecMemberState[2].nMapID, 20000);
    EXPECT_EQ(m_pTeam->CountPresentMembers(), 2);  // dead (0x81) still counts, absent (0x82) would not

    // The main player leads a team of two: the records shrink, one id left.
    std::vector<Member> two = {Three()[1], Three()[0]};
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, two)), 0);
    EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 2);
    EXPECT_EQ(m_pTeam->m_byMainPlayerInfoIdx, 0);
    EXPECT_TRUE(m_pTeam->IsTeamLeader());
    EXPECT_EQ(m_pTeam->m_vecMemberIds, (std::vector<uint64_t>{0x3000000000000031ull}));
}

TEST_F(TeamManagerTest, LeavingAndDismissingForgetTheTeam) {
    struct Case {
        const char* name;
        uint8_t code;
        const char16_t* who;
        bool stays;
    } const cases[] = {
        {"another member leaves", 10, u"Bob", true},
        {"the main player leaves", 10, u"Ayla", false},
        {"the team is dismissed", 20, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTeam->SetJoinTeamState(0);
        m_pTeam->ResetTeamData();
        Join();
        ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
        EXPECT_EQ(Send(testserver::MapWorld::TeamResult(0, c.code, c.who)), 0);
        EXPECT_EQ(m_pTeam->IsInTeam(), c.stays);
        EXPECT_EQ(m_pTeam->GetMemberRecordCount(), c.stays ? 3 : 0);
        EXPECT_EQ(m_pTeam->m_vecMemberIds.empty(), !c.stays);
    }
    // 22/62 forgets one id in place.
    Join();
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    CMessageWriter forget;
    forget.WriteU64(0x3000000000000031ull);
    EXPECT_EQ(Dispatch(22, 62, forget), 0);
    EXPECT_EQ(m_pTeam->m_vecMemberIds, (std::vector<uint64_t>{0, 0x3000000000000032ull}));
    EXPECT_FALSE(m_pTeam->IsTeamMember(0x3000000000000031ull));
}

TEST_F(TeamManagerTest, MessagesPastTheLimitsAreDroppedWithALine) {
    Join();
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    const std::vector<uint64_t> ids = m_pTeam->m_vecMemberIds;
    auto info = [](uint8_t leader, uint8_t count, uint8_t index) {
        STeamInfoMessage m;
        m.byLeaderIndex = leader;
        m.byMemberCount = count;
        m.byCount = 1;
        m.abyIndex = {index, 0, 0, 0, 0};
        m.vecRecord = {{u"Zed", 1, 1, 1, 0x77}};
        return m;
    };
    struct Case {
        const char* name;
        STeamInfoMessage message;
        const char16_t* line;
    } const cases[] = {
        {"leader index 5", info(5, 3, 0), u"updating data ERROR"},
        {"six members", info(0, 6, 0), u"updating data ERROR"},
        {"no member", info(0, 0, 0), u"updating data ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Dispatch(22, 42, c.message), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_EQ(m_pTeam->m_vecMemberIds, ids);
        EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 3);
    }
    {
        // A record past the member count is skipped, the rest applies.
        KLogCapture log;
        EXPECT_EQ(Dispatch(22, 42, info(0, 2, 4)), 0);
        EXPECT_TRUE(log.Contains(u"member index 4 of 2")) << log.Dump();
        EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 2);
    }
    {
        // A state of an index past five drops the message; a count over
        // the message's records does not read.
        KLogCapture log;
        STeamStatesMessage states;
        states.byCount = 1;
        states.abyIndex = {7, 0, 0, 0, 0};
        states.vecState = {{1, 1, 0x80, 1, 1, 0, 1.0f, 2.0f, 10000}};
        EXPECT_EQ(Dispatch(22, 40, states), -1);
        EXPECT_TRUE(log.Contains(u"member index 7; dropped")) << log.Dump();
        std::vector<uint8_t> cut = testserver::MapWorld::TeamStates(Three());
        cut.resize(cut.size() - 10);
        EXPECT_EQ(Send(cut), -1);
    }
    {
        // A result that is not 40 bytes, an unknown code, a rule out of range.
        KLogCapture log;
        std::vector<uint8_t> shortResult = testserver::MapWorld::TeamResult(0, 0, u"");
        shortResult.pop_back();
        EXPECT_EQ(Send(shortResult), -1);
        EXPECT_EQ(Send(testserver::MapWorld::TeamResult(0, 99, u"")), 0);
        EXPECT_TRUE(log.Contains(u"pResult->byResult = 99")) << log.Dump();
        CMessageWriter rule;
        rule.WriteU8(0);
        rule.WriteU8(3);
        rule.WriteZeros(6);
        EXPECT_EQ(Dispatch(22, 60, rule), -1);
        EXPECT_TRUE(log.Contains(u"EALLOCATELOWTYPE")) << log.Dump();
        EXPECT_TRUE(m_pTeam->IsInTeam());
    }
}

}  // namespace
