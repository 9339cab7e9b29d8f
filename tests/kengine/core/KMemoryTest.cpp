#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/KMemory.h"

namespace {

constexpr size_t H = KMemoryPool::kBlockHeaderSize;
constexpr size_t kRecordSize = KMemoryPool::kChunkRecordSize;
constexpr size_t kMinSplit = KMemoryPool::kMinSplitRemainder;
constexpr size_t kChunk = KMemoryPool::kChunkPayload;

// A small deterministic generator, so every run walks the same sequence.
struct Lcg {
    uint64_t state;
    uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

// Sizes that reach every path: granule-sized, odd, near the pool limit, large.
size_t MixedSize(Lcg& rng) {
    const uint32_t r = rng.Below(1000);
    if (r < 600) return 1 + rng.Below(128);
    if (r < 900) return 129 + rng.Below(4096);
    if (r < 995) return 4097 + rng.Below(65536 - 4096);
    return 65537 + rng.Below(200000);
}

void Fill(void* p, size_t n, uint8_t tag) { std::memset(p, tag, n); }
bool Holds(const void* p, size_t n, uint8_t tag) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != tag) return false;
    return true;
}

#define EXPECT_POOL_SOUND(pool)                            \
    do {                                                   \
        const char* fault = (pool).CheckIntegrity();       \
        EXPECT_EQ(fault, nullptr) << (fault ? fault : ""); \
    } while (0)

// ------------------------------------------------------------------ sizes

TEST(KMemoryPool, HeaderKeepsPayloadsAligned) {
    EXPECT_EQ(H % 16, 0u);
    EXPECT_EQ(kRecordSize % 16, 0u);
    EXPECT_GE(H, 4 * sizeof(void*) + 16) << "four links plus size, state and request";
    EXPECT_EQ(kMinSplit, H + 16);
    EXPECT_EQ(KMemory::kBlockHeaderSize, H);
}

