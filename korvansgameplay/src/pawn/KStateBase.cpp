/*
 * Runs one timed state on a pawn, from its gain to its end. Setup binds the owner, the data record
 * and the caster, InitState applies what the record asks for, Tick drives the periodic Effect and
 * the countdown, and EndState takes the changes back. States on one pawn influence each other
 * through the owner's m_vecpSkillState list, where only those with m_bStarted set count, so the
 * moment that flag changes matters in both InitState and EndState. The audience chosen in
 * InitState decides the wording of later messages. Destroy removes emitters but does not undo
 * flags, skills or attributes, so EndState has to come first for those.
 */
#include "pawn/KStateBase.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "PlayerSteps.h"
#include "base/MiniGameHooks.h"
#include "base/StateWindowHooks.h"
#include "base/StringInfoManager.h"
#include "base/TeamInfoHooks.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "skills/KSkillEmitterBase.h"
#include "skills/StateManager.h"
#include "ui/KWindowManager.h"
#include "base/WorldTables.h"

IMPLEMENT_KRUNTIME_CLASS(KStateBase, KObject, 0)

namespace {

constexpr int32_t kStateBaseLogCategory = 1;
// As wFreezeValue this means that the state holds no motion. The next constant has the same number
// but is compared with wTickPeriod.
constexpr uint16_t kStateNoFreeze = 65535;
constexpr uint16_t kStateActAtEnd = 65535;
constexpr int32_t kStatePlayerFreeze = 14;  // the player state that holds a motion

bool StateOwnerIsMainPlayer(const KPawnBase* owner) {
    return owner && owner == static_cast<const KPawnBase*>(KPlayerBase::s_pMainPlayer);
}

// Gives null for a missing owner and for a pawn that is not a player, so callers test the result
// before using it.
KPlayerBase* StateOwnerPlayer(KPawnBase* owner) {
    return owner && owner->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? static_cast<KPlayerBase*>(owner) : nullptr;
}


// Whether a special kind's amounts apply (drain and the two heal kinds).
bool StateKindHasAmounts(uint16_t kind) { return kind == 1 || kind == 13 || kind == 29; }

// The (skill, level) pairs of a list, read within its length.
int32_t StatePairCount(const KVector<int32_t>& list) { return list.Count() / 2; }

}  // namespace

void KStateBase::class_PropertiesSetup() {}

// Adds the event and, for a harmful state, 200 to the base of the audience. With audience index 2,
// a harmful event e gives 57600 + e + 200 = 57800 + e. Zero means that there is nothing to show,
// and ShowMessage stops on it.
uint32_t KStateBase::MessageId(uint8_t audience, uint32_t event, bool harmful) {
    K_GUARD_BEGIN
    static const uint32_t kBase[4] = {0, 56800, 57600, 58600};
    if (audience == eAudienceNone || audience > eAudienceTeam) return 0;
    return kBase[audience] + event + (harmful ? 200u : 0u);
    K_GUARD_END(u"KStateBase::MessageId")
}

uint16_t KStateBase::GetStateID() const { return m_pStateData ? m_pStateData->wStateID : 0; }
uint16_t KStateBase::GetSpecialKind() const { return m_pStateData ? m_pStateData->wStateFuncType : 0; }
bool KStateBase::IsHarmful() const { return m_pStateData && (m_pStateData->byBuffSign & 2) != 0; }

// The accumulator starts at period minus delay, so the first Effect is due after the delay and
// later ones after a full period. With period 5 and delay 2 it starts at 3, reaches 5 after 2
// seconds, and then needs 5 more. The record is kept as a pointer and read until the state ends,
// so it must outlive the state.
void KStateBase::Setup(KPawnBase* owner, SStateData* record, uint32_t casterLow, uint32_t casterHigh) {
    K_GUARD_BEGIN
    m_pOwner = owner;
    m_pStateData = record;
    m_CasterUid[0] = casterLow;
    m_CasterUid[1] = casterHigh;
    if (record) m_fEffectAcc = float(record->wTickPeriod) - float(record->wTickDelay);
    K_GUARD_END(u"KStateBase::Setup")
}

