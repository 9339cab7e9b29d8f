// The minimap answers the windows below it (base/MinimapHooks.h), set when
// the program loads.
#include "base/MinimapHooks.h"
#include "maps/KOrvanMapDlg.h"

namespace {

// The checked cast gives null both for a null dialog and for a dialog of another class, so callers
// may pass whatever dialog they hold.
KOrvanMapDlg* Minimap(KDialogBase* dialog) { return dynamic_cast<KOrvanMapDlg*>(dialog); }

// Each hook returns true when the dialog was the minimap and the update was passed on, false when
// nothing was done. The comma expression sets all three and ends in true.
const bool g_bMinimapHooksSet =
    (SMinimapHooks::s_pfnUpdateLevelUpPrompt =
         [](KDialogBase* dialog) {
             KOrvanMapDlg* minimap = Minimap(dialog);
             if (minimap) minimap->UpdateLevelUpPrompt();
             return minimap != nullptr;
         },
     SMinimapHooks::s_pfnUpdateLevelUpPromptKind =
         [](KDialogBase* dialog, int32_t kind, int32_t show) {
             KOrvanMapDlg* minimap = Minimap(dialog);
             if (minimap) minimap->UpdateLevelUpPrompt(kind, show);
             return minimap != nullptr;
         },
     SMinimapHooks::s_pfnUpdateEquipDamage =
         [](KDialogBase* dialog) {
             KOrvanMapDlg* minimap = Minimap(dialog);
             if (minimap) minimap->UpdateEquipDamage();
             return minimap != nullptr;
         },
     true);

}  // namespace
