#pragma once
// The guild-house furniture records, free of the guild manager so that the
// tip builder, the furniture actors and the windows need nothing else of the
// guild:
//   SFurnitureData        one row of the furniture table (FurnitureList.KDat
//                         with its language line), owned by the manager;
//   SFurnitureRes         a piece's resource (its ".ft" file): footprint,
//                         model and material names, lights, shine;
//   SFurnitureInfo        one piece the guild owns, placed or stored;
//   SGuildTerriorRoomData one room of the territory (GuildTerriorRoom.KDat);
//   SGuildFurnitureEntry  one entry of a guild's furniture list (id and value).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KMath.h"

// The category column: what a piece is and where it goes.
enum EFurnitureCategory : uint8_t {
    eFurnitureCategory_WallPaper = 0,   // a room's surfaces; its file depends on the territory level
    eFurnitureCategory_FloorCover = 1,  // lies at the room's floor height
    eFurnitureCategory_Floor = 2,
    eFurnitureCategory_Top = 3,         // may stand on floor furniture with the stand-on flag
    eFurnitureCategory_Wall = 4,        // hangs on a room wall
    eFurnitureCategory_Count = 5,
};

// One light of a resource: offset from the piece, three RGB colours, range
// and three attenuations (37 bytes in the file).
struct SFurnitureLightRec {
    KVector3 vOffset;
    uint8_t abyDiffuse[3] = {};
    uint8_t abySpecular[3] = {};
    uint8_t abyAmbient[3] = {};
    float fRange = 0.0f;
    float fAttenuation0 = 0.0f;
    float fAttenuation1 = 0.0f;
    float fAttenuation2 = 0.0f;
};

// The resource kinds a file's first value names.
enum EFurnitureResKind : int32_t {
    eFurnitureRes_StaticMesh = 1,
    eFurnitureRes_MobileStaticMesh = 2,
    eFurnitureRes_Nothing = 3,
    eFurnitureRes_SkeletalMesh = 4,
    eFurnitureRes_Emitter = 5,
};

struct SFurnitureRes {
    static constexpr int32_t kMaxNameUnits = 19;
    int32_t nKind = 0;     // EFurnitureResKind: 1 (two name lists) or 4 (three)
    int32_t nSize = 0;     // footprint side N in walk-grid cells
    int32_t m_nFWidth = 0;
    int32_t m_nFHeight = 0;
    std::vector<uint8_t> vecFootprint;  // N x N, row-major; 0 blocks the cell
    std::vector<KBasicString> m_vecpModelName1;
    std::vector<KBasicString> m_vecpModelName2;
    std::vector<KBasicString> m_vecpMaterialName;
    std::vector<SFurnitureLightRec> m_vecpLightAttr;  // only the first lights a piece
    int32_t m_bShowShine = 0;
    KBasicString m_strShineMeshName;
    KBasicString m_strShineMaterialName;
    KVector3 m_vShineOffset;
};

struct SFurnitureData {
    static constexpr int32_t kMaxAllowedRooms = 32;
    uint16_t wFurnitureID = 0;   // column 0, 1..65534
    KBasicString strName;        // language column 1
    KBasicString strDescription; // language column 2
    KBasicString strIconName;    // column 2
    uint8_t byKind = 0;          // column 3: the UI list (0-9) that also holds the piece
    uint8_t byWallPaperGroup = 0;  // column 4
    uint8_t byColumn5 = 0;
    uint8_t byUseKind = 0;       // column 6: 1 seat points, 2 attackable
    uint8_t byCategory = 0;      // column 7: EFurnitureCategory
    uint8_t byCanStand = 0;      // column 8: other pieces may stand on it
    uint8_t byColumn9 = 0;
    uint8_t byColumn10 = 0;
    uint16_t wValue16 = 0;       // column 11: the maximum condition
    uint32_t dwColumn12 = 0;
    uint32_t dwValue32 = 0;      // column 17: the piece's furniture value
    std::vector<uint16_t> vecAllowedRooms;  // column 21
    uint32_t dwEnabled = 0;      // by region and open version; 0 not available
    std::shared_ptr<SFurnitureRes> pRes;    // loaded on first use
};

struct SFurnitureInfo {
    uint16_t wFurnitureID = 0;  // 0: a blank record
    uint16_t wCondition = 0;
    uint8_t byFacing = 1;       // 1..4; yaw (facing - 1) x 16384
    uint8_t byStored = 0;       // 1 in the storage, 0 placed
    uint32_t dwGridIndex = 0;   // fine walkable-grid cell of the centre
    uint8_t byListKind = 0;
    uint8_t byColumn5 = 0;
    uint8_t byUseKind = 0;
    uint8_t byCategory = 0;
    uint8_t byCanStand = 0;
    uint8_t byColumn9 = 0;
    uint8_t byColumn10 = 0;
    uint32_t dwSlotIndex = 0;   // position in its category list
};

// Field order: id, then the rectangle as min x, max x, min y, max y.
struct SGuildTerriorRoomData {
    uint16_t wRoomID = 0;
    int32_t nMinX = 0, nMaxX = 0, nMinY = 0, nMaxY = 0;
    KBasicString strName{};
};

struct SGuildFurnitureEntry {
    uint16_t wFurnitureID = 0;
    uint16_t wValue = 0;
};
