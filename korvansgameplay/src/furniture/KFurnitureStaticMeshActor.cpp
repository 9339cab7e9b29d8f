#include "furniture/KFurnitureStaticMeshActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureStaticMeshActor, KStaticMeshActor, 0)

void KFurnitureStaticMeshActor::class_PropertiesSetup() {}

int KFurnitureStaticMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    return KStaticMeshActor::Render(viewport, lights, pass);
    K_GUARD_END(u"KFurnitureStaticMeshActor::Render")
}
