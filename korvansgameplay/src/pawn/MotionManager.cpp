#include "pawn/MotionManager.h"

REGISTER_KSINGLETON(CMotionManager)

void CMotionManager::ClearMotionData() {
    for (SMotionData* row : m_vecMotionData) delete row;
    m_vecMotionData.Resize(0);
}

int CMotionManager::GetMotionDatabyMotionID(uint32_t id, SMotionData*& out) const {
    for (SMotionData* row : m_vecMotionData)
        if (row && row->m_unMotionID == id) {
            out = row;
            return 0;
        }
    return -1;
}
