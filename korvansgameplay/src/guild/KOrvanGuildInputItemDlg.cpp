/*
 * Handles the window that takes an item offered to the guild. CheckCorrectItem judges a dragged
 * item with counts from the guild manager and answers 1 to accept it or 0 to refuse it. Hiding or
 * confirming the window opens the guild setup window, whose kind depends on the
 * FO_ENABLENEWGUILDSETUPUI switch. Confirming also turns the renewed setup window to its level-up
 * page.
 */
#include "guild/KOrvanGuildInputItemDlg.h"

#include <algorithm>

#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildInputItemDlg, KOrvanInputItemBaseDlg, 0)

void KOrvanGuildInputItemDlg::class_PropertiesSetup() {}

void KOrvanGuildInputItemDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    KOrvanInputItemBaseDlg::InitWindow(kSlots);
    K_GUARD_END(u"KOrvanGuildInputItemDlg::InitWindow")
}

void KOrvanGuildInputItemDlg::ShowGuildSetup() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const bool renewed = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI);
    KWindowManager::Instance()->ShowDialog(18, renewed ? kNewGuildSetupKind : kGuildSetupKind, 0);
    K_GUARD_END(u"KOrvanGuildInputItemDlg::ShowGuildSetup")
}

int KOrvanGuildInputItemDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        ShowGuildSetup();
    }
    return result;
    K_GUARD_END(u"KOrvanGuildInputItemDlg::OnShowWindow")
}

void KOrvanGuildInputItemDlg::OnOK() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::OnOK();
    // The setup window is requested before the lookup below, which does nothing when no dialog of
    // that kind is found.
    ShowGuildSetup();
    // The renewed window comes back on its level-up page, where the
    // offering was made.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI) && KWindowManager::Exists())
        if (auto* setup = KWindowManager::Instance()->FindDialog<KOrvanGuildSetupDlg_CN>(KOrvanGuildSetupDlg_CN::kKind))
            setup->SwitchToGuildLevUpPage();
    K_GUARD_END(u"KOrvanGuildInputItemDlg::OnOK")
}

int32_t KOrvanGuildInputItemDlg::CheckCorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    const CGuildManager* guild = CGuildManager::Instance();
    const uint32_t itemId = data->m_dwItemId;
    if (!guild->CheckDonateItemID(itemId)) return 0;
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    // The guild's remaining room is tested before the player's own share, so a full guild gives
    // message 3090 whatever the player has donated.
    const int64_t room = guild->GetRemainOfferItemCount(itemId);
    if (room > 0) {
        const int64_t own = guild->GetOwnDonatedCount(itemId);
        // A negative own count is refused without a message.
        if (own < 0) return 0;
        // The smaller of the player's allowance and the guild's room decides. With room 3 and 10
        // left under the cap the result is 3 and the item is accepted; with the cap used up it is
        // 0 and message 3093 follows.
        if (std::min<int64_t>(CGuildManager::kOwnItemDonateCap - own, room) > 0) return 1;
        if (strings) strings->ShowGameMessage(3093);
        return 0;
    }
    if (strings) strings->ShowGameMessage(3090);
    return 0;
    K_GUARD_END(u"KOrvanGuildInputItemDlg::CheckCorrectItem")
}
