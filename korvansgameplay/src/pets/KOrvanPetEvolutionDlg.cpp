// KOrvanPetEvolutionDlg: the pet evolution window, its list and its lines.
#include "pets/KOrvanPetEvolutionDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemOperationCycle.h"
#include "items/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pets/KOrvanPetTestDlg.h"
#include "pets/PetManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionList, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionState, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionDlg, KDialogBase, 0)

void KOrvanPetEvolutionList::class_PropertiesSetup() {}
void KOrvanPetEvolutionState::class_PropertiesSetup() {}
void KOrvanPetEvolutionDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kEvolutionTitleColour{255, 213, 190, 179};

KBasicString EvolutionUIString(uint32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
}

KBasicString EvolutionGameString(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

void EvolutionMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

int32_t WheelStep(KScrollBarBase* bar, int32_t delta) {
    if (delta == 0 || !bar) return -1;
    const int32_t position = bar->GetPosition();
    bar->SetPosition(delta < 0 ? std::min(position + 1, bar->m_nRange) : std::max(position - 1, 0));
    return bar->GetPosition();
}

}  // namespace

// ---------------------------------------------------------------- the list

void KOrvanPetEvolutionList::InitWindow() {
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    for (int32_t i = 0; i < kRows; ++i) {
        m_apRow[i] = i < count ? dynamic_cast<KTextButton*>(m_vecChild[i]) : nullptr;
        if (m_apRow[i]) m_apRow[i]->m_wCommand = kRowCommand;
    }
    m_pScrollBar = count > kRows ? dynamic_cast<KScrollBarBase*>(m_vecChild[kRows]) : nullptr;
}

void KOrvanPetEvolutionList::UpdatePetEvolutionList(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries) {
    for (KTextButton* row : m_apRow)
        if (row) row->ShowWindow(eShow_Hide, 0);
    const int32_t total = int32_t(entries.size());
    for (int32_t i = std::max(0, m_nFirst); i < total && i - m_nFirst < kRows; ++i) {
        KTextButton* row = m_apRow[i - m_nFirst];
        if (!row) continue;
        SStaticText caption;
        caption.m_strText = entries[size_t(i)]->strName;
        caption.m_strOriginal = caption.m_strText;
        if (CPetManager::Exists()) CPetManager::Instance()->GetPetNameColor(caption.m_Color, entries[size_t(i)]->fQuality);
        row->SetTxt(caption, 6, 6);
        row->m_nParam = i;
        row->ShowWindow(eShow_Show, 0);
        row->SetButtonDefaultState(eButtonState_Normal);
    }
    const int32_t shown = m_nSelected - m_nFirst;
    if (m_nSelected >= 0 && shown >= 0 && shown < kRows && m_apRow[shown] && m_nSelected < total)
        m_apRow[shown]->SetButtonDefaultState(eButtonState_Pressed);
    if (m_pScrollBar) {
        const int32_t span = m_pScrollBar->m_nViewRange > 0 ? m_pScrollBar->m_nViewRange : kRows;
        m_pScrollBar->SetRange(std::max(0, total - span));
    }
    OnDirtyNotify();
}

int KOrvanPetEvolutionList::OnCommand(uint32_t command, intptr_t param) {
    if (IsHidden() || (command & 0xFFFF) != kRowCommand) return 0;
    if (KOrvanPetEvolutionDlg* window = KOrvanPetEvolutionDlg::Find()) window->SelectEntry(int32_t(param));
    return 1;
}

void KOrvanPetEvolutionList::OnScrollBarNotify(int32_t position) {
    m_nFirst = std::max(0, position);
    if (KOrvanPetEvolutionDlg* window = KOrvanPetEvolutionDlg::Find()) UpdatePetEvolutionList(window->m_vecEntry);
}

