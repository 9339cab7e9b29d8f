#pragma once
// Levels: a loaded map with its actors, terrain, weather and lights.
//
// The name and map number, the light and specular settings, the terrain,
// weather and sky, the actor lists, the frame tick and render, the map file
// (KLevelMap.cpp: load, save, scene keys, scene names) and the command
// hook; the scene map (scene/KSceneMap.h) draws what the level holds.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "actors/KActor.h"
#include "audio/KAudio.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "scene/KOctree.h"
#include "scene/KScenePath.h"
#include "scene/KTerrain.h"
#include "scene/KWeatherController.h"

class CCarrierPoint;
class CKArchive;
class CLightManager;
struct SCarrierPointInfo;
class KLensFlare;
class KProjector;
class KSceneMap;
class KShadowMap;
class KSkyBox;
class KViewport;
class KViewportBase;

class KLevelBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KLevelBase)
public:
    KLevelBase() = default;
    ~KLevelBase() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Creates the scene map and the light manager when they are missing.
    void Init() override;
    // Destroys the actors, then the scene map, the light manager, the
    // weather, lens flare, sky box, terrain, projector and shadow map (each
    // when alive), the carrier points and the object itself.
    void Destroy() override;

    // The frame tick (frame seconds) and render of the level; empty here.
    virtual int Tick(double seconds);
    virtual void Render();
    // Sets the level's camera (null: -1). 0.
    virtual int AddKViewport(KViewportBase* viewport);
    // Creates an actor of the class, names it "%s%d" from the class's spawn
    // counter, places it, gives it the next actor id, runs its property
    // steps, lists it and registers it. Null for a class that is not an actor.
    virtual KActor* SpawnKActor(KRuntimeClass* actorClass, const KVector3& position, const KRotation& rotation,
                                uint8_t reg, int32_t init, uint8_t network);
    // Pins and destroys the actor and unregisters it; it stays listed until
    // the next reorganise. Null: -1.
    virtual int DestroyKActor(KActor* actor);
    virtual int DestroyAllKActor();
    virtual int DestroyAllKNetworkSpawnActor();
    // Moves the actor and keeps its octree cell right; the actor's m_Pos.
    virtual KVector3* MoveKActorPos(KActor* actor, const KVector3& position);
    virtual KVector3* MoveKActorDelta(KActor* actor, const KVector3& offset);
    // A flat terrain of the size (the editor's new map). 0, -1 when the
    // terrain or the octree cannot be made.
    virtual int NewTerrain(const KBasicString& name, int32_t tileSize, int32_t width, int32_t height,
                           const KBasicString& elementName);
    // A new flat terrain from a height-map bitmap (reuse clear: a fresh
    // terrain; set: the heights onto the present one). 0, -1 without a
    // terrain or when the bitmap or its sizes are refused (the terrain is
    // then destroyed).
    virtual int NewTerrainFromHeightMap(const KBasicString& name, const KBasicString& bitmapPath, int32_t tileSize,
                                        float heightBase, float heightScale, const KBasicString& elementName,
                                        int32_t reuse);
    // Recreates the sky box, lens flare, projector and shadow map. 0.
    virtual int InitLevelActor();
    // Replaces the terrain with one read from a map file's terrain record:
    // destroys every actor, builds the octree for the size, reads the
    // record, then recreates the sky box, lens flare, projector and shadow
    // map. 0; -1 when the terrain or octree cannot be made or the record is
    // refused (the level is then without terrain).
    virtual int LoadTerrainData(CKArchive* archive, const KBasicString& name, int32_t width, int32_t height);
    // Loads the named map into this level, which must be the active one
    // (else -1 and a log line): the renderer's and resource manager's
    // caches are flushed, then LoadMapCallBack reads "..\Archives\Scenes\"
    // name ".kwsc", then the terrain reads the map's safe grid (none: no
    // safe area). 0, or the reader's error (the level keeps what was read).
    virtual int LoadMap(const KBasicString& name);
    // Writes the active level (this one) into the named map. With the build
    // flag the collision heights are probed again first. 0; 212 when the map
    // has a scene key and its key file is missing or read-only; -1 on an
    // inactive level, a bad name, no terrain (all before anything is
    // written) or a failed write. The previous map stays
    // as ".bak". After the map the terrain writes the server walkable map
    // (with the new scene key) and the safe grid, then the key file is
    // written. Tools build maps; the client never saves one.
    virtual int SaveMap(const KBasicString& name, int32_t buildCollisionMap);
    // The map file's reader and writer, run by the archive manager. The
    // reader fills the level being loaded; it checks every count against the
    // bytes left and fails (-1, an ERROR line naming the fault) at the first
    // short read, a refused string, an unknown or non-actor class, a
    // "MONSTER ERROR" name or a height count other than 0 or (W/4) x (H/4).
    // The writer writes the active level: -1 without terrain. Both hold the
    // carrier-point table (m_pCarrierPoint) over their actor pass; the
    // writer puts the map's carrier points in and writes the table back.
    static int LoadMapCallBack(CKArchive* archive);
    static int SaveMapCallBack(CKArchive* archive);
    // The scene key file "..\ArchivesKeys\Scenes\" name ".key" (four bytes).
    void SaveScenceKey(const KBasicString& name);
    // The stored key, 0 when it cannot be read.
    uint32_t GetScenceKey(const KBasicString& name);
    // 1 when the key file exists and is writable.
    int CheckScenceKeyAuthority(const KBasicString& name);
    // Every cell's collision height probed from above (0 and an ERROR line
    // for a cell nothing is under).
    void BuildCollisionHeightMap();
    // The level a map is being loaded into (set only while LoadMap runs).
    static KLevelBase* s_pLoadingLevel;
    // With the flag: into the octree, and a light into the light list while
    // it has room. Always: the actor's level becomes this one.
    virtual void RegKActor(KActor* actor, uint8_t reg);
    // Out of the octree and the light list; the actor stays listed. An actor
    // that is not listed is a programming error (fatal).
    virtual int UnRegKActor(KActor* actor);
    // Whether the level's active actor list holds the actor (what
    // UnRegKActor asks of it; a doll or a pawn on its way in is not listed).
    bool ListsKActor(KActor* actor) const;
    // Ray query (origin, direction; t counts direction lengths) over the
    // actors chosen by the mode (0 all, 1 standable, 2 camera, 3 class
    // query, 4 projectable) and the terrain: 1 with the nearest hit actor
    // (null for the terrain), distance, point and normal; 0 leaves them.
    virtual int CheckLevelIntersection(KActor** outActor, const KVector3& origin, const KVector3& direction,
                                       float& outDistance, KVector3& outPoint, float maxDistance, int32_t mode,
                                       KVector3& outNormal);
    // Straight down from the position over the standable actors of the
    // octree cells under it, then the terrain.
    virtual int CheckLevelIntersectionHeight(const KVector3& position, float& outDistance, KVector3& outPoint,
                                             float maxDistance, KVector3& outNormal);
    // The console's last resort: a command line the engine did not take.
    // 1 consumed, 0 not.
    virtual int Command(const KBasicString& line);

    // Resolves every trigger data's target among m_vecpTriggerActor by name;
    // entries without a match keep their target.
    void BuildTriggerRelative();
    // The level record: light style, specular switch and power, light
    // operation. 0; a short record on load: -1 with the fields unchanged.
    virtual int SaveLevelData(CKArchive* archive);
    virtual int LoadLevelData(CKArchive* archive);

    // The level's carrier-point records (one per carrier point actor it
    // loaded): appending hands the record to the level; deleting frees them
    // all and empties the list. 0.
    void AddCarrierPointInfo(SCarrierPointInfo* record);
    int DelAllCarrierPointInfo();
    // Night-light list, clock and current slot of the weather from the frame timer.
    void DigestWeatherData();
    // The lighting switch for the terrain and every listed actor.
    void SetLevelActorLightEnable(uint8_t enable);
    // The first listed actor of that name (destroyed ones too), or null.
    KActor* FindKActorByName(const KBasicString& name);
    // Copies the live actors into the other list and makes it current; the
    // dropped ones leave the octree and are unpinned.
    void ReOrganizeRemainKActor();
    KBasicString GetLevelName() const { return m_strLevelName; }
    // A copy of the current actor list.
    KVector<KActor*> GetActorList() const;
    // Appends to the current list without registering (null is ignored).
    void AddKActor(KActor* actor);
    // Removes the last occurrence from the current list; -1 when absent.
    int RemoveKActor(KActor* actor);
    // (W/2, H/2, 0) of the terrain's width W and height H: the offset
    // between map-corner and world coordinates (the world runs from -W/2 to
    // W/2). Zero without a terrain.
    KVector3 GetMapHalfSize() const;
    // The terrain's width and height: 1, or 0 (both untouched) without one.
    int GetMapSize(int32_t& width, int32_t& height) const;
    // The height of the collision map cell under the position into its z:
    // 1, or 0 (position unchanged) outside the stored heights.
    int GetCollisionMapZValue(KVector3& position);
    // The scene map's visible lists for the level's camera.
    void ComputeVisibleKActor(KViewportBase* viewport);

    static constexpr int kActorListCount = 2;
    // The process-wide actor id counter (the next id to give).
    static int32_t s_nNextActorId;
    // The point of the last successful ray test.
    static KVector3 s_vLastLevelHitPoint;

    KVector<KActor*> m_vecpKActor[kActorListCount];
    KVector<KActor*> m_vecpTriggerActor;
    uint32_t m_nSceneKey = 0;
    uint8_t m_bLevelLightEnable = 0;
    uint8_t m_bUseSpecularLight = 1;
    float m_fSpecularPower = 20.0f;
    int32_t m_nLightStyle = 1;      // 0 no light, 1 static scene light, 2 normal light
    int32_t m_nLightOperation = 4;  // 4, 5, 8, 9: how light maps and vertex colours combine
    int32_t m_nPlayerDistSq = 160000;
    KSceneMap* m_pSceneMap = nullptr;  // owned
    KAudio m_Audio;                    // constructed and destroyed with the level; unused
    KOctree m_Octree;                  // built from the terrain's sizes
    int32_t m_nActiveActorList = 0;
    KVector<KViewportBase*> m_vecpViewport;
    KBasicString m_strLevelName;
    int32_t m_nMapNo = 0;
    KTerrain* m_pTerrain = nullptr;          // null when the map has none
    KViewportBase* m_pViewport = nullptr;    // the level's camera
    int32_t m_bMapLoaded = 0;
    CLightManager* m_pLightManager = nullptr;  // owned
    KWeatherController* m_pWeatherController = nullptr;
    KSkyBox* m_pSkyBox = nullptr;
    KLensFlare* m_pLensFlare = nullptr;
    KProjector* m_pProjector = nullptr;
    KShadowMap* m_pShadowMap = nullptr;
    KVector<int32_t> m_vecnCollisionHeight;  // one height per 4 x 4 cell, row by row
    int32_t m_bBuildCollisionMap = 0;  // the build flag of the running SaveMap
    CCarrierPoint* m_pCarrierPoint = nullptr;  // the carrier-point table while a map is read or written
    KVector<SCarrierPointInfo*> m_vecpCarrierPointInfo;  // owned
    int32_t m_nActorViewDistMin = 250, m_nActorViewDistMax = 400;
    int32_t m_nMeshViewDistMin = 850, m_nMeshViewDistMax = 1700;
    // Bumped by every change of the actor list (spawn, append, removal, a
    // reorganisation that drops entries): the ray walk numbers the list
    // again when it differs from the number it numbered at.
    uint32_t m_nActorListVersion = 0;

