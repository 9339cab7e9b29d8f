// The chat window's arrangement: tab selection, dragging tabs out with
// their boards and docking them again, folding, the height drag with the
// fold button, following a change of screen size, the bulletin board above
// the window with its 5-second fade lines, the drawing from the window's
// cache and the hit test.
#include <algorithm>

#include "chat/KChannelBoard.h"
#include "ui/DialogCacheDraw.h"
#include "chat/KChannelTab.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace channel_set_layout {

// Calls ShowWindow only when the hidden flag really changes, so repeated calls with the same state
// do nothing. A null window is accepted, which lets callers pass empty board and tab slots
// unchecked.
void Show(KWindowBase* w, bool shown) {
    if (!w) return;
    if (shown && w->m_bHidden)
        w->ShowWindow(eShow_Display, 0);
    else if (!shown && !w->m_bHidden)
        w->ShowWindow(eShow_Hide, 0);
}

void PressTab(KChannelTab* tab, bool pressed) {
    if (tab) tab->ForceButtonState(pressed ? eButtonState_Pressed : eButtonState_Normal);
}


// Without an input manager the cursor is taken to be at 0,0.
KPoint Cursor() { return CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{}; }


// The corner comes in as `at` instead of being read from the window, so a caller can test a
// shifted rectangle, as AskDragDock does. Right and bottom edges are outside: a width of 100 at x
// 10 covers 10 to 109.
bool Inside(const KWindowBase* w, const KPoint& at, const KPoint& p) {
    return p.x >= at.x && p.x < at.x + w->m_nWidth && p.y >= at.y && p.y < at.y + w->m_nHeight;
}

}  // namespace channel_set_layout
using namespace channel_set_layout;

// ---- tabs --------------------------------------------------------------------------

int32_t KOrvanChannelSetDlg::GetDockedTabCount() const {
    // Empty slots and floating tabs are not counted. The bulletin tab drops out too once
    // SetBulletinBoardToDlgUpSide has marked it floating.
    K_GUARD_BEGIN
    int32_t docked = 0;
    for (KChannelTab* tab : m_pTabs)
        if (tab && !tab->m_bFloating) ++docked;
    return docked;
    K_GUARD_END(u"KOrvanChannelSetDlg::GetDockedTabCount")
}

// x advances only for docked tabs, so the strip closes up when one is pulled out. With tab 1
// floating, tab 2 lands at kTabStripX + kTabStep, where tab 1 stood.
void KOrvanChannelSetDlg::LayoutDockedTabs() {
    K_GUARD_BEGIN
    int32_t x = kTabStripX;
    for (KChannelTab* tab : m_pTabs) {
        if (!tab || tab->m_bFloating) continue;
        tab->SetRelativePos(x, kTabY);
        x += kTabStep;
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::LayoutDockedTabs")
}

void KOrvanChannelSetDlg::OnTabClick(int32_t index) {
    K_GUARD_BEGIN
    KChannelTab* tab = Tab(index);
    // A floating tab has its own visible board and never becomes the current tab through a click.
    if (!tab || tab->m_bFloating) return;
    m_byCurrentTab = uint8_t(index);
    // With a single docked tab there is no other docked board to hide, so the pass over the others
    // is skipped.
    if (GetDockedTabCount() > 1)
        for (int32_t i = 0; i < kBoardCount; ++i) {
            if (i == index || !m_pTabs[i]) continue;
            // Floating boards stay on screen whichever docked tab is chosen; only their tab
            // buttons are released.
            if (!m_pTabs[i]->m_bFloating) Show(m_pBoards[i], false);
            PressTab(m_pTabs[i], false);
        }
    Show(m_pBoards[index], true);
    PressTab(tab, true);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::OnTabClick")
}

// Answers whether a tab may be dragged, but also undocks it on the spot: a return of 1 for a
// docked tab means the strip, the current tab and the shown board have already changed.
int KOrvanChannelSetDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (element < 0 || element >= kBulletinTab || !m_pTabs[element]) return 0;
    KChannelTab* tab = m_pTabs[element];
    // The last docked tab cannot be pulled out, so the window keeps at least one docked board. A
    // floating tab can be dragged again at any time.
    if (!tab->m_bFloating && GetDockedTabCount() <= 1) return 0;
    if (data) {
        data->m_pSourceWindow = this;
        data->m_wDragType = kDragTypeChannel;
        data->m_wSlotIndex = uint16_t(element);
    }
    // An already floating tab leaves the docked ones as they are, so there is nothing to
    // rearrange.
    if (tab->m_bFloating) return 1;
    // The flag has to be set before the steps below, because the strip layout and the search for a
    // new current tab both skip floating tabs.
    tab->m_bFloating = 1;
    LayoutDockedTabs();
    // If the current tab was taken away, the first docked one replaces it. With tabs 0 to 3 docked
    // and 0 dragged out, tab 1 becomes current and is pressed.
    if (m_byCurrentTab == element) {
        for (int32_t i = 0; i < kBoardCount; ++i)
            if (m_pTabs[i] && !m_pTabs[i]->m_bFloating) {
                m_byCurrentTab = uint8_t(i);
                PressTab(m_pTabs[i], true);
                break;
            }
    }
    // Of the boards still docked only the current one may show, since they all share the same
    // place. The dragged board's visibility is not touched here.
    for (int32_t i = 0; i < kBoardCount; ++i)
        if (m_pTabs[i] && !m_pTabs[i]->m_bFloating) Show(m_pBoards[i], i == m_byCurrentTab);
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::AskDragData")
}

