/*
 * Gives a level actor a mesh, its materials and its attached emitters, and moves them through a
 * cycle of resource states. Tick hands control to the object in m_pResourceState, and the OnUpdate
 * handlers choose the next state: lose, query, build info, fade in, routine, fade out, release,
 * then lose again. QueryResource and ReleaseResource start the two halves of that cycle, while the
 * direct queries load at once and jump to routine work. The drawing helpers depend on the state
 * and on m_byAlphaLevel, which the fades change. SaveActorProperties and LoadActorProperties must
 * keep the same field order.
 */
#include "actors/KMeshActor.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorManager.h"
#include "actors/KTriggerActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KMeshActor, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KWaterPropData, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KOptionalMaterialData, KObject, 0)

namespace {

constexpr int kMeshActorLogCategory = 4;
constexpr uint32_t kMeshActorWorldTransform = 256;
// The smallest KWString of a record: its 4-byte count and a terminator.
constexpr int64_t kMeshActorMinStringBytes = 6;
// An optional material in a record: two u32 and a name.
constexpr int64_t kMeshActorMinOptionalBytes = 8 + kMeshActorMinStringBytes;

void MeshActorLog(int level, const char16_t* format, const KBasicString& text) {
    CLogManager::Instance()->LogMessage(level, kMeshActorLogCategory, format, text);
}

// Whether a material property names the engine's placeholder ("000" of "TERRAIN").
bool MeshActorIsPlaceholder(KMaterialProperity* property) {
    // A missing property is not a placeholder. Without engine settings the two literal names below
    // stand in for the configured package and object names.
    if (!property) return false;
    if (!EngineSettings()) return property->GetPkgName() == u"TERRAIN" && property->GetObjName() == u"000";
    return property->GetPkgName() == EngineSettings()->m_strTerrainPackage &&
           property->GetObjName() == EngineSettings()->m_strThreeDigit;
}

// Row vector (x, y, z) times the rotation matrix of a rotation.
KVector3 MeshActorTurn(const KVector3& v, const KRotation& rot) {
    // Each output component is taken from one column of the matrix, because the vector stands on
    // the left. Swapping the indices would apply the transpose, which is the inverse rotation.
    const KRotationMatrix m(rot);
    return KVector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                    v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace

// ---- SAttachEmitterData ------------------------------------------------------------------

SAttachEmitterData::~SAttachEmitterData() {
    // The record owns its emitter: deleting the record destroys the emitter as well. Code that
    // only wants to forget an emitter must null m_pEmitter before the delete, as EraseEmitter
    // does.
    if (m_pEmitter && !m_pEmitter->IsDestroyed()) m_pEmitter->DestroyEmitter(true);
    m_pEmitter = nullptr;
}

// ---- KWaterPropData ----------------------------------------------------------------------

void KWaterPropData::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KWaterPropData, m_bUseMirror, u"使用倒影", CLASSVAR_BOOL, u"Water");
    K_PROPERTY(KWaterPropData, m_oBaseColor, u"水底色", CLASSVAR_COLOR, u"Water");
    K_PROPERTY(KWaterPropData, m_fBaseAlpha, u"水底色比例(與倒影)", CLASSVAR_FLOAT, u"Water");
    K_PROPERTY(KWaterPropData, m_fAlpha, u"水透明度", CLASSVAR_FLOAT, u"Water");
    K_PROPERTY(KWaterPropData, m_fPlaneZ, u"水平面高度", CLASSVAR_FLOAT, u"Water");
    K_PROPERTY(KWaterPropData, m_fDistort, u"抖動程度", CLASSVAR_FLOAT, u"Water");
    K_PROPERTY(KWaterPropData, m_vShift1, u"水面偏移值1", CLASSVAR_VECTOR3, u"Water");
    K_PROPERTY(KWaterPropData, m_vShift2, u"水面偏移值2", CLASSVAR_VECTOR3, u"Water");
    K_PROPERTY(KWaterPropData, m_bySpecularPower, u"反射強度", CLASSVAR_BYTE, u"Water");
    K_PROPERTY(KWaterPropData, m_strMirrorActorNameList, u"會映在此水中的物件名稱列表", CLASSVAR_STRING, u"Water");
    K_GUARD_END(u"KWaterPropData::class_PropertiesSetup")
}

// Cuts the list at commas and keeps empty pieces, so "a,,b" gives "a", "" and "b", and an empty
// list gives one empty name. Both callers skip the empty ones. Blanks around a name are not
// trimmed and remain part of it.
KVector<KBasicString> KWaterPropData::SplitMirrorNames(const KBasicString& list) {
    KVector<KBasicString> names;
    const char16_t* p = list.c_str();
    const int32_t n = list.Length();
    int32_t start = 0;
    // The loop runs one step past the last character, so that the end of the text closes the final
    // name just as a comma would. It stops early once kMaxMirrorNames names are collected.
    for (int32_t i = 0; i <= n && names.Count() < kMaxMirrorNames; ++i) {
        if (i == n || p[i] == u',') {
            names.PushBack(KBasicString(std::u16string(p + start, p + i).c_str()));
            start = i + 1;
        }
    }
    return names;
}

// Turns the saved names into actor pointers, which needs an active level. Names that find no live
// actor are passed over silently. The actors are only referenced here, not owned.
void KWaterPropData::DigestMirrorActorList() {
    K_GUARD_BEGIN
    if (!g_pActiveLevel) return;
    for (const KBasicString& name : SplitMirrorNames(m_strMirrorActorNameList)) {
        if (name.Length() == 0) continue;
        KActor* actor = g_pActiveLevel->FindKActorByName(name);
        if (actor && !actor->IsDestroyed()) m_vecpMirrorActor.PushBack(actor);
    }
    K_GUARD_END(u"KWaterPropData::DigestMirrorActorList")
}

// ---- KOptionalMaterialData ---------------------------------------------------------------

void KOptionalMaterialData::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KOptionalMaterialData, m_nMaterialIndex, u"對應材質索引", CLASSVAR_INT, u"OptionMaterial");
    K_PROPERTY(KOptionalMaterialData, m_eShowType, u"Map Type", CLASSVAR_SELECTION, u"OptionMaterial");
    props->AddSelEnumName(u"KOptionalMaterialData", u"m_eShowType", u"總是顯示", SHOW_ALWAYS);
    props->AddSelEnumName(u"KOptionalMaterialData", u"m_eShowType", u"效果開啟才顯示", SHOW_WITH_EFFECT);
    // Registered with a callback so that a new m_strPkgName can be carried over to
    // m_pMaterialProp, which holds its own copy of the name to load by.
    props->AddClassVarforUsing(u"KOptionalMaterialData", u"效果材質", CLASSVAR_MATERIALREF, u"m_strPkgName",
                               KCLASS_VAR_OFFSET(m_strPkgName), u"m_strPkgName", KCLASS_VAR_OFFSET(m_strPkgName),
                               u"OptionMaterial", 0, &KOptionalMaterialData::CallBackFunction);
    K_GUARD_END(u"KOptionalMaterialData::class_PropertiesSetup")
}

