// The team messages the client applies (22/5, 22/40, 22/42, 22/60-62),
// sent as the test server writes them: joining, the member records and
// states by member index with the main player's own record left out of the
// id list, leaving and dismissing, and the messages that break the limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MapWorld.h"
#include "NumberedStringTable.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/KPlayerBase.h"
#include "team/PlayerTeamState.h"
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

// The valid entries of the id list.
std::vector<uint64_t> Ids(const CTeamManager* team) {
    std::vector<uint64_t> out;
    for (int32_t place = 0; place < team->GetOtherMemberCount(); ++place) out.push_back(team->GetMemberId(place));
    return out;
}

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
    EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 0);
    EXPECT_TRUE(m_pTeam->m_aMemberInfo[0].strName.IsEmpty());
    EXPECT_FALSE(m_pTeam->IsInTeam());

    Join();
    EXPECT_TRUE(m_pTeam->IsInTeam());
    EXPECT_EQ(m_pTeam->m_byPickupType, 2);
    EXPECT_EQ(m_pTeam->m_byDistributeType, 3);
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    ASSERT_EQ(Send(testserver::MapWorld::TeamStates(Three())), 0);
    ASSERT_EQ(m_pTeam->GetMemberRecordCount(), 3);
    EXPECT_EQ(m_pTeam->m_byMainPlayerInfoIdx, 1);
    EXPECT_FALSE(m_pTeam->IsLeader());
    // The id list holds the others in member-index order.
    EXPECT_EQ(Ids(m_pTeam), (std::vector<uint64_t>{0x3000000000000031ull, 0x3000000000000032ull}));
    EXPECT_EQ(m_pTeam->m_aMemberState[0].byState, 0x80);
    EXPECT_EQ(m_pTeam->m_aMemberState[2].byState, 0x81);
    EXPECT_EQ(m_pTeam->FindMemberInfoIndex(0x3000000000000032ull), 2);
    EXPECT_EQ(std::u16string(m_pTeam->m_aMemberInfo[2].strName.View()), u"Cara");
    EXPECT_EQ(m_pTeam->m_aMemberInfo[2].byBranch, 1);
    EXPECT_FLOAT_EQ(m_pTeam->m_aMemberState[2].fX, 300.0f);
    EXPECT_FLOAT_EQ(m_pTeam->m_aMemberState[2].fY, 400.0f);
    EXPECT_EQ(m_pTeam->m_aMemberState[2].nMapID, 20000);
    EXPECT_EQ(m_pTeam->CountPresentMembers(), 2);  // dead (0x81) still counts, absent (0x82) would not

    // The main player leads a team of two: the records shrink, one id left.
    std::vector<Member> two = {Three()[1], Three()[0]};
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, two)), 0);
    EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 2);
    EXPECT_EQ(m_pTeam->m_byMainPlayerInfoIdx, 0);
    EXPECT_TRUE(m_pTeam->IsLeader());
    EXPECT_EQ(Ids(m_pTeam), (std::vector<uint64_t>{0x3000000000000031ull}));
    // The place behind the team is empty.
    EXPECT_TRUE(m_pTeam->m_aMemberInfo[2].strName.IsEmpty());
    EXPECT_EQ(m_pTeam->m_aMemberInfo[2].qwUID, 0u);
    EXPECT_EQ(m_pTeam->FindMemberInfoIndex(0x3000000000000032ull), -1);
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
        EXPECT_EQ(Ids(m_pTeam).empty(), !c.stays);
    }
    // 22/62 forgets one id in place.
    Join();
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    CMessageWriter forget;
    forget.WriteU64(0x3000000000000031ull);
    EXPECT_EQ(Dispatch(22, 62, forget), 0);
    EXPECT_EQ(Ids(m_pTeam), (std::vector<uint64_t>{0, 0x3000000000000032ull}));
    EXPECT_FALSE(m_pTeam->IsTeamMember(0x3000000000000031ull));
}

