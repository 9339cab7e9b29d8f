/*
 * Builds and drives the visible side of one furniture piece: the resource's kind decides whether
 * it is shown by a static, mobile or skeletal mesh, an emitter, or a set of wallpaper meshes.
 * BuildVisionActor picks the builder, which leaves its result in m_pVisionActor, or in
 * m_vecpMeshActor for wallpaper. Moving, drawing, ticking and ray tests then reach that actor
 * through LiveVisionActor, which gives null when there is nothing usable. m_nFurnitureKind records
 * how the current actor was made, so the old actor has to be torn down before the kind is changed.
 * The dynamic light and the editor plane take their places from the vision actor and are moved
 * after it.
 */
#include "furniture/KFurnitureActor.h"

#include <algorithm>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KMobileStaticMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "furniture/KFurnitureLightAttr.h"
#include "furniture/KFurniturePropString.h"
#include "furniture/KFurnitureSkeletalMeshActor.h"
#include "furniture/KFurnitureStaticMeshActor.h"
#include "actors/LightPickMemo.h"
#include "base/FurnitureData.h"
#include "guild/GuildManager.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KFurnitureEditorPlane.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureActor, KActor, 0)

namespace {

constexpr const char16_t* kPropertyGroup = u"傢俱屬性";
// Material name for a skeletal section whose resource lists no materials at all.
constexpr const char16_t* kNoMaterialName = u"SYS.008";

// Passes null through and turns any other class into null, so callers can hand over
// LiveVisionActor's result directly and test once.
KFurnitureSkeletalMeshActor* FurnitureSkeletal(KActor* mesh) {
    return mesh && mesh->IsKindOf(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor))
               ? static_cast<KFurnitureSkeletalMeshActor*>(mesh)
               : nullptr;
}

KMeshActor* AsMesh(KActor* actor) {
    return actor && actor->IsKindOf(KRUNTIME_CLASS(KMeshActor)) ? static_cast<KMeshActor*>(actor) : nullptr;
}

// Destroys an object this piece owns unless something else already did.
template <class T>
void DestroyOwned(T*& object) {
    // The owner's pointer is cleared before Destroy runs, so code reached from Destroy that looks
    // at the owner finds null and not an object halfway through its end.
    T* held = object;
    object = nullptr;
    if (held && !held->IsDestroyed()) held->Destroy();
}

template <class T>
void DestroyAll(KVector<T*>& list) {
    // Taken by reference so that DestroyOwned clears the slot in the list itself; the emptied
    // slots are then dropped, and a second call finds nothing to do.
    for (T*& object : list) DestroyOwned(object);
    list.Resize(0);
}

// The first min(mesh materials, names) materials take the resource's names
// in order.
void NameMaterials(KMeshActor* mesh, const std::vector<KBasicString>& names) {
    // With three materials and two names, the first two materials are renamed and the third keeps
    // its own name. With more names than materials the surplus is ignored. A null material still
    // uses up the name at its index.
    const int32_t count = std::min<int32_t>(mesh->m_vecpMeshMaterialProp.Count(), int32_t(names.size()));
    for (int32_t i = 0; i < count; ++i)
        if (KMaterialProperity* material = mesh->m_vecpMeshMaterialProp[i]) material->SetFullPkgName(names[size_t(i)]);
}

}  // namespace

// The vector properties give their element class as a string, so renaming KFurniturePropString or
// KFurnitureLightAttr means changing the text here too; the compiler will not notice a mismatch.
void KFurnitureActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KFurnitureActor");
    K_PROPERTY(KFurnitureActor, m_nSize, u"傢俱大小", CLASSVAR_INT, kPropertyGroup);
    K_PROPERTY(KFurnitureActor, m_nFWidth, u"傢俱寬", CLASSVAR_INT, kPropertyGroup);
    K_PROPERTY(KFurnitureActor, m_nFHeight, u"傢俱長", CLASSVAR_INT, kPropertyGroup);
    K_PROPERTY_VECTOR(KFurnitureActor, m_vecpModelName1, u"KFurniturePropString", u"傢俱Model名稱1", kPropertyGroup);
    K_PROPERTY_VECTOR(KFurnitureActor, m_vecpModelName2, u"KFurniturePropString", u"傢俱Model名稱2", kPropertyGroup);
    K_PROPERTY_VECTOR(KFurnitureActor, m_vecpMaterialName, u"KFurniturePropString", u"傢俱材質ID", kPropertyGroup);
    K_PROPERTY_VECTOR(KFurnitureActor, m_vecpLightAttr, u"KFurnitureLightAttr", u"光源", kPropertyGroup);
    K_PROPERTY(KFurnitureActor, m_bShowShine, u"場編用 使用光暈", CLASSVAR_BYTEBOOL, kPropertyGroup);
    K_PROPERTY(KFurnitureActor, m_strShineMeshName, u"場編用 光暈模型名稱", CLASSVAR_STRING, kPropertyGroup);
    K_PROPERTY(KFurnitureActor, m_strShineMaterialName, u"場編用 光暈材質名稱", CLASSVAR_STRING, kPropertyGroup);
    K_PROPERTY(KFurnitureActor, m_vShineOffset, u"場編用 光暈偏移值", CLASSVAR_VECTOR3, kPropertyGroup);
    K_GUARD_END(u"KFurnitureActor::class_PropertiesSetup")
}

