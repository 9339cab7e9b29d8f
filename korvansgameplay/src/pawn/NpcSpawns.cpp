// Spawning the server's NPCs, monsters and interactive actors (the bridge's
// factories of spawn kinds 2 and 3).
#include "world/NPCManager.h"

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "pawn/KGhostNPC.h"
#include "pawn/KNPCBase.h"
#include "scene/KLevel.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"

namespace {

constexpr int kSpawnLogCategory = 13;

// The engine's active level (the active level itself where no engine runs).
KLevel* SpawnLevel() { return g_pKEngine ? g_pKEngine->GetActiveKLevel() : g_pActiveLevel; }

// Spawns an actor of the class that must be a 'Base', uninitialised and
// out of the scene's octree: it is registered once its set-up knows its body
// (RegisterInScene). The spawn value is the level's network-spawn mark: 1
// for the server's actors, 0 for those of scripts, the tutorial and the
// game-master command, which the level's removal of the server's actors
// leaves standing.
template <class Base>
Base* SpawnUninitialised(KRuntimeClass* actorClass, const KVector3& position, const KRotation& rotation,
                         int32_t value) {
    KLevel* level = SpawnLevel();
    if (!level || !actorClass) return nullptr;
    KActor* actor = level->SpawnKActor(actorClass, position, rotation, 0, 0, uint8_t(value ? 1 : 0));
    if (!actor) return nullptr;
    Base* typed = dynamic_cast<Base*>(actor);
    if (!typed) level->DestroyKActor(actor);
    return typed;
}

// Registers the set-up actor with its level's scene (octree on), so rays,
// heights and culling find it.
void RegisterInScene(KActor* actor) {
    if (!actor || actor->IsDestroyed()) return;
    if (KLevelBase* level = actor->m_pLevel) level->RegKActor(actor, 1);
}

template <class Actor>
Actor* SpawnInteractive(CNPCManager& manager, KRuntimeClass* actorClass, uint16_t interactiveId,
                        const KVector3& position, const KRotation& rotation, int32_t reg) {
    manager.InitInterActiveNPCResource(interactiveId);
    SInterActiveNPCData* data = nullptr;
    if (manager.GetInterActiveNPC(interactiveId, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSpawnLogCategory,
                                            u"CNPCManager::SpawnInterActiveNPC no record for InteractiveID[%d]\n",
                                            int32_t(interactiveId));
        return nullptr;
    }
    Actor* actor = SpawnUninitialised<Actor>(actorClass, position, rotation, reg);
    if (!actor) return nullptr;
    actor->SetInterActiveNPCData(data);
    actor->InitProperties();
    RegisterInScene(actor);
    return actor;
}

}  // namespace

namespace {

// The pawn's level must show the main player's map: the map itself or the
// level its map record loads (maps may share a level, column 2 of the map
// table); a mismatch destroys the new pawn (logged). Without a main player
// or its map record nothing is checked. True when the pawn may stay.
bool MapCheck(KPawnBase* pawn, const char16_t* what) {
    SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
    if (!map) return true;
    auto* level = dynamic_cast<KLevel*>(pawn->m_pLevel);
    const uint32_t levelMap = level ? uint32_t(level->m_nMapNo) : 0u;
    if (levelMap == map->m_dwMapID || (!map->m_strSceneName.IsEmpty() && levelMap == map->m_dwSceneMapID)) {
        pawn->m_pMapData = map;
        return true;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kSpawnLogCategory,
                                        u"%s: the level shows map %d, the main player is on map %d\n", what,
                                        int32_t(levelMap), int32_t(map->m_dwMapID));
    if (level)
        level->DestroyKActor(pawn);
    else
        pawn->Destroy();
    return false;
}

KNPCBase* SpawnNPCOf(CNPCManager& manager, const char16_t* what, KRuntimeClass* npcClass, uint16_t npcId,
                     const KVector3& position, const KRotation& rotation, int32_t reg) {
    SNPCData* data = nullptr;
    if (manager.GetNPCData(npcId, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSpawnLogCategory, u"%s no record for NPCID[%d]\n", what,
                                            int32_t(npcId));
        return nullptr;
    }
    manager.InitNpcResource(npcId);
    KNPCBase* npc = SpawnUninitialised<KNPCBase>(npcClass, position, rotation, reg);
    if (!npc) return nullptr;
    npc->m_nNPCID = npcId;
    npc->InitProperties();
    if (!npc->IsInitialised()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSpawnLogCategory, u"%s NPCID[%d] refused\n", what,
                                            int32_t(npcId));
        if (npc->m_pLevel)
            npc->m_pLevel->DestroyKActor(npc);
        else
            npc->Destroy();
        return nullptr;
    }
    RegisterInScene(npc);
    return MapCheck(npc, what) ? npc : nullptr;
}

}  // namespace

KNPCBase* CNPCManager::SpawnNPC(KRuntimeClass* npcClass, uint16_t npcId, const KVector3& position,
                                const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    return SpawnNPCOf(*this, u"CNPCManager::SpawnNPC", npcClass, npcId, position, rotation, reg);
    K_GUARD_END(u"CNPCManager::SpawnNPC")
}

KNPCBase* CNPCManager::SpawnTutorialNPC(KRuntimeClass* npcClass, uint16_t npcId, const KVector3& position,
                                        const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    return SpawnNPCOf(*this, u"CNPCManager::SpawnTutorialNPC", npcClass, npcId, position, rotation, reg);
    K_GUARD_END(u"CNPCManager::SpawnTutorialNPC")
}

KPawnBase* CNPCManager::SpawnGhostNPC(KRuntimeClass* ghostClass, uint16_t npcId, const KVector3& position,
                                      const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    InitNpcResource(npcId);
    KPawnBase* ghost = SpawnUninitialised<KPawnBase>(ghostClass, position, rotation, reg);
    if (!ghost) return nullptr;
    if (auto* npc = dynamic_cast<KNPCBase*>(ghost))
        npc->m_nNPCID = npcId;
    else if (auto* clientGhost = dynamic_cast<KGhostNPC*>(ghost))
        clientGhost->SetNPCID(npcId);
    ghost->InitProperties();
    RegisterInScene(ghost);
    return MapCheck(ghost, u"CNPCManager::SpawnGhostNPC") ? ghost : nullptr;
    K_GUARD_END(u"CNPCManager::SpawnGhostNPC")
}

KInteractiveActor* CNPCManager::SpawnInterActiveNPC(KRuntimeClass* actorClass, uint16_t interactiveId,
                                                    const KVector3& position, const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    return SpawnInteractive<KInteractiveActor>(*this, actorClass, interactiveId, position, rotation, reg);
    K_GUARD_END(u"CNPCManager::SpawnInterActiveNPC")
}

KCrystal* CNPCManager::SpawnCrystal(KRuntimeClass* actorClass, uint16_t interactiveId, const KVector3& position,
                                    const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    return SpawnInteractive<KCrystal>(*this, actorClass, interactiveId, position, rotation, reg);
    K_GUARD_END(u"CNPCManager::SpawnCrystal")
}
