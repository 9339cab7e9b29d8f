/*
 * Runs a loopback TCP server on one thread that speaks the client's framed and optionally
 * scrambled protocol, while other threads script and watch it. Run polls; received bytes pass
 * through ReadLocked, HandleInput, HandleBlock and HandleMessage to the configured callbacks, and
 * answers return through QueueMessagesLocked and QueueBlockLocked to the session's write queue,
 * which WriteLocked empties. Sending calls put their bytes in the current session's queue under
 * the mutex and wake the loop through a pipe. The scramble counters advance word by word, so
 * blocks must leave in the order they were queued. LoadKeyFile fills the keys and table of a
 * Config beforehand.
 */
#include "TestServer.h"

#include "SessionLockStep.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bridge/ConnectionMessages.h"

namespace testserver {

namespace {

// The largest block built or accepted. A message of 8192 bytes needs 2 bytes of prefix, its mark
// and the 4 bytes of head and closing mark, 8199 in all, so the largest message still fits in a
// block of its own.
constexpr size_t kMaxBlock = 8200;
constexpr size_t kMaxMessage = 8192;
constexpr size_t kReadBudget = 65536;            // bytes read per session and pass
constexpr size_t kMaxQueuedOut = size_t(1) << 20;  // owed to one client before we stop reading it
constexpr size_t kMaxDueEchoes = 64;
// A reaction's later messages waiting per session: a client that repeats
// the request that causes them gets no more than these.
constexpr size_t kMaxDueReplies = 64;
// Room for a burst of connects (more than every session at once), so a
// client is accepted, or refused, at once instead of waiting for its
// connect to be retried.
constexpr int kListenBacklog = 256;

// A message of the connection (main type 1) to the client, unmapped.
template <class Record>
std::vector<uint8_t> ConnectionMessage(uint8_t byCmdType, const Record& record) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Client, eMainFuncType_Connection, byCmdType);
    record.Write(message);
    return message.Bytes();
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
// A count of 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++.
uint32_t Rotl(uint32_t w, uint32_t n) { return n ? (w << n) | (w >> (32 - n)) : w; }
uint32_t Rotr(uint32_t w, uint32_t n) { return n ? (w >> n) | (w << (32 - n)) : w; }

void SetSocketOptions(int s) {
    const int one = 1;
    const int size = 131072;
    // Small blocks leave at once instead of waiting to be joined with later ones, which would
    // distort ping times.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
}

}  // namespace

// 37 is odd, so m * 37 + 101 modulo 256 gives a different value for each m, and the table can be
// inverted. For example 0 becomes 101, 1 becomes 138 and 5 becomes 30.
std::array<uint8_t, 256> ScrambledPermutation() {
    std::array<uint8_t, 256> p{};
    for (int m = 0; m < 256; ++m) p[size_t(m)] = uint8_t((m * 37 + 101) & 0xFF);
    return p;
}

std::array<uint8_t, 256> IdentityPermutation() {
    std::array<uint8_t, 256> p{};
    for (int m = 0; m < 256; ++m) p[size_t(m)] = uint8_t(m);
    return p;
}

Server::Server(const Config& config) : m_config(config) {
    // The inverse undoes the mapping of a received main type. The configured table must hold each
    // value once; with a duplicate, the later index would win and another entry would keep its
    // initial value.
    for (int i = 0; i < 256; ++i) m_inverse[m_config.permutation[size_t(i)]] = uint8_t(i);
}

Server::~Server() { Stop(); }

// Opens the listening socket and the wake pipe before the thread starts, since Run uses both from
// its first pass. Returns true without a change when the server already runs, and closes what it
// opened when a step fails.
bool Server::Start() {
    if (m_thread.joinable()) return true;
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0) return false;
    const int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(m_config.port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never any other interface
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 || ::listen(m_listen, kListenBacklog) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    // Reads back the bound port: with a configured port of 0 the system picks a free one, and this
    // is where it becomes known.
    socklen_t len = sizeof(sa);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
    m_port = ntohs(sa.sin_port);
    // Both ends are non-blocking: Run drains the pipe until a read fails, and Wake must not hang
    // on a full pipe while its caller holds the mutex.
    if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    // Cleared before the thread starts, so a server that was stopped can be started again.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The thread is joined before descriptors are closed, so Run never polls a closed one. A callback
// of the config runs on that thread and cannot call this, because a thread cannot join itself.
void Server::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    Wake();
    m_thread.join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The sessions stay in the list with their record and stats, which can still be read after
        // the stop.
        for (auto& session : m_sessions) CloseSessionLocked(*session, kCloseNone);
    }
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
    for (int& fd : m_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void Server::Wake() {
    if (m_wake[1] >= 0) {
        const uint8_t b = 1;
        // The result may be ignored: when the pipe is full, a byte is already waiting there and
        // the poll returns anyway.
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &b, 1);
    }
}

// Closes the socket and drops the unsent and unparsed bytes, but keeps the record and the stats.
// The session stays in the list with descriptor -1 until Run removes it. The first reason stays:
// on a second call the descriptor is already -1, so reason and socket are left alone.
void Server::CloseSessionLocked(Session& s, int32_t reason) {
    if (s.fd >= 0 && s.stats.closeReason == kCloseNone) s.stats.closeReason = reason;
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.out.clear();
    s.outBytes = 0;
    s.in.clear();
    s.in.shrink_to_fit();
    s.inStart = 0;
    s.inDescrambled = 0;
    s.echoes.clear();
    s.sessionSent = false;
    s.mapping = false;
    if (s.stats.clientConnected) s.stats.clientClosed = true;
    s.stats.clientConnected = false;
    // The callback is told only of sessions a session reactor has been called for, once each. It
    // runs with the mutex held, so it must not call a method of the server that locks.
    if (s.reacted) {
        s.reacted = false;
        if (m_config.sessionClosed) m_config.sessionClosed(s.stats.session);
    }
    m_changed.notify_all();
}

