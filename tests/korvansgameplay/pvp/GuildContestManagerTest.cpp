// The guild-contest manager (main type 69): the sign-up's bytes, the
// contest guilds and members it keeps, the badge request, the result
// broadcasts and the notices as chat lines, and bad payloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChampionshipTestSupport.h"
#include "KLogCapture.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "platform/ClockTestSupport.h"

namespace {

// Expected texts below contain the current month and day, so the fixture owns the clock, and no
// test depends on the day it runs.
class GuildContestManagerTest : public ChampionshipFixture {
protected:
    GuildContestManagerTest() {
        // The fields run year, month, weekday, day, hour, minute: the 12 and the 29 are what later
        // reads as "12/29". The lines taken next are dropped, so a test's first TakeLines() holds
        // just what the test itself caused.
        m_Clock.Clock().SetLocalTime(Platform::SystemTime{2026, 12, 2, 29, 23, 50, 0, 0});
        (void)TakeLines();
    }
    // Spells a 64-bit id as the payloads carry it, lowest byte first: 0x71 gives 71 followed by
    // seven zero bytes. Expected payloads are built from this and not from the message structs, so
    // a wrong layout in a struct cannot hide itself.
    std::vector<uint8_t> U64(uint64_t v) {
        std::vector<uint8_t> out;
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
        return out;
    }
    PlatformClockScope m_Clock;
};

// The expected payload is 180 bytes: 8 for the player, 8 for the guild, 4 for the small fields,
// and 160 left for member ids, which is room for twenty. The 184 of the name is four more than the
// payload compared here.
TEST_F(GuildContestManagerTest, TheSignUpIsOneMessageOf184BytesWhateverTheCount) {
    SGuildContestJoinInfo info;
    info.m_qwGuildID = kOwnGuild;
    info.m_nCount = 3;
    info.m_aqwMemberID[0] = kPlayerId;
    info.m_aqwMemberID[1] = 0x11;
    info.m_aqwMemberID[2] = 0x22;
    info.m_aqwMemberID[3] = 0x33;  // past the count: not sent
    ASSERT_EQ(m_pContest->C2SJoinGuildContest(kActivityID, info), 0);
    std::vector<uint8_t> payload = U64(kPlayerId);
    for (uint8_t b : U64(kOwnGuild)) payload.push_back(b);
    // The leading 3 is m_nCount, which tells the receiver how many of the id slots that follow are
    // filled.
    payload.insert(payload.end(), {3, 0, 4, 0});
    for (uint64_t id : {kPlayerId, uint64_t(0x11), uint64_t(0x22)})
        for (uint8_t b : U64(id)) payload.push_back(b);
    // Three ids end at byte 20 + 24 = 44, and the other 136 must be zero. This is what proves that
    // the fourth id, 0x33, did not slip into its slot.
    payload.resize(180, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 69, 0, payload}}));
    Sent().Clear();
    // A sign-up of nobody is refused before anything is sent. The earlier message had to be
    // cleared first, or the emptiness check would see it.
    info.m_nCount = 0;
    EXPECT_EQ(m_pContest->C2SJoinGuildContest(kActivityID, info), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// The two lists follow opposite rules: a guild list merges into what is held, keyed by the guild's
// id, while a member list replaces everything held.
TEST_F(GuildContestManagerTest, GuildsAreOverwrittenInPlaceAndMembersReplacedWhole) {
    ASSERT_EQ(SendGuilds({Guild(u"Alpha", 0x71, 2), Guild(u"Beta", 0x72, 3)}), 0);
    const SGuildContestGuildRecord* alpha = m_pContest->GetContestInfoByAttendUnitUID(0x71);
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(SendGuilds({Guild(u"Alpha II", 0x71, 5)}), 0);
    // Comparing addresses and not just contents pins down that a pointer obtained earlier stays
    // valid and shows the new values after a later list.
    EXPECT_EQ(m_pContest->GetContestInfoByAttendUnitUID(0x71), alpha);  // the same record, overwritten
    EXPECT_EQ(alpha->strName, u"Alpha II");
    EXPECT_EQ(alpha->byValue1, 5);
    // The second list named 0x71 alone, yet Beta (0x72) still counts.
    EXPECT_EQ(m_pContest->GuildCount(), 2);  // never removed by a later list
    EXPECT_EQ(m_pContest->m_mapGuild.GetBucketCount(), 193u);

    ASSERT_EQ(SendMembers({{u"Ayla", 1, 30, 0x11}, {u"Bob", 2, 31, 0x12}}), 0);
    EXPECT_EQ(m_pContest->MemberCount(), 2);
    // One new member pushes out both earlier ones: 0x11 can no longer be found and 0x13 can.
    ASSERT_EQ(SendMembers({{u"Cara", 3, 32, 0x13}}), 0);
    EXPECT_EQ(m_pContest->GetContestGuildMemberByUID(0x11), nullptr);
    ASSERT_NE(m_pContest->GetContestGuildMemberByUID(0x13), nullptr);
    EXPECT_EQ(m_pContest->GetContestGuildMemberByUID(0x13)->strName, u"Cara");
    ASSERT_EQ(SendMembers({}), 0);
    EXPECT_EQ(m_pContest->MemberCount(), 0);
    // The vector starts with one null element so that an empty result shows the call clearing its
    // output. With an empty vector at the start, a call that did nothing would pass as well.
    std::vector<const SGuildContestMemberRecord*> all{nullptr};
    EXPECT_EQ(m_pContest->GetContestGuildMemberAll(all), 0);
    EXPECT_TRUE(all.empty());
}

// Receiving a guild list makes the manager ask for the guild's badge. The same guild 0x71 is sent
// in all three cases, so the request does not depend on the guild being new to the manager.
TEST_F(GuildContestManagerTest, TheBadgeRequestCarriesTheVersionHeldAndNoneForAVersionZero) {
    // "None held" and "version 0 held" both have version 0 but differ in outcome: without an icon
    // the request goes out with 0, while an icon held at version 0 suppresses it. The presence of
    // the map entry decides, not the number alone.
    struct SCase {
        const char* name;
        bool held;
        uint16_t version;
        bool sent;
    } kCases[] = {{"none held", false, 0, true}, {"version 5 held", true, 5, true}, {"version 0 held", true, 0, false}};
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        m_pGuild->m_mapGuildIcon.clear();
        if (c.held) {
            auto icon = std::make_unique<SGuildIcon>();
            icon->wVersion = c.version;
            m_pGuild->m_mapGuildIcon[0x71] = std::move(icon);
        }
        Sent().Clear();
        ASSERT_EQ(SendGuilds({Guild(u"Alpha", 0x71, 2)}), 0);
        std::vector<SSentGameMessage> expected;
        if (c.sent) {
            std::vector<uint8_t> payload = U64(0x71);
            // The version travels low byte first, followed by two zero bytes: version 5 becomes 05
            // 00 00 00 after the guild's eight bytes.
            payload.insert(payload.end(), {uint8_t(c.version), uint8_t(c.version >> 8), 0, 0});
            expected.push_back({3, 26, 87, payload});
        }
        // For the case that sends nothing, expected stays empty, so this one comparison also
        // proves the absence of a request.
        EXPECT_EQ(Sent().Sent(), expected);
    }
    m_pGuild->m_mapGuildIcon.clear();
}

