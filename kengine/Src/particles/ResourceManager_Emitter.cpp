// CResourceManager's warming of an emitter package's pictures and meshes
// (resources/ResourceManager.h): it reads the emitters of a particle
// record, so it stands with the particles, whose data it walks; the
// package loads in ResourceManagerIO.cpp ask it.
#include "core/KBasicString.h"
#include "core/KException.h"
#include "core/KVector.h"
#include "particles/KParticle.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"
#include "resources/ResourceManager.h"

namespace {

// Queues a material for loading the way a material reference would, and
// keeps no reference afterwards.
void WarmMaterial(const KBasicString& fullName) {
    auto* property = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    if (!property) return;
    property->SetFullPkgName(fullName);
    property->GetResource();
    property->Destroy();
}

}  // namespace

void CResourceManager::WarmEmitterResources(KResource* resource) {
    K_GUARD_BEGIN
    if (!resource || !resource->IsKindOf(KRUNTIME_CLASS(KParticle))) return;
    auto* particle = static_cast<KParticle*>(resource);
    for (int32_t i = 0; i < particle->m_vecpParticleEmitters.Count(); ++i) {
        KEmitter* emitter = particle->m_vecpParticleEmitters[i];
        if (!emitter) continue;
        const uint32_t type = emitter->GetEmitterType();
        if (type > eEmitterType_Track) continue;
        if (type == eEmitterType_Mesh && emitter->IsKindOf(KRUNTIME_CLASS(KMeshEmitter))) {
            const KBasicString& meshName = static_cast<KMeshEmitter*>(emitter)->m_strStaticMeshResName;
            if (!meshName.IsEmpty()) {
                auto* meshProperty =
                    static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
                if (meshProperty) {
                    meshProperty->SetFullPkgName(meshName);
                    KResource* mesh = meshProperty->DirectGetResource();
                    SMeshResourceHooks& hooks = GetMeshResourceHooks();
                    if (mesh && hooks.pfnGetMaterialNames) {
                        KVector<KBasicString> materials;
                        hooks.pfnGetMaterialNames(mesh, materials);
                        for (int32_t m = 0; m < materials.Count(); ++m)
                            if (!materials[m].IsEmpty()) WarmMaterial(materials[m]);
                    }
                    meshProperty->Destroy();
                }
            }
        }
        if (!emitter->m_strMaterialRes.IsEmpty()) WarmMaterial(emitter->m_strMaterialRes);
    }
    K_GUARD_END(u"CResourceManager::WarmEmitterResources")
}
