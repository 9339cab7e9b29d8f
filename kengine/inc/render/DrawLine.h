#pragma once
// CDrawLine: world-space lines for the renderer's first Draw3DLine form.
// The renderer creates one on first use and keeps it; every call runs Init
// (width, antialiasing, device), which opens the line object, and then
// DrawLine3D, which draws and closes it again.
//
// The points go through the caller's transform to clip space, are clipped
// at the near plane and projected onto the viewport. Lines one pixel wide or
// less are drawn as device lines; wider ones as screen-space quads of that
// width (OpenGL core has no wide lines). Edges are not smoothed.
//
// Main thread only.
#include <cstdint>

#include "core/KMath.h"

namespace Platform {
class GfxDevice;
}

class CDrawLine {
public:
    CDrawLine() = default;
    virtual ~CDrawLine();
    virtual void Reserved() {}
    CDrawLine(const CDrawLine&) = delete;
    CDrawLine& operator=(const CDrawLine&) = delete;

    // Opens the line object; the result of the last step (0, or -1 without
    // a device).
    int Init(float width, int32_t antialias, Platform::GfxDevice* device);
    // Type 2: count segments of two points each; type 3: a strip of count
    // points; any other type draws nothing. Depth testing is left on.
    // Closes the line object; 0, or -1 when it was not open or the draw
    // failed.
    int DrawLine3D(Platform::GfxDevice* device, uint32_t type, const KVector3* points, uint32_t count,
                   const KMatrix* transform, uint32_t color);

    bool IsOpen() const { return m_pLine != nullptr; }
    // Segments drawn by the last DrawLine3D (after clipping).
    uint32_t LastSegmentCount() const { return m_nLastSegments; }

    struct SLineObject {
        Platform::GfxDevice* device = nullptr;
        float width = 1.0f;
        int32_t antialias = 0;
    };

    SLineObject* m_pLine = nullptr;
    int32_t m_hrLast = 0;

private:
    uint32_t m_nLastSegments = 0;
};
