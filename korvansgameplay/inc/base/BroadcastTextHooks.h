#pragma once
// What the broadcast and event tip windows ask of the chat area's windows
// without including them: an event tip queued on the centre text window
// and a broadcast line written into the chat window's bulletin channel.
// The chat area sets the hooks when the program loads
// (chat/BroadcastTextHooks_Set.cpp); without them nothing is shown.
//
// Main thread only.
#include "core/KBasicString.h"

struct SBroadcastTextHooks {
    // KOrvanCenterInfoDlg::ShowEventTip on the window of its kind; nothing
    // without that window.
    static void ShowCenterEventTip(const KBasicString& text) {
        if (s_pfnShowCenterEventTip) s_pfnShowCenterEventTip(text);
    }
    // KOrvanChannelSetDlg::ShowMessageOnlyBulletinChannel (colour -1) on the
    // layout's chat window; nothing without it.
    static void ShowBulletinChannelLine(const KBasicString& text) {
        if (s_pfnShowBulletinChannelLine) s_pfnShowBulletinChannelLine(text);
    }

    static inline void (*s_pfnShowCenterEventTip)(const KBasicString& text) = nullptr;
    static inline void (*s_pfnShowBulletinChannelLine)(const KBasicString& text) = nullptr;
};
