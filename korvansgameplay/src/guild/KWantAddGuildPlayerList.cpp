// KWantAddGuildPlayerList: the applicant list of the president page.
#include "guild/GuildSetupSupport.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPresidentPage.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"

// Shows one page of guild applicants and sends the president's answers and page changes to the
// guild manager. A page is filled from outside through ClearPageData, SetPageData for each row and
// SetNowPage; a click on a row then runs through the static callback into SetSelectedIndex, which
// copies the choice into the guild manager. Answers carry no applicant of their own, so the
// selection in the list and the one in the manager have to stay in step. After a request the
// selection is dropped, so that one choice is not answered twice.
IMPLEMENT_KRUNTIME_CLASS(KWantAddGuildPlayerList, KWindowBase, 0)

using namespace social_wire;
using namespace guild_setup;

void KWantAddGuildPlayerList::class_PropertiesSetup() {}


void KWantAddGuildPlayerList::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // An index past the end gives null instead of reading outside the child list, so a short
    // layout leaves members unset, which the code below and the later methods test for.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    auto bind = [](KButtonBase* button, auto handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    m_pApplicantListCtrl = As<KListCtrl>(child(0));
    // The callback is static and receives only the control, so it has to find its list again
    // through the parent chain.
    if (m_pApplicantListCtrl) m_pApplicantListCtrl->SetItemClickCallback(&KWantAddGuildPlayerList::ListCtrl_ItemClickCallback);
    m_pAgreeButton = AsButton(child(1));
    m_pDisagreeButton = AsButton(child(2));
    m_pPrevPageButton = AsButton(child(3));
    m_pNextPageButton = AsButton(child(4));
    m_pPageLabel = child(5);
    // The children are bound by position, so their order in the layout matters. Too few of them
    // are logged, but the window still opens with what it has.
    if (count < 6) Log(LOG_WARNING, u"KWantAddGuildPlayerList::InitWindow() the layout gives %d of 6 children\n", count);
    // The handlers capture this, so the buttons must not be clicked after the list is gone.
    bind(m_pAgreeButton, [this] { OnButtonAgree(); });
    bind(m_pDisagreeButton, [this] { OnButtonDisagree(); });
    bind(m_pPrevPageButton, [this] { OnBtnPrevPage(); });
    bind(m_pNextPageButton, [this] { OnBtnNextPage(); });
    RefreshButtonState(1);
    K_GUARD_END(u"KWantAddGuildPlayerList::InitWindow")
}

// Gives text for states 1 and 2; any other value leaves the cell empty.
KBasicString KWantAddGuildPlayerList::StateText(int32_t state) {
    K_GUARD_BEGIN
    if (state == 1) return StringText(kStateApplied);
    if (state == 2) return StringText(kStateWaiting);
    return KBasicString();
    K_GUARD_END(u"KWantAddGuildPlayerList::StateText")
}

// Without a list control there are no rows, so the count is 0.
int32_t KWantAddGuildPlayerList::RowCount() const {
    K_GUARD_BEGIN
    return m_pApplicantListCtrl ? m_pApplicantListCtrl->GetItemCount() : 0;
    K_GUARD_END(u"KWantAddGuildPlayerList::RowCount")
}

// Pages count from 1 here. On page 1 of 3 the previous button is disabled (2) and the next one
// enabled (0); on page 1 of 1 both are disabled. The paging handlers test against the two numbers
// stored here.
void KWantAddGuildPlayerList::SetNowPage(int32_t page, int32_t maxPage) {
    K_GUARD_BEGIN
    m_nNowPage = page;
    m_nMaxPage = maxPage;
    m_strPageText = StringText(kPageText);
    m_strPageText += Decimal(page);
    m_strPageText += u" / ";
    m_strPageText += Decimal(maxPage);
    // The layout may supply a KLabel or another kind of window for the page text, and each takes
    // its text through a different call.
    if (auto* label = As<KLabel>(m_pPageLabel))
        label->SetText(m_strPageText);
    else if (m_pPageLabel)
        m_pPageLabel->SetStaticText(m_strPageText, 0);
    SetButtonState(m_pPrevPageButton, page > 1 ? 0 : 2);
    SetButtonState(m_pNextPageButton, page < maxPage ? 0 : 2);
    K_GUARD_END(u"KWantAddGuildPlayerList::SetNowPage")
}

void KWantAddGuildPlayerList::ClearPageData() {
    K_GUARD_BEGIN
    if (m_pApplicantListCtrl) m_pApplicantListCtrl->Reset();
    // The old index would point into rows that are gone, so the selection is cleared along with
    // them, in the guild manager too.
    SetSelectedIndex(-1);
    K_GUARD_END(u"KWantAddGuildPlayerList::ClearPageData")
}

