#pragma once
// What the areas below the chat ask of it without including it (the mail
// and marriage managers, the guild pages, the battle-ground room window, the
// pet names): whether a text holds a forbidden word (the chat and the name
// word lists, or the chat list alone), a text with its forbidden chat words
// masked, the member picker opened for a window, and the shown text of a
// speech bubble's packed item link. The chat area's source
// (chat/SocialChatHooks_Set.cpp) sets the hooks when the program loads;
// without them no word is forbidden, no picker opens and a bubble shows no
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
    // CIgnoreWordManager::CheckChatIgnoreWord of the text alone; false
    // without the word lists.
    static bool HasForbiddenChatWord(const KBasicString& text) {
        return s_pfnHasForbiddenChatWord && s_pfnHasForbiddenChatWord(text);
    }
    // CIgnoreWordManager::ReplaceChatIgnoreWord: 'out' the text with its
    // forbidden chat words masked by '*', true when one was; false, 'out'
    // untouched, without the word lists.
    static bool MaskForbiddenChatWords(const KBasicString& text, KBasicString& out) {
        return s_pfnMaskForbiddenChatWords && s_pfnMaskForbiddenChatWords(text, out);
    }
    // The member picker (KOrvanSocialMemberSelectDlg) opened, locked, for
    // the window of a kind, which gets the picked name; nothing without the
    // picker.
    static void OpenMemberPicker(uint16_t kind) {
        if (s_pfnOpenMemberPicker) s_pfnOpenMemberPicker(kind);
    }
    // The packed item text of a speech bubble cut into its item link (kept
    // as the chat's pending link) and the link's shown text: 0 with 'out'
    // set (empty when the text holds no link or without the chat manager),
    // -1 when the packed text is malformed.
    static int32_t BubbleLinkText(const KBasicString& packed, KBasicString& out) {
        return s_pfnBubbleLinkText ? s_pfnBubbleLinkText(packed, out) : 0;
    }

    static inline bool (*s_pfnHasForbiddenWord)(const KBasicString& text) = nullptr;
    static inline bool (*s_pfnHasForbiddenChatWord)(const KBasicString& text) = nullptr;
    static inline bool (*s_pfnMaskForbiddenChatWords)(const KBasicString& text, KBasicString& out) = nullptr;
    static inline void (*s_pfnOpenMemberPicker)(uint16_t kind) = nullptr;
    static inline int32_t (*s_pfnBubbleLinkText)(const KBasicString& packed, KBasicString& out) = nullptr;
};