// One started state whose bCol113 is zero stops the periodic actions of every state on the pawn,
// its own included.
bool KStateBase::OwnerMayAct() const {
    K_GUARD_BEGIN
    if (!m_pOwner) return false;
    for (KStateBase* state : m_pOwner->m_vecpSkillState)
        if (state && state->m_bStarted && state->m_pStateData && !state->m_pStateData->bCol113) return false;
    // The second state flag holds the periodic actions of every pawn but
    // the main player.
    if (!StateOwnerIsMainPlayer(m_pOwner) && (m_pOwner->m_wStateFlags & kSecondStateFlag) != 0) return false;
    return true;
    K_GUARD_END(u"KStateBase::OwnerMayAct")
}

bool KStateBase::OwnerAbsorbs() const {
    K_GUARD_BEGIN
    if (!m_pOwner) return false;
    for (KStateBase* state : m_pOwner->m_vecpSkillState)
        if (state && state->m_bStarted && state->GetSpecialKind() == kKindAbsorb) return true;
    return false;
    K_GUARD_END(u"KStateBase::OwnerAbsorbs")
}

// Recomputes both flags from the whole list instead of clearing them, so when one of two absorbing
// states ends the other still holds the shield. The caller must set or clear m_bStarted first,
// because the scan goes by it.
void KStateBase::UpdateOwnerDamageFlags() const {
    K_GUARD_BEGIN
    if (!m_pOwner) return;
    int32_t shield = 0, immune = 0;
    for (KStateBase* state : m_pOwner->m_vecpSkillState) {
        if (!state || !state->m_bStarted) continue;
        const uint16_t kind = state->GetSpecialKind();
        if (kind == kKindAbsorb) shield = 1;
        if (kind == kKindHitBlock) immune = 1;
    }
    m_pOwner->m_bDamageShield = shield;
    m_pOwner->m_bDamageImmune = immune;
    K_GUARD_END(u"KStateBase::UpdateOwnerDamageFlags")
}

// Returns the first of the record's tip strings, or an empty string if there is no record, no
// manager, or the parse does not return 0.
KBasicString KStateBase::StateName() const {
    K_GUARD_BEGIN
    KBasicString* tips = nullptr;
    if (m_pStateData && CStateManager::Exists() && CStateManager::Instance()->ParseTipString(m_pStateData, tips) == 0 &&
        tips)
        return tips[0];
    return KBasicString();
    K_GUARD_END(u"KStateBase::StateName")
}

// Spells the argument order as letters: S is the state's name, O the owner's name and A the
// amount. Regions 3 and 7 use another order for some messages. A new order also needs its own
// branch in ShowMessage, whose last branch treats whatever is left as "SOA".
const char16_t* KStateBase::MessageOrder(uint8_t audience, uint32_t event, bool harmful, int32_t region) {
    if (audience == eAudienceSelf) return event == eMsgGained || event == eMsgEnded ? u"S" : u"SA";
    const bool turned = region == 3 || region == 7;
    switch (event) {
    case eMsgGained: return u"OS";
    case eMsgEnded: return u"SO";
    case eMsgFirstAmount:
        if (turned && audience == eAudienceCast && harmful) return u"AOS";
        if (turned && audience == eAudienceTeam) return u"SAO";
        return u"SOA";
    default:
        if (turned && ((audience == eAudienceCast && harmful) || audience == eAudienceTeam)) return u"SAO";
        return u"SOA";
    }
}

KStateBase::MessageSink KStateBase::s_pfnMessageSink = nullptr;

