// The level lowering windows (crafting/KOrvanEquipLowerLevDlg.h): putting
// the equipment in, finding the pliers, the level and chance texts, agree,
// the 46/43 request and the reset after the 46/39 answer.
#include "crafting/KOrvanEquipLowerLevDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/EquipLowerLevRules.h"
#include "crafting/ItemOperationCycle.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipLowerLevVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipLowerLevDlg, KOrvanEquipLowerLevVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipLowerLevExtendDlg, KOrvanEquipLowerLevVirClass, 0)

void KOrvanEquipLowerLevVirClass::class_PropertiesSetup() {}
void KOrvanEquipLowerLevDlg::class_PropertiesSetup() {}
void KOrvanEquipLowerLevExtendDlg::class_PropertiesSetup() {}

namespace LowerLevDlg {

constexpr int32_t kLogCategory = 13;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

CItemAreaMain* Area() {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    return main ? main->GetItemAreaMain() : nullptr;
}

const SEQUIPMENTATTR* EquipRow(uint32_t itemId) {
    const SEQUIPMENTATTR* equip = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(itemId, equip) != 0) return nullptr;
    return equip;
}

}  // namespace LowerLevDlg

void KOrvanEquipLowerLevVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pFirstChild = child(0);
    m_pGuideTrigger = child(1);
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(3));
    m_pButton4 = dynamic_cast<KButtonBase*>(child(4));
    m_pEquipIcon = dynamic_cast<KItemPicture*>(child(5));
    m_pPliersIcon = dynamic_cast<KItemPicture*>(child(6));
    m_pChanceLabel = child(20);
    m_pLevelLabel = child(23);
    m_pBox = dynamic_cast<KOrvanAutoPutItem*>(child(24));
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, LowerLevDlg::kLogCategory,
                                            u"KOrvanEquipLowerLevVirClass::InitWindow() dialog %d: %d of %d children\n",
                                            int32_t(GetDialogKind()), n, kChildren);
    if (m_pFirstChild && LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pFirstChild->ShowWindow(eShow_Hide, 0);
    if (m_pGuideTrigger) m_pGuideTrigger->ShowWindow(eShow_Hide, 0);
    if (m_pBox && !LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) m_pBox->ShowWindow(eShow_Hide, 0);
    ClearData();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::InitWindow")
}

int KOrvanEquipLowerLevVirClass::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Every opening starts fresh, also after an Escape while an answer
        // was awaited (there is no answer timer).
        ClearData();
        UpdatePliersIcon();
        UpdateEquipIcon();
        UpdateBtnState();
    } else if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) {
        backpack->ClearDragCount();
    }
    return result;
}

void KOrvanEquipLowerLevVirClass::OnCancel() {
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    ClearData();
    CItemOperationCycle::EndNpcFunction(kNpcFunction);
}

void KOrvanEquipLowerLevVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    if (m_pLevelLabel) m_pLevelLabel->SetStaticText(m_strLevel, 0);
    if (m_pChanceLabel && LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pChanceLabel->SetStaticText(m_strChance, 0);
    KDialogBase::RenderWindow(origin, mode);
}

void KOrvanEquipLowerLevVirClass::UpdateTriggerTip() {
    if (!m_pGuideTrigger) return;
    const bool pliersShown = m_pPliersIcon && !m_pPliersIcon->IsHidden();
    m_pGuideTrigger->ShowWindow(pliersShown || LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) ? eShow_Hide : eShow_Show, 0);
}

bool KOrvanEquipLowerLevVirClass::EquipStillThere() const {
    return m_unEquipID != 0 && CItemOperationCycle::BackpackItem(m_unEquipID, m_byEquipIndex) != nullptr;
}

bool KOrvanEquipLowerLevVirClass::PutEquip(uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    CItemAreaMain* area = LowerLevDlg::Area();
    if (!area || index < 0 || index >= area->GetCapacity()) return false;
    CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, index);
    if (!item) return false;
    if (CItemManager::GetPlayerItem_DynamicFlag(item, 5)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
        return false;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!attr || attr->wClassify > 116) return false;
    const SEQUIPMENTATTR* equip = LowerLevDlg::EquipRow(itemId);
    if (!equip || equip->byEquipRank < 2) return false;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (main && main->GetPaymentUnbindData(index)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
        return false;
    }
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (backpack && m_unEquipID != 0) backpack->SetDragCount(m_unEquipID, m_byEquipIndex, -1);
    m_unEquipID = itemId;
    m_byEquipIndex = uint8_t(index);
    if (backpack) backpack->SetDragCount(itemId, index, 1);
    UpdateEquipIcon();
    UpdateBtnState();
    return true;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::PutEquip")
}

