// The fixed-function pipeline as generated GLSL: the device state that
// matters becomes a key, each new key a program, kept in a cache.
//
// Conventions (see docs/graphics-device.md): matrices are the engine's
// row-vector, left-handed ones, uploaded untransposed so that GLSL's
// M * v equals the engine's v * M. Clip z runs 0..1 (glClipControl, or a
// fix-up in the shader). Rendering is upside down in GL terms so that row 0 of
// every target is the top row, as the engine and its textures expect; with
// the half-pixel offset this puts pixel centres where the device's
// conventions put them (docs/graphics-device.md).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "GfxGL.h"
#include "GfxProgramCache.h"

namespace Platform {

namespace {

// The count picks how the vertex shader pads a texture coordinate. Types not named here count as
// four components and are passed on unpadded.
uint8_t Components(GfxDeclType t) {
    switch (t) {
        case GfxDeclType::Float1: return 1;
        case GfxDeclType::Float2:
        case GfxDeclType::Short2:
        case GfxDeclType::Short2N: return 2;
        case GfxDeclType::Float3: return 3;
        default: return 4;
    }
}

// BuildFFKey replaces whatever is refused here by SelectArg1. An operation added here also needs a
// case in Op, or its own branch in the fragment generator as DotProduct3 has; otherwise Op's
// default returns the first argument.
bool SupportedOp(uint32_t op) {
    switch (op) {
        case GfxTop::SelectArg1:
        case GfxTop::SelectArg2:
        case GfxTop::Modulate:
        case GfxTop::Modulate2x:
        case GfxTop::Modulate4x:
        case GfxTop::Add:
        case GfxTop::AddSigned:
        case GfxTop::AddSigned2x:
        case GfxTop::Subtract:
        case GfxTop::BlendDiffuseAlpha:
        case GfxTop::BlendTextureAlpha:
        case GfxTop::BlendFactorAlpha:
        case GfxTop::BlendCurrentAlpha:
        case GfxTop::DotProduct3: return true;
        default: return false;
    }
}

// Which arguments an operation reads: 1 = arg1, 2 = arg2.
uint32_t ArgsRead(uint32_t op) {
    // The blend operations fall under 3 as well: they mix both arguments, and their blend factor
    // comes from elsewhere.
    switch (op) {
        case GfxTop::SelectArg1: return 1;
        case GfxTop::SelectArg2: return 2;
        default: return 3;
    }
}

// Gives 0 for the material, 1 for the vertex diffuse and 2 for the vertex specular. A colour the
// layout lacks falls back to the material, which keeps the shader from naming an attribute it
// never declared.
uint8_t MaterialSource(uint32_t source, bool colorVertex, bool hasDiffuse, bool hasSpecular) {
    if (!colorVertex) return 0;
    if (source == GfxMaterialSource::Color1 && hasDiffuse) return 1;
    if (source == GfxMaterialSource::Color2 && hasSpecular) return 2;
    return 0;
}

// Output beyond 255 characters is cut off, so long shader text is joined outside and only short
// pieces pass through here.
std::string Fmt(const char* format, int a) {
    char buf[256];
    std::snprintf(buf, sizeof(buf), format, a);
    return buf;
}

std::string Fmt2(const char* format, int a, int b) {
    char buf[256];
    std::snprintf(buf, sizeof(buf), format, a, b);
    return buf;
}

}  // namespace

// FNV-1a over the raw bytes of the key, padding included. Equal keys hash alike only because
// BuildFFKey zeroes the whole struct before filling it.
size_t GLFFKeyHash::operator()(const GLFFKey& k) const {
    const auto* p = reinterpret_cast<const uint8_t*>(&k);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(k); ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return size_t(h);
}

// Reduces the device state to what changes the shader text; values such as colours and matrices
// stay uniforms. enabledLights is written only for the first lightCount slots, and not at all when
// lighting is off.
GLFFKey BuildFFKey(const GfxDeviceState& s, const GfxVertexLayout& layout, bool clipControl,
                   uint8_t enabledLights[kGfxMaxLights]) {
    GLFFKey k;
    // Clears padding as well as fields. It also makes 0 the value of whatever is skipped below, so
    // states that differ only in ignored settings share a program.
    std::memset(&k, 0, sizeof(k));
    k.pretransformed = layout.pretransformed;
    k.hasNormal = layout.normal.present;
    k.hasDiffuse = layout.diffuse.present;
    k.hasSpecular = layout.specular.present;
    k.hasPSize = layout.psize.present;
    // 0 marks a set the layout doesn't have; the vertex shader then declares no attribute for it.
    for (int i = 0; i < 8; ++i) k.texDims[i] = layout.texcoord[i].present ? Components(layout.texcoord[i].type) : 0;

    // Pretransformed vertices arrive in screen space, with no view position or normal to light.
    k.lighting = !k.pretransformed && s.Render(GfxRenderState::Lighting) != 0;
    k.specularEnable = s.Render(GfxRenderState::SpecularEnable) != 0;
    if (k.lighting) {
        // Enabled lights are packed to the front. With lights 0 and 3 on, lightCount is 2 and
        // enabledLights begins 0, 3, so the shader's slot 1 must be given the values of light 3.
        for (uint32_t i = 0; i < kGfxMaxLights; ++i) {
            if (!s.lightEnabled[i]) continue;
            enabledLights[k.lightCount] = uint8_t(i);
            k.lightTypes[k.lightCount] = uint8_t(s.lights[i].Type);
            ++k.lightCount;
        }
        k.normalize = s.Render(GfxRenderState::NormalizeNormals) != 0;
        k.localViewer = s.Render(GfxRenderState::LocalViewer) != 0;
        bool cv = s.Render(GfxRenderState::ColorVertex) != 0;
        k.diffuseSrc = MaterialSource(s.Render(GfxRenderState::DiffuseMaterialSource), cv, k.hasDiffuse, k.hasSpecular);
        k.specularSrc = MaterialSource(s.Render(GfxRenderState::SpecularMaterialSource), cv, k.hasDiffuse, k.hasSpecular);
        k.ambientSrc = MaterialSource(s.Render(GfxRenderState::AmbientMaterialSource), cv, k.hasDiffuse, k.hasSpecular);
        k.emissiveSrc = MaterialSource(s.Render(GfxRenderState::EmissiveMaterialSource), cv, k.hasDiffuse, k.hasSpecular);
    }

    if (s.Render(GfxRenderState::FogEnable)) {
        uint32_t table = s.Render(GfxRenderState::FogTableMode), vertex = s.Render(GfxRenderState::FogVertexMode);
        const GfxMatrix& p = s.projection;
        // With a last column of 0, 0, 0, 1 the projection leaves clip w at 1 for every vertex.
        // Depth by w would then be constant, so table fog takes z instead.
        bool affine = p.m[0][3] == 0.0f && p.m[1][3] == 0.0f && p.m[2][3] == 0.0f && p.m[3][3] == 1.0f;
        // Table fog wins over vertex fog when both are set. Both end up computed per pixel in the
        // fragment shader, from the interpolated vFog.
        if (table >= GfxFog::Exp && table <= GfxFog::Linear) {
            k.fogMode = uint8_t(table);
            k.fogUsesZ = affine;
        } else if (vertex >= GfxFog::Exp && vertex <= GfxFog::Linear) {
            if (k.pretransformed) k.fogMode = k.hasSpecular ? 4 : 0;  // such vertices carry their fog in specular alpha
            else k.fogMode = uint8_t(vertex);
        }
    }
    k.pointSprite = s.Render(GfxRenderState::PointSpriteEnable) != 0;
    k.pointScale = !k.pretransformed && s.Render(GfxRenderState::PointScaleEnable) != 0;
    // One bit for each of six planes: a mask of 5 enables planes 0 and 2.
    k.clipMask = k.pretransformed ? 0 : uint8_t(s.Render(GfxRenderState::ClipPlaneEnable) & 0x3F);

    for (uint32_t i = 0; i < kGfxMaxStages; ++i) {
        uint32_t cop = s.Stage(i, GfxStageState::ColorOp);
        // The first disabled stage ends the chain, so later stages are ignored even if they are
        // set up.
        if (cop == GfxTop::Disable || cop == 0) break;
        if (!SupportedOp(cop)) cop = GfxTop::SelectArg1;
        uint32_t aop = s.Stage(i, GfxStageState::AlphaOp);
        if (aop == GfxTop::Disable || aop == 0) aop = 0;  // the current alpha passes through
        else if (!SupportedOp(aop)) aop = GfxTop::SelectArg1;
        GLFFStage& st = k.stages[i];
        st.colorOp = uint8_t(cop);
        st.alphaOp = uint8_t(aop);
        // Stray higher bits are cut off here, so they can't split one program into several keys.
        // Arg later decodes what remains.
        st.colorArg1 = uint8_t(s.Stage(i, GfxStageState::ColorArg1) & 0x3F);
        st.colorArg2 = uint8_t(s.Stage(i, GfxStageState::ColorArg2) & 0x3F);
        st.alphaArg1 = uint8_t(s.Stage(i, GfxStageState::AlphaArg1) & 0x3F);
        st.alphaArg2 = uint8_t(s.Stage(i, GfxStageState::AlphaArg2) & 0x3F);
        auto isTex = [](uint8_t a) { return (a & GfxTa::SelectMask) == GfxTa::Texture; };
        // Blending by texture alpha samples the texture even when neither argument names it.
        bool uses = cop == GfxTop::BlendTextureAlpha || aop == GfxTop::BlendTextureAlpha;
        uint32_t cr = ArgsRead(cop), ar = aop ? ArgsRead(aop) : 0;
        // An argument counts only if its operation reads it. SelectArg2 with Texture as first and
        // Diffuse as second argument gives cr = 2, so the texture isn't sampled for colour.
        if (((cr & 1) && isTex(st.colorArg1)) || ((cr & 2) && isTex(st.colorArg2))) uses = true;
        if (((ar & 1) && isTex(st.alphaArg1)) || ((ar & 2) && isTex(st.alphaArg2))) uses = true;
        st.usesTexture = uses;
        // Without a bound texture texKind stays 0, and the fragment shader uses opaque white in
        // place of a sample.
        if (GfxBaseTexture* t = s.textures[i]) st.texKind = t->IsCube() ? 2 : 1;
        uint32_t tci = s.Stage(i, GfxStageState::TexCoordIndex);
        // Limited to 7 because the layout and the shader know eight coordinate sets.
        st.coordSet = uint8_t(std::min<uint32_t>(tci & GfxTci::IndexMask, 7));
        // The generation mode sits in the upper half of the word: 0x20000 becomes 2, the view
        // position. Other modes, and pretransformed vertices, fall back to the vertex's own
        // coordinates.
        uint32_t gen = (tci & GfxTci::ModeMask) >> 16;
        st.coordGen = (!k.pretransformed && gen >= 1 && gen <= 3) ? uint8_t(gen) : 0;
        uint32_t ttf = s.Stage(i, GfxStageState::TextureTransformFlags);
        st.ttfCount = uint8_t(std::min<uint32_t>(ttf & 0xFF, 4));
        // Projection divides by the last counted component, so it needs at least two.
        st.ttfProjected = (ttf & GfxTtf::Projected) && st.ttfCount > 1;
        ++k.stageCount;
    }
    // Only what a stage reads matters to the program.
    for (uint32_t i = 0; i < k.stageCount; ++i)
        if (!k.stages[i].usesTexture) {
            // Two states that differ only in the texture setup of a stage that samples nothing now
            // give the same key.
            k.stages[i].texKind = 0;
            k.stages[i].coordSet = k.stages[i].coordGen = k.stages[i].ttfCount = k.stages[i].ttfProjected = 0;
        }

    uint32_t func = s.Render(GfxRenderState::AlphaFunc);
    // A test that passes everything is left out, which spares the shader a discard.
    if (s.Render(GfxRenderState::AlphaTestEnable) && func != GfxCmp::Always) {
        k.alphaTest = 1;
        // A value outside the known range acts as Always; the test is still generated, but its
        // condition is constantly true.
        k.alphaFunc = uint8_t(func >= GfxCmp::Never && func <= GfxCmp::Always ? func : GfxCmp::Always);
    }
    // Without glClipControl GL expects clip z from -w to w, so the vertex shader has to stretch
    // the engine's 0..w range.
    k.depthFixup = !clipControl;
    return k;
}

// ---- vertex shader -------------------------------------------------------------------

std::string GenerateFFVertexShader(const GLFFKey& k) {
    // Attributes, light uniforms and outputs are declared only as the key needs them. The body
    // must therefore use the same conditions as the declarations, or the shader won't compile.
    std::string s = "#version 330 core\n";
    s += "in vec4 aPosition;\n";
    if (k.hasNormal) s += "in vec3 aNormal;\n";
    if (k.hasDiffuse) s += "in vec4 aDiffuse;\n";
    if (k.hasSpecular) s += "in vec4 aSpecular;\n";
    if (k.hasPSize) s += "in float aPSize;\n";
    for (int i = 0; i < 8; ++i)
        if (k.texDims[i]) s += Fmt("in vec4 aTex%d;\n", i);
    s += "uniform mat4 uWorldView;\nuniform mat4 uProj;\nuniform mat4 uWorld;\nuniform mat3 uNormalMat;\n"
         "uniform mat4 uTexMat[8];\nuniform vec4 uViewport;\nuniform vec4 uHalfPixel;\n"
         "uniform vec4 uPoint;\nuniform vec4 uPointScale;\nuniform vec4 uClipPlanes[6];\n";
    // GLSL doesn't allow arrays of size zero, so lighting without an enabled light still declares
    // one unused slot.
    int n = k.lightCount ? k.lightCount : 1;
    if (k.lighting) {
        s += Fmt("uniform vec4 uLightDiffuse[%d];\n", n) + Fmt("uniform vec4 uLightSpecular[%d];\n", n) +
             Fmt("uniform vec4 uLightAmbient[%d];\n", n) + Fmt("uniform vec3 uLightPos[%d];\n", n) +
             Fmt("uniform vec3 uLightDir[%d];\n", n) + Fmt("uniform vec4 uLightAtten[%d];\n", n) +
             Fmt("uniform vec4 uLightSpot[%d];\n", n);
        s += "uniform vec4 uMatDiffuse;\nuniform vec4 uMatAmbient;\nuniform vec4 uMatSpecular;\n"
             "uniform vec4 uMatEmissive;\nuniform float uMatPower;\nuniform vec4 uGlobalAmbient;\n";
    }
    // These outputs must match the fragment shader's inputs in name, type and condition; the
    // program fails to link if the fragment shader reads one that isn't written here.
    s += "out vec4 vDiffuse;\nout vec4 vSpecular;\nout float vFog;\n";
    for (int i = 0; i < k.stageCount; ++i)
        if (k.stages[i].usesTexture) s += Fmt("out vec4 vTex%d;\n", i);
    s += "void main() {\n";
    // Vertices without a normal keep this default, which faces the viewer because the camera looks
    // along +z.
    s += "  vec3 viewPos = vec3(0.0);\n  vec3 viewNormal = vec3(0.0, 0.0, -1.0);\n";
    if (k.pretransformed) {
        // Here p.w holds 1/w. Multiplying the finished position by w cancels GL's later divide, so
        // the screen position stays put while colours and coordinates are interpolated in
        // perspective. In a 640 wide viewport at 0, x = 319.5 gives 320 * 2 / 640 - 1 = 0, the
        // centre. y isn't negated, so small y lands in GL's lowest rows.
        s += "  vec4 p = aPosition;\n"
             "  float w = p.w > 0.0 ? 1.0 / p.w : 1.0;\n"
             "  float nx = (p.x + 0.5 - uViewport.x) * 2.0 / uViewport.z - 1.0;\n"
             "  float ny = (p.y + 0.5 - uViewport.y) * 2.0 / uViewport.w - 1.0;\n";
        // Maps 0..1 to -1..1: a depth of 0.25 becomes -0.5.
        s += k.depthFixup ? "  float nz = p.z * 2.0 - 1.0;\n" : "  float nz = p.z;\n";
        s += "  gl_Position = vec4(nx * w, ny * w, nz * w, w);\n";
        s += k.fogUsesZ ? "  vFog = p.z;\n" : "  vFog = w;\n";
    } else {
        s += "  vec4 vp = uWorldView * vec4(aPosition.xyz, 1.0);\n  viewPos = vp.xyz;\n"
             "  vec4 c = uProj * vp;\n";
        // z after the divide for an affine projection, otherwise the view depth. The test avoids
        // dividing by zero.
        s += k.fogUsesZ ? "  vFog = c.w != 0.0 ? c.z / c.w : c.z;\n" : "  vFog = vp.z;\n";
        // Negating y puts the top row at row 0. The half-pixel shift is multiplied by w so that it
        // is still the same size on screen after the divide.
        s += "  c.x += c.w * uHalfPixel.x;\n  c.y = -c.y + c.w * uHalfPixel.y;\n";
        // Runs after the projection and in clip space: z = 0 becomes -w and z = w stays w.
        if (k.depthFixup) s += "  c.z = 2.0 * c.z - c.w;\n";
        s += "  gl_Position = c;\n";
        // The planes are compared in world space, hence the separate transform. Unlike lights,
        // planes keep their own index, so plane 2 writes gl_ClipDistance[2] even when it is the
        // only one.
        if (k.clipMask) {
            s += "  vec4 worldPos = uWorld * vec4(aPosition.xyz, 1.0);\n";
            for (int i = 0; i < 6; ++i)
                if (k.clipMask & (1 << i)) s += Fmt2("  gl_ClipDistance[%d] = dot(uClipPlanes[%d], worldPos);\n", i, i);
        }
        if (k.hasNormal) {
            s += "  viewNormal = uNormalMat * aNormal;\n";
            // With lighting on and normalizing off, the normal keeps its length and so scales the
            // light, as the state asks. Without lighting it serves only generated coordinates,
            // which want unit length.
            if (k.normalize || !k.lighting) s += "  viewNormal = normalize(viewNormal);\n";
        }
    }
    // Colours.
    std::string vd = k.hasDiffuse ? "aDiffuse" : "vec4(1.0)";
    // A missing specular colour is transparent black, so adding it later changes nothing, while a
    // missing diffuse is white.
    std::string vs = k.hasSpecular ? "aSpecular" : "vec4(0.0)";
    if (k.lighting) {
        // The attribute names are safe to emit because MaterialSource returns 1 or 2 only when the
        // layout has that colour.
        auto src = [&](uint8_t which, const char* material) {
            return which == 1 ? std::string("aDiffuse") : which == 2 ? std::string("aSpecular") : std::string(material);
        };
        s += "  vec4 mDiffuse = " + src(k.diffuseSrc, "uMatDiffuse") + ";\n";
        s += "  vec4 mAmbient = " + src(k.ambientSrc, "uMatAmbient") + ";\n";
        s += "  vec4 mSpecular = " + src(k.specularSrc, "uMatSpecular") + ";\n";
        s += "  vec4 mEmissive = " + src(k.emissiveSrc, "uMatEmissive") + ";\n";
        s += "  vec3 N = viewNormal;\n  vec3 amb = vec3(0.0), dif = vec3(0.0), spe = vec3(0.0);\n";
        // Without a local viewer the eye counts as infinitely far away, so one direction towards
        // it serves all vertices.
        s += k.localViewer ? "  vec3 toEye = normalize(-viewPos);\n" : "  vec3 toEye = vec3(0.0, 0.0, -1.0);\n";
        for (int i = 0; i < k.lightCount; ++i) {
            // Each light gets its own block so that names such as L and att can be declared again.
            s += "  {\n    vec3 L; float att = 1.0;\n";
            // L points from the surface to the light, against the light's direction. A directional
            // light keeps att at 1.
            if (k.lightTypes[i] == GfxLightType::Directional) {
                s += Fmt("    L = -uLightDir[%d];\n", i);
            } else {
                s += Fmt("    vec3 d = uLightPos[%d] - viewPos;\n", i);
                // A light exactly at the vertex has no direction, so one facing the viewer stands
                // in for the division by zero.
                s += "    float dist = length(d);\n    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n";
                s += Fmt("    vec4 at = uLightAtten[%d];\n", i);
                // x, y and z are the constant, linear and quadratic factors and w is the range.
                // With factors 1, 0, 0.25 and distance 2, den is 2 and att 0.5. Beyond the range
                // the light gives nothing; a den of zero leaves it at full strength.
                s += "    float den = at.x + at.y * dist + at.z * dist * dist;\n"
                     "    att = dist > at.w ? 0.0 : (den > 0.0 ? 1.0 / den : 1.0);\n";
                if (k.lightTypes[i] == GfxLightType::Spot) {
                    s += Fmt("    vec4 sp = uLightSpot[%d];\n", i);
                    s += Fmt("    float rho = dot(-L, uLightDir[%d]);\n", i);
                    // sp holds the cosines of the inner and outer cone, then the falloff exponent.
                    // With 0.9, 0.7 and 1, a rho of 0.8 gives a factor of 0.5. The max keeps equal
                    // cones from dividing by zero.
                    s += "    float spot = rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 : "
                         "pow(clamp((rho - sp.y) / max(sp.x - sp.y, 1e-6), 0.0, 1.0), sp.z));\n"
                         "    att *= spot;\n";
                }
            }
            // The ambient part fades with distance and cone but not with the angle of the surface.
            s += Fmt("    amb += uLightAmbient[%d].rgb * att;\n", i);
            s += "    float nl = max(dot(N, L), 0.0);\n";
            s += Fmt("    dif += uLightDiffuse[%d].rgb * nl * att;\n", i);
            if (k.specularEnable) {
                // Surfaces facing away get no highlight. The power test avoids pow(0, 0), which
                // GLSL leaves undefined.
                s += "    if (nl > 0.0 && uMatPower > 0.0) {\n      vec3 H = normalize(toEye + L);\n";
                s += Fmt("      spe += uLightSpecular[%d].rgb * pow(max(dot(N, H), 0.0), uMatPower) * att;\n    }\n", i);
            }
            s += "  }\n";
        }
        // Alpha comes from the diffuse source alone; lights don't affect it. The highlight travels
        // separately in vSpecular because it is added after texturing.
        s += "  vec3 lit = mEmissive.rgb + mAmbient.rgb * (uGlobalAmbient.rgb + amb) + mDiffuse.rgb * dif;\n"
             "  vDiffuse = clamp(vec4(lit, mDiffuse.a), 0.0, 1.0);\n"
             "  vSpecular = clamp(vec4(mSpecular.rgb * spe, 0.0), 0.0, 1.0);\n";
    } else {
        s += "  vDiffuse = " + vd + ";\n  vSpecular = " + vs + ";\n";
    }
    // Replaces the depth written above. Mode 4 is set only for pretransformed vertices with a
    // specular colour; these are unlit, so vSpecular.a is still the vertex's own alpha.
    if (k.fogMode == 4) s += "  vFog = vSpecular.a;\n";
    // Point size.
    s += std::string("  float ps = ") + (k.hasPSize ? "aPSize" : "uPoint.x") + ";\n";
    // Shrinks points with distance from the eye. With uPoint.w = 480, size 1, factors 0, 0, 1 and
    // distance 10 the result is 480 * sqrt(1 / 100) = 48. The lower bound keeps zero factors from
    // dividing by zero.
    if (k.pointScale)
        s += "  float de = length(viewPos);\n"
             "  ps = uPoint.w * ps * sqrt(1.0 / max(uPointScale.x + uPointScale.y * de + uPointScale.z * de * de, 1e-12));\n";
    // uPoint carries the default size in x and the limits in y and z; the limits apply to scaled
    // and unscaled sizes alike.
    s += "  gl_PointSize = clamp(ps, uPoint.y, uPoint.z);\n";
    // Texture coordinates.
    for (int i = 0; i < k.stageCount; ++i) {
        const GLFFStage& st = k.stages[i];
        if (!st.usesTexture) continue;
        std::string in;
        // Generated coordinates are in view space: 1 is the normal, 2 the position, 3 the
        // reflection of the view ray. The default takes a vertex set.
        switch (st.coordGen) {
            case 1: in = "vec4(viewNormal, 1.0)"; break;
            case 2: in = "vec4(viewPos, 1.0)"; break;
            case 3: in = "vec4(reflect(normalize(viewPos), viewNormal), 1.0)"; break;
            default: {
                int set = st.coordSet, d = k.texDims[set];
                std::string a = Fmt("aTex%d", set);
                // The 1 goes right after the last component given, so (u, v) becomes (u, v, 1, 0)
                // and the third row of the engine's matrix can move the texture. A set the vertex
                // lacks reads as zero.
                if (d == 0) in = "vec4(0.0)";
                else if (d == 1) in = "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
                else if (d == 2) in = "vec4(" + a + ".xy, 1.0, 0.0)";
                else if (d == 3) in = "vec4(" + a + ".xyz, 1.0)";
                else in = a;
            }
        }
        // A count of 0 means no transform, and the matrix is left out rather than set to identity.
        if (st.ttfCount) s += Fmt("  vTex%d = ", i) + Fmt("uTexMat[%d] * ", i) + in + ";\n";
        else s += Fmt("  vTex%d = ", i) + in + ";\n";
    }
    s += "}\n";
    return s;
}

// ---- fragment shader -----------------------------------------------------------------

namespace {
// Builds a vec4 expression, from which the caller takes rgb or a. The name t0, t1 and so on exists
// only in stages that sample, which BuildFFKey ensures for arguments that are read.
std::string Arg(uint8_t a, int stage) {
    std::string base;
    switch (a & GfxTa::SelectMask) {
        case GfxTa::Diffuse: base = "diffuse"; break;
        case GfxTa::Current: base = "cur"; break;
        case GfxTa::Texture: base = Fmt("t%d", stage); break;
        case GfxTa::TFactor: base = "uTFactor"; break;
        case GfxTa::Specular: base = "spec"; break;
        default: base = "vec4(0.0)"; break;
    }
    // Replication comes before the complement, so with both flags the result is one minus alpha in
    // all four components.
    if (a & GfxTa::AlphaReplicate) base = "(" + base + ").aaaa";
    if (a & GfxTa::Complement) base = "(vec4(1.0) - " + base + ")";
    return base;
}

// The result of an operation on two values of a type ("vec3" or "float").
std::string Op(uint32_t op, const std::string& x, const std::string& y, int stage, const char* type) {
    // The constants need the operand's type, as in vec3(0.5). The returned text has no outer
    // brackets, so it must be used as a whole expression, the way the caller does.
    std::string t(type);
    switch (op) {
        case GfxTop::SelectArg1: return x;
        case GfxTop::SelectArg2: return y;
        case GfxTop::Modulate: return x + " * " + y;
        case GfxTop::Modulate2x: return x + " * " + y + " * 2.0";
        // Results may leave 0..1 here: 0.5 * 0.75 * 4 is 1.5. The stage clamps them before storing
        // cur.
        case GfxTop::Modulate4x: return x + " * " + y + " * 4.0";
        case GfxTop::Add: return x + " + " + y;
        // The offset lets an argument both brighten and darken: 0.5 leaves the other one
        // unchanged.
        case GfxTop::AddSigned: return x + " + " + y + " - " + t + "(0.5)";
        case GfxTop::AddSigned2x: return "(" + x + " + " + y + " - " + t + "(0.5)) * 2.0";
        case GfxTop::Subtract: return x + " - " + y;
        // The second argument comes first in mix, so an alpha of 1 selects the first argument and
        // 0 the second. The other blends follow the same order.
        case GfxTop::BlendDiffuseAlpha: return "mix(" + y + ", " + x + ", diffuse.a)";
        case GfxTop::BlendTextureAlpha: return "mix(" + y + ", " + x + Fmt(", t%d.a)", stage);
        case GfxTop::BlendFactorAlpha: return "mix(" + y + ", " + x + ", uTFactor.a)";
        case GfxTop::BlendCurrentAlpha: return "mix(" + y + ", " + x + ", cur.a)";
        default: return x;
    }
}

// The text compares a and r, the integers that the fragment shader declares just before it.
const char* AlphaCompare(uint8_t func) {
    switch (func) {
        case GfxCmp::Never: return "false";
        case GfxCmp::Less: return "a < r";
        case GfxCmp::Equal: return "a == r";
        case GfxCmp::LessEqual: return "a <= r";
        case GfxCmp::Greater: return "a > r";
        case GfxCmp::NotEqual: return "a != r";
        case GfxCmp::GreaterEqual: return "a >= r";
        default: return "true";
    }
}
}  // namespace

// Chains the stages through cur: each block reads the result of the one before and overwrites it.
// Specular, alpha test and fog then follow in that order.
std::string GenerateFFFragmentShader(const GLFFKey& k) {
    std::string s = "#version 330 core\n";
    s += "in vec4 vDiffuse;\nin vec4 vSpecular;\nin float vFog;\n";
    for (int i = 0; i < k.stageCount; ++i) {
        const GLFFStage& st = k.stages[i];
        if (!st.usesTexture) continue;
        s += Fmt("in vec4 vTex%d;\n", i);
        // A stage with no bound texture declares no sampler, so its uS name has no location when
        // the units are assigned.
        if (st.texKind == 1) s += Fmt("uniform sampler2D uS%d;\n", i);
        else if (st.texKind == 2) s += Fmt("uniform samplerCube uS%d;\n", i);
    }
    // cur starts as the diffuse colour, which is also the final colour when no stage is active.
    s += "uniform vec4 uTFactor;\nuniform vec4 uFogColor;\nuniform vec4 uFogParams;\nuniform float uAlphaRef;\n"
         "out vec4 fragColor;\nvoid main() {\n"
         "  vec4 diffuse = vDiffuse;\n  vec4 spec = vSpecular;\n  vec4 cur = diffuse;\n";
    for (int i = 0; i < k.stageCount; ++i) {
        const GLFFStage& st = k.stages[i];
        s += "  {\n";
        if (st.usesTexture) {
            // On point sprites each sampling stage uses the position inside the point and ignores
            // its own coordinates and texture matrix.
            std::string tc = k.pointSprite ? "vec4(gl_PointCoord, 0.0, 1.0)" : Fmt("vTex%d", i);
            if (st.ttfProjected) {
                // Divides by the last counted component: with a count of 3, (4, 2, 2) becomes (2,
                // 1, 1). A zero divisor is replaced by 1.
                const char* comp = st.ttfCount == 2 ? "y" : st.ttfCount == 3 ? "z" : "w";
                s += "    vec4 tc = " + tc + ";\n    tc.xyz /= (tc." + comp + " != 0.0 ? tc." + comp + " : 1.0);\n";
            } else {
                s += "    vec4 tc = " + tc + ";\n";
            }
            // The name t plus stage number is what Arg and Op refer to, so it must be declared
            // before the stage's operation.
            if (st.texKind == 1) s += Fmt2("    vec4 t%d = texture(uS%d, tc.xy);\n", i, i);
            else if (st.texKind == 2) s += Fmt2("    vec4 t%d = texture(uS%d, tc.xyz);\n", i, i);
            else s += Fmt("    vec4 t%d = vec4(1.0);\n", i);
        }
        std::string c1 = Arg(st.colorArg1, i), c2 = Arg(st.colorArg2, i);
        // The arguments hold vectors packed around 0.5. (1, 0.5, 0.5) with itself gives 4 * 0.25 =
        // 1. The result fills alpha too, so the stage's alpha operation is ignored.
        if (st.colorOp == GfxTop::DotProduct3) {
            s += "    float d3 = clamp(4.0 * dot((" + c1 + ").rgb - vec3(0.5), (" + c2 + ").rgb - vec3(0.5)), 0.0, 1.0);\n";
            s += "    cur = vec4(d3);\n";
        } else {
            s += "    vec3 rgb = " + Op(st.colorOp, "(" + c1 + ").rgb", "(" + c2 + ").rgb", i, "vec3") + ";\n";
            // Used when the alpha operation is disabled. Both rgb and alpha are worked out before
            // cur changes, so both see the previous stage's result.
            std::string alpha = "cur.a";
            if (st.alphaOp == GfxTop::DotProduct3) {
                std::string a1 = Arg(st.alphaArg1, i), a2 = Arg(st.alphaArg2, i);
                alpha = "clamp(4.0 * dot((" + a1 + ").rgb - vec3(0.5), (" + a2 + ").rgb - vec3(0.5)), 0.0, 1.0)";
            } else if (st.alphaOp) {
                alpha = Op(st.alphaOp, "(" + Arg(st.alphaArg1, i) + ").a", "(" + Arg(st.alphaArg2, i) + ").a", i, "float");
            }
            s += "    float alpha = " + alpha + ";\n";
            // Clamping after every stage matters: an overbright result must not carry over into
            // the next one.
            s += "    cur = clamp(vec4(rgb, alpha), 0.0, 1.0);\n";
        }
        s += "  }\n";
    }
    s += "  vec4 color = cur;\n";
    // Added after the last stage, so textures don't darken highlights. Alpha stays as it is for
    // the test below.
    if (k.specularEnable) s += "  color.rgb = min(color.rgb + spec.rgb, vec3(1.0));\n";
    // Compares in whole 8-bit steps, so Equal and NotEqual work as they do on stored colours: an
    // alpha of 0.5 rounds to 128. uAlphaRef is expected on the same 0..255 scale.
    if (k.alphaTest)
        s += std::string("  {\n    int a = int(floor(color.a * 255.0 + 0.5));\n    int r = int(uAlphaRef);\n    if (!(") +
             AlphaCompare(k.alphaFunc) + ")) discard;\n  }\n";
    // f is the share of the scene colour that remains. For linear fog from 10 to 110, a vFog of 35
    // gives 75 / 100 = 0.75. The max avoids a zero divisor when start and end coincide.
    switch (k.fogMode) {
        case GfxFog::Linear:
            s += "  float f = clamp((uFogParams.y - vFog) / max(uFogParams.y - uFogParams.x, 1e-20), 0.0, 1.0);\n";
            break;
        case GfxFog::Exp: s += "  float f = clamp(exp(-uFogParams.z * vFog), 0.0, 1.0);\n"; break;
        case GfxFog::Exp2: s += "  float f = clamp(exp(-(uFogParams.z * vFog) * (uFogParams.z * vFog)), 0.0, 1.0);\n"; break;
        case 4: s += "  float f = clamp(vFog, 0.0, 1.0);\n"; break;
        default: break;
    }
    // f exists only in the modes handled above, and those are the only non-zero ones BuildFFKey
    // stores. Alpha is not fogged.
    if (k.fogMode) s += "  color.rgb = mix(uFogColor.rgb, color.rgb, f);\n";
    s += "  fragColor = color;\n}\n";
    return s;
}

// ---- the cache -----------------------------------------------------------------------

namespace {
// Returns a shader the caller must delete, or 0 with the driver's message in log, which must not
// be null.
GLuint Compile(GLenum type, const std::string& source, std::string* log) {
    GLuint sh = gl::CreateShader(type);
    const char* src = source.c_str();
    gl::ShaderSource(sh, 1, &src, nullptr);
    gl::CompileShader(sh);
    GLint ok = 0;
    gl::GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The zeroed buffer is passed one byte short, so the text is terminated even if the driver
        // writes nothing.
        char buf[4096] = {};
        gl::GetShaderInfoLog(sh, sizeof(buf) - 1, nullptr, buf);
        *log = buf;
        gl::DeleteShader(sh);
        return 0;
    }
    return sh;
}
}  // namespace

