/*
 * Gives an NPC pawn its data and everyday behaviour from the record that the NPC manager holds for
 * its id. InitProperties looks the record up, takes body, name, size and speeds from it, and then
 * attaches an AI controller and a head plate; ReSetNPCID swaps the record of a pawn that already
 * exists. Most other methods consult the held record pointer and have a fallback for when it is
 * null. Tick, Render and CheckIntersect decide from record, owner and camp whether the NPC is
 * shown or can be picked, and server moves and motion ends are passed on to the controller.
 */
#include "pawn/KNPCBase.h"

#include "actors/KSkeletalMeshSection.h"
#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "base/MissionHooks.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "bridge/GameClientBridge.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "items/WeaponManager.h"
#include "MessageReader.h"
#include "particles/KEmitterActor.h"
#include "pawn/KAIController.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "pawn/NPCHeadInfo.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KNPCBase, KPawnBase, 0)

namespace {
constexpr int32_t kNPCLogCategory = 13;
constexpr uint32_t kDefaultWeaponEffect = 63000;
}  // namespace

KNPCBase::KNPCBase() { m_nMP = 100; }

// Destroy sets the pointer to null after deleting the controller, so this delete only has work to
// do when Destroy was not called first.
KNPCBase::~KNPCBase() noexcept(false) {
    delete m_pAIController;
    m_pAIController = nullptr;
}

void KNPCBase::class_PropertiesSetup() {
    K_PROPERTY_CB(KNPCBase, m_nNPCID, u"NPCID", CLASSVAR_INT, u"敵人寵物ID", &KNPCBase::ReSetNPCIDCallBackFun);
}

void KNPCBase::InitProperties() {
    K_GUARD_BEGIN
    // A negative id leaves the record held; an id without a record lets it
    // go. Still holding one, the pawn stays as it is; holding none, it is
    // refused.
    SNPCData* data = nullptr;
    // With id -1 and a record held, SetNPCData is not called and the method returns with
    // everything unchanged, m_bInitialised included. With an id of 0 or more that has no record,
    // the pointer is cleared first, so the code goes on to mark the pawn uninitialised and log the
    // warning.
    if (m_nNPCID < 0 || CNPCManager::Instance()->GetNPCData(m_nNPCID, data) != 0 || !data) {
        if (m_nNPCID >= 0) SetNPCData(nullptr);
        if (m_pNPCData) return;
        m_bInitialised = 0;
        CLogManager::Instance()->LogMessage(LOG_WARNING, kNPCLogCategory,
                                            u"KNPCBase::InitProperties() no NPC record for NPCID[%d]\n", m_nNPCID);
        return;
    }
    // Cleared here and set again only on the last line, so the return for a missing weapon effect
    // leaves the pawn marked as uninitialised.
    m_bInitialised = 0;
    // A record with effect id 0 uses the default effect. The look-up comes before SetNPCData, so a
    // failure here leaves the previously held record and weapon effect in place.
    const uint32_t effectId = data->m_dwWeaponEffectID ? data->m_dwWeaponEffectID : kDefaultWeaponEffect;
    const SWEAPONATTR* effect = nullptr;
    if (!CWeaponManager::Exists() || CWeaponManager::Instance()->GetWeaponEffectData(effectId, effect) != 0 || !effect) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kNPCLogCategory,
                                            u"KNPCBase::InitProperties() NPCID[%d] has no weapon effect %d\n",
                                            m_nNPCID, int32_t(effectId));
        return;
    }
    SetNPCData(data);
    m_pWeaponEffect = effect;
    if (IsFunctionNPC()) {
        CNPCManager::Instance()->GetNPCDescribe(m_nNPCID, m_pNPCDescribe);
        m_bIdleAction = 0;
    }
    SetNPCBody();
    if (!data->m_strName.IsEmpty()) m_strNickName = data->m_strName;
    SetupCollectionData(data->m_wCollision);
    if (data->m_fScale != 1.0f && data->m_fScale > 0.0f) SetScale(KVector3{data->m_fScale, data->m_fScale, data->m_fScale});
    SetDestPosition(m_Pos);
    KPawnBase::InitProperties();
    // SetNPCData has put the first record speed into both float speeds; here the second replaces
    // it. With record speeds 20 and 60, the pawn ends with move and base speed 60, while
    // m_wWalkSpeed stays 20 and m_wFightSpeed is 60. The base setup has already run, so it cannot
    // overwrite these values.
    m_fMoveSpeed = float(data->m_wSpeed2);
    m_fBaseSpeed = m_fMoveSpeed;
    SetHP(100);
    SetMaxHP(1);
    SetMP(100);
    SetMaxMP(1);
    m_bFriendly = data->m_bN;
    // A repeated setup reuses the existing controller. It must know its pawn before Init and
    // before the idle state is entered.
    if (!m_pAIController) m_pAIController = new KAIController();
    m_pAIController->SetPawn(this);
    m_pAIController->Init();
    m_pAIController->SetCurrentState(ePawnState_Idle, 1, 0.0f);
    // GetNPCHeadInfo also gives null for a plate of another type, so such a plate is replaced by
    // an NPC one.
    if (!GetNPCHeadInfo()) SetHeadInfo(new CNPCHeadInfo(this));
    m_nTargetYaw = m_Rot.yaw;
    m_nOrgYaw = m_Rot.yaw;
    m_bInitialised = 1;
    K_GUARD_END(u"KNPCBase::InitProperties")
}

