#include "scene/KLight.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KLight, KActor, 0)

void KLight::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KLight");
    K_GUARD_END(u"KLight::class_PropertiesSetup")
}

IMPLEMENT_KRUNTIME_CLASS(KSunLight, KLight, 0)

void KSunLight::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSunLight");
    K_GUARD_END(u"KSunLight::class_PropertiesSetup")
}
