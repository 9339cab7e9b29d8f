/*
 * Keeps the life cycle, saved record, colours and mesh sections of a skeletal actor, together with
 * the small objects that belong to it. Tick hands the work of a frame to a shared state object;
 * InitProperties starts the actor in the lose-resource state, and IsReallyHide reports it hidden
 * until the routine-work state is reached. The actor can hold two sets of sections and animation,
 * the live one in its own members and another in m_pTurnSkel, and accessors with a turned argument
 * choose between them. Engine objects are ended through Destroy, while plain structs are deleted,
 * with the destructor catching those that Destroy did not free.
 */
#include "actors/KSkeletalMeshActor.h"

#include <cmath>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"

IMPLEMENT_KRUNTIME_CLASS(KMotionRemainImage, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KMotionFramesEffect, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KAnimationEffect, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KEffectAttachment, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkelMeshSectionColor, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KBonesAxisScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkeletalMeshActor, KActor, 1)

namespace {

template <class T>
void DestroyAllOwned(KVector<T*>& list) {
    // Entries that already ended are skipped, and each slot is cleared before the list is emptied,
    // so no pointer to a destroyed object is left behind.
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] && !list[i]->IsDestroyed()) list[i]->Destroy();
        list[i] = nullptr;
    }
    list.Resize(0);
}

}  // namespace

void KMotionRemainImage::class_PropertiesSetup() {}

KMotionRemainImage::~KMotionRemainImage() noexcept(false) {
    // An embedded object is never swept on its own; it ends with its owner.
    if (!m_oRemainData.IsDestroyed()) m_oRemainData.KObject::Destroy();
}

void KMotionRemainImage::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    m_pMaterialProp = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    // Takes over whatever name the data holds at this moment, so a ChangeMaterial made before Init
    // is not lost.
    if (m_pMaterialProp) m_pMaterialProp->SetFullPkgName(m_oRemainData.m_strMaterial);
    K_GUARD_END(u"KMotionRemainImage::Init")
}

KMaterial* KMotionRemainImage::GetMaterial() {
    K_GUARD_BEGIN
    return m_pMaterialProp ? m_pMaterialProp->GetResource() : nullptr;
    K_GUARD_END(u"KMotionRemainImage::GetMaterial")
}

// The name is kept twice, in the data and in the resource property, and both have to change
// together. Before Init there is no property and only the data is written.
void KMotionRemainImage::ChangeMaterial(const KBasicString& name) {
    K_GUARD_BEGIN
    m_oRemainData.m_strMaterial = name;
    if (m_pMaterialProp) m_pMaterialProp->SetFullPkgName(name);
    K_GUARD_END(u"KMotionRemainImage::ChangeMaterial")
}

void KMotionRemainImage::Destroy() {
    K_GUARD_BEGIN
    if (m_pMaterialProp && !m_pMaterialProp->IsDestroyed()) m_pMaterialProp->Destroy();
    m_pMaterialProp = nullptr;
    if (!m_oRemainData.IsDestroyed()) m_oRemainData.KObject::Destroy();
    KObject::Destroy();
    K_GUARD_END(u"KMotionRemainImage::Destroy")
}

void KMotionFramesEffect::class_PropertiesSetup() {}

// Ownership runs downwards: the animation effect ends its motion effects, each of which ends its
// remain images, and each image ends its material property.
void KMotionFramesEffect::Destroy() {
    K_GUARD_BEGIN
    DestroyAllOwned(m_vecpMotionRemainImage);
    KObject::Destroy();
    K_GUARD_END(u"KMotionFramesEffect::Destroy")
}

void KAnimationEffect::class_PropertiesSetup() {}

void KAnimationEffect::Destroy() {
    K_GUARD_BEGIN
    DestroyAllOwned(m_vecpMotionFramesEffect);
    KObject::Destroy();
    K_GUARD_END(u"KAnimationEffect::Destroy")
}

// ---- the small companion classes ---------------------------------------------------------

void KEffectAttachment::class_PropertiesSetup() {}

