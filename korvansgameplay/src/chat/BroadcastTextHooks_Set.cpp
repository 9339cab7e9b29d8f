// The chat area's windows answer the broadcast and event tip windows
// (base/BroadcastTextHooks.h), set when the program loads.
#include "base/BroadcastTextHooks.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

const bool g_bBroadcastTextHooksSet =
    (SBroadcastTextHooks::s_pfnShowCenterEventTip =
         [](const KBasicString& text) {
             if (!KWindowManager::Exists()) return;
             if (auto* center = KWindowManager::Instance()->FindDialog<KOrvanCenterInfoDlg>(KOrvanCenterInfoDlg::kKind))
                 center->ShowEventTip(text);
         },
     SBroadcastTextHooks::s_pfnShowBulletinChannelLine =
         [](const KBasicString& text) {
             if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg)
                 chat->ShowMessageOnlyBulletinChannel(text, -1);
         },
     true);

}  // namespace
