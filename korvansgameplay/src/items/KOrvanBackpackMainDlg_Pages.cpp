// The backpack window's side of its page windows: the inside flags of the
// separable pages, the selection, the sort and drop buttons of every page,
// the drop target under the cursor and the docking of torn-out pages. The
// guide-mode forms are in KOrvanBackpackMainDlg_IBGuide.cpp.
#include "items/KOrvanBackpackMainDlg.h"

#include "base/OrvansDialogKinds_Items.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "items/KOrvanBackpackSubDlgBase.h"
#include "ui/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

namespace {

// The log gets the text every time, the player's screen only while debug output is on.
void BackpackPagesNote(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The right and bottom edges are exclusive: a window at x 100 with width 50 holds 100 to 149.
bool BackpackPagesCornerInside(const KWindowBase& outer, int32_t x, int32_t y) {
    const KPoint at = outer.GetWindowPos();
    return x >= at.x && x < at.x + outer.m_nWidth && y >= at.y && y < at.y + outer.m_nHeight;
}

}  // namespace

// Pages count from 0 but the dialog kinds from 1, hence page + 1. The window is looked up on every
// call and may be null, so callers test the result.
KOrvanBackpackSubDlgBase* KOrvanBackpackMainDlg::GetItemSubDlg(int32_t page) {
    if (page < 0 || page >= KOrvanBackpackSubDlgBase::kPageCount || !KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBackpackSubDlgBase>(BackpackSubDlgKind(page + 1));
}

// An out-of-range page is noted and answered with 0, the same answer as for a torn-out page.
int32_t KOrvanBackpackMainDlg::IsInsidePage(int32_t page) {
    if (page < 0 || page >= kSeparablePages) {
        BackpackPagesNote(u"Debug: KOrvanBackpackMainDlg::IsInsidePage() byPage");
        return 0;
    }
    return m_bInsidePage[size_t(page)];
}

// Any nonzero value is stored as 1. Only the flag changes; showing, hiding and redrawing are left
// to the caller.
void KOrvanBackpackMainDlg::SetInsidePage(int32_t page, int32_t inside) {
    if (page < 0 || page >= kSeparablePages) return;
    m_bInsidePage[size_t(page)] = inside ? 1 : 0;
}

// Takes a torn-out page back into the main window. The flag must be set first, because both
// refreshes below decide by it.
void KOrvanBackpackMainDlg::HideItemPage(int32_t page) {
    if (page < 0 || page >= kSeparablePages) return;
    SetInsidePage(page, 1);
    RefreshSwitchPage(uint8_t(m_nCurrentPage));
    RefreshDockPage();
    UpdateBackPackBtn();
    UpdateRenderString();
}

// Takes back every visible torn-out page that has at least one corner over the main window. Pages
// already inside are skipped, and the selected page stays as it is.
void KOrvanBackpackMainDlg::HideItemPage_MoveOverlap() {
    for (int32_t page = 0; page < kSeparablePages; ++page) {
        KOrvanBackpackSubDlgBase* sub = GetItemSubDlg(page);
        if (!sub || sub->IsHidden() || IsInsidePage(page)) continue;
        const KPoint at = sub->GetWindowPos();
        // The last pixel that belongs to the window, not the one after it. Without the - 1, a page
        // window merely touching the main window's left or top edge would count as overlapping.
        const int32_t right = at.x + sub->m_nWidth - 1, bottom = at.y + sub->m_nHeight - 1;
        if (BackpackPagesCornerInside(*this, at.x, at.y) || BackpackPagesCornerInside(*this, right, at.y) ||
            BackpackPagesCornerInside(*this, at.x, bottom) || BackpackPagesCornerInside(*this, right, bottom)) {
            SetInsidePage(page, 1);
            sub->ShowWindow(eShow_Hide, 0);
        }
    }
    OnDirtyNotify();
}

// The lowest page still inside, or -1 when all are torn out. A caller must test for -1 before
// passing it to RefreshSwitchPage, whose uint8_t parameter would turn it into 255.
int32_t KOrvanBackpackMainDlg::AutoGenerateSwitchPage() {
    for (int32_t page = 0; page < kSeparablePages; ++page)
        if (m_bInsidePage[size_t(page)]) return page;
    return -1;
}

void KOrvanBackpackMainDlg::UpdateBackPackBtn() {
    for (int32_t page = 0; page < kSeparablePages; ++page)
        if (KOrvanBackpackSubDlgBase* sub = GetItemSubDlg(page)) {
            sub->UpdateBackPackBtn();
            sub->RefreshSelectIcon();
        }
    // Flag 0 clears the drop target; the page argument is then ignored, so this does not select
    // page 0.
    SetDragTargetPage(0, 0);
    OnDirtyNotify();
}

// The state is kept in the main window and pushed to the sort button of each page window that
// exists.
void KOrvanBackpackMainDlg::SetSortBtnState(int32_t state) {
    m_nSortBtnState = state;
    for (int32_t page = 0; page < KOrvanBackpackSubDlgBase::kPageCount; ++page)
        if (KOrvanBackpackSubDlgBase* sub = GetItemSubDlg(page); sub && sub->m_pSortButton)
            sub->m_pSortButton->ForceButtonState(state);
}

void KOrvanBackpackMainDlg::SetDropBtnState(int32_t state) {
    m_nDropBtnState = state;
    for (int32_t page = 0; page < KOrvanBackpackSubDlgBase::kPageCount; ++page)
        if (KOrvanBackpackSubDlgBase* sub = GetItemSubDlg(page); sub && sub->m_pDropButton)
            sub->m_pDropButton->ForceButtonState(state);
}

// Returns the backpack slot under the cursor, or 255 for none. Icon 3 of page 2 gives 2 *
// kSlotsPerPage + 3.
int32_t KOrvanBackpackMainDlg::DecideDragItemTargetGrid(const KPoint& cursor, uint32_t, int32_t page,
                                                        KAcceleratePicture* const* icons, int32_t) {
    if (!icons || page < 0 || page >= KOrvanBackpackSubDlgBase::kPageCount) return 255;
    for (int32_t i = 0; i < KOrvanBackpackSubDlgBase::kIconCount; ++i) {
        KAcceleratePicture* icon = icons[i];
        // A missing icon is skipped but still uses up its index, so the slots after it keep their
        // numbers.
        if (!icon) continue;
        const KPoint at = icon->GetWindowPos();
        if (cursor.x >= at.x && cursor.x < at.x + icon->m_nWidth && cursor.y >= at.y &&
            cursor.y < at.y + icon->m_nHeight)
            return page * KOrvanBackpackSubDlgBase::kSlotsPerPage + i;
    }
    return 255;
}

void KOrvanBackpackMainDlg::SetDragTargetPage(int32_t flag, int32_t page) {
    const int32_t target = flag ? page : -1;
    // Called repeatedly with the same target, it asks for no redraw.
    if (target == m_nDragTargetPage) return;
    m_nDragTargetPage = target;
    OnDirtyNotify();
}

void KOrvanBackpackMainDlg::UpdateRenderString() {
    for (int32_t page = 0; page < KOrvanBackpackSubDlgBase::kPageCount; ++page)
        if (KOrvanBackpackSubDlgBase* sub = GetItemSubDlg(page)) sub->UpdateRenderString();
    OnDirtyNotify();
}

// Guide mode keeps its selection in m_nSwitchPage, the plain form in m_nCurrentPage.
void KOrvanBackpackMainDlg::RefreshSwitchPage(uint8_t page) {
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        RefreshSwitchPage_CN(page);
        return;
    }
    // The range test comes first, so that a page too high does not make IsInsidePage write a note.
    // A refused page leaves the selection unchanged.
    if (page < kSeparablePages && IsInsidePage(page)) m_nCurrentPage = page;
    OnDirtyNotify();
}

void KOrvanBackpackMainDlg::RefreshDockPage() {
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        RefreshDockPage_CN();
        return;
    }
    // A page is either inside the main window or in its own visible window, never both. Windows
    // that do not exist are skipped, whereas RefreshDockPage_CN stops at the first one missing.
    for (int32_t page = 0; page < kSeparablePages; ++page)
        if (KOrvanBackpackSubDlgBase* sub = GetItemSubDlg(page))
            sub->ShowWindow(IsInsidePage(page) ? eShow_Hide : eShow_Show, 0);
    OnDirtyNotify();
}

int32_t KOrvanBackpackMainDlg::GetInsideBoardCount() {
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO)) return GetInsideBoardCount_CN();
    int32_t count = 0;
    for (int32_t page = 0; page < kSeparablePages; ++page) count += m_bInsidePage[size_t(page)] ? 1 : 0;
    return count;
}
