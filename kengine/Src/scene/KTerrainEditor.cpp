// KTerrain's editor aids: overlay blocks, the section-border line, selection
// records with their markers, fence tiles, range-box extents and the editor
// pass of Render. Only the world editor (g_bEditorMode) reaches them; the
// client never builds or draws any of it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"

// Queues the overlay block that holds cell index, and builds no vertices itself. A block already
// in the list is not added again, so one that changes many times is rebuilt once.
// DrawWalkableSector and DrawSafeGrid read these lists only while their own dirty flag is set, and
// the flag is left to the caller, as EditorTerrainReady and EditorSafeGridReady show.
void KTerrain::UpdateWalkableSectionVB(int32_t index, int32_t grid) {
    K_GUARD_BEGIN
    if (index < 0) return;
    KVector<int32_t>& list = grid == OVERLAY_SAFEGRID ? m_vecSafeGridDirtyBlock : m_vecWalkableDirtyBlock;
    const int32_t block = index / kOverlayBlockCells;
    for (int32_t b : list)
        if (b == block) return;
    list.PushBack(block);
    K_GUARD_END(u"KTerrain::UpdateWalkableSectionVB")
}

// Builds one back-and-forth path of points, two per border line: first the rows from bottom to
// top, then the columns from right to left. Flipping the direction each time makes a line start on
// the terrain edge where the previous one ended. With height 256 and grid size 4, s is 32 and k
// runs from 0 to 8, giving nine rows.
void KTerrain::BuildEditorLine() {
    K_GUARD_BEGIN
    m_vecEditorLine.Resize(0);
    const int32_t s = 8 * m_nGridSize;
    if (s <= 0 || m_nTerrainWidth <= 0 || m_nTerrainHeight <= 0) return;
    const float w2 = float(m_nTerrainWidth / 2), h2 = float(m_nTerrainHeight / 2);
    bool forward = true;
    for (int32_t k = 0; k <= m_nTerrainHeight / s; ++k) {
        const float y = float(k * s) - h2;
        m_vecEditorLine.PushBack(KVector3{forward ? -w2 : w2, y, 0.0f});
        m_vecEditorLine.PushBack(KVector3{forward ? w2 : -w2, y, 0.0f});
        forward = !forward;
    }
    forward = true;
    // Columns run downwards from the right edge because the last row ends there when the row count
    // is odd, so the step from rows to columns stays on the border.
    for (int32_t k = m_nTerrainWidth / s; k >= 0; --k) {
        const float x = float(k * s) - w2;
        m_vecEditorLine.PushBack(KVector3{x, forward ? -h2 : h2, 0.0f});
        m_vecEditorLine.PushBack(KVector3{x, forward ? h2 : -h2, 0.0f});
        forward = !forward;
    }
    K_GUARD_END(u"KTerrain::BuildEditorLine")
}

// Pads to two digits: 7 gives SIGN.A07 and 12 gives SIGN.A12.
KBasicString KTerrain::SelectMarkerName(int32_t count) {
    std::u16string name(count <= 9 ? u"SIGN.A0" : u"SIGN.A");
    for (char c : std::to_string(count)) name += char16_t(c);
    return KBasicString(name);
}

// Appends the current tile selection to record n, creating the record when n is the next free
// index. Tiles already in the record are kept and duplicates are not filtered; ClearSelectInfo
// empties it first if a fresh set is wanted. Returns -1 only for a negative n.
int KTerrain::GetSelectGridForSelectGrid(int32_t n) {
    K_GUARD_BEGIN
    if (n < 0) return -1;
    if (n >= m_vecSelectInfo.Count()) {
        auto* info = new SSelectInfo;
        info->pMarker = CreateMaterialProperity();
        if (info->pMarker) {
            // The name uses the count before the push, which is the new record's own index. If
            // that material cannot be resolved, the marker falls back to the first sign.
            info->pMarker->SetFullPkgName(SelectMarkerName(m_vecSelectInfo.Count()));
            if (!info->pMarker->DirectGetResource()) info->pMarker->SetFullPkgName(u"SIGN.A00");
        }
        m_vecSelectInfo.PushBack(info);
        // One call adds at most one record, so n may still be past the end here; the test keeps
        // the copy below from indexing outside the list.
        if (n >= m_vecSelectInfo.Count()) return 0;
    }
    for (int32_t tile : m_vecSelectGrid) m_vecSelectInfo[n]->vecTile.PushBack(tile);
    return 0;
    K_GUARD_END(u"KTerrain::GetSelectGridForSelectGrid")
}

// Empties the record but keeps it and its marker in place, so the indices of the other records do
// not shift and the same n can be filled again.
void KTerrain::ClearSelectInfo(int32_t n) {
    K_GUARD_BEGIN
    if (n < 0 || n >= m_vecSelectInfo.Count()) return;
    m_vecSelectInfo[n]->vecVertex.Resize(0);
    m_vecSelectInfo[n]->vecTile.Resize(0);
    K_GUARD_END(u"KTerrain::ClearSelectInfo")
}

