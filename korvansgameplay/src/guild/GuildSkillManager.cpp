#include "guild/GuildSkillManager.h"

REGISTER_KSINGLETON(CGuildSkillManager);

namespace {
uint32_t GuildSkillKey(uint16_t skillId, uint8_t level) { return (uint32_t(skillId) << 8) | level; }
}  // namespace

int CGuildSkillManager::GetGuildSkill(uint16_t skillId, uint8_t level, const SGuildSkillRow** row) const {
    const auto it = m_mapGuildSkill.find(GuildSkillKey(skillId, level));
    if (row) *row = it == m_mapGuildSkill.end() ? nullptr : &it->second;
    return it == m_mapGuildSkill.end() ? -1 : 0;
}

int CGuildSkillManager::IsGuildSkill(uint16_t skillId, uint8_t level) const {
    return m_mapGuildSkill.count(GuildSkillKey(skillId, level)) ? 1 : 0;
}

int CGuildSkillManager::IsCanUseGuildSkillByRank(int32_t rank, uint16_t skillId, uint8_t level,
                                                 const KPlayerBase* player) const {
    (void)player;
    const SGuildSkillRow* row = nullptr;
    if (GetGuildSkill(skillId, level, &row) != 0 || row->vecRank.IsEmpty()) return 1;
    for (int32_t i = 0; i < row->vecRank.Count(); ++i)
        if (row->vecRank[i] == rank) return 1;
    return 22;
}

void CGuildSkillManager::SetGuildSkill(const SGuildSkillRow& row) {
    m_mapGuildSkill[GuildSkillKey(row.wSkillID, row.byLevel)] = row;
}
