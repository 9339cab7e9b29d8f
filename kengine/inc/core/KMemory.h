#pragma once
// The engine's pooled allocator.
//
// Requests up to 64 KB are cut from 8 MB chunks in 16-byte granules. Free
// blocks up to 64 KB sit in one first-in first-out list per exact size,
// found through a two-level bitmap; larger free blocks (the tails of the
// chunks) sit in a red-black tree keyed by size, one list per size. Either
// way the smallest free block that fits is taken (best fit), and a freed
// block merges with free neighbours. Larger requests go to the C heap one by
// one. The pool keeps running totals for the debug overlay and writes a leak
// report at shutdown when asked to.
//
// `KMemoryPool` is one allocator with its own lock; `KMemory` is the
// process-wide one behind the global operator new and delete (when the build
// routes them to it, KORVANS_POOLED_ALLOCATOR) and behind the engine's
// storage routines. The process-wide pool is constant-initialised, so it works
// for the very first operator new, before any static constructor has run, and
// it is never destroyed: memory freed by static destructors after main still
// goes back to it.
//
// The process-wide pool puts a cache per thread in front of its lock: freed
// blocks up to 64 KB wait in the freeing thread's cache (neither in use nor
// free, and not merged) and serve that thread's next requests of their size
// class without the lock. docs/allocator.md has the rules.
#include <atomic>
#include <cstddef>
#include <cstdint>

class KMemoryPool {
public:
    // The pool's lock. Constant-initialised like the pool. The work it guards
    // is short, so a waiter first spins, then yields, and only then sleeps on
    // the lock word: with twenty threads this hands the lock over two to
    // three times faster than a plain mutex, which puts every waiter to
    // sleep at once. Not recursive: nothing under it calls operator new.
    class CLock {
    public:
        constexpr CLock() noexcept = default;
        void lock() noexcept {
            uint32_t expected = kFree;
            if (!m_nState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) LockContended();
        }
        void unlock() noexcept {
            if (m_nState.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) m_nState.notify_one();
        }

    private:
        static constexpr uint32_t kFree = 0;
        static constexpr uint32_t kHeld = 1;
        static constexpr uint32_t kHeldWithSleepers = 2;
        void LockContended() noexcept;
        std::atomic<uint32_t> m_nState{kFree};
    };

    // Block header in front of every payload. The links are full pointers, so
    // the header is 48 bytes here (32 with 32-bit pointers); its size is a
    // multiple of 16, which keeps every payload 16-byte aligned.
    struct STreeNode;
    struct alignas(16) SBlockHeader {
        // What a free through a thread cache reads and writes (size, state,
        // request, then the cache's link) is in the last 16 bytes, on the
        // payload's own cache line for three blocks in four.
        SBlockHeader* pNext;  // physically following block of the chunk, null for the last
        SBlockHeader* pPrev;  // physically preceding block, null for the first
        STreeNode* pNode;     // free: the tree node of its size; null otherwise
        union {
            int32_t nSerial;          // in use: allocation serial number
            SBlockHeader* pListPrev;  // free: previous free block of the same size
        };
        uint32_t nSize;   // payload bytes (a multiple of 16 in pool chunks)
        uint32_t nState;  // kStateFree, kStateUsed or kStateArray
        union {
            uint64_t nRequested;      // in use: requested bytes
            SBlockHeader* pListNext;  // free or cached: next block of its list
        };
    };

    // Record at the start of every C-heap allocation the pool makes.
    struct alignas(16) SChunkRecord {
        size_t nTotalSize;  // bytes of the whole C-heap allocation
        SChunkRecord* pNext;
        SChunkRecord* pPrev;
        SBlockHeader* pFirstBlock;
        void* pPayload;
        uint32_t nKind;  // kChunkPool or kChunkLarge
    };

    // The free blocks of one exact size up to the pool limit, oldest first.
    struct SFreeList {
        SBlockHeader* pFirst;
        SBlockHeader* pLast;
    };

    struct STreeNode {
        uint32_t nKey;     // free payload size
        uint32_t nColour;  // 0 red, 1 black
        STreeNode* pParent;
        STreeNode* pLeft;
        STreeNode* pRight;
        SBlockHeader* pFirst;  // oldest free block of this size
        SBlockHeader* pLast;   // newest
    };

