// The NPC pawn's server messages (36/1 information, 36/4 updates, 42/1
// skill use, 53/1 motion, 29/4 resource grab, 29/73 battleground effect),
// the hit frames of its attacks and its scripted lines (docs/pawns.md).
// Every message is read within its received length.
#include "pawn/KNPCBase.h"

#include <cstring>
#include <vector>

#include "base/StateWindowHooks.h"
#include "bridge/GameMessage.h"
#include "character/CharacterMotionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/WeaponManager.h"
#include "pawn/ControllerCmd.h"
#include "pawn/FightMessages.h"
#include "pawn/KAIController.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "pawn/NpcMessages.h"
#include "particles/EmitterManager.h"
#include "MessageReader.h"
#include "scene/KLevel.h"
#include "scene/KShakeViewport.h"
#include "scene/KViewport.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"
#include "team/BattleGroundManager.h"
#include "team/BattleGroundMessages.h"
#include "team/TeamSignManager.h"
#include "bridge/GameClientBridge.h"
#include "character/HeadInfo.h"
#include "pawn/KOrvansController.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/KNPCDescribe.h"
#include "pawn/KStateBase.h"
#include "world/NPCManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr int32_t kNPCGameLogCategory = 13;

}  // namespace

int32_t KNPCBase::s_nNpcSequenceCounter = 0;

// The whole length is checked before any field of the pawn changes, so a short message is rejected
// with -1 and leaves the NPC untouched. Extra bytes after the last entry are tolerated.
int KNPCBase::S2CUpdateInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t n = int32_t(message.Size());
    const int32_t kFixed = LeastRecordBytes<SNPCUpdateInfoRecord>();
    const int32_t kEntry = LeastRecordBytes<SNPCStateEntry>();
    SNPCUpdateInfoRecord info;
    if (!info.Read(message)) return GameMessageReceivers::DropShortPayload(u"KNPCBase::S2CUpdateInfo", 1, n, kFixed);
    const int32_t count = info.byStates;
    if (n < kFixed + count * kEntry) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNPCGameLogCategory,
                                            u"KNPCBase::S2CUpdateInfo() %d states need %d bytes, %d came\n", count,
                                            kFixed + count * kEntry, n);
        return -1;
    }
    m_fRemainTime = info.fRemainTime;
    m_fAtkInterval = info.fAtkInterval;
    m_fMoveSpeed = info.fMoveSpeed;
    if (info.byKeepHead == 0) {
        ApplyHeadNumber(info.byHeadNumber);
        // Head number and motion are applied only when the message does not ask to keep the head,
        // and motion numbers below 33 are not played from here.
        if (info.byMotion >= 33) SetMotion(info.byMotion, 0.0, 0, 0.1f);
    }
    std::vector<SNPCStateEntry> entries(static_cast<size_t>(count));
    for (SNPCStateEntry& entry : entries) entry.Read(message);  // the length is checked above
    MergeStateEntries(entries);
    // The team sign the leader put on this NPC shows over it.
    if (CTeamSignManager::Exists()) {
        // An index outside 0 to 9 leaves the plate's present sign as it was.
        const int32_t sign = CTeamSignManager::Instance()->FindTeamSignIndex(uint64_t(GetObjectID()));
        if (sign >= 0 && sign <= 9)
            if (CHeadInfo* head = GetHeadInfo()) head->SetTeamSign(sign);
    }
    // Runs after the merge, so that the recalculation sees the states that were just added,
    // updated or ended.
    CalcAttr_StateChange();
    return 0;
    K_GUARD_END(u"KNPCBase::S2CUpdateInfo")
}

