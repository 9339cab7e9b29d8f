#include "npc/KOrvanAppearanceDlgs.h"

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KResourceProperity.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCoiffureDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSexTransformDlg, KDialogBase, 0)

void KOrvanCoiffureDlg::class_PropertiesSetup() {}
void KOrvanSexTransformDlg::class_PropertiesSetup() {}

KOrvanCoiffureDlg* KOrvanCoiffureDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCoiffureDlg>(kKind) : nullptr;
}

KOrvanSexTransformDlg* KOrvanSexTransformDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanSexTransformDlg>(kKind) : nullptr;
}

namespace {

constexpr uint8_t kAppearanceMainType = 50;
constexpr uint8_t kCoiffureCommand = 2;

const SITEMATTR* AppearanceItemRow(uint32_t itemId) {
    const SITEMATTR* row = nullptr;
    if (!itemId || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0) return nullptr;
    return row;
}

}  // namespace

void KOrvanCoiffureDlg::LoadOffer() {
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
    m_nStyleCount = count < 0 ? 0 : (count > held ? (held > 0 ? held : 0) : count);
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!player) return;
    const uint32_t base = uint32_t(player->GetCharacterType()) * 100u;
    for (int32_t i = 0; i < m_nStyleCount; ++i) {
        if (base + uint32_t(row->GetArgument(i + 1)) == player->m_unHairItemID) {
            if (const SITEMATTR* hair = AppearanceItemRow(player->m_unHairItemID)) {
                m_nStyleIndex = i;
                ShowStyleName(hair->strItemName);
            }
            break;
        }
    }
}

uint32_t KOrvanCoiffureDlg::CurrentHairItemID() const {
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!HasOffer() || !player) return 0;
    return uint32_t(player->GetCharacterType()) * 100u + uint32_t(m_pItemAttr->GetArgument(m_nStyleIndex + 1));
}

void KOrvanCoiffureDlg::OnChooseHairStyleL() {
    if (!HasOffer()) return;
    m_nStyleIndex = m_nStyleIndex == 0 ? m_nStyleCount - 1 : m_nStyleIndex - 1;
    UpdateHairStyle();
}

void KOrvanCoiffureDlg::OnChooseHairStyleR() {
    if (!HasOffer()) return;
    m_nStyleIndex = m_nStyleIndex >= m_nStyleCount - 1 ? 0 : m_nStyleIndex + 1;
    UpdateHairStyle();
}

void KOrvanCoiffureDlg::OnOK() {
    if (!HasOffer()) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kAppearanceMainType, kCoiffureCommand);
    message.WriteZeros(2);
    message.WriteU8(m_byItemIndex);
    message.WriteU8(uint8_t(m_nStyleIndex + 1));
    message.WriteU32(m_unItemID);
    SendGameMessage(message, false);
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
}

bool KOrvanCoiffureDlg::PortraitEye(int32_t characterType, float& eyeX, float& eyeY, float& eyeHeight) {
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
}

// ---- the hair-style window's portrait ------------------------------------------------------

namespace {

constexpr int32_t kPortraitTexture = 256;
constexpr int32_t kPortraitYaw = 16384;
// Transparent: the window's background shows round the portrait.
constexpr uint32_t kPortraitClear = 255;
constexpr int32_t kHairSlot = 9;

bool ModelReady(const KPlayerBase* player) {
    return player && (player->m_pResourceState == CSkelMeshActorStateFadeInWork::Instance() ||
                      player->m_pResourceState == CSkelMeshActorStateRoutineWork::Instance());
}

void AppearanceLog(const char16_t* text) { CLogManager::Instance()->LogMessage(LOG_ERROR, 13, text); }

// The main player's hair mesh, or null.
KMeshActor* PlayerHair(const KPlayerBase* player) {
    auto* hair = player ? dynamic_cast<KMeshActor*>(player->m_apAttachment[kHairSlot]) : nullptr;
    return hair && !hair->IsDestroyed() && hair->m_pMeshProp ? hair : nullptr;
}

void TintLikePlayer(KActor* attachment, const KPlayerBase* player, const KMeshActor* playerHair) {
    auto* hair = dynamic_cast<KMeshActor*>(attachment);
    if (!hair) return;
    if (playerHair) hair->SetHide(playerHair->m_bHide);
    const uint8_t* colour = player->GetHairColor();
    hair->m_bUseSectionColor = 1;
    hair->m_SectionColor = KColor(colour[0], colour[1], colour[2], colour[3]);
    hair->m_nSectionColorMode = 8;
}

}  // namespace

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
    BindClick(m_pTurnForward, [this] { m_Preview.ReleaseTurn(); });
    BindClick(m_pTurnBackward, [this] { m_Preview.ReleaseTurn(); });
    m_Preview.Create(kPortraitTexture, kPortraitTexture, kPortraitYaw, u"HEADSHOT", u"003");
    UpdatePlayerDoll();
    K_GUARD_END(u"KOrvanCoiffureDlg::InitWindow")
}

