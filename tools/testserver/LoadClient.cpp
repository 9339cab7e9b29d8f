#include "LoadClient.h"
#include "TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "LoginService.h"

namespace testserver {

namespace {

constexpr size_t kLoadMaxBlock = 8200;
constexpr size_t kLoadMaxMessage = 8192;

using LoadClock = std::chrono::steady_clock;

int LoadMsLeft(LoadClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - LoadClock::now()).count();
    return int(std::max<int64_t>(left, 0));
}

// The messages [from, to) as one unscrambled data block, as the server
// writes them.
std::vector<uint8_t> LoadDataBlock(const std::vector<std::vector<uint8_t>>& messages, size_t from, size_t to) {
    const std::vector<std::vector<uint8_t>> range(messages.begin() + std::ptrdiff_t(from),
                                                  messages.begin() + std::ptrdiff_t(to));
    return Server::BuildDataBlock(range);
}

}  // namespace

LoadClient::~LoadClient() { Close(); }

LoadClient::LoadClient(LoadClient&& other) noexcept { *this = std::move(other); }

LoadClient& LoadClient::operator=(LoadClient&& other) noexcept {
    if (this == &other) return *this;
    Close();
    m_fd = other.m_fd;
    other.m_fd = -1;
    m_out = std::move(other.m_out);
    m_outStart = other.m_outStart;
    m_in = std::move(other.m_in);
    m_messages = std::move(other.m_messages);
    m_bKeep = other.m_bKeep;
    m_bSetup = other.m_bSetup;
    m_nSent = other.m_nSent;
    m_nReceived = other.m_nReceived;
    return *this;
}

void LoadClient::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_out.clear();
    m_outStart = 0;
    m_in.clear();
}

bool LoadClient::Connect(uint16_t port, int timeoutMs) {
    Close();
    m_messages.clear();
    m_bSetup = false;
    const auto deadline = LoadClock::now() + std::chrono::milliseconds(timeoutMs);
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        if (errno != EINPROGRESS) {
            Close();
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof(error);
        if (::poll(&p, 1, LoadMsLeft(deadline)) != 1 || ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0) {
            Close();
            return false;
        }
    }
    // The session setup comes first: a control block of 12 bytes, subtype
    // 2; byte 6 asks for scrambling, which this client does not do.
    while (m_fd >= 0 && m_in.size() < 12) {
        if (!Pump(LoadMsLeft(deadline), Wait::Read) && LoadMsLeft(deadline) == 0) break;
    }
    if (m_fd < 0 || m_in.size() < 12 || m_in[0] != 1 || m_in[1] != 9 || m_in[4] != 2 || m_in[6] != 0) {
        Close();
        return false;
    }
    m_in.erase(m_in.begin(), m_in.begin() + 12);
    m_bSetup = true;
    CutBlocks();
    return m_fd >= 0;
}

void LoadClient::Queue(const std::vector<std::vector<uint8_t>>& messages) {
    size_t from = 0, size = 4;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].size() > kLoadMaxMessage) continue;
        const size_t need = messages[i].size() + 3;
        if (size + need > kLoadMaxBlock && i > from) {
            QueueRaw(LoadDataBlock(messages, from, i));
            from = i;
            size = 4;
        }
        size += need;
    }
    if (from < messages.size()) QueueRaw(LoadDataBlock(messages, from, messages.size()));
}

void LoadClient::QueueRaw(const std::vector<uint8_t>& bytes) {
    if (m_fd < 0) return;
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    WriteAvailable();
}

void LoadClient::QueueKeepAlive() { QueueRaw({1, 5, 0, 0, 1, 0, 0, 0}); }

bool LoadClient::Flush(int timeoutMs, bool keep) {
    const auto deadline = LoadClock::now() + std::chrono::milliseconds(timeoutMs);
    m_bKeep = keep;
    bool written = true;
    while (Queued() > 0) {
        if (m_fd < 0 || (!Pump(LoadMsLeft(deadline), Wait::ReadWrite) && LoadMsLeft(deadline) == 0)) {
            written = false;
            break;
        }
    }
    m_bKeep = true;
    return written && m_fd >= 0;
}

