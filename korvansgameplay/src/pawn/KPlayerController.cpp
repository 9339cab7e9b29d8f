/*
 * Runs a player pawn through its action states and turns server messages into state changes and
 * queued commands. The state objects live inside the controller and are picked by a numeric id.
 * SetCurrentState moves the ids, the current pointer and the pawn's copy of the id together; Tick
 * drives the current state, and EndAction winds up a finished one by asking for the next command,
 * falling back to standing. Skill messages pass a shared record check before UseSkill or StopSkill
 * touches the pawn, the time bar or the state. The pawn may be absent, so it is tested before use.
 */
#include "pawn/KPlayerController.h"

#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanTimeBarDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/PlayerChatHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ModifyManager.h"
#include "MessageReader.h"
#include "pawn/FightMessages.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "skills/SkillManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int kPlayerControllerLog = 13;
constexpr uint16_t kNpcTalkDialog = 0x400;

// Returns the square of the distance, without a root, so a limit must be squared before comparing:
// 200 units is tested as 40000.
float PlayerDistanceSq3(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

KPlayerController::KPlayerController() = default;

KPlayerController::~KPlayerController() = default;

KPawnBase* KPlayerController::GetPawn() { return m_pPawn; }

// The runtime class is checked before the static_cast, so a null pointer or a pawn of another
// class leaves m_pPawn null instead of wrongly typed. No state is copied to the pawn here.
void KPlayerController::SetPawn(KPawnBase* pawn) {
    K_GUARD_BEGIN
    m_pPawn = pawn && pawn->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? static_cast<KPlayerBase*>(pawn) : nullptr;
    K_GUARD_END(u"KPlayerController::SetPawn")
}

// Call SetPawn first: the pawn's copies of the state id and fight flag are written only if a pawn
// is already known. A pawn set later gets them with the next SetCurrentState and IntoFightState.
int KPlayerController::Init() {
    K_GUARD_BEGIN
    PlayerStateBase* const states[] = {&m_PreStallState, &m_StandState,   &m_PauseState,    &m_PlainRunState,
                                       &m_PlainAttackState, &m_DeadState, &m_TalkState,     &m_SitdownState,
                                       &m_StallState,    &m_FreezeState,  &m_StallBuyState, &m_PC2PCTradeState,
                                       &m_GatherState,   &m_LogoutState,  &m_CastState,     &m_LaunchState,
                                       &m_IBServiceState};
    // Hands each state this controller. A new state member must be added to the list above and to
    // FindPlayerState, or it is never initialised or never found.
    for (PlayerStateBase* state : states) state->Init(this);
    m_pCurState = nullptr;
    // Standing is set directly, not through SetCurrentState, so no BeginState runs and no window
    // is refreshed during set-up. The pointer and both ids have to agree: 2 is m_StandState in
    // FindPlayerState.
    m_pCurPlayerState = &m_StandState;
    m_ePrevPlayerState = 2;
    m_eCurPlayerState = 2;
    if (m_pPawn) {
        m_pPawn->m_nPlayerStateId = 2;
        m_pPawn->m_bFightState = m_bFightState != 0 ? 1 : 0;
    }
    return 0;
    K_GUARD_END(u"KPlayerController::Init")
}

// The state gets the address of this function's own copy of dt, so a state that changes the value
// does not affect the caller.
void KPlayerController::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_pCurPlayerState) m_pCurPlayerState->Process(&dt);
    K_GUARD_END(u"KPlayerController::Tick")
}

// The silent look-up, for callers that handle an unknown id themselves. The ids have gaps (6, 13
// and 15, for example), which give null. The result points at a member of this controller, so it
// must not be deleted or outlive it.
PlayerStateBase* KPlayerController::FindPlayerState(int32_t id) {
    switch (id) {
        case 0: return &m_PlainRunState;
        case 1: return &m_PlainAttackState;
        case 2: return &m_StandState;
        case 3: return &m_DeadState;
        case 4: return &m_IBServiceState;
        case 5: return &m_PC2PCTradeState;
        case 7: return &m_TalkState;
        case 8: return &m_SitdownState;
        case 9: return &m_PauseState;
        case 10: return &m_GatherState;
        case 11: return &m_StallState;
        case 12: return &m_LogoutState;
        case 14: return &m_FreezeState;
        case 16: return &m_PreStallState;
        case 17: return &m_StallBuyState;
        case 36: return &m_CastState;
        case 37: return &m_LaunchState;
        default: return nullptr;
    }
}

