// CPetManager::CheckSkillTarget: may a pet use a skill on a target, by the
// skill's target type, its life rule (skill kind 4 asks for a dead target)
// and its range and path.
#include "pets/PetManager.h"

#include "core/KException.h"

#include "base/KPlayerFace.h"
#include "pawn/KNPCBase.h"
#include "pets/KOrvanMobControlDlg.h"
#include "skills/SkillManager.h"

namespace {

// The family test masks a kind with this value and wants every bit of it back. The ghost kind is
// compared for equality instead: 0x11400000 masked with 0x11100000 gives 0x11000000, so a ghost is
// not in the NPC family.
constexpr uint32_t kNPCFamily = 0x11100000u;
constexpr uint32_t kGhostKind = 0x11400000u;

bool FunctionNotFollowing(KActor* actor) {
    auto* npc = dynamic_cast<KNPCBase*>(actor);
    return npc && npc->IsFunctionNPC() && !npc->IsFollowMissionNPC();
}

bool Kind2To9(KActor* actor) {
    auto* npc = dynamic_cast<KNPCBase*>(actor);
    return npc && npc->IsNPCKind2To9();
}

// An actor that is neither a player nor an NPC counts as alive, so it fails a skill that asks for
// a dead target.
bool IsDeadPawn(KActor* actor) {
    if (const KPlayerFace player = KPlayerFace::Of(actor)) return player.IsDead() != 0;
    if (auto* npc = dynamic_cast<KNPCBase*>(actor)) return npc->IsDead() != 0;
    return false;
}

// The main player's map has instance type 8.
bool OnInstanceEight() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main && main.AsPawn()->GetMapType() == 8;
}

}  // namespace

// Answers 2 when the target is refused and 1 when the target type needs no check here. Otherwise
// the answer is that of the range and path check, so a caller must tell more than two results
// apart.
int32_t CPetManager::CheckSkillTarget(const SSkillAttr& skill, KActor* target, KPawnBase* caster) {
    K_GUARD_BEGIN
    const uint8_t type = skill.wTargetType;
    const uint8_t kindByte = skill.bySkillKind;
    const uint32_t kind = target ? target->GetActorKind() : 0;
    switch (type) {
    case 0:
    case 1:
    case 6:
        if (!target || kind == kGhostKind) return 2;
        if ((kind & kNPCFamily) == kNPCFamily && FunctionNotFollowing(target)) return 2;
        break;
    case 3: return kindByte == 4 && OnInstanceEight() ? 2 : 1;
    case 7:
    case 11:
        // A pet can carry the family bits too, so it is shut out by its exact kind.
        if (!target || (kind & kNPCFamily) != kNPCFamily || kind == KPawnBase::kPetActorKind) return 2;
        if (kind == KPawnBase::kNPCActorKind && FunctionNotFollowing(target)) return 2;
        if (type == 11 && Kind2To9(target)) return 2;
        break;
    case 8:
        if (!target || kind != KPawnBase::kPlayerActorKind) return 2;
        break;
    case 9:
    case 10:
        // The reverse of type 11: here the target must be of kind 2 to 9, there it must not.
        if (!target || kind != KPawnBase::kNPCActorKind || FunctionNotFollowing(target) || !Kind2To9(target)) return 2;
        break;
    default: return 1;
    }
    if (kindByte == 4) {
        // The target is not null from here on, because each case that breaks out of the switch has
        // already refused a null one.
        if (!IsDeadPawn(target) || OnInstanceEight()) return 2;
    } else if (IsDeadPawn(target)) {
        return 2;
    }
    auto* pawn = dynamic_cast<KPawnBase*>(target);
    if (!pawn || !caster) return 2;
    return KOrvanMobControlDlg::CheckRangeAndPath(skill, pawn, caster, caster, KPlayerFace::MainPlayer().AsPawn());
    K_GUARD_END(u"CPetManager::CheckSkillTarget")
}
