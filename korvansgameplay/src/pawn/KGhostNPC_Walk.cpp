// Ghost NPC walking and turning, and the path finding of its move orders
// over the terrain's rough and fine walkable grids (docs/ghost-npcs.md).
#include <cmath>

#include "MessageReader.h"
#include "base/ScriptHooks.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/MoveMessages.h"
#include "scene/KLevel.h"
#include "scene/KOctree.h"
#include "scene/KTerrain.h"
#include "pawn/KGhostNPC.h"

namespace {

// The walk level and mask of a ghost's path finding.
constexpr uint8_t kGhostWalkLevel = 2;
// Level and mask go into each line test and each path search below, so a test and the search it
// triggers agree on what is blocked.
constexpr uint32_t kGhostWalkMask = 0;

// May return null when the ghost has no level and none is active; callers test for it.
KLevelBase* GhostLevel(const KGhostNPC& ghost) {
    return ghost.m_pLevel ? ghost.m_pLevel : static_cast<KLevelBase*>(g_pActiveLevel);
}

// A ghost whose own level has no terrain falls back to the active level's terrain. Null means
// neither has one.
KTerrain* GhostTerrain(const KGhostNPC& ghost) {
    KLevelBase* level = GhostLevel(ghost);
    if (level && level->m_pTerrain) return level->m_pTerrain;
    return g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
}


}  // namespace

// Walks the route in m_vecPathNode, which is stored destination first: the next node is the last
// element and is erased when reached. One tick can finish several legs.
int KGhostNPC::MoveTick(double dt) {
    K_GUARD_BEGIN
    // The route first: a walking ghost does not read its script controller.
    if (m_vecPathNode.IsEmpty() && m_bEnableScript && SScriptHooks::IsPlaying(m_pScriptController))
        OnEvent(0);
    // A long frame moves the ghost by at most one second of walking.
    double t = dt > 1.0 ? 1.0 : dt;
    KVector3 p = m_Pos;
    KLevelBase* level = GhostLevel(*this);
    while (t > 0.0 && !m_vecPathNode.IsEmpty() && m_fMoveSpeed > 0.0f) {
        const float step = float(t) * m_fMoveSpeed;
        const KVector3 w = m_vecPathNode[m_vecPathNode.Count() - 1];
        KVector3 v = w - p;
        // Taken before z is dropped and not normalised; TurnPawn uses just x and y and normalises
        // them itself.
        m_vFaceDir = v;
        // With gravity the height comes from the ground search below, so z must not add to the
        // leg's length.
        if (m_bGravity) v.z = 0.0f;
        const float length = std::sqrt(v.LengthSquared());
        if (step < length) {
            p += v * (step / length);
            t = 0.0;
        } else {
            // The whole leg; a zero-length leg adds nothing (no division).
            p += v;
            // Time left after the leg goes into the next one. At speed 100 with 0.5 s, a leg of 20
            // uses 0.2 s and leaves 0.3 s.
            t -= double(length) / double(m_fMoveSpeed);
            m_vecPathNode.EraseAt(m_vecPathNode.Count() - 1);
        }
        if (!m_bGravity) {
            if (level)
                level->MoveKActorPos(this, p);
            else
                SetPosition(p);
        } else {
            // Copied before the lift, so q is the plain walked point if there is no level to
            // search.
            KVector3 q = p;
            if (level && level->GetCollisionMapZValue(p)) p.z += 20.0f;
            float distance = 0.0f;
            if (level) level->m_Octree.GetPawnNewPosition(this, p, q, distance, 1000.0f, 0, m_GroundHint);
            if (level)
                level->MoveKActorPos(this, q);
            else
                SetPosition(q);
        }
        // The ghost can be destroyed by the time the move returns, so the loop must not go on with
        // it.
        if (IsDestroyed()) return 0;
    }
    return 0;
    K_GUARD_END(u"KGhostNPC::MoveTick")
}

