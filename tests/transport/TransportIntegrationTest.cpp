// The transport against the local test server over loopback. The network
// thread runs on a fake clock, so pings, keep-alives and the automatic flush
// happen only when a test moves the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "KLogCapture.h"
#include "MessageService.h"
#include "NetTestSupport.h"
#include "PlatformSocket.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kWaitMs = 10000;  // generous: only a broken build waits this long

class TransportServerFixture : public ::testing::Test {
protected:
    // The network thread runs on the fake clock unless realClock is set.
    void StartServer(bool scramble, bool keepAlive = true, bool echoPings = true, bool realClock = false,
                     uint32_t pingEchoDelayMs = 0) {
        testserver::Config config = nettest::InstallTestNetwork(scramble, keepAlive);
        config.echoPings = echoPings;
        config.pingEchoDelayMs = pingEchoDelayMs;
        m_server = std::make_unique<testserver::Server>(config);
        ASSERT_TRUE(m_server->Start());
        if (realClock) m_clock.reset();  // the service's thread reads the real clock
        m_service.Start();
        ASSERT_EQ(m_service.Connect("127.0.0.1", m_server->Port(), &m_conn, 1000), 1);
        ASSERT_NE(m_conn, nullptr);
    }
    void TearDown() override {
        if (m_conn) m_conn->Close();
        m_service.Stop();
        if (m_server) m_server->Stop();
    }
    // Moves the test clock and waits until the network thread has seen it.
    void AdvanceClock(uint32_t ms) {
        const uint32_t target = m_service.GetNetworkClock() + ms;
        m_clock->AdvanceMs(ms);
        m_service.Wake();
        ASSERT_TRUE(nettest::WaitFor([&] { return m_service.GetNetworkClock() == target; }, kWaitMs));
    }

    // Before the service: installed before its thread starts, removed after
    // it ends. A real-clock test removes it before the service starts.
    std::optional<PlatformClockScope> m_clock{std::in_place};
    CMessageService m_service;
    std::unique_ptr<testserver::Server> m_server;
    CMessageConnection* m_conn = nullptr;
};

class TransportServerTest : public TransportServerFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TransportServerTest, MessagesTravelInOrderBothWaysOneBlockPerFlush) {
    const bool scramble = GetParam();
    StartServer(scramble);
    EXPECT_EQ(m_conn->IsScrambled(), scramble);
    EXPECT_TRUE(m_conn->IsKeepAlive());

    std::vector<Bytes> fromClient, fromServer;
    std::vector<Bytes> received;
    constexpr int kFrames = 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < 3; ++i) {
            Bytes m = nettest::GameMessage(3, uint8_t(20 + i), uint8_t(frame), Bytes(size_t(frame * 37 % 300 + i), uint8_t(frame + i)));
            ASSERT_EQ(m_conn->PutMessage(m.data(), int32_t(m.size())), 1);
            fromClient.push_back(m);
        }
        ASSERT_EQ(m_conn->Flush(), 1);  // once per frame
        std::vector<Bytes> batch;
        for (int i = 0; i < 2; ++i) {
            batch.push_back(nettest::GameMessage(9, uint8_t(35 + i), uint8_t(frame), Bytes(size_t(frame * 53 % 400), uint8_t(i))));
            fromServer.push_back(batch.back());
        }
        m_server->SendMessages(batch);
        for (const Bytes& m : nettest::PopAllReceived(m_conn)) received.push_back(m);
    }
    ASSERT_TRUE(nettest::WaitFor([&] {
        for (const Bytes& m : nettest::PopAllReceived(m_conn)) received.push_back(m);
        return received.size() >= fromServer.size();
    }, kWaitMs));
    EXPECT_EQ(received, fromServer);

    ASSERT_TRUE(m_server->WaitForMessages(fromClient.size(), kWaitMs));
    std::vector<Bytes> got;
    for (const auto& m : m_server->Received()) got.push_back(m.bytes);
    EXPECT_EQ(got, fromClient);
    const testserver::Stats stats = m_server->GetStats();
    EXPECT_EQ(stats.dataBlocks, uint64_t(kFrames));
    EXPECT_EQ(stats.malformed, 0u);
    EXPECT_FALSE(m_conn->IsClosed());
}