// Takes the body from the record's template and the transparency from the record. A record without
// a template still sets both alpha levels, while the current mesh stays as it is.
void KNPCBase::SetNPCBody() {
    K_GUARD_BEGIN
    if (!m_pNPCData) return;
    KSkeletalMeshActor* t = m_pNPCData->m_pResourceTemplate;
    m_bMotionBlendingProperties = 0;
    if (t) TakeTemplateBody(t);
    m_byAlphaLevel = m_pNPCData->m_byM;
    m_byFullAlphaLevel = m_pNPCData->m_byM;
    K_GUARD_END(u"KNPCBase::SetNPCBody")
}

// Swaps the record on a live pawn, for instance after the NPCID property was edited. The look-up
// comes first, so an unknown or negative id is logged and changes nothing.
void KNPCBase::ReSetNPCID() {
    K_GUARD_BEGIN
    SNPCData* data = nullptr;
    if (m_nNPCID < 0 || CNPCManager::Instance()->GetNPCData(m_nNPCID, data) != 0 || !data) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNPCLogCategory, u"KNPCBase::ReSetNPCID() no record for %d\n",
                                            m_nNPCID);
        return;
    }
    // The new record's body, name, size and scale; the speeds (like the
    // weapon effect, HP, controller and name plate) stay the pawn's own.
    const float moveSpeed = m_fMoveSpeed, baseSpeed = m_fBaseSpeed;
    const uint16_t walkSpeed = m_wWalkSpeed, fightSpeed = m_wFightSpeed;
    // SetNPCData overwrites all four speeds, which is why they are copied before this call and
    // written back after it.
    SetNPCData(data);
    m_fMoveSpeed = moveSpeed;
    m_fBaseSpeed = baseSpeed;
    m_wWalkSpeed = walkSpeed;
    m_wFightSpeed = fightSpeed;
    CNPCManager::Instance()->InitNpcResource(m_nNPCID);
    // The old sections are dropped before the new body is taken, so that they do not remain beside
    // it. The resource request above has to precede SetNPCBody, which reads the record's template.
    m_vecpMeshSection.Resize(0);
    SetNPCBody();
    DirectQueryResource();
    m_strNickName = data->m_strName;
    SetupCollectionData(data->m_wCollision);
    // The next line skips a record scale of 1, 0 or less. Without this reset, a pawn changed from
    // a record with scale 2.0 to one with 1.0 would keep 2.0.
    SetScale(KVector3{1.0f, 1.0f, 1.0f});
    if (data->m_fScale != 1.0f && data->m_fScale > 0.0f) SetScale(KVector3{data->m_fScale, data->m_fScale, data->m_fScale});
    K_GUARD_END(u"KNPCBase::ReSetNPCID")
}

void KNPCBase::ReSetNPCIDCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (auto* npc = dynamic_cast<KNPCBase*>(object)) npc->ReSetNPCID();
    K_GUARD_END(u"KNPCBase::ReSetNPCIDCallBackFun")
}

// The controller's queued commands are cleared and the controller is removed before the base pawn
// is torn down. From then on GetController returns null, so callers have to test it.
void KNPCBase::Destroy() {
    K_GUARD_BEGIN
    if (m_pAIController) {
        m_pAIController->ClearCmd();
        m_pAIController->Destroy();
        delete m_pAIController;
        m_pAIController = nullptr;
    }
    KPawnBase::Destroy();
    K_GUARD_END(u"KNPCBase::Destroy")
}

