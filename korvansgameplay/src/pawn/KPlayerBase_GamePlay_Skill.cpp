// The player's share of skill use (docs/skill-play.md): the checks that
// decide whether the main player may use a skill now, the messages of their
// result codes, the player's cast time, cool-down and range, the cool-downs
// on the shortcut timers, the skill-use answer of the server (42/1), the
// use request and the revive offer (42/9).
#include <algorithm>
#include <cmath>

#include "MessageReader.h"
#include "PlayerSteps.h"
#include "base/CoolDownData.h"
#include "guild/PlayerGuildWindows.h"
#include "base/PlayerMailHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "guild/PlayerGuildState.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "pawn/FightMessages.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/Skill.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/PlayerShortcut.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

constexpr int32_t kPlayerSkillLog = 13;
// Skill ids with this bit set are checked and computed from the player's learned record, the
// others from the skill table. For example 0x0801 has the bit and 0x0401 does not.
constexpr uint16_t kLearnedSkillBit = 0x800;
constexpr int32_t kSkillUseCommand = 4;

// A pawn that is neither a player nor an NPC counts as not dead, and so does null, because
// dynamic_cast of a null pointer gives null.
bool PlayerSkillIsDead(KPawnBase* pawn) {
    if (auto* player = dynamic_cast<KPlayerBase*>(pawn)) return player->IsDead() != 0;
    if (auto* npc = dynamic_cast<KNPCBase*>(pawn)) return npc->IsDead() != 0;
    return false;
}

// The rule of the needed states (KPawnBase::NeededSkillStatesMet): 1 when
// met, else the failure code; another rule answers otherMode.
int PlayerSkillNeededStates(KPawnBase& pawn, const SSkillAttr& skill, int failure, int otherMode) {
    // The answer has three outcomes: 1 is met, 0 is not met and takes the failure code, and
    // anything else takes otherMode. Callers choose both codes, so the same rule can pass in one
    // check and refuse in another.
    const int met = pawn.NeededSkillStatesMet(skill);
    return met == 1 ? 1 : met == 0 ? failure : otherMode;
}

// Without a configuration the version is 0, which puts the target rules on the branch for versions
// other than 1 and 2.
int32_t PlayerSkillOpenVersion() { return KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0; }

// The guild-skill rules of a skill check: 1, the rank's refusal or 22.
int CheckGuildSkill(KPlayerBase& player, const SSkillAttr& skill) {
    // A skill that is not a guild skill passes with 1. For a guild skill the rank is tested first,
    // and its refusal code is handed on unchanged.
    K_GUARD_BEGIN
    if (!CGuildSkillManager::Exists() || !CGuildSkillManager::Instance()->IsGuildSkill(skill.wSkillID, skill.byLev))
        return 1;
    // Rank 6 stands in when there is no guild manager, so the rank rule is still asked instead of
    // being skipped.
    const int32_t rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6;
    const int r = CGuildSkillManager::Instance()->IsCanUseGuildSkillByRank(rank, skill.wSkillID, skill.byLev, &player);
    if (r != 1) return r;
    const int32_t n = player.GetPlayerGuildSkill(skill.wSkillID, 1);
    // With no usable level the skill may still pass as already learned at exactly this level. A
    // usable level below the asked one is refused: 2 against a level 3 skill gives 22, while 3 or
    // 16 passes.
    if (n < 1 && !player.IsAlreadyLearnedGuildSkill(skill.wSkillID, skill.byLev)) return 22;
    if (n >= 1 && n < skill.byLev) return 22;
    return 1;
    K_GUARD_END(u"KPlayerBase::CheckGuildSkill")
}

}  // namespace

// ---- the checks ------------------------------------------------------------------------

int KPlayerBase::CheckSkill(KPawnBase* caster, const SSkillAttr* skill, KPawnBase* target) {
    // The form for a caster of any pawn type. A caster that is no player, or a null skill, gives
    // 0, which is a failure code and not success.
    K_GUARD_BEGIN
    auto* player = dynamic_cast<KPlayerBase*>(caster);
    if (!player || !skill) return 0;
    return player->CheckSkill(*skill, target);
    K_GUARD_END(u"KPlayerBase::CheckSkill")
}

// Returns 1 when the skill may be used now, else the code of the first check that refuses.
// ResponseSkillError turns such codes into messages.
int KPlayerBase::CheckSkill(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    const int32_t open = PlayerSkillOpenVersion();
    // Under these two versions the caller's target is replaced by the player's selected one, even
    // when that is null.
    if (open == 1 || open == 2) target = m_pTargetPawn;
    // An unsuitable target is turned into no target instead of an error, so skills that need none
    // can still pass. Actors other than players, NPCs and pets are dropped, as are dead monsters;
    // dead players stay, since skills of kind 4 need them.
    if (target) {
        const uint32_t kind = target->GetActorKind();
        if (kind != kPlayerActorKind && kind != kNPCActorKind && kind != kPetActorKind) target = nullptr;
        else if (auto* npc = dynamic_cast<KNPCBase*>(target); npc && npc->IsMonster() && npc->IsDead()) target = nullptr;
    }
    // Learning is tested before the running skill, so an unlearned skill answers 5 even while
    // another skill is in progress, and 16 is given just for skills the player could otherwise
    // try.
    int code = CheckSkillLearn(skill, target);
    if (code == 1 && m_bSkillInProgress) return 16;
    if (code != 1) return code;
    using Check = int (KPlayerBase::*)(const SSkillAttr&, KPawnBase*);
    // The order decides which refusal the player is told of. A skill that lacks MP and is also out
    // of range answers 3 from CheckSkillRequest, since CheckSkillTarget, which would answer 7,
    // comes last.
    static constexpr Check kChain[] = {&KPlayerBase::CheckSkillStatus,  &KPlayerBase::CheckSkillState,
                                       &KPlayerBase::CheckSkillLimit,   &KPlayerBase::CheckCoolDown,
                                       &KPlayerBase::CheckSkillRequest, &KPlayerBase::CheckSkillTarget};
    for (Check check : kChain) {
        code = (this->*check)(skill, target);
        if (code != 1) return code;
    }
    return code;
    K_GUARD_END(u"KPlayerBase::CheckSkill")
}

