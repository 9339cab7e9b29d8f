/*
 * Registers the item socket dialogs, four of them built on one common base, with the runtime class
 * system. The base also handles a server response for them: it reads the result and keeps the
 * equipment's index and id.
 */
#include "crafting/KOrvanItemMountDlg.h"

#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanItemSocketDlgBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemMountDlg, KOrvanItemSocketDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemPunchHoleDlg, KOrvanItemSocketDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemPunchHoleExtendDlg, KOrvanItemSocketDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemDismountDlg, KOrvanItemSocketDlgBase, 0)

void KOrvanItemSocketDlgBase::class_PropertiesSetup() {}
void KOrvanItemMountDlg::class_PropertiesSetup() {}
void KOrvanItemPunchHoleDlg::class_PropertiesSetup() {}
void KOrvanItemPunchHoleExtendDlg::class_PropertiesSetup() {}
void KOrvanItemDismountDlg::class_PropertiesSetup() {}

void KOrvanItemSocketDlgBase::ClearData4Response(int32_t keep, const CMessageReader& payload) {
    (void)keep;
    // With the switch off, the remembered equipment stays as it was and the message is not read.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    // Read works on a copy, so the caller's reader keeps its position. Both members are set only
    // after the whole result was read; a failed read changes neither.
    CMessageReader copy(payload);
    SItemMountResult result;
    if (!result.Read(copy)) return;
    m_byEquipIndex = result.byEquipIndex;
    m_unEquipID = result.unEquipID;
}
