// The transport's framing and receive path on connections without a socket:
// what PutMessage and Flush put on the wire, and what the receive path makes
// of any cut of any byte stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "KLogCapture.h"
#include "MessageService.h"
#include "MessageWriter.h"
#include "NetTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(size_t n, uint8_t seed) {
    Bytes m(n);
    for (size_t i = 0; i < n; ++i) m[i] = uint8_t(seed + i * 3);
    return m;
}

class FramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTransportSettings(nettest::MakeTestSettings());
        m_conn = CMessageConnection::CreateDetached(&m_service);
        ASSERT_NE(m_conn, nullptr);
    }
    void TearDown() override {
        CMessageConnection::DestroyDetached(m_conn);
        CMessageConnection::DestroyDetached(m_peer);
    }
    void OpenSession(bool scramble = false, uint16_t recv = 0, uint16_t send = 0) {
        m_conn->ApplySessionSetup(true, scramble, recv, send);
    }
    Bytes TakeBlock(CMessageConnection* c = nullptr) {
        CMessageBlock* b = (c ? c : m_conn)->TakeSendBlock();
        if (!b) return {};
        Bytes out(b->m_pData, b->m_pData + b->m_nWrite);
        b->Release();
        return out;
    }
    // Feeds bytes as the network thread would, each read at most 'chunk'
    // bytes and never more than the block still lacks. False when the
    // connection closed on the way.
    static bool Feed(CMessageConnection* c, const Bytes& bytes, size_t chunk) {
        size_t pos = 0;
        while (pos < bytes.size()) {
            const uint32_t want = c->RecvWanted();
            if (want == 0) return false;
            const size_t n = std::min({size_t(want), chunk, bytes.size() - pos});
            std::memcpy(c->RecvWritePtr(), bytes.data() + pos, n);
            pos += n;
            if (!c->OnRecvBytes(uint32_t(n))) return false;
        }
        return true;
    }

    PlatformClockScope m_clock;  // before the service: installed before its thread starts
    CMessageService m_service;
    CMessageConnection* m_conn = nullptr;
    CMessageConnection* m_peer = nullptr;
};

TEST_F(FramingTest, PrefixFormsAndRefusals) {
    EXPECT_EQ(m_conn->PutMessage("abc", 3), -1);  // no session yet
    OpenSession();
    struct Case {
        size_t n;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}}, {5, {0x0A}}, {127, {0xFE}}, {128, {0x01, 0x01}}, {8192, {0x01, 0x40}},
    };
    for (const auto& c : cases) {
        const Bytes m = Message(c.n, 1);
        const uint8_t empty = 0;
        ASSERT_EQ(m_conn->PutMessage(m.empty() ? &empty : m.data(), int32_t(m.size())), 1) << c.n;
        ASSERT_EQ(m_conn->Flush(), 1);
        const Bytes block = TakeBlock();
        ASSERT_EQ(block.size(), 3 + c.prefix.size() + c.n + 2) << c.n;
        EXPECT_EQ(Bytes(block.begin() + 3, block.begin() + 3 + ptrdiff_t(c.prefix.size())), c.prefix) << c.n;
        EXPECT_EQ(block[block.size() - 1], 0xFF);
        EXPECT_EQ(block[block.size() - 2], 0xFF);
    }
    const Bytes tooLong = Message(8193, 1);
    EXPECT_EQ(m_conn->PutMessage(tooLong.data(), 8193), 0);
    EXPECT_EQ(m_conn->PutMessage(nullptr, 3), 0);
    EXPECT_EQ(m_conn->PutMessage(nullptr, 0, "x", 1), 0);
    EXPECT_EQ(m_conn->PutMessage(tooLong.data(), 4096, tooLong.data(), 4097), 0);
    EXPECT_EQ(m_conn->Flush(), 0);  // nothing was pending
    EXPECT_EQ(TakeBlock(), Bytes());
}

TEST_F(FramingTest, FiveByteMessageIsTheDocumentedBlock) {
    OpenSession();
    const Bytes m = {'h', 'e', 'l', 'l', 'o'};
    ASSERT_EQ(m_conn->PutMessage(m.data(), 2, m.data() + 2, 3), 1);  // two parts, one message
    ASSERT_EQ(m_conn->Flush(), 1);
    EXPECT_EQ(TakeBlock(), (Bytes{0x02, 0x08, 0x00, 0x0A, 'h', 'e', 'l', 'l', 'o', 0xFF, 0xFF}));
    EXPECT_EQ(m_conn->GetSentMsgBytes(), 5);
    EXPECT_EQ(m_conn->GetSentBlockBytes(), 11);
}