// Decides whether the player owns the skill at this level. Page 4 skills, ids without the learned
// bit and active type 1 need no learned record.
int KPlayerBase::CheckSkillLearn(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    (void)target;
    if (skill.nSkillPage == 4) return 1;
    // Needed states take the place of the learned record: unmet states give 5, and a rule other
    // than met or unmet passes here, leaving CheckSkillState to refuse it with 14.
    if (!skill.vecNeedStateA.IsEmpty()) return PlayerSkillNeededStates(*this, skill, 5, 1);
    if (!(skill.wSkillID & kLearnedSkillBit) || skill.byActiveType == 1) return 1;
    const CSkill* learned = GetSkill(skill.wSkillID);
    if (!learned) return 5;
    // The usable levels run from the grant flag to the learned level, both included. With a grant
    // flag of 2 and a level of 5, levels 2 to 5 pass, while 1 and 6 give 5.
    return learned->m_byGrantFlag <= skill.byLev && skill.byLev <= learned->m_byLevel ? 1 : 5;
    K_GUARD_END(u"KPlayerBase::CheckSkillLearn")
}

int KPlayerBase::CheckSkillStatus(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    (void)target;
    // Cost flag 0x80 frees the skill from the legal-command test, but not from the ban test that
    // follows.
    if (!(skill.wCostFlag & 0x80) && !CheckIsLegalCommand(kSkillUseCommand)) return 14;
    // One shared bit is enough to refuse: a use flag of 0x06 against a ban state of 0x04 gives 6.
    return (skill.byUseFlag & m_byBanState) ? 6 : 1;
    K_GUARD_END(u"KPlayerBase::CheckSkillStatus")
}

int KPlayerBase::CheckSkillState(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    (void)target;
    // This stands before the page 4 exit on purpose of order: a page 4 skill with nCol70 of 1
    // still needs a learned record.
    if (skill.nCol70 == 1 && !GetSkill(skill.wSkillID)) return 5;
    if (skill.nSkillPage == 4) return 1;
    // Follows the rules of CheckGuildSkill, but a high enough level ends this whole check early,
    // so the step cannot simply be replaced by a call to it.
    if (CGuildSkillManager::Exists() && CGuildSkillManager::Instance()->IsGuildSkill(skill.wSkillID, skill.byLev)) {
        const int rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6;
        const int r = CGuildSkillManager::Instance()->IsCanUseGuildSkillByRank(rank, skill.wSkillID, skill.byLev, this);
        if (r != 1) return r;
        const int32_t n = GetPlayerGuildSkill(skill.wSkillID, 1);
        if (n <= 0 && !IsAlreadyLearnedGuildSkill(skill.wSkillID, skill.byLev)) return 22;
        // A sufficient guild level skips the learned-record, controller and needed-state tests
        // below. A skill that passed as already learned with a lower level goes on through them.
        if (n >= skill.byLev) return 1;
    }
    if (skill.vecNeedStateA.IsEmpty() && (skill.wSkillID & kLearnedSkillBit) && skill.byActiveType != 1) {
        const CSkill* learned = GetSkill(skill.wSkillID);
        if (!learned) return 5;
        // In a CheckSkill run CheckSkillLearn has already refused such a level with 5, so 15 comes
        // out when this check is called on its own.
        if (skill.byLev < learned->m_byGrantFlag || skill.byLev > learned->m_byLevel) return 15;
    }
    if (m_pController) {
        // In these controller states the command is refused with 14. A player without a controller
        // skips the test.
        switch (m_pController->GetCurrentStateID()) {
        case 3:
        case 5:
        case 7:
        case 12:
        case 36:
        case 37: return 14;
        default: break;
        }
    }
    // Both unmet states and any other rule refuse with 14 here, which is stricter than
    // CheckSkillLearn, where another rule passes.
    if (!skill.vecNeedStateA.IsEmpty()) return PlayerSkillNeededStates(*this, skill, 14, 14);
    return 1;
    K_GUARD_END(u"KPlayerBase::CheckSkillState")
}

int KPlayerBase::CheckSkillLimit(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    (void)target;
    // Cost flag 0x08 switches on the equipment test and 0x20 the fight-state test; a skill with
    // neither passes at once.
    if (skill.wCostFlag & 0x08) {
        // The main hand meets the need, else the off hand decides.
        auto classOf = [this](int32_t position, bool& found) -> int32_t {
            CCompItemData* item = nullptr;
            // The helper returns the item's class and sets found, or a negative reason: -2 for
            // result 101, -1 for no item otherwise, and -3 when the item has no table data.
            const int result = GetDollEquip(position, item);
            found = false;
            if (result != 100 || !item) return result == 101 ? -2 : -1;
            const SITEMATTR* attr = nullptr;
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item->GetItemID(), attr) != 0 || !attr)
                return -3;
            found = true;
            return int32_t(attr->wClassify);
        };
        bool found = false;
        const int32_t main = classOf(6, found);
        // Found is tested before the cast, so a negative reason is not turned into a large class
        // number. An unfit class or -2 passes the decision on to the off hand at position 8.
        bool met = main == -1 || main == -3 || (found && skill.CheckEquipClass(uint16_t(main), this, 6));
        if (!met) {
            const int32_t off = classOf(8, found);
            // Missing item data for the off hand answers the general failure 0, while an empty or
            // unfit off hand answers 17.
            if (off == -3) return 0;
            if (!(found && skill.CheckEquipClass(uint16_t(off), this, 8))) return 17;
        }
    }
    if (skill.wCostFlag & 0x20) {
        // Without a controller the player counts as not fighting, so restriction kind 1, which
        // needs a fight, refuses, and kind 2, which forbids one, passes.
        const bool fighting = m_pController && m_pController->m_bFightState;
        if (skill.byRestrictKind == 1 && !fighting) return 14;
        if (skill.byRestrictKind == 2 && fighting) return 14;
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::CheckSkillLimit")
}

int KPlayerBase::CheckCoolDown(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    (void)target;
    // The timers belong to the main player's shortcut bar, so another player has nothing to ask.
    // The answer 0 is not success: it ends a CheckSkill run for such a player.
    if (this != s_pMainPlayer) return 0;
    SAccelCountDown running;
    // Timers are kept by cool-down id and not by skill, so one running timer blocks all skills
    // that share the id. The data in running is not used, just whether a timer was found.
    return GetPlayerShortcut()->GetCoolDownData(skill.wCoolDownID, running) == CPlayerShortcut::kTimerFound ? 10 : 1;
    K_GUARD_END(u"KPlayerBase::CheckCoolDown")
}

