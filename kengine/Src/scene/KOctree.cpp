#include "scene/KOctree.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "actors/KActor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"

namespace {
bool OctreeIsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Where the nodes of a level start in KOctree::m_vecpLevelNode.
size_t OctreeLevelStart(int32_t level) { return size_t(((int64_t(1) << (2 * level)) - 1) / 3); }

// trunc(half + v) as a whole number; false for values no cell can hold.
bool OctreeCellCoordinate(int32_t half, float v, int64_t& out) {
    // The sum is a float, so it truncates into that range exactly when it
    // lies in [-2^31, 2^31) (the floats there are whole numbers 128 or more
    // apart), and the conversion truncates toward zero as trunc does.
    const float t = float(half) + v;
    if (!(t >= -2147483648.0f && t < 2147483648.0f)) return false;
    out = int64_t(t);
    return true;
}

void OctreeEmptyReach(float reach[4]) {
    reach[0] = reach[1] = INFINITY;
    reach[2] = reach[3] = -INFINITY;
}

// Widens `reach` to hold `bounds`; false when it held them already.
bool OctreeWiden(float reach[4], const float bounds[4]) {
    bool grew = false;
    for (int i = 0; i < 2; ++i) {
        if (bounds[i] < reach[i]) {
            reach[i] = bounds[i];
            grew = true;
        }
        if (bounds[i + 2] > reach[i + 2]) {
            reach[i + 2] = bounds[i + 2];
            grew = true;
        }
    }
    return grew;
}

// Whether the ground track of the half-line o + s d (s >= 0) meets the
// bounds widened by a margin that covers the rounding of the box tests.
bool OctreeRayMeets(const double o[2], const double d[2], const float reach[4]) {
    double lo = 0.0, hi = INFINITY;
    for (int i = 0; i < 2; ++i) {
        const double a = reach[i], b = reach[i + 2];
        if (!(a <= b)) return false;  // empty
        const double margin = 0.5 + 1e-4 * std::max(std::fabs(a), std::fabs(b));
        const double x0 = a - margin, x1 = b + margin;
        if (d[i] == 0.0) {
            if (o[i] < x0 || o[i] > x1) return false;
            continue;
        }
        double s0 = (x0 - o[i]) / d[i], s1 = (x1 - o[i]) / d[i];
        if (s0 > s1) std::swap(s0, s1);
        if (s0 > lo) lo = s0;
        if (s1 < hi) hi = s1;
        if (lo > hi) return false;
    }
    return true;
}

bool OctreeBoxesOverlap(const KOBB& a, const KVector3& aCentre, const KOBB& b) {
    return AbsFloat(aCentre.x - b.m_vWorldCenter.x) <= a.m_vExtent.x + b.m_vExtent.x &&
           AbsFloat(aCentre.y - b.m_vWorldCenter.y) <= a.m_vExtent.y + b.m_vExtent.y &&
           AbsFloat(aCentre.z - b.m_vWorldCenter.z) <= a.m_vExtent.z + b.m_vExtent.z;
}
}  // namespace

KOctree::~KOctree() {
    // An actor may outlive its level's tree (a pawn still held elsewhere when
    // the level goes): every actor filed here forgets its node before the
    // nodes are freed, so that none keeps a pointer into them.
    if (m_pRoot) {
        std::vector<KOctreeNode*> queue{m_pRoot};
        for (size_t i = 0; i < queue.size(); ++i) {
            for (KActor* a : queue[i]->m_vecpActor)
                if (a && a->m_pOctreeCell == queue[i]) {
                    a->m_bInOctree = 0;
                    a->m_pOctreeCell = nullptr;
                }
            for (KOctreeNode* child : queue[i]->m_apChild)
                if (child) queue.push_back(child);
        }
    }
    DeleteOctreeNodes(m_pRoot);
    m_pRoot = nullptr;
}

