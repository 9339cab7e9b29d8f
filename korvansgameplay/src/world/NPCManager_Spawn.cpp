// Spawning the server's NPCs, monsters and interactive actors (the bridge's
// factories of spawn kinds 2 and 3).
#include "world/NPCManager.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "pawn/KNPCBase.h"
#include "scene/KLevel.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"

namespace {

constexpr int kSpawnLogCategory = 13;

// Null while there is no engine or no active level; SpawnUninitialised then spawns nothing.
KLevel* SpawnLevel() { return g_pKEngine ? g_pKEngine->GetActiveKLevel() : nullptr; }

// Spawns an actor of the class that must be a 'Base', uninitialised.
template <class Base>
Base* SpawnUninitialised(KRuntimeClass* actorClass, const KVector3& position, const KRotation& rotation,
                         int32_t reg) {
    KLevel* level = SpawnLevel();
    if (!level || !actorClass) return nullptr;
    // Any nonzero reg is passed as 1. A plain cast to uint8_t would turn 256 into 0.
    KActor* actor = level->SpawnKActor(actorClass, position, rotation, uint8_t(reg ? 1 : 0), 0, 1);
    if (!actor) return nullptr;
    Base* typed = dynamic_cast<Base*>(actor);
    // The actor is already in the level at this point, so one of the wrong class has to be
    // destroyed or it would stay there with no caller knowing of it.
    if (!typed) level->DestroyKActor(actor);
    return typed;
}

// Shared by SpawnInterActiveNPC and SpawnCrystal, which differ only in the class the spawned actor
// must have.
template <class Actor>
Actor* SpawnInteractive(CNPCManager& manager, KRuntimeClass* actorClass, uint16_t interactiveId,
                        const KVector3& position, const KRotation& rotation, int32_t reg) {
    SInterActiveNPCData* data = nullptr;
    // The record is fetched before anything is spawned, so an unknown id leaves no actor to
    // remove.
    if (manager.GetInterActiveNPC(interactiveId, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSpawnLogCategory,
                                            u"CNPCManager::SpawnInterActiveNPC no record for InteractiveID[%d]\n",
                                            int32_t(interactiveId));
        return nullptr;
    }
    Actor* actor = SpawnUninitialised<Actor>(actorClass, position, rotation, reg);
    if (!actor) return nullptr;
    // The record is handed over before InitProperties, so that it is in place when the actor sets
    // itself up.
    actor->SetInterActiveNPCData(data);
    actor->InitProperties();
    return actor;
}

}  // namespace

// Returns null when the id has no record, when there is no level or class, or when the class is
// not a KNPCBase. On success the NPC already has its id, record and name and is initialised.
KNPCBase* CNPCManager::SpawnNPC(KRuntimeClass* npcClass, uint16_t npcId, const KVector3& position,
                                const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    SNPCData* data = nullptr;
    if (GetNPCData(npcId, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSpawnLogCategory, u"CNPCManager::SpawnNPC no record for NPCID[%d]\n",
                                            int32_t(npcId));
        return nullptr;
    }
    KNPCBase* npc = SpawnUninitialised<KNPCBase>(npcClass, position, rotation, reg);
    if (!npc) return nullptr;
    npc->m_nNPCID = npcId;
    npc->SetNPCData(data);
    // A record without a name leaves the nickname the actor was spawned with.
    if (!data->m_strName.IsEmpty()) npc->m_strNickName = data->m_strName;
    npc->InitProperties();
    return npc;
    K_GUARD_END(u"CNPCManager::SpawnNPC")
}

KInteractiveActor* CNPCManager::SpawnInterActiveNPC(KRuntimeClass* actorClass, uint16_t interactiveId,
                                                    const KVector3& position, const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    return SpawnInteractive<KInteractiveActor>(*this, actorClass, interactiveId, position, rotation, reg);
    K_GUARD_END(u"CNPCManager::SpawnInterActiveNPC")
}

// An actorClass that is not a KCrystal gives null, and the actor made from it is destroyed again.
KCrystal* CNPCManager::SpawnCrystal(KRuntimeClass* actorClass, uint16_t interactiveId, const KVector3& position,
                                    const KRotation& rotation, int32_t reg) {
    K_GUARD_BEGIN
    return SpawnInteractive<KCrystal>(*this, actorClass, interactiveId, position, rotation, reg);
    K_GUARD_END(u"CNPCManager::SpawnCrystal")
}
