#include "team/KOrvanBufferDlgBase.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBufferDlgBase, KDialogBase, 0)

void KOrvanBufferDlgBase::ClearData() {
    m_vecLines.clear();
    ++m_nClears;
    OnDirtyNotify();
}
