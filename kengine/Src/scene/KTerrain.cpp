#include "scene/KTerrain.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTerrain, KObject, 1)

namespace {
bool TerrainIsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }
}  // namespace

KTerrain::KTerrain() {
    for (int32_t k = 0; k < kSectionCount; ++k) {
        m_Sections[k].m_pTerrain = this;
        m_Sections[k].m_nColumn = k % kSectionsPerSide;
        m_Sections[k].m_nRow = k / kSectionsPerSide;
    }
}

void KTerrain::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KTerrain");
    K_GUARD_END(u"KTerrain::class_PropertiesSetup")
}

void KTerrain::Destroy() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.Destroy();
    KObject::Destroy();
    K_GUARD_END(u"KTerrain::Destroy")
}

int KTerrain::SetTerrainSize(int32_t width, int32_t height, int32_t gridSize) {
    K_GUARD_BEGIN
    if (!TerrainIsPowerOfTwo(width) || !TerrainIsPowerOfTwo(height) || gridSize <= 0 ||
        width % (gridSize * kSectionsPerSide) != 0 || height % (gridSize * kSectionsPerSide) != 0)
        return -1;
    m_nTerrainWidth = width;
    m_nTerrainHeight = height;
    m_nGridSize = gridSize;
    m_nSectionWidth = width / kSectionsPerSide;
    m_nSectionHeight = height / kSectionsPerSide;
    m_nSectionGridCountX = m_nSectionWidth / gridSize;
    m_nSectionGridCountY = m_nSectionHeight / gridSize;
    m_nMaxGridIndex = (width / gridSize) * (height / gridSize) - 1;
    for (int32_t k = 0; k < kSectionCount; ++k) {
        m_Sections[k].m_pTerrain = this;
        m_Sections[k].m_nColumn = k % kSectionsPerSide;
        m_Sections[k].m_nRow = k / kSectionsPerSide;
    }
    return 0;
    K_GUARD_END(u"KTerrain::SetTerrainSize")
}

int KTerrain::InitSections(const KBasicString& elementName) {
    K_GUARD_BEGIN
    if (m_nTerrainWidth <= 0 || m_nTerrainHeight <= 0) return -1;
    for (int32_t k = 0; k < kSectionCount; ++k) {
        const int32_t column = k % kSectionsPerSide, row = k / kSectionsPerSide;
        if (m_Sections[k].InitSection(this, -m_nTerrainWidth / 2 + column * m_nSectionWidth,
                                      -m_nTerrainHeight / 2 + row * m_nSectionHeight, m_nSectionWidth,
                                      m_nSectionHeight, m_nGridSize, elementName) != 0)
            return -1;
        m_Sections[k].m_nColumn = column;
        m_Sections[k].m_nRow = row;
    }
    return 0;
    K_GUARD_END(u"KTerrain::InitSections")
}

int KTerrain::CreateTerrainData(KObject*, int32_t tileSize, int32_t width, int32_t height,
                                const KBasicString& elementName) {
    K_GUARD_BEGIN
    if (SetTerrainSize(width, height, tileSize) != 0) return -1;
    return InitSections(elementName);
    K_GUARD_END(u"KTerrain::CreateTerrainData")
}

KTerrainSection* KTerrain::GetSection(int32_t column, int32_t row) {
    if (column < 0 || column >= kSectionsPerSide || row < 0 || row >= kSectionsPerSide) return nullptr;
    return &m_Sections[row * kSectionsPerSide + column];
}

int KTerrain::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                             float maxDistance, KVector3& outNormal) {
    K_GUARD_BEGIN
    float best = maxDistance;
    bool hit = false;
    for (KTerrainSection& section : m_Sections) {
        if (!section.CheckIntersectBoundingBox(origin, direction)) continue;
        float t = 0.0f;
        KVector3 point, normal;
        if (!section.CheckCollisionWithTriangle(origin, direction, t, point, best, normal)) continue;
        best = t;
        outPoint = point;
        outNormal = normal;
        hit = true;
    }
    if (!hit) return 0;
    outDistance = best;
    return 1;
    K_GUARD_END(u"KTerrain::CheckIntersect")
}

int KTerrain::CheckIntersectHeight(const KVector3& position, float& outDistance, KVector3& outPoint,
                                   float maxDistance, KVector3& outNormal) {
    K_GUARD_BEGIN
    if (m_nSectionWidth <= 0 || m_nSectionHeight <= 0) return 0;
    const double fx = std::trunc((double(position.x) + double(m_nTerrainWidth / 2)) / double(m_nSectionWidth));
    const double fy = std::trunc((double(position.y) + double(m_nTerrainHeight / 2)) / double(m_nSectionHeight));
    int32_t column = fx >= -1.0 && fx <= 9.0 ? int32_t(fx) : -1;
    int32_t row = fy >= -1.0 && fy <= 9.0 ? int32_t(fy) : -1;
    if (position.x == float(m_nTerrainWidth / 2)) column = kSectionsPerSide - 1;
    if (position.y == float(m_nTerrainHeight / 2)) row = kSectionsPerSide - 1;
    // Left of or below the ground too: -0.5 truncates to section 0 but lies outside.
    if (position.x < -float(m_nTerrainWidth / 2) || position.y < -float(m_nTerrainHeight / 2)) return 0;
    KTerrainSection* section = GetSection(column, row);
    if (!section) return 0;
    return section->CheckCollisionWithTriangleHeight(position, outDistance, outPoint, maxDistance, outNormal);
    K_GUARD_END(u"KTerrain::CheckIntersectHeight")
}

int KTerrain::GetShadowMapColor(const KVector3&, uint32_t&) { return 0; }

void KTerrain::SetWireFrame(int32_t wireFrame) {
    m_bWireFrame = wireFrame == 0 ? 1 : 0;
    for (KTerrainSection& section : m_Sections) section.m_bWireFrame = m_bWireFrame;
}

void KTerrain::SetAllSectionsDirty(int32_t flag) {
    for (uint8_t& dirty : m_abSectionLightDirty) dirty = flag ? 1 : 0;
}
