#include "mail/KOrvanMailWindows.h"

#include "base/SocialWire.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanMailDlg_NEW, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanReadMailDlg_NEW, KDialogBase, 0)

void KOrvanMailDlg_NEW::class_PropertiesSetup() {}
void KOrvanReadMailDlg_NEW::class_PropertiesSetup() {}

void KOrvanMailDlg_NEW::InitWindow() {
    KDialogBase::InitWindow();
    Captions();
}

const KBasicString (&KOrvanMailDlg_NEW::Captions())[3] {
    if (!m_bCaptions) {
        m_astrCaption[0] = social_wire::StringText(13004);
        m_astrCaption[1] = social_wire::StringText(13006);
        m_astrCaption[2] = social_wire::StringText(13005);
        m_bCaptions = true;
    }
    return m_astrCaption;
}

KOrvanMailDlg_NEW* KOrvanMailDlg_NEW::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanMailDlg_NEW>(kKind) : nullptr;
}

KOrvanReadMailDlg_NEW* KOrvanReadMailDlg_NEW::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanReadMailDlg_NEW>(kKind) : nullptr;
}

void KOrvanReadMailDlg_NEW::UpdateData(const SUIMAILCONTENT& detail) {
    const SMailListEntry* entry = nullptr;
    if (CMailManager::Exists()) CMailManager::Instance()->GetMailListData(detail.byMailListType, detail.byRow, entry);
    m_MailContent.SetMailBDLData(detail, entry);
    ++m_nUpdates;
}

int KOrvanReadMailDlg_NEW::OnSaveMail() {
    return CMailManager::Exists() ? CMailManager::Instance()->SaveMailFile_NEW(&m_MailContent) : -1;
}
