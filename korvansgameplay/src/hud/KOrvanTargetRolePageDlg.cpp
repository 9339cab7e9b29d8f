// The observed player's role page (hud/KOrvanTargetRolePageDlg.h).
#include "hud/KOrvanTargetRolePageDlg.h"

#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/DollRender.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TurnTryOnHooks.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "character/CharacterMotionManager.h"
#include "hud/KOrvanEquipBars.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/EquipMessages.h"
#include "items/ItemManager.h"
#include "input/InputManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KLight.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"
#include "skills/ConstSet.h"
#include "ui/KItemPicture.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetRolePageDlg, KDialogBase, 0)

void KOrvanTargetRolePageDlg::class_PropertiesSetup() {}

namespace {

// A player record that stands for the observed player (never in a level).
class KObservedDoll : public KPlayerBase {
public:
    KObservedDoll() {
        m_bDestroyed = 0;
        CreateUnfixDBData_NonLogin();
    }
    ~KObservedDoll() noexcept(false) override { m_bDestroyed = 1; }
};

}  // namespace

void KOrvanTargetRolePageDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWOTHERINFO)) return;
    int32_t next = 0;
    auto take = [this, &next]() -> KWindowBase* { return next < m_vecChild.Count() ? m_vecChild[next++] : nullptr; };
    for (KItemPicture*& slot : m_apSlot) {
        KWindowBase* child = take();
        slot = child && child->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<KItemPicture*>(child) : nullptr;
    }
    // The click that releases either turn button (inside it or not) stops
    // the turn.
    for (KWindowBase*& button : m_apTurnButton)
        if ((button = take())) {
            button->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { m_byTurning = 0; };
            ClickOnEveryRelease(button);
        }
    for (KWindowBase*& range : m_apStatRange) range = take();
    m_pTurnBarButton = take();
    if (m_pTurnBarButton && !CSysFunctionManager::IsSwitchOn(FO_ENABLETURNEQUIPBAR)) m_pTurnBarButton->ShowWindow(eShow_Hide, 0);
    m_pRingBarButton = take();
    // The two bar buttons open and close the observed player's bars.
    if (m_pTurnBarButton)
        m_pTurnBarButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnShowTurnEquipBar(); };
    if (m_pRingBarButton)
        m_pRingBarButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnRingBar(); };
    take();
    for (KWindowBase*& tip : m_apOwnTip) tip = take();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRINGUI)) {
        // The old ring layout has its own window picture.
        if (!m_pSpellTile) m_pSpellTile = new KSpellTileFun(this);
        m_pSpellTile->CutPicSetName(u"UIUPDATE.CREA01CN");
        if (m_pRingBarButton) m_pRingBarButton->ShowWindow(eShow_Hide, 0);
        static constexpr int32_t kOldY[KRolePage::kSlots] = {-1, 153, 192, 231, 270, 309, -1, -1, -1, -1, -1, -1, 348, -1};
        for (int32_t i = 0; i < KRolePage::kSlots; ++i)
            if (kOldY[i] >= 0 && m_apSlot[size_t(i)]) m_apSlot[size_t(i)]->MoveTo(m_apSlot[size_t(i)]->m_nX, kOldY[i], 0);
    }
    if (!m_pDoll) m_pDoll = new KObservedDoll;
    if (!m_pRenderTexture) {
        m_pRenderTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (m_pRenderTexture) {
            m_pRenderTexture->Initial(KRolePage::kDollTextureWidth, KRolePage::kDollTextureHeight);
            m_pRenderTexture->AddRef();
        }
    }
    for (KSkeletalMeshActor** actor : {&m_pDollModel, &m_pMountDoll}) {
        if (*actor) continue;
        *actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (!*actor) continue;
        (*actor)->m_Rot = KRotation{0, 0, 0x4000};  // a quarter turn about the vertical
        (*actor)->SetupProperties();
        (*actor)->InitProperties();
    }
    if (m_pMountDoll) m_pMountDoll->m_bHide = 1;
    AddDollSunLight(m_vecpDollLight);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::InitWindow")
}

