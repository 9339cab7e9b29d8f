// The game messages' face (base/GameMessageHooks.h), filled by the chat
// area when the program loads: the chat window and the centre text the game
// window manager holds, and the chat parser's item links.
#include "base/GameMessageHooks.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Fills the function pointers of SGameMessageHooks so that code knowing only those hooks can reach
// the chat window, the centre text and the chat parser. The filling happens in the initializer of
// one file-scope constant, so no call is needed. Each hook fetches its window pointer or the chat
// manager when it is called, not when it is set, so the windows may be created later.
bool PrepareGameMessageForDisplay(KBasicString& text) {
    CChatManager* chat = CChatManager::Instance();
    // A pending item link takes precedence: it is composed into the text and then cleared, so it
    // serves one message only, and the parsing below is skipped.
    if (chat->HasPendingItemLink()) {
        chat->ComposeItemPackdata2String(text);
        chat->ClearPendingItemLink();
        return true;
    }
    const int32_t result = chat->SeparateItemPackdata4String(text);
    // Only the results 0 and 101 go on to the hyperlink step; any other ends with false.
    if (result != 0 && result != 101) return false;
    chat->ReplaceHyperLinkString(text);
    return true;
}

}  // namespace

// The comma operator runs the assignments in order, and the closing true becomes the value of the
// constant. A new hook has to be added before that true.
const bool g_bGameMessageHooksSet =
    (SGameMessageHooks::s_pfnHasChatWindow = [] { return KOrvansWindowManager::s_pChannelSetDlg != nullptr; },
     SGameMessageHooks::s_pfnShowChatLine =
         [](const KBasicString& text, uint8_t channel, int32_t color) {
             // Checked here too, so a caller that did not ask s_pfnHasChatWindow first loses the
             // line instead of using a null pointer.
             if (KOrvansWindowManager::s_pChannelSetDlg)
                 KOrvansWindowManager::s_pChannelSetDlg->ShowChannelMessage(text, channel, color);
         },
     SGameMessageHooks::s_pfnHasCenterText = [] { return KOrvansWindowManager::s_pCenterInfoDlg != nullptr; },
     SGameMessageHooks::s_pfnShowCenterInfo =
         [](const KBasicString& text, int32_t centerType) {
             if (KOrvansWindowManager::s_pCenterInfoDlg)
                 KOrvansWindowManager::s_pCenterInfoDlg->ShowCenterInfo(text, centerType);
         },
     SGameMessageHooks::s_pfnShowCenterKeepInfo =
         [](const KBasicString& text) {
             if (KOrvansWindowManager::s_pCenterInfoDlg) KOrvansWindowManager::s_pCenterInfoDlg->ShowCenterKeepInfo(text);
         },
     SGameMessageHooks::s_pfnHasPendingItemLink = [] { return CChatManager::Instance()->HasPendingItemLink(); },
     SGameMessageHooks::s_pfnComposePendingItemLink =
         [](KBasicString& line) {
             // Composes before clearing, as in PrepareGameMessageForDisplay, but without looking
             // whether a link is pending; s_pfnHasPendingItemLink answers that.
             CChatManager* chat = CChatManager::Instance();
             chat->ComposeItemPackdata2String(line);
             chat->ClearPendingItemLink();
         },
     SGameMessageHooks::s_pfnPrepareForDisplay = PrepareGameMessageForDisplay,
     SGameMessageHooks::s_pfnShowEngineDebugLine =
         [](const KBasicString& text) { CChatManager::Instance()->ShowChannelMessage(text, 16); },
     true);
