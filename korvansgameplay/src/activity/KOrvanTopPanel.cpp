#include "activity/KOrvanTopPanel.h"

#include "base/BulletinRecordLine.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTopPanel, KDialogBase, 0)

void KOrvanTopPanel::class_PropertiesSetup() {}

void KOrvanTopPanel::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    for (KWindowBase* child : m_vecChild)
        if (auto* button = dynamic_cast<KButtonBase*>(child)) {
            button->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) { ToggleBulletinHistory(); };
            break;
        }
    K_GUARD_END(u"KOrvanTopPanel::InitWindow")
}

void KOrvanTopPanel::ToggleBulletinHistory() {
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    KDialogBase* history = windows->FindDialog<KDialogBase>(eDialog_BulletinHistoryDlg);
    if (!history) return;
    if (history->IsHidden()) {
        windows->ShowDialog(eShow_Show, eDialog_BulletinHistoryDlg, 0);
        return;
    }
    windows->HideTip();
    windows->ShowDialog(eShow_Hide, eDialog_BulletinHistoryDlg, 0);
}

IBulletinRecordLine* KOrvanTopPanel::GetBulletinLine() {
    for (KWindowBase* child : m_vecChild)
        if (auto* line = dynamic_cast<IBulletinRecordLine*>(child)) return line;
    return nullptr;
}

int KOrvanTopPanel::SetCurrBulletinData(const uint8_t* record, size_t size, int32_t repack) {
    IBulletinRecordLine* line = GetBulletinLine();
    if (!line) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanTopPanel::SetCurrBulletinData() no bulletin line\n");
        return -1;
    }
    return line->ShowBulletinRecord(record, size, repack);
}