// The kind byte picks the wording. In kind 0 the entries fill four slots in order, so Eps and Zeta
// are dropped and the empty name shows as "-". In kind 1 the second number is a place from 1 to 3:
// both firsts are joined by "+", and the third place, which nobody holds, becomes "-".
TEST_F(GuildContestManagerTest, ResultBroadcastsOfTheFourKinds) {
    struct SCase {
        const char* name;
        uint8_t kind;
        std::vector<SGuildContestResultEntry> entries;
        std::vector<std::u16string> lines;
    } kCases[] = {
        {"list: four slots of six entries, an empty name keeps its text",
         0,
         {{u"Alpha", 1}, {u"Beta", 2}, {u"", 3}, {u"Delta", 4}, {u"Eps", 5}, {u"Zeta", 6}},
         {u"12/29 Guild cup: Alpha Beta - Delta"}},
        {"places: two winners joined, places 0 and 4 left out",
         1,
         {{u"Alpha", 1}, {u"Beta", 1}, {u"Gamma", 2}, {u"Delta", 0}, {u"Eps", 4}},
         {u"12/29 Guild cup: [Alpha]+[Beta] [Gamma] -"}},
        {"winner", 2, {{u"Alpha", 1}}, {u"[Alpha] won Guild cup"}},
        {"winner without a name", 2, {{u"", 1}}, {u"#4085 Guild cup"}},
        {"no winner", 3, {}, {u"#4082 Guild cup"}},
        {"unknown kind", 9, {{u"Alpha", 1}}, {}},
    };
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CMessageWriter w;
        // The head announces as many entries as are written after it, so the payloads here are
        // whole. The unknown kind 9 is also answered with 0 and merely prints nothing.
        SGuildContestResultHead{c.kind, uint8_t(c.entries.size()), kActivityID}.Write(w);
        for (const auto& e : c.entries) e.Write(w);
        ASSERT_EQ(Dispatch(69, 6, w), 0);
        EXPECT_EQ(TakeLines(), c.lines);
    }
    // An activity the list does not know: nothing.
    CMessageWriter w;
    // Kind 3 needs no entries and printed a line above, so the silence here comes from the
    // activity 77 alone.
    SGuildContestResultHead{3, 0, 77}.Write(w);
    ASSERT_EQ(Dispatch(69, 6, w), 0);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(GuildContestManagerTest, NoticesBecomeTheirMessages) {
    m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    m_pGuild->m_bHasGuild = 1;
    // Slot 2 is the rank name that the type 8 notice of activity 0 prints.
    m_pGuild->m_astrRankName[2] = KBasicString(u"Veteran");
    struct SCase {
        uint8_t type;
        uint16_t index;
        std::vector<std::u16string> lines;
    } kCases[] = {
        {2, 0, {u"#4050"}},  {3, 0, {u"#4051"}},  {4, 0, {u"#4052"}},  {7, 0, {u"#4054"}},  {9, 0, {u"#4056"}},
        {10, 0, {u"#4057"}}, {11, 0, {u"#4058"}}, {12, 0, {u"#4059"}}, {13, 0, {u"#4060"}}, {14, 0, {u"#4061"}},
        {15, 0, {u"#4062"}}, {18, 0, {u"#4068"}}, {19, 0, {u"#4069"}}, {20, 0, {u"#4073"}}, {21, 0, {u"#4086"}},
        {22, 0, {u"#4074"}}, {23, 0, {u"#3421"}}, {6, 0, {u"#4081 Guild cup"}}, {6, 5, {u"#4053"}},
        {8, 0, {u"#4078 Veteran"}}, {8, 5, {}},   {1, 0, {}},          {5, 0, {}},          {99, 0, {}},
    };
    for (const SCase& c : kCases) {
        // The trace number joins both inputs: 605 means type 6 with index 5.
        SCOPED_TRACE(int(c.type) * 100 + c.index);
        // Types without a message, such as 1, 5 and 99, still return 0, so the return value does
        // not tell whether a line was shown.
        EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, c.type, c.index}), 0);
        EXPECT_EQ(TakeLines(), c.lines);
    }
    // Without a received guild record the two that need it say nothing:
    // the record object is there (login makes it), but no guild's record
    // has arrived for it, as for a player in no guild.
    m_pGuild->m_bHasGuild = 0;
    EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 6, 0}), 0);
    EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 8, 0}), 0);
    EXPECT_TRUE(TakeLines().empty());
    // Nor without the record object.
    m_pGuild->m_pGuildInfo.reset();
    EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 6, 0}), 0);
    EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 8, 0}), 0);
    EXPECT_TRUE(TakeLines().empty());
}

