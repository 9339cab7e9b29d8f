// The login client: the login body, every reply reader against whole, cut
// and hostile replies, and requests over the local test server's login
// service (its waits under the test clock).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "EngineScopes.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "LoginService.h"
#include "NetTestSupport.h"
#include "SessionWorld.h"
#include "SessionWorldEntry.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "login/LoginClient.h"
#include "login/LoginManager.h"
#include "PlatformClock.h"
#include "TripleDES.h"
#include "WorldMessages.h"

namespace {

// Result 1 stands for success; the tests pass another value for a refusal. The words 7 and 9 are
// marks to look for in the client after reading.
std::vector<uint8_t> LoginReplyBytes(int16_t result, const std::vector<uint8_t>& body = {}) {
    CMessageWriter message;
    SLoginReplyHeader header;
    header.sResult = result;
    header.dwLoginWordA = 7;
    header.dwLoginWordB = 9;
    header.Write(message);
    message.WriteBytes(body.data(), body.size());
    return message.Bytes();
}

// The body of a login reply: ticket, account record, world state list of
// `entries` entries, then `textBytes` bytes of world list text.
std::vector<uint8_t> LoginReplyBody(uint32_t listSize, size_t entries, size_t textBytes) {
    CMessageWriter body;
    // The ticket is the 16 bytes 0x40 to 0x4F, so its first byte can be recognised in the client.
    for (int i = 0; i < 16; ++i) body.WriteU8(uint8_t(0x40 + i));
    SLoginAccountInfo account;
    // Copied without a terminator; the length field says how much of the array is the name.
    std::memcpy(account.szAccount, "tester", 6);
    account.wAccountLength = 6;
    account.Write(body);
    // The size is written as given, whatever number of entries follows, so that a test can make
    // the two disagree. A true size counts its own 4 bytes and 8 for each entry: two entries give
    // 4 + 2 * 8 = 20.
    body.WriteU32(listSize);
    for (size_t i = 0; i < entries; ++i) SLoginWorldEntry{uint8_t(i), 0, 1, 2, 3}.Write(body);
    // Alternating 'A' and 0 gives little-endian UTF-16 text, so an even textBytes makes whole
    // characters.
    for (size_t i = 0; i < textBytes; ++i) body.WriteU8(i % 2 ? 0 : 'A');
    return body.Bytes();
}

// Count and size are independent here too. A whole list has 240 bytes for each character.
std::vector<uint8_t> PlayerListBody(int32_t count, size_t bytes) {
    CMessageWriter body;
    body.WriteI32(count);
    body.WriteZeros(bytes);
    return body.Bytes();
}

class LoginClientTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the client is gone before the singletons of the test
    // are.
    KSingletonScope m_Singletons;
    RegionScope m_Region;
    LoginClient m_Client;
};

// ---- the login body ----

TEST_F(LoginClientTest, TheLoginBodyCarriesTheRegionCodeAndTheEncipheredTexts) {
    nettest::InstallTestNetwork(false);
    // The same keys that the installed test network gives the client, so the test can decipher
    // what the client enciphered.
    const auto keys = nettest::MakeTestSettings().loginKeys;
    char account[32] = "tester";
    char password[32] = "secret";
    SLoginAccountInfo info;
    info.byFlag13 = 0x13;
    info.byFlag14 = 0x14;
    struct Case {
        int32_t region;
        // The code is 0xA8 plus the region: region 7 gives 0xAF.
        uint8_t code;
    } const cases[] = {{0, 0xA8}, {1, 0xA9}, {7, 0xAF}};
    for (const Case& c : cases) {
        m_Client.m_nRegionNo = c.region;
        // A start value that is no expected result, so the check below shows that BuildLoginBody
        // wrote the type.
        uint32_t type = 99;
        ASSERT_EQ(m_Client.BuildLoginBody(account, password, info, 0x01020304, 0x05060708, 0x31, &type), 1);
        const uint8_t* body = m_Client.GetLoginBody();
        EXPECT_EQ(type, uint32_t(eLoginReq_GameLogin));
        EXPECT_EQ(body[eLoginBody_RegionCode], c.code);
        EXPECT_EQ(body[eLoginBody_AccountFlag13], 0x13);
        EXPECT_EQ(body[eLoginBody_AccountFlag14], 0x14);
        EXPECT_EQ(body[eLoginBody_LauncherValue3], 0x31);
        // The two launcher words lie at the start in little-endian order: byte 0 is the low byte
        // of 0x01020304, byte 7 the high byte of 0x05060708.
        EXPECT_EQ(body[0], 0x04);
        EXPECT_EQ(body[7], 0x05);
        EXPECT_EQ(body[eLoginBody_AccountLength], 6);
        EXPECT_EQ(body[eLoginBody_PasswordLength], 6);
        // Four independent blocks each, zero fill included.
        const auto plainAccount = testserver::LoginService::Decipher(keys, body + eLoginBody_Account, 32);
        const auto plainPassword = testserver::LoginService::Decipher(keys, body + eLoginBody_Password, 32);
        EXPECT_EQ(std::memcmp(plainAccount.data(), account, 32), 0);
        EXPECT_EQ(std::memcmp(plainPassword.data(), password, 32), 0);
    }
}