namespace {

// Everything a linked program depends on besides the driver: the binding
// scheme below (its version changes with it) and both sources.
std::string ProgramCacheSources(const std::string& vertexSource, const std::string& fragmentSource) {
    std::string sources = "bindings 1\n";
    sources += vertexSource;
    // The zero byte marks where one source ends, so moving text from the end of one to the start
    // of the other gives a different key.
    sources.push_back('\0');
    sources += fragmentSource;
    return sources;
}

// The three pointers are set together by gl::Load, so this must be asked after it.
bool ProgramCacheOn() {
    return !GfxProgramCacheFolder().empty() && gl::ProgramBinary && gl::GetProgramBinary && gl::ProgramParameteri;
}

// The kept binary of these sources, linked; 0 when there is none or the
// driver refused it (the file is then removed).
GLuint LoadKeptProgram(const CGfxProgramBinaryStore& store, const std::string& sources) {
    SGfxProgramBinary binary;
    if (!store.Load(gl::DriverIdentity(), sources, &binary)) return 0;
    GLuint prog = gl::CreateProgram();
    // Takes the place of compiling and linking; success shows in the link status, just as after a
    // real link.
    gl::ProgramBinary(prog, GLenum(binary.format), binary.bytes.data(), GLsizei(binary.bytes.size()));
    GLint ok = 0;
    gl::GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (ok) {
        ++GfxProgramCacheCountsSlot().loaded;
        return prog;
    }
    // A refused binary can leave a GL error behind, which would otherwise surface at some
    // unrelated later check.
    while (gl::GetError() != GL_NO_ERROR) {
    }
    gl::DeleteProgram(prog);
    store.Forget(gl::DriverIdentity(), sources);
    ++GfxProgramCacheCountsSlot().refused;
    return 0;
}

// Failing to keep a program is harmless: nothing is reported, and the program has to be built from
// source next time.
void KeepProgram(const CGfxProgramBinaryStore& store, const std::string& sources, GLuint prog) {
    GLint length = 0;
    gl::GetProgramiv(prog, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || uint32_t(length) > CGfxProgramBinaryStore::kMaxBinaryBytes) return;
    SGfxProgramBinary binary;
    binary.bytes.resize(size_t(length));
    GLsizei written = 0;
    GLenum format = 0;
    gl::GetProgramBinary(prog, length, &written, &format, binary.bytes.data());
    if (written <= 0) {
        while (gl::GetError() != GL_NO_ERROR) {
        }
        return;
    }
    // The driver may write less than it announced, so the unused tail is cut off before saving.
    binary.bytes.resize(size_t(written));
    binary.format = format;
    if (store.Save(gl::DriverIdentity(), sources, binary)) ++GfxProgramCacheCountsSlot().saved;
}

}  // namespace

