#include "particles/KProjector.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KProjector, KActor, 0)

void KProjector::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KProjector");
    K_GUARD_END(u"KProjector::class_PropertiesSetup")
}
