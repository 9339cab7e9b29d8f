#pragma once
// KFurnitureStaticMeshActor: one mesh of a guild-house furniture piece.
//
// Built so far: its draw, which in the depth modes goes through the
// renderer's depth pass with its mesh and material slots as every static
// mesh actor's does. The furniture data, placement and windows come with
// the guild-house subsystem.
//
// Main thread only.
#include "actors/KMeshActor.h"

class KFurnitureStaticMeshActor : public KStaticMeshActor {
    DECLARE_KRUNTIME_CLASS(KFurnitureStaticMeshActor)
public:
    KFurnitureStaticMeshActor() = default;
    ~KFurnitureStaticMeshActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
};
