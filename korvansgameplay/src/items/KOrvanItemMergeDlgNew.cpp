// KOrvanItemMergeDlgNew and its English-region form (crafting/
// KOrvanItemMergeDlg.h): the agree, the request and the answer's reset.
// The decisions are the plain rules of crafting/NewItemMergeRules.h; this
// file reads the items and switches for them.
#include "crafting/KOrvanItemMergeDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemMergeManager.h"
#include "crafting/ItemMergeMessages.h"
#include "crafting/NewItemMergeRules.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

namespace MergeDlgNew {

constexpr int32_t kLogCategory = 13;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

int32_t SwitchValue(int32_t number) {
    if (!CSysFunctionManager::Exists()) return 0;
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    return options ? options->GetValue(number) : 0;
}

CItemMergeManager* Merges() { return CItemMergeManager::Exists() ? CItemMergeManager::Instance() : nullptr; }

void Log(const char16_t* format, const char16_t* name, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory, format, name, value);
}

}  // namespace MergeDlgNew

bool KOrvanItemMergeDlgNew::AutoPutOn() const {
    return m_pAutoPutBox && MergeDlgNew::SwitchOn(FO_ENABLEAUTOPUTIBITEM);
}

CCompItemData* KOrvanItemMergeDlgNew::EquipInstance() const {
    if (m_oOriginEquip.IsEmpty()) return nullptr;
    if (m_oOriginEquip.bySource == eItemOpSource_Worn) {
        CCompItemData* worn = CItemOperationCycle::WornItem(m_oOriginEquip.byIndex);
        return worn && worn->GetItemID() == m_oOriginEquip.unItemID ? worn : nullptr;
    }
    return CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
}

uint16_t KOrvanItemMergeDlgNew::KindMergeId(CCompItemData& item, int32_t kind) {
    if (kind == 0) return item.GetMergeID();
    SEXTMERGEINFO* ext = nullptr;
    if (kind < 0 || item.GetExtMergeInfo(kind, &ext) != 0 || !ext) return 0;
    return ext->wMergeID;
}

int32_t KOrvanItemMergeDlgNew::CheckSelectScroll(uint16_t& mergeId, int32_t scrollType) const {
    if (scrollType < 0 || scrollType > 12) return 16;
    if (m_oOriginEquip.IsEmpty()) return 1;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    if (!attr) return 16;
    const int32_t equipType = CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify);
    if (equipType == 6) return 16;
    const int32_t mergeType = CItemMergeManager::TransMergeScroll_Equip2Additive(equipType, scrollType);
    if (mergeType == 26) return 11;
    int32_t level = 0;
    const int32_t generated = CItemMergeManager::GenerateNewMergeLev(level, KPlayerBase::s_pMainPlayer, m_oOriginEquip.unItemID,
                                                                     m_oOriginEquip.byIndex, mergeType, m_oOriginEquip.bySource);
    if (generated != 0) return generated;
    uint16_t composed = 0;
    if (CItemMergeManager::ComposeEquipMergeID(composed, mergeType, equipType, level) != 0) return 16;
    if (level > MergeDlgNew::SwitchValue(FO_MAXMERGELEV)) return 5;
    mergeId = composed;
    return 0;
}

void KOrvanItemMergeDlgNew::ShowResponseMessage(int32_t result) {
    const bool debug = IsDebugOutputOn();
    if (result < 0 || result > 19)
        MergeDlgNew::Log(u"%s::ShowResponseMessage() unknown result %d\n", LogName(), result);
    if (const uint32_t id = KOrvanItemMergeDlg::ResponseMessageId(result, debug)) CItemOperationCycle::ShowMessage(id);
    if (result == 10 && debug) CItemOperationCycle::ShowMessage(51811);
}

void KOrvanItemMergeDlgNew::UpdateBtnState() {
    if (!m_pAgreeButton) return;
    m_pAgreeButton->ForceButtonState(2);
    bool ready = eNewScrollType != kNoScroll && m_wNewMergeID != 0 && EquipInstance() != nullptr;
    if (ready && !AutoPutOn()) {
        const SITEMATTR* stone = m_oMergeStickyStone.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(m_oMergeStickyStone.unItemID);
        ready = stone && stone->wClassify == kStoneClass;
    }
    if (ready) m_pAgreeButton->ForceButtonState(0);
    OnDirtyNotify();
}

