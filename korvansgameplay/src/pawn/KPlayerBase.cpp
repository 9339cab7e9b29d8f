// KPlayerBase: the object itself: creation, the frame tick, drawing and
// picking, the 3-D listener, destruction, the ban hooks and the dispatcher
// of 36/4 (docs/pawns.md, "Player pawn").
#include "pawn/KPlayerBase.h"
#include "character/PlayerEntitleState.h"

#include "base/EquipWindowHooks.h"
#include "base/MainPlayerHooks.h"
#include "base/PlayerWindowHooks.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerRules.h"
#include "skills/PlayerSkillState.h"
#include "pawn/KGhostManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "MessageReader.h"
#include "PlayerSteps.h"
#include "actors/KMeshActor.h"
#include "audio/KAudioManager.h"
#include "character/ModifyManager.h"
#include "character/PlayerHeadInfo.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "base/EquipLowerLevData.h"
#include "items/CompItemData.h"
#include "items/ItemMergeManager.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "base/TopPanelHooks.h"
#include "input/InputManager.h"
#include "input/KControllerBase.h"
#include "particles/KEmitterActor.h"
#include "pawn/PlayerNamePlate.h"
#include "render/KRenderInterface.h"
#include "pawn/KPlayerController.h"
#include "scene/KViewport.h"
#include "ui/KItemLinkText.h"
#include "world/UpdateInfoMessages.h"
#include "core/FrameTimer.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/PlayerJobState.h"
#include "pawn/UnfixDBData.h"

IMPLEMENT_KRUNTIME_CLASS(KPlayerBase, KPawnBase, 0)

// Constant-initialised: empty from before any start-up code runs.
constinit KVector<int32_t> KPlayerBase::s_vecEquipList;
KPlayerBase* KPlayerBase::s_pMainPlayer = nullptr;

