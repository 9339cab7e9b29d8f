// KOrvanGuildListDlg: the guild list window.
#include "guild/KOrvanGuildListDlg.h"

#include "bridge/GameMessage.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildListDlg, KDialogBase, 0)

using namespace social_wire;

void KOrvanGuildListDlg::class_PropertiesSetup() {}

KOrvanGuildListDlg* KOrvanGuildListDlg::Find() {
    return KWindowManager::Find<KOrvanGuildListDlg>(kKind);
}

void KOrvanGuildListDlg::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    // A layout with too few children gives null here instead of an index past the end, so the
    // other methods test each control before using it.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pListCtrl = As<KListCtrl>(child(1));
    m_pJoinBtn = AsButton(child(2));
    m_pFourthChild = child(3);
    m_pPrevBtn = AsButton(child(4));
    m_pNextBtn = AsButton(child(5));
    m_pPageLabel = child(6);
    if (count < 7) Log(LOG_WARNING, u"KOrvanGuildListDlg::InitWindow() the layout gives %d of 7 children\n", count);
    if (m_pListCtrl) m_pListCtrl->SetItemClickCallback(&KOrvanGuildListDlg::ListCtrl_ClickCallback);
    auto onClick = [](KButtonBase* button, auto handler) {
        // The stored handler captures the window's raw this, so a button must not fire once the
        // window is gone.
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    onClick(m_pJoinBtn, [this] { OnButtonAskForAdd(); });
    onClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    onClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    K_GUARD_END(u"KOrvanGuildListDlg::InitWindow")
}

void KOrvanGuildListDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!IsHidden()) KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanGuildListDlg::TickWindow")
}

int KOrvanGuildListDlg::OnShowWindow(int32_t shown) { K_GUARD_BEGIN return KDialogBase::OnShowWindow(shown);  K_GUARD_END(u"KOrvanGuildListDlg::OnShowWindow") }

// Takes a zero-based page and shows it counted from one: page 0 of 3 reads "1 / 3" after the
// prefix, with the previous button in state 2 and the next button in state 0. On page 2 of 3 the
// two states are swapped.
void KOrvanGuildListDlg::SetNowPage(int32_t page, int32_t pageCount) {
    K_GUARD_BEGIN
    m_nPage = page;
    m_nPageCount = pageCount;
    m_strPage = StringText(16081);
    m_strPage += Decimal(page + 1);
    m_strPage += u" / ";
    m_strPage += Decimal(pageCount);
    if (m_pPageLabel) m_pPageLabel->SetStaticText(m_strPage, 0);
    SetButtonState(m_pPrevBtn, page <= 0 ? 2 : 0);
    SetButtonState(m_pNextBtn, page + 1 < pageCount ? 0 : 2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildListDlg::SetNowPage")
}

void KOrvanGuildListDlg::ClearPageData() {
    K_GUARD_BEGIN
    if (m_pListCtrl) m_pListCtrl->Reset();
    K_GUARD_END(u"KOrvanGuildListDlg::ClearPageData")
}

// Adds one row. The cells go in as name, byte value, word value, second, third, which is not the
// order of the parameters, so a change to the columns has to follow the AddContent calls.
void KOrvanGuildListDlg::SetPageData(const KBasicString& name, const KBasicString& second, const KBasicString& third,
                                     uint8_t value, uint16_t value16) {
    K_GUARD_BEGIN
    if (!m_pListCtrl) return;
    KListCtrl::ListItemPack* row = m_pListCtrl->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
    if (!row) return;
    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(name);
    // The number cells are created here and handed to the row by AddContent; this method neither
    // frees them nor touches them afterwards.
    auto* byteValue = new KListItemInteger();
    byteValue->SetValue(value);
    row->AddContent(byteValue, -1);
    auto* wordValue = new KListItemInteger();
    wordValue->SetValue(value16);
    row->AddContent(wordValue, -1);
    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(second);
    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(third);
    m_pListCtrl->Reposition();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildListDlg::SetPageData")
}

// A static callback gets the control but no window, so the open window is looked up by its kind.
// The row is still highlighted when none is found.
void KOrvanGuildListDlg::ListCtrl_ClickCallback(KListCtrl* control, int32_t row) {
    K_GUARD_BEGIN
    if (control) control->SelectItem(row, 1, 1);
    // The row is a position on the page being shown, not a guild id; OnButtonAskForAdd has the
    // guild manager turn it into one.
    if (KOrvanGuildListDlg* window = Find()) window->m_nSelectRow = row;
    K_GUARD_END(u"KOrvanGuildListDlg::ListCtrl_ClickCallback")
}

void KOrvanGuildListDlg::OnButtonAskForAdd() {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists()) return;
    const uint64_t guild = CGuildManager::Instance()->GetSelectedGuildUID(m_nSelectRow);
    // A zero id means there is no guild to apply to. Nothing is sent and the selection stays as it
    // was.
    if (guild == 0) return;
    CMessageWriter m;
    WriteProtoHeader(m, 2, 26, 46);
    m.WriteU64(guild);
    SendGameMessage(m, false);
    // One request per choice: a second click needs a row chosen again.
    m_nSelectRow = -1;
    K_GUARD_END(u"KOrvanGuildListDlg::OnButtonAskForAdd")
}

void KOrvanGuildListDlg::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (m_nPage <= 0 || !CGuildManager::Exists()) return;
    // The page travels as one byte, so indexes reach 255 at most. m_nPage is not moved here; it
    // changes when SetNowPage is called.
    CGuildManager::Instance()->C2SGuildListReq(uint8_t(m_nPage - 1));
    // The remembered row belongs to the page being left. Kept, it would point at a different guild
    // once the new page fills the list.
    m_nSelectRow = -1;
    K_GUARD_END(u"KOrvanGuildListDlg::OnBtnPrevPage")
}

void KOrvanGuildListDlg::OnBtnNextPage() {
    // The last page is m_nPageCount - 1: with 3 pages and m_nPage 2, 2 + 1 >= 3 ends the call. A
    // count of 0 stops it too.
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount || !CGuildManager::Exists()) return;
    CGuildManager::Instance()->C2SGuildListReq(uint8_t(m_nPage + 1));
    m_nSelectRow = -1;
    K_GUARD_END(u"KOrvanGuildListDlg::OnBtnNextPage")
}

void KOrvanGuildListDlg::OnCancel() {
    K_GUARD_BEGIN
    SetNowPage(-1, 0);
    ClearPageData();
    m_nSelectRow = -1;
    if (m_pFirstChild) m_pFirstChild->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    // The exclusive dialogs are hidden first, so this call cannot take down the NPC window that is
    // shown right after it.
    windows->HideAllExclusiveDialog(0);
    windows->ShowDialog(eShow_Show, KOrvanGuildNPCFuncDlg::kKind, 0);
    K_GUARD_END(u"KOrvanGuildListDlg::OnCancel")
}
