// Effects on the OpenGL backend: each pass becomes a program built from the
// backend's prelude and the pass's GLSL; a draw inside a pass uses it with
// the effect's committed values instead of the fixed-function program.
//
// The prelude keeps the device's conventions (docs/graphics-device.md): the
// vertex helpers put pre-transformed pixels and transformed clip positions
// where the fixed-function program puts them (half-pixel rule, rows top
// first, clip z 0..1), and gfxOutput applies the alpha test of the render
// states after the pass's fragment program, as the fixed function does.
#include <cstdio>
#include <string>

#include "GfxGL.h"

namespace Platform {

namespace {

// clipControl says that GL already takes clip z as 0..w. Without it the define switches on the
// remap to -w..w in both helpers, so a depth of 0.25 leaves as -0.5. The #version line has to stay
// first, as GLSL requires, which is why the pass's source is appended after this text and can't
// carry its own.
std::string VertexPrelude(bool clipControl) {
    std::string s = "#version 330 core\n";
    if (!clipControl) s += "#define GFX_DEPTH_FIXUP 1\n";
    s += "in vec4 aPosition;\nin vec3 aNormal;\nin vec4 aDiffuse;\nin vec4 aSpecular;\n";
    for (int i = 0; i < 8; ++i) s += "in vec4 aTex" + std::to_string(i) + ";\n";
    // gfxPretransformed multiplies by w = 1/rhw so that the hardware divide gives the pixel
    // position back while varyings still interpolate with perspective; an rhw of zero or less
    // counts as w = 1. With a 640 wide viewport at 0, x = 0 becomes 0.5 * 2 / 640 - 1, the centre
    // of the first pixel. gfxTransformed scales its shift by c.w for the same reason: the divide
    // cancels it, leaving a constant offset.
    s +=
        "uniform vec4 gfx_Viewport;\n"
        "uniform vec4 gfx_HalfPixel;\n"
        // A pre-transformed vertex: x, y in pixels of the target, z depth, w = rhw.
        "vec4 gfxPretransformed(vec4 p) {\n"
        "  float w = p.w > 0.0 ? 1.0 / p.w : 1.0;\n"
        "  float nx = (p.x + 0.5 - gfx_Viewport.x) * 2.0 / gfx_Viewport.z - 1.0;\n"
        "  float ny = (p.y + 0.5 - gfx_Viewport.y) * 2.0 / gfx_Viewport.w - 1.0;\n"
        "#ifdef GFX_DEPTH_FIXUP\n"
        "  float nz = p.z * 2.0 - 1.0;\n"
        "#else\n"
        "  float nz = p.z;\n"
        "#endif\n"
        "  return vec4(nx * w, ny * w, nz * w, w);\n"
        "}\n"
        // A clip position as the engine's matrices give it (row vectors, z 0..w).
        "vec4 gfxTransformed(vec4 c) {\n"
        "  c.x += c.w * gfx_HalfPixel.x;\n"
        "  c.y = -c.y + c.w * gfx_HalfPixel.y;\n"
        "#ifdef GFX_DEPTH_FIXUP\n"
        "  c.z = 2.0 * c.z - c.w;\n"
        "#endif\n"
        "  return c;\n"
        "}\n";
    return s;
}

// Core profile GL has no alpha test, so a pass gets one only if it writes its colour through
// gfxOutput. Alpha is rounded to a byte before comparing: 0.5 becomes 128, which passes function 7
// against reference 128 but fails function 5.
std::string FragmentPrelude() {
    return "#version 330 core\n"
           "out vec4 fragColor;\n"
           // x: compare function (0 or 8: always), y: reference byte, z: 1 when the test is on.
           "uniform vec4 gfx_AlphaTest;\n"
           "bool gfxAlphaPass(float a) {\n"
           "  if (gfx_AlphaTest.z == 0.0) return true;\n"
           "  float v = floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5);\n"
           "  float r = gfx_AlphaTest.y;\n"
           "  int f = int(gfx_AlphaTest.x);\n"
           "  if (f == 1) return false;\n"
           "  if (f == 2) return v < r;\n"
           "  if (f == 3) return v == r;\n"
           "  if (f == 4) return v <= r;\n"
           "  if (f == 5) return v > r;\n"
           "  if (f == 6) return v != r;\n"
           "  if (f == 7) return v >= r;\n"
           "  return true;\n"
           "}\n"
           "void gfxOutput(vec4 c) {\n"
           "  if (!gfxAlphaPass(c.a)) discard;\n"
           "  fragColor = c;\n"
           "}\n";
}

}  // namespace

// Builds every pass or none: the first failure releases the programs already made for this effect.
// m_passBackend must already have an entry for each PassIndex, and these should hold no program,
// since names are overwritten here without being deleted.
GfxResult GLBuildEffect(GfxEffect& effect, bool clipControl) {
    const GfxEffectDesc& desc = effect.Desc();
    const std::string vsPrelude = VertexPrelude(clipControl), fsPrelude = FragmentPrelude();
    for (size_t t = 0; t < desc.techniques.size(); ++t) {
        const GfxEffectTechniqueDesc& tech = desc.techniques[t];
        for (size_t p = 0; p < tech.passes.size(); ++p) {
            const GfxEffectPassDesc& pass = tech.passes[p];
            std::string log;
            bool linkFailed = false;
            const GLuint prog =
                GLBuildProgram(vsPrelude + pass.vertexShader, fsPrelude + pass.fragmentShader, &log, &linkFailed);
            if (!prog) {
                GfxSetLastError("effect " + desc.name + ", technique " + tech.name + ", pass " + std::to_string(p) +
                                ": " + log);
                GLReleaseEffect(effect);
                return GfxResult::Fail;
            }
            GfxEffect::PassBackend& b = effect.m_passBackend[effect.PassIndex(int32_t(t), int32_t(p))];
            b.data.name = prog;
            // Runs parallel to desc.parameters. A parameter that the linked program doesn't use
            // keeps location -1, which is no error; GLUseEffect skips it.
            b.locations.assign(desc.parameters.size(), -1);
            for (size_t i = 0; i < desc.parameters.size(); ++i)
                b.locations[i] = gl::GetUniformLocation(prog, desc.parameters[i].name.c_str());
            b.viewport = gl::GetUniformLocation(prog, "gfx_Viewport");
            b.halfPixel = gl::GetUniformLocation(prog, "gfx_HalfPixel");
            b.alphaTest = gl::GetUniformLocation(prog, "gfx_AlphaTest");
        }
    }
    return GfxResult::Ok;
}

// Can be called on a partly built effect or twice, because entries without a program are only
// reset. The entries themselves stay, so pass indices remain valid.
void GLReleaseEffect(GfxEffect& effect) {
    for (GfxEffect::PassBackend& b : effect.m_passBackend) {
        if (b.data.name && gl::DeleteProgram) gl::DeleteProgram(b.data.name);
        b = GfxEffect::PassBackend{};
    }
}

GLuint GLEffectSamplers::Get(const GfxEffectSampler& s) {
    // Relies on the order of GfxFilter: Linear and all values after it count as linear. Any
    // address mode but Wrap clamps to the edge.
    const bool linear = s.filter >= GfxFilter::Linear, wrap = s.address == GfxAddress::Wrap;
    // Four combinations share four slots, with bit 0 for linear and bit 1 for wrap: linear with
    // clamp is slot 1, nearest with wrap slot 2. A zero slot is filled on first use.
    GLuint& name = names[(linear ? 1 : 0) + (wrap ? 2 : 0)];
    if (!name) {
        gl::GenSamplers(1, &name);
        gl::SamplerParameteri(name, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        gl::SamplerParameteri(name, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint mode = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::SamplerParameteri(name, GL_TEXTURE_WRAP_S, mode);
        gl::SamplerParameteri(name, GL_TEXTURE_WRAP_T, mode);
    }
    return name;
}

void GLEffectSamplers::Release() {
    for (GLuint& n : names) {
        if (n && gl::DeleteSamplers) gl::DeleteSamplers(1, &n);
        // Zeroing lets Get create the sampler again later.
        n = 0;
    }
}

// Returns false before touching GL state when no pass is active or it has no program. On success
// the textures and samplers stay bound; a bound sampler overrides the texture's own filter and
// wrap settings for later draws on that unit.
bool GLUseEffect(GfxEffect& effect, const GfxDeviceState& state, GLEffectSamplers& samplers) {
    if (effect.ActiveTechnique() < 0 || effect.ActivePass() < 0) return false;
    const GfxEffect::PassBackend& b = effect.m_passBackend[effect.PassIndex(effect.ActiveTechnique(), effect.ActivePass())];
    if (!b.data.name) return false;
    // Must come before the uniforms, which go to the program in use.
    gl::UseProgram(b.data.name);
    const GfxViewport& vp = state.viewport;
    if (b.viewport >= 0) gl::Uniform4f(b.viewport, float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height));
    // Clip space is 2 units wide, so 1 / width is half a pixel.
    if (b.halfPixel >= 0) gl::Uniform4f(b.halfPixel, 1.0f / float(vp.Width), 1.0f / float(vp.Height), 0.0f, 0.0f);
    // AlphaFunc is sent as its raw number, so the enum's values must match those tested in
    // gfxAlphaPass. The reference keeps its low byte: 0x180 compares as 128.
    if (b.alphaTest >= 0)
        gl::Uniform4f(b.alphaTest, float(state.Render(GfxRenderState::AlphaFunc)),
                      float(state.Render(GfxRenderState::AlphaRef) & 0xFF),
                      state.Render(GfxRenderState::AlphaTestEnable) ? 1.0f : 0.0f, 0.0f);
    const auto& params = effect.Desc().parameters;
    const auto& values = effect.CommittedValues();
    // Advances only for textures the program uses, so units stay packed: if the second of three is
    // unused, the others get units 0 and 1.
    GLuint unit = 0;
    for (size_t i = 0; i < params.size(); ++i) {
        const GLint loc = b.locations[i];
        const float* f = values[i].f;
        switch (params[i].type) {
            case GfxEffectParamType::Float:
                if (loc >= 0) gl::Uniform1f(loc, f[0]);
                break;
            case GfxEffectParamType::Int:
            case GfxEffectParamType::Bool:
                // Values are stored as floats; the cast drops any fraction, so 2.9 is sent as 2.
                if (loc >= 0) gl::Uniform1i(loc, GLint(f[0]));
                break;
            case GfxEffectParamType::Vector:
                if (loc >= 0) gl::Uniform4fv(loc, 1, f);
                break;
            case GfxEffectParamType::Matrix:
                // Untransposed, as every matrix here: M * v in GLSL is the engine's v * M.
                if (loc >= 0) gl::UniformMatrix4fv(loc, 1, GL_FALSE, f);
                break;
            case GfxEffectParamType::Texture: {
                if (loc < 0) break;
                GfxBaseTexture* t = values[i].texture.Get();
                gl::ActiveTexture(GL_TEXTURE0 + unit);
                // Comes before the reads of m_backend.name below, so that they see the ensured
                // storage.
                if (t) GLEnsureTextureStorage(*t);
                if (t && t->IsCube()) {
                    gl::BindTexture(GL_TEXTURE_CUBE_MAP, t->m_backend.name);
                } else {
                    gl::BindTexture(GL_TEXTURE_2D, t ? t->m_backend.name : 0);
                }
                // Takes the plain unit index, unlike ActiveTexture, which wants GL_TEXTURE0 added.
                gl::BindSampler(unit, samplers.Get(params[i].sampler));
                gl::Uniform1i(loc, GLint(unit));
                ++unit;
                break;
            }
        }
    }
    return true;
}

}  // namespace Platform