// The main player's ids for the areas below the player (base/MainPlayerHooks.h).
namespace {
const bool g_bMainPlayerHooksSet = (SMainPlayerHooks::s_pfnPawnObjectId = [] {
    return KPlayerBase::s_pMainPlayer ? uint64_t(KPlayerBase::s_pMainPlayer->GetObjectID()) : uint64_t(0);
}, SMainPlayerHooks::s_pfnServerObjectId = [] {
    return KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->m_qwObjectId : uint64_t(0);
}, SMainPlayerHooks::s_pfnSetMessageBoxPending = [](int32_t on) {
    if (KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->m_bConfirmBoxOpen = on;
}, SMainPlayerHooks::s_pfnMessageBoxPending = [] {
    return KPlayerBase::s_pMainPlayer && KPlayerBase::s_pMainPlayer->m_bConfirmBoxOpen != 0;
}, true);
}  // namespace

namespace {

constexpr int32_t kPlayerLogCategory = 13;

const char16_t* PlayerBaseForgeName(uint32_t itemKey) {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SForgeNameData* record = player ? player->GetForgeNameData(0, itemKey) : nullptr;
    return record ? record->m_szName : nullptr;
}

// An item link's lowered level: the record at the item's lowered-level
// index in the player's list.
int32_t PlayerBaseLowerLevel(uint32_t index) {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SEquipLowerLevData* record = player ? player->GetEquipLowerLevData(0, index) : nullptr;
    return record ? record->m_byLowerLevel : -1;
}

// The engine's hide-all-players switch (the input mapper's key turns it).
int32_t HideAllPlayers() { return KPawnBase::s_bHideAllPawns; }

void DestroyEmitter(KEmitterActor*& emitter) {
    if (emitter && !emitter->m_bDestroyed) emitter->Destroy();
    emitter = nullptr;
}

}  // namespace

KPlayerBase::KPlayerBase() {
    m_pSkeletalMeshActor = this;
    SkillAreaState().m_oPlayerShortcut.m_pOwner = this;
}

KPlayerBase::~KPlayerBase() noexcept(false) {
    if (s_pMainPlayer == this) s_pMainPlayer = nullptr;
    if (m_pController && CInputManager::Exists() && CInputManager::Instance()->m_pController == m_pController)
        CInputManager::Instance()->m_pController = nullptr;
    delete m_pController;
    m_pController = nullptr;
    delete m_pPlayerHeadInfo;
    m_pPlayerHeadInfo = nullptr;
    DestroyUnfixDBData();
    ClearSkill();
    for (SPlayerSkillAreaState::STalentNote* note : SkillAreaState().m_vecTalentNamedValue) delete note;
    SkillAreaState().m_vecTalentNamedValue.Resize(0);
    for (CCompItemData* record : EquipState().m_vecDollEquip) delete record;
    EquipState().m_vecDollEquip.Resize(0);
    DestroyItem();
    delete m_pConcourseTimer;
    m_pConcourseTimer = nullptr;
    for (KVector<uint32_t>* set : EquipState().m_vecTurnEquipSets) delete set;
    EquipState().m_vecTurnEquipSets.Resize(0);
}

void KPlayerBase::class_PropertiesSetup() {}

void KPlayerBase::SetController(KControllerBase* controller) {
    m_pController = dynamic_cast<KPlayerController*>(controller);
}

KOrvansController* KPlayerBase::GetController() { return m_pController; }

void KPlayerBase::SetCharacterType(uint8_t type) { m_byCharType = type; }

void KPlayerBase::InitProperties() {
    K_GUARD_BEGIN
    KPawnBase::InitProperties();
    m_CharRecord = SPlayerCharRecord{};
    for (int32_t i = 0; i < 10; ++i) {
        SkillAreaState().m_anStateCategoryCount[i] = 0;
        SkillAreaState().m_anSkillStateEventFlag[i] = 0;
    }
    PawnState().m_dSpawnTime = GetSceneSeconds();
    m_dwResourceStateFlags += kResourceAnimationInit;
    GetPlayerHeadInfo(*this);
    KPlayerBase::SetHP(100);
    m_nMaxHP = 1;
    KPlayerBase::SetMP(100);
    m_nMaxMP = 1;
    CreateUnfixDBData_NonLogin();
    K_GUARD_END(u"KPlayerBase::InitProperties")
}

void KPlayerBase::SetupProperties() {
    K_GUARD_BEGIN
    KSkeletalMeshActor::SetupProperties();
    static const char16_t* const kLinkBones[11] = {u"Link Head",   u"Link Head",   u"Link Head", u"Link Back",
                                                   u"Link L Foot", u"Link R Foot", u"Link L Hand", u"Link R Hand",
                                                   u"Link Head",   u"Link Head",   u"Bip01"};
    for (int32_t i = 0; i < 11; ++i) m_astrAttachBoneName[i] = KBasicString(kLinkBones[i]);
    SetupCollectionData(10.0f, 10.0f);
    K_GUARD_END(u"KPlayerBase::SetupProperties")
}

KMainPlayerController* MainControllerOf(const KPlayerBase& self) {
    return dynamic_cast<KMainPlayerController*>(self.m_pController);
}

// ---------------------------------------------------------------- tick

namespace {

// Places the activity emitter above the head (tick step 3).
void PlaceActivityMark(KPlayerBase& self) {
    if (!self.PawnState().m_pActivityEmitter) return;
    const float h = self.m_OBB.m_vExtent.z * 2.0f;
    const float tenth = h <= 10.0f ? 1.0f : h / 10.0f;
    uint16_t bone = 0;
    KVector3 at;
    const bool headAnchor = !self.IsTurnWithoutHeadAnchor() && self.m_vScaleSize.z == 1.0f &&
                            self.GetBoneIndexByName(KBasicString(u"Bip01 Head"), bone);
    if (headAnchor) {
        at = self.GetBonePosition(bone);
        at.z += 6.0f * tenth;
    } else {
        at = self.m_vWorldCenter;
        at.z += h + 2.0f;
    }
    const bool scripted = KPlayerBase::s_pMainPlayer && (KPlayerBase::s_pMainPlayer->m_byScriptState & 1);
    self.PawnState().m_pActivityEmitter->SetEmitterVisible(!(HideAllPlayers() || scripted));
    self.PawnState().m_pActivityEmitter->SetPosition(at);
}

}  // namespace

void KPlayerBase::Tick(double dt) {
    K_GUARD_BEGIN
    // The steps below read fields spread over the whole object, one or two
    // on each line, and with many players in sight those lines are seldom
    // still in the cache at the next frame: each step would wait for its
    // own. Their loads start together here, and the pawn's tick runs while
    // they arrive.
    __builtin_prefetch(&m_pTargetPawn);
    __builtin_prefetch(&m_pEnemyPawn);
    __builtin_prefetch(&PawnState().m_bActivityMarkShown);
    __builtin_prefetch(&m_bHide);
    __builtin_prefetch(&m_bMotionLock);
    __builtin_prefetch(&PawnState().m_dBlinkCountdown);
    __builtin_prefetch(&ItemState());
    __builtin_prefetch(&PetState());
    __builtin_prefetch(&JobState().m_bMultiJobRunning);
    __builtin_prefetch(&m_apAttachment[kAttachFace]);
    __builtin_prefetch(&EquipState().m_fEquipLimitTimer);
    __builtin_prefetch(&EquipState().m_anEquipUseCount[kDollPositions - 1]);
    __builtin_prefetch(&m_pPlayerHeadInfo);
    __builtin_prefetch(&DeityState());
    __builtin_prefetch(m_MissionState.operator->());
    __builtin_prefetch(m_ChatState.operator->());
    __builtin_prefetch(&m_pConcourseTimer);
    // 1. Cool-downs.
    Tick_ItemCoolDown(dt);
    TickPetCD(dt);
    // The main player's shortcut timers run here, so that a hidden or
    // unticked bar never freezes them; a paused pawn holds them with its
    // skills.
    if (this == s_pMainPlayer && !m_bPause) GetPlayerShortcut()->Tick(dt);
    // 2. Selection marks follow their pawns.
    if (m_pTargetPawn && m_pTargetMark && !m_pTargetMark->m_bHidden) {
        m_pTargetMark->SetPosition(m_pTargetPawn->m_Pos);
        m_pTargetMark->SetEmitterVisible(!m_pTargetPawn->IsReallyHide());
    }
    if (m_pEnemyPawn && m_pEnemyMark && !m_pEnemyMark->m_bHidden) {
        m_pEnemyMark->SetPosition(m_pEnemyPawn->m_Pos);
        m_pEnemyMark->SetEmitterVisible(!m_pEnemyPawn->IsReallyHide());
    }
    // 3. Activity mark above the head.
    if (PawnState().m_bActivityMarkShown) PlaceActivityMark(*this);
    // 4. Multi-career timer, held at three hours.
    if (JobState().m_bMultiJobRunning) {
        JobState().m_dMultiJobTime += double(JobState().m_byMultiJobRate) * dt;
        if (JobState().m_dMultiJobTime >= kMultiJobTimeLimit) JobState().m_dMultiJobTime = kMultiJobTimeLimit;
    }
    // 5. The pawn.
    KPawnBase::Tick(dt);
    // 6. Face and blink.
    if (!m_bHide) {
        if (m_bMotionLock) return;
        if (KActor* face = m_apAttachment[kAttachFace]) {
            face->Tick(dt);
            if (PawnState().m_dBlinkCountdown > 0.0) {
                PawnState().m_dBlinkCountdown -= dt;
            } else {
                ++PawnState().m_nFaceBlinkCount;
                if (PawnState().m_bDoubleBlinkPending) {
                    PawnState().m_dBlinkCountdown = 0.3;
                    PawnState().m_bDoubleBlinkPending = 0;
                } else {
                    const int pause = RandomRange(int(PawnState().m_fBlinkMinPause), int(PawnState().m_fBlinkMaxPause));
                    PawnState().m_dBlinkCountdown = double(pause);
                    if (float(pause) > PawnState().m_fDoubleBlinkThreshold) PawnState().m_bDoubleBlinkPending = 1;
                }
            }
        }
    }
    // 7. The mount follows the switch.
    if (KSkeletalMeshActor* mount = GetMount()) {
        if (!HideAllPlayers() && mount->m_bHide) mount->SetHide(0);
        else if (HideAllPlayers() && !mount->m_bHide) mount->SetHide(1);
    }
    // 8. Equip-use limiter.
    EquipState().m_fEquipLimitTimer += float(dt);
    float limit = 0.0f;
    if (CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption)
        limit = CSysFunctionManager::Instance()->m_pFunctionOption->GetFloat(FO_SETLIMITEQUIPTIME);
    if (EquipState().m_fEquipLimitTimer > limit) {
        EquipState().m_fEquipLimitTimer = 0.0f;
        for (int32_t& count : EquipState().m_anEquipUseCount) count = 0;
    }
    // 9, 10. Stealth visibility and the timers of the features. The
    // stealth box, the turn-equip and the server-close timers are the main
    // player's alone: another player's frame (hundreds of them in a crowded
    // map) does not call into them only to return.
    if (m_bMainPlayer) SetAroundPlayerTransparent();
    TickMissionTimer(dt);
    if (m_bMainPlayer) TickAssignTurnEquip(dt);
    TickReloadBackpack(dt);
    if (m_bMainPlayer) TickServerCloseTime(dt);
    TickDeityKey(dt);
    TickChatBanTime(dt);
    // 11. Other players' name plates.
    if (!m_bMainPlayer && m_pPlayerHeadInfo) m_pPlayerHeadInfo->SetShow(!(m_bStealth && m_bHide));
    // 12. The concourse warp countdown.
    if (m_bMainPlayer) {
        if (!m_pConcourseTimer) m_pConcourseTimer = new SConcourseTimer;
        if (m_pConcourseTimer->bActive) {
            m_pConcourseTimer->dSeconds -= dt;
            if (m_pConcourseTimer->dSeconds <= 0.0) {
                m_pConcourseTimer->bActive = 0;
                m_pConcourseTimer->dSeconds = 0.0;
                STopPanelHooks::SetConcourseButton(0);
            }
        }
    }
    // 13. Pets: the open-bot-window request, the remarks and the on-duty
    // pet's timers.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETSYS) && m_bMainPlayer) {
        ServeOpenPetBotRequest();
        UpdatePetHungerMsg(dt);
        UpdatePetFamiliarMsg(dt);
        TickOnDutyPetTimers(dt);
    }
    K_GUARD_END(u"KPlayerBase::Tick")
}

