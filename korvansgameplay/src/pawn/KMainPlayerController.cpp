// The main player's controller: its three command slots (temporary, target,
// confirm), the frame tick, the lock-and-hunt and stop-attack messages,
// following, the operating types and the smaller events (docs/walking.md).
#include <cmath>
#include <cstring>

#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "MessageReader.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KProjector.h"
#include "pawn/FightMessages.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "skills/SkillManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int kMainControllerLog = 13;
// The windows and message of a hit.
constexpr uint16_t kIBServiceDialog = 1290;
constexpr uint16_t kTalkDialog = 512;
constexpr uint32_t kIBServiceHitMessage = 18998;
// The lock-and-hunt record behind the object id.

}  // namespace

// A command belongs to the place that holds it: the list m_vecCmd, m_pTempCmd or m_pTargetCmd.
// m_pCurCmd, m_pConfirmCmd and m_pSkillConfirmCmd only point at a command held elsewhere, so code
// that deletes a command has to clear the pointers that still name it.
KMainPlayerController::KMainPlayerController() = default;

// Only the two owning slots are deleted; m_pConfirmCmd is just forgotten, since it may name one of
// those same commands.
KMainPlayerController::~KMainPlayerController() {
    delete m_pTempCmd;
    delete m_pTargetCmd;
    m_pTempCmd = nullptr;
    m_pTargetCmd = nullptr;
    m_pConfirmCmd = nullptr;
}

int KMainPlayerController::Init() {
    K_GUARD_BEGIN
    KPlayerController::Init();
    m_RunState.Init(this);
    m_AttackState.Init(this);
    m_TalkState2.Init(this);
    if (!m_pPlayerMenu) m_pPlayerMenu = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    if (m_pClickMark && !m_pClickMark->IsDestroyed()) m_pClickMark->Destroy();
    m_pClickMark = static_cast<KEmitterActor*>(KObject::CreateObject(u"KEmitterActor"));
    if (m_pClickMark) {
        m_pClickMark->SetHide(1);
        m_pClickMark->SetupProperties();
        if (CEmitterManager::Instance()->ReferenceParticleByName(KBasicString(kClickMarkParticle), m_pClickMark))
            m_pClickMark->SetActorName(KBasicString(kClickMarkName));
        // The controller keeps its marker: it does not end with its particles.
        m_pClickMark->m_bAutoDestroy = 0;
    }
    m_bDirFollowsCamera = 1;
    ClearPressKeyBoard();
    return 0;
    K_GUARD_END(u"KMainPlayerController::Init")
}

void KMainPlayerController::Destroy() {
    K_GUARD_BEGIN
    if (m_bMovingCamera) OnEndMoveCamera();
    // The input manager may already point at another controller, so its pointer is cleared only
    // when it names this one.
    if (CInputManager::Exists() && CInputManager::Instance()->m_pController == this)
        CInputManager::Instance()->m_pController = nullptr;
    if (m_pClickMark && !m_pClickMark->IsDestroyed()) m_pClickMark->Destroy();
    m_pClickMark = nullptr;
    if (m_pNpcMenu && !m_pNpcMenu->IsDestroyed()) m_pNpcMenu->Destroy();
    m_pNpcMenu = nullptr;
    if (m_pPlayerMenu && !m_pPlayerMenu->IsDestroyed()) m_pPlayerMenu->Destroy();
    m_pPlayerMenu = nullptr;
    K_GUARD_END(u"KMainPlayerController::Destroy")
}

PlayerStateBase* KMainPlayerController::GetPlayerState(int32_t id) {
    K_GUARD_BEGIN
    if (id == 0) return &m_RunState;
    if (id == 1) return &m_AttackState;
    return KPlayerController::GetPlayerState(id);
    K_GUARD_END(u"KMainPlayerController::GetPlayerState")
}

// ---- the click marker ------------------------------------------------------------------

void KMainPlayerController::ShowClickMark(const KVector3& point) {
    K_GUARD_BEGIN
    if (!m_pClickMark) return;
    // The marker is reused from click to click: the emitter is reset, auto-destroy is switched off
    // again after the reset, and the marker is shown last, when it already stands at the new
    // point.
    m_pClickMark->ResetEmitter();
    m_pClickMark->m_bAutoDestroy = 0;
    m_pClickMark->SetPosition(point);
    m_pClickMark->SetHide(0);
    K_GUARD_END(u"KMainPlayerController::ShowClickMark")
}

void KMainPlayerController::HideClickMark() {
    K_GUARD_BEGIN
    if (m_pClickMark) m_pClickMark->SetHide(1);
    K_GUARD_END(u"KMainPlayerController::HideClickMark")
}