void KOrvanCoiffureDlg::Destroy() {
    m_Preview.Destroy();
    KDialogBase::Destroy();
}

void KOrvanCoiffureDlg::ShowStyleName(const KBasicString& name) {
    if (m_pStyleName) m_pStyleName->SetWindowText(name, 0);
}

KBasicString KOrvanCoiffureDlg::StyleName() const { return m_pStyleName ? m_pStyleName->GetWindowText() : KBasicString(); }

int KOrvanCoiffureDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        UpdatePlayerDoll();
    }
    return result;
}

void KOrvanCoiffureDlg::OnCancel() {
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    else
        ShowWindow(eShow_Hide, 0);
}

void KOrvanCoiffureDlg::UpdatePlayerDoll() {
    if (const KPlayerBase* player = GameClientBridge::MainPlayer())
        PortraitEye(player->GetCharacterType(), m_fEyeX, m_fEyeY, m_fEyeHeight);
    m_bReloadDoll = 1;
    LoadingPlayerDoll();
}

int32_t KOrvanCoiffureDlg::LoadingPlayerDoll() {
    KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!m_bReloadDoll) return ModelReady(player) ? 1 : 0;
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (!doll || !ModelReady(player)) return 0;
    // A transformed look has no head to show: the portrait waits.
    if (player->IsTurnModel()) return 0;
    // Head gear, cape, face and hair; the hands, feet and mount are left out.
    uint32_t skipped = 0;
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
        if (slot > 3 && slot != 8 && slot != kHairSlot) skipped |= 1u << slot;
    player->CopyLookInto(doll, skipped);
    if (KMeshActor* hair = PlayerHair(player); hair && hair->m_vecpMeshMaterialProp.Count() > 0)
        TintLikePlayer(doll->m_apAttachment[kHairSlot], player, hair);
    else
        AppearanceLog(u"KOrvanCoiffureDlg: the main player has no hair mesh or material; the portrait keeps its hair\n");
    doll->m_strDefaultMotion = u"W0ID01";
    doll->m_strPlayMotion = u"W0ID01";
    doll->DirectQueryResource();
    doll->RefreshMeshSectionEffectAttachment();
    doll->m_fCurKeyFrame = player->m_fCurKeyFrame;
    m_bReloadDoll = 0;
    OnDirtyNotify();
    return 1;
}

void KOrvanCoiffureDlg::UpdateHairStyle() {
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
    const std::u16string_view view = object.View();
    KBasicString mesh = row->vecstrStatMesh1PkName.empty() ? KBasicString() : row->vecstrStatMesh1PkName[0];
    if (mesh.IsEmpty()) {
        AppearanceLog(u"KOrvanCoiffureDlg: the hair item has no mesh; the portrait keeps its hair\n");
        return;
    }
    if (!view.empty()) mesh += view.back();
    const KBasicString material =
        row->strStatMeshMaterial1PkName.empty() ? KBasicString(u"NONE") : row->strStatMeshMaterial1PkName[0];
    KActor*& slot = doll->m_apAttachment[kHairSlot];
    if (slot && !slot->IsDestroyed()) slot->Destroy();
    slot = doll->CreatAttachment(mesh, material, kHairSlot, 0);
    if (!slot) return;
    slot->DirectQueryResource();
    TintLikePlayer(slot, player, playerHair);
    ShowStyleName(row->strItemName);
    OnDirtyNotify();
}

void KOrvanCoiffureDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (mode == 1) return KDialogBase::RenderWindow(origin, mode);
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KColor white{255, 255, 255, 255};
    DrawCacheBackPic(float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, 0, 0);
    KRenderInterface* renderer = g_KRenderInterface;
    if (renderer && LoadingPlayerDoll() && m_Preview.m_pDoll) {
        m_Preview.RenderDoll(renderer, KVector3{m_fEyeX, m_fEyeY, m_fEyeHeight}, KVector3{0.0f, 0.0f, 0.0f},
                             kPortraitClear);
        m_Preview.DrawTexture(renderer, 0.25f, 0.25f, 128.0f, 128.0f, float(abs.x + 43), float(abs.y + 68),
                              GetAlphaLevel(0));
    }
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanCoiffureDlg::RenderWindow")
}

void KOrvanCoiffureDlg::TickWindow(KViewport* viewport, double elapsed) {
    (void)viewport;
    KPoint cursor{-1, -1};
    if (CInputManager::Exists())
        cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
    auto held = [&cursor](KButtonBase* button) {
        return button && button->m_nButtonState == 1 && button->MouseCursorInWindow(cursor.x, cursor.y);
    };
    m_Preview.TickTurn(held(m_pTurnForward), held(m_pTurnBackward));
    // Only the cape's cloth moves on the portrait.
    if (KSkeletalMeshActor* doll = m_Preview.m_pDoll)
        if (KActor* cape = doll->m_apAttachment[3]; cape && !cape->IsDestroyed()) cape->Tick(elapsed);
}
