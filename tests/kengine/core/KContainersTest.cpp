#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KDeque.h"
#include "core/KException.h"
#include "core/KHashMap.h"
#include "core/KVector.h"

namespace {

// Runs f, which must throw the engine's wide-text exception; returns the
// thrown pointer (the container errors pass a null one onward).
template <class F>
const char16_t* CatchWide(F&& f) {
    try {
        f();
    } catch (const char16_t* p) {
        return p;
    }
    ADD_FAILURE() << "no wide-text exception";
    return u"<none>";
}

class KContainersTest : public ::testing::Test {
protected:
    void SetUp() override { ResetExceptionHistory(); }
    void TearDown() override { ResetExceptionHistory(); }
};

// --- KVector --------------------------------------------------------------

TEST_F(KContainersTest, VectorGrowsInSixteensWithZeroedSlots) {
    KVector<int32_t> v;
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.GetArraySize(), 0);
    EXPECT_EQ(v.GetData(), nullptr);

    v.PushBack(7);
    EXPECT_EQ(v.Count(), 1);
    EXPECT_EQ(v.GetArraySize(), 16);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(v.GetData()[i], 0) << i;

    for (int i = 1; i < 16; ++i) v.PushBack(i);
    EXPECT_EQ(v.GetArraySize(), 16);
    v.PushBack(16);
    EXPECT_EQ(v.Count(), 17);
    EXPECT_EQ(v.GetArraySize(), 32);
    for (int i = 17; i < 32; ++i) EXPECT_EQ(v.GetData()[i], 0) << i;
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(v[16], 16);

    // Resize to 0 frees; the next PushBack allocates again.
    v.Resize(0);
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.GetArraySize(), 0);
    EXPECT_EQ(v.GetData(), nullptr);
    v.PushBack(3);
    EXPECT_EQ(v.GetArraySize(), 16);
    EXPECT_EQ(v[0], 3);
}

TEST_F(KContainersTest, LongRunsOfAppendsReallocateAFewTimesAndKeepEveryElement) {
    // Past 1,024 elements an append that needs room reserves half as much
    // again: 100,000 appends move the storage a few dozen times, not once
    // per 16 elements (6,250 times), and every element and the zeroed
    // slots past the count stay as before.
    KVector<int32_t> v;
    int moves = 0;
    const int32_t* data = nullptr;
    for (int32_t i = 0; i < 100000; ++i) {
        v.PushBack(i);
        if (v.GetData() != data) {
            ++moves;
            data = v.GetData();
        }
    }
    EXPECT_EQ(v.Count(), 100000);
    EXPECT_LT(moves, 64 + 20);  // 64 steps of 16 up to 1,024, then about 11 of 1.5
    EXPECT_GE(v.GetArraySize(), 100000);
    EXPECT_EQ(v.GetArraySize() % 16, 0);
    for (int32_t i = 0; i < 100000; i += 997) EXPECT_EQ(v[i], i);
    for (int32_t i = 100000; i < v.GetArraySize(); ++i) EXPECT_EQ(v.GetData()[i], 0) << i;
}

TEST_F(KContainersTest, VectorShrinkReallocatesAndRegrowDoesNotZero) {
    KVector<int32_t> v;
    for (int i = 0; i < 20; ++i) v.PushBack(100 + i);
    EXPECT_EQ(v.GetArraySize(), 32);
    v.Resize(3);
    EXPECT_EQ(v.Count(), 3);
    EXPECT_EQ(v.GetArraySize(), 16);
    v.Resize(10);
    EXPECT_EQ(v.GetArraySize(), 16);
    // Slots 3..9 keep what they held before the shrink.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(v[i], 100 + i);
}

