// The OpenGL 3.3 core backend of the graphics device.
//
// The back buffer is a framebuffer object of our own; Present copies it to
// the window (flipped, since every target here keeps its top row first) and
// swaps. Textures keep their system copies in the device objects and are
// uploaded on unlock; only levels filled from the top down are sampled.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "GfxBackends.h"
#include "GfxGL.h"
#include "GfxImage.h"
#include "PlatformWindow.h"

namespace Platform {

namespace {

// GL names that are not in glcorearb.h of every version.
constexpr GLenum kMaxAnisotropy = 0x84FE;     // GL_TEXTURE_MAX_ANISOTROPY(_EXT)
constexpr GLenum kMaxMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)
// The value of GL_MIRROR_CLAMP_TO_EDGE. ApplySampler passes it only when ContextInfo::mirrorClamp
// is set; a driver that does not know the value would reject the call and leave the sampler with
// its former wrap mode.
constexpr GLenum kMirrorClampToEdge = 0x8743;
constexpr GLenum kDxt1 = 0x83F1, kDxt3 = 0x83F2, kDxt5 = 0x83F3;  // S3TC RGBA forms

// What one context offers, filled by QueryContext while that context is current. The system hands
// it over together with the spare context, so a device that takes that context does not have to
// query the driver again.
struct ContextInfo {
    std::string renderer;
    GfxCaps caps;
    int maxSamples = 0;
    bool s3tc = false, anisotropy = false, clipControl = false, mirrorClamp = false;
    float maxAnisotropy = 1.0f;
};

// Counts the contexts CreateContext makes, for GfxGLContextsMade; one taken from the warm-up is
// not counted. Relaxed order is enough because no other data is published through the number.
std::atomic<uint32_t> g_glContextsMade{0};

// Deletes a spare context no device took: the warm-up's goes back to the
// warm-up (it was made on the warm-up's EGL display), the probe's to SDL.
void DeleteSpareContext(SDL_GLContext context, bool madeByWarmUp) {
    if (!context) return;
    if (madeByWarmUp)
        DestroyWarmGLContext(context);
    else
        SDL_GL_DeleteContext(context);
}

// After making a context current: the entry points, and whether it offers
// OpenGL 3.3.
bool LoadCurrentContext(std::string* error) {
    // The entry points must be loaded first, since the version query below already goes through
    // one of them. Both failures fill *error and leave the context itself to the caller, who has
    // to delete it.
    std::string missing;
    if (!gl::Load(&missing)) {
        *error = "OpenGL entry points missing: " + missing;
        return false;
    }
    // The zeros matter: these two queries exist only from OpenGL 3.0 on, so an older context
    // leaves the variables untouched and is turned down as version 0.0.
    GLint major = 0, minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    // The minor number counts only for major version 3: 3.2 fails because 2 < 3, while 4.0 passes
    // although its minor number is 0.
    if (major < 3 || (major == 3 && minor < 3)) {
        *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(major) + "." + std::to_string(minor);
        return false;
    }
    return true;
}

// A GL 3.3 core context on an SDL window, made current.
SDL_GLContext CreateContext(SDL_Window* window, std::string* error) {
    // SDL applies these attributes to the next context it creates, so they have to be set before
    // SDL_GL_CreateContext. The version is a minimum, and a driver may return a newer core
    // context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        *error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Counted as soon as the context exists, even if one of the checks below then deletes it
    // again.
    g_glContextsMade.fetch_add(1, std::memory_order_relaxed);
    // Each failure from here on deletes ctx, so the caller gets either a current context with its
    // entry points loaded, or nullptr with *error filled.
    if (SDL_GL_MakeCurrent(window, ctx) != 0) {
        *error = std::string("OpenGL context: ") + SDL_GetError();
        SDL_GL_DeleteContext(ctx);
        return nullptr;
    }
    if (!LoadCurrentContext(error)) {
        SDL_GL_DeleteContext(ctx);
        return nullptr;
    }
    return ctx;
}

// Needs a current context on which LoadCurrentContext has succeeded, because everything here goes
// through the loaded entry points. It changes no GL state apart from using up a pending error.
ContextInfo QueryContext() {
    ContextInfo info;
    const char* r = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    info.renderer = std::string("OpenGL ") + (v ? v : "?") + " on " + (r ? r : "?");
    info.s3tc = gl::HasExtension("GL_EXT_texture_compression_s3tc");
    info.anisotropy = gl::HasExtension("GL_EXT_texture_filter_anisotropic") ||
                      gl::HasExtension("GL_ARB_texture_filter_anisotropic");
    // The entry point itself is tested, as GLGfxDevice::Create calls it whenever this flag is set.
    // The flag also goes to the shader builders, whose depth output has to match the clip range in
    // force.
    info.clipControl = gl::ClipControl != nullptr;
    info.mirrorClamp = gl::HasExtension("GL_ARB_texture_mirror_clamp_to_edge") ||
                       gl::HasExtension("GL_EXT_texture_mirror_clamp");
    GLint maxTex = 0, samples = 0;
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    gl::GetIntegerv(GL_MAX_SAMPLES, &samples);
    info.maxSamples = samples;
    // Without the extension this query would be an invalid enum, so maxAnisotropy keeps its
    // default of 1.
    if (info.anisotropy) gl::GetFloatv(kMaxMaxAnisotropy, &info.maxAnisotropy);
    GLfloat pointRange[2] = {1, 1};
    gl::GetFloatv(GL_POINT_SIZE_RANGE, pointRange);
    gl::GetError();  // a query the context does not know leaves an error behind
    GfxCaps& c = info.caps;
    c.DevCaps = GfxDevCaps::HwTransformAndLight;
    c.RasterCaps = info.anisotropy ? GfxRasterCaps::Anisotropy : 0;
    // If the size query left maxTex at 0, the caps still report 1024, and a driver answer of 16384
    // is passed on as it is. Create measures the back buffer against this number.
    c.MaxTextureWidth = c.MaxTextureHeight = uint32_t(std::max(maxTex, 1024));
    // The reported value is held to 1..16: a driver offering 32 shows as 16 here. ApplySampler
    // clamps against info.maxAnisotropy instead, which keeps the driver's own 32.
    c.MaxAnisotropy = info.anisotropy ? uint32_t(std::max(1.0f, std::min(info.maxAnisotropy, 16.0f))) : 1;
    c.MaxSimultaneousTextures = kGfxMaxStages;
    c.MaxTextureBlendStages = kGfxMaxStages;
    c.MaxActiveLights = kGfxMaxLights;
    c.MaxUserClipPlanes = kGfxMaxClipPlanes;
    c.MaxStreams = kGfxMaxStreams;
    c.MaxPointSize = std::max(1.0f, pointRange[1]);
    c.VertexShaderVersion = 0x0300;
    c.PixelShaderVersion = 0x0300;
    c.OcclusionQueries = true;
    return info;
}

// Unpacks a colour with alpha in the top byte, then red, green and blue, into the R, G, B, A order
// GL takes. For example 0x80FF0000 gives {1, 0, 0, 0.502}.
void ColorToFloats(GfxColor c, float out[4]) {
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float((c >> 24) & 0xFF) / 255.0f;
}

// Maps a device blend factor to GL's. A value with no case here counts as GL_ONE, so a bad render
// state still gives GL a valid enum.
GLenum BlendFactor(uint32_t b) {
    switch (b) {
        case GfxBlend::Zero: return GL_ZERO;
        case GfxBlend::One: return GL_ONE;
        case GfxBlend::SrcColor: return GL_SRC_COLOR;
        case GfxBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case GfxBlend::SrcAlpha: return GL_SRC_ALPHA;
        case GfxBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case GfxBlend::DestAlpha: return GL_DST_ALPHA;
        case GfxBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case GfxBlend::DestColor: return GL_DST_COLOR;
        case GfxBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
        case GfxBlend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum BlendEquation(uint32_t op) {
    switch (op) {
        case GfxBlendOp::Subtract: return GL_FUNC_SUBTRACT;
        case GfxBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case GfxBlendOp::Min: return GL_MIN;
        case GfxBlendOp::Max: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

// The default covers the "always" comparison as well as unknown values, so an unexpected number
// lets every fragment pass instead of raising a GL error.
GLenum CompareFunc(uint32_t f) {
    switch (f) {
        case GfxCmp::Never: return GL_NEVER;
        case GfxCmp::Less: return GL_LESS;
        case GfxCmp::Equal: return GL_EQUAL;
        case GfxCmp::LessEqual: return GL_LEQUAL;
        case GfxCmp::Greater: return GL_GREATER;
        case GfxCmp::NotEqual: return GL_NOTEQUAL;
        case GfxCmp::GreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLenum PrimitiveMode(GfxPrimitiveType t) {
    switch (t) {
        case GfxPrimitiveType::PointList: return GL_POINTS;
        case GfxPrimitiveType::LineList: return GL_LINES;
        case GfxPrimitiveType::LineStrip: return GL_LINE_STRIP;
        case GfxPrimitiveType::TriangleList: return GL_TRIANGLES;
        case GfxPrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
        case GfxPrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    // Reached only when the value is none of the enumerators; the switch has no default, so a
    // compiler can warn when a new primitive type is left out.
    return GL_TRIANGLES;
}

GLenum FaceTarget(const GfxBaseTexture& t, uint32_t face) {
    // The six cube face targets are consecutive enums in the order +X, -X, +Y, -Y, +Z, -Z, so face
    // 2 gives the +Y target. For a plain texture the face is ignored.
    return t.IsCube() ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GLenum(GL_TEXTURE_2D);
}

}  // namespace

// ---- device ---------------------------------------------------------------------------

class GLGfxDevice final : public GfxDevice {
public:
    // spare: a context to use instead of making one (taken over, deleted
    // when it cannot be made current on the window), with what it offers.
    static GfxResult Create(Window* window, GfxPresentParameters& params, const GfxSystemOptions& options,
                            GLGfxDevice** out, SDL_GLContext spare = nullptr, const ContextInfo* spareInfo = nullptr,
                            bool spareIsWarm = false);
    const char* BackendName() const override { return "opengl"; }

private:
    // Private, because a device is usable only after Create has given it a context and its GL
    // objects. Until then m_context is null, and the destructor returns at once.
    GLGfxDevice(const GfxPresentParameters& params) : GfxDevice(params) {}
    ~GLGfxDevice() override;

    // False once the window is gone (it must outlive the device; if it does
    // not, the device stops drawing instead of touching a dead window).
    bool MakeCurrent() {
        if (!m_context || !Window::IsLive(m_present.DeviceWindow)) return false;
        // Only the context is compared, not the window it is current on. Code that makes the
        // context current on another window must therefore bring it back to m_window itself, as
        // BackendPresentSwapChain does.
        if (SDL_GL_GetCurrentContext() != m_context) SDL_GL_MakeCurrent(m_window, m_context);
        return true;
    }
    // Returns the framebuffer object that draws into a surface, making and caching it on first
    // use. 0 means the surface has no GL image, which several callers answer with InvalidCall.
    // hasDepth may be null when the caller moves only colour.
    GLuint FramebufferOf(GfxSurface& surface, bool* hasDepth);
    void ApplyRaster(const GfxVertexLayout& layout, bool hasDepth);
    void ApplySampler(uint32_t stage);
    void SetUniforms(const GLFFProgram& p, const uint8_t* enabledLights, uint32_t lightCount);
    void UpdateMaxLevel(GfxBaseTexture& t);
    // True when the texture's blocks go to the driver as they are. A DXT format with m_cpuS3tc set
    // gives false: that texture is decoded here and lives in GL as RGBA8, so the format alone does
    // not tell how it is stored.
    bool Compressed(const GfxBaseTexture& t) const { return GfxIsCompressed(t.GetFormat()) && !m_cpuS3tc; }

    void BackendCreateTexture(GfxBaseTexture& texture) override;
    void BackendUploadTexture(GfxBaseTexture& texture, uint32_t face, uint32_t level, const GfxRect& rect) override;
    void BackendCreateBuffer(GfxBuffer& buffer) override;
    void BackendUploadBuffer(GfxBuffer& buffer, uint32_t offset, uint32_t size, bool discard) override;
    void BackendCreateQuery(GfxQuery& query) override;
    GfxResult BackendIssueQuery(GfxQuery& query, uint32_t flags) override;
    GfxResult BackendQueryData(GfxQuery& query, uint32_t* samples, uint32_t flags) override;
    void BackendReleaseResource(GfxResource& resource) override;
    GfxResult BackendClear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                           uint32_t stencil) override;
    GfxResult BackendDraw(const GfxDrawCall& draw, const GfxVertexLayout& layout) override;
    GfxResult BackendPresent() override;
    GfxResult BackendPresentSwapChain(GfxSurface& backBuffer, Window* window) override;
    GfxResult BackendStretchRect(GfxSurface& src, const GfxRect& srcRect, GfxSurface& dst, const GfxRect& dstRect,
                                 uint32_t filter) override;
    GfxResult BackendReadPixels(GfxSurface& surface, std::vector<uint32_t>& argb) override;
    void BackendReadTexels(GfxBaseTexture& t, uint32_t face, uint32_t level, uint8_t* out, size_t size) override;
    void BackendSetGammaRamp(const GfxGammaRamp& ramp) override;
    bool BackendHasOcclusionQueries() const override { return true; }
    GfxResult BackendCreateEffect(GfxEffect& effect) override {
        // Shaders can be built only in a current context, so with the window gone the effect is
        // refused as DeviceLost.
        if (!MakeCurrent()) return GfxResult::DeviceLost;
        return GLBuildEffect(effect, m_info.clipControl);
    }

    // Taken from the Window object and not owned: the destructor detaches the context from it but
    // never destroys it.
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    ContextInfo m_info;
    // Set in Create when the options force it or the driver lacks S3TC, and never changed
    // afterwards. Textures choose their storage by it, so a change during the device's life would
    // mix two layouts.
    bool m_cpuS3tc = false;
    // One vertex array serves all draws, so attribute settings carry over from draw to draw.
    // m_depth stays 0 when no automatic depth buffer was asked for, and FramebufferOf takes that
    // as "no depth". m_upVbo holds the vertices of user-pointer draws.
    GLuint m_vao = 0, m_backFbo = 0, m_backColor = 0, m_depth = 0, m_upVbo = 0;
    GLuint m_samplers[kGfxMaxStages] = {};
    // The state words last written to each sampler object. The array is left uninitialised, so a
    // row means something only once m_samplerValid for that stage is true.
    uint32_t m_samplerApplied[kGfxMaxStages][kGfxSamplerStateCount];
    bool m_samplerValid[kGfxMaxStages] = {};
    // The query between its Begin and its End, or null. It is a plain pointer, so
    // BackendReleaseResource clears it when that query goes away.
    GfxQuery* m_activeQuery = nullptr;
    GLFFProgramCache m_programs;
    GLEffectSamplers m_effectSamplers;
};

GfxResult GLGfxDevice::Create(Window* window, GfxPresentParameters& params, const GfxSystemOptions& options,
                              GLGfxDevice** out, SDL_GLContext spare, const ContextInfo* spareInfo, bool spareIsWarm) {
    *out = nullptr;
    // Create takes ownership of the spare context on every path: either it becomes the device's or
    // this deletes it. Clearing the pointer makes a second call harmless, since DeleteSpareContext
    // ignores null.
    auto dropSpare = [&spare, spareIsWarm] {
        DeleteSpareContext(spare, spareIsWarm);
        spare = nullptr;
    };
    if (!Window::IsLive(window)) {
        dropSpare();
        GfxSetLastError("OpenGL device: no live window");
        return GfxResult::InvalidCall;
    }
    auto* sw = static_cast<SDL_Window*>(window->NativeHandle());
    // SDL fixes this flag when a window is created, so a window made without it cannot be given a
    // context now. The check comes before any context work, and the result is NotAvailable.
    if (!(SDL_GetWindowFlags(sw) & SDL_WINDOW_OPENGL)) {
        dropSpare();
        GfxSetLastError("OpenGL device: the window was made without OpenGL");
        return GfxResult::NotAvailable;
    }
    GfxRect rc;
    window->GetClientRect(&rc);
    // A size of 0 asks for the window's client size, with at least 1 so that a window with an
    // empty client area still gets valid storage. params is written in place, and CreateDevice
    // passes the filled sizes back to its caller.
    if (params.BackBufferWidth == 0) params.BackBufferWidth = uint32_t(std::max(rc.right, 1));
    if (params.BackBufferHeight == 0) params.BackBufferHeight = uint32_t(std::max(rc.bottom, 1));
    params.DeviceWindow = window;

    // The probe's context serves the device when the window takes it (every
    // window here is made with the same pixel format): making a second
    // context would cost as much again.
    SDL_GLContext ctx = nullptr;
    ContextInfo info;
    // The order of the tests matters: the window is touched only when both a context and its info
    // came along. If the window refuses the spare, it is deleted below and a new context is made
    // and queried.
    if (spare && spareInfo && SDL_GL_MakeCurrent(sw, spare) == 0) {
        ctx = spare;
        info = *spareInfo;
    } else {
        dropSpare();
        std::string error;
        ctx = CreateContext(sw, &error);
        if (!ctx) {
            GfxSetLastError(error);
            return GfxResult::NotAvailable;
        }
        info = QueryContext();
    }
    // Checked while no device object exists yet, so the context is deleted directly. From the
    // constructor call on, the device owns it and its destructor does that.
    if (params.BackBufferWidth > info.caps.MaxTextureWidth || params.BackBufferHeight > info.caps.MaxTextureHeight) {
        SDL_GL_DeleteContext(ctx);
        GfxSetLastError("OpenGL device: back buffer larger than the driver allows");
        return GfxResult::InvalidCall;
    }
    auto* d = new GLGfxDevice(params);
    d->m_window = sw;
    d->m_context = ctx;
    d->m_info = info;
    // Either the option or the missing extension sends DXT textures through the decoder in
    // BackendUploadTexture.
    d->m_cpuS3tc = options.forceCpuS3tc || !info.s3tc;

    GLsizei w = GLsizei(params.BackBufferWidth), h = GLsizei(params.BackBufferHeight);
    // A core profile context draws nothing without a vertex array bound, so one is made and bound
    // before any other setup.
    gl::GenVertexArrays(1, &d->m_vao);
    gl::BindVertexArray(d->m_vao);
    gl::GenBuffers(1, &d->m_upVbo);
    gl::GenSamplers(GLsizei(kGfxMaxStages), d->m_samplers);
    gl::GenRenderbuffers(1, &d->m_backColor);
    gl::BindRenderbuffer(GL_RENDERBUFFER, d->m_backColor);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::GenFramebuffers(1, &d->m_backFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, d->m_backFbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->m_backColor);
    // Depth and stencil share one renderbuffer, attached to both points at once. FramebufferOf
    // later attaches the same buffer to texture targets that fit in it.
    if (params.EnableAutoDepthStencil) {
        gl::GenRenderbuffers(1, &d->m_depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, d->m_depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->m_depth);
    }
    // Storage or format trouble shows up here as an incomplete framebuffer. Deleting the device
    // runs the destructor, which frees whatever was made so far along with the context.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        delete d;
        GfxSetLastError("OpenGL device: the back buffer cannot be made");
        return GfxResult::OutOfVideoMemory;
    }
    // Clip depth becomes 0..1, the range the device's projections use, instead of GL's -1..1. The
    // origin stays at the lower left, because the picture is turned over only when it is
    // presented.
    if (info.clipControl) gl::ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // With an alignment of 1, GL expects no padding between uploaded rows. On the pack side 4
    // changes nothing for the 4-byte BGRA pixels read back here.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Without this GL ignores the point size a vertex shader writes and draws with its fixed one.
    gl::Enable(GL_PROGRAM_POINT_SIZE);
    // Point sprites count their v from the top, as the rows here do.
    gl::PointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    // The CullMode mapping in ApplyRaster depends on this winding; changing one without the other
    // would cull the wrong side.
    gl::FrontFace(GL_CCW);
    // Any interval other than Immediate waits for one screen refresh per swap.
    SDL_GL_SetSwapInterval(params.PresentationInterval == GfxPresentInterval::Immediate ? 0 : 1);
    // Takes up an error left by the setup, so that a later GetError check, as in
    // BackendUploadTexture or BackendReadPixels, does not blame its own call for it.
    gl::GetError();
    d->InitializeDefaults(info.caps);
    *out = d;
    return GfxResult::Ok;
}

GLGfxDevice::~GLGfxDevice() {
    if (!m_context) return;
    // MakeCurrent fails here once the window is dead. GL names can be deleted only in a current
    // context, so on this path the caches just forget theirs, and deleting the context frees the
    // objects.
    if (!MakeCurrent()) {
        // Without its window the context cannot be made current; its objects go with it.
        DetachAllResources();
        m_programs.Abandon();
        m_effectSamplers.Abandon();
        SDL_GL_DeleteContext(m_context);
        return;
    }
    // A running query is ended before the resources are detached, so that neither GL nor
    // m_activeQuery still refers to it while its name is deleted.
    if (m_activeQuery) {
        gl::EndQuery(GL_SAMPLES_PASSED);
        m_activeQuery = nullptr;
    }
    // Resources, programs and samplers have to go while the context is still current, because
    // their GL names mean nothing outside it. The device's own objects follow, and the context
    // comes last.
    DetachAllResources();
    m_programs.Clear();
    m_effectSamplers.Release();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_backFbo) gl::DeleteFramebuffers(1, &m_backFbo);
    if (m_backColor) gl::DeleteRenderbuffers(1, &m_backColor);
    if (m_depth) gl::DeleteRenderbuffers(1, &m_depth);
    if (m_upVbo) gl::DeleteBuffers(1, &m_upVbo);
    gl::DeleteSamplers(GLsizei(kGfxMaxStages), m_samplers);
    if (m_vao) gl::DeleteVertexArrays(1, &m_vao);
    // The context is detached from the thread before it is deleted, so it does not stay current on
    // the window.
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
}

GLuint GLGfxDevice::FramebufferOf(GfxSurface& s, bool* hasDepth) {
    // The back buffer has its framebuffer from Create; any other surface is a level of a texture
    // and gets its own below.
    if (s.GetRole() == GfxSurface::Role::BackBuffer) {
        if (hasDepth) *hasDepth = m_depth != 0;
        return m_backFbo;
    }
    GfxBaseTexture* t = s.Container();
    if (!t) return 0;
    // The framebuffer is made once per surface. Its name is kept in m_backend.name, and
    // BackendReleaseResource deletes it with the surface. Making it binds it and uses texture unit
    // 0, so callers bind the framebuffer they need after this call, not before.
    if (!s.m_backend.name) {
        gl::ActiveTexture(GL_TEXTURE0);
        // The level needs storage before it is attached, since a framebuffer with an image of no
        // size is incomplete. A texture that was never uploaded gets its storage here.
        GLEnsureTextureStorage(*t);
        GLuint fbo = 0;
        gl::GenFramebuffers(1, &fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FaceTarget(*t, s.Face()), t->m_backend.name,
                                 GLint(s.Level()));
        // The depth buffer is shared with targets that fit inside it, which
        // the renderer's targets rely on.
        bool depth = m_depth && s.Width() <= m_present.BackBufferWidth && s.Height() <= m_present.BackBufferHeight;
        // With a 1024x768 back buffer a 512x512 target gets the shared depth buffer, while a
        // 2048x512 one does not and is drawn with the depth test off. Because the buffer is
        // shared, drawing into the target overwrites depth values of the back buffer.
        if (depth) gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        s.m_backend.name = fbo;
        // For surfaces aux records whether depth was attached, so later calls can answer hasDepth
        // without asking GL.
        s.m_backend.aux = depth ? 1 : 0;
    }
    if (hasDepth) *hasDepth = s.m_backend.aux != 0;
    return s.m_backend.name;
}

// ---- resources --------------------------------------------------------------------------

void GLGfxDevice::UpdateMaxLevel(GfxBaseTexture& t) {
    // With three levels filled from the top, levels 0 to 2 may be sampled, so maxLevel is 2. With
    // none filled it stays 0, because GL needs some last level.
    uint32_t filled = t.FilledLevelCount();
    uint32_t maxLevel = filled ? filled - 1 : 0;
    // aux2 holds the last level set plus one, so 0 can mean "never set". For maxLevel 2 it is 3,
    // and another upload that changes nothing skips the GL call. The texture is bound on whichever
    // unit is active.
    if (t.m_backend.aux2 == maxLevel + 1) return;
    GLenum target = t.IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    gl::BindTexture(target, t.m_backend.name);
    gl::TexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(maxLevel));
    t.m_backend.aux2 = maxLevel + 1;
}

void GLGfxDevice::BackendCreateTexture(GfxBaseTexture& t) {
    if (!MakeCurrent()) return;
    GLenum target = t.IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::GenTextures(1, &t.m_backend.name);
    gl::BindTexture(target, t.m_backend.name);
    // A new texture samples level 0 only. GL's default last level is far higher, and a texture
    // whose lower levels are missing would count as incomplete and not be sampled properly;
    // UpdateMaxLevel raises the limit as levels arrive.
    gl::TexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    gl::TexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    // Must agree with the limit just set: last level 0, plus one.
    t.m_backend.aux2 = 1;
    // The fourth byte of this format carries no alpha, so sampling is told to return 1 whatever
    // the byte holds.
    if (t.GetFormat() == GfxFormat::X8R8G8B8) gl::TexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Storage comes with the first upload of each level (compressed
    // formats) or the first use (GLEnsureTextureStorage).
    t.m_backend.aux = Compressed(t) ? 1 : 0;
}

// Gives a texture RGBA8 storage for every face and level, once. aux marks storage as settled;
// compressed textures start with it set, so they never come past this line. It binds the texture
// on the active unit only when it does the work, which is why callers choose the unit first and
// bind again afterwards.
void GLEnsureTextureStorage(GfxBaseTexture& t) {
    if (t.m_backend.aux || !t.m_backend.name) return;
    t.m_backend.aux = 1;
    gl::BindTexture(t.IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, t.m_backend.name);
    // All levels are sized at once, with undefined contents, so that later uploads can use
    // TexSubImage2D, which needs an existing image.
    for (uint32_t f = 0; f < t.FaceCount(); ++f)
        for (uint32_t l = 0; l < t.GetLevelCount(); ++l)
            gl::TexImage2D(FaceTarget(t, f), GLint(l), GL_RGBA8, GLsizei(t.LevelWidth(l)), GLsizei(t.LevelHeight(l)), 0,
                           GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

void GLGfxDevice::BackendUploadTexture(GfxBaseTexture& t, uint32_t face, uint32_t level, const GfxRect& rect) {
    const auto& data = t.LevelData(face, level);
    // A level whose system copy has been dropped has no data here, and there is nothing to upload.
    if (data.empty() || !t.m_backend.name || !MakeCurrent()) return;
    GLenum target = t.IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    gl::ActiveTexture(GL_TEXTURE0);
    GLEnsureTextureStorage(t);
    gl::BindTexture(target, t.m_backend.name);
    GLsizei w = GLsizei(t.LevelWidth(level)), h = GLsizei(t.LevelHeight(level));
    if (Compressed(t)) {
        // The caller's test has already limited the format to the compressed ones, so whatever is
        // neither DXT1 nor DXT3 is taken as DXT5. The rectangle is not used on this path: the
        // whole level is sent and its storage made anew.
        GLenum fmt = t.GetFormat() == GfxFormat::DXT1 ? kDxt1 : t.GetFormat() == GfxFormat::DXT3 ? kDxt3 : kDxt5;
        gl::CompressedTexImage2D(FaceTarget(t, face), GLint(level), fmt, w, h, 0, GLsizei(data.size()), data.data());
    } else if (GfxIsCompressed(t.GetFormat())) {
        // The decoder also works on the whole level, whatever part was locked, and its result goes
        // into the RGBA8 storage made above. If decoding fails, the GL texture keeps its earlier
        // contents and its level limit.
        std::vector<uint8_t> bgra;
        if (!GfxDecodeS3tc(t.GetFormat(), data.data(), data.size(), uint32_t(w), uint32_t(h), &bgra)) return;
        gl::TexSubImage2D(FaceTarget(t, face), GLint(level), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    } else {
        // Only the locked rectangle (a glyph cell of a large cache, say) goes up.
        gl::PixelStorei(GL_UNPACK_ROW_LENGTH, w);
        // Finds the first pixel of the rectangle in the full-width system copy. In a level 256
        // wide, a rectangle at left 32, top 16 starts at (16 * 256 + 32) * 4 = byte 16512, and the
        // row length set above makes GL step by 256 pixels per row.
        const uint8_t* first = data.data() + (size_t(rect.top) * size_t(w) + size_t(rect.left)) * 4;
        gl::TexSubImage2D(FaceTarget(t, face), GLint(level), rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, GL_BGRA, GL_UNSIGNED_BYTE, first);
        // Row length is context state. Left at w, it would make the next upload, such as a tightly
        // packed decoded level, read its rows from the wrong places.
        gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    UpdateMaxLevel(t);
    // The driver keeps its own copy of what went up. A whole level of a
    // managed texture that the device stores as given (not decoded here)
    // needs no second one: it is read back if it is ever locked again.
    // Dynamic textures (written again and again) and system-memory ones
    // keep theirs.
    bool whole = rect.left == 0 && rect.top == 0 && rect.right == w && rect.bottom == h;
    // False only for DXT levels decoded here: GL then holds RGBA8 pixels, from which the original
    // blocks cannot be had back, so the system copy must stay.
    bool storedAsGiven = Compressed(t) || !GfxIsCompressed(t.GetFormat());
    // GetError comes last, so it runs only when the copy could otherwise be dropped. Any pending
    // error keeps the copy, since the driver may not hold the level then. Dropping it relies on
    // BackendReadTexels to bring the bytes back.
    if (whole && storedAsGiven && t.GetPool() == GfxPool::Managed && !(t.GetUsage() & GfxUsage::Dynamic) &&
        gl::GetError() == GL_NO_ERROR)
        DropTexelsAfterUpload(t, face, level);
}

void GLGfxDevice::BackendReadTexels(GfxBaseTexture& t, uint32_t face, uint32_t level, uint8_t* out, size_t size) {
    if (!t.m_backend.name || !MakeCurrent()) return;
    GLenum target = t.IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    gl::ActiveTexture(GL_TEXTURE0);
    GLEnsureTextureStorage(t);
    gl::BindTexture(target, t.m_backend.name);
    if (Compressed(t)) {
        // The driver's own size for the level is compared with the caller's buffer first, because
        // GetCompressedTexImage writes the full image and takes no limit. If it does not fit, out
        // is left untouched.
        GLint stored = 0;
        gl::GetTexLevelParameteriv(FaceTarget(t, face), GLint(level), GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &stored);
        if (stored > 0 && size_t(stored) <= size) gl::GetCompressedTexImage(FaceTarget(t, face), GLint(level), out);
    } else {
        // Reads 4 bytes per pixel in the order they were uploaded. Levels decoded from DXT never
        // give up their system copy, so no caller has to get blocks back from here on their
        // account.
        gl::GetTexImage(FaceTarget(t, face), GLint(level), GL_BGRA, GL_UNSIGNED_BYTE, out);
    }
}

void GLGfxDevice::BackendCreateBuffer(GfxBuffer& b) {
    if (!MakeCurrent()) return;
    gl::GenBuffers(1, &b.m_backend.name);
    // Index buffers are filled through this target too. The element array binding is part of the
    // bound vertex array, so using it for uploads would change drawing state.
    gl::BindBuffer(GL_ARRAY_BUFFER, b.m_backend.name);
    GLenum usage = (b.GetUsage() & GfxUsage::Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.GetLength()), b.Data(), usage);
}

void GLGfxDevice::BackendUploadBuffer(GfxBuffer& b, uint32_t offset, uint32_t size, bool discard) {
    if (!b.m_backend.name || !MakeCurrent()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, b.m_backend.name);
    if (discard) {
        // A fresh store (the old one may still be drawn from); the whole
        // system copy goes up, so nothing outside the lock turns undefined.
        GLenum usage = (b.GetUsage() & GfxUsage::Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.GetLength()), b.Data(), usage);
    } else {
        // Only the locked bytes are replaced; GL keeps the rest of the store, and offset plus size
        // must lie within the length given at creation.
        gl::BufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(size), b.Data() + offset);
    }
}

void GLGfxDevice::BackendCreateQuery(GfxQuery& q) {
    if (!MakeCurrent()) return;
    gl::GenQueries(1, &q.m_backend.name);
}

GfxResult GLGfxDevice::BackendIssueQuery(GfxQuery& q, uint32_t flags) {
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    if (flags & GfxIssue::Begin) {
        // Trace: Begin A, Begin B, End A, End B. A is stopped when B begins, End A finds B active
        // and marks A as counting nothing, and End B closes B normally.
        if (m_activeQuery) gl::EndQuery(GL_SAMPLES_PASSED);  // one counting query at a time
        gl::BeginQuery(GL_SAMPLES_PASSED, q.m_backend.name);
        m_activeQuery = &q;
        q.m_backend.aux = 0;
    } else if (flags & GfxIssue::End) {
        // Only the active query may end the GL query; otherwise a stray End would cut off another
        // one's count.
        if (m_activeQuery == &q) {
            gl::EndQuery(GL_SAMPLES_PASSED);
            m_activeQuery = nullptr;
            q.m_backend.aux = 0;
        } else {
            q.m_backend.aux = 1;  // ended without a begin: counts nothing
        }
    }
    return GfxResult::Ok;
}

GfxResult GLGfxDevice::BackendQueryData(GfxQuery& q, uint32_t* samples, uint32_t flags) {
    // No GL result is asked for here, because a query ended without a begin has none to give.
    if (q.m_backend.aux == 1) {
        *samples = 0;
        return GfxResult::Ok;
    }
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    GLuint available = 0;
    gl::GetQueryObjectuiv(q.m_backend.name, GL_QUERY_RESULT_AVAILABLE, &available);
    // The result is fetched only once it is ready, since asking earlier would make the CPU wait
    // for the GPU. False tells the caller to ask again.
    if (!available) {
        // Commands may still sit in the driver's queue; without a flush a caller that only polls
        // could wait for a count that was never submitted.
        if (flags & GfxGetData::Flush) gl::Flush();
        return GfxResult::False;
    }
    GLuint n = 0;
    gl::GetQueryObjectuiv(q.m_backend.name, GL_QUERY_RESULT, &n);
    *samples = n;
    return GfxResult::Ok;
}

void GLGfxDevice::BackendReleaseResource(GfxResource& r) {
    // Without a current context the names cannot be deleted. They are forgotten here and go when
    // the context does.
    if (!MakeCurrent()) {
        r.m_backend = GfxBackendData{};
        return;
    }
    GLuint name = r.m_backend.name;
    switch (r.Kind()) {
        case GfxResourceKind::Texture:
        case GfxResourceKind::CubeTexture:
            if (name) gl::DeleteTextures(1, &name);
            break;
        case GfxResourceKind::Surface:
            // A surface's name is the framebuffer FramebufferOf made for it, not an image; the
            // texture behind it is released separately.
            if (name) gl::DeleteFramebuffers(1, &name);
            break;
        case GfxResourceKind::VertexBuffer:
        case GfxResourceKind::IndexBuffer:
            if (name) gl::DeleteBuffers(1, &name);
            break;
        case GfxResourceKind::Effect: GLReleaseEffect(static_cast<GfxEffect&>(r)); break;
        case GfxResourceKind::Query:
            // Ended and cleared before deletion, or m_activeQuery would point at a destroyed
            // object and the next Begin would compare against it.
            if (m_activeQuery == &r) {
                gl::EndQuery(GL_SAMPLES_PASSED);
                m_activeQuery = nullptr;
            }
            if (name) gl::DeleteQueries(1, &name);
            break;
        default: break;
    }
    // With the name back at 0, later uploads to this resource return early instead of using a
    // deleted GL name.
    r.m_backend = GfxBackendData{};
}

// ---- frame ----------------------------------------------------------------------------

GfxResult GLGfxDevice::BackendClear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                                    uint32_t stencil) {
    if (!m_state.renderTarget) return GfxResult::InvalidCall;
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    bool hasDepth = false;
    GLuint fbo = FramebufferOf(*m_state.renderTarget, &hasDepth);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLbitfield bits = 0;
    if (flags & GfxClear::Target) {
        float c[4];
        ColorToFloats(color, c);
        gl::ClearColor(c[0], c[1], c[2], c[3]);
        // A GL clear obeys the write masks, so those left by the last draw are opened first.
        // ApplyRaster sets the colour and depth masks again for each draw.
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // Depth and stencil flags are quietly skipped for a target without a depth buffer. If nothing
    // else was asked for, the call ends with Ok before touching the scissor.
    if (hasDepth && (flags & GfxClear::ZBuffer)) {
        gl::ClearDepth(std::clamp(z, 0.0f, 1.0f));
        gl::DepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (hasDepth && (flags & GfxClear::Stencil)) {
        gl::ClearStencil(GLint(stencil));
        gl::StencilMask(0xFF);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (!bits) return GfxResult::Ok;
    const GfxViewport& vp = m_state.viewport;
    // Clears are confined to the viewport, as left, top, right and bottom edges. The rows need no
    // flipping, because targets keep their top row first.
    GfxRect whole{int32_t(vp.X), int32_t(vp.Y), int32_t(vp.X + vp.Width), int32_t(vp.Y + vp.Height)};
    gl::Enable(GL_SCISSOR_TEST);
    // GL clears ignore the viewport but obey the scissor, so each rectangle is cut to the viewport
    // and set as scissor. With a viewport 640 wide, a rectangle from 600 to 700 clears 600 to 640.
    auto clearRect = [&](GfxRect r) {
        r.left = std::max(r.left, whole.left);
        r.top = std::max(r.top, whole.top);
        r.right = std::min(r.right, whole.right);
        r.bottom = std::min(r.bottom, whole.bottom);
        // A rectangle wholly outside the viewport ends up empty or inverted; a negative scissor
        // size would be a GL error and leave the previous box in use.
        if (r.left >= r.right || r.top >= r.bottom) return;
        gl::Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        gl::Clear(bits);
    };
    // No rectangles means the whole viewport; the loop below then runs zero times.
    if (rectCount == 0) clearRect(whole);
    for (uint32_t i = 0; i < rectCount; ++i) clearRect(rects[i]);
    // Drawing never sets the scissor, so if it stayed on, it would cut the following draws to the
    // last rectangle.
    gl::Disable(GL_SCISSOR_TEST);
    return GfxResult::Ok;
}

GfxResult GLGfxDevice::BackendPresent() {
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    int dw = 0, dh = 0;
    // The drawable size is in pixels, which on high-density displays can exceed the window's own
    // units, and the blit needs pixels.
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    GLint w = GLint(m_present.BackBufferWidth), h = GLint(m_present.BackBufferHeight);
    // Blits obey the scissor as well, so it is turned off to copy the whole picture.
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
    // Framebuffer 0 is the window's. In the blit below the target's vertical edges are given as dh
    // to 0, which turns the picture over; it is filtered only when the sizes differ.
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Row 0 of the back buffer is the top of the picture; the window's is the bottom.
    gl::BlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, (w == dw && h == dh) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(m_window);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
    return GfxResult::Ok;
}

GfxResult GLGfxDevice::BackendPresentSwapChain(GfxSurface& backBuffer, Window* window) {
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    if (!Window::IsLive(window)) return GfxResult::InvalidCall;
    // Looked up while the context is still current on the device's own window, since the
    // framebuffer may have to be made first.
    const GLuint from = FramebufferOf(backBuffer, nullptr);
    if (!from) return GfxResult::InvalidCall;
    // The same context draws into the other window's default framebuffer,
    // then returns to the device's window.
    auto* other = static_cast<SDL_Window*>(window->NativeHandle());
    // Framebuffer objects are not shared between contexts, so the device's own context is moved to
    // the other window instead of giving that window one of its own.
    if (SDL_GL_MakeCurrent(other, m_context) != 0) {
        SDL_GL_MakeCurrent(m_window, m_context);
        return GfxResult::InvalidCall;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(other, &dw, &dh);
    const GLint w = GLint(backBuffer.Width()), h = GLint(backBuffer.Height());
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, (w == dw && h == dh) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(other);
    // Needed on every way out after the switch: MakeCurrent compares only contexts and would not
    // notice that later frames go to the wrong window.
    SDL_GL_MakeCurrent(m_window, m_context);
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
    return GfxResult::Ok;
}

GfxResult GLGfxDevice::BackendStretchRect(GfxSurface& src, const GfxRect& sr, GfxSurface& dst, const GfxRect& dr,
                                          uint32_t filter) {
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    // Both framebuffers are looked up before either is bound, because making one changes the
    // binding.
    GLuint from = FramebufferOf(src, nullptr), to = FramebufferOf(dst, nullptr);
    if (!from || !to) return GfxResult::InvalidCall;
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl::BlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                        GL_COLOR_BUFFER_BIT, filter == GfxFilter::Linear ? GL_LINEAR : GL_NEAREST);
    // No surface stays bound after the copy; BackendClear and BackendDraw each bind their target
    // themselves.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return GfxResult::Ok;
}

GfxResult GLGfxDevice::BackendReadPixels(GfxSurface& surface, std::vector<uint32_t>& argb) {
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    GLuint fbo = FramebufferOf(surface, nullptr);
    if (!fbo) return GfxResult::InvalidCall;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // argb is not resized here, so it must already hold width times height words when the call is
    // made. Rows arrive top first and need no flipping.
    gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    // Bytes B, G, R, A are the little-endian A8R8G8B8 word.
    gl::ReadPixels(0, 0, GLsizei(surface.Width()), GLsizei(surface.Height()), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The GL back buffer has an alpha channel even when the device's format has none, so alpha is
    // forced to opaque: 0x00102030 becomes 0xFF102030.
    if (surface.GetRole() == GfxSurface::Role::BackBuffer && m_present.BackBufferFormat != GfxFormat::A8R8G8B8)
        for (auto& p : argb) p |= 0xFF000000u;
    return gl::GetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::Fail;
}

void GLGfxDevice::BackendSetGammaRamp(const GfxGammaRamp& ramp) {
    if (Window::IsLive(m_present.DeviceWindow)) m_present.DeviceWindow->SetGammaRamp(ramp);
}

// ---- drawing --------------------------------------------------------------------------

void GLGfxDevice::ApplyRaster(const GfxVertexLayout& layout, bool hasDepth) {
    // Raster state is sent in full for each draw and nothing is remembered between draws, so it
    // does not matter what a clear or an effect left behind.
    const GfxDeviceState& s = m_state;
    // With the test disabled GL does not write depth either, whatever the mask set below says.
    // That suits a target without a depth buffer.
    if (hasDepth && s.Render(GfxRenderState::ZEnable)) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(CompareFunc(s.Render(GfxRenderState::ZFunc)));
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::DepthMask(s.Render(GfxRenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);

    // Rows run top-down here, so the device's clockwise faces are GL's
    // counter-clockwise (front) ones: its default of culling counter-clockwise
    // faces is culling GL's back faces.
    switch (s.Render(GfxRenderState::CullMode)) {
        case GfxCull::CW:
            gl::Enable(GL_CULL_FACE);
            gl::CullFace(GL_FRONT);
            break;
        case GfxCull::CCW:
            gl::Enable(GL_CULL_FACE);
            gl::CullFace(GL_BACK);
            break;
        default: gl::Disable(GL_CULL_FACE); break;
    }
    uint32_t fill = s.Render(GfxRenderState::FillMode);
    gl::PolygonMode(GL_FRONT_AND_BACK, fill == GfxFill::Point ? GL_POINT : fill == GfxFill::Wireframe ? GL_LINE : GL_FILL);

    if (s.Render(GfxRenderState::AlphaBlendEnable)) {
        gl::Enable(GL_BLEND);
        uint32_t src = s.Render(GfxRenderState::SrcBlend), dst = s.Render(GfxRenderState::DestBlend);
        uint32_t srcA = src, dstA = dst;
        uint32_t op = s.Render(GfxRenderState::BlendOp), opA = op;
        // Without the separate flag alpha uses the colour's factors and equation, which is why
        // these variables start as copies.
        if (s.Render(GfxRenderState::SeparateAlphaBlendEnable)) {
            srcA = s.Render(GfxRenderState::SrcBlendAlpha);
            dstA = s.Render(GfxRenderState::DestBlendAlpha);
            opA = s.Render(GfxRenderState::BlendOpAlpha);
        }
        gl::BlendFuncSeparate(BlendFactor(src), BlendFactor(dst), BlendFactor(srcA), BlendFactor(dstA));
        gl::BlendEquationSeparate(BlendEquation(op), BlendEquation(opA));
    } else {
        gl::Disable(GL_BLEND);
    }
    // The mask holds one bit per channel, and a cleared bit leaves that channel of the target
    // unchanged.
    uint32_t mask = s.Render(GfxRenderState::ColorWriteEnable);
    gl::ColorMask((mask & GfxColorWrite::Red) != 0, (mask & GfxColorWrite::Green) != 0, (mask & GfxColorWrite::Blue) != 0,
                  (mask & GfxColorWrite::Alpha) != 0);

    // Both states hold the bits of a float. A bias of 0.00001 becomes 0.00001 * 16777216, about
    // 168 depth steps, while the slope factor is passed on as it is.
    float bias = s.RenderFloat(GfxRenderState::DepthBias), slope = s.RenderFloat(GfxRenderState::SlopeScaleDepthBias);
    if (bias != 0.0f || slope != 0.0f) {
        // GL has one switch for each polygon mode, and all three are set so that the bias also
        // holds for wireframe and point fill.
        gl::Enable(GL_POLYGON_OFFSET_FILL);
        gl::Enable(GL_POLYGON_OFFSET_LINE);
        gl::Enable(GL_POLYGON_OFFSET_POINT);
        // The bias is in units of the 0..1 depth range; GL counts steps of the 24-bit buffer.
        gl::PolygonOffset(slope, bias * 16777216.0f);
    } else {
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        gl::Disable(GL_POLYGON_OFFSET_LINE);
        gl::Disable(GL_POLYGON_OFFSET_POINT);
    }
    // Pretransformed vertices are already in screen space, so no clip plane applies to them.
    // Planes that are not wanted are switched off in the loop, since an earlier draw may have
    // enabled them.
    uint32_t planes = layout.pretransformed ? 0 : s.Render(GfxRenderState::ClipPlaneEnable);
    for (uint32_t i = 0; i < kGfxMaxClipPlanes; ++i) {
        if (planes & (1u << i)) gl::Enable(GL_CLIP_DISTANCE0 + i);
        else gl::Disable(GL_CLIP_DISTANCE0 + i);
    }
}

void GLGfxDevice::ApplySampler(uint32_t i) {
    // The stage's sampler state as raw 32-bit words, indexed by GfxSamplerState; some of them hold
    // float bits. Unlike the raster state, it is compared with what was last sent and skipped when
    // equal.
    const uint32_t* v = m_state.sampler[i];
    if (m_samplerValid[i] && std::memcmp(v, m_samplerApplied[i], sizeof(m_samplerApplied[i])) == 0) return;
    GLuint smp = m_samplers[i];
    auto wrap = [&](uint32_t a) -> GLint {
        switch (a) {
            case GfxAddress::Mirror: return GL_MIRRORED_REPEAT;
            case GfxAddress::Clamp: return GL_CLAMP_TO_EDGE;
            case GfxAddress::Border: return GL_CLAMP_TO_BORDER;
            // Without mirror-clamp support the nearest mode is used: coordinates from 0 to 1 look
            // the same, and only the mirrored part from -1 to 0 is lost.
            case GfxAddress::MirrorOnce: return m_info.mirrorClamp ? GLint(kMirrorClampToEdge) : GL_CLAMP_TO_EDGE;
            default: return GL_REPEAT;
        }
    };
    gl::SamplerParameteri(smp, GL_TEXTURE_WRAP_S, wrap(v[uint32_t(GfxSamplerState::AddressU)]));
    gl::SamplerParameteri(smp, GL_TEXTURE_WRAP_T, wrap(v[uint32_t(GfxSamplerState::AddressV)]));
    gl::SamplerParameteri(smp, GL_TEXTURE_WRAP_R, wrap(v[uint32_t(GfxSamplerState::AddressW)]));
    float border[4];
    ColorToFloats(v[uint32_t(GfxSamplerState::BorderColor)], border);
    gl::SamplerParameterfv(smp, GL_TEXTURE_BORDER_COLOR, border);
    uint32_t mag = v[uint32_t(GfxSamplerState::MagFilter)], min = v[uint32_t(GfxSamplerState::MinFilter)],
             mip = v[uint32_t(GfxSamplerState::MipFilter)];
    // Any filter numbered from Linear upwards is treated as linear, because GL's sampler has no
    // separate anisotropic filter; the degree is set further down.
    gl::SamplerParameteri(smp, GL_TEXTURE_MAG_FILTER, mag >= GfxFilter::Linear ? GL_LINEAR : GL_NEAREST);
    bool linear = min >= GfxFilter::Linear;
    GLint minFilter;
    // The device keeps the filters within a level and between levels apart, while GL joins them in
    // one enum. A linear min filter with a point mip filter gives GL_LINEAR_MIPMAP_NEAREST, and no
    // mip filter keeps sampling at the base level.
    if (mip == GfxFilter::None) minFilter = linear ? GL_LINEAR : GL_NEAREST;
    else if (mip == GfxFilter::Point) minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    gl::SamplerParameteri(smp, GL_TEXTURE_MIN_FILTER, minFilter);
    if (m_info.anisotropy) {
        // Written even when neither filter is anisotropic: a sampler that had a higher degree
        // before must be set back to 1.
        float a = 1.0f;
        if (mag == GfxFilter::Anisotropic || min == GfxFilter::Anisotropic)
            a = std::clamp(float(v[uint32_t(GfxSamplerState::MaxAnisotropy)]), 1.0f, m_info.maxAnisotropy);
        gl::SamplerParameterf(smp, kMaxAnisotropy, a);
    }
    gl::SamplerParameterf(smp, GL_TEXTURE_LOD_BIAS, GfxBitsFloat(v[uint32_t(GfxSamplerState::MipMapLodBias)]));
    // The state names the most detailed level allowed, so it is GL's smallest level of detail: a
    // value of 2 keeps levels 0 and 1 from being used.
    gl::SamplerParameterf(smp, GL_TEXTURE_MIN_LOD, float(v[uint32_t(GfxSamplerState::MaxMipLevel)]));
    // Recorded only after all parameters are sent, so a match in the test at the top means the
    // sampler object really holds these values.
    std::memcpy(m_samplerApplied[i], v, sizeof(m_samplerApplied[i]));
    m_samplerValid[i] = true;
}

void GLGfxDevice::SetUniforms(const GLFFProgram& p, const uint8_t* enabledLights, uint32_t lightCount) {
    const GfxDeviceState& s = m_state;
    // Vectors are rows here, so world comes before view in the product. GL reads the same 16
    // floats as columns and the shader multiplies from the other side, which is why no matrix is
    // sent with the transpose flag.
    GfxMatrix wv = GfxMultiply(s.world, s.view);
    // A location of -1 means that the linked program does not use the uniform, and the work of
    // computing it is skipped.
    if (p.uWorldView >= 0) gl::UniformMatrix4fv(p.uWorldView, 1, GL_FALSE, &wv.m[0][0]);
    if (p.uProj >= 0) gl::UniformMatrix4fv(p.uProj, 1, GL_FALSE, &s.projection.m[0][0]);
    if (p.uWorld >= 0) gl::UniformMatrix4fv(p.uWorld, 1, GL_FALSE, &s.world.m[0][0]);
    if (p.uNormalMat >= 0) {
        // Normals go through the inverse transpose of the world-view rotation part.
        GfxMatrix m3 = wv, inv;
        // Translation must not affect normals, and clearing the fourth row and column leaves an
        // affine matrix whose inverse is that of its 3x3 part.
        m3.m[3][0] = m3.m[3][1] = m3.m[3][2] = 0.0f;
        m3.m[0][3] = m3.m[1][3] = m3.m[2][3] = 0.0f;
        m3.m[3][3] = 1.0f;
        // A world matrix that flattens an axis, such as a scale of 0, has no inverse; identity
        // keeps the normals finite.
        if (!GfxInverse(m3, &inv)) inv = GfxMatrix::Identity();
        float n[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) n[r * 3 + c] = inv.m[c][r];  // transposed, row-major for GL's column read
        gl::UniformMatrix3fv(p.uNormalMat, 1, GL_FALSE, n);
    }
    // Sends the matrices of all stages in one call, which needs s.texture to lie contiguous in
    // memory.
    if (p.uTexMat >= 0) gl::UniformMatrix4fv(p.uTexMat, GLsizei(kGfxMaxStages), GL_FALSE, &s.texture[0].m[0][0]);
    const GfxViewport& vp = s.viewport;
    if (p.uViewport >= 0) gl::Uniform4f(p.uViewport, float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height));
    // Clip space is 2 wide across the viewport, so 1 / width is half a pixel: at a width of 800 a
    // pixel measures 2/800 and the shift is 1/800.
    if (p.uHalfPixel >= 0) gl::Uniform4f(p.uHalfPixel, 1.0f / float(vp.Width), 1.0f / float(vp.Height), 0, 0);

    // The diffuse uniform stands for the whole group: a program without it gets none of the light
    // arrays.
    if (lightCount && p.uLightDiffuse >= 0) {
        // Room for eight lights: 32 floats make eight vec4 and 24 make eight vec3. lightCount must
        // not exceed that, and raising kGfxMaxLights means enlarging these arrays.
        float dif[32], spe[32], amb[32], pos[24], dir[24], att[32], spot[32];
        for (uint32_t j = 0; j < lightCount; ++j) {
            // The shader sees the enabled lights packed together: if only lights 2 and 5 are on,
            // slot 0 takes light 2 and slot 1 light 5.
            const GfxLight& l = s.lights[enabledLights[j]];
            const GfxMatrix& v = s.view;
            auto col = [&](float* out, const GfxColorValue& c) {
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
                out[3] = c.a;
            };
            col(dif + j * 4, l.Diffuse);
            col(spe + j * 4, l.Specular);
            col(amb + j * 4, l.Ambient);
            // Lights are handed over in view space, matching the world-view matrix used for
            // vertices. A position is a point and so adds the view's translation row; the
            // direction below leaves it out.
            const GfxVector3& P = l.Position;
            for (int c = 0; c < 3; ++c)
                pos[j * 3 + c] = P.x * v.m[0][c] + P.y * v.m[1][c] + P.z * v.m[2][c] + v.m[3][c];
            const GfxVector3& D = l.Direction;
            float d[3];
            for (int c = 0; c < 3; ++c) d[c] = D.x * v.m[0][c] + D.y * v.m[1][c] + D.z * v.m[2][c];
            float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // A direction of zero length cannot be normalised and becomes (0, 0, 1), so that no
            // NaN reaches the shader.
            for (int c = 0; c < 3; ++c) dir[j * 3 + c] = len > 0 ? d[c] / len : (c == 2 ? 1.0f : 0.0f);
            att[j * 4 + 0] = l.Attenuation0;
            att[j * 4 + 1] = l.Attenuation1;
            att[j * 4 + 2] = l.Attenuation2;
            att[j * 4 + 3] = l.Range;
            // Theta and Phi are full cone angles, so half of each is used. The shader can then
            // compare cosines: a Phi of 90 degrees, for example, gives cos 45, about 0.707.
            spot[j * 4 + 0] = std::cos(l.Theta * 0.5f);
            spot[j * 4 + 1] = std::cos(l.Phi * 0.5f);
            spot[j * 4 + 2] = l.Falloff;
            spot[j * 4 + 3] = 0.0f;
        }
        GLsizei n = GLsizei(lightCount);
        gl::Uniform4fv(p.uLightDiffuse, n, dif);
        if (p.uLightSpecular >= 0) gl::Uniform4fv(p.uLightSpecular, n, spe);
        if (p.uLightAmbient >= 0) gl::Uniform4fv(p.uLightAmbient, n, amb);
        if (p.uLightPos >= 0) gl::Uniform3fv(p.uLightPos, n, pos);
        if (p.uLightDir >= 0) gl::Uniform3fv(p.uLightDir, n, dir);
        if (p.uLightAtten >= 0) gl::Uniform4fv(p.uLightAtten, n, att);
        if (p.uLightSpot >= 0) gl::Uniform4fv(p.uLightSpot, n, spot);
    }
    auto vec4 = [&](GLint loc, const GfxColorValue& c) {
        if (loc >= 0) gl::Uniform4f(loc, c.r, c.g, c.b, c.a);
    };
    vec4(p.uMatDiffuse, s.material.Diffuse);
    vec4(p.uMatAmbient, s.material.Ambient);
    vec4(p.uMatSpecular, s.material.Specular);
    vec4(p.uMatEmissive, s.material.Emissive);
    if (p.uMatPower >= 0) gl::Uniform1f(p.uMatPower, s.material.Power);
    float c[4];
    if (p.uGlobalAmbient >= 0) {
        ColorToFloats(s.Render(GfxRenderState::Ambient), c);
        gl::Uniform4fv(p.uGlobalAmbient, 1, c);
    }
    if (p.uTFactor >= 0) {
        ColorToFloats(s.Render(GfxRenderState::TextureFactor), c);
        gl::Uniform4fv(p.uTFactor, 1, c);
    }
    if (p.uFogColor >= 0) {
        ColorToFloats(s.Render(GfxRenderState::FogColor), c);
        gl::Uniform4fv(p.uFogColor, 1, c);
    }
    if (p.uFogParams >= 0)
        gl::Uniform4f(p.uFogParams, s.RenderFloat(GfxRenderState::FogStart), s.RenderFloat(GfxRenderState::FogEnd),
                      s.RenderFloat(GfxRenderState::FogDensity), 0.0f);
    // Sent on the 0 to 255 scale, without the division that ColorToFloats applies to colours.
    if (p.uAlphaRef >= 0) gl::Uniform1f(p.uAlphaRef, float(s.Render(GfxRenderState::AlphaRef) & 0xFF));
    if (p.uClipPlanes >= 0) gl::Uniform4fv(p.uClipPlanes, GLsizei(kGfxMaxClipPlanes), &s.clipPlanes[0][0]);
    // The largest size is cut to what the driver can draw, and the viewport height travels in the
    // fourth component.
    if (p.uPoint >= 0)
        gl::Uniform4f(p.uPoint, s.RenderFloat(GfxRenderState::PointSize), s.RenderFloat(GfxRenderState::PointSizeMin),
                      std::min(s.RenderFloat(GfxRenderState::PointSizeMax), m_caps.MaxPointSize), float(vp.Height));
    if (p.uPointScale >= 0)
        gl::Uniform4f(p.uPointScale, s.RenderFloat(GfxRenderState::PointScaleA),
                      s.RenderFloat(GfxRenderState::PointScaleB), s.RenderFloat(GfxRenderState::PointScaleC), 0.0f);
}

GfxResult GLGfxDevice::BackendDraw(const GfxDrawCall& draw, const GfxVertexLayout& layout) {
    if (!m_state.renderTarget) return GfxResult::InvalidCall;
    if (!MakeCurrent()) return GfxResult::DeviceLost;
    bool hasDepth = false;
    // Must come before the stages are bound, because it may create a framebuffer and use texture
    // unit 0 on the way.
    GLuint fbo = FramebufferOf(*m_state.renderTarget, &hasDepth);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GfxViewport& vp = m_state.viewport;
    gl::Viewport(GLint(vp.X), GLint(vp.Y), GLsizei(vp.Width), GLsizei(vp.Height));
    gl::DepthRange(vp.MinZ, vp.MaxZ);
    ApplyRaster(layout, hasDepth);

    // Filled by BuildFFKey with the indices of the enabled lights, in the order in which
    // SetUniforms packs them.
    uint8_t lights[kGfxMaxLights] = {};
    // Stays zero when an effect is active, so its stageCount of 0 skips the stage loop below and
    // leaves the textures and samplers to GLUseEffect.
    GLFFKey key{};
    if (m_state.effect) {
        // An effect's pass replaces the fixed-function program and stages.
        if (!GLUseEffect(*m_state.effect, m_state, m_effectSamplers)) return GfxResult::Fail;
    } else {
        key = BuildFFKey(m_state, layout, m_info.clipControl, lights);
        const GLFFProgram* prog = m_programs.Get(key);
        // No program could be had for this key; the draw fails before any vertex state is touched.
        if (!prog) return GfxResult::Fail;
        gl::UseProgram(prog->program);
        // The uniforms go to the program in use, so this has to follow UseProgram.
        SetUniforms(*prog, lights, key.lightCount);
    }

    for (uint32_t i = 0; i < key.stageCount; ++i) {
        const GLFFStage& st = key.stages[i];
        if (!st.usesTexture || !st.texKind) continue;
        GfxBaseTexture* t = m_state.textures[i];
        gl::ActiveTexture(GL_TEXTURE0 + i);
        // The texture may never have been uploaded, so its storage is ensured here, on this
        // stage's own unit.
        GLEnsureTextureStorage(*t);
        gl::BindTexture(t->IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, t->m_backend.name);
        // A bound sampler object overrides the texture's own filter and wrap settings, so one
        // texture can be used with different settings on two stages.
        gl::BindSampler(i, m_samplers[i]);
        ApplySampler(i);
    }

    gl::BindVertexArray(m_vao);
    uint32_t upBytes = 0;
    if (draw.kind == GfxDrawCall::Kind::UserPointer) {
        // The caller's vertices are copied into a fresh store for each draw, so the pointer need
        // not stay valid afterwards and an earlier draw still running on the GPU keeps its old
        // store.
        upBytes = draw.vertexCount * draw.userStride;
        gl::BindBuffer(GL_ARRAY_BUFFER, m_upVbo);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(upBytes), draw.userData, GL_STREAM_DRAW);
    }
    auto bind = [&](GLuint location, const GfxVertexAttribute& a) {
        // The vertex array remembers the previous draw's attributes. An absent one must be
        // switched off, or GL would go on reading an old buffer.
        if (!a.present) {
            gl::DisableVertexAttribArray(location);
            return;
        }
        GLsizei stride;
        uintptr_t offset = a.offset;
        if (draw.kind == GfxDrawCall::Kind::UserPointer) {
            gl::BindBuffer(GL_ARRAY_BUFFER, m_upVbo);
            stride = GLsizei(draw.userStride);
        } else {
            // VertexAttribPointer records the buffer bound at that moment, so each attribute binds
            // its own stream first. The stream's offset is added to the attribute's: 256 and 12
            // give byte 268.
            const GfxStreamSource& src = m_state.streams[a.stream];
            gl::BindBuffer(GL_ARRAY_BUFFER, src.buffer->m_backend.name);
            stride = GLsizei(src.stride);
            offset += src.offset;
        }
        // With a buffer bound, GL takes this pointer argument as a byte offset into it.
        const void* ptr = reinterpret_cast<const void*>(offset);
        switch (a.type) {
            case GfxDeclType::Float1: gl::VertexAttribPointer(location, 1, GL_FLOAT, GL_FALSE, stride, ptr); break;
            case GfxDeclType::Float2: gl::VertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, stride, ptr); break;
            case GfxDeclType::Float3: gl::VertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride, ptr); break;
            case GfxDeclType::Float4: gl::VertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, ptr); break;
            // Colours lie in memory as B, G, R, A. The GL_BGRA size reorders them, and it is valid
            // only with normalised bytes, so GL_TRUE is required here.
            case GfxDeclType::Color: gl::VertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, ptr); break;
            // Not normalised: a byte of 200 reaches the shader as 200.0, while the N form below
            // gives about 0.784.
            case GfxDeclType::UByte4: gl::VertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, ptr); break;
            case GfxDeclType::UByte4N: gl::VertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, ptr); break;
            case GfxDeclType::Short2: gl::VertexAttribPointer(location, 2, GL_SHORT, GL_FALSE, stride, ptr); break;
            case GfxDeclType::Short2N: gl::VertexAttribPointer(location, 2, GL_SHORT, GL_TRUE, stride, ptr); break;
            case GfxDeclType::Short4: gl::VertexAttribPointer(location, 4, GL_SHORT, GL_FALSE, stride, ptr); break;
            case GfxDeclType::Short4N: gl::VertexAttribPointer(location, 4, GL_SHORT, GL_TRUE, stride, ptr); break;
            case GfxDeclType::Unused: break;
        }
        gl::EnableVertexAttribArray(location);
    };
    bind(kAttrPosition, layout.position);
    bind(kAttrNormal, layout.normal);
    bind(kAttrDiffuse, layout.diffuse);
    bind(kAttrSpecular, layout.specular);
    bind(kAttrPSize, layout.psize);
    // The eight texture coordinate sets take consecutive locations from kAttrTex0 on.
    for (uint32_t i = 0; i < 8; ++i) bind(kAttrTex0 + i, layout.texcoord[i]);

    GLenum mode = PrimitiveMode(draw.type);
    switch (draw.kind) {
        case GfxDrawCall::Kind::Primitive:
            gl::DrawArrays(mode, GLint(draw.startVertex), GLsizei(draw.vertexCount));
            break;
        // Starts at 0, since the user's vertices were just copied to the beginning of m_upVbo.
        case GfxDrawCall::Kind::UserPointer: gl::DrawArrays(mode, 0, GLsizei(draw.vertexCount)); break;
        case GfxDrawCall::Kind::Indexed: {
            GfxIndexBuffer* ib = m_state.indices;
            // This binding belongs to the vertex array, so it must come after BindVertexArray.
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->m_backend.name);
            uint32_t isize = ib->IndexSize();
            // For indexed draws vertexCount is the number of indices. The start is passed in
            // bytes, so start index 6 with 2-byte indices gives 12, and baseVertex is added to
            // each index as it is fetched.
            gl::DrawElementsBaseVertex(mode, GLsizei(draw.vertexCount), isize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                       reinterpret_cast<const void*>(uintptr_t(draw.startIndex) * isize),
                                       GLint(draw.baseVertex));
            break;
        }
    }
    return GfxResult::Ok;
}

