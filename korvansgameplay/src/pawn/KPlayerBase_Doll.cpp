// KPlayerBase: the copy of the player's look that the interface dolls draw
// (the state window's portrait, the role page).
#include "PlayerSteps.h"

#include "core/KException.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "pawn/KPlayerBase.h"
#include "character/KOrvanDressUpDlg.h"
#include "items/ItemMergeManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "actors/KMesh.h"
#include "character/CharacterMotionManager.h"
#include "skills/TurnManager.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"

namespace {

KBasicString FirstMaterialName(const KVector<KSkelMaterialProperity*>& materials) {
    return materials.Count() > 0 && materials[0] ? materials[0]->GetFullName() : KBasicString(u"NONE");
}

// The doll's own copy of a body, skeleton and attachments: the names are
// copied, the doll loads them itself, so the player may change or end its
// model while the doll is drawn.
// The body of a skeletal actor (its sections and animation) copied by name.
void CopySkeleton(KSkeletalMeshActor* doll, const KSkeletalMeshActor* source) {
    for (KSkeletalMeshSection* section : doll->m_vecpMeshSection)
        if (section && !section->IsDestroyed()) section->Destroy();
    doll->m_vecpMeshSection.Resize(0);
    if (!doll->m_pAnimResName)
        doll->m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (doll->m_pAnimResName && source->m_pAnimResName)
        doll->m_pAnimResName->SetFullPkgName(source->m_pAnimResName->GetFullName());
    for (KSkeletalMeshSection* section : source->m_vecpMeshSection)
        if (section) doll->AddSection(section->m_strSkelMeshResname, FirstMaterialName(section->m_vecpSectionMaterialProp));
}

// The section colours of a skeletal actor (the horse colour of a mount,
// a tint of a body) copied into a doll as entries of its own: the doll
// owns and destroys its list.
void CopySectionColours(KSkeletalMeshActor* doll, const KSkeletalMeshActor* source) {
    for (KSkelMeshSectionColor* colour : doll->m_vecpMeshSectionColor)
        if (colour && !colour->IsDestroyed()) colour->Destroy();
    doll->m_vecpMeshSectionColor.Resize(0);
    for (const KSkelMeshSectionColor* colour : source->m_vecpMeshSectionColor) {
        auto* copy = static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor)));
        if (!copy) continue;
        if (colour) {
            copy->m_bEnableMeshSectionColor = colour->m_bEnableMeshSectionColor;
            copy->m_oMeshSectionColor = colour->m_oMeshSectionColor;
        }
        doll->m_vecpMeshSectionColor.PushBack(copy);
    }
}

void CopyPlayerModel(KSkeletalMeshActor* doll, const KPlayerBase* player, uint32_t skipped) {
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        if (doll->m_apAttachment[slot] && !doll->m_apAttachment[slot]->IsDestroyed()) doll->m_apAttachment[slot]->Destroy();
        doll->m_apAttachment[slot] = nullptr;
    }
    CopySkeleton(doll, player);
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

// The player's body, skeleton and attachments copied into an interface
// doll by name (the doll loads them itself); attachment slots whose bit
// is set in skippedAttachments are left out.
void KPlayerBase::CopyLookInto(KSkeletalMeshActor* doll, uint32_t skippedAttachments) const {
    K_GUARD_BEGIN
    if (doll) CopyPlayerModel(doll, this, skippedAttachments);
    K_GUARD_END(u"KPlayerBase::CopyLookInto")
}

namespace {

// The effect of a worn weapon on a doll attachment. A grown weapon shows
// its grow row's glow once its grow level reaches the row's threshold (the
// dress-up window's glow, the same rule) and keeps the attachment's own
// emitters below it; an enchanted one the merge row's effect (its name with
// the item's class) at the weapon row's place. Either needs the weapon's
// effect record. 1 when an effect was spawned.
int DressDollWeapon(KActor* attachment, const CCompItemData* record) {
    if (!record || record->GetItemID() == 0) return 0;
    if (record->IsGrowWeaponEmpty())
        return KPlayerBase::SpawnDollWeaponEffect(attachment, record->GetItemID(), record->GetMergeID());
    const SWEAPONATTR* effect = nullptr;
    if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(record->GetItemID(), effect) != 0 ||
        !effect)
        return 0;
    return KOrvanDressUpDlg::SpawnGrowEffect(attachment, KOrvanDressUpDlg::GrowEffectOf(record));
}

}  // namespace

