// KBlackPage and KSubBlackLine: the social window's black-list page.
//
// The page reads the list through the black-list manager's look-ups
// (GetBlackListCount, GetBlack) and rebuilds whenever the list's version
// moves; the block and unblock requests are the manager's.
#include "chat/KBlackPage.h"

#include "core/KException.h"

#include <cmath>
#include <string>

#include "chat/BlacksManager.h"
#include "chat/KOrvanSocialDlg.h"
#include "ui/SocialWindowSupport.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

// Shows the black list one page at a time and sends the player's requests to block or unblock a
// name. The list stays in CBlacksManager; the page keeps a page number, a selected list position
// and the last list version it drew. A changed version seen in TickWindow, a page turn or a show
// leads to UpdateMemberData, which refills the rows, the selection and the buttons. A click
// travels from the row to the page as command 29 with the row's number, and the page turns that
// number into a list position.
IMPLEMENT_KRUNTIME_CLASS(KSubBlackLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KBlackPage, KPropertyPageBase, 0)

using namespace social_wire;

void KSubBlackLine::class_PropertiesSetup() {}
void KBlackPage::class_PropertiesSetup() {}

namespace {

// Without a manager the list counts as empty, so callers need no check of their own before asking
// for the count.
int32_t BlackCount() {
    return CBlacksManager::Exists() ? CBlacksManager::Instance()->GetBlackListCount() : 0;
}
// The entry's name: 0, or -1 (logged) for an index outside the list.
int GetBlackName(int32_t index, KBasicString& out) {
    SBlackData* entry = nullptr;
    if (!CBlacksManager::Exists() || CBlacksManager::Instance()->GetBlack(index, &entry) != 0 || !entry) return -1;
    // Just the name leaves this function. The record pointer is not kept, so a later change of the
    // list cannot leave the page holding a stale one.
    out = entry->m_strName;
    return 0;
}

}  // namespace

// ---- the row ----------------------------------------------------------------------

int KSubBlackLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    ReadSubID(element, KBlackPage::kRows, u"KSubBlackLine::XMLSetProperties() SubID (=%d) out of range, row 0 kept\n");
    // The SubID is what the row reports on a click. The page multiplies out a list position from
    // it, so it must match the row's place in m_apRow and lie below kRows.
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubBlackLine::XMLSetProperties")
}

int KSubBlackLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    // The page answers by clearing the mark on its rows and setting it again on the chosen one,
    // which is how the previously selected row loses its mark.
    if (m_pParent) m_pParent->OnCommand(29u, intptr_t(m_wSubID));
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KSubBlackLine::OnLButtonDown")
}
void KSubBlackLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strName.IsEmpty()) out.PushBack(m_strName);
    K_GUARD_END(u"KSubBlackLine::GetDrawnTexts")
}

void KSubBlackLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The hover and selection pictures are the row's own: sized to the
    // row's mark and drawn at the row's place, never in the children's pass
    // (their layout place and size do not matter).
    RenderWithoutMarks(origin, mode);
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor marks{GetAlphaLevel(0), 255, 255, 255};
    if (m_bHover) DrawMark(m_pHoverPic, x, y, marks, mode);
    // Drawn after the hover picture, so on a row that has both marks the selection lies on top.
    if (m_bSelected) DrawMark(m_pSelectPic, x, y, marks, mode);
    // The name is opaque white whatever the window's alpha.
    const KColor white{255, 255, 255, 255};
    if (KRenderInterface* renderer = g_KRenderInterface)
        renderer->DrawText(x + 20, y + 11, m_strName.c_str(), &white, int32_t(0), 1, 14);
    K_GUARD_END(u"KSubBlackLine::RenderWindow")
}

void KSubBlackLine::DrawMark(KWindowBase* picture, int32_t x, int32_t y, const KColor& color, int32_t mode) {
    K_GUARD_BEGIN
    if (!picture || !picture->m_pSpellTile) return;
    // The picture keeps this size after the draw; whatever size its layout gave it is overwritten
    // the first time the mark appears.
    picture->m_nWidth = kMarkWidth;
    picture->m_nHeight = kMarkHeight;
    picture->m_pSpellTile->DrawSpellTile(float(x), float(y), float(kMarkWidth), float(kMarkHeight), 1.0f, 1.0f, 0,
                                         color, mode == 1 ? 1 : 0, mode == 1 ? -1 : 0, 1);
    K_GUARD_END(u"KSubBlackLine::DrawMark")
}

// ---- the page -----------------------------------------------------------------------

KBlackPage* KBlackPage::Find() {
    K_GUARD_BEGIN
    KOrvanSocialDlg* social = KOrvanSocialDlg::Find();
    return social ? social->m_pBlackPage : nullptr;
    K_GUARD_END(u"KBlackPage::Find")
}

void KBlackPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The background goes first because the base class then draws the children, which must land on
    // top of it.
    RenderPageBackground(origin, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    if (!IsDebugOutputOn() || !CBlacksManager::Exists()) return;
    const CBlacksManager* blacks = CBlacksManager::Instance();
    const int32_t count = blacks->GetBlackListCount();
    int32_t read = 0;
    // Debug output: compares the count the manager reports with the number of records that can
    // really be fetched. The loop runs on each drawn frame while debug output is on.
    for (int32_t i = 0; i < count; ++i) {
        SBlackData* record = nullptr;
        if (blacks->GetBlack(i, &record) == 0) ++read;
    }
    KBasicString line;
    line.sprintf(u"(Debug)人數:%d, 已讀取:%d", count, read);
    DrawDebugLine(origin.x + m_nX + m_nWidth, origin.y + m_nY, line);
    K_GUARD_END(u"KBlackPage::RenderWindow")
}

// Rounds up in double, so kRows entries give 1 page and kRows + 1 give 2, where integer division
// would still give 1. An empty list gives 0 pages, which callers must handle.
int32_t KBlackPage::PageCount(int32_t count) { K_GUARD_BEGIN return int32_t(std::ceil(double(count) / double(kRows)));  K_GUARD_END(u"KBlackPage::PageCount") }

void KBlackPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SChildReader get{this};
    // The children are taken in layout order: the rows, previous, next, add, delete, the frame,
    // close and the page label. Moving a child in the layout, or a get() here, shifts each later
    // member onto the wrong window.
    for (KSubBlackLine*& row : m_apRow) row = AsRow(get());
    m_pPrevBtn = AsButton(get());
    m_pNextBtn = AsButton(get());
    m_pAddBtn = AsButton(get());
    m_pDelBtn = AsButton(get());
    m_pFrame = get();
    m_pCloseBtn = AsButton(get());
    KWindowBase* label = get();
    m_pPageLabel = label && label->IsKindOf(KRUNTIME_CLASS(KLabel)) ? static_cast<KLabel*>(label) : nullptr;
    // The handlers capture a plain this, so the page has to outlive the buttons that hold them.
    OnClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    OnClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    OnClick(m_pAddBtn, [this] { OnAddMember(); });
    OnClick(m_pDelBtn, [this] { OnDelMember(); });
    OnClick(m_pCloseBtn, [this] { OnClose(); });
    SetNowPage(0);
    K_GUARD_END(u"KBlackPage::InitWindow")
}

void KBlackPage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KPropertyPageBase::TickWindow(viewport, elapsed);
    // A hidden page leaves m_nListVersion as it is, so a change made meanwhile is still noticed on
    // the first tick after the page appears.
    if (m_bHidden || !CBlacksManager::Exists()) return;
    const uint32_t version = CBlacksManager::Instance()->GetListVersion();
    if (version != m_nListVersion) {
        m_nListVersion = version;
        UpdateMemberData();
    }
    K_GUARD_END(u"KBlackPage::TickWindow")
}

int KBlackPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    // Refills without looking at the version, so the page is right from its first frame. The
    // stored version is not moved here, so the next tick may refill once more with the same
    // result.
    if (shown) UpdateMemberData();
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KBlackPage::OnShowWindow")
}

int KBlackPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != 29u) return 0;
    const int32_t row = int32_t(param);
    if (row < 0 || row >= kRows) {
        Log(LOG_ERROR, u"KBlackPage::OnCommand() eCmd_FriendLineSelect wSubID (=%d) Out of range\n", row);
        return 0;
    }
    // Turns a row on the screen into a list position: row 3 on page 2, counted from 0, is entry 2
    // * kRows + 3.
    SetItemSelect(m_nPage * kRows + row);
    RefreshButtonState();
    return 1;
    K_GUARD_END(u"KBlackPage::OnCommand")
}

// Moves to a page if it exists and rewrites the label. The label is built before m_nPage takes the
// new value, so a caller that turns the page must follow with UpdateMemberData, whose own call
// here writes the new number.
void KBlackPage::SetNowPage(int32_t page) {
    K_GUARD_BEGIN
    const int32_t pages = PageCount(BlackCount());
    // Pulls the page back when the list has shrunk. On page 2 with 2 pages left, m_nPage becomes
    // 1; UpdateMemberData had passed in the old 2, which the range test below then refuses, and
    // page 1 stays.
    if (pages > 0 && m_nPage >= pages) m_nPage = pages - 1;
    KBasicString text = StringText(16081);
    text += Decimal(m_nPage + 1);
    text += u" / ";
    // An empty list has 0 pages but is shown as having 1.
    text += Decimal(pages > 0 ? pages : 1);
    m_strPageText = text;
    if (m_pPageLabel) m_pPageLabel->SetText(text);
    if (page >= 0 && page < pages) {
        m_nPage = page;
        OnDirtyNotify();
    } else {
        Debug(u"DEBUG: Block for changing page");
    }
    K_GUARD_END(u"KBlackPage::SetNowPage")
}

