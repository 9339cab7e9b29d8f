#pragma once
// The message transport: length-prefixed binary messages over TCP.
//
// A CMessageService owns one network thread that serves every connection
// of the service. Owners never touch sockets: they put messages into a
// connection, flush, and take received messages out. The network thread
// turns messages into blocks, writes and reads the sockets, answers pings,
// keeps the link alive and cuts received blocks back into messages.
//
// Wire format (little-endian). A block is
//   [kind u8: 1 control, 2 data][L u16][L content bytes]
// with 2 <= L and 3 + L <= 8200. When the peer switched scrambling on in its
// session setup, blocks are padded with zeros to whole 32-bit words (L does
// not count the padding) and scrambled (NetScramble.h). A data block holds
// messages, each [prefix][N bytes][0xFF], then one closing 0xFF; the prefix
// is the byte 2N when 2N <= 254, else the u16 2N + 1. N is at most 8192.
// Control blocks: keep-alive (8 bytes), session setup (12, never
// scrambled), ping (12: byte 5 request 0 / echo 1, bytes 8-11 the
// requester's millisecond clock).
//
// Return codes: 1 done, 0 refused, -1 closed or failed. The transport never
// throws.
//
// Threads: Put/Flush/GetRecvCount/PopRecv/Close and the service's Connect
// belong to the owner's thread; everything else runs on the network thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "MessageBlockQueue.h"
#include "MessageWire.h"
#include "PlatformSocket.h"
#include "PlatformThread.h"

// Why the network thread closed a connection.
enum ECloseReason : int32_t {
    eClose_None = 0,
    eClose_Malformed = 1,
    eClose_RecvFailed = 2,
    eClose_SendFailed = 3,
    eClose_PeerSilent = 4,
};

class CMessageService;

// What every connection of the process put on the wire and took off it, in
// bytes as the sockets carry them (control blocks and padding included):
// queued by Flush and the control blocks, written to the sockets, and
// received and split into the receive queues. A played session's lock step
// compares them with the test server's (tools/session/SessionLockStep.h).
struct SWireTotals {
    uint64_t qwQueued = 0;
    uint64_t qwSent = 0;
    uint64_t qwReceived = 0;
};
SWireTotals GetWireTotals();
// Finishes and queues the pending data block of every open connection of
// the process (as each one's Flush does; a closed one's is left to its
// close): a played session's lock step puts what a pass sent on the wire
// before the next pass's waits. Returns the number of blocks queued.
int FlushAllConnections();

// Round-trip times measured by ping, in seconds. The three change together:
// whoever reads them sees the figures of one echo, never a new last time
// next to the smallest of an older one.
struct SPingFigures {
    double dLastRTT = 0.0;
    double dMaxRTT = 0.0;
    double dMinRTT = 99999.0;
};

class CMessageConnection {
public:
    // Appends one message to the pending data block: 1 appended; 0 for null
    // data or more than 8192 bytes; -1 when closed, before the session
    // setup, or when no block can be allocated.
    int PutMessage(const void* data, int32_t size);
    // Head and body back to back as one message.
    int PutMessage(const void* head, int32_t headSize, const void* body, int32_t bodySize);
    // Finishes the pending data block and queues it: 1, or 0 when nothing
    // was pending.
    int Flush();
    // Flush, but quietly nothing for a closed connection: 1 when a block
    // was queued (FlushAllConnections).
    int FlushIfOpen();
    // Messages waiting. After the network thread closed the connection the
    // messages that arrived complete before the close are still counted and
    // handed out in order; -1 once none is left (or the owner closed it).
    int GetRecvCount();
    // 1 with the oldest message, 0 when none waits, -1 as GetRecvCount.
    int PopRecv(CMessageBlock** block);
    // The owner lets go: no more sending or receiving; the network thread
    // deletes the connection. Unsent data is dropped (and logged).
    void Close();

    bool IsClosed() const { return m_bClosed.load(); }
    bool IsSessionReady() const { return m_bSession.load(); }
    // Waits until a message waits, the connection closed or ms passed.
    // True when a message waits or the connection closed.
    bool WaitForRecv(uint32_t ms);