void KMainPlayerController::RenderClickMark(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    if (!m_pClickMark || m_pClickMark->IsDestroyed() || m_pClickMark->m_bHide) return;
    m_pClickMark->Render(viewport, lights, 0);
    K_GUARD_END(u"KMainPlayerController::RenderClickMark")
}

// ---- slots ------------------------------------------------------------------------------

void KMainPlayerController::EndSlot(ControllerCmdBase*& slot, bool interrupt) {
    K_GUARD_BEGIN
    ControllerCmdBase* command = slot;
    if (!command) return;
    // The slot is emptied before Interrupt and Exit run. Should either of them lead back here, the
    // slot is already null and the command is not deleted a second time.
    slot = nullptr;
    if (m_pCurCmd == command) m_pCurCmd = nullptr;
    if (m_pConfirmCmd == command) m_pConfirmCmd = nullptr;
    // The flag is true when a command is cut short from outside and false when it finished or was
    // refused; Exit runs in both cases.
    if (interrupt) command->Interrupt();
    // A skill command's Exit ends its ground-target confirmation (cursor
    // and operating type) while the confirmation still names it.
    command->Exit();
    if (m_pSkillConfirmCmd == command) {
        m_pSkillConfirmCmd = nullptr;
        m_pSkillConfirmData = nullptr;
    }
    delete command;
    K_GUARD_END(u"KMainPlayerController::EndSlot")
}

void KMainPlayerController::DropSlot(ControllerCmdBase*& slot) { K_GUARD_BEGIN EndSlot(slot, false);  K_GUARD_END(u"KMainPlayerController::DropSlot") }

// Takes ownership of the command on every path: it ends up in the list, in a slot, or deleted, so
// callers must not use it afterwards. The result is -1 for a null or refused command or an append
// that could not start, and 0 otherwise, even when a temporary or target command failed to start.
int KMainPlayerController::InsertCtrlCmd(ControllerCmdBase* command) {
    K_GUARD_BEGIN
    if (!command) return -1;
    const uint8_t flags = command->Init();
    if (flags == kQueueRefuse) {
        delete command;
        return -1;
    }
    if (flags == kQueueDone) {
        delete command;
        return 0;
    }
    const uint8_t kind = flags & 0x0F;
    // A slot holds a single command, so a new target or temporary command ends the one before it
    // even without an end flag.
    if (m_pTargetCmd && ((flags & kQueueEndTarget) || kind == kQueueTarget)) EndSlot(m_pTargetCmd, true);
    if (m_pTempCmd && ((flags & kQueueEndTemporary) || kind == kQueueTemporary)) EndSlot(m_pTempCmd, true);
    if (m_vecCmd.Count() > 0 && (flags & kQueueEndAll)) {
        while (m_vecCmd.Count() > 0) {
            ControllerCmdBase* old = m_vecCmd[0];
            m_vecCmd.EraseAt(0);
            if (m_pConfirmCmd == old) m_pConfirmCmd = nullptr;
            old->Interrupt();
            old->Exit();
            delete old;
        }
        m_pCurCmd = nullptr;
    }
    switch (kind) {
        case kQueueAppend:
            // Only the first command of an empty list is started here. If NeedQue is nonzero,
            // Execute is not called and the command merely becomes current; with others ahead of
            // it, it is just appended.
            if (m_vecCmd.Count() == 0) {
                if (NeedQue() || command->Execute()) {
                    m_pCurCmd = command;
                } else {
                    command->Exit();
                    delete command;
                    return -1;
                }
            }
            m_vecCmd.PushBack(command);
            return 0;
        case kQueueTemporary:
            m_pTempCmd = command;
            if (m_vecCmd.Count() > 0) return 0;
            if (NeedQue() == 0 && command->Execute() == 0) {
                if (m_pConfirmCmd == command) m_pConfirmCmd = nullptr;
                command->Exit();
                if (m_pTempCmd == command) m_pTempCmd = nullptr;
                delete command;
                return 0;
            }
            m_pCurCmd = command;
            return 0;
        case kQueueTarget:
            m_pTargetCmd = command;
            // The target command comes last: it starts at once only with an empty list, a zero
            // NeedQue and no temporary command. Otherwise it waits in its slot, so 0 means taken,
            // not running.
            if (m_vecCmd.Count() > 0 || NeedQue() || m_pTempCmd) return 0;
            if (command->Execute()) {
                // Execute may have emptied or replaced the slot, so the slot is compared again
                // before the command is made current.
                if (m_pTargetCmd == command) m_pCurCmd = command;
            } else {
                command->Exit();
                if (m_pTargetCmd == command) m_pTargetCmd = nullptr;
                delete command;
            }
            return 0;
        default:
            // No holder takes a command of another kind: it ends here.
            command->Exit();
            delete command;
            return 0;
    }
    K_GUARD_END(u"KMainPlayerController::InsertCtrlCmd")
}

