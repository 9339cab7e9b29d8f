// CGuildManager: furnishing the guild house. The rooms, the pending edits,
// setting down, turning and moving the selected piece, storing it, taking
// it out, the wallpaper, and the edit camera's territory bound.
//
// Pieces with a resource overlap by their rectangles (width and length by
// facing); a piece without one counts as standing in its 4 x 4 walkable
// cell.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/KAudioManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "furniture/KFurnitureActor.h"
#include "guild/GuildManager.h"
#include "base/MainPlayerHooks.h"
#include "scene/KFurnitureEditorPlane.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"

namespace {

// The requests built below share route 3 and main type 26, and the sub number alone tells them
// apart. The receiver reads the bodies by offset, so a sub number and the order of writes under it
// must change together.
constexpr uint8_t kEditRoute = 3, kEditMainType = 26;
constexpr uint8_t kPutIntoStorageSub = 76, kTakeOutSub = 78, kWallPaperSub = 93, kUpdateSub = 71;
constexpr uint8_t kFloorBit = 0x20;
// Half the side of the square the edit camera may roam, measured from the room's centre, so the
// allowed area is 160 by 160.
constexpr int32_t kEditCameraBound = 80;
// A wall piece sits this far inside the room's edge, which keeps its point within the rectangle
// when walkable cells are looked up.
constexpr float kEditWallInset = 4.0f;
constexpr float kEditCellSize = 4.0f;
constexpr float kStandProbeRaise = 20.0f, kStandProbeRange = 1000.0f;
// Category 0 is skipped as an obstacle and cannot be moved or turned. Category 4 takes the wall
// path, with its own placement and collision tests.
constexpr uint8_t kEditPlaceNone = 0, kEditPlaceFloor = 1, kEditPlaceWall = 4;

// Only x and y are compared. floor is needed rather than a cast because a cast rounds toward zero:
// x = -1 and x = 1 would both land in cell 0, while floor puts them in cells -1 and 0.
bool SameEditCell(const KVector3& a, const KVector3& b) {
    return std::floor(a.x / kEditCellSize) == std::floor(b.x / kEditCellSize) &&
           std::floor(a.y / kEditCellSize) == std::floor(b.y / kEditCellSize);
}

// Whether a piece of category s collides with an overlapping one of o.
bool CategoriesCollide(uint8_t s, uint8_t o) {
    // The wall test has to come first. Wall is 4, so the "greater than" rule further down would
    // otherwise make a wall piece collide with a floor piece of category 1.
    if (s == kEditPlaceWall) return o == kEditPlaceWall;
    if (s == kEditPlaceNone) return true;
    // The rule is not symmetric: s is the piece being placed and o the one already there. With s =
    // 2 and o = 1 they collide here, but with s = 1 and o = 2 the next line answers false.
    if (s > o) return true;  // the stand-on flag comes with the furniture table
    if (s == kEditPlaceFloor) return o == kEditPlaceFloor;
    // Reached with s of 2 or 3, or above 4, and o at least as large. So 2 against 3 collides,
    // while 2 against 4 does not, since a wall piece does not block them.
    return o != kEditPlaceWall;
}

uint64_t EditOwnId() {
    return SMainPlayerHooks::PawnObjectId();
}

// A piece's category (its record's; 0 without one).
uint8_t PieceCategory(KFurnitureActor* actor) {
    return actor->m_pFurnitureInfo ? actor->m_pFurnitureInfo->byCategory : 0;
}

// The record's flag wins over the actor's own, which is read only when the actor carries no
// record.
bool PieceCanStand(KFurnitureActor* actor) {
    return actor->m_pFurnitureInfo ? actor->m_pFurnitureInfo->byCanStand != 0 : actor->m_bCanbeStand != 0;
}

// Without a record a piece counts as facing 1, which is also the value OnRotateSelectFurniture
// falls back to for a facing out of range.
uint8_t PieceFacing(KFurnitureActor* actor) {
    return actor->m_pFurnitureInfo ? actor->m_pFurnitureInfo->byFacing : 1;
}

// Whether two pieces overlap: by their rectangles when both have a
// resource, else by the walkable cell they stand in.
bool PiecesOverlap(KFurnitureActor* a, const KVector3& at, KFurnitureActor* b) {
    // The position at replaces a's own, so a caller can try a place before moving the piece there.
    // For b its present position is used. Both pointers must be non-null. One missing resource is
    // enough to drop to the cell test, because a rectangle cannot be compared with a cell.
    if (a->m_pFurnitureRes && b->m_pFurnitureRes) {
        int32_t ahx = 0, ahy = 0, bhx = 0, bhy = 0;
        CGuildManager::FurnitureHalfExtents(*a->m_pFurnitureRes, PieceFacing(a), ahx, ahy);
        CGuildManager::FurnitureHalfExtents(*b->m_pFurnitureRes, PieceFacing(b), bhx, bhy);
        return CGuildManager::FurnitureRectsOverlap(at, ahx, ahy, b->m_Pos, bhx, bhy);
    }
    return SameEditCell(at, b->m_Pos);
}

// Answers 0 with no level, no terrain or a point outside the grid, so callers that test kFloorBit
// see the bit as unset in those cases.
uint8_t FloorByte(const KVector3& p) {
    KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    if (!terrain) return 0;
    const int32_t index = terrain->GetWalkableGridIndex(p);
    // The index is checked at both ends before the grid is read, since a point off the map need
    // not give a valid cell.
    return index >= 0 && index < terrain->m_vecWalkableGrid.Count() ? terrain->m_vecWalkableGrid[index] : 0;
}

// A piece moved or taken away changes the light that falls on what stands
// around it: every actor of the level's current list works out its lights
// again (a plain static mesh would only after it moved itself).
void MarkLevelActorsLightDirty(KLevelBase* level) {
    // A piece that had no level falls back to the active one, so callers may pass m_pLevel
    // unchecked.
    if (!level) level = g_pActiveLevel;
    if (!level) return;
    for (KActor* actor : level->m_vecpKActor[level->m_nActiveActorList])
        if (actor) actor->m_bLightDirty = 1;
}

void PlayEditSound(const char16_t* object) {
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSYS"), KBasicString(object), 0, nullptr, nullptr,
                                               0.0, 0);
}

}  // namespace

