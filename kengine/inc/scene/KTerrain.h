#pragma once
// KTerrain: the ground of one level: 8 x 8 terrain sections (row-major, row
// x 8 + column) over a W x H square centred on the origin, and the ray and
// height queries over them.
//
// Built so far: the sizes, the sections, the ray and height tests, the
// wire-frame switch, the grids and the terrain record of the map file
// (KTerrainRecord.cpp). Walk tests and paths come with walkability.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "scene/KTerrainSection.h"

class CKArchive;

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

    // The terrain record of a map file (KTerrainRecord.cpp). Load: the
    // sizes W and H the level read before the record (the record's own must
    // match them), then tile size, light-map and shadow-colour settings,
    // marked tiles, the sizes, the 64 section records and the walkable and
    // rough grids as (0, cell) byte pairs; the safe grid becomes zeros. 0,
    // or -1 with an ERROR line for a short or inconsistent record (the
    // terrain is then not to be used). Save: re-levels the walkable grid
    // (level 1 beside a level-0 cell, else 2; attribute bits kept),
    // resamples the rough grid, writes the record. 0.
    int LoadTerrainData(CKArchive* archive, int32_t width, int32_t height);
    int SaveTerrainData(CKArchive* archive);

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

    // Stored in the terrain record.
    uint8_t m_bUseLightMap = 0;
    uint8_t m_bEnableShadowColorBlend = 0;
    KBasicString m_strShadowColorPkg{u"EVL"};
    KVector<uint32_t> m_vecMarkedGrid;        // tile indices the editor highlights
    KVector<uint8_t> m_vecWalkableGrid;      // one byte per 4 x 4 cell: walk level (bits 0-3), attributes (4-7)
    KVector<uint8_t> m_vecSafeGrid;          // same cells; nonzero inside a safe area (not in the record)
    KVector<uint8_t> m_vecRoughWalkableGrid; // one byte per 16 x 16 cell

    // Marks every section to choose its lights again when it is next drawn
    // (flag 1) or clears the marks (0).
    void SetAllSectionsDirty(int32_t flag);
    uint8_t m_abSectionLightDirty[kSectionCount] = {};
};
