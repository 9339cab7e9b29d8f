#include "RecordingRenderInterface.h"

#include "resources/KTexture.h"

RecordingRenderInterface::RecordingRenderInterface() : m_pPrevious(g_KRenderInterface) { g_KRenderInterface = this; }

RecordingRenderInterface::~RecordingRenderInterface() { g_KRenderInterface = m_pPrevious; }

void RecordingRenderInterface::SetTextureResource(KTexture* texture) {
    m_vecCalls.push_back({"SetTextureResource", texture});
    if (texture && texture->m_nTextureHandle == -1) texture->m_nTextureHandle = m_nNextHandle++;
}

void RecordingRenderInterface::ReleaseTextureResource(KTexture* texture) {
    m_vecCalls.push_back({"ReleaseTextureResource", texture});
}

int RecordingRenderInterface::SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    m_vecCalls.push_back({"SetRenderTarget", texture, index, flag});
    return 0;
}

int RecordingRenderInterface::RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    m_vecCalls.push_back({"RestoreRenderTarget", texture, index, flag});
    return 0;
}

int RecordingRenderInterface::RemoveVertexStreamBuffer(int32_t id) {
    m_vecCalls.push_back({"RemoveVertexStreamBuffer", nullptr, 0, 0, id});
    return 1;
}

int RecordingRenderInterface::RemoveIndexStreamBuffer(int32_t id) {
    m_vecCalls.push_back({"RemoveIndexStreamBuffer", nullptr, 0, 0, id});
    return 1;
}

size_t RecordingRenderInterface::Count(const std::string& name) const {
    size_t n = 0;
    for (const Call& c : m_vecCalls) n += c.name == name;
    return n;
}
