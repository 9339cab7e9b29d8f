// The evolution windows of the ENABLENEWPETEVOLUTION flow: the evolution
// window, the evolution type window and the result window.
#include "pets/KOrvanPetEvolutionDlg_CN.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemOperationCycle.h"
#include "files/KSystemConfig.h"
#include "items/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pets/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionList_CN, KOrvanPetEvolutionList, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionState_CN, KOrvanPetEvolutionState, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionStateType, KOrvanPetEvolutionState, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionDlg_CN, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionTypeDlg_CN, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetResultDlg_CN, KDialogBase, 0)

void KOrvanPetEvolutionList_CN::class_PropertiesSetup() {}
void KOrvanPetEvolutionState_CN::class_PropertiesSetup() {}
void KOrvanPetEvolutionStateType::class_PropertiesSetup() {}
void KOrvanPetEvolutionDlg_CN::class_PropertiesSetup() {}
void KOrvanPetEvolutionTypeDlg_CN::class_PropertiesSetup() {}
void KOrvanPetResultDlg_CN::class_PropertiesSetup() {}

namespace {

constexpr KColor kEvolutionCNTitleColour{255, 213, 190, 179};

KBasicString CNUIString(uint32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
}

KBasicString CNGameString(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

void CNMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool CNAutoPutOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM); }

float CNEvolutionRate() {
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    return options ? options->GetFloat(FO_PETEVOLUTIONRATE) : 0.0f;
}

void CNReturnToNpc(int32_t flag, int32_t function) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && player->m_pController && player->m_pController->GetCurrentStateID() == EPS_Talk)
        player->ToggleNpcFuncView(flag, function, 0);
}

bool CNReady(const SPetAttrInfo* pet) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const SPetEvoData* record = pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    return player && record && KOrvanPetEvolutionDlg::Ready(*pet, *record, player->m_nGold);
}

void CNDrawMoney(const KBasicString& text, int32_t x, int32_t y, uint8_t alpha) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    KColor colour = GetMoneyAmountDifferColor(text);
    colour.a = alpha;
    const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
    renderer->DrawText(x - width, y, text.c_str(), &colour, 0, 1, 14);
}

}  // namespace

// ---------------------------------------------------------------- the list and lines

int KOrvanPetEvolutionList_CN::OnCommand(uint32_t command, intptr_t param) {
    if (IsHidden() || (command & 0xFFFF) != kRowCommand) return 0;
    if (KOrvanPetEvolutionDlg_CN* window = KOrvanPetEvolutionDlg_CN::Find()) window->SelectEntry(int32_t(param));
    return 1;
}

void KOrvanPetEvolutionList_CN::OnScrollBarNotify(int32_t position) {
    m_nFirst = std::max(0, position);
    if (KOrvanPetEvolutionDlg_CN* window = KOrvanPetEvolutionDlg_CN::Find()) UpdatePetEvolutionList(window->m_vecEntry);
}

// ---------------------------------------------------------------- the evolution window

KOrvanPetEvolutionDlg_CN* KOrvanPetEvolutionDlg_CN::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetEvolutionDlg_CN>(kKind) : nullptr;
}

void KOrvanPetEvolutionDlg_CN::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pButton0 = dynamic_cast<KButtonBase*>(child(0));
    m_pButton1 = dynamic_cast<KButtonBase*>(child(1));
    m_pEvolveBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pList = dynamic_cast<KOrvanPetEvolutionList_CN*>(child(9));
    m_pState = dynamic_cast<KOrvanPetEvolutionState_CN*>(child(10));
    if (count < 11)
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, 13, u"KOrvanPetEvolutionDlg_CN::InitWindow() the layout gives %d of 11 children\n", count);
    if (m_pEvolveBtn) m_pEvolveBtn->m_nParam = kEvolveParam;
    if (m_pButton1) m_pButton1->m_nParam = kCloseParam;
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::InitWindow")
}