// ---- putting items in and choosing a scroll ----

int KOrvanItemMergeDlgNew::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != eItemOpSource_Backpack || !CItemOperationCycle::Backpack()) return 1;
    const int32_t index = data->m_wSlotIndex & 0xFF;
    const uint32_t itemId = data->m_dwItemId;
    CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, index);
    if (!item) return 1;
    if (CItemManager::GetPlayerItem_DynamicFlag(item, 5)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
        return 1;
    }
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (main && main->GetPaymentUnbindData(index)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!attr) return 1;
    if (attr->wClassify <= 116) {
        // Kind 1 builds on the item's own merge, kind 2 also on entry 1.
        if ((m_nMergeKind == 1 && item->GetMergeID() == 0) ||
            (m_nMergeKind == 2 && (item->GetMergeID() == 0 || KindMergeId(*item, 1) == 0))) {
            CItemOperationCycle::ShowMessage(20226);
            return 1;
        }
        if (CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) == 6) return 1;
        if (!m_oOriginEquip.IsEmpty()) CItemOperationCycle::GiveBack(m_oOriginEquip, m_oOriginEquip.bySource);
        if (AutoPutOn()) ClearData();
        m_oOriginEquip.Reset();
        CItemOperationCycle::PutInto(m_oOriginEquip, itemId, index);
        m_oOriginEquip.bySource = eItemOpSource_Backpack;
        m_oOriginEquip.oDrag = *data;
        ClearChoice();
        UpdateBtnState();
    } else if (attr->wClassify == kStoneClass && !AutoPutOn()) {
        CItemOperationCycle::PutInto(m_oMergeStickyStone, itemId, index);
        UpdateBtnState();
    }
    return 1;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnDrop")
}

int KOrvanItemMergeDlgNew::OnCommand(uint32_t command, intptr_t param) {
    if (command != 20) return KOrvanItemMergeVirClass::OnCommand(command, param);
    const int64_t type = int64_t(m_nFirstLine) + int64_t(param);
    if (param < 0 || type >= kNoScroll) return 1;
    uint16_t mergeId = 0;
    const int32_t result = CheckSelectScroll(mergeId, int32_t(type));
    if (result != 0) {
        ShowResponseMessage(result);
        ClearChoice();
    } else {
        eNewScrollType = int32_t(type);
        m_wNewMergeID = mergeId;
    }
    UpdateBtnState();
    return 1;
}

// ---- agree ----

void KOrvanItemMergeDlgNew::OnAgree() {
    K_GUARD_BEGIN
    CItemMergeManager* merges = MergeDlgNew::Merges();
    const SItemMergeData* row = nullptr;
    if (!merges || merges->GetMergeData(m_wNewMergeID, row) != 0 || !row) return;
    CCompItemData* equip = EquipInstance();
    if (!equip) return;
    const uint16_t fresh = row->wMergeID;
    const uint16_t current = KindMergeId(*equip, m_nMergeKind);
    const int32_t kinds = MergeDlgNew::SwitchValue(FO_MAXITEMMERGEKIND);
    if (kinds > 1) {
        uint16_t values[NewItemMerge::kMaxKinds] = {};
        const int32_t n = kinds < NewItemMerge::kMaxKinds ? kinds : NewItemMerge::kMaxKinds;
        for (int32_t k = 0; k < n; ++k) values[k] = KindMergeId(*equip, k);
        if (NewItemMerge::GroupClash(fresh, values, n, m_nMergeKind)) {
            CItemOperationCycle::ShowMessage(NewItemMerge::kGroupRefused);
            return;
        }
    }
    const NewItemMerge::SAgreeStep step = NewItemMerge::AgreeStep(
        fresh, current, m_nMergeKind, MergeDlgNew::SwitchOn(FO_ENABLEITEMMERGECONFIRMMSG), kinds);
    if (step.eStep == NewItemMerge::SAgreeStep::eGoOn) return OnConfirmMessage();
    if (step.eStep == NewItemMerge::SAgreeStep::eNothing) return;
    KBasicString body, kind;
    if (CStringInfoManager::Exists()) {
        if (step.unText) CStringInfoManager::Instance()->GetStringInfoData(step.unText, body);
        if (step.unKindText) CStringInfoManager::Instance()->GetStringInfoData(step.unKindText, kind);
    }
    body += kind;
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&body, 24, this, &KOrvanItemMergeDlgNew::UpdateMessage, 4, 4, 1, 0, 0xFFFF, 0,
                                               nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnAgree")
}

