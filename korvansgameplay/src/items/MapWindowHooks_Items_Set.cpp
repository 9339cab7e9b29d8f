// The item area's answers to the map windows (base/MapWindowHooks.h): the
// worn equipment's damage and the backpack's pages before the stall opens,
// set when the program loads.
#include "base/EmotionWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/MapWindowHooks.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KWindowManager.h"

namespace {

int32_t HookEquipDamage(int32_t slot) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return -1;
    CCompItemData* record = nullptr;
    if (player.GetDollEquip(slot, record) != 100 || !record) return -1;
    return CItemManager::Exists() ? CItemManager::Instance()->GetEquipPicShowType(record) : 0;
}

const bool g_bMapWindowItemHooksSet =
    (SMapWindowHooks::s_pfnEquipDamageKind = &HookEquipDamage,
     SMapWindowHooks::s_pfnPrepareStall =
         [] {
             if (!KWindowManager::Exists()) return;
             if (auto* backpack = KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind))
                 backpack->ReceiveAllAlonePage();
             SEmotionWindowHooks::OnStallFunc();
         },
     true);

}  // namespace
