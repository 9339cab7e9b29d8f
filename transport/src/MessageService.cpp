/*
 * Packs outgoing messages into blocks, splits incoming blocks back into messages, and runs the
 * network thread that moves the bytes over TCP. On the way out PutMessage fills a pending block, a
 * flush seals and queues it, and the thread sends it in SendPending. On the way in
 * ReceiveAvailable reads one block at a time, OnRecvBytes checks it, and its messages wait for
 * PopRecv. Connect needs a started service and waits for the session setup, before which
 * PutMessage refuses messages. The thread deletes the connections it holds, after their owner
 * calls Close or when the service stops.
 */
#include "MessageService.h"

#include <cstdio>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "KByteOrder.h"
#include "core/LogManager.h"
#include "NetScramble.h"
#include "PlatformClock.h"

namespace {
std::atomic<uint64_t> g_qwWireQueued{0};
std::atomic<uint64_t> g_qwWireSent{0};
std::atomic<uint64_t> g_qwWireReceived{0};

// Every connection of the process, for FlushAllConnections.
std::mutex g_LiveConnectionsMutex;
std::vector<CMessageConnection*> g_vecLiveConnections;

// Bytes of messages and blocks handled per connection in one pass, so one
// busy peer cannot starve the others.
constexpr uint32_t kPassBudgetBytes = 65536;

}  // namespace

// ---------------------------------------------------------------------------
// CMessageConnection

CMessageConnection::CMessageConnection(CMessageService* service, Platform::SocketHandle socket)
    : m_pService(service), m_Socket(socket) {
    m_pRecvBuffer = new (std::nothrow) uint8_t[kNetRecvBufferBytes];
    m_nLastFlushClock.store(Platform::TickCountMs());
    std::lock_guard<std::mutex> lock(g_LiveConnectionsMutex);
    g_vecLiveConnections.push_back(this);
}

// Leaves the live list before anything is freed, because FlushAllConnections walks that list under
// the same mutex and would otherwise reach a half-destroyed connection.
CMessageConnection::~CMessageConnection() {
    {
        std::lock_guard<std::mutex> lock(g_LiveConnectionsMutex);
        std::erase(g_vecLiveConnections, this);
    }
    if (m_Socket != Platform::kInvalidSocket) Platform::CloseSocket(m_Socket);
    if (m_pmbPending) m_pmbPending->Release();
    if (m_pmbSending) m_pmbSending->Release();
    delete[] m_pRecvBuffer;
}

// A detached connection has no socket and is not handed to the network thread. Its queued blocks
// come out through TakeSendBlock, and it is freed with DestroyDetached, since Close does not mark
// it for deletion.
CMessageConnection* CMessageConnection::CreateDetached(CMessageService* service) {
    CMessageConnection* c = new (std::nothrow) CMessageConnection(service, Platform::kInvalidSocket);
    if (c && !c->m_pRecvBuffer) {
        delete c;
        return nullptr;
    }
    if (c) c->m_bDetached = true;
    return c;
}

void CMessageConnection::DestroyDetached(CMessageConnection* connection) {
    if (connection && connection->m_bDetached) delete connection;
}

// Load and store are separate steps, so a pair needs one writer at a time; the sent pairs change
// under m_Lock. With a remainder of 1073741800 and n = 100, the sum passes 2^30 (1073741824), so
// wraps grows by one and 76 stays.
void CMessageConnection::AddTraffic(std::atomic<int32_t>& wraps, std::atomic<int32_t>& bytes, uint32_t n) {
    // Each counter is a pair: units of 2^30 bytes and a remainder below 2^30.
    int64_t v = int64_t(bytes.load()) + n;
    while (v >= (int64_t(1) << 30)) {
        v -= int64_t(1) << 30;
        wraps.fetch_add(1);
    }
    bytes.store(int32_t(v));
}

int CMessageConnection::PutMessage(const void* data, int32_t size) { return PutMessage(data, size, nullptr, 0); }