// Returns null for a number never given out and for a session already removed. The pointer may be
// used only while the mutex is held, because Run deletes closed sessions.
Server::Session* Server::FindLocked(uint64_t session) {
    for (auto& s : m_sessions)
        if (s->stats.session == session) return s.get();
    return nullptr;
}

std::chrono::steady_clock::time_point Server::IdleNow() const {
    return m_config.clock ? m_config.clock() : std::chrono::steady_clock::now();
}

// Closes each session that has been silent for the configured time and returns how long the poll
// may wait, in milliseconds, at most 'cap'. With a timeout of 30000, a session last heard 29950 ms
// ago and a cap of 100, the result is 50. A timeout of 0 turns the check off.
int Server::CloseIdleSessionsLocked(int cap) {
    if (m_config.idleTimeoutMs == 0) return cap;
    const auto now = IdleNow();
    const auto timeout = std::chrono::milliseconds(m_config.idleTimeoutMs);
    int wait = cap;
    for (auto& session : m_sessions) {
        Session& s = *session;
        if (s.fd < 0) continue;
        if (now - s.lastHeard >= timeout) {
            CloseSessionLocked(s, kClosePeerSilent);
            continue;
        }
        // A clock of the test's moves only when the test moves it: the
        // usual pass (at most 'cap') sees it.
        if (m_config.clock) continue;
        // Rounded up, so that the poll does not wake a fraction of a millisecond early and spin.
        // The minimum is taken in 64 bits, before the cast to int could cut a long time short.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(s.lastHeard + timeout - now).count();
        wait = std::clamp(int(std::min<int64_t>(left, cap)), 0, wait);
    }
    return wait;
}

// Joins the session's own numbers with those of the whole server: connections, refusals, open
// sessions and held bytes cover all sessions, whichever one is asked about.
Stats Server::StatsOfLocked(const Session& s) const {
    Stats out = s.stats;
    out.connections = m_accepted;
    out.refused = m_refused;
    out.openSessions = 0;
    out.heldBytes = 0;
    for (const auto& other : m_sessions) {
        if (other->fd >= 0) ++out.openSessions;
        out.heldBytes += other->receivedBytes + other->received.size() * sizeof(Message) + other->outBytes +
                         other->in.capacity();
        for (const auto& due : other->dueReplies)
            for (const auto& m : due.second) out.heldBytes += m.size();
    }
    return out;
}

void Server::AcceptClients() {
    // A few per pass, so a storm of connects cannot hold up the sessions.
    for (int n = 0; n < 8; ++n) {
        // The listening socket does not block, so this fails as soon as no client waits, and that
        // ends the round.
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        CloseIdleSessionsLocked(0);  // a session past its time makes room first
        size_t open = 0;
        for (const auto& s : m_sessions)
            if (s->fd >= 0) ++open;
        // A configured limit of 0 counts as 1.
        if (open >= std::max<size_t>(m_config.maxSessions, 1)) {
            // Every session is taken: refused with an orderly close, which
            // the client's transport reports as the peer's close (its reason
            // 2) at once instead of waiting for a session setup.
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
            ++m_refused;
            m_changed.notify_all();
            continue;
        }
        SetSocketOptions(fd);
        auto session = std::make_unique<Session>();
        Session& s = *session;
        s.fd = fd;
        s.stats.session = ++m_accepted;
        s.stats.clientConnected = true;
        // The idle time runs from the accept, so a client that connects and never sends anything
        // is closed too.
        s.lastHeard = IdleNow();
        // Kept within 0 to 2047, because the counter is the index into the table of 2048 words.
        s.sendCounter = m_config.sendCounter & 2047;
        s.recvCounter = m_config.recvCounter & 2047;
        // The session setup: never scrambled. Bytes 8-9 are our send counter
        // (the client's receive counter), 10-11 our receive counter.
        std::vector<uint8_t> setup(12, 0);
        // A control block: type 1, then the length 9 in two bytes, which counts what follows the 3
        // bytes of head, 12 in all. Byte 4 holds the kind, as in the keep-alive (1) and ping (3)
        // blocks.
        setup[0] = 1;
        setup[1] = 9;
        setup[4] = 2;
        setup[5] = m_config.keepAlive ? 1 : 0;
        setup[6] = m_config.scramble ? 1 : 0;
        setup[8] = uint8_t(s.sendCounter);
        setup[9] = uint8_t(s.sendCounter >> 8);
        setup[10] = uint8_t(s.recvCounter);
        setup[11] = uint8_t(s.recvCounter >> 8);
        s.outBytes += setup.size();
        s.out.push_back(Write{std::move(setup), false});
        // From here QueueBlockLocked scrambles. The setup has not advanced the send counter, so
        // the value it carries is the one used for the first scrambled word.
        s.sessionSent = true;
        // The script's sending and waiting calls now apply to this session, even while older ones
        // are open.
        m_current = &s;
        m_sessions.push_back(std::move(session));
        m_changed.notify_all();
    }
}

