#include "ui/KOrvanTriggerTipWindow.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTriggerTipWindow, KTriggerTipWindow, 0)

void KOrvanTriggerTipWindow::class_PropertiesSetup() {}

int KOrvanTriggerTipWindow::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    if (m_bClickable && MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y))
        ObtainCapture();
    else
        ReleaseCapture();
    return 1;
}

int KOrvanTriggerTipWindow::OnLButtonUp(const KPoint&, const KPoint&) {
    if (m_bClickable && m_pParent) m_pParent->OnCommand(kClickCommand, m_nCommandValue);
    ReleaseCapture();
    return 1;
}
