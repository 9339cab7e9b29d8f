#include "LoadCrowd.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <random>

#include "LoginService.h"

namespace testserver {

namespace {

constexpr int kLoadNoReply = -1000;
constexpr size_t kLoadFailuresKept = 20;

using LoadCrowdClock = std::chrono::steady_clock;

uint64_t LoadLe64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

int LoadLeft(LoadCrowdClock::time_point deadline) {
    return int(std::max<int64_t>(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - LoadCrowdClock::now()).count(), 0));
}

std::array<uint32_t, 6> LoadCrowdWords(uint64_t id) {
    return {0x0100007Fu, 0, uint32_t(id), uint32_t(id >> 32), 0x4444u, 0x5555u};
}

template <class Record>
std::vector<uint8_t> LoadBody(const Record& record) {
    CMessageWriter body;
    record.Write(body);
    return body.Bytes();
}

std::array<uint8_t, 16> LoadTicketOf(const std::vector<uint8_t>& reply) {
    std::array<uint8_t, 16> ticket{};
    if (reply.size() >= kLoginReplyHeaderBytes + kLoginTicketBytes)
        std::copy_n(reply.begin() + kLoginReplyHeaderBytes, kLoginTicketBytes, ticket.begin());
    return ticket;
}

// The names of a character-list reply; false when it is not whole.
bool LoadListNames(const std::vector<uint8_t>& reply, std::vector<std::u16string>* names) {
    if (reply.size() < kLoginReplyHeaderBytes + 4) return false;
    CMessageReader reader(reply.data() + kLoginReplyHeaderBytes, reply.size() - kLoginReplyHeaderBytes);
    int32_t count = 0;
    if (!reader.ReadI32(count) || count < 0 || reader.Remaining() != size_t(count) * kLoginPlayerInfoBytes) return false;
    names->clear();
    for (int32_t i = 0; i < count; ++i) {
        SLoginPlayerInfo player;
        if (!player.Read(reader)) return false;
        names->push_back(player.Name());
    }
    return true;
}

}  // namespace

int LoadLoginExchange(const LoadPlan& plan, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
    LoadClient client;
    if (!client.Connect(plan.loginPort, plan.timeoutMs)) return kLoadNoReply;
    client.Queue({request});
    std::vector<uint8_t> message;
    if (!client.Receive(&message, plan.timeoutMs) || message.size() < kLoginReplyHeaderBytes) return kLoadNoReply;
    if (reply) *reply = message;
    return int16_t(uint16_t(message[0] | message[1] << 8));
}

bool LoadEnterWorld(const LoadPlan& plan, LoadClient& client, const std::array<uint32_t, 6>& words, uint64_t id,
                    std::array<uint8_t, 256>* permutation, std::string* why) {
    const auto deadline = LoadCrowdClock::now() + std::chrono::milliseconds(plan.timeoutMs);
    client.Queue({LoadClient::DispatchLogin(words)});
    bool permuted = false, accepted = false;
    std::vector<uint8_t> m;
    while (client.Receive(&m, LoadLeft(deadline))) {
        // The handshake's messages travel unmapped: 1/21, then 1/20.
        if (!permuted) {
            if (m.size() >= 4 + 256 && m[2] == 1 && m[3] == 21) {
                const std::vector<uint8_t> plain = LoginService::Decipher(plan.dispatchKeys, m.data() + 4, 256);
                std::copy_n(plain.begin(), 256, permutation->begin());
                permuted = true;
            }
            continue;
        }
        if (!accepted) {
            if (m.size() >= 5 && m[2] == 1 && m[3] == 20) {
                if (m[4] != 1) {
                    *why = "the dispatch login was refused";
                    return false;
                }
                accepted = true;
            }
            continue;
        }
        if (m.size() >= 12 && m[2] == (*permutation)[7] && m[3] == 0 && LoadLe64(m.data() + 4) == id) return true;
    }
    *why = !permuted ? "no permutation (1/21)" : !accepted ? "no dispatch result (1/20)" : "no spawn (7/0) of the character";
    if (!client.IsOpen()) *why += ": the server closed the session";
    return false;
}

LoadCrowd::LoadCrowd(const LoadPlan& plan) : m_plan(plan), m_clients(kKinds) {}

LoadCrowd::~LoadCrowd() {
    WaitDone();
    Close();
}

void LoadCrowd::Start() {
    for (int kind = 0; kind < kKinds; ++kind) m_threads.emplace_back([this, kind] { Run(Kind(kind)); });
}

void LoadCrowd::Fail(const std::string& why) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_tally.failures.size() < kLoadFailuresKept) m_tally.failures.push_back(why);
}