// Accepts only drags that began in this window, and none while it is folded, when the docked
// boards are out of sight.
int KOrvanChannelSetDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || data->m_pSourceWindow != this || data->m_wSlotIndex > 4 || m_bFolded) return 0;
    const KPoint at = GetWindowPos();
    // The accepted area is the window's rectangle moved down by one tab height, so the cursor has
    // to be below the top row. Without tab 0 it is not moved.
    const int32_t drop = m_pTabs[0] ? m_pTabs[0]->m_nHeight : 0;
    if (!Inside(this, KPoint{at.x, at.y + drop}, Cursor())) return 0;
    if (dock) *dock = KPoint{kTabStripX, at.y + 1};
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::AskDragDock")
}

void KOrvanChannelSetDlg::OnDock(SDragData* data, int32_t docked) {
    K_GUARD_BEGIN
    if (!data || data->m_pSourceWindow != this) return;
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    for (int32_t i = 0; i < kBulletinTab; ++i) {
        KChannelTab* tab = m_pTabs[i];
        if (!tab) continue;
        if (docked) {
            if (tab->m_bFloating) {
                // This is ChangeHeight's formula turned round: it gives the d that belongs to the
                // window's present height. With 668 pixels above the function bar and a window 218
                // high, the floating board gets 450, as docked boards would.
                if (m_pBoards[i]) m_pBoards[i]->ChangeHeight(sh - FunctionBarHeight() - m_nHeight);
            } else {
                tab->m_bHidden = 1;
            }
        } else if (!tab->m_bFloating) {
            // Undoes the hiding done when docked was nonzero. The flags are written directly,
            // without going through ShowWindow.
            tab->m_bHidden = 0;
        }
    }
    if (KChannelBoard* current = Board(m_byCurrentTab)) current->m_bHidden = docked ? 1 : 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::OnDock")
}

// Tests the tab's top left corner, not the cursor, against the whole window. Returns 1 only when
// the pair was really put back.
int32_t KOrvanChannelSetDlg::CheckBoardReturn(KChannelTab* tab, int32_t index) {
    K_GUARD_BEGIN
    if (!tab || index < 0 || index > 4 || m_bFolded) return 0;
    const KPoint at = GetWindowPos();
    const KPoint tabAt = tab->GetWindowPos();
    if (!Inside(this, at, tabAt)) return 0;
    BoardReturn(index);
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::CheckBoardReturn")
}

void KOrvanChannelSetDlg::BoardReturn(int32_t index) {
    K_GUARD_BEGIN
    KChannelTab* tab = Tab(index);
    if (!tab) return;
    // Cleared first, because LayoutDockedTabs and OnTabClick both ignore a floating tab.
    // OnTabClick then makes the returned board current and hides the other docked ones.
    tab->m_bFloating = 0;
    tab->SetRelativePos(tab->m_nX, kTabY);
    if (m_pBoards[index]) m_pBoards[index]->SetRelativePos(kDockedBoardX, kDockedBoardY);
    LayoutDockedTabs();
    OnTabClick(index);
    K_GUARD_END(u"KOrvanChannelSetDlg::BoardReturn")
}

// ---- folding -----------------------------------------------------------------------

void KOrvanChannelSetDlg::SetFoldPictures(bool folded) {
    K_GUARD_BEGIN
    auto* button = dynamic_cast<KButtonBase*>(m_pFoldButton);
    // The picture only changes if the control really is a KButtonBase; a missing or different
    // control is left alone.
    if (!button) return;
    const KBasicString name(folded ? u"NCHAT.CHB21" : u"NCHAT.CHB20");
    button->SetStatePics(name);
    K_GUARD_END(u"KOrvanChannelSetDlg::SetFoldPictures")
}

