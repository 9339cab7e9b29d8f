// The evolution windows of the ENABLENEWPETEVOLUTION flow: the evolution
// window, the evolution type window and the result window.
#include "pets/KOrvanPetEvolutionDlg_CN.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "base/PetAttrInfo.h"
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

// Runs the pet evolution screens: one window picks the pet, a second picks the evolution type and
// optional stones and sends the request, and a third shows scrollable text. A click in the list
// goes through SelectInWindow to SelectEntry, which rebuilds the entries and redraws cost, gold
// and buttons. The first window then passes just the pet ID to the type window, sets it before
// showing it, and hides itself. The type window looks the pet up again from that ID whenever it
// needs it, predicts the new attribute values, and packs pet, stones and type into one byte
// buffer. The switch FO_ENABLEAUTOPUTIBITEM decides whether stones come from check box widgets or
// are placed by hand, and many methods branch on it.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionList_CN, KOrvanPetEvolutionList, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionState_CN, KOrvanPetEvolutionState, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionStateType, KOrvanPetEvolutionState, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionDlg_CN, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetEvolutionTypeDlg_CN, KOrvanPetStoneDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetResultDlg_CN, KDialogBase, 0)

void KOrvanPetEvolutionList_CN::class_PropertiesSetup() {}
void KOrvanPetEvolutionState_CN::class_PropertiesSetup() {}
void KOrvanPetEvolutionStateType::class_PropertiesSetup() {}
void KOrvanPetEvolutionDlg_CN::class_PropertiesSetup() {}
void KOrvanPetEvolutionTypeDlg_CN::class_PropertiesSetup() {}
void KOrvanPetResultDlg_CN::class_PropertiesSetup() {}

namespace {

// These point at static functions of KOrvanPetEvolutionDlg, so both windows here share its text
// lookup and message code and call it like free functions.
constexpr auto CNUIString = &KOrvanPetEvolutionDlg::UIText;
constexpr auto CNGameString = &KOrvanPetEvolutionDlg::GameText;
constexpr auto CNMessage = &KOrvanPetEvolutionDlg::Message;

bool CNAutoPutOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM); }

// Yields 0 when the function manager or its option table does not exist yet, so callers need no
// check of their own.
float CNEvolutionRate() {
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    return options ? options->GetFloat(FO_PETEVOLUTIONRATE) : 0.0f;
}

// Reopens an NPC function view, but only while the player controller is still in the talk state.
// If the conversation has already ended, closing a window does nothing more.
void CNReturnToNpc(int32_t flag, int32_t function) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(flag, function, 0);
}

// The single test behind both evolve buttons. A null pet, an unloaded pet manager, a pet kind
// without an evolution record or a missing player all count as not ready; otherwise the shared
// Ready rule decides from the pet, its record and the player's gold.
bool CNReady(const SPetAttrInfo* pet) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetEvoData* record = pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    return player && record && KOrvanPetEvolutionDlg::Ready(*pet, *record, player.GetGold());
}

}  // namespace

// ---------------------------------------------------------------- the list and lines

void KOrvanPetEvolutionList_CN::SelectInWindow(int32_t entry) {
    // The list does not own the selection. It forwards the click to the window, which checks the
    // index and refreshes everything that depends on it.
    K_GUARD_BEGIN
    if (KOrvanPetEvolutionDlg_CN* window = KOrvanPetEvolutionDlg_CN::Find()) window->SelectEntry(entry);
    K_GUARD_END(u"KOrvanPetEvolutionList_CN::SelectInWindow")
}

// Hands out the address of the window's own vector, not a copy. The result is null when the window
// cannot be found, and it must not be kept, because RefreshUI rebuilds the entries and Destroy
// clears them.
const std::vector<std::unique_ptr<SPetEvolutionEntry>>* KOrvanPetEvolutionList_CN::WindowEntries() const {
    K_GUARD_BEGIN
    KOrvanPetEvolutionDlg_CN* window = KOrvanPetEvolutionDlg_CN::Find();
    return window ? &window->m_vecEntry : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionList_CN::WindowEntries")
}

// ---------------------------------------------------------------- the evolution window