// Returns a linked program owned by the caller, or 0 with the reason in log. linkFailed tells a
// link error from a compile error, so the caller knows whether printing the sources helps.
GLuint GLBuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* log,
                      bool* linkFailed) {
    *linkFailed = false;
    // A program this driver linked before from the same sources comes back
    // from the cache folder without compiling.
    const bool cacheOn = ProgramCacheOn();
    const CGfxProgramBinaryStore store(cacheOn ? GfxProgramCacheFolder() : std::filesystem::path());
    std::string sources;
    if (cacheOn) {
        sources = ProgramCacheSources(vertexSource, fragmentSource);
        if (const GLuint kept = LoadKeptProgram(store, sources)) return kept;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    // Skipped when the vertex shader failed, so log keeps the first error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, log) : 0;
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        return 0;
    }
    GLuint prog = gl::CreateProgram();
    gl::AttachShader(prog, vs);
    gl::AttachShader(prog, fs);
    // Locations take effect at link time, so they are bound before it. Fixed numbers let one
    // vertex setup serve all programs; names a shader doesn't contain are ignored.
    gl::BindAttribLocation(prog, kAttrPosition, "aPosition");
    gl::BindAttribLocation(prog, kAttrNormal, "aNormal");
    gl::BindAttribLocation(prog, kAttrDiffuse, "aDiffuse");
    gl::BindAttribLocation(prog, kAttrSpecular, "aSpecular");
    gl::BindAttribLocation(prog, kAttrPSize, "aPSize");
    for (int i = 0; i < 8; ++i) gl::BindAttribLocation(prog, kAttrTex0 + i, Fmt("aTex%d", i).c_str());
    gl::BindFragDataLocation(prog, 0, "fragColor");
    // Like the bindings, the hint counts only if it is set before linking.
    if (cacheOn) gl::ProgramParameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    gl::LinkProgram(prog);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096] = {};
        gl::GetProgramInfoLog(prog, sizeof(buf) - 1, nullptr, buf);
        *log = buf;
        *linkFailed = true;
        gl::DeleteProgram(prog);
        return 0;
    }
    if (cacheOn) KeepProgram(store, sources, prog);
    return prog;
}

