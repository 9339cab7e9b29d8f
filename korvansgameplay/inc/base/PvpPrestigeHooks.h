#pragma once
// What the players' head plates ask of the PvP prestige tables without
// including the PvP area: the stage of a prestige value, the stage's title
// and totem, and the name colour of the value. The PvP area sets the hook
// when the program loads (pvp/PvpPrestigeHooks_Set.cpp); without it every
// value is stage 0 with no title, no totem and no colour.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"

struct SPvpPrestigeHooks {
    struct SPrestigeLook {
        int32_t nStage = 0;       // CPVPManager::GetPVPStagePrestige
        KBasicString strTitle;    // the stage's title (empty: none)
        KBasicString strTotem;    // the stage's totem picture (empty: none)
        bool bHasColour = false;  // CPVPManager::CalcNameColor answered one
        KColor Colour{};
    };
    // The look of the prestige value (the title and totem of its sign).
    static void Look(int32_t prestige, SPrestigeLook& out) {
        if (s_pfnLook) s_pfnLook(prestige, out);
    }

    static inline void (*s_pfnLook)(int32_t prestige, SPrestigeLook& out) = nullptr;
};