KVector3 LinkHeadPosition(KPlayerBase& self) {
    KVector3 position = self.m_Pos;
    uint16_t bone = 0;
    if (self.GetBoneIndexByName(KBasicString(u"Link Head"), bone)) position.z = self.GetBonePosition(bone).z;
    return position;
}

// ---------------------------------------------------------------- drawing

int KPlayerBase::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!m_bSceneVisible) return 0;
    if (PawnState().m_bGMBoundingSphere || m_bShowCircle) ShowGMGoundingSphere(this);
    const int32_t hideAll = HideAllPlayers();
    if (hideAll != PawnState().m_bHideAllPlayersCached) {
        PawnState().m_bHideAllPlayersCached = hideAll;
        if (!m_bMainPlayer && PawnState().m_pActivityEmitter)
            PawnState().m_pActivityEmitter->SetEmitterVisible(!hideAll && (m_byScriptState & 1));
        HideAttachEmitter(hideAll);
    }
    if (m_bHide || hideAll) return 0;
    const int result = KPawnBase::Render(viewport, lights, pass);
    // The main player's click marker is drawn with the player, while it
    // shows: in the pass that draws the player's body (the main pass only
    // hands the player on to the translucent pass, which draws it), so it
    // is drawn once a frame, and in the water's mirror pass.
    if (m_bMainPlayer && pass != kRenderModeMain && pass != kRenderModeDepth && pass != kRenderModeDepthAlpha)
        if (auto* controller = MainControllerOf(*this))
            controller->RenderClickMark(viewport, lights);
    if (!m_bMainPlayer && (m_bStealth || m_bHide)) HideAttachEmitter(1);
    return result;
    K_GUARD_END(u"KPlayerBase::Render")
}