// Returns 1 when the message was taken, 0 when its arguments or size are refused, and -1 when the
// connection is closed, has no session yet or a block cannot be allocated. Taken does not mean
// sent: the message may stay in the pending block until a flush.
int CMessageConnection::PutMessage(const void* head, int32_t headSize, const void* body, int32_t bodySize) {
    Platform::ScopedLock lock(m_Lock);
    if (m_bClosed.load() || !m_bSession.load()) return -1;
    if (!head || headSize < 0 || bodySize < 0 || (bodySize > 0 && !body)) return 0;
    const int64_t total = int64_t(headSize) + bodySize;
    if (total > int64_t(kNetMaxMessageBytes)) return 0;
    const uint32_t n = uint32_t(total);

    // The 4 spare bytes are up to two for the prefix, one for the message's end mark and one for
    // the block's closing mark. The largest message still fits a fresh block: 3 + 8192 + 4 = 8199
    // of 8200 bytes.
    if (m_pmbPending && m_pmbPending->space() < n + 4) FlushLocked();
    if (!m_pmbPending) {
        m_pmbPending = CMessageBlock::Create(kNetMaxBlockBytes);
        if (!m_pmbPending) return -1;
        m_pmbPending->m_pData[0] = m_byDataKind;
        m_pmbPending->m_nWrite = kNetBlockHeadBytes;  // the length is filled at flush
    }
    AddTraffic(m_nSentMsgWraps, m_nSentMsgBytes, n);

    uint8_t prefix[2];
    KByteWriter prefixWriter(prefix, sizeof(prefix));
    // The prefix is twice the length, and its low bit tells the reader how wide it is. A length of
    // 127 gives 254, one even byte; 128 gives 257, written as the two bytes 01 01, whose odd first
    // byte announces the second. The largest length, 8192, gives 16385 and fits 16 bits.
    if (2 * n <= 254)
        prefixWriter.WriteU8(uint8_t(2 * n));
    else
        prefixWriter.WriteU16(uint16_t(2 * n + 1));
    m_pmbPending->Append(prefix, uint32_t(prefixWriter.Position()));
    m_pmbPending->Append(head, uint32_t(headSize));
    if (bodySize > 0) m_pmbPending->Append(body, uint32_t(bodySize));
    m_pmbPending->Append(&m_byEndMark, 1);

    if (m_pService && Platform::TickCountMs() - m_nLastFlushClock.load() > kNetAutoFlushMs) FlushLocked();
    return 1;
}

int CMessageConnection::Flush() {
    Platform::ScopedLock lock(m_Lock);
    m_nIdle.store(0);
    if (!m_pmbPending) return 0;
    if (m_bClosed.load()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CMessageConnection::Flush connection closed, %d unsent bytes dropped\n",
                                            int32_t(m_pmbPending->m_nWrite));
        m_pmbPending->Release();
        m_pmbPending = nullptr;
        return 0;
    }
    FlushLocked();
    return 1;
}

// The caller holds m_Lock, which keeps scrambling and queueing in one order; the peer's running
// counter depends on it. The closing mark goes in before the length is stored, because the length
// covers it. A single 5-byte message makes 3 + 1 + 5 + 1 + 1 = 11 bytes and a length field of 8.
void CMessageConnection::FlushLocked() {
    CMessageBlock* block = m_pmbPending;
    if (!block) return;
    m_pmbPending = nullptr;
    m_nIdle.store(0);
    block->Append(&m_byEndMark, 1);  // the closing mark; PutMessage kept room for it
    StoreLe16(block->m_pData + 1, block->m_nWrite - kNetBlockHeadBytes);
    AddTraffic(m_nSentBlockWraps, m_nSentBlockBytes, block->m_nWrite);
    // The length was stored before this padding, so the receiver can tell the zeros from content.
    // A block of 11 bytes becomes 12, three words, and the send counter moves on by 3. A full
    // block of 8200 bytes needs no padding.
    if (m_bScramble.load()) {
        while (block->m_nWrite % 4) block->m_pData[block->m_nWrite++] = 0;
        TransportScrambleWords(block->m_pData, block->m_nWrite / 4, &m_wSendCounter);
    }
    g_qwWireQueued.fetch_add(block->m_nWrite);
    m_SendQueue.Push(block);
    if (m_pService) {
        m_nLastFlushClock.store(Platform::TickCountMs());
        m_pService->Wake();
    }
}

