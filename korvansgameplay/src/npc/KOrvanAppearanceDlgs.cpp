/*
 * Lets the player try a new look on a preview doll and then asks the game server for it, in one
 * window for hair styles and one for changing gender. Each window dresses its doll from the main
 * player and raises a reload flag when that copy is out of date. The flag stays up until the
 * player's model is loaded, so the draw or tick step keeps retrying the copy. Browsing moves an
 * index, and the update methods then replace the matching attachment on the doll. Confirming sends
 * indices and the item's backpack position; no reply is handled here.
 */
#include "npc/KOrvanAppearanceDlgs.h"

#include <cmath>

#include "ui/DialogCacheDraw.h"
#include "PlatformClock.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "skills/TurnManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "character/PlayerAttrManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KResourceProperity.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "base/ItemModelHooks.h"
#include "base/ItemRecords.h"
#include "character/KOrvanDressUpDlg.h"
#include "items/CompItemData.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCoiffureDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSexTransformDlg, KDialogBase, 0)

void KOrvanCoiffureDlg::class_PropertiesSetup() {}
void KOrvanSexTransformDlg::class_PropertiesSetup() {}

KOrvanCoiffureDlg* KOrvanCoiffureDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanCoiffureDlg>(kKind);
    K_GUARD_END(u"KOrvanCoiffureDlg::Find")
}

KOrvanSexTransformDlg* KOrvanSexTransformDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanSexTransformDlg>(kKind);
    K_GUARD_END(u"KOrvanSexTransformDlg::Find")
}

namespace {

// Both requests go out under this main type, and the second number tells them apart: 2 for the
// hair style, 19 for the gender change.
constexpr uint8_t kAppearanceMainType = 50;
constexpr uint8_t kCoiffureCommand = 2;

// Callers must expect null for an id without a row and test the result before reading it.
const SITEMATTR* AppearanceItemRow(uint32_t itemId) {
    K_GUARD_BEGIN
    return SItemModelHooks::ItemRow(itemId);
    K_GUARD_END(u"AppearanceItemRow")
}

}  // namespace

// The id has to be stored before LoadOffer runs, because LoadOffer reads it from the member. The
// backpack position is kept for OnOK, which sends it back to the server.
void KOrvanCoiffureDlg::SetCoiffureItemID(uint32_t itemId, uint8_t backpackIndex) {
    K_GUARD_BEGIN
    m_unItemID = itemId;
    m_byItemIndex = backpackIndex;
    LoadOffer();
    K_GUARD_END(u"KOrvanCoiffureDlg::SetCoiffureItemID")
}

// Reads the styles out of the item's arguments: argument 0 is their number and the following ones
// are hair numbers within a character type. The row, count and index are cleared first, so an
// unknown item leaves nothing of the previous offer behind.
void KOrvanCoiffureDlg::LoadOffer() {
    K_GUARD_BEGIN
    m_pItemAttr = nullptr;
    m_nStyleCount = 0;
    m_nStyleIndex = 0;
    const SITEMATTR* row = AppearanceItemRow(m_unItemID);
    if (!row) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanCoiffureDlg: unknown hair-style item %d\n",
                                            int32_t(m_unItemID));
        return;
    }
    m_pItemAttr = row;
    SetStaticText(row->strItemName, 0);
    ShowStyleName(KBasicString());
    const int32_t count = row->GetArgument(0);
    // The styles are arguments 1 to count: a count the row cannot hold is
    // cut to what it has.
    const int32_t held = int32_t(row->pnArgument.size()) - 1;
    // With six arguments held is 5, so a count of 8 is cut to 5 and a count of 3 stays 3. A
    // negative count gives 0, and so does an empty argument list, where held is -1.
    m_nStyleCount = count < 0 ? 0 : (count > held ? (held > 0 ? held : 0) : count);
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!player) return;
    // A hair item id is the character type times 100 plus the style's argument: type 3 with
    // argument 4 gives 304.
    const uint32_t base = uint32_t(player->GetCharacterType()) * 100u;
    for (int32_t i = 0; i < m_nStyleCount; ++i) {
        // Starts the browsing at the hair the player already wears. When the item does not offer
        // that hair, or it has no row, the index stays 0 and the name field stays blank until an
        // arrow is pressed.
        if (base + uint32_t(row->GetArgument(i + 1)) == player->m_unHairItemID) {
            if (const SITEMATTR* hair = AppearanceItemRow(player->m_unHairItemID)) {
                m_nStyleIndex = i;
                ShowStyleName(hair->strItemName);
            }
            break;
        }
    }
    K_GUARD_END(u"KOrvanCoiffureDlg::LoadOffer")
}

// Turns the chosen index back into a hair item id, by the same sum as in LoadOffer. The index
// counts from 0 while the styles begin at argument 1, hence the added one. Without an offer or a
// player the result is 0.
uint32_t KOrvanCoiffureDlg::CurrentHairItemID() const {
    K_GUARD_BEGIN
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!HasOffer() || !player) return 0;
    return uint32_t(player->GetCharacterType()) * 100u + uint32_t(m_pItemAttr->GetArgument(m_nStyleIndex + 1));
    K_GUARD_END(u"KOrvanCoiffureDlg::CurrentHairItemID")
}

void KOrvanCoiffureDlg::OnChooseHairStyleL() {
    K_GUARD_BEGIN
    if (!HasOffer()) return;
    // Steps back and wraps around: with four styles, index 0 goes to 3.
    m_nStyleIndex = m_nStyleIndex == 0 ? m_nStyleCount - 1 : m_nStyleIndex - 1;
    UpdateHairStyle();
    K_GUARD_END(u"KOrvanCoiffureDlg::OnChooseHairStyleL")
}

void KOrvanCoiffureDlg::OnChooseHairStyleR() {
    K_GUARD_BEGIN
    if (!HasOffer()) return;
    // Steps forward and wraps around: with four styles, index 3 goes to 0.
    m_nStyleIndex = m_nStyleIndex >= m_nStyleCount - 1 ? 0 : m_nStyleIndex + 1;
    UpdateHairStyle();
    K_GUARD_END(u"KOrvanCoiffureDlg::OnChooseHairStyleR")
}

// Sends the choice and closes the window without waiting for an answer. The order and width of the
// fields are the message format, so they must stay as they are: two zero bytes, backpack position,
// style, item id.
void KOrvanCoiffureDlg::OnOK() {
    K_GUARD_BEGIN
    if (!HasOffer()) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kAppearanceMainType, kCoiffureCommand);
    message.WriteZeros(2);
    message.WriteU8(m_byItemIndex);
    // The server gets the style's place in the item's list counted from 1, not the hair item id:
    // index 0 is sent as 1.
    message.WriteU8(uint8_t(m_nStyleIndex + 1));
    message.WriteU32(m_unItemID);
    SendGameMessage(message, false);
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanCoiffureDlg::OnOK")
}

// Looks up the portrait camera for character types 0 to 9. For another type it returns false and
// leaves the three outputs untouched, so UpdatePlayerDoll, which passes the members directly,
// keeps the previous eye.
bool KOrvanCoiffureDlg::PortraitEye(int32_t characterType, float& eyeX, float& eyeY, float& eyeHeight) {
    K_GUARD_BEGIN
    struct SEye {
        float x, y, height;
    };
    static constexpr SEye kEyes[10] = {{-8.8f, 2.0f, 14.2f},   {-8.965f, 3.1f, 13.5f}, {-10.1f, 2.5f, 19.0f},
                                       {-9.0f, 2.25f, 16.0f},  {-8.25f, 2.25f, 4.5f},  {-8.25f, 2.25f, 4.005f},
                                       {-9.75f, 2.8f, 16.94f}, {-9.75f, 2.8f, 15.785f}, {-8.8f, 2.8f, 11.19f},
                                       {-8.25f, 2.6f, 10.86f}};
    if (characterType < 0 || characterType > 9) return false;
    eyeX = kEyes[characterType].x;
    eyeY = kEyes[characterType].y;
    eyeHeight = kEyes[characterType].height;
    return true;
    K_GUARD_END(u"KOrvanCoiffureDlg::PortraitEye")
}

// ---- the hair-style window's portrait ------------------------------------------------------