// The game master's sphere: three circles of the "!ShowCircle" radius
// around the player, one in each axis plane, drawn in world space.
// Drawn by Render while the GM sphere flag or "!ShowCircle" is on.
void KPlayerBase::ShowGMGoundingSphere(KActor* actor) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !actor) return;
    constexpr uint32_t kWorldTransform = 256;
    const KMatrix identity;
    renderer->SetTransform(kWorldTransform, &identity);
    const KColor color(0x00, 0x00, 0xFF, 0xFF);  // the colour value 0xFFFF
    const float radius = std::isfinite(m_fCircleRadius) ? m_fCircleRadius : 0.0f;
    const KVector3 x{1.0f, 0.0f, 0.0f}, y{0.0f, 1.0f, 0.0f}, z{0.0f, 0.0f, 1.0f};
    renderer->Draw3DCircle(&color, actor->m_Pos, radius, x, y, 32);
    renderer->Draw3DCircle(&color, actor->m_Pos, radius, x, z, 32);
    renderer->Draw3DCircle(&color, actor->m_Pos, radius, y, z, 32);
    renderer->SetTransform(kWorldTransform, &actor->m_matWorld);
    K_GUARD_END(u"KPlayerBase::ShowGMGoundingSphere")
}

int KPlayerBase::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    if (m_bHide || HideAllPlayers()) return 0;
    return KPawnBase::PostRender(viewport, lights);
    K_GUARD_END(u"KPlayerBase::PostRender")
}