// The amount is used only by orders that contain A, so callers pass 0 for the gained and ended
// events.
void KStateBase::ShowMessage(uint32_t event, bool harmful, int32_t amount) {
    K_GUARD_BEGIN
    const uint32_t id = MessageId(m_byAudience, event, harmful);
    if (id == 0 || m_bNoMessage) return;
    const KBasicString state = StateName();
    const KBasicString owner = m_pOwner ? m_pOwner->m_strNickName : KBasicString();
    const std::u16string_view order = MessageOrder(m_byAudience, event, harmful, WorldTables::Region());
    // When a sink is set it receives the id and the arguments as text, in message order, and the
    // string manager is not called.
    if (s_pfnMessageSink) {
        std::vector<KBasicString> args;
        for (char16_t c : order) {
            if (c == u'S') args.push_back(state);
            else if (c == u'O') args.push_back(owner);
            else {
                KBasicString number;
                number.sprintf(u"%d", amount);
                args.push_back(number);
            }
        }
        s_pfnMessageSink(id, args);
        return;
    }
    CStringInfoManager* strings = CStringInfoManager::Instance();
    // Each order needs its own call because the names are strings and the amount is an integer, so
    // the argument types differ by position.
    if (order == u"S") strings->ShowGameMessage(id, state);
    else if (order == u"SA") strings->ShowGameMessage(id, state, amount);
    else if (order == u"OS") strings->ShowGameMessage(id, owner, state);
    else if (order == u"SO") strings->ShowGameMessage(id, state, owner);
    else if (order == u"AOS") strings->ShowGameMessage(id, amount, owner, state);
    else if (order == u"SAO") strings->ShowGameMessage(id, state, amount, owner);
    else strings->ShowGameMessage(id, state, owner, amount);
    K_GUARD_END(u"KStateBase::ShowMessage")
}