private:
    // Numbers the current list into the actors' list slots when it changed
    // since the last numbering; true when the ray walk may use them (no
    // actor listed twice, every filed listed actor filed in this octree).
    bool NumberActorList();

    uint32_t m_nNumberedListVersion = 0;
    bool m_bListNumbered = false;
    bool m_bListWalkable = false;
    std::vector<KActor*> m_vecpRayActor;  // scratch of the ray walk
    std::vector<int32_t> m_vecnRaySlot;
};

class KLevel : public KLevelBase {
    DECLARE_KRUNTIME_CLASS(KLevel)
public:
    void class_PropertiesSetup() override;
    void Destroy() override { KLevelBase::Destroy(); }
    // Nothing without a camera; else the scene map, the weather, every live
    // actor with its tick flag (actors spawned meanwhile included), the
    // camera and its frustum, and the visible lists. 0.
    int Tick(double seconds) override;
    // Nothing until a camera was added (AddKViewport); then the level's
    // camera becomes the engine's current viewport and the scene map draws
    // the frame through it (KSceneMap::RenderScene).
    void Render() override;

    // Actors ticked by the last Tick (those whose class has no work of a
    // frame are not counted).
    static int32_t s_nTickedActorCount;

private:
    // The actors' part of Tick.
    void TickActors(double seconds);
    // Whether the kept slots still describe the current list.
    bool TickListKept() const;

