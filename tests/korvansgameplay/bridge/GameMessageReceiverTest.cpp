// Game-message receivers in the form every receiver takes: a message built
// with the writer, handed to the bridge's dispatcher as the bounded reader
// over its payload, and what the receiver sends back taken from a recording
// sender. No connection is needed: the recording sender stands in for it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bridge/GameClientBridge.h"
#include "core/SysFunctionManager.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "ui/StringInfoManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

class GameMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedDebugLevel = DebugMessageLevel;
        m_savedOptions = CSysFunctionManager::Instance()->m_pFunctionOption;
        CSysFunctionManager::Instance()->m_pFunctionOption = &m_options;
        ASSERT_EQ(m_bridge.Open(), 1);
        m_bridge.SetSender(&m_sent);
    }
    void TearDown() override {
        CSysFunctionManager::Instance()->m_pFunctionOption = m_savedOptions;
        DebugMessageLevel = m_savedDebugLevel;
    }
    // Hands a built payload to the receiver of a main type, as Process does
    // after the header.
    int Dispatch(uint8_t mainType, uint8_t sub, const CMessageWriter& payload) {
        CMessageReader reader(payload.Data(), payload.Bytes().size());
        return m_bridge.DispatchMessage(mainType, sub, reader);
    }

    CFunctionOption m_options{};
    CFunctionOption* m_savedOptions = nullptr;
    int32_t m_savedDebugLevel = kDebugMessageLevelOff;
    GameClientBridge m_bridge;
    RecordingGameMessageSender m_sent;
};

// A receiver as a feature writes one: it reads an object id and a count,
// drops a payload too short for them, and answers with sub command 2
// carrying the id and the count plus one.
int AnswerMove(uint8_t sub, CMessageReader& message) {
    uint64_t id = 0;
    uint8_t count = 0;
    message.ReadU64(id);
    message.ReadU8(count);
    if (!message.Ok()) return GameMessageReceivers::DropShortPayload(u"AnswerMove", sub, int32_t(message.Size()), 9);
    CMessageWriter reply;
    WriteProtoHeader(reply, eDestServerType_Game, eMainFuncType_Move, 2);
    reply.WriteU64(id);
    reply.WriteU8(uint8_t(count + 1));
    return SendGameMessage(reply, false) == 0 ? 0 : -1;
}

TEST_F(GameMessageTest, AReceiverReadsItsPayloadAndItsAnswerGoesOutThroughTheSender) {
    ScopedGameMessageReceiver attached(eMainFuncType_Move, u"GameClientBridge::ProcessMoveCommand", &AnswerMove);
    struct Case {
        const char* name;
        size_t payloadBytes;  // of id 0x1122334455667788 and count 41
        bool restricted;
        int result;
        std::vector<SSentGameMessage> sent;
        const char16_t* log;
    } cases[] = {
        {"answered", 9, false, 0, {{3, 35, 2, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 42}}}, nullptr},
        {"longer payload", 12, false, 0, {{3, 35, 2, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 42}}}, nullptr},
        {"short payload", 8, false, -1, {}, u"AnswerMove byCmdType=1 payload of 8 bytes, 9 needed, message dropped"},
        {"restricted mode holds the answer", 9, true, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        m_sent.Clear();
        m_bridge.SetRestrictedMode(c.restricted);
        CMessageWriter full;
        full.WriteU64(0x1122334455667788ull);
        full.WriteU8(41);
        full.WriteZeros(3);
        CMessageWriter payload;
        payload.WriteBytes(full.Data(), c.payloadBytes);
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Move, 1, payload), c.result) << c.name;
        EXPECT_EQ(m_sent.Sent(), c.sent) << c.name;
        EXPECT_EQ(m_sent.Flushes(), 0) << c.name;  // answers wait for the frame's flush
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.name << "\n" << log.Dump();
        }
    }
}