// ---- system ---------------------------------------------------------------------------

namespace {
// Answers questions about the driver from a single lazy probe and makes the devices. The context
// used for probing is kept and handed to the first device, so in the usual case one context serves
// both.
class GLGfxSystem final : public GfxSystem {
public:
    explicit GLGfxSystem(const GfxSystemOptions& options) : m_options(options) {}
    ~GLGfxSystem() override {
        // The spare context goes first, while the OpenGL library is still loaded, and the video
        // system goes last. The flags make sure that only what Init acquired is given back.
        DeleteSpareContext(m_spareContext, m_spareIsWarm);
        if (m_glLibrary) SDL_GL_UnloadLibrary();
        if (m_video) ShutdownVideo();
    }
    bool Init() {
        // The driver warm-up ends first (see WaitGfxDriverWarmUp).
        WaitGfxDriverWarmUp();
        // Remembered so that the destructor shuts video down only if it was started, even when
        // Init fails.
        m_video = InitVideo();
        if (!m_video) {
            GfxSetLastError(WindowLastError());
            return false;
        }
        // SDL unloads its OpenGL library, and with EGL ends its display and
        // every context on it, when its last OpenGL window goes: holding the
        // library keeps the probe's context alive past the probe's window.
        m_glLibrary = SDL_GL_LoadLibrary(nullptr) == 0;
        // A library that does not load is not an error at this point; Probe or CreateDevice
        // reports it when a context cannot be made.
        return true;
    }
    GfxBackend Backend() const override { return GfxBackend::OpenGL; }