int KPlayerBase::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                                KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    K_GUARD_BEGIN
    if (m_bHide || m_bMainPlayer) return 0;
    if (!PossessResource()) return 0;
    return KActor::CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal);
    K_GUARD_END(u"KPlayerBase::CheckIntersect")
}

int KPlayerBase::IsReallyHide() {
    K_GUARD_BEGIN
    if (HideAllPlayers()) return 1;
    return KSkeletalMeshActor::IsReallyHide();
    K_GUARD_END(u"KPlayerBase::IsReallyHide")
}

// The main player's 3-D listener follows it while the camera chases: the
// forward vector is the listener's front, its top (0, 0, 1).
void KPlayerBase::UpdatePlayerListener() {
    K_GUARD_BEGIN
    KViewport* view = g_pActiveViewport;
    if (!view || view->m_nCameraMode != 1 || view->m_nLookMode != 1 || view->m_nChaseKind != KViewport::CHASE_ACTOR ||
        !view->m_pChaseActor)
        return;
    if (!KAudioManager::Exists()) return;
    const KMatrix& m = m_matWorld;
    // (-1, 0, 0) through the world matrix's rotation rows.
    const float front[3] = {-m.m[0][0], -m.m[0][1], -m.m[0][2]};
    const float position[3] = {m_Pos.x, m_Pos.y, m_Pos.z};
    const float orientation[6] = {front[0], front[1], front[2], 0.0f, 0.0f, 1.0f};
    KAudioManager::Instance()->SetListenerPosition(position, nullptr, orientation);
    K_GUARD_END(u"KPlayerBase::UpdatePlayerListener")
}

void KPlayerBase::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KPawnBase::SetPosition(position);
    // The main player's moves only (docs/pawns.md, "The main player's moves").
    if (!m_bMainPlayer && this != s_pMainPlayer) return;
    if (m_bMainPlayer) UpdatePlayerListener();
    // Ghost NPCs: the main player walking near may start their approach scripts.
    if (KGhostManager::Exists()) KGhostManager::Instance()->CheckDangerPosition(position);
    K_GUARD_END(u"KPlayerBase::SetPosition")
}

void KPlayerBase::SetRotation(const KRotation& rotation) {
    K_GUARD_BEGIN
    KPawnBase::SetRotation(rotation);
    if (m_bMainPlayer) UpdatePlayerListener();
    K_GUARD_END(u"KPlayerBase::SetRotation")
}

