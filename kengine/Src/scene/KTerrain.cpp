/*
 * Keeps a terrain centred on the origin as a fixed array of sections, with byte grids laid over
 * it: a walkable and a safe grid with cells of 4 units, and a coarser rough grid sampled from the
 * walkable one. SetTerrainSize must succeed before sections and grids are built, since both take
 * their dimensions from it. Walk tests turn a position into a bounded cell and read its byte; line
 * tests repeat this cell by cell. Ray, height, shadow and triangle queries choose sections and
 * leave the geometry to them.
 */
#include "scene/KTerrain.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KMathStep.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "scene/KPathFinder.h"

IMPLEMENT_KRUNTIME_CLASS(KTerrain, KObject, 1)

namespace {
// v & (v - 1) clears the lowest set bit, so only a single-bit value leaves 0: 1024 & 1023 is 0,
// while 1536 & 1535 is 1024. Zero and negative values are refused first.
bool TerrainIsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// A float coordinate truncated toward zero; values past the int range (or
// NaN) become a value far off any map rather than undefined behaviour.
int32_t TerrainTrunc(float v) {
    // The negated range test also catches NaN, for which both comparisons are false; NaN then
    // takes the negative result.
    if (!(v > -1.0e9f && v < 1.0e9f)) return v > 0.0f ? 1000000000 : -1000000000;
    return int32_t(v);
}

// floor(v / 4) as a whole number; far values (or NaN) stay far (0 for NaN)
// instead of reaching an undefined conversion.
int64_t TerrainFloorDiv4(float v) {
    // The floor goes down for negative values too, so each 4-unit strip has its own number: 5
    // gives 1, -1 gives -1. Plain truncation would merge the strips on both sides of zero.
    const double q = std::floor(double(v) * 0.25);
    if (!(q > -1.0e15 && q < 1.0e15)) return q > 0.0 ? int64_t(1e15) : (q < 0.0 ? -int64_t(1e15) : 0);
    return int64_t(q);
}
}  // namespace

KTerrain::KTerrain() {
    // Sections are stored row by row, and GetSection relies on this same layout.
    for (int32_t k = 0; k < kSectionCount; ++k) {
        // The back pointer holds this object's address, so a terrain that changed its place in
        // memory would need its sections pointed at it again.
        m_Sections[k].m_pTerrain = this;
        m_Sections[k].m_nColumn = k % kSectionsPerSide;
        m_Sections[k].m_nRow = k / kSectionsPerSide;
    }
}

// EndPathfinder runs here because the unique_ptr frees the data only after this body. After
// Destroy the pointer is null, so the path finder is not ended twice. noexcept(false) lets an
// exception from this cleanup leave the destructor.
KTerrain::~KTerrain() noexcept(false) {
    if (m_pPathFinder) EndPathfinder(m_pPathFinder.get());
    for (SSelectInfo* info : m_vecSelectInfo) delete info;  // the markers are registry objects
}

void KTerrain::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    m_nCursorGrid = -1;  // no tile under the editor's cursor
    // A repeated Init keeps the path finder it already has; after Destroy has reset the pointer,
    // Init builds a new one.
    if (!m_pPathFinder) {
        m_pPathFinder = std::make_unique<SPathFinderData>();
        InitializePathfinder(m_pPathFinder.get());
    }
    K_GUARD_END(u"KTerrain::Init")
}

void KTerrain::Destroy() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.Destroy();
    DestroyEditorData();
    // The data must be ended while it still exists, then reset; the null pointer is what Init and
    // the destructor look at afterwards.
    if (m_pPathFinder) {
        EndPathfinder(m_pPathFinder.get());
        m_pPathFinder.reset();
    }
    KObject::Destroy();
    K_GUARD_END(u"KTerrain::Destroy")
}

// All checks come before the first write, so a refused size returns -1 and leaves the old
// dimensions in place. Only sizes are set here; the sections get their contents from InitSections.
int KTerrain::SetTerrainSize(int32_t width, int32_t height, int32_t gridSize) {
    K_GUARD_BEGIN
    // The span of a section's tiles in 64 bits: a tile size from a damaged
    // map (2^28 and up) would overflow it, and a span wrapped to 0 would
    // divide by zero.
    const int64_t sectionSpan = int64_t(gridSize) * kSectionsPerSide;
    // gridSize <= 0 must be tested before the remainders, or a zero span would divide by zero. As
    // the span has to divide a power of two, gridSize itself can only be a power of two.
    if (!TerrainIsPowerOfTwo(width) || !TerrainIsPowerOfTwo(height) || gridSize <= 0 || width % sectionSpan != 0 ||
        height % sectionSpan != 0)
        return -1;
    // Every tile has an index below m_nMaxGridIndex, an int.
    if (int64_t(width / gridSize) * int64_t(height / gridSize) > int64_t(INT32_MAX)) return -1;
    // Reached only for an accepted size. The hints kept by CheckIntersectHeight count only while
    // their stamp equals the current height layout stamp.
    KTerrainSection::NextHeightLayout();
    m_nTerrainWidth = width;
    m_nTerrainHeight = height;
    m_nGridSize = gridSize;
    // These divisions leave no remainder, because the span of a section's tiles was checked to
    // divide both sides.
    m_nSectionWidth = width / kSectionsPerSide;
    m_nSectionHeight = height / kSectionsPerSide;
    m_nSectionGridCountX = m_nSectionWidth / gridSize;
    m_nSectionGridCountY = m_nSectionHeight / gridSize;
    // This is the last valid index, not the count: 1024 by 1024 with tiles of 64 gives 16 * 16 =
    // 256 tiles and stores 255. The check above keeps the product within int.
    m_nMaxGridIndex = (width / gridSize) * (height / gridSize) - 1;
    for (int32_t k = 0; k < kSectionCount; ++k) {
        m_Sections[k].m_pTerrain = this;
        m_Sections[k].m_nColumn = k % kSectionsPerSide;
        m_Sections[k].m_nRow = k / kSectionsPerSide;
    }
    return 0;
    K_GUARD_END(u"KTerrain::SetTerrainSize")
}

