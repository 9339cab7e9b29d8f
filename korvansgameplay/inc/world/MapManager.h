#pragma once
// CMapManager: everything the client knows about maps. One record per map
// (SMapData) from the map table, the instance table, the world map, the
// carrier (teleport) points with their warp attributes and world-map paths,
// and the team-search options. Init loads them in a fixed order; a table
// that does not load makes Init fail with the line of its step. Look-ups
// answer the first record of an id; records stay valid until Destroy.
//
// Registered at start-up with (1, MANAGER_TICK_1S, 4): initialised, ticked
// every 4 s; the logout state destroys it and registers a new one.
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "base/MapMarkWindowHooks.h"
#include "base/MapRecords.h"
#include "scene/KCarrierPoint.h"

class KActor;
class KScenePath;
class KWindowBase;
struct SMapInstanceInfo;

struct STeamSearchOption {
    int32_t m_nKind = 0;
    int32_t m_nNumber = 0;
    int32_t m_nStringID = 0;
    int32_t m_nValue = 0;
    int32_t m_nEnabled = 0;
};

class CMapManager : public CManagerBase, public KSingleton<CMapManager> {
    friend class KSingleton<CMapManager>;

public:
    static constexpr const char16_t* kMapInfoPath = u"..\\RiriData\\Common2\\MapInfo.KDat";
    static constexpr const char16_t* kInstancePath = u"..\\RiriData\\Common2\\MapInstanceInfo.KDat";
    static constexpr const char16_t* kWorldMapPath = u"..\\RiriData\\ClientSide1\\WorldMap.KDat";
    static constexpr const char16_t* kWorldMapPathPath = u"..\\RiriData\\ClientSide1\\WorldMapPath.KDat";
    static constexpr const char16_t* kWarpAttrPath = u"..\\RiriData\\ClientSide1\\WarpAttr.KDat";
    static constexpr const char16_t* kTeamSearchPath = u"..\\RiriData\\ClientSide1\\TeamSearchOption.KDat";
    static constexpr int kMapColumns = 56;
    static constexpr int kInstanceColumns = 26;
    static constexpr int kWorldMapColumns = 40;
    static constexpr int kWorldMapPathColumns = 5;
    static constexpr int kWarpAttrColumns = 6;
    static constexpr int kTeamSearchColumns = 31;
    static constexpr int kCarrierPointColumns = 13;

    // Empties every table, then deletes the manager (a later Instance()
    // makes a new, empty one).
    void Destroy() override;
    // Loads the seven tables in order: 0, or -1 at the first that fails.
    int Init() override;
    // The icon types in the order the minimap and the large map draw them.
    const KVector<int32_t>& GetMarkDrawOrder() const { return m_vecMarkOrder; }
    // Every 4 s: the map marks' tick, then the team signs' map positions.
    void Tick(double dt, int32_t) override;

