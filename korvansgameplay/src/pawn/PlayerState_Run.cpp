// The run states of player pawns: PlayerState_Run walks other players
// straight to the server's destination, PlayerState_RunM plans the main
// player's path over the walkable grid, walks it node by node, tells the
// server each leg (35/1) and lays out the footprints for the map windows.
#include <cmath>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerState.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

// The result is a squared distance with height left out, so callers compare it with squared limits
// such as 0.01f for a tenth of a unit.
float RunHorizontalSq(const KVector3& a, const KVector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Half units, each coordinate truncated toward zero.
KVector3 SnapHalf(const KVector3& p) {
    // For example 10.74 becomes 10.5 and -10.74 becomes -10.5: a point moves less than half a unit
    // per axis, toward the origin. The height passes through unchanged.
    return KVector3{std::trunc(p.x * 2.0f) / 2.0f, std::trunc(p.y * 2.0f) / 2.0f, p.z};
}

// Any actor of the world by id (a chased crystal is no pawn).
KActor* FindRunActor(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    // The bridge that is dispatching right now comes first; the controller's static one serves
    // calls made outside a dispatch.
    if (!bridge) bridge = KOrvansController::s_pBridge;
    if (!bridge || id == 0) return nullptr;
    KActor* actor = nullptr;
    // The 64-bit id goes in as its low and high 32-bit halves.
    bridge->FindKActor(static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32), &actor);
    return actor;
}

KTerrain* RunTerrain(const KPawnBase* pawn) { return pawn && pawn->m_pLevel ? pawn->m_pLevel->m_pTerrain : nullptr; }

// The two gate yards of the straight-walk map.
bool InStraightWalkYard(const KVector3& p) {
    // The borders themselves lie outside, since each comparison is strict. One end of a walk
    // inside a yard is enough for ResetUpdateTimer to skip its line test.
    return (p.x > -290.0f && p.x < -94.0f && p.y > -410.0f && p.y < -159.0f) ||
           (p.x > -296.0f && p.x < -90.0f && p.y > 156.0f && p.y < 411.0f);
}

}  // namespace

// ---- PlayerState_Run ----------------------------------------------------------------

float PlayerState_Run::RunSpeed() const {
    K_GUARD_BEGIN
    if (!m_pPawn) return 0.0f;
    // The mount's speed replaces the pawn's own run rate, it is not added to it; the run factor
    // scales either one.
    const float speed = m_pPawn->IsRiding() ? m_pPawn->GetRideSpeed() : m_pPawn->GetRunRate();
    return speed * m_pPawn->m_fRunFactor;
    K_GUARD_END(u"PlayerState_Run::RunSpeed")
}

// Scales the length of the run track so that the legs match the ground speed. A pawn without a run
// track yields false, and the callers differ in whether they look at that.
bool PlayerState_Run::RunCycleTime(bool raiseSlow, double& time) const {
    K_GUARD_BEGIN
    time = 0.0;
    if (!m_pPawn || !m_pPawn->GetMotionDefaultTrackTime(kRunMotion, time)) return false;
    if (g_bConnectToServer) {
        float speed = RunSpeed();
        // The floor of 10 limits how slow the cycle gets: on foot the rate stays at 0.25 or more,
        // so the cycle lasts at most four times the track, mounted at most six times.
        if (raiseSlow && speed < 10.0f) speed = 10.0f;
        // On foot a speed of 40 plays the track at its own length, and 80 halves it; mounted, 60
        // is the neutral speed.
        const float rate = m_pPawn->IsRiding() ? speed / 60.0f : speed / 40.0f;
        // A rate of zero, possible when the speed is not raised, would divide by zero, so the
        // track then keeps its own length.
        if (rate > 0.0f) time = time / double(rate);
    }
    return true;
    K_GUARD_END(u"PlayerState_Run::RunCycleTime")
}

