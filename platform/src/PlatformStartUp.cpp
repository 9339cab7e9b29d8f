/*
 * Readies the process for a start without a screen, tunes the heap and watches over a start that
 * may hang. Start-up steps are reported through NoteStartUpProgress, which reaches the watchdog
 * noted in a global pointer. The watchdog's own thread polls Check, and too long a silence calls
 * the expiry function once. Stop is final: a stopped watchdog does not start again.
 */
#include "PlatformStartUp.h"

#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "PlatformSystem.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVANS_UNDER_SANITIZER 1
#endif
#endif
#ifndef KORVANS_UNDER_SANITIZER
#define KORVANS_UNDER_SANITIZER 0
#endif

namespace Platform {

namespace {

bool ScreenlessDriverName(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::atomic<StartUpWatchdog*> g_runningWatchdog{nullptr};

}  // namespace

bool IsScreenlessStart() { return !IsInteractive() || ScreenlessDriverName(std::getenv("SDL_VIDEODRIVER")); }

// Has to run before anything in the process connects to a message bus, since the variables are of
// no use afterwards.
bool PrepareScreenlessStart() {
    if (!IsScreenlessStart()) return false;
    // "disabled:" makes the bus library refuse at once: no autolaunch, no
    // socket.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "disabled:", 1);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    return true;
}

bool SetUpClientHeap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || KORVANS_UNDER_SANITIZER
    return false;
#elif defined(__GLIBC__)
    // Each setting is one call; a threshold given fixes it (the library's
    // own raising of it stops).
    const bool arena = ::mallopt(M_ARENA_MAX, 1) == 1;
    const bool mapped = ::mallopt(M_MMAP_THRESHOLD, int(kClientHeapMapThreshold)) == 1;
    const bool trimmed = ::mallopt(M_TRIM_THRESHOLD, int(kClientHeapMapThreshold)) == 1;
    return arena && mapped && trimmed;
#else
    return false;
#endif
}

StartUpWatchdog::StartUpWatchdog(double limitSeconds, Clock clock, Expiry expiry)
    : m_limit(limitSeconds), m_clock(std::move(clock)), m_expiry(std::move(expiry)), m_lastProgress(m_clock()) {}

StartUpWatchdog::~StartUpWatchdog() { Stop(); }

void StartUpWatchdog::Progress(const char* step) {
    m_lastProgress.store(m_clock());
    // Only the pointer is kept, so the text must outlive the watchdog, as a string literal does.
    if (step) m_lastStep.store(step);
}

bool StartUpWatchdog::Check() {
    if (m_stopped.load() || !(m_limit > 0.0)) return false;
    if (m_expired.load()) return true;
    const double silent = m_clock() - m_lastProgress.load();
    // With a limit of 30 and the last progress at 10, a clock of 40 is the first to expire. The
    // negated form also treats a NaN as not expired.
    if (!(silent >= m_limit)) return false;
    // When two threads get here together, the exchange lets just one of them call the expiry
    // function.
    if (m_expired.exchange(true)) return true;
    if (m_expiry) m_expiry(silent, m_lastStep.load());
    return true;
}

void StartUpWatchdog::Start(double pollSeconds, bool noted) {
    if (m_thread.joinable() || m_stopped.load() || !(m_limit > 0.0)) return;
    if (noted) g_runningWatchdog.store(this);
    const auto poll = std::chrono::duration<double>(pollSeconds > 0.0 ? pollSeconds : 1.0);
    m_thread = std::thread([this, poll] {
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stopped.load()) {
            m_wake.wait_for(lock, poll, [this] { return m_stopped.load(); });
            if (m_stopped.load()) break;
            // Released during Check, because the expiry function may call Stop, which takes the
            // same lock.
            lock.unlock();
            const bool expired = Check();
            lock.lock();
            if (expired) break;
        }
    });
}

void StartUpWatchdog::Stop() {
    StartUpWatchdog* self = this;
    g_runningWatchdog.compare_exchange_strong(self, nullptr);
    {
        // Set under the lock, so the thread cannot test m_stopped, miss the notification and then
        // sleep through another poll.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopped.store(true);
    }
    m_wake.notify_all();
    // A thread cannot join itself, which is what Stop would try when called from the expiry
    // function.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void NoteStartUpProgress(const char* step) {
    if (StartUpWatchdog* watchdog = g_runningWatchdog.load()) watchdog->Progress(step);
}

}  // namespace Platform