TEST_F(LoginClientTest, AThirteenCharacterAccountIsRefusedBeforeAnythingIsBuilt) {
    char account[32] = "abcdefghijklm";
    char password[32] = "pw";
    uint32_t type = 0;
    // Twelve characters are the longest account name; the thirteenth gives result 4.
    EXPECT_EQ(m_Client.BuildLoginBody(account, password, SLoginAccountInfo{}, 0, 0, 0, &type), 4);
    // Over the test server: nothing is sent, no connection is made.
    EXPECT_EQ(m_Client.GameLogin(account, password, 10000, nullptr, nullptr, 2560, nullptr, nullptr, 0, 0, 0), -1);
    SLoginAccountInfo info;
    m_Client.SetLoginInfo("127.0.0.1", 1);
    // With an address and an account record given, the same name gets as far as the length check,
    // and GameLogin hands on the 4 of BuildLoginBody. The call above ended with -1, before that
    // check.
    EXPECT_EQ(m_Client.GameLogin(account, password, 10000, nullptr, nullptr, 2560, nullptr, &info, 0, 0, 0), 4);
}

TEST_F(LoginClientTest, RegionSixSendsTheDigestWithLengthSixteenAndTypeElevenFollowsTheLauncherFlags) {
    nettest::InstallTestNetwork(false);
    const auto keys = nettest::MakeTestSettings().loginKeys;
    char account[32] = "tester";
    char digest[33] = "0123456789abcdef0123456789abcdef";
    char password[32];
    // The 32 digits fill the array completely and leave no terminator, so the client cannot rely
    // on one in this region.
    std::memcpy(password, digest, 32);
    m_Client.m_nRegionNo = 6;
    uint32_t type = 0;
    ASSERT_EQ(m_Client.BuildLoginBody(account, password, SLoginAccountInfo{}, 0, 0, 0, &type), 1);
    // The length says 16, the number of bytes that 32 hex digits stand for, while the enciphered
    // field carries all 32 digits as text.
    EXPECT_EQ(m_Client.GetLoginBody()[eLoginBody_PasswordLength], 16);
    const auto plain = testserver::LoginService::Decipher(keys, m_Client.GetLoginBody() + eLoginBody_Password, 32);
    EXPECT_EQ(std::memcmp(plain.data(), digest, 32), 0);

    CLoginManager* manager = m_Singletons.Fresh<CLoginManager>();
    struct Case {
        int32_t region;
        int32_t launcher;
        int32_t keyUsed;
        // In region 3 the launcher login alone gives type 11. Regions 2 and 4 also need the
        // launcher key to have been used; otherwise the type stays 0.
        uint32_t type;
    } const cases[] = {{3, 1, 0, 11}, {3, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 1, 11}, {4, 1, 0, 0}, {4, 1, 1, 11}};
    for (const Case& c : cases) {
        m_Client.m_nRegionNo = c.region;
        manager->m_bLauncherLogin = c.launcher;
        manager->m_bAuthKeyUsed = c.keyUsed;
        ASSERT_EQ(m_Client.BuildLoginBody(account, account, SLoginAccountInfo{}, 0, 0, 0, &type), 1);
        EXPECT_EQ(type, c.type) << c.region << " " << c.launcher << " " << c.keyUsed;
    }
    // A launcher key longer than its field is cut inside the field.
    m_Client.m_nRegionNo = 2;
    manager->m_strAuthKey = KBasicString(std::u16string(40, u'k').c_str());
    // The last case of the loop left both launcher flags set, so this body is built as a launcher
    // login with a key. Of the 40 characters, 32 fit.
    ASSERT_EQ(m_Client.BuildLoginBody(account, account, SLoginAccountInfo{}, 0, 0, 0, &type), 1);
    EXPECT_EQ(m_Client.GetLoginBody()[eLoginBody_KeyJP + 31], 'k');
    EXPECT_EQ(m_Client.GetLoginBody()[eLoginBody_KeyJP + 32], 0);
}