void KOrvanEquipLowerLevVirClass::OnEquipLowerLevByItemDlg(uint32_t itemId, int32_t backpackIndex) {
    PutEquip(itemId, backpackIndex);
}

void KOrvanEquipLowerLevVirClass::TakeOutEquip() {
    if (m_unEquipID == 0) return;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(m_unEquipID, m_byEquipIndex, -1);
    m_unEquipID = 0;
    UpdateEquipIcon();
    UpdateBtnState();
}

void KOrvanEquipLowerLevVirClass::UpdatePliersIcon() {
    K_GUARD_BEGIN
    auto none = [&] {
        m_unPliersID = 0;
        m_byPliersAmount = 0;
        if (m_pPliersIcon) {
            m_pPliersIcon->SetItemID(0);
            m_pPliersIcon->ShowWindow(eShow_Hide, 0);
        }
    };
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && m_pBox) {
        none();
        return;
    }
    CItemAreaMain* area = LowerLevDlg::Area();
    const int32_t last = area ? area->GetLastUnemptyIndex() : -1;
    int32_t found = -1;
    uint32_t id = EquipLowerLev::kPliers;
    if (last >= 0) {
        found = area->GetPrevIndexByItemID(last, id);
        if (found < 0) found = area->GetPrevIndexByItemID(last, id = EquipLowerLev::kPliersOther);
    }
    CCompItemData* item = found >= 0 ? CItemOperationCycle::BackpackItem(id, found) : nullptr;
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(id) : nullptr;
    if (!item || !attr) {
        none();
        CItemOperationCycle::ShowMessage(EquipLowerLev::kNoPliers);
        UpdateTriggerTip();
        return;
    }
    m_unPliersID = id;
    m_byPliersIndex = uint8_t(found);
    m_byPliersAmount = uint8_t(item->GetCount());
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(id, found, m_byPliersAmount);
    if (m_pPliersIcon) {
        m_pPliersIcon->SetItemPic(attr->strIconName, m_byPliersAmount);
        m_pPliersIcon->SetItemID(id);
        m_pPliersIcon->ShowWindow(eShow_Show, 0);
    }
    UpdateTriggerTip();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdatePliersIcon")
}