TEST(KMemoryPool, RequestsRoundUpToGranules) {
    struct Case {
        size_t request;
        size_t block;
    };
    const Case cases[] = {{1, 16}, {15, 16}, {16, 16}, {17, 32}, {100, 112}, {4095, 4096}, {65535, 65536}, {65536, 65536}};
    KMemoryPool pool;
    for (const Case& c : cases) {
        void* p = pool.Alloc(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(KMemoryPool::GetBlockSize(p), c.block) << "request " << c.request;
        EXPECT_EQ(KMemoryPool::GetBlockRequested(p), c.request);
        EXPECT_EQ(KMemoryPool::GetBlockState(p), KMemoryPool::kStateUsed);
    }
    EXPECT_EQ(pool.GetLargeBlockCount(), 0u) << "65536 bytes is still pooled";
    EXPECT_EQ(pool.GetPoolChunkCount(), 1u);
    void* pArray = pool.Alloc(40, true);
    EXPECT_EQ(KMemoryPool::GetBlockState(pArray), KMemoryPool::kStateArray);
    EXPECT_EQ(pool.Alloc(0), nullptr);
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryPool, FirstAllocationCutsTheFirstChunk) {
    KMemoryPool pool;
    EXPECT_EQ(pool.GetActualAllocSize(), 0);
    void* p = pool.Alloc(100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pool.GetPoolChunkCount(), 1u);
    EXPECT_EQ(pool.GetFreeBlockCount(), 1u);
    EXPECT_EQ(pool.GetLargestFreeBlock(), kChunk - 112 - H);
    // The chunk (record, header, 8 MB) and one page of tree nodes.
    EXPECT_EQ(pool.GetActualAllocSize(), int64_t(kRecordSize + H + kChunk + KMemoryPool::kNodePageSize));
    EXPECT_EQ(pool.GetAllocSize(), 100);
    EXPECT_EQ(pool.GetAllocCount(), 1);
    pool.Free(p);
    EXPECT_EQ(pool.GetLargestFreeBlock(), kChunk) << "the block merges back into the whole chunk";
    EXPECT_EQ(pool.GetAllocSize(), 0);
    EXPECT_EQ(pool.GetAllocCount(), 0);
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryPool, LargeBlocksComeFromAndReturnToTheCHeap) {
    KMemoryPool pool;
    void* pooled = pool.Alloc(16);  // the chunk and the node page are in place
    const int64_t before = pool.GetActualAllocSize();
    void* large = pool.Alloc(65537);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
    EXPECT_EQ(pool.GetLargeBlockCount(), 1u);
    EXPECT_EQ(pool.GetPoolChunkCount(), 1u);
    EXPECT_EQ(pool.GetActualAllocSize(), before + int64_t(65537 + H + kRecordSize));
    EXPECT_EQ(pool.GetAllocSize(), 16 + 65537);
    Fill(large, 65537, 0x5A);
    EXPECT_POOL_SOUND(pool);
    pool.Free(large);
    EXPECT_EQ(pool.GetLargeBlockCount(), 0u);
    EXPECT_EQ(pool.GetActualAllocSize(), before);
    EXPECT_EQ(pool.GetAllocSize(), 16);
    EXPECT_EQ(pool.GetSpareLargeCount(), 1u) << "the freed block's region is kept for reuse";
    EXPECT_EQ(pool.GetSpareLargeBytes(), 65537 + H + kRecordSize);
    pool.FreeSpareLargeRegions();
    EXPECT_EQ(pool.GetSpareLargeCount(), 0u);
    pool.Free(pooled);
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryPool, FreedLargeRegionsServeLaterRequestsThatFitThem) {
    KMemoryPool pool;
    void* first = pool.Alloc(200000);
    ASSERT_NE(first, nullptr);
    pool.Free(first);
    // Too big for the spare, then more than a quarter smaller: fresh regions.
    void* bigger = pool.Alloc(200001);
    void* smaller = pool.Alloc(150000);
    EXPECT_NE(bigger, first);
    EXPECT_NE(smaller, first);
    EXPECT_EQ(pool.GetSpareLargeCount(), 1u);
    // A request the spare covers within a quarter takes it, and the block
    // counts the region it sits in.
    const int64_t before = pool.GetActualAllocSize();
    void* again = pool.Alloc(180000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.GetSpareLargeCount(), 0u);
    EXPECT_EQ(pool.GetActualAllocSize(), before + int64_t(200000 + H + kRecordSize));
    EXPECT_EQ(pool.GetAllocSize(), 200001 + 150000 + 180000);
    Fill(again, 180000, 0x3C);
    EXPECT_POOL_SOUND(pool);
    for (void* p : {bigger, smaller, again}) pool.Free(p);
    EXPECT_POOL_SOUND(pool);

    // The spares stay within their bounds, however many large blocks go.
    std::vector<void*> blocks;
    for (size_t i = 0; i < 2 * KMemoryPool::kSpareLargeSlots; ++i) blocks.push_back(pool.Alloc(70000 + i * 4096));
    blocks.push_back(pool.Alloc(KMemoryPool::kSpareLargeBytesMax));  // too big to keep at all
    for (void* p : blocks) pool.Free(p);
    EXPECT_EQ(pool.GetSpareLargeCount(), KMemoryPool::kSpareLargeSlots);
    EXPECT_LE(pool.GetSpareLargeBytes(), KMemoryPool::kSpareLargeBytesMax);
    EXPECT_EQ(pool.GetLargeBlockCount(), 0u);
    EXPECT_EQ(pool.GetAllocCount(), 0);
    EXPECT_POOL_SOUND(pool);
}

// ------------------------------------------------------------- splitting

TEST(KMemoryPool, SmallRemaindersAreHandedOutWhole) {
    // A freed 256-byte block between two used ones is the best fit for every
    // request below; what is left over becomes a free block only when it can
    // hold a header and a granule.
    struct Case {
        size_t leftOver;
        bool split;
    };
    const Case cases[] = {{16, false}, {H - 16, false}, {H, false}, {kMinSplit - 16, false}, {kMinSplit, true}, {kMinSplit + 32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left over " << c.leftOver);
        KMemoryPool pool;
        void* before = pool.Alloc(32);
        void* hole = pool.Alloc(256);
        void* after = pool.Alloc(32);
        pool.Free(hole);
        const size_t freeBlocks = pool.GetFreeBlockCount();  // the hole and the chunk's tail
        ASSERT_EQ(freeBlocks, 2u);
        void* p = pool.Alloc(256 - c.leftOver);
        EXPECT_EQ(p, hole);
        if (c.split) {
            EXPECT_EQ(KMemoryPool::GetBlockSize(p), 256 - c.leftOver);
            EXPECT_EQ(pool.GetFreeBlockCount(), 2u);
        } else {
            EXPECT_EQ(KMemoryPool::GetBlockSize(p), 256u);
            EXPECT_EQ(pool.GetFreeBlockCount(), 1u);
        }
        pool.Free(p);
        pool.Free(before);
        pool.Free(after);
        EXPECT_EQ(pool.GetLargestFreeBlock(), kChunk);
        EXPECT_POOL_SOUND(pool);
    }
}

// -------------------------------------------------------------- coalescing

TEST(KMemoryPool, FreeingNeighboursInAnyOrderMergesThem) {
    const int orders[][3] = {{0, 2, 1}, {0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        KMemoryPool pool;
        const size_t sizes[3] = {48, 160, 1024};
        void* blocks[3];
        for (int i = 0; i < 3; ++i) blocks[i] = pool.Alloc(sizes[i]);
        void* guard = pool.Alloc(16);  // keeps the chunk's tail away
        for (int i : order) pool.Free(blocks[i]);
        EXPECT_EQ(KMemoryPool::GetBlockState(blocks[0]), KMemoryPool::kStateFree);
        EXPECT_EQ(KMemoryPool::GetBlockSize(blocks[0]), 48 + 160 + 1024 + 2 * H);
        EXPECT_EQ(pool.GetFreeBlockCount(), 2u);
        EXPECT_POOL_SOUND(pool);
        // The merged block serves a request of its full size in place.
        EXPECT_EQ(pool.Alloc(48 + 160 + 1024 + 2 * H), blocks[0]);
        pool.Free(guard);
        EXPECT_POOL_SOUND(pool);
    }
}

TEST(KMemoryPool, SameSizeBlocksAreReusedFirstFreedFirst) {
    KMemoryPool pool;
    void* a = pool.Alloc(64);
    void* g1 = pool.Alloc(16);
    void* b = pool.Alloc(64);
    void* g2 = pool.Alloc(16);
    void* c = pool.Alloc(64);
    void* g3 = pool.Alloc(16);
    pool.Free(b);
    pool.Free(c);
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(64), b);
    EXPECT_EQ(pool.Alloc(50), c) << "50 bytes is the same 64-byte granule size";
    EXPECT_EQ(pool.Alloc(64), a);
    const int32_t serial = KMemoryPool::GetBlockSerial(a);
    EXPECT_GT(serial, KMemoryPool::GetBlockSerial(c));
    EXPECT_GT(KMemoryPool::GetBlockSerial(c), KMemoryPool::GetBlockSerial(b));
    EXPECT_GT(KMemoryPool::GetBlockSerial(b), KMemoryPool::GetBlockSerial(g3));
    (void)g1;
    (void)g2;
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryPool, BestFitSearchesTheListsAcrossBitmapWords) {
    // Free holes of a few sizes between guards; each request takes the
    // smallest hole that fits, wherever its list sits in the bitmap (64
    // lists per word: 1024 bytes is the last list of word 0, 1040 the first
    // of word 1, 65536 the last list of all).
    const size_t holes[] = {32, 1040, 1056, 4096, 20000, 65536};
    struct Case {
        size_t request;
        size_t hole;
    };
    const Case cases[] = {{1, 32},       {32, 32},       {33, 1040},     {1024, 1040}, {1040, 1040},
                          {1041, 1056},  {1057, 4096},   {4096, 4096},   {4097, 20000}, {20001, 65536},
                          {65536, 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.request);
        KMemoryPool pool;
        std::vector<void*> guards;
        std::vector<void*> freed;
        for (size_t h : holes) {
            guards.push_back(pool.Alloc(16));
            freed.push_back(pool.Alloc(h));
        }
        guards.push_back(pool.Alloc(16));
        for (void* p : freed) pool.Free(p);
        void* p = pool.Alloc(c.request);
        ASSERT_NE(p, nullptr);
        const size_t index = size_t(std::find(std::begin(holes), std::end(holes), c.hole) - std::begin(holes));
        ASSERT_LT(index, freed.size());
        EXPECT_EQ(p, freed[index]);
        EXPECT_POOL_SOUND(pool);
        pool.Free(p);
        for (void* g : guards) pool.Free(g);
        EXPECT_EQ(pool.GetLargestFreeBlock(), kChunk);
        EXPECT_POOL_SOUND(pool);
    }
}

TEST(KMemoryPool, BadFreesAreIgnored) {
    KMemoryPool pool;
    void* a = pool.Alloc(64);
    void* guard = pool.Alloc(64);
    pool.Free(nullptr);
    pool.Free(a);
    pool.Free(a);  // still free: ignored rather than corrupting the tree
    EXPECT_EQ(pool.GetAllocCount(), 1);
    EXPECT_EQ(pool.GetAllocSize(), 64);
    EXPECT_POOL_SOUND(pool);
    pool.Free(guard);
}

// ------------------------------------------------------------ reallocation

TEST(KMemoryPool, ReallocKeepsThePointerWhenItCan) {
    KMemoryPool pool;
    char* p = static_cast<char*>(pool.Alloc(1000));
    void* guard = pool.Alloc(16);
    Fill(p, 1000, 0x11);
    const int32_t serial = KMemoryPool::GetBlockSerial(p);

    // Shrink: same pointer, the tail becomes a free block.
    EXPECT_EQ(pool.Realloc(p, 100), p);
    EXPECT_EQ(KMemoryPool::GetBlockSize(p), 112u);
    EXPECT_EQ(KMemoryPool::GetBlockSerial(p), serial);
    EXPECT_TRUE(Holds(p, 100, 0x11));
    EXPECT_EQ(pool.GetAllocSize(), 100 + 16) << "the total follows the new request";
    EXPECT_POOL_SOUND(pool);

    // Grow into the free tail: same pointer again.
    EXPECT_EQ(pool.Realloc(p, 900), p);
    EXPECT_EQ(KMemoryPool::GetBlockSize(p), 912u);
    EXPECT_TRUE(Holds(p, 100, 0x11));
    Fill(p, 900, 0x22);
    EXPECT_POOL_SOUND(pool);

    // Same granule size: unchanged.
    EXPECT_EQ(pool.Realloc(p, 905), p);

    // Grow past what the neighbourhood offers: the data moves, all 905 bytes.
    char* moved = static_cast<char*>(pool.Realloc(p, 4000));
    EXPECT_NE(moved, p);
    EXPECT_TRUE(Holds(moved, 900, 0x22));
    EXPECT_EQ(KMemoryPool::GetBlockState(p), KMemoryPool::kStateFree);
    EXPECT_EQ(pool.GetAllocCount(), 2);
    EXPECT_POOL_SOUND(pool);

    // Over the pool limit: moves to a C-heap block.
    char* large = static_cast<char*>(pool.Realloc(moved, 70000));
    EXPECT_EQ(pool.GetLargeBlockCount(), 1u);
    EXPECT_TRUE(Holds(large, 900, 0x22));
    // And back down into the pool.
    char* small = static_cast<char*>(pool.Realloc(large, 500));
    EXPECT_EQ(pool.GetLargeBlockCount(), 0u);
    EXPECT_TRUE(Holds(small, 500, 0x22));
    EXPECT_EQ(pool.GetAllocSize(), 500 + 16);

    // Null allocates, zero frees.
    void* fresh = pool.Realloc(nullptr, 24);
    EXPECT_EQ(KMemoryPool::GetBlockSize(fresh), 32u);
    EXPECT_EQ(pool.Realloc(fresh, 0), nullptr);
    EXPECT_EQ(pool.Realloc(small, 0), nullptr);
    pool.Free(guard);
    EXPECT_EQ(pool.GetAllocCount(), 0);
    EXPECT_EQ(pool.GetAllocSize(), 0);
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryPool, ArrayMarkSurvivesAMove) {
    KMemoryPool pool;
    void* p = pool.Alloc(32, true);
    void* guard = pool.Alloc(16);
    void* q = pool.Realloc(p, 3000);
    EXPECT_EQ(KMemoryPool::GetBlockState(q), KMemoryPool::kStateArray);
    pool.Free(q);
    pool.Free(guard);
}

// -------------------------------------------------------------- alignment

TEST(KMemoryPool, AlignedAllocationsHonourTheirAlignment) {
    KMemoryPool pool;
    for (size_t align : {size_t(8), size_t(16), size_t(32), size_t(64), size_t(256), size_t(4096), size_t(131072)}) {
        for (size_t n : {size_t(1), size_t(48), size_t(1000)}) {
            SCOPED_TRACE(testing::Message() << "align " << align << " size " << n);
            void* p = pool.AllocAligned(n, align);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
            Fill(p, n, 0x77);
            EXPECT_POOL_SOUND(pool);
            pool.FreeAligned(p, align);
            EXPECT_EQ(pool.GetAllocCount(), 0);
        }
    }
    EXPECT_EQ(pool.AllocAligned(16, 48), nullptr) << "not a power of two";
    EXPECT_POOL_SOUND(pool);
}

// ------------------------------------------------------------- leak report

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::filesystem::path ReportPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("kmemory_") + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + std::to_string(reinterpret_cast<uintptr_t>(&name)) + ".log");
}