// Brings the page in line with the list. SetNowPage comes first because it may lower m_nPage, and
// the row positions below are worked out from that.
void KBlackPage::UpdateMemberData() {
    K_GUARD_BEGIN
    SetNowPage(m_nPage);
    const int32_t count = BlackCount();
    for (int32_t i = 0; i < kRows; ++i) {
        KSubBlackLine* row = m_apRow[i];
        if (!row) continue;
        const int32_t index = m_nPage * kRows + i;
        KBasicString name;
        if (count > 0 && index < count && GetBlackName(index, name) == 0) {
            row->UpdateMemberData(name);
            row->ShowWindow(eShow_Show, 0);
        } else {
            // A row past the end of the list, or one whose name cannot be read, is hidden, so it
            // cannot be clicked with an old name.
            row->ShowWindow(eShow_Hide, 0);
        }
    }
    // Done before the selection is marked again and the buttons are set, so the delete button is
    // disabled once the selected position is gone.
    if (m_nSelectIndex >= count) m_nSelectIndex = -1;
    SetItemSelect(m_nSelectIndex);
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KBlackPage::UpdateMemberData")
}

void KBlackPage::UpdateBtnAddMember(const KBasicString& name) {
    K_GUARD_BEGIN
    if (CBlacksManager::Exists()) CBlacksManager::Instance()->AddBlackAsk(name, 1);
    K_GUARD_END(u"KBlackPage::UpdateBtnAddMember")
}

// Takes a position in the whole list, or -1 for none. A position on another page is kept without
// marking a row, so the mark returns when the player turns back to that page.
void KBlackPage::SetItemSelect(int32_t index) {
    K_GUARD_BEGIN
    m_nSelectIndex = index;
    UnselectRows();
    const int32_t row = index - m_nPage * kRows;
    if (index != -1 && row >= 0 && row < kRows && m_apRow[row]) {
        m_apRow[row]->SetSelected(1);
        OnDirtyNotify();
    }
    K_GUARD_END(u"KBlackPage::SetItemSelect")
}

void KBlackPage::RefreshButtonState() {
    K_GUARD_BEGIN
    RefreshPageButtons(PageCount(BlackCount()));
    // State 2 is the one OnAddMember and OnDelMember refuse to act on.
    SetButtonState(m_pDelBtn, m_nSelectIndex < 0 ? 2 : 0);
    K_GUARD_END(u"KBlackPage::RefreshButtonState")
}

void KBlackPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    SetNowPage(m_nPage - 1);
    UpdateMemberData();
    K_GUARD_END(u"KBlackPage::OnBtnPrevPage")
}

void KBlackPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    SetNowPage(m_nPage + 1);
    // At the last page SetNowPage refuses the move, and this refills the same page again.
    UpdateMemberData();
    K_GUARD_END(u"KBlackPage::OnBtnNextPage")
}

void KBlackPage::OnAddMember() {
    K_GUARD_BEGIN
    if (m_pAddBtn && m_pAddBtn->m_nButtonState == 2) return;
    OpenPopupInput(m_pParent, &KOrvanSocialDlg::UpdateBlackPage_AddMember, 50601, 16, false);
    K_GUARD_END(u"KBlackPage::OnAddMember")
}

void KBlackPage::OnDelMember() {
    // The index is tested as well as the button, because the layout may lack the button.
    K_GUARD_BEGIN
    if ((m_pDelBtn && m_pDelBtn->m_nButtonState == 2) || m_nSelectIndex < 0) return;
    KBasicString name;
    if (GetBlackName(m_nSelectIndex, name) != 0) {
        Log(LOG_ERROR, u"KBlackPage::OnDelMember() index=%d\n", m_nSelectIndex);
        return;
    }
    // The manager needs no Exists() check here: GetBlackName returns 0 only when there is one. The
    // rows are not touched; they follow when the list's version moves.
    CBlacksManager::Instance()->DelBlackAsk(name, 0);
    K_GUARD_END(u"KBlackPage::OnDelMember")
}

void KBlackPage::OnClose() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanSocialDlg::kKind, 0);
    K_GUARD_END(u"KBlackPage::OnClose")
}
