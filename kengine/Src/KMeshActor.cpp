/*
 * Manages what mesh actors hold and hands static meshes to the renderer. Destruction runs from the
 * derived class to the base: the static mesh actor drops its own properties first, then KMeshActor
 * destroys the materials, then KActor does the rest.
 */
#include "KMeshActor.h"

#include "ClassPropertiesRiri.h"
#include "KException.h"
#include "KMaterial.h"
#include "KMesh.h"
#include "KProperties.h"
#include "KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KMeshActor, KActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KStaticMeshActor, KMeshActor, 0)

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
    // The mirror target is only forgotten here, not released.
    m_pMirrorRT = nullptr;
    KMeshActor::Destroy();
    K_GUARD_END(u"KStaticMeshActor::Destroy")
}

KStaticMesh* KStaticMeshActor::GetStaticMesh() {
    K_GUARD_BEGIN
    if (!m_pMeshProp) return nullptr;
    // The cast gives null when the property holds a resource of another type, so callers must test
    // the result.
    return dynamic_cast<KStaticMesh*>(m_pMeshProp->GetResource());
    K_GUARD_END(u"KStaticMeshActor::GetStaticMesh")
}

int KStaticMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    (void)viewport;
    (void)lights;
    // Only the two depth passes draw here; in any other pass the call does nothing and still
    // returns 0.
    if (pass != kRenderModeDepth && pass != kRenderModeDepthAlpha) return 0;
    KStaticMesh* mesh = GetStaticMesh();
    if (mesh && g_KRenderInterface) g_KRenderInterface->RenderDepth(mesh, &m_vecpMaterial);
    return 0;
    K_GUARD_END(u"KStaticMeshActor::Render")
}
