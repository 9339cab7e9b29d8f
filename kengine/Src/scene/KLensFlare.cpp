#include "scene/KLensFlare.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KLensFlareSpot, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLensFlare, KObject, 0)

void KLensFlareSpot::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KLensFlareSpot");
    K_GUARD_END(u"KLensFlareSpot::class_PropertiesSetup")
}

void KLensFlare::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KLensFlare");
    K_GUARD_END(u"KLensFlare::class_PropertiesSetup")
}