// The material property belongs to this object, so it goes first, while the pointer is still at
// hand. The base class part of the destruction comes last.
void KOptionalMaterialData::Destroy() {
    K_GUARD_BEGIN
    if (m_pMaterialProp && !m_pMaterialProp->IsDestroyed()) m_pMaterialProp->Destroy();
    m_pMaterialProp = nullptr;
    KObject::Destroy();
    K_GUARD_END(u"KOptionalMaterialData::Destroy")
}

// Brings m_pMaterialProp in line with m_strPkgName. The property is made on the first call and
// reused afterwards, so later calls only change its name. Nothing is loaded here.
void KOptionalMaterialData::Digest() {
    K_GUARD_BEGIN
    if (!m_pMaterialProp) m_pMaterialProp = CreateMaterialProperity();
    if (m_pMaterialProp) m_pMaterialProp->SetFullPkgName(m_strPkgName);
    K_GUARD_END(u"KOptionalMaterialData::Digest")
}

void KOptionalMaterialData::CallBackFunction(KObject* object) {
    if (auto* data = static_cast<KOptionalMaterialData*>(object)) data->Digest();
}

// ---- KMeshActor: object life -------------------------------------------------------------

KMeshActor::SpawnEmitterFn KMeshActor::s_pfnSpawnEmitter = &KMeshActor::SpawnEmitterThroughManager;

void KMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KMeshActor, m_bDrawVertexNormal, u"ShowNormal", CLASSVAR_BYTEBOOL, u"Display");
    props->AddClassVarforUsing(u"KMeshActor", u"MeshResName", CLASSVAR_STATICMESHREF, u"m_strMeshResProp",
                               KCLASS_VAR_OFFSET(m_strMeshResProp), u"m_strMeshResProp",
                               KCLASS_VAR_OFFSET(m_strMeshResProp), u"Mesh", 0, &KMeshActor::MeshActorCallBackFunction);
    K_PROPERTY_VECTOR(KMeshActor, m_vecpMeshMaterialProp, u"KMaterialProperity", u"Material", u"Material");
    K_PROPERTY_VECTOR(KMeshActor, m_vecpOptionMaterialData, u"KOptionalMaterialData", u"OptionalMaterial",
                      u"OptionalMaterial");
    K_PROPERTY_CB(KMeshActor, m_bUseWaterEffect, u"使用水效果", CLASSVAR_BOOL, u"Water", &KMeshActor::UseWaterCallBack);
    K_PROPERTY(KMeshActor, m_pWaterProp, u"水效果參數", CLASSVAR_PROPOBJECT, u"Water");
    K_PROPERTY(KMeshActor, m_eOrientationMode, u"Map Type", CLASSVAR_SELECTION, u"Orientation Mode");
    K_PROPERTY_CHOICE(KMeshActor, m_eOrientationMode, ORI_NORMAL);
    K_PROPERTY_CHOICE(KMeshActor, m_eOrientationMode, ORI_CAMERA_YAW);
    K_PROPERTY_CHOICE(KMeshActor, m_eOrientationMode, ORI_CAMERA);
    K_PROPERTY(KMeshActor, m_bEnableCollisionAlpha, u"開啟攝影機穿透半透明", CLASSVAR_BOOL, u"CollisionAlpha");
    K_GUARD_END(u"KMeshActor::class_PropertiesSetup")
}

void KMeshActor::MeshActorCallBackFunction(KObject* object) {
    auto* actor = static_cast<KMeshActor*>(object);
    if (!actor) return;
    // A copy is passed on, so that the name stays unchanged even if m_strMeshResProp is written
    // while SetMeshData runs.
    const KBasicString name = actor->m_strMeshResProp;
    actor->SetMeshData(name, 0);
}

// Keeps m_pWaterProp in step with the switch. Turning the effect on keeps settings that already
// exist and creates them only when there are none; turning it off destroys them, so their values
// are lost.
void KMeshActor::UseWaterCallBack(KObject* object) {
    auto* actor = static_cast<KMeshActor*>(object);
    if (!actor) return;
    if (actor->m_bUseWaterEffect) {
        if (!actor->m_pWaterProp)
            actor->m_pWaterProp = static_cast<KWaterPropData*>(KObject::CreateObject(KRUNTIME_CLASS(KWaterPropData)));
    } else {
        if (actor->m_pWaterProp && !actor->m_pWaterProp->IsDestroyed()) actor->m_pWaterProp->Destroy();
        actor->m_pWaterProp = nullptr;
    }
}

// Destroys what the actor owns before the base class part. Each pointer is nulled once its object
// is gone, so a repeated call finds nothing left to destroy. The material lists keep their length
// and hold null entries afterwards, which is why loops over them test for null.
void KMeshActor::Destroy() {
    K_GUARD_BEGIN
    DestroyAllAttachEmitter();
    if (m_pMeshProp && !m_pMeshProp->IsDestroyed()) m_pMeshProp->Destroy();
    m_pMeshProp = nullptr;
    for (KMaterialProperity*& p : m_vecpMeshMaterialProp) {
        if (p && !p->IsDestroyed()) p->Destroy();
        p = nullptr;
    }
    for (KOptionalMaterialData*& o : m_vecpOptionMaterialData) {
        if (o && !o->IsDestroyed()) o->Destroy();
        o = nullptr;
    }
    if (m_pWaterProp && !m_pWaterProp->IsDestroyed()) m_pWaterProp->Destroy();
    m_pWaterProp = nullptr;
    // The mirror target is only let go of here, not destroyed.
    m_pMirrorRT = nullptr;
    KActor::Destroy();
    K_GUARD_END(u"KMeshActor::Destroy")
}

void KMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    SetupCollectionData(10.0f, 10.0f);
    KActor::SetupProperties();
    K_GUARD_END(u"KMeshActor::SetupProperties")
}

void KMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    K_GUARD_END(u"KMeshActor::InitProperties")
}

void KMeshActor::SetPosition(const KVector3& position) { KActor::SetPosition(position); }

// Emitters are separate actors, so hiding the mesh alone would leave them visible. The flag is
// passed on to the attached ones and to the ones reached through triggers.
void KMeshActor::SetHide(int32_t hide) {
    K_GUARD_BEGIN
    KActor::SetHide(hide);
    HideAttachEmitter(hide);
    HideTriggerEmitter(hide);
    K_GUARD_END(u"KMeshActor::SetHide")
}

// ---- the resource life cycle --------------------------------------------------------------

void KMeshActor::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_bRenderedSinceTick)
        m_bRenderedSinceTick = 0;
    else
        HideAttachEmitter(1);
    // The state object receives the actor itself, and its update may replace m_pResourceState, so
    // the pointer should not be relied on after this call.
    if (m_pResourceState) m_pResourceState->OnUpdate(this, dt);
    K_GUARD_END(u"KMeshActor::Tick")
}

// Accepted only in the two states without a usable resource. In the others the request is ignored,
// so repeated calls do not restart a load or a fade. The fade-in clock is cleared here because
// OnUpdateFadeInWork only adds to it.
void KMeshActor::QueryResource() {
    if (IsInState(CMeshActorStateLoseResource::Instance()) || IsInState(CMeshActorStateReleaseResource::Instance())) {
        m_fFadeInTime = 0.0f;
        m_pResourceState = CMeshActorStateQueryResource::Instance();
    }
}

