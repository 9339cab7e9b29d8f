#include "core/KMemory.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>

#include "PlatformPath.h"
#include "PlatformThread.h"

// Nothing in this file may use operator new while a pool's lock is held: the
// global operator new takes the process-wide lock, which is not recursive.
// The pool's own bookkeeping comes from malloc.

namespace {

using SBlockHeader = KMemoryPool::SBlockHeader;
using SChunkRecord = KMemoryPool::SChunkRecord;
using STreeNode = KMemoryPool::STreeNode;

constexpr size_t kHeader = KMemoryPool::kBlockHeaderSize;
constexpr size_t kRecord = KMemoryPool::kChunkRecordSize;

// A block's state is read by the lock holder when the block is a neighbour
// of one it frees, while the thread that owns the block may be moving it
// between its cache and use without the lock. Those two accesses are atomic;
// every other header field is touched only by the block's owner or under the
// lock.
uint32_t LoadState(const SBlockHeader* pBlock) {
    return std::atomic_ref<uint32_t>(const_cast<SBlockHeader*>(pBlock)->nState).load(std::memory_order_relaxed);
}
void StoreState(SBlockHeader* pBlock, uint32_t state) {
    std::atomic_ref<uint32_t>(pBlock->nState).store(state, std::memory_order_relaxed);
}

SBlockHeader* HeaderOf(const void* pMemory) {
    return const_cast<SBlockHeader*>(static_cast<const SBlockHeader*>(pMemory) - 1);
}

void* PayloadOf(SBlockHeader* pBlock) { return pBlock + 1; }

bool InUseState(uint32_t state) { return state == KMemoryPool::kStateUsed || state == KMemoryPool::kStateArray; }
bool InUse(const SBlockHeader* pBlock) { return InUseState(LoadState(pBlock)); }
bool IsFree(const SBlockHeader* pBlock) { return LoadState(pBlock) == KMemoryPool::kStateFree; }

size_t RoundToGranule(size_t n) { return (n + KMemoryPool::kGranule - 1) & ~(KMemoryPool::kGranule - 1); }

char* ChunkEnd(const SChunkRecord* pChunk) {
    return const_cast<char*>(reinterpret_cast<const char*>(pChunk)) + pChunk->nTotalSize;
}

// ---------------------------------------------------------------------------
// Thread caches (process-wide pool only)
//
// Size classes: every granule size up to 1 KB, then eight classes per
// doubling up to the pool limit. A cached block sits in the class whose size
// it covers (rounded down), a request takes from the class that covers it
// (rounded up), so any block of the class serves any request of the class.
// Blocks above 1 KB that the cache gets from the pool are cut at their
// class's size, so they return to the class they were asked for.

constexpr unsigned kExactClasses = 64;   // 16 .. 1024 bytes
constexpr unsigned kStepsPerDoubling = 8;
constexpr unsigned kClassCount = kExactClasses + 6 * kStepsPerDoubling;  // up to 65536
constexpr size_t kExactLimit = kExactClasses * KMemoryPool::kGranule;
constexpr size_t kBinBytes = 512 * 1024;          // a class holds about this much
constexpr uint32_t kBinMinBlocks = 8;
constexpr uint32_t kBinMaxBlocks = 64;
constexpr size_t kThreadCacheBytes = 8 * 1024 * 1024;  // beyond this every class is halved
constexpr uint32_t kSerialBatch = 256;

static_assert(kExactLimit << 6 == KMemoryPool::kPoolLimit, "six doublings from 1 KB reach the pool limit");

constexpr size_t ClassSize(unsigned c) {
    if (c < kExactClasses) return (c + 1) * KMemoryPool::kGranule;
    const unsigned k = (c - kExactClasses) / kStepsPerDoubling;
    const unsigned j = (c - kExactClasses) % kStepsPerDoubling + 1;
    const size_t base = kExactLimit << k;
    return base + j * (base / kStepsPerDoubling);
}

// The class a request of g bytes (a granule multiple) takes from.
unsigned ClassOfRequest(size_t g) {
    if (g <= kExactLimit) return static_cast<unsigned>(g / KMemoryPool::kGranule - 1);
    const unsigned b = static_cast<unsigned>(std::bit_width(g - 1) - 1);  // 2^b < g <= 2^(b+1)
    const size_t base = size_t(1) << b;
    const size_t step = base / kStepsPerDoubling;
    const unsigned j = static_cast<unsigned>((g - base + step - 1) / step);  // 1 .. 8
    return kExactClasses + (b - 10) * kStepsPerDoubling + j - 1;
}

// The class a block of s bytes serves: the largest whose size it covers.
unsigned ClassOfBlock(size_t s) {
    if (s <= kExactLimit) return static_cast<unsigned>(s / KMemoryPool::kGranule - 1);
    if (s >= KMemoryPool::kPoolLimit) return kClassCount - 1;
    const unsigned b = static_cast<unsigned>(std::bit_width(s) - 1);  // 2^b <= s < 2^(b+1)
    const size_t base = size_t(1) << b;
    const unsigned j = static_cast<unsigned>((s - base) / (base / kStepsPerDoubling));  // 0 .. 7
    if (j == 0) return kExactClasses + (b - 10) * kStepsPerDoubling - 1;
    return kExactClasses + (b - 10) * kStepsPerDoubling + j - 1;
}

constexpr uint32_t BinCapacity(unsigned c) {
    const size_t n = kBinBytes / ClassSize(c);
    return n < kBinMinBlocks ? kBinMinBlocks : (n > kBinMaxBlocks ? kBinMaxBlocks : static_cast<uint32_t>(n));
}

// Blocks taken from the pool per miss: a quarter of the class's capacity.
constexpr uint32_t RefillCount(unsigned c) { return BinCapacity(c) / 4; }

enum : uint8_t { kCacheUnused = 0, kCacheActive = 1, kCacheGone = 2 };

// A class's cached blocks, oldest first, linked through pListNext: like the
// pool's lists, a cache hands out blocks of a class in the order they came.
struct SCacheBin {
    SBlockHeader* pHead;
    SBlockHeader* pTail;
    uint32_t nCount;
};

void PushBack(SCacheBin& bin, SBlockHeader* pBlock) {
    pBlock->pListNext = nullptr;
    if (bin.pTail)
        bin.pTail->pListNext = pBlock;
    else
        bin.pHead = pBlock;
    bin.pTail = pBlock;
    ++bin.nCount;
}

// Trivially destructible, so it stays readable while the thread's other
// thread-local objects are destroyed; the reaper below empties it.
struct SThreadCache {
    uint8_t nState;
    uint32_t nSerialNext;
    uint32_t nSerialEnd;
    size_t nCachedBytes;
    // This thread's changes to the totals. Only the thread writes them
    // (plain loads and stores, no read-modify-write); readers of the totals
    // add every registered thread's figures under the registry's lock.
    std::atomic<int64_t> nSize;
    std::atomic<int32_t> nCount;
    SThreadCache* pNextThread;  // registry of the threads with a cache
    SThreadCache* pPrevThread;
    SCacheBin aBins[kClassCount];
};

constinit thread_local SThreadCache t_cache{};

// The threads whose caches are active, for the readers of the totals. A
// thread joins on its first call and leaves when its cache is given back at
// its end.
constinit KMemoryPool::CLock g_threadsLock;
constinit SThreadCache* g_pThreads = nullptr;
// Figures of the threads that have left (guarded by the registry's lock).
constinit int64_t g_nRetiredSize = 0;
constinit int32_t g_nRetiredCount = 0;

// The calling thread leaves the registry: its figures move to the retired
// ones in the same step, so no reader sees them twice or not at all.
void RetireThread(SThreadCache& c) {
    std::lock_guard<KMemoryPool::CLock> lock(g_threadsLock);
    g_nRetiredSize += c.nSize.load(std::memory_order_relaxed);
    g_nRetiredCount += c.nCount.load(std::memory_order_relaxed);
    c.nSize.store(0, std::memory_order_relaxed);
    c.nCount.store(0, std::memory_order_relaxed);
    if (c.pPrevThread)
        c.pPrevThread->pNextThread = c.pNextThread;
    else
        g_pThreads = c.pNextThread;
    if (c.pNextThread) c.pNextThread->pPrevThread = c.pPrevThread;
    c.pNextThread = c.pPrevThread = nullptr;
}

void AddOwn(std::atomic<int64_t>& n, int64_t d) { n.store(n.load(std::memory_order_relaxed) + d, std::memory_order_relaxed); }
void AddOwn(std::atomic<int32_t>& n, int32_t d) { n.store(n.load(std::memory_order_relaxed) + d, std::memory_order_relaxed); }

// Its destructor runs when the thread ends and gives the cache back.
struct SThreadCacheReaper {
    bool bArmed = false;
    ~SThreadCacheReaper();
};
thread_local SThreadCacheReaper t_reaper;

}  // namespace

