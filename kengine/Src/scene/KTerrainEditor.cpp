// KTerrain's editor aids: overlay blocks, the section-border line, selection
// records with their markers, fence tiles, range-box extents and the editor
// pass of Render. Only the world editor (g_bEditorMode) reaches them; the
// client never builds or draws any of it.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/KEngine.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"

void KTerrain::UpdateWalkableSectionVB(int32_t index, int32_t grid) {
    if (index < 0) return;
    KVector<int32_t>& list = grid == OVERLAY_SAFEGRID ? m_vecSafeGridDirtyBlock : m_vecWalkableDirtyBlock;
    const int32_t block = index / kOverlayBlockCells;
    for (int32_t b : list)
        if (b == block) return;
    list.PushBack(block);
}

void KTerrain::BuildEditorLine() {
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
    for (int32_t k = m_nTerrainWidth / s; k >= 0; --k) {
        const float x = float(k * s) - w2;
        m_vecEditorLine.PushBack(KVector3{x, forward ? -h2 : h2, 0.0f});
        m_vecEditorLine.PushBack(KVector3{x, forward ? h2 : -h2, 0.0f});
        forward = !forward;
    }
}

KBasicString KTerrain::SelectMarkerName(int32_t count) {
    std::u16string name(count <= 9 ? u"SIGN.A0" : u"SIGN.A");
    for (char c : std::to_string(count)) name += char16_t(c);
    return KBasicString(name);
}

int KTerrain::GetSelectGridForSelectGrid(int32_t n) {
    K_GUARD_BEGIN
    if (n < 0) return -1;
    if (n >= m_vecSelectInfo.Count()) {
        auto* info = new SSelectInfo;
        info->pMarker = CreateMaterialProperity();
        if (info->pMarker) {
            info->pMarker->SetFullPkgName(SelectMarkerName(m_vecSelectInfo.Count()));
            if (!info->pMarker->DirectGetResource()) info->pMarker->SetFullPkgName(u"SIGN.A00");
        }
        m_vecSelectInfo.PushBack(info);
        if (n >= m_vecSelectInfo.Count()) return 0;
    }
    for (int32_t tile : m_vecSelectGrid) m_vecSelectInfo[n]->vecTile.PushBack(tile);
    return 0;
    K_GUARD_END(u"KTerrain::GetSelectGridForSelectGrid")
}

void KTerrain::ClearSelectInfo(int32_t n) {
    if (n < 0 || n >= m_vecSelectInfo.Count()) return;
    m_vecSelectInfo[n]->vecVertex.Resize(0);
    m_vecSelectInfo[n]->vecTile.Resize(0);
}

void KTerrain::ClearSelectGrid(int32_t flag) {
    if (!flag) return;
    m_vecFenceGrid.Resize(0);
    m_vecSelectGrid.Resize(0);
}

int KTerrain::AddFenceGrid(int32_t tile) {
    if (tile < 0 || tile >= m_nMaxGridIndex) return 0;
    for (int32_t listed : m_vecFenceGrid)
        if (listed == tile) return 1;
    m_vecFenceGrid.PushBack(tile);
    return 0;
}

void KTerrain::SetBoxExtent(SEditorBox& box) {
    box.afExtent[0] = std::fabs(box.vMax.x - box.vMin.x);
    box.afExtent[1] = std::fabs(box.vMax.z - box.vMin.z);
    box.afExtent[2] = std::fabs(box.vMin.y - box.vMax.y);
}

int KTerrain::GetWalkUnableFaceInfo(int32_t index, KVector3 corners[4]) {
    const int32_t columns = m_nTerrainWidth / 4;
    if (columns <= 0 || index < 0 || index >= m_vecWalkableGrid.Count()) return 0;
    const float x0 = float((index % columns) * 4 - m_nTerrainWidth / 2);
    const float y0 = float((index / columns) * 4 - m_nTerrainHeight / 2);
    const float xs[4] = {x0, x0 + 4.0f, x0 + 4.0f, x0}, ys[4] = {y0, y0, y0 + 4.0f, y0 + 4.0f};
    for (int k = 0; k < 4; ++k) {
        float distance = 0.0f;
        KVector3 point, normal;
        float z = 0.0f;
        if (CheckIntersectHeight(KVector3{xs[k], ys[k], 32768.0f}, distance, point, 65535.0f, normal)) z = point.z;
        corners[k] = KVector3{xs[k], ys[k], z + 0.2f};
    }
    return 0;
}

namespace {
void TerrainEditorQuad(KVector<SOverlayVertex>& out, const KVector3 c[4]) {
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) out.PushBack(SOverlayVertex{c[k].x, c[k].y, c[k].z, uv[k][0], uv[k][1]});
}
}  // namespace

void KTerrain::DrawWalkableSector(KViewport* viewport) {
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    if (m_bWalkableOverlayDirty) {
        while (m_vecWalkableDirtyBlock.Count() > 0) {
            const int32_t block = m_vecWalkableDirtyBlock[m_vecWalkableDirtyBlock.Count() - 1];
            m_vecWalkableDirtyBlock.Resize(m_vecWalkableDirtyBlock.Count() - 1);
            m_vecWalkableVertex.Resize(0);
            const int32_t end = std::min<int32_t>(m_vecWalkableGrid.Count(), (block + 1) * kOverlayBlockCells);
            for (int32_t i = block * kOverlayBlockCells; i < end; ++i) {
                const uint8_t b = m_vecWalkableGrid[i];
                if (b != 1 && b != 2 && b != 16 && b != 32 && b != 64 && b != 128) continue;
                KVector3 corners[4];
                GetWalkUnableFaceInfo(i, corners);
                TerrainEditorQuad(m_vecWalkableVertex, corners);
            }
            r->SetTerrainWalkableStream(m_vecWalkableVertex, block);
        }
        m_bWalkableOverlayDirty = 0;
    }
    r->RenderTerrainWalkable(viewport);
}

void KTerrain::DrawSafeGrid(KViewport* viewport) {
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
                GetWalkUnableFaceInfo(i, corners);
                TerrainEditorQuad(m_vecSafeGridVertex, corners);
            }
            r->SetTerrainSafeGridStream(m_vecSafeGridVertex, block);
        }
        m_bSafeGridOverlayDirty = 0;
    }
    r->RenderTerrainSafeGrid(viewport);
}

void KTerrain::DrawEditorPass(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!g_bEditorMode || !r) return;
    if (m_bShowEditorLine && m_vecEditorLine.Count() > 1) {
        r->SetZEnable(0);
        const KColor colour(0xFF, 0x00, 0x9C, 0xFF);  // 0xFF009CFF (A8R8G8B8)
        r->Draw3DLine(&colour, m_vecEditorLine, 3);
        r->SetZEnable(1);
    }
    if (m_bShowWalkable) DrawWalkableSector(viewport);
    if (m_bShowSafeGrid) DrawSafeGrid(viewport);
    K_GUARD_END(u"KTerrain::DrawEditorPass")
}

void KTerrain::DestroyEditorData() {
    for (SSelectInfo*& info : m_vecSelectInfo) {
        if (info) DestroyMaterialProperity(info->pMarker);
        delete info;
        info = nullptr;
    }
    m_vecSelectInfo.Resize(0);
}