// Brings the held states in line with the message in three passes: update matches, end the rest,
// start the new ones. If the pawn holds states 10, 10 and 20 and the message lists 10 and 30, the
// first 10 is updated, the second 10 and the 20 end, and 30 starts. An empty message list ends
// every state.
void KNPCBase::MergeStateEntries(const std::vector<SNPCStateEntry>& entries) {
    K_GUARD_BEGIN
    const int32_t count = int32_t(entries.size());
    // Match the listed states in message order; unmatched states end.
    KVector<uint8_t> matched;
    matched.Resize(m_vecpSkillState.Count());
    for (int32_t i = 0; i < matched.Count(); ++i) matched[i] = 0;
    // Holds indexes into the message entries, so new states are started in message order, after
    // the old ones have gone.
    KVector<int32_t> fresh;
    for (int32_t k = 0; k < count; ++k) {
        const SNPCStateEntry& e = entries[size_t(k)];
        const uint16_t id = e.wStateID;
        bool found = false;
        for (int32_t i = 0; i < m_vecpSkillState.Count(); ++i) {
            KStateBase* s = m_vecpSkillState[i];
            // A held state that is already matched is passed over, so duplicate ids pair up one to
            // one instead of updating the same state twice.
            if (matched[i] || !s || s->GetStateID() != id) continue;
            matched[i] = 1;
            s->m_nRemainSec = e.dwRemainTime;
            s->m_nValue1 = e.sHPPerEffect;
            s->m_nValue2 = e.sMPPerEffect;
            found = true;
            break;
        }
        if (!found) fresh.PushBack(k);
    }
    // Going backwards keeps the lower indexes, and with them the matched flags, aligned with the
    // list while entries are erased. Null entries cannot match and are erased too.
    for (int32_t i = m_vecpSkillState.Count() - 1; i >= 0; --i) {
        if (matched[i]) continue;
        KStateBase* s = m_vecpSkillState[i];
        if (s) {
            s->EndState(0, 0);
            // EndState may already have destroyed the state, so Destroy is called only if that has
            // not happened.
            if (!s->IsDestroyed()) s->Destroy();
        }
        m_vecpSkillState.EraseAt(i);
    }
    for (int32_t k : fresh) {
        const SNPCStateEntry& e = entries[size_t(k)];
        KStateBase* s = SetSkillState(e.wStateID, e.sHPPerEffect, e.sMPPerEffect, 0, 0, 1);
        // SetSkillState is not given the remaining time, so it is stored afterwards, provided a
        // state was created.
        if (s) s->m_nRemainSec = e.dwRemainTime;
    }
    K_GUARD_END(u"KNPCBase::MergeStateEntries")
}

// The common head is read through a copy of the reader, which leaves the message at its starting
// position for the handlers that read the record again themselves. The result is 0 for a handled
// kind and -1 for a short message or an unknown kind.
int KNPCBase::UpdatePawnInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    // The kinds that carry more (6, 12, 36) read it from the message.
    SUpdatePawnInfoRecord info;
    CMessageReader head(message);
    if (!info.Read(head))
        return GameMessageReceivers::DropShortPayload(u"KNPCBase::UpdatePawnInfo", 4, int32_t(message.Size()), 16);
    const uint8_t type = info.byType;
    const int32_t value = info.nValue;
    switch (type) {
    case 3: SetHP(value); return 0;
    case 4: SetMP(value); return 0;
    // The handler's result is reduced to failure or success, so a positive value does not reach
    // the caller.
    case 6: return S2CUpdateRidingInfo(message) < 0 ? -1 : 0;
    case 10: SetFightID(value); return 0;
    case 12: return SetSpeedInfo(message) < 0 ? -1 : 0;
    case 14:
        // Without a controller the death is not applied at all: the dead flag stays as it was and
        // the caller gets 1. Otherwise the flag is set before the state change, so code run by
        // that change already sees a dead pawn.
        if (!m_pAIController) return 1;
        m_bDead = 1;
        m_pAIController->SetCurrentState(ePawnState_Dead, 1, 0.0f);
        return 0;
    case 15: SetCampMask(value); return 0;
    case 21: SpawnDamageEffect(0, DamageAmount(value)); return 0;
    case 23: m_bFriendly = info.byValue; return 0;
    case 30: m_bIdleWait = 0; return 0;
    // The signed 16-bit field is read as unsigned, which allows times up to 65535: a stored -536
    // means 65000. Without the cast it would count as already expired.
    case 33: m_fRemainTime = float(uint16_t(info.sValue)); return 0;
    case 36: return S2CSetMotion(message);
    case 37: SpawnDamageEffect_MP(0, DamageAmount(value)); return 0;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNPCGameLogCategory, u"byGamePlay_ConstType = %d\n", int32_t(type));
        return -1;
    }
    K_GUARD_END(u"KNPCBase::UpdatePawnInfo")
}