void KOctree::ForgetActor(KActor* actor) {
    if (!actor || !actor->m_bInOctree || !actor->m_pOctreeCell) return;
    KOctreeNode* node = actor->m_pOctreeCell;
    if (!node->m_pOwner || !node->m_pOwner->RemoveFromNode(node, actor)) {
        actor->m_pOctreeCell = nullptr;
        actor->m_bInOctree = 0;
    }
}

bool KOctree::RemoveFromNode(KOctreeNode* node, KActor* actor) {
    if (!node) return false;
    for (int32_t i = 0; i < node->m_vecpActor.Count(); ++i) {
        if (node->m_vecpActor[i] != actor) continue;
        node->m_vecpActor.EraseAt(i);
        // Looked for whatever the flag says now: the list holds what was filed.
        for (int32_t k = 0; k < node->m_vecpStandActor.Count(); ++k) {
            if (node->m_vecpStandActor[k] != actor) continue;
            node->m_vecpStandActor.EraseAt(k);
            for (KOctreeNode* n = node; n; n = n->m_pParent) --n->m_nStandCount;
            break;
        }
        ChangeCounts(node, -1);
        if (node->m_vecpActor.Count() == 0) OctreeEmptyReach(node->m_afOwnReach);
        actor->m_pOctreeCell = nullptr;
        actor->m_bInOctree = 0;
        return true;
    }
    return false;
}

void KOctree::DeleteOctreeNodes(KOctreeNode* root) {
    if (!root) return;
    std::vector<KOctreeNode*> queue{root};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (KOctreeNode* child : queue[i]->m_apChild)
            if (child) queue.push_back(child);
    }
    for (KOctreeNode* node : queue) delete node;
}

int KOctree::CreateOctree(int32_t a, int32_t b) {
    K_GUARD_BEGIN
    // A size of 0 would give cells of no width, which no index can divide by.
    if (!OctreeIsPowerOfTwo(a) || !OctreeIsPowerOfTwo(b)) return -1;
    int64_t n = std::min(int64_t(a) * 2, int64_t(b) * 2) / 32;
    int32_t depth = 0;
    while (n > 1 && depth < kMaxDepth) {
        n /= 2;
        ++depth;
    }
    // The actors filed in the old tree are filed again in the new one (or
    // left out when no node holds them): none keeps a node that is freed.
    std::vector<KActor*> filed;
    if (m_pRoot) {
        std::vector<KOctreeNode*> old{m_pRoot};
        for (size_t i = 0; i < old.size(); ++i) {
            for (KActor* a : old[i]->m_vecpActor)
                if (a && a->m_bInOctree && a->m_pOctreeCell == old[i]) {
                    a->m_bInOctree = 0;
                    a->m_pOctreeCell = nullptr;
                    filed.push_back(a);
                }
            for (KOctreeNode* child : old[i]->m_apChild)
                if (child) old.push_back(child);
        }
    }
    DeleteOctreeNodes(m_pRoot);
    m_pRoot = nullptr;
    m_vecpLevelNode.clear();
    m_bBuilt = 0;
    m_nDepth = depth;
    m_nLevelCount = depth + 1;
    m_nCellsPerSide = 1 << depth;

    m_pRoot = new KOctreeNode;
    m_pRoot->m_pOwner = this;
    std::vector<KOctreeNode*> queue{m_pRoot};
    // Each queued node's column and row within its level.
    std::vector<int32_t> columns{0}, rows{0};
    m_vecpLevelNode.assign(size_t(((int64_t(1) << (2 * (depth + 1))) - 1) / 3), nullptr);
    for (size_t i = 0; i < queue.size(); ++i) {
        KOctreeNode* node = queue[i];
        const int32_t level = node->m_nLevel, column = columns[i], row = rows[i];
        m_vecpLevelNode[OctreeLevelStart(level) + (size_t(row) << level) + size_t(column)] = node;
        if (level >= depth) continue;
        for (int k = 0; k < 4; ++k) {
            KOctreeNode* child = node->m_apChild[k] = new KOctreeNode;
            child->m_nLevel = level + 1;
            child->m_pParent = node;
            child->m_pOwner = this;
            queue.push_back(child);
            // Child k is the lower or upper half in x (bit 0) and y (bit 1).
            columns.push_back(2 * column + (k & 1));
            rows.push_back(2 * row + (k >> 1));
        }
    }

    m_nFullWidth = int32_t(int64_t(a) * 2 > INT32_MAX ? INT32_MAX : a * 2);
    m_nFullHeight = int32_t(int64_t(b) * 2 > INT32_MAX ? INT32_MAX : b * 2);
    m_nHalfWidth = a;
    m_nHalfHeight = b;
    m_nCellWidth = m_nFullWidth / m_nCellsPerSide;
    m_nCellHeight = m_nFullHeight / m_nCellsPerSide;

    KOctreeNode* root = m_pRoot;
    root->m_nX = -a;
    root->m_nY = -b;
    root->m_nWidth = m_nFullWidth;
    root->m_nHeight = m_nFullHeight;
    auto centre = [](KOctreeNode* node) {
        const float hw = float(node->m_nWidth) / 2.0f, hh = float(node->m_nHeight) / 2.0f;
        node->m_vCentre = KVector3{float(node->m_nX) + hw, float(node->m_nY) + hh, 0.0f};
        return hw * hw + hh * hh;
    };
    root->m_fRadius = FastSqrt(centre(root));
    for (KOctreeNode* node : queue) {
        for (int k = 0; k < 4; ++k) {
            KOctreeNode* child = node->m_apChild[k];
            if (!child) continue;
            child->m_nWidth = node->m_nWidth / 2;
            child->m_nHeight = node->m_nHeight / 2;
            child->m_nX = node->m_nX + ((k & 1) ? node->m_nWidth / 2 : 0);
            child->m_nY = node->m_nY + ((k & 2) ? node->m_nHeight / 2 : 0);
            child->m_fRadius = FastSqrtApprox(centre(child)) * 1.4143f;
        }
    }
    m_bBuilt = 1;
    NextFilingVersion();
    for (KActor* a : filed) AddKActor(a);
    return 0;
    K_GUARD_END(u"KOctree::CreateOctree")
}

