#include "scene/KPathFinder.h"

#include <cmath>
#include <cstring>

#include "core/KException.h"
#include "scene/KTerrain.h"

SPathSearch::SPathSearch(int32_t n) : m_nSide(n), m_nCellStride(n + 1) {
    // Allocated once and left uninitialised: each search clears what its
    // window uses, so pages a small map never reaches are never touched.
    const size_t items = size_t(n) * size_t(n) + 2, cells = size_t(n + 1) * size_t(n + 1);
    m_byPassable.reset(new uint8_t[size_t(n) * size_t(n)]);
    m_nOpenHeap.reset(new int32_t[items]);
    m_nListState.reset(new int32_t[cells]);
    m_nOpenCellX.reset(new int32_t[items]);
    m_nOpenCellY.reset(new int32_t[items]);
    m_nParentX.reset(new int32_t[cells]);
    m_nParentY.reset(new int32_t[cells]);
    m_nCostF.reset(new int32_t[items]);
    m_nCostG.reset(new int32_t[cells]);
    m_nCostH.reset(new int32_t[items]);
    m_nHeapPos.reset(new int32_t[items]);
    m_nItemOfCell.reset(new int32_t[cells]);
}

void InitializePathfinder(SPathFinderData* data) {
    if (!data) return;
    for (SPathSearch* s : {&data->m_Fine, &data->m_Rough})
        if (!s->m_pPathCells) {
            s->m_pPathCells.reset(new int32_t[2]());
            s->m_nPathCellCount = 1;
        }
}

void EndPathfinder(SPathFinderData* data) {
    if (!data) return;
    for (SPathSearch* s : {&data->m_Fine, &data->m_Rough}) {
        s->m_pPathCells.reset();
        s->m_nPathCellCount = 0;
    }
}

