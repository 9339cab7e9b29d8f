// Terrain sector, walkable and safe-grid streams: the terrain and the
// furniture editor hand over overlay triangles per slot once; the renderer
// keeps one vertex buffer per slot and redraws the cached buffers every
// frame with a fixed common material.
#include <cstring>

#include "resources/CommonResource.h"
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "core/LogManager.h"

using namespace Platform;
using KD3DDetail::Log;
using KD3DDetail::ReleaseRef;

namespace {

constexpr const char16_t* kTerrainSource = u"Src\\KD3DInterface_Terrain";
// The draws below hand this layout and kOverlayStride to the device together, so both must keep
// matching SOverlayVertex. A field added to the struct changes the stride by itself but not the
// format.
constexpr uint32_t kOverlayFvf = GfxFvf::XYZ | GfxFvf::Tex1;  // 0x102
constexpr uint32_t kOverlayStride = sizeof(SOverlayVertex);
// A slot number comes from the terrain or the editor; both use a few hundred
// at most. A wild one must not grow the list without bound.
constexpr int32_t kMaxOverlaySlots = 1 << 16;
// The largest vertex list whose bytes still fit a 32-bit buffer length.
constexpr int32_t kMaxOverlayVertices = int32_t(0x7FFFFFFF / sizeof(SOverlayVertex));

// The number is not the real source line. Each caller passes its own fixed one (54, 150, 297 or
// 216), so the report tells which stream failed to get its buffer. Callers rely on this not coming
// back: they use the buffer afterwards without another test.
[[noreturn]] void TerrainFatal(int line) {
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer error.\n");
    K_FATAL_ASSERT(kTerrainSource, line, u"Fatal error!!");
}

// Copies the list to the front of the buffer. The buffer must hold at least that many vertices. It
// may be larger, as the reused sector buffer can be, and the rest then keeps its old contents.
bool FillBuffer(GfxVertexBuffer* buffer, const KVector<SOverlayVertex>& vertices) {
    return KD3DDetail::CopyInto(buffer, vertices.GetData(), uint32_t(vertices.Count()) * kOverlayStride);
}

// The overlay lists hold the renderer's slot records; the helpers take the
// list whatever its element type is called.
template <class List>
void SetOverlay(GfxDevice* device, List& list, const KVector<SOverlayVertex>& vertices, int32_t slot,
                int fatalLine) {
    // Both checks come before the slot is touched, so a refused call leaves the overlay that was
    // there on screen. Slots 0 to 65535 pass.
    if (slot < 0 || slot >= kMaxOverlaySlots) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"Overlay slot %d refused (0 to %d).\n", slot,
                          kMaxOverlaySlots - 1);
        return;
    }
    if (vertices.Count() > kMaxOverlayVertices) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"Overlay of %d vertices refused.\n", vertices.Count());
        return;
    }
    while (list.Count() <= slot) list.PushBack({});
    // The list has just been filled up with empty records to reach the slot: slot 5 on an empty
    // list makes six. The reference is taken only after that growth, because adding a record may
    // move the others.
    auto& entry = list[slot];
    // The old overlay goes before anything new is tried. An empty vertex list is therefore the way
    // to clear one slot, and a missing device or a failed copy also leaves the slot empty rather
    // than outdated.
    ReleaseRef(entry.m_pVB);
    entry.m_dwTriangleCount = 0;
    if (vertices.Count() <= 0) return;
    if (!device) return;
    GfxVertexBuffer* vb = nullptr;
    if (GfxFailed(device->CreateVertexBuffer(uint32_t(vertices.Count()) * kOverlayStride, 0, kOverlayFvf,
                                             GfxPool::Managed, &vb)) ||
        !vb)
        TerrainFatal(fatalLine);
    // The new buffer still belongs to this function here, so a failed copy must release it. The
    // slot takes it over only once it is filled.
    if (!FillBuffer(vb, vertices)) {
        vb->Release();
        return;
    }
    entry.m_pVB = vb;
    // Vertices left over after the last full triangle are not drawn: 7 vertices give 2 triangles.
    // With 1 or 2 vertices the slot holds a buffer but a count of 0, which RenderOverlay skips.
    entry.m_dwTriangleCount = uint32_t(vertices.Count()) / 3;
}

// Empties the records but keeps them in the list, so slot numbers stay valid and
// GetOverlaySlotCount gives the same number as before.
template <class List>
void ClearOverlay(List& list) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        ReleaseRef(list[i].m_pVB);
        list[i].m_dwTriangleCount = 0;
    }
}

}  // namespace

// Draws the filled slots in slot order and returns 0 whether or not anything was drawn, so the
// result does not tell a caller if an overlay was visible.
template <class List>
static int RenderOverlay(KD3DInterface* renderer, GfxDevice* device, List& list, void* context,
                         KMaterial* material) {
    if (!device) return 0;
    const KMatrix identity;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (!list[i].m_pVB || list[i].m_dwTriangleCount == 0) continue;
        device->SetFVF(kOverlayFvf);
        device->SetStreamSource(0, list[i].m_pVB, 0, kOverlayStride);
        // The material state and the matrix are set again for each slot, so no slot depends on
        // what the draw before it left behind. The identity matrix means the vertices are used at
        // the positions they were handed over with.
        renderer->SetCurrentState(context, material, nullptr);
        renderer->SetTransform(256, &identity);
        renderer->DrawPrimitiveVB(4, 0, list[i].m_dwTriangleCount);
    }
    return 0;
}

void KD3DInterface::SetTerrainWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) {
    K_GUARD_BEGIN
    SetOverlay(m_pd3dDevice, m_vecTerrainWalkable, vertices, slot, 54);
    K_GUARD_END(u"KD3DInterface::SetTerrainWalkableStream")
}

