#include "particles/EmitterManager.h"

#include "core/KException.h"

KEmitterActor* CEmitterManager::SpawnEmitterActorbyPackageName(const KVector3&, const KBasicString&, KActor*, bool,
                                                               bool, uint8_t, uint32_t, uint8_t) {
    return nullptr;
}

KEmitterActor* CEmitterManager::GetEmitterActor(uint32_t, bool) { return nullptr; }

void CEmitterManager::UnRegEmitterActor(KEmitterActor*) {}
