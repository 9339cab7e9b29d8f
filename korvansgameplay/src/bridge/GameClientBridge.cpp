#include "bridge/GameClientBridge.h"

#include <cstring>

#include "bridge/ConnectionMessages.h"
#include "engine/KEngine.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformThread.h"
#include "TripleDES.h"

namespace {

constexpr int kDispatchConnectSteps = 10000;  // 10 ms waits for the session setup
constexpr int kDispatchTries = 10;
constexpr uint32_t kDispatchTryWaitMs = 1000;
constexpr uint32_t kDispatchLeadSleepMs = 2000;

template <class... A>
void LogFatal(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, format, args...);
}

// The bridge that SendGameMessage sends through: the one opened last.
GameClientBridge* s_pOpenBridge = nullptr;

}  // namespace

// The connection's own messages after the handshake: nothing to do. (A
// result other than 0 would close the connection: Process.)
int GameClientBridge::ProcessConnectionCommand(uint8_t, CMessageReader&) { return 0; }
GAME_MESSAGE_HANDLER(eMainFuncType_Connection, GameClientBridge, ProcessConnectionCommand);

GameClientBridge* GameClientBridge::OpenBridge() { return s_pOpenBridge; }

int SendGameMessage(const CMessageWriter& message, bool flush) {
    if (!s_pOpenBridge) return -1;
    return s_pOpenBridge->Send(message, flush);
}

GameClientBridge::GameClientBridge() {
    // Identity until the dispatch server hands over its permutation; the
    // handshake's own messages travel unmapped.
    for (int i = 0; i < 256; ++i) m_MainTypeMap[i] = m_MainTypeUnmap[i] = uint8_t(i);
}

GameClientBridge::~GameClientBridge() {
    if (s_pOpenBridge == this) s_pOpenBridge = nullptr;
    try {
        Close();
    } catch (...) {
    }
}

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
    if (s_pOpenBridge == this) s_pOpenBridge = nullptr;
    // Stop deletes every connection of the service; nothing may keep one.
    return m_MessageService.Stop();
    K_GUARD_END(u"GameClientBridge::Close")
}

void GameClientBridge::ReleaseRecv() {
    if (m_pmbRecv) {
        m_pmbRecv->Release();
        m_pmbRecv = nullptr;
    }
}

void GameClientBridge::CloseConnection() {
    K_GUARD_BEGIN
    if (Dispatching() != this) ReleaseRecv();
    if (m_pConnection) {
        m_pConnection->Close();
        m_pConnection = nullptr;
    }
    K_GUARD_END(u"GameClientBridge::CloseConnection")
}

bool GameClientBridge::AcceptMainTypePermutation(CMessageReader& payload) {
    const int32_t length = int32_t(payload.Remaining());
    SMainTypePermutationRecord permutation;
    if (!permutation.Read(payload) || payload.Remaining() != 0) {
        LogFatal(u"GameClientBridge::ConnectDispatchServer permutation of %d bytes, 256 expected\n", length);
        return false;
    }
    TripleDESContext* context = GetDispatchDESContext();
    if (!context) {
        LogFatal(u"GameClientBridge::ConnectDispatchServer no dispatch key set\n");
        return false;
    }
    uint8_t map[256];
    for (int block = 0; block < int(sizeof(permutation.abyEnciphered)) / kDESBlockBytes; ++block) {
        if (!TripleDESDecryptBlock(context, permutation.abyEnciphered + 8 * block, map + 8 * block)) {
            LogFatal(u"GameClientBridge::ConnectDispatchServer permutation cannot be deciphered\n");
            return false;
        }
    }
    // Every value must appear once, or some received main types would have
    // no inverse and others two.
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i) {
        if (seen[map[i]]) {
            LogFatal(u"GameClientBridge::ConnectDispatchServer permutation repeats %d\n", int32_t(map[i]));
            return false;
        }
        seen[map[i]] = true;
    }
    std::memcpy(m_MainTypeMap, map, 256);
    for (int i = 0; i < 256; ++i) m_MainTypeUnmap[m_MainTypeMap[i]] = uint8_t(i);
    return true;
}

