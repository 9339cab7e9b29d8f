// The item area's answers to the item icons (base/ItemPictureHooks.h), set
// when the program loads.
#include "base/GuildHooks.h"
#include "base/ItemPictureHooks.h"
#include "base/KPlayerFace.h"
#include "character/KRolePage.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "ui/KWindowManager.h"

namespace {

// The item at `index` of a storage window's shown page of its area.
const CCompItemData* PageItem(int32_t page, int32_t pageSlots, CItemAreaMain* area, int32_t index) {
    // The upper bound keeps an index from running into the next page. With 40 slots a page, index
    // 5 on page 2 is item 85 of the area.
    if (!area || index < 0 || index >= pageSlots) return nullptr;
    CCompItemData* item = nullptr;
    if (area->GetItemByIdx(page * pageSlots + index, item) != 0) return nullptr;
    return item;
}

// Finds the item behind an icon from the kind of dialog the icon sits in. An unknown kind, a
// closed storage or an empty place gives null.
const CCompItemData* ShownItem(int32_t dialogKind, int32_t index) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (dialogKind == 256 || dialogKind == 286) {  // the character window and its extended form
        CCompItemData* worn = nullptr;
        // Icons count in display order, so the index is translated to the real doll slot first.
        if (!main || index < 0 || main.GetDollEquip(KRolePage::TransRegionView2Real(index), worn) != 100) return nullptr;
        return worn;
    }
    if ((dialogKind >= 1033 && dialogKind <= 1038) || (dialogKind >= 1060 && dialogKind <= 1064)) {
        auto* storage = windows ? windows->FindDialog<KOrvanStorageMainDlg>(KOrvanStorageMainDlg::kKind) : nullptr;
        if (!storage) return nullptr;
        // These dialog kinds share one storage dialog, which is why the page is read from it and
        // not from the asking window.
        return PageItem(int32_t(storage->m_bySwitchPage), KOrvanStorageMainDlg::kPageSlots,
                        main ? main.GetStorageArea() : nullptr, index);
    }
    if (dialogKind >= 2059 && dialogKind <= 2063) {
        int32_t page = 0, pageSlots = 0;
        if (!SGuildHooks::StorageWindowPage(page, pageSlots)) return nullptr;
        return PageItem(page, pageSlots, SGuildHooks::StorageArea(), index);
    }
    return nullptr;
}

SItemInfoLetters InfoLetters(const CCompItemData& item) {
    // The ticket and payment-unbind marks need the main player's lists and are false without one;
    // the others come from the item and its tables.
    SItemInfoLetters letters;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    letters.bUseLocked = CItemManager::GetPlayerItem_DynamicFlag(&item, 6) != 0;
    letters.bTicket = main && main.GetTimeLimitTicketData(item.nTimeLimitTicketIdx);
    letters.bUnbind = main && main.GetPaymentUnbindData(item.nPaymentUnbindIdx);
    letters.bIdentified = item.GetSPlayerItemIdentifyFlag() != 0;
    const SEQUIPMENTATTR* equipment = nullptr;
    // Asked only for items with an equipment row, since ordinary items would otherwise be marked
    // as empty equipment too.
    letters.bEquipEmpty = CItemManager::Exists() &&
                          CItemManager::Instance()->GetEquipmentData(item.GetItemID(), equipment) == 0 &&
                          item.IsEquipInfoEmpty();
    letters.bEverUnbind = CItemManager::GetPlayerItem_DynamicFlag(&item, 1) != 0;
    letters.bHasUID = !item.IsUIDEmpty();
    return letters;
}

// The constant exists for its initialiser, which stores both function pointers while the program
// loads; no other code has to call a setup function.
const bool g_bItemPictureHooksSet =
    (SItemPictureHooks::s_pfnShownItem = ShownItem, SItemPictureHooks::s_pfnInfoLetters = InfoLetters, true);

}  // namespace