// Fills in kind and length in the caller's array, then queues a copy. The size must be a multiple
// of 4, so scrambling needs no padding. The block goes straight to the send queue, ahead of
// messages still in the pending block.
int CMessageConnection::SendControlBlock(uint8_t* control, uint32_t size, bool scramble) {
    Platform::ScopedLock lock(m_Lock);
    if (m_bClosed.load() || size < 5 || size % 4) return -1;
    control[0] = eNetBlock_Control;
    StoreLe16(control + 1, size - kNetBlockHeadBytes);
    CMessageBlock* block = CMessageBlock::Create(size);
    if (!block) return -1;
    block->Append(control, size);
    if (scramble) TransportScrambleWords(block->m_pData, size / 4, &m_wSendCounter);
    g_qwWireQueued.fetch_add(size);
    m_SendQueue.Push(block);
    if (m_pService) m_pService->Wake();
    return 1;
}

int CMessageConnection::GetRecvCount() {
    if (m_bClosed.load() && !m_bClosedByNetwork.load()) return -1;
    const int32_t n = m_RecvQueue.Count();
    if (n == 0 && m_bClosed.load()) return -1;
    return n;
}

// Returns 1 with a block the caller must release, 0 when nothing waits, and -1 when closed. After
// the owner's Close that is at once; after a close by the network, the messages already received
// are handed out first. GetRecvCount follows the same rule.
int CMessageConnection::PopRecv(CMessageBlock** block) {
    if (!block) return 0;
    *block = nullptr;
    if (m_bClosed.load() && !m_bClosedByNetwork.load()) return -1;
    if (CMessageBlock* b = m_RecvQueue.Pop()) {
        *block = b;
        return 1;
    }
    return m_bClosed.load() ? -1 : 0;
}

bool CMessageConnection::WaitForRecv(uint32_t ms) {
    return m_RecvEvent.WaitUntil(ms, [this] { return GetRecvCount() != 0; });
}

// The caller must not use a service-run connection after this, since Housekeeping deletes it once
// m_bDestroy is set. A block already being sent belongs to the network thread and is left alone
// here.
void CMessageConnection::Close() {
    CMessageService* service = m_pService;
    int64_t dropped = 0;
    {
        Platform::ScopedLock lock(m_Lock);
        if (m_bDestroy.load()) return;
        if (m_pmbPending) {
            dropped += m_pmbPending->m_nWrite;
            m_pmbPending->Release();
            m_pmbPending = nullptr;
        }
        dropped += m_SendQueue.Clear();
        m_bClosed.store(true);
    }
    if (dropped > 0)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"CMessageConnection::Close %d unsent bytes dropped\n",
                                            int32_t(dropped));
    if (m_bDetached) return;
    // From here on the network thread may delete the connection at any time.
    m_bDestroy.store(true);
    if (service) service->Wake();
}

// Closes after a failure but leaves the object alive until its owner calls Close.
// m_bClosedByNetwork is set before m_bClosed, because a reader that saw only the latter would take
// this for the owner's own close and give up the messages still queued.
void CMessageConnection::CloseByNetwork(int32_t reason, int32_t error, const char16_t* why) {
    if (m_bClosed.load()) return;
    // Logged before the close shows, so whoever sees the close finds its line.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMessageConnection closed: %s (reason %d, error %d)\n", why,
                                        reason, error);
    m_nCloseReason.store(reason);
    m_nLastError.store(error);
    m_bClosedByNetwork.store(true);
    int64_t dropped = 0;
    {
        Platform::ScopedLock lock(m_Lock);
        m_bClosed.store(true);
        if (m_pmbSending) {
            dropped += m_pmbSending->m_nWrite - m_nSendingOffset;
            m_pmbSending->Release();
            m_pmbSending = nullptr;
            m_nSendingOffset = 0;
        }
        dropped += m_SendQueue.Clear();
    }
    // The peer sees the close at once; the object itself waits for its owner.
    if (m_Socket != Platform::kInvalidSocket) {
        Platform::CloseSocket(m_Socket);
        m_Socket = Platform::kInvalidSocket;
    }
    if (dropped > 0)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMessageConnection closed: %d unsent bytes dropped\n",
                                            int32_t(dropped));
    Signal();
}

void CMessageConnection::ResetRecvState() {
    m_nRecvState = 0;
    m_nRecvFill = 0;
    m_nBlockLength = 0;
}

// Asks for 4 bytes first, exactly one scramble word, then for the rest of the block and no more.
// Stopping there matters because a session setup can switch scrambling for the block that follows.
// With a length of 8 the block has 11 bytes, 12 when scrambled, so the second request is for 7 or
// 8.
uint32_t CMessageConnection::RecvWanted() const {
    if (m_bClosed.load()) return 0;
    if (m_nRecvState == 0) return 4 - m_nRecvFill;
    uint32_t total = kNetBlockHeadBytes + m_nBlockLength;
    if (m_bScramble.load()) total = (total + 3) & ~3u;
    return total - m_nRecvFill;
}