// Tests whether the costs can be paid without taking anything. Each cost counts only when its bit
// in wCostFlag is set.
int KPlayerBase::CheckSkillRequest(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    (void)target;
    // Having exactly the cost is enough: 50 MP pays a cost of 50, and 49 gives 3.
    if ((skill.wCostFlag & 0x01) && GetMP() < int32_t(skill.wCostMP)) return 3;
    if ((skill.wCostFlag & 0x02) && GetHP() < int32_t(skill.wCostHP)) return 4;
    if (skill.wCostFlag & 0x100) {
        // A couple's skill costs familiarity unless the marriage waives it;
        // without a marriage record there are no points.
        if (!SPlayerMailHooks::FamiliarityCostWaived()) {
            const uint16_t points = SPlayerMailHooks::Familiarity();
            if (points < skill.wCostFamiliarity) return 33;
        }
    }
    if (skill.wCostFlag & 0x04) {
        CItemAreaMain* backpack = GetItemAreaMain();
        if (!backpack) return 13;
        SItemTransCmd take;
        take.byPage = 0xFF;
        take.nIndex = -1;
        // A negative count stands for taking items away: a cost of 3 is tried as -3.
        take.nCount = -int32_t(skill.byCostItemCount);
        take.sItem.SetItemID(uint32_t(skill.nCostItemID));
        take.sItem.SetCount(1);
        std::vector<SItemTransCmd> list{take};
        // The removal is tried in simulation mode, and any result but 0 means that the cost cannot
        // be met, giving 13.
        if (backpack->SimSetAllItem_FULL(list, ESST_SIM) != 0) return 13;
    }
    return 1;
    K_GUARD_END(u"KPlayerBase::CheckSkillRequest")
}

// The helpers below each test one rule and answer true when the skill's flag does not ask for it;
// the switch at the end picks the set of rules for the target type. Refusals are 2 for a wrong
// target, 7 for too far, 8 for too near and 20 for blocked ground.
int KPlayerBase::CheckSkillTarget(const SSkillAttr& skill, KPawnBase* target) {
    K_GUARD_BEGIN
    const uint16_t type = skill.wTargetType;
    const uint16_t flags = skill.wTargetFlag;
    // The map type is asked of the main player; this object stands in when none is set.
    KPlayerBase* main = s_pMainPlayer ? s_pMainPlayer : this;
    // Skills of kind 4 work on the dead, as life() shows, and map type 8 refuses them.
    const bool noReviveHere = skill.bySkillKind == 4 && main->GetMapType() == 8;
    // Flag 0x100 asks for another member of the team or raid. The caster does not count as one, so
    // a null or own target fails.
    auto party = [&]() {
        if (!(flags & 0x100)) return true;
        if (!target || target == this) return false;
        const uint64_t id = target->GetObjectID();
        return (CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(id)) ||
               (CRAIDManager::Exists() && CRAIDManager::Instance()->IsSameRAID(id));
    };
    auto friendly = [&]() {
        if (!(flags & 0x02)) return true;
        // An exception to the friendly rule: in fight mode with fight id 0, a type 0 skill may aim
        // at any player, even a hostile one.
        if (m_bFightMode && m_nFightID == 0 && type == 0 && target && target->GetActorKind() == kPlayerActorKind)
            return true;
        return !IsHostile(target);
    };
    auto hostile = [&]() { return !(flags & 0x04) || IsHostile(target); };
    // Flag 0x08 asks for the other gender, but just of another player. An NPC, the caster or no
    // target passes.
    auto gender = [&]() {
        if (!(flags & 0x08) || !target || target == this || target->GetActorKind() != kPlayerActorKind) return true;
        auto* other = static_cast<KPlayerBase*>(target);
        return other->GetGender() != GetGender();
    };
    // Flag 0x80 accepts either side of a fight: a hostile target, or another member of the
    // caster's team or raid. Those in between, such as a neutral stranger, are refused.
    auto enemyOrMember = [&]() {
        if (!(flags & 0x80)) return true;
        if (IsHostile(target)) return true;
        if (!target || target == this) return false;
        const uint64_t id = target->GetObjectID();
        return (CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(id)) ||
               (CRAIDManager::Exists() && CRAIDManager::Instance()->IsSameRAID(id));
    };
    // Null fails here, and distanceAndPath depends on that: it follows the target pointer without
    // a test of its own, so a null test must come before it.
    auto life = [&]() {
        if (!target) return false;
        if (skill.bySkillKind == 4) return PlayerSkillIsDead(target) && !noReviveHere;
        return !PlayerSkillIsDead(target);
    };
    auto distanceAndPath = [&]() -> int {
        // Distances are compared as squares and on the ground plane, leaving height out. With dx
        // 30 and dy 40 the square is 2500: a range of 50 passes, and a range of 49, square 2401,
        // gives 7.
        const double dx = double(target->m_Pos.x) - double(m_Pos.x), dy = double(target->m_Pos.y) - double(m_Pos.y);
        const int64_t d = std::max<int64_t>(0, int64_t(dx * dx + dy * dy));
        // The range includes talents and the learned record, while the minimum distance below
        // comes straight from the skill table. The 64-bit type keeps the square of a range up to
        // 65535 from overflowing.
        const int64_t range = CalculateSkillDistance(&skill);
        if (d > range * range) return 7;
        if (d < int64_t(skill.wMinDistance) * int64_t(skill.wMinDistance)) return 8;
        // Without a terrain there are no grids to test, so the distance alone decides.
        const KTerrain* terrain = m_pLevel ? m_pLevel->m_pTerrain : nullptr;
        if (!terrain) return 1;
        const uint8_t level = GetWalkableLevel();
        const uint32_t mask = GetWalkableMask();
        // Kinds 3 and 10 need the whole line to the target free of forbidden grids, using the
        // caster's own walkable level and mask.
        if (skill.bySkillKind == 3 || skill.bySkillKind == 10)
            return terrain->CheckLineTouchForbidGrid(m_Pos, target->m_Pos, level, mask) ? 20 : 1;
        // Kind 26 looks at the target's own cell alone, so an obstacle on the way does not matter.
        // A negative index means no cell and gives 20.
        if (skill.bySkillKind == 26) {
            const int32_t cell = terrain->GetWalkableGridIndex(target->m_Pos);
            return cell >= 0 && terrain->CheckWalkableGrid(cell, level, mask) ? 1 : 20;
        }
        return 1;
    };
    auto invalidFunctionTarget = [&]() {
        if (!target) return true;
        const uint32_t kind = target->GetActorKind();
        // Both sides use the same mask, so all of its bits must be set; a kind with just some of
        // them is not caught here.
        if ((kind & 0x11400000u) == 0x11400000u) return true;
        // Function NPCs are no targets, except those that follow for a mission. Null is treated as
        // invalid too, so what follows has a target.
        if (IsNPCKind(kind))
            if (auto* npc = dynamic_cast<KNPCBase*>(target); npc && npc->IsFunctionNPC() && !npc->IsFollowMissionNPC())
                return true;
        return false;
    };
    auto commonTests = [&]() -> int {
        // All these refusals share code 2, so their order does not show in the result, but life()
        // must have passed before the distance is measured.
        if (!party() || !friendly() || !hostile() || !gender() || !enemyOrMember() || !life()) return 2;
        return distanceAndPath();
    };
    // Each argument adds a demand when true; with all three false, any NPC passes that is not a
    // function NPC or that follows for a mission.
    auto npcOfKind = [&](bool kind2To9, bool notKind2To9, bool kind14) {
        auto* npc = target && target->GetActorKind() == kNPCActorKind ? dynamic_cast<KNPCBase*>(target) : nullptr;
        if (!npc) return false;
        if (npc->IsFunctionNPC() && !npc->IsFollowMissionNPC()) return false;
        if (kind2To9 && !npc->IsNPCKind2To9()) return false;
        if (notKind2To9 && npc->IsNPCKind2To9()) return false;
        if (kind14 && npc->m_byNPCKind != 14) return false;
        return true;
    };
    switch (type) {
    case 0:
    case 1: {
        const int32_t open = PlayerSkillOpenVersion();
        // These versions require a valid target outright, while the others let some skills go
        // without one.
        if (open == 1 || open == 2) {
            if (invalidFunctionTarget()) return 2;
        } else {
            auto* npc = target && IsNPCKind(target->GetActorKind()) ? dynamic_cast<KNPCBase*>(target) : nullptr;
            // With no target, or an NPC that is no monster, a skill with flag 0x01 or 0x02 passes
            // at once, with no distance or path test. Without those flags it is refused with 2.
            if (!target || (npc && !npc->IsMonster())) return (flags & 0x03) ? 1 : 2;
        }
        return commonTests();
    }
    case 3: return noReviveHere ? 2 : 1;
    case 6:
        if (invalidFunctionTarget()) return 2;
        return commonTests();
    case 7:
    case 11:
        // Types 7 and 11 differ in one demand: type 11 also excludes NPCs of kinds 2 to 9. Neither
        // tests the party flags.
        if (!npcOfKind(false, type == 11, false) || !friendly() || !hostile() || !gender() || !life()) return 2;
        return distanceAndPath();
    case 8:
        if (!target || target->GetActorKind() != kPlayerActorKind || !friendly() || !hostile() || !gender() || !life())
            return 2;
        return distanceAndPath();
    case 9:
    case 10:
        // These two types accept just the NPC kinds 2 to 9 that type 11 excludes.
        if (!npcOfKind(true, false, false) || !friendly() || !hostile() || !gender() || !life()) return 2;
        return distanceAndPath();
    case 13:
        // Type 13 wants a living NPC of kind 14. The plain death test replaces life(), so a skill
        // of kind 4 does not turn the demand round here; npcOfKind has already ruled out null.
        if (!npcOfKind(false, false, true) || !friendly() || !hostile() || !gender() || PlayerSkillIsDead(target))
            return 2;
        return distanceAndPath();
    // Guild skills of this type depend on rank and level alone; the target is not looked at.
    case 12: return CheckGuildSkill(*this, skill);
    default: return 1;  // 2, 4, 5 and 14 up: no target test
    }
    K_GUARD_END(u"KPlayerBase::CheckSkillTarget")
}

