// KPlayerBase: worn items on the model (attachments by item class, body
// parts, cloak, face and hair), the weapon record, the gathering tool,
// equipment sounds, and the armour glow and enchantment emitters
// (docs/pawns.md, "Equipment look").
#include <cstring>
#include <string>

#include "PlayerSteps.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "audio/SystemSoundManager.h"
#include "base/CharacterItemHooks.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "items/DefenseManager.h"
#include "pawn/PlayerRules.h"
#include "resources/KTexture.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/WeaponManager.h"
#include "particles/KEmitterActor.h"
#include "skills/TurnManager.h"
#include "pawn/KPlayerBase.h"
#include "base/StringInfoManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr int32_t kEquipLogCategory = 13;
constexpr const char16_t* kEquipSource = u"src\\KPlayerBase_GamePlay_Equip";

void EquipDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The hair's tint: on, the four colour bytes, mode 8.
void TintHair(KMeshActor* hair, const uint8_t colour[4]) {
    hair->m_bUseSectionColor = 1;
    hair->m_SectionColor = KColor(colour[0], colour[1], colour[2], colour[3]);
    hair->m_nSectionColorMode = 8;
}

// Classes 1 and 9 are left out of the 0 to 14 range because AttachEquip treats them differently: 1
// goes to attachment 6 with the second mesh, and 9 fills both hands.
bool IsOneHandClass(int32_t c) { return c == 0 || (c >= 2 && c <= 8) || (c >= 10 && c <= 14); }

const KBasicString& FirstOf(const std::vector<KBasicString>& names) {
    // Static because the function returns a reference: the fallback must outlive the call. A
    // non-empty list returns a reference into the caller's own list.
    static const KBasicString none(u"NONE");
    return names.empty() ? none : names[0];
}

// A required attachment that cannot be made: the log line, and the slot stays bare.
void LogMissingAttachment(int32_t line, uint32_t itemId, const KBasicString& mesh) {
    // Reports the failure and nothing more. The callers carry on, so a missing mesh doesn't stop
    // the rest of the equipment update.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kEquipLogCategory,
                                        u"KPlayerBase::AttachEquip item %d: no attachment from %s (%s:%d)\n",
                                        int32_t(itemId), mesh.c_str(), kEquipSource, line);
}

// A new attachment in a slot, the slot's old one released first; its show flag clears.
KMeshActor* CreateAttachmentFor(KPlayerBase& self, int32_t slot, const KBasicString& mesh,
                                const KBasicString& material, int32_t kind, int32_t cloakArg) {
    // The old actor is released before the slot is overwritten, since the slot holds the pointer
    // needed to destroy it. If the new actor cannot be made, the slot ends up null and not with
    // the old model.
    self.ReleaseAttachment(slot);
    KMeshActor* actor = self.CreatAttachment(mesh, material, kind, cloakArg);
    self.m_apAttachment[slot] = actor;
    // The show flag is left alone when there is no actor to show.
    if (actor) self.ClearAttachmentShowFlag(slot);
    return actor;
}

}  // namespace

// The item table's record of an id: true with it, false (null) otherwise.
bool KPlayerBase::LookupItem(uint32_t itemId, const SITEMATTR*& attr) {
    K_GUARD_BEGIN
    attr = nullptr;
    // Id 0 stands for an empty place and is refused without asking the table, so callers can pass
    // the id of an empty doll record directly.
    if (itemId == 0 || !CItemManager::Exists()) return false;
    // Both the return code and the pointer are checked; callers read attr without a further test
    // after true.
    return CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr;
    K_GUARD_END(u"KPlayerBase::LookupItem")
}

// Empties one equipment attachment place (Destroy unless already destroyed).
void KPlayerBase::ReleaseAttachment(int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kAttachSlots) return;
    KActor* actor = m_apAttachment[slot];
    // An actor already marked destroyed is skipped so that Destroy does not run twice on it. The
    // slot is cleared either way, which makes repeated calls harmless.
    if (actor && !actor->m_bDestroyed) actor->Destroy();
    m_apAttachment[slot] = nullptr;
    K_GUARD_END(u"KPlayerBase::ReleaseAttachment")
}

int KPlayerBase::WriteBodyPart(const SITEMATTR* attr, int32_t part) {
    // Rewrites a model section in place: part 0 for class 109, part 1 for class 110. The names
    // come from the item but are adapted to the character type, so one item gives different meshes
    // on different characters.
    K_GUARD_BEGIN
    KBasicString mesh, material;
    CItemManager::GetItemResourceName_AutoRename(attr, m_byCharType, attr->strResourceName1, mesh);
    CItemManager::GetItemResourceName_AutoRenameMaterial(attr, m_byCharType, attr->strResourceName2, material);
    // Fills the list with NONE sections until the index exists. On an empty list part 1 adds two
    // sections, and index 0 stays a placeholder until its own part is written.
    while (m_vecpMeshSection.Count() <= part) {
        if (!AddSection(KBasicString(u"NONE"), KBasicString(u"NONE"))) return -1;
    }
    KSkeletalMeshSection* section = m_vecpMeshSection[part];
    if (!section) return -1;
    section->m_strSkelMeshResname = mesh;
    // The stored name and the section's resource property both have to change. The property and
    // the material entry are optional, so each is checked before it is written.
    if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
    if (section->m_vecpSectionMaterialProp.Count() > 0 && section->m_vecpSectionMaterialProp[0])
        section->m_vecpSectionMaterialProp[0]->SetFullPkgName(material);
    // A model in use loads the part again.
    if (m_bPossessResource) m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
    return 0;
    K_GUARD_END(u"KPlayerBase::WriteBodyPart")
}

// ---------------------------------------------------------------- body, face, hair

int KPlayerBase::SetupBody(uint32_t itemId) {
    // Adds a section where WriteBodyPart replaces one. WriteBodyPart later addresses sections by
    // index, 0 for class 109 and 1 for class 110, so the order in which the body items are set up
    // matters.
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kEquipLogCategory,
                                            u"KPlayerBase::SetupBody item %d is not in the item table\n", int32_t(itemId));
        return -1;
    }
    KBasicString mesh, material;
    CItemManager::GetItemResourceName_AutoRename(attr, m_byCharType, attr->strResourceName1, mesh);
    CItemManager::GetItemResourceName_AutoRenameMaterial(attr, m_byCharType, attr->strResourceName2, material);
    AddSection(mesh, material);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetupBody")
}

int KPlayerBase::SetupFace(uint32_t itemId) {
    K_GUARD_BEGIN
    m_unFaceItemID = itemId;
    // No doll position is given because a face is not worn on the doll. AttachEquip recognises it
    // by class 600.
    AttachEquip(itemId, kNoEquipPos);
    // Success is read from the slot, not from AttachEquip, which returns 1 for a known class even
    // when the mesh could not be made.
    return m_apAttachment[kAttachFace] ? 0 : -1;
    K_GUARD_END(u"KPlayerBase::SetupFace")
}

int KPlayerBase::SetupHair(uint32_t itemId) {
    K_GUARD_BEGIN
    m_unHairItemID = itemId;
    AttachEquip(itemId, kNoEquipPos);
    if (!m_apAttachment[kAttachHair]) return -1;
    // AttachEquip has just built a new mesh actor without the tint, so the remembered hair colour
    // has to be applied again.
    if (auto* hair = dynamic_cast<KMeshActor*>(m_apAttachment[kAttachHair])) TintHair(hair, m_abyHairColor);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetupHair")
}