TEST_F(GameMessageTest, WithoutItsReceiverTheRowDropsTheMessageAsNotBuilt) {
    {
        ScopedGameMessageReceiver attached(eMainFuncType_Move, u"GameClientBridge::ProcessMoveCommand", &AnswerMove);
        CMessageWriter payload;
        payload.WriteZeros(9);
        EXPECT_EQ(Dispatch(eMainFuncType_Move, 1, payload), 0);
        EXPECT_EQ(m_sent.Sent().size(), 1u);
    }
    m_sent.Clear();
    EXPECT_EQ(GameMessageReceivers::Find(eMainFuncType_Move, u"GameClientBridge::ProcessMoveCommand"), nullptr);
    CMessageWriter payload;
    payload.WriteZeros(9);
    KLogCapture log;
    EXPECT_EQ(Dispatch(eMainFuncType_Move, 1, payload), -1);
    EXPECT_TRUE(log.Contains(u"GameClientBridge::ProcessMoveCommand not built yet: yMainFuncType[35] byCmdType[1] 9 bytes dropped"))
        << log.Dump();
    EXPECT_TRUE(m_sent.Sent().empty());
}

// Calls of the counting receivers below, by name.
std::vector<std::string> g_calls;
int CountCountryWar(uint8_t, CMessageReader&) {
    g_calls.push_back("country war");
    return 0;
}
int CountOldMall(uint8_t, CMessageReader&) {
    g_calls.push_back("old mall");
    return 0;
}
int CountNewMall(uint8_t, CMessageReader&) {
    g_calls.push_back("new mall");
    return 0;
}

TEST_F(GameMessageTest, GatesAndTheItemMallSwitchDecideWhichAttachedReceiverIsCalled) {
    ScopedGameMessageReceiver countryWar(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand", &CountCountryWar);
    ScopedGameMessageReceiver oldMall(eMainFuncType_IBShop, u"CIBShopManager::ProcRecvIBCommand", &CountOldMall);
    ScopedGameMessageReceiver newMall(eMainFuncType_IBShop, u"CIBShopManager::ProcRecvNewIBCommand", &CountNewMall);
    struct Case {
        uint8_t mainType;
        int32_t countryWar, newIBShop;
        std::vector<std::string> calls;
    } cases[] = {
        {eMainFuncType_CountryWar, 0, 0, {}},
        {eMainFuncType_CountryWar, 1, 0, {"country war"}},
        {eMainFuncType_IBShop, 0, 0, {"old mall"}},
        {eMainFuncType_IBShop, 0, 1, {"new mall"}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        m_options.SetValue(FO_ENABLECOUNTRYWAR, c.countryWar);
        m_options.SetValue(FO_ENABLENEWIBSHOPUI, c.newIBShop);
        CMessageWriter payload;
        payload.WriteU8(1);
        EXPECT_EQ(Dispatch(c.mainType, 1, payload), 0) << int(c.mainType);
        EXPECT_EQ(g_calls, c.calls) << int(c.mainType) << " " << c.countryWar << c.newIBShop;
    }
    CMessageWriter payload;
    EXPECT_EQ(Dispatch(40, 1, payload), kNoReceiver);  // no row: Process closes the connection
    EXPECT_EQ(Dispatch(97, 1, payload), kNoReceiver);
}

GameClientBridge* g_seenBridge = nullptr;
int SeeBridge(uint8_t, CMessageReader&) {
    g_seenBridge = GameClientBridge::Dispatching();
    return 0;
}

TEST_F(GameMessageTest, TheBridgesOwnHandlersReachTheBridgeThatDispatches) {
    ScopedGameMessageReceiver attached(eMainFuncType_Warp, u"GameClientBridge::ProcessWarpCommand", &SeeBridge);
    EXPECT_EQ(GameClientBridge::Dispatching(), nullptr);
    CMessageWriter payload;
    EXPECT_EQ(Dispatch(eMainFuncType_Warp, 0, payload), 0);
    EXPECT_EQ(g_seenBridge, &m_bridge);
    EXPECT_EQ(GameClientBridge::Dispatching(), nullptr);
}

int g_littleGames = 0;
int CountLittleGame(uint8_t, CMessageReader&) {
    ++g_littleGames;
    return 0;
}

TEST_F(GameMessageTest, ARegistrarAttachesOneReceiverToEachOfItsMainTypes) {
    const uint8_t littleGames[] = {90, 92, 94, 95, 96};
    const char16_t* name = u"GameClientBridge::ProcessActivityLittleGameCommand";
    { const CGameMessageRegistrar shared({90, 92, 94, 95, 96}, name, &CountLittleGame); }
    g_littleGames = 0;
    CMessageWriter payload;
    for (uint8_t mainType : littleGames) EXPECT_EQ(Dispatch(mainType, 1, payload), 0) << int(mainType);
    EXPECT_EQ(g_littleGames, 5);
    for (uint8_t mainType : littleGames) EXPECT_EQ(GameMessageReceivers::Attach(mainType, name, nullptr), &CountLittleGame);
    EXPECT_EQ(Dispatch(90, 1, payload), -1);  // not built again
    EXPECT_EQ(g_littleGames, 5);
}

TEST_F(GameMessageTest, TheActivityReceiverShowsItsDebugLineAndAnswersNothing) {
    CMessageWriter payload;
    payload.WriteU64(77);
    for (int32_t level : {kDebugMessageLevelOff, 13}) {
        DebugMessageLevel = level;
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Activity, 7, payload), -1);
        EXPECT_EQ(log.Contains(u"ShowGameMessage Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=7"), level == 13)
            << log.Dump();
    }
    EXPECT_TRUE(m_sent.Sent().empty());
}

