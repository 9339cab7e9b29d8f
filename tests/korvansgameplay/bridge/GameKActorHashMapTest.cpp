#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "bridge/GameClientBridge.h"
#include "bridge/GameKActorHashMap.h"

namespace {

// Actors are never touched by the registry; distinct addresses stand in.
KActor* Actor(uintptr_t n) { return reinterpret_cast<KActor*>(n * 16); }

TEST(GameKActorHashMapTest, BindsIdsOnceAndFindsThem) {
    GameKActorHashMap map;
    EXPECT_EQ(map.GetIdBucketCount(), 193u);
    EXPECT_EQ(map.Bind(0x123456789ABCDEF0ull, Actor(1)), 1);
    EXPECT_EQ(map.Bind(0x123456789ABCDEF0ull, Actor(2)), 0);  // the first stays
    KActor* found = nullptr;
    EXPECT_EQ(map.Find(0x123456789ABCDEF0ull, &found), 1);
    EXPECT_EQ(found, Actor(1));

    // Bound to nothing: 0, and null is written.
    EXPECT_EQ(map.Bind(7, nullptr), 1);
    found = Actor(9);
    EXPECT_EQ(map.Find(7, &found), 0);
    EXPECT_EQ(found, nullptr);
    found = Actor(9);
    EXPECT_EQ(map.Find(8, &found), 0);
    EXPECT_EQ(found, nullptr);

    EXPECT_EQ(map.UnBind(0x123456789ABCDEF0ull), 1);
    EXPECT_EQ(map.UnBind(0x123456789ABCDEF0ull), 0);
    EXPECT_EQ(map.Find(0x123456789ABCDEF0ull, &found), 0);
}

// A repeated lookup of one id answers from the last hit; every change of
// the id table must show in the next lookup all the same.
TEST(GameKActorHashMapTest, RepeatedLookupsFollowUnbindRebindAndUnbindAll) {
    GameKActorHashMap map;
    ASSERT_EQ(map.Bind(42, Actor(1)), 1);
    ASSERT_EQ(map.Bind(43, Actor(2)), 1);
    KActor* found = nullptr;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(map.Find(42, &found), 1);
        EXPECT_EQ(found, Actor(1));
    }
    EXPECT_EQ(map.UnBind(42), 1);
    found = Actor(9);
    EXPECT_EQ(map.Find(42, &found), 0);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(map.Bind(42, Actor(3)), 1);
    ASSERT_EQ(map.Find(42, &found), 1);
    EXPECT_EQ(found, Actor(3));
    ASSERT_EQ(map.Find(43, &found), 1);  // another id after the kept one
    EXPECT_EQ(found, Actor(2));
    ASSERT_EQ(map.Find(42, nullptr), 1);  // no out value asked for
    map.UnBindAll();
    found = Actor(9);
    EXPECT_EQ(map.Find(42, &found), 0);
    EXPECT_EQ(found, nullptr);
    // An id bound to nothing is not kept as a hit.
    ASSERT_EQ(map.Bind(44, nullptr), 1);
    EXPECT_EQ(map.Find(44, &found), 0);
    EXPECT_EQ(map.Find(44, &found), 0);
}

TEST(GameKActorHashMapTest, GrowsPastItsBucketCountAndKeepsEveryId) {
    GameKActorHashMap map;
    for (uint64_t i = 0; i < 193; ++i) ASSERT_EQ(map.Bind(i * 1000003ull + (i << 40), Actor(i + 1)), 1);
    EXPECT_EQ(map.GetIdBucketCount(), 193u);
    ASSERT_EQ(map.Bind(0xFFFFFFFFFFFFFFFFull, Actor(999)), 1);  // the 194th
    EXPECT_EQ(map.GetIdBucketCount(), 389u);
    KActor* found = nullptr;
    for (uint64_t i = 0; i < 193; ++i) {
        ASSERT_EQ(map.Find(i * 1000003ull + (i << 40), &found), 1);
        EXPECT_EQ(found, Actor(i + 1));
    }
    map.UnBindAll();
    EXPECT_EQ(map.GetIdBucketCount(), 389u);  // buckets stay
    EXPECT_EQ(map.Find(5 * 1000003ull + (5ull << 40), &found), 0);
    EXPECT_EQ(map.Find(0xFFFFFFFFFFFFFFFFull, &found), 0);
}