// The merge row's enchant effect ("%s%02d": its name and the item's
// class) on a doll's weapon attachment at the weapon row's place; 0
// (nothing spawned) for merge id 0, unknown items, a missing merge or
// weapon-effect row, or an effect named "NONE".
int KPlayerBase::SpawnDollWeaponEffect(KActor* attachment, uint32_t itemId, uint16_t merge) {
    K_GUARD_BEGIN
    auto* mesh = dynamic_cast<KMeshActor*>(attachment);
    if (!mesh || mesh->IsDestroyed() || itemId == 0) return 0;
    const SITEMATTR* attr = nullptr;
    const SItemMergeData* row = nullptr;
    const SWEAPONATTR* effect = nullptr;
    if (merge == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 ||
        !attr || !CItemMergeManager::Exists() || CItemMergeManager::Instance()->GetMergeData(merge, row) != 0 || !row ||
        row->strEnchantEffect == u"NONE" || !CWeaponManager::Exists() ||
        CWeaponManager::Instance()->GetWeaponEffectData(attr->unItemID, effect) != 0 || !effect)
        return 0;
    mesh->DestroyAllAttachEmitter();
    mesh->SpawnMeshDefaultAttachEmitter(0);
    KBasicString name;
    name.sprintf(u"%s%02d", row->strEnchantEffect.c_str(), int32_t(attr->wClassify));
    return mesh->SpawnAttachEmitter(name, effect->vEnchantPos, effect->vEnchantSize, 1, 0) ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::SpawnDollWeaponEffect")
}

namespace {

// The wearer's ridden actor copied by name into a mount doll (its sections,
// animation and section colours, loaded whole at key frame 0); hidden when
// the wearer does not ride.
void CopyMountDoll(KSkeletalMeshActor* mountDoll, const KPlayerBase* look) {
    if (!mountDoll) return;
    const KSkeletalMeshActor* mount = look ? look->GetMount() : nullptr;
    if (mount && !mount->IsDestroyed()) {
        CopySkeleton(mountDoll, mount);
        CopySectionColours(mountDoll, mount);
        mountDoll->m_strDefaultMotion = mount->m_strDefaultMotion;
        mountDoll->m_strPlayMotion = mount->m_strPlayMotion;
        mountDoll->DirectQueryResource();
        mountDoll->RefreshMeshSectionEffectAttachment();
        // It stands in no level: its animation is rebuilt here, at key
        // frame 0, and its resources marked held, so that it draws under
        // the doll (with its emitters shown) at once.
        mountDoll->RestoreAnimation();
        mountDoll->SetKeyFrame(0.0f);
        mountDoll->m_fCurKeyFrame = 0.0f;
        mountDoll->SetPossessResource(1);
        mountDoll->m_bHide = 0;
    } else {
        mountDoll->m_bHide = 1;
    }
}

}  // namespace

