// The octree: building, filing levels, removal faults, region and ground queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "actors/KActor.h"
#include "scene/KLevel.h"
#include "scene/KOctree.h"
#include "scene/KTerrain.h"
#include "scene/TerrainMaterialRiri.h"
#include "EngineScopes.h"

namespace {

// An actor that records the touch notices it gets.
class OctreeTestActor : public KActor {
public:
    void OnTouch(KActor* other) override { m_vecEvents.push_back("on " + Name(other)); }
    void LeaveTouch(KActor* other) override { m_vecEvents.push_back("leave " + Name(other)); }
    void OnStayTouch(KActor* other) override { m_vecEvents.push_back("still " + Name(other)); }
    static std::string Name(KActor* a) {
        std::string s;
        for (char16_t c : std::u16string_view(a->m_ActorName.c_str())) s += char(c);
        return s;
    }
    std::vector<std::string> m_vecEvents;
};

// A surface to stand on: the exact top of its box (the actor base's box
// test only estimates the distance).
class OctreeStandActor : public KActor {
public:
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float, int32_t, KVector3& outNormal) override {
        const KVector3& c = m_OBB.m_vWorldCenter;
        const KVector3& e = m_OBB.m_vExtent;
        const float top = c.z + e.z;
        if (direction.z >= 0.0f || origin.z < top || AbsFloat(origin.x - c.x) > e.x || AbsFloat(origin.y - c.y) > e.y)
            return 0;
        outDistance = (origin.z - top) / -direction.z;
        outPoint = origin + direction * outDistance;
        outNormal = KVector3{0.0f, 0.0f, 1.0f};
        return 1;
    }
};

// An actor of size 2r x 2r x height standing at (x, y, z).
void OctreePlace(KActor& a, float x, float y, float z, float radius, float height, const char16_t* name = u"") {
    a.m_ActorName = name;
    a.SetupCollectionData(radius, height / 2.0f);
    a.SetPosition(KVector3{x, y, z});
}

// The world x of the centre of cell i of a 1024-half tree (32-unit cells).
float OctreeCellCentre(int i) { return -1024.0f + 32.0f * float(i) + 16.0f; }

TEST(Octree, DepthFollowsTheSizeAndBadSizesKeepTheOldTree) {
    KOctree tree;
    struct Case {
        int32_t a, b, result, depth, cells, cellWidth;
    } cases[] = {
        {1024, 1024, 0, 6, 64, 32},
        {8192, 8192, 0, 8, 256, 64},   // 512 cells would be depth 9
        {1000, 1024, -1, 8, 256, 64},  // refused: the tree before stays
        {0, 1024, -1, 8, 256, 64},
        {-16, 1024, -1, 8, 256, 64},
        {1024, 256, 0, 4, 16, 128},    // the smaller side decides
        {16, 16, 0, 0, 1, 32},
        {1 << 30, 1 << 30, 0, 8, 256, 8388607},  // the full width stops at 2^31 - 1: cells of no power of two
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.CreateOctree(c.a, c.b), c.result) << c.a << " x " << c.b;
        EXPECT_EQ(tree.m_nDepth, c.depth) << c.a;
        EXPECT_EQ(tree.m_nCellsPerSide, c.cells) << c.a;
        EXPECT_EQ(tree.m_nCellWidth, c.cellWidth) << c.a;
        EXPECT_EQ(tree.m_nLevelCount, c.depth + 1);
        EXPECT_EQ(tree.m_bBuilt, 1);
    }
    // In the tree of odd cells a small rectangle beside the centre still
    // lands one above the leaves.
    ASSERT_EQ(tree.CreateOctree(1 << 30, 1 << 30), 0);
    const KOctreeNode* odd = tree.qtLocateRegion(KVector2{0.0f, 0.0f}, KVector2{10.0f, 10.0f});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_nLevel, 7);
    tree.CreateOctree(1024, 1024);
    EXPECT_EQ(tree.m_pRoot->m_nX, -1024);
    EXPECT_EQ(tree.m_pRoot->m_nWidth, 2048);
    EXPECT_NEAR(tree.m_pRoot->m_fRadius, 1448.15f, 0.5f);
    const KOctreeNode* upper = tree.m_pRoot->m_apChild[3];
    EXPECT_EQ(upper->m_nX, 0);
    EXPECT_EQ(upper->m_nY, 0);
    EXPECT_EQ(upper->m_nLevel, 1);
    EXPECT_EQ(upper->m_vCentre, (KVector3{512.0f, 512.0f, 0.0f}));
}

