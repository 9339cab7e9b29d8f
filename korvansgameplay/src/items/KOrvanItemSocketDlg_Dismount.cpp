// The stone dismount window as a window (803, items/KOrvanItemMountDlg.h):
// children by order, the equipment in and out, the socket choice, the
// pliers icon, agree, the box, texts, tips and drawing. The checks, the
// request and the reset are in KOrvanItemSocketDlg_Work.cpp.
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KTimeBar.h"

namespace DismountWindow {

constexpr int32_t kLogCategory = 13;

// A stone counts only if the item is not reported empty and the search finds a socket; -1 is the
// search's answer for none.
bool HoldsStone(const CCompItemData* item) {
    return item && !item->IsMountStoneEmpty() && item->FindFirstMountStone() != -1;
}

}  // namespace DismountWindow

// The layout's order must match these positions: the name at 0, four plain children at 1 to 4, the
// trigger, buttons, icons and bar at 5 to 11, the socket pictures from 12 and the auto-put box at
// 18.
void KOrvanItemDismountDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    // Each return ends only the binding; the steps after the lambda run in any case, with the
    // members from the first missing child onwards not bound.
    [&] {
        if (!(m_pNameLabel = child(0))) return;
        if (auto* label = dynamic_cast<KLabel*>(m_pNameLabel); label && !KSystemConfig::IsEnglishRegionLoaded())
            label->SetLabelWidth(500);
        // Children 2 to 4 are not kept, but they must exist because the later positions count
        // them.
        for (int32_t k = 1; k < 5; ++k)
            if (!child(k)) return;
        // The first of the four skipped children lends its picture to the
        // slot frames.
        m_pSlotFrame = child(1);
        m_pSlotFrame->ShowWindow(eShow_Hide, 0);
        if (!BindGuideTrigger(child(5), m_pGuideTrigger, kGuideType)) return;
        if (!(m_apBusyButton[0] = dynamic_cast<KButtonBase*>(child(6)))) return;
        if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(child(7)))) return;
        if (!(m_apBusyButton[1] = dynamic_cast<KButtonBase*>(child(8)))) return;
        if (!(m_pEquipIcon = dynamic_cast<KItemPicture*>(child(9)))) return;
        // The sub ids set on the icons are what DragSlot, ChooseSocket and QueryTipData tell the
        // pictures apart by.
        m_pEquipIcon->SetItemIndex(kEquipSubId);
        if (!(m_pPliersIcon = dynamic_cast<KItemPicture*>(child(10)))) return;
        m_pPliersIcon->SetItemIndex(kPliersSubId);
        if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(child(11)))) return;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        if (!BindSocketPictures(12)) return;
        m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(child(18));
    }();
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, DismountWindow::kLogCategory,
                                            u"KOrvanItemDismountDlg::InitWindow() %d of %d children\n", n, kChildren);
    // Comes after the binding because the cycle receives the bar and buttons found there.
    m_Cycle.Bind(this, u"KOrvanItemDismountDlg", m_pTimeBar, m_pAgreeButton, m_apBusyButton[0], m_apBusyButton[1]);
    // In this window the pliers are the slot tied to the auto-put box, as the lucky stone is in
    // the mount window.
    SItemOpSlot* slot = &m_oPliers;
    SetUpAutoPutBoxes(&m_pAutoPut, &slot, &kGuideType, 1, &m_pGuideTrigger, 1);
    m_apFramed[0] = m_pEquipIcon;
    // With auto-put on, UpdatePliersIcon keeps this icon cleared, so it gets no frame either.
    m_apFramed[1] = m_Cycle.AutoPutOn() ? nullptr : m_pPliersIcon;
    ClearData();
    K_GUARD_END(u"KOrvanItemDismountDlg::InitWindow")
}

// The base runs first and its result is what the caller gets. On showing, the pliers are searched
// again, since the backpack may have changed while the window was hidden.
int KOrvanItemDismountDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanItemSocketDlgBase::OnShowWindow(shown);
    if (shown) {
        UpdatePliersIcon();
        UpdateEquipHole();
    }
    return result;
    K_GUARD_END(u"KOrvanItemDismountDlg::OnShowWindow")
}

// ---- the equipment in and out ----

