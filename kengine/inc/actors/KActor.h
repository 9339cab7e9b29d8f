#pragma once
// KActor: the base of every object placed in a level: mesh and skeletal
// actors, lights, emitters, trigger actors, carrier points, scene paths and
// the camera viewports.
//
// It holds the placement (position, rotation, scale and the four matrices),
// the collision box (KOBB) with its world centre and bounding radius, the
// level and octree filing, the switches the renderers and the scene map
// read, the trigger data it owns and the timed tint colour. Each actor
// class writes and reads its own part of the level actor record; a class
// calls its direct base's SaveActorProperties / LoadActorProperties first
// and then handles its own fields, so a record is the KActor part followed
// by each class's part, base first.
//
// Colours (m_BlendColor, m_MarkColor and the blend ends) are four bytes in
// memory order alpha, red, green, blue, held as one little-endian uint32
// (alpha in the low byte).
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KOBB.h"
#include "core/KObject.h"
#include "core/KVector.h"

struct KFormattedTextData;
class CKArchive;
class KLevelBase;
class KLight;
class KMeshActor;
class KOctreeNode;
class KTriggerActorData;
class KViewport;
struct CKBox;

class KActor : public KObject {
    DECLARE_KRUNTIME_CLASS(KActor)
public:
    static constexpr uint32_t kActorKind = 0x10000000u;
    // Colours as 4 bytes alpha, red, green, blue in memory order.
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultMarkColor = 0x6E6464FFu;  // alpha 255, red 100, green 100, blue 110
    static constexpr uint32_t kOpaqueBlack = 0x000000FFu;       // alpha 255, no red, green or blue

    // An actor colour (alpha in the low byte) as the renderer's colour record.
    static constexpr KColor ColorOf(uint32_t color) {
        return KColor(uint8_t(color & 0xFFu), uint8_t((color >> 8) & 0xFFu), uint8_t((color >> 16) & 0xFFu),
                      uint8_t(color >> 24));
    }

