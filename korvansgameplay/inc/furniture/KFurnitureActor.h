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

    int IsShowHeadInfo() const { return m_bShowHeadInfo; }
    void SetShowHeadInfo(int flag) { m_bShowHeadInfo = flag ? 1 : 0; }
    // Moves the furniture (and its mesh) to the point.
    void MoveFurniture(const KVector3& point);
    // Whether its mesh is a skeletal mesh (the furniture that can be used).
    bool IsSkeletalFurniture() const;
    SFurniturePlacement* GetPlacement() { return m_bHasPlacement ? &m_Placement : nullptr; }

    KActor* m_pMeshActor = nullptr;  // a skeletal or a static mesh actor; not owned
    SFurniturePlacement m_Placement;
    int32_t m_bHasPlacement = 0;
    int32_t m_bShowHeadInfo = 0;
};