TEST_F(TeamManagerTest, MessagesPastTheLimitsAreDroppedWithALine) {
    Join();
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    const std::vector<uint64_t> ids = Ids(m_pTeam);
    auto info = [](uint8_t leader, uint8_t count, uint8_t index) {
        STeamInfoMessage m;
        m.byLeaderIndex = leader;
        m.byMemberCount = count;
        m.byCount = 1;
        m.abyIndex = {index, 0, 0, 0, 0};
        m.vecRecord = {{u"Zed", 1, 1, 1, 0x77}};
        return m;
    };
    // The line names the main player's team id and the member count, at
    // the debug level.
    m_Player.TeamState().m_dwTeamID = 77;
    struct Case {
        const char* name;
        STeamInfoMessage message;
        const char16_t* line;
    } const cases[] = {
        {"leader index 5", info(5, 3, 0),
         u"ProcRecvTeamCommand() eTeam_UpdateTeamInfo updating data ERROR!! TID=77, byMemberCount=3\n"},
        {"six members", info(0, 6, 0),
         u"ProcRecvTeamCommand() eTeam_UpdateTeamInfo updating data ERROR!! TID=77, byMemberCount=6\n"},
        {"no member", info(0, 0, 0),
         u"ProcRecvTeamCommand() eTeam_UpdateTeamInfo updating data ERROR!! TID=77, byMemberCount=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Dispatch(22, 42, c.message), -1);
        ASSERT_EQ(log.Size(), 1u) << log.Dump();
        EXPECT_EQ(log.Entries()[0].message, c.line) << log.Dump();
        EXPECT_EQ(log.Entries()[0].level, LOG_DEBUG);
        EXPECT_EQ(Ids(m_pTeam), ids);
        EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 3);
    }
    {
        // 22/41's range checks: each line as the team manager words it, at
        // its own level, and no state icon set. (The main player is member
        // index 1 of three.)
        auto icons = [](uint8_t index, uint8_t count) {
            std::vector<uint8_t> payload(12 + 2 * count, 0);
            payload[0] = 1;
            payload[2] = index;
            payload[7] = count;
            return payload;
        };
        struct IconCase {
            const char* name;
            std::vector<uint8_t> payload;
            uint8_t ownIndex;
            int32_t total;
            int level;
            const char16_t* line;
        } const iconCases[] = {
            {"member index 3 of 3", icons(3, 1), 1, 3, LOG_ERROR,
             u"ProcRecvTeamCommand() nMemberIdx=0, nRealMemberIdx=3, >= TotalCount=3, TeamID = 77\n"},
            {"eleven states", icons(0, 11), 1, 3, LOG_ERROR, u"ProcRecvTeamCommand() StateCount=11, > MAX\n"},
            {"the own record past the count", icons(0, 1), 4, 3, LOG_NOTICE,
             u"ProcRecvTeamCommand() m_byMainPlayerInfoIdx=4, >= m_nTotalMemberCount=3\n"},
            {"six members", icons(0, 1), 1, 6, LOG_ERROR, u"ProcRecvTeamCommand() m_nTotalMemberCount=6 Out of Range\n"},
        };
        for (const IconCase& c : iconCases) {
            SCOPED_TRACE(c.name);
            const uint8_t own = m_pTeam->m_byMainPlayerInfoIdx;
            const int32_t total = m_pTeam->m_nTotalMemberCount;
            m_pTeam->m_byMainPlayerInfoIdx = c.ownIndex;
            m_pTeam->m_nTotalMemberCount = c.total;
            KLogCapture log;
            CMessageWriter payload;
            payload.WriteBytes(c.payload.data(), c.payload.size());
            EXPECT_EQ(Dispatch(22, 41, payload), -1);
            m_pTeam->m_byMainPlayerInfoIdx = own;
            m_pTeam->m_nTotalMemberCount = total;
            ASSERT_EQ(log.Size(), 1u) << log.Dump();
            EXPECT_EQ(log.Entries()[0].message, c.line) << log.Dump();
            EXPECT_EQ(log.Entries()[0].level, c.level);
        }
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
        // The line is the rule's own, without the value.
        EXPECT_TRUE(log.Contains(u"ProcRecvTeamCommand() EALLOCATELOWTYPE ERROR\n")) << log.Dump();
        EXPECT_FALSE(log.Contains(u"EALLOCATELOWTYPE ERROR:")) << log.Dump();
        EXPECT_TRUE(m_pTeam->IsInTeam());
    }
}

