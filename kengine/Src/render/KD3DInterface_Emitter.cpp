// Stream buffers of emitters, lens flares, transitions, icons and the
// character browser. Each kind of producer has its own buffer: the fixed
// ones are refilled in place before each draw, the browser and flare buffers
// follow their element counts. The set-ups bind stream 0 (and the indices)
// and leave the draw to the caller.
//
// The fixed buffers hold 1000 sprite quads, 5000 spark vertices (10 per
// spark, more for sparks of more than 5 pieces), 1000 track segments and
// 20000 beam vertices with 60000 beam indices. A producer's count is clamped
// to what its buffer holds before it fills, and the number of elements the
// buffer took is left in the procedure's m_nStreamLimit, so the fill never
// writes past the buffer and the caller draws only what is there. A
// procedure with more sets m_nStreamFirst to the first element not yet drawn
// and asks again (the track and beam set-ups read it; the sprite and spark
// callers pass the count still to draw): batches of whole elements.
#include <algorithm>
#include <cstring>

#include "render/KBoardTransition.h"
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "particles/KEmitterBase.h"
#include "core/KException.h"
#include "scene/KLensFlare.h"
#include "particles/KParticle.h"
#include "scene/KViewport.h"
#include "core/LogManager.h"

using namespace Platform;
using KD3DDetail::Log;
using KD3DDetail::ReleaseRef;

namespace {

// The strides below follow from these formats: position 12 bytes, diffuse 4, one texture pair 8, a
// normal 12 more, and a transformed position 16. Changing a format means changing its stride and
// the code that writes the vertices.
constexpr uint32_t kColorVertexFvf = GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1;             // 0x142, 24 bytes
constexpr uint32_t kTexVertexFvf = GfxFvf::XYZ | GfxFvf::Tex1;                                 // 0x102, 20 bytes
constexpr uint32_t kBrowserVertexFvf = GfxFvf::XYZ | GfxFvf::Normal | GfxFvf::Diffuse | GfxFvf::Tex1;  // 0x152
constexpr uint32_t kFlareVertexFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1;          // 0x144
constexpr uint32_t kColorStride = 24;
constexpr uint32_t kTexStride = 20;
constexpr uint32_t kBrowserStride = 36;
// Bytes 28 to 35 of a slot are skipped by the writer, so the device must be given 36 as the
// stride, not sizeof(SFlareVertex), or the second vertex would be read from the wrong place.
constexpr uint32_t kFlareStride = 36;  // 28 bytes written, 8 left as they are

// 1000 quads make 4000 vertices, so the highest index is 3999 and fits the 16-bit index format.
constexpr uint32_t kSpriteQuads = 1000;
constexpr uint32_t kSparks = 500;
// Together with kSparks this gives the 5000-vertex capacity. Sparks with more pieces share the
// same buffer, so fewer of them fit.
constexpr uint32_t kSparkVertices = 10;
constexpr uint32_t kTrackSegments = 1000;
// Kept below 65536 because the beam indices are 16 bits wide and count from the start of the
// batch.
constexpr uint32_t kBeamVertices = 20000;
constexpr uint32_t kBeamIndices = 60000;
// Lists from data (browser vertices, flare spots) whose bytes would not fit a
// buffer length are refused.
constexpr uint32_t kMaxBrowserVertices = 0x7FFFFFFF / kBrowserStride;
// A spot takes 6 * 36 = 216 bytes, so the limit is 9942053 spots. The byte count is computed in 32
// bits further down, and this bound keeps that product from wrapping to a small buffer.
constexpr uint32_t kMaxFlareSpots = 0x7FFFFFFF / (6 * kFlareStride);

// Returns -1 so that a set-up can log and leave in one statement. It releases and unlocks nothing;
// the callers use it where no lock is held.
int Fail(const char16_t* message, int level = LOG_NOTICE) {
    Log()->LogMessage(level, kLogCategory, u"%s", message);
    return -1;
}

// A vertex buffer of the effect streams (usage 0, managed), made when missing.
bool EnsureVertexBuffer(GfxDevice* device, GfxVertexBuffer** buffer, uint32_t bytes, uint32_t fvf) {
    // An existing buffer is taken as it is, without comparing its size or format. Callers must
    // therefore pass the same size for the same member each time; a buffer whose size varies needs
    // its own count check, as the browser and flare set-ups have.
    if (*buffer) return true;
    if (GfxFailed(device->CreateVertexBuffer(bytes, 0, fvf, GfxPool::Managed, buffer)) || !*buffer) {
        *buffer = nullptr;
        return false;
    }
    return true;
}

// Works like EnsureVertexBuffer, but for 16-bit indices and write-only: the contents can be
// rewritten but must not be read back through the lock.
bool EnsureIndexBuffer(GfxDevice* device, GfxIndexBuffer** buffer, uint32_t bytes) {
    if (*buffer) return true;
    if (GfxFailed(device->CreateIndexBuffer(bytes, GfxUsage::WriteOnly, GfxFormat::Index16, GfxPool::Managed,
                                            buffer)) ||
        !*buffer) {
        *buffer = nullptr;
        return false;
    }
    return true;
}

// Locks a range of a buffer; a zero range is never asked for (a zero size
// would lock the whole buffer).
void* LockRange(GfxBuffer* buffer, uint32_t bytes, uint32_t flags = 0) {
    // Null means that no lock is held, so the caller must not call Unlock. The range starts at
    // byte 0, which is why a new batch overwrites the previous one.
    void* p = nullptr;
    if (bytes == 0 || GfxFailed(buffer->Lock(0, bytes, &p, flags))) return nullptr;
    return p;
}

// The count comes in as 64 bits so that a caller can pass a difference of two 32-bit values
// without overflow. A negative count becomes 0, and 1500 with a capacity of 1000 becomes 1000.
uint32_t Clamp(int64_t count, uint32_t capacity) {
    return count <= 0 ? 0u : count > int64_t(capacity) ? capacity : uint32_t(count);
}

// Position already in screen pixels, with rhw 1, so the view and projection matrices do not apply
// to it. The field order must match kFlareVertexFvf.
struct SFlareVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(SFlareVertex) == 28, "the written part of a flare vertex is 28 bytes");

