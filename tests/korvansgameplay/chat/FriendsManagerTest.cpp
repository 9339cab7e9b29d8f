// The friends manager: its requests, the list it keeps from the centre
// server's messages, its two paged views and the invitation answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "chat/BlacksManager.h"
#include "chat/FriendsManager.h"

namespace {

// Main message type of the friends traffic in both directions. The tests hand the manager server
// messages through Send with a sub command and a raw payload, or call its request methods
// directly, then read the results from SentOf, the shown texts and the manager's getters. Rows of
// a table run on the same manager, so a row can depend on the ones before it, and Sent() is
// cleared wherever a step counts its own requests.
constexpr uint8_t kFriends = 25;

// The two id lists given to the base are the chat texts these tests look for. Those checked
// without a name, such as 4504 and 50403, are in the first list; those checked with a player's
// name, such as 50401 and 50411, are in the second.
class FriendsManagerTest : public SocialFixture {
protected:
    FriendsManagerTest() : SocialFixture({4504, 50403, 50415, 50413, 50405}, {50401, 50402, 50404, 50406, 50411, 50414}) {
        // Each test relies on a manager with no friends, zero counts and the view on group 5, page
        // 0.
        m_pFriends = Singletons().Fresh<CFriendsManager>();
        OpenBridge();
    }
    // A 25/26 full record of 104 bytes.
    static void FullRecord(SocialPayload& p, size_t at, uint64_t uid, const std::u16string& name, uint8_t online) {
        // Offsets count from the start of the record: the id at 0, the name at 8, the level at 96
        // and the online byte at 98. The fixed level of 30 is what the record test reads back.
        p.U64(at, uid).Text(at + 8, name).U8(at + 98, online).U8(at + 96, 30);
    }
    CFriendsManager* m_pFriends = nullptr;
};

// Builds the fixed-width name of a message: two bytes per character, low byte first, zeros after
// the end, and anything beyond the given units cut off. "Bob" in 17 units gives 42 00 6F 00 62 00
// and then 28 zero bytes.
std::vector<uint8_t> NameField(const std::u16string& name, size_t units) {
    std::vector<uint8_t> out(units * 2, 0);
    for (size_t i = 0; i < name.size() && i < units; ++i) {
        out[2 * i] = uint8_t(name[i]);
        out[2 * i + 1] = uint8_t(name[i] >> 8);
    }
    return out;
}

}  // namespace

TEST_F(FriendsManagerTest, AddFriendSendsTheNameOrRefusesIt) {
    struct SCase {
        const char* what;
        std::u16string name;
        bool blocked;
        bool sent;
        int shown;  // 0: nothing
    };
    // The name field has 17 units, one of them for the terminating zero, so sixteen characters are
    // the longest name that is sent and seventeen are refused.
    const SCase cases[] = {
        {"a name", u"Ann", false, true, 0},
        {"sixteen characters", u"ABCDEFGHIJKLMNOP", false, true, 0},
        {"seventeen characters", u"ABCDEFGHIJKLMNOPQ", false, false, 0},
        {"empty", u"", false, false, 0},
        {"a blocked name", u"Ann", true, false, 50411},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        // The block list is a singleton that outlives a case. Dropping it first keeps an earlier
        // block from refusing the plain "Ann", which has to go out.
        if (CBlacksManager::Exists()) CBlacksManager::Instance()->Destroy();
        if (c.blocked) CBlacksManager::Instance()->AddBlack(0x99, KBasicString(u"Ann"));
        EXPECT_EQ(m_pFriends->C2SAddFriend(KBasicString(std::u16string_view(c.name))), c.sent ? 0 : -1);
        const auto sent = SentOf(kFriends);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The request is 38 bytes: a four-byte head with the name's length in byte 2, then the
            // 34-byte name field.
            std::vector<uint8_t> payload = {0, 0, uint8_t(c.name.size()), 0};
            const auto name = NameField(c.name, 17);
            payload.insert(payload.end(), name.begin(), name.end());
            EXPECT_EQ(sent[0], (SSentGameMessage{2, kFriends, 0, payload}));
        }
        if (c.shown) EXPECT_TRUE(Shown(c.shown, c.name));
    }
}