int KOrvanPetEvolutionList::OnMouseWheel(int32_t delta) {
    const int32_t position = WheelStep(m_pScrollBar, delta);
    if (position >= 0) OnScrollBarNotify(position);
    return delta == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- the lines

void KOrvanPetEvolutionState::InitWindow() {
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    m_pText = count > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pScrollBar = count > 1 ? dynamic_cast<KScrollBarBase*>(m_vecChild[1]) : nullptr;
}

void KOrvanPetEvolutionState::ClearPetEvolutionState() {
    m_vecLines.clear();
    if (m_pText) m_pText->ClearData(1);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
}

void KOrvanPetEvolutionState::AddPetEvolutionState(const KBasicString& text, const KColor& colour) {
    m_vecLines.push_back(text);
    if (!m_pText) return;
    m_pText->AddParagraph(text, colour, 0, 0);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(std::max(0, m_pText->GetLineCount() - m_nRowsOff));
        m_pScrollBar->SetPosition(0);
    }
}

void KOrvanPetEvolutionState::OnScrollBarNotify(int32_t position) {
    if (m_pText) m_pText->SetCurrentPos(position);
}

int KOrvanPetEvolutionState::OnMouseWheel(int32_t delta) {
    const int32_t position = WheelStep(m_pScrollBar, delta);
    if (position >= 0) OnScrollBarNotify(position);
    return delta == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- the window

KOrvanPetEvolutionDlg* KOrvanPetEvolutionDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetEvolutionDlg>(kKind) : nullptr;
}

bool KOrvanPetEvolutionDlg::Ready(const SPetAttrInfo& pet, const SPetEvoData& record, int64_t gold) {
    const int32_t needExp =
        CPetManager::Exists() ? CPetManager::Instance()->GetLevMaxGetExp(record.nNeedLevel) : 0;
    return record.nEvoKind != 0 && int32_t(pet.wFamiliar) >= record.nNeedFamiliar &&
           int32_t(pet.byLevel) >= record.nNeedLevel && gold >= int64_t(record.nMoney) && pet.nState == 1 &&
           int64_t(pet.dwExp) >= int64_t(needExp);
}

bool KOrvanPetEvolutionDlg::StonesStillThere(const SPetItemSlot& first, const SPetItemSlot& second,
                                             const char16_t* window) {
    for (const SPetItemSlot* slot : {&first, &second}) {
        if (slot->IsEmpty() || CItemOperationCycle::BackpackItem(slot->unItemID, slot->nIndex)) continue;
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"%s::OnPetEvolution() stone %u left backpack slot %d, nothing sent\n",
                                            window, slot->unItemID, slot->nIndex);
        return false;
    }
    return true;
}

int32_t KOrvanPetEvolutionDlg::StoneRangeLow(uint32_t firstStone) {
    const SITEMATTR* attr = firstStone ? CItemOperationCycle::ItemRow(firstStone) : nullptr;
    return attr ? attr->GetArgument(0) / 10 : -20;
}

double KOrvanPetEvolutionDlg::SuccessRate(float rate, bool secondStone) {
    return double(rate) * 5.0 + (secondStone ? 10.0 : 0.0);
}

void KOrvanPetEvolutionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    for (int32_t i = 0; i < 2; ++i) {
        m_apGuide[i] = dynamic_cast<KOrvanTriggerTipWindow*>(child(i));
        if (m_apGuide[i]) {
            m_apGuide[i]->ShowWindow(eShow_Hide, 0);
            m_apGuide[i]->m_bClickable = 1;
            m_apGuide[i]->m_nCommandValue = i;
        }
    }
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    m_pButton3 = dynamic_cast<KButtonBase*>(child(3));
    m_pEvolveBtn = dynamic_cast<KButtonBase*>(child(4));
    m_pList = dynamic_cast<KOrvanPetEvolutionList*>(child(14));
    m_pState = dynamic_cast<KOrvanPetEvolutionState*>(child(15));
    m_apStonePic[0] = dynamic_cast<KItemPicture*>(child(16));
    m_apStonePic[1] = dynamic_cast<KItemPicture*>(child(17));
    if (count < 18)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetEvolutionDlg::InitWindow() the layout gives %d of 18 children\n",
                                            count);
    if (m_pEvolveBtn) m_pEvolveBtn->m_nParam = kEvolveParam;
    if (m_pButton3) m_pButton3->m_nParam = kCloseParam;
    if (m_apStonePic[0]) m_apStonePic[0]->m_nIndex = kFirstSlotSubId;
    if (m_apStonePic[1]) m_apStonePic[1]->m_nIndex = kSecondSlotSubId;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::InitWindow")
}