    static constexpr size_t kGranule = 16;
    static constexpr size_t kPoolLimit = 65536;  // 65536 is still pooled, 65537 is not
    static constexpr size_t kChunkPayload = 8388608;
    static constexpr size_t kBlockHeaderSize = sizeof(SBlockHeader);
    static constexpr size_t kChunkRecordSize = sizeof(SChunkRecord);
    // A split leaves a free block only when it can hold a header and a granule.
    static constexpr size_t kMinSplitRemainder = kBlockHeaderSize + kGranule;
    static constexpr size_t kNodePageSize = 65536;
    static constexpr size_t kMaxLeaks = 81920;
    // Freed large blocks keep their C-heap region for the next large request
    // that fits it (at most a quarter bigger than needed): at most this many
    // regions and bytes, the oldest given back first.
    static constexpr size_t kSpareLargeSlots = 32;
    static constexpr size_t kSpareLargeBytesMax = size_t(32) << 20;
    static constexpr size_t kReportNameMax = 256;
    // One exact-size list per granule multiple up to the pool limit; a bit
    // per list says it holds blocks, a summary bit per word of those bits.
    static constexpr size_t kListCount = kPoolLimit / kGranule;
    static constexpr size_t kListWords = kListCount / 64;

    static constexpr uint32_t kStateFree = 0;
    static constexpr uint32_t kStateUsed = 1;
    static constexpr uint32_t kStateArray = 3;
    static constexpr uint32_t kStateCached = 2;  // in a thread's cache (process-wide pool only)
    static constexpr uint32_t kChunkPool = 0;
    static constexpr uint32_t kChunkLarge = 1;

    static_assert(kBlockHeaderSize % kGranule == 0, "payloads must stay 16-byte aligned");
    static_assert(kChunkRecordSize % kGranule == 0, "payloads must stay 16-byte aligned");
    static_assert(kListWords == 64, "the bitmap's summary is one 64-bit word");
    // Fields that different threads write stay on lines of their own.
    static constexpr size_t kCacheLine = 64;

    // bThreadCaches: put a per-thread cache in front of the lock. Only the
    // process-wide pool has them (the caches are thread-local state bound to
    // that one pool); every other pool serves each call under its lock.
    constexpr explicit KMemoryPool(bool bThreadCaches = false) noexcept
        : m_bThreadCaches(bThreadCaches),
          m_chunkHead{0, &m_chunkHead, &m_chunkHead, nullptr, nullptr, kChunkPool},
          m_nil{0, kBlack, nullptr, nullptr, nullptr, nullptr, nullptr},
          m_pRoot(&m_nil) {
        constexpr char kDefaultName[] = "memoryLeak.log";
        for (size_t i = 0; i < sizeof(kDefaultName); ++i) m_szReportName[i] = kDefaultName[i];
    }
    // Returns every chunk to the C heap. The process-wide pool never runs it.
    ~KMemoryPool();
    KMemoryPool(const KMemoryPool&) = delete;
    KMemoryPool& operator=(const KMemoryPool&) = delete;

    // All of these take the pool's lock. Alloc(0) returns null; a failed C-heap
    // allocation returns null and leaves the totals as they were.
    void* Alloc(size_t nBytes, bool bArray = false);
    // Null is ignored, and so is a pooled block that is not in use (a second
    // free of a block that is still free).
    void Free(void* pMemory);
    // Zero bytes frees and returns null; a null pointer allocates. Shrinking,
    // or growing into a free neighbour, keeps the pointer; otherwise the data
    // moves. On failure null is returned and the old block is kept.
    void* Realloc(void* pMemory, size_t nBytes);
    // Alignments above 16 over-allocate by the alignment and keep the block's
    // own address just below the aligned pointer; FreeAligned must get the
    // same alignment (as the aligned operator delete does).
    void* AllocAligned(size_t nBytes, size_t nAlign, bool bArray = false);
    void FreeAligned(void* pMemory, size_t nAlign);

    // Totals: requested bytes in use, blocks in use, bytes taken from the C
    // heap (chunk records, headers and tree-node pages included). Read without
    // the pool's lock, as the debug overlay does. With thread caches each thread
    // keeps its own figures (no shared counter on the hot path) and the
    // getters add those of every running thread to what ended threads left.
    int64_t GetAllocSize() const;
    int32_t GetAllocCount() const;
    int64_t GetActualAllocSize() const { return m_nActualAllocSize.load(std::memory_order_relaxed); }

    bool HasThreadCaches() const { return m_bThreadCaches; }
    // Gives the calling thread's cached blocks back to the pool (they merge
    // and become free) and folds its totals in. Thread exit and Shutdown do
    // this on their own; a pool without thread caches ignores it.
    void FlushThreadCache();
    // Blocks waiting in thread caches, found by walking the chunks, and those
    // in the calling thread's own cache (tests).
    size_t GetCachedBlockCount() const;
    size_t GetThreadCachedBlockCount() const;

