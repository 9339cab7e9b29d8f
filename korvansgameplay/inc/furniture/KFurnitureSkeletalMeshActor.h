#pragma once
// KFurnitureSkeletalMeshActor: the animated mesh of a furniture piece. It
// can draw a value bar over the piece: the piece's condition as a share of
// its maximum, a bar and its "NN%" text.
#include <cstdint>

#include "actors/KSkeletalMeshActor.h"
#include "core/KBasicString.h"

class KFurnitureSkeletalMeshActor : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KFurnitureSkeletalMeshActor)
public:
    KFurnitureSkeletalMeshActor() = default;
    ~KFurnitureSkeletalMeshActor() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // KActor's, then the resources at once (a piece is drawn the frame it
    // is placed), the world matrix and the turned-form record.
    void InitProperties() override;
    // The skeletal mesh, then the value bar while it is shown, over the top
    // of the collision box.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;

    // The shown share and its text: current / maximum, 0 when the current
    // value is above the maximum or the maximum is 0 or less.
    void SetHeadInfoPercent(int32_t maximum, int32_t current);
    // Draws the bar and its text at a screen point and a world anchor.
    void DrawHeadInfo(KViewport* viewport, float screenX, float screenY, const KVector3& anchor) const;

    int32_t m_bShowHeadInfo = 0;
    float m_fHeadInfoPercent = 0.0f;
    KBasicString m_strHeadInfoPercent;
};
