// A pawn's skill state entries answer the shortcut pictures
// (base/SkillStateCountDownHooks.h), set when the program loads.
#include "base/SkillStateCountDownHooks.h"
#include "pawn/KPawnBase.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"

namespace {

const bool g_bSkillStateCountDownHooksSet =
    (SSkillStateCountDownHooks::s_pfnCountDown =
         [](KPawnBase* pawn, uint16_t stateId, uint8_t index, SSkillStateCountDownHooks::SCountDown& out) {
             KStateBase* entry = pawn ? pawn->GetSkillStateCountDown(stateId, index) : nullptr;
             if (!entry) return false;
             out.byPileCount = entry->m_byPileCount;
             out.nContinueTime = entry->m_pStateData ? entry->m_pStateData->nContinueTime : 0;
             out.nRemainSec = entry->m_nRemainSec;
             return true;
         },
     true);

}  // namespace