    // Shutdown options: write the leak report, give every chunk back to the C
    // heap, and the report's file name (a game path, at most 256 characters;
    // longer names are cut). Defaults: report on, chunks kept, "memoryLeak.log".
    void SetShutdownOptions(bool bWriteLeakReport, bool bFreeChunks, const char* szReportName);
    bool GetWriteLeakReport() const { return m_bWriteLeakReport; }
    bool GetFreeChunks() const { return m_bFreeChunks; }
    const char* GetReportFileName() const { return m_szReportName; }
    // Writes the leak report (when on) and releases the chunks (when on).
    // Returns the number of leaks reported (0 when the report is off). After
    // the chunks are released, frees of older blocks are ignored.
    int32_t Shutdown();

    // Inspection for the debug tools and the tests. The block queries read the
    // header of a payload pointer handed out by a pool (or of a free block).
    static size_t GetBlockSize(const void* pMemory);
    static uint32_t GetBlockState(const void* pMemory);
    static int32_t GetBlockSerial(const void* pMemory);
    static uint64_t GetBlockRequested(const void* pMemory);
    bool Owns(const void* pMemory) const;  // payload of a block in use from this pool
    size_t GetPoolChunkCount() const;
    size_t GetLargeBlockCount() const;
    // Regions of freed large blocks kept for reuse, and their bytes (not in
    // GetActualAllocSize). FreeSpareLargeRegions gives them to the C heap.
    size_t GetSpareLargeCount() const;
    size_t GetSpareLargeBytes() const;
    void FreeSpareLargeRegions();
    size_t GetFreeBlockCount() const;
    size_t GetLargestFreeBlock() const;
    // Walks every chunk, list and tree node; null when all is consistent,
    // otherwise a description of the first fault found.
    const char* CheckIntegrity() const;

private:
    static constexpr uint32_t kRed = 0;
    static constexpr uint32_t kBlack = 1;

    void* AllocUnlocked(size_t nBytes, bool bArray);
    void FreeUnlocked(void* pMemory);
    SBlockHeader* TakeBlockUnlocked(size_t nGranuleSize);
    void ReleaseBlockUnlocked(SBlockHeader* pBlock);
    void* CachedAlloc(size_t nBytes, bool bArray);
    bool CachedFree(SBlockHeader* pBlock);
    SBlockHeader* RefillCache(unsigned nClass);
    void FlushCacheBin(unsigned nClass, uint32_t nKeep);
    void AddTotals(int64_t nSize, int32_t nCount);
    void* ReallocUnlocked(void* pMemory, size_t nBytes);
    // A large block from a spare region or the C heap, and its free; each
    // takes the large lock itself (with or without the pool's lock held).
    void* AllocLarge(size_t nBytes, bool bArray);
    void FreeLarge(void* pMemory);
    // Under the large lock: the best-fitting spare region, or null; and a
    // region kept as a spare, answering the regions to give back to the C
    // heap once the lock is gone (at most kSpareLargeSlots + 1).
    SChunkRecord* TakeSpareLargeUnlocked(size_t nNeed, size_t* pCapacity);
    size_t KeepSpareLargeUnlocked(SChunkRecord* pChunk, void** aGone);
    // Under the large lock: a region's record and header written, the block
    // entered in the chunk list and counted.
    void AdoptLargeUnlocked(SChunkRecord* pChunk, size_t total, size_t nBytes, bool bArray);
    static SChunkRecord* LargeChunkOf(void* pMemory);
    SBlockHeader* NewPoolChunk();
    void LinkChunk(SChunkRecord* pChunk);
    static void UnlinkChunk(SChunkRecord* pChunk);
    void SplitBlock(SBlockHeader* pBlock, size_t nGranuleSize);
    int32_t NextSerial();
    void ReleaseAll();

    // Exact-size lists (sizes up to the pool limit) and their bitmap.
    static size_t ListIndex(size_t nSize) { return nSize / kGranule - 1; }
    SBlockHeader* FindListBestFit(size_t nSize) const;
    void ListInsert(SBlockHeader* pBlock);
    void ListRemove(SBlockHeader* pBlock);

