#include "character/KOrvanDressUpDlg.h"

#include "items/ItemManager.h"
#include "items/ItemRecords.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDressUpDlg, KDialogBase, 0)

void KOrvanDressUpDlg::class_PropertiesSetup() {}

bool KOrvanDressUpDlg::CheckDressUp(uint32_t itemId, int32_t, int32_t) const {
    if (!itemId || !CItemManager::Exists()) return false;
    const SITEMATTR* attr = nullptr;
    return CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr && attr->wClassify <= 116;
}
