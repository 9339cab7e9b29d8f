// KOrvanPetMergeDlg: the pet merge window, its pet list and its panel.
#include "pets/KOrvanPetMergeDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

// Lets the player choose a pet, lay in the required item and an optional lucky stone, and send a
// merge request to the game server. The list reports a clicked row to the dialog's SelectPet,
// which updates the button, the text panel and both item pictures. Items arrive by drag and drop
// through PutItem or, when the auto put switch is on, the stone comes from the auto put control.
// The merge button leads to OnAgreeMerge, which asks the player, then through UpdateMessage to
// OnPetMerge, which checks again and sends. The chosen pet is held as index plus ID and looked up
// anew through ChosenPet before use.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetMergeMasterList, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetMergeState, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetMergeDlg, KDialogBase, 0)

void KOrvanPetMergeMasterList::class_PropertiesSetup() {}
void KOrvanPetMergeState::class_PropertiesSetup() {}
void KOrvanPetMergeDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kMergeWhite{255, 255, 255, 255};
constexpr KColor kMergeRed{255, 255, 0, 0};

// Gives an empty string when there is no window manager. Several of these texts serve as sprintf
// formats, so their placeholders must match the arguments at the call.
KBasicString MergeString(uint32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
}

void MergeDebugLine(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

CItemAreaMain* MergeBackpackArea() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.GetItemAreaMain() : nullptr;
}

// Whether the backpack still holds an item id anywhere. An empty backpack
// (no last occupied slot: -1) holds nothing; the search is never started
// from -1, which the page refuses as a start outside its slots.
bool MergeInBackpack(uint32_t itemId) {
    CItemAreaMain* area = MergeBackpackArea();
    const int32_t last = area ? area->GetLastUnemptyIndex() : -1;
    return last >= 0 && area->GetPrevIndexByItemID(last, itemId) >= 0;
}

// Read afresh on each call, so the code that asks follows a change of the switch at once. The
// child setup in InitWindow is done just when that method runs.
bool AutoPutOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM); }

// The pet's name as the list shows it: its own, or its kind's while it has none.
KBasicString MergePetName(const SPetAttrInfo& pet) { return pet.byNameLen != 0 ? pet.Name() : pet.strDefaultName; }

// Moves the bar one step per call, whatever the size of delta: negative goes forward, positive
// back, held between 0 and m_nRange. At position 3 of range 3 a negative delta stays at 3. The
// result is the new position, or -1 when there is no bar or no movement was asked for, which
// callers take as nothing to scroll.
int32_t MergeWheel(KScrollBarBase* bar, int32_t delta) {
    if (delta == 0 || !bar) return -1;
    const int32_t position = bar->GetPosition();
    bar->SetPosition(delta < 0 ? std::min(position + 1, bar->m_nRange) : std::max(position - 1, 0));
    return bar->GetPosition();
}

}  // namespace

// ---------------------------------------------------------------- the list

void KOrvanPetMergeMasterList::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // The first kRows children are the rows and the one after them is the scroll bar. All rows
    // share one command word; the m_nParam set when the list is filled tells them apart.
    for (int32_t i = 0; i < kRows; ++i) {
        m_apRow[i] = i < count ? dynamic_cast<KTextButton*>(m_vecChild[i]) : nullptr;
        if (m_apRow[i]) m_apRow[i]->m_wCommand = kRowCommand;
    }
    m_pScrollBar = count > kRows ? dynamic_cast<KScrollBarBase*>(m_vecChild[kRows]) : nullptr;
    K_GUARD_END(u"KOrvanPetMergeMasterList::InitWindow")
}

