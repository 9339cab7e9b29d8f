#pragma once
// The dialog kinds of the deity-key windows, values of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_GuardKeyDlg = EOrvansDialogKinds(0x010B);
inline constexpr EOrvansDialogKinds eDialog_DeityKeyStateDlg = EOrvansDialogKinds(0x0107);        // 263
inline constexpr EOrvansDialogKinds eDialog_DeityKeyStateExtendDlg = EOrvansDialogKinds(0x011F);  // 287

#include "files/KSystemConfig.h"

// The deity-key state window of the region: 287 in English-language
// regions, else 263. Every caller picks the window by this rule.
inline uint16_t DeityKeyStateDlgKind() {
    return uint16_t(KSystemConfig::IsEnglishRegionLoaded() ? eDialog_DeityKeyStateExtendDlg : eDialog_DeityKeyStateDlg);
}

// What the areas below the deity windows ask of the state window without
// including it; the window's source sets the hook when the program loads
// (nothing happens without it).
struct SDeityKeyStateHooks {
    // The region's state window, when it exists: its DNA-page request flag,
    // then shown or hidden by turns.
    static void ToggleStateWindow(int32_t showDNAPage) {
        if (s_pfnToggleStateWindow) s_pfnToggleStateWindow(showDNAPage);
    }
    static inline void (*s_pfnToggleStateWindow)(int32_t showDNAPage) = nullptr;
    // The main player's deity-key functions were opened (game-function flag
    // group 6, bit 0): the guard-key panel comes up (UpdateGuardKeyUI) and a
    // shown state window's key page reveals itself.
    static void DeityFunctionsOpened() {
        if (s_pfnDeityFunctionsOpened) s_pfnDeityFunctionsOpened();
    }
    static inline void (*s_pfnDeityFunctionsOpened)() = nullptr;
};