// The guild cloak's colour (255, red, green, blue in its bytes), kept and
// given to the worn cloak's mesh (attachment 3) as its tint. The cloak
// draws untinted while red, green and blue are all 0.
void KPlayerBase::SetCloakColor(uint32_t colour) {
    K_GUARD_BEGIN
    m_dwCloakColor = colour;
    // The colour is remembered before the cloak is touched. With no cloak on, DyeCloak gets null
    // and does nothing.
    DyeCloak(m_apAttachment[3], colour);
    K_GUARD_END(u"KPlayerBase::SetCloakColor")
}

// The tint of a cloak actor (a worn one or a doll's): the colour word
// as alpha, red, green, blue from the low byte up. Anything but a live
// mesh actor is left alone.
void KPlayerBase::DyeCloak(KActor* actor, uint32_t colour) {
    K_GUARD_BEGIN
    auto* cloak = dynamic_cast<KMeshActor*>(actor);
    // dynamic_cast gives null for a null pointer as well as for another actor type, so one test
    // covers both.
    if (!cloak || cloak->m_bDestroyed) return;
    cloak->m_bUseSectionColor = 1;
    // 0x332211FF splits into alpha 0xFF, red 0x11, green 0x22 and blue 0x33.
    cloak->m_SectionColor = KColor(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24));
    K_GUARD_END(u"KPlayerBase::DyeCloak")
}

uint32_t KPlayerBase::DyeColourOf(const CCompItemData& record) {
    // Builds the word that SetCloakColor and DyeCloak take apart. Dye bytes 0x11, 0x22 and 0x33
    // give 0x332211FF. Three zero dyes give 0x000000FF, which counts as untinted because alpha is
    // ignored there.
    K_GUARD_BEGIN
    return 0xFFu | uint32_t(record.GetDyeColor1()) << 8 | uint32_t(record.GetDyeColor2()) << 16 |
           uint32_t(record.GetDyeColor3()) << 24;
    K_GUARD_END(u"KPlayerBase::DyeColourOf")
}

int KPlayerBase::SetHairColor(uint32_t colour) {
    // Without a hair attachment nothing is stored. With one, the four bytes are kept so that
    // SetupHair can tint a later hair the same way.
    K_GUARD_BEGIN
    if (!m_apAttachment[kAttachHair]) return -1;
    m_abyHairColor[0] = uint8_t(colour);
    m_abyHairColor[1] = uint8_t(colour >> 8);
    m_abyHairColor[2] = uint8_t(colour >> 16);
    m_abyHairColor[3] = uint8_t(colour >> 24);
    if (auto* hair = dynamic_cast<KMeshActor*>(m_apAttachment[kAttachHair])) TintHair(hair, m_abyHairColor);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetHairColor")
}

// The type the scan gives, without applying it.
uint8_t KPlayerBase::ComputeHairType(int32_t usableOnly, uint16_t hiddenMask) {
    // Has no side effects on the hair, unlike RefreshHairType, which passes the result on to
    // SetHairType.
    K_GUARD_BEGIN
    uint8_t type = 2;
    for (int32_t position = 0; position < 3; ++position) {
        const SITEMATTR* attr = nullptr;
        CCompItemData* worn = nullptr;
        // While transformed, the items come from the transformation's own list, and neither the
        // usability test nor the mask applies to them.
        if (IsTurnModel()) {
            attr = EquipState().m_apTurnAttach[position];
        } else if (GetDollEquip(position, worn) == 100 && worn) {
            if (!LookupItem(worn->GetItemID(), attr)) attr = nullptr;
            if (attr) {
                // The mask is in message order, not doll order, so the position is translated
                // before the bit is tested. A set bit means the player hides that item, and it has
                // no say over the hair.
                const bool counts = usableOnly
                                        ? CheckItemUsable(attr, worn) == 0
                                        : !(hiddenMask & (1u << CItemManager::TransEquipIndex2EquipBDLIndex(position)));
                if (!counts) attr = nullptr;
            }
        }
        if (!attr) continue;
        // Hiding wins at once, while 0x1000 just records type 1 and lets the scan go on. An item
        // flagged 0x1000 at position 0 and one flagged 0x800 at position 2 therefore give 0.
        if (SITEMATTR::HasSystemFunctionFlag(attr, 0x800)) return 0;
        if (SITEMATTR::HasSystemFunctionFlag(attr, 0x1000)) type = 1;
    }
    return type;
    K_GUARD_END(u"KPlayerBase::ComputeHairType")
}

// The hair under head equipment: starts at 2 (the "A" model); positions
// 0, 1 and 2 are read in order (the transformation's item while turned,
// else the worn one); an item flagged 0x800 hides the hair and ends the
// scan, one flagged 0x1000 gives the "B" model. usableOnly: only items
// the player may use count; else items whose bit in hiddenMask (by
// message index) is clear.
void KPlayerBase::RefreshHairType(int32_t usableOnly, uint16_t hiddenMask) {
    K_GUARD_BEGIN
    ++EquipState().m_nHairRefreshCount;
    SetHairType(ComputeHairType(usableOnly, hiddenMask));
    K_GUARD_END(u"KPlayerBase::RefreshHairType")
}

// 0 hides the hair attachment; 1 and 2 show it and make its mesh name
// end in "B" or "A".
void KPlayerBase::SetHairType(uint8_t type) {
    // The type is remembered even without a hair attachment. When hair is attached later,
    // AttachEquip scans again and applies the result.
    K_GUARD_BEGIN
    EquipState().m_byHairType = type;
    KActor* hair = m_apAttachment[kAttachHair];
    if (!hair) return;
    if (type == 0) {
        hair->SetHide(1);
        return;
    }
    // Needed when coming back from type 0, where the same actor was hidden, not removed.
    hair->SetHide(0);
    auto* mesh = dynamic_cast<KMeshActor*>(hair);
    if (!mesh || !mesh->m_pMeshProp) return;
    const char16_t letter = type == 1 ? u'B' : u'A';
    const std::u16string object(mesh->m_pMeshProp->GetObjName().c_str());
    // The last letter already fits, so the costly reload is skipped. An empty object name has no
    // letter to replace.
    if (object.empty() || object.back() == letter) return;
    const std::u16string name = std::u16string(mesh->m_pMeshProp->GetPkgName().c_str()) + u"." +
                                object.substr(0, object.size() - 1) + letter;
    // Package and object are joined again with a dot and the last letter swapped: object H01A in
    // package P becomes P.H01B for type 1. The name has to be set before the calls below fetch the
    // mesh and rebuild its materials from it.
    mesh->m_pMeshProp->SetFullPkgName(KBasicString(name.c_str()));
    mesh->m_pMeshProp->DirectGetResource();
    mesh->RefMeshResourceMaterial();
    mesh->DirectQueryResource();
    K_GUARD_END(u"KPlayerBase::SetHairType")
}

// ---------------------------------------------------------------- attaching