TEST_F(KContainersTest, VectorAccessIsCheckedAgainstAllocatedSize) {
    KVector<int32_t> v;
    v.PushBack(1);
    // Below mArraySize but at or above the count: the zeroed slot.
    EXPECT_EQ(v[15], 0);
    EXPECT_EQ(v[1], 0);

    struct Case {
        int32_t index;
        const char16_t* message;
    };
    const Case cases[] = {
        {16, u"KVector Error!! mArraySize=16 <= 16"},
        {-1, u"KVector Error!! mArraySize=16 <= -1"},
        {1000, u"KVector Error!! mArraySize=16 <= 1000"},
    };
    for (const Case& c : cases) {
        ResetExceptionHistory();
        const char16_t* thrown = CatchWide([&] { (void)v[c.index]; });
        // Recorded by the access operation itself; null is passed onward.
        EXPECT_EQ(thrown, nullptr);
        EXPECT_EQ(GetExceptionHistory(), std::u16string(u"Exception History: ") + c.message + u"\n\n");
    }

    // An empty vector rejects index 0; the const form checks the same way.
    const KVector<int32_t> empty;
    ResetExceptionHistory();
    EXPECT_EQ(CatchWide([&] { (void)empty[0]; }), nullptr);
    EXPECT_EQ(GetExceptionHistory(), u"Exception History: KVector Error!! mArraySize=0 <= 0\n\n");
}

TEST_F(KContainersTest, VectorErrorPassesThroughCallerGuards) {
    KVector<int32_t> v;
    auto caller = [&] {
        K_GUARD_BEGIN
        (void)v[3];
        K_GUARD_END(u"CTable::GetRow")
    };
    EXPECT_EQ(CatchWide([&] { KGuarded(u"CTable::Load", caller); }), nullptr);
    EXPECT_EQ(GetExceptionHistory(),
              u"Exception History: KVector Error!! mArraySize=0 <= 3\n\nCTable::GetRow -> CTable::Load");
}

