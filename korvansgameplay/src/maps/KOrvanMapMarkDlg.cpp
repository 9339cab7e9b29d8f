#include "maps/KOrvanMapMarkDlg.h"

#include <algorithm>

void KOrvanMapMarkDlg::AddPawnIcon(uint64_t objectId, int32_t index, float x, float y, const KBasicString& name,
                                   int32_t iconType) {
    SPawnIcon icon{objectId, index, x, y, name, iconType};
    for (SPawnIcon& old : m_vecPawnIcon)
        if (old.nObjectID == objectId) {
            old = icon;
            return;
        }
    m_vecPawnIcon.push_back(icon);
}

int KOrvanMapMarkDlg::DelPawnIcon(uint64_t objectId) {
    return std::erase_if(m_vecPawnIcon, [objectId](const SPawnIcon& icon) { return icon.nObjectID == objectId; }) ? 1
                                                                                                                  : 0;
}

int KOrvanMapMarkDlg::UpdatePawnIcon(uint64_t objectId, float x, float y) {
    for (SPawnIcon& icon : m_vecPawnIcon)
        if (icon.nObjectID == objectId) {
            icon.fX = x;
            icon.fY = y;
            return 1;
        }
    return 0;
}

const KOrvanMapMarkDlg::SPawnIcon* KOrvanMapMarkDlg::FindPawnIcon(uint64_t objectId) const {
    for (const SPawnIcon& icon : m_vecPawnIcon)
        if (icon.nObjectID == objectId) return &icon;
    return nullptr;
}

void KOrvanMapMarkDlg::UpdateMapData() {
    m_vecPawnIcon.clear();
    ++m_nMapReloads;
}
