#pragma once
// Threads and synchronisation in place of the Win32 kernel objects.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform {

// A critical section: recursive, like the one it replaces (the same thread
// may enter it again).
class CriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }
    // Lockable, so std::lock_guard / std::unique_lock work.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for a scope.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~ScopedLock() { m_cs.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection& m_cs;
};

// An event object. An auto-reset event wakes one waiter and clears itself;
// a signal that arrives before anyone waits is kept, never lost.
class Event {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false)
        : m_manualReset(manualReset), m_set(initiallySet) {}
    void Set();
    void Reset();
    // Waits up to timeoutMs (negative: forever). Returns true when signalled.
    bool Wait(int64_t timeoutMs = -1);
    // Waits until ready() holds, looking again each time the event is set,
    // for at most timeoutMs; returns ready() at the end. Both waits count
    // real time, also under a test clock, so a wait for something that
    // never comes still ends.
    bool WaitUntil(uint32_t timeoutMs, const std::function<bool()>& ready);
    bool IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_manualReset;
    bool m_set;
};

// A counting semaphore with a maximum count.
class Semaphore {
public:
    Semaphore(int32_t initial, int32_t maximum) : m_count(initial), m_max(maximum) {}
    // Adds count; fails (false) when the result would pass the maximum.
    bool Release(int32_t count = 1);
    bool Wait(int64_t timeoutMs = -1);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    int32_t m_count;
    int32_t m_max;
};

// A joinable thread running a function.
class Thread {
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    bool Start(std::function<void()> body);
    void Join();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

// Sleeps the calling thread. Goes through the clock hooks (PlatformClock.h),
// so a test clock can turn sleeps into instant time steps.
void SleepMs(uint32_t ms);

// One processor hint for a thread spinning on a lock word: lets the other
// hardware thread of the core run and saves power while it waits. Does not
// sleep or yield to the scheduler.
void SpinWaitPause();

}  // namespace Platform
