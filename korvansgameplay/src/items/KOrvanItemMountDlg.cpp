// The stone mount window as a window (800, items/KOrvanItemMountDlg.h):
// children by order, putting items in and taking them out, drags, agree,
// the box, icons, texts, tips and drawing. The slot rules, the request and
// the resets are in KOrvanItemSocketDlg_Work.cpp.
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
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"

namespace MountWindow {

constexpr int32_t kLogCategory = 13;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// The text stays empty when the string manager does not exist, so callers can pass the result on
// without a check of their own.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Looks the item up by id and index together: a slot that is filled, but for which the backpack no
// longer yields an item, counts as not found.
bool SlotFound(const SItemOpSlot& slot) {
    return !slot.IsEmpty() && CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex) != nullptr;
}

}  // namespace MountWindow

// Children are taken by their position, so the layout's order must match the numbers below: single
// ones at 0 to 2, a run from 3, single ones at 25 to 30, the socket pictures from 31 and the
// auto-put box at 37.
void KOrvanItemMountDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // A position past the last child gives null, so a short layout ends the binding instead of
    // reading beyond the array.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    // The lambda is called on the spot so that its returns leave only the binding. After the first
    // missing child the later members are not bound, but the warning, the cycle's Bind and
    // ClearData still run; this is why code after it tests the pictures and captions for null.
    [&] {
        if (!(m_pNameLabel = child(0))) return;
        if (!(m_pRateHidden = child(1))) return;
        if (MountWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pRateHidden->ShowWindow(eShow_Hide, 0);
        if (!BindGuideTrigger(child(2), m_pGuideTrigger, kGuideType)) return;
        if (!BindStoneWindowRun(3, m_apRow, m_pStoneIcon)) return;
        // This icon is used without a null test, so the line has to stay behind the success of
        // BindStoneWindowRun.
        m_pAntiDestroyIcon->ShowWindow(eShow_Hide, 0);
        if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(child(25)))) return;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        if (!(m_pTitleLabel = child(26))) return;
        for (int32_t k = 0; k < 2; ++k)
            if (!(m_apCaption[k] = child(27 + k))) return;
        if (!(m_pGoldCaption = child(29))) return;
        if (!(m_pSlotFrame = child(30))) return;
        m_pSlotFrame->ShowWindow(eShow_Hide, 0);
        if (!BindSocketPictures(31)) return;
        m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(child(37));
    }();
    // Compares the number of children only; a child of the wrong type ends the binding above
    // without this line in the log.
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, MountWindow::kLogCategory,
                                            u"KOrvanItemMountDlg::InitWindow() %d of %d children\n", n, kChildren);
    // Has to follow the binding, because it hands the cycle the bar and the buttons found there.
    m_Cycle.Bind(this, u"KOrvanItemMountDlg", m_pTimeBar, m_pAgreeButton, m_apBusyButton[0], m_apBusyButton[1]);
    SItemOpSlot* slot = &m_oLuckyStone;
    // The box, its slot and its guide type are passed as arrays of one entry each, which ties the
    // lucky stone slot to the single box.
    SetUpAutoPutBoxes(&m_pAutoPut, &slot, &kGuideType, 1, &m_pGuideTrigger, 1);
    // With auto-put on, the lucky stone is chosen in the box, so the window takes another
    // background and the stone icon moves to a new place.
    if (m_Cycle.AutoPutOn()) {
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(u"INLAY.INLAY002CN"));
        if (m_pStoneIcon) m_pStoneIcon->MoveTo(42, 178, 0);
    }
    m_apFramed[0] = m_pEquipIcon;
    m_apFramed[1] = m_pStoneIcon;
    // The lucky icon gets no frame with auto-put on, in step with UpdateLuckyStoneIcon, which
    // keeps it cleared then.
    m_apFramed[2] = m_Cycle.AutoPutOn() ? nullptr : m_pLuckyIcon;
    UpdateFixRenderString();
    ClearData();
    K_GUARD_END(u"KOrvanItemMountDlg::InitWindow")
}