    GfxResult GetAdapterIdentifier(uint32_t adapter, GfxAdapterIdentifier* id) override {
        if (adapter != 0 || !id) return GfxResult::InvalidCall;
        if (!Probe()) return GfxResult::NotAvailable;
        *id = GfxAdapterIdentifier{};
        // snprintf cuts a long renderer name to the field and still terminates it.
        std::snprintf(id->Description, sizeof(id->Description), "%s", m_info.renderer.c_str());
        std::snprintf(id->Driver, sizeof(id->Driver), "opengl");
        return GfxResult::Ok;
    }
    GfxResult GetDeviceCaps(uint32_t adapter, GfxCaps* caps) override {
        if (adapter != 0 || !caps) return GfxResult::InvalidCall;
        if (!Probe()) return GfxResult::NotAvailable;
        *caps = m_info.caps;
        return GfxResult::Ok;
    }
    GfxResult CheckDeviceMultiSampleType(uint32_t adapter, GfxFormat format, bool windowed, uint32_t samples) override {
        if (adapter != 0) return GfxResult::InvalidCall;
        if (!Probe()) return GfxResult::NotAvailable;
        // Zero or one sample means no multisampling and is accepted for any driver.
        return (samples <= 1 || int(samples) <= m_info.maxSamples) ? GfxResult::Ok : GfxResult::NotAvailable;
    }
    GfxResult CreateDevice(uint32_t adapter, Window* focusWindow, uint32_t behaviorFlags, GfxPresentParameters* params,
                           GfxDevice** out) override {
        if (!out || !params || adapter != 0) return GfxResult::InvalidCall;
        *out = nullptr;
        // Create fills in sizes and the window as it goes, so it works on a copy; the caller's
        // structure changes only on success.
        GfxPresentParameters p = *params;
        Window* window = p.DeviceWindow ? p.DeviceWindow : focusWindow;
        GLGfxDevice* d = nullptr;
        // The first device takes the probe's context over.
        SDL_GLContext spare = m_spareContext;
        const bool spareIsWarm = m_spareIsWarm;
        // Given up before the call, because Create uses or deletes the context even when it fails.
        // Kept here, it would be deleted a second time by the destructor. A later device finds
        // null and makes its own context.
        m_spareContext = nullptr;
        m_spareIsWarm = false;
        GfxResult r = GLGfxDevice::Create(window, p, m_options, &d, spare, spare ? &m_info : nullptr, spareIsWarm);
        if (GfxFailed(r)) return r;
        *params = p;
        *out = d;
        return GfxResult::Ok;
    }

protected:
    bool QueryDesktopMode(GfxDisplayMode* mode) override {
        DisplayMode m;
        if (!GetDesktopDisplayMode(&m)) return false;
        *mode = GfxDisplayMode{m.width, m.height, m.refreshRate, GfxFormat::X8R8G8B8};
        return true;
    }
    void QueryDisplayModes(std::vector<GfxDisplayMode>* modes) override {
        modes->clear();
        // Modes below 24 bits are left out. Both 24 and 32 bits are reported as X8R8G8B8, so the
        // list may hold entries that look alike.
        for (const DisplayMode& m : GetDisplayModes())
            if (m.bitsPerPixel >= 24) modes->push_back(GfxDisplayMode{m.width, m.height, m.refreshRate, GfxFormat::X8R8G8B8});
    }

private:
    // What the driver offers, read once from the warm-up's context when it
    // made one (see TakeWarmGLContext), else from a hidden window's. The
    // context is kept for the first device (CreateDevice); only the hidden
    // window goes.
    bool Probe() {
        // The first outcome is final: a failed probe is not tried again, and later calls return
        // false at once.
        if (m_probed) return m_probeOk;
        m_probed = true;
        // Tried first because it needs neither a window nor a new context; if it fails, the hidden
        // window below is used.
        if (ProbeWarmContext()) return true;
        WindowDesc desc;
        desc.title = u"probe";
        desc.width = desc.height = 16;
        Window* w = Window::Create(desc);
        if (!w) {
            GfxSetLastError(WindowLastError());
            return false;
        }
        std::string error;
        // A device may have its context current on this thread, so it is noted here and restored
        // at the end.
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext ctx = CreateContext(static_cast<SDL_Window*>(w->NativeHandle()), &error);
        if (ctx) {
            m_info = QueryContext();
            m_probeOk = true;
            // Detached before the hidden window is destroyed, so the context kept as spare is not
            // current on a window that is gone.
            SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->NativeHandle()), nullptr);
            m_spareContext = ctx;
        } else {
            GfxSetLastError(error);
        }
        Window::Destroy(w);
        if (previous && previousWindow) SDL_GL_MakeCurrent(previousWindow, previous);
        return m_probeOk;
    }

    // The warm-up's context, read without a surface. SDL's idea of the
    // thread's current context is restored through SDL.
    bool ProbeWarmContext() {
        // Null when the warm-up has no context to give. Otherwise this function owns it and must
        // either keep it as the spare or destroy it.
        void* warm = TakeWarmGLContext();
        if (!warm) return false;
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        std::string error;
        bool ok = MakeWarmGLContextCurrent(warm);
        if (ok) {
            ok = LoadCurrentContext(&error);
            if (ok) m_info = QueryContext();
            ReleaseWarmGLContextCurrent();
        }
        if (previous && previousWindow) {
            // SDL skips a request for the pair it believes to be current, and it did not see the
            // switch made outside it. Going through null first forces a real change back.
            SDL_GL_MakeCurrent(previousWindow, nullptr);
            SDL_GL_MakeCurrent(previousWindow, previous);
        }
        if (!ok) {
            // Returning false sends Probe on to the hidden window, so a failed warm-up context
            // costs time but is not an error by itself.
            DestroyWarmGLContext(warm);
            return false;
        }
        m_probeOk = true;
        // Kept together with the mark below, which decides how the context has to be deleted if no
        // device takes it.
        m_spareContext = warm;
        m_spareIsWarm = true;
        return true;
    }

    GfxSystemOptions m_options;
    ContextInfo m_info;
    bool m_video = false, m_glLibrary = false, m_probed = false, m_probeOk = false;
    SDL_GLContext m_spareContext = nullptr;  // the probe's, until a device takes it
    bool m_spareIsWarm = false;              // made by the driver warm-up
};
}  // namespace

uint32_t GfxGLContextsMade() { return g_glContextsMade.load(std::memory_order_relaxed); }

GfxSystem* CreateGLGfxSystem(const GfxSystemOptions& options) {
    auto* s = new GLGfxSystem(options);
    // When this returns null, Init has already recorded the reason with GfxSetLastError.
    if (!s->Init()) {
        s->Release();
        return nullptr;
    }
    return s;
}

}  // namespace Platform
