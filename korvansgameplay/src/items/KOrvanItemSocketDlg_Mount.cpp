// The stone mount window as a window (800, crafting/KOrvanItemMountDlg.h):
// children by order, putting items in and taking them out, drags, agree,
// the box, icons, texts, tips and drawing. The slot rules, the request and
// the resets are in KOrvanItemSocketDlg_Work.cpp.
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemMountManager.h"
#include "crafting/KOrvanItemMountDlg.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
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

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

bool SlotFound(const SItemOpSlot& slot) {
    return !slot.IsEmpty() && CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex) != nullptr;
}

}  // namespace MountWindow

void KOrvanItemMountDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    [&] {
        if (!(m_pNameLabel = child(0))) return;
        if (!(m_pRateHidden = child(1))) return;
        if (MountWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pRateHidden->ShowWindow(eShow_Hide, 0);
        if (!(m_pGuideTrigger = dynamic_cast<KOrvanTriggerTipWindow*>(child(2)))) return;
        m_pGuideTrigger->SetEnable(1);
        m_pGuideTrigger->m_bClickable = 1;
        m_pGuideTrigger->m_nCommandValue = kGuideType;
        m_pGuideTrigger->ShowWindow(eShow_Hide, 0);
        if (!(m_apBusyButton[0] = dynamic_cast<KButtonBase*>(child(3)))) return;
        if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(child(4)))) return;
        if (!(m_apBusyButton[1] = dynamic_cast<KButtonBase*>(child(5)))) return;
        for (int32_t k = 0; k < kRows; ++k) {
            if (!(m_apRow[k] = child(6 + k))) return;
            m_apRow[k]->ShowWindow(eShow_Hide, 0);
        }
        if (!(m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(16)))) return;
        if (!(m_pStoneIcon = dynamic_cast<KItemPicture*>(child(17)))) return;
        m_pStoneIcon->SetItemIndex(kStoneSubId);
        for (int32_t k = 18; k < 22; ++k)
            if (!child(k)) return;
        if (!(m_pEquipIcon = dynamic_cast<KItemPicture*>(child(22)))) return;
        m_pEquipIcon->SetItemIndex(kEquipSubId);
        if (!(m_pLuckyIcon = dynamic_cast<KItemPicture*>(child(23)))) return;
        m_pLuckyIcon->SetItemIndex(kLuckySubId);
        if (!(m_pAntiDestroyIcon = dynamic_cast<KItemPicture*>(child(24)))) return;
        m_pAntiDestroyIcon->SetItemIndex(kAntiDestroySubId);
        m_pAntiDestroyIcon->ShowWindow(eShow_Hide, 0);
        if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(child(25)))) return;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        if (!(m_pTitleLabel = child(26))) return;
        for (int32_t k = 0; k < 2; ++k)
            if (!(m_apCaption[k] = child(27 + k))) return;
        if (!(m_pGoldCaption = child(29))) return;
        if (!(m_pSlotFrame = child(30))) return;
        m_pSlotFrame->ShowWindow(eShow_Hide, 0);
        for (int32_t k = 0; k < kSocketPictures; ++k) {
            if (!(m_apSocketPic[k] = dynamic_cast<KItemPicture*>(child(31 + k)))) return;
            m_apSocketPic[k]->SetItemIndex(FirstSocketSubId() + k);
            m_aptSocketAt[k] = KPoint{m_apSocketPic[k]->m_nX, m_apSocketPic[k]->m_nY};
            m_apSocketPic[k]->ShowWindow(eShow_Hide, 0);
        }
        m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(child(37));
    }();
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, MountWindow::kLogCategory,
                                            u"KOrvanItemMountDlg::InitWindow() %d of %d children\n", n, kChildren);
    m_Cycle.Bind(this, u"KOrvanItemMountDlg", m_pTimeBar, m_pAgreeButton, m_apBusyButton[0], m_apBusyButton[1]);
    if (m_pAutoPut) {
        KOrvanAutoPutItem* boxes[] = {m_pAutoPut};
        SItemOpSlot* slots[] = {&m_oLuckyStone};
        m_Cycle.AutoPutBoxes(boxes, slots, 1);
    }
    if (m_Cycle.AutoPutOn()) {
        if (m_pGuideTrigger) {
            m_pGuideTrigger->ShowWindow(eShow_Hide, 0);
            m_pGuideTrigger->SetEnable(0);
        }
        m_pAutoPut->SetGuideType(kGuideType);
        m_pAutoPut->ShowWindow(eShow_Display, 0);
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(u"INLAY.INLAY002CN"));
        if (m_pStoneIcon) m_pStoneIcon->MoveTo(42, 178, 0);
    } else if (m_pAutoPut) {
        m_pAutoPut->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
        m_pAutoPut->ShowWindow(eShow_Hide, 0);
    }
    m_apFramed[0] = m_pEquipIcon;
    m_apFramed[1] = m_pStoneIcon;
    m_apFramed[2] = m_Cycle.AutoPutOn() ? nullptr : m_pLuckyIcon;
    UpdateFixRenderString();
    ClearData();
    K_GUARD_END(u"KOrvanItemMountDlg::InitWindow")
}