void KOrvanItemMergeDlgNew::UpdateMessage(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    auto* window = static_cast<KOrvanItemMergeDlgNew*>(owner);
    if (window && answer == 8) window->OnConfirmMessage();
}

void KOrvanItemMergeDlgNew::OnConfirmMessage() {
    K_GUARD_BEGIN
    CItemMergeManager* merges = MergeDlgNew::Merges();
    const SItemMergeData* row = nullptr;
    if (!merges || merges->GetMergeData(m_wNewMergeID, row) != 0 || !row) return;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main || !main->CheckSufficientGoldByGoldType(int64_t(row->nPayGold), nullptr, 1,
                                                      MergeDlgNew::SwitchValue(FO_SETMERGENPCGOLDTYPE))) {
        CItemOperationCycle::ShowMessage(2100);
        return;
    }
    // No silver confirmation: the gold check reports the silver unchanged.
    Agree();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::OnConfirmMessage")
}

void KOrvanItemMergeDlgNew::Agree() {
    K_GUARD_BEGIN
    if (!IsVisible()) return;
    if (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2) return;
    if (m_pAgreeButton) m_pAgreeButton->ForceButtonState(2);
    SendMergeBDL();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::Agree")
}

int32_t KOrvanItemMergeDlgNew::SendMergeBDL() {
    K_GUARD_BEGIN
    auto nothingSent = [&](const char16_t* why) {
        // The button is refreshed so the player can try again.
        ++m_nSendFailures;
        CLogManager::Instance()->LogMessage(LOG_NOTICE, MergeDlgNew::kLogCategory, u"%s::SendMergeBDL() nothing sent: %s\n",
                                            LogName(), why);
        UpdateBtnState();
        return -1;
    };
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return nothingSent(u"no backpack window");
    backpack->ClearDragCount();
    const bool wornSwitch = MergeDlgNew::SwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED);
    CCompItemData* equip = nullptr;
    if (wornSwitch && m_oOriginEquip.bySource == eItemOpSource_Worn)
        equip = EquipInstance();
    else if (m_oOriginEquip.bySource == eItemOpSource_Backpack || !wornSwitch)
        equip = CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
    if (!equip) return nothingSent(u"the equipment cannot be read");
    NewItemMerge::SRequestInput in;
    in.nScrollType = eNewScrollType;
    in.byEquipIndex = m_oOriginEquip.byIndex;
    in.unEquipID = m_oOriginEquip.unItemID;
    in.bWorn = m_oOriginEquip.bySource == eItemOpSource_Worn;
    in.bWornSwitch = wornSwitch;
    in.byStoneIndex = m_oMergeStickyStone.byIndex;
    in.unStoneID = m_oMergeStickyStone.unItemID;
    in.wCurrentMergeID = KindMergeId(*equip, m_nMergeKind);
    in.nMergeKind = m_nMergeKind;
    SItemMergeRequest record;
    if (!NewItemMerge::BuildRequest(in, record)) return nothingSent(u"no scroll chosen");
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    const int32_t sent = main ? main->C2SItemMerge(record) : -1;
    if (sent < 0) return nothingSent(u"the send failed");
    return sent;
    K_GUARD_END(u"KOrvanItemMergeDlgNew::SendMergeBDL")
}

// ---- the answer and the resets ----