TEST_F(GameMessageTest, EveryAttachedReceiverHasItsRowOnceAndEveryBuiltOneIsAttached) {
    std::set<std::pair<int, std::u16string>> seen;
    for (const GameMessageReceivers::SAttached& a : GameMessageReceivers::Attached()) {
        const std::string name = Platform::Utf16ToUtf8(a.receiver);
        EXPECT_TRUE(GameClientBridge::RoutesTo(a.mainType, a.receiver)) << int(a.mainType) << " " << name;
        EXPECT_TRUE(seen.insert({a.mainType, a.receiver}).second) << int(a.mainType) << " " << name;
    }
    const std::pair<uint8_t, const char16_t*> built[] = {
        {eMainFuncType_Connection, u"GameClientBridge::Connection"},
        {eMainFuncType_Chat, u"CChatManager::CS2CProcRecvChatCommand"},
        {eMainFuncType_ChatRoom, u"CChatRoomManager::ProcRecvChatRoomCommand"},
        {eMainFuncType_Mail, u"CMailManager::ProcessMailCommand"},
        {eMainFuncType_Friends, u"CFriendsManager::ProcRecvFriendCommand"},
        {eMainFuncType_Guild, u"CGuildManager::ProcRecvGuildCommand"},
        {eMainFuncType_Blacks, u"CBlacksManager::ProcRecvBlackCommand"},
        {eMainFuncType_Activity, u"CActivityManager::ProcessActivityCommand"},
        {eMainFuncType_GuildContest, u"CGuildContestManager::ProcessGuildContestCommand"},
        {eMainFuncType_EveryDayActivity, u"CEveryDayActivityManager::ProcessEveryDayActivityCommand"},
        {eMainFuncType_Marriage, u"CMarriageManager::ProcessMarriageCommand"},
    };
    for (const auto& [mainType, receiver] : built)
        EXPECT_NE(GameMessageReceivers::Find(mainType, receiver), nullptr) << Platform::Utf16ToUtf8(receiver);
    EXPECT_FALSE(GameClientBridge::RoutesTo(eMainFuncType_Chat, u"CMailManager::ProcessMailCommand"));
    EXPECT_FALSE(GameClientBridge::RoutesTo(40, u"GameClientBridge::Connection"));
}

