/*
 * Provides events, a counting semaphore and a joinable thread on top of the standard library. In
 * the Wait methods a negative timeout means forever and 0 only tests. State changes under the
 * mutex, so a wake-up cannot fall between a waiter's test and its sleep. An event without manual
 * reset lets one waiter through per signal, and signals do not add up.
 */
#include "PlatformThread.h"

#include <chrono>

#include "PlatformClock.h"

namespace Platform {

void Event::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    if (m_manualReset)
        m_cond.notify_all();
    else
        m_cond.notify_one();
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool Event::Wait(int64_t timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_set; };
    if (timeoutMs < 0) {
        m_cond.wait(lock, ready);
    } else if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    // Cleared under the same lock that saw it set, so no second waiter can pass on this signal.
    if (!m_manualReset) m_set = false;
    return true;
}

bool Event::WaitUntil(uint32_t timeoutMs, const std::function<bool()>& ready) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    for (;;) {
        if (ready()) return true;
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        // left is cut to whole milliseconds, so with less than one remaining the condition gets
        // its last test here.
        if (left <= 0) return ready();
        Wait(left);
    }
}

bool Semaphore::Release(int32_t count) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Compared by subtraction, since m_count + count could overflow. With a maximum of 10 and
        // a count of 8, releasing 3 is refused whole, because 8 > 7.
        if (count <= 0 || m_count > m_max - count) return false;
        m_count += count;
    }
    m_cond.notify_all();
    return true;
}

bool Semaphore::Wait(int64_t timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_count > 0; };
    if (timeoutMs < 0) {
        m_cond.wait(lock, ready);
    } else if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    --m_count;
    return true;
}

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
    // A thread that has finished stays joinable until Join, so Start is refused until then.
    if (m_thread.joinable()) return false;
    try {
        m_thread = std::thread(std::move(body));
    } catch (...) {
        return false;
    }
    return true;
}

void Thread::Join() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void SpinWaitPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

void SleepMs(uint32_t ms) {
    // A true answer means that the test clock has dealt with the sleep, so no real time is spent.
    if (SleepOnTestClock(ms)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace Platform
