/*
 * Lays out a flat grid of square cells around the actor's position and draws it as indexed
 * triangles, with the walkable cells as an overlay. CreatePlaneData rebuilds the linked tables of
 * vertices, corners, faces and cells, while UpdatePlaneData only moves the existing vertices to
 * the current position. Both finish in DigestRenderInfo, which drops the registered buffers and
 * packs the tables into the CPU arrays that Render submits. The tables refer to each other by
 * index, so their push order matters.
 */
#include "scene/KFurnitureEditorPlane.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureEditorPlane, KActor, 1)

namespace {

constexpr uint32_t kPlaneWorldTransform = 256;
constexpr uint32_t kPlaneTriangleList = 4;

// Advances the caller's cursor past the bytes written; the caller must have allocated enough room.
void PlanePut(uint8_t*& at, const void* data, size_t bytes) {
    std::memcpy(at, data, bytes);
    at += bytes;
}

}  // namespace

// Frees the CPU arrays only; registered buffers are given back by ReleaseStream, which Destroy
// calls.
KFurnitureEditorPlane::~KFurnitureEditorPlane() noexcept(false) {
    delete[] m_oStreamBuffer.m_pVertexData;
    m_oStreamBuffer.m_pVertexData = nullptr;
    delete[] m_oStreamBuffer.m_pIndexData;
    m_oStreamBuffer.m_pIndexData = nullptr;
}

void KFurnitureEditorPlane::class_PropertiesSetup() {}

// The halving is integer division, so a width of 101 starts 50 units below m_Pos.x. Every point
// shares the actor's height.
KVector3 KFurnitureEditorPlane::GridPosition(int32_t column, int32_t row) const {
    return KVector3{m_Pos.x - float(m_nPlaneWidth / 2) + float(kCellSize * column),
                    m_Pos.y - float(m_nPlaneHeight / 2) + float(kCellSize * row), m_Pos.z};
}

// Returns 0 on success, or -1 when the size asks for more than kMaxCells. The old tables are
// emptied before that check, so a refused size leaves an empty plane, not the previous one.
int32_t KFurnitureEditorPlane::CreatePlaneData(int32_t width, int32_t height) {
    K_GUARD_BEGIN
    m_vecVertex.Resize(0);
    m_vecCorner.Resize(0);
    m_vecFace.Resize(0);
    m_vecCell.Resize(0);
    m_vecCellRef.Resize(0);
    m_vecCellState.Resize(0);
    const int64_t columns = width > 0 ? width / kCellSize : 0;
    const int64_t rows = height > 0 ? height / kCellSize : 0;
    // The counts are 64-bit so that their product cannot overflow before it is compared with the
    // limit.
    if (columns * rows > kMaxCells) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KFurnitureEditorPlane::CreatePlaneData %d x %d is more than %d cells\n",
                                            width, height, kMaxCells);
        // Zero sizes agree with the emptied tables, and the digest below drops the old stream data
        // as well.
        m_nPlaneWidth = m_nPlaneHeight = 0;
        if (g_KRenderInterface) g_KRenderInterface->ClearFurnitureWalkableStream();
        DigestRenderInfo();
        return -1;
    }
    m_nPlaneWidth = width;
    m_nPlaneHeight = height;
    const int32_t c = Columns(), r = Rows();
    // A plane without cells keeps no grid either.
    if (c > 0 && r > 0) {
        // Both bounds are inclusive because a grid has one more line of points than cells: 3 by 2
        // cells need 4 by 3 points, 12 in all.
        for (int32_t j = 0; j <= r; ++j)
            for (int32_t i = 0; i <= c; ++i) {
                SGridVertex v;
                v.m_vPosition = GridPosition(i, j);
                m_vecVertex.PushBack(v);
            }
    }
    for (int32_t j = 0; j < r; ++j)
        for (int32_t i = 0; i < c; ++i) {
            // With 3 columns, the cell at i = 1, j = 1 gets p1 = 5, p2 = 6, p3 = 10 and p4 = 9.
            const int32_t p1 = j * (c + 1) + i, p2 = p1 + 1, p3 = p2 + (c + 1), p4 = p1 + (c + 1);
            // Each cell gets its own six corners even where points coincide, so the corners of
            // cell k always start at 6 * k. The face loop below relies on this.
            for (int32_t v : {p1, p2, p3, p3, p4, p1}) {
                SCorner corner;
                corner.m_nVertex = v;
                m_vecCorner.PushBack(corner);
            }
        }
    const int32_t cells = c * r;
    for (int32_t k = 0; k < cells; ++k) {
        for (int32_t f = 0; f < 2; ++f) {
            SFace face;
            // Cell 4 owns corners 24 to 29: its first face takes 24 to 26 and its second 27 to 29.
            for (int32_t n = 0; n < 3; ++n) face.m_anCorner[n] = 6 * k + 3 * f + n;
            const KVector3& a = m_vecVertex[m_vecCorner[face.m_anCorner[0]].m_nVertex].m_vPosition;
            const KVector3& b = m_vecVertex[m_vecCorner[face.m_anCorner[1]].m_nVertex].m_vPosition;
            const KVector3& d = m_vecVertex[m_vecCorner[face.m_anCorner[2]].m_nVertex].m_vPosition;
            // The cross product of two successive edges gives the normal. For this winding, an
            // edge along +x followed by one along +y yields +z, and the second triangle agrees.
            const KVector3 u = b - a, w = d - b;
            KVector3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (length != 0.0f) n = KVector3{n.x / length, n.y / length, n.z / length};
            face.m_vNormal = n;
            m_vecFace.PushBack(face);
        }
        SCell cell;
        // Faces were pushed in pairs, so cell 4 owns faces 8 and 9.
        cell.m_anFace[0] = 2 * k;
        cell.m_anFace[1] = 2 * k + 1;
        m_vecCell.PushBack(cell);
        SCellRef ref;
        ref.m_nCell = k;
        m_vecCellRef.PushBack(ref);
        // States run parallel to m_vecCellRef. A rebuild makes every cell walkable again,
        // discarding earlier states.
        m_vecCellState.PushBack(kCellWalkable);
    }
    if (g_KRenderInterface) g_KRenderInterface->ClearFurnitureWalkableStream();
    DigestRenderInfo();
    return 0;
    K_GUARD_END(u"KFurnitureEditorPlane::CreatePlaneData")
}