// A silent start skips the message and the first effect pack only. The lasting emitters, flags,
// skills, freeze and motion attribute are still applied, and EndState takes them back whether or
// not it is silent.
void KStateBase::InitState(int32_t silent) {
    K_GUARD_BEGIN
    if (!m_pStateData) return;
    SStateData& record = *m_pStateData;
    const uint16_t id = record.wStateID;
    m_nClearedWords[0] = m_nClearedWords[1] = 0;
    // The record's duration until the owner hands over the server's count.
    if (m_nRemainSec == 0 && record.nContinueTime > 0) m_nRemainSec = uint32_t(record.nContinueTime);
    // Must be set before the ShowMessage call below, which checks it. Both end ids are included.
    m_bNoMessage = id >= 29076 && id <= 29079 ? 1 : 0;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    const bool ownerIsMain = StateOwnerIsMainPlayer(m_pOwner);
    const uint64_t caster = (uint64_t(m_CasterUid[1]) << 32) | m_CasterUid[0];
    // The first match wins: the owner is the main player, then the main player cast the state on a
    // hostile pawn, then the owner is a team member. A state that the main player casts on a
    // teammate who is not hostile therefore falls through to the team wording. A caster id of 0 is
    // not matched with the main player.
    if (ownerIsMain)
        m_byAudience = eAudienceSelf;
    else if (main && m_pOwner && caster != 0 && caster == uint64_t(main->m_nObjectID) && main->IsHostile(m_pOwner))
        m_byAudience = eAudienceCast;
    else if (m_pOwner && STeamInfoHooks::IsTeamMember(uint64_t(m_pOwner->m_nObjectID)))
        m_byAudience = eAudienceTeam;
    else
        m_byAudience = eAudienceNone;
    if (!silent) ShowMessage(eMsgGained, IsHarmful(), 0);
    if (m_pOwner) {
        if (!silent) record.oEffect[0].Spawn(m_pOwner, 0, 0.0f);
        // These emitters are collected in m_vecEffect so that EndState or Destroy can remove them.
        // Pack 0 is spawned without being collected.
        record.oEffect[1].Spawn(m_pOwner, m_vecEffect, 0);
        if (record.wTurnID != 0) m_pOwner->TurnRequest(m_pStateData, 0);
        if (record.byParamType == 1) {
            const KVector<float>& p = record.vecParamFloat;
            if (p.Count() >= 4) {
                // Packs the first three parameters into bits 8, 16 and 24 upwards, with the lowest
                // byte fixed at 0xFF. Each is cut to an integer and then to its low 8 bits: 255,
                // 128, 0 gives 0x0080FFFF.
                const uint32_t colour = 0xFFu | ((uint32_t(int32_t(p[0])) & 0xFFu) << 8) |
                                        ((uint32_t(int32_t(p[1])) & 0xFFu) << 16) |
                                        ((uint32_t(int32_t(p[2])) & 0xFFu) << 24);
                m_pOwner->SetRhythmColor(1, colour, p[3]);
            } else {
                CLogManager::Instance()->LogMessage(
                    LOG_ERROR, kStateBaseLogCategory,
                    u"state[%d] EffectSPType RhythmColor params num < 4! state.dat error!\n", int32_t(id));
            }
        }
    }
    // Set before the damage flags are updated, since that scan skips states that have not started.
    m_bStarted = 1;
    const uint16_t kind = record.wStateFuncType;
    if (kind == kKindAbsorb || kind == kKindHitBlock) {
        UpdateOwnerDamageFlags();
        // A state set up on its own (not yet in the owner's list) still
        // holds its kind.
        if (m_pOwner && kind == kKindAbsorb) m_pOwner->m_bDamageShield = 1;
        if (m_pOwner && kind == kKindHitBlock) m_pOwner->m_bDamageImmune = 1;
    }
    // Extra skills, player fields and skill entries apply only when the owner is the main player.
    // EndState makes the same test before taking them back.
    if (ownerIsMain) {
        if (kind == kKindExtraSkill || kind == kKindExtraSkill2) GrantExtraSkills();
        KPlayerBase* player = StateOwnerPlayer(m_pOwner);
        const KVector<int32_t>& p = record.vecFuncParam;
        if (player && kind == kKindPlayerFields) SetStateSkillFields(*player, 1, p.Count() > 0 ? p[0] : 0);
        // The entry is added only with exactly three parameters and a second one of 1 or 2. It is
        // stored under the state's id, which EndState uses to remove it.
        if (player && kind == kKindPlayerEntry && p.Count() == 3 && (p[1] == 1 || p[1] == 2)) {
            const int32_t values[3] = {p[0], p[1], p[2]};
            AddStateSkillEntry(*player, int32_t(id), values);
        }
    }
    if (record.wFreezeValue != kStateNoFreeze) {
        if (KPlayerBase* player = StateOwnerPlayer(m_pOwner)) {
            if (KPlayerController* controller = player->GetPlayerController()) {
                // The motion is stored before the switch, so it is already in place when the
                // controller enters the freeze state.
                controller->m_FreezeState.m_nFreezeMotion = int32_t(record.wFreezeValue);
                controller->SetCurrentState(kStatePlayerFreeze, 1, 0.0f);
            }
        }
    }
    if (record.nCol108 != -1 && m_pOwner) {
        // Save first, then replace, or the old attribute would be lost. If another state has
        // already changed it, the value saved here is that state's attribute, which
        // RestoreMotionAttr allows for.
        m_pSavedMotionAttr = m_pOwner->m_pMotionAttr;
        m_pOwner->SetCharacterMotionAttr(int32_t(record.nCol108));
    }
    if (ownerIsMain && record.nCol107 != -1 && main) main->SetSkillStateEventState(record.nCol107, 1);
    // Covers the other direction: this state may be the companion that raises a skill granted by a
    // state already running.
    if (ownerIsMain && !m_bGrantedSkills) RaiseCompanionSkills(true);
    K_GUARD_END(u"KStateBase::InitState")
}

// Registers each (skill, level) pair of vecFuncParam. The pair at the same index in vecFuncParam2
// names a companion state and the level to use while it runs. With skills {501, 2} and companions
// {300, 5}, skill 501 is registered at level 5 if state 300 has started, otherwise at level 2.
void KStateBase::GrantExtraSkills() {
    K_GUARD_BEGIN
    const KVector<int32_t>& skills = m_pStateData->vecFuncParam;
    const KVector<int32_t>& companions = m_pStateData->vecFuncParam2;
    const int32_t pairs = StatePairCount(skills);
    // Pairs are matched by index, so lists of different length cannot be matched and the
    // companions are ignored.
    const bool matched = pairs == StatePairCount(companions);
    for (int32_t k = 0; k < pairs; ++k) {
        int32_t level = skills[2 * k + 1];
        if (matched && m_pOwner) {
            for (KStateBase* other : m_pOwner->m_vecpSkillState) {
                if (other && other != this && other->m_bStarted && other->GetStateID() == uint16_t(companions[2 * k])) {
                    level = companions[2 * k + 1];
                    m_bGrantedSkills = 1;
                    // Marks the companion too, so that its own EndState puts the skill back to the
                    // lower grant through RaiseCompanionSkills.
                    other->m_bRaisedSkill = 1;
                    break;
                }
            }
        }
        if (KPlayerBase* player = StateOwnerPlayer(m_pOwner))
            player->RegisterExtraSkill(uint16_t(skills[2 * k]), uint8_t(level));
    }
    K_GUARD_END(u"KStateBase::GrantExtraSkills")
}

