#pragma once
// What the skill area (the shortcut pictures, the effect packs and the
// skill emitters, which fly from and to pawns) asks of the pawns without
// including them: an actor as a pawn, whether an actor kind is a pawn's, a pawn as its
// skeletal actor, the
// effects a pawn spawns and scales, its height and head offset, the state
// of its skill slots and the ends and results of a skill use, and its turn
// toward a point, and the motion table's rows the shortcut bar links (a
// battle message's row, an emotion's availability and icon). The pawn area's source (pawn/SkillPawnHooks_Set.cpp) sets
// the hooks when the program loads; without them no actor is a pawn, a
// pawn is no actor, no effect is spawned, the heights are 0, no slot holds
// pending results and the ends, results and turns are not done; no motion
// is known or available and no icon name is given.
//
// Every caller but FromActor is called with a pawn (not null): a null pawn
// answers as a missing hook does.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"

class KActor;
class KEmitterActor;
class KPawnBase;
class KSkeletalMeshActor;
struct SEffectPackEntry;

struct SSkillPawnHooks {
    // KPawnBase::FromActor: the actor when its runtime class is a pawn's,
    // else null (also for null).
    static KPawnBase* FromActor(KActor* actor) { return actor && s_pfnFromActor ? s_pfnFromActor(actor) : nullptr; }
    // The pawn as the skeletal actor it is (its position, box, bones, level
    // and the emitter scale of its look).
    static KSkeletalMeshActor* Actor(KPawnBase* pawn) { return pawn && s_pfnActor ? s_pfnActor(pawn) : nullptr; }
    // KPawnBase::SpawnEffectByLinkIndex.
    static KEmitterActor* SpawnEffectByLinkIndex(KPawnBase* pawn, uint8_t linkIndex, const SEffectPackEntry& entry,
                                                 const KBasicString& boneName) {
        return pawn && s_pfnSpawnEffectByLinkIndex ? s_pfnSpawnEffectByLinkIndex(*pawn, linkIndex, entry, boneName)
                                                   : nullptr;
    }
    // KPawnBase::GetHeadOffset (the height is base/PawnHooks.h's).
    static float GetHeadOffset(KPawnBase* pawn) { return pawn && s_pfnGetHeadOffset ? s_pfnGetHeadOffset(*pawn) : 0.0f; }
    // The pending-results flag of the skill slot (KPawnBase::GetSkillEffect's
    // bResultPending); 0 for a slot out of range.
    static int32_t SlotResultsPending(KPawnBase* pawn, int32_t slot) {
        return pawn && s_pfnSlotResultsPending ? s_pfnSlotResultsPending(*pawn, slot) : 0;
    }
    // The slot's results shown: pending 0, applied 1 (nothing for a slot out
    // of range).
    static void EndSlotResults(KPawnBase* pawn, int32_t slot) {
        if (pawn && s_pfnEndSlotResults) s_pfnEndSlotResults(*pawn, slot);
    }
    // KPawnBase::SkillEffectFinish and SkillDirectFinish.
    static void SkillEffectFinish(KPawnBase* pawn, int32_t slot) {
        if (pawn && s_pfnSkillEffectFinish) s_pfnSkillEffectFinish(*pawn, slot);
    }
    static void SkillDirectFinish(KPawnBase* pawn, int32_t slot) {
        if (pawn && s_pfnSkillDirectFinish) s_pfnSkillDirectFinish(*pawn, slot);
    }
    // KPawnBase::ApplySkillResult and ApplySkillResultTransfer.
    static void ApplySkillResult(KPawnBase* pawn, int32_t slot, int32_t applied, int32_t pending, float ratio,
                                 uint8_t type) {
        if (pawn && s_pfnApplySkillResult) s_pfnApplySkillResult(*pawn, slot, applied, pending, ratio, type);
    }
    static void ApplySkillResultTransfer(KPawnBase* pawn, int32_t slot, int32_t applied, int32_t pending, float ratio,
                                         uint8_t type) {
        if (pawn && s_pfnApplySkillResultTransfer)
            s_pfnApplySkillResultTransfer(*pawn, slot, applied, pending, ratio, type);
    }
    // KPawnBase::TurnPawn; 0 without the hook.
    static int TurnPawn(KPawnBase* pawn, const KVector3& point, double dt) {
        return pawn && s_pfnTurnPawn ? s_pfnTurnPawn(*pawn, point, dt) : 0;
    }

    // The motion table (CMotionManager) exists and holds a row of the id
    // (GetMotionDatabyMotionID), and it marks the id available (IsMotionAvailable).
    static bool MotionKnown(uint32_t id) { return s_pfnMotionKnown && s_pfnMotionKnown(id); }
    static bool IsMotionAvailable(uint32_t id) { return s_pfnIsMotionAvailable && s_pfnIsMotionAvailable(id); }
    // The emotion's icon name (CMotionManager::GetEmotionIconName) into out
    // when the table exists (true); out is left as it is without it.
    static bool EmotionIconName(uint32_t id, KBasicString& out) {
        return s_pfnEmotionIconName && s_pfnEmotionIconName(id, out);
    }

    static inline KPawnBase* (*s_pfnFromActor)(KActor* actor) = nullptr;
    static inline KSkeletalMeshActor* (*s_pfnActor)(KPawnBase* pawn) = nullptr;
    static inline KEmitterActor* (*s_pfnSpawnEffectByLinkIndex)(KPawnBase& pawn, uint8_t linkIndex,
                                                                const SEffectPackEntry& entry,
                                                                const KBasicString& boneName) = nullptr;
    static inline float (*s_pfnGetHeadOffset)(const KPawnBase& pawn) = nullptr;
    static inline int32_t (*s_pfnSlotResultsPending)(const KPawnBase& pawn, int32_t slot) = nullptr;
    static inline void (*s_pfnEndSlotResults)(KPawnBase& pawn, int32_t slot) = nullptr;
    static inline void (*s_pfnSkillEffectFinish)(KPawnBase& pawn, int32_t slot) = nullptr;
    static inline void (*s_pfnSkillDirectFinish)(KPawnBase& pawn, int32_t slot) = nullptr;
    static inline void (*s_pfnApplySkillResult)(KPawnBase& pawn, int32_t slot, int32_t applied, int32_t pending,
                                                float ratio, uint8_t type) = nullptr;
    static inline void (*s_pfnApplySkillResultTransfer)(KPawnBase& pawn, int32_t slot, int32_t applied,
                                                        int32_t pending, float ratio, uint8_t type) = nullptr;
    static inline int (*s_pfnTurnPawn)(KPawnBase& pawn, const KVector3& point, double dt) = nullptr;
    static inline bool (*s_pfnMotionKnown)(uint32_t id) = nullptr;
    static inline bool (*s_pfnIsMotionAvailable)(uint32_t id) = nullptr;
    static inline bool (*s_pfnEmotionIconName)(uint32_t id, KBasicString& out) = nullptr;
};
