// The guild manager: rights, the requests' bytes, the message table's size
// and count rules, notices, member pages, offerings, the level table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "base/StringInfoManager.h"
#include "ui/KMessageBox.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/GuildPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "character/ModifyManager.h"
#include "pawn/KPlayerBase.h"
#include "ValueScope.h"

namespace {

// Writes the low byte first and grows the buffer with zeros when the value would not fit. Into an
// empty vector, 0x1122 at offset 2 gives 00 00 22 11. The buffer is never shrunk, so fields can be
// written in any order.
void GuildTestPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Shifts by 8 bits a step, so 0x01020304 is stored as 04 03 02 01.
void GuildTestPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// The value stays 64 bits wide through the shifts, which go up to 56; a 32-bit value could not be
// shifted that far.
void GuildTestPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    if (b.size() < at + 8) b.resize(at + 8, 0);
    for (size_t i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Writes the characters and no terminator. A text ends at a zero only if the buffer already holds
// one behind it, and an empty text writes nothing at all, not even a longer buffer. A long text
// runs on into whatever follows its field.
void GuildTestPutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) GuildTestPut16(b, at + 2 * i, uint16_t(text[i]));
}

// Gives each test its own guild manager with an empty guild record, the guild switch on and no
// sent messages. Tests feed the manager raw payloads through Receive and then look at its fields,
// its log lines or the messages it sent.
class GuildManagerTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        Switches().Set(FO_ENABLEGUILD, 1);
        m_pGuild = Singletons().Fresh<CGuildManager>();
        // The guild record is made by hand because the tests write to it and read it directly,
        // several of them before any guild message has arrived.
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        // Tests index or count the sent messages from zero, so whatever the setup may have sent
        // has to go first.
        Sent().Clear();
    }
    // Takes the bytes after the header and returns the manager's own result: 0 for a message that
    // was taken, -1 for one that was dropped. The reader points into the caller's vector, which
    // has to outlive the call.
    int Receive(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageReader reader(payload.data(), payload.size());
        return m_pGuild->ProcRecvGuildCommand(sub, reader);
    }
    // A guild record of 'members' members, rights 0x3F for every rank.
    std::vector<uint8_t> GuildRecord(uint16_t members) {
        std::vector<uint8_t> p(GuildWire::kInfoBytes, 0);
        // Byte 0 is the guild level, which GetGuildLev gives back as 2 once the record is
        // received.
        p[0] = 2;
        GuildTestPut16(p, GuildWire::kInfoMemberCount, members);
        // Six 16-bit rights lie side by side, one for each rank. 0x3F is 1+2+4+8+16+32, the six
        // bits CheckAuthority accepts.
        for (size_t r = 0; r < 6; ++r) GuildTestPut16(p, GuildWire::kInfoRights + 2 * r, 0x3F);
        GuildTestPutText(p, GuildWire::kInfoName, u"Sample Guild");
        return p;
    }
    CGuildManager* m_pGuild = nullptr;
};

// Runs every rank from 0 to 7 against every bit from 1 to 64, then looks at the expel bit, a
// partly filled rights word and the missing guild on their own.
TEST_F(GuildManagerTest, RightsFollowTheRankWordAndExpelNeedsALowerTarget) {
    for (uint16_t& right : m_pGuild->m_pGuildInfo->m_awRankRight) right = 0x3F;
    m_pGuild->m_bHasGuild = 1;
    for (int32_t rank = 0; rank <= 7; ++rank) {
        m_pGuild->m_nRank = rank;
        for (uint32_t bit : {1u, 2u, 4u, 8u, 16u, 32u, 64u}) {
            SCOPED_TRACE(::testing::Message() << "rank " << rank << " bit " << bit);
            // The capture is made anew for every pair. One capture around the loops would keep the
            // line of bit 64 from rank 0 and fail the check for every later bit.
            KLogCapture log;
            // Only ranks 0-5 hold rights; 64 is not a right this check knows.
            const int32_t expected = rank <= 5 && bit != 64 ? 1 : 0;
            // The second argument is the target's rank. 6 is a larger number than any rank that
            // holds rights, so the expel rule for bit 16 cannot refuse here and the result depends
            // on rank and bit alone.
            EXPECT_EQ(m_pGuild->CheckAuthority(bit, 6), expected);
            // The line is expected for ranks 6 and 7 too, so an unknown bit must be reported even
            // when the rank would already refuse.
            EXPECT_EQ(log.Contains(u"eAuthority (=64) OUT OF RANGE"), bit == 64);
        }
    }
    // Expel: strictly lower ranks only, even with the bit.
    m_pGuild->m_nRank = 2;
    // A smaller number is a higher rank. Seen from rank 2, target 1 stands above, target 2 is
    // equal and target 3 stands below, so just the last may be expelled.
    EXPECT_EQ(m_pGuild->CheckAuthority(16, 1), 0);
    EXPECT_EQ(m_pGuild->CheckAuthority(16, 2), 0);
    EXPECT_EQ(m_pGuild->CheckAuthority(16, 3), 1);
    // A rank word without the bit, and no guild at all.
    m_pGuild->m_pGuildInfo->m_awRankRight[2] = 0x08;
    // 0x08 holds the single bit 8, so asking for 8 succeeds and asking for 32 fails. These calls
    // name no target, as these rights do not depend on one.
    EXPECT_EQ(m_pGuild->CheckAuthority(8), 1);
    EXPECT_EQ(m_pGuild->CheckAuthority(32), 0);
    m_pGuild->m_bHasGuild = 0;
    // The rank and its rights word are the same as when this call gave 1 above; the guild flag
    // alone turns the answer to 0.
    EXPECT_EQ(m_pGuild->CheckAuthority(8), 0);
}

