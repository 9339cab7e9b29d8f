// The fight states of player pawns: the attack (one blow per entry through a
// blow order), the cast of a skill with its time bar, and the launch of a
// skill for its launch time (docs/fight-input.md).
#include "PlatformClock.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanTimeBarDlg.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerState.h"
#include "skills/SkillManager.h"
#include "skills/TurnManager.h"

namespace {

constexpr int kFightStateLog = 13;
constexpr int32_t kStrongBlowMotion = 104;
constexpr int32_t kFirstBlowMotion = 100;

// The 24 orders of the motions 100 to 103, lexicographic.
struct SFourBlowOrders {
    int8_t order[24][4] = {};
    // Filled at compile time by counting through all four-digit combinations in rising order. Row
    // 0 is 0,1,2,3, row 1 is 0,1,3,2 and row 23 is 3,2,1,0.
    constexpr SFourBlowOrders() {
        int n = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 4; ++c)
                    for (int d = 0; d < 4; ++d) {
                        // Of the 256 combinations only the 24 without a repeated digit pass, so n
                        // never indexes beyond the last row.
                        if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
                        order[n][0] = int8_t(a);
                        order[n][1] = int8_t(b);
                        order[n][2] = int8_t(c);
                        order[n][3] = int8_t(d);
                        ++n;
                    }
    }
};
constexpr SFourBlowOrders kBlowOrderTable;

// A null pawn, or one that is neither player nor NPC, counts as not dead. Callers that care about
// a missing target have to test for null themselves.
bool FightIsPawnDead(KPawnBase* pawn) {
    if (!pawn) return false;
    if (auto* player = dynamic_cast<KPlayerBase*>(pawn)) return player->IsDead() != 0;
    if (auto* npc = dynamic_cast<KNPCBase*>(pawn)) return npc->IsDead() != 0;
    return false;
}

// Null for any pawn but the main player's, so callers use the result both as the controller and as
// the test for touching the time bar.
KMainPlayerController* FightMainOf(KPlayerController* controller, KPlayerBase* pawn) {
    if (!pawn || !pawn->m_bMainPlayer) return nullptr;
    return dynamic_cast<KMainPlayerController*>(controller);
}

void FightRefreshStateWindows(KPlayerBase* pawn) {
    if (pawn && pawn->m_bMainPlayer && CModifyManager::Exists()) CModifyManager::Instance()->UpdateUI(pawn, 6);
}

// The skill record of a state's slot; null (logged) when the slot holds none.
SSkillAttr* FightSlotSkill(KPlayerBase* pawn, uint8_t slot, const char16_t* state) {
    // A null pawn takes the same logged path, so a caller that gets a record back may use its pawn
    // without another check.
    SSkillSlot* effect = pawn ? pawn->GetSkillEffect(slot) : nullptr;
    if (effect && effect->pSkill) return effect->pSkill;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kFightStateLog, u"%s skill slot %d holds no skill record\n", state,
                                        int32_t(slot));
    return nullptr;
}

// A cast or launch that cannot run: the state gives up its slot and the
// player stands.
void FightStandInstead(KPlayerController* controller, uint8_t& slot) {
    // The slot is the state's own field, passed by reference. It is emptied before the state
    // change so that nothing run by that change still finds a skill in it.
    slot = PlayerState_Cast::kNoSlot;
    if (controller) controller->SetCurrentState(2, 1, 0.0f);
}

}  // namespace

// ---- attack --------------------------------------------------------------------------

int32_t PlayerState_Attack::FourBlowMotion(int32_t combo, int32_t step) {
    K_GUARD_BEGIN
    if (combo < 0 || combo >= kFourBlowOrders || step < 0 || step >= 4) return kFirstBlowMotion;
    // Combo 1 is the row 0,1,3,2, so its step 2 gives motion 103. Arguments out of range fall back
    // to motion 100 above.
    return kFirstBlowMotion + kBlowOrderTable.order[combo][step];
    K_GUARD_END(u"PlayerState_Attack::FourBlowMotion")
}

int32_t PlayerState_Attack::TwoBlowMotion(int32_t combo, int32_t step) {
    if (combo < 0 || combo >= kTwoBlowOrders || step < 0 || step >= 2) return kFirstBlowMotion;
    // Combo 0 plays 100 then 101, combo 1 plays 101 then 100.
    return kFirstBlowMotion + ((combo + step) & 1);
}

bool PlayerState_Attack::UsesTwoBlowOrders() const { return m_pPawn && m_pPawn->m_pNowTurnAttr && m_pPawn->m_pNowTurnAttr->wTwoBlow; }

