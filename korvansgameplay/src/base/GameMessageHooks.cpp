// The game messages' face (base/GameMessageHooks.h): its pointers, null
// until the chat area sets them (chat/GameMessageHooks_Set.cpp).
#include "base/GameMessageHooks.h"

// A null constant is in place before any dynamic initialiser runs, so these definitions cannot
// overwrite a pointer that another file sets during start-up.
bool (*SGameMessageHooks::s_pfnHasChatWindow)() = nullptr;
void (*SGameMessageHooks::s_pfnShowChatLine)(const KBasicString& text, uint8_t channel, int32_t color) = nullptr;
bool (*SGameMessageHooks::s_pfnHasCenterText)() = nullptr;
void (*SGameMessageHooks::s_pfnShowCenterInfo)(const KBasicString& text, int32_t centerType) = nullptr;
void (*SGameMessageHooks::s_pfnShowCenterKeepInfo)(const KBasicString& text) = nullptr;
bool (*SGameMessageHooks::s_pfnHasPendingItemLink)() = nullptr;
// The line is a non-const reference, so the hook can change the caller's string in place;
// s_pfnPrepareForDisplay takes its text the same way.
void (*SGameMessageHooks::s_pfnComposePendingItemLink)(KBasicString& line) = nullptr;
bool (*SGameMessageHooks::s_pfnPrepareForDisplay)(KBasicString& text) = nullptr;
void (*SGameMessageHooks::s_pfnShowEngineDebugLine)(const KBasicString& text) = nullptr;
void (*SGameMessageHooks::s_pfnAddAdvertisements)(KBoardTransition* board, int32_t screenWidth,
                                                  int32_t screenHeight) = nullptr;
