/*
 * Carries messages between the game and its server connection and keeps the map from ids and names
 * to actors. Outgoing messages pass from SendGameMessage through Send to the sender, where
 * CTransportSender swaps the main type by m_MainTypeMap. Incoming ones are popped by Process,
 * swapped back by m_MainTypeUnmap and dispatched to their handler. Open must succeed before
 * SendGameMessage can reach a bridge. The message being handled stays in m_pmbRecv until
 * ReleaseRecv, which every path out of a dispatch has to reach.
 */
#include "bridge/GameClientBridge.h"

#include <cstring>

#include "engine/KEngine.h"
#include "core/KException.h"
#include "core/LogManager.h"

namespace {

template <class... A>
void LogFatal(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, format, args...);
}

// The bridge that SendGameMessage sends through: the one opened last.
GameClientBridge* s_pOpenBridge = nullptr;

}  // namespace

GameClientBridge* GameClientBridge::OpenBridge() { return s_pOpenBridge; }

// Passes on the result of Send, so a caller can also get kSendHeldBack; -1 also stands for no open
// bridge.
int SendGameMessage(const CMessageWriter& message, bool flush) {
    if (!s_pOpenBridge) return -1;
    return s_pOpenBridge->Send(message, flush);
}

GameClientBridge::GameClientBridge() {
    // Identity until the dispatch server hands over its permutation; the
    // handshake's own messages travel unmapped.
    for (int i = 0; i < 256; ++i) m_MainTypeMap[i] = m_MainTypeUnmap[i] = uint8_t(i);
}

// The pointer is cleared before Close because Close may throw before it gets that far, which would
// leave SendGameMessage with a destroyed bridge. The exception is swallowed since one leaving a
// destructor ends the program.
GameClientBridge::~GameClientBridge() {
    if (s_pOpenBridge == this) s_pOpenBridge = nullptr;
    try {
        Close();
    } catch (...) {
    }
}

// Returns 1 on success and 0 on failure. The bridge is published as the open one last, so a failed
// Open leaves the previous bridge in use.
int GameClientBridge::Open() {
    K_GUARD_BEGIN
    // A handler without its row, or a row without its handler, is a fault of
    // the build: no session starts on it (the faults are logged above).
    if (CheckRoutes(Registered()) != 0) {
        LogFatal(u"GameClientBridge::Open the message handlers do not match the routing table\n");
        return 0;
    }
    if (m_KActorHashMap.Open() == 0) {
        LogFatal(u"GameKActorHasmMap open fail.\n");
        return 0;
    }
    m_MessageService.Start();
    if (!m_MessageService.IsStarted()) {
        LogFatal(u"GameClientBridge::Open network thread did not start\n");
        return 0;
    }
    s_pOpenBridge = this;
    return 1;
    K_GUARD_END(u"GameClientBridge::Open")
}

int GameClientBridge::Close() {
    K_GUARD_BEGIN
    CloseConnection();
    // Another bridge may have been opened since; its registration must survive the closing of this
    // one.
    if (s_pOpenBridge == this) s_pOpenBridge = nullptr;
    // Stop deletes every connection of the service; nothing may keep one.
    return m_MessageService.Stop();
    K_GUARD_END(u"GameClientBridge::Close")
}

void GameClientBridge::ReleaseRecv() {
    K_GUARD_BEGIN
    if (m_pmbRecv) {
        m_pmbRecv->Release();
        m_pmbRecv = nullptr;
    }
    K_GUARD_END(u"GameClientBridge::ReleaseRecv")
}

// May be called from inside a handler. The handler's reader still works on m_pmbRecv then, so the
// message is kept and Process releases it once the handler has returned. Calling this without a
// connection is harmless, as the pointer is nulled after the first close.
void GameClientBridge::CloseConnection() {
    K_GUARD_BEGIN
    if (Dispatching() != this) ReleaseRecv();
    if (m_pConnection) {
        m_pConnection->Close();
        m_pConnection = nullptr;
    }
    K_GUARD_END(u"GameClientBridge::CloseConnection")
}

// Returns 0 when the message was put, -1 on failure and kSendHeldBack in restricted mode. The
// length test has to precede the look at bytes 2 and 3, the main type and the command.
int GameClientBridge::Send(const void* message, int32_t length, bool flush) {
    K_GUARD_BEGIN
    if (!m_pSender->IsOpen() || !message || length <= 0) return -1;
    if (length < kProtoHeaderBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"GameClientBridge::Send message of %d bytes has no header\n", length);
        return -1;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(message);
    // Compares the plain main type, because the mapping happens later, in Put. In restricted mode
    // only command 41 of the connection type goes out.
    if (m_bRestricted && !(bytes[2] == eMainFuncType_Connection && bytes[3] == 41)) {
        // Held back, not sent: a caller waiting for the answer must not
        // take it as gone out.
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                            u"GameClientBridge::Send %d/%d held back in restricted mode\n",
                                            int32_t(bytes[2]), int32_t(bytes[3]));
        return kSendHeldBack;
    }
    if (m_pSender->Put(bytes, length) == -1) return -1;
    if (flush) m_pSender->Flush();
    return 0;
    K_GUARD_END(u"GameClientBridge::Send")
}