// Hides all rows first, then shows one for each pet in view, so rows past the end of the list stay
// hidden. Pet i lands in row i - m_nFirst: with m_nFirst at 3, pet 3 takes row 0 and pet 5 takes
// row 2.
void KOrvanPetMergeMasterList::UpdateMasterPetMergeList() {
    K_GUARD_BEGIN
    for (KTextButton* row : m_apRow)
        if (row) row->ShowWindow(eShow_Hide, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t pets = player ? player.PetState()->m_PetList.Count() : 0;
    for (int32_t i = std::max(0, m_nFirst); i < pets && i - m_nFirst < kRows; ++i) {
        KTextButton* row = m_apRow[i - m_nFirst];
        const SPetAttrInfo* pet = player.GetPetAttrInfo(i);
        // A pet that can't be read leaves its row hidden; later pets keep their own rows and do
        // not move up.
        if (!row || !pet) continue;
        SStaticText caption;
        caption.m_strText = MergePetName(*pet);
        caption.m_strOriginal = caption.m_strText;
        if (CPetManager::Exists()) CPetManager::Instance()->GetPetNameColor(caption.m_Color, pet->fQuality);
        row->SetTxt(caption, 6, 6);
        row->SetButtonDefaultState(i == m_nChosen ? eButtonState_Pressed : eButtonState_Normal);
        // The parameter is the pet's index in the whole list and not the row number, so a click
        // names the right pet even after scrolling.
        row->m_nParam = i;
        row->ShowWindow(eShow_Show, 0);
    }
    if (m_pScrollBar) {
        // The range is the number of pets that do not fit. With 10 pets and a view range of 6 it
        // becomes 4; with 5 pets it is 0. A bar without a view range of its own counts kRows
        // instead.
        const int32_t span = m_pScrollBar->m_nViewRange > 0 ? m_pScrollBar->m_nViewRange : kRows;
        m_pScrollBar->SetRange(pets > span ? pets - span : 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetMergeMasterList::UpdateMasterPetMergeList")
}

int KOrvanPetMergeMasterList::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden() || (command & 0xFFFF) != kRowCommand) return 0;
    // The dialog's SelectPet does not redraw the list, so the pressed look is moved here: all rows
    // go back to normal before the new one is pressed.
    for (KTextButton* row : m_apRow)
        if (row) row->SetButtonDefaultState(eButtonState_Normal);
    m_nChosen = int32_t(param);
    // The parameter is a list index and is turned back into a row. With m_nFirst at 4 and a
    // parameter of 6, row 2 is pressed. An index outside the view presses no row but is still
    // passed on.
    const int32_t shown = m_nChosen - m_nFirst;
    if (shown >= 0 && shown < kRows && m_apRow[shown]) m_apRow[shown]->SetButtonDefaultState(eButtonState_Pressed);
    if (KOrvanPetMergeDlg* window = KOrvanPetMergeDlg::Find()) window->SelectPet(m_nChosen);
    return 1;
    K_GUARD_END(u"KOrvanPetMergeMasterList::OnCommand")
}

void KOrvanPetMergeMasterList::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nFirst = std::max(0, position);
    UpdateMasterPetMergeList();
    K_GUARD_END(u"KOrvanPetMergeMasterList::OnScrollBarNotify")
}

int KOrvanPetMergeMasterList::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    const int32_t position = MergeWheel(m_pScrollBar, delta);
    if (position >= 0) OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KOrvanPetMergeMasterList::OnMouseWheel")
}

// ---------------------------------------------------------------- the panel

void KOrvanPetMergeState::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    m_pText = count > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pScrollBar = count > 1 ? dynamic_cast<KScrollBarBase*>(m_vecChild[1]) : nullptr;
    K_GUARD_END(u"KOrvanPetMergeState::InitWindow")
}

// Appends one line to the panel and keeps its text in m_vecLines even if there is no text control.
void KOrvanPetMergeState::AddPetMergeState(const KBasicString& text, const KColor& colour) {
    K_GUARD_BEGIN
    m_vecLines.push_back(text);
    if (!m_pText) return;
    m_pText->AddParagraph(text, colour, 0, 0);
    if (m_pScrollBar) {
        // The range is taken from the control's line count after the paragraph went in, so it must
        // follow AddParagraph. Text that fits in kVisibleRows gives 0. The bar goes back to the
        // top after each added line.
        m_pScrollBar->SetRange(std::max(0, m_pText->GetLineCount() - kVisibleRows));
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetMergeState::AddPetMergeState")
}

void KOrvanPetMergeState::ClearPetMergeState() {
    K_GUARD_BEGIN
    m_vecLines.clear();
    if (m_pText) m_pText->ClearData(1);
    // The bar is reset along with the text, or it would keep a range that belonged to the old
    // lines.
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetMergeState::ClearPetMergeState")
}

void KOrvanPetMergeState::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanPetMergeState::OnScrollBarNotify")
}