// A zero flag makes the call do nothing. Selected and marked vertices and the stored selection
// records are not touched; only the working selection, the fence tiles and the clip triangles go.
void KTerrain::ClearSelectGrid(int32_t flag) {
    K_GUARD_BEGIN
    if (!flag) return;
    m_vecClipTriangle.Resize(0);
    m_vecSelectGridVertex.Resize(0);
    m_vecFenceGrid.Resize(0);
    m_vecSelectGrid.Resize(0);
    K_GUARD_END(u"KTerrain::ClearSelectGrid")
}

// Returns 1 only when the tile was already listed. A newly added tile and an out-of-range one both
// give 0, so the result does not tell whether the tile was stored.
int KTerrain::AddFenceGrid(int32_t tile) {
    K_GUARD_BEGIN
    if (tile < 0 || tile > m_nMaxGridIndex) return 0;  // m_nMaxGridIndex is the last tile
    for (int32_t listed : m_vecFenceGrid)
        if (listed == tile) return 1;
    m_vecFenceGrid.PushBack(tile);
    return 0;
    K_GUARD_END(u"KTerrain::AddFenceGrid")
}

// Mind the order of the extents: x, then z (height), then y. A box from (0, 0, 0) to (10, 20, 5)
// gives {10, 5, 20}, which is why the range clipping reads elements 0 and 2 for its ground
// rectangle. Taking absolute values lets vMin and vMax come in swapped.
void KTerrain::SetBoxExtent(SEditorBox& box) {
    box.afExtent[0] = std::fabs(box.vMax.x - box.vMin.x);
    box.afExtent[1] = std::fabs(box.vMax.z - box.vMin.z);
    box.afExtent[2] = std::fabs(box.vMin.y - box.vMax.y);
}

// Gives the four ground corners of a 4-unit overlay cell, walked around the cell from its lowest x
// and y, and returns the diagonal flag of the tile beneath. The terrain is centred on the origin:
// at 256 by 256 there are 64 columns, so index 65 is column 1, row 1 and starts at (-124, -124).
// For a bad index it returns 0 and leaves corners unwritten, so 0 alone does not mean success.
int KTerrain::GetWalkUnableFaceInfo(int32_t index, KVector3 corners[4]) {
    K_GUARD_BEGIN
    const int32_t columns = m_nTerrainWidth / 4;
    if (columns <= 0 || index < 0 || index >= m_vecWalkableGrid.Count()) return 0;
    const float x0 = float((index % columns) * 4 - m_nTerrainWidth / 2);
    const float y0 = float((index / columns) * 4 - m_nTerrainHeight / 2);
    const float xs[4] = {x0, x0 + 4.0f, x0 + 4.0f, x0}, ys[4] = {y0, y0, y0 + 4.0f, y0 + 4.0f};
    for (int k = 0; k < 4; ++k) {
        float distance = 0.0f;
        KVector3 point, normal;
        float z = 0.0f;
        // Where the probe finds no ground, z stays 0 and the corner is still written.
        if (CheckIntersectHeight(KVector3{xs[k], ys[k], 32768.0f}, distance, point, 65535.0f, normal)) z = point.z;
        // The small lift keeps the overlay from lying exactly in the terrain surface.
        corners[k] = KVector3{xs[k], ys[k], z + 0.2f};
    }
    // The tile is looked up by the cell's centre, since a corner lies on the border between
    // neighbouring cells.
    const STerrainCell* cell = GetGridByGlobalIndex(GetGridIndex(KVector3{x0 + 2.0f, y0 + 2.0f, 0.0f}));
    return cell ? cell->byDiagonal : 0;
    K_GUARD_END(u"KTerrain::GetWalkUnableFaceInfo")
}

namespace {
// Two triangles over four corners; with the diagonal flag the corners (and
// their texture flags) are taken from the second on, so the quad's diagonal
// runs from corner 1 to corner 3 as the tile's does. uScale stretches u over
// merged cells.
void TerrainEditorQuad(KVector<SOverlayVertex>& out, const KVector3 c[4], int diagonal, float uScale) {
    const float uv[4][2] = {{0, 0}, {uScale, 0}, {uScale, 1}, {0, 1}};
    const int shift = diagonal ? 1 : 0;
    // Without a shift the triangles are 0, 1, 2 and 0, 2, 3; with it they become 1, 2, 3 and 1, 3,
    // 0. Position and texture flags move together, so the texture stays in place on the quad.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        const int n = (k + shift) % 4;
        out.PushBack(SOverlayVertex{c[n].x, c[n].y, c[n].z, uv[n][0], uv[n][1]});
    }
}

// Whether p lies in the plane through a, b and c (within 0.01 unit).
bool TerrainEditorInPlane(const KVector3& a, const KVector3& b, const KVector3& c, const KVector3& p) {
    const KVector3 u = b - a, v = c - a;
    KVector3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Three points on one line span no plane. Answering false makes the caller start a new quad
    // instead of merging, and avoids a division by zero.
    if (length <= 0.0f) return false;
    const KVector3 d = p - a;
    return std::fabs((n.x * d.x + n.y * d.y + n.z * d.z) / length) <= 0.01f;
}

// A run of coplanar cells of one row, drawn as one quad.
struct STerrainEditorRun {
    // Corners 0 and 3 stay at the left edge of the run's first cell, while 1 and 2 move to the
    // right edge of its latest cell.
    KVector3 c[4];
    // Grid index of the latest cell in the run; -1 while the run is empty.
    int32_t nLast = -1;
    int32_t nCells = 0;
    // Taken from the first cell and used only if the run stays one cell long.
    int nDiagonal = 0;
};

