// The play of a skill use on any pawn (docs/skill-play.md): the phases of
// 42/1 (SetSkillData), the slot's emitter by launch kind, the results with
// their numbers, hit effects, camera shake and combat lines, the skill
// movements (charge, jump, pull, knock-back) and the small skill messages
// of one pawn (42/2, 42/3, 42/6, 42/8, 42/10).
#include <cmath>
#include <cstring>
#include <string_view>

#include "MessageReader.h"
#include "base/StateWindowHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KShakeViewport.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "skills/KSkillEmitterBase.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr int32_t kSkillPlayLog = 13;
// The source name the table faults of the skill rows are logged under.
constexpr const char16_t* kSkillPlaySource = u"src\\KPawnBase_GamePlay_Skill";

// Offsets of the 42/1 payload (from the caster's object id).
constexpr size_t kUseSlot = 10, kUsePhase = 12, kUseCount = 13, kUseSkill = 14, kUseTime = 16, kUseTarget = 20,
                 kUseX = 28, kUseY = 32, kUseRecords = 36;
// The bytes every phase reads up to its end time (the end phase reads no
// target) and the bytes of the target and its position.
constexpr size_t kUseEndBytes = 18, kUseTargetBytes = 36;

// Copies the bytes instead of casting the pointer, because payload fields can sit at unaligned
// addresses. It checks no length: the caller must have proved that sizeof(T) bytes are there. T
// must be trivially copyable.
template <class T>
T SkillPlayLoad(const uint8_t* p) {
    T v{};
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// The bridge that is dispatching a message right now wins; outside a dispatch the controller's
// bridge is used. The result can be null, which SkillPlayFindPawn tests.
GameClientBridge* SkillPlayBridge() {
    if (GameClientBridge* b = GameClientBridge::Dispatching()) return b;
    return KOrvansController::s_pBridge;
}

// Looks a pawn up by its 64-bit id, passed on as low and high halves: 0x0000000200000005 is
// searched as 5 and 2. Id 0, no bridge and an unknown id all give null, so every caller has to
// test the result.
KPawnBase* SkillPlayFindPawn(uint64_t id) {
    GameClientBridge* b = SkillPlayBridge();
    KActor* actor = nullptr;
    if (!b || id == 0 || b->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return KPawnBase::FromActor(actor);
}

// A null pawn counts as dead, which spares the callers a test of their own. A pawn that is neither
// a player nor an NPC counts as alive.
bool SkillPlayPawnIsDead(KPawnBase* pawn) {
    if (!pawn) return true;
    if (const KPlayerFace player = KPlayerFace::Of(pawn)) return player.IsDead() != 0;
    if (auto* npc = dynamic_cast<KNPCBase*>(pawn)) return npc->IsDead() != 0;
    return false;
}

// Target types aimed at a pawn (the pawn turns to it, the charge follows it).
bool SkillPlayAimsAtPawn(uint16_t type) { return type == 0 || type == 1 || (type >= 6 && type <= 11) || type == 13; }

// The phase's message of a skill (cast, process or finish): the pawn's
// speech bubble and a game message, while the pawn lives.
void SkillPlayShowPhaseMessage(KPawnBase* pawn, int32_t id) {
    if (id <= 0 || SkillPlayPawnIsDead(pawn) || !CStringInfoManager::Exists()) return;
    KBasicString text;
    // GetStringInfoData answers 0 on success. A missing or empty text only drops the bubble; the
    // game message below is still requested by its id.
    if (CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text) == 0 && !text.IsEmpty())
        pawn->SetBubbleMsg(text, 0, KColor(255, 255, 255, 255));
    CStringInfoManager::Instance()->ShowGameMessage(id);
}

KViewport* SkillPlayViewport(KPawnBase* pawn) {
    auto* level = pawn ? dynamic_cast<KLevel*>(pawn->m_pLevel) : nullptr;
    return level ? dynamic_cast<KViewport*>(level->m_pViewport) : nullptr;
}

// The portrait of the state window flashes for a hit on the main player:
// red for a loss, green for a gain.
void SkillPlayFlashPortrait(int32_t hp, int32_t mp) {
    // A loss outranks a gain: HP +50 with MP -10 flashes as a loss. With both at 0 there is no
    // flash, but the rhythm below still plays.
    if (hp < 0 || mp < 0) SStateWindowHooks::FlashPortrait(0.8f, 0x80FFu);
    else if (hp > 0 || mp > 0) SStateWindowHooks::FlashPortrait(2.0f, 0x1B5100FFu);
    SStateWindowHooks::PlayPortraitRhythm();
}

// The combat lines of one record, by perspective (rows of the line table).
enum ESkillLineRow {
    // The values index the rows of kSkillLineIds directly, so both must keep the same order:
    // eLineTeamSelf is 4 and picks the row that starts with 58405.
    eLineCasterOther,
    eLineCasterSelf,
    eLineHitByHostile,
    eLineTeamOther,
    eLineTeamSelf,
    eLineTeamOnMain,
    eLineHitByOther,
};
// HP loss, HP gain, MP loss, MP gain, no number (kinds 2, 8), no number (others).
constexpr uint32_t kSkillLineIds[7][6] = {
    {56601, 56602, 56609, 56610, 56603, 56604}, {56605, 56606, 56611, 56612, 56607, 56608},
    {57401, 57402, 57405, 57406, 57403, 57404}, {58401, 58402, 58413, 58414, 58403, 58404},
    {58405, 58406, 58415, 58416, 58407, 58408}, {58409, 58410, 58417, 58418, 58411, 58412},
    {59401, 59402, 59405, 59406, 59403, 59404},
};

// Scales the amount in double and cuts the fraction off: an amount of 75 at ratio 0.5 shows as 37.
int32_t SkillLineAmount(int32_t change, float ratio) {
    return int32_t(double(KPawnBase::DamageAmount(change)) * double(ratio));
}

// Shows one combat line. The row decides which names are passed, and the arguments must fit the
// placeholders of that row's strings: the caster's own lines leave the caster out, and the rows
// that reach the default case leave the target out.
void SkillPlayShowLine(KPawnBase* recorder, ESkillLineRow row, int32_t column, const KBasicString& caster,
                       const KBasicString& target, const KBasicString& skill, int32_t amount, bool withAmount) {
    const uint32_t id = kSkillLineIds[row][column];
    // Recorded before the string manager is tested, so the field names the last line chosen even
    // when nothing could be shown.
    recorder->m_dwLastSkillLine = id;
    if (!CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    // Set while the line is shown, cleared afterwards: the messages that
    // follow wait for an opening level again.
    strings->m_bShowAtOnce = 1;
    switch (row) {
    case eLineCasterOther:
        if (withAmount) strings->ShowGameMessage(id, target, skill, amount);
        else strings->ShowGameMessage(id, target, skill);
        break;
    case eLineCasterSelf:
        if (withAmount) strings->ShowGameMessage(id, skill, amount);
        else strings->ShowGameMessage(id, skill);
        break;
    case eLineTeamOther:
        if (withAmount) strings->ShowGameMessage(id, caster, target, skill, amount);
        else strings->ShowGameMessage(id, caster, target, skill);
        break;
    default:
        if (withAmount) strings->ShowGameMessage(id, caster, skill, amount);
        else strings->ShowGameMessage(id, caster, skill);
        break;
    }
    strings->m_bShowAtOnce = 0;
}

// Every line of a record: HP, then MP; the no-number line when both are 0.
void SkillPlayShowLines(KPawnBase* recorder, ESkillLineRow row, const SSkillTarget& record, KPawnBase* caster,
                        KPawnBase* hit, const SSkillAttr& skill, float ratio) {
    const KBasicString& casterName = caster->m_strNickName;
    const KBasicString& targetName = hit->m_strNickName;
    // Both changes get a line of their own. For eLineCasterOther, a record with HP -30 and MP +5
    // shows 56601 (column 0) and then 56610 (column 3).
    if (record.nHPChange != 0)
        SkillPlayShowLine(recorder, row, record.nHPChange < 0 ? 0 : 1, casterName, targetName, skill.strName,
                          SkillLineAmount(record.nHPChange, ratio), true);
    if (record.nMPChange != 0)
        SkillPlayShowLine(recorder, row, record.nMPChange < 0 ? 2 : 3, casterName, targetName, skill.strName,
                          SkillLineAmount(record.nMPChange, ratio), true);
    if (record.nHPChange == 0 && record.nMPChange == 0) {
        const bool damageKind = record.byHitKind == 2 || record.byHitKind == 8;
        SkillPlayShowLine(recorder, row, damageKind ? 4 : 5, casterName, targetName, skill.strName, 0, false);
    }
}

// Reads up to byte 35, so the message must already have passed the kUseTargetBytes check. The end
// phase (17), which may be shorter, must not come here.
void SkillPlayReadTarget(const uint8_t* message, SSkillSlot& slot) {
    slot.nTargetID = SkillPlayLoad<uint64_t>(message + kUseTarget);
    slot.fTargetX = SkillPlayLoad<float>(message + kUseX);
    slot.fTargetY = SkillPlayLoad<float>(message + kUseY);
}

}  // namespace

// ---- phases ---------------------------------------------------------------------------

int KPawnBase::SetSkillData(SSkillAttr* skill, const uint8_t* message, size_t length) {
    // Plays one phase of a use: 0 begins the cast, 16 begins the process, 17 ends it, 18 begins
    // and ends it in one message, 32 brings the target records. Answers 0 when the phase was
    // handled or ignored, -1 when the message was dropped or no emitter could be made. A slot is
    // freed once its effect, its process and its results are all done, and these can finish in
    // different orders.
    K_GUARD_BEGIN
    if (!skill || !message) return -1;
    // The 18 bytes cover the slot, level, phase, count, skill id and time read below; the last of
    // them, the time, fills bytes 16 and 17.
    if (length < kUseEndBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::SetSkillData skill use of %d bytes, dropped\n",
                                            int32_t(length));
        return -1;
    }
    const uint8_t index = message[kUseSlot];
    const uint8_t phase = message[kUsePhase];
    SSkillSlot* slot = GetSkillEffect(index);
    if (!slot) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::SetSkillData skill slot %d out of range, dropped\n",
                                            int32_t(index));
        return -1;
    }
    // The cast and launch states read the skill of their slot: a use the
    // slot cannot play (short message, no emitter) still names it, without
    // making the slot busy.
    if ((phase == 0 || phase == 16) && !slot->bActive) slot->pSkill = skill;
    if (phase != 17 && length < kUseTargetBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::SetSkillData phase %d of %d bytes (needs %d), dropped\n",
                                            int32_t(phase), int32_t(length), int32_t(kUseTargetBytes));
        return -1;
    }
    const uint16_t skillId = SkillPlayLoad<uint16_t>(message + kUseSkill);
    const uint8_t level = message[11];
    // True when the slot is already playing this very skill at this level. Phases 16, 18 and 32
    // can then continue that use; otherwise they start a new one, which ends whatever the slot
    // held.
    const bool matches = slot->bActive && slot->pSkill && slot->pSkill->wSkillID == skillId &&
                         slot->pSkill->byLev == level;
    // The message counts in tenths: 25 becomes 2.5.
    const float phaseTime = float(SkillPlayLoad<uint16_t>(message + kUseTime)) / 10.0f;
    // A new use of the slot: its emitter and its target.
    auto start = [&]() -> bool {
        // SetSkillEffect may end the slot's old use before it fails, and that clears pSkill. The
        // skill is therefore set again here, so that the slot still names it for the cast and
        // launch states.
        if (SetSkillEffect(skill, message, length) < 0) {
            if (phase == 0 || phase == 16) slot->pSkill = skill;
            return false;
        }
        // Must come after SetSkillEffect, because ending the old use zeroes the slot's target.
        SkillPlayReadTarget(message, *slot);
        return true;
    };
    // The pawn's own turn at once (time step 0): a monster whose record
    // forbids turning keeps facing the way it faces.
    auto turn = [&]() {
        // Types aimed at a pawn turn to where that pawn stands now, and a pawn aiming at itself
        // does not turn. Type 4 turns to the point in the message. The remaining types leave the
        // facing alone.
        if (SkillPlayAimsAtPawn(skill->wTargetType)) {
            if (KPawnBase* target = SkillPlayFindPawn(SkillPlayLoad<uint64_t>(message + kUseTarget)))
                if (target != this) TurnPawn(target->m_Pos, 0.0);
        } else if (skill->wTargetType == 4) {
            TurnPawn(KVector3{SkillPlayLoad<float>(message + kUseX), SkillPlayLoad<float>(message + kUseY), m_Pos.z},
                     0.0);
        }
    };
    switch (phase) {
    case 0:
        // The cast state reads the time also for a use the slot cannot
        // play; the pawn counts as casting only once its slot holds the
        // use: a refused emitter leaves it free for the next use (no end
        // phase of an inactive slot would clear it).
        m_fCastTime = phaseTime;
        // Unlike phases 16 and 18, a cast starts a new use even when the slot already plays the
        // same skill.
        if (!start()) return -1;
        m_bSkillInProgress = 1;
        turn();
        SkillPlayShowPhaseMessage(this, skill->nCol42);
        return 0;
    case 16: {
        m_fProcessTime = phaseTime;
        // Continues the use that the cast phase opened. A process message for another skill or
        // level, or for a free slot, opens its own.
        if (!matches && !start()) return -1;
        m_bSkillInProgress = 1;
        turn();
        // The guard flag is raised for players with a shield attached or temporary equipment, and
        // phase 17 of the same two skill kinds takes it down again.
        if ((skill->bySkillKind == 5 || skill->bySkillKind == 14) && GetActorKind() == kPlayerActorKind) {
            if (const KPlayerFace player = KPlayerFace::Of(this);
                player && (player.IsAttachShield() || player.GetTempEquip()))
                m_bSkillGuard = 1;
        }
        if (skill->bySkillKind == 21 && GetActorKind() == kPlayerActorKind)
            if (const KPlayerFace player = KPlayerFace::Of(this))
                if (CPlayerShortcut* shortcut = player.GetPlayerShortcut()) shortcut->FinishAllCountDown();
        // Movement left from an earlier use is dropped first. The kinds that do not call
        // StartSkillMovement would otherwise let SkillTick go on with the old charge.
        m_fJumpWait = 0.0f;
        m_fJumpTime = 0.0f;
        m_bCharging = 0;
        m_bJump = 0;
        bool charged = false;
        const uint8_t kind = skill->bySkillKind;
        // When a charge starts, the emitter must not get its process time yet: SkillTick hands it
        // over on arrival. In the other cases, a jump or a refused movement included, it gets the
        // time right here.
        if (kind == 3 || kind == 10 || kind == 26) charged = StartSkillMovement(*skill, message);
        if (!charged)
            if (KSkillEmitterBase* emitter = slot->pEmitter) emitter->SetProcessTime(m_fProcessTime);
        SkillPlayShowPhaseMessage(this, skill->nProcessMsgID);
        return 0;
    }
    case 17:
        // The end of a use that is no longer active is ignored entirely, its finish message
        // included.
        if (!slot->bActive) return 0;
        if (skill->bySkillKind == 5 || skill->bySkillKind == 14) m_bSkillGuard = 0;
        m_bSkillInProgress = 0;
        m_bCharging = 0;
        m_bPulled = 0;
        // Launch kind 5 ends the slot at once, whatever is still running. For the others only the
        // process is marked done, and the slot waits for its effect and its results.
        if (slot->pSkill && slot->pSkill->byLaunchKind == 5) SkillDirectFinish(index);
        else SkillProcessFinish(index);
        SkillPlayShowPhaseMessage(this, skill->nFinishMsgID);
        return 0;
    case 18:
        if (!matches && !start()) return -1;
        // This phase has no running time, so the emitter gets 0 and the process is finished
        // straight away below. The slot stays in use until the effect and the results are done as
        // well.
        if (KSkillEmitterBase* emitter = slot->pEmitter) emitter->SetProcessTime(0.0f);
        m_bSkillInProgress = 0;
        m_bCharging = 0;
        m_bPulled = 0;
        SkillProcessFinish(index);
        SkillPlayShowPhaseMessage(this, skill->nProcessMsgID);
        return 0;
    case 32: {
        const uint8_t count = message[kUseCount];
        // The records start at byte 36, so a message with a count of 0 must still be 36 bytes
        // long. This test has to stand before the loop, which trusts the count.
        if (length < kUseRecords + size_t(count) * SSkillTarget::kWireBytes) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                                u"KPawnBase::SetSkillData %d target records past the %d bytes, "
                                                u"dropped\n",
                                                int32_t(count), int32_t(length));
            return -1;
        }
        // A running use is kept only if it matches and the skill has a cast time. For a skill with
        // cast time 0, each result message opens a new use with its own emitter, even when the
        // slot still holds the same skill.
        if (!(matches && CalculateCastTime(skill) != 0.0f) && !start()) return -1;
        // A kept use still has the target of an earlier phase, so the target is taken from this
        // message in either case.
        SkillPlayReadTarget(message, *slot);
        slot->vecTarget.Resize(count);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* r = message + kUseRecords + size_t(i) * SSkillTarget::kWireBytes;
            SSkillTarget& t = slot->vecTarget[i];
            t.qwTargetID = SkillPlayLoad<uint64_t>(r);
            t.nHPChange = SkillPlayLoad<int32_t>(r + 8);
            t.nMPChange = SkillPlayLoad<int32_t>(r + 12);
            t.byHitKind = r[16];
        }
        // Results normally wait until the emitter reports its end through SkillEffectFinish. If
        // the effect ended before this message came, nobody would show them later, so they are
        // shown now, and the slot is cleared if its process is done too.
        slot->bResultPending = 1;
        if (slot->bEffectDone) {
            ShowSkillResults(index);
            if (slot->bProcessDone) ClearSkillInfo(index);
        }
        return 0;
    }
    default: return 0;
    }
    K_GUARD_END(u"KPawnBase::SetSkillData")
}