bool CMessageConnection::OnRecvBytes(uint32_t n) {
    if (m_bClosed.load()) return false;
    const uint32_t wanted = RecvWanted();
    if (n == 0) return true;
    if (n > wanted) {
        CloseByNetwork(eClose_Malformed, 0, u"more bytes than the block lacks");
        return false;
    }
    m_nRecvFill += n;
    if (n < wanted) return true;

    const bool scramble = m_bScramble.load();
    if (m_nRecvState == 0) {
        // The head and the first content byte: enough to know the block.
        if (scramble) TransportDescrambleWords(m_pRecvBuffer, 1, &m_wRecvCounter);
        const uint8_t kind = m_pRecvBuffer[0];
        const uint32_t length = LoadLe16(m_pRecvBuffer + 1);
        if (kind != eNetBlock_Control && kind != eNetBlock_Data) {
            CloseByNetwork(eClose_Malformed, 0, u"block of unknown kind");
            return false;
        }
        // RecvWanted relies on this minimum. Unscrambled, a length of 1 would make a 4-byte block
        // and leave 0 bytes to ask for, and a length of 0 would take the unsigned subtraction 3 -
        // 4 below zero.
        if (length < kNetMinBlockContent) {
            // The rest of such a block cannot be read (the head already
            // holds more than it announces): a receive failure. Nothing more
            // is read.
            CloseByNetwork(eClose_RecvFailed, 0, u"block length under 2");
            return false;
        }
        if (length > kNetMaxBlockContent) {
            // Too long for the receive buffer: closed before any read of
            // the rest, without a reason code.
            CloseByNetwork(eClose_None, 0, u"block length past 8200");
            return false;
        }
        m_nBlockLength = length;
        m_nRecvState = 1;
        return true;
    }

    // The first word was descrambled with the head; doing it twice would corrupt it and put the
    // counter out of step. A padded block of 12 bytes has (12 - 4) / 4 = 2 words left.
    if (scramble) TransportDescrambleWords(m_pRecvBuffer + 4, (m_nRecvFill - 4) / 4, &m_wRecvCounter);
    const uint32_t size = kNetBlockHeadBytes + m_nBlockLength;  // padding dropped
    const bool good = SplitReceivedBlock(m_pRecvBuffer, size);
    ResetRecvState();
    if (!good) {
        if (!m_bClosed.load()) CloseByNetwork(eClose_Malformed, 0, u"malformed block");
        return false;
    }
    return true;
}

// Works in passes: find each message's offset and length, copy them all into blocks of their own,
// then queue them. A failure in the first two passes returns false with nothing queued.
bool CMessageConnection::SplitReceivedBlock(const uint8_t* block, uint32_t size) {
    if (size < kNetBlockHeadBytes + kNetMinBlockContent) return false;
    AddTraffic(m_nRecvBlockWraps, m_nRecvBlockBytes, size);
    if (block[0] == eNetBlock_Control) return HandleControlBlock(block, size);
    if (block[0] != eNetBlock_Data) return false;

    // Check the whole block before handing out any of it: messages of a
    // block that turns out malformed are never delivered.
    const uint32_t last = size - 1;  // the closing mark
    if (block[last] != kNetEndMark) return false;
    m_SplitScratch.clear();
    // Every message, its prefix and its own mark lie before the closing mark.
    KByteReader messages(block, last);
    messages.Seek(kNetBlockHeadBytes);
    while (messages.Remaining() > 0) {
        uint32_t prefix = messages.Current()[0];
        // The peek decides the width: an even byte such as 0A is the whole prefix and means 5
        // bytes, while 01 01 reads as 257 and means 128.
        if (prefix & 1) {
            uint16_t wide = 0;
            if (!messages.ReadU16(wide)) return false;
            prefix = wide;
        } else {
            messages.Skip(1);
        }
        const uint32_t n = prefix >> 1;
        const uint32_t pos = uint32_t(messages.Position());
        uint8_t mark = 0;
        if (n > kNetMaxMessageBytes || !messages.Skip(n) || !messages.ReadU8(mark) || mark != kNetEndMark) return false;
        m_SplitScratch.push_back(pos);
        m_SplitScratch.push_back(n);
    }
    if (m_SplitScratch.empty()) return false;

    std::vector<CMessageBlock*> made;
    made.reserve(m_SplitScratch.size() / 2);
    for (size_t i = 0; i < m_SplitScratch.size(); i += 2) {
        const uint32_t n = m_SplitScratch[i + 1];
        CMessageBlock* mb = CMessageBlock::Create(n);
        if (!mb) {
            for (CMessageBlock* b : made) b->Release();
            return false;
        }
        mb->Append(block + m_SplitScratch[i], n);
        made.push_back(mb);
    }
    for (CMessageBlock* mb : made) {
        // Counted before the push, because a reader on another thread may pop and release the
        // block as soon as it is queued.
        AddTraffic(m_nRecvMsgWraps, m_nRecvMsgBytes, mb->m_nWrite);
        m_RecvQueue.Push(mb);
    }
    Signal();
    return true;
}