void KOrvanEquipLowerLevVirClass::UpdateEquipIcon() {
    K_GUARD_BEGIN
    const bool rates = LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    CCompItemData* item = m_unEquipID ? CItemOperationCycle::BackpackItem(m_unEquipID, m_byEquipIndex) : nullptr;
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(m_unEquipID) : nullptr;
    if (!item || !attr) {
        if (m_pEquipIcon) {
            m_pEquipIcon->SetItemID(0);
            m_pEquipIcon->ShowWindow(eShow_Hide, 0);
        }
        m_strLevel = KBasicString();
        m_strChance = rates ? LowerLevDlg::Text(EquipLowerLev::kChanceCaption) : KBasicString();
        m_nLowered = 0;
        OnDirtyNotify();
        return;
    }
    if (m_pEquipIcon) {
        m_pEquipIcon->SetItemPic(attr->strIconName, 1);
        m_pEquipIcon->SetItemID(m_unEquipID);
        m_pEquipIcon->ShowWindow(eShow_Show, 0);
    }
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    const SEquipLowerLevData* record =
        main && item->nLowerLevIdx >= 0 ? main->GetEquipLowerLevData(0, uint32_t(item->nLowerLevIdx)) : nullptr;
    // A count above 10 from the server is read as 10.
    m_nLowered = record ? EquipLowerLev::ClampLowered(record->m_byLowerLevel) : 0;
    const int32_t required = attr->byMinLev;
    m_strLevel.sprintf(u"%d", EquipLowerLev::ShownLevel(required, m_nLowered));
    if (rates) {
        int32_t chance = -1;
        if (LowerLevDlg::SwitchOn(FO_ENABLENEWLOWERLEVPROB)) {
            const SEQUIPMENTATTR* equip = LowerLevDlg::EquipRow(m_unEquipID);
            const SEQUIPLOWERLEVKEY* key = nullptr;
            const SEQUIPLOWERLEVATTR* row = nullptr;
            const int32_t band = EquipLowerLev::Band(required);
            if (equip && CItemManager::Instance()->GetEquipLowerLevIndexData(equip->byLowerLevKey, key) == 0 && key &&
                band < EquipLowerLev::kBands &&
                CItemManager::Instance()->GetEquipLowerLevData(uint32_t(key->arrnLowerLevSerial[size_t(band)]), row) == 0 && row)
                chance = EquipLowerLev::TableChance(row->arryEquipLowerLevProb.data(), band, m_nLowered);
        } else {
            chance = EquipLowerLev::BuiltInChance(m_nLowered);
        }
        const EquipLowerLev::SChanceText text = EquipLowerLev::ChanceText(chance);
        m_strChance = LowerLevDlg::Text(EquipLowerLev::kChanceCaption);
        if (text.bPercent) {
            KBasicString percent;
            percent.sprintf(u"%d%%", text.nPercent);
            m_strChance += percent;
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateEquipIcon")
}

void KOrvanEquipLowerLevVirClass::UpdateBtnState() {
    if (m_pButton2) m_pButton2->ForceButtonState(0);
    if (m_pButton4) m_pButton4->ForceButtonState(0);
    if (!m_pAgreeButton) return;
    const bool ready = m_nLowered < EquipLowerLev::kMaxLowered && m_unPliersID != 0 && EquipStillThere();
    m_pAgreeButton->ForceButtonState(ready ? 0 : 2);
    OnDirtyNotify();
}

void KOrvanEquipLowerLevVirClass::OnAgree() {
    K_GUARD_BEGIN
    if (IsHidden() || (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2)) return;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    const EquipLowerLev::EAgree check =
        EquipLowerLev::AgreeCheck(EquipStillThere(), m_unPliersID, m_nLowered, main ? main->m_nGold : 0);
    if (check == EquipLowerLev::EAgree::eGoldShort) {
        CItemOperationCycle::ShowMessage(EquipLowerLev::kGoldShort);
        return;
    }
    if (check != EquipLowerLev::EAgree::eSend) return;
    const SEQUIPMENTATTR* equip = LowerLevDlg::EquipRow(m_unEquipID);
    if (!equip || equip->byEquipRank < 2) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_unEquipID);
    if (attr && (attr->dwSystemFunctionFlag & 0x2000000u)) {
        CItemOperationCycle::ShowMessage(13908);
        return;
    }
    if (SendEquipLowerLevBDL() < 0) {
        UpdateBtnState();
        return;
    }
    for (KButtonBase* button : {m_pAgreeButton, m_pButton2, m_pButton4})
        if (button) button->ForceButtonState(2);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnAgree")
}

int32_t KOrvanEquipLowerLevVirClass::SendEquipLowerLevBDL() {
    uint8_t bytes[EquipLowerLev::kRequestSize];
    EquipLowerLev::BuildRequest(m_byEquipIndex, m_byPliersIndex, m_unEquipID, m_unPliersID, bytes);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    const int32_t sent = bridge ? bridge->Send(bytes, EquipLowerLev::kRequestSize, true) : -1;
    if (sent < 0)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, LowerLevDlg::kLogCategory,
                                            u"KOrvanEquipLowerLevVirClass::SendEquipLowerLevBDL() nothing sent\n");
    return sent;
}

void KOrvanEquipLowerLevVirClass::ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size) {
    K_GUARD_BEGIN
    if (flag == 0) {
        ClearData();
    } else {
        uint8_t index = 0;
        uint32_t itemId = 0;
        if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && EquipLowerLev::ReadAnswer(answer, size, index, itemId)) {
            m_unEquipID = itemId;
            m_byEquipIndex = index;
        }
        ClearStepData();
    }
    UpdateEquipIcon();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::ClearData4Response")
}

void KOrvanEquipLowerLevVirClass::ClearStepData() {
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    backpack->ClearDragCount();
    if (EquipStillThere())
        backpack->SetDragCount(m_unEquipID, m_byEquipIndex, 1);
    else
        m_unEquipID = 0;
    UpdatePliersIcon();
    OnDirtyNotify();
}

void KOrvanEquipLowerLevVirClass::ShowSuccessEffect() { ++m_nEffects; }

void KOrvanEquipLowerLevVirClass::ClearData() {
    m_unEquipID = 0;
    m_unPliersID = 0;
    m_nLowered = 0;
    OnDirtyNotify();
}