    // --- maps ---
    int LoadMapData();
    int ParseStringData_BitField(SMapData* map, const KBasicString& text);
    void ClearMapData();
    int GetMapDataByIDNum(uint32_t mapId, SMapData*& out);
    int GetMapDataByIDStr(const KBasicString& mapId, SMapData*& out);
    // The scene name of a map id; empty (logged) for an id past 9,999,999.
    static KBasicString TransMapIDToSceneName(uint32_t mapId);
    // "S%3dR%3d": first × 10000 + second × 10; a part that does not match
    // counts as 0; a name of 31 or more characters gives 0.
    static uint32_t TransSceneNameToMapID(const char16_t* sceneName);
    // Corner-based position to centre-based, by the active level's terrain.
    static void TransToMapCenterPos(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
    static void TransToMapCenterPos(float x, float y, float& outX, float& outY);

    // --- carrier points, warp attributes, world-map paths ---
    int InitCarrierPointData();
    // 100 and the record, or 101.
    int GetCarrierPointInfoByID(uint32_t id, SCarrierPointInfo*& out);
    int CheckIsOnShelfByToCarrierID(int32_t carrierPointId);
    int LoadWarpAttrData();
    int GetWarpAttr(uint32_t warpId, SWarpAttrData*& out);
    int LoadWorldMapPathData();
    int IsWorldMapPathData(uint32_t carrierPointId);
    SWorldMapPathData* GetWorldMapPathDataByID(uint32_t a, uint32_t b, int32_t& reverse);
    // 1 and the carrier points to walk through, or 0 when the target map
    // cannot be reached. Breadth first from every record of the first map
    // id: the route has the fewest warps, and of equal ones the first found
    // by the records' file order and their points' order. The search runs
    // on a graph of the tables built by the first search after they change
    // (the loads and clears here, or records added to either list).
    int SearchWarpRoute(uint32_t fromMapId, uint32_t toMapId, KVector<uint32_t>& route);
    // The next route search rebuilds its graph: for code that changes a
    // record's carrier points or targets in place.
    void InvalidateWarpRoutes();
    void ClearCarrierPointData();
    void ClearWarpAttrData();
    void ClearWorldMapPathData();

    // --- instances ---
    int LoadInstanceInfoData();
    int LoadInstanceInfoExtendData();
    int GetParserToken(SMapInstanceInfo* info, int32_t extension);
    int ParserDNAInstanceDate(SMapInstanceInfo* info, const KBasicString& text);
    void ClearDNAInstanceDate(SMapInstanceInfo* info);
    int GetInstanceInfoByInstanceID(int32_t id, SMapInstanceInfo*& out);
    void ClearInstanceInfoData();

    // --- world map, team search, battleground maps ---
    int LoadWorldMapData();
    int LoadTeamSearchOptionData();
    int GetWorldMapDataByID(int32_t sceneId, SWorldMapL1Data*& area, SWorldMapL2Data*& entry);
    void GetTeamSearchOptionData(int32_t kind, KVector<STeamSearchOption*>& out);
    int GetBattleGroundMapSize(KWindowBase* window);
    int GetBattleGroundMapScale(const KBasicString& picture, int32_t x, int32_t y, float& outX, float& outY);
    void ClearWorldMapData();
    void ClearTeamSearchOptionData();
    // Whether a picture resource exists (the regional world-map pictures
    // ask); the resource manager's answer, replaceable for tests.
    using FResourceExists = bool (*)(const KBasicString& package, const KBasicString& object);
    static FResourceExists s_pfnResourceExists;

    // ---- map marks (MapManager_Marks.cpp) ----
    // One pawn still waiting for its mark: the object id's halves, the icon
    // type and the index (NPC id, -1 for players, interactive-actor id).
    struct SPendingPawnMark {
        uint32_t dwIDLow = 0;
        uint32_t dwIDHigh = 0;
        int32_t nIconType = 0;
        int32_t nIndex = -1;
        bool operator==(const SPendingPawnMark&) const = default;
    };
    // Queues the actor's mark by its kind (nothing is drawn until the tick).
    void UpdateMap_AddPawn(KActor* actor);
    // The windows drop the pawn's marks; its first queued entry goes.
    void UpdateMap_DelPawn(KActor* pawn);
    void UpdateMap_DelInteractiveActor(KActor* actor);
    void UpdateMap_PawnPos(KActor* pawn);
    // Rebuilds the map windows for the current map.
    void UpdateMap_Reload();
    void SetVisited(uint32_t mapId);
    void UpdateVisited(uint32_t mapId);
    // The marks' tick: queued actors that are found and loaded get their
    // marks; actors gone leave the queue; loading ones stay. 0.
    int TickMarks(double dt);
    std::vector<SPendingPawnMark> m_vecPendingMark;
    // Marks handed to the map windows (object id, icon type), newest last;
    // the map windows keep their own lists.
    std::vector<SPendingPawnMark> m_vecPlacedMark;
    std::vector<uint8_t> m_vecMarkKeep;  // the tick's per-entry decisions (reused)
    // The pawn's marks (on every map window that exists; a crystal's
    // flashing spot too) and its first queued entry leave.
    void DropMarks(uint64_t id, int32_t flashMark);
    // Hands a loaded actor's mark to the given map windows (null: not in
    // the layout).
    void PlaceMark(const SPendingPawnMark& mark, KActor* actor, const SMapMarkWindowHooks::SWindowSet& windows);
    // The circle's and the flashing spot's pictures (and blink mode) by
    // their type; an index outside the list logs and changes nothing.
    static void RefreshCircleIcon2(std::vector<SCIRCLEICON2>& circles, uint16_t index);
    static void RefreshFlashIcon2(std::vector<SFLASHICON2>& flashes, uint16_t index);
    // Size and picture answers of the icon types (0, -1 for another type).
    static int GetPawnMarkSizeByType(int32_t iconType, int32_t& width, int32_t& height);
    // The same for an object's mark (kinds 16 and 2048 ask for the object),
    // and a mark's picture by its kind (the map windows answer both,
    // base/MapMarkWindowHooks.h).
    static int GetPawnMarkSize(int32_t iconType, uint64_t uid, int32_t& width, int32_t& height);
    // An NPC's mark by its kind and NPC id (a boss on the large map is larger).
    static int GetNPCPawnMarkSize(int32_t iconType, int32_t& width, int32_t& height, int32_t npcId);
    static int RefreshSymbolIcon2(SPAWNICON2& icon);
    static const char16_t* GetSymbolPicture(int32_t iconType, int32_t region, int32_t chinaMissionMark);
    static int GetCircleMarkSize(int32_t iconType, int32_t& width, int32_t& height);
    static int GetFlashMarkSize(int32_t iconType, int32_t& width, int32_t& height);
    // The main player's current map (the map of its spawn or last warp).
    void SetCurrentMapID(uint32_t mapId) { m_dwSpawnMapID = mapId; }
    uint32_t GetCurrentMapID() const { return m_dwSpawnMapID; }
    uint32_t m_dwSpawnMapID = 0;
    KVector<SMapData*> m_vecMapData;
    KVector<SWorldMapL1Data*> m_vecWorldMap;
    KVector<SWorldMapPathData*> m_vecWorldMapPath;
    KVector<int32_t> m_vecMarkOrder;
    KVector<SMapInstanceInfo*> m_vecInstance;
    KVector<SWarpAttrData*> m_vecWarpAttr;
    KVector<STeamSearchOption*> m_vecTeamSearchOption;
    // The carrier-point table and its records in file order (owned by it).
    CCarrierPoint m_CarrierPoint;

private:
    CMapManager() = default;
    ~CMapManager() override;

    int ProduceMapData(const KBasicString* cols);
    int ProduceWarpAttr(const KBasicString* cols, int32_t& lastId);
    int ProduceWorldMapPath(const KBasicString* cols, int count, int32_t& lastId);
    int ProduceWorldMap(const KBasicString* cols, int32_t& lastId);
    void ResolveRegionalPicture(SWorldMapL1Data* area, const KBasicString& picture);
    void FillMarkOrder();
    void ClearAll();

    const KBasicString* m_pCurCols = nullptr;  // the row GetParserToken reads

    // The route search's graph over m_vecMapData's indices (records), with
    // the search's reused work lists. Ids only: a stale graph never points
    // at a freed record.
    struct SWarpRouteIndex {
        struct SGroupId {
            uint32_t dwMapID;
            int32_t nGroup;
        };
        struct SStep {
            uint32_t dwPointId;  // the carrier point walked through
            int32_t nGroup;      // the map id it leads to
        };
        // The group of a map id, or -1.
        int32_t GroupOf(uint32_t mapId) const;
        bool bBuilt = false;
        const void* pMaps = nullptr;  // the lists the graph was built from
        int32_t nMaps = 0;
        const void* pPoints = nullptr;
        int32_t nPoints = 0;
        std::vector<SGroupId> vecGroupById;   // sorted by map id
        std::vector<int32_t> vecRecordGroup;  // per record; -1 for a null one
        std::vector<int32_t> vecGroupStart;   // group g: vecGroupRecord[start[g], start[g + 1])
        std::vector<int32_t> vecGroupRecord;  // records by group, file order within one
        std::vector<int32_t> vecStepStart;    // record r: vecStep[start[r], start[r + 1])
        std::vector<SStep> vecStep;
        std::vector<int32_t> vecTaken;        // per group: records entered so far
        std::vector<int32_t> vecParent;       // per record: the record it was entered from
        std::vector<uint32_t> vecVia;         // per record: the point it was entered by
        std::vector<int32_t> vecQueue;
    };
    void BuildWarpRouteIndex();
    SWarpRouteIndex m_WarpRoutes;
};