KOrvanPetEvolutionDlg_CN* KOrvanPetEvolutionDlg_CN::Find() {
    return KWindowManager::Find<KOrvanPetEvolutionDlg_CN>(kKind);
}

void KOrvanPetEvolutionDlg_CN::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // A layout with too few children gives null here instead of reading past the end. The casts
    // below also give null for a child of another type, which is why the members are tested before
    // use.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pButton0 = dynamic_cast<KButtonBase*>(child(0));
    m_pButton1 = dynamic_cast<KButtonBase*>(child(1));
    m_pEvolveBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pList = dynamic_cast<KOrvanPetEvolutionList_CN*>(child(9));
    m_pState = dynamic_cast<KOrvanPetEvolutionState_CN*>(child(10));
    if (count < 11)
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, 13, u"KOrvanPetEvolutionDlg_CN::InitWindow() the layout gives %d of 11 children\n", count);
    // OnCommand tells the two buttons apart by these numbers alone, so a button left without its
    // number would be ignored when clicked.
    if (m_pEvolveBtn) m_pEvolveBtn->m_nParam = kEvolveParam;
    if (m_pButton1) m_pButton1->m_nParam = kCloseParam;
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::InitWindow")
}

void KOrvanPetEvolutionDlg_CN::Destroy() {
    K_GUARD_BEGIN
    m_vecEntry.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::Destroy")
}

// Turns a list index into the pet behind it. Callers must be ready for null, since OnPetEvolution
// treats that as a pet that has disappeared.
SPetAttrInfo* KOrvanPetEvolutionDlg_CN::EntryPet(int32_t entry) const {
    K_GUARD_BEGIN
    return KOrvanPetEvolutionDlg::PetOfEntry(m_vecEntry, entry);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::EntryPet")
}

void KOrvanPetEvolutionDlg_CN::RefreshUI() {
    K_GUARD_BEGIN
    m_nSelected = KOrvanPetEvolutionDlg::RebuildEntries(0, 0, m_vecEntry, m_nSelected, m_pList, nullptr);
    UpdatePetEvolutionState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::RefreshUI")
}

void KOrvanPetEvolutionDlg_CN::UpdatePetEvolutionState() {
    K_GUARD_BEGIN
    KOrvanPetEvolutionDlg::ShowEntryState(m_pState, m_vecEntry, m_nSelected, GetAlphaLevel(0), m_strNeedMoney);
    UpdateBtnState(m_nSelected);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::UpdatePetEvolutionState")
}

void KOrvanPetEvolutionDlg_CN::UpdateRenderString() {
    K_GUARD_BEGIN
    SetTitle(CNGameString(21013));
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The cast to long long matches the %lld in the format, whatever integer type GetGold returns.
    // Without a player the text is 0.
    m_strOwnMoney.sprintf(u"%lld", static_cast<long long>(player ? player.GetGold() : 0));
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::UpdateRenderString")
}

// Starts from a disabled evolve button and enables it only if the pet at this index passes
// CNReady. An index with no pet therefore leaves evolving blocked.
void KOrvanPetEvolutionDlg_CN::UpdateBtnState(int32_t entry) {
    K_GUARD_BEGIN
    if (m_pEvolveBtn) m_pEvolveBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (!CNReady(EntryPet(entry))) return;
    for (KButtonBase* button : {m_pEvolveBtn, m_pButton1, m_pButton0})
        if (button) button->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::UpdateBtnState")
}

void KOrvanPetEvolutionDlg_CN::SelectEntry(int32_t entry) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (m_pList) m_pList->m_nSelected = entry;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->ClearDragCount();
    // An index outside the current entries becomes -1, meaning nothing selected. With 3 entries, 2
    // is kept while 3 and -5 both give -1.
    m_nSelected = entry >= 0 && entry < int32_t(m_vecEntry.size()) ? entry : -1;
    RefreshUI();
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::SelectEntry")
}

