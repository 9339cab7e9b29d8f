#pragma once
// What the item area reads of the guild (the item and furniture tips, the
// guild storage's rent, the siege manufacture window): the main player's
// guild rank, a furniture record, the guild's rent services, and whether the
// main player's rank may use a guild skill (guild/GuildItemQueries.cpp).
// Without the guild manager there is no rank, no record, no rent service
// and no skill may be used.
//
// Main thread only.
#include <cstdint>
#include <vector>

struct SFurnitureData;
struct SRentServiceRaw;

struct SGuildItemQueries {
    // The main player's rank in the guild (CGuildManager::GetMainPlayerRank);
    // false, nothing written, without the guild manager.
    static bool MainPlayerRank(int32_t& rank);
    // The furniture record of an id (CGuildManager::GetFurnitureDataByID), or
    // null.
    static const SFurnitureData* FurnitureRecord(uint32_t furnitureId);
    // The guild's rent services (CGuildManager::m_vecGuildRentService, a
    // CRentServiceList), or null without the guild manager.
    static const std::vector<SRentServiceRaw>* GuildRentServices();
    // The guild skill of that id and level (CGuildSkillManager::GetGuildSkill)
    // lists the main player's rank among its ranks, or lists none; false
    // without the skill, the skill table or the guild manager.
    static bool RankMayUseGuildSkill(uint32_t skillId, uint32_t level);
};
