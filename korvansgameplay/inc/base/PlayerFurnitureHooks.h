#pragma once
// What the main player's controller (pawn/) asks of the furniture actors
// above it without including them: which actors are furniture pieces, a
// piece's placement record, its move to a point, and its head-info and use
// flags. The furniture area's source (furniture/PlayerFurnitureHooks_Set.cpp)
// sets the hooks when the program loads; without them no actor is a piece.
//
// Main thread only.
#include <cstdint>

#include "core/KMath.h"

class KActor;
class KFurnitureActor;
struct SFurnitureInfo;

struct SPlayerFurnitureHooks {
    // The actor kind of a furniture piece (KFurnitureActor::kFurnitureActorKind).
    static constexpr uint32_t kActorKind = 0x12400000u;

    // The actor as a piece: checked (null when it is none), or taken as one
    // after its kind was checked.
    static KFurnitureActor* CastFurniture(KActor* actor) {
        return s_pfnCastFurniture ? s_pfnCastFurniture(actor) : nullptr;
    }
    static KFurnitureActor* FurnitureOfKind(KActor* actor) {
        return s_pfnFurnitureOfKind ? s_pfnFurnitureOfKind(actor) : nullptr;
    }
    // The piece as an actor (null for none).
    static KActor* ActorOf(KFurnitureActor* furniture) {
        return s_pfnActorOf ? s_pfnActorOf(furniture) : nullptr;
    }
    // The piece's placement record (KFurnitureActor::m_pFurnitureInfo; null
    // for none).
    static SFurnitureInfo* Placement(KFurnitureActor* furniture) {
        return s_pfnPlacement ? s_pfnPlacement(furniture) : nullptr;
    }
    // KFurnitureActor::MoveFurniture.
    static void MoveTo(KFurnitureActor* furniture, const KVector3& point) {
        if (s_pfnMoveTo) s_pfnMoveTo(furniture, point);
    }
    // KFurnitureActor::IsSkeletalFurniture, IsUsableFurniture,
    // IsShowHeadInfo and SetShowHeadInfo.
    static bool IsSkeletal(KFurnitureActor* furniture) { return s_pfnIsSkeletal && s_pfnIsSkeletal(furniture); }
    static bool IsUsable(KFurnitureActor* furniture) { return s_pfnIsUsable && s_pfnIsUsable(furniture); }
    static int IsShowHeadInfo(KFurnitureActor* furniture) {
        return s_pfnIsShowHeadInfo ? s_pfnIsShowHeadInfo(furniture) : 0;
    }
    static void SetShowHeadInfo(KFurnitureActor* furniture, int flag) {
        if (s_pfnSetShowHeadInfo) s_pfnSetShowHeadInfo(furniture, flag);
    }

    static inline KFurnitureActor* (*s_pfnCastFurniture)(KActor* actor) = nullptr;
    static inline KFurnitureActor* (*s_pfnFurnitureOfKind)(KActor* actor) = nullptr;
    static inline KActor* (*s_pfnActorOf)(KFurnitureActor* furniture) = nullptr;
    static inline SFurnitureInfo* (*s_pfnPlacement)(KFurnitureActor* furniture) = nullptr;
    static inline void (*s_pfnMoveTo)(KFurnitureActor* furniture, const KVector3& point) = nullptr;
    static inline bool (*s_pfnIsSkeletal)(KFurnitureActor* furniture) = nullptr;
    static inline bool (*s_pfnIsUsable)(KFurnitureActor* furniture) = nullptr;
    static inline int (*s_pfnIsShowHeadInfo)(KFurnitureActor* furniture) = nullptr;
    static inline void (*s_pfnSetShowHeadInfo)(KFurnitureActor* furniture, int flag) = nullptr;
};
