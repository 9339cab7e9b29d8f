#include "furniture/KFurnitureActor.h"

#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "furniture/KFurnitureSkeletalMeshActor.h"
#include "furniture/KFurnitureStaticMeshActor.h"
#include "render/KRenderInterface.h"
#include "scene/KFurnitureEditorPlane.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "guild/FurnitureData.h"
#include "guild/GuildManager.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureActor, KActor, 0)

void KFurnitureActor::class_PropertiesSetup() {}

void KFurnitureActor::MoveFurniture(const KVector3& point) {
    K_GUARD_BEGIN
    m_Pos = point;
    if (m_pMeshActor) {
        m_pMeshActor->m_Pos = point;
        if (m_pMeshActor->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor)))
            static_cast<KSkeletalMeshActor*>(m_pMeshActor)->RebuildActorCoords();
        m_pMeshActor->ComputeCurrentWorldMatrix();
    }
    MoveFurniturePlane();
    K_GUARD_END(u"KFurnitureActor::MoveFurniture")
}

namespace {

void SettleOnCollisionMap(KLevelBase* level, KVector3& point) {
    if (level) level->GetCollisionMapZValue(point);
}

}  // namespace

int KFurnitureActor::CreateFurniturePlane() {
    K_GUARD_BEGIN
    DestroyFurniturePlane();
    if (!m_pMeshActor || !m_pFurnitureRes) return -1;
    auto* plane = static_cast<KFurnitureEditorPlane*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureEditorPlane)));
    if (!plane) return -1;
    plane->m_Pos = m_pMeshActor->m_Pos;
    SettleOnCollisionMap(m_pLevel, plane->m_Pos);
    const int32_t side = m_pFurnitureRes->nSize * 4;
    if (plane->CreatePlaneData(side, side) != 0) {
        plane->Destroy();
        if (!KObject::IsObjectFiled(plane)) delete plane;
        return -1;
    }
    m_pEditorPlane = plane;
    return 0;
    K_GUARD_END(u"KFurnitureActor::CreateFurniturePlane")
}

void KFurnitureActor::MoveFurniturePlane() {
    K_GUARD_BEGIN
    if (!m_pEditorPlane || !m_pMeshActor) return;
    m_pEditorPlane->m_Pos = m_pMeshActor->m_Pos;
    SettleOnCollisionMap(m_pLevel, m_pEditorPlane->m_Pos);
    m_pEditorPlane->UpdatePlaneData();
    K_GUARD_END(u"KFurnitureActor::MoveFurniturePlane")
}

void KFurnitureActor::SetSelectFurniture(int32_t selected) {
    K_GUARD_BEGIN
    m_bSelected = selected;
    if (selected || !m_pMeshActor || !m_pFurnitureInfo || !m_pLevel) return;
    const uint8_t category = m_pFurnitureInfo->byCategory;
    if (category != eFurnitureCategory_Floor && category != eFurnitureCategory_Top) return;
    const KVector3 probe = m_pMeshActor->m_Pos + KVector3{0.0f, 0.0f, kDropProbeRaise};
    KVector3 landing;
    float distance = 0.0f;
    if (m_pLevel->m_Octree.GetPawnNewPosition(this, probe, landing, distance, kDropProbeRange, 1))
        m_pMeshActor->m_Pos = landing;
    K_GUARD_END(u"KFurnitureActor::SetSelectFurniture")
}

void KFurnitureActor::DestroyFurniturePlane() {
    K_GUARD_BEGIN
    KFurnitureEditorPlane* plane = m_pEditorPlane;
    m_pEditorPlane = nullptr;
    if (!plane) return;
    if (!plane->IsDestroyed()) plane->Destroy();
    if (!KObject::IsObjectFiled(plane)) delete plane;
    K_GUARD_END(u"KFurnitureActor::DestroyFurniturePlane")
}

bool KFurnitureActor::IsSkeletalFurniture() const {
    return m_pMeshActor && m_pMeshActor->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor));
}

namespace {

KFurnitureSkeletalMeshActor* FurnitureSkeletal(KActor* mesh) {
    return mesh && mesh->IsKindOf(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor))
               ? static_cast<KFurnitureSkeletalMeshActor*>(mesh)
               : nullptr;
}

}  // namespace