// The answer points into m_Rooms, so it must not be kept across a change to that list. With
// duplicate ids the first entry wins, and an unknown id gives null, which callers have to test.
const CGuildManager::SGuildRoom* CGuildManager::FindRoom(uint16_t roomId) const {
    K_GUARD_BEGIN
    for (const SGuildRoom& room : m_Rooms)
        if (room.wRoomID == roomId) return &room;
    return nullptr;
    K_GUARD_END(u"CGuildManager::FindRoom")
}

KVector3 CGuildManager::GetCameraPosInEditHomeMode(uint16_t roomId) const {
    K_GUARD_BEGIN
    const SGuildRoom* room = FindRoom(roomId);
    // A room that is not in the list still gets a usable camera place above the origin, so callers
    // need no failure path.
    if (!room) return KVector3{0.0f, 0.0f, 60.0f};
    // The heights lie 60 above what RoomFloorHeight gives: rooms 1 and 4 get 60, rooms 2 and 5 get
    // 1060, rooms 3 and 6 get 2060. Change the two together. The sums in the next step are widened
    // to 64 bits so two large edges cannot overflow; edges -3 and 0 give -1.
    const float z = (roomId == 2 || roomId == 5) ? 1060.0f : (roomId == 3 || roomId == 6) ? 2060.0f : 60.0f;
    // Integer halves, rounding toward zero.
    return KVector3{float((int64_t(room->nMinX) + room->nMaxX) / 2), float((int64_t(room->nMinY) + room->nMaxY) / 2), z};
    K_GUARD_END(u"CGuildManager::GetCameraPosInEditHomeMode")
}

int32_t CGuildManager::CheckCameraInGuildTerriorArea(const KVector3& point) const {
    K_GUARD_BEGIN
    const KVector3 centre = GetCameraPosInEditHomeMode(m_wCurrentRoom);
    // The bound is inclusive and ignores height. With the centre at x = 100, x = 180 still passes
    // and x = 181 does not.
    return std::fabs(point.x - centre.x) <= float(kEditCameraBound) && std::fabs(point.y - centre.y) <= float(kEditCameraBound)
               ? 1
               : 0;
    K_GUARD_END(u"CGuildManager::CheckCameraInGuildTerriorArea")
}