void KOrvanChannelSetDlg::OnFoldingCallBack() {
    K_GUARD_BEGIN
    m_bFolded = m_bFolded ? 0 : 1;
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    if (!m_bFolded) {
        // Unfolding respects the bulletin board's own switch: if the player had turned it off, it
        // stays hidden.
        if (!m_bBulletinHidden) {
            Show(m_pTabs[kBulletinTab], true);
            Show(m_pBoards[kBulletinTab], true);
        }
        int32_t lastDocked = -1;
        for (int32_t i = 0; i < kBulletinTab; ++i) {
            if (!m_pTabs[i]) continue;
            Show(m_pTabs[i], true);
            if (m_pTabs[i]->m_bFloating)
                Show(m_pBoards[i], true);
            else
                lastDocked = i;
        }
        Show(Board(m_byCurrentTab), true);
        // With only one docked tab left its board is shown even if m_byCurrentTab points at
        // another slot.
        if (GetDockedTabCount() == 1 && lastDocked >= 0) Show(m_pBoards[lastDocked], true);
        if (m_pFoldButton) m_pFoldButton->SetRelativePos(m_pFoldButton->m_nX, 2);
    } else {
        // The bulletin pair floats but belongs to the window's top edge, so it is hidden by name.
        // Other floating pairs stay up while the window is folded.
        Show(m_pTabs[kBulletinTab], false);
        Show(m_pBoards[kBulletinTab], false);
        for (int32_t i = 0; i < kBulletinTab; ++i)
            if (m_pTabs[i] && !m_pTabs[i]->m_bFloating) {
                Show(m_pTabs[i], false);
                Show(m_pBoards[i], false);
            }
        // While folded the button sits directly on the input frame: a frame at y 200 and a button
        // 16 high put it at 184. Unfolding returns it to y 2.
        if (m_pFoldButton && m_pInputFrame)
            m_pFoldButton->SetRelativePos(m_pFoldButton->m_nX, m_pInputFrame->m_nY - m_pFoldButton->m_nHeight);
    }
    SetFoldPictures(m_bFolded != 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::OnFoldingCallBack")
}

// ---- the height drag ---------------------------------------------------------------

int KOrvanChannelSetDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_pParent && KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    // A press anywhere but on the shown fold button is an ordinary child press and starts no
    // height drag.
    if (!m_pFoldButton || m_pFoldButton->m_bHidden ||
        !m_pFoldButton->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y))
        return PressChild(at, cursor);
    // Kept so that OnMouseMove can tell a plain click on the button from the start of a drag.
    m_nPressY = cursor.y;
    PressChild(at, cursor);
    // Besides marking the drag, this flag opens ChangeHeight, which returns at once without it.
    // OnLButtonUp clears it and gives back the capture.
    m_bMoving = 1;
    ObtainCapture();
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::OnLButtonDown")
}

int KOrvanChannelSetDlg::PressChild(const KPoint& at, const KPoint& cursor) {
    K_GUARD_BEGIN
    // The press goes to the shown child under the cursor, the last one
    // first, without raising it: the children keep the places the layout
    // gave them (only a dropped floating pair moves to the end, so that it
    // is drawn last and hit first).
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        KWindowBase* child = m_vecChild[i];
        if (!child || child->m_bHidden || !child->m_bEnable) continue;
        if (!child->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y)) continue;
        // The topmost hit takes the press whatever it returns; a refusal is not offered to the
        // children beneath it.
        return child->OnLButtonDown(at, cursor);
    }
    return 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::PressChild")
}

int KOrvanChannelSetDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const bool leftHeld = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01);
    // The height drag begins once the cursor leaves the pressed row. Testing m_bResizing as well
    // keeps it going when the cursor passes that row again.
    if (m_bMoving && leftHeld && !m_bFolded && m_pFoldButton && (cursor.y != m_nPressY || m_bResizing)) {
        SetBulletinBoardToDlgUpSide();
        if (!m_bResizing) {
            m_bResizing = 1;
            // Distance from the fold button's top to the cursor, so that d follows the button and
            // not the cursor. Grabbing at 512 with the button's top at 502 stores 10; a later
            // cursor at 500 gives d 490. This first move only stores the offset and resizes
            // nothing.
            m_nGrabOffset = cursor.y - m_pFoldButton->m_nY - GetWindowPos().y;
            if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
            return 1;
        }
        int32_t sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        const int32_t d = cursor.y - m_nGrabOffset;
        // The lower limit leaves room above for the bulletin tab and board plus 5 pixels. The
        // upper one keeps the window at least 113 high, since its height is the space above the
        // function bar minus d. Outside the range the size stays as it was.
        const int32_t low = (m_pTabs[kBulletinTab] ? m_pTabs[kBulletinTab]->m_nHeight : 0) +
                            (m_pBoards[kBulletinTab] ? m_pBoards[kBulletinTab]->m_nHeight : 0) + 5;
        const int32_t high = sh - FunctionBarHeight() - 113;
        if (d >= low && d <= high) {
            ChangeHeight(d);
            // The position is worked out from the bottom, after the height is set, so the lower
            // edge stays 2 pixels below the function bar's top at any height.
            SetRelativePos(m_nX, sh - FunctionBarHeight() - m_nHeight + 2);
            for (int32_t i = 0; i < kBulletinTab; ++i) {
                KChannelTab* tab = m_pTabs[i];
                if (!tab || !tab->m_bFloating) continue;
                // Floating tabs are children and would travel with the window. Their drop point is
                // turned back into a relative position, so they stand still on screen: a drop y of
                // 300 under a window now at 450 becomes -150. The parent position must therefore
                // be read after the move.
                const KPoint parent = tab->GetParentPos();
                tab->SetRelativePos(tab->m_nDropX - parent.x, tab->m_nDropY - parent.y);
                if (m_pBoards[i])
                    m_pBoards[i]->SetRelativePos(tab->m_nX + KChannelTab::kBoardOffsetX,
                                                 tab->m_nY + KChannelTab::kBoardOffsetY);
            }
            return 1;
        }
    }
    // Any other move goes to the children. Not the dialog's own handling:
    // the fold button's press puts the window into the moving state, in
    // which the dialog would drag the whole window along with the cursor.
    KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::OnMouseMove")
}

int KOrvanChannelSetDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const bool wasMoving = m_bMoving != 0;
    m_bMoving = 0;
    if (wasMoving) ReleaseCapture();
    // After a height drag the release is not passed on to the children, so the button is brought
    // out of its pressed look here.
    if (auto* fold = dynamic_cast<KButtonBase*>(m_pFoldButton)) fold->ForceButtonState(eButtonState_Normal);
    // Without a resize the release goes on to the children as usual. After one it is consumed, so
    // that ending a drag does not also act as a click.
    if (!m_bResizing) return KWindowBase::OnLButtonUp(origin, cursor);
    m_bResizing = 0;
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::OnLButtonUp")
}