// ---- messages of the result codes ------------------------------------------------------

namespace {

// The string id ResponseSkillError shows for a code (0: none).
uint32_t SkillErrorMessage(const KPlayerBase& player, uint16_t skillId, uint8_t level, int code, int32_t localCheck) {
    switch (code) {
    case 0: return 1057;
    // The same refusal is worded differently in a safe area, so the player learns that the place,
    // not the choice of target, is the reason.
    case 2: return player.IsInSafeArea() ? 1072 : 1052;
    case 3: return 1061;
    case 4: return 1062;
    case 5: return 1063;
    case 6: return 1064;
    case 8: return 1111;
    case 10: return 1066;
    case 12:
    case 21: return 1051;
    case 13: return 1071;
    case 14: {
        // A learned skill refused with 14 shows nothing. For others the fight restriction is the
        // most exact reason and comes before the general texts.
        if (skillId & kLearnedSkillBit) return 0;
        const SSkillAttr* skill =
            CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, level) : nullptr;
        if (!skill) return 0;
        if (skill->byRestrictKind == 1) return 1118;
        if (skill->byRestrictKind == 2) return 1117;
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWMOREGAMEMESSAGE))
            return skill->byCol68 ? 1265 : 1266;
        return 1112;
    }
    case 15: return 1113;
    // A local check that meets a running skill stays silent, while the same code from the server
    // shows 1114.
    case 16: return localCheck ? 0 : 1114;
    case 17: return 1115;
    case 18: return 1116;
    case 20: return 1050;
    case 24: return 1074;
    case 25:
    case 31: return 1073;
    case 26:
    case 27:
    case 28:
    case 29:
    // Five codes map onto consecutive strings: 26 gives 3178 and 30 gives 3182, so codes and
    // strings must stay in step.
    case 30: return uint32_t(3178 + (code - 26));
    case 32: return 3177;
    case 33: return 1075;
    default: return 0;  // 7, 9, 11, 19, 22: nothing
    }
}

}  // namespace

