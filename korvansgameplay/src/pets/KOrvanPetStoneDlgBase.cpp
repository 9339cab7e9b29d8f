// KOrvanPetStoneDlgBase: the evolution stones the pet evolution windows share.
#include "pets/KOrvanPetStoneDlgBase.h"

#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "base/SysFunctionManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pets/KOrvanPetEvolutionDlg.h"
#include "pets/PetManager.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTriggerTipWindow.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetStoneDlgBase, KDialogBase, 0)

void KOrvanPetStoneDlgBase::class_PropertiesSetup() {}

// The first two children are the guide tips, and the two stone pictures follow each other from
// firstPicture. A missing child or one of another class becomes null, which the other methods
// allow for. m_anStoneSubId must be set before this call, as the pictures take their index from
// it.
void KOrvanPetStoneDlgBase::BindStoneWindows(int32_t firstPicture) {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    for (int32_t i = 0; i < 2; ++i) {
        m_apGuide[i] = i < count ? dynamic_cast<KOrvanTriggerTipWindow*>(m_vecChild[i]) : nullptr;
        if (m_apGuide[i]) {
            m_apGuide[i]->ShowWindow(eShow_Hide, 0);
            m_apGuide[i]->m_bClickable = 1;
            // The value is the stone's number, 0 or 1, the same numbering OnStoneCommand uses for
            // a click on a guide.
            m_apGuide[i]->m_nCommandValue = i;
        }
    }
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t at = firstPicture + i;
        m_apStonePic[i] = at < count ? dynamic_cast<KItemPicture*>(m_vecChild[at]) : nullptr;
        if (m_apStonePic[i]) m_apStonePic[i]->m_nIndex = m_anStoneSubId[i];
    }
    K_GUARD_END(u"KOrvanPetStoneDlgBase::BindStoneWindows")
}

// Empties both slots and redraws them. The backpack's drag counts are not touched here; PutStone
// and OnDropped are the ones that change them.
void KOrvanPetStoneDlgBase::CleanStoneData() {
    K_GUARD_BEGIN
    m_oOriginAssureValueStone = SPetItemSlot{};
    m_oDevineBeastStone = SPetItemSlot{};
    UpdateStoneIcon();
    K_GUARD_END(u"KOrvanPetStoneDlgBase::CleanStoneData")
}

void KOrvanPetStoneDlgBase::ShowStonePictures() {
    K_GUARD_BEGIN
    const SPetSlotPicture slots[2] = {{m_oOriginAssureValueStone, m_apStonePic[0], u"m_oOriginAssureValueStone"},
                                      {m_oDevineBeastStone, m_apStonePic[1], u"m_oDevineBeastStone"}};
    ShowPetSlotPictures(slots);
    // The guides are set from the hidden state of the pictures, so this has to follow the picture
    // update.
    UpdateTriggerTip();
    K_GUARD_END(u"KOrvanPetStoneDlgBase::ShowStonePictures")
}

// A guide shows only while its picture exists and is hidden, so tip and stone do not appear
// together. A null picture keeps its guide hidden.
void KOrvanPetStoneDlgBase::UpdateTriggerTip() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 2; ++i)
        if (m_apGuide[i])
            m_apGuide[i]->ShowWindow(m_apStonePic[i] && m_apStonePic[i]->IsHidden() ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanPetStoneDlgBase::UpdateTriggerTip")
}

// Puts a backpack item into the slot named by subId. Every test runs before the first change, so a
// false return leaves both slots and the drag counts as they were.
bool KOrvanPetStoneDlgBase::PutStone(int32_t subId, uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    if (!StonePetChosen()) {
        KOrvanPetEvolutionDlg::Message(21006);
        return false;
    }
    const bool first = subId == m_anStoneSubId[0];
    if (!first && subId != m_anStoneSubId[1]) return false;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    // The item must have a data row and must lie at exactly this backpack index under this id; a
    // stale index is refused.
    if (!attr || !backpack || !CItemOperationCycle::BackpackItem(itemId, index)) return false;
    if (attr->wClassify != (first ? kFirstStoneClass : kSecondStoneClass)) return false;
    // The second stone is accepted only if the chosen pet's evolution record names an item.
    if (!first) {
        const SPetEvoData* record = StonePetRecord();
        if (!record || record->nEvoItem == 0) return false;
    }
    SPetItemSlot& slot = first ? m_oOriginAssureValueStone : m_oDevineBeastStone;
    // The old stone's count is given back before the slot is overwritten, since the slot holds the
    // only id and index to return it with. Putting the same stone in again gives -1 and then +1,
    // so its count does not grow.
    if (!slot.IsEmpty()) backpack->SetDragCount(slot.unItemID, slot.nIndex, -1);
    slot = SPetItemSlot{index, itemId};
    backpack->SetDragCount(itemId, index, 1);
    UpdateStoneIcon();
    RefreshUI();
    return true;
    K_GUARD_END(u"KOrvanPetStoneDlgBase::PutStone")
}

int KOrvanPetStoneDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !StonesByHand() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    // The item's class picks the picture, so a stone docks only on the slot whose class PutStone
    // would accept.
    if (attr->wClassify == kFirstStoneClass) return CItemOperationCycle::DockOnIcon(m_apStonePic[0], dock);
    if (attr->wClassify == kSecondStoneClass) return CItemOperationCycle::DockOnIcon(m_apStonePic[1], dock);
    return 0;
    K_GUARD_END(u"KOrvanPetStoneDlgBase::AskDragDock")
}