// Each row calls one request and compares the whole message byte for byte, so a stray value in an
// unused byte fails as surely as a wrong field.
TEST_F(GuildManagerTest, RequestsAreByteExactWithUnsetBytesZero) {
    // Builds a fixed text field of the given number of 16-bit units, padded with zeros. "Oak" in
    // 17 units is 34 bytes: 6 of text and 28 of zero.
    auto name = [](const std::u16string& text, size_t units) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < units; ++i) {
            const char16_t c = i < text.size() ? text[i] : 0;
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
        return out;
    };
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Rights and change flags run in parallel by rank. Ranks 1 and 3 are flagged, so the payload
    // holds the count 2, a zero, the indexes 1 and 3, four zeros and then the rights 2 and 4.
    // Unflagged ranks take no room in the message.
    const uint16_t rights[6] = {1, 2, 3, 4, 5, 6};
    const int32_t changed[6] = {0, 1, 0, 1, 0, 0};
    // The same flags choose "Lieutenant" and "D". A rank name goes out as a 32-bit length and 9
    // units, so the 10 letters of "Lieutenant" become length 8 and "Lieutena" with a zero unit
    // behind it. The payload is 10 + 22 + 22 = 54 bytes.
    KBasicString ranks[6] = {KBasicString(u"A"), KBasicString(u"Lieutenant"), KBasicString(u"C"),
                             KBasicString(u"D"), KBasicString(u"E"), KBasicString(u"F")};
    struct Case {
        const char* what;
        // The calls are stored and run later in the loop, so a row that changes a switch does so
        // just for its own turn.
        std::function<int()> call;
        std::vector<uint8_t> payload;  // after the header; empty with sent false
        uint8_t sub;
        bool sent;
    } const cases[] = {
        {"join", [&] { return m_pGuild->C2SJoinGuild(0x1122334455667788ull, 0); },
         {0, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}, 3, true},
        {"dismiss", [&] { return m_pGuild->C2SDismissGuild(); }, {0, 0, 0, 0}, 4, true},
        {"leave", [&] { return m_pGuild->C2SLeaveGuild(); }, {0, 0, 0, 0}, 6, true},
        {"a new leader of 17 characters keeps 16 and a terminator",
         [&] { return m_pGuild->C2SAssignNewLeader(KBasicString(u"ABCDEFGHIJKLMNOPQ")); },
         name(u"ABCDEFGHIJKLMNOP", 17), 9, true},
        {"rights of the changed ranks only",
         [&] { return m_pGuild->C2SModifyAuthority(rights, changed); },
         {2, 0, 1, 3, 0, 0, 0, 0, 2, 0, 4, 0}, 17, true},
        {"a rank name cut to 8",
         [&] { return m_pGuild->C2SModifyGuildRankName(ranks, changed); },
         cat(cat(cat({2, 0, 0, 0, 1, 3, 0, 0, 0, 0}, cat({8, 0, 0, 0}, name(u"Lieutena", 9))),
                 std::vector<uint8_t>{1, 0, 0, 0}),
             name(u"D", 9)),
         24, true},
        {"an empty member comment is 16 bytes",
         [&] { return m_pGuild->C2SModifyMemberMsg(0, 5, KBasicString()); }, {0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}, 21,
         true},
        {"a member message of another type is refused",
         [&] { return m_pGuild->C2SModifyMemberMsg(2, 5, KBasicString(u"x")); }, {}, 21, false},
        {"an empty bulletin is 44 bytes", [&] { return m_pGuild->C2SSetGuildBulletinBoardMsg(KBasicString()); },
         cat({0, 0, 0, 0, 0, 0}, name(u"", 17)), 22, true},
        {"sort type 5 is refused", [&] { return m_pGuild->C2SChangeSortType(5); }, {}, 62, false},
        {"sort type 4", [&] { return m_pGuild->C2SChangeSortType(4); }, {51, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}, 62, true},
        {"notices on", [&] { return CGuildManager::C2SSetNotifyState(1, 7); },
         {46, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0}, 62, true},
        {"a badge", [&] { return m_pGuild->C2SGetGuildIcon(0x0102, 0x0304, 9); },
         {2, 1, 0, 0, 0, 0, 0, 0, 4, 3, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}, 34, true},
        // The guild switch gates the invitation only: a new guild's name goes
        // out with the switch off too.
        {"a new guild with the guild switch off",
         [&] {
             Switches().Set(FO_ENABLEGUILD, 0);
             // The result is kept until the switch is on again, because the rows after this one
             // share the same switches.
             const int sent = m_pGuild->C2SCreateNewGuild(KBasicString(u"Oak"));
             Switches().Set(FO_ENABLEGUILD, 1);
             return sent;
         },
         cat({3, 0}, name(u"Oak", 17)), 0, true},
        {"an invitation with the guild switch off",
         [&] {
             Switches().Set(FO_ENABLEGUILD, 0);
             // With the switch off the request must return -1 and send nothing, which is what sets
             // it apart from the new guild's name above.
             const int sent = m_pGuild->C2SAddGuildMember(KBasicString(u"Bob"));
             Switches().Set(FO_ENABLEGUILD, 1);
             return sent;
         },
         {}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the count of one message below would include those of earlier rows.
        Sent().Clear();
        EXPECT_EQ(c.call(), c.sent ? 0 : -1);
        if (!c.sent) {
            EXPECT_TRUE(Sent().Sent().empty());
            continue;
        }
        // Stops the test when nothing was sent, since the next check reads element 0.
        ASSERT_EQ(Sent().Sent().size(), 1u);
        // The badge request, sub command 34, is the one whose first number is 3; the other
        // requests carry 2. The second number is 26 for all of them.
        EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{uint8_t(c.sub == 34 ? 3 : 2), 26, c.sub, c.payload}));
    }
    // Names of 0 or 17 characters are refused with their lines.
    const struct {
        const char* what;
        std::function<int()> call;
        const char16_t* line;
    } names[] = {
        {"an empty guild name", [&] { return m_pGuild->C2SCreateNewGuild(KBasicString()); },
         u"C2SCreateNewGuild() rstrGuildName.strlen (=0) OUT OF RANGE"},
        {"an invitee of 17", [&] { return m_pGuild->C2SAddGuildMember(KBasicString(u"ABCDEFGHIJKLMNOPQ")); },
         u"C2SAddGuildMember() rStrInviteeName.strlen (=17) OUT OF RANGE"},
    };
    // Unlike the new leader's name, which is cut to 16 characters, these names are refused as a
    // whole: the call returns -1, logs the length it was given and sends nothing.
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        Sent().Clear();
        KLogCapture log;
        EXPECT_EQ(n.call(), -1);
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_TRUE(log.Contains(n.line)) << ::testing::PrintToString(log.Messages());
    }
    // The statement: 255 characters go, 256 are refused.
    for (int32_t length : {255, 256}) {
        // The second pass expects an empty list, so the message of the first pass has to be
        // removed.
        Sent().Clear();
        m_pGuild->m_strEditStatement = KBasicString(std::u16string(size_t(length), u's').c_str(), length);
        EXPECT_EQ(m_pGuild->C2SSetGuildStatement(), length == 255 ? 0 : -1);
        ASSERT_EQ(Sent().Sent().size(), length == 255 ? 1u : 0u);
        // The text field has a fixed size of 256 units: 4 + 2 * 256 = 516 bytes. A statement of
        // 255 characters leaves one unit over, and one of 256 would fill the field to its last
        // unit.
        if (length == 255) EXPECT_EQ(Sent().Sent()[0].payload.size(), size_t(4 + 2 * 256));
    }
}