namespace {

constexpr int32_t kPortraitTexture = 256;
// Yaw counts 65536 units to a full turn, so this is a quarter turn.
constexpr int32_t kPortraitYaw = 16384;
// Alpha 0, blue 255: the copy is opaque, so the portrait's ground is blue.
constexpr uint32_t kPortraitClear = 255;
// The same index is used in the attachment arrays of the player and of the doll, so the worn hair
// and the previewed hair sit in matching slots.
constexpr int32_t kHairSlot = 9;

// Accepts a null player and answers false for it, so callers can pass the bridge's result straight
// in. Both windows wait for this before they copy from the player or draw the doll.
bool ModelReady(const KPlayerBase* player) {
    K_GUARD_BEGIN
    return player && IsSkelMeshModelShown(player->m_pResourceState);
    K_GUARD_END(u"ModelReady")
}

// The text is handed over in the place of the format string, so it must not contain a percent
// sign.
void AppearanceLog(const char16_t* text) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, text);
    K_GUARD_END(u"AppearanceLog")
}

// The main player's hair mesh, or null.
KMeshActor* PlayerHair(const KPlayerBase* player) {
    K_GUARD_BEGIN
    auto* hair = player ? dynamic_cast<KMeshActor*>(player->m_apAttachment[kHairSlot]) : nullptr;
    // A hair that passes this test has a mesh property, which is why the callers read its object
    // name without testing again.
    return hair && !hair->IsDestroyed() && hair->m_pMeshProp ? hair : nullptr;
    K_GUARD_END(u"PlayerHair")
}

// Paints a doll's hair in the player's hair colour and copies whether the worn hair is hidden. An
// attachment that is null or not a mesh is left alone, and without a worn hair the hidden state
// stays as it was. The player must not be null.
void TintLikePlayer(KActor* attachment, const KPlayerBase* player, const KMeshActor* playerHair) {
    K_GUARD_BEGIN
    auto* hair = dynamic_cast<KMeshActor*>(attachment);
    if (!hair) return;
    if (playerHair) hair->SetHide(playerHair->m_bHide);
    const uint8_t* colour = player->GetHairColor();
    hair->m_bUseSectionColor = 1;
    hair->m_SectionColor = KColor(colour[0], colour[1], colour[2], colour[3]);
    hair->m_nSectionColorMode = 8;
    K_GUARD_END(u"TintLikePlayer")
}

}  // namespace

// The controls are found by their position among the dialog's children, so this sequence has to
// match the dialog's layout. Each bare Next passes over a child that the window does not use.
void KOrvanCoiffureDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    children.Next();
    m_pOKButton = children.Take<KButtonBase>();
    children.Next();
    m_pPreviousButton = children.Take<KButtonBase>();
    m_pStyleName = children.Take<KEdit>();
    m_pNextButton = children.Take<KButtonBase>();
    m_pTurnForward = children.Take<KButtonBase>();
    m_pTurnBackward = children.Take<KButtonBase>();
    BindClick(m_pPreviousButton, [this] { OnChooseHairStyleL(); });
    BindClick(m_pNextButton, [this] { OnChooseHairStyleR(); });
    // Clicking a turn button just ends the turn. The turning itself runs in TickWindow for as long
    // as the button is held down.
    BindClick(m_pTurnForward, [this] { m_Preview.ReleaseTurn(); });
    BindClick(m_pTurnBackward, [this] { m_Preview.ReleaseTurn(); });
    ClickOnEveryRelease(m_pTurnForward);
    ClickOnEveryRelease(m_pTurnBackward);
    // The preview must exist before UpdatePlayerDoll is called, since the loading step gives up at
    // once when there is no doll.
    m_Preview.Create(kPortraitTexture, kPortraitTexture, kPortraitYaw, u"HEADSHOT", u"003");
    UpdatePlayerDoll();
    K_GUARD_END(u"KOrvanCoiffureDlg::InitWindow")
}

void KOrvanCoiffureDlg::Destroy() {
    K_GUARD_BEGIN
    m_Preview.Destroy();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanCoiffureDlg::Destroy")
}

void KOrvanCoiffureDlg::ShowStyleName(const KBasicString& name) {
    K_GUARD_BEGIN
    if (m_pStyleName) m_pStyleName->SetWindowText(name, 0);
    K_GUARD_END(u"KOrvanCoiffureDlg::ShowStyleName")
}

KBasicString KOrvanCoiffureDlg::StyleName() const {
    K_GUARD_BEGIN
    return m_pStyleName ? m_pStyleName->GetWindowText() : KBasicString();
    K_GUARD_END(u"KOrvanCoiffureDlg::StyleName")
}

// The doll is a copy and does not follow the player by itself, so it is rebuilt at each showing to
// pick up gear changed while the window was hidden.
int KOrvanCoiffureDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        UpdatePlayerDoll();
    }
    return result;
    K_GUARD_END(u"KOrvanCoiffureDlg::OnShowWindow")
}

// Closing goes through the window manager while there is one; without it the window hides itself.
void KOrvanCoiffureDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    else
        ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanCoiffureDlg::OnCancel")
}

// Marks the doll as out of date and tries to rebuild it right away. If the player's model is not
// loaded yet the mark stays, and RenderWindow repeats the attempt on its next draw.
void KOrvanCoiffureDlg::UpdatePlayerDoll() {
    K_GUARD_BEGIN
    if (const KPlayerBase* player = GameClientBridge::MainPlayer())
        PortraitEye(player->GetCharacterType(), m_fEyeX, m_fEyeY, m_fEyeHeight);
    m_bReloadDoll = 1;
    LoadingPlayerDoll();
    K_GUARD_END(u"KOrvanCoiffureDlg::UpdatePlayerDoll")
}

namespace {

// A transformation that is still going on (its record's kind 1 or 2).
bool IsTransforming(const KPlayerBase& player) {
    return player.m_pNowTurnAttr && (player.m_pNowTurnAttr->byTurnType == 1 || player.m_pNowTurnAttr->byTurnType == 2);
}

// Gives the name NONE when the mesh has no first material, so that a name can be passed on in
// either case.
KBasicString FirstMaterialName(const KMeshActor& mesh) {
    K_GUARD_BEGIN
    return mesh.m_vecpMeshMaterialProp.Count() > 0 && mesh.m_vecpMeshMaterialProp[0]
               ? mesh.m_vecpMeshMaterialProp[0]->GetFullName()
               : KBasicString(u"NONE");
    K_GUARD_END(u"FirstMaterialName")
}

// The portrait's attachment stays while it is the player's own: the same
// mesh name with one material each, the same loaded material.
bool SameAttachment(KMeshActor& part, KMeshActor& worn) {
    K_GUARD_BEGIN
    if (part.m_strMeshResProp != worn.m_strMeshResProp) return false;
    // With any other number of materials the parts count as different, and the caller builds the
    // doll's part again.
    if (part.m_vecpMeshMaterialProp.Count() != 1 || worn.m_vecpMeshMaterialProp.Count() != 1) return false;
    KMaterialProperity* a = part.m_vecpMeshMaterialProp[0];
    KMaterialProperity* b = worn.m_vecpMeshMaterialProp[0];
    if (!a || !b) return false;
    KResource* loaded = a->DirectGetResource();
    // A missing resource must count as different: two materials without one would otherwise
    // compare equal as null pointers.
    return loaded && loaded == b->DirectGetResource();
    K_GUARD_END(u"SameAttachment")
}

// One attachment of the portrait brought to the player's: kept, made
// again, made or dropped; a kept or made one carries the effect the
// player's mesh names.
void FollowAttachment(KSkeletalMeshActor& doll, const KPlayerBase& player, int32_t slot) {
    K_GUARD_BEGIN
    KActor*& own = doll.m_apAttachment[slot];
    // A destroyed actor is just forgotten here, so the code below does not call Destroy on it a
    // second time.
    if (own && own->IsDestroyed()) own = nullptr;
    auto* worn = dynamic_cast<KMeshActor*>(player.m_apAttachment[slot]);
    // A worn part that is destroyed or names no mesh is treated as not worn, which empties the
    // doll's slot below.
    if (worn && (worn->IsDestroyed() || worn->m_strMeshResProp.IsEmpty())) worn = nullptr;
    if (!worn) {
        if (own) own->Destroy();
        own = nullptr;
        return;
    }
    // If the doll's slot holds something other than a mesh actor, this is null and the slot is
    // rebuilt like a mismatch.
    auto* part = dynamic_cast<KMeshActor*>(own);
    if (!part || !SameAttachment(*part, *worn)) {
        if (own) own->Destroy();
        own = nullptr;
        part = doll.CreatAttachment(worn->m_strMeshResProp, FirstMaterialName(*worn), slot, 0);
        own = part;
        if (!part) return;
        part->DirectQueryResource();
    }
    if (KMesh* mesh = worn->DirectGetMesh(); mesh && mesh->m_strEmitterPkgName != kNullResourceName) {
        // A kept part still has the emitters from the last reload and a new one may have been
        // given some at creation. Removing them first keeps the effect from piling up with each
        // reload.
        part->DestroyAllAttachEmitter();
        part->SpawnAttachEmitter(mesh->m_strEmitterPkgName, mesh->m_oEmitterOffset, mesh->m_oEmitterScale,
                                 mesh->m_bRotateEmitter, 0);
    }
    K_GUARD_END(u"FollowAttachment")
}

// The player's body on the portrait: the skeleton's flag, the animation and
// the first section (by name: the doll loads its own).
void TakeOverBody(KSkeletalMeshActor& doll, const KPlayerBase& player) {
    K_GUARD_BEGIN
    doll.m_bOwnSkeleton = player.m_bOwnSkeleton;
    // The sections are destroyed one by one before the array is emptied, because the array holds
    // plain pointers and shrinking it would merely drop them.
    for (KSkeletalMeshSection* section : doll.m_vecpMeshSection)
        if (section && !section->IsDestroyed()) section->Destroy();
    doll.m_vecpMeshSection.Resize(0);
    // The doll has an animation property of its own and takes over the player's animation by name,
    // so changing the doll's does not touch the player's object.
    if (!doll.m_pAnimResName)
        doll.m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (doll.m_pAnimResName && player.m_pAnimResName)
        doll.m_pAnimResName->SetFullPkgName(player.m_pAnimResName->GetFullName());
    // A player without a first section leaves the doll without a body, since the old sections are
    // already gone at this point.
    if (player.m_vecpMeshSection.Count() == 0 || !player.m_vecpMeshSection[0]) return;
    const KSkeletalMeshSection* first = player.m_vecpMeshSection[0];
    const auto& materials = first->m_vecpSectionMaterialProp;
    doll.AddSection(first->m_strSkelMeshResname,
                    materials.Count() > 0 && materials[0] ? materials[0]->GetFullName() : KBasicString(u"NONE"));
    K_GUARD_END(u"TakeOverBody")
}

}  // namespace