KMemoryPool::~KMemoryPool() { ReleaseAll(); }

void KMemoryPool::CLock::LockContended() noexcept {
    constexpr int kSpins = 64;
    constexpr int kYields = 32;
    for (int i = 0; i < kSpins + kYields; ++i) {
        if (i < kSpins)
            Platform::SpinWaitPause();
        else
            std::this_thread::yield();
        uint32_t expected = kFree;
        if (m_nState.load(std::memory_order_relaxed) == kFree &&
            m_nState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire))
            return;
    }
    // Sleep until woken; whoever gets the lock this way marks it as having
    // sleepers, so its unlock wakes the next one.
    while (m_nState.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree)
        m_nState.wait(kHeldWithSleepers, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Totals and serial numbers

namespace {
// The calling thread's cache, when it is in use or can be started.
SThreadCache* UsableCache() {
    SThreadCache& c = t_cache;
    if (c.nState == kCacheActive) [[likely]]
        return &c;
    if (c.nState == kCacheGone) return nullptr;
    // First use on this thread: arm the reaper (its registration takes C-heap
    // memory, never operator new), join the registry and start the cache.
    t_reaper.bArmed = true;
    {
        std::lock_guard<KMemoryPool::CLock> lock(g_threadsLock);
        c.pPrevThread = nullptr;
        c.pNextThread = g_pThreads;
        if (g_pThreads) g_pThreads->pPrevThread = &c;
        g_pThreads = &c;
    }
    c.nState = kCacheActive;
    return &c;
}
}  // namespace

void KMemoryPool::AddTotals(int64_t nSize, int32_t nCount) {
    if (m_bThreadCaches && t_cache.nState == kCacheActive) {
        AddOwn(t_cache.nSize, nSize);
        AddOwn(t_cache.nCount, nCount);
        return;
    }
    m_nAllocSize.fetch_add(nSize, std::memory_order_relaxed);
    m_nAllocCount.fetch_add(nCount, std::memory_order_relaxed);
}

int64_t KMemoryPool::GetAllocSize() const {
    if (!m_bThreadCaches) return m_nAllocSize.load(std::memory_order_relaxed);
    std::lock_guard<CLock> lock(g_threadsLock);
    int64_t n = m_nAllocSize.load(std::memory_order_relaxed) + g_nRetiredSize;
    for (const SThreadCache* p = g_pThreads; p; p = p->pNextThread) n += p->nSize.load(std::memory_order_relaxed);
    return n;
}

int32_t KMemoryPool::GetAllocCount() const {
    if (!m_bThreadCaches) return m_nAllocCount.load(std::memory_order_relaxed);
    std::lock_guard<CLock> lock(g_threadsLock);
    int32_t n = m_nAllocCount.load(std::memory_order_relaxed) + g_nRetiredCount;
    for (const SThreadCache* p = g_pThreads; p; p = p->pNextThread) n += p->nCount.load(std::memory_order_relaxed);
    return n;
}

// Serial numbers: a pool without caches counts one by one; with caches a
// thread reserves a batch at a time, so they are unique and increase on each
// thread.
int32_t KMemoryPool::NextSerial() {
    if (m_bThreadCaches && t_cache.nState == kCacheActive) {
        SThreadCache& c = t_cache;
        if (c.nSerialNext == c.nSerialEnd) [[unlikely]] {
            c.nSerialNext = m_nNextSerial.fetch_add(kSerialBatch, std::memory_order_relaxed);
            c.nSerialEnd = c.nSerialNext + kSerialBatch;
        }
        return static_cast<int32_t>(c.nSerialNext++);
    }
    return static_cast<int32_t>(m_nNextSerial.fetch_add(1, std::memory_order_relaxed));
}

// ---------------------------------------------------------------------------
// Locked entry points

// Large blocks call the C heap outside the lock: its mmap and munmap calls
// would otherwise hold up every other thread's small allocations.
void* KMemoryPool::Alloc(size_t nBytes, bool bArray) {
    if (nBytes == 0) return nullptr;
    if (nBytes > kPoolLimit) {
        if (m_bThreadCaches) UsableCache();  // the totals and serials go through it
        return AllocLarge(nBytes, bArray);
    }
    if (m_bThreadCaches && UsableCache() && !m_bReleased.load(std::memory_order_relaxed))
        return CachedAlloc(nBytes, bArray);
    std::lock_guard<CLock> lock(m_lock);
    return AllocUnlocked(nBytes, bArray);
}

void KMemoryPool::Free(void* pMemory) {
    if (!pMemory || m_bReleased.load(std::memory_order_relaxed)) return;
    // The caller owns a block in use, so its state and size are stable.
    SBlockHeader* pBlock = HeaderOf(pMemory);
    if (!InUse(pBlock)) return;
    if (pBlock->nRequested > kPoolLimit) {
        if (m_bThreadCaches) UsableCache();
        FreeLarge(pMemory);
        return;
    }
    if (m_bThreadCaches && UsableCache() && CachedFree(pBlock)) return;
    std::lock_guard<CLock> lock(m_lock);
    FreeUnlocked(pMemory);
}

void* KMemoryPool::Realloc(void* pMemory, size_t nBytes) {
    if (m_bThreadCaches) UsableCache();
    std::lock_guard<CLock> lock(m_lock);
    return ReallocUnlocked(pMemory, nBytes);
}

void* KMemoryPool::AllocAligned(size_t nBytes, size_t nAlign, bool bArray) {
    if (nAlign <= kGranule) return Alloc(nBytes, bArray);
    if ((nAlign & (nAlign - 1)) != 0 || nBytes > SIZE_MAX - nAlign) return nullptr;
    char* pBlock = static_cast<char*>(Alloc(nBytes + nAlign, bArray));
    if (!pBlock) return nullptr;
    // The block is 16-byte aligned and the alignment a larger power of two, so
    // the aligned pointer lies 16 to nAlign bytes in: room for the block's
    // own address just below it, and nBytes still fit behind it.
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(pBlock) + nAlign) & ~(uintptr_t(nAlign) - 1);
    void* pAligned = reinterpret_cast<void*>(aligned);
    static_cast<void**>(pAligned)[-1] = pBlock;
    return pAligned;
}

void KMemoryPool::FreeAligned(void* pMemory, size_t nAlign) {
    if (!pMemory) return;
    if (nAlign <= kGranule) {
        Free(pMemory);
        return;
    }
    Free(static_cast<void**>(pMemory)[-1]);
}

void KMemoryPool::SetShutdownOptions(bool bWriteLeakReport, bool bFreeChunks, const char* szReportName) {
    std::lock_guard<CLock> lock(m_lock);
    m_bWriteLeakReport = bWriteLeakReport;
    m_bFreeChunks = bFreeChunks;
    if (szReportName) {
        size_t i = 0;
        for (; i < kReportNameMax && szReportName[i]; ++i) m_szReportName[i] = szReportName[i];
        m_szReportName[i] = '\0';
    }
}

// ---------------------------------------------------------------------------
// The thread cache

void* KMemoryPool::CachedAlloc(size_t nBytes, bool bArray) {
    SThreadCache& c = t_cache;
    const unsigned cls = ClassOfRequest(RoundToGranule(nBytes));
    SCacheBin& bin = c.aBins[cls];
    SBlockHeader* pBlock = bin.pHead;
    if (pBlock) {
        bin.pHead = pBlock->pListNext;
        if (!bin.pHead) bin.pTail = nullptr;
        // A class hands out its oldest block, whose header has long left the
        // processor's cache: the next one's is asked for now, so the next
        // request of the class finds it there (its link and the header this
        // call writes are on that line).
        else __builtin_prefetch(bin.pHead, 1);
        --bin.nCount;
        c.nCachedBytes -= pBlock->nSize;
    } else {
        pBlock = RefillCache(cls);
        if (!pBlock) return nullptr;
    }
    pBlock->nSerial = NextSerial();
    pBlock->nRequested = nBytes;
    StoreState(pBlock, bArray ? kStateArray : kStateUsed);
    AddTotals(static_cast<int64_t>(nBytes), 1);
    return PayloadOf(pBlock);
}

