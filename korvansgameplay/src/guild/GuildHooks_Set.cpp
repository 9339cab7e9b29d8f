// The guild's answers to the areas below it (base/GuildHooks.h), set when
// the program loads.
#include "base/GuildHooks.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Connects the SGuildHooks function slots to the guild manager, the guild skill manager and the
// storage window. The slots are filled during static initialisation, but each one looks up its
// manager or window when called, so neither has to exist at load time. When the target is absent,
// requests do nothing and queries return 0, false or null.
CGuildManager* HooksGuild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

KOrvanGuildStorageMainDlg* StorageWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanGuildStorageMainDlg>(KOrvanGuildStorageMainDlg::kKind)
               : nullptr;
}

// The constant exists for its initialiser: the comma operator runs the assignments in order, and
// the closing true becomes its value. A new hook has to go before that true.
const bool g_bGuildHooksSet =
    (SGuildHooks::s_pfnGuildLevel = [] { return HooksGuild() ? HooksGuild()->GetGuildLev() : 0; },
     SGuildHooks::s_pfnOpenStorage =
         [] {
             if (CGuildManager* guild = HooksGuild()) guild->C2SOpenStorage();
         },
     SGuildHooks::s_pfnAskStorageRentState =
         [] {
             if (CGuildManager* guild = HooksGuild()) guild->C2CSGetStroageRentState();
         },
     SGuildHooks::s_pfnRentStorage =
         [](int32_t floor) {
             if (CGuildManager* guild = HooksGuild()) guild->C2CSRentStorage(floor);
         },
     SGuildHooks::s_pfnStorageArea = []() -> CItemAreaMain* { return HooksGuild() ? HooksGuild()->m_pGuildStorageArea : nullptr; },
     SGuildHooks::s_pfnStorageWindowPage =
         [](int32_t& page, int32_t& pageSlots) {
             const KOrvanGuildStorageMainDlg* window = StorageWindow();
             // On false, page and pageSlots are left untouched, so the caller must check the
             // result before reading them.
             if (!window) return false;
             page = int32_t(window->m_bySwitchPage);
             pageSlots = KOrvanGuildStorageMainDlg::kPageSlots;
             return true;
         },
     SGuildHooks::s_pfnRefreshStorageWindow =
         [] {
             if (KOrvanGuildStorageMainDlg* window = StorageWindow()) window->UpdateStorage();
         },
     SGuildHooks::s_pfnBadgeTexture = [](uint64_t guildUID) -> KTexture* {
         // A missing manager and a guild without an icon both end as a null texture.
         const SGuildIcon* badge = HooksGuild() ? HooksGuild()->GetGuildIcon(guildUID) : nullptr;
         return badge ? badge->pTexture : nullptr;
     },
     SGuildHooks::s_pfnIsPersonalGuildSkill =
         [](uint16_t skillId, uint8_t level) {
             const SGuildSkillRow* row = nullptr;
             // The order matters: row is read only after the lookup has returned 0 and set it. An
             // unknown skill or level therefore counts as not personal.
             return CGuildSkillManager::Exists() &&
                    CGuildSkillManager::Instance()->GetGuildSkill(skillId, level, &row) == 0 && row && row->nKind == eGST_Person;
         },
     true);

}  // namespace