// Appends a finished block to the write queue. When scrambling, it is first filled with zeros to
// whole words of 4 bytes, which its length field does not count: 13 bytes leave as 16. Each word
// is rotated left by the counter's low five bits, then combined with the table word at the
// counter, and the counter steps on, from 2047 back to 0.
void Server::QueueBlockLocked(Session& s, std::vector<uint8_t> block, bool scramble) {
    if (s.fd < 0) return;  // nobody to send to
    if (scramble && m_config.scramble && s.sessionSent) {
        while (block.size() % 4) block.push_back(0);
        for (size_t i = 0; i < block.size(); i += 4) {
            const uint32_t c = s.sendCounter;
            const uint32_t w = Rotl(Le32(&block[i]), c & 31) ^ m_config.table[c & 2047];
            PutLe32(&block[i], w);
            s.sendCounter = uint16_t((c + 1) & 2047);
        }
    }
    s.outBytes += block.size();
    // Blocks join the last waiting write, so that they leave in few sends. A piece stays alone, or
    // its separate write would be lost.
    if (s.out.empty() || s.out.back().piece)
        s.out.push_back(Write{std::move(block), false});
    else
        s.out.back().bytes.insert(s.out.back().bytes.end(), block.begin(), block.end());
}

// Frames messages as one data block: type 2, a two-byte length of all that follows it, then for
// each message a prefix, its bytes and the mark 0xFF, and one more 0xFF at the end. A single
// message of 5 bytes gives prefix 10, a length of 8 and a block of 11 bytes. The caller keeps the
// size within kMaxBlock.
std::vector<uint8_t> Server::BuildDataBlock(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint8_t> block = {2, 0, 0};
    for (const auto& m : messages) {
        const size_t n = m.size();
        // The prefix is twice the size, so its low bit is free to tell the two forms apart: 127
        // bytes give the single byte 254, while 128 bytes give 257, sent as two bytes of 1.
        if (2 * n <= 254) {
            block.push_back(uint8_t(2 * n));
        } else {
            const uint32_t v = uint32_t(2 * n + 1);
            block.push_back(uint8_t(v));
            block.push_back(uint8_t(v >> 8));
        }
        block.insert(block.end(), m.begin(), m.end());
        block.push_back(0xFF);
    }
    block.push_back(0xFF);
    const size_t l = block.size() - 3;
    block[1] = uint8_t(l);
    block[2] = uint8_t(l >> 8);
    return block;
}

// Packs the messages into as few blocks as their order allows and queues them scrambled. Main
// types are replaced only if the caller asks for it and the session's mapping is on. A message
// above kMaxMessage is left out without notice.
void Server::QueueMessagesLocked(Session& s, const std::vector<std::vector<uint8_t>>& messages, bool map) {
    std::vector<std::vector<uint8_t>> batch;
    size_t size = 4;  // head and closing mark
    auto flush = [&] {
        if (batch.empty()) return;
        QueueBlockLocked(s, BuildDataBlock(batch), true);
        batch.clear();
        size = 4;
    };
    for (auto m : messages) {
        if (m.size() > kMaxMessage) continue;
        // Byte 2 is the main type. The loop works on a copy, so the caller's list keeps the
        // unmapped value.
        if (map && s.mapping && m.size() > 2) m[2] = m_config.permutation[m[2]];
        // Counts the longer prefix of two bytes and the mark, so a block can turn out smaller than
        // reckoned but not larger.
        const size_t need = m.size() + 3;
        if (size + need > kMaxBlock) flush();
        size += need;
        batch.push_back(std::move(m));
    }
    flush();
}

// With no current session the messages are dropped, not kept for the next client. The same holds
// for the other sending calls.
void Server::SendMessages(const std::vector<std::vector<uint8_t>>& messages) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) QueueMessagesLocked(*s, messages, true);
    Wake();
}

void Server::SendMessage(uint8_t mainType, uint8_t subCommand, const std::vector<uint8_t>& payload, uint8_t route) {
    std::vector<uint8_t> m = {route, 0, mainType, subCommand};
    m.insert(m.end(), payload.begin(), payload.end());
    SendMessages({m});
}

// Sends the main type as given even after the handshake, when the client expects mapped ones.
void Server::SendUnmapped(uint8_t mainType, uint8_t subCommand, const std::vector<uint8_t>& payload, uint8_t route) {
    std::vector<uint8_t> m = {route, 0, mainType, subCommand};
    m.insert(m.end(), payload.begin(), payload.end());
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) QueueMessagesLocked(*s, {m}, false);
    Wake();
}

// Adds no head, length or marks, so a test can send blocks that BuildDataBlock would not make.
// With scrambling on, the bytes are still filled up to whole words.
void Server::SendRaw(const std::vector<uint8_t>& bytes, bool scramble) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) QueueBlockLocked(*s, bytes, scramble);
    Wake();
}

// Each piece goes out in a write of its own, so a test can cut a block anywhere. The bytes are
// sent as given, neither scrambled nor counted by the send counter.
void Server::SendRawPieces(const std::vector<std::vector<uint8_t>>& pieces) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Session* s = CurrentLocked();
    if (s && s->fd >= 0) {
        for (const auto& p : pieces) {
            s->outBytes += p.size();
            s->out.push_back(Write{p, true});
        }
    }
    Wake();
}

namespace {

// Byte 5 tells a request (0) from an echo (1). The clock is carried at bytes 8 to 11, where
// HandleBlock reads it in the other direction.
std::vector<uint8_t> PingBlock(uint8_t echo, uint32_t clock) {
    std::vector<uint8_t> ping(12, 0);
    ping[0] = 1;
    ping[1] = 9;
    ping[4] = 3;
    ping[5] = echo;
    PutLe32(&ping[8], clock);
    return ping;
}

}  // namespace

void Server::SendPingRequest(uint32_t clock) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) QueueBlockLocked(*s, PingBlock(0, clock), true);
    Wake();
}

void Server::SendPingEcho(uint32_t clock) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) QueueBlockLocked(*s, PingBlock(1, clock), true);
    Wake();
}

void Server::SendKeepAlive() {
    std::vector<uint8_t> ka = {1, 5, 0, 0, 1, 0, 0, 0};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) QueueBlockLocked(*s, ka, true);
    Wake();
}