// Rebuilds the portrait from the player if a reload is pending. It returns 0 when it has to wait
// and 1 when the copy is made; with nothing pending it reports whether the player's model is
// ready. The flag is cleared near the end, so each early return leaves the reload pending for the
// next draw.
int32_t KOrvanCoiffureDlg::LoadingPlayerDoll() {
    K_GUARD_BEGIN
    KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!m_bReloadDoll) return ModelReady(player) ? 1 : 0;
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (!doll || !ModelReady(player)) return 0;
    // A finished transformation has no head of the player's to show: the
    // portrait waits. One still going on keeps the portrait's body and
    // follows the worn parts.
    const bool transforming = IsTransforming(*player);
    if (player->IsTurnModel() && !transforming) return 0;
    if (!transforming) TakeOverBody(*doll, *player);
    // Head gear, cape, face and hair; the hands, feet and mount are left out.
    for (int32_t slot : {0, 1, 2, 3, KPlayerBase::kAttachFace, kHairSlot}) FollowAttachment(*doll, *player, slot);
    // Tinting comes after FollowAttachment because that step may have replaced the hair actor, and
    // a new actor does not have the player's colour yet.
    if (KMeshActor* hair = PlayerHair(player); hair && hair->m_vecpMeshMaterialProp.Count() > 0)
        TintLikePlayer(doll->m_apAttachment[kHairSlot], player, hair);
    else
        AppearanceLog(u"KOrvanCoiffureDlg: the main player has no hair mesh or material; the portrait keeps its hair\n");
    doll->m_strDefaultMotion = u"W0ID01";
    doll->m_strPlayMotion = u"W0ID01";
    // The body, attachments and motion names have to be in place before this request, as they name
    // what is to be loaded.
    doll->DirectQueryResource();
    doll->RefreshMeshSectionEffectAttachment();
    // Starts the doll at the player's current key frame, so that its pose matches the player's.
    m_Preview.RestartAnimation(player->m_fCurKeyFrame);
    m_bReloadDoll = 0;
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanCoiffureDlg::LoadingPlayerDoll")
}

// Puts the chosen style on the portrait. The item row, the doll, the worn hair and the mesh name
// are checked before the old hair is destroyed, so a failed check leaves the portrait with the
// hair it had.
void KOrvanCoiffureDlg::UpdateHairStyle() {
    K_GUARD_BEGIN
    const SITEMATTR* row = AppearanceItemRow(CurrentHairItemID());
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!row || !doll || !player) return;
    KMeshActor* playerHair = PlayerHair(player);
    if (!playerHair) {
        AppearanceLog(u"KOrvanCoiffureDlg: the main player has no hair mesh; the portrait keeps its hair\n");
        return;
    }
    const KBasicString object = playerHair->m_pMeshProp->GetObjName();
    // The view reads the characters held by object, so object has to stay alive and unchanged
    // while the view is in use.
    const std::u16string_view view = object.View();
    KBasicString mesh = row->vecstrStatMesh1PkName.empty() ? KBasicString() : row->vecstrStatMesh1PkName[0];
    if (mesh.IsEmpty()) {
        AppearanceLog(u"KOrvanCoiffureDlg: the hair item has no mesh; the portrait keeps its hair\n");
        return;
    }
    // The item names the mesh without its last character, which is taken from the mesh the player
    // wears now. A worn object name ending in B turns the item's mesh name X into XB; an empty
    // object name adds nothing.
    if (!view.empty()) mesh += view.back();
    const KBasicString material =
        row->strStatMeshMaterial1PkName.empty() ? KBasicString(u"NONE") : row->strStatMeshMaterial1PkName[0];
    // This is a reference into the doll's array, so assigning it below also registers the new
    // hair. If the creation fails the slot becomes null, and the name field keeps the previous
    // style.
    KActor*& slot = doll->m_apAttachment[kHairSlot];
    if (slot && !slot->IsDestroyed()) slot->Destroy();
    slot = doll->CreatAttachment(mesh, material, kHairSlot, 0);
    if (!slot) return;
    slot->DirectQueryResource();
    TintLikePlayer(slot, player, playerHair);
    ShowStyleName(row->strItemName);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCoiffureDlg::UpdateHairStyle")
}

void KOrvanCoiffureDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Mode 1 is the drawing into the cached picture, as the gender window uses it between
    // StartCache and EndCache. The moving doll is left out of that pass.
    if (mode == 1) return KDialogBase::RenderWindow(origin, mode);
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KColor white{255, 255, 255, 255};
    DrawCacheBackPic(float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, 0, 0);
    KRenderInterface* renderer = g_KRenderInterface;
    // A reload that waits (the player's model still loading, or a finished
    // transformation) is tried again; the portrait is drawn whenever the
    // player's model is loaded, as it last stood while a reload waits.
    LoadingPlayerDoll();
    if (renderer && ModelReady(GameClientBridge::MainPlayer()) && m_Preview.m_pDoll) {
        KSkeletalMeshActor* doll = m_Preview.m_pDoll;
        // These values are copied at every draw, so a change on the player shows without a reload.
        if (const KPlayerBase* player = GameClientBridge::MainPlayer()) {
            doll->m_byAlphaLevel = player->m_byAlphaLevel;
            // The worn parts hang on the player's own attachment bones.
            for (int32_t slot : {0, 1, 2, 3, KPlayerBase::kAttachFace, kHairSlot})
                doll->m_astrAttachBoneName[slot] = player->m_astrAttachBoneName[slot];
        }
        // The portrait shows the head untinted: the head gear, the face and
        // the hair draw without the blend colour a state may have set.
        for (int32_t slot : {0, 1, 2, 8, kHairSlot})
            if (KActor* part = doll->m_apAttachment[slot]; part && !part->IsDestroyed()) part->m_bEnableBlendColor = 0;
        m_Preview.RenderDoll(renderer, KVector3{m_fEyeX, m_fEyeY, m_fEyeHeight}, KVector3{0.0f, 0.0f, 0.0f},
                             kPortraitClear);
        m_Preview.DrawTexture(renderer, 0.25f, 0.25f, 128.0f, 128.0f, float(abs.x + 43), float(abs.y + 68),
                              GetAlphaLevel(0));
    }
    // The children come last so that they lie over the portrait.
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanCoiffureDlg::RenderWindow")
}

void KOrvanCoiffureDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    (void)viewport;
    // This position stands for no cursor when there is no input manager, so that no turn button
    // counts as held.
    KPoint cursor{-1, -1};
    if (CInputManager::Exists())
        cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
    // A button that was not found in the dialog counts as not held.
    auto held = [&cursor](KButtonBase* button) { return button && button->IsHeldDownAt(cursor); };
    m_Preview.TickTurn(held(m_pTurnForward), held(m_pTurnBackward));
    // Only the cape's cloth moves on the portrait.
    if (KSkeletalMeshActor* doll = m_Preview.m_pDoll)
        if (KActor* cape = doll->m_apAttachment[3]; cape && !cape->IsDestroyed()) cape->Tick(elapsed);
    K_GUARD_END(u"KOrvanCoiffureDlg::TickWindow")
}