int KMainPlayerController::ExecuteCmd() {
    K_GUARD_BEGIN
    if (m_vecCmd.Count() > 0 && m_pCurCmd && m_pCurCmd->Execute() != 1) {
        // A current command that no longer executes costs the list its head, and GetNextCmd looks
        // for a successor. A nonzero NeedQue also counts as busy, so the slots below are not tried
        // then.
        DeleteHead(true);
        if (GetNextCmd() == 1 || NeedQue()) return 1;
    }
    if (m_pTempCmd) {
        if (m_pTempCmd->Execute() == 1) return 1;
        DropSlot(m_pTempCmd);
    }
    if (m_pTargetCmd) {
        if (m_pTargetCmd->Execute() == 1) {
            if (!m_pCurCmd) m_pCurCmd = m_pTargetCmd;
            return 1;
        }
        DropSlot(m_pTargetCmd);
    }
    return 0;
    K_GUARD_END(u"KMainPlayerController::ExecuteCmd")
}

// Picks the next command in a fixed order: the base class's choice, the temporary slot, then the
// target slot. A slot whose command will not execute is freed on the way: with a refusing
// temporary and a willing target command, the first is deleted, the second becomes current and the
// result is 1.
int KMainPlayerController::GetNextCmd() {
    K_GUARD_BEGIN
    if (KOrvansController::GetNextCmd()) return 1;
    if (m_pTempCmd) {
        if (m_pTempCmd->Execute()) {
            m_pCurCmd = m_pTempCmd;
            return 1;
        }
        DropSlot(m_pTempCmd);
    }
    if (m_pTargetCmd) {
        if (m_pTargetCmd->Execute()) {
            m_pCurCmd = m_pTargetCmd;
            return 1;
        }
        DropSlot(m_pTargetCmd);
    }
    return 0;
    K_GUARD_END(u"KMainPlayerController::GetNextCmd")
}

// ClearSkillCmd has to come first, because it calls Interrupt and Exit on the command awaiting a
// ground target, and that command may sit in one of the slots deleted further down.
void KMainPlayerController::ClearCmd() {
    K_GUARD_BEGIN
    ClearSkillCmd();
    // A follow command is ended in full through EndSlot; whatever else the slots hold is deleted
    // without Interrupt or Exit.
    StopFollow();
    if (m_pCurCmd == m_pTargetCmd || m_pCurCmd == m_pTempCmd) m_pCurCmd = nullptr;
    delete m_pTargetCmd;
    delete m_pTempCmd;
    m_pTargetCmd = nullptr;
    m_pTempCmd = nullptr;
    m_pConfirmCmd = nullptr;
    KOrvansController::ClearCmd();
    K_GUARD_END(u"KMainPlayerController::ClearCmd")
}

// Frees the temporary command without Interrupt or Exit and starts no successor. EndSlot and
// DropSlot are the ways that run Exit.
void KMainPlayerController::ClearTempCmd() {
    K_GUARD_BEGIN
    if (!m_pTempCmd) return;
    if (m_pCurCmd == m_pTempCmd) m_pCurCmd = nullptr;
    if (m_pConfirmCmd == m_pTempCmd) m_pConfirmCmd = nullptr;
    delete m_pTempCmd;
    m_pTempCmd = nullptr;
    K_GUARD_END(u"KMainPlayerController::ClearTempCmd")
}

// Ends the commands aimed at this pawn, in the list and in both slots. A successor or state 2 is
// chosen only if the running command was among them; removing a waiting one leaves the current
// action alone.
void KMainPlayerController::ClearTargetCmd(KPawnBase* pawn) {
    K_GUARD_BEGIN
    bool removedCurrent = false;
    // The walk goes from the back so that erasing an entry does not shift those still to be looked
    // at. The index is checked again because Interrupt or Exit of a removed command may have
    // shortened the list.
    for (int32_t i = m_vecCmd.Count() - 1; i >= 0; --i) {
        if (i >= m_vecCmd.Count()) continue;
        ControllerCmdBase* command = m_vecCmd[i];
        if (command->IsTargetPawn(pawn) != 1) continue;
        m_vecCmd.EraseAt(i);
        if (m_pCurCmd == command) {
            m_pCurCmd = nullptr;
            removedCurrent = true;
        }
        if (m_pConfirmCmd == command) m_pConfirmCmd = nullptr;
        command->Interrupt();
        command->Exit();
        delete command;
    }
    for (ControllerCmdBase** slot : {&m_pTargetCmd, &m_pTempCmd}) {
        if (!*slot || (*slot)->IsTargetPawn(pawn) != 1) continue;
        // Noted before EndSlot, which clears m_pCurCmd and would hide that this was the running
        // command.
        if (m_pCurCmd == *slot) removedCurrent = true;
        EndSlot(*slot, true);
    }
    if (removedCurrent && GetNextCmd() != 1 && NeedQue() == 0) SetCurrentState(2, 1, 0.0f);
    K_GUARD_END(u"KMainPlayerController::ClearTargetCmd")
}