// ---- putting items in, taking them out ----

int KOrvanItemMountDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnDrop")) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 1;
    m_nListChoice = kNoChoice;
    const int32_t result = PutIn(data->m_dwItemId, data->m_wSlotIndex & 0xFF, true);
    RefreshAll();
    return result;
    K_GUARD_END(u"KOrvanItemMountDlg::OnDrop")
}

void KOrvanItemMountDlg::OnItemMergeByItemDlg(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (PutIn(slot.GetItemID(), backpackIndex, false) != 0) RefreshAll();
    K_GUARD_END(u"KOrvanItemMountDlg::OnItemMergeByItemDlg")
}

void KOrvanItemMountDlg::TakeOutSlot(int32_t subId) {
    switch (subId) {
        case kStoneSubId:
            if (!CItemOperationCycle::TakeOut(m_oMountStone)) return;
            break;
        case kEquipSubId:
            if (m_oOriginEquip.IsEmpty()) return;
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
            return;
        default: return;
    }
    RefreshAll();
}

void KOrvanItemMountDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnDropped")) return;
    if (!m_Cycle.DraggedOutOfOwner(data, point)) return;
    if (!CItemOperationCycle::Backpack()) return;
    TakeOutSlot(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanItemMountDlg::OnDropped")
}

int KOrvanItemMountDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"AskDragData")) return 0;
    const SItemOpSlot* slot = element == kEquipSubId        ? &m_oOriginEquip
                              : element == kLuckySubId       ? &m_oLuckyStone
                              : element == kAntiDestroySubId ? &m_oAntiDestroyStone
                              : element == kStoneSubId       ? &m_oMountStone
                                                             : nullptr;
    return slot ? m_Cycle.FillDragData(element, *slot, data) : 0;
    K_GUARD_END(u"KOrvanItemMountDlg::AskDragData")
}

int KOrvanItemMountDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"AskDragDock")) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    KItemPicture* icon = nullptr;
    if (attr->wClassify <= 116)
        icon = m_pEquipIcon;
    else if (attr->wClassify == 500 && attr->GetArgument(1) == 1)
        icon = m_pLuckyIcon;
    else if (attr->wClassify == 506 && attr->GetArgument(1) == 1)
        icon = m_pAntiDestroyIcon;
    else if (attr->wClassify == 508)
        icon = m_pStoneIcon;
    return CItemOperationCycle::DockOnIcon(icon, dock);
    K_GUARD_END(u"KOrvanItemMountDlg::AskDragDock")
}

// ---- commands ----

int KOrvanItemMountDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    switch (event) {
        case KTimeBar::kTimeUpEvent:
            SendMergeBDL();
            RefreshAll();
            return 1;
        case 3:
            if (sub != 7) return 1;
            if (m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_LDBClick TimeBar SKIP!!")) return 1;
            if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) {
                backpack->EnableSeparateIBGuideTime();
                TakeOutSlot(int32_t(param & 0xFFFF));
            }
            return 1;
        case 7:
            if (m_Cycle.AutoPutOn()) {
                uint32_t id = 0;
                uint8_t index = 0;
                if (m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck())
                    m_pAutoPut->GetTheSelectItemIDAndIndex(id, index);
                m_oLuckyStone = id ? SItemOpSlot{index, id} : SItemOpSlot{};
                UpdateMaterialIcon();
                UpdateRenderString();
            }
            return 1;
        case 20:
            if (m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_ItemMergeName TimeBar SKIP!!")) return 1;
            m_nListChoice = int32_t(param & 0xFFFF);
            return 1;
        case 58:
            if (m_oLuckyStone.IsEmpty() && CItemFunctionManager::Exists())
                CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param & 0xFFFF));
            return 1;
        default: break;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanItemMountDlg::OnCommand")
}

