// Steps the bridge's handlers share: the actor a payload names and the length
// check; the main player and the player class tests
// (MainPlayer, AsPlayer, AsMainPlayer) are the player's:
// pawn/GameClientBridge_Pawn.cpp.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

KActor* GameClientBridge::FindPayloadActor(const CMessageReader& message, size_t offset) {
    K_GUARD_BEGIN
    uint64_t id = 0;
    if (!message.ReadAt(offset, id)) {
        PayloadHolds(message, int32_t(offset + 8));
        return nullptr;
    }
    KActor* actor = nullptr;
    if (FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
    K_GUARD_END(u"GameClientBridge::FindPayloadActor")
}

bool GameClientBridge::PayloadHolds(const CMessageReader& message, int32_t needed) {
    K_GUARD_BEGIN
    if (int64_t(message.Size()) >= needed) return true;
    const SGameMessageDispatch* dispatch = CurrentDispatch();
    DropShortPayload(dispatch ? dispatch->receiver : u"", dispatch ? dispatch->byCmdType : 0, int32_t(message.Size()),
                     needed);
    return false;
    K_GUARD_END(u"GameClientBridge::PayloadHolds")
}
