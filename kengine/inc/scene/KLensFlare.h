#pragma once
// The camera lens flare of the sun: a row of coloured screen-space quads
// ("spots") on the line from the sun's position on the screen through the
// screen centre, fading out over 256 pixels as the sun leaves the screen.
// Each level owns one; the sky box drives it (intensity and light position
// each frame), the renderer's lens-flare stream builds the quads from the
// spot list.
//
// Main thread only.
#include <cstdint>

#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"

class KMaterialProperity;
class KViewport;

class KLensFlareSpot : public KObject {
    DECLARE_KRUNTIME_CLASS(KLensFlareSpot)
public:
    void class_PropertiesSetup() override;

    int32_t m_nIndex = 0;      // cell 0 to 3 of the flare texture (four cells side by side)
    float m_fSize = 1.0f;      // side as a fraction of the viewport width
    float m_fLinePos = 0.0f;   // 1 on the light, 0 on the screen centre, negative beyond it
    KColor m_oFlareColor{255, 255, 255, 255};
};

class KLensFlare : public KObject {
    DECLARE_KRUNTIME_CLASS(KLensFlare)
public:
    static constexpr int kDefaultSpotCount = 10;

    KLensFlare() = default;
    ~KLensFlare() noexcept(false) override;

    void class_PropertiesSetup() override;
    // The lens texture "SKY.LENS" and the ten default spots.
    void Init() override;
    // Empties the spot list, destroys the lens texture property and deletes
    // the ten default spots.
    void Destroy() override;

    // Draws the flare for m_vLightPos and m_fIntensity through the viewport
    // (its view set by the caller). Nothing for a light behind the camera or
    // an empty spot list.
    int Render(KViewport* viewport);
    // The strength of the flare for a light at screen (x, y) in a view of
    // width x height pixels: m_fIntensity, fading to 0 over m_fFadeDistance
    // pixels outside the view.
    float ComputeStrength(int32_t x, int32_t y, int32_t width, int32_t height) const;

    KMaterialProperity* m_pLensMaterialProp = nullptr;  // owned
    float m_fIntensity = 1.0f;
    float m_fFadeDistance = 256.0f;
    KVector3 m_vLightPos{10.0f, 5.0f, 50.0f};
    KVector<KLensFlareSpot*> m_vecpSpots;  // drawn in order
    KLensFlareSpot* m_apDefaultSpot[kDefaultSpotCount] = {};  // owned; also in m_vecpSpots
};
