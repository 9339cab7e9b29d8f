#pragma once
// What the item area reads of the guild without including it (the item and
// furniture tips, the guild storage's rent, the siege manufacture window):
// the main player's guild rank, a furniture record, the guild's rent
// services, and whether the main player's rank may use a guild skill. The
// guild area's source (guild/GuildItemHooks_Set.cpp) sets the hooks when
// the program loads; without them (no guild manager) there is no rank, no
// record, no rent service and no skill may be used.
//
// Main thread only.
#include <cstdint>
#include <vector>

struct SFurnitureData;
struct SRentServiceRaw;

struct SGuildItemHooks {
    // The main player's rank in the guild (CGuildManager::GetMainPlayerRank);
    // false, nothing written, without the guild manager.
    static bool MainPlayerRank(int32_t& rank) { return s_pfnMainPlayerRank && s_pfnMainPlayerRank(rank); }
    // The furniture record of an id (CGuildManager::GetFurnitureDataByID), or
    // null.
    static const SFurnitureData* FurnitureRecord(uint32_t furnitureId) {
        return s_pfnFurnitureRecord ? s_pfnFurnitureRecord(furnitureId) : nullptr;
    }
    // The guild's rent services (CGuildManager::m_vecGuildRentService, a
    // CRentServiceList), or null without the guild manager.
    static const std::vector<SRentServiceRaw>* GuildRentServices() {
        return s_pfnGuildRentServices ? s_pfnGuildRentServices() : nullptr;
    }
    // The guild skill of that id and level (CGuildSkillManager::GetGuildSkill)
    // lists the main player's rank among its ranks, or lists none; false
    // without the skill, the skill table or the guild manager.
    static bool RankMayUseGuildSkill(uint32_t skillId, uint32_t level) {
        return s_pfnRankMayUseGuildSkill && s_pfnRankMayUseGuildSkill(skillId, level);
    }

    static inline bool (*s_pfnMainPlayerRank)(int32_t& rank) = nullptr;
    static inline const SFurnitureData* (*s_pfnFurnitureRecord)(uint32_t furnitureId) = nullptr;
    static inline const std::vector<SRentServiceRaw>* (*s_pfnGuildRentServices)() = nullptr;
    static inline bool (*s_pfnRankMayUseGuildSkill)(uint32_t skillId, uint32_t level) = nullptr;
};
