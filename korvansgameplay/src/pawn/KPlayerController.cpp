#include "pawn/KPlayerController.h"

#include "core/KException.h"

int KPlayerController::Init() {
    m_pCurState = nullptr;
    m_byPrevState = EPS_Stand;
    m_byCurState = EPS_Stand;
    if (m_pPawn) m_pPawn->m_nPlayerStateId = EPS_Stand;
    return 0;
}

int KPlayerController::SetCurrentState(int32_t id, int32_t force, float param) {
    (void)param;
    if (id == m_byCurState && !force) return -1;
    m_byPrevState = m_byCurState;
    m_byCurState = static_cast<uint8_t>(id);
    if (m_pPawn) m_pPawn->m_nPlayerStateId = id;
    return 0;
}

void KPlayerController::SetCurrentType(uint32_t action, uint8_t stateId, int32_t param) {
    (void)param;
    m_dwAction = action;
    SetCurrentState(stateId, 1, 0.0f);
}
