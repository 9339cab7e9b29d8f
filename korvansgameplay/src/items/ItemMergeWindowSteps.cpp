/*
 * Checks, icon updates and slot bookkeeping for the merge windows, kept as free functions that
 * hold no state between calls. A slot names its item by source, id and index, so the item is
 * looked up again in the worn equipment or the backpack whenever it is needed. Merge costs and
 * materials come from the merge manager's row for a merge id, and the gold and the counts owned
 * come from the main player. Managers, the player and the item area may be absent, and each
 * function then falls back to a plain result such as null, false or an empty text.
 */
#include "ItemMergeWindowSteps.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "items/ItemMergeManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowManager.h"

namespace ItemMergeWindowSteps {

// A worn item's id is compared again because other equipment may have been put on at that index
// since the slot was filled. The backpack lookup gets both id and index for the same purpose.
CCompItemData* MainSlotItem(const SItemOpMainSlot& slot) {
    if (slot.IsEmpty()) return nullptr;
    if (slot.bySource == eItemOpSource_Worn) {
        CCompItemData* worn = CItemOperationCycle::WornItem(slot.byIndex);
        return worn && worn->GetItemID() == slot.unItemID ? worn : nullptr;
    }
    return CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
}

// Clearing first keeps the previous item's drag data out when `drag` is null. Source, id and index
// are written after the copy, so they win over what the drag carried. The index must stay below
// 256, because the slot keeps it in eight bits. Marking comes last, when the slot already names
// the new item.
void FillMainSlot(SItemOpMainSlot& slot, uint32_t itemId, int32_t index, uint8_t source, const SDragData* drag) {
    slot.oDrag.Clear();
    if (drag) slot.oDrag = *drag;
    slot.oDrag.m_wSourceKind = source;
    slot.oDrag.m_dwItemId = itemId;
    slot.oDrag.m_wSlotIndex = uint16_t(index);
    slot.unItemID = itemId;
    slot.byIndex = uint8_t(index);
    slot.bySource = source;
    CItemOperationCycle::MarkTaken(slot, source);
}

void KeepStoneIfHeld(SItemOpSlot& stone) {
    if (stone.IsEmpty()) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    // Without an item area `last` is -1, which skips the search, so `area` is used only when it is
    // not null.
    const int32_t last = area ? area->GetLastUnemptyIndex() : -1;
    const int32_t found = last >= 0 ? area->GetPrevIndexByItemID(last, stone.unItemID) : -1;
    if (found >= 0)
        stone.byIndex = uint8_t(found);
    else
        stone = SItemOpSlot{};
}

// GetMergeData returns 0 on success; both that and a filled row are required before the price is
// read. Only the gold failure shows a message.
bool GoldSuffices(uint16_t mergeId) {
    CItemMergeManager* merges = CItemMergeManager::Exists() ? CItemMergeManager::Instance() : nullptr;
    const SItemMergeData* row = nullptr;
    if (!merges || merges->GetMergeData(mergeId, row) != 0 || !row) return false;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.CheckSufficientGoldByGoldType(int64_t(row->nPayGold), nullptr, 1,
                                                      CSysFunctionManager::SwitchValue(FO_SETMERGENPCGOLDTYPE))) {
        CItemOperationCycle::ShowMessage(2100);
        return false;
    }
    // No silver confirmation: the gold check reports the silver unchanged,
    // so such a comparison would never hold.
    return true;
}

// Without the string manager the box still opens, with an empty text, so the question can still be
// answered.
void AskConfirmation(KDialogBase* owner, MsgBoxCallBack answered, uint32_t text, uint32_t kindText) {
    KBasicString body, kind;
    if (CStringInfoManager::Exists()) {
        if (text) CStringInfoManager::Instance()->GetStringInfoData(text, body);
        if (kindText) CStringInfoManager::Instance()->GetStringInfoData(kindText, kind);
    }
    body += kind;
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&body, 24, owner, answered, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

// A null icon is accepted, so ShowMaterials can pass its whole array without testing the entries.
void ClearIcon(KItemPicture* icon) {
    if (!icon) return;
    icon->SetItemPic(KBasicString(u"NONE"), 0);
    icon->SetItemID(0);
    icon->m_wSourceIndex = 0;
    icon->ShowWindow(eShow_Hide, 0);
}

void ShowItemIcon(KItemPicture* icon, const SITEMATTR* attr, uint16_t value) {
    if (!icon || !attr) return;
    icon->SetItemPic(attr->strIconName, 1);
    icon->SetItemID(attr->unItemID);
    icon->m_wSourceIndex = value;
    icon->ShowWindow(eShow_Display, 0);
}

// The icons are cleared before any check, so a failed lookup can't leave the materials of an
// earlier merge on show.
bool ShowMaterials(KItemPicture* const* icons, int32_t count, uint16_t mergeId) {
    for (int32_t k = 0; k < count; ++k) ClearIcon(icons[k]);
    const SItemMergeData* row = nullptr;
    if (mergeId == 0 || !CItemMergeManager::Exists() || CItemMergeManager::Instance()->GetMergeData(mergeId, row) != 0 ||
        !row)
        return false;
    // The count is checked at both ends because it drives the index into `icons`, which holds only
    // `count` entries.
    if (row->nOptionCount < 0 || row->nOptionCount > count) return false;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    for (int32_t j = 0; j < row->nOptionCount; ++j) {
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(row->unzMaterialItemID[j]);
        // An unknown material ends the loop: it and the later ones stay hidden, yet the result is
        // still true. A missing icon only skips its own material.
        if (!attr) break;
        KItemPicture* icon = icons[j];
        if (!icon) continue;
        const int32_t needed = row->zwMaterialCount[j];
        // With a need of 5 and 3 owned, the icon shows 3 of 5 and is forbidden; with 8 owned it
        // shows 5 of 5 and is not. Without an item area nothing counts as owned.
        const int32_t owned = area ? area->GetTotalPushedByItemID(attr->unItemID) : 0;
        icon->SetItemPic(attr->strIconName, uint16_t(std::min(owned, needed)));
        icon->SetItemMax(uint16_t(needed));
        icon->SetItemID(attr->unItemID);
        icon->SetShowIconState(owned < needed ? KItemPicture::eIcon_Forbid : KItemPicture::eIcon_None);
        icon->ShowWindow(eShow_Display, 0);
    }
    return true;
}

// A `type` at or past `scrollTypes` skips the name lookup, so surplus list rows come out blank.
SStaticText ScrollRowCaption(int32_t type, int32_t scrollTypes) {
    KBasicString caption;
    if (type < scrollTypes) CItemMergeManager::GetMergeScrollName(type, caption);
    SStaticText record;
    record.m_strText = caption;
    record.m_strOriginal = caption;
    return record;
}

// `icons` must have four entries, though any may be null. All are hidden first, so icons of the
// previous gold type don't remain beside the new ones.
uint32_t ShowGoldIcons(KWindowBase* const* icons, int32_t type) {
    for (int32_t k = 0; k < 4; ++k)
        if (icons[k]) icons[k]->ShowWindow(eShow_Hide, 0);
    const CItemOperationCycle::SGoldPlan plan = CItemOperationCycle::GoldIconPlan(type);
    for (int32_t k = 0; k < 4; ++k)
        if (plan.abShow[k] && icons[k]) icons[k]->ShowWindow(eShow_Display, 0);
    return plan.unCaption;
}

}  // namespace ItemMergeWindowSteps