GLFFProgramCache::~GLFFProgramCache() { Clear(); }

// Must run while the context that made the programs is current. The pointer check covers a cache
// destroyed when the GL functions were never loaded. Pointers handed out by Get are invalid
// afterwards.
void GLFFProgramCache::Clear() {
    for (auto& [key, p] : m_programs)
        if (p.program && gl::DeleteProgram) gl::DeleteProgram(p.program);
    m_programs.clear();
}

// Returns null for a state whose program couldn't be built. The pointer refers to the cache's own
// entry, so the caller must not delete the program.
const GLFFProgram* GLFFProgramCache::Get(const GLFFKey& key) {
    auto it = m_programs.find(key);
    if (it != m_programs.end()) return it->second.program ? &it->second : nullptr;
    // The entry is made before building, so a failure is remembered too: later calls return null
    // at once instead of compiling and logging again for each draw.
    GLFFProgram& p = m_programs[key];
    std::string vsSource = GenerateFFVertexShader(key), fsSource = GenerateFFFragmentShader(key), log;
    bool linkFailed = false;
    const GLuint prog = GLBuildProgram(vsSource, fsSource, &log, &linkFailed);
    if (!prog) {
        if (linkFailed)
            std::fprintf(stderr, "GfxDevice: fixed-function program failed to link:\n%s\n", log.c_str());
        else
            std::fprintf(stderr, "GfxDevice: fixed-function shader failed to compile:\n%s\n%s\n%s\n", log.c_str(),
                         vsSource.c_str(), fsSource.c_str());
        return nullptr;
    }
    p.program = prog;
    // A uniform the shader doesn't use gets -1, which GL ignores on upload, so callers can set the
    // whole group without checking the key.
    auto loc = [&](const char* name) { return gl::GetUniformLocation(prog, name); };
    p.uWorldView = loc("uWorldView");
    p.uProj = loc("uProj");
    p.uWorld = loc("uWorld");
    p.uNormalMat = loc("uNormalMat");
    p.uTexMat = loc("uTexMat");
    p.uViewport = loc("uViewport");
    p.uHalfPixel = loc("uHalfPixel");
    p.uLightDiffuse = loc("uLightDiffuse");
    p.uLightSpecular = loc("uLightSpecular");
    p.uLightAmbient = loc("uLightAmbient");
    p.uLightPos = loc("uLightPos");
    p.uLightDir = loc("uLightDir");
    p.uLightAtten = loc("uLightAtten");
    p.uLightSpot = loc("uLightSpot");
    p.uMatDiffuse = loc("uMatDiffuse");
    p.uMatAmbient = loc("uMatAmbient");
    p.uMatSpecular = loc("uMatSpecular");
    p.uMatEmissive = loc("uMatEmissive");
    p.uMatPower = loc("uMatPower");
    p.uGlobalAmbient = loc("uGlobalAmbient");
    p.uTFactor = loc("uTFactor");
    p.uFogColor = loc("uFogColor");
    p.uFogParams = loc("uFogParams");
    p.uAlphaRef = loc("uAlphaRef");
    p.uClipPlanes = loc("uClipPlanes");
    p.uPoint = loc("uPoint");
    p.uPointScale = loc("uPointScale");
    // Uniform1i acts on the program in use, hence the switch; it remains current afterwards.
    // Sampler units are stored in the program, so tying stage i to unit i once is enough.
    gl::UseProgram(prog);
    for (int i = 0; i < 8; ++i) {
        GLint l = loc(Fmt("uS%d", i).c_str());
        if (l >= 0) gl::Uniform1i(l, i);
    }
    return &p;
}

}  // namespace Platform