CNPCHeadInfo* KNPCBase::GetNPCHeadInfo() {
    K_GUARD_BEGIN
    return dynamic_cast<CNPCHeadInfo*>(GetHeadInfo());
    K_GUARD_END(u"KNPCBase::GetNPCHeadInfo")
}

void KNPCBase::EraseEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    // The head plate lets go of a quest emitter before the base class erases it, so the plate does
    // not keep a pointer to it. The kind test guards the static_cast.
    if (CNPCHeadInfo* plate = GetNPCHeadInfo())
        if (emitter->IsKindOf(KRUNTIME_CLASS(KEmitterActor))) plate->ReleaseQuestEmitter(static_cast<KEmitterActor*>(emitter));
    KPawnBase::EraseEmitter(emitter);
    K_GUARD_END(u"KNPCBase::EraseEmitter")
}

void KNPCBase::QueryResource() {
    K_GUARD_BEGIN
    if (IsDead()) return;
    KPawnBase::QueryResource();
    K_GUARD_END(u"KNPCBase::QueryResource")
}

// A pawn without its resource, a dead one, or one whose record is not selectable reports no hit
// and leaves the output arguments unwritten. Without a record the selectable test is passed over.
// The geometric test is KActor's, called directly.
int KNPCBase::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                             KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    K_GUARD_BEGIN
    if (!PossessResource() || IsDead()) return 0;
    if (m_pNPCData && !m_pNPCData->m_bSelectable) return 0;
    return KActor::CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal);
    K_GUARD_END(u"KNPCBase::CheckIntersect")
}

void KNPCBase::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_bPause) return;
    KPawnBase::Tick(dt);
    // Counts down until it is zero or below, without clamping: 0.05 left and a step of 0.1 gives
    // -0.05, and then it stops. Readers should test for a value above zero.
    if (m_fRemainTime > 0.0f) m_fRemainTime -= float(dt);
    if (IsFunctionNPC()) {
        m_duQuestMarkTime -= dt;
        if (m_duQuestMarkTime < 0.0) {
            // The timer is set back to 2.0 instead of having 2.0 added, so overshoot is dropped
            // and one long frame causes a single refresh.
            m_duQuestMarkTime = 2.0;
            ++m_nQuestMarkRefreshes;
            if (CNPCHeadInfo* plate = GetNPCHeadInfo()) plate->UpdateQuestStatus_Emitter();
        }
    }
    // An owned NPC is visible to its owner. For others the owner must be found as an actor, and
    // must be in the player's team or raid, unless the main player itself is transparent or has a
    // pawn flag. An owner that cannot be found means hidden.
    if (IsOwnedNPC() && m_qwOwnerID != 0) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        bool visible = false;
        if (main && main.GetObjectID() == m_qwOwnerID) {
            visible = true;
        } else {
            GameClientBridge* bridge = GameClientBridge::Dispatching() ? GameClientBridge::Dispatching()
                                                                       : KOrvansController::s_pBridge;
            // The look-up takes the 64-bit owner id as low and high halves: 0x0000000200000005 is
            // passed as 5 and 2.
            KActor* master = nullptr;
            if (bridge && bridge->FindKActor(uint32_t(m_qwOwnerID), uint32_t(m_qwOwnerID >> 32), &master) == 1 && master)
                visible = (CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(m_qwOwnerID)) ||
                          (CRAIDManager::Exists() && CRAIDManager::Instance()->IsSameRAID(m_qwOwnerID)) ||
                          (main && (main.AsPawn()->m_bTransparent != 0 || main.GetPawnFlag() != 0));
        }
        // SetHide is called only when the state changes, not on every frame.
        if (!m_bHide && !visible) SetHide(1);
        else if (m_bHide && visible) SetHide(0);
    }
    K_GUARD_END(u"KNPCBase::Tick")
}

// Without a main player the answer is true, so Render hides nothing on that account. In fight mode
// a fight id of 0 counts as the player's side only if the owner is a team member; any other id
// must equal the player's. Outside fight mode the camp masks must be equal, not merely overlap.
bool KNPCBase::IsOnMainPlayersSide() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return true;
    if (m_bFightMode) {
        if (m_nFightID == 0)
            return m_qwOwnerID != 0 && CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(m_qwOwnerID);
        return m_nFightID == main.AsPawn()->m_nFightID;
    }
    return m_nCampMask == main.GetCampMask();
    K_GUARD_END(u"KNPCBase::IsOnMainPlayersSide")
}

