#pragma once
// KSceneMap: the 3-D pass of a level. Every frame, after the actors and the
// camera have ticked, GenerateSceneNode builds the visible lists from the
// level's octree (view distances, resource requests, the frustum, shadow
// requests, water actors, sort keys); RenderScene then draws the frame:
// water mirrors, clear, sky, terrain, the actors in their lists, shine and
// lens flare, glow, the post-UI emitters in two render textures, the user
// interface, the debug overlay and present.
//
// It also keeps the alpha and deferred lists that actors fill while they
// draw, and the registry of the level's live emitter actors by emitter id
// (filled by the emitter manager).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KHashMap.h"
#include "core/KVector.h"
#include "scene/KViewport.h"

class KActor;
struct SEngineSettings;
class KEmitterActor;
class KLevelBase;
class KOctree;
class KOctreeNode;
class KRenderTexture;
class KViewport;

class KSceneMap {
public:
    // One registered emitter: the actor (null once the slot was emptied)
    // and the settings given at registration.
    struct SEmitterSlot {
        KEmitterActor* m_pEmitter = nullptr;  // not owned
        int32_t m_bPostUI = 0;
        int32_t m_nSetting = 0;  // kept for the caller, never read here
        int32_t m_nLayer = 0;
    };
    // One entry of the opaque and post-render lists.
    struct SSortEntry {
        KActor* m_pActor = nullptr;  // not owned
        float m_fKey = 0.0f;
    };
    // Sort keys are De + 2 x radius + this, so every key is positive.
    static constexpr float kSortKeyOffset = 131072.0f;
    // Resources are released only this far beyond the view distance.
    static constexpr int32_t kReleaseBand = 50;
    // Pawn reflections fade between these squared distances from the main
    // player (60 and 80 units).
    static constexpr uint32_t kReflectFadeStart = 3600, kReflectFadeEnd = 6400;

    KSceneMap() = default;
    // Destroys the post-UI render textures still alive.
    ~KSceneMap();
    KSceneMap(const KSceneMap&) = delete;
    KSceneMap& operator=(const KSceneMap&) = delete;

    // Builds the frame's opaque, post-render and water lists from the octree
    // for the viewport. Nothing when the octree is not built.
    void GenerateSceneNode(KOctree* octree, KViewport* viewport);
    // Draws the frame of the level through its viewport; nothing without one.
    void RenderScene(KLevelBase* level);
    // The actor part of the main pass (and of the mirror pass through
    // m_bMirrorPass).
    void RenderActor(KLevelBase* level, KViewport* viewport, int32_t unused);
    // The actor part of one water mirror pass.
    void RenderWaterMirrorActor(KLevelBase* level, KViewport* viewport, const KVector<KActor*>& mirrorList);
    // Called first in the level's tick; the light fade is not built.
    void Tick(KLevelBase* level, double dt);

    // Puts the actor at the front of the alpha list (once per frame: an
    // actor already listed is not added again). Null is ignored.
    void ProcessAlphaActor(KActor* actor);
    // Empties the alpha list (at the start of a frame).
    void ClearAlphaActors() { m_vecpAlphaActor.Resize(0); }
    // Puts the actor at the front of the deferred list (translucent actors
    // the camera looks through). Null is ignored.
    void ProcessSkelActor(KActor* actor);

    // Registers an emitter under its own id (m_dwEmitterID) in the lowest
    // free slot. 0, or -1 for a null emitter.
    int RegEmitterActor(KEmitterActor* emitter, int32_t postUI, int32_t setting, int32_t layer);
    // Empties the emitter's slot, forgets its id and sets the emitter's id
    // to 0. 0, or -1 when null or not registered.
    int UnRegEmitterActor(KEmitterActor* emitter);
    // The registered emitter of an id, or null.
    KEmitterActor* GetEmitterActor(uint32_t id);