// Returns 0 only when the window is hidden or there is no drag data. A drop that is refused or
// misses both pictures still returns 1.
int KOrvanPetStoneDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    if (!StonesByHand() || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    // The test comes before the search for a slot, so the message appears even if the drop hit
    // neither picture.
    if (!StonePetChosen()) {
        KOrvanPetEvolutionDlg::Message(21006);
        return 1;
    }
    // The slot under the cursor takes the stone; PutStone checks its class.
    for (int32_t i = 0; i < 2; ++i)
        if (CItemOperationCycle::DockOnIcon(m_apStonePic[i], nullptr)) {
            PutStone(m_anStoneSubId[i], data->m_dwItemId, int32_t(data->m_wSlotIndex));
            break;
        }
    return 1;
    K_GUARD_END(u"KOrvanPetStoneDlgBase::OnDrop")
}

// Returns 0 with a tip and 1 without. The caller gets a pointer to the member m_TipData, whose
// content is cleared by the next query.
int KOrvanPetStoneDlgBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t*, int32_t*,
                                        int32_t index) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (index != -1 || !hovered || !CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) return 1;
    // The position of the hovered guide is also the guide type to look up; any other window gives
    // -1 and no tip.
    const int32_t guideType = hovered == m_apGuide[0] ? 0 : hovered == m_apGuide[1] ? 1 : -1;
    SIBITEMGUIDEINFO* guide = nullptr;
    if (guideType < 0 || !CItemFunctionManager::Exists() ||
        CItemFunctionManager::Instance()->GetIBItemGuideInfo(guideType, guide) != 0 || !guide)
        return 1;
    m_TipData.AddNewLineTipString(uint32_t(guide->nTextID), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanPetStoneDlgBase::QueryTipData")
}

// Describes the stone in the given slot for a drag out of this window. The slot's sub id travels
// in m_wSlotIndex, and OnDropped uses it to find the slot again.
int KOrvanPetStoneDlgBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !StonesByHand() || !data) return 0;
    const SPetItemSlot* slot = element == m_anStoneSubId[0]   ? &m_oOriginAssureValueStone
                               : element == m_anStoneSubId[1] ? &m_oDevineBeastStone
                                                              : nullptr;
    if (!slot || slot->IsEmpty()) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot->unItemID);
    data->m_wDragType = 1;
    data->m_wSourceKind = 26;
    data->m_dwItemId = slot->unItemID;
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    if (attr) data->m_strPicName = attr->strIconName;
    // Without an item row the drag is refused, although the other fields have been filled by then.
    return attr ? 1 : 0;
    K_GUARD_END(u"KOrvanPetStoneDlgBase::AskDragData")
}

void KOrvanPetStoneDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !StonesByHand() || !data || MouseCursorInWindow(point.x, point.y)) return;
    SPetItemSlot* slot = nullptr;
    // Sub id and item id must both match, so a slot whose stone has changed since the drag began
    // is not emptied.
    if (data->m_wSlotIndex == m_anStoneSubId[0] && data->m_dwItemId == m_oOriginAssureValueStone.unItemID)
        slot = &m_oOriginAssureValueStone;
    else if (data->m_wSlotIndex == m_anStoneSubId[1] && data->m_dwItemId == m_oDevineBeastStone.unItemID)
        slot = &m_oDevineBeastStone;
    if (!slot) return;
    // The count is returned first, while the slot still holds the id and index it belongs to.
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(slot->unItemID, slot->nIndex, -1);
    *slot = SPetItemSlot{};
    UpdateStoneIcon();
    RefreshUI();
    K_GUARD_END(u"KOrvanPetStoneDlgBase::OnDropped")
}

// Returns true when the command was used up here and false when the caller still has to handle it.
// The parameters of the evolve and close buttons are passed in, so each window can number its own.
bool KOrvanPetStoneDlgBase::OnStoneCommand(uint32_t word, intptr_t param, int32_t evolveParam, int32_t closeParam) {
    K_GUARD_BEGIN
    if (word == eCmd_LDBClick && StonesByHand()) {
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->EnableSeparateIBGuideTime();
        return true;
    }
    if (word == KOrvanTriggerTipWindow::kClickCommand && (param == 0 || param == 1)) {
        // The guide is triggered only for an empty slot, but a click on a filled one is still
        // reported as handled.
        const bool empty = param == 0 ? m_oOriginAssureValueStone.IsEmpty() : m_oDevineBeastStone.IsEmpty();
        if (empty && CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return true;
    }
    if (word == eCmd_LClick && param == evolveParam) {
        OnPetEvolution();
        return true;
    }
    if (word == eCmd_LClick && param == closeParam) {
        OnCancel();
        return true;
    }
    return false;
    K_GUARD_END(u"KOrvanPetStoneDlgBase::OnStoneCommand")
}

void KOrvanPetStoneDlgBase::AttachBackpack(bool shown) {
    K_GUARD_BEGIN
    KOrvanPetEvolutionDlg::ShowBackpackBeside(shown);
    // Hiding the backpack also empties the stone slots, which refer to items by backpack index;
    // showing it leaves them alone.
    if (!shown) CleanStoneData();
    K_GUARD_END(u"KOrvanPetStoneDlgBase::AttachBackpack")
}
