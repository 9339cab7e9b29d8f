// The terrain record of a level's map file: settings, the 64 section
// records and the walkable and rough grids. The record is outside input:
// every size and count is checked against the sizes the level read before
// it and against the bytes left, and the first short read ends the load.
#include <cstring>

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"

namespace {

constexpr int32_t kTerrainRecordWalkCell = 4;    // world units per walkable cell
constexpr int32_t kTerrainRecordRoughCell = 16;  // world units per rough cell

int TerrainRecordRefuse(const char16_t* why) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KTerrain::LoadTerrainData refused: %s\n", why);
    return -1;
}

bool TerrainRecordPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Reads count (0, cell) pairs into the grid, keeping the second bytes.
bool TerrainRecordLoadGrid(CKArchive& a, KVector<uint8_t>& grid, int64_t count) {
    if (count * 2 > a.RemainingLoadBytes()) return false;
    grid.Resize(int32_t(count));
    uint8_t pair[2];
    for (int32_t i = 0; i < int32_t(count); ++i) {
        if (a.SerializeLoad(pair, 2) != 2) return false;
        grid[i] = pair[1];
    }
    return true;
}

void TerrainRecordSaveGrid(CKArchive& a, const KVector<uint8_t>& grid) {
    for (int32_t i = 0; i < grid.Count(); ++i) {
        const uint8_t pair[2] = {0, grid[i]};
        a.SerializeSave(pair, 2);
    }
}

}  // namespace

int KTerrain::LoadTerrainData(CKArchive* archive, int32_t width, int32_t height) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    uint32_t grid = 0;
    uint8_t lightMap = 0, shadowBlend = 0;
    KBasicString shadowPkg;
    uint32_t marked = 0;
    if (!a.LoadU32(grid) || !a.LoadU8(lightMap) || !a.LoadU8(shadowBlend)) return TerrainRecordRefuse(u"cut short");
    if (a.KWStringLoadChecked(shadowPkg) != 0) return TerrainRecordRefuse(u"the shadow colour package name");
    if (!a.LoadU32(marked)) return TerrainRecordRefuse(u"cut short");
    if (int64_t(marked) * 4 > a.RemainingLoadBytes()) return TerrainRecordRefuse(u"more marked tiles than the record holds");
    m_vecMarkedGrid.Resize(0);
    for (uint32_t i = 0; i < marked; ++i) {
        uint32_t tile = 0;
        if (!a.LoadU32(tile)) return TerrainRecordRefuse(u"cut short");
        m_vecMarkedGrid.PushBack(tile);
    }
    m_bUseLightMap = lightMap;
    m_bEnableShadowColorBlend = shadowBlend;
    m_strShadowColorPkg = shadowPkg;
    CTransitionManager::PresentLoadingFrame();

    uint32_t sectionWidth = 0, sectionHeight = 0, w = 0, h = 0;
    if (!a.LoadU32(sectionWidth) || !a.LoadU32(sectionHeight) || !a.LoadU32(w) || !a.LoadU32(h))
        return TerrainRecordRefuse(u"cut short");
    // The level built its octree for the sizes it read: the record must agree.
    if (int64_t(w) != width || int64_t(h) != height)
        return TerrainRecordRefuse(u"its size differs from the map's");
    if (!TerrainRecordPowerOfTwo(w) || !TerrainRecordPowerOfTwo(h) || !TerrainRecordPowerOfTwo(grid) ||
        w < uint32_t(kTerrainRecordRoughCell) || h < uint32_t(kTerrainRecordRoughCell) ||
        sectionWidth != w / kSectionsPerSide || sectionHeight != h / kSectionsPerSide)
        return TerrainRecordRefuse(u"sizes that are not powers of two or do not agree");
    if (SetTerrainSize(int32_t(w), int32_t(h), int32_t(grid)) != 0)
        return TerrainRecordRefuse(u"a tile size that does not divide the sections");

    for (KTerrainSection& section : m_Sections) {
        section.m_pTerrain = this;
        if (section.LoadSectionData(&a) != 0) return TerrainRecordRefuse(u"a section record");
        section.m_pTerrain = this;
    }
    CTransitionManager::PresentLoadingFrame();

    const int64_t cells = int64_t(w / kTerrainRecordWalkCell) * int64_t(h / kTerrainRecordWalkCell);
    // The renderer's walkable and safe-grid displays were built for the old grids.
    if (g_KRenderInterface) g_KRenderInterface->ClearTerrainWalkableStream();
    if (!TerrainRecordLoadGrid(a, m_vecWalkableGrid, cells)) return TerrainRecordRefuse(u"the walkable grid is cut short");
    CTransitionManager::PresentLoadingFrame();
    if (g_KRenderInterface) g_KRenderInterface->ClearTerrainSafeGridStream();
    m_vecSafeGrid.Resize(int32_t(cells));
    if (cells > 0) std::memset(m_vecSafeGrid.GetData(), 0, size_t(cells));
    const int64_t rough = int64_t(w / kTerrainRecordRoughCell) * int64_t(h / kTerrainRecordRoughCell);
    CTransitionManager::PresentLoadingFrame();
    if (!TerrainRecordLoadGrid(a, m_vecRoughWalkableGrid, rough))
        return TerrainRecordRefuse(u"the rough walkable grid is cut short");
    ReBuildTerrainSectionRenderInfo();
    CTransitionManager::PresentLoadingFrame();
    EditorTerrainReady(true);
    return 0;
    K_GUARD_END(u"KTerrain::LoadTerrainData")
}

