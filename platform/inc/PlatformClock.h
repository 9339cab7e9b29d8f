#pragma once
// Clocks, local time and the random source. Every caller in the engine goes
// through these functions, so tests can inject time and random values.
#include <cstdint>

namespace Platform {

struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;      // 1..12
    uint16_t wDayOfWeek = 0;  // 0 = Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// Milliseconds since an arbitrary start, wrapping at 2^32 like timeGetTime.
uint32_t TickCountMs();
// The high-resolution counter and its frequency (counts per second).
int64_t PerformanceCounter();
int64_t PerformanceFrequency();
// The local wall-clock time.
SystemTime LocalTime();

// A clock that tests install in place of the real one. While installed,
// TickCountMs, PerformanceCounter (frequency 1000000), LocalTime and SleepMs
// read and advance it instead of the system.
struct TestClock {
    uint32_t tickMs = 0;
    int64_t perfCounter = 0;  // in microseconds
    SystemTime localTime{2009, 1, 4, 1, 0, 0, 0, 0};
    bool sleepAdvances = true;  // SleepMs(n) advances tickMs and perfCounter by n ms
    uint64_t sleepCalls = 0;
    void Advance(uint32_t ms) {
        tickMs += ms;
        perfCounter += int64_t(ms) * 1000;
    }
};
// Installs a test clock (nullptr restores the system clock). Not thread-safe:
// install before starting threads that read the clock.
void SetTestClock(TestClock* clock);
TestClock* GetTestClock();

// The C run-time random generator of the original: values 0..32767, seedable,
// the same sequence for the same seed.
constexpr int kRandMax = 32767;
int Rand();
void SRand(uint32_t seed);

}  // namespace Platform