int KPlayerBase::AttachEquip(uint32_t itemId, int32_t position) {
    // The item's class decides the attachment, and position matters just for one-hand classes.
    // Each branch replaces the slot first, then adds enchantment or glow; hiding comes last
    // because it must act on the new actor. Returns 0 for an unknown item or class and 1
    // otherwise, even if the mesh could not be made.
    K_GUARD_BEGIN
    if (itemId == 0) {
        EquipDebugText(u"Debug: AttachEquip() ItemID 0");
        return 0;
    }
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) {
        EquipDebugText(u"Debug: AttachEquip() ItemID Error");
        return 0;
    }
    const int32_t cls = attr->wClassify;
    const KBasicString& model = FirstOf(attr->vecstrStatMesh1PkName);
    const KBasicString& modelMaterial = FirstOf(attr->strStatMeshMaterial1PkName);
    const KBasicString& left = FirstOf(attr->vecstrStatMesh2PkName);
    const KBasicString& leftMaterial = FirstOf(attr->vecstrStatMeshMaterial2PkName);
    // The pawn sheathes while SetMotion plays motion 0 or 30.
    auto hideHandsWhileSheathed = [this] {
        // A new weapon actor starts out shown, so the sheathed state has to be put on it again or
        // the weapon would pop into an idle hand.
        if (!m_bIdleMotion) return;
        if (m_apAttachment[7]) m_apAttachment[7]->SetHide(1);
        if (m_apAttachment[6]) m_apAttachment[6]->SetHide(1);
    };
    if (IsOneHandClass(cls)) {
        // Position 8 is the off hand and goes to attachment 6. Any other position, including
        // kNoEquipPos, counts as the main hand and goes to attachment 7.
        if (position == 8) {
            if (!CreateAttachmentFor(*this, 6, model, modelMaterial, 6, 0))
                LogMissingAttachment(__LINE__, itemId, model);
            // Reads the doll record at position 8 and attaches the effect to the mesh in slot 6,
            // so the mesh has to be in the slot already.
            CreateEquipEnchant(8, 6, attr);
        } else {
            if (!CreateAttachmentFor(*this, 7, model, modelMaterial, 7, 0))
                LogMissingAttachment(__LINE__, itemId, model);
            CreateEquipEnchant(6, 7, attr);
            // Attachment 7 is shared with the gathering tool, so the id tells which item the model
            // belongs to. IsAttachGatherEquip depends on it.
            EquipState().m_nAttachedWeaponItemID = itemId;
        }
        hideHandsWhileSheathed();
    } else if (cls == 1 || cls == 113) {
        // These classes take their model from the second mesh list, not the first.
        if (!CreateAttachmentFor(*this, 6, left, leftMaterial, 6, 0)) LogMissingAttachment(__LINE__, itemId, left);
        hideHandsWhileSheathed();
        if (cls == 1) CreateEquipEnchant(8, 6, attr);
    } else if (cls == 9 || cls == 603) {
        // Items of these classes occupy both hands, so a shield or second weapon left in slot 6
        // has to go along with the old main weapon.
        ReleaseAttachment(6);
        ReleaseAttachment(7);
        if (!CreateAttachmentFor(*this, 6, left, leftMaterial, 6, 0)) LogMissingAttachment(__LINE__, itemId, left);
        if (!CreateAttachmentFor(*this, 7, model, modelMaterial, 7, 0)) LogMissingAttachment(__LINE__, itemId, model);
        EquipState().m_nAttachedWeaponItemID = itemId;
        hideHandsWhileSheathed();
        if (cls == 9) {
            // One worn item at position 6 has two meshes, so its enchantment is created twice,
            // once on each attachment.
            CreateEquipEnchant(6, 7, attr);
            CreateEquipEnchant(6, 6, attr);
        }
    } else if (cls >= 100 && cls <= 105) {
        // Three head slots: classes 100, 103 and 105 use 0, classes 101 and 104 use 1, and class
        // 102 uses 2. DeteachEquip4Type has to keep the same grouping, or an item would be removed
        // from the wrong slot.
        const int32_t slot = (cls == 100 || cls == 103 || cls == 105) ? 0 : (cls == 102 ? 2 : 1);
        KBasicString mesh, material;
        CItemManager::GetItemResourceName_AutoRename(attr, m_byCharType, model, mesh);
        CItemManager::GetItemResourceName_AutoRenameMaterial(attr, m_byCharType, modelMaterial, material);
        KMeshActor* actor = CreateAttachmentFor(*this, slot, mesh, material, slot, 0);
        if (!actor) LogMissingAttachment(__LINE__, itemId, mesh);
        else if (cls == 105) actor->DirectQueryResource();
    } else if (cls == 109 || cls == 110) {
        // Body clothing changes a section of the character model and makes no attachment actor, so
        // there is nothing in m_apAttachment for it.
        WriteBodyPart(attr, cls == 109 ? 0 : 1);
        // The glow reads the doll record at position 4, so the doll has to hold the new item by
        // now. A transformed model gets no armour glow.
        if (cls == 109 && !IsTurnModel()) CreateDefenseItemEmitter(4, 0);
    } else if (cls == 111 || cls == 112) {
        // Gloves and boots have no mesh of their own here; just their glow is created, at doll
        // position 9 or 10.
        if (!IsTurnModel()) CreateDefenseItemEmitter(cls == 111 ? 9 : 10, 0);
    } else if (cls == 114) {
        KBasicString animation, mesh;
        CItemManager::GetItemResourceName_AutoRename(attr, m_byCharType, attr->strResourceName3, animation);
        CItemManager::GetItemResourceName_AutoRename(attr, m_byCharType, model, mesh);
        // The cloak needs the character type as its extra argument, which the other attachments
        // leave at 0.
        KMeshActor* actor = CreateAttachmentFor(*this, 3, mesh, modelMaterial, 3, m_byCharType);
        if (!actor) {
            LogMissingAttachment(__LINE__, itemId, mesh);
        } else {
            // The emblem: the guild's sheet in place of the cloak's second
            // material (the common sheet until the guild's own is loaded).
            auto* cloak = dynamic_cast<KCloakMeshActor*>(actor);
            EquipState().m_bCloakEmblem = SITEMATTR::HasSystemFunctionFlag(attr, 0x400000) ? 1 : 0;
            if (cloak) {
                // The inner mesh actor has to exist before the material and the animation name can
                // be set on it.
                if (!cloak->m_pSkelMeshActor) cloak->SetupProperties();
                cloak->m_bReplaceMaterial = EquipState().m_bCloakEmblem;
                // A guild cape put on after the badge came shows it at once.
                cloak->SetReplaceMaterial(EquipState().m_bCloakEmblem ? GetGuildCapeIcon() : nullptr);
                if (cloak->m_pSkelMeshActor && cloak->m_pSkelMeshActor->m_pAnimResName)
                    cloak->m_pSkelMeshActor->m_pAnimResName->SetFullPkgName(animation);
            }
            actor->DirectQueryResource();
            CCompItemData* record = nullptr;
            // The new cloak starts untinted, so the colour is taken from the worn record at
            // position 12. When that place is empty the remembered colour stays as it is and is
            // not applied.
            if (GetDollEquip(12, record) == 100) SetCloakColor(DyeColourOf(*record));
        }
    } else if (cls == 600) {
        if (!CreateAttachmentFor(*this, kAttachFace, model, modelMaterial, kAttachFace, 0))
            LogMissingAttachment(__LINE__, itemId, model);
        // A replaced face must be visible even if the former one had been hidden.
        if (m_apAttachment[kAttachFace]) m_apAttachment[kAttachFace]->SetHide(0);
        // Puts the pawn back into the state that loads its resources, so the model picks up the
        // new attachment.
        m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
    } else if (cls == 601) {
        // The mesh name is stored without its letter. "A" is the model for hair type 2, and the
        // RefreshHairType call below may change it to "B" or hide it according to the head items.
        const KBasicString mesh = model + KBasicString(u"A");
        if (!CreateAttachmentFor(*this, kAttachHair, mesh, modelMaterial, kAttachHair, 0))
            LogMissingAttachment(__LINE__, itemId, mesh);
        m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
        RefreshHairType(1, 0);
    } else if (cls == 602) {
        if (!CreateAttachmentFor(*this, 10, model, modelMaterial, 10, 0)) LogMissingAttachment(__LINE__, itemId, model);
    } else if (cls >= 106 && cls <= 108) {
    } else if (cls == 116) {
    } else {
        EquipDebugText(u"Debug: AttachEquip() pItemAttr->wClassify");
        return 0;
    }
    // Head items decide whether the hair is hidden or uses model "B". The scan reads the doll
    // records and not the attachments, so its result depends on what the doll holds at this
    // moment.
    if (cls >= 100 && cls <= 105) RefreshHairType(1, 0);
    // Covers the weapon made a moment ago: while this restriction is set both hand models stay
    // hidden.
    if (m_nRideRestriction) {
        if (m_apAttachment[7]) m_apAttachment[7]->SetHide(1);
        if (m_apAttachment[6]) m_apAttachment[6]->SetHide(1);
    }
    // A motion that hid the weapon hid the model this call replaced: the
    // current motion plays again and hides the new one.
    if (m_byWeaponHiddenByMotion) {
        // Cleared before the motion is replayed, so that the replay can set it again if it hides
        // the weapon. Clearing it afterwards would lose that mark.
        m_byWeaponHiddenByMotion = 0;
        PlayCurrentMotionAgain();
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::AttachEquip")
}