// Sets up the movement of kinds 3, 10 and 26, which SkillTick then carries out. Parameter 0 equal
// to 1 means a jump, whose parameters 1, 2 and 3 are whole time, wait and landing in tenths;
// otherwise parameter 1 is the speed of a charge. True means the emitter's process time is held
// back until the charge arrives; false means the caller passes it on at once.
bool KPawnBase::StartSkillMovement(const SSkillAttr& skill, const uint8_t* message) {
    K_GUARD_BEGIN
    const KVector<int32_t>& p = skill.vecParam;
    // Parameters missing from the row read as 0, so the checks below can refuse short rows without
    // reading past the list.
    auto param = [&p](int32_t i) { return i < p.Count() ? p[i] : 0; };
    const uint8_t kind = skill.bySkillKind;
    m_bJump = param(0) == 1 ? 1 : 0;
    m_pChargeTarget = nullptr;
    // The point in the message is the fallback. If the skill aims at a pawn that is found, the
    // pawn's own position replaces it, and SkillTick keeps following that pawn.
    m_vChargeTarget = KVector3{SkillPlayLoad<float>(message + kUseX), SkillPlayLoad<float>(message + kUseY), 0.0f};
    // Kind 10 takes no wait from this entry: S2CSnockBack reads its parameter 2 as the knock-back
    // distance.
    if ((kind == 3 || kind == 26) && m_bJump && p.Count() > 2) m_fJumpWait = float(p[2]) / 10.0f;
    if (SkillPlayAimsAtPawn(skill.wTargetType)) {
        if (KPawnBase* target = SkillPlayFindPawn(SkillPlayLoad<uint64_t>(message + kUseTarget))) {
            m_pChargeTarget = target;
            m_vChargeTarget.x = target->m_Pos.x;
            m_vChargeTarget.y = target->m_Pos.y;
        }
    }
    const float dx = m_vChargeTarget.x - m_Pos.x, dy = m_vChargeTarget.y - m_Pos.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // Except for kind 26, the pawn halts short of the target by the stop distance. At 100 away
    // with a stop distance of 30, it has 70 to go.
    if (kind != 26) d -= GetChargeStopDistance();
    // Written as a negated comparison so that a NaN from the message's floats is refused as well.
    // Already being close enough also ends here, and the caller then starts the emitter without
    // any movement.
    if (!(d > 0.0f)) return false;
    if (m_bJump) {
        // The flight time in tenths: the whole time less the wait and the
        // landing. A jump without time to fly (or without the times) is a
        // table fault: logged, no movement.
        const int32_t tenths = param(1) - param(2) - param(3);
        if (param(1) == 0 || p.Count() < 4 || tenths <= 0) {
            if (param(1) == 0)
                CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog, u"(%s:%d) %s\n", kSkillPlaySource, 1209,
                                                    u"Jump skill time == 0! Table error!\n");
            else
                CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                                    u"KPawnBase::SetSkillData jump skill %d has no flight time (%d "
                                                    u"params), not moved\n",
                                                    int32_t(skill.wSkillID), int32_t(p.Count()));
            m_bJump = 0;
            m_fJumpWait = 0.0f;
            return false;
        }
        // Parameters 1, 12, 3, 2 give 12 - 3 - 2 = 7 tenths of flight. A distance of 14 then needs
        // a speed of 14 / 0.7 = 20, and for kinds 3 and 26 the jump time is 0.7 plus the wait of
        // 0.3, so 1.0.
        m_fChargeSpeed = d / (float(tenths) * 0.1f);
        m_fJumpTime = d / m_fChargeSpeed + m_fJumpWait;
    } else {
        if (param(1) < 1) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog, u"(%s:%d) %s\n", kSkillPlaySource, 1199,
                                                u"Charge skill speed == 0! Table error!\n");
            m_pChargeTarget = nullptr;
            return false;
        }
        m_fChargeSpeed = float(param(1));
        // Motion 157 is entry 17 (157 - 140) of the second list of the weapon set. It runs until
        // the arrival in SkillTick sets the skill's own motion.
        SetMotion(157, 0.0, 1, 0.1f);
    }
    m_bCharging = 1;
    // SkillTick counts this copy down while the pawn runs, so the emitter gets what is left of the
    // process time on arrival, not the full time.
    m_fChargeProcessTime = m_fProcessTime;
    // A jump hands the emitter its time at once; a charge when it arrives.
    return !m_bJump;
    K_GUARD_END(u"KPawnBase::StartSkillMovement")
}

