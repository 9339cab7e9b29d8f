#include "TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testserver {

namespace {

constexpr size_t kMaxBlock = 8200;
constexpr size_t kMaxMessage = 8192;

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Rotl(uint32_t w, uint32_t n) { return n ? (w << n) | (w >> (32 - n)) : w; }
uint32_t Rotr(uint32_t w, uint32_t n) { return n ? (w >> n) | (w << (32 - n)) : w; }

void SetSocketOptions(int s) {
    const int one = 1;
    const int size = 131072;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
}

}  // namespace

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
    for (int i = 0; i < 256; ++i) m_inverse[m_config.permutation[size_t(i)]] = uint8_t(i);
}

Server::~Server() { Stop(); }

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
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 || ::listen(m_listen, 8) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    socklen_t len = sizeof(sa);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
    m_port = ntohs(sa.sin_port);
    if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void Server::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    Wake();
    m_thread.join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CloseClientLocked();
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
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &b, 1);
    }
}

void Server::CloseClientLocked() {
    if (m_client >= 0) ::close(m_client);
    m_client = -1;
    m_out.clear();
    m_in.clear();
    m_inDescrambled = 0;
    m_sessionSent = false;
    m_mapping = false;
    if (m_stats.clientConnected) m_stats.clientClosed = true;
    m_stats.clientConnected = false;
    m_changed.notify_all();
}

void Server::AcceptClient() {
    const int s = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s < 0) return;
    SetSocketOptions(s);
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseClientLocked();  // one client at a time; a new one replaces the old
    m_client = s;
    m_stats = Stats{};
    m_stats.clientConnected = true;
    m_stats.connections = 1;
    m_received.clear();
    m_sendCounter = m_config.sendCounter & 2047;
    m_recvCounter = m_config.recvCounter & 2047;
    // The session setup: never scrambled. Bytes 8-9 are our send counter
    // (the client's receive counter), 10-11 our receive counter.
    std::vector<uint8_t> setup(12, 0);
    setup[0] = 1;
    setup[1] = 9;
    setup[4] = 2;
    setup[5] = m_config.keepAlive ? 1 : 0;
    setup[6] = m_config.scramble ? 1 : 0;
    setup[8] = uint8_t(m_sendCounter);
    setup[9] = uint8_t(m_sendCounter >> 8);
    setup[10] = uint8_t(m_recvCounter);
    setup[11] = uint8_t(m_recvCounter >> 8);
    m_out.push_back(Write{setup, false});
    m_sessionSent = true;
    m_changed.notify_all();
}

void Server::QueueBlockLocked(std::vector<uint8_t> block, bool scramble) {
    if (scramble && m_config.scramble && m_sessionSent) {
        while (block.size() % 4) block.push_back(0);
        for (size_t i = 0; i < block.size(); i += 4) {
            const uint32_t c = m_sendCounter;
            const uint32_t w = Rotl(Le32(&block[i]), c & 31) ^ m_config.table[c & 2047];
            PutLe32(&block[i], w);
            m_sendCounter = uint16_t((c + 1) & 2047);
        }
    }
    if (m_out.empty() || m_out.back().piece)
        m_out.push_back(Write{std::move(block), false});
    else
        m_out.back().bytes.insert(m_out.back().bytes.end(), block.begin(), block.end());
}

std::vector<uint8_t> Server::BuildDataBlock(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint8_t> block = {2, 0, 0};
    for (const auto& m : messages) {
        const size_t n = m.size();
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

void Server::QueueMessagesLocked(const std::vector<std::vector<uint8_t>>& messages, bool map) {
    std::vector<std::vector<uint8_t>> batch;
    size_t size = 4;  // head and closing mark
    auto flush = [&] {
        if (batch.empty()) return;
        QueueBlockLocked(BuildDataBlock(batch), true);
        batch.clear();
        size = 4;
    };
    for (auto m : messages) {
        if (m.size() > kMaxMessage) continue;
        if (map && m_mapping && m.size() > 2) m[2] = m_config.permutation[m[2]];
        const size_t need = m.size() + 3;
        if (size + need > kMaxBlock) flush();
        size += need;
        batch.push_back(std::move(m));
    }
    flush();
}

void Server::SendMessages(const std::vector<std::vector<uint8_t>>& messages) {
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueMessagesLocked(messages, true);
    Wake();
}

void Server::SendMessage(uint8_t mainType, uint8_t subCommand, const std::vector<uint8_t>& payload, uint8_t route) {
    std::vector<uint8_t> m = {route, 0, mainType, subCommand};
    m.insert(m.end(), payload.begin(), payload.end());
    SendMessages({m});
}

void Server::SendUnmapped(uint8_t mainType, uint8_t subCommand, const std::vector<uint8_t>& payload, uint8_t route) {
    std::vector<uint8_t> m = {route, 0, mainType, subCommand};
    m.insert(m.end(), payload.begin(), payload.end());
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueMessagesLocked({m}, false);
    Wake();
}

void Server::SendRaw(const std::vector<uint8_t>& bytes, bool scramble) {
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueBlockLocked(bytes, scramble);
    Wake();
}

void Server::SendRawPieces(const std::vector<std::vector<uint8_t>>& pieces) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& p : pieces) m_out.push_back(Write{p, true});
    Wake();
}

