#pragma once
// What the NPC's item merge menu asks of the item merge window without
// including the item area: the merge kind set before the window shows. The
// item area sets the hook when the program loads
// (items/ItemMergeWindowHooks_Set.cpp); without it no kind is set.
//
// Main thread only.
#include <cstdint>

class KDialogBase;

struct SItemMergeWindowHooks {
    // Sets the merge kind when the dialog is the new merge window (815);
    // nothing for another dialog or null.
    static void SetMergeKind(KDialogBase* dialog, int32_t kind) {
        if (s_pfnSetMergeKind) s_pfnSetMergeKind(dialog, kind);
    }

    static inline void (*s_pfnSetMergeKind)(KDialogBase* dialog, int32_t kind) = nullptr;
};