int KNPCBase::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (m_pNPCData && !m_pNPCData->m_bS && !IsOnMainPlayersSide()) return 0;
    return KPawnBase::Render(viewport, lights, pass);
    K_GUARD_END(u"KNPCBase::Render")
}

int KNPCBase::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KPawnBase::SaveActorProperties(archive);
    archive->SaveI32(m_nNPCID);
    return result;
    K_GUARD_END(u"KNPCBase::SaveActorProperties")
}

// Reads in the order SaveActorProperties writes: base data first, then the id. If the base part
// fails, the id is not read, because the archive position can no longer be relied on.
int KNPCBase::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KPawnBase::LoadActorProperties(archive);
    if (result != 0) return result;
    if (!archive->LoadI32(m_nNPCID)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNPCLogCategory,
                                            u"KNPCBase::LoadActorProperties %s: the record is cut short\n", m_ActorName);
        return -1;
    }
    return result;
    K_GUARD_END(u"KNPCBase::LoadActorProperties")
}

void KNPCBase::OnUpdateBuildInfo(double dt) {
    K_GUARD_BEGIN
    KPawnBase::OnUpdateBuildInfo(dt);
    if (CNPCHeadInfo* plate = GetNPCHeadInfo()) plate->ResetQuestEmitter();
    // Link parts are added only while the pawn has no static attachments, so repeated build
    // updates do not stack duplicates. The quest emitter reset above runs every time.
    if (!m_vecpStaticMeshAttachment.IsEmpty()) return;
    SNPCLinkData* link = nullptr;
    if (CNPCManager::Instance()->GetNPCLinkData(m_nNPCID, link) != 0 || !link) return;
    for (SNPCLinkPart* part : link->m_vecPart)
        if (part)
            CreateStaticMeshAttachment(part->m_strName[0], part->m_strName[1], part->m_strName[2],
                                       KVector3{part->m_fValue[0], part->m_fValue[1], part->m_fValue[2]},
                                       KRotation{part->m_nValue[0], part->m_nValue[1], part->m_nValue[2]}, 0);
    K_GUARD_END(u"KNPCBase::OnUpdateBuildInfo")
}

// Adds the link parts again after the base class has restored the model. An NPC without link data
// is normal and also returns 0.
int KNPCBase::TurnRestoreSkelModel() {
    K_GUARD_BEGIN
    KPawnBase::TurnRestoreSkelModel();
    SNPCLinkData* link = nullptr;
    if (CNPCManager::Instance()->GetNPCLinkData(m_nNPCID, link) != 0 || !link) return 0;
    for (SNPCLinkPart* part : link->m_vecPart)
        if (part)
            CreateStaticMeshAttachment(part->m_strName[0], part->m_strName[1], part->m_strName[2],
                                       KVector3{part->m_fValue[0], part->m_fValue[1], part->m_fValue[2]},
                                       KRotation{part->m_nValue[0], part->m_nValue[1], part->m_nValue[2]}, 1);
    return 0;
    K_GUARD_END(u"KNPCBase::TurnRestoreSkelModel")
}

KOrvansController* KNPCBase::GetController() { return m_pAIController; }

void KNPCBase::SetHP(int32_t hp) {
    K_GUARD_BEGIN
    m_nHP = hp;
    UpdateTargetBloodUI();
    K_GUARD_END(u"KNPCBase::SetHP")
}

void KNPCBase::SetMP(int32_t mp) {
    K_GUARD_BEGIN
    m_nMP = mp;
    UpdateTargetBloodUI();
    K_GUARD_END(u"KNPCBase::SetMP")
}

// Marks the target dialog as needing a redraw, but only when this NPC is the main player's current
// target. SetHP and SetMP both end here, so they are the way to change these values if the dialog
// is to follow.
void KNPCBase::UpdateTargetBloodUI() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.GetTargetPawn() != this) return;
    if (KDialogBase* target = KWindowManager::Instance()->GetDialog(eDialog_TargetBloodDlg)) target->OnDirtyNotify();
    K_GUARD_END(u"KNPCBase::UpdateTargetBloodUI")
}

