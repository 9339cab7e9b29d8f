#include "PlatformClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Platform {
namespace {
std::atomic<TestClock*> g_testClock{nullptr};
const auto g_start = std::chrono::steady_clock::now();
uint32_t g_randState = 1;
}  // namespace

void SetTestClock(TestClock* clock) { g_testClock.store(clock); }
TestClock* GetTestClock() { return g_testClock.load(); }

uint32_t TickCountMs() {
    if (TestClock* c = GetTestClock()) return c->tickMs;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count();
    return uint32_t(uint64_t(ms));
}

int64_t PerformanceCounter() {
    if (TestClock* c = GetTestClock()) return c->perfCounter;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t PerformanceFrequency() { return 1000000; }

SystemTime LocalTime() {
    if (TestClock* c = GetTestClock()) return c->localTime;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    SystemTime st;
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

// The linear congruential generator of the original C run-time.
int Rand() {
    g_randState = g_randState * 214013u + 2531011u;
    return int((g_randState >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { g_randState = seed; }

}  // namespace Platform