EConnDispResult GameClientBridge::ConnectDispatchServer(const char* ip, int port, int32_t value1, int32_t value2,
                                                        int32_t value3, int32_t value4, int32_t value5, int32_t value6) {
    K_GUARD_BEGIN
    Platform::SleepMs(kDispatchLeadSleepMs);
    CloseConnection();
    if (m_MessageService.Connect(ip, port, &m_pConnection, kDispatchConnectSteps) != 1) {
        m_pConnection = nullptr;
        LogFatal(u"connect Dispatch server fail.\n");
        return eConnDispResult_ConnectFail;
    }

    // The login: header 04 00 01 05, unmapped, then the six values.
    KByteWriter header(m_DispatchHeader, sizeof(m_DispatchHeader));
    WriteProtoHeader(header, eDestServerType_Dispatch, eMainFuncType_Connection, SDispatchLoginRecord::kCmdType);
    const SDispatchLoginRecord login{{value1, value2, value3, value4, value5, value6}};
    CMessageWriter body;
    login.Write(body);
    if (m_pConnection->PutMessage(m_DispatchHeader, kProtoHeaderBytes, body.Data(), body.Length()) == -1) {
        LogFatal(u"send to Dispatch Server fail.\n");
        return eConnDispResult_SendFail;
    }
    m_pConnection->Flush();

    // Each try looks at one message. A try waits up to a second for one to
    // arrive and goes on as soon as one is there.
    for (int attempt = 0; attempt < kDispatchTries; ++attempt) {
        if (m_pConnection->GetRecvCount() == 0) m_pConnection->WaitForRecv(kDispatchTryWaitMs);
        const int count = m_pConnection->GetRecvCount();
        if (count < 0) break;
        if (count == 0) continue;
        CMessageBlock* message = nullptr;
        if (m_pConnection->PopRecv(&message) != 1 || !message) continue;
        CMessageReader reader(message);
        SProtoHeader header{};
        if (!ReadProtoHeader(reader, header) || header.byDestServerType != eDestServerType_Client ||
            header.yMainFuncType != eMainFuncType_Connection) {
            LogFatal(u"GameClientBridge::ConnectDispatchServer pProtoHeader->byDestServerType != eDestServerType_Client\n");
            message->Release();
            return eConnDispResult_Error;
        }
        message->m_nRead += kProtoHeaderBytes;
        if (header.byCmdType == SDispatchResultRecord::kCmdType) {
            SDispatchResultRecord result;
            if (!result.Read(reader)) {
                LogFatal(u"GameClientBridge::ConnectDispatchServer result without its byte\n");
                message->Release();
                CloseConnection();
                return eConnDispResult_Error;
            }
            message->Release();
            if (result.byAccepted == 1) {
                // A success, so not at the fatal level the failures use:
                // a log watcher takes a fatal line for a failed run.
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"dispatch-connect success\n");
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, u"=========================================\n");
                return eConnDispResult_Success;
            }
            LogFatal(u"dispatch-connect error!!!\n");
            CloseConnection();
            return eConnDispResult_Refused;
        }
        if (header.byCmdType == SMainTypePermutationRecord::kCmdType) {
            const bool ok = AcceptMainTypePermutation(reader);
            message->Release();
            if (!ok) {
                CloseConnection();
                return eConnDispResult_Error;
            }
            continue;
        }
        message->Release();  // anything else is ignored
    }
    LogFatal(u"GameClientBridge::ConnectDispatchServer timeout eConnDispResult_Error\n");
    return eConnDispResult_Error;
    K_GUARD_END(u"GameClientBridge::ConnectDispatchServer")
}

int GameClientBridge::Send(const void* message, int32_t length, bool flush) {
    K_GUARD_BEGIN
    if (!m_pSender->IsOpen() || !message || length <= 0) return -1;
    if (length < kProtoHeaderBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"GameClientBridge::Send message of %d bytes has no header\n", length);
        return -1;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(message);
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
    if (!message.Ok()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"GameClientBridge::Send message past %d bytes not sent\n", int32_t(kNetMaxMessageBytes));
        return -1;
    }
    return Send(message.Data(), message.Length(), flush);
}

int GameClientBridge::CTransportSender::Put(const uint8_t* message, int32_t length) {
    CMessageConnection* connection = m_Bridge.m_pConnection;
    if (!connection) return -1;
    // Mapped on a copy of the header: sending the same buffer again sends
    // the same message again.
    uint8_t header[kProtoHeaderBytes];
    std::memcpy(header, message, kProtoHeaderBytes);
    header[2] = m_Bridge.m_MainTypeMap[header[2]];
    const int put = connection->PutMessage(header, kProtoHeaderBytes, message + kProtoHeaderBytes, length - kProtoHeaderBytes);
    return put == -1 ? -1 : 0;
}

void GameClientBridge::CTransportSender::Flush() {
    if (m_Bridge.m_pConnection) m_Bridge.m_pConnection->Flush();
}

int GameClientBridge::FlushMessage() {
    K_GUARD_BEGIN
    m_pSender->Flush();
    return 1;
    K_GUARD_END(u"GameClientBridge::FlushMessage")
}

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
        const uint8_t mainType = m_MainTypeUnmap[header.yMainFuncType];
        m_pmbRecv->rd_ptr()[2] = mainType;
        m_pmbRecv->m_nRead += kProtoHeaderBytes;

        int result;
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
        if (mainType == eMainFuncType_Connection && result != 0) {
            ReleaseRecv();
            CloseConnection();
            LogFatal(u"GameClientBridge::Processcmd fail, yMainFuncType[%d], eRetvalProcessCmd[%d]\n", int32_t(mainType), result);
            return 0;
        }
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

int GameClientBridge::EncodeMainType(int value) const {
    if (value < 0 || value > 255) return -1;
    return m_MainTypeMap[value];
}

int GameClientBridge::DecodeMainType(int value) const {
    if (value < 0 || value > 255) return -1;
    return m_MainTypeUnmap[value];
}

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
