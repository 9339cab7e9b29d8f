#pragma once
// Clocks, local time and the random source. Every caller in the engine and
// the transport goes through these functions, so tests can inject time and
// random values.
#include <atomic>
#include <cstdint>
#include <mutex>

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
//
// Threads: any thread may read the installed clock while the test moves it
// (the network thread, the loader threads, the log writer). The counters
// are atomics and the local time sits behind a lock, so every read sees
// whole values; Advance moves the two counters one after the other, so a
// reader between the two steps may see the tick moved and the counter not
// yet.
struct TestClock {
    std::atomic<uint32_t> tickMs{0};
    std::atomic<int64_t> perfCounter{0};  // in microseconds
    std::atomic<bool> sleepAdvances{true};  // SleepMs(n) advances tickMs and perfCounter by n ms
    std::atomic<uint64_t> sleepCalls{0};

    void Advance(uint32_t ms) {
        tickMs.fetch_add(ms);
        perfCounter.fetch_add(int64_t(ms) * 1000);
    }
    void SetLocalTime(const SystemTime& time) {
        std::lock_guard<std::mutex> lock(m_LocalTimeLock);
        m_LocalTime = time;
    }
    SystemTime GetLocalTime() const {
        std::lock_guard<std::mutex> lock(m_LocalTimeLock);
        return m_LocalTime;
    }

private:
    mutable std::mutex m_LocalTimeLock;
    SystemTime m_LocalTime{2009, 1, 4, 1, 0, 0, 0, 0};
};

// Installs a test clock (nullptr restores the system clock). Safe while
// other threads read the clock: a reader sees either the old clock or the
// new one, and SetTestClock returns only once no reader still uses the
// clock it replaced, so the caller may destroy that clock right away.
void SetTestClock(TestClock* clock);
// The installed test clock, or nullptr. Only the thread that installed it
// (the test) should keep the pointer.
TestClock* GetTestClock();
// The sleep hook of SleepMs: with a test clock installed, counts the sleep,
// advances the clock by ms when its sleeps advance, and answers true (the
// caller does not sleep); without one answers false.
bool SleepOnTestClock(uint32_t ms);

// The C run-time's random generator: values 0..32767, seedable, the same
// sequence for the same seed.
constexpr int kRandMax = 32767;
int Rand();
void SRand(uint32_t seed);

}  // namespace Platform