// Closes at once, so what still waits in the queue is not sent. The wake makes the loop poll again
// without the closed descriptor.
void Server::DisconnectClient() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) CloseSessionLocked(*s, kCloseNone);
    Wake();
}

// Switches both directions: the replacing of main types in later sends and the undoing of it in
// received messages. Messages already queued stay as they are.
void Server::SetMappingActive(bool active) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) s->mapping = active;
}

// Enciphers whole blocks of 8 bytes, each on its own, with triple DES; a remainder is cut off, so
// 20 bytes give 16 and the permutation's 256 give 256. If the cipher cannot be set up, the result
// has the same size and holds zeros.
std::vector<uint8_t> Server::EncipherPermutation(const std::array<uint8_t, 24>& keys, const uint8_t* data, size_t size) {
    size &= ~size_t(7);
    std::vector<uint8_t> out(size, 0);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return out;
    if (EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, keys.data(), nullptr) == 1) {
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int len = 0;
        if (size) EVP_EncryptUpdate(ctx, out.data(), &len, data, int(size));
    }
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

void Server::HandshakeLocked(Session& s, const uint8_t* data, size_t n) {
    // A short login leaves the values it lacks at 0 (a read that does not fit reads 0).
    CMessageReader message(data + kProtoHeaderBytes, n - kProtoHeaderBytes);
    SDispatchLoginRecord login;
    login.Read(message);
    for (size_t i = 0; i < 6; ++i) s.stats.loginValues[i] = uint32_t(login.anValue[i]);
    // Configured replies replace the whole exchange: the session stays unmapped and its handshake
    // undone, until a test calls SetMappingActive.
    if (!m_config.handshakeReplies.empty()) {
        QueueMessagesLocked(s, m_config.handshakeReplies, false);
        return;
    }
    if (!m_config.autoHandshake) return;
    uint8_t accepted = m_config.dispatchResult;
    if (m_config.checkLoginValues && s.stats.loginValues != m_config.expectedLoginValues) accepted = 0;
    SMainTypePermutationRecord permutation;
    const std::vector<uint8_t> enciphered = EncipherPermutation(m_config.dispatchKeys, m_config.permutation.data(), 256);
    std::copy(enciphered.begin(), enciphered.end(), permutation.abyEnciphered);
    const SDispatchResultRecord result{accepted};
    // The permutation goes before the result, each in a block of its own and both unmapped, since
    // the client cannot undo a mapping before it has the table.
    QueueMessagesLocked(s, {ConnectionMessage(SMainTypePermutationRecord::kCmdType, permutation)}, false);
    QueueMessagesLocked(s, {ConnectionMessage(SDispatchResultRecord::kCmdType, result)}, false);
    // Switched on after both answers are queued. Any other result leaves the handshake open, so a
    // new login on the same connection is handled again.
    if (accepted == 1) {
        s.mapping = true;
        s.stats.handshakeDone = true;
    }
}

void Server::RecordLocked(Session& s, Message m) {
    // The newest messages stay; the oldest leave in batches, so keeping the
    // record costs a constant amount per message.
    s.receivedBytes += m.bytes.size();
    s.received.push_back(std::move(m));
    const size_t maxMessages = std::max<size_t>(m_config.recordMessages, 1);
    // The quarter of slack makes the batches: with a limit of 100 messages nothing is dropped up
    // to 125, and the 126th brings the record back to 100. The byte limit has no such slack.
    if (s.received.size() <= maxMessages + maxMessages / 4 && s.receivedBytes <= m_config.recordBytes) return;
    size_t drop = s.received.size() > maxMessages ? s.received.size() - maxMessages : 0;
    // The bytes of the messages dropped by count are taken off first, then further old ones go
    // until the byte limit is met. The newest message stays even if it alone exceeds that limit.
    size_t bytes = s.receivedBytes;
    for (size_t i = 0; i < drop; ++i) bytes -= s.received[i].bytes.size();
    while (drop + 1 < s.received.size() && bytes > m_config.recordBytes) bytes -= s.received[drop++].bytes.size();
    s.received.erase(s.received.begin(), s.received.begin() + ptrdiff_t(drop));
    s.receivedBytes = bytes;
}

// Handles one message in one of three ways: a request handler gets the raw bytes and its answers
// go out unmapped; a login goes to HandshakeLocked; and with mapping on, the main type is restored
// and the reactor called. The callbacks run on the loop's thread with the mutex held, so they must
// not call the server's locking methods.
void Server::HandleMessage(Session& s, const uint8_t* data, size_t n) {
    Message m;
    m.bytes.assign(data, data + n);
    // Counted from 0 for each session and over every message, including those never recorded, so
    // gaps in the record can be seen.
    m.sequence = s.stats.messages;
    if (m_config.requestHandler) {
        ++s.stats.messages;
        if (m_config.observer) m_config.observer(s.stats.session, m);
        RecordLocked(s, std::move(m));
        QueueMessagesLocked(s, m_config.requestHandler(data, n), false);
        return;
    }
    const bool handshake = n >= 4 && data[0] == 4 && data[2] == 1 && data[3] == 5 && !s.stats.handshakeDone;
    // Taken before HandshakeLocked runs, because that turns the mapping on while the login itself
    // arrived unmapped.
    const bool mapped = !handshake && s.mapping;
    if (handshake) {
        HandshakeLocked(s, data, n);
    } else if (mapped && n > 2) {
        m.bytes[2] = m_inverse[m.bytes[2]];
    }
    ++s.stats.messages;
    if (m_config.observer) m_config.observer(s.stats.session, m);
    // The reactor sees a login only when it was accepted. Other messages reach it only while the
    // mapping is on; before that they are just counted, observed and perhaps recorded.
    if (handshake && s.stats.handshakeDone) ReactLocked(s, m, true);
    else if (mapped) ReactLocked(s, m, false);
    if (m_config.keepMessages || handshake) RecordLocked(s, std::move(m));
}

