// The played session's lock step (tools/session/SessionLockStep.h): the
// client's side waits, at the start of each pass, for the server to have
// handled what it sent, to have sent what falls due by the pass's game time,
// and for what the server wrote to have been read; a wait that is not met
// gives up once and counts the shortfall as settled, and a server loop that
// stops answering turns the lock step off. The server's side answers a step
// only once it owes nothing, and its "later" answers fall due by the page's
// game time. The client's clock and the server it waits on are the test's
// own here (a nap is one move of the fake server), except in the last test,
// which runs the test server itself over loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "LoadClient.h"
#include "MessageService.h"
#include "SessionLockStep.h"
#include "SessionLockStepClient.h"
#include "TestServer.h"

namespace {

using SessionLockStep::Load;
using SessionLockStep::SPage;
using SessionLockStep::Store;

// A client process and one server loop, moved a step at each nap.
struct FakeWorld {
    SPage page{};
    SWireTotals client;      // what the client's transport reports
    uint64_t serverOwes = 0;  // bytes the server will write once the game time reaches dueMs
    uint64_t dueMs = 0;
    bool serverHandles = true;  // the server reads what reaches it
    bool serverAnswers = true;  // the server's loop runs
    bool wireCarries = true;    // queued bytes reach the socket, written bytes reach the client
    double seconds = 0.0;
    int naps = 0;

    FakeWorld() {
        page.qwMagic = SessionLockStep::kMagic;
        page.qwServerLoops = 1;
    }

    void Nap() {
        ++naps;
        seconds += 0.01;
        if (wireCarries && client.qwSent < client.qwQueued) client.qwSent = client.qwQueued;
        if (serverHandles && page.qwServerReceived < client.qwSent) page.qwServerReceived = client.qwSent;
        if (serverOwes && Load(page.qwGameMs) >= dueMs) {
            page.qwServerSent += serverOwes;
            serverOwes = 0;
        }
        if (wireCarries && client.qwReceived < page.qwServerSent) client.qwReceived = page.qwServerSent;
        if (serverAnswers && Load(page.qwServerReceived) >= Load(page.qwExpectReceived)) page.aqwAck[0] = Load(page.qwSeq);
    }

