// KPlayerBase: the copy of the player's look that the interface dolls draw
// (the state window's portrait, the role page).
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "pawn/KPlayerBase.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"

namespace {

KBasicString FirstMaterialName(const KVector<KSkelMaterialProperity*>& materials) {
    return materials.Count() > 0 && materials[0] ? materials[0]->GetFullName() : KBasicString(u"NONE");
}

// The doll's own copy of a body, skeleton and attachments: the names are
// copied, the doll loads them itself, so the player may change or end its
// model while the doll is drawn.
void CopyPlayerModel(KSkeletalMeshActor* doll, const KPlayerBase* player, uint32_t skipped) {
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        if (doll->m_apAttachment[slot] && !doll->m_apAttachment[slot]->IsDestroyed()) doll->m_apAttachment[slot]->Destroy();
        doll->m_apAttachment[slot] = nullptr;
    }
    for (KSkeletalMeshSection* section : doll->m_vecpMeshSection)
        if (section && !section->IsDestroyed()) section->Destroy();
    doll->m_vecpMeshSection.Resize(0);
    if (!doll->m_pAnimResName)
        doll->m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (doll->m_pAnimResName && player->m_pAnimResName)
        doll->m_pAnimResName->SetFullPkgName(player->m_pAnimResName->GetFullName());
    for (KSkeletalMeshSection* section : player->m_vecpMeshSection)
        if (section) doll->AddSection(section->m_strSkelMeshResname, FirstMaterialName(section->m_vecpSectionMaterialProp));
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        if (skipped & (1u << slot)) continue;
        auto* worn = dynamic_cast<KMeshActor*>(player->m_apAttachment[slot]);
        if (!worn || worn->IsDestroyed() || worn->m_strMeshResProp.IsEmpty()) continue;
        const KBasicString material = worn->m_vecpMeshMaterialProp.Count() > 0 && worn->m_vecpMeshMaterialProp[0]
                                          ? worn->m_vecpMeshMaterialProp[0]->GetFullName()
                                          : KBasicString(u"NONE");
        doll->m_apAttachment[slot] = doll->CreatAttachment(worn->m_strMeshResProp, material, slot, 0);
        doll->m_abAttachmentShow[slot] = player->m_abAttachmentShow[slot];
    }
}

}  // namespace

void KPlayerBase::CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const {
    if (doll) CopyPlayerModel(doll, this, skippedAttachments);
}