int SPathSearch::Search(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t width, int32_t height) {
    if (sx == tx && sy == ty) return m_nPathRead > 0 ? 1 : 0;
    // Ends off the window would index outside the arrays.
    if (width <= 0 || height <= 0 || width > m_nSide || height > m_nSide) return 0;
    if (sx < 0 || sy < 0 || tx < 0 || ty < 0 || sx >= width || tx >= width || sy >= height || ty >= height) return 0;
    if (!Passable(tx, ty)) return 0;
    m_nCellStride = height + 1;
    std::memset(&ListState(0, 0), 0, sizeof(int32_t) * Cell(width, 0));
    CostG(sx, sy) = 0;
    m_nPathLength = 0;
    m_nPathRead = 0;
    int32_t* heap = m_nOpenHeap.get();
    int32_t* f = m_nCostF.get();
    int32_t* pos = m_nHeapPos.get();
    auto swapAt = [&](int32_t a, int32_t b) {
        std::swap(heap[a], heap[b]);
        pos[heap[a]] = a;
        pos[heap[b]] = b;
    };
    int32_t openCount = 1, itemCount = 0;
    heap[1] = 1;
    pos[1] = 1;
    m_nOpenCellX[1] = sx;
    m_nOpenCellY[1] = sy;
    for (;;) {
        if (openCount == 0) return 0;
        const int32_t top = heap[1];
        const int32_t px = m_nOpenCellX[top], py = m_nOpenCellY[top];
        ListState(px, py) = 2;
        heap[1] = heap[openCount];
        pos[heap[1]] = 1;
        --openCount;
        for (int32_t v = 1;;) {
            const int32_t u = v;
            if (2 * u + 1 <= openCount) {
                if (f[heap[u]] >= f[heap[2 * u]]) v = 2 * u;
                if (f[heap[v]] >= f[heap[2 * u + 1]]) v = 2 * u + 1;
            } else if (2 * u <= openCount) {
                if (f[heap[u]] >= f[heap[2 * u]]) v = 2 * u;
            }
            if (u == v) break;
            swapAt(u, v);
        }
        for (int32_t y = py - 1; y <= py + 1; ++y)
            for (int32_t x = px - 1; x <= px + 1; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                if (ListState(x, y) == 2 || !Passable(x, y)) continue;
                const bool diagonal = x != px && y != py;
                if (diagonal && (!Passable(px, y) || !Passable(x, py))) continue;  // no corner cutting
                const int32_t g = CostG(px, py) + (diagonal ? 11 : 8);
                if (ListState(x, y) != 1) {
                    const int32_t id = ++itemCount;
                    m_nOpenCellX[id] = x;
                    m_nOpenCellY[id] = y;
                    CostG(x, y) = g;
                    m_nCostH[id] = 8 * (std::abs(x - tx) + std::abs(y - ty));
                    f[id] = g + m_nCostH[id];
                    ParentX(x, y) = px;
                    ParentY(x, y) = py;
                    heap[++openCount] = id;
                    pos[id] = openCount;
                    m_nItemOfCell[Cell(x, y)] = id;
                    for (int32_t m = openCount; m != 1 && f[heap[m]] <= f[heap[m / 2]]; m /= 2) swapAt(m, m / 2);
                    ListState(x, y) = 1;
                } else if (g < CostG(x, y)) {
                    ParentX(x, y) = px;
                    ParentY(x, y) = py;
                    CostG(x, y) = g;
                    // The cell's one open item (the heap scan's find, without the scan).
                    const int32_t id = m_nItemOfCell[Cell(x, y)];
                    f[id] = g + m_nCostH[id];
                    for (int32_t m = pos[id]; m != 1 && f[heap[m]] < f[heap[m / 2]]; m /= 2) swapAt(m, m / 2);
                }
            }
        if (ListState(tx, ty) == 1) break;
    }
    int32_t x = tx, y = ty;
    do {
        const int32_t nx = ParentX(x, y), ny = ParentY(x, y);
        x = nx;
        y = ny;
        ++m_nPathLength;
    } while (x != sx || y != sy);
    if (m_nPathLength > m_nPathCellCount) {
        m_pPathCells.reset(new int32_t[size_t(m_nPathLength) * 2]);
        m_nPathCellCount = m_nPathLength;
    }
    x = tx;
    y = ty;
    for (int32_t k = m_nPathLength - 1; k >= 0; --k) {
        m_pPathCells[size_t(k) * 2] = x;
        m_pPathCells[size_t(k) * 2 + 1] = y;
        const int32_t nx = ParentX(x, y), ny = ParentY(x, y);
        x = nx;
        y = ny;
    }
    return 1;
}

int FindPath(SPathFinderData* data, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, int32_t width,
             int32_t height) {
    K_GUARD_BEGIN
    if (!data || startX < 0 || startY < 0 || targetX < 0 || targetY < 0) return 0;
    return data->m_Fine.Search(startX / 4, startY / 4, targetX / 4, targetY / 4, width, height);
    K_GUARD_END(u"FindPath")
}

int FindRoughPath(SPathFinderData* data, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                  int32_t width, int32_t height, int32_t cellSize) {
    K_GUARD_BEGIN
    if (!data || cellSize <= 0 || startX < 0 || startY < 0 || targetX < 0 || targetY < 0) return 0;
    return data->m_Rough.Search(startX / cellSize, startY / cellSize, targetX / cellSize, targetY / cellSize, width,
                                height);
    K_GUARD_END(u"FindRoughPath")
}

// ---- the terrain's requests -------------------------------------------------------

namespace {
// The last fine request that found nothing: the same request fails at once.
float s_afLastFailedPath[6] = {0, 0, 0, 0, 0, 0};

int32_t PathTrunc(double v) { return v > -1.0e9 && v < 1.0e9 ? int32_t(v) : -1000000000; }
}  // namespace