void Server::SendPingRequest(uint32_t clock) {
    std::vector<uint8_t> ping(12, 0);
    ping[0] = 1;
    ping[1] = 9;
    ping[4] = 3;
    PutLe32(&ping[8], clock);
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueBlockLocked(ping, true);
    Wake();
}

void Server::SendPingEcho(uint32_t clock) {
    std::vector<uint8_t> echo(12, 0);
    echo[0] = 1;
    echo[1] = 9;
    echo[4] = 3;
    echo[5] = 1;
    PutLe32(&echo[8], clock);
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueBlockLocked(echo, true);
    Wake();
}

void Server::SendKeepAlive() {
    std::vector<uint8_t> ka = {1, 5, 0, 0, 1, 0, 0, 0};
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueBlockLocked(ka, true);
    Wake();
}

void Server::DisconnectClient() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseClientLocked();
}

void Server::SetMappingActive(bool active) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapping = active;
}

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

void Server::HandshakeLocked(const uint8_t* data, size_t n) {
    for (size_t i = 0; i < 6 && 4 + 4 * i + 4 <= n; ++i) m_stats.loginValues[i] = Le32(data + 4 + 4 * i);
    if (!m_config.handshakeReplies.empty()) {
        QueueMessagesLocked(m_config.handshakeReplies, false);
        return;
    }
    if (!m_config.autoHandshake) return;
    const std::vector<uint8_t> enciphered = EncipherPermutation(m_config.dispatchKeys, m_config.permutation.data(), 256);
    std::vector<uint8_t> perm = {9, 0, 1, 21};
    perm.insert(perm.end(), enciphered.begin(), enciphered.end());
    std::vector<uint8_t> result = {9, 0, 1, 20, m_config.dispatchResult};
    QueueMessagesLocked({perm}, false);
    QueueMessagesLocked({result}, false);
    if (m_config.dispatchResult == 1) {
        m_mapping = true;
        m_stats.handshakeDone = true;
    }
}

void Server::HandleMessage(const uint8_t* data, size_t n) {
    Message m;
    m.bytes.assign(data, data + n);
    const bool handshake = n >= 4 && data[0] == 4 && data[2] == 1 && data[3] == 5 && !m_stats.handshakeDone;
    if (handshake) {
        HandshakeLocked(data, n);
    } else if (m_mapping && n > 2) {
        m.bytes[2] = m_inverse[m.bytes[2]];
    }
    ++m_stats.messages;
    if (m_config.keepMessages || handshake) m_received.push_back(std::move(m));
}

void Server::HandleBlock(std::vector<uint8_t>& block) {
    const size_t size = block.size();
    if (block[0] == 1) {
        ++m_stats.controlBlocks;
        const uint8_t sub = block[4];
        if (sub == 1 && size == 8) {
            ++m_stats.keepAlives;
        } else if (sub == 3 && size == 12) {
            if (block[5] == 0) {
                ++m_stats.pingRequests;
                m_stats.lastPingRequestClock = Le32(&block[8]);
                if (m_config.echoPings) {
                    std::vector<uint8_t> echo(block.begin(), block.end());
                    echo[5] = 1;
                    QueueBlockLocked(echo, true);
                }
            } else {
                ++m_stats.pingEchoes;
                m_stats.lastEchoedClock = Le32(&block[8]);
            }
        } else {
            ++m_stats.malformed;
        }
        return;
    }
    if (block[0] != 2 || block[size - 1] != 0xFF) {
        ++m_stats.malformed;
        return;
    }
    ++m_stats.dataBlocks;
    size_t pos = 3;
    const size_t last = size - 1;
    while (pos < last) {
        size_t prefix = block[pos];
        if (prefix & 1) {
            if (pos + 1 >= last) break;
            prefix |= size_t(block[pos + 1]) << 8;
            pos += 2;
        } else {
            pos += 1;
        }
        const size_t n = prefix >> 1;
        if (pos + n >= last || block[pos + n] != 0xFF) {
            ++m_stats.malformed;
            return;
        }
        HandleMessage(&block[pos], n);
        pos += n + 1;
    }
    if (pos != last) ++m_stats.malformed;
}

