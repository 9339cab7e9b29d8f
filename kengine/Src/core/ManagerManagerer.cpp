#include "core/ManagerManagerer.h"

#include <limits>

#include "core/FileReadStops.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformClock.h"

// ------------------------------------------------------------ CManagerTimer

int CManagerTimer::InsertNewManager(CManagerBase* manager, uint32_t interval) {
    K_GUARD_BEGIN
    if (!manager || interval > kMaxInterval) return -1;
    manager->m_dwInterval = interval;
    // A bucket is examined only after the position has moved onto it, so an
    // interval of k comes due after exactly k steps, and 0 after a full turn.
    manager->m_dwDuePos = m_dwPosition + interval;
    CManagerList& bucket = m_Buckets[manager->m_dwDuePos % kBucketCount];
    manager->m_dwBucketIndex = uint32_t(bucket.Count());
    bucket.PushBack(manager);
    return 0;
    K_GUARD_END(u"CManagerTimer::InsertNewManager")
}

int CManagerTimer::DeleteItem(CManagerBase* manager) {
    K_GUARD_BEGIN
    if (!manager) return -1;
    CManagerList& bucket = m_Buckets[manager->m_dwDuePos % kBucketCount];
    const uint32_t index = manager->m_dwBucketIndex;
    // Only live entries count: a slot past the count is left over from a
    // bucket that was emptied.
    if (index >= uint32_t(bucket.Count()) || bucket[int32_t(index)] != manager) return -1;
    bucket[int32_t(index)] = nullptr;
    return 0;
    K_GUARD_END(u"CManagerTimer::DeleteItem")
}

int CManagerTimer::GetTimeOutManager(uint32_t steps, KVector<CManagerBase*>& out) {
    K_GUARD_BEGIN
    m_Seen.Clear();
    m_ReArm.Empty();

    // Managers are filed again only after all steps, so once every bucket has
    // been passed the remaining steps of a long frame find nothing: they only
    // move the position.
    const uint32_t visit = steps < kBucketCount ? steps : kBucketCount;
    for (uint32_t s = 0; s < visit; ++s) {
        ++m_dwPosition;
        CManagerList& bucket = m_Buckets[m_dwPosition % kBucketCount];
        for (int32_t i = 0; i < bucket.Count(); ++i) {
            CManagerBase* manager = bucket[i];
            if (!manager) continue;
            if (!m_Seen.InsertUnique(manager, 0).inserted) continue;
            out.PushBack(manager);
            m_ReArm.PushBack(manager);
        }
        bucket.Empty();
    }
    m_dwPosition += steps - visit;

    // A slow frame ticks each due manager once and re-arms it from where the
    // wheel now stands; missed ticks are not caught up.
    for (int32_t i = 0; i < m_ReArm.Count(); ++i) InsertNewManager(m_ReArm[i], m_ReArm[i]->m_dwInterval);
    return 0;
    K_GUARD_END(u"CManagerTimer::GetTimeOutManager")
}

void CManagerTimer::Destroy() {
    K_GUARD_BEGIN
    m_Seen.Clear();
    for (CManagerList& bucket : m_Buckets) bucket.Empty();
    K_GUARD_END(u"CManagerTimer::Destroy")
}

// -------------------------------------------------------- CManagerManagerer

CManagerManagerer::CManagerManagerer() {
    for (CManagerTimer*& timer : m_pTimers) timer = new CManagerTimer;
}

CManagerManagerer::~CManagerManagerer() {
    for (CManagerTimer*& timer : m_pTimers) {
        delete timer;
        timer = nullptr;
    }
}

CManagerTimer* CManagerManagerer::GetTimer(int32_t tickType) const {
    if (tickType < MANAGER_TICK_10MS || tickType > MANAGER_TICK_10S) return nullptr;
    return m_pTimers[tickType - MANAGER_TICK_10MS];
}

int CManagerManagerer::AddAndInitManager(CManagerBase* manager, int flag, int32_t tickType, uint32_t interval) {
    K_GUARD_BEGIN
    if (!manager) return -1;
    for (CManagerBase* registered : m_vecManagers)
        if (registered == manager) return -1;
    // The flag marks a manager that must be ticked: an interval of 0 would
    // leave it a whole turn of its wheel between ticks.
    if (flag && interval == 0) return -1;

    const uint32_t before = Platform::TickCountMs();
    // A manager whose tables are damaged fails here: the last file its Init
    // read is named with where the reading stopped.
    const uint64_t reads = FileReadSerial();
    auto nameFiles = [this, reads] {
        KBasicString step;
        step.sprintf(u"AddAndInitManager Index[%d] Init", m_vecManagers.Count());
        LogFileReadStopSince(reads, step.c_str(), kLogCategory);
    };
    int initialised = -1;
    try {
        initialised = manager->Init();
    } catch (...) {
        // A fatal error raised on a table ends the program: its files are
        // named first.
        nameFiles();
        throw;
    }
    if (initialised != 0) {
        nameFiles();
        return -1;
    }
    const uint32_t after = Platform::TickCountMs();
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"AddAndInitManager Index[%d] Init time[%d]\n", m_vecManagers.Count(),
                                        int32_t(after - before));

    m_vecManagers.PushBack(manager);
    manager->m_nTickType = tickType;
    // A manager re-registered within this registry keeps its last tick, so
    // its next tick still measures the true gap. One whose last tick lies
    // ahead of this registry's clock was ticked by an earlier registry: it
    // starts over from this registry's creation instead of seeing a negative
    // elapsed time.
    if (manager->m_dwLastTickSeconds > m_dwWholeSeconds ||
        (manager->m_dwLastTickSeconds == m_dwWholeSeconds && manager->m_dwLastTickMicro > m_dwRemainMicro)) {
        manager->m_dLastTickTime = 0.0;
        manager->m_dwLastTickSeconds = 0;
        manager->m_dwLastTickMicro = 0;
    }

    if (tickType == MANAGER_TICK_NONE) return 0;
    if (CManagerTimer* timer = GetTimer(tickType)) {
        timer->InsertNewManager(manager, interval);
        return 0;
    }
    // Any other tick type: reported as a failure, although the manager has
    // been initialised and stays registered (it is destroyed with the rest).
    return -1;
    K_GUARD_END(u"CManagerManagerer::AddAndInitManager")
}