// Logs a result code and shows its message. Success (1), 23 and codes outside 0 to 33 are not
// valid errors here: they are logged as such and show nothing.
void KPlayerBase::ResponseSkillError(uint16_t skillId, uint8_t level, int code, int32_t localCheck) {
    K_GUARD_BEGIN
    if (code == 1 || code == 23 || code > 33 || code < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPlayerSkillLog,
                                            u"KPlayerBase::ResponseSkillResult() error! eResult = %d not exist!\n", code);
        return;
    }
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kPlayerSkillLog, u"KPlayerBase::ResponseSkillError skill %d level %d code %d\n",
                                        int32_t(skillId), int32_t(level), code);
    const uint32_t id = SkillErrorMessage(*this, skillId, level, code, localCheck);
    if (id == 0) return;
    // Kept just for codes that have a text; a silent code leaves the previous id in place.
    SkillAreaState().m_dwLastSkillError = id;
    // These two ids come from code 14 with the extra-message switch on, and take their own way to
    // the screen instead of the string table's.
    if (id == 1265 || id == 1266) {
        ShowCommonLegalCommandMsg(id);
        return;
    }
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
    K_GUARD_END(u"KPlayerBase::ResponseSkillError")
}

// Lets a caller report on any pawn: a caster that is no player, or null, is ignored without a log
// line.
void KPlayerBase::ResponseSkillError(KPawnBase* caster, uint16_t skillId, uint8_t level, int code, int32_t localCheck) {
    K_GUARD_BEGIN
    if (auto* player = dynamic_cast<KPlayerBase*>(caster)) player->ResponseSkillError(skillId, level, code, localCheck);
    K_GUARD_END(u"KPlayerBase::ResponseSkillError")
}

// ---- cast time, cool-down, range --------------------------------------------------------

namespace {

// The talents that change skills (talent kind 8) covering the skill: the
// sum of their values and the value of the last one (0 without any).
void PlayerSkillTalents(const KVector<uint16_t>& talents, uint16_t skillId, int32_t& sum, int32_t& last) {
    // Both results are cleared before the manager test, so callers get 0 and 0 when there are no
    // talents to ask.
    sum = 0;
    last = 0;
    if (!CTalentManager::Exists()) return;
    for (uint16_t id : talents) {
        const STalentData* talent = CTalentManager::Instance()->GetTalentData(id);
        if (!talent) continue;
        // A talent covers wCol9 skill ids from wCol10 on: 100 and 5 cover 100 to 104. The end is
        // computed in 32 bits, so a range near 65535 does not wrap round.
        if (skillId < talent->wCol10 || uint32_t(skillId) >= uint32_t(talent->wCol10) + talent->wCol9) continue;
        sum += talent->wSkillEffectValue;
        // Overwritten on each match, so the player's talent order decides which value remains.
        last = talent->wSkillEffectValue;
    }
}

}  // namespace

// A learned skill takes its time from its own record, and the other skills from the table less the
// talents. The player's cast rate applies to both.
float KPlayerBase::CalculateCastTime(const SSkillAttr* skill) {
    K_GUARD_BEGIN
    if (!skill) return 0.0f;
    if (skill->byActiveType != 1 && (skill->wSkillID & kLearnedSkillBit))
        if (const CSkill* learned = GetSkill(skill->wSkillID))
            return learned->GetSkillTime(skill->byLev, 0) * m_fCastTimeRate;
    int32_t sum = 0, last = 0;
    PlayerSkillTalents(SkillAreaState().m_vecTalent, skill->wSkillID, sum, last);
    // Each talent point takes off a tenth of a second: 2.0 with a sum of 5 gives 1.5, and a rate
    // of 0.8 makes that 1.2. The floor of 0 comes before the rate, so strong talents cannot give a
    // negative time.
    return std::max(0.0f, skill->fCastTime - float(sum) * 0.1f) * m_fCastTimeRate;
    K_GUARD_END(u"KPlayerBase::CalculateCastTime")
}

float KPlayerBase::CalculateCoolDownTime(const SSkillAttr* skill) {
    K_GUARD_BEGIN
    if (!skill) return 0.0f;
    // When the learned record is missing, control falls through to the table value and the talents
    // instead of failing.
    if (skill->byActiveType != 1 && (skill->wSkillID & kLearnedSkillBit))
        if (const CSkill* learned = GetSkill(skill->wSkillID)) return learned->GetSkillTime(skill->byLev, 1);
    int32_t sum = 0, last = 0;
    PlayerSkillTalents(SkillAreaState().m_vecTalent, skill->wSkillID, sum, last);
    // The same tenths as for the cast time, but without the cast rate: 10 seconds with a sum of 30
    // gives 7.
    return std::max(0.0f, skill->fCoolDown - float(sum) * 0.1f);
    K_GUARD_END(u"KPlayerBase::CalculateCoolDownTime")
}

uint16_t KPlayerBase::CalculateSkillDistance(const SSkillAttr* skill) {
    K_GUARD_BEGIN
    if (!skill) return 0;
    // A learned distance is clamped to 0 to 65535 before the cast, since a negative or larger
    // value would wrap to a wrong range.
    if (skill->byActiveType != 1 && (skill->wSkillID & kLearnedSkillBit))
        if (const CSkill* learned = GetSkill(skill->wSkillID))
            return uint16_t(std::clamp(learned->GetSkillDistance(skill->byLev), 0, 0xFFFF));
    int32_t sum = 0, last = 0;
    PlayerSkillTalents(SkillAreaState().m_vecTalent, skill->wSkillID, sum, last);
    // Range takes the last matching talent and not the sum, unlike the two times: talents of 20
    // and 30 add 30 to the range. The sum is capped at 65535 so it fits the return type.
    return uint16_t(std::min<int32_t>(0xFFFF, int32_t(skill->wMaxDistance) + last));
    K_GUARD_END(u"KPlayerBase::CalculateSkillDistance")
}

float KPlayerBase::GetChargeStopDistance() {
    K_GUARD_BEGIN
    // A main-hand item of class 10 stops the charge at 15.9.
    CCompItemData* item = nullptr;
    const SITEMATTR* attr = nullptr;
    // The steps are chained so that each pointer is tested before it is used; any failure, such as
    // an empty hand, falls back to the attack range.
    if (GetDollEquip(6, item) == 100 && item && CItemManager::Exists() &&
        CItemManager::Instance()->GetItemData(item->GetItemID(), attr) == 0 && attr && attr->wClassify == 10)
        return 15.9f;
    return float(GetAtkRange());
    K_GUARD_END(u"KPlayerBase::GetChargeStopDistance")
}