// Recomputes positions after the actor has moved, keeping the topology and the cell states. The
// loops must visit points in the same row-by-row order as CreatePlaneData.
void KFurnitureEditorPlane::UpdatePlaneData() {
    K_GUARD_BEGIN
    const int32_t c = Columns(), r = Rows();
    for (int32_t j = 0; j <= r; ++j)
        for (int32_t i = 0; i <= c; ++i) {
            const int32_t index = j * (c + 1) + i;
            // With no cells the vertex table is empty, yet the inclusive loops can still produce
            // index 0, hence the bound.
            if (index < m_vecVertex.Count()) m_vecVertex[index].m_vPosition = GridPosition(i, j);
        }
    if (g_KRenderInterface) g_KRenderInterface->ClearFurnitureWalkableStream();
    DigestRenderInfo();
    K_GUARD_END(u"KFurnitureEditorPlane::UpdatePlaneData")
}

// Must run after any change to the tables, since Render draws from the packed arrays and not from
// the tables themselves.
void KFurnitureEditorPlane::DigestRenderInfo() {
    K_GUARD_BEGIN
    SStreamBuffer& s = m_oStreamBuffer;
    delete[] s.m_pIndexData;
    s.m_pIndexData = nullptr;
    // An id of -1 means nothing is registered. Resetting it keeps a buffer filled from the old
    // data from being used again.
    if (s.m_nIndexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveIndexStreamBuffer(s.m_nIndexBufferID);
        s.m_nIndexBufferID = -1;
    }
    // Six 16-bit indices take 12 bytes per cell, so 10 cells need 120 bytes.
    s.m_dwIndexDataSize = uint32_t(12 * m_vecCellRef.Count());
    if (m_vecCellRef.Count() > 0) {
        s.m_pIndexData = new uint16_t[size_t(6 * m_vecCellRef.Count())];
        uint16_t* out = s.m_pIndexData;
        for (const SCellRef& ref : m_vecCellRef) {
            const SCell& cell = m_vecCell[ref.m_nCell];
            // The indices are corner numbers, not vertex numbers, because the vertex stream holds
            // one entry per corner.
            for (int32_t f : cell.m_anFace)
                for (int32_t corner : m_vecFace[f].m_anCorner) *out++ = uint16_t(corner);
        }
    }
    s.m_dwStride = kVertexStride;
    delete[] s.m_pVertexData;
    s.m_pVertexData = nullptr;
    if (s.m_nVertexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveVertexStreamBuffer(s.m_nVertexBufferID);
        s.m_nVertexBufferID = -1;
    }
    s.m_dwVertexDataSize = uint32_t(kVertexStride * uint32_t(m_vecCorner.Count()));
    if (m_vecCorner.Count() > 0) {
        s.m_pVertexData = new uint8_t[s.m_dwVertexDataSize];
        uint8_t* at = s.m_pVertexData;
        for (const SCorner& corner : m_vecCorner) {
            const SGridVertex& v = m_vecVertex[corner.m_nVertex];
            // The four parts add up to 44 bytes per corner while the allocation uses
            // kVertexStride, so the two must change together.
            PlanePut(at, &v.m_vPosition, 12);
            PlanePut(at, &v.m_vNormal, 12);
            PlanePut(at, &v.m_Color, 4);
            PlanePut(at, corner.m_afExtra, 16);
        }
    }
    s.m_dwStreamType = kStreamFormat;
    K_GUARD_END(u"KFurnitureEditorPlane::DigestRenderInfo")
}

