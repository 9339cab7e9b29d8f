#pragma once
// KTerrainSection: one of the 8 x 8 sections a level's terrain is cut into,
// drawn with one static vertex stream and one indexed run per material.
//
// Built so far: what the renderer's depth pass reads of a section (its
// stream and its material subsets) and the depth mode of RenderSection.
// Building the stream from the height field, the normal draw with its
// blended layers and the wire-frame draw come with the terrain.
//
// Main thread only.
#include <cstdint>

#include "actors/KMesh.h"
#include "core/KVector.h"

class KMaterialProperity;
class KViewport;

// One indexed run of the section drawn with one material.
struct STerrainSubset {
    KMaterialProperity* m_pMaterialProp = nullptr;  // owned by the section
    uint32_t m_dwMinIndex = 0;
    uint32_t m_dwVertexCount = 0;
    uint32_t m_dwStartIndex = 0;
    uint32_t m_dwPrimitiveCount = 0;
};

class KTerrainSection {
public:
    KTerrainSection() = default;
    // Destroys the material references and releases the stream.
    ~KTerrainSection();
    KTerrainSection(const KTerrainSection&) = delete;
    KTerrainSection& operator=(const KTerrainSection&) = delete;

    // Draws the section for a pass (viewport, pass code). In the depth mode
    // (3) it goes through the renderer's depth pass instead. 0.
    int RenderSection(KViewport* viewport, int32_t pass);
    // Drops the device buffers and frees the stream data.
    void ReleaseStream();

    SStreamBuffer m_StreamBuffer;           // the section's static stream; the section owns both blocks
    KVector<STerrainSubset> m_vecSubset;
    int32_t m_bWireFrame = 0;
};
