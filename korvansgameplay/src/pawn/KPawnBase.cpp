#include "pawn/KPawnBase.h"

#include "core/KException.h"
#include "skills/EffectPack.h"

IMPLEMENT_KRUNTIME_CLASS(KPawnBase, KSkeletalMeshActor, 0)

void KPawnBase::class_PropertiesSetup() {}

KEmitterActor* KPawnBase::SpawnEffectByLinkIndex(uint8_t linkIndex, const SEffectPackEntry& entry,
                                                 const KBasicString& boneName) {
    K_GUARD_BEGIN
    if (linkIndex & 0x80)
        return SpawnEffectAttachment(entry.strResName, KBasicString(u"NONE"),
                                     KVector3{0.0f, m_fPawnHeight + 2.0f * m_fHeadOffset, 0.0f}, 0);
    return SpawnEffectAttachment(entry.strResName, boneName, KVector3{0.0f, 0.0f, 0.0f}, 0);
    K_GUARD_END(u"KPawnBase::SpawnEffectByLinkIndex")
}