// The same look-up as FindPlayerState, but an unknown id is logged as an error; the null is still
// returned and must be tested.
PlayerStateBase* KPlayerController::GetPlayerState(int32_t id) {
    K_GUARD_BEGIN
    PlayerStateBase* state = FindPlayerState(id);
    if (!state)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPlayerControllerLog, u"EPLAYERSTATE = %d\n", id);
    return state;
    K_GUARD_END(u"KPlayerController::GetPlayerState")
}

// Asking for the state already in use is not a no-op: it is ended and begun again. Callers that
// don't want this compare the id first, as SetCurrentType does. Returns -1 for an unknown id,
// otherwise 0.
int KPlayerController::SetCurrentState(int32_t id, int32_t interrupt, float param) {
    K_GUARD_BEGIN
    // Both through the virtual look-up: an unknown id changes nothing.
    PlayerStateBase* old = GetPlayerState(m_eCurPlayerState);
    PlayerStateBase* next = GetPlayerState(id);
    if (!next) return -1;
    // The ids, the pointer and the pawn's copy change before the old state is ended, so code run
    // from EndState or BeginState already sees the new id as current and the old one as previous.
    m_ePrevPlayerState = m_eCurPlayerState;
    m_eCurPlayerState = id;
    m_pCurPlayerState = next;
    if (m_pPawn) m_pPawn->m_nPlayerStateId = id;
    if (old) {
        // Interrupt comes before EndState and is skipped when the caller passes 0; EndState runs
        // either way.
        if (interrupt) old->Interrupt();
        old->EndState();
    }
    next->BeginState(param);
    // The windows that show the player's state.
    if (m_pPawn && CModifyManager::Exists()) CModifyManager::Instance()->UpdateUI(m_pPawn, 6);
    return 0;
    K_GUARD_END(u"KPlayerController::SetCurrentState")
}

// Gives 1 while the current state refuses a change, which means a new action has to wait; with no
// current state nothing blocks it and the answer is 0.
int KPlayerController::NeedQue() {
    K_GUARD_BEGIN
    return m_pCurPlayerState && m_pCurPlayerState->CanChange() == 0 ? 1 : 0;
    K_GUARD_END(u"KPlayerController::NeedQue")
}

// The action is stored even when the type is then ignored or already current. Every path returns
// 0, so the result does not tell whether the state changed.
int KPlayerController::SetCurrentType(int32_t action, int32_t type, float param) {
    K_GUARD_BEGIN
    m_dwAction = uint32_t(action);
    if (type == m_eCurPlayerState) return 0;
    // A forced change names no state of its own, so it must be handled before the look-up below.
    // The death action leads to state 3; any other action runs the next command, or stands (2) if
    // ExecuteCmd gives 0.
    if (type == EPS_ForceState) {
        if (action == kActionForceDead) SetCurrentState(3, 1, 0.0f);
        else if (ExecuteCmd() == 0) SetCurrentState(2, 1, 0.0f);
        return 0;
    }
    // Uses the silent look-up so that an unknown type leaves one notice in the log rather than an
    // error from GetPlayerState as well.
    if (!FindPlayerState(type)) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kPlayerControllerLog,
                                            u"KPlayerController::SetCurrentType unknown state %d, ignored\n", type);
        return 0;
    }
    SetCurrentState(type, 1, param);
    return 0;
    K_GUARD_END(u"KPlayerController::SetCurrentType")
}