// Needs a size from SetTerrainSize, otherwise it returns -1. It stops at the first section that
// fails, and the sections before it stay initialised.
int KTerrain::InitSections(const KBasicString& elementName) {
    K_GUARD_BEGIN
    if (m_nTerrainWidth <= 0 || m_nTerrainHeight <= 0) return -1;
    for (int32_t k = 0; k < kSectionCount; ++k) {
        const int32_t column = k % kSectionsPerSide, row = k / kSectionsPerSide;
        // The origin passed is the section's low corner, measured from the map centre: with a
        // width of 1024 and sections 128 wide, column 3 starts at -512 + 384 = -128.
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

int KTerrain::InitTerrainSection(const KBasicString& elementName) {
    K_GUARD_BEGIN
    if (InitSections(elementName) != 0) return -1;
    // Both grids get one byte per walk cell, so one index serves both. Zero means level 0 and not
    // safe, so CheckWalkable finds no walkable ground until the cells are filled in.
    ZeroGrid(m_vecWalkableGrid, WalkableColumns() * WalkableRows());
    ZeroGrid(m_vecSafeGrid, WalkableColumns() * WalkableRows());
    // The render interface may be absent; the grids are then reset without any streams to clear.
    if (g_KRenderInterface) {
        g_KRenderInterface->ClearTerrainWalkableStream();
        g_KRenderInterface->ClearTerrainSafeGridStream();
    }
    return 0;
    K_GUARD_END(u"KTerrain::InitTerrainSection")
}

// The first parameter is unused. The tile size comes first here but last in SetTerrainSize. The
// order is fixed: sections need the dimensions, and normals need the sections. A failure returns
// -1 at once and does not undo the steps before it.
int KTerrain::CreateTerrainData(KObject*, int32_t tileSize, int32_t width, int32_t height,
                                const KBasicString& elementName) {
    K_GUARD_BEGIN
    if (SetTerrainSize(width, height, tileSize) != 0) return -1;
    if (InitTerrainSection(elementName) != 0) return -1;
    BuildTerrainSectionVertexNormal();
    EditorTerrainReady(false);
    return 0;
    K_GUARD_END(u"KTerrain::CreateTerrainData")
}

// The whole grid is cleared after the resize, so no old bytes survive even when the size stays the
// same. An empty grid skips the memset, as it has no storage to write.
void KTerrain::ZeroGrid(KVector<uint8_t>& grid, int32_t n) {
    grid.Resize(n);
    if (n > 0) std::memset(grid.GetData(), 0, size_t(n));
}

// ---- cells ------------------------------------------------------------------

int32_t KTerrain::WalkColumnOf(float x) const { return TerrainTrunc(x + float(m_nTerrainWidth / 2)) >> 2; }
int32_t KTerrain::WalkRowOf(float y) const { return TerrainTrunc(y + float(m_nTerrainHeight / 2)) >> 2; }

// Column and row are checked separately, because a column past the end of a row would still give a
// plausible index in the next one. The last test covers a grid that holds fewer bytes than the
// dimensions call for. -1 stands for no cell.
int32_t KTerrain::WalkIndexAt(int32_t column, int32_t row) const {
    const int32_t columns = WalkableColumns();
    if (column < 0 || row < 0 || column >= columns || row >= WalkableRows()) return -1;
    const int32_t index = row * columns + column;
    return index < m_vecWalkableGrid.Count() ? index : -1;
}

int32_t KTerrain::RoughIndexAt(int32_t column, int32_t row) const {
    const int32_t columns = RoughColumns();
    if (column < 0 || row < 0 || column >= columns || row >= RoughRows()) return -1;
    const int32_t index = row * columns + column;
    return index < m_vecRoughWalkableGrid.Count() ? index : -1;
}

int32_t KTerrain::WalkCellOf(float x, float y) const { return WalkIndexAt(WalkColumnOf(x), WalkRowOf(y)); }

// Takes its cell size from m_nRoughGridShift, while other methods use m_nRoughGridSize; the two
// must agree, with the size equal to 1 << shift.
int32_t KTerrain::RoughCellOf(float x, float y) const {
    return RoughIndexAt(TerrainTrunc(x + float(m_nTerrainWidth / 2)) >> m_nRoughGridShift,
                        TerrainTrunc(y + float(m_nTerrainHeight / 2)) >> m_nRoughGridShift);
}

namespace {
// An index of a position far off the map stays far off it instead of
// overflowing.
int32_t TerrainClampIndex(int64_t index) {
    // The index is formed in 64 bits first: a far row of 250000000 times 256 columns is
    // 64000000000, well past int.
    return index < INT32_MIN ? INT32_MIN : index > INT32_MAX ? INT32_MAX : int32_t(index);
}
}  // namespace

// This is the raw index with no check of column or row: with 256 columns, column 256 of row 3
// gives 1024, which is also column 0 of row 4. Use WalkCellOf before reading a grid; the raw value
// serves for log lines here.
int32_t KTerrain::GetWalkableGridIndex(const KVector3& position) const {
    return TerrainClampIndex(int64_t(WalkRowOf(position.y)) * WalkableColumns() + WalkColumnOf(position.x));
}

int32_t KTerrain::GetRoughGridIndex(const KVector3& position) const {
    const int32_t column = TerrainTrunc(position.x + float(m_nTerrainWidth / 2)) >> m_nRoughGridShift;
    const int32_t row = TerrainTrunc(position.y + float(m_nTerrainHeight / 2)) >> m_nRoughGridShift;
    return TerrainClampIndex(int64_t(row) * RoughColumns() + column);
}

// Numbers tiles, not walk cells, row by row over the whole map, as GetGridByGlobalIndex expects.
// With 1024 by 1024 and tiles of 64, position (0, 0) gives row 512 / 64 = 8, then 8 * 1024 / 64 =
// 128, plus column 8, so 136. The result is not bounded to the map; -1 is returned when no tile
// size is set.
int32_t KTerrain::GetGridIndex(const KVector3& position) const {
    if (m_nGridSize <= 0) return -1;
    const int64_t x = TerrainTrunc(position.x), y = TerrainTrunc(position.y);
    return TerrainClampIndex(((y + m_nTerrainHeight / 2) / m_nGridSize * m_nTerrainWidth) / m_nGridSize +
                             (x + m_nTerrainWidth / 2) / m_nGridSize);
}

// Gives the centre of the cell, hence the + 2. On a 1024 by 1024 map with 256 columns, index 257
// is column 1, row 1, and gives x = y = 4 - 512 + 2 = -506. The index is not checked, and z is
// passed through.
KVector3 KTerrain::GetWalkableGridPos(int32_t index, float z) const {
    const int32_t columns = WalkableColumns();
    if (columns <= 0) return KVector3(0.0f, 0.0f, z);
    return KVector3(float((index % columns) * 4 - m_nTerrainWidth / 2 + 2),
                    float((index / columns) * 4 - m_nTerrainHeight / 2 + 2), z);
}

// The same for rough cells: with size 32 and shift 5, column 3 has its centre 96 + 16 = 112 units
// from the low edge.
KVector3 KTerrain::GetRoughGridPos(int32_t index, float z) const {
    const int32_t columns = RoughColumns();
    if (columns <= 0) return KVector3(0.0f, 0.0f, z);
    const int32_t half = m_nRoughGridSize / 2;
    return KVector3(float(((index % columns) << m_nRoughGridShift) + half - m_nTerrainWidth / 2),
                    float(((index / columns) << m_nRoughGridShift) + half - m_nTerrainHeight / 2), z);
}

// ---- walk tests ---------------------------------------------------------------

namespace {
// The low four bits of a cell are its level and the high four are flags. The level must reach the
// one asked for; a cell with flags must also share at least one with the mask. Cell 0x23 at level
// 2 passes with mask 0x20, but fails with 0x10, where nothing is left, and with 0x0F, where only
// 0x03 is left.
bool TerrainCellPasses(uint8_t cell, uint8_t level, uint32_t mask) {
    if ((cell & 0x0F) < level) return false;
    // Without flags the mask does not matter. Comparing with 0x0F ignores level bits that the mask
    // happens to contain. Level 0 lets even a cell of 0 pass.
    return cell < 0x10 || (cell & mask & 0xFF) > 0x0F;
}
}  // namespace

// An index outside the grid fails quietly, while the rough test also logs it.
int KTerrain::CheckWalkableGrid(int32_t index, uint8_t level, uint32_t mask) const {
    if (index < 0 || index >= m_vecWalkableGrid.Count()) return 0;
    return TerrainCellPasses(m_vecWalkableGrid.GetData()[index], level, mask) ? 1 : 0;
}

int KTerrain::CheckRoughWalkableGrid(int32_t index, uint8_t level, uint32_t mask) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecRoughWalkableGrid.Count()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTerrain::CheckRoughWalkableGrid nRoughWalkableGridID = %d invalid!\n",
                                            index);
        return 0;
    }
    return TerrainCellPasses(m_vecRoughWalkableGrid.GetData()[index], level, mask) ? 1 : 0;
    K_GUARD_END(u"KTerrain::CheckRoughWalkableGrid")
}