int KNPCBase::S2CSetMotion(CMessageReader& message) {
    K_GUARD_BEGIN
    // 36/4 of kind 36: the motion is the record's byte.
    CMessageReader at(message);
    SUpdatePawnInfoRecord info;
    if (!info.Read(at))
        return GameMessageReceivers::DropShortPayload(u"KNPCBase::S2CSetMotion", 4, int32_t(message.Size()),
                                                      LeastRecordBytes<SUpdatePawnInfoRecord>());
    // A pawn without a motion table, and a motion number without an entry, are both accepted and
    // ignored with 0.
    if (!m_pMotionAttr) return 0;
    const int32_t m = info.byValue;
    // The motion table's own look-up with weapon group 0: from 40 on entry
    // m - 40 of that group's motions 0 to 39, so 80 and above name none.
    SCHARACTER_MOTION* entry = m_pMotionAttr->GetMotionAttr(m, 0);
    if (!entry) return 0;
    SetPlayMotion(m, entry->strAnimName, 0.0, 1, 0.1f);
    // The entry's standing motion follows the played one (an entry without
    // one keeps the pawn's).
    if (!entry->strSecondName.IsEmpty()) KSkeletalMeshActor::SetDefaultMotion(m, entry->strSecondName, 0.0);
    return 0;
    K_GUARD_END(u"KNPCBase::S2CSetMotion")
}

// Result 1 starts a skill and goes to the controller; every other result ends the skill in the
// named slot. The head is read from a copy, so the controller still gets the message unread. The
// finished flag is cleared first, even if the message then proves too short.
int KNPCBase::S2CUseSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    // The AI controller reads its whole record from the message's start.
    CMessageReader peek(message);
    SSkillUseHeadRecord head;
    m_bSkillProcessFinished = 0;
    if (!head.Read(peek))
        return GameMessageReceivers::DropShortPayload(u"KNPCBase::S2CUseSkill", 1, int32_t(message.Size()),
                                                      LeastRecordBytes<SSkillUseHeadRecord>());
    if (head.byResult == 1) {
        if (!m_pAIController) return -1;
        m_pAIController->UseSkill(message);
        return 0;
    }
    const uint8_t slot = head.bySlot;
    // The slot comes from the message, so it is limited to 0 to 4 before it is used. A higher one
    // is logged and ignored, not reported as a failure.
    if (slot >= 5) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kNPCGameLogCategory,
                                            u"KNPCBase::S2CUseSkill() skill slot %d ignored\n", int32_t(slot));
        return 0;
    }
    m_nSkillEndSlot = slot;
    ++m_nSkillEnds;
    m_bSkillProcessFinished = FinishStoppedSkill(slot, head.byResult);
    return 0;
    K_GUARD_END(u"KNPCBase::S2CUseSkill")
}

// Only the motion number comes from the message; the other command fields are fixed. The record is
// read before the controller is looked at, so a short message is reported even for a pawn that has
// no controller.
int KNPCBase::S2CPlayMotion(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcPlayMotionRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KNPCBase::S2CPlayMotion", 1, int32_t(message.Size()),
                                                      LeastRecordBytes<SNpcPlayMotionRecord>());
    if (!m_pAIController) return 0;
    auto* cmd = new MotionCmd(m_pAIController, MotionCmd::kHeldSkillMotion);
    cmd->m_byMotion = record.byMotion;
    cmd->m_byAtkKind = 0x12;
    cmd->m_bySecondMotion = 0x30;
    cmd->m_dwAtkValue = 0;
    cmd->m_bSkill = 1;
    // The command is created with new and handed to the controller here; this method does not
    // touch or delete it afterwards.
    m_pAIController->InsertCtrlCmd(cmd);
    return 0;
    K_GUARD_END(u"KNPCBase::S2CPlayMotion")
}

// Two runs of five ids, 7 apart, share the effects: 11019 and 11026 both give SYSTEM02.BAT22. The
// ids between the runs, 11023 and 11024, give an empty name like any other, which S2CSpawnBGEffect
// takes as nothing to spawn.
const char16_t* KNPCBase::BGEffectName(int32_t id) {
    K_GUARD_BEGIN
    switch (id) {
    case 11018: case 11025: return u"SYSTEM02.BAT21";
    case 11019: case 11026: return u"SYSTEM02.BAT22";
    case 11020: case 11027: return u"SYSTEM02.BAT23";
    case 11021: case 11028: return u"SYSTEM02.BAT24";
    case 11022: case 11029: return u"SYSTEM02.BAT25";
    default: return u"";
    }
    K_GUARD_END(u"KNPCBase::BGEffectName")
}