// The controller gets a fresh reader over the same bytes, so the caller's reader keeps its
// position. A missing controller or an empty message gives -1.
int KNPCBase::S2CSpawnMove(CMessageReader& message) {
    const uint8_t* record = message.Data();
    const int32_t size = int32_t(message.Size());
    K_GUARD_BEGIN
    KOrvansController* controller = GetController();
    if (!controller || !record || size <= 0) return -1;
    CMessageReader reader(record, static_cast<size_t>(size));
    return controller->S2CSpawnMove(reader);
    K_GUARD_END(u"KNPCBase::S2CSpawnMove")
}

void KNPCBase::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    K_GUARD_BEGIN
    KPawnBase::PlayMotionEndingFun(event, motion);
    if (m_pAIController) m_pAIController->MotionEnd(event);
    K_GUARD_END(u"KNPCBase::PlayMotionEndingFun")
}

// Holds a pointer to the record without taking ownership; nothing in this class deletes it.
// Passing null drops only the pointer: kind and speeds keep their last values.
void KNPCBase::SetNPCData(SNPCData* data) {
    K_GUARD_BEGIN
    m_pNPCData = data;
    if (!data) return;
    m_byNPCKind = data->m_byKind;
    m_wWalkSpeed = data->m_wSpeed1;
    m_wFightSpeed = data->m_wSpeed2;
    m_fBaseSpeed = static_cast<float>(data->m_wSpeed1);
    m_fMoveSpeed = m_fBaseSpeed;
    m_bIdleWait = IsFunctionNPC() ? 0 : m_bIdleWait;
    K_GUARD_END(u"KNPCBase::SetNPCData")
}

// The result is always above zero, as a missing record or a scale of zero or less yields 1.0.
float KNPCBase::GetNPCBaseScale() { return m_pNPCData && m_pNPCData->m_fScale > 0.0f ? m_pNPCData->m_fScale : 1.0f; }

int KNPCBase::CanTurnByRecord() { return m_pNPCData ? m_pNPCData->m_bO : 1; }

// With a record, the same four values are returned whatever the riding state and box kind; those
// two arguments matter only to the base fallback.
void KNPCBase::GetDefaultBoundingBoxData(uint16_t out[4], int32_t riding, int32_t boxKind) {
    K_GUARD_BEGIN
    if (!m_pNPCData) {
        KPawnBase::GetDefaultBoundingBoxData(out, riding, boxKind);
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = m_pNPCData->m_wCollision[i];
    K_GUARD_END(u"KNPCBase::GetDefaultBoundingBoxData")
}

bool KNPCBase::IsFollowMissionNPC() const {
    K_GUARD_BEGIN
    const SGamePlaySettings* settings = GamePlaySettings();
    if (settings && settings->CurrentGameStateKind() == SGamePlaySettings::eGameState_Tutorial) return false;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The test for 0 keeps an NPC that follows nobody from matching a player whose object id is 0.
    return main && m_nFollowPlayerID != 0 && m_nFollowPlayerID == main.GetObjectID() && main.GetFollowMission() == 0;
    K_GUARD_END(u"KNPCBase::IsFollowMissionNPC")
}

int KNPCBase::QueryTipData(KActor* actor, KFormattedTextData** data, int32_t* startMode, int32_t* direction) {
    K_GUARD_BEGIN
    const int result = KPawnBase::QueryTipData(actor, data, startMode, direction);
    const SEngineSettings* settings = EngineSettings();
    // The quest lines are added only in the matching debug mode. A line of 100 characters or more
    // is added with 900, a shorter one with 800, so 99 characters still gets 800.
    if (!settings || settings->m_nDebugMode != SMissionHooks::kQuestMatchDebugMode) return result;
    std::vector<KBasicString> lines;
    SMissionHooks::QuestMatchLines(m_nNPCID, lines);
    constexpr int32_t kFullLine = 100;
    for (const KBasicString& line : lines)
        m_TipData.AddNewLineTipString(line, line.Length() >= kFullLine ? 900 : 800, 0, TipColor(TipColors::kWhite), 0,
                                      0);
    return result;
    K_GUARD_END(u"KNPCBase::QueryTipData")
}

int32_t KNPCBase::RecordLevel() const { return m_pNPCData ? m_pNPCData->m_wLevel : 0; }