// Starts the fade-out instead of freeing at once. The early return keeps repeated calls from
// resetting m_fFadeOutTime, which would hold the actor in the fade for as long as the calls went
// on.
void KMeshActor::ReleaseResource() {
    K_GUARD_BEGIN
    if (IsInState(CMeshActorStateLoseResource::Instance()) || IsInState(CMeshActorStateReleaseResource::Instance()) ||
        IsInState(CMeshActorStateFadeOutWork::Instance()))
        return;
    m_fFadeOutTime = 0.0f;
    // Trigger emitters are hidden at the start of the fade-out. OnUpdateFadeInWork shows them
    // again when the next fade-in is complete.
    HideTriggerEmitter(1);
    m_pResourceState = CMeshActorStateFadeOutWork::Instance();
    K_GUARD_END(u"KMeshActor::ReleaseResource")
}

// True in the three states where mesh and materials are in place: both fades and routine work. The
// build-info state is not counted, so nothing is drawn until its one update has passed.
int KMeshActor::PossessResource() {
    return (IsInState(CMeshActorStateRoutineWork::Instance()) || IsInState(CMeshActorStateFadeInWork::Instance()) ||
            IsInState(CMeshActorStateFadeOutWork::Instance()))
               ? 1
               : 0;
}

KMesh* KMeshActor::GetMesh() {
    if (!m_pMeshProp) return nullptr;
    // The cast gives null when the resource has not arrived and also when it is not a mesh, so
    // callers need just one test. DirectGetMesh keeps to the same rule.
    return dynamic_cast<KMesh*>(m_pMeshProp->GetResource());
}

// Used where the mesh is needed within the same call. GetMesh is the variant for polling, as
// OnUpdateQueryResource does on each update until the result is no longer null.
KMesh* KMeshActor::DirectGetMesh() {
    if (!m_pMeshProp) return nullptr;
    return dynamic_cast<KMesh*>(m_pMeshProp->DirectGetResource());
}

// Copies the mesh's own material names into the actor, but only while the actor has none.
// Materials read from a level record or chosen for this actor therefore win over the defaults. To
// go back to the defaults, the list must be emptied first, as RefMeshResourceMaterial does.
void KMeshActor::FillMaterialListFromMesh(KMesh* mesh) {
    if (!mesh || m_vecpMeshMaterialProp.Count() != 0) return;
    for (KMaterialProperity* source : mesh->m_vecpMaterial) {
        KMaterialProperity* p = CreateMaterialProperity();
        if (!p) continue;
        if (source) p->SetFullPkgName(source->GetFullName());
        m_vecpMeshMaterialProp.PushBack(p);
    }
}

// Keeps the slots the actor already has and takes only the tail from the mesh. With 2 materials
// for a mesh of 5, slots 2, 3 and 4 are added, so an index valid for the mesh is valid for the
// actor too. If a property cannot be made, the loop stops, since skipping one would shift all
// later slots.
void KMeshActor::FillMissingMaterialSlots(KMesh* mesh) {
    K_GUARD_BEGIN
    if (!mesh) return;
    const int32_t have = m_vecpMeshMaterialProp.Count();
    const int32_t want = mesh->m_vecpMaterial.Count();
    if (have >= want) return;
    CLogManager::Instance()->LogMessage(LOG_WARNING, kMeshActorLogCategory,
                                        u"KMeshActor %s: %d materials for a mesh of %d; the rest taken from the mesh\n",
                                        m_ActorName, have, want);
    for (int32_t k = have; k < want; ++k) {
        KMaterialProperity* p = CreateMaterialProperity();
        if (!p) return;
        if (KMaterialProperity* source = mesh->m_vecpMaterial[k]) p->SetFullPkgName(source->GetFullName());
        m_vecpMeshMaterialProp.PushBack(p);
    }
    K_GUARD_END(u"KMeshActor::FillMissingMaterialSlots")
}

void KMeshActor::OnUpdateLoseResource(double) {}

// Polled once per update until the mesh and all of its materials have arrived. The material list
// can only be filled after the mesh is there, because the mesh names the defaults.
void KMeshActor::OnUpdateQueryResource(double) {
    K_GUARD_BEGIN
    KMesh* mesh = GetMesh();
    if (!mesh) return;
    FillMaterialListFromMesh(mesh);
    // The loop does not stop at the first missing material, so GetResource is called on each
    // non-null entry in every pass. An empty list counts as complete, which lets a mesh without
    // materials go on.
    bool all = true;
    for (KMaterialProperity* p : m_vecpMeshMaterialProp)
        if (!p || !p->GetResource()) all = false;
    if (all) m_pResourceState = CMeshActorStateBuildInfo::Instance();
    K_GUARD_END(u"KMeshActor::OnUpdateQueryResource")
}

// Attaches the mesh's default emitter unless one is already there. Releasing the resource does not
// detach emitters, so without the count test each trip through the cycle would add another. A name
// equal to kNullResourceName means that the mesh has no emitter.
void KMeshActor::OnUpdateBuildInfo(double) {
    K_GUARD_BEGIN
    if (m_vecpAttachEmitter.Count() == 0) {
        KMesh* mesh = GetMesh();
        if (mesh && mesh->m_strEmitterPkgName != kNullResourceName)
            SpawnAttachEmitter(mesh->m_strEmitterPkgName, mesh->m_oEmitterOffset, mesh->m_oEmitterScale,
                               mesh->m_bRotateEmitter, 0);
    }
    m_pResourceState = CMeshActorStateFadeInWork::Instance();
    K_GUARD_END(u"KMeshActor::OnUpdateBuildInfo")
}

// Raises the alpha in line with the time passed. With a duration of 2 seconds, 0.5 seconds give
// 0.25 * 255 = 63.75, cut to 63. A duration of 0 fails the comparison at once, so the division is
// not reached and the actor goes straight to 255.
void KMeshActor::OnUpdateFadeInWork(double dt) {
    K_GUARD_BEGIN
    m_fFadeInTime += float(dt);
    if (m_fFadeInTime < m_fFadeInDuration) {
        m_byAlphaLevel = uint8_t(int32_t(m_fFadeInTime / m_fFadeInDuration * 255.0f));
        return;
    }
    m_byAlphaLevel = 255;
    m_fFadeInTime = 0.0f;
    m_pResourceState = CMeshActorStateRoutineWork::Instance();
    HideTriggerEmitter(0);
    K_GUARD_END(u"KMeshActor::OnUpdateFadeInWork")
}

// The mirror image of the fade-in: with a duration of 2 seconds, 0.5 seconds give 0.75 * 255 =
// 191.25, cut to 191. Resources are still held during this time, because the mesh is drawn until
// the alpha reaches 0.
void KMeshActor::OnUpdateFadeOutWork(double dt) {
    K_GUARD_BEGIN
    m_fFadeOutTime += float(dt);
    if (m_fFadeOutTime < m_fFadeOutDuration) {
        m_byAlphaLevel = uint8_t(int32_t((1.0f - m_fFadeOutTime / m_fFadeOutDuration) * 255.0f));
        return;
    }
    m_byAlphaLevel = 0;
    m_fFadeOutTime = 0.0f;
    m_pResourceState = CMeshActorStateReleaseResource::Instance();
    K_GUARD_END(u"KMeshActor::OnUpdateFadeOutWork")
}

