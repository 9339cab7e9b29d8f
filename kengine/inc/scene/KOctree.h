#pragma once
// KOctree: the spatial index of a level's actors. It divides the map in x
// and y only (four children per node). Each actor is filed in the smallest
// node that holds both the cell of its rectangle's lower corner and the cell
// just past its upper corner, so never in a leaf; an actor whose rectangle
// reaches the last row or column of cells is not filed at all.
//
// Main thread only; the walks share scratch lists and are not re-entrant.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/KMath.h"
#include "core/KVector.h"

class KActor;
class KOctree;
struct KOBB;
struct STerrainHeightHint;

class KOctreeNode {
public:
    // What the scene walk reads of every node it meets comes first, within
    // the node's first 64 bytes.
    KOctreeNode* m_apChild[4] = {};  // lower x lower y, upper x lower y, lower x upper y, upper x upper y
    KVector3 m_vCentre;
    float m_fRadius = 0.0f;
    int32_t m_nCount = 0;  // actors filed here and in all descendants
    uint8_t m_byChildMask = 0;  // bit k: child k holds actors (its count is not 0)
    KVector<KActor*> m_vecpActor;  // not owned
    int32_t m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;  // lower corner and size, world units
    int32_t m_nLevel = 0;
    KOctreeNode* m_pParent = nullptr;
    // The actors of m_vecpActor that can be stood on, in the same order, and
    // how many such actors are filed here and below: the ground query reads
    // only these. Kept by AddKActor, DelKActor and RefreshStandActors (which
    // KActor::SetCanbeStand calls for a filed actor).
    KVector<KActor*> m_vecpStandActor;  // not owned
    int32_t m_nStandCount = 0;
    // Ground bounds {min x, min y, max x, max y} of the collision boxes of
    // the actors filed here (own) and here or below (tree), as the boxes
    // were when filed or last changed; they only grow while the node holds
    // actors and are emptied when it holds none. The ray walk skips what
    // they show the ray cannot meet.
    float m_afOwnReach[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    float m_afTreeReach[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    KOctree* m_pOwner = nullptr;  // the tree this node belongs to
};

class KOctree {
public:
    static constexpr int kMaxDepth = 8;

    KOctree() = default;
    ~KOctree();
    KOctree(const KOctree&) = delete;
    KOctree& operator=(const KOctree&) = delete;

    // Covers x from -a to a and y from -b to b. 0, or -1 (the old tree kept)
    // when a or b is not a power of two; 0 is refused too. Actors filed in
    // the old tree are filed again in the new one, in the old tree's node
    // order (breadth first) and filing order; those no new node holds are
    // left unfiled. No actor keeps a node of the old tree.
    int CreateOctree(int32_t a, int32_t b);
    // The node for a 2-D rectangle, or null.
    KOctreeNode* qtLocateRegion(const KVector2& min, const KVector2& max);
    // The node of the actor's rectangle moved to `position`.
    KOctreeNode* QueryLocate(KActor* actor, const KVector3& position);
    // 1 when filed; 0 when already filed or no node holds it.
    int AddKActor(KActor* actor);
    // 1 when removed, 0 when the actor was not filed (or was in neither of
    // its nodes: logged, and its filing flag cleared).
    int DelKActor(KActor* actor);
    // The actors of a class kind in the box's node (and its ancestors with
    // includeAncestors) and its populated descendants. The box's rectangle
    // is cut to the tree first, so a box that crosses the tree's edges (or
    // holds the whole tree) finds what is filed under its part over the
    // tree. 1, or 0 when the box lies beside the tree; outList is emptied
    // first either way.
    int GetActorByRegion(const KOBB& box, int32_t classKind, int32_t includeAncestors,
                         KVector<KActor*>& outList);
    // Calls visit(actor) for every non-null actor of any kind that
    // GetActorByRegion would look at for the box, in its order, without
    // making a list: a caller that filters the actors further reads each
    // once. 1, or 0 (nothing visited) when the box lies beside the tree.
    // The visitor must not walk or change this tree.
    template <class Visit>
    int VisitActorsByRegion(const KOBB& box, int32_t includeAncestors, Visit&& visit) {
        KOctreeNode* node = RegionNode(box);
        if (!node) return 0;
        if (includeAncestors)
            for (KOctreeNode* p = node->m_pParent; p; p = p->m_pParent)
                for (KActor* a : p->m_vecpActor)
                    if (a) visit(a);
        QueueDescendants(node);
        for (KOctreeNode* n : m_vecpQueue)
            for (KActor* a : n->m_vecpActor)
                if (a) visit(a);
        return 1;
    }
    // The highest surface below origin within range: 1 with the point and
    // distance, or 0 with both untouched. Sends the touch notices (OnTouch,
    // LeaveTouch, OnStayTouch) when `touch` is set and the actor's
    // GetActorFlag answers non-zero.
    int GetPawnNewPosition(KActor* actor, const KVector3& origin, KVector3& outPoint, float& outDistance, float range,
                           int32_t touch);
    // The same, with the terrain's height test kept short by the walker's
    // hint of the ground cell it last stood over (KTerrain::CheckIntersectHeight).
    int GetPawnNewPosition(KActor* actor, const KVector3& origin, KVector3& outPoint, float& outDistance, float range,
                           int32_t touch, STerrainHeightHint& ground);
    // Every filed actor whose collision box may meet the half-line origin +
    // t x direction (t >= 0) seen from above, each once, in no set order:
    // the nodes whose ground bounds the ray's ground track misses are
    // skipped. False (nothing collected) when the tree is not built or the
    // ray is not finite.
    bool CollectRayActors(const KVector3& origin, const KVector3& direction, std::vector<KActor*>& out) const;
    // Widens the ground bounds of the actor's node and its ancestors to the
    // actor's collision box as it is now (the actor calls it whenever its
    // box changes while it is filed).
    static void GrowReach(KOctreeNode* node, const KOBB& box);
    // Makes the node's list of standable actors again from its actors'
    // m_bCanbeStand, in their filing order, and moves the counts of the node
    // and its ancestors by the change.
    static void RefreshStandActors(KOctreeNode* node);
    // The leaf under a 2-D point, or null outside the tree.
    KOctreeNode* LocateLeaf(const KVector2& point);
    static void DeleteOctreeNodes(KOctreeNode* root);
    // Takes the actor out of the node it is filed in, through that node's
    // tree (an actor that goes while still filed calls it). Nothing for an
    // unfiled actor.
    static void ForgetActor(KActor* actor);

    KOctreeNode* m_pRoot = nullptr;
    int32_t m_nFullWidth = 0, m_nFullHeight = 0;
    int32_t m_nHalfWidth = 0, m_nHalfHeight = 0;
    int32_t m_nCellWidth = 0, m_nCellHeight = 0;
    int32_t m_bBuilt = 0;
    int32_t m_nLevelCount = 0;
    int32_t m_nDepth = 0;
    int32_t m_nCellsPerSide = 0;
    // Every node by level, row and column: level L (0 the root) starts at
    // (4^L - 1) / 3 and holds 2^L rows of 2^L nodes, row by row. Made with
    // the tree; qtLocateRegion reads a node from it instead of walking down.
    std::vector<KOctreeNode*> m_vecpLevelNode;
    // Changes whenever a node's actor list or count changes (an actor filed
    // or taken out) or the tree is made again, to a number no tree had
    // before: the scene map's walk keeps its list of nodes and actors while
    // the number and its camera stay the same.
    uint64_t m_nFilingVersion = 0;
    // Scratch of the walks, kept between walks so that their storage is reused.
    std::vector<KActor*> m_vecpTouch;
    std::vector<KOctreeNode*> m_vecpQueue;
    size_t m_nQueueRead = 0;

private:
    // Queues the node's populated descendants (breadth first) for a walk.
    void QueueDescendants(KOctreeNode* node);
    // The node GetActorByRegion walks for the box (its rectangle cut to the
    // tree), or null when the box lies beside the tree or the tree is not built.
    KOctreeNode* RegionNode(const KOBB& box);
    // GetPawnNewPosition, with or without the ground hint.
    int PawnNewPosition(KActor* actor, const KVector3& origin, KVector3& outPoint, float& outDistance, float range,
                        int32_t touch, STerrainHeightHint* ground);
    void ChangeCounts(KOctreeNode* node, int32_t delta);
    // Takes the actor out of the node's lists; false when the node does not hold it.
    bool RemoveFromNode(KOctreeNode* node, KActor* actor);
    void NextFilingVersion();
};