TEST_F(KContainersTest, VectorEraseInsertAndPopFrontAreChecked) {
    KVector<int32_t> v;
    for (int i = 0; i < 5; ++i) v.PushBack(i);  // 0 1 2 3 4

    auto contents = [&] { return std::vector<int32_t>(v.begin(), v.end()); };

    EXPECT_TRUE(v.EraseAt(1));  // 0 2 3 4
    EXPECT_EQ(contents(), (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(v.GetArraySize(), 16);
    EXPECT_TRUE(v.RemoveAt(3));  // 0 2 3
    EXPECT_TRUE(v.PopFront());   // 2 3
    EXPECT_EQ(contents(), (std::vector<int32_t>{2, 3}));

    // Out of range: nothing changes.
    for (int32_t bad : {-1, 2, 15, 16, 1000}) {
        EXPECT_FALSE(v.EraseAt(bad)) << bad;
        EXPECT_FALSE(v.RemoveAt(bad)) << bad;
    }
    EXPECT_EQ(contents(), (std::vector<int32_t>{2, 3}));

    // InsertAt: the front, the middle, the end; beyond the count is refused.
    *v.PushFront() = 1;     // 1 2 3
    *v.InsertAt(2) = 9;     // 1 2 9 3
    *v.InsertAt(4) = 5;     // 1 2 9 3 5
    EXPECT_EQ(contents(), (std::vector<int32_t>{1, 2, 9, 3, 5}));
    EXPECT_EQ(v.InsertAt(6), nullptr);
    EXPECT_EQ(v.InsertAt(-1), nullptr);
    EXPECT_EQ(v.Count(), 5);

    // Popping an empty vector is a no-op.
    KVector<int32_t> e;
    EXPECT_FALSE(e.PopFront());
    EXPECT_EQ(e.Count(), 0);
}

TEST_F(KContainersTest, VectorCopySwapAndSelfPush) {
    KVector<int32_t> a;
    for (int i = 0; i < 16; ++i) a.PushBack(i * 3);
    // Pushing an element of the vector itself while it reallocates.
    a.PushBack(a[5]);
    EXPECT_EQ(a[16], 15);

    KVector<int32_t> b;
    b = a;
    EXPECT_EQ(b.Count(), 17);
    EXPECT_EQ(b.GetArraySize(), 32);
    EXPECT_NE(b.GetData(), a.GetData());
    for (int i = 0; i < 17; ++i) EXPECT_EQ(b[i], a[i]);

    KVector<int32_t> c;
    c.PushBack(42);
    c.Swap(b);
    EXPECT_EQ(c.Count(), 17);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(b[0], 42);
}

TEST_F(KContainersTest, VectorOfStringsOwnsEachStringOnce) {
    // Strings are moved bytewise; erasing, inserting and copying must never
    // leave two slots owning one buffer (the sanitizer build checks this).
    KVector<KBasicString> v;
    for (int i = 0; i < 40; ++i) {
        KBasicString s;
        s.sprintf(u"PACKAGE.OBJECT%d", i);
        v.PushBack(s);
    }
    EXPECT_EQ(v.GetArraySize(), 48);
    EXPECT_TRUE(v.EraseAt(0));
    EXPECT_TRUE(v.PopFront());
    *v.InsertAt(5) = KBasicString(u"INSERTED");
    EXPECT_EQ(v.Count(), 39);
    EXPECT_EQ(v[0], KBasicString(u"PACKAGE.OBJECT2"));
    EXPECT_EQ(v[5], KBasicString(u"INSERTED"));
    EXPECT_EQ(v[6], KBasicString(u"PACKAGE.OBJECT7"));
    // Zeroed slots past the count are valid empty strings.
    EXPECT_TRUE(v[47].IsEmpty());

    KVector<KBasicString> copy;
    copy = v;
    v.Resize(3);
    v.Resize(20);
    EXPECT_EQ(copy[38], KBasicString(u"PACKAGE.OBJECT39"));
    EXPECT_EQ(v[2], KBasicString(u"PACKAGE.OBJECT4"));
}

TEST_F(KContainersTest, OwnedPointerVectorFreesWhatItErases) {
    KOwnedPtrVector<KBasicString> v;
    v.PushBack(KBasicString(u"a"));
    v.PushBack(KBasicString(u"b"));
    v.PushBack(KBasicString(u"c"));
    EXPECT_EQ(v.Count(), 3);
    EXPECT_EQ(*v[1], KBasicString(u"b"));
    EXPECT_TRUE(v.EraseAt(1));
    EXPECT_EQ(*v[1], KBasicString(u"c"));
    EXPECT_FALSE(v.EraseAt(2));

    KOwnedPtrVector<KBasicString> copy(v);
    EXPECT_NE(copy[0], v[0]);
    EXPECT_EQ(*copy[0], KBasicString(u"a"));

    v.DeleteAll();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.GetArraySize(), 16);
}

// --- KHashMap ---------------------------------------------------------------

TEST_F(KContainersTest, NextHashPrimeWalksTheTable) {
    struct Case {
        uint32_t n, expected;
    };
    const Case cases[] = {
        {0, 53},           {52, 53},          {53, 97},
        {100, 193},        {193, 389},        {194, 389},
        {4294967290u, 4294967291u}, {4294967291u, 4294967291u}, {4294967295u, 4294967291u},
    };
    for (const Case& c : cases) EXPECT_EQ(NextHashPrime(c.n), c.expected) << c.n;
    for (int i = 0; i + 1 < kHashPrimeCount; ++i) EXPECT_EQ(NextHashPrime(kHashPrimes[i]), kHashPrimes[i + 1]);
}

TEST_F(KContainersTest, HashMapGrowsThroughThePrimeTable) {
    KHashMap<uint32_t, uint32_t> map;
    EXPECT_EQ(map.GetBucketCount(), 193u);

    // InsertUniqueResize: the 193rd element keeps 193 buckets, the 194th
    // grows the table to 389; later steps follow the prime table.
    std::vector<uint32_t> seen;
    for (uint32_t i = 0; i < 6200; ++i) {
        map.InsertUniqueResize(i * 7919u, i);
        if (i == 192) {
            EXPECT_EQ(map.GetBucketCount(), 193u);
        }
        if (i == 193) {
            EXPECT_EQ(map.GetBucketCount(), 389u);
        }
        if (seen.empty() || seen.back() != map.GetBucketCount()) seen.push_back(map.GetBucketCount());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{193, 389, 769, 1543, 3079, 6151, 12289}));
    EXPECT_EQ(map.Count(), 6200u);
    // Every node moved to its key's bucket.
    for (uint32_t i = 0; i < 6200; ++i) {
        auto it = map.Find(i * 7919u);
        ASSERT_FALSE(it.IsEnd()) << i;
        EXPECT_EQ(it.Value(), i);
    }

    // InsertUnique alone never grows the table.
    KHashMap<uint32_t, int> fixed;
    for (uint32_t i = 0; i < 1000; ++i) fixed.InsertUnique(i, 0);
    EXPECT_EQ(fixed.GetBucketCount(), 193u);
    EXPECT_EQ(fixed.GetChainLength(0), 6u);  // 0, 193, 386, 579, 772, 965
}

