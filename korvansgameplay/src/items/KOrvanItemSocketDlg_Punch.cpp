// The punch windows as windows (801 and 817, items/KOrvanItemMountDlg.h):
// children by order, putting items in by drop and double click, taking
// them out, drags, agree, the boxes, icons, texts, tips and drawing. The
// slot rules, the request and the resets are in KOrvanItemSocketDlg_Work.cpp.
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
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace PunchWindow {

constexpr int32_t kLogCategory = 13;
constexpr uint32_t kBoxChangedCommand = 7, kGuideCommand = 58;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

bool English() { return KSystemConfig::IsEnglishRegionLoaded(); }

}  // namespace PunchWindow

KOrvanItemPunchHoleVirClass::SLabelPlace KOrvanItemPunchHoleVirClass::LabelPlace(int32_t k) const {
    K_GUARD_BEGIN
    const bool english = PunchWindow::English();
    switch (k) {
        case 0: return {31, 300, 180};
        case 1: return {31, 357, english ? 60 : 180};
        case 2: return {29, 63, english ? 180 : 500};
        default: return {31, 382, english ? (PunchWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE) ? 120 : 60) : 180};
    }
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::LabelPlace")
}

KOrvanItemPunchHoleVirClass::SLabelPlace KOrvanItemPunchHoleExtendDlg::LabelPlace(int32_t k) const {
    K_GUARD_BEGIN
    switch (k) {
        case 0: return {31, 300, 400};
        case 1: return {50, 357, 300};
        case 2: return {29, 63, 400};
        default: return {50, 382, 300};
    }
    K_GUARD_END(u"KOrvanItemPunchHoleExtendDlg::LabelPlace")
}

KPoint KOrvanItemPunchHoleExtendDlg::EffectOffset() const {
    K_GUARD_BEGIN
    return m_pEquipIcon ? KPoint{m_pEquipIcon->m_nX + 16, m_pEquipIcon->m_nY + 16} : KPoint{124, 194};
    K_GUARD_END(u"KOrvanItemPunchHoleExtendDlg::EffectOffset")
}

void KOrvanItemPunchHoleVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    [&] {
        if (!(m_pNameLabel = child(0))) return;
        if (!(m_pRateHidden = child(1))) return;
        if (PunchWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pRateHidden->ShowWindow(eShow_Hide, 0);
        for (int32_t k = 0; k < 2; ++k)
            if (!BindGuideTrigger(child(2 + k), m_apGuideTrigger[k], 10 + k)) return;
        if (!BindStoneWindowRun(4, m_apRow, m_pToolIcon)) return;
        if (!(m_pAutoPutHidden = child(26))) return;
        if (!(m_pTimeBar = dynamic_cast<KTimeBar*>(child(27)))) return;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
        if (!(m_pSlotFrame = child(28))) return;
        m_pSlotFrame->ShowWindow(eShow_Hide, 0);
        if (!BindSocketPictures(29)) return;
        for (int32_t k = 0; k < 3; ++k)
            if (!(m_apAutoPut[k] = dynamic_cast<KOrvanAutoPutItem*>(child(35 + k)))) return;
        // The four labels follow the boxes; the window places them.
        for (int32_t k = 0; k < kLabels; ++k) {
            if (!(m_apLabel[k] = child(38 + k))) return;
            const SLabelPlace place = LabelPlace(k);
            m_apLabel[k]->MoveTo(place.x, place.y, 0);
            m_apLabel[k]->m_nWidth = place.width;
        }
    }();
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, PunchWindow::kLogCategory,
                                            u"KOrvanItemPunchHoleVirClass::InitWindow() dialog %d: %d of %d children\n",
                                            int32_t(GetDialogKind()), n, kChildren);
    m_pTitleLabel = m_apLabel[2];
    KWindowBase* framed[4] = {m_pEquipIcon, m_Cycle.AutoPutOn() ? nullptr : m_pToolIcon, m_pLuckyIcon, m_pAntiDestroyIcon};
    for (int32_t k = 0; k < 4; ++k) m_apFramed[k] = framed[k];
    m_Cycle.Bind(this, u"KOrvanItemPunchHoleDlg", m_pTimeBar, m_pAgreeButton, m_apBusyButton[0], m_apBusyButton[1]);
    SItemOpSlot* slots[] = {&m_oLuckyStone, &m_oAntiDestroyStone, &m_oPunchHoleTool};
    static constexpr int32_t kBoxGuide[3] = {10, 11, 32};
    SetUpAutoPutBoxes(m_apAutoPut, slots, kBoxGuide, 3, m_apGuideTrigger, 2);
    if (m_Cycle.AutoPutOn()) {
        if (m_pAutoPutHidden) m_pAutoPutHidden->ShowWindow(eShow_Hide, 0);
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(AutoPutBackground()));
    }
    if (m_Cycle.AutoPutOn()) m_apFramed[1] = m_apFramed[2] = m_apFramed[3] = nullptr;
    const KPoint effect = EffectOffset();
    m_nEffectX = effect.x;
    m_nEffectY = effect.y;
    UpdateFixRenderString();
    ClearData();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::InitWindow")
}