int KTerrain::CheckWalkable(const KVector3& position) const {
    K_GUARD_BEGIN
    // Positions come from the server too: one off the grid is not walkable.
    const int32_t index = WalkCellOf(position.x, position.y);
    if (index < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"rPos.m_fx = %f, rPos.m_fy = %f, rPos.m_fz = %f, nWalkUnableGridID = %d\n",
                                            double(position.x), double(position.y), double(position.z),
                                            GetWalkableGridIndex(position));
        return 0;
    }
    // Looks at the level alone and ignores flags and masks, so a cell of 0x10 counts as not
    // walkable and 0x21 as walkable.
    return (m_vecWalkableGrid.GetData()[index] & 0x0F) != 0 ? 1 : 0;
    K_GUARD_END(u"KTerrain::CheckWalkable")
}

uint8_t KTerrain::GetWalkableGridAttr(const KVector3& position) const {
    K_GUARD_BEGIN
    const int32_t index = WalkCellOf(position.x, position.y);
    if (index < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"rPos.m_fx = %f, rPos.m_fy = %f, rPos.m_fz = %f, nWalkUnableGridID = %d\n",
                                            double(position.x), double(position.y), double(position.z),
                                            GetWalkableGridIndex(position));
        // 0 is also the byte of a blocked cell, so the result alone does not tell a caller that
        // the position was off the map.
        return 0;
    }
    return m_vecWalkableGrid.GetData()[index];
    K_GUARD_END(u"KTerrain::GetWalkableGridAttr")
}

// Has its own bound because the safe grid is a separate vector from the walkable grid whose index
// it is given.
int32_t KTerrain::SafeByte(int32_t index) const {
    if (index < 0 || index >= m_vecSafeGrid.Count()) return 0;
    return m_vecSafeGrid.GetData()[index];
}

// Every lookup by position goes through the bounded cell of its grid: a
// position off the map has no cell, so it is neither walkable nor safe
// (the raw index of such a position would wrap into a neighbouring row).
int32_t KTerrain::CheckSafeGrid(const KVector3& position) const { return SafeByte(WalkCellOf(position.x, position.y)); }