TEST(Octree, ActorsAreFiledAboveTheLeavesAndNeverInTheLastRowOrColumn) {
    KObjectSystemScope objects;
    KLogCapture log;
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);
    KActor even, odd, edge, left;
    OctreePlace(even, OctreeCellCentre(2), OctreeCellCentre(2), 0, 4, 10);
    OctreePlace(odd, OctreeCellCentre(3), OctreeCellCentre(0), 0, 4, 10);
    OctreePlace(edge, OctreeCellCentre(63), OctreeCellCentre(10), 0, 4, 10);
    OctreePlace(left, -1025.0f, 0.0f, 0, 4, 10);  // starts left of the tree
    EXPECT_EQ(tree.AddKActor(&even), 1);
    EXPECT_EQ(even.m_pOctreeCell->m_nLevel, 5);  // one above the leaves
    EXPECT_EQ(tree.AddKActor(&odd), 1);
    EXPECT_EQ(odd.m_pOctreeCell->m_nLevel, 3);   // 3 and 4 differ in three bits
    EXPECT_EQ(tree.AddKActor(&even), 0);         // already filed
    EXPECT_EQ(tree.AddKActor(&edge), 0);         // the last column: silently not filed
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(tree.AddKActor(&left), 0);         // starts left of the tree
    EXPECT_TRUE(log.Contains(u"Warning!! KOctree Failed!! cell = null\uFF0CPlease Check!!!"));
    EXPECT_EQ(tree.m_pRoot->m_nCount, 2);

    // Leaves: column and row bounded each on its own.
    const KOctreeNode* leaf = tree.LocateLeaf(KVector2{OctreeCellCentre(5), OctreeCellCentre(9)});
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->m_nLevel, 6);
    EXPECT_EQ(leaf->m_nX, -1024 + 5 * 32);
    EXPECT_EQ(leaf->m_nY, -1024 + 9 * 32);
    EXPECT_EQ(tree.LocateLeaf(KVector2{1030.0f, 0.0f}), nullptr);
    EXPECT_EQ(tree.LocateLeaf(KVector2{0.0f, -1100.0f}), nullptr);
    EXPECT_EQ(tree.LocateLeaf(KVector2{-1030.0f, 5.0f}), nullptr);
}

// Whether a node's columns and rows hold the cells from (c0, r0) to (c1, r1).
bool OctreeNodeHoldsCells(const KOctree& tree, const KOctreeNode* node, int64_t c0, int64_t r0, int64_t c1, int64_t r1) {
    const int64_t x = int64_t(node->m_nX) + tree.m_nHalfWidth, y = int64_t(node->m_nY) + tree.m_nHalfHeight;
    const int64_t cw = tree.m_nCellWidth, ch = tree.m_nCellHeight;
    return x <= c0 * cw && (c1 + 1) * cw <= x + node->m_nWidth && y <= r0 * ch && (r1 + 1) * ch <= y + node->m_nHeight;
}

TEST(Octree, ARectangleLandsInTheSmallestNodeHoldingItsLowerCellAndTheCellPastItsUpperCorner) {
    KObjectSystemScope objects;
    KLogCapture log;
    KOctree tree;
    for (const int32_t half : {1024, 64, 256, 8192}) {
        ASSERT_EQ(tree.CreateOctree(half, half), 0);
        const float cw = float(tree.m_nCellWidth);
        int checked = 0;
        // Rectangles of several sizes swept across the tree, corners on,
        // beside and between cell borders.
        for (const float size : {0.0f, 1.0f, cw * 0.5f, cw, cw * 3.0f + 1.0f, cw * 17.0f, float(half)})
            for (float x = -float(half); x < float(half); x += cw * 2.75f)
                for (const float y : {-float(half), -float(half) + cw * 1.5f, -1.0f, 0.0f, cw * 5.25f}) {
                    const KVector2 lo{x, y}, hi{x + size, y + size};
                    const int64_t c0 = int64_t(std::floor((lo.x + float(half)) / cw));
                    const int64_t r0 = int64_t(std::floor((lo.y + float(half)) / cw));
                    const int64_t c1 = int64_t(std::floor((hi.x + float(half)) / cw)) + 1;
                    const int64_t r1 = int64_t(std::floor((hi.y + float(half)) / cw)) + 1;
                    const KOctreeNode* node = tree.qtLocateRegion(lo, hi);
                    if (c1 >= tree.m_nCellsPerSide || r1 >= tree.m_nCellsPerSide) {
                        EXPECT_EQ(node, nullptr) << half << " " << x << " " << y << " " << size;
                        continue;
                    }
                    ASSERT_NE(node, nullptr) << half << " " << x << " " << y << " " << size;
                    const KOctreeNode* root = node;
                    while (root->m_pParent) root = root->m_pParent;
                    EXPECT_EQ(root, tree.m_pRoot);
                    EXPECT_TRUE(OctreeNodeHoldsCells(tree, node, c0, r0, c1, r1))
                        << half << " " << x << " " << y << " " << size << " level " << node->m_nLevel;
                    for (const KOctreeNode* child : node->m_apChild)
                        if (child)
                            EXPECT_FALSE(OctreeNodeHoldsCells(tree, child, c0, r0, c1, r1))
                                << half << " " << x << " " << y << " " << size << " level " << node->m_nLevel;
                    ++checked;
                }
        EXPECT_GT(checked, 20) << half;
    }
    EXPECT_EQ(log.Size(), 0u);
}