int KOrvanItemPunchHoleVirClass::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        m_Cycle.Open(false);
        ClearData();
        // The fixed texts before the changing ones: the fourth label's rate
        // starts from the fixed caption.
        UpdateFixRenderString();
        RefreshAll();
    } else {
        m_Cycle.Close();
    }
    if (m_apLabel[1]) m_apLabel[1]->SetStaticText(PunchWindow::Text(19303), 0);
    if (m_pTitleLabel) m_pTitleLabel->SetStaticText(m_strTitle, 0);
    return result;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::OnShowWindow")
}

// ---- putting items in, taking them out ----

void KOrvanItemPunchHoleVirClass::TakeOutSlot(int32_t subId) {
    K_GUARD_BEGIN
    const bool autoPut = m_Cycle.AutoPutOn();
    switch (subId) {
        case kEquipSubId:
            if (m_oOriginEquip.IsEmpty()) return;
            CItemOperationCycle::GiveBack(m_oOriginEquip);
            if (autoPut)
                ClearData();
            else
                m_oOriginEquip = SItemOpSlot{};
            break;
        case kLuckySubId:
            if (autoPut || !CItemOperationCycle::TakeOut(m_oLuckyStone)) return;
            break;
        case kAntiDestroySubId:
            if (autoPut || !CItemOperationCycle::TakeOut(m_oAntiDestroyStone)) return;
            break;
        case kToolSubId:
            // The tool was never marked, so nothing is given back.
            if (autoPut || m_oPunchHoleTool.IsEmpty()) return;
            m_oPunchHoleTool = SItemOpSlot{};
            break;
        default: return;
    }
    RefreshAll();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::TakeOutSlot")
}

const SItemOpSlot* KOrvanItemPunchHoleVirClass::DragSlot(int32_t element) const {
    K_GUARD_BEGIN
    return element == kEquipSubId        ? &m_oOriginEquip
           : element == kLuckySubId       ? &m_oLuckyStone
           : element == kAntiDestroySubId ? &m_oAntiDestroyStone
           : element == kToolSubId        ? &m_oPunchHoleTool
                                          : nullptr;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::DragSlot")
}

// ---- commands ----