void KOrvanTargetRolePageDlg::Destroy() {
    K_GUARD_BEGIN
    delete m_pDoll;
    m_pDoll = nullptr;
    for (KEmitterActor*& glow : m_apDollGlow) glow = nullptr;  // the doll model's own, gone with it
    for (KSkeletalMeshActor** actor : {&m_pDollModel, &m_pMountDoll}) {
        if (*actor && !(*actor)->IsDestroyed()) (*actor)->Destroy();
        *actor = nullptr;
    }
    DestroyDollLights(m_vecpDollLight);
    if (m_pRenderTexture && !m_pRenderTexture->IsDestroyed()) {
        if (m_pRenderTexture->m_nRefCount > 0) m_pRenderTexture->Release();
        if (m_pRenderTexture->m_nRefCount == 0 && !m_pRenderTexture->IsDestroyed()) m_pRenderTexture->Destroy();
    }
    m_pRenderTexture = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::Destroy")
}

int KOrvanTargetRolePageDlg::UpdateDataFromServer(const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    using L = SObserveRoleLayout;
    if (!m_pDoll || !payload || size < L::kPayloadBytes) return -1;
    uint64_t id = 0;
    for (int i = 7; i >= 0; --i) id = (id << 8) | payload[i];
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (main && id == main->GetObjectID()) return -1;
    KActor* actor = nullptr;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return -1;
    if ((actor->GetActorKind() & KPlayerBase::kPlayerActorKind) != KPlayerBase::kPlayerActorKind) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"ERROR: KPlayerBase::S2CProcessRoleOfObservationCmd FindKActor");
        return -1;
    }
    auto* observed = dynamic_cast<KPlayerBase*>(actor);
    // A new answer first clears the previous player's data.
    ShowWindow(eShow_Hide, 0);
    ClearAllData();
    m_qwObservedID = id;
    for (int32_t p = 0; p < KPlayerBase::kDollPositions; ++p) {
        const uint8_t* entry = payload + L::kEntryOffset + L::kEntryBytes * p;
        const int32_t length = int32_t(entry[0] | entry[1] << 8);
        CCompItemData item;
        if (length > 0 && length <= L::kItemBytes) item.Unpack_New3(1, entry + L::kItemOffset, length);
        m_pDoll->SetDollEquip(p, &item, 1);
    }
    if (observed) {
        m_pDoll->m_byCharType = observed->m_byCharType;
        m_pDoll->SetPlayerLev(observed->GetLev());
        m_pDoll->m_strName = observed->m_strName;
        // The name the doll answers as a pawn (the owner named by its items'
        // tips) is the observed player's too.
        m_pDoll->SetNickName(observed->m_strNickName);
        m_pDoll->SetPlayerJobLev(observed->GetJobLev());
        m_pDoll->SetCareer(observed->GetCareer());
        LoadingPlayerDoll(observed);
        // The observed player's turn groups: the record of each group joins
        // the doll's list, the assigned one marked current.
        m_pDoll->ClearTurnState();
        for (uint8_t group = 0; group < KOrvanTurnEquipBarDlg::kGroups; ++group) {
            SStateData* state = nullptr;
            if (observed->FindNowTurnStateAttrByItemGroup(group, state) == 0 && state)
                m_pDoll->TargetDollTurnEquipment(state, state == observed->m_pAssignTurnState ? 1 : 0);
        }
    }
    for (int32_t t = L::kFirstStat; t <= L::kLastStat; ++t) {
        const uint8_t* value = payload + L::kStatOffset + 2 * (t - L::kFirstStat);
        const int16_t total = int16_t(value[0] | value[1] << 8);
        m_pDoll->m_BaseConst.m_sValue[t - SConstSet::kFirstNarrowType] = 0;
        m_pDoll->m_TotalConst.m_sValue[t - SConstSet::kFirstNarrowType] = total;
    }
    ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdateDataFromServer")
}