// The field order must match kTexVertexFvf. There is no colour in the vertex.
struct SIconVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(SIconVertex) == kTexStride, "an icon vertex is 20 bytes");

}  // namespace

// Drops and remakes the three buffers in turn. On a failure it stops there: the failed member is
// null, and the members after it keep what they had. The sprite set-up and Draw3DIcon make a null
// one again on their next use.
int KD3DInterface::CreateEmitterIconStreamBuffer() {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    CLogManager* log = CLogManager::Instance();
    auto release = [](auto*& p) {
        if (p) p->Release();
        p = nullptr;
    };
    release(m_p3DIconVB);
    // Six vertices of 20 bytes. This size and the two below (1000 * 4 * 24 = 96000 and 1000 * 6 *
    // 2 = 12000) must equal those passed to the Ensure helpers, which would accept a smaller
    // buffer without noticing and then lock past its end.
    if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(120, 0, GfxFvf::XYZ | GfxFvf::Tex1, GfxPool::Managed,
                                                   &m_p3DIconVB))) {
        m_p3DIconVB = nullptr;
        log->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer m_p3DIconVB error.\n");
        return -1;
    }
    release(m_pSpriteEmitterVB);
    if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(96000, 0, GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1,
                                                   GfxPool::Managed, &m_pSpriteEmitterVB))) {
        m_pSpriteEmitterVB = nullptr;
        log->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer m_pSpriteEmitterVB error.\n");
        return -1;
    }
    release(m_pSpriteEmitterIB);
    if (GfxFailed(m_pd3dDevice->CreateIndexBuffer(12000, GfxUsage::WriteOnly, GfxFormat::Index16, GfxPool::Managed,
                                                  &m_pSpriteEmitterIB))) {
        m_pSpriteEmitterIB = nullptr;
        log->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer m_pSpriteEmitterIB error.\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::CreateEmitterIconStreamBuffer")
}