// What this pawn's worn records say, put on a doll that holds a copy
// of look's model: the cloak's emblem switch (a guild cloak at 12, with
// look's emblem sheet) and dye, the weapon effects of enchanted weapons
// at 8 and 6, and look's mount copied into mountDoll (its sections,
// animation and section colours by name, loaded whole at key frame 0;
// hidden when look does not ride). The count of weapon effects spawned. With glows, the
// armour glow of gloves, armour and boots (9, 4, 10) too: made on the
// doll where look carries its own glow there and wears an item of merge
// level 4 or more, erased elsewhere.
int KPlayerBase::DressDollFromWorn(KSkeletalMeshActor* doll, const KPlayerBase* look, KSkeletalMeshActor* mountDoll,
                                   KEmitterActor* glows[kDefenseEmitters]) {
    K_GUARD_BEGIN
    // Without a doll only the mount is copied (a doll waiting for its
    // player's model still shows the mount).
    if (!doll) {
        CopyMountDoll(mountDoll, look);
        return 0;
    }
    int effects = 0;
    CCompItemData* record = nullptr;
    // The cloak: the emblem switch of a guild cloak (system flag 0x400000)
    // with the wearer's emblem sheet, and the cloak's dye.
    // A piece the item table lacks has no flag: the switch is cleared, and
    // the dye (the record's own bytes) still goes on.
    if (auto* cloak = dynamic_cast<KCloakMeshActor*>(doll->m_apAttachment[3]); cloak && !cloak->IsDestroyed()) {
        if (GetDollEquip(12, record) == 100 && record) {
            cloak->m_bReplaceMaterial =
                CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(record->GetItemID(), 0x400000)
                    ? 1
                    : 0;
            // The emblem sheet only of a wearer in a guild (guild id above 0).
            const auto* worn = look ? dynamic_cast<const KCloakMeshActor*>(look->m_apAttachment[3]) : nullptr;
            const bool inGuild = look && look->m_qwGuildID > 0;
            cloak->SetReplaceMaterial(cloak->m_bReplaceMaterial && worn && inGuild ? worn->m_pReplaceMaterial : nullptr);
            DyeCloak(cloak, DyeColourOf(*record));
        }
    }
    // Weapon effects: the off hand (8) on attachment 6, the main hand (6) on
    // attachment 7, and on 6 too for a two-part weapon (class 9).
    if (GetDollEquip(8, record) == 100) effects += DressDollWeapon(doll->m_apAttachment[6], record);
    if (GetDollEquip(6, record) == 100 && record) {
        effects += DressDollWeapon(doll->m_apAttachment[7], record);
        const SITEMATTR* attr = nullptr;
        if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(record->GetItemID(), attr) == 0 && attr &&
            attr->wClassify == 9)
            effects += DressDollWeapon(doll->m_apAttachment[6], record);
    }
    // The armour glows, in the order gloves, armour, boots.
    if (glows) {
        for (int32_t position : {9, 4, 10}) {
            CCompItemData* worn = nullptr;
            if (look && CarriesDefenseItemEmitter(*look, position) && GetDollEquip(position, worn) == 100 && worn &&
                worn->GetMergeID() != 0 && worn->GetMergeID() % 100 >= 4)
                SpawnDollDefenseEmitter(doll, look->GetCharacterType(), position, worn->GetItemID(), worn->GetMergeID(),
                                        glows);
            else
                EraseDollDefenseEmitter(doll, position, glows);
        }
    }
    // The mount: the wearer's ridden actor copied by name.
    CopyMountDoll(mountDoll, look);
    return effects;
    K_GUARD_END(u"KPlayerBase::DressDollFromWorn")
}

namespace {

KBasicString FirstMeshMaterialName(const KMeshActor& mesh) {
    return mesh.m_vecpMeshMaterialProp.Count() > 0 && mesh.m_vecpMeshMaterialProp[0]
               ? mesh.m_vecpMeshMaterialProp[0]->GetFullName()
               : KBasicString(u"NONE");
}

// The idle entry of a weapon set of a motion table, or null.
const SCHARACTER_MOTION* SetIdle(const SCHARACTERTYPE_MOTION_ATTR* table, int32_t set) {
    if (!table || set < 0 || set >= table->vecWeaponGroup.Count() || !table->vecWeaponGroup[set]) return nullptr;
    const KVector<SCHARACTER_MOTION*>& motions = table->vecWeaponGroup[set]->vecMotion;
    return KPlayerBase::kDollIdleEntry < motions.Count() ? motions[KPlayerBase::kDollIdleEntry] : nullptr;
}

}  // namespace