// The guild storage area is the start's last step: a start that fails on
// one of its tables ends without one.
TEST_F(GuildManagerTest, AStartThatFailsOnATableMakesNoStorageArea) {
    // Uses a second fresh manager, because the one from the setup had its guild record put in by
    // hand and this test is about Init alone.
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    KLogCapture log;
    ASSERT_EQ(guild->Init(), -1) << ::testing::PrintToString(log.Messages());
    // Both pointers to the area have to be null, so a failed start leaves neither a half-made area
    // nor a pointer to one.
    EXPECT_EQ(guild->m_pGuildStorageArea, nullptr);
    EXPECT_EQ(guild->m_upGuildStorageArea, nullptr);
}

// A member record starts with no line (255): the member picker's name page
// (26/29) makes records of a name and an online flag only, and such a
// record names no line until a member page brings one.
TEST_F(GuildManagerTest, AMemberKnownByNameOnlyHasNoLine) {
    // The page is 8 bytes of header and one name of 34 bytes, that is 17 units. Byte 0 stays zero,
    // so this is page 0 and its name goes to slot 0.
    std::vector<uint8_t> page(8 + 34, 0);
    page[1] = 1;                // one name
    GuildTestPut16(page, 2, 1);  // one member
    GuildTestPut16(page, 4, 1);  // online
    GuildTestPutText(page, 8, u"Ann");
    ASSERT_EQ(Receive(29, page), 0);
    // An assertion, since the following lines read through this pointer.
    ASSERT_NE(m_pGuild->m_pGuildInfo->m_apMembers[0], nullptr);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[0]->m_strName, KBasicString(u"Ann"));
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[0]->m_wLineNumber, 255);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->m_apMembers[0]->m_byInitOne, 1);
}

// Every row must return -1, log its own line and send no answer. Several payloads miss their limit
// by a single byte, such as 1845 against 1844 and 1747 against 1748, so an off-by-one in a size
// check shows up. Sub command 24 appears with and without bytes: an empty payload is reported
// first, even when the sub command is unknown as well.
TEST_F(GuildManagerTest, UnlistedSizesSubsAndNoticeCodesAreDroppedWithALine) {
    struct Case {
        const char* what;
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    } const cases[] = {
        {"an unlisted sub command", 24, {1, 2, 3, 4}, u"byGuildCommand (=24) OUT OF RANGE"},
        {"a 33-byte name", 1, std::vector<uint8_t>(33, 0), u"Packet Error! sub 1, 33 bytes"},
        {"a guild record over 1844 bytes", 11, std::vector<uint8_t>(1845, 0), u"sub 11, 1845 bytes"},
        {"an empty payload", 15, {}, u"sub 15, an empty payload"},
        {"an empty payload of an unlisted sub command", 24, {}, u"sub 24, an empty payload"},
        {"an unknown notice", 62, {200, 0, 0, 0}, u"eGuild_CommandNotify bySubCommand (=200)"},
        {"an unknown named notice", 63, std::vector<uint8_t>(38, 0x7F), u"eGuild_CommandNotifyEx bySubCommand (=127)"},
        {"a badge under 1748 bytes", 35, std::vector<uint8_t>(1747, 0), u"badge data (sub 35) of 1747 bytes"},
        {"a badge version under 18 bytes", 37, std::vector<uint8_t>(17, 0), u"a badge version of 17 bytes"},
        {"a player's guild data cut short", 14, std::vector<uint8_t>(20, 0), u"a player's guild data of 20 bytes"},
        {"a guild state of another type", 15, {0, 9, 0, 0, 1, 0, 0, 0}, u"byInfoType (=9) OUT OF RANGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KLogCapture log;
        EXPECT_EQ(Receive(c.sub, c.payload), -1);
        EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Messages());
        EXPECT_TRUE(Sent().Sent().empty());
    }
    // Every sub command the size rule lets through reaches a handler: none
    // is dropped as an unbuilt receiver, whatever its payload.
    for (int sub = 0; sub < 256; ++sub) {
        int32_t size = 0;
        bool atMost = false;
        // Sub commands without a size rule are skipped here; the table above covers them with 24.
        if (!CGuildManager::GuildSizeRule(uint8_t(sub), size, atMost)) continue;
        SCOPED_TRACE(sub);
        KLogCapture log;
        // A rule with size 0 still gets one byte, because an empty payload would be dropped before
        // it reached a handler. The result is ignored: a handler may well refuse a payload of
        // zeros, and only the log tells whether one was reached.
        Receive(uint8_t(sub), std::vector<uint8_t>(size > 0 ? size_t(size) : 1, 0));
        EXPECT_FALSE(log.Contains(u"not built")) << ::testing::PrintToString(log.Messages());
        EXPECT_FALSE(log.Contains(u"byGuildCommand")) << ::testing::PrintToString(log.Messages());
    }
    Sent().Clear();
    // A known notice and a quiet one are taken.
    EXPECT_EQ(Receive(62, {3, 0, 0, 0}), 0);
    EXPECT_EQ(Receive(62, {15, 0, 0, 0}), 0);
    EXPECT_EQ(Receive(63, std::vector<uint8_t>(38, 0)), -1);  // code 0 is not a named notice
}

