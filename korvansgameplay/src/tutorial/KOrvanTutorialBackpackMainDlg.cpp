#include "tutorial/KOrvanTutorialBackpackMainDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackMainDlg, KOrvanBackpackMainDlg, 0)

// least form; its owner fills it.
int32_t KOrvanTutorialBackpackMainDlg::SellPackItem4Tutorial(uint16_t slot) {
    (void)slot;
    return -1;
}