// ---- the reply readers ----

TEST_F(LoginClientTest, TheReplyTable) {
    struct Case {
        const char* what;
        std::vector<uint8_t> reply;
        int expected;
    };
    const std::vector<uint8_t> creation241(241, 0);
    // The results tell the failures apart: 4 for a reply shorter than its header, 5 for a bad list
    // or text, 8 for a refusal by the server. A list size of 3 is less than the size word itself,
    // and 4 + 8 * 50 = 404 reaches past the reply. A text of 2562 bytes exceeds the 2560 passed as
    // its limit, and a login without text is not accepted either.
    const Case logins[] = {
        {"list size 4, some text", LoginReplyBytes(1, LoginReplyBody(4, 0, 10)), 1},
        {"list size 4, no text", LoginReplyBytes(1, LoginReplyBody(4, 0, 0)), 5},
        {"two entries", LoginReplyBytes(1, LoginReplyBody(20, 2, 8)), 1},
        {"a list past the reply", LoginReplyBytes(1, LoginReplyBody(4 + 8 * 50, 0, 8)), 5},
        {"list size 3", LoginReplyBytes(1, LoginReplyBody(3, 0, 8)), 5},
        {"text over 2560", LoginReplyBytes(1, LoginReplyBody(4, 0, 2562)), 5},
        {"refused", LoginReplyBytes(2), 8},
        {"short header", {1, 0, 0}, 4},
    };
    for (const Case& c : logins) {
        SCOPED_TRACE(c.what);
        CMessageReader reader(c.reply.data(), c.reply.size());
        SLoginWorldStateList states;
        SLoginAccountInfo account;
        // Twice the limit passed to the reader, so the refusal of the long text comes from the
        // limit and not from the size of this buffer.
        std::vector<uint8_t> text(5120, 0);
        EXPECT_EQ(m_Client.ReadLoginReply(reader, nullptr, text.data(), 2560, &states, &account), c.expected);
    }
    {
        const auto reply = LoginReplyBytes(1, LoginReplyBody(4, 0, 10));
        CMessageReader reader(reply.data(), reply.size());
        SLoginWorldStateList states;
        SLoginAccountInfo account;
        std::vector<uint8_t> text(5120, 0);
        ASSERT_EQ(m_Client.ReadLoginReply(reader, nullptr, text.data(), 2560, &states, &account), 1);
        EXPECT_EQ(states.vecEntry.Count(), 0);
        // A list without entries still counts its size word: raw size 4, zero entries.
        EXPECT_EQ(states.dwRawSize, 4u);
        EXPECT_EQ(m_Client.m_dwLoginWordA, 7u);
        EXPECT_EQ(m_Client.m_abyLoginTicket[0], 0x40);
        EXPECT_STREQ(account.szAccount, "tester");
    }
    // Two characters need 2 * 240 = 480 bytes, so 479 are one too few. A negative count is refused
    // with the same result, 4.
    const Case lists[] = {
        {"2 characters, 479 bytes", LoginReplyBytes(1, PlayerListBody(2, 479)), 4},
        {"0 characters", LoginReplyBytes(1, PlayerListBody(0, 0)), 1},
        {"-1 characters", LoginReplyBytes(1, PlayerListBody(-1, 0)), 4},
        {"1 character", LoginReplyBytes(1, PlayerListBody(1, 240)), 1},
    };
    for (const Case& c : lists) {
        SCOPED_TRACE(c.what);
        CMessageReader reader(c.reply.data(), c.reply.size());
        KVector<SLoginPlayerInfo> players;
        // One entry is put in beforehand: the reader has to replace the old list, not add to it.
        // Without that, the empty list would count 1 and the list of one character 2.
        players.PushBack(SLoginPlayerInfo{});
        EXPECT_EQ(LoginClient::ReadPlayerListReply(reader, nullptr, &players), c.expected);
        if (c.expected == 1) EXPECT_EQ(players.Count(), std::string(c.what) == "0 characters" ? 0 : 1);
    }
    {
        // The creation reader wants exactly one record of 240 bytes; a single byte more is an
        // error as well, with result -1. Both output pointers may be null.
        const auto reply = LoginReplyBytes(1, creation241);
        CMessageReader reader(reply.data(), reply.size());
        EXPECT_EQ(LoginClient::ReadCreateReply(reader, nullptr, nullptr), -1);
        const auto exact = LoginReplyBytes(1, std::vector<uint8_t>(240, 0));
        CMessageReader exactReader(exact.data(), exact.size());
        EXPECT_EQ(LoginClient::ReadCreateReply(exactReader, nullptr, nullptr), 1);
    }
    {
        // A key pad reply has no login header: its 12 bytes are copied as they come, so index 5 of
        // the reply is index 5 of the result. The reader does not look at the values, which here
        // repeat some digits.
        const std::vector<uint8_t> keyPad = {0, 0, 4, 1, 5, 9, 2, 6, 8, 7, 3, 3};
        CMessageReader reader(keyPad.data(), keyPad.size());
        uint8_t digits[12] = {};
        EXPECT_EQ(LoginClient::ReadKeyPadReply(reader, digits), 1);
        EXPECT_EQ(digits[5], 9);
        CMessageReader cut(keyPad.data(), 11);
        EXPECT_EQ(LoginClient::ReadKeyPadReply(cut, digits), 4);
    }
    {
        // The six 32-bit values need 24 bytes, and 23 give result 4. The world reader answers a
        // body that is too short with 5 instead.
        const auto reply = LoginReplyBytes(1, std::vector<uint8_t>(23, 1));
        CMessageReader reader(reply.data(), reply.size());
        uint32_t values[6];
        EXPECT_EQ(LoginClient::ReadSelectPlayerReply(reader, nullptr, values), 4);
        const auto worldReply = LoginReplyBytes(1, std::vector<uint8_t>(11, 1));
        CMessageReader world(worldReply.data(), worldReply.size());
        EXPECT_EQ(m_Client.ReadSelectWorldReply(world, nullptr), 5);
    }
}