TEST_F(KContainersTest, HashMapBucketsByRemainderAndUnitSum) {
    // Integer widths: unsigned remainder, 64-bit keys with a 64-bit remainder.
    KHashMap<uint16_t, int> m16;
    KHashMap<uint64_t, int> m64;
    EXPECT_EQ(m16.BucketOf(uint16_t(65535)), 65535u % 193u);
    const uint64_t big = (uint64_t(1) << 63) + 5;
    EXPECT_EQ(m64.BucketOf(big), uint32_t(big % 193u));

    // Strings: the sum of their UTF-16 units; anagrams share a bucket.
    KHashMap<KBasicString, int> names;
    const char16_t* keys[] = {u"SKY.SKYBOX", u"SYS.001", u"SYS.010", u"SYS.100", u"\u4e2d\u6587.A", u""};
    for (const char16_t* k : keys) {
        uint32_t sum = 0;
        for (const char16_t* p = k; *p; ++p) sum += *p;
        EXPECT_EQ(names.BucketOf(KBasicString(k)), sum % 193u);
    }
    names.InsertUnique(KBasicString(u"SYS.001"), 1);
    names.InsertUnique(KBasicString(u"SYS.010"), 2);
    names.InsertUnique(KBasicString(u"SYS.100"), 3);
    const uint32_t b = names.BucketOf(KBasicString(u"SYS.001"));
    EXPECT_EQ(names.GetChainLength(b), 3u);
    EXPECT_EQ(names.Find(KBasicString(u"SYS.010")).Value(), 2);
    EXPECT_TRUE(names.Find(KBasicString(u"SYS.0100")).IsEnd());

    // std::u16string keys hash the same way.
    KHashMap<std::u16string, int> plain;
    EXPECT_EQ(plain.BucketOf(u"SKY.SKYBOX"), names.BucketOf(KBasicString(u"SKY.SKYBOX")));
}

TEST_F(KContainersTest, HashMapDistributesEngineNamesByTheirSums) {
    // A load-time table of resource names: every node sits in the bucket
    // of its unit sum and the chains add up to the element count.
    KHashMap<KBasicString, int> map;
    const char16_t* packages[] = {u"SYS", u"SKY", u"CHAR_M", u"CHAR_F", u"ITEM", u"EFFECT", u"NPC", u"MAP"};
    int n = 0;
    for (const char16_t* pkg : packages) {
        for (int i = 0; i < 60; ++i) {
            KBasicString key;
            key.sprintf(u"%s.OBJ%03d", pkg, i);
            EXPECT_TRUE(map.InsertUniqueResize(key, n++).inserted);
        }
    }
    EXPECT_EQ(map.Count(), 480u);
    EXPECT_EQ(map.GetBucketCount(), 769u);
    uint32_t total = 0, used = 0, longest = 0;
    for (uint32_t b = 0; b < map.GetBucketCount(); ++b) {
        const uint32_t len = map.GetChainLength(b);
        total += len;
        used += len ? 1 : 0;
        longest = len > longest ? len : longest;
    }
    EXPECT_EQ(total, 480u);
    // Names of one pattern sum to a narrow range: few buckets, long chains.
    EXPECT_LT(used, 200u);
    EXPECT_GT(longest, 3u);
    uint32_t visited = 0;
    for (auto it = map.Begin(); !it.IsEnd(); it.Next()) {
        uint32_t sum = 0;
        for (char16_t c : it.Key().View()) sum += c;
        EXPECT_EQ(map.BucketOf(it.Key()), sum % 769u);
        ++visited;
    }
    EXPECT_EQ(visited, 480u);
}