// Makes the command the single one awaiting an answer and returns its serial, which S2CStopAtk
// later hands to ConfirmCmd. A null command returns 0, and the counter passes over 0, so a real
// serial cannot be mistaken for that. An older waiting command is ended and deleted here.
int16_t KMainPlayerController::SetConfirmCmd(ControllerCmdBase* command) {
    K_GUARD_BEGIN
    if (!command) return 0;
    if (ControllerCmdBase* old = m_pConfirmCmd) {
        m_pConfirmCmd = nullptr;
        if (m_pCurCmd == old) m_pCurCmd = nullptr;
        if (m_pTempCmd == old) m_pTempCmd = nullptr;
        else if (m_pTargetCmd == old) m_pTargetCmd = nullptr;
        // Whichever holder owned the old command must let go of it before the delete, or it would
        // keep a dangling pointer.
        for (int32_t i = 0; i < m_vecCmd.Count(); ++i)
            if (m_vecCmd[i] == old) {
                m_vecCmd.EraseAt(i);
                break;
            }
        old->Interrupt();
        old->Exit();
        delete old;
    }
    // 16 bits that skip 0: after 32767 comes -32768, after -1 comes 1.
    const uint16_t next = uint16_t(uint16_t(m_wConfirmSerial) + 1u);
    m_wConfirmSerial = next == 0 ? int16_t(1) : int16_t(next);
    m_pConfirmCmd = command;
    return m_wConfirmSerial;
    K_GUARD_END(u"KMainPlayerController::SetConfirmCmd")
}

// Only stops the waiting; the command itself stays in its holder. A command that is not the
// waiting one changes nothing and gets 0.
int KMainPlayerController::ClearConfirmCmd(ControllerCmdBase* command) {
    K_GUARD_BEGIN
    if (!command || command != m_pConfirmCmd) return 0;
    m_pConfirmCmd = nullptr;
    return 1;
    K_GUARD_END(u"KMainPlayerController::ClearConfirmCmd")
}

// ---- frame -----------------------------------------------------------------------------

void KMainPlayerController::Tick(double dt) {
    K_GUARD_BEGIN
    KPlayerBase* pawn = m_pPawn;
    if (!pawn || !pawn->m_pLevel) return;
    s_dKeyMoveClock += dt;
    PollKeyBoardDir();
    TickKeyboard(dt);
    // A hidden marker is not ticked. If the marker turns out destroyed, the pointer is dropped and
    // ShowClickMark does nothing until Init makes a new one.
    if (m_pClickMark && !m_pClickMark->m_bHide) {
        m_pClickMark->Tick(dt);
        if (m_pClickMark->IsDestroyed()) m_pClickMark = nullptr;  // ended by something else: forgotten
    }
    if (ControllerCmdBase* current = m_pCurCmd) {
        current->Process(dt);
        // Process may replace or delete the current command. The pointer is therefore compared
        // first, and m_bDone is read only while the same command is still current.
        if (m_pCurCmd == current && current->m_bDone) {
            m_pCurCmd = nullptr;
            if (m_vecCmd.Count() > 0 && m_vecCmd[0] == current) {
                current->Exit();
                m_vecCmd.EraseAt(0);
                if (m_pConfirmCmd == current) m_pConfirmCmd = nullptr;
                delete current;
            } else if (m_pTargetCmd == current) {
                DropSlot(m_pTargetCmd);
            } else if (m_pTempCmd == current) {
                DropSlot(m_pTempCmd);
            }
            if (GetNextCmd() == 0) {
                // The sitting request goes out before the state changes: after SetCurrentState the
                // player would no longer count as seated, and ClientEvent_Sitdown would ask to sit
                // down instead.
                if (m_eCurPlayerState == kStateSitDown) ClientEvent_Sitdown(0);
                SetCurrentState(2, 1, 0.0f);
            }
        }
    }
    if (m_pCurPlayerState) m_pCurPlayerState->Process(&dt);
    K_GUARD_END(u"KMainPlayerController::Tick")
}

