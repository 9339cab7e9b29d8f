#include "actors/KMeshActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "core/KProperties.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KMeshActor, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KStaticMeshActor, KMeshActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KAnimMeshActor, KMeshActor, 0)

void KMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KMeshActor");
    K_GUARD_END(u"KMeshActor::class_PropertiesSetup")
}

void KMeshActor::Destroy() {
    K_GUARD_BEGIN
    for (KMaterialProperity*& p : m_vecpMaterial) DestroyMaterialProperity(p);
    m_vecpMaterial.Resize(0);
    KActor::Destroy();
    K_GUARD_END(u"KMeshActor::Destroy")
}

void KStaticMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KStaticMeshActor");
    K_GUARD_END(u"KStaticMeshActor::class_PropertiesSetup")
}

void KStaticMeshActor::Destroy() {
    K_GUARD_BEGIN
    if (m_pMeshProp && !m_pMeshProp->IsDestroyed()) m_pMeshProp->Destroy();
    m_pMeshProp = nullptr;
    delete m_pWaterProp;
    m_pWaterProp = nullptr;
    m_pMirrorRT = nullptr;
    KMeshActor::Destroy();
    K_GUARD_END(u"KStaticMeshActor::Destroy")
}

KStaticMesh* KStaticMeshActor::GetStaticMesh() {
    K_GUARD_BEGIN
    if (!m_pMeshProp) return nullptr;
    return dynamic_cast<KStaticMesh*>(m_pMeshProp->GetResource());
    K_GUARD_END(u"KStaticMeshActor::GetStaticMesh")
}

int KStaticMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    (void)viewport;
    (void)lights;
    if (pass != kRenderModeDepth && pass != kRenderModeDepthAlpha) return 0;
    KStaticMesh* mesh = GetStaticMesh();
    if (mesh && g_KRenderInterface) g_KRenderInterface->RenderDepth(mesh, &m_vecpMaterial);
    return 0;
    K_GUARD_END(u"KStaticMeshActor::Render")
}

// ---- KAnimMeshActor ----------------------------------------------------------------------

namespace {

KMatrix MultiplyMatrix(const KMatrix& a, const KMatrix& b) {
    KMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

}  // namespace

KAnimMeshActor::~KAnimMeshActor() noexcept(false) {
    delete[] m_AnimStream.m_pVertexData;
    m_AnimStream.m_pVertexData = nullptr;
}

void KAnimMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KAnimMeshActor");
    K_GUARD_END(u"KAnimMeshActor::class_PropertiesSetup")
}

void KAnimMeshActor::Destroy() {
    K_GUARD_BEGIN
    if (m_pMeshProp && !m_pMeshProp->IsDestroyed()) m_pMeshProp->Destroy();
    m_pMeshProp = nullptr;
    ReleaseAnimStream();
    m_vecInstanceMatrix.Resize(0);
    m_vecInstanceOffsetMatrix.Resize(0);
    m_pScene = nullptr;
    KMeshActor::Destroy();
    K_GUARD_END(u"KAnimMeshActor::Destroy")
}

void KAnimMeshActor::ReleaseAnimStream() {
    if (m_AnimStream.m_nVertexBufferID != -1 && g_KRenderInterface)
        g_KRenderInterface->RemoveVertexStreamBuffer(m_AnimStream.m_nVertexBufferID);
    delete[] m_AnimStream.m_pVertexData;
    m_AnimStream = SStreamBuffer();
}

KAnimMesh* KAnimMeshActor::GetAnimMesh() {
    K_GUARD_BEGIN
    if (!m_pMeshProp) return nullptr;
    return dynamic_cast<KAnimMesh*>(m_pMeshProp->GetResource());
    K_GUARD_END(u"KAnimMeshActor::GetAnimMesh")
}

KMatrix KAnimMeshActor::GetInstanceWorld(int32_t instance) const {
    KMatrix world = m_matWorld;
    if (m_bUseInstanceMatrix && m_bInstanceMatrixReady && instance >= 0 && instance < m_vecInstanceMatrix.Count())
        world = MultiplyMatrix(m_vecInstanceMatrix[instance], world);
    if (instance >= 1 && instance < m_vecInstanceOffsetMatrix.Count())
        world = MultiplyMatrix(world, m_vecInstanceOffsetMatrix[instance]);
    return world;
}

int KAnimMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    (void)viewport;
    (void)lights;
    if (pass != kRenderModeDepth && pass != kRenderModeDepthAlpha) return 0;
    if (g_KRenderInterface) g_KRenderInterface->RenderDepth(this, pass == kRenderModeDepthAlpha ? 1u : 0u);
    return 0;
    K_GUARD_END(u"KAnimMeshActor::Render")
}

// Set-up by class name for the common UI resources: naming the mesh and
// its section materials, loading everything at once.

void KStaticMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    if (!m_pMeshProp)
        m_pMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    K_GUARD_END(u"KStaticMeshActor::SetupProperties")
}

void KStaticMeshActor::SetMeshName(const KBasicString& fullName) {
    SetupProperties();
    if (m_pMeshProp) m_pMeshProp->SetFullPkgName(fullName);
}

void KStaticMeshActor::SetSectionMaterial(int32_t section, const KBasicString& fullName) {
    K_GUARD_BEGIN
    if (section < 0) return;
    while (m_vecpMaterial.Count() <= section) m_vecpMaterial.PushBack(nullptr);
    if (!m_vecpMaterial[section]) m_vecpMaterial[section] = CreateMaterialProperity();
    if (m_vecpMaterial[section]) m_vecpMaterial[section]->SetFullPkgName(fullName);
    K_GUARD_END(u"KStaticMeshActor::SetSectionMaterial")
}

int KStaticMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    if (m_pMeshProp) m_pMeshProp->DirectGetResource();
    for (KMaterialProperity* material : m_vecpMaterial)
        if (material) material->DirectGetResource();
    return 0;
    K_GUARD_END(u"KStaticMeshActor::DirectQueryResource")
}

int KMeshActor::CollectCollisionTriangle(KVector<KVector3>& out, const KOBB& box, const KVector3& direction) {
    (void)out;
    (void)box;
    (void)direction;
    return 0;
}
