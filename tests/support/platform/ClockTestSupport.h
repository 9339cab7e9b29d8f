#pragma once
// The platform clock under a test's control:
//
//     PlatformClockScope clock;     // Platform::TickCountMs and friends read it
//     clock.AdvanceMs(51);          // other threads see the move at once
//
// It installs its own Platform::TestClock for its lifetime and puts back the
// clock that was installed before. Declare it before any object whose
// threads read the clock (a message service), so it is installed before
// they start and removed after they end.
#include <cstdint>

#include "PlatformClock.h"

class PlatformClockScope {
public:
    PlatformClockScope() : m_pPrevious(Platform::GetTestClock()) { Platform::SetTestClock(&m_Clock); }
    ~PlatformClockScope() { Platform::SetTestClock(m_pPrevious); }
    PlatformClockScope(const PlatformClockScope&) = delete;
    PlatformClockScope& operator=(const PlatformClockScope&) = delete;

    void AdvanceMs(uint32_t ms) { m_Clock.Advance(ms); }
    Platform::TestClock& Clock() { return m_Clock; }

private:
    Platform::TestClock m_Clock;
    Platform::TestClock* m_pPrevious;
};