TEST_F(FriendsManagerTest, ChannelCommandsNeedTheirSpace) {
    struct SCase {
        const char16_t* text;
        int handled;
        int sub;  // -1: nothing sent
    };
    // The command word matches only in its own case and only with a space after it. Anything else
    // returns 0 and sends nothing. Adding goes out as sub command 0, deleting as 2.
    const SCase cases[] = {
        {u"/AddFriend Bob", 1, 0}, {u"/DelFriend Bob", 1, 2}, {u"/AddFriend", 0, -1},
        {u"/addfriend Bob", 0, -1}, {u"hello there", 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        Sent().Clear();
        EXPECT_EQ(m_pFriends->ProcessChannelCmd(KBasicString(c.text)), c.handled);
        const auto sent = SentOf(kFriends);
        ASSERT_EQ(sent.size(), c.sub < 0 ? 0u : 1u);
        if (c.sub >= 0) {
            EXPECT_EQ(sent[0].byCmdType, c.sub);
            EXPECT_EQ(sent[0].payload[2], 3);  // "Bob"
        }
    }
}

TEST_F(FriendsManagerTest, AnAddResultSetsItsGroupCountAndGroupFiveFollows) {
    // Start: groups 0-4 hold 1, 2, 3, 4, 5 and group 5 holds 15.
    EXPECT_EQ(Send(kFriends, 3, SocialPayload(10).U8(2, 1).U8(3, 2).U8(4, 3).U8(5, 4).U8(6, 5).U8(7, 15)), 0);
    struct SCase {
        uint8_t group, count;
        int32_t group5;  // group 5 afterwards
    };
    // A count for group 5 itself is taken as it stands, so 40 replaces 15 and groups 0 to 4 keep
    // theirs. A count for a lower group makes group 5 the sum of those five again: 21 after the
    // second row, 20 after the third. The rows build on each other and must stay in this order.
    const SCase cases[] = {{5, 40, 40}, {2, 9, 1 + 2 + 9 + 4 + 5}, {0, 0, 0 + 2 + 9 + 4 + 5}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.group));
        // Byte 1 is the group, byte 2 the result (0 means added), byte 3 the group's new count,
        // and the name starts at byte 4.
        EXPECT_EQ(Send(kFriends, 0, SocialPayload(38).U8(1, c.group).U8(2, 0).U8(3, c.count).Text(4, u"Bob")), 0);
        EXPECT_EQ(m_pFriends->GetGroupCount(c.group), c.count);
        EXPECT_EQ(m_pFriends->GetGroupCount(5), c.group5);
        EXPECT_TRUE(Shown(50401, u"Bob"));
    }
    // A group above 5 is dropped: nothing changes, nothing is shown.
    const size_t lines = ChatLines();
    EXPECT_EQ(Send(kFriends, 0, SocialPayload(38).U8(1, 6).U8(2, 0).U8(3, 99).Text(4, u"Bob")), -1);
    EXPECT_EQ(m_pFriends->GetGroupCount(5), 0 + 2 + 9 + 4 + 5);
    EXPECT_EQ(ChatLines(), lines);
}

TEST_F(FriendsManagerTest, AddResultsShowTheirTexts) {
    struct SCase {
        uint8_t result;
        int id;
        bool named;
    };
    const SCase cases[] = {{1, 4504, false}, {4, 50402, true}, {6, 50403, false}, {7, 50415, false}, {9, 50404, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.result));
        // The handler returns 0 for refusals too: the return value tells that the message was
        // readable, not that the friend was added.
        EXPECT_EQ(Send(kFriends, 0, SocialPayload(38).U8(1, 0).U8(2, c.result).Text(4, u"Bob")), 0);
        EXPECT_TRUE(c.named ? Shown(c.id, u"Bob") : Shown(c.id));
    }
}

