#pragma once
// The local test server: the server side of the client's transport and of
// the dispatch handshake, on 127.0.0.1 only. It is written on its own, from
// the protocol, and shares no code with the client's transport, so a mistake
// made on one side is not silently made on the other.
//
// Tests start it on a free port, point the client at it and script it:
// send these messages (or these raw bytes), wait for those messages, look at
// what the client sent. The executable (TestServerMain.cpp) runs the same
// server from the command line.
//
// Protocol summary (little-endian):
//   block   = [kind: 1 control, 2 data][L u16][L bytes], 2 <= L, 3 + L <= 8200
//   data    = messages, then 0xFF; message = [2N or u16 2N+1][N bytes][0xFF]
//   control = keep-alive (8 bytes, subtype 1), session setup (12, subtype 2,
//             sent first, never scrambled), ping (12, subtype 3)
//   scramble (when switched on): pad to whole words, then per LE word
//             w = rotl(w, c & 31) ^ T[c & 2047], c = (c + 1) & 2047
//   game message = [route][server id][main type][sub command][payload];
//             main types travel mapped through a permutation P of 0..255
//             that the server hands over, triple-DES enciphered, in 1/21.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

constexpr size_t kTableWords = 2048;

struct Message;

// What the game's side of the server does about a message (Config::reactor):
// the replies go out mapped, in one block; with close the server then ends
// the session from its side, once the replies are written.
struct Reaction {
    std::vector<std::vector<uint8_t>> replies;
    bool close = false;
    // Sent laterMs after the replies (a count-down the server waits out),
    // unless the session has closed by then.
    std::vector<std::vector<uint8_t>> later;
    int laterMs = 0;
};

struct Config {
    uint16_t port = 0;  // 0: a free port chosen by the system
    bool keepAlive = true;
    bool scramble = false;
    uint16_t sendCounter = 0;  // the server's first send counter (client's receive counter)
    uint16_t recvCounter = 0;  // the server's first receive counter (client's send counter)
    std::array<uint32_t, kTableWords> table{};
    std::array<uint8_t, 24> dispatchKeys{};
    // [NETWORK] LOGINDESKEY: the login service's key triple.
    std::array<uint8_t, 24> loginKeys{};
    // When set, every message a client sends is a request handed here and
    // answered with what it returns (unmapped, no game header): the login
    // service (LoginService.h) runs this way. The dispatch handshake is then
    // off.
    std::function<std::vector<std::vector<uint8_t>>(const uint8_t* data, size_t size)> requestHandler;
    // When set, the dispatch handshake accepts only a login that carries
    // exactly these six words (anything else is answered with result 0).
    bool checkLoginValues = false;
    std::array<uint32_t, 6> expectedLoginValues{};
    // The dispatch handshake: on 4/x/1/5 the server sends 1/21 (the
    // permutation) and then 1/20 with dispatchResult. Off: the test scripts
    // the answers itself.
    bool autoHandshake = true;
    uint8_t dispatchResult = 1;
    // When not empty, these messages (unmapped) answer 4/x/1/5 instead of
    // the automatic handshake.
    std::vector<std::vector<uint8_t>> handshakeReplies;
    std::array<uint8_t, 256> permutation{};  // main type m travels as permutation[m]
    bool echoPings = true;                   // answer the client's ping requests
    uint32_t pingEchoDelayMs = 0;            // ... this long after each request arrived
    bool keepMessages = true;                // false: only count them (benchmarks)
    // The record of received messages keeps the newest ones, at most this
    // many and this many bytes per session; the counts cover every message.
    size_t recordMessages = 4096;
    size_t recordBytes = size_t(4) << 20;
    // A session whose client has sent nothing for this long is closed
    // (reason kClosePeerSilent), so silent connections cannot hold every
    // session for ever. 0: never (the library's default; the executable's is
    // a minute). Clients of the transport send a keep-alive after 5 s of
    // quiet, so a live client is never taken for a silent one.
    uint32_t idleTimeoutMs = 0;
    // The clock of the idle timeout; the steady clock when empty. Tests give
    // their own and move it.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // Called with every message a client sends, as it is recorded (main type
    // unmapped; a request handler's server hands the request), on the
    // server's thread with its lock held: keep it short (the executable
    // writes a line of its record file).
    std::function<void(uint64_t session, const Message& m)> observer;
    // The game's own answers: called once the handshake was accepted (with
    // handshake true and the login message) and for every later game
    // message. Not called on a request handler's server.
    std::function<Reaction(const Message& m, bool handshake)> reactor;
    // The same for a server whose game keeps each session apart (one
    // player a session): called with the session's number; takes the place
    // of reactor when set. sessionClosed is called once for every session
    // the reactor was called for, when it closes (by either side, at Stop
    // too), so the game can let go of what it held for it. Both run on the
    // server's thread with its lock held.
    std::function<Reaction(uint64_t session, const Message& m, bool handshake)> sessionReactor;
    std::function<void(uint64_t session)> sessionClosed;
    // Sessions open at once; a client that comes while all are taken is
    // closed at once (Stats::refused).
    size_t maxSessions = 64;
    // A played session's lock step (tools/session/SessionLockStep.h): the
    // shared page and this server's loop in it. With a page the server's
    // "later" answers fall due in the client's game time, and the loop
    // answers each step of the client once it has handled all the client
    // sent and written all it owes.
    void* lockStepPage = nullptr;
    int lockStepLoop = 0;
};