TEST_F(GuildManagerTest, RankValuesGoToTheirRankIndexWithinTheirCount) {
    // Builds the message shared by sub commands 17, 18 and 19: the count in byte 0, the rank
    // indexes from byte 2 and the values from byte 8. Rights (17) are 2 bytes wide, the money and
    // item limits 4. 'cut' takes bytes off the end to make a message that is too short.
    auto values = [&](uint8_t sub, uint8_t count, std::vector<uint8_t> ranks, std::vector<uint32_t> v, size_t cut = 0) {
        std::vector<uint8_t> p(8, 0);
        p[0] = count;
        for (size_t i = 0; i < ranks.size(); ++i) p[2 + i] = ranks[i];
        const size_t width = sub == 17 ? 2 : 4;
        for (size_t i = 0; i < v.size(); ++i) {
            if (width == 2) GuildTestPut16(p, 8 + 2 * i, uint16_t(v[i]));
            else GuildTestPut32(p, 8 + 4 * i, v[i]);
        }
        if (cut) p.resize(p.size() - cut);
        return p;
    };
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    // The indexes are out of order on purpose. The first value, 0x40, belongs to the first index,
    // 4, and 0x10 to rank 1; storing by position would put them in ranks 0 and 1.
    EXPECT_EQ(Receive(17, values(17, 2, {4, 1}, {0x40, 0x10})), 0);
    EXPECT_EQ(g.m_awRankRight[4], 0x40);
    EXPECT_EQ(g.m_awRankRight[1], 0x10);
    EXPECT_EQ(g.m_awRankRight[0], 0);
    EXPECT_EQ(Receive(18, values(18, 1, {5}, {777})), 0);
    EXPECT_EQ(g.GetRankAuthorityMoney(5), 777u);
    EXPECT_EQ(Receive(19, values(19, 1, {0}, {9})), 0);
    EXPECT_EQ(g.GetRankAuthorityItem(0), 9u);
    // Over 6, a rank index past 5, values past the message: nothing stored.
    uint16_t before[6] = {};
    // Keeps all six words, so that one comparison after the refused messages finds a change in any
    // rank.
    std::memcpy(before, g.m_awRankRight, sizeof(before));
    EXPECT_EQ(Receive(17, values(17, 7, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1, 1})), -1);
    // Index 0 is good and index 6 is not. Rank 0 must still keep its value, so all indexes have to
    // be checked before the first one is stored.
    EXPECT_EQ(Receive(17, values(17, 2, {0, 6}, {1, 1})), -1);
    // Two values of 4 bytes need 16 bytes and the cut leaves 15. The value for rank 2 is complete,
    // yet it may not be stored, as the check of GetRankAuthorityMoney(2) below shows.
    EXPECT_EQ(Receive(18, values(18, 2, {2, 3}, {1, 1}, 1)), -1);
    EXPECT_EQ(std::memcmp(before, g.m_awRankRight, sizeof(before)), 0);
    EXPECT_EQ(g.GetRankAuthorityMoney(2), 0u);
}

