// The least forms of the login screens' dialogs 9, 10 and 11.
#include "login/KOrvanChosCharDlg.h"
#include "login/KOrvanCreateCharDlg.h"
#include "login/KOrvanSelectVWDlg.h"
#include "login/KOrvanVerIDDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSelectVWDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChosCharDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanCreateCharDlg, KDialogBase, 0)

void KOrvanSelectVWDlg::class_PropertiesSetup() {}
void KOrvanChosCharDlg::class_PropertiesSetup() {}
void KOrvanCreateCharDlg::class_PropertiesSetup() {}

// Keeps the caller's pointer and copies nothing, so the vector must live as long as m_pPlayers is
// used. Null is stored too, and 0 is returned either way.
int KOrvanChosCharDlg::InitPlayer(KVector<SLoginPlayerInfo>* players) {
    m_pPlayers = players;
    return 0;
}

// Uses KOrvanVerIDDlg's static message box, so no instance of that dialog is needed here.
void KOrvanChosCharDlg::MsgBox_EnterError(const KBasicString& text) { KOrvanVerIDDlg::MessageBox_LoginError(text, 0); }