// The login model's main weapon (record offset 176) and off hand (160) lose
// their merge id when the item has system-function bit 25; other heads and
// other items keep theirs.
TEST_F(LoginClientTest, APlayerListItemWithFunctionBit25LosesItsMergeIdOnTheWeaponPlaces) {
    CItemManager* items = m_Singletons.Fresh<CItemManager>();
    // The item table is indexed by id, so it has to reach past the ids 8 and 9 used here.
    items->m_arrpItemAttr.resize(16);
    for (uint32_t id : {8u, 9u}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        // 0x2000000 is bit 25, and item 9 has it. Item 8 has the neighbouring bit 24, which shows
        // that not just some flag takes the merge id away.
        attr->dwSystemFunctionFlag = id == 9 ? 0x2000000u : 0x1000000u;
        items->m_arrpItemAttr[id] = std::move(attr);
    }
    const struct {
        int offset;
        uint8_t item;
        // The merge id expected after reading: 0 where it is taken away, 7 where it stays as sent.
        uint16_t kept;
    } heads[] = {{176, 9, 0}, {160, 9, 0}, {80, 9, 7}, {176, 8, 7}, {160, 8, 7}};
    for (const auto& h : heads) {
        SCOPED_TRACE(h.offset * 100 + h.item);
        std::vector<uint8_t> body = PlayerListBody(1, 240);
        // The record starts after the 4-byte count. The low byte of the item id lies at the head's
        // offset and the merge id 6 bytes further on: for the main weapon, bytes 180 and 186 of
        // the body.
        body[size_t(4 + h.offset)] = h.item;
        body[size_t(4 + h.offset + 6)] = 7;
        const auto reply = LoginReplyBytes(1, body);
        CMessageReader reader(reply.data(), reply.size());
        KVector<SLoginPlayerInfo> players;
        ASSERT_EQ(LoginClient::ReadPlayerListReply(reader, nullptr, &players), 1);
        ASSERT_EQ(players.Count(), 1);
        // Only the merge id is cleared; the item itself stays in its place.
        EXPECT_EQ(players[0].HeadAt(h.offset)->ItemID(), h.item);
        EXPECT_EQ(players[0].HeadAt(h.offset)->MergeID(), h.kept);
    }
}

