/*
 * Turns server records and motion events into what an NPC pawn does next. Handlers that touch the
 * pawn fetch it through GetPawn and stop when it is null. Data for a single state, such as the
 * idle timer, the death timer or the moving motion, is written into the state members for those
 * states to use. A skill use goes from the record to the skill table, then to a queued motion
 * command or back to idle.
 */
#include "pawn/KAIController.h"

#include "ui/KWindowManager.h"

#include <cstring>

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "MessageReader.h"
#include "pawn/FightMessages.h"
#include "pawn/KNPCBase.h"
#include "skills/SkillManager.h"

KPawnBase* KAIController::GetPawn() { return m_pPawn; }

// A pawn that is not a KNPCBase leaves m_pPawn null, because the cast fails; the handlers below
// then find no pawn and stop.
void KAIController::SetPawn(KPawnBase* pawn) { m_pPawn = dynamic_cast<KNPCBase*>(pawn); }

int KAIController::S2CSpawnMove(CMessageReader& record) {
    K_GUARD_BEGIN
    CMessageReader idle = record;
    // The base handler gets the caller's reader, while the copy taken above keeps its own place at
    // the start of the record. The copy's third byte is the idle time: bytes 7, 0, 12 set the
    // timer to 12.0 seconds. The timer stays as it was unless the copy still reports Ok after the
    // three reads.
    const int result = KOrvansController::S2CSpawnMove(record);
    uint8_t skip = 0, idleSeconds = 0;
    idle.ReadU8(skip);
    idle.ReadU8(skip);
    idle.ReadU8(idleSeconds);
    if (idle.Ok()) m_IdleState.m_fTimer = static_cast<float>(idleSeconds);
    return result;
    K_GUARD_END(u"KAIController::S2CSpawnMove")
}

void KAIController::MotionEnd(int32_t motion) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!pawn) return;
    if (motion == 4 || motion == 5) {
        pawn->m_bMotionHold = 1;            // stays on the last frame
        pawn->m_bEmitterStateLocked = 1;    // attached emitters stay as they are
        m_DeadState.m_fTimer = 0.5f;
        pawn->ReleaseResource();
    } else if (motion == 105 || motion == 106) {
        m_IdleState.NextMotion();
    }
    K_GUARD_END(u"KAIController::MotionEnd")
}

void KAIController::IntoFightState(const KVector3& point, int32_t fight) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!pawn) return;
    const int32_t motion = fight ? 108 : 109;
    double t = 0.0, track = 0.0;
    // The track time is stretched by the pawn's x scale: 1.2 at scale 1.5 gives t = 1.8, so
    // SetMotion below receives 1.7.
    if (pawn->GetMotionDefaultTrackTime(motion, track)) t = pawn->m_vScaleSize.x * track;
    // Stored even when the pawn is not moving, so that the move state holds the right motion
    // later. The motion on screen changes here only if UpdatePos is the current state.
    m_UpdatePosState.m_nMotionID = motion;
    if (GetCurrentState() == ePawnState_UpdatePos) {
        if (fight) pawn->SetMotion(108, t - 0.1, 1, 0.1f);
        else if (pawn->m_nDefaultMotionEndEvent != 109) pawn->SetMotion(109, t - 0.1, 1, 0.1f);
    }
    // The base speed only: the speed the pawn runs at is the server's
    // (its speed information), which fight does not change.
    if (auto* npc = dynamic_cast<KNPCBase*>(pawn))
        npc->m_fBaseSpeed = static_cast<float>(fight ? npc->m_wFightSpeed : npc->m_wWalkSpeed);
    KOrvansController::IntoFightState(point, fight);
    K_GUARD_END(u"KAIController::IntoFightState")
}

int KAIController::UseSkill(CMessageReader& record) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kReceiver = u"KAIController::UseSkill";
    // Length and start are taken before Read moves the reader on, because SetSkillData is given
    // the whole raw record.
    const int32_t length = static_cast<int32_t>(record.Remaining());
    const uint8_t* payload = record.Current();
    SNpcSkillUseRecord use;
    if (!use.Read(record)) return GameMessageReceivers::DropShortPayload(kReceiver, 1, length, kSkillRecordSize);
    // Byte 10 is the skill's slot for the pawn; the held motion keeps it as
    // its second motion byte.
    const uint8_t secondMotion = use.head.bySlot, level = use.byLevel, phase = use.byPhase;
    const uint16_t skillId = use.wSkillID, coolDown = use.wTime;
    const float x = use.fX, y = use.fY;
    KPawnBase* pawn = GetPawn();
    if (!pawn) return -1;
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
    if (!skill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KAIController::UseSkill skill %d level %d is not in the skill table, "
                                            u"use dropped\n",
                                            static_cast<int32_t>(skillId), static_cast<int32_t>(level));
        return -1;
    }
    // The record carries only x and y, so the height is the pawn's own.
    const KVector3 point{x, y, pawn->m_Pos.z};
    pawn->SetSkillData(skill, payload, size_t(length));
    if (phase == 0 || phase == 16) {
        ClearCmd();
        auto* command = new MotionCmd(this, MotionCmd::kHeldSkillMotion);
        // The record's motion word: the cast motion in its low byte, the
        // release motion in its high byte.
        command->m_byMotion = static_cast<uint8_t>(phase == 0 ? (skill->wMotionID & 0xFF) : (skill->wMotionID >> 8));
        command->m_bySecondMotion = secondMotion;
        command->m_vPoint = point;
        command->m_dwAtkValue = 0;
        command->m_bSkill = 1;
        InsertCtrlCmd(command);
    } else if (phase == 17 || phase == 18) {
        SetCurrentState(ePawnState_Idle, 1, 0.0f);
    }
    // Reached for every phase, including those that neither queue a motion nor change the state.
    AfterUseSkill(skill, phase, coolDown);
    return 0;
    K_GUARD_END(u"KAIController::UseSkill")
}
