// The local test server's game side per session: the session reactor hears
// each session's messages under its number, and hears of its close exactly
// once, whichever way the session ends; a session the game never saw is
// never reported. The number of sessions open at once is the
// configuration's. Loopback only, the idle clock the test's own.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "LoadClient.h"
#include "TestServer.h"

namespace {

using ReactorClock = std::chrono::steady_clock;
constexpr int kReactorWaitMs = 30000;  // an upper bound only

testserver::Config ReactorConfig(std::atomic<int64_t>& nowMs) {
    testserver::Config config;
    config.permutation = testserver::ScrambledPermutation();
    for (size_t i = 0; i < config.dispatchKeys.size(); ++i) config.dispatchKeys[i] = uint8_t(0x13 + 5 * i);
    config.idleTimeoutMs = 1000;
    config.clock = [&nowMs] { return ReactorClock::time_point(std::chrono::milliseconds(nowMs.load())); };
    return config;
}

TEST(TestServerSessionReactor, EverySessionTheGameSawIsReportedClosedOnceWhicheverWayItEnds) {
    enum Path { kClientCloses, kScriptDisconnects, kReactionCloses, kSilentTooLong, kServerStops };
    struct Case {
        const char* name;
        Path path;
    };
    const Case cases[] = {{"the client closes", kClientCloses},
                          {"the script disconnects it", kScriptDisconnects},
                          {"a reaction closes it", kReactionCloses},
                          {"it is silent too long", kSilentTooLong},
                          {"the server stops", kServerStops}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int64_t> nowMs{0};
        testserver::Config config = ReactorConfig(nowMs);
        // Both run on the server's thread under its lock; the test reads
        // them in WaitUntil's predicate (the same lock) or after Stop.
        std::vector<std::pair<uint64_t, bool>> reacted;
        std::vector<uint64_t> closed;
        config.sessionReactor = [&](uint64_t session, const testserver::Message&, bool handshake) {
            reacted.emplace_back(session, handshake);
            testserver::Reaction reaction;
            reaction.close = c.path == kReactionCloses && !handshake;
            return reaction;
        };
        config.sessionClosed = [&](uint64_t session) { closed.push_back(session); };
        testserver::Server server(config);
        ASSERT_TRUE(server.Start());
        auto reaches = [&](const std::function<bool()>& ready) {
            return server.WaitUntil([&](const testserver::Stats&, const auto&) { return ready(); }, kReactorWaitMs);
        };

        // Session 1 connects and never logs in: the game never hears of it.
        testserver::LoadClient bystander;
        ASSERT_TRUE(bystander.Connect(server.Port(), kReactorWaitMs));
        // Session 2 logs in and sends one game message.
        testserver::LoadClient player;
        ASSERT_TRUE(player.Connect(server.Port(), kReactorWaitMs));
        player.Queue({testserver::LoadClient::DispatchLogin({1, 2, 3, 4, 5, 6}),
                      testserver::LoadClient::GameMessage(config.permutation[35], 1, {1})});
        ASSERT_TRUE(reaches([&] { return reacted.size() == 2; }));
        EXPECT_EQ(reacted, (std::vector<std::pair<uint64_t, bool>>{{2, true}, {2, false}}));

        switch (c.path) {
            case kClientCloses: player.Close(); break;
            case kScriptDisconnects: server.DisconnectClient(); break;
            case kReactionCloses: break;
            case kSilentTooLong: nowMs = 1000; break;
            case kServerStops: server.Stop(); break;
        }
        if (c.path != kServerStops) ASSERT_TRUE(reaches([&] { return !closed.empty(); }));
        bystander.Close();
        server.Stop();
        EXPECT_EQ(closed, (std::vector<uint64_t>{2}));
    }
}

TEST(TestServerSessionReactor, TheConfigurationsSessionCountIsOpenAtOnceAndThoseBeyondAreRefused) {
    for (size_t most : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(most);
        std::atomic<int64_t> nowMs{0};
        testserver::Config config = ReactorConfig(nowMs);
        config.maxSessions = most;
        testserver::Server server(config);
        ASSERT_TRUE(server.Start());
        std::vector<testserver::LoadClient> open(most);
        for (testserver::LoadClient& client : open) ASSERT_TRUE(client.Connect(server.Port(), kReactorWaitMs));
        testserver::LoadClient beyond;
        EXPECT_FALSE(beyond.Connect(server.Port(), kReactorWaitMs));
        EXPECT_EQ(server.GetStats().refused, 1u);
        // One leaves: the next is served.
        open.front().Close();
        ASSERT_TRUE(server.WaitUntil([most](const testserver::Stats& s, const auto&) { return s.openSessions == most - 1; },
                                     kReactorWaitMs));
        EXPECT_TRUE(beyond.Connect(server.Port(), kReactorWaitMs));
        server.Stop();
    }
}

}  // namespace
