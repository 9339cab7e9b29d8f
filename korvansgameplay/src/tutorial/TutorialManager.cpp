#include "tutorial/TutorialManager.h"

#include "core/KException.h"

REGISTER_KSINGLETON(CTutorialManager);

int CTutorialManager::Init() {
    K_GUARD_BEGIN
    m_arrbLessonFinished.fill(0);
    m_arrbMovieStarted.fill(0);
    m_nNowLesson = -1;
    return 0;
    K_GUARD_END(u"CTutorialManager::Init")
}

void CTutorialManager::Destroy() {
    K_GUARD_BEGIN
    m_pPlayer = nullptr;
    m_n64PlayerID = 0;
    m_nNowLesson = -1;
    K_GUARD_END(u"CTutorialManager::Destroy")
}

int32_t CTutorialManager::DebugLessonFinished() {
    K_GUARD_BEGIN
    if (m_nNowLesson < 0 || m_nNowLesson >= kLessonCount) return -1;
    m_arrbLessonFinished[size_t(m_nNowLesson)] = 1;
    return m_nNowLesson;
    K_GUARD_END(u"CTutorialManager::DebugLessonFinished")
}