SPetAttrInfo* KOrvanPetEvolutionDlg::EntryPet(int32_t entry) const {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || entry < 0 || entry >= int32_t(m_vecEntry.size())) return nullptr;
    return player->GetPetAttrInfo(m_vecEntry[size_t(entry)]->qwPetID);
}

const SPetEvoData* KOrvanPetEvolutionDlg::EntryRecord(int32_t entry) const {
    const SPetAttrInfo* pet = EntryPet(entry);
    return pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
}

void KOrvanPetEvolutionDlg::BuildEntries(uint32_t firstStone, uint32_t secondStone,
                                         std::vector<std::unique_ptr<SPetEvolutionEntry>>& out) {
    out.clear();
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    const int64_t gold = player ? player->m_nGold : 0;
    const int32_t count = player ? player->m_PetList.Count() : 0;
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const float rate = options ? options->GetFloat(FO_PETEVOLUTIONRATE) : 0.0f;
    const bool second = secondStone != 0 && CItemOperationCycle::ItemRow(secondStone);
    for (int32_t i = 0; i < count && pets; ++i) {
        const SPetAttrInfo* pet = player->GetPetAttrInfo(i);
        const SPetEvoData* record = pet ? pets->GetPetEvoInfo(pet->wKindID) : nullptr;
        if (!record) continue;
        auto entry = std::make_unique<SPetEvolutionEntry>();
        entry->qwPetID = pet->qwPetID;
        entry->strName = pet->byNameLen != 0 ? pet->Name() : pet->strDefaultName;
        entry->fQuality = pet->fQuality;
        bool pass = true;
        switch (pet->nState) {
        case 0: entry->strState = EvolutionUIString(21148); pass = false; break;
        case 1: entry->strState = EvolutionUIString(21149); break;
        case 2: entry->strState = EvolutionUIString(21150); pass = false; break;
        default: entry->strState = EvolutionUIString(0); pass = false; break;
        }
        if (int32_t(pet->byLevel) < record->nNeedLevel) {
            entry->strLevel.sprintf(u"%s%d", EvolutionUIString(21151).c_str(), record->nNeedLevel);
            pass = false;
        } else {
            entry->strLevel = EvolutionUIString(21152);
        }
        const bool familiar = int32_t(pet->wFamiliar) >= record->nNeedFamiliar;
        entry->strFamiliar = EvolutionUIString(familiar ? 21154 : 21153);
        const bool money = gold >= int64_t(record->nMoney);
        entry->strMoney = EvolutionUIString(money ? 21156 : 21155);
        const bool exp = int64_t(pet->dwExp) >= int64_t(pets->GetLevMaxGetExp(record->nNeedLevel));
        entry->strExp = EvolutionUIString(exp ? 21166 : 21165);
        pass = pass && familiar && money && exp;
        entry->strStoneRange.sprintf(EvolutionUIString(21163).c_str(), StoneRangeLow(firstStone), 20);
        if (record->nEvoItem > 0)
            entry->strSuccessRate.sprintf(EvolutionUIString(21164).c_str(), SuccessRate(rate, second));
        entry->strSummary = EvolutionUIString(record->nEvoKind == 0 ? 21157 : pass ? 21147 : 21146);
        entry->nMoney = record->nMoney;
        out.push_back(std::move(entry));
    }
}