// Emits the pending run and resets it; an empty run emits nothing, so it may be called before the
// first cell and after the last. A merged run is flat, so either diagonal gives the same surface
// and 0 will do. Passing the cell count as uScale makes u advance by 1 per cell, as it would with
// separate quads.
void TerrainEditorFlushRun(KVector<SOverlayVertex>& out, STerrainEditorRun& run) {
    if (run.nCells > 0) TerrainEditorQuad(out, run.c, run.nCells == 1 ? run.nDiagonal : 0, float(run.nCells));
    run.nCells = 0;
    run.nLast = -1;
}
}  // namespace

// Rebuilds the queued blocks while the dirty flag is set, then draws the overlay on each call
// whether or not something was rebuilt. The vertex list is scratch space, refilled for each block
// and handed to the renderer under the block's number.
void KTerrain::DrawWalkableSector(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    if (m_bWalkableOverlayDirty) {
        while (m_vecWalkableDirtyBlock.Count() > 0) {
            const int32_t block = m_vecWalkableDirtyBlock[m_vecWalkableDirtyBlock.Count() - 1];
            m_vecWalkableDirtyBlock.Resize(m_vecWalkableDirtyBlock.Count() - 1);
            m_vecWalkableVertex.Resize(0);
            // The last block may be partly filled, so its end is cut to the grid's size.
            const int32_t end = std::min<int32_t>(m_vecWalkableGrid.Count(), (block + 1) * kOverlayBlockCells);
            const int32_t columns = WalkableColumns();
            // Runs are local to one block: they never reach into the next one, because each block
            // has its own stream and can be rebuilt alone.
            STerrainEditorRun run;
            for (int32_t i = block * kOverlayBlockCells; i < end; ++i) {
                const uint8_t b = m_vecWalkableGrid[i];
                // Only cells holding exactly one of these values are drawn. Zero, 4, 8 and
                // combinations such as 3 are skipped, and the gap in the indices then ends the
                // current run.
                if (b != 1 && b != 2 && b != 16 && b != 32 && b != 64 && b != 128) continue;
                KVector3 corners[4];
                // A cell joins the run only if it directly follows in the same row; the column
                // test matters because the last cell of a row and the first of the next also have
                // consecutive indices. The run's own fourth corner is tested too, so a bent first
                // cell is never stretched. Cell values are not compared, so flat neighbours with
                // different drawn values share a quad.
                const int diagonal = GetWalkUnableFaceInfo(i, corners);
                // The next cell of the same row, all corners in the run's plane: one longer quad.
                if (run.nCells > 0 && i == run.nLast + 1 && columns > 0 && i % columns != 0 &&
                    TerrainEditorInPlane(run.c[0], run.c[1], run.c[3], run.c[2]) &&
                    TerrainEditorInPlane(run.c[0], run.c[1], run.c[3], corners[1]) &&
                    TerrainEditorInPlane(run.c[0], run.c[1], run.c[3], corners[2])) {
                    run.c[1] = corners[1];
                    run.c[2] = corners[2];
                    run.nLast = i;
                    ++run.nCells;
                    continue;
                }
                TerrainEditorFlushRun(m_vecWalkableVertex, run);
                for (int k = 0; k < 4; ++k) run.c[k] = corners[k];
                run.nLast = i;
                run.nCells = 1;
                run.nDiagonal = diagonal;
            }
            // The run still open at the end of the block has not been emitted yet.
            TerrainEditorFlushRun(m_vecWalkableVertex, run);
            // The list is sent even when it is empty, so a block whose cells were all cleared
            // replaces its earlier contents.
            r->SetTerrainWalkableStream(m_vecWalkableVertex, block);
        }
        m_bWalkableOverlayDirty = 0;
    }
    r->RenderTerrainWalkable(viewport);
    K_GUARD_END(u"KTerrain::DrawWalkableSector")
}

// Works like DrawWalkableSector with its own queue, flag and streams, but any non-zero cell counts
// and each one gets its own quad, without merging.
void KTerrain::DrawSafeGrid(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    if (m_bSafeGridOverlayDirty) {
        while (m_vecSafeGridDirtyBlock.Count() > 0) {
            const int32_t block = m_vecSafeGridDirtyBlock[m_vecSafeGridDirtyBlock.Count() - 1];
            m_vecSafeGridDirtyBlock.Resize(m_vecSafeGridDirtyBlock.Count() - 1);
            m_vecSafeGridVertex.Resize(0);
            const int32_t end = std::min<int32_t>(m_vecSafeGrid.Count(), (block + 1) * kOverlayBlockCells);
            for (int32_t i = block * kOverlayBlockCells; i < end; ++i) {
                if (m_vecSafeGrid[i] == 0) continue;
                KVector3 corners[4];
                const int diagonal = GetWalkUnableFaceInfo(i, corners);
                TerrainEditorQuad(m_vecSafeGridVertex, corners, diagonal, 1.0f);
            }
            r->SetTerrainSafeGridStream(m_vecSafeGridVertex, block);
        }
        m_bSafeGridOverlayDirty = 0;
    }
    r->RenderTerrainSafeGrid(viewport);
    K_GUARD_END(u"KTerrain::DrawSafeGrid")
}