int KFurnitureActor::IsShowHeadInfo() const {
    if (const KFurnitureSkeletalMeshActor* skeletal = FurnitureSkeletal(m_pMeshActor)) return skeletal->m_bShowHeadInfo;
    return m_bShowHeadInfo;
}

void KFurnitureActor::SetShowHeadInfo(int flag) {
    K_GUARD_BEGIN
    m_bShowHeadInfo = flag ? 1 : 0;
    KFurnitureSkeletalMeshActor* skeletal = FurnitureSkeletal(m_pMeshActor);
    if (!skeletal) return;
    const SFurnitureData* row = nullptr;
    if (m_pFurnitureInfo && CGuildManager::Exists() &&
        CGuildManager::Instance()->GetFurnitureDataByID(m_pFurnitureInfo->wFurnitureID, row) == 0 && row)
        skeletal->SetHeadInfoPercent(row->wValue16, m_pFurnitureInfo->wCondition);
    skeletal->m_bShowHeadInfo = m_bShowHeadInfo;
    K_GUARD_END(u"KFurnitureActor::SetShowHeadInfo")
}

void KFurnitureActor::Tick(double dt) {
    K_GUARD_BEGIN
    KActor::Tick(dt);
    if (m_bOwnsVisionActor && m_pMeshActor) m_pMeshActor->Tick(dt);
    KFurnitureSkeletalMeshActor* skeletal = FurnitureSkeletal(m_pMeshActor);
    if (!skeletal || !skeletal->m_bShowHeadInfo) return;
    m_dHeadInfoTime += dt;
    if (m_dHeadInfoTime > kHeadInfoSeconds) {
        m_dHeadInfoTime = 0.0;
        SetShowHeadInfo(0);
    }
    K_GUARD_END(u"KFurnitureActor::Tick")
}

float KFurnitureActor::WallFloorZ(float z) {
    if (z > 2000.0f) return 2000.0f;
    if (z > 1000.0f) return 1000.0f;
    return 0.0f;
}

void KFurnitureActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    if (m_pFurnitureRes) BuildVisionActor();
    K_GUARD_END(u"KFurnitureActor::InitProperties")
}

