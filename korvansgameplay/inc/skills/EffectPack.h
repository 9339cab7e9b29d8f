#pragma once
// SEffectPack: the particle emitters that one phase of a skill or one skill
// state shows, as the skill and state tables write them in one column:
// empty, "NONE", or up to 16 entries "package,link index" separated by ";".
// A link index with bit 0x80 places the emitter at the pawn itself; other
// link indexes name a bone through the bone-name list.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "particles/KEmitterActor.h"

class KPawnBase;
class KSkillEmitterBase;

struct SEffectPackEntry {
    KBasicString strResName;   // particle package name
    KBasicString strBoneName;  // empty when the link index has bit 0x80
    uint8_t byLinkIndex = 0;
};

struct SEffectPack {
    static constexpr int kMaxEntries = 16;

    SEffectPack() = default;
    ~SEffectPack() { Clear(); }
    SEffectPack(const SEffectPack&) = delete;
    SEffectPack& operator=(const SEffectPack&) = delete;

    // Empties the pack, then reads the text: 1 on success, 0 on an entry
    // without a comma (the entries before it stay).
    int ParseColumn(const KBasicString& text);
    void Clear();
    int32_t Count() const { return m_vecEntry.Count(); }
    const SEffectPackEntry* GetEntry(int32_t i) const { return i >= 0 && i < m_vecEntry.Count() ? m_vecEntry[i] : nullptr; }

    // On the pawn's link bones: each emitter made is marked always shown
    // when asked, scaled to the pawn while bScaleWithOwner, and with a
    // non-zero factor its area ranges are scaled (ScaleAreaEmitter).
    void Spawn(KPawnBase* pawn, int32_t alwaysShow, float scaleFactor);
    // At a position with no owner; nothing without a pawn; no handles.
    void Spawn(KPawnBase* pawn, const KVector3& position);
    // On the pawn's link bones, keeping handles: the emitters still listed
    // are destroyed first and the list emptied. No area scaling.
    void Spawn(KPawnBase* pawn, KVector<SEmitterInfo>& handles, int32_t alwaysShow);
    // Under a skill emitter, placed on the pawn: at the bone, or with bit
    // 0x80 at the pawn (its height with bit 0x01, else height plus twice the
    // head offset).
    void Spawn(KSkillEmitterBase* skillEmitter, KPawnBase* pawn, KVector<SEmitterInfo>& handles);
    // Under a skill emitter, at a position with no owner.
    void Spawn(KSkillEmitterBase* skillEmitter, const KVector3& position, KVector<SEmitterInfo>& handles);

    // The area emitters of the eight "KYSKST02" packages: the start-size,
    // start-location and sphere-radius ranges of the listed run-time
    // emitters are multiplied by the factor, each pair kept in order.
    // Other packages are left as they are.
    static void ScaleAreaEmitter(KEmitterActor* emitter, const KBasicString& packageName, float factor);

    KVector<SEffectPackEntry*> m_vecEntry;  // owned, in text order
    int32_t bScaleWithOwner = 1;
};