void PlayerState_Run::PlayRunMotion(bool raiseSlow) {
    K_GUARD_BEGIN
    if (!m_pPawn) return;
    double t = 0.0;
    RunCycleTime(raiseSlow, t);
    m_pPawn->SetMotion(kRunMotion, t - 0.1, 1, 0.1f);
    K_GUARD_END(u"PlayerState_Run::PlayRunMotion")
}

void PlayerState_Run::BeginState(float param) {
    K_GUARD_BEGIN
    PlayerStateBase::BeginState(param);
    // A flag left over from an earlier run would make Process leave this state after its first
    // step.
    m_bStop = 0;
    if (m_pPawn) m_pPawn->m_dTurnElapsed = 0.0;
    PlayRunMotion(true);
    if (m_pController) m_pController->m_dwPlayerFlags |= KPlayerController::kFlagRunning;
    K_GUARD_END(u"PlayerState_Run::BeginState")
}

void PlayerState_Run::EndState() {
    K_GUARD_BEGIN
    m_bStop = 0;
    // Undoes the flag that BeginState set, so it is raised just for the length of the run.
    if (m_pController) m_pController->m_dwPlayerFlags &= ~KPlayerController::kFlagRunning;
    // Pulling the destination back to the pawn's own position leaves no unfinished distance behind
    // for whoever reads m_vDestPos next.
    if (m_pPawn) m_pPawn->SetDestPosition(m_pPawn->m_Pos);
    K_GUARD_END(u"PlayerState_Run::EndState")
}

void PlayerState_Run::Interrupt() {
    K_GUARD_BEGIN
    if (m_pPawn) m_pPawn->SetDestPosition(m_pPawn->m_Pos);
    K_GUARD_END(u"PlayerState_Run::Interrupt")
}

void PlayerState_Run::PlayMotionByState() { K_GUARD_BEGIN PlayRunMotion(false);  K_GUARD_END(u"PlayerState_Run::PlayMotionByState") }

int PlayerState_Run::IsArrive() {
    K_GUARD_BEGIN
    if (!m_pPawn || !m_pController) return 0;
    // m_dwChaseRangeSq is already squared, so it must not be squared again here. A range of 0
    // still counts as arrived when the pawn stands exactly on the destination.
    return RunHorizontalSq(m_pPawn->m_Pos, m_pPawn->m_vDestPos) <= float(m_pController->m_dwChaseRangeSq) ? 1 : 0;
    K_GUARD_END(u"PlayerState_Run::IsArrive")
}