int KOrvanItemMountDlg::OnMouseWheel(int32_t delta) {
    const int32_t line = CItemOperationCycle::WheelLine(m_nScrollPos, delta, 0);
    if (line != m_nScrollPos) {
        if (m_pScrollBar) m_pScrollBar->SetPosition(line);
        OnScrollBarNotify(line);
    }
    return 1;
}

void KOrvanItemMountDlg::OnScrollBarNotify(int32_t position) {
    m_nScrollPos = position < 0 ? 0 : position;
    OnDirtyNotify();
}

// ---- agree ----

int32_t KOrvanItemMountDlg::CheckAutoPutItem() {
    if (!m_Cycle.AutoPutOn()) return 0;
    return m_Cycle.TakeBoxChoices();
}

void KOrvanItemMountDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnAgree")) return;
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    if (CheckAutoPutItem() != 0) return;
    const int32_t code = CheckAgree();
    if (code < 0) return;
    if (code != 0) {
        // Code 16 (no opened socket) shows nothing: agree is off for it.
        if (code != 16) ShowResponseMessage(code);
        return;
    }
    m_Cycle.StartWork();
    K_GUARD_END(u"KOrvanItemMountDlg::OnAgree")
}

// ---- icons, buttons, texts ----

void KOrvanItemMountDlg::RefreshAll() {
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateLuckyStoneIcon();
    UpdateMaterialIcon();
    UpdateEquipHole();
    UpdateRenderString();
    UpdateBtnState();
}

void KOrvanItemMountDlg::UpdateAutoPutItem() {
    m_Cycle.UpdateAutoPutBoxes(!m_oOriginEquip.IsEmpty());
    if (!m_Cycle.AutoPutOn() || m_oLuckyStone.IsEmpty()) return;
    uint32_t id = 0;
    uint8_t index = 0;
    m_pAutoPut->GetTheSelectItemIDAndIndex(id, index);
    if (id != 0) m_oLuckyStone = SItemOpSlot{index, id};
}

void KOrvanItemMountDlg::UpdateEquipIcon() {
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    SPLAYERITEM head;
    if (attr && attr->wClassify <= 116 && main && main->GetItemAreaMain() &&
        main->GetItemAreaMain()->GetItemByIDIndex_ITEM(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex, head) ==
            CItemAreaMain::kFound)
        ShowIcon(m_pEquipIcon, attr, uint16_t(head.GetCount()));
    else
        ClearIcon(m_pEquipIcon);
    OnDirtyNotify();
}

void KOrvanItemMountDlg::UpdateMaterialIcon() {
    ShowIcon(m_pStoneIcon, CItemOperationCycle::ItemRow(m_oMountStone.unItemID), 1);
    OnDirtyNotify();
}