// Asks the session reactor, or the plain one if there is none, and carries out its answer: replies
// are queued now, later ones get a due time, and a wish to close waits until the queue is written.
void Server::ReactLocked(Session& s, const Message& m, bool handshake) {
    Reaction reaction;
    if (m_config.sessionReactor) {
        s.reacted = true;
        reaction = m_config.sessionReactor(s.stats.session, m, handshake);
    } else if (m_config.reactor) {
        reaction = m_config.reactor(m, handshake);
    } else {
        return;
    }
    if (!reaction.replies.empty()) QueueMessagesLocked(s, reaction.replies, true);
    // Each entry holds all later messages of one reaction, so the limit counts reactions. Beyond
    // it they are dropped while the direct replies still go out.
    if (!reaction.later.empty() && s.dueReplies.size() < kMaxDueReplies) {
        // Due in order: a later reaction's messages never overtake an earlier one's.
        auto due = DueNow() + std::chrono::milliseconds(std::max(reaction.laterMs, 0));
        // Raising the time to that of the last entry keeps the queue sorted, so Run and
        // QueueDueRepliesLocked need to look only at its front. If the last entry is due at 500
        // ms, a new one meant for 300 is sent at 500 too.
        if (!s.dueReplies.empty() && due < s.dueReplies.back().first) due = s.dueReplies.back().first;
        s.dueReplies.emplace_back(due, reaction.later);
        Wake();
    }
    // The close waits only for bytes already in the write queue, not for messages that fall due
    // later.
    if (!reaction.close) return;
    if (s.out.empty())
        CloseSessionLocked(s, kCloseNone);
    else
        s.closeWhenSent = true;
}

// In a lock step the later replies follow the game time of the shared page instead of real time.
// Such a time must not be compared with one of the steady clock, which is why Run keeps two values
// for now.
std::chrono::steady_clock::time_point Server::DueNow() const {
    if (!m_config.lockStepPage) return std::chrono::steady_clock::now();
    const auto* page = static_cast<const SessionLockStep::SPage*>(m_config.lockStepPage);
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(SessionLockStep::Load(page->qwGameMs)));
}

// Confirms the client's current step in this loop's slot of the shared page, once per step. When a
// condition does not hold yet it just returns, and Run tries again on its next pass.
void Server::AnswerLockStepLocked() {
    auto* page = static_cast<SessionLockStep::SPage*>(m_config.lockStepPage);
    if (!page || m_config.lockStepLoop < 0 || m_config.lockStepLoop >= SessionLockStep::kMaxServerLoops) return;
    const uint64_t seq = SessionLockStep::Load(page->qwSeq);
    if (seq == m_lockStepAnswered) return;
    // Everything the client sent has been handled (by this loop or
    // another), and this loop owes nothing: all it wrote, answers and due
    // "later" answers, is on the sockets.
    if (SessionLockStep::Load(page->qwServerReceived) < SessionLockStep::Load(page->qwExpectReceived)) return;
    const auto now = DueNow();
    for (const auto& session : m_sessions) {
        const Session& s = *session;
        if (s.fd < 0) continue;
        if (!s.out.empty()) return;
        // Only replies already due hold the step back. One that waits for a later game time must
        // not, because the game time may move on only after this answer.
        if (!s.dueReplies.empty() && s.dueReplies.front().first <= now) return;
    }
    m_lockStepAnswered = seq;
    SessionLockStep::Store(page->aqwAck[m_config.lockStepLoop], seq);
}

// Each echo gets the same configured delay after its arrival, so the front one is due first. The
// recorded delay is the one really reached when the echo is queued, not the configured one.
void Server::QueueDueEchoesLocked(Session& s, std::chrono::steady_clock::time_point now) {
    while (!s.echoes.empty() && s.echoes.front().due <= now) {
        DueEcho& e = s.echoes.front();
        s.stats.lastPingEchoDelayUs =
            uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now - e.arrived).count());
        QueueBlockLocked(s, std::move(e.block), true);
        s.echoes.pop_front();
    }
}

void Server::QueueDueRepliesLocked(Session& s, std::chrono::steady_clock::time_point now) {
    while (!s.dueReplies.empty() && s.dueReplies.front().first <= now) {
        QueueMessagesLocked(s, s.dueReplies.front().second, true);
        s.dueReplies.pop_front();
    }
}

