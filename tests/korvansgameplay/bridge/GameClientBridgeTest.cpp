// The game-client bridge against the local test server: the dispatch
// handshake, sending with the main-type mapping, the per-frame flush and
// dispatch, restricted mode, the routing table and the connection's end.
// The engine's sleep runs on a test clock, so the handshake's lead time
// costs nothing; every other wait ends as soon as its event arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/ConnectionMessages.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameInfoManager.h"
#include "ClockTestSupport.h"
#include "engine/KEngine.h"
#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "NetTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Upper bound for one wait, in real milliseconds. A wait that runs into it fails its assertion, so
// a missing event ends the test with a message where it would otherwise hang.
constexpr int kWaitMs = 10000;

// Fixture holding one client bridge and one local server. SetUp gives the test an open bridge
// without a connection; the test then calls Connected(), or StartServer() and Connect() when it
// needs its own config. The helpers use ASSERT, which leaves just the helper, so the test body
// runs on after a failed one.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { NewBridge(); }
    // The bridge goes first, while its server is still running. The server pointer is null in a
    // test that started none.
    void TearDown() override {
        m_bridge.reset();
        if (m_server) m_server->Stop();
    }
    void NewBridge() {
        // Assigning the new bridge directly would construct it while the old one still lives; the
        // reset makes sure the old one is gone first.
        m_bridge.reset();
        m_bridge = std::make_unique<GameClientBridge>();
        ASSERT_EQ(m_bridge->Open(), 1);
    }
    // Replaces a server that is already running. Connect() reads the port from m_server, so this
    // has to come before it.
    void StartServer(const testserver::Config& config) {
        if (m_server) m_server->Stop();
        m_server = std::make_unique<testserver::Server>(config);
        ASSERT_TRUE(m_server->Start());
    }
    // The six numbers are the login values. The handshake test rebuilds the same record from 11 to
    // -66 and compares the bytes, so change both together.
    EConnDispResult Connect() { return m_bridge->ConnectDispatchServer("127.0.0.1", m_server->Port(), 11, 22, 33, 44, 55, -66); }
    // Takes the fixture from an open bridge to a finished handshake. The login message is cleared
    // from the server's list afterwards, so a test's own messages count from zero.
    void Connected(bool scramble = false, bool echoPings = true) {
        testserver::Config config = nettest::InstallTestNetwork(scramble);
        config.echoPings = echoPings;
        StartServer(config);
        ASSERT_EQ(Connect(), eConnDispResult_Success);
        m_server->ClearReceived();
    }
    // A negative count ends the wait too and gives true, so a failing connection does not use up
    // the whole timeout. While the bridge has no connection, the wait goes on until it times out.
    bool WaitQueued(int n) {
        return nettest::WaitFor([&] {
            CMessageConnection* c = m_bridge->GetConnection();
            return c && (c->GetRecvCount() >= n || c->GetRecvCount() < 0);
        }, kWaitMs);
    }
    // Sends messages from the server and waits until the client holds them.
    void ServerSends(const std::vector<Bytes>& messages) {
        // Read before sending, because a message could arrive between the send and the read.
        // Messages still queued from earlier are included: with 1 held and 2 sent, the wait is for
        // 3. The connection must exist, and nothing may call Process() meanwhile.
        const int before = m_bridge->GetConnection()->GetRecvCount();
        m_server->SendMessages(messages);
        ASSERT_TRUE(WaitQueued(before + int(messages.size())));
    }
    // A message to the client (route 9) for the activity receiver. Tests pick a sub-command and
    // look for it as byCmdType= in the log, which shows whether the message was dispatched.
    static Bytes Activity(uint8_t sub) { return nettest::GameMessage(9, eMainFuncType_Activity, sub, {1, 2, 3}); }

    // The engine's sleeps and the network thread both run on it; it is
    // declared first, so it outlives the bridge and its thread.
    PlatformClockScope m_clock;
    FeatureSwitchScope m_switches;
    DebugMessageLevelScope m_debug;
    std::unique_ptr<testserver::Server> m_server;
    std::unique_ptr<GameClientBridge> m_bridge;
};