// Draws the aids in a fixed order: border line, selection and markers, walkable overlay, safe
// grid, corner icons, then the stored selection records. Apart from the selection and markers,
// each aid has its own show flag.
void KTerrain::DrawEditorPass(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!g_bEditorMode || !r) return;
    if (m_bShowEditorLine && m_vecEditorLine.Count() > 1) {
        // Depth testing is off so that hills do not hide the border line. It has to be switched on
        // again right after, or the aids below would draw through the terrain as well.
        r->SetZEnable(0);
        const KColor colour(0xFF, 0x00, 0x9C, 0xFF);  // 0xFF009CFF (A8R8G8B8)
        r->Draw3DLine(&colour, m_vecEditorLine, 3);
        r->SetZEnable(1);
    }
    DrawTerrainEditorInfo(viewport);
    if (m_bShowWalkable) DrawWalkableSector(viewport);
    if (m_bShowSafeGrid) DrawSafeGrid(viewport);
    if (m_bShowWalkUnableFace) {
        KMaterial* icon = CCommonResource::GetMaterial(CCommonResource::s_pEditorMarkerMaterial);
        for (int32_t index : m_vecWalkUnableFace) {
            KVector3 corners[4];
            // GetWalkUnableFaceInfo writes no corners for an index outside the grid, so such
            // entries must be skipped before the icons use them.
            if (index < 0 || index >= m_vecWalkableGrid.Count()) continue;
            GetWalkUnableFaceInfo(index, corners);
            for (const KVector3& c : corners) r->Draw3DIcon(viewport, c.x, c.y, c.z, 10.0f, icon);
        }
    }
    if (m_bShowSelectGrid) DrawTempInfo(viewport);
    K_GUARD_END(u"KTerrain::DrawEditorPass")
}

// The records are allocated with new in GetSelectGridForSelectGrid and owned by this list. Each
// marker has to be released before its record is deleted, since the record holds the only pointer
// to it used here.
void KTerrain::DestroyEditorData() {
    for (SSelectInfo*& info : m_vecSelectInfo) {
        if (info) DestroyMaterialProperity(info->pMarker);
        delete info;
        info = nullptr;
    }
    m_vecSelectInfo.Resize(0);
}

// The border line depends only on the terrain size and is built even when loading failed; the
// overlay blocks are queued only after a successful load.
void KTerrain::EditorTerrainReady(bool loaded) {
    if (!g_bEditorMode) return;
    BuildEditorLine();
    if (!loaded) return;
    // Passing the first cell of each block queues every block exactly once, including a partly
    // filled last one. The vertices are built later, at the next DrawWalkableSector.
    for (int32_t block = 0; block * kOverlayBlockCells < m_vecWalkableGrid.Count(); ++block)
        UpdateWalkableSectionVB(block * kOverlayBlockCells, OVERLAY_WALKABLE);
    m_bWalkableOverlayDirty = 1;
}

// Queues only blocks that contain a non-zero cell; repeated hits in one block are dropped by
// UpdateWalkableSectionVB. If no cell is set, the dirty flag is left as it was.
void KTerrain::EditorSafeGridReady() {
    if (!g_bEditorMode) return;
    for (int32_t i = 0; i < m_vecSafeGrid.Count(); ++i)
        if (m_vecSafeGrid[i] != 0) {
            UpdateWalkableSectionVB(i, OVERLAY_SAFEGRID);
            m_bSafeGridOverlayDirty = 1;
        }
}

// ---- face and vertex lookups ----------------------------------------------------

int KTerrain::GetGVertexDataSetFromGFace(int32_t face, int32_t outNumbers[3]) {
    K_GUARD_BEGIN
    const STerrainCell* cell = GetGridByGlobalIndex(GetGridIndexByFace(face));
    if (face < 0 || !cell) return 0;
    const int32_t b = 4 * (face / 2);
    const bool odd = (face & 1) != 0;
    if (!cell->byDiagonal) {
        const int32_t even[3] = {b + 2, b + 3, b}, other[3] = {b, b + 1, b + 2};
        for (int k = 0; k < 3; ++k) outNumbers[k] = odd ? other[k] : even[k];
    } else {
        const int32_t even[3] = {b + 2, b + 3, b + 1}, other[3] = {b, b + 1, b + 3};
        for (int k = 0; k < 3; ++k) outNumbers[k] = odd ? other[k] : even[k];
    }
    return 1;
    K_GUARD_END(u"KTerrain::GetGVertexDataSetFromGFace")
}