TEST_F(LoginClientTest, BadServerRecordsGiveALogLineAndNoCrash) {
    // A name without its terminator is ended; a character type above 9 is
    // refused with a line.
    SLoginPlayerInfo named = testserver::LoginService::MakeCharacter(u"ABCDEFGHIJKLMNOP", 1, 0, 3);
    // Every unit of the name is overwritten, the terminator included.
    for (char16_t& unit : named.szName) unit = u'Z';
    SLoginPlayerInfo typed = testserver::LoginService::MakeCharacter(u"Bad", 2, 0, 11);
    CMessageWriter body;
    body.WriteI32(2);
    named.Write(body);
    typed.Write(body);
    const auto reply = LoginReplyBytes(1, body.Bytes());
    KLogCapture log;
    CMessageReader reader(reply.data(), reply.size());
    KVector<SLoginPlayerInfo> players;
    ASSERT_EQ(LoginClient::ReadPlayerListReply(reader, nullptr, &players), 1);
    // The record of type 11 is left out, but the list as a whole still succeeds, so the number of
    // players can be smaller than the count the server sent.
    ASSERT_EQ(players.Count(), 1);
    // The reader ends the name at unit 16, which leaves 16 characters.
    EXPECT_EQ(players[0].szName[16], 0);
    EXPECT_EQ(players[0].Name().size(), 16u);
    EXPECT_TRUE(log.Contains(u"has the character type 11, above 9: refused")) << log.Dump();

    // An account record whose name length says 40: at most 12 are taken.
    SLoginAccountInfo info;
    std::memset(info.szAccount, 'q', sizeof(info.szAccount));
    info.wAccountLength = 40;
    CMessageWriter loginBody;
    // The body is built by hand: the ticket of 16 zero bytes, the account record, a list with only
    // its size word, and one character of text, because a login without text would be refused.
    loginBody.WriteZeros(16);
    info.Write(loginBody);
    loginBody.WriteU32(4);
    loginBody.WriteU16(u'A');
    const auto loginReply = LoginReplyBytes(1, loginBody.Bytes());
    CMessageReader loginReader(loginReply.data(), loginReply.size());
    SLoginAccountInfo out;
    std::vector<uint8_t> text(5120, 0);
    ASSERT_EQ(m_Client.ReadLoginReply(loginReader, nullptr, text.data(), 2560, nullptr, &out), 1);
    EXPECT_EQ(out.wAccountLength, 12);
    EXPECT_EQ(out.szAccount[12], 0);
    EXPECT_TRUE(log.Contains(u"the login reply names an account of 40 characters: 12 are taken")) << log.Dump();

    // Every reply cut at every length: each reader answers without crashing.
    const std::vector<std::vector<uint8_t>> whole = {reply, loginReply, LoginReplyBytes(1, std::vector<uint8_t>(240, 1)),
                                                     LoginReplyBytes(1, std::vector<uint8_t>(24, 1))};
    for (const auto& bytes : whole) {
        // Starts at 0, so the empty reply is covered too, and stops one byte short of the whole.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // Reading moves a reader on, so each function gets its own over the same bytes.
            CMessageReader a(bytes.data(), n), b(bytes.data(), n), c(bytes.data(), n), d(bytes.data(), n),
                e(bytes.data(), n), f(bytes.data(), n), g(bytes.data(), n);
            std::vector<uint8_t> buffer(5120, 0);
            SLoginWorldStateList states;
            SLoginAccountInfo account;
            KVector<SLoginPlayerInfo> list;
            SLoginPlayerInfo player;
            uint32_t values[6];
            uint8_t keyPad[12];
            // The results are not compared: the loop passes when every reader returns. A cut reply
            // need not be refused, since a login text may end earlier.
            m_Client.ReadLoginReply(a, nullptr, buffer.data(), 2560, &states, &account);
            LoginClient::ReadPlayerListReply(b, nullptr, &list);
            LoginClient::ReadCreateReply(c, nullptr, &player);
            LoginClient::ReadSelectPlayerReply(d, nullptr, values);
            m_Client.ReadSelectWorldReply(e, nullptr);
            LoginClient::ReadPlainReply(f, nullptr);
            LoginClient::ReadKeyPadReply(g, keyPad);
        }
    }
}