// ---- movement --------------------------------------------------------------------------

void KMainPlayerController::ChangeDest(const KVector3& point, float speed) {
    K_GUARD_BEGIN
    (void)speed;
    m_vMoveGoal = point;
    m_RunState.ChangeDest();
    K_GUARD_END(u"KMainPlayerController::ChangeDest")
}

void KMainPlayerController::PawnMove(const KVector3& point, uint8_t range, float speed) {
    K_GUARD_BEGIN
    (void)range;
    KPlayerBase* pawn = m_pPawn;
    if (!pawn) return;
    ShowClickMark(point);
    if (KWindowManager::Exists()) KWindowManager::Instance()->SetFocus(nullptr);
    if (g_bConnectToServer) {
        // One walk clears only one of the two flags. With both set, the first PawnMove drops
        // kFlagLockedEnemy and the enemy, and kFlagApproach goes with the next one.
        if (m_dwPlayerFlags & kFlagLockedEnemy) {
            m_dwPlayerFlags &= ~kFlagLockedEnemy;
            if (KPawnBase* enemy = pawn->m_pEnemyPawn) {
                pawn->SetEnemyPawn(nullptr);
                // The target keeps its mark as the target, no longer as the enemy.
                if (enemy == pawn->GetTargetPawn()) pawn->SetDisplayMark1(enemy);
            }
        } else {
            m_dwPlayerFlags &= ~kFlagApproach;
        }
    }
    pawn->SetDestPosition(point);
    m_vMoveGoal = point;
    // State 0 is the run state. If it is already active it is not entered again; only its goal
    // changes.
    if (m_eCurPlayerState != 0) SetCurrentState(0, 1, 0.0f);
    else ChangeDest(point, speed);
    K_GUARD_END(u"KMainPlayerController::PawnMove")
}

void KMainPlayerController::StartAtk() {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, kMainControllerLog,
                                        u"KMainPlayerController::StartAtk the main player attacks by commands only\n");
    K_GUARD_END(u"KMainPlayerController::StartAtk")
}

void KMainPlayerController::HoldLastFrame(int32_t motion) {
    K_GUARD_BEGIN
    if (!m_pPawn) return;
    // The hold is set before the lookup, so it stays in force even if the motion has no name or no
    // frame count; only the jump to the last frame is then left out.
    m_pPawn->m_bMotionHold = 1;
    KBasicString name;
    uint16_t frames = 0;
    if (m_pPawn->GetMotionName(motion, name) && m_pPawn->GetMotionDefaultFrameNum(name, frames) && frames)
        m_pPawn->SetKeyFrame(float(frames));
    K_GUARD_END(u"KMainPlayerController::HoldLastFrame")
}

void KMainPlayerController::MotionEnd(int32_t motion) {
    K_GUARD_BEGIN
    if (motion == 4 || motion == 5) HoldLastFrame(motion);
    K_GUARD_END(u"KMainPlayerController::MotionEnd")
}

// Outside state 3 the end of a motion is passed to the current state. In state 3 the state is not
// told: kinds 4 and 5 freeze on the last frame and the rest is ignored.
void KMainPlayerController::ClientEvent_PlayMotionEndingFun(int32_t kind, int32_t motion) {
    K_GUARD_BEGIN
    if (m_eCurPlayerState != 3) {
        if (m_pCurPlayerState) m_pCurPlayerState->OnMotionEnd(kind, nullptr);
        return;
    }
    (void)motion;
    if (kind == 4 || kind == 5) HoldLastFrame(kind);
    K_GUARD_END(u"KMainPlayerController::ClientEvent_PlayMotionEndingFun")
}

int KMainPlayerController::ClientEvent_Sitdown(uint8_t sitStyle) {
    K_GUARD_BEGIN
    if (m_eCurPlayerState == 3 || !m_pPawn || !m_pPawn->CheckIsLegalCommand(14)) return 0;
    ClearSkillCmd();
    const bool seated = m_eCurPlayerState == kStateSitDown;
    const uint8_t style = m_SitdownState.m_bySitType;
    // Chooses between getting up and sitting. Seated in style 1, any request gives SendSitdown(0,
    // 0). Seated in style 2, a request for 2 does the same, while a request for 3 sends (1, 3) and
    // changes the style. A player who is not seated sends 1 with the style asked for.
    if (seated && (style == 0 || style == 1 || style == sitStyle)) return SendSitdown(0, 0);
    return SendSitdown(1, sitStyle);
    K_GUARD_END(u"KMainPlayerController::ClientEvent_Sitdown")
}

// ---- server messages -------------------------------------------------------------------