// ---- extra skills (granted by skill states) -----------------------------------------------

void KPlayerBase::RegisterExtraSkill(uint16_t skillId, uint8_t level) {
    K_GUARD_BEGIN
    KVector<SPlayerSkillAreaState::SExtraSkill>& extra = SkillAreaState().m_vecExtraSkill;
    // The pair of id and level is the key: the same pair is not added twice, but one skill may
    // stand at several levels, each removed on its own.
    for (const SPlayerSkillAreaState::SExtraSkill& e : extra)
        if (e.nSkillID == skillId && e.nLevel == level) return;
    // The third value is the level less one, held at 0: level 5 gives 4, and levels 1 and 0 both
    // give 0.
    extra.PushBack(SPlayerSkillAreaState::SExtraSkill{skillId, level, std::max(int32_t(level) - 1, 0)});
    // Counted for any player whose list changes, while the window itself is refreshed just for the
    // main player and just if it exists.
    ++SkillAreaState().m_nSkillTreeRefreshes;
    if (this == s_pMainPlayer)
        if (KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find()) tree->UpdateExtraSkill();
    K_GUARD_END(u"KPlayerBase::RegisterExtraSkill")
}

void KPlayerBase::UnregisterExtraSkill(uint16_t skillId, uint8_t level) {
    K_GUARD_BEGIN
    KVector<SPlayerSkillAreaState::SExtraSkill>& extra = SkillAreaState().m_vecExtraSkill;
    for (int32_t i = 0; i < extra.Count(); ++i) {
        // Both id and level must match, so ending one state's grant leaves the same skill at
        // another level in place. A pair that is not listed changes nothing, not even the counter.
        if (extra[i].nSkillID != skillId || extra[i].nLevel != level) continue;
        // Leaving after one erase is enough, because RegisterExtraSkill does not list a pair
        // twice, and it also keeps the loop from using an index that has shifted.
        extra.EraseAt(i);
        ++SkillAreaState().m_nSkillTreeRefreshes;
        if (this == s_pMainPlayer)
            if (KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find()) tree->UpdateExtraSkill();
        return;
    }
    K_GUARD_END(u"KPlayerBase::UnregisterExtraSkill")
}

// ---- cool-downs -------------------------------------------------------------------------

void KPlayerBase::StartCoolDown(uint16_t groupId, float seconds) {
    K_GUARD_BEGIN
    // The list keeps what was started (the login tail's and the server's);
    // the main player's shortcut timers run it.
    SkillAreaState().m_vecSkillCoolDown.PushBack(SPlayerSkillAreaState::SSkillCoolDown{groupId, seconds});
    // The main-player flag stands for the player whose bar runs the timers:
    // the main player, or the tutorial player while its form starts one.
    if (this == s_pMainPlayer || m_bMainPlayer) GetPlayerShortcut()->SetAccelCountDown(groupId, seconds, 1);
    K_GUARD_END(u"KPlayerBase::StartCoolDown")
}

// Starts a timer from a skill instead of a group id. Unlike the other form it adds nothing to the
// player's cool-down list and serves the main player alone.
void KPlayerBase::StartCoolDown(uint16_t skillId, uint8_t level, float seconds) {
    K_GUARD_BEGIN
    if (this != s_pMainPlayer || !CSkillManager::Exists()) return;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(skillId, level);
    if (!skill) return;
    // The time is started under the skill's cool-down id, so CheckCoolDown then refuses the other
    // skills of that id as well.
    GetPlayerShortcut()->SetAccelCountDown(skill->wCoolDownID, seconds, 1);
    K_GUARD_END(u"KPlayerBase::StartCoolDown")
}

// ---- the server's answer and the request -------------------------------------------------

int KPlayerBase::S2CUseSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    // The controller reads the same record from the message's start.
    CMessageReader peek(message);
    SPlayerSkillUseRecord use;
    // Read from the copy, so the message itself stays at its start for the controller; a short
    // record is dropped before any field is used.
    if (!use.Read(peek))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUseSkill", 1, int32_t(message.Size()),
                                                      LeastRecordBytes<SPlayerSkillUseRecord>());
    const uint8_t result = use.head.byResult;
    // Success is handed over entirely: the controller's answer is returned, or -1 without one, and
    // no error text follows.
    if (result == 1) return m_pController ? m_pController->UseSkill(message) : -1;
    // These results also end a skill that is already running. The copy keeps StopSkill's reading
    // away from the caller's message, and the error handling below still follows.
    if ((result == 12 || result == 19 || result == 21) && m_pController) {
        CMessageReader again(message);
        m_pController->StopSkill(again);
    }
    if (m_bMainPlayer) {
        // The 0 marks the code as the server's, so a running skill (16) shows its text here, where
        // a local check would stay silent.
        ResponseSkillError(use.wSkillID, use.byLevel, result, 0);
        // A refused or stopped transformation skill: the role page's
        // turn-equipment button shows the group that is current again.
        KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
        if (KRolePage* role = character ? character->GetRolePage() : nullptr) role->UpdateTurnEquipBarBtn();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUseSkill")
}

// Asks for a skill use on behalf of the main player. The use is noted in the list before the
// player is tested, so refused requests are kept there too.
int KPlayerBase::C2SUseSkill(uint16_t skillId, uint8_t level, int32_t slot) {
    K_GUARD_BEGIN
    ItemState().m_vecItemSkillUse.PushBack(SItemSkillUse{skillId, level, slot});
    if (!m_bMainPlayer) {
        // Logged in the form of the fatal report, without throwing: a use
        // asked of another player's object stops no game.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPlayerSkillLog, u"(%s:%d) %s\n",
                                            u"src\\KPlayerBase_GamePlay_Skill", 14,
                                            u"Fatal Error in KPlayerBase::C2SUseSkill!!");
        return -1;
    }
    auto* controller = MainControllerOf(*this);
    // Without a controller the answer is 0, while a request on another player's object answers -1.
    return controller ? controller->UseSkill(skillId, level, slot) : 0;
    K_GUARD_END(u"KPlayerBase::C2SUseSkill")
}

