#pragma once
// KPawnBase: the pawn, a skeletal mesh actor that a controller moves.
//
// The least form: what the skill and state effect packs ask of a pawn — its
// height and head offset and the spawn of an effect at one of its link
// bones. The pawn's own members, ticks and handlers come with the pawns.
#include <cstdint>

#include "actors/KSkeletalMeshActor.h"

struct SEffectPackEntry;

class KPawnBase : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KPawnBase)
public:
    KPawnBase() = default;
    ~KPawnBase() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    // Spawns the entry's emitter at the link bone (bit 0x80 of the link
    // index: above the head, at the pawn's height plus twice its head
    // offset) and keeps it with the pawn; the emitter, or null when none
    // could be made.
    virtual KEmitterActor* SpawnEffectByLinkIndex(uint8_t linkIndex, const SEffectPackEntry& entry,
                                                  const KBasicString& boneName);

    float GetPawnHeight() const { return m_fPawnHeight; }
    float GetHeadOffset() const { return m_fHeadOffset; }

    float m_fPawnHeight = 0.0f;  // from the pawn's bounding box
    float m_fHeadOffset = 0.0f;  // above the height, where head-top effects sit
};