TEST(Octree, ATreeMadeAgainFilesItsActorsInTheNewNodes) {
    KObjectSystemScope objects;
    KLogCapture log;
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);
    KActor kept, stand, outside;
    OctreePlace(kept, OctreeCellCentre(20), OctreeCellCentre(30), 0, 4, 10);
    OctreePlace(stand, OctreeCellCentre(30), OctreeCellCentre(20), 0, 4, 10);
    stand.SetCanbeStand(1);
    OctreePlace(outside, 900.0f, 900.0f, 0, 4, 10);  // beyond a tree of half size 512
    for (KActor* a : {&kept, &stand, &outside}) ASSERT_EQ(tree.AddKActor(a), 1);

    ASSERT_EQ(tree.CreateOctree(512, 512), 0);
    for (KActor* a : {&kept, &stand}) {
        ASSERT_EQ(a->m_bInOctree, 1);
        ASSERT_NE(a->m_pOctreeCell, nullptr);
        const KOctreeNode* root = a->m_pOctreeCell;
        while (root->m_pParent) root = root->m_pParent;
        EXPECT_EQ(root, tree.m_pRoot);  // a node of the new tree
        EXPECT_EQ(a->m_pOctreeCell, tree.QueryLocate(a, a->m_Pos));
    }
    EXPECT_EQ(outside.m_bInOctree, 0);
    EXPECT_EQ(outside.m_pOctreeCell, nullptr);
    EXPECT_EQ(tree.m_pRoot->m_nCount, 2);
    EXPECT_EQ(tree.m_pRoot->m_nStandCount, 1);

    // Found by the queries, moved and taken out through the new nodes.
    KVector<KActor*> found;
    KOBB box = kept.m_OBB;
    ASSERT_EQ(tree.GetActorByRegion(box, kept.GetClassKind(), 1, found), 1);
    EXPECT_NE(std::find(found.begin(), found.end(), &kept), found.end());
    kept.SetPosition(kept.m_Pos + KVector3{1.0f, 1.0f, 0.0f});  // widens the new node's bounds
    EXPECT_GE(tree.m_pRoot->m_afTreeReach[2], kept.m_Pos.x);
    EXPECT_EQ(tree.DelKActor(&kept), 1);
    EXPECT_EQ(tree.DelKActor(&stand), 1);
    EXPECT_EQ(tree.m_pRoot->m_nCount, 0);
    EXPECT_EQ(tree.m_pRoot->m_nStandCount, 0);
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(tree.AddKActor(&outside), 0);  // still beyond the tree
}

