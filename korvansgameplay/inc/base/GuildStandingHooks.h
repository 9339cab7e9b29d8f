#pragma once
// What the title messages and the name plates ask of the guild without
// including the guild area: whether the main player is in a guild, and
// whether a player's guild state holds the in-guild flag. The guild area sets the hook
// when the program loads (guild/GuildStandingHooks_Set.cpp); without it
// the main player is in none.
//
// Main thread only.

class KPlayerBase;

struct SGuildStandingHooks {
    // CGuildManager::m_bHasGuild is set; false without the guild manager.
    static bool HasGuild() { return s_pfnHasGuild && s_pfnHasGuild(); }

    // The player's in-guild flag (SPlayerGuildState::m_bInGuild) is set;
    // false without the hook or a player.
    static bool PlayerInGuild(KPlayerBase* player) { return s_pfnPlayerInGuild && player && s_pfnPlayerInGuild(player); }

    static inline bool (*s_pfnHasGuild)() = nullptr;
    static inline bool (*s_pfnPlayerInGuild)(KPlayerBase* player) = nullptr;
};