// ---- the gender-change window --------------------------------------------------------------

namespace {

constexpr int32_t kGenderTexture = 1024, kGenderTextureHeight = 768;
constexpr uint8_t kGenderCommand = 19;
constexpr uint32_t kGenderRequestKey = 100034;
// The hair choice has this fixed length, while the number of faces depends on the character type
// and comes from FaceCount.
constexpr int32_t kHairStyles = 5;
constexpr int32_t kFaceSlot = 8;

// The last decimal digit of an item id numbers its style from 1: 304 gives index 3. An id ending
// in 0 gives -1, which SetFaceHairProperty replaces with 0.
int32_t StartIndex(uint32_t itemId) { return int32_t(itemId % 10) - 1; }

// An empty list gives an empty name, which callers test for instead of testing the list.
KBasicString FirstOf(const std::vector<KBasicString>& names) {
    K_GUARD_BEGIN
    return names.empty() ? KBasicString() : names[0];
    K_GUARD_END(u"FirstOf")
}

// Whether a hair or face row names a mesh and a material to show.
bool HasModelNames(const SITEMATTR* row) {
    K_GUARD_BEGIN
    return row && !FirstOf(row->vecstrStatMesh1PkName).IsEmpty() && !FirstOf(row->strStatMeshMaterial1PkName).IsEmpty();
    K_GUARD_END(u"HasModelNames")
}

}  // namespace

void KOrvanSexTransformDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    for (int32_t i = 0; i < 15; ++i) {
        KWindowBase* child = children.Next();
        // Positions 5 and 8 are the name fields; the other children go into the button array under
        // their own position, so the indices used below and in the other methods are the dialog's
        // child order. A child of another class is stored as null.
        if (i == 5) m_pHairName = dynamic_cast<KEdit*>(child);
        else if (i == 8) m_pFaceName = dynamic_cast<KEdit*>(child);
        else m_apButton[i] = dynamic_cast<KButtonBase*>(child);
    }
    BindClick(m_apButton[1], [this] { OnConfirmOK(); });
    BindClick(m_apButton[4], [this] { OnChooseHairStyleL(); });
    BindClick(m_apButton[6], [this] { OnChooseHairStyleR(); });
    BindClick(m_apButton[7], [this] { OnChooseFaceTypeL(); });
    BindClick(m_apButton[9], [this] { OnChooseFaceTypeR(); });
    BindClick(m_apButton[10], [this] { OnPalette(); });
    BindClick(m_apButton[11], [this] { OnRandomSelect(); });
    BindClick(m_apButton[12], [this] { OnZoomInOutDoll(); });
    BindClick(m_apButton[13], [this] { m_Preview.ReleaseTurn(); });
    BindClick(m_apButton[14], [this] { m_Preview.ReleaseTurn(); });
    ClickOnEveryRelease(m_apButton[13]);
    ClickOnEveryRelease(m_apButton[14]);
    m_Preview.Create(kGenderTexture, kGenderTextureHeight, 0);
    // The preview is given this window's own array of glow slots, so the emitters that
    // DressOtherGender stores there later are reached through the same array.
    m_Preview.m_ppGlow = m_apGlow;
    m_Preview.Projection(float(kGenderTexture), float(kGenderTextureHeight));
    // The chosen colour and the start colour begin equal. The start colour is kept apart so that
    // hiding the window can undo a colour picked in the palette.
    if (const KPlayerBase* player = GameClientBridge::MainPlayer())
        for (int32_t i = 0; i < 4; ++i) m_abyColour[i] = m_abyStartColour[i] = player->GetHairColor()[i];
    K_GUARD_END(u"KOrvanSexTransformDlg::InitWindow")
}

void KOrvanSexTransformDlg::Destroy() {
    // The palette may still hold callbacks with this window as their owner, so it has to let go
    // before the window is torn down.
    K_GUARD_BEGIN
    if (KOrvanPaletteDlg* palette = KWindowManager::Exists()
                                        ? KWindowManager::Instance()->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind)
                                        : nullptr)
        palette->ReleaseOwner(this);
    // The glows are removed while the doll still exists, since the call works on it. These are the
    // same three positions that DressOtherGender gives glows to.
    for (int32_t position : {9, 4, 10}) KPlayerBase::EraseDollDefenseEmitter(m_Preview.m_pDoll, position, m_apGlow);
    m_Preview.Destroy();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanSexTransformDlg::Destroy")
}

void KOrvanSexTransformDlg::SetItemIndex(uint8_t backpackIndex) {
    K_GUARD_BEGIN
    m_byItemIndex = backpackIndex;
    SetFaceHairProperty();
    K_GUARD_END(u"KOrvanSexTransformDlg::SetItemIndex")
}

// Finds the other gender's counterpart of the worn hair and face and sets up browsing from there.
// The base is the id at index 0: a start hair of 304 gives index 3 and base 301, so the five
// styles are 301 to 305.
void KOrvanSexTransformDlg::SetFaceHairProperty() {
    K_GUARD_BEGIN
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!player) return;
    const int32_t type = player->GetCharacterType();
    m_unStartHair = OtherGenderItem(player->m_unHairItemID, type);
    m_nHairIndex = StartIndex(m_unStartHair);
    // A digit outside the range restarts at 0: an id ending in 9 gives index 8, which is reset,
    // and the base then becomes the start id itself.
    if (m_nHairIndex < 0 || m_nHairIndex >= kHairStyles) m_nHairIndex = 0;
    m_unHairBase = m_unStartHair - uint32_t(m_nHairIndex);
    if (AppearanceItemRow(m_unStartHair)) UpdateHairStyle();
    m_unStartFace = OtherGenderItem(player->m_unFaceItemID, type);
    m_nFaceIndex = StartIndex(m_unStartFace);
    // The limit is asked for with the player's own type, as in the face arrow methods, so the
    // start index and the browsing agree on the number of faces.
    if (m_nFaceIndex < 0 || m_nFaceIndex >= FaceCount(type)) m_nFaceIndex = 0;
    m_unFaceBase = m_unStartFace - uint32_t(m_nFaceIndex);
    if (AppearanceItemRow(m_unStartFace)) UpdateFaceType();
    K_GUARD_END(u"KOrvanSexTransformDlg::SetFaceHairProperty")
}

void KOrvanSexTransformDlg::UpdateHairStyle() {
    K_GUARD_BEGIN
    const SITEMATTR* row = AppearanceItemRow(m_unHairBase + uint32_t(m_nHairIndex));
    // A row without a mesh or material name changes nothing: the chosen row, the shown name and
    // the doll's hair all stay.
    if (!HasModelNames(row)) return;
    // The choice and its name are recorded before the doll is looked at, so they hold even while
    // there is no doll or no worn hair to copy from.
    m_pChosenHair = row;
    if (m_pHairName) m_pHairName->SetWindowText(row->strItemName, 0);
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    KMeshActor* playerHair = PlayerHair(player);
    if (!doll || !playerHair) return;
    KBasicString mesh = FirstOf(row->vecstrStatMesh1PkName);
    const KBasicString object = playerHair->m_pMeshProp->GetObjName();
    // As in the hair-style window, the last character of the worn mesh name completes the item's
    // mesh name.
    if (!object.View().empty()) mesh += object.View().back();
    KActor*& slot = doll->m_apAttachment[kHairSlot];
    if (slot && !slot->IsDestroyed()) slot->Destroy();
    slot = doll->CreatAttachment(mesh, FirstOf(row->strStatMeshMaterial1PkName), kHairSlot, 0);
    if (!slot) return;
    slot->DirectQueryResource();
    slot->SetHide(playerHair->m_bHide);
    // A newly made hair has no tint yet, so the chosen colour is put on again. The bytes are
    // packed lowest first, the order in which SetHairColour takes them apart.
    SetHairColour(uint32_t(m_abyColour[0]) | uint32_t(m_abyColour[1]) << 8 | uint32_t(m_abyColour[2]) << 16 |
                  uint32_t(m_abyColour[3]) << 24);
    K_GUARD_END(u"KOrvanSexTransformDlg::UpdateHairStyle")
}

