// KOrvanPetEvolutionDlg: the pet evolution window, its list and its lines.
#include "pets/KOrvanPetEvolutionDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/KOrvanPetTestDlg.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionList, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionState, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionDlg, KOrvanPetStoneDlgBase, 0)

void KOrvanPetEvolutionList::class_PropertiesSetup() {}
void KOrvanPetEvolutionState::class_PropertiesSetup() {}
void KOrvanPetEvolutionDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kEvolutionTitleColour{255, 213, 190, 179};

constexpr auto EvolutionUIString = &KOrvanPetEvolutionDlg::UIText;
constexpr auto EvolutionGameString = &KOrvanPetEvolutionDlg::GameText;

int32_t WheelStep(KScrollBarBase* bar, int32_t delta) {
    if (delta == 0 || !bar) return -1;
    const int32_t position = bar->GetPosition();
    bar->SetPosition(delta < 0 ? std::min(position + 1, bar->m_nRange) : std::max(position - 1, 0));
    return bar->GetPosition();
}

}  // namespace

// ---------------------------------------------------------------- the list

void KOrvanPetEvolutionList::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    for (int32_t i = 0; i < kRows; ++i) {
        m_apRow[i] = i < count ? dynamic_cast<KTextButton*>(m_vecChild[i]) : nullptr;
        if (m_apRow[i]) m_apRow[i]->m_wCommand = kRowCommand;
    }
    m_pScrollBar = count > kRows ? dynamic_cast<KScrollBarBase*>(m_vecChild[kRows]) : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionList::InitWindow")
}

void KOrvanPetEvolutionList::UpdatePetEvolutionList(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries) {
    K_GUARD_BEGIN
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
        // The entries past the bar's visible span, none below 0.
        m_pScrollBar->SetRange(std::max(0, total - m_pScrollBar->m_nViewRange));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionList::UpdatePetEvolutionList")
}

void KOrvanPetEvolutionList::SelectInWindow(int32_t entry) {
    K_GUARD_BEGIN
    if (KOrvanPetEvolutionDlg* window = KOrvanPetEvolutionDlg::Find()) window->SelectEntry(entry);
    K_GUARD_END(u"KOrvanPetEvolutionList::SelectInWindow")
}

const std::vector<std::unique_ptr<SPetEvolutionEntry>>* KOrvanPetEvolutionList::WindowEntries() const {
    K_GUARD_BEGIN
    KOrvanPetEvolutionDlg* window = KOrvanPetEvolutionDlg::Find();
    return window ? &window->m_vecEntry : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionList::WindowEntries")
}

int KOrvanPetEvolutionList::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden() || (command & 0xFFFF) != kRowCommand) return 0;
    SelectInWindow(int32_t(param));
    return 1;
    K_GUARD_END(u"KOrvanPetEvolutionList::OnCommand")
}

void KOrvanPetEvolutionList::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nFirst = std::max(0, position);
    if (const auto* entries = WindowEntries()) UpdatePetEvolutionList(*entries);
    K_GUARD_END(u"KOrvanPetEvolutionList::OnScrollBarNotify")
}

int KOrvanPetEvolutionList::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    const int32_t position = WheelStep(m_pScrollBar, delta);
    if (position >= 0) OnScrollBarNotify(position);
    return delta == 0 ? 0 : 1;
    K_GUARD_END(u"KOrvanPetEvolutionList::OnMouseWheel")
}

// ---------------------------------------------------------------- the lines

void KOrvanPetEvolutionState::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    m_pText = count > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pScrollBar = count > 1 ? dynamic_cast<KScrollBarBase*>(m_vecChild[1]) : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionState::InitWindow")
}

void KOrvanPetEvolutionState::ClearPetEvolutionState() {
    K_GUARD_BEGIN
    m_vecLines.clear();
    if (m_pText) m_pText->ClearData(1);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetEvolutionState::ClearPetEvolutionState")
}

void KOrvanPetEvolutionState::AddPetEvolutionState(const KBasicString& text, const KColor& colour) {
    K_GUARD_BEGIN
    m_vecLines.push_back(text);
    if (!m_pText) return;
    m_pText->AddParagraph(text, colour, 0, 0);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(std::max(0, m_pText->GetLineCount() - m_nRowsOff));
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetEvolutionState::AddPetEvolutionState")
}