// Returns 1 with the position unchanged when its own cell passes, 1 with the position moved when a
// cell on a surrounding ring passes, and 0 with it unchanged otherwise. A moved position lies at
// the centre of the cell found, with kNearestFoundZ as z and not the ground height.
int KTerrain::GetNearestWalkablePos(KVector3& position, uint8_t level, uint32_t mask) const {
    K_GUARD_BEGIN
    const int32_t f = WalkableColumns();
    const int32_t count = m_vecWalkableGrid.Count();
    if (f <= 0) return 0;
    const int32_t i0 = WalkCellOf(position.x, position.y);
    if (i0 < 0) return 0;  // off the map: nothing near it is searched, the position stays as it is
    if (CheckWalkableGrid(i0, level, mask)) return 1;
    const int32_t c0 = i0 % f;
    auto take = [&](int64_t wide) {
        if (wide <= 0 || wide >= count) return false;
        const int32_t h = int32_t(wide);
        // Compares real columns, because index arithmetic runs on into the next row: with 256
        // columns and c0 = 255, the next index lies in column 0, so dc is -255 and the cell is
        // refused.
        const int32_t dc = h % f - c0;
        if ((dc < 0 ? -dc : dc) >= f / 2) return false;  // a ring never wraps to the other end of a row
        if (!CheckWalkableGrid(h, level, mask)) return false;
        position = GetWalkableGridPos(h, kNearestFoundZ);
        return true;
    };
    const int64_t centre = i0;  // far positions: the ring arithmetic must not overflow
    // Ring r is the square outline of 8 * r cells around the start: its lower row, then the two
    // sides from low to high, then its upper row. The first passing cell wins, so this order
    // settles ties, and a corner of ring 3 is taken before a straight neighbour on ring 4 although
    // it is farther away.
    for (int64_t r = 1; r <= kNearestRingCount; ++r) {
        for (int64_t c = -r; c <= r; ++c)
            if (take(centre - r * f + c)) return 1;
        for (int64_t k = -r + 1; k <= r - 1; ++k) {
            if (take(centre + k * f - r)) return 1;
            if (take(centre + k * f + r)) return 1;
        }
        for (int64_t c = -r; c <= r; ++c)
            if (take(centre + r * f + c)) return 1;
    }
    return 0;
    K_GUARD_END(u"KTerrain::GetNearestWalkablePos")
}

bool KTerrain::ForbiddenCell(int32_t index, uint8_t level, uint32_t mask, uint8_t startSafe) const {
    if (index < 0) return true;  // off the map
    if (!CheckWalkableGrid(index, level, mask)) return true;
    // Safe cells are closed only to a line that starts outside one. A line starting on a safe cell
    // may cross and leave safe ground.
    return startSafe == 0 && SafeByte(index) != 0;
}

// Returns 1 when a tested cell is forbidden and 0 when the line is free. Lines within one row or
// column are scanned by index; slanted lines step along their longer axis.
int KTerrain::CheckLineTouchForbidGrid(const KVector3& start, const KVector3& end, uint8_t level,
                                       uint32_t mask) const {
    K_GUARD_BEGIN
    const uint8_t s = uint8_t(CheckSafeGrid(start));
    const int32_t c0 = WalkColumnOf(start.x), r0 = WalkRowOf(start.y);
    const int32_t c1 = WalkColumnOf(end.x), r1 = WalkRowOf(end.y);
    const int32_t columns = WalkableColumns(), rows = WalkableRows();
    if (r0 == r1) {
        const int32_t lo = c0 < c1 ? c0 : c1, hi = c0 < c1 ? c1 : c0;
        // An end off the map makes the line forbidden right away, which also keeps the scan within
        // one row of the grid.
        if (lo < 0 || hi >= columns || r0 < 0 || r0 >= rows) return 1;
        for (int32_t c = lo; c <= hi; ++c)
            if (ForbiddenCell(WalkIndexAt(c, r0), level, mask, s)) return 1;
        return 0;
    }
    if (c0 == c1) {
        const int32_t lo = r0 < r1 ? r0 : r1, hi = r0 < r1 ? r1 : r0;
        if (lo < 0 || hi >= rows || c0 < 0 || c0 >= columns) return 1;
        for (int32_t r = lo; r <= hi; ++r)
            if (ForbiddenCell(WalkIndexAt(c0, r), level, mask, s)) return 1;
        return 0;
    }
    // The columns differ here, so the x values differ too and the division is not by zero.
    const float m = (start.y - end.y) / (start.x - end.x);
    auto cellForbidden = [&](float x, float y, const char16_t* text) {
        const int32_t index = WalkCellOf(x, y);
        if (index < 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, text, double(x), double(y),
                                                GetWalkableGridIndex(KVector3(x, y, 0.0f)));
            return true;  // off the map is forbidden
        }
        return ForbiddenCell(index, level, mask, s);
    };
    if (m >= -1.0f && m <= 1.0f) {
        // Walks toward larger x from whichever end has the lower column, so one stepping rule does
        // for both directions.
        const KVector3& p = c0 < c1 ? start : end;
        const KVector3& q = c0 < c1 ? end : start;
        float x = p.x, y = p.y;
        for (;;) {
            if (cellForbidden(x, y, u"fx = %f, fy = %f, nGridID = %d\n")) return 1;
            // The next grid line to the right: 5 gives 8, and 8 gives 12. The lines are multiples
            // of 4 in world units, which match the cell borders as long as half the map width is a
            // multiple of 4.
            const float x2 = float(TerrainFloorDiv4(x) * 4 + 4);
            const float y2 = (x2 - x) * m + y;
            // When the line changes row before reaching x2, it also crosses the cell above or
            // below in the current column. From (1, 3) with m = 0.5, x2 is 4 and y2 is 4.5, so (1,
            // 4.5) is tested before the walk goes on to (4, 4.5). Without this test the line could
            // slip past a blocked cell.
            if (q.x > x2 && TerrainFloorDiv4(y2) != TerrainFloorDiv4(y) &&
                cellForbidden(x, y2, u"fx = %f, fy2 = %f, nGridID = %d\n"))
                return 1;
            // Ends the walk once the next line reaches the far end. The second test ends it when
            // adding 4 no longer changes a large float, or for a NaN, where the loop would not
            // finish.
            if (!(x2 < q.x) || !(x2 > x)) return 0;
            x = x2;
            y = y2;
        }
    }
    // Steep lines do the same along y. Here m is beyond 1 in size, so dividing by it is defined
    // and x changes by less than a cell per step.
    const KVector3& p = r0 < r1 ? start : end;
    const KVector3& q = r0 < r1 ? end : start;
    float x = p.x, y = p.y;
    for (;;) {
        if (cellForbidden(x, y, u"fx = %f, fy = %f, nGridID = %d\n")) return 1;
        const float y2 = float(TerrainFloorDiv4(y) * 4 + 4);
        const float x2 = (y2 - y) / m + x;
        if (q.y > y2 && TerrainFloorDiv4(x2) != TerrainFloorDiv4(x) &&
            cellForbidden(x2, y, u"fx2 = %f, fy = %f, nGridID = %d\n"))
            return 1;
        if (!(y2 < q.y) || !(y2 > y)) return 0;
        x = x2;
        y = y2;
    }
    K_GUARD_END(u"KTerrain::CheckLineTouchForbidGrid")
}

