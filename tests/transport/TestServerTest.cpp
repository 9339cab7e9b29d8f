// The local test server under hostile traffic: a client that floods it with
// valid messages neither grows it without bound nor keeps it from serving a
// second client, and each client keeps a session of its own. Loopback only,
// bounded in time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "NetTestSupport.h"
#include "PlatformSocket.h"
#include "SanitizerReports.h"
#include "TestPaths.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Resident memory of this process (server and clients both live here).
size_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            size_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

// How far resident memory may grow while the flood runs. The sanitizers
// keep freed memory aside for a while (AddressSanitizer's quarantine alone
// is 256 MB), so their builds are allowed that on top.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kGrowthCap = size_t(96 + 384) << 20;
#else
constexpr size_t kGrowthCap = size_t(96) << 20;
#endif

// A raw client of our own on a socket: writes bytes, collects what comes.
class RawClient {
public:
    bool Connect(uint16_t port) {
        int error = 0;
        m_socket = Platform::TcpConnect("127.0.0.1", port, Platform::SocketOptions{}, &error);
        return m_socket != Platform::kInvalidSocket;
    }
    ~RawClient() {
        if (m_socket != Platform::kInvalidSocket) Platform::CloseSocket(m_socket);
    }
    // Sends what the socket takes now; the number of bytes taken, or -1
    // when the server closed the connection.
    long SendSome(const uint8_t* data, size_t size) {
        const Platform::SocketIoResult r = Platform::SocketSend(m_socket, data, size);
        if (r.status == Platform::SocketIo::Done) return long(r.bytes);
        return r.status == Platform::SocketIo::WouldBlock ? 0 : -1;
    }
    bool SendAll(const Bytes& bytes, Clock::time_point deadline) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const long n = SendSome(bytes.data() + sent, bytes.size() - sent);
            if (n < 0 || Clock::now() > deadline) return false;
            sent += size_t(n);
            if (n == 0) std::this_thread::yield();
        }
        return true;
    }
    // Reads what waits; false once the server closed the connection.
    bool Drain() {
        uint8_t buffer[4096];
        for (;;) {
            const Platform::SocketIoResult r = Platform::SocketRecv(m_socket, buffer, sizeof(buffer));
            if (r.status == Platform::SocketIo::WouldBlock) return true;
            if (r.status != Platform::SocketIo::Done) return false;
            m_received.insert(m_received.end(), buffer, buffer + r.bytes);
        }
    }
    // Waits until at least 'count' bytes arrived in all.
    bool WaitForBytes(size_t count, Clock::time_point deadline) {
        while (m_received.size() < count) {
            if (!Drain() || Clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
    const Bytes& Received() const { return m_received; }

private:
    Platform::SocketHandle m_socket = Platform::kInvalidSocket;
    Bytes m_received;
};

const Bytes kPingRequest = {1, 9, 0, 0, 3, 0, 0, 0, 0x44, 0x33, 0x22, 0x11};

// A stretch of valid data blocks full of small and middle-sized messages.
Bytes FloodStretch() {
    Bytes stretch;
    std::vector<Bytes> batch;
    size_t blockBytes = 4;
    for (uint32_t i = 0; stretch.size() < 256 * 1024; ++i) {
        Bytes m = nettest::GameMessage(3, uint8_t(20 + i % 7), uint8_t(i), Bytes(i % 13 == 0 ? 200 : 4 + i % 40, uint8_t(i)));
        if (blockBytes + m.size() + 3 > 8200) {
            const Bytes block = testserver::Server::BuildDataBlock(batch);
            stretch.insert(stretch.end(), block.begin(), block.end());
            batch.clear();
            blockBytes = 4;
        }
        blockBytes += m.size() + 3;
        batch.push_back(std::move(m));
    }
    return stretch;
}

TEST(TestServerFlood, MemoryStaysBoundedAndASecondClientIsServedWhileTheFirstFloodsAndKeepsItsSession) {
    testserver::Config config = nettest::InstallTestNetwork(/*scramble=*/false);
    testserver::Server server(config);
    ASSERT_TRUE(server.Start());

    RawClient flooder;
    ASSERT_TRUE(flooder.Connect(server.Port()));
    ASSERT_TRUE(flooder.WaitForBytes(12, Clock::now() + std::chrono::seconds(10)));  // the session setup
    const uint64_t floodSession = server.GetStats().session;
    ASSERT_NE(floodSession, 0u);

    const size_t baseline = ResidentBytes();
    ASSERT_GT(baseline, 0u);
    const Bytes stretch = FloodStretch();
    std::atomic<bool> stop{false};
    std::atomic<bool> lost{false};
    std::atomic<uint64_t> floodBytes{0};
    std::thread flood([&] {
        // The stretch is whole blocks: the flood ends at its end, so what
        // the client sends afterwards starts a block of its own.
        size_t offset = 0;
        while (!stop.load() || offset != 0) {
            const long n = flooder.SendSome(stretch.data() + offset, stretch.size() - offset);
            if (n < 0) {
                lost.store(true);
                return;
            }
            offset = (offset + size_t(n)) % stretch.size();
            floodBytes.fetch_add(uint64_t(n));
            if (n == 0) std::this_thread::yield();
        }
    });

    size_t peak = baseline;
    auto sampleFor = [&](std::chrono::milliseconds span) {
        const Clock::time_point end = Clock::now() + span;
        while (Clock::now() < end) {
            peak = std::max(peak, ResidentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    sampleFor(std::chrono::milliseconds(1000));

    // A second client in the middle of the flood: its session setup and the
    // echo of its ping come while the first client goes on flooding (the
    // flood ends only when the test stops it, so a server that served one
    // client after the other would never answer; the deadline only ends a
    // hung run).
    RawClient second;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(second.Connect(server.Port()));
    ASSERT_TRUE(second.WaitForBytes(12, start + std::chrono::seconds(30)));
    ASSERT_TRUE(second.SendAll(kPingRequest, start + std::chrono::seconds(30)));
    ASSERT_TRUE(second.WaitForBytes(24, start + std::chrono::seconds(30)));
    const uint64_t floodedWhenServed = floodBytes.load();
    Bytes echo = kPingRequest;
    echo[5] = 1;
    EXPECT_EQ(Bytes(second.Received().begin() + 12, second.Received().begin() + 24), echo);
    EXPECT_NE(server.GetStats().session, floodSession);

    sampleFor(std::chrono::milliseconds(1500));
    stop.store(true);
    flood.join();
    EXPECT_FALSE(lost.load()) << "the server dropped the flooding client";
    EXPECT_GT(floodBytes.load(), floodedWhenServed) << "the flood went on after the second client was served";

    EXPECT_LT(peak - baseline, kGrowthCap) << "resident memory grew by " << ((peak - baseline) >> 20) << " MB";

    // The first client keeps its session: it is open, everything it sent was
    // counted, its record holds only the newest messages, and it is still
    // answered.
    testserver::Stats first;
    ASSERT_TRUE(server.GetSessionStats(floodSession, &first));
    EXPECT_TRUE(first.clientConnected);
    EXPECT_FALSE(first.clientClosed);
    EXPECT_EQ(first.malformed, 0u);
    EXPECT_GT(first.messages, uint64_t(config.recordMessages));
    EXPECT_EQ(first.openSessions, 2u);
    uint64_t next = 0;
    const auto kept = server.ReceivedFrom(floodSession, 0, 2 * config.recordMessages, &next);
    EXPECT_LE(kept.size(), config.recordMessages + config.recordMessages / 4);
    ASSERT_FALSE(kept.empty());
    EXPECT_GT(kept.front().sequence, 0u);  // the oldest left the record
    const size_t before = flooder.Received().size();
    ASSERT_TRUE(flooder.SendAll(kPingRequest, Clock::now() + std::chrono::seconds(10)));
    ASSERT_TRUE(flooder.WaitForBytes(before + 12, Clock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(Bytes(flooder.Received().end() - 12, flooder.Received().end()), echo);
    server.Stop();
}

TEST(TestServerSessions, EachClientHasItsOwnSessionAndRecord) {
    testserver::Config config = nettest::InstallTestNetwork(/*scramble=*/false);
    config.recordMessages = 4;
    testserver::Server server(config);
    ASSERT_TRUE(server.Start());
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    RawClient a, b;
    ASSERT_TRUE(a.Connect(server.Port()));
    ASSERT_TRUE(a.WaitForBytes(12, deadline));
    ASSERT_TRUE(b.Connect(server.Port()));
    ASSERT_TRUE(b.WaitForBytes(12, deadline));
    EXPECT_EQ(a.Received(), b.Received());  // the same session setup, each its own

    std::vector<Bytes> fromA, fromB;
    for (uint8_t i = 0; i < 10; ++i) fromA.push_back(nettest::GameMessage(3, 40, i, {i}));
    fromB.push_back(nettest::GameMessage(3, 41, 7, {1, 2}));
    ASSERT_TRUE(a.SendAll(testserver::Server::BuildDataBlock(fromA), deadline));
    ASSERT_TRUE(b.SendAll(testserver::Server::BuildDataBlock(fromB), deadline));
    // The script acts on the newest session (b's).
    ASSERT_TRUE(server.WaitForMessages(1, 10000));
    ASSERT_TRUE(server.WaitUntil([](const testserver::Stats& s, const auto&) { return s.openSessions == 2; }, 10000));
    const std::vector<testserver::Message> got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, fromB[0]);

    const uint64_t sessionB = server.GetStats().session;
    const uint64_t sessionA = sessionB - 1;
    testserver::Stats statsA;
    ASSERT_TRUE(nettest::WaitFor([&] { return server.GetSessionStats(sessionA, &statsA) && statsA.messages == 10; }, 10000));
    // A's record keeps its newest four (and up to a quarter more before the
    // oldest leave); asking from the start skips what left.
    uint64_t next = 0;
    const auto kept = server.ReceivedFrom(sessionA, 0, 100, &next);
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), 5u);
    EXPECT_EQ(next, 10u);
    EXPECT_EQ(kept.back().bytes, fromA.back());
    EXPECT_EQ(kept.back().sequence, 9u);
    EXPECT_TRUE(server.ReceivedFrom(sessionA, next, 100, &next).empty());
    EXPECT_EQ(next, 10u);

    // Dropping b (from the server side) leaves a alone.
    server.DisconnectClient();
    ASSERT_TRUE(server.WaitUntil([](const testserver::Stats& s, const auto&) { return s.clientClosed; }, 10000));
    ASSERT_TRUE(server.GetSessionStats(sessionA, &statsA));
    EXPECT_TRUE(statsA.clientConnected);
    EXPECT_EQ(statsA.openSessions, 1u);
    ASSERT_TRUE(a.SendAll(kPingRequest, deadline));
    ASSERT_TRUE(a.WaitForBytes(24, deadline));
    server.Stop();
}

TEST(TestServerSessions, SilentConnectionsCloseAfterTheIdleTimeAndAGoodClientIsServed) {
    // 70 connections that never send a byte take the 64 sessions; the six
    // beyond them, and a good client that comes then, are closed at once.
    // Once the idle time passes on the server's clock (the test's), the
    // silent sessions close and the good client is served; a client that
    // talked within the idle time keeps its session.
    std::atomic<int64_t> nowMs{0};
    testserver::Config config = nettest::InstallTestNetwork(/*scramble=*/false);
    config.idleTimeoutMs = 1000;
    config.clock = [&nowMs] { return Clock::time_point(std::chrono::milliseconds(nowMs.load())); };
    testserver::Server server(config);
    ASSERT_TRUE(server.Start());
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    auto statsAre = [&](auto predicate) {
        return server.WaitUntil([&](const testserver::Stats& s, const auto&) { return predicate(s); }, 30000);
    };

    RawClient talker;
    ASSERT_TRUE(talker.Connect(server.Port()));
    ASSERT_TRUE(talker.WaitForBytes(12, deadline));
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 70; ++i) {
        silent.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(silent.back()->Connect(server.Port())) << i;
    }
    ASSERT_TRUE(statsAre([](const testserver::Stats& s) { return s.connections == 64 && s.refused == 7; }));
    {
        RawClient early;
        ASSERT_TRUE(early.Connect(server.Port()));
        ASSERT_TRUE(statsAre([](const testserver::Stats& s) { return s.refused == 8; }));
        ASSERT_TRUE(nettest::WaitFor([&] { return !early.Drain(); }, 30000));  // closed, no session setup
        EXPECT_TRUE(early.Received().empty());
    }

    // The talker speaks at 900 ms; at 1000 ms every silent session is past its time.
    nowMs = 900;
    ASSERT_TRUE(talker.SendAll(kPingRequest, deadline));
    ASSERT_TRUE(talker.WaitForBytes(24, deadline));
    nowMs = 1000;
    ASSERT_TRUE(statsAre([](const testserver::Stats& s) { return s.openSessions == 1; }));
    testserver::Stats last;
    ASSERT_TRUE(server.GetSessionStats(server.GetStats().session, &last));
    EXPECT_EQ(last.closeReason, testserver::kClosePeerSilent);
    EXPECT_FALSE(last.clientConnected);

    RawClient good;
    ASSERT_TRUE(good.Connect(server.Port()));
    ASSERT_TRUE(good.WaitForBytes(12, deadline));  // its session setup
    ASSERT_TRUE(good.SendAll(kPingRequest, deadline));
    ASSERT_TRUE(good.WaitForBytes(24, deadline));  // and the echo of its ping
    const testserver::Stats now = server.GetStats();
    EXPECT_EQ(now.openSessions, 2u);  // the talker and the good client
    EXPECT_EQ(now.closeReason, testserver::kCloseNone);
    EXPECT_EQ(now.refused, 8u);
    server.Stop();
}

// Runs the test server's executable with the given arguments; its exit
// status and standard output.
int RunTestServer(const std::string& arguments, std::string* output) {
    const std::string command = SanitizerProgramEnvironment() + (KorvansBinaryDir() / "tools" / "testserver").string() +
                                " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output->append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TestServerCommandLine, HelpPrintsTheUsageAndSucceedsWhileBadArgumentsFail) {
    struct Case {
        const char* arguments;
        int exit;
        bool usageOnStdout;
    } cases[] = {
        {"--help", 0, true},
        {"-h", 0, true},
        {"", 2, false},
        {"--bogus", 2, false},
        {"--keys x --port 70000", 2, false},
        {"--keys x --idle-timeout -1", 2, false},
        {"--keys x --idle-timeout soon", 2, false},
        {"--keys /nonexistent/keys.ini", 1, false},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunTestServer(c.arguments, &output), c.exit) << c.arguments;
        EXPECT_EQ(output.rfind("usage: testserver", 0) == 0, c.usageOnStdout) << c.arguments << "\n" << output;
    }
}

}  // namespace