void Server::HandleInput() {
    // Cut m_in into blocks; descramble each word exactly once.
    for (;;) {
        const bool scramble = m_config.scramble;
        if (m_in.size() < 4) return;
        if (scramble && m_inDescrambled < 4) {
            const uint32_t c = m_recvCounter;
            PutLe32(&m_in[0], Rotr(Le32(&m_in[0]) ^ m_config.table[c & 2047], c & 31));
            m_recvCounter = uint16_t((c + 1) & 2047);
            m_inDescrambled = 4;
        }
        const size_t l = size_t(m_in[1]) | size_t(m_in[2]) << 8;
        if (l < 2 || l + 3 > kMaxBlock || (m_in[0] != 1 && m_in[0] != 2)) {
            ++m_stats.malformed;
            CloseClientLocked();
            return;
        }
        size_t total = 3 + l;
        if (scramble) total = (total + 3) & ~size_t(3);
        if (m_in.size() < total) return;
        if (scramble) {
            for (size_t i = 4; i < total; i += 4) {
                const uint32_t c = m_recvCounter;
                PutLe32(&m_in[i], Rotr(Le32(&m_in[i]) ^ m_config.table[c & 2047], c & 31));
                m_recvCounter = uint16_t((c + 1) & 2047);
            }
        }
        std::vector<uint8_t> block(m_in.begin(), m_in.begin() + ptrdiff_t(3 + l));
        m_in.erase(m_in.begin(), m_in.begin() + ptrdiff_t(total));
        m_inDescrambled = 0;
        HandleBlock(block);
        if (m_client < 0) return;
    }
}

void Server::Run() {
    std::vector<uint8_t> buffer(65536);
    while (!m_stop) {
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = pollfd{m_wake[0], POLLIN, 0};
        fds[count++] = pollfd{m_listen, POLLIN, 0};
        int client;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            client = m_client;
            if (client >= 0) {
                fds[count++] = pollfd{client, short(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0};
            }
        }
        if (::poll(fds, count, 100) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            uint8_t drain[64];
            while (::read(m_wake[0], drain, sizeof(drain)) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) AcceptClient();
        if (client < 0) continue;

        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_client != client) continue;
        // Write what waits; a piece ends this round of writing, so the next
        // one leaves in a later write.
        while (!m_out.empty()) {
            Write& w = m_out.front();
            const ssize_t n = w.bytes.empty() ? 0 : ::send(m_client, w.bytes.data(), w.bytes.size(), MSG_NOSIGNAL);
            if (n > 0 || w.bytes.empty()) {
                w.bytes.erase(w.bytes.begin(), w.bytes.begin() + n);
                if (!w.bytes.empty()) continue;
                const bool piece = w.piece;
                m_out.pop_front();
                if (piece) {
                    Wake();
                    break;
                }
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            CloseClientLocked();
            break;
        }
        if (m_client < 0) continue;
        if (count > 2 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            for (;;) {
                const ssize_t n = ::recv(m_client, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    m_stats.bytesReceived += uint64_t(n);
                    m_in.insert(m_in.end(), buffer.begin(), buffer.begin() + n);
                    HandleInput();
                    if (m_client < 0) break;
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
                CloseClientLocked();  // the client closed (0) or failed
                break;
            }
        }
        m_changed.notify_all();
    }
}

bool Server::WaitUntil(const std::function<bool(const Stats&, const std::vector<Message>&)>& ready, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ready(m_stats, m_received); });
}

bool Server::WaitForMessages(size_t count, int timeoutMs) {
    return WaitUntil([count](const Stats&, const std::vector<Message>& r) { return r.size() >= count; }, timeoutMs);
}

bool Server::WaitForConnection(int timeoutMs) {
    return WaitUntil([](const Stats& s, const std::vector<Message>&) { return s.clientConnected; }, timeoutMs);
}

bool Server::WaitForSent(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_out.empty(); });
}

std::vector<Message> Server::Received() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void Server::ClearReceived() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

Stats Server::GetStats() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stats;
}

namespace {

std::string ReadWholeFile(const std::string& path, bool* ok) {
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

bool LoadKeyFile(const std::string& path, const std::string& tableFolder, Config* config, std::string* error) {
    bool ok = false;
    const std::string text = Narrow(ReadWholeFile(path, &ok));
    if (!ok) {
        *error = "cannot read " + path;
        return false;
    }
    std::string section, dispatch, table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = TrimText(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = Upper(TrimText(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || section != "NETWORK") continue;
        const std::string key = Upper(TrimText(line.substr(0, eq)));
        const std::string value = TrimText(line.substr(eq + 1));
        if (key == "DISPATCHDESKEY") dispatch = value;
        if (key == "TRANSPORTSCRAMBLETABLE") table = value;
    }
    if (dispatch.size() != 48) {
        *error = "DISPATCHDESKEY must be 48 hex digits";
        return false;
    }
    for (size_t i = 0; i < 24; ++i) {
        unsigned v = 0;
        if (std::sscanf(dispatch.c_str() + 2 * i, "%2x", &v) != 1) {
            *error = "DISPATCHDESKEY is not hexadecimal";
            return false;
        }
        config->dispatchKeys[i] = uint8_t(v);
    }
    for (char& c : table)
        if (c == '\\') c = '/';
    const std::string tablePath = (!table.empty() && table[0] == '/') ? table : tableFolder + "/" + table;
    const std::string words = ReadWholeFile(tablePath, &ok);
    if (!ok || words.size() != kTableWords * 4) {
        *error = "TRANSPORTSCRAMBLETABLE file missing or not 8192 bytes: " + tablePath;
        return false;
    }
    for (size_t i = 0; i < kTableWords; ++i) config->table[i] = Le32(reinterpret_cast<const uint8_t*>(words.data()) + 4 * i);
    return true;
}

}  // namespace testserver
