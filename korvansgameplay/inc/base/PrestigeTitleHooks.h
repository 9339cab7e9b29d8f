#pragma once
// What the windows below the PvP area show of a prestige without including
// it: the title of the prestige stage a value falls in
// (CPVPManager::GetPVPStagePrestige and GetPVPStagePrestigeTitleString, a
// negative value reading the villain titles). The PvP area's source
// (pvp/PrestigeTitleHooks_Set.cpp) sets the hook when the program loads;
// without it, or without the PvP manager, there is no title.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SPrestigeTitleHooks {
    static KBasicString StageTitle(int32_t prestige) { return s_pfnStageTitle ? s_pfnStageTitle(prestige) : KBasicString(); }

    static inline KBasicString (*s_pfnStageTitle)(int32_t prestige) = nullptr;
};
