/*
 * Handles a message that places a tutorial pawn at a start point and sets it walking to a target.
 * Both points are converted to world positions and checked against the collision map before the
 * pawn is touched, so a bad record changes nothing.
 */
#include "core/KException.h"
#include "core/LogManager.h"
#include "MessageReader.h"
#include "pawn/MoveMessages.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "tutorial/KTutorialNPC.h"

namespace {

constexpr int32_t kTutorialMoveLogCategory = 13;
constexpr float kStandProbeRaise = 20.0f;
constexpr float kStandProbeRange = 10000.0f;

// A move point in eighths of a unit from the map's corner, as a world point
// on the collision map's height: false when the map has none there.
bool GroundPoint(KLevel& level, uint16_t x, uint16_t y, float z, KVector3& out) {
    // Map coordinates count from the corner while world ones are centred: on a terrain 1000 wide,
    // x = 8000 becomes 8000 / 8 - 500 = 500. Without a terrain no offset is taken off.
    const KTerrain* terrain = level.m_pTerrain;
    const float halfWidth = terrain ? float(terrain->m_nTerrainWidth / 2) : 0.0f;
    const float halfHeight = terrain ? float(terrain->m_nTerrainHeight / 2) : 0.0f;
    out = KVector3{x * 0.125f - halfWidth, y * 0.125f - halfHeight, z};
    return level.GetCollisionMapZValue(out) != 0;
}

}  // namespace

// Returns -1 when the move is dropped and 0 once the walk has been ordered, even if the pawn could
// not be put on the start point.
int KTutorialAIController::S2CSpawnMove(CMessageReader& record) {
    K_GUARD_BEGIN
    KPawnBase* pawn = GetPawn();
    if (!pawn) return -1;
    SSpawnMoveRecord move;
    if (!move.Read(record)) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kTutorialMoveLogCategory,
                                            u"KTutorialAIController::S2CSpawnMove short record, move dropped\n");
        return -1;
    }
    auto* level = dynamic_cast<KLevel*>(pawn->m_pLevel);
    KVector3 start, target;
    if (!level || !GroundPoint(*level, move.wStartX, move.wStartY, pawn->m_Pos.z, start) ||
        !GroundPoint(*level, move.wTargetX, move.wTargetY, pawn->m_Pos.z, target)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTutorialMoveLogCategory,
                                            u"KTutorialAIController::S2CSpawnMove GetCollisionMapZValue out of range, "
                                            u"move (%d, %d) to (%d, %d) dropped\n",
                                            move.wStartX / 8, move.wStartY / 8, move.wTargetX / 8, move.wTargetY / 8);
        return -1;
    }
    // The search for standing room begins a little above the ground height, not right on the
    // surface.
    const KVector3 probe{start.x, start.y, start.z + kStandProbeRaise};
    KVector3 stand;
    float distance = 0.0f;
    // Failing to find a place is not fatal: the pawn stays where it is and still walks to the
    // target from there.
    if (level->m_Octree.GetPawnNewPosition(pawn, probe, stand, distance, kStandProbeRange, 0))
        level->MoveKActorPos(pawn, stand);
    else
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kTutorialMoveLogCategory,
                                            u"Flashing Move Failed\uFF0CHeight prediction error!!\n");
    PawnMove(target, move.byRange, 1.0f);
    return 0;
    K_GUARD_END(u"KTutorialAIController::S2CSpawnMove")
}