// Moves on from choosing the pet to choosing the type. No request is sent from here; that happens
// in the type window's method of the same name.
void KOrvanPetEvolutionDlg_CN::OnPetEvolution() {
    K_GUARD_BEGIN
    if (!m_pEvolveBtn || m_pEvolveBtn->m_nButtonState == eButtonState_Disabled) return;
    KOrvanPetEvolutionTypeDlg_CN* type = KOrvanPetEvolutionTypeDlg_CN::Find();
    // If the type window is already open, its pet must not be swapped underneath it, so the click
    // is ignored.
    if (!type || type->IsVisible()) return;
    const SPetAttrInfo* pet = EntryPet(m_nSelected);
    if (!pet) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetEvolutionDlg_CN::OnPetEvolution() the chosen pet is gone\n");
        ShowWindow(eShow_Hide, 0);
        return;
    }
    // The pet ID must be set before the window is shown, because the type window's OnShowWindow
    // reads the pet to set up its rate text, buttons and stone boxes.
    type->SetPet(pet->qwPetID);
    ShowWindow(eShow_Hide, 0);
    type->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::OnPetEvolution")
}

int KOrvanPetEvolutionDlg_CN::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        KOrvanPetEvolutionDlg::ResetList(m_pList, m_nSelected);
        RefreshUI();
        // Index -1 stands for no pet, so the evolve button starts out disabled each time the
        // window opens, until an entry is selected.
        UpdateBtnState(-1);
        // This comes after RefreshUI, which passes the same string on to ShowEntryState. Set
        // earlier, the zero might not be what gets drawn.
        m_strNeedMoney = KBasicString(u"0");
        KOrvanPetEvolutionDlg::ShowBackpackBeside(true);
    } else {
        KOrvanPetEvolutionDlg::ShowBackpackBeside(false);
        if (m_pList) m_pList->m_nSelected = -1;
    }
    return result;
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::OnShowWindow")
}

int KOrvanPetEvolutionDlg_CN::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // Only the low 16 bits hold the command word: 0x00030005 is handled as 5. A return of 1 means
    // the command was handled here, 0 that it was not.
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
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::OnCommand")
}

void KOrvanPetEvolutionDlg_CN::OnCancel() {
    K_GUARD_BEGIN
    if (m_pButton1 && m_pButton1->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton1) m_pButton1->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    CNReturnToNpc(2, 54);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::OnCancel")
}

void KOrvanPetEvolutionDlg_CN::RenderCachedContent() {
    K_GUARD_BEGIN
    KOrvanPetEvolutionDlg::DrawTexts(this, m_strTitle, m_strNeedMoney, m_strOwnMoney);
    K_GUARD_END(u"KOrvanPetEvolutionDlg_CN::RenderCachedContent")
}

// ---------------------------------------------------------------- the evolution type window

KOrvanPetEvolutionTypeDlg_CN* KOrvanPetEvolutionTypeDlg_CN::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetEvolutionTypeDlg_CN>(kKind)
                                    : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::Find")
}

// Maps the combo box position to the type code used in the prediction and in the request. The two
// orders differ: position 1 gives code 3 and position 2 gives code 2. Any position outside 0 to 3
// gives 0, which callers take as no valid choice.
int32_t KOrvanPetEvolutionTypeDlg_CN::TypeCode(int32_t entry) {
    K_GUARD_BEGIN
    static constexpr int32_t kCodes[4] = {1, 3, 2, 4};
    return entry >= 0 && entry < 4 ? kCodes[entry] : 0;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::TypeCode")
}

// Adds two bonuses to the base value: 2 percent of it per step, and the feed level as a percentage
// of the cap. For value 100, step 5, feed 50 and cap 20 this is 100 + 10 + 10 = 120. The sum is
// done in double and narrowed once at the end.
float KOrvanPetEvolutionTypeDlg_CN::CurrentValue(float value, int32_t step, int32_t feed, float cap) {
    K_GUARD_BEGIN
    const double v = double(value);
    return float(v + double(step) * v / 10.0 * 0.2 + double(feed) * double(cap) / 100.0);
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::CurrentValue")
}