// The parameter is the scramble flag handed to InstallTestNetwork, so the same test body covers
// both settings.
class BridgeScrambleTest : public BridgeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BridgeScrambleTest, HandshakeThenMessagesBothWaysAcrossFrames) {
    testserver::Config config = nettest::InstallTestNetwork(GetParam());
    StartServer(config);
    ASSERT_EQ(Connect(), eConnDispResult_Success);
    // The lead time went through the engine's sleep.
    EXPECT_GE(m_clock.Clock().sleepCalls, 1u);
    EXPECT_GE(m_clock.Clock().tickMs, 2000u);

    const auto received = m_server->Received();
    // Stops the test here if the login is missing, since received[0] is read below.
    ASSERT_GE(received.size(), 1u);
    CMessageWriter login;
    WriteProtoHeader(login, eDestServerType_Dispatch, eMainFuncType_Connection, SDispatchLoginRecord::kCmdType);
    SDispatchLoginRecord{{11, 22, 33, 44, 55, -66}}.Write(login);
    EXPECT_EQ(received[0].bytes, login.Bytes());
    // Goes through all 256 byte values in both directions: encoding m must give the server's
    // permutation entry, and decoding that entry must give m back. The values just outside the
    // range, 256 and -1, must answer -1.
    for (int m = 0; m < 256; ++m) {
        EXPECT_EQ(m_bridge->EncodeMainType(m), config.permutation[size_t(m)]);
        EXPECT_EQ(m_bridge->DecodeMainType(config.permutation[size_t(m)]), m);
    }
    EXPECT_EQ(m_bridge->EncodeMainType(256), -1);
    EXPECT_EQ(m_bridge->DecodeMainType(-1), -1);
    m_server->ClearReceived();
    // The handshake has already sent blocks, so the flush count below is taken as a difference
    // from this value.
    const uint64_t blocksBefore = m_server->GetStats().dataBlocks;

    m_debug.Show(true);
    KLogCapture log;
    std::vector<Bytes> sent;
    constexpr int kFrames = 40;
    // Subs the activity receiver does not know: each one shows its line.
    constexpr int kUnknownSub = 100;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < 2; ++i) {
            // Payloads grow from 0 bytes (frame 0, i 0) to 430 bytes (39 * 11 + 1), and two main
            // types alternate, so empty and longer messages both pass through the mapping and the
            // flush.
            Bytes m = nettest::GameMessage(3, uint8_t(35 + i), uint8_t(frame), Bytes(size_t(frame * 11 + i), uint8_t(frame)));
            const Bytes before = m;
            // With false as the last argument the message stays in the send buffer until
            // FlushMessage(). That is why two sends in a frame end up as one data block: 80
            // messages, 40 blocks.
            ASSERT_EQ(m_bridge->Send(m.data(), int32_t(m.size()), false), 0);
            EXPECT_EQ(m, before);  // the caller's buffer is not mapped in place
            sent.push_back(m);
        }
        ASSERT_EQ(m_bridge->FlushMessage(), 1);
        // The sub-commands run from 100 to 179, so they fit a byte and none repeats. ServerSends
        // returns once both messages are queued, so the Process() below finds them in the same
        // frame.
        ServerSends({Activity(uint8_t(kUnknownSub + 2 * frame)), Activity(uint8_t(kUnknownSub + 2 * frame + 1))});
        ASSERT_EQ(m_bridge->Process(), 1);
    }
    ASSERT_TRUE(m_server->WaitForMessages(sent.size(), kWaitMs));
    std::vector<Bytes> got;
    for (const auto& m : m_server->Received()) got.push_back(m.bytes);
    // The server turns the main types back before it stores a message, so the comparison is with
    // the plain bytes the test sent.
    EXPECT_EQ(got, sent);
    EXPECT_EQ(m_server->GetStats().dataBlocks - blocksBefore, uint64_t(kFrames));  // one flush per frame

    // Every server message reached its receiver once, in order.
    std::vector<std::u16string> lines;
    for (const auto& m : log.Messages())
        if (m.find(u"ProcessActivityCommand() ERROR byCmdType=") != std::u16string::npos) lines.push_back(m);
    ASSERT_EQ(lines.size(), size_t(2 * kFrames)) << log.Dump();
    // Line i must carry 100 + i: i = 5 is the second message of frame 2, sub-command 105. The
    // newline in the search text closes the number, so the whole value has to match.
    for (int i = 0; i < 2 * kFrames; ++i)
        EXPECT_NE(lines[size_t(i)].find(u"byCmdType=" + nettest::Utf16Decimal(kUnknownSub + i) + u"\n"), std::u16string::npos)
            << i;
}