TEST_F(GuildManagerTest, AGuildRecordStoresItsFieldsAndFreesTheSlotsPastTheNewCount) {
    ASSERT_EQ(Receive(11, GuildRecord(4)), 0);
    EXPECT_EQ(m_pGuild->m_bHasGuild, 1);
    // The guild record brings the member count but no members, so the slots are filled by hand.
    // The next record lowers the count from 4 to 2: slots 0 and 1 stay and slots 2 and 3 must be
    // freed.
    for (int32_t slot = 0; slot < 4; ++slot) m_pGuild->m_pGuildInfo->m_apMembers[slot] = std::make_unique<SGuildMemberInfo>();
    std::vector<uint8_t> record = GuildRecord(2);
    // An unterminated guild name stops at 16 characters; empty rank names
    // take the default texts.
    GuildTestPutText(record, GuildWire::kInfoName, u"ABCDEFGHIJKLMNOPQRS");
    // A rank name takes 18 bytes, 9 units of 2, so an offset of 18 is the name of rank 1.
    GuildTestPutText(record, GuildWire::kInfoRankNames + 18, u"Chief");
    record[GuildWire::kInfoMainRank] = 3;
    ASSERT_EQ(Receive(11, record), 0);
    const CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    EXPECT_NE(g.m_apMembers[1], nullptr);
    EXPECT_EQ(g.m_apMembers[2], nullptr);
    EXPECT_EQ(g.m_apMembers[3], nullptr);
    EXPECT_EQ(g.m_strGuildName, KBasicString(u"ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(m_pGuild->m_astrRankName[1], KBasicString(u"Chief"));
    EXPECT_EQ(m_pGuild->GetGuildLev(), 2);
    EXPECT_EQ(g.m_awRankRight[5], 0x3F);
    EXPECT_EQ(m_pGuild->GetMainPlayerRank(), 3);  // the record's rank is the main player's
    // Needs three things from the one record: the guild flag, the main player's rank 3 and the
    // rights word 0x3F of that rank.
    EXPECT_EQ(m_pGuild->CheckAuthority(8), 1);
}

TEST_F(GuildManagerTest, AMemberPageWithASlotPastTheCountChangesNothing) {
    ASSERT_EQ(Receive(11, GuildRecord(6)), 0);
    // Builds a page for sub command 28: page number, number of entries and member count in the
    // first 8 bytes, then the entries. Their length varies with the names, so an entry can be
    // found only by reading through the ones before it.
    auto page = [](uint8_t pageNo, uint16_t count, const std::vector<std::u16string>& names) {
        std::vector<uint8_t> p(8, 0);
        p[0] = pageNo;
        p[1] = uint8_t(names.size());
        GuildTestPut16(p, 2, count);
        for (size_t k = 0; k < names.size(); ++k) {
            // The length counts characters, not bytes: "Ann" is stored as 3 followed by 6 bytes.
            p.push_back(uint8_t(names[k].size()));
            for (char16_t c : names[k]) {
                p.push_back(uint8_t(c));
                p.push_back(uint8_t(c >> 8));
            }
            p.push_back(0);  // no advice
            p.push_back(0);  // no comment
            std::vector<uint8_t> rest(34, 0);
            rest[0] = 1;                   // line
            // The id starts at byte 1 straight after the line, so it is not aligned and is written
            // byte by byte.
            GuildTestPut64(rest, 1, 100 + k);       // uid
            rest[16] = 3;                  // rank
            rest.resize(34 + 4, 0);        // no pairs, the last value
            p.insert(p.end(), rest.begin(), rest.end());
        }
        return p;
    };
    const CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    // A page holds five members, so page 1 starts at slot 5. The count of 7 sent with it replaces
    // the 6 of the guild record and makes 6 the last valid slot.
    ASSERT_EQ(Receive(28, page(1, 7, {u"Ann", u"Bob"})), 0);  // slots 5 and 6
    ASSERT_NE(g.m_apMembers[6], nullptr);
    EXPECT_EQ(g.m_apMembers[6]->m_strName, KBasicString(u"Bob"));
    EXPECT_EQ(g.m_apMembers[6]->m_nRank, 3);
    // Slot 6 against a count of 6: the whole page is dropped, Ann's record too.
    KLogCapture log;
    // With a count of 6 the last valid slot is 5. Cid would fit there and Dan would not, so the
    // slots have to be checked before anything is stored.
    EXPECT_EQ(Receive(28, page(1, 6, {u"Cid", u"Dan"})), -1);
    EXPECT_TRUE(log.Contains(u"nReal (=6) OUT OF RANGE(MAX=6)"));
    EXPECT_EQ(g.m_apMembers[5]->m_strName, KBasicString(u"Ann"));
    // The count in the refused page is not taken either; it stays at the 7 of the last good page.
    EXPECT_EQ(g.m_wMemberCount, 7);
    // Six records, and a name running past the message.
    EXPECT_EQ(Receive(28, page(0, 9, {u"a", u"b", u"c", u"d", u"e", u"f"})), -1);
    std::vector<uint8_t> cut = page(0, 9, {u"Eve"});
    // What remains is 8 bytes of header, the length 3 and 3 bytes of text, while the name needs 6.
    cut.resize(12);
    EXPECT_EQ(Receive(28, cut), -1);
}

// A page of five carries every member field but the byte whose first value
// is 1 (the guild page's second figure; member state type 7 and the page
// of fifteen set it): a slot it refills keeps its own, a new slot has 1.
TEST_F(GuildManagerTest, AMemberPageOfFiveKeepsTheByteItDoesNotCarry) {
    ASSERT_EQ(Receive(11, GuildRecord(6)), 0);
    std::vector<uint8_t> p(8, 0);
    p[0] = 1;  // page 1: slots 5 and 6
    p[1] = 2;
    GuildTestPut16(p, 2, 7);
    for (const std::u16string name : {u"Ann", u"Bob"}) {
        p.push_back(uint8_t(name.size()));
        for (char16_t c : name) {
            p.push_back(uint8_t(c));
            p.push_back(uint8_t(c >> 8));
        }
        p.push_back(0);  // no advice
        p.push_back(0);  // no comment
        // 34 fixed bytes and the 4 of the last value. With no pairs between them the last value
        // begins at byte 34.
        std::vector<uint8_t> rest(38, 0);
        rest[16] = 2;    // rank
        rest[34] = 9;    // the last value
        p.insert(p.end(), rest.begin(), rest.end());
    }
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_apMembers[5] = std::make_unique<SGuildMemberInfo>();
    // 7 is neither zero nor the starting value 1, so the check below can tell a kept byte from one
    // that was cleared or set anew. Slot 6 is left empty for the page to fill.
    g.m_apMembers[5]->m_byInitOne = 7;
    g.m_apMembers[5]->m_strName = KBasicString(u"Old");
    ASSERT_EQ(Receive(28, p), 0);
    EXPECT_EQ(g.m_apMembers[5]->m_strName, KBasicString(u"Ann"));
    EXPECT_EQ(g.m_apMembers[5]->m_nRank, 2);
    EXPECT_EQ(g.m_apMembers[5]->m_byInitOne, 7) << "the refilled slot keeps its byte";
    ASSERT_NE(g.m_apMembers[6], nullptr);
    EXPECT_EQ(g.m_apMembers[6]->m_byInitOne, 1) << "a new slot starts at 1";
    EXPECT_EQ(g.m_apMembers[6]->m_dwLastValue, 9u);
}

TEST_F(GuildManagerTest, OfferingsAreCappedAndFourItemsChangeNothing) {
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    // The totals start just under their limits, so one offering passes each. Items: 99999990 + 50
    // is held at 99999999. Money: 2139999999 + 500 is held at 2140000000. The player's own count
    // of 99990 + 50 is held at 100000.
    g.m_aDonate[0] = {1001, 99999990};
    g.m_qwGuildMoney = 2139999999;
    g.m_pOwnMember = std::make_unique<SGuildMemberInfo>();
    g.m_pOwnMember->m_qwMemberId = 42;
    g.m_pOwnMember->m_aDonate[0] = {1001, 99990};
    // Lays out an offering: donor id at byte 0, number of item kinds at 8, amount at 44 and the
    // pairs of item id and count from 48, 8 bytes each.
    auto offering = [](uint64_t donor, uint8_t items, uint32_t amount, std::vector<std::pair<uint32_t, uint32_t>> pairs) {
        std::vector<uint8_t> p(48, 0);
        GuildTestPut64(p, 0, donor);
        p[8] = items;
        GuildTestPut32(p, 44, amount);
        for (size_t i = 0; i < pairs.size(); ++i) {
            GuildTestPut32(p, 48 + 8 * i, pairs[i].first);
            GuildTestPut32(p, 52 + 8 * i, pairs[i].second);
        }
        return p;
    };
    // The message is long enough for its four pairs, so it is the number of kinds that is refused,
    // before any of them is added.
    EXPECT_EQ(Receive(45, offering(42, 4, 0, {{1001, 5}, {1001, 5}, {1001, 5}, {1001, 5}})), -1);
    EXPECT_EQ(g.m_aDonate[0].dwCount, 99999990u);
    EXPECT_EQ(Receive(45, offering(42, 1, 0, {{1001, 50}})), 0);
    EXPECT_EQ(g.m_aDonate[0].dwCount, 99999999u);
    EXPECT_EQ(g.m_pOwnMember->m_aDonate[0].dwCount, 100000u);
    EXPECT_EQ(m_pGuild->GetRemainOfferItemCount(1001), 0);
    // Sub command 43 adds to the money, 44 to the bonus and 45 to the items. The donor is the own
    // member, so the guild's total and his own record both change.
    EXPECT_EQ(Receive(43, offering(42, 0, 500, {})), 0);
    EXPECT_EQ(g.m_qwGuildMoney, 2140000000u);
    EXPECT_EQ(m_pGuild->GetRemainOfferMoney(), 0);
    EXPECT_EQ(g.m_pOwnMember->m_dwMoneyDonated, 500u);
    // Another donor's offering leaves the own record alone.
    EXPECT_EQ(Receive(44, offering(7, 0, 20, {})), 0);
    EXPECT_EQ(g.m_qwBonus, 20u);
    EXPECT_EQ(g.m_pOwnMember->m_dwBonusDonated, 0u);
}

TEST_F(GuildManagerTest, MemberStateTypesAndTheirLimits) {
    ASSERT_EQ(Receive(11, GuildRecord(3)), 0);
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_apMembers[0] = std::make_unique<SGuildMemberInfo>();
    // The state message names its member by this id and not by slot.
    g.m_apMembers[0]->m_qwMemberId = 9;
    g.m_apMembers[0]->m_nRank = 4;
    // Byte 1 is the type, followed by a 16-bit value at 2, a 32-bit value at 4 and the member's id
    // at 8. Which of the two values counts depends on the type.
    auto state = [](uint8_t type, uint16_t shortValue, uint32_t value, uint64_t uid) {
        std::vector<uint8_t> p(16, 0);
        p[1] = type;
        GuildTestPut16(p, 2, shortValue);
        GuildTestPut32(p, 4, value);
        GuildTestPut64(p, 8, uid);
        return p;
    };
    struct Case {
        uint8_t type;
        uint32_t value;
        // The field is read through the slot when the check runs, after the message has been
        // handled.
        std::function<uint32_t()> field;
    } const cases[] = {
        {0, 2, [&] { return uint32_t(g.m_apMembers[0]->m_nRank); }},
        {1, 5555, [&] { return g.m_apMembers[0]->m_dwMapID; }},
        {2, 0x107, [&] { return uint32_t(g.m_apMembers[0]->m_byCareer); }},
        {3, 40, [&] { return uint32_t(g.m_apMembers[0]->m_byLevel); }},
        {5, 3, [&] { return uint32_t(g.m_apMembers[0]->m_wLineNumber); }},
        {6, 8, [&] { return uint32_t(g.m_apMembers[0]->m_byValue3030); }},
        {7, 0, [&] { return uint32_t(g.m_apMembers[0]->m_byInitOne); }},
    };
    for (const Case& c : cases) {
        // Cast to int because an 8-bit type would be printed as a character.
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(Receive(16, state(c.type, 0, c.value, 9)), 0);
        // Type 2 is kept in one byte, so 0x107 is stored as 0x07; the mask applies the same cut to
        // the expected value.
        EXPECT_EQ(c.field(), c.value & (c.type == 2 ? 0xFF : 0xFFFFFFFF));
    }
    // Type 4 uses both values: 12 becomes the guild's online count and 1 the member's online flag.
    EXPECT_EQ(Receive(16, state(4, 12, 1, 9)), 0);
    EXPECT_EQ(g.m_wOnlineCount, 12);
    EXPECT_EQ(g.m_apMembers[0]->m_byOnline, 1);
    KLogCapture log;
    EXPECT_EQ(Receive(16, state(8, 0, 1, 9)), -1);
    EXPECT_TRUE(log.Contains(u"byInfoType (=8) OUT OF RANGE"));
    EXPECT_EQ(Receive(16, state(0, 0, 9, 9)), -1);  // no rank 9
    // Still the rank set by the first row of the table, so the refused rank 9 left no trace.
    EXPECT_EQ(g.m_apMembers[0]->m_nRank, 2);
}

// The main player's guild data reaches the windows and quest marks that
// follow it: the guild record raises the update types 31, 32, 36, 37 and 10,
// his own new rank 31, his own money offering 32; another member's changes
// raise nothing.
TEST_F(GuildManagerTest, TheMainPlayersGuildDataRaisesItsRefreshes) {
    CModifyManager* modify = Singletons().Fresh<CModifyManager>();
    KPlayerBase main;
    main.m_bDestroyed = 0;
    main.m_bMainPlayer = 1;
    // Declared after 'main', so it is destroyed before the player object that the static pointer
    // refers to.
    ValueScope<KPlayerBase*> mainScope{KPlayerBase::s_pMainPlayer, &main};
    // Shows that the list is absent beforehand, so finding it after the guild record proves that
    // the record made it.
    ASSERT_EQ(main.GetUnfixMissionData(0), nullptr);
    ASSERT_EQ(Receive(11, GuildRecord(3)), 0);
    // The guild record gives the main player his list of guild missions.
    EXPECT_NE(main.GetUnfixMissionData(0), nullptr);
    CGuildInfo& g = *m_pGuild->m_pGuildInfo;
    g.m_pOwnMember = std::make_unique<SGuildMemberInfo>();
    // The own record is an object apart from the member slots. Id 42 links it to slot 0, while
    // slot 1 belongs to somebody else with id 9.
    g.m_pOwnMember->m_qwMemberId = 42;
    for (size_t slot : {size_t(0), size_t(1)}) {
        g.m_apMembers[slot] = std::make_unique<SGuildMemberInfo>();
        g.m_apMembers[slot]->m_qwMemberId = slot == 0 ? 42 : 9;
        // Starts at 4 so that the rank 2 sent below is a real change.
        g.m_apMembers[slot]->m_nRank = 4;
    }
    // The type byte stays zero, which makes this a rank message.
    auto memberState = [](uint64_t uid) {
        std::vector<uint8_t> p(16, 0);
        GuildTestPut32(p, 4, 2);  // type 0: rank 2
        GuildTestPut64(p, 8, uid);
        return p;
    };
    auto guildState = [] {
        std::vector<uint8_t> p(8, 0);
        p[1] = 51;
        GuildTestPut32(p, 4, 2);
        return p;
    };
    auto money = [](uint64_t donor) {
        std::vector<uint8_t> p(48, 0);
        GuildTestPut64(p, 0, donor);
        GuildTestPut32(p, 44, 10);
        return p;
    };
    struct Case {
        const char* what;
        uint8_t sub;
        std::vector<uint8_t> payload;
        std::vector<int32_t> types;
    } const cases[] = {
        {"guild record", 11, GuildRecord(3), {31, 32, 36, 37, 10}},
        {"own rank", 16, memberState(42), {31}},
        {"another member's rank", 16, memberState(9), {}},
        {"guild state", 15, guildState(), {31}},
        {"own money offering", 43, money(42), {32}},
        {"another member's offering", 43, money(9), {}},
    };
    // The rows run in order on the same manager. The guild record comes first with a count of 3,
    // which keeps slots 0 and 1 alive for the rank rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes what the guild record before the loop raised, so each row sees its own
        // updates alone.
        modify->m_vecUpdates.clear();
        ASSERT_EQ(Receive(c.sub, c.payload), 0);
        std::vector<int32_t> raised;
        for (const auto& [pawn, type] : modify->m_vecUpdates) {
            // The update holds the address of the pawn base, which may differ from the address of
            // the whole player object, so 'main' is converted to that base before the addresses
            // are compared.
            EXPECT_EQ(pawn, static_cast<const void*>(static_cast<KPawnBase*>(&main)));
            raised.push_back(type);
        }
        // Compares the order as well as the contents: the guild record has to raise 10 last.
        EXPECT_EQ(raised, c.types);
    }
}

TEST_F(GuildManagerTest, LevelRowsLoadByPositionAndDamagedRowsFail) {
    // Turns the columns into strings and hands them over as an array with its length, the way one
    // row of the table is loaded.
    auto row = [&](const std::vector<std::u16string>& columns) {
        std::vector<KBasicString> parts;
        for (const auto& c : columns) parts.emplace_back(c.c_str());
        return m_pGuild->ProduceGuildLevData(parts.data(), int32_t(parts.size()));
    };
    const std::u16string items = u"1001,10;1002,5;1003,1";
    // Eight columns: a serial, a text, four numbers, the number of item kinds and the list, in
    // which ';' parts the items and ',' parts an id from its count.
    EXPECT_EQ(row({u"1", u"a", u"10", u"100", u"5", u"0", u"3", items}), 0);
    // Serials may leave gaps, here from 1 to 5, as long as they rise.
    EXPECT_EQ(row({u"5", u"b", u"20", u"200", u"6", u"1", u"3", items}), 0);
    // A serial not above the last, a kind count of 2, 7 columns, a part count
    // that is not the kind count.
    KLogCapture log;
    // Equal to the last serial is already too low.
    EXPECT_EQ(row({u"5", u"c", u"1", u"1", u"1", u"1", u"3", items}), -1);
    EXPECT_TRUE(log.Contains(u"ProduceGuildLevData error nSerialID=5"));
    // A serial past 32 bits is refused rather than wrapped to 6 (2^32 + 6).
    EXPECT_EQ(row({u"4294967302", u"c", u"1", u"1", u"1", u"1", u"3", items}), -1);
    EXPECT_TRUE(log.Contains(u"ProduceGuildLevData nSerialID=4294967302 past 2147483647"));
    // The list does hold two items as announced, so it is the kind count itself that is refused.
    // The serials 6, 7 and 8 all lie above 5, which leaves each of these rows just its own reason
    // to fail.
    EXPECT_EQ(row({u"6", u"c", u"1", u"1", u"1", u"1", u"2", u"1001,1;1002,1"}), -1);
    EXPECT_EQ(row({u"7", u"c", u"1", u"1", u"1", u"1", u"3"}), -1);
    EXPECT_EQ(row({u"8", u"c", u"1", u"1", u"1", u"1", u"3", u"1001,1;1002,1"}), -1);
    // Refused rows add nothing, not even an empty place, which would shift the levels of later
    // rows.
    ASSERT_EQ(m_pGuild->m_vecLevData.size(), 2u);
    // Rows by position: level 2 is the row of serial 5.
    ASSERT_NE(m_pGuild->GetGuildLevData(2), nullptr);
    // The third column is the first of these values, so index 1 is the fourth column, 200.
    EXPECT_EQ(m_pGuild->GetGuildLevData(2)->anValue[1], 200);
    EXPECT_EQ(m_pGuild->GetGuildLevData(0), nullptr);
    EXPECT_EQ(m_pGuild->GetGuildLevData(3), nullptr);
    // There is a row with serial 5 but no fifth row, so looking up by serial would wrongly find
    // one.
    EXPECT_EQ(m_pGuild->GetGuildLevData(5), nullptr);
    // The donation items are the current level's row's.
    m_pGuild->m_pGuildInfo->m_byLevel = 1;
    EXPECT_EQ(m_pGuild->CheckDonateItemID(1002), 1);
    EXPECT_EQ(m_pGuild->CheckDonateItemID(1004), 0);
    m_pGuild->m_pGuildInfo->m_byLevel = 0;
    // Level 0 has no row, and without a row no item counts as a donation item.
    EXPECT_EQ(m_pGuild->CheckDonateItemID(1002), 0);
}

TEST_F(GuildManagerTest, AnInvitationWhileTheBoxIsOpenIsAnsweredAtOnceAndTheBoxAnswerJoins) {
    // The invitation is 76 bytes: an id of 8, then the inviter's name and the guild's name of 34
    // bytes each, at 8 and 42.
    std::vector<uint8_t> invite(76, 0);
    GuildTestPut64(invite, 0, 0x777);
    GuildTestPutText(invite, 8, u"Bob");
    GuildTestPutText(invite, 42, u"Sample Guild");
    // Without a main player nobody can answer: 2 at once.
    EXPECT_EQ(Receive(2, invite), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    // The second payload byte is the answer: 0 joins, 1 refuses and 2 says that nobody could be
    // asked. The id 0x777 follows from byte 4 as 77 07 and zeros.
    EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{2, 26, 3, {0, 2, 0, 0, 0x77, 7, 0, 0, 0, 0, 0, 0}}));
    // The box's answers: Yes joins, No refuses.
    Sent().Clear();
    // No box was ever shown here, so the flag is set by hand to see the answer clear it.
    m_pGuild->m_bInviteBoxOpen = 1;
    m_pGuild->GuildInviteAnswer(true, invite.data(), int32_t(invite.size()));
    EXPECT_EQ(m_pGuild->m_bInviteBoxOpen, 0);
    m_pGuild->GuildInviteAnswer(false, invite.data(), int32_t(invite.size()));
    // The answer is Yes, so a message would go out if the length were not checked against the full
    // invitation.
    m_pGuild->GuildInviteAnswer(true, invite.data(), 20);  // a box holding less sends nothing
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 26, 3, {0, 0, 0, 0, 0x77, 7, 0, 0, 0, 0, 0, 0}},
                                                            {2, 26, 3, {0, 1, 0, 0, 0x77, 7, 0, 0, 0, 0, 0, 0}}}));
}