// Frees the mesh and materials only if m_bFreeResource is set; otherwise they are kept and a later
// query can find them at once. The property objects themselves stay in both cases, as they hold
// the names needed to load again.
void KMeshActor::OnUpdateReleaseResource(double) {
    K_GUARD_BEGIN
    if (m_bFreeResource) {
        if (m_pMeshProp) m_pMeshProp->ReleaseResource();
        for (KMaterialProperity* p : m_vecpMeshMaterialProp)
            if (p) p->ReleaseResource();
    }
    m_pResourceState = CMeshActorStateLoseResource::Instance();
    K_GUARD_END(u"KMeshActor::OnUpdateReleaseResource")
}

// Runs the fade set up by FadeToAlpha, so such a fade only advances in the routine state. Example:
// from 55 to 255 in 0.25 seconds the rate is 800 per second; a frame of 0.016 seconds gives 12.8,
// so the alpha rises by 12 and 0.8 is carried over. Without the carry, frames shorter than one
// unit would never move the alpha.
void KMeshActor::OnUpdateRoutineWork(double dt) {
    K_GUARD_BEGIN
    if (!m_bFadingUp && !m_bFadingDown) return;
    // Whole alpha units only; the fraction is carried to the next frame.
    m_fFadeCarry += float(double(m_fFadeRate) * dt);
    // Converting a float of 2^31 or more to int32_t is undefined. 2147483520 is the largest float
    // below that limit, so anything from there on is replaced by INT32_MAX.
    const int32_t step = m_fFadeCarry >= 2147483520.0f ? INT32_MAX : int32_t(m_fFadeCarry);
    m_fFadeCarry -= float(step);
    if (m_bFadingUp) {
        // The sum is made in 64 bits because step may be INT32_MAX. Reaching or passing the target
        // lands exactly on it, so the narrowing to uint8_t in the other branch always gets a value
        // below the target.
        if (int64_t(m_byAlphaLevel) + step >= m_byFadeTarget) {
            m_byAlphaLevel = m_byFadeTarget;
            m_bFadingUp = 0;
            m_fFadeCarry = 0.0f;
        } else {
            m_byAlphaLevel = uint8_t(m_byAlphaLevel + step);
        }
        return;
    }
    if (int64_t(m_byAlphaLevel) - step <= m_byFadeTarget) {
        m_byAlphaLevel = m_byFadeTarget;
        m_bFadingDown = 0;
        m_fFadeCarry = 0.0f;
    } else {
        m_byAlphaLevel = uint8_t(m_byAlphaLevel - step);
    }
    // Only a downward fade gets here, since the upward branch has returned. A mesh faded to 0 is
    // hidden completely, together with its emitters; fading up again does not undo this, so the
    // caller has to call SetHide(0).
    if (m_byAlphaLevel == 0) SetHide(1);
    K_GUARD_END(u"KMeshActor::OnUpdateRoutineWork")
}

// Sets a target and a speed; OnUpdateRoutineWork does the work. From 255 to 128 in 0.5 seconds the
// rate is 127 / 0.5 = 254 units per second. The rate is always positive for a positive time, and
// the two flags give the direction. A time of 0 sets the alpha directly and avoids the division.
void KMeshActor::FadeToAlpha(uint8_t target, float seconds) {
    K_GUARD_BEGIN
    if (target == m_byAlphaLevel) return;
    m_byFadeTarget = target;
    m_fFadeCarry = 0.0f;
    if (seconds == 0.0f) {
        m_byAlphaLevel = target;
        return;
    }
    if (target < m_byAlphaLevel) {
        m_bFadingDown = 1;
        m_bFadingUp = 0;
        m_fFadeRate = float(m_byAlphaLevel - target) / seconds;
    } else {
        m_bFadingDown = 0;
        m_bFadingUp = 1;
        m_fFadeRate = float(target - m_byAlphaLevel) / seconds;
    }
    K_GUARD_END(u"KMeshActor::FadeToAlpha")
}

// ---- synchronous loads -------------------------------------------------------------------

void KMeshActor::RefileWithMesh(KMesh* mesh) {
    if (m_pLevel) {
        // The level is held in a local, so the actor returns to the same one whatever UnRegKActor
        // does to m_pLevel. Box and matrix change only between the two calls, so the actor is
        // registered again with its new values.
        KLevelBase* level = m_pLevel;
        level->UnRegKActor(this);
        UpdateObjectPropertiesToActor(mesh);
        ComputeCurrentWorldMatrix();
        level->RegKActor(this, 1);
    } else {
        UpdateObjectPropertiesToActor(mesh);
        ComputeCurrentWorldMatrix();
    }
}

// Loads mesh and materials within the call and skips the query and fade-in states. With repaint
// set, the transition screen is presented between loads, so that it keeps being redrawn during a
// long map load; otherwise the steps are the same. Returns 0, or -1 if there is no mesh.
int KMeshActor::DirectQueryResourceImpl(bool repaint) {
    KMesh* mesh = DirectGetMesh();
    if (!mesh) {
        // The level goes on loading without it: the actor stays hidden and
        // waits in the lose-resource state.
        MeshActorLog(LOG_NOTICE, u"CANNOT Find  resource of mesh   -> %s\n",
                     m_pMeshProp ? m_pMeshProp->GetFullName() : m_strMeshResProp);
        // The base class version is called on purpose: it hides the actor without touching the
        // attached and trigger emitters.
        KActor::SetHide(1);
        m_pResourceState = CMeshActorStateLoseResource::Instance();
        return -1;
    }
    FillMaterialListFromMesh(mesh);
    CTransitionManager* transitions = repaint ? CTransitionManager::Instance() : nullptr;
    if (transitions) transitions->SinglyPresentRender(g_pActiveViewport);
    // The actor is hidden unless at least one material loads and is not the placeholder. Materials
    // replaced by the fallback do not count, so a mesh whose materials all fail is hidden, and so
    // is one with an empty list.
    bool hide = true;
    for (KMaterialProperity* p : m_vecpMeshMaterialProp) {
        if (!p) continue;
        if (transitions) transitions->SinglyPresentRender(g_pActiveViewport);
        if (p->DirectGetResource()) {
            if (!MeshActorIsPlaceholder(p)) hide = false;
        } else {
            MeshActorLog(LOG_DEBUG, u"CANNOT Find resource of material  -> %s\n", p->GetFullName());
            // The slot is given a system material and stays in the list, so the indices of the
            // other materials do not move. The new name replaces the old one in the property and
            // would be written by a later save.
            p->SetFullPkgName(KBasicString(u"SYS.038"));
            if (transitions) transitions->SinglyPresentRender(g_pActiveViewport);
            p->DirectGetResource();
        }
    }
    if (hide) SetHide(1);
    if (m_pLevel) RefileWithMesh(mesh);
    m_pResourceState = CMeshActorStateRoutineWork::Instance();
    HideTriggerEmitter(0);
    return 0;
}

int KMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    return DirectQueryResourceImpl(false);
    K_GUARD_END(u"KMeshActor::DirectQueryResource")
}

int KMeshActor::DirectQueryResourceForLoadMap() {
    K_GUARD_BEGIN
    return DirectQueryResourceImpl(true);
    K_GUARD_END(u"KMeshActor::DirectQueryResourceForLoadMap")
}

void KMeshActor::UpdateObjectPropertiesToActor(KMesh* mesh) {
    if (mesh) SetBoundingBox(mesh->m_Box);
}

