/*
 * Loads the map, carrier point, warp attribute and world-map path tables, links them to each other
 * and answers lookups by id. Init runs the loaders in a fixed order, since later tables are
 * checked against earlier ones. The manager owns the records through its vectors, while each map
 * only borrows pointers to the carrier points that lie on it. SearchWarpRoute finds a path between
 * maps over an index built from those links; the index is kept between searches and rebuilt after
 * the tables change.
 */
#include "world/MapManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KTerrain.h"
#include "ui/KWindowBase.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CMapManager);

namespace {

using WorldTables::DeleteAll;
using WorldTables::IsNone;

template <class... A>
void MapLog(int level, const char16_t* format, const A&... args) {
    WorldTables::Log(level, format, args...);
}

// Without a resource manager a picture counts as absent. Of the results CheckResourceExisted can
// give, only 100 is taken as found.
bool ResourceManagerHasPicture(const KBasicString& package, const KBasicString& object) {
    if (!CResourceManager::Exists()) return false;
    return CResourceManager::Instance()->CheckResourceExisted(package, object, eResKind_Material) == 100;
}

}  // namespace

CMapManager::FResourceExists CMapManager::s_pfnResourceExists = &ResourceManagerHasPicture;

// The key is the bit mask stored in dwFlag, not the bit number: the restriction with id 3 is found
// with key 8. The answer is its string id, or 0 if the map has no such restriction.
uint32_t SMapData::GetKeyValue(uint32_t key) const {
    K_GUARD_BEGIN
    for (const SMapRestrict& r : m_vecRestrict)
        if (r.dwFlag == key) return r.wStringId;
    return 0;
    K_GUARD_END(u"SMapData::GetKeyValue")
}

// The control nodes are destroyed before the path that lists them, and the list is emptied in
// between so the path does not go down holding pointers to destroyed nodes. Objects already marked
// destroyed are skipped.
SWorldMapPathData::~SWorldMapPathData() {
    if (!m_pScenePath) return;
    for (KScenePathControlNode* node : m_pScenePath->m_vecControlNode)
        if (node && !node->IsDestroyed()) node->Destroy();
    m_pScenePath->m_vecControlNode.Resize(0);
    if (!m_pScenePath->IsDestroyed()) m_pScenePath->Destroy();
    m_pScenePath = nullptr;
}

// Turns the flat point list into control nodes, with one extra node 25 units beyond each end along
// the first and last segments. Points (0,0), (100,0), (100,50) give five nodes, from (-25,0) to
// (100,75).
void SWorldMapPathData::BuildScenePath() {
    K_GUARD_BEGIN
    const int32_t n = m_vecPoint.Count();
    // An end direction needs two points, and the nodes need a path object to go into, so
    // m_pScenePath must be created before this call.
    if (n < 2 || !m_pScenePath) return;
    auto unit = [](const KVector3& v) {
        const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // Two equal neighbouring points have length 0, and the test keeps that from becoming a
        // division by zero.
        return len > 0.0f ? KVector3(v.x / len, v.y / len, v.z / len) : KVector3();
    };
    const KVector3 d0 = unit(m_vecPoint[1] - m_vecPoint[0]) * 25.0f;
    const KVector3 dn = unit(m_vecPoint[n - 1] - m_vecPoint[n - 2]) * 25.0f;
    // Nodes of an earlier build go first, so calling this again replaces the curve and does not
    // append to it.
    for (KScenePathControlNode* node : m_pScenePath->m_vecControlNode)
        if (node && !node->IsDestroyed()) node->Destroy();
    m_pScenePath->m_vecControlNode.Resize(0);
    auto add = [this](const KVector3& at) {
        auto* node = static_cast<KScenePathControlNode*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePathControlNode)));
        if (!node) return;
        node->SetPosition(at);
        m_pScenePath->m_vecControlNode.PushBack(node);
    };
    add(m_vecPoint[0] - d0);
    for (int32_t i = 0; i < n; ++i) add(m_vecPoint[i]);
    add(m_vecPoint[n - 1] + dn);
    // The length depends on the control nodes, so it is computed after the last one is added.
    m_pScenePath->CalculateLength();
    K_GUARD_END(u"SWorldMapPathData::BuildScenePath")
}

SDNAInstanceDay::~SDNAInstanceDay() { DeleteAll(vecTime); }
SMapInstanceInfo::~SMapInstanceInfo() { DeleteAll(m_vecDNADay); }
SWorldMapL1Data::~SWorldMapL1Data() { DeleteAll(m_vecEntry); }

CMapManager::~CMapManager() { ClearAll(); }

// Maps go before the carrier points because their lists hold plain pointers to those records.
// ClearCarrierPointData can still run afterwards, as it walks whatever maps remain.
void CMapManager::ClearAll() {
    K_GUARD_BEGIN
    ClearMapData();
    ClearWorldMapData();
    ClearWorldMapPathData();
    ClearInstanceInfoData();
    ClearWarpAttrData();
    ClearCarrierPointData();
    ClearTeamSearchOptionData();
    K_GUARD_END(u"CMapManager::ClearAll")
}

