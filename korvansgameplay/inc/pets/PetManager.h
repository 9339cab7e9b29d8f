#pragma once
// CPetManager: the pet tables.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KPet;
struct KRuntimeClass;
struct KVector3;
struct KRotation;

class CPetManager : public CManagerBase, public KSingleton<CPetManager> {
    friend class KSingleton<CPetManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // Spawns a pet of the class (KPet) in the active level with the NPC
    // record of its type id, registered with the level when 'reg' is set:
    // the pet, or null without a level, a record (logged) or a pet class.
    KPet* SpawnPet(KRuntimeClass* petClass, uint16_t npcId, const KVector3& position, const KRotation& rotation,
                   int32_t reg);

private:
    CPetManager() = default;
};