// A level that goes while its actors are held elsewhere (a pawn kept across
// a warp, an actor on the stack of a caller) leaves them pointing at neither
// its freed nodes nor itself: moving, turning and re-flagging them after the
// level is gone touches no freed memory (the AddressSanitizer build checks).
// And an actor deleted while still filed takes itself out of the tree.
TEST(Octree, ActorsOutlivingTheirLevelForgetItsNodesAndActorsGoingFirstLeaveTheTree) {
    KObjectSystemScope objects;
    KLogCapture log;
    KActor held, stand, outside;
    {
        KLevel level;  // not filed in the object table: the test owns it
        ASSERT_EQ(level.m_Octree.CreateOctree(1024, 1024), 0);
        OctreePlace(held, OctreeCellCentre(20), OctreeCellCentre(30), 0, 4, 10);
        OctreePlace(stand, OctreeCellCentre(30), OctreeCellCentre(20), 0, 4, 10);
        stand.SetCanbeStand(1);
        OctreePlace(outside, 900.0f, 900.0f, 0, 4, 10);
        for (KActor* a : {&held, &stand, &outside}) level.RegKActor(a, 1);
        ASSERT_EQ(held.m_bInOctree, 1);
        ASSERT_EQ(stand.m_bInOctree, 1);
        ASSERT_EQ(held.m_pLevel, &level);
    }
    for (KActor* a : {&held, &stand}) {
        EXPECT_EQ(a->m_bInOctree, 0);
        EXPECT_EQ(a->m_pOctreeCell, nullptr);
        EXPECT_EQ(a->m_pLevel, nullptr);
    }
    held.SetPosition(held.m_Pos + KVector3{3.0f, 3.0f, 0.0f});
    held.SetRotation(KRotation{0, 4096, 0});
    stand.SetCanbeStand(0);
    EXPECT_EQ(held.OctreeDelActor(), 0);
    EXPECT_EQ(log.Size(), 0u);

    // The other order: the actor is deleted first, while still filed.
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);
    auto gone = std::make_unique<KActor>();
    OctreePlace(*gone, OctreeCellCentre(2), OctreeCellCentre(2), 0, 4, 10);
    gone->SetCanbeStand(1);
    ASSERT_EQ(tree.AddKActor(gone.get()), 1);
    ASSERT_EQ(tree.AddKActor(&held), 1);
    const uint64_t version = tree.m_nFilingVersion;
    KOctreeNode* node = gone->m_pOctreeCell;
    gone.reset();
    EXPECT_EQ(node->m_vecpActor.Count(), 0);
    EXPECT_EQ(tree.m_pRoot->m_nCount, 1);
    EXPECT_EQ(tree.m_pRoot->m_nStandCount, 0);
    EXPECT_NE(tree.m_nFilingVersion, version);  // the scene walk's kept lists are stale
    EXPECT_EQ(tree.DelKActor(&held), 1);
}

TEST(Octree, RemovalFindsMovedActorsAndSurvivesLostOnes) {
    KObjectSystemScope objects;
    KLogCapture log;
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);
    KActor a, moved, lost;
    OctreePlace(a, OctreeCellCentre(2), OctreeCellCentre(2), 0, 4, 10);
    OctreePlace(moved, OctreeCellCentre(6), OctreeCellCentre(6), 0, 4, 10);
    OctreePlace(lost, OctreeCellCentre(10), OctreeCellCentre(10), 0, 4, 10);
    EXPECT_EQ(tree.DelKActor(&a), 0);  // not filed
    for (KActor* actor : {&a, &moved, &lost}) ASSERT_EQ(tree.AddKActor(actor), 1);
    EXPECT_EQ(tree.m_pRoot->m_nCount, 3);

    EXPECT_EQ(tree.DelKActor(&a), 1);
    EXPECT_EQ(a.m_bInOctree, 0);
    EXPECT_EQ(a.m_pOctreeCell, nullptr);
    EXPECT_EQ(log.Size(), 0u);

    moved.SetPosition(KVector3{OctreeCellCentre(40), OctreeCellCentre(40), 0});  // moved without telling the tree
    EXPECT_EQ(tree.DelKActor(&moved), 1);
    EXPECT_EQ(log.Count(u"DelActor1 Error!!!"), 1u);

    lost.m_pOctreeCell->m_vecpActor.Resize(0);  // the tree lost it
    log.Clear();
    EXPECT_EQ(tree.DelKActor(&lost), 0);
    EXPECT_TRUE(log.Contains(u"Actor Class Type[KActor]"));
    EXPECT_EQ(log.Count(u"DelActor Error!!! DelActor Error!!!"), 5u);
    EXPECT_EQ(lost.m_bInOctree, 0);
    EXPECT_EQ(tree.AddKActor(&lost), 1);  // and it can be filed again
}