void CMapManager::Destroy() {
    K_GUARD_BEGIN
    ClearAll();
    DeleteSelf();
    K_GUARD_END(u"CMapManager::Destroy")
}

int CMapManager::Init() {
    K_GUARD_BEGIN
    struct SStep {
        int (CMapManager::*load)();
        const char16_t* failure;
    };
    // The order matters. Carrier points are attached to maps that must already be loaded, and both
    // the world-map paths and the warp attributes look up carrier points while they load.
    static constexpr SStep kSteps[] = {
        {&CMapManager::LoadMapData, u"CMapManager::Init() LoadMapData\n"},
        {&CMapManager::LoadWorldMapData, u"CMapManager::Init() LoadWorldMapData\n"},
        {&CMapManager::LoadInstanceInfoData, u"CMapManager::Init() LoadInstanceInfoData\n"},
        {&CMapManager::InitCarrierPointData, u"CMapManager::Init() InitCarrierPointData\n"},
        {&CMapManager::LoadWorldMapPathData, u"CMapManager::Init() LoadWorldMapPathData\n"},
        {&CMapManager::LoadWarpAttrData, u"CMapManager::Init() LoadWarpAttrData\n"},
        {&CMapManager::LoadTeamSearchOptionData, u"CMapManager::Init() LoadTeamSearchOptionData\n"},
    };
    for (const SStep& step : kSteps) {
        // The first failing loader stops the sequence. Tables loaded before it stay in memory
        // until ClearAll, and the mark order is not filled.
        if ((this->*step.load)() != 0) {
            MapLog(LOG_ERROR, step.failure);
            return -1;
        }
    }
    FillMarkOrder();
    return 0;
    K_GUARD_END(u"CMapManager::Init")
}

void CMapManager::FillMarkOrder() {
    K_GUARD_BEGIN
    // A later type is drawn over an earlier one: monsters first, mission marks last.
    m_vecMarkOrder.Resize(0);
    // RenderOrder reports the number of entries through count. The vector was emptied first, so a
    // repeated call gives the same list and not a doubled one.
    size_t count = 0;
    const int32_t* order = SMapMarkWindowHooks::RenderOrder(count);
    for (size_t i = 0; i < count; ++i) m_vecMarkOrder.PushBack(order[i]);
    K_GUARD_END(u"CMapManager::FillMarkOrder")
}

// --- maps --------------------------------------------------------------------------------

int CMapManager::LoadMapData() {
    K_GUARD_BEGIN
    InvalidateWarpRoutes();
    CU16TableReader table(1024);
    if (table.Open(kMapInfoPath) != 0) {
        MapLog(LOG_ERROR, u"CMapManager::LoadMapData() OPEN\n");
        return -1;
    }
    KBasicString cols[kMapColumns];
    // The row callback answers false for a wrong column count or a row that ProduceMapData
    // refuses. Rows are appended to m_vecMapData, which is not emptied here.
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kMapColumns);
        if (count != kMapColumns) {
            MapLog(LOG_ERROR, u"CMapManager::LoadMapData() nCount=%d, != MAX=%d\n", count, kMapColumns);
            return false;
        }
        return ProduceMapData(cols) == 0;
    });
    K_GUARD_END(u"CMapManager::LoadMapData")
}