int KMainPlayerController::S2CStopAtk(CMessageReader& record) {
    K_GUARD_BEGIN
    const int32_t length = static_cast<int32_t>(record.Remaining());
    SStopAtkRecord stop;
    if (!stop.Read(record))
        return GameMessageReceivers::DropShortPayload(u"KMainPlayerController::S2CStopAtk", 2, length + 8,
                                                      LeastRecordBytes<SStopAtkRecord>() + 8);
    const uint8_t result = stop.byResult;
    const uint16_t serial = stop.wSerial;
    const uint64_t attackerID = stop.qwAttackerID;
    KPawnBase* attacker = GetPawnByID(attackerID);
    if (!attacker) return -1;
    // The whole list is ended, whatever its commands aim at; the target slot below is spared
    // unless it holds a hunt for this attacker.
    while (m_vecCmd.Count() > 0) {
        ControllerCmdBase* old = m_vecCmd[0];
        m_vecCmd.EraseAt(0);
        if (m_pCurCmd == old) m_pCurCmd = nullptr;
        if (m_pConfirmCmd == old) m_pConfirmCmd = nullptr;
        old->Interrupt();
        old->Exit();
        delete old;
    }
    if (m_pTargetCmd && m_pTargetCmd->GetType() == eCtrlCmd_Hunt && m_pTargetCmd->IsTargetPawn(attacker))
        EndSlot(m_pTargetCmd, true);
    if (ControllerCmdBase* waiting = m_pConfirmCmd) {
        // The waiting command decides by the serial whether this answer is meant for it. If not,
        // it goes on waiting.
        if (waiting->ConfirmCmd(serial) == 1) {
            m_pConfirmCmd = nullptr;
            if (result == 0) {
                // The server refused the walk: the waiting command ends
                // without walking and the player stands.
                if (m_pTempCmd == waiting) DropSlot(m_pTempCmd);
                else if (m_pTargetCmd == waiting) DropSlot(m_pTargetCmd);
                if (ExecuteCmd() == 0) SetCurrentState(2, 1, 0.0f);
            }
        }
    }
    // State 1 is the attack state and moves on here, to the next command or to state 2. In another
    // state a nonzero NeedQue leaves the current action running.
    if (NeedQue() && m_eCurPlayerState != 1) return 0;
    if (GetNextCmd() != 1) SetCurrentState(2, 1, 0.0f);
    return 0;
    K_GUARD_END(u"KMainPlayerController::S2CStopAtk")
}

int KMainPlayerController::S2CLockAndHunt(CMessageReader& payload) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KMainPlayerController::S2CLockAndHunt";
    const int32_t length = static_cast<int32_t>(payload.Size());
    SLockAndHuntRecord lock;
    if (!lock.Read(payload))
        return GameMessageReceivers::DropShortPayload(kReceiver, 0, length, LeastRecordBytes<SLockAndHuntRecord>());
    const uint8_t mode = lock.byMode;
    const uint64_t lockedID = lock.qwLockedID, ownTarget = lock.qwLockedTargetID;
    const int32_t hp = lock.nHP, maxHP = lock.nMaxHP, mp = lock.nMP, maxMP = lock.nMaxMP;
    const float x = lock.fX, y = lock.fY;
    // Checked before anything on the pawn changes. An infinite coordinate would pass the distance
    // test below and send the pawn there, while a NaN would fail that test silently.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kMainControllerLog,
                                            u"KMainPlayerController::S2CLockAndHunt position not a number, dropped\n");
        return -1;
    }
    KPawnBase* locked = GetPawnByID(lockedID);
    if (!locked) return 1;
    int32_t hw = 0, hh = 0;
    locked->GetMapHalfSize(hw, hh);
    // The message's x and y are reduced by the pawn's half sizes to give its position. The height
    // is the pawn's own, so dz is 0 and only the flat distance counts.
    const KVector3 place{x - float(hw), y - float(hh), locked->m_Pos.z};
    const float dx = place.x - locked->m_Pos.x, dy = place.y - locked->m_Pos.y, dz = place.z - locked->m_Pos.z;
    // Small differences are left alone so the pawn does not jump; 3600 is 60 squared. With equal
    // y, a pawn at x 100 and a place at 150 give 2500 and it stays; at 160 the sum is 3600 and it
    // is moved.
    if (dx * dx + dy * dy + dz * dz >= 3600.0f) PlacePawn(locked, place);
    auto* player = dynamic_cast<KPlayerBase*>(locked);
    locked->SetHP(hp);
    locked->SetMaxHP(maxHP);
    if (player) player->SetMP(mp);
    else if (auto* npc = dynamic_cast<KNPCBase*>(locked)) npc->SetMP(mp);
    locked->SetMaxMP(maxMP);
    if (player) player->SetTargetPawnByRid(ownTarget);
    else locked->SetEnemyPawnByRid(ownTarget);
    // Mode 3 alone starts the hunt; with other modes the record only refreshes position, values
    // and target. The click events ask for mode 3 on a repeated click.
    if (mode == 3) {
        HideClickMark();
        InsertCtrlCmd(new HuntCmd(this, lockedID));
    }
    return 0;
    K_GUARD_END(u"KMainPlayerController::S2CLockAndHunt")
}

