// The test server's login service with many clients: each login's ticket
// names its account, a failed login changes no other login, a creation the
// character list would not hold is refused, and what the service keeps
// (the request record, the logins) stays within its bounds however many
// requests come.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoadClient.h"
#include "LoginService.h"
#include "MessageReader.h"
#include "login/LoginClient.h"

namespace {

using Ticket = std::array<uint8_t, 16>;

struct SServiceAnswer {
    int16_t result = -1000;  // -1000: no reply, or not one of one reply
    std::vector<uint8_t> bytes;
    Ticket ticket{};  // a successful login's
};

class LoginServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < m_Config.loginKeys.size(); ++i) m_Config.loginKeys[i] = uint8_t(0x35 + 11 * i);
        m_Config.accounts.push_back({"ann", "pw-a", {testserver::LoginService::MakeCharacter(u"Ann", 501, 0, 1)}, ""});
        m_Config.accounts.push_back({"bob", "pw-b", {testserver::LoginService::MakeCharacter(u"Bob", 502, 0, 2)}, ""});
    }
    testserver::LoginService& Service() {
        if (!m_pService) m_pService = std::make_unique<testserver::LoginService>(m_Config);
        return *m_pService;
    }
    SServiceAnswer Ask(uint32_t type, const Ticket& ticket, const std::vector<uint8_t>& body = {}) {
        const std::vector<uint8_t> request = testserver::LoadClient::LoginRequest(type, ticket, body);
        const auto replies = Service().Handle(request.data(), request.size());
        SServiceAnswer answer;
        if (replies.size() != 1 || replies[0].size() < kLoginReplyHeaderBytes) return answer;
        answer.bytes = replies[0];
        answer.result = int16_t(answer.bytes[0] | answer.bytes[1] << 8);
        if (answer.result == 1 && (type == eLoginReq_GameLogin) && answer.bytes.size() >= 12 + 16)
            std::copy(answer.bytes.begin() + 12, answer.bytes.begin() + 28, answer.ticket.begin());
        return answer;
    }
    SServiceAnswer LogIn(const std::string& account, const std::string& password) {
        return Ask(eLoginReq_GameLogin, Ticket{}, testserver::LoadClient::LoginBody(m_Config.loginKeys, account, password));
    }
    // The names of the character list the ticket's login gets (empty with
    // a refusal, which 'result' holds).
    std::vector<std::u16string> List(const Ticket& ticket, int16_t* result = nullptr) {
        const SServiceAnswer answer = Ask(eLoginReq_GetGamePlayerList, ticket);
        if (result) *result = answer.result;
        std::vector<std::u16string> names;
        if (answer.result != 1) return names;
        CMessageReader reader(answer.bytes.data() + 12, answer.bytes.size() - 12);
        int32_t count = 0;
        if (!reader.ReadI32(count)) return names;
        for (int32_t i = 0; i < count; ++i) {
            SLoginPlayerInfo player;
            if (!player.Read(reader)) break;
            names.push_back(player.Name());
        }
        return names;
    }
    static std::vector<uint8_t> CreateBody(const std::u16string& name) {
        SCreateGamePlayerInfo info;
        std::copy(name.begin(), name.end(), info.szName);
        info.byNameLength = uint8_t(name.size());
        CMessageWriter body;
        info.Write(body);
        return body.Bytes();
    }

    testserver::LoginService::Config m_Config;
    std::unique_ptr<testserver::LoginService> m_pService;
};

TEST_F(LoginServiceTest, EachLoginsTicketNamesItsAccountAndAFailedLoginChangesNoOne) {
    const SServiceAnswer ann = LogIn("ann", "pw-a");
    const SServiceAnswer bob = LogIn("bob", "pw-b");
    ASSERT_EQ(ann.result, 1);
    ASSERT_EQ(bob.result, 1);
    EXPECT_NE(ann.ticket, bob.ticket);
    EXPECT_NE(ann.ticket, Ticket{});
    // Wrong logins of other clients, of either account and of none.
    for (auto [account, password] : {std::pair{"ann", "nope"}, {"bob", ""}, {"carl", "pw-a"}, {"", ""}})
        EXPECT_EQ(LogIn(account, password).result, 2) << account;
    struct Case {
        const char* who;
        Ticket ticket;
        int16_t result;
        std::vector<std::u16string> names;
    };
    Ticket forged = ann.ticket;
    forged[15] ^= 0x5A;
    const Case cases[] = {
        {"ann's ticket", ann.ticket, 1, {u"Ann"}},
        {"bob's ticket", bob.ticket, 1, {u"Bob"}},
        // A caller without a ticket acts for the newest login.
        {"the zero ticket", Ticket{}, 1, {u"Bob"}},
        {"a ticket never handed out", forged, testserver::LoginService::kRefusedNoLogin, {}},
    };
    for (const Case& c : cases) {
        int16_t result = 0;
        EXPECT_EQ(List(c.ticket, &result), c.names) << c.who;
        EXPECT_EQ(result, c.result) << c.who;
    }
    // Ann's creation goes into Ann's list only.
    EXPECT_EQ(Ask(eLoginReq_CreateGamePlayer, ann.ticket, CreateBody(u"Annex")).result, 1);
    EXPECT_EQ(List(ann.ticket), (std::vector<std::u16string>{u"Ann", u"Annex"}));
    EXPECT_EQ(List(bob.ticket), (std::vector<std::u16string>{u"Bob"}));
}