TEST_F(FramingTest, MessagesShareABlockUntilFullOrFiftyMillisecondsPassed) {
    OpenSession();
    const Bytes small = Message(100, 2);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(m_conn->PutMessage(small.data(), 100), 1);
    EXPECT_EQ(TakeBlock(), Bytes());  // still pending

    // 8200 - 3 - 3 * 102 = 7891 bytes free; a message needing more than
    // that (N + 4) flushes the pending block first.
    const Bytes big = Message(7888, 3);
    ASSERT_EQ(m_conn->PutMessage(big.data(), int32_t(big.size())), 1);
    const Bytes first = TakeBlock();
    ASSERT_EQ(first.size(), 3u + 3 * 102 + 1);
    EXPECT_EQ(TakeBlock(), Bytes());
    ASSERT_EQ(m_conn->Flush(), 1);
    EXPECT_EQ(TakeBlock().size(), 3u + 2 + 7888 + 1 + 1);

    // A message put more than 50 ms after the last flush leaves at once.
    ASSERT_EQ(m_conn->PutMessage(small.data(), 100), 1);
    EXPECT_EQ(TakeBlock(), Bytes());
    m_clock.AdvanceMs(51);
    ASSERT_EQ(m_conn->PutMessage(small.data(), 100), 1);
    EXPECT_EQ(TakeBlock().size(), 3u + 2 * 102 + 1);
}

TEST_F(FramingTest, ScrambledBlockIsPaddedAndReadBackExactly) {
    OpenSession(true, 0, 2046);
    m_peer = CMessageConnection::CreateDetached(&m_service);
    m_peer->ApplySessionSetup(true, true, 2046, 0);
    const Bytes m = {7, 8, 9};
    ASSERT_EQ(m_conn->PutMessage(m.data(), 3), 1);
    ASSERT_EQ(m_conn->Flush(), 1);
    const Bytes block = TakeBlock();
    ASSERT_EQ(block.size(), 12u);  // 9 bytes (L = 6) padded to three words
    ASSERT_TRUE(Feed(m_peer, block, 1));
    const auto got = nettest::PopAllReceived(m_peer);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], m);
    // The three words used counters 2046, 2047 and 0: the next block must
    // start at 1 on both sides.
    ASSERT_EQ(m_conn->PutMessage(m.data(), 3), 1);
    ASSERT_EQ(m_conn->Flush(), 1);
    ASSERT_TRUE(Feed(m_peer, TakeBlock(), 64));
    EXPECT_EQ(nettest::PopAllReceived(m_peer).size(), 1u);
}

TEST_F(FramingTest, AnyCutOfAStreamOfBlocksGivesTheSameMessages) {
    for (bool scramble : {false, true}) {
        CMessageConnection* sender = CMessageConnection::CreateDetached(&m_service);
        sender->ApplySessionSetup(true, scramble, 0, 1500);
        std::vector<Bytes> sent;
        Bytes stream;
        for (int block = 0; block < 4; ++block) {
            for (int i = 0; i < 3; ++i) {
                sent.push_back(Message(size_t(block * 70 + i * 40), uint8_t(block * 10 + i)));  // 1- and 2-byte prefixes
                const uint8_t empty = 0;
                ASSERT_EQ(sender->PutMessage(sent.back().empty() ? &empty : sent.back().data(), int32_t(sent.back().size())), 1);
            }
            ASSERT_EQ(sender->Flush(), 1);
        }
        for (CMessageBlock* b; (b = sender->TakeSendBlock());) {
            stream.insert(stream.end(), b->m_pData, b->m_pData + b->m_nWrite);
            b->Release();
        }
        CMessageConnection::DestroyDetached(sender);
        for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(7), size_t(4096), stream.size()}) {
            CMessageConnection* receiver = CMessageConnection::CreateDetached(&m_service);
            receiver->ApplySessionSetup(true, scramble, 1500, 0);
            ASSERT_TRUE(Feed(receiver, stream, chunk)) << "chunk " << chunk;
            EXPECT_EQ(nettest::PopAllReceived(receiver), sent) << "chunk " << chunk << " scramble " << scramble;
            EXPECT_EQ(receiver->GetRecvMsgBytes(), int64_t(0 + 40 + 80 + 70 + 110 + 150 + 140 + 180 + 220 + 210 + 250 + 290));
            CMessageConnection::DestroyDetached(receiver);
        }
    }
}

