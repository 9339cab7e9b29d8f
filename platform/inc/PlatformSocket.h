#pragma once
// TCP sockets in place of Winsock: IPv4 only, non-blocking once connected,
// waited on with poll. Sends never raise SIGPIPE; a peer that went away is
// an error result like any other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

// Outcome of one receive or send call.
enum class SocketIo {
    Done,        // bytes moved (count returned)
    WouldBlock,  // nothing to do now; try again after the next poll
    Closed,      // the peer closed the stream (receive of 0 bytes)
    Failed,      // any other error; the error code is returned beside it
};

struct SocketIoResult {
    SocketIo status = SocketIo::Failed;
    size_t bytes = 0;
    int error = 0;  // errno of a failure
};

// Options applied to a connected socket.
struct SocketOptions {
    bool noDelay = true;            // TCP_NODELAY
    int sendBufferBytes = 131072;   // SO_SNDBUF (0: leave the system's)
    int recvBufferBytes = 131072;   // SO_RCVBUF (0: leave the system's)
};

// Parses a dotted IPv4 text ("127.0.0.1") into an address in network order.
// False for anything else (names are not resolved).
bool ParseIPv4(const char* text, uint32_t* addressNetworkOrder);

// A blocking connect to a dotted IPv4 address. On success the socket has
// the options applied and is switched to non-blocking mode. On failure the
// socket is closed, kInvalidSocket is returned and *error holds errno.
SocketHandle TcpConnect(const char* ipv4, uint16_t port, const SocketOptions& options, int* error);

// A listening socket on a dotted IPv4 address (port 0: the system picks a
// free one; *boundPort receives it). Non-blocking; SO_REUSEADDR is set.
SocketHandle TcpListen(const char* ipv4, uint16_t port, int backlog, uint16_t* boundPort, int* error);
// Accepts one pending connection of a listening socket: non-blocking, with
// the options applied. kInvalidSocket when none waits (or on error).
SocketHandle TcpAccept(SocketHandle listener, const SocketOptions& options, uint32_t* peerAddressNetworkOrder);

bool SetNonBlocking(SocketHandle socket);
bool ApplySocketOptions(SocketHandle socket, const SocketOptions& options);

SocketIoResult SocketRecv(SocketHandle socket, void* buffer, size_t size);
SocketIoResult SocketSend(SocketHandle socket, const void* data, size_t size);
void CloseSocket(SocketHandle socket);

// One socket's interest and outcome in a SocketPoller::Wait.
struct PollEntry {
    SocketHandle socket = kInvalidSocket;
    bool wantRead = true;
    bool wantWrite = false;  // ask only while data waits, or poll never sleeps
    // Results:
    bool readable = false;
    bool writable = false;
    bool hangup = false;  // error or hang-up reported; a read will tell which
};

// Waits on many sockets at once and can be woken from another thread.
class SocketPoller {
public:
    SocketPoller();
    ~SocketPoller();
    SocketPoller(const SocketPoller&) = delete;
    SocketPoller& operator=(const SocketPoller&) = delete;

    bool IsValid() const { return m_wakeRead != kInvalidSocket; }
    // Makes the current or the next Wait return at once. Any thread.
    void Wake();
    // Waits up to timeoutMs (0: just look; negative: no limit) for any entry
    // or a wake. Returns the number of entries with a result (0 on time-out
    // or wake), -1 on an error of the wait itself.
    int Wait(std::vector<PollEntry>& entries, int timeoutMs);

private:
    struct PollArray;
    SocketHandle m_wakeRead = kInvalidSocket;
    SocketHandle m_wakeWrite = kInvalidSocket;
    std::unique_ptr<PollArray> m_array;  // kept between waits: no allocation per pass
};

}  // namespace Platform
