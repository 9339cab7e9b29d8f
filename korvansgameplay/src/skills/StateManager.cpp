#include "skills/StateManager.h"

REGISTER_KSINGLETON(CStateManager)

const SStateData* CStateManager::GetStateData(uint32_t stateId) const {
    const auto it = m_hashState.find(stateId);
    return it == m_hashState.end() ? nullptr : it->second.get();
}

void CStateManager::AddStateData(const SStateData& state) {
    m_hashState[state.wStateID] = std::make_unique<SStateData>(state);
}
