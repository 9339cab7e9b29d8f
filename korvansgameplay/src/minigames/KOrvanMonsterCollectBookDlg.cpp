#include "minigames/KOrvanMonsterCollectBookDlg.h"

#include <algorithm>

KOrvanMonsterCollectBookDlg* KOrvanMonsterCollectBookDlg::s_pBook = nullptr;

bool KOrvanMCollectBookZonePage::FindTreeNode(int32_t monster) {
    m_pCurrent = nullptr;
    for (const SNode& node : m_vecNodes)
        if (node.nMonster == monster) {
            m_pCurrent = &node;
            return true;
        }
    return false;
}

KOrvanMCollectBookZonePage* KOrvanMonsterCollectBookDlg::GetZonePage(int32_t page) {
    return page >= 0 && page < kZonePages ? &m_aPages[size_t(page)] : nullptr;
}

int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByZone(int32_t page) const {
    return page >= 0 && page < kZonePages && m_aPages[size_t(page)].m_bZoneCollected ? 1 : 0;
}

int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByType(int32_t page, int32_t type) const {
    if (page < 0 || page >= kZonePages) return 0;
    const auto& types = m_aPages[size_t(page)].m_vecCollectedTypes;
    return std::find(types.begin(), types.end(), type) != types.end() ? 1 : 0;
}

int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlag(int32_t page, int32_t type, int32_t index) const {
    if (page < 0 || page >= kZonePages) return 0;
    const auto& collected = m_aPages[size_t(page)].m_vecCollected;
    return std::find(collected.begin(), collected.end(), std::make_pair(type, index)) != collected.end() ? 1 : 0;
}