void KStateBase::TakeBackExtraSkills() {
    K_GUARD_BEGIN
    const KVector<int32_t>& skills = m_pStateData->vecFuncParam;
    const bool matched = StatePairCount(skills) == StatePairCount(m_pStateData->vecFuncParam2);
    KPlayerBase* player = StateOwnerPlayer(m_pOwner);
    // m_bGrantedSkills covers the whole state and does not tell which pair was raised, so when it
    // is set both levels are unregistered for every pair.
    for (int32_t k = 0; player && k < StatePairCount(skills); ++k) {
        const uint16_t id = uint16_t(skills[2 * k]);
        player->UnregisterExtraSkill(id, uint8_t(skills[2 * k + 1]));
        // A raised skill was granted at its companion's level.
        if (matched && m_bGrantedSkills) player->UnregisterExtraSkill(id, uint8_t(m_pStateData->vecFuncParam2[2 * k + 1]));
    }
    m_bGrantedSkills = 0;
    K_GUARD_END(u"KStateBase::TakeBackExtraSkills")
}

// Called on the companion when it starts or ends, to swap the level of skills that other states
// granted. If a running state lists skill 501 at level 2 with companion (300, 5), the start of
// state 300 unregisters level 2 and registers level 5, and its end does the reverse.
void KStateBase::RaiseCompanionSkills(bool raise) {
    K_GUARD_BEGIN
    if (!m_pOwner) return;
    for (KStateBase* other : m_pOwner->m_vecpSkillState) {
        if (!other || other == this || !other->m_bStarted || !other->m_pStateData) continue;
        const uint16_t kind = other->GetSpecialKind();
        if (kind != kKindExtraSkill && kind != kKindExtraSkill2) continue;
        const KVector<int32_t>& skills = other->m_pStateData->vecFuncParam;
        const KVector<int32_t>& companions = other->m_pStateData->vecFuncParam2;
        if (StatePairCount(skills) != StatePairCount(companions)) continue;
        for (int32_t k = 0; k < StatePairCount(companions); ++k) {
            if (uint16_t(companions[2 * k]) != GetStateID()) continue;
            // Raised: from the skill's own level to the companion's; given
            // back: the other way.
            const uint16_t id = uint16_t(skills[2 * k]);
            const uint8_t own = uint8_t(skills[2 * k + 1]), raised = uint8_t(companions[2 * k + 1]);
            if (KPlayerBase* player = StateOwnerPlayer(m_pOwner)) {
                player->UnregisterExtraSkill(id, raise ? own : raised);
                player->RegisterExtraSkill(id, raise ? raised : own);
            }
            if (raise) m_bRaisedSkill = 1;
            // Giving back leaves the other state's flag as it was, so its later
            // TakeBackExtraSkills still unregisters both levels.
            other->m_bGrantedSkills = raise ? 1 : other->m_bGrantedSkills;
        }
    }
    K_GUARD_END(u"KStateBase::RaiseCompanionSkills")
}

