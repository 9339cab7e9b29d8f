#pragma once
// What the areas below the NPC windows ask of them without including them:
// the guild storage's rent answer opens the common function menu on the
// talking NPC's rent floors, its failed opening ends the NPC's storage
// function; the mail, marriage and social windows ask
// whether the layout holds the NPC menu before they toggle an NPC function
// view. The NPC area's source
// (npc/NpcMenuHooks_Set.cpp) sets the hook when the program loads;
// without it nothing opens.
//
//     SNpcMenuHooks::ShowCommonMenu(function);
//     if (main && SNpcMenuHooks::HasNpcMenu()) main->ToggleNpcFuncView(...);
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KPawnBase;

struct SNpcMenuHooks {
    // Hides the exclusive windows and shows the common menu (1031), when the
    // layout has it, with the function's contents for the NPC the NPC menu
    // talks to; false (nothing done) without the NPC menu.
    static bool ShowCommonMenu(int32_t function) { return s_pfnShowCommonMenu && s_pfnShowCommonMenu(function); }

    // KOrvanNpcMenuDlg::Find() answers a window; false without the hook.
    static bool HasNpcMenu() { return s_pfnHasNpcMenu && s_pfnHasNpcMenu(); }

    // Ends the main player's view of the NPC function (its life flag 2,
    // the function, no request flag: KPlayerBase::ToggleNpcFuncView);
    // nothing without a main player or the NPC menu.
    static void EndNpcFunction(int32_t function) {
        if (s_pfnEndNpcFunction) s_pfnEndNpcFunction(function);
    }

    // The name of the NPC the NPC menu talks to; false (out left) without
    // the menu or its NPC.
    static bool TalkNpcName(KBasicString& out) { return s_pfnTalkNpcName && s_pfnTalkNpcName(out); }

    // The text of the NPC's "DESCRIBETEXTID" (section "MAIN"); false
    // without the NPC's description, the key or the string table. An id
    // the table lacks gives the table's placeholder (empty in the open
    // versions without one), as every lookup of a window's text does.
    static bool NpcDescription(KPawnBase* npc, KBasicString& out) {
        return s_pfnNpcDescription && s_pfnNpcDescription(npc, out);
    }

    // The enabled entries of the first menu level of the NPC the NPC menu
    // talks to (KNPCDescribe::QueryNpcMenuCount_L1); kNoTalkNpc without the
    // menu or its NPC, kNoNpcDescribe for an NPC without description data.
    static constexpr int32_t kNoTalkNpc = -1;
    static constexpr int32_t kNoNpcDescribe = -2;
    static int32_t TalkNpcMenuCount() { return s_pfnTalkNpcMenuCount ? s_pfnTalkNpcMenuCount() : kNoTalkNpc; }

    static inline bool (*s_pfnShowCommonMenu)(int32_t function) = nullptr;
    static inline int32_t (*s_pfnTalkNpcMenuCount)() = nullptr;
    static inline bool (*s_pfnTalkNpcName)(KBasicString& out) = nullptr;
    static inline bool (*s_pfnNpcDescription)(KPawnBase* npc, KBasicString& out) = nullptr;
    static inline void (*s_pfnEndNpcFunction)(int32_t function) = nullptr;
    static inline bool (*s_pfnHasNpcMenu)() = nullptr;
};