void KD3DInterface::ReleaseStreamBuffers() {
    ReleaseRef(m_pSparkEmitterVB);
    ReleaseRef(m_pTrackEmitterVB);
    ReleaseRef(m_pTrackEmitterIB);
    ReleaseRef(m_pBeamEmitterVB);
    ReleaseRef(m_pBeamEmitterIB);
    ReleaseRef(m_pBrowserVB);
    // The count goes with the buffer: a count without a buffer would describe a size that no
    // longer exists. The flare count below follows the same rule.
    m_dwBrowserVertexCount = 0;
    ReleaseRef(m_pLensFlareVB);
    m_dwLensFlareSpotCount = 0;
    ReleaseRef(m_pBoardTransitionVB);
    // Forgetting the size makes the next transition set-up rebuild its view and projection
    // matrices, since a real viewport has a size other than 0 by 0.
    m_fTransitionProjWidth = m_fTransitionProjHeight = 0.0f;
    // The skeletal buffers: every mesh's slot becomes invalid with them (a
    // slot is only used again for the mesh it was made for).
    for (int32_t i = 0; i < m_vecSkelVB.Count(); ++i) ReleaseRef(m_vecSkelVB[i]);
    for (int32_t i = 0; i < m_vecSkelIB.Count(); ++i) ReleaseRef(m_vecSkelIB[i]);
    m_vecSkelVB.Resize(0);
    m_vecSkelIB.Resize(0);
    m_vecSkelSlot.Resize(0);
    ReleaseRef(m_pRemainImageVB);
    ReleaseRef(m_pRemainImageIB);
    m_dwRemainImageVBBytes = m_dwRemainImageIBBytes = 0;
    for (KVector<SOverlayStream>* list : {&m_vecTerrainWalkable, &m_vecTerrainSafeGrid, &m_vecFurnitureWalkable}) {
        // The references are dropped before the list is emptied, because the list entries are the
        // pointers used to reach the buffers.
        for (int32_t i = 0; i < list->Count(); ++i) ReleaseRef((*list)[i].m_pVB);
        list->Resize(0);
    }
    ReleaseRef(m_pTerrainSectorVB);
    // A capacity left above zero would claim room in a buffer that is gone.
    m_dwTerrainSectorCapacity = 0;
}

// ---- emitters ---------------------------------------------------------------------------

int KD3DInterface::SetSpriteEmitterStreamBuffer(KSpriteEmitterProc* proc, int32_t count, void* argument) {
    K_GUARD_BEGIN
    if (!proc) return -1;
    if (!m_pd3dDevice) return -1;
    if (!EnsureVertexBuffer(m_pd3dDevice, &m_pSpriteEmitterVB, kSpriteQuads * 4 * kColorStride, kColorVertexFvf))
        return Fail(u"CreateVertexBuffer m_pSpriteEmitterVB error.\n");
    if (!EnsureIndexBuffer(m_pd3dDevice, &m_pSpriteEmitterIB, kSpriteQuads * 6 * 2))
        return Fail(u"CreateVertexBuffer m_pSpriteEmitterIB error.\n");
    const int32_t perParticle = proc->GetQuadsPerParticle();
    // Whole particles only: a particle's quads are written together.
    const uint32_t particles = perParticle > 0 ? Clamp(count, kSpriteQuads / uint32_t(perParticle)) : 0;
    const uint32_t quads = particles * uint32_t(perParticle > 0 ? perParticle : 0);
    // Must be set before FillVertexBuffer, which has to keep within this limit; the range locked
    // below is sized from the same number.
    proc->m_nStreamLimit = int32_t(particles);
    // Without this test an empty emitter would end as a lock error, because LockRange returns null
    // for zero bytes.
    if (quads > 0) {
        void* vertices = LockRange(m_pSpriteEmitterVB, quads * 4 * kColorStride);
        if (!vertices) return Fail(u"Lock error.\n");
        proc->FillVertexBuffer(vertices, argument);
        m_pSpriteEmitterVB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, m_pSpriteEmitterVB, 0, kColorStride)))
        return Fail(u"SetStreamSource error.\n");
    m_pd3dDevice->SetFVF(kColorVertexFvf);
    if (quads > 0) {
        auto* indices = static_cast<uint16_t*>(LockRange(m_pSpriteEmitterIB, quads * 6 * 2));
        if (!indices) return Fail(u"Lock error.\n");
        for (uint32_t k = 0; k < quads; ++k) {
            const uint16_t b = uint16_t(4 * k);
            uint16_t* q = indices + 6 * k;
            // Two triangles share the edge between corners 1 and 2. Quad 1 has b = 4 and gets 6,
            // 5, 4 and 7, 5, 6, so the procedure must write its four corners in the order this
            // pattern expects.
            q[0] = uint16_t(b + 2), q[1] = uint16_t(b + 1), q[2] = b;
            q[3] = uint16_t(b + 3), q[4] = uint16_t(b + 1), q[5] = uint16_t(b + 2);
        }
        m_pSpriteEmitterIB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetIndices(m_pSpriteEmitterIB))) return Fail(u"SetIndices error.\n");
    return 0;
    K_GUARD_END(u"KD3DInterface::SetSpriteEmitterStreamBuffer")
}