// Makes the emitter for a new use and marks the slot active. Answers the slot index, where 0 is a
// valid slot, or -1, so callers must test for a negative value. The slot's old use is ended before
// the new one is checked, so a failure after that leaves the slot free and not on its former
// skill.
int KPawnBase::SetSkillEffect(SSkillAttr* skill, const uint8_t* message, size_t length) {
    K_GUARD_BEGIN
    if (!skill || !message || length < kUseTargetBytes) return -1;
    const uint8_t index = message[kUseSlot];
    SSkillSlot* slot = GetSkillEffect(index);
    if (!slot) return -1;
    if (slot->bActive || slot->pEmitter) SkillDirectFinish(index);
    static constexpr const char16_t* kEmitterClass[] = {
        nullptr,
        u"KSkillEmitter_TrackBall",
        u"KSkillEmitter_UnfoldEffect",
        u"KSkillEmitter_Gush",
        u"KSkillEmitter_LightingBolt",
        u"KSkillEmitter_Plasma",
        u"KSkillEmitter_FixedTime",
    };
    // The launch kind indexes kEmitterClass, whose entry 0 is null. The range test has to come
    // before any lookup by name.
    const uint8_t launch = skill->byLaunchKind;
    if (launch < 1 || launch > 6) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::SetSkillEffect Invalid byEffectType = %d!\n", int32_t(launch));
        return -1;
    }
    // By name: the emitter kinds register themselves (a kind not linked in
    // is refused below). The registration list answers when the name map
    // is not filled yet.
    KRuntimeClass* emitterClass = KRuntimeClass::FindKRuntimeClass(kEmitterClass[launch]);
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); !emitterClass && c; c = c->m_pNextClass)
        if (c->m_pszClassName && std::u16string_view(c->m_pszClassName) == kEmitterClass[launch]) emitterClass = c;
    KObject* object = emitterClass ? KObject::CreateObject(emitterClass) : nullptr;
    auto* emitter = dynamic_cast<KSkillEmitterBase*>(object);
    if (!emitter) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::SetSkillEffect no emitter %s for skill %d\n",
                                            kEmitterClass[launch], int32_t(skill->wSkillID));
        // An object was created but is not a skill emitter. Nobody else holds it, so it is
        // destroyed here.
        if (object) object->Destroy();
        return -1;
    }
    SSkillEmitterSpawn spawn;
    spawn.bySlot = index;
    spawn.pCaster = this;
    const uint16_t type = skill->wTargetType;
    // Types 2, 3, 5 and 12 act on the caster, so its own id is used and the one in the message is
    // ignored. Type 4 has a point and no pawn. The others take the id from the message.
    if (type == 2 || type == 3 || type == 5 || type == 12) spawn.qwTargetID = GetObjectID();
    else if (type == 4) spawn.qwTargetID = 0;
    else spawn.qwTargetID = SkillPlayLoad<uint64_t>(message + kUseTarget);
    spawn.vTargetPos = KVector3{SkillPlayLoad<float>(message + kUseX), SkillPlayLoad<float>(message + kUseY), m_Pos.z};
    spawn.pSkillData = skill;
    // Any answer but 0 is a refusal. The slot is written only after this test, so it never points
    // to an emitter that was destroyed here.
    if (emitter->SetDefaultValue(&spawn) != 0) {
        emitter->Destroy();
        return -1;
    }
    emitter->InitProperties();
    slot->pEmitter = emitter;
    slot->pSkill = skill;
    slot->bActive = 1;
    // SkillTick and S2CSkillPull find the skill they move for through the current slot.
    SetCurSkillSlot(index);
    return index;
    K_GUARD_END(u"KPawnBase::SetSkillEffect")
}

