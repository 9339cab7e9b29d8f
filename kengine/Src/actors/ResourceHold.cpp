/*
 * Keeps the resources that actors use referenced until Release is called. HoldActorResources walks
 * an actor's resource properties and attachments and passes them through HoldProperty to Hold,
 * which takes one reference on each. Release gives the references back and unloads resources of
 * certain kinds once their count is 0.
 */
#include "actors/ResourceHold.h"

#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "resources/KResource.h"
#include "resources/KResourceProperity.h"
#include "resources/ResourceManager.h"

void CResourceHold::Hold(KResource* resource) {
    K_GUARD_BEGIN
    if (!resource || resource->IsDestroyed()) return;
    // Release gives back one reference per entry, so a resource shared by several actors must be
    // listed and counted once.
    for (KResource* held : m_vecpHeld)
        if (held == resource) return;
    resource->AddRef();
    m_vecpHeld.PushBack(resource);
    K_GUARD_END(u"CResourceHold::Hold")
}

void CResourceHold::HoldProperty(KResourceProperityBase* property) {
    if (property && !property->IsDestroyed()) Hold(property->GetHeldResource());
}

void CResourceHold::HoldActorResources(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor || actor->IsDestroyed()) return;
    if (auto* skeletal = dynamic_cast<KSkeletalMeshActor*>(actor)) {
        HoldProperty(skeletal->m_pAnimResName);
        for (KSkeletalMeshSection* section : skeletal->m_vecpMeshSection) {
            if (!section) continue;
            HoldProperty(section->m_pSkelMeshProp);
            for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp) HoldProperty(material);
        }
        // An attachment may have a mesh, materials and attachments of its own, so it goes through
        // the whole walk.
        for (KActor* attachment : skeletal->m_apAttachment)
            if (attachment != actor) HoldActorResources(attachment);
    } else if (auto* mesh = dynamic_cast<KMeshActor*>(actor)) {
        HoldProperty(mesh->m_pMeshProp);
        if (auto* staticMesh = dynamic_cast<KStaticMeshActor*>(mesh)) HoldProperty(staticMesh->m_pNightMaterialProp);
        for (KMaterialProperity* material : mesh->m_vecpMeshMaterialProp) HoldProperty(material);
    }
    K_GUARD_END(u"CResourceHold::HoldActorResources")
}

void CResourceHold::Release() {
    K_GUARD_BEGIN
    KVector<KResource*> held;
    // The member list is emptied before the first release, so no entry can be given back twice.
    held.Swap(m_vecpHeld);
    for (KResource* resource : held) {
        if (resource->IsDestroyed()) continue;
        resource->Release();
        // A resource still referenced elsewhere, or of a kind outside kMapLoadDigestedKinds, only
        // loses this one reference.
        if (resource->GetRefCount() != 0 || !CResourceManager::Exists()) continue;
        const uint32_t kind = resource->GetResourceKind();
        bool digested = false;
        for (uint32_t k : kMapLoadDigestedKinds) digested = digested || k == kind;
        if (digested) CResourceManager::Instance()->UnloadResource(resource->m_strPkgName, resource->m_strObjName, kind, 0);
    }
    K_GUARD_END(u"CResourceHold::Release")
}