// Handles one whole, descrambled block; 'size' leaves out the filling bytes. HandleInput lets no
// block under 5 bytes through, so byte 4 of a control block can be read without a check.
void Server::HandleBlock(Session& s, const uint8_t* block, size_t size, std::chrono::steady_clock::time_point arrived) {
    if (block[0] == 1) {
        ++s.stats.controlBlocks;
        const uint8_t sub = block[4];
        if (sub == 1 && size == 8) {
            ++s.stats.keepAlives;
        } else if (sub == 3 && size == 12) {
            if (block[5] == 0) {
                ++s.stats.pingRequests;
                s.stats.lastPingRequestClock = Le32(&block[8]);
                // A client that sends requests and never reads gets no more
                // echoes than a bounded queue holds.
                if (m_config.echoPings && s.echoes.size() < kMaxDueEchoes) {
                    std::vector<uint8_t> echo(block, block + size);
                    echo[5] = 1;
                    // The arrival is kept beside the due time so that the real delay can be
                    // measured when the echo leaves.
                    s.echoes.push_back(DueEcho{arrived, arrived + std::chrono::milliseconds(m_config.pingEchoDelayMs), std::move(echo)});
                    if (m_config.pingEchoDelayMs == 0) QueueDueEchoesLocked(s, arrived);
                }
            } else {
                ++s.stats.pingEchoes;
                s.stats.lastEchoedClock = Le32(&block[8]);
            }
        } else {
            ++s.stats.malformed;
        }
        return;
    }
    if (block[0] != 2 || block[size - 1] != 0xFF) {
        ++s.stats.malformed;
        return;
    }
    ++s.stats.dataBlocks;
    // Reads the layout that BuildDataBlock writes. 'last' is the block's closing mark, which no
    // message may reach.
    size_t pos = 3;
    const size_t last = size - 1;
    while (pos < last) {
        size_t prefix = block[pos];
        if (prefix & 1) {
            // A prefix cut off by the end of the block leaves 'pos' short of 'last', so the check
            // after the loop counts the block as malformed.
            if (pos + 1 >= last) break;
            prefix |= size_t(block[pos + 1]) << 8;
            pos += 2;
        } else {
            pos += 1;
        }
        const size_t n = prefix >> 1;
        // The message's own mark must stand right behind it and before the closing mark. On an
        // error the rest of the block is skipped, but the messages before it have been handled
        // already.
        if (pos + n >= last || block[pos + n] != 0xFF) {
            ++s.stats.malformed;
            return;
        }
        HandleMessage(s, &block[pos], n);
        pos += n + 1;
    }
    if (pos != last) ++s.stats.malformed;
}

// Works through the buffer from 'inStart' for as long as whole blocks are there. An incomplete
// block stays for the next read, and 'inDescrambled' remembers that its first word is already
// done.
void Server::HandleInput(Session& s, std::chrono::steady_clock::time_point arrived) {
    // Cut the bytes into blocks; descramble each word exactly once.
    for (;;) {
        const bool scramble = m_config.scramble;
        uint8_t* head = s.in.data() + s.inStart;
        const size_t have = s.in.size() - s.inStart;
        if (have < 4) break;
        // The length is inside the first word, so that word must be descrambled before the rest
        // has arrived. Without the mark, the next read would do it again and move the counter one
        // word too far.
        if (scramble && s.inDescrambled < 4) {
            const uint32_t c = s.recvCounter;
            // The reverse of QueueBlockLocked: the table word first, then the rotation to the
            // right.
            PutLe32(head, Rotr(Le32(head) ^ m_config.table[c & 2047], c & 31));
            s.recvCounter = uint16_t((c + 1) & 2047);
            s.inDescrambled = 4;
        }
        const size_t l = size_t(head[1]) | size_t(head[2]) << 8;
        // With a wrong head there is no telling where the next block starts, so the connection
        // cannot go on.
        if (l < 2 || l + 3 > kMaxBlock || (head[0] != 1 && head[0] != 2)) {
            ++s.stats.malformed;
            CloseSessionLocked(s, kCloseMalformed);
            return;
        }
        size_t total = 3 + l;
        // The sender fills the last word, and the filling must be taken off the stream too: a
        // length of 10 makes 13 bytes of block but 16 on the wire.
        if (scramble) total = (total + 3) & ~size_t(3);
        if (have < total) break;
        if (scramble) {
            for (size_t i = 4; i < total; i += 4) {
                const uint32_t c = s.recvCounter;
                PutLe32(head + i, Rotr(Le32(head + i) ^ m_config.table[c & 2047], c & 31));
                s.recvCounter = uint16_t((c + 1) & 2047);
            }
        }
        s.inStart += total;
        s.inDescrambled = 0;
        HandleBlock(s, head, 3 + l, arrived);  // 'in' does not move while a block is handled
        if (s.fd < 0) return;
    }
    // What is left is less than one block: move it to the front.
    s.in.erase(s.in.begin(), s.in.begin() + ptrdiff_t(s.inStart));
    s.inStart = 0;
}

void Server::WriteLocked(Session& s) {
    // Write what waits; a piece ends this round of writing, so the next one
    // leaves in a later write.
    while (!s.out.empty() && s.fd >= 0) {
        Write& w = s.out.front();
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would end the process. An empty write skips the send and is just taken off the queue.
        const ssize_t n = w.bytes.empty() ? 0 : ::send(s.fd, w.bytes.data(), w.bytes.size(), MSG_NOSIGNAL);
        if (n > 0 || w.bytes.empty()) {
            w.bytes.erase(w.bytes.begin(), w.bytes.begin() + n);
            // A send may take only a part. The rest stays at the front and is tried again at once.
            s.outBytes -= size_t(n);
            if (n > 0 && m_config.lockStepPage)
                SessionLockStep::Add(static_cast<SessionLockStep::SPage*>(m_config.lockStepPage)->qwServerSent, uint64_t(n));
            if (!w.bytes.empty()) continue;
            const bool piece = w.piece;
            s.out.pop_front();
            if (piece) {
                // Makes the next poll return at once, so the following piece goes out in the next
                // pass without waiting for a timeout.
                Wake();
                break;
            }
            continue;
        }
        // The socket takes no more for now. The rest stays queued, and Run asks the poll for
        // POLLOUT as long as the queue is not empty.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        CloseSessionLocked(s, kCloseSendFailed);
    }
    // Carries out the close that ReactLocked put off until the last byte was handed to the socket.
    if (s.closeWhenSent && s.out.empty() && s.fd >= 0) {
        s.closeWhenSent = false;
        CloseSessionLocked(s, kCloseNone);
    }
}

