// CGuildManager: choosing a guild-house furniture and the requests of its
// use (game server, main type 26).
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "furniture/KFurnitureActor.h"
#include "guild/GuildManager.h"
#include "scene/KFurnitureEditorPlane.h"
#include "base/MainPlayerHooks.h"

namespace {

constexpr uint8_t kFurnitureRoute = 3, kFurnitureMainType = 26;
constexpr uint8_t kPreCheckUseSub = 83, kNotUseSub = 89;

}  // namespace

// Moves the selection from the old piece to the new one. The old piece loses its mark and its
// editor plane before anything else, so two pieces are never marked by this call. A null actor
// simply clears the selection; a nonzero flag asks for the editor plane as well.
void CGuildManager::SetSelectFurniture(KFurnitureActor* actor, int32_t flag) {
    K_GUARD_BEGIN
    KFurnitureActor* previous = m_pSelectedFurniture;
    // A piece its level already took away (a map change) is not touched.
    if (previous && KObject::IsObjectFiled(previous)) {
        previous->SetSelectFurniture(0);
        previous->DestroyFurniturePlane();
    }
    // Choosing the chosen piece again lets it go.
    if (actor && actor == previous) {
        m_pSelectedFurniture = nullptr;
        m_bMovingFurniture = 0;
        return;
    }
    m_pSelectedFurniture = actor;
    // Moving needs all three: a piece, the flag, and home editing switched on. Otherwise the piece
    // is only selected.
    m_bMovingFurniture = (actor && flag && m_bEditHome) ? 1 : 0;
    if (actor) actor->SetSelectFurniture(1);
    // The plane's collision flag is written only after CreateFurniturePlane reports 0, and after
    // the selection was stored above, because the collision check works on the selected piece.
    if (actor && flag && actor->CreateFurniturePlane() == 0)
        actor->m_pEditorPlane->m_bCollided = CheckSelectedFurnitureCollision() != 0 ? 1 : 0;
    K_GUARD_END(u"CGuildManager::SetSelectFurniture")
}

// Joins the two stored halves, so high 1 and low 2 give 4294967298. One nonzero half is enough to
// use them; when both are 0 the player's own pawn id is sent instead.
uint64_t CGuildManager::HostId() const {
    K_GUARD_BEGIN
    if (m_dwHostIdLow || m_dwHostIdHigh) return (uint64_t(m_dwHostIdHigh) << 32) | m_dwHostIdLow;
    return SMainPlayerHooks::PawnObjectId();
    K_GUARD_END(u"CGuildManager::HostId")
}

int CGuildManager::C2SPreCheckUseFurniture() {
    K_GUARD_BEGIN
    const SFurnitureInfo* placement = m_pSelectedFurniture ? m_pSelectedFurniture->m_pFurnitureInfo : nullptr;
    if (!placement) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::C2SPreCheckUseFurniture: no placed furniture chosen\n");
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFurnitureRoute, kFurnitureMainType, kPreCheckUseSub);
    // The body is sixteen bytes: slot, five zero bytes, furniture id, host id. The field order and
    // widths are the wire layout, so none can be moved or widened alone.
    message.WriteU8(uint8_t(placement->dwSlotIndex));
    message.WriteU8(0);
    message.WriteU16(0);
    message.WriteU16(0);
    message.WriteU16(placement->wFurnitureID);
    message.WriteU64(HostId());
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SPreCheckUseFurniture")
}

int CGuildManager::C2SNotUseFurniture() {
    K_GUARD_BEGIN
    const SFurnitureInfo* placement = m_pSelectedFurniture ? m_pSelectedFurniture->m_pFurnitureInfo : nullptr;
    if (!placement) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, kFurnitureRoute, kFurnitureMainType, kNotUseSub);
    // A shorter body than the pre-check's: twelve bytes, with the id at offset 2 instead of 6.
    message.WriteU8(uint8_t(placement->dwSlotIndex));
    message.WriteU8(0);
    message.WriteU16(placement->wFurnitureID);
    message.WriteU64(HostId());
    // The player still uses the piece until the server's answer (26/90)
    // lets go of it.
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SNotUseFurniture")
}