// Changes the name in both places but loads nothing. SetMeshData is the call that also fetches the
// mesh and rebuilds materials, emitters and bounding box.
void KMeshActor::SetMeshName(const KBasicString& fullName) {
    m_strMeshResProp = fullName;
    if (m_pMeshProp) m_pMeshProp->SetFullPkgName(fullName);
}

// Switches to another mesh at once. The old emitters go in any case, but the old materials are
// dropped only after the new mesh has loaded, so a failed load leaves the material list as it was.
// m_strMeshResProp is not written here; callers that want the name saved set it themselves.
KMesh* KMeshActor::SetMeshData(const KBasicString& name, uint8_t spawnIntoLevel) {
    K_GUARD_BEGIN
    DestroyAllAttachEmitter();
    if (!m_pMeshProp) return nullptr;
    m_pMeshProp->SetFullPkgName(name);
    KMesh* mesh = DirectGetMesh();
    if (!mesh) return nullptr;
    for (KMaterialProperity*& p : m_vecpMeshMaterialProp) {
        if (p && !p->IsDestroyed()) p->Destroy();
        p = nullptr;
    }
    // Emptying the list is what allows FillMaterialListFromMesh to take the new mesh's materials,
    // as it does nothing on a list that has entries, even null ones.
    m_vecpMeshMaterialProp.Resize(0);
    SpawnMeshDefaultAttachEmitter(spawnIntoLevel);
    FillMaterialListFromMesh(mesh);
    UpdateObjectPropertiesToActor(mesh);
    ComputeCurrentWorldMatrix();
    return mesh;
    K_GUARD_END(u"KMeshActor::SetMeshData")
}

// Discards the actor's own choice of materials in favour of the mesh's. If the mesh is not loaded
// yet, the list stays empty and OnUpdateQueryResource fills it once the mesh arrives.
void KMeshActor::RefMeshResourceMaterial() {
    K_GUARD_BEGIN
    for (KMaterialProperity*& p : m_vecpMeshMaterialProp) {
        if (p && !p->IsDestroyed()) p->Destroy();
        p = nullptr;
    }
    m_vecpMeshMaterialProp.Resize(0);
    FillMaterialListFromMesh(GetMesh());
    K_GUARD_END(u"KMeshActor::RefMeshResourceMaterial")
}

// Renames one slot and grows the list when the slot does not exist yet. The range test comes first
// because the index is narrowed to 16 bits below, where 65536 would turn into 0.
void KMeshActor::UpdateMaterial(int32_t index, const KBasicString& name) {
    K_GUARD_BEGIN
    if (index < 0 || index > 0xFFFF) {  // a slot number a mesh cannot have
        CLogManager::Instance()->LogMessage(LOG_WARNING, kMeshActorLogCategory,
                                            u"KMeshActor::UpdateMaterial %s: material slot %d refused\n", m_ActorName,
                                            index);
        return;
    }
    const uint16_t want = uint16_t(index);
    const uint16_t have = uint16_t(m_vecpMeshMaterialProp.Count());
    // With 2 slots and index 5 the loop runs 5 - 2 + 1 = 4 times and adds slots 2 to 5. The slots
    // in between hold properties that have no name set here.
    if (want >= have)
        for (int32_t k = 0; k < int32_t(want) - int32_t(have) + 1; ++k)
            m_vecpMeshMaterialProp.PushBack(CreateMaterialProperity());
    if (want < uint16_t(m_vecpMeshMaterialProp.Count()) && m_vecpMeshMaterialProp[want])
        m_vecpMeshMaterialProp[want]->SetFullPkgName(name);
    K_GUARD_END(u"KMeshActor::UpdateMaterial")
}

// ---- drawing -------------------------------------------------------------------------------

int KMeshActor::Render(KViewport* viewport, void*, int32_t) {
    K_GUARD_BEGIN
    if (PossessResource()) {
        // The emitters are shown on the first draw after a Tick only, but they are placed on each
        // draw, because the actor may have moved in between.
        if (!m_bRenderedSinceTick) {
            HideAttachEmitter(0);
            m_bRenderedSinceTick = 1;
        }
        PlaceAttachEmitters();
    }
    // Yaw-only mode turns the mesh around with the camera but leaves its tilt alone; the full mode
    // copies the pitch too. Roll is kept in both. The world matrix has to be rebuilt after either
    // change, or the mesh would be drawn with its old rotation.
    if (viewport && m_eOrientationMode == ORI_CAMERA_YAW) {
        m_Rot.yaw = viewport->m_Rot.yaw;
        ComputeCurrentWorldMatrix();
    } else if (viewport && m_eOrientationMode == ORI_CAMERA) {
        m_Rot.pitch = viewport->m_Rot.pitch;
        m_Rot.yaw = viewport->m_Rot.yaw;
        ComputeCurrentWorldMatrix();
    }
    if (m_bDrawVertexNormal && g_KRenderInterface) {
        if (KMesh* mesh = DirectGetMesh()) {
            // The points go in pairs, a vertex position and the tip of its normal, so 3 vertices
            // give 6 points and 3 lines.
            KVector<KVector3> points;
            for (const SMeshVertex& v : mesh->m_vecVertex) {
                points.PushBack(v.m_vPosition);
                points.PushBack(v.m_vPosition + v.m_vNormal);
            }
            const KColor red(255, 255, 0, 0);
            if (points.Count() > 0) g_KRenderInterface->Draw3DLine(&red, points, 2);
        }
    }
    return 0;
    K_GUARD_END(u"KMeshActor::Render")
}

int KMeshActor::PostRender(KViewport* viewport, void* lights) { return KActor::PostRender(viewport, lights); }

// Gives the actor its first mesh. Without a name, the default for resourceKind is loaded on the
// spot and the actor begins to fade in; SetMeshData has already attached the emitter, so the
// build-info state can be skipped. With a name, nothing is loaded, and the actor waits in the
// lose-resource state for a query. Returns true only when the default was used.
bool KMeshActor::InitMeshByName(uint32_t resourceKind) {
    if (m_strMeshResProp.Length() == 0) {
        KBasicString package, object;
        if (CResourceManager::Exists()) CResourceManager::Instance()->GetDefaultResName(package, object, resourceKind);
        KBasicString name = package;
        name += u".";
        name += object;
        SetMeshData(name, 0);
        m_strMeshResProp = name;
        m_pResourceState = CMeshActorStateFadeInWork::Instance();
        return true;
    }
    if (m_pMeshProp && m_pMeshProp->GetFullName() != m_strMeshResProp) m_pMeshProp->SetFullPkgName(m_strMeshResProp);
    m_pResourceState = CMeshActorStateLoseResource::Instance();
    return false;
}