bool LoadCrowd::WaitEntered(int timeoutMs) {
    const auto deadline = LoadCrowdClock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_until(lock, deadline, [this] { return m_nEnteredOrFailed >= m_plan.clients; }) &&
           m_tally.entered == m_plan.clients;
}

void LoadCrowd::WaitDone() {
    for (std::thread& t : m_threads)
        if (t.joinable()) t.join();
    m_threads.clear();
}

void LoadCrowd::Close() {
    WaitDone();
    for (auto& clients : m_clients) clients.clear();
}

LoadTally LoadCrowd::Tally() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tally;
}

void LoadCrowd::Run(Kind kind) {
    std::vector<LoadClient>& clients = m_clients[size_t(kind)];
    std::vector<uint64_t> ids;
    std::array<uint8_t, 256> permutation{};
    for (size_t i = size_t(kind); i < m_plan.clients; i += kKinds) {
        const uint64_t id = m_plan.firstCharacterId + i;
        LoadClient client;
        std::string why;
        bool entered = client.Connect(m_plan.gamePort, m_plan.timeoutMs);
        if (!entered) why = "cannot connect to the game server";
        if (entered) entered = LoadEnterWorld(m_plan, client, LoadCrowdWords(id), id, &permutation, &why);
        // The spawn's companions are not kept.
        client.Drain(false);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (entered) ++m_tally.entered;
            ++m_nEnteredOrFailed;
        }
        m_changed.notify_all();
        if (!entered) {
            Fail("client " + std::to_string(i) + ": " + why);
            continue;
        }
        clients.push_back(std::move(client));
        ids.push_back(id);
    }
    switch (kind) {
        case kFlood: {
            // Blocks of junk messages of any main type and size, each with a
            // logout request (whose count-down end waits on the server),
            // from every flooder in turn; what the server answers is read
            // and dropped.
            std::minstd_rand random(uint32_t(m_plan.firstCharacterId) + 17u);
            uint64_t sent = 0;
            for (int round = 0; round < m_plan.floodRounds; ++round) {
                for (LoadClient& client : clients) {
                    std::vector<std::vector<uint8_t>> block;
                    size_t size = 0;
                    while (size < 6000) {
                        std::vector<uint8_t> junk(4 + random() % 1200);
                        for (uint8_t& b : junk) b = uint8_t(random());
                        junk[0] = 3;
                        size += junk.size() + 3;
                        block.push_back(std::move(junk));
                    }
                    block.push_back(LoadClient::GameMessage(permutation[3], 0, {0, 0, 0, 0}));
                    const uint64_t before = client.BytesSent();
                    client.Queue(block);
                    if (!client.Flush(m_plan.timeoutMs, false)) Fail("a flooder could not write its block");
                    sent += client.BytesSent() - before;
                    client.Drain(false);
                }
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tally.floodBytes += sent;
            break;
        }
        case kWrongLogin: {
            size_t refused = 0;
            for (int round = 0; round < m_plan.wrongLogins; ++round) {
                for (size_t c = 0; c < clients.size(); ++c) {
                    const std::vector<uint8_t> body = LoadClient::LoginBody(
                        m_plan.loginKeys, round % 2 ? m_plan.creatorAccount : "nobody" + std::to_string(c),
                        "wrong" + std::to_string(round));
                    const int result = LoadLoginExchange(m_plan, LoadClient::LoginRequest(eLoginReq_GameLogin, {}, body), nullptr);
                    if (result == 2) ++refused;
                    else Fail("a wrong login was answered with " + std::to_string(result));
                }
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tally.wrongLoginsRefused += refused;
            break;
        }
        case kCreate: {
            for (size_t c = 0; c < clients.size(); ++c) {
                std::vector<uint8_t> reply;
                const int login = LoadLoginExchange(
                    m_plan,
                    LoadClient::LoginRequest(eLoginReq_GameLogin, {},
                                             LoadClient::LoginBody(m_plan.loginKeys, m_plan.creatorAccount,
                                                                   m_plan.creatorPassword)),
                    &reply);
                if (login != 1) {
                    Fail("a creator's login was answered with " + std::to_string(login));
                    continue;
                }
                const std::array<uint8_t, 16> ticket = LoadTicketOf(reply);
                size_t created = 0, full = 0;
                for (int n = 0; n < m_plan.creations; ++n) {
                    SCreateGamePlayerInfo info;
                    const std::u16string name = u"Crowd" + std::u16string(1, char16_t(u'A' + (c + size_t(n)) % 26));
                    std::copy(name.begin(), name.end(), info.szName);
                    info.byNameLength = uint8_t(name.size());
                    const int result =
                        LoadLoginExchange(m_plan, LoadClient::LoginRequest(eLoginReq_CreateGamePlayer, ticket, LoadBody(info)), nullptr);
                    if (result == 1) ++created;
                    else if (result == LoginService::kRefusedListFull) ++full;
                    else Fail("a creation was answered with " + std::to_string(result));
                }
                const int listed =
                    LoadLoginExchange(m_plan, LoadClient::LoginRequest(eLoginReq_GetGamePlayerList, ticket, {}), &reply);
                std::vector<std::u16string> names;
                const bool whole = listed == 1 && LoadListNames(reply, &names);
                if (!whole) Fail("a creator's character list did not arrive whole");
                std::lock_guard<std::mutex> lock(m_mutex);
                m_tally.created += created;
                m_tally.createRefusedFull += full;
                if (whole) {
                    ++m_tally.listsRead;
                    m_tally.largestList = std::max(m_tally.largestList, names.size());
                }
            }
            break;
        }
        case kHold:
        case kKinds:
            break;
    }
}

LoadGoodClient::LoadGoodClient(const LoadPlan& plan, std::string account, std::string password, uint64_t characterId)
    : m_plan(plan), m_account(std::move(account)), m_password(std::move(password)), m_id(characterId) {}

bool LoadGoodClient::LogIn(std::string* why) {
    std::vector<uint8_t> reply;
    const int result = LoadLoginExchange(
        m_plan,
        LoadClient::LoginRequest(eLoginReq_GameLogin, {}, LoadClient::LoginBody(m_plan.loginKeys, m_account, m_password)),
        &reply);
    if (result != 1) {
        *why = "the login was answered with " + std::to_string(result);
        return false;
    }
    m_ticket = LoadTicketOf(reply);
    return true;
}

bool LoadGoodClient::ListCharacters(std::vector<std::u16string>* names, std::string* why) {
    std::vector<uint8_t> reply;
    const int result =
        LoadLoginExchange(m_plan, LoadClient::LoginRequest(eLoginReq_GetGamePlayerList, m_ticket, {}), &reply);
    if (result != 1 || !LoadListNames(reply, names)) {
        *why = "the character list was answered with " + std::to_string(result);
        return false;
    }
    return true;
}

bool LoadGoodClient::Enter(std::string* why) {
    SLoginSelectWorldRecord world;
    const int chosen =
        LoadLoginExchange(m_plan, LoadClient::LoginRequest(eLoginReq_SelectGameWorld, m_ticket, LoadBody(world)), nullptr);
    if (chosen != 1) {
        *why = "the world choice was answered with " + std::to_string(chosen);
        return false;
    }
    std::vector<uint8_t> reply;
    const int selected = LoadLoginExchange(
        m_plan,
        LoadClient::LoginRequest(eLoginReq_SelectGamePlayer, m_ticket,
                                 LoadBody(SLoginCharIDRecord{uint32_t(m_id), uint32_t(m_id >> 32)})),
        &reply);
    if (selected != 1 || reply.size() < kLoginReplyHeaderBytes + kSelectPlayerReplyBytes) {
        *why = "the character choice was answered with " + std::to_string(selected);
        return false;
    }
    std::array<uint32_t, 6> select{};
    for (size_t w = 0; w < 6; ++w)
        for (size_t b = 0; b < 4; ++b) select[w] |= uint32_t(reply[kLoginReplyHeaderBytes + 4 * w + b]) << (8 * b);
    if (!m_game.Connect(uint16_t(select[1]), m_plan.timeoutMs)) {
        *why = "cannot connect to the game server the choice named";
        return false;
    }
    const std::array<uint32_t, 6> words = LoginService::ExpectedDispatchWords(select, uint32_t(m_id), uint32_t(m_id >> 32));
    return LoadEnterWorld(m_plan, m_game, words, m_id, &m_permutation, why);
}

bool LoadGoodClient::Warp(std::string* why) {
    // 34/0 mode 0 on the sample warp point (3): answered by the map change
    // (34/33) of the object it names.
    m_game.Queue({LoadClient::GameMessage(m_permutation[34], 0, {0, 0, 0, 1, 3, 0, 0, 0})});
    const auto deadline = LoadCrowdClock::now() + std::chrono::milliseconds(m_plan.timeoutMs);
    std::vector<uint8_t> m;
    while (m_game.Receive(&m, LoadLeft(deadline))) {
        if (m.size() < 12 || m[2] != m_permutation[34] || m[3] != 33) continue;
        const uint64_t warped = LoadLe64(m.data() + 4);
        if (warped == m_id) return true;
        *why = "the map change named another character: " + std::to_string(warped);
        return false;
    }
    *why = m_game.IsOpen() ? "no map change (34/33)" : "the server closed the session";
    return false;
}

}  // namespace testserver
