#pragma once
// The path finder of the terrain: an A* search over a bounded window of one
// of the terrain's two grids. SPathFinderData holds two searches of one
// layout, the fine one (windows of up to 1024 x 1024 walkable cells) and the
// rough one (up to 256 x 256 rough cells); both are allocated once, when the
// terrain is initialised, and reused by every search.
//
// Window coordinates: x counts columns from the window's first column, y
// rows from its first row. Steps cost 8 (orthogonal) or 11 (diagonal); the
// estimate is 8 x the Manhattan distance. A diagonal step needs both cells
// beside it passable (no corner cutting).
//
// Main thread only: one search at a time for every pawn.
#include <cstdint>
#include <memory>

struct SPathSearch {
    explicit SPathSearch(int32_t n);
    SPathSearch(const SPathSearch&) = delete;
    SPathSearch& operator=(const SPathSearch&) = delete;

    // Flat arrays, first index x: [x][y] is at x * stride + y. The cell
    // arrays are packed to the current window's height (set by Search), so
    // a small window stays in few cache lines.
    uint8_t& Passable(int32_t x, int32_t y) { return m_byPassable[size_t(x) * size_t(m_nSide) + size_t(y)]; }
    int32_t& ListState(int32_t x, int32_t y) { return m_nListState[Cell(x, y)]; }
    int32_t& ParentX(int32_t x, int32_t y) { return m_nParentX[Cell(x, y)]; }
    int32_t& ParentY(int32_t x, int32_t y) { return m_nParentY[Cell(x, y)]; }
    int32_t& CostG(int32_t x, int32_t y) { return m_nCostG[Cell(x, y)]; }
    size_t Cell(int32_t x, int32_t y) const { return size_t(x) * size_t(m_nCellStride) + size_t(y); }

    // The search of a cell pair inside a width x height window (cells): 1
    // with the path in m_pPathCells, 0 not found. Ends outside the window,
    // or a window larger than the arrays, are refused (0).
    int Search(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, int32_t width, int32_t height);

    const int32_t m_nSide;  // N
    int32_t m_nCellStride;  // the window's height + 1 (at most N + 1)
    std::unique_ptr<uint8_t[]> m_byPassable;   // N x N
    std::unique_ptr<int32_t[]> m_nOpenHeap;    // N x N + 2, 1-based
    std::unique_ptr<int32_t[]> m_nListState;   // (N + 1) x (N + 1): 0, 1 open, 2 closed, 3 path step
    std::unique_ptr<int32_t[]> m_nOpenCellX;   // per item id
    std::unique_ptr<int32_t[]> m_nOpenCellY;
    std::unique_ptr<int32_t[]> m_nParentX;     // per cell
    std::unique_ptr<int32_t[]> m_nParentY;
    std::unique_ptr<int32_t[]> m_nCostF;       // per item id
    std::unique_ptr<int32_t[]> m_nCostG;       // per cell
    std::unique_ptr<int32_t[]> m_nCostH;       // per item id
    // Where each item sits in the heap, and the item of each open cell: the
    // open item of a cell is found without scanning the heap.
    std::unique_ptr<int32_t[]> m_nHeapPos;     // per item id
    std::unique_ptr<int32_t[]> m_nItemOfCell;  // per cell
    int32_t m_nPathLength = 0;                 // steps of the last path (the start not counted)
    int32_t m_nPathRead = 0;                   // 1-based read position in m_pPathCells
    int32_t m_nPathCellCount = 0;              // pairs allocated in m_pPathCells
    std::unique_ptr<int32_t[]> m_pPathCells;   // (x, y) per step, first step first
};

struct SPathFinderData {
    static constexpr int32_t kFineSide = 1024;
    static constexpr int32_t kRoughSide = 256;
    SPathFinderData() : m_Fine(kFineSide), m_Rough(kRoughSide) {}
    SPathSearch m_Fine;
    SPathSearch m_Rough;
};

// Gives each search's path list a first block when it has none.
void InitializePathfinder(SPathFinderData* data);
// Frees both path lists.
void EndPathfinder(SPathFinderData* data);
// The fine search: coordinates in world units inside the window (divided
// by 4), the window in cells.
int FindPath(SPathFinderData* data, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, int32_t width,
             int32_t height);
// The rough search: the same with the coordinates divided by the cell size.
int FindRoughPath(SPathFinderData* data, int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                  int32_t width, int32_t height, int32_t cellSize);