// Moves the pawn once toward the point. A positive result means the point was reached or already
// lay within stopDistance; 0 means that it is still ahead, that the way is blocked or that the
// pawn stands exactly on it. Both Process loops take the result as their next time, so 0 ends
// their frame.
double PlayerState_Run::PlayerRun(float x, float y, float z, float stopDistance, double dt) {
    K_GUARD_BEGIN
    KPawnBase* pawn = m_pPawn;
    if (!pawn) return 0.0;
    const KVector3 here = pawn->m_Pos;
    const float dx = x - here.x, dy = y - here.y;
    const float dist = FastSqrt(dx * dx + dy * dy);
    // Close to the point but not on it, the whole dt goes back unused: PlayerState_RunM then takes
    // the next node, while PlayerState_Run ends its frame.
    if (dist <= stopDistance) {
        if (dist == 0.0f) {
            m_bStop = 1;
            return 0.0;
        }
        return dt;
    }
    // The looping run cycle keeps pace with the speed.
    if (double cycle = 0.0; RunCycleTime(true, cycle)) pawn->m_dDefaultTrackTime = cycle;
    // The speed here is the real one, without the floor of 10 that the animation uses, so a slowed
    // pawn covers less ground than its legs suggest.
    const double step = g_bConnectToServer ? dt * double(RunSpeed()) : dt * double(kOfflineSpeed);
    KVector3 next;
    double result = 0.0;
    if (step < double(dist)) {
        // k is the share of the way covered now: with 20 units to go and a step of 5 it is 0.25.
        // The branch condition keeps it below 1, and dist is above zero here.
        const float k = float(step) / dist;
        next = KVector3{here.x + dx * k, here.y + dy * k, here.z};
    } else {
        next = KVector3{x, y, z};
        result = dt * double(dist) / step;
    }
    KLevelBase* level = pawn->m_pLevel;
    // The main player's walk (walkable cells, touches, the ground under it):
    // the engine's main player, or a pawn that carries the main-player flag
    // without being it (the tutorial player in the walking lesson, whose
    // practice ends on the touch of an area trigger).
    const bool main = KPlayerBase::s_pMainPlayer == pawn || pawn->m_bMainPlayer;
    float hereGround = here.z;
    if (level) {
        KVector3 probe = here;
        // The probe's height is taken over just when the collision map has ground there; otherwise
        // the pawn's own height stands in.
        if (level->GetCollisionMapZValue(probe)) hereGround = probe.z;
    }
    if (level) {
        KVector3 under = next;
        const bool found = level->GetCollisionMapZValue(under) != 0;
        // Other players take the mean of both ground heights here and once more below, so they
        // follow a slope softly: from ground 100 to ground 120 this gives 110, and the final
        // height is 105.
        if (!main) next.z = (hereGround + (found ? under.z : next.z)) / 2.0f;
        else if (found) next.z = under.z + 20.0f;
    }
    KTerrain* terrain = level ? level->m_pTerrain : nullptr;
    // The low four bits of the cell attribute are the level that the cell offers. A cell below the
    // pawn's own level blocks: at level 1, a cell of 0 stops the run before the pawn has moved.
    if (main && terrain && (terrain->GetWalkableGridAttr(next) & 0x0F) < pawn->GetWalkableLevel()) {
        m_bStop = 1;
        return 0.0;
    }
    KVector3 final;
    if (!main) {
        final = KVector3{next.x, next.y, (hereGround + next.z) / 2.0f};
    } else {
        // The old height stays unless the octree finds a surface, so a failed query cannot drop or
        // lift the pawn.
        final = KVector3{next.x, next.y, here.z};
        if (level) {
            KVector3 surface;
            float distance = 0.0f;
            if (level->m_Octree.GetPawnNewPosition(pawn, next, surface, distance, 1000.0f, 1)) final = surface;
        }
        // The surface point may lie in another cell than the one tested above, so the final
        // position is tested again, now with the mask too. A refusal leaves the pawn in place
        // without raising m_bStop: the run state goes on and tries again next frame.
        if (terrain &&
            !terrain->CheckWalkableGrid(terrain->GetWalkableGridIndex(final), pawn->GetWalkableLevel(),
                                        pawn->GetWalkableMask()))
            return 0.0;
    }
    if (level) level->MoveKActorPos(pawn, final);
    else pawn->SetPosition(final);
    return result;
    K_GUARD_END(u"PlayerState_Run::PlayerRun")
}

void PlayerState_Run::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || !m_pPawn || !m_pController || !m_pPawn->CanMove()) return;
    // Something else may have replaced the default motion during the run; this puts the run cycle
    // back.
    if (m_pPawn->m_nDefaultMotionEndEvent != kRunMotion) PlayRunMotion(true);
    m_pPawn->TurnPawn(m_pPawn->m_vDestPos, *dt);
    double t = *dt;
    while (t > 0.0) {
        const KVector3 dest = m_pPawn->m_vDestPos;
        const double r = PlayerRun(dest.x, dest.y, dest.z, kStopDistance, t);
        // Arrival is tested before m_bStop, because a step can end exactly on the destination with
        // the flag raised, and then the action has to end normally.
        if (IsArrive()) {
            m_pController->EndAction(0);
            return;
        }
        if (m_bStop) {
            m_pController->SetCurrentState(2, 1, 0.0f);
            return;
        }
        // A step that could not move ends this frame's walking.
        if (r >= t) return;
        t = r;
    }
    K_GUARD_END(u"PlayerState_Run::Process")
}

// ---- PlayerState_RunM ---------------------------------------------------------------