float KPawnBase::CalculateCastTime(const SSkillAttr* skill) { return skill ? skill->fCastTime : 0.0f; }
float KPawnBase::CalculateCoolDownTime(const SSkillAttr* skill) { return skill ? skill->fCoolDown : 0.0f; }

// ---- results --------------------------------------------------------------------------

int KPawnBase::SpawnSkillDamageEffect(const SSkillTarget& record, KPawnBase* hit, int32_t nonFinal, uint8_t type,
                                      float ratio) {
    K_GUARD_BEGIN
    if (!hit) return 0;
    const uint8_t kind = record.byHitKind;
    // Kinds other than 2, 3 and 8 have no amount: a single effect with number 0 is shown and the
    // HP and MP changes are not looked at.
    if (kind != 2 && kind != 3 && kind != 8) return hit->SpawnDamageEffect(kind, 0);
    // A partial application shows the caller's type in place of the record's own kind. The shield
    // test below goes by the kind shown, so a shield hides the numbers of kinds 2 and 8 but not
    // those of kind 3.
    const int32_t shown = nonFinal ? type : kind;
    int result = 0;
    auto shield = [&]() { return (shown == 2 || shown == 8) && hit->HoldsDamageShield(); };
    if (record.nHPChange != 0 && !shield())
        result = hit->SpawnDamageEffect(shown, int32_t(double(DamageAmount(record.nHPChange)) * double(ratio)));
    if (record.nMPChange != 0 && !shield())
        result = hit->SpawnDamageEffect(shown, int32_t(double(DamageAmount(record.nMPChange)) * double(ratio)));
    return result;
    K_GUARD_END(u"KPawnBase::SpawnSkillDamageEffect")
}