int KOrvanPetMergeState::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    const int32_t position = MergeWheel(m_pScrollBar, delta);
    if (position >= 0) OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KOrvanPetMergeState::OnMouseWheel")
}

// ---------------------------------------------------------------- the window

KOrvanPetMergeDlg* KOrvanPetMergeDlg::Find() {
    return KWindowManager::Find<KOrvanPetMergeDlg>(kKind);
}

// A pet without fuse data counts as merged zero times.
int32_t KOrvanPetMergeDlg::FuseCount(const SPetAttrInfo& pet) { K_GUARD_BEGIN return pet.oFuse ? int32_t(pet.oFuse->wFuseValue) : 0;  K_GUARD_END(u"KOrvanPetMergeDlg::FuseCount") }

// Looks up the table row of the merge that would come next, keyed by the count so far plus one: a
// pet never merged asks for key 1, one merged twice for key 3. Null means there is no pet manager
// or the lookup returned an error, and callers treat it as no further merge.
const SPetFuseData* KOrvanPetMergeDlg::NextStep(const SPetAttrInfo& pet) {
    K_GUARD_BEGIN
    const SPetFuseData* fuse = nullptr;
    if (!CPetManager::Exists() ||
        CPetManager::Instance()->GetPetFuseDataByFuseKey(uint32_t(FuseCount(pet) + 1), fuse) != 0)
        return nullptr;
    return fuse;
    K_GUARD_END(u"KOrvanPetMergeDlg::NextStep")
}

// The one rule for whether a merge may go ahead, shared by the button state and the last check
// before sending. The pet must be in state 1 with no pact state of 1, have a next step, have
// reached its level and be matched with exactly its item. If the step needs level 30, a pet of
// level 29 fails and one of 30 passes. An item ID of 0 is refused first, so an empty slot can't
// match.
bool KOrvanPetMergeDlg::CanMerge(const SPetAttrInfo& pet, uint32_t requiredItem) {
    K_GUARD_BEGIN
    const SPetFuseData* fuse = NextStep(pet);
    return requiredItem != 0 && pet.nState == 1 && !(pet.oFuse && pet.oFuse->byPactState == 1) && fuse &&
           fuse->nNeedLevel <= int32_t(pet.byLevel) && uint32_t(fuse->nNeedItemID) == requiredItem;
    K_GUARD_END(u"KOrvanPetMergeDlg::CanMerge")
}

// Finds the chosen pet again from index and ID, since the player's list can change while the
// window is open. An ID of 0 means nothing is chosen. If the pet is not found, the index becomes
// -1 but the ID stays, so the call can change state even when its result is ignored.
SPetAttrInfo* KOrvanPetMergeDlg::ChosenPet() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || m_qwSelPetID == 0) return nullptr;
    SPetAttrInfo* pet = player.FindKeptPet(m_nSelPetIndex, m_qwSelPetID);
    if (!pet) m_nSelPetIndex = -1;
    return pet;
    K_GUARD_END(u"KOrvanPetMergeDlg::ChosenPet")
}

void KOrvanPetMergeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // The nine children are bound by position, 0 to 8. A short layout or an unexpected class gives
    // null, which is why the other methods test these pointers before use.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pGuideTip = dynamic_cast<KOrvanTriggerTipWindow*>(child(0));
    if (m_pGuideTip) {
        m_pGuideTip->ShowWindow(eShow_Hide, 0);
        m_pGuideTip->m_bClickable = 1;
        // This value comes back as the parameter of the tip's click command, where OnCommand
        // compares it with kGuideType.
        m_pGuideTip->m_nCommandValue = kGuideType;
    }
    m_apUnused[0] = child(1);
    m_apUnused[1] = child(2);
    m_pMergeBtn = dynamic_cast<KButtonBase*>(child(3));
    if (m_pMergeBtn) {
        // The button starts disabled and is enabled by UpdateBtnState once CanMerge agrees.
        m_pMergeBtn->SetButtonDefaultState(eButtonState_Disabled);
        m_pMergeBtn->m_nParam = kMergeParam;
    }
    m_pList = dynamic_cast<KOrvanPetMergeMasterList*>(child(4));
    m_pState = dynamic_cast<KOrvanPetMergeState*>(child(5));
    m_pLuckyPic = dynamic_cast<KItemPicture*>(child(6));
    m_pRequirementPic = dynamic_cast<KItemPicture*>(child(7));
    m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(child(8));
    if (count < 9)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetMergeDlg::InitWindow() the layout gives %d of 9 children\n", count);
    // AskDragData uses the same two ids to tell which slot a drag starts from.
    if (m_pLuckyPic) m_pLuckyPic->m_nIndex = kLuckySubId;
    if (m_pRequirementPic) m_pRequirementPic->m_nIndex = kRequirementSubId;
    // Of the two guides one is active: with auto put on, the tip stops taking clicks and the auto
    // put control gets the guide type; otherwise the control is hidden and has no type.
    if (AutoPutOn()) {
        if (m_pGuideTip) m_pGuideTip->m_bClickable = 0;
        if (m_pAutoPut) m_pAutoPut->SetGuideType(kGuideType);
    } else if (m_pAutoPut) {
        m_pAutoPut->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
        m_pAutoPut->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanPetMergeDlg::InitWindow")
}

int KOrvanPetMergeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (shown) {
        // With pet merging switched off, opening is refused before the backpack is shown or the
        // base class is called. The hiding path below does not ask the switch, so a window already
        // open can still close and give up its items.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE)) return 0;
        RefreshUI();
        UpdateBtnState();
        if (backpack) {
            backpack->ShowWindow(eShow_Show, 0);
            // The backpack is marked as attached for as long as this window is open; the hiding
            // path takes the mark back.
            backpack->SetAttachDialog(1);
        }
        return KDialogBase::OnShowWindow(shown);
    }
    if (backpack) {
        backpack->ShowWindow(eShow_Hide, 0);
        backpack->SetAttachDialog(0);
        backpack->ClearDragCount();
    }
    ClearData();
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanPetMergeDlg::OnShowWindow")
}

void KOrvanPetMergeDlg::OnCancel() {
    K_GUARD_BEGIN
    ClearData();
    ShowWindow(eShow_Hide, 0);
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.ToggleNpcFuncView(2, 0, 0);
    K_GUARD_END(u"KOrvanPetMergeDlg::OnCancel")
}

void KOrvanPetMergeDlg::RefreshUI() {
    K_GUARD_BEGIN
    ChosenPet();
    // ChosenPet has already run by now, so if the pet is gone the index is -1 and the list shows
    // no row as pressed.
    if (m_pList) {
        m_pList->m_nChosen = m_nSelPetIndex;
        m_pList->UpdateMasterPetMergeList();
    }
    UpdateRenderString();
    if (AutoPutOn()) UpdateAutoPutItem();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetMergeDlg::RefreshUI")
}

// Sets index and ID together; if no pet is found at the index they become -1 and 0. The item slots
// are left as they are. A required item that does not suit the new pet only loses its picture, and
// it shows again when a pet that needs it is chosen.
void KOrvanPetMergeDlg::SelectPet(int32_t index) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = player ? player.GetPetAttrInfo(index) : nullptr;
    m_nSelPetIndex = pet ? index : -1;
    m_qwSelPetID = pet ? pet->qwPetID : 0;
    UpdateBtnState();
    UpdateRenderString();
    UpdateRequirementIcon();
    UpdateLuckyStoneIcon();
    K_GUARD_END(u"KOrvanPetMergeDlg::SelectPet")
}

void KOrvanPetMergeDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pState) return;
    m_pState->ClearPetMergeState();
    const SPetAttrInfo* pet = ChosenPet();
    // The panel was cleared above, so the early exits here and for the level leave a single line
    // in it.
    if (!pet) {
        m_pState->AddPetMergeState(MergeString(13872), kMergeWhite);
        return;
    }
    const int32_t n = FuseCount(*pet);
    const SPetFuseData* fuse = NextStep(*pet);
    if (pet->byLevel < kMergeLevel) {
        m_pState->AddPetMergeState(MergeString(13873), kMergeRed);
        return;
    }
    KBasicString line;
    line.sprintf(MergeString(13874).c_str(), MergePetName(*pet).c_str());
    m_pState->AddPetMergeState(line, kMergeWhite);
    line.sprintf(MergeString(13875).c_str(), int32_t(pet->byLevel));
    m_pState->AddPetMergeState(line, kMergeWhite);
    line.sprintf(MergeString(13876).c_str(), n);
    m_pState->AddPetMergeState(line, kMergeWhite);
    // A pet merged twice is shown 3 here, the number of the coming merge. A missing next step and
    // a level too low for it both end in the same red line of the other branch.
    if (fuse && int32_t(pet->byLevel) >= fuse->nNeedLevel) {
        line.sprintf(MergeString(13877).c_str(), n + 1);
        m_pState->AddPetMergeState(line, kMergeWhite);
        // If the item table has no row for the needed item, its name is left out and the rest of
        // the panel still appears.
        if (const SITEMATTR* attr = CItemOperationCycle::ItemRow(uint32_t(fuse->nNeedItemID)))
            m_pState->AddPetMergeState(attr->strItemName, kMergeWhite);
    } else {
        m_pState->AddPetMergeState(MergeString(13878), kMergeRed);
    }
    if (pet->nState != 1) m_pState->AddPetMergeState(MergeString(13746), kMergeRed);
    K_GUARD_END(u"KOrvanPetMergeDlg::UpdateRenderString")
}

void KOrvanPetMergeDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    if (!m_pMergeBtn) return;
    // Disabling comes first, so a missing pet or a failed check needs no branch of its own.
    m_pMergeBtn->SetButtonDefaultState(eButtonState_Disabled);
    const SPetAttrInfo* pet = ChosenPet();
    if (pet && CanMerge(*pet, m_oRequirement.unItemID)) m_pMergeBtn->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanPetMergeDlg::UpdateBtnState")
}

void KOrvanPetMergeDlg::UpdateRequirementIcon() {
    K_GUARD_BEGIN
    if (!m_oRequirement.IsEmpty() && !MergeInBackpack(m_oRequirement.unItemID)) m_oRequirement = SPetItemSlot{};
    const SPetAttrInfo* pet = ChosenPet();
    const SPetFuseData* fuse = pet ? NextStep(*pet) : nullptr;
    // Hides the picture alone and leaves the slot filled, so a later choice of pet can bring the
    // picture back.
    auto hide = [this] {
        if (!m_pRequirementPic) return;
        m_pRequirementPic->SetItemID(0);
        m_pRequirementPic->ShowWindow(eShow_Hide, 0);
        OnDirtyNotify();
    };
    if (m_oRequirement.IsEmpty() || !fuse) return hide();
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oRequirement.unItemID);
    if (!attr || !m_pRequirementPic) return;
    // The item in the slot can belong to a pet chosen earlier, so it is compared with the present
    // pet's next step before it is shown.
    if (uint32_t(fuse->nNeedItemID) != m_oRequirement.unItemID) return hide();
    m_pRequirementPic->SetItemPic(attr->strIconName, 1);
    m_pRequirementPic->SetItemID(m_oRequirement.unItemID);
    m_pRequirementPic->ShowWindow(eShow_Show, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetMergeDlg::UpdateRequirementIcon")
}