void KPlayerBase::MirrorDollAttachment(KSkeletalMeshActor* doll, int32_t slot) const {
    K_GUARD_BEGIN
    if (!doll || slot < 0 || slot >= KSkeletalMeshActor::kAttachSlots) return;
    KActor*& own = doll->m_apAttachment[slot];
    if (own && own->IsDestroyed()) own = nullptr;
    auto* worn = dynamic_cast<KMeshActor*>(m_apAttachment[slot]);
    if (worn && (worn->IsDestroyed() || worn->m_strMeshResProp.IsEmpty())) worn = nullptr;
    if (!worn) {
        if (own) own->Destroy();
        own = nullptr;
        return;
    }
    const KBasicString material = FirstMeshMaterialName(*worn);
    auto* part = dynamic_cast<KMeshActor*>(own);
    // The names decide: the doll loads its own copies of the player's parts.
    if (!part || part->m_strMeshResProp != worn->m_strMeshResProp || FirstMeshMaterialName(*part) != material) {
        if (own) own->Destroy();
        own = nullptr;
        part = doll->CreatAttachment(worn->m_strMeshResProp, material, slot, 0);
        own = part;
        if (!part) return;
    }
    doll->m_abAttachmentShow[slot] = m_abAttachmentShow[slot];
    part->DestroyAllAttachEmitter();
    if (KMesh* mesh = worn->DirectGetMesh(); mesh && mesh->m_strEmitterPkgName != kNullResourceName)
        part->SpawnAttachEmitter(mesh->m_strEmitterPkgName, mesh->m_oEmitterOffset, mesh->m_oEmitterScale,
                                 mesh->m_bRotateEmitter, 0);
    K_GUARD_END(u"KPlayerBase::MirrorDollAttachment")
}

void KPlayerBase::CopyDollLook(KSkeletalMeshActor* doll, bool full) {
    K_GUARD_BEGIN
    if (!doll) return;
    if (full) {
        CopySkeleton(doll, this);
        CopySectionColours(doll, this);
    }
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) MirrorDollAttachment(doll, slot);
    if (full) {
        auto* hair = dynamic_cast<KMeshActor*>(doll->m_apAttachment[kAttachHair]);
        if (hair && !hair->IsDestroyed() && m_apAttachment[kAttachHair]) {
            hair->m_bUseSectionColor = 1;
            hair->m_SectionColor = KColor(m_abyHairColor[0], m_abyHairColor[1], m_abyHairColor[2], m_abyHairColor[3]);
            hair->m_nSectionColorMode = 8;
        }
        return;
    }
    // The short copy's cloak: the worn cloak's dye (no emblem).
    CCompItemData* record = nullptr;
    KActor* cloak = doll->m_apAttachment[3];
    if (cloak && !cloak->IsDestroyed() && m_apAttachment[3] && GetDollEquip(12, record) == 100 && record &&
        record->GetItemID() != 0)
        DyeCloak(cloak, DyeColourOf(*record));
    K_GUARD_END(u"KPlayerBase::CopyDollLook")
}

int KPlayerBase::DollIdleMotion(KPlayerBase& worn, KBasicString& name) {
    K_GUARD_BEGIN
    const STurnData* turn = IsTurnModel() ? m_pNowTurnAttr : nullptr;
    if (!turn || turn->bCol20) return GetMotionName(kDollIdleMotion, name) == 1 && !name.IsEmpty() ? 1 : 0;
    const SCHARACTER_MOTION* idle = nullptr;
    if (turn->bCol19) {
        // The doll's own idle: a pawn of the character type that holds no
        // weapon stands in the unarmed set.
        idle = SetIdle(CCharacterMotionManager::Exists()
                           ? CCharacterMotionManager::Instance()->GetCharacterTypeMotion(m_byCharType)
                           : nullptr,
                       0);
    } else {
        int32_t set = 0;
        CCompItemData* weapon = nullptr;
        const SITEMATTR* attr = nullptr;
        const bool main = worn.GetDollEquip(6, weapon) == 100 && weapon && weapon->GetItemID() != 0;
        if (!main) {
            // The off hand counts only for a weapon class (15 or less).
            if (worn.GetDollEquip(8, weapon) != 100 || !weapon || weapon->GetItemID() == 0 || !CItemManager::Exists() ||
                CItemManager::Instance()->GetItemData(weapon->GetItemID(), attr) != 0 || !attr || attr->wClassify > 15)
                weapon = nullptr;
        }
        if (weapon) {
            const SWEAPONATTR* row = nullptr;
            if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(weapon->GetItemID(), row) != 0 ||
                !row)
                return 0;
            set = row->unItemID == 0 || m_bDisarm ? 0 : GetItemMotion(row->unItemID);
        }
        idle = SetIdle(m_pMotionAttr, set);
    }
    if (!idle || idle->strAnimName.IsEmpty()) return 0;
    name = idle->strAnimName;
    return 1;
    K_GUARD_END(u"KPlayerBase::DollIdleMotion")
}
