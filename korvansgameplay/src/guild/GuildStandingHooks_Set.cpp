// The guild answers the title messages (base/GuildStandingHooks.h), set
// when the program loads.
#include "base/GuildStandingHooks.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KPlayerBase.h"

namespace {

const bool g_bGuildStandingHooksSet =
    (SGuildStandingHooks::s_pfnHasGuild =
         [] { return CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0; },
     SGuildStandingHooks::s_pfnPlayerInGuild = [](KPlayerBase* player) { return player->GuildState().m_bInGuild != 0; },
     true);

}  // namespace
