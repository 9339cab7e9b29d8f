// The connection's own messages (main type 1, bridge/ConnectionMessages.h):
// the dispatch handshake the bridge runs after login (the login it writes,
// the main-type permutation and the result it reads) and the handler of the
// type once the handshake is over.
#include <cstring>

#include "bridge/ConnectionMessages.h"
#include "bridge/GameClientBridge.h"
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
void LogHandshakeFatal(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, format, args...);
}

}  // namespace

// The connection's own messages after the handshake: nothing to do. (A
// result other than 0 would close the connection: Process.)
int GameClientBridge::ProcessConnectionCommand(uint8_t, CMessageReader&) { return 0; }
GAME_MESSAGE_HANDLER(eMainFuncType_Connection, GameClientBridge, ProcessConnectionCommand);

bool GameClientBridge::AcceptMainTypePermutation(CMessageReader& payload) {
    K_GUARD_BEGIN
    const int32_t length = int32_t(payload.Remaining());
    SMainTypePermutationRecord permutation;
    if (!permutation.Read(payload) || payload.Remaining() != 0) {
        LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer permutation of %d bytes, 256 expected\n", length);
        return false;
    }
    TripleDESContext* context = GetDispatchDESContext();
    if (!context) {
        LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer no dispatch key set\n");
        return false;
    }
    uint8_t map[256];
    for (int block = 0; block < int(sizeof(permutation.abyEnciphered)) / kDESBlockBytes; ++block) {
        if (!TripleDESDecryptBlock(context, permutation.abyEnciphered + 8 * block, map + 8 * block)) {
            LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer permutation cannot be deciphered\n");
            return false;
        }
    }
    // Every value must appear once, or some received main types would have
    // no inverse and others two.
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i) {
        if (seen[map[i]]) {
            LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer permutation repeats %d\n", int32_t(map[i]));
            return false;
        }
        seen[map[i]] = true;
    }
    std::memcpy(m_MainTypeMap, map, 256);
    for (int i = 0; i < 256; ++i) m_MainTypeUnmap[m_MainTypeMap[i]] = uint8_t(i);
    return true;
    K_GUARD_END(u"GameClientBridge::AcceptMainTypePermutation")
}

EConnDispResult GameClientBridge::ConnectDispatchServer(const char* ip, int port, int32_t value1, int32_t value2,
                                                        int32_t value3, int32_t value4, int32_t value5, int32_t value6) {
    K_GUARD_BEGIN
    Platform::SleepMs(kDispatchLeadSleepMs);
    CloseConnection();
    if (m_MessageService.Connect(ip, port, &m_pConnection, kDispatchConnectSteps) != 1) {
        m_pConnection = nullptr;
        LogHandshakeFatal(u"connect Dispatch server fail.\n");
        return eConnDispResult_ConnectFail;
    }

    // The login: header 04 00 01 05, unmapped, then the six values.
    KByteWriter header(m_DispatchHeader, sizeof(m_DispatchHeader));
    WriteProtoHeader(header, eDestServerType_Dispatch, eMainFuncType_Connection, SDispatchLoginRecord::kCmdType);
    const SDispatchLoginRecord login{{value1, value2, value3, value4, value5, value6}};
    CMessageWriter body;
    login.Write(body);
    if (m_pConnection->PutMessage(m_DispatchHeader, kProtoHeaderBytes, body.Data(), body.Length()) == -1) {
        LogHandshakeFatal(u"send to Dispatch Server fail.\n");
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
            LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer pProtoHeader->byDestServerType != eDestServerType_Client\n");
            message->Release();
            return eConnDispResult_Error;
        }
        message->m_nRead += kProtoHeaderBytes;
        if (header.byCmdType == SDispatchResultRecord::kCmdType) {
            SDispatchResultRecord result;
            if (!result.Read(reader)) {
                LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer result without its byte\n");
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
            LogHandshakeFatal(u"dispatch-connect error!!!\n");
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
    LogHandshakeFatal(u"GameClientBridge::ConnectDispatchServer timeout eConnDispResult_Error\n");
    return eConnDispResult_Error;
    K_GUARD_END(u"GameClientBridge::ConnectDispatchServer")
}