// Answers 1 when the piece may not stay where it is. This is the opposite sense to the area
// checks, where 1 means allowed.
int32_t CGuildManager::CheckSelectedFurnitureCollision() const {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    // With nothing selected, or no record to take a category from, the answer is "blocked", so a
    // caller cannot take it for permission.
    if (!selected || !selected->m_pFurnitureInfo) return 1;
    const uint8_t own = PieceCategory(selected);
    for (KFurnitureActor* other : m_FurnitureActors) {
        if (!other || other == selected) continue;
        if (!other->m_pFurnitureInfo) continue;
        const uint8_t category = PieceCategory(other);
        if (category == kEditPlaceNone) continue;
        // The overlap is tested before the categories, because two pieces that do not touch never
        // conflict whatever their kinds are.
        if (!PiecesOverlap(selected, selected->m_Pos, other)) continue;
        // The choice of rule follows the choice made in PiecesOverlap: with two resources the rule
        // that knows about standing on the other piece is used, otherwise the plain category table
        // above.
        if (selected->m_pFurnitureRes && other->m_pFurnitureRes
                ? FurnitureCategoriesCollide(own, category, PieceCanStand(other))
                : CategoriesCollide(own, category))
            return 1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::CheckSelectedFurnitureCollision")
}

// Answers 1 when the selected piece may lie at the point: its rectangle must fit the current room
// and the cell under the point must not carry kFloorBit. Only the point's own cell is looked up,
// not the cells under the whole rectangle.
int32_t CGuildManager::CheckSelectedFurnitureAreaWith(const KVector3& point, bool bySide) const {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    const SFurnitureRes* res = selected ? selected->m_pFurnitureRes : nullptr;
    const SGuildTerriorRoomData* room = FindRoom(m_wCurrentRoom);
    if (!res || !selected->m_pFurnitureInfo || !room) return 0;
    // By default the piece is taken as a square with half side 2 * nSize, so nSize 3 reaches 6 to
    // each side whatever the facing. Unless bySide is set, the next line replaces this with the
    // extents for the present facing.
    int32_t hx = 2 * res->nSize, hy = 2 * res->nSize;
    if (!bySide) FurnitureHalfExtents(*res, selected->m_pFurnitureInfo->byFacing, hx, hy);
    if (!FurnitureFitsRoom(*room, point, hx, hy)) return 0;
    return (FloorByte(point) & kFloorBit) ? 0 : 1;
    K_GUARD_END(u"CGuildManager::CheckSelectedFurnitureAreaWith")
}

int32_t CGuildManager::CheckSelectedFurnitureArea(const KVector3& point) const {
    K_GUARD_BEGIN
    return CheckSelectedFurnitureAreaWith(point, false);
    K_GUARD_END(u"CGuildManager::CheckSelectedFurnitureArea")
}

// The square test for a turn: width and length swap with the facing, so the present rectangle
// would not tell whether the turned one fits.
int32_t CGuildManager::CheckSelectedFurnitureArea2(const KVector3& point) const {
    K_GUARD_BEGIN
    return CheckSelectedFurnitureAreaWith(point, true);
    K_GUARD_END(u"CGuildManager::CheckSelectedFurnitureArea2")
}

// Slides the point onto the wall chosen by the record's facing and answers 0 when the piece may
// hang there, -1 otherwise. The point is changed before the last two tests, so it may come back
// moved even with -1; a caller that needs the original must pass a copy.
int32_t CGuildManager::GetFurnitureWallPos(KFurnitureActor* actor, const SFurnitureInfo& record,
                                           KVector3& point) const {
    K_GUARD_BEGIN
    const SGuildRoom* room = FindRoom(m_wCurrentRoom);
    if (!room) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::GetFurnitureWallPos: the current room has no rectangle\n");
        return -1;
    }
    // A point outside the room is refused before snapping. Otherwise the snap would correct one
    // axis and leave the other outside.
    if (point.x < float(room->nMinX) || point.x > float(room->nMaxX) || point.y < float(room->nMinY) ||
        point.y > float(room->nMaxY))
        return -1;
    // Facing picks the wall and one axis only: 1 is the high x side, 2 high y, 3 low x, 4 low y.
    // With nMaxX = 200 and facing 1, x becomes 196 while y and z stay as they came.
    switch (record.byFacing) {
        case 1: point.x = float(room->nMaxX) - kEditWallInset; break;
        case 2: point.y = float(room->nMaxY) - kEditWallInset; break;
        case 3: point.x = float(room->nMinX) + kEditWallInset; break;
        case 4: point.y = float(room->nMinY) + kEditWallInset; break;
        default: return -1;
    }
    if (CheckWallFurnitureCollision(point, actor)) return -1;
    if (FloorByte(point) & kFloorBit) return -1;
    return 0;
    K_GUARD_END(u"CGuildManager::GetFurnitureWallPos")
}

