/*
 * Registers the projector actor as a runtime class and adds its name to the class properties.
 */
#include "KProjector.h"

#include "ClassPropertiesRiri.h"
#include "KException.h"

IMPLEMENT_KRUNTIME_CLASS(KProjector, KActor, 0)

void KProjector::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KProjector");
    K_GUARD_END(u"KProjector::class_PropertiesSetup")
}