void KD3DInterface::SetTerrainSafeGridStream(const KVector<SOverlayVertex>& vertices, int32_t slot) {
    K_GUARD_BEGIN
    SetOverlay(m_pd3dDevice, m_vecTerrainSafeGrid, vertices, slot, 150);
    K_GUARD_END(u"KD3DInterface::SetTerrainSafeGridStream")
}

void KD3DInterface::SetFurnitureWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) {
    K_GUARD_BEGIN
    SetOverlay(m_pd3dDevice, m_vecFurnitureWalkable, vertices, slot, 297);
    K_GUARD_END(u"KD3DInterface::SetFurnitureWalkableStream")
}

void KD3DInterface::ClearTerrainWalkableStream() {
    K_GUARD_BEGIN
    ClearOverlay(m_vecTerrainWalkable);
    K_GUARD_END(u"KD3DInterface::ClearTerrainWalkableStream")
}

void KD3DInterface::ClearTerrainSafeGridStream() {
    K_GUARD_BEGIN
    ClearOverlay(m_vecTerrainSafeGrid);
    K_GUARD_END(u"KD3DInterface::ClearTerrainSafeGridStream")
}

void KD3DInterface::ClearFurnitureWalkableStream() {
    K_GUARD_BEGIN
    ClearOverlay(m_vecFurnitureWalkable);
    K_GUARD_END(u"KD3DInterface::ClearFurnitureWalkableStream")
}

int KD3DInterface::RenderTerrainWalkable(void* context) {
    K_GUARD_BEGIN
    return RenderOverlay(this, m_pd3dDevice, m_vecTerrainWalkable, context,
                         CCommonResource::GetMaterial(CCommonResource::s_pWalkableMaterial));
    K_GUARD_END(u"KD3DInterface::RenderTerrainWalkable")
}

int KD3DInterface::RenderTerrainSafeGrid(void* context) {
    K_GUARD_BEGIN
    return RenderOverlay(this, m_pd3dDevice, m_vecTerrainSafeGrid, context,
                         CCommonResource::GetMaterial(CCommonResource::s_pSafeGridMaterial));
    K_GUARD_END(u"KD3DInterface::RenderTerrainSafeGrid")
}

int KD3DInterface::RenderFurnitureWalkable(void* context, uint32_t highlighted) {
    K_GUARD_BEGIN
    KMaterialProperity* slot =
        highlighted ? CCommonResource::s_pEditorMarkerMaterial2 : CCommonResource::s_pEditorMarkerMaterial;
    return RenderOverlay(this, m_pd3dDevice, m_vecFurnitureWalkable, context, CCommonResource::GetMaterial(slot));
    K_GUARD_END(u"KD3DInterface::RenderFurnitureWalkable")
}

// Unlike the cached overlays, the sector is copied into one shared buffer and drawn at once. No
// material is set here, so it is drawn with the state already in force. An empty list, a refused
// one or a failed copy gives -1.
int KD3DInterface::RenderTerrainSector(void*, const KVector<SOverlayVertex>& vertices) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    const int32_t count = vertices.Count();
    if (count > kMaxOverlayVertices) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"Terrain sector of %d vertices refused.\n", count);
        return -1;
    }
    // The buffer only grows. After a sector of 300 vertices, one of 240 reuses the buffer and one
    // of 600 replaces it, with the capacity then at 600.
    if (uint32_t(count) > m_dwTerrainSectorCapacity || !m_pTerrainSectorVB) {
        if (count > 0) {
            ReleaseRef(m_pTerrainSectorVB);
            // Set to zero along with the release, so that a failed creation does not leave a
            // capacity that belongs to no buffer.
            m_dwTerrainSectorCapacity = 0;
            if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(uint32_t(count) * kOverlayStride, 0, kOverlayFvf,
                                                           GfxPool::Managed, &m_pTerrainSectorVB)) ||
                !m_pTerrainSectorVB) {
                // TerrainFatal does not come back, so the member has to be cleared before the
                // call.
                m_pTerrainSectorVB = nullptr;
                TerrainFatal(216);
            }
            m_dwTerrainSectorCapacity = uint32_t(count);
        }
    }
    if (count <= 0) return -1;
    if (!FillBuffer(m_pTerrainSectorVB, vertices)) return -1;
    const KMatrix identity;
    m_pd3dDevice->SetFVF(kOverlayFvf);
    m_pd3dDevice->SetStreamSource(0, m_pTerrainSectorVB, 0, kOverlayStride);
    SetTransform(256, &identity);
    // The count comes from this call's list and not from the capacity, which keeps vertices left
    // from a larger sector out of the picture.
    return DrawPrimitiveVB(4, 0, uint32_t(count) / 3);
    K_GUARD_END(u"KD3DInterface::RenderTerrainSector")
}

// Overlay 0 is the walkable list, 1 the safe grid, and any other number the furniture list. A slot
// outside the list counts as having no triangles, so callers may ask about slots that were never
// set.
uint32_t KD3DInterface::GetOverlayTriangleCount(int32_t overlay, int32_t slot) const {
    const auto* list = overlay == 0 ? &m_vecTerrainWalkable : overlay == 1 ? &m_vecTerrainSafeGrid
                                                                            : &m_vecFurnitureWalkable;
    return slot >= 0 && slot < list->Count() ? (*list)[slot].m_dwTriangleCount : 0;
}

// Gives the length of the list, cleared and skipped slots included: if only slot 5 was ever set,
// the answer is 6.
int32_t KD3DInterface::GetOverlaySlotCount(int32_t overlay) const {
    const auto* list = overlay == 0 ? &m_vecTerrainWalkable : overlay == 1 ? &m_vecTerrainSafeGrid
                                                                            : &m_vecFurnitureWalkable;
    return list->Count();
}
