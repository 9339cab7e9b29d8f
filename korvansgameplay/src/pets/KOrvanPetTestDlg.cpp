// KOrvanPetTestDlg: the pet test window.
#include "pets/KOrvanPetTestDlg.h"

#include "base/PetAttrInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/PetManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPetTestDlg, KDialogBase, 0)

void KOrvanPetTestDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kQuestionColour{255, 255, 255, 255};

// A window text; false for an id the table does not hold.
bool TestString(uint32_t id, KBasicString& out) {
    // Emptied first, so text left over from the caller cannot pass for a hit.
    out = KBasicString();
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return !out.IsEmpty();
}

void SetEnabled(KButtonBase* button, bool enabled) {
    if (button) button->SetButtonDefaultState(enabled ? eButtonState_Normal : eButtonState_Disabled);
}
// A missing button counts as disabled, so OnBtnYes and OnBtnNo do nothing when the layout lacks
// theirs.
bool Disabled(const KButtonBase* button) { return !button || button->m_nButtonState == eButtonState_Disabled; }

}  // namespace

KOrvanPetTestDlg* KOrvanPetTestDlg::Find() {
    return KWindowManager::Find<KOrvanPetTestDlg>(kKind);
}

// The layout order is fixed: question text, close, yes, no. A missing child or one of the wrong
// type stays null.
void KOrvanPetTestDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pQuestion = dynamic_cast<KRichEditorBase*>(child(0));
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pYesBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pNoBtn = dynamic_cast<KButtonBase*>(child(3));
    if (count < 4)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetTestDlg::InitWindow() the layout gives %d of 4 children\n", count);
    // OnCommand tells the buttons apart by these values alone.
    if (m_pCloseBtn) m_pCloseBtn->m_nParam = kCloseParam;
    if (m_pYesBtn) m_pYesBtn->m_nParam = kYesParam;
    if (m_pNoBtn) m_pNoBtn->m_nParam = kNoParam;
    K_GUARD_END(u"KOrvanPetTestDlg::InitWindow")
}

// The text is remembered even when there is no text field to show it.
void KOrvanPetTestDlg::SetQuestionString(const KBasicString& text) {
    K_GUARD_BEGIN
    m_strShown = text;
    if (!m_pQuestion) return;
    // AddParagraph appends, so the previous question has to be cleared first.
    m_pQuestion->ClearData(1);
    m_pQuestion->AddParagraph(text, kQuestionColour, 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetTestDlg::SetQuestionString")
}

// The id has two meanings: normally a question id, but a text id once m_bClosing is set. Callers
// must therefore set m_bClosing before they pass kClosingText.
void KOrvanPetTestDlg::OnAnswerQuestion(int32_t id) {
    K_GUARD_BEGIN
    KBasicString text;
    if (m_bClosing) {
        if (TestString(uint32_t(id), text)) SetQuestionString(text);
        return;
    }
    // An unknown question leaves m_pCurrent null, and both answers then do nothing.
    m_pCurrent = CPetManager::Exists() ? CPetManager::Instance()->GetFamiliarLev(id) : nullptr;
    if (!m_pCurrent) return;
    if (TestString(uint32_t(m_pCurrent->nTextID), text)) SetQuestionString(text);
    K_GUARD_END(u"KOrvanPetTestDlg::OnAnswerQuestion")
}

// Showing the window starts the test from the beginning; hiding it only drops the closing state.
int KOrvanPetTestDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) {
        m_bClosing = 0;
        return result;
    }
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    // Has to be 0 before OnAnswerQuestion below, which would otherwise take the start question's
    // id for a text id.
    m_bClosing = 0;
    m_bSent = 0;
    m_nEndValue = 0;
    m_pCurrent = CPetManager::Exists() ? CPetManager::Instance()->GetFamiliarLev() : nullptr;
    if (!m_pCurrent) {
        // A table without a start question: nothing to answer.
        if (!m_bNoStartLogged)
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanPetTestDlg::OnShowWindow() the pet test has no start question\n");
        m_bNoStartLogged = true;
        // The old question is removed and both answers are disabled. The close button still works,
        // since m_bSent is 0.
        SetQuestionString(KBasicString());
        SetEnabled(m_pYesBtn, false);
        SetEnabled(m_pNoBtn, false);
        return result;
    }
    OnAnswerQuestion(m_pCurrent->nQuestID);
    SetEnabled(m_pYesBtn, true);
    SetEnabled(m_pNoBtn, true);
    return result;
    K_GUARD_END(u"KOrvanPetTestDlg::OnShowWindow")
}