KOctreeNode* KOctree::qtLocateRegion(const KVector2& min, const KVector2& max) {
    K_GUARD_BEGIN
    if (!m_bBuilt || !m_pRoot || m_nCellWidth <= 0 || m_nCellHeight <= 0) return nullptr;
    int64_t ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    if (!OctreeCellCoordinate(m_nHalfWidth, max.x, ix1) || !OctreeCellCoordinate(m_nHalfHeight, max.y, iy1) ||
        ix1 < 0 || iy1 < 0)
        return nullptr;
    // Coordinates are not negative here: a cell width of a power of two
    // (every tree but one of the largest size) divides by a shift.
    const int32_t shiftX = (m_nCellWidth & (m_nCellWidth - 1)) == 0 ? std::countr_zero(uint32_t(m_nCellWidth)) : -1;
    const int32_t shiftY = (m_nCellHeight & (m_nCellHeight - 1)) == 0 ? std::countr_zero(uint32_t(m_nCellHeight)) : -1;
    auto columnOf = [this, shiftX](int64_t v) { return shiftX >= 0 ? v >> shiftX : v / m_nCellWidth; };
    auto rowOf = [this, shiftY](int64_t v) { return shiftY >= 0 ? v >> shiftY : v / m_nCellHeight; };
    const int64_t x1 = columnOf(ix1) + 1, y1 = rowOf(iy1) + 1;
    if (x1 >= m_nCellsPerSide || y1 >= m_nCellsPerSide) return nullptr;
    if (!OctreeCellCoordinate(m_nHalfWidth, min.x, ix0) || !OctreeCellCoordinate(m_nHalfHeight, min.y, iy0) ||
        ix0 < 0 || iy0 < 0 || columnOf(ix0) > x1 || rowOf(iy0) > y1) {
        // A rectangle that starts left of or below the tree.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"Warning!! KOctree Failed!! cell = null\uFF0CPlease Check!!!\n");
        return nullptr;
    }
    const int64_t x0 = columnOf(ix0), y0 = rowOf(iy0);
    // The highest bit in which the corners' columns or rows differ (all of
    // them are below m_nCellsPerSide, so no bit above m_nDepth is set).
    const uint64_t differ = uint64_t((x0 ^ x1) | (y0 ^ y1)) & ((uint64_t(2) << m_nDepth) - 1);
    const int32_t h = differ ? 63 - std::countl_zero(differ) : -1;
    // The node reached by going down from the root while the bits of both
    // corners agree, taken from the table in one read: the levels below the
    // root at which the corners' bits above `h` still agree.
    const int32_t level = h >= m_nDepth - 1 ? 0 : m_nDepth - 1 - h;
    const int32_t drop = m_nDepth - level;
    KOctreeNode* node = m_vecpLevelNode[OctreeLevelStart(level) + (size_t(y0 >> drop) << level) + size_t(x0 >> drop)];
    if (!node) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"Warning!! KOctree Failed!! cell = null\uFF0CPlease Check!!!\n");
        return nullptr;
    }
    return node;
    K_GUARD_END(u"KOctree::qtLocateRegion")
}

