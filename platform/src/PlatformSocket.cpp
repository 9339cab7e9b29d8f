/*
 * Opens, reads and writes IPv4 TCP sockets, and waits on many of them at once with poll. The
 * sockets handed out are non-blocking, so reads and writes report WouldBlock instead of stalling,
 * and the caller goes back to SocketPoller::Wait. The poller also watches a pipe of its own,
 * through which Wake ends a wait from another thread. Sockets belong to the caller, who ends them
 * with CloseSocket; the poller closes only its pipe.
 */
#include "PlatformSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

struct SocketPoller::PollArray {
    std::vector<pollfd> fds;
};

bool ParseIPv4(const char* text, uint32_t* addressNetworkOrder) {
    if (!text || !addressNetworkOrder) return false;
    in_addr addr{};
    if (inet_pton(AF_INET, text, &addr) != 1) return false;
    *addressNetworkOrder = addr.s_addr;
    return true;
}

bool SetNonBlocking(SocketHandle socket) {
    // The present flags are read first, so that adding O_NONBLOCK keeps the others.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool ApplySocketOptions(SocketHandle socket, const SocketOptions& options) {
    bool ok = true;
    const int one = options.noDelay ? 1 : 0;
    // &= does not stop early: the buffer sizes are still tried when this option has failed.
    ok &= setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one)) == 0;
    if (options.sendBufferBytes > 0)
        ok &= setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &options.sendBufferBytes, sizeof(int)) == 0;
    if (options.recvBufferBytes > 0)
        ok &= setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &options.recvBufferBytes, sizeof(int)) == 0;
    return ok;
}

namespace {

// What connecting and listening begin with: the address in 'sa' and a new
// stream socket; kInvalidSocket with *error set when either fails.
SocketHandle OpenTcpSocket(const char* ipv4, uint16_t port, sockaddr_in* sa, int* error) {
    *error = 0;
    uint32_t address = 0;
    if (!ParseIPv4(ipv4, &address)) {
        *error = EINVAL;
        return kInvalidSocket;
    }
    const SocketHandle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        *error = errno;
        return kInvalidSocket;
    }
    *sa = sockaddr_in{};
    sa->sin_family = AF_INET;
    sa->sin_port = htons(port);
    sa->sin_addr.s_addr = address;
    return s;
}

}  // namespace

SocketHandle TcpConnect(const char* ipv4, uint16_t port, const SocketOptions& options, int* error) {
    int dummy = 0;
    if (!error) error = &dummy;
    sockaddr_in sa;
    const SocketHandle s = OpenTcpSocket(ipv4, port, &sa, error);
    if (s == kInvalidSocket) return kInvalidSocket;
    // Options before connect, so the buffer sizes take part in the window
    // negotiation.
    ApplySocketOptions(s, options);
    int rc;
    // The socket is still blocking here, so connect waits for the outcome; only a connected socket
    // is then made non-blocking.
    do {
        rc = ::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 || !SetNonBlocking(s)) {
        *error = errno;
        ::close(s);
        return kInvalidSocket;
    }
    return s;
}

SocketHandle TcpListen(const char* ipv4, uint16_t port, int backlog, uint16_t* boundPort, int* error) {
    int dummy = 0;
    if (!error) error = &dummy;
    sockaddr_in sa;
    const SocketHandle s = OpenTcpSocket(ipv4, port, &sa, error);
    if (s == kInvalidSocket) return kInvalidSocket;
    const int one = 1;
    // Lets the port be bound again while old connections on it linger in TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) != 0 || ::listen(s, backlog) != 0 ||
        !SetNonBlocking(s)) {
        *error = errno;
        ::close(s);
        return kInvalidSocket;
    }
    // Port 0 asks the system for a free port; the number it chose is read back here.
    if (boundPort) {
        sockaddr_in bound{};
        socklen_t len = sizeof(bound);
        getsockname(s, reinterpret_cast<sockaddr*>(&bound), &len);
        *boundPort = ntohs(bound.sin_port);
    }
    return s;
}