bool KOrvanItemPunchHoleVirClass::OnOwnCommand(uint32_t event, uint32_t, intptr_t param) {
    K_GUARD_BEGIN
    switch (event) {
        case PunchWindow::kBoxChangedCommand:
            // The tool and the lucky stone follow their boxes at once (the
            // tool icon, the rate and agree read them); the anti-destroy box
            // is read only at agree.
            if (m_Cycle.AutoPutOn()) {
                m_oPunchHoleTool = BoxChoice(m_apAutoPut[2]);
                m_oLuckyStone = BoxChoice(m_apAutoPut[0]);
                UpdateMaterialIcon();
                UpdateRenderString();
                UpdateBtnState();
            }
            return true;
        case PunchWindow::kGuideCommand: {
            // With automatic placement the stones come from the boxes, whose
            // own triggers open their guides: the window's two open none.
            const int32_t guide = int32_t(param & 0xFFFF);
            const SItemOpSlot* slot = guide == 10 ? &m_oLuckyStone : guide == 11 ? &m_oAntiDestroyStone : nullptr;
            if (!m_Cycle.AutoPutOn() && slot && slot->IsEmpty() && CItemFunctionManager::Exists())
                CItemFunctionManager::Instance()->TriggerIBItemGuide(guide);
            return true;
        }
        default: return false;
    }
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::OnOwnCommand")
}

// ---- agree ----

int32_t KOrvanItemPunchHoleVirClass::CheckAutoPutItem() {
    K_GUARD_BEGIN
    if (!m_Cycle.AutoPutOn()) return 0;
    // Boxes 0 lucky stone, 1 anti-destroy stone, 2 tool. The tool's box
    // first: ticked without a tool is 19379; not ticked, the tool slot keeps
    // what it holds.
    if (m_Cycle.TakeBoxChoice(2, 19379, true) != 0) return -1;
    if (m_Cycle.TakeBoxChoice(0, CItemOperationCycle::kEmptyBoxMessage, false) != 0) return -1;
    if (m_Cycle.TakeBoxChoice(1, CItemOperationCycle::kEmptyBoxMessage, false) != 0) return -1;
    if (CCompItemData* equip = EquipAtIndex();
        equip && !m_oAntiDestroyStone.IsEmpty() && !CItemMountManager::CheckAntiDestroyStoneLev(equip, m_oAntiDestroyStone.unItemID)) {
        CItemOperationCycle::ShowMessage(19333);
        m_Cycle.EmptyBoxSlots();
        return -1;
    }
    return 0;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::CheckAutoPutItem")
}

// ---- icons, buttons, texts ----

void KOrvanItemPunchHoleVirClass::RefreshAll() {
    K_GUARD_BEGIN
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateLuckyStoneIcon();
    UpdateAntiDestroyIcon();
    UpdateMaterialIcon();
    UpdateEquipHole();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::RefreshAll")
}

void KOrvanItemPunchHoleVirClass::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    const bool held[3] = {!m_oLuckyStone.IsEmpty(), !m_oAntiDestroyStone.IsEmpty(), !m_oPunchHoleTool.IsEmpty()};
    m_Cycle.UpdateAutoPutBoxes(!m_oOriginEquip.IsEmpty());
    if (!m_Cycle.AutoPutOn() || m_Cycle.IsBusy() || m_oOriginEquip.IsEmpty()) return;
    // A box that took over its slot's item: the lucky stone and the tool
    // slots read the box's choice back (its index may have moved, or the
    // item be gone); the anti-destroy slot is emptied and its box holds the
    // choice until agree.
    if (held[0]) m_oLuckyStone = BoxChoice(m_apAutoPut[0]);
    if (held[1]) m_oAntiDestroyStone = SItemOpSlot{};
    if (held[2]) m_oPunchHoleTool = BoxChoice(m_apAutoPut[2]);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateAutoPutItem")
}

namespace PunchWindow {

void StoneIcon(KOrvanItemPunchHoleVirClass& dlg, KItemPicture* icon, const SItemOpSlot& slot, uint16_t stoneClass) {
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot.unItemID);
    const bool fits = !dlg.m_Cycle.AutoPutOn() && attr && attr->wClassify == stoneClass &&
                      attr->GetArgument(1) == dlg.GetStoneFuncType() &&
                      CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
    SPLAYERITEM head;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    if (fits) {
        KOrvanItemSocketDlgBase::ShowIcon(icon, attr, 1);
        // As the equipment icon: the stone's slot record gives its link value.
        if (icon && area && area->GetItemByIDIndex_ITEM(slot.unItemID, slot.byIndex, head) == CItemAreaMain::kFound)
            icon->m_wSourceIndex = head.GetMergeID();
    } else
        KOrvanItemSocketDlgBase::ClearIcon(icon);
    dlg.UpdateTriggerTip();
}

}  // namespace PunchWindow