// Takes a few blocks of the class from the pool under one lock: one for the
// caller, the rest for the cache. All of them are marked cached before the
// lock goes, so no neighbour's free merges them.
KMemoryPool::SBlockHeader* KMemoryPool::RefillCache(unsigned nClass) {
    SThreadCache& c = t_cache;
    const size_t g = ClassSize(nClass);
    const uint32_t count = RefillCount(nClass);
    SCacheBin& bin = c.aBins[nClass];
    std::lock_guard<CLock> lock(m_lock);
    SBlockHeader* pFirst = TakeBlockUnlocked(g);
    if (!pFirst) return nullptr;
    StoreState(pFirst, kStateCached);
    for (uint32_t i = 1; i < count; ++i) {
        SBlockHeader* pBlock = TakeBlockUnlocked(g);
        if (!pBlock) break;
        StoreState(pBlock, kStateCached);
        PushBack(bin, pBlock);
        c.nCachedBytes += pBlock->nSize;
    }
    return pFirst;
}

bool KMemoryPool::CachedFree(SBlockHeader* pBlock) {
    SThreadCache& c = t_cache;
    AddTotals(-static_cast<int64_t>(pBlock->nRequested), -1);
    const unsigned cls = ClassOfBlock(pBlock->nSize);
    SCacheBin& bin = c.aBins[cls];
    StoreState(pBlock, kStateCached);
    PushBack(bin, pBlock);
    c.nCachedBytes += pBlock->nSize;
    if (bin.nCount > BinCapacity(cls)) {
        FlushCacheBin(cls, BinCapacity(cls) / 2);
    } else if (c.nCachedBytes > kThreadCacheBytes) {
        for (unsigned k = 0; k < kClassCount; ++k)
            if (c.aBins[k].nCount > 1) FlushCacheBin(k, c.aBins[k].nCount / 2);
    }
    return true;
}

// Keeps the newest nKeep blocks of a class and gives the older ones back to
// the pool, where they merge with free neighbours.
void KMemoryPool::FlushCacheBin(unsigned nClass, uint32_t nKeep) {
    SThreadCache& c = t_cache;
    SCacheBin& bin = c.aBins[nClass];
    if (bin.nCount <= nKeep) return;
    if (m_bReleased.load(std::memory_order_relaxed)) {
        // The chunks are gone, and the blocks with them: forget them.
        bin = {};
        return;
    }
    SBlockHeader* pRest = bin.pHead;
    if (nKeep == 0) {
        bin = {};
    } else {
        SBlockHeader* pLastGiven = pRest;
        for (uint32_t i = 1; i < bin.nCount - nKeep; ++i) pLastGiven = pLastGiven->pListNext;
        bin.pHead = pLastGiven->pListNext;
        pLastGiven->pListNext = nullptr;
        bin.nCount = nKeep;
    }
    std::lock_guard<CLock> lock(m_lock);
    while (pRest) {
        SBlockHeader* pNext = pRest->pListNext;
        c.nCachedBytes -= pRest->nSize;
        ReleaseBlockUnlocked(pRest);
        pRest = pNext;
    }
}

void KMemoryPool::FlushThreadCache() {
    if (!m_bThreadCaches || t_cache.nState != kCacheActive) return;
    for (unsigned k = 0; k < kClassCount; ++k)
        if (t_cache.aBins[k].nCount) FlushCacheBin(k, 0);
}

namespace {
SThreadCacheReaper::~SThreadCacheReaper() {
    if (!bArmed) return;
    KMemory::Process().FlushThreadCache();
    // Whatever this thread frees from now on goes straight to the pool, and
    // its totals with it.
    RetireThread(t_cache);
    t_cache.nState = kCacheGone;
}
}  // namespace

// ---------------------------------------------------------------------------
// Allocation

// Best fit from the lists, else from the tree, else a new chunk; split at g.
// The block comes back out of every list, its state still free: the caller
// marks it before the lock goes.
KMemoryPool::SBlockHeader* KMemoryPool::TakeBlockUnlocked(size_t g) {
    SBlockHeader* pBlock = FindListBestFit(g);
    if (!pBlock) {
        if (STreeNode* pNode = FindBestFit(g)) pBlock = pNode->pFirst;
    }
    if (pBlock) {
        RemoveFree(pBlock);
    } else {
        pBlock = NewPoolChunk();
        if (!pBlock) return nullptr;
    }
    SplitBlock(pBlock, g);
    pBlock->pNode = nullptr;
    return pBlock;
}

void* KMemoryPool::AllocUnlocked(size_t nBytes, bool bArray) {
    if (nBytes == 0) return nullptr;
    const uint32_t state = bArray ? kStateArray : kStateUsed;

    if (nBytes > kPoolLimit) return AllocLarge(nBytes, bArray);

    SBlockHeader* pBlock = TakeBlockUnlocked(RoundToGranule(nBytes));
    if (!pBlock) return nullptr;
    StoreState(pBlock, state);
    pBlock->nSerial = NextSerial();
    pBlock->nRequested = nBytes;
    AddTotals(static_cast<int64_t>(nBytes), 1);
    return PayloadOf(pBlock);
}

namespace {
// A large block's chunk record and header, in a region of total bytes.
void InitLargeChunk(SChunkRecord* pChunk, size_t total, size_t nBytes, bool bArray, int32_t serial) {
    auto* pBlock = reinterpret_cast<SBlockHeader*>(reinterpret_cast<char*>(pChunk) + kRecord);
    pChunk->nTotalSize = total;
    pChunk->pNext = pChunk->pPrev = nullptr;
    pChunk->pFirstBlock = pBlock;
    pChunk->pPayload = PayloadOf(pBlock);
    pChunk->nKind = KMemoryPool::kChunkLarge;
    pBlock->pNext = nullptr;
    pBlock->pPrev = nullptr;
    pBlock->nSize = nBytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(nBytes);
    pBlock->nState = bArray ? KMemoryPool::kStateArray : KMemoryPool::kStateUsed;
    pBlock->nSerial = serial;
    pBlock->nRequested = nBytes;
    pBlock->pNode = nullptr;
}
}  // namespace

// A spare region that fits is taken and the block entered in the chunk list
// in one critical section of the large lock; otherwise the C heap makes the
// region outside every lock and the block is entered after. The totals
// change in the same section as the list, so a walk under both locks finds
// them agreeing.
void* KMemoryPool::AllocLarge(size_t nBytes, bool bArray) {
    if (nBytes > SIZE_MAX - kHeader - kRecord) return nullptr;
    const size_t need = nBytes + kHeader + kRecord;
    size_t total = need;
    SChunkRecord* pChunk;
    {
        std::lock_guard<CLock> lock(m_largeLock);
        pChunk = TakeSpareLargeUnlocked(need, &total);
        if (pChunk) AdoptLargeUnlocked(pChunk, total, nBytes, bArray);
    }
    if (!pChunk) {
        pChunk = static_cast<SChunkRecord*>(std::malloc(need));
        if (!pChunk) return nullptr;
        std::lock_guard<CLock> lock(m_largeLock);
        AdoptLargeUnlocked(pChunk, need, nBytes, bArray);
    }
    return PayloadOf(pChunk->pFirstBlock);
}

void KMemoryPool::AdoptLargeUnlocked(SChunkRecord* pChunk, size_t total, size_t nBytes, bool bArray) {
    InitLargeChunk(pChunk, total, nBytes, bArray, NextSerial());
    LinkChunk(pChunk);
    AddTotals(static_cast<int64_t>(nBytes), 1);
    m_nActualAllocSize.fetch_add(static_cast<int64_t>(total), std::memory_order_relaxed);
}