// Works like the hair update, except that the item's mesh name is used as it stands and no tint is
// applied.
void KOrvanSexTransformDlg::UpdateFaceType() {
    K_GUARD_BEGIN
    const SITEMATTR* row = AppearanceItemRow(m_unFaceBase + uint32_t(m_nFaceIndex));
    if (!HasModelNames(row)) return;
    m_pChosenFace = row;
    if (m_pFaceName) m_pFaceName->SetWindowText(row->strItemName, 0);
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!doll || !player) return;
    KActor*& slot = doll->m_apAttachment[kFaceSlot];
    if (slot && !slot->IsDestroyed()) slot->Destroy();
    slot = doll->CreatAttachment(FirstOf(row->vecstrStatMesh1PkName), FirstOf(row->strStatMeshMaterial1PkName), kFaceSlot, 0);
    if (!slot) return;
    slot->DirectQueryResource();
    // Without a face on the player there is no hidden state to copy, and the new face keeps its
    // own.
    if (const KActor* face = player->m_apAttachment[kFaceSlot]) slot->SetHide(face->m_bHide);
    K_GUARD_END(u"KOrvanSexTransformDlg::UpdateFaceType")
}

void KOrvanSexTransformDlg::OnChooseHairStyleL() {
    K_GUARD_BEGIN
    m_nHairIndex = m_nHairIndex >= 1 && m_nHairIndex <= kHairStyles - 1 ? m_nHairIndex - 1 : kHairStyles - 1;
    UpdateHairStyle();
    // Choosing hair or a face moves the view in on the head. The button pictures have to be
    // refreshed afterwards, because they are picked by this flag.
    m_bZoom = 1;
    UpdateZoomButtonState();
    K_GUARD_END(u"KOrvanSexTransformDlg::OnChooseHairStyleL")
}

void KOrvanSexTransformDlg::OnChooseHairStyleR() {
    K_GUARD_BEGIN
    m_nHairIndex = m_nHairIndex < kHairStyles - 1 ? m_nHairIndex + 1 : 0;
    UpdateHairStyle();
    m_bZoom = 1;
    UpdateZoomButtonState();
    K_GUARD_END(u"KOrvanSexTransformDlg::OnChooseHairStyleR")
}

void KOrvanSexTransformDlg::OnChooseFaceTypeL() {
    K_GUARD_BEGIN
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    const int32_t count = FaceCount(player ? player->GetCharacterType() : 0);
    // With four faces, index 0 goes back to 3.
    m_nFaceIndex = m_nFaceIndex == 0 ? count - 1 : m_nFaceIndex - 1;
    UpdateFaceType();
    m_bZoom = 1;
    UpdateZoomButtonState();
    K_GUARD_END(u"KOrvanSexTransformDlg::OnChooseFaceTypeL")
}

void KOrvanSexTransformDlg::OnChooseFaceTypeR() {
    K_GUARD_BEGIN
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    const int32_t count = FaceCount(player ? player->GetCharacterType() : 0);
    m_nFaceIndex = m_nFaceIndex < count - 1 ? m_nFaceIndex + 1 : 0;
    UpdateFaceType();
    m_bZoom = 1;
    UpdateZoomButtonState();
    K_GUARD_END(u"KOrvanSexTransformDlg::OnChooseFaceTypeR")
}

// Picks hair and face independently, so a pick may repeat the current one. Unlike the arrows it
// leaves the zoom alone. FaceCount must not be 0 here, because it is used as a divisor.
void KOrvanSexTransformDlg::OnRandomSelect() {
    K_GUARD_BEGIN
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    m_nHairIndex = Platform::Rand() % kHairStyles;
    UpdateHairStyle();
    m_nFaceIndex = Platform::Rand() % FaceCount(player ? player->GetCharacterType() : 0);
    UpdateFaceType();
    K_GUARD_END(u"KOrvanSexTransformDlg::OnRandomSelect")
}

// Builds the picture name from the zoom and the button state: zoomed with state 1 gives
// NCHOICE.ROL008P, not zoomed with state 2 gives NCHOICE.ROL011D. A state outside 0 to 3 gets the
// name without a suffix.
KBasicString KOrvanSexTransformDlg::ZoomPicture(bool zoomed, int32_t state) {
    K_GUARD_BEGIN
    static const char16_t* const kSuffix[4] = {u"", u"P", u"D", u"L"};
    KBasicString name(zoomed ? u"NCHOICE.ROL008" : u"NCHOICE.ROL011");
    if (state >= 0 && state < 4) name += KBasicString(kSuffix[state]);
    return name;
    K_GUARD_END(u"KOrvanSexTransformDlg::ZoomPicture")
}

void KOrvanSexTransformDlg::UpdateZoomButtonState() {
    K_GUARD_BEGIN
    KButtonBase* zoom = m_apButton[12];
    if (!zoom) return;
    for (int32_t state = 0; state < 4; ++state) zoom->SetPic(state, ZoomPicture(m_bZoom != 0, state));
    K_GUARD_END(u"KOrvanSexTransformDlg::UpdateZoomButtonState")
}

// Flips the flag and the button pictures and moves nothing itself. The next draw sees the new
// target distance and begins the glide.
void KOrvanSexTransformDlg::OnZoomInOutDoll() {
    K_GUARD_BEGIN
    m_bZoom = m_bZoom ? 0 : 1;
    UpdateZoomButtonState();
    K_GUARD_END(u"KOrvanSexTransformDlg::OnZoomInOutDoll")
}

// Unpacks the colour, remembers it as the chosen one and tints the doll's hair. The lowest byte
// goes to index 0, so 0x04030201 is stored as 1, 2, 3, 4. Without a mesh in the hair slot it
// returns before storing, and the remembered colour stays as it was.
void KOrvanSexTransformDlg::SetHairColour(uint32_t colour) {
    K_GUARD_BEGIN
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    auto* hair = doll ? dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairSlot]) : nullptr;
    if (!hair) return;
    m_abyColour[0] = uint8_t(colour);
    m_abyColour[1] = uint8_t(colour >> 8);
    m_abyColour[2] = uint8_t(colour >> 16);
    m_abyColour[3] = uint8_t(colour >> 24);
    hair->m_bUseSectionColor = 1;
    hair->m_SectionColor = KColor(m_abyColour[0], m_abyColour[1], m_abyColour[2], m_abyColour[3]);
    hair->m_nSectionColorMode = 8;
    K_GUARD_END(u"KOrvanSexTransformDlg::SetHairColour")
}

// The palette hands back the pointer given to it in OnPalette, so the owner must be this dialog
// for the cast to hold.
void KOrvanSexTransformDlg::OnPreviewHairColorCallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    if (owner) static_cast<KOrvanSexTransformDlg*>(owner)->SetHairColour(colour);
    K_GUARD_END(u"KOrvanSexTransformDlg::OnPreviewHairColorCallBack")
}

// Deciding does the same as previewing, because the colour goes to the server later, in
// OnConfirmOK.
void KOrvanSexTransformDlg::OnDecideHairColorCallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    if (owner) static_cast<KOrvanSexTransformDlg*>(owner)->SetHairColour(colour);
    K_GUARD_END(u"KOrvanSexTransformDlg::OnDecideHairColorCallBack")
}

// Goes back to the colour the palette was opened with, which OnPalette sets to the player's own. A
// colour picked in an earlier opening is therefore dropped as well.
void KOrvanSexTransformDlg::OnCancelHairColorCallBack(void* owner) {
    K_GUARD_BEGIN
    if (!owner || !KWindowManager::Exists()) return;
    auto* self = static_cast<KOrvanSexTransformDlg*>(owner);
    if (auto* palette = KWindowManager::Instance()->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind))
        self->SetHairColour(palette->GetOriginalColor());
    K_GUARD_END(u"KOrvanSexTransformDlg::OnCancelHairColorCallBack")
}

void KOrvanSexTransformDlg::OnPalette() {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* palette = windows ? windows->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind) : nullptr;
    if (!palette) return;
    // The button works as a switch: pressed while the palette is open, it closes it.
    if (!palette->IsHidden()) {
        windows->ShowDialog(1, KOrvanPaletteDlg::kKind, 0);
        return;
    }
    // The palette opens on the player's hair colour, as its opening and its
    // current colour, and takes the input beside this window as a lock
    // dialog.
    palette->SetOriginalColor(GetRoleHairColor());
    palette->m_dwCurrentColor = GetRoleHairColor();
    // The callbacks are set again at each opening, with this window as their owner, before the
    // palette is shown and can call them.
    palette->SetDecideCallback(this, OnDecideHairColorCallBack);
    palette->SetCancelCallback(this, OnCancelHairColorCallBack);
    palette->SetPreviewCallback(this, OnPreviewHairColorCallBack);
    windows->ShowDialog(0x12, KOrvanPaletteDlg::kKind, 0);
    windows->LockDialog(KOrvanPaletteDlg::kKind, 1, 1, 0);
    K_GUARD_END(u"KOrvanSexTransformDlg::OnPalette")
}