void KOrvanItemPunchHoleVirClass::UpdateLuckyStoneIcon() {
    K_GUARD_BEGIN
    PunchWindow::StoneIcon(*this, m_pLuckyIcon, m_oLuckyStone, 500);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateLuckyStoneIcon")
}

void KOrvanItemPunchHoleVirClass::UpdateAntiDestroyIcon() {
    K_GUARD_BEGIN
    PunchWindow::StoneIcon(*this, m_pAntiDestroyIcon, m_oAntiDestroyStone, 506);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateAntiDestroyIcon")
}

void KOrvanItemPunchHoleVirClass::UpdateMaterialIcon() {
    K_GUARD_BEGIN
    const SITEMATTR* attr = m_Cycle.AutoPutOn() ? nullptr : CItemOperationCycle::ItemRow(m_oPunchHoleTool.unItemID);
    if (!attr) {
        ClearIcon(m_pToolIcon);
    } else {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
        ShowIcon(m_pToolIcon, attr, uint16_t(ToolCount(area ? area->GetTotalPushedByItemID(attr->unItemID) : 0)));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateMaterialIcon")
}

void KOrvanItemPunchHoleVirClass::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (m_Cycle.AutoPutOn()) return;
    KItemPicture* icons[2] = {m_pLuckyIcon, m_pAntiDestroyIcon};
    for (int32_t k = 0; k < 2; ++k) ShowTriggerOverEmpty(m_apGuideTrigger[k], icons[k]);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateTriggerTip")
}

bool KOrvanItemPunchHoleVirClass::AgreeReady() const {
    K_GUARD_BEGIN
    bool tool = false;
    if (m_Cycle.AutoPutOn()) {
        KOrvanAutoPutItem* box = m_apAutoPut[2];
        tool = box && box->m_pCheckBox && box->m_pCheckBox->GetCheck() != 0;
    } else {
        tool = CItemOperationCycle::BackpackItem(m_oPunchHoleTool.unItemID, m_oPunchHoleTool.byIndex) != nullptr;
    }
    CCompItemData* equip = EquipAtIndex();
    return tool && equip && CItemMountManager::CheckPunchEquipment(equip) == 0;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::AgreeReady")
}

void KOrvanItemPunchHoleVirClass::UpdateFixRenderString() {
    K_GUARD_BEGIN
    m_strEquipCaption = PunchWindow::Text(15902);
    m_strToolCaption = PunchWindow::Text(19302);
    if (m_apLabel[0]) m_apLabel[0]->SetStaticText(PunchWindow::Text(19301), 0);
    if (m_apLabel[1]) m_apLabel[1]->SetStaticText(PunchWindow::Text(19303), 0);
    if (m_apLabel[3])
        m_apLabel[3]->SetStaticText(PunchWindow::Text(PunchWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE) ? 51817 : 15908), 0);
    m_strRate = PunchWindow::Text(51817);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateFixRenderString")
}