TEST(Octree, RegionQueriesFilterByClassKind) {
    KObjectSystemScope objects;
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);
    KActor small, big;
    OctreePlace(small, OctreeCellCentre(2), OctreeCellCentre(2), 0, 4, 10);
    OctreePlace(big, 0.0f, 0.0f, 0, 300, 10);  // filed near the root
    tree.AddKActor(&small);
    tree.AddKActor(&big);
    KOBB box;
    box.m_vWorldCenter = KVector3{OctreeCellCentre(2), OctreeCellCentre(2), 0};
    box.m_vExtent = KVector3{40, 40, 5};
    KVector<KActor*> found;
    found.PushBack(&big);
    EXPECT_EQ(tree.GetActorByRegion(box, small.GetClassKind(), 0, found), 1);
    ASSERT_EQ(found.Count(), 1);  // emptied first; the box's node and below
    EXPECT_EQ(found[0], &small);
    EXPECT_EQ(tree.GetActorByRegion(box, small.GetClassKind(), 1, found), 1);
    EXPECT_EQ(found.Count(), 2);  // and the ancestors
    EXPECT_EQ(tree.GetActorByRegion(box, 2, 1, found), 1);
    EXPECT_EQ(found.Count(), 0);
    box.m_vWorldCenter.x = -1100.0f;
    EXPECT_EQ(tree.GetActorByRegion(box, small.GetClassKind(), 1, found), 0);
}

// A region box that crosses the tree's edges, or holds the whole tree (a
// search round the player whose view range is wider than the map), finds
// the actors filed under its part over the tree; only a box wholly beside
// the tree finds nothing. None of it is a fault to log.
TEST(Octree, RegionBoxesCrossingOrHoldingTheTreeFindTheActorsUnderTheirPartOverIt) {
    KObjectSystemScope objects;
    KLogCapture log;
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);  // 64 cells of 32 a side
    KActor low, inner, high;
    OctreePlace(low, OctreeCellCentre(1), OctreeCellCentre(1), 0, 4, 10);
    OctreePlace(inner, OctreeCellCentre(20), OctreeCellCentre(20), 0, 4, 10);
    OctreePlace(high, OctreeCellCentre(62), OctreeCellCentre(62), 0, 4, 10);  // the last cell an actor can reach
    for (KActor* a : {&low, &inner, &high}) ASSERT_EQ(tree.AddKActor(a), 1);
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        KVector3 centre, extent;
        int result;
        std::vector<KActor*> found, missed;
    } const cases[] = {
        {"the whole tree and more", {0, 0, 0}, {5000, 5000, 5000}, 1, {&low, &inner, &high}, {}},
        {"a view range of 2000 round a player near a corner, moved inwards", {1799, 1799, 0}, {2050, 2050, 2050}, 1,
         {&inner, &high}, {}},
        {"across the lower left corner", {-1100, -1100, 0}, {200, 200, 5}, 1, {&low}, {&inner, &high}},
        {"across the upper right corner", {1100, 1100, 0}, {200, 200, 5}, 1, {&high}, {&low, &inner}},
        {"across the left edge only", {-1040, OctreeCellCentre(1), 0}, {40, 40, 5}, 1, {&low}, {&inner, &high}},
        {"beside the left edge", {-1100, 0, 0}, {40, 40, 5}, 0, {}, {&low, &inner, &high}},
        {"beside the upper edge", {0, 1100, 0}, {40, 40, 5}, 0, {}, {&low, &inner, &high}},
        {"not a number", {nan, 0, 0}, {40, 40, 5}, 0, {}, {&low, &inner, &high}},
    };
    for (const Case& c : cases) {
        KOBB box;
        box.m_vWorldCenter = c.centre;
        box.m_vExtent = c.extent;
        KVector<KActor*> found;
        found.PushBack(&low);  // emptied first
        EXPECT_EQ(tree.GetActorByRegion(box, inner.GetClassKind(), 1, found), c.result) << c.name;
        for (KActor* a : c.found) EXPECT_NE(std::find(found.begin(), found.end(), a), found.end()) << c.name;
        for (KActor* a : c.missed) EXPECT_EQ(std::find(found.begin(), found.end(), a), found.end()) << c.name;
    }
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
    for (KActor* a : {&low, &inner, &high}) EXPECT_EQ(tree.DelKActor(a), 1);
}

