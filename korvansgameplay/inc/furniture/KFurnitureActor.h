#pragma once
// KFurnitureActor: a placed piece of guild-house furniture (actor kind
// 0x12400000, class type 41).
//
// It draws nothing itself: its vision actor draws the piece (a furniture
// static mesh for resource kind 1, a mobile static mesh for kind 2, a
// furniture skeletal mesh for kind 4, an emitter for kind 5), and a
// wallpaper (category 0) holds one furniture static mesh per model name
// instead. Around that it keeps the piece's light, the editor plane of the
// edit mode and the value bar's clock.
//
// The guild manager creates it, fills its record and resource pointers and
// drives selection and moving; the records are the manager's.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KVector.h"
#include "particles/KEmitterActor.h"

class KDynamicLight;
class KFurnitureEditorPlane;
class KFurnitureLightAttr;
class KFurniturePropString;
class KFurnitureStaticMeshActor;
class KMeshActor;
struct SFurnitureInfo;
struct SFurnitureRes;

class KFurnitureActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KFurnitureActor)
public:
    static constexpr uint32_t kFurnitureActorKind = 0x12400000u;
    static constexpr int kFurnitureClassKind = 41;
    static constexpr double kHeadInfoSeconds = 5.0;
    static constexpr float kDropProbeRaise = 20.0f, kDropProbeRange = 1000.0f;
    static constexpr float kPieceHalfHeight = 100.0f;
    static constexpr float kSkeletalCollisionRadius = 10.0f, kSkeletalHalfHeight = 12.0f,
                           kSkeletalWallHalfHeight = 100.0f;
    static constexpr float kVisibleDistance = 800.0f;

    KFurnitureActor() = default;
    ~KFurnitureActor() noexcept(false) override = default;

    // ---- KObject's and KActor's operations ----
    // The reflected members, in the group "傢俱屬性".
    void class_PropertiesSetup() override;
    int GetClassKind() override { return kFurnitureClassKind; }
    // The vision actor (an emitter through its own end), the meshes, the
    // light through its level, the plane and the objects of the reflected
    // lists go with the piece; the records stay the manager's.
    void Destroy() override;
    // Level ray tests consider a piece; what it is hit on is its vision
    // actor's answer.
    int IsIntersectable() override { return 1; }
    uint32_t GetActorKind() override { return kFurnitureActorKind; }
    // The vision actor's tick (an emitter's is its level's), the attached
    // emitters of a mesh, the value bar's clock (dt in seconds: the level's
    // clock): the bar goes off on the first tick after it was shown for
    // more than 5 s.
    void Tick(double dt) override;
    // Builds the vision actor (or the wallpaper's meshes) from the resource
    // by its kind; see BuildVisionActor.
    void InitProperties() override;
    // A wallpaper's meshes each with the piece's arguments; else the plane
    // (without depth test), the vision actor and a mesh's attached emitters.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Passed on to the vision actor; 0 / nothing / 1 without one.
    int PostRender(KViewport* viewport, void* lights) override;
    void ReleaseResource() override;
    void QueryResource() override;
    int PossessResource() override;
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // A projected texture lies on the wallpaper's meshes or on the mesh of
    // the vision actor.
    void GetProjectMeshes(KVector<KMeshActor*>& out) override;

    // ---- the piece ----
    // By the resource kind: 1 a furniture static mesh (a wallpaper: one per
    // model name), 2 a mobile static mesh, 3 nothing, 4 a furniture
    // skeletal mesh, 5 an emitter. The kind's answer: -1 for a static piece
    // without a model name or a piece off its level's collision map (logged;
    // m_bOffCollisionMap is set and the spawn is given up), 0 otherwise;
    // another kind builds nothing and answers the kind less 1.
    int BuildVisionActor();
    // The floor level a wall piece's mesh stands on: above 2000 it is 2000,
    // above 1000 it is 1000, else 0.
    static float WallFloorZ(float z);
    // Moves the piece (through its level's octree), its vision actor, its
    // light and its editor plane.
    void MoveFurniture(const KVector3& point);
    void MoveVisionActor(const KVector3& point);
    // The light stands at the vision actor plus the first light's offset.
    void MoveDLightActor();
    // The editor plane under the chosen piece: built at the vision actor's
    // place on the collision map, as wide as the footprint (N x 4 units a
    // side). 0, or -1 without a vision actor or resource or when the plane
    // is not built (no plane is kept then).
    int CreateFurniturePlane();
    // The plane follows the vision actor and rebuilds its cells.
    void MoveFurniturePlane();
    void DestroyFurniturePlane();
    // Keeps whether the piece is chosen; let go, floor furniture and top
    // items drop their vision actor onto the highest surface below it
    // (probed from 20 units above, down to 1000; the piece itself stays).
    void SetSelectFurniture(int32_t selected);
    // 1 without a skeletal vision actor, else whether its value bar is on.
    int IsShowHeadInfo() const;
    // A skeletal vision actor's value bar: its share from the table row's
    // maximum and the record's condition (when the row is found), then on
    // or off. Nothing for other pieces.
    void SetShowHeadInfo(int flag);
    // Whether its vision actor is a skeletal mesh (the furniture that can be used).
    bool IsSkeletalFurniture() const;
    // Whether its record's use kind is 1 (seats) or 2 (attackable).
    bool IsUsableFurniture() const;

    // ---- members ----
    KActor* m_pVisionActor = nullptr;  // owned (an emitter: its level's, ended here)
    KVector<KFurnitureStaticMeshActor*> m_vecpMeshActor;  // a wallpaper's meshes; owned
    KDynamicLight* m_pDLightActor = nullptr;             // spawned by the creator; destroyed through the level
    uint8_t m_bShowShine = 0;
    KBasicString m_strShineMeshName{u"SYSTEM.SHINE"};
    KBasicString m_strShineMaterialName{u"NONE"};
    KVector3 m_vShineOffset;
    int32_t m_nFurnitureKind = 0;  // the resource kind the vision actor was built for
    int32_t m_nSize = 0;
    int32_t m_nFWidth = 0;
    int32_t m_nFHeight = 0;
    KVector<uint8_t> m_vecFootprint;  // stays empty: the footprint is the resource's
    // The reflected lists mirror a resource for the class-property system;
    // pieces are built from their SFurnitureRes, so they stay empty here.
    KVector<KFurniturePropString*> m_vecpModelName1;
    KVector<KFurniturePropString*> m_vecpModelName2;
    KVector<KFurniturePropString*> m_vecpMaterialName;
    KVector<KFurnitureLightAttr*> m_vecpLightAttr;
    int32_t m_bSelected = 0;
    // The guild's record of the piece and its resource (not owned; the
    // guild manager clears them before it frees the records).
    SFurnitureInfo* m_pFurnitureInfo = nullptr;
    SFurnitureRes* m_pFurnitureRes = nullptr;
    KFurnitureEditorPlane* m_pEditorPlane = nullptr;  // while chosen in the edit mode; owned
    double m_dHeadInfoTime = 0.0;
    // Set when a skeletal or emitter piece stood off its level's collision
    // map: it has no vision actor and its spawn is given up.
    int32_t m_bOffCollisionMap = 0;

private:
    int CreateStaticMesh();
    int CreateMobileStaticMesh();
    int CreateSkeletalMesh();
    int CreateEmitterActor();
    void DestroyVisionActor();
    void DestroyMeshActors();
    // The vision actor when it is still there (an emitter may have ended).
    KActor* LiveVisionActor() const;
    // The landing point below the piece (20 units above it, down to 1000;
    // the piece's own place when nothing is found).
    KVector3 GroundBelow() const;
    // The piece's place on its level's collision map; false (logged) off it.
    bool SettleOnCollisionMap(KVector3& point, int32_t line) const;
    SEmitterInfo m_VisionEmitter;  // the emitter vision actor's handle (kind 5)
};