TEST_F(LoginServiceTest, ACreatedCharacterTakesTheIdAfterTheOnesTheAccountsStartWith) {
    // A character the command line gives takes 100, as a first creation
    // would; the creation after it takes the next id, never the same one.
    // Ids from 1000 on (the sample's Hero) leave the creations' count alone.
    struct Case {
        std::vector<uint32_t> startWith;
        uint32_t created;
    } const cases[] = {{{}, 100}, {{100}, 101}, {{100, 101}, 102}, {{1001}, 100}, {{100, 1001}, 101}};
    m_Config.accounts[1].characters = {testserver::LoginService::MakeCharacter(u"Bob", 1502, 0, 2)};
    for (const Case& c : cases) {
        m_pService.reset();
        m_Config.accounts[0].characters = {testserver::LoginService::MakeCharacter(u"Ann", 1501, 0, 1)};
        for (uint32_t id : c.startWith)
            m_Config.accounts[0].characters.push_back(testserver::LoginService::MakeCharacter(u"Given", id, 0, 0));
        const SServiceAnswer ann = LogIn("ann", "pw-a");
        const SServiceAnswer created = Ask(eLoginReq_CreateGamePlayer, ann.ticket, CreateBody(u"Newbie"));
        ASSERT_EQ(created.result, 1);
        CMessageReader reader(created.bytes.data() + 12, created.bytes.size() - 12);
        SLoginPlayerInfo player;
        ASSERT_TRUE(player.Read(reader));
        EXPECT_EQ(player.dwIDLow, c.created) << c.startWith.size();
    }
}

TEST_F(LoginServiceTest, WithoutAnyLoginEveryCharacterRequestIsRefused) {
    for (uint32_t type : {eLoginReq_GetGamePlayerList, eLoginReq_CreateGamePlayer, eLoginReq_SelectGameWorld})
        EXPECT_EQ(Ask(type, Ticket{}, std::vector<uint8_t>(68, 0)).result, testserver::LoginService::kRefusedNoLogin)
            << type;
}

TEST_F(LoginServiceTest, ACreationTheCharacterListWouldNotHoldIsRefusedAndTheListStillFitsOneMessage) {
    constexpr size_t kMost = testserver::LoginService::kMaxCharacters;
    EXPECT_EQ(kMost, 34u);
    const SServiceAnswer ann = LogIn("ann", "pw-a");
    ASSERT_EQ(ann.result, 1);
    size_t created = 0;
    for (int i = 0; i < 50; ++i) {
        const SServiceAnswer answer = Ask(eLoginReq_CreateGamePlayer, ann.ticket, CreateBody(u"Crowd"));
        if (answer.result == 1) {
            ++created;
            continue;
        }
        EXPECT_EQ(answer.result, testserver::LoginService::kRefusedListFull) << i;
        EXPECT_EQ(i, int(kMost) - 1) << "refused only once the list is full";
        break;
    }
    EXPECT_EQ(created + 1, kMost);  // Ann's own character and the created ones
    for (int again = 0; again < 3; ++again)
        EXPECT_EQ(Ask(eLoginReq_CreateGamePlayer, ann.ticket, CreateBody(u"Late")).result,
                  testserver::LoginService::kRefusedListFull);
    const SServiceAnswer list = Ask(eLoginReq_GetGamePlayerList, ann.ticket);
    ASSERT_EQ(list.result, 1);
    EXPECT_LE(list.bytes.size(), testserver::LoginService::kMaxMessageBytes);
    EXPECT_EQ(List(ann.ticket).size(), kMost);
    // Another account's list has its own room.
    const SServiceAnswer bob = LogIn("bob", "pw-b");
    EXPECT_EQ(Ask(eLoginReq_CreateGamePlayer, bob.ticket, CreateBody(u"Bobby")).result, 1);
}