// ---- moving ----

void KFurnitureActor::MoveFurniture(const KVector3& point) {
    K_GUARD_BEGIN
    // In its level the piece moves through the level, so that its octree
    // cell follows it and ray tests find it where it now stands.
    if (m_pLevel)
        m_pLevel->MoveKActorPos(this, point);
    else
        SetPosition(point);
    // The vision actor goes first because the light and the plane both read its position. Called
    // the other way round, they would be placed by the spot the piece has just left.
    MoveVisionActor(point);
    MoveDLightActor();
    MoveFurniturePlane();
    K_GUARD_END(u"KFurnitureActor::MoveFurniture")
}

// Wallpaper has no vision actor, so its meshes stay where they were built and this does nothing
// for them.
void KFurnitureActor::MoveVisionActor(const KVector3& point) {
    K_GUARD_BEGIN
    if (KActor* vision = LiveVisionActor()) {
        vision->SetPosition(point);
        // A skeletal piece's bones (its seats) follow it.
        if (vision->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor))) {
            static_cast<KSkeletalMeshActor*>(vision)->RebuildActorCoords();
            vision->ComputeCurrentWorldMatrix();
        }
    }
    K_GUARD_END(u"KFurnitureActor::MoveVisionActor")
}

// Places the light at the vision actor's position plus the offset of the first light entry; later
// entries are not used. The offset is added along the world axes without the piece's rotation: an
// actor at (100, 200, 0) with offset (0, 0, 50) puts the light at (100, 200, 50).
void KFurnitureActor::MoveDLightActor() {
    K_GUARD_BEGIN
    KActor* vision = LiveVisionActor();
    if (!m_pDLightActor || !vision || !m_pFurnitureRes || m_pFurnitureRes->m_vecpLightAttr.empty()) return;
    m_pDLightActor->SetPosition(vision->m_Pos + m_pFurnitureRes->m_vecpLightAttr.front().vOffset);
    K_GUARD_END(u"KFurnitureActor::MoveDLightActor")
}

// Callers pass a copy of m_Pos and use it as the standing place once this returns true. Without a
// level there is no map to ask, so the point is accepted as it is. The line argument is the
// caller's __LINE__, which lets the log tell the skeletal builder from the emitter builder.
bool KFurnitureActor::SettleOnCollisionMap(KVector3& point, int32_t line) const {
    K_GUARD_BEGIN
    if (!m_pLevel) return true;
    if (m_pLevel->GetCollisionMapZValue(point)) return true;
    CLogManager::Instance()->LogMessage(
        LOG_WARNING, kLogCategory,
        u"KFurnitureActor::BuildVisionActor(%d): furniture %d at (%d, %d) is off the collision map, skipped\n", line,
        m_pFurnitureInfo ? int(m_pFurnitureInfo->wFurnitureID) : 0, int(m_Pos.x), int(m_Pos.y));
    return false;
    K_GUARD_END(u"KFurnitureActor::SettleOnCollisionMap")
}

KVector3 KFurnitureActor::GroundBelow() const {
    K_GUARD_BEGIN
    KVector3 landing = m_Pos;
    // Without a level there is nothing to land on, and the piece's own position is the answer.
    if (!m_pLevel) return landing;
    float distance = 0.0f;
    // The probe starts kDropProbeRaise above the piece and looks over kDropProbeRange, so a piece
    // sunk slightly into the ground still finds the surface. On a miss landing is set back to
    // m_Pos, whatever the query left in it. Nothing is moved here; the caller decides what to do
    // with the point.
    const KVector3 probe = m_Pos + KVector3{0.0f, 0.0f, kDropProbeRaise};
    if (!m_pLevel->m_Octree.GetPawnNewPosition(const_cast<KFurnitureActor*>(this), probe, landing, distance,
                                               kDropProbeRange, 0))
        landing = m_Pos;
    return landing;
    K_GUARD_END(u"KFurnitureActor::GroundBelow")
}

