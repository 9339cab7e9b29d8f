#pragma once
// What the notice window asks of the login without including the login
// area: the account the patch version is recorded for, whether the
// launcher logged in, the way back to the world choice, and the login
// model taken down when the notice is refused. The login area sets the
// hooks when the program loads (login/LoginNoticeHooks_Set.cpp); without
// them there is no login manager.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SLoginNoticeHooks {
    // The login manager is there (false without the hook).
    static bool HasLogin() { return s_pfnHasLogin && s_pfnHasLogin(); }
    // CLoginManager::GetAccountID; empty without the login manager.
    static KBasicString AccountId() { return s_pfnAccountId ? s_pfnAccountId() : KBasicString(); }
    // CLoginManager::m_bLauncherLogin; 0 without the login manager.
    static int32_t LauncherLogin() { return s_pfnLauncherLogin ? s_pfnLauncherLogin() : 0; }
    // CLoginManager::BackToVWorld; nothing without the login manager.
    static void BackToVWorld() {
        if (s_pfnBackToVWorld) s_pfnBackToVWorld();
    }
    // CLoginManager::DestroyLoginModel; nothing without the login manager.
    static void DestroyLoginModel() {
        if (s_pfnDestroyLoginModel) s_pfnDestroyLoginModel();
    }

    static inline bool (*s_pfnHasLogin)() = nullptr;
    static inline KBasicString (*s_pfnAccountId)() = nullptr;
    static inline int32_t (*s_pfnLauncherLogin)() = nullptr;
    static inline void (*s_pfnBackToVWorld)() = nullptr;
    static inline void (*s_pfnDestroyLoginModel)() = nullptr;
};