TEST(KMemoryPool, LeakReportListsBlocksStillInUse) {
    const auto path = ReportPath("two");
    KMemoryPool pool;
    void* pooled = pool.Alloc(10);
    void* freed = pool.Alloc(20);
    void* large = pool.Alloc(70000);
    pool.Free(freed);
    pool.SetShutdownOptions(true, true, path.c_str());
    EXPECT_EQ(pool.Shutdown(), 2);
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "shutdown KMemory system...=2");
    // Newest chunk first: the large block's chunk, then the pool chunk.
    EXPECT_EQ(lines[1], "Leak in [0] : unAllocNum=2  Size=70000");
    EXPECT_EQ(lines[2], "Leak in [1] : unAllocNum=0  Size=10");
    // The chunks are gone; late frees of their blocks are ignored.
    EXPECT_EQ(pool.GetActualAllocSize(), 0);
    pool.Free(pooled);
    pool.Free(large);
    std::filesystem::remove(path);
}

TEST(KMemoryPool, LeakReportOffWritesNothingAndCapsItsList) {
    const auto off = ReportPath("off");
    {
        KMemoryPool pool;
        pool.Alloc(10);
        pool.SetShutdownOptions(false, false, off.c_str());
        EXPECT_EQ(pool.Shutdown(), 0);
        EXPECT_FALSE(std::filesystem::exists(off));
        EXPECT_EQ(pool.GetAllocCount(), 1) << "chunks kept, nothing released";
    }
    const auto capped = ReportPath("cap");
    KMemoryPool pool;
    for (size_t i = 0; i < KMemoryPool::kMaxLeaks + 5; ++i) ASSERT_NE(pool.Alloc(1), nullptr);
    pool.SetShutdownOptions(true, false, capped.c_str());
    EXPECT_EQ(pool.Shutdown(), int32_t(KMemoryPool::kMaxLeaks));
    const auto lines = ReadLines(capped);
    ASSERT_EQ(lines.size(), KMemoryPool::kMaxLeaks + 1);
    EXPECT_EQ(lines.back(), "Leak in [81919] : unAllocNum=81919  Size=1");
    std::filesystem::remove(capped);
}

