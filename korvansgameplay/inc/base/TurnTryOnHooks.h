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
struct SStateData;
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
    // The transformation keeps the pawn's own body under it (column 20);
    // false for null or without the hook.
    static bool KeepsBody(const STurnData* turn) { return s_pfnKeepsBody && turn && s_pfnKeepsBody(turn); }
    // The turn type (1 skeletal), the id; 0 for null or without the hook.
    static int32_t TurnType(const STurnData* turn) { return s_pfnTurnType && turn ? s_pfnTurnType(turn) : 0; }
    static uint32_t TurnId(const STurnData* turn) { return s_pfnTurnId && turn ? s_pfnTurnId(turn) : 0; }
    // The id of the transformation a turn state gives for the race and
    // gender (CTurnManager::GetTurnData); false without the hook, the state,
    // the table or the record.
    static bool StateTurnId(const SStateData* state, int32_t race, int32_t gender, uint32_t& id) {
        return s_pfnStateTurnId && state && s_pfnStateTurnId(state, race, gender, id);
    }
    // The riding skill (id, level 1) of a mount (ERidingTurn).
    static int32_t RidingTurn(uint16_t skillId, uint16_t& turnId) {
        return s_pfnRidingTurn ? s_pfnRidingTurn(skillId, turnId) : eRiding_NoSkill;
    }

    static inline STurnData* (*s_pfnSkillTurn)(uint16_t skillId, uint8_t level, int32_t race, int32_t gender) = nullptr;
    static inline bool (*s_pfnLook)(const STurnData* turn, STurnLook& out) = nullptr;
    static inline int32_t (*s_pfnRidingTurn)(uint16_t skillId, uint16_t& turnId) = nullptr;
    static inline bool (*s_pfnShowsModel)(const STurnData* turn) = nullptr;
    static inline bool (*s_pfnKeepsBody)(const STurnData* turn) = nullptr;
    static inline int32_t (*s_pfnTurnType)(const STurnData* turn) = nullptr;
    static inline uint32_t (*s_pfnTurnId)(const STurnData* turn) = nullptr;
    static inline bool (*s_pfnStateTurnId)(const SStateData* state, int32_t race, int32_t gender, uint32_t& id) = nullptr;
};
