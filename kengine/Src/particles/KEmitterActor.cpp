#include "particles/KEmitterActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "particles/EmitterManager.h"
#include "scene/KLevel.h"

IMPLEMENT_KRUNTIME_CLASS(KEmitterActor, KActor, 0)

void KEmitterActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KEmitterActor");
    K_GUARD_END(u"KEmitterActor::class_PropertiesSetup")
}

void KEmitterActor::DestroyEmitter(bool immediately) {
    K_GUARD_BEGIN
    if (IsDestroyed()) return;
    if (immediately) {
        if (m_pLevel)
            m_pLevel->DestroyKActor(this);
        else
            Destroy();
    } else {
        // Cutting the procedures' emission comes with the procedures' tick.
        if (m_pOwnerActor) m_pOwnerActor->EraseEmitter(this);
    }
    m_bAutoDestroy = 1;
    m_pOwnerActor = nullptr;
    K_GUARD_END(u"KEmitterActor::DestroyEmitter")
}

void KEmitterActor::SetAlwaysShow() {
    m_bAlwaysShow = 1;
    if (m_bHide) SetHide(0);
}

SEmitterInfo::SEmitterInfo(KEmitterActor* emitter)
    : m_dwEmitterID(emitter ? emitter->m_dwEmitterID : 0),
      m_bInScene(emitter ? emitter->m_bInScene : 0),
      m_pEmitterActor(emitter) {}

KEmitterActor* SEmitterInfo::GetEmitterActor() const {
    K_GUARD_BEGIN
    return CEmitterManager::Instance()->GetEmitterActor(m_dwEmitterID, m_bInScene != 0);
    K_GUARD_END(u"SEmitterInfo::GetEmitterActor")
}

void SEmitterInfo::DestroyEmitter(bool immediately) const {
    K_GUARD_BEGIN
    if (KEmitterActor* emitter = GetEmitterActor()) emitter->DestroyEmitter(immediately);
    K_GUARD_END(u"SEmitterInfo::DestroyEmitter")
}