void KOrvanTargetRolePageDlg::UpdataData() {
    K_GUARD_BEGIN
    UpdateActiveEquipment();
    UpdateTurnEquipBarBtn();
    UpdatePlayerDoll(0);
    UpdateRenderString();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdataData")
}

void KOrvanTargetRolePageDlg::OnBtnShowTurnEquipBar() {
    K_GUARD_BEGIN
    KRolePage::ToggleDockedBar(eDialog_TargetTurnEquipBarDlg, m_pTurnBarButton, KPoint{m_nX, m_nY});
    K_GUARD_END(u"KOrvanTargetRolePageDlg::OnBtnShowTurnEquipBar")
}

void KOrvanTargetRolePageDlg::OnBtnRingBar() {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRINGUI))
        KRolePage::ToggleDockedBar(eDialog_TargetRingBarDlg, m_pRingBarButton, KPoint{m_nX, m_nY});
    K_GUARD_END(u"KOrvanTargetRolePageDlg::OnBtnRingBar")
}

void KOrvanTargetRolePageDlg::RefreshTurnEquipBarPos() {
    K_GUARD_BEGIN
    KDialogBase* bar =
        KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(eDialog_TargetTurnEquipBarDlg) : nullptr;
    if (bar && !bar->IsHidden()) KRolePage::DockBarBeside(eDialog_TargetTurnEquipBarDlg, m_pTurnBarButton, KPoint{m_nX, m_nY}, true);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::RefreshTurnEquipBarPos")
}

void KOrvanTargetRolePageDlg::UpdateTurnEquipBarBtn() {
    K_GUARD_BEGIN
    if (!m_pDoll || !KWindowManager::Exists()) return;
    auto* bar = KWindowManager::Instance()->FindDialog<KOrvanTargetTurnEquipBarDlg>(KOrvanTargetTurnEquipBarDlg::kKind);
    auto* button = dynamic_cast<KButtonBase*>(m_pTurnBarButton);
    if (!bar || !button) return;
    KBasicString picture;
    bar->GetSelectButtonIcon(picture);
    // Set again only when it changed: the window refreshes it on every mouse
    // move.
    if (picture.IsEmpty() || picture == m_strTurnBarPicture) return;
    for (int32_t state = 0; state < 4; ++state) button->SetPic(state, picture);
    m_strTurnBarPicture = picture;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdateTurnEquipBarBtn")
}

void KOrvanTargetRolePageDlg::UpdateActiveEquipment() {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    // As the role page's pictures, from the observed player's records.
    if (KRolePage::ShowWornPieces(KPlayerFace(m_pDoll), m_apSlot, IsHidden() != 0)) OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdateActiveEquipment")
}

void KOrvanTargetRolePageDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    SetStaticText(m_pDoll->m_strName, 0);
    KRolePage::MakeHeaderLines(m_pDoll->GetLev(), m_pDoll->GetJobLev(), m_pDoll->GetRace(), m_pDoll->GetCareer(),
                               m_astrHeader);
    for (int32_t r = 0; r < KRolePage::kStatRanges; ++r) {
        const int32_t type = KRolePage::StatRecordType(r);
        m_aStat[size_t(r)] =
            KRolePage::MakeStatText(m_pDoll->m_TotalConst.GetValue(type), m_pDoll->m_BaseConst.GetValue(type));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdateRenderString")
}

void KOrvanTargetRolePageDlg::ClearAllData() {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    const CCompItemData empty;
    for (int32_t p = 0; p < KPlayerBase::kDollPositions; ++p) m_pDoll->SetDollEquip(p, &empty, 0);
    m_pDoll->m_nRideItemID = 0;
    m_pDoll->m_fRideSpeed = 0.0f;
    m_qwObservedID = 0;
    m_bDollLoaded = 0;
    m_nDollWeaponEffects = 0;
    if (m_pMountDoll) m_pMountDoll->m_bHide = 1;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::ClearAllData")
}

int KOrvanTargetRolePageDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        UpdataData();
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, kKind);
        // Without a doll (the window off) it does not stay shown.
        if (!m_pDoll) ShowWindow(eShow_Hide, 0);
    } else {
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
        if (KWindowManager::Exists()) {
            KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_TargetTurnEquipBarDlg, 0);
            KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_TargetRingBarDlg, 0);
        }
        ClearAllData();
    }
    return result;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::OnShowWindow")
}

void KOrvanTargetRolePageDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::OnCancel")
}

void KOrvanTargetRolePageDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!IsHidden()) {
        KPoint cursor{-1, -1};
        if (CInputManager::Exists())
            cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
        auto held = [&cursor](KWindowBase* window) {
            auto* button = dynamic_cast<KButtonBase*>(window);
            return button && button->IsHeldDownAt(cursor);
        };
        // The doll fades in and plays its motion as the role page's does: it
        // lives in no level, so nothing else ticks it, and a doll left at
        // the alpha 0 its load gives would never show. The emitters its
        // motion's frames spawn are ended at once (no level ticks them);
        // its armour glows stay until its next load.
        if (m_bDollLoaded && m_pDollModel) m_pDollModel->Tick(elapsed);
        KRolePage::TurnDoll(m_byTurning, m_nDollYaw, held(m_apTurnButton[0]), held(m_apTurnButton[1]));
        // Then the doll's effects advance by the frame time as the role
        // page's do: its glows, its weapons' and mount's emitters, the
        // emitters on its bones and its cloak.
        if (m_bDollLoaded && m_pDollModel)
            KRolePage::TickDollEffects(*m_pDollModel, m_pMountDoll, m_apDollGlow, elapsed);
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::TickWindow")
}

void KOrvanTargetRolePageDlg::UpdatePlayerDoll(int32_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    if (!m_pDoll) return;
    // The doll is the observed player's copy: its height, character type and
    // mount are the observed player's (a riding camera while it rides).
    KActor* actor = nullptr;
    GameClientBridge* bridge = m_qwObservedID != 0 ? GameClientBridge::OpenBridge() : nullptr;
    if (bridge && bridge->FindKActor(uint32_t(m_qwObservedID), uint32_t(m_qwObservedID >> 32), &actor) == 1)
        if (auto* observed = dynamic_cast<KPlayerBase*>(actor))
            KRolePage::DollCamera(KPlayerFace(observed), m_fCameraX, m_fCameraZ);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdatePlayerDoll")
}

void KOrvanTargetRolePageDlg::LoadingPlayerDoll(KPlayerBase* observed) {
    K_GUARD_BEGIN
    if (!observed || !m_pDoll || !m_pDollModel) return;
    // The observed player's model is copied once that player holds its
    // resources, also while it fades out of view (it holds them until
    // they are released).
    if (!observed->PossessResource()) return;
    // The observed player's body and parts (a part of the same mesh kept),
    // the hair tinted with that player's hair colour in mode 8, and the
    // blend switch of the helm's and the hair's parts (8, 9) as that
    // player's.
    observed->CopyDollLook(m_pDollModel, true);
    for (int32_t slot : {8, KPlayerBase::kAttachHair}) {
        KActor* part = m_pDollModel->m_apAttachment[slot];
        const KActor* worn = observed->m_apAttachment[slot];
        if (part && worn) part->m_bEnableBlendColor = worn->m_bEnableBlendColor;
    }
    // The doll stands in the observed player's idle, the doll's worn records
    // choosing the weapon set while that player wears a transformation that
    // drops the body: its motion 105, the plain idle when it has none; a
    // transformation without an idle of its own leaves the doll's motion.
    const STurnData* turn = observed->IsTurnModel() ? observed->m_pNowTurnAttr : nullptr;
    KBasicString motion;
    if (observed->DollIdleMotion(*m_pDoll, motion) != 1 && (!turn || STurnTryOnHooks::KeepsBody(turn)))
        motion = u"W0ID01";
    if (!motion.IsEmpty()) {
        m_pDollModel->m_strDefaultMotion = motion;
        m_pDollModel->m_strPlayMotion = motion;
    }
    m_pDollModel->DirectQueryResource();
    m_pDollModel->RefreshMeshSectionEffectAttachment();
    m_pDollModel->RestoreAnimation();
    m_pDollModel->SetKeyFrame(observed->m_fCurKeyFrame);
    m_pDollModel->SetPossessResource(1);
    m_nDollWeaponEffects = m_pDoll->DressDollFromWorn(m_pDollModel, observed, m_pMountDoll, m_apDollGlow);
    LoadDollRide(observed);
    m_bDollLoaded = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTargetRolePageDlg::LoadingPlayerDoll")
}