void Server::ReadLocked(Session& s, std::vector<uint8_t>& buffer) {
    // At most one budget per pass: a client that floods the server cannot
    // keep it from the other sessions, from new clients or from the script.
    size_t budget = kReadBudget;
    while (budget > 0 && s.fd >= 0) {
        const ssize_t n = ::recv(s.fd, buffer.data(), std::min(buffer.size(), budget), 0);
        if (n > 0) {
            budget -= size_t(n);
            s.stats.bytesReceived += uint64_t(n);
            // Any received byte counts as a sign of life, even a ping or part of a block.
            s.lastHeard = IdleNow();
            s.in.insert(s.in.end(), buffer.begin(), buffer.begin() + n);
            HandleInput(s, std::chrono::steady_clock::now());
            // Counted once handled: the lock step's client then knows the
            // answers are queued.
            if (m_config.lockStepPage)
                SessionLockStep::Add(static_cast<SessionLockStep::SPage*>(m_config.lockStepPage)->qwServerReceived, uint64_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        CloseSessionLocked(s, kCloseRecvFailed);  // the client closed (0) or failed
    }
}

// Each pass waits in the poll, takes new clients and then serves the sessions. The mutex is free
// during the poll, which is when the script's calls get their turn.
void Server::Run() {
    using Clock = std::chrono::steady_clock;
    std::vector<uint8_t> buffer(65536);
    std::vector<pollfd> fds;
    std::vector<Session*> polled;
    while (!m_stop) {
        fds.clear();
        polled.clear();
        // The wake pipe and the listening socket take places 0 and 1, so the session at place i of
        // 'polled' has its descriptor at place i + 2 of 'fds'.
        fds.push_back(pollfd{m_wake[0], POLLIN, 0});
        fds.push_back(pollfd{m_listen, POLLIN, 0});
        // In a lock step the client's steps are looked for every millisecond.
        int timeout = m_config.lockStepPage ? 1 : 100;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            timeout = CloseIdleSessionsLocked(timeout);
            const Clock::time_point now = Clock::now();
            const Clock::time_point dueNow = DueNow();
            for (auto& session : m_sessions) {
                Session& s = *session;
                if (s.fd < 0) continue;
                // A client that does not read what we owe it is not read
                // from either, so what waits for it stays bounded.
                const short events = short((s.outBytes < kMaxQueuedOut ? POLLIN : 0) | (s.out.empty() ? 0 : POLLOUT));
                fds.push_back(pollfd{s.fd, events, 0});
                // The pointer stays good across the poll without the lock: sessions are held by
                // unique_ptr, so a growing list does not move them, and only this loop removes
                // them.
                polled.push_back(&s);
                if (!s.echoes.empty()) {
                    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(s.echoes.front().due - now).count();
                    // The poll may last no longer than the time to the nearest due echo. One
                    // already overdue gives 0, which makes the poll return at once.
                    timeout = std::clamp(int(wait), 0, timeout);
                }
                if (!s.dueReplies.empty()) {
                    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(s.dueReplies.front().first - dueNow).count();
                    timeout = std::clamp(int(wait), 0, timeout);
                }
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            uint8_t drain[64];
            while (::read(m_wake[0], drain, sizeof(drain)) > 0) {
            }
        }
        // Clients accepted here are not in 'polled' and are served from the next pass on.
        if (fds[1].revents & POLLIN) AcceptClients();

        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        const Clock::time_point dueNow = DueNow();
        for (size_t i = 0; i < polled.size(); ++i) {
            Session& s = *polled[i];
            // Closed by the script since the poll (its descriptor may even
            // belong to a newer session by now).
            if (s.fd != fds[i + 2].fd) continue;
            // What is due is written before new input is read, and the second write sends the
            // answers to that input in the same pass.
            QueueDueEchoesLocked(s, now);
            QueueDueRepliesLocked(s, dueNow);
            WriteLocked(s);
            // Hang-ups and errors are reported even when reading was not asked for; the read then
            // finds the end of the connection and closes the session.
            if (s.fd >= 0 && (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) ReadLocked(s, buffer);
            if (s.fd >= 0) QueueDueEchoesLocked(s, Clock::now());
            WriteLocked(s);
        }
        // Closed sessions leave, with their record; the newest stays so its
        // stats can still be read.
        std::erase_if(m_sessions, [this](const std::unique_ptr<Session>& s) { return s->fd < 0 && s.get() != m_current; });
        // Comes after the writing, because a step is confirmed only when no open session has bytes
        // waiting.
        AnswerLockStepLocked();
        m_changed.notify_all();
    }
}

namespace {
const std::vector<Message> kNoMessages;
}  // namespace

// Tests 'ready' under the mutex, again after each notification, and returns false if it still
// fails at the timeout. 'ready' must not call the server's locking methods. With no current
// session it is given empty stats and an empty list.
bool Server::WaitUntil(const std::function<bool(const Stats&, const std::vector<Message>&)>& ready, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const Session* s = CurrentLocked();
        return s ? ready(StatsOfLocked(*s), s->received) : ready(Stats{}, kNoMessages);
    });
}

bool Server::WaitForMessages(size_t count, int timeoutMs) {
    // Counts what the record holds now, so messages that were trimmed, cleared or never kept do
    // not count.
    return WaitUntil([count](const Stats&, const std::vector<Message>& r) { return r.size() >= count; }, timeoutMs);
}

bool Server::WaitForConnection(int timeoutMs) {
    return WaitUntil([](const Stats& s, const std::vector<Message>&) { return s.clientConnected; }, timeoutMs);
}

// An empty queue means that the socket took the bytes, not that the client has read them. Echoes
// and replies not yet due are not waited for, and with no session the answer is true at once.
bool Server::WaitForSent(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const Session* s = CurrentLocked();
        return !s || s->out.empty();
    });
}

std::vector<Message> Server::Received() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Session* s = CurrentLocked();
    return s ? s->received : std::vector<Message>();
}

// Empties the record only: the message count goes on, so sequence numbers are not used twice.
void Server::ClearReceived() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Session* s = CurrentLocked()) {
        s->received.clear();
        s->receivedBytes = 0;
    }
}

