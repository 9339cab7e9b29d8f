// The appearance windows answer the character area's look refresh
// (base/AppearanceWindowHooks.h), set when the program loads.
#include "base/AppearanceWindowHooks.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "ui/KWindowManager.h"

namespace {

// The window of the kind while it is there and not destroyed.
template <typename T>
T* LiveAppearanceWindow() {
    KDialogBase* dialog = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(T::kKind) : nullptr;
    return dialog && !dialog->IsDestroyed() ? dynamic_cast<T*>(dialog) : nullptr;
}

const bool g_bAppearanceWindowHooksSet =
    (SAppearanceWindowHooks::s_pfnRefreshGenderChangeDoll =
         [] {
             if (auto* gender = LiveAppearanceWindow<KOrvanSexTransformDlg>()) {
                 gender->AfterSexTransformSetup();
                 gender->UpdatePlayerDoll();
             }
         },
     SAppearanceWindowHooks::s_pfnRefreshHairStyleDoll =
         [] {
             if (auto* hair = LiveAppearanceWindow<KOrvanCoiffureDlg>()) hair->UpdatePlayerDoll();
         },
     true);

}  // namespace
