#pragma once
// What the windows below the mail area read of the main player's marriage
// without including it: whether the player has a partner
// (!CMarriageManager::IsSingle). The marriage manager's source
// (mail/MarriageStateHooks_Set.cpp) sets the hook when the program loads;
// without it, or without the manager, the player has no partner.
//
// Main thread only.
struct SMarriageStateHooks {
    static bool HasPartner() { return s_pfnHasPartner && s_pfnHasPartner(); }

    static inline bool (*s_pfnHasPartner)() = nullptr;
};