// Shows the stored records of a slot, and does nothing unless results are pending. Types 2 and 8
// are the final showing, with hit effect and shake; ratio scales the numbers. On completion the
// applied and pending arguments become the slot's flags: ShowSkillResults passes pending 1 for a
// transfer skill because ApplySkillResultTransfer has the same pending test.
void KPawnBase::ApplySkillResult(int32_t index, int32_t applied, int32_t pending, float ratio, uint8_t type) {
    K_GUARD_BEGIN
    SSkillSlot* slot = GetSkillEffect(index);
    if (!slot || !slot->bResultPending) return;
    if (!slot->pSkill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::ApplySkillResult slot %d has results but no skill\n", index);
        // The flags are written even though nothing can be shown. Without bResultApplied the slot
        // would never meet the condition to be cleared.
        slot->bResultPending = pending;
        slot->bResultApplied = applied;
        return;
    }
    SSkillAttr& skill = *slot->pSkill;
    ++m_nSkillResultsApplied;
    const bool final = type == 2 || type == 8;
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    // 1: where the hit shows.
    const uint16_t targetType = skill.wTargetType;
    KPawnBase* hitPawn = nullptr;
    bool hasPoint = false;
    KVector3 point;
    if (targetType == 2 || targetType == 3 || targetType == 5 || targetType == 12) {
        hitPawn = this;
    } else if (targetType == 4) {
        // The slot stores just x and y for a point, so the height comes from the terrain, tested
        // from a height of 10000. Without terrain or an intersection there is no point, and the
        // hit effect and the shake are left out.
        KTerrain* terrain = m_pLevel ? m_pLevel->m_pTerrain : nullptr;
        float distance = 0.0f;
        KVector3 normal;
        if (terrain && terrain->CheckIntersectHeight(KVector3{slot->fTargetX, slot->fTargetY, 10000.0f}, distance,
                                                     point, 65535.0f, normal) != 0)
            hasPoint = true;
    } else if (targetType <= 13) {
        hitPawn = SkillPlayFindPawn(slot->nTargetID);
    }
    if (hitPawn) {
        hasPoint = true;
        point = hitPawn->m_Pos;
    }
    // 2: the hit effect and the shake of a final application.
    if (hasPoint && final) {
        if (targetType == 4) skill.oSkHitEffect.Spawn(this, point);
        else skill.oSkHitEffect.Spawn(hitPawn, 0, 0.0f);
        // A skill on a point shakes the view only when the main player cast it. A skill on a pawn
        // shakes it when the main player is the caster or the pawn hit, but not when the caster
        // hit itself.
        const bool shake = targetType == 4 ? (main && this == main)
                                           : (main && (this == main || hitPawn == main) && this != hitPawn);
        if (shake)
            if (KViewport* viewport = SkillPlayViewport(this); viewport && viewport->m_pShake) {
                const KVector3 along = point - m_Pos;
                viewport->m_pShake->PlayShake(along.x, along.y, along.z, 3.0f, 0.03f, 0.06f);
            }
    }
    // 3: each found record.
    const uint64_t mainId = main ? main->GetObjectID() : 0;
    for (const SSkillTarget& stored : slot->vecTarget) {
        KPawnBase* hit = SkillPlayFindPawn(stored.qwTargetID);
        if (!hit) continue;
        // Works on a copy, because the immunity below changes the amounts.
        // ApplySkillResultTransfer reads the stored record afterwards and must find it as the
        // server sent it.
        SSkillTarget record = stored;
        // Tested before immunity clears the loss, so an immune pawn still plays this motion.
        if (final && record.nHPChange < 0) hit->Event_PlayMotion(32);
        // Immunity removes losses and lets gains through. An immune pawn hit by kind 2 with HP -40
        // and MP 0 ends with both at 0 and gets the no-number line of column 4.
        if (hit->m_bDamageImmune) {
            if (record.nHPChange < 0) record.nHPChange = 0;
            if (record.nMPChange < 0) record.nMPChange = 0;
        }
        const int32_t nonFinal = final ? 0 : 1;
        bool numbers = false;
        // Row -1 means no combat line. The branches run from the closest view of the main player
        // outwards, and their order matters: a use by the main player takes the caster's rows even
        // though the caster may be in the team too.
        int row = -1;
        if (main && this == main) {
            numbers = true;
            row = hit == this ? eLineCasterSelf : eLineCasterOther;
        } else if (main && hit == main && IsHostile(main)) {
            numbers = true;
            row = eLineHitByHostile;
        } else if (CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(GetObjectID())) {
            // Uses by other team members get a combat line but no numbers over the pawn hit.
            row = hit == this ? eLineTeamSelf : (hit == main ? eLineTeamOnMain : eLineTeamOther);
        } else if (hit != main) {
            // Between two other pawns there is no line. Numbers appear only when the caster is an
            // NPC kind owned by the main player; the test of mainId keeps ownerless pawns from
            // matching when there is no main player.
            numbers = IsNPCKind(GetActorKind()) && mainId != 0 && GetOwnerID() == mainId;
        } else {
            numbers = true;
            row = eLineHitByOther;
        }
        if (numbers) SpawnSkillDamageEffect(record, hit, nonFinal, type, ratio);
        // Type 16 shows numbers and nothing more. It leaves at the first pawn found and skips the
        // flags at the end, so the results stay pending for a later application.
        if (type == 16) return;
        if (row >= 0) SkillPlayShowLines(this, ESkillLineRow(row), record, this, hit, skill, ratio);
        const uint8_t kind = record.byHitKind;
        if (kind == 2 || kind == 3 || kind == 8) {
            // The controller is told of a hit for kinds 2 and 8 only, and not when bit 0x04 of the
            // effect type is set.
            if (hit == main && !(skill.wEffectType & 0x04) && kind != 3)
                if (auto* controller = dynamic_cast<KMainPlayerController*>(KPlayerFace::MainPlayer().GetPlayerController()))
                    controller->BeHitCmd();
            skill.oSkHitInvolveEffect.Spawn(hit, 0, 0.0f);
            if (hit == main) SkillPlayFlashPortrait(record.nHPChange, record.nMPChange);
        }
    }
    slot->bResultPending = pending;
    slot->bResultApplied = applied;
    K_GUARD_END(u"KPawnBase::ApplySkillResult")
}

