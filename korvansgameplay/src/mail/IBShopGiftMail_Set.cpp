// The item mall's gift (mall/IBShopManager.h): an item bought as a gift
// opens the gift mail window with it, set when the program loads.
#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "mall/IBShopManager.h"
#include "ui/KWindowManager.h"

namespace {

void OpenGiftMailWindow(uint32_t itemId, uint8_t count, uint8_t mailArg) {
    // The family of the mail switch: 1808 with the new mail windows, else 1804.
    KOrvanGiveGiftMailDlg* mail = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI)
                                      ? static_cast<KOrvanGiveGiftMailDlg*>(KOrvanGiveGiftMailDlg_NEW::Find())
                                      : KOrvanGiveGiftMailDlg::Find();
    if (!mail) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"CIBShopManager: no gift mail window takes the gift\n");
        return;
    }
    mail->ClearData();
    mail->SetSendMailItem(itemId, count, mailArg);
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(mail->GetDialogKind(), 0, 1, 0);
}

const bool g_bIBShopGiftMailSet = (CIBShopManager::s_pfnOpenGiftMail = OpenGiftMailWindow, true);

}  // namespace