// Finds the face's section, then goes from face to corner to vertex inside it. With sections of 8
// by 8 tiles and 64 tiles per row, tile 75 is column 11, row 1: section (1, 0), local tile 11,
// local faces 22 and 23. Use outPositions only when the result is 1, as a failure midway may leave
// some of them written.
int KTerrain::GetVertexFromGFace(int32_t face, KVector3 outPositions[3]) {
    K_GUARD_BEGIN
    const int32_t X = m_nSectionGridCountX, Y = m_nSectionGridCountY;
    const int32_t T = m_nGridSize > 0 ? m_nTerrainWidth / m_nGridSize : 0;
    const int32_t tile = GetGridIndexByFace(face);
    // The order of the tests matters: a grid size of zero makes T zero, and T is checked before
    // the division by the grid size.
    if (face < 0 || X <= 0 || Y <= 0 || T <= 0 || tile >= T * (m_nTerrainHeight / m_nGridSize)) return 0;
    const int32_t column = tile % T, row = tile / T;
    KTerrainSection* section = GetSection(column / X, row / Y);
    if (!section) return 0;
    const int32_t local = 2 * ((row % Y) * X + column % X) + (face & 1);
    if (local >= section->m_vecFace.Count()) return 0;
    for (int k = 0; k < 3; ++k) {
        const int32_t corner = section->m_vecFace[local].anCorner[k];
        if (corner < 0 || corner >= section->m_vecCorner.Count()) return 0;
        const int32_t vertex = section->m_vecCorner[corner].nVertex;
        if (vertex < 0 || vertex >= section->m_vecVertex.Count()) return 0;
        const STerrainVertex& v = section->m_vecVertex[vertex];
        outPositions[k] = KVector3{v.x, v.y, v.z};
    }
    return 1;
    K_GUARD_END(u"KTerrain::GetVertexFromGFace")
}

