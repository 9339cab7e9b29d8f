// The equipment windows' answers to the areas below them
// (base/EquipWindowHooks.h), set when the program loads.
#include "base/EquipWindowHooks.h"
#include "base/SysFunctionManager.h"

#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "hud/KOrvanEquipBars.h"
#include "hud/KOrvanEquipDlg.h"
#include "hud/KOrvanTargetRolePageDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Callers must test the result for null, and T has to be the class that belongs to kind.
template <class T>
T* EquipHookDialog(uint16_t kind) {
    return KWindowManager::Find<T>(kind);
}

// Each handler finds its window at the time of the call, so a window that is opened or closed
// later needs no new setup here.
void InstallEquipWindowHooks() {
    SEquipWindowHooks::s_pfnRingBarOpenSize = []() -> int32_t {
        auto* bar = EquipHookDialog<KOrvanRingBarDlg>(KOrvanRingBarDlg::kKind);
        // The -1 keeps a missing bar apart from a bar whose open size is 0.
        return bar ? bar->GetOpenRingSize() : -1;
    };
    SEquipWindowHooks::s_pfnRingBarSetOpenSize = [](int32_t count) {
        if (auto* bar = EquipHookDialog<KOrvanRingBarDlg>(KOrvanRingBarDlg::kKind)) bar->SetOpenRingSize(count);
    };
    SEquipWindowHooks::s_pfnTurnBarExists = [] {
        return EquipHookDialog<KOrvanTurnEquipBarDlg>(KOrvanTurnEquipBarDlg::kKind) != nullptr;
    };
    SEquipWindowHooks::s_pfnTurnBarForbidsUse = [] {
        auto* bar = EquipHookDialog<KOrvanTurnEquipBarDlg>(KOrvanTurnEquipBarDlg::kKind);
        // A missing bar forbids nothing: the answer is false unless a bar is found with its flag
        // set.
        return bar && bar->m_bForbid != 0;
    };
    SEquipWindowHooks::s_pfnTurnBarDetectGroup = []() -> int32_t {
        auto* bar = EquipHookDialog<KOrvanTurnEquipBarDlg>(KOrvanTurnEquipBarDlg::kKind);
        // As with the ring bar, -1 is the answer when there is no bar to ask.
        return bar ? bar->DetectNowTurnGroupIndex() : -1;
    };
    SEquipWindowHooks::s_pfnTurnBarRefresh = [](KBasicString& picture) {
        auto* bar = EquipHookDialog<KOrvanTurnEquipBarDlg>(KOrvanTurnEquipBarDlg::kKind);
        // False tells the caller that picture was not touched.
        if (!bar) return false;
        // The icons are updated and the detected group is selected before the selected button's
        // icon is read, so that picture is taken from the new state and not from the one before
        // the refresh.
        bar->UpdateButtonIcon();
        bar->RefreshButtonSelect(bar->DetectNowTurnGroupIndex());
        bar->GetSelectButtonIcon(picture);
        return true;
    };
    SEquipWindowHooks::s_pfnTurnBarSelect = [](int32_t selection) {
        if (auto* bar = EquipHookDialog<KOrvanTurnEquipBarDlg>(KOrvanTurnEquipBarDlg::kKind))
            bar->RefreshButtonSelect_OnCommand(selection);
    };
    SEquipWindowHooks::s_pfnTurnAssignmentChanged = [] {
        // The bar and the role page are served separately: a missing bar does not keep the page
        // from getting its update request, nor the other way round.
        if (auto* bar = EquipHookDialog<KOrvanTurnEquipBarDlg>(KOrvanTurnEquipBarDlg::kKind))
            bar->RefreshButtonSelect(bar->DetectNowTurnGroupIndex());
        KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
        if (KRolePage* page = character ? character->GetRolePage() : nullptr) page->RequestTurnEquipBarBtnUpdate();
    };
    SEquipWindowHooks::s_pfnObserveRole = [](const uint8_t* payload, int32_t size) -> int {
        auto* page = EquipHookDialog<KOrvanTargetRolePageDlg>(KOrvanTargetRolePageDlg::kKind);
        // Payload and size go to the page unread, and its result is returned as it is; -1 also
        // stands for having no page.
        return page ? page->UpdateDataFromServer(payload, size) : -1;
    };
    SEquipWindowHooks::s_pfnRefreshEquipWindows = [](bool equipmentUpdate) {
        if (auto* ring = EquipHookDialog<KOrvanRingBarDlg>(KOrvanRingBarDlg::kKind)) ring->RefreshUI();
        // An equipment update ends here while the switch is off, after the ring bar has been
        // refreshed. Any other refresh goes on to the picker whatever the switch says.
        if (equipmentUpdate && !CSysFunctionManager::IsSwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) return;
        auto* picker = EquipHookDialog<KOrvanEquipDlg>(KOrvanEquipDlg::kKind);
        // A hidden picker is left alone, so its pictures are not refreshed by this call.
        if (picker && !picker->IsHidden()) picker->RefreshEquipedPic();
    };
    SEquipWindowHooks::s_pfnPressEquipSlot = [](int32_t slot) {
        if (auto* picker = EquipHookDialog<KOrvanEquipDlg>(KOrvanEquipDlg::kKind)) picker->SetShowMouseDown(slot);
    };
}

// The comma expression runs the installer while the constant is being initialised; the true after
// it only supplies the value.
const bool g_bEquipWindowHooksSet = (InstallEquipWindowHooks(), true);

}  // namespace
