#include "skills/SkillManager.h"

REGISTER_KSINGLETON(CSkillManager)

namespace {
uint32_t SkillKey(uint16_t skillId, uint8_t level) { return uint32_t(skillId) << 4 | level; }
}  // namespace

const SSkillAttr* CSkillManager::GetSkillData(uint16_t skillId, uint8_t level) const {
    const auto it = m_hashSkill.find(SkillKey(skillId, level));
    return it == m_hashSkill.end() ? nullptr : it->second.get();
}

void CSkillManager::AddSkillData(const SSkillAttr& skill) {
    m_hashSkill[SkillKey(skill.wSkillID, skill.byLev)] = std::make_unique<SSkillAttr>(skill);
}