// The argument is the id of the state that has finished, not the one to enter. Ids outside the
// list are logged and leave the current state as it is.
void KPlayerController::EndAction(int32_t finished) {
    K_GUARD_BEGIN
    switch (finished) {
        // Launching stands first and then falls through on purpose, so the next command starts
        // from standing. The other listed states go straight to the command and stand only if
        // ExecuteCmd gives 0.
        case 37: SetCurrentState(2, 1, 0.0f); [[fallthrough]];
        case 0:
        case 1:
        case 8:
        case 14:
        case 36:
            if (ExecuteCmd() == 0) SetCurrentState(2, 1, 0.0f);
            return;
        default:
            CLogManager::Instance()->LogMessage(LOG_NOTICE, kPlayerControllerLog, u"ePrevState = %d\n", finished);
            return;
    }
    K_GUARD_END(u"KPlayerController::EndAction")
}

// The two steps are independent: the talk is ended only for the main player in state 7, while the
// dialog is looked up whatever the state or pawn.
void KPlayerController::StartWarpThePawn() {
    K_GUARD_BEGIN
    // A talk with an NPC ends, and its window hides.
    if (m_eCurPlayerState == 7 && m_pPawn && m_pPawn->m_bMainPlayer) m_pPawn->StopClientNpcTalk(1);
    if (KWindowManager::Exists())
        if (KDialogBase* talk = KWindowManager::Instance()->GetDialog(kNpcTalkDialog)) talk->ShowWindow(1, 0);
    K_GUARD_END(u"KPlayerController::StartWarpThePawn")
}

// A paused player stays paused after the warp; from any other state the current action is
// interrupted and the player stands.
void KPlayerController::StopWarpThePawn() {
    K_GUARD_BEGIN
    if (m_eCurPlayerState != EPS_Pause) SetCurrentState(EPS_Stand, 1, 0.0f);
    K_GUARD_END(u"KPlayerController::StopWarpThePawn")
}

int KPlayerController::S2CStartAtk(CMessageReader& record) {
    K_GUARD_BEGIN
    const int32_t length = static_cast<int32_t>(record.Remaining());
    SStartAtkRecord atk;
    if (!atk.Read(record))
        return GameMessageReceivers::DropShortPayload(u"KPlayerController::S2CStartAtk", 1, length + 8,
                                                      LeastRecordBytes<SStartAtkRecord>() + 8);
    const uint8_t kind = atk.byKind;
    const uint16_t value = atk.wValue;
    const uint64_t targetID = atk.qwTargetID;
    KPawnBase* target = GetPawnByID(targetID);
    // An unknown target, no pawn or a dead player (state 3) ends here with -1, before the pawn is
    // turned or anything is queued.
    if (!target || !m_pPawn || m_eCurPlayerState == 3) return -1;
    m_pPawn->TurnPawn(target->m_Pos, 0.0);
    // The pawn already faces the target, but the attack itself goes in as a command. It carries
    // the target's id rather than the pointer, so it does not depend on that pawn still existing
    // when it runs.
    InsertCtrlCmd(new AtkCmd(this, kind, value, targetID));
    return 0;
    K_GUARD_END(u"KPlayerController::S2CStartAtk")
}

void KPlayerController::MotionEnd(int32_t motion) {
    if ((motion == 4 || motion == 5) && m_pPawn) m_pPawn->m_bMotionHold = 1;  // stays on the last frame
}

// The run state is told last, when both m_vMoveGoal and the base class have been given the new
// point.
void KPlayerController::ChangeDest(const KVector3& point, float speed) {
    K_GUARD_BEGIN
    m_vMoveGoal = point;
    KOrvansController::ChangeDest(point, speed);
    m_PlainRunState.ChangeDest();
    K_GUARD_END(u"KPlayerController::ChangeDest")
}

void KPlayerController::StartAtk() { K_GUARD_BEGIN SetCurrentState(1, 1, 0.0f);  K_GUARD_END(u"KPlayerController::StartAtk") }