int KNPCBase::S2CSpawnBGEffect(CMessageReader& message) {
    K_GUARD_BEGIN
    SObjectIdRecord record;
    // The record is read only to check the length; which effect plays depends on this NPC's own
    // id.
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KNPCBase::S2CSpawnBGEffect", 73, int32_t(message.Size()),
                                                      LeastRecordBytes<SObjectIdRecord>());
    const KBasicString name(BGEffectName(m_nNPCID));
    if (!name.IsEmpty()) SpawnEffectAttachment(name, KBasicString(u"NONE"), KVector3{}, 1);
    return 0;
    K_GUARD_END(u"KNPCBase::S2CSpawnBGEffect")
}

// The value 255 clears the key flag and leaves the text alone. Any other number, 0 included,
// becomes the text, so 12 is written as "12", and the flag is not touched. Without a head plate
// nothing happens.
void KNPCBase::ApplyHeadNumber(uint8_t number) {
    K_GUARD_BEGIN
    CHeadInfo* head = GetHeadInfo();
    if (!head) return;
    if (number == 255)
        head->m_bKeyFlag = 0;
    else
        head->m_strKeyCount.sprintf(u"%d", int32_t(number));
    K_GUARD_END(u"KNPCBase::ApplyHeadNumber")
}

int KNPCBase::S2CBattleGrabResource(CMessageReader& message) {
    K_GUARD_BEGIN
    SBattleGrabResourceRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KNPCBase::S2CBattleGrabResource", 4, int32_t(message.Size()),
                                                      LeastRecordBytes<SBattleGrabResourceRecord>());
    // Other kinds are accepted with 0 and change nothing.
    if (record.byKind != 5) return 0;
    if (record.byHidden) {
        if (CHeadInfo* head = GetHeadInfo()) head->m_bKeyFlag = 0;
        return 0;
    }
    const int32_t count = record.nCount;
    // The count flies from the grabbing actor to the player it is credited
    // to (the battleground manager's track effect, skill 8191 level 1);
    // with that actor unknown it shows over the grab point instead.
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    // The bridge that is dispatching the current message is preferred, then the one the
    // controllers share, then the open one.
    if (!bridge) bridge = KOrvansController::s_pBridge;
    if (!bridge) bridge = GameClientBridge::OpenBridge();
    // Starts as null, so that with no bridge at all the code below falls through to the text on
    // the plate.
    KActor* grabber = nullptr;
    if (bridge)
        bridge->FindKActor(uint32_t(record.qwGrabberID), uint32_t(record.qwGrabberID >> 32), &grabber);
    // Once the track particle is launched the method returns, so the plate's text changes only
    // when the grabbing actor or the battleground manager is missing.
    if (grabber && CBattleGroundManager::Exists()) {
        CBattleGroundManager::Instance()->SpawnTrackParticle(record.qwPlayerID, grabber->m_Pos, uint8_t(count), 8191, 1);
        return 0;
    }
    if (CHeadInfo* head = GetHeadInfo()) head->m_strKeyCount.sprintf(u"%d", count);
    return 0;
    K_GUARD_END(u"KNPCBase::S2CBattleGrabResource")
}

// The result 0 means that the hit has no message, and ShowHitDamage stops on it.
uint32_t KNPCBase::HitMessageId(uint8_t hitResult) {
    K_GUARD_BEGIN
    switch (hitResult) {
    case 0: return 57201;
    case 1: return 57202;
    case 4: return 57203;
    case 5: return 57204;
    case 7: return 57205;
    default: return 0;
    }
    K_GUARD_END(u"KNPCBase::HitMessageId")
}

// Kinds 0 and 1 are real hits; kinds 2 to 4 only shake the view with presets 0 to 2, so kind 3
// plays preset 1. Anything above 4 is logged and dropped before it can select a preset.
void KNPCBase::PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
    K_GUARD_BEGIN
    (void)motion;
    (void)index;
    if (type > 4) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNPCGameLogCategory,
                                            u"KNPCBase::PHitEventFun() hit kind %d ignored\n", int32_t(type));
        return;
    }
    if (type <= 1) {
        // The main player reacts to the hit (stands up, leaves a talk, ...).
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The player's reaction is issued only if this NPC's motion is aimed at the main player,
        // and it comes before the hit itself is worked out.
        if (main && GetMotionFocusPawn() == main.AsPawn())
            if (auto* controller = dynamic_cast<KMainPlayerController*>(main.GetPlayerController()))
                controller->BeHitCmd();
        NPCHitEvent(type);
    } else {
        auto* level = dynamic_cast<KLevel*>(m_pLevel);
        auto* viewport = level ? dynamic_cast<KViewport*>(level->m_pViewport) : nullptr;
        if (viewport && viewport->m_pShake) viewport->m_pShake->PlayShake(int32_t(type) - 2);
    }
    K_GUARD_END(u"KNPCBase::PHitEventFun")
}