// Shows the caster its share of a transfer skill, which is the first target's record turned round.
// A record of HP -120 with kind 2 becomes HP +120 with kind 3 on the caster. It runs after
// ApplySkillResult and needs the results still pending.
void KPawnBase::ApplySkillResultTransfer(int32_t index, int32_t applied, int32_t pending, float ratio, uint8_t type) {
    K_GUARD_BEGIN
    SSkillSlot* slot = GetSkillEffect(index);
    if (!slot || !slot->bResultPending) return;
    if (!slot->pSkill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::ApplySkillResultTransfer slot %d has results but no skill\n",
                                            index);
        return;
    }
    SSkillAttr& skill = *slot->pSkill;
    const bool final = type == 2 || type == 8;
    if (final) skill.oSkHitEffect.Spawn(this, 0, 0.0f);
    if (slot->vecTarget.Num() == 0) return;
    ++m_nSkillResultsTransferred;
    SSkillTarget share = slot->vecTarget[0];
    // INT32_MIN has no positive counterpart and negating it would overflow, so it becomes
    // INT32_MAX.
    share.nHPChange = share.nHPChange == INT32_MIN ? INT32_MAX : -share.nHPChange;
    share.nMPChange = share.nMPChange == INT32_MIN ? INT32_MAX : -share.nMPChange;
    if (share.byHitKind == 2 || share.byHitKind == 8) share.byHitKind = 3;
    else if (share.byHitKind == 3) share.byHitKind = 2;
    SpawnSkillDamageEffect(share, this, final ? 0 : 1, type, ratio);
    if (type == 16) return;
    const uint8_t kind = share.byHitKind;
    if (kind == 2 || kind == 3 || kind == 8) {
        skill.oSkHitInvolveEffect.Spawn(this, 0, 0.0f);
        if (KPlayerFace::IsMainPlayer(this))
            SkillPlayFlashPortrait(share.nHPChange, share.nMPChange);
    }
    slot->bResultPending = pending;
    slot->bResultApplied = applied;
    K_GUARD_END(u"KPawnBase::ApplySkillResultTransfer")
}

// ---- movement -------------------------------------------------------------------------

void KPawnBase::SkillTick(double dt) {
    // Moves the pawn first and ticks the emitters after, so they see the caster where this step
    // put it. A pull waits while a charge is handled. The knock-back comes last and computes its
    // position from its own start point, so it overrides what a charge or pull did in the same
    // step.
    K_GUARD_BEGIN
    const float step = float(dt);
    bool charged = false;
    if (m_bCharging) {
        charged = true;
        m_fJumpWait -= step;
        SSkillSlot* slot = m_byCurSkillEffect < kSkillEffectSlots ? GetSkillEffect(m_byCurSkillEffect) : nullptr;
        // The use that caused the charge is gone, so the charge stops where the pawn stands.
        if (!slot || !slot->pSkill) {
            m_bCharging = 0;
            m_fChargeProcessTime -= step;
        } else {
            const SSkillAttr& skill = *slot->pSkill;
            // The target may walk away during the charge, so its position is read again on each
            // step. Without a target pawn the point fixed at the start stays.
            if (m_pChargeTarget) m_vChargeTarget = KVector3{m_pChargeTarget->m_Pos.x, m_pChargeTarget->m_Pos.y, 0.0f};
            float vx = m_vChargeTarget.x - m_Pos.x, vy = m_vChargeTarget.y - m_Pos.y;
            const float length = std::sqrt(vx * vx + vy * vy);
            const float remaining = skill.bySkillKind == 26 ? length : length - GetChargeStopDistance();
            auto arrive = [&]() {
                // A jump got its emitter time at the start and keeps its motion. A charge hands
                // over the process time it has left and changes to the skill's motion, where
                // 0xFFFF stands for none.
                if (m_bJump) return;
                if (slot->pEmitter) slot->pEmitter->SetProcessTime(m_fChargeProcessTime);
                if (skill.wMotionID != 0xFFFF) SetSkillMotion(skill.wMotionID, 0.0, 0, 0.1f);
            };
            if (remaining <= 0.0f) {
                arrive();
                m_bCharging = 0;
                m_fChargeProcessTime -= step;
            } else {
                const float move = step * m_fChargeSpeed;
                if (length > 0.0f) {
                    vx /= length;
                    vy /= length;
                }
                KVector3 next = m_Pos;
                // The last step is cut to what remains. With 8 to go and a step of 10, the pawn
                // moves 8 and has arrived, so it does not run past the stop distance.
                if (remaining < move) {
                    next.x += vx * remaining;
                    next.y += vy * remaining;
                    arrive();
                    m_bCharging = 0;
                } else if (!m_bJump || (m_fJumpWait <= 0.0f && m_fJumpTime > 0.0f)) {
                    // A charge moves on every step, a jump only once its wait has run out. Until
                    // then next stays at the present position.
                    next.x += vx * move;
                    next.y += vy * move;
                }
                PlaceSkillPosition(next);
                m_fChargeProcessTime -= step;
            }
        }
    }
    if (!charged && m_bPulled) {
        float vx = m_vPullTarget.x - m_Pos.x, vy = m_vPullTarget.y - m_Pos.y;
        const float squared = vx * vx + vy * vy;
        // Already on the spot: the pull ends here, and the divisions by the length below are never
        // reached with 0.
        if (squared == 0.0f) {
            m_bPulled = 0;
        } else {
            float move = step * m_fPullSpeed;
            const float length = std::sqrt(squared);
            KTerrain* terrain = m_pLevel ? m_pLevel->m_pTerrain : nullptr;
            const KVector3 ahead{m_Pos.x + vx / length * move, m_Pos.y + vy / length * move, m_Pos.z};
            if (terrain && terrain->CheckLineTouchForbidGrid(m_Pos, ahead, GetWalkableLevel(), GetWalkableMask())) {
                // Forbidden ground lies ahead. Making the present position the target, with a move
                // of 0, lets the branch below end the pull where the pawn stands.
                m_vPullTarget = m_Pos;
                move = 0.0f;
            }
            KVector3 next = m_Pos;
            // Compares squares. At 3 from the target with a step of 5, 9 is below 25, so the pawn
            // is put exactly on the target instead of past it.
            if (squared < move * move || move == 0.0f) {
                next.x = m_vPullTarget.x;
                next.y = m_vPullTarget.y;
                m_bPulled = 0;
            } else {
                next.x += vx / length * move;
                next.y += vy / length * move;
            }
            PlaceSkillPosition(next);
        }
    }
    if (m_bKnockBack) {
        m_fKnockLeft -= step;
        // The test of the total ends a knock-back of zero length or zero time at its target,
        // before the division below could use 0.
        if (m_fKnockLeft <= 0.0f || !(m_fKnockTotal > 0.0f)) {
            PlaceSkillPosition(m_vKnockTarget);
            m_bKnockBack = 0;
        } else {
            // The share of the way already covered: with a total of 0.5 and 0.2 left it is 0.6.
            // The position is computed from the start point each time, so uneven steps do not add
            // up to an error.
            const float f = 1.0f - m_fKnockLeft / m_fKnockTotal;
            PlaceSkillPosition(m_vKnockStart + (m_vKnockTarget - m_vKnockStart) * f);
        }
    }
    // The emitters of all slots tick, not just the current one, because an older use may still be
    // flying while a new one has begun.
    for (std::unique_ptr<SSkillSlot>& slot : m_pSkillEffect)
        if (slot && slot->pEmitter && !slot->pEmitter->IsDestroyed()) slot->pEmitter->Tick(dt);
    if (m_pSkillExtraEffect) m_pSkillExtraEffect->Tick(dt);
    if (m_vecpSkillState.Count() > 0) Tick_SkillState(dt);
    K_GUARD_END(u"KPawnBase::SkillTick")
}

// Shared by all pawns. At 0 PlaceSkillPosition takes the height from the collision map alone;
// otherwise it also lets the level's octree correct the position.
int32_t KPawnBase::s_bSkillCollisionPlacement = 0;