// ---- the editor plane and the choice ----

int KFurnitureActor::CreateFurniturePlane() {
    K_GUARD_BEGIN
    DestroyFurniturePlane();
    KActor* vision = LiveVisionActor();
    // By now the former plane is gone, so each failure from here on leaves the piece with no
    // plane.
    if (!vision || !m_pFurnitureRes) return -1;
    auto* plane = static_cast<KFurnitureEditorPlane*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureEditorPlane)));
    if (!plane) return -1;
    plane->m_Pos = vision->m_Pos;
    if (m_pLevel) m_pLevel->GetCollisionMapZValue(plane->m_Pos);
    // The plane is square, four units for each step of nSize: a size of 3 gives 12 by 12.
    // CreateStaticMesh derives its box side the same way, so the two must change together.
    const int32_t side = m_pFurnitureRes->nSize * 4;
    if (plane->CreatePlaneData(side, side) != 0) {
        plane->Destroy();
        // Asked after Destroy: only a plane that KObject does not hold as filed is deleted by
        // hand. DestroyFurniturePlane follows the same rule.
        if (!KObject::IsObjectFiled(plane)) delete plane;
        return -1;
    }
    // Stored only once its data exists, so a non-null m_pEditorPlane means a plane that can be
    // drawn and updated.
    m_pEditorPlane = plane;
    return 0;
    K_GUARD_END(u"KFurnitureActor::CreateFurniturePlane")
}

// UpdatePlaneData comes last so that it works from the new place, after the collision map has been
// asked about the height.
void KFurnitureActor::MoveFurniturePlane() {
    K_GUARD_BEGIN
    KActor* vision = LiveVisionActor();
    if (!m_pEditorPlane || !vision) return;
    m_pEditorPlane->m_Pos = vision->m_Pos;
    if (m_pLevel) m_pLevel->GetCollisionMapZValue(m_pEditorPlane->m_Pos);
    m_pEditorPlane->UpdatePlaneData();
    K_GUARD_END(u"KFurnitureActor::MoveFurniturePlane")
}

// Does nothing when there is no plane, which is why CreateFurniturePlane and Destroy call it
// without checking first.
void KFurnitureActor::DestroyFurniturePlane() {
    K_GUARD_BEGIN
    KFurnitureEditorPlane* plane = m_pEditorPlane;
    m_pEditorPlane = nullptr;
    if (!plane) return;
    if (!plane->IsDestroyed()) plane->Destroy();
    if (!KObject::IsObjectFiled(plane)) delete plane;
    K_GUARD_END(u"KFurnitureActor::DestroyFurniturePlane")
}

// Selecting only records the flag. Letting go also drops a Floor or Top piece onto whatever lies
// under it; other categories stay where they were released. The drop needs a live vision actor,
// the furniture info and a level.
void KFurnitureActor::SetSelectFurniture(int32_t selected) {
    K_GUARD_BEGIN
    m_bSelected = selected;
    KActor* vision = LiveVisionActor();
    if (selected || !vision || !m_pFurnitureInfo || !m_pLevel) return;
    const uint8_t category = m_pFurnitureInfo->byCategory;
    if (category != eFurnitureCategory_Floor && category != eFurnitureCategory_Top) return;
    const KVector3 probe = vision->m_Pos + KVector3{0.0f, 0.0f, kDropProbeRaise};
    KVector3 landing;
    float distance = 0.0f;
    // On a miss the vision actor keeps its height, since landing is used only when the probe
    // succeeds.
    if (m_pLevel->m_Octree.GetPawnNewPosition(this, probe, landing, distance, kDropProbeRange, 1))
        vision->SetPosition(landing);
    K_GUARD_END(u"KFurnitureActor::SetSelectFurniture")
}

// ---- the value bar ----

bool KFurnitureActor::IsSkeletalFurniture() const {
    K_GUARD_BEGIN
    KActor* vision = LiveVisionActor();
    // Asks for the wider KSkeletalMeshActor class, while the head info methods need
    // KFurnitureSkeletalMeshActor through FurnitureSkeletal.
    return vision && vision->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor));
    K_GUARD_END(u"KFurnitureActor::IsSkeletalFurniture")
}

// A piece without furniture info counts as not usable.
bool KFurnitureActor::IsUsableFurniture() const {
    K_GUARD_BEGIN
    return m_pFurnitureInfo && (m_pFurnitureInfo->byUseKind == 1 || m_pFurnitureInfo->byUseKind == 2);
    K_GUARD_END(u"KFurnitureActor::IsUsableFurniture")
}