KMainPlayerController* PlayerState_RunM::MainController() const {
    // Null for a missing controller or one of another kind, so each caller tests the result before
    // use.
    return dynamic_cast<KMainPlayerController*>(m_pController);
}

void PlayerState_RunM::BeginState(float param) {
    // Order matters: the base call clears m_bStop, which the planning may raise again, and
    // m_bNeedPath must be set before ResetUpdateTimer, which otherwise returns without a plan. The
    // 1 makes the first leg go out as move type 1.
    K_GUARD_BEGIN
    PlayerState_Run::BeginState(param);
    m_bArrivedNoPath = 0;
    m_bNeedPath = 1;
    ResetUpdateTimer(1);
    K_GUARD_END(u"PlayerState_RunM::BeginState")
}

void PlayerState_RunM::ChangeDest() {
    // For a new goal during the run. The motion and the flags go on as they are, and the new leg
    // goes out as move type 2 instead of 1.
    K_GUARD_BEGIN
    m_bNeedPath = 1;
    ResetUpdateTimer(0);
    K_GUARD_END(u"PlayerState_RunM::ChangeDest")
}

void PlayerState_RunM::EndState() {
    K_GUARD_BEGIN
    PlayerState_Run::EndState();
    if (KMainPlayerController* main = MainController()) main->HideClickMark();
    m_vecPathNode.Resize(0);
    m_vecWaypoint.Resize(0);
    m_bArrivedNoPath = 0;
    K_GUARD_END(u"PlayerState_RunM::EndState")
}

void PlayerState_RunM::Interrupt() {
    // Unlike the base version this leaves m_vDestPos alone and reports the stop to the server as
    // move type 3, with the stop point on the half-unit grid.
    K_GUARD_BEGIN
    KMainPlayerController* main = MainController();
    if (!m_pPawn || !main) return;
    const KVector3 stop = SnapHalf(m_pPawn->m_Pos);
    main->SendMove(m_pPawn->m_Pos, stop, 3, 1);
    K_GUARD_END(u"PlayerState_RunM::Interrupt")
}

// Gives the point the run is after at this moment. False means that the chased actor is not found;
// chasing is set even then. The pawn must not be null, which the callers check first.
bool PlayerState_RunM::CurrentGoal(KVector3& goal, bool& chasing) {
    K_GUARD_BEGIN
    chasing = m_pController && m_pController->m_bChase;
    if (chasing) {
        // A chase without a target id heads for a fixed point. That point has no height of its
        // own, so the pawn's is used.
        if (m_pController->m_ChaseTargetID == 0) {
            goal = KVector3{m_pController->m_fChaseX, m_pController->m_fChaseY, m_pPawn->m_Pos.z};
            return true;
        }
        // The actor is looked up anew on each call and no pointer is kept, so a target that has
        // left the world shows up as a failed lookup.
        KActor* target = FindRunActor(m_pController->m_ChaseTargetID);
        if (!target) return false;
        goal = target->m_Pos;
        return true;
    }
    goal = m_pController ? m_pController->m_vMoveGoal : m_pPawn->m_vDestPos;
    goal.z = m_pPawn->m_Pos.z;
    return true;
    K_GUARD_END(u"PlayerState_RunM::CurrentGoal")
}

// In a chase the distance to the target itself counts, not the end of the path, so the run can end
// in the middle of a path as soon as the target is in range.
int PlayerState_RunM::IsArrive() {
    K_GUARD_BEGIN
    if (!m_pPawn || !m_pController) return 0;
    if (m_pController->m_bChase) {
        KVector3 goal;
        bool chasing = false;
        if (!CurrentGoal(goal, chasing)) {
            // The target is gone: this is no arrival, but the raised flag makes Process leave the
            // run.
            m_bStop = 1;
            return 0;
        }
        return RunHorizontalSq(m_pPawn->m_Pos, goal) <= float(m_pController->m_dwChaseRangeSq) ? 1 : 0;
    }
    // The limit is squared: 0.01 stands for a tenth of a unit.
    if (RunHorizontalSq(m_pPawn->m_Pos, m_pPawn->m_vDestPos) < 0.01f) {
        m_bStop = 1;
        // The walk toward a carrier point ends on the point.
        if (m_pPawn->PawnState().m_bTravel && RunHorizontalSq(m_pPawn->m_Pos, m_pPawn->PawnState().m_vTravelDest) <= 0.1f * 0.1f) {
            // Clearing m_bTravel here decides the branch in Process: the last leg ends the action,
            // while an earlier leg, with the flag still set, just lets the pawn stand.
            m_pPawn->PawnState().m_bTravel = 0;
            m_pPawn->PawnState().m_nTravelWord = 0;
        }
        return 1;
    }
    return 0;
    K_GUARD_END(u"PlayerState_RunM::IsArrive")
}

