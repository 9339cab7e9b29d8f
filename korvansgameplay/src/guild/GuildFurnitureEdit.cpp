// CGuildManager: furnishing the guild house. The rooms, the pending edits,
// setting down, turning and moving the selected piece, storing it, and the
// edit camera's territory bound.
//
// Footprints come from the furniture table, which is not loaded yet; until
// then two pieces overlap when they stand in the same 4 x 4 walkable cell.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "furniture/KFurnitureActor.h"
#include "guild/GuildManager.h"
#include "base/MainPlayerHooks.h"

namespace {

// Edits guild house furniture around one selected actor, held in m_pSelectedFurniture, and the
// list m_FurnitureActors. Moving and turning act on that actor directly, while the collision and
// wall tests compare it with the rest of the list. Changes passed to OnEditFurnitureInfo wait in
// m_PendingEdits, whereas storing a piece sends its message at once. FindRoom supplies the
// rectangle behind both the camera centre and the wall positions. Handlers that change the
// selected piece need it to have a placement record, and both stopping a move and storing end by
// clearing the selection.
constexpr uint8_t kEditRoute = 3, kEditMainType = 26;
constexpr uint8_t kPutIntoStorageSub = 76;
constexpr int32_t kEditCameraBound = 80;
constexpr float kEditWallInset = 4.0f;
constexpr float kEditCellSize = 4.0f;
constexpr uint8_t kEditPlaceNone = 0, kEditPlaceFloor = 1, kEditPlaceWall = 4;

// Rounds with floor rather than a cast so cells stay 4 wide across zero: -1 falls in cell -1 and 1
// in cell 0, where truncation would put both in 0. Distance does not count, so x 3.9 and 4.1 are
// in different cells. Height is ignored.
bool SameEditCell(const KVector3& a, const KVector3& b) {
    return std::floor(a.x / kEditCellSize) == std::floor(b.x / kEditCellSize) &&
           std::floor(a.y / kEditCellSize) == std::floor(b.y / kEditCellSize);
}

// Whether a piece of category s collides with an overlapping one of o.
bool CategoriesCollide(uint8_t s, uint8_t o) {
    // Wall pieces clash only with wall pieces, so one may share a cell with a floor piece. This
    // has to come before the s > o test, which would otherwise make a wall piece collide with
    // every lower category.
    if (s == kEditPlaceWall) return o == kEditPlaceWall;
    if (s == kEditPlaceNone) return true;
    // The answer depends on which piece is selected: s 2 over o 1 collides here, while s 1 over o
    // 2 reaches the floor rule below and does not.
    if (s > o) return true;  // the stand-on flag comes with the furniture table
    if (s == kEditPlaceFloor) return o == kEditPlaceFloor;
    return o != kEditPlaceWall;
}

uint64_t EditOwnId() {
    return SMainPlayerHooks::PawnObjectId();
}

}  // namespace

// Returns the first room with this id, or null. The pointer refers to the element inside m_Rooms,
// so don't keep it across a change to that list.
const CGuildManager::SGuildRoom* CGuildManager::FindRoom(uint16_t roomId) const {
    for (const SGuildRoom& room : m_Rooms)
        if (room.wRoomID == roomId) return &room;
    return nullptr;
}

KVector3 CGuildManager::GetCameraPosInEditHomeMode(uint16_t roomId) const {
    const SGuildRoom* room = FindRoom(roomId);
    if (!room) return KVector3{0.0f, 0.0f, 60.0f};
    // Height goes by room id alone, in steps of 1000, and an id not listed here gets 60.
    const float z = (roomId == 2 || roomId == 5) ? 1060.0f : (roomId == 3 || roomId == 6) ? 2060.0f : 60.0f;
    // Integer halves, rounding toward zero.
    return KVector3{float((int64_t(room->nMinX) + room->nMaxX) / 2), float((int64_t(room->nMinY) + room->nMaxY) / 2), z};
}

