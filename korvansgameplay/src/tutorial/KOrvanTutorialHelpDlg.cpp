// KOrvanTutorialHelpDlg: the lessons' empty help frame.
#include "tutorial/KOrvanTutorialHelpDlg.h"

#include "core/KException.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialHelpDlg, KOrvanHelpDlg, 0)

void KOrvanTutorialHelpDlg::class_PropertiesSetup() {}

void KOrvanTutorialHelpDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Outside picture mode the base class draws the whole window; the code below replaces that
    // drawing instead of adding to it.
    if (!m_bPictureMode) {
        KOrvanHelpDlg::RenderWindow(origin, mode);
        return;
    }
    // Alpha comes first, then full white, so the picture keeps its own colours and only the
    // window's fading changes it.
    KColor color{GetAlphaLevel(0), 255, 255, 255};
    // The window's own picture stretched over its rectangle.
    if (m_pSpellTile)
        if (const SCutPicData* picture = m_pSpellTile->AccessCutPic())
            DrawNinePic(*picture, float(origin.x + m_nX), float(origin.y + m_nY), &color);
    K_GUARD_END(u"KOrvanTutorialHelpDlg::RenderWindow")
}
