// The local test server under load, in process on loopback: a hundred
// clients enter the world and hold their sessions, flood the game server,
// log in wrongly and fill a shared account with characters, while a good
// client logs in, lists its characters, enters and walks into the warp,
// answered as it would be alone; what the servers hold stays within their
// bounds, and the silent sessions end on the servers' own clock (moved by
// the test), with what the world held for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LoadCrowd.h"
#include "LoginService.h"
#include "SessionWorld.h"
#include "TestServer.h"

namespace {

constexpr uint64_t kGoodId = 1001;
constexpr size_t kCrowd = 100;
constexpr int kWaitMs = 60000;  // an upper bound only: every wait ends on its event
constexpr size_t kRecordMessages = 64;
constexpr size_t kRecordBytes = 32 << 10;

class TestServerLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < 24; ++i) {
            m_Plan.dispatchKeys[i] = uint8_t(0x21 + 7 * i);
            m_Plan.loginKeys[i] = uint8_t(0x52 + 13 * i);
        }
        m_Plan.clients = kCrowd;
        // Each flooder sends far more than a session may hold.
        m_Plan.floodRounds = 128;
        m_Plan.timeoutMs = kWaitMs;

        testserver::LoginService::Config login;
        login.loginKeys = m_Plan.loginKeys;
        login.accounts.push_back({"good", "secret", {testserver::LoginService::MakeCharacter(u"Hero", kGoodId, 0, 2)}, ""});
        login.accounts.push_back({m_Plan.creatorAccount, m_Plan.creatorPassword, {}, ""});
        login.worldStates = {{0, 0, 1, 0, 0}};
        login.recordRequests = 128;
        login.recordBytes = 64 << 10;
        login.maxLogins = 64;

        testserver::Config game;
        game.permutation = testserver::ScrambledPermutation();
        game.dispatchKeys = m_Plan.dispatchKeys;
        game.maxSessions = 256;
        game.recordMessages = kRecordMessages;
        game.recordBytes = kRecordBytes;
        // The servers' idle clock is the test's: it moves only when the
        // test moves it.
        game.idleTimeoutMs = 60000;
        game.clock = [this] { return m_Epoch + std::chrono::milliseconds(m_nClockMs.load()); };

        testserver::SessionWorld::Options world;
        world.spawnSample = true;
        // The floods' logout count-downs wait on the server, never run out
        // within the test.
        world.logoutCountDownMs = 3600 * 1000;
        world.character = [this](uint64_t id, SLoginPlayerInfo& out) { return m_pService->CharacterById(id, out); };
        m_pWorld = std::make_unique<testserver::SessionWorld>(world);
        m_pWorld->Serve(game);
        m_pGame = std::make_unique<testserver::Server>(game);
        ASSERT_TRUE(m_pGame->Start());

        login.gamePort = m_pGame->Port();
        m_pService = std::make_unique<testserver::LoginService>(login);
        testserver::Config loginServer = game;
        loginServer.reactor = nullptr;
        loginServer.sessionReactor = nullptr;
        loginServer.sessionClosed = nullptr;
        loginServer.requestHandler = [this](const uint8_t* data, size_t size) { return m_pService->Handle(data, size); };
        m_pLogin = std::make_unique<testserver::Server>(loginServer);
        ASSERT_TRUE(m_pLogin->Start());
        m_Plan.gamePort = m_pGame->Port();
        m_Plan.loginPort = m_pLogin->Port();
    }
    void TearDown() override {
        if (m_pLogin) m_pLogin->Stop();
        if (m_pGame) m_pGame->Stop();
    }
    // The game server's stats under its lock, with the world's counts
    // (the world runs on the server's thread, under the same lock).
    bool GameReaches(const std::function<bool(const testserver::Stats&)>& ready) {
        return m_pGame->WaitUntil([&](const testserver::Stats& s, const auto&) { return ready(s); }, kWaitMs);
    }

    const std::chrono::steady_clock::time_point m_Epoch = std::chrono::steady_clock::now();
    std::atomic<int64_t> m_nClockMs{0};
    testserver::LoadPlan m_Plan;
    std::unique_ptr<testserver::LoginService> m_pService;
    std::unique_ptr<testserver::SessionWorld> m_pWorld;
    std::unique_ptr<testserver::Server> m_pGame;
    std::unique_ptr<testserver::Server> m_pLogin;
};