// The block leaves the chunk list and its region joins the spares in one
// critical section; the spares it pushes out go back to the C heap after.
// After Shutdown released the chunks the free is ignored (checked under the
// lock the release holds).
void KMemoryPool::FreeLarge(void* pMemory) {
    SChunkRecord* pChunk = LargeChunkOf(pMemory);
    void* aGone[kSpareLargeSlots + 1];
    size_t nGone = 0;
    {
        std::lock_guard<CLock> lock(m_largeLock);
        if (m_bReleased.load(std::memory_order_relaxed)) return;
        UnlinkChunk(pChunk);
        AddTotals(-static_cast<int64_t>(HeaderOf(pMemory)->nRequested), -1);
        m_nActualAllocSize.fetch_sub(static_cast<int64_t>(pChunk->nTotalSize), std::memory_order_relaxed);
        nGone = KeepSpareLargeUnlocked(pChunk, aGone);
    }
    for (size_t i = 0; i < nGone; ++i) std::free(aGone[i]);
}

// Freed large blocks keep their region: a workload that frees and asks for
// large blocks again (loading, decoding) would otherwise pay the C heap's
// trim of its top and the page faults of a fresh region on every request.
// The best fit among the spares is taken, if it is at most a quarter bigger
// than needed.
KMemoryPool::SChunkRecord* KMemoryPool::TakeSpareLargeUnlocked(size_t nNeed, size_t* pCapacity) {
    const size_t nLimit = nNeed + nNeed / 4;
    size_t best = kSpareLargeSlots;
    for (size_t i = 0; i < m_nSpareLarge; ++i) {
        const size_t n = m_aSpareLarge[i].nBytes;
        if (n >= nNeed && n <= nLimit && (best == kSpareLargeSlots || n < m_aSpareLarge[best].nBytes)) best = i;
    }
    if (best == kSpareLargeSlots) return nullptr;
    void* pRegion = m_aSpareLarge[best].pRegion;
    *pCapacity = m_aSpareLarge[best].nBytes;
    m_nSpareLargeBytes -= *pCapacity;
    for (size_t i = best + 1; i < m_nSpareLarge; ++i) m_aSpareLarge[i - 1] = m_aSpareLarge[i];
    --m_nSpareLarge;
    return static_cast<SChunkRecord*>(pRegion);
}

// A region bigger than the spares' byte bound goes straight back; otherwise
// the oldest spares go back until it fits.
size_t KMemoryPool::KeepSpareLargeUnlocked(SChunkRecord* pChunk, void** aGone) {
    const size_t nBytes = pChunk->nTotalSize;
    if (nBytes > kSpareLargeBytesMax) {
        aGone[0] = pChunk;
        return 1;
    }
    size_t nGone = 0;
    size_t nDrop = 0;
    size_t nBytesLeft = m_nSpareLargeBytes;
    while (nDrop < m_nSpareLarge &&
           (m_nSpareLarge - nDrop >= kSpareLargeSlots || nBytesLeft + nBytes > kSpareLargeBytesMax)) {
        nBytesLeft -= m_aSpareLarge[nDrop].nBytes;
        aGone[nGone++] = m_aSpareLarge[nDrop].pRegion;
        ++nDrop;
    }
    for (size_t i = nDrop; i < m_nSpareLarge; ++i) m_aSpareLarge[i - nDrop] = m_aSpareLarge[i];
    m_nSpareLarge -= nDrop;
    m_aSpareLarge[m_nSpareLarge++] = {pChunk, nBytes};
    m_nSpareLargeBytes = nBytesLeft + nBytes;
    return nGone;
}

size_t KMemoryPool::GetSpareLargeCount() const {
    std::lock_guard<CLock> lock(m_largeLock);
    return m_nSpareLarge;
}

size_t KMemoryPool::GetSpareLargeBytes() const {
    std::lock_guard<CLock> lock(m_largeLock);
    return m_nSpareLargeBytes;
}

void KMemoryPool::FreeSpareLargeRegions() {
    void* aGone[kSpareLargeSlots];
    size_t nGone = 0;
    {
        std::lock_guard<CLock> lock(m_largeLock);
        for (size_t i = 0; i < m_nSpareLarge; ++i) aGone[nGone++] = m_aSpareLarge[i].pRegion;
        m_nSpareLarge = 0;
        m_nSpareLargeBytes = 0;
    }
    for (size_t i = 0; i < nGone; ++i) std::free(aGone[i]);
}

KMemoryPool::SChunkRecord* KMemoryPool::LargeChunkOf(void* pMemory) {
    return reinterpret_cast<SChunkRecord*>(reinterpret_cast<char*>(HeaderOf(pMemory)) - kRecord);
}

KMemoryPool::SBlockHeader* KMemoryPool::NewPoolChunk() {
    const size_t total = kRecord + kHeader + kChunkPayload;
    auto* pChunk = static_cast<SChunkRecord*>(std::malloc(total));
    if (!pChunk) return nullptr;
    auto* pBlock = reinterpret_cast<SBlockHeader*>(reinterpret_cast<char*>(pChunk) + kRecord);
    pChunk->nTotalSize = total;
    pChunk->pFirstBlock = pBlock;
    pChunk->pPayload = PayloadOf(pBlock);
    pChunk->nKind = kChunkPool;
    {
        std::lock_guard<CLock> chunks(m_largeLock);
        LinkChunk(pChunk);
    }
    pBlock->pNext = nullptr;
    pBlock->pPrev = nullptr;
    pBlock->nSize = static_cast<uint32_t>(kChunkPayload);
    pBlock->nState = kStateFree;
    pBlock->pListNext = nullptr;
    pBlock->pListPrev = nullptr;
    pBlock->pNode = nullptr;
    m_nActualAllocSize.fetch_add(static_cast<int64_t>(total), std::memory_order_relaxed);
    return pBlock;
}

void KMemoryPool::LinkChunk(SChunkRecord* pChunk) {
    pChunk->pPrev = &m_chunkHead;
    pChunk->pNext = m_chunkHead.pNext;
    m_chunkHead.pNext->pPrev = pChunk;
    m_chunkHead.pNext = pChunk;
}

void KMemoryPool::UnlinkChunk(SChunkRecord* pChunk) {
    pChunk->pPrev->pNext = pChunk->pNext;
    pChunk->pNext->pPrev = pChunk->pPrev;
}

void KMemoryPool::SplitBlock(SBlockHeader* pBlock, size_t g) {
    if (pBlock->nSize < g + kMinSplitRemainder) return;
    auto* pRest = reinterpret_cast<SBlockHeader*>(static_cast<char*>(PayloadOf(pBlock)) + g);
    pRest->nSize = static_cast<uint32_t>(pBlock->nSize - g - kHeader);
    pRest->nState = kStateFree;
    pRest->pPrev = pBlock;
    pRest->pNext = pBlock->pNext;
    if (pRest->pNext) pRest->pNext->pPrev = pRest;
    pBlock->pNext = pRest;
    pBlock->nSize = static_cast<uint32_t>(g);
    InsertFree(pRest);
}

// ---------------------------------------------------------------------------
// Freeing

void KMemoryPool::FreeUnlocked(void* pMemory) {
    if (!pMemory || m_bReleased.load(std::memory_order_relaxed)) return;
    SBlockHeader* pBlock = HeaderOf(pMemory);
    // Checked before anything else: in a free block the requested-size field
    // holds a list link.
    if (!InUse(pBlock)) return;

    if (pBlock->nRequested > kPoolLimit) {
        FreeLarge(pMemory);
        return;
    }

    AddTotals(-static_cast<int64_t>(pBlock->nRequested), -1);
    ReleaseBlockUnlocked(pBlock);
}

// A block in use or in a cache becomes free: it merges with free neighbours
// and the result goes to its list.
void KMemoryPool::ReleaseBlockUnlocked(SBlockHeader* pBlock) {
    StoreState(pBlock, kStateFree);
    pBlock->pNode = nullptr;
    if (SBlockHeader* pNext = pBlock->pNext; pNext && IsFree(pNext)) {
        RemoveFree(pNext);
        pBlock->nSize += static_cast<uint32_t>(pNext->nSize + kHeader);
        pBlock->pNext = pNext->pNext;
        if (pBlock->pNext) pBlock->pNext->pPrev = pBlock;
    }
    if (SBlockHeader* pPrev = pBlock->pPrev; pPrev && IsFree(pPrev)) {
        RemoveFree(pPrev);
        pPrev->nSize += static_cast<uint32_t>(pBlock->nSize + kHeader);
        pPrev->pNext = pBlock->pNext;
        if (pPrev->pNext) pPrev->pNext->pPrev = pPrev;
        pBlock = pPrev;
    }
    InsertFree(pBlock);
}