// Builds one map record from a table row. The record joins m_vecMapData only at the very end, so
// until then each refusal must go through fail, which deletes it.
int CMapManager::ProduceMapData(const KBasicString* cols) {
    K_GUARD_BEGIN
    auto* map = new SMapData;
    auto fail = [map] {
        delete map;
        return -1;
    };
    map->m_strMapID = cols[0];
    map->m_dwMapID = TransSceneNameToMapID(cols[0].c_str());
    map->m_strSceneName = cols[2];
    map->m_dwSceneMapID = TransSceneNameToMapID(cols[2].c_str());
    // Columns 3 and 4 hold string ids, not text: 3 gives the map name and 4 the subtitle. An id
    // without a string refuses the row.
    for (int c : {3, 4}) {
        const int32_t stringId = cols[c].ToInt();
        KBasicString& text = c == 3 ? map->m_strMapName : map->m_strSubTitle;
        if (WorldTables::GetStringText(stringId, text) != 0) {
            MapLog(LOG_ERROR, u"CMapManager::LoadMapData, MapID[%d] GetStringInfoData[%d] error\n",
                   int32_t(map->m_dwMapID), stringId);
            return fail();
        }
    }
    map->m_nMapSize = WideStringToInt(cols[5].c_str());
    map->m_nViewDistance = WideStringToInt(cols[6].c_str());
    map->m_bFlag9 = ParseBoolString(cols[9]) ? 1 : 0;
    if (ParseStringData_BitField(map, cols[10]) != 0) {
        MapLog(LOG_ERROR, u"CServerMapManager::ProduceServerMapData, MapID[%d] FunctionFlag error\n",
               int32_t(map->m_dwMapID));
        return fail();
    }
    map->m_nLevelDistance = WideStringToInt(cols[12].c_str());
    const int32_t region = WorldTables::Region();
    const int32_t version = WorldTables::OpenVersion();
    // Each region has four shelf columns starting at column 13, and the open version picks one of
    // them. Region 2 with version 5 gives slot 3 and column 13 + 8 + 3 = 24. The last one, region
    // 8 with slot 3, is column 48, just before the picture columns.
    int32_t slot = -1;
    if (version == 1 || version == 2) slot = 0;
    else if (version == 3) slot = 1;
    else if (version == 4) slot = 2;
    else if (version == 5 || version == 6) slot = 3;
    // For an unlisted version or region no column is read, and m_bOnShelf keeps the value the new
    // record started with.
    if (slot >= 0 && region >= 0 && region <= 8) map->m_bOnShelf = cols[13 + 4 * region + slot].ToInt();
    // Outside regions 0 to 2, map 640000 must not be on the shelf; a row that says so is refused.
    if ((region < 0 || region > 2) && map->m_dwMapID == 640000 && map->m_bOnShelf) {
        MapLog(LOG_ERROR, u"CServerMapManager::ProduceServerMapData, MapID[%d] bOnShelf error\n",
               int32_t(map->m_dwMapID));
        return fail();
    }
    map->m_strLargeMapPic = cols[49];
    map->m_strMiniMapPic = cols[50];
    map->m_strTitlePic = cols[51];
    map->m_nShaderType = WideStringToInt(cols[52].c_str());
    if (!IsNone(cols[55])) {
        // There is room for more than the two parts needed, so a longer list can be told apart
        // from a proper x,y pair. m_bHasPos is set only when both values were read, which
        // separates a real 0,0 from no position.
        KBasicString xy[4];
        const int parts = KParseWideStringToToken(cols[55].c_str(), xy, u',', 4);
        if (parts != 2) {
            MapLog(LOG_ERROR, u"CMapManager::LoadMapData() X,Y TokenCount=%d, Correct=2\n", parts);
            return fail();
        }
        map->m_nPosX = xy[0].ToInt();
        map->m_nPosY = xy[1].ToInt();
        map->m_bHasPos = 1;
    }
    m_vecMapData.PushBack(map);
    return 0;
    K_GUARD_END(u"CMapManager::ProduceMapData")
}

// Reads entries of the form id,string separated by semicolons. "3,120;5,121" sets bits 8 and 32,
// so the flag becomes 40, and adds one restriction record per entry, provided both ids are below
// eMapRestrict_Max and both strings exist. An empty marker is valid and leaves the map without
// restrictions.
int CMapManager::ParseStringData_BitField(SMapData* map, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!map) return -1;
    if (IsNone(text)) return 0;
    const int32_t mapId = int32_t(map->m_dwMapID);
    KBasicString entries[32];
    const int count = KParseWideStringToToken(text.c_str(), entries, u';', 32);
    for (int i = 0; i < count; ++i) {
        KBasicString parts[2];
        const int n = KParseWideStringToToken(entries[i].c_str(), parts, u',', 2);
        if (n != 2) {
            MapLog(LOG_ERROR, u"CServerMapManager::ParseStringData_BitField() MapID[%d] restrict token[%d] != [%d]\n",
                   mapId, n, 2);
            return -1;
        }
        const uint8_t id = uint8_t(parts[0].ToInt());
        // The id becomes a shift count below, and shifting a 32-bit value by 32 or more is
        // undefined.
        if (id >= 32) {
            MapLog(LOG_ERROR, u"CServerMapManager::ParseStringData_BitField() MapID[%d] byFlagID=%d >= MAX=%d\n", mapId,
                   int32_t(id), 32);
            return -1;
        }
        if (id >= eMapRestrict_Max) {
            MapLog(LOG_ERROR,
                   u"CServerMapManager::ParseStringData_BitField() MapID[%d] byFlagID=%d >= eMapRestrict_Max=%d\n",
                   mapId, int32_t(id), eMapRestrict_Max);
            return -1;
        }
        const uint16_t stringId = uint16_t(parts[1].ToInt());
        // The text itself is dropped; the lookup only proves that the string id exists, since the
        // record keeps just the id.
        KBasicString message;
        if (WorldTables::GetStringText(stringId, message) != 0) {
            MapLog(LOG_ERROR, u"CServerMapManager::ParseStringData_BitField() MapID[%d] StringInfoID=%d error\n", mapId,
                   int32_t(stringId));
            return -1;
        }
        map->m_wRestrictFlag = uint16_t(map->m_wRestrictFlag | (1u << id));
        map->m_vecRestrict.PushBack(SMapRestrict{1u << id, stringId});
    }
    return 0;
    K_GUARD_END(u"CMapManager::ParseStringData_BitField")
}

void CMapManager::ClearMapData() {
    K_GUARD_BEGIN
    DeleteAll(m_vecMapData);
    // The route index refers to maps by their position in the vector, so it is stale once the
    // vector is emptied.
    InvalidateWarpRoutes();
    K_GUARD_END(u"CMapManager::ClearMapData")
}

