/*
 * Opens the emotion window for the lessons with its close button working and its commands ignored.
 * Setup binds the children by their position, and drawing first offers the window to a
 * picture-only path before falling back to the game window's rendering.
 */
#include "tutorial/KOrvanTutorialEmotionDlg.h"

#include "core/KColor.h"
#include "core/KException.h"
#include "tutorial/TutorialForms.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialEmotionDlg, KOrvanEmotionDlg, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialSubEmotSymbol, KSubEmotSymbol, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialSubEmotAnimat, KSubEmotAnimat, 0)
IMPLEMENT_KRUNTIME_CLASS(KTutorialSubBattleMessage, KSubBattleMessage, 0)

void KOrvanTutorialEmotionDlg::class_PropertiesSetup() {}
void KTutorialSubEmotSymbol::class_PropertiesSetup() {}
void KTutorialSubEmotAnimat::class_PropertiesSetup() {}
void KTutorialSubBattleMessage::class_PropertiesSetup() {}

void KOrvanTutorialEmotionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // A position past the end gives null, and dynamic_cast keeps it null, so a shorter layout
    // leaves members unset without a crash here.
    auto child = [this](int32_t i) { return i < m_vecChild.Count() ? m_vecChild[i] : nullptr; };
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(0));
    m_pSymbolPage = dynamic_cast<KSubEmotSymbol*>(child(1));
    m_pMotionPage = dynamic_cast<KSubEmotAnimat*>(child(2));
    m_pBattlePage = dynamic_cast<KSubBattleMessage*>(child(3));
    // Set to null explicitly because the parent class has this member but no child is bound to it
    // here.
    m_pHelpBtn = nullptr;
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    K_GUARD_END(u"KOrvanTutorialEmotionDlg::InitWindow")
}

int KOrvanTutorialEmotionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // The sound is played on showing only, and Exists() keeps this from creating the window
    // manager.
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanTutorialEmotionDlg::OnShowWindow")
}

void KOrvanTutorialEmotionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // A true result means the window has been drawn already; going on would draw it a second time.
    if (TutorialForms::DrawPictureOnly(*this, origin, m_nPictureMode)) return;
    KOrvanEmotionDlg::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTutorialEmotionDlg::RenderWindow")
}

// Ignores every command, so the close button works only through the click handler set in
// InitWindow.
int KOrvanTutorialEmotionDlg::OnCommand(uint32_t, intptr_t) { return 0; }