// ---- putting items in, taking them out ----

void KOrvanItemMountDlg::TakeOutSlot(int32_t subId) {
    K_GUARD_BEGIN
    switch (subId) {
        case kStoneSubId:
            // A false result means there is nothing to redraw, so the refresh at the end is
            // skipped.
            if (!CItemOperationCycle::TakeOut(m_oMountStone)) return;
            break;
        case kEquipSubId:
            if (m_oOriginEquip.IsEmpty()) return;
            // The item goes back before the slot is emptied, because the slot holds the id and
            // index that name it. With auto-put on, the mount stone leaves together with the
            // equipment and ClearData resets the window; with it off, only the equipment slot is
            // emptied and the stones stay in.
            CItemOperationCycle::GiveBack(m_oOriginEquip);
            if (m_Cycle.AutoPutOn()) {
                CItemOperationCycle::GiveBack(m_oMountStone);
                ClearData();
            } else {
                m_oOriginEquip = SItemOpSlot{};
            }
            m_nListChoice = kNoChoice;
            break;
        case kLuckySubId:
            if (!CItemOperationCycle::TakeOut(m_oLuckyStone)) return;
            break;
        case kAntiDestroySubId:
            CItemOperationCycle::TakeOut(m_oAntiDestroyStone);
            // Leaves without RefreshAll; the icon for this stone is hidden in InitWindow.
            return;
        default: return;
    }
    RefreshAll();
    K_GUARD_END(u"KOrvanItemMountDlg::TakeOutSlot")
}

// The pointer leads to the member itself, so its content changes as soon as the slot is refilled
// or emptied. Elements other than these four, socket pictures included, give null.
const SItemOpSlot* KOrvanItemMountDlg::DragSlot(int32_t element) const {
    K_GUARD_BEGIN
    return element == kEquipSubId        ? &m_oOriginEquip
           : element == kLuckySubId       ? &m_oLuckyStone
           : element == kAntiDestroySubId ? &m_oAntiDestroyStone
           : element == kStoneSubId       ? &m_oMountStone
                                          : nullptr;
    K_GUARD_END(u"KOrvanItemMountDlg::DragSlot")
}

// ---- commands ----

bool KOrvanItemMountDlg::OnOwnCommand(uint32_t event, uint32_t, intptr_t param) {
    // True means the event belongs to this window, even where a case changed nothing; false is
    // kept for events without a case here.
    K_GUARD_BEGIN
    switch (event) {
        case 7:
            if (m_Cycle.AutoPutOn()) {
                // The texts are rebuilt along with the slot because the rate in UpdateRenderString
                // counts in LuckyRaise.
                m_oLuckyStone = BoxChoice(m_pAutoPut);
                UpdateMaterialIcon();
                UpdateRenderString();
            }
            return true;
        case 20:
            // While the cycle refuses, the earlier list choice stays in force.
            if (m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_ItemMergeName TimeBar SKIP!!")) return true;
            // The choice sits in the low 16 bits: a param of 0x00020005 gives 5.
            m_nListChoice = int32_t(param & 0xFFFF);
            return true;
        case 58:
            if (m_oLuckyStone.IsEmpty() && CItemFunctionManager::Exists())
                CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param & 0xFFFF));
            return true;
        default: return false;
    }
    K_GUARD_END(u"KOrvanItemMountDlg::OnOwnCommand")
}

// ---- agree ----

int32_t KOrvanItemMountDlg::CheckAutoPutItem() {
    K_GUARD_BEGIN
    if (!m_Cycle.AutoPutOn()) return 0;
    // The cycle's result is passed on unchanged; with auto-put off there are no box choices to
    // take and the answer is 0.
    return m_Cycle.TakeBoxChoices();
    K_GUARD_END(u"KOrvanItemMountDlg::CheckAutoPutItem")
}

// ---- icons, buttons, texts ----

