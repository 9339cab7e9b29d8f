// The backpack window answers the character window's pages
// (base/CharacterItemHooks.h), set when the program loads.
#include "base/CharacterItemHooks.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KWindowManager.h"

namespace {

bool SetConfirmTargetSlot(uint8_t slot, uint32_t& useItemId) {
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* backpack = windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr;
    if (!backpack) return false;
    KOrvanBackpackMainDlg::SConfirmItemInfo info = backpack->GetConfirmItemInfo();
    info.byTargetSlot = slot;
    backpack->SetConfirmItemInfo(info);
    useItemId = info.dwUseItemID;
    return true;
}

const bool g_bCharacterItemHooksSet = (SCharacterItemHooks::s_pfnSetConfirmTargetSlot = &SetConfirmTargetSlot, true);

}  // namespace