// Puts the pawn at the x and y of a skill movement. Within a level the height passed in is
// replaced, so callers need not work out the ground; without a level the position is used as
// given.
void KPawnBase::PlaceSkillPosition(const KVector3& position) {
    K_GUARD_BEGIN
    auto* level = dynamic_cast<KLevelBase*>(m_pLevel);
    KVector3 final = position;
    if (level) {
        if (s_bSkillCollisionPlacement) {
            KVector3 probe = position;
            if (level->GetCollisionMapZValue(probe)) final.z = probe.z + 20.0f;
            KVector3 surface;
            float distance = 0.0f;
            if (level->m_Octree.GetPawnNewPosition(this, final, surface, distance, 1000.0f, 1)) final = surface;
        } else {
            // Copies, because GetCollisionMapZValue writes the height it finds into its argument.
            // The new height is the mean of the ground here and there, 100 and 140 giving 120,
            // which softens steps. With no ground at the new place the pawn keeps its height.
            KVector3 here = m_Pos, there = position;
            const int hasHere = level->GetCollisionMapZValue(here), hasThere = level->GetCollisionMapZValue(there);
            if (hasHere && hasThere) final.z = (here.z + there.z) / 2.0f;
            else if (hasThere) final.z = there.z;
            else final.z = m_Pos.z;
        }
        level->MoveKActorPos(this, final);
        // The camera follows the main player that a skill moved.
        if (KPlayerFace::IsMainPlayer(this))
            if (KViewport* viewport = SkillPlayViewport(this)) viewport->m_bDirty = 1;
    } else {
        SetPosition(final);
    }
    K_GUARD_END(u"KPawnBase::PlaceSkillPosition")
}

// Starts a knock-back to a fixed point; SkillTick does the moving. Distance and time do not say
// how far the pawn goes but how fast: they are the time that the full distance would take.
void KPawnBase::KnockBack(float targetX, float targetY, float distance, float time) {
    K_GUARD_BEGIN
    const KVector3 start = m_Pos;
    const KVector3 target{targetX, targetY, start.z};
    const float dx = target.x - start.x, dy = target.y - start.y, dz = target.z - start.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The negated tests refuse NaN as well, and a distance of 0 would divide by zero below. A time
    // of 0 is allowed and puts the pawn on the target at the next tick.
    if (!(distance > 0.0f) || !(time >= 0.0f)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::KnockBack distance %d, not moved\n", int32_t(distance));
        return;
    }
    m_bKnockBack = 1;
    m_vKnockStart = start;
    m_vKnockTarget = target;
    // With 150 to go, a distance of 300 and a time of 0.6, the movement takes 0.3.
    m_fKnockTotal = m_fKnockLeft = length / distance * time;
    K_GUARD_END(u"KPawnBase::KnockBack")
}

// ---- small skill messages ------------------------------------------------------------

int KPawnBase::S2CShareDamage(CMessageReader& message) {
    // Layout: the number of sharers in byte 11, the amount at 12, and the ids from byte 32 on, 8
    // bytes each. The first length test covers the count and the amount, which are read before the
    // full length can be known.
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t n = message.Remaining();
    if (n < 16)
        return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CShareDamage", 2, int32_t(n), 16);
    const uint8_t count = p[11];
    const int32_t amount = SkillPlayLoad<int32_t>(p + 12);
    // Three sharers need 32 + 24 = 56 bytes. Even a count of 0 needs the 32 bytes before the list.
    if (n < 32 + size_t(count) * 8) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::S2CShareDamage %d sharers past the %d bytes, dropped\n",
                                            int32_t(count), int32_t(n));
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        KPawnBase* sharer = SkillPlayFindPawn(SkillPlayLoad<uint64_t>(p + 32 + size_t(i) * 8));
        // A sharer that is not found is skipped and the others still show. Each one shows the
        // whole amount; it is not divided here.
        if (!sharer) continue;
        sharer->Event_PlayMotion(32);
        sharer->SpawnDamageEffect(0, amount);
    }
    return 0;
    K_GUARD_END(u"KPawnBase::S2CShareDamage")
}

int KPawnBase::S2CSkillPull(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t n = message.Remaining();
    if (n < 16) return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CSkillPull", 3, int32_t(n), 16);
    SSkillSlot* slot = m_byCurSkillEffect < kSkillEffectSlots ? GetSkillEffect(m_byCurSkillEffect) : nullptr;
    // The speed of the pull comes from the skill in the current slot. With no such skill, or a
    // speed of 0, the message is accepted but moves nothing.
    if (!slot || !slot->pSkill || slot->pSkill->wCol22 == 0) return 0;
    int32_t halfW = 0, halfH = 0;
    GetMapHalfSize(halfW, halfH);
    m_bPulled = 1;
    m_fPullSpeed = float(slot->pSkill->wCol22);
    // The message's coordinates are shifted by half the map size: with a half of 512, a sent 600
    // becomes 88. The target position in SetSkillData is used as it comes, without this shift.
    m_vPullTarget = KVector3{SkillPlayLoad<float>(p + 8) - float(halfW), SkillPlayLoad<float>(p + 12) - float(halfH),
                             m_Pos.z};
    return 0;
    K_GUARD_END(u"KPawnBase::S2CSkillPull")
}

int KPawnBase::S2CSpawnEffect(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t n = message.Remaining();
    if (n < 20) return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CSpawnEffect", 6, int32_t(n), 20);
    const uint8_t count = p[9];
    const uint16_t stateId = SkillPlayLoad<uint16_t>(p + 10);
    const uint64_t source = SkillPlayLoad<uint64_t>(p + 12);
    // Each entry takes 32 bytes after a head of 20, so two entries need 84.
    if (n < 20 + size_t(count) * 32) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::S2CSpawnEffect %d entries past the %d bytes, dropped\n",
                                            int32_t(count), int32_t(n));
        return -1;
    }
    // An unknown state only loses its effect; the numbers of the entries are still shown.
    SStateData* state = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(stateId) : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = p + 20 + size_t(i) * 32;
        KPawnBase* hit = SkillPlayFindPawn(SkillPlayLoad<uint64_t>(e));
        if (!hit) continue;
        if (state) state->oEffect[4].Spawn(hit, 0, 0.0f);
        // The state effect appears on every pawn found, but the numbers only when this pawn is the
        // source or is itself the one hit.
        if (GetObjectID() != source && hit != this) continue;
        const int32_t first = SkillPlayLoad<int32_t>(e + 8), second = SkillPlayLoad<int32_t>(e + 12);
        if (first != 0 && !hit->HoldsDamageShield()) hit->SpawnDamageEffect(0, first);
        if (second != 0 && !hit->HoldsDamageShield()) hit->SpawnDamageEffect(0, second);
    }
    return 0;
    K_GUARD_END(u"KPawnBase::S2CSpawnEffect")
}

