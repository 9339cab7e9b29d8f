#pragma once
// What the shortcut pictures ask of a pawn's skill states without
// including the pawn area: the pile count and the seconds of the state
// entry a state picture counts down. The pawn area sets the hook when the
// program loads (pawn/SkillStateCountDownHooks_Set.cpp); without it a pawn
// has no state entries.
//
// Main thread only.
#include <cstdint>

class KPawnBase;

struct SSkillStateCountDownHooks {
    struct SCountDown {
        uint8_t byPileCount = 0;      // 0 counts as 1
        int32_t nContinueTime = 0;    // the state's full seconds (0: permanent, or no state data)
        uint32_t nRemainSec = 0;      // the seconds left
    };
    // KPawnBase::GetSkillStateCountDown(stateId, index); false (out
    // untouched) without such an entry.
    static bool CountDown(KPawnBase* pawn, uint16_t stateId, uint8_t index, SCountDown& out) {
        return s_pfnCountDown && s_pfnCountDown(pawn, stateId, index, out);
    }

    static inline bool (*s_pfnCountDown)(KPawnBase* pawn, uint16_t stateId, uint8_t index, SCountDown& out) = nullptr;
};
