#include "scene/KSkyBox.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KSkyBox, KActor, 1)

void KSkyBox::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSkyBox");
    K_GUARD_END(u"KSkyBox::class_PropertiesSetup")
}
