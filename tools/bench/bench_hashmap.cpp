// KHashMap against std::unordered_map on the keys the engine uses: resource
// names "PACKAGE.OBJECT" (string keys hashed by the sum of their UTF-16
// units) and dialog ids (group * 256 + index, integer keys).
//
// The unit-sum hash maps names of one pattern ("SYS.001", "SYS.002", ...)
// to a narrow band of buckets; string lookups go through the table's side
// index instead of walking those chains.
//
// Targets (KHashMap over std::unordered_map, medians of three in one run):
// string finds >= 1.0x at 20,000 names, and at 300 names no worse than the
// chain walk before the side index (1.05x for hits, 1.2x for misses).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "core/KBasicString.h"
#include "core/KHashMap.h"

namespace {

// Names shaped like the archives': a handful of packages with numbered
// objects of a few kinds.
std::vector<std::u16string> ResourceNames(int count) {
    // The index splits into package i % 10, kind (i / 10) % 5 and number i / 50. Index 0 gives
    // "SYS.000", 10 gives "SYS.BODY_000", 50 gives "SYS.001" and 123 gives "CHAR_F.FIRE_002". All
    // 50 pairs of package and kind are used before the number moves on, so no name repeats and
    // each insert below adds a new key.
    static const char16_t* const kPackages[] = {u"SYS",    u"SKY",   u"CHAR_M", u"CHAR_F", u"ITEM_WEAPON",
                                                u"EFFECT", u"NPC01", u"MAP_S001R001", u"UI_COMMON", u"MONSTER"};
    static const char16_t* const kKinds[] = {u"", u"BODY_", u"FIRE_", u"ICON_", u"TEX_"};
    std::vector<std::u16string> names;
    names.reserve(size_t(count));
    for (int i = 0; int(names.size()) < count; ++i) {
        // The longest name at 20,000 has 21 units, such as "MAP_S001R001.BODY_399", well within
        // the buffer.
        char16_t buf[96];
        WideSnprintf(buf, 96, u"%s.%s%03d", kPackages[i % 10], kKinds[(i / 10) % 5], i / 50);
        names.emplace_back(buf);
    }
    return names;
}

// Dialog ids: group * 256 + index, groups 1..60, a few dialogs each.
std::vector<uint32_t> DialogIds(int count) {
    // Twelve ids to a group: index 0 gives 256, 11 gives 267, 12 gives 512 and 299 gives 25 * 256
    // + 11 = 6411. The low part stays below 256, so ids of different groups cannot meet.
    std::vector<uint32_t> ids;
    for (int i = 0; int(ids.size()) < count; ++i) ids.push_back(uint32_t((1 + i / 12) * 256 + i % 12));
    return ids;
}

// Gives KHashMap the same texts as the standard map, converted before any timing starts.
std::vector<KBasicString> ToKStrings(const std::vector<std::u16string>& names) {
    std::vector<KBasicString> out;
    out.reserve(names.size());
    for (const auto& n : names) out.emplace_back(std::u16string_view(n));
    return out;
}

// --- string keys ------------------------------------------------------------

void BM_StringInsert_KHashMap(benchmark::State& state) {
    // The keys are made once, outside the loop. The map is built and destroyed inside it, so the
    // time covers growth from empty and the release of the entries as well as the inserts. The
    // standard map below is treated alike, with no reserve call.
    const auto keys = ToKStrings(ResourceNames(int(state.range(0))));
    for (auto _ : state) {
        KHashMap<KBasicString, int> map;
        for (size_t i = 0; i < keys.size(); ++i) map.InsertUniqueResize(keys[i], int(i));
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StringInsert_UnorderedMap(benchmark::State& state) {
    const auto keys = ResourceNames(int(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<std::u16string, int> map;
        for (size_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], int(i));
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Fills the map once and times only the finds, one for each key in insertion order.
void BM_StringFindHit_KHashMap(benchmark::State& state) {
    const auto keys = ToKStrings(ResourceNames(int(state.range(0))));
    KHashMap<KBasicString, int> map;
    for (size_t i = 0; i < keys.size(); ++i) map.InsertUniqueResize(keys[i], int(i));
    // Longest chain, for the report.
    uint32_t longest = 0;
    // Visits every bucket before timing, so the chain report costs the measurement nothing.
    for (uint32_t b = 0; b < map.GetBucketCount(); ++b)
        longest = map.GetChainLength(b) > longest ? map.GetChainLength(b) : longest;
    for (auto _ : state) {
        int64_t sum = 0;
        // Value() is read without an IsEnd test, which holds only because every key looked up was
        // inserted above.
        for (const auto& k : keys) sum += map.Find(k).Value();
        // Handing the sum to the benchmark library keeps the compiler from dropping the finds as
        // unused work.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["buckets"] = map.GetBucketCount();
    state.counters["longest_chain"] = longest;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StringFindHit_UnorderedMap(benchmark::State& state) {
    const auto keys = ResourceNames(int(state.range(0)));
    std::unordered_map<std::u16string, int> map;
    for (size_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], int(i));
    for (auto _ : state) {
        int64_t sum = 0;
        // The iterator is dereferenced unchecked, for the same reason: each key is known to be in
        // the map.
        for (const auto& k : keys) sum += map.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StringFindMiss_KHashMap(benchmark::State& state) {
    const auto keys = ToKStrings(ResourceNames(int(state.range(0))));
    KHashMap<KBasicString, int> map;
    for (size_t i = 0; i < keys.size(); ++i) map.InsertUniqueResize(keys[i], int(i));
    std::vector<KBasicString> misses;
    // Generated names end in a digit, so a name with X added cannot be in the map. X is 88 as a
    // UTF-16 unit, so the unit-sum hash of "SYS.001X" is 88 above that of "SYS.001", and the
    // misses hash to a band as narrow as that of the hits.
    for (const auto& k : keys) misses.emplace_back(KBasicString(k.c_str()) + KBasicString(u"X"));
    for (auto _ : state) {
        int64_t found = 0;
        // Every lookup should fail, so found stays 0; it is there to give the results a use.
        for (const auto& k : misses) found += map.Find(k).IsEnd() ? 0 : 1;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StringFindMiss_UnorderedMap(benchmark::State& state) {
    const auto keys = ResourceNames(int(state.range(0)));
    std::unordered_map<std::u16string, int> map;
    for (size_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], int(i));
    // Built before timing, so the string joins are not part of the miss cost.
    std::vector<std::u16string> misses;
    for (const auto& k : keys) misses.push_back(k + u"X");
    for (auto _ : state) {
        int64_t found = 0;
        for (const auto& k : misses) found += map.find(k) == map.end() ? 0 : 1;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- integer keys (dialog ids) ---------------------------------------------

void BM_DialogIdFind_KHashMap(benchmark::State& state) {
    const auto ids = DialogIds(int(state.range(0)));
    KHashMap<uint32_t, int> map;
    for (size_t i = 0; i < ids.size(); ++i) map.InsertUniqueResize(ids[i], int(i));
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint32_t id : ids) sum += map.Find(id).Value();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DialogIdFind_UnorderedMap(benchmark::State& state) {
    const auto ids = DialogIds(int(state.range(0)));
    std::unordered_map<uint32_t, int> map;
    for (size_t i = 0; i < ids.size(); ++i) map.emplace(ids[i], int(i));
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint32_t id : ids) sum += map.find(id)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Each size registers under a name with the argument added, such as BM_StringInsert_KHashMap/300.
// The pairs in main are built from the same sizes, so a changed Arg must be changed there too.
BENCHMARK(BM_StringInsert_KHashMap)->Arg(300)->Arg(3000)->Arg(20000);
BENCHMARK(BM_StringInsert_UnorderedMap)->Arg(300)->Arg(3000)->Arg(20000);
BENCHMARK(BM_StringFindHit_KHashMap)->Arg(300)->Arg(3000)->Arg(20000);
BENCHMARK(BM_StringFindHit_UnorderedMap)->Arg(300)->Arg(3000)->Arg(20000);
BENCHMARK(BM_StringFindMiss_KHashMap)->Arg(300)->Arg(3000)->Arg(20000);
BENCHMARK(BM_StringFindMiss_UnorderedMap)->Arg(300)->Arg(3000)->Arg(20000);
BENCHMARK(BM_DialogIdFind_KHashMap)->Arg(300);
BENCHMARK(BM_DialogIdFind_UnorderedMap)->Arg(300);

int main(int argc, char** argv) {
    std::vector<KBenchPair> pairs;
    // Sets the target for each size. At 20000 both finds need 1.0; at 300 hits need 1.05 and
    // misses 1.2; 3000 matches neither flag and falls to 0.0, as no target is named for it.
    for (const char* n : {"300", "3000", "20000"}) {
        const std::string arg = std::string("/") + n;
        const bool small = std::string(n) == "300";
        const bool large = std::string(n) == "20000";
        pairs.push_back({"BM_StringFindHit_KHashMap" + arg, "BM_StringFindHit_UnorderedMap" + arg,
                         large ? 1.0 : small ? 1.05 : 0.0});
        pairs.push_back({"BM_StringFindMiss_KHashMap" + arg, "BM_StringFindMiss_UnorderedMap" + arg,
                         large ? 1.0 : small ? 1.2 : 0.0});
        // Inserts are compared at every size with 0.0, since the targets cover finds alone.
        pairs.push_back({"BM_StringInsert_KHashMap" + arg, "BM_StringInsert_UnorderedMap" + arg, 0.0});
    }
    // Dialog ids are registered at 300 only, so this pair stands outside the loop.
    pairs.push_back({"BM_DialogIdFind_KHashMap/300", "BM_DialogIdFind_UnorderedMap/300", 0.0});
    return KBenchRatioMain(argc, argv, pairs);
}