// Answers 1 when there is no skeletal furniture actor, so a static piece, wallpaper or an unbuilt
// piece reports its head info as shown although SetShowHeadInfo does nothing on it.
int KFurnitureActor::IsShowHeadInfo() const {
    K_GUARD_BEGIN
    const KFurnitureSkeletalMeshActor* skeletal = FurnitureSkeletal(LiveVisionActor());
    return skeletal ? skeletal->m_bShowHeadInfo : 1;
    K_GUARD_END(u"KFurnitureActor::IsShowHeadInfo")
}

// Refreshes the percentage from the guild data row and the piece's current condition before
// changing the flag, so the bar appears with fresh figures. If the guild manager or the row is
// absent, the flag still changes and the earlier percentage stays.
void KFurnitureActor::SetShowHeadInfo(int flag) {
    K_GUARD_BEGIN
    KFurnitureSkeletalMeshActor* skeletal = FurnitureSkeletal(LiveVisionActor());
    if (!skeletal) return;
    const SFurnitureData* row = nullptr;
    if (m_pFurnitureInfo && CGuildManager::Exists() &&
        CGuildManager::Instance()->GetFurnitureDataByID(m_pFurnitureInfo->wFurnitureID, row) == 0 && row)
        skeletal->SetHeadInfoPercent(row->wValue16, m_pFurnitureInfo->wCondition);
    skeletal->m_bShowHeadInfo = flag;
    K_GUARD_END(u"KFurnitureActor::SetShowHeadInfo")
}

// ---- the frame ----

void KFurnitureActor::Tick(double dt) {
    K_GUARD_BEGIN
    // Not KActor::Tick: that would tell the level the piece has no work of
    // a frame, and the bar's clock would stop.
    KActor* vision = LiveVisionActor();
    if (!vision) return;
    // An emitter is its level's actor: the level ticks it.
    if (m_nFurnitureKind != eFurnitureRes_Emitter) vision->Tick(dt);
    // Attached emitters that belong to no level have nobody else to advance them, so the piece
    // does it. One that has a level is skipped here, or it could be advanced twice in a frame.
    if (m_nFurnitureKind == eFurnitureRes_StaticMesh || m_nFurnitureKind == eFurnitureRes_MobileStaticMesh) {
        if (KMeshActor* mesh = AsMesh(vision))
            for (SAttachEmitterData* attached : mesh->m_vecpAttachEmitter)
                if (attached && attached->m_pEmitter && !attached->m_pEmitter->IsDestroyed() &&
                    !attached->m_pEmitter->m_pLevel)
                    attached->m_pEmitter->Tick(dt);
    }
    if (KFurnitureSkeletalMeshActor* skeletal = FurnitureSkeletal(vision); skeletal && skeletal->m_bShowHeadInfo) {
        // Time is counted only while the bar is shown. Once it passes kHeadInfoSeconds it goes
        // back to zero before hiding, so the next showing starts a full period.
        m_dHeadInfoTime += dt;
        if (m_dHeadInfoTime > kHeadInfoSeconds) {
            m_dHeadInfoTime = 0.0;
            SetShowHeadInfo(0);
        }
    }
    // Handed on to the vision actor because that is what gets drawn, not the piece.
    if (m_bDrawBoundingBox) vision->m_bDrawBoundingBox = 1;
    K_GUARD_END(u"KFurnitureActor::Tick")
}

