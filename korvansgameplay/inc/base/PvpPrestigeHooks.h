#pragma once
// What the areas below the PvP area ask of its prestige tables without
// including it: for the players' head plates the stage of a prestige value,
// the stage's title and totem, and the name colour of the value; for the
// state page's tip the title of the stage a value falls in
// (CPVPManager::GetPVPStagePrestigeTitleString, a negative value reading the
// villain titles). The PvP area sets the hooks when the program loads
// (pvp/PvpPrestigeHooks_Set.cpp); without them every value is stage 0 with
// no title, no totem and no colour.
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

    // The stage title of the state page's tip; empty without the PvP manager.
    static KBasicString StageTitle(int32_t prestige) { return s_pfnStageTitle ? s_pfnStageTitle(prestige) : KBasicString(); }
    static inline KBasicString (*s_pfnStageTitle)(int32_t prestige) = nullptr;
};
