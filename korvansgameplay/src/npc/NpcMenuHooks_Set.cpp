// The NPC windows' answers to the areas below them (base/NpcMenuHooks.h),
// set when the program loads.
#include "base/NpcMenuHooks.h"
#include "base/StringInfoManager.h"
#include "world/KNPCDescribe.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowManager.h"

namespace {

// The comma expression runs every assignment while this constant is being initialised and ends in
// true, so the constant exists only to carry them. The order between source files is not fixed, so
// another file's static initialiser must not count on these hooks being set yet.
const bool g_bNpcMenuHooksSet = (SNpcMenuHooks::s_pfnShowCommonMenu =
                                     [](int32_t function) {
                                         KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
                                         KOrvanCommonMenuDlg* common = KOrvanCommonMenuDlg::Find();
                                         // This test comes before the hide, so a refusal leaves
                                         // the open dialogs as they were.
                                         if (!menu || !KWindowManager::Exists()) return false;
                                         // The sweep has to run before the common menu is shown,
                                         // or it could take down the window just opened.
                                         KWindowManager::Instance()->HideAllExclusiveDialog(0);
                                         // A common menu that is not there still gives true: the
                                         // answer says that the NPC menu was found, not that the
                                         // common menu opened.
                                         if (common) {
                                             // Function and description are set before ShowWindow,
                                             // so the window already has both when it appears.
                                             common->SetNPCFunc(function);
                                             common->SetNPCDescription(menu->GetTalkNpcPawn());
                                             common->ShowWindow(eShow_Show, 0);
                                         }
                                         return true;
                                     },
                                 SNpcMenuHooks::s_pfnHasNpcMenu = [] { return KOrvanNpcMenuDlg::Find() != nullptr; },
                                 SNpcMenuHooks::s_pfnEndNpcFunction =
                                     [](int32_t function) {
                                         // The view belongs to the NPC menu's talk.
                                         const KPlayerFace main = KPlayerFace::MainPlayer();
                                         if (main && KOrvanNpcMenuDlg::Find()) main.ToggleNpcFuncView(2, function, 0);
                                     },
                                 SNpcMenuHooks::s_pfnTalkNpcName =
                                     [](KBasicString& out) {
                                         KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
                                         // GetTalkNpcName reports success with 0. Without an NPC
                                         // menu it is not called, and out stays untouched.
                                         return menu && menu->GetTalkNpcName(out) == 0;
                                     },
                                 SNpcMenuHooks::s_pfnTalkNpcMenuCount =
                                     []() -> int32_t {
                                         KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
                                         KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
                                         // No NPC menu and no pawn behind it give the same code. A
                                         // pawn without a description gets the other one, so
                                         // callers must sort out both before using the result as a
                                         // count.
                                         if (!npc) return SNpcMenuHooks::kNoTalkNpc;
                                         KNPCDescribe* describe = MenuContent::DescribeOf(npc);
                                         return describe ? describe->QueryNpcMenuCount_L1()
                                                         : SNpcMenuHooks::kNoNpcDescribe;
                                     },
                                 SNpcMenuHooks::s_pfnNpcDescription =
                                     [](KPawnBase* npc, KBasicString& out) {
                                         KNPCDescribe* describe = MenuContent::DescribeOf(npc);
                                         KBasicString value;
                                         // The description takes two steps: the NPC's MAIN section
                                         // gives a text id under DESCRIBETEXTID, and the string
                                         // table turns that id into text. A value of "1200", for
                                         // example, asks for string 1200.
                                         if (!describe || describe->GetVarValue(KBasicString(u"MAIN"),
                                                                                KBasicString(u"DESCRIBETEXTID"),
                                                                                value) != KCONFIG_FOUND)
                                             return false;
                                         KBasicString text;
                                         if (!CStringInfoManager::Exists() ||
                                             CStringInfoManager::Instance()->GetStringInfoData(uint32_t(value.ToInt()),
                                                                                               text) != 0)
                                             return false;
                                         // The result is copied only after both lookups have
                                         // succeeded, so every false return leaves the caller's
                                         // string unchanged.
                                         out = text;
                                         return true;
                                     },
                                 true);

}  // namespace
