#pragma once
// A client of the local test server's protocol for load: many of them at
// once, from few threads, against the game server or the login service (the
// load test and the testserver_load tool). It speaks the client's side of
// the blocks and messages (TestServer.h), unscrambled, on 127.0.0.1, with
// non-blocking sockets: every wait is bounded by the time given, and a
// client that floods reads (and drops) what the server answers meanwhile,
// so neither side waits for the other for ever.
//
// It shares no code with the game client's transport: it is the peer a
// hundred misbehaving clients are made of, not the client under test.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace testserver {

class LoadClient {
public:
    LoadClient() = default;
    ~LoadClient();
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;
    LoadClient(LoadClient&& other) noexcept;
    LoadClient& operator=(LoadClient&& other) noexcept;

    // Connects to 127.0.0.1:port and reads the session setup. False when
    // the server refused, closed, or asked for scrambling.
    bool Connect(uint16_t port, int timeoutMs);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Queues messages (whole messages, header first) in data blocks (as
    // many as they need) and writes what the socket takes now.
    void Queue(const std::vector<std::vector<uint8_t>>& messages);
    // Queues bytes as they are.
    void QueueRaw(const std::vector<uint8_t>& bytes);
    void QueueKeepAlive();
    // Writes what is queued, reading what arrives meanwhile (kept for
    // Receive, or dropped); false when the time ran out first or the
    // connection closed.
    bool Flush(int timeoutMs, bool keep = true);
    size_t Queued() const { return m_out.size() - m_outStart; }
    // The next message from the server (control blocks are counted and
    // skipped); false when none came in the time or the connection closed.
    bool Receive(std::vector<uint8_t>* message, int timeoutMs);
    // Reads what has arrived, without waiting; the messages are dropped
    // unless 'keep'. Returns the number of messages read.
    size_t Drain(bool keep = false);
    // The messages received and not yet taken by Receive.
    size_t Pending() const { return m_messages.size(); }
    uint64_t BytesSent() const { return m_nSent; }
    uint64_t MessagesReceived() const { return m_nReceived; }

    // Helpers for the protocol's messages.
    // A game message: route 3 (client to server), server id 0, the main
    // type as it travels.
    static std::vector<uint8_t> GameMessage(uint8_t mainType, uint8_t sub, const std::vector<uint8_t>& payload);
    // The dispatch login (4/0/1/5) with the six words.
    static std::vector<uint8_t> DispatchLogin(const std::array<uint32_t, 6>& words);
    // A login-service request: the 32-byte header (type, the ticket), then
    // the body.
    static std::vector<uint8_t> LoginRequest(uint32_t type, const std::array<uint8_t, 16>& ticket,
                                             const std::vector<uint8_t>& body);
    // The login request's body (type 0) for an account and password,
    // enciphered with the login keys.
    static std::vector<uint8_t> LoginBody(const std::array<uint8_t, 24>& loginKeys, const std::string& account,
                                          const std::string& password);

private:
    enum class Wait { Read, ReadWrite };
    // Waits for the socket and moves bytes; false when closed or timed out.
    bool Pump(int timeoutMs, Wait wait);
    void ReadAvailable();
    void WriteAvailable();
    void CutBlocks();

    int m_fd = -1;
    std::vector<uint8_t> m_out;
    size_t m_outStart = 0;
    std::vector<uint8_t> m_in;
    std::deque<std::vector<uint8_t>> m_messages;
    bool m_bKeep = true;
    bool m_bSetup = false;  // the session setup was read
    uint64_t m_nSent = 0;
    uint64_t m_nReceived = 0;
};

}  // namespace testserver
