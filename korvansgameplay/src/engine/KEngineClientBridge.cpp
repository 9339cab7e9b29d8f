// The game's spawn factories: the world's actors of the server's Spawn
// messages, made in the engine's levels.
#include "engine/KGamePlayEngine.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/KTutorialPlayer.h"
#include "pawn/KPet.h"
#include "pets/PetManager.h"
#include "render/KRenderInterface.h"
#include "script/ScriptManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "world/KCrystal.h"
#include "pawn/KGhostManager.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"
#include "base/FunctionBarHooks.h"

namespace {

constexpr int kBridgeLogCategory = 13;

// The map record of an id, or null.
SMapData* SpawnMapData(uint32_t mapId) {
    // The Exists test comes first, so a lookup made before the map manager is created answers null
    // without calling Instance. A nonzero lookup result also gives null, whatever was left in the
    // pointer.
    SMapData* map = nullptr;
    if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0) return nullptr;
    return map;
}

// Loads the map's level as the active one and gives it the viewport; false
// when it does not load.
bool LoadSpawnLevel(KGamePlayEngine& engine, SMapData& map) {
    KBasicString name = map.m_strSceneName;
    // LoadLevel reports success with zero. The failure is logged here with the scene name, so the
    // caller only has to return null.
    if (engine.LoadLevel(name, nullptr, 0, 1) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBridgeLogCategory,
                                            u"KEngineClientBridge::CreateKActor map %s could not be loaded\n",
                                            map.m_strSceneName);
        return false;
    }
    // Both pointers may be null: a level that loads while no viewport is active still counts as
    // loaded, it just gets no viewport here.
    if (KLevel* level = engine.GetActiveKLevel())
        if (g_pActiveViewport) level->AddKViewport(g_pActiveViewport);
    return true;
}

}  // namespace

// Shifts a server position by half the active level's terrain size along x and y; z is passed
// through. On a terrain 2048 wide and 1024 high, (1500, 300, 20) becomes (476, -212, 20). With no
// engine, level or terrain the position comes back unchanged. The result depends on whichever
// level is active at the moment of the call, so the target level has to be loaded first.
KVector3 KEngineClientBridge::ServerToWorld(const KVector3& server) {
    K_GUARD_BEGIN
    KVector3 world = server;
    KLevel* level = g_pKEngine ? g_pKEngine->GetActiveKLevel() : nullptr;
    if (level && level->m_pTerrain) {
        world.x -= float(level->m_pTerrain->m_nTerrainWidth / 2);
        world.y -= float(level->m_pTerrain->m_nTerrainHeight / 2);
    }
    return world;
    K_GUARD_END(u"KEngineClientBridge::ServerToWorld")
}