// Advances the periodic action and the remaining seconds separately. The countdown stops at zero,
// and Tick does not call EndState itself.
void KStateBase::Tick(double dt) {
    K_GUARD_BEGIN
    if (!m_pStateData || dt <= 0.0) return;
    const uint16_t interval = m_pStateData->wTickPeriod;
    if (interval != 0) {
        m_fEffectAcc += float(dt);
        // At most one Effect runs per call; the rest of a long step stays in the accumulator. With
        // period 3 and 10 accumulated, one runs and 7 is left for later calls. A state that acts
        // at its end is left out here, since EndState plays its Effect.
        if (interval != kStateActAtEnd && m_fEffectAcc >= float(interval)) {
            if (OwnerMayAct()) Effect();
            // Subtracted even when OwnerMayAct refused, so a blocked action is skipped and not
            // made up later.
            m_fEffectAcc -= float(interval);
        }
        // Runs on each call and not once per period, and does not ask OwnerMayAct. It still needs
        // a period other than zero.
        if (GetSpecialKind() == kKindPull) Pull(dt);
    }
    if (m_pStateData->nContinueTime != 0 && m_nRemainSec != 0) {
        m_fSecondAcc += float(dt);
        if (m_fSecondAcc >= 1.0f) {
            // Takes off whole seconds and keeps the fraction: 0.4 plus a step of 2.7 counts 3
            // seconds and keeps 0.1. The count is unsigned, so 3 seconds off a remaining 2 is set
            // to 0 instead of wrapping round.
            const float whole = std::floor(m_fSecondAcc);
            m_fSecondAcc -= whole;
            const uint32_t n = uint32_t(whole);
            m_nRemainSec = n >= m_nRemainSec ? 0u : m_nRemainSec - n;
        }
    }
    K_GUARD_END(u"KStateBase::Tick")
}

void KStateBase::Pull(double dt) {
    K_GUARD_BEGIN
    if (!m_pOwner || m_pStateData->vecFuncParam.Count() < 1) return;
    // The distance for this call: a parameter of 30 over 0.1 seconds gives 30 units. A zero or
    // negative step returns below, so the owner is not pushed away from the point.
    const float step = float(m_pStateData->vecFuncParam[0]) * float(dt) * 10.0f;
    const KVector3 v = m_vPullPos - m_pOwner->m_Pos;
    const float length = v.Length();
    // Already there: no direction to move in.
    if (!(length > 0.0f) || !(step > 0.0f)) return;
    KVector3 target = m_pOwner->m_Pos;
    // A step longer than what is left would overshoot and make the owner swing about the point, so
    // it lands on the point's x and y instead.
    if (step > length) {
        target.x = m_vPullPos.x;
        target.y = m_vPullPos.y;
    } else {
        target.x += step * v.x / length;
        target.y += step * v.y / length;
    }
    KLevelBase* level = m_pOwner->m_pLevel;
    // Where the map gives no height the owner keeps its own.
    KVector3 here = m_pOwner->m_Pos;
    KVector3 there = target;
    const float ownHeight = m_pOwner->m_Pos.z;
    const float hereZ = level && level->GetCollisionMapZValue(here) ? here.z : ownHeight;
    const float thereZ = level && level->GetCollisionMapZValue(there) ? there.z : ownHeight;
    // Uses the mean of the heights at the old and new places: 10 and 14 give 12.
    target.z = (hereZ + thereZ) / 2.0f;
    if (level)
        level->MoveKActorPos(m_pOwner, target);
    else
        m_pOwner->m_Pos = target;
    if (StateOwnerIsMainPlayer(m_pOwner) && level) {
        if (auto* viewport = dynamic_cast<KViewport*>(level->m_pViewport)) viewport->m_bDirty = 1;
    }
    K_GUARD_END(u"KStateBase::Pull")
}