SPetAttrInfo* KOrvanPetEvolutionDlg_CN::EntryPet(int32_t entry) const {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || entry < 0 || entry >= int32_t(m_vecEntry.size())) return nullptr;
    return player->GetPetAttrInfo(m_vecEntry[size_t(entry)]->qwPetID);
}

void KOrvanPetEvolutionDlg_CN::RefreshUI() {
    K_GUARD_BEGIN
    const uint64_t chosen = m_nSelected >= 0 && m_nSelected < int32_t(m_vecEntry.size())
                                ? m_vecEntry[size_t(m_nSelected)]->qwPetID
                                : 0;
    KOrvanPetEvolutionDlg::BuildEntries(0, 0, m_vecEntry);
    m_nSelected = KOrvanPetEvolutionDlg::EntryOf(m_vecEntry, chosen);
    if (m_pList) {
        m_pList->m_nSelected = m_nSelected;
        m_pList->UpdatePetEvolutionList(m_vecEntry);
    }
    UpdatePetEvolutionState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::RefreshUI")
}

void KOrvanPetEvolutionDlg_CN::UpdatePetEvolutionState() {
    if (m_pState) m_pState->ClearPetEvolutionState();
    if (m_nSelected >= 0 && m_nSelected < int32_t(m_vecEntry.size())) {
        const SPetEvolutionEntry& e = *m_vecEntry[size_t(m_nSelected)];
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        if (m_pState)
            for (const KBasicString* line : {&e.strSummary, &e.strState, &e.strLevel, &e.strFamiliar, &e.strMoney,
                                             &e.strExp, &e.strStoneRange, &e.strSuccessRate})
                m_pState->AddPetEvolutionState(*line, white);
        m_strNeedMoney.sprintf(u"%d", e.nMoney);
    }
    UpdateBtnState(m_nSelected);
}

void KOrvanPetEvolutionDlg_CN::UpdateRenderString() {
    m_strTitle = CNGameString(21013);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    m_strOwnMoney.sprintf(u"%lld", static_cast<long long>(player ? player->m_nGold : 0));
}

void KOrvanPetEvolutionDlg_CN::UpdateBtnState(int32_t entry) {
    if (m_pEvolveBtn) m_pEvolveBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (!CNReady(EntryPet(entry))) return;
    for (KButtonBase* button : {m_pEvolveBtn, m_pButton1, m_pButton0})
        if (button) button->SetButtonDefaultState(eButtonState_Normal);
}

void KOrvanPetEvolutionDlg_CN::SelectEntry(int32_t entry) {
    if (IsHidden()) return;
    if (m_pList) m_pList->m_nSelected = entry;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->ClearDragCount();
    m_nSelected = entry >= 0 && entry < int32_t(m_vecEntry.size()) ? entry : -1;
    RefreshUI();
}

void KOrvanPetEvolutionDlg_CN::OnPetEvolution() {
    K_GUARD_BEGIN
    if (!m_pEvolveBtn || m_pEvolveBtn->m_nButtonState == eButtonState_Disabled) return;
    KOrvanPetEvolutionTypeDlg_CN* type = KOrvanPetEvolutionTypeDlg_CN::Find();
    if (!type || type->IsVisible()) return;
    const SPetAttrInfo* pet = EntryPet(m_nSelected);
    if (!pet) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetEvolutionDlg_CN::OnPetEvolution() the chosen pet is gone\n");
        ShowWindow(eShow_Hide, 0);
        return;
    }
    type->SetPet(pet->qwPetID);
    ShowWindow(eShow_Hide, 0);
    type->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::OnPetEvolution")
}

int KOrvanPetEvolutionDlg_CN::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (shown) {
        m_nSelected = -1;
        if (m_pList) {
            m_pList->m_nSelected = -1;
            m_pList->m_nFirst = 0;
        }
        RefreshUI();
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
        if (m_pList) m_pList->m_nSelected = -1;
    }
    return result;
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::OnShowWindow")
}

