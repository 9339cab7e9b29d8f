#include "scene/KPathFinder.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/KException.h"
#include "scene/KTerrain.h"

namespace {

int32_t PathRowShift(int32_t n) {
    int32_t shift = 1;
    while ((int32_t(1) << shift) < n + 2) ++shift;
    return shift;
}

}  // namespace

SPathSearch::SPathSearch(int32_t n) : m_nSide(n), m_nMaxRowShift(PathRowShift(n)), m_nRowShift(m_nMaxRowShift) {
    // Allocated once and left uninitialised: each search prepares what its
    // window uses, so pages a small map never reaches are never touched.
    const size_t cells = size_t(n + 2) << m_nMaxRowShift;
    m_byPassable.reset(new uint8_t[cells]);
    m_byListState.reset(new uint8_t[cells]);
    m_byParent.reset(new uint8_t[cells]);
    m_nCostG.reset(new int32_t[cells]);
    m_nHeapPos.reset(new int32_t[cells]);
    m_OpenHeap.reset(new SOpenItem[size_t(n) * size_t(n) + 2]);
}

void SPathSearch::SetWindowWidth(int32_t width) {
    m_nRowShift = width > 0 && width <= m_nSide ? PathRowShift(width) : m_nMaxRowShift;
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

// The open list is a binary heap with a place per open cell, so a cell
// reached again more cheaply moves up from where it is. Its moves are those
// of a heap that swaps an item with its parent or child step by step (down:
// while the item is not smaller than the smaller child, the right child on a
// tie; up: while not greater than the parent, or smaller for a re-opened
// cell), which decide among equal estimates and so among paths of equal
// cost; the item is carried instead of being swapped at each step.
int SPathSearch::Search(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t width, int32_t height) {
    if (sx == tx && sy == ty) return m_nPathRead > 0 ? 1 : 0;
    // Ends off the window would index outside the arrays.
    if (width <= 0 || height <= 0 || width > m_nSide || height > m_nSide) return 0;
    if (width + 2 > (int32_t(1) << m_nRowShift)) return 0;
    if (sx < 0 || sy < 0 || tx < 0 || ty < 0 || sx >= width || tx >= width || sy >= height || ty >= height) return 0;
    if (!Passable(tx, ty)) return 0;
    const int32_t shift = m_nRowShift;
    const size_t stride = size_t(1) << shift;
    uint8_t* const passable = m_byPassable.get();
    uint8_t* const state = m_byListState.get();
    uint8_t* const parent = m_byParent.get();
    int32_t* const costG = m_nCostG.get();
    int32_t* const pos = m_nHeapPos.get();
    SOpenItem* const heap = m_OpenHeap.get();
    // The border blocked; blocked cells start closed, the others untouched.
    std::memset(passable + Cell(-1, -1), 0, size_t(width) + 2);
    std::memset(passable + Cell(-1, height), 0, size_t(width) + 2);
    std::memset(state + Cell(-1, -1), 2, size_t(width) + 2);
    std::memset(state + Cell(-1, height), 2, size_t(width) + 2);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* const p = passable + Cell(-1, y);
        uint8_t* const st = state + Cell(-1, y);
        p[0] = 0;
        p[width + 1] = 0;
        st[0] = 2;
        st[width + 1] = 2;
        for (int32_t x = 1; x <= width; ++x) st[x] = p[x] ? 0 : 2;
    }
    // The eight steps in the order they are tried: row above, own row, row
    // below, each from left to right.
    const ptrdiff_t s = ptrdiff_t(stride);
    const ptrdiff_t step[8] = {-s - 1, -s, -s + 1, -1, 1, s - 1, s, s + 1};
    static constexpr int32_t stepX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int32_t stepY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    const uint32_t start = uint32_t(Cell(sx, sy)), target = uint32_t(Cell(tx, ty));
    costG[start] = 0;
    m_nPathLength = 0;
    m_nPathRead = 0;
    int32_t openCount = 1;
    heap[1] = SOpenItem{0, start};
    pos[start] = 1;
    for (;;) {
        if (openCount == 0) return 0;
        const uint32_t pc = heap[1].cell;
        state[pc] = 2;
        // The last item takes the root and sinks. It sinks while it is not
        // smaller than the smaller child (the right one on a tie), so its way
        // down is the way of the smaller children whatever the item, and
        // along that way the estimates only grow: the smaller children move
        // up one level each to the bottom without looking at the item, then
        // those larger than the item move back down, and the item takes the
        // place left.
        const SOpenItem last = heap[openCount];
        if (--openCount > 0) {
            const uint32_t n = uint32_t(openCount);
            uint32_t hole = 1;
            // Two levels at a time while all four grandchildren exist: both
            // choices are read at once, so one load's wait serves two levels.
            for (uint32_t c = 2 * hole; 2 * c + 3 <= n; c = 2 * hole) {
                const uint32_t right = heap[c + 1].f <= heap[c].f ? 1u : 0u;
                const uint32_t g = 2 * c;
                const uint32_t leftBelow = heap[g + 1].f <= heap[g].f ? 1u : 0u;
                const uint32_t rightBelow = heap[g + 3].f <= heap[g + 2].f ? 1u : 0u;
                c += right;
                const uint32_t gc = 2 * c + (right ? rightBelow : leftBelow);
                heap[hole] = heap[c];
                pos[heap[hole].cell] = int32_t(hole);
                heap[c] = heap[gc];
                pos[heap[c].cell] = int32_t(c);
                hole = gc;
            }
            for (;;) {
                uint32_t c = 2 * hole;
                if (c + 1 <= n)
                    c += heap[c + 1].f <= heap[c].f ? 1 : 0;
                else if (c > n)
                    break;
                heap[hole] = heap[c];
                pos[heap[hole].cell] = int32_t(hole);
                hole = c;
            }
            while (hole > 1 && heap[hole / 2].f > last.f) {
                heap[hole] = heap[hole / 2];
                pos[heap[hole].cell] = int32_t(hole);
                hole /= 2;
            }
            heap[hole] = last;
            pos[last.cell] = int32_t(hole);
        }
        const int32_t px = int32_t(pc & (stride - 1)) - 1, py = int32_t(pc >> shift) - 1;
        const int32_t gp = costG[pc];
        // The four cells beside the parent decide the corner rule of the
        // diagonal steps; each step is written out with its own constants.
        const bool above = passable[pc - stride] != 0, below = passable[pc + stride] != 0;
        const bool left = passable[pc - 1] != 0, right = passable[pc + 1] != 0;
        auto visit = [&](auto stepIndex, bool corners) {
            constexpr int32_t k = decltype(stepIndex)::value;
            constexpr bool diagonal = k == 0 || k == 2 || k == 5 || k == 7;
            const uint32_t c = uint32_t(ptrdiff_t(pc) + step[k]);
            const uint8_t st = state[c];
            if (st == 2) return;  // closed, blocked or the border
            if (diagonal && !corners) return;  // no corner cutting
            const int32_t g = gp + (diagonal ? 11 : 8);
            if (st != 1) {
                const int32_t x = px + stepX[k], y = py + stepY[k];
                const SOpenItem item{g + 8 * (std::abs(x - tx) + std::abs(y - ty)), c};
                costG[c] = g;
                parent[c] = uint8_t(k);
                state[c] = 1;
                int32_t hole = ++openCount;
                while (hole != 1 && item.f <= heap[hole / 2].f) {
                    heap[hole] = heap[hole / 2];
                    pos[heap[hole].cell] = hole;
                    hole /= 2;
                }
                heap[hole] = item;
                pos[c] = hole;
            } else if (g < costG[c]) {
                int32_t hole = pos[c];
                const SOpenItem item{heap[hole].f - costG[c] + g, c};
                costG[c] = g;
                parent[c] = uint8_t(k);
                while (hole != 1 && item.f < heap[hole / 2].f) {
                    heap[hole] = heap[hole / 2];
                    pos[heap[hole].cell] = hole;
                    hole /= 2;
                }
                heap[hole] = item;
                pos[c] = hole;
            }
        };
        visit(std::integral_constant<int32_t, 0>{}, above && left);
        visit(std::integral_constant<int32_t, 1>{}, true);
        visit(std::integral_constant<int32_t, 2>{}, above && right);
        visit(std::integral_constant<int32_t, 3>{}, true);
        visit(std::integral_constant<int32_t, 4>{}, true);
        visit(std::integral_constant<int32_t, 5>{}, below && left);
        visit(std::integral_constant<int32_t, 6>{}, true);
        visit(std::integral_constant<int32_t, 7>{}, below && right);
        if (state[target] == 1) break;
    }
    for (uint32_t c = target; c != start; c -= uint32_t(step[parent[c]])) ++m_nPathLength;
    if (m_nPathLength > m_nPathCellCount) {
        m_pPathCells.reset(new int32_t[size_t(m_nPathLength) * 2]);
        m_nPathCellCount = m_nPathLength;
    }
    int32_t x = tx, y = ty;
    uint32_t c = target;
    for (int32_t k = m_nPathLength - 1; k >= 0; --k) {
        m_pPathCells[size_t(k) * 2] = x;
        m_pPathCells[size_t(k) * 2 + 1] = y;
        const uint8_t d = parent[c];
        c -= uint32_t(step[d]);
        x -= stepX[d];
        y -= stepY[d];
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
    search.SetWindowWidth(width);
    const uint8_t s = uint8_t(CheckSafeGrid(start));
    const uint8_t* grid = m_vecWalkableGrid.GetData();
    const uint8_t* safe = m_vecSafeGrid.Count() >= columns * rows ? m_vecSafeGrid.GetData() : nullptr;
    // The search's own rule is stricter than the walk test: every attribute
    // bit of the cell must be in the mask.
    const uint8_t allowed = uint8_t(mask & 0xF0);
    uint8_t pass[256];
    for (int32_t c = 0; c < 256; ++c) pass[c] = (c & 0xF0 & ~allowed) == 0 && (c & 0x0F) >= level ? 1 : 0;
    const bool keepOutOfSafe = s == 0 && safe;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t first = (wy0 + y) * columns + wx0;
        const uint8_t* const from = grid + first;
        uint8_t* const to = &search.Passable(0, y);
        if (keepOutOfSafe) {
            const uint8_t* const safeRow = safe + first;
            for (int32_t x = 0; x < width; ++x) to[x] = safeRow[x] == 0 ? pass[from[x]] : 0;
        } else {
            for (int32_t x = 0; x < width; ++x) to[x] = pass[from[x]];
        }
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
    search.SetWindowWidth(width);
    const uint8_t* grid = m_vecRoughWalkableGrid.GetData();
    const bool anyAttribute = (mask & 0xF0) != 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* const from = grid + (wy0 + y) * columns + wx0;
        uint8_t* const to = &search.Passable(0, y);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t c = from[x];
            to[x] = ((c & 0xF0) == 0 || anyAttribute) && (c & 0x0F) >= level ? 1 : 0;
        }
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