// Only other wall pieces count here. The actor itself is skipped, since it would overlap its own
// old place on a small move. It must not be null, because PiecesOverlap reads its resource.
int32_t CGuildManager::CheckWallFurnitureCollision(const KVector3& point, KFurnitureActor* actor) const {
    K_GUARD_BEGIN
    for (KFurnitureActor* other : m_FurnitureActors) {
        if (!other || other == actor || !other->m_pFurnitureInfo) continue;
        if (PieceCategory(other) == kEditPlaceWall && PiecesOverlap(actor, point, other)) return 1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::CheckWallFurnitureCollision")
}

void CGuildManager::OnEditFurnitureInfo(const SFurnitureInfo& record) {
    K_GUARD_BEGIN
    SFurnitureEditEntry entry;
    entry.wFurnitureID = record.wFurnitureID;
    entry.wCondition = record.wCondition;
    entry.byFacing = record.byFacing;
    entry.byStored = record.byStored;
    // The slot is cut to one byte because C2SUpdateFurnitureInfo sends it as one; the comparison
    // below uses the same cut value.
    entry.bySlot = uint8_t(record.dwSlotIndex);
    entry.dwGridIndex = record.dwGridIndex;
    // Furniture id and slot together identify a piece. A repeated edit overwrites its entry in
    // place, so the last state wins and the list holds one entry per piece. Since this runs before
    // the size test, a piece already listed can still be updated when the list is full.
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

// Rooms come in two groups of three storeys, so 1 to 3 give 0, 1000 and 2000, and 4 to 6 repeat
// them: room 5 gives (4 % 3) * 1000 = 1000. Any other number gives -1, which callers must test
// because it is not a height.
float CGuildManager::RoomFloorHeight(int32_t room) {
    K_GUARD_BEGIN
    if (room < 1 || room > 6) return -1.0f;
    return float(((room - 1) % 3) * 1000);
    K_GUARD_END(u"CGuildManager::RoomFloorHeight")
}

void CGuildManager::UpdateAllFurnitureActorZValue() {
    K_GUARD_BEGIN
    for (KFurnitureActor* actor : m_FurnitureActors) {
        // The selected piece is left out, as its height is set by OnMoveSelectFurniture. Pieces
        // without a record have no category to judge by.
        if (!actor || actor == m_pSelectedFurniture || actor->IsDestroyed() || !actor->m_pFurnitureInfo) continue;
        // Wall pieces hang at their own height and must not drop to the floor.
        if (actor->m_pFurnitureInfo->byCategory == eFurnitureCategory_Wall || !actor->m_pLevel) continue;
        // The probe starts 20 above the piece so that a surface level with its base is still below
        // the start.
        const KVector3 probe = actor->m_Pos + KVector3{0.0f, 0.0f, kStandProbeRaise};
        KVector3 landing;
        float distance = 0.0f;
        if (!actor->m_pLevel->m_Octree.GetPawnNewPosition(actor, probe, landing, distance, kStandProbeRange, 0)) continue;
        // Only the height is taken from the landing point. Keeping x and y means that settling can
        // never shift a piece sideways.
        actor->MoveFurniture(KVector3{actor->m_Pos.x, actor->m_Pos.y, landing.z});
    }
    K_GUARD_END(u"CGuildManager::UpdateAllFurnitureActorZValue")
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
    uint8_t slot = 0;
    uint16_t id = 0;
    // Fails when nothing is selected or the piece has no record. Past this line selected is known
    // to be non-null.
    if (!SelectedFurnitureIds(slot, id)) return -1;
    const uint16_t condition = selected->m_pFurnitureInfo ? selected->m_pFurnitureInfo->wCondition : 0;
    // Gives back the place this piece held towards kMaxLitFurniture, which
    // OnTakeFurnitureOutOfStorage tests. It must happen while the actor still exists, and the test
    // against 0 keeps the count from going negative.
    if (selected->m_pFurnitureRes && !selected->m_pFurnitureRes->m_vecpLightAttr.empty() && m_nLitFurnitureCount > 0)
        --m_nLitFurnitureCount;
    CMessageWriter message;
    WriteProtoHeader(message, kEditRoute, kEditMainType, kPutIntoStorageSub);
    message.WriteU64(EditOwnId());
    message.WriteU16(id);
    message.WriteU16(condition);
    message.WriteU8(slot);
    // Pads the body to 20 bytes: 8 for the object id, 2 for the furniture id, 2 for the condition,
    // 1 for the slot and these 7.
    for (int i = 0; i < 7; ++i) message.WriteU8(0);
    const int sent = SendGameMessage(message, false);
    // The list and the selection let go of the actor before it is destroyed, because the settling
    // pass below walks the list and would otherwise meet a dead pointer.
    m_FurnitureActors.erase(std::remove(m_FurnitureActors.begin(), m_FurnitureActors.end(), selected),
                            m_FurnitureActors.end());
    m_pSelectedFurniture = nullptr;
    // The level is read now because the actor may not be touched after DestroyKActor, yet the
    // light pass still needs it.
    KLevelBase* level = selected->m_pLevel;
    if (level) level->DestroyKActor(selected);
    // With the piece gone, whatever stood on it has to come down to the next surface. The lights
    // are marked afterwards, when the pieces have their final places.
    UpdateAllFurnitureActorZValue();
    MarkLevelActorsLightDirty(level);
    m_bMovingFurniture = 0;
    SetSelectFurniture(nullptr, 1);
    PlayEditSound(u"855");
    return sent < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::OnPutFurnitureIntoStorage")
}

int CGuildManager::OnTakeFurnitureOutOfStorage(SFurnitureInfo* record, const KVector3& hit) {
    K_GUARD_BEGIN
    if (!record || record->byStored != 1) return -1;
    SFurnitureRes* res = nullptr;
    if (GetFurnitureRes(record->wFurnitureID, res) != 0) return -1;
    // Only pieces that bring lights are limited. Once the limit is reached, an unlit piece can
    // still be taken out.
    if (!res->m_vecpLightAttr.empty() && m_nLitFurnitureCount >= kMaxLitFurniture) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CGuildManager::OnTakeFurnitureOutOfStorage: %d pieces are lit already\n",
                                            m_nLitFurnitureCount);
        return -1;
    }
    KVector3 snapped;
    int32_t index = -1;
    // The hit is snapped first, because the room test, the spawn and the message must all use the
    // same snapped place and grid index.
    if (!GetFurnitureCenterPos(hit, snapped, index)) return -1;
    const SFurnitureData* row = nullptr;
    if (GetFurnitureDataByID(record->wFurnitureID, row) != 0) return -1;
    bool fits = false;
    for (uint16_t roomId : row->vecAllowedRooms) {
        const SGuildTerriorRoomData* room = FindRoom(roomId);
        // One allowed room that holds the piece is enough. The square of half side 2 * nSize is
        // used, as in CheckSelectedFurnitureArea2, so the piece fits whichever way it is turned
        // later.
        if (room && FurnitureFitsRoom(*room, snapped, 2 * res->nSize, 2 * res->nSize)) {
            fits = true;
            break;
        }
    }
    if (!fits) return -1;
    KFurnitureActor* actor = SpawnPieceAt(*record, *res, snapped, index, true);
    if (!actor) return -1;
    // The record changes state only once the actor exists; marking it earlier would lose the piece
    // from storage if the spawn failed.
    record->byStored = 0;
    m_FurnitureActors.push_back(actor);
    SetSelectFurniture(actor, 1);
    m_bMovingFurniture = 1;
    m_pTakeOutRecord = nullptr;
    CMessageWriter message;
    WriteProtoHeader(message, kEditRoute, kEditMainType, kTakeOutSub);
    message.WriteU64(EditOwnId());
    message.WriteU16(record->wFurnitureID);
    message.WriteU16(record->wCondition);
    message.WriteU8(uint8_t(record->dwSlotIndex));
    message.WriteU8(0);
    message.WriteU16(0);
    // The grid index closes a 20-byte body, the same length as the one sent for storing a piece.
    message.WriteU32(uint32_t(index));
    const int sent = SendGameMessage(message, false);
    PlayEditSound(u"005");
    return sent < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::OnTakeFurnitureOutOfStorage")
}

