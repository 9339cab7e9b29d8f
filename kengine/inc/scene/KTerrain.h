#pragma once
// KTerrain: the ground of one level: 8 x 8 terrain sections (row-major, row
// x 8 + column) over a W x H square centred on the origin, and the ray and
// height queries over them.
//
// Built so far: the sizes, the sections, the ray and height tests and the
// wire-frame switch. Walkability grids, paths and the terrain record come
// with the level map.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "scene/KTerrainSection.h"

class KTerrain : public KObject {
    DECLARE_KRUNTIME_CLASS(KTerrain)
public:
    static constexpr int kSectionsPerSide = 8;
    static constexpr int kSectionCount = kSectionsPerSide * kSectionsPerSide;

    KTerrain();
    ~KTerrain() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Releases every section, then KObject::Destroy.
    void Destroy() override;

    // Sets W and H (powers of two) and the sizes that follow from them, and
    // places each section: owner, column and row. 0, or -1 for sizes that
    // are not powers of two or a grid size that does not divide them.
    int SetTerrainSize(int32_t width, int32_t height, int32_t gridSize);
    // Every section flat with one element (the sizes set first). 0 or -1.
    int InitSections(const KBasicString& elementName);
    // A flat ground of the size for a new map (the level's NewTerrain):
    // the size, then the sections. 0, or -1 for a size the terrain refuses.
    int CreateTerrainData(KObject* level, int32_t tileSize, int32_t width, int32_t height,
                          const KBasicString& elementName);

    KTerrainSection* GetSection(int32_t column, int32_t row);
    // The nearest hit of origin + t x direction (0 <= t <= maxDistance).
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, KVector3& outNormal);
    // The hit of the downward vertical through a position.
    int CheckIntersectHeight(const KVector3& position, float& outDistance, KVector3& outPoint, float maxDistance,
                             KVector3& outNormal);
    // The shadow-map colour under a position: 1 with the colour (no shadow
    // map yet: 0).
    int GetShadowMapColor(const KVector3& position, uint32_t& outColor);
    // m_bWireFrame := (argument = 0), copied into every section's flag.
    void SetWireFrame(int32_t wireFrame);

    int32_t m_nGridSize = 16;
    int32_t m_bWireFrameState = 0;
    int32_t m_bWireFrame = 0;
    KTerrainSection m_Sections[kSectionCount];
    KBasicString m_strTerrainName;
    int32_t m_nSectionWidth = 0;
    int32_t m_nSectionHeight = 0;
    int32_t m_nMaxGridIndex = 0;
    int32_t m_nTerrainWidth = 0;
    int32_t m_nTerrainHeight = 0;
    int32_t m_nSectionGridCountX = 0;
    int32_t m_nSectionGridCountY = 0;
    uint8_t m_bySectionRenderArg0 = 0;  // the level's lighting switch for the sections
    uint8_t m_bySectionRenderArg1 = 0;  // set to 1 when the lighting goes on

    // Marks every section to choose its lights again when it is next drawn
    // (flag 1) or clears the marks (0).
    void SetAllSectionsDirty(int32_t flag);
    uint8_t m_abSectionLightDirty[kSectionCount] = {};
};
