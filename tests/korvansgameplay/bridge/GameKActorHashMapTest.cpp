#include <gtest/gtest.h>

#include <cstdint>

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
