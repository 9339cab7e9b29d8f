// Effect files are game data: any bytes must parse into a whole effect
// description or be refused with a reason, never half-built and without an
// out-of-bounds access. An accepted file keeps the format's bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GfxEffect.h"
#include "render/KD3DEffect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::GfxEffectDesc desc;
    desc.name = "before";
    std::string why;
    if (!KD3DEffect::ParseEffectProgram(data, size, &desc, &why)) {
        if (why.empty() || desc.name != "before" || !desc.parameters.empty()) __builtin_trap();
        return 0;
    }
    if (desc.parameters.size() > 64 || desc.techniques.size() > 8) __builtin_trap();
    for (const Platform::GfxEffectTechniqueDesc& t : desc.techniques) {
        if (t.name.empty() || t.passes.empty() || t.passes.size() > 8) __builtin_trap();
        for (const Platform::GfxEffectPassDesc& p : t.passes)
            if (p.vertexShader.empty() || p.fragmentShader.empty() || p.annotations.size() > 16 ||
                p.renderStates.size() > 16)
                __builtin_trap();
    }
    return 0;
}