// The motion running now (the play motion, else the default one) played
// again from its start: a motion that hides the weapon covers new models.
void KPlayerBase::PlayCurrentMotionAgain() {
    K_GUARD_BEGIN
    SetMotion(m_nMotionState != 0 ? m_nPlayMotionEndEvent : m_nDefaultMotionEndEvent, 0.0, 0, 0.1f);
    K_GUARD_END(u"KPlayerBase::PlayCurrentMotionAgain")
}

// The reverse view of the slots AttachEquip fills: doll 6 (main hand) is attachment 7, doll 8 (off
// hand) is attachment 6 and doll 12 (cloak) is attachment 3. Positions drawn as body sections or
// glows, such as 4, 9 and 10, give -1.
int32_t KPlayerBase::AttachmentOfDollPosition(int32_t position) {
    switch (position) {
        case 0: case 1: case 2: return position;
        case 6: return 7;
        case 8: return 6;
        case 12: return 3;
        default: return -1;
    }
}

int KPlayerBase::DeteachEquip(uint32_t itemId, int32_t position) {
    K_GUARD_BEGIN
    if (itemId == 0) {
        EquipDebugText(u"Debug: DeteachEquip() ItemID 0");
        return 0;
    }
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) {
        EquipDebugText(u"Debug: DeteachEquip() GetItemData");
        return 0;
    }
    // The class is all the removal needs from the item, which lets DeteachEquip4Type work without
    // an item id.
    return DeteachEquip4Type(attr->wClassify, position);
    K_GUARD_END(u"KPlayerBase::DeteachEquip")
}

int KPlayerBase::DeteachEquip4Type(int32_t cls, int32_t position) {
    // The counterpart of AttachEquip: weapons, head items and cloak leave an empty slot, while
    // body, face and hair are replaced by the character's basic look, since the model would have a
    // gap without them. Returns 0 for an unknown class or when the basic look cannot be found.
    K_GUARD_BEGIN
    auto look = [this](SPCAttrData& out) {
        // Loads the record of the character type, which names the item ids of its basic body, face
        // and hair.
        return CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(m_byCharType, out) == 0;
    };
    if (IsOneHandClass(cls)) {
        if (position == 8) {
            ReleaseAttachment(6);
        } else {
            ReleaseAttachment(7);
            // The remembered id belongs to attachment 7, so removing an off-hand item in the
            // branch above leaves it alone.
            EquipState().m_nAttachedWeaponItemID = 0;
        }
    } else if (cls == 1 || cls == 113) {
        ReleaseAttachment(6);
    } else if (cls == 9 || cls == 603) {
        ReleaseAttachment(6);
        ReleaseAttachment(7);
        EquipState().m_nAttachedWeaponItemID = 0;
    } else if (cls == 100 || cls == 103 || cls == 105) {
        ReleaseAttachment(0);
    } else if (cls == 101 || cls == 104) {
        ReleaseAttachment(1);
    } else if (cls == 102) {
        ReleaseAttachment(2);
    } else if (cls == 114) {
        ReleaseAttachment(3);
    } else if (cls == 602) {
        ReleaseAttachment(10);
    } else if (cls == 109 || cls == 110) {
        SPCAttrData data;
        const SITEMATTR* attr = nullptr;
        // If the basic part is missing from either table, the method leaves before changing
        // anything and the worn part stays visible.
        if (!look(data) || !LookupItem(cls == 109 ? data.m_unUpperBodyItemID : data.m_unLowBodyItemID, attr)) return 0;
        WriteBodyPart(attr, cls == 109 ? 0 : 1);
        // Comes after the early return above, so the glow is removed only once the basic body has
        // been written.
        if (cls == 109) DeteachDefenseItemEmitter(4);
    } else if (cls == 111 || cls == 112) {
        DeteachDefenseItemEmitter(cls == 111 ? 9 : 10);
    } else if (cls == 600 || cls == 601) {
        SPCAttrData data;
        const SITEMATTR* attr = nullptr;
        // Face and hair take the same route: the basic item replaces the worn one in the same
        // slot, with names from the resource fields.
        if (!look(data) || !LookupItem(cls == 600 ? data.m_unFaceItemID : data.m_unHairItemID, attr)) return 0;
        const int32_t slot = cls == 600 ? kAttachFace : kAttachHair;
        KBasicString mesh, material;
        CItemManager::GetItemResourceName_AutoRename(attr, m_byCharType, attr->strResourceName1, mesh);
        CItemManager::GetItemResourceName_AutoRenameMaterial(attr, m_byCharType, attr->strResourceName2, material);
        CreateAttachmentFor(*this, slot, mesh, material, slot, 0);
        m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
        // The basic hair is a new actor and has not been adapted to the worn head items yet.
        if (cls == 601) RefreshHairType(1, 0);
    } else if ((cls >= 106 && cls <= 108) || cls == 116) {
    } else {
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
            KBasicString text;
            text.sprintf(u"Debug: DeteachEquip4Type() eClassify(=%d) out of range", cls);
            CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
        }
        return 0;
    }
    // The scan reads the doll, not the attachments. For the hair to come back after a helmet is
    // taken off, the doll record has to be updated before this call.
    if (cls >= 100 && cls <= 105) RefreshHairType(1, 0);
    return 1;
    K_GUARD_END(u"KPlayerBase::DeteachEquip4Type")
}

int KPlayerBase::DeteachAllEquipAttachment() {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kDollPositions; ++p) {
        CCompItemData* record = nullptr;
        // Skips positions without a model and places that are empty or past the doll. The record
        // is safe to read below because 100 guarantees an item in it.
        if (!CItemManager::IsModelEquipPos(p) || GetDollEquip(p, record) != 100) continue;
        // Position 8 has to be named so that a one-hand item there leaves attachment 6. 17 lies
        // outside the doll and simply means "not the off hand", which sends other one-hand items
        // to attachment 7. The doll records themselves stay in place.
        DeteachEquip(record->GetItemID(), p == 8 ? 8 : 17);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::DeteachAllEquipAttachment")
}

// The state's arrays are sized by one pair of constants and bounds-checked by the other. A
// difference would let a valid-looking position run past an array, so it stops the build instead.
static_assert(SPlayerEquipState::kDollPositions == KPlayerBase::kDollPositions &&
              SPlayerEquipState::kLoginDollPositions == KPlayerBase::kLoginDollPositions);