void KNPCBase::DHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
    K_GUARD_BEGIN
    PHitEventFun(motion, type, index);
    K_GUARD_END(u"KNPCBase::DHitEventFun")
}

// Handles one hit frame, either for a skill in use or for a normal attack. The skill branch
// returns on its own, so the weapon effect, damage number and on-hit skill below belong to normal
// attacks alone.
void KNPCBase::NPCHitEvent(uint8_t kind) {
    K_GUARD_BEGIN
    // A hit frame of a skill motion: the skill's emitter takes the hit.
    if (SSkillSlot* effect = GetSkillEffect(m_byCurSkillEffect)) {
        // The slot number is copied before the emitter runs, because ending the use may change
        // m_byCurSkillEffect while ShowSkillResults still needs the old one.
        const int32_t slot = m_byCurSkillEffect;
        if (effect->pEmitter) effect->pEmitter->StartMainEffectStep2();
        // The emitter may have ended the use (and emptied the slot).
        const SSkillAttr* skill = effect->pSkill;
        // An emptied slot has no skill and counts as launch kind 0, so the pending flag alone then
        // decides whether results are shown.
        const uint8_t launch = skill ? skill->byLaunchKind : 0;
        // Balls, bolts and plasma hand their results over themselves.
        if (launch == 1 || launch == 4 || launch == 5) return;
        if (effect->bResultPending == 1) ShowSkillResults(slot);
        return;
    }
    // The focus can be null when the target has gone. The point, 3 units above its last known
    // position, then stands in for it.
    KPawnBase* focus = GetMotionFocusPawn();
    KVector3 point = m_vDeadFocusPos;
    point.z += 3.0f;
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    // The weapon's hit effect of a normal (0) or critical (1) hit.
    const KBasicString* hitEffect = nullptr;
    // The pointer stays null for other hit results, for a missing weapon record and for an empty
    // or NONE name. A non-null hitEffect therefore implies a weapon record, which the read of
    // strBoneName below relies on.
    if (m_pWeaponEffect && (m_byHitResult == 0 || m_byHitResult == 1)) {
        const KBasicString& name = m_byHitResult == 0 ? m_pWeaponEffect->strHitEmitter1 : m_pWeaponEffect->strHitEmitter2;
        if (!name.IsEmpty() && name != u"NONE") hitEffect = &name;
    }
    auto shakeAlong = [&](const KVector3& direction) {
        auto* level = dynamic_cast<KLevel*>(m_pLevel);
        auto* viewport = level ? dynamic_cast<KViewport*>(level->m_pViewport) : nullptr;
        if (viewport && viewport->m_pShake)
            viewport->m_pShake->PlayShake(direction.x, direction.y, direction.z, 3.0f, 0.03f, 0.06f);
    };
    if (!focus) {
        // The target is gone: the effect plays where it stood.
        if (hitEffect && CEmitterManager::Exists())
            CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(point, *hitEffect, nullptr, true, false, 0, 0, 0);
    } else {
        if (focus->m_bHitBlock) SetHitResultBlock();
        KEmitterActor* effect = nullptr;
        if (m_byHitResult == 0 || m_byHitResult == 1) {
            if (hitEffect) effect = focus->SpawnEffectAttachment(*hitEffect, m_pWeaponEffect->strBoneName, KVector3{}, 1);
            focus->Event_PlayMotion(0x20);
            // A critical hit shakes the view from the NPC towards the player, result 5 the
            // opposite way. With the NPC at x 0 and the player at x 10, the directions are +10 and
            // -10.
            if (m_byHitResult == 1 && focus == main) shakeAlong(focus->m_Pos - m_Pos);
        } else if (m_byHitResult == 5 && focus == main) {
            shakeAlong(m_Pos - focus->m_Pos);
        }
        focus->SetEmitterScale(effect);
    }
    // Kind 1 plays the effects and reactions without a damage number or message. An on-hit skill
    // is launched for both kinds, but needs a live target.
    if (kind != 1) ShowHitDamage(focus, point);
    if (focus) LaunchOnHitSkill(focus);
    K_GUARD_END(u"KNPCBase::NPCHitEvent")
}

