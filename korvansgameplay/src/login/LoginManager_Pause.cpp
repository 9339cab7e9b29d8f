#include "core/FrameTimer.h"
#include "login/LoginManager.h"

void CLoginManager::StartPause(float seconds) {
    m_bPause = 1;
    m_dPauseTime = seconds;
    m_dPauseStart = CFrameTimer::Instance()->m_dTotalTime;
}

bool CLoginManager::IsOnPauseTime() {
    if (!m_bPause) return false;
    if (CFrameTimer::Instance()->m_dTotalTime - m_dPauseStart < m_dPauseTime) return true;
    m_bPause = 0;
    return false;
}