TEST_F(FramingTest, MalformedBlocksCloseTheConnectionWithALogLine) {
    const Bytes good = nettest::GameMessage(9, 35, 1, {1, 2, 3});
    const Bytes goodBlock = testserver::Server::BuildDataBlock({good});
    struct Case {
        const char* name;
        Bytes block;
        const char16_t* log;
        int32_t reason = eClose_Malformed;
    } cases[] = {
        {"unknown kind", {3, 4, 0, 0, 1, 2, 3}, u"unknown kind"},
        // A head announcing under 2 bytes: the read of the rest fails.
        {"length 0", {2, 0, 0, 0}, u"under 2", eClose_RecvFailed},
        {"length 1", {2, 1, 0, 0xFF}, u"under 2", eClose_RecvFailed},
        // Longer than the receive buffer: closed with no reason code.
        {"length 8198", {2, 0x06, 0x20, 0}, u"past 8200", eClose_None},
        {"length 65535", {1, 0xFF, 0xFF, 0}, u"past 8200", eClose_None},
        {"prefix past the block", {2, 3, 0, 0x03, 0x00, 0xFF}, u"malformed block"},
        {"message past the block", {2, 4, 0, 0x08, 1, 2, 0xFF}, u"malformed block"},
        {"missing closing byte", {2, 4, 0, 0x02, 7, 0xFF, 0x00}, u"malformed block"},
        {"misplaced end mark", {2, 5, 0, 0x02, 7, 0x00, 0xFF, 0xFF}, u"malformed block"},
        {"stray byte before the closing mark", {2, 5, 0, 0x02, 7, 0xFF, 0x00, 0xFF}, u"malformed block"},
        {"no message", {2, 2, 0, 0xFF, 0xFF}, u"malformed block"},
        {"keep-alive of the wrong size", {1, 6, 0, 0, 1, 0, 0, 0, 0}, u"malformed block"},
        {"unknown control subtype", {1, 5, 0, 0, 9, 0, 0, 0}, u"malformed block"},
        {"ping of the wrong size", {1, 5, 0, 0, 3, 0, 0, 0}, u"malformed block"},
    };
    for (const auto& c : cases) {
        CMessageConnection* conn = CMessageConnection::CreateDetached(&m_service);
        conn->ApplySessionSetup(true, false, 0, 0);
        ASSERT_EQ(conn->PutMessage("x", 1), 1);
        KLogCapture log;
        Bytes stream = goodBlock;
        stream.insert(stream.end(), c.block.begin(), c.block.end());
        stream.insert(stream.end(), goodBlock.begin(), goodBlock.end());  // never reached
        EXPECT_FALSE(Feed(conn, stream, 4096)) << c.name;
        EXPECT_TRUE(conn->IsClosed()) << c.name;
        EXPECT_EQ(conn->GetCloseReason(), c.reason) << c.name;
        EXPECT_EQ(conn->RecvWanted(), 0u) << c.name;  // nothing more is read
        EXPECT_TRUE(log.Contains(c.log)) << c.name << "\n" << log.Dump();
        // The good block before the bad one is still handed out, then -1.
        EXPECT_EQ(conn->GetRecvCount(), 1) << c.name;
        EXPECT_EQ(nettest::PopAllReceived(conn), std::vector<Bytes>{good}) << c.name;
        EXPECT_EQ(conn->GetRecvCount(), -1);
        CMessageBlock* b = reinterpret_cast<CMessageBlock*>(1);
        EXPECT_EQ(conn->PopRecv(&b), -1);
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(conn->PutMessage("y", 1), -1);
        // What was put and never sent is dropped with a line.
        EXPECT_EQ(conn->Flush(), 0);
        EXPECT_TRUE(log.Contains(u"unsent bytes dropped")) << c.name;
        CMessageConnection::DestroyDetached(conn);
    }
}

