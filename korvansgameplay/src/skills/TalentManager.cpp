#include "skills/TalentManager.h"

REGISTER_KSINGLETON(CTalentManager)

const STalentData* CTalentManager::GetTalentData(uint32_t talentId) const {
    const auto it = m_hashTalent.find(uint16_t(talentId));
    return it == m_hashTalent.end() ? nullptr : it->second.get();
}

void CTalentManager::AddTalentData(const STalentData& talent) {
    m_hashTalent[talent.wTalentID] = std::make_unique<STalentData>(talent);
}
