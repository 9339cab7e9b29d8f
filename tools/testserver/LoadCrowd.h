#pragma once
// Load on the local test server, made of LoadClient: a crowd of clients
// that each enter the world with a character of their own and hold their
// session, a quarter of them flooding the game server, a quarter logging
// in wrongly again and again, a quarter creating characters in one shared
// account (until the character list is full, and past it); and one good
// client, which logs in, lists its characters, enters the world and walks
// into the sample warp meanwhile, and is answered as it would be alone.
//
// The load test (tests/korvansgameplay/session) and the testserver_load
// tool (tools/testserver/load) run the same crowd. Every wait is bounded
// by LoadPlan::timeoutMs.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoadClient.h"

namespace testserver {

struct LoadPlan {
    uint16_t gamePort = 0;
    uint16_t loginPort = 0;
    std::array<uint8_t, 24> dispatchKeys{};  // [NETWORK] DISPATCHDESKEY: the permutation's keys
    std::array<uint8_t, 24> loginKeys{};     // [NETWORK] LOGINDESKEY
    size_t clients = 100;                    // in the crowd, besides the good client
    uint64_t firstCharacterId = 0x7000;      // the crowd's characters: this id and on
    int floodRounds = 48;                    // data blocks of junk each flooder sends
    int wrongLogins = 20;                    // each wrong-login client's
    int creations = 2;                       // each creator's
    std::string creatorAccount = "crowd";    // the creators' shared account
    std::string creatorPassword = "crowd";
    int timeoutMs = 20000;                   // every single wait
};

// What the crowd did, and what the servers answered it.
struct LoadTally {
    size_t entered = 0;            // crowd sessions whose spawn arrived
    uint64_t floodBytes = 0;       // bytes the flooders sent after entering
    size_t wrongLoginsRefused = 0; // answered with result 2
    size_t created = 0;            // creations accepted
    size_t createRefusedFull = 0;  // refused with the full list's result
    size_t listsRead = 0;          // creators' character lists that arrived whole
    size_t largestList = 0;        // characters in the largest of them
    std::vector<std::string> failures;
};

class LoadCrowd {
public:
    explicit LoadCrowd(const LoadPlan& plan);
    ~LoadCrowd();
    LoadCrowd(const LoadCrowd&) = delete;
    LoadCrowd& operator=(const LoadCrowd&) = delete;

    // Starts the crowd: four threads, each with a quarter of the clients.
    void Start();
    // Waits until every client entered the world (or gave up).
    bool WaitEntered(int timeoutMs);
    // Waits until each did what it does (its sessions stay open).
    void WaitDone();
    // The crowd's sessions close.
    void Close();
    LoadTally Tally();

private:
    enum Kind { kFlood, kWrongLogin, kCreate, kHold, kKinds };
    void Run(Kind kind);
    void Fail(const std::string& why);

    LoadPlan m_plan;
    std::vector<std::thread> m_threads;
    std::vector<std::vector<LoadClient>> m_clients;  // per kind
    std::mutex m_mutex;
    std::condition_variable m_changed;
    LoadTally m_tally;
    std::atomic<size_t> m_nEnteredOrFailed{0};
};

// The good client of the load, step by step; each step false with a reason.
class LoadGoodClient {
public:
    LoadGoodClient(const LoadPlan& plan, std::string account, std::string password, uint64_t characterId);
    // Logs in (its ticket kept), and lists its characters (their names).
    bool LogIn(std::string* why);
    bool ListCharacters(std::vector<std::u16string>* names, std::string* why);
    // Chooses world 0 branch 0 and its character, connects to the game
    // server with the words the choice named, and waits for its spawn.
    bool Enter(std::string* why);
    // Touches the sample warp point: the map change must name its character.
    bool Warp(std::string* why);
    const std::array<uint8_t, 16>& Ticket() const { return m_ticket; }

private:
    LoadPlan m_plan;
    std::string m_account, m_password;
    uint64_t m_id = 0;
    std::array<uint8_t, 16> m_ticket{};
    std::array<uint8_t, 256> m_permutation{};
    LoadClient m_game;
};

// One request to the login service on a connection of its own (as the
// game client makes each); the reply's result field, or -1000 without a
// whole reply. 'reply' gets the whole reply.
int LoadLoginExchange(const LoadPlan& plan, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply);
// Enters the world on 'client' (connected to the game server): the
// dispatch login with the character's id, the permutation (deciphered
// into 'permutation') and the accepted result, then the spawn of the id.
bool LoadEnterWorld(const LoadPlan& plan, LoadClient& client, const std::array<uint32_t, 6>& words, uint64_t id,
                    std::array<uint8_t, 256>* permutation, std::string* why);

}  // namespace testserver