    // The two sorts: ascending (nearest first) and descending (farthest
    // first), both stable, so equal keys keep their list order.
    static void SortNearestFirst(std::vector<SSortEntry>& list);
    static void SortFarthestFirst(std::vector<SSortEntry>& list);
    // The alpha of a reflected pawn at squared distance q from the main
    // player: 255 below 60 units, fading to 0 at 80; -1 from 80 on (not
    // reflected).
    static int32_t ReflectionAlpha(uint32_t q, uint8_t alpha);
    // Where an actor's distance from the point (KActor::ComputeDistance)
    // lies against a view distance: -1 nearer, 1 at or beyond the view and
    // the release band, 0 between. The squared distance decides when it is
    // more than a part in 500 clear of either edge; nearer an edge, the
    // distance itself does.
    static int ViewBandSide(const KActor* actor, const KVector3& point, int32_t view);

    KLevelBase* m_pLevel = nullptr;  // owner, not owned
    KVector<KActor*> m_vecpAlphaActor;  // not owned
    KVector<KActor*> m_vecpSkelActor;   // the deferred list; not owned
    // Standard vectors: cleared without giving their storage back, so the
    // lists keep it from frame to frame.
    std::vector<SSortEntry> m_vecOpaque;
    std::vector<SSortEntry> m_vecPostRender;
    KVector<KActor*> m_vecpWaterActor;  // water actors with their mirror seen this frame
    KHashMap<uint32_t, uint16_t> m_hashEmitterSlot;  // emitter id -> slot
    KVector<SEmitterSlot> m_vecEmitterSlots;
    uint16_t m_wFirstFreeEmitterSlot = 0xFFFF;  // 0xFFFF: none free
    SViewportState m_SavedCamera;  // the camera kept over the post-UI pass
    int32_t m_bMirrorPass = 0;
    // While set, effects are not drawn unless they are always shown (the
    // full-screen mini-game windows and the player's death set it).
    int32_t m_bHideEmitter = 0;
    KRenderTexture* m_apPostUITexture[2] = {nullptr, nullptr};  // registry objects, destroyed with the map
    // The "!TestReleaseRes" switch of the game master: far actors keep their
    // resources while it is set.
    static int32_t s_bTestReleaseRes;

private:
    // One listed actor; kind is its GetClassKind.
    void WalkActor(KViewport* viewport, KActor* actor, int kind, const KVector3& centre, const KVector3& eye,
                   const SEngineSettings* engine, const KActor* player);
    // Queues the nodes the camera's cell test passes, then lists their actors.
    void CollectWalk(KOctree* octree, KViewport* viewport, bool steep);
    void RenderEmitters(KLevelBase* level, KViewport* viewport, void* lights);
    // Which of the two post-UI layers has a registered post-UI emitter.
    void PostUILayersInUse(bool (&layers)[2]) const;
    void RenderPostUIEmitters(KViewport* viewport, const bool (&layers)[2]);
    void EnsurePostUITextures(int32_t width, int32_t height, const bool (&layers)[2]);

    std::vector<KOctreeNode*> m_vecpWalkQueue;  // octree nodes of the running walk
    std::vector<KActor*> m_vecpWalkActor;       // their actors, in the walk's order
    std::vector<int> m_vecWalkKind;             // and those actors' class kinds
    // What the kept lists were collected for (compared byte for byte).
    struct SWalkKey {
        const KOctree* m_pOctree = nullptr;
        const KOctreeNode* m_pRoot = nullptr;
        uint64_t m_nFilingVersion = 0;
        float m_afCellTest[8] = {};  // the frustum's centre plane, centre and radius
        uint32_t m_bSteep = 0;
        uint32_t m_nPad = 0;
    };
    SWalkKey m_WalkKey;
    bool m_bWalkKept = false;
    int32_t m_nWalkMeshView = 0;   // the running walk's view distance of mesh actors
    int32_t m_nWalkActorView = 0;  // and of the other actors
    int32_t m_nShadowType = 0;
    KVector3 m_vShadowCentre;
    float m_fShadowHalf = 0.0f;
};
