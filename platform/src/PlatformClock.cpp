#include "PlatformClock.h"

#include <chrono>
#include <ctime>
#include <shared_mutex>

namespace Platform {
namespace {

// The installed test clock. Readers hold the lock shared while they use the
// clock, and SetTestClock takes it exclusively, so a clock is never read
// after its test uninstalled it. The pointer is also atomic so the common
// case (no test clock) reads the system clock without touching the lock.
std::atomic<TestClock*> g_testClock{nullptr};
std::shared_mutex g_testClockLock;
const auto g_start = std::chrono::steady_clock::now();
uint32_t g_randState = 1;

// Runs read(clock) on the installed test clock under the shared lock; false
// when none is installed.
template <class Read>
bool WithTestClock(Read read) {
    if (!g_testClock.load()) return false;
    std::shared_lock<std::shared_mutex> lock(g_testClockLock);
    TestClock* c = g_testClock.load();
    if (!c) return false;
    read(*c);
    return true;
}

}  // namespace

void SetTestClock(TestClock* clock) {
    std::unique_lock<std::shared_mutex> lock(g_testClockLock);
    g_testClock.store(clock);
}

TestClock* GetTestClock() { return g_testClock.load(); }

bool SleepOnTestClock(uint32_t ms) {
    return WithTestClock([ms](TestClock& c) {
        c.sleepCalls.fetch_add(1);
        if (c.sleepAdvances.load()) c.Advance(ms);
    });
}

uint32_t TickCountMs() {
    uint32_t tick = 0;
    if (WithTestClock([&tick](TestClock& c) { tick = c.tickMs.load(); })) return tick;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count();
    return uint32_t(uint64_t(ms));
}

int64_t PerformanceCounter() {
    int64_t counter = 0;
    if (WithTestClock([&counter](TestClock& c) { counter = c.perfCounter.load(); })) return counter;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t PerformanceFrequency() { return 1000000; }

SystemTime LocalTime() {
    SystemTime st;
    if (WithTestClock([&st](TestClock& c) { st = c.GetLocalTime(); })) return st;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    st.wYear = uint16_t(tmv.tm_year + 1900);
    st.wMonth = uint16_t(tmv.tm_mon + 1);
    st.wDayOfWeek = uint16_t(tmv.tm_wday);
    st.wDay = uint16_t(tmv.tm_mday);
    st.wHour = uint16_t(tmv.tm_hour);
    st.wMinute = uint16_t(tmv.tm_min);
    st.wSecond = uint16_t(tmv.tm_sec);
    st.wMilliseconds = uint16_t(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return st;
}

// The linear congruential generator of the C run-time.
int Rand() {
    g_randState = g_randState * 214013u + 2531011u;
    return int((g_randState >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { g_randState = seed; }

}  // namespace Platform