void KOrvanPetMergeDlg::UpdateLuckyStoneIcon() {
    K_GUARD_BEGIN
    if (!m_oLuckyStone.IsEmpty() && !MergeInBackpack(m_oLuckyStone.unItemID)) m_oLuckyStone = SPetItemSlot{};
    if (!m_pLuckyPic) return;
    // In auto put mode the stone is chosen in the auto put control, so this picture stays hidden
    // even when the slot is filled.
    if (AutoPutOn() || m_oLuckyStone.IsEmpty()) {
        m_pLuckyPic->SetItemID(0);
        m_pLuckyPic->m_wSourceIndex = 0;  // the merge id its tooltip reads
        m_pLuckyPic->ShowWindow(eShow_Hide, 0);
        if (!AutoPutOn()) OnDirtyNotify();
        return;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
    KBasicString line;
    if (!attr || attr->wClassify != kLuckyStoneClass) {
        line.sprintf(u"Debug：UpdateLuckyStoneIcon() m_oLuckyStone.unItemID=%u, wClassify=%d", m_oLuckyStone.unItemID,
                     attr ? int32_t(attr->wClassify) : -1);
        MergeDebugLine(line);
        return;
    }
    // Unlike the ID search above, this needs the very item at the stored index, because the
    // tooltip's merge ID is read from it.
    const CCompItemData* held = CItemOperationCycle::BackpackItem(m_oLuckyStone.unItemID, m_oLuckyStone.nIndex);
    if (!held) {
        line.sprintf(u"Debug：UpdateLuckyStoneIcon() m_oLuckyStone.unItemID=%u, byIndex=%d", m_oLuckyStone.unItemID,
                     m_oLuckyStone.nIndex);
        MergeDebugLine(line);
        return;
    }
    m_pLuckyPic->SetItemPic(attr->strIconName, 1);
    m_pLuckyPic->SetItemID(m_oLuckyStone.unItemID);
    m_pLuckyPic->m_wSourceIndex = held->GetMergeID();
    m_pLuckyPic->ShowWindow(eShow_Show, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetMergeDlg::UpdateLuckyStoneIcon")
}

// Brings the auto put control in line with the slots. Without a required item its list is emptied;
// with one the list is rebuilt before a stone is selected in it.
void KOrvanPetMergeDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    if (!AutoPutOn() || !m_pAutoPut) return;
    m_pAutoPut->EnableCheckBox(1);
    m_pAutoPut->m_bActive = 1;
    if (m_oRequirement.IsEmpty()) {
        m_pAutoPut->ClearData();
        return;
    }
    m_pAutoPut->UpdateAutoFindItemList();
    if (!m_oLuckyStone.IsEmpty()) {
        // A stone already chosen is selected again after the rebuild. ID and index are then read
        // back from the control, so the slot holds what the control has really selected. The index
        // arrives in a byte and goes through a local variable into nIndex.
        m_pAutoPut->AutoPutSelectItemByItemID(&m_oLuckyStone.unItemID, 1);
        if (m_pAutoPut->m_pCheckBox) m_pAutoPut->m_pCheckBox->SetCheck(1);
        uint8_t index = 0;
        m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, index);
        m_oLuckyStone.nIndex = index;
    } else {
        // This selects in the control but does not write m_oLuckyStone; the slot is filled by the
        // word 7 branch of OnCommand.
        m_pAutoPut->AutoPutFirstItem();
    }
    K_GUARD_END(u"KOrvanPetMergeDlg::UpdateAutoPutItem")
}

void KOrvanPetMergeDlg::ClearData() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    if (m_pAutoPut) m_pAutoPut->ClearData();
    for (SPetItemSlot* slot : {&m_oLuckyStone, &m_oRequirement}) {
        if (slot->IsEmpty()) continue;
        // The drag count is given back under the slot's ID and index, so this has to come before
        // the ID is zeroed.
        backpack->SetDragCount(slot->unItemID, slot->nIndex, -1);
        slot->unItemID = 0;
    }
    // Both IDs are 0 by now, so these calls hide the pictures.
    UpdateLuckyStoneIcon();
    UpdateRequirementIcon();
    m_nSelPetIndex = -1;
    m_qwSelPetID = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetMergeDlg::ClearData")
}

int KOrvanPetMergeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t word = command & 0xFFFF;
    if (word == eCmd_LClick && param == kMergeParam) {
        OnAgreeMerge();
        return 1;
    }
    // In auto put mode the check box decides about the stone. Ticked, the control's selection is
    // copied into the slot; unticked, the ID becomes 0 and the merge request goes out without a
    // stone.
    if (word == 7 && AutoPutOn() && m_pAutoPut) {
        if (m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck() != 0) {
            uint8_t index = 0;
            m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, index);
            m_oLuckyStone.nIndex = index;
        } else {
            m_oLuckyStone.unItemID = 0;
        }
        return 1;
    }
    // The guide opens only while no stone is laid in; with one in the slot the click is reported
    // as not handled.
    if (word == KOrvanTriggerTipWindow::kClickCommand && param == kGuideType && m_oLuckyStone.IsEmpty()) {
        if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(kGuideType);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanPetMergeDlg::OnCommand")
}

