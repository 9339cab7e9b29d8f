#pragma once
// What the NPC DNA view window (1028) asks of the NPC DNA window (1027)
// without including it: the NPC's description written into a text box the
// way the DNA window writes its own, and the way back to the DNA window
// when the view closes. The DNA window's area sets the hooks when the
// program loads (mail/NpcDnaWindowHooks_Set.cpp); without them no
// description is written and there is no DNA window to return to.
//
//     if (SNpcDnaWindowHooks::FillDescription(box, npc)) OnDirtyNotify();
//
// Main thread only.
#include <cstdint>

class KPawnBase;
class KRichEditorBase;

struct SNpcDnaWindowHooks {
    // KOrvanNPCDNADlg::FillDescription: the NPC's "DESCRIBETEXTID" text as
    // the box's one paragraph; false (box left) without the hook.
    static bool FillDescription(KRichEditorBase* box, KPawnBase* npc) {
        return s_pfnFillDescription && s_pfnFillDescription(box, npc);
    }
    // The DNA window is there (false without the hook).
    static bool HasDnaWindow() { return s_pfnHasDnaWindow && s_pfnHasDnaWindow(); }
    // Shows the DNA window again on the NPC's description, in the show
    // mode when it is 0 or more (a negative mode leaves the mode).
    static void ReturnToDnaWindow(KPawnBase* npc, int32_t mode) {
        if (s_pfnReturnToDnaWindow) s_pfnReturnToDnaWindow(npc, mode);
    }

    static inline bool (*s_pfnFillDescription)(KRichEditorBase* box, KPawnBase* npc) = nullptr;
    static inline bool (*s_pfnHasDnaWindow)() = nullptr;
    static inline void (*s_pfnReturnToDnaWindow)(KPawnBase* npc, int32_t mode) = nullptr;
};