TEST(KMemoryPool, ReportNameIsCutAt256Characters) {
    KMemoryPool pool;
    EXPECT_STREQ(pool.GetReportFileName(), "memoryLeak.log");
    const std::string longName(300, 'x');
    pool.SetShutdownOptions(false, false, longName.c_str());
    EXPECT_EQ(std::strlen(pool.GetReportFileName()), 256u);
}

// --------------------------------------------------------- randomised use

TEST(KMemoryPool, RandomisedUseKeepsEveryStructureSound) {
    // Exercises every tree rotation and merge path; the integrity walk checks
    // the red-black rules, the size lists, the tiling of each chunk and the
    // totals.
    KMemoryPool pool;
    struct Slot {
        uint8_t* p = nullptr;
        size_t n = 0;
        uint8_t tag = 0;
    };
    std::vector<Slot> slots(1500);
    Lcg rng{42};
    for (int op = 0; op < 60000; ++op) {
        Slot& s = slots[rng.Below(uint32_t(slots.size()))];
        if (s.p) {
            ASSERT_TRUE(Holds(s.p, s.n, s.tag)) << "op " << op;
        }
        const uint32_t what = rng.Below(10);
        if (s.p && what < 4) {
            pool.Free(s.p);
            s.p = nullptr;
        } else if (s.p && what < 7) {
            const size_t n = MixedSize(rng);
            s.p = static_cast<uint8_t*>(pool.Realloc(s.p, n));
            ASSERT_NE(s.p, nullptr);
            ASSERT_TRUE(Holds(s.p, std::min(n, s.n), s.tag)) << "op " << op;
            s.n = n;
            Fill(s.p, s.n, s.tag);
        } else if (!s.p) {
            s.n = MixedSize(rng);
            s.tag = uint8_t(op);
            s.p = static_cast<uint8_t*>(pool.Alloc(s.n, what & 1));
            ASSERT_NE(s.p, nullptr);
            Fill(s.p, s.n, s.tag);
        }
        if (op % 5000 == 0) {
            const char* fault = pool.CheckIntegrity();
            ASSERT_EQ(fault, nullptr) << "op " << op << ": " << fault;
        }
    }
    for (Slot& s : slots) pool.Free(s.p);
    EXPECT_EQ(pool.GetAllocCount(), 0);
    EXPECT_EQ(pool.GetAllocSize(), 0);
    EXPECT_EQ(pool.GetLargestFreeBlock(), kChunk);
    EXPECT_EQ(pool.GetFreeBlockCount(), pool.GetPoolChunkCount()) << "every chunk is one free block again";
    EXPECT_POOL_SOUND(pool);
}