// The combo is checked as well as the step, because a pawn can change between two-blow and
// four-blow forms: a combo drawn from the larger set may not exist in the smaller one.
void PlayerState_Attack::ResetOrderWhenUsedUp() {
    K_GUARD_BEGIN
    if (UsesTwoBlowOrders()) {
        if (m_byCombo >= kTwoBlowOrders || m_byComboStep >= 2) {
            m_byCombo = uint8_t(Platform::Rand() % kTwoBlowOrders);
            m_byComboStep = 0;
        }
    } else if (m_byCombo >= kFourBlowOrders || m_byComboStep >= 4) {
        m_byCombo = uint8_t(Platform::Rand() % kFourBlowOrders);
        m_byComboStep = 0;
    }
    K_GUARD_END(u"PlayerState_Attack::ResetOrderWhenUsedUp")
}

void PlayerState_Attack::NextMotion() {
    K_GUARD_BEGIN
    if (!m_pPawn) return;
    // Process counts this time down to the end of the attack, so it has to be set anew for every
    // blow.
    m_fActTime = m_pPawn->GetAtkInterval();
    const bool twoBlow = UsesTwoBlowOrders();
    int32_t motion = 0;
    // The attack kind the AtkCmd stored: 1 is the strong blow, outside the order.
    if (m_pPawn->m_byPendingAtkKind == 1) {
        // A two-blow form plays its strong blow as motion 100. The combo and step stay untouched,
        // so the order goes on afterwards where it was.
        motion = twoBlow ? kFirstBlowMotion : kStrongBlowMotion;
    } else {
        ResetOrderWhenUsedUp();
        motion = twoBlow ? TwoBlowMotion(m_byCombo, m_byComboStep) : FourBlowMotion(m_byCombo, m_byComboStep);
        // After the blow of step 3 the step is 4, which makes the next ordinary blow of a
        // four-blow form draw a new order.
        ++m_byComboStep;
    }
    // The blow lasts exactly the attack interval.
    m_pPawn->SetMotion(motion, double(m_fActTime), 0, 0.1f);
    K_GUARD_END(u"PlayerState_Attack::NextMotion")
}

void PlayerState_Attack::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    m_fActTime = 0.0f;
    if (!m_pPawn) return;
    // Without a focus the pawn keeps its facing and still plays the blow, unlike
    // PlayerState_AttackM, which refuses it.
    if (KPawnBase* focus = m_pPawn->GetMotionFocusPawn()) {
        m_pPawn->TurnPawn(focus->m_Pos, 0.0);
        // The engine's main player tells the server its new facing.
        if (m_pPawn == KPlayerBase::s_pMainPlayer) m_pPawn->C2SSetPlayerYaw();
    }
    m_pPawn->HideWeapon(0);
    // Done here as well as in NextMotion, because NextMotion skips it for a strong blow. In this
    // state a used-up order is therefore replaced whichever blow comes.
    ResetOrderWhenUsedUp();
    NextMotion();
    // The param shortens the wait but not the motion: with an interval of 1.5 and a param of 0.2
    // the motion is set to 1.5, while Process ends the attack after 1.3.
    m_fActTime -= param;
    K_GUARD_END(u"PlayerState_Attack::BeginState")
}

void PlayerState_Attack::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || m_fActTime == 0.0f) return;
    if (double(m_fActTime) > *dt) {
        m_fActTime = float(double(m_fActTime) - *dt);
        return;
    }
    // Cleared before EndAction: if that call starts another blow, the blow sets its own time,
    // which a later clear would wipe out.
    m_fActTime = 0.0f;
    if (m_pController) m_pController->EndAction(1);
    K_GUARD_END(u"PlayerState_Attack::Process")
}

// The focus lasts for one attack. The next one needs its own focus set before it begins.
void PlayerState_Attack::EndState() {
    K_GUARD_BEGIN
    if (m_pPawn) m_pPawn->SetMotionFocusPawn(nullptr);
    K_GUARD_END(u"PlayerState_Attack::EndState")
}

// Takes its target from the motion focus and, unlike PlayerState_Attack, neither turns the pawn
// nor shortens the attack by the param.
void PlayerState_AttackM::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    if (!m_pPawn) return;
    if (!m_pPawn->GetMotionFocusPawn()) {
        // An attack without its target cannot play a blow at anyone.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kFightStateLog,
                                            u"PlayerState_AttackM::BeginState no motion focus, the player stands\n");
        if (m_pController) m_pController->SetCurrentState(2, 1, 0.0f);
        return;
    }
    m_pPawn->HideWeapon(0);
    // The blow choice alone: a strong blow leaves the order as it is, even
    // a used-up one (the next ordinary blow draws the new order).
    NextMotion();
    K_GUARD_END(u"PlayerState_AttackM::BeginState")
}

