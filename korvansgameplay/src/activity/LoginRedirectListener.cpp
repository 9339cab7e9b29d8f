/*
 * Waits on the loopback address for the browser's redirect after a login and hands back the full
 * address it asked for. Open takes a port, ReturnHost builds the base address from it, and
 * WaitForReturn accepts connections one after another. Each passes through Serve, which gathers
 * the request head, lets ReadRequest sort it and sends the matching answer. Stray or malformed
 * requests are answered and the wait goes on, while the success or failure path, the deadline or a
 * poller error ends it. Open must succeed before ReturnHost or WaitForReturn is of use.
 */
#include "activity/LoginRedirectListener.h"

#include "core/KException.h"

#include <algorithm>
#include <vector>

#include "PlatformClock.h"
#include "PlatformText.h"

namespace {

constexpr char kLoopback[] = "127.0.0.1";

// No Content-Length is sent here, so the page ends where WaitForReturn closes the connection.
// Senders pass sizeof minus 1 to leave out the closing zero byte.
const char kAnswerDone[] =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
    "<html><body><p>You may close this page and go back to the game.</p></body></html>\r\n";
const char kAnswerNotFound[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const char kAnswerBad[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Milliseconds left until the deadline (0 once it passed; the tick count
// wraps, so the difference is taken as signed).
int32_t Remaining(uint32_t deadline) {
    // With a deadline of 5 and a tick count of 0xFFFFFFFB the subtraction wraps to 10, the true
    // distance. This holds for waits below 2^31 milliseconds; beyond that the sign would flip.
    const int32_t left = int32_t(deadline - Platform::TickCountMs());
    return left > 0 ? left : 0;
}

// Sends the whole answer while the connection takes it (a browser that
// stops reading loses its page, nothing more).
void SendAll(Platform::SocketHandle connection, const char* text, size_t size, uint32_t deadline) {
    size_t sent = 0;
    while (sent < size) {
        const Platform::SocketIoResult r = Platform::SocketSend(connection, text + sent, size - sent);
        if (r.status == Platform::SocketIo::Done) {
            sent += r.bytes;
            continue;
        }
        if (r.status != Platform::SocketIo::WouldBlock) return;
        Platform::SocketPoller poller;
        std::vector<Platform::PollEntry> entries{{connection, false, true}};
        // One wait lasts a second at most, and a wait that ends with nothing writable gives up the
        // rest of the answer.
        if (!poller.IsValid() || poller.Wait(entries, std::min<int32_t>(Remaining(deadline), 1000)) <= 0) return;
    }
}

}  // namespace

CLoginRedirectListener::~CLoginRedirectListener() {
    if (m_Listener != Platform::kInvalidSocket) Platform::CloseSocket(m_Listener);
}

bool CLoginRedirectListener::Open() {
    K_GUARD_BEGIN
    if (IsOpen()) return true;
    int error = 0;
    // Port 0 lets the system pick a free port, and m_wPort receives it for ReturnHost.
    m_Listener = Platform::TcpListen(kLoopback, 0, 4, &m_wPort, &error);
    return IsOpen();
    K_GUARD_END(u"CLoginRedirectListener::Open")
}

std::u16string CLoginRedirectListener::ReturnHost() const {
    K_GUARD_BEGIN
    return Platform::Utf8ToUtf16(std::string("http://") + kLoopback + ":" + std::to_string(m_wPort));
    K_GUARD_END(u"CLoginRedirectListener::ReturnHost")
}

CLoginRedirectListener::ERequest CLoginRedirectListener::ReadRequest(const std::string& head, std::string& target) {
    K_GUARD_BEGIN
    target.clear();
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    // "GET <target> HTTP/1.x": the method, one target, the version.
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    // Exactly two spaces are accepted, so a target with a raw space in it makes the request Bad.
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) return ERequest::Bad;
    if (line.compare(second + 1, 5, "HTTP/") != 0) return ERequest::Bad;
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return ERequest::Bad;
    // Tested after the form of the line: a well-formed POST is Other and gets 404, a broken line
    // is Bad and gets 400.
    if (line.compare(0, first, "GET") != 0) return ERequest::Other;
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
    // "/a?b=1" and the path compared below is "/a". The target keeps its query, which the caller
    // needs.
    target = line.substr(first + 1, second - first - 1);
    const std::string path = target.substr(0, target.find('?'));
    if (path == kSuccessPath) return ERequest::Success;
    if (path == kFailurePath) return ERequest::Failure;
    return ERequest::Other;
    K_GUARD_END(u"CLoginRedirectListener::ReadRequest")
}

CLoginRedirectListener::ERequest CLoginRedirectListener::Serve(Platform::SocketHandle connection, uint32_t deadline,
                                                               std::string& target) {
    K_GUARD_BEGIN
    std::string head;
    char buffer[1024];
    Platform::SocketPoller poller;
    // A connection that stays silent may hold the listener only so long.
    const uint32_t connectionDeadline = Platform::TickCountMs() + uint32_t(std::min<int32_t>(Remaining(deadline), 5000));
    ERequest outcome = ERequest::Bad;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMostRequestBytes) break;
        const Platform::SocketIoResult r = Platform::SocketRecv(connection, buffer, sizeof buffer);
        if (r.status == Platform::SocketIo::Done) {
            head.append(buffer, r.bytes);
            continue;
        }
        if (r.status != Platform::SocketIo::WouldBlock) break;
        std::vector<Platform::PollEntry> entries{{connection, true, false}};
        if (!poller.IsValid() || poller.Wait(entries, Remaining(connectionDeadline)) <= 0) break;
    }
    // The last read can carry the head past the limit, since the blank line is looked for before
    // the size is tested. The size is therefore tested again here, with 4 more for the blank line
    // itself.
    if (head.find("\r\n\r\n") != std::string::npos && head.size() <= kMostRequestBytes + 4)
        outcome = ReadRequest(head, target);
    if (outcome == ERequest::Success || outcome == ERequest::Failure)
        SendAll(connection, kAnswerDone, sizeof kAnswerDone - 1, connectionDeadline);
    else if (outcome == ERequest::Other)
        SendAll(connection, kAnswerNotFound, sizeof kAnswerNotFound - 1, connectionDeadline);
    else
        SendAll(connection, kAnswerBad, sizeof kAnswerBad - 1, connectionDeadline);
    return outcome;
    K_GUARD_END(u"CLoginRedirectListener::Serve")
}

