// The test server's map messages: the answers to the minimap's requests and
// the requests kept in order, the route warp along the world map's path,
// the team's records and states in their layouts, and the storekeeper of
// the played session (her coming with the ferry guide, her storage).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MapWorld.h"
#include "MissionWorld.h"
#include "SessionWorld.h"
#include "WorldMessages.h"
#include "pawn/WarpMessages.h"

namespace {

using testserver::MapWorld;

constexpr uint64_t kMapWorldMainId = 0x0000000100001234ull;

testserver::Message Request(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
uint64_t U64(const std::vector<uint8_t>& b, size_t at) { return uint64_t(U32(b, at)) | (uint64_t(U32(b, at + 4)) << 32); }
float F32(const std::vector<uint8_t>& b, size_t at) {
    const uint32_t bits = U32(b, at);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(MapWorldTest, TheMinimapsRequestsAreKeptAndAnswered) {
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        bool handled;
        bool kept;
        // The answers: main type, sub command and the bytes after the header.
        std::vector<std::vector<uint8_t>> answers;
    };
    std::vector<uint8_t> id(8);
    for (int i = 0; i < 8; ++i) id[size_t(i)] = uint8_t(kMapWorldMainId >> (8 * i));
    auto withId = [&](uint8_t main, uint8_t sub, std::vector<uint8_t> after) {
        std::vector<uint8_t> m = {main, sub};
        m.insert(m.end(), id.begin(), id.end());
        m.insert(m.end(), after.begin(), after.end());
        return m;
    };
    const Case cases[] = {
        {"team search opened: notice 1, state 0, an empty first page",
         {2, 0, 66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, true, {{66, 0, 1, 0}, {66, 4, 0, 1, 0, 0}}},
        {"another team search operation is kept, not answered", {2, 0, 66, 0, 9, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true,
         true, {}},
        {"a team search without its operation is none", {2, 0, 66, 0}, false, false, {}},
        {"the notice board's first page",
         {3, 0, 58, 0, 35, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, true, {{58, 36, 0, 1, 0, 0}}},
        {"the notice board's clearing is kept, not answered", {3, 0, 58, 0, 37, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true,
         true, {}},
        {"the score board: no entries, mode 0", {3, 0, 29, 7, 0, 0, 0, 0}, true, true,
         {withId(29, 7, std::vector<uint8_t>(12, 0))}},
        {"entering the lobby shows its window", {3, 0, 29, 75, 0, 1, 0, 0}, true, true, {{29, 100, 0, 6}}},
        {"leaving it hides it", {3, 0, 29, 75, 0, 0, 0, 0}, true, true, {{29, 100, 0, 7}}},
        {"a lobby request without its flag is none", {3, 0, 29, 75, 0}, false, false, {}},
        {"a warp through another point is the session's", {3, 0, 34, 0, 0, 0, 0, 0, 3, 0, 0, 0}, false, false, {}},
    };
    MapWorld world;
    world.SetMainId(kMapWorldMainId);
    std::vector<std::vector<uint8_t>> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(world.React(Request(c.request), replies), c.handled);
        if (c.kept) kept.push_back(c.request);
        ASSERT_EQ(replies.size(), c.answers.size());
        for (size_t i = 0; i < replies.size(); ++i) {
            ASSERT_GE(replies[i].size(), 4u);
            EXPECT_EQ(replies[i][0], 9);  // to the client
            std::vector<uint8_t> got = {replies[i][2], replies[i][3]};
            got.insert(got.end(), replies[i].begin() + 4, replies[i].end());
            EXPECT_EQ(got, c.answers[i]);
        }
    }
    EXPECT_EQ(world.Requests(), kept);
}

TEST(MapWorldTest, TheRouteWarpTravelsThePathFromPointOneHundredAndOneOnly) {
    MapWorld world;
    world.SetMainId(kMapWorldMainId);
    struct Case {
        uint32_t point;
        uint8_t mode;
        bool warps;
    } const cases[] = {{101, 0, true}, {201, 0, false}, {101, 1, false}, {3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        std::vector<uint8_t> touch = {3, 0, 34, 0, c.mode, 0, 0, 0};
        for (int i = 0; i < 4; ++i) touch.push_back(uint8_t(c.point >> (8 * i)));
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(world.React(Request(touch), replies), c.warps);
        ASSERT_EQ(replies.size(), c.warps ? 1u : 0u);
        if (!c.warps) continue;
        EXPECT_EQ(replies[0][2], 34);
        EXPECT_EQ(replies[0][3], 33);
        CMessageReader in(replies[0].data() + 4, replies[0].size() - 4);
        SOtherMapWarpInfo order;
        ASSERT_TRUE(order.Read(in));
        EXPECT_EQ(order.qwObjectID, kMapWorldMainId);
        EXPECT_EQ(order.dwMapID, MapWorld::kRouteToMap);
        EXPECT_EQ(order.fX, -200.0f);  // carrier point 201's place
        EXPECT_EQ(order.fY, 100.0f);
        // The path keys: the client travels the world map's path only when
        // the key's group (key / 100) is the map's it leaves (10000 / 10000).
        EXPECT_EQ(order.wPathFrom, 101);
        EXPECT_EQ(order.wPathTo, 201);
        EXPECT_EQ(order.wPathFrom / 100u, MapWorld::kRouteFromMap / 10000u);
    }
    EXPECT_TRUE(world.Requests().empty());
}

TEST(MapWorldTest, TheBattlegroundAndSignMessagesInTheirLayouts) {
    // 29/8: 16 bytes, the code at message offset 13 and its value at 14.
    const std::vector<uint8_t> result = MapWorld::BattleResult(kMapWorldMainId, MapWorld::kSurvivalCountDown, 300);
    ASSERT_EQ(result.size(), 16u);
    EXPECT_EQ(U64(result, 4), kMapWorldMainId);
    EXPECT_EQ(result[13], 52);
    EXPECT_EQ(U16(result, 14), 300);
    // 29/6: 20 bytes, x at 12, y at 16; the leader's sign comes back as it
    // went out, the signer named.
    MapWorld world;
    world.SetMainId(kMapWorldMainId);
    std::vector<uint8_t> sign = {3, 0, 29, 6, 0, 0, 0, 0};
    const float x = 120.5f, y = -64.0f;
    sign.resize(16);
    std::memcpy(sign.data() + 8, &x, 4);
    std::memcpy(sign.data() + 12, &y, 4);
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_TRUE(world.React(Request(sign), replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], MapWorld::TeamMapSign(kMapWorldMainId, x, y));
    ASSERT_EQ(replies[0].size(), 20u);
    EXPECT_EQ(F32(replies[0], 12), x);
    EXPECT_EQ(F32(replies[0], 16), y);
    replies.clear();
    EXPECT_FALSE(world.React(Request({3, 0, 29, 6, 0, 0, 0, 0, 1, 2}), replies));  // short: none
    EXPECT_TRUE(replies.empty());
    // 29/42: the count at 13, the type at 14, 16-byte entries from 16.
    const std::vector<uint8_t> flags =
        MapWorld::FlagInfo(kMapWorldMainId, 3, {{1, 1, 0x4142ull, 7}, {0, 0, 0x51ull, 8}});
    ASSERT_EQ(flags.size(), 16u + 2 * 16u);
    EXPECT_EQ(flags[13], 2);
    EXPECT_EQ(flags[14], 3);
    EXPECT_EQ(flags[16], 1);
    EXPECT_EQ(flags[17], 1);
    EXPECT_EQ(U64(flags, 20), 0x4142ull);
    EXPECT_EQ(U32(flags, 28), 7u);
    EXPECT_EQ(U32(flags, 16 + 16 + 12), 8u);
    // 29/4: 36 bytes, the kind at 13, the side flag at 15, the count at 16.
    const std::vector<uint8_t> grab = MapWorld::GrabResource(0x77, 5, true, 12);
    ASSERT_EQ(grab.size(), 36u);
    EXPECT_EQ(U64(grab, 4), 0x77u);
    EXPECT_EQ(grab[13], 5);
    EXPECT_EQ(grab[15], 1);
    EXPECT_EQ(U32(grab, 16), 12u);
}

TEST(MapWorldTest, TheTeamsRecordsAndStatesHoldFiveMembersAtMost) {
    std::vector<MapWorld::SMember> members;
    for (int i = 0; i < 6; ++i) {
        MapWorld::SMember m;
        m.name = u"Member" + std::u16string(1, char16_t(u'0' + i));
        m.branch = uint8_t(1 + i % 2);
        m.id = 0x3000 + uint64_t(i);
        m.state = i == 1 ? 0x81 : 0x80;
        m.x = 10.0f * float(i);
        m.y = -5.0f * float(i);
        m.mapId = 10000 + i;
        members.push_back(m);
    }
    // 22/42: leader index, count, records; the records from offset 12 (48
    // bytes: the name's 17 units, the line at 39, the id at 40).
    const std::vector<uint8_t> info = MapWorld::TeamInfo(2, members);
    ASSERT_EQ(info.size(), 12u + 5 * 48u);
    EXPECT_EQ(info[2], 22);
    EXPECT_EQ(info[3], 42);
    EXPECT_EQ(info[4], 2);
    EXPECT_EQ(info[5], 5);
    EXPECT_EQ(info[6], 5);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info[7 + i], i);
        const size_t at = 12 + 48 * i;
        EXPECT_EQ(U16(info, at), u'M');
        EXPECT_EQ(U16(info, at + 12), u'0' + i);
        EXPECT_EQ(U16(info, at + 14), 0);  // ends within the 17 units
        EXPECT_EQ(info[at + 39], 1 + i % 2);
        EXPECT_EQ(U64(info, at + 40), 0x3000 + i);
    }
    // 22/40: count, indexes, 20-byte states from offset 12 (the state at 4,
    // x at 8, y at 12, the map at 16).
    const std::vector<uint8_t> states = MapWorld::TeamStates(members);
    ASSERT_EQ(states.size(), 12u + 5 * 20u);
    EXPECT_EQ(states[3], 40);
    EXPECT_EQ(states[4], 5);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[7 + i], i);
        const size_t at = 12 + 20 * i;
        EXPECT_EQ(states[at + 4], i == 1 ? 0x81 : 0x80);
        EXPECT_EQ(F32(states, at + 8), 10.0f * float(i));
        EXPECT_EQ(F32(states, at + 12), -5.0f * float(i));
        EXPECT_EQ(U32(states, at + 16), 10000u + i);
    }
}

// The storekeeper of the played session: she comes with the ferry guide at
// the end of the elder's talk (only with the option), and her storage
// function is answered with the storage's open question.
TEST(MapWorldTest, TheStorekeeperComesWithTheFerryGuideAndOpensTheStorage) {
    auto npcAt8 = [](uint8_t sub, uint8_t function, uint64_t npc) {
        std::vector<uint8_t> b = {3, 0, 54, sub, function, 0, 0, 0};
        for (int i = 0; i < 8; ++i) b.push_back(uint8_t(npc >> (8 * i)));
        return Request(b);
    };
    auto spawned = [](const testserver::Reaction& r, uint64_t id) {
        for (const auto& m : r.replies)
            if (m.size() >= 12 && m[2] == 7 && U64(m, 4) == id) return true;
        return false;
    };
    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        testserver::SessionWorld::Options options;
        options.spawnSample = true;
        options.storekeeper = option;
        testserver::SessionWorld world(options);
        const testserver::Reaction end = world.React(npcAt8(3, 112, testserver::MissionWorld::kElderId), false);
        EXPECT_TRUE(spawned(end, testserver::SessionWorld::kFerryGuideId));
        EXPECT_EQ(spawned(end, testserver::MissionWorld::kStorekeeperId), option);
        // Only once: a second end brings nobody.
        const testserver::Reaction again = world.React(npcAt8(3, 112, testserver::MissionWorld::kElderId), false);
        EXPECT_FALSE(spawned(again, testserver::MissionWorld::kStorekeeperId));
    }
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    options.storekeeper = true;
    testserver::SessionWorld world(options);
    const testserver::Reaction storage = world.React(npcAt8(1, 5, testserver::MissionWorld::kStorekeeperId), false);
    // The storage mission's flag (36/4 type 9: group 5, bit 4 set), then
    // the open question.
    std::vector<std::vector<uint8_t>> expected = {
        testserver::RecordMessage(36, 4, SUpdatePawnInfoRecord{0, 9, 5, int16_t(4 | 1 << 8), 0})};
    for (auto& m : testserver::StorageWorld::OpenQuery()) expected.push_back(m);
    EXPECT_EQ(storage.replies, expected);
    // Another function of hers, or the storage of another NPC, is answered
    // as every function: the function back.
    for (const testserver::Message& m :
         {npcAt8(1, 6, testserver::MissionWorld::kStorekeeperId), npcAt8(1, 5, testserver::MissionWorld::kElderId)}) {
        const testserver::Reaction r = world.React(m, false);
        ASSERT_EQ(r.replies.size(), 1u);
        EXPECT_EQ(r.replies[0][2], 54);
        EXPECT_EQ(r.replies[0][3], 1);
    }
}

}  // namespace