int KTerrain::GetPathNode(const KVector3& start, const KVector3& target, KVector<int32_t>& outPath, uint8_t level,
                          uint32_t mask) {
    K_GUARD_BEGIN
    if (!m_pPathFinder) return 0;
    if (start.x == s_afLastFailedPath[0] && start.y == s_afLastFailedPath[1] && start.z == s_afLastFailedPath[2] &&
        target.x == s_afLastFailedPath[3] && target.y == s_afLastFailedPath[4] && target.z == s_afLastFailedPath[5])
        return 0;
    const int32_t columns = WalkableColumns(), rows = WalkableRows();
    const int32_t sc = WalkColumnOf(start.x), sr = WalkRowOf(start.y);
    const int32_t tc = WalkColumnOf(target.x), tr = WalkRowOf(target.y);
    // Ends off the map have no window to search in.
    if (sc < 0 || sr < 0 || tc < 0 || tr < 0 || sc >= columns || tc >= columns || sr >= rows || tr >= rows) return 0;
    if (m_vecWalkableGrid.Count() < columns * rows) return 0;
    const int32_t x0 = std::min(sc, tc), x1 = std::max(sc, tc), y0 = std::min(sr, tr), y1 = std::max(sr, tr);
    const int32_t n = SPathFinderData::kFineSide;
    if (x1 - x0 + 1 > n || y1 - y0 + 1 > n) return 0;
    if (x0 == x1 && y0 == y1) return 0;
    int32_t wx0 = std::max((x0 + x1) / 2 - n / 2, 0);
    const int32_t wx1 = std::min((m_nTerrainWidth - 1) >> 2, wx0 + n - 1);
    wx0 = std::max(std::min(wx0, wx1 - (n - 1)), 0);
    int32_t wy0 = std::max((y0 + y1) / 2 - n / 2, 0);
    const int32_t wy1 = std::min((m_nTerrainHeight - 1) >> 2, wy0 + n - 1);
    wy0 = std::max(std::min(wy0, wy1 - (n - 1)), 0);
    const int32_t width = wx1 - wx0 + 1, height = wy1 - wy0 + 1;
    SPathSearch& search = m_pPathFinder->m_Fine;
    const uint8_t s = uint8_t(CheckSafeGrid(start));
    const uint8_t* grid = m_vecWalkableGrid.GetData();
    const uint8_t* safe = m_vecSafeGrid.Count() >= columns * rows ? m_vecSafeGrid.GetData() : nullptr;
    // The search's own rule is stricter than the walk test: every attribute
    // bit of the cell must be in the mask.
    const uint8_t allowed = uint8_t(mask & 0xF0);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const int32_t index = (wy0 + y) * columns + wx0 + x;
            const uint8_t c = grid[index];
            const bool ok = (c & 0xF0 & ~allowed) == 0 && (c & 0x0F) >= level && (s != 0 || !safe || safe[index] == 0);
            search.Passable(x, y) = ok ? 1 : 0;
        }
    const double ox = double(wx0 * 4 - m_nTerrainWidth / 2), oy = double(wy0 * 4 - m_nTerrainHeight / 2);
    const int found =
        FindPath(m_pPathFinder.get(), PathTrunc(std::floor(double(start.x)) - ox),
                 PathTrunc(std::floor(double(start.y)) - oy), PathTrunc(std::floor(double(target.x)) - ox),
                 PathTrunc(std::floor(double(target.y)) - oy), width, height);
    if (!found) {
        const float record[6] = {start.x, start.y, start.z, target.x, target.y, target.z};
        std::memcpy(s_afLastFailedPath, record, sizeof(record));
        return 0;
    }
    outPath.Resize(0);
    outPath.PushBack(GetWalkableGridIndex(start));
    for (search.m_nPathRead = 1; search.m_nPathRead < search.m_nPathLength;) {
        const int32_t k = search.m_nPathRead - 1;  // 1-based read position
        ++search.m_nPathRead;
        const int32_t x = search.m_pPathCells[size_t(k) * 2], y = search.m_pPathCells[size_t(k) * 2 + 1];
        search.ListState(x, y) = 3;
        const KVector3 centre(float((x + wx0) * 4 - m_nTerrainWidth / 2 + 2),
                              float((y + wy0) * 4 - m_nTerrainHeight / 2 + 2), 0.0f);
        outPath.PushBack(GetWalkableGridIndex(centre));
    }
    outPath.PushBack(GetWalkableGridIndex(target));
    return 1;
    K_GUARD_END(u"KTerrain::GetPathNode")
}