bool CMessageConnection::HandleControlBlock(const uint8_t* block, uint32_t size) {
    const uint8_t subtype = block[4];
    switch (subtype) {
    case eNetControl_KeepAlive:
        if (size != kNetKeepAliveBytes) return false;
        m_nSilence = 0;
        return true;
    case eNetControl_SessionSetup:
        if (size != kNetSessionSetupBytes) return false;
        ApplySessionSetup(block[5] != 0, block[6] != 0, LoadLe16(block + 8), LoadLe16(block + 10));
        return true;
    case eNetControl_Ping: {
        if (size != kNetPingBytes) return false;
        // Byte 5 tells a request (0) from an echo. A request goes back with its clock in bytes 8
        // to 11 unchanged, so the two sides' clocks need not agree.
        if (block[5] == 0) {
            uint8_t echo[kNetPingBytes];
            std::memcpy(echo, block, kNetPingBytes);
            echo[5] = 1;
            SendControlBlock(echo, kNetPingBytes, m_bScramble.load());
        } else {
            // The clock now, not as the pass that waited for this echo
            // found it before its wait.
            const uint32_t now = m_pService ? m_pService->TickNetworkClock() : 0;
            // The unsigned difference stays right when the millisecond clock wraps. A ping stamped
            // 5000 whose echo arrives at 5040 gives 40 ms, stored as 0.04 seconds.
            const double rtt = double(uint32_t(now - LoadLe32(block + 8))) * 0.001;
            std::lock_guard<std::mutex> lock(m_PingLock);
            m_PingFigures.dLastRTT = rtt;
            if (rtt > m_PingFigures.dMaxRTT) m_PingFigures.dMaxRTT = rtt;
            if (rtt < m_PingFigures.dMinRTT) m_PingFigures.dMinRTT = rtt;
        }
        return true;
    }
    default:
        return false;
    }
}

// m_bSession is set last, because PutMessage accepts messages once it shows, and they need the
// scramble switch and counter from this block. The send counter is written under m_Lock since
// senders advance it there.
void CMessageConnection::ApplySessionSetup(bool keepAlive, bool scramble, uint16_t recvCounter, uint16_t sendCounter) {
    {
        Platform::ScopedLock lock(m_Lock);
        m_wSendCounter = sendCounter & kScrambleCounterMask;
    }
    m_wRecvCounter = recvCounter & kScrambleCounterMask;
    m_bKeepAlive.store(keepAlive);
    m_bScramble.store(scramble);
    if (m_pService) {
        m_pService->m_bKeepAlive.store(keepAlive);
        m_pService->m_bScramble.store(scramble);
    }
    m_bSession.store(true);
    Signal();
}

CMessageBlock* CMessageConnection::TakeSendBlock() { return m_bDetached ? m_SendQueue.Pop() : nullptr; }

bool CMessageConnection::WantsWrite() {
    return m_pmbSending != nullptr || m_SendQueue.Count() > 0;
}