TEST_F(GameMessageTest, SendKeepsItsRulesInFrontOfAnySender) {
    struct Case {
        const char* name;
        Bytes message;
        bool open, restricted, flush;
        int putResult;
        int result;
        size_t recorded;
    } cases[] = {
        {"sent", {3, 0, 35, 1, 9}, true, false, false, 0, 0, 1},
        {"sent and flushed", {3, 0, 35, 1, 9}, true, false, true, 0, 0, 1},
        {"header only", {3, 0, 35, 1}, true, false, false, 0, 0, 1},
        {"no connection", {3, 0, 35, 1, 9}, false, false, false, 0, -1, 0},
        {"shorter than the header", {3, 0, 35}, true, false, false, 0, -1, 0},
        {"refused by the sender", {3, 0, 35, 1, 9}, true, false, false, -1, -1, 0},
        {"held in restricted mode", {3, 0, 1, 40, 9}, true, true, true, 0, 0, 0},
        {"1/41 in restricted mode", {3, 0, 1, 41, 9}, true, true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        m_sent.Clear();
        m_sent.SetOpen(c.open);
        m_sent.SetPutResult(c.putResult);
        m_bridge.SetRestrictedMode(c.restricted);
        EXPECT_EQ(m_bridge.Send(c.message.data(), int32_t(c.message.size()), c.flush), c.result) << c.name;
        ASSERT_EQ(m_sent.Sent().size(), c.recorded) << c.name;
        if (c.recorded) {
            const SSentGameMessage& s = m_sent.Sent()[0];
            EXPECT_EQ(s.route, c.message[0]) << c.name;
            EXPECT_EQ(s.mainType, c.message[2]) << c.name;
            EXPECT_EQ(s.byCmdType, c.message[3]) << c.name;
            EXPECT_EQ(s.payload, Bytes(c.message.begin() + 4, c.message.end())) << c.name;
        }
        EXPECT_EQ(m_sent.Flushes(), c.flush && c.recorded ? 1 : 0) << c.name;
    }
    m_sent.SetOpen(true);
    m_sent.SetPutResult(0);
    m_bridge.SetRestrictedMode(false);
    m_sent.Clear();
    EXPECT_EQ(m_bridge.FlushMessage(), 1);
    EXPECT_EQ(m_sent.Flushes(), 1);

    // A message that outgrew its writer is not sent.
    CMessageWriter tooLong;
    WriteProtoHeader(tooLong, eDestServerType_Game, eMainFuncType_Move, 1);
    tooLong.WriteZeros(kNetMaxMessageBytes);
    {
        KLogCapture log;
        EXPECT_EQ(m_bridge.Send(tooLong, false), -1);
        EXPECT_TRUE(log.Contains(u"GameClientBridge::Send message past 8192 bytes not sent")) << log.Dump();
    }
    EXPECT_TRUE(m_sent.Sent().empty());

    // The bridge's own sender needs the game connection.
    m_bridge.SetSender(nullptr);
    const Bytes m = {3, 0, 35, 1, 9};
    EXPECT_FALSE(m_bridge.GetSender()->IsOpen());
    EXPECT_EQ(m_bridge.Send(m.data(), int32_t(m.size()), true), -1);
    m_bridge.SetSender(&m_sent);
    m_sent.Clear();

    // SendGameMessage goes through the open bridge, and nowhere once it closed.
    CMessageWriter built;
    WriteProtoHeader(built, eDestServerType_Game, eMainFuncType_Move, 3);
    built.WriteU16(0xBEEF);
    EXPECT_EQ(SendGameMessage(built, true), 0);
    ASSERT_EQ(m_sent.Sent().size(), 1u);
    EXPECT_EQ(m_sent.Sent()[0], (SSentGameMessage{3, 35, 3, {0xEF, 0xBE}}));
    EXPECT_EQ(m_sent.Flushes(), 1);
    m_bridge.Close();
    EXPECT_EQ(SendGameMessage(built, true), -1);
    EXPECT_EQ(m_sent.Sent().size(), 1u);
}

}  // namespace