TEST_F(FriendsManagerTest, APageOfAnotherViewChangesNothing) {
    // The view is on group 5, page 0.
    struct SCase {
        const char* what;
        uint8_t group, page;
        bool taken;
    };
    // The accepted page comes last because the online count is one value for the whole manager;
    // once it is 3, the rows that expect 0 would fail.
    const SCase cases[] = {{"another group", 2, 0, false}, {"another page", 5, 1, false}, {"the view's page", 5, 0, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A page for another view is well formed, so it still returns 0; only the counts show that
        // it was ignored. Byte 3 is the number of entries, byte 4 the group's count, byte 5 the
        // online count, and the single id starts at byte 8.
        EXPECT_EQ(Send(kFriends, 4, SocialPayload(16).U8(1, c.group).U8(2, c.page).U8(3, 1).U8(4, 12).U8(5, 3).U64(8, 7)),
                  0);
        EXPECT_EQ(m_pFriends->GetGroupCount(c.group), c.taken ? 12 : 0);
        EXPECT_EQ(m_pFriends->GetOnlineCount(), c.taken ? 3 : 0);
    }
}

TEST_F(FriendsManagerTest, TenBasicRecordsReadTheNinthAndTenthOffline) {
    SocialPayload p(4 + 44 * 10);
    // Type 1 announces basic records of 44 bytes, here ten of them. Byte 2 holds one online bit
    // per record, so its eight bits cover records 0 to 7 and the last two read as offline even
    // with 0xFF.
    p.U8(0, 1).U8(1, 10).U8(2, 0xFF);
    for (int i = 0; i < 10; ++i) p.U64(4 + 44 * size_t(i), 100 + uint64_t(i)).Text(4 + 44 * size_t(i) + 8, u"F" + SocialU16(std::to_string(i)));
    EXPECT_EQ(Send(kFriends, 26, p), 0);
    ASSERT_EQ(m_pFriends->Friends().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const SFriendData* f = m_pFriends->GetFriendDataByUID(100 + uint64_t(i));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->online, i < 8 ? 1 : 0);
        EXPECT_EQ(f->detailsMissing, 1u);
        EXPECT_EQ(std::u16string(f->Name().View()), u"F" + SocialU16(std::to_string(i)));
    }
    // A full record of a known id overwrites it and clears detailsMissing.
    SocialPayload full(4 + 104);
    // Type 0 announces full records of 104 bytes after the same four-byte head.
    full.U8(0, 0).U8(1, 1);
    FullRecord(full, 4, 103, u"Full", 1);
    EXPECT_EQ(Send(kFriends, 26, full), 0);
    // Still ten: the record is matched by its id and replaces the entry instead of adding an
    // eleventh.
    EXPECT_EQ(m_pFriends->Friends().size(), 10u);
    EXPECT_EQ(m_pFriends->GetFriendDataByUID(103)->detailsMissing, 0u);
    EXPECT_EQ(m_pFriends->GetFriendDataByUID(103)->level, 30);
}

TEST_F(FriendsManagerTest, PagingSendsOnlyWhenThePageMoves) {
    EXPECT_EQ(Send(kFriends, 3, SocialPayload(10).U8(7, 12)), 0);  // group 5: 12 friends, 3 pages
    struct SStep {
        const char* what;
        int (CFriendsManager::*move)(int32_t&, int32_t&);
        int32_t page;
        bool sends;
    };
    const SStep steps[] = {
        {"back from the first page", &CFriendsManager::PrevPage, 0, false},
        {"on", &CFriendsManager::NextPage, 1, true},
        {"on to the last", &CFriendsManager::NextPage, 2, true},
        {"past the last", &CFriendsManager::NextPage, 2, false},
        {"back", &CFriendsManager::PrevPage, 1, true},
    };
    for (const SStep& s : steps) {
        SCOPED_TRACE(s.what);
        Sent().Clear();
        // Starting from -1 shows that both values are written even when the page does not move and
        // nothing is sent.
        int32_t pages = -1, page = -1;
        CFriendsManager& friends = *m_pFriends;
        EXPECT_EQ((friends.*s.move)(pages, page), 0);
        EXPECT_EQ(pages, 3);
        EXPECT_EQ(page, s.page);
        const auto sent = SentOf(kFriends);
        ASSERT_EQ(sent.size(), s.sends ? 1u : 0u);
        if (s.sends) EXPECT_EQ(sent[0], (SSentGameMessage{2, kFriends, 21, {5, uint8_t(s.page), 0, 0}}));
    }
    Sent().Clear();
    int32_t pages = 0, page = 0;
    // The view stood on page 1 of group 5. Changing the group goes back to page 0 and requests
    // that page at once.
    m_pFriends->ChangeGroup(2, pages, page);
    EXPECT_EQ(SentOf(kFriends), (std::vector<SSentGameMessage>{{2, kFriends, 21, {2, 0, 0, 0}}}));
    EXPECT_EQ(pages, 1);  // an empty group counts one page here
}