void KOrvanTargetRolePageDlg::LoadDollRide(const KPlayerBase* observed) {
    K_GUARD_BEGIN
    m_bDollHorseColour = 0;
    if (!observed || !observed->IsRiding() || !m_pDoll) return;
    // The ride item and its riding skill (level 1, two given states at
    // least); without either the doll does not ride.
    const SITEMATTR* ride = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(observed->m_nRideItemID), ride) != 0 ||
        !ride)
        return;
    uint16_t turn = 0;
    const int32_t riding = STurnTryOnHooks::RidingTurn(uint16_t(ride->GetArgument(1)), turn);
    if (riding == STurnTryOnHooks::eRiding_NoSkill) return;
    m_pDoll->SetRideRestriction(ride->GetArgument(5) == 0 ? 1 : 0);
    // The riding state's motion record: its idle (entry 5 of set 0) is the
    // standing motion of the mount doll and of the doll on it.
    const SCHARACTERTYPE_MOTION_ATTR* motions =
        riding == STurnTryOnHooks::eRiding_Found && CCharacterMotionManager::Exists()
            ? CCharacterMotionManager::Instance()->GetCharacterTypeMotion(turn)
            : nullptr;
    const SCHARACTER_MOTION* idle =
        motions && motions->vecWeaponGroup.Count() > 0 && motions->vecWeaponGroup[0] &&
                motions->vecWeaponGroup[0]->vecMotion.Count() > KPlayerBase::kDollIdleEntry
            ? motions->vecWeaponGroup[0]->vecMotion[KPlayerBase::kDollIdleEntry]
            : nullptr;
    // Through SetDefaultMotion: an actor whose animation lacks the riding
    // idle stands in the plain idle instead of a motion it cannot play.
    if (idle && !idle->strAnimName.IsEmpty()) {
        if (m_pMountDoll) m_pMountDoll->SetDefaultMotion(idle->strAnimName, 0.0);
        if (m_pDollModel) m_pDollModel->SetDefaultMotion(idle->strAnimName, 0.0);
    }
    m_pDoll->m_nRideItemID = int32_t(ride->unItemID);
    m_pDoll->m_fRideSpeed = float(ride->GetArgument(0));
    uint32_t colour = 0;
    if (observed->GetHorseColor(colour) == 0) {
        m_bDollHorseColour = 1;
        m_dwDollHorseColour = colour;
    }
    K_GUARD_END(u"KOrvanTargetRolePageDlg::LoadDollRide")
}

