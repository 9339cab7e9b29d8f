/*
 * Registers the dismount window's runtime class and dialog kind, turns answer codes into message
 * ids, and resets the pliers and the stone choice after the base's own reset.
 */
#include "items/KOrvanItemMountDlg.h"
#include "base/OrvansDialogKinds_Crafting.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanItemDismountDlg, KOrvanItemSocketDlgBase, 0)

const uint16_t KOrvanItemDismountDlg::kKind = eDialog_ItemDismountDlg;

void KOrvanItemDismountDlg::class_PropertiesSetup() {}

uint32_t KOrvanItemDismountDlg::ResponseMessageId(int32_t code) {
    K_GUARD_BEGIN
    switch (code) {
        case 0: return 19376;
        case 2: return 19375;
        case 3: return 19349;
        case 4: return 19374;
        case 5: return 19373;
        // Codes without a case, 1 among them, give 0 instead of a message id.
        default: return 0;
    }
    K_GUARD_END(u"KOrvanItemDismountDlg::ResponseMessageId")
}

void KOrvanItemDismountDlg::ClearData() {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::ClearData();
    m_oPliers = SItemOpSlot{};
    m_byPliersCount = 0;
    m_wStoneID = 0;
    K_GUARD_END(u"KOrvanItemDismountDlg::ClearData")
}
