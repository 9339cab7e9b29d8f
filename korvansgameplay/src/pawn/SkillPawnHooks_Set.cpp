// The pawns' answers to the skill area (base/SkillPawnHooks.h), set when
// the program loads.
#include "base/SkillPawnHooks.h"
#include "pawn/KPawnBase.h"
#include "pawn/MotionManager.h"

namespace {

// The conversion to the base class needs the full definition of KPawnBase, which this file
// includes.
KSkeletalMeshActor* Actor(KPawnBase* pawn) { return pawn; }

KEmitterActor* SpawnEffectByLinkIndex(KPawnBase& pawn, uint8_t linkIndex, const SEffectPackEntry& entry,
                                      const KBasicString& boneName) {
    return pawn.SpawnEffectByLinkIndex(linkIndex, entry, boneName);
}

float GetHeadOffset(const KPawnBase& pawn) { return pawn.GetHeadOffset(); }

// A slot without a skill entry reads as 0, the same as one with no result pending.
int32_t SlotResultsPending(const KPawnBase& pawn, int32_t slot) {
    SSkillSlot* use = pawn.GetSkillEffect(slot);
    return use ? use->bResultPending : 0;
}

// Clears the pending mark and sets the applied one together, so SlotResultsPending answers 0 for
// this slot afterwards. A slot without an entry is left alone.
void EndSlotResults(KPawnBase& pawn, int32_t slot) {
    if (SSkillSlot* use = pawn.GetSkillEffect(slot)) {
        use->bResultPending = 0;
        use->bResultApplied = 1;
    }
}

void SkillEffectFinish(KPawnBase& pawn, int32_t slot) { pawn.SkillEffectFinish(slot); }

void SkillDirectFinish(KPawnBase& pawn, int32_t slot) { pawn.SkillDirectFinish(slot); }

void ApplySkillResult(KPawnBase& pawn, int32_t slot, int32_t applied, int32_t pending, float ratio, uint8_t type) {
    pawn.ApplySkillResult(slot, applied, pending, ratio, type);
}

void ApplySkillResultTransfer(KPawnBase& pawn, int32_t slot, int32_t applied, int32_t pending, float ratio,
                              uint8_t type) {
    pawn.ApplySkillResultTransfer(slot, applied, pending, ratio, type);
}

int TurnPawn(KPawnBase& pawn, const KVector3& point, double dt) { return pawn.TurnPawn(point, dt); }

// A motion counts as known only if the lookup returns 0 and also hands back a row. Before the
// motion manager exists the answer is false, and Instance() is not reached.
bool MotionKnown(uint32_t id) {
    SMotionData* row = nullptr;
    return CMotionManager::Exists() && CMotionManager::Instance()->GetMotionDatabyMotionID(id, row) == 0 && row;
}

bool IsMotionAvailable(uint32_t id) {
    return CMotionManager::Exists() && CMotionManager::Instance()->IsMotionAvailable(id);
}

// False means there is no motion manager, and out keeps its old value. True says only that the
// manager was asked; the name it gave may still be empty.
bool EmotionIconName(uint32_t id, KBasicString& out) {
    if (!CMotionManager::Exists()) return false;
    out = CMotionManager::Instance()->GetEmotionIconName(id);
    return true;
}

// The assignments run as side effects of initialising this constant: the comma operator drops each
// result and the closing true becomes the value. A new hook has to go in before that true. As the
// constant is built during static initialisation, code in another file's static initialisers can't
// count on the hooks being set yet.
const bool g_bSkillPawnHooksSet =
    (SSkillPawnHooks::s_pfnFromActor = KPawnBase::FromActor,
     SSkillPawnHooks::s_pfnActor = Actor,
     SSkillPawnHooks::s_pfnSpawnEffectByLinkIndex = SpawnEffectByLinkIndex,
     SSkillPawnHooks::s_pfnGetHeadOffset = GetHeadOffset,
     SSkillPawnHooks::s_pfnSlotResultsPending = SlotResultsPending,
     SSkillPawnHooks::s_pfnEndSlotResults = EndSlotResults,
     SSkillPawnHooks::s_pfnSkillEffectFinish = SkillEffectFinish,
     SSkillPawnHooks::s_pfnSkillDirectFinish = SkillDirectFinish,
     SSkillPawnHooks::s_pfnApplySkillResult = ApplySkillResult,
     SSkillPawnHooks::s_pfnApplySkillResultTransfer = ApplySkillResultTransfer,
     SSkillPawnHooks::s_pfnTurnPawn = TurnPawn, SSkillPawnHooks::s_pfnMotionKnown = MotionKnown,
     SSkillPawnHooks::s_pfnIsMotionAvailable = IsMotionAvailable,
     SSkillPawnHooks::s_pfnEmotionIconName = EmotionIconName, true);

}  // namespace