// Turns a cell path into few walking points. The result runs backwards, with the goal at index 0
// and the point nearest the start last, because the walk takes its nodes from the end of the list.
void PlayerState_RunM::GeneratePathNode(KVector<KVector3>& out, const KVector3& start, const KVector3& goal,
                                        const KVector<int32_t>& path) {
    K_GUARD_BEGIN
    out.Resize(0);
    KTerrain* terrain = RunTerrain(m_pPawn);
    if (!terrain) return;
    const float z = m_pPawn ? m_pPawn->m_Pos.z : 0.0f;
    const int32_t startCell = terrain->GetWalkableGridIndex(start);
    const int32_t goalCell = terrain->GetWalkableGridIndex(goal);
    const int32_t count = path.Count();
    if (count > 0 && goalCell != path[0]) out.PushBack(terrain->GetWalkableGridPos(goalCell, z));
    // Cells A B C D, with the start in A and the goal in D, come out as D C B A: the path's last
    // cell is skipped, since the goal's cell was put in first.
    for (int32_t i = count - 2; i >= 0; --i) out.PushBack(terrain->GetWalkableGridPos(path[i], z));
    if (out.Count() > 0 && terrain->GetWalkableGridIndex(out[out.Count() - 1]) != startCell)
        out.PushBack(terrain->GetWalkableGridPos(startCell, z));
    const int32_t last = out.Count() - 1;
    if (last < 0) return;
    // Smooth: each node moves to the midpoint with the one before it.
    for (int32_t i = last; i >= 1; --i) {
        const KVector3 a = out[i - 1], b = out[i];
        out[i] = KVector3{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
    }
    // The exact goal replaces the centre of its cell.
    out[0] = goal;
    // Prune: a node stays only where the straight line from the one before
    // it is not clear any more.
    const uint8_t level = m_pPawn ? m_pPawn->GetWalkableLevel() : 1;
    const uint32_t mask = m_pPawn ? m_pPawn->GetWalkableMask() : 16;
    // The list is packed in place. out[k - 1] is the last fixed node and out[k] the candidate
    // after it: a clear line to out[i] overwrites the candidate, a blocked one fixes it and makes
    // out[i] the next candidate. k never passes i, so no unread node is lost.
    int32_t k = 1;
    for (int32_t i = 2; i <= last; ++i) {
        if (!terrain->CheckLineTouchForbidGrid(out[k - 1], out[i], level, mask)) {
            out[k] = out[i];
        } else {
            ++k;
            if (k < i) out[k] = out[i];
        }
    }
    if (last >= 1) out.Resize(k < last ? k + 1 : k);
    K_GUARD_END(u"PlayerState_RunM::GeneratePathNode")
}

void PlayerState_RunM::GenerateFootPrint(const KVector<KVector3>& nodes, const KVector3& unused, int32_t width) {
    K_GUARD_BEGIN
    (void)unused;
    m_vecFootPrint.Resize(0);
    KMainPlayerController* main = MainController();
    // Steering by keyboard leaves no trail; the old one has been emptied already.
    if ((main && main->IsPressKeyBoardDir()) || nodes.Count() == 0 || !m_pPawn) return;
    float s = 0.0f;
    // The spacing grows with the terrain width. A width not listed here gets no trail.
    switch (width) {
        case 2048: s = 32.0f; break;
        case 4096: s = 48.0f; break;
        case 8192: s = 96.0f; break;
        default: return;
    }
    const KVector3 here = m_pPawn->m_Pos;
    if (nodes.Count() == 1) {
        KVector3 d = nodes[0] - here;
        const float length = d.Length();
        // A node under the pawn places none; the maps still learn that the
        // trail changed (it is empty now).
        if (length > 0.0f) {
            d = d * (1.0f / length);
            // Rounding up gives even a short way one print: a length of 70 at spacing 32 makes
            // three, at 32, 64 and 96.
            const int32_t n = int32_t(std::ceil(length / s));
            for (int32_t j = 1; j <= n; ++j) m_vecFootPrint.PushBack(here + d * (s * float(j)));
        }
        ShowMapFootPrint();
        return;
    }
    m_vecFootPrintLen.Resize(0);
    float total = 0.0f;
    for (int32_t i = 0; i + 1 < nodes.Count(); ++i) {
        const float length = (nodes[i + 1] - nodes[i]).Length();
        // Legs of zero length are stored too, so that an index here matches the node index in the
        // second loop.
        m_vecFootPrintLen.PushBack(length);
        total += length;
    }
    // Total number of prints, shared out below by leg length. With s = 32 and legs of 60 and 40, e
    // is 4, and the legs get 2 and 1 since each share is cut to a whole number.
    const int32_t e = total > 0.0f ? int32_t(std::ceil(total / s)) : 0;
    if (e <= 0) return;
    float carried = 0.0f;
    for (int32_t i = 0; i + 1 < nodes.Count(); ++i) {
        const float length = m_vecFootPrintLen[i];
        // Two nodes on the same spot have no direction, and dividing by their length would fail.
        if (length <= 0.0f) continue;
        const KVector3 d = (nodes[i + 1] - nodes[i]) * (1.0f / length);
        const int32_t n = int32_t(float(e) * length / total);
        if (n > 0) {
            for (int32_t j = 1; j <= n; ++j) m_vecFootPrint.PushBack(nodes[i] + d * (s * float(j)));
            carried = 0.0f;
        } else {
            // Legs too short for a print of their own add up. Once they reach one spacing, a print
            // is set one spacing past the last one, in the direction of the current leg.
            carried += length;
            if (carried >= s) {
                const KVector3 from = m_vecFootPrint.Count() > 0 ? m_vecFootPrint[m_vecFootPrint.Count() - 1] : nodes[i];
                m_vecFootPrint.PushBack(from + d * s);
                carried = 0.0f;
            }
        }
    }
    ShowMapFootPrint();
    K_GUARD_END(u"PlayerState_RunM::GenerateFootPrint")
}

// The zone map and the minimap draw the new trail.
void PlayerState_RunM::ShowMapFootPrint() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    if (auto* zone = windows->FindDialog<KOrvanLargeMapDlg>(KOrvanLargeMapDlg::kKind))
        zone->m_bShowFootPrint = 1;
    if (auto* minimap = windows->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind))
        minimap->SetShowFootPrint(1);
    K_GUARD_END(u"PlayerState_RunM::ShowMapFootPrint")
}