void KPlayerBase::ReSpawnEffect() {
    K_GUARD_BEGIN
    KPawnBase::ReSpawnEffect();
    const SITEMATTR* attr = nullptr;
    CCompItemData* record = nullptr;
    if (GetDollEquip(6, record) == 100 && LookupItem(record->GetItemID(), attr)) {
        CreateEquipEnchant(6, 7, attr);
        // A merge row of merge type 9 also lights the left hand of a paired weapon.
        const SItemMergeData* merge = nullptr;
        if (record->GetMergeID() && CItemMergeManager::Exists() &&
            CItemMergeManager::Instance()->GetMergeData(record->GetMergeID(), merge) == 0 && merge && merge->eMergeType == 9)
            CreateEquipEnchant(6, 6, attr);
    }
    if (GetDollEquip(8, record) == 100 && LookupItem(record->GetItemID(), attr)) CreateEquipEnchant(8, 6, attr);
    ReSpawnAllDefenseItemEmitter();
    // The potentials' aura went with the erased emitters: its handle is
    // dropped and the aura of the highest level spawned again.
    ReSpawnPotentialLevEffect();
    K_GUARD_END(u"KPlayerBase::ReSpawnEffect")
}

// ---------------------------------------------------------------- life

void KPlayerBase::Destroy() {
    K_GUARD_BEGIN
    EntitleState().m_vecDefeatData.Resize(0);
    DestroyEmitter(m_pTargetMark);
    DestroyEmitter(m_pEnemyMark);
    DestroyEmitter(PawnState().m_pActivityEmitter);
    if (m_pController) m_pController->ClearCmd();
    ClearDefenseItemEmitter();
    CleanDeityKeyEffect();
    DestroyDeityKey();
    delete m_pConcourseTimer;
    m_pConcourseTimer = nullptr;
    DestroyItem();
    DestroyUnfixDBData();
    ClearSkill();
    for (SPlayerSkillAreaState::STalentNote* note : SkillAreaState().m_vecTalentNamedValue) delete note;
    SkillAreaState().m_vecTalentNamedValue.Resize(0);
    for (CCompItemData* record : EquipState().m_vecDollEquip) delete record;
    EquipState().m_vecDollEquip.Resize(0);
    // Looked up among the pawn's attachments by address: a handle whose
    // aura was removed at once with the others is never followed.
    EraseEmitterbyActor(PawnState().m_pPotentialAura, 1);
    PawnState().m_pPotentialAura = nullptr;
    if (m_pController) {
        if (CInputManager::Exists() && CInputManager::Instance()->m_pController == m_pController)
            CInputManager::Instance()->m_pController = nullptr;
        m_pController->Destroy();
        delete m_pController;
        m_pController = nullptr;
    }
    delete m_pPlayerHeadInfo;
    m_pPlayerHeadInfo = nullptr;
    for (KVector<uint32_t>* set : EquipState().m_vecTurnEquipSets) delete set;
    EquipState().m_vecTurnEquipSets.Resize(0);
    if (s_pMainPlayer == this) s_pMainPlayer = nullptr;
    KPawnBase::Destroy();
    K_GUARD_END(u"KPlayerBase::Destroy")
}

// 1 while the controller is in the die state.
int KPlayerBase::IsDead() {
    K_GUARD_BEGIN
    return m_pController && m_pController->GetCurrentState() == EPS_Die ? 1 : 0;
    K_GUARD_END(u"KPlayerBase::IsDead")
}

void KPlayerBase::OnBanAtk() {
    K_GUARD_BEGIN
    if (m_pController && m_pController->GetCurrentState() == EPS_Atk) {
        m_pController->SetCurrentState(EPS_Stand, 1, 0.0f);
        SetEnemyPawn(nullptr);
    }
    K_GUARD_END(u"KPlayerBase::OnBanAtk")
}

void KPlayerBase::OnBanMove() {
    K_GUARD_BEGIN
    if (m_pController && m_pController->GetCurrentState() == EPS_Run) m_pController->SetCurrentState(EPS_Stand, 1, 0.0f);
    K_GUARD_END(u"KPlayerBase::OnBanMove")
}

// ---------------------------------------------------------------- HP and MP

void KPlayerBase::SetHP(int32_t hp) {
    K_GUARD_BEGIN
    m_nHP = hp;
    if (m_pUnfixDBData) m_pUnfixDBData->nHP = hp;
    UpdateTargetBloodUI();
    K_GUARD_END(u"KPlayerBase::SetHP")
}