// The fixed member records: writes by index within 0-4 only, the team's
// size within 1-5 emptying the places behind it, and the id list of at
// most four others.
TEST_F(TeamManagerTest, MemberRecordSlotsTakeOnlyIndexesZeroToFour) {
    struct Case {
        int32_t index;
        bool stored;
    } const cases[] = {{-1, false}, {0, true}, {2, true}, {4, true}, {5, false}, {255, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        KLogCapture log;
        const CTeamManager::SMemberInfo info{KBasicString(u"Slot"), 3, 0x700 + uint64_t(c.index & 0xFF), 90, 40};
        EXPECT_EQ(m_pTeam->SetMemberInfo(c.index, info), c.stored);
        EXPECT_EQ(m_pTeam->SetMemberState(c.index, {0x80, 1.0f, 2.0f, 10000, 50}), c.stored);
        EXPECT_EQ(log.Contains(u"outside 0-4; refused"), !c.stored) << log.Dump();
        EXPECT_EQ(m_pTeam->GetMemberInfo(c.index) != nullptr, c.stored);
        EXPECT_EQ(m_pTeam->GetMemberState(c.index) != nullptr, c.stored);
        if (!c.stored) continue;
        EXPECT_EQ(m_pTeam->GetMemberInfo(c.index)->qwUID, info.qwUID);
        EXPECT_EQ(m_pTeam->GetMemberInfo(c.index)->wMaxHP, 90);
        EXPECT_EQ(m_pTeam->GetMemberState(c.index)->wHP, 50);
        // Cleared in place; clearing outside the arrays does nothing.
        m_pTeam->ClearMemberRecord(c.index);
        EXPECT_TRUE(m_pTeam->GetMemberInfo(c.index)->strName.IsEmpty());
        EXPECT_EQ(m_pTeam->GetMemberInfo(c.index)->qwUID, 0u);
        EXPECT_EQ(m_pTeam->GetMemberState(c.index)->byState, 0);
    }
    m_pTeam->ClearMemberRecord(-1);
    m_pTeam->ClearMemberRecord(5);
}

TEST_F(TeamManagerTest, TheTeamsSizeEmptiesThePlacesBehindIt) {
    for (int32_t i = 0; i < CTeamManager::kMaxMemberRecords; ++i)
        ASSERT_TRUE(m_pTeam->SetMemberInfo(i, {KBasicString(u"M"), 1, 0x800 + uint64_t(i)}));
    ASSERT_TRUE(m_pTeam->SetTotalMemberCount(5));
    struct Case {
        int32_t count;
        bool taken;
        int32_t valid;  // the valid records afterwards
    } const cases[] = {{5, true, 5}, {0, false, 5}, {6, false, 5}, {-3, false, 5}, {3, true, 3}, {5, true, 5}, {1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        KLogCapture log;
        EXPECT_EQ(m_pTeam->SetTotalMemberCount(c.count), c.taken);
        EXPECT_EQ(log.Contains(u"outside 1-5; refused"), !c.taken) << log.Dump();
        EXPECT_EQ(m_pTeam->GetMemberRecordCount(), c.valid);
        EXPECT_EQ(m_pTeam->IsTeamFull(), c.valid == 5 ? 1 : 0);
        for (int32_t i = c.valid; i < CTeamManager::kMaxMemberRecords; ++i) {
            EXPECT_EQ(m_pTeam->m_aMemberInfo[i].qwUID, 0u) << i;
            EXPECT_EQ(m_pTeam->FindMemberInfoIndex(0x800 + uint64_t(i)), -1) << i;
        }
        // The records within the count keep their members; growing again
        // does not bring the emptied ones back.
        EXPECT_EQ(m_pTeam->FindMemberInfoIndex(0x800), 0);
    }
    EXPECT_EQ(m_pTeam->FindMemberInfoIndex(0x804), -1);
    // A count set past the arrays from outside still reads within them.
    m_pTeam->m_nTotalMemberCount = 9;
    EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 5);
    m_pTeam->m_nTotalMemberCount = -2;
    EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 0);
}