int KOrvanPetEvolutionDlg_CN::OnCommand(uint32_t command, intptr_t param) {
    if (IsHidden()) return 0;
    const uint32_t word = command & 0xFFFF;
    if (word == eCmd_LDBClick) {
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->EnableSeparateIBGuideTime();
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
}

void KOrvanPetEvolutionDlg_CN::OnCancel() {
    if (m_pButton1 && m_pButton1->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton1) m_pButton1->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    CNReturnToNpc(2, 54);
}

void KOrvanPetEvolutionDlg_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    KColor title = kEvolutionCNTitleColour;
    title.a = alpha;
    renderer->DrawText(at.x + 65, at.y + 23, m_strTitle.c_str(), &title, 0, 1, 14);
    CNDrawMoney(m_strNeedMoney, at.x + KOrvanPetEvolutionDlg::kMoneyRightX, at.y + KOrvanPetEvolutionDlg::kNeedMoneyY,
                alpha);
    CNDrawMoney(m_strOwnMoney, at.x + KOrvanPetEvolutionDlg::kMoneyRightX, at.y + KOrvanPetEvolutionDlg::kOwnMoneyY,
                alpha);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::RenderWindow")
}

// ---------------------------------------------------------------- the evolution type window

KOrvanPetEvolutionTypeDlg_CN* KOrvanPetEvolutionTypeDlg_CN::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetEvolutionTypeDlg_CN>(kKind)
                                    : nullptr;
}

int32_t KOrvanPetEvolutionTypeDlg_CN::TypeCode(int32_t entry) {
    static constexpr int32_t kCodes[4] = {1, 3, 2, 4};
    return entry >= 0 && entry < 4 ? kCodes[entry] : 0;
}

float KOrvanPetEvolutionTypeDlg_CN::CurrentValue(float value, int32_t step, int32_t feed, float cap) {
    const double v = double(value);
    return float(v + double(step) * v / 10.0 * 0.2 + double(feed) * double(cap) / 100.0);
}

KBasicString KOrvanPetEvolutionTypeDlg_CN::PredictionLine(const KBasicString& label, float now, double low, double high,
                                                          bool english) {
    KBasicString line;
    line.sprintf(u"%s %4.2f → %0.2f%s%0.2f", label.c_str(), double(now), low, english ? u" ~ " : u"～", high);
    return line;
}

SPetAttrInfo* KOrvanPetEvolutionTypeDlg_CN::ChosenPet() const {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    return player && m_qwPetID != 0 ? player->GetPetAttrInfo(m_qwPetID) : nullptr;
}

int32_t KOrvanPetEvolutionTypeDlg_CN::ComboEntry() const { return m_pCombo ? m_pCombo->GetCurSel() : 0; }

void KOrvanPetEvolutionTypeDlg_CN::InitWindow() {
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
    m_pCombo = dynamic_cast<KComboBox*>(child(5));
    m_apAutoHidden[0] = child(9);
    m_apAutoHidden[1] = child(10);
    m_pState = dynamic_cast<KOrvanPetEvolutionStateType*>(child(11));
    m_apStonePic[0] = dynamic_cast<KItemPicture*>(child(12));
    m_apStonePic[1] = dynamic_cast<KItemPicture*>(child(13));
    m_pRateLabel = child(14);
    m_apAutoPut[0] = dynamic_cast<KOrvanAutoPutItem*>(child(15));
    m_apAutoPut[1] = dynamic_cast<KOrvanAutoPutItem*>(child(16));
    if (count < 17)
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, 13, u"KOrvanPetEvolutionTypeDlg_CN::InitWindow() the layout gives %d of 17 children\n", count);
    if (m_pEvolveBtn) m_pEvolveBtn->m_nParam = kEvolveParam;
    if (m_pButton3) m_pButton3->m_nParam = kCloseParam;
    if (m_apStonePic[0]) m_apStonePic[0]->m_nIndex = kFirstSlotSubId;
    if (m_apStonePic[1]) m_apStonePic[1]->m_nIndex = kSecondSlotSubId;
    if (CNAutoPutOn()) {
        for (int32_t i = 0; i < 2; ++i) {
            if (m_apGuide[i]) m_apGuide[i]->m_bClickable = 0;
            if (m_apAutoHidden[i]) m_apAutoHidden[i]->ShowWindow(eShow_Hide, 0);
            if (m_apStonePic[i]) m_apStonePic[i]->ShowWindow(eShow_Hide, 0);
            if (m_apAutoPut[i]) {
                m_apAutoPut[i]->SetGuideType(i);
                m_apAutoPut[i]->m_nInactiveMsgID = 21006;
            }
        }
    } else {
        for (KOrvanAutoPutItem* box : m_apAutoPut)
            if (box) {
                box->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
                box->ShowWindow(eShow_Hide, 0);
            }
    }
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::InitWindow")
}

