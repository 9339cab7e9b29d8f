/*
 * Turns a left click on a tip window into a command for its parent: a press inside a clickable
 * window takes the mouse capture, and the release sends kClickCommand with m_nCommandValue and
 * gives the capture up.
 */
#include "ui/KOrvanTriggerTipWindow.h"

#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTriggerTipWindow, KTriggerTipWindow, 0)

void KOrvanTriggerTipWindow::class_PropertiesSetup() {}

int KOrvanTriggerTipWindow::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bClickable && MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y))
        ObtainCapture();
    else
        ReleaseCapture();
    return 1;
    K_GUARD_END(u"KOrvanTriggerTipWindow::OnLButtonDown")
}

int KOrvanTriggerTipWindow::OnLButtonUp(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    if (m_bClickable && m_pParent) m_pParent->OnCommand(kClickCommand, m_nCommandValue);
    ReleaseCapture();
    return 1;
    K_GUARD_END(u"KOrvanTriggerTipWindow::OnLButtonUp")
}