const SWEAPONATTR* KPlayerBase::GetWeaponAttr() const { K_GUARD_BEGIN return EquipState().m_pWeaponAttr;  K_GUARD_END(u"KPlayerBase::GetWeaponAttr") }

int KPlayerBase::IsAttachWeapon() const {
    // Answers from the doll record at position 6, not from the mesh, so it is true even while the
    // weapon is hidden or its model could not be made. The count test covers a doll that has not
    // been filled yet.
    K_GUARD_BEGIN
    return EquipState().m_vecDollEquip.Count() > 6 && EquipState().m_vecDollEquip[6]->GetItemID() ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::IsAttachWeapon")
}

int KPlayerBase::IsAttachShield() const {
    // Tests for any item at position 8, so an off-hand weapon counts here as well as a shield.
    K_GUARD_BEGIN
    return EquipState().m_vecDollEquip.Count() > 8 && EquipState().m_vecDollEquip[8]->GetItemID() ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::IsAttachShield")
}

// ---------------------------------------------------------------- the doll

// 100 with the record when the position holds an item, 101 when empty,
// -1 for a position above 16 or past the doll.
int KPlayerBase::GetDollEquip(int32_t position, CCompItemData*& out) {
    // For an empty place out still points to the record, whose item id is 0; it is null just for
    // -1. Callers that need an item test for 100, while those that can work with an empty record
    // test for a negative result.
    K_GUARD_BEGIN
    out = nullptr;
    if (position < 0 || position >= kDollPositions || position >= EquipState().m_vecDollEquip.Count()) return -1;
    out = EquipState().m_vecDollEquip[position];
    return out->GetItemID() ? 100 : 101;
    K_GUARD_END(u"KPlayerBase::GetDollEquip")
}

int KPlayerBase::GetDollEquip_Login(int32_t position, const uint8_t*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    if (position < 0 || position >= kLoginDollPositions) return -1;
    // Points into the state's raw bytes without copying. The pointer stays owned by the state, and
    // its contents change when the login doll is written.
    out = EquipState().m_abyLoginDollEquip[position];
    return SPLAYERITEM::ReadItemID(out) ? 100 : 101;
    K_GUARD_END(u"KPlayerBase::GetDollEquip_Login")
}

int KPlayerBase::SetDollEquip(int32_t position, const CCompItemData* record, int32_t check) {
    // Copies into the existing record and does not swap the pointer, so pointers obtained earlier
    // from GetDollEquip see the new item. The copy has to come before UpdateTempEquipState, which
    // reads the doll again to choose the weapon.
    K_GUARD_BEGIN
    if (!record || position < 0 || position >= kDollPositions || position >= EquipState().m_vecDollEquip.Count()) return -1;
    *EquipState().m_vecDollEquip[position] = *record;
    const uint32_t id = record->GetItemID();
    UpdateTempEquipState(position, id, check);
    // Repeated here because UpdateTempEquipState can return early on a transformed player and
    // would then leave the flag describing the previous weapon.
    if (position == 6) {
        const SITEMATTR* attr = nullptr;
        EquipState().m_bClass13Weapon = LookupItem(id, attr) && attr->wClassify == 13 ? 1 : 0;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::SetDollEquip")
}

int KPlayerBase::SetDollEquip(int32_t position, const uint8_t compact[16], int32_t check) {
    K_GUARD_BEGIN
    if (!compact) return -1;
    CCompItemData record;
    // Fills just the head of a fresh record from the 16-byte form. Everything outside the head
    // keeps its default value, so data held there for the previous item is gone after the copy
    // into the doll.
    std::memcpy(record.Head().m_abyHead, compact, sizeof(SPLAYERITEM));
    return SetDollEquip(position, &record, check);
    K_GUARD_END(u"KPlayerBase::SetDollEquip")
}

// ---------------------------------------------------------------- weapon record

void KPlayerBase::UpdateTempEquipState(int32_t position, uint32_t itemId, int32_t check) {
    // Chooses which hand supplies the weapon record, then hands the id to SetWeaponAttr; 0 means
    // bare hands. Positions other than 6 and 8 change nothing. A transformed player is left alone
    // unless the transformation's bCol19 is set.
    K_GUARD_BEGIN
    if (IsTurnModel() && !(m_pNowTurnAttr && m_pNowTurnAttr->bCol19)) return;
    // With check at 0 each item counts as usable, so the choice rests on what is worn alone.
    auto usable = [this, check](uint32_t id) { return !check || CheckItemUsable(id) == 0; };
    // An unknown id gives -1, which matches no class below.
    auto classOf = [](uint32_t id) -> int32_t {
        const SITEMATTR* attr = nullptr;
        return LookupItem(id, attr) ? int32_t(attr->wClassify) : -1;
    };
    uint32_t chosen = 0;
    CCompItemData* main = nullptr;
    CCompItemData* off = nullptr;
    const bool hasMain = GetDollEquip(6, main) == 100;
    const bool hasOff = GetDollEquip(8, off) == 100;
    if (position == 6) {
        EquipState().m_bClass13Weapon = classOf(itemId) == 13 ? 1 : 0;
        // A usable main-hand item takes priority over whatever the off hand holds.
        if (hasMain && usable(main->GetItemID())) {
            chosen = itemId;
        } else if (hasOff && (EquipState().m_bOffHandClass1 || EquipState().m_bOffHandClass0)) {
            // The main hand is empty or unusable. The off hand may stand in if it was serving
            // before; both flags are cleared first so that at most one of them is set again, by
            // the class the item has now.
            EquipState().m_bOffHandClass1 = EquipState().m_bOffHandClass0 = 0;
            const int32_t c = classOf(off->GetItemID());
            if (c == 1 && usable(off->GetItemID())) {
                EquipState().m_bOffHandClass1 = 1;
                chosen = off->GetItemID();
            } else if (c == 0 && usable(off->GetItemID())) {
                EquipState().m_bOffHandClass0 = 1;
                chosen = off->GetItemID();
            }
        }
    } else if (position == 8) {
        // The flags describe the item being replaced, so they are reset before the new one is
        // judged. Removing the off-hand item thus leaves both at 0.
        EquipState().m_bOffHandClass1 = EquipState().m_bOffHandClass0 = 0;
        const int32_t c = classOf(itemId);
        // Comparing the doll's id with itemId makes sure the item is really in place. This is why
        // SetDollEquip writes the record before it calls here.
        if ((c == 1 || c == 0) && hasOff && off->GetItemID() == itemId && usable(itemId)) {
            (c == 1 ? EquipState().m_bOffHandClass1 : EquipState().m_bOffHandClass0) = 1;
            chosen = itemId;
        } else if (hasMain && classOf(main->GetItemID()) >= 0 && usable(main->GetItemID())) {
            chosen = main->GetItemID();
        }
    } else {
        return;
    }
    // Called with 0 too, so that taking off the last weapon replaces the old record with the
    // bare-hand one.
    SetWeaponAttr(chosen);
    K_GUARD_END(u"KPlayerBase::UpdateTempEquipState")
}

int KPlayerBase::SetWeaponAttr(uint32_t itemId) {
    K_GUARD_BEGIN
    const uint32_t key = itemId ? itemId : 62000u + m_byCharType;
    const SWEAPONATTR* record = nullptr;
    if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(key, record) != 0 || !record) {
        // A failed lookup keeps the record already in use, so the pawn doesn't lose its weapon
        // data; neither the pointer nor the motion type has changed at this point.
        if (EquipState().m_pWeaponAttr) return -1;
        // A missing bare-hand row leaves the pawn without weapon record.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kEquipLogCategory,
                                            u"KPlayerBase::SetWeaponAttr no weapon row %d (%s)\n", int32_t(key),
                                            kEquipSource);
        return -1;
    }
    EquipState().m_pWeaponAttr = record;
    const int32_t motion = GetItemMotion(key);
    // While gathering, the current motion type belongs to the tool. The weapon's type goes into
    // the saved field instead, so that changing weapons does not break the gathering motion.
    if (m_bGathering) m_nSavedWeaponMotionType = motion;
    else m_nWeaponMotionType = motion;
    return 0;
    K_GUARD_END(u"KPlayerBase::SetWeaponAttr")
}