void KOrvanItemMountDlg::UpdateLuckyStoneIcon() {
    if (m_Cycle.AutoPutOn()) {
        ClearIcon(m_pLuckyIcon);
        return;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    SPLAYERITEM head;
    if (attr && attr->wClassify == 500 && attr->GetArgument(1) == 1 && main && main->GetItemAreaMain() &&
        main->GetItemAreaMain()->GetItemByIDIndex_ITEM(m_oLuckyStone.unItemID, m_oLuckyStone.byIndex, head) ==
            CItemAreaMain::kFound)
        ShowIcon(m_pLuckyIcon, attr, uint16_t(head.GetCount()));
    else
        ClearIcon(m_pLuckyIcon);
    UpdateTriggerTip();
    UpdateRenderString();
    OnDirtyNotify();
}

void KOrvanItemMountDlg::UpdateTriggerTip() {
    if (!m_pGuideTrigger || m_Cycle.AutoPutOn()) return;
    const bool empty = !m_pLuckyIcon || m_pLuckyIcon->IsHidden();
    m_pGuideTrigger->ShowWindow(empty ? eShow_Show : eShow_Hide, 0);
}

void KOrvanItemMountDlg::UpdateBtnState() {
    if (m_pAgreeButton) {
        m_pAgreeButton->SetButtonDefaultState(2);
        CCompItemData* equip = EquipAtIndex();
        if (equip && MountWindow::SlotFound(m_oMountStone) && CItemMountManager::CheckMountEquipment(equip) == 0)
            m_pAgreeButton->SetButtonDefaultState(0);
    }
    m_Cycle.UpdateBusyButtons();
    OnDirtyNotify();
}

void KOrvanItemMountDlg::UpdateFixRenderString() {
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    if (m_apCaption[0]) m_apCaption[0]->SetStaticText(MountWindow::Text(19309), 0);
    if (m_apCaption[1]) m_apCaption[1]->SetStaticText(MountWindow::Text(19310), 0);
    auto* gold = dynamic_cast<KLabel*>(m_pGoldCaption);
    if (MountWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) {
        m_strRate = MountWindow::Text(51817);
        if (gold && english) gold->SetLabelWidth(185);
    } else {
        if (m_pGoldCaption) m_pGoldCaption->SetStaticText(MountWindow::Text(15908), 0);
        if (gold && english) gold->SetLabelWidth(66);
    }
    m_strEquipCaption = MountWindow::Text(15902);
    m_strStoneCaption = MountWindow::Text(19308);
}

void KOrvanItemMountDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::UpdateRenderString();
    UpdateNpcTexts();
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    CCompItemData* equip = EquipAtIndex();
    if (!MountWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) {
        m_strMoney.sprintf(u"%lld", static_cast<long long>(main ? main->m_nGold : 0));
    } else {
        m_strMoney = KBasicString();
        m_strRate = MountWindow::Text(51817);
        m_strCost = KBasicString();
        CCompItemData* stone = CItemOperationCycle::BackpackItem(m_oMountStone.unItemID, m_oMountStone.byIndex);
        const SITEMATTR* stoneRow = CItemOperationCycle::ItemRow(m_oMountStone.unItemID);
        const int32_t socket = equip ? CItemMountManager::GetEquipHoleIndex4Mount(equip) : -1;
        if (equip && stone && stoneRow && CItemMountManager::CheckMountEquipment(equip) == 0 &&
            CItemMountManager::CheckMountStone(equip, stone) == 0 &&
            CItemMountManager::CheckMountStoneMatchEquip(equip->GetItemID(), stone->GetItemID()) == 0 &&
            CItemMountManager::CheckMountStoneSameAttr(equip, stone) == 0) {
            int32_t raise = 0;
            const SITEMATTR* lucky = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
            if (lucky && lucky->GetArgument(1) == 1) raise = lucky->GetArgument(0);
            int32_t rate = 0;
            if (MountRate(stoneRow->GetArgument(0), socket, raise, CSysFunctionManager::SwitchValue(FO_MOUNTSTONEPROB), &rate)) {
                KBasicString percent;
                percent.sprintf(u"%d%%", rate);
                m_strRate += percent;
            }
        }
        if (m_pGoldCaption) m_pGoldCaption->SetStaticText(m_strRate, 0);
    }
    if (equip) {
        const int64_t cost = CItemMountManager::GetMountCost(equip->GetItemID(), equip);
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
    if (hovered && hovered == m_pGuideTrigger) return GuideTipData(kGuideType, data);
    switch (index) {
        case kStoneSubId: return SlotTipData(m_oMountStone, false, data);
        case kEquipSubId: return SlotTipData(m_oOriginEquip, true, data);
        case kLuckySubId: return m_Cycle.AutoPutOn() ? 1 : SlotTipData(m_oLuckyStone, false, data);
        default: break;
    }
    if (index >= FirstSocketSubId() && index < FirstSocketSubId() + kSocketPictures)
        return SocketTipData(index - FirstSocketSubId(), data);
    return 1;
    K_GUARD_END(u"KOrvanItemMountDlg::QueryTipData")
}

// ---- drawing ----

void KOrvanItemMountDlg::DrawTexts(uint8_t alpha) {
    CItemOperationCycle::DrawMoneyRight(m_strCost, 208, 357, alpha);
    CItemOperationCycle::DrawMoneyRight(m_strMoney, 208, 382, alpha);
    DrawCaptionOver(m_strEquipCaption, m_pEquipIcon, alpha);
    DrawCaptionOver(m_strStoneCaption, m_pStoneIcon, alpha);
}