// Corrects a far-off position, plays the change, shows the notice and only then stores the flag.
// The pawn parts are skipped without a pawn, but the controller's flag is still set.
void KPlayerController::IntoFightState(const KVector3& point, int32_t fight) {
    K_GUARD_BEGIN
    KPlayerBase* pawn = m_pPawn;
    // 40000 is 200 squared, and the limit itself counts as too far. Offsets of 120 and 160 give
    // 14400 + 25600 = 40000 and move the pawn; 120 and 159 give 39681 and leave it.
    if (pawn && PlayerDistanceSq3(pawn->m_Pos, point) >= 40000.0f) {
        // Copies, so the height look-ups cannot alter the pawn's position or the caller's point.
        KVector3 here = pawn->m_Pos, there = point;
        if (pawn->m_pLevel) {
            pawn->m_pLevel->GetCollisionMapZValue(here);
            pawn->m_pLevel->GetCollisionMapZValue(there);
        }
        // The height is the mean of both places: 10 and 30 give 20. Without a level the two
        // uncorrected heights are averaged.
        const KVector3 place{point.x, point.y, (here.z + there.z) / 2.0f};
        PlacePawn(pawn, place);
    }
    if (pawn && m_eCurPlayerState == 2) pawn->SetMotion(fight ? 107 : 105, 0.0, 1, 0.1f);
    // The notice needs the old flag for its comparison, so this must stay above the assignment to
    // m_bFightState; otherwise it would never appear. Repeating the same value shows nothing.
    if (pawn && pawn->m_bMainPlayer && CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWFIGHTINFO) &&
        fight != m_bFightState && CStringInfoManager::Exists()) {
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(fight ? 56406 : 56407, text);
        SPlayerChatHooks::ShowColorCenterInfo(text, 0xFFFFFF);
    }
    m_bFightState = fight;
    // The pawn's copy, which the event/state permission table reads on
    // every question (its fight category applies while it is set).
    if (pawn) pawn->m_bFightState = fight != 0 ? 1 : 0;
    K_GUARD_END(u"KPlayerController::IntoFightState")
}

// Dropped without a trace while the current state refuses a change. Otherwise the player stands
// first and the motion is set last, so that entering the stand state cannot override it.
void KPlayerController::ServerEvent_PlayMotion(int32_t motion) {
    K_GUARD_BEGIN
    if (!m_pCurPlayerState || m_pCurPlayerState->CanChange() == 0) return;
    // The pawn's flag does not prove the class of this controller, so the cast result is tested
    // too.
    if (m_pPawn && m_pPawn->m_bMainPlayer)
        if (auto* main = dynamic_cast<KMainPlayerController*>(this)) main->StopFollow();
    SetCurrentState(2, 1, 0.0f);
    if (m_pPawn) m_pPawn->SetMotion(motion, 0.0, 1, 0.1f);
    K_GUARD_END(u"KPlayerController::ServerEvent_PlayMotion")
}

int KPlayerController::NotifyMessage(int32_t kind, int32_t value) {
    K_GUARD_BEGIN
    (void)kind;  // the notice is always of kind 19
    CMessageWriter message;
    WriteProtoHeader(message, KMainPlayerController::kGameServerRoute, eMainFuncType_UpdateInfo, 4);
    // The kind byte and three zeros fill four bytes, which puts the value at offset 4 of an
    // eight-byte body.
    message.WriteU8(19);
    message.WriteZeros(3);
    message.WriteI32(value);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerController::NotifyMessage")
}

// ---- skill use (42/1) -----------------------------------------------------------------

namespace {

// 42/1's record, whole; a slot out of range is ignored with a notice.
bool ReadPlayerSkillUse(CMessageReader& message, SPlayerSkillUseRecord& out, const char16_t* receiver) {
    if (!out.Read(message)) {
        GameMessageReceivers::DropShortPayload(receiver, 1, int32_t(message.Size()),
                                               LeastRecordBytes<SPlayerSkillUseRecord>());
        return false;
    }
    // Valid slots are 0 to 4. The check sits here so that UseSkill and StopSkill can both pass the
    // slot on without testing it again.
    if (out.head.bySlot >= 5) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kPlayerControllerLog,
                                            u"%s skill slot %d out of range, ignored\n", receiver, int32_t(out.head.bySlot));
        return false;
    }
    return true;
}

}  // namespace