    // Size tree (free blocks above the pool limit).
    STreeNode* FindBestFit(size_t nSize) const;
    void InsertFree(SBlockHeader* pBlock);
    void RemoveFree(SBlockHeader* pBlock);
    STreeNode* TakeNode();
    void RotateLeft(STreeNode* x);
    void RotateRight(STreeNode* x);
    void InsertFixup(STreeNode* z);
    void Transplant(STreeNode* u, STreeNode* v);
    void DeleteNode(STreeNode* z);
    void DeleteFixup(STreeNode* x);
    const char* CheckSubtree(const STreeNode* pNode, const STreeNode* pParent, uint64_t nLow,
                             uint64_t nHigh, int* pBlackHeight, size_t* pFreeBlocks) const;

    // Read by every thread on every call, written only at start and
    // shutdown: kept off the lines other threads write.
    bool m_bThreadCaches;
    std::atomic<bool> m_bReleased{false};
    bool m_bWriteLeakReport = true;
    bool m_bFreeChunks = false;
    // Taken by every thread that reaches the shared pool, with the pool's
    // state behind it.
    alignas(kCacheLine) mutable CLock m_lock;
    SChunkRecord m_chunkHead;  // sentinel of the circular chunk list, newest chunk first
    STreeNode m_nil;           // black sentinel for every empty child
    STreeNode* m_pRoot;
    uint64_t m_nListSummary = 0;              // bit w: m_aListBits[w] is not zero
    uint64_t m_aListBits[kListWords] = {};    // bit i: m_aLists[i] holds blocks
    SFreeList m_aLists[kListCount] = {};
    // The chunk list's links and the spare large regions (oldest first) are
    // behind a lock of their own, taken after m_lock when both are held: a
    // large block comes and goes under it alone, one critical section each
    // way (two when the C heap makes its region), and never holds up the
    // threads that reach the shared pool for small blocks. Every walk of the
    // chunk list holds both.
    struct SSpareLarge {
        void* pRegion;
        size_t nBytes;
    };
    alignas(kCacheLine) mutable CLock m_largeLock;
    SSpareLarge m_aSpareLarge[kSpareLargeSlots] = {};
    size_t m_nSpareLarge = 0;
    size_t m_nSpareLargeBytes = 0;
    STreeNode* m_pFreeNodes = nullptr;   // chained through pParent
    SChunkRecord* m_pNodePages = nullptr;  // chained through pNext
    // Written by every thread (folded totals, batches of serial numbers).
    alignas(kCacheLine) std::atomic<int64_t> m_nAllocSize{0};
    std::atomic<int32_t> m_nAllocCount{0};
    std::atomic<int64_t> m_nActualAllocSize{0};
    std::atomic<uint32_t> m_nNextSerial{0};
    alignas(kCacheLine) char m_szReportName[kReportNameMax + 1] = {};
};

// The process-wide allocator. No caller locks around it: every call either
// works in the calling thread's cache or takes the pool's lock itself.
class KMemory {
public:
    static constexpr size_t kGranule = KMemoryPool::kGranule;
    static constexpr size_t kPoolLimit = KMemoryPool::kPoolLimit;
    static constexpr size_t kChunkPayload = KMemoryPool::kChunkPayload;
    static constexpr size_t kBlockHeaderSize = KMemoryPool::kBlockHeaderSize;
    static constexpr size_t kChunkRecordSize = KMemoryPool::kChunkRecordSize;

    static KMemoryPool& Process();
    // True when this build routes the global operator new and delete to the
    // process-wide pool (off in sanitizer and fuzz builds).
    static bool RoutesGlobalNew();

    static void* Alloc(size_t nBytes, bool bArray = false) { return Process().Alloc(nBytes, bArray); }
    static void Free(void* pMemory) { Process().Free(pMemory); }
    static void* Realloc(void* pMemory, size_t nBytes) { return Process().Realloc(pMemory, nBytes); }

    static int64_t GetAllocSize() { return Process().GetAllocSize(); }
    static int32_t GetAllocCount() { return Process().GetAllocCount(); }
    static int64_t GetActualAllocSize() { return Process().GetActualAllocSize(); }
    static void FlushThreadCache() { Process().FlushThreadCache(); }

    // The program entry sets these first thing (report off, chunks kept,
    // "memoryLeak.log") and calls Shutdown as its very last action.
    static void SetShutdownOptions(bool bWriteLeakReport, bool bFreeChunks, const char* szReportName) {
        Process().SetShutdownOptions(bWriteLeakReport, bFreeChunks, szReportName);
    }
    static int32_t Shutdown() { return Process().Shutdown(); }
};
