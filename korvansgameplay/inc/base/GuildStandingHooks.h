#pragma once
// What the title messages ask of the guild without including the guild
// area: whether the main player is in a guild. The guild area sets the hook
// when the program loads (guild/GuildStandingHooks_Set.cpp); without it
// the main player is in none.
//
// Main thread only.

struct SGuildStandingHooks {
    // CGuildManager::m_bHasGuild is set; false without the guild manager.
    static bool HasGuild() { return s_pfnHasGuild && s_pfnHasGuild(); }

    static inline bool (*s_pfnHasGuild)() = nullptr;
};