// Sends until the queue is empty, the socket would block or the pass budget is spent. A partly
// sent block keeps its place in m_nSendingOffset for the next pass.
bool CMessageConnection::SendPending() {
    uint32_t budget = kPassBudgetBytes;
    while (budget > 0 && !m_bClosed.load()) {
        if (!m_pmbSending) {
            m_pmbSending = m_SendQueue.Pop();
            m_nSendingOffset = 0;
            if (!m_pmbSending) return true;
        }
        const uint32_t chunk = std::min(kNetMaxSendChunk, m_pmbSending->m_nWrite - m_nSendingOffset);
        const Platform::SocketIoResult r = Platform::SocketSend(m_Socket, m_pmbSending->m_pData + m_nSendingOffset, chunk);
        if (r.status == Platform::SocketIo::WouldBlock) {
            // Nothing went out although there was something to send: the
            // socket would block; the block waits for the next pass.
            if (budget == kPassBudgetBytes) std::fputs("WSAGetLastError() != WSAEWOULDBLOCK Send continue.....\n", stdout);
            return true;
        }
        if (r.status != Platform::SocketIo::Done) {
            CloseByNetwork(eClose_SendFailed, r.error, u"send failed");
            return false;
        }
        m_nSendingOffset += uint32_t(r.bytes);
        g_qwWireSent.fetch_add(uint64_t(r.bytes));
        // A send may exceed what is left of the budget: with 1296 left and 1460 sent, the clamp
        // ends at 0 where a plain subtraction would wrap to a huge value.
        budget -= std::min<uint32_t>(budget, uint32_t(r.bytes));
        if (m_nSendingOffset >= m_pmbSending->m_nWrite) {
            m_pmbSending->Release();
            m_pmbSending = nullptr;
            m_nSendingOffset = 0;
        }
    }
    return !m_bClosed.load();
}

bool CMessageConnection::ReceiveAvailable() {
    uint32_t budget = kPassBudgetBytes;
    while (budget > 0 && !m_bClosed.load()) {
        const uint32_t want = RecvWanted();
        const Platform::SocketIoResult r = Platform::SocketRecv(m_Socket, RecvWritePtr(), want);
        if (r.status == Platform::SocketIo::WouldBlock) {
            // Reported readable yet nothing to read: kept for the next pass.
            if (budget == kPassBudgetBytes) std::fputs("WSAGetLastError() != WSAEWOULDBLOCK Recv continue.....\n", stdout);
            return true;
        }
        if (r.status == Platform::SocketIo::Closed) {
            CloseByNetwork(eClose_RecvFailed, 0, u"peer closed the connection");
            return false;
        }
        if (r.status != Platform::SocketIo::Done) {
            CloseByNetwork(eClose_RecvFailed, r.error, u"receive failed");
            return false;
        }
        m_nSilence = 0;
        budget -= std::min<uint32_t>(budget, uint32_t(r.bytes));
        const bool kept = OnRecvBytes(uint32_t(r.bytes));
        g_qwWireReceived.fetch_add(uint64_t(r.bytes));  // after its messages were queued
        if (!kept) return false;
    }
    return !m_bClosed.load();
}

// Holding the list mutex keeps connections from being destroyed during the walk. Each connection's
// m_Lock is taken inside it, so code holding m_Lock must not ask for this mutex.
int FlushAllConnections() {
    std::lock_guard<std::mutex> lock(g_LiveConnectionsMutex);
    int flushed = 0;
    for (CMessageConnection* connection : g_vecLiveConnections) flushed += connection->FlushIfOpen();
    return flushed;
}

int CMessageConnection::FlushIfOpen() {
    Platform::ScopedLock lock(m_Lock);
    if (!m_pmbPending || m_bClosed.load()) return 0;
    FlushLocked();
    return 1;
}

SWireTotals GetWireTotals() {
    SWireTotals totals;
    totals.qwQueued = g_qwWireQueued.load();
    totals.qwSent = g_qwWireSent.load();
    totals.qwReceived = g_qwWireReceived.load();
    return totals;
}

// ---------------------------------------------------------------------------
// CMessageService

CMessageService::CMessageService() : m_nClockReading(Platform::TickCountMs()) {}

CMessageService::~CMessageService() {
    if (m_bStarted.load()) Stop();
    if (m_Socket != Platform::kInvalidSocket) Platform::CloseSocket(m_Socket);
}

// Moves the network clock on by the platform clock's time since the last
// reading. The network thread reads it at the top of each pass and again
// when a ping echo arrives, so an echo reads the time it arrived.
uint32_t CMessageService::TickNetworkClock() {
    const uint32_t now = Platform::TickCountMs();
    const uint32_t elapsed = now - m_nClockReading;
    m_nClockReading = now;
    return m_nClock.fetch_add(elapsed) + elapsed;
}