void KOrvanPetEvolutionState::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanPetEvolutionState::OnScrollBarNotify")
}

int KOrvanPetEvolutionState::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    const int32_t position = WheelStep(m_pScrollBar, delta);
    if (position >= 0) OnScrollBarNotify(position);
    return delta == 0 ? 0 : 1;
    K_GUARD_END(u"KOrvanPetEvolutionState::OnMouseWheel")
}

// ---------------------------------------------------------------- the window

KBasicString KOrvanPetEvolutionDlg::UIText(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::UIText")
}

KBasicString KOrvanPetEvolutionDlg::GameText(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::GameText")
}

void KOrvanPetEvolutionDlg::Message(int32_t id) {
    K_GUARD_BEGIN
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::Message")
}

void KOrvanPetEvolutionDlg::ShowEntryState(KOrvanPetEvolutionState* state,
                                           const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries,
                                           int32_t chosen, uint8_t alpha, KBasicString& needMoney) {
    K_GUARD_BEGIN
    if (state) state->ClearPetEvolutionState();
    if (chosen < 0 || chosen >= int32_t(entries.size())) return;
    const SPetEvolutionEntry& e = *entries[size_t(chosen)];
    const KColor white{alpha, 255, 255, 255};
    if (state)
        for (const KBasicString* line : {&e.strSummary, &e.strState, &e.strLevel, &e.strFamiliar, &e.strMoney,
                                         &e.strExp, &e.strStoneRange, &e.strSuccessRate})
            state->AddPetEvolutionState(*line, white);
    needMoney.sprintf(u"%d", e.nMoney);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::ShowEntryState")
}

KOrvanPetEvolutionDlg* KOrvanPetEvolutionDlg::Find() {
    return KWindowManager::Find<KOrvanPetEvolutionDlg>(kKind);
}

bool KOrvanPetEvolutionDlg::Ready(const SPetAttrInfo& pet, const SPetEvoData& record, int64_t gold) {
    K_GUARD_BEGIN
    const int32_t needExp =
        CPetManager::Exists() ? CPetManager::Instance()->GetLevMaxGetExp(record.nNeedLevel) : 0;
    return record.nEvoKind != 0 && int32_t(pet.wFamiliar) >= record.nNeedFamiliar &&
           int32_t(pet.byLevel) >= record.nNeedLevel && gold >= int64_t(record.nMoney) && pet.nState == 1 &&
           int64_t(pet.dwExp) >= int64_t(needExp);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::Ready")
}

bool KOrvanPetEvolutionDlg::StonesStillThere(const SPetItemSlot& first, const SPetItemSlot& second,
                                             const char16_t* window) {
    K_GUARD_BEGIN
    for (const SPetItemSlot* slot : {&first, &second}) {
        if (slot->IsEmpty() || CItemOperationCycle::BackpackItem(slot->unItemID, slot->nIndex)) continue;
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"%s::OnPetEvolution() stone %u left backpack slot %d, nothing sent\n",
                                            window, slot->unItemID, slot->nIndex);
        return false;
    }
    return true;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::StonesStillThere")
}

int32_t KOrvanPetEvolutionDlg::StoneRangeLow(uint32_t firstStone) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = firstStone ? CItemOperationCycle::ItemRow(firstStone) : nullptr;
    return attr ? attr->GetArgument(0) / 10 : -20;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::StoneRangeLow")
}

double KOrvanPetEvolutionDlg::SuccessRate(float rate, bool secondStone) {
    K_GUARD_BEGIN
    return double(rate) * 5.0 + (secondStone ? 10.0 : 0.0);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::SuccessRate")
}

void KOrvanPetEvolutionDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecEntry.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::Destroy")
}

void KOrvanPetEvolutionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    BindStoneWindows(16);
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    m_pButton3 = dynamic_cast<KButtonBase*>(child(3));
    m_pEvolveBtn = dynamic_cast<KButtonBase*>(child(4));
    m_pList = dynamic_cast<KOrvanPetEvolutionList*>(child(14));
    m_pState = dynamic_cast<KOrvanPetEvolutionState*>(child(15));
    if (count < 18)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetEvolutionDlg::InitWindow() the layout gives %d of 18 children\n",
                                            count);
    if (m_pEvolveBtn) m_pEvolveBtn->m_nParam = kEvolveParam;
    if (m_pButton3) m_pButton3->m_nParam = kCloseParam;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::InitWindow")
}

