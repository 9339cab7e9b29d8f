#include "activity/KOrvanEventTipButtonDlg.h"

#include <algorithm>

IMPLEMENT_KRUNTIME_CLASS(KOrvanEventTipButtonDlg, KDialogBase, 0)

void KOrvanEventTipButtonDlg::class_PropertiesSetup() {}

int32_t KOrvanEventTipButtonDlg::UpdateItem(const SEventTipData* tip, int32_t) {
    if (!tip) return 0;
    if (std::find(m_vecItems.begin(), m_vecItems.end(), tip) == m_vecItems.end()) m_vecItems.push_back(tip);
    return 1;
}