TEST_P(TransportServerTest, PingsMeasureRoundTripsAndKeepAlivesFollowIdleTime) {
    StartServer(GetParam(), /*keepAlive=*/true, /*echoPings=*/false);
    AdvanceClock(2100);  // a housekeeping round with the ping timer past 2 s
    ASSERT_TRUE(m_server->WaitUntil([](const testserver::Stats& s, const auto&) { return s.pingRequests == 1; }, kWaitMs));
    EXPECT_EQ(m_server->GetStats().keepAlives, 0u);
    const uint32_t sentClock = m_server->GetStats().lastPingRequestClock;
    EXPECT_EQ(sentClock, m_service.GetNetworkClock());

    AdvanceClock(40);
    m_server->SendPingEcho(sentClock);
    // The three figures change together: the first snapshot with a last
    // time holds the smallest and largest of the same echo.
    SPingFigures figures;
    ASSERT_TRUE(nettest::WaitFor([&] { return (figures = m_conn->GetPingFigures()).dLastRTT > 0.0; }, kWaitMs));
    EXPECT_DOUBLE_EQ(figures.dLastRTT, 0.04);
    EXPECT_DOUBLE_EQ(figures.dMinRTT, 0.04);
    EXPECT_DOUBLE_EQ(figures.dMaxRTT, 0.04);

    // More than 5 s without a flush: a keep-alive.
    AdvanceClock(5000);
    ASSERT_TRUE(m_server->WaitUntil([](const testserver::Stats& s, const auto&) { return s.keepAlives == 1; }, kWaitMs));
    // A flush resets the idle time; this one comes with the put itself, as
    // the last flush was more than 50 ms ago.
    ASSERT_EQ(m_conn->PutMessage("abcd", 4), 1);
    EXPECT_EQ(m_conn->Flush(), 0);
    AdvanceClock(4000);
    ASSERT_TRUE(m_server->WaitForMessages(1, kWaitMs));
    EXPECT_EQ(m_server->GetStats().keepAlives, 1u);
    EXPECT_EQ(m_server->GetStats().malformed, 0u);
}

TEST_P(TransportServerTest, ClientEchoesTheServersPing) {
    StartServer(GetParam());
    m_server->SendPingRequest(0xABCDEF01u);
    ASSERT_TRUE(m_server->WaitUntil([](const testserver::Stats& s, const auto&) { return s.pingEchoes == 1; }, kWaitMs));
    EXPECT_EQ(m_server->GetStats().lastEchoedClock, 0xABCDEF01u);
}

TEST_P(TransportServerTest, MessagesReceivedBeforeALostConnectionAreStillHandedOut) {
    StartServer(GetParam());
    std::vector<Bytes> sent;
    for (int i = 0; i < 5; ++i) sent.push_back(nettest::GameMessage(9, 73, uint8_t(i), Bytes(size_t(i * 60), uint8_t(i))));
    m_server->SendMessages(sent);
    ASSERT_TRUE(m_server->WaitForSent(kWaitMs));
    ASSERT_EQ(m_conn->PutMessage("pending", 7), 1);  // put, never flushed
    KLogCapture log;
    m_server->DisconnectClient();
    ASSERT_TRUE(nettest::WaitFor([&] { return m_conn->IsClosed(); }, kWaitMs));
    EXPECT_EQ(m_conn->GetCloseReason(), eClose_RecvFailed);
    // The peer's close reads as the end of the stream (or a reset).
    EXPECT_TRUE(log.Contains(u"CMessageConnection closed: ")) << log.Dump();
    EXPECT_EQ(m_conn->GetRecvCount(), 5);
    EXPECT_EQ(nettest::PopAllReceived(m_conn), sent);
    EXPECT_EQ(m_conn->GetRecvCount(), -1);
    EXPECT_EQ(m_conn->PutMessage("more", 4), -1);
    EXPECT_EQ(m_conn->Flush(), 0);
    EXPECT_TRUE(log.Contains(u"unsent bytes dropped")) << log.Dump();
}