TEST_F(KContainersTest, HashMapInsertFindEraseAndIterate) {
    KHashMap<uint32_t, int> map;
    auto r1 = map.InsertUnique(5, 50);
    EXPECT_TRUE(r1.inserted);
    auto r2 = map.InsertUnique(5, 99);
    EXPECT_FALSE(r2.inserted);
    EXPECT_EQ(r2.it.GetNode(), r1.it.GetNode());
    EXPECT_EQ(r2.it.Value(), 50);

    // Same bucket: 5, 198, 391 chain together, newest at the head.
    map.InsertUnique(198, 1980);
    map.InsertUnique(391, 3910);
    EXPECT_EQ(map.GetChainLength(5), 3u);
    EXPECT_EQ(map.Begin().Key(), 391u);

    map[7].value = 70;
    EXPECT_EQ(map.Find(7).Value(), 70);
    EXPECT_EQ(map.Count(), 4u);

    // Iteration: buckets in order, each chain from its head.
    std::vector<uint32_t> order;
    for (auto it = map.Begin(); it != map.End(); ++it) order.push_back(it.Key());
    EXPECT_EQ(order, (std::vector<uint32_t>{391, 198, 5, 7}));

    EXPECT_EQ(map.Erase(198), 1u);
    EXPECT_EQ(map.Erase(198), 0u);
    EXPECT_EQ(map.GetChainLength(5), 2u);
    EXPECT_EQ(map.Find(391).Value(), 3910);
    EXPECT_EQ(map.Find(5).Value(), 50);

    auto node = map.Find(7).GetNode();
    EXPECT_TRUE(map.EraseNode(node));
    EXPECT_EQ(map.Count(), 2u);
    // A node of no table is refused (and not freed). It lives on the heap
    // as every node does, so the compiler sees no free of a stack object.
    std::unique_ptr<KHashMap<uint32_t, int>::Node> stranger(new KHashMap<uint32_t, int>::Node{nullptr, 5, 0});
    EXPECT_FALSE(map.EraseNode(stranger.get()));
    EXPECT_FALSE(map.EraseNode(nullptr));

    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.GetBucketCount(), 193u);
    EXPECT_TRUE(map.Begin().IsEnd());

    map.RemoveAll();
    EXPECT_EQ(map.GetBucketCount(), 0u);
    EXPECT_TRUE(map.Find(5).IsEnd());
    EXPECT_EQ(map.Erase(5), 0u);
    // Usable again after RemoveAll.
    EXPECT_TRUE(map.InsertUnique(5, 1).inserted);
    EXPECT_EQ(map.GetBucketCount(), 193u);
}

TEST_F(KContainersTest, HashMapOfPointersAndOwnedStrings) {
    int a = 0, b = 0;
    KHashMap<int*, KBasicString> map;
    map.InsertUnique(&a, KBasicString(u"a"));
    map.InsertUnique(&b, KBasicString(u"b"));
    EXPECT_EQ(map.Find(&b).Value(), KBasicString(u"b"));
    map.Rehash(500);
    EXPECT_EQ(map.GetBucketCount(), 769u);
    EXPECT_EQ(map.Find(&a).Value(), KBasicString(u"a"));
}

TEST_F(KContainersTest, HashMapOfOwningValuesFreesThemInIterationOrder) {
    // Each value notes its key in 'freed' when it goes.
    std::vector<int> freed;
    struct Noted {
        std::vector<int>* freed;
        int key;
        ~Noted() { freed->push_back(key); }
    };
    {
        KHashMap<int, std::unique_ptr<Noted>> map;
        for (int key : {7, 200, 3, 393})  // 200 and 393 share bucket 7 of 193 with 7
            EXPECT_TRUE(map.InsertUniqueResize(key, std::unique_ptr<Noted>(new Noted{&freed, key})).inserted);
        // A key already present keeps its value; the one offered is dropped at once.
        EXPECT_FALSE(map.InsertUnique(3, std::unique_ptr<Noted>(new Noted{&freed, -3})).inserted);
        EXPECT_EQ(freed, std::vector<int>({-3}));
        EXPECT_EQ(map.Find(3).Value()->key, 3);
        EXPECT_EQ(map.Erase(200), 1u);
        EXPECT_EQ(freed, std::vector<int>({-3, 200}));
        std::vector<int> order;
        for (auto it = map.Begin(); !it.IsEnd(); it.Next()) order.push_back(it.Key());
        freed.clear();
        map.Clear();
        EXPECT_EQ(freed, order);
        EXPECT_EQ(map.Count(), 0u);
        map.InsertUnique(1, std::unique_ptr<Noted>(new Noted{&freed, 1}));
        freed.clear();
    }
    EXPECT_EQ(freed, std::vector<int>({1}));  // the table's own end frees what is left
}

