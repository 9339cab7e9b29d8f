#include "items/KOrvanBackpackMainDlg.h"

#include "base/SysFunctionManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackMainDlg, KDialogBase, 0)

void KOrvanBackpackMainDlg::class_PropertiesSetup() {}

void KOrvanBackpackMainDlg::SetDragCount(uint32_t itemId, int32_t backpackIndex, int32_t delta) {
    const auto key = std::make_pair(itemId, backpackIndex);
    const int32_t now = GetDragCount(itemId, backpackIndex) + delta;
    if (now > 0)
        m_mapDragCount[key] = now;
    else
        m_mapDragCount.erase(key);
}

int32_t KOrvanBackpackMainDlg::GetDragCount(uint32_t itemId, int32_t backpackIndex) const {
    const auto found = m_mapDragCount.find(std::make_pair(itemId, backpackIndex));
    return found == m_mapDragCount.end() ? 0 : found->second;
}