// Lists of variable length and payloads of fixed size are treated differently. A list that ends
// early keeps its whole records, logs the shortfall and returns 0; a fixed payload that is short
// is refused with -1.
TEST_F(GuildContestManagerTest, BadPayloadsAreLoggedAndReadOnlyAsFarAsWhole) {
    KLogCapture log;
    // Turned on ahead of the unknown sub commands at the end, whose outcome is read from a debug
    // line in the chat.
    DebugLevel().Show(true);
    // 69/1: three places announced, two whole ones and half a third.
    {
        CMessageWriter w;
        SGuildContestStandingsHead{3, 0}.Write(w);
        Place(5, 0x71, 0x72, 0x71).Write(w);
        Place(5, 0x71, 0x72, 0x71).Write(w);
        // These 18 bytes must not count as a record, which is why the log says 2 arrived and not
        // 3.
        w.WriteZeros(18);
        EXPECT_EQ(Dispatch(69, 1, w), 0);
        EXPECT_TRUE(log.Contains(u"69/1 announces 3 records, 2 arrived whole"));
    }
    // 69/2: two guilds announced, one arrived; an unterminated name stops
    // at its 17 units.
    {
        CMessageWriter w;
        SGuildContestGuildsHead{2}.Write(w);
        SGuildContestGuildRecord g = Guild(u"", 0x71, 2);
        // Seventeen units fill the name field and leave no room for a terminator. The reader has
        // to stop at the field's end, or it would run on into the fields behind the name.
        g.strName = std::u16string(17, u'W');
        g.Write(w);
        EXPECT_EQ(Dispatch(69, 2, w), 0);
        EXPECT_TRUE(log.Contains(u"69/2 announces 2 records, 1 arrived whole"));
        ASSERT_NE(m_pContest->GetContestInfoByAttendUnitUID(0x71), nullptr);
        EXPECT_EQ(m_pContest->GetContestInfoByAttendUnitUID(0x71)->strName, std::u16string(17, u'W'));
    }
    // 69/3: four members announced, one arrived.
    {
        CMessageWriter w;
        SGuildContestMembersHead{4}.Write(w);
        SGuildContestMemberRecord{u"Ayla", 1, 30, 0x11}.Write(w);
        EXPECT_EQ(Dispatch(69, 3, w), 0);
        EXPECT_TRUE(log.Contains(u"69/3 announces 4 records, 1 arrived whole"));
        // The one whole member is kept although three of the four announced are missing.
        EXPECT_EQ(m_pContest->MemberCount(), 1);
    }
    // 69/6: three entries announced, none arrived.
    {
        CMessageWriter w;
        SGuildContestResultHead{0, 3, kActivityID}.Write(w);
        EXPECT_EQ(Dispatch(69, 6, w), 0);
        EXPECT_TRUE(log.Contains(u"69/6 announces 3 records, 0 arrived whole"));
    }
    // 69/5 a byte short of its two guilds.
    {
        CMessageWriter w;
        // Two guild records of 48 bytes make the 96 needed, so 95 is the closest size that must
        // fail.
        w.WriteZeros(95);
        EXPECT_EQ(Dispatch(69, 5, w), -1);
        EXPECT_TRUE(log.Contains(u"CGuildContestManager::ProcessGuildContestCommand byCmdType=5 payload of 95 bytes, 96 needed"));
    }
    // An unknown sub command: the debug line.
    {
        CMessageWriter w;
        w.WriteU8(1);
        (void)TakeLines();
        EXPECT_EQ(Dispatch(69, 9, w), -1);
        const std::vector<std::u16string> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], u"Debug：GameClientBridge::ProcessGuildContestCommand() ERROR byCmdType=9");
        // Without a payload too.
        EXPECT_EQ(Dispatch(69, 12, CMessageWriter()), -1);
        const std::vector<std::u16string> empty = TakeLines();
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(empty[0], u"Debug：GameClientBridge::ProcessGuildContestCommand() ERROR byCmdType=12");
    }
    // An empty payload is refused by its handler, which names what it needed.
    EXPECT_EQ(Dispatch(69, 4, CMessageWriter()), -1);
    // The four bytes are the notice's two single-byte fields and its 16-bit index.
    EXPECT_TRUE(log.Contains(u"CGuildContestManager::ProcessGuildContestCommand byCmdType=4 payload of 0 bytes, 4 needed"));
}

