// Stream buffers of emitters, lens flares, transitions, icons and the
// character browser. The renderer builds the icon and sprite-emitter buffers
// with its device; the stream set-ups that fill them are completed with the
// effects (until then they report failure and bind nothing).
#include "KD3DInterface.h"
#include "KException.h"
#include "LogManager.h"

using namespace Platform;

// Builds the three buffers in a fixed order and can be called again, since each old buffer is
// released before its replacement is made. It returns 0 once all three exist and -1 at the first
// failure; the buffers made before that failure stay, and the later ones keep what they held
// before the call.
int KD3DInterface::CreateEmitterIconStreamBuffer() {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    CLogManager* log = CLogManager::Instance();
    // Takes the pointer by reference so that the member itself is nulled after its release; a null
    // member is passed over.
    auto release = [](auto*& p) {
        if (p) p->Release();
        p = nullptr;
    };
    release(m_p3DIconVB);
    // A position of three floats and one pair of texture coordinates make 20 bytes a vertex, so
    // 120 bytes hold 6 vertices.
    if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(120, 0, GfxFvf::XYZ | GfxFvf::Tex1, GfxPool::Managed,
                                                   &m_p3DIconVB))) {
        m_p3DIconVB = nullptr;
        log->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer m_p3DIconVB error.\n");
        return -1;
    }
    release(m_pSpriteEmitterVB);
    // The diffuse colour adds 4 bytes, so a vertex takes 24 and 96000 bytes hold 4000 vertices, or
    // 1000 quads of four corners.
    if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(96000, 0, GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1,
                                                   GfxPool::Managed, &m_pSpriteEmitterVB))) {
        m_pSpriteEmitterVB = nullptr;
        log->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer m_pSpriteEmitterVB error.\n");
        return -1;
    }
    release(m_pSpriteEmitterIB);
    // 12000 bytes hold 6000 indices of 16 bits, which is six for each of the 1000 quads the vertex
    // buffer has room for.
    if (GfxFailed(m_pd3dDevice->CreateIndexBuffer(12000, GfxUsage::WriteOnly, GfxFormat::Index16, GfxPool::Managed,
                                                  &m_pSpriteEmitterIB))) {
        m_pSpriteEmitterIB = nullptr;
        log->LogMessage(LOG_NOTICE, kLogCategory, u"CreateVertexBuffer m_pSpriteEmitterIB error.\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::CreateEmitterIconStreamBuffer")
}

int KD3DInterface::Draw3DIcon(void*, float, float, float, float, float, KMaterial*) { return -1; }
// Square form: the one size serves as both extents.
int KD3DInterface::Draw3DIcon(void* viewport, float x, float y, float z, float size, KMaterial* material) {
    return Draw3DIcon(viewport, x, y, z, size, size, material);
}
int KD3DInterface::SetBrowserStreamBuffer(void*, const void*, uint32_t) { return -1; }
int KD3DInterface::SetTransitionStreamBuffer(void*, uint32_t, KBoardTransition*) { return -1; }
int KD3DInterface::SetLensFlareStreamBuffer(float, float, float, float, float, KLensFlare*) { return -1; }
int KD3DInterface::SetSpriteEmitterStreamBuffer(KSpriteEmitterProc*, int32_t, void*) { return -1; }
int KD3DInterface::SetSparkEmitterStreamBuffer(KSparkEmitterProc*, int32_t, void*) { return -1; }
int KD3DInterface::SetBeamEmitterStreamBuffer(KBeamEmitterProc*) { return -1; }
int KD3DInterface::SetTrackEmitterStreamBuffer(KTrackEmitterProc*, void*) { return -1; }