int KFurnitureEditorPlane::Render(KViewport* viewport, void*, int32_t) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return 0;
    KMatrix identity;
    r->SetTransform(kPlaneWorldTransform, viewport ? &viewport->m_matWorld : &identity);
    CCommonResource::Instance();
    KMaterial* material = CCommonResource::GetMaterial(CCommonResource::s_pLineMaterial);
    r->SetCurrentState(viewport, material, nullptr);
    r->SetStaticStreamBuffer(&m_oStreamBuffer);
    // Corners serve as the vertex count and faces as the primitive count: 6 cells give 36 and 12.
    r->DrawPrimitiveIB(kPlaneTriangleList, 0, 0, uint32_t(m_vecCorner.Count()), 0, uint32_t(m_vecFace.Count()), 1);
    DrawWalkableSector(viewport);
    return 0;
    K_GUARD_END(u"KFurnitureEditorPlane::Render")
}

// Collects the walkable cells afresh on each call, so a changed cell state shows up without
// another digest.
int32_t KFurnitureEditorPlane::DrawWalkableSector(KViewport* viewport) {
    K_GUARD_BEGIN
    m_vecWalkableVertex.Resize(0);
    for (int32_t n = 0; n < m_vecCellState.Count() && n < m_vecCellRef.Count(); ++n) {
        if (m_vecCellState[n] != kCellWalkable) continue;
        const SCell& cell = m_vecCell[m_vecCellRef[n].m_nCell];
        const SFace& first = m_vecFace[cell.m_anFace[0]];
        const SFace& second = m_vecFace[cell.m_anFace[1]];
        auto at = [&](int32_t corner) { return m_vecVertex[m_vecCorner[corner].m_nVertex].m_vPosition; };
        // The second face is p3, p4, p1, so its middle corner is the only point the first face
        // lacks.
        const KVector3 p1 = at(first.m_anCorner[0]), p2 = at(first.m_anCorner[1]), p3 = at(first.m_anCorner[2]),
                       p4 = at(second.m_anCorner[1]);
        for (const KVector3& p : {p1, p2, p3, p3, p4, p1}) {
            SOverlayVertex v;
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            m_vecWalkableVertex.PushBack(v);
        }
    }
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return 0;
    // An empty list is not sent, though the overlay call below still runs and passes on the
    // collision flag.
    if (m_vecWalkableVertex.Count() > 0) r->SetFurnitureWalkableStream(m_vecWalkableVertex, 0);
    r->RenderFurnitureWalkable(viewport, uint32_t(m_bCollided));
    return 0;
    K_GUARD_END(u"KFurnitureEditorPlane::DrawWalkableSector")
}

// Ids, pointers and sizes are all reset, so a repeated call finds nothing left to release. Without
// a render interface the ids are simply forgotten.
void KFurnitureEditorPlane::ReleaseStream() {
    SStreamBuffer& s = m_oStreamBuffer;
    if (s.m_nVertexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveVertexStreamBuffer(s.m_nVertexBufferID);
        s.m_nVertexBufferID = -1;
    }
    if (s.m_nIndexBufferID != -1) {
        if (g_KRenderInterface) g_KRenderInterface->RemoveIndexStreamBuffer(s.m_nIndexBufferID);
        s.m_nIndexBufferID = -1;
    }
    delete[] s.m_pVertexData;
    s.m_pVertexData = nullptr;
    s.m_dwVertexDataSize = 0;
    delete[] s.m_pIndexData;
    s.m_pIndexData = nullptr;
    s.m_dwIndexDataSize = 0;
}

void KFurnitureEditorPlane::Destroy() {
    K_GUARD_BEGIN
    ReleaseStream();
    KObject::Destroy();
    K_GUARD_END(u"KFurnitureEditorPlane::Destroy")
}