TEST_F(LoginClientTest, SetLoginInfoKeepsAddressesOfOneToFifteenCharacters) {
    struct Case {
        const char* given;
        const char* stored;
    } const cases[] = {{"", LoginClient::kFallbackAddress},
                       {"123.123.123.123", "123.123.123.123"},
                       {"1234.123.123.123", LoginClient::kFallbackAddress},
                       {"127.0.0.1", "127.0.0.1"}};
    for (const Case& c : cases) {
        m_Client.SetLoginInfo(c.given, 70000);
        EXPECT_STREQ(m_Client.m_szServerAddr, c.stored);
        // The port is cut to 16 bits: 70000 - 65536 = 4464.
        EXPECT_EQ(m_Client.m_wServerPort, uint16_t(70000));
    }
    uint8_t digest[16];
    ComputeMD5("abc", 3, digest);
    // First and last byte of the well-known MD5 digest of "abc".
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
}

// ---- over the test server ----

class LoginClientServerTest : public LoginClientTest {
protected:
    void Start(testserver::LoginService::Config service) {
        testserver::Config config = nettest::InstallTestNetwork(false);
        // The service has to decipher with the keys the client enciphers with, so the keys of the
        // given configuration are replaced here.
        service.loginKeys = nettest::MakeTestSettings().loginKeys;
        m_pService = std::make_unique<testserver::LoginService>(std::move(service));
        // The server calls this with each request's bytes. The handler uses m_pService, which
        // therefore has to live until the server has stopped.
        config.requestHandler = [this](const uint8_t* data, size_t size) { return m_pService->Handle(data, size); };
        m_pServer = std::make_unique<testserver::Server>(config);
        // The port is known only once the server runs, so the client gets its address after this.
        // A failure here ends Start, not the test that called it.
        ASSERT_TRUE(m_pServer->Start());
        m_Client.Init();
        m_Client.SetLoginInfo("127.0.0.1", m_pServer->Port());
        // Between polls: wait (real time) until the reply is there or the
        // connection closed, so the test clock moves only by whole polls.
        m_Client.SetWaitHook([this] {
            // The connection is looked up at each poll, since the hook is set before there is one.
            if (m_Client.m_pConnection) m_Client.m_pConnection->WaitForRecv(5000);
        });
    }
    // The client belongs to the base class and outlives the members below, so it is closed here
    // while clock and server still exist. The server is null in a test that did not get as far as
    // making it.
    void TearDown() override {
        m_Client.Close();
        if (m_pServer) m_pServer->Stop();
    }

    PlatformClockScope m_Clock;
    // Declared before the server and so destroyed after it, because the server's handler calls
    // into the service.
    std::unique_ptr<testserver::LoginService> m_pService;
    std::unique_ptr<testserver::Server> m_pServer;
};

