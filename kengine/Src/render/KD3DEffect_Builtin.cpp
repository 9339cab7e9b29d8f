// The built-in effects: one program description per effect name, with the
// techniques, parameters and pass annotations the renderer relies on. The
// shader maths are ours and written down in docs/effects.md; keep the two
// in step.
#include <cstdio>
#include <cstring>
#include <string>

#include "GfxEffect.h"
#include "render/KD3DEffect.h"

using namespace Platform;

namespace {

using PT = GfxEffectParamType;

// Every scalar is stored as a float in value[0], whatever its type: an Int of 1024 is kept as
// 1024.0f. The defaults matter to the shaders; Water's SpecularPower of 0, for instance, switches
// its highlight off, where pow with a zero exponent would give 1.
GfxEffectParamDesc Number(const char* name, PT type, float value) {
    GfxEffectParamDesc p;
    p.name = name;
    p.type = type;
    p.value[0] = value;
    return p;
}

// Clamp is the default, so blur taps that fall past an edge repeat the border texel instead of
// reading the opposite side. Mesh and bump textures pass Wrap and can tile beyond 0 to 1.
GfxEffectParamDesc Texture(const char* name, uint32_t filter, uint32_t address = GfxAddress::Clamp) {
    GfxEffectParamDesc p;
    p.name = name;
    p.type = PT::Texture;
    p.sampler.filter = filter;
    p.sampler.address = address;
    return p;
}

GfxEffectParamDesc Matrix(const char* name) {
    GfxEffectParamDesc p;
    p.name = name;
    p.type = PT::Matrix;
    for (int i = 0; i < 4; ++i) p.value[i * 5] = 1.0f;  // identity by rows
    return p;
}

// Water and Bump give vecLight the default (0, 0, -1), and their shaders negate it, so a normal of
// (0, 0, 1) faces the light. Bump's diffuse is then 1 and the base colour is multiplied by 0.4 +
// 0.6 * 1 = 1; a normal turned away still gets 0.4.
GfxEffectParamDesc Vector(const char* name, float x, float y, float z, float w) {
    GfxEffectParamDesc p;
    p.name = name;
    p.type = PT::Vector;
    p.value[0] = x;
    p.value[1] = y;
    p.value[2] = z;
    p.value[3] = w;
    return p;
}

// ---- post-processing ---------------------------------------------------------------------

// Every post-process pass draws the screen quad: pre-transformed pixels,
// coordinates into the pass's source (set 0) and into the scene (set 1).
const char* const kPostVS =
    "out vec2 vSrc;\n"
    "out vec2 vScene;\n"
    "void main() {\n"
    "  gl_Position = gfxPretransformed(aPosition);\n"
    "  vSrc = aTex0.xy;\n"
    "  vScene = aTex1.xy;\n"
    "}\n";

// Goes in front of each body given to PostProcess, so a body must not declare these names again.
// With both textures a pass can mix the scene with its own source: Combine computes (scene + glow
// * fBlur) * fExposure, so 0.5 and 0.2 with both factors at 1 give 0.7. The kLuma weights add up
// to 1, so a grey pixel keeps its value in Monochrome.
const char* const kPostFSHead =
    "in vec2 vSrc;\n"
    "in vec2 vScene;\n"
    "uniform sampler2D g_txSceneColor;\n"
    "uniform sampler2D g_txSrcColor;\n"
    "const vec3 kLuma = vec3(0.299, 0.587, 0.114);\n";

// Screen passes cover every pixel of their quad whatever the depth buffer
// holds and whichever way the quad winds.
const std::vector<GfxEffectRenderState> kScreenPassStates = {
    {GfxRenderState::ZEnable, 0}, {GfxRenderState::ZWriteEnable, 0}, {GfxRenderState::CullMode, GfxCull::None}};

// A post-process effect: technique "PostProcess" with one pass whose
// annotations "fScaleX" and "fScaleY" are the pass's scale.
GfxEffectDesc PostProcess(const char* name, float scale, uint32_t srcFilter, const std::string& body,
                          std::vector<GfxEffectParamDesc> extra = {}) {
    GfxEffectDesc d;
    d.name = name;
    d.parameters.push_back(Texture("g_txSceneColor", GfxFilter::Linear));
    d.parameters.push_back(Texture("g_txSrcColor", srcFilter));
    // Each extra parameter needs a matching uniform written by hand in body, as nothing here
    // generates it from the description.
    for (auto& p : extra) d.parameters.push_back(std::move(p));
    GfxEffectPassDesc pass;
    pass.name = "P0";
    pass.vertexShader = kPostVS;
    pass.fragmentShader = std::string(kPostFSHead) + body;
    // KD3DEffect::Init also sets the scales of DownFilter2, UpFilter2 and Combine4 on their
    // records; keep the numbers equal.
    pass.annotations = {{"fScaleX", scale}, {"fScaleY", scale}};
    pass.renderStates = kScreenPassStates;
    d.techniques.push_back({"PostProcess", {pass}});
    return d;
}

// Binomial taps along one axis, offsets in whole pixels of the window.
std::string Gaussian(const char* scaleName, bool horizontal, int radius, const char* weights, float norm) {
    std::string s = "uniform int " + std::string(scaleName) + ";\n";
    // The array length comes from radius, so weights must list exactly 2 * radius + 1 values or
    // the shader does not compile: radius 3 needs 7, radius 4 needs 9.
    s += "const float kW[" + std::to_string(2 * radius + 1) + "] = float[](" + weights + ");\n";
    s += "void main() {\n";
    // One step is one window pixel in texture coordinates, 1 / 1024 for a window 1024 wide. On a
    // source 256 wide that is a quarter of a texel. The max with 1 keeps a size of zero from
    // dividing by zero.
    s += "  float step = 1.0 / float(max(" + std::string(scaleName) + ", 1));\n";
    s += "  vec4 sum = vec4(0.0);\n";
    s += "  for (int k = -" + std::to_string(radius) + "; k <= " + std::to_string(radius) + "; ++k) {\n";
    s += horizontal ? "    vec2 o = vec2(float(k) * step, 0.0);\n" : "    vec2 o = vec2(0.0, float(k) * step);\n";
    s += "    sum += texture(g_txSrcColor, vSrc + o) * kW[k + " + std::to_string(radius) + "];\n";
    s += "  }\n";
    char buf[64];
    // One decimal is printed so that the divisor is a float literal, 64.0; a bare 64 would be an
    // int in GLSL. norm must be the sum of the weights, or the picture gets brighter or darker
    // with each pass.
    std::snprintf(buf, sizeof(buf), "  gfxOutput(sum / %.1f);\n}\n", double(norm));
    s += buf;
    return s;
}

// The weights sum to 64, the norm Build passes with them; the centre tap counts for 20 / 64 =
// 0.3125.
const char* const kBlurWeights = "1.0, 6.0, 15.0, 20.0, 15.0, 6.0, 1.0";
// These sum to 256. The centre counts for 70 / 256, about 0.27, so bloom spreads wider than the
// blur above.
const char* const kBloomWeights = "1.0, 8.0, 28.0, 56.0, 70.0, 56.0, 28.0, 8.0, 1.0";

// ---- depth and lit meshes ------------------------------------------------------------------

const char* const kMeshVS =
    "uniform mat4 mWorldViewProjection;\n"
    "uniform mat4 mWorld;\n"
    "out vec2 vUV;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec4 vClip;\n"
    "out float vDepth;\n"
    "void main() {\n"
    "  vec4 p = vec4(aPosition.xyz, 1.0);\n"
    "  vec4 c = mWorldViewProjection * p;\n"
    "  vClip = c;\n"
    "  vDepth = c.w;\n"
    "  gl_Position = gfxTransformed(c);\n"
    "  vWorld = (mWorld * p).xyz;\n"
    "  vNormal = mat3(mWorld) * aNormal;\n"
    "  vUV = aTex0.xy;\n"
    "}\n";

// The view depth in 1/256 units over 24 bits of red, green, blue; alpha 1
// marks a pixel that holds a depth.
const char* const kEncodeDepth =
    "vec4 EncodeDepth(float depth) {\n"
    "  float v = clamp(floor(depth * 256.0 + 0.5), 0.0, 16777215.0);\n"
    "  float r = floor(v / 65536.0);\n"
    "  float g = floor(mod(v, 65536.0) / 256.0);\n"
    "  float b = mod(v, 256.0);\n"
    "  return vec4(r, g, b, 255.0) / 255.0;\n"
    "}\n";

// Depth and Shadowmap pass EncodeDepth and a main as the fragment. A view depth of 1000.5 becomes
// 256128 and is split into red 3, green 232 and blue 128; DOFPostCombine joins them again as (3 *
// 65536 + 232 * 256 + 128) / 256 = 1000.5.
GfxEffectDesc MeshEffect(const char* name, const char* technique, std::vector<GfxEffectParamDesc> params,
                         const std::string& fragment) {
    GfxEffectDesc d;
    d.name = name;
    d.parameters.push_back(Matrix("mWorldViewProjection"));
    d.parameters.push_back(Matrix("mWorld"));
    for (auto& p : params) d.parameters.push_back(std::move(p));
    // Unlike a PostProcess pass, this one sets no render states or annotations, so depth test and
    // culling are not chosen here.
    GfxEffectPassDesc pass;
    pass.name = "P0";
    pass.vertexShader = kMeshVS;
    // These inputs must match the outputs of the vertex shader in name and type, or the program
    // does not link.
    pass.fragmentShader =
        "in vec2 vUV;\nin vec3 vWorld;\nin vec3 vNormal;\nin vec4 vClip;\nin float vDepth;\n" + fragment;
    d.techniques.push_back({technique, {pass}});
    return d;
}

// Compares the name exactly, case included; an unknown one returns false and leaves *d untouched.
// The names are those of KD3DEffect's load table, so an effect added there needs a branch here to
// have a built-in form. As an example of the defaults, DOFPostCombine with focus 0 and far 400
// blurs depth 100 by 0.25 and depth 400 or more fully.
bool Build(const std::u16string& n, GfxEffectDesc* d) {
    // Point is for shaders that pick exact texels and for the packed depth texture, whose bytes
    // must not be blended. Two neighbours near depth 256 can be stored as (0, 255, 255) and (1, 0,
    // 0); halfway between them the bytes round to (1, 128, 128), which decodes to 384.5.
    const uint32_t L = GfxFilter::Linear, P = GfxFilter::Point;
    // Halftone maps c to 2c / (1 + c), which lifts the middle and keeps the ends: 0 stays 0, 0.5
    // becomes about 0.67 and 1 stays 1. Saturation moves each channel away from the pixel's grey:
    // at the default 1.5, grey 0.5 and channel 0.7 give 0.5 + 0.2 * 1.5 = 0.8.
    if (n == u"Halftone") {
        *d = PostProcess("Halftone", 1.0f, L,
                         "void main() {\n"
                         "  vec4 c = texture(g_txSrcColor, vSrc);\n"
                         "  gfxOutput(vec4(2.0 * c.rgb / (vec3(1.0) + c.rgb), c.a));\n"
                         "}\n");
    } else if (n == u"Inverse") {
        *d = PostProcess("Inverse", 1.0f, L,
                         "void main() {\n"
                         "  vec4 c = texture(g_txSrcColor, vSrc);\n"
                         "  gfxOutput(vec4(vec3(1.0) - c.rgb, c.a));\n"
                         "}\n");
    } else if (n == u"Monochrome") {
        *d = PostProcess("Monochrome", 1.0f, L,
                         "void main() {\n"
                         "  vec4 c = texture(g_txSrcColor, vSrc);\n"
                         "  gfxOutput(vec4(vec3(dot(c.rgb, kLuma)), c.a));\n"
                         "}\n");
    } else if (n == u"Saturation") {
        *d = PostProcess("Saturation", 1.0f, L,
                         "uniform float fSaturation;\n"
                         "void main() {\n"
                         "  vec4 c = texture(g_txSrcColor, vSrc);\n"
                         "  float l = dot(c.rgb, kLuma);\n"
                         "  gfxOutput(vec4(clamp(vec3(l) + (c.rgb - vec3(l)) * fSaturation, 0.0, 1.0), c.a));\n"
                         "}\n",
                         {Number("fSaturation", PT::Float, 1.5f)});
    } else if (n == u"Scene") {
        // Built by hand because its one texture is g_txScene, not the pair PostProcess declares.
        // Technique name, annotations and states repeat those of PostProcess, so a change there
        // belongs here too. The shader writes alpha 1 whatever the scene's alpha holds.
        GfxEffectDesc s;
        s.name = "Scene";
        s.parameters.push_back(Texture("g_txScene", L));
        GfxEffectPassDesc pass;
        pass.name = "P0";
        pass.vertexShader = kPostVS;
        pass.fragmentShader =
            "in vec2 vSrc;\nin vec2 vScene;\nuniform sampler2D g_txScene;\n"
            "void main() { gfxOutput(vec4(texture(g_txScene, vSrc).rgb, 1.0)); }\n";
        pass.annotations = {{"fScaleX", 1.0f}, {"fScaleY", 1.0f}};
        pass.renderStates = kScreenPassStates;
        s.techniques.push_back({"PostProcess", {pass}});
        *d = std::move(s);
    } else if (n == u"DownFilter2") {
        *d = PostProcess("DownFilter2", 0.5f, P,
                         "void main() {\n"
                         "  ivec2 size = textureSize(g_txSrcColor, 0);\n"
                         "  ivec2 i = ivec2(floor(vSrc * vec2(size) - 0.5));\n"
                         "  ivec2 hi = size - ivec2(1);\n"
                         "  vec4 s = texelFetch(g_txSrcColor, clamp(i, ivec2(0), hi), 0)\n"
                         "         + texelFetch(g_txSrcColor, clamp(i + ivec2(1, 0), ivec2(0), hi), 0)\n"
                         "         + texelFetch(g_txSrcColor, clamp(i + ivec2(0, 1), ivec2(0), hi), 0)\n"
                         "         + texelFetch(g_txSrcColor, clamp(i + ivec2(1, 1), ivec2(0), hi), 0);\n"
                         "  gfxOutput(s * 0.25);\n"
                         "}\n");
    } else if (n == u"UpFilter2" || n == u"Combine4") {
        // These two differ in name and scale alone and leave the smoothing to the linear sampler.
        // DownFilter2 above averages by hand: going from 1024 to 512, pixel 1 has its centre at
        // 1.5 / 512, so 3.0 - 0.5 floors to 2 and texels 2 and 3 are read on that axis. Without
        // the 0.5 it would read 3 and 4, across two blocks.
        const bool up = n == u"UpFilter2";
        *d = PostProcess(up ? "UpFilter2" : "Combine4", up ? 2.0f : 4.0f, L,
                         "void main() { gfxOutput(texture(g_txSrcColor, vSrc)); }\n");
    } else if (n == u"BrightPass") {
        *d = PostProcess("BrightPass", 1.0f, L,
                         "uniform float Threshold;\n"
                         "void main() {\n"
                         "  vec4 c = texture(g_txSrcColor, vSrc);\n"
                         "  gfxOutput(vec4(max(c.rgb - vec3(Threshold), vec3(0.0)), c.a));\n"
                         "}\n",
                         {Number("Threshold", PT::Float, 0.8f)});
    } else if (n == u"BlurH" || n == u"BlurV" || n == u"BloomH" || n == u"BloomV") {
        // One branch serves four names: the last letter picks the axis and the rest picks the
        // kernel, nine taps for bloom and seven for blur.
        const bool h = n == u"BlurH" || n == u"BloomH";
        const bool bloom = n == u"BloomH" || n == u"BloomV";
        // KD3DEffect sets the parameter by this name at Init and after a reload. Until then 1024
        // or 800 applies, the sizes WindowSize falls back to.
        const char* scale = h ? "g_nPixelHScale" : "g_nPixelVScale";
        const std::string name(n.begin(), n.end());
        *d = PostProcess(name.c_str(), 1.0f, P,
                         bloom ? Gaussian(scale, h, 4, kBloomWeights, 256.0f)
                               : Gaussian(scale, h, 3, kBlurWeights, 64.0f),
                         {Number(scale, PT::Int, h ? 1024.0f : 800.0f)});
    } else if (n == u"Combine") {
        *d = PostProcess("Combine", 1.0f, L,
                         "uniform float fExposure;\n"
                         "uniform float fBlur;\n"
                         "void main() {\n"
                         "  vec4 scene = texture(g_txSceneColor, vScene);\n"
                         "  vec4 glow = texture(g_txSrcColor, vSrc);\n"
                         "  gfxOutput(vec4((scene.rgb + glow.rgb * fBlur) * fExposure, scene.a));\n"
                         "}\n",
                         {Number("fExposure", PT::Float, 1.0f), Number("fBlur", PT::Float, 1.0f)});
    } else if (n == u"Edge") {
        *d = PostProcess("Edge", 1.0f, P,
                         "float L(ivec2 p) {\n"
                         "  ivec2 hi = textureSize(g_txSrcColor, 0) - ivec2(1);\n"
                         "  return dot(texelFetch(g_txSrcColor, clamp(p, ivec2(0), hi), 0).rgb, kLuma);\n"
                         "}\n"
                         "void main() {\n"
                         "  ivec2 i = ivec2(floor(vSrc * vec2(textureSize(g_txSrcColor, 0))));\n"
                         "  float gx = -L(i + ivec2(-1, -1)) - 2.0 * L(i + ivec2(-1, 0)) - L(i + ivec2(-1, 1))\n"
                         "             + L(i + ivec2(1, -1)) + 2.0 * L(i + ivec2(1, 0)) + L(i + ivec2(1, 1));\n"
                         "  float gy = -L(i + ivec2(-1, -1)) - 2.0 * L(i + ivec2(0, -1)) - L(i + ivec2(1, -1))\n"
                         "             + L(i + ivec2(-1, 1)) + 2.0 * L(i + ivec2(0, 1)) + L(i + ivec2(1, 1));\n"
                         "  float a = texture(g_txSrcColor, vSrc).a;\n"
                         "  gfxOutput(vec4(vec3(clamp(sqrt(gx * gx + gy * gy), 0.0, 1.0)), a));\n"
                         "}\n");
    } else if (n == u"DOFPreCombine") {
        *d = PostProcess("DOFPreCombine", 1.0f, L,
                         "void main() { gfxOutput(vec4(texture(g_txSceneColor, vScene).rgb, 1.0)); }\n");
    } else if (n == u"DOFPostCombine") {
        *d = PostProcess("DOFPostCombine", 1.0f, L,
                         "uniform sampler2D g_txSceneDepth;\n"
                         "uniform float fFocus;\n"
                         "uniform float fFocusNear;\n"
                         "uniform float fFocusFar;\n"
                         "float BlurAmount() {\n"
                         "  vec4 e = texture(g_txSceneDepth, vScene);\n"
                         "  if (e.a < 0.5) return 1.0;\n"  // nothing drawn there: as far as can be
                         "  vec3 b = floor(e.rgb * 255.0 + 0.5);\n"
                         "  float depth = (b.r * 65536.0 + b.g * 256.0 + b.b) / 256.0;\n"
                         "  if (depth <= fFocus)\n"
                         "    return fFocus > fFocusNear ? clamp((fFocus - depth) / (fFocus - fFocusNear), 0.0, 1.0) : 0.0;\n"
                         "  return fFocusFar > fFocus ? clamp((depth - fFocus) / (fFocusFar - fFocus), 0.0, 1.0) : 0.0;\n"
                         "}\n"
                         "void main() {\n"
                         "  vec3 sharp = texture(g_txSceneColor, vScene).rgb;\n"
                         "  vec3 blurred = texture(g_txSrcColor, vSrc).rgb;\n"
                         "  gfxOutput(vec4(mix(sharp, blurred, BlurAmount()), 1.0));\n"
                         "}\n",
                         {Texture("g_txSceneDepth", P), Number("fFocus", PT::Float, 0.0f),
                          Number("fFocusNear", PT::Float, -100.0f), Number("fFocusFar", PT::Float, 400.0f)});
    } else if (n == u"Depth") {
        *d = MeshEffect("Depth", "DepthRender", {Texture("MeshTexture", L, GfxAddress::Wrap)},
                        std::string(kEncodeDepth) +
                            "uniform sampler2D MeshTexture;\n"
                            "void main() {\n"
                            "  if (!gfxAlphaPass(texture(MeshTexture, vUV).a)) discard;\n"
                            "  fragColor = EncodeDepth(vDepth);\n"
                            "}\n");
    } else if (n == u"Shadowmap") {
        *d = MeshEffect("Shadowmap", "ShadowmapRender", {},
                        std::string(kEncodeDepth) + "void main() { fragColor = EncodeDepth(vDepth); }\n");
    } else if (n == u"Projector") {
        // Projected x and y from -1 to 1 become texture coordinates from 0 to 1, with y turned
        // over: (-1, 1) reads (0, 0) and (1, -1) reads (1, 1). Outside that range the default
        // Clamp repeats the texture's border.
        GfxEffectDesc p = MeshEffect("Projector", "ProjectorRender",
                                     {Matrix("mProjection"), Texture("ProjectorTexture", L)},
                                     "uniform sampler2D ProjectorTexture;\n"
                                     "in vec4 vProjected;\n"
                                     "void main() {\n"
                                     "  vec2 uv = vec2(0.5 + 0.5 * vProjected.x, 0.5 - 0.5 * vProjected.y);\n"
                                     "  gfxOutput(texture(ProjectorTexture, uv));\n"
                                     "}\n");
        // Replaces kMeshVS to add vProjected, computed from the world position. The other outputs
        // are repeated because the fragment text from MeshEffect still declares them as inputs, so
        // a change to kMeshVS must be copied here. Index 0 exists for both, as MeshEffect adds one
        // technique with one pass.
        p.techniques[0].passes[0].vertexShader =
            "uniform mat4 mWorldViewProjection;\n"
            "uniform mat4 mWorld;\n"
            "uniform mat4 mProjection;\n"
            "out vec2 vUV;\nout vec3 vWorld;\nout vec3 vNormal;\nout vec4 vClip;\nout float vDepth;\n"
            "out vec4 vProjected;\n"
            "void main() {\n"
            "  vec4 p = vec4(aPosition.xyz, 1.0);\n"
            "  vec4 c = mWorldViewProjection * p;\n"
            "  vClip = c;\n"
            "  vDepth = c.w;\n"
            "  gl_Position = gfxTransformed(c);\n"
            "  vWorld = (mWorld * p).xyz;\n"
            "  vNormal = mat3(mWorld) * aNormal;\n"
            "  vUV = aTex0.xy;\n"
            "  vProjected = mProjection * vec4(vWorld, 1.0);\n"
            "}\n";
        *d = std::move(p);
    } else if (n == u"Water") {
        *d = MeshEffect(
            "Water", "WaterRender",
            {Vector("vecLight", 0, 0, -1, 1), Vector("vecEye", 0, 0, 0, 1), Number("UseMirror", PT::Bool, 0),
             Vector("BaseColor", 0, 0, 0, 1), Number("BaseAlpha", PT::Float, 0.5f),
             Number("WaterAlpha", PT::Float, 0.5f), Number("DistortOffset", PT::Float, 0.0f),
             Vector("Shift1Factor", 0, 0, 0, 1), Vector("Shift2Factor", 0, 0, 0, 1),
             Number("SpecularPower", PT::Int, 0), Number("TimeStamp", PT::Float, 0.0f),
             Number("UseCombine", PT::Bool, 0), Texture("MirrorTexture", L),
             Texture("BumpTexture", L, GfxAddress::Wrap), Texture("CombineTexture", L, GfxAddress::Wrap)},
            "uniform vec4 vecLight;\nuniform vec4 vecEye;\nuniform bool UseMirror;\nuniform vec4 BaseColor;\n"
            "uniform float BaseAlpha;\nuniform float WaterAlpha;\nuniform float DistortOffset;\n"
            "uniform vec4 Shift1Factor;\nuniform vec4 Shift2Factor;\nuniform int SpecularPower;\n"
            "uniform float TimeStamp;\nuniform bool UseCombine;\nuniform sampler2D MirrorTexture;\n"
            "uniform sampler2D BumpTexture;\nuniform sampler2D CombineTexture;\n"
            "void main() {\n"
            "  vec2 uv1 = vUV + Shift1Factor.xy * TimeStamp;\n"
            "  vec2 uv2 = vUV + Shift2Factor.xy * TimeStamp;\n"
            "  vec3 b1 = texture(BumpTexture, uv1).rgb * 2.0 - 1.0;\n"
            "  vec3 b2 = (UseCombine ? texture(CombineTexture, uv2) : texture(BumpTexture, uv2)).rgb * 2.0 - 1.0;\n"
            "  vec3 n = normalize(vec3((b1.xy + b2.xy) * 0.5, 1.0));\n"
            "  vec3 color = BaseColor.rgb;\n"
            "  if (UseMirror) {\n"
            "    vec2 s = vClip.xy / vClip.w * vec2(0.5, -0.5) + 0.5 + n.xy * DistortOffset;\n"
            "    color = mix(color, texture(MirrorTexture, s).rgb, 0.5);\n"
            "  }\n"
            "  vec3 v = normalize(vecEye.xyz - vWorld);\n"
            "  vec3 l = normalize(-vecLight.xyz);\n"
            "  float spec = SpecularPower > 0 ? pow(max(dot(reflect(-l, n), v), 0.0), float(SpecularPower)) : 0.0;\n"
            "  float a = clamp(BaseAlpha + WaterAlpha * (1.0 - abs(dot(n, v))), 0.0, 1.0);\n"
            "  gfxOutput(vec4(clamp(color + vec3(spec), 0.0, 1.0), a));\n"
            "}\n");
    } else if (n == u"Bump") {
        *d = MeshEffect("Bump", "BumpRender",
                        {Vector("vecLight", 0, 0, -1, 1), Vector("vecEye", 0, 0, 0, 1),
                         Texture("MeshTexture", L, GfxAddress::Wrap), Texture("BumpTexture", L, GfxAddress::Wrap)},
                        "uniform vec4 vecLight;\nuniform vec4 vecEye;\n"
                        "uniform sampler2D MeshTexture;\nuniform sampler2D BumpTexture;\n"
                        "void main() {\n"
                        "  vec4 base = texture(MeshTexture, vUV);\n"
                        "  vec3 b = texture(BumpTexture, vUV).rgb * 2.0 - 1.0;\n"
                        "  vec3 nrm = normalize(normalize(vNormal) + vec3(b.xy, 0.0));\n"
                        "  float diffuse = max(dot(nrm, normalize(-vecLight.xyz)), 0.0);\n"
                        "  gfxOutput(vec4(base.rgb * (0.4 + 0.6 * diffuse), base.a));\n"
                        "}\n");
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Needs no device, since it only fills in a description. False means a null out or a name Build
// does not know, and in both cases nothing is written.
bool KD3DEffect::GetBuiltinDesc(const KBasicString& name, GfxEffectDesc* out) {
    if (!out) return false;
    return Build(std::u16string(name.View()), out);
}
