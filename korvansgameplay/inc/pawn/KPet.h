#pragma once
// KPet: a player's pet, an NPC-type pawn (kind code 0x11100001) spawned by
// the server (7/5) with its pet type id and its master's id. The least form
// the spawn needs; the pet's own data, bot and messages come with the pets.
#include <cstdint>

#include "pawn/KNPCBase.h"

class KPet : public KNPCBase {
    DECLARE_KRUNTIME_CLASS(KPet)
public:
    KPet() = default;
    ~KPet() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kPetActorKind; }
    // A pet is driven by a pet AI controller; then the NPC's set-up.
    void InitProperties() override;
};
