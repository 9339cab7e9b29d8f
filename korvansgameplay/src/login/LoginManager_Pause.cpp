/*
 * Runs a login pause on the frame timer's total time: StartPause stores its length and start, and
 * IsOnPauseTime itself clears the flag once that length has passed.
 */
#include "core/FrameTimer.h"

#include "core/KException.h"
#include "login/LoginManager.h"

void CLoginManager::StartPause(float seconds) {
    K_GUARD_BEGIN
    m_bPause = 1;
    m_dPauseTime = seconds;
    m_dPauseStart = CFrameTimer::Instance()->m_dTotalTime;
    K_GUARD_END(u"CLoginManager::StartPause")
}

bool CLoginManager::IsOnPauseTime() {
    K_GUARD_BEGIN
    if (!m_bPause) return false;
    if (CFrameTimer::Instance()->m_dTotalTime - m_dPauseStart < m_dPauseTime) return true;
    m_bPause = 0;
    return false;
    K_GUARD_END(u"CLoginManager::IsOnPauseTime")
}