// Ends the record and lets go of its emitter. Callers that have already dealt with the emitter
// clear m_pEmitter first, and then only the base step runs.
void KEffectAttachment::Destroy() {
    K_GUARD_BEGIN
    KObject::Destroy();
    if (m_pEmitter) {
        // The emitter's link back is cut before it is stopped, so that its ending does not lead
        // back to this record.
        m_pEmitter->m_pEffectAttachment = nullptr;
        // m_bAutoDestroy is the emitter's "already ending" mark.
        if (!m_pEmitter->IsDestroyed() && !m_pEmitter->m_bAutoDestroy) m_pEmitter->DestroyEmitter(false);
        // An emitter left to end by itself (already ending, or pinned) may
        // outlive the actor that held this record: it forgets that actor.
        m_pEmitter->SetOwnerActor(nullptr);
        m_pEmitter = nullptr;
    }
    K_GUARD_END(u"KEffectAttachment::Destroy")
}

void KSkelMeshSectionColor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KSkelMeshSectionColor, m_bEnableMeshSectionColor, u"混色開關", CLASSVAR_BOOL, u"混色");
    K_PROPERTY(KSkelMeshSectionColor, m_oMeshSectionColor, u"Color", CLASSVAR_COLOR, u"混色");
    K_GUARD_END(u"KSkelMeshSectionColor::class_PropertiesSetup")
}

void KBonesAxisScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY_CB(KBonesAxisScale, m_strBoneName, u"骨架名稱", CLASSVAR_STRING, u"BoneAxisScale",
                  &KBonesAxisScale::CallBackFunction);
    K_PROPERTY(KBonesAxisScale, m_nScaleType, u"縮放類型", CLASSVAR_SELECTION, u"Scale Mode");
    // The two choices shown for m_nScaleType: 0 offsets the bone's position, 1 scales along the
    // bone's axes. The numbers are the values stored in the field, so they must not be reordered.
    props->AddSelEnumName(u"KBonesAxisScale", u"m_nScaleType", u"骨架位置偏移", 0);
    props->AddSelEnumName(u"KBonesAxisScale", u"m_nScaleType", u"骨架軸縮放", 1);
    K_PROPERTY(KBonesAxisScale, m_fXAxisScale, u"X 軸縮放", CLASSVAR_FLOAT, u"BoneAxisScale");
    K_PROPERTY(KBonesAxisScale, m_fYAxisScale, u"Y 軸縮放", CLASSVAR_FLOAT, u"BoneAxisScale");
    K_PROPERTY(KBonesAxisScale, m_fZAxisScale, u"Z 軸縮放", CLASSVAR_FLOAT, u"BoneAxisScale");
    K_GUARD_END(u"KBonesAxisScale::class_PropertiesSetup")
}

// Marks the cached index as unknown with -1 after the bone name was edited, because the old index
// belongs to the old name. The cast is unchecked, so this may be registered only for
// KBonesAxisScale properties.
void KBonesAxisScale::CallBackFunction(KObject* scale) {
    if (scale) static_cast<KBonesAxisScale*>(scale)->m_nCachedBoneIndex = -1;
}

// ---- the actor: life ------------------------------------------------------------------------

namespace {

KCoords SkelIdentityFrame() {
    KCoords f;
    f.xAxis = {1.0f, 0.0f, 0.0f};
    f.yAxis = {0.0f, 1.0f, 0.0f};
    f.zAxis = {0.0f, 0.0f, 1.0f};
    return f;
}

double SkelEngineTime() { return CFrameTimer::Instance()->m_dTotalTime; }

}  // namespace

KSkeletalMeshActor::KSkeletalMeshActor() {
    // NONE is the name that stands for no bone; the other methods compare against it.
    for (KBasicString& name : m_astrAttachBoneName) name = u"NONE";
    m_oActorCoords = SkelIdentityFrame();
}

// Frees only plain structs. Destroy sets these pointers to null as it frees them, so running both
// deletes nothing twice.
KSkeletalMeshActor::~KSkeletalMeshActor() noexcept(false) {
    delete m_pTurnSkel;
    for (SAttachNamePair*& pair : m_apAttachName) {
        delete pair;
        pair = nullptr;
    }
    for (SStaticMeshAttachment*& record : m_vecpStaticMeshAttachment) {
        delete record;
        record = nullptr;
    }
}

void KSkeletalMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_VECTOR(KSkeletalMeshActor, m_vecpMeshSection, u"KSkeletalMeshSection", u"SkeletalMeshLinkup",
                      u"MeshSection");
    K_PROPERTY_VECTOR(KSkeletalMeshActor, m_vecpMeshSectionColor, u"KSkelMeshSectionColor", u"MeshSectionColor",
                      u"MeshSection");
    K_PROPERTY_VECTOR(KSkeletalMeshActor, m_vecpBoneScale, u"KBonesAxisScale", u"BonesSetup", u"BoneAxisScale");
    K_PROPERTY(KSkeletalMeshActor, m_bMotionBlendingProperties, u"MotionBlending", CLASSVAR_BYTEBOOL,
               u"PlayMotion");
    K_PROPERTY(KSkeletalMeshActor, m_fMotionBlendingTime, u"BlendingTime", CLASSVAR_FLOAT, u"PlayMotion");
    K_GUARD_END(u"KSkeletalMeshActor::class_PropertiesSetup")
}

void KSkeletalMeshActor::Destroy() {
    K_GUARD_BEGIN
    if (!m_bKeepResource) {
        STurnSkel* set = nullptr;
        // Finds the actor's own set: it sits in the live members while m_bOwnSkeleton is set, and
        // otherwise in m_pTurnSkel, where the swap in TurnSkel put it.
        if (!m_bOwnSkeleton) set = m_pTurnSkel;
        KVector<KSkeletalMeshSection*>* sections = m_bOwnSkeleton ? &m_vecpMeshSection : (set ? &set->m_vecpMeshSection : nullptr);
        KSkelAnimProperity** anim = m_bOwnSkeleton ? &m_pAnimResName : (set ? &set->m_pAnimResName : nullptr);
        if (sections) DestroyAllOwned(*sections);
        if (anim && *anim && !(*anim)->IsDestroyed()) (*anim)->Destroy();
        if (anim) *anim = nullptr;
    }
    // Has to wait until here, because sections and anim above may point into this struct.
    delete m_pTurnSkel;
    m_pTurnSkel = nullptr;
    if (m_pAnimationEffect && !m_pAnimationEffect->IsDestroyed()) m_pAnimationEffect->Destroy();
    m_pAnimationEffect = nullptr;
    for (int32_t i = 0; i < kAttachSlots; ++i) {
        if (m_apAttachment[i] && !m_apAttachment[i]->IsDestroyed()) m_apAttachment[i]->Destroy();
        m_apAttachment[i] = nullptr;
        delete m_apAttachName[i];
        m_apAttachName[i] = nullptr;
    }
    // The emitters and their bone indices are parallel lists, so both are emptied together.
    for (const SEmitterInfo& info : m_vecSectionEffect) info.DestroyEmitter(true);
    m_vecSectionEffect.Resize(0);
    m_vecSectionEffectBone.Resize(0);
    // Stopping an emitter calls back EraseEmitter; the erase takes the list first.
    EraseAllEmitter(0);
    DestroyAllOwned(m_vecpMeshSectionColor);
    for (SStaticMeshAttachment*& record : m_vecpStaticMeshAttachment) {
        // The record is a plain struct and does not end its mesh actor when deleted, so the mesh
        // actor is destroyed first.
        if (record && record->m_pMeshActor && !record->m_pMeshActor->IsDestroyed()) record->m_pMeshActor->Destroy();
        delete record;
        record = nullptr;
    }
    m_vecpStaticMeshAttachment.Resize(0);
    DestroyAllOwned(m_vecpBoneScale);
    KActor::Destroy();
    K_GUARD_END(u"KSkeletalMeshActor::Destroy")
}

// The state objects are single shared instances, so they receive the actor as an argument. Before
// InitProperties has set a state, a tick does nothing.
void KSkeletalMeshActor::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_pResourceState) m_pResourceState->OnUpdate(this, dt);
    K_GUARD_END(u"KSkeletalMeshActor::Tick")
}