// Decides whether the caller may draw its sections in this pass, and may change the pass for it.
// Hidden actors and actors without resources are refused.
bool KMeshActor::BeginSectionRender(int32_t& pass) {
    if (m_bHide || !PossessResource()) return false;
    // The stamp on the actor no longer matches the current one, so it has stopped being marked as
    // standing in the camera's way. It returns to full opacity over a quarter of a second.
    if (m_bCollisionAlphaActive && m_nCollisionAlphaStamp != g_nOcclusionStamp) {
        m_bCollisionAlphaActive = 0;
        FadeToAlpha(255, 0.25f);
    }
    // A translucent mesh must not be drawn along with the opaque ones. It is handed to the scene
    // map for later, to one of two lists depending on whether the camera caused the translucency,
    // and this pass skips it. Without a level or scene map it is just skipped.
    if ((pass == kRenderModeMain || pass == kRenderModeDepth) && m_byAlphaLevel != 255) {
        if (KSceneMap* scene = m_pLevel ? m_pLevel->m_pSceneMap : nullptr) {
            if (m_bCollisionAlphaActive)
                scene->ProcessSkelActor(this);
            else
                scene->ProcessAlphaActor(this);
        }
        return false;
    }
    // A translucent mesh was left out of the main pass, so its sections are all drawn now, not
    // just those the alpha pass would pick. The caller sees the change because pass is a
    // reference.
    if (pass == kRenderModeAlpha && m_byAlphaLevel != 255) pass = kRenderModeAll;
    return true;
}

// Recomputes the actor's lights only when they are marked dirty. The untyped pointer must lead to
// a KVector<KLight*>; null stands for an empty list, which still clears the mark.
void KMeshActor::PrepareSectionLights(KViewport* viewport, void* lights) {
    if (m_bLightDirty) {
        UpdateLight(lights ? *static_cast<KVector<KLight*>*>(lights) : KVector<KLight*>());
        m_bLightDirty = 0;
    }
    if (m_bDrawBoundingBox || m_bDisplayMark) DrawBoundingBox(viewport);
}

void KMeshActor::SetSectionLighting(KRenderInterface* r) {
    r->SetRenderAlpha(m_byAlphaLevel);
    r->SetLightEnable(m_bLighting, 0);
    if (m_bLighting)
        for (KLight* light : m_vecpLight) r->AddLight(light);
    r->SetLightOperation(m_bUseLightOperation, m_pLevel ? uint32_t(m_pLevel->m_nLightOperation) : 4u);
}

// Picks one tint by priority: the display mark, then a hit flash over a section colour, a plain
// hit flash, a section colour, and last the blend colour. Only the first match is applied, so a
// marked actor shows no flash.
void KMeshActor::SetSectionTextureFactor(KRenderInterface* r, bool sectionColor, uint32_t blend) {
    if (m_bDisplayMark) {
        const KColor c = ColorOf(m_MarkColor);
        r->SetTintColor(1, &c, 9);
    } else if (m_bHitFlash && sectionColor) {
        // Computed in 32 bits and capped, so a bright flash saturates and does not wrap: level 100
        // adds 200, and a red of 100 becomes 300, capped to 255.
        const int32_t add = 2 * m_byHitFlashLevel;
        const KColor c(255, uint8_t(std::min(255, m_SectionColor.r + add)),
                       uint8_t(std::min(255, m_SectionColor.g + add)), uint8_t(std::min(255, m_SectionColor.b + add)));
        r->SetTintColor(1, &c, uint32_t(m_nSectionColorMode));
    } else if (m_bHitFlash) {
        const KColor c(255, m_byHitFlashLevel, m_byHitFlashLevel, m_byHitFlashLevel);
        r->SetTintColor(1, &c, 7);
    } else if (sectionColor) {
        KColor c = m_SectionColor;
        if (m_bEnableBlendColor) {
            const KColor b = ColorOf(blend);
            // Multiplies the colours channel by channel, with 255 as the neutral value. 200 with
            // 128 gives 25600 / 255 = 100, rounded down, and the products fit easily in an int.
            c = KColor(uint8_t(c.a * b.a / 255), uint8_t(c.r * b.r / 255), uint8_t(c.g * b.g / 255),
                       uint8_t(c.b * b.b / 255));
        }
        r->SetTintColor(1, &c, uint32_t(m_nSectionColorMode));
    } else {
        const KColor c = ColorOf(blend);
        r->SetTintColor(m_bEnableBlendColor, &c, 4);
    }
}

int KMeshActor::CheckIntersectCollisionBox(const KVector3& origin, const KVector3& direction, float& outDistance,
                                           KVector3& outPoint, KVector3& outNormal) {
    // The actor can be hit only in routine work, so a mesh that is still fading in or out lets the
    // ray pass. The output arguments are not touched in that case.
    if (!IsInState(CMeshActorStateRoutineWork::Instance())) return 0;
    return KActor::CheckIntersect(origin, direction, outDistance, outPoint, 0.0f, 0, outNormal);
}

void KMeshActor::ShowMeshInfo() {
    K_GUARD_BEGIN
    if (!IsInState(CMeshActorStateRoutineWork::Instance()) || !g_KRenderInterface) return;
    KMesh* mesh = GetMesh();
    if (!mesh) return;
    uint32_t faces = 0;
    for (const SMeshSection& s : mesh->m_vecSection) faces += s.m_dwPrimitiveCount;
    KBasicString line;
    const KColor yellow(255, 255, 255, 0), green(255, 0, 230, 0);
    line.sprintf(u"MeshActorSection Number : %d", mesh->m_vecSection.Count());
    g_KRenderInterface->DrawText(10, 7, line.c_str(), &yellow, int32_t(0), 0, 14);
    line.sprintf(u"Total Mesh Face Number : %d", int32_t(faces));
    g_KRenderInterface->DrawText(10, 20, line.c_str(), &green, int32_t(0), 0, 14);
    K_GUARD_END(u"KMeshActor::ShowMeshInfo")
}

// ---- the level actor record --------------------------------------------------------------

int KMeshActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    KActor::SaveActorProperties(archive);
    if (KMesh* mesh = DirectGetMesh()) {
        // Materials that cannot be loaded are renamed to the system fallback before the names are
        // written, so the record does not carry the broken name on.
        for (KMaterialProperity* p : m_vecpMeshMaterialProp) {
            if (!p || p->DirectGetResource()) continue;
            p->SetFullPkgName(KBasicString(u"SYS.038"));
            if (!p->DirectGetResource())
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kMeshActorLogCategory, u"System texture ERROR\n");
        }
        (void)mesh;
    } else if (m_pMeshProp) {
        // The mesh could not be loaded, so the error mesh takes its place. Its name goes into
        // m_strMeshResProp too, because that is the string written below, and the actor is
        // registered again with the new box.
        m_pMeshProp->SetFullPkgName(KBasicString(u"SYSTEM.ERROR"));
        KMesh* repaired = DirectGetMesh();
        UpdateObjectPropertiesToActor(repaired);
        m_strMeshResProp = m_pMeshProp->GetFullName();
        if (m_pLevel) RefileWithMesh(repaired);
    }
    if (m_pWaterProp && g_pActiveLevel) {  // without a level no name can be checked: all are kept
        KBasicString kept;
        for (const KBasicString& name : KWaterPropData::SplitMirrorNames(m_pWaterProp->m_strMirrorActorNameList)) {
            // Names of actors that no longer exist are dropped: "a,b,c" becomes "a,c" when b is
            // not found. The comma is put in front of each name but the first, so none is left at
            // the end.
            if (name.Length() == 0 || !g_pActiveLevel->FindKActorByName(name)) continue;
            if (kept.Length() > 0) kept += u",";
            kept += name;
        }
        m_pWaterProp->m_strMirrorActorNameList = kept;
    }
    archive->KWStringSave(m_strMeshResProp);
    archive->SaveU32(uint32_t(m_vecpMeshMaterialProp.Count()));
    // A null slot is written as an empty string, which keeps the number of names equal to the
    // count before them and the later slots at their index.
    for (KMaterialProperity* p : m_vecpMeshMaterialProp) archive->KWStringSave(p ? p->GetFullName() : KBasicString());
    archive->SaveU32(uint32_t(m_vecpOptionMaterialData.Count()));
    for (KOptionalMaterialData* o : m_vecpOptionMaterialData) {
        archive->SaveU32(o ? uint32_t(o->m_nMaterialIndex) : 0u);
        archive->SaveU32(o ? uint32_t(o->m_eShowType) : 0u);
        archive->KWStringSave(o ? o->m_strPkgName : KBasicString());
    }
    // The flag is 1 only if the settings really exist. The reader relies on it alone to know
    // whether a water block follows.
    const uint32_t water = (m_bUseWaterEffect && m_pWaterProp) ? 1u : 0u;
    archive->SaveU32(water);
    if (water) {
        const KWaterPropData& w = *m_pWaterProp;
        archive->SaveU32(w.m_bUseMirror);
        archive->SaveU8(w.m_oBaseColor.a);
        archive->SaveU8(w.m_oBaseColor.r);
        archive->SaveU8(w.m_oBaseColor.g);
        archive->SaveU8(w.m_oBaseColor.b);
        for (float f : {w.m_fBaseAlpha, w.m_fAlpha, w.m_fPlaneZ, w.m_fDistort, w.m_vShift1.x, w.m_vShift1.y,
                        w.m_vShift1.z, w.m_vShift2.x, w.m_vShift2.y, w.m_vShift2.z})
            archive->SaveF32(f);
        archive->SaveU8(w.m_bySpecularPower);
        archive->KWStringSave(w.m_strMirrorActorNameList);
    }
    archive->SaveU32(uint32_t(m_eOrientationMode));
    archive->SaveU32(m_bEnableCollisionAlpha);
    // Loads everything again before the box is taken. This also puts the actor in the routine
    // state, or hides it if there is no mesh; in that case a default box is written.
    DirectQueryResource();
    CKBox box;
    if (KMesh* mesh = DirectGetMesh()) box = mesh->m_Box;
    for (float f : {box.m_vCornerA.x, box.m_vCornerA.y, box.m_vCornerA.z, box.m_vCornerB.x, box.m_vCornerB.y,
                    box.m_vCornerB.z})
        archive->SaveF32(f);
    return 0;
    K_GUARD_END(u"KMeshActor::SaveActorProperties")
}

// Reads the record in the order SaveActorProperties writes it and returns -1 at the first thing
// that does not fit. Fields read up to then keep their new values, so an actor whose load failed
// should not be used as if it were complete. List entries are appended, so the lists are expected
// to be empty at the start.
int KMeshActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    if (KActor::LoadActorProperties(archive) != 0) return -1;
    auto refuse = [&](const char16_t* what) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KMeshActor::LoadActorProperties %s: %s\n",
                                            m_ActorName, what);
        return -1;
    };
    KBasicString meshName;
    if (archive->KWStringLoadChecked(meshName) != 0) return refuse(u"the mesh name is refused");
    m_strMeshResProp = meshName;
    if (m_pMeshProp) m_pMeshProp->SetFullPkgName(meshName);
    uint32_t count = 0;
    if (!archive->LoadU32(count)) return refuse(u"the record is cut short");
    // The count comes from the file, so it is compared with the bytes left before any object is
    // made: 100 materials need at least 600 bytes. The product is formed in 64 bits, where even
    // the largest 32-bit count times 6 cannot overflow.
    if (int64_t(count) * kMeshActorMinStringBytes > archive->RemainingLoadBytes())
        return refuse(u"more materials than the record holds");
    for (uint32_t i = 0; i < count; ++i) {
        KBasicString name;
        if (archive->KWStringLoadChecked(name) != 0) return refuse(u"a material name is refused");
        KMaterialProperity* p = CreateMaterialProperity();
        if (!p) return refuse(u"no material property could be made");
        p->SetFullPkgName(name);
        m_vecpMeshMaterialProp.PushBack(p);
    }
    if (!archive->LoadU32(count)) return refuse(u"the record is cut short");
    if (int64_t(count) * kMeshActorMinOptionalBytes > archive->RemainingLoadBytes())
        return refuse(u"more optional materials than the record holds");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0, show = 0;
        KBasicString name;
        if (!archive->LoadU32(index) || !archive->LoadU32(show) || archive->KWStringLoadChecked(name) != 0)
            return refuse(u"an optional material is cut short");
        auto* o = static_cast<KOptionalMaterialData*>(KObject::CreateObject(KRUNTIME_CLASS(KOptionalMaterialData)));
        if (!o) return refuse(u"no optional material could be made");
        // The index was saved as unsigned, and the cast brings negative values back: -1 is stored
        // as 4294967295 and read as -1.
        o->m_nMaterialIndex = int32_t(index);
        o->m_eShowType = int32_t(show);
        o->m_strPkgName = name;
        // Creates the material property under the loaded name, so it must come after m_strPkgName
        // is set.
        o->Digest();
        m_vecpOptionMaterialData.PushBack(o);
    }
    uint32_t water = 0;
    if (!archive->LoadU32(water)) return refuse(u"the record is cut short");
    m_bUseWaterEffect = water;
    if (water) {
        if (!m_pWaterProp)
            m_pWaterProp = static_cast<KWaterPropData*>(KObject::CreateObject(KRUNTIME_CLASS(KWaterPropData)));
        if (!m_pWaterProp) return refuse(u"no water settings could be made");
        KWaterPropData& w = *m_pWaterProp;
        // The ten floats are first read into an array and are assigned only once the whole block,
        // including the mirror names, has been read. Their order is the one in the save loop: four
        // single values, then the two shift vectors.
        float f[10] = {};
        bool ok = archive->LoadU32(w.m_bUseMirror) && archive->LoadU8(w.m_oBaseColor.a) &&
                  archive->LoadU8(w.m_oBaseColor.r) && archive->LoadU8(w.m_oBaseColor.g) &&
                  archive->LoadU8(w.m_oBaseColor.b);
        // Once ok is false, the && skips the remaining reads, so a short record is noticed by one
        // test at the end.
        for (float& v : f) ok = ok && archive->LoadF32(v);
        ok = ok && archive->LoadU8(w.m_bySpecularPower);
        KBasicString mirrors;
        if (!ok || archive->KWStringLoadChecked(mirrors) != 0) return refuse(u"the water block is cut short");
        w.m_fBaseAlpha = f[0];
        w.m_fAlpha = f[1];
        w.m_fPlaneZ = f[2];
        w.m_fDistort = f[3];
        w.m_vShift1 = KVector3{f[4], f[5], f[6]};
        w.m_vShift2 = KVector3{f[7], f[8], f[9]};
        w.m_strMirrorActorNameList = mirrors;
    }
    uint32_t orientation = 0, collisionAlpha = 0;
    float b[6] = {};
    bool ok = archive->LoadU32(orientation) && archive->LoadU32(collisionAlpha);
    for (float& v : b) ok = ok && archive->LoadF32(v);
    if (!ok) return refuse(u"the record is cut short");
    m_eOrientationMode = int32_t(orientation);
    m_bEnableCollisionAlpha = collisionAlpha;
    CKBox box;
    box.m_vCornerA = KVector3{b[0], b[1], b[2]};
    box.m_vCornerB = KVector3{b[3], b[4], b[5]};
    // The stored box gives the actor its extent before any mesh is loaded. Loading the mesh
    // through RefileWithMesh or SetMeshData replaces it later.
    SetBoundingBox(box);
    return 0;
    K_GUARD_END(u"KMeshActor::LoadActorProperties")
}