// ---------------------------------------------------------------------------
// Reallocation

void* KMemoryPool::ReallocUnlocked(void* pMemory, size_t nBytes) {
    if (nBytes == 0) {
        FreeUnlocked(pMemory);
        return nullptr;
    }
    if (!pMemory) return AllocUnlocked(nBytes, false);
    SBlockHeader* pBlock = HeaderOf(pMemory);
    if (m_bReleased.load(std::memory_order_relaxed) || !InUse(pBlock)) return nullptr;
    const uint64_t oldRequested = pBlock->nRequested;

    if (oldRequested <= kPoolLimit && nBytes <= kPoolLimit) {
        const size_t g = RoundToGranule(nBytes);
        bool bInPlace = false;
        if (g == pBlock->nSize) {
            bInPlace = true;
        } else if (SBlockHeader* pNext = pBlock->pNext;
                   pNext && IsFree(pNext) && pNext->nSize + pBlock->nSize + kHeader >= g) {
            RemoveFree(pNext);
            pBlock->nSize += static_cast<uint32_t>(pNext->nSize + kHeader);
            pBlock->pNext = pNext->pNext;
            if (pBlock->pNext) pBlock->pNext->pPrev = pBlock;
            SplitBlock(pBlock, g);
            bInPlace = true;
        } else if (g < pBlock->nSize) {
            SplitBlock(pBlock, g);
            bInPlace = true;
        }
        if (bInPlace) {
            // The requested size follows the block, so the totals, the leak
            // report and a later move copy what the block really holds.
            AddTotals(static_cast<int64_t>(nBytes) - static_cast<int64_t>(oldRequested), 0);
            pBlock->nRequested = nBytes;
            return pMemory;
        }
    }

    void* pNew = AllocUnlocked(nBytes, LoadState(pBlock) == kStateArray);
    if (!pNew) return nullptr;
    std::memcpy(pNew, pMemory, nBytes < oldRequested ? nBytes : static_cast<size_t>(oldRequested));
    FreeUnlocked(pMemory);
    return pNew;
}

// ---------------------------------------------------------------------------
// Shutdown

namespace {
struct SLeak {
    int32_t nSerial;
    uint64_t nSize;
};

std::FILE* OpenReport(const char* szName) {
    std::filesystem::path path(szName);
    if (path.is_relative()) path = Platform::ResolveGamePath(std::string_view(szName));
    return std::fopen(path.c_str(), "wb");
}
}  // namespace

int32_t KMemoryPool::Shutdown() {
    SLeak* pLeaks = nullptr;
    int32_t nLeaks = 0;
    bool bReport;
    bool bFree;
    char szName[kReportNameMax + 1];
    // The caller's cached blocks go back first; other threads gave theirs
    // back when they ended. Cached blocks are not in use, so they are never
    // reported either way.
    FlushThreadCache();
    {
        std::lock_guard<CLock> lock(m_lock);
        bReport = m_bWriteLeakReport;
        bFree = m_bFreeChunks;
        std::memcpy(szName, m_szReportName, sizeof(szName));
        std::lock_guard<CLock> chunks(m_largeLock);
        if (bReport && !m_bReleased.load(std::memory_order_relaxed)) pLeaks = static_cast<SLeak*>(std::malloc(kMaxLeaks * sizeof(SLeak)));
        // Newest chunk first; blocks of a pool chunk in address order.
        for (SChunkRecord* pChunk = m_chunkHead.pNext; pLeaks && pChunk != &m_chunkHead; pChunk = pChunk->pNext) {
            for (SBlockHeader* pBlock = pChunk->pFirstBlock; pBlock; pBlock = pBlock->pNext) {
                if (!InUse(pBlock)) continue;
                if (static_cast<size_t>(nLeaks) == kMaxLeaks) break;
                pLeaks[nLeaks++] = {pBlock->nSerial, pBlock->nRequested};
            }
        }
    }

    // The report is written outside the lock: the path and the stream may
    // allocate.
    if (bReport) {
        std::printf("shutdown KMemory system...=%d\n", nLeaks);
        if (std::FILE* pFile = OpenReport(szName)) {
            std::fprintf(pFile, "shutdown KMemory system...=%d\n", nLeaks);
            for (int32_t i = 0; i < nLeaks; ++i)
                std::fprintf(pFile, "Leak in [%d] : unAllocNum=%d  Size=%llu\n", i, pLeaks[i].nSerial,
                             static_cast<unsigned long long>(pLeaks[i].nSize));
            std::fclose(pFile);
        } else {
            std::fprintf(stderr, "KMemory: cannot write the leak report %s\n", szName);
        }
    }
    std::free(pLeaks);

    if (bFree) {
        std::lock_guard<CLock> lock(m_lock);
        ReleaseAll();
        // Blocks of the released chunks may still be freed by whatever runs
        // after this (static destructors); those frees must not touch them.
        m_bReleased.store(true, std::memory_order_relaxed);
    }
    std::printf("Shutdown KMemory success....\n");
    std::fflush(stdout);
    return nLeaks;
}