KOctreeNode* KOctree::QueryLocate(KActor* actor, const KVector3& position) {
    if (!actor) return nullptr;
    const float dx = position.x - actor->m_Pos.x, dy = position.y - actor->m_Pos.y;
    // The rectangle of the world centre plus and minus the box's x and y half extents.
    const KVector3& c = actor->m_vWorldCenter;
    const KVector3& e = actor->m_OBB.m_vExtent;
    return qtLocateRegion(KVector2{c.x - e.x + dx, c.y - e.y + dy}, KVector2{c.x + e.x + dx, c.y + e.y + dy});
}

void KOctree::NextFilingVersion() {
    static uint64_t s_nLastFilingVersion = 0;  // main thread only
    m_nFilingVersion = ++s_nLastFilingVersion;
}

void KOctree::ChangeCounts(KOctreeNode* node, int32_t delta) {
    NextFilingVersion();
    for (; node; node = node->m_pParent) {
        const bool was = node->m_nCount != 0;
        node->m_nCount += delta;
        const bool is = node->m_nCount != 0;
        if (!is) OctreeEmptyReach(node->m_afTreeReach);
        if (was == is || !node->m_pParent) continue;
        KOctreeNode* parent = node->m_pParent;
        for (int k = 0; k < 4; ++k)
            if (parent->m_apChild[k] == node) {
                if (is)
                    parent->m_byChildMask = uint8_t(parent->m_byChildMask | (1u << k));
                else
                    parent->m_byChildMask = uint8_t(parent->m_byChildMask & ~(1u << k));
            }
    }
}

void KOctree::GrowReach(KOctreeNode* node, const KOBB& box) {
    if (!node) return;
    float bounds[4];
    box.GetGroundBounds(bounds);
    OctreeWiden(node->m_afOwnReach, bounds);
    // An ancestor's bounds hold its descendants': stop where nothing grows.
    for (; node && OctreeWiden(node->m_afTreeReach, bounds); node = node->m_pParent) {
    }
}

void KOctree::RefreshStandActors(KOctreeNode* node) {
    if (!node) return;
    const int32_t before = node->m_vecpStandActor.Count();
    node->m_vecpStandActor.Resize(0);
    for (KActor* a : node->m_vecpActor)
        if (a && a->m_bCanbeStand) node->m_vecpStandActor.PushBack(a);
    const int32_t delta = node->m_vecpStandActor.Count() - before;
    if (delta == 0) return;
    for (KOctreeNode* n = node; n; n = n->m_pParent) n->m_nStandCount += delta;
}