int GameClientBridge::Send(const CMessageWriter& message, bool flush) {
    K_GUARD_BEGIN
    if (!message.Ok()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"GameClientBridge::Send message past %d bytes not sent\n", int32_t(kNetMaxMessageBytes));
        return -1;
    }
    return Send(message.Data(), message.Length(), flush);
    K_GUARD_END(u"GameClientBridge::Send")
}

int GameClientBridge::CTransportSender::Put(const uint8_t* message, int32_t length) {
    K_GUARD_BEGIN
    CMessageConnection* connection = m_Bridge.m_pConnection;
    if (!connection) return -1;
    // Mapped on a copy of the header: sending the same buffer again sends
    // the same message again.
    uint8_t header[kProtoHeaderBytes];
    std::memcpy(header, message, kProtoHeaderBytes);
    // Only byte 2 is mapped; the rest of the header and the body go out as given. If the map holds
    // 200 at index 7, a message of type 7 leaves with 200 in that byte.
    header[2] = m_Bridge.m_MainTypeMap[header[2]];
    const int put = connection->PutMessage(header, kProtoHeaderBytes, message + kProtoHeaderBytes, length - kProtoHeaderBytes);
    return put == -1 ? -1 : 0;
    K_GUARD_END(u"CTransportSender::Put")
}

void GameClientBridge::CTransportSender::Flush() {
    K_GUARD_BEGIN
    if (m_Bridge.m_pConnection) m_Bridge.m_pConnection->Flush();
    K_GUARD_END(u"CTransportSender::Flush")
}

// Answers 1 even when there is no connection to flush.
int GameClientBridge::FlushMessage() {
    K_GUARD_BEGIN
    m_pSender->Flush();
    return 1;
    K_GUARD_END(u"GameClientBridge::FlushMessage")
}

// Handles the waiting messages and returns 1 to carry on, or 0 when there is no connection or a
// message or the connection failed. In restricted mode it returns 1 without touching the queue.
int GameClientBridge::Process() {
    K_GUARD_BEGIN
    if (m_bRestricted) return 1;
    if (!m_pConnection) return 0;
    const int count = m_pConnection->GetRecvCount();
    if (count < 0) {
        CloseConnection();
        LogFatal(u"GameClientBridge::Process - 2\n");
        return 0;
    }
    // Cleared first, so that a flag left from outside this call cannot cut the loop short after
    // its first message.
    m_bDispatchEnded = false;
    // Only what waited when the frame began: a flood cannot hold one frame.
    for (int i = 0; i < count; ++i) {
        const int popped = m_pConnection->PopRecv(&m_pmbRecv);
        if (popped < 0) {
            CloseConnection();
            LogFatal(u"GameClientBridge::Process - 3\n");
            return 0;
        }
        if (popped == 0 || !m_pmbRecv) continue;

        const SPingFigures ping = m_pConnection->GetPingFigures();  // the three of one echo
        g_dNowNetworkLatency = ping.dLastRTT;
        g_dWorstNetworkLatency = ping.dMaxRTT;
        g_dBestNetworkLatency = ping.dMinRTT;

        if (m_pmbRecv->length() < uint32_t(kProtoHeaderBytes)) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"GameClientBridge::Process message of %d bytes has no header\n",
                                                int32_t(m_pmbRecv->length()));
            ReleaseRecv();
            continue;
        }
        SProtoHeader header{};
        CMessageReader headerReader(m_pmbRecv);
        ReadProtoHeader(headerReader, header);  // the length was checked above
        if (header.byDestServerType != eDestServerType_Client) {
            ReleaseRecv();
            LogFatal(u"GameClientBridge::Process - 4\n");
            return 0;
        }
        // The inverse of the mapping in Put: a received 200 becomes 7 again if the map holds 200
        // at index 7.
        const uint8_t mainType = m_MainTypeUnmap[header.yMainFuncType];
        // The plain type is written back into the message, so the buffer agrees with what is
        // dispatched. This must come before the read position moves past the header, or offset 2
        // would fall into the payload.
        m_pmbRecv->rd_ptr()[2] = mainType;
        m_pmbRecv->m_nRead += kProtoHeaderBytes;

        int result;
        // A handler's exception still travels on to the caller, but the message is released first;
        // otherwise m_pmbRecv would keep it.
        try {
            CMessageReader payload(m_pmbRecv);
            result = DispatchMessage(mainType, header.byCmdType, payload);
        } catch (...) {
            ReleaseRecv();
            throw;
        }
        if (result == kNoReceiver) {
            ReleaseRecv();
            CloseConnection();
            LogFatal(u"GameClientBridge::Process - 5\n");
            return 0;
        }
        // A nonzero result is fatal only for the connection's own type; for other types it is
        // ignored, apart from kNoReceiver above.
        if (mainType == eMainFuncType_Connection && result != 0) {
            ReleaseRecv();
            CloseConnection();
            LogFatal(u"GameClientBridge::Processcmd fail, yMainFuncType[%d], eRetvalProcessCmd[%d]\n", int32_t(mainType), result);
            return 0;
        }
        // Released before the early returns below, so none of them leaves a handled message
        // behind.
        ReleaseRecv();
        // A handler that changed the game state leaves the rest to the new
        // state: the login screens dispatch nothing, so a spawn sent after
        // the logout's answer never loads a map under them.
        if (m_bDispatchEnded) {
            m_bDispatchEnded = false;
            return 1;
        }
        // A handler that entered restricted mode leaves the rest queued.
        if (m_bRestricted) return 1;
        // A handler may have closed the connection (a logout, say).
        if (!m_pConnection) return 1;
    }
    return 1;
    K_GUARD_END(u"GameClientBridge::Process")
}

