// The engine's pooled allocator against the C heap (glibc malloc) on one
// mixed-size workload, on one thread and on 20 threads at once (the loader
// threads plus the main thread of a loading client).
//
// Each thread keeps a table of live blocks; every step frees a random slot's
// block and puts a new one of a random size there, touching its first and
// last byte. Sizes: 60 % up to 128 bytes, 30 % up to 4 KB, 9.5 % up to the
// 64 KB pool limit, 0.5 % above it (the C-heap path of the pool).
//
// Targets (pool over malloc, medians of seven in one run): >= 1.0x on one
// thread, >= 0.5x on twenty.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BenchRatio.h"
#include "core/KMemory.h"

namespace {

struct Lcg {
    uint64_t state;
    uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

size_t MixedSize(Lcg& rng) {
    const uint32_t r = rng.Below(1000);
    if (r < 600) return 1 + rng.Below(128);
    if (r < 900) return 129 + rng.Below(4096 - 128);
    if (r < 995) return 4097 + rng.Below(65536 - 4096);
    return 65537 + rng.Below(200000);
}

struct PooledAllocator {
    static void* Alloc(size_t n) { return KMemory::Alloc(n); }
    static void Free(void* p) { KMemory::Free(p); }
};

struct CHeap {
    static void* Alloc(size_t n) { return std::malloc(n); }
    static void Free(void* p) { std::free(p); }
};

constexpr int kSlots = 1024;
constexpr int kStepsPerIteration = 64;

template <class Allocator>
void BM_MixedSizes(benchmark::State& state) {
    std::vector<void*> slots(kSlots, nullptr);
    Lcg rng{0x9E3779B97F4A7C15ull + uint64_t(state.thread_index())};
    for (auto _ : state) {
        for (int step = 0; step < kStepsPerIteration; ++step) {
            void*& slot = slots[rng.Below(kSlots)];
            Allocator::Free(slot);
            const size_t n = MixedSize(rng);
            auto* p = static_cast<uint8_t*>(Allocator::Alloc(n));
            p[0] = uint8_t(n);
            p[n - 1] = uint8_t(n);
            slot = p;
        }
        benchmark::ClobberMemory();
    }
    for (void* p : slots) Allocator::Free(p);
    state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

BENCHMARK_TEMPLATE(BM_MixedSizes, PooledAllocator)->Threads(1)->Threads(20)->UseRealTime();
BENCHMARK_TEMPLATE(BM_MixedSizes, CHeap)->Threads(1)->Threads(20)->UseRealTime();

}  // namespace

// Seven repetitions: the figures are real time, and on a loaded machine a
// lone thread is off the processor for a share of each repetition that
// swings from one repetition to the next (real time 1.4x to 2.1x its
// processor time at load 33). The pool makes no voluntary switch there and
// fewer page faults than malloc; no slow path of its own showed. A median
// of three met one bad draw on either side and read 1.01x-2.03x.
constexpr int kRealTimeRepetitions = 7;

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv,
                           {
                               {"BM_MixedSizes<PooledAllocator>/real_time/threads:1",
                                "BM_MixedSizes<CHeap>/real_time/threads:1", 1.0},
                               {"BM_MixedSizes<PooledAllocator>/real_time/threads:20",
                                "BM_MixedSizes<CHeap>/real_time/threads:20", 0.5},
                           },
                           kRealTimeRepetitions);
}