// The same walk over rough cells, without the rule about safe ground. It reads the grid made by
// GenerateRoughTerrainWalkableGrid, so it is only as fine as that sampling.
int KTerrain::CheckLineTouchForbidRoughGrid(const KVector3& start, const KVector3& end, uint8_t level,
                                            uint32_t mask) const {
    K_GUARD_BEGIN
    const int32_t shift = m_nRoughGridShift;
    const float size = float(m_nRoughGridSize);
    auto column = [&](float x) { return TerrainTrunc(x + float(m_nTerrainWidth / 2)) >> shift; };
    auto row = [&](float y) { return TerrainTrunc(y + float(m_nTerrainHeight / 2)) >> shift; };
    // A cell off the map is forbidden; when its index lies outside the grid
    // the walk test is asked all the same, for its "invalid" line.
    const int32_t roughCount = m_vecRoughWalkableGrid.Count();
    // Returns true in every case. CheckRoughWalkableGrid is called for its log line alone, and its
    // answer is dropped.
    auto offGrid = [&](int64_t raw) {
        if (raw < 0 || raw >= roughCount) CheckRoughWalkableGrid(TerrainClampIndex(raw), level, mask);
        return true;
    };
    auto forbiddenAt = [&](float x, float y) {
        const int32_t index = RoughCellOf(x, y);
        if (index < 0) return offGrid(GetRoughGridIndex(KVector3(x, y, 0.0f)));
        return !CheckRoughWalkableGrid(index, level, mask);
    };
    auto forbiddenCell = [&](int32_t c, int32_t r) {
        const int32_t index = RoughIndexAt(c, r);
        if (index < 0) return offGrid(int64_t(r) * RoughColumns() + c);
        return !CheckRoughWalkableGrid(index, level, mask);
    };
    // Does the work of TerrainFloorDiv4 for the rough cell size: with size 32, 40 gives 1 and -1
    // gives -1.
    auto boundary = [&](float v) {
        const double q = std::floor(double(v) / double(size));
        return q > -1.0e15 && q < 1.0e15 ? int64_t(q) : (q > 0.0 ? int64_t(1e15) : (q < 0.0 ? -int64_t(1e15) : 0));
    };
    const int32_t c0 = column(start.x), r0 = row(start.y), c1 = column(end.x), r1 = row(end.y);
    // A row or column is walked from its lower end; the first cell off the
    // map ends the walk (forbidden), so a range far off costs one test.
    if (r0 == r1) {
        const int32_t lo = c0 < c1 ? c0 : c1, hi = c0 < c1 ? c1 : c0;
        for (int32_t c = lo; c <= hi; ++c)
            if (forbiddenCell(c, r0)) return 1;
        return 0;
    }
    if (c0 == c1) {
        const int32_t lo = r0 < r1 ? r0 : r1, hi = r0 < r1 ? r1 : r0;
        for (int32_t r = lo; r <= hi; ++r)
            if (forbiddenCell(c0, r)) return 1;
        return 0;
    }
    const float m = (start.y - end.y) / (start.x - end.x);
    if (m >= -1.0f && m <= 1.0f) {
        const KVector3& p = c0 < c1 ? start : end;
        const KVector3& q = c0 < c1 ? end : start;
        float x = p.x, y = p.y;
        for (;;) {
            if (forbiddenAt(x, y)) return 1;
            // The next border between rough cells: with size 32, x = 40 gives 1 * 32 + 32 = 64.
            const float x2 = float(boundary(x)) * size + size;
            const float y2 = (x2 - x) * m + y;
            if (q.x > x2 && boundary(y2) != boundary(y) && forbiddenAt(x, y2)) return 1;
            // As in the fine walk, x2 > x is needed so that a float too large to move ends the
            // loop.
            if (!(x2 < q.x) || !(x2 > x)) return 0;
            x = x2;
            y = y2;
        }
    }
    const KVector3& p = r0 < r1 ? start : end;
    const KVector3& q = r0 < r1 ? end : start;
    float x = p.x, y = p.y;
    for (;;) {
        if (forbiddenAt(x, y)) return 1;
        const float y2 = float(boundary(y)) * size + size;
        const float x2 = (y2 - y) / m + x;
        if (q.y > y2 && boundary(x2) != boundary(x) && forbiddenAt(x2, y)) return 1;
        if (!(y2 < q.y) || !(y2 > y)) return 0;
        x = x2;
        y = y2;
    }
    K_GUARD_END(u"KTerrain::CheckLineTouchForbidRoughGrid")
}