// Tests a square around the current room's centre, edges included and height ignored: with the
// centre at x 100, x may run from 20 to 180. The room's own size plays no part, and if the room is
// unknown the square sits around the origin.
int32_t CGuildManager::CheckCameraInGuildTerriorArea(const KVector3& point) const {
    const KVector3 centre = GetCameraPosInEditHomeMode(m_wCurrentRoom);
    return std::fabs(point.x - centre.x) <= float(kEditCameraBound) && std::fabs(point.y - centre.y) <= float(kEditCameraBound)
               ? 1
               : 0;
}

int32_t CGuildManager::CheckSelectedFurnitureCollision() const {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    const SFurniturePlacement* own = selected ? selected->GetPlacement() : nullptr;
    // With nothing selected, or no placement record, the answer is "collides", so 0 always means
    // that a real piece was tested.
    if (!own) return 1;
    for (KFurnitureActor* other : m_FurnitureActors) {
        if (!other || other == selected) continue;
        const SFurniturePlacement* record = other->GetPlacement();
        // Others of kind none never block, though a selected piece of kind none collides with any
        // other piece left in its cell.
        if (!record || record->byPlaceKind == kEditPlaceNone) continue;
        if (!SameEditCell(selected->m_Pos, other->m_Pos)) continue;
        if (CategoriesCollide(own->byPlaceKind, record->byPlaceKind)) return 1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::CheckSelectedFurnitureCollision")
}

// Snaps point to the wall named by the record and returns 0, or -1 if the piece cannot go there.
// Only the axis facing the wall changes: for side 1 and nMaxX 200, x becomes 196 and y stays. The
// point must start inside the room, edges included.
int32_t CGuildManager::GetFurnitureWallPos(KFurnitureActor* actor, const SFurniturePlacement& record,
                                           KVector3& point) const {
    K_GUARD_BEGIN
    const SGuildRoom* room = FindRoom(m_wCurrentRoom);
    if (!room) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::GetFurnitureWallPos: the current room has no rectangle\n");
        return -1;
    }
    if (point.x < float(room->nMinX) || point.x > float(room->nMaxX) || point.y < float(room->nMinY) ||
        point.y > float(room->nMaxY))
        return -1;
    switch (record.byWallSide) {
        case 1: point.x = float(room->nMaxX) - kEditWallInset; break;
        case 2: point.y = float(room->nMaxY) - kEditWallInset; break;
        case 3: point.x = float(room->nMinX) + kEditWallInset; break;
        case 4: point.y = float(room->nMinY) + kEditWallInset; break;
        default: return -1;
    }
    // Occupancy is tested at the snapped point, so a -1 from this loop leaves point already moved.
    // The actor being placed is skipped, or it would block itself.
    for (KFurnitureActor* other : m_FurnitureActors) {
        if (!other || other == actor) continue;
        const SFurniturePlacement* placed = other->GetPlacement();
        if (placed && placed->byPlaceKind == kEditPlaceWall && SameEditCell(point, other->m_Pos)) return -1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::GetFurnitureWallPos")
}

void CGuildManager::OnEditFurnitureInfo(const SFurniturePlacement& record) {
    K_GUARD_BEGIN
    SFurnitureEditEntry entry;
    entry.wFurnitureID = record.wFurnitureID;
    entry.byFacing = record.byWallSide;
    entry.bySlot = record.byInstance;
    entry.dwGridIndex = uint32_t(record.nGridIndex);
    // A furniture id and instance together identify a piece, so a later edit replaces the earlier
    // one and the list holds one entry per piece. Searching before the size check lets a queued
    // piece still be updated when the list is full.
    for (SFurnitureEditEntry& pending : m_PendingEdits) {
        if (pending.wFurnitureID == entry.wFurnitureID && pending.bySlot == entry.bySlot) {
            pending = entry;
            return;
        }
    }
    if (m_PendingEdits.size() >= kMaxPendingEdits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::OnEditFurnitureInfo: the edit list is full\n");
        return;
    }
    m_PendingEdits.push_back(entry);
    K_GUARD_END(u"CGuildManager::OnEditFurnitureInfo")
}

void CGuildManager::UpdateAllFurnitureActorZValue() {
    // The heights settle on the level's collision height map, which the
    // house's furniture loading brings; pieces keep their height until then.
}

void CGuildManager::OnStopMoveSelectedFurniture() {
    K_GUARD_BEGIN
    m_bMovingFurniture = 0;
    SetSelectFurniture(nullptr, 1);
    K_GUARD_END(u"CGuildManager::OnStopMoveSelectedFurniture")
}

int CGuildManager::OnPutFurnitureIntoStorage() {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    const SFurniturePlacement* record = selected ? selected->GetPlacement() : nullptr;
    // Everything the message needs is read from the record before the selection is cleared below.
    if (!record) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, kEditRoute, kEditMainType, kPutIntoStorageSub);
    message.WriteU64(EditOwnId());
    message.WriteU16(record->wFurnitureID);
    message.WriteU16(0);  // condition
    message.WriteU8(record->byInstance);
    // These zeros complete a 20-byte body after the header: 8 + 2 + 2 + 1 + 7. Field order and
    // widths are part of the message layout.
    for (int i = 0; i < 7; ++i) message.WriteU8(0);
    const int sent = SendGameMessage(message, false);
    // Takes only the pointer out of the list; the actor itself is not destroyed by this step. It
    // happens whatever the send returned, and the send result reaches the caller through the
    // return value.
    m_FurnitureActors.erase(std::remove(m_FurnitureActors.begin(), m_FurnitureActors.end(), selected),
                            m_FurnitureActors.end());
    UpdateAllFurnitureActorZValue();
    m_bMovingFurniture = 0;
    SetSelectFurniture(nullptr, 1);
    return sent < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::OnPutFurnitureIntoStorage")
}