// The region walk without a list visits what the region query looks at,
// in its order (the ancestors upwards, then the box's node and its
// descendants breadth first): filtered by class kind it is the query's
// answer; an empty slot is never offered; a box beside the tree and a tree
// not made visit nothing.
TEST(Octree, TheRegionVisitOffersTheQuerysActorsInItsOrder) {
    KObjectSystemScope objects;
    KOctree tree;
    ASSERT_EQ(tree.CreateOctree(1024, 1024), 0);
    KActor a[6];
    OctreePlace(a[0], 0.0f, 0.0f, 0, 300, 10);  // near the root
    OctreePlace(a[1], OctreeCellCentre(20), OctreeCellCentre(20), 0, 4, 10);
    OctreePlace(a[2], OctreeCellCentre(21), OctreeCellCentre(20), 0, 4, 10);
    OctreePlace(a[3], OctreeCellCentre(20), OctreeCellCentre(22), 0, 40, 10);
    OctreePlace(a[4], OctreeCellCentre(40), OctreeCellCentre(40), 0, 4, 10);
    OctreePlace(a[5], OctreeCellCentre(2), OctreeCellCentre(2), 0, 4, 10);
    for (KActor& actor : a) ASSERT_EQ(tree.AddKActor(&actor), 1);
    a[1].m_pOctreeCell->m_vecpActor.PushBack(nullptr);  // an empty slot
    struct Case {
        const char* name;
        KVector3 centre, extent;
        int result;
        size_t visited;  // with the ancestors
    } const cases[] = {
        {"the whole tree", {0, 0, 0}, {5000, 5000, 5000}, 1, 6},
        {"round three small ones", {OctreeCellCentre(20), OctreeCellCentre(21), 0}, {60, 60, 5}, 1, 0},
        {"one small one", {OctreeCellCentre(40), OctreeCellCentre(40), 0}, {8, 8, 5}, 1, 0},
        {"beside the tree", {-1100, 0, 0}, {40, 40, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        KOBB box;
        box.m_vWorldCenter = c.centre;
        box.m_vExtent = c.extent;
        for (int32_t ancestors : {0, 1}) {
            KVector<KActor*> found;
            EXPECT_EQ(tree.GetActorByRegion(box, a[0].GetClassKind(), ancestors, found), c.result) << c.name;
            std::vector<KActor*> visited;
            EXPECT_EQ(tree.VisitActorsByRegion(box, ancestors, [&](KActor* actor) { visited.push_back(actor); }),
                      c.result)
                << c.name;
            EXPECT_EQ(visited, std::vector<KActor*>(found.begin(), found.end())) << c.name << " " << ancestors;
            EXPECT_EQ(std::count(visited.begin(), visited.end(), nullptr), 0) << c.name;
            if (c.visited) EXPECT_EQ(visited.size(), c.visited) << c.name;
            if (c.result == 0) EXPECT_TRUE(visited.empty()) << c.name;
        }
    }
    for (KActor& actor : a) EXPECT_EQ(tree.DelKActor(&actor), 1);
    KOctree unmade;
    KOBB box;
    box.m_vExtent = KVector3{40, 40, 5};
    int calls = 0;
    EXPECT_EQ(unmade.VisitActorsByRegion(box, 1, [&](KActor*) { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
}

// A level with a flat terrain at height 0 over 1024 x 1024.
class OctreeGroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTerrainMaterialRiri* book = m_Singletons.Fresh<CTerrainMaterialRiri>();
        ASSERT_EQ(book->AddTexture(LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass")), 0);
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(u"KLevel"));
        m_pLevel->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        ASSERT_EQ(m_pLevel->m_pTerrain->SetTerrainSize(1024, 1024, 16), 0);
        ASSERT_EQ(m_pLevel->m_pTerrain->InitSections(KBasicString(u"Grass")), 0);
        ASSERT_EQ(m_pLevel->m_Octree.CreateOctree(1024, 1024), 0);
        g_pActiveLevel = m_pLevel;
    }

    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    KLevel* m_pLevel = nullptr;
    ActiveLevelScope m_ActiveLevel;  // the active level there was comes back
};

TEST_F(OctreeGroundTest, APawnDropsOntoTheHighestSurfaceAndHearsItsTouches) {
    KOctree& tree = m_pLevel->m_Octree;
    OctreeTestActor pawn;
    OctreePlace(pawn, 100, 100, 50, 4, 20, u"pawn");
    pawn.SetActorFlag(1);
    OctreeStandActor table;
    KActor near, far, wall;
    OctreePlace(table, 100, 100, 0, 10, 20, u"table");  // top at 20
    table.SetCanbeStand(1);
    OctreePlace(near, 106, 100, 15, 3, 10, u"near");    // met only after the drop
    near.m_bCollision = 1;
    OctreePlace(wall, 104, 100, 40, 3, 30, u"wall");    // met before and after
    wall.m_bCollision = 1;
    OctreePlace(far, 100, 104, 60, 3, 10, u"far");      // met only before
    far.m_bCollision = 1;
    for (KActor* a : {static_cast<KActor*>(&pawn), static_cast<KActor*>(&table), &near, &wall, &far}) ASSERT_EQ(tree.AddKActor(a), 1);

    KVector3 point{7, 7, 7};
    float distance = -1.0f;
    ASSERT_EQ(tree.GetPawnNewPosition(&pawn, KVector3{100, 100, 50}, point, distance, 1000.0f, 1), 1);
    EXPECT_FLOAT_EQ(distance, 30.0f);
    EXPECT_EQ(point, (KVector3{100, 100, 20}));
    EXPECT_EQ(pawn.m_vecEvents, (std::vector<std::string>{"on near", "still wall", "leave far"}));

    // Without the table the terrain is the ground; no touch notices without the flag.
    tree.DelKActor(&table);
    pawn.m_vecEvents.clear();
    ASSERT_EQ(tree.GetPawnNewPosition(&pawn, KVector3{100, 100, 50}, point, distance, 1000.0f, 0), 1);
    EXPECT_FLOAT_EQ(distance, 50.0f);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
    EXPECT_TRUE(pawn.m_vecEvents.empty());

    // Nothing below within range: outputs untouched.
    point = KVector3{7, 7, 7};
    distance = -1.0f;
    EXPECT_EQ(tree.GetPawnNewPosition(&pawn, KVector3{100, 100, 50}, point, distance, 40.0f, 0), 0);
    EXPECT_EQ(tree.GetPawnNewPosition(&pawn, KVector3{100, 100, -5}, point, distance, 1000.0f, 0), 0);
    EXPECT_EQ(tree.GetPawnNewPosition(&pawn, KVector3{2000, 100, 50}, point, distance, 1000.0f, 0), 0);
    EXPECT_EQ(point, (KVector3{7, 7, 7}));
    EXPECT_EQ(distance, -1.0f);
}

TEST_F(OctreeGroundTest, WithoutTouchesOnlyTheCellsUnderThePointAreAskedAndTheGroundIsTheSame) {
    KOctree& tree = m_pLevel->m_Octree;
    OctreeTestActor pawn;
    OctreePlace(pawn, 0, 0, 200, 4, 20, u"pawn");
    ASSERT_EQ(tree.AddKActor(&pawn), 1);
    // Small stands on a grid (filed deep), a wide low one (filed high) and
    // plain actors that are no ground.
    std::vector<std::unique_ptr<OctreeStandActor>> stands;
    std::vector<std::unique_ptr<KActor>> others;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            stands.push_back(std::make_unique<OctreeStandActor>());
            OctreePlace(*stands.back(), -300.0f + 120.0f * float(i), -300.0f + 120.0f * float(j), 0, 20,
                        float(20 + 5 * (i + j)));
            stands.back()->SetCanbeStand(1);
            others.push_back(std::make_unique<KActor>());
            OctreePlace(*others.back(), -280.0f + 120.0f * float(i), -300.0f + 120.0f * float(j), 0, 5, 50);
        }
    stands.push_back(std::make_unique<OctreeStandActor>());
    OctreePlace(*stands.back(), 0, 0, 0, 400, 8);
    stands.back()->SetCanbeStand(1);
    for (auto& a : stands) ASSERT_EQ(tree.AddKActor(a.get()), 1);
    for (auto& a : others) ASSERT_EQ(tree.AddKActor(a.get()), 1);
    // The full walk (touches collected) and the point walk agree everywhere.
    for (float x = -420.0f; x <= 420.0f; x += 35.0f)
        for (float y = -420.0f; y <= 420.0f; y += 35.0f) {
            KVector3 full, pruned;
            float fullDistance = -1.0f, prunedDistance = -1.0f;
            pawn.SetActorFlag(1);
            const int a = tree.GetPawnNewPosition(&pawn, KVector3{x, y, 200}, full, fullDistance, 1000.0f, 1);
            pawn.SetActorFlag(0);
            const int b = tree.GetPawnNewPosition(&pawn, KVector3{x, y, 200}, pruned, prunedDistance, 1000.0f, 0);
            ASSERT_EQ(a, b) << x << " " << y;
            EXPECT_EQ(full, pruned) << x << " " << y;
            EXPECT_EQ(fullDistance, prunedDistance) << x << " " << y;
        }
    for (auto& a : stands) tree.DelKActor(a.get());
    for (auto& a : others) tree.DelKActor(a.get());
}

// The ground query reads each cell's own list of standable actors: a flag
// changed on a filed actor (through SetCanbeStand, a tool's write and its
// call-back, or a record loaded) and a stand that moves to another cell
// must reach that list, and an actor taken out must leave it.
TEST_F(OctreeGroundTest, TheGroundFollowsStandFlagsChangedAndStandsMovedWhileFiled) {
    KOctree& tree = m_pLevel->m_Octree;
    KActor pawn;
    OctreePlace(pawn, 100, 100, 50, 4, 20, u"pawn");
    ASSERT_EQ(tree.AddKActor(&pawn), 1);
    OctreeStandActor table;
    OctreePlace(table, 100, 100, 0, 10, 20, u"table");  // top at 20, not standable yet
    ASSERT_EQ(tree.AddKActor(&table), 1);
    auto ground = [&](const KVector3& from) {
        KVector3 point;
        float distance = -1.0f;
        EXPECT_EQ(tree.GetPawnNewPosition(&pawn, from, point, distance, 1000.0f, 0), 1);
        return point.z;
    };
    const KVector3 above{100, 100, 50};
    EXPECT_EQ(ground(above), 0.0f);  // the terrain
    table.SetCanbeStand(1);
    EXPECT_EQ(ground(above), 20.0f);
    table.SetCanbeStand(0);
    EXPECT_EQ(ground(above), 0.0f);
    // A tool writes the byte itself, then runs the member's call-back.
    table.m_bCanbeStand = 1;
    KActor::PostStandCallBackFunction(&table);
    EXPECT_EQ(ground(above), 20.0f);
    table.m_bCanbeStand = 0;
    KActor::PostStandCallBackFunction(&table);
    EXPECT_EQ(ground(above), 0.0f);
    table.SetCanbeStand(1);

    // Moved to another cell: found there, no longer at the old place.
    KOctreeNode* before = table.m_pOctreeCell;
    m_pLevel->MoveKActorPos(&table, KVector3{-600, 500, 0});
    ASSERT_NE(table.m_pOctreeCell, before);
    EXPECT_EQ(ground(above), 0.0f);
    pawn.SetPosition(KVector3{-600, 500, 50});
    EXPECT_EQ(ground(KVector3{-600, 500, 50}), 20.0f);
    pawn.SetPosition(KVector3{100, 100, 50});
    m_pLevel->MoveKActorPos(&table, KVector3{100, 100, 0});
    EXPECT_EQ(ground(above), 20.0f);

    // Grown (taken out and filed again, as a scale edit does) into a node
    // higher up: still found.
    const int32_t level = table.m_pOctreeCell->m_nLevel;
    ASSERT_EQ(tree.DelKActor(&table), 1);
    table.SetupCollectionData(300.0f, 10.0f);
    ASSERT_EQ(tree.AddKActor(&table), 1);
    ASSERT_LT(table.m_pOctreeCell->m_nLevel, level);
    EXPECT_EQ(ground(above), 20.0f);

    // Taken out after its byte was cleared directly: the list lets it go all
    // the same, and nothing is left counted.
    auto stray = std::make_unique<OctreeStandActor>();
    OctreePlace(*stray, 100, 100, 0, 10, 30, u"stray");
    stray->SetCanbeStand(1);
    ASSERT_EQ(tree.AddKActor(stray.get()), 1);
    EXPECT_EQ(ground(above), 30.0f);
    stray->m_bCanbeStand = 0;
    ASSERT_EQ(tree.DelKActor(stray.get()), 1);
    stray.reset();
    EXPECT_EQ(ground(above), 20.0f);
    ASSERT_EQ(tree.DelKActor(&table), 1);
    EXPECT_EQ(ground(above), 0.0f);
    EXPECT_EQ(tree.m_pRoot->m_nStandCount, 0);
    EXPECT_EQ(tree.m_pRoot->m_vecpStandActor.Count(), 0);
    tree.DelKActor(&pawn);
}

}  // namespace