// Reads the goal again, restarts the timer and, when m_bNeedPath is set, plans the path and sends
// its first leg. Failure is reported through m_bStop, and a goal already reached through
// m_bArrivedNoPath; the callers have to look at both.
void PlayerState_RunM::ResetUpdateTimer(int32_t force) {
    K_GUARD_BEGIN
    if (!m_pPawn || !m_pController) return;
    KPlayerBase* pawn = m_pPawn;
    KVector3 goal;
    bool chasing = false;
    if (!CurrentGoal(goal, chasing)) {
        m_bStop = 1;
        return;
    }
    if (chasing) {
        m_dUpdateTimer = kChaseUpdateTime;
        // The goal is compared with the last chase goal as well, because m_vDestPos is snapped: a
        // target standing at 10.3 gives a destination of 10.0, and without the second test it
        // would force a new plan at each timer run.
        const bool differs = !(goal.x == pawn->m_vDestPos.x && goal.y == pawn->m_vDestPos.y &&
                               goal.z == pawn->m_vDestPos.z) &&
                             !(goal.x == m_vLastChaseGoal.x && goal.y == m_vLastChaseGoal.y &&
                               goal.z == m_vLastChaseGoal.z);
        if (differs) {
            m_bNeedPath = 1;
            m_vLastChaseGoal = goal;
        }
    } else {
        m_dUpdateTimer = kUpdateTime;
    }
    KTerrain* terrain = RunTerrain(pawn);
    if (!terrain) {
        m_bNeedPath = 0;
        m_bStop = 1;
        return;
    }
    // The goal stays in the final node's cell: only node 0 moves.
    if (m_vecPathNode.Count() > 1 && terrain->GetWalkableGridIndex(goal) == terrain->GetWalkableGridIndex(m_vecPathNode[0])) {
        pawn->SetDestPosition(SnapHalf(goal));
        m_vecPathNode[0] = pawn->m_vDestPos;
        return;
    }
    if (!m_bNeedPath) return;
    m_vecWaypoint.Resize(0);
    m_vecWaypoint.PushBack(goal);
    m_vecPathNode.Resize(0);
    const KVector3 start = pawn->m_Pos;
    const uint8_t level = pawn->GetWalkableLevel();
    const uint32_t mask = pawn->GetWalkableMask();
    const bool straightMap = pawn->m_pNowMapData && pawn->m_pNowMapData->m_dwMapID == kStraightWalkMap &&
                             (InStraightWalkYard(start) || InStraightWalkYard(goal));
    // A clear line needs no search: the goal is the one and only node.
    if (straightMap || !terrain->CheckLineTouchForbidGrid(start, goal, level, mask)) {
        m_vecPathNode.PushBack(SnapHalf(goal));
    } else {
        const KVector3 cs = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(start), 0.0f);
        const KVector3 cg = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(goal), 0.0f);
        KVector<int32_t> path;
        KVector<KVector3> nodes;
        terrain->GetPathNode(cs, cg, path, level, mask);
        // A path of two cells or fewer counts as no way to the goal. The second try aims at the
        // farthest walkable point on the straight line, so a click on blocked ground still brings
        // the pawn closer.
        if (path.Count() > 2) {
            GeneratePathNode(nodes, start, goal, path);
        } else {
            const KVector3 far = terrain->GetFarestWalkablePosOnLine(start, goal, level, mask, 0);
            const KVector3 cf = terrain->GetWalkableGridPos(terrain->GetWalkableGridIndex(far), 0.0f);
            path.Resize(0);
            terrain->GetPathNode(cs, cf, path, level, mask);
            if (path.Count() > 2) GeneratePathNode(nodes, start, far, path);
        }
        // Neither try gave a path, so the run stops. m_bNeedPath is cleared so that the same
        // search is not repeated at the next timer run.
        if (nodes.Count() == 0) {
            m_bNeedPath = 0;
            m_bStop = 1;
            return;
        }
        // Snapping puts the nodes on the same half-unit grid as the other points sent to the
        // server.
        for (int32_t i = 0; i < nodes.Count(); ++i) m_vecPathNode.PushBack(SnapHalf(nodes[i]));
    }
    GenerateFootPrint(m_vecPathNode, start, terrain->m_nTerrainWidth);
    if (m_vecPathNode.Count() > 0) {
        const int32_t last = m_vecPathNode.Count() - 1;
        // A first node within the stop distance would be a leg that is over before it starts, so
        // it is dropped before anything is sent. The footprints above still used it.
        if (RunHorizontalSq(m_vecPathNode[last], start) < kStopDistance * kStopDistance) m_vecPathNode.EraseAt(last);
    }
    if (m_vecPathNode.Count() == 0) {
        // The goal is where the pawn stands: arrived, no leg to send.
        m_bNeedPath = 0;
        m_bArrivedNoPath = 1;
        pawn->SetDestPosition(start);
        return;
    }
    m_vNextPoint = m_vecPathNode[m_vecPathNode.Count() - 1];
    if (KMainPlayerController* main = MainController()) main->SendMove(start, m_vNextPoint, force ? 1 : 2, 1);
    // m_vDestPos holds the end of the whole path, m_vNextPoint just the current leg. IsArrive
    // compares with the former, so passing a middle node does not end the run.
    pawn->SetDestPosition(m_vecPathNode[0]);
    m_bNeedPath = 0;
    K_GUARD_END(u"PlayerState_RunM::ResetUpdateTimer")
}