// ---- following -------------------------------------------------------------------------

void KMainPlayerController::StartFollow(uint64_t targetId) {
    K_GUARD_BEGIN
    if (m_pPawn && targetId == m_pPawn->GetObjectID()) return;
    // An active follow is turned to the new target in place, without a new command and without the
    // legality check below.
    if (m_pTargetCmd && m_pTargetCmd->GetType() == eCtrlCmd_Follow) {
        static_cast<FollowCmd*>(m_pTargetCmd)->m_TargetID = targetId;
        return;
    }
    if (m_pPawn && !m_pPawn->CheckIsLegalCommand(12)) return;
    InsertCtrlCmd(new FollowCmd(this, targetId));
    K_GUARD_END(u"KMainPlayerController::StartFollow")
}

void KMainPlayerController::StopFollow() {
    K_GUARD_BEGIN
    if (m_pTargetCmd && m_pTargetCmd->GetType() == eCtrlCmd_Follow) EndSlot(m_pTargetCmd, true);
    K_GUARD_END(u"KMainPlayerController::StopFollow")
}

uint64_t KMainPlayerController::GetFollowTargetUID() {
    K_GUARD_BEGIN
    if (m_pTargetCmd && m_pTargetCmd->GetType() == eCtrlCmd_Follow) return static_cast<FollowCmd*>(m_pTargetCmd)->m_TargetID;
    return 0;
    K_GUARD_END(u"KMainPlayerController::GetFollowTargetUID")
}

// ---- skill ground targets and operating types ------------------------------------------

int KMainPlayerController::UseSkill(uint16_t skillId, uint8_t level, int32_t option) {
    K_GUARD_BEGIN
    auto* player = dynamic_cast<KPlayerBase*>(m_pPawn);
    const KPawnBase* target = player ? player->GetTargetPawn() : nullptr;
    auto* command = new UseSkillCmd(this, skillId, level, option, target ? target->GetObjectID() : 0);
    // The old ground-target confirmation ends before the new command goes in. The other way round,
    // this call could end a confirmation that the new command had just opened.
    ClearSkillCmd();
    return InsertCtrlCmd(command);
    K_GUARD_END(u"KMainPlayerController::UseSkill")
}

void KMainPlayerController::ConfirmSkillTarget(ControllerCmdBase* command, const SSkillAttr* skill) {
    K_GUARD_BEGIN
    m_pSkillConfirmCmd = command;
    // Set before SetControllerType, because BeginType reads the radius from this record; with null
    // there the projected area would have size 0.
    m_pSkillConfirmData = skill;
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(6);
    SetControllerType(kTypeSkillTarget);
    K_GUARD_END(u"KMainPlayerController::ConfirmSkillTarget")
}

void KMainPlayerController::ClearSkillConfirm(ControllerCmdBase* command) {
    K_GUARD_BEGIN
    if (!command || command != m_pSkillConfirmCmd) return;
    m_pSkillConfirmCmd = nullptr;
    m_pSkillConfirmData = nullptr;
    // Cursor and type are restored only while the skill type is still active, so a type chosen
    // since then is kept.
    if (m_nControllerType == kTypeSkillTarget) {
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(uint8_t(m_nCursorType));
        SetControllerType(kTypeNormal);
    }
    K_GUARD_END(u"KMainPlayerController::ClearSkillConfirm")
}

int KMainPlayerController::ClearSkillCmd() {
    K_GUARD_BEGIN
    ControllerCmdBase* command = m_pSkillConfirmCmd;
    if (!command) return 0;
    command->Interrupt();
    command->Exit();
    // If the cancelled command was the running one, the held commands are tried again, with state
    // 2 as the fallback when nothing runs.
    if (m_pCurCmd == command && ExecuteCmd() == 0) SetCurrentState(2, 1, 0.0f);
    m_pSkillConfirmCmd = nullptr;
    m_pSkillConfirmData = nullptr;
    return 1;
    K_GUARD_END(u"KMainPlayerController::ClearSkillCmd")
}

