// The chat area's answers to the windows below it (base/ChatLineHooks.h),
// set when the program loads.
#include "base/ChatLineHooks.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanCenterInfoDlg.h"

namespace {

// The comma expression stores the hooks one after another. Those that need the chat manager look
// for it on each call, so load order does not matter.
const bool g_bChatLineHooksSet =
    (SChatLineHooks::s_pfnAttachNoBrackets = &CChatManager::AddFormatTxt_AttachNoBrackets,
     SChatLineHooks::s_pfnHasChat = [] { return CChatManager::Exists(); },
     SChatLineHooks::s_pfnCheckOverFrequency = []() -> int32_t {
         // Without a chat manager the answer is 1, not 0.
         return CChatManager::Exists() ? CChatManager::Instance()->CheckOverFrequency() : 1;
     },
     SChatLineHooks::s_pfnSendLine =
         [](const KBasicString& text, uint8_t channel) {
             // The empty last argument means that no name goes with the line.
             if (CChatManager::Exists()) CChatManager::Instance()->C2SProcessChat(text, channel, KBasicString());
         },
     SChatLineHooks::s_pfnOnCountryWarMap =
         [] { return CChatManager::Exists() && CChatManager::Instance()->IsCountryWarMap() != 0; },
     SChatLineHooks::s_pfnShowCenterInfo =
         [](KDialogBase* dialog, const KBasicString& text, int32_t centerType) {
             // A dialog of another type, or a null one, fails the cast and is ignored.
             if (auto* center = dynamic_cast<KOrvanCenterInfoDlg*>(dialog)) center->ShowCenterInfo(text, centerType);
         },
     true);

}  // namespace