// Shows one periodic action: effect pack, numbers, messages and portrait flash. The amounts are
// read from m_nValue1 and m_nValue2 and not worked out here.
void KStateBase::Effect() {
    K_GUARD_BEGIN
    if (!m_pStateData || !m_pOwner) return;
    ++m_nPeriodicCount;
    SStateData& record = *m_pStateData;
    record.oEffect[3].Spawn(m_pOwner, 0, m_fEffectScale);
    // A pile count of 0 counts as one layer. The amounts are per layer, so -50 with 3 layers is
    // shown as 150.
    const int32_t k = m_byPileCount == 0 ? 1 : int32_t(m_byPileCount);
    const uint16_t kind = record.wStateFuncType;
    // An amount counts only if its record column is non-zero and the kind carries amounts.
    // Otherwise it is 0 and shows neither number nor message.
    const int32_t a1 = record.wCol101 != 0 && StateKindHasAmounts(kind) ? m_nValue1 : 0;
    const int32_t a2 = record.wCol102 != 0 && StateKindHasAmounts(kind) ? m_nValue2 : 0;
    KPawnBase* caster = nullptr;
    if (kind == kKindDrain) caster = KSkillEmitterBase::FindPawnByID((uint64_t(m_CasterUid[1]) << 32) | m_CasterUid[0]);
    // Only a negative first amount can be absorbed. The second amount is shown even then.
    const bool absorbed = a1 < 0 && OwnerAbsorbs();
    // A negative amount appears on the owner as a positive number. For a drain the same number
    // also appears on the caster, in the style used for positive amounts, provided the caster was
    // found.
    auto show = [&](int32_t amount, bool drain) {
        if (amount < 0) {
            m_pOwner->SpawnDamageEffect(0, k * -amount);
            if (drain && caster) caster->SpawnDamageEffect(3, k * -amount);
        } else if (amount > 0) {
            m_pOwner->SpawnDamageEffect(3, k * amount);
        }
    };
    if (!absorbed) show(a1, kind == kKindDrain);
    show(a2, kind == kKindDrain);
    // The sign selects the harmful or helpful wording, and the number itself is passed without a
    // sign.
    if (a1 != 0 && !absorbed) ShowMessage(eMsgFirstAmount, a1 < 0, k * std::abs(a1));
    if (a2 != 0) ShowMessage(eMsgSecondAmount, a2 < 0, k * std::abs(a2));
    if (m_byAudience == eAudienceSelf && !absorbed) {
        // One positive amount is enough for the first flash. The second is also used when both
        // amounts are zero.
        if (a1 > 0 || a2 > 0)
            SStateWindowHooks::FlashPortrait(2.0f, 0x1B5100FFu);
        else
            SStateWindowHooks::FlashPortrait(0.8f, 0x000080FFu);
        SStateWindowHooks::PlayPortraitRhythm();
    }
    K_GUARD_END(u"KStateBase::Effect")
}

void KStateBase::RestoreMotionAttr() {
    K_GUARD_BEGIN
    // Another state that changes the motion attribute still runs: the
    // latest of them keeps its attribute, and the one saved first (the
    // pawn's own) goes to the earliest of them.
    KStateBase* earliest = nullptr;
    KStateBase* latest = nullptr;
    bool selfFirst = true;
    bool seenSelf = false;
    // Takes list order as the order in which the states started. Say A and B both changed the
    // attribute and the pawn's own was P: A saved P, and B saved A's. If A ends first, B is the
    // earliest left and is handed P. If B ends first, A comes before it and already holds P, so
    // B's saved value is dropped. The last of them to end thus restores P.
    for (KStateBase* other : m_pOwner->m_vecpSkillState) {
        if (other == this) {
            seenSelf = true;
            continue;
        }
        if (!other || !other->m_bStarted || !other->m_pStateData || other->m_pStateData->nCol108 == -1) continue;
        if (!earliest) {
            earliest = other;
            if (!seenSelf) selfFirst = false;
        }
        latest = other;
    }
    if (!latest) {
        m_pOwner->SetCharacterMotionAttr(m_pSavedMotionAttr);
        return;
    }
    if (selfFirst) earliest->m_pSavedMotionAttr = m_pSavedMotionAttr;
    m_pOwner->SetCharacterMotionAttr(int32_t(latest->m_pStateData->nCol108));
    K_GUARD_END(u"KStateBase::RestoreMotionAttr")
}

