#pragma once
// What the mail and marriage managers ask of the chat area without including
// it: whether a text holds a forbidden word (the chat and the name word
// lists), and the shown text of a speech bubble's packed item link. The chat
// area's source (chat/SocialChatHooks_Set.cpp) sets the hooks when the
// program loads; without them no word is forbidden and a bubble shows no
// link text.
//
//     if (SSocialChatHooks::HasForbiddenWord(name)) ... refuse ...
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SSocialChatHooks {
    // CIgnoreWordManager::CheckChatIgnoreWord or CheckCreateIgnoreWord of
    // the text; false without the word lists.
    static bool HasForbiddenWord(const KBasicString& text) {
        return s_pfnHasForbiddenWord && s_pfnHasForbiddenWord(text);
    }
    // The packed item text of a speech bubble cut into its item link (kept
    // as the chat's pending link) and the link's shown text: 0 with 'out'
    // set (empty when the text holds no link or without the chat manager),
    // -1 when the packed text is malformed.
    static int32_t BubbleLinkText(const KBasicString& packed, KBasicString& out) {
        return s_pfnBubbleLinkText ? s_pfnBubbleLinkText(packed, out) : 0;
    }

    static inline bool (*s_pfnHasForbiddenWord)(const KBasicString& text) = nullptr;
    static inline int32_t (*s_pfnBubbleLinkText)(const KBasicString& packed, KBasicString& out) = nullptr;
};
