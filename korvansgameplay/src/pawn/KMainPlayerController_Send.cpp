// The main player's messages to the game server (route 3): the move leg
// (35/1), the launch move (42/3), the skill cast (42/1), the interruptions
// (43/2), gathering (39/0), sitting (36/4) and the furniture information
// (26/99). Each is built with a writer, unwritten bytes zero, and goes out
// through SendGameMessage (docs/walking.md); a controller that plays
// offline (the tutorial's) sends none of them.
#include <cmath>

#include "base/KPlayerFace.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerController.h"

namespace {

void MainPlayerHeader(CMessageWriter& message, uint8_t mainType, uint8_t sub) {
    WriteProtoHeader(message, KMainPlayerController::kGameServerRoute, mainType, sub);
}

}  // namespace

uint16_t KMainPlayerController::PackMapCoord(float world, int32_t halfSize) {
    K_GUARD_BEGIN
    // Single precision, as the map value is kept; eighths of a unit,
    // truncated toward zero. A value off the map is held to the nearest
    // representable edge rather than wrapped onto the map's other side.
    const float server = float(halfSize) + world;
    const float packed = std::trunc(server * 8.0f);
    if (!(packed > 0.0f)) return 0;  // negative, zero and NaN
    if (packed >= 65535.0f) return 65535;
    return uint16_t(packed);
    K_GUARD_END(u"KMainPlayerController::PackMapCoord")
}

uint8_t KMainPlayerController::FacingByte(int32_t yaw) { K_GUARD_BEGIN return uint8_t((yaw >> 8) & 0xFF);  K_GUARD_END(u"KMainPlayerController::FacingByte") }

int KMainPlayerController::SendMove(const KVector3& start, const KVector3& target, uint8_t kind, uint8_t flag) {
    K_GUARD_BEGIN
    // Offline (the network-mode flag 0, as in the whole tutorial) no server
    // hears a walk, whichever controller walks.
    if (!SendsToServer() || !g_bConnectToServer) return 0;
    int32_t hw = 0, hh = 0;
    if (KPawnBase* pawn = KPlayerController::GetPawn()) pawn->GetMapHalfSize(hw, hh);
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Move, 1);
    message.WriteU8(kind);
    message.WriteU8(m_pPawn ? FacingByte(KPlayerController::GetPawn()->m_Rot.yaw) : 0);
    message.WriteU8(0);
    message.WriteU8(flag);
    message.WriteU16(PackMapCoord(start.x, hw));
    message.WriteU16(PackMapCoord(start.y, hh));
    message.WriteU16(PackMapCoord(target.x, hw));
    message.WriteU16(PackMapCoord(target.y, hh));
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendMove")
}

int KMainPlayerController::SendLaunchMove(const KVector3& point) {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    int32_t hw = 0, hh = 0;
    if (KPawnBase* pawn = KPlayerController::GetPawn()) pawn->GetMapHalfSize(hw, hh);
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Skill, 3);
    message.WriteZeros(8);
    message.WriteF32(point.x + float(hw));
    message.WriteF32(point.y + float(hh));
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendLaunchMove")
}

int KMainPlayerController::SendSkill(uint16_t skillId, uint8_t level, uint64_t targetId, float targetX, float targetY,
                                     int32_t option) {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Skill, 1);
    message.WriteU8(level);
    message.WriteU8(option < 0 ? uint8_t(255) : uint8_t(option));
    message.WriteU16(skillId);
    message.WriteU64(targetId);
    message.WriteF32(targetX);
    message.WriteF32(targetY);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendSkill")
}

int KMainPlayerController::SendInterruptSkill() {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    const KPawnBase* target = KPlayerFace(m_pPawn).GetTargetPawn();
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Skill2, 2);
    message.WriteU8(0);
    message.WriteU8(2);
    message.WriteU16(0);
    message.WriteU64(target ? target->GetObjectID() : 0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendInterruptSkill")
}

int KMainPlayerController::SendInterruptMove(uint16_t serial, uint64_t enemyId) {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Skill2, 2);
    message.WriteU8(0);
    message.WriteU8(0);
    message.WriteU16(serial);
    message.WriteU64(enemyId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendInterruptMove")
}

int KMainPlayerController::C2SGather(uint64_t actorId) {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Gather, 0);
    message.WriteU8(1);
    message.WriteZeros(3);
    message.WriteU64(actorId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::C2SGather")
}

int KMainPlayerController::SendSitdown(int32_t sit, uint8_t style) {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_UpdateInfo, 4);
    message.WriteU8(16);
    message.WriteU8(sit ? 1 : 0);
    message.WriteU8(sit ? style : 0);
    message.WriteU8(0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendSitdown")
}

int KMainPlayerController::SendFurnitureInfo(uint8_t instance, uint16_t furnitureId) {
    K_GUARD_BEGIN
    if (!SendsToServer()) return 0;
    CMessageWriter message;
    MainPlayerHeader(message, eMainFuncType_Guild, 99);
    message.WriteU8(instance);
    message.WriteU8(0);
    message.WriteU16(furnitureId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KMainPlayerController::SendFurnitureInfo")
}