int32_t KOrvanPetEvolutionDlg::EntryOf(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries,
                                       uint64_t petId) {
    for (size_t i = 0; petId != 0 && i < entries.size(); ++i)
        if (entries[i]->qwPetID == petId) return int32_t(i);
    return -1;
}

void KOrvanPetEvolutionDlg::RefreshUI() {
    K_GUARD_BEGIN
    // The chosen entry follows its pet through the rebuild.
    const uint64_t chosen = m_nSelected >= 0 && m_nSelected < int32_t(m_vecEntry.size())
                                ? m_vecEntry[size_t(m_nSelected)]->qwPetID
                                : 0;
    BuildEntries(m_oOriginAssureValueStone.unItemID, m_oDevineBeastStone.unItemID, m_vecEntry);
    m_nSelected = EntryOf(m_vecEntry, chosen);
    if (chosen != 0 && m_nSelected < 0)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetEvolutionDlg::RefreshUI() the chosen pet is gone\n");
    if (m_pList) {
        m_pList->m_nSelected = m_nSelected;
        m_pList->UpdatePetEvolutionList(m_vecEntry);
    }
    UpdatePetEvolutionState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::RefreshUI")
}

void KOrvanPetEvolutionDlg::UpdatePetEvolutionState() {
    if (m_pState) m_pState->ClearPetEvolutionState();
    if (m_nSelected >= 0 && m_nSelected < int32_t(m_vecEntry.size())) {
        const SPetEvolutionEntry& e = *m_vecEntry[size_t(m_nSelected)];
        KColor white{GetAlphaLevel(0), 255, 255, 255};
        if (m_pState)
            for (const KBasicString* line : {&e.strSummary, &e.strState, &e.strLevel, &e.strFamiliar, &e.strMoney,
                                             &e.strExp, &e.strStoneRange, &e.strSuccessRate})
                m_pState->AddPetEvolutionState(*line, white);
        m_strNeedMoney.sprintf(u"%d", e.nMoney);
    }
    UpdateBtnState(m_nSelected);
}

void KOrvanPetEvolutionDlg::UpdateRenderString() {
    SetTitle(EvolutionGameString(21013));
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    m_strOwnMoney.sprintf(u"%lld", static_cast<long long>(player ? player->m_nGold : 0));
}

void KOrvanPetEvolutionDlg::UpdateBtnState(int32_t entry) {
    if (m_pEvolveBtn) m_pEvolveBtn->SetButtonDefaultState(eButtonState_Disabled);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SPetAttrInfo* pet = EntryPet(entry);
    const SPetEvoData* record = EntryRecord(entry);
    if (!player || !pet || !record || !Ready(*pet, *record, player->m_nGold)) return;
    for (KButtonBase* button : {m_pEvolveBtn, m_pButton3, m_pButton2})
        if (button) button->SetButtonDefaultState(eButtonState_Normal);
}

void KOrvanPetEvolutionDlg::SelectEntry(int32_t entry) {
    if (IsHidden()) return;
    if (m_pList) m_pList->m_nSelected = entry;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->ClearDragCount();
    CleanStoneData();
    m_nSelected = entry >= 0 && entry < int32_t(m_vecEntry.size()) ? entry : -1;
    RefreshUI();
}

void KOrvanPetEvolutionDlg::CleanStoneData() {
    m_oOriginAssureValueStone = SPetItemSlot{};
    m_oDevineBeastStone = SPetItemSlot{};
    UpdateStoneIcon();
}

void KOrvanPetEvolutionDlg::UpdateStoneIcon() {
    K_GUARD_BEGIN
    const SPetSlotPicture slots[2] = {{m_oOriginAssureValueStone, m_apStonePic[0], u"m_oOriginAssureValueStone"},
                                      {m_oDevineBeastStone, m_apStonePic[1], u"m_oDevineBeastStone"}};
    ShowPetSlotPictures(slots);
    UpdateTriggerTip();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::UpdateStoneIcon")
}