// Works in two phases. While questions run, Yes moves on along the table; in the closing phase it
// confirms and sends the evolution request.
void KOrvanPetTestDlg::OnBtnYes() {
    K_GUARD_BEGIN
    if (Disabled(m_pYesBtn)) return;
    if (m_bClosing) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // The search works on a copy, so m_nPetIndex changes only once the pet has been found.
        int32_t index = m_nPetIndex;
        const SPetAttrInfo* pet = player && m_qwPetID != 0 ? player.FindKeptPet(index, m_qwPetID) : nullptr;
        if (!pet) {
            // The pet went while the quiz ran: no request for pet id 0.
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanPetTestDlg::OnBtnYes() the chosen pet is gone, nothing sent\n");
            m_bClosing = 0;
            m_nEndValue = 0;
            OnCancel();
            return;
        }
        m_nPetIndex = index;
        // Layout of the 20 bytes: pet id in 0 to 7, first stone in 8 to 11, second stone in 12 to
        // 15, end value in 16. Bytes 17 to 19 stay 0.
        uint8_t request[20] = {};
        // Numbers are written lowest byte first whatever the machine's own order: a stone id of
        // 0x00012345 becomes 45 23 01 00.
        for (int32_t i = 0; i < 8; ++i) request[i] = uint8_t(pet->qwPetID >> (8 * i));
        for (int32_t i = 0; i < 4; ++i) {
            request[8 + i] = uint8_t(m_unFirstStone >> (8 * i));
            request[12 + i] = uint8_t(m_unSecondStone >> (8 * i));
        }
        request[16] = uint8_t(m_nEndValue & 0xFF);
        player.C2SPetStartEvolution(request);
        // From here OnCancel refuses to close the window, until the next showing resets the flag.
        // With both answers disabled as well, the request cannot be sent twice.
        m_bSent = 1;
        SetEnabled(m_pYesBtn, false);
        SetEnabled(m_pNoBtn, false);
        m_nEndValue = 0;
        m_bClosing = 0;
        return;
    }
    if (!m_pCurrent) return;
    // A following question takes precedence; the end mark counts only when there is none.
    if (m_pCurrent->nYesNext > 0) {
        OnAnswerQuestion(m_pCurrent->nYesNext);
    } else if (m_pCurrent->nYesEnd != 0) {
        // The flag and the end value are set before the call, because the flag makes
        // OnAnswerQuestion read the number as a text id and leave m_pCurrent alone.
        m_bClosing = 1;
        m_nEndValue = m_pCurrent->nEnd;
        OnAnswerQuestion(int32_t(kClosingText));
    }
    K_GUARD_END(u"KOrvanPetTestDlg::OnBtnYes")
}

// In the closing phase No leaves the test without sending anything. Before that it follows the
// question's own No branch.
void KOrvanPetTestDlg::OnBtnNo() {
    K_GUARD_BEGIN
    if (Disabled(m_pNoBtn)) return;
    if (m_bClosing) {
        OnCancel();
        m_nEndValue = 0;
        m_bClosing = 0;
        return;
    }
    if (!m_pCurrent) return;
    if (m_pCurrent->nNoNext > 0) {
        OnAnswerQuestion(m_pCurrent->nNoNext);
    } else if (m_pCurrent->nEnd != 0) {
        m_bClosing = 1;
        m_nEndValue = m_pCurrent->nEnd;
        OnAnswerQuestion(int32_t(kClosingText));
    }
    K_GUARD_END(u"KOrvanPetTestDlg::OnBtnNo")
}

// Only the low 16 bits hold the command, so the rest is masked off. 1 means handled, 0 leaves the
// click to others.
int KOrvanPetTestDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden() || (command & 0xFFFF) != eCmd_LClick) return 0;
    switch (param) {
    case kYesParam: OnBtnYes(); return 1;
    case kNoParam: OnBtnNo(); return 1;
    case kCloseParam: OnCancel(); return 1;
    default: return 0;
    }
    K_GUARD_END(u"KOrvanPetTestDlg::OnCommand")
}

// This window offers no tip: the record is cleared and the data pointer is left untouched.
int KOrvanPetTestDlg::QueryTipData(KWindowBase*, KFormattedTextData**, int32_t* startMode, int32_t* direction,
                                   int32_t) {
    K_GUARD_BEGIN
    m_TipRecord.Clear();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    return 1;
    K_GUARD_END(u"KOrvanPetTestDlg::QueryTipData")
}

// Does nothing while the close button is disabled or after a request was sent. Both the close
// button and No come through here.
void KOrvanPetTestDlg::OnCancel() {
    K_GUARD_BEGIN
    if ((m_pCloseBtn && m_pCloseBtn->m_nButtonState == eButtonState_Disabled) || m_bSent) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The NPC view is switched only if the player is still in the talk state.
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(2, 54, 0);
    K_GUARD_END(u"KOrvanPetTestDlg::OnCancel")
}