// Adds a single row, so it is called once per applicant, after ClearPageData if the old rows
// should go. Cells are added in the order name, level, career, state, which makes the state column
// 3.
void KWantAddGuildPlayerList::SetPageData(const KBasicString& name, int32_t level, int32_t career, int32_t state) {
    K_GUARD_BEGIN
    if (m_pApplicantListCtrl) {
        KListCtrl::ListItemPack* row = m_pApplicantListCtrl->AddItem(KBasicString(), KBasicString(), 0, 16, 0, 0);
        if (row) {
            // Each cast relies on the content type asked for in the same line, so the two have to
            // be changed together.
            if (auto* cell = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1))) cell->SetString(name);
            if (auto* cell = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1))) cell->SetValue(level);
            // Without a career manager the cell is still added, empty, so that the state does not
            // slip into the career column.
            const KBasicString careerName =
                CCareerManager::Exists() ? CCareerManager::Instance()->GetCareerName(uint8_t(career)) : KBasicString();
            if (auto* cell = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1))) cell->SetString(careerName);
            if (auto* cell = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1))) {
                // The state is cut with "..." to its column (the control's
                // column width, when the layout gives one).
                if (m_pApplicantListCtrl->m_vecColumnWidth.Count() > 3)
                    cell->m_nMaxWidth = m_pApplicantListCtrl->m_vecColumnWidth[3];
                cell->SetString(StateText(state));
            }
        }
    }
    RefreshButtonState(1);
    OnDirtyNotify();
    K_GUARD_END(u"KWantAddGuildPlayerList::SetPageData")
}

// The index is the row in the list and is also used to look the applicant up in the guild manager,
// so rows must be added in the manager's order. A negative index means no selection and sets the
// stored id to 0.
void KWantAddGuildPlayerList::SetSelectedIndex(int32_t index) {
    K_GUARD_BEGIN
    m_nSelectedIndex = index;
    if (CGuildManager* guild = Guild()) {
        // The answer (26/49) names the applicant this selection points at.
        guild->m_nSelectedCandidate = index;
        guild->m_qwSelectedCandidateUID = index >= 0 ? guild->GetSelectedCandidateUID(index) : 0;
    }
    RefreshButtonState(1);
    K_GUARD_END(u"KWantAddGuildPlayerList::SetSelectedIndex")
}

void KWantAddGuildPlayerList::RefreshButtonState(int32_t enable) {
    K_GUARD_BEGIN
    const int32_t state = enable && m_nSelectedIndex >= 0 ? 0 : 2;
    SetButtonState(m_pAgreeButton, state);
    SetButtonState(m_pDisagreeButton, state);
    CGuildManager* guild = Guild();
    // Runs after the general state so that it can override it: an applicant in state 2, shown as
    // waiting, cannot be agreed to again but can still be turned down.
    if (guild && guild->GetSelectedCandidateState(m_nSelectedIndex) == 2) SetButtonState(m_pAgreeButton, 2);
    K_GUARD_END(u"KWantAddGuildPlayerList::RefreshButtonState")
}

void KWantAddGuildPlayerList::ListCtrl_ItemClickCallback(KListCtrl* listCtrl, int32_t index) {
    K_GUARD_BEGIN
    if (!listCtrl) return;
    listCtrl->SelectItem(index, 1, 1);
    // The list that holds the clicked control, not whichever list was made
    // last (two setup windows may each hold one).
    for (KWindowBase* w = listCtrl->m_pParent; w; w = w->m_pParent)
        if (auto* list = dynamic_cast<KWantAddGuildPlayerList*>(w)) {
            // The buttons first follow the selection the list still holds,
            // then the new one.
            list->RefreshButtonState(1);
            list->SetSelectedIndex(index);
            return;
        }
    K_GUARD_END(u"KWantAddGuildPlayerList::ListCtrl_ItemClickCallback")
}

// Clears the index on both sides without touching the buttons or the stored applicant id, unlike
// SetSelectedIndex(-1), which does both.
void KWantAddGuildPlayerList::DropSelection() {
    K_GUARD_BEGIN
    m_nSelectedIndex = -1;
    // The buttons keep their look until the next refresh, but an answer
    // clicked now finds no applicant and sends nothing.
    if (CGuildManager* guild = Guild()) guild->m_nSelectedCandidate = -1;
    K_GUARD_END(u"KWantAddGuildPlayerList::DropSelection")
}

void KWantAddGuildPlayerList::OnBtnPrevPage() {
    // On page 1 the target would be 0, so nothing is sent and the selection is kept.
    K_GUARD_BEGIN
    if (m_nNowPage - 1 < 1) return;
    // This asks for the page only; m_nNowPage and the page text change when SetNowPage is called.
    // The number travels as one byte, so pages up to 255 fit.
    if (CGuildManager* guild = Guild()) guild->C2SSetCandidatePageIndex(1, uint8_t(m_nNowPage - 1));
    DropSelection();
    K_GUARD_END(u"KWantAddGuildPlayerList::OnBtnPrevPage")
}

void KWantAddGuildPlayerList::OnBtnNextPage() {
    // On page 3 of 3 the target would be 4, so the click ends here and the selection is kept.
    K_GUARD_BEGIN
    if (m_nNowPage + 1 > m_nMaxPage) return;
    if (CGuildManager* guild = Guild()) guild->C2SSetCandidatePageIndex(1, uint8_t(m_nNowPage + 1));
    DropSelection();
    K_GUARD_END(u"KWantAddGuildPlayerList::OnBtnNextPage")
}

void KWantAddGuildPlayerList::OnButtonAgree() {
    K_GUARD_BEGIN
    if (CGuildManager* guild = Guild()) guild->C2SVerifyCandidate(1, uint8_t(m_nNowPage));
    DropSelection();
    K_GUARD_END(u"KWantAddGuildPlayerList::OnButtonAgree")
}

void KWantAddGuildPlayerList::OnButtonDisagree() {
    // The same order as for agreeing: send first while the selection still stands, then drop it.
    K_GUARD_BEGIN
    if (CGuildManager* guild = Guild()) guild->C2SVerifyCandidate(0, uint8_t(m_nNowPage));
    DropSelection();
    K_GUARD_END(u"KWantAddGuildPlayerList::OnButtonDisagree")
}