// The guild storage (kind 0x80B), while it is shown, is refreshed and the
// reminder box 3283 shown after every 175 s of the time Tick is given; the
// count restarts then. Absent or hidden, nothing counts.
TEST_F(GuildManagerTest, TheShownGuildStorageIsRefreshedWithAReminderEvery175Seconds) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    // Static because the hook is a plain function pointer: the lambda that fills it cannot capture
    // a local variable.
    static std::vector<uint32_t> s_vecBoxes;
    s_vecBoxes.clear();
    auto* const previous = SGuildPlayerHooks::s_pfnOkBox;
    SGuildPlayerHooks::s_pfnOkBox = [](uint32_t id) { s_vecBoxes.push_back(id); };

    // 500 s is far over the limit. If this time counted, a box would be recorded or the first
    // shown ticks would reach the limit too early.
    m_pGuild->Tick(500.0, 0);  // no storage window
    KTestDialog* storage = UI().Dialog(0x80B, 0, 0, 100, 100, 3, 1);
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(KWindowManager::Instance()->GetDialog(0x80B), storage);
    // Taken as a base, since building the window may already have marked it.
    const int32_t created = storage->m_nDirty;
    m_pGuild->Tick(500.0, 0);  // hidden
    EXPECT_TRUE(s_vecBoxes.empty());
    EXPECT_EQ(storage->m_nDirty, created);

    storage->ShowWindow(eShow_Show, 0);
    ASSERT_FALSE(storage->IsHidden());
    // 100 + 74.5 stays half a second short. These values are exact in binary, so the later 0.5
    // lands on 175 without rounding.
    m_pGuild->Tick(100.0, 0);
    m_pGuild->Tick(74.5, 0);  // 174.5 s
    EXPECT_TRUE(s_vecBoxes.empty());
    const int32_t dirty = storage->m_nDirty;
    // Exactly 175 is enough; the limit is reached, not passed.
    m_pGuild->Tick(0.5, 0);  // 175 s
    EXPECT_EQ(s_vecBoxes, (std::vector<uint32_t>{3283}));
    EXPECT_EQ(storage->m_nDirty, dirty + 1);
    // Had the count gone on from 175, this tick would have raised a second box. Counted from zero
    // it stops at 174, and the 1 s that follows completes the next round.
    m_pGuild->Tick(174.0, 0);  // the count began again
    EXPECT_EQ(s_vecBoxes.size(), 1u);
    m_pGuild->Tick(1.0, 0);
    EXPECT_EQ(s_vecBoxes, (std::vector<uint32_t>{3283, 3283}));
    // The hook is shared by the whole program, so later tests need the earlier function back.
    SGuildPlayerHooks::s_pfnOkBox = previous;
}