TEST_F(LoginClientServerTest, TwoQueuedRepliesGiveThreeAndTheFirstWorldTicketIsZero) {
    testserver::LoginService::Config service;
    // Two ready replies for one logout request: the client expects a single one and reports the
    // extra reply with result 3.
    service.rawReplies[eLoginReq_GameLogout] = {LoginReplyBytes(1), LoginReplyBytes(1)};
    Start(service);
    SLoginReplyHeader header;
    EXPECT_EQ(m_Client.GameLogout(10000, &header), 3);
    // No account logged in: the world selection is refused, but its ticket
    // went out: all zero.
    EXPECT_EQ(m_Client.SelectGameWorld(0, 0, 10000, &header), 8);
    const auto requests = m_pService->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].type, uint32_t(eLoginReq_SelectGameWorld));
    // The first 8 bytes come before the ticket, which fills the remaining 12.
    ASSERT_EQ(requests[1].body.size(), 20u);
    for (size_t i = 8; i < 20; ++i) EXPECT_EQ(requests[1].body[i], 0);
    // Every key pad gets its own order of the ten digits: ten requests, ten
    // different orders, each of them all ten digits.
    std::set<std::vector<uint8_t>> orders;
    for (int i = 0; i < 10; ++i) {
        uint8_t keyPad[12] = {};
        EXPECT_EQ(m_Client.GetKeyPadNum(keyPad, 3000), 1);
        if (i == 0) EXPECT_EQ(keyPad[0], 3);
        const std::vector<uint8_t> order(keyPad, keyPad + 10);
        // A set drops repeated values, so ten digits with a size of 10 means that no digit occurs
        // twice.
        EXPECT_EQ(std::set<uint8_t>(order.begin(), order.end()).size(), 10u) << i;
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 10u);
}

// The first key pad's order is the configured one (the command line's
// --keypad-first, or an order from the clock), the next pads the orders
// after it: two runs with different starts show different first pads.
TEST_F(LoginClientServerTest, TheFirstKeyPadShowsTheConfiguredOrderAndTheNextPadTheOneAfterIt) {
    testserver::LoginService::Config service;
    service.keyPadFirst = 3;
    Start(service);
    // Pad n has to show the order n: 3 for the first request, 4 for the second. The comparison
    // with order 0 would catch a service that ignores the configured start.
    for (uint32_t n = 3; n < 5; ++n) {
        uint8_t keyPad[12] = {};
        ASSERT_EQ(m_Client.GetKeyPadNum(keyPad, 3000), 1);
        EXPECT_EQ(std::vector<uint8_t>(keyPad, keyPad + 10), testserver::KeyPadOrder(n)) << n;
        EXPECT_NE(std::vector<uint8_t>(keyPad, keyPad + 10), testserver::KeyPadOrder(0)) << n;
    }
}

// The entry's pad and the change of password's pad share one count (as the
// test server's main sets them up): the change's pad, the next one shown,
// takes the order after the entry's, not the same one again.
TEST_F(LoginClientServerTest, TheChangeOfPasswordsPadFollowsTheEntrysPadWithAnotherOrder) {
    std::atomic<uint32_t> shown{0};
    testserver::LoginService::Config service;
    service.keyPadFirst = 3;
    service.keyPadCount = &shown;
    Start(service);
    uint8_t keyPad[12] = {};
    ASSERT_EQ(m_Client.GetKeyPadNum(keyPad, 3000), 1);
    EXPECT_EQ(std::vector<uint8_t>(keyPad, keyPad + 10), testserver::KeyPadOrder(3));
    // The count is the number of pads shown, and the order is the configured start plus that
    // count: 3 + 0 for the entry, 3 + 1 = 4 for the change of password.
    EXPECT_EQ(shown.load(), 1u);

    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    // Both sides need the same start as well as the same count; otherwise the two sums would not
    // continue one another.
    options.keyPadFirst = 3;
    options.keyPadCount = &shown;
    testserver::SessionWorld world(options);
    // The entry message comes first, to bring the player into the world before the pad is asked
    // for.
    world.React(SessionWorldEntryMessage(), true);
    testserver::Message ask;
    ask.bytes = {2, 0, 36, 4, 31, 0, 0, 0};
    const testserver::Reaction reaction = world.React(ask, false);
    std::vector<uint8_t> digits;
    // The answer wanted is 36/4 with 31 at byte 12; the ten digits follow at bytes 13 to 22, so it
    // needs at least 4 + 8 + 11 = 23 bytes. If no reply matches, digits stays empty and the
    // comparison below fails.
    for (const std::vector<uint8_t>& reply : reaction.replies)
        if (reply.size() >= 4 + 8 + 11 && reply[2] == 36 && reply[3] == 4 && reply[12] == 31)
            digits.assign(reply.begin() + 13, reply.begin() + 23);
    EXPECT_EQ(digits, testserver::KeyPadOrder(4));
    EXPECT_EQ(shown.load(), 2u);
}