// Why the server closed a session: the numbers of the transport's own close
// reasons (ECloseReason), as each side names the same event.
enum CloseReason : int32_t {
    kCloseNone = 0,        // open, or closed by the script or at Stop
    kCloseMalformed = 1,   // the client broke the protocol
    kCloseRecvFailed = 2,  // the client closed its side, or a receive failed
    kCloseSendFailed = 3,
    kClosePeerSilent = 4,  // nothing from the client for Config::idleTimeoutMs
};

// A permutation that moves every main type (for tests that want the
// mapping to matter): m -> (m * 37 + 101) mod 256.
std::array<uint8_t, 256> ScrambledPermutation();
std::array<uint8_t, 256> IdentityPermutation();

struct Message {
    std::vector<uint8_t> bytes;  // the whole game message, main type unmapped
    uint64_t sequence = 0;       // its place among the session's messages, from 0
    uint8_t route() const { return bytes.size() > 0 ? bytes[0] : 0; }
    uint8_t mainType() const { return bytes.size() > 2 ? bytes[2] : 0; }
    uint8_t subCommand() const { return bytes.size() > 3 ? bytes[3] : 0; }
    std::vector<uint8_t> payload() const {
        return bytes.size() > 4 ? std::vector<uint8_t>(bytes.begin() + 4, bytes.end()) : std::vector<uint8_t>();
    }
};

// What one session saw. Sessions are numbered from 1 in the order their
// clients connected.
struct Stats {
    uint64_t session = 0;       // 0: no client has connected yet
    bool clientConnected = false;
    bool clientClosed = false;  // the client's side went away
    uint64_t connections = 0;   // clients the server accepted so far (all sessions)
    uint64_t openSessions = 0;  // sessions open now (all sessions)
    uint64_t dataBlocks = 0;
    uint64_t controlBlocks = 0;
    uint64_t keepAlives = 0;
    uint64_t pingRequests = 0;  // from the client
    uint32_t lastPingRequestClock = 0;
    uint64_t lastPingEchoDelayUs = 0;  // from a request's arrival to the queueing of its echo
    uint64_t pingEchoes = 0;    // the client's echoes of our pings
    uint32_t lastEchoedClock = 0;
    uint64_t malformed = 0;     // blocks from the client that broke the protocol
    uint64_t messages = 0;      // every message received, kept in the record or not
    uint64_t bytesReceived = 0;
    bool handshakeDone = false;
    std::array<uint32_t, 6> loginValues{};
    int32_t closeReason = kCloseNone;  // why the server closed this session
    uint64_t refused = 0;  // clients turned away because every session was taken (all sessions)
    // What the server holds for all its sessions now: the records, the
    // bytes owed to clients and those received and not yet handled.
    uint64_t heldBytes = 0;
};

