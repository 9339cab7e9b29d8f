#pragma once
// What the game messages (CStringInfoManager::ShowGameMessage and its kin,
// base/StringInfoManager.h) ask of the windows that show them: the chat
// window's lines, the centre text and the chat parser's item links. Every
// area shows game messages, so the messages are defined in `base`
// (base/StringInfoManager_GameMessage.cpp) and reach the chat and the
// window manager only through this face, which the chat area fills when
// the program loads (chat/GameMessageHooks_Set.cpp; the loading board's
// advertisements, ui/AdvManager.cpp); the pointers are
// defined in base/GameMessageHooks.cpp. While a
// pointer is null the answer is nothing: no chat window, no centre text, no
// waiting item link, a text shown as it is.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KBoardTransition;

struct SGameMessageHooks {
    // The chat window is up (KOrvansWindowManager::s_pChannelSetDlg).
    static bool HasChatWindow() { return s_pfnHasChatWindow && s_pfnHasChatWindow(); }
    // A line in the chat window (KOrvanChannelSetDlg::ShowChannelMessage:
    // its message channel; a colour, -1 for the channel's own).
    static void ShowChatLine(const KBasicString& text, uint8_t channel, int32_t color) {
        if (s_pfnShowChatLine) s_pfnShowChatLine(text, channel, color);
    }
    // The centre text window is up (KOrvansWindowManager::s_pCenterInfoDlg).
    static bool HasCenterText() { return s_pfnHasCenterText && s_pfnHasCenterText(); }
    // A passing centre line of a centre type, and the kept one
    // (KOrvanCenterInfoDlg::ShowCenterInfo, ShowCenterKeepInfo).
    static void ShowCenterInfo(const KBasicString& text, int32_t centerType) {
        if (s_pfnShowCenterInfo) s_pfnShowCenterInfo(text, centerType);
    }
    static void ShowCenterKeepInfo(const KBasicString& text) {
        if (s_pfnShowCenterKeepInfo) s_pfnShowCenterKeepInfo(text);
    }
    // The chat parser's item link that waits for the next game message
    // (CChatManager::HasPendingItemLink), and putting it into a line, which
    // forgets it (ComposeItemPackdata2String, ClearPendingItemLink).
    static bool HasPendingItemLink() { return s_pfnHasPendingItemLink && s_pfnHasPendingItemLink(); }
    static void ComposePendingItemLink(KBasicString& line) {
        if (s_pfnComposePendingItemLink) s_pfnComposePendingItemLink(line);
    }
    // A table message's text made ready for the centre text or the message
    // box: a waiting item link put in, else the item packs and hyper links
    // of the text read (SeparateItemPackdata4String, ReplaceHyperLinkString).
    // False when the text cannot be shown; true (the text as it is) without
    // the parser.
    static bool PrepareForDisplay(KBasicString& text) { return !s_pfnPrepareForDisplay || s_pfnPrepareForDisplay(text); }
    // The engine's developer line, in the chat's channel 16
    // (CChatManager::ShowChannelMessage).
    static void ShowEngineDebugLine(const KBasicString& text) {
        if (s_pfnShowEngineDebugLine) s_pfnShowEngineDebugLine(text);
    }

    // The advertisement pictures chosen for one showing of the loading
    // board (CAdvManager::GetShowAdvPics), each shown one added at its place
    // moved by the screen's growth over 1024 x 768, last first. Nothing
    // without the advertisement manager.
    static void AddAdvertisements(KBoardTransition* board, int32_t screenWidth, int32_t screenHeight) {
        if (s_pfnAddAdvertisements) s_pfnAddAdvertisements(board, screenWidth, screenHeight);
    }

    static bool (*s_pfnHasChatWindow)();
    static void (*s_pfnShowChatLine)(const KBasicString& text, uint8_t channel, int32_t color);
    static bool (*s_pfnHasCenterText)();
    static void (*s_pfnShowCenterInfo)(const KBasicString& text, int32_t centerType);
    static void (*s_pfnShowCenterKeepInfo)(const KBasicString& text);
    static bool (*s_pfnHasPendingItemLink)();
    static void (*s_pfnComposePendingItemLink)(KBasicString& line);
    static bool (*s_pfnPrepareForDisplay)(KBasicString& text);
    static void (*s_pfnShowEngineDebugLine)(const KBasicString& text);
    static void (*s_pfnAddAdvertisements)(KBoardTransition* board, int32_t screenWidth, int32_t screenHeight);
};
