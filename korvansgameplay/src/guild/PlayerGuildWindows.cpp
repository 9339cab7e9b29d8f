// The guild windows' answers to the player's area.
#include "guild/PlayerGuildWindows.h"

#include "guild/GuildManager.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "ui/KWindowManager.h"

bool SPlayerGuildWindows::HasNpcWindow() { return KOrvanGuildNPCFuncDlg::Find() != nullptr; }

void SPlayerGuildWindows::DescribeNpc(KPawnBase* npc) {
    if (KOrvanGuildNPCFuncDlg* guild = KOrvanGuildNPCFuncDlg::Find()) guild->SetNPCDescription(npc);
}

void SPlayerGuildWindows::ShowMemberState(const SGuildMemberInfo& member) {
    if (auto* view = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanGuildMemberStateDlg>(
                                                     KOrvanGuildMemberStateDlg::kKind)
                                               : nullptr)
        view->UpdateMemberData(member);
    KWindowManager::Instance()->LockDialog(KOrvanGuildMemberStateDlg::kKind, 0, 1, 0);
}

void SPlayerGuildWindows::ClearSkillPageGroup(KPlayerBase* player) {
    if (KOrvanGuildSetupDlg* window = KOrvanGuildSetupDlg::FindInUse())
        if (KGuildSkillPage* page = window->SkillPage()) page->ClearSkillInfo_Group(player);
}