// successUrl stays empty unless true is returned. A waitMs of 0 or less still takes a connection
// already queued, because accepting comes before the deadline test.
bool CLoginRedirectListener::WaitForReturn(int32_t waitMs, std::u16string& successUrl) {
    K_GUARD_BEGIN
    successUrl.clear();
    if (!IsOpen()) return false;
    const uint32_t deadline = Platform::TickCountMs() + uint32_t(std::max<int32_t>(waitMs, 0));
    Platform::SocketPoller poller;
    if (!poller.IsValid()) return false;
    for (;;) {
        uint32_t peer = 0;
        const Platform::SocketHandle connection = Platform::TcpAccept(m_Listener, Platform::SocketOptions{}, &peer);
        if (connection != Platform::kInvalidSocket) {
            std::string target;
            const ERequest outcome = Serve(connection, deadline, target);
            Platform::CloseSocket(connection);
            if (outcome == ERequest::Failure) return false;
            if (outcome == ERequest::Success) {
                successUrl = ReturnHost() + Platform::Utf8ToUtf16(target);
                return true;
            }
            continue;
        }
        const int32_t left = Remaining(deadline);
        if (left == 0) return false;
        std::vector<Platform::PollEntry> entries{{m_Listener, true, false}};
        // A timeout gives 0 and loops once more, for a last accept before the spent deadline ends
        // the wait.
        if (poller.Wait(entries, left) < 0) return false;
    }
    K_GUARD_END(u"CLoginRedirectListener::WaitForReturn")
}
