#pragma once
// What the text windows below the chat (the rich editors, the rich input
// and the bulletin ticker, all of ui/) ask of the chat manager's parser of
// in-text codes, without including it: a text's parse begun and ended, one
// code parsed into its record, a text's item link cut out, and the cut-out
// item handed to the parser as the pending one. The chat area sets the
// hooks when the program loads (chat/ChatParseHooks_Set.cpp); without them
// no code is parsed (0), a text has no item link (kNoLink) and nothing is
// kept.
//
//     SChatParseHooks::BeginTextParse();
//     if (SChatParseHooks::ParseSingleHyperLink(body, &link, color) == 1) ... link.m_strText
//     SChatParseHooks::EndTextParse();
//
// Main thread only.
#include <cstdint>
#include <string_view>

#include "base/HyperLinkData.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KItemLinkText.h"

struct SChatParseHooks {
    // CChatManager::BeginTextParse and EndTextParse.
    static void BeginTextParse() {
        if (s_pfnBeginTextParse) s_pfnBeginTextParse();
    }
    static void EndTextParse() {
        if (s_pfnEndTextParse) s_pfnEndTextParse();
    }
    // CChatManager::ParseSingleHyperLink: 1 and the record filled for a
    // code, 0 for a refused one.
    static int ParseSingleHyperLink(std::u16string_view body, SHyperLinkData* link, const KColor& defaultColor) {
        return s_pfnParseSingleHyperLink ? s_pfnParseSingleHyperLink(body, link, defaultColor) : 0;
    }
    // CChatManager::SeparateItemPackdata4String: the text without its item
    // link, the link's pack, and a KItemLinkText result.
    static int SeparateItemPack(const KBasicString& text, KBasicString& plain, SChatItemPack& pack) {
        return s_pfnSeparateItemPack ? s_pfnSeparateItemPack(text, plain, pack) : KItemLinkText::kNoLink;
    }
    // The parser's pending item (CChatManager::m_PendingItemPack), which the
    // next "T" code takes.
    static void SetPendingItemPack(const SChatItemPack& pack) {
        if (s_pfnSetPendingItemPack) s_pfnSetPendingItemPack(pack);
    }

    static inline void (*s_pfnBeginTextParse)() = nullptr;
    static inline void (*s_pfnEndTextParse)() = nullptr;
    static inline int (*s_pfnParseSingleHyperLink)(std::u16string_view body, SHyperLinkData* link,
                                                   const KColor& defaultColor) = nullptr;
    static inline int (*s_pfnSeparateItemPack)(const KBasicString& text, KBasicString& plain,
                                               SChatItemPack& pack) = nullptr;
    static inline void (*s_pfnSetPendingItemPack)(const SChatItemPack& pack) = nullptr;
};