// ---- cast ----------------------------------------------------------------------------

void PlayerState_Cast::BeginState(float param) {
    K_GUARD_BEGIN
    (void)param;  // the cast time UseSkill stored stays
    // The slot and the cast time have to be stored before the state is entered; with an empty slot
    // nothing is started here and Process does nothing.
    if (m_bySkillSlot == kNoSlot) return;
    SSkillAttr* skill = FightSlotSkill(m_pPawn, m_bySkillSlot, u"PlayerState_Cast::BeginState");
    if (!skill) {
        FightStandInstead(m_pController, m_bySkillSlot);
        return;
    }
    // 0xFFFF marks a skill without a cast motion; the pawn then keeps the motion it has.
    if (skill->wCastMotion != 0xFFFF) m_pPawn->SetSkillMotion(skill->wCastMotion, 0.0, 1, 0.1f);
    m_bDone = 0;
    m_fPassTime = 0.0f;
    // Forgets the rescale of an earlier cast, whose anchor values would otherwise distort the bar
    // of this one.
    m_bBarRescaled = 0;
    K_GUARD_END(u"PlayerState_Cast::BeginState")
}

// Counts the passed time up towards the cast time. At the end it only sets the done flag and
// leaves the state as it is; with both times at 0 the test at the top then turns further ticks
// away.
void PlayerState_Cast::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || m_bySkillSlot == kNoSlot || !(m_fPassTime < m_fTime) || !m_pPawn) return;
    SSkillSlot* effect = m_pPawn->GetSkillEffect(m_bySkillSlot);
    SSkillAttr* skill = effect ? effect->pSkill : nullptr;
    if (!skill) return;
    KMainPlayerController* main = FightMainOf(m_pController, m_pPawn);
    if (main && (skill->wTargetType == 0 || skill->wTargetType == 1) && skill->bySkillKind != 4) {
        KPawnBase* target = m_pPawn->GetTargetPawn();
        const int32_t region = KSystemConfig::LoadedRegionNo();
        // In regions 1 and 2 a missing target also breaks the cast. Elsewhere only a dead one
        // does, since a null target counts as not dead.
        const bool broken = (region == 1 || region == 2) ? (!target || FightIsPawnDead(target)) : FightIsPawnDead(target);
        if (broken) main->SendInterruptSkill();
    }
    m_fPassTime = float(double(m_fPassTime) + *dt);
    if (m_fTime <= m_fPassTime) {
        m_bDone = 1;
        m_fTime = 0.0f;
        m_fPassTime = 0.0f;
    }
    if (main)
        if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) {
            float shown = m_fPassTime;
            // After a rescale the rest of the bar is spread over the rest of the cast. With a
            // rescale at 1.0, a new end of 3.0, the bar at 1.0 and a length of 2.0, a passed time
            // of 2.0 shows 1.5. On the finishing tick both times are 0, so the fraction is -1 / -1
            // and the bar shows its full length.
            const float span = m_fTime - m_fRescalePassTime;
            if (m_bBarRescaled && span != 0.0f)
                shown = m_fRescaleBarTime +
                        (m_fPassTime - m_fRescalePassTime) / span * (bar->GetBarLength() - m_fRescaleBarTime);
            bar->SetPassTime(shown);
        }
    K_GUARD_END(u"PlayerState_Cast::Process")
}

void PlayerState_Cast::AdjustRemainTime(float factor) {
    K_GUARD_BEGIN
    if (!(m_fPassTime < m_fTime)) return;
    // Only the remaining part is scaled: with 1.0 of 3.0 passed, a factor of 0.5 gives a new end
    // of 2.0. A factor of 0 or less finishes the cast at once.
    m_fTime = m_fPassTime + factor * (m_fTime - m_fPassTime);
    // The pawn's cast time follows the new span.
    if (m_pPawn) m_pPawn->m_fCastTime = m_fTime;
    if (m_fTime <= m_fPassTime) {
        m_bDone = 1;
        m_fTime = 0.0f;
        m_fPassTime = 0.0f;
    }
    if (FightMainOf(m_pController, m_pPawn))
        if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) {
            m_bBarRescaled = 1;
            m_fRescalePassTime = m_fPassTime;
            // Anchored at what the bar shows rather than at the passed time, so the bar does not
            // jump when a cast is rescaled a second time.
            m_fRescaleBarTime = bar->GetPassTime();
        }
    K_GUARD_END(u"PlayerState_Cast::AdjustRemainTime")
}