    int32_t GetCloseReason() const { return m_nCloseReason.load(); }
    int32_t GetLastError() const { return m_nLastError.load(); }
    SPingFigures GetPingFigures() const {
        std::lock_guard<std::mutex> lock(m_PingLock);
        return m_PingFigures;
    }
    double GetLastRTT() const { return GetPingFigures().dLastRTT; }
    double GetMaxRTT() const { return GetPingFigures().dMaxRTT; }
    double GetMinRTT() const { return GetPingFigures().dMinRTT; }
    bool IsScrambled() const { return m_bScramble.load(); }
    bool IsKeepAlive() const { return m_bKeepAlive.load(); }
    // Total bytes of the traffic counters (units of 2^30 folded in).
    int64_t GetSentBlockBytes() const { return TotalOf(m_nSentBlockWraps, m_nSentBlockBytes); }
    int64_t GetRecvBlockBytes() const { return TotalOf(m_nRecvBlockWraps, m_nRecvBlockBytes); }
    int64_t GetSentMsgBytes() const { return TotalOf(m_nSentMsgWraps, m_nSentMsgBytes); }
    int64_t GetRecvMsgBytes() const { return TotalOf(m_nRecvMsgWraps, m_nRecvMsgBytes); }

    // The receive path, driven by the network thread (and by the fuzz
    // target without a socket): how many bytes the current block still
    // lacks, where they go, and the notice that n of them arrived. Returns
    // false when the bytes closed the connection (malformed input).
    uint32_t RecvWanted() const;
    uint8_t* RecvWritePtr() { return m_pRecvBuffer + m_nRecvFill; }
    bool OnRecvBytes(uint32_t n);

    // Builds a connection that is not served by a network thread: the
    // receive path can be fed by hand. For tests and fuzzing.
    static CMessageConnection* CreateDetached(CMessageService* service);
    // Deletes a detached connection.
    static void DestroyDetached(CMessageConnection* connection);
    // Applies a session setup as if it had arrived (detached connections).
    void ApplySessionSetup(bool keepAlive, bool scramble, uint16_t recvCounter, uint16_t sendCounter);
    // Takes the oldest block waiting for the socket, so a test can look at
    // what would be sent. Detached connections only (null otherwise).
    CMessageBlock* TakeSendBlock();

private:
    friend class CMessageService;
    CMessageConnection(CMessageService* service, Platform::SocketHandle socket);
    ~CMessageConnection();
    CMessageConnection(const CMessageConnection&) = delete;
    CMessageConnection& operator=(const CMessageConnection&) = delete;

    static int64_t TotalOf(const std::atomic<int32_t>& wraps, const std::atomic<int32_t>& bytes) {
        return int64_t(wraps.load()) * (int64_t(1) << 30) + bytes.load();
    }
    static void AddTraffic(std::atomic<int32_t>& wraps, std::atomic<int32_t>& bytes, uint32_t n);

    void FlushLocked();
    // Finishes, pads and scrambles a control block prepared by the caller
    // (8 or 12 bytes) and queues it ahead of any pending data block.
    int SendControlBlock(uint8_t* block, uint32_t size, bool scramble);
    bool SplitReceivedBlock(const uint8_t* block, uint32_t size);
    bool HandleControlBlock(const uint8_t* block, uint32_t size);
    // Network thread: records the reason, drops unsent data with a log
    // line, wakes a waiting owner.
    void CloseByNetwork(int32_t reason, int32_t error, const char16_t* why);
    void ResetRecvState();
    void Signal() { m_RecvEvent.Set(); }
    // Network thread: writes what the socket takes. False when the
    // connection closed.
    bool SendPending();
    // Network thread: reads what the socket holds (bounded per pass).
    bool ReceiveAvailable();
    bool WantsWrite();