SPetAttrInfo* KOrvanPetEvolutionDlg::PetOfEntry(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries,
                                               int32_t entry) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || entry < 0 || entry >= int32_t(entries.size())) return nullptr;
    return player.GetPetAttrInfo(entries[size_t(entry)]->qwPetID);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::PetOfEntry")
}

SPetAttrInfo* KOrvanPetEvolutionDlg::EntryPet(int32_t entry) const { K_GUARD_BEGIN return PetOfEntry(m_vecEntry, entry);  K_GUARD_END(u"KOrvanPetEvolutionDlg::EntryPet") }

const SPetEvoData* KOrvanPetEvolutionDlg::EntryRecord(int32_t entry) const {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = EntryPet(entry);
    return pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::EntryRecord")
}

void KOrvanPetEvolutionDlg::BuildEntries(uint32_t firstStone, uint32_t secondStone,
                                         std::vector<std::unique_ptr<SPetEvolutionEntry>>& out) {
    K_GUARD_BEGIN
    out.clear();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    const int64_t gold = player ? player.GetGold() : 0;
    const int32_t count = player ? player.PetState()->m_PetList.Count() : 0;
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const float rate = options ? options->GetFloat(FO_PETEVOLUTIONRATE) : 0.0f;
    const bool second = secondStone != 0 && CItemOperationCycle::ItemRow(secondStone);
    for (int32_t i = 0; i < count && pets; ++i) {
        const SPetAttrInfo* pet = player.GetPetAttrInfo(i);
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
    K_GUARD_END(u"KOrvanPetEvolutionDlg::BuildEntries")
}

int32_t KOrvanPetEvolutionDlg::EntryOf(const std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries,
                                       uint64_t petId) {
    K_GUARD_BEGIN
    for (size_t i = 0; petId != 0 && i < entries.size(); ++i)
        if (entries[i]->qwPetID == petId) return int32_t(i);
    return -1;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::EntryOf")
}

int32_t KOrvanPetEvolutionDlg::RebuildEntries(uint32_t firstStone, uint32_t secondStone,
                                              std::vector<std::unique_ptr<SPetEvolutionEntry>>& entries,
                                              int32_t chosen, KOrvanPetEvolutionList* list, const char16_t* window) {
    K_GUARD_BEGIN
    // The chosen entry follows its pet through the rebuild.
    const uint64_t petId = chosen >= 0 && chosen < int32_t(entries.size()) ? entries[size_t(chosen)]->qwPetID : 0;
    BuildEntries(firstStone, secondStone, entries);
    const int32_t found = EntryOf(entries, petId);
    if (window && petId != 0 && found < 0)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s::RefreshUI() the chosen pet is gone\n", window);
    if (list) {
        list->m_nSelected = found;
        list->UpdatePetEvolutionList(entries);
    }
    return found;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::RebuildEntries")
}

void KOrvanPetEvolutionDlg::ResetList(KOrvanPetEvolutionList* list, int32_t& chosen) {
    chosen = -1;
    if (list) {
        list->m_nSelected = -1;
        list->m_nFirst = 0;
    }
}

void KOrvanPetEvolutionDlg::ShowBackpackBeside(bool shown) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    backpack->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    backpack->SetAttachDialog(shown ? 1 : 0);
    if (!shown) backpack->ClearDragCount();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::ShowBackpackBeside")
}

void KOrvanPetEvolutionDlg::DrawTexts(KWindowBase* window, const KBasicString& title, const KBasicString& needMoney,
                                      const KBasicString& ownMoney) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const uint8_t alpha = window->GetAlphaLevel(0);
    KColor titleColour = kEvolutionTitleColour;
    titleColour.a = alpha;
    renderer->DrawText(65, 23, title.c_str(), &titleColour, 0, 1, 14);
    for (const auto& [text, y] : {std::pair{&needMoney, kNeedMoneyY}, std::pair{&ownMoney, kOwnMoneyY}}) {
        KColor colour = GetMoneyAmountDifferColor(*text);
        colour.a = alpha;
        const int32_t width = int32_t(renderer->CalcTextWidth(text->c_str(), 14, 0));
        renderer->DrawText(kMoneyRightX - width, y, text->c_str(), &colour, 0, 1, 14);
    }
    K_GUARD_END(u"KOrvanPetEvolutionDlg::DrawTexts")
}