// Takes a screen y for the upper edge, not a height. On a screen 768 high with a function bar of
// 100, d 450 gives a height of 218. The window itself is not moved; callers set its position
// afterwards.
void KOrvanChannelSetDlg::ChangeHeight(int32_t d) {
    K_GUARD_BEGIN
    if (!m_bMoving) return;
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const int32_t height = sh - FunctionBarHeight() - d;
    if (height != m_nHeight) {
        m_nHeight = height;
        // The cached picture was made for the old height, so it is dropped and built again at the
        // next draw.
        ReleaseCache();
        m_bCacheValid = 0;
    }
    KChannelBoard* last = nullptr;
    for (int32_t i = 0; i < kBulletinTab; ++i) {
        KChannelTab* tab = m_pTabs[i];
        if (!tab) continue;
        if (!tab->m_bFloating) {
            if (m_pBoards[i]) {
                // Every docked board is resized, hidden ones too, so switching tabs later needs no
                // new layout.
                m_pBoards[i]->ChangeHeight(d);
                last = m_pBoards[i];
            }
        } else if (GetWindowPos().y + tab->m_nY < 0) {
            tab->SetRelativePos(tab->m_nX, -GetWindowPos().y);
            if (m_pBoards[i]) m_pBoards[i]->SetRelativePos(m_pBoards[i]->m_nX, tab->m_nY + KChannelTab::kBoardOffsetY);
        }
    }
    if (last) {
        // The input row hangs from the bottom of the last docked board. With c at 200 the edit
        // sits at 200, the type button at 199, and the frame and the two other buttons at 197.
        const int32_t c = last->m_nY + last->m_nHeight;
        if (m_pInputFrame) m_pInputFrame->SetRelativePos(m_pInputFrame->m_nX, c - 3);
        if (m_pInputEdit) m_pInputEdit->SetRelativePos(m_pInputEdit->m_nX, c);
        if (m_pChatTypeButton) m_pChatTypeButton->SetRelativePos(m_pChatTypeButton->m_nX, c - 1);
        if (m_pFocusModeButton) m_pFocusModeButton->SetRelativePos(m_pFocusModeButton->m_nX, c - 3);
        if (m_pSystemChannelButton) m_pSystemChannelButton->SetRelativePos(m_pSystemChannelButton->m_nX, c - 3);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::ChangeHeight")
}

// ---- screen size -------------------------------------------------------------------

void KOrvanChannelSetDlg::OnAdjustLayout(int32_t w, int32_t h) {
    K_GUARD_BEGIN
    if (!HasFullLayout()) return KDialogBase::OnAdjustLayout(w, h);
    if (m_pInputFrame) {
        // The window takes a 380/1024 share of the screen width, less 5, in whole numbers: 1024
        // gives 375 and 1280 gives 470.
        const int32_t width = w * 380 / 1024 - 5;
        m_pInputFrame->m_nWidth = width;
        if (width == m_nWidth) return;
        m_nWidth = width;
        m_pFocusModeButton->SetRelativePos(width - 40, m_pInputFrame->m_nY);
        m_pSystemChannelButton->SetRelativePos(width - 20, m_pInputFrame->m_nY);
        ReleaseCache();
        m_bCacheValid = 0;
        OnDirtyNotify();
    }
    if (m_pInputEdit && m_pInputFrame) {
        // The larger deduction of 82 leaves 24 more pixels free at the right, where RenderWindow
        // writes the input method's name outside the English region.
        m_pInputEdit->m_nWidth = m_pInputFrame->m_nWidth - (KSystemConfig::IsEnglishRegionLoaded() ? 58 : 82);
        m_pInputEdit->MoveEditCursor2End();
    }
    // A window reaching above the screen is refitted with its top near the edge. m_bMoving is
    // raised only for this call, because ChangeHeight ignores calls outside a drag. When h is the
    // screen height, d 5 puts the top at y 7.
    if (GetWindowPos().y < 0) {
        const int32_t moving = m_bMoving;
        m_bMoving = 1;
        ChangeHeight(5);
        m_bMoving = moving;
        SetRelativePos(m_nX, h - FunctionBarHeight() - m_nHeight + 2);
    }
    const KPoint at = GetWindowPos();
    for (int32_t i = 0; i < kBoardCount; ++i) {
        KChannelBoard* board = m_pBoards[i];
        if (board) board->OnAdjustLayout(w, h);
        KChannelTab* tab = m_pTabs[i];
        if (!tab || !board || !tab->m_bFloating || i == kBulletinTab) continue;
        if (w < at.x + tab->m_nX + tab->m_nWidth) {
            // The board goes first, because the tab's x is taken from the board's new place.
            board->MoveTo(w - at.x, board->m_nY, 1);
            tab->MoveTo(board->m_nX - KChannelTab::kBoardOffsetX, tab->m_nY, 1);
        }
        if (at.y + tab->m_nY + tab->m_nHeight + board->m_nHeight > h) {
            tab->SetRelativePos(tab->m_nX, h - tab->m_nHeight - board->m_nHeight - at.y);
            board->SetRelativePos(board->m_nX, tab->m_nY + KChannelTab::kBoardOffsetY);
        }
        // The top edge is checked last and so wins. On a screen 768 high a tab of 20 with a board
        // of 800 is first lifted to -52, then set to 0, which keeps the tab within reach.
        if (at.y + tab->m_nY < 0) {
            tab->SetRelativePos(tab->m_nX, -at.y);
            board->SetRelativePos(board->m_nX, tab->m_nY + KChannelTab::kBoardOffsetY);
        }
    }
    // Done at the end, because the boards may have changed size above and this placement depends
    // on the bulletin board's height.
    SetBulletinBoardToDlgUpSide();
    K_GUARD_END(u"KOrvanChannelSetDlg::OnAdjustLayout")
}

void KOrvanChannelSetDlg::SetBulletinBoardToDlgUpSide() {
    K_GUARD_BEGIN
    KChannelTab* tab = m_pTabs[kBulletinTab];
    KChannelBoard* board = m_pBoards[kBulletinTab];
    if (!tab || !board) return;
    // Marking the tab floating keeps the pair out of the strip, the docked count and the window's
    // cache.
    tab->m_bFloating = 1;
    // Stacks the pair above the window's top edge: a board of 100 and a tab of 20 put the tab at y
    // -120. The board's place is then derived from the tab, so this order matters.
    tab->SetRelativePos(kTabStripX, -board->m_nHeight - tab->m_nHeight);
    board->SetRelativePos(tab->m_nX + KChannelTab::kBoardOffsetX, tab->m_nY + KChannelTab::kBoardOffsetY);
    K_GUARD_END(u"KOrvanChannelSetDlg::SetBulletinBoardToDlgUpSide")
}

int KOrvanChannelSetDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        SetBulletinBoardToDlgUpSide();
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    }
    return result;
    K_GUARD_END(u"KOrvanChannelSetDlg::OnShowWindow")
}

int KOrvanChannelSetDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    const KPoint at{ox + m_nX, oy + m_nY};
    if (!Inside(this, at, KPoint{px, py})) {
        // Floating pairs and the bulletin board lie outside the window's rectangle, so a visible
        // child under the point still counts as a hit.
        for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
            KWindowBase* child = m_vecChild[i];
            if (child && !child->m_bHidden && child->MouseCursorInWindow(at.x, at.y, px, py)) return 1;
        }
        return 0;
    }
    if (!m_bFolded) return 1;
    // Folding does not shrink the rectangle, so a folded window is tested in parts. The fold
    // button counts, points claimed by a docked tab or board do not, and what remains, such as the
    // input row, does.
    if (m_pFoldButton && m_pFoldButton->MouseCursorInWindow(at.x, at.y, px, py)) return 1;
    for (int32_t i = 0; i < kBoardCount; ++i) {
        KChannelTab* tab = m_pTabs[i];
        if (!tab || tab->m_bFloating) continue;
        KChannelBoard* board = m_pBoards[i];
        const bool hit = tab->MouseCursorInWindow(at.x, at.y, px, py) ||
                         (board && board->MouseCursorInWindow(at.x, at.y, px, py));
        if (hit) return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanChannelSetDlg::MouseCursorInWindow")
}

int KOrvanChannelSetDlg::OnRButtonClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    // A right click is handled only over a visible tab; elsewhere it is reported as not taken.
    for (KChannelTab* tab : m_pTabs)
        if (tab && !tab->m_bHidden && tab->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y))
            return KDialogBase::OnRButtonClick(origin, cursor);
    return 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::OnRButtonClick")
}

// ---- the bulletin board ------------------------------------------------------------

void KOrvanChannelSetDlg::SetBulletinPictures(bool shown) {
    K_GUARD_BEGIN
    auto* button = dynamic_cast<KButtonBase*>(m_pSystemChannelButton);
    if (!button) return;
    const KBasicString name(shown ? u"NALLIANCE.ALS050" : u"NALLIANCE.ALS051");
    button->SetStatePics(name);
    K_GUARD_END(u"KOrvanChannelSetDlg::SetBulletinPictures")
}

void KOrvanChannelSetDlg::OnToggleSystemChannel() {
    K_GUARD_BEGIN
    if (m_bBulletinHidden) {
        SetBulletinPictures(true);
        // While folded only the picture and the flag change. OnFoldingCallBack shows the pair
        // later, according to the flag.
        if (!m_bFolded) {
            Show(m_pTabs[kBulletinTab], true);
            Show(m_pBoards[kBulletinTab], true);
            while (KBasicString* line = m_FadeQueue.PopFront()) delete line;
            // The waiting lines were deleted because the board now shows its messages itself. A
            // zero timer stops both the fading and the drawing of fade lines.
            m_dFadeTimer = 0.0;
        }
    } else {
        SetBulletinPictures(false);
        Show(m_pTabs[kBulletinTab], false);
        Show(m_pBoards[kBulletinTab], false);
    }
    m_bBulletinHidden = m_bBulletinHidden ? 0 : 1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::OnToggleSystemChannel")
}

