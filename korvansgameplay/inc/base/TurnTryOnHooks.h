#pragma once
// What the fitting room and the role page ask of the skill, state and
// transformation tables without including the skill area: the
// transformation a skill gives, the look of a transformation to put on the
// doll, whether it shows its own model, and the turn column of a mount's
// riding state. The skill area sets the hooks when the program
// loads (skills/TurnTryOnHooks_Set.cpp); without them no skill gives a
// transformation and no mount has a riding skill.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"

struct STurnData;
class KSkelAnimProperity;
class KSkeletalMeshSection;

struct STurnTryOnHooks {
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
    static STurnData* SkillTurn(uint16_t skillId, uint8_t level, int32_t race, int32_t gender) {
        return s_pfnSkillTurn ? s_pfnSkillTurn(skillId, level, race, gender) : nullptr;
    }
    // The look of the transformation; false without the hook or a turn.
    static bool Look(const STurnData* turn, STurnLook& out) { return s_pfnLook && turn && s_pfnLook(turn, out); }
    // The transformation shows its own model on the dolls (column 19);
    // false for null or without the hook.
    static bool ShowsModel(const STurnData* turn) { return s_pfnShowsModel && turn && s_pfnShowsModel(turn); }
    // The riding skill (id, level 1) of a mount (ERidingTurn).
    static int32_t RidingTurn(uint16_t skillId, uint16_t& turnId) {
        return s_pfnRidingTurn ? s_pfnRidingTurn(skillId, turnId) : eRiding_NoSkill;
    }

    static inline STurnData* (*s_pfnSkillTurn)(uint16_t skillId, uint8_t level, int32_t race, int32_t gender) = nullptr;
    static inline bool (*s_pfnLook)(const STurnData* turn, STurnLook& out) = nullptr;
    static inline int32_t (*s_pfnRidingTurn)(uint16_t skillId, uint16_t& turnId) = nullptr;
    static inline bool (*s_pfnShowsModel)(const STurnData* turn) = nullptr;
};