    // The list slots of the live actors with work of a frame, in list
    // order, and the list they were taken from.
    std::vector<int32_t> m_vecnTickSlot;
    bool m_bTickListKept = false;
    uint32_t m_nTickListVersion = 0;
    int32_t m_nTickListActive = 0;
    int32_t m_nTickListCount = 0;
    const KActor* const* m_pTickListData = nullptr;
};

// The change callbacks of the level's reflected members: the lighting
// switch again with the active level's switch, the renderer's specular
// power, and the terrain sections' light maps combined again.
void UseLightCallBackFunction(KObject* level);
void SetSpecularPowerCallBackFunction(KObject* level);
void SetLightOperationCallBackFunction(KObject* level);

// The engine's occlusion stamp: the camera ray of a frame marks the meshes
// in its way with it; a mesh whose stamp is old fades back in.
extern int32_t g_nOcclusionStamp;

// The shown level (set when the engine activates a level).
extern KLevel* g_pActiveLevel;

// Scene names "S%3dR%3d" (S, three digits, R, three digits) and map numbers
// S x 10000 + R x 10. A name of another form is refused: -1 and a log line.
int32_t TransMapNoBy1(const char* name);
int32_t TransMapNoBy2(const KBasicString& name);
// The scene name of a map number; empty (and a log line) for a number
// outside 0 to 9,999,999.
KBasicString TransMapNoByMapID(int32_t mapNo);