void KOrvanPetEvolutionDlg::RefreshUI() {
    K_GUARD_BEGIN
    m_nSelected = RebuildEntries(m_oOriginAssureValueStone.unItemID, m_oDevineBeastStone.unItemID, m_vecEntry,
                                 m_nSelected, m_pList, u"KOrvanPetEvolutionDlg");
    UpdatePetEvolutionState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::RefreshUI")
}

void KOrvanPetEvolutionDlg::UpdatePetEvolutionState() {
    K_GUARD_BEGIN
    ShowEntryState(m_pState, m_vecEntry, m_nSelected, GetAlphaLevel(0), m_strNeedMoney);
    UpdateBtnState(m_nSelected);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::UpdatePetEvolutionState")
}

void KOrvanPetEvolutionDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    SetTitle(EvolutionGameString(21013));
    const KPlayerFace player = KPlayerFace::MainPlayer();
    m_strOwnMoney.sprintf(u"%lld", static_cast<long long>(player ? player.GetGold() : 0));
    K_GUARD_END(u"KOrvanPetEvolutionDlg::UpdateRenderString")
}

void KOrvanPetEvolutionDlg::UpdateBtnState(int32_t entry) {
    K_GUARD_BEGIN
    if (m_pEvolveBtn) m_pEvolveBtn->SetButtonDefaultState(eButtonState_Disabled);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = EntryPet(entry);
    const SPetEvoData* record = EntryRecord(entry);
    if (!player || !pet || !record || !Ready(*pet, *record, player.GetGold())) return;
    for (KButtonBase* button : {m_pEvolveBtn, m_pButton3, m_pButton2})
        if (button) button->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::UpdateBtnState")
}

void KOrvanPetEvolutionDlg::SelectEntry(int32_t entry) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (m_pList) m_pList->m_nSelected = entry;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->ClearDragCount();
    CleanStoneData();
    m_nSelected = entry >= 0 && entry < int32_t(m_vecEntry.size()) ? entry : -1;
    RefreshUI();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::SelectEntry")
}

void KOrvanPetEvolutionDlg::UpdateStoneIcon() {
    K_GUARD_BEGIN
    ShowStonePictures();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionDlg::UpdateStoneIcon")
}

void KOrvanPetEvolutionDlg::OnPetEvolution() {
    K_GUARD_BEGIN
    if (!m_pEvolveBtn || m_pEvolveBtn->m_nButtonState == eButtonState_Disabled) return;
    if (!m_oDevineBeastStone.IsEmpty()) {
        const SPetEvoData* record = EntryRecord(m_nSelected);
        if (!record || record->nEvoItem == 0) return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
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
    player.FindKeptPet(index, pet->qwPetID);
    test->SetPet(index, pet->qwPetID);
    test->SetStones(m_oOriginAssureValueStone.unItemID, m_oDevineBeastStone.unItemID);
    KWindowManager::Instance()->LockDialog(KOrvanPetTestDlg::kKind, 1, 1, 128);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnPetEvolution")
}

int KOrvanPetEvolutionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        ResetList(m_pList, m_nSelected);
        m_oOriginAssureValueStone = SPetItemSlot{};
        m_oDevineBeastStone = SPetItemSlot{};
        RefreshUI();
        UpdateStoneIcon();
        UpdateBtnState(-1);
        m_strNeedMoney = KBasicString(u"0");
        AttachBackpack(true);
    } else {
        AttachBackpack(false);
        m_nSelected = -1;
        if (m_pList) m_pList->m_nSelected = -1;
    }
    return result;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnShowWindow")
}

int KOrvanPetEvolutionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    return OnStoneCommand(command & 0xFFFF, param, kEvolveParam, kCloseParam) ? 1 : 0;
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnCommand")
}

void KOrvanPetEvolutionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pButton3 && m_pButton3->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton3) m_pButton3->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(2, 54, 0);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::OnCancel")
}

void KOrvanPetEvolutionDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    DrawTexts(this, m_strTitle, m_strNeedMoney, m_strOwnMoney);
    K_GUARD_END(u"KOrvanPetEvolutionDlg::RenderCachedContent")
}