void KOrvanItemMergeDlgNew::ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size) {
    K_GUARD_BEGIN
    if (flag == 0) {
        ClearData();
    } else if (AutoPutOn()) {
        NewItemMerge::SAnswerPlace place;
        if (!NewItemMerge::ReadAnswer(answer, size, place)) {
            MergeDlgNew::Log(u"%s::ClearData4Response() ServerResponseData ERROR!! short answer of %d bytes\n", LogName(), size);
            ClearData();
        } else if (place.bySource == eItemOpSource_None) {
            MergeDlgNew::Log(u"%s::ClearData4Response() ServerResponseData ERROR!! byOriginEquipPositionType=%d\n", LogName(),
                             place.byOrigin);
            ClearData();
        } else {
            m_oOriginEquip.bySource = place.bySource;
            m_oOriginEquip.byIndex = place.byIndex;
            m_oOriginEquip.unItemID = place.unItemID;
            m_oOriginEquip.oDrag.m_wSourceKind = place.bySource;
            m_oOriginEquip.oDrag.m_dwItemId = place.unItemID;
            m_oOriginEquip.oDrag.m_wSlotIndex = place.byIndex;
            ClearStepData();
        }
    } else {
        ClearStepData();
    }
    UpdateBtnState();
    K_GUARD_END(u"KOrvanItemMergeDlgNew::ClearData4Response")
}

int32_t KOrvanItemMergeDlgNew::RegetMergeItem() {
    if (m_oOriginEquip.bySource != eItemOpSource_Backpack && m_oOriginEquip.bySource != eItemOpSource_Worn) return 1;
    CCompItemData* equip = EquipInstance();
    if (!equip) {
        MergeDlgNew::Log(u"%s::RegetMergeItem()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n", LogName(),
                         m_oOriginEquip.byIndex);
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(equip->GetItemID());
    if (!attr || attr->wClassify > 116 || CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify) == 6) return 1;
    if ((m_nMergeKind == 1 && equip->GetMergeID() == 0) ||
        (m_nMergeKind == 2 && (equip->GetMergeID() == 0 || KindMergeId(*equip, 1) == 0))) {
        CItemOperationCycle::ShowMessage(20226);
        return 1;
    }
    if (m_oOriginEquip.bySource == eItemOpSource_Backpack) CItemOperationCycle::MarkTaken(m_oOriginEquip);
    return 0;
}

void KOrvanItemMergeDlgNew::ClearStepData() {
    if (!AutoPutOn()) {
        ClearChoice();
        m_oOriginEquip.Reset();
        // The stone stays while the backpack still holds one; it is found
        // again from the last occupied slot backwards.
        if (!m_oMergeStickyStone.IsEmpty()) {
            KPlayerBase* main = KPlayerBase::s_pMainPlayer;
            CItemAreaMain* area = main ? main->GetItemAreaMain() : nullptr;
            const int32_t last = area ? area->GetLastUnemptyIndex() : -1;
            const int32_t found = last >= 0 ? area->GetPrevIndexByItemID(last, m_oMergeStickyStone.unItemID) : -1;
            if (found >= 0)
                m_oMergeStickyStone.byIndex = uint8_t(found);
            else
                m_oMergeStickyStone = SItemOpSlot{};
        }
    } else if (RegetMergeItem() != 0) {
        ClearChoice();
        m_oOriginEquip.Reset();
        m_oMergeStickyStone = SItemOpSlot{};
    } else {
        uint16_t mergeId = 0;
        const int32_t result = CheckSelectScroll(mergeId, eNewScrollType);
        if (result != 0) {
            ShowResponseMessage(result);
            ClearChoice();
        } else {
            m_wNewMergeID = mergeId;
        }
    }
    OnDirtyNotify();
}

void KOrvanItemMergeDlgNew::ClearChoice() {
    eNewScrollType = kNoScroll;
    m_wNewMergeID = 0;
    OnDirtyNotify();
}

void KOrvanItemMergeDlgNew::ClearData() {
    ClearChoice();
    m_oOriginEquip.Reset();
    m_oMergeStickyStone = SItemOpSlot{};
    OnDirtyNotify();
}

void KOrvanItemMergeDlgNew::RefreshUI() {
    ++m_nRefreshCount;
    // Nothing to check without automatic placement or without a scroll.
    if (!AutoPutOn() || eNewScrollType == kNoScroll) return;
    uint16_t mergeId = 0;
    const int32_t result = CheckSelectScroll(mergeId, eNewScrollType);
    if (result != 0) {
        ShowResponseMessage(result);
        ClearChoice();
    } else {
        m_wNewMergeID = mergeId;
    }
    UpdateBtnState();
}