int32_t CManagerManagerer::FindManager(const CManagerBase* manager) const {
    for (int32_t i = 0; i < m_vecManagers.Count(); ++i)
        if (m_vecManagers[i] == manager) return i;
    return -1;
}

bool CManagerManagerer::IsManagerRegistered(const CManagerBase* manager) const { return FindManager(manager) >= 0; }

int CManagerManagerer::DelAndDestroyManager(CManagerBase* manager) {
    K_GUARD_BEGIN
    const int32_t found = FindManager(manager);
    if (found < 0) return -1;
    m_vecManagers.EraseAt(found);

    int result = 0;
    if (CManagerTimer* timer = GetTimer(manager->m_nTickType)) result = timer->DeleteItem(manager);
    manager->Destroy();
    return result;
    K_GUARD_END(u"CManagerManagerer::DelAndDestroyManager")
}

void CManagerManagerer::DestroyAllManager() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    CManagerManagerer* self = Instance();

    for (int32_t i = self->m_vecManagers.Count() - 1; i >= 0; --i) self->m_vecManagers[i]->Destroy();
    self->m_vecManagers.Resize(0);

    for (CManagerTimer*& timer : self->m_pTimers) {
        timer->Destroy();
        delete timer;
        timer = nullptr;
    }
    DestroyInstance();
    K_GUARD_END(u"CManagerManagerer::DestroyAllManager")
}

int CManagerManagerer::TickTimeOutManager(double deltaSeconds, uint32_t deltaMicroseconds) {
    K_GUARD_BEGIN
    if (deltaMicroseconds == 0) return 0;

    m_dAccumSeconds += deltaSeconds;
    // 64 bits: a remainder near a second plus a delta near 2^32 would wrap.
    const uint64_t r = m_dwRemainMicro;
    const uint64_t a = r + deltaMicroseconds;
    const uint64_t c = a / 1000000;

    // Steps of each wheel, all from the counters as they stood before this
    // call: the number of boundaries of its resolution the time has crossed.
    const uint64_t whole = m_dwWholeSeconds;
    const uint64_t steps[kWheelCount] = {
        a / 10000 - r / 10000,
        a / 100000 - r / 100000,
        c,
        (whole + c) / 10 - whole / 10,
    };

    m_dwRemainMicro = uint32_t(c == 0 ? a : a - c * 1000000);
    m_dwWholeSeconds = uint32_t(whole + c);

    m_DueList.Empty();
    for (int w = 0; w < kWheelCount; ++w) {
        if (steps[w] == 0) continue;
        const uint32_t n = steps[w] > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                           : uint32_t(steps[w]);
        m_pTimers[w]->GetTimeOutManager(n, m_DueList);
    }

    for (int32_t i = 0; i < m_DueList.Count(); ++i) {
        CManagerBase* manager = m_DueList[i];
        const double elapsedSeconds = m_dAccumSeconds - manager->m_dLastTickTime;
        // Measured from the manager's own previous tick, so it sees the true
        // time between its ticks however the frames fell. A gap beyond the
        // 32-bit range (about 35 minutes) saturates rather than turn negative.
        const int64_t micro = (int64_t(m_dwWholeSeconds) - int64_t(manager->m_dwLastTickSeconds)) * 1000000 +
                              int64_t(m_dwRemainMicro) - int64_t(manager->m_dwLastTickMicro);
        const int32_t elapsedMicro = micro > std::numeric_limits<int32_t>::max()   ? std::numeric_limits<int32_t>::max()
                                     : micro < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                                                   : int32_t(micro);
        manager->Tick(elapsedSeconds, elapsedMicro);
        manager->m_dLastTickTime = m_dAccumSeconds;
        manager->m_dwLastTickSeconds = m_dwWholeSeconds;
        manager->m_dwLastTickMicro = m_dwRemainMicro;
    }
    return 0;
    K_GUARD_END(u"CManagerManagerer::TickTimeOutManager")
}