bool KOctree::CollectRayActors(const KVector3& origin, const KVector3& direction,
                               std::vector<KActor*>& out) const {
    out.clear();
    if (!m_bBuilt || !m_pRoot) return false;
    const double o[2] = {origin.x, origin.y}, d[2] = {direction.x, direction.y};
    for (double v : {o[0], o[1], d[0], d[1]})
        if (!std::isfinite(v)) return false;
    // Depth first; at most three siblings wait per level.
    KOctreeNode* stack[4 * (kMaxDepth + 1)];
    int32_t top = 0;
    stack[top++] = m_pRoot;
    while (top > 0) {
        const KOctreeNode* node = stack[--top];
        if (node->m_nCount == 0 || !OctreeRayMeets(o, d, node->m_afTreeReach)) continue;
        if (node->m_vecpActor.Count() != 0 && OctreeRayMeets(o, d, node->m_afOwnReach))
            for (KActor* a : node->m_vecpActor) out.push_back(a);
        for (KOctreeNode* child : node->m_apChild)
            if (child && child->m_nCount != 0) stack[top++] = child;
    }
    return true;
}

int KOctree::AddKActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor || actor->m_bInOctree) return 0;
    KOctreeNode* node = QueryLocate(actor, actor->m_Pos);
    if (!node) return 0;
    actor->m_pOctreeCell = node;
    actor->m_bInOctree = 1;
    node->m_vecpActor.PushBack(actor);
    if (actor->m_bCanbeStand) {
        node->m_vecpStandActor.PushBack(actor);
        for (KOctreeNode* n = node; n; n = n->m_pParent) ++n->m_nStandCount;
    }
    ChangeCounts(node, 1);
    GrowReach(node, actor->m_OBB);
    return 1;
    K_GUARD_END(u"KOctree::AddKActor")
}

int KOctree::DelKActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor || !actor->m_bInOctree) return 0;
    CLogManager* log = CLogManager::Instance();
    auto removeFrom = [&](KOctreeNode* node) { return RemoveFromNode(node, actor); };
    KOctreeNode* located = QueryLocate(actor, actor->m_Pos);
    if (!located) log->LogMessage(LOG_ERROR, kLogCategory, u"DelActor Error!!! qtLocateRegion(V0, V1) is null.\n");
    if (removeFrom(located)) return 1;
    KOctreeNode* stored = actor->m_pOctreeCell;
    if (stored != located && removeFrom(stored)) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        u"DelActor1 Error!!! DelActor1 Error!!! DelActor1 Error!!! DelActor1 Error!!!\n");
        return 1;
    }
    // In neither node: the filing is lost; clear it so the actor can be filed again.
    const KRuntimeClass* cls = actor->GetRuntimeClass();
    log->LogMessage(LOG_ERROR, kLogCategory, u"Actor Class Type[%s]\n", cls ? cls->m_pszClassName : u"");
    for (int i = 0; i < 5; ++i)
        log->LogMessage(LOG_ERROR, kLogCategory,
                        u"DelActor Error!!! DelActor Error!!! DelActor Error!!! DelActor Error!!!\n");
    actor->m_pOctreeCell = nullptr;
    actor->m_bInOctree = 0;
    return 0;
    K_GUARD_END(u"KOctree::DelKActor")
}

void KOctree::QueueDescendants(KOctreeNode* node) {
    m_vecpQueue.clear();
    m_nQueueRead = 0;
    m_vecpQueue.push_back(node);
    while (m_nQueueRead < m_vecpQueue.size()) {
        KOctreeNode* n = m_vecpQueue[m_nQueueRead++];
        for (KOctreeNode* child : n->m_apChild)
            if (child && child->m_nCount != 0) m_vecpQueue.push_back(child);
    }
}

KOctreeNode* KOctree::RegionNode(const KOBB& box) {
    const KVector3& c = box.m_vWorldCenter;
    const KVector3& e = box.m_vExtent;
    if (!m_bBuilt || m_nCellWidth <= 0 || m_nCellHeight <= 0) return nullptr;
    // Only the part of the box over the tree is looked up: a box wider than
    // the map (a search round the player with a view range beyond the map's
    // edges) holds every actor filed under it, not none. No filed actor
    // reaches the last row or column of cells (AddKActor), so the rectangle
    // ends one unit before it.
    const float lowX = -float(m_nHalfWidth), lowY = -float(m_nHalfHeight);
    const float highX = float(m_nHalfWidth - m_nCellWidth - 1), highY = float(m_nHalfHeight - m_nCellHeight - 1);
    const KVector2 min{std::max(c.x - e.x, lowX), std::max(c.y - e.y, lowY)};
    const KVector2 max{std::min(c.x + e.x, highX), std::min(c.y + e.y, highY)};
    // A box beside the tree (or not a number) holds nothing.
    if (!(min.x <= max.x && min.y <= max.y)) return nullptr;
    return qtLocateRegion(min, max);
}