void KOrvanChannelSetDlg::ShowMessageOnlyBulletinChannel(const KBasicString& text, int32_t color) {
    K_GUARD_BEGIN
    KChannelBoard* board = m_pBoards[kBulletinTab];
    if (!board) return;
    board->AddMessage(text, LineColor(color));
    // The message is kept on the board in any case. The fading copy is needed only while the board
    // is hidden and the window unfolded.
    if (board->m_pViewer && !m_bFolded && board->m_bHidden) {
        KBasicString last;
        // Read after AddMessage, so the fade line shows the newest row as the viewer holds it, not
        // the raw text.
        board->m_pViewer->GetLastSeperateRowString(last);
        ShowFadeInOutMessageToBulletinBoard(kBulletinTab, last, 0x0000FF);
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::ShowMessageOnlyBulletinChannel")
}

void KOrvanChannelSetDlg::ShowFadeInOutMessageToBulletinBoard(int32_t index, const KBasicString& text, int32_t color) {
    K_GUARD_BEGIN
    KChannelBoard* board = m_pBoards[kBulletinTab];
    if (index != kBulletinTab || !board || !board->m_bHidden) return;
    // Only a line arriving in an empty queue starts the timer. Later ones wait their turn, so they
    // do not restart the line now on screen.
    if (m_FadeQueue.IsEmpty()) {
        m_FadeColour.a = 0;
        m_dFadeTimer = kFadeLineSeconds;
    }
    // The queue owns this copy. It is deleted by TickWindow when its time is up, or by
    // OnToggleSystemChannel when the board is shown.
    m_FadeQueue.PushBack(new KBasicString(text));
    const KColor rgb = LineColor(color);
    // One colour serves the whole queue and follows the newest line. Alpha is left alone so that a
    // fade in progress does not jump.
    m_FadeColour.r = rgb.r;
    m_FadeColour.g = rgb.g;
    m_FadeColour.b = rgb.b;
    K_GUARD_END(u"KOrvanChannelSetDlg::ShowFadeInOutMessageToBulletinBoard")
}

std::vector<KBasicString> KOrvanChannelSetDlg::FadeLines() const {
    K_GUARD_BEGIN
    // The deque has no walk of its own: take the lines out and put them back.
    auto& queue = const_cast<KDeque<KBasicString>&>(m_FadeQueue);
    // The queue has to be emptied completely before anything goes back, or the pop loop would
    // never end. The same pointers return in the same order, and the caller gets copies.
    std::vector<KBasicString*> kept;
    while (KBasicString* line = queue.PopFront()) kept.push_back(line);
    std::vector<KBasicString> out;
    for (KBasicString* line : kept) {
        out.push_back(*line);
        queue.PushBack(line);
    }
    return out;
    K_GUARD_END(u"KOrvanChannelSetDlg::FadeLines")
}

void KOrvanChannelSetDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_dFadeTimer > 0.0) {
        const double r = m_dFadeTimer - elapsed;
        if (r > 1.0) {
            // Alpha rises by 255 per second and then holds at 255 until one second is left, when
            // it falls at the same rate. A frame of 0.1 seconds adds 25. The clamps keep the value
            // within a byte, where it would otherwise wrap.
            m_FadeColour.a = uint8_t(std::min(255.0, double(m_FadeColour.a) + elapsed * 255.0));
            m_dFadeTimer = r;
        } else if (r > 0.0) {
            m_FadeColour.a = uint8_t(std::max(0.0, double(m_FadeColour.a) - elapsed * 255.0));
            m_dFadeTimer = r;
        } else {
            delete m_FadeQueue.PopFront();
            m_FadeColour.a = 0;
            // The next line starts from alpha 0 with its full time. With nothing waiting the timer
            // stays at zero or below, which ends the fading.
            m_dFadeTimer = m_FadeQueue.IsEmpty() ? r : kFadeLineSeconds;
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanChannelSetDlg::TickWindow")
}

// ---- drawing -----------------------------------------------------------------------

void KOrvanChannelSetDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!HasFullLayout()) return KDialogBase::RenderWindow(origin, mode);
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // Floating pairs stand outside the window's rectangle: they draw
    // straight to the screen, never into the cache.
    KWindowBase* floating[2 * kBoardCount] = {};
    int32_t floatingCount = 0;
    for (int32_t i = 0; i < kBoardCount; ++i)
        if (m_pTabs[i] && m_pTabs[i]->m_bFloating) {
            floating[floatingCount++] = m_pTabs[i];
            if (m_pBoards[i]) floating[floatingCount++] = m_pBoards[i];
        }
    if (!m_bCacheValid) {
        int32_t hidden[2 * kBoardCount] = {};
        for (int32_t i = 0; i < floatingCount; ++i) {
            // The flags are saved, not assumed to be 0, since a floating board may be hidden
            // already, as the bulletin board is when switched off.
            hidden[i] = floating[i]->m_bHidden;
            floating[i]->m_bHidden = 1;
        }
        StartCache();
        const KColor color{GetAlphaLevel(0), 255, 255, 255};
        // Drawn before the children so that the edit and the buttons come out on top of the frame.
        if (m_pInputFrame && m_pInputFrame->m_pSpellTile)
            m_pInputFrame->m_pSpellTile->DrawSpellTile(float(m_pInputFrame->m_nX), float(m_pInputFrame->m_nY),
                                                       float(m_pInputFrame->m_nWidth),
                                                       float(m_pInputFrame->m_nHeight), 1.0f, 1.0f, 0, color, 1, -1, 1);
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
        for (int32_t i = 0; i < floatingCount; ++i) floating[i]->m_bHidden = hidden[i];
    }
    // Tested again after the rebuild, so the picture is skipped if no valid cache came of it.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    // The floating windows were left out of the cache, so their marks are cleared before
    // RenderChilds draws them.
    for (int32_t i = 0; i < floatingCount; ++i) KChannelBoard::ClearCachedMarks(floating[i]);
    RenderChilds(abs, mode);
    m_bNeedCalculateAlpha = 1;
    if (!renderer) return;
    if (!KSystemConfig::IsEnglishRegionLoaded() && CInputManager::Exists() && m_pInputFrame) {
        const KBasicString& ime = CInputManager::Instance()->m_strIMEName;
        if (!ime.IsEmpty()) {
            const KColor color{GetAlphaLevel(0), 255, 255, 255};
            renderer->DrawText(abs.x + m_nWidth - 58, abs.y + m_pInputFrame->m_nY + 3, ime.c_str(), &color, 0, 0, 14);
        }
    }
    KChannelBoard* bulletin = m_pBoards[kBulletinTab];
    KChannelTab* bulletinTab = m_pTabs[kBulletinTab];
    if (!m_bFolded && bulletin && bulletinTab && bulletin->m_bHidden && m_dFadeTimer > 0.0 && !m_FadeQueue.IsEmpty()) {
        const KBasicString* line = m_FadeQueue.Front();
        const float width = renderer->CalcTextWidth(line->c_str(), 14, 0);
        // Estimates the rows as a fraction, to lift longer lines further: a text 600 wide in a
        // window 400 wide counts as 2.5 rows, which at a line height of 20 is 50 pixels. A zero
        // window width counts as one row and avoids the division.
        const float rows = m_nWidth > 0 ? width / float(m_nWidth) + 1.0f : 1.0f;
        const float lineHeight = renderer->GetFontHeight(14, 0) + 6.0f;
        const int32_t y = int32_t(float(abs.y - bulletinTab->m_nHeight) - rows * lineHeight);
        renderer->DrawText(abs.x + bulletinTab->m_nX, y, line->c_str(), &m_FadeColour, 0, 0, 14);
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::RenderWindow")
}

void KOrvanChannelSetDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KChannelBoard* bulletin = m_pBoards[kBulletinTab];
    // Only the front line is reported, as it is the only one RenderWindow draws; these conditions
    // must stay in step with those there.
    if (!m_bFolded && bulletin && bulletin->m_bHidden && m_dFadeTimer > 0.0 && !m_FadeQueue.IsEmpty())
        out.PushBack(*m_FadeQueue.Front());
    K_GUARD_END(u"KOrvanChannelSetDlg::GetDrawnTexts")
}

// ---- clearing ----------------------------------------------------------------------

void KOrvanChannelSetDlg::ClearHoverBoardMessage() {
    K_GUARD_BEGIN
    if (!m_pBoards[0]) {
        // The simple form: its one viewer holds every kept line.
        m_nFirst = 0;
        m_nCount = 0;
        for (SChatLine& line : m_aLines) line.m_strText.Empty();
        if (m_pViewer) m_pViewer->ClearData(1);
        for (int32_t i = 0; i < GetStaticTextCount(); ++i)
            if (m_vecStaticText[i]) {
                m_vecStaticText[i]->m_strText.Empty();
                m_vecStaticText[i]->m_strOriginal.Empty();
            }
        OnDirtyNotify();
        return;
    }
    const KPoint cursor = Cursor();
    const KPoint at = GetWindowPos();
    auto boardIndex = [&](KWindowBase* child) -> int32_t {
        for (int32_t i = 0; i < kBoardCount; ++i)
            if (child == m_pBoards[i]) return i;
        return -1;
    };
    // Floating boards are tried first, from the end of the child list, because later children are
    // drawn on top. The uppermost board under the cursor is cleared and the search ends.
    for (int32_t c = m_vecChild.Count() - 1; c >= 0; --c) {
        const int32_t i = boardIndex(m_vecChild[c]);
        if (i < 0 || !m_pTabs[i] || !m_pTabs[i]->m_bFloating) continue;
        if (m_pBoards[i]->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y)) {
            m_pBoards[i]->ClearMessage();
            return;
        }
    }
    for (int32_t c = m_vecChild.Count() - 1; c >= 0; --c) {
        const int32_t i = boardIndex(m_vecChild[c]);
        if (i < 0 || !m_pTabs[i] || m_pTabs[i]->m_bFloating) continue;
        if (m_pBoards[i]->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y)) {
            // Docked boards share one place, so a hit only says that the cursor is over the docked
            // area. The board cleared is the current one, not necessarily the one that matched.
            if (KChannelBoard* current = Board(m_byCurrentTab)) current->ClearMessage();
            return;
        }
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::ClearHoverBoardMessage")
}