SocketHandle TcpAccept(SocketHandle listener, const SocketOptions& options, uint32_t* peerAddressNetworkOrder) {
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    // Both flags are set in the accepting call itself, as the new socket does not take them over
    // from the listener. With a non-blocking listener, kInvalidSocket can simply mean that no
    // connection is waiting.
    const SocketHandle s = ::accept4(listener, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s < 0) return kInvalidSocket;
    ApplySocketOptions(s, options);
    if (peerAddressNetworkOrder) *peerAddressNetworkOrder = sa.sin_addr.s_addr;
    return s;
}

SocketIoResult SocketRecv(SocketHandle socket, void* buffer, size_t size) {
    SocketIoResult r;
    ssize_t n;
    do {
        n = ::recv(socket, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        r.status = SocketIo::Done;
        r.bytes = size_t(n);
    } else if (n == 0) {
        // recv answers 0 both for an empty request and for a peer that has finished sending; size
        // tells the two apart.
        r.status = size == 0 ? SocketIo::Done : SocketIo::Closed;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        r.status = SocketIo::WouldBlock;
    } else {
        r.status = SocketIo::Failed;
        r.error = errno;
    }
    return r;
}

SocketIoResult SocketSend(SocketHandle socket, const void* data, size_t size) {
    SocketIoResult r;
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error, reported as
        // Failed, where SIGPIPE would by default end the process.
        n = ::send(socket, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) {
        r.status = SocketIo::Done;
        // This may be less than size; the caller has to send the rest.
        r.bytes = size_t(n);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        r.status = SocketIo::WouldBlock;
    } else {
        r.status = SocketIo::Failed;
        r.error = errno;
    }
    return r;
}

void CloseSocket(SocketHandle socket) {
    if (socket != kInvalidSocket) ::close(socket);
}

SocketPoller::SocketPoller() : m_array(std::make_unique<PollArray>()) {
    int fds[2];
    // Both ends are non-blocking: Wake must not stall on a full pipe, and the draining read in
    // Wait must stop once the pipe is empty.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
}

SocketPoller::~SocketPoller() {
    CloseSocket(m_wakeRead);
    CloseSocket(m_wakeWrite);
}

void SocketPoller::Wake() {
    if (m_wakeWrite == kInvalidSocket) return;
    const uint8_t b = 1;
    // A full pipe already holds a wake-up; nothing is lost by ignoring it.
    [[maybe_unused]] ssize_t n = ::write(m_wakeWrite, &b, 1);
}

// Answers the number of entries with something to report: 0 after a timeout or a mere wake-up, -1
// when poll fails. A negative timeout waits without limit.
int SocketPoller::Wait(std::vector<PollEntry>& entries, int timeoutMs) {
    auto& fds = m_array->fds;
    fds.clear();
    // The wake pipe takes slot 0, so entries[i] is found at fds[i + 1].
    fds.push_back(pollfd{m_wakeRead, POLLIN, 0});
    for (PollEntry& e : entries) {
        e.readable = e.writable = e.hangup = false;
        short events = 0;
        if (e.wantRead) events |= POLLIN;
        if (e.wantWrite) events |= POLLOUT;
        fds.push_back(pollfd{e.socket, events, 0});
    }
    int rc;
    do {
        rc = ::poll(fds.data(), nfds_t(fds.size()), timeoutMs < 0 ? -1 : timeoutMs);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return -1;
    if (fds[0].revents & POLLIN) {
        uint8_t drain[64];
        while (::read(m_wakeRead, drain, sizeof(drain)) > 0) {
        }
    }
    int ready = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const short re = fds[i + 1].revents;
        PollEntry& e = entries[i];
        e.readable = (re & POLLIN) != 0;
        e.writable = (re & POLLOUT) != 0;
        // poll reports these even when neither reading nor writing was asked for.
        e.hangup = (re & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        if (e.readable || e.writable || e.hangup) ++ready;
    }
    return ready;
}

}  // namespace Platform
