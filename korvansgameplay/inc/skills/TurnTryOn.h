#pragma once
// What the fitting room and the role page read of the skill, state and
// transformation tables: the transformation a skill gives, the look of a
// transformation to put on the doll, whether it shows its own model, and
// the turn column of a mount's riding state (skills/TurnTryOn.cpp).
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"

struct STurnData;
class KSkelAnimProperity;
class KSkeletalMeshSection;

struct STurnTryOn {
    // What a doll wears of a transformation.
    struct STurnLook {
        uint8_t byTurnType = 0;  // 1 skeletal
        uint16_t wTurnID = 0;
        uint32_t dwTint = 0;     // the four bytes of column 16
        // The transformation's resource (CTurnManager::GetTurnResource);
        // null without the manager, the resource or its skeleton.
        KSkelAnimProperity* pAnimProp = nullptr;
        const KVector<KSkeletalMeshSection*>* pSections = nullptr;
    };
    // The riding skill of a mount: 0 (turnId: its second given state's
    // turn column), 1 no such skill or fewer than two given states, 2 no
    // such state.
    enum ERidingTurn : int32_t { eRiding_Found = 0, eRiding_NoSkill = 1, eRiding_NoState = 2 };

    // The transformation the skill (id, level) gives through its first
    // given state for the race and gender; null without the three tables,
    // the skill, a given state, the state or the transformation, or for a
    // transformation of no item group (255).
    static STurnData* SkillTurn(uint16_t skillId, uint8_t level, int32_t race, int32_t gender);
    // The look of the transformation; false without a turn.
    static bool Look(const STurnData* turn, STurnLook& out);
    // The transformation shows its own model on the dolls (column 19);
    // false for null.
    static bool ShowsModel(const STurnData* turn);
    // The riding skill (id, level 1) of a mount (ERidingTurn).
    static int32_t RidingTurn(uint16_t skillId, uint16_t& turnId);
};