// Rebuilds the frame from identity each time instead of adjusting the old one, so rounding errors
// do not build up. It reads m_Pos and m_Rot, which is why the setters call the base class first.
void KSkeletalMeshActor::RebuildActorCoords() {
    m_oActorCoords = SkelIdentityFrame().Offset(m_Pos).RotatedByReverse(m_Rot);
}

// Puts the actor in its starting state with an empty second set. The old set is deleted first, so
// a repeated call does not leak it.
void KSkeletalMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
    RebuildActorCoords();
    delete m_pTurnSkel;
    m_pTurnSkel = new STurnSkel;
    K_GUARD_END(u"KSkeletalMeshActor::InitProperties")
}

void KSkeletalMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    KActor::SetupProperties();
    // An animation property that already exists is kept, so a second call does not lose the
    // resource name set on it.
    if (!m_pAnimResName)
        m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    for (int32_t i = 0; i < kAttachSlots; ++i) {
        m_apAttachment[i] = nullptr;
        m_astrAttachBoneName[i] = u"NONE";
        m_abAttachmentShow[i] = 0;
        delete m_apAttachName[i];
        m_apAttachName[i] = nullptr;
    }
    K_GUARD_END(u"KSkeletalMeshActor::SetupProperties")
}

void KSkeletalMeshActor::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KActor::SetPosition(position);
    RebuildActorCoords();
    K_GUARD_END(u"KSkeletalMeshActor::SetPosition")
}

void KSkeletalMeshActor::SetRotation(const KRotation& rotation) {
    K_GUARD_BEGIN
    KActor::SetRotation(rotation);
    RebuildActorCoords();
    K_GUARD_END(u"KSkeletalMeshActor::SetRotation")
}

void KSkeletalMeshActor::OnSetScale(const KVector3& ratio) {
    K_GUARD_BEGIN
    KActor::OnSetScale(ratio);
    // Effects on the actor grow and shrink with it. Records whose emitter has gone are passed
    // over.
    for (KEffectAttachment* attachment : m_vecpAttachEmitter)
        if (attachment && attachment->m_pEmitter) attachment->m_pEmitter->SetScaleRatio(ratio);
    K_GUARD_END(u"KSkeletalMeshActor::OnSetScale")
}

void KSkeletalMeshActor::SetHide(int32_t hide) {
    K_GUARD_BEGIN
    KActor::SetHide(hide);
    HideAttachEmitter(hide);
    K_GUARD_END(u"KSkeletalMeshActor::SetHide")
}

// Hidden either by request or because the resources are not ready. SpawnEffectAttachment uses this
// to hide new emitters, so that an effect does not show before its actor does.
int KSkeletalMeshActor::IsReallyHide() {
    return (m_bHide || m_pResourceState != CSkelMeshActorStateRoutineWork::Instance()) ? 1 : 0;
}

// The skeletal part of the level record: 24 reserved bytes.
namespace {
// The size is part of the saved format: 4 + 4 * 1 + 4 * 4 = 24 bytes. Adding or widening a field
// would shift everything that follows in the record.
struct SSkelRecordBlock {
    float m_fReserved = 0.0f;
    uint8_t m_abyReserved[4] = {255, 0, 0, 0};
    float m_afReserved[4] = {};
};
static_assert(sizeof(SSkelRecordBlock) == 24, "the skeletal record block is 24 bytes");
}  // namespace

int KSkeletalMeshActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KActor::SaveActorProperties(archive) != 0) return -1;
    // A block of default values goes out after the base class's part; no state of the actor is
    // stored in it.
    const SSkelRecordBlock block;
    archive->SerializeSave(&block, int(sizeof(block)));
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::SaveActorProperties")
}

int KSkeletalMeshActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KActor::LoadActorProperties(archive) != 0) return -1;
    SSkelRecordBlock block;  // read and discarded
    // The values are not used, but the bytes still have to be consumed so that the archive stands
    // at the next record. A short read is reported as -1, like a failure in the base class.
    if (archive->SerializeLoad(&block, int(sizeof(block))) != int(sizeof(block))) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KSkeletalMeshActor::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::LoadActorProperties")
}