// Lets a caller read the record in portions by passing 'next' as the following 'from'. With
// messages 5 to 9 recorded, from 7 and a max of 2, it returns 7 and 8 and sets next to 9. If older
// messages have been trimmed it starts at the first one left. For an unknown session 'next' stays
// at 'from'.
std::vector<Message> Server::ReceivedFrom(uint64_t session, uint64_t from, size_t max, uint64_t* next) {
    std::vector<Message> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    const Session* s = FindLocked(session);
    if (next) *next = from;
    if (!s) return out;
    // The record is in sequence order; find the first one asked for.
    auto it = std::lower_bound(s->received.begin(), s->received.end(), from,
                               [](const Message& m, uint64_t seq) { return m.sequence < seq; });
    for (; it != s->received.end() && out.size() < max; ++it) out.push_back(*it);
    // Nothing from 'from' on in the record: every such message is either
    // still to come or was never kept.
    if (next) *next = out.empty() ? std::max(from, s->stats.messages) : out.back().sequence + 1;
    return out;
}

Stats Server::GetStats() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Session* s = CurrentLocked();
    return s ? StatsOfLocked(*s) : Stats{};
}

// Unlike GetStats this tells an unknown session apart, by returning false. 'stats' may be null
// when only that answer is wanted.
bool Server::GetSessionStats(uint64_t session, Stats* stats) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Session* s = FindLocked(session);
    if (!s) return false;
    if (stats) *stats = StatsOfLocked(*s);
    return true;
}

namespace {

std::string ReadWholeFile(const std::string& path, bool* ok) {
    // Binary mode keeps each byte as it is, which the scramble table needs.
    std::ifstream f(path, std::ios::binary);
    *ok = bool(f);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// UTF-16LE with a mark becomes ASCII-range text; anything else is taken as
// UTF-8 (the values we need are ASCII).
std::string Narrow(const std::string& raw) {
    if (raw.size() >= 2 && uint8_t(raw[0]) == 0xFF && uint8_t(raw[1]) == 0xFE) {
        std::string out;
        for (size_t i = 2; i + 1 < raw.size(); i += 2) {
            // Only ASCII characters survive, others become a question mark, and an odd byte at the
            // end is ignored.
            const unsigned c = uint8_t(raw[i]) | uint8_t(raw[i + 1]) << 8;
            out.push_back(c < 128 ? char(c) : '?');
        }
        return out;
    }
    if (raw.size() >= 3 && uint8_t(raw[0]) == 0xEF && uint8_t(raw[1]) == 0xBB && uint8_t(raw[2]) == 0xBF) return raw.substr(3);
    return raw;
}

std::string TrimText(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

}  // namespace

// Reads the keys and the table's path from the NETWORK section and fills the config. The dispatch
// key and the table are required, the login key is optional. On failure it sets 'error' and
// returns false, but parts read before that may already be in the config, so it should not be used
// then.
bool LoadKeyFile(const std::string& path, const std::string& tableFolder, Config* config, std::string* error) {
    bool ok = false;
    const std::string text = Narrow(ReadWholeFile(path, &ok));
    if (!ok) {
        *error = "cannot read " + path;
        return false;
    }
    std::string section, dispatch, login, table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = TrimText(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Takes the text between the brackets, in capitals, so "[Network]" gives NETWORK.
            // Without a closing bracket the rest of the line is the name.
            section = Upper(TrimText(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || section != "NETWORK") continue;
        const std::string key = Upper(TrimText(line.substr(0, eq)));
        const std::string value = TrimText(line.substr(eq + 1));
        // Key names match in any case, and if one is repeated the last value counts.
        if (key == "DISPATCHDESKEY") dispatch = value;
        if (key == "LOGINDESKEY") login = value;
        if (key == "TRANSPORTSCRAMBLETABLE") table = value;
    }
    if (dispatch.size() != 48) {
        *error = "DISPATCHDESKEY must be 48 hex digits";
        return false;
    }
    for (size_t i = 0; i < 24; ++i) {
        unsigned v = 0;
        // Reads at most two digits per byte, in the order of the text: "0A1F" gives 10 and 31.
        if (std::sscanf(dispatch.c_str() + 2 * i, "%2x", &v) != 1) {
            *error = "DISPATCHDESKEY is not hexadecimal";
            return false;
        }
        config->dispatchKeys[i] = uint8_t(v);
    }
    // Without this key the login keys already in the config stay as they are.
    if (!login.empty()) {
        if (login.size() != 48) {
            *error = "LOGINDESKEY must be 48 hex digits";
            return false;
        }
        for (size_t i = 0; i < 24; ++i) {
            unsigned v = 0;
            if (std::sscanf(login.c_str() + 2 * i, "%2x", &v) != 1) {
                *error = "LOGINDESKEY is not hexadecimal";
                return false;
            }
            config->loginKeys[i] = uint8_t(v);
        }
    }
    for (char& c : table)
        if (c == '\\') c = '/';
    // A path that starts with a slash is used as it is, any other is taken from the table folder.
    // Backslashes have been turned round before, so a Windows path without a drive works too.
    const std::string tablePath = (!table.empty() && table[0] == '/') ? table : tableFolder + "/" + table;
    const std::string words = ReadWholeFile(tablePath, &ok);
    if (!ok || words.size() != kTableWords * 4) {
        *error = "TRANSPORTSCRAMBLETABLE file missing or not 8192 bytes: " + tablePath;
        return false;
    }
    // The words are stored low byte first, the same order in which the blocks are scrambled,
    // whatever the machine's own order is.
    for (size_t i = 0; i < kTableWords; ++i) config->table[i] = Le32(reinterpret_cast<const uint8_t*>(words.data()) + 4 * i);
    return true;
}

}  // namespace testserver
