#include "activity/KOrvanFacebookLinkPublishDlg.h"

#include "core/LogManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanFacebookLinkPublishDlg, KDialogBase, 0)

void KOrvanFacebookLinkPublishDlg::class_PropertiesSetup() {}

int32_t KOrvanFacebookLinkPublishDlg::PublishToWall(int32_t kind, int32_t id) {
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                        u"KOrvanFacebookLinkPublishDlg::PublishToWall not built yet: kind=%d id=%d\n", kind, id);
    m_vecPublished.emplace_back(kind, id);
    return 0;
}
