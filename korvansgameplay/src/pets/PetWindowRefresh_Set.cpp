// The pet windows answer the areas below them, set when the program loads:
// the character data's refresh steps (CModifyManager::s_pfnRefreshPetWindows)
// and the shortcut bar's move and redraw (KOrvanShortcutDlg::s_pfnDockPetBot,
// s_pfnRefreshPetBotPics).
#include "character/ModifyManager.h"
#include "pets/KOrvanMobControlDlg.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetMergeDlg.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "skills/KOrvanShortcutDlg.h"

namespace {

bool RefreshPetWindows(int32_t part, KDialogBase* first, KDialogBase* second) {
    switch (part) {
        case CModifyManager::kPetFuseIcons: {
            // Both windows follow the backpack while they exist, shown or
            // hidden: one shown again shows the stones the player now has.
            auto* merge = dynamic_cast<KOrvanPetMergeDlg*>(first);
            auto* pact = dynamic_cast<KOrvanPetSoulPactDlg*>(second);
            if (merge) {
                merge->UpdateLuckyStoneIcon();
                merge->UpdateRequirementIcon();
            }
            if (pact) {
                pact->UpdateLuckyStoneIcon();
                pact->UpdateRequirementIcon();
            }
            return merge || pact;
        }
        case CModifyManager::kPetBot2Count: {
            auto* bot2 = dynamic_cast<KOrvanPetBotDlg2*>(first);
            if (bot2) bot2->RefreshIconCount();
            return bot2 != nullptr;
        }
        case CModifyManager::kPetBots: {
            auto* bot = dynamic_cast<KOrvanPetBotDlg*>(first);
            auto* bot2 = dynamic_cast<KOrvanPetBotDlg2*>(second);
            if (bot) bot->RefreshUI();
            if (bot2) bot2->RefreshUI();
            return bot || bot2;
        }
        case CModifyManager::kMobControl: {
            auto* mob = dynamic_cast<KOrvanMobControlDlg*>(first);
            if (mob) mob->RefreshShortcutPic();
            return mob != nullptr;
        }
        default: return false;
    }
}

const bool g_bPetWindowRefreshSet = (CModifyManager::s_pfnRefreshPetWindows = &RefreshPetWindows,
                                     KOrvanShortcutDlg::s_pfnDockPetBot =
                                         [] {
                                             if (KOrvanPetBotDlg* bot = KOrvanPetBotDlg::Find()) bot->AlwaysOnTop();
                                         },
                                     KOrvanShortcutDlg::s_pfnRefreshPetBotPics =
                                         [] {
                                             if (KOrvanPetBotDlg* bot = KOrvanPetBotDlg::Find()) bot->RefreshShortcutPic();
                                         },
                                     true);

}  // namespace