void CMessageService::Start() {
    if (m_bStarted.load()) return;
    if (!m_Poller.IsValid()) {
        CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, u"CMessageService::Start cannot create the socket poller\n");
        return;
    }
    m_bStop.store(false);
    m_bStopped.store(false);
    if (!m_hThread.Start([this] { TCPRecvSendThread(); })) {
        CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, u"CMessageService::Start cannot start the network thread\n");
        return;
    }
    m_bStarted.store(true);
}

// The flag is set before the wake so that the woken thread finds it and leaves its loop. The
// thread deletes its connections on the way out, so pointers to them are dead once the join
// returns.
int CMessageService::Stop() {
    if (!m_bStarted.load()) return -1;
    if (m_Socket != Platform::kInvalidSocket) {
        Platform::CloseSocket(m_Socket);
        m_Socket = Platform::kInvalidSocket;
    }
    m_bStop.store(true);
    m_Poller.Wake();
    m_hThread.Join();
    m_bStarted.store(false);
    return 0;
}

// Returns 1 with a connection whose session is set up, -1 for a bad port or a failed TCP connect,
// and -3 when 'connection' is null or no session came about.
int CMessageService::Connect(const char* ip, int port, CMessageConnection** connection, int steps) {
    if (connection) *connection = nullptr;
    m_bListening.store(false);
    if (m_Socket != Platform::kInvalidSocket) {
        Platform::CloseSocket(m_Socket);
        m_Socket = Platform::kInvalidSocket;
    }
    m_bScramble.store(false);
    if (!connection) return -3;
    if (port < 0 || port > 65535) return -1;

    Platform::SocketOptions options;
    options.noDelay = true;
    options.sendBufferBytes = kNetSocketBufferBytes;
    options.recvBufferBytes = kNetSocketBufferBytes;
    int error = 0;
    m_Socket = Platform::TcpConnect(ip, uint16_t(port), options, &error);
    if (m_Socket == Platform::kInvalidSocket) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMessageService::Connect %s:%d failed, error %d\n",
                                            ip ? ip : "", port, error);
        return -1;
    }
    if (CreateConnection(connection, steps) != 1) {
        if (m_Socket != Platform::kInvalidSocket) {
            Platform::CloseSocket(m_Socket);
            m_Socket = Platform::kInvalidSocket;
        }
        return -3;
    }
    return 1;
}

// Hands a new connection to the network thread and blocks until the session setup arrives, the
// connection closes or steps * 10 ms pass; 300 steps wait up to 3000 ms.
int CMessageService::CreateConnection(CMessageConnection** connection, int steps) {
    if (!connection) return -1;
    *connection = nullptr;
    if (!m_bStarted.load()) return -1;
    CMessageConnection* c = new (std::nothrow) CMessageConnection(this, m_Socket);
    if (!c) return -1;
    if (!c->m_pRecvBuffer) {
        c->m_Socket = Platform::kInvalidSocket;  // the caller still owns the socket
        delete c;
        return -1;
    }
    m_Socket = Platform::kInvalidSocket;
    {
        Platform::ScopedLock lock(m_ListLock);
        m_NewConnections.push_back(c);
    }
    m_Poller.Wake();
    const uint32_t waitMs = steps > 0 ? uint32_t(steps) * 10u : 0u;
    c->m_RecvEvent.WaitUntil(waitMs, [c] { return c->m_bSession.load() || c->m_bClosed.load(); });
    if (c->m_bSession.load() && !c->m_bClosed.load()) {
        *connection = c;
        return 1;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMessageService::CreateConnection no session setup within %d waits\n",
                                        steps);
    // Closed, not deleted: the network thread may already hold this connection, and it does the
    // deleting.
    c->Close();
    return -1;
}