// Sends the request in a fixed field order that must be kept. The colour goes out as bytes 1 to 3
// without byte 0, and the hair and face indices are counted from 1, so index 4 is sent as 5.
// Unlike OnOK in the hair-style window, it does not close the window.
void KOrvanSexTransformDlg::OnConfirmOK() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kAppearanceMainType, kGenderCommand);
    message.WriteU32(kGenderRequestKey);
    message.WriteU8(m_byItemIndex);
    message.WriteU8(m_abyColour[1]);
    message.WriteU8(m_abyColour[2]);
    message.WriteU8(m_abyColour[3]);
    message.WriteU8(uint8_t(m_nHairIndex + 1));
    message.WriteU8(uint8_t(m_nFaceIndex + 1));
    message.WriteZeros(2);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanSexTransformDlg::OnConfirmOK")
}

void KOrvanSexTransformDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    else
        ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSexTransformDlg::OnCancel")
}

int KOrvanSexTransformDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        m_bZoom = 0;
        m_bReloadDoll = 1;
        UpdateZoomButtonState();
        // The doll's hair drops the materials it was given and loads its
        // mesh's own, tinted with the player's hair colour, until the
        // reload dresses it again.
        KSkeletalMeshActor* doll = m_Preview.m_pDoll;
        if (auto* hair = doll ? dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairSlot]) : nullptr;
            hair && !hair->IsDestroyed()) {
            // Taken by reference so that each entry can be set to null right after its material is
            // destroyed, which leaves no stale pointer in the array before it is emptied.
            for (KMaterialProperity*& material : hair->m_vecpMeshMaterialProp) {
                if (material && !material->IsDestroyed()) material->Destroy();
                material = nullptr;
            }
            hair->m_vecpMeshMaterialProp.Resize(0);
            // This also overwrites the remembered colour, so each showing starts from the player's
            // own colour.
            SetHairColour(GetRoleHairColor());
            hair->DirectQueryResource();
        }
    } else {
        // An open palette is closed with this window, as it works on this window's doll.
        if (KWindowManager::Exists()) {
            if (auto* palette = KWindowManager::Instance()->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind);
                palette && !palette->IsHidden())
                KWindowManager::Instance()->ShowDialog(1, KOrvanPaletteDlg::kKind, 0);
        }
        for (int32_t i = 0; i < 4; ++i) m_abyColour[i] = m_abyStartColour[i];
        m_pChosenHair = nullptr;
        m_pChosenFace = nullptr;
    }
    // Runs on hiding too. The reload then stays pending, because LoadingPlayerDoll does no copying
    // for a hidden window, and the doll is rebuilt after the next showing.
    UpdatePlayerDoll();
    return result;
    K_GUARD_END(u"KOrvanSexTransformDlg::OnShowWindow")
}

// Takes the player's present hair colour as the new start colour, the one that hiding the window
// goes back to. The chosen colour is not touched.
void KOrvanSexTransformDlg::AfterSexTransformSetup() {
    K_GUARD_BEGIN
    if (const KPlayerBase* player = GameClientBridge::MainPlayer())
        for (int32_t i = 0; i < 4; ++i) m_abyStartColour[i] = player->GetHairColor()[i];
    K_GUARD_END(u"KOrvanSexTransformDlg::AfterSexTransformSetup")
}

// Marks the doll for rebuilding and leaves the work to TickWindow. The colour is set last because
// SetFaceHairProperty may replace the hair and tint it with the colour remembered until then.
void KOrvanSexTransformDlg::UpdatePlayerDoll() {
    K_GUARD_BEGIN
    m_bReloadDoll = 1;
    SetFaceHairProperty();
    if (GameClientBridge::MainPlayer()) SetHairColour(GetRoleHairColor());
    K_GUARD_END(u"KOrvanSexTransformDlg::UpdatePlayerDoll")
}

// Rebuilds the doll as the other gender once the window is visible and the player's model is
// loaded. A pending reload returns 0 while it waits and 1 when done; on a hidden window or without
// a reload the result tells whether the player's model is ready.
int32_t KOrvanSexTransformDlg::LoadingPlayerDoll() {
    K_GUARD_BEGIN
    KPlayerBase* player = GameClientBridge::MainPlayer();
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (IsHidden() || !m_bReloadDoll) return ModelReady(player) ? 1 : 0;
    if (!doll || !ModelReady(player)) return 0;
    // What the player wears, on the other gender's default body; the cape
    // is made from its item for the other type below.
    player->CopyLookInto(doll, 1u << 3);
    // Character types come in pairs, an even one and the odd one after it, so the partner of 4 is
    // 5 and the partner of 5 is 4.
    const uint8_t type = uint8_t(player->GetCharacterType() & 1 ? player->GetCharacterType() - 1
                                                                 : player->GetCharacterType() + 1);
    SPCAttrData look;
    // The call reports success with 0. When it fails, the body sections keep the models that were
    // copied from the player.
    if (CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(type, look) == 0) {
        // Section 0 is the upper body, taken from equipment position 4, and section 1 the lower
        // body, from position 7. A copied body with fewer sections ends the loop early.
        for (int32_t i = 0; i < 2 && i < doll->m_vecpMeshSection.Count(); ++i) {
            // Worn body armour usable now, else the type's default piece.
            const SITEMATTR* row = WornUsableRow(*player, i == 0 ? 4 : 7);
            if (!row) row = AppearanceItemRow(i == 0 ? look.m_unUpperBodyItemID : look.m_unLowBodyItemID);
            KSkeletalMeshSection* section = doll->m_vecpMeshSection[i];
            if (!row || !section) continue;
            KBasicString mesh, material;
            SItemModelHooks::ModelName(row, type, row->strResourceName1, mesh);
            SItemModelHooks::MaterialName(row, type, row->strResourceName2, material);
            // The name in the section and the name in its mesh property have to be changed
            // together, since the copy may already have brought a property with the player's
            // model.
            section->m_strSkelMeshResname = mesh;
            if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
            if (section->m_vecpSectionMaterialProp.Count() > 0 && section->m_vecpSectionMaterialProp[0])
                section->m_vecpSectionMaterialProp[0]->SetFullPkgName(material);
        }
    }
    DressOtherGender(*player, *doll, type);
    // DressCape works on the actor that BuildCape leaves in slot 3, so the two must run in this
    // order.
    BuildCape(*player, *doll, type);
    DressCape(*player, *doll);
    const KBasicString idle = IdleMotionOf(*player);
    doll->m_strDefaultMotion = idle;
    doll->m_strPlayMotion = idle;
    // The request comes after the body, gear, cape and motion have been named for the other type.
    doll->DirectQueryResource();
    doll->RefreshMeshSectionEffectAttachment();
    m_Preview.RestartAnimation(player->m_fCurKeyFrame);
    m_bReloadDoll = 0;
    // The chosen (or start) hair and face on the fresh copy.
    UpdateHairStyle();
    UpdateFaceType();
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanSexTransformDlg::LoadingPlayerDoll")
}

// Chooses the doll's standing motion from the weapon the player holds at position 6. Without a
// weapon, or when the weapon has no motion name, it falls back to W0ID01; the second case is
// logged.
KBasicString KOrvanSexTransformDlg::IdleMotionOf(KPlayerBase& player) {
    K_GUARD_BEGIN
    CCompItemData* worn = nullptr;
    if (player.GetDollEquip(6, worn) != 100 || !worn) return KBasicString(u"W0ID01");
    KBasicString name;
    if (player.GetMotionName(name, worn->GetItemID(), 105, 0) != 1 || name.IsEmpty()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanSexTransformDlg: no idle motion for weapon %d\n",
                                            int32_t(worn->GetItemID()));
        return KBasicString(u"W0ID01");
    }
    return name;
    K_GUARD_END(u"KOrvanSexTransformDlg::IdleMotionOf")
}

// Gives the row of the item worn at a position, or null when the position is empty, the item has
// no row or the player cannot use it at present. GetDollEquip signals a found item with 100 and
// CheckItemUsable a usable one with 0.
const SITEMATTR* KOrvanSexTransformDlg::WornUsableRow(KPlayerBase& player, int32_t position) {
    K_GUARD_BEGIN
    CCompItemData* worn = nullptr;
    if (player.GetDollEquip(position, worn) != 100 || !worn) return nullptr;
    const SITEMATTR* row = AppearanceItemRow(worn->GetItemID());
    if (!row || player.CheckItemUsable(worn->GetItemID()) != 0) return nullptr;
    return row;
    K_GUARD_END(u"KOrvanSexTransformDlg::WornUsableRow")
}

// Maps an item class to the doll's attachment slot. Several classes share a slot, so 100 and 105
// both give 0; any other class gives -1, which the caller skips.
int32_t KOrvanSexTransformDlg::HeadGearSlot(int32_t itemClass) {
    switch (itemClass) {
        case 100: case 103: case 105: return 0;
        case 101: case 104: return 1;
        case 102: return 2;
        default: return -1;
    }
}

