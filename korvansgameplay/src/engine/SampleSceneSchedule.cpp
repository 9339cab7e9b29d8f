/*
 * Adds up frame times to mark one shot halfway through boardOut: with 1, 2 and 1 seconds
 * AfterFrame returns true once, from 3.5 seconds on, and Over waits for it.
 */
#include "engine/SampleSceneSchedule.h"

CSampleSceneSchedule::CSampleSceneSchedule(double boardIn, double boardHold, double boardOut, double sceneSeconds)
    : m_dHalfOut(boardIn + boardHold + boardOut / 2.0), m_dSceneSeconds(sceneSeconds) {}

bool CSampleSceneSchedule::AfterFrame(double frameSeconds) {
    if (frameSeconds > 0.0) m_dElapsed += frameSeconds;
    if (m_bShotDue || m_dElapsed < m_dHalfOut) return false;
    m_bShotDue = true;
    return true;
}

bool CSampleSceneSchedule::Over() const { return m_bShotDue && m_dSceneSeconds > 0.0 && m_dElapsed >= m_dSceneSeconds; }
