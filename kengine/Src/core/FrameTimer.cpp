/*
 * Keeps time on three separate clocks: a frame timer advanced by Update, an elapsed clock on the
 * performance counter, and a game clock that sums tick differences. Init and Resume store the tick
 * from which the next Update measures. The two free clocks start at their first reading, and
 * ResetEngineClocks makes them start again without touching the frame timer.
 */
#include "core/FrameTimer.h"

#include <limits>

#include "PlatformClock.h"
#include "PlatformThread.h"

void CFrameTimer::Release() {
    DestroyInstance();
}

int CFrameTimer::Init() {
    m_dwPrevTick = Platform::TickCountMs();
    m_dwRemainMs = 0;
    m_dwSeconds = 0;
    m_bResumed = false;
    return 0;
}

void CFrameTimer::Resume() {
    m_dwPrevTick = Platform::TickCountMs();
    m_bResumed = true;
}

void CFrameTimer::Update() {
    const uint32_t now = Platform::TickCountMs();
    // Unsigned difference: still right across the 49.7-day wrap of the count.
    uint32_t delta = now - m_dwPrevTick;
    // Only the first Update after Resume is capped; later long frames count in full.
    if (m_bResumed) {
        m_bResumed = false;
        if (delta > kResumeStepMs) delta = kResumeStepMs;
    }
    // A fixed step replaces the measured time, even a capped one.
    if (m_dwFixedStepMs != 0) delta = m_dwFixedStepMs;
    m_dwCurTick = now;

    // Whole milliseconds are carried, so rounding errors never add up: 900 left plus a delta of
    // 250 gives one more second and 150 left.
    m_dwRemainMs += delta;
    if (m_dwRemainMs >= 1000) {
        m_dwSeconds += m_dwRemainMs / 1000;
        m_dwRemainMs %= 1000;
    }

    m_dwPrevTick = now;
    m_dTotalTime = double(m_dwRemainMs) / 1000.0 + double(m_dwSeconds);
    m_dDeltaTime = double(delta) / 1000.0;
    // A frame longer than about 35 minutes (a suspended machine) would wrap
    // the microsecond count negative; it saturates instead.
    const int64_t micro = int64_t(delta) * 1000;
    m_nDeltaMicro = micro > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(micro);
}

namespace {
struct ElapsedClock {
    bool started = false;
    int64_t firstCounter = 0;
    int64_t frequency = 0;
};
ElapsedClock g_elapsed;

struct GameClock {
    bool started = false;
    uint32_t lastTick = 0;
    uint64_t totalMs = 0;
};
GameClock g_game;
}  // namespace

double GetSceneSeconds() { return CFrameTimer::Exists() ? CFrameTimer::Instance()->m_dTotalTime : 0.0; }

double GetElapsedSeconds() {
    if (!g_elapsed.started) {
        g_elapsed.firstCounter = GetPerformanceCounter();
        g_elapsed.frequency = GetPerformanceFrequency();
        g_elapsed.started = true;
    }
    if (g_elapsed.frequency == 0) return 0.0;
    // Multiplied before the division to keep the milliseconds, which are then cut to whole ones.
    const int64_t ms = (GetPerformanceCounter() - g_elapsed.firstCounter) * 1000 / g_elapsed.frequency;
    return double(ms) * 0.001;
}

double GetGameSeconds() {
    const uint32_t now = Platform::TickCountMs();
    if (!g_game.started) {
        g_game.lastTick = now;
        g_game.started = true;
    }
    // The 32-bit difference survives a wrap of the tick count, while the 64-bit total goes on
    // growing.
    g_game.totalMs += uint32_t(now - g_game.lastTick);
    g_game.lastTick = now;
    return double(g_game.totalMs) * 0.001;
}

void ResetEngineClocks() {
    g_elapsed = ElapsedClock{};
    g_game = GameClock{};
}

uint32_t GetPerformanceFrequency() { return uint32_t(uint64_t(Platform::PerformanceFrequency()) & 0xFFFFFFFFu); }

int64_t GetPerformanceCounter() { return Platform::PerformanceCounter(); }

void SleepMicroseconds(uint32_t microseconds) { Platform::SleepMs(microseconds / 1000); }