void KOrvanPetEvolutionTypeDlg_CN::UpdatePetEvolutionTypeState(int32_t entry) {
    K_GUARD_BEGIN
    if (m_pState) m_pState->ClearPetEvolutionState();
    for (KBasicString& line : m_astrLine) line = KBasicString();
    const SPetAttrInfo* pet = ChosenPet();
    CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    if (!pet || !pets) return;
    int32_t stone = 0;
    if (!m_oOriginAssureValueStone.IsEmpty())
        if (const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginAssureValueStone.unItemID))
            stone = attr->GetArgument(0);
    double predicted[20] = {};
    if (pets->GetPetPredictValue(TypeCode(entry), stone, pet, predicted) == -1) return;
    float caps[10];
    for (float& c : caps) c = 1.0f;
    pets->GetMaxFeedAttFoodValue(pet, caps);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // Record index of the attribute and its prediction pair.
    const struct {
        int32_t attr;
        int32_t pair;
        uint32_t label;
    } rows[4] = {{0, 2, 21159}, {1, 3, 21160}, {4, 6, 21159}, {5, 7, 21160}};
    m_astrLine[0] = CNUIString(21117);
    m_astrLine[3] = CNUIString(21122);
    for (int32_t i = 0; i < 4; ++i) {
        const auto& row = rows[i];
        const float now = CurrentValue(pet->afAttrValue[row.attr], pet->byPotentialLev, pet->awFeedLev[row.attr],
                                       caps[row.attr]);
        m_afCurrent[i] = now;
        m_astrLine[i < 2 ? 1 + i : 2 + i] = PredictionLine(CNUIString(row.label), now, predicted[2 * row.pair + 1],
                                                           predicted[2 * row.pair], english);
    }
    UpdatePetEvolutionState();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::UpdatePetEvolutionTypeState")
}

void KOrvanPetEvolutionTypeDlg_CN::UpdatePetEvolutionState() {
    if (m_pState) {
        m_pState->ClearPetEvolutionState();
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        for (const KBasicString& line : m_astrLine) m_pState->AddPetEvolutionState(line, white);
    }
    UpdateBtnState();
}

void KOrvanPetEvolutionTypeDlg_CN::UpdateBtnState() {
    if (m_pEvolveBtn) m_pEvolveBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (!CNReady(ChosenPet())) return;
    for (KButtonBase* button : {m_pEvolveBtn, m_pButton3, m_pButton2})
        if (button) button->SetButtonDefaultState(eButtonState_Normal);
}

void KOrvanPetEvolutionTypeDlg_CN::UpdateRenderString() {
    const SPetAttrInfo* pet = ChosenPet();
    const SPetEvoData* record = pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    if (!record || !m_pRateLabel) return;
    KBasicString text;
    if (record->nEvoItem > 0) {
        const bool second = !m_oDevineBeastStone.IsEmpty() && CItemOperationCycle::ItemRow(m_oDevineBeastStone.unItemID);
        text.sprintf(CNUIString(21164).c_str(), KOrvanPetEvolutionDlg::SuccessRate(CNEvolutionRate(), second));
    }
    m_pRateLabel->SetStaticText(text, 0);
}

void KOrvanPetEvolutionTypeDlg_CN::RefreshUI() {
    UpdatePetEvolutionState();
    UpdateRenderString();
    OnDirtyNotify();
}

