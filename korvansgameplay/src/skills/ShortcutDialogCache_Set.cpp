// The game window manager's cached shortcut bar
// (KOrvansWindowManager::s_pShortcutDlg), found in a layout just built; set
// when the program loads.
#include "skills/KOrvanShortcutDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

const bool g_bShortcutDialogCacheSet = (KOrvansWindowManager::s_pfnFindShortcutDialog =
                                            [](KWindowManager& toolkit) {
                                                KOrvansWindowManager::s_pShortcutDlg =
                                                    toolkit.FindDialog<KOrvanShortcutDlg>(KOrvanShortcutDlg::kKind);
                                            },
                                        true);

}  // namespace
