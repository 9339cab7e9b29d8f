#include "actors/KMeshActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KProperties.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KAnimMeshActor, KMeshActor, 0)

// ---- KAnimMeshActor ----------------------------------------------------------------------

namespace {

KMatrix AnimMeshActorMultiply(const KMatrix& a, const KMatrix& b) {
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
        world = AnimMeshActorMultiply(m_vecInstanceMatrix[instance], world);
    if (instance >= 1 && instance < m_vecInstanceOffsetMatrix.Count())
        world = AnimMeshActorMultiply(world, m_vecInstanceOffsetMatrix[instance]);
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

