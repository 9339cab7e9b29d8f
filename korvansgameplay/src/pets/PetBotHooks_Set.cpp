// The pet bot window's answers to the backpack (base/PetBotHooks.h).
#include "base/PetBotHooks.h"
#include "pets/KOrvanPetBotDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Null while the window manager does not exist; callers take null as "no pet bot window".
KOrvanPetBotDlg* CoolDownPetBotWindow() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(KOrvanPetBotDlg::kKind)
                                    : nullptr;
}

bool PetBotCoolDownRunning(int32_t coolDownId) {
    KOrvanPetBotDlg* bot = CoolDownPetBotWindow();
    SPetBotCoolDown entry;
    // The lookup's state alone decides; the filled entry is dropped.
    return bot && bot->GetCoolDownData(coolDownId, entry) == KOrvanPetBotDlg::kTimerRunning;
}

// The comma expression assigns both hooks during static initialisation; the constant gives them a
// place to run.
const bool g_bPetBotHooksSet =
    (SPetBotHooks::s_pfnHasPetBot = [] { return CoolDownPetBotWindow() != nullptr; },
     SPetBotHooks::s_pfnCoolDownRunning = PetBotCoolDownRunning, true);

}  // namespace