// Builds one line with the present value and the predicted span. With label HP, now 12.5, low 13
// and high 15, the English form reads HP 12.50 → 13.00 ~ 15.00; other regions get a full-width
// tilde without spaces.
KBasicString KOrvanPetEvolutionTypeDlg_CN::PredictionLine(const KBasicString& label, float now, double low, double high,
                                                          bool english) {
    K_GUARD_BEGIN
    KBasicString line;
    line.sprintf(u"%s %4.2f → %0.2f%s%0.2f", label.c_str(), double(now), low, english ? u" ~ " : u"～", high);
    return line;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::PredictionLine")
}

// Looks the pet up by ID on each call instead of keeping a pointer, so a pet that is no longer
// there shows up as null. ID 0 means that no pet was set.
SPetAttrInfo* KOrvanPetEvolutionTypeDlg_CN::ChosenPet() const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player && m_qwPetID != 0 ? player.GetPetAttrInfo(m_qwPetID) : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::ChosenPet")
}

// Without a combo box this reports position 0, which TypeCode turns into code 1, so a missing
// control still leads to a valid type.
int32_t KOrvanPetEvolutionTypeDlg_CN::ComboEntry() const { K_GUARD_BEGIN return m_pCombo ? m_pCombo->GetCurSel() : 0;  K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::ComboEntry") }

bool KOrvanPetEvolutionTypeDlg_CN::StonesByHand() const { K_GUARD_BEGIN return !CNAutoPutOn();  K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::StonesByHand") }

const SPetEvoData* KOrvanPetEvolutionTypeDlg_CN::StonePetRecord() const {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = ChosenPet();
    return pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::StonePetRecord")
}

void KOrvanPetEvolutionTypeDlg_CN::InitWindow() {
    // The call below names KDialogBase directly, so any InitWindow in the stone base class in
    // between is skipped and the stone controls are bound explicitly through BindStoneWindows.
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    BindStoneWindows(12);
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    m_pButton3 = dynamic_cast<KButtonBase*>(child(3));
    m_pEvolveBtn = dynamic_cast<KButtonBase*>(child(4));
    m_pCombo = dynamic_cast<KComboBox*>(child(5));
    m_apAutoHidden[0] = child(9);
    m_apAutoHidden[1] = child(10);
    m_pState = dynamic_cast<KOrvanPetEvolutionStateType*>(child(11));
    m_pRateLabel = child(14);
    m_apAutoPut[0] = dynamic_cast<KOrvanAutoPutItem*>(child(15));
    m_apAutoPut[1] = dynamic_cast<KOrvanAutoPutItem*>(child(16));
    if (count < 17)
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, 13, u"KOrvanPetEvolutionTypeDlg_CN::InitWindow() the layout gives %d of 17 children\n", count);
    if (m_pEvolveBtn) m_pEvolveBtn->m_nParam = kEvolveParam;
    if (m_pButton3) m_pButton3->m_nParam = kCloseParam;
    // Exactly one way of choosing stones stays on screen. With the switch on, the hand-placed
    // pictures are hidden and the guides stop taking clicks; with it off, the automatic boxes are
    // hidden and lose their guide type.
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

// Recomputes the six text lines for the chosen type: two headings at 0 and 3, each followed by two
// attribute lines. The lines are emptied first, so an early return for a missing pet or a failed
// prediction leaves no numbers from an earlier choice.
void KOrvanPetEvolutionTypeDlg_CN::UpdatePetEvolutionTypeState(int32_t entry) {
    K_GUARD_BEGIN
    if (m_pState) m_pState->ClearPetEvolutionState();
    for (KBasicString& line : m_astrLine) line = KBasicString();
    const SPetAttrInfo* pet = ChosenPet();
    CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    if (!pet || !pets) return;
    // Stays 0 when there is no first stone or its item row is unknown, and the prediction is then
    // made with 0. Otherwise the first argument of the item row is used.
    int32_t stone = 0;
    if (!m_oOriginAssureValueStone.IsEmpty())
        if (const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginAssureValueStone.unItemID))
            stone = attr->GetArgument(0);
    double predicted[20] = {};
    // A result of -1 means there is no prediction, and the method stops before any line is filled.
    if (pets->GetPetPredictValue(TypeCode(entry), stone, pet, predicted) == -1) return;
    float caps[10];
    // Every cap starts at 1, so an attribute that the next call leaves untouched still has a
    // defined cap for CurrentValue.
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

// Only redraws the lines already stored in m_astrLine and updates the buttons. After a change of
// stone or type, UpdatePetEvolutionTypeState must run to compute new lines.
void KOrvanPetEvolutionTypeDlg_CN::UpdatePetEvolutionState() {
    K_GUARD_BEGIN
    if (m_pState) {
        m_pState->ClearPetEvolutionState();
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        for (const KBasicString& line : m_astrLine) m_pState->AddPetEvolutionState(line, white);
    }
    UpdateBtnState();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::UpdatePetEvolutionState")
}

void KOrvanPetEvolutionTypeDlg_CN::UpdateBtnState() {
    K_GUARD_BEGIN
    if (m_pEvolveBtn) m_pEvolveBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (!CNReady(ChosenPet())) return;
    for (KButtonBase* button : {m_pEvolveBtn, m_pButton3, m_pButton2})
        if (button) button->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::UpdateBtnState")
}

void KOrvanPetEvolutionTypeDlg_CN::UpdateRenderString() {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = ChosenPet();
    const SPetEvoData* record = pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    // Without a record the label keeps its present text. A record whose nEvoItem is not above 0
    // gets past this point and blanks the label instead.
    if (!record || !m_pRateLabel) return;
    KBasicString text;
    if (record->nEvoItem > 0) {
        // The second stone counts towards the rate only if its slot is filled and its item ID has
        // a known row.
        const bool second = !m_oDevineBeastStone.IsEmpty() && CItemOperationCycle::ItemRow(m_oDevineBeastStone.unItemID);
        text.sprintf(CNUIString(21164).c_str(), KOrvanPetEvolutionDlg::SuccessRate(CNEvolutionRate(), second));
    }
    m_pRateLabel->SetStaticText(text, 0);
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::UpdateRenderString")
}

void KOrvanPetEvolutionTypeDlg_CN::RefreshUI() {
    K_GUARD_BEGIN
    UpdatePetEvolutionState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::RefreshUI")
}

// With automatic boxes in use the pictures are emptied and hidden, and the method ends there
// without touching the prediction. With hand-placed stones a new picture also means a new
// prediction, so both are refreshed.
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
    ShowStonePictures();
    UpdatePetEvolutionTypeState(ComboEntry());
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::UpdateStoneIcon")
}

void KOrvanPetEvolutionTypeDlg_CN::TakeAutoPutStones() {
    K_GUARD_BEGIN
    SPetItemSlot* slots[2] = {&m_oOriginAssureValueStone, &m_oDevineBeastStone};
    for (int32_t i = 0; i < 2; ++i) {
        *slots[i] = SPetItemSlot{};
        KOrvanAutoPutItem* box = m_apAutoPut[i];
        if (!box || !box->m_pCheckBox || box->m_pCheckBox->GetCheck() == 0) continue;
        uint8_t index = 0;
        box->GetTheSelectItemIDAndIndex(slots[i]->unItemID, index);
        slots[i]->nIndex = index;
    }
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::TakeAutoPutStones")
}

// Checks the stones, builds the request and sends it. The stone checks differ by mode, but both
// paths join before the pet check, and every return above that point leaves without sending.
void KOrvanPetEvolutionTypeDlg_CN::OnPetEvolution() {
    K_GUARD_BEGIN
    if (!m_pEvolveBtn || m_pEvolveBtn->m_nButtonState == eButtonState_Disabled) return;
    const SPetAttrInfo* pet = ChosenPet();
    const SPetEvoData* record = pet && CPetManager::Exists() ? CPetManager::Instance()->GetPetEvoInfo(pet->wKindID) : nullptr;
    if (CNAutoPutOn()) {
        // The slots start empty (the pictures follow), then take what the
        // checked widgets hold.
        CleanStoneData();
        TakeAutoPutStones();
        KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
        const SPetItemSlot& first = m_oOriginAssureValueStone;
        const SPetItemSlot& second = m_oDevineBeastStone;
        // A stone is accepted only if its item row exists, its class fits the slot, and the
        // backpack still holds that item at the recorded position.
        auto stoneOk = [](const SPetItemSlot& slot, uint16_t classify) {
            const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot.unItemID);
            return attr && attr->wClassify == classify && CItemOperationCycle::BackpackItem(slot.unItemID, slot.nIndex);
        };
        // Empty slots pass, since stones are optional. With neither box ticked, both checks are
        // skipped and the request carries whatever ID an empty slot holds.
        if (!first.IsEmpty() && !stoneOk(first, KOrvanPetEvolutionDlg::kFirstStoneClass)) return;
        if (!second.IsEmpty()) {
            if (!record) return;
            // This pet kind takes no second stone, so the player gets a message and nothing is
            // sent.
            if (record->nEvoItem == 0) {
                CNMessage(21017);
                return;
            }
            if (!stoneOk(second, KOrvanPetEvolutionDlg::kSecondStoneClass)) return;
        }
        if (!backpack) return;
        // Runs only after both stones have passed, so a rejected stone never leaves the other one
        // marked in the backpack.
        for (const SPetItemSlot* slot : {&first, &second})
            if (!slot->IsEmpty()) backpack->SetDragCount(slot->unItemID, slot->nIndex, 1);
    } else if (!m_oDevineBeastStone.IsEmpty() && (!record || record->nEvoItem == 0)) {
        return;
    } else if (!KOrvanPetEvolutionDlg::StonesStillThere(m_oOriginAssureValueStone, m_oDevineBeastStone,
                                                        u"KOrvanPetEvolutionTypeDlg_CN")) {
        // A hand-placed stone is no longer where it was put. The slots are emptied and the window
        // redrawn, so the player can choose again before anything is sent.
        CleanStoneData();
        RefreshUI();
        return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !pet) {
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, 13, u"KOrvanPetEvolutionTypeDlg_CN::OnPetEvolution() the chosen pet is gone, nothing sent\n");
        ShowWindow(eShow_Hide, 0);
        return;
    }
    const int32_t code = TypeCode(ComboEntry());
    // An invalid combo position gives 0 and keeps the last valid type. OnShowWindow has set that
    // to TypeCode(0), which is 1, so there is always a type to send.
    if (code != 0) m_nEvoType = code;
    // Bytes 0 to 7 hold the pet ID, 8 to 11 the first stone, 12 to 15 the second stone and 16 the
    // type; the last three stay zero. Numbers are written lowest byte first by shifting, so the
    // layout does not depend on the machine: 0x01020304 becomes 04 03 02 01.
    uint8_t request[20] = {};
    for (int32_t i = 0; i < 8; ++i) request[i] = uint8_t(pet->qwPetID >> (8 * i));
    for (int32_t i = 0; i < 4; ++i) {
        request[8 + i] = uint8_t(m_oOriginAssureValueStone.unItemID >> (8 * i));
        request[12 + i] = uint8_t(m_oDevineBeastStone.unItemID >> (8 * i));
    }
    request[16] = uint8_t(m_nEvoType);
    player.C2SPetStartEvolution(request);
    // The window closes as soon as the request is sent, without waiting for a reply.
    OnLeave();
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnPetEvolution")
}