// ---------------------------------------------------------------- gathering tool

int KPlayerBase::AttachGatherEquip(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kEquipLogCategory,
                                            u"KPlayerBase::AttachGatherEquip item %d is not in the item table\n",
                                            int32_t(itemId));
        return 0;
    }
    // Class 106 is the one accepted here. AttachEquip knows that class too but makes no model for
    // it.
    if (attr->wClassify != 106) return 0;
    const KBasicString& model = FirstOf(attr->vecstrStatMesh1PkName);
    // The tool takes the main hand's slot, so the weapon model there is destroyed, not just
    // hidden. Showing the weapon again requires attaching it anew.
    if (!CreateAttachmentFor(*this, 7, model, FirstOf(attr->strStatMeshMaterial1PkName), 7, 0))
        LogMissingAttachment(__LINE__, itemId, model);
    // Lets IsAttachGatherEquip tell the tool from a weapon in the same slot.
    EquipState().m_nAttachedWeaponItemID = itemId;
    return 1;
    K_GUARD_END(u"KPlayerBase::AttachGatherEquip")
}

int KPlayerBase::DeteachGatherEquip(uint32_t itemId) {
    K_GUARD_BEGIN
    if (itemId == 0) {
        EquipDebugText(u"Debug: DeteachGatherEquip() unItemID");
        return 0;
    }
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) {
        EquipDebugText(u"Debug: DeteachGatherEquip() GetItemData");
        return 0;
    }
    // Without this test a weapon's id would empty slot 7, which weapons and tools share.
    if (attr->wClassify != 106) {
        EquipDebugText(u"Debug: DeteachGatherEquip() wClassify");
        return 0;
    }
    ReleaseAttachment(7);
    EquipState().m_nAttachedWeaponItemID = 0;
    return 1;
    K_GUARD_END(u"KPlayerBase::DeteachGatherEquip")
}

int KPlayerBase::IsAttachGatherEquip(uint32_t itemId) const {
    // All conditions are needed: slot 7 may hold a weapon, and the remembered id is set even when
    // the mesh could not be made, so neither proves alone that this tool is on show.
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    return LookupItem(itemId, attr) && attr->wClassify == 106 && m_apAttachment[7] && EquipState().m_nAttachedWeaponItemID == itemId
               ? 1
               : 0;
    K_GUARD_END(u"KPlayerBase::IsAttachGatherEquip")
}

// ---------------------------------------------------------------- sounds

namespace {

// Gives the put-on sound for a class, or -1 for a class without one. Classes 0 to 14 are all
// weapons to this table, including 1 and 9, which the attachment code handles apart.
int32_t PutOnSound(int32_t cls) {
    if (cls >= 0 && cls <= 14) return 91;
    switch (cls) {
        case 109: return 92;
        case 110: case 114: return 93;
        case 111: return 94;
        case 112: return 95;
        case 100: case 101: case 102: case 103: case 104: case 105: return 96;
        case 106: return 97;
        case 107: return 98;
        case 108: case 116: return 99;
        case 113: return 100;
        default: return -1;
    }
}

}  // namespace

void KPlayerBase::PlayAttachEquipSound(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) return;
    const int32_t sound = PutOnSound(attr->wClassify);
    if (sound < 0) {
        EquipDebugText(u"Debug: PlayAttachEquipSound() pItemAttr->wClassify");
        return;
    }
    // Recorded before the manager is checked, so the last sound is known even if nothing could be
    // played.
    EquipState().m_nLastEquipSound = sound;
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(sound);
    K_GUARD_END(u"KPlayerBase::PlayAttachEquipSound")
}

void KPlayerBase::PlayDeteachEquipSound(int32_t cls) {
    K_GUARD_BEGIN
    const int32_t sound = PutOnSound(cls);
    // Tested before the subtraction below; -1 would otherwise turn into sound -11.
    if (sound < 0) {
        EquipDebugText(u"Debug: PlayDeteachEquipSound() eClassify out of range");
        return;
    }
    // Each take-off sound lies ten below its put-on sound: class 109 uses 92 for putting on and 82
    // for taking off.
    EquipState().m_nLastEquipSound = sound - 10;
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(sound - 10);
    K_GUARD_END(u"KPlayerBase::PlayDeteachEquipSound")
}

// ---------------------------------------------------------------- armour glow

int32_t PlayerRules::GlowLevelOfMerge(int32_t mergeLevel) {
    // Three merge levels share one glow: 4 to 6 give 1, 7 to 9 give 2, and 10 to 12 give 3. Levels
    // outside 4 to 12 give 0, no glow.
    if (mergeLevel < 4 || mergeLevel > 12) return 0;
    return (mergeLevel - 4) / 3 + 1;
}

KBasicString PlayerRules::DefenseEmitterName(uint8_t characterType, int32_t place, int32_t level) {
    K_GUARD_BEGIN
    static const char16_t* const kDigits[KPlayerBase::kDefenseEmitters] = {u"000", u"010", u"020", u"030", u"040"};
    // Types 0 to 8 map to A to I, type 9 to K, and anything higher falls back to A.
    const char16_t letter = characterType == 9 ? u'K' : char16_t(u'A' + (characterType > 8 ? 0 : characterType));
    KBasicString name;
    // Type 2, place 1 and level 3 give CCE00.0103. A place outside the table uses entry 0, which
    // keeps the index valid.
    name.sprintf(u"%cCE00.%s%d", int32_t(letter), kDigits[place < 0 || place > 4 ? 0 : place], level);
    return name;
    K_GUARD_END(u"PlayerRules::DefenseEmitterName")
}

namespace {

// Pairs an index in the emitter array with the bone the emitter hangs on.
struct SGlowPlace {
    int32_t place;
    const char16_t* bone;
};

// The places of a position: gloves 9, armour 4, boots 10.
int32_t GlowPlaces(int32_t position, SGlowPlace out[2]) {
    // Returns how many entries of out were filled, 0 to 2; the rest are left unset, so callers
    // must loop by the count. The places 0 to 4 don't overlap between positions, so each position
    // can be cleared without touching the others.
    switch (position) {
        case 9: out[0] = {0, u"Bip01 L Forearm"}; out[1] = {1, u"Bip01 R Forearm"}; return 2;
        case 4: out[0] = {2, u"Bip01 Spine1"}; return 1;
        case 10: out[0] = {3, u"Bip01 L Foot"}; out[1] = {4, u"Bip01 R Foot"}; return 2;
        default: return 0;
    }
}

}  // namespace

// Places found by GlowPlaces index the array in the item state while names use the pawn's
// constant, so both sizes have to match.
static_assert(SPlayerItemState::kDefenseEmitters == KPlayerBase::kDefenseEmitters);

bool CarriesDefenseItemEmitter(const KPlayerBase& self, int32_t position) {
    SGlowPlace places[2];
    // True when each place of the position has its emitter: gloves need both forearms. A position
    // without glow places gives false and not an empty "all present".
    const int32_t count = GlowPlaces(position, places);
    for (int32_t i = 0; i < count; ++i)
        if (!self.ItemState().m_apDefenseItemEmitter[places[i].place]) return false;
    return count > 0;
}