// Wallpaper is handled first and returns early; other kinds draw the plane, then the vision actor,
// then its attached emitters.
int KFurnitureActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    auto lent = [this](KActor* actor, auto draw) {
        // The actors built here are not added to the level, so the piece lends its own level for
        // the length of the draw and then puts back the former value. Leaving it set would make
        // them look like level actors elsewhere, for instance to checks on m_pLevel.
        KLevelBase* kept = actor->m_pLevel;
        actor->m_pLevel = m_pLevel;
        const int result = draw(actor);
        actor->m_pLevel = kept;
        return result;
    };
    if (m_vecpMeshActor.Count() > 0) {
        // Dead or null meshes are skipped, and the value returned is that of the last mesh drawn,
        // not a sum; it is 0 if none was drawn.
        int result = 0;
        for (KFurnitureStaticMeshActor* mesh : m_vecpMeshActor)
            if (mesh && !mesh->IsDestroyed())
                result = lent(mesh, [&](KActor* a) { return a->Render(viewport, lights, pass); });
        return result;
    }
    KActor* vision = LiveVisionActor();
    // An emitter is drawn by its level's scene map.
    if (!vision || m_nFurnitureKind == eFurnitureRes_Emitter) return 0;
    // The plane shows through whatever stands on it.
    if (m_pEditorPlane) {
        // Depth is turned on again straight after the plane, so that the vision actor drawn next
        // is sorted normally.
        if (g_KRenderInterface) g_KRenderInterface->SetZEnable(0);
        m_pEditorPlane->Render(viewport, lights, 0);
        if (g_KRenderInterface) g_KRenderInterface->SetZEnable(1);
    }
    const int result = lent(vision, [&](KActor* a) { return a->Render(viewport, lights, pass); });
    if (m_nFurnitureKind == eFurnitureRes_StaticMesh || m_nFurnitureKind == eFurnitureRes_MobileStaticMesh) {
        if (KMeshActor* mesh = AsMesh(vision))
            for (SAttachEmitterData* attached : mesh->m_vecpAttachEmitter) {
                KEmitterActor* emitter = attached ? attached->m_pEmitter : nullptr;
                // Can be destroyed while the mesh still lists it, so it is tested on every draw.
                if (!emitter || emitter->IsDestroyed()) continue;
                emitter->SetHide(0);
                // An emitter marked as in the scene is only unhidden here; drawing it as well
                // would risk showing it twice.
                if (!emitter->m_bInScene) emitter->Render(viewport, lights, pass);
            }
    }
    return result;
    K_GUARD_END(u"KFurnitureActor::Render")
}

// Reaches the vision actor only, so wallpaper meshes get no such pass, and the result is 0 in
// every case.
int KFurnitureActor::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    if (KActor* vision = LiveVisionActor(); vision && m_nFurnitureKind != eFurnitureRes_Emitter)
        vision->PostRender(viewport, lights);
    return 0;
    K_GUARD_END(u"KFurnitureActor::PostRender")
}

void KFurnitureActor::ReleaseResource() {
    K_GUARD_BEGIN
    if (KActor* vision = LiveVisionActor()) vision->ReleaseResource();
    K_GUARD_END(u"KFurnitureActor::ReleaseResource")
}

void KFurnitureActor::QueryResource() {
    K_GUARD_BEGIN
    if (KActor* vision = LiveVisionActor()) vision->QueryResource();
    K_GUARD_END(u"KFurnitureActor::QueryResource")
}

int KFurnitureActor::PossessResource() {
    K_GUARD_BEGIN
    KActor* vision = LiveVisionActor();
    // With no vision actor the answer is 1; this covers wallpaper, a piece not yet built and an
    // emitter that has ended.
    return vision ? vision->PossessResource() : 1;
    K_GUARD_END(u"KFurnitureActor::PossessResource")
}

// Without a vision actor the result is 0 and the output arguments are left as the caller set them,
// so they should be read only after a hit.
int KFurnitureActor::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                                    KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    K_GUARD_BEGIN
    KActor* vision = LiveVisionActor();
    return vision ? vision->CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal) : 0;
    K_GUARD_END(u"KFurnitureActor::CheckIntersect")
}

// Appends to the caller's list without emptying it. Wallpaper gives all its live meshes; otherwise
// the vision actor is added if it is a KMeshActor, so an emitter adds nothing.
void KFurnitureActor::GetProjectMeshes(KVector<KMeshActor*>& out) {
    K_GUARD_BEGIN
    if (m_vecpMeshActor.Count() > 0) {
        for (KFurnitureStaticMeshActor* mesh : m_vecpMeshActor)
            if (mesh && !mesh->IsDestroyed()) out.PushBack(mesh);
        return;
    }
    if (KMeshActor* mesh = AsMesh(LiveVisionActor())) out.PushBack(mesh);
    K_GUARD_END(u"KFurnitureActor::GetProjectMeshes")
}

// ---- building ----

float KFurnitureActor::WallFloorZ(float z) {
    // Steps a height down to one of three levels: 2350 gives 2000, 1300 gives 1000 and 400 gives
    // 0. The comparisons are strict, so exactly 1000 gives 0 and exactly 2000 gives 1000. Negative
    // heights come out as 0.
    K_GUARD_BEGIN
    if (z > 2000.0f) return 2000.0f;
    if (z > 1000.0f) return 1000.0f;
    return 0.0f;
    K_GUARD_END(u"KFurnitureActor::WallFloorZ")
}