TEST_F(TeamManagerTest, TheIdListHoldsAtMostFourOthers) {
    struct Case {
        std::vector<uint64_t> ids;
        int32_t kept;
        bool logged;
    } const cases[] = {
        {{}, 0, false},
        {{0x11}, 1, false},
        {{0x11, 0x12, 0x13, 0x14}, 4, false},
        {{0x11, 0x12, 0x13, 0x14, 0x15}, 4, true},
        {{0x21, 0x22}, 2, false},  // the places behind are cleared again
    };
    m_pTeam->m_bInTeam = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        KLogCapture log;
        EXPECT_EQ(m_pTeam->SetMemberIds(c.ids.data(), c.ids.size()), c.kept);
        EXPECT_EQ(log.Contains(u"the list holds 4"), c.logged) << log.Dump();
        EXPECT_EQ(m_pTeam->GetOtherMemberCount(), c.kept);
        EXPECT_EQ(m_pTeam->GetMemberCount(), c.kept);
        for (int32_t place = -1; place <= CTeamManager::kMaxOtherMembers; ++place) {
            const uint64_t expected = place >= 0 && place < c.kept ? c.ids[size_t(place)] : 0;
            EXPECT_EQ(m_pTeam->GetMemberId(place), expected) << place;
            if (place >= c.kept && place >= 0 && place < CTeamManager::kMaxOtherMembers)
                EXPECT_EQ(m_pTeam->m_aMemberIds[place], 0u) << place;
        }
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(m_pTeam->IsTeamMember(c.ids[i]), int32_t(i) < c.kept) << i;
    }
    // Ids past the count are no members even when the array still holds one.
    m_pTeam->m_aMemberIds[3] = 0x99;
    EXPECT_FALSE(m_pTeam->IsTeamMember(0x99));
    EXPECT_EQ(m_pTeam->FindMemberIdIndex(0x99), -1);
}

TEST_F(TeamManagerTest, TheIdListFollowsTheRecordsWithoutTheMainPlayer) {
    for (int32_t i = 0; i < CTeamManager::kMaxMemberRecords; ++i)
        ASSERT_TRUE(m_pTeam->SetMemberInfo(i, {KBasicString(u"M"), 1, 0x900 + uint64_t(i)}));
    struct Case {
        int32_t members;
        uint8_t own;
        std::vector<uint64_t> ids;
    } const cases[] = {
        {5, 0, {0x901, 0x902, 0x903, 0x904}},
        {5, 2, {0x900, 0x901, 0x903, 0x904}},
        {5, 4, {0x900, 0x901, 0x902, 0x903}},
        {3, 1, {0x900, 0x902}},
        {1, 0, {}},
        {3, 0xFF, {0x900, 0x901, 0x902}},  // no own record: every valid one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, own " << int(c.own));
        for (int32_t i = 0; i < CTeamManager::kMaxMemberRecords; ++i)
            m_pTeam->SetMemberInfo(i, {KBasicString(u"M"), 1, 0x900 + uint64_t(i)});
        ASSERT_TRUE(m_pTeam->SetTotalMemberCount(c.members));
        m_pTeam->m_byMainPlayerInfoIdx = c.own;
        m_pTeam->RebuildMemberIds();
        ASSERT_EQ(m_pTeam->GetOtherMemberCount(), int32_t(c.ids.size()));
        for (size_t k = 0; k < c.ids.size(); ++k) EXPECT_EQ(m_pTeam->GetMemberId(int32_t(k)), c.ids[k]) << k;
    }
}