// Binds a vertex buffer but no indices: the spark vertices are drawn in the order in which the
// procedure wrote them. Otherwise it takes the same steps as the sprite set-up, with count being
// the sparks still to draw.
int KD3DInterface::SetSparkEmitterStreamBuffer(KSparkEmitterProc* proc, int32_t count, void* argument) {
    K_GUARD_BEGIN
    if (!proc) return -1;
    if (!m_pd3dDevice) return -1;
    if (!EnsureVertexBuffer(m_pd3dDevice, &m_pSparkEmitterVB, kSparks * kSparkVertices * kColorStride,
                            kColorVertexFvf))
        return Fail(u"CreateVertexBuffer error.\n");
    // 10 vertices per spark, or two per piece for sparks of more pieces.
    const int64_t pieces = std::max(proc->m_nLineSegments, 0);
    const uint32_t perSpark = uint32_t(std::min<int64_t>(std::max<int64_t>(2 * pieces, kSparkVertices),
                                                         int64_t(kSparks) * kSparkVertices));
    // With 3 pieces a spark keeps 10 vertices and 500 sparks fit. With 8 pieces it takes 16, and
    // 5000 / 16 leaves room for 312.
    const uint32_t sparks = Clamp(count, kSparks * kSparkVertices / perSpark);
    proc->m_nStreamLimit = int32_t(sparks);
    if (sparks > 0) {
        void* vertices = LockRange(m_pSparkEmitterVB, sparks * perSpark * kColorStride);
        if (!vertices) return Fail(u"Lock error.\n");
        proc->FillVertexBuffer(vertices, argument);
        m_pSparkEmitterVB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, m_pSparkEmitterVB, 0, kColorStride)))
        return Fail(u"SetStreamSource error.\n");
    m_pd3dDevice->SetFVF(kColorVertexFvf);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetSparkEmitterStreamBuffer")
}

// Fills and binds one batch of track segments, starting at m_nStreamFirst. Unlike the sprites, the
// procedure writes its own indices as well as its vertices, both for the same m_nStreamLimit
// segments.
int KD3DInterface::SetTrackEmitterStreamBuffer(KTrackEmitterProc* proc, void* argument) {
    K_GUARD_BEGIN
    if (!proc) return -1;
    if (!m_pd3dDevice) return -1;
    // For 2500 segments, a first of 0, 1000 and 2000 gives batches of 1000, 1000 and 500. A first
    // at or past the end gives 0, and a negative one is counted as 0.
    const uint32_t segments = Clamp(int64_t(proc->m_nTrackQuads) - std::max(proc->m_nStreamFirst, 0), kTrackSegments);
    proc->m_nStreamLimit = int32_t(segments);
    if (!EnsureVertexBuffer(m_pd3dDevice, &m_pTrackEmitterVB, kTrackSegments * 4 * kColorStride, kColorVertexFvf))
        return Fail(u"CreateVertexBuffer error.\n");
    if (segments > 0) {
        void* vertices = LockRange(m_pTrackEmitterVB, segments * 4 * kColorStride);
        if (!vertices) return Fail(u"Lock error.\n");
        proc->FillVertexBuffer(vertices, argument);
        m_pTrackEmitterVB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, m_pTrackEmitterVB, 0, kColorStride)))
        return Fail(u"SetStreamSource error.\n");
    m_pd3dDevice->SetFVF(kColorVertexFvf);
    if (!EnsureIndexBuffer(m_pd3dDevice, &m_pTrackEmitterIB, kTrackSegments * 6 * 2))
        return Fail(u"CreateIndexBuffer error.\n");
    // The indices are filled after the vertices and for the same number of segments, so the two
    // buffers describe the same batch.
    if (segments > 0) {
        void* indices = LockRange(m_pTrackEmitterIB, segments * 6 * 2);
        if (!indices) return Fail(u"Lock error.\n");
        proc->FillIndexBuffer(indices, argument);
        m_pTrackEmitterIB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetIndices(m_pTrackEmitterIB))) return Fail(u"SetIndices error.\n");
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTrackEmitterStreamBuffer")
}

