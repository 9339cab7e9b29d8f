#pragma once
// CManagerBase: the base of every engine and game service that lives from
// start-up to shutdown. Each manager is a singleton reached through its own
// Instance(); the manager registry (ManagerManagerer.h) initialises it when
// it is registered, ticks it on one of its timing wheels and destroys it.
#include <cstdint>

// Tick types given at registration.
enum EManagerTickType : int32_t {
    MANAGER_TICK_NONE = 0,   // never ticked
    MANAGER_TICK_10MS = 2,   // the 10 ms wheel
    MANAGER_TICK_100MS = 3,  // the 100 ms wheel
    MANAGER_TICK_1S = 4,     // the 1 s wheel
    MANAGER_TICK_10S = 5,    // the 10 s wheel
};

class CManagerBase {
public:
    virtual ~CManagerBase() = default;

    // Releases what Init built; the object itself stays allocated and may be
    // initialised again.
    virtual void Destroy() {}
    // 0 on success.
    virtual int Init() { return 0; }
    // Seconds and microseconds since this manager's previous tick (since the
    // registry was created, for the first tick).
    virtual void Tick(double elapsedSeconds, int32_t elapsedMicroseconds) = 0;

    // Scheduling state. The registry and its wheels own these; managers only
    // read them.
    int32_t m_nTickType = MANAGER_TICK_NONE;
    uint32_t m_dwDuePos = 0;          // wheel position at which the manager is next due
    uint32_t m_dwInterval = 0;        // wheel steps between two ticks, 0..99 (0: one full turn)
    uint32_t m_dwBucketIndex = 0;     // index inside its bucket, for removal
    double m_dLastTickTime = 0.0;     // registry's accumulated seconds at the last tick
    uint32_t m_dwLastTickSeconds = 0; // registry's whole seconds at the last tick
    uint32_t m_dwLastTickMicro = 0;   // registry's microsecond remainder at the last tick
};