// If several records share an id, the first one loaded is returned. On failure out is left
// untouched, so callers must test the result before using it.
int CMapManager::GetMapDataByIDNum(uint32_t mapId, SMapData*& out) {
    K_GUARD_BEGIN
    for (SMapData* map : m_vecMapData)
        if (map && map->m_dwMapID == mapId) {
            out = map;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CMapManager::GetMapDataByIDNum")
}

int CMapManager::GetMapDataByIDStr(const KBasicString& mapId, SMapData*& out) {
    K_GUARD_BEGIN
    for (SMapData* map : m_vecMapData)
        if (map && map->m_strMapID.View() == mapId.View()) {
            out = map;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CMapManager::GetMapDataByIDStr")
}

KBasicString CMapManager::TransMapIDToSceneName(uint32_t mapId) {
    K_GUARD_BEGIN
    // Ids past 9,999,999 (a server value) have no scene name: the
    // conversion answers an empty name with a log line.
    return TransMapNoByMapID(mapId > 9999999u ? -1 : int32_t(mapId));
    K_GUARD_END(u"CMapManager::TransMapIDToSceneName")
}

// Packs a scene name into a number: "S12R34" becomes 12 * 10000 + 34 * 10 = 120340, and "S64R0"
// becomes 640000. Text that does not start with S gives 0, the same answer as a null or overlong
// name.
uint32_t CMapManager::TransSceneNameToMapID(const char16_t* sceneName) {
    K_GUARD_BEGIN
    if (!sceneName) return 0;
    size_t length = 0;
    while (length < 31 && sceneName[length]) ++length;
    // At most 30 characters are accepted, which leaves space for the terminator in the 32-byte
    // buffer.
    if (length >= 31) return 0;
    char narrow[32];
    WideToNarrowString(narrow, sceneName, sizeof(narrow));
    // The C format "S%3dR%3d": a literal, then up to three characters of a
    // signed decimal number after blanks; a part that does not match stops
    // the reading and counts as 0.
    const char* p = narrow;
    int32_t numbers[2] = {0, 0};
    const char literals[2] = {'S', 'R'};
    for (int k = 0; k < 2; ++k) {
        // A mismatch keeps the parts already read. "S1234R5" takes 123 and then meets 4 where R is
        // expected, so the result is 1230000.
        if (*p != literals[k]) break;
        ++p;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
        // A sign uses up one of the three characters, so "-12" fits whole while "-123" is read as
        // -12.
        int width = 3;
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            ++p;
            --width;
        }
        int digits = 0;
        int32_t value = 0;
        while (width > 0 && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            ++p;
            --width;
            ++digits;
        }
        if (digits == 0) break;
        numbers[k] = negative ? -value : value;
    }
    // The casts come before the multiplication, so a negative part wraps around in unsigned
    // arithmetic and does not overflow a signed type.
    return uint32_t(numbers[0]) * 10000u + uint32_t(numbers[1]) * 10u;
    K_GUARD_END(u"CMapManager::TransSceneNameToMapID")
}

// Moves the origin from the terrain's corner to its centre. On a terrain 1024 wide, x = 600
// becomes 88. Without an active level or terrain the sizes count as 0 and the position passes
// through unchanged.
void CMapManager::TransToMapCenterPos(int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    const int32_t w = terrain ? terrain->m_nTerrainWidth : 0;
    const int32_t h = terrain ? terrain->m_nTerrainHeight : 0;
    outX = x - w / 2;
    outY = y - h / 2;
}

void CMapManager::TransToMapCenterPos(float x, float y, float& outX, float& outY) {
    K_GUARD_BEGIN
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    const int32_t w = terrain ? terrain->m_nTerrainWidth : 0;
    const int32_t h = terrain ? terrain->m_nTerrainHeight : 0;
    // The half is taken in integers, as in the integer overload, so both agree on odd sizes: a
    // width of 1025 shifts by 512, not 512.5.
    outX = x - float(w / 2);
    outY = y - float(h / 2);
    K_GUARD_END(u"CMapManager::TransToMapCenterPos")
}

// --- carrier points ----------------------------------------------------------------------

int CMapManager::InitCarrierPointData() {
    K_GUARD_BEGIN
    ClearCarrierPointData();
    const int rc = m_CarrierPoint.LoadWorldCarrierPointInfo();
    if (rc == -2) {
        MapLog(LOG_ERROR, u"CServerMapManager::InitCarrierPointData open file error!\n");
        return -1;
    }
    // Each point belongs to the map of its scene name; the maps list their
    // points in file order.
    for (SCarrierPointInfo* point : m_CarrierPoint.m_vecRecords) {
        point->m_dwMapNo = TransSceneNameToMapID(point->m_strSceneName.c_str());
        // The loop does not stop at the first match, because several map records may share one id
        // and each of them needs the point in its list.
        for (SMapData* map : m_vecMapData)
            if (map && map->m_dwMapID == point->m_dwMapNo) map->m_vecCarrierPoint.PushBack(point);
    }
    // Only -2 returns early. With another error the points that were read are still attached, and
    // the call then reports failure.
    return rc == 0 ? 0 : -1;
    K_GUARD_END(u"CMapManager::InitCarrierPointData")
}

// Answers 100 when found and 101 when not, unlike the map lookups, which use 0 and -1. Callers
// compare with 100.
int CMapManager::GetCarrierPointInfoByID(uint32_t id, SCarrierPointInfo*& out) {
    K_GUARD_BEGIN
    SCarrierPointInfo* point = m_CarrierPoint.GetCarrierPointInfo(id);
    if (!point) return 101;
    out = point;
    return 100;
    K_GUARD_END(u"CMapManager::GetCarrierPointInfoByID")
}

// The map id is derived from the point id: 6401 / 100 gives 64, and 64 * 10000 gives map 640000.
// An unknown map answers 0, the same as a map that is off the shelf.
int CMapManager::CheckIsOnShelfByToCarrierID(int32_t carrierPointId) {
    K_GUARD_BEGIN
    SMapData* map = nullptr;
    // In 64 bits: any id from a table or the server, without overflow.
    if (GetMapDataByIDNum(uint32_t(int64_t(carrierPointId) / 100 * 10000), map) != 0) return 0;
    return map->m_bOnShelf ? 1 : 0;
    K_GUARD_END(u"CMapManager::CheckIsOnShelfByToCarrierID")
}

// The map lists are emptied before the records are deleted, so no map is left with a dangling
// pointer. The lookup table is cleared along with the records it indexes.
void CMapManager::ClearCarrierPointData() {
    K_GUARD_BEGIN
    for (SMapData* map : m_vecMapData)
        if (map) map->m_vecCarrierPoint.Resize(0);
    for (SCarrierPointInfo* point : m_CarrierPoint.m_vecRecords) delete point;
    m_CarrierPoint.m_vecRecords.Resize(0);
    m_CarrierPoint.m_Table.Clear();
    InvalidateWarpRoutes();
    K_GUARD_END(u"CMapManager::ClearCarrierPointData")
}

// --- warp attributes ---------------------------------------------------------------------

int CMapManager::LoadWarpAttrData() {
    K_GUARD_BEGIN
    CU16TableReader table(512);
    if (table.Open(kWarpAttrPath) != 0) return -1;
    KBasicString cols[kWarpAttrColumns];
    // Starting from 0 means the first id must be at least 1, and ProduceWarpAttr requires each
    // further id to be higher than the one before.
    int32_t lastId = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kWarpAttrColumns);
        if (count != kWarpAttrColumns) {
            MapLog(LOG_ERROR, u"CMapManager::LoadWarpAttrData() Error!! nSize=%d, WARPATTRCOLSIZE=%d\n", count,
                   kWarpAttrColumns);
            return false;
        }
        return ProduceWarpAttr(cols, lastId) == 0;
    });
    if (rc != 0) return -1;
    // Each carrier point must have a warp attribute, or the load fails. The opposite case, an
    // attribute without a carrier point, is only logged in ProduceWarpAttr. The carrier points
    // must therefore be loaded before this runs.
    for (SCarrierPointInfo* point : m_CarrierPoint.m_vecRecords) {
        SWarpAttrData* attr = nullptr;
        if (GetWarpAttr(point->m_dwPointId, attr) != 0) {
            MapLog(LOG_ERROR, u"CMapManager::LoadWarpAttrData CarrierPointInfo 有 WarpID=%d, WarpAttr 沒有\n",
                   int32_t(point->m_dwPointId));
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"CMapManager::LoadWarpAttrData")
}