int32_t KOrvanItemDismountDlg::PutIn(uint32_t itemId, int32_t index, bool byDrop) {
    // 0 is returned only when the cycle refuses. Later rejections return 1 just as success does,
    // so the result does not tell whether the item went in.
    K_GUARD_BEGIN
    if (m_Cycle.Refused(byDrop ? u"OnDrop" : u"OnItemDismountByItemDlg")) return 0;
    const SITEMATTR* attr = nullptr;
    CCompItemData* item = m_Cycle.CheckPutIn(itemId, index, eItemOpSource_Backpack, true, byDrop, &attr);
    // Class 116 is the last one accepted. DockIcon uses the same limit, and the two have to be
    // changed together.
    if (!item || !attr || attr->wClassify > 116) return 1;
    if (!DismountWindow::HoldsStone(item)) {
        CItemOperationCycle::ShowMessage(19375);
        return 1;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // This test is for the path without a drop; a dropped item skips it, and CheckPutIn is told
    // about the drop as well.
    if (!byDrop && main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
        return 1;
    }
    // The old equipment goes back only after the new item has passed every check, so a rejected
    // item leaves the window as it was. With auto-put on, ClearData also drops the pliers and the
    // stone choice; it must run before PutInto, or it would wipe the new item.
    CItemOperationCycle::GiveBack(m_oOriginEquip);
    m_oOriginEquip = SItemOpSlot{};
    if (m_Cycle.AutoPutOn()) ClearData();
    CItemOperationCycle::PutInto(m_oOriginEquip, itemId, index);
    return 1;
    K_GUARD_END(u"KOrvanItemDismountDlg::PutIn")
}

void KOrvanItemDismountDlg::TakeOutEquip() {
    K_GUARD_BEGIN
    if (m_oOriginEquip.IsEmpty()) return;
    // GiveBack needs the id and index, so it comes before the slot is emptied. ClearData takes the
    // pliers and the stone choice along; without auto-put only the equipment slot is reset.
    CItemOperationCycle::GiveBack(m_oOriginEquip);
    if (m_Cycle.AutoPutOn())
        ClearData();
    else
        m_oOriginEquip = SItemOpSlot{};
    // These are the steps of RefreshAll in the same order, written out; a step added there does
    // not reach this method.
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateEquipHole();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemDismountDlg::TakeOutEquip")
}

const SItemOpSlot* KOrvanItemDismountDlg::DragSlot(int32_t element) const {
    // Only the equipment can be dragged out; the pliers and the sockets give null.
    K_GUARD_BEGIN
    return element == kEquipSubId ? &m_oOriginEquip : nullptr;
    K_GUARD_END(u"KOrvanItemDismountDlg::DragSlot")
}

KItemPicture* KOrvanItemDismountDlg::DockIcon(const SITEMATTR& attr) const {
    // The limit is inclusive: class 116 docks at the equipment icon, 117 nowhere.
    K_GUARD_BEGIN
    return attr.wClassify <= 116 ? m_pEquipIcon : nullptr;
    K_GUARD_END(u"KOrvanItemDismountDlg::DockIcon")
}

// ---- commands ----

void KOrvanItemDismountDlg::ChooseSocket(int32_t subId) {
    // The stone id is cleared first, so without equipment no stone stays chosen and AgreeReady
    // gives false.
    K_GUARD_BEGIN
    m_wStoneID = 0;
    // Any item picture's click moves the choice: the equipment and pliers
    // icons (sub ids 0 and 1) name no socket, so no socket stays marked
    // while agree waits for one.
    if (CCompItemData* equip = EquipAtIndex()) {
        // The index counts from the first socket picture. If that one had sub id 2, a click on 4
        // would choose socket 2, and a click on the equipment icon, 0, would give -2.
        m_nSocketIndex = subId - FirstSocketSubId();
        m_wStoneID = equip->GetMountStone_StoneID(m_nSocketIndex);
    }
    RefreshAll();
    K_GUARD_END(u"KOrvanItemDismountDlg::ChooseSocket")
}

bool KOrvanItemDismountDlg::OnOwnCommand(uint32_t event, uint32_t sub, intptr_t param) {
    K_GUARD_BEGIN
    switch (event) {
        case 1:
            // The choice is taken while busy too: the full bar checks it again.
            if (sub == 7) ChooseSocket(int32_t(param & 0xFFFF));
            return true;
        case 7:
            if (m_Cycle.AutoPutOn()) {
                const SItemOpSlot choice = BoxChoice(m_pAutoPut);
                // An empty choice zeroes the item id alone and leaves the index, as
                // CheckAutoPutItem does for an unticked box.
                if (choice.unItemID != 0)
                    m_oPliers = choice;
                else
                    m_oPliers.unItemID = 0;
                // Updating the button is enough: the cost is a constant and the pliers icon is
                // cleared with auto-put on.
                UpdateBtnState();
            }
            return true;
        case 58:
            // The guide opens only with auto-put off and no pliers in the slot.
            if (!m_Cycle.AutoPutOn() && m_oPliers.IsEmpty() && CItemFunctionManager::Exists())
                CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param & 0xFFFF));
            return true;
        default: return false;
    }
    K_GUARD_END(u"KOrvanItemDismountDlg::OnOwnCommand")
}

// ---- agree ----