// Shows a revive offer and waits for the answer through MessageDlgCallBack. While an offer or
// another confirm box is open, a new one is ignored, so the open box keeps its meaning.
int KPlayerBase::S2CReviveSkillConfirm(CMessageReader& message) {
    K_GUARD_BEGIN
    if (PawnState().m_bReviveAsked || m_bConfirmBoxOpen) return 0;
    // The reviver's name: UTF-16 up to its zero, within the message (an
    // unterminated name is cut at the message's end, logged).
    std::u16string name;
    const uint8_t* p = message.Current();
    // Whole two-byte units only: 7 remaining bytes give 3 units, and the odd byte is not read,
    // which keeps p[2 * i + 1] within the message.
    const size_t units = message.Remaining() / 2;
    bool terminated = false;
    for (size_t i = 0; i < units; ++i) {
        // Put together low byte first, so the bytes 0x41 0x00 give 0x0041; reading by bytes also
        // avoids relying on alignment.
        const char16_t c = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        if (c == 0) {
            terminated = true;
            break;
        }
        name.push_back(c);
    }
    if (!terminated)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kPlayerSkillLog,
                                            u"KPlayerBase::S2CReviveSkillConfirm name without its end, cut at %d\n",
                                            int32_t(name.size()));
    // Set before the box opens. S2CReviverRes reads this mark and sends no refusal of its own
    // while it is set, and the second flag holds back further confirm boxes of this kind.
    PawnState().m_bReviveAsked = 1;
    m_bConfirmBoxOpen = 1;
    KBasicString format, text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(12012, format);
    const KBasicString reviver(name.c_str());
    // The offer is string 12012 with the name; an id without text gives an
    // empty offer (the box still asks for the answer).
    if (!format.IsEmpty()) text.sprintf(format.c_str(), reviver);
    // Stored even when empty, so a text from an earlier offer does not remain.
    PawnState().m_strReviveOfferText = text;
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 24, this, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0,
                                               kReviveOfferBox, 0, nullptr, 0, 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CReviveSkillConfirm")
}

// ---- a grow weapon's element skills (42/15) ----------------------------------------------

int KPlayerBase::UpdateGWSkillShortCut(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kOldAt = 8, kNewAt = 68, kCountAt = 128, kMaxPairs = 15;
    const uint8_t* p = message.Current();
    const size_t n = message.Remaining();
    // The layout is two blocks of 15 four-byte entries, old talents at 8 and new ones at 68, with
    // the count at 128. At least 129 bytes are needed, and that one test covers the reads of both
    // blocks.
    if (n <= kCountAt)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::UpdateGWSkillShortCut", 15, int32_t(n),
                                                      int32_t(kCountAt + 1));
    const uint8_t count = p[kCountAt];
    // The bound keeps the loop inside the blocks: entry 14 of the new block starts at 68 + 56 =
    // 124, just before the count. A larger count would read past them.
    if (count > kMaxPairs) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPlayerSkillLog,
                                            u"KPlayerBase::UpdateGWSkillShortCut %d pairs (at most 15), dropped\n",
                                            int32_t(count));
        return -1;
    }
    if (!CTalentManager::Exists() || !CStateManager::Exists() || !CSkillManager::Exists()) return 0;
    // The skill pairs of a talent's element state, or null.
    auto pairsOf = [](uint16_t talentId) -> const KVector<int32_t>* {
        const STalentData* talent = CTalentManager::Instance()->GetTalentData(talentId);
        // Both the talent's type and its state's function type must match, because only then are
        // the parameters read as skill pairs.
        if (!talent || talent->byCol8 != 21) return nullptr;
        const SStateData* state = CStateManager::Instance()->GetStateData(talent->wCol9);
        if (!state || state->wStateFuncType != 25) return nullptr;
        return &state->vecFuncParam;
    };
    for (size_t i = 0; i < count; ++i) {
        // Each entry is four bytes wide, but just its first two, low byte first, hold the talent
        // id used here.
        const uint16_t oldTalent = uint16_t(p[kOldAt + 4 * i] | (p[kOldAt + 4 * i + 1] << 8));
        const uint16_t newTalent = uint16_t(p[kNewAt + 4 * i] | (p[kNewAt + 4 * i + 1] << 8));
        const KVector<int32_t>* oldPairs = pairsOf(oldTalent);
        const KVector<int32_t>* newPairs = pairsOf(newTalent);
        // Both sides are needed to map old skills to new ones; an entry with either missing is
        // skipped, and the next ones are still handled.
        if (!oldPairs || !newPairs) continue;
        // Parameters come as id, level, id, level. The shorter list sets the count and a lone last
        // value is ignored: 7 and 6 values give 3 pairs.
        const int32_t pairs = std::min(oldPairs->Count(), newPairs->Count()) / 2;
        for (int32_t j = 0; j < pairs; ++j) {
            const uint16_t oldId = uint16_t((*oldPairs)[2 * j]), newId = uint16_t((*newPairs)[2 * j]);
            const uint8_t oldLevel = uint8_t((*oldPairs)[2 * j + 1]), newLevel = uint8_t((*newPairs)[2 * j + 1]);
            // An unknown skill on either side ends this talent's pairs, but not the outer loop.
            // Pairs already changed stay changed.
            if (!CSkillManager::Instance()->GetSkillData(oldId, oldLevel) ||
                !CSkillManager::Instance()->GetSkillData(newId, newLevel))
                break;
            // Reports one icon change at a time, in the order of the pairs.
            OnSkillIconChanged(oldId, oldLevel, newId, newLevel);
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::UpdateGWSkillShortCut")
}

// ---- guild skills ----------------------------------------------------------------------

namespace {

bool PlayerGuildSkillsOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEGUILDSKILL); }
bool PlayerInGuild() { return CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0; }
const SGuildSkillRow* PlayerGuildSkillRow(uint16_t skillId, int32_t level) {
    // The level range is tested here because the cast below would turn 256 into 0 and find the row
    // of another level.
    if (!CGuildSkillManager::Exists() || level < 0 || level > 255) return nullptr;
    const SGuildSkillRow* row = nullptr;
    CGuildSkillManager::Instance()->GetGuildSkill(skillId, uint8_t(level), &row);
    return row;
}
// The index of the last entry of the id, or -1.
int32_t PlayerGuildSkillLast(const KVector<SGuildSkill>& list, uint16_t skillId) {
    // Searching from the end makes the latest entry win where an id is listed twice.
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i].nSkillID == int32_t(skillId)) return i;
    return -1;
}

}  // namespace

