// The game window manager's cached chat window and centre text
// (KOrvansWindowManager::s_pChannelSetDlg, s_pCenterInfoDlg), found in a
// layout just built; set when the program loads.
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

const bool g_bChatDialogsCacheSet = (KOrvansWindowManager::s_pfnFindChatDialogs =
                                         [](KWindowManager& toolkit) {
                                             KOrvansWindowManager::s_pChannelSetDlg =
                                                 toolkit.FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind);
                                             KOrvansWindowManager::s_pCenterInfoDlg =
                                                 toolkit.FindDialog<KOrvanCenterInfoDlg>(KOrvanCenterInfoDlg::kKind);
                                         },
                                     true);

}  // namespace