// A model of the chains as the bucket rule lays them out: each chain from its
// head, new keys at the head, a rehash moving the old buckets in order, each
// chain from its head, to the heads of the new buckets.
struct ChainModel {
    std::vector<std::vector<std::u16string>> buckets = std::vector<std::vector<std::u16string>>(193);
    static uint32_t Sum(const std::u16string& k) {
        uint32_t sum = 0;
        for (char16_t c : k) sum += c;
        return sum;
    }
    std::vector<std::u16string>& ChainOf(const std::u16string& k) { return buckets[Sum(k) % buckets.size()]; }
    void Insert(const std::u16string& k) { ChainOf(k).insert(ChainOf(k).begin(), k); }
    void Erase(const std::u16string& k) { std::erase(ChainOf(k), k); }
    void Rehash(uint32_t n) {
        if (n <= buckets.size()) return;
        const uint32_t count = NextHashPrime(n);
        if (count <= buckets.size()) return;
        std::vector<std::vector<std::u16string>> fresh(count);
        for (const auto& chain : buckets)
            for (const auto& k : chain) {
                auto& target = fresh[Sum(k) % count];
                target.insert(target.begin(), k);
            }
        buckets.swap(fresh);
    }
    std::vector<std::u16string> Order() const {
        std::vector<std::u16string> out;
        for (const auto& chain : buckets) out.insert(out.end(), chain.begin(), chain.end());
        return out;
    }
};

TEST_F(KContainersTest, StringHashMapMatchesAnOrderedMapAndKeepsItsChains) {
    // Engine-like names: few packages, numbered objects, so the unit sums
    // crowd into few buckets.
    std::vector<std::u16string> names;
    const char16_t* packages[] = {u"SYS", u"SKY", u"CHAR_M", u"CHAR_F", u"ITEM_WEAPON", u"EFFECT", u"MAP_S001R001"};
    const char16_t* kinds[] = {u"", u"BODY_", u"FIRE_", u"ICON_"};
    for (int i = 0; i < 2400; ++i) {
        char16_t buf[64];
        WideSnprintf(buf, 64, u"%s.%s%03d", packages[i % 7], kinds[(i / 7) % 4], i / 28);
        names.emplace_back(buf);
    }

    KHashMap<KBasicString, int> map;
    std::map<std::u16string, int> reference;
    ChainModel model;
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    auto verify = [&](int op) {
        ASSERT_EQ(map.Count(), reference.size()) << "op " << op;
        ASSERT_EQ(map.GetIndexCount(), map.Count()) << "op " << op;
        ASSERT_EQ(map.GetBucketCount(), uint32_t(model.buckets.size())) << "op " << op;
        std::vector<std::u16string> order;
        for (auto it = map.Begin(); !it.IsEnd(); it.Next()) {
            order.emplace_back(it.Key().View());
            auto ref = reference.find(order.back());
            ASSERT_NE(ref, reference.end()) << "op " << op;
            ASSERT_EQ(ref->second, it.Value()) << "op " << op;
        }
        ASSERT_EQ(order, model.Order()) << "op " << op << ": buckets, chains or their order differ";
    };

    for (int op = 0; op < 60000; ++op) {
        const std::u16string& name = names[next(uint32_t(names.size()))];
        const KBasicString key(name);
        const uint32_t what = next(1000);
        if (what < 300) {
            const bool present = reference.count(name) != 0;
            auto r = what < 150 ? map.InsertUnique(key, op) : map.InsertUniqueResize(key, op);
            if (what >= 150) model.Rehash(uint32_t(reference.size()) + 1);
            ASSERT_EQ(r.inserted, !present) << "op " << op;
            if (!present) {
                reference[name] = op;
                model.Insert(name);
            }
            ASSERT_EQ(r.it.Value(), reference[name]);
        } else if (what < 700) {
            auto it = map.Find(key);
            auto ref = reference.find(name);
            ASSERT_EQ(it.IsEnd(), ref == reference.end()) << "op " << op;
            if (!it.IsEnd()) {
                ASSERT_EQ(it.Value(), ref->second);
            }
            // A near miss: one more unit.
            ASSERT_TRUE(map.Find(KBasicString(name + u"X")).IsEnd());
        } else if (what < 820) {
            ASSERT_EQ(map.Erase(key), reference.erase(name)) << "op " << op;
            model.Erase(name);
        } else if (what < 900) {
            auto it = map.Find(key);
            if (!it.IsEnd()) {
                ASSERT_TRUE(map.EraseNode(it.GetNode()));
                reference.erase(name);
                model.Erase(name);
            }
        } else if (what < 980) {
            const bool present = reference.count(name) != 0;
            map[key].value = op;
            if (!present) model.Insert(name);
            reference[name] = op;
        } else if (what < 996) {
            const uint32_t n = next(4000);
            map.Rehash(n);
            model.Rehash(n);
        } else if (what < 999) {
            map.Clear();
            reference.clear();
            for (auto& chain : model.buckets) chain.clear();
        } else {
            map.RemoveAll();
            reference.clear();
            model.buckets.assign(193, {});  // the next insert starts with 193 buckets again
            ASSERT_EQ(map.GetBucketCount(), 0u);
            ASSERT_EQ(map.GetIndexCapacity(), 0u);
            map.InitBuckets(100);
        }
        if (op % 2000 == 0) verify(op);
    }
    verify(-1);
    for (const auto& [name, value] : reference) ASSERT_EQ(map.Find(KBasicString(name)).Value(), value);
}