int KPlayerBase::AddAndUpdateNewGuildSkill(uint16_t skillId, uint8_t level) {
    K_GUARD_BEGIN
    if (!PlayerGuildSkillsOn() || !CGuildSkillManager::Exists() ||
        !CGuildSkillManager::Instance()->IsGuildSkill(skillId, level))
        return 0;
    // An id already listed gets its level changed in place, the guild's list being searched first.
    // The row's kind matters just for a skill that is new to both lists.
    for (KVector<SGuildSkill>* list : {&GuildState().m_vecGuildSkill, &GuildState().m_vecPersonalGuildSkill}) {
        const int32_t at = PlayerGuildSkillLast(*list, skillId);
        if (at >= 0) {
            (*list)[at].nLevel = level;
            return 0;
        }
    }
    const SGuildSkillRow* row = PlayerGuildSkillRow(skillId, level);
    if (!row) return 0;
    // Kind 0 goes to the guild's list and kind 1 to the player's own. Another kind adds nothing
    // and answers its number less one, so 2 gives 1.
    if (row->nKind == 0) GuildState().m_vecGuildSkill.PushBack(SGuildSkill{int32_t(skillId), int32_t(level)});
    else if (row->nKind == 1) GuildState().m_vecPersonalGuildSkill.PushBack(SGuildSkill{int32_t(skillId), int32_t(level)});
    else return row->nKind - 1;
    return 0;
    K_GUARD_END(u"KPlayerBase::AddAndUpdateNewGuildSkill")
}

void KPlayerBase::DeleteGuildSkill(uint16_t skillId) {
    K_GUARD_BEGIN
    if (!PlayerGuildSkillsOn()) return;
    for (KVector<SGuildSkill>* list : {&GuildState().m_vecGuildSkill, &GuildState().m_vecPersonalGuildSkill}) {
        const int32_t at = PlayerGuildSkillLast(*list, skillId);
        // One entry goes per call, from the guild's list if it is there, so an id that also stands
        // in the personal list keeps that entry.
        if (at >= 0) {
            list->EraseAt(at);
            return;
        }
    }
    K_GUARD_END(u"KPlayerBase::DeleteGuildSkill")
}

// Empties the player's own guild skills; the guild setup window's skill
// page rebuilds its groups from the main player's.
void KPlayerBase::ClearGuildSkill() {
    K_GUARD_BEGIN
    if (!PlayerGuildSkillsOn()) return;
    // The guild's shared list is left alone, so skills the guild itself has stay usable.
    GuildState().m_vecPersonalGuildSkill.Resize(0);
    if (s_pMainPlayer) SPlayerGuildWindows::ClearSkillPageGroup(s_pMainPlayer);
    K_GUARD_END(u"KPlayerBase::ClearGuildSkill")
}

// The level the player may use a guild skill at: 16 for one every
// member has, 0 outside a guild; the guild's level, checked against the
// row's ranks with checkRank, overridden by the player's own entry.
int32_t KPlayerBase::GetPlayerGuildSkill(uint16_t skillId, int32_t checkRank) {
    K_GUARD_BEGIN
    if (!PlayerGuildSkillsOn()) return 0;
    // The row of level 1 answers for the whole skill. Without flag 1 in it the answer is 16, even
    // outside a guild, because this comes before the guild test.
    if (const SGuildSkillRow* first = PlayerGuildSkillRow(skillId, 1); first && !(first->dwFlags & 1)) return 16;
    if (!PlayerInGuild()) return 0;
    // The guild's entry nearest the start of its list.
    int32_t level = 0;
    // Walking backwards and overwriting leaves the first entry's level, the opposite choice to
    // PlayerGuildSkillLast; with no entry the level stays 0.
    for (int32_t i = GuildState().m_vecGuildSkill.Count() - 1; i >= 0; --i)
        if (GuildState().m_vecGuildSkill[i].nSkillID == int32_t(skillId)) level = GuildState().m_vecGuildSkill[i].nLevel;
    if (checkRank) {
        const SGuildSkillRow* row = PlayerGuildSkillRow(skillId, level);
        // With no row for the guild's level the answer is 0 before the player's own entry is
        // looked at.
        if (!row) return 0;
        const int32_t rank = CGuildManager::Instance()->GetMainPlayerRank();
        // An empty rank list means that every rank may use the skill.
        bool listed = row->vecRank.IsEmpty();
        for (int32_t i = 0; i < row->vecRank.Count(); ++i) listed = listed || row->vecRank[i] == rank;
        // For a listed rank the guild's level is final. For another rank it is dropped to 0, so
        // just the player's own entry can still give a level.
        if (listed) return level;
        level = 0;
    }
    const int32_t own = PlayerGuildSkillLast(GuildState().m_vecPersonalGuildSkill, skillId);
    // The own entry replaces the guild's level instead of raising it: without checkRank, a guild
    // level of 3 and an own level of 1 give 1.
    return own >= 0 ? GuildState().m_vecPersonalGuildSkill[own].nLevel : level;
    K_GUARD_END(u"KPlayerBase::GetPlayerGuildSkill")
}

// 1 when the player in a guild has the skill at the level.
int32_t KPlayerBase::IsAlreadyLearnedGuildSkill(uint16_t skillId, uint8_t level) {
    K_GUARD_BEGIN
    if (!PlayerGuildSkillsOn() || !PlayerInGuild()) return 0;
    const SGuildSkillRow* row = PlayerGuildSkillRow(skillId, level);
    if (!row) return 0;
    // A row without flag 1 needs no entry in either list, so being in a guild is enough.
    if (!(row->dwFlags & 1)) return 1;
    // The whole entry is compared, so the level must match exactly: a skill listed at level 3 does
    // not count as learned at level 2 here.
    const SGuildSkill entry{int32_t(skillId), int32_t(level)};
    for (const KVector<SGuildSkill>* list : {&GuildState().m_vecGuildSkill, &GuildState().m_vecPersonalGuildSkill})
        for (int32_t i = 0; i < list->Count(); ++i)
            if ((*list)[i] == entry) return 1;
    return 0;
    K_GUARD_END(u"KPlayerBase::IsAlreadyLearnedGuildSkill")
}
