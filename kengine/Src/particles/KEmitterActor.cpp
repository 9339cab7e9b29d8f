#include "particles/KEmitterActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KEmitterActor, KActor, 0)

void KEmitterActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KEmitterActor");
    K_GUARD_END(u"KEmitterActor::class_PropertiesSetup")
}