class Server {
public:
    explicit Server(const Config& config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1 and starts the server thread. False when the port
    // cannot be bound. Every client gets a session of its own; the script
    // calls below (sends, waits, the record) act on the newest session.
    bool Start();
    void Stop();
    uint16_t Port() const { return m_port; }
    const Config& GetConfig() const { return m_config; }

    // Queues game messages (whole messages, header first) into one data
    // block each call (split into several blocks when they do not fit).
    // Byte 2 is mapped through the permutation once the handshake is done.
    void SendMessages(const std::vector<std::vector<uint8_t>>& messages);
    void SendMessage(uint8_t mainType, uint8_t subCommand, const std::vector<uint8_t>& payload, uint8_t route = 9);
    // A message sent without mapping (handshake messages, scripted tests).
    void SendUnmapped(uint8_t mainType, uint8_t subCommand, const std::vector<uint8_t>& payload, uint8_t route = 9);
    // Raw bytes exactly as given (scrambled first when scrambling is on and
    // 'scramble' is set), in one write.
    void SendRaw(const std::vector<uint8_t>& bytes, bool scramble = false);
    // Several writes, each flushed to the socket before the next is queued.
    void SendRawPieces(const std::vector<std::vector<uint8_t>>& pieces);
    void SendPingRequest(uint32_t clock);
    // An echo of a ping request (for tests that hold the automatic echo).
    void SendPingEcho(uint32_t clock);
    void SendKeepAlive();
    // Closes the newest session's connection from the server side.
    void DisconnectClient();
    // The bytes of a permutation (or of any whole number of 8-byte blocks)
    // enciphered block by block with the dispatch keys: the payload of 1/21.
    static std::vector<uint8_t> EncipherPermutation(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size);
    // From now on map main types (after a scripted handshake).
    void SetMappingActive(bool active);

    // Waits (real time, waking on every event) until the predicate holds.
    bool WaitUntil(const std::function<bool(const Stats&, const std::vector<Message>&)>& ready, int timeoutMs);
    bool WaitForMessages(size_t count, int timeoutMs);
    bool WaitForConnection(int timeoutMs);
    // Waits until every queued byte has been written to the socket.
    bool WaitForSent(int timeoutMs);
    // The newest session's record of received messages (its newest ones).
    std::vector<Message> Received();
    void ClearReceived();
    // Messages of a session from sequence number 'from' on, at most 'max';
    // '*next' becomes the number to ask for next. Messages that already
    // left the record are skipped (and counted in *next).
    std::vector<Message> ReceivedFrom(uint64_t session, uint64_t from, size_t max, uint64_t* next);
    Stats GetStats();
    // The stats of any open session (or of the newest one, open or not).
    // False when the session is gone.
    bool GetSessionStats(uint64_t session, Stats* stats);

    // A data block of the given messages, unscrambled (test helper).
    static std::vector<uint8_t> BuildDataBlock(const std::vector<std::vector<uint8_t>>& messages);

private:
    struct Write {
        std::vector<uint8_t> bytes;
        bool piece = false;  // goes out alone, in a write of its own
    };
    struct DueEcho {
        std::chrono::steady_clock::time_point arrived;
        std::chrono::steady_clock::time_point due;
        std::vector<uint8_t> block;
    };
    struct Session {
        int fd = -1;
        std::deque<Write> out;  // bytes waiting for the socket, in order
        size_t outBytes = 0;
        std::vector<uint8_t> in;    // bytes received and not yet cut into blocks
        size_t inStart = 0;         // where the block being read starts in 'in'
        size_t inDescrambled = 0;   // bytes of that block already descrambled
        uint16_t sendCounter = 0;
        uint16_t recvCounter = 0;
        bool sessionSent = false;
        bool mapping = false;
        Stats stats;
        std::vector<Message> received;  // the record: the newest messages
        size_t receivedBytes = 0;
        std::deque<DueEcho> echoes;     // ping echoes waiting for their time
        // A reaction's later messages, waiting for their time (in order).
        std::deque<std::pair<std::chrono::steady_clock::time_point, std::vector<std::vector<uint8_t>>>> dueReplies;
        std::chrono::steady_clock::time_point lastHeard;  // on the idle clock
        bool closeWhenSent = false;  // a reaction's close, once 'out' is written
        bool reacted = false;        // the session reactor has seen this session
    };

    void Run();
    void Wake();
    void AcceptClients();
    void CloseSessionLocked(Session& s, int32_t reason);
    std::chrono::steady_clock::time_point IdleNow() const;
    // Closes the sessions silent for the idle timeout; the time until the
    // next one would be (at most 'cap' ms).
    int CloseIdleSessionsLocked(int cap);
    Session* CurrentLocked() { return m_current; }
    Session* FindLocked(uint64_t session);
    void QueueBlockLocked(Session& s, std::vector<uint8_t> block, bool scramble);
    void WriteLocked(Session& s);
    void ReadLocked(Session& s, std::vector<uint8_t>& buffer);
    void HandleInput(Session& s, std::chrono::steady_clock::time_point arrived);
    void HandleBlock(Session& s, const uint8_t* block, size_t size, std::chrono::steady_clock::time_point arrived);
    void HandleMessage(Session& s, const uint8_t* data, size_t n);
    void RecordLocked(Session& s, Message m);
    void ReactLocked(Session& s, const Message& m, bool handshake);
    void HandshakeLocked(Session& s, const uint8_t* data, size_t n);
    void QueueMessagesLocked(Session& s, const std::vector<std::vector<uint8_t>>& messages, bool map);
    void QueueDueEchoesLocked(Session& s, std::chrono::steady_clock::time_point now);
    void QueueDueRepliesLocked(Session& s, std::chrono::steady_clock::time_point now);
    Stats StatsOfLocked(const Session& s) const;

    Config m_config;
    std::array<uint8_t, 256> m_inverse{};
    uint16_t m_port = 0;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex;  // everything below
    std::condition_variable m_changed;
    // Open sessions, and the newest one even when closed; closed sessions
    // are dropped with their record.
    std::vector<std::unique_ptr<Session>> m_sessions;
    Session* m_current = nullptr;  // the newest session
    // The lock step (Config::lockStepPage): the time "later" answers fall
    // due by, and the loop's answer to the client's step once it holds.
    std::chrono::steady_clock::time_point DueNow() const;
    void AnswerLockStepLocked();
    uint64_t m_lockStepAnswered = 0;
    uint64_t m_accepted = 0;
    uint64_t m_refused = 0;
};

// Reads the shared values from a key file: section [NETWORK] with
// DISPATCHDESKEY (48 hex digits), LOGINDESKEY (48 hex digits, optional: the
// login service needs it) and TRANSPORTSCRAMBLETABLE (a file of 2048
// little-endian words, relative to 'tableFolder' with either separator).
// UTF-8 or UTF-16LE with a byte-order mark. False with a reason.
bool LoadKeyFile(const std::string& path, const std::string& tableFolder, Config* config, std::string* error);

}  // namespace testserver
