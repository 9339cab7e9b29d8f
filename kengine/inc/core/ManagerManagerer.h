#pragma once
// The manager registry and its timing wheels.
//
// CManagerManagerer initialises each manager as it is registered, keeps the
// order of registration so that shutdown runs in reverse, and drives the
// periodic ticks through four wheels of 128 buckets, one per resolution:
// 10 ms, 100 ms, 1 s and 10 s. The engine advances the wheels once per frame
// with the frame's delta time; every manager that comes due is ticked once,
// with the true time since its own previous tick.
//
// Main thread only; nothing is locked.
#include <cstdint>

#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

// A list of managers that keeps its storage when emptied: the wheels empty
// their buckets and lists every step and fill them again.
class CManagerList : public KVector<CManagerBase*> {
public:
    void Empty() { mCount = 0; }
    // Storage for at least n entries; the entries stay as they are.
    void Reserve(int32_t n) {
        if (n <= mArraySize) return;
        const int32_t count = mCount;
        Resize(n);
        mCount = count;
    }
    int32_t Capacity() const { return mArraySize; }
};

// One timing wheel.
class CManagerTimer {
public:
    static constexpr uint32_t kBucketCount = 128;
    static constexpr uint32_t kMaxInterval = 99;
    // Entries every bucket holds from the start. A bucket keeps its storage
    // when emptied; made on a bucket's first use instead, the storage of the
    // slow wheels' buckets came one by one over the first half hour of play
    // (the 10 s wheel reaches its last bucket after 21 minutes), a creep of
    // blocks in use that never stopped looking like a leak.
    static constexpr int32_t kBucketReserve = 16;

    CManagerTimer() {
        for (CManagerList& bucket : m_Buckets) bucket.Reserve(kBucketReserve);
    }

    // Files the manager to come due after `interval` steps (0: after a full
    // turn). -1 for a null manager or an interval of 100 or more.
    int InsertNewManager(CManagerBase* manager, uint32_t interval);
    // Clears the manager's entry in its bucket. -1 when it is not there.
    int DeleteItem(CManagerBase* manager);
    // Advances the wheel by `steps` and appends every manager that came due
    // to `out`, each once, then files them again from the position reached.
    int GetTimeOutManager(uint32_t steps, KVector<CManagerBase*>& out);
    // Empties the seen set and every bucket.
    void Destroy();

    uint32_t m_dwPosition = 0;  // steps since construction, never wrapped
    CManagerList m_Buckets[kBucketCount];
    CManagerList m_ReArm;
    KHashMap<CManagerBase*, int32_t> m_Seen;
};

class CManagerManagerer : public KSingleton<CManagerManagerer> {
    friend class KSingleton<CManagerManagerer>;

public:
    static constexpr int kWheelCount = 4;

    CManagerManagerer();
    ~CManagerManagerer();
    CManagerManagerer(const CManagerManagerer&) = delete;
    CManagerManagerer& operator=(const CManagerManagerer&) = delete;

    // Initialises and registers a manager. With the flag set the manager must
    // be ticked, so an interval of 0 is refused. 0 when the manager was
    // initialised and registered; -1 otherwise. A tick type other than 0 and
    // 2..5 also answers -1, though the manager is then initialised and stays
    // registered (and is destroyed with the others).
    int AddAndInitManager(CManagerBase* manager, int flag, int32_t tickType, uint32_t interval);
    // The manager's place in the registration order, or -1.
    int32_t FindManager(const CManagerBase* manager) const;
    // Whether the manager is registered.
    bool IsManagerRegistered(const CManagerBase* manager) const;
    // Unregisters and destroys one manager (it is not deleted). 0 or -1.
    int DelAndDestroyManager(CManagerBase* manager);
    // Destroys every manager in reverse order of registration (none is
    // deleted), then the wheels and the registry itself; a later Instance()
    // makes a fresh, empty registry. Does nothing when there is no registry.
    static void DestroyAllManager();
    // Advances the wheels by one frame's time and ticks every manager that
    // came due. Always 0.
    int TickTimeOutManager(double deltaSeconds, uint32_t deltaMicroseconds);

    // The wheel of a tick type (2..5), else null.
    CManagerTimer* GetTimer(int32_t tickType) const;

    KVector<CManagerBase*> m_vecManagers;   // in registration order
    CManagerTimer* m_pTimers[kWheelCount];  // tick types 2, 3, 4, 5
    double m_dAccumSeconds = 0.0;           // sum of all delta seconds
    uint32_t m_dwWholeSeconds = 0;          // whole seconds counted from the microseconds
    uint32_t m_dwRemainMicro = 0;           // 0..999 999
    CManagerList m_DueList;                 // managers due in the current call
};