// Appends the section-local copies of a global vertex and returns how many were added; out is not
// cleared. Neighbouring sections each hold their own vertices along a shared border. With 8 by 8
// tiles per section, vertex 8 of the bottom row is index 0 in section (1, 0) and index 8 in
// section (0, 0).
int KTerrain::GetLocalVertexIndex(int32_t vertex, KVector<SLocalVertex>& out) {
    K_GUARD_BEGIN
    const int32_t X = m_nSectionGridCountX, Y = m_nSectionGridCountY;
    if (X <= 0 || Y <= 0 || m_nGridSize <= 0) return 0;
    const int32_t columns = m_nTerrainWidth / m_nGridSize + 1, rows = m_nTerrainHeight / m_nGridSize + 1;
    if (vertex < 0 || vertex >= columns * rows) return 0;
    const int32_t gc = vertex % columns, gr = vertex / columns;
    int32_t sc = gc / X, sr = gr / Y;
    // Vertices on the far edge of the terrain divide to one section too many; they belong to the
    // last section as its final column or row.
    if (sc >= kSectionsPerSide) sc = kSectionsPerSide - 1;
    if (sr >= kSectionsPerSide) sr = kSectionsPerSide - 1;
    const int32_t before = out.Count();
    auto add = [&](int32_t c, int32_t r) {
        // The position relative to the candidate section may run from 0 to X inclusive, as a
        // section has one more vertex than tiles per side. A candidate that does not contain the
        // vertex is dropped here, so the loop below can try all eight neighbours blindly.
        const int32_t lc = gc - c * X, lr = gr - r * Y;
        if (c < 0 || r < 0 || c >= kSectionsPerSide || r >= kSectionsPerSide || lc < 0 || lc > X || lr < 0 || lr > Y)
            return;
        out.PushBack(SLocalVertex{c, r, lc + (X + 1) * lr});
    };
    // Its own section, then the copies on the borders: left, right, lower,
    // upper and the diagonal ones.
    add(sc, sr);
    static constexpr int32_t kTerrainEditorNeighbour[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                                              {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& d : kTerrainEditorNeighbour) add(sc + d[0], sr + d[1]);
    return out.Count() - before;
    K_GUARD_END(u"KTerrain::GetLocalVertexIndex")
}

// Appends both triangles of a tile, six vertices, or nothing at all: both faces are resolved
// before the first push, so a list never holds half a tile.
int KTerrain::AppendTileTriangles(int32_t tile, KVector<SOverlayVertex>& out) {
    if (tile < 0 || m_nGridSize <= 0) return 0;
    const int32_t T = m_nTerrainWidth / m_nGridSize;
    if (T <= 0) return 0;
    KVector3 p[2][3];
    if (!GetVertexFromGFace(2 * tile, p[0]) || !GetVertexFromGFace(2 * tile + 1, p[1])) return 0;
    // Texture flags by corner: the corner's place in its tile.
    const float x0 = float((tile % T) * m_nGridSize - m_nTerrainWidth / 2);
    const float y0 = float((tile / T) * m_nGridSize - m_nTerrainHeight / 2);
    // Comparing with half a tile rather than the exact edge makes the texture flags immune to
    // small rounding errors in the vertex positions.
    const float half = float(m_nGridSize) * 0.5f;
    for (const auto& face : p)
        for (const KVector3& v : face)
            out.PushBack(SOverlayVertex{v.x, v.y, v.z, v.x - x0 >= half ? 1.0f : 0.0f, v.y - y0 >= half ? 1.0f : 0.0f});
    return 1;
}

// ---- selection and range clipping ---------------------------------------------------

int KTerrain::GetSelectGridRange(float& minX, float& minY, float& maxX, float& maxY) {
    K_GUARD_BEGIN
    m_vecSelectGridVertex.Resize(0);
    for (int32_t tile : m_vecSelectGrid) AppendTileTriangles(tile, m_vecSelectGridVertex);
    for (const SOverlayVertex& v : m_vecSelectGridVertex) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    return m_vecSelectGridVertex.Count() > 0 ? 1 : 0;
    K_GUARD_END(u"KTerrain::GetSelectGridRange")
}

// The section outline serves as a coarse test, so only sections that touch the quad go through
// their faces. Results are appended to outFaces.
int KTerrain::GetInterSectionFaceBy2DBoundingBox(KVector<int32_t>& outFaces, const KVector<KVector2>& quad) {
    K_GUARD_BEGIN
    int count = 0;
    for (KTerrainSection& section : m_Sections)
        if (section.m_pTerrain && KTerrainSection::IsInterection2D(section.m_vecOutline, quad))
            count += section.GetGlobalFaceList(outFaces, quad);
    return count;
    K_GUARD_END(u"KTerrain::GetInterSectionFaceBy2DBoundingBox")
}

// Loads one face into the clip buffers with three vertices of its own, shared with no other face.
// Both lookups must succeed before anything is pushed, which keeps the positions and corner
// numbers in step.
void KTerrain::AddTriangleAndVertex(int32_t face) {
    K_GUARD_BEGIN
    int32_t numbers[3];
    KVector3 positions[3];
    if (!GetGVertexDataSetFromGFace(face, numbers) || !GetVertexFromGFace(face, positions)) return;
    for (int k = 0; k < 3; ++k) {
        m_vecClipTriangle.PushBack(m_vecClipVertex.Count());
        m_vecClipVertex.PushBack(positions[k]);
        m_vecClipVertexNumber.PushBack(numbers[k]);
    }
    K_GUARD_END(u"KTerrain::AddTriangleAndVertex")
}

// Fills the signed distance of each clip vertex to the line through from and to, positive on the
// side of inside. For a side from (0, 0) to (10, 0) the normal is (0, 1); with inside at (5, -5)
// it is flipped to (0, -1). The side's direction therefore does not matter. A side of zero length
// gives distance 0 everywhere and so cuts nothing.
void KTerrain::TriangleAndVertexClipConfiguration(const KVector2& from, const KVector2& to, const KVector2& inside) {
    K_GUARD_BEGIN
    float nx = from.y - to.y, ny = to.x - from.x;
    const float length = std::sqrt(nx * nx + ny * ny);
    if (length > 0.0f) nx /= length, ny /= length;
    if (nx * (inside.x - from.x) + ny * (inside.y - from.y) < 0.0f) nx = -nx, ny = -ny;
    // All vertices are measured again for each side, including those that earlier cuts added.
    m_vecClipDistance.Resize(m_vecClipVertex.Count());
    for (int32_t i = 0; i < m_vecClipVertex.Count(); ++i)
        m_vecClipDistance[i] = nx * (m_vecClipVertex[i].x - from.x) + ny * (m_vecClipVertex[i].y - from.y);
    K_GUARD_END(u"KTerrain::TriangleAndVertexClipConfiguration")
}

// Clips one triangle against the current side and appends what is left to the next triangle list.
// It needs the distances from TriangleAndVertexClipConfiguration for this same side.
void KTerrain::ClipTriangleAndVertex(int32_t a, int32_t b, int32_t c) {
    K_GUARD_BEGIN
    const int32_t corner[3] = {a, b, c};
    int inside = 0, outside = 0;
    for (int32_t v : corner) {
        if (m_vecClipDistance[v] > 0.0f) ++inside;
        if (m_vecClipDistance[v] < 0.0f) ++outside;
    }
    if (outside == 0) {  // wholly inside (corners on the plane count as inside)
        for (int32_t v : corner) m_vecClipNextTriangle.PushBack(v);
        return;
    }
    if (inside == 0) return;  // wholly outside
    // The inside part as a polygon of three or four corners, walked in order.
    int32_t polygon[4];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const int32_t p = corner[k], q = corner[(k + 1) % 3];
        const float dp = m_vecClipDistance[p], dq = m_vecClipDistance[q];
        if (dp >= 0.0f) polygon[n++] = p;
        // Only a strict change of sign makes a cut. A corner lying on the line was already added
        // as itself and would otherwise appear twice; this also keeps dp - dq from being zero.
        if ((dp > 0.0f && dq < 0.0f) || (dp < 0.0f && dq > 0.0f)) {
            // Distances of 2 and -2 give t = 0.5, the middle of the edge; 1 and -3 give 0.25,
            // nearer to p.
            const float t = dp / (dp - dq);
            const KVector3 from = m_vecClipVertex[p], to = m_vecClipVertex[q];
            // The new vertex's index is the count before the push. Position, number and distance
            // must be pushed together, since all three are addressed by that index.
            polygon[n++] = m_vecClipVertex.Count();
            m_vecClipVertex.PushBack(from + (to - from) * t);
            m_vecClipVertexNumber.PushBack(kClipCutNumber);
            m_vecClipDistance.PushBack(0.0f);
        }
    }
    // Fans out from the first corner: one corner inside leaves a triangle, two leave a quad that
    // becomes two triangles.
    for (int k = 1; k + 1 < n; ++k) {
        m_vecClipNextTriangle.PushBack(polygon[0]);
        m_vecClipNextTriangle.PushBack(polygon[k]);
        m_vecClipNextTriangle.PushBack(polygon[k + 1]);
    }
    K_GUARD_END(u"KTerrain::ClipTriangleAndVertex")
}

