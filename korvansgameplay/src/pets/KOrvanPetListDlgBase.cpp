// KOrvanPetListDlgBase: what the pet list windows of the NPC's pet services share.
#include "pets/KOrvanPetListDlgBase.h"

#include "core/KException.h"

#include <algorithm>

#include "base/PetAttrInfo.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/PetList.h"
#include "ui/KButtonBase.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

// Supplies the shared half of a pet list dialog: it binds child windows by position, keeps one
// chosen pet as an index plus an ID, fills the visible lines, and handles commands, scrolling and
// closing. BindListChildren has to run first, because the buttons, lines and scroll bar used
// elsewhere come from it. A click on a line passes through OnListCommand to SelectPet and then
// RefreshUI, while scrolling moves m_nTopIndex and refreshes the list data.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetListDlgBase, KDialogBase, 0)

void KOrvanPetListDlgBase::class_PropertiesSetup() {}

// Children are found by layout position, so reordering the layout breaks the binding. The lines
// start at child 5 and the scroll bar is child 9. A missing child or one of another class becomes
// null. The action button is not stored here, so a caller that needs it must keep the returned
// pointer.
KButtonBase* KOrvanPetListDlgBase::BindListChildren(int32_t actionParam, int32_t cancelParam) {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pCancelBtn = dynamic_cast<KButtonBase*>(child(1));
    auto* action = dynamic_cast<KButtonBase*>(child(2));
    m_pFourthChild = child(3);
    m_pCountLabel = child(4);
    for (int32_t i = 0; i < kLines; ++i) m_apLine[i] = dynamic_cast<KTextButton*>(child(5 + i));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(9));
    if (action) action->m_nParam = actionParam;
    if (m_pCancelBtn) m_pCancelBtn->m_nParam = cancelParam;
    for (KTextButton* line : m_apLine)
        if (line) line->m_wCommand = kLineCommand;
    if (m_pScrollBar) m_pScrollBar->SetRange(2);
    return action;
    K_GUARD_END(u"KOrvanPetListDlgBase::BindListChildren")
}

void KOrvanPetListDlgBase::RefreshUI() {
    K_GUARD_BEGIN
    UpdatePetListData();
    UpdateRenderString();
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetListDlgBase::RefreshUI")
}

void KOrvanPetListDlgBase::SelectPet(int32_t index) { K_GUARD_BEGIN pet_list::Select(index, m_nSelectedIndex, m_qwSelectedPetID);  K_GUARD_END(u"KOrvanPetListDlgBase::SelectPet") }

SPetAttrInfo* KOrvanPetListDlgBase::SelectedPet() { K_GUARD_BEGIN return pet_list::Kept(m_nSelectedIndex, m_qwSelectedPetID);  K_GUARD_END(u"KOrvanPetListDlgBase::SelectedPet") }

void KOrvanPetListDlgBase::FillLines(bool markChosen) {
    K_GUARD_BEGIN
    pet_list::SLines lines;
    lines.pCountLabel = m_pCountLabel;
    lines.ppLine = m_apLine;
    lines.nLines = kLines;
    lines.pScrollBar = m_pScrollBar;
    lines.nTopIndex = m_nTopIndex;
    if (markChosen) lines.nChosenIndex = m_nSelectedIndex;
    lines.bMarkChosen = markChosen;
    pet_list::Fill(lines);
    K_GUARD_END(u"KOrvanPetListDlgBase::FillLines")
}

// Returns 0 while hidden, 1 for a command handled here and -1 for one that is not common to the
// lists, which lets the caller tell unknown from hidden.
int KOrvanPetListDlgBase::OnListCommand(uint32_t command, intptr_t param, int32_t actionParam, int32_t cancelParam) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t word = command & 0xFFFF;
    if (word == kLineCommand) {
        SelectPet(int32_t(param));
        RefreshUI();
        return 1;
    }
    if (word == eCmd_LClick && param == actionParam) {
        OnListAction();
        return 1;
    }
    if (word == eCmd_LClick && param == cancelParam) {
        OnCancel();
        return 1;
    }
    return -1;
    K_GUARD_END(u"KOrvanPetListDlgBase::OnListCommand")
}

// The chosen pet does not change by scrolling, so the text and button updates of RefreshUI are
// left out.
void KOrvanPetListDlgBase::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nTopIndex = std::max(0, position);
    UpdatePetListData();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetListDlgBase::OnScrollBarNotify")
}

int KOrvanPetListDlgBase::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 0;
    if (pet_list::WheelScrollBar(m_pScrollBar, delta)) OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanPetListDlgBase::OnMouseWheel")
}

void KOrvanPetListDlgBase::CloseToPetServices() {
    K_GUARD_BEGIN
    if (m_pCancelBtn && m_pCancelBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pCancelBtn) m_pCancelBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The NPC view is toggled only while the player is still in the talk state, so closing after
    // the talk has ended leaves it alone.
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(2, 54, 0);
    K_GUARD_END(u"KOrvanPetListDlgBase::CloseToPetServices")
}
