// The pet windows' answers to the player's area (base/PlayerPetHooks.h), set
// when the program loads.
#include "base/ItemSelectHooks.h"
#include "base/PlayerPetHooks.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetSkillDlg.h"
#include "skills/SkillManager.h"
#include "ui/KWindowManager.h"

namespace {

// A hidden or missing window is left alone, so the refresh costs nothing while the player can't
// see it.
void PlayerPetRefreshShownBot() {
    if (KOrvanPetBotDlg* bot = KOrvanPetBotDlg::Find(); bot && bot->IsVisible()) bot->RefreshUI();
}

void PlayerPetRefreshShownBot2() {
    if (KOrvanPetBotDlg2* bot2 = KOrvanPetBotDlg2::Find(); bot2 && bot2->IsVisible()) bot2->RefreshUI();
}

// The sit button is brought up to date even while the window is hidden, unlike the two refreshes
// above.
void PlayerPetRefreshBotSitButton() {
    if (KOrvanPetBotDlg* bot = KOrvanPetBotDlg::Find()) bot->RefreshSitBtnState();
}

// The countdown starts only if the window is showing the pet that used the skill; another pet's
// cooldown is dropped here. It is keyed by the skill's cooldown id, not by the skill itself.
void PlayerPetStartBotCoolDown(uint64_t petId, const SSkillAttr* skill, float seconds) {
    if (!KWindowManager::Exists()) return;
    auto* window = KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(KOrvanPetBotDlg::kKind);
    if (window && skill && window->m_qwShownPetID == petId) window->SetAccelCountDown(skill->wCoolDownID, seconds, 1);
}

// Changes the purpose of the choice without showing the window.
void PlayerPetChooseForSoulPact() {
    if (KOrvanChosPetDlg* choose = KOrvanChosPetDlg::Find()) choose->SetFunctionType(KOrvanChosPetDlg::EPFT_SoulPact);
}

bool ChoosePetForItemFunction66() {
    KOrvanChosPetDlg* choose = KOrvanChosPetDlg::Find();
    if (!choose) return false;
    // The purpose is set before the window is shown, so it opens already knowing what the choice
    // is for.
    choose->SetFunctionType(KOrvanChosPetDlg::EPFT_ItemFunc66);
    choose->ShowWindow(0x12, 0);
    return true;
}

// False means the window was not opened. With onlyWhenHidden set, a window already on screen is
// refused, so a choice in progress keeps its purpose.
bool PlayerPetChoosePetForItem(int32_t type, int32_t showFlags, bool onlyWhenHidden) {
    KOrvanChosPetDlg* choose = KOrvanChosPetDlg::Find();
    if (!choose || (onlyWhenHidden && !choose->IsHidden())) return false;
    choose->SetFunctionType(type);
    choose->ShowWindow(showFlags, 0);
    return true;
}

const bool g_bItemSelectPetHookSet = (SItemSelectHooks::s_pfnChoosePetForItemFunction66 = &ChoosePetForItemFunction66, true);

// The comma expression runs the assignments while the constant is initialised; its value is just
// the final true. The last three hooks point straight at the dialogs' own static functions.
const bool g_bPlayerPetHooksSet =
    (SPlayerPetHooks::s_pfnRefreshShownBot = &PlayerPetRefreshShownBot,
     SPlayerPetHooks::s_pfnRefreshShownBot2 = &PlayerPetRefreshShownBot2,
     SPlayerPetHooks::s_pfnRefreshBotSitButton = &PlayerPetRefreshBotSitButton,
     SPlayerPetHooks::s_pfnStartBotCoolDown = &PlayerPetStartBotCoolDown,
     SPlayerPetHooks::s_pfnChooseForSoulPact = &PlayerPetChooseForSoulPact,
     SPlayerPetHooks::s_pfnChoosePetForItem = &PlayerPetChoosePetForItem,
     SPlayerPetHooks::s_pfnItemUseAnswer = &KOrvanChosPetDlg::ItemUseAnswer,
     SPlayerPetHooks::s_pfnReleaseAnswer = &KOrvanChosPetDlg::ReleaseAnswer,
     SPlayerPetHooks::s_pfnSkillBookAnswer = &KOrvanPetSkillDlg::SkillBookAnswer, true);

}  // namespace