    CMessageService* m_pService;
    std::atomic<int32_t> m_nCloseReason{eClose_None};
    std::atomic<int32_t> m_nLastError{0};
    CMessageBlockQueue m_RecvQueue;
    CMessageBlockQueue m_SendQueue;
    std::atomic<int32_t> m_nSentBlockWraps{0}, m_nSentBlockBytes{0};
    std::atomic<int32_t> m_nRecvBlockWraps{0}, m_nRecvBlockBytes{0};
    std::atomic<int32_t> m_nSentMsgWraps{0}, m_nSentMsgBytes{0};
    std::atomic<int32_t> m_nRecvMsgWraps{0}, m_nRecvMsgBytes{0};
    uint16_t m_wSendCounter = 0;  // under m_Lock
    uint16_t m_wRecvCounter = 0;  // network thread only
    mutable std::mutex m_PingLock;
    SPingFigures m_PingFigures;  // under m_PingLock
    CMessageBlock* m_pmbPending = nullptr;  // under m_Lock
    uint32_t m_nPeerAddress = 0;
    CMessageBlock* m_pmbSending = nullptr;  // network thread only
    uint32_t m_nSendingOffset = 0;
    uint8_t m_byEndMark = kNetEndMark;
    Platform::SocketHandle m_Socket;
    uint8_t* m_pRecvBuffer = nullptr;
    uint32_t m_nRecvCapacity = kNetRecvBufferBytes;
    uint32_t m_nRecvFill = 0;
    std::atomic<bool> m_bClosed{false};
    std::atomic<bool> m_bClosedByNetwork{false};
    std::atomic<bool> m_bDestroy{false};
    // Timers in milliseconds. The flush time is a reading of the platform
    // clock, so "since the last flush" is exact whenever the owner asks.
    std::atomic<uint32_t> m_nLastFlushClock{0};
    std::atomic<uint32_t> m_nIdle{0};
    uint32_t m_nSilence = 0;
    uint32_t m_nPingTimer = 0;
    uint32_t m_nConnectedTime = 0;
    int32_t m_nRecvState = 0;  // 0 reading a block head, 1 reading the rest
    uint32_t m_nBlockLength = 0;
    uint8_t m_byDataKind = eNetBlock_Data;
    std::atomic<bool> m_bSession{false};
    // The switches of this connection's session setup. Each connection
    // keeps its own, so a second connection of the service cannot change
    // how the first one's bytes are read.
    std::atomic<bool> m_bKeepAlive{false};
    std::atomic<bool> m_bScramble{false};
    Platform::CriticalSection m_Lock;
    Platform::Event m_RecvEvent;                 // a message, the session or a close arrived
    std::vector<uint32_t> m_SplitScratch;        // message offsets of the block being split
    bool m_bDetached = false;
};

class CMessageService {
public:
    CMessageService();
    ~CMessageService();  // stops the network thread when still running
    CMessageService(const CMessageService&) = delete;
    CMessageService& operator=(const CMessageService&) = delete;

    // Once per service: starts the network thread. A second call does
    // nothing. When the thread cannot start the service stays stopped.
    void Start();
    // -1 when not started. Otherwise ends the network thread, which closes
    // and deletes every connection it holds; 0.
    int Stop();
    // Connects to a dotted IPv4 address and waits up to steps x 10 ms for
    // the session setup: 1 with the connection; -1 when the TCP connect
    // fails; -3 when no session setup arrived in time (or the connection
    // could not be made).
    int Connect(const char* ip, int port, CMessageConnection** connection, int steps);
    int CreateConnection(CMessageConnection** connection, int steps);

    // Makes the network thread run a pass now (after a flush, or after a
    // test clock moved). The thread's time is Platform::TickCountMs, so a
    // test drives it with a Platform::TestClock.
    void Wake() { m_Poller.Wake(); }

    bool IsStarted() const { return m_bStarted.load(); }
    int32_t GetActiveCount() const { return m_nActive.load(); }
    // The switches of the last session setup received by any connection.
    bool GetKeepAlive() const { return m_bKeepAlive.load(); }
    bool GetScramble() const { return m_bScramble.load(); }
    uint32_t GetNetworkClock() const { return m_nClock.load(); }

private:
    friend class CMessageConnection;
    void TCPRecvSendThread();
    // Network thread: moves m_nClock on by the time the clock says passed
    // since its last reading, and returns it. A ping echo reads it when it
    // arrives, not at the start of the pass that waited for it.
    uint32_t TickNetworkClock();
    void Housekeeping(std::vector<CMessageConnection*>& held, uint32_t elapsed);

    Platform::SocketHandle m_Socket = Platform::kInvalidSocket;  // a connect in progress
    Platform::Thread m_hThread;
    std::atomic<uint32_t> m_nClock{0};
    uint32_t m_nClockReading = 0;  // the clock's last reading; network thread only
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bStopped{false};
    std::atomic<bool> m_bListening{false};
    std::atomic<int32_t> m_nActive{0};
    std::atomic<bool> m_bStarted{false};
    std::vector<CMessageConnection*> m_NewConnections;  // under m_ListLock
    std::atomic<bool> m_bKeepAlive{false};
    std::atomic<bool> m_bScramble{false};
    Platform::CriticalSection m_ListLock;
    Platform::SocketPoller m_Poller;
};