namespace {

// With the battleground's team the score request brings the team, the flag
// and the grab count after the board; entering the lobby dismisses the
// team; without it neither does more than its answer.
TEST(MapWorldTest, TheBattleTeamComesWithTheScoreAndEndsInTheLobby) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        MapWorld world;
        world.SetMainId(kMapWorldMainId);
        world.SetBattleTeam(on);
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(world.React(Request({3, 0, 29, 7, 0, 0, 0, 0}), replies));
        std::vector<std::pair<int, int>> kinds;
        for (const auto& r : replies) kinds.emplace_back(r[2], r[3]);
        if (!on) {
            EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{29, 7}}));
        } else {
            EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{29, 7}, {22, 5}, {22, 42}, {22, 40}, {29, 42}, {29, 4}}));
            EXPECT_EQ(replies[1][5], 0);                                   // joined
            EXPECT_EQ(replies[2][5], 3);                                   // three members
            EXPECT_EQ(U64(replies[2], 4 + 8 + 48 + 40), kMapWorldMainId);  // the player's record second
            EXPECT_EQ(U32(replies[3], 4 + 8 + 2 * 20 + 16), MapWorld::kRouteToMap);  // Cara's map
        }
        replies.clear();
        ASSERT_TRUE(world.React(Request({3, 0, 29, 75, 0, 1, 0, 0}), replies));
        ASSERT_EQ(replies.size(), on ? 2u : 1u);
        if (on) {
            EXPECT_EQ(replies[1][2], 22);
            EXPECT_EQ(replies[1][3], 5);
            EXPECT_EQ(replies[1][5], 20);  // dismissed
        }
    }
}

}  // namespace