void KOrvanPetEvolutionTypeDlg_CN::UpdateStoneIcon() {
    K_GUARD_BEGIN
    if (CNAutoPutOn()) {
        for (KItemPicture* picture : m_apStonePic)
            if (picture) {
                picture->SetItemID(0);
                picture->ShowWindow(eShow_Hide, 0);
            }
        return;
    }
    const SPetSlotPicture slots[2] = {{m_oOriginAssureValueStone, m_apStonePic[0], u"m_oOriginAssureValueStone"},
                                      {m_oDevineBeastStone, m_apStonePic[1], u"m_oDevineBeastStone"}};
    ShowPetSlotPictures(slots);
    for (int32_t i = 0; i < 2; ++i)
        if (m_apGuide[i])
            m_apGuide[i]->ShowWindow(m_apStonePic[i] && m_apStonePic[i]->IsHidden() ? eShow_Show : eShow_Hide, 0);
    UpdatePetEvolutionTypeState(ComboEntry());
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::UpdateStoneIcon")
}

void KOrvanPetEvolutionTypeDlg_CN::CleanStoneData() {
    m_oOriginAssureValueStone = SPetItemSlot{};
    m_oDevineBeastStone = SPetItemSlot{};
    UpdateStoneIcon();
}

void KOrvanPetEvolutionTypeDlg_CN::TakeAutoPutStones() {
    SPetItemSlot* slots[2] = {&m_oOriginAssureValueStone, &m_oDevineBeastStone};
    for (int32_t i = 0; i < 2; ++i) {
        *slots[i] = SPetItemSlot{};
        KOrvanAutoPutItem* box = m_apAutoPut[i];
        if (!box || !box->m_pCheckBox || box->m_pCheckBox->GetCheck() == 0) continue;
        uint8_t index = 0;
        box->GetTheSelectItemIDAndIndex(slots[i]->unItemID, index);
        slots[i]->nIndex = index;
    }
}

bool KOrvanPetEvolutionTypeDlg_CN::PutStone(int32_t subId, uint32_t itemId, int32_t index) {
    const SPetAttrInfo* pet = ChosenPet();
    if (!pet) {
        CNMessage(21006);
        return false;
    }
    const bool first = subId == kFirstSlotSubId;
    if (!first && subId != kSecondSlotSubId) return false;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!attr || !backpack || !CItemOperationCycle::BackpackItem(itemId, index)) return false;
    if (attr->wClassify !=
        (first ? KOrvanPetEvolutionDlg::kFirstStoneClass : KOrvanPetEvolutionDlg::kSecondStoneClass))
        return false;
    if (!first) {
        const SPetEvoData* record = CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
        if (!record || record->nEvoItem == 0) return false;
    }
    SPetItemSlot& slot = first ? m_oOriginAssureValueStone : m_oDevineBeastStone;
    if (!slot.IsEmpty()) backpack->SetDragCount(slot.unItemID, slot.nIndex, -1);
    slot = SPetItemSlot{index, itemId};
    backpack->SetDragCount(itemId, index, 1);
    UpdateStoneIcon();
    RefreshUI();
    return true;
}

