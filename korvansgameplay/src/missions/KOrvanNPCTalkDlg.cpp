#include "missions/KOrvanNPCTalkDlg.h"

#include <algorithm>

KOrvanNPCTalkDlg* KOrvanNPCTalkDlg::s_pTalkDlg = nullptr;

void KOrvanNPCTalkDlg::AddCompletedQuestID(uint16_t missionId) {
    if (std::find(m_vecCompletedQuest.begin(), m_vecCompletedQuest.end(), missionId) == m_vecCompletedQuest.end())
        m_vecCompletedQuest.push_back(missionId);
}

void KOrvanNPCTalkDlg::DelCompletedQuestID(uint16_t missionId) {
    m_vecCompletedQuest.erase(std::remove(m_vecCompletedQuest.begin(), m_vecCompletedQuest.end(), missionId),
                              m_vecCompletedQuest.end());
}
