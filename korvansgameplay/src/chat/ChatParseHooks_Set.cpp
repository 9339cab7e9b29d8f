// The chat manager's parser answers the text windows below it
// (base/ChatParseHooks.h), set when the program loads.
#include "base/ChatParseHooks.h"
#include "chat/ChatManager.h"

namespace {

// Stores captureless lambdas in the SChatParseHooks pointers as a side effect of initialising one
// constant: the comma operator runs the five assignments in order and leaves true. Each lambda
// asks for CChatManager::Instance() only when it is called, so nothing here needs the manager
// while the program loads.
const bool g_bChatParseHooksSet =
    (SChatParseHooks::s_pfnBeginTextParse = [] { CChatManager::Instance()->BeginTextParse(); },
     SChatParseHooks::s_pfnEndTextParse = [] { CChatManager::Instance()->EndTextParse(); },
     SChatParseHooks::s_pfnParseSingleHyperLink =
         [](std::u16string_view body, SHyperLinkData* link, const KColor& defaultColor) {
             return CChatManager::Instance()->ParseSingleHyperLink(body, link, defaultColor);
         },
     SChatParseHooks::s_pfnSeparateItemPack =
         [](const KBasicString& text, KBasicString& plain, SChatItemPack& pack) {
             return CChatManager::Instance()->SeparateItemPackdata4String(text, plain, pack);
         },
     SChatParseHooks::s_pfnSetPendingItemPack =
         [](const SChatItemPack& pack) { CChatManager::Instance()->m_PendingItemPack = pack; },
     true);

}  // namespace