// Leadership and a full team as the team information sets them, read
// through IsLeader and IsTeamFull, and out of a team never.
TEST_F(TeamManagerTest, LeaderAndFullTeamFollowTheTeamInformation) {
    const std::vector<Member> five = {{u"Bob", 1, 0x3000000000000031ull, 0x80, 0, 0, 10000},
                                      {u"Ayla", 1, TeamPlayer::kOwnId, 0x80, 0, 0, 10000},
                                      {u"Cara", 1, 0x3000000000000032ull, 0x80, 0, 0, 10000},
                                      {u"Dan", 1, 0x3000000000000033ull, 0x82, 0, 0, 10000},
                                      {u"Eve", 1, 0x3000000000000034ull, 0x80, 0, 0, 10000}};
    Join();
    struct Case {
        const char* name;
        uint8_t leader;
        size_t members;
        int32_t isLeader;
        int32_t full;
        int32_t others;
    } const cases[] = {
        {"five, another leads", 0, 5, 0, 1, 4},
        {"five, the main player leads", 1, 5, 1, 1, 4},
        {"three, the main player leads", 1, 3, 1, 0, 2},
        {"three, the leader index past the team's records", 4, 3, 0, 0, 2},
        {"two, another leads", 0, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Member> members(five.begin(), five.begin() + std::ptrdiff_t(c.members));
        ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(c.leader, members)), 0);
        EXPECT_EQ(m_pTeam->IsLeader(), c.isLeader);
        EXPECT_EQ(m_pTeam->IsTeamFull(), c.full);
        EXPECT_EQ(m_pTeam->GetOtherMemberCount(), c.others);
        EXPECT_FALSE(m_pTeam->IsTeamMember(TeamPlayer::kOwnId));
        EXPECT_TRUE(m_pTeam->IsSameTeam(KBasicString(u"Bob")));
        EXPECT_EQ(m_pTeam->IsSameTeam(KBasicString(u"Eve")), c.members == 5);
        EXPECT_FALSE(m_pTeam->IsSameTeam(KBasicString()));  // the empty places never match
    }
    // Present for a mission: alive or dead, not absent (Dan), nor a
    // forgotten id.
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, five)), 0);
    ASSERT_EQ(Send(testserver::MapWorld::TeamStates(five)), 0);
    EXPECT_EQ(m_pTeam->CountPresentMembers(), 3);
    m_pTeam->ForgetMemberId(0x3000000000000034ull);
    EXPECT_EQ(m_pTeam->CountPresentMembers(), 2);
    // Out of the team the flags read nothing.
    m_pTeam->m_bLeader = 1;
    m_pTeam->m_bInTeam = 0;
    EXPECT_EQ(m_pTeam->IsLeader(), 0);
    EXPECT_FALSE(m_pTeam->IsTeamMember(0x3000000000000031ull));
    EXPECT_FALSE(m_pTeam->IsSameTeam(KBasicString(u"Bob")));
}

}  // namespace

namespace {

// 22/89: a member's death (flag set) or revival names the member; an id of
// no member shows nothing but, while debug texts are on, the debug line.
TEST_F(TeamManagerTest, DeathAndRevivalNameTheMemberAndAnUnknownIdOnlyTheDebugLine) {
    NumberedStringTable strings(Singletons(), {12008, 12009});
    ASSERT_EQ(strings.InitResult(), 0);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    ValueScope<KOrvanChannelSetDlg*> chat(
        KOrvansWindowManager::s_pChannelSetDlg,
        static_cast<KOrvanChannelSetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1)));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    Join();
    ASSERT_EQ(Send(testserver::MapWorld::TeamInfo(0, Three())), 0);
    const auto lines = [] {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        KOrvansWindowManager::s_pChannelSetDlg->ClearHoverBoardMessage();
        return out;
    };
    lines();
    const auto deadOrAlive = [&](uint8_t dead, uint64_t id) {
        CMessageWriter w;
        w.WriteU8(0);
        w.WriteU8(dead);
        w.WriteU16(0);
        w.WriteU64(id);
        return Dispatch(22, 89, w);
    };
    EXPECT_EQ(deadOrAlive(1, 0x3000000000000032ull), 0);
    EXPECT_EQ(deadOrAlive(0, 0x3000000000000032ull), 0);
    const std::vector<std::u16string> named = lines();
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].find(u"T12008"), 0u);
    EXPECT_EQ(named[1].find(u"T12009"), 0u);
    EXPECT_EQ(deadOrAlive(1, 0x3000000000000099ull), 0);
    EXPECT_TRUE(lines().empty());
    DebugLevel().Show(true);
    EXPECT_EQ(deadOrAlive(1, 0x3000000000000099ull), 0);
    EXPECT_EQ(lines(), std::vector<std::u16string>{u"DEBUG.KPlayerBase::S2CDeadReviveMessage() UID not Found"});
}

}  // namespace