int KFurnitureActor::BuildVisionActor() {
    K_GUARD_BEGIN
    const SFurnitureRes* res = m_pFurnitureRes;
    if (!res) return -1;
    if (m_bOwnsVisionActor && m_pMeshActor && !m_pMeshActor->IsDestroyed()) m_pMeshActor->Destroy();
    if (m_bOwnsVisionActor) m_pMeshActor = nullptr;
    m_bOwnsVisionActor = 0;
    const uint8_t category = m_pFurnitureInfo ? m_pFurnitureInfo->byCategory : 0;
    switch (res->nKind) {
    case eFurnitureRes_StaticMesh:
    case eFurnitureRes_MobileStaticMesh: {
        if (res->m_vecpModelName1.empty()) return res->nKind == eFurnitureRes_StaticMesh ? -1 : 0;
        auto* mesh = static_cast<KFurnitureStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureStaticMeshActor)));
        if (!mesh) return -1;
        mesh->SetupProperties();
        mesh->m_Pos = m_Pos;
        if (category == eFurnitureCategory_Wall) mesh->m_Pos.z = WallFloorZ(m_Pos.z);
        mesh->m_Rot = m_Rot;
        mesh->SetMeshData(res->m_vecpModelName1.front(), 1);
        m_pMeshActor = mesh;
        break;
    }
    case eFurnitureRes_SkeletalMesh: {
        if (res->m_vecpModelName1.empty() || res->m_vecpModelName2.empty()) return 0;
        auto* mesh =
            static_cast<KFurnitureSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor)));
        if (!mesh) return -1;
        mesh->SetupProperties();
        // The piece stands on the level's collision map; a piece off it is
        // skipped (logged), the level goes on.
        KVector3 settled = m_Pos;
        if (m_pLevel && !m_pLevel->GetCollisionMapZValue(settled)) {
            CLogManager::Instance()->LogMessage(
                LOG_WARNING, kLogCategory,
                u"KFurnitureActor::BuildVisionActor: furniture %d at (%d, %d) is off the collision map, skipped\n",
                m_pFurnitureInfo ? int(m_pFurnitureInfo->wFurnitureID) : 0, int(m_Pos.x), int(m_Pos.y));
            mesh->Destroy();
            if (!KObject::IsObjectFiled(mesh)) delete mesh;
            m_bOffCollisionMap = 1;
            return -1;
        }
        m_Pos = settled;
        // Its motions from the first list, one section of the second list's
        // mesh with the material names (the system's default without any).
        if (!mesh->m_pAnimResName)
            mesh->m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
        if (mesh->m_pAnimResName) mesh->m_pAnimResName->SetFullPkgName(res->m_vecpModelName1.front());
        if (auto* section =
                static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)))) {
            section->m_strSkelMeshResname = res->m_vecpModelName2.front();
            if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(res->m_vecpModelName2.front());
            std::vector<KBasicString> materials = res->m_vecpMaterialName;
            if (materials.empty()) materials.push_back(KBasicString(u"SYS.008"));
            for (const KBasicString& name : materials)
                if (auto* m = static_cast<KSkelMaterialProperity*>(
                        KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)))) {
                    m->SetFullPkgName(name);
                    section->m_vecpSectionMaterialProp.PushBack(m);
                }
            mesh->m_vecpMeshSection.PushBack(section);
        }
        mesh->InitProperties();
        // Loaded at once: the seat bones are asked for as soon as the piece
        // is used.
        mesh->DirectQueryResource();
        mesh->SetupCollectionData(kSkeletalCollisionRadius,
                                  category == eFurnitureCategory_Wall ? kSkeletalWallHalfHeight : kSkeletalHalfHeight);
        // The piece takes the same box: the cursor's ray meets the piece.
        SetupCollectionData(kSkeletalCollisionRadius,
                            category == eFurnitureCategory_Wall ? kSkeletalWallHalfHeight : kSkeletalHalfHeight);
        mesh->m_Pos = m_Pos;
        mesh->m_Rot = m_Rot;
        // Its bones (the seats) stand where the piece stands.
        mesh->RebuildActorCoords();
        mesh->ComputeCurrentWorldMatrix();
        ComputeCurrentWorldMatrix();
        m_pMeshActor = mesh;
        break;
    }
    default: return 0;
    }
    m_bOwnsVisionActor = 1;
    return 0;
    K_GUARD_END(u"KFurnitureActor::BuildVisionActor")
}

int KFurnitureActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!m_bOwnsVisionActor || !m_pMeshActor) return 0;
    // The plane shows through whatever stands on it.
    if (m_pEditorPlane) {
        if (g_KRenderInterface) g_KRenderInterface->SetZEnable(0);
        m_pEditorPlane->Render(viewport, lights, 0);
        if (g_KRenderInterface) g_KRenderInterface->SetZEnable(1);
    }
    KLevelBase* lent = m_pMeshActor->m_pLevel;
    m_pMeshActor->m_pLevel = m_pLevel;
    const int result = m_pMeshActor->Render(viewport, lights, pass);
    m_pMeshActor->m_pLevel = lent;
    return result;
    K_GUARD_END(u"KFurnitureActor::Render")
}

void KFurnitureActor::Destroy() {
    K_GUARD_BEGIN
    DestroyFurniturePlane();
    if (m_bOwnsVisionActor && m_pMeshActor && !m_pMeshActor->IsDestroyed()) m_pMeshActor->Destroy();
    if (m_bOwnsVisionActor) m_pMeshActor = nullptr;
    m_bOwnsVisionActor = 0;
    if (KDynamicLight* light = m_pDLightActor) {
        m_pDLightActor = nullptr;
        if (light->m_pLevel) light->m_pLevel->DestroyKActor(light);
    }
    m_pFurnitureInfo = nullptr;
    m_pFurnitureRes = nullptr;
    KActor::Destroy();
    K_GUARD_END(u"KFurnitureActor::Destroy")
}