// ----------------------------------------------------------------- threads

// Several threads allocate, fill, check and free through one pool.
void Hammer(KMemoryPool& pool, int threads, int opsPerThread, std::atomic<int>& corrupt) {
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&pool, &corrupt, t, opsPerThread] {
            Lcg rng{uint64_t(t) + 1};
            struct Slot {
                uint8_t* p;
                size_t n;
            } slots[64] = {};
            const uint8_t tag = uint8_t(0x40 + t);
            for (int op = 0; op < opsPerThread; ++op) {
                Slot& s = slots[rng.Below(64)];
                if (s.p) {
                    if (!Holds(s.p, s.n, tag)) corrupt.fetch_add(1);
                    if (rng.Below(4) == 0) {
                        const size_t n = MixedSize(rng);
                        s.p = static_cast<uint8_t*>(pool.Realloc(s.p, n));
                        s.n = n;
                        Fill(s.p, s.n, tag);
                    } else {
                        pool.Free(s.p);
                        s.p = nullptr;
                    }
                } else {
                    s.n = MixedSize(rng);
                    s.p = static_cast<uint8_t*>(pool.Alloc(s.n));
                    Fill(s.p, s.n, tag);
                }
            }
            for (Slot& s : slots) pool.Free(s.p);
        });
    }
    for (auto& w : workers) w.join();
}

TEST(KMemoryPool, ThreadsSharingOnePoolKeepTheTotals) {
    KMemoryPool pool;
    std::atomic<int> corrupt{0};
    Hammer(pool, 8, 20000, corrupt);
    EXPECT_EQ(corrupt.load(), 0);
    EXPECT_EQ(pool.GetAllocCount(), 0);
    EXPECT_EQ(pool.GetAllocSize(), 0);
    EXPECT_POOL_SOUND(pool);
}

// Large blocks come and go under the pool's large lock, without its main
// one: a walk of the chunks (which holds both) finds the chunk list, the
// blocks and the totals agreeing at every moment while eight threads take
// and free large blocks beside small ones.
TEST(KMemoryPool, LargeBlocksOnManyThreadsKeepEveryChunkWalkSound) {
    KMemoryPool pool;
    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&pool, &failed, t] {
            Lcg rng{uint64_t(t) + 7};
            void* slots[16] = {};
            for (int op = 0; op < 3000; ++op) {
                void*& slot = slots[rng.Below(16)];
                pool.Free(slot);
                const size_t n = rng.Below(2) ? KMemoryPool::kPoolLimit + 1 + rng.Below(200000) : 1 + rng.Below(4096);
                slot = pool.Alloc(n);
                if (!slot) {
                    failed.fetch_add(1);
                    continue;
                }
                static_cast<uint8_t*>(slot)[0] = 1;
                static_cast<uint8_t*>(slot)[n - 1] = 1;
            }
            for (void* p : slots) pool.Free(p);
        });
    }
    const char* fault = nullptr;
    int walks = 0;
    std::thread walker([&] {
        while (!done.load() && !fault) {
            fault = pool.CheckIntegrity();
            ++walks;
        }
    });
    for (auto& w : workers) w.join();
    done.store(true);
    walker.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(fault, nullptr) << fault << " after " << walks << " walks";
    EXPECT_GT(walks, 0);
    EXPECT_EQ(pool.GetLargeBlockCount(), 0u);
    EXPECT_EQ(pool.GetAllocCount(), 0);
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryProcess, ThreadsThroughTheProcessPoolKeepTheTotals) {
    // Whatever else the process holds stays; this run's blocks all return.
    std::atomic<int> corrupt{0};
    Hammer(KMemory::Process(), 2, 100, corrupt);  // warms up thread start-up
    const int32_t count = KMemory::GetAllocCount();
    const int64_t size = KMemory::GetAllocSize();
    Hammer(KMemory::Process(), 8, 20000, corrupt);
    EXPECT_EQ(corrupt.load(), 0);
    EXPECT_EQ(KMemory::GetAllocCount(), count);
    EXPECT_EQ(KMemory::GetAllocSize(), size);
    EXPECT_POOL_SOUND(KMemory::Process());
}

