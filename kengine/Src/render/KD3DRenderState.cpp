// The render-state record (render/KD3DRenderState.h): its start and its
// reset from the defaults.
#include "render/KD3DRenderState.h"

#include <cstring>

using namespace Platform;

void CRenderState::Init() {
    m_dwResetStart = uint32_t(kResetOffset());
    for (GfxLight& l : m_Lights) {
        l.Diffuse = GfxColorValue{};
        l.Specular = GfxColorValue{};
        l.Ambient = GfxColorValue{};
    }
}

void CRenderState::ResetFrom(const CRenderState& defaults) {
    const size_t start = kResetOffset();
    std::memcpy(reinterpret_cast<uint8_t*>(this) + start, reinterpret_cast<const uint8_t*>(&defaults) + start,
                sizeof(CRenderState) - start);
}