// ---- colours, flashes and materials ----------------------------------------------------------

void KSkeletalMeshActor::SetRhythmColor(int32_t on, uint32_t colour, float period) {
    K_GUARD_BEGIN
    m_bRhythmColor = on;
    // Switching off leaves colour, timing and phase as they were. Switching on restarts the cycle
    // from phase zero, even if it was already running.
    if (!on) return;
    m_dwRhythmColor = colour;
    // In spite of its name, the field receives the period argument unchanged.
    m_fRhythmSpeed = period;
    m_fRhythmPhase = 0.0f;
    m_fRhythmStartTime = float(SkelEngineTime());
    K_GUARD_END(u"KSkeletalMeshActor::SetRhythmColor")
}

// Switching off keeps the last colour, and the colour argument is then ignored.
void KSkeletalMeshActor::SetPVPColor(int32_t on, uint32_t colour) {
    m_bPVPColor = on;
    if (on) m_dwPVPColor = colour;
}

// A flash that is still running is not restarted, so rapid hits do not hold it at its beginning.
// The time is reset only when a new one starts.
void KSkeletalMeshActor::StartHitFlash() {
    if (m_bHitFlash) return;
    m_bHitFlash = 1;
    m_dHitFlashTime = 0.0;
}

// Follows the same rule as the hit flash: a new hit during the recoil is ignored.
void KSkeletalMeshActor::StartInjureRecoil() {
    if (m_bInjureRecoil) return;
    m_bInjureRecoil = 1;
    m_dInjureRecoilTime = 0.0;
}

void KSkeletalMeshActor::ClearAllAttachmentShow() {
    for (uint8_t& show : m_abAttachmentShow) show = 0;
}

// A slot out of range changes nothing, yet the slot number is returned either way, so the result
// does not tell whether the flag was set.
int32_t KSkeletalMeshActor::SetAttachmentShow(int32_t slot) {
    if (slot >= 0 && slot < kAttachSlots) m_abAttachmentShow[slot] = 1;
    return slot;
}

KVector<KSkeletalMeshSection*>* KSkeletalMeshActor::WornSections(int32_t turned) {
    return GetSectionList(uint32_t(turned));
}

// Zero gives the live animation, whichever skeleton that is at the time; any other value gives the
// one kept in m_pTurnSkel, or null without such a set.
KSkelAnimProperity* KSkeletalMeshActor::WornAnimation(int32_t turned) {
    if (!turned) return m_pAnimResName;
    return m_pTurnSkel ? m_pTurnSkel->m_pAnimResName : nullptr;
}

KMaterial* KSkeletalMeshActor::GetMaterial(int32_t section, int32_t material, int32_t turned) {
    K_GUARD_BEGIN
    KVector<KSkeletalMeshSection*>* sections = GetSectionList(uint32_t(turned));
    const int32_t count = sections ? sections->Count() : 0;
    if (section < 0 || section >= count) {
        // Bit 0 remembers that a bad section was reported and bit 1 a bad material. Each kind is
        // logged once per actor, so a wrong index asked for every frame does not flood the log.
        if (!(m_byMaterialGapLogged & 1))
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KSkeletalMeshActor::GetMaterial: section %d of %d\n", section, count);
        m_byMaterialGapLogged |= 1;
        return nullptr;
    }
    KSkeletalMeshSection* s = (*sections)[section];
    if (!s) return nullptr;
    KVector<KSkelMaterialProperity*>* list = &s->m_vecpSectionMaterialProp;
    // State materials replace the normal ones only for the live set, and only where the state list
    // reaches. With two state materials, index 1 comes from the state list and index 3 from the
    // section's own list.
    if (!turned && m_bUseStateMaterial && material >= 0 && material < s->m_vecpStateMaterialProp.Count())
        list = &s->m_vecpStateMaterialProp;
    if (material < 0 || material >= list->Count()) {
        if (!(m_byMaterialGapLogged & 2))
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KSkeletalMeshActor::GetMaterial: material %d of %d in section %d\n",
                                                material, list->Count(), section);
        m_byMaterialGapLogged |= 2;
        return nullptr;
    }
    KSkelMaterialProperity* slot = (*list)[material];
    // An empty slot gives null without a log entry, and so may a resource that is not available,
    // so callers have to test the result.
    return slot ? slot->DirectGetResource() : nullptr;
    K_GUARD_END(u"KSkeletalMeshActor::GetMaterial")
}