void KOrvanItemMountDlg::RefreshAll() {
    // The order matters: UpdateAutoPutItem can replace m_oLuckyStone, so it runs ahead of the
    // steps that read it. UpdateRenderString is needed here although UpdateLuckyStoneIcon calls it
    // too, since that method returns early with auto-put on.
    K_GUARD_BEGIN
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateLuckyStoneIcon();
    UpdateMaterialIcon();
    UpdateEquipHole();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemMountDlg::RefreshAll")
}

void KOrvanItemMountDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    m_Cycle.UpdateAutoPutBoxes(!m_oOriginEquip.IsEmpty());
    // Only a slot already in use follows the box; an empty one stays empty until event 7 brings a
    // choice.
    if (!m_Cycle.AutoPutOn() || m_oLuckyStone.IsEmpty()) return;
    uint32_t id = 0;
    uint8_t index = 0;
    m_pAutoPut->GetTheSelectItemIDAndIndex(id, index);
    // An id of 0 means the box has nothing selected, and the slot then keeps its content.
    if (id != 0) m_oLuckyStone = SItemOpSlot{index, id};
    K_GUARD_END(u"KOrvanItemMountDlg::UpdateAutoPutItem")
}

// The count shown is fixed at 1, not the size of the stack, unlike the lucky stone's icon.
void KOrvanItemMountDlg::UpdateMaterialIcon() {
    K_GUARD_BEGIN
    ShowIcon(m_pStoneIcon, CItemOperationCycle::ItemRow(m_oMountStone.unItemID), 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMountDlg::UpdateMaterialIcon")
}

void KOrvanItemMountDlg::UpdateLuckyStoneIcon() {
    K_GUARD_BEGIN
    if (m_Cycle.AutoPutOn()) {
        // The box stands in for the icon here, so the trigger tip and the texts are left alone as
        // well.
        ClearIcon(m_pLuckyIcon);
        return;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    SPLAYERITEM head;
    // The icon shows only for a row of class 500 whose argument 1 is 1, and only while the
    // backpack still has the item under this id and index. Otherwise just the icon is cleared; the
    // slot keeps its content. The row and the player are tested before they are used, so the order
    // of the conditions must stay.
    if (attr && attr->wClassify == 500 && attr->GetArgument(1) == 1 && main && main.GetItemAreaMain() &&
        main.GetItemAreaMain()->GetItemByIDIndex_ITEM(m_oLuckyStone.unItemID, m_oLuckyStone.byIndex, head) ==
            CItemAreaMain::kFound)
        ShowIcon(m_pLuckyIcon, attr, uint16_t(head.GetCount()));
    else
        ClearIcon(m_pLuckyIcon);
    UpdateTriggerTip();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMountDlg::UpdateLuckyStoneIcon")
}

// Needs equipment, a mount stone that is still in the backpack, and a 0 from CheckMountEquipment,
// which is its passing result. Whether the stone fits the equipment is not decided here;
// UpdateRenderString tests that for the rate.
bool KOrvanItemMountDlg::AgreeReady() const {
    K_GUARD_BEGIN
    CCompItemData* equip = EquipAtIndex();
    return equip && MountWindow::SlotFound(m_oMountStone) && CItemMountManager::CheckMountEquipment(equip) == 0;
    K_GUARD_END(u"KOrvanItemMountDlg::AgreeReady")
}

void KOrvanItemMountDlg::UpdateFixRenderString() {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    if (m_apCaption[0]) m_apCaption[0]->SetStaticText(MountWindow::Text(19309), 0);
    if (m_apCaption[1]) m_apCaption[1]->SetStaticText(MountWindow::Text(19310), 0);
    auto* gold = dynamic_cast<KLabel*>(m_pGoldCaption);
    // In the rate form the caption is not set here: UpdateRenderString writes m_strRate into it.
    // English regions get a label of 185 for the rate and 66 for the plain caption.
    if (MountWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) {
        m_strRate = MountWindow::Text(51817);
        if (gold && english) gold->SetLabelWidth(185);
    } else {
        if (m_pGoldCaption) m_pGoldCaption->SetStaticText(MountWindow::Text(15908), 0);
        if (gold && english) gold->SetLabelWidth(66);
    }
    m_strEquipCaption = MountWindow::Text(15902);
    m_strStoneCaption = MountWindow::Text(19308);
    K_GUARD_END(u"KOrvanItemMountDlg::UpdateFixRenderString")
}

void KOrvanItemMountDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const bool rates = MountWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    BeginRenderTexts(rates);
    CCompItemData* equip = EquipAtIndex();
    // In the rate form the cost belongs to the rate: it shows only once the
    // equipment and a fitting stone give a rate, and stays empty otherwise.
    bool costShown = !rates;
    if (rates) {
        CCompItemData* stone = CItemOperationCycle::BackpackItem(m_oMountStone.unItemID, m_oMountStone.byIndex);
        const SITEMATTR* stoneRow = CItemOperationCycle::ItemRow(m_oMountStone.unItemID);
        // The -1 for missing equipment never reaches MountRate, because the condition below
        // requires equip.
        const int32_t socket = equip ? CItemMountManager::GetEquipHoleIndex4Mount(equip) : -1;
        // The null tests come first because the later checks use both items; each check passes
        // with 0.
        if (equip && stone && stoneRow && CItemMountManager::CheckMountEquipment(equip) == 0 &&
            CItemMountManager::CheckMountStone(equip, stone) == 0 &&
            CItemMountManager::CheckMountStoneMatchEquip(equip->GetItemID(), stone->GetItemID()) == 0 &&
            CItemMountManager::CheckMountStoneSameAttr(equip, stone) == 0) {
            int32_t rate = 0;
            // Even a fitting stone may give no rate; the rate and the cost then both stay out.
            if (MountRate(stoneRow->GetArgument(0), socket, LuckyRaise(1), CSysFunctionManager::SwitchValue(FO_MOUNTSTONEPROB),
                          &rate)) {
                AppendRate(rate);
                costShown = true;
            }
        }
        // Runs with or without an appended rate, so the label follows m_strRate in both cases.
        if (m_pGoldCaption) m_pGoldCaption->SetStaticText(m_strRate, 0);
    }
    if (equip && costShown) {
        const int64_t cost = CItemMountManager::GetMountCost(equip->GetItemID(), equip);
        // A negative cost is shown as 0: -1 prints "0", while 2500 prints "2500".
        m_strCost.sprintf(u"%lld", static_cast<long long>(cost < 0 ? 0 : cost));
    } else {
        m_strCost = KBasicString();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMountDlg::UpdateRenderString")
}

// ---- tips ----

int KOrvanItemMountDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    // The trigger is recognised by pointer before the index is looked at. The test of hovered
    // keeps a trigger that was never bound from matching a null window.
    if (hovered && hovered == m_pGuideTrigger) return GuideTipData(kGuideType, data);
    switch (index) {
        case kStoneSubId: return SlotTipData(m_oMountStone, false, data);
        case kEquipSubId: return SlotTipData(m_oOriginEquip, true, data);
        // With auto-put on the icon is empty, so 1 is returned and data is not touched.
        case kLuckySubId: return m_Cycle.AutoPutOn() ? 1 : SlotTipData(m_oLuckyStone, false, data);
        default: break;
    }
    return SocketTipAt(index, data);
    K_GUARD_END(u"KOrvanItemMountDlg::QueryTipData")
}

// ---- drawing ----

void KOrvanItemMountDlg::DrawTexts(uint8_t alpha) {
    K_GUARD_BEGIN
    DrawCostAndMoney();
    // The captions are placed by icon and not by fixed coordinates, so the stone's caption goes
    // along when InitWindow moves its icon.
    DrawCaptionOver(m_strEquipCaption, m_pEquipIcon, alpha);
    DrawCaptionOver(m_strStoneCaption, m_pStoneIcon, alpha);
    K_GUARD_END(u"KOrvanItemMountDlg::DrawTexts")
}