void KOrvanTargetRolePageDlg::ApplyDollRideLook() {
    K_GUARD_BEGIN
    if (!m_pDoll || !m_pDollModel) return;
    const bool riding = m_pDoll->IsRiding() != 0;
    // The weapons (attachments 6 and 7) are put away on a mount, except on
    // the ride item 5121.
    const uint8_t weaponsHidden = riding && m_pDoll->m_nRideItemID != kWeaponsShownRideItem ? 1 : 0;
    for (int32_t slot : {6, 7})
        if (KActor* weapon = m_pDollModel->m_apAttachment[slot]) weapon->m_bHide = weaponsHidden;
    if (!riding || !m_pMountDoll) return;
    if (m_bDollHorseColour) {
        m_pMountDoll->m_bEnableBlendColor = 1;
        m_pMountDoll->m_BlendColor = m_dwDollHorseColour;
    }
    const KVector3 scale = m_pDollModel->m_vScaleSize;
    const KVector3 own = m_pMountDoll->m_vScaleSize;
    // Also from a zero scale: the actor keeps its box on such an axis.
    if (own.x != scale.x || own.y != scale.y || own.z != scale.z) m_pMountDoll->SetScale(scale);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::ApplyDollRideLook")
}

void KOrvanTargetRolePageDlg::DrawDollEffects() {
    K_GUARD_BEGIN
    if (!m_pDollModel) return;
    const bool riding = m_pDoll && m_pDoll->IsRiding() != 0;
    // The doll's turn record: the observed player's current turn-equipment
    // group's (any turn record counts, turn equipment too).
    const bool turned = m_pDoll && m_pDoll->m_pNowTurnAttr;
    KRolePage::DrawDollEffects(*m_pDollModel, m_pMountDoll, m_apDollGlow, m_vecpDollLight, riding, turned);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::DrawDollEffects")
}

void KOrvanTargetRolePageDlg::RenderPlayerDoll(const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bDollLoaded || !m_pDollModel || !m_pRenderTexture || !renderer) return;
    if (!m_bProjectionBuilt) {
        m_matProjection = KPerspectiveFovLHMatrix(1.0471731f, float(KRolePage::kDollTextureWidth),
                                                  float(KRolePage::kDollTextureHeight), 1.0f, 11000.0f);
        m_bProjectionBuilt = 1;
    }
    ApplyDollRideLook();
    m_pDollModel->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    m_pDollModel->m_Rot = KRotation{0, 0, m_nDollYaw};
    // The drawing and the attachments' bones follow the turn.
    m_pDollModel->RebuildActorCoords();
    m_pDollModel->ComputeCurrentWorldMatrix();
    const KMatrix view = KLookAtLHMatrix(KVector3{m_fCameraX, 0.0f, m_fCameraZ}, KVector3{0.0f, 0.0f, m_fCameraZ},
                                         KVector3{0.0f, 0.0f, 1.0f});
    // After the doll, its effects and then the riding doll's mount into the
    // same texture, as the role page draws its doll's.
    auto afterDoll = [](void* window) { static_cast<KOrvanTargetRolePageDlg*>(window)->DrawDollEffects(); };
    if (RenderDollToTexture(renderer, m_pRenderTexture, m_pDollModel, view, m_matProjection, m_vecpDollLight, nullptr,
                            nullptr, nullptr, this, afterDoll))
        ++m_nDollRenders;
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    renderer->DrawTile(static_cast<KTexture*>(m_pRenderTexture), 369.0f, 276.0f, float(at.x + 72), float(at.y + 112),
                       293.0f, 262.0f, 1.0f, 1.0f, 0, &white, 0, 0, 0);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::RenderPlayerDoll")
}

int KOrvanTargetRolePageDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    RefreshTurnEquipBarPos();
    UpdateTurnEquipBarBtn();
    const KRolePage::STipRange range{m_apSlot, m_apStatRange, m_apOwnTip, m_apTurnButton, m_pTurnBarButton};
    KRolePage::ShowTipInRange(this, KPoint{origin.x + m_nX, origin.y + m_nY}, cursor, range, m_byTipSlot);
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::OnMouseMove")
}

void KOrvanTargetRolePageDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTargetRolePageDlg::RenderWindow")
}

void KOrvanTargetRolePageDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    // The header lines and the stat rows go into the cached picture, over
    // the background and under the children (redrawn after OnDirtyNotify).
    KRolePage::DrawHeaderLines(KPoint{0, 0}, kHeaderCentreX, kHeaderFirstY, m_astrHeader, GetAlphaLevel(0));
    KRolePage::DrawStatRows(KPoint{0, 0}, m_apStatRange, m_aStat, GetAlphaLevel(0));
    K_GUARD_END(u"KOrvanTargetRolePageDlg::RenderCachedContent")
}

void KOrvanTargetRolePageDlg::RenderOverCache(const KPoint& abs, int32_t mode) {
    K_GUARD_BEGIN
    (void)mode;
    RenderPlayerDoll(abs);
    // The turn buttons lie over the doll: drawn live, over it.
    for (KWindowBase* button : m_apTurnButton)
        if (button) button->m_bCached = 0;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::RenderOverCache")
}

int KOrvanTargetRolePageDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                          int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (!m_pDoll) return 1;
    CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
    if (index < 0 || index > 16) {
        // The stat ranges and the buttons answer as on the role page (no
        // second tip).
        const KRolePage::SButtonTips buttons{m_apTurnButton, m_pTurnBarButton, m_pRingBarButton};
        if ((tips && tips->IsQueryingTip2()) ||
            KRolePage::StatAndButtonTip(m_TipData, hovered, index, m_aStat, buttons, startMode, direction) != 0)
            return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    if (index == 13 && !IsDebugOutputOn()) return 1;
    const uint8_t position = KRolePage::TransRegionView2Real(index);
    if (position > 16) return 1;
    CCompItemData* worn = nullptr;
    if (m_pDoll->GetDollEquip(position, worn) != 100 || !worn || worn->GetItemID() == 0) {
        // An empty slot names its position (no comparison).
        if ((tips && tips->IsQueryingTip2()) || !CItemManager::Exists()) return 1;
        m_TipData.AddNewLineTipString(CItemManager::Instance()->GetRegionName(position), KColor{255, 255, 255, 255}, 0, 0);
        if (startMode) *startMode = 2;
        const KItemPicture* picture = index < KRolePage::kSlots ? m_apSlot[size_t(index)] : nullptr;
        if (direction) *direction = picture && picture->m_nX > m_nWidth / 2 ? 5 : 2;
        KRolePage::AddWornDebugLine(m_TipData, 0, position);
        if (data) *data = &m_TipData;
        return 0;
    }
    SItemTipArgument arg;
    arg.unTargetItemID = worn->GetItemID();
    arg.nDataSource = 0;
    if (tips && tips->IsQueryingTip2()) {
        // The comparison: the main player's own piece at that position.
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        CCompItemData* own = nullptr;
        if (!main || main->GetDollEquip(position, own) != 100 || !own || own->GetItemID() == 0) return 1;
        arg.nOwnerType = 1;
        arg.nAreaType = 1;
        arg.byAreaIndex = position;
        arg.unTargetItemID = own->GetItemID();
        arg.unOwnerID = uint32_t(main->m_qwObjectId);
        arg.pItem = own;
        if (m_TipData.GenerateItemTipData(own->Head(), &arg, nullptr) != 0) return 1;
    } else {
        arg.nOwnerType = 0;
        arg.nAreaType = 6;
        arg.byAreaIndex = 255;
        arg.unOwnerID = uint32_t(m_qwObservedID);
        arg.pItem = worn;
        // The observed piece's set section counts the observed player's
        // worn pieces, by his race (the doll holds both).
        if (m_TipData.GenerateItemTipData(worn->Head(), &arg, m_pDoll) != 0) return 1;
    }
    KRolePage::AddWornDebugLine(m_TipData, arg.unTargetItemID, position);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::QueryTipData")
}
