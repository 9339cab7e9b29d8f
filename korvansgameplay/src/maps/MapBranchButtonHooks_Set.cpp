// The minimap answers the broadcast window's layout
// (base/MapBranchButtonHooks.h), set when the program loads.
#include "base/MapBranchButtonHooks.h"
#include "maps/KOrvanMapDlg.h"
#include "ui/KWindowManager.h"

namespace {

const bool g_bMapBranchButtonHooksSet =
    (SMapBranchButtonHooks::s_pfnBranchButtonWidth =
         [](int32_t& width) {
             if (!KWindowManager::Exists()) return false;
             auto* map = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind);
             if (!map || !map->m_pBtnBranch) return false;
             width = map->m_pBtnBranch->m_nWidth;
             return true;
         },
     true);

}  // namespace
