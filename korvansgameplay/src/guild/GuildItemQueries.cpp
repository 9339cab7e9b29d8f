// The guild's answers to the item area.
#include "guild/GuildItemQueries.h"

#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"

namespace {

// Answers the item area's guild questions as direct static calls, each fetching the manager
// afresh. Without a manager the answer is false or null, and output arguments keep their values.
CGuildManager* RunningGuild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

}  // namespace

bool SGuildItemQueries::MainPlayerRank(int32_t& rank) {
    CGuildManager* guild = RunningGuild();
    if (!guild) return false;
    rank = guild->GetMainPlayerRank();
    return true;
}

const SFurnitureData* SGuildItemQueries::FurnitureRecord(uint32_t furnitureId) {
    CGuildManager* guild = RunningGuild();
    const SFurnitureData* row = nullptr;
    if (!guild || guild->GetFurnitureDataByID(furnitureId, row) != 0) return nullptr;
    return row;
}

// Hands out the manager's own list, not a copy, so the pointer must not outlive the manager. Null
// means no manager, while an empty list is still returned as a valid pointer.
const std::vector<SRentServiceRaw>* SGuildItemQueries::GuildRentServices() {
    CGuildManager* guild = RunningGuild();
    return guild ? &guild->m_vecGuildRentService : nullptr;
}

bool SGuildItemQueries::RankMayUseGuildSkill(uint32_t skillId, uint32_t level) {
    const SGuildSkillRow* row = nullptr;
    // The return code is not used here; a row still null afterwards, whether from a missing skill
    // manager or a failed lookup, refuses the skill below.
    if (CGuildSkillManager::Exists()) CGuildSkillManager::Instance()->GetGuildSkill(skillId, level, &row);
    CGuildManager* guild = RunningGuild();
    if (!row || !guild) return false;
    const int32_t rank = guild->GetMainPlayerRank();
    bool allowed = row->vecRank.Count() == 0;  // every rank
    for (int32_t r : row->vecRank) allowed = allowed || r == rank;
    return allowed;
}