// Walks from end back toward start and returns the first passing point, which is therefore the
// farthest one from start among those tested. Cells between that point and start are not examined,
// so they may still be blocked. The last parameter is unused, and z is 0 in every result.
KVector3 KTerrain::GetFarestWalkablePosOnLine(const KVector3& start, const KVector3& end, uint8_t level,
                                              uint32_t mask, int32_t) const {
    K_GUARD_BEGIN
    const KVector3& p = end;
    const KVector3& q = start;
    // Given back when nothing passes. It is the start position with z = 0, whether or not the
    // start's own cell is walkable.
    const KVector3 fallback(q.x, q.y, 0.0f);
    const uint8_t s = uint8_t(CheckSafeGrid(start));
    const int32_t columns = WalkableColumns(), rows = WalkableRows();
    // Off the map nothing passes (positions come from the server too).
    auto passable = [&](int32_t index) {
        // The exact opposite of ForbiddenCell, so a change to the rule about safe ground has to be
        // made in both places.
        return index >= 0 && CheckWalkableGrid(index, level, mask) && (s != 0 || SafeByte(index) == 0);
    };
    // A cell test of the slanted walks whose index lies past the grid logs
    // its position text once; the walk goes on (nothing there passes).
    bool pastLogged = false;
    auto cellAt = [&](float x, float y, const char16_t* text) {
        const int32_t index = WalkCellOf(x, y);
        if (index < 0 && !pastLogged) {
            const int32_t raw = GetWalkableGridIndex(KVector3(x, y, 0.0f));
            if (raw >= m_vecWalkableGrid.Count()) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, text, double(x), double(y), raw);
                pastLogged = true;
            }
        }
        return index;
    };
    const int32_t pc = WalkColumnOf(p.x), pr = WalkRowOf(p.y), qc = WalkColumnOf(q.x), qr = WalkRowOf(q.y);
    // Cells off the map never pass, so only the part of a row or column on
    // the map is walked.
    if (pr == qr) {
        if (pr < 0 || pr >= rows) return fallback;
        const int32_t step = pc <= qc ? 1 : -1;
        // Cuts the range to the map before the loop: with 256 columns, a walk from column 300 down
        // to 10 begins at 255. If both ends lie beyond the same edge, from is already past to and
        // the loop does not run.
        const int32_t from = step > 0 ? std::max(pc, 0) : std::min(pc, columns - 1);
        const int32_t to = step > 0 ? std::min(qc, columns - 1) : std::max(qc, 0);
        // The point returned has the x of the cell's low edge, not its centre, and keeps the y of
        // end: on a map 1024 wide, column 130 gives 520 - 512 = 8.
        for (int32_t c = from; step > 0 ? c <= to : c >= to; c += step)
            if (passable(WalkIndexAt(c, pr))) return KVector3(float(c * 4 - m_nTerrainWidth / 2), p.y, 0.0f);
        return fallback;
    }
    if (pc == qc) {
        if (pc < 0 || pc >= columns) return fallback;
        const int32_t step = pr <= qr ? 1 : -1;
        const int32_t from = step > 0 ? std::max(pr, 0) : std::min(pr, rows - 1);
        const int32_t to = step > 0 ? std::min(qr, rows - 1) : std::max(qr, 0);
        for (int32_t r = from; step > 0 ? r <= to : r >= to; r += step)
            if (passable(WalkIndexAt(pc, r))) return KVector3(p.x, float(r * 4 - m_nTerrainHeight / 2), 0.0f);
        return fallback;
    }
    // A walk far off the map is bounded: nothing there passes.
    const int32_t limit = 2 * (columns + rows) + 16;
    const float m = (p.y - q.y) / (p.x - q.x);
    if (m >= -1.0f && m <= 1.0f) {
        const bool up = pc < qc;
        float x = p.x, y = p.y;
        for (int32_t n = 0; n < limit; ++n) {
            if (passable(cellAt(x, y, u"fx = %f, fy = %f, nGridID = %d\n"))) return KVector3(x, y, 0.0f);
            // Going down, the step is to the low border of the next cell, not of the current one:
            // x = 5 lies in 4..8 and goes to 0. The border at 4 still belongs to the current cell,
            // so stopping there would test that cell again.
            const float x2 = float(TerrainFloorDiv4(x) * 4 + (up ? 4 : -4));
            const float y2 = (x2 - x) * m + y;
            // Once the step would reach or pass start, no point short of it is left to return.
            if (!(up ? x2 < q.x : x2 > q.x)) return fallback;
            if (TerrainFloorDiv4(y2) != TerrainFloorDiv4(y) &&
                passable(cellAt(x, y2, u"fx = %f, fy2 = %f, nGridID = %d\n")))
                return KVector3(x, y2, 0.0f);
            // A step too small to change a large float would repeat the same point until the
            // limit, so the walk gives up here.
            if (x2 == x) return fallback;
            x = x2;
            y = y2;
        }
        return fallback;
    }
    // The steep case, stepping along y and taking x from the slope.
    const bool up = pr < qr;
    float x = p.x, y = p.y;
    for (int32_t n = 0; n < limit; ++n) {
        if (passable(cellAt(x, y, u"fx = %f, fy = %f, nGridID = %d\n"))) return KVector3(x, y, 0.0f);
        const float y2 = float(TerrainFloorDiv4(y) * 4 + (up ? 4 : -4));
        const float x2 = (y2 - y) / m + x;
        if (!(up ? y2 < q.y : y2 > q.y)) return fallback;
        if (TerrainFloorDiv4(x2) != TerrainFloorDiv4(x) && passable(cellAt(x2, y, u"fx2 = %f, fy = %f, nGridID = %d\n")))
            return KVector3(x2, y, 0.0f);
        if (y2 == y) return fallback;
        x = x2;
        y = y2;
    }
    return fallback;
    K_GUARD_END(u"KTerrain::GetFarestWalkablePosOnLine")
}

// ---- furniture and the rough grid -------------------------------------------------

void KTerrain::SetWalkableAttr2(int32_t index, uint8_t keep) {
    // A nonzero keep leaves the cell alone, as does an index outside the grid.
    if (index < 0 || index >= m_vecWalkableGrid.Count() || keep != 0) return;
    uint8_t& cell = m_vecWalkableGrid.GetData()[index];
    // Cells with flag 0x20 are left as they are. Others are overwritten completely, level
    // included: 0x03 becomes 0x10, while 0x22 stays.
    if (!(cell & 0x20)) cell = 0x10;
}

