// The guild's answers to the item area (base/GuildItemHooks.h).
#include "base/GuildItemHooks.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"

namespace {

// Gives the item area's hook slots their guild answers through plain functions, assigned during
// static initialisation. Each function finds the manager at call time and reports a missing one as
// false or null, so callers can ask before the guild exists.
CGuildManager* ItemHooksGuild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

// Success is returned apart from the rank, so no rank value has to stand for "no guild manager";
// rank is unchanged on false.
bool GuildRankOfMainPlayer(int32_t& rank) {
    CGuildManager* guild = ItemHooksGuild();
    if (!guild) return false;
    rank = guild->GetMainPlayerRank();
    return true;
}

// A nonzero lookup result becomes null, even if row was set.
const SFurnitureData* GuildFurnitureRecord(uint32_t furnitureId) {
    CGuildManager* guild = ItemHooksGuild();
    const SFurnitureData* row = nullptr;
    if (!guild || guild->GetFurnitureDataByID(furnitureId, row) != 0) return nullptr;
    return row;
}

const std::vector<SRentServiceRaw>* GuildRentServiceList() {
    CGuildManager* guild = ItemHooksGuild();
    return guild ? &guild->m_vecGuildRentService : nullptr;
}

bool MainPlayerRankMayUseGuildSkill(uint32_t skillId, uint32_t level) {
    const SGuildSkillRow* row = nullptr;
    if (CGuildSkillManager::Exists()) CGuildSkillManager::Instance()->GetGuildSkill(skillId, level, &row);
    CGuildManager* guild = ItemHooksGuild();
    if (!row || !guild) return false;
    const int32_t rank = guild->GetMainPlayerRank();
    // An empty rank list admits everyone. Otherwise one match is enough: with ranks 1 and 3
    // listed, rank 3 passes and rank 2 does not.
    bool allowed = row->vecRank.Count() == 0;  // every rank
    for (int32_t r : row->vecRank) allowed = allowed || r == rank;
    return allowed;
}

const bool g_bGuildItemHooksSet =
    (SGuildItemHooks::s_pfnMainPlayerRank = GuildRankOfMainPlayer,
     SGuildItemHooks::s_pfnFurnitureRecord = GuildFurnitureRecord,
     SGuildItemHooks::s_pfnGuildRentServices = GuildRentServiceList,
     SGuildItemHooks::s_pfnRankMayUseGuildSkill = MainPlayerRankMayUseGuildSkill, true);

}  // namespace