int CMapManager::ProduceWarpAttr(const KBasicString* cols, int32_t& lastId) {
    K_GUARD_BEGIN
    const int32_t id = cols[0].ToInt();
    if (id <= lastId) {
        MapLog(LOG_ERROR, u"CMapManager::LoadWarpAttrData() error nSerialID=%d\n", id);
        return -1;
    }
    lastId = id;
    const int32_t region = WorldTables::Region();
    // Regions 0 to 2 take the name from column 2, all others from column 3.
    const int32_t stringId = cols[region >= 0 && region <= 2 ? 2 : 3].ToInt();
    auto* attr = new SWarpAttrData;
    attr->m_dwWarpID = uint32_t(id);
    if (WorldTables::GetStringText(stringId, attr->m_strName) != 0) {
        MapLog(LOG_ERROR, u"CMapManager::LoadWarpAttrData nIndex=%d\n", id);
        delete attr;
        return -1;
    }
    // String id 65535 stands for a warp without a name. It still has to pass the lookup above
    // before its text is discarded.
    if (stringId == 65535) attr->m_strName.Empty();
    SCarrierPointInfo* point = nullptr;
    // The layout of the row depends on whether the warp is a known carrier point: with one, column
    // 4 is the layer and column 5 the hidden flag; without one, column 4 is the hidden flag and no
    // layer is read.
    if (GetCarrierPointInfoByID(uint32_t(id), point) == 100) {
        attr->m_wLayer = uint16_t(cols[4].ToInt());
        attr->m_bHidden = ParseBoolString(cols[5]) ? 1 : 0;
    } else {
        MapLog(LOG_ERROR, u"CMapManager::LoadWarpAttrData WarpAttr 有 WarpID=%d, CarrierPointInfo 沒有\n", id);
        attr->m_bHidden = ParseBoolString(cols[4]) ? 1 : 0;
    }
    m_vecWarpAttr.PushBack(attr);
    return 0;
    K_GUARD_END(u"CMapManager::ProduceWarpAttr")
}