// Turns the yaw towards m_vFaceDir by at most 8192, an eighth of a turn, per call. Returns 201
// after such a step and 0 when there is nothing to turn or the yaw was set at once. Apart from the
// test for zero, dt does not affect the step.
int KGhostNPC::TurnPawn(double dt) {
    K_GUARD_BEGIN
    float x = m_vFaceDir.x, y = m_vFaceDir.y;
    if (x == 0.0f && y == 0.0f) return 0;
    Normalize2D(x, y);
    KRotation rot = m_Rot;
    int32_t yaw = rot.yaw;
    if (yaw < 0) yaw += 65535;  // pawns keep this wrap
    // Rounding can push a normalised x just past 1, where acos has no result.
    const float cx = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    // The angle is kept with its cosine, so acos runs again only when the direction's x changes.
    if (!(cx == m_fTurnCosine)) {
        m_fTurnCosine = cx;
        m_nTurnAngle = int32_t(std::acos(cx) * 10430.6220703125f);
    }
    const int32_t f = m_nTurnAngle;
    int32_t h = 0;
    // acos cannot tell the sign of y, so each half has its own formula: (1,0) gives 32768, (0,1)
    // gives 49152, (-1,0) gives 0 and (0,-1) gives 16384. The wrap then brings h to within about
    // half a turn of yaw.
    if (y > 0.0f) {
        h = f + 32768;
        if (h - yaw > 32768) h -= 65535;
    } else {
        h = 32768 - f;
        if (h - yaw < -32768) h += 65535;
    }
    if (h == yaw) {
        if (rot.yaw != yaw) {
            rot.yaw = yaw;
            SetRotation(rot);
        }
        return 0;
    }
    // A zero time step means face the direction now, without turning in steps.
    if (dt == 0.0) {
        rot.yaw = h;
        SetRotation(rot);
        return 0;
    }
    const int32_t l = yaw % 65536;
    int32_t m = h % 65536;
    // Both distances are brought into 0 to 65535 and the shorter way wins. From yaw 0 to 49152, h
    // is -16383 and backward is 16383, so m becomes -8192. The next call wraps that to 57343,
    // finds 8191 left and lands on 49152.
    const int32_t forward = (m - l + 65536) % 65536;
    const int32_t backward = (65536 - (m - l)) % 65536;
    if (forward > backward) {
        if (backward >= 8192) m = l - 8192;
    } else if (forward >= 8192) {
        m = l + 8192;
    }
    rot.yaw = m;
    SetRotation(rot);
    return 201;
    K_GUARD_END(u"KGhostNPC::TurnPawn")
}

// Sets the direction alone; TurnPawn does the turning. The ghost's own position gives a zero
// direction, which leaves the yaw as it is.
int KGhostNPC::SetFaceTarget(const KVector3& point) {
    m_vFaceDir = point - m_Pos;
    return 0;
}

int KGhostNPC::S2CSpawnMove(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Remaining());
    SScriptMoveRecord move;
    if (!move.Read(message)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KGhostNPC::S2CSpawnMove %s: a move record of %d bytes\n", m_ActorName,
                                            size);
        return -1;
    }
    int32_t halfWidth = 0, halfHeight = 0;
    if (KTerrain* terrain = GhostTerrain(*this)) {
        halfWidth = uint16_t(terrain->m_nTerrainWidth) >> 1;
        halfHeight = uint16_t(terrain->m_nTerrainHeight) >> 1;
    }
    const KVector3 corner = MapValuesToPoint(move.wTargetX, move.wTargetY);
    // Shifts from coordinates counted from the map's corner to ones centred on the terrain: with a
    // width of 1024, 700 becomes 188. Without terrain the shift is 0.
    float x = corner.x - float(halfWidth);
    float y = corner.y - float(halfHeight);
    if (m_bGravity) {
        x = float(int32_t(x));
        y = float(int32_t(y));
        UpdatePath(KVector3{x, y, 0.0f});
        // The old route is emptied before the swap, so m_vecNewPath ends up empty. UpdatePath's
        // early returns leave that vector untouched, and an order without a path then clears the
        // route instead of bringing back an old one.
        m_vecPathNode.Resize(0);
        m_vecPathNode.Swap(m_vecNewPath);
        m_vecNewPath.Resize(0);
    } else {
        // Without gravity there is no path finding: the route is one straight leg to height 0.
        m_vecPathNode.Resize(0);
        m_vecPathNode.PushBack(KVector3{x, y, 0.0f});
    }
    return 0;
    K_GUARD_END(u"KGhostNPC::S2CSpawnMove")
}

