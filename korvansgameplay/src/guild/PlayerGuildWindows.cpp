// The guild windows' answers to the player's area.
#include "guild/PlayerGuildWindows.h"

#include "core/KException.h"

#include "guild/GuildManager.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "ui/KWindowManager.h"

// The name in the closing guard macro is written out by hand here and in the methods below, so
// renaming a method means changing its string as well.
bool SPlayerGuildWindows::HasNpcWindow() { K_GUARD_BEGIN return KOrvanGuildNPCFuncDlg::Find() != nullptr;  K_GUARD_END(u"SPlayerGuildWindows::HasNpcWindow") }

// With no dialog from Find() the description is dropped: nothing is kept here for a dialog that
// comes later.
void SPlayerGuildWindows::DescribeNpc(KPawnBase* npc) {
    K_GUARD_BEGIN
    if (KOrvanGuildNPCFuncDlg* guild = KOrvanGuildNPCFuncDlg::Find()) guild->SetNPCDescription(npc);
    K_GUARD_END(u"SPlayerGuildWindows::DescribeNpc")
}

// A lookup that gives null skips just the data update, since the lock call stands outside the if.
void SPlayerGuildWindows::ShowMemberState(const SGuildMemberInfo& member) {
    K_GUARD_BEGIN
    if (auto* view = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanGuildMemberStateDlg>(
                                                     KOrvanGuildMemberStateDlg::kKind)
                                               : nullptr)
        view->UpdateMemberData(member);
    // Comes after the update, so that a dialog that was found has been given this member's data
    // before the lock call.
    KWindowManager::Instance()->LockDialog(KOrvanGuildMemberStateDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"SPlayerGuildWindows::ShowMemberState")
}

// The player reaches the page only if a setup window is in use and has a skill page; otherwise the
// call ends without effect.
void SPlayerGuildWindows::ClearSkillPageGroup(KPlayerBase* player) {
    K_GUARD_BEGIN
    if (KOrvanGuildSetupDlg* window = KOrvanGuildSetupDlg::FindInUse())
        if (KGuildSkillPage* page = window->SkillPage()) page->ClearSkillInfo_Group(player);
    K_GUARD_END(u"SPlayerGuildWindows::ClearSkillPageGroup")
}
