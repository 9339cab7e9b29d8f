#pragma once
// What the areas of level 4 below the guild ask of it without including it
// (the NPC menu's guild functions, the guild storage's items and window, the
// world map's foothold badge, the skill cells' guild skills). The guild
// area's source (guild/GuildHooks_Set.cpp) sets the hooks when the program
// loads; without them (no guild manager) the guild has level 0, no storage,
// no badge and no skill, and a request sends nothing.
//
// Main thread only.
#include <cstdint>

class CItemAreaMain;
class KTexture;

struct SGuildHooks {
    // The main player's guild's level (CGuildManager::GetGuildLev); 0 without
    // the guild manager.
    static int32_t GuildLevel() { return s_pfnGuildLevel ? s_pfnGuildLevel() : 0; }
    // The guild storage's requests: open it (C2SOpenStorage), ask the rent
    // state of its floors (C2CSGetStroageRentState), rent a floor
    // (C2CSRentStorage).
    static void OpenStorage() {
        if (s_pfnOpenStorage) s_pfnOpenStorage();
    }
    static void AskStorageRentState() {
        if (s_pfnAskStorageRentState) s_pfnAskStorageRentState();
    }
    static void RentStorage(int32_t floor) {
        if (s_pfnRentStorage) s_pfnRentStorage(floor);
    }
    // The guild storage's item area (CGuildManager::m_pGuildStorageArea), or
    // null.
    static CItemAreaMain* StorageArea() { return s_pfnStorageArea ? s_pfnStorageArea() : nullptr; }
    // The open guild storage window's page and the slots of one page; false
    // without the window.
    static bool StorageWindowPage(int32_t& page, int32_t& pageSlots) {
        return s_pfnStorageWindowPage && s_pfnStorageWindowPage(page, pageSlots);
    }
    // The guild storage window shows its area again (UpdateStorage), when it
    // is there.
    static void RefreshStorageWindow() {
        if (s_pfnRefreshStorageWindow) s_pfnRefreshStorageWindow();
    }
    // The texture of a guild's badge (CGuildManager::GetGuildIcon), or null.
    static KTexture* BadgeTexture(uint64_t guildUID) { return s_pfnBadgeTexture ? s_pfnBadgeTexture(guildUID) : nullptr; }
    // The guild skill row of that id and level is of kind 1, a guild
    // member's own skill (CGuildSkillManager::GetGuildSkill); false without
    // the row or the table.
    static bool IsPersonalGuildSkill(uint16_t skillId, uint8_t level) {
        return s_pfnIsPersonalGuildSkill && s_pfnIsPersonalGuildSkill(skillId, level);
    }

    static inline int32_t (*s_pfnGuildLevel)() = nullptr;
    static inline void (*s_pfnOpenStorage)() = nullptr;
    static inline void (*s_pfnAskStorageRentState)() = nullptr;
    static inline void (*s_pfnRentStorage)(int32_t floor) = nullptr;
    static inline CItemAreaMain* (*s_pfnStorageArea)() = nullptr;
    static inline bool (*s_pfnStorageWindowPage)(int32_t& page, int32_t& pageSlots) = nullptr;
    static inline void (*s_pfnRefreshStorageWindow)() = nullptr;
    static inline KTexture* (*s_pfnBadgeTexture)(uint64_t guildUID) = nullptr;
    static inline bool (*s_pfnIsPersonalGuildSkill)(uint16_t skillId, uint8_t level) = nullptr;
};