KSkeletalMesh* KSkeletalMeshActor::MeshSectionReuseResource(int32_t section, int32_t value, int32_t turned) {
    K_GUARD_BEGIN
    KVector<KSkeletalMeshSection*>* sections = GetSectionList(uint32_t(turned));
    const int32_t count = sections ? sections->Count() : 0;
    if (section < 0 || section >= count) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kLogCategory, u"KSkeletalMeshActor::MeshSectionReuseResource: section %d of %d\n", section,
            count);
        return nullptr;
    }
    KSkeletalMeshSection* s = (*sections)[section];
    KSkeletalMesh* mesh = s && s->m_pSkelMeshProp ? s->m_pSkelMeshProp->GetResource() : nullptr;
    // The flag is set on the mesh itself, not on the section or the actor, so whoever uses the
    // same mesh object sees it.
    if (mesh) mesh->m_bSkipSkinning = value;
    return mesh;
    K_GUARD_END(u"KSkeletalMeshActor::MeshSectionReuseResource")
}

// ---- helpers ----------------------------------------------------------------------------------

KVector<KSkeletalMeshSection*>* KSkeletalMeshActor::GetSectionList(uint32_t turned) {
    // The argument picks a place, not a form. While the actor is turned, zero gives the foreign
    // sections it wears and nonzero gives its own, because TurnSkel swaps the contents.
    if (!turned) return &m_vecpMeshSection;
    return m_pTurnSkel ? &m_pTurnSkel->m_vecpMeshSection : nullptr;
}

// Looks up the image settings by current motion first and trail second. Every level may be
// missing, and null then means that this motion has no such trail.
KMotionRemainImage* KSkeletalMeshActor::GetRemainImage(int32_t trail) {
    if (!m_pAnimationEffect || trail < 0 || m_nCurMotionIndex < 0) return nullptr;
    KVector<KMotionFramesEffect*>& motions = m_pAnimationEffect->m_vecpMotionFramesEffect;
    if (m_nCurMotionIndex >= motions.Count() || !motions[m_nCurMotionIndex]) return nullptr;
    KVector<KMotionRemainImage*>& images = motions[m_nCurMotionIndex]->m_vecpMotionRemainImage;
    return trail < images.Count() ? images[trail] : nullptr;
}

// Unlike the image settings, the recorded samples do not depend on the motion. The result points
// into the effect's own list and is not a copy, so it must not outlive the effect.
const KVector<SRemainImageSample>* KSkeletalMeshActor::GetRemainTrail(int32_t trail) {
    if (!m_pAnimationEffect || trail < 0 || trail >= m_pAnimationEffect->m_vecTrail.Count()) return nullptr;
    return &m_pAnimationEffect->m_vecTrail[trail];
}

KSkeletalMeshSection* KSkeletalMeshActor::AddSection(const KBasicString& meshName,
                                                     const KBasicString& materialName) {
    K_GUARD_BEGIN
    auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
    if (!section) return nullptr;
    section->m_strSkelMeshResname = meshName;
    // The section keeps the name itself as well as in its resource property, and both are set so
    // that they agree.
    if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(meshName);
    if (auto* material =
            static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)))) {
        material->SetFullPkgName(materialName);
        section->m_vecpSectionMaterialProp.PushBack(material);
    }
    // The section is added even if its material could not be created. From here on the actor's
    // list owns it, so the caller must not destroy the returned pointer.
    m_vecpMeshSection.PushBack(section);
    return section;
    K_GUARD_END(u"KSkeletalMeshActor::AddSection")
}
