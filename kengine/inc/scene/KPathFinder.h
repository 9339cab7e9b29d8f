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

    // Per-cell arrays, row after row with a power-of-two row stride and a
    // border of one cell all round: (x, y) of the window (-1 to N in both)
    // is at Cell(x, y). The stride is the smallest one that holds the
    // window's rows (SetWindowWidth, before the caller fills Passable), so a
    // small window's cells lie close together instead of a full row of N
    // apart; it starts at N + 2 and stays until the next SetWindowWidth.
    // Search keeps the border cells blocked, so the neighbour loop needs no
    // bounds tests.
    void SetWindowWidth(int32_t width);
    uint8_t& Passable(int32_t x, int32_t y) { return m_byPassable[Cell(x, y)]; }
    // 0 untouched, 1 open, 2 closed (a blocked cell counts as closed from
    // the search's start), 3 path step (marked by the terrain's readers).
    uint8_t& ListState(int32_t x, int32_t y) { return m_byListState[Cell(x, y)]; }
    int32_t& CostG(int32_t x, int32_t y) { return m_nCostG[Cell(x, y)]; }
    size_t Cell(int32_t x, int32_t y) const { return (size_t(y + 1) << m_nRowShift) + size_t(x + 1); }

    // The search of a cell pair inside a width x height window (cells): 1
    // with the path in m_pPathCells, 0 not found. Ends outside the window,
    // or a window larger than the arrays or wider than the stride, are
    // refused (0).
    int Search(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, int32_t width, int32_t height);

    // One entry of the open list: the estimate and the cell. The list is a
    // binary heap ordered on the estimate alone; ties keep the order in
    // which the cells were opened and moved, which picks one path among
    // paths of equal cost, so every change to it must keep its moves.
    struct SOpenItem {
        int32_t f;
        uint32_t cell;
    };

    const int32_t m_nSide;     // N
    const int32_t m_nMaxRowShift;  // the stride for N + 2: the arrays hold N + 2 rows of it
    int32_t m_nRowShift;           // row stride 1 << shift, at least width + 2
    std::unique_ptr<uint8_t[]> m_byPassable;   // (N + 2) rows
    std::unique_ptr<uint8_t[]> m_byListState;  // (N + 2) rows
    std::unique_ptr<uint8_t[]> m_byParent;     // per cell: the step (0-7) that reached it
    std::unique_ptr<int32_t[]> m_nCostG;       // per cell
    std::unique_ptr<int32_t[]> m_nHeapPos;     // per open cell: its place in the heap
    std::unique_ptr<SOpenItem[]> m_OpenHeap;   // N x N + 2, 1-based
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