int KMainPlayerController::SetControllerType(uint32_t type) {
    K_GUARD_BEGIN
    if (type == m_nControllerType) return 0;
    // The old type is undone before the new one begins, so a projector switched off by one is not
    // lost to the other. m_nControllerType still holds the old type during both calls.
    EndType(m_nControllerType);
    BeginType(type);
    m_nControllerType = type;
    return 1;
    K_GUARD_END(u"KMainPlayerController::SetControllerType")
}

void KMainPlayerController::BeginType(uint32_t type) {
    K_GUARD_BEGIN
    if (type != kTypeSkillTarget) return;
    // The area radius is a byte of the waiting skill's record.
    const float size = m_pSkillConfirmData ? 2.0f * float(m_pSkillConfirmData->byRange1) : 0.0f;
    // The size is a diameter: a byRange1 of 8 gives 16. It is kept with the flag even if the level
    // has no projector to show it.
    m_bProjectorOn = 1;
    m_fProjectorSize = size;
    KLevelBase* level = m_pPawn ? m_pPawn->m_pLevel : nullptr;
    if (level && level->m_pProjector) level->m_pProjector->Enable(KBasicString(kSkillTargetTexture), size, 1, 1, nullptr);
    K_GUARD_END(u"KMainPlayerController::BeginType")
}

void KMainPlayerController::EndType(uint32_t type) {
    K_GUARD_BEGIN
    if (type != kTypeSkillTarget) return;
    m_bProjectorOn = 0;
    KLevelBase* level = m_pPawn ? m_pPawn->m_pLevel : nullptr;
    if (level && level->m_pProjector) level->m_pProjector->Disable();
    K_GUARD_END(u"KMainPlayerController::EndType")
}

// ---- events ----------------------------------------------------------------------------

void KMainPlayerController::BeHitCmd() {
    K_GUARD_BEGIN
    if (m_vecCmd.Count() > 0) return;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    switch (m_eCurPlayerState) {
        case kStateIBService: {
            KDialogBase* service = windows ? windows->GetDialog(kIBServiceDialog) : nullptr;
            // A window that does not exist counts as closed, so the notice and the message come in
            // both cases; while it shows, neither does.
            if (!service || service->IsHidden()) {
                NotifyMessage(19, 0);
                if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kIBServiceHitMessage);
            }
            break;
        }
        case 7: {
            KDialogBase* talk = windows ? windows->GetDialog(kTalkDialog) : nullptr;
            if (talk && !talk->IsHidden()) windows->ShowDialog(1, kTalkDialog, 0);
            if (m_pPawn) m_pPawn->ToggleNpcFuncView(4, 0x70, 0);
            break;
        }
        case kStateSitDown:
            // Passing the current style makes ClientEvent_Sitdown see a request for the same
            // style, which it answers with SendSitdown(0, 0) to get up.
            ClientEvent_Sitdown(m_SitdownState.m_bySitType);
            SetCurrentState(2, 1, 0.0f);
            break;
        default: break;
    }
    if (CItemManager::Exists() && CItemManager::Instance()->IsBlockNonStateItem())
        CItemManager::Instance()->SetBlockNonStateItem(0);
    K_GUARD_END(u"KMainPlayerController::BeHitCmd")
}

void KMainPlayerController::SpellAttrit() {
    K_GUARD_BEGIN
    auto* player = dynamic_cast<KPlayerBase*>(GetPawn());
    const float v = player ? player->m_fSpellAttritRate : 0.0f;
    if (m_eCurPlayerState == 36) {
        float t = m_CastState.m_fTime - v;
        if (t <= v) t = 0.0f;
        m_CastState.m_fTime = t;
    } else if (m_eCurPlayerState == 37 && m_LaunchState.m_bLaunchBar) {
        // Only a launch with its bar is set back, and not below 0: a time of 0.3 with a rate of
        // 0.5 gives 0.
        const float t = m_LaunchState.m_fTime - v;
        m_LaunchState.m_fTime = t < 0.0f ? 0.0f : t;
    }
    K_GUARD_END(u"KMainPlayerController::SpellAttrit")
}

int KMainPlayerController::IsPressKeyBoardDir() const {
    K_GUARD_BEGIN
    return m_bKeyDir[0] || m_bKeyDir[1] || m_bKeyDir[2] || m_bKeyDir[3] ? 1 : 0;
    K_GUARD_END(u"KMainPlayerController::IsPressKeyBoardDir")
}

void KMainPlayerController::ClearPressKeyBoard() {
    K_GUARD_BEGIN
    for (int32_t& held : m_bKeyDir) held = 0;
    for (int32_t& held : m_bCameraKey) held = 0;
    K_GUARD_END(u"KMainPlayerController::ClearPressKeyBoard")
}
