/*
 * Keeps a set of shared UI materials in static slots and drives them through a table that pairs a
 * slot with its package name. Init fills the slots, and drawing code passes a slot to GetMaterial
 * to get the loaded material or null. Destroy empties the slots again, after which GetMaterial
 * returns null for them.
 */
#include "ui/CommonResource.h"

#include "core/KException.h"
#include "resources/KMaterial.h"

KMaterialProperity* CCommonResource::s_pLineMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pTerrainOverlayMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pEditorMarkerMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pSpriteMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pEditorMarkerMaterial2 = nullptr;
KMaterialProperity* CCommonResource::s_pTransitionMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pWalkableMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pSafeGridMaterial = nullptr;
// Has no row in kSlots, so Init does not create it and Destroy has to clear it separately.
KMaterialProperity* CCommonResource::s_pLoadingBackgroundMaterial = nullptr;

namespace {

struct SSlot {
    KMaterialProperity** slot;
    const char16_t* name;
};

// In the order the slots are named and loaded.
const SSlot kSlots[] = {
    {&CCommonResource::s_pLineMaterial, u"SYS.008"},
    {&CCommonResource::s_pTerrainOverlayMaterial, u"SYS.021"},
    {&CCommonResource::s_pEditorMarkerMaterial, u"SYS.002"},
    {&CCommonResource::s_pSpriteMaterial, u"SYS.005"},
    {&CCommonResource::s_pEditorMarkerMaterial2, u"SYS.001"},
    {&CCommonResource::s_pTransitionMaterial, u"SYS.007"},
    {&CCommonResource::s_pWalkableMaterial, u"SYS.022"},
    {&CCommonResource::s_pSafeGridMaterial, u"SYS.025"},
};

}  // namespace

int CCommonResource::Init() {
    K_GUARD_BEGIN
    for (const SSlot& s : kSlots) *s.slot = CreateMaterialProperity();
    // A slot left null by creation is skipped here and in the load pass; naming comes first
    // because the load follows from the name.
    for (const SSlot& s : kSlots)
        if (*s.slot) (*s.slot)->SetFullPkgName(s.name);
    for (const SSlot& s : kSlots)
        if (*s.slot) (*s.slot)->DirectGetResource();
    return 0;
    K_GUARD_END(u"CCommonResource::Init")
}

void CCommonResource::Destroy() {
    for (const SSlot& s : kSlots) *s.slot = nullptr;
    s_pLoadingBackgroundMaterial = nullptr;
    DeleteSelf();
}

KMaterial* CCommonResource::GetMaterial(KMaterialProperity* slot) {
    if (!slot || slot->IsDestroyed()) return nullptr;
    return slot->GetResource();
}