TEST_F(GuildContestManagerTest, NoticesSixteenAndSeventeenAreCentreTexts) {
    // The window pointer is a static that outlives the test, so it is put under a scope before
    // being pointed at the dialog made here.
    ValueScope<KOrvanCenterInfoDlg*> centreScope(KOrvansWindowManager::s_pCenterInfoDlg);
    auto* centre = dynamic_cast<KOrvanCenterInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 300, 1024, 100, 2, 0, 1));
    ASSERT_NE(centre, nullptr);
    KOrvansWindowManager::s_pCenterInfoDlg = centre;
    // The colour switch may change how the text is drawn but not what it says. On the second pass
    // notice 16 first puts back "Cup begins", so the check of notice 17 cannot pass on text left
    // from the first pass.
    for (int32_t coloured : {0, 1}) {
        SCOPED_TRACE(coloured);
        Switches().Set(FO_ENABLECOLORGAMEMESSAGE, coloured);
        EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 16, 0}), 0);
        EXPECT_EQ(centre->CenterText(), KBasicString(u"Cup begins"));
        // The first field of the notice is the round, here 3.
        EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{3, 17, 0}), 0);
        EXPECT_EQ(centre->CenterText(), KBasicString(u"12/29 Guild cup round 3"));
    }
    // Notice 17 of an activity the list lacks shows nothing new.
    EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{4, 17, 9}), 0);
    EXPECT_EQ(centre->CenterText(), KBasicString(u"12/29 Guild cup round 3"));
    // Both notices go to the centre window in place of the chat, not in addition to it.
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(GuildContestManagerTest, TheActivityNameIsTheGameStringOfTheActivityTable) {
    // The activity table names its activities by game strings (the sample's
    // names are in the game string table only): a UI string of the same id
    // neither names the activity nor stands in for a missing one.
    std::vector<std::pair<int32_t, std::u16string>> rows = UIRows();
    // Id 7131 gets a text that differs from the game string, so a lookup in the wrong table would
    // show up as "UI cup" in the lines below.
    for (auto& row : rows)
        if (row.first == 7131) row.second = u"UI cup";
    SetUIStrings(rows);
    // Notice 6 says nothing without the record object and the flag, so both are set before the
    // name can be checked.
    m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    m_pGuild->m_bHasGuild = 1;
    EXPECT_EQ(Dispatch(69, 4, SGuildContestNotice{0, 6, 0}), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#4081 Guild cup"}));
    // The result broadcast reaches the activity's name by a handler of its own, so it is checked
    // as well as the notice.
    CMessageWriter w;
    SGuildContestResultHead{3, 0, kActivityID}.Write(w);
    ASSERT_EQ(Dispatch(69, 6, w), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"#4082 Guild cup"}));
    m_pGuild->m_pGuildInfo.reset();
    m_pGuild->m_bHasGuild = 0;
}

// No fixture is needed because BracketModeOf is static and works from the count alone. The cases
// sit on both sides of each limit: up to 3 places give mode 2, 4 to 7 give mode 1, and 8 or more
// give mode 0.
TEST(GuildContestBracket, ModesByPlaceCount) {
    struct SCase {
        int32_t places, mode;
    } kCases[] = {{0, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {8, 0}, {15, 0}, {40, 0}};
    for (const SCase& c : kCases) EXPECT_EQ(CGuildContestManager::BracketModeOf(c.places), c.mode) << c.places;
}

}  // namespace
