#include "scene/KTerrainSection.h"

#include "core/KException.h"
#include "resources/KMaterial.h"
#include "actors/KMeshActor.h"
#include "render/KRenderInterface.h"

KTerrainSection::~KTerrainSection() {
    for (STerrainSubset& subset : m_vecSubset) DestroyMaterialProperity(subset.m_pMaterialProp);
    m_vecSubset.Resize(0);
    ReleaseStream();
}

void KTerrainSection::ReleaseStream() {
    if (g_KRenderInterface) {
        if (m_StreamBuffer.m_nVertexBufferID != -1)
            g_KRenderInterface->RemoveVertexStreamBuffer(m_StreamBuffer.m_nVertexBufferID);
        if (m_StreamBuffer.m_nIndexBufferID != -1)
            g_KRenderInterface->RemoveIndexStreamBuffer(m_StreamBuffer.m_nIndexBufferID);
    }
    delete[] m_StreamBuffer.m_pVertexData;
    delete[] m_StreamBuffer.m_pIndexData;
    m_StreamBuffer = SStreamBuffer();
}

int KTerrainSection::RenderSection(KViewport* viewport, int32_t pass) {
    K_GUARD_BEGIN
    (void)viewport;
    if (pass == kRenderModeDepth && g_KRenderInterface) g_KRenderInterface->RenderDepth(this);
    return 0;
    K_GUARD_END(u"KTerrainSection::RenderSection")
}