int CGuildManager::OnChangeWallPaper(SFurnitureInfo* record) {
    K_GUARD_BEGIN
    if (!record || record->byCategory != eFurnitureCategory_WallPaper) return -1;
    const SFurnitureData* row = nullptr;
    if (GetFurnitureDataByID(record->wFurnitureID, row) != 0) return -1;
    // The walk runs backwards because entries are erased on the way: erasing index i shifts only
    // later entries, which have been visited already.
    for (size_t i = m_FurnitureActors.size(); i-- > 0;) {
        KFurnitureActor* actor = m_FurnitureActors[i];
        const SFurnitureInfo* info = actor ? actor->m_pFurnitureInfo : nullptr;
        const SFurnitureData* other = nullptr;
        // Only wallpaper of the same group is replaced, so papers of different groups can hang
        // side by side.
        if (!info || info->byCategory != eFurnitureCategory_WallPaper ||
            GetFurnitureDataByID(info->wFurnitureID, other) != 0 || other->byWallPaperGroup != row->byWallPaperGroup)
            continue;
        // The selection is cleared before the actor is destroyed, so that it never points at a
        // dead piece.
        if (actor == m_pSelectedFurniture) m_pSelectedFurniture = nullptr;
        m_FurnitureActors.erase(m_FurnitureActors.begin() + std::ptrdiff_t(i));
        if (actor->m_pLevel) actor->m_pLevel->DestroyKActor(actor);
    }
    SFurnitureRes* res = nullptr;
    KVector3 snapped;
    int32_t index = -1;
    if (GetFurnitureRes(record->wFurnitureID, res) == 0 && GetFurnitureCenterPos(KVector3{}, snapped, index)) {
        record->byFacing = 1;  // a wallpaper is never turned
        if (KFurnitureActor* actor = SpawnPieceAt(*record, *res, snapped, index, false)) m_FurnitureActors.push_back(actor);
    }
    CMessageWriter message;
    WriteProtoHeader(message, kEditRoute, kEditMainType, kWallPaperSub);
    message.WriteU64(EditOwnId());
    message.WriteU16(record->wFurnitureID);
    message.WriteU8(uint8_t(record->dwSlotIndex));
    message.WriteU8(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::OnChangeWallPaper")
}

// An edit list of any length, even an empty one, produces one message: a 12-byte head followed by
// 12 bytes per entry, so three edits make 48 bytes after the protocol header.
int CGuildManager::C2SUpdateFurnitureInfo() {
    K_GUARD_BEGIN
    const size_t count = std::min(m_PendingEdits.size(), kMaxPendingEdits);
    CMessageWriter message;
    WriteProtoHeader(message, kEditRoute, kEditMainType, kUpdateSub);
    message.WriteU8(1);
    // The count travels in one byte, so kMaxPendingEdits must stay below 256.
    message.WriteU8(uint8_t(count));
    for (int i = 0; i < 10; ++i) message.WriteU8(0);
    for (size_t i = 0; i < count; ++i) {
        const SFurnitureEditEntry& e = m_PendingEdits[i];
        message.WriteU16(e.wFurnitureID);
        message.WriteU16(e.wCondition);
        message.WriteU8(e.byFacing);
        message.WriteU8(e.byStored);
        message.WriteU8(e.bySlot);
        message.WriteU8(0);
        message.WriteU32(e.dwGridIndex);
    }
    // The entries have already been copied into the message, so the list can be emptied here and
    // the next edits start a new batch.
    m_PendingEdits.clear();
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SUpdateFurnitureInfo")
}

void CGuildManager::OnMoveSelectFurniture(const KVector3& point) {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    const SFurnitureInfo* record = selected ? selected->m_pFurnitureInfo : nullptr;
    if (!record || record->byCategory == kEditPlaceNone) return;
    KVector3 target = point;
    bool moves = true;
    // A piece without a resource skips this whole block and goes straight to the given point,
    // since there are no extents to test.
    if (selected->m_pFurnitureRes && selected->m_pFurnitureInfo) {
        // A piece with its resource stays inside the room, off floor cells.
        if (!CheckSelectedFurnitureArea(point)) return;
        KLevelBase* level = selected->m_pLevel;
        const uint8_t category = selected->m_pFurnitureInfo->byCategory;
        if (level && category == eFurnitureCategory_Wall) {
            // A wall item hangs at the collision map's height.
            level->GetCollisionMapZValue(target);
        } else if (level) {
            // Any other piece stands on the highest surface below a point
            // 1000 above the map (another piece or the ground); with nothing
            // below it stays where it is.
            KVector3 probe = point;
            // Without a map height the probe starts from the given point itself.
            if (level->GetCollisionMapZValue(probe)) probe.z += kStandProbeRange;
            KVector3 landing;
            float distance = 0.0f;
            if (level->m_Octree.GetPawnNewPosition(selected, probe, landing, distance, kStandProbeRange, 0))
                target = landing;
            else
                moves = false;  // nothing below: the piece stays, its plane is still told
        }
        // A floor cover lies at its room's floor height.
        const float floorZ = RoomFloorHeight(m_wCurrentRoom);
        // This overrides the surface found above, so a floor cover does not climb onto other
        // furniture. The test for floorZ >= 0 keeps the -1 of an unknown room from being used as a
        // height.
        if (moves && category == eFurnitureCategory_FloorCover && floorZ >= 0.0f) target.z = floorZ;
    }
    if (moves) selected->MoveFurniture(target);
    else target = selected->m_Pos;
    // The plane shows whether the piece may be set down here.
    if (KFurnitureEditorPlane* plane = selected->m_pEditorPlane) {
        if (record->byCategory == kEditPlaceWall) {
            // GetFurnitureWallPos snaps the point it is given. Only its verdict is wanted here, so
            // it works on a copy and the piece stays at target.
            KVector3 onWall = target;
            plane->m_bCollided = GetFurnitureWallPos(selected, *record, onWall) == 0 ? 0 : 1;
        } else {
            // This test reads the piece's own position, so it has to follow MoveFurniture.
            plane->m_bCollided = CheckSelectedFurnitureCollision() != 0 ? 1 : 0;
        }
    }
    MarkLevelActorsLightDirty(selected->m_pLevel);
    K_GUARD_END(u"CGuildManager::OnMoveSelectFurniture")
}

void CGuildManager::OnRotateSelectFurniture(int32_t direction) {
    K_GUARD_BEGIN
    KFurnitureActor* selected = m_pSelectedFurniture;
    SFurnitureInfo* record = selected ? selected->m_pFurnitureInfo : nullptr;
    if (!record || record->byCategory == kEditPlaceNone || !selected->m_pVisionActor) return;
    // The square test is used because the facing is about to change. A piece too near a wall to be
    // turned keeps its old facing.
    if (selected->m_pFurnitureRes && !CheckSelectedFurnitureArea2(selected->m_Pos)) return;
    int32_t facing = record->byFacing;
    if (facing < 1 || facing > 4) facing = 1;
    // Any non-zero direction counts up and wraps from 4 to 1; zero counts down and wraps from 1 to
    // 4. A facing outside 1 to 4 was set to 1 first, so the result stays in range.
    facing = direction ? (facing == 4 ? 1 : facing + 1) : (facing == 1 ? 4 : facing - 1);
    // Both turn through their rotation: the world matrix the mesh is drawn
    // with and the box the cursor's ray meets turn with it at once.
    const KRotation rotation{0, 0, (facing - 1) * 16384};
    selected->SetRotation(rotation);
    selected->m_pVisionActor->SetRotation(rotation);
    // Later extents are worked out from this value, so it must agree with the rotation just set or
    // the collision rectangle would lie across the drawn piece.
    record->byFacing = uint8_t(facing);
    K_GUARD_END(u"CGuildManager::OnRotateSelectFurniture")
}
