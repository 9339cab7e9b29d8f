// The guild setup window's finders (guild/GuildSetupSupport.h).
#include "guild/GuildSetupSupport.h"

#include "guild/GuildManager.h"

namespace guild_setup {

CGuildManager* Guild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

CGuildInfo* Record() {
    CGuildManager* guild = Guild();
    return guild ? guild->m_pGuildInfo.get() : nullptr;
}

}  // namespace guild_setup