// Callers should use this and not m_pVisionActor. An emitter lives in its level and can end
// without the piece being told, so its stored pointer may be stale; a mesh is held by the piece
// itself and is returned as stored.
KActor* KFurnitureActor::LiveVisionActor() const {
    K_GUARD_BEGIN
    if (!m_pVisionActor) return nullptr;
    if (m_nFurnitureKind == eFurnitureRes_Emitter) {
        KEmitterActor* emitter = m_VisionEmitter.GetEmitterActor();
        // The stored pointer is only compared, never followed; the one followed comes from the
        // handle. As m_pVisionActor is not null here, a match also proves that emitter is not
        // null.
        return emitter == m_pVisionActor && !emitter->IsDestroyed() ? emitter : nullptr;
    }
    return m_pVisionActor;
    K_GUARD_END(u"KFurnitureActor::LiveVisionActor")
}

// Chooses the way to tear down from m_nFurnitureKind, which must still describe the old actor.
// That is why the builders call this before they write the new kind.
void KFurnitureActor::DestroyVisionActor() {
    K_GUARD_BEGIN
    KActor* vision = m_pVisionActor;
    if (!vision) return;
    // Goes through the handle because the raw pointer may already be dead. The mesh branch below
    // is a range test, so the enum values from StaticMesh to SkeletalMesh have to stay together.
    if (m_nFurnitureKind == eFurnitureRes_Emitter) {
        m_VisionEmitter.DestroyEmitter(true);
        m_VisionEmitter = SEmitterInfo{};
    } else if (m_nFurnitureKind >= eFurnitureRes_StaticMesh && m_nFurnitureKind <= eFurnitureRes_SkeletalMesh) {
        if (!vision->IsDestroyed()) vision->Destroy();
    } else {
        // Not built here (a kind without a vision actor): left alone.
        return;
    }
    m_pVisionActor = nullptr;
    K_GUARD_END(u"KFurnitureActor::DestroyVisionActor")
}

void KFurnitureActor::DestroyMeshActors() {
    K_GUARD_BEGIN
    DestroyAll(m_vecpMeshActor);
    K_GUARD_END(u"KFurnitureActor::DestroyMeshActors")
}

// Builds only if m_pFurnitureRes was assigned beforehand. The build's result is dropped, so a
// piece that could not be built still finishes its setup.
void KFurnitureActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    if (m_pFurnitureRes) BuildVisionActor();
    K_GUARD_END(u"KFurnitureActor::InitProperties")
}

// A result of 0 does not prove that something is visible: several builders return it when names
// are missing or an object could not be created. LiveVisionActor, or the mesh list for wallpaper,
// is the real test.
int KFurnitureActor::BuildVisionActor() {
    K_GUARD_BEGIN
    const SFurnitureRes* res = m_pFurnitureRes;
    if (!res) return -1;
    int result = 0;
    const int32_t kind = res->nKind;
    switch (kind) {
    case eFurnitureRes_StaticMesh: result = CreateStaticMesh(); break;
    case eFurnitureRes_MobileStaticMesh: result = CreateMobileStaticMesh(); break;
    case eFurnitureRes_Nothing: break;
    case eFurnitureRes_SkeletalMesh: result = CreateSkeletalMesh(); break;
    case eFurnitureRes_Emitter: result = CreateEmitterActor(); break;
    default:
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KFurnitureActor::BuildVisionActor: furniture %d has resource kind %d\n",
                                            m_pFurnitureInfo ? int(m_pFurnitureInfo->wFurnitureID) : 0, int(kind));
        // An unhandled kind returns its number less one, so 20 would give 19, and the piece gets
        // no view distance.
        return kind - 1;
    }
    // Set on the piece itself for each handled kind, even when the builder failed or there was
    // nothing to build.
    m_bEnableVisableDist = 1;
    m_fVisableDist = kVisibleDistance;
    return result;
    K_GUARD_END(u"KFurnitureActor::BuildVisionActor")
}