bool LoadClient::Receive(std::vector<uint8_t>* message, int timeoutMs) {
    const auto deadline = LoadClock::now() + std::chrono::milliseconds(timeoutMs);
    m_bKeep = true;
    while (m_messages.empty()) {
        if (m_fd < 0) return false;
        if (!Pump(LoadMsLeft(deadline), Queued() ? Wait::ReadWrite : Wait::Read) && LoadMsLeft(deadline) == 0)
            break;
    }
    if (m_messages.empty()) return false;
    if (message) *message = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

size_t LoadClient::Drain(bool keep) {
    const uint64_t before = m_nReceived;
    m_bKeep = keep;
    if (m_fd >= 0) {
        WriteAvailable();
        ReadAvailable();
    }
    m_bKeep = true;
    return size_t(m_nReceived - before);
}

bool LoadClient::Pump(int timeoutMs, Wait wait) {
    if (m_fd < 0) return false;
    pollfd p{m_fd, short(POLLIN | (wait == Wait::ReadWrite ? POLLOUT : 0)), 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0) return false;
    if (p.revents & POLLOUT) WriteAvailable();
    if (m_fd >= 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) ReadAvailable();
    return m_fd >= 0;
}

void LoadClient::WriteAvailable() {
    while (m_fd >= 0 && Queued() > 0) {
        const ssize_t n = ::send(m_fd, m_out.data() + m_outStart, Queued(), MSG_NOSIGNAL);
        if (n > 0) {
            m_outStart += size_t(n);
            m_nSent += uint64_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        Close();
        return;
    }
    if (m_outStart == m_out.size()) {
        m_out.clear();
        m_outStart = 0;
    } else if (m_outStart > (size_t(1) << 16)) {
        m_out.erase(m_out.begin(), m_out.begin() + ptrdiff_t(m_outStart));
        m_outStart = 0;
    }
}

void LoadClient::ReadAvailable() {
    uint8_t buffer[16384];
    while (m_fd >= 0) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            m_in.insert(m_in.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        CutBlocks();  // what came before the close still counts
        Close();
        return;
    }
    CutBlocks();
}

void LoadClient::CutBlocks() {
    // Before the session setup was taken (Connect), the bytes wait.
    if (!m_bSetup) return;
    size_t at = 0;
    while (m_in.size() - at >= 3) {
        const uint8_t* head = m_in.data() + at;
        const size_t l = size_t(head[1]) | size_t(head[2]) << 8;
        if (l < 2 || l + 3 > kLoadMaxBlock || (head[0] != 1 && head[0] != 2)) {
            m_in.clear();
            if (m_fd >= 0) ::close(m_fd);
            m_fd = -1;
            return;
        }
        if (m_in.size() - at < 3 + l) break;
        if (head[0] == 2 && head[2 + l] == 0xFF) {
            size_t pos = 3;
            const size_t last = 2 + l;
            while (pos < last) {
                size_t prefix = head[pos];
                if (prefix & 1) {
                    if (pos + 1 >= last) break;
                    prefix |= size_t(head[pos + 1]) << 8;
                    pos += 2;
                } else {
                    pos += 1;
                }
                const size_t n = prefix >> 1;
                if (pos + n >= last || head[pos + n] != 0xFF) break;
                ++m_nReceived;
                if (m_bKeep) m_messages.emplace_back(head + pos, head + pos + n);
                pos += n + 1;
            }
        }
        at += 3 + l;
    }
    m_in.erase(m_in.begin(), m_in.begin() + ptrdiff_t(at));
}

std::vector<uint8_t> LoadClient::GameMessage(uint8_t mainType, uint8_t sub, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> m = {3, 0, mainType, sub};
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

std::vector<uint8_t> LoadClient::DispatchLogin(const std::array<uint32_t, 6>& words) {
    std::vector<uint8_t> m = {4, 0, 1, 5};
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) m.push_back(uint8_t(w >> (8 * i)));
    return m;
}

std::vector<uint8_t> LoadClient::LoginRequest(uint32_t type, const std::array<uint8_t, 16>& ticket,
                                              const std::vector<uint8_t>& body) {
    std::vector<uint8_t> m(kLoginRequestHeaderBytes, 0);
    for (int i = 0; i < 4; ++i) m[size_t(i)] = uint8_t(type >> (8 * i));
    std::copy(ticket.begin(), ticket.end(), m.begin() + 16);
    m.insert(m.end(), body.begin(), body.end());
    return m;
}

std::vector<uint8_t> LoadClient::LoginBody(const std::array<uint8_t, 24>& loginKeys, const std::string& account,
                                           const std::string& password) {
    std::vector<uint8_t> body(kLoginBodyBytes, 0);
    auto put = [&](const std::string& text, size_t at, size_t lengthAt) {
        std::vector<uint8_t> plain(kLoginCipherBytes, 0);
        std::copy_n(text.begin(), std::min(text.size(), plain.size()), plain.begin());
        const std::vector<uint8_t> cipher = LoginService::Encipher(loginKeys, plain.data(), plain.size());
        std::copy(cipher.begin(), cipher.end(), body.begin() + ptrdiff_t(at));
        body[lengthAt] = uint8_t(text.size());
    };
    put(account, eLoginBody_Account, eLoginBody_AccountLength);
    put(password, eLoginBody_Password, eLoginBody_PasswordLength);
    return body;
}

}  // namespace testserver