// Gives the value that travels for a plain main type, or -1 outside 0 to 255. Until a permutation
// is accepted each value maps to itself.
int GameClientBridge::EncodeMainType(int value) const {
    K_GUARD_BEGIN
    if (value < 0 || value > 255) return -1;
    return m_MainTypeMap[value];
    K_GUARD_END(u"GameClientBridge::EncodeMainType")
}

int GameClientBridge::DecodeMainType(int value) const {
    K_GUARD_BEGIN
    if (value < 0 || value > 255) return -1;
    return m_MainTypeUnmap[value];
    K_GUARD_END(u"GameClientBridge::DecodeMainType")
}

// The two halves form one 64-bit key: high 1 and low 2 give 4294967298. The high half is widened
// before the shift, since shifting a 32-bit value by 32 is undefined. Find and UnBind must build
// the key the same way to meet the same entry.
int GameClientBridge::BindKActor(uint32_t idLow, uint32_t idHigh, KActor* actor) {
    K_GUARD_BEGIN
    return m_KActorHashMap.Bind(uint64_t(idHigh) << 32 | idLow, actor);
    K_GUARD_END(u"GameClientBridge::BindKActor")
}

int GameClientBridge::BindKActor(const KBasicString& name, KActor* actor) {
    K_GUARD_BEGIN
    return m_KActorHashMap.Bind(name, actor);
    K_GUARD_END(u"GameClientBridge::BindKActor")
}

int GameClientBridge::FindKActor(uint32_t idLow, uint32_t idHigh, KActor** actor) {
    K_GUARD_BEGIN
    return m_KActorHashMap.Find(uint64_t(idHigh) << 32 | idLow, actor);
    K_GUARD_END(u"GameClientBridge::FindKActor")
}

int GameClientBridge::FindKActor(const KBasicString& name, KActor** actor) {
    K_GUARD_BEGIN
    return m_KActorHashMap.Find(name, actor);
    K_GUARD_END(u"GameClientBridge::FindKActor")
}

// Goes from name to actor and from actor to id. An unknown name, or one bound to a null actor,
// returns 0 and leaves id unwritten.
int GameClientBridge::FindObjectIdByName(const KBasicString& name, uint64_t* id) {
    K_GUARD_BEGIN
    KActor* actor = nullptr;
    if (m_KActorHashMap.Find(name, &actor) != 1 || !actor) return 0;
    return m_KActorHashMap.FindId(actor, id);
    K_GUARD_END(u"GameClientBridge::FindObjectIdByName")
}

int GameClientBridge::UnBind(uint32_t idLow, uint32_t idHigh) {
    K_GUARD_BEGIN
    return m_KActorHashMap.UnBind(uint64_t(idHigh) << 32 | idLow);
    K_GUARD_END(u"GameClientBridge::UnBind")
}

int GameClientBridge::UnBind(const KBasicString& name) {
    K_GUARD_BEGIN
    return m_KActorHashMap.UnBind(name);
    K_GUARD_END(u"GameClientBridge::UnBind")
}

void GameClientBridge::UnBindAllKActor() {
    K_GUARD_BEGIN
    m_KActorHashMap.UnBindAll();
    K_GUARD_END(u"GameClientBridge::UnBindAllKActor")
}