// Returns at once if the state has not started, so a second call has no effect. The record is read
// throughout and must still be valid.
void KStateBase::EndState(int32_t silent, int32_t expired) {
    K_GUARD_BEGIN
    if (!m_pStateData || !m_bStarted) return;
    SStateData& record = *m_pStateData;
    if (record.wStateKind == 25) {
        // The book's panel refreshes its turn buttons for the state that
        // ends (a non-zero key shows the turn-into button again).
        SMiniGameHooks::RefreshMonsterTurnButtons(record.wStateID);
        SMiniGameHooks::ClearSummonMonster();
    }
    // Only a state that ran out plays its final Effect; one that is removed early does not.
    if (!silent && record.wTickPeriod == kStateActAtEnd && expired && OwnerMayAct()) Effect();
    if (!silent) ShowMessage(eMsgEnded, IsHarmful(), 0);
    for (const SEmitterInfo& effect : m_vecEffect) effect.DestroyEmitter(false);
    // Emptied so that a later Destroy does not destroy the same emitters again.
    m_vecEffect.Resize(0);
    const bool ownerIsMain = StateOwnerIsMainPlayer(m_pOwner);
    if (m_pOwner) {
        if (record.wTurnID != 0) {
            m_pOwner->TurnRequest(m_pStateData, 1);
            TurnReturnUpdateProcess();
        }
        // Repeats the parameter count test of InitState, so the colour is reset only where it was
        // set.
        if (record.byParamType == 1 && record.vecParamFloat.Count() >= 4) m_pOwner->SetRhythmColor(0, 0, 0.0f);
        if (!silent) record.oEffect[2].Spawn(m_pOwner, 0, 0.0f);
    }
    const uint16_t kind = record.wStateFuncType;
    if (ownerIsMain && (kind == kKindExtraSkill || kind == kKindExtraSkill2)) TakeBackExtraSkills();
    if (KPlayerBase* player = ownerIsMain ? StateOwnerPlayer(m_pOwner) : nullptr) {
        if (kind == kKindPlayerFields) SetStateSkillFields(*player, 0, 0);
        if (kind == kKindPlayerEntry) RemoveStateSkillEntry(*player, int32_t(record.wStateID));
    }
    // The flag may have been set by this state's own start or by another state's GrantExtraSkills.
    if (ownerIsMain && m_bRaisedSkill) RaiseCompanionSkills(false);
    m_bRaisedSkill = 0;
    if (record.wFreezeValue != kStateNoFreeze) {
        if (KPlayerBase* player = StateOwnerPlayer(m_pOwner))
            if (KPlayerController* controller = player->GetPlayerController()) controller->m_FreezeState.SetTimedEnd();
    }
    // Cleared before the flags are recomputed; otherwise this state would still count and keep its
    // own shield or immunity on.
    m_bStarted = 0;
    if (kind == kKindAbsorb || kind == kKindHitBlock) UpdateOwnerDamageFlags();
    if (record.nCol108 != -1 && m_pOwner) RestoreMotionAttr();
    if (ownerIsMain && record.nCol107 != -1 && KPlayerBase::s_pMainPlayer)
        KPlayerBase::s_pMainPlayer->SetSkillStateEventState(record.nCol107, 0);
    K_GUARD_END(u"KStateBase::EndState")
}

// Acts only for state ids 25600 to 25712, both included, and passes the record's turn id, unlike
// the call in EndState, which passes the state id.
void KStateBase::TurnReturnUpdateProcess() {
    K_GUARD_BEGIN
    const uint16_t id = GetStateID();
    if (id < 25600 || id > 25712 || !m_pStateData) return;
    SMiniGameHooks::RefreshMonsterTurnButtons(m_pStateData->wTurnID);
    K_GUARD_END(u"KStateBase::TurnReturnUpdateProcess")
}

void KStateBase::Destroy() {
    K_GUARD_BEGIN
    if (m_pOwner && m_pStateData && !m_pOwner->IsDestroyed()) {
        for (int32_t pack = 0; pack < 2; ++pack)
            for (const SEffectPackEntry* entry : m_pStateData->oEffect[pack].m_vecEntry)
                if (entry) m_pOwner->EraseEmitterbyName(entry->strResName, 0);
    }
    for (const SEmitterInfo& effect : m_vecEffect) effect.DestroyEmitter(false);
    m_vecEffect.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KStateBase::Destroy")
}