void KPlayerBase::DeteachDefenseItemEmitter(int32_t position) {
    K_GUARD_BEGIN
    SGlowPlace places[2];
    const int32_t count = GlowPlaces(position, places);
    if (count == 0) return;
    KEmitterActor** glows = ItemState().m_apDefenseItemEmitter;
    // A pair is treated as a unit: the two are erased together when both exist.
    if (count == 2 && !(glows[places[0].place] && glows[places[1].place])) return;
    for (int32_t i = 0; i < count; ++i) {
        KEmitterActor*& emitter = glows[places[i].place];
        // Erased through the pawn before the slot is cleared, since the slot's pointer is what
        // identifies the emitter.
        if (emitter) EraseEmitterbyActor(emitter, 1);
        emitter = nullptr;
    }
    K_GUARD_END(u"KPlayerBase::DeteachDefenseItemEmitter")
}

void KPlayerBase::ClearDefenseItemEmitter() {
    K_GUARD_BEGIN
    for (KEmitterActor*& emitter : ItemState().m_apDefenseItemEmitter) {
        if (emitter) EraseEmitterbyActor(emitter, 1);
        emitter = nullptr;
    }
    K_GUARD_END(u"KPlayerBase::ClearDefenseItemEmitter")
}

void KPlayerBase::ReSpawnAllDefenseItemEmitter() {
    K_GUARD_BEGIN
    if (IsTurnModel()) return;
    // The three positions that GlowPlaces knows. Each call removes its old emitters first, so
    // calling this again doesn't stack glows.
    for (int32_t position : {9, 4, 10}) {
        CCompItemData* record = nullptr;
        if (GetDollEquip(position, record) == 100) CreateDefenseItemEmitter(position, 0);
    }
    K_GUARD_END(u"KPlayerBase::ReSpawnAllDefenseItemEmitter")
}

int KPlayerBase::CreateDefenseItemEmitter(int32_t position, int32_t force) {
    // Works from the worn record. The old glow goes first, so a item that no longer qualifies ends
    // up without one; the overload taking ids then spawns the new one.
    K_GUARD_BEGIN
    DeteachDefenseItemEmitter(position);
    CCompItemData* record = nullptr;
    if (GetDollEquip(position, record) < 0) return -1;
    int result = 0;
    const SITEMATTR* attr = nullptr;
    // The last two decimal digits are the merge level: merge id 1207 has level 7 and qualifies,
    // 1203 has level 3 and does not.
    if (record->GetMergeID() % 100 > 3 && LookupItem(record->GetItemID(), attr)) {
        // An item the player can't use gives no glow unless force is set.
        if (!force && CheckItemUsable(record->GetItemID()) != 0) {
            DeteachDefenseItemEmitter(position);
            return 0;
        }
        result = CreateDefenseItemEmitter(position, record->GetItemID(), record->GetMergeID(), force);
    }
    SGlowPlace places[2];
    const int32_t count = GlowPlaces(position, places);
    // The overload switches new emitters on regardless of the pawn. This pass sets them to match
    // the pawn's own hiding and the global one, so a hidden player has no floating glow.
    const bool hidden = m_bHide || KPawnBase::s_bHideAllPawns;
    for (int32_t i = 0; i < count; ++i)
        if (KEmitterActor* emitter = ItemState().m_apDefenseItemEmitter[places[i].place])
            emitter->SetEmitterVisible(!hidden);
    return result;
    K_GUARD_END(u"KPlayerBase::CreateDefenseItemEmitter")
}

int KPlayerBase::CreateDefenseItemEmitter(int32_t position, uint32_t itemId, uint16_t mergeId, int32_t force) {
    // The doll is consulted just to validate the position; the item and merge id come from the
    // arguments and may differ from what is worn.
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    if (GetDollEquip(position, record) < 0) return -1;
    const SITEMATTR* attr = nullptr;
    if (!LookupItem(itemId, attr)) return -1;
    if (!force && CheckItemUsable(itemId) != 0) {
        DeteachDefenseItemEmitter(position);
        return 0;
    }
    const int32_t level = mergeId % 100;
    // Items with this flag are excluded from the glow at any level. The others need level 4 or
    // more.
    if (SITEMATTR::HasSystemFunctionFlag(attr, 0x2000000) || mergeId == 0 || level < 4) {
        DeteachDefenseItemEmitter(position);
        return 0;
    }
    if (level >= 13) return 0;
    const SWEAPONATTR* effect = nullptr;
    // The effect row supplies the emitter's offset and size, so without it there is nothing to
    // place.
    if (!CDefenseManager::Exists() || CDefenseManager::Instance()->GetWeaponEffectData(itemId, effect) != 0 || !effect)
        return 0;
    SGlowPlace places[2];
    const int32_t count = GlowPlaces(position, places);
    const int32_t glow = PlayerRules::GlowLevelOfMerge(level);
    for (int32_t i = 0; i < count; ++i) {
        KEmitterActor*& slot = ItemState().m_apDefenseItemEmitter[places[i].place];
        // Covers an emitter that DeteachDefenseItemEmitter left in place because its partner was
        // absent. Without this the pointer would be overwritten and the emitter could no longer be
        // found through the slot.
        if (slot) EraseEmitterbyActor(slot, 1);
        const KBasicString name = PlayerRules::DefenseEmitterName(m_byCharType, places[i].place, glow);
        slot = SpawnEffectAttachment(name, KBasicString(places[i].bone), effect->vEnchantPos, 0);
        if (!slot) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipLogCategory,
                                                u"KPlayerBase::CreateDefenseItemEmitter no emitter %s\n",
                                                name.c_str());
            return 0;
        }
        // The row's size is multiplied by the pawn's scale on each axis, so the glow fits enlarged
        // or shrunk players: scale 1.5 with size 2 gives 3.
        slot->SetScale(KVector3{m_vScaleSize.x * effect->vEnchantSize.x, m_vScaleSize.y * effect->vEnchantSize.y,
                                m_vScaleSize.z * effect->vEnchantSize.z});
        slot->SetEmitterVisible(true);
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::CreateDefenseItemEmitter")
}

void KPlayerBase::EraseDollDefenseEmitter(KSkeletalMeshActor* doll, int32_t position,
                                          KEmitterActor* glows[kDefenseEmitters]) {
    // The same places as on the pawn, but the emitters belong to the doll and the array to the
    // caller. The pointers are cleared even when the doll is already gone, so none is left behind.
    K_GUARD_BEGIN
    SGlowPlace places[2];
    const int32_t count = GlowPlaces(position, places);
    for (int32_t i = 0; i < count; ++i) {
        KEmitterActor*& emitter = glows[places[i].place];
        if (emitter && doll) doll->EraseEmitterbyActor(emitter, 1);
        emitter = nullptr;
    }
    K_GUARD_END(u"KPlayerBase::EraseDollDefenseEmitter")
}

