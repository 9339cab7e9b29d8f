#include "character/CareerManager.h"

REGISTER_KSINGLETON(CCareerManager)

int32_t CCareerManager::IsInheritCareer(uint16_t career, uint16_t other) const {
    uint16_t id = career;
    // At most one step per record: a parent loop in the data cannot hang the walk.
    for (size_t steps = 0; steps <= m_vecCareer.size(); ++steps) {
        if (id >= m_vecCareer.size() || !m_vecCareer[id]) return 0;
        if (id == other) return 1;
        const uint16_t parent = m_vecCareer[id]->wParentCareerID;
        if (parent == 0) return 0;
        id = parent;
    }
    return 0;
}

void CCareerManager::AddCareerData(const SCAREERATTR& career) {
    if (m_vecCareer.size() <= career.wCareerID) m_vecCareer.resize(size_t(career.wCareerID) + 1);
    m_vecCareer[career.wCareerID] = std::make_unique<SCAREERATTR>(career);
}
