#pragma once
// The faces the terrain's height test reads, and what a walker keeps of the
// ground cell it last stood over.
#include <cstdint>

#include "core/KMath.h"

class KTerrain;

// A face as the height test reads it: its normal and its three corners'
// vertex positions, copied from the face, corner and vertex lists.
struct STerrainHeightFace {
    KVector3 n;
    KVector3 p[3];
};
static_assert(sizeof(STerrainHeightFace) == 48, "a height face is 48 bytes");

// A walker's note of the cell under its last height test: the cell's two
// faces, the box of points that lie over that cell (both corners checked to
// give it) and the terrain and the layout stamp it was taken under
// (KTerrainSection::HeightLayoutStamp). A step is far shorter than a cell,
// so most tests fall in the box and need neither the section nor the cell
// worked out nor the section's faces read. Empty while pTerrain is null.
struct STerrainHeightHint {
    const KTerrain* pTerrain = nullptr;
    uint64_t nStamp = 0;
    float fMinX = 0.0f, fMinY = 0.0f, fMaxX = 0.0f, fMaxY = 0.0f;
    STerrainHeightFace aFace[2];
};