int CMapManager::GetWarpAttr(uint32_t warpId, SWarpAttrData*& out) {
    K_GUARD_BEGIN
    for (SWarpAttrData* attr : m_vecWarpAttr)
        if (attr && attr->m_dwWarpID == warpId) {
            out = attr;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CMapManager::GetWarpAttr")
}

void CMapManager::ClearWarpAttrData() { K_GUARD_BEGIN DeleteAll(m_vecWarpAttr);  K_GUARD_END(u"CMapManager::ClearWarpAttrData") }

// --- world-map paths ---------------------------------------------------------------------

int CMapManager::LoadWorldMapPathData() {
    K_GUARD_BEGIN
    CU16TableReader table(512);
    if (table.Open(kWorldMapPathPath) != 0) return -1;
    KBasicString cols[9];
    int32_t lastId = 0;
    for (;;) {
        const int rc = table.ReadLine(true);
        // A read result of 1 is the normal end of the table; other nonzero results are errors.
        if (rc == 1) return 0;
        if (rc != 0) return -1;
        if (table.LineLength() == 1) return 0;  // a line of one character ends the table
        const int count = table.Split(cols, 9);
        if (count != kWorldMapPathColumns) {
            MapLog(LOG_ERROR, u"CMapManager::LoadWorldMapPathData() Error!! nSize=%d, WORLDMAPPATHCOLSIZE=%d\n", count,
                   kWorldMapPathColumns);
            return -1;
        }
        if (ProduceWorldMapPath(cols, count, lastId) != 0) return -1;
    }
    K_GUARD_END(u"CMapManager::LoadWorldMapPathData")
}

int CMapManager::ProduceWorldMapPath(const KBasicString* cols, int, int32_t& lastId) {
    K_GUARD_BEGIN
    const int32_t serial = cols[0].ToInt();
    if (serial <= lastId) {
        // A repeated or falling id is a damaged table: the load fails.
        MapLog(LOG_ERROR, u"CMapManager::LoadWorldMapPathData() error nSerialID=%d\n", serial);
        return -1;
    }
    lastId = serial;
    KBasicString numbers[128];
    const int parts = KParseWideStringToToken(cols[4].c_str(), numbers, u',', 128);
    // A row without points is skipped and does not fail the load, but its id has already been
    // noted, so the next row must still be higher.
    if (parts == 0) return 0;
    if (parts % 2 != 0) {
        MapLog(LOG_ERROR, u"CMapManager::LoadWorldMapPathData() point count=%d is odd, nSerialID=%d\n", parts, serial);
        return -1;
    }
    auto* path = new SWorldMapPathData;
    path->m_dwWarpIDA = uint32_t(cols[2].ToInt());
    path->m_dwWarpIDB = uint32_t(cols[3].ToInt());
    // Coordinates come in pairs on a flat plane: "10,20,30,40" gives the points (10,20,0) and
    // (30,40,0).
    for (int i = 0; i + 1 < parts; i += 2)
        path->m_vecPoint.PushBack(KVector3(numbers[i].ToFloat(), numbers[i + 1].ToFloat(), 0.0f));
    // The scene path must exist before BuildScenePath, which does nothing without one.
    path->m_pScenePath = static_cast<KScenePath*>(KObject::CreateObject(u"KScenePath"));
    path->BuildScenePath();
    // The path is stored before its links are checked. If a check below fails, the vector already
    // owns it and ClearWorldMapPathData frees it.
    m_vecWorldMapPath.PushBack(path);
    SCarrierPointInfo* a = nullptr;
    SCarrierPointInfo* b = nullptr;
    if (GetCarrierPointInfoByID(path->m_dwWarpIDA, a) != 100) {
        MapLog(LOG_ERROR, u"CMapManager::LoadWorldMapPathData() GetCarrierPointInfoByID(%d) Error!!\n",
               int32_t(path->m_dwWarpIDA));
        return -1;
    }
    if (GetCarrierPointInfoByID(path->m_dwWarpIDB, b) != 100) {
        MapLog(LOG_ERROR, u"CMapManager::LoadWorldMapPathData() GetCarrierPointInfoByID(%d) Error!!\n",
               int32_t(path->m_dwWarpIDB));
        return -1;
    }
    // The link is checked from the B end: the target of B must be A. With A = 101 and B = 205,
    // point 205 has to name 101 as its target.
    if (b->m_dwTargetId != path->m_dwWarpIDA) {
        MapLog(LOG_ERROR, u"CMapManager::LoadWorldMapPathData() WarpID A(%d) <-> WarpID B[%d] Link error !!\n",
               int32_t(path->m_dwWarpIDA), int32_t(path->m_dwWarpIDB));
        return -1;
    }
    return 0;
    K_GUARD_END(u"CMapManager::ProduceWorldMapPath")
}

int CMapManager::IsWorldMapPathData(uint32_t carrierPointId) {
    K_GUARD_BEGIN
    for (SWorldMapPathData* path : m_vecWorldMapPath)
        if (path && (path->m_dwWarpIDA == carrierPointId || path->m_dwWarpIDB == carrierPointId)) return 1;
    return 0;
    K_GUARD_END(u"CMapManager::IsWorldMapPathData")
}

// Finds the path joining two warps in either direction. For a stored path from 101 to 205, asking
// for (101, 205) sets reverse to 0 and (205, 101) sets it to 1. With no match the result is null
// and reverse is not written.
SWorldMapPathData* CMapManager::GetWorldMapPathDataByID(uint32_t a, uint32_t b, int32_t& reverse) {
    K_GUARD_BEGIN
    for (SWorldMapPathData* path : m_vecWorldMapPath) {
        if (!path) continue;
        if (path->m_dwWarpIDA == a && path->m_dwWarpIDB == b) {
            reverse = 0;
            return path;
        }
        if (path->m_dwWarpIDB == a && path->m_dwWarpIDA == b) {
            reverse = 1;
            return path;
        }
    }
    return nullptr;
    K_GUARD_END(u"CMapManager::GetWorldMapPathDataByID")
}

void CMapManager::ClearWorldMapPathData() { K_GUARD_BEGIN DeleteAll(m_vecWorldMapPath);  K_GUARD_END(u"CMapManager::ClearWorldMapPathData") }

// Only the flag is dropped; the arrays stay until the next search rebuilds them.
void CMapManager::InvalidateWarpRoutes() { m_WarpRoutes.bBuilt = false; }

// The graph is rebuilt when the tables were reloaded or cleared, or when
// maps or carrier points were added to them since.
void CMapManager::BuildWarpRouteIndex() {
    K_GUARD_BEGIN
    SWarpRouteIndex& index = m_WarpRoutes;
    const void* maps = m_vecMapData.GetData();
    const void* points = m_CarrierPoint.m_vecRecords.GetData();
    const int32_t mapCount = m_vecMapData.Count();
    const int32_t pointCount = m_CarrierPoint.m_vecRecords.Count();
    // Address and count reveal a vector that grew or moved. A change inside an existing record
    // alters neither, so such a change needs InvalidateWarpRoutes.
    if (index.bBuilt && index.pMaps == maps && index.nMaps == mapCount && index.pPoints == points &&
        index.nPoints == pointCount)
        return;
    index.bBuilt = true;
    index.pMaps = maps;
    index.nMaps = mapCount;
    index.pPoints = points;
    index.nPoints = pointCount;
    // Groups: the records of one map id, numbered in the order the ids
    // first appear; their records in file order.
    std::unordered_map<uint32_t, int32_t> groupOf;
    groupOf.reserve(size_t(mapCount));
    index.vecRecordGroup.assign(size_t(mapCount), -1);
    std::vector<int32_t> groupSize;
    for (int32_t r = 0; r < mapCount; ++r) {
        const SMapData* map = m_vecMapData[r];
        if (!map) continue;
        // The current number of groups serves as the next group number, and emplace keeps the old
        // one if the id is already known. Map ids 10, 20, 10 get groups 0, 1, 0.
        const auto [it, added] = groupOf.emplace(map->m_dwMapID, int32_t(groupSize.size()));
        if (added) groupSize.push_back(0);
        index.vecRecordGroup[size_t(r)] = it->second;
        ++groupSize[size_t(it->second)];
    }
    const size_t groups = groupSize.size();
    index.vecGroupStart.assign(groups + 1, 0);
    // Running sums turn the sizes into ranges: group g owns the entries from start[g] up to, but
    // not including, start[g + 1]. Sizes 2 and 1 give starts 0, 2, 3. The extra last entry closes
    // the final group.
    for (size_t g = 0; g < groups; ++g) index.vecGroupStart[g + 1] = index.vecGroupStart[g] + groupSize[g];
    index.vecGroupRecord.assign(size_t(index.vecGroupStart[groups]), -1);
    // One write position per group, starting at the group's first entry; the closing entry is left
    // out. For map ids 10, 20, 10 the record list becomes 0, 2, 1.
    std::vector<int32_t> filled(index.vecGroupStart.begin(), index.vecGroupStart.end() - 1);
    for (int32_t r = 0; r < mapCount; ++r) {
        const int32_t g = index.vecRecordGroup[size_t(r)];
        if (g >= 0) index.vecGroupRecord[size_t(filled[size_t(g)]++)] = r;
    }
    index.vecGroupById.clear();
    index.vecGroupById.reserve(groupOf.size());
    for (const auto& [id, g] : groupOf) index.vecGroupById.push_back({id, g});
    // The hash map gives no order, and GroupOf needs the entries sorted by id for its binary
    // search.
    std::sort(index.vecGroupById.begin(), index.vecGroupById.end(),
              [](const SWarpRouteIndex::SGroupId& x, const SWarpRouteIndex::SGroupId& y) { return x.dwMapID < y.dwMapID; });
    // Steps: a record's carrier points in order, each with the group of the
    // map its target point is on; points without a known target or whose
    // target is on no listed map lead nowhere and are left out.
    index.vecStepStart.assign(size_t(mapCount) + 1, 0);
    index.vecStep.clear();
    for (int32_t r = 0; r < mapCount; ++r) {
        if (const SMapData* map = m_vecMapData[r]) {
            for (const SCarrierPointInfo* point : map->m_vecCarrierPoint) {
                if (!point) continue;
                const SCarrierPointInfo* target = m_CarrierPoint.GetCarrierPointInfo(point->m_dwTargetId);
                if (!target) continue;
                const auto to = groupOf.find(target->m_dwMapNo);
                if (to == groupOf.end()) continue;
                index.vecStep.push_back({point->m_dwPointId, to->second});
            }
        }
        // This is written for null records too, so their range of steps is empty and the ranges
        // after them stay right.
        index.vecStepStart[size_t(r) + 1] = int32_t(index.vecStep.size());
    }
    K_GUARD_END(u"CMapManager::BuildWarpRouteIndex")
}

// The lower bound is the first entry not below the id, so it must still be compared for equality.
// An id without a map record gives -1.
int32_t CMapManager::SWarpRouteIndex::GroupOf(uint32_t mapId) const {
    K_GUARD_BEGIN
    const auto it = std::lower_bound(vecGroupById.begin(), vecGroupById.end(), mapId,
                                     [](const SGroupId& entry, uint32_t id) { return entry.dwMapID < id; });
    return it != vecGroupById.end() && it->dwMapID == mapId ? it->nGroup : -1;
    K_GUARD_END(u"SWarpRouteIndex::GroupOf")
}

// Returns 1 and fills route with the carrier point ids to take, in walking order, or returns 0
// with an empty route if there is no way. Equal ids succeed with an empty route, even if no such
// map is loaded.
int CMapManager::SearchWarpRoute(uint32_t fromMapId, uint32_t toMapId, KVector<uint32_t>& route) {
    K_GUARD_BEGIN
    route.Resize(0);
    if (fromMapId == toMapId) return 1;
    BuildWarpRouteIndex();
    SWarpRouteIndex& index = m_WarpRoutes;
    const int32_t fromGroup = index.GroupOf(fromMapId);
    const int32_t toGroup = index.GroupOf(toMapId);
    if (fromGroup < 0 || toGroup < 0) return 0;
    // Breadth first over the records: every record of the starting map id
    // starts, in file order; a step enters the first record of its map id
    // not yet entered, so the records of a group are taken in file order
    // and a count per group is their mark.
    // Each record is queued at most once: the queue is a list with a head
    // and a tail.
    index.vecTaken.assign(index.vecGroupStart.size() - 1, 0);
    // Old contents may remain here, because a record's parent is written when it is queued and
    // read only after that. The starting records get no via, as the walk back stops at them.
    index.vecParent.resize(size_t(index.nMaps));
    index.vecVia.resize(size_t(index.nMaps));
    index.vecQueue.resize(size_t(index.nMaps));
    int32_t* const taken = index.vecTaken.data();
    int32_t* const parent = index.vecParent.data();
    uint32_t* const via = index.vecVia.data();
    int32_t* const queue = index.vecQueue.data();
    const int32_t* const groupStart = index.vecGroupStart.data();
    const int32_t* const groupRecord = index.vecGroupRecord.data();
    const int32_t* const recordGroup = index.vecRecordGroup.data();
    const int32_t* const stepStart = index.vecStepStart.data();
    const SWarpRouteIndex::SStep* const steps = index.vecStep.data();
    size_t tail = 0;
    for (int32_t k = groupStart[fromGroup]; k < groupStart[fromGroup + 1]; ++k) {
        const int32_t r = groupRecord[k];
        // A parent of -1 marks a starting record and ends the walk back along the route.
        parent[r] = -1;
        queue[tail++] = r;
    }
    // The whole starting group counts as entered, so a step leading back to the starting map is
    // ignored.
    taken[fromGroup] = groupStart[fromGroup + 1] - groupStart[fromGroup];
    for (size_t head = 0; head < tail; ++head) {
        const int32_t r = queue[head];
        // Records leave the queue in order of distance, so the first one on the target map gives a
        // route with the fewest steps.
        if (recordGroup[r] == toGroup) {
            int32_t count = 0;
            // The parents lead from the target back to the start, so the steps are counted first
            // and the route is then filled from its end. For start, x, y the count is 2: via[y]
            // goes to route[1] and via[x] to route[0].
            for (int32_t k = r; parent[k] >= 0; k = parent[k]) ++count;
            route.Resize(count);
            for (int32_t k = r; parent[k] >= 0; k = parent[k]) route[--count] = via[k];
            return 1;
        }
        for (int32_t s = stepStart[r]; s < stepStart[r + 1]; ++s) {
            const int32_t g = steps[s].nGroup;
            // The next record of the group not yet entered. With a group starting at 4 and holding
            // 2 records, taken = 1 gives slot 5; taken = 2 gives 6, where the next group starts,
            // so the step is skipped.
            const int32_t slot = groupStart[g] + taken[g];
            if (slot >= groupStart[g + 1]) continue;
            ++taken[g];
            const int32_t next = groupRecord[slot];
            parent[next] = r;
            via[next] = steps[s].dwPointId;
            queue[tail++] = next;
        }
    }
    return 0;
    K_GUARD_END(u"CMapManager::SearchWarpRoute")
}