TEST_F(LoginClientServerTest, ASilentServerTimesOutAndAClosedConnectionEndsTheWaitAtTheNextPoll) {
    testserver::LoginService::Config service;
    service.silent[eLoginReq_GameLogout] = true;
    Start(service);
    // Silent: the whole limit (3 x 10000 ms) on the test clock, then 2.
    m_Client.SetWaitHook(nullptr);
    KLogCapture log;
    SLoginReplyHeader header;
    // Taken from the test clock, which the client's own polls move on, so the 30 seconds do not
    // pass in real time.
    uint32_t before = Platform::TickCountMs();
    EXPECT_EQ(m_Client.GameLogout(10000, &header), 2);
    EXPECT_GE(Platform::TickCountMs() - before, 30000u);
    EXPECT_TRUE(log.Contains(u"LoginTimeout - 7"));

    // The server closes without replying: reported at once.
    m_Client.SetWaitHook([this] {
        // The request has to have reached the server before the connection is closed, and the
        // client then waits until the close has arrived. Its next poll therefore finds the closed
        // connection, which gives 6 instead of the timeout's 2.
        m_pServer->WaitForMessages(1, 5000);
        m_pServer->DisconnectClient();
        if (m_Client.m_pConnection) m_Client.m_pConnection->WaitForRecv(5000);
    });
    before = Platform::TickCountMs();
    EXPECT_EQ(m_Client.GameLogout(10000, &header), 6);
    EXPECT_LE(Platform::TickCountMs() - before, 200u);
    EXPECT_TRUE(log.Contains(u"(the login server closed the connection)")) << log.Dump();
}

}  // namespace

namespace {

// An account whose character list is full: the client's creation comes
// back refused with the full list's result (which the login manager shows
// as text 11049), and the list it reads next is whole, every character in
// one reply.
TEST_F(LoginClientServerTest, ACreationPastTheFullListIsRefusedAndTheListStillArrivesWhole) {
    testserver::LoginService::Config service;
    testserver::LoginAccount account{"tester", "secret", {}, ""};
    // The + 1 leaves one place free: the account starts with kMaxCharacters - 1 characters, so
    // that one creation can still succeed.
    for (uint32_t i = 0; i + 1 < testserver::LoginService::kMaxCharacters; ++i)
        account.characters.push_back(testserver::LoginService::MakeCharacter(u"Crowd", 2000 + i, 0, 1));
    service.accounts.push_back(account);
    service.worldStates = {{0, 0, 1, 0, 0}};
    Start(service);
    char name[32] = "tester", password[32] = "secret";
    uint8_t text[2560] = {};
    SLoginAccountInfo info;
    SLoginReplyHeader header;
    // The login comes before the creations and the list, which act on the account logged in here.
    ASSERT_EQ(m_Client.GameLogin(name, password, 10000, &header, text, int32_t(sizeof(text)), nullptr, &info, 0, 0, 0),
              int(eLoginClientRes_OK));
    SCreateGamePlayerInfo create;
    create.szName[0] = u'N';
    create.byNameLength = 1;
    SLoginPlayerInfo created;
    // The last place, then none.
    ASSERT_EQ(m_Client.CreateGamePlayer(create, &created, 10000, &header), int(eLoginClientRes_OK));
    ASSERT_EQ(m_Client.CreateGamePlayer(create, &created, 10000, &header), int(eLoginClientRes_Refused));
    // Both creations use the same name, so the result is compared with the full list's own value:
    // a refusal for another reason would not do.
    EXPECT_EQ(header.sResult, testserver::LoginService::kRefusedListFull);
    KVector<SLoginPlayerInfo> players;
    ASSERT_EQ(m_Client.GetGamePlayerList(10000, &header, &players), int(eLoginClientRes_OK));
    // The characters set up before the start plus the one creation that succeeded; the refused one
    // has added nothing.
    EXPECT_EQ(size_t(players.Count()), testserver::LoginService::kMaxCharacters);
}

}  // namespace