// Copies a batch of beams that the procedure has already built in m_vecVertices and m_vecIndices;
// there is no fill call here. The batch is cut to the smallest of the beams left, the room in both
// buffers and the data present in both arrays.
int KD3DInterface::SetBeamEmitterStreamBuffer(KBeamEmitterProc* proc) {
    K_GUARD_BEGIN
    if (!proc) return -1;
    if (!m_pd3dDevice) return -1;
    if (!EnsureVertexBuffer(m_pd3dDevice, &m_pBeamEmitterVB, kBeamVertices * kColorStride, kColorVertexFvf))
        return Fail(u"CreateVertexBuffer error.\n");
    if (!EnsureIndexBuffer(m_pd3dDevice, &m_pBeamEmitterIB, kBeamIndices * 2))
        return Fail(u"CreateIndexBuffer error.\n");
    // Whole beams only, as many as the buffers and the procedure's own arrays hold.
    const int64_t perBeamVertices = std::max(proc->m_nVerticesPerBeam, 0);
    const int64_t perBeamIndices = std::max(proc->m_nIndicesPerBeam, 0);
    // From beam m_nStreamFirst on; the indices are moved down to the batch.
    const int64_t first = std::max(proc->m_nStreamFirst, 0);
    // With 60 beams of 400 vertices and 1200 indices, both buffers hold 50. The first call takes
    // 50 beams, and a call with m_nStreamFirst at 50 takes the remaining 10.
    int64_t beams = std::max<int64_t>(int64_t(proc->m_nRingSize) - first, 0);
    // A zero per-beam count skips its limits, since it would divide by zero. Its total below is
    // then 0 and nothing is copied for it.
    if (perBeamVertices > 0) {
        beams = std::min(beams, int64_t(kBeamVertices) / perBeamVertices);
        // The array length is turned into whole beams before first is taken off, so a partly
        // filled last beam is left out and the copy cannot read past the array.
        beams = std::min(beams, std::max<int64_t>(int64_t(proc->m_vecVertices.Count()) / perBeamVertices - first, 0));
    }
    if (perBeamIndices > 0) {
        beams = std::min(beams, int64_t(kBeamIndices) / perBeamIndices);
        beams = std::min(beams, std::max<int64_t>(int64_t(proc->m_vecIndices.Count()) / perBeamIndices - first, 0));
    }
    // The limits above keep these totals within 20000 and 60000, so the narrowing to 32 bits loses
    // nothing.
    const uint32_t vertexCount = uint32_t(beams * perBeamVertices);
    const uint32_t indexCount = uint32_t(beams * perBeamIndices);
    proc->m_nStreamLimit = int32_t(beams);
    if (vertexCount > 0) {
        void* vertices = LockRange(m_pBeamEmitterVB, vertexCount * kColorStride);
        if (!vertices) return Fail(u"Lock error.\n");
        // The source pointer moves by array elements but the length is in 24-byte strides, so an
        // element of m_vecVertices must be exactly kColorStride bytes.
        std::memcpy(vertices, proc->m_vecVertices.GetData() + first * perBeamVertices, vertexCount * kColorStride);
        m_pBeamEmitterVB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, m_pBeamEmitterVB, 0, kColorStride)))
        return Fail(u"SetStreamSource error.\n");
    m_pd3dDevice->SetFVF(kColorVertexFvf);
    if (indexCount > 0) {
        void* indices = LockRange(m_pBeamEmitterIB, indexCount * 2);
        if (!indices) return Fail(u"Lock error.\n");
        const uint16_t* from = proc->m_vecIndices.GetData() + first * perBeamIndices;
        // The stored indices count from beam 0, while the vertex buffer now starts at beam first.
        // With first 50 and 400 vertices per beam the base is 20000, and a stored 20005 becomes 5.
        // The subtraction wraps at 16 bits, so a base beyond 65535 still works if the stored
        // indices wrapped in the same way.
        const uint16_t base = uint16_t(first * perBeamVertices);
        auto* to = static_cast<uint16_t*>(indices);
        for (uint32_t i = 0; i < indexCount; ++i) to[i] = uint16_t(from[i] - base);
        m_pBeamEmitterIB->Unlock();
    }
    if (GfxFailed(m_pd3dDevice->SetIndices(m_pBeamEmitterIB))) return Fail(u"SetIndices error.\n");
    return 0;
    K_GUARD_END(u"KD3DInterface::SetBeamEmitterStreamBuffer")
}

