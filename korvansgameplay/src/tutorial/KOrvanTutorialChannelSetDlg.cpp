/*
 * Runs the game's chat window with most of its controls switched off, so that a lesson can let the
 * player type without anything being sent. Setup runs the base version first and then disables
 * what it created. A finished input line is either handled as an engine command or counted against
 * the chat frequency limit and cleared. The window also serves as the place from which a running
 * tutorial draws itself, after the chat's own drawing.
 */
#include "tutorial/KOrvanTutorialChannelSetDlg.h"

#include "chat/ChatManager.h"
#include "chat/KChannelBoard.h"
#include "chat/KChannelTab.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "chat/KOrvanChannelEdit.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialChannelSetDlg, KOrvanChannelSetDlg, 0)

void KOrvanTutorialChannelSetDlg::class_PropertiesSetup() {}

void KOrvanTutorialChannelSetDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg::InitWindow();
    // This has to follow the base InitWindow, which is what fills the tabs, buttons and edit
    // changed here.
    for (KChannelTab* tab : m_pTabs)
        if (tab) tab->m_bCanDragDrop = 0;
    // Each entry is a plain window pointer, so the cast both checks the type and skips null ones.
    for (KWindowBase* window : {m_pFoldButton, m_pFocusModeButton, m_pSystemChannelButton})
        if (auto* button = dynamic_cast<KButtonBase*>(window)) button->SetButtonDefaultState(2);
    if (m_pInputEdit) m_pInputEdit->m_bNeedKeyFocus = 0;
    m_bBulletinHidden = 1;
    if (m_pTabs[kBulletinTab]) m_pTabs[kBulletinTab]->ShowWindow(1, 0);
    if (m_pBoards[kBulletinTab]) m_pBoards[kBulletinTab]->ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanTutorialChannelSetDlg::InitWindow")
}

void KOrvanTutorialChannelSetDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg::RenderWindow(origin, mode);
    // Only a running tutorial draws: the drawing never makes the manager.
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->Render();
    K_GUARD_END(u"KOrvanTutorialChannelSetDlg::RenderWindow")
}

int KOrvanTutorialChannelSetDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonDown(origin, cursor);
    // The press stays with the window: it never reaches the world behind.
    return 1;
    K_GUARD_END(u"KOrvanTutorialChannelSetDlg::OnLButtonDown")
}

// Handles only code 1 from the input edit. An empty line, after trimming spaces, just gives the
// focus back.
void KOrvanTutorialChannelSetDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (code != 1 || !m_pInputEdit || sender != m_pInputEdit) return;
    KBasicString line = m_pInputEdit->GetWindowText();
    line.TrimChar(u' ');
    if (line.IsEmpty()) {
        m_pInputEdit->ReleaseFocus();
        return;
    }
    // The line is cleared only if the engine accepts the command; a refused one goes on to the
    // frequency check like ordinary text.
    if (line.c_str()[0] == u'!' && g_pKEngine && g_pKEngine->Command(line)) {
        m_pInputEdit->SetWindowText(KBasicString(), 0);
        return;
    }
    // Counted, never sent: no slash command, channel prefix or board.
    if (CChatManager::Instance()->CheckOverFrequency()) {
        // Over the limit the text stays in the edit and only the focus is given up, so the player
        // can submit it again later.
        m_pInputEdit->ReleaseFocus();
        return;
    }
    m_pInputEdit->SetWindowText(KBasicString(), 0);
    K_GUARD_END(u"KOrvanTutorialChannelSetDlg::OnEditNotify")
}

int KOrvanTutorialChannelSetDlg::OnCommand(uint32_t, intptr_t) { return 0; }