TEST_F(LoginServiceTest, TheRecordKeepsTheNewestRequestsWithinItsBoundsAndCountsThemAll) {
    struct Case {
        const char* name;
        size_t requests, bytes;
        size_t padding;  // bytes of junk body a request
    };
    const Case cases[] = {
        {"bounded by count", 16, size_t(1) << 20, 10},
        {"bounded by bytes", 100000, 64 << 10, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.recordRequests = c.requests;
        m_Config.recordBytes = c.bytes;
        m_pService.reset();
        constexpr int kSent = 2000;
        for (int i = 0; i < kSent; ++i) {
            std::vector<uint8_t> body(c.padding, uint8_t(i));
            Ask(eLoginReq_GameLogout, Ticket{}, body);
        }
        EXPECT_EQ(Service().RequestCount(), uint64_t(kSent));
        const auto kept = Service().Requests();
        ASSERT_FALSE(kept.empty());
        EXPECT_LE(kept.size(), c.requests);
        EXPECT_LE(Service().RecordBytes(), c.bytes);
        // The newest stays, oldest first.
        EXPECT_EQ(kept.back().body, std::vector<uint8_t>(c.padding, uint8_t(kSent - 1)));
        EXPECT_EQ(kept.front().body[0], uint8_t(kSent - kept.size()));
    }
}

TEST_F(LoginServiceTest, PastItsLoginsTheServiceForgetsTheOneUsedLeastRecently) {
    m_Config.maxLogins = 3;
    std::vector<Ticket> tickets;
    for (int i = 0; i < 3; ++i) tickets.push_back(LogIn("ann", "pw-a").ticket);
    List(tickets[0]);  // the first is used again: the second is now the least recent
    tickets.push_back(LogIn("bob", "pw-b").ticket);
    EXPECT_EQ(Service().LoginCount(), 3u);
    struct Case {
        size_t login;
        int16_t result;
    };
    for (const Case& c : {Case{0, 1}, Case{1, testserver::LoginService::kRefusedNoLogin}, Case{2, 1}, Case{3, 1}}) {
        int16_t result = 0;
        List(tickets[c.login], &result);
        EXPECT_EQ(result, c.result) << c.login;
    }
    for (int i = 0; i < 100; ++i) LogIn("bob", "pw-b");
    EXPECT_EQ(Service().LoginCount(), 3u);
}

TEST_F(LoginServiceTest, TheLoginReplysWorldListIsTheOneTheClientReads) {
    const struct {
        const char* name;
        std::vector<SLoginWorldEntry> states;
        std::u16string text;
    } cases[] = {
        {"no branch", {}, u"Sample,0,0,0,Line1"},
        {"the sample worlds", testserver::LoginService::SampleWorldStates(), testserver::LoginService::SampleWorldText()},
        {"a refusing PK branch", {{2, 4, 1, 3, 2, {}}}, u"W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.worldStates = c.states;
        m_Config.worldText = c.text;
        m_pService.reset();
        const SServiceAnswer answer = LogIn("ann", "pw-a");
        ASSERT_EQ(answer.result, 1);
        CMessageReader reader(answer.bytes.data(), answer.bytes.size());
        LoginClient client;
        SLoginWorldStateList states;
        SLoginAccountInfo account;
        std::vector<uint8_t> text(2560, 0xEE);
        ASSERT_EQ(client.ReadLoginReply(reader, nullptr, text.data(), 2560, &states, &account), eLoginClientRes_OK);
        EXPECT_EQ(states.dwRawSize, 4 + 8 * c.states.size());
        ASSERT_EQ(size_t(states.vecEntry.Count()), c.states.size());
        for (size_t i = 0; i < c.states.size(); ++i) EXPECT_EQ(states.vecEntry[int32_t(i)], c.states[i]) << i;
        // The text follows the list, its zero unit included.
        for (size_t i = 0; i <= c.text.size(); ++i) {
            const char16_t unit = char16_t(text[2 * i] | text[2 * i + 1] << 8);
            EXPECT_EQ(unit, i < c.text.size() ? c.text[i] : u'\0') << i;
        }
    }
}

}  // namespace
