// The guild windows' answers to the player's area
// (base/PlayerGuildWindowHooks.h), set when the program loads.
#include "base/PlayerGuildWindowHooks.h"
#include "guild/GuildManager.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Does nothing while Find() gives no dialog; a null npc is handed on like any other.
void PlayerGuildDescribeNpc(KPawnBase* npc) {
    if (KOrvanGuildNPCFuncDlg* guild = KOrvanGuildNPCFuncDlg::Find()) guild->SetNPCDescription(npc);
}

// The dialog found by its kind takes the member's data before LockDialog is called for that same
// kind. When the lookup gives null, the update is skipped and only LockDialog runs.
void PlayerGuildShowMemberState(const SGuildMemberInfo& member) {
    if (auto* view = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanGuildMemberStateDlg>(
                                                     KOrvanGuildMemberStateDlg::kKind)
                                               : nullptr)
        view->UpdateMemberData(member);
    KWindowManager::Instance()->LockDialog(KOrvanGuildMemberStateDlg::kKind, 0, 1, 0);
}

// Both lookups, the setup window in use and then its skill page, must give a pointer before the
// page is asked to clear its group.
void PlayerGuildClearSkillPageGroup(KPlayerBase* player) {
    if (KOrvanGuildSetupDlg* window = KOrvanGuildSetupDlg::FindInUse())
        if (KGuildSkillPage* page = window->SkillPage()) page->ClearSkillInfo_Group(player);
}

// The comma expression makes the four assignments while the constant is being initialised and ends
// in true, which only gives the constant its value.
const bool g_bPlayerGuildWindowHooksSet =
    (SPlayerGuildWindowHooks::s_pfnHasNpcWindow = [] { return KOrvanGuildNPCFuncDlg::Find() != nullptr; },
     SPlayerGuildWindowHooks::s_pfnDescribeNpc = &PlayerGuildDescribeNpc,
     SPlayerGuildWindowHooks::s_pfnShowMemberState = &PlayerGuildShowMemberState,
     SPlayerGuildWindowHooks::s_pfnClearSkillPageGroup = &PlayerGuildClearSkillPageGroup, true);

}  // namespace
