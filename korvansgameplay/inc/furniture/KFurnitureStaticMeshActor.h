#pragma once
// KFurnitureStaticMeshActor: one mesh of a guild-house furniture piece (the
// vision actor of a static piece, or one of a wallpaper's meshes).
//
// It draws as every static mesh actor does, with its own lighting: its list
// of affecting lights is refreshed on every frame (a static mesh refreshes
// it only after it moved: pieces are moved under lights that do not move,
// and lights are moved with pieces), and while its lighting is on the draw
// hands the renderer every light of the frame's list, not only the nearest
// it picked. Its shine is drawn whenever it is switched on, by day as well.
//
// Main thread only.
#include "actors/KMeshActor.h"

class KFurnitureStaticMeshActor : public KStaticMeshActor {
    DECLARE_KRUNTIME_CLASS(KFurnitureStaticMeshActor)
public:
    KFurnitureStaticMeshActor() = default;
    ~KFurnitureStaticMeshActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The static mesh's draw with the lighting above (lights: the frame's
    // KVector<KLight*>, or null for none).
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The shine while m_bShowShine is set and the shine actor exists,
    // whatever the night light.
    int PostRender(KViewport* viewport, void* lights) override;
};