int KPlayerBase::SpawnDollDefenseEmitter(KSkeletalMeshActor* doll, uint8_t characterType, int32_t position,
                                         uint32_t itemId, uint16_t mergeId, KEmitterActor* glows[kDefenseEmitters]) {
    // Differs from the pawn's version in that it takes the character type and item from the
    // arguments, makes no usability test, and delivers a position's glows completely or not at
    // all.
    K_GUARD_BEGIN
    EraseDollDefenseEmitter(doll, position, glows);
    const SITEMATTR* attr = nullptr;
    if (!doll || !LookupItem(itemId, attr)) return 0;
    const int32_t level = mergeId % 100;
    // The same level window as on the pawn, 4 to 12, so GlowLevelOfMerge below gives 1 to 3.
    if (SITEMATTR::HasSystemFunctionFlag(attr, 0x2000000) || level < 4 || level >= 13) return 0;
    const SWEAPONATTR* effect = nullptr;
    if (!CDefenseManager::Exists() || CDefenseManager::Instance()->GetWeaponEffectData(itemId, effect) != 0 || !effect) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipLogCategory,
                                            u"KPlayerBase::SpawnDollDefenseEmitter no effect row of item %d\n",
                                            int32_t(itemId));
        return 0;
    }
    SGlowPlace places[2];
    const int32_t count = GlowPlaces(position, places);
    const int32_t glow = PlayerRules::GlowLevelOfMerge(level);
    for (int32_t i = 0; i < count; ++i) {
        const KBasicString name = PlayerRules::DefenseEmitterName(characterType, places[i].place, glow);
        KEmitterActor* emitter =
            doll->SpawnEffectAttachment(name, KBasicString(places[i].bone), effect->vEnchantPos, 0);
        if (!emitter) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kEquipLogCategory,
                                                u"KPlayerBase::SpawnDollDefenseEmitter no emitter %s\n", name.c_str());
            // If the second emitter of a pair fails, the first is already in glows and is removed
            // here, so a doll does not show one glowing hand.
            EraseDollDefenseEmitter(doll, position, glows);
            return 0;
        }
        emitter->SetScale(KVector3{doll->m_vScaleSize.x * effect->vEnchantSize.x,
                                   doll->m_vScaleSize.y * effect->vEnchantSize.y,
                                   doll->m_vScaleSize.z * effect->vEnchantSize.z});
        emitter->SetEmitterVisible(true);
        // Entered at once, inside the loop, because the cleanup for a later failure finds the
        // emitter through this array.
        glows[places[i].place] = emitter;
    }
    // A position without glow places has spawned nothing, so it reports 0.
    return count > 0 ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::SpawnDollDefenseEmitter")
}

// ---------------------------------------------------------------- enchantment

void KPlayerBase::CreateEquipEnchant(int32_t position, int32_t attachment, const SITEMATTR* attr) {
    // position names the doll record that holds the merge or growth data, attachment the mesh that
    // carries the effect. They are separate because a two-hand weapon uses one record for two
    // meshes. Records without growth data glow by merge row, the others by growth row.
    K_GUARD_BEGIN
    CCompItemData* record = nullptr;
    if (!attr || GetDollEquip(position, record) < 0) return;
    CLogManager* log = CLogManager::Instance();
    // The bounds check turns a bad attachment index into null, which the branches below report
    // like an absent mesh.
    auto* mesh = dynamic_cast<KMeshActor*>(attachment >= 0 && attachment < kAttachSlots ? m_apAttachment[attachment]
                                                                                           : nullptr);
    if (record->IsGrowWeaponEmpty()) {
        const uint16_t merge = record->GetMergeID();
        // An unmerged item needs no effect. This returns before the mesh is touched, so its
        // present emitters stay.
        if (merge == 0) return;
        const SItemMergeData* row = nullptr;
        if (!CItemMergeManager::Exists() || CItemMergeManager::Instance()->GetMergeData(merge, row) != 0 || !row) {
            // A merge id without merge row (36/2, 48/0, 46/9): no enchantment.
            log->LogMessage(LOG_ERROR, kEquipLogCategory, u"KPlayerBase::CreateEquipEnchant merge data %d not exist\n",
                            int32_t(merge));
            return;
        }
        if (!mesh) {
            log->LogMessage(LOG_ERROR, kEquipLogCategory, u"KPlayerBase::CreateEquipEnchant m_pEquipAttachment[%d] == NULL!\n",
                            attachment);
            return;
        }
        // The mesh's emitters are removed and its default ones put back before the enchantment is
        // added; otherwise repeated calls would pile effects on one weapon.
        mesh->DestroyAllAttachEmitter();
        mesh->SpawnMeshDefaultAttachEmitter(m_pLevel ? 1 : 0);
        // A row may exist without an effect. The mesh then keeps just its default emitters.
        if (row->strEnchantEffect == u"NONE") return;
        const SWEAPONATTR* effect = nullptr;
        if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(attr->unItemID, effect) != 0 ||
            !effect) {
            log->LogMessage(LOG_ERROR, kEquipLogCategory, u"KPlayerBase::CreateEquipEnchant no weapon row %d\n",
                            int32_t(attr->unItemID));
            return;
        }
        KBasicString name;
        // The class is appended with at least two digits, since each weapon shape has its own
        // effect: class 9 adds 09 and class 12 adds 12.
        name.sprintf(u"%s%02d", row->strEnchantEffect.c_str(), int32_t(attr->wClassify));
        KEmitterActor* emitter = mesh->SpawnAttachEmitter(name, effect->vEnchantPos, effect->vEnchantSize, 1, m_pLevel ? 1 : 0);
        if (!emitter) {
            log->LogMessage(LOG_ERROR, kEquipLogCategory, u"KPlayerBase::CreateEquipEnchant no emitter %s\n", name.c_str());
            return;
        }
        // The emitter takes the mesh's present visibility, so an effect added to a hidden weapon
        // doesn't show by itself.
        emitter->SetEmitterVisible(!mesh->m_bHide);
        return;
    }
    if (!mesh) {
        log->LogMessage(LOG_ERROR, kEquipLogCategory, u"KPlayerBase::CreateEquipEnchant m_pEquipAttachment[%d] == NULL!\n",
                        attachment);
        return;
    }
    // The same reset as for merged items, done before the growth row is read. A weapon whose level
    // is still too low thus ends up with its default emitters alone.
    mesh->DestroyAllAttachEmitter();
    mesh->SpawnMeshDefaultAttachEmitter(m_pLevel ? 1 : 0);
    // A growing weapon glows by its grow-weapon row, from the row's lowest
    // level on.
    const SGrowWeaponTurn* row = nullptr;
    KBasicString name;
    if (SCharacterItemHooks::GetUpgrateInfo(record, row, name) != 0 || !row) return;
    // Below the row's lowest level the weapon has no glow yet; that is normal and not logged.
    if (int32_t(SCharacterItemHooks::GrowWeaponLev(*record)) < SCharacterItemHooks::GrowTurnLowestLevel(*row)) return;
    // Logged as a notice, not an error: the weapon has reached a glowing level but its row names
    // no effect.
    if (name.IsEmpty() || name == u"NONE") {
        log->LogMessage(LOG_NOTICE, kEquipLogCategory,
                        u"KPlayerBase::CreateEquipEnchant growing weapon %d has no glow\n", int32_t(attr->unItemID));
        return;
    }
    // Offset and size come from the growth row here, where merged items take them from the weapon
    // table.
    KEmitterActor* emitter = mesh->SpawnAttachEmitter(name, SCharacterItemHooks::GrowTurnVector1(*row),
                                                      SCharacterItemHooks::GrowTurnVector2(*row), 1, m_pLevel ? 1 : 0);
    if (!emitter) {
        log->LogMessage(LOG_ERROR, kEquipLogCategory, u"KPlayerBase::CreateEquipEnchant no emitter %s\n", name.c_str());
        return;
    }
    emitter->SetEmitterVisible(!mesh->m_bHide);
    K_GUARD_END(u"KPlayerBase::CreateEquipEnchant")
}
