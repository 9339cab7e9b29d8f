/*
 * Ties a chat tab to the board it stands for: it attaches the board from the layout, fades it as
 * the cursor comes and goes, and lets the player drag both off the window. A drag begins in
 * OnLeaveWindow, when the cursor leaves with the left button held. RenderWindow then draws tab and
 * board together in mode 2, and OnDropped places or docks them and ends the board's dragged state.
 * Clicks and drag data go on to the parent chat window when there is one.
 */
#include "chat/KChannelTab.h"

#include <tinyxml.h>

#include "chat/KChannelBoard.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "ui/KDragDrop.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KChannelTab, KTabButton, 0)

namespace channel_tab {

// Null when the tab has no parent or sits in another kind of window; callers test for it, so such
// a tab still works without the chat window's part.
KOrvanChannelSetDlg* ChatWindowOf(KWindowBase* tab) {
    KWindowBase* parent = tab ? tab->m_pParent : nullptr;
    if (parent && parent->IsKindOf(KRUNTIME_CLASS(KOrvanChannelSetDlg))) return static_cast<KOrvanChannelSetDlg*>(parent);
    return nullptr;
}


KChannelBoard* BoardOf(KWindowBase* window) {
    if (window && window->IsKindOf(KRUNTIME_CLASS(KChannelBoard))) return static_cast<KChannelBoard*>(window);
    return nullptr;
}

}  // namespace channel_tab
using namespace channel_tab;

void KChannelTab::class_PropertiesSetup() {}

// Attaches the board in one of two ways: a nonzero SelfAttach creates the window named in
// AttachWindow, and 0 takes an existing child of the parent by AttachIndex. Without the attribute
// nothing is attached. Faults are logged or skipped and still return 1.
int KChannelTab::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KTabButton::XMLSetProperties(element);
    int32_t selfAttach = 0;
    if (!LayoutReadInt(element, "SelfAttach", selfAttach)) return 1;
    if (selfAttach) {
        TiXmlElement* attach = element->FirstChildElement("AttachWindow");
        KBasicString kind;
        if (!attach || !LayoutReadText(attach, "Kind", kind) || !m_pParent) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"KChannelTab: \"SelfAttach\" without an \"AttachWindow\" kind\n");
            return 1;
        }
        // Added to the parent, so the board is the tab's sibling and not its child; that is why
        // the tab has to draw and move it itself.
        KWindowBase* made = m_pParent->AddClientWindow(kind.c_str(), 0);
        if (!made) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KChannelTab: attach window class \"%s\" unknown\n",
                                                kind.c_str());
            return 1;
        }
        // Properties come before InitWindow, because a board looks up its children by position
        // there.
        made->XMLSetProperties(attach);
        made->InitWindow();
        m_pAttachWindow = made;
    } else {
        int32_t index = -1;
        // The child must already be in the parent's list, so in the layout it has to stand before
        // this tab.
        if (m_pParent && LayoutReadInt(element, "AttachIndex", index) && index >= 0 &&
            index < m_pParent->m_vecChild.Count())
            m_pAttachWindow = m_pParent->m_vecChild[index];
    }
    return 1;
    K_GUARD_END(u"KChannelTab::XMLSetProperties")
}

void KChannelTab::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bDragged && mode != 2) return;
    m_byAlphaLevel = m_nButtonState == eButtonState_Pressed ? kCurrentAlpha : kOtherAlpha;
    m_byAlphaMode = 2;
    KTabButton::RenderWindow(origin, mode);
    if (mode == 2 && m_pAttachWindow) {
        // The board travels with the dragged tab.
        const KPoint tab{origin.x + m_nX, origin.y + m_nY};
        KChannelBoard::ClearCachedMarks(m_pAttachWindow);
        // The board adds its own position to the origin, so that is taken off first. With the tab
        // at 100, an offset of 5 and the board at 30, the origin is 75 and the board is drawn at
        // 105.
        m_pAttachWindow->RenderWindow(
            KPoint{tab.x + kBoardOffsetX - m_pAttachWindow->m_nX, tab.y + kBoardOffsetY - m_pAttachWindow->m_nY}, 2);
    }
    K_GUARD_END(u"KChannelTab::RenderWindow")
}