int32_t KPlayerBase::GetHP() { return m_pUnfixDBData ? m_pUnfixDBData->nHP : m_nHP; }

void KPlayerBase::SetMP(int32_t mp) {
    K_GUARD_BEGIN
    m_nMP = mp;
    if (m_pUnfixDBData) m_pUnfixDBData->nMP = mp;
    UpdateTargetBloodUI();
    K_GUARD_END(u"KPlayerBase::SetMP")
}

int32_t KPlayerBase::GetMP() { return m_pUnfixDBData ? m_pUnfixDBData->nMP : m_nMP; }

// ---------------------------------------------------------------- 36/4

namespace {

struct SUpdateHandlerName {
    uint8_t type;
    const char16_t* name;
};

// The 36/4 types with a handler; every other type is logged.
constexpr SUpdateHandlerName kUpdateHandlers[] = {
    {0, u"S2CSetExp"},
    {1, u"S2CSetGold"},
    {2, u"S2CSetConst"},
    {3, u"SetHP"},
    {4, u"SetMP"},
    {5, u"S2CChangeState"},
    {6, u"S2CUpdateRidingInfo"},
    {7, u"S2CUpdateGatherInfo"},
    {8, u"S2CUpdateStallInfo"},
    {9, u"S2CSetGameFuncFlag"},
    {10, u"SetFightID"},
    {11, u"S2CSetJobExp"},
    {12, u"SetRateValues"},
    {13, u"S2CChangeCareer"},
    {14, u"S2CDeadTime"},
    {15, u"SetCampMask"},
    {18, u"S2CGhostNPCTalk"},
    {21, u"SpawnDamageEffect"},
    {22, u"SetGMLevel"},
    {24, u"SetMapLayer"},
    {25, u"SetFollowMission"},
    {26, u"S2CUpdateFollowMissionTarget"},
    {28, u"S2CUpdateColorInfo"},
    {29, u"S2CUpdatePotentialInfo"},
    {31, u"S2CGetChangePassWordKeyPadNum"},
    {32, u"S2CVerifyChangePassWord"},
    {34, u"S2CSetActorMask"},
    {35, u"S2CSetGuideExp"},
    {37, u"SpawnDamageEffect_MP"},
    {38, u"ShowRingBar"},
    {39, u"S2CSetGWExp"},
    {41, u"S2CSetChatBan"},
    {42, u"S2CAddMultiCareerInfo"},
    {43, u"S2CSetMultiCareerInfo"},
    {44, u"S2CSetupMultiCareerInfo"},
    {45, u"SS2CShowMultiCareerMsg"},
    {46, u"S2CSetMarriageExp"},
};

}  // namespace

const char16_t* PlayerRules::UpdatePawnInfoHandlerName(uint8_t type) {
    K_GUARD_BEGIN
    for (const SUpdateHandlerName& entry : kUpdateHandlers)
        if (entry.type == type) return entry.name;
    return nullptr;
    K_GUARD_END(u"PlayerRules::UpdatePawnInfoHandlerName")
}

