#include "furniture/KFurnitureActor.h"

#include "actors/KSkeletalMeshActor.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureActor, KActor, 0)

void KFurnitureActor::class_PropertiesSetup() {}

void KFurnitureActor::MoveFurniture(const KVector3& point) {
    K_GUARD_BEGIN
    m_Pos = point;
    if (m_pMeshActor) m_pMeshActor->m_Pos = point;
    K_GUARD_END(u"KFurnitureActor::MoveFurniture")
}

bool KFurnitureActor::IsSkeletalFurniture() const {
    return m_pMeshActor && m_pMeshActor->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor));
}