void KTerrain::ClearGuildTerriorWalkableGrid() {
    K_GUARD_BEGIN
    for (uint8_t& cell : m_vecWalkableGrid)
        if (cell == 0x10) cell = 2;
    K_GUARD_END(u"KTerrain::ClearGuildTerriorWalkableGrid")
}

// Each rough cell copies the byte of one walk cell near its middle, flags included, so an obstacle
// elsewhere in the cell does not show. The result is a snapshot: SetWalkableAttr2 and
// ClearGuildTerriorWalkableGrid do not update it, so it has to be generated again after they
// change cells.
void KTerrain::GenerateRoughTerrainWalkableGrid() {
    K_GUARD_BEGIN
    const int32_t columns = RoughColumns(), rows = RoughRows();
    ZeroGrid(m_vecRoughWalkableGrid, columns * rows);
    const int32_t f = m_nRoughGridSize / 4;  // walkable cells per rough cell side
    const int32_t walkColumns = WalkableColumns();
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t k = 0; k < columns; ++k) {
            // With a rough size of 32, f is 8; on 256 walk columns, rough cell k = 1, r = 0 reads
            // row 4, column 12, index 4 * 256 + 12 = 1036.
            const int32_t index = (r * f + f / 2) * walkColumns + k * f + f / 2;
            if (index >= 0 && index < m_vecWalkableGrid.Count())
                m_vecRoughWalkableGrid.GetData()[r * columns + k] = m_vecWalkableGrid.GetData()[index];
        }
    K_GUARD_END(u"KTerrain::GenerateRoughTerrainWalkableGrid")
}

// ---- sections -----------------------------------------------------------------

KTerrainSection* KTerrain::GetSection(int32_t column, int32_t row) {
    if (column < 0 || column >= kSectionsPerSide || row < 0 || row >= kSectionsPerSide) return nullptr;
    return &m_Sections[row * kSectionsPerSide + column];
}

// Finds the nearest hit over all sections. The bounding box test skips sections the ray misses,
// and the best distance so far is passed on as the limit for the next one. This relies on the
// section reporting only hits within that limit. Without a hit it returns 0 and leaves all three
// outputs untouched.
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

namespace {
// The section under a position as the height test finds it: far edges
// belong to the last column or row; anything else outside gives null.
KTerrainSection* TerrainSectionUnder(KTerrain& terrain, const KVector3& position) {
    if (terrain.m_nSectionWidth <= 0 || terrain.m_nSectionHeight <= 0) return nullptr;
    const double qx =
        KMathStep::DivideByWhole(double(position.x) + double(terrain.m_nTerrainWidth / 2), terrain.m_nSectionWidth);
    const double qy =
        KMathStep::DivideByWhole(double(position.y) + double(terrain.m_nTerrainHeight / 2), terrain.m_nSectionHeight);
    // trunc(q) in -1..9 is q in (-2, 10) (a NaN is neither), where the
    // conversion truncates.
    int32_t column = qx > -2.0 && qx < 10.0 ? int32_t(qx) : -1;
    // Out-of-range quotients become -1, for which GetSection returns null.
    int32_t row = qy > -2.0 && qy < 10.0 ? int32_t(qy) : -1;
    // On a map 1024 wide, x = 512 divides to one past the last section, so the far edge is moved
    // back into it. The comparison is exact: anything beyond the edge is not moved.
    if (position.x == float(terrain.m_nTerrainWidth / 2)) column = KTerrain::kSectionsPerSide - 1;
    if (position.y == float(terrain.m_nTerrainHeight / 2)) row = KTerrain::kSectionsPerSide - 1;
    // Left of or below the ground too: -0.5 truncates to section 0 but lies outside.
    if (position.x < -float(terrain.m_nTerrainWidth / 2) || position.y < -float(terrain.m_nTerrainHeight / 2))
        return nullptr;
    return terrain.GetSection(column, row);
}
}  // namespace

// A position lies over a single section, so only that one is asked. Off the terrain the result is
// 0 and the outputs are not written.
int KTerrain::CheckIntersectHeight(const KVector3& position, float& outDistance, KVector3& outPoint,
                                   float maxDistance, KVector3& outNormal) {
    K_GUARD_BEGIN
    KTerrainSection* section = TerrainSectionUnder(*this, position);
    if (!section) return 0;
    return section->CheckCollisionWithTriangleHeight(position, outDistance, outPoint, maxDistance, outNormal);
    K_GUARD_END(u"KTerrain::CheckIntersectHeight")
}