int KOrvanPetEvolutionTypeDlg_CN::AskDragDock(SDragData* data, KPoint* dock) {
    if (IsHidden() || CNAutoPutOn() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    if (attr->wClassify == KOrvanPetEvolutionDlg::kFirstStoneClass)
        return CItemOperationCycle::DockOnIcon(m_apStonePic[0], dock);
    if (attr->wClassify == KOrvanPetEvolutionDlg::kSecondStoneClass)
        return CItemOperationCycle::DockOnIcon(m_apStonePic[1], dock);
    return 0;
}

int KOrvanPetEvolutionTypeDlg_CN::OnDrop(SDragData* data) {
    if (IsHidden() || !data) return 0;
    if (CNAutoPutOn() || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    if (!ChosenPet()) {
        CNMessage(21006);
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 1;
    if (attr->wClassify == KOrvanPetEvolutionDlg::kFirstStoneClass)
        PutStone(kFirstSlotSubId, data->m_dwItemId, int32_t(data->m_wSlotIndex));
    else if (attr->wClassify == KOrvanPetEvolutionDlg::kSecondStoneClass)
        PutStone(kSecondSlotSubId, data->m_dwItemId, int32_t(data->m_wSlotIndex));
    return 1;
}

int KOrvanPetEvolutionTypeDlg_CN::AskDragData(int32_t element, SDragData* data) {
    if (IsHidden() || CNAutoPutOn() || !data) return 0;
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

void KOrvanPetEvolutionTypeDlg_CN::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    if (IsHidden() || CNAutoPutOn() || !data || MouseCursorInWindow(point.x, point.y)) return;
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    SPetItemSlot* slot = nullptr;
    if (data->m_wSlotIndex == kFirstSlotSubId && data->m_dwItemId == m_oOriginAssureValueStone.unItemID)
        slot = &m_oOriginAssureValueStone;
    else if (data->m_wSlotIndex == kSecondSlotSubId && data->m_dwItemId == m_oDevineBeastStone.unItemID)
        slot = &m_oDevineBeastStone;
    if (!slot) return;
    if (backpack) backpack->SetDragCount(slot->unItemID, slot->nIndex, -1);
    *slot = SPetItemSlot{};
    UpdateStoneIcon();
    RefreshUI();
}

void KOrvanPetEvolutionTypeDlg_CN::OnPetEvolution() {
    K_GUARD_BEGIN
    if (!m_pEvolveBtn || m_pEvolveBtn->m_nButtonState == eButtonState_Disabled) return;
    const SPetAttrInfo* pet = ChosenPet();
    const SPetEvoData* record = pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    if (CNAutoPutOn()) {
        TakeAutoPutStones();
        KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
        const SPetItemSlot& first = m_oOriginAssureValueStone;
        const SPetItemSlot& second = m_oDevineBeastStone;
        auto stoneOk = [](const SPetItemSlot& slot, uint16_t classify) {
            const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot.unItemID);
            return attr && attr->wClassify == classify && CItemOperationCycle::BackpackItem(slot.unItemID, slot.nIndex);
        };
        if (!first.IsEmpty() && !stoneOk(first, KOrvanPetEvolutionDlg::kFirstStoneClass)) return;
        if (!second.IsEmpty()) {
            if (!record) return;
            if (record->nEvoItem == 0) {
                CNMessage(21017);
                return;
            }
            if (!stoneOk(second, KOrvanPetEvolutionDlg::kSecondStoneClass)) return;
        }
        if (!backpack) return;
        for (const SPetItemSlot* slot : {&first, &second})
            if (!slot->IsEmpty()) backpack->SetDragCount(slot->unItemID, slot->nIndex, 1);
    } else if (!m_oDevineBeastStone.IsEmpty() && (!record || record->nEvoItem == 0)) {
        return;
    } else if (!KOrvanPetEvolutionDlg::StonesStillThere(m_oOriginAssureValueStone, m_oDevineBeastStone,
                                                        u"KOrvanPetEvolutionTypeDlg_CN")) {
        CleanStoneData();
        RefreshUI();
        return;
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || !pet) {
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, 13, u"KOrvanPetEvolutionTypeDlg_CN::OnPetEvolution() the chosen pet is gone, nothing sent\n");
        ShowWindow(eShow_Hide, 0);
        return;
    }
    const int32_t code = TypeCode(ComboEntry());
    if (code != 0) m_nEvoType = code;
    uint8_t request[20] = {};
    for (int32_t i = 0; i < 8; ++i) request[i] = uint8_t(pet->qwPetID >> (8 * i));
    for (int32_t i = 0; i < 4; ++i) {
        request[8 + i] = uint8_t(m_oOriginAssureValueStone.unItemID >> (8 * i));
        request[12 + i] = uint8_t(m_oDevineBeastStone.unItemID >> (8 * i));
    }
    request[16] = uint8_t(m_nEvoType);
    player->C2SPetStartEvolution(request);
    OnLeave();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnPetEvolution")
}

void KOrvanPetEvolutionTypeDlg_CN::OnLeave() {
    if (m_pButton3 && m_pButton3->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton3) m_pButton3->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    CNReturnToNpc(3, 112);
}

void KOrvanPetEvolutionTypeDlg_CN::OnCancel() {
    if (m_pButton3 && m_pButton3->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton3) m_pButton3->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    CNReturnToNpc(2, 54);
}

int KOrvanPetEvolutionTypeDlg_CN::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (shown) {
        m_oOriginAssureValueStone = SPetItemSlot{};
        m_oDevineBeastStone = SPetItemSlot{};
        if (m_pCombo) m_pCombo->SetCurSel(0, 1);
        m_nEvoType = TypeCode(0);
        RefreshUI();
        UpdateStoneIcon();
        UpdateBtnState();
        if (backpack) {
            backpack->ShowWindow(eShow_Show, 0);
            backpack->SetAttachDialog(1);
        }
        if (CNAutoPutOn()) {
            const SPetAttrInfo* pet = ChosenPet();
            const SPetEvoData* record =
                pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
            for (int32_t i = 0; i < 2; ++i) {
                KOrvanAutoPutItem* box = m_apAutoPut[i];
                if (!box) continue;
                const bool enabled = i == 0 || (record && record->nEvoItem != 0);
                box->EnableCheckBox(enabled ? 1 : 0);
                if (!enabled) continue;
                box->UpdateAutoFindItemList();
                box->AutoPutFirstItem();
            }
        }
    } else {
        if (backpack) {
            backpack->ShowWindow(eShow_Hide, 0);
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
        CleanStoneData();
    }
    return result;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnShowWindow")
}

int KOrvanPetEvolutionTypeDlg_CN::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t word = command & 0xFFFF;
    if (word == eCmd_LDBClick && !CNAutoPutOn()) {
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->EnableSeparateIBGuideTime();
        return 1;
    }
    if (word == kComboCommand) {
        const int32_t code = TypeCode(ComboEntry());
        if (code != 0) m_nEvoType = code;
        UpdatePetEvolutionTypeState(ComboEntry());
        return 1;
    }
    if (word == kAutoPutCommand && CNAutoPutOn()) {
        TakeAutoPutStones();
        RefreshUI();
        UpdatePetEvolutionTypeState(ComboEntry());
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
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnCommand")
}

// ---------------------------------------------------------------- the result window

int32_t KOrvanPetResultDlg_CN::ScrollRange(int32_t lines, int32_t span) { return span <= lines ? lines - span + 1 : 0; }

void KOrvanPetResultDlg_CN::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(0));
    m_pText = dynamic_cast<KRichEditorBase*>(child(1));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(2));
    if (m_pCloseBtn) m_pCloseBtn->m_nParam = kCloseParam;
    if (m_pText && KSystemConfig::IsEnglishRegionLoaded()) m_pText->m_nWidth = int32_t(double(m_pText->m_nWidth) * 0.95);
    K_GUARD_END(u"KOrvanPetResultDlg_CN::InitWindow")
}

int KOrvanPetResultDlg_CN::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && m_pScrollBar) {
        const int32_t lines = m_pText ? m_pText->GetLineCount() : 0;
        m_pScrollBar->SetRange(ScrollRange(lines, m_pScrollBar->m_nViewRange));
    }
    return result;
}

void KOrvanPetResultDlg_CN::OnScrollBarNotify(int32_t position) {
    if (m_pText) m_pText->SetCurrentPos(position);
}

int KOrvanPetResultDlg_CN::OnMouseWheel(int32_t delta) {
    if (delta == 0 || !m_pScrollBar) return 0;
    const int32_t position = m_pScrollBar->GetPosition();
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
}

int KOrvanPetResultDlg_CN::OnCommand(uint32_t command, intptr_t param) {
    if (IsHidden()) return 0;
    if ((command & 0xFFFF) == eCmd_LClick && param == kCloseParam) {
        OnExit();
        return 1;
    }
    return 0;
}

void KOrvanPetResultDlg_CN::OnCancel() { OnExit(); }