void KOrvanPetEvolutionDlg::UpdateTriggerTip() {
    for (int32_t i = 0; i < 2; ++i)
        if (m_apGuide[i])
            m_apGuide[i]->ShowWindow(m_apStonePic[i] && m_apStonePic[i]->IsHidden() ? eShow_Show : eShow_Hide, 0);
}

bool KOrvanPetEvolutionDlg::PutStone(int32_t subId, uint32_t itemId, int32_t index) {
    if (m_nSelected < 0) {
        EvolutionMessage(21006);
        return false;
    }
    const bool first = subId == kFirstSlotSubId;
    if (!first && subId != kSecondSlotSubId) return false;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!attr || !backpack || !CItemOperationCycle::BackpackItem(itemId, index)) return false;
    if (attr->wClassify != (first ? kFirstStoneClass : kSecondStoneClass)) return false;
    if (!first) {
        const SPetEvoData* record = EntryRecord(m_nSelected);
        if (!record || record->nEvoItem == 0) return false;
    }
    SPetItemSlot& slot = first ? m_oOriginAssureValueStone : m_oDevineBeastStone;
    if (!slot.IsEmpty()) backpack->SetDragCount(slot.unItemID, slot.nIndex, -1);
    slot.unItemID = itemId;
    slot.nIndex = index;
    backpack->SetDragCount(itemId, index, 1);
    UpdateStoneIcon();
    RefreshUI();
    return true;
}

int KOrvanPetEvolutionDlg::AskDragDock(SDragData* data, KPoint* dock) {
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    if (attr->wClassify == kFirstStoneClass) return CItemOperationCycle::DockOnIcon(m_apStonePic[0], dock);
    if (attr->wClassify == kSecondStoneClass) return CItemOperationCycle::DockOnIcon(m_apStonePic[1], dock);
    return 0;
}

int KOrvanPetEvolutionDlg::OnDrop(SDragData* data) {
    if (IsHidden() || !data) return 0;
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (m_nSelected < 0) {
        EvolutionMessage(21006);
        return 1;
    }
    if (!attr) return 1;
    const int32_t subId = attr->wClassify == kFirstStoneClass    ? kFirstSlotSubId
                          : attr->wClassify == kSecondStoneClass ? kSecondSlotSubId
                                                                 : -1;
    if (subId >= 0) PutStone(subId, data->m_dwItemId, int32_t(data->m_wSlotIndex));
    return 1;
}

int KOrvanPetEvolutionDlg::AskDragData(int32_t element, SDragData* data) {
    if (IsHidden() || !data) return 0;
    const SPetItemSlot* slot = element == kFirstSlotSubId    ? &m_oOriginAssureValueStone
                               : element == kSecondSlotSubId ? &m_oDevineBeastStone
                                                             : nullptr;
    if (!slot || slot->IsEmpty()) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot->unItemID);
    data->m_wDragType = 1;
    data->m_wSourceKind = 26;
    data->m_dwItemId = slot->unItemID;
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    if (attr) data->m_strPicName = attr->strIconName;
    return attr ? 1 : 0;
}

void KOrvanPetEvolutionDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    if (IsHidden() || !data || MouseCursorInWindow(point.x, point.y)) return;
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    auto giveBack = [&](SPetItemSlot& slot) {
        if (backpack) backpack->SetDragCount(slot.unItemID, slot.nIndex, -1);
        slot = SPetItemSlot{};
    };
    if (data->m_wSlotIndex == kFirstSlotSubId && data->m_dwItemId == m_oOriginAssureValueStone.unItemID)
        giveBack(m_oOriginAssureValueStone);
    else if (data->m_wSlotIndex == kSecondSlotSubId && data->m_dwItemId == m_oDevineBeastStone.unItemID)
        giveBack(m_oDevineBeastStone);
    else
        return;
    UpdateStoneIcon();
    RefreshUI();
}