int KPawnBase::S2CSnockBack(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t n = message.Remaining();
    if (n < 19) return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CSnockBack", 8, int32_t(n), 19);
    const uint16_t skillId = SkillPlayLoad<uint16_t>(p + 16);
    const uint8_t level = p[18];
    // The skill is looked up by the id and level in the message, not in a slot, so the pawn
    // knocked back need not be using it.
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
    if (!skill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                            u"KPawnBase::S2CSnockBack no skill %d level %d\n", int32_t(skillId),
                                            int32_t(level));
        return -1;
    }
    int32_t halfW = 0, halfH = 0;
    GetMapHalfSize(halfW, halfH);
    const float x = SkillPlayLoad<float>(p + 8) - float(halfW), y = SkillPlayLoad<float>(p + 12) - float(halfH);
    const KVector<int32_t>& param = skill->vecParam;
    int32_t distance = 0, time = 0;
    // Kind 10 also charges, and its first two parameters belong to that movement
    // (StartSkillMovement), so distance and time follow at 2 and 3. The other kinds have them at 0
    // and 1.
    if (skill->bySkillKind == 10) {
        if (param.Count() < 4) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                                u"ChargeKnockBack skill params num < 4! skill.dat error!\n");
            return -1;
        }
        distance = param[2];
        time = param[3];
    } else {
        if (param.Count() < 2) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kSkillPlayLog,
                                                u"KnockBack skill params num < 2! skill.dat error!\n");
            return -1;
        }
        distance = param[0];
        time = param[1];
    }
    // The time parameter counts in hundredths: 40 becomes 0.4.
    KnockBack(x, y, float(distance), float(time) * 0.01f);
    return 0;
    K_GUARD_END(u"KPawnBase::S2CSnockBack")
}

int KPawnBase::S2CSetSkillRunSpeed(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t n = message.Remaining();
    if (n < 10) return GameMessageReceivers::DropShortPayload(u"KPawnBase::S2CSetSkillRunSpeed", 10, int32_t(n), 10);
    // Read as a signed value, so the bonus can be negative. Each message replaces the former bonus
    // and does not add to it.
    m_fRunSpeedBonus = float(SkillPlayLoad<int16_t>(p + 8));
    return 0;
    K_GUARD_END(u"KPawnBase::S2CSetSkillRunSpeed")
}

// ---- transformation states by equipment ----------------------------------------------

namespace {
// Null stands for a null state, a manager that does not exist yet and a failed lookup alike.
STurnData* SkillPlayTurnOf(const SStateData* state) {
    if (!state || !CTurnManager::Exists()) return nullptr;
    STurnData* turn = nullptr;
    return CTurnManager::Instance()->GetTurnData(state->wTurnID, turn, -1, -1) == 0 ? turn : nullptr;
}
}  // namespace

// Collects the states whose turn data is of kind 15, in the order of m_vecTurnModel. What out held
// before is dropped. The pointers are the ones in that list, not copies.
KVector<SStateData*>& KPawnBase::FilterTurnEquipState(KVector<SStateData*>& out) {
    K_GUARD_BEGIN
    out.Resize(0);
    for (SStateData* state : m_vecTurnModel)
        if (const STurnData* turn = SkillPlayTurnOf(state); turn && turn->wTurnKind == 15) out.PushBack(state);
    return out;
    K_GUARD_END(u"KPawnBase::FilterTurnEquipState")
}

int32_t KPawnBase::GetNowTurnStateAttrSize() {
    K_GUARD_BEGIN
    KVector<SStateData*> list;
    return FilterTurnEquipState(list).Count();
    K_GUARD_END(u"KPawnBase::GetNowTurnStateAttrSize")
}

int KPawnBase::GetNowTurnStateAttr(int32_t index, SStateData*& out) {
    K_GUARD_BEGIN
    KVector<SStateData*> list;
    FilterTurnEquipState(list);
    // The index counts within the filtered list, as GetNowTurnStateAttrSize does, and not within
    // m_vecTurnModel. A bad index leaves out untouched.
    if (index < 0 || index >= list.Count()) return -1;
    out = list[index];
    return 0;
    K_GUARD_END(u"KPawnBase::GetNowTurnStateAttr")
}

int KPawnBase::FindNowTurnStateAttrByItemGroup(uint8_t group, SStateData*& out) {
    K_GUARD_BEGIN
    KVector<SStateData*> list;
    for (SStateData* state : FilterTurnEquipState(list)) {
        const STurnData* turn = SkillPlayTurnOf(state);
        if (!turn) {
            if (CStringInfoManager::Exists() && IsDebugOutputOn())
                CStringInfoManager::Instance()->ShowGameMessage(
                    u"(DEBUG)KPawnBase::FindNowTurnStateAttrByItemGroup() GetTurnData ERROR");
            return -1;
        }
        // The first state of the group wins. When -1 is returned, out has not been written.
        if (turn->byItemGroup == group) {
            out = state;
            return 0;
        }
    }
    return -1;
    K_GUARD_END(u"KPawnBase::FindNowTurnStateAttrByItemGroup")
}

// Fires a track ball from slot 0 without a 42/1 message. A use still in that slot is ended first.
// False means nothing was launched, and the slot is then free unless an argument was null or the
// object could not be created.
bool KPawnBase::LaunchTrackBallInSlot0(SSkillAttr* skill, KPawnBase* target, uint8_t hitKind) {
    K_GUARD_BEGIN
    SSkillSlot* slot = GetSkillEffect(0);
    if (!slot || !skill || !target) return false;
    if (slot->bActive || slot->pEmitter) SkillDirectFinish(0);
    auto* emitter = static_cast<KSkillEmitter_TrackBall*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitter_TrackBall)));
    if (!emitter) return false;
    SSkillEmitterSpawn spawn;
    spawn.bySlot = 0;
    spawn.pCaster = this;
    spawn.qwTargetID = uint64_t(target->m_nObjectID);
    spawn.vTargetPos = target->m_Pos;
    // Aims above the target's position by twice its box extent: at height 10 with an extent of 8,
    // the ball flies to 26.
    spawn.vTargetPos.z += 2.0f * target->m_OBB.m_vExtent.z;
    spawn.pSkillData = skill;
    if (emitter->SetDefaultValue(&spawn) != 0) {
        // The track ball logged why; the slot stays free.
        emitter->Destroy();
        return false;
    }
    emitter->InitProperties();
    slot->pEmitter = emitter;
    slot->pSkill = skill;
    slot->fTargetX = 0.0f;
    slot->fTargetY = 0.0f;
    // In use with its process done: the ball's arrival (SkillEffectFinish)
    // frees the slot.
    slot->bActive = 1;
    slot->bProcessDone = 1;
    // Pending results make SkillEffectFinish call ShowSkillResults, which sets bResultApplied.
    // Without that flag the slot would not be cleared when the ball arrives.
    slot->bResultPending = 1;
    SSkillTarget* hit = slot->vecTarget.PushBackEmpty();
    *hit = SSkillTarget{};
    hit->byHitKind = hitKind;
    SetCurSkillSlot(0);
    // Started last, when the slot is complete, because the end of the effect works on the slot's
    // skill, flags and record.
    emitter->StartMainEffectStep2();
    emitter->SetMainEffectRot();
    return true;
    K_GUARD_END(u"KPawnBase::LaunchTrackBallInSlot0")
}
