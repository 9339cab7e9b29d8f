#pragma once
// What the windows below the chat area ask of it without including it: the
// "\X0\ ... \/X\" frame of a text shown without brackets
// (CChatManager::AddFormatTxt_AttachNoBrackets), a line typed in a window
// of its own sent to a chat channel (CChatManager::CheckOverFrequency and
// C2SProcessChat), and whether the main player stands on a country war map
// (CChatManager::IsCountryWarMap), and a text in the center info window
// (KOrvanCenterInfoDlg::ShowCenterInfo). The chat area's source
// (chat/ChatLineHooks_Set.cpp) sets the hooks when the program loads;
// without them a text keeps its form, there is no chat to send to and no
// map is a country war map.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KDialogBase;

struct SChatLineHooks {
    static void AttachNoBrackets(KBasicString& text) {
        if (s_pfnAttachNoBrackets) s_pfnAttachNoBrackets(text);
    }
    // The chat manager exists.
    static bool HasChat() { return s_pfnHasChat && s_pfnHasChat(); }
    // Not 0: lines come too fast, this one is not sent (the chat manager has
    // told the player). Ask only when HasChat().
    static int32_t CheckOverFrequency() { return s_pfnCheckOverFrequency ? s_pfnCheckOverFrequency() : 1; }
    // Sends a line to a chat channel (no whisper target).
    static void SendLine(const KBasicString& text, uint8_t channel) {
        if (s_pfnSendLine) s_pfnSendLine(text, channel);
    }
    static bool OnCountryWarMap() { return s_pfnOnCountryWarMap && s_pfnOnCountryWarMap(); }
    // A text in the center info window, when the dialog is that window.
    static void ShowCenterInfo(KDialogBase* dialog, const KBasicString& text, int32_t centerType) {
        if (dialog && s_pfnShowCenterInfo) s_pfnShowCenterInfo(dialog, text, centerType);
    }

    static inline void (*s_pfnAttachNoBrackets)(KBasicString& text) = nullptr;
    static inline bool (*s_pfnHasChat)() = nullptr;
    static inline int32_t (*s_pfnCheckOverFrequency)() = nullptr;
    static inline void (*s_pfnSendLine)(const KBasicString& text, uint8_t channel) = nullptr;
    static inline bool (*s_pfnOnCountryWarMap)() = nullptr;
    static inline void (*s_pfnShowCenterInfo)(KDialogBase* dialog, const KBasicString& text, int32_t centerType) = nullptr;
};