    KActor() = default;
    // Actors start on a cache line: what the level's frame reads of each
    // (the fields below the class header, up to m_fCameraDistance) then
    // lies in one line instead of two. The type keeps its usual alignment.
    static constexpr size_t kObjectAlignment = 64;
    static void* operator new(size_t size) { return ::operator new(size, std::align_val_t(kObjectAlignment)); }
    static void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
        return ::operator new(size, std::align_val_t(kObjectAlignment), tag);
    }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept { ::operator delete(p, std::align_val_t(kObjectAlignment)); }
    static void operator delete(void* p, const std::nothrow_t&) noexcept {
        ::operator delete(p, std::align_val_t(kObjectAlignment));
    }
    static void operator delete(void*, void*) noexcept {}
    // Frees the buffers; the trigger data objects are destroyed by Destroy.
    // An actor deleted while still filed in a level's octree (the object
    // system's shutdown deletes in creation order) takes itself out first.
    ~KActor() noexcept(false) override;

    // ---- KObject's operations ----
    void class_PropertiesSetup() override;
    int GetClassKind() override { return 0; }
    // Destroys the live trigger data and empties the list; an actor that
    // belongs to no level is unpinned so that the sweep may free it (a
    // level's reorganise unpins its own).
    void Destroy() override;

    // ---- the actor's virtual operations, in slot order ----
    // Whether level ray tests of the query mode consider the actor.
    virtual int IsIntersectable() { return 0; }
    virtual uint32_t GetActorKind() { return kActorKind; }
    virtual void* GetExtraData(int32_t a, int32_t b, int32_t c) { return nullptr; }
    // The actor's work of a frame. A class with work overrides it and never
    // calls this one: it marks the actor as having none (m_bNoOwnTick), and
    // the level stops calling it for that actor. Written once: a caller
    // that ticks every actor does not dirty their memory each frame.
    virtual void Tick(double dt) {
        if (!m_bNoOwnTick) m_bNoOwnTick = 1;
    }
    // The world matrix, then no lights selected.
    virtual void InitProperties();
    // The default collision box: radius 10, half height 10.
    virtual void SetupProperties();
    virtual int Render(KViewport* viewport, void* lights, int32_t pass) { return 0; }
    virtual int PostRender(KViewport* viewport, void* lights) { return 0; }
    // Moves the actor (matrix and world centre); the octree is not touched:
    // inside a level moves go through the level's MoveKActorPos.
    virtual void SetPosition(const KVector3& position);
    // Turns the actor and its box; re-files it when its world centre moved.
    virtual void SetRotation(const KRotation& rotation);
    // Scales the actor and its box by new / old (the old scale must have no
    // zero component); re-files it when it is in its level's octree.
    virtual void SetScale(const KVector3& scale);
    virtual void SetScaleRatio(const KVector3& ratio);
    // Scales the box's half extents and local centre by the ratio.
    virtual void OnSetScale(const KVector3& ratio);
    virtual int DirectQueryResource() { return 0; }
    // The resource calls of a class without resources: each marks, once,
    // that the class's own call does nothing (release, query) or always
    // holds (possess), in m_byNoResourceWork, and the scene map's walk then
    // leaves that call out for the actor. So an override never calls these:
    // its own work would be left out from then on.
    virtual void ReleaseResource() {
        if (!(m_byNoResourceWork & kNoReleaseWork)) m_byNoResourceWork |= kNoReleaseWork;
    }
    virtual void QueryResource() {
        if (!(m_byNoResourceWork & kNoQueryWork)) m_byNoResourceWork |= kNoQueryWork;
    }
    virtual int PossessResource() {
        if (!(m_byNoResourceWork & kAlwaysPossessed)) m_byNoResourceWork |= kAlwaysPossessed;
        return 1;
    }
    virtual void OnChangeLevel() {}
    // Ray (t counts direction lengths) against the collision box: 1 with
    // the estimated distance, the point and the normal (0, 0, 1); 0 writes
    // nothing. maxDistance and mode serve the classes with triangle tests.
    virtual int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                               KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal);
    virtual void ComputeCurrentWorldMatrix();
    // Lights and emitters switch themselves; nothing for a plain actor.
    virtual void SetEnable(uint8_t enable) {}
    // The actor's part of its level record from m_ActorName on (the level
    // reads the position, rotation and in-octree byte itself). 0, or -1
    // (logged) on a short record, a refused name or a target count the
    // record cannot hold; the actor keeps what was read before the fault.
    virtual int LoadActorProperties(CKArchive* archive);
    // The whole KActor part. 0, or -1 without an archive.
    virtual int SaveActorProperties(CKArchive* archive);
    // The running number the level gives an actor it spawns; the audio
    // manager keeps it as the owner tag of the actor's sounds.
    virtual void SetSerialNumber(int32_t serialNumber) { m_nSerialNumber = serialNumber; }
    virtual void SetHide(int32_t hide) { m_bHide = hide; }
    // A moving actor's box starts, stops or goes on overlapping the box of
    // another actor (the octree's pawn placement, while GetActorFlag answers
    // non-zero).
    virtual void OnTouch(KActor* other) {}
    virtual void LeaveTouch(KActor* other) {}
    virtual void OnStayTouch(KActor* other) {}
    virtual void EraseEmitter(KActor* emitter) {}
    // The mesh actors a projected texture is laid on for this actor (a
    // furniture piece's part meshes or its single mesh); none by default.
    virtual void GetProjectMeshes(KVector<KMeshActor*>& out) { (void)out; }
    // Draws the actor's shadow shape for the shadow map (which has set the
    // light's view); nothing by default, skeletal actors draw themselves.
    virtual void ShadowRender(KViewport* viewport) { (void)viewport; }
    // The touch-detection flag: stores 1 for a non-zero argument, else 0.
    virtual void SetActorFlag(int32_t on) { m_bActorFlag = on ? 1 : 0; }
    virtual uint8_t GetActorFlag() { return m_bActorFlag; }
    // The actor's tip (the tip manager's game-object form): 0 with data, 1
    // for no tip. The base has none.
    virtual int QueryTipData(KActor* actor, KFormattedTextData** data, int32_t* startMode, int32_t* direction) {
        return 1;
    }
    virtual void OnEvent(int32_t event) {}

    // ---- non-virtual operations ----
    void SetActorName(const KBasicString& name) { m_ActorName = name; }
    // The name a new actor of the class gets: the class name followed by
    // the class's spawn counter ("%s%d"), which moves on by one.
    static KBasicString NextDefaultName(KRuntimeClass* actorClass);
    // 0 to 3; anything else becomes 3.
    void SetRenderOrder(int32_t order) { m_nRenderOrder = (order >= 0 && order <= 3) ? order : 3; }
    int32_t GetRenderOrder() const { return m_nRenderOrder; }
    // The tint switch, and the tint: each of red, green and blue moved from
    // the colour towards 255 by 1 - weight, alpha weight x 255 (truncated).
    void SetBlendColor(uint8_t enable, uint32_t color, float weight);
    void ClearDisplayMark() { m_bDisplayMark = 0; }

    // Collision box from an axis-aligned box (m_vCornerA minimum, m_vCornerB
    // maximum) in the actor's own units.
    void SetBoundingBox(const CKBox& box);
    // Box of half sizes (radius, radius, halfHeight) standing on the position.
    void SetupCollectionData(float radius, float halfHeight);
    // Box of the half sizes with the local centre given.
    void SetupCollectionData(float halfY, float halfHeight, float halfX, float centreX, float centreY,
                             float centreZ);
    // Matrix, box orientation and world centre again; files the actor in its
    // level's octree (when it is not filed). The octree's answer, 0 without
    // a level.
    int UpdatepCollectionData();
    // Out of the level's octree; 0 without a level.
    int OctreeDelActor();
    void UpdateWorldCenter();
    void UpdateWorldCenterAt(const KVector3& position);
    int IsIntersectingtoBoundingBox(const KVector3& origin, const KVector3& direction, float& outDistance);
    // Squared distance from the world centre, truncated to int32 and held at
    // INT32_MAX for points too far to count. Inline: the scene walk asks
    // every listed actor twice a frame.
    int32_t ComputeDistanceSquared(const KVector3& point) const {
        return SaturatingTrunc((m_vWorldCenter - point).LengthSquared());
    }
    // Distance less the bounding radius, truncated (negative inside).
    int32_t ComputeDistance(const KVector3& point) const {
        const float squared = float(ComputeDistanceSquared(point));
        return SaturatingTrunc(FastSqrt(squared) - m_fBoundingRadius);
    }
    // A float truncated towards zero into int32, held at the ends: INT32_MAX
    // for values too large and for NaN, INT32_MIN for values too small.
    static int32_t SaturatingTrunc(float v) {
        if (!(v < 2147483520.0f)) return v != v || v > 0.0f ? INT32_MAX : INT32_MIN;
        if (v <= -2147483648.0f) return INT32_MIN;
        return int32_t(v);
    }
    // Picks the sun lights and the nearest in-reach lights, at most 8 (ties
    // keep the list order).
    void UpdateLight(const KVector<KLight*>& lights);
    // Blends m_BlendColor from its current value to the colour over the
    // seconds (frame timer); a running blend is kept unless forced; 0
    // seconds or less starts nothing.
    void SetBlendColorInTime(uint32_t color, float seconds, int32_t force);
    // Advances the running blend (the renderers call it every frame).
    void CalculateBlendColorInTime();
    // Drops the actor onto the ground or the stand-on surface below a point
    // 20 above the level's collision-map height. Without a level, or off the
    // map, a warning is logged and the actor stays. The drop reaches at
    // most height below that point (1000 for the usual drop; a warp onto a
    // new map reaches 5000).
    void FallingDown(float height = 1000.0f);
    // The box's 12 edges, the bounding sphere and the view-distance rings.
    void DrawBoundingBox(KViewport* viewport);

    // Change callbacks registered with the reflected properties; the
    // property editors of tools run them, the game never does.
    static void PreCallBackFunction(KObject* object);
    static void PostCallBackFunction(KObject* object);
    static void PreSetScaleCallBackFunction(KObject* object);
    static void PostSetScaleCallBackFunction(KObject* object);
    static void PostStandCallBackFunction(KObject* object);
    // Sets m_bCanbeStand; a filed actor's octree cell learns of it (the
    // ground query reads the cell's own list of standable actors). Every
    // change of the flag goes through here once the actor may be filed.
    void SetCanbeStand(uint8_t stand);
    static KVector3 s_vKeptScale;  // the scale kept by PreSetScaleCallBackFunction

    // What the level's frame reads of every actor (the scene map's walk,
    // the ray tests) comes first, so that it shares the object's first
    // cache line with the class header. The level and the place follow at
    // once: every server message about an object reads them (and the
    // octree cell beside them), so with hundreds of objects in the world
    // they cost one line more, not lines of their own.
    uint8_t m_bSceneVisible = 1;
    uint8_t m_bIsEnvObj = 0;
    uint8_t m_bEnableVisableDist = 0;
    uint8_t m_bCanbeStand = 0;  // written through SetCanbeStand
    uint8_t m_bIsPostRender = 0;
    uint8_t m_bInOctree = 0;  // held by a cell of the level's octree
    uint8_t m_bIntersectable = 1;
    uint8_t m_bCollisionWithCamera = 0;
    float m_fVisableDist = 0.0f;
    KVector3 m_vWorldCenter;  // the box's world centre: distances, lights, views, octree filing
    float m_fBoundingRadius = 0.0f;
    // Written by the scene map's walk: distance from the eye plus the
    // bounding radius, and (carrier points) whether the actor lies behind
    // the camera's visible centre.
    float m_fCameraDistance = 0.0f;
    uint8_t m_bBehindCamera = 0;
    uint8_t m_bCanbeProject = 0;
    // Set by KActor::Tick: the actor's class has no work of a frame. It
    // stays set, since an object's class never changes.
    uint8_t m_bNoOwnTick = 0;
    // Set by KActor's own resource calls (the bits below): which of them the
    // actor's class leaves as they are. It stays set, as m_bNoOwnTick does.
    static constexpr uint8_t kNoReleaseWork = 1;
    static constexpr uint8_t kNoQueryWork = 2;
    static constexpr uint8_t kAlwaysPossessed = 4;
    uint8_t m_byNoResourceWork = 0;
    // The tick flag: while it is clear the level's frame passes the actor
    // by (it stays listed, drawn and hit-tested). Set from construction.
    uint8_t m_bTickEnable = 1;
    KLevelBase* m_pLevel = nullptr;  // set by the level's RegKActor, cleared by UnRegKActor
    KVector3 m_Pos;                  // world position
    // Where the actor stood in its level's actor list when it was last
    // filed there (spawned, appended, kept by a reorganise), found there
    // (UnRegKActor) or numbered (KLevelBase::CheckLevelIntersection); a
    // hint, checked against the list before each use.
    int32_t m_nListSlot = -1;
    KOctreeNode* m_pOctreeCell = nullptr;
    KOBB m_OBB;
    KRotation m_Rot;  // roll, pitch, yaw in 16-bit angle units
    KVector3 m_vScaleSize{1.0f, 1.0f, 1.0f};
    KMatrix m_matWorld;        // m_matScale x m_matRotation x m_matTranslation
    KMatrix m_matScale;
    KMatrix m_matTranslation;
    KRotationMatrix m_matRotation{KRotation{}};
    KVector<KLight*> m_vecpLight;  // selected by UpdateLight; the level owns the lights
    uint8_t m_byFullAlphaLevel = 255;
    uint8_t m_byAlphaLevel = 255;
    KVector<KTriggerActorData*> m_vecpTriggerActorData;  // owned
    uint8_t m_bTriggerTarget = 0;
    uint8_t m_bEnableToSaveInMap = 1;
    uint8_t m_bEnableBlendColor = 0;
    uint8_t m_bLighting = 1;
    uint8_t m_bDrawBoundingBox = 0;
    uint8_t m_bPreLoadRes = 0;
    uint8_t m_bCollision = 0;
    uint8_t m_bLightDirty = 1;
    uint8_t m_bDepthOnly = 0;
    uint8_t m_bNetworkSpawn = 0;
    uint8_t m_bActorFlag = 0;  // detects touches
    KBasicString m_ActorName{u"NONE"};  // unique within its level
    uint32_t m_BlendColor = kWhite;
    uint8_t m_bDisplayMark = 0;
    uint32_t m_MarkColor = kDefaultMarkColor;
    int64_t m_nObjectID = -1;  // server object id, -1 none
    int32_t m_bHide = 0;
    int32_t m_nSerialNumber = 0xFFFF;
    int32_t m_nRenderOrder = 0;
    int32_t m_bFreeResource = 1;
    uint32_t m_BlendFromColor = kOpaqueBlack;
    uint32_t m_BlendToColor = kOpaqueBlack;
    double m_dBlendStartTime = 0.0;
    double m_dBlendDuration = 0.0;
};