// ---- browser, lens flare, transition ------------------------------------------------------

int KD3DInterface::SetBrowserStreamBuffer(void*, const void* vertices, uint32_t count) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice || !vertices || count == 0 || count > kMaxBrowserVertices) return -1;
    // The buffer is made for exactly count vertices, so a shorter list also remakes it. While the
    // count stays the same, the buffer is reused and just its contents change.
    if (!m_pBrowserVB || m_dwBrowserVertexCount != count) {
        ReleaseRef(m_pBrowserVB);
        // Cleared before the attempt, so that a failed creation leaves no buffer and a count of 0,
        // and the next call tries again.
        m_dwBrowserVertexCount = 0;
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(count * kBrowserStride, 0, kBrowserVertexFvf,
                                                       GfxPool::Managed, &m_pBrowserVB)) ||
            !m_pBrowserVB) {
            m_pBrowserVB = nullptr;
            return Fail(u"CreateVertexBuffer error.\n");
        }
        m_dwBrowserVertexCount = count;
    }
    void* p = LockRange(m_pBrowserVB, count * kBrowserStride);
    if (!p) return Fail(u"Lock error.\n");
    std::memcpy(p, vertices, size_t(count) * kBrowserStride);
    m_pBrowserVB->Unlock();
    m_pd3dDevice->SetStreamSource(0, m_pBrowserVB, 0, kBrowserStride);
    m_pd3dDevice->SetFVF(kBrowserVertexFvf);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetBrowserStreamBuffer")
}

// Places the flare's spots on the line from the sun through the middle of the view and writes two
// triangles for each. The returns in the body all give 0, also when nothing was bound, so the
// result does not tell the caller whether there is something to draw.
int KD3DInterface::SetLensFlareStreamBuffer(float sunX, float sunY, float viewWidth, float viewHeight, float alpha,
                                            KLensFlare* flare) {
    K_GUARD_BEGIN
    if (!flare || flare->m_vecpSpots.Count() <= 0) return 0;
    if (!m_pd3dDevice) return 0;
    const uint32_t spots = uint32_t(flare->m_vecpSpots.Count());
    if (spots > kMaxFlareSpots) return 0;
    // The buffer is tied to the number of spots and not to the flare: two flares with equal counts
    // share it, and a change of count remakes it.
    if (!m_pLensFlareVB || m_dwLensFlareSpotCount != spots) {
        ReleaseRef(m_pLensFlareVB);
        m_dwLensFlareSpotCount = 0;
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(spots * 6 * kFlareStride, 0, kFlareVertexFvf,
                                                       GfxPool::Managed, &m_pLensFlareVB)) ||
            !m_pLensFlareVB) {
            // Nothing is written and nothing bound through a missing buffer.
            m_pLensFlareVB = nullptr;
            return 0;
        }
        m_dwLensFlareSpotCount = spots;
    }
    auto* base = static_cast<uint8_t*>(LockRange(m_pLensFlareVB, spots * 6 * kFlareStride));
    if (!base) return 0;
    // The middle is in whole pixels: a width of 1025 gives 512.
    const int32_t cx = int32_t(viewWidth) / 2;
    const int32_t cy = int32_t(viewHeight) / 2;
    const float dx = float(cx) - sunX;
    const float dy = float(cy) - sunY;
    for (uint32_t s = 0; s < spots; ++s) {
        const KLensFlareSpot* spot = flare->m_vecpSpots[int32_t(s)];
        // A null spot still writes six zeroed vertices. They have no area and draw nothing, but
        // they replace what an earlier fill left in that place and keep the vertex count at 6 per
        // spot.
        SFlareVertex quad[6] = {};
        if (spot) {
            // Line position 0 is the middle of the view, 1 is the sun, and negative values lie on
            // the far side. For an 800 by 600 view with the sun at (100, 100), dx is 300 and dy
            // 200: position 0.5 lands on (250, 200) and -0.5 on (550, 400).
            const int32_t ex = cx - int32_t(spot->m_fLinePos * dx);
            const int32_t ey = cy - int32_t(spot->m_fLinePos * dy);
            // Half the side in pixels, taken from the view width for both directions so that the
            // spot stays square. A size of 0.25 in an 800 pixel view gives 100, a spot 200 pixels
            // across.
            const int32_t h = int32_t(spot->m_fSize * viewWidth * 0.5f);
            int32_t a = int32_t(float(spot->m_oFlareColor.a) * alpha);
            // Needed before the cast to eight bits: alpha 200 scaled by 2 is 400, which would wrap
            // to 144 instead of staying at 255.
            a = a > 255 ? 255 : a < 0 ? 0 : a;
            const KColor c(uint8_t(a), spot->m_oFlareColor.r, spot->m_oFlareColor.g, spot->m_oFlareColor.b);
            const uint32_t argb = c.ToARGB();
            const float left = float(ex - h), right = float(ex + h), top = float(ey - h), bottom = float(ey + h);
            // The texture is a row of four images, each a quarter of its width. Index 2 covers u
            // from 0.5 to 0.75, over the full height.
            const float u0 = float(spot->m_nIndex) * 0.25f, u1 = u0 + 0.25f;
            const SFlareVertex v[6] = {{left, top, 0.0f, 1.0f, argb, u0, 0.0f},    {right, top, 0.0f, 1.0f, argb, u1, 0.0f},
                                       {right, bottom, 0.0f, 1.0f, argb, u1, 1.0f}, {left, top, 0.0f, 1.0f, argb, u0, 0.0f},
                                       {right, bottom, 0.0f, 1.0f, argb, u1, 1.0f}, {left, bottom, 0.0f, 1.0f, argb, u0, 1.0f}};
            std::memcpy(quad, v, sizeof(v));
        }
        // The vertices are copied one at a time because their places are 36 bytes apart while the
        // structure has 28. A single copy of the whole array would pack them too closely.
        for (int k = 0; k < 6; ++k)
            std::memcpy(base + (s * 6 + uint32_t(k)) * kFlareStride, &quad[k], sizeof(SFlareVertex));
    }
    m_pLensFlareVB->Unlock();
    m_pd3dDevice->SetStreamSource(0, m_pLensFlareVB, 0, kFlareStride);
    m_pd3dDevice->SetFVF(kFlareVertexFvf);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetLensFlareStreamBuffer")
}