// The phase byte selects the step: 0 enters the cast state, 16 the launch state, 17 starts the
// cool-down and the hunt, and 18 also ends a running cast. An unreadable record or unknown skill
// returns -1 with pawn and state untouched; an unknown phase still reaches SetSkillData.
int KPlayerController::UseSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KPlayerController::UseSkill";
    // Taken before the record is read, since SetSkillData wants the payload from its first byte.
    const uint8_t* payload = message.Current();
    const size_t payloadBytes = message.Remaining();
    SPlayerSkillUseRecord use;
    if (!ReadPlayerSkillUse(message, use, kReceiver)) return -1;
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(use.wSkillID, use.byLevel)
                                                : nullptr;
    if (!skill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPlayerControllerLog,
                                            u"%s no skill %d level %d, ignored\n", kReceiver, int32_t(use.wSkillID),
                                            int32_t(use.byLevel));
        return -1;
    }
    // The record holds tenths of a second: 25 becomes 2.5. The phase decides whether this is a
    // cast, launch or cool-down time.
    const float seconds = float(use.wTime) / 10.0f;
    // A skill that moves the pawn ends a queued walk where the pawn stands.
    const uint8_t kind = skill->bySkillKind;
    if (m_pPawn && (kind == 3 || kind == 10 || kind == 26))
        for (int32_t i = 0; i < m_vecCmd.Count(); ++i)
            if (m_vecCmd[i] && m_vecCmd[i]->GetType() == eCtrlCmd_UpdatePos) {
                // The walk stays in the queue with the pawn's own position as its goal. Only the
                // first such command is changed.
                static_cast<UpdatePosCmd*>(m_vecCmd[i])->UpateDest(m_pPawn->m_Pos.x, m_pPawn->m_Pos.y, 1, 1.0f);
                break;
            }
    // The target the slot in use was aimed at, before this phase changes it.
    uint64_t aimedAt = 0;
    if (m_pPawn && m_pPawn->m_byCurSkillEffect < 5)
        if (const SSkillSlot* current = m_pPawn->GetSkillEffect(m_pPawn->m_byCurSkillEffect))
            aimedAt = current->nTargetID;
    // The pawn plays the phase on its slot (emitter, turn, movement, results).
    if (m_pPawn) m_pPawn->SetSkillData(skill, payload, payloadBytes);
    const bool main = m_pPawn && m_pPawn->m_bMainPlayer;
    // Found only for the main player, so a non-null bar below also means that this is the main
    // player's skill.
    KOrvanTimeBarDlg* bar = m_pPawn && m_pPawn->m_bMainPlayer ? KOrvanTimeBarDlg::Find() : nullptr;
    switch (use.byPhase) {
        case 0:
            // The slot and the time first: the state's BeginState keeps them.
            m_CastState.m_bySkillSlot = use.head.bySlot;
            m_CastState.m_fTime = seconds;
            SetCurrentState(36, 1, 0.0f);
            if (bar) {
                if (skill->byBarStyle) bar->BeginBar(2, 2, seconds, 0);
                else bar->BeginBar(0, 5, seconds, 0);
                bar->SetPassTime(0.0f);
            }
            break;
        case 16:
            if (bar && skill->byLaunchBar) {
                if (skill->byBarStyle) bar->BeginBar(3, 2, seconds, 0);
                else bar->BeginBar(1, 5, seconds, 0);
                // The launch bar starts with its whole time already passed, whereas the cast bar
                // starts at 0.
                bar->SetPassTime(seconds);
            } else if (bar && !bar->IsHidden()) {
                bar->CloseBar(0);
            }
            // Set before SetCurrentState for the same reason as in phase 0.
            m_LaunchState.m_bySkillSlot = use.head.bySlot;
            m_LaunchState.m_fTime = seconds;
            SetCurrentState(37, 1, 0.0f);
            break;
        case 17:
            if (bar && skill->byLaunchBar && !bar->IsHidden()) bar->CloseBar(0);
            if (main) {
                m_pPawn->StartCoolDown(use.wSkillID, use.byLevel, seconds);
                HuntAfterSkill(*skill, aimedAt);
            }
            break;
        case 18:
            // Only a running cast is ended here, so a phase 18 that arrives in another state
            // leaves that state alone.
            if (m_eCurPlayerState == 36) {
                m_CastState.Interrupt();
                EndAction(36);
            }
            if (main) {
                if (bar && !bar->IsHidden()) bar->CloseBar(0);
                m_pPawn->StartCoolDown(use.wSkillID, use.byLevel, seconds);
                HuntAfterSkill(*skill, aimedAt);
            }
            break;
        default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerController::UseSkill")
}