// Lookups by id read a flat table beside the chained one; binds, unbinds
// (which close the gaps in the table's runs), growth and UnBindAll must keep
// it answering exactly what the bindings say. Ids of one object kind differ
// in their low bits, others share them and differ in the high word: both
// crowd runs of neighbouring slots.
TEST(GameKActorHashMapTest, LookupsByIdFollowEveryBindAndUnbindInAnyOrder) {
    GameKActorHashMap map;
    std::map<uint64_t, KActor*> bound;  // what the bindings say
    std::vector<uint64_t> ids;
    for (uint64_t i = 0; i < 700; ++i) ids.push_back(0x100000000ull + i);
    for (uint64_t i = 0; i < 300; ++i) ids.push_back((i << 40) | 7u);
    uint64_t state = 12345;  // a fixed sequence: the same case each run
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    auto check = [&](const char* when) {
        for (uint64_t id : ids) {
            KActor* found = Actor(99999);
            const auto it = bound.find(id);
            const bool expected = it != bound.end() && it->second;
            ASSERT_EQ(map.Find(id, &found), expected ? 1 : 0) << when << " id " << id;
            ASSERT_EQ(found, expected ? it->second : nullptr) << when << " id " << id;
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int step = 0; step < 1500; ++step) {
            const uint64_t id = ids[next() % ids.size()];
            if (next() % 3 == 0) {
                ASSERT_EQ(map.UnBind(id), bound.erase(id) ? 1 : 0);
            } else {
                // Every 16th bind is to nothing: bound, yet never found.
                KActor* actor = next() % 16 == 0 ? nullptr : Actor(uintptr_t(next() % 5000) + 1);
                const bool fresh = !bound.count(id);
                ASSERT_EQ(map.Bind(id, actor), fresh ? 1 : 0);
                if (fresh) bound[id] = actor;
            }
        }
        check("after binds and unbinds");
        ASSERT_EQ(map.GetIdCount(), bound.size());
    }
    // Unbinding everything one by one, in the order bound, empties it.
    for (uint64_t id : ids)
        if (bound.count(id)) ASSERT_EQ(map.UnBind(id), 1);
    bound.clear();
    check("after unbinding each");
    for (uint64_t id : ids) ASSERT_EQ(map.Bind(id, Actor((id & 0xFFFF) + 1)), 1);
    map.UnBindAll();
    check("after UnBindAll");
    ASSERT_EQ(map.Bind(ids[3], Actor(5)), 1);
    bound[ids[3]] = Actor(5);
    check("bound again after UnBindAll");
}

TEST(GameKActorHashMapTest, NamesShareBucketsByCodeUnitSumAndUnbindAllDuplicates) {
    GameKActorHashMap map;
    const KBasicString ab(u"ab"), ba(u"ba");
    EXPECT_EQ(map.Bind(ab, Actor(1)), 1);
    EXPECT_EQ(map.Bind(ba, Actor(2)), 1);
    EXPECT_EQ(map.Bind(KBasicString(u"ab"), Actor(3)), 0);
    KActor* found = nullptr;
    EXPECT_EQ(map.Find(ab, &found), 1);
    EXPECT_EQ(found, Actor(1));
    EXPECT_EQ(map.Find(ba, &found), 1);
    EXPECT_EQ(found, Actor(2));
    // An unknown name leaves the out value alone; a null binding is found.
    found = Actor(7);
    EXPECT_EQ(map.Find(KBasicString(u"abc"), &found), 0);
    EXPECT_EQ(found, Actor(7));
    EXPECT_EQ(map.Bind(KBasicString(u"nobody"), nullptr), 1);
    EXPECT_EQ(map.Find(KBasicString(u"nobody"), &found), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(map.UnBind(ab), 1);
    EXPECT_EQ(map.UnBind(ab), 0);
    EXPECT_EQ(map.Find(ba, &found), 1);
}

TEST(GameKActorHashMapTest, BridgeWrappersTakeTheIdAsTwoHalves) {
    GameClientBridge bridge;
    EXPECT_EQ(bridge.BindKActor(0x9ABCDEF0u, 0x12345678u, Actor(4)), 1);
    KActor* found = nullptr;
    EXPECT_EQ(bridge.GetKActorHashMap().Find(0x123456789ABCDEF0ull, &found), 1);
    EXPECT_EQ(found, Actor(4));
    EXPECT_EQ(bridge.FindKActor(0x9ABCDEF0u, 0x12345678u, &found), 1);
    EXPECT_EQ(bridge.BindKActor(KBasicString(u"Guard"), Actor(5)), 1);
    EXPECT_EQ(bridge.FindKActor(KBasicString(u"Guard"), &found), 1);
    EXPECT_EQ(found, Actor(5));
    EXPECT_EQ(bridge.UnBind(0x9ABCDEF0u, 0x12345678u), 1);
    EXPECT_EQ(bridge.FindKActor(0x9ABCDEF0u, 0x12345678u, &found), 0);
    bridge.UnBindAllKActor();
    EXPECT_EQ(bridge.FindKActor(KBasicString(u"Guard"), &found), 0);
}

}  // namespace
