#include "RecordingRenderInterface.h"

#include "resources/KTexture.h"

RecordingRenderInterface::RecordingRenderInterface() : m_pPrevious(g_KRenderInterface) { g_KRenderInterface = this; }

RecordingRenderInterface::~RecordingRenderInterface() { g_KRenderInterface = m_pPrevious; }

void RecordingRenderInterface::Record(const char* name, std::vector<double> args, std::u16string text,
                                      const void* object) {
    m_vecCalls.push_back({name, std::move(args), std::move(text), object});
}

void RecordingRenderInterface::SetTextureResource(KTexture* texture) {
    Record("SetTextureResource", {}, {}, texture);
    if (texture && texture->m_nTextureHandle == -1) texture->m_nTextureHandle = m_nNextHandle++;
}

void RecordingRenderInterface::ReleaseTextureResource(KTexture* texture) {
    Record("ReleaseTextureResource", {}, {}, texture);
}

int RecordingRenderInterface::SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    Record("SetRenderTarget", {double(index), double(flag)}, {}, texture);
    return 0;
}

int RecordingRenderInterface::RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    Record("RestoreRenderTarget", {double(index), double(flag)}, {}, texture);
    return 0;
}

int RecordingRenderInterface::RemoveVertexStreamBuffer(int32_t id) {
    Record("RemoveVertexStreamBuffer", {double(id)});
    return 1;
}

int RecordingRenderInterface::RemoveIndexStreamBuffer(int32_t id) {
    Record("RemoveIndexStreamBuffer", {double(id)});
    return 1;
}

size_t RecordingRenderInterface::Count(const std::string& name) const {
    size_t n = 0;
    for (const Call& c : m_vecCalls) n += c.name == name;
    return n;
}

std::vector<RecordingRenderInterface::Call> RecordingRenderInterface::Calls(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : m_vecCalls)
        if (c.name == name) out.push_back(c);
    return out;
}

RecordingRenderInterface::Call RecordingRenderInterface::Last(const std::string& name) const {
    for (auto it = m_vecCalls.rbegin(); it != m_vecCalls.rend(); ++it)
        if (it->name == name) return *it;
    return Call{};
}

std::vector<std::string> RecordingRenderInterface::Sequence() const {
    std::vector<std::string> out;
    for (const Call& c : m_vecCalls) out.push_back(c.name);
    return out;
}
