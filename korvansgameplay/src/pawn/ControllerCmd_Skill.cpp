// UseSkillCmd: the main player's skill use (docs/pawns.md, "Skill use").
#include <algorithm>
#include <cmath>

#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "skills/SkillManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr uint8_t kSkillDoneAtOnce = KOrvansController::kQueueDone;
constexpr uint8_t kSkillTempSlot = KOrvansController::kQueueTemporary;
constexpr uint32_t kTooCloseMessage = 1111;
constexpr uint32_t kPawnKindBits = 0x11000000u;
constexpr uint32_t kNPCKindBits = 0x11100000u;
constexpr uint32_t kGhostKindBits = 0x11400000u;
constexpr uint32_t kNonPawnKindBits = 0x12000000u;

// Skill-check codes the command routes.
constexpr int kSkillUsable = 1;
constexpr int kSkillOutOfRange = 7;
constexpr int kSkillTooClose = 8;
constexpr int kSkillWaitTarget = 11;
constexpr int kSkillInProgress = 16;
constexpr int kSkillPathForbidden = 20;

// Needs the whole pattern, not just one shared bit. The NPC and ghost patterns have 0x11000000 in
// common, so a kind of 0x11100000 passes as NPC but fails as ghost.
bool HasKindBits(uint32_t kind, uint32_t bits) { return (kind & bits) == bits; }

// Regions 1 and 2 let a friendly skill aim at anyone.
bool FriendlyRuleApplies(const SSkillAttr* skill) {
    const int32_t region = KSystemConfig::LoadedRegionNo();
    // Only the two lowest flag bits restrict the aim: 0x1 asks for a team or raid member, 0x2 for
    // someone not hostile. A flag of 4 alone sets no rule.
    return region != 1 && region != 2 && (skill->wTargetFlag & 0x3) != 0;
}

bool TeamOrRaidMember(uint64_t id) {
    return (CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(id)) ||
           (CRAIDManager::Exists() && CRAIDManager::Instance()->IsSameRAID(id));
}

float HorizontalDistance(const KVector3& a, float x, float y) {
    const float dx = x - a.x, dy = y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

void ShowSkillMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

}  // namespace

// Gives null for a missing controller or one of another class, so callers test the result before
// use.
KMainPlayerController* UseSkillCmd::Main() const { return dynamic_cast<KMainPlayerController*>(m_pController); }

KPawnBase* UseSkillCmd::FriendlyFallback(KPawnBase* target) const { K_GUARD_BEGIN return SkillAimFor(*m_pSkill, m_pCaster, target);  K_GUARD_END(u"UseSkillCmd::FriendlyFallback") }

// Returns the target if the skill's friendly rule accepts it and the caster otherwise. Skills of
// other target types, or without such a rule, keep their target unchanged, even null.
KPawnBase* UseSkillCmd::SkillAimFor(const SSkillAttr& skill, KPawnBase* caster, KPawnBase* target) {
    K_GUARD_BEGIN
    if ((skill.wTargetType != 0 && skill.wTargetType != 1) || !FriendlyRuleApplies(&skill)) return target;
    if (!target) return caster;
    const uint32_t kind = target->GetActorKind();
    if (HasKindBits(kind, kNPCKindBits)) {
        const KPlayerFace local = KPlayerFace::MainPlayer();
        // Accepted before the team test below, which a pet need not pass. Another NPC must be a
        // monster and still has to meet the flag tests.
        if (local && target->GetOwnerID() == local.GetObjectID()) return target;  // the player's own pet
        auto* npc = dynamic_cast<KNPCBase*>(target);
        if (!npc || !npc->IsMonster()) return caster;
    }
    if (HasKindBits(kind, kGhostKindBits) || HasKindBits(kind, kNonPawnKindBits)) return caster;
    if ((skill.wTargetFlag & 0x1) && !TeamOrRaidMember(target->GetObjectID())) return caster;
    if ((skill.wTargetFlag & 0x2) && caster && caster->IsHostile(target)) return caster;
    return target;
    K_GUARD_END(u"UseSkillCmd::SkillAimFor")
}

