// The test server's world with many sessions: each session plays the
// character its own handshake entered, a character keeps its state from
// one session to its next, and the world forgets characters no session
// plays beyond the few it remembers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "SessionWorld.h"
#include "pawn/WarpMessages.h"

namespace {

testserver::Message WorldLogin(uint64_t id) {
    testserver::Message login;
    login.bytes = {4, 0, 1, 5};
    for (uint32_t word : {0x11u, 0x22u, uint32_t(id), uint32_t(id >> 32), 0x44u, 0x55u})
        for (int i = 0; i < 4; ++i) login.bytes.push_back(uint8_t(word >> (8 * i)));
    return login;
}

testserver::Message TouchWarp() {
    testserver::Message m;
    m.bytes = {3, 0, 34, 0, 0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) m.bytes.push_back(uint8_t(testserver::SessionWorld::kWarpPointId >> (8 * i)));
    return m;
}

testserver::Message AtWolf(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(testserver::SessionWorld::kWolfId >> (8 * i)));
    return m;
}

// The object the session's map change names (0: no map change).
uint64_t WarpedId(testserver::SessionWorld& world, uint64_t session) {
    const testserver::Reaction warp = world.React(session, TouchWarp(), false);
    if (warp.replies.size() != 1 || warp.replies[0].size() < 4 + 20) return 0;
    CMessageReader reader(warp.replies[0].data() + 4, warp.replies[0].size() - 4);
    SOtherMapWarpInfo info;
    return info.Read(reader) ? info.qwObjectID : 0;
}

// How many answers the wolf's hunt and first blow give the session (0: the
// wolf is dead for its character).
size_t WolfFight(testserver::SessionWorld& world, uint64_t session) {
    world.React(session, AtWolf({3, 0, 43, 0, 3, 0, 0, 0}), false);
    return world.React(session, AtWolf({3, 0, 43, 1, 0x2c, 0x01, 0x04, 0x01}), false).replies.size();
}

testserver::SessionWorld::Options SampleOptions() {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    return options;
}

TEST(SessionWorldPlayers, ALaterHandshakeNeverTakesAnEarlierSessionsCharacter) {
    testserver::SessionWorld world(SampleOptions());
    constexpr uint64_t kFirst = 0x0000000100001001ull, kSecond = 0x0000000200002002ull;
    world.React(1, WorldLogin(kFirst), true);
    world.React(2, WorldLogin(kSecond), true);
    // Each session's answers name its own character, in either order.
    struct Case {
        uint64_t session, id;
    };
    for (const Case& c : {Case{1, kFirst}, Case{2, kSecond}, Case{1, kFirst}}) EXPECT_EQ(WarpedId(world, c.session), c.id);
    // Fighting the wolf in session 2 leaves session 1's wolf alive.
    EXPECT_GT(WolfFight(world, 2), 0u);
    EXPECT_EQ(WolfFight(world, 2), 0u);
    EXPECT_GT(WolfFight(world, 1), 0u);
    EXPECT_EQ(world.SessionCount(), 2u);
    world.SessionClosed(1);
    world.SessionClosed(2);
    EXPECT_EQ(world.SessionCount(), 0u);
}

TEST(SessionWorldPlayers, ACharactersStateGoesToItsNextSessionAndTheCloseCountIsPerSession) {
    testserver::SessionWorld::Options options = SampleOptions();
    options.closeMain = 35;
    options.closeSub = 1;
    options.closeAfter = 2;
    testserver::SessionWorld world(options);
    constexpr uint64_t kHero = 1001;
    world.React(7, WorldLogin(kHero), true);
    EXPECT_GT(WolfFight(world, 7), 0u);
    testserver::Message leg;
    leg.bytes = {3, 0, 35, 1, 1};
    EXPECT_FALSE(world.React(7, leg, false).close);
    world.SessionClosed(7);
    // The same character again, in a new session: its wolf stays dead, and
    // the new session's own second leg closes it, not its first.
    world.React(8, WorldLogin(kHero), true);
    EXPECT_EQ(WolfFight(world, 8), 0u);
    EXPECT_FALSE(world.React(8, leg, false).close);
    EXPECT_TRUE(world.React(8, leg, false).close);
}

TEST(SessionWorldPlayers, CharactersNoSessionPlaysAreForgottenPastTheFewRemembered) {
    testserver::SessionWorld world(SampleOptions());
    constexpr size_t kRemembered = testserver::SessionWorld::kRememberedPlayers;
    // Two sessions stay open all along.
    world.React(1, WorldLogin(1), true);
    world.React(2, WorldLogin(2), true);
    // Each character comes once, kills its wolf and leaves.
    const uint64_t first = 10, last = 10 + 5 * kRemembered - 1;
    for (uint64_t session = first; session <= last; ++session) {
        world.React(session, WorldLogin(session), true);
        EXPECT_GT(WolfFight(world, session), 0u);
        world.SessionClosed(session);
        EXPECT_LE(world.PlayerCount(), kRemembered + 2) << session;
    }
    EXPECT_EQ(world.SessionCount(), 2u);
    EXPECT_EQ(WarpedId(world, 1), 1u);
    EXPECT_EQ(WarpedId(world, 2), 2u);
    // The one that left last is remembered (its wolf stays dead); the one
    // that left first is a new character again (its wolf alive).
    world.React(200, WorldLogin(last), true);
    EXPECT_EQ(WolfFight(world, 200), 0u);
    world.React(201, WorldLogin(first), true);
    EXPECT_GT(WolfFight(world, 201), 0u);
}

TEST(SessionWorldPlayers, ACallerThatNeverReportsClosesCannotMakeTheWorldGrow) {
    testserver::SessionWorld world(SampleOptions());
    const uint64_t sessions = testserver::SessionWorld::kMaxSessions + 300;
    for (uint64_t session = 1; session <= sessions; ++session) world.React(session, WorldLogin(session), true);
    EXPECT_EQ(world.SessionCount(), testserver::SessionWorld::kMaxSessions);
    EXPECT_LE(world.PlayerCount(), testserver::SessionWorld::kMaxSessions + testserver::SessionWorld::kRememberedPlayers);
    // The newest sessions are the ones still known.
    EXPECT_EQ(WarpedId(world, sessions), sessions);
}

// The entry activates the monster book (33/8) unless the world keeps it
// closed, and nothing else of the entry changes with the option.
TEST(SessionWorldPlayers, TheEntryActivatesTheMonsterBookUnlessTheWorldKeepsItClosed) {
    auto kinds = [](bool closed) {
        testserver::SessionWorld::Options options = SampleOptions();
        options.bookClosed = closed;
        testserver::SessionWorld world(options);
        std::vector<std::pair<int, int>> seen;
        for (const auto& m : world.React(1, WorldLogin(1001), true).replies)
            if (m.size() >= 4) seen.emplace_back(m[2], m[3]);
        return seen;
    };
    const std::vector<std::pair<int, int>> open = kinds(false), closed = kinds(true);
    const std::pair<int, int> activation{33, 8};
    EXPECT_EQ(std::count(open.begin(), open.end(), activation), 1);
    EXPECT_EQ(std::count(closed.begin(), closed.end(), activation), 0);
    std::vector<std::pair<int, int>> rest = open;
    rest.erase(std::remove(rest.begin(), rest.end(), activation), rest.end());
    EXPECT_EQ(rest, closed);
}

}  // namespace
