#pragma once
// What the areas below the login read of it without including it: the name
// of the world the player logged into (CLoginManager::m_strVWorldName), for
// the social-network story's text. The login area's source
// (login/LoginWorldHooks_Set.cpp) sets the hook when the program loads;
// without it (no login manager) the name is empty.
//
// Main thread only.
#include "core/KBasicString.h"

struct SLoginWorldHooks {
    static KBasicString WorldName() { return s_pfnWorldName ? s_pfnWorldName() : KBasicString(); }

    static inline KBasicString (*s_pfnWorldName)() = nullptr;
};