// The same query with a memory for repeated calls close together. The hint holds the box of one
// cell and its two faces; a later position inside that box skips the search for section and cell.
// The hint belongs to the caller, and both paths are meant to give the same answer.
int KTerrain::CheckIntersectHeight(const KVector3& position, float& outDistance, KVector3& outPoint,
                                   float maxDistance, KVector3& outNormal, STerrainHeightHint& hint) {
    K_GUARD_BEGIN
    const float x = position.x, y = position.y;  // a NaN is in no box
    // The hint counts only for this terrain and the current height layout; otherwise its faces
    // could describe ground that has since changed.
    if (hint.pTerrain == this && hint.nStamp == KTerrainSection::HeightLayoutStamp() && x >= hint.fMinX &&
        x <= hint.fMaxX && y >= hint.fMinY && y <= hint.fMaxY)
        return KTerrainSection::HeightOverCellFaces(hint.aFace, position, outDistance, outPoint, maxDistance,
                                                    outNormal);
    // Cleared before the lookup, so a position that yields no usable box leaves a hint that the
    // next call ignores.
    hint.pTerrain = nullptr;
    KTerrainSection* section = TerrainSectionUnder(*this, position);
    if (!section) return 0;
    const int32_t cell = section->CellAtPosition(position);
    const int32_t columns = section->CellsPerRow();
    // Requires exactly two height faces per cell, because the faces are found by position: cell 5
    // owns entries 10 and 11.
    if (cell >= 0 && columns > 0 && section->m_vecHeightFace.Count() == 2 * section->m_vecCell.Count()) {
        // The cell's box, its far sides one float short of the next cell.
        // The section and the cell follow x and y each without going back,
        // so a box whose two corners give this section and this cell gives
        // them everywhere inside; the terrain's far edges (which belong to
        // the last cell by a rule of their own) stay out of every box.
        const int64_t x0 = int64_t(section->m_nOriginX) + int64_t(cell % columns) * section->m_nStep;
        const int64_t y0 = int64_t(section->m_nOriginY) + int64_t(cell / columns) * section->m_nStep;
        const float minX = float(x0), minY = float(y0);
        // For a cell from 0 to 64 this is the largest float below 64. The hint's test includes its
        // limits, so storing 64 itself would claim a point of the neighbouring cell.
        const float maxX = std::nextafter(float(x0 + section->m_nStep), -INFINITY);
        const float maxY = std::nextafter(float(y0 + section->m_nStep), -INFINITY);
        auto gives = [&](float px, float py) {
            const KVector3 p{px, py, 0.0f};
            return TerrainSectionUnder(*this, p) == section && section->CellAtPosition(p) == cell;
        };
        if (x >= minX && x <= maxX && y >= minY && y <= maxY && maxX < float(m_nTerrainWidth / 2) &&
            maxY < float(m_nTerrainHeight / 2) && gives(minX, minY) && gives(maxX, maxY)) {
            hint.nStamp = KTerrainSection::HeightLayoutStamp();
            hint.fMinX = minX;
            hint.fMinY = minY;
            hint.fMaxX = maxX;
            hint.fMaxY = maxY;
            hint.aFace[0] = section->m_vecHeightFace[2 * cell];
            hint.aFace[1] = section->m_vecHeightFace[2 * cell + 1];
            // Set last, since a non-null pTerrain is what makes the filled-in hint count.
            hint.pTerrain = this;
        }
    }
    // The call that fills the hint still takes the full path; only later calls gain from it.
    return section->CheckCollisionWithTriangleHeight(position, outDistance, outPoint, maxDistance, outNormal);
    K_GUARD_END(u"KTerrain::CheckIntersectHeight")
}

int KTerrain::GetInterSectionTriangleBy2DBoundingBox(KVector<float>& outTriangles, const KVector<KVector2>& box,
                                                     int32_t extra) {
    K_GUARD_BEGIN
    int count = 0;
    // The outline test skips sections that the box does not touch. The triangles of the others
    // gather in the one output list, which is not cleared here, and the result is the sum of their
    // counts.
    for (KTerrainSection& section : m_Sections)
        if (KTerrainSection::IsInterection2D(section.m_vecOutline, box))
            count += section.GetTriangleList(outTriangles, box, extra);
    return count;
    K_GUARD_END(u"KTerrain::GetInterSectionTriangleBy2DBoundingBox")
}

// Turns a map-wide tile number, as made by GetGridIndex, into the cell record of its section.
// Gives null for a number off the map or when no size is set. The pointer leads into the section's
// own vector, so it does not outlive a resize of that vector.
STerrainCell* KTerrain::GetGridByGlobalIndex(int32_t a) {
    K_GUARD_BEGIN
    const int32_t X = m_nSectionGridCountX, Y = m_nSectionGridCountY;
    const int32_t T = m_nGridSize > 0 ? m_nTerrainWidth / m_nGridSize : 0;
    if (a < 0 || a > m_nMaxGridIndex || X <= 0 || Y <= 0 || T <= 0) return nullptr;
    // X and Y are tiles per section and T is tiles per map row. With 8 sections per side, X = Y =
    // 8 and T = 64, index 1000 is tile row 15, column 40: section column 125 % 8 = 5 and section
    // row 1000 / 512 = 1.
    KTerrainSection* section = GetSection((a / X) % kSectionsPerSide, a / (T * Y));
    if (!section) return nullptr;
    // The tile's place inside the section, continuing that example: (15 % 8) * 8 + 1000 % 8 = 56.
    const int32_t record = ((a / T) % Y) * X + a % X;
    if (record < 0 || record >= section->m_vecCell.Count()) return nullptr;
    return &section->m_vecCell[record];
    K_GUARD_END(u"KTerrain::GetGridByGlobalIndex")
}

void KTerrain::BuildTerrainSectionVertexNormal() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.BuildSectionVertexNormal();
    K_GUARD_END(u"KTerrain::BuildTerrainSectionVertexNormal")
}

void KTerrain::ReBuildTerrainSectionRenderInfo() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.ReBuildSectionRenderInfo();
    K_GUARD_END(u"KTerrain::ReBuildTerrainSectionRenderInfo")
}

void KTerrain::SetAllSectionsDirty(uint8_t dirty) {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.m_bLightsDirty = dirty;
    K_GUARD_END(u"KTerrain::SetAllSectionsDirty")
}

// Returns 0 without writing the colour when blending is switched off or the position is off the
// terrain.
int KTerrain::GetShadowMapColor(const KVector3& position, uint32_t& outColor) {
    K_GUARD_BEGIN
    if (!m_bEnableShadowColorBlend) return 0;
    KTerrainSection* section = TerrainSectionUnder(*this, position);
    if (!section) return 0;
    return section->GetShadowMapColor(position, outColor);
    K_GUARD_END(u"KTerrain::GetShadowMapColor")
}

void KTerrain::SetWireFrame(int32_t wireFrame) {
    K_GUARD_BEGIN
    m_bWireFrame = wireFrame == 0 ? 1 : 0;
    for (KTerrainSection& section : m_Sections) section.m_bWireFrame = m_bWireFrame;
    K_GUARD_END(u"KTerrain::SetWireFrame")
}

// Takes no argument: m_bShowBounding has to be set first, and this call copies it to the sections.
void KTerrain::ShowBoundingMap() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.m_bShowBounding = m_bShowBounding;
    K_GUARD_END(u"KTerrain::ShowBoundingMap")
}