int32_t KOrvanItemDismountDlg::CheckAutoPutItem() {
    // Gives -1 only for a ticked box without a selected item, after showing a message. An unticked
    // box empties the pliers slot and still returns 0.
    K_GUARD_BEGIN
    if (!m_Cycle.AutoPutOn()) return 0;
    const bool ticked = m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck() != 0;
    if (!ticked) {
        m_oPliers.unItemID = 0;
        return 0;
    }
    uint32_t id = 0;
    uint8_t index = 0;
    m_pAutoPut->GetTheSelectItemIDAndIndex(id, index);
    if (id == 0) {
        CItemOperationCycle::ShowMessage(19377);
        return -1;
    }
    // Overwrites the earlier choice with what the box has selected now. The index comes first in
    // the slot, the reverse of the order in which the box fills its two arguments.
    m_oPliers = SItemOpSlot{index, id};
    return 0;
    K_GUARD_END(u"KOrvanItemDismountDlg::CheckAutoPutItem")
}

// ---- icons, buttons, texts ----

void KOrvanItemDismountDlg::RefreshAll() {
    // The pliers icon is not among these steps; it needs its own call of UpdatePliersIcon.
    K_GUARD_BEGIN
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateEquipHole();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemDismountDlg::RefreshAll")
}

void KOrvanItemDismountDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    m_Cycle.UpdateAutoPutBoxes(!m_oOriginEquip.IsEmpty());
    K_GUARD_END(u"KOrvanItemDismountDlg::UpdateAutoPutItem")
}

void KOrvanItemDismountDlg::UpdatePliersIcon() {
    K_GUARD_BEGIN
    if (m_Cycle.AutoPutOn()) {
        ClearIcon(m_pPliersIcon);
        return;
    }
    // Without a backpack the icon and the tip stay as they are instead of being cleared.
    if (!CItemOperationCycle::Backpack()) return;
    // The slot and the count are read only after FindPliers has reported success.
    if (FindPliers())
        ShowIcon(m_pPliersIcon, CItemOperationCycle::ItemRow(m_oPliers.unItemID), m_byPliersCount);
    else
        ClearIcon(m_pPliersIcon);
    UpdateTriggerTip();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemDismountDlg::UpdatePliersIcon")
}

// Agree needs pliers, a chosen socket that gave a stone id other than 0, and equipment that
// CheckDismountEquipment passes with 0 for exactly this stone and socket. The equipment is tested
// for null before it is handed on.
bool KOrvanItemDismountDlg::AgreeReady() const {
    K_GUARD_BEGIN
    CCompItemData* equip = EquipAtIndex();
    return !m_oPliers.IsEmpty() && m_wStoneID != 0 && equip &&
           CItemMountManager::CheckDismountEquipment(equip, m_wStoneID, m_nSocketIndex) == 0;
    K_GUARD_END(u"KOrvanItemDismountDlg::AgreeReady")
}

void KOrvanItemDismountDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    BeginRenderTexts(false);
    // The cost is a constant, so it shows even while no equipment is in.
    m_strCost.sprintf(u"%lld", static_cast<long long>(kCost));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemDismountDlg::UpdateRenderString")
}

void KOrvanItemDismountDlg::UpdateEquipHole() {
    K_GUARD_BEGIN
    // The picture of the chosen socket is drawn pressed while it shows a
    // stone. The socket index outlives the stone choice (the answer's reset
    // and ClearData clear only the stone id), so after a refused removal
    // the socket stays marked while agree waits for a new click.
    m_nPressedSocket = m_nSocketIndex;
    // Has to follow the assignment above, so that the base works with the new choice.
    KOrvanItemSocketDlgBase::UpdateEquipHole();
    K_GUARD_END(u"KOrvanItemDismountDlg::UpdateEquipHole")
}

// ---- tips ----

int KOrvanItemDismountDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    if (hovered && hovered == m_pGuideTrigger) return GuideTipData(kGuideType, data);
    if (index == kEquipSubId) return SlotTipData(m_oOriginEquip, true, data);
    // With auto-put on the pliers have no icon to explain, so 1 is returned without tip data.
    if (index == kPliersSubId) return m_Cycle.AutoPutOn() ? 1 : SlotTipData(m_oPliers, false, data);
    return SocketTipAt(index, data);
    K_GUARD_END(u"KOrvanItemDismountDlg::QueryTipData")
}

// ---- drawing ----

void KOrvanItemDismountDlg::DrawTexts(uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    // Without a renderer the cost and the money are skipped along with the title.
    if (!renderer) return;
    if (!m_strTitle.IsEmpty()) {
        // The title takes the alpha passed in, so it fades together with the window.
        const KColor white{alpha, 255, 255, 255};
        renderer->DrawText(29, 63, m_strTitle.c_str(), &white, 0, 1, 14);
    }
    DrawCostAndMoney();
    K_GUARD_END(u"KOrvanItemDismountDlg::DrawTexts")
}