int KChannelTab::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int result = KTabButton::OnLButtonDown(origin, cursor);
    // Without capture the cursor can leave the tab while the button is down, and that is what
    // OnLeaveWindow needs to start a drag.
    ReleaseCapture();
    if (KOrvanChannelSetDlg* window = ChatWindowOf(this)) window->OnTabClick(TabIndex());
    return result;
    K_GUARD_END(u"KChannelTab::OnLButtonDown")
}

int KChannelTab::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* window = ChatWindowOf(this);
    return window ? window->AskDragData(element, data) : 0;
    K_GUARD_END(u"KChannelTab::AskDragData")
}

void KChannelTab::OnLeaveWindow() {
    K_GUARD_BEGIN
    KTabButton::OnLeaveWindow();
    KChannelBoard* board = BoardOf(m_pAttachWindow);
    const bool leftHeld = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01);
    bool dragging = false;
    if (m_bCanDragDrop && leftHeld && KWindowManager::Exists()) {
        const KPoint at = GetWindowPos();
        const KPoint cursor = CInputManager::Instance()->m_ptCursor;
        // The offset runs from the cursor to the tab's corner, so the tab keeps its place under
        // the cursor: a tab at 100 gripped at 112 gives -12.
        dragging = KWindowManager::Instance()->Drag(this, at.x - cursor.x, at.y - cursor.y, TabIndex()) != 0;
    }
    if (dragging) {
        if (board) {
            // Takes the board out of its normal drawing until OnDropped clears the flag.
            board->m_bDragged = 1;
            board->FadeIn();
        }
        ForceButtonState(eButtonState_Pressed);
    } else if (board) {
        board->FadeOut();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KChannelTab::OnLeaveWindow")
}

void KChannelTab::OnIntoWindow() {
    K_GUARD_BEGIN
    KTabButton::OnIntoWindow();
    if (KChannelBoard* board = BoardOf(m_pAttachWindow)) board->FadeIn();
    OnDirtyNotify();
    K_GUARD_END(u"KChannelTab::OnIntoWindow")
}

void KChannelTab::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    KChannelBoard* board = BoardOf(m_pAttachWindow);
    // The move happens for result 0 alone; any other result leaves the tab and board where they
    // were.
    if (result == 0) {
        m_nDropX = point.x;
        m_nDropY = point.y;
        const KPoint parent = GetParentPos();
        // The drop point is in screen coordinates and MoveTo wants the parent's: 500 with the
        // parent at 20 becomes 480.
        MoveTo(point.x - parent.x, point.y - parent.y, 1);
        if (board) {
            // Both stay on the screen together: the board is placed by the
            // tab and clamped, then the tab follows the board.
            board->MoveTo(m_nX + kBoardOffsetX, m_nY + kBoardOffsetY, 1);
            MoveTo(board->m_nX - kBoardOffsetX, board->m_nY - kBoardOffsetY, 1);
            KOrvanChannelSetDlg* window = ChatWindowOf(this);
            // The slot number sent with the drag is preferred; the tab's own index serves when
            // there is no data.
            const int32_t index = data ? int32_t(data->m_wSlotIndex) : TabIndex();
            if (window && window->CheckBoardReturn(this, index)) {
                board->SetRelativePos(KOrvanChannelSetDlg::kDockedBoardX, KOrvanChannelSetDlg::kDockedBoardY);
            } else {
                if (m_pParent) {
                    m_pParent->MoveClientToTop(this);
                    // Raised after the tab, so the board ends up above it.
                    m_pParent->MoveClientToTop(board);
                }
                ForceButtonState(eButtonState_Normal);
            }
        } else {
            ForceButtonState(eButtonState_Normal);
        }
    }
    // Runs for any result. If an abandoned drag skipped it, m_bDragged would stay set and the
    // board would no longer be drawn in place.
    if (board) {
        board->m_bDragged = 0;
        board->FadeOut();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KChannelTab::OnDropped")
}
