#include "activity/KOrvanTopPanel.h"

#include "base/BulletinRecordLine.h"
#include "core/LogManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTopPanel, KDialogBase, 0)

void KOrvanTopPanel::class_PropertiesSetup() {}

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