// Called when a node is reached. It drops that node and announces the next leg; with no further
// node it plans again from where the pawn stands, which matters when a chased target has moved on.
int PlayerState_RunM::GoNextStep() {
    K_GUARD_BEGIN
    if (m_vecPathNode.Count() <= 1) {
        m_bNeedPath = 1;
        ResetUpdateTimer(0);
        return 0;
    }
    m_vecPathNode.EraseAt(m_vecPathNode.Count() - 1);
    m_vNextPoint = m_vecPathNode[m_vecPathNode.Count() - 1];
    if (KMainPlayerController* main = MainController()) main->SendMove(m_pPawn->m_Pos, m_vNextPoint, 1, 1);
    return 1;
    K_GUARD_END(u"PlayerState_RunM::GoNextStep")
}

void PlayerState_RunM::Process(double* dt) {
    K_GUARD_BEGIN
    if (!dt || !m_pPawn || !m_pController || !m_pPawn->CanMove()) return;
    if (m_bArrivedNoPath) {
        // The plan found the goal under the pawn: it stands without a stop
        // message, and the command that sent it ends.
        m_bArrivedNoPath = 0;
        // The controller may go on with a command; the pawn is put into the standing state just
        // when ExecuteCmd returns 0. The flag is cleared first so that a plan made by that command
        // can set it again.
        if (m_pController->ExecuteCmd() == 0) m_pController->SetCurrentState(2, 0, 0.0f);
        return;
    }
    // The timer counts down by frame time, and the goal is checked again when this frame uses up
    // the rest.
    if (*dt >= m_dUpdateTimer) {
        ResetUpdateTimer(0);
        if (m_bStop) {
            m_pController->SetCurrentState(2, 1, 0.0f);
            return;
        }
        // The branch at the top handles the arrival in the next frame.
        if (m_bArrivedNoPath) return;
    } else {
        m_dUpdateTimer -= *dt;
    }
    // The pawn faces the current leg, not the final destination, which may lie around a corner.
    m_pPawn->TurnPawn(m_vNextPoint, *dt);
    double t = *dt;
    while (m_vecPathNode.Count() > 0 && t > 0.0) {
        const double r = PlayerRun(m_vNextPoint.x, m_vNextPoint.y, m_vNextPoint.z, kStopDistance, t);
        if (g_pActiveViewport) g_pActiveViewport->m_bViewChanged = 1;
        if (IsArrive()) {
            m_vecFootPrint.Resize(0);
            if (m_pPawn->PawnState().m_bTravel) {
                // A leg of the walk toward a carrier point: the pawn stands
                // without a stop message.
                m_bStop = 0;
                m_pController->SetCurrentState(2, 0, 0.0f);
            } else {
                m_pController->EndAction(0);
            }
            // m_bStop is read after EndAction on purpose: EndState clears it, so an action that
            // already ended this state causes no second change here.
            if (m_bStop) m_pController->SetCurrentState(2, 1, 0.0f);
            return;
        }
        if (m_bStop) {
            m_vecFootPrint.Resize(0);
            m_pController->SetCurrentState(2, 1, 0.0f);
            return;
        }
        // A reached node moves m_vNextPoint on, so the next pass walks the following leg within
        // the same frame. If a new plan leaves no nodes, the loop condition ends the walk.
        if (r > 0.0) GoNextStep();
        t = r;
    }
    K_GUARD_END(u"PlayerState_RunM::Process")
}
