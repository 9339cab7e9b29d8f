#pragma once
// The camera lens flare of the sun: a row of coloured screen-space quads
// ("spots") on the line from the sun's position on the screen through the
// screen centre. Each level owns one; the sky drives it, the renderer's
// lens-flare stream builds the quads from the spot list.
//
// Built so far: the spot list and the spot record the renderer reads; the
// default spots, the fading and the drawing come with the sky.
//
// Main thread only.
#include <cstdint>

#include "core/KColor.h"
#include "core/KObject.h"
#include "core/KVector.h"

class KLensFlareSpot : public KObject {
    DECLARE_KRUNTIME_CLASS(KLensFlareSpot)
public:
    void class_PropertiesSetup() override;

    int32_t m_nIndex = 0;        // cell 0 to 3 of the flare texture (four cells side by side)
    float m_fSize = 0.1f;        // half size as a fraction of the viewport width, doubled
    float m_fLinePos = 1.0f;     // 1 on the sun, 0 on the screen centre
    KColor m_oFlareColor{255, 255, 255, 255};
};

class KLensFlare : public KObject {
    DECLARE_KRUNTIME_CLASS(KLensFlare)
public:
    void class_PropertiesSetup() override;

    KVector<KLensFlareSpot*> m_vecpSpots;  // drawn in order
};