void CMessageService::Housekeeping(std::vector<CMessageConnection*>& held, uint32_t elapsed) {
    for (size_t i = 0; i < held.size();) {
        CMessageConnection* c = held[i];
        // The owner has let go of the connection, so it can be deleted here. After the erase the
        // next one sits at index i, which is why i does not advance.
        if (c->m_bDestroy.load()) {
            if (c->m_pmbSending && c->m_nSendingOffset < c->m_pmbSending->m_nWrite)
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"CMessageConnection deleted, %d unsent bytes dropped\n",
                                                    int32_t(c->m_pmbSending->m_nWrite - c->m_nSendingOffset));
            delete c;
            held.erase(held.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
        c->m_nIdle.fetch_add(elapsed);
        c->m_nSilence += elapsed;
        c->m_nPingTimer += elapsed;
        c->m_nConnectedTime += elapsed;
        if (c->m_bClosed.load() || !c->m_bSession.load()) continue;
        // m_nIdle is cleared by a flush or a keep-alive, not by pings, so a connection that only
        // pings still sends keep-alives.
        if (c->m_bKeepAlive.load() && !m_bListening.load() && c->m_nIdle.load() > kNetKeepAliveIdleMs) {
            uint8_t keepAlive[kNetKeepAliveBytes] = {0, 0, 0, 0, eNetControl_KeepAlive, 0, 0, 0};
            c->SendControlBlock(keepAlive, kNetKeepAliveBytes, c->m_bScramble.load());
            c->m_nIdle.store(0);
        }
        // The test is strict: with rounds of exactly 200 ms the timer reads 2000 after ten rounds,
        // and the ping leaves on the eleventh, at 2200.
        if (!m_bListening.load() && c->m_nPingTimer > kNetPingIntervalMs) {
            uint8_t ping[kNetPingBytes] = {0, 0, 0, 0, eNetControl_Ping, 0, 0, 0};
            StoreLe32(ping + 8, m_nClock.load());
            c->SendControlBlock(ping, kNetPingBytes, c->m_bScramble.load());
            c->m_nPingTimer = 0;
        }
    }
}

// Connections in 'held' are deleted only on this thread, in Housekeeping or after the loop, so one
// that is polled stays valid for the rest of the pass.
void CMessageService::TCPRecvSendThread() {
    std::vector<CMessageConnection*> held;
    std::vector<CMessageConnection*> polled;
    std::vector<Platform::PollEntry> entries;
    m_nClockReading = Platform::TickCountMs();
    uint32_t passClock = m_nClock.load();
    uint32_t accumulator = 0;

    while (!m_bStop.load()) {
        // Time that echoes moved the clock on during the last pass counts
        // in this one.
        const uint32_t clock = TickNetworkClock();
        const uint32_t elapsed = clock - passClock;
        passClock = clock;
        accumulator += elapsed;
        if (accumulator >= kNetHousekeepingMs) {
            // The timers get exactly the time that passed since the last
            // round, however late this one comes.
            Housekeeping(held, accumulator);
            accumulator = 0;
        }

        {
            Platform::ScopedLock lock(m_ListLock);
            for (auto it = m_NewConnections.rbegin(); it != m_NewConnections.rend(); ++it) held.push_back(*it);
            m_NewConnections.clear();
            m_nActive.store(int32_t(held.size()));
        }

        entries.clear();
        polled.clear();
        for (CMessageConnection* c : held) {
            if (c->m_bClosed.load() || c->m_Socket == Platform::kInvalidSocket) continue;
            Platform::PollEntry e;
            e.socket = c->m_Socket;
            e.wantRead = true;
            // Write readiness is asked for only with data waiting; an idle socket is usually
            // writable and would end the wait at once, turning the loop into a busy one.
            e.wantWrite = c->WantsWrite();
            entries.push_back(e);
            polled.push_back(c);
        }
        // Waits just until the next housekeeping round is due: with 150 ms accumulated the wait is
        // 50 ms.
        const int timeout = int(kNetHousekeepingMs - std::min(accumulator, kNetHousekeepingMs));
        m_Poller.Wait(entries, std::max(timeout, 1));

        for (size_t i = 0; i < polled.size(); ++i) {
            CMessageConnection* c = polled[i];
            if (c->m_bClosed.load()) continue;
            if (entries[i].readable || entries[i].hangup) {
                if (!c->ReceiveAvailable()) continue;
            }
            // Tried without looking at the write flag, so a block queued during the wait or by the
            // receive just above, such as a ping echo, can go out in this pass.
            c->SendPending();
        }
    }

    {
        // Connections handed over since the last pass are not in 'held' yet and would be missed by
        // the deletion below.
        Platform::ScopedLock lock(m_ListLock);
        for (CMessageConnection* c : m_NewConnections) held.push_back(c);
        m_NewConnections.clear();
    }
    for (CMessageConnection* c : held) delete c;
    m_nActive.store(0);
    m_bStopped.store(true);
    std::fputs("TCPRecvSendThread thread close...\n", stdout);
    std::fflush(stdout);
}