TEST_F(TestServerLoadTest, AGoodClientIsServedWhileAHundredOthersFloodLogInWronglyCreateAndHoldSessions) {
    std::string why;
    testserver::LoadGoodClient good(m_Plan, "good", "secret", kGoodId);
    // The good client enters first: every later handshake is another's.
    ASSERT_TRUE(good.LogIn(&why)) << why;
    ASSERT_TRUE(good.Enter(&why)) << why;

    testserver::LoadCrowd crowd(m_Plan);
    crowd.Start();
    ASSERT_TRUE(crowd.WaitEntered(kWaitMs)) << (crowd.Tally().failures.empty() ? "" : crowd.Tally().failures[0]);
    // While the crowd floods, logs in and creates: the warp is the good
    // client's own, after a hundred handshakes of others.
    EXPECT_TRUE(good.Warp(&why)) << why;
    crowd.WaitDone();
    const testserver::LoadTally tally = crowd.Tally();
    EXPECT_TRUE(tally.failures.empty()) << tally.failures[0];
    // Five hundred wrong logins of other clients: the good client's login
    // still names its account.
    std::vector<std::u16string> names;
    EXPECT_TRUE(good.ListCharacters(&names, &why)) << why;
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Hero"}));
    EXPECT_TRUE(good.Warp(&why)) << why;

    const size_t quarter = kCrowd / 4;
    EXPECT_EQ(tally.wrongLoginsRefused, quarter * size_t(m_Plan.wrongLogins));
    // The shared account fills up to what one list reply holds; the rest
    // of the creations are refused as such, and every list arrives whole.
    EXPECT_EQ(tally.created, testserver::LoginService::kMaxCharacters);
    EXPECT_EQ(tally.createRefusedFull, quarter * size_t(m_Plan.creations) - testserver::LoginService::kMaxCharacters);
    EXPECT_EQ(tally.listsRead, quarter);
    EXPECT_EQ(tally.largestList, testserver::LoginService::kMaxCharacters);
    EXPECT_GT(tally.floodBytes, uint64_t(quarter) * uint64_t(m_Plan.floodRounds) * 6000u);

    // Bounded: the login service's record and logins, the game server's
    // records and queues, the world's sessions (one a session still open).
    EXPECT_GT(m_pService->RequestCount(), 600u);
    EXPECT_LE(m_pService->Requests().size(), 128u);
    EXPECT_LE(m_pService->RecordBytes(), size_t(64) << 10);
    EXPECT_LE(m_pService->LoginCount(), 64u);
    const size_t perSession = kRecordBytes + (kRecordMessages * 5 / 4 + 1) * sizeof(testserver::Message) + (256 << 10);
    size_t sessions = 0, worldSessions = 0, players = 0;
    uint64_t held = 0;
    ASSERT_TRUE(GameReaches([&](const testserver::Stats& s) {
        sessions = s.openSessions;
        held = s.heldBytes;
        worldSessions = m_pWorld->SessionCount();
        players = m_pWorld->PlayerCount();
        return s.openSessions == kCrowd + 1;
    }));
    EXPECT_EQ(worldSessions, kCrowd + 1);
    EXPECT_LE(players, kCrowd + 1 + testserver::SessionWorld::kRememberedPlayers);
    EXPECT_LE(held, (kCrowd + 1) * perSession);
    EXPECT_LT(held, tally.floodBytes);

    // The crowd leaves: the world lets go of its sessions.
    crowd.Close();
    EXPECT_TRUE(GameReaches([&](const testserver::Stats& s) {
        return s.openSessions == 1 && m_pWorld->SessionCount() == 1 &&
               m_pWorld->PlayerCount() <= 1 + testserver::SessionWorld::kRememberedPlayers;
    }));
    EXPECT_TRUE(good.Warp(&why)) << why;
    // A minute of silence on the servers' clock ends the good session too.
    m_nClockMs += 61000;
    EXPECT_TRUE(GameReaches([&](const testserver::Stats& s) {
        return s.openSessions == 0 && m_pWorld->SessionCount() == 0;
    }));
}

}  // namespace