int KPlayerBase::UpdatePawnInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    // Only the kind must be there: a field past the end of a shorter update
    // reads as zero (the record's sticky failure), and the kinds that carry
    // more read it from the payload themselves.
    if (payload.Size() < 9)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::UpdatePawnInfo", 4, int32_t(payload.Size()), 9);
    SUpdatePawnInfoRecord info;
    CMessageReader head(payload);
    info.Read(head);
    const uint8_t type = info.byType;
    const uint8_t byte13 = info.byValue;
    const int16_t short14 = info.sValue;
    const int32_t value = info.nValue;
    CModifyManager* modify = CModifyManager::Exists() ? CModifyManager::Instance() : nullptr;
    switch (type) {
        case 0: S2CSetExp(payload); break;
        case 1: S2CSetGold(payload); break;
        case 2: S2CSetConst(payload); break;
        case 3:
            SetHP(value);
            if (modify) modify->RecvAllUpdateMessage(this, 1);
            break;
        case 4:
            SetMP(value);
            if (modify) modify->RecvAllUpdateMessage(this, 0);
            break;
        case 5: S2CChangeState(payload); break;
        case 6: S2CUpdateRidingInfo(payload); break;
        case 7:
            S2CUpdateGatherInfo(payload);
            // Sorting is refused while gathering: the backpack's sort
            // buttons follow the main player's state.
            SPlayerWindowHooks::RefreshBackpackSortBtn(this);
            break;
        case 8: S2CUpdateStallInfo(payload); break;
        case 9: S2CSetGameFuncFlag(payload); break;
        case 10: SetFightID(value); break;  // the side number, and fight mode
        case 11: S2CSetJobExp(payload); break;
        case 12: {
            float rate = 0.0f, run = 0.0f;
            if (payload.Seek(12)) {
                payload.ReadF32(rate);
                payload.ReadF32(run);
            }
            m_fRateValueA = rate;
            m_fMoveSpeed = run;
            break;
        }
        case 13: S2CChangeCareer(payload); break;
        case 14: S2CDeadTime(payload); break;
        case 15: SetCampMask(value); break;  // fight mode exactly when the camp is 0
        case 18: S2CGhostNPCTalk(payload); break;
        case 21:  // the floating HP number over the player
            PawnState().m_nLastDamageNumber = DamageAmount(value);
            SpawnDamageEffect(0, PawnState().m_nLastDamageNumber);
            break;
        case 22:  // the record's byte and the level the game-master gate reads
            PawnState().m_byGMLevel = byte13;
            m_nGMLevel = byte13;
            break;
        case 24:
            PawnState().m_wMapLayer = uint16_t(short14);
            ShowLayerCarrierPoint();
            break;
        case 25: m_byFollowMission = byte13; break;
        case 26: S2CUpdateFollowMissionTarget(payload); break;
        case 28: S2CUpdateColorInfo(payload); break;
        case 29: S2CUpdatePotentialInfo(payload); break;
        case 31:  // the ten digits follow the kind
            if (payload.Seek(9)) S2CGetChangePassWordKeyPadNum(payload);
            break;
        case 32:  // the result follows the kind, as the key pad's digits do
            if (payload.Seek(9)) S2CVerifyChangePassWord(payload);
            break;
        case 34: S2CSetActorMask(payload); break;
        case 35: S2CSetGuideExp(payload); break;
        case 37:  // the floating MP number
            PawnState().m_nLastDamageNumber = DamageAmount(value);
            SpawnDamageEffect_MP(0, PawnState().m_nLastDamageNumber);
            break;
        case 38:
            if (byte13 >= 1 && byte13 <= 4) {
                PawnState().m_byOpenRings = byte13;
                SEquipWindowHooks::RingBarSetOpenSize(byte13);
            }
            break;
        case 39: S2CSetGWExp(payload); break;
        case 41: S2CSetChatBan(payload); break;
        case 42: S2CAddMultiCareerInfo(payload); break;
        case 43: S2CSetMultiCareerInfo(payload); break;
        case 44: S2CSetupMultiCareerInfo(payload); break;
        case 45: SS2CShowMultiCareerMsg(payload); break;
        case 46: S2CSetMarriageExp(payload); break;
        default:
            CLogManager::Instance()->LogMessage(LOG_ERROR, kPlayerLogCategory, u"byGamePlay_ConstType = %d\n",
                                                int32_t(type));
            break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::UpdatePawnInfo")
}

// ---------------------------------------------------------------- records the client reads

// Gives the toolkit's item links the main player's records; called once
// at start-up. Without a main player every item has no record.
void KPlayerBase::InstallItemLinkLookups() {
    K_GUARD_BEGIN
    KItemLinkText::SetPlayerLookups(&PlayerBaseForgeName, &PlayerBaseLowerLevel);
    K_GUARD_END(u"KPlayerBase::InstallItemLinkLookups")
}

GAME_MESSAGE_HANDLER(eMainFuncType_RoleOfObservation, KPlayerBase, S2CProcessRoleOfObservationCmd);