// Fills in the drag data when the player picks up one of the two laid-in items. Any other element,
// an empty slot or an item without a table row gives 0, which means no drag.
int KOrvanPetMergeDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    const SPetItemSlot* slot = element == kLuckySubId         ? &m_oLuckyStone
                               : element == kRequirementSubId ? &m_oRequirement
                                                              : nullptr;
    if (!slot || slot->IsEmpty()) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot->unItemID);
    // AskDragDock and OnDrop take only drag type 0 with source kind 1, so an item dragged out of
    // this window is not accepted back by it.
    data->m_wDragType = 1;
    data->m_wSourceKind = 26;
    data->m_dwItemId = slot->unItemID;
    data->m_wSlotIndex = uint16_t(element);
    // OnDropped compares this pointer to know that the item came from here.
    data->m_pSourceWindow = this;
    if (attr) data->m_strPicName = attr->strIconName;
    return attr ? 1 : 0;
    K_GUARD_END(u"KOrvanPetMergeDlg::AskDragData")
}

int KOrvanPetMergeDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    // The item's class picks the picture it docks on. Whether the item suits the chosen pet is not
    // checked until PutItem.
    if (attr->wClassify == kLuckyStoneClass) return CItemOperationCycle::DockOnIcon(m_pLuckyPic, dock);
    if (attr->wClassify == kRequirementClass) return CItemOperationCycle::DockOnIcon(m_pRequirementPic, dock);
    return 0;
    K_GUARD_END(u"KOrvanPetMergeDlg::AskDragDock")
}

// Lays a backpack item into the slot for its class and returns true only if the slot was written.
// There must be a backpack, an item row, a chosen pet and an item really held at that index, so
// nothing can be laid in before a pet is chosen.
bool KOrvanPetMergeDlg::PutItem(uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    const SPetAttrInfo* pet = ChosenPet();
    if (!CItemOperationCycle::Backpack() || !attr || !pet || !CItemOperationCycle::BackpackItem(itemId, index))
        return false;
    if (attr->wClassify == kLuckyStoneClass) {
        // With auto put on, stones come from the control, so one dropped by hand is refused.
        if (AutoPutOn()) return false;
        m_oLuckyStone = SPetItemSlot{index, itemId};
        UpdateLuckyStoneIcon();
        return true;
    }
    if (attr->wClassify != kRequirementClass) return false;
    const SPetFuseData* fuse = NextStep(*pet);
    // Only the item named by the pet's next merge step is taken; one meant for an earlier or later
    // step is refused.
    if (!fuse || uint32_t(fuse->nNeedItemID) != itemId) return false;
    m_oRequirement = SPetItemSlot{index, itemId};
    // The slot must be filled before this call, since UpdateAutoPutItem empties its list when
    // there is no required item.
    if (AutoPutOn()) UpdateAutoPutItem();
    UpdateRequirementIcon();
    UpdateBtnState();
    return true;
    K_GUARD_END(u"KOrvanPetMergeDlg::PutItem")
}

int KOrvanPetMergeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data) return 0;
    // Drags from elsewhere are reported as handled though nothing is laid in. The result is also 1
    // when PutItem refuses, so it does not tell whether a slot changed.
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    PutItem(data->m_dwItemId, int32_t(data->m_wSlotIndex));
    return 1;
    K_GUARD_END(u"KOrvanPetMergeDlg::OnDrop")
}

// Empties a slot when its item is dragged out of the window. A release with the cursor still
// inside changes nothing, so a short slip of the mouse does not lose the item.
void KOrvanPetMergeDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_pSourceWindow != this || MouseCursorInWindow(point.x, point.y)) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!CItemOperationCycle::Backpack() || !attr) return;
    if (attr->wClassify == kLuckyStoneClass && !AutoPutOn()) {
        m_oLuckyStone = SPetItemSlot{};
        UpdateLuckyStoneIcon();
    } else if (attr->wClassify == kRequirementClass) {
        m_oRequirement = SPetItemSlot{};
        UpdateRequirementIcon();
        // The stones offered by the control depend on a required item being there, so its list
        // goes when that item does.
        if (AutoPutOn() && m_pAutoPut) m_pAutoPut->ClearData();
    }
    // Taking out the required item disables the merge button; taking out a stone does not affect
    // it, since CanMerge does not look at stones.
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetMergeDlg::OnDropped")
}