// Used after sending. It closes the window just as OnCancel does, but passes different numbers to
// CNReturnToNpc.
void KOrvanPetEvolutionTypeDlg_CN::OnLeave() {
    K_GUARD_BEGIN
    if (m_pButton3 && m_pButton3->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton3) m_pButton3->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    CNReturnToNpc(3, 112);
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnLeave")
}

void KOrvanPetEvolutionTypeDlg_CN::OnCancel() {
    K_GUARD_BEGIN
    if (m_pButton3 && m_pButton3->m_nButtonState == eButtonState_Disabled) return;
    if (m_pButton3) m_pButton3->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    CNReturnToNpc(2, 54);
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnCancel")
}

int KOrvanPetEvolutionTypeDlg_CN::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Stones, combo position and type are all reset before RefreshUI, because the rate text
        // reads the second slot. Otherwise a stone from the last visit would still count.
        m_oOriginAssureValueStone = SPetItemSlot{};
        m_oDevineBeastStone = SPetItemSlot{};
        if (m_pCombo) m_pCombo->SetCurSel(0, 1);
        m_nEvoType = TypeCode(0);
        RefreshUI();
        UpdateStoneIcon();
        UpdateBtnState();
        AttachBackpack(true);
        if (CNAutoPutOn()) {
            // The widgets place the stones: the backpack splits no stack meanwhile.
            if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->m_bCanCut = 0;
            const SPetEvoData* record = StonePetRecord();
            for (int32_t i = 0; i < 2; ++i) {
                KOrvanAutoPutItem* box = m_apAutoPut[i];
                if (!box) continue;
                // The first stone is open to every pet, the second only if the record's nEvoItem
                // is not 0. For other pets that box is disabled and skipped, so nothing is placed
                // in it.
                const bool enabled = i == 0 || (record && record->nEvoItem != 0);
                box->EnableCheckBox(enabled ? 1 : 0);
                if (!enabled) continue;
                // The box refreshes its list of matching items before it places the first one, so
                // the choice is not made from an outdated list.
                box->UpdateAutoFindItemList();
                box->AutoPutFirstItem();
            }
        }
    } else {
        AttachBackpack(false);
        // Undoes the block set when the window was shown. Without this the backpack could not
        // split stacks after the window closes.
        if (CNAutoPutOn())
            if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->m_bCanCut = 1;
    }
    return result;
    K_GUARD_END(u"KOrvanPetEvolutionTypeDlg_CN::OnShowWindow")
}

