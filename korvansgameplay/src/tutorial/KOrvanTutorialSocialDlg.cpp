/*
 * Tutorial version of the social window, which draws either the normal form or, in picture-only
 * mode, one tile stretched over its area. Click handlers are dropped once the base set-up has run.
 * Showing the window plays the sound and reopens the current page, and hiding it closes the pages.
 */
#include "tutorial/KOrvanTutorialSocialDlg.h"

#include "core/KException.h"
#include "tutorial/TutorialFormSupport.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPropertyPage.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialSocialDlg, KOrvanSocialDlg, 0)

void KOrvanTutorialSocialDlg::class_PropertiesSetup() {}

void KOrvanTutorialSocialDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanSocialDlg::InitWindow();
    // Comes after the base set-up so that handlers installed there are dropped too.
    tutorial_forms::DropClickHandlers(this);
    K_GUARD_END(u"KOrvanTutorialSocialDlg::InitWindow")
}

void KOrvanTutorialSocialDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (!m_bPictureOnly) {
        KOrvanSocialDlg::RenderWindow(origin, mode);
        return;
    }
    if (m_pSpellTile) {
        // The tile takes the window's own alpha, so the picture fades along with it.
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth),
                                    float(m_nHeight), 1.0f, 1.0f, 0, white, 0, 0, 1);
    }
    K_GUARD_END(u"KOrvanTutorialSocialDlg::RenderWindow")
}

// Calls KDialogBase directly, so any show handling in KOrvanSocialDlg is bypassed and the page
// work is done here.
int KOrvanTutorialSocialDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (KPropertyPageBase* page = m_PageManager.GetCurrentPage()) m_PageManager.ShowPage(page->m_wPageIndex, 1);
        RefreshSwitchBtnState();
    } else {
        m_PageManager.HideAllPage();
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, 3, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanTutorialSocialDlg::OnShowWindow")
}
