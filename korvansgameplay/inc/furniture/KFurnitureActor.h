#pragma once
// KFurnitureActor: a placed piece of guild-house furniture (actor kind
// 0x12400000).
//
// The least form the main player's hit test and clicks need: its mesh
// actor (a skeletal mesh for furniture that can be used), its placement
// record and whether its head information is drawn. Spawning from the
// furniture table, the parts and the editor plane come with the guild
// house.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"

class KDynamicLight;
class KFurnitureEditorPlane;
struct SFurnitureInfo;
struct SFurnitureRes;


// Where and how one furniture piece stands in the house.
struct SFurniturePlacement {
    uint16_t wFurnitureID = 0;
    uint8_t byWallSide = 0;     // 1-4 for wall furniture
    int32_t nGridIndex = -1;    // fine walkable-grid index
    uint8_t byClass = 0;
    uint8_t byUseKind = 0;      // 1 and 2: the furniture can be used
    uint8_t byPlaceKind = 0;    // 0 none, 1 floor, 4 wall
    uint8_t byInstance = 0;     // the placed piece's instance byte
    bool IsUsable() const { return byUseKind == 1 || byUseKind == 2; }
};

class KFurnitureActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KFurnitureActor)
public:
    static constexpr uint32_t kFurnitureActorKind = 0x12400000u;
    KFurnitureActor() = default;
    ~KFurnitureActor() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kFurnitureActorKind; }

    static constexpr int kFurnitureClassKind = 41;
    static constexpr double kHeadInfoSeconds = 5.0;
    int GetClassKind() override { return kFurnitureClassKind; }
    // A piece with a vision actor meets the cursor's ray (its box).
    int IsIntersectable() override { return m_pMeshActor ? 1 : 0; }
    // Whether the head information is shown. A furniture skeletal mesh
    // answers with its value bar.
    int IsShowHeadInfo() const;
    // Shows or hides the head information; a furniture skeletal mesh takes
    // its value bar's share from the table row's maximum and the record's
    // condition first.
    void SetShowHeadInfo(int flag);
    // The value bar goes off on the first tick after it was shown for 5 s
    // (dt in seconds: the level's clock).
    void Tick(double dt) override;
    // Builds the piece's own vision actor from its resource (a furniture
    // static mesh for kinds 1 and 2, a furniture skeletal mesh for kind 4;
    // nothing for another kind): 0, or -1 for a static piece without a
    // model name.
    void InitProperties() override;
    int BuildVisionActor();
    // The own vision actor draws with the piece's arguments.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The own vision actor and the light go with the piece.
    void Destroy() override;
    // The floor level a wall piece's mesh stands on: above 2000 it is 2000,
    // above 1000 it is 1000, else 0.
    static float WallFloorZ(float z);
    // Moves the furniture (its mesh and its editor plane) to the point.
    void MoveFurniture(const KVector3& point);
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
    int32_t m_bSelected = 0;
    // Whether its mesh is a skeletal mesh (the furniture that can be used).
    bool IsSkeletalFurniture() const;
    SFurniturePlacement* GetPlacement() { return m_bHasPlacement ? &m_Placement : nullptr; }

    KActor* m_pMeshActor = nullptr;  // a skeletal or a static mesh actor; not owned
    SFurniturePlacement m_Placement;
    int32_t m_bHasPlacement = 0;
    int32_t m_bShowHeadInfo = 0;
    // The guild's record of the piece and its resource (not owned; the
    // guild manager clears them before it frees the records) and the light
    // spawned for it in its level (destroyed through the level).
    SFurnitureInfo* m_pFurnitureInfo = nullptr;
    SFurnitureRes* m_pFurnitureRes = nullptr;
    KDynamicLight* m_pDLightActor = nullptr;
    KFurnitureEditorPlane* m_pEditorPlane = nullptr;  // while chosen in the edit mode; owned
    double m_dHeadInfoTime = 0.0;
    int32_t m_bOwnsVisionActor = 0;  // m_pMeshActor was built here and is destroyed here
    // Set when a skeletal piece stood off its level's collision map: it has
    // no vision actor and its spawn is given up.
    int32_t m_bOffCollisionMap = 0;
    static constexpr float kDropProbeRaise = 20.0f, kDropProbeRange = 1000.0f;
    static constexpr float kSkeletalCollisionRadius = 10.0f, kSkeletalHalfHeight = 12.0f, kSkeletalWallHalfHeight = 100.0f;
};
