#include "actors/KSkeletalMeshActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KProperties.h"
#include "resources/KMaterial.h"
#include "actors/KMeshActor.h"
#include "render/KRenderInterface.h"
#include "actors/KSkeletalMeshSection.h"

IMPLEMENT_KRUNTIME_CLASS(KMotionRemainImage, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KMotionFramesEffect, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KAnimationEffect, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSkeletalMeshActor, KActor, 1)

namespace {

template <class T>
void DestroyAllOwned(KVector<T*>& list) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] && !list[i]->IsDestroyed()) list[i]->Destroy();
        list[i] = nullptr;
    }
    list.Resize(0);
}

}  // namespace

void KMotionRemainImage::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KMotionRemainImage");
    K_GUARD_END(u"KMotionRemainImage::class_PropertiesSetup")
}

KMotionRemainImage::~KMotionRemainImage() noexcept(false) {
    // An embedded object is never swept on its own; it ends with its owner.
    if (!m_oRemainData.IsDestroyed()) m_oRemainData.KObject::Destroy();
}

void KMotionRemainImage::Destroy() {
    K_GUARD_BEGIN
    if (m_pMaterialProp && !m_pMaterialProp->IsDestroyed()) m_pMaterialProp->Destroy();
    m_pMaterialProp = nullptr;
    if (!m_oRemainData.IsDestroyed()) m_oRemainData.KObject::Destroy();
    KObject::Destroy();
    K_GUARD_END(u"KMotionRemainImage::Destroy")
}

void KMotionFramesEffect::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KMotionFramesEffect");
    K_GUARD_END(u"KMotionFramesEffect::class_PropertiesSetup")
}

void KMotionFramesEffect::Destroy() {
    K_GUARD_BEGIN
    DestroyAllOwned(m_vecpMotionRemainImage);
    KObject::Destroy();
    K_GUARD_END(u"KMotionFramesEffect::Destroy")
}

void KAnimationEffect::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KAnimationEffect");
    K_GUARD_END(u"KAnimationEffect::class_PropertiesSetup")
}

void KAnimationEffect::Destroy() {
    K_GUARD_BEGIN
    DestroyAllOwned(m_vecpMotionFramesEffect);
    KObject::Destroy();
    K_GUARD_END(u"KAnimationEffect::Destroy")
}

KSkeletalMeshActor::~KSkeletalMeshActor() noexcept(false) { delete m_pTurnSkel; }

void KSkeletalMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSkeletalMeshActor");
    K_PROPERTY_VECTOR(KSkeletalMeshActor, m_vecpMeshSection, u"KSkeletalMeshSection", u"SkeletalMeshLinkup",
                      u"MeshSection");
    K_GUARD_END(u"KSkeletalMeshActor::class_PropertiesSetup")
}

void KSkeletalMeshActor::Destroy() {
    K_GUARD_BEGIN
    DestroyAllOwned(m_vecpMeshSection);
    if (m_pTurnSkel) DestroyAllOwned(m_pTurnSkel->m_vecpMeshSection);
    if (m_pAnimationEffect && !m_pAnimationEffect->IsDestroyed()) m_pAnimationEffect->Destroy();
    m_pAnimationEffect = nullptr;
    if (m_pAnimResName && !m_pAnimResName->IsDestroyed()) m_pAnimResName->Destroy();
    m_pAnimResName = nullptr;
    KActor::Destroy();
    K_GUARD_END(u"KSkeletalMeshActor::Destroy")
}

KVector<KSkeletalMeshSection*>* KSkeletalMeshActor::GetSectionList(uint32_t turned) {
    if (!turned) return &m_vecpMeshSection;
    return m_pTurnSkel ? &m_pTurnSkel->m_vecpMeshSection : nullptr;
}

KMotionRemainImage* KSkeletalMeshActor::GetRemainImage(int32_t trail) {
    if (!m_pAnimationEffect || trail < 0 || m_nCurMotionIndex < 0) return nullptr;
    KVector<KMotionFramesEffect*>& motions = m_pAnimationEffect->m_vecpMotionFramesEffect;
    if (m_nCurMotionIndex >= motions.Count() || !motions[m_nCurMotionIndex]) return nullptr;
    KVector<KMotionRemainImage*>& images = motions[m_nCurMotionIndex]->m_vecpMotionRemainImage;
    return trail < images.Count() ? images[trail] : nullptr;
}

const KVector<SRemainImageSample>* KSkeletalMeshActor::GetRemainTrail(int32_t trail) {
    if (!m_pAnimationEffect || trail < 0 || trail >= m_pAnimationEffect->m_vecTrail.Count()) return nullptr;
    return &m_pAnimationEffect->m_vecTrail[trail];
}

// ---- drawing -------------------------------------------------------------------------------

int KSkeletalMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    (void)viewport;
    (void)lights;
    if (pass != kRenderModeDepth && pass != kRenderModeDepthAlpha) return 0;
    if (g_KRenderInterface) g_KRenderInterface->RenderDepth(this);
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::Render")
}

int KSkeletalMeshActor::GetCurrentBonesCoords(int32_t attachments) {
    (void)attachments;
    return 0;
}

void KSkeletalMeshActor::MeshSectionReuseResource() {}

KMaterial* KSkeletalMeshActor::GetMaterial(int32_t mesh, int32_t section, int32_t attachments) {
    K_GUARD_BEGIN
    KVector<KSkeletalMeshSection*>* sections = GetSectionList(uint32_t(attachments));
    if (!sections || mesh < 0 || mesh >= sections->Count() || !(*sections)[mesh]) return nullptr;
    KVector<KSkelMaterialProperity*>& materials = (*sections)[mesh]->m_vecpSectionMaterialProp;
    if (section < 0 || section >= materials.Count() || !materials[section]) return nullptr;
    return materials[section]->GetResource();
    K_GUARD_END(u"KSkeletalMeshActor::GetMaterial")
}

KEmitterActor* KSkeletalMeshActor::SpawnEffectAttachment(const KBasicString& name, const KBasicString& boneName,
                                                         const KVector3& offset, int32_t attachRotation) {
    (void)name;
    (void)boneName;
    (void)offset;
    (void)attachRotation;
    return nullptr;
}

int KSkeletalMeshActor::RenderEquip(KViewport* viewport, KVector<KActor*>* drawn, int32_t flags, int32_t pass,
                                    int32_t alpha) {
    (void)viewport;
    (void)drawn;
    (void)flags;
    (void)pass;
    (void)alpha;
    return 0;
}

// Set-up by class name for the common UI resources: the animation
// reference, sections with their materials, loading everything at once.

void KSkeletalMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    if (!m_pAnimResName)
        m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    K_GUARD_END(u"KSkeletalMeshActor::SetupProperties")
}

KSkeletalMeshSection* KSkeletalMeshActor::AddSection(const KBasicString& meshName,
                                                     const KBasicString& materialName) {
    K_GUARD_BEGIN
    auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
    if (!section) return nullptr;
    section->m_strSkelMeshResname = meshName;
    if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(meshName);
    if (auto* material =
            static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)))) {
        material->SetFullPkgName(materialName);
        section->m_vecpSectionMaterialProp.PushBack(material);
    }
    m_vecpMeshSection.PushBack(section);
    return section;
    K_GUARD_END(u"KSkeletalMeshActor::AddSection")
}

int KSkeletalMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    if (m_pAnimResName) m_pAnimResName->DirectGetResourceBase();
    for (KSkeletalMeshSection* section : m_vecpMeshSection) {
        if (!section) continue;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->DirectGetResource();
        for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp)
            if (material) material->DirectGetResource();
    }
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::DirectQueryResource")
}