TEST_P(TransportServerTest, ServerBytesMalformedOrCutAnywhereAreHandled) {
    const bool scramble = GetParam();
    StartServer(scramble);
    // Several blocks in one write, and blocks cut across writes.
    std::vector<Bytes> messages;
    Bytes stream;
    for (int b = 0; b < 3; ++b) {
        std::vector<Bytes> inBlock;
        for (int i = 0; i < 2; ++i) inBlock.push_back(nettest::GameMessage(9, 35, uint8_t(b * 2 + i), Bytes(size_t(100 + b * 90), uint8_t(b))));
        messages.insert(messages.end(), inBlock.begin(), inBlock.end());
        const Bytes block = testserver::Server::BuildDataBlock(inBlock);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    if (scramble) {
        // Scrambled pieces come from the server's own scrambler, one block
        // at a time in one write each.
        m_server->SendMessages({messages[0], messages[1]});
        m_server->SendMessages({messages[2], messages[3]});
        m_server->SendMessages({messages[4], messages[5]});
    } else {
        m_server->SendRawPieces({Bytes(stream.begin(), stream.begin() + 1), Bytes(stream.begin() + 1, stream.begin() + 5),
                                 Bytes(stream.begin() + 5, stream.begin() + 300), Bytes(stream.begin() + 300, stream.end())});
    }
    std::vector<Bytes> got;
    ASSERT_TRUE(nettest::WaitFor([&] {
        for (const Bytes& m : nettest::PopAllReceived(m_conn)) got.push_back(m);
        return got.size() >= messages.size();
    }, kWaitMs));
    EXPECT_EQ(got, messages);

    // A block head with a length under 2 closes the connection: the read
    // of the rest fails.
    KLogCapture log;
    m_server->SendRaw({2, 1, 0, 0xFF}, /*scramble=*/true);
    ASSERT_TRUE(nettest::WaitFor([&] { return m_conn->IsClosed(); }, kWaitMs));
    EXPECT_EQ(m_conn->GetCloseReason(), eClose_RecvFailed);
    EXPECT_TRUE(log.Contains(u"block length under 2")) << log.Dump();
    EXPECT_TRUE(m_server->WaitUntil([](const testserver::Stats& s, const auto&) { return s.clientClosed; }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Scrambling, TransportServerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// On the real clock: the network thread reads the clock when an echo
// arrives, so an echo the server holds back 40 ms reads 0.04 s (not the
// time of the pass that waited for it, which would read 0). The client
// pings on its own 2 s after connecting.
TEST_F(TransportServerFixture, AnEchoFortyMillisecondsAfterTheRequestReadsFortyMilliseconds) {
    StartServer(/*scramble=*/false, /*keepAlive=*/true, /*echoPings=*/true, /*realClock=*/true, /*pingEchoDelayMs=*/40);
    SPingFigures figures;
    ASSERT_TRUE(nettest::WaitFor([&] { return (figures = m_conn->GetPingFigures()).dMinRTT < 99999.0; }, kWaitMs));
    const testserver::Stats stats = m_server->GetStats();
    ASSERT_EQ(stats.pingRequests, 1u);
    // The server's own hold (at least 40 ms) is the floor; what the client
    // adds (sending, loopback, waking) is a few milliseconds on an idle
    // machine but can reach tens on a busy one, so the ceiling only rules out
    // a reading from some later pass. The clock counts whole milliseconds, so
    // a reading may lose up to one.
    const double held = double(stats.lastPingEchoDelayUs) * 1e-6;
    EXPECT_GE(held, 0.040);
    EXPECT_GE(figures.dLastRTT, std::max(0.040, held) - 0.0015);
    EXPECT_LE(figures.dLastRTT, held + 0.5);
    EXPECT_DOUBLE_EQ(figures.dMinRTT, figures.dLastRTT);
    EXPECT_DOUBLE_EQ(figures.dMaxRTT, figures.dLastRTT);
}

TEST(TransportConnectTest, ConnectFailuresAndServiceLifecycle) {
    CMessageService service;
    EXPECT_EQ(service.Stop(), -1);  // never started
    service.Start();
    service.Start();  // a second start does nothing
    EXPECT_TRUE(service.IsStarted());

    // Nothing listens: -1.
    uint16_t port = 0;
    Platform::SocketHandle probe = Platform::TcpListen("127.0.0.1", 0, 1, &port, nullptr);
    ASSERT_NE(probe, Platform::kInvalidSocket);
    Platform::CloseSocket(probe);
    CMessageConnection* conn = reinterpret_cast<CMessageConnection*>(1);
    {
        KLogCapture log;
        EXPECT_EQ(service.Connect("127.0.0.1", port, &conn, 10), -1);
        EXPECT_EQ(conn, nullptr);
        EXPECT_TRUE(log.Contains(u"CMessageService::Connect")) << log.Dump();
    }
    EXPECT_EQ(service.Connect("not an address", 1, &conn, 10), -1);

    // A peer that accepts but never sends the session setup: -3 after the
    // allowed waits.
    Platform::SocketHandle silent = Platform::TcpListen("127.0.0.1", 0, 4, &port, nullptr);
    ASSERT_NE(silent, Platform::kInvalidSocket);
    EXPECT_EQ(service.Connect("127.0.0.1", port, &conn, 3), -3);
    EXPECT_EQ(conn, nullptr);
    Platform::CloseSocket(silent);

    // The thread says so on the standard output when it ends.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(service.Stop(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("TCPRecvSendThread thread close...\n"), std::string::npos) << out;
    EXPECT_FALSE(service.IsStarted());
}

}  // namespace