void KMemoryPool::ReleaseAll() {
    // Under the large lock throughout, and marked released before it goes:
    // a large block's free on another thread finds either its chunk still
    // listed or the pool released, never a chunk already given back.
    std::lock_guard<CLock> chunks(m_largeLock);
    for (size_t i = 0; i < m_nSpareLarge; ++i) std::free(m_aSpareLarge[i].pRegion);
    m_nSpareLarge = 0;
    m_nSpareLargeBytes = 0;
    SChunkRecord* pChunk = m_chunkHead.pNext;
    while (pChunk != &m_chunkHead) {
        SChunkRecord* pNext = pChunk->pNext;
        std::free(pChunk);
        pChunk = pNext;
    }
    m_chunkHead.pNext = m_chunkHead.pPrev = &m_chunkHead;
    m_bReleased.store(true, std::memory_order_relaxed);
    while (m_pNodePages) {
        SChunkRecord* pNext = m_pNodePages->pNext;
        std::free(m_pNodePages);
        m_pNodePages = pNext;
    }
    m_pFreeNodes = nullptr;
    m_pRoot = &m_nil;
    m_nListSummary = 0;
    for (uint64_t& bits : m_aListBits) bits = 0;
    for (SFreeList& list : m_aLists) list = {};
    m_nAllocSize.store(0, std::memory_order_relaxed);
    m_nAllocCount.store(0, std::memory_order_relaxed);
    m_nActualAllocSize.store(0, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Exact-size lists: one per granule multiple up to the pool limit, oldest
// block first. Bit i of the bitmap is set while list i holds blocks; bit w of
// the summary while word w of the bitmap is not zero. Best fit is the first
// set bit at or above the request's list.

KMemoryPool::SBlockHeader* KMemoryPool::FindListBestFit(size_t nSize) const {
    if (nSize > kPoolLimit) return nullptr;
    const size_t index = ListIndex(nSize);
    size_t word = index / 64;
    uint64_t bits = m_aListBits[word] & (~uint64_t(0) << (index % 64));
    if (!bits) {
        const uint64_t words = word + 1 < kListWords ? m_nListSummary & (~uint64_t(0) << (word + 1)) : 0;
        if (!words) return nullptr;
        word = static_cast<size_t>(std::countr_zero(words));
        bits = m_aListBits[word];
    }
    return m_aLists[word * 64 + static_cast<size_t>(std::countr_zero(bits))].pFirst;
}

void KMemoryPool::ListInsert(SBlockHeader* pBlock) {
    const size_t index = ListIndex(pBlock->nSize);
    SFreeList& list = m_aLists[index];
    pBlock->pNode = nullptr;
    pBlock->pListNext = nullptr;
    pBlock->pListPrev = list.pLast;
    if (list.pLast) {
        list.pLast->pListNext = pBlock;
    } else {
        list.pFirst = pBlock;
        m_aListBits[index / 64] |= uint64_t(1) << (index % 64);
        m_nListSummary |= uint64_t(1) << (index / 64);
    }
    list.pLast = pBlock;
}

void KMemoryPool::ListRemove(SBlockHeader* pBlock) {
    const size_t index = ListIndex(pBlock->nSize);
    SFreeList& list = m_aLists[index];
    if (pBlock->pListPrev)
        pBlock->pListPrev->pListNext = pBlock->pListNext;
    else
        list.pFirst = pBlock->pListNext;
    if (pBlock->pListNext)
        pBlock->pListNext->pListPrev = pBlock->pListPrev;
    else
        list.pLast = pBlock->pListPrev;
    pBlock->pListNext = nullptr;
    pBlock->pListPrev = nullptr;
    if (!list.pFirst) {
        uint64_t& bits = m_aListBits[index / 64];
        bits &= ~(uint64_t(1) << (index % 64));
        if (!bits) m_nListSummary &= ~(uint64_t(1) << (index / 64));
    }
}

// ---------------------------------------------------------------------------
// Size tree: a red-black tree with a black sentinel for the free blocks above
// the pool limit (mostly the unused tails of the chunks); each node holds the
// free blocks of one size, oldest first.

KMemoryPool::STreeNode* KMemoryPool::FindBestFit(size_t nSize) const {
    STreeNode* pBest = nullptr;
    STreeNode* x = m_pRoot;
    while (x != &m_nil) {
        if (x->nKey == nSize) return x;
        if (x->nKey > nSize) {
            pBest = x;
            x = x->pLeft;
        } else {
            x = x->pRight;
        }
    }
    return pBest;
}

KMemoryPool::STreeNode* KMemoryPool::TakeNode() {
    if (!m_pFreeNodes) {
        // Nodes live in pages of their own, so the tree never allocates from
        // the pool it manages.
        auto* pPage = static_cast<SChunkRecord*>(std::malloc(kNodePageSize));
        if (!pPage) return nullptr;
        pPage->nTotalSize = kNodePageSize;
        pPage->pNext = m_pNodePages;
        pPage->pPrev = nullptr;
        pPage->pFirstBlock = nullptr;
        pPage->pPayload = reinterpret_cast<char*>(pPage) + kRecord;
        pPage->nKind = kChunkPool;
        m_pNodePages = pPage;
        m_nActualAllocSize.fetch_add(static_cast<int64_t>(kNodePageSize), std::memory_order_relaxed);
        auto* pNodes = static_cast<STreeNode*>(pPage->pPayload);
        const size_t count = (kNodePageSize - kRecord) / sizeof(STreeNode);
        for (size_t i = 0; i < count; ++i) {
            pNodes[i].pParent = m_pFreeNodes;
            m_pFreeNodes = &pNodes[i];
        }
    }
    STreeNode* pNode = m_pFreeNodes;
    m_pFreeNodes = pNode->pParent;
    return pNode;
}

void KMemoryPool::InsertFree(SBlockHeader* pBlock) {
    if (pBlock->nSize <= kPoolLimit) {
        ListInsert(pBlock);
        return;
    }
    pBlock->pListNext = nullptr;
    // Find the node of this size, or the place for a new one.
    STreeNode* y = &m_nil;
    STreeNode* x = m_pRoot;
    while (x != &m_nil) {
        if (x->nKey == pBlock->nSize) {
            pBlock->pListPrev = x->pLast;
            x->pLast->pListNext = pBlock;
            x->pLast = pBlock;
            pBlock->pNode = x;
            return;
        }
        y = x;
        x = pBlock->nSize < x->nKey ? x->pLeft : x->pRight;
    }
    STreeNode* z = TakeNode();
    if (!z) {
        // Out of memory for bookkeeping: the block stays free but untracked;
        // it still merges with a neighbour that is freed later.
        pBlock->pListPrev = nullptr;
        pBlock->pNode = nullptr;
        return;
    }
    z->nKey = pBlock->nSize;
    z->pFirst = z->pLast = pBlock;
    pBlock->pListPrev = nullptr;
    pBlock->pNode = z;
    z->pParent = y;
    if (y == &m_nil)
        m_pRoot = z;
    else if (z->nKey < y->nKey)
        y->pLeft = z;
    else
        y->pRight = z;
    z->pLeft = z->pRight = &m_nil;
    z->nColour = kRed;
    InsertFixup(z);
}

void KMemoryPool::RemoveFree(SBlockHeader* pBlock) {
    if (pBlock->nSize <= kPoolLimit) {
        ListRemove(pBlock);
        return;
    }
    STreeNode* pNode = pBlock->pNode;
    if (!pNode) return;
    if (pBlock->pListPrev)
        pBlock->pListPrev->pListNext = pBlock->pListNext;
    else
        pNode->pFirst = pBlock->pListNext;
    if (pBlock->pListNext)
        pBlock->pListNext->pListPrev = pBlock->pListPrev;
    else
        pNode->pLast = pBlock->pListPrev;
    pBlock->pNode = nullptr;
    pBlock->pListNext = nullptr;
    pBlock->pListPrev = nullptr;
    if (!pNode->pFirst) {
        DeleteNode(pNode);
        pNode->pParent = m_pFreeNodes;
        m_pFreeNodes = pNode;
    }
}

void KMemoryPool::RotateLeft(STreeNode* x) {
    STreeNode* y = x->pRight;
    x->pRight = y->pLeft;
    if (y->pLeft != &m_nil) y->pLeft->pParent = x;
    y->pParent = x->pParent;
    if (x->pParent == &m_nil)
        m_pRoot = y;
    else if (x == x->pParent->pLeft)
        x->pParent->pLeft = y;
    else
        x->pParent->pRight = y;
    y->pLeft = x;
    x->pParent = y;
}

void KMemoryPool::RotateRight(STreeNode* x) {
    STreeNode* y = x->pLeft;
    x->pLeft = y->pRight;
    if (y->pRight != &m_nil) y->pRight->pParent = x;
    y->pParent = x->pParent;
    if (x->pParent == &m_nil)
        m_pRoot = y;
    else if (x == x->pParent->pRight)
        x->pParent->pRight = y;
    else
        x->pParent->pLeft = y;
    y->pRight = x;
    x->pParent = y;
}

void KMemoryPool::InsertFixup(STreeNode* z) {
    while (z->pParent->nColour == kRed) {
        STreeNode* p = z->pParent;
        STreeNode* g = p->pParent;
        if (p == g->pLeft) {
            STreeNode* u = g->pRight;
            if (u->nColour == kRed) {
                p->nColour = kBlack;
                u->nColour = kBlack;
                g->nColour = kRed;
                z = g;
            } else {
                if (z == p->pRight) {
                    z = p;
                    RotateLeft(z);
                }
                z->pParent->nColour = kBlack;
                z->pParent->pParent->nColour = kRed;
                RotateRight(z->pParent->pParent);
            }
        } else {
            STreeNode* u = g->pLeft;
            if (u->nColour == kRed) {
                p->nColour = kBlack;
                u->nColour = kBlack;
                g->nColour = kRed;
                z = g;
            } else {
                if (z == p->pLeft) {
                    z = p;
                    RotateRight(z);
                }
                z->pParent->nColour = kBlack;
                z->pParent->pParent->nColour = kRed;
                RotateLeft(z->pParent->pParent);
            }
        }
    }
    m_pRoot->nColour = kBlack;
}

void KMemoryPool::Transplant(STreeNode* u, STreeNode* v) {
    if (u->pParent == &m_nil)
        m_pRoot = v;
    else if (u == u->pParent->pLeft)
        u->pParent->pLeft = v;
    else
        u->pParent->pRight = v;
    v->pParent = u->pParent;
}

void KMemoryPool::DeleteNode(STreeNode* z) {
    STreeNode* y = z;
    STreeNode* x;
    uint32_t yOriginalColour = y->nColour;
    if (z->pLeft == &m_nil) {
        x = z->pRight;
        Transplant(z, z->pRight);
    } else if (z->pRight == &m_nil) {
        x = z->pLeft;
        Transplant(z, z->pLeft);
    } else {
        // Two children: the in-order successor node takes z's place (the
        // node itself is relinked; the blocks point at their nodes).
        y = z->pRight;
        while (y->pLeft != &m_nil) y = y->pLeft;
        yOriginalColour = y->nColour;
        x = y->pRight;
        if (y->pParent == z) {
            x->pParent = y;
        } else {
            Transplant(y, y->pRight);
            y->pRight = z->pRight;
            y->pRight->pParent = y;
        }
        Transplant(z, y);
        y->pLeft = z->pLeft;
        y->pLeft->pParent = y;
        y->nColour = z->nColour;
    }
    if (yOriginalColour == kBlack) DeleteFixup(x);
}

void KMemoryPool::DeleteFixup(STreeNode* x) {
    while (x != m_pRoot && x->nColour == kBlack) {
        if (x == x->pParent->pLeft) {
            STreeNode* w = x->pParent->pRight;
            if (w->nColour == kRed) {
                w->nColour = kBlack;
                x->pParent->nColour = kRed;
                RotateLeft(x->pParent);
                w = x->pParent->pRight;
            }
            if (w->pLeft->nColour == kBlack && w->pRight->nColour == kBlack) {
                w->nColour = kRed;
                x = x->pParent;
            } else {
                if (w->pRight->nColour == kBlack) {
                    w->pLeft->nColour = kBlack;
                    w->nColour = kRed;
                    RotateRight(w);
                    w = x->pParent->pRight;
                }
                w->nColour = x->pParent->nColour;
                x->pParent->nColour = kBlack;
                w->pRight->nColour = kBlack;
                RotateLeft(x->pParent);
                x = m_pRoot;
            }
        } else {
            STreeNode* w = x->pParent->pLeft;
            if (w->nColour == kRed) {
                w->nColour = kBlack;
                x->pParent->nColour = kRed;
                RotateRight(x->pParent);
                w = x->pParent->pLeft;
            }
            if (w->pRight->nColour == kBlack && w->pLeft->nColour == kBlack) {
                w->nColour = kRed;
                x = x->pParent;
            } else {
                if (w->pLeft->nColour == kBlack) {
                    w->pRight->nColour = kBlack;
                    w->nColour = kRed;
                    RotateLeft(w);
                    w = x->pParent->pLeft;
                }
                w->nColour = x->pParent->nColour;
                x->pParent->nColour = kBlack;
                w->pLeft->nColour = kBlack;
                RotateRight(x->pParent);
                x = m_pRoot;
            }
        }
    }
    x->nColour = kBlack;
}

// ---------------------------------------------------------------------------
// Inspection

size_t KMemoryPool::GetBlockSize(const void* pMemory) { return HeaderOf(pMemory)->nSize; }
uint32_t KMemoryPool::GetBlockState(const void* pMemory) { return LoadState(HeaderOf(pMemory)); }
int32_t KMemoryPool::GetBlockSerial(const void* pMemory) { return HeaderOf(pMemory)->nSerial; }
uint64_t KMemoryPool::GetBlockRequested(const void* pMemory) { return HeaderOf(pMemory)->nRequested; }

bool KMemoryPool::Owns(const void* pMemory) const {
    if (!pMemory) return false;
    std::lock_guard<CLock> lock(m_lock);
    std::lock_guard<CLock> chunks(m_largeLock);
    const char* p = static_cast<const char*>(pMemory);
    for (const SChunkRecord* pChunk = m_chunkHead.pNext; pChunk != &m_chunkHead; pChunk = pChunk->pNext) {
        if (p < static_cast<const char*>(pChunk->pPayload) || p >= ChunkEnd(pChunk)) continue;
        for (const SBlockHeader* pBlock = pChunk->pFirstBlock; pBlock; pBlock = pBlock->pNext)
            if (PayloadOf(const_cast<SBlockHeader*>(pBlock)) == pMemory) return InUse(pBlock);
        return false;
    }
    return false;
}

size_t KMemoryPool::GetPoolChunkCount() const {
    std::lock_guard<CLock> lock(m_lock);
    std::lock_guard<CLock> chunks(m_largeLock);
    size_t n = 0;
    for (const SChunkRecord* pChunk = m_chunkHead.pNext; pChunk != &m_chunkHead; pChunk = pChunk->pNext)
        n += pChunk->nKind == kChunkPool;
    return n;
}

size_t KMemoryPool::GetLargeBlockCount() const {
    std::lock_guard<CLock> lock(m_lock);
    std::lock_guard<CLock> chunks(m_largeLock);
    size_t n = 0;
    for (const SChunkRecord* pChunk = m_chunkHead.pNext; pChunk != &m_chunkHead; pChunk = pChunk->pNext)
        n += pChunk->nKind == kChunkLarge;
    return n;
}

size_t KMemoryPool::GetFreeBlockCount() const {
    std::lock_guard<CLock> lock(m_lock);
    std::lock_guard<CLock> chunks(m_largeLock);
    size_t n = 0;
    for (const SChunkRecord* pChunk = m_chunkHead.pNext; pChunk != &m_chunkHead; pChunk = pChunk->pNext)
        if (pChunk->nKind == kChunkPool)
            for (const SBlockHeader* pBlock = pChunk->pFirstBlock; pBlock; pBlock = pBlock->pNext)
                n += IsFree(pBlock);
    return n;
}

size_t KMemoryPool::GetCachedBlockCount() const {
    std::lock_guard<CLock> lock(m_lock);
    std::lock_guard<CLock> chunks(m_largeLock);
    size_t n = 0;
    for (const SChunkRecord* pChunk = m_chunkHead.pNext; pChunk != &m_chunkHead; pChunk = pChunk->pNext)
        if (pChunk->nKind == kChunkPool)
            for (const SBlockHeader* pBlock = pChunk->pFirstBlock; pBlock; pBlock = pBlock->pNext)
                n += LoadState(pBlock) == kStateCached;
    return n;
}

size_t KMemoryPool::GetThreadCachedBlockCount() const {
    if (!m_bThreadCaches || t_cache.nState != kCacheActive) return 0;
    size_t n = 0;
    for (const SCacheBin& bin : t_cache.aBins) n += bin.nCount;
    return n;
}

size_t KMemoryPool::GetLargestFreeBlock() const {
    std::lock_guard<CLock> lock(m_lock);
    const STreeNode* x = m_pRoot;
    if (x == &m_nil) {
        if (!m_nListSummary) return 0;
        const size_t word = static_cast<size_t>(std::bit_width(m_nListSummary)) - 1;
        const size_t index = word * 64 + static_cast<size_t>(std::bit_width(m_aListBits[word])) - 1;
        return (index + 1) * kGranule;
    }
    while (x->pRight != &m_nil) x = x->pRight;
    return x->nKey;
}

const char* KMemoryPool::CheckSubtree(const STreeNode* pNode, const STreeNode* pParent, uint64_t nLow,
                                      uint64_t nHigh, int* pBlackHeight, size_t* pFreeBlocks) const {
    if (pNode == &m_nil) {
        *pBlackHeight = 1;
        return nullptr;
    }
    if (pNode->pParent != pParent) return "tree node with a wrong parent link";
    if (pNode->nKey <= nLow || pNode->nKey >= nHigh) return "tree keys out of order";
    if (pNode->nColour != kRed && pNode->nColour != kBlack) return "tree node with a bad colour";
    if (pNode->nColour == kRed && (pNode->pLeft->nColour == kRed || pNode->pRight->nColour == kRed))
        return "red tree node with a red child";
    if (!pNode->pFirst || !pNode->pLast) return "tree node with an empty list";
    const SBlockHeader* pPrev = nullptr;
    for (const SBlockHeader* pBlock = pNode->pFirst; pBlock; pBlock = pBlock->pListNext) {
        if (!IsFree(pBlock)) return "block in a free list is not free";
        if (pBlock->nSize != pNode->nKey) return "block in a free list has another size";
        if (pBlock->pNode != pNode) return "free block points at another tree node";
        if (pBlock->pListPrev != pPrev) return "free list with a wrong back link";
        pPrev = pBlock;
        ++*pFreeBlocks;
    }
    if (pPrev != pNode->pLast) return "free list does not end at the node's last block";
    int leftHeight = 0;
    int rightHeight = 0;
    if (const char* e = CheckSubtree(pNode->pLeft, pNode, nLow, pNode->nKey, &leftHeight, pFreeBlocks)) return e;
    if (const char* e = CheckSubtree(pNode->pRight, pNode, pNode->nKey, nHigh, &rightHeight, pFreeBlocks)) return e;
    if (leftHeight != rightHeight) return "tree paths with different black heights";
    *pBlackHeight = leftHeight + (pNode->nColour == kBlack ? 1 : 0);
    return nullptr;
}

const char* KMemoryPool::CheckIntegrity() const {
    std::lock_guard<CLock> lock(m_lock);
    std::lock_guard<CLock> chunks(m_largeLock);
    int64_t nRequested = 0;
    int64_t nUsed = 0;
    int64_t nActual = 0;
    size_t nTrackedFree = 0;
    for (const SChunkRecord* pChunk = m_chunkHead.pNext; pChunk != &m_chunkHead; pChunk = pChunk->pNext) {
        if (pChunk->pNext->pPrev != pChunk || pChunk->pPrev->pNext != pChunk) return "chunk list with a broken link";
        nActual += static_cast<int64_t>(pChunk->nTotalSize);
        const SBlockHeader* pFirst = pChunk->pFirstBlock;
        if (reinterpret_cast<const char*>(pFirst) != reinterpret_cast<const char*>(pChunk) + kRecord ||
            pChunk->pPayload != pFirst + 1)
            return "chunk record does not lead to its first block";
        if (pChunk->nKind == kChunkLarge) {
            if (!InUse(pFirst) || pFirst->nRequested <= kPoolLimit || pFirst->pNext || pFirst->pPrev)
                return "large block with a bad header";
            if (pChunk->nTotalSize < pFirst->nRequested + kHeader + kRecord) return "large chunk with a wrong size";
            nRequested += static_cast<int64_t>(pFirst->nRequested);
            ++nUsed;
            continue;
        }
        if (pChunk->nKind != kChunkPool) return "chunk of unknown kind";
        if (pChunk->nTotalSize != kRecord + kHeader + kChunkPayload) return "pool chunk with a wrong size";
        const SBlockHeader* pPrev = nullptr;
        const char* pExpected = reinterpret_cast<const char*>(pFirst);
        for (const SBlockHeader* pBlock = pFirst; pBlock; pBlock = pBlock->pNext) {
            if (reinterpret_cast<const char*>(pBlock) != pExpected) return "blocks do not tile their chunk";
            if (pBlock->pPrev != pPrev) return "block with a wrong previous link";
            if (pBlock->nSize % kGranule != 0 || pBlock->nSize == 0) return "block size not a granule multiple";
            pExpected = reinterpret_cast<const char*>(pBlock + 1) + pBlock->nSize;
            if (pExpected > ChunkEnd(pChunk)) return "block runs past its chunk";
            if (IsFree(pBlock)) {
                if (pPrev && IsFree(pPrev)) return "two free neighbours left unmerged";
                if (pBlock->nSize <= kPoolLimit) {
                    if (pBlock->pNode) return "listed free block points at a tree node";
                    ++nTrackedFree;
                } else if (pBlock->pNode) {
                    if (pBlock->pNode->nKey != pBlock->nSize) return "free block in a node of another size";
                    ++nTrackedFree;
                }
            } else if (InUse(pBlock)) {
                if (pBlock->nRequested == 0 || pBlock->nRequested > pBlock->nSize) return "block smaller than its request";
                nRequested += static_cast<int64_t>(pBlock->nRequested);
                ++nUsed;
            } else if (LoadState(pBlock) != kStateCached || !m_bThreadCaches) {
                return "block with an unknown state";
            }
            pPrev = pBlock;
        }
        if (pExpected != ChunkEnd(pChunk)) return "blocks do not fill their chunk";
    }
    for (const SChunkRecord* pPage = m_pNodePages; pPage; pPage = pPage->pNext)
        nActual += static_cast<int64_t>(pPage->nTotalSize);

    if (m_nil.nColour != kBlack) return "tree sentinel is not black";
    if (m_pRoot != &m_nil && (m_pRoot->nColour != kBlack || m_pRoot->pParent != &m_nil))
        return "tree root is not a black node without parent";
    int blackHeight = 0;
    size_t nListed = 0;
    if (const char* e = CheckSubtree(m_pRoot, &m_nil, kPoolLimit, UINT64_MAX, &blackHeight, &nListed)) return e;

    for (size_t word = 0; word < kListWords; ++word) {
        if (((m_nListSummary >> word) & 1) != (m_aListBits[word] != 0)) return "list summary disagrees with the bitmap";
        for (size_t bit = 0; bit < 64; ++bit) {
            const size_t index = word * 64 + bit;
            const SFreeList& list = m_aLists[index];
            if (((m_aListBits[word] >> bit) & 1) != (list.pFirst != nullptr)) return "list bitmap disagrees with a list";
            const SBlockHeader* pPrev = nullptr;
            for (const SBlockHeader* pBlock = list.pFirst; pBlock; pBlock = pBlock->pListNext) {
                if (!IsFree(pBlock)) return "block in a free list is not free";
                if (pBlock->nSize != (index + 1) * kGranule) return "block in a free list has another size";
                if (pBlock->pListPrev != pPrev) return "free list with a wrong back link";
                pPrev = pBlock;
                ++nListed;
            }
            if (pPrev != list.pLast) return "free list does not end at its last block";
        }
    }
    if (nListed != nTrackedFree) return "free lists and chunks disagree on the free blocks";

    if (nRequested != GetAllocSize()) return "requested-bytes total disagrees with the blocks";
    if (nUsed != GetAllocCount()) return "block count disagrees with the blocks";
    if (nActual != GetActualAllocSize()) return "C-heap total disagrees with the chunks";
    return nullptr;
}

// ---------------------------------------------------------------------------
// The process-wide pool

namespace {
// Constant-initialised, so usable by the first operator new of the process,
// and never destroyed, so usable by the last operator delete.
union SProcessPool {
    constexpr SProcessPool() : pool(true) {}
    ~SProcessPool() {}
    KMemoryPool pool;
};
constinit SProcessPool g_processPool;
}  // namespace

KMemoryPool& KMemory::Process() { return g_processPool.pool; }

// ---------------------------------------------------------------------------
// Global operator new and delete, when the build routes them to the pool.

#ifdef KORVANS_POOLED_ALLOCATOR

namespace {
// operator new never answers null and gives a distinct pointer even for zero
// bytes; a failure goes through the new handler, then throws.
void* NewOrThrow(size_t nBytes, size_t nAlign, bool bArray) {
    if (nBytes == 0) nBytes = 1;
    for (;;) {
        if (void* p = g_processPool.pool.AllocAligned(nBytes, nAlign, bArray)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* NewOrNull(size_t nBytes, size_t nAlign, bool bArray) noexcept {
    try {
        return NewOrThrow(nBytes, nAlign, bArray);
    } catch (...) {
        return nullptr;
    }
}
}  // namespace

void* operator new(size_t n) { return NewOrThrow(n, KMemoryPool::kGranule, false); }
void* operator new[](size_t n) { return NewOrThrow(n, KMemoryPool::kGranule, true); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return NewOrNull(n, KMemoryPool::kGranule, false); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return NewOrNull(n, KMemoryPool::kGranule, true); }
void* operator new(size_t n, std::align_val_t a) { return NewOrThrow(n, size_t(a), false); }
void* operator new[](size_t n, std::align_val_t a) { return NewOrThrow(n, size_t(a), true); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return NewOrNull(n, size_t(a), false);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return NewOrNull(n, size_t(a), true);
}

void operator delete(void* p) noexcept { g_processPool.pool.Free(p); }
void operator delete[](void* p) noexcept { g_processPool.pool.Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { g_processPool.pool.Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { g_processPool.pool.Free(p); }
void operator delete(void* p, size_t) noexcept { g_processPool.pool.Free(p); }
void operator delete[](void* p, size_t) noexcept { g_processPool.pool.Free(p); }
void operator delete(void* p, std::align_val_t a) noexcept { g_processPool.pool.FreeAligned(p, size_t(a)); }
void operator delete[](void* p, std::align_val_t a) noexcept { g_processPool.pool.FreeAligned(p, size_t(a)); }
void operator delete(void* p, size_t, std::align_val_t a) noexcept { g_processPool.pool.FreeAligned(p, size_t(a)); }
void operator delete[](void* p, size_t, std::align_val_t a) noexcept { g_processPool.pool.FreeAligned(p, size_t(a)); }
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    g_processPool.pool.FreeAligned(p, size_t(a));
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    g_processPool.pool.FreeAligned(p, size_t(a));
}

bool KMemory::RoutesGlobalNew() { return true; }

#else

bool KMemory::RoutesGlobalNew() { return false; }

#endif  // KORVANS_POOLED_ALLOCATOR