// ------------------------------------------------------------ thread caches

// Runs body on a thread of its own.
template <class F>
void OnFreshThread(F body) {
    std::thread worker(body);
    worker.join();
}

TEST(KMemoryProcess, ThreadCacheServesItsOwnThreadFirst) {
    KMemoryPool& pool = KMemory::Process();
    ASSERT_TRUE(pool.HasThreadCaches());
    EXPECT_FALSE(KMemoryPool().HasThreadCaches()) << "only the process-wide pool caches";
    OnFreshThread([&pool] {
        std::vector<void*> taken;
        std::vector<void*> bigs;
        std::vector<void*> held;
        taken.reserve(64);
        bigs.reserve(64);
        held.reserve(64);
        // The thread's start-up may already have cached blocks of the classes
        // below (what the runtime allocates for a new thread, after whatever
        // tests ran before): the cache starts empty so that its order is this
        // test's alone.
        pool.FlushThreadCache();
        const size_t cachedAtStart = pool.GetThreadCachedBlockCount();
        const int32_t count = pool.GetAllocCount();
        const int64_t size = pool.GetAllocSize();
        void* first = pool.Alloc(100);
        ASSERT_NE(first, nullptr);
        EXPECT_GE(KMemoryPool::GetBlockSize(first), 112u);  // more only when the rest was too small to split
        EXPECT_LT(KMemoryPool::GetBlockSize(first), 112u + kMinSplit);
        EXPECT_EQ(pool.GetAllocCount(), count + 1) << "the thread's own changes are counted at once";
        EXPECT_EQ(pool.GetAllocSize(), size + 100);
        // The miss took a few more blocks of the class for the cache.
        EXPECT_GT(pool.GetThreadCachedBlockCount(), cachedAtStart);
        // A block the pool gave whole, a little bigger than the class, is
        // cached by its own size, in the next class: the order below is
        // followed with a block of the class's own size, the bigger ones held
        // to the end.
        void* a = first;
        while (KMemoryPool::GetBlockSize(a) != 112u && held.size() < 64) {
            held.push_back(a);
            a = pool.Alloc(100);
        }
        ASSERT_EQ(KMemoryPool::GetBlockSize(a), 112u);
        const int32_t heldCount = static_cast<int32_t>(held.size());
        const size_t extras = pool.GetThreadCachedBlockCount() - cachedAtStart;
        const int32_t serialA = KMemoryPool::GetBlockSerial(a);

        pool.Free(a);
        EXPECT_EQ(KMemoryPool::GetBlockState(a), KMemoryPool::kStateCached) << "neither in use nor free";
        EXPECT_FALSE(pool.Owns(a));
        EXPECT_EQ(pool.GetThreadCachedBlockCount(), cachedAtStart + extras + 1);
        EXPECT_EQ(pool.GetAllocCount(), count + heldCount);
        EXPECT_EQ(pool.GetAllocSize(), size + 100 * heldCount);
        pool.Free(a);  // a second free of a cached block is ignored
        EXPECT_EQ(pool.GetThreadCachedBlockCount(), cachedAtStart + extras + 1);

        // A class's cached blocks go out in the order they came: first the
        // ones the miss brought, then a.
        while (taken.size() <= extras) taken.push_back(pool.Alloc(97));
        void* b = taken.back();
        EXPECT_EQ(b, a);
        EXPECT_EQ(KMemoryPool::GetBlockState(b), KMemoryPool::kStateUsed);
        EXPECT_EQ(KMemoryPool::GetBlockRequested(b), 97u);
        EXPECT_GT(KMemoryPool::GetBlockSerial(b), serialA);
        EXPECT_EQ(pool.GetThreadCachedBlockCount(), cachedAtStart);
        taken.pop_back();
        for (void* p : taken) pool.Free(p);

        // Above 1 KB blocks are cut at their class's size, so they come back
        // to the class they were asked for.
        const size_t beforeBig = pool.GetThreadCachedBlockCount();
        void* big = pool.Alloc(1100);
        EXPECT_GE(KMemoryPool::GetBlockSize(big), 1152u);
        EXPECT_LT(KMemoryPool::GetBlockSize(big), 1152u + kMinSplit);
        const size_t bigExtras = pool.GetThreadCachedBlockCount() - beforeBig;
        pool.Free(big);
        while (bigs.size() <= bigExtras) bigs.push_back(pool.Alloc(1150));
        EXPECT_EQ(bigs.back(), big);
        for (void* p : bigs) pool.Free(p);

        pool.Free(b);
        for (void* p : held) pool.Free(p);
        pool.FlushThreadCache();
        EXPECT_EQ(pool.GetThreadCachedBlockCount(), 0u);
        EXPECT_EQ(pool.GetAllocCount(), count);
        EXPECT_EQ(pool.GetAllocSize(), size);
    });
    EXPECT_POOL_SOUND(pool);
}