uint8_t UseSkillCmd::Init() {
    K_GUARD_BEGIN
    if (!m_pController) return 0;
    m_pCaster = GetPawn();
    if (!m_pCaster || !CSkillManager::Exists()) return 0;
    m_pSkill = CSkillManager::Instance()->GetSkillData(m_wSkillID, m_byLevel);
    if (!m_pSkill) return 0;
    // Set before CheckSkillTarget runs, so a ground skill first answers kSkillWaitTarget and the
    // player is asked for a point. SetTargetPos clears it.
    m_bWaiting = 1;

    KPawnBase* target = KPlayerFace::Of(m_pCaster).GetTargetPawn();
    const uint8_t type = m_pSkill->wTargetType;
    target = FriendlyFallback(target);

    KPawnBase* aim = nullptr;
    // These types are centred on the caster whatever is selected. Ground skills and types from 14
    // up leave the stored id and position alone, while the remaining types take the target, or id
    // 0 if there is none.
    if (type == 2 || type == 3 || type == 5 || type == 12)
        aim = m_pCaster;
    else if (type != ESFT_GroundPos && type < 14)
        aim = target;
    if (aim) {
        m_TargetID = aim->GetObjectID();
        m_fTargetX = aim->m_Pos.x;
        m_fTargetY = aim->m_Pos.y;
    } else if (type != ESFT_GroundPos && type < 14) {
        m_TargetID = 0;
    }

    // Checks the selected target after the friendly fallback, not aim, so for a skill centred on
    // the caster it may be another pawn.
    int code = KPlayerFace::CheckSkill(m_pCaster, m_pSkill, target);
    const int first = code;
    if (code == kSkillUsable) {
        code = CheckSkillTarget(m_pSkill);
        if (code == kSkillUsable) {
            if (KMainPlayerController* main = Main())
                main->SendSkill(m_wSkillID, m_byLevel, m_TargetID, m_fTargetX, m_fTargetY, m_nOption);
            // The skill has already been sent here, so it must not be cast a second time through
            // Execute.
            return kSkillDoneAtOnce;
        }
    } else if (first == kSkillInProgress && CheckSkillTarget(m_pSkill) == kSkillWaitTarget) {
        // A ground skill refused as in progress may still ask for its point now; the use then
        // waits in the temporary slot.
        code = kSkillWaitTarget;
    }
    KPlayerFace::ResponseSkillError(m_pCaster, m_wSkillID, m_byLevel, code, 1);
    if (code == kSkillOutOfRange || code == kSkillInProgress) {
        // Not waiting for a point, so Execute can go straight on to measure the distance and chase
        // or cast.
        m_bWaiting = 0;
        return kSkillTempSlot;
    }
    if (code == kSkillWaitTarget) {
        m_bWaiting = 1;
        if (KMainPlayerController* main = Main()) main->ConfirmSkillTarget(this, m_pSkill);
        return kSkillTempSlot;
    }
    return 0;
    K_GUARD_END(u"UseSkillCmd::Init")
}

int UseSkillCmd::CheckSkillTarget(const SSkillAttr* skill) {
    K_GUARD_BEGIN
    if (!skill || skill->wTargetType != ESFT_GroundPos) return kSkillUsable;
    // While the point is still open, the distance and terrain tests would measure a stale
    // position.
    if (m_bWaiting) return kSkillWaitTarget;
    if (!m_pCaster) return kSkillUsable;
    const float dx = m_fTargetX - m_pCaster->m_Pos.x, dy = m_fTargetY - m_pCaster->m_Pos.y;
    const int64_t d2 = int64_t(dx * dx + dy * dy);
    const int64_t r = int64_t(m_pCaster->GetCollisionRadius());
    const int64_t reach = int64_t(m_pCaster->CalculateSkillDistance(skill)) + r;
    // Measured between centres in whole units, with the caster's radius added to both limits.
    // Radius 30 and skill distance 400 reach 430: a point 430 away passes, one 431 away is out of
    // range. With a minimum of 50, a point 79 away is too close and one 80 away passes.
    if (d2 > reach * reach) return kSkillOutOfRange;
    const int64_t nearest = int64_t(uint16_t(r + skill->wMinDistance));
    if (d2 < nearest * nearest) return kSkillTooClose;
    const KTerrain* terrain = m_pCaster->m_pLevel ? m_pCaster->m_pLevel->m_pTerrain : nullptr;
    if (terrain) {
        const KVector3 point{m_fTargetX, m_fTargetY, m_pCaster->m_Pos.z};
        const uint8_t level = m_pCaster->GetWalkableLevel();
        const uint32_t mask = m_pCaster->GetWalkableMask();
        if (skill->bySkillKind == 3 || skill->bySkillKind == 10) {
            // Kinds 3 and 10 need the whole line from caster to point free of forbidden cells;
            // kind 26 needs only a walkable cell at the point itself. Without terrain neither is
            // tested.
            if (terrain->CheckLineTouchForbidGrid(m_pCaster->m_Pos, point, level, mask)) return kSkillPathForbidden;
        } else if (skill->bySkillKind == 26) {
            const int32_t cell = terrain->GetWalkableGridIndex(point);
            if (cell < 0 || !terrain->CheckWalkableGrid(cell, level, mask)) return kSkillPathForbidden;
        }
    }
    return kSkillUsable;
    K_GUARD_END(u"UseSkillCmd::CheckSkillTarget")
}

void UseSkillCmd::SetTargetPos(float x, float y) {
    K_GUARD_BEGIN
    if (m_pSkill && m_pCaster && KPlayerFace::IsMainPlayer(m_pCaster) && m_pSkill->wTargetType == ESFT_GroundPos &&
        m_pSkill->bySkillKind == 3) {
        const float dx = x - m_pCaster->m_Pos.x, dy = y - m_pCaster->m_Pos.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float radius = float(m_pSkill->wCol26);
        // Pulls a point that is too far back along the same direction instead of refusing it. With
        // the caster at 0,0 and a radius of 300, the point 600,800 lies 1000 away and becomes
        // 180,240.
        if (distance > radius && distance > 0.0f) {
            x = m_pCaster->m_Pos.x + dx * radius / distance;
            y = m_pCaster->m_Pos.y + dy * radius / distance;
        }
    }
    // This is what lets the next Execute get past its waiting branch.
    m_bWaiting = 0;
    m_fTargetX = x;
    m_fTargetY = y;
    K_GUARD_END(u"UseSkillCmd::SetTargetPos")
}