void KOrvanPetEvolutionDlg::OnPetEvolution() {
    K_GUARD_BEGIN
    if (!m_pEvolveBtn || m_pEvolveBtn->m_nButtonState == eButtonState_Disabled) return;
    if (!m_oDevineBeastStone.IsEmpty()) {
        const SPetEvoData* record = EntryRecord(m_nSelected);
        if (!record || record->nEvoItem == 0) return;
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SPetAttrInfo* pet = EntryPet(m_nSelected);
    if (!player || !pet) {
        if (m_nSelected >= 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanPetEvolutionDlg::OnPetEvolution() the chosen pet is gone\n");
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
        return;
    }
    if (!StonesStillThere(m_oOriginAssureValueStone, m_oDevineBeastStone, u"KOrvanPetEvolutionDlg")) {
        CleanStoneData();
        RefreshUI();
        return;
    }
    KOrvanPetTestDlg* test = KOrvanPetTestDlg::Find();
    if (!test) return;
    int32_t index = -1;
    player->FindKeptPet(index, pet->qwPetID);
    test->SetPet(index, pet->qwPetID);
    test->SetStones(m_oOriginAssureValueStone.unItemID, m_oDevineBeastStone.unItemID);
    KWindowManager::Instance()->LockDialog(KOrvanPetTestDlg::kKind, 1, 1, 128);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnPetEvolution")
}

int KOrvanPetEvolutionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (shown) {
        m_nSelected = -1;
        if (m_pList) {
            m_pList->m_nSelected = -1;
            m_pList->m_nFirst = 0;
        }
        m_oOriginAssureValueStone = SPetItemSlot{};
        m_oDevineBeastStone = SPetItemSlot{};
        RefreshUI();
        UpdateStoneIcon();
        UpdateBtnState(-1);
        m_strNeedMoney = KBasicString(u"0");
        if (backpack) {
            backpack->ShowWindow(eShow_Show, 0);
            backpack->SetAttachDialog(1);
        }
    } else {
        if (backpack) {
            backpack->ShowWindow(eShow_Hide, 0);
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
        CleanStoneData();
        m_nSelected = -1;
        if (m_pList) m_pList->m_nSelected = -1;
    }
    return result;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnShowWindow")
}

int KOrvanPetEvolutionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t word = command & 0xFFFF;
    if (word == eCmd_LDBClick) {
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->EnableSeparateIBGuideTime();
        return 1;
    }
    if (word == KOrvanTriggerTipWindow::kClickCommand && (param == 0 || param == 1)) {
        const bool empty = param == 0 ? m_oOriginAssureValueStone.IsEmpty() : m_oDevineBeastStone.IsEmpty();
        if (empty && CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return 1;
    }
    if (word == eCmd_LClick && param == kEvolveParam) {
        OnPetEvolution();
        return 1;
    }
    if (word == eCmd_LClick && param == kCloseParam) {
        OnCancel();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnCommand")
}

void KOrvanPetEvolutionDlg::OnCancel() {
    if (m_pButton3 && m_pButton3->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton3) m_pButton3->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && player->m_pController && player->m_pController->GetCurrentStateID() == EPS_Talk)
        player->ToggleNpcFuncView(2, 54, 0);
}

void KOrvanPetEvolutionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    KColor title = kEvolutionTitleColour;
    title.a = alpha;
    renderer->DrawText(at.x + 65, at.y + 23, m_strTitle.c_str(), &title, 0, 1, 14);
    for (const auto& [text, y] : {std::pair{&m_strNeedMoney, kNeedMoneyY}, std::pair{&m_strOwnMoney, kOwnMoneyY}}) {
        KColor colour = GetMoneyAmountDifferColor(*text);
        colour.a = alpha;
        const int32_t width = int32_t(renderer->CalcTextWidth(text->c_str(), 14, 0));
        renderer->DrawText(at.x + kMoneyRightX - width, at.y + y, text->c_str(), &colour, 0, 1, 14);
    }
    K_GUARD_END(u"KOrvanPetEvolutionDlg::RenderWindow")
}