void KOrvanSexTransformDlg::HeadGearNames(const SITEMATTR& row, uint8_t type, KBasicString& mesh,
                                          KBasicString& material) {
    K_GUARD_BEGIN
    SItemModelHooks::ModelName(&row, type, FirstOf(row.vecstrStatMesh1PkName), mesh);
    SItemModelHooks::MaterialName(&row, type, FirstOf(row.strStatMeshMaterial1PkName), material);
    K_GUARD_END(u"KOrvanSexTransformDlg::HeadGearNames")
}

// Replaces the head gear, weapons' effects and armour glows that came with the copy by ones that
// fit the doll's type. It has to run after CopyLookInto, since it works on the attachments that
// call put there.
void KOrvanSexTransformDlg::DressOtherGender(KPlayerBase& player, KSkeletalMeshActor& doll, uint8_t type) {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    // Setting the slot to null along with destroying the actor means that a failed creation later
    // leaves an empty slot instead of a stale pointer.
    auto release = [&doll](int32_t slot) {
        KActor*& actor = doll.m_apAttachment[slot];
        if (actor && !actor->IsDestroyed()) actor->Destroy();
        actor = nullptr;
    };
    // Head gear: the player's copy bears the player's own type's models;
    // the other gender wears the same items in its type's models.
    for (int32_t slot = 0; slot <= 2; ++slot) release(slot);
    // An equipment position is not an attachment slot: the item's class decides the slot.
    for (int32_t position = 0; position <= 2; ++position) {
        const SITEMATTR* row = WornUsableRow(player, position);
        const int32_t slot = row ? HeadGearSlot(row->wClassify) : -1;
        if (slot < 0) continue;
        KBasicString mesh, material;
        HeadGearNames(*row, type, mesh, material);
        // Two worn items can map to the same slot. The earlier one is removed here, so the item at
        // the higher position stays.
        release(slot);
        KActor* actor = mesh.IsEmpty() || mesh == u"NONE" ? nullptr : doll.CreatAttachment(mesh, material, slot, 0);
        if (!actor) {
            log->LogMessage(LOG_ERROR, 1, u"KOrvanSexTransformDlg: item %d has no attachment %d from %s\n",
                            int32_t(row->unItemID), slot, mesh.c_str());
            continue;
        }
        // The creation has spawned the mesh's own emitter: it is not
        // spawned a second time.
        doll.m_apAttachment[slot] = actor;
        actor->DirectQueryResource();
    }
    // Weapons keep the player's models (they do not depend on gender) with
    // their mesh emitters and the worn effects: merge effect or grow glow.
    CCompItemData* mainHand = nullptr;
    CCompItemData* offHand = nullptr;
    // Both tests must pass for the weapon to count. The pointer is set back to null otherwise, so
    // that the steps below can rely on it alone.
    if (!WornUsableRow(player, 6) || player.GetDollEquip(6, mainHand) != 100) mainHand = nullptr;
    if (!WornUsableRow(player, 8) || player.GetDollEquip(8, offHand) != 100) offHand = nullptr;
    const SITEMATTR* mainRow = mainHand ? AppearanceItemRow(mainHand->GetItemID()) : nullptr;
    struct SHand {
        int32_t slot;
        CCompItemData* record;
    };
    // Slot 7 is the main hand and slot 6 the off hand. A main weapon of class 9 without an
    // off-hand item fills both slots with the same record, and slot 6 then gets the main-hand
    // glow, because its record is not the off-hand one.
    const SHand hands[] = {{7, mainHand}, {6, offHand ? offHand : (mainRow && mainRow->wClassify == 9 ? mainHand : nullptr)}};
    for (const SHand& hand : hands) {
        auto* meshActor = dynamic_cast<KMeshActor*>(doll.m_apAttachment[hand.slot]);
        if (!hand.record) {
            // Nothing usable in that hand: the copied piece comes off.
            if (hand.slot == 7 || !mainRow || mainRow->wClassify != 9) release(hand.slot);
            continue;
        }
        if (!meshActor || meshActor->IsDestroyed()) continue;
        // The copied piece may carry emitters already; they are cleared so that the ones spawned
        // next do not double them.
        meshActor->DestroyAllAttachEmitter();
        meshActor->SpawnMeshDefaultAttachEmitter(0);
        if (hand.record->IsGrowWeaponEmpty())
            KPlayerBase::SpawnDollWeaponEffect(meshActor, hand.record->GetItemID(), hand.record->GetMergeID());
        else  // the worn off-hand glows only above the row's level, the main hand from it on
            KOrvanDressUpDlg::SpawnGrowEffect(meshActor,
                                              KOrvanDressUpDlg::GrowEffectOf(hand.record, hand.record == offHand));
    }
    // The armour glows of gloves, armour and boots, in the doll's type.
    for (int32_t position : {9, 4, 10}) {
        CCompItemData* worn = nullptr;
        const SITEMATTR* row = WornUsableRow(player, position);
        // The last two digits of the merge id decide on the glow: 104 gives 4 and glows, 203 gives
        // 3 and does not. In the other case the glow is erased, which also removes one left from
        // an earlier dressing.
        if (row && player.GetDollEquip(position, worn) == 100 && worn && worn->GetMergeID() % 100 >= 4)
            KPlayerBase::SpawnDollDefenseEmitter(&doll, type, position, worn->GetItemID(), worn->GetMergeID(), m_apGlow);
        else
            KPlayerBase::EraseDollDefenseEmitter(&doll, position, m_apGlow);
    }
    K_GUARD_END(u"KOrvanSexTransformDlg::DressOtherGender")
}

// Makes the doll's cape from the worn item, at equipment position 12, for the given type. The old
// cape is removed first, so each early return leaves slot 3 empty. Null means that no cape is worn
// or that none could be made; the latter is logged.
KActor* KOrvanSexTransformDlg::BuildCape(KPlayerBase& player, KSkeletalMeshActor& doll, uint8_t type) {
    K_GUARD_BEGIN
    KActor*& slot = doll.m_apAttachment[3];
    if (slot && !slot->IsDestroyed()) slot->Destroy();
    slot = nullptr;
    const KActor* own = player.m_apAttachment[3];
    CCompItemData* worn = nullptr;
    if (!own || own->IsDestroyed() || player.GetDollEquip(12, worn) != 100 || !worn || worn->GetItemID() == 0)
        return nullptr;
    const SITEMATTR* row = AppearanceItemRow(worn->GetItemID());
    KBasicString mesh, animation;
    // Without a row both names stay empty, which the test below treats like an item that has no
    // mesh.
    if (row) {
        SItemModelHooks::ModelName(row, type, FirstOf(row->vecstrStatMesh1PkName), mesh);
        SItemModelHooks::ModelName(row, type, row->strResourceName3, animation);
    }
    KMeshActor* cape = !row || mesh.IsEmpty() || mesh == u"NONE"
                           ? nullptr
                           : doll.CreatAttachment(mesh, FirstOf(row->strStatMeshMaterial1PkName), 3, type);
    if (!cape) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanSexTransformDlg: cape %d has no attachment from %s\n",
                                            int32_t(worn->GetItemID()), mesh.c_str());
        return nullptr;
    }
    slot = cape;
    doll.m_abAttachmentShow[3] = player.m_abAttachmentShow[3];
    if (auto* cloak = dynamic_cast<KCloakMeshActor*>(cape)) {
        // The cape's animation is set on this inner actor, so it is set up first if missing. It is
        // tested again below for the case that there is still none.
        if (!cloak->m_pSkelMeshActor) cloak->SetupProperties();
        // A guild cape (system flag 0x400000) carries the player's emblem.
        cloak->m_bReplaceMaterial = SITEMATTR::HasSystemFunctionFlag(row, 0x400000) ? 1 : 0;
        // The call is made for ordinary capes too, with null, so that no emblem is set on them.
        cloak->SetReplaceMaterial(cloak->m_bReplaceMaterial ? player.GetGuildCapeIcon() : nullptr);
        if (!animation.IsEmpty() && cloak->m_pSkelMeshActor && cloak->m_pSkelMeshActor->m_pAnimResName)
            cloak->m_pSkelMeshActor->m_pAnimResName->SetFullPkgName(animation);
    }
    cape->DirectQueryResource();
    return cape;
    K_GUARD_END(u"KOrvanSexTransformDlg::BuildCape")
}