// Has the transition write its four vertices, then sets an orthographic view in which one unit is
// one pixel and binds the buffer. It replaces the device's view, projection and world matrices and
// does not put them back. A nonzero skip returns -1 before anything is changed.
int KD3DInterface::SetTransitionStreamBuffer(void* argument, uint32_t skip, KBoardTransition* transition) {
    K_GUARD_BEGIN
    if (skip) return -1;
    if (!m_pd3dDevice) return -1;
    if (!EnsureVertexBuffer(m_pd3dDevice, &m_pBoardTransitionVB, 4 * kColorStride, kColorVertexFvf))
        return Fail(u"CreateVertexBuffer m_pBoardTransitionVB error.\n", LOG_ERROR);
    void* p = LockRange(m_pBoardTransitionVB, 4 * kColorStride);
    if (!p) return Fail(u"Lock error.\n");
    if (transition) transition->FillVertexBuffer(p, argument);
    m_pBoardTransitionVB->Unlock();

    // Looking from (0, 0, -10) at the origin, up +y: the identity moved 10
    // along z. The orthographic projection follows the viewport's size.
    GfxViewport viewport;
    m_pd3dDevice->GetViewport(&viewport);
    const float width = float(viewport.Width), height = float(viewport.Height);
    // The matrices depend on nothing but the viewport size, so they are kept between calls and
    // rebuilt when it changes. They are still handed to the device on each call, since other
    // drawing may have replaced them.
    if (m_fTransitionProjWidth != width || m_fTransitionProjHeight != height) {
        m_matTransitionView.SetIdentity();
        m_matTransitionView.m[3][2] = 10.0f;
        m_matTransitionProj.SetIdentity();
        const float zn = 1.0f, zf = 10000.0f;
        // The origin is the middle of the viewport. With a width of 800 the factor is 0.0025, so x
        // = 400 reaches 1, the right edge. A zero size gives a factor of 0 instead of a division
        // by zero.
        m_matTransitionProj.m[0][0] = width != 0.0f ? 2.0f / width : 0.0f;
        m_matTransitionProj.m[1][1] = height != 0.0f ? 2.0f / height : 0.0f;
        // Maps view depth 1 to 0 and 10000 to 1. A vertex at z = 0 has view depth 10 and ends at 9
        // / 9999, just inside the near plane.
        m_matTransitionProj.m[2][2] = 1.0f / (zf - zn);
        m_matTransitionProj.m[3][2] = zn / (zn - zf);
        m_fTransitionProjWidth = width;
        m_fTransitionProjHeight = height;
    }
    const KMatrix world;
    // The states 2, 3 and 256 are Direct3D's numbers for the view, projection and world
    // transforms.
    SetTransform(2, &m_matTransitionView);
    SetTransform(3, &m_matTransitionProj);
    SetTransform(256, &world);
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, m_pBoardTransitionVB, 0, kColorStride)))
        return Fail(u"SetStreamSource error.\n");
    m_pd3dDevice->SetFVF(kColorVertexFvf);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTransitionStreamBuffer")
}