// The reminder (and the guild's other notices) is a plain notice: message
// type 2, one OK button and no callback.
TEST_F(GuildManagerTest, TheStorageReminderIsAPlainNoticeWithOneOkButton) {
    Singletons().Fresh<CStringInfoManager>();
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    // Has to come before the notice, which is shown in the manager's message box.
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    SGuildPlayerHooks::OkBox(3283);
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsHidden());
    EXPECT_EQ(box->m_wMsgType, 2);
    EXPECT_EQ(box->m_pfnCallBack, nullptr);
    // Closes the box so that it does not stay open at the end of the test.
    box->CloseMsgBox();
}

}  // namespace


namespace {

// Rank names: a slot of the guild record names its rank; an empty one takes
// strings 3031 to 3036. A rank outside 0-5 asked for its name or its draw
// limits is a line and an empty answer.
TEST_F(GuildManagerTest, EmptyRankNamesTakeTheirStringsAndBadRanksAnswerNothing) {
    ScratchGameTree tree("guildranks");
    GameTextTables tables;
    std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
    // Gives the strings 3031 to 3036 the texts R0 to R5, so a default name shows which rank it was
    // taken for.
    for (int id = 3031; id <= 3036; ++id) {
        base += std::to_string(id) + "\tx\t0\t0\n";
        home += std::to_string(id) + "\tR" + std::to_string(id - 3031) + "\n";
    }
    tables.Set(GameTextTables::kBase, base);
    tables.Set(GameTextTables::kHome, home);
    tables.Write(tree);
    // Init reads the tables, so they have to be written to the scratch tree first.
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    // Nine units hold 8 characters and a terminator, the same 18 bytes a rank name has in the
    // guild record.
    const char16_t names[6][9] = {u"Chief", u"", u"Elder", u"", u"", u"Member"};
    m_pGuild->InitGuildRankName(names);
    // The empty slots 1, 3 and 4 take the strings 3032, 3034 and 3035. R0, R2 and R5 must not
    // appear, since those ranks have names of their own.
    const std::u16string expected[6] = {u"Chief", u"R1", u"Elder", u"R3", u"R4", u"Member"};
    for (int32_t rank = 0; rank < 6; ++rank) {
        KBasicString name;
        EXPECT_EQ(std::u16string(m_pGuild->GetStrGuildRank(name, rank).View()), expected[rank]) << rank;
    }
    KLogCapture log;
    // Starts with a text, so an empty result proves that a bad rank does not simply hand back what
    // was passed in.
    KBasicString name(u"kept");
    EXPECT_TRUE(m_pGuild->GetStrGuildRank(name, 6).IsEmpty());
    EXPECT_TRUE(log.Contains(u"GetStrGuildRank() eRank (=6) OUT OF RANGE"));
    m_pGuild->m_pGuildInfo->m_adwRankMoney[5] = 700;
    m_pGuild->m_pGuildInfo->m_adwRankItem[5] = 9;
    EXPECT_EQ(m_pGuild->m_pGuildInfo->GetRankAuthorityMoney(5), 700u);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->GetRankAuthorityItem(5), 9u);
    // -1 and 6 lie just outside the two ends of the range. The index is signed, so both ends need
    // their own check before the array is read.
    EXPECT_EQ(m_pGuild->m_pGuildInfo->GetRankAuthorityMoney(-1), 0u);
    EXPECT_EQ(m_pGuild->m_pGuildInfo->GetRankAuthorityItem(6), 0u);
    EXPECT_TRUE(log.Contains(u"CGuildInfo::GetRankAuthorityMoney() eRank (=-1) OUT OF RANGE"));
    EXPECT_TRUE(log.Contains(u"CGuildInfo::GetRankAuthorityItem() eRank (=6) OUT OF RANGE"));
}

}  // namespace