// Adds up the legs from the last element to the first, the order MoveTick walks them. From (0,0)
// with nodes {(30,40), (30,0)} the result is 30 + 40 = 70; an empty route gives 0.
float KGhostNPC::GetMoveToLenght() const {
    K_GUARD_BEGIN
    float total = 0.0f;
    KVector3 from = m_Pos;
    for (int32_t i = m_vecPathNode.Count() - 1; i >= 0; --i) {
        const KVector3& to = m_vecPathNode[i];
        KVector3 d = to - from;
        if (m_bGravity) d.z = 0.0f;
        total += std::sqrt(d.LengthSquared());
        from = to;
    }
    return total;
    K_GUARD_END(u"KGhostNPC::GetMoveToLenght")
}

// Plans in two stages, rough grid first and then each rough leg on the fine grid, and leaves the
// result in m_vecNewPath, destination first.
void KGhostNPC::UpdatePath(const KVector3& target) {
    K_GUARD_BEGIN
    m_vecRoughPath.Resize(0);
    KTerrain* terrain = GhostTerrain(*this);
    if (!terrain) return;
    float distance = 0.0f;
    KVector3 hit, normal;
    // Serves purely as a test that there is terrain at the target; the distance, hit and normal
    // are not used further.
    if (!terrain->CheckIntersectHeight(KVector3{target.x, target.y, 32768.0f}, distance, hit, 65535.0f, normal))
        return;

    KVector<int32_t> cells;
    if (terrain->CheckLineTouchForbidRoughGrid(m_Pos, target, kGhostWalkLevel, kGhostWalkMask)) {
        const KVector3 a = terrain->GetRoughGridPos(terrain->GetRoughGridIndex(m_Pos), 0.0f);
        const KVector3 b = terrain->GetRoughGridPos(terrain->GetRoughGridIndex(target), 0.0f);
        terrain->GetRoughPathNode(a, b, cells, kGhostWalkLevel, kGhostWalkMask);
        // When the rough search finds nothing, the target stays as the one rough node and the fine
        // grid gets its try.
        if (cells.IsEmpty())
            m_vecRoughPath.PushBack(target);
        else
            GenerateRoughPathNode(m_vecRoughPath, m_Pos, target, cells);
    } else {
        m_vecRoughPath.PushBack(target);
    }

    m_vecNewPath.Resize(0);
    KVector<KVector3> leg;
    const int32_t roughCount = m_vecRoughPath.Count();
    for (int32_t k = 0; k < roughCount; ++k) {
        // Rough nodes also run destination first, so leg k starts at node k + 1 and the last leg
        // at the ghost. For {T, R} the legs are R to T, then the ghost to R.
        const KVector3 a = k + 1 < roughCount ? m_vecRoughPath[k + 1] : m_Pos;
        const KVector3 b = m_vecRoughPath[k];
        if (terrain->CheckLineTouchForbidGrid(a, b, kGhostWalkLevel, kGhostWalkMask)) {
            cells.Resize(0);
            const KVector3 ca = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(a), 0.0f);
            const KVector3 cb = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(b), 0.0f);
            terrain->GetPathNode(ca, cb, cells, kGhostWalkLevel, kGhostWalkMask);
            // With no fine path the leg stays a straight line to b, although the line test
            // reported a forbidden cell.
            if (cells.IsEmpty()) {
                m_vecNewPath.PushBack(SnapToHalfUnits(b));
            } else {
                GeneratePathNode(leg, a, b, cells);
                for (const KVector3& point : leg) m_vecNewPath.PushBack(SnapToHalfUnits(point));
            }
        } else {
            m_vecNewPath.PushBack(SnapToHalfUnits(b));
        }
    }
    K_GUARD_END(u"KGhostNPC::UpdatePath")
}