int KTerrain::SaveTerrainData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CKArchive& a = *archive;
    a.SaveU32(uint32_t(m_nGridSize));
    a.SaveU8(m_bUseLightMap);
    a.SaveU8(m_bEnableShadowColorBlend);
    a.KWStringSave(m_strShadowColorPkg);
    a.SaveU32(uint32_t(m_vecMarkedGrid.Count()));
    for (uint32_t tile : m_vecMarkedGrid) a.SaveU32(tile);
    a.SaveU32(uint32_t(m_nSectionWidth));
    a.SaveU32(uint32_t(m_nSectionHeight));
    a.SaveU32(uint32_t(m_nTerrainWidth));
    a.SaveU32(uint32_t(m_nTerrainHeight));
    for (KTerrainSection& section : m_Sections) section.SaveSectionData(&a);

    // The record always holds whole grids: a terrain made without one gets
    // unwalkable cells.
    const int32_t columns = m_nTerrainWidth / kTerrainRecordWalkCell;
    const int32_t cells = columns * (m_nTerrainHeight / kTerrainRecordWalkCell);
    if (m_vecWalkableGrid.Count() != cells) m_vecWalkableGrid.Resize(cells);

    // Re-level: a walkable cell next to an unwalkable one (plain index
    // arithmetic, so row ends see the neighbouring row) is level 1, else 2.
    KVector<uint8_t> before = m_vecWalkableGrid;
    const int32_t f = columns;
    const int32_t offsets[8] = {-f - 1, -f, -f + 1, -1, 1, f - 1, f, f + 1};
    for (int32_t i = 0; i < cells; ++i) {
        const uint8_t c = before[i];
        if ((c & 0x0F) == 0) continue;
        bool edge = false;
        for (int32_t d : offsets) {
            const int32_t n = i + d;
            if (n >= 0 && n < cells && (before[n] & 0x0F) == 0) {
                edge = true;
                break;
            }
        }
        m_vecWalkableGrid[i] = edge ? uint8_t((c & 0xF1) | 1) : uint8_t((c & 0xF2) | 2);
    }
    TerrainRecordSaveGrid(a, m_vecWalkableGrid);

    GenerateRoughTerrainWalkableGrid();
    TerrainRecordSaveGrid(a, m_vecRoughWalkableGrid);
    return 0;
    K_GUARD_END(u"KTerrain::SaveTerrainData")
}