// Kinds 0 (main player) and 4 (tutorial player) look up mapId, load that map's level and then
// spawn into it. Kind 1 ignores mapId and joins the level that is already active. Every refusal is
// a null return, and only some of them are logged, so callers must test the result.
KActor* KEngineClientBridge::CreateKActor(uint32_t mapId, int32_t kind, const KVector3& position,
                                          const KRotation& rotation, uint8_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    KGamePlayEngine* engine = GetGamePlayEngine();
    CLogManager* log = CLogManager::Instance();
    if (!engine) return nullptr;
    switch (kind) {
    case 0:
    case 4: {
        // The switch is tested before the map is loaded, so a refused tutorial spawn leaves the
        // active level as it was.
        if (kind == 4 && !CSysFunctionManager::IsSwitchOn(FO_ENABLETUTORIAL)) return nullptr;
        SMapData* map = SpawnMapData(mapId);
        if (!map) {
            log->LogMessage(LOG_ERROR, kBridgeLogCategory, u"KEngineClientBridge::CreateKActor map %d is not in the map table\n",
                            int32_t(mapId));
            return nullptr;
        }
        // The spawn applies the login record's music rule itself.
        if (!LoadSpawnLevel(*engine, *map)) return nullptr;
        // ServerToWorld reads the active level's terrain, so this has to follow LoadSpawnLevel;
        // run earlier, it would shift the main player by half the size of the previous map.
        KPlayerBase* pawn = engine->SpawnKPlayer(kind == 0 ? KRUNTIME_CLASS(KPlayerBase) : KRUNTIME_CLASS(KTutorialPlayer),
                                                 // the tutorial player's place is given in world coordinates
                                                 kind == 0 ? ServerToWorld(position) : position, KBasicString(),
                                                 int16_t(kind == 0 ? KGamePlayEngine::kPlayerKindMain
                                                                   : KGamePlayEngine::kPlayerKindTutorial),
                                                 rotation);
        if (!pawn) return nullptr;
        // The set-up of the person's pawn, the main player's or the tutorial
        // player's: its walk reports what it touches (a carrier point warps
        // it).
        pawn->SetActorFlag(1);
        // Case 1 reads this pointer from the main player and spawns nobody while it is null, so it
        // must be set before other players can appear.
        pawn->m_pNowMapData = map;
        if (kind == 0 && CSysFunctionManager::IsSwitchOn(FO_ENABLEHIDEPLAYERBTN))
            SFunctionBarHooks::UpdateHidePlayerForMap(map);
        // The level shows other players within the map's view range.
        if (kind == 0 && pawn->m_pLevel && map->m_nViewDistance > 0)
            pawn->m_pLevel->m_nPlayerDistSq = map->m_nViewDistance * map->m_nViewDistance;
        // The map's camera shader, appended once.
        if (map->m_nShaderType != -1 && g_KRenderInterface) {
            // A shader type of -1 means the map has none. The type is turned into an effect name,
            // and the renderer is asked for that name first, so spawning again on a map with the
            // same shader does not append it twice. This applies to the tutorial player as well.
            const KBasicString shader = CScriptManager::Instance()->GetShaderNameByType(map->m_nShaderType);
            if (!g_KRenderInterface->CheckAppendEffectByName(shader)) g_KRenderInterface->AppendEffect(shader);
        }
        if (kind == 0) {
            // The ghosts of a map loaded before (a second login spawn) go
            // first: the new map's ghosts replace them.
            KGhostManager::Instance()->RemoveAllGhost();
            // Ghosts are looked up by map ID, the preloaded NPCs by scene name. A failed NPC load
            // is only logged, and the pawn is still returned.
            KGhostManager::Instance()->LoadGhost(map->m_strMapID);
            if (PreLoadNPCManager::Instance()->LoadNPC(map->m_strSceneName, 0) != 0)
                log->LogMessage(LOG_ERROR, kBridgeLogCategory, u"Error!!! %s's PreLoadNPC File Error\n",
                                map->m_strSceneName);
        }
        return pawn;
    }
    case 1: {
        // Another player stands on the main player's map: without one there
        // is nowhere to put it, and nothing is spawned.
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        if (!main || !main->m_pNowMapData) return nullptr;
        KPlayerBase* pawn = engine->SpawnKPlayer(KRUNTIME_CLASS(KPlayerBase), ServerToWorld(position), KBasicString(),
                                                 1, rotation);
        if (!pawn) return nullptr;
        pawn->SetBlendColorInTime(0xFFFFFFFFu, 0.08f, 0);
        // The record is shared with the main player rather than looked up from mapId, so both
        // pawns point at the same map data.
        pawn->m_pNowMapData = main->m_pNowMapData;
        return pawn;
    }
    // These kinds have factories of their own, CreateKNPCBase for 2 and CreateKInterActiveActor
    // for 3, so they return null without the notice that an unknown kind logs.
    case 2:
    case 3: return nullptr;
    default:
        log->LogMessage(LOG_NOTICE, kBridgeLogCategory, u"KEngineClientBridge::CreateKActor ESPAWNACTORTYPE ERROR\n");
        return nullptr;
    }
    K_GUARD_END(u"KEngineClientBridge::CreateKActor")
}

// Accepts only kind 2; any other value is logged and gives null. The level must already be active,
// because the position is converted against its terrain.
KNPCBase* KEngineClientBridge::CreateKNPCBase(int32_t kind, const KVector3& position, const KRotation& rotation,
                                              uint16_t npcId) {
    K_GUARD_BEGIN
    if (kind != 2) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kBridgeLogCategory,
                                            u"Incorrect KRUNTIME_CLASS, Please check CSSync.set\n");
        return nullptr;
    }
    return CNPCManager::Instance()->SpawnNPC(KRUNTIME_CLASS(KNPCBase), npcId, ServerToWorld(position), rotation, 1);
    K_GUARD_END(u"KEngineClientBridge::CreateKNPCBase")
}

// The pet counterpart of CreateKNPCBase: it accepts only kind 5 and spawns through the pet
// manager, with the same dependence on the active level.
KPet* KEngineClientBridge::CreateKPet(int32_t kind, const KVector3& position, const KRotation& rotation,
                                      uint16_t npcId) {
    K_GUARD_BEGIN
    if (kind != 5) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kBridgeLogCategory,
                                            u"Incorrect KRUNTIME_CLASS, Please check CSSync.set\n");
        return nullptr;
    }
    return CPetManager::Instance()->SpawnPet(KRUNTIME_CLASS(KPet), npcId, ServerToWorld(position), rotation, 1);
    K_GUARD_END(u"KEngineClientBridge::CreateKPet")
}

// Two values choose the actor: kind must be 3, then interactiveKind picks the class. For example,
// kind 3 with interactiveKind 1 spawns a KCrystal, returned as a KInteractiveActor. Unlike the NPC
// and pet factories, it refuses other values without logging.
KInteractiveActor* KEngineClientBridge::CreateKInterActiveActor(int32_t kind, const KVector3& position,
                                                                const KRotation& rotation, uint16_t npcId,
                                                                uint8_t interactiveKind) {
    K_GUARD_BEGIN
    if (kind != 3) return nullptr;
    switch (interactiveKind) {
    case 0:
        return CNPCManager::Instance()->SpawnInterActiveNPC(KRUNTIME_CLASS(KInteractiveActor), npcId,
                                                            ServerToWorld(position), rotation, 1);
    case 1:
        return CNPCManager::Instance()->SpawnCrystal(KRUNTIME_CLASS(KCrystal), npcId, ServerToWorld(position),
                                                     rotation, 1);
    default: return nullptr;
    }
    K_GUARD_END(u"KEngineClientBridge::CreateKInterActiveActor")
}