// Checks that the button is enabled and the items are still in the backpack, then asks the player.
// Nothing is sent and no slot changes here.
void KOrvanPetMergeDlg::OnAgreeMerge() {
    K_GUARD_BEGIN
    if (!m_pMergeBtn || m_pMergeBtn->m_nButtonState == eButtonState_Disabled) return;
    const SPetAttrInfo* pet = ChosenPet();
    CItemAreaMain* area = MergeBackpackArea();
    if (!pet || !area || m_oRequirement.IsEmpty()) return;
    if (area->GetTotalPushedByItemID(m_oRequirement.unItemID) < 1) return;
    // The stone is optional: an empty slot passes, but a stone that was laid in must still be
    // there.
    if (!m_oLuckyStone.IsEmpty() && area->GetTotalPushedByItemID(m_oLuckyStone.unItemID) < 1) return;
    KBasicString lines[3];
    lines[0].sprintf(MergeString(13809).c_str(), MergePetName(*pet).c_str());
    lines[1].sprintf(MergeString(13810).c_str(), FuseCount(*pet));
    lines[2].sprintf(MergeString(13811).c_str(), 1);
    KBasicString text;
    text.sprintf(u"%s\n%s\n%s\n", lines[0].c_str(), lines[1].c_str(), lines[2].c_str());
    // The window passes itself as owner, and the answer reaches UpdateMessage later.
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 24, this, &KOrvanPetMergeDlg::UpdateMessage, 1, 1, 1, 0, 0xFFFF,
                                               0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanPetMergeDlg::OnAgreeMerge")
}

// A static callback, so it gets the window back from owner. Answer 8 goes on to the merge; any
// other leaves the window as it was.
void KOrvanPetMergeDlg::UpdateMessage(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (answer != 8 || !owner) return;
    static_cast<KOrvanPetMergeDlg*>(owner)->OnPetMerge();
    K_GUARD_END(u"KOrvanPetMergeDlg::UpdateMessage")
}

// Repeats the checks after the player's answer, because pet, level or items can have changed while
// the question was open. Each failure is logged and nothing is sent.
void KOrvanPetMergeDlg::OnPetMerge() {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = ChosenPet();
    if (!pet) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetMergeDlg::OnPetMerge() the chosen pet is gone, nothing sent\n");
        return;
    }
    if (!CanMerge(*pet, m_oRequirement.unItemID) || !MergeInBackpack(m_oRequirement.unItemID)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetMergeDlg::OnPetMerge() the required item is no longer there\n");
        UpdateRequirementIcon();
        UpdateBtnState();
        return;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 26);
    // The order and widths of these fields are what the receiver reads: the pet's 64-bit ID, the
    // required item, then the stone, which is 0 if none was laid in.
    message.WriteU64(pet->qwPetID);
    message.WriteU32(m_oRequirement.unItemID);
    message.WriteU32(m_oLuckyStone.unItemID);
    SendGameMessage(message, false);
    // Button, slots and choice are reset as soon as the request is sent, without waiting for a
    // reply, so a second click can't send the same merge again.
    if (m_pMergeBtn) m_pMergeBtn->SetButtonDefaultState(eButtonState_Disabled);
    m_oLuckyStone.unItemID = 0;
    m_oRequirement.unItemID = 0;
    m_nSelPetIndex = -1;
    m_qwSelPetID = 0;
    // These calls follow the reset on purpose: with no pet chosen the panel falls back to its
    // opening line, and with empty slots both pictures are hidden.
    UpdateRenderString();
    UpdateRequirementIcon();
    UpdateLuckyStoneIcon();
    K_GUARD_END(u"KOrvanPetMergeDlg::OnPetMerge")
}