void KOrvanItemPunchHoleVirClass::UpdateRenderString() {
    K_GUARD_BEGIN
    const bool rates = PunchWindow::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    BeginRenderTexts(rates);
    CCompItemData* equip = EquipAtIndex();
    bool costShown = true;
    if (rates) {
        costShown = false;
        CCompItemData* tool = CItemOperationCycle::BackpackItem(m_oPunchHoleTool.unItemID, m_oPunchHoleTool.byIndex);
        const SITEMATTR* equipRow = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
        const SITEMATTR* toolRow = CItemOperationCycle::ItemRow(m_oPunchHoleTool.unItemID);
        if (equip && tool && equipRow && toolRow && CItemMountManager::CheckPunchEquipment(equip) == 0 &&
            CItemMountManager::CheckPunchHoleTool(equip, tool) == 0) {
            int32_t rate = 0;
            if (PunchRate(toolRow->GetArgument(0), equipRow->byMinLev, equip->GetMountStoneCount(),
                          LuckyRaise(GetStoneFuncType()), CSysFunctionManager::SwitchValue(FO_PUNCHHOLEPROB), &rate)) {
                AppendRate(rate);
                costShown = true;
            }
        }
    }
    if (costShown) {
        const int64_t cost = equip ? CItemMountManager::GetPunchCost(equip->GetItemID()) : -1;
        m_strCost.sprintf(u"%lld", static_cast<long long>(cost < 0 ? 0 : cost));
    }
    if (m_apLabel[0]) m_apLabel[0]->SetStaticText(PunchWindow::Text(19301), 0);
    if (m_apLabel[3]) m_apLabel[3]->SetStaticText(rates ? m_strRate : PunchWindow::Text(15908), 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::UpdateRenderString")
}

void KOrvanItemPunchHoleVirClass::ShowSuccessEffect() {
    K_GUARD_BEGIN
    const KPoint offset = EffectOffset();
    m_nEffectX = offset.x;
    m_nEffectY = offset.y;
    KOrvanItemSocketDlgBase::ShowSuccessEffect();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::ShowSuccessEffect")
}

void KOrvanItemPunchHoleVirClass::ShowFailureEffect() {
    K_GUARD_BEGIN
    const KPoint offset = EffectOffset();
    m_nEffectX = offset.x;
    m_nEffectY = offset.y;
    KOrvanItemSocketDlgBase::ShowFailureEffect();
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::ShowFailureEffect")
}

// ---- tips ----

int KOrvanItemPunchHoleVirClass::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                              int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    for (int32_t k = 0; k < 2; ++k)
        if (hovered && hovered == m_apGuideTrigger[k]) return GuideTipData(10 + k, data);
    const bool autoPut = m_Cycle.AutoPutOn();
    switch (index) {
        case kToolSubId: return autoPut ? 1 : SlotTipData(m_oPunchHoleTool, false, data);
        case kEquipSubId: return SlotTipData(m_oOriginEquip, true, data);
        case kLuckySubId: return autoPut ? 1 : SlotTipData(m_oLuckyStone, false, data);
        case kAntiDestroySubId: return autoPut ? 1 : SlotTipData(m_oAntiDestroyStone, false, data);
        default: break;
    }
    return SocketTipAt(index, data);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::QueryTipData")
}

// ---- drawing ----

int32_t KOrvanItemPunchHoleVirClass::CostX() const {
    K_GUARD_BEGIN
    if (!CostBehindCaption()) return 208;
    // The caption's x, a gap of 5 and the caption's text as it is cut to
    // 300 pixels ("..." appended when cut).
    return KWindowManager::CalculationEndWord(PunchWindow::Text(19303), LabelPlace(1).x, 5, 300, 0, 14);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::CostX")
}

void KOrvanItemPunchHoleVirClass::DrawTexts(uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    if (CostBehindCaption()) {
        if (!m_strCost.IsEmpty()) {
            const KColor colour = CItemOperationCycle::MoneyColour(m_strCost);
            renderer->DrawText(CostX(), LabelPlace(1).y, m_strCost.c_str(), &colour, 0, 1, 14);
        }
    } else {
        CItemOperationCycle::DrawMoneyRight(m_strCost, CostX(), 357);
    }
    CItemOperationCycle::DrawMoneyRight(m_strMoney, 208, 382);
    DrawCaptionOver(m_strEquipCaption, m_pEquipIcon, alpha);
    if (!m_Cycle.AutoPutOn()) DrawCaptionOver(m_strToolCaption, m_pToolIcon, alpha);
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::DrawTexts")
}