TEST(KMemoryProcess, ThreadExitGivesTheCacheBackAndFoldsTheTotals) {
    KMemoryPool& pool = KMemory::Process();
    std::vector<void*> handedOver;
    handedOver.reserve(250);
    pool.FlushThreadCache();
    const int32_t count = pool.GetAllocCount();
    const int64_t size = pool.GetAllocSize();
    const size_t othersCached = pool.GetCachedBlockCount() - pool.GetThreadCachedBlockCount();
    OnFreshThread([&pool, &handedOver] {
        Lcg rng{99};
        std::vector<void*> blocks;
        for (int i = 0; i < 500; ++i) blocks.push_back(pool.Alloc(MixedSize(rng)));
        for (size_t i = 0; i < blocks.size(); i += 2) pool.Free(blocks[i]);
        for (size_t i = 1; i < blocks.size(); i += 2) handedOver.push_back(blocks[i]);
        EXPECT_GT(pool.GetThreadCachedBlockCount(), 0u);
    });
    // The thread's frees and its unfolded totals are all in.
    EXPECT_EQ(pool.GetAllocCount(), count + 250);
    EXPECT_EQ(pool.GetCachedBlockCount() - pool.GetThreadCachedBlockCount(), othersCached);
    for (void* p : handedOver) pool.Free(p);  // blocks of an ended thread free normally
    EXPECT_EQ(pool.GetAllocCount(), count);
    EXPECT_EQ(pool.GetAllocSize(), size);
    EXPECT_POOL_SOUND(pool);
}

// The totals count what a thread still running holds, at once and exactly,
// not only what it handed in at its end; the leak walk agrees with them.
TEST(KMemoryProcess, TotalsCountWhatOtherRunningThreadsHold) {
    KMemoryPool& pool = KMemory::Process();
    std::atomic<int> step{0};
    auto waitFor = [&step](int n) {
        while (step.load(std::memory_order_acquire) != n) std::this_thread::yield();
    };
    std::thread worker([&] {
        void* blocks[10];
        waitFor(1);
        for (void*& p : blocks) p = pool.Alloc(100);
        step.store(2, std::memory_order_release);
        waitFor(3);
        for (void* p : blocks) pool.Free(p);
        step.store(4, std::memory_order_release);
        waitFor(5);
    });
    const int32_t count = pool.GetAllocCount();
    const int64_t size = pool.GetAllocSize();
    step.store(1, std::memory_order_release);
    waitFor(2);
    EXPECT_EQ(pool.GetAllocCount(), count + 10);
    EXPECT_EQ(pool.GetAllocSize(), size + 1000);
    EXPECT_POOL_SOUND(pool);
    step.store(3, std::memory_order_release);
    waitFor(4);
    EXPECT_EQ(pool.GetAllocCount(), count);
    EXPECT_EQ(pool.GetAllocSize(), size);
    step.store(5, std::memory_order_release);
    worker.join();
    EXPECT_POOL_SOUND(pool);
}

