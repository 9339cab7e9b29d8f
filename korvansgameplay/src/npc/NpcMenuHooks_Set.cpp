// The NPC windows' answers to the areas below them (base/NpcMenuHooks.h),
// set when the program loads.
#include "base/NpcMenuHooks.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

namespace {

const bool g_bNpcMenuHooksSet = (SNpcMenuHooks::s_pfnShowCommonMenu =
                                     [](int32_t function) {
                                         KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
                                         KOrvanCommonMenuDlg* common = KOrvanCommonMenuDlg::Find();
                                         if (!menu || !common || !KWindowManager::Exists()) return false;
                                         KWindowManager::Instance()->HideAllExclusiveDialog(0);
                                         common->SetNPCFunc(function);
                                         common->SetNPCDescription(menu->GetTalkNpcPawn());
                                         common->ShowWindow(eShow_Show, 0);
                                         return true;
                                     },
                                 SNpcMenuHooks::s_pfnHasNpcMenu = [] { return KOrvanNpcMenuDlg::Find() != nullptr; },
                                 SNpcMenuHooks::s_pfnEndNpcFunction =
                                     [](int32_t function) {
                                         // The view belongs to the NPC menu's talk.
                                         KPlayerBase* main = KPlayerBase::s_pMainPlayer;
                                         if (main && KOrvanNpcMenuDlg::Find()) main->ToggleNpcFuncView(2, function, 0);
                                     },
                                 true);

}  // namespace