// Loads the faces and cuts them by the four sides in turn. The corners must go round the rectangle
// in order, because each side joins two neighbours; either direction will do, as the centre tells
// which side to keep.
void KTerrain::ClippingFaceAndVertexByRectangle(const KVector<int32_t>& faces, const KVector2 corners[4]) {
    K_GUARD_BEGIN
    m_vecClipVertex.Resize(0);
    m_vecClipVertexNumber.Resize(0);
    m_vecClipDistance.Resize(0);
    m_vecClipTriangle.Resize(0);
    for (int32_t face : faces) AddTriangleAndVertex(face);
    const KVector2 centre{(corners[0].x + corners[1].x + corners[2].x + corners[3].x) * 0.25f,
                          (corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25f};
    for (int side = 0; side < 4; ++side) {
        TriangleAndVertexClipConfiguration(corners[side], corners[(side + 1) % 4], centre);
        m_vecClipNextTriangle.Resize(0);
        const int32_t count = m_vecClipTriangle.Count();
        for (int32_t i = 0; i + 2 < count; i += 3)
            ClipTriangleAndVertex(m_vecClipTriangle[i], m_vecClipTriangle[i + 1], m_vecClipTriangle[i + 2]);
        // The survivors of this side become the input for the next. Vertices that are no longer
        // used stay in the buffers, so indices remain valid throughout.
        m_vecClipTriangle.Swap(m_vecClipNextTriangle);
    }
    K_GUARD_END(u"KTerrain::ClippingFaceAndVertexByRectangle")
}

// Projects the turned box onto the ground as a rectangle, clips the terrain faces to it and
// appends the result as textured triangles. Returns the number of vertices added, or -1 if the box
// has no area or touches no face. As side effects it extends the fence tiles and the tile
// selection, neither of which it clears.
int KTerrain::GetTriangleListByIntersectBoundingBox_WorldVer(SEditorBox& box, const KRotation& rotation,
                                                             KVector<SOverlayVertex>& outVertex) {
    K_GUARD_BEGIN
    SetBoxExtent(box);
    const float ex = box.afExtent[0], ey = box.afExtent[2];
    // Written as a negated comparison so that NaN extents are refused too.
    if (!(ex > 0.0f) || !(ey > 0.0f)) return -1;
    const KVector3 centre = (box.vMin + box.vMax) * 0.5f;
    const KRotationMatrix turn(rotation);
    // Row-vector convention: a local point p goes to p x M; back by the transpose.
    auto toWorld = [&turn, &centre](float x, float y) {
        return KVector2{centre.x + x * turn.m[0][0] + y * turn.m[1][0], centre.y + x * turn.m[0][1] + y * turn.m[1][1]};
    };
    // Without rotation, a box 10 by 20 centred on (100, 50) gives (95, 40), (105, 40), (105, 60)
    // and (95, 60).
    const KVector2 corners[4] = {toWorld(-ex * 0.5f, -ey * 0.5f), toWorld(ex * 0.5f, -ey * 0.5f),
                                 toWorld(ex * 0.5f, ey * 0.5f), toWorld(-ex * 0.5f, ey * 0.5f)};
    KVector<KVector2> quad;
    for (const KVector2& c : corners) quad.PushBack(c);
    m_vecClipFace.Resize(0);
    if (GetInterSectionFaceBy2DBoundingBox(m_vecClipFace, quad) <= 0) return -1;
    // Tiles of all faces found become fence tiles, even those the rectangle only grazes.
    for (int32_t face : m_vecClipFace) AddFenceGrid(GetGridIndexByFace(face));
    ClippingFaceAndVertexByRectangle(m_vecClipFace, corners);

    // Tiles of clipped triangles that no side cut: the whole face lies inside.
    std::unordered_set<int32_t> collected(m_vecClipFace.begin(), m_vecClipFace.end());
    for (int32_t i = 0; i + 2 < m_vecClipTriangle.Count(); i += 3) {
        int32_t numbers[3];
        bool cut = false;
        for (int k = 0; k < 3; ++k) {
            numbers[k] = m_vecClipVertexNumber[m_vecClipTriangle[i + k]];
            cut = cut || numbers[k] == kClipCutNumber;
        }
        // A triangle with a cut vertex is only part of a face, so it does not count towards the
        // selection.
        if (cut) continue;
        // Four numbers per tile make the division give the tile: 14 / 4 is 3. The two faces of a
        // tile share two numbers, so all three are compared to find the right one. One whole face
        // inside is enough to select the tile.
        const int32_t tile = numbers[0] / 4;
        for (int32_t face : {2 * tile, 2 * tile + 1}) {
            int32_t own[3];
            if (!collected.count(face) || !GetGVertexDataSetFromGFace(face, own)) continue;
            if (!std::is_permutation(numbers, numbers + 3, own)) continue;
            bool listed = false;
            for (int32_t t : m_vecSelectGrid) listed = listed || t == tile;
            if (!listed) m_vecSelectGrid.PushBack(tile);
            break;
        }
    }

    const int32_t before = outVertex.Count();
    for (int32_t index : m_vecClipTriangle) {
        const KVector3& p = m_vecClipVertex[index];
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        // Turns the offset back into the box's own axes by using the transposed matrix, the
        // inverse of toWorld.
        const float lx = dx * turn.m[0][0] + dy * turn.m[0][1], ly = dx * turn.m[1][0] + dy * turn.m[1][1];
        // The texture spans the box once: with ex = 10, lx from -5 to 5 maps to u from 0 to 1. The
        // lift in z raises the overlay clear of the ground.
        outVertex.PushBack(SOverlayVertex{p.x, p.y, p.z + 1.01f, (lx + ex * 0.5f) / ex, (ly + ey * 0.5f) / ey});
    }
    return outVertex.Count() - before;
    K_GUARD_END(u"KTerrain::GetTriangleListByIntersectBoundingBox_WorldVer")
}

// ---- editor drawing -----------------------------------------------------------------

void KTerrain::DrawTempInfo(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    for (SSelectInfo* info : m_vecSelectInfo) {
        if (!info || info->vecTile.Count() == 0) continue;
        info->vecVertex.Resize(0);
        for (int32_t tile : info->vecTile) AppendTileTriangles(tile, info->vecVertex);
        if (info->vecVertex.Count() == 0) continue;
        r->SetCurrentState(viewport, info->pMarker ? info->pMarker->DirectGetResource() : nullptr, nullptr);
        r->RenderTerrainSector(viewport, info->vecVertex);
    }
    K_GUARD_END(u"KTerrain::DrawTempInfo")
}

// Draws in layers, with the cursor tile last. The vertex lists are rebuilt each time, as both the
// terrain and the selections may have changed since the previous call.
void KTerrain::DrawTerrainEditorInfo(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    KMaterial* selection = CCommonResource::GetMaterial(CCommonResource::s_pEditorMarkerMaterial);
    KMaterial* marker = CCommonResource::GetMaterial(CCommonResource::s_pEditorMarkerMaterial2);
    auto drawTiles = [&](KVector<SOverlayVertex>& list, KMaterial* material) {
        if (list.Count() == 0) return;
        r->SetCurrentState(viewport, material, nullptr);
        r->RenderTerrainSector(viewport, list);
    };
    // (1) the selected tiles
    m_vecSelectGridVertex.Resize(0);
    for (int32_t tile : m_vecSelectGrid) AppendTileTriangles(tile, m_vecSelectGridVertex);
    drawTiles(m_vecSelectGridVertex, selection);
    // (2), (3) selected vertices in every section copy, marked vertices in their first
    KVector<SLocalVertex> copies;
    KVector<KVector3> point;
    auto drawPoint = [&](const SLocalVertex& copy, uint32_t argb, float size) {
        KTerrainSection* section = GetSection(copy.nColumn, copy.nRow);
        // The index was computed from the grid layout alone, so it is checked against the vertices
        // the section really holds.
        if (!section || copy.nIndex < 0 || copy.nIndex >= section->m_vecVertex.Count()) return;
        const STerrainVertex& v = section->m_vecVertex[copy.nIndex];
        point.Resize(0);
        point.PushBack(KVector3{v.x, v.y, v.z + 1.0f});
        // Bytes are taken from the top down as alpha, red, green and blue: 0x88FF88FF is alpha
        // 0x88, red 0xFF, green 0x88, blue 0xFF.
        const KColor colour(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
        r->Draw3DPoint(&colour, point, size, nullptr, 0);
    };
    for (int32_t vertex : m_vecSelectVertex) {
        copies.Resize(0);
        GetLocalVertexIndex(vertex, copies);
        // The colour alternates like a chessboard over the sections: (0, 0) gets 0x8888FFFF and
        // (1, 0) gets 0xFF8888FF. Copies on either side of a border can thus be told apart.
        for (const SLocalVertex& copy : copies)
            drawPoint(copy, (copy.nColumn & 1) == (copy.nRow & 1) ? 0x8888FFFFu : 0xFF8888FFu, 0.03f);
    }
    for (int32_t vertex : m_vecMarkVertex) {
        if (vertex == -1) continue;
        copies.Resize(0);
        if (GetLocalVertexIndex(vertex, copies) > 0) drawPoint(copies[0], 0x88FF88FFu, 0.04f);
    }
    // (4) the tiles the terrain file marks
    m_vecMarkedGridVertex.Resize(0);
    // The stored tiles are unsigned; values above INT32_MAX are skipped, as they would not survive
    // the conversion to a signed tile index.
    for (uint32_t tile : m_vecMarkedGrid)
        if (tile <= uint32_t(INT32_MAX)) AppendTileTriangles(int32_t(tile), m_vecMarkedGridVertex);
    drawTiles(m_vecMarkedGridVertex, marker);
    // (5) the tile under the cursor
    if (m_nCursorGrid != -1) {
        m_vecCursorGridVertex.Resize(0);
        AppendTileTriangles(m_nCursorGrid, m_vecCursorGridVertex);
        drawTiles(m_vecCursorGridVertex, marker);
    }
    K_GUARD_END(u"KTerrain::DrawTerrainEditorInfo")
}