TEST_F(FramingTest, ControlBlocksAnswerPingsAndMeasureRoundTrips) {
    OpenSession();
    // A ping request is echoed with byte 5 set and the clock unchanged.
    const Bytes request = {1, 9, 0, 0, 3, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    ASSERT_TRUE(Feed(m_conn, request, 5));
    Bytes echo = request;
    echo[5] = 1;
    EXPECT_EQ(TakeBlock(), echo);
    // An echo of a request sent 40 ms before the network clock's reading
    // (which is 0 here) gives 0.04 s.
    EXPECT_DOUBLE_EQ(m_conn->GetMinRTT(), 99999.0);
    Bytes echoed = {1, 9, 0, 0, 3, 1, 0, 0};
    KByteWriter(echoed).WriteU32(uint32_t(0) - 40u);  // the requester's clock when it sent
    ASSERT_TRUE(Feed(m_conn, echoed, 12));
    SPingFigures figures = m_conn->GetPingFigures();
    EXPECT_DOUBLE_EQ(figures.dLastRTT, 0.04);
    EXPECT_DOUBLE_EQ(figures.dMaxRTT, 0.04);
    EXPECT_DOUBLE_EQ(figures.dMinRTT, 0.04);
    // The clock is read when the echo arrives: 25 ms later an echo of a
    // request sent at 0 gives 0.025 s, a new smallest time.
    m_clock.AdvanceMs(25);
    echoed[8] = echoed[9] = echoed[10] = echoed[11] = 0;
    ASSERT_TRUE(Feed(m_conn, echoed, 12));
    figures = m_conn->GetPingFigures();
    EXPECT_DOUBLE_EQ(figures.dLastRTT, 0.025);
    EXPECT_DOUBLE_EQ(figures.dMaxRTT, 0.04);
    EXPECT_DOUBLE_EQ(figures.dMinRTT, 0.025);
    const Bytes keepAlive = {1, 5, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(Feed(m_conn, keepAlive, 3));
    EXPECT_FALSE(m_conn->IsClosed());
    EXPECT_EQ(m_conn->GetRecvBlockBytes(), 12 + 12 + 12 + 8);
}

TEST_F(FramingTest, SessionSetupSetsSwitchesAndCounters) {
    // Send counter from bytes 10-11, receive counter from bytes 8-9,
    // masked to eleven bits.
    const Bytes setup = {1, 9, 0, 0, 2, 1, 1, 0, 0x05, 0x00, 0xFF, 0x0F};
    ASSERT_TRUE(Feed(m_conn, setup, 12));
    EXPECT_TRUE(m_conn->IsSessionReady());
    EXPECT_TRUE(m_conn->IsScrambled());
    EXPECT_TRUE(m_service.GetScramble());
    ASSERT_EQ(m_conn->PutMessage("ab", 2), 1);
    ASSERT_EQ(m_conn->Flush(), 1);
    Bytes block = TakeBlock();
    ASSERT_EQ(block.size(), 8u);  // 3 + 1 + 2 + 1 + 1: already whole words
    uint16_t counter = 2047;      // 0x0FFF & 2047
    TransportDescrambleWords(block.data(), block.size() / 4, &counter);
    EXPECT_EQ(block, (Bytes{2, 5, 0, 4, 'a', 'b', 0xFF, 0xFF}));
}

TEST_F(FramingTest, OwnerCloseDropsPendingDataWithALogLine) {
    OpenSession();
    ASSERT_EQ(m_conn->PutMessage("abcdef", 6), 1);
    KLogCapture log;
    m_conn->Close();
    EXPECT_TRUE(log.Contains(u"unsent bytes dropped")) << log.Dump();
    EXPECT_EQ(m_conn->GetRecvCount(), -1);
    EXPECT_EQ(m_conn->PutMessage("x", 1), -1);
}

// The writer holds exactly what one message of the transport may hold: a
// full writer is one message PutMessage takes, and the byte past it is
// refused by the writer before it could reach the transport.
TEST_F(FramingTest, MessageWriterHoldsTheLargestMessageTheTransportTakes) {
    OpenSession();
    CMessageWriter full;
    EXPECT_TRUE(full.WriteU8(7));
    EXPECT_TRUE(full.WriteU32(0x04030201u));
    EXPECT_EQ(full.Bytes(), (Bytes{7, 1, 2, 3, 4}));
    EXPECT_TRUE(full.WriteZeros(kNetMaxMessageBytes - 5));
    EXPECT_TRUE(full.Ok());
    EXPECT_EQ(full.Length(), int32_t(kNetMaxMessageBytes));
    EXPECT_EQ(m_conn->PutMessage(full.Data(), full.Length()), 1);

    EXPECT_FALSE(full.WriteU8(0));  // one byte past the limit
    EXPECT_FALSE(full.Ok());
    EXPECT_EQ(full.Length(), int32_t(kNetMaxMessageBytes));
    EXPECT_FALSE(full.WriteU8(0));  // and it stays failed
    Bytes past(full.Bytes());
    past.push_back(0);
    EXPECT_EQ(m_conn->PutMessage(past.data(), int32_t(past.size())), 0);
}

}  // namespace