// --- KDeque -----------------------------------------------------------------

TEST_F(KContainersTest, DequeNodeBoundaries) {
    KDeque<int> q;
    EXPECT_EQ(q.GetNodeCount(), 1u);
    EXPECT_EQ(q.GetMapSize(), 8u);
    EXPECT_EQ(q.GetStartNodeIndex(), 3u);  // one node centred in eight
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.PopFront(), nullptr);  // empty: nothing taken, nothing broken
    EXPECT_EQ(q.GetNodeCount(), 1u);

    std::vector<int> values(300);
    for (int i = 0; i < 127; ++i) q.PushBack(&values[i]);
    EXPECT_EQ(q.GetNodeCount(), 1u);
    // The 128th fills the node's last slot and opens the next node.
    q.PushBack(&values[127]);
    EXPECT_EQ(q.GetNodeCount(), 2u);
    q.PushBack(&values[128]);
    EXPECT_EQ(q.GetNodeCount(), 2u);
    EXPECT_EQ(q.Size(), 129u);

    // Popping all 129 frees the first node.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(q.PopFront(), &values[i]);
    EXPECT_EQ(q.GetNodeCount(), 1u);
    EXPECT_EQ(q.PopFront(), &values[128]);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.PopFront(), nullptr);
}

TEST_F(KContainersTest, DequeMapGrowsAndRecentresKeepingOrder) {
    KDeque<int> q;
    std::vector<int> values(128 * 40);
    // Growing: 40 nodes need a larger map (8 -> 18 -> 38 -> 78).
    for (auto& v : values) q.PushBack(&v);
    EXPECT_EQ(q.GetNodeCount(), 41u);
    EXPECT_EQ(q.GetMapSize(), 78u);
    for (auto& v : values) ASSERT_EQ(q.PopFront(), &v);
    EXPECT_TRUE(q.IsEmpty());

    // A steady queue walks towards the end of its map and is re-centred in
    // the same map instead of growing it.
    KDeque<int> steady;
    int next = 0, expect = 0;
    std::vector<int> ring(64);
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 64; ++i) steady.PushBack(&ring[(next++) % 64]);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(steady.PopFront(), &ring[(expect++) % 64]);
    }
    EXPECT_EQ(steady.GetMapSize(), 8u);
    EXPECT_TRUE(steady.IsEmpty());
}

}  // namespace