int KOctree::GetActorByRegion(const KOBB& box, int32_t classKind, int32_t includeAncestors,
                              KVector<KActor*>& outList) {
    K_GUARD_BEGIN
    outList.Resize(0);
    return VisitActorsByRegion(box, includeAncestors, [&](KActor* a) {
        if (a->GetClassKind() == classKind) outList.PushBack(a);
    });
    K_GUARD_END(u"KOctree::GetActorByRegion")
}

int KOctree::GetPawnNewPosition(KActor* actor, const KVector3& origin, KVector3& outPoint, float& outDistance,
                                float range, int32_t touch) {
    return PawnNewPosition(actor, origin, outPoint, outDistance, range, touch, nullptr);
}

int KOctree::GetPawnNewPosition(KActor* actor, const KVector3& origin, KVector3& outPoint, float& outDistance,
                                float range, int32_t touch, STerrainHeightHint& ground) {
    return PawnNewPosition(actor, origin, outPoint, outDistance, range, touch, &ground);
}

int KOctree::PawnNewPosition(KActor* actor, const KVector3& origin, KVector3& outPoint, float& outDistance,
                             float range, int32_t touch, STerrainHeightHint* ground) {
    K_GUARD_BEGIN
    if (!actor) return 0;
    const bool collectTouch = touch && actor->GetActorFlag();
    // Without touch notices the node serves only to find standable actors:
    // for a filed actor in a tree that holds none it is not looked up (an
    // actor not filed still is, so that one beside the tree is still logged).
    const bool noStands = !collectTouch && actor->m_bInOctree && m_pRoot && m_pRoot->m_nStandCount == 0;
    KOctreeNode* node = noStands ? nullptr : QueryLocate(actor, actor->m_Pos);
    float best = 1e8f;
    int hit = 0;
    m_vecpTouch.clear();
    const KVector3 down{0.0f, 0.0f, -1.0f};
    auto stand = [&](KActor* a) {
        float t = 0.0f;
        KVector3 point, normal;
        if (a->CheckIntersect(origin, down, t, point, best, 0, normal) && t >= 0.0f && t <= range && t < best) {
            best = t;
            hit = 1;
        }
    };
    auto visit = [&](KOctreeNode* n) {
        for (KActor* a : n->m_vecpActor) {
            if (!a || a == actor) continue;
            if (collectTouch && a->m_bCollision) m_vecpTouch.push_back(a);
            if (a->m_bCanbeStand) stand(a);
        }
    };
    auto visitStand = [&](KOctreeNode* n) {
        for (KActor* a : n->m_vecpStandActor)
            if (a != actor && a->m_bCanbeStand) stand(a);
    };
    if (node && collectTouch) {
        for (KOctreeNode* p = node; p; p = p->m_pParent) visit(p);
        QueueDescendants(node);
        for (size_t i = 1; i < m_vecpQueue.size(); ++i) visit(m_vecpQueue[i]);
    } else if (node) {
        // Without touch notices only the actors whose ground bounds hold the
        // point can be under it: nodes whose bounds miss it are passed over
        // (the same answer, in time that does not grow with the actors
        // filed elsewhere).
        const float x = origin.x, y = origin.y;
        auto holds = [x, y](const float reach[4]) {
            return x >= reach[0] && y >= reach[1] && x <= reach[2] && y <= reach[3];
        };
        // Only the standable actors are read (each node's own list of
        // them, in filing order), and only nodes that hold some: the counts
        // tell whether any ancestor or any descendant does.
        const int32_t own = node->m_vecpStandActor.Count();
        if (own != 0 && holds(node->m_afOwnReach)) visitStand(node);
        if (m_pRoot->m_nStandCount != node->m_nStandCount)
            for (KOctreeNode* p = node->m_pParent; p; p = p->m_pParent)
                if (p->m_vecpStandActor.Count() != 0 && holds(p->m_afOwnReach)) visitStand(p);
        m_vecpQueue.clear();
        if (node->m_nStandCount != own)
            for (KOctreeNode* child : node->m_apChild)
                if (child && child->m_nStandCount != 0 && holds(child->m_afTreeReach)) m_vecpQueue.push_back(child);
        for (size_t i = 0; i < m_vecpQueue.size(); ++i) {
            KOctreeNode* n = m_vecpQueue[i];
            if (n->m_vecpStandActor.Count() != 0 && holds(n->m_afOwnReach)) visitStand(n);
            for (KOctreeNode* child : n->m_apChild)
                if (child && child->m_nStandCount != 0 && holds(child->m_afTreeReach)) m_vecpQueue.push_back(child);
        }
    }
    KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    if (terrain) {
        float t = 0.0f;
        KVector3 point, normal;
        const int under = ground ? terrain->CheckIntersectHeight(origin, t, point, best, normal, *ground)
                                 : terrain->CheckIntersectHeight(origin, t, point, best, normal);
        if (under && t >= 0.0f && t <= range && t < best) {
            best = t;
            hit = 1;
        }
    }
    if (!hit) return 0;
    outDistance = best;
    outPoint = origin + KVector3{0.0f, 0.0f, -best};

    if (!m_vecpTouch.empty()) {
        const KVector3 movedCentre = actor->m_OBB.m_vWorldCenter + (outPoint - actor->m_Pos);
        for (KActor* other : m_vecpTouch) {
            const bool before = OctreeBoxesOverlap(actor->m_OBB, actor->m_OBB.m_vWorldCenter, other->m_OBB);
            const bool after = OctreeBoxesOverlap(actor->m_OBB, movedCentre, other->m_OBB);
            if (before && after)
                actor->OnStayTouch(other);
            else if (after)
                actor->OnTouch(other);
            else if (before)
                actor->LeaveTouch(other);
        }
    }

    // The ground's shadow colour tints a skeletal actor.
    uint32_t colour = 0x000000FFu;  // alpha 255, no red, green or blue
    if (terrain && terrain->GetShadowMapColor(origin, colour) && actor->GetClassKind() == 2) {
        for (int shift = 8; shift <= 24; shift += 8) {
            const uint32_t c = (colour >> shift) & 0xFFu;
            if (c < 100) colour = (colour & ~(0xFFu << shift)) | (100u << shift);
        }
        actor->SetBlendColorInTime(colour, 0.08f, 0);
    }
    return 1;
    K_GUARD_END(u"KOctree::GetPawnNewPosition")
}

KOctreeNode* KOctree::LocateLeaf(const KVector2& point) {
    if (!m_bBuilt || !m_pRoot || m_nCellWidth <= 0 || m_nCellHeight <= 0) return nullptr;
    int64_t ix = 0, iy = 0;
    if (!OctreeCellCoordinate(m_nHalfWidth, point.x, ix) || !OctreeCellCoordinate(m_nHalfHeight, point.y, iy))
        return nullptr;
    const int64_t cx = ix / m_nCellWidth, cy = iy / m_nCellHeight;
    // Column and row are bounded each on its own: a point outside the tree has no leaf.
    if (ix < 0 || cx >= m_nCellsPerSide || iy < 0 || cy >= m_nCellsPerSide) return nullptr;
    KOctreeNode* node = m_pRoot;
    for (int32_t bit = m_nDepth - 1; bit >= 0 && node->m_apChild[0]; --bit)
        node = node->m_apChild[((cx >> bit) & 1) + 2 * ((cy >> bit) & 1)];
    return node;
}