// ---- camera-facing icons -------------------------------------------------------------------

int KD3DInterface::Draw3DIcon(void* viewport, float x, float y, float z, float width, float height,
                              KMaterial* material) {
    K_GUARD_BEGIN
    if (!viewport || !m_pd3dDevice) return -1;
    // The pointer is first cast to KViewport and then converted to the base. A direct cast from
    // void to the base would be wrong if the base part did not start at the object's address.
    const KViewportBase* camera = static_cast<KViewport*>(viewport);
    if (!EnsureVertexBuffer(m_pd3dDevice, &m_p3DIconVB, 6 * kTexStride, kTexVertexFvf))
        return Fail(u"CreateVertexBuffer m_p3DIconVB error.\n");
    const float hw = width * 0.5f, hh = height * 0.5f;
    // The side and up vectors are scaled to half the width and height, so a corner is the centre
    // plus or minus each of them.
    const KVector3 r{camera->m_vSide.x * hw, camera->m_vSide.y * hw, camera->m_vSide.z * hw};
    const KVector3 up = camera->GetUp(0);
    const KVector3 u{up.x * hh, up.y * hh, up.z * hh};
    // su and sr choose the sign along up and side. For an icon 2 wide and 4 high at (10, 0, 0),
    // with side (1, 0, 0) and up (0, 1, 0), corner(1, -1, 0, 0) is (9, 2, 0): the upper left, with
    // the texture's origin.
    auto corner = [&](float su, float sr, float tu, float tv) {
        return SIconVertex{x + su * u.x + sr * r.x, y + su * u.y + sr * r.y, z + su * u.z + sr * r.z, tu, tv};
    };
    // Two separate triangles that share the diagonal from upper left to lower right, so these two
    // corners appear twice and no index buffer is needed.
    const SIconVertex quad[6] = {corner(1, -1, 0, 0), corner(-1, 1, 1, 1), corner(-1, -1, 0, 1),
                                 corner(1, 1, 1, 0),  corner(-1, 1, 1, 1), corner(1, -1, 0, 0)};
    void* p = LockRange(m_p3DIconVB, sizeof(quad));
    if (!p) return Fail(u"Lock error.\n");
    std::memcpy(p, quad, sizeof(quad));
    m_p3DIconVB->Unlock();
    const KMatrix world;
    // The corners are already in world space, so the world matrix of whatever was drawn before
    // must not move them again.
    SetTransform(256, &world);
    m_pd3dDevice->SetFVF(kTexVertexFvf);
    m_pd3dDevice->SetStreamSource(0, m_p3DIconVB, 0, kTexStride);
    const KColor black(255, 0, 0, 0);
    SetTextureFactorStage(0, &black, GfxTop::Modulate);
    SetDiffuseStage(0, GfxTop::Modulate);
    SetCurrentState(viewport, material, nullptr);
    // Draws the six vertices as two triangles from the start of the buffer and passes the result
    // of the draw on to the caller.
    return DrawPrimitiveVB(4, 0, 2);
    K_GUARD_END(u"KD3DInterface::Draw3DIcon")
}

// The square form: size is the full side, used as both width and height.
int KD3DInterface::Draw3DIcon(void* viewport, float x, float y, float z, float size, KMaterial* material) {
    K_GUARD_BEGIN
    return Draw3DIcon(viewport, x, y, z, size, size, material);
    K_GUARD_END(u"KD3DInterface::Draw3DIcon")
}
