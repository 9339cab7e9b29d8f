// The bridge's handlers of world objects: spawning and destroying them, game
// information and the game clock, information updates and instance notices.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"
#include "world/KGhostManager.h"
#include "world/MapManager.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "PlatformClock.h"
#include "PlatformThread.h"

int GameClientBridge::ProcessSpawnCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Spawn, GameClientBridge, ProcessSpawnCommand)

int GameClientBridge::ProcessDestroyKActorCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_DestroyKActor, GameClientBridge, ProcessDestroyKActorCommand)

int GameClientBridge::ProcessGameInfoCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_GameInfo, GameClientBridge, ProcessGameInfoCommand)

int GameClientBridge::ProcessUpdateInfoCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_UpdateInfo, GameClientBridge, ProcessUpdateInfoCommand)

int GameClientBridge::ProcessInstanceCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Instance, GameClientBridge, ProcessInstanceCommand)

namespace {

// The login player's spawn record: 872 bytes after the 8-byte id.
constexpr size_t kSpawnLoginPlayerRecordBytes = 872;

}  // namespace

// Blocks the calling thread until the login player's spawn message arrives, then loads the map's
// level, spawns the pawn and binds it to its id. Returns 1 on success, 0 on failure and -1 without
// a connection; *mainPlayer is null unless the result is 1.
int GameClientBridge::ProcessSpawnKPlayer(KPlayerBase** mainPlayer) {
    K_GUARD_BEGIN
    if (mainPlayer) *mainPlayer = nullptr;
    if (!m_pConnection) return -1;
    CLogManager* log = CLogManager::Instance();
    const uint32_t start = Platform::TickCountMs();
    for (;;) {
        const int count = m_pConnection->GetRecvCount();
        if (count < 0) {
            CloseConnection();
            log->LogMessage(LOG_ERROR, kLogCategory, u"recv error\n");
            return 0;
        }
        if (count == 0) {
            // The wait is measured from entry and is not renewed by messages that are dropped
            // below. Unsigned subtraction keeps the elapsed time right when the counter wraps:
            // from 0xFFFFFFF0 to 0x10 is 32 ms.
            if (Platform::TickCountMs() - start >= kSpawnWaitMs) {
                log->LogMessage(LOG_ERROR, kLogCategory, u"ProcessSpawnKPlayer no Spawn within %d ms\n",
                                int32_t(kSpawnWaitMs));
                return 0;
            }
            // Gives up the processor between polls, which would otherwise spin at full load while
            // the queue is empty.
            Platform::SleepMs(1);
            continue;
        }
        const int popped = m_pConnection->PopRecv(&m_pmbRecv);
        if (popped < 0) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"ProcessSpawnKPlayer Recv error\n");
            ReleaseRecv();
            CloseConnection();
            return 0;
        }
        if (popped == 0 || !m_pmbRecv) continue;
        // A message too short to hold a header is dropped and the wait goes on. A complete header
        // with the wrong destination or command ends the attempt instead.
        if (m_pmbRecv->length() < uint32_t(kProtoHeaderBytes)) {
            ReleaseRecv();
            continue;
        }
        SProtoHeader header{};
        CMessageReader headerReader(m_pmbRecv);
        ReadProtoHeader(headerReader, header);
        if (header.byDestServerType != eDestServerType_Client) {
            ReleaseRecv();
            log->LogMessage(LOG_ERROR, kLogCategory, u"GameClientBridge::Process - 4\n");
            return 0;
        }
        // The header carries a mapped main type, so it has to go through m_MainTypeUnmap before it
        // can be compared with the eMainFuncType values.
        const uint8_t mainType = m_MainTypeUnmap[header.yMainFuncType];
        // Moves the message's own read position past the header, so that the payload reader
        // created below starts at the body.
        m_pmbRecv->m_nRead += kProtoHeaderBytes;
        if (mainType != eMainFuncType_Spawn || header.byCmdType != 0) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"Unknown S2C function = [%d,%d,%d,%d]\n", int32_t(mainType),
                            int32_t(header.byCmdType), int32_t(header.byDestServerType), int32_t(header.ServerID));
            ReleaseRecv();
            return 0;
        }
        CMessageReader payload(m_pmbRecv);
        const size_t length = payload.Remaining();
        // This one check covers the fixed offsets read below: at least 8 + 872 = 880 bytes are
        // present, and the last field read, yaw, ends at 8 + 240 = 248.
        if (length < 8 + kSpawnLoginPlayerRecordBytes) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            u"GameClientBridge::ProcessSpawnKPlayer payload of %d bytes, %d needed\n",
                            int32_t(length), int32_t(8 + kSpawnLoginPlayerRecordBytes));
            ReleaseRecv();
            return 0;
        }
        // Points into the received message without copying it, so the message must not be released
        // before InitMainPlayerData has used the record. It is taken before the reads below move
        // the position.
        const uint8_t* record = payload.Current() + 8;
        uint64_t id = 0;
        uint32_t mapId = 0;
        float x = 0.0f, y = 0.0f;
        int32_t yaw = 0;
        payload.ReadU64(id);
        // Seek positions count from the start of the payload, hence the 8 for the id in front.
        // Within the record the map id lies at byte 48, and x, y and yaw lie at 228, 232 and 236.
        payload.Seek(8 + 48);
        payload.ReadU32(mapId);
        payload.Seek(8 + 228);
        payload.ReadF32(x);
        payload.ReadF32(y);
        payload.ReadI32(yaw);
        KPlayerBase* pawn = nullptr;
        KGamePlayEngine* engine = GetGamePlayEngine();
        // The map table names the level a map loads; a map it does not
        // know spawns nothing.
        SMapData* map = nullptr;
        // A non-zero result means the lookup failed; map is set back to null so that the test
        // below covers a missing table and an unknown id alike.
        if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0) map = nullptr;
        if (!map) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"GameClientBridge::ProcessSpawnKPlayer map %d is not in the map table\n",
                            int32_t(mapId));
        } else if (KBasicString level = map->m_strSceneName; engine && engine->LoadLevel(level, nullptr, 1, 1) == 0) {
            KGhostManager::Instance()->LoadGhost(level);  // the map's scripts
            if (KLevel* active = engine->GetActiveKLevel())
                if (g_pActiveViewport) active->AddKViewport(g_pActiveViewport);
            KRotation rotation;
            rotation.yaw = yaw;
            // The message supplies x, y and yaw here; z is passed as 0.
            pawn = engine->SpawnKPlayer(KRUNTIME_CLASS(KPlayerBase), KVector3{x, y, 0.0f}, KBasicString(),
                                        KGamePlayEngine::kPlayerKindMain, rotation);
        } else {
            log->LogMessage(LOG_ERROR, kLogCategory, u"GameClientBridge::ProcessSpawnKPlayer map %s could not be loaded\n",
                            map->m_strSceneName.c_str());
        }
        int result = 0;
        // A spawned pawn is not enough: it must also accept the record, signalled by 0. If not, it
        // is not bound and the caller gets 0.
        if (pawn && pawn->InitMainPlayerData(record, int32_t(length - 8)) == 0) {
            log->LogMessage(LOG_DEBUG, kLogCategory, u"Login Player RID => \t%d\t <= Login Player RID \n\n",
                            int32_t(uint32_t(id)));
            // The 64-bit id is split into its low and high halves: 0x0000000200000005 is bound as
            // 5 and 2.
            BindKActor(uint32_t(id), uint32_t(id >> 32), pawn);
            if (mainPlayer) *mainPlayer = pawn;
            result = 1;
        }
        // Every outcome of the map and spawn steps passes through here, so the message is released
        // once, after the last use of record.
        ReleaseRecv();
        return result;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSpawnKPlayer")
}