int KTerrain::GetRoughPathNode(const KVector3& start, const KVector3& target, KVector<int32_t>& outPath,
                               uint8_t level, uint32_t mask) {
    K_GUARD_BEGIN
    if (!m_pPathFinder) return 0;
    const int32_t shift = m_nRoughGridShift, size = m_nRoughGridSize;
    const int32_t columns = RoughColumns(), rows = RoughRows();
    auto column = [&](float x) { return PathTrunc(double(x) + double(m_nTerrainWidth / 2)) >> shift; };
    auto row = [&](float y) { return PathTrunc(double(y) + double(m_nTerrainHeight / 2)) >> shift; };
    const int32_t sc = column(start.x), sr = row(start.y), tc = column(target.x), tr = row(target.y);
    if (sc < 0 || sr < 0 || tc < 0 || tr < 0 || sc >= columns || tc >= columns || sr >= rows || tr >= rows) return 0;
    if (m_vecRoughWalkableGrid.Count() < columns * rows) return 0;
    const int32_t x0 = std::min(sc, tc), x1 = std::max(sc, tc), y0 = std::min(sr, tr), y1 = std::max(sr, tr);
    const int32_t n = SPathFinderData::kRoughSide;
    if (x1 - x0 + 1 < 20 && y1 - y0 + 1 < 20) return 0;  // short distances belong to the fine search
    if (x1 - x0 + 1 > n || y1 - y0 + 1 > n) return 0;
    if (x0 == x1 && y0 == y1) return 0;
    int32_t wx0 = std::max((x0 + x1) / 2 - n / 2, 0);
    const int32_t wx1 = std::min((m_nTerrainWidth - 1) >> shift, wx0 + n - 1);
    wx0 = std::max(std::min(wx0, wx1 - (n - 1)), 0);
    int32_t wy0 = std::max((y0 + y1) / 2 - n / 2, 0);
    const int32_t wy1 = std::min((m_nTerrainHeight - 1) >> shift, wy0 + n - 1);
    wy0 = std::max(std::min(wy0, wy1 - (n - 1)), 0);
    const int32_t width = wx1 - wx0 + 1, height = wy1 - wy0 + 1;
    SPathSearch& search = m_pPathFinder->m_Rough;
    const uint8_t* grid = m_vecRoughWalkableGrid.GetData();
    const bool anyAttribute = (mask & 0xF0) != 0;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t c = grid[(wy0 + y) * columns + wx0 + x];
            search.Passable(x, y) = ((c & 0xF0) == 0 || anyAttribute) && (c & 0x0F) >= level ? 1 : 0;
        }
    const double ox = double((wx0 << shift) - m_nTerrainWidth / 2), oy = double((wy0 << shift) - m_nTerrainHeight / 2);
    if (!FindRoughPath(m_pPathFinder.get(), PathTrunc(std::floor(double(start.x)) - ox),
                       PathTrunc(std::floor(double(start.y)) - oy), PathTrunc(std::floor(double(target.x)) - ox),
                       PathTrunc(std::floor(double(target.y)) - oy), width, height, size))
        return 0;
    outPath.Resize(0);
    outPath.PushBack(GetRoughGridIndex(start));
    for (search.m_nPathRead = 1; search.m_nPathRead < search.m_nPathLength;) {
        const int32_t k = search.m_nPathRead - 1;
        ++search.m_nPathRead;
        const int32_t x = search.m_pPathCells[size_t(k) * 2], y = search.m_pPathCells[size_t(k) * 2 + 1];
        search.ListState(x, y) = 3;
        const KVector3 centre(float((x + wx0) * size + size / 2 - m_nTerrainWidth / 2),
                              float((y + wy0) * size + size / 2 - m_nTerrainHeight / 2), 0.0f);
        outPath.PushBack(GetRoughGridIndex(centre));
    }
    outPath.PushBack(GetRoughGridIndex(target));
    return 1;
    K_GUARD_END(u"KTerrain::GetRoughPathNode")
}
