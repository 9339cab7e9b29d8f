#pragma once
// The map records CMapManager loads and owns (the map table, the instances,
// the world map's regions and maps, the world-map paths), in base so that
// the map windows below the world area can read what the manager hands
// them. Their loading and destruction stay in world/ (MapManager*.cpp).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "scene/KCarrierPoint.h"

class KScenePath;
struct SMapInstanceInfo;

// Instance type of a map that no instance claims.
constexpr int32_t eMapInstanceType_None = 16;
// Restriction ids 0..3.
constexpr int32_t eMapRestrict_Max = 4;

struct SMapRestrict {
    uint32_t dwFlag = 0;      // 1 << restriction id
    uint32_t wStringId = 0;   // string id of the restriction's message (16 bits)
};

struct SMapData {
    KBasicString m_strMapID;         // column 0, the scene name
    uint32_t m_dwMapID = 0;
    KBasicString m_strSceneName;     // column 2, the level loaded for the map
    uint32_t m_dwSceneMapID = 0;
    KBasicString m_strMapName;       // text of the string id of column 3
    KBasicString m_strSubTitle;      // text of the string id of column 4
    KBasicString m_strMiniMapPic;    // column 50
    KBasicString m_strLargeMapPic;   // column 49
    KBasicString m_strTitlePic;      // column 51
    int32_t m_eInstanceType = eMapInstanceType_None;
    int32_t m_nMapSize = 0;          // column 5
    int32_t m_nViewDistance = 0;     // column 6
    uint16_t m_wRestrictFlag = 0;    // bit n for restriction id n of column 10
    int32_t m_nLevelDistance = 0;    // column 12
    int32_t m_bOnShelf = 0;          // columns 13-48 by region and open version
    int32_t m_nShaderType = -1;      // column 52
    KVector<SMapRestrict> m_vecRestrict;
    int32_t m_bFlag9 = 0;            // column 9
    KVector<SCarrierPointInfo*> m_vecCarrierPoint;  // points of this map, file order (not owned)
    SMapInstanceInfo* m_pInstance = nullptr;  // not owned
    int32_t m_nPosX = 0;             // column 55
    int32_t m_nPosY = 0;
    int32_t m_bHasPos = 0;

    // The string id of the first restriction whose flag bit equals key, or 0.
    uint32_t GetKeyValue(uint32_t key) const;
    // The instance types in which the player may not change branch.
    static bool IsRestrictedInstanceType(int32_t type) {
        return type == 0 || type == 1 || type == 4 || type == 11 || type == 12 || type == 15;
    }
};

// One row of the warp attributes.
struct SWarpAttrData {
    uint32_t m_dwWarpID = 0;
    uint16_t m_wLayer = 0;     // high byte a layer group, low byte layer bits
    KBasicString m_strName;
    uint32_t m_bHidden = 0;
};

// One world-map path: a polyline from carrier point A to carrier point B.
struct SWorldMapPathData {
    SWorldMapPathData() = default;
    ~SWorldMapPathData();
    SWorldMapPathData(const SWorldMapPathData&) = delete;
    SWorldMapPathData& operator=(const SWorldMapPathData&) = delete;

    // Control nodes 25 units before the first point, at each point and 25
    // units past the last one (n + 2 nodes), then the path's length;
    // nothing with fewer than 2 points.
    void BuildScenePath();

    KScenePath* m_pScenePath = nullptr;  // owned (destroyed with the record)
    KVector<KVector3> m_vecPoint;
    uint32_t m_dwWarpIDA = 0;
    uint32_t m_dwWarpIDB = 0;
};

struct SDNAInstanceTime {
    int32_t nStartHour = 0;  // 1..24 (0 is stored as 24)
    int32_t nStartMin = 0;
    int32_t nEndHour = 0;
    int32_t nEndMin = 0;
};

struct SDNAInstanceDay {
    ~SDNAInstanceDay();
    int32_t nWeekDay = 0;  // 0..6
    KVector<SDNAInstanceTime*> vecTime;  // owned
};

struct SMapInstanceInfo {
    ~SMapInstanceInfo();
    int32_t m_nInstanceID = 0;
    KBasicString m_strName;
    int32_t m_nValue20 = 0;
    uint16_t m_wDescTextID = 0;
    uint16_t m_wFirstTextID = 0;
    uint16_t m_wSecondTextID = 0;
    int32_t m_eInstanceType = eMapInstanceType_None;
    KVector<SDNAInstanceDay*> m_vecDNADay;  // owned
};

struct SWorldMapL2Data {
    int32_t m_nID = 0;
    int32_t m_nSceneID = 0;
    SMapData* m_pMapData = nullptr;  // not owned
    // Columns 3-9: the map's rectangle on the world map (left, top, right,
    // bottom in map units), then three values the world map does not read.
    int32_t m_nValue[7] = {};
    KBasicString m_strText;
    int32_t m_bVisited = 0;
};

struct SWorldMapL1Data {
    ~SWorldMapL1Data();
    int32_t m_nID = 0;
    // Columns 3-9: the region's rectangle (left, top, right, bottom in map
    // units), its label position (x, y) and the string id of its name.
    // m_strText is its hover picture, m_strPicture its map picture.
    int32_t m_nValue[7] = {};
    KBasicString m_strText;
    KBasicString m_strPicture;
    KVector<SWorldMapL2Data*> m_vecEntry;  // owned
};