int KFurnitureActor::CreateStaticMesh() {
    K_GUARD_BEGIN
    const SFurnitureRes& res = *m_pFurnitureRes;
    // Checked before anything is destroyed, so a resource without models leaves the current meshes
    // in place.
    if (res.m_vecpModelName1.empty()) return -1;
    DestroyVisionActor();
    DestroyMeshActors();
    m_nFurnitureKind = eFurnitureRes_StaticMesh;
    const float side = float(res.nSize * 4);
    // Without furniture info the piece is built as wallpaper, which means every listed model is
    // created and no vision actor is set.
    const uint8_t category = m_pFurnitureInfo ? m_pFurnitureInfo->byCategory : uint8_t(eFurnitureCategory_WallPaper);
    auto make = [&](const KBasicString& name, const KVector3& at) -> KFurnitureStaticMeshActor* {
        auto* mesh =
            static_cast<KFurnitureStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureStaticMeshActor)));
        if (!mesh) return nullptr;
        mesh->SetupProperties();
        // It picks its lights on every frame, where it and they mostly stand still.
        KeepLightPicks(mesh, true);
        mesh->SetPosition(at);
        mesh->SetRotation(m_Rot);
        mesh->SetMeshData(name, 1);
        mesh->SetupCollectionData(side, kPieceHalfHeight, side, 0.0f, 0.0f, 0.0f);
        mesh->ComputeCurrentWorldMatrix();
        // Names are assigned after SetMeshData and before the caller's BuildMaterialData, so the
        // materials are built with the resource's names.
        NameMaterials(mesh, res.m_vecpMaterialName);
        return mesh;
    };
    if (category == eFurnitureCategory_WallPaper) {
        // A wallpaper: a set of meshes at the piece's place, no vision actor.
        for (const KBasicString& name : res.m_vecpModelName1) {
            KFurnitureStaticMeshActor* mesh = make(name, m_Pos);
            if (!mesh) continue;
            mesh->BuildMaterialData();
            mesh->SetResourceState(CMeshActorStateRoutineWork::Instance());
            m_vecpMeshActor.PushBack(mesh);
        }
        // The piece takes a box of the same size as its meshes. With nSize 5 the side is 20.
        SetupCollectionData(side, kPieceHalfHeight, side, 0.0f, 0.0f, 0.0f);
        ComputeCurrentWorldMatrix();
        return 0;
    }
    KVector3 at = m_Pos;
    // A wall piece keeps its x and y and takes a stepped height, so z 1300 becomes 1000; other
    // pieces drop to the ground. Only the mesh gets this place, while the piece keeps m_Pos.
    if (category == eFurnitureCategory_Wall)
        at.z = WallFloorZ(m_Pos.z);
    else
        at = GroundBelow();
    // Only the first model is used outside wallpaper; further names in the list are ignored.
    KFurnitureStaticMeshActor* mesh = make(res.m_vecpModelName1.front(), at);
    if (!mesh) return -1;
    SetupCollectionData(side, kPieceHalfHeight, side, 0.0f, 0.0f, 0.0f);
    ComputeCurrentWorldMatrix();
    // The shine settings are copied over before BuildShineActor, which would otherwise work
    // without them.
    mesh->m_bShowShine = m_bShowShine;
    mesh->m_strShineMeshName = m_strShineMeshName;
    mesh->m_strShineMaterialName = m_strShineMaterialName;
    mesh->m_vShineOffset = m_vShineOffset;
    mesh->BuildMaterialData();
    mesh->BuildShineActor();
    mesh->SetResourceState(CMeshActorStateRoutineWork::Instance());
    mesh->m_bLighting = 1;
    m_pVisionActor = mesh;
    return 0;
    K_GUARD_END(u"KFurnitureActor::CreateStaticMesh")
}

// Unlike the other static kind, this one ignores the category and sets up no collision box.
// Missing names return 0 before the old actor is touched.
int KFurnitureActor::CreateMobileStaticMesh() {
    K_GUARD_BEGIN
    const SFurnitureRes& res = *m_pFurnitureRes;
    if (res.m_vecpModelName1.empty()) return 0;
    DestroyVisionActor();
    m_nFurnitureKind = eFurnitureRes_MobileStaticMesh;
    auto* mesh = static_cast<KMobileStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KMobileStaticMesh)));
    if (!mesh) return 0;
    mesh->SetupProperties();
    mesh->SetPosition(GroundBelow());
    mesh->SetRotation(m_Rot);
    mesh->SetMeshData(res.m_vecpModelName1.front(), 1);
    NameMaterials(mesh, res.m_vecpMaterialName);
    mesh->BuildMaterialData();
    mesh->SetResourceState(CMeshActorStateRoutineWork::Instance());
    m_pVisionActor = mesh;
    return 0;
    K_GUARD_END(u"KFurnitureActor::CreateMobileStaticMesh")
}