    CSessionLockStep::SFaces Faces() {
        CSessionLockStep::SFaces faces;
        faces.fnWireTotals = [this] { return client; };
        faces.fnSeconds = [this] { return seconds; };
        faces.fnNap = [this] { Nap(); };
        return faces;
    }
};

TEST(SessionLockStep, APassStartsOnceTheServerHandledWhatWasSentAndItsDueAnswersWereRead) {
    FakeWorld world;
    // The last pass put 64 bytes in its connection's block, not yet flushed.
    uint64_t pending = 64;
    CSessionLockStep::SFaces faces = world.Faces();
    faces.fnFlushSends = [&] {
        world.client.qwQueued += pending;
        pending = 0;
    };
    CSessionLockStep lockStep(faces);
    lockStep.Attach(&world.page);

    // The server's answer of 40 bytes to them falls due at game time 33 ms.
    world.serverOwes = 40;
    world.dueMs = 33;
    lockStep.BeforePass(33);
    EXPECT_EQ(world.page.qwExpectReceived, 64u);
    EXPECT_EQ(world.page.qwServerReceived, 64u);
    EXPECT_EQ(world.page.qwGameMs, 33u);
    EXPECT_EQ(world.client.qwReceived, 40u) << "the pass starts with the due answer read";
    EXPECT_EQ(lockStep.GaveUp(), 0u);

    // An answer due later than this pass's game time is not waited for.
    world.serverOwes = 16;
    world.dueMs = 1000;
    lockStep.BeforePass(66);
    EXPECT_EQ(world.client.qwReceived, 40u);
    lockStep.BeforePass(1000);
    EXPECT_EQ(world.client.qwReceived, 56u);
    EXPECT_EQ(lockStep.GaveUp(), 0u);
    EXPECT_FALSE(lockStep.Stopped());
}

TEST(SessionLockStep, EachPassFirstBringsInTheLoadsAskedForBefore) {
    FakeWorld world;
    std::vector<double> limits;
    bool loadsComeIn = true;
    CSessionLockStep::SFaces faces = world.Faces();
    faces.fnFlushLoads = [&](double seconds) {
        limits.push_back(seconds);
        // Before any of the pass's own waits.
        EXPECT_EQ(world.page.qwSeq, 2 * (limits.size() - 1));
        return loadsComeIn;
    };
    CSessionLockStep lockStep(faces);
    lockStep.SetLoadLimitSeconds(45.0);
    lockStep.Attach(&world.page);
    lockStep.BeforePass(33);
    EXPECT_EQ(limits, std::vector<double>{45.0});
    EXPECT_EQ(lockStep.GaveUp(), 0u);
    // Loads that do not come in within the limit: given up on, the pass
    // goes on with its waits.
    loadsComeIn = false;
    lockStep.BeforePass(66);
    EXPECT_EQ(lockStep.GaveUp(), 1u);
    EXPECT_EQ(world.page.qwGameMs, 66u);
    EXPECT_FALSE(lockStep.Stopped());
}

TEST(SessionLockStep, NothingIsWaitedForBeforeTheServerSetsThePageUp) {
    FakeWorld world;
    world.page.qwMagic = 0;
    world.serverAnswers = false;
    CSessionLockStep lockStep(world.Faces());
    lockStep.Attach(&world.page);
    lockStep.BeforePass(33);
    EXPECT_EQ(world.naps, 0);
    EXPECT_EQ(world.page.qwSeq, 0u);
    // Nor without a page at all.
    CSessionLockStep unattached(world.Faces());
    unattached.BeforePass(33);
    EXPECT_EQ(world.naps, 0);
}

TEST(SessionLockStep, AShortfallIsGivenUpOnceAndCountedAsSettled) {
    struct Case {
        const char* name;
        std::function<void(FakeWorld&)> lose;  // what goes missing in the first pass
    };
    const Case cases[] = {
        {"bytes queued that never reach the socket (a connection closed)",
         [](FakeWorld& w) { w.wireCarries = false; }},
        {"bytes sent that the server never handled", [](FakeWorld& w) { w.serverHandles = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorld world;
        CSessionLockStep lockStep(world.Faces());
        lockStep.SetLimitSeconds(0.5);
        lockStep.Attach(&world.page);
        world.client.qwQueued = 100;
        c.lose(world);
        lockStep.BeforePass(33);
        EXPECT_GE(lockStep.GaveUp(), 1u);
        EXPECT_FALSE(lockStep.Stopped());
        const uint64_t gaveUp = lockStep.GaveUp();
        // The next passes wait for nothing that is lost: no new give-up, and
        // each pass takes few naps.
        for (int pass = 2; pass <= 4; ++pass) {
            const int naps = world.naps;
            lockStep.BeforePass(uint64_t(pass) * 33);
            EXPECT_EQ(lockStep.GaveUp(), gaveUp) << pass;
            EXPECT_LT(world.naps - naps, 10) << pass;
        }
    }
}

TEST(SessionLockStep, AServerLoopThatNoLongerAnswersTurnsTheLockStepOff) {
    FakeWorld world;
    CSessionLockStep lockStep(world.Faces());
    lockStep.SetLimitSeconds(0.5);
    lockStep.Attach(&world.page);
    lockStep.BeforePass(33);
    ASSERT_EQ(lockStep.GaveUp(), 0u);
    world.serverAnswers = false;
    lockStep.BeforePass(66);
    EXPECT_TRUE(lockStep.Stopped());
    EXPECT_EQ(lockStep.GaveUp(), 1u);
    const int naps = world.naps;
    lockStep.BeforePass(99);
    EXPECT_EQ(world.naps, naps) << "no wait once it is off";
}

// The test server with a page: it answers a step only once it has handled
// all the client sent and written all that is due by the page's game time;
// a "later" answer falls due by that game time.
TEST(SessionLockStep, TheTestServerSendsItsLaterAnswerWhenTheGameTimeReachesIt) {
    constexpr int kWaitMs = 30000;  // an upper bound only
    SPage page{};
    testserver::Config config;
    config.permutation = testserver::ScrambledPermutation();
    for (size_t i = 0; i < config.dispatchKeys.size(); ++i) config.dispatchKeys[i] = uint8_t(0x13 + 5 * i);
    config.lockStepPage = &page;
    config.lockStepLoop = 0;
    // Sent as it stands: route 3, server 0, a main type, sub 4, four bytes.
    const std::vector<uint8_t> later = {0x03, 0x00, 0x24, 0x04, 7, 7, 7, 7};
    config.sessionReactor = [&](uint64_t, const testserver::Message&, bool handshake) {
        testserver::Reaction reaction;
        if (!handshake) {
            reaction.later = {later};
            reaction.laterMs = 500;
        }
        return reaction;
    };
    Store(page.qwServerLoops, 1);
    Store(page.qwMagic, SessionLockStep::kMagic);
    testserver::Server server(config);
    ASSERT_TRUE(server.Start());
    testserver::LoadClient player;
    ASSERT_TRUE(player.Connect(server.Port(), kWaitMs));

    uint64_t seq = 0;
    // One step of the client, as CSessionLockStep takes it: the step's
    // number after its fields, then the loop's answer.
    auto step = [&](uint64_t gameMs) {
        Store(page.qwExpectReceived, player.BytesSent());
        Store(page.qwGameMs, gameMs);
        Store(page.qwSeq, ++seq);
        return server.WaitUntil([&](const testserver::Stats&, const auto&) { return Load(page.aqwAck[0]) == seq; },
                                kWaitMs);
    };
    player.Queue({testserver::LoadClient::DispatchLogin({1, 2, 3, 4, 5, 6}),
                  testserver::LoadClient::GameMessage(config.permutation[35], 1, {1})});
    ASSERT_TRUE(player.Flush(kWaitMs));
    ASSERT_TRUE(step(0));
    EXPECT_GE(Load(page.qwServerReceived), player.BytesSent()) << "answered once all that was sent is handled";
    const uint64_t writtenBefore = Load(page.qwServerSent);

    ASSERT_TRUE(step(499));
    EXPECT_EQ(Load(page.qwServerSent), writtenBefore) << "not due at 499 ms of game time";
    ASSERT_TRUE(step(500));
    EXPECT_GT(Load(page.qwServerSent), writtenBefore) << "written before the step at 500 ms is answered";
    std::vector<uint8_t> message;
    bool found = false;
    // The main type goes out mapped, as every answer's does.
    std::vector<uint8_t> arrives = later;
    arrives[2] = uint8_t(config.permutation[later[2]]);
    while (!found && player.Receive(&message, kWaitMs)) found = message == arrives;
    EXPECT_TRUE(found);
    server.Stop();
}

}  // namespace
