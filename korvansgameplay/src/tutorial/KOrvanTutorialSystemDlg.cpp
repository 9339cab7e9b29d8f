#include "tutorial/KOrvanTutorialSystemDlg.h"

#include "core/KException.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialSystemDlg, KOrvanSystemDlg, 0)

void KOrvanTutorialSystemDlg::class_PropertiesSetup() {}

void KOrvanTutorialSystemDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (!m_bPictureOnly) {
        KOrvanSystemDlg::RenderWindow(origin, mode);
        return;
    }
    if (KRenderInterface* renderer = g_KRenderInterface) {
        // The menu's stand-in picture is opaque white, whatever the
        // window's fade (the social form's picture fades with its window).
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(KBasicString(kPicture), 0.0f, 0.0f, float(origin.x + m_nX), float(origin.y + m_nY),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, 1);
    }
    K_GUARD_END(u"KOrvanTutorialSystemDlg::RenderWindow")
}