void PlayerState_Cast::EndState() {
    K_GUARD_BEGIN
    m_bySkillSlot = kNoSlot;
    FightRefreshStateWindows(m_pPawn);
    K_GUARD_END(u"PlayerState_Cast::EndState")
}

// ---- launch --------------------------------------------------------------------------

void PlayerState_Launch::BeginState(float param) {
    K_GUARD_BEGIN
    (void)param;  // the launch time UseSkill stored stays
    if (m_bySkillSlot == kNoSlot) return;
    SSkillAttr* skill = FightSlotSkill(m_pPawn, m_bySkillSlot, u"PlayerState_Launch::BeginState");
    if (!skill) {
        FightStandInstead(m_pController, m_bySkillSlot);
        return;
    }
    m_bLaunchBar = skill->byLaunchBar;
    const int32_t firstMove = m_pPawn->m_anSkillMoveWord[0], secondMove = m_pPawn->m_anSkillMoveWord[1];
    // A first move word without a second suppresses the launch motion. With a second one it plays
    // with a time of 2.0, with neither it plays with 0.0.
    if (skill->wLaunchMotion != 0xFFFF && !(firstMove && !secondMove))
        m_pPawn->SetSkillMotion(skill->wLaunchMotion, secondMove ? 2.0 : 0.0, 1, 0.1f);
    m_bDone = 0;
    if (IsDeityKeySkill(skill->wSkillID)) {
        for (const uint8_t chipLevel : m_pPawn->DeityKeyChipLevels(2)) {
            m_fTime = DeityChipLaunchTime(chipLevel);  // the last such chip wins
            if (FightMainOf(m_pController, m_pPawn))
                if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) bar->BeginBar(1, 5, m_fTime, 0);
        }
    }
    K_GUARD_END(u"PlayerState_Launch::BeginState")
}

// Unlike the cast, the launch counts m_fTime itself down. A rest of 0.5 with a tick of 0.5 ends in
// that same tick.
void PlayerState_Launch::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || m_bySkillSlot == kNoSlot || !m_pPawn) return;
    if (double(m_fTime) <= *dt) {
        m_bDone = 1;
        m_fTime = 0.0f;
        if (m_pController) m_pController->EndAction(37);
        return;
    }
    m_fTime = float(double(m_fTime) - *dt);
    if (m_bLaunchBar && FightMainOf(m_pController, m_pPawn))
        if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) bar->SetPassTime(m_fTime < 0.0f ? 0.0f : m_fTime);
    // Without a launch bar the launch ends by time alone; the target check below is for skills
    // that have one.
    if (!m_bLaunchBar) return;
    SSkillSlot* effect = m_pPawn->GetSkillEffect(m_bySkillSlot);
    SSkillAttr* skill = effect ? effect->pSkill : nullptr;
    if (!skill || IsDeityKeySkill(skill->wSkillID)) return;
    if (skill->wTargetType == 2 || skill->wTargetType == 3 || skill->wTargetType == 5) return;
    // A channel on a target ends when the target is gone or has died.
    KActor* target = nullptr;
    GameClientBridge* bridge = KOrvansController::s_pBridge;
    // The 64-bit id is passed as low and high halves: 0x0000000500000007 goes in as 7 and 5.
    if (bridge) bridge->FindKActor(uint32_t(effect->nTargetID), uint32_t(effect->nTargetID >> 32), &target);
    auto* pawn = target && KPawnBase::IsPawnKind(target->GetActorKind()) ? static_cast<KPawnBase*>(target) : nullptr;
    // A target found that is not a pawn keeps the launch going, as it has no HP to check. With no
    // bridge the target stays null and the launch ends.
    if (target && (!pawn || pawn->GetHP() != 0)) return;
    m_bDone = 1;
    m_fTime = 0.0f;
    if (m_pController) m_pController->EndAction(37);
    K_GUARD_END(u"PlayerState_Launch::Process")
}

void PlayerState_Launch::EndState() {
    K_GUARD_BEGIN
    m_bySkillSlot = kNoSlot;
    FightRefreshStateWindows(m_pPawn);
    K_GUARD_END(u"PlayerState_Launch::EndState")
}
