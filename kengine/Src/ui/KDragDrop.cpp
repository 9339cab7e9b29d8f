#include "ui/KDragDrop.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KDragDrop, KDialogBase, 0)

namespace {
constexpr int kDragDropLogCategory = 13;
}  // namespace

void KDragDrop::class_PropertiesSetup() {}

void KDragDrop::InitWindow() {
    m_bNeedKeyFocus = 0;
    m_bHandleKeyInputList = 0;
}

KPoint KDragDrop::CursorPoint() const {
    return CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{};
}

int KDragDrop::Drag(KWindowBase* source, int32_t offsetX, int32_t offsetY, int32_t element) {
    K_GUARD_BEGIN
    m_pDragWnd = source;
    if (!m_pDragWnd) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDragDropLogCategory, u"KDragDrop::Drag() m_pDragWnd NULL\n");
        K_FATAL_ASSERT(u"KDragDrop", 197, u"ERROR");
    }
    m_DragData.Clear();
    if (element >= 0) {
        if (!source->AskDragData(element, &m_DragData)) {
            m_pDragWnd = nullptr;
            return 0;
        }
        if (!m_pDragWnd) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kDragDropLogCategory,
                                                u"KDragDrop::Drag() m_pDragWnd NULL\n");
            K_FATAL_ASSERT(u"KDragDrop", 233, u"ERROR");
        }
    }
    m_nOffsetX = offsetX;
    m_nOffsetY = offsetY;
    m_bDocked = 0;
    ObtainCapture();
    // Taking the capture may have told a window that went away.
    if (!m_pDragWnd) return 0;
    m_pDragWnd->m_bDragged = 1;
    m_pTarget = nullptr;
    return 1;
    K_GUARD_END(u"KDragDrop::Drag")
}

int KDragDrop::OnMouseMove(const KPoint&, const KPoint& cursor, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (!m_pDragWnd) {
        // The idle drag window stays shown (one pixel at the corner), so the
        // cursor can pass over it: only a capture without a drag is wrong.
        if (KWindowManager::GetCapture() != this) return 0;
        ReleaseCapture();
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDragDropLogCategory,
                                            u"KDragDrop::OnMouseMove m_pDragWnd = NULL!\n");
        return 1;
    }
    if (!m_pDragWnd->IsVisible()) {
        ReleaseCapture();
        return 1;
    }
    const KPoint image{cursor.x + m_nOffsetX, cursor.y + m_nOffsetY};
    m_pDragWnd->OnDragMove(image);
    if (!m_pDragWnd) return 1;
    KWindowBase* under = KWindowManager::Instance()->GetMouseClientWindow();
    int32_t accepts = 0;
    if (under) {
        m_ptDock = image;
        accepts = under->AskDragDock(&m_DragData, &m_ptDock) ? 1 : 0;
    }
    if (under != m_pTarget) {
        if (m_pTarget && m_bDocked) m_pTarget->OnDock(&m_DragData, 0);
        if (accepts && under) under->OnDock(&m_DragData, 1);
    } else if (under && m_bDocked && !accepts) {
        under->OnDock(&m_DragData, 0);
    }
    m_bDocked = accepts;
    m_pTarget = under;
    return 1;
    K_GUARD_END(u"KDragDrop::OnMouseMove")
}

void KDragDrop::RenderWindow(const KPoint&, int32_t) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pDragWnd) return;
    if (!m_pDragWnd->IsVisible()) {
        ReleaseCapture();
        return;
    }
    const KPoint cursor = CursorPoint();
    const KPoint place = m_bDocked ? m_ptDock : KPoint{cursor.x + m_nOffsetX, cursor.y + m_nOffsetY};
    m_pDragWnd->RenderWindow(KPoint{place.x - m_pDragWnd->m_nX, place.y - m_pDragWnd->m_nY}, 2);
    K_GUARD_END(u"KDragDrop::RenderWindow")
}

void KDragDrop::FinishDrag(const KPoint& cursor, int32_t result, int32_t cancelled) {
    KWindowBase* source = m_pDragWnd;
    if (!source) return;
    source->OnDropped(&m_DragData, KPoint{cursor.x + m_nOffsetX, cursor.y + m_nOffsetY}, result, cancelled);
    // The source may have gone away in its own handler.
    if (m_pDragWnd) m_pDragWnd->m_bDragged = 0;
    m_pDragWnd = nullptr;
}

int KDragDrop::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    m_bDropped = 1;
    try {
        ReleaseCapture();
        // While the drag held the capture no window under the cursor was told
        // it was entered: tell them now, as a move to the release point would,
        // before the drop, so a window the drop shows there (a slot's icon and
        // its tip) sits in windows that hear the cursor leave.
        KWindowManager::Instance()->OnMouseMove(cursor, 0, 0);
        int32_t result = 0;
        if (m_pTarget) {
            if (m_bDocked) {
                m_pTarget->OnDock(&m_DragData, 0);
                m_bDocked = 0;
            }
            if (m_pTarget) result = m_pTarget->OnDrop(&m_DragData);
        }
        FinishDrag(cursor, result, 0);
    } catch (...) {
        m_bDropped = 0;
        throw;
    }
    m_bDropped = 0;
    return 1;
    K_GUARD_END(u"KDragDrop::OnLButtonUp")
}

int KDragDrop::OnLoseCapture() {
    K_GUARD_BEGIN
    if (!m_bDropped && m_pDragWnd) FinishDrag(CursorPoint(), 0, 1);
    return KDialogBase::OnLoseCapture();
    K_GUARD_END(u"KDragDrop::OnLoseCapture")
}

void KDragDrop::ForgetWindow(KWindowBase* window) {
    if (!window || window == this) return;
    if (m_DragData.m_pSourceWindow == window) m_DragData.m_pSourceWindow = nullptr;
    if (m_pTarget == window) {
        m_pTarget = nullptr;
        m_bDocked = 0;
    }
    if (m_pDragWnd == window) {
        m_pDragWnd = nullptr;
        // No drag is left to cancel: losing the capture calls nobody.
        if (HasCapture()) ReleaseCapture();
    }
}