int KGhostNPC::GeneratePathNode(KVector<KVector3>& route, const KVector3& from, const KVector3& to,
                                const KVector<int32_t>& cells) {
    K_GUARD_BEGIN
    return GenerateGridPathNode(false, route, from, to, cells);
    K_GUARD_END(u"KGhostNPC::GeneratePathNode")
}

int KGhostNPC::GenerateRoughPathNode(KVector<KVector3>& route, const KVector3& from, const KVector3& to,
                                     const KVector<int32_t>& cells) {
    K_GUARD_BEGIN
    return GenerateGridPathNode(true, route, from, to, cells);
    K_GUARD_END(u"KGhostNPC::GenerateRoughPathNode")
}

// Turns a cell list into a short route, destination first, that ends near the start without
// holding the start itself. The route is replaced, not extended, so UpdatePath can reuse one
// vector for all legs.
int KGhostNPC::GenerateGridPathNode(bool rough, KVector<KVector3>& route, const KVector3& from, const KVector3& to,
                                    const KVector<int32_t>& cells) {
    K_GUARD_BEGIN
    route.Resize(0);
    KTerrain* terrain = GhostTerrain(*this);
    if (!terrain) return 0;
    const float z = m_Pos.z;
    auto index = [&](const KVector3& p) {
        return rough ? terrain->GetRoughGridIndex(p) : terrain->GetWalkableGridIndex(p);
    };
    auto centre = [&](int32_t cell) {
        return rough ? terrain->GetRoughGridPos(cell, z) : terrain->GetWalkableGridPos(cell, z);
    };
    auto blocked = [&](const KVector3& a, const KVector3& b) {
        return rough ? terrain->CheckLineTouchForbidRoughGrid(a, b, kGhostWalkLevel, kGhostWalkMask)
                     : terrain->CheckLineTouchForbidGrid(a, b, kGhostWalkLevel, kGhostWalkMask);
    };

    const int32_t e = index(to);
    if (!cells.IsEmpty() && e != cells[0]) route.PushBack(centre(e));
    // Cells are taken from the back to get destination order. The last one is left out because the
    // destination's cell was added above.
    for (int32_t i = cells.Count() - 2; i >= 0; --i) route.PushBack(centre(cells[i]));
    const int32_t fromCell = index(from);
    // A one-cell list of the destination's own cell leaves the route empty:
    // the start's cell centre keeps the later steps working.
    if (route.IsEmpty() || index(route[route.Count() - 1]) != fromCell) route.PushBack(centre(fromCell));

    // Moves each point halfway to its neighbour nearer the destination. Going down from the end,
    // route[d - 1] is still a plain centre: x of 40, 30, 20, 10 becomes 40, 35, 25, 15, and the
    // first is then replaced by the exact destination.
    for (int32_t d = route.Count() - 1; d >= 1; --d) route[d] = (route[d] + route[d - 1]) * 0.5f;
    route[0] = to;

    int32_t f = 1;
    const int32_t last = route.Count() - 1;
    if (last < 1) return 0;
    // Drops points that can be bypassed: route[f - 1] is settled and route[f] is replaced as long
    // as the line to route[i] is free. With 0 to 2 free and 0 to 3 blocked, four points become
    // {p0, p2, p3}. f stays below i at the start of each pass, so no unread point is overwritten,
    // and the last point is kept.
    for (int32_t i = 2; i <= last; ++i) {
        if (!blocked(route[f - 1], route[i])) {
            route[f] = route[i];
        } else {
            ++f;
            if (f < i) route[f] = route[i];
        }
    }
    route.Resize(f + 1);
    return 0;
    K_GUARD_END(u"KGhostNPC::GenerateGridPathNode")
}