INSTANTIATE_TEST_SUITE_P(Scrambling, BridgeScrambleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

TEST_F(BridgeTest, SendRefusesWhatCannotGoAndDropsWhatIsTooLong) {
    Bytes m = nettest::GameMessage(3, 35, 1, {9});
    // The bridge is open but has not connected yet.
    EXPECT_EQ(m_bridge->Send(m.data(), int32_t(m.size()), true), -1);  // no connection
    Connected();
    EXPECT_EQ(m_bridge->Send(m.data(), 0, true), -1);
    EXPECT_EQ(m_bridge->Send(nullptr, 5, true), -1);
    EXPECT_EQ(m_bridge->Send(m.data(), 3, true), -1);  // shorter than the header
    // 8996 payload bytes and the 4-byte header make 9000. Send() still answers 0 for it, so the
    // drop shows just in what the server receives. It is sent first, so had it left it would be
    // got[0].
    Bytes big = nettest::GameMessage(3, 35, 2, Bytes(9000 - 4, 7));
    EXPECT_EQ(m_bridge->Send(big.data(), int32_t(big.size()), true), 0);
    ASSERT_EQ(m_bridge->Send(m.data(), int32_t(m.size()), true), 0);
    // If Send() wrote the mapped main type into the caller's buffer, the second call would map an
    // already mapped type.
    ASSERT_EQ(m_bridge->Send(m.data(), int32_t(m.size()), true), 0);  // the same buffer twice
    ASSERT_TRUE(m_server->WaitForMessages(2, kWaitMs));
    const auto got = m_server->Received();
    ASSERT_EQ(got.size(), 2u);  // the 9000-byte message never left
    EXPECT_EQ(got[0].bytes, m);
    EXPECT_EQ(got[1].bytes, m);
}

TEST_F(BridgeTest, RestrictedModeSendsOnlyOneFortyOneAndHoldsReceivedMessages) {
    Connected();
    m_debug.Show(true);
    m_bridge->SetRestrictedMode(true);
    Bytes allowed = nettest::GameMessage(3, 1, 41, {1});
    // Same main type as the allowed message, with sub-command 40 in place of 41, so the
    // restriction has to look at both bytes.
    Bytes held = nettest::GameMessage(3, 1, 40, {2});
    // Being held back has its own return value, distinct from the -1 of a message that cannot be
    // sent.
    EXPECT_EQ(m_bridge->Send(held.data(), int32_t(held.size()), true), kSendHeldBack);
    EXPECT_EQ(m_bridge->Send(allowed.data(), int32_t(allowed.size()), true), 0);
    ASSERT_TRUE(m_server->WaitForMessages(1, kWaitMs));
    EXPECT_EQ(m_server->Received()[0].bytes, allowed);  // mapped on the wire, unmapped by the server

    ServerSends({Activity(7)});
    KLogCapture log;
    EXPECT_EQ(m_bridge->Process(), 1);
    // Process() reports success yet leaves the message in the queue. Once the mode is lifted, the
    // next Process() call delivers that same message.
    EXPECT_EQ(m_bridge->GetConnection()->GetRecvCount(), 1);
    EXPECT_FALSE(log.Contains(u"byCmdType=7"));
    m_bridge->SetRestrictedMode(false);
    EXPECT_EQ(m_bridge->Process(), 1);
    EXPECT_TRUE(log.Contains(u"byCmdType=7")) << log.Dump();
    // Still just the allowed message: lifting the mode does not send the held one, so a caller
    // that got kSendHeldBack has to send it again itself.
    EXPECT_EQ(m_server->Received().size(), 1u);
}

// A least-form handler for the rows whose handlers the routing cases below
// name, so that they hold whichever of those features are built.
int RoutingLeastForm(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}

TEST_F(BridgeTest, RoutingDropsOrClosesAsTheTableSays) {
    // These scopes put the least-form handler on the named rows while the test body runs. The
    // cases then look for the row's name in the "not built yet" line, which tells which row was
    // chosen.
    ScopedGameMessageReceiver pending(eMainFuncType_SearchTeam, u"GameClientBridge::ProcessSearchTeamCommand",
                                      &RoutingLeastForm);
    ScopedGameMessageReceiver chat(eMainFuncType_Chat, u"CChatManager::CS2CProcRecvChatCommand", &RoutingLeastForm);
    ScopedGameMessageReceiver countryWar(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand",
                                         &RoutingLeastForm);
    // Two rows share the item mall's main type and differ by name. The FO_ENABLENEWIBSHOPUI switch
    // decides between them, and the two item mall cases check that the other row stays out of the
    // log.
    ScopedGameMessageReceiver mall(eMainFuncType_IBShop, u"CIBShopManager::ProcRecvIBCommand", &RoutingLeastForm);
    ScopedGameMessageReceiver newMall(eMainFuncType_IBShop, u"CIBShopManager::ProcRecvNewIBCommand", &RoutingLeastForm);
    Connected();
    m_debug.Show(true);
    // One Process() call per case. Where a case adds an Activity message after the one under test,
    // as "gate off" does with 42, its line proves that dispatch went on past the dropped message.
    struct Case {
        const char* name;
        std::vector<Bytes> messages;
        int32_t newIBShop, countryWar;
        const char16_t* expectedLog;  // null: nothing about the message
        const char16_t* absentLog;
    } cases[] = {
        {"pending receiver", {nettest::GameMessage(9, 66, 1, {1})}, 0, 0, u"GameClientBridge::ProcessSearchTeamCommand not built yet", nullptr},
        {"built receiver", {nettest::GameMessage(9, 20, 3, {1})}, 0, 0, u"CChatManager::CS2CProcRecvChatCommand not built yet", nullptr},
        {"gate off", {nettest::GameMessage(9, 76, 1, {1}), Activity(42)}, 0, 0, u"byCmdType=42", u"CountryWar"},
        {"gate on", {nettest::GameMessage(9, 76, 1, {1})}, 0, 1, u"ProcessCountryWarCommand not built yet", nullptr},
        {"new item mall", {nettest::GameMessage(9, 28, 1, {1})}, 1, 0, u"ProcRecvNewIBCommand", u"ProcRecvIBCommand"},
        {"old item mall", {nettest::GameMessage(9, 28, 1, {1})}, 0, 0, u"ProcRecvIBCommand", u"ProcRecvNewIBCommand"},
        {"connection", {nettest::GameMessage(9, 1, 9, {})}, 0, 0, nullptr, u"Processcmd fail"},
        {"short message", {Bytes{9, 0}, Activity(43)}, 0, 0, u"has no header", nullptr},
        {"every little game", {nettest::GameMessage(9, 90, 1), nettest::GameMessage(9, 96, 1)}, 0, 0, u"ProcessActivityLittleGameCommand byCmdType=1 payload of 0 bytes, 3 needed", nullptr},
    };
    for (const auto& c : cases) {
        // Both switches are set in each round, so no case inherits a value from the one before.
        m_switches.Set(FO_ENABLENEWIBSHOPUI, c.newIBShop);
        m_switches.Set(FO_ENABLECOUNTRYWAR, c.countryWar);
        ServerSends(c.messages);
        // A fresh capture per case; a shared one would let an earlier case's line satisfy or spoil
        // this one.
        KLogCapture log;
        EXPECT_EQ(m_bridge->Process(), 1) << c.name;
        if (c.expectedLog) {
            EXPECT_TRUE(log.Contains(c.expectedLog)) << c.name << "\n" << log.Dump();
        }
        if (c.absentLog) {
            EXPECT_FALSE(log.Contains(c.absentLog)) << c.name << "\n" << log.Dump();
        }
        ASSERT_NE(m_bridge->GetConnection(), nullptr) << c.name;
        // Dropped messages must leave the queue too. One left behind would be processed in the
        // next case.
        EXPECT_EQ(m_bridge->GetConnection()->GetRecvCount(), 0) << c.name;
    }

    // A wrong route drops that message and leaves the rest for the next frame.
    ServerSends({nettest::GameMessage(3, 67, 1, {1}), Activity(44)});
    {
        KLogCapture log;
        // The result is 0 although the connection survives, so 0 alone does not mean the
        // connection is lost. The misrouted message is used up and Activity(44) stays queued for
        // the second call.
        EXPECT_EQ(m_bridge->Process(), 0);
        EXPECT_TRUE(log.Contains(u"GameClientBridge::Process - 4"));
        EXPECT_EQ(m_bridge->GetConnection()->GetRecvCount(), 1);
        EXPECT_EQ(m_bridge->Process(), 1);
        EXPECT_TRUE(log.Contains(u"byCmdType=44"));
    }
}

TEST_F(BridgeTest, MainTypesWithoutAReceiverCloseTheConnection) {
    // Unlike a wrong route, a main type without a receiver costs the connection. Each value
    // therefore needs a new bridge and a new handshake.
    for (uint8_t mainType : {uint8_t(0), uint8_t(2), uint8_t(40), uint8_t(84), uint8_t(97), uint8_t(255)}) {
        NewBridge();
        Connected();
        // The activity message behind the bad one is lost with the connection: the next Process()
        // has nothing to read and returns 0.
        ServerSends({nettest::GameMessage(9, mainType, 1, {1}), Activity(1)});
        KLogCapture log;
        EXPECT_EQ(m_bridge->Process(), 0) << int(mainType);
        EXPECT_TRUE(log.Contains(u"GameClientBridge::Process - 5")) << int(mainType);
        EXPECT_EQ(m_bridge->GetConnection(), nullptr);
        EXPECT_EQ(m_bridge->Process(), 0);
        Bytes m = nettest::GameMessage(3, 35, 1, {1});
        EXPECT_EQ(m_bridge->Send(m.data(), int32_t(m.size()), true), -1);
    }
}

// Each case plays scripted server replies to the client and checks the result, the log line and
// whether the connection object remains. In these cases a refusal or a malformed record closes it,
// while an unexpected route or main type, or ten replies without a result, leaves it in place.
TEST_F(BridgeTest, HandshakeFailures) {
    const testserver::Config base = nettest::InstallTestNetwork(false);
    auto connectionMessage = [](uint8_t sub, const auto& record) {
        CMessageWriter m;
        WriteProtoHeader(m, eDestServerType_Client, eMainFuncType_Connection, sub);
        record.Write(m);
        return m.Bytes();
    };
    // Builds a 1/21 message: the plain header followed by the table enciphered with the server's
    // own dispatch keys. The table's length is left to the caller, which lets one case send 128
    // entries.
    auto permutationMessage = [&](const Bytes& plain) {
        Bytes m = {9, 0, 1, SMainTypePermutationRecord::kCmdType};
        const Bytes enciphered = testserver::Server::EncipherPermutation(base.dispatchKeys, plain.data(), plain.size());
        m.insert(m.end(), enciphered.begin(), enciphered.end());
        return m;
    };
    const Bytes refusal = connectionMessage(SDispatchResultRecord::kCmdType, SDispatchResultRecord{0});
    const Bytes acceptance = connectionMessage(SDispatchResultRecord::kCmdType, SDispatchResultRecord{1});
    Bytes good(base.permutation.begin(), base.permutation.end());
    Bytes repeated = good;
    // Entry 200 now repeats entry 100's value and its own old value is missing, so the table can
    // no longer be inverted. The case sends an acceptance after it, which must not rescue the
    // handshake.
    repeated[200] = repeated[100];
    // These are connection messages, so they pass the route check, but sub-command 30 is neither
    // the permutation nor the result. Each uses up one try.
    std::vector<Bytes> tenOthers(10, nettest::GameMessage(9, 1, 30, {}));
    struct Case {
        const char* name;
        std::vector<Bytes> replies;
        EConnDispResult result;
        bool connectionKept;
        const char16_t* log;
    } cases[] = {
        {"refused", {permutationMessage(good), refusal}, eConnDispResult_Refused, false, u"dispatch-connect error!!!"},
        {"wrong route", {Bytes{3, 0, 1, 21}}, eConnDispResult_Error, true, u"byDestServerType != eDestServerType_Client"},
        {"wrong main type", {Bytes{9, 0, 2, 20, 1}}, eConnDispResult_Error, true, u"byDestServerType != eDestServerType_Client"},
        {"repeated entries", {permutationMessage(repeated), acceptance}, eConnDispResult_Error, false, u"permutation repeats"},
        {"short permutation", {permutationMessage(Bytes(good.begin(), good.begin() + 128))}, eConnDispResult_Error, false, u"256 expected"},
        {"result without its byte", {Bytes{9, 0, 1, 20}}, eConnDispResult_Error, false, u"result without its byte"},
        {"no result in ten tries", tenOthers, eConnDispResult_Error, true, u"timeout eConnDispResult_Error"},
    };
    for (const auto& c : cases) {
        testserver::Config config = base;
        // The rest of the config stays as in base, because the permutation messages were
        // enciphered with its keys.
        config.handshakeReplies = c.replies;
        StartServer(config);
        // Some cases keep their connection, so each one starts from a bridge that has none.
        NewBridge();
        KLogCapture log;
        EXPECT_EQ(Connect(), c.result) << c.name;
        EXPECT_EQ(m_bridge->GetConnection() != nullptr, c.connectionKept) << c.name;
        EXPECT_TRUE(log.Contains(c.log)) << c.name << "\n" << log.Dump();
    }
    // Nothing listens.
    const uint16_t port = m_server->Port();
    // The port number was read while the server was up. After the stop nothing accepts on it, and
    // the connect itself fails before a login could be sent.
    m_server->Stop();
    NewBridge();
    KLogCapture log;
    EXPECT_EQ(m_bridge->ConnectDispatchServer("127.0.0.1", port, 0, 0, 0, 0, 0, 0), eConnDispResult_ConnectFail);
    EXPECT_TRUE(log.Contains(u"connect Dispatch server fail."));
}

TEST_F(BridgeTest, LatencyIsCopiedAndALostConnectionDeliversWhatArrivedFirst) {
    // The server does not answer pings by itself here, so the test decides when the echo goes out
    // and the round trip has an exact length.
    Connected(false, /*echoPings=*/false);
    CMessageService& service = m_bridge->GetMessageService();
    // Moves the test clock and waits until the network thread has taken the new time over. The
    // target is computed before the move, and the wait is for the exact value, so nothing else may
    // advance the clock meanwhile.
    auto advance = [&](uint32_t ms) {
        const uint32_t target = service.GetNetworkClock() + ms;
        m_clock.AdvanceMs(ms);
        service.Wake();
        ASSERT_TRUE(nettest::WaitFor([&] { return service.GetNetworkClock() == target; }, kWaitMs));
    };
    // Long enough for the client to send a ping on its own; the next line waits for the server to
    // see it.
    advance(2100);
    ASSERT_TRUE(m_server->WaitUntil([](const testserver::Stats& s, const auto&) { return s.pingRequests >= 1; }, kWaitMs));
    const uint32_t sentClock = m_server->GetStats().lastPingRequestClock;
    advance(40);
    // The echo carries the clock value of the request, and 40 ms have passed since, so the round
    // trip is 0.04 seconds. With this single sample the current, worst and best values are all the
    // same.
    m_server->SendPingEcho(sentClock);
    ASSERT_TRUE(nettest::WaitFor([&] { return m_bridge->GetConnection()->GetLastRTT() > 0.0; }, kWaitMs));
    ServerSends({Activity(1)});
    ASSERT_EQ(m_bridge->Process(), 1);
    EXPECT_DOUBLE_EQ(g_dNowNetworkLatency, 0.04);
    EXPECT_DOUBLE_EQ(g_dWorstNetworkLatency, 0.04);
    EXPECT_DOUBLE_EQ(g_dBestNetworkLatency, 0.04);

    m_debug.Show(true);
    m_server->SendMessages({Activity(10), Activity(11), Activity(12)});
    // The three messages must have left the server before it disconnects, or the client might have
    // nothing to deliver.
    ASSERT_TRUE(m_server->WaitForSent(kWaitMs));
    m_server->DisconnectClient();
    ASSERT_TRUE(nettest::WaitFor([&] { return m_bridge->GetConnection()->IsClosed(); }, kWaitMs));
    KLogCapture log;
    // The connection is already closed, yet this call succeeds and hands out what was queued. The
    // loss is reported by the next call, which finds the queue empty and releases the connection.
    EXPECT_EQ(m_bridge->Process(), 1);
    EXPECT_TRUE(log.Contains(u"byCmdType=10"));
    EXPECT_TRUE(log.Contains(u"byCmdType=12")) << log.Dump();
    EXPECT_EQ(m_bridge->Process(), 0);
    EXPECT_TRUE(log.Contains(u"GameClientBridge::Process - 2"));
    EXPECT_EQ(m_bridge->GetConnection(), nullptr);
}

// The wait for the main player's spawn ends on a message not addressed to
// the client and on a lost connection, each with the bridge's FATAL line.
TEST_F(BridgeTest, TheSpawnWaitEndsOnAWrongRouteOrALostConnectionWithAFatalLine) {
    // Gives the level of the first entry containing the text, or -1 if there is none, so a missing
    // line and a line of the wrong level both fail the comparison with LOG_FATAL.
    auto levelOf = [](const KLogCapture& log, std::u16string_view text) {
        for (const KLogCaptureEntry& e : log.Entries())
            if (e.message.find(text) != std::u16string::npos) return e.level;
        return -1;
    };
    Connected();
    // Queued before the call below, because ProcessSpawnKPlayer() waits for messages and this one
    // is what ends the wait.
    ServerSends({nettest::GameMessage(3, 7, 0, {1})});
    {
        KLogCapture log;
        KPlayerBase* spawned = nullptr;
        EXPECT_EQ(m_bridge->ProcessSpawnKPlayer(&spawned), 0);
        EXPECT_EQ(spawned, nullptr);
        EXPECT_EQ(levelOf(log, u"GameClientBridge::Process - 4"), LOG_FATAL) << log.Dump();
        ASSERT_NE(m_bridge->GetConnection(), nullptr) << "the connection stays";
    }
    m_server->DisconnectClient();
    ASSERT_TRUE(nettest::WaitFor([&] { return m_bridge->GetConnection()->IsClosed(); }, kWaitMs));
    KLogCapture log;
    // Passing null for the player is accepted on this path, as no player is written.
    EXPECT_EQ(m_bridge->ProcessSpawnKPlayer(nullptr), 0);
    EXPECT_EQ(levelOf(log, u"recv error"), LOG_FATAL) << log.Dump();
    EXPECT_EQ(m_bridge->GetConnection(), nullptr);
}

TEST_F(BridgeTest, UnknownSubCommandKindsAndTheGameInfoText) {
    // Debug lines only while debug texts are on.
    {
        KLogCapture log;
        m_debug.Show(false);
        // The result is -1 even when nothing is logged. The false flag keeps the number out of the
        // text: the line expected further down ends right after "Type", while the call with true
        // prints 77.
        EXPECT_EQ(GameClientBridge::ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessStorageCommand() Undefine Type", 9, false), -1);
        EXPECT_EQ(log.Size(), 0u);
        m_debug.Show(true);
        GameClientBridge::ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessStorageCommand() Undefine Type", 9, false);
        EXPECT_TRUE(log.Contains(u"Debug：ProcessStorageCommand() Undefine Type\n")) << log.Dump();
        GameClientBridge::ReportUnknownSubCommand(eUnknownSub_LogLine, u"ProcessPetCommand byCmdType=", 77, true, LOG_ERROR);
        EXPECT_TRUE(log.Contains(u"ProcessPetCommand byCmdType=77"));
        const size_t before = log.Size();
        GameClientBridge::ReportUnknownSubCommand(eUnknownSub_Silent, u"x", 1);
        EXPECT_EQ(log.Size(), before);
        // The fatal report is logged and the message dropped; nothing is raised.
        EXPECT_NO_THROW(GameClientBridge::ReportUnknownSubCommand(eUnknownSub_FatalReport, u"", 5, false, LOG_ERROR, 1234));
        EXPECT_TRUE(log.Contains(u"(src\\GameClientBridge:1234) Fatal error!!")) << log.Dump();
    }
    CGameInfoManager info(m_bridge.get());
    // GetMsg() hands over a string the caller must delete, hence the unique_ptr. Without a
    // connection both totals read 0.
    std::unique_ptr<KBasicString> text(info.GetMsg());
    EXPECT_EQ(text->View(), u"Send[0] Recv[0]\n");
    // Connects the bridge that info already points to. A NewBridge() here would leave info with a
    // dangling pointer.
    Connected();
    text.reset(info.GetMsg());
    // Sent: a 4-byte header and six 4-byte login values, 28. Received: the permutation with 4 +
    // 256 bytes and the result with 4 + 1, together 265.
    EXPECT_EQ(text->View(), u"Send[28] Recv[265]\n");  // the login; 1/21 and 1/20
}

}  // namespace