// A skill id of 0, or no record, means the NPC has no such skill. The skill is taken at level 1,
// and a missing skill manager is logged the same way as an id absent from the table.
void KNPCBase::LaunchOnHitSkill(KPawnBase* focus) {
    K_GUARD_BEGIN
    const uint16_t skillId = m_pNPCData ? m_pNPCData->m_wOnHitSkillID : 0;
    if (skillId == 0) return;
    SSkillAttr* skill = nullptr;
    if (CSkillManager::Exists()) skill = CSkillManager::Instance()->GetSkillData(skillId, 1);
    if (!skill) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNPCGameLogCategory,
                                            u"KNPCBase::NPCHitEvent() on-hit skill %d of NPC %d not in the skill table\n",
                                            int32_t(skillId), m_nNPCID);
        return;
    }
    LaunchTrackBallInSlot0(skill, focus, 0x12);
    K_GUARD_END(u"KNPCBase::LaunchOnHitSkill")
}

// Decides who sees a hit. If the main player is the target, number, message and portrait effects
// can all appear; if the attacker belongs to the main player, only the number does; any other hit
// shows nothing here. For example, result 1 with value 250 on the player shows 250, sends message
// 57202 with the NPC's name and 250, and flashes the portrait.
void KNPCBase::ShowHitDamage(KPawnBase* focus, const KVector3& point) {
    K_GUARD_BEGIN
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    // With the target gone there is no pawn to compare, so the name stored for the lost focus is
    // matched against the player's.
    const bool concernsMain =
        main && (focus == main || (!focus && m_strDeadFocusName == main->m_strNickName));
    // A non-zero value is held back while the target has a hit count above zero. A value of 0 is
    // never held back by this.
    const bool numberSkipped = m_nHitValue != 0 && focus && focus->m_nHitCount > 0;
    if (!concernsMain) {
        if (main && m_qwOwnerID == uint64_t(main->m_nObjectID) && !numberSkipped) {
            if (focus)
                focus->SpawnDamageEffect(m_byHitResult, m_nHitValue);
            else
                SpawnDamageEffect(point, m_byHitResult, m_nHitValue, 0);
        }
        return;
    }
    if (!numberSkipped) {
        if (focus)
            focus->SpawnDamageEffect(m_byHitResult, m_nHitValue);
        else
            SpawnDamageEffect(point, m_byHitResult, m_nHitValue, 0);
    }
    const uint32_t id = HitMessageId(m_byHitResult);
    if (id == 0) return;
    const bool withNumber = m_byHitResult == 0 || m_byHitResult == 1;
    // A held-back number also suppresses its message and the portrait flash. Results 4, 5 and 7
    // carry no number, so their message still appears.
    if (withNumber && numberSkipped) return;
    m_nLastHitMessage = id;
    if (CStringInfoManager::Exists()) {
        const KBasicString name = m_pNPCData ? m_pNPCData->m_strName : m_strNickName;
        if (withNumber)
            CStringInfoManager::Instance()->ShowGameMessage(id, name, m_nHitValue);
        else
            CStringInfoManager::Instance()->ShowGameMessage(id, name);
    }
    if (withNumber) {
        SStateWindowHooks::FlashPortrait(0.8f, 0x000080FFu);
        SStateWindowHooks::PlayPortraitRhythm();
    }
    K_GUARD_END(u"KNPCBase::ShowHitDamage")
}

void KNPCBase::PlayScriptByNpcSequence(const KBasicString& section, const KBasicString& key, int32_t cycle,
                                       int32_t play) {
    K_GUARD_BEGIN
    KBasicString used = key;
    if (cycle) {
        // The counter runs through 0 to 6 and is shared by all NPCs, so successive calls from
        // different NPCs advance the same sequence. From 5 it goes to 6 and then to 0; as it
        // starts at 0, the first cycled key ends in 1.
        s_nNpcSequenceCounter = s_nNpcSequenceCounter + 1 == 7 ? 0 : s_nNpcSequenceCounter + 1;
        KBasicString number;
        number.sprintf(u"%d", s_nNpcSequenceCounter);
        used += number;
    }
    // Stored before the checks below, so the key is recorded even if the NPC has no description or
    // the line is not played.
    m_strLastSequenceKey = used;
    if (!m_pNPCDescribe) return;
    KBasicString value;
    m_pNPCDescribe->GetVarValue(section, used, value);
    // An absent line, or a call with play set to 0, leaves the current script running unchanged.
    if (!value.IsEmpty() && play) {
        SetScript(value);
        EnableScript(1, 0);
    }
    K_GUARD_END(u"KNPCBase::PlayScriptByNpcSequence")
}