int KFurnitureActor::CreateSkeletalMesh() {
    K_GUARD_BEGIN
    const SFurnitureRes& res = *m_pFurnitureRes;
    // Here the old actor goes before the names are checked, so a resource lacking either list
    // leaves the piece with nothing to show and still returns 0.
    DestroyVisionActor();
    m_nFurnitureKind = eFurnitureRes_SkeletalMesh;
    if (res.m_vecpModelName1.empty() || res.m_vecpModelName2.empty()) return 0;
    // The piece stands on the level's collision map; a piece off it is
    // skipped (logged), the level goes on.
    KVector3 settled = m_Pos;
    if (!SettleOnCollisionMap(settled, __LINE__)) {
        // Marks this failure apart from other negative results.
        m_bOffCollisionMap = 1;
        return -1;
    }
    auto* mesh =
        static_cast<KFurnitureSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFurnitureSkeletalMeshActor)));
    if (!mesh) return 0;
    mesh->SetupProperties();
    // The first list gives the animation resource and the second the mesh section, so both are
    // needed.
    if (mesh->m_pAnimResName) mesh->m_pAnimResName->SetFullPkgName(res.m_vecpModelName1.front());
    const bool named = !res.m_vecpMaterialName.empty();
    if (KSkeletalMeshSection* section =
            mesh->AddSection(res.m_vecpModelName2.front(),
                             named ? res.m_vecpMaterialName.front() : KBasicString(kNoMaterialName))) {
        // Starts at 1 because AddSection has already taken the first name: with A, B and C, A goes
        // in with the section and B and C are appended in order. With no names the loop does not
        // run and kNoMaterialName stands alone.
        for (size_t i = 1; named && i < res.m_vecpMaterialName.size(); ++i) {
            auto* material =
                static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)));
            if (!material) continue;
            material->SetFullPkgName(res.m_vecpMaterialName[i]);
            section->m_vecpSectionMaterialProp.PushBack(material);
        }
    }
    // Runs after the animation name, section and materials are in place, so that the setup sees
    // them.
    mesh->InitProperties();
    const uint8_t category = m_pFurnitureInfo ? m_pFurnitureInfo->byCategory : 0;
    mesh->SetupCollectionData(kSkeletalCollisionRadius,
                              category == eFurnitureCategory_Wall ? kSkeletalWallHalfHeight : kSkeletalHalfHeight);
    // The piece takes the same box: the cursor's ray meets the piece.
    SetupCollectionData(kSkeletalCollisionRadius,
                        category == eFurnitureCategory_Wall ? kSkeletalWallHalfHeight : kSkeletalHalfHeight);
    m_pVisionActor = mesh;
    // Piece and mesh both move to the settled point, unlike the static kinds, so the piece's box
    // and the visible mesh stay together.
    SetPosition(settled);
    mesh->SetPosition(settled);
    mesh->SetRotation(m_Rot);
    // Its bones (the seats) stand where the piece stands.
    mesh->RebuildActorCoords();
    ComputeCurrentWorldMatrix();
    mesh->ComputeCurrentWorldMatrix();
    return 0;
    K_GUARD_END(u"KFurnitureActor::CreateSkeletalMesh")
}

int KFurnitureActor::CreateEmitterActor() {
    K_GUARD_BEGIN
    const SFurnitureRes& res = *m_pFurnitureRes;
    DestroyVisionActor();
    m_nFurnitureKind = eFurnitureRes_Emitter;
    if (res.m_vecpModelName1.empty()) return 0;
    KVector3 settled = m_Pos;
    if (!SettleOnCollisionMap(settled, __LINE__)) {
        m_bOffCollisionMap = 1;
        return -1;
    }
    SetPosition(settled);
    // The piece has already been moved and its kind set; without the manager it simply stays
    // without a vision actor.
    if (!CEmitterManager::Exists()) return 0;
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(
        settled, res.m_vecpModelName1.front(), this, false, false, 0, 0, 0);
    if (!emitter) return 0;
    // The spawned effect is silenced at once, so a furniture emitter shows without its sound.
    emitter->StopEmittersSound();
    // Handle and pointer are set together because LiveVisionActor accepts the emitter only while
    // both name the same one.
    m_VisionEmitter = SEmitterInfo(emitter);
    m_pVisionActor = emitter;
    return 0;
    K_GUARD_END(u"KFurnitureActor::CreateEmitterActor")
}

// ---- the end ----

void KFurnitureActor::Destroy() {
    K_GUARD_BEGIN
    DestroyVisionActor();
    DestroyMeshActors();
    // The light is removed through the level that holds it; a light without a level is only
    // forgotten.
    if (KDynamicLight* light = m_pDLightActor) {
        m_pDLightActor = nullptr;
        if (light->m_pLevel) light->m_pLevel->DestroyKActor(light);
    }
    DestroyFurniturePlane();
    DestroyAll(m_vecpModelName1);
    DestroyAll(m_vecpModelName2);
    DestroyAll(m_vecpMaterialName);
    DestroyAll(m_vecpLightAttr);
    m_vecFootprint.Resize(0);
    // Info and resource are only let go, not destroyed, as the piece does not own them. This comes
    // after the teardown above, and the base class ends the object last.
    m_pFurnitureInfo = nullptr;
    m_pFurnitureRes = nullptr;
    KActor::Destroy();
    K_GUARD_END(u"KFurnitureActor::Destroy")
}