// ---- attached emitters ---------------------------------------------------------------------

KEmitterActor* KMeshActor::SpawnEmitterThroughManager(const KVector3& position, const KBasicString& name,
                                                      KActor* owner, bool spawnIntoLevel) {
    return CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(position, name, owner, spawnIntoLevel, false,
                                                                       0, 0, 0);
}

// Scales the offset first, then turns it, then moves it to the actor; another order would move the
// emitter away from its place on the mesh. Without rotation, offset (1, 2, 0), scale 2 and
// position (10, 0, 0) give (12, 4, 0).
KVector3 KMeshActor::AttachEmitterPosition(const KVector3& offset) {
    const KVector3 scaled{offset.x * m_vScaleSize.x, offset.y * m_vScaleSize.y, offset.z * m_vScaleSize.z};
    return MeshActorTurn(scaled, m_Rot) + m_Pos;
}

KEmitterActor* KMeshActor::SpawnAttachEmitter(const KBasicString& name, const KVector3& offset, const KVector3& scale,
                                              uint32_t follow, uint8_t spawnIntoLevel) {
    K_GUARD_BEGIN
    if (!s_pfnSpawnEmitter) return nullptr;
    KEmitterActor* emitter = s_pfnSpawnEmitter(AttachEmitterPosition(offset), name, this, spawnIntoLevel != 0);
    if (!emitter) return nullptr;
    // The record keeps offset and scale as given, without the actor's own scale.
    // PlaceAttachEmitters multiplies them afresh on each draw, so a later change of m_vScaleSize
    // is followed and does not add up.
    auto* record = new SAttachEmitterData;
    record->m_pEmitter = emitter;
    record->m_vOffset = offset;
    record->m_vScale = scale;
    record->m_bFollowRotation = follow;
    m_vecpAttachEmitter.PushBack(record);
    emitter->SetScale(KVector3{scale.x * m_vScaleSize.x, scale.y * m_vScaleSize.y, scale.z * m_vScaleSize.z});
    if (follow) emitter->SetRotation(m_Rot);
    return emitter;
    K_GUARD_END(u"KMeshActor::SpawnAttachEmitter")
}

// Differs from the step in OnUpdateBuildInfo in two ways: it loads the mesh directly, and it does
// not check for emitters that are already attached. SetMeshData clears the list before it calls
// this.
void KMeshActor::SpawnMeshDefaultAttachEmitter(uint8_t spawnIntoLevel) {
    K_GUARD_BEGIN
    KMesh* mesh = DirectGetMesh();
    if (mesh && mesh->m_strEmitterPkgName != kNullResourceName)
        SpawnAttachEmitter(mesh->m_strEmitterPkgName, mesh->m_oEmitterOffset, mesh->m_oEmitterScale,
                           mesh->m_bRotateEmitter, spawnIntoLevel);
    K_GUARD_END(u"KMeshActor::SpawnMeshDefaultAttachEmitter")
}

void KMeshActor::DestroyAllAttachEmitter() {
    K_GUARD_BEGIN
    for (int32_t i = m_vecpAttachEmitter.Count() - 1; i >= 0; --i) {
        SAttachEmitterData* record = m_vecpAttachEmitter[i];
        // The slot is emptied before the delete. If destroying the emitter leads back to
        // EraseEmitter, that finds null and skips it, and does not free the same record a second
        // time.
        m_vecpAttachEmitter[i] = nullptr;
        delete record;  // an emitter still set is destroyed at once
    }
    m_vecpAttachEmitter.Resize(0);
    K_GUARD_END(u"KMeshActor::DestroyAllAttachEmitter")
}

// Lets go of an emitter without destroying it. The pointer is nulled first, because the record's
// destructor would otherwise destroy the emitter. An actor that is not in the list changes
// nothing.
void KMeshActor::EraseEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpAttachEmitter.Count(); ++i) {
        SAttachEmitterData* record = m_vecpAttachEmitter[i];
        if (!record || static_cast<KActor*>(record->m_pEmitter) != emitter) continue;
        record->m_pEmitter = nullptr;
        delete record;
        m_vecpAttachEmitter.EraseAt(i);
        return;
    }
    K_GUARD_END(u"KMeshActor::EraseEmitter")
}

void KMeshActor::HideAttachEmitter(int32_t hide) {
    for (SAttachEmitterData* record : m_vecpAttachEmitter)
        if (record && record->m_pEmitter && !record->m_pEmitter->IsDestroyed()) record->m_pEmitter->SetHide(hide);
}

// Reaches actors through the trigger data, which are only referenced from here. Only targets of
// class kind 3 are switched; the others keep their visibility.
void KMeshActor::HideTriggerEmitter(int32_t hide) {
    for (KTriggerActorData* data : m_vecpTriggerActorData) {
        if (!data || !data->m_pTargetActor || data->m_pTargetActor->IsDestroyed()) continue;
        if (data->m_pTargetActor->GetClassKind() == 3) data->m_pTargetActor->SetHide(hide);
    }
}

// Moves each attached emitter to where the actor is now, with the actor's current scale, and with
// its rotation if the record asks for that. Records whose emitter is gone are removed on the way.
void KMeshActor::PlaceAttachEmitters() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpAttachEmitter.Count();) {
        SAttachEmitterData* record = m_vecpAttachEmitter[i];
        if (!record || !record->m_pEmitter || record->m_pEmitter->IsDestroyed()) {
            // An emitter that went away without telling its owner: forget it.
            CLogManager::Instance()->LogMessage(LOG_WARNING, kMeshActorLogCategory,
                                                u"KMeshActor %s: an attached emitter has gone; its record is dropped\n",
                                                m_ActorName);
            // Nulled so that the destructor does not touch an emitter that is already gone.
            // Deleting a null record is allowed and does nothing.
            if (record) record->m_pEmitter = nullptr;
            delete record;
            m_vecpAttachEmitter.EraseAt(i);
            // The index stays where it is, because the next record has moved into the erased slot;
            // it advances only after a record that was kept.
            continue;
        }
        KEmitterActor* emitter = record->m_pEmitter;
        emitter->SetPosition(AttachEmitterPosition(record->m_vOffset));
        emitter->SetScale(KVector3{record->m_vScale.x * m_vScaleSize.x, record->m_vScale.y * m_vScaleSize.y,
                                   record->m_vScale.z * m_vScaleSize.z});
        if (record->m_bFollowRotation) emitter->SetRotation(m_Rot);
        ++i;
    }
    K_GUARD_END(u"KMeshActor::PlaceAttachEmitters")
}

// Accepts 1 to 3. Any other value is logged and refused with false, and the previous type stays in
// force.
bool KMeshActor::SetFurnitureType(int32_t type) {
    if (type < 1 || type > 3) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kMeshActorLogCategory, u"KMeshActor::SetFurnitureType: no furniture type %d\n",
                                            type);
        return false;
    }
    m_nFurnitureType = type;
    return true;
}