int KOrvanPetEvolutionTypeDlg_CN::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t word = command & 0xFFFF;
    if (word == kComboCommand) {
        // The type is stored at once, so it matches the combo box, and the prediction is then
        // recomputed for the new choice.
        const int32_t code = TypeCode(ComboEntry());
        if (code != 0) m_nEvoType = code;
        UpdatePetEvolutionTypeState(ComboEntry());
        return 1;
    }
    if (word == kAutoPutCommand && CNAutoPutOn()) {
        // The slots must be read from the boxes first. RefreshUI then updates the success rate,
        // and the last call computes new prediction lines, which RefreshUI alone would not do.
        TakeAutoPutStones();
        RefreshUI();
        UpdatePetEvolutionTypeState(ComboEntry());
        return 1;
    }
    return OnStoneCommand(word, param, kEvolveParam, kCloseParam) ? 1 : 0;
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
    // English text gets 95 percent of the laid-out width, with the fraction cut off: 333 becomes
    // 316.
    if (m_pText && KSystemConfig::IsEnglishRegionLoaded()) m_pText->m_nWidth = int32_t(double(m_pText->m_nWidth) * 0.95);
    K_GUARD_END(u"KOrvanPetResultDlg_CN::InitWindow")
}

int KOrvanPetResultDlg_CN::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && m_pScrollBar) {
        const int32_t lines = m_pText ? m_pText->GetLineCount() : 0;
        // The range is worked out only here, so the text has to be in place before the window is
        // shown. Ten lines with a view of 4 give 7, a view of 10 gives 1, and a view of 12 gives 0
        // because everything fits.
        m_pScrollBar->SetRange(ScrollRange(lines, m_pScrollBar->m_nViewRange));
    }
    return result;
    K_GUARD_END(u"KOrvanPetResultDlg_CN::OnShowWindow")
}

void KOrvanPetResultDlg_CN::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanPetResultDlg_CN::OnScrollBarNotify")
}

int KOrvanPetResultDlg_CN::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 0;
    const int32_t position = m_pScrollBar->GetPosition();
    // A negative delta scrolls down one step and a positive one up, whatever its size. The
    // position stays between 0 and the range: with range 7, position 7 stays at 7 when scrolling
    // down.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    // Moving the bar from code is followed by an explicit notification, using the position the bar
    // reports back, so text and bar stay together.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanPetResultDlg_CN::OnMouseWheel")
}

int KOrvanPetResultDlg_CN::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    if ((command & 0xFFFF) == eCmd_LClick && param == kCloseParam) {
        OnExit();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanPetResultDlg_CN::OnCommand")
}

void KOrvanPetResultDlg_CN::OnCancel() { K_GUARD_BEGIN OnExit();  K_GUARD_END(u"KOrvanPetResultDlg_CN::OnCancel") }
