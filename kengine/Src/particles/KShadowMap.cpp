#include "particles/KShadowMap.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KShadowMap, KActor, 0)

void KShadowMap::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KShadowMap");
    K_GUARD_END(u"KShadowMap::class_PropertiesSetup")
}

void KShadowMap::RenderShadow(KActor*, const KVector<KLight*>&) {}