int CGuildManager::OnTakeFurnitureOutOfStorage(SFurniturePlacement* record) {
    K_GUARD_BEGIN
    (void)record;
    CLogManager::Instance()->LogMessage(
        LOG_WARNING, kLogCategory,
        u"CGuildManager::OnTakeFurnitureOutOfStorage: pieces cannot be spawned from the furniture table yet\n");
    return -1;
    K_GUARD_END(u"CGuildManager::OnTakeFurnitureOutOfStorage")
}

void CGuildManager::OnMoveSelectFurniture(const KVector3& point) {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    const SFurniturePlacement* record = selected ? selected->GetPlacement() : nullptr;
    if (!record || record->byPlaceKind == kEditPlaceNone) return;
    // The room bound and the standing height come with the furniture table's
    // footprints and the level's height map; the piece follows the point.
    selected->MoveFurniture(point);
    K_GUARD_END(u"CGuildManager::OnMoveSelectFurniture")
}

void CGuildManager::OnRotateSelectFurniture(int32_t direction) {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    SFurniturePlacement* record = selected ? selected->GetPlacement() : nullptr;
    // Leaving before any change keeps the actor, its mesh and the record at the same facing.
    if (!record || record->byPlaceKind == kEditPlaceNone || !selected->m_pMeshActor) return;
    int32_t facing = record->byWallSide;
    // A facing outside 1 to 4 counts as 1 and is then stepped, so 0 turned forward becomes 2.
    if (facing < 1 || facing > 4) facing = 1;
    // Any nonzero direction steps forward and zero steps back, wrapping at both ends. From 4
    // forward gives 1 and rotation 0; from 1 back gives 4 and rotation 49152.
    facing = direction ? (facing == 4 ? 1 : facing + 1) : (facing == 1 ? 4 : facing - 1);
    const KRotation rotation{0, 0, (facing - 1) * 16384};
    selected->m_Rot = rotation;
    selected->m_pMeshActor->m_Rot = rotation;
    // The record has to follow the rotation, because byWallSide is where the next turn starts and
    // what GetFurnitureWallPos uses to choose a wall.
    record->byWallSide = uint8_t(facing);
    K_GUARD_END(u"CGuildManager::OnRotateSelectFurniture")
}