TEST_F(FriendsManagerTest, AnInvitationWhileABoxIsPendingIsRefusedAtOnce) {
    const SocialPayload invitation = SocialPayload(38).U8(1, 0x5A).U8(2, 3).Text(4, u"Bob");
    // The refusal repeats bytes 1 and 2 of the invitation and its name; the zero in byte 3 is the
    // answer.
    std::vector<uint8_t> refusal = {0, 0x5A, 3, 0};
    const auto name = NameField(u"Bob", 17);
    refusal.insert(refusal.end(), name.begin(), name.end());
    m_Player.m_bConfirmBoxOpen = 1;
    EXPECT_EQ(Send(kFriends, 30, invitation), 0);
    EXPECT_EQ(SentOf(kFriends), (std::vector<SSentGameMessage>{{2, kFriends, 31, refusal}}));
    // Without a pending box the box opens and nothing is answered yet.
    Sent().Clear();
    m_Player.m_bConfirmBoxOpen = 0;
    EXPECT_EQ(Send(kFriends, 30, invitation), 0);
    EXPECT_TRUE(SentOf(kFriends).empty());
    // Opening the box sets the same flag that made the first invitation fail, so a further one
    // would be refused until it is cleared.
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
}

TEST_F(FriendsManagerTest, BadPayloadsAreDroppedOrReadWithinTheirBounds) {
    struct SCase {
        const char* what;
        uint8_t sub;
        SocialPayload payload;
        int result;
    };
    SocialPayload unterminated(38);
    unterminated.U8(1, 0).U8(2, 4);
    // Seventeen characters fill the field up to the payload's last byte, leaving no terminating
    // zero to stop at.
    for (int i = 0; i < 17; ++i) unterminated.U16(4 + 2 * size_t(i), u'X');
    // Each dropped row breaks one limit. Two full records would need 4 + 2 * 104 = 212 bytes where
    // 50 are given, while page 52 comes with enough bytes for its one id, so the page number alone
    // gets it dropped.
    const SCase cases[] = {
        {"empty", 4, SocialPayload(0), -1},
        {"a cut add result", 0, SocialPayload(2), -1},
        {"a page count past the data", 4, SocialPayload(12).U8(1, 5).U8(3, 5), -1},
        {"a page past 51", 4, SocialPayload(16).U8(1, 5).U8(2, 52).U8(3, 1), -1},
        {"a picker page past 256 friends", 27, SocialPayload(16).U8(1, 5).U8(2, 17).U8(3, 2), -1},
        {"a state count past the data", 25, SocialPayload(20).U8(0, 9), -1},
        {"records past the data", 26, SocialPayload(50).U8(0, 0).U8(1, 2), -1},
        {"an unknown data type", 26, SocialPayload(8).U8(0, 7), -1},
        {"an unknown sub command", 99, SocialPayload(8), -1},
        {"an unterminated name", 0, unterminated, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(kFriends, c.sub, c.payload), c.result);
    }
    // The unterminated name was read to its 16 characters.
    EXPECT_TRUE(Shown(50402, u"XXXXXXXXXXXXXXXX"));
}