// Switches the cape's physics off and gives it the dye of the worn item. An attachment that is not
// a cloak is left as BuildCape made it.
void KOrvanSexTransformDlg::DressCape(KPlayerBase& player, KSkeletalMeshActor& doll) {
    K_GUARD_BEGIN
    auto* cape = dynamic_cast<KCloakMeshActor*>(doll.m_apAttachment[3]);
    if (!cape || cape->IsDestroyed()) return;
    cape->EnablePhysics(0);
    CCompItemData* worn = nullptr;
    const KActor* own = player.m_apAttachment[3];
    if (own && !own->IsDestroyed() && player.GetDollEquip(12, worn) == 100 && worn && worn->GetItemID() != 0)
        KPlayerBase::DyeCloak(cape, KPlayerBase::DyeColourOf(*worn));
    K_GUARD_END(u"KOrvanSexTransformDlg::DressCape")
}

// Runs at each draw, so hiding a piece on the player shows on the doll without a reload. A slot
// where the player has no attachment is left as it is.
void KOrvanSexTransformDlg::MirrorHiddenStates(const KPlayerBase& player, KSkeletalMeshActor& doll) {
    K_GUARD_BEGIN
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        KActor* own = doll.m_apAttachment[slot];
        const KActor* worn = player.m_apAttachment[slot];
        if (!own || own->IsDestroyed() || !worn) continue;
        // Cape and both hands always show on the doll.
        own->SetHide(slot == 3 || slot == 6 || slot == 7 ? 0 : worn->m_bHide);
    }
    K_GUARD_END(u"KOrvanSexTransformDlg::MirrorHiddenStates")
}

// Gives how far the camera stands from the doll, by the doll's type and not the player's: type 2
// has 24 zoomed in and 103 for the whole body. Types outside 0 to 9 get 0.
float KOrvanSexTransformDlg::EyeDistance(int32_t characterType, bool zoomed) {
    K_GUARD_BEGIN
    static constexpr float kZoomed[10] = {23, 18, 24, 22, 25, 25, 19, 18, 19, 18};
    static constexpr float kBody[10] = {83, 81, 103, 97, 45, 45, 98, 94, 69, 69};
    if (characterType < 0 || characterType > 9) return 0.0f;
    return zoomed ? kZoomed[characterType] : kBody[characterType];
    K_GUARD_END(u"KOrvanSexTransformDlg::EyeDistance")
}

// Moves the camera one step per draw towards the wanted place, so a change of zoom glides. A jump
// from x -83 to -23 is 60 wide and sets a step of 3, which takes about twenty draws; the height
// gets its own twentieth.
void KOrvanSexTransformDlg::StepGlide(SGlide& glide, const KVector3& wanted) {
    K_GUARD_BEGIN
    const KVector3 previous = glide.wanted;
    glide.wanted = wanted;
    // Just a jump of more than 10 sets new steps, so the small movements of the bones do not
    // change the speed of a running glide. An x of 0 is taken to mean that there was no earlier
    // target.
    if (previous.x != 0.0f && std::fabs(previous.x - wanted.x) > 10.0f) {
        glide.stepX = (wanted.x - previous.x) / 20.0f;
        glide.stepZ = (wanted.z - previous.z) / 20.0f;
    }
    // The first call goes straight to the target, so the window does not open with a glide.
    if (glide.first) {
        glide.eye = wanted;
        glide.first = 0;
        return;
    }
    auto toward = [](float current, float target, float step) {
        const float limit = std::fabs(step);
        const float d = target - current;
        // When less than one step is left the target itself is taken, so the camera does not swing
        // around it.
        if (std::fabs(d) <= limit) return target;
        return current + (d > 0.0f ? limit : -limit);
    };
    glide.eye.x = toward(glide.eye.x, wanted.x, glide.stepX);
    glide.eye.z = toward(glide.eye.z, wanted.z, glide.stepZ);
    // The sideways position follows at once, since it changes with the doll's turning and not with
    // the zoom.
    glide.eye.y = wanted.y;
    K_GUARD_END(u"KOrvanSexTransformDlg::StepGlide")
}

// Works out the wanted camera place from the doll's bones: the distance from bone 5, the side from
// bone 8 and the height from a bone that depends on zoom and type. Zoomed in, the height is bone 8
// plus a small lift per type; otherwise it is a bone chosen by type.
void KOrvanSexTransformDlg::DynamicZoomInOutDoll(KSkeletalMeshActor& doll, int32_t type) {
    K_GUARD_BEGIN
    const KVector3 b5 = doll.GetBonePosition(5), b8 = doll.GetBonePosition(8);
    int32_t bone = 3;
    float lift = 0.0f;
    if (m_bZoom) {
        bone = 8;
        static constexpr float kLift[10] = {0.4f, 0.4f, 0.4f, 0.6f, 0.6f, 0.5f, 0.4f, 0.5f, 0.9f, 0.5f};
        lift = type >= 0 && type <= 9 ? kLift[type] : 0.0f;
    } else if (type == 4 || type == 5) {
        bone = 5;
    } else if (type == 6 || type == 7) {
        bone = 2;
    } else if (type > 9) {
        bone = 0;
    }
    const KVector3 height = doll.GetBonePosition(uint16_t(bone));
    // Shifts the camera sideways with the doll's yaw, by at most 1.5: a yaw of 0 adds nothing and
    // a quarter turn of 16384 adds about 1.5.
    const float side = b8.y + 1.5f * std::sin(float(m_Preview.m_nYaw) / 65536.0f * 2.0f * 3.1415193f);
    StepGlide(m_Glide, KVector3{b5.x - EyeDistance(type, m_bZoom != 0), side, height.z + lift});
    K_GUARD_END(u"KOrvanSexTransformDlg::DynamicZoomInOutDoll")
}

// Packs the player's hair colour lowest byte first, the form that SetHairColour and the palette
// calls use here. Without a player the start colour takes its place.
uint32_t KOrvanSexTransformDlg::GetRoleHairColor() const {
    K_GUARD_BEGIN
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    const uint8_t* c = player ? player->GetHairColor() : m_abyStartColour;
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
    K_GUARD_END(u"KOrvanSexTransformDlg::GetRoleHairColor")
}

void KOrvanSexTransformDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (mode == 1) return KDialogBase::RenderWindow(origin, mode);
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // As the fitting room: back picture and children into the cached
    // picture, the doll over it, then the zoom and turn buttons drawn again
    // live over the doll.
    if (!m_bCacheValid) {
        StartCache();
        KColor white{255, 255, 255, 255};
        DrawBackPicInCache(white);
        // The children are drawn at 0, 0 because the cached picture has its own origin; the
        // window's place on the screen comes in when the picture is drawn.
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    KPlayerBase* player = GameClientBridge::MainPlayer();
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    // The doll is not drawn while a reload is pending, so the player's own gender does not show
    // through before the doll is dressed. TickWindow does the loading for this window.
    if (renderer && doll && ModelReady(player) && !m_bReloadDoll) {
        const int32_t type = player->GetCharacterType() & 1 ? player->GetCharacterType() - 1 : player->GetCharacterType() + 1;
        // The camera must be moved first, because RenderDoll below reads the eye that this call
        // updates.
        DynamicZoomInOutDoll(*doll, type);
        MirrorHiddenStates(*player, *doll);
        // A faded player shows a faded doll.
        doll->m_byAlphaLevel = player->m_byAlphaLevel;
        // Puts the remembered colour on again at each draw, so that a hair actor made since the
        // last one is tinted too.
        SetHairColour(uint32_t(m_abyColour[0]) | uint32_t(m_abyColour[1]) << 8 | uint32_t(m_abyColour[2]) << 16 |
                      uint32_t(m_abyColour[3]) << 24);
        m_Preview.RenderDoll(renderer, m_Glide.eye, KVector3{10.0f, 0.0f, 0.0f}, 0);
        m_Preview.DrawTexture(renderer, 418.0f, 298.0f, 200.0f, 215.0f, float(abs.x + 30), float(abs.y + 85),
                              GetAlphaLevel(0));
    }
    // The mark has to be set before RenderChilds, which draws these three buttons over the doll.
    for (KButtonBase* live : {m_apButton[12], m_apButton[13], m_apButton[14]})
        if (live) live->m_bCached = 0;
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanSexTransformDlg::RenderWindow")
}

// Retries a pending reload at each tick before turning the doll and advancing its effects, so both
// work on the new copy as soon as there is one.
void KOrvanSexTransformDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    LoadingPlayerDoll();
    KPoint cursor{-1, -1};
    if (CInputManager::Exists())
        cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
    auto held = [&cursor](KButtonBase* button) { return button && button->IsHeldDownAt(cursor); };
    m_Preview.TickTurn(held(m_apButton[13]), held(m_apButton[14]));
    m_Preview.TickEffects(elapsed);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanSexTransformDlg::TickWindow")
}