// Twenty threads allocate blocks of mixed sizes, fill each with a pattern of
// its own, hand some to other threads through mailboxes and free what they
// receive after checking it. A block handed out twice, or overlapping
// another, shows up as a broken pattern; a lost block as totals that do not
// come back or chunks that do not add up.
TEST(KMemoryProcess, TwentyThreadsNeverShareOrLoseABlock) {
    constexpr int kThreads = 20;
    constexpr int kOps = 3000;
    constexpr int kMailboxes = 64;
    struct Stamp {
        uint32_t owner;
        uint32_t serial;
    };
    std::atomic<void*> mailboxes[kMailboxes] = {};
    std::atomic<int> broken{0};
    std::atomic<int> unordered{0};
    // The test's own records are in place before the totals are read.
    std::vector<std::vector<int32_t>> serials(kThreads);
    for (auto& list : serials) list.reserve(kOps);
    std::vector<std::thread> workers;
    workers.reserve(kThreads);

    KMemoryPool& pool = KMemory::Process();
    pool.FlushThreadCache();
    const int32_t count = pool.GetAllocCount();
    const int64_t size = pool.GetAllocSize();
    const size_t othersCached = pool.GetCachedBlockCount() - pool.GetThreadCachedBlockCount();
    // Each block carries its size and a stamp in front, then a fill derived
    // from the stamp.
    auto stamp = [](void* p, size_t n, uint32_t owner, uint32_t serial) {
        auto* bytes = static_cast<uint8_t*>(p);
        std::memcpy(bytes, &n, sizeof(n));
        const Stamp st{owner, serial};
        std::memcpy(bytes + sizeof(n), &st, sizeof(st));
        for (size_t i = sizeof(n) + sizeof(st); i < n; ++i) bytes[i] = uint8_t(owner * 31 + serial + i);
    };
    auto intact = [](const void* p) {
        const auto* bytes = static_cast<const uint8_t*>(p);
        size_t n;
        std::memcpy(&n, bytes, sizeof(n));
        Stamp st;
        std::memcpy(&st, bytes + sizeof(n), sizeof(st));
        if (n < 32 || n > 300000) return false;
        for (size_t i = sizeof(n) + sizeof(st); i < n; ++i)
            if (bytes[i] != uint8_t(st.owner * 31 + st.serial + i)) return false;
        return true;
    };

    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            Lcg rng{uint64_t(t) * 7919 + 3};
            void* slots[48] = {};
            for (int op = 0; op < kOps; ++op) {
                void*& slot = slots[rng.Below(48)];
                if (slot) {
                    if (!intact(slot)) broken.fetch_add(1);
                    if (rng.Below(3) == 0) {
                        // Hand it over; free whatever the mailbox held.
                        void* received = mailboxes[rng.Below(kMailboxes)].exchange(slot, std::memory_order_acq_rel);
                        if (received) {
                            if (!intact(received)) broken.fetch_add(1);
                            pool.Free(received);
                        }
                    } else {
                        pool.Free(slot);
                    }
                    slot = nullptr;
                } else {
                    const size_t n = std::max<size_t>(32, MixedSize(rng));
                    void* p = pool.Alloc(n, rng.Below(2) == 0);
                    if (!p) {
                        broken.fetch_add(1);
                        continue;
                    }
                    const int32_t serial = KMemoryPool::GetBlockSerial(p);
                    if (!serials[size_t(t)].empty() && serial <= serials[size_t(t)].back()) unordered.fetch_add(1);
                    serials[size_t(t)].push_back(serial);
                    stamp(p, n, uint32_t(t), uint32_t(serial));
                    slot = p;
                }
            }
            for (void* p : slots) {
                if (!p) continue;
                if (!intact(p)) broken.fetch_add(1);
                pool.Free(p);
            }
        });
    }
    for (auto& w : workers) w.join();
    for (auto& box : mailboxes) {
        if (void* p = box.exchange(nullptr)) {
            EXPECT_TRUE(intact(p));
            pool.Free(p);
        }
    }

    EXPECT_EQ(broken.load(), 0) << "a block was handed out twice or overwritten";
    EXPECT_EQ(pool.GetAllocCount(), count);
    EXPECT_EQ(pool.GetAllocSize(), size);
    EXPECT_EQ(pool.GetCachedBlockCount() - pool.GetThreadCachedBlockCount(), othersCached)
        << "ended threads gave their caches back";
    EXPECT_POOL_SOUND(pool);

    EXPECT_EQ(unordered.load(), 0) << "serial numbers must increase on each thread";
    std::vector<int32_t> all;
    for (const auto& list : serials) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "serial numbers must be unique";
}

// -------------------------------------------------- global new and delete

void* const g_pStaticTimeBlock = ::operator new(40);

struct alignas(64) Wide {
    uint8_t bytes[64];
};
struct alignas(256) Wider {
    uint8_t bytes[300];
};

TEST(KMemoryProcess, GlobalNewAndDeleteUseThePool) {
    if (!KMemory::RoutesGlobalNew()) GTEST_SKIP() << "this build keeps the C heap behind operator new";
    KMemoryPool& pool = KMemory::Process();
    EXPECT_TRUE(pool.Owns(g_pStaticTimeBlock)) << "allocated while statics were being constructed";

    const int32_t count = KMemory::GetAllocCount();
    int* one = new int(5);
    EXPECT_TRUE(pool.Owns(one));
    EXPECT_EQ(KMemoryPool::GetBlockState(one), KMemoryPool::kStateUsed);
    EXPECT_EQ(KMemory::GetAllocCount(), count + 1);
    int* many = new int[9];
    EXPECT_EQ(KMemoryPool::GetBlockState(many), KMemoryPool::kStateArray);
    EXPECT_EQ(KMemoryPool::GetBlockRequested(many), 9 * sizeof(int));
    delete one;  // sized delete
    delete[] many;
    EXPECT_EQ(KMemory::GetAllocCount(), count);

    int* quiet = new (std::nothrow) int[3];
    EXPECT_TRUE(pool.Owns(quiet));
    delete[] quiet;

    void* zeroA = ::operator new(0);
    void* zeroB = ::operator new(0);
    EXPECT_NE(zeroA, nullptr);
    EXPECT_NE(zeroA, zeroB) << "zero-byte news are distinct";
    ::operator delete(zeroA);
    ::operator delete(zeroB);

    Wide* wide = new Wide();
    Wider* wider = new Wider[3];
    Wider* quietWider = new (std::nothrow) Wider();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wider) % 256, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(quietWider) % 256, 0u);
    EXPECT_EQ(KMemory::GetAllocCount(), count + 3) << "aligned forms are pooled too";
    delete wide;
    delete[] wider;
    delete quietWider;
    EXPECT_EQ(KMemory::GetAllocCount(), count);

    std::vector<std::string> texts(100, std::string(300, 'k'));
    EXPECT_TRUE(pool.Owns(texts.data()));
    EXPECT_POOL_SOUND(pool);
}

}  // namespace