// Two ways to go on attacking. If the skill continues, the pawn can attack and its target is still
// the one aimed at, the request goes out through the pawn; otherwise a hunt for the enemy pawn is
// queued, if there is one. A changed target therefore never gets the direct request.
void KPlayerController::HuntAfterSkill(const SSkillAttr& skill, uint64_t aimedAt) {
    K_GUARD_BEGIN
    if (!m_pPawn) return;
    const KPawnBase* target = m_pPawn->GetTargetPawn();
    if (skill.bEndContinue && m_pPawn->CanAttack() && target && target->GetObjectID() == aimedAt) {
        // The 64-bit id travels as two halves, low first: 0x0000000500000007 is sent as 7 and 5.
        m_pPawn->C2SLockAndHunt(3, uint32_t(aimedAt), uint32_t(aimedAt >> 32));
        return;
    }
    if (m_pPawn->m_pEnemyPawn) InsertCtrlCmd(new HuntCmd(this, m_pPawn->m_pEnemyPawn->GetObjectID()));
    K_GUARD_END(u"KPlayerController::HuntAfterSkill")
}

// Winds up a stopped skill in order: cool-down, slot, time bar, state, and last the new hunt. A
// short record or a slot out of range returns -1 before any of it.
int KPlayerController::StopSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KPlayerController::StopSkill";
    SPlayerSkillUseRecord use;
    if (!ReadPlayerSkillUse(message, use, kReceiver)) return -1;
    const float coolDown = float(use.wTime) / 10.0f;
    // A time of 0 starts no cool-down here, so a running one is not replaced; UseSkill passes its
    // time on even when it is 0.
    if (m_pPawn && coolDown > 0.0f) m_pPawn->StartCoolDown(use.wSkillID, use.byLevel, coolDown);
    const SSkillSlot* slot = m_pPawn ? m_pPawn->GetSkillEffect(use.head.bySlot) : nullptr;
    if (slot && slot->bActive) m_pPawn->FinishStoppedSkill(use.head.bySlot, use.head.byResult);
    if (m_pPawn && m_pPawn->m_bMainPlayer) {
        if (auto* main = dynamic_cast<KMainPlayerController*>(this)) main->ClearTempCmd();
        if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) bar->CloseBar(1);
    }
    if (m_eCurPlayerState == 36 || m_eCurPlayerState == 37) {
        // The id is kept because Interrupt may run code that changes the current state, and
        // EndAction must be told which one was stopped.
        const int32_t state = m_eCurPlayerState;
        if (m_pCurPlayerState) m_pCurPlayerState->Interrupt();
        EndAction(state);
    }
    if (m_pPawn) m_pPawn->m_anSkillMoveWord[0] = m_pPawn->m_anSkillMoveWord[1] = 0;
    if (m_pPawn && m_pPawn->m_bMainPlayer && m_pPawn->m_pEnemyPawn)
        InsertCtrlCmd(new HuntCmd(this, m_pPawn->m_pEnemyPawn->GetObjectID()));
    return 0;
    K_GUARD_END(u"KPlayerController::StopSkill")
}
