#pragma once
// What the windows below the maps (the guide tips of ui/, the character
// window's refresh steps, the skill tree) ask of the minimap
// (maps/KOrvanMapDlg.h) without including it: its level-up prompt redrawn
// after a tip or a point changed, and its equipment damage icons. Each call
// takes the dialog found under the minimap's kind (eDialog_MapDlg,
// base/OrvansDialogKinds_Maps.h) and answers whether it is the minimap. The
// maps area sets the hooks when the program loads
// (maps/MinimapHooks_Set.cpp); without them there is no minimap and the
// answer is false.
//
//     SMinimapHooks::UpdateLevelUpPrompt(KWindowManager::Instance()->GetDialog(eDialog_MapDlg));
//
// Main thread only.
#include <cstdint>

class KDialogBase;

struct SMinimapHooks {
    // KOrvanMapDlg::UpdateLevelUpPrompt(): the prompt as the player stands.
    static bool UpdateLevelUpPrompt(KDialogBase* dialog) {
        return s_pfnUpdateLevelUpPrompt && s_pfnUpdateLevelUpPrompt(dialog);
    }
    // KOrvanMapDlg::UpdateLevelUpPrompt(kind, show): one prompt kind (0
    // attribute points, 1 skill points) shown or taken away.
    static bool UpdateLevelUpPromptKind(KDialogBase* dialog, int32_t kind, int32_t show) {
        return s_pfnUpdateLevelUpPromptKind && s_pfnUpdateLevelUpPromptKind(dialog, kind, show);
    }
    // KOrvanMapDlg::UpdateEquipDamage.
    static bool UpdateEquipDamage(KDialogBase* dialog) { return s_pfnUpdateEquipDamage && s_pfnUpdateEquipDamage(dialog); }

    static inline bool (*s_pfnUpdateLevelUpPrompt)(KDialogBase* dialog) = nullptr;
    static inline bool (*s_pfnUpdateLevelUpPromptKind)(KDialogBase* dialog, int32_t kind, int32_t show) = nullptr;
    static inline bool (*s_pfnUpdateEquipDamage)(KDialogBase* dialog) = nullptr;
};
