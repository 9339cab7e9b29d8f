#pragma once
// KProjector: the level's projected-texture actor (a texture cast onto the
// triangles of the meshes under it).
//
// Built so far: what the renderer reads of a projector to fill its vertex
// stream (SetProjectorStreamBuffer): the cached buffer's id, the rebuild
// flag, the triangles and the projection matrix. Collecting the triangles
// from the meshes and drawing come with the particles subsystem.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KProjector : public KActor {
    DECLARE_KRUNTIME_CLASS(KProjector)
public:
    KProjector() = default;
    ~KProjector() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    // The id of the projector's vertex buffer in the renderer's buffer table
    // (-1 until the renderer gives it one).
    uint32_t m_dwVBID = 0xFFFFFFFFu;
    // Set when the triangle capacity grew: the renderer makes a new buffer.
    uint32_t m_bRebuildVB = 0;
    uint32_t m_dwTriangleCount = 0;
    uint32_t m_dwTriangleCapacity = 0;
    // Three positions per triangle (at least 3 x m_dwTriangleCount).
    KVector<KVector3> m_vecTrianglePos;
    // View x projection of the projector.
    KMatrix m_matProjection;
};