// Ends the chase this command started, moves the controller out of state 0 and sends the skill.
// Execute has checked m_pController beforehand, and this relies on it.
int UseSkillCmd::Cast() {
    K_GUARD_BEGIN
    m_pController->StopChase(this);
    if (m_pController->GetCurrentState() == 0) m_pController->SetCurrentState(2, 1, 0.0f);
    if (KMainPlayerController* main = Main())
        main->SendSkill(m_wSkillID, m_byLevel, m_TargetID, m_fTargetX, m_fTargetY, m_nOption);
    return 0;
    K_GUARD_END(u"UseSkillCmd::Cast")
}

int UseSkillCmd::Execute() {
    K_GUARD_BEGIN
    if (m_bDone || !m_pController || !m_pCaster || !m_pSkill) return 0;
    if (m_bWaiting) {
        if (m_pController->GetCurrentState() == 0) m_pController->SetCurrentState(2, 1, 0.0f);
        return 1;
    }
    const uint8_t type = m_pSkill->wTargetType;
    const uint16_t castRange = m_pCaster->CalculateSkillDistance(m_pSkill);
    const float casterRadius = m_pCaster->GetCollisionRadius();
    // These types are cast without any target or range test.
    if (type >= 14) return Cast();
    if (type == 2 || type == 3 || type == 5 || type == 12) {
        m_fTargetX = m_pCaster->m_Pos.x;
        m_fTargetY = m_pCaster->m_Pos.y;
        return Cast();
    }
    if (type == ESFT_GroundPos) {
        // The gap runs from the caster's edge to the point and stops at 0 when the point lies
        // inside its radius.
        const float gap = std::max(0.0f, HorizontalDistance(m_pCaster->m_Pos, m_fTargetX, m_fTargetY) - casterRadius);
        if (gap < float(m_pSkill->wMinDistance)) {
            ShowSkillMessage(kTooCloseMessage);
            return 0;
        }
        if (gap <= float(castRange)) return Cast();
        // The chase range is given from the caster's centre, so the radius is added back. At
        // distance 450 with radius 30 and range 400 the gap is 420, too far, and the chase aims
        // for 430.
        m_pController->StartChasePos(m_fTargetX, m_fTargetY, uint16_t(casterRadius + float(castRange)), this);
        if (m_pController->GetCurrentState() != 0) m_pController->SetCurrentState(0, 0, 0.0f);
        return 1;
    }
    KPawnBase* target = CheckPawn(m_TargetID);
    // The rule is tested again because team, raid or hostility may have changed since Init. A
    // target that fails, or is gone, is replaced by the caster.
    if ((type == 0 || type == 1) && FriendlyRuleApplies(m_pSkill)) {
        if (!target || ((m_pSkill->wTargetFlag & 0x1) && !TeamOrRaidMember(target->GetObjectID())) ||
            ((m_pSkill->wTargetFlag & 0x2) && m_pCaster->IsHostile(target)))
            target = m_pCaster;
        m_TargetID = target->GetObjectID();
    }
    // Only a skill without the friendly rule gets here with no target; its use ends.
    if (!target) return 0;
    m_fTargetX = target->m_Pos.x;
    m_fTargetY = target->m_Pos.y;
    const float targetRadius = target->GetCollisionRadius();
    // Both radii come off, so this is the space between the two bodies. Centres 500 apart with
    // radii 40 and 30 leave 430; for range 400 the chase below is given 470, which is the same
    // limit between centres.
    const float gap =
        std::max(0.0f, HorizontalDistance(m_pCaster->m_Pos, m_fTargetX, m_fTargetY) - targetRadius - casterRadius);
    if (gap < float(m_pSkill->wMinDistance)) {
        ShowSkillMessage(kTooCloseMessage);
        return 0;
    }
    if (gap <= float(castRange)) return Cast();
    m_pController->StartChase(m_TargetID, uint16_t(targetRadius + float(castRange) + casterRadius), this);
    if (m_pController->GetCurrentState() != 0) m_pController->SetCurrentState(0, 0, 0.0f);
    // The command stays queued, and the next call measures again from where caster and target then
    // stand.
    return 1;
    K_GUARD_END(u"UseSkillCmd::Execute")
}

void UseSkillCmd::Interrupt() {
    K_GUARD_BEGIN
    m_bDone = 1;
    if (m_pController) m_pController->StopChase(this);
    K_GUARD_END(u"UseSkillCmd::Interrupt")
}

// Counterpart of ConfirmSkillTarget in Init, which was handed this command's pointer; the
// confirmation must not outlive the command.
void UseSkillCmd::Exit() {
    K_GUARD_BEGIN
    if (KMainPlayerController* main = Main()) main->ClearSkillConfirm(this);
    K_GUARD_END(u"UseSkillCmd::Exit")
}
