#pragma once
// The graphics device: a fixed-function device in the shape the renderer was
// written against (render, sampler and texture-stage states, transforms,
// lights, textures, buffers, declarations, state blocks, queries, scene,
// clear and present), with two backends behind it:
//   - OpenGL 3.3 core through SDL2, which turns the fixed-function state into
//     generated GLSL (GfxSystem::Create(GfxBackend::OpenGL));
//   - a null backend that keeps every state and records every call, for unit
//     tests (GfxNullDevice.h).
// Only the main thread uses a device. Nothing here includes SDL or GL.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GfxEffect.h"
#include "GfxResources.h"
#include "GfxTypes.h"

namespace Platform {

class Window;
class GfxSwapChain;

struct GfxStreamSource {
    GfxVertexBuffer* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t stride = 0;
};

// Every state the device keeps. Pointers are the bound objects (the device
// holds a reference to each while bound).
struct GfxDeviceState {
    uint32_t render[kGfxRenderStateCount] = {};
    uint32_t sampler[kGfxMaxStages][kGfxSamplerStateCount] = {};
    uint32_t stage[kGfxMaxStages][kGfxStageStateCount] = {};
    GfxBaseTexture* textures[kGfxMaxStages] = {};
    GfxMatrix world, view, projection;
    GfxMatrix texture[kGfxMaxStages];
    GfxViewport viewport;
    GfxMaterial material;
    GfxLight lights[kGfxMaxLights];
    bool lightEnabled[kGfxMaxLights] = {};
    float clipPlanes[kGfxMaxClipPlanes][4] = {};
    uint32_t fvf = 0;
    GfxVertexDeclaration* declaration = nullptr;
    GfxStreamSource streams[kGfxMaxStreams];
    GfxIndexBuffer* indices = nullptr;
    GfxSurface* renderTarget = nullptr;
    // The effect whose pass the draws use instead of the fixed-function
    // stages (null: fixed function); set by GfxEffect::BeginPass.
    GfxEffect* effect = nullptr;

    uint32_t Render(GfxRenderState s) const { return render[uint32_t(s)]; }
    float RenderFloat(GfxRenderState s) const { return GfxBitsFloat(render[uint32_t(s)]); }
    uint32_t Stage(uint32_t i, GfxStageState s) const { return stage[i][uint32_t(s)]; }
    uint32_t Sampler(uint32_t i, GfxSamplerState s) const { return sampler[i][uint32_t(s)]; }
};

// One draw as the backends receive it.
struct GfxDrawCall {
    enum class Kind : uint8_t { Primitive, Indexed, UserPointer };
    Kind kind = Kind::Primitive;
    GfxPrimitiveType type = GfxPrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    uint32_t vertexCount = 0;  // vertices (or indices) the primitives use
    uint32_t startVertex = 0;  // Primitive
    int32_t baseVertex = 0;    // Indexed
    uint32_t minIndex = 0, numVertices = 0, startIndex = 0;
    const void* userData = nullptr;  // UserPointer
    uint32_t userStride = 0;
};

class GfxDevice {
public:
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    uint32_t AddRef() { return ++m_refs; }
    uint32_t Release();
    virtual const char* BackendName() const = 0;

    // ---- device, frame ----
    // Ok, or DeviceLost while the device is lost, DeviceNotReset once it may
    // be rebuilt.
    GfxResult TestCooperativeLevel();
    GfxResult GetDeviceCaps(GfxCaps* caps) const;
    const GfxPresentParameters& GetPresentParameters() const { return m_present; }
    GfxResult SetDialogBoxMode(bool enable);
    GfxResult BeginScene();
    GfxResult EndScene();
    bool InScene() const { return m_inScene; }
    // Clears the viewport (or the given rectangles within it).
    GfxResult Clear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z, uint32_t stencil);
    // Shows the back buffer; DeviceLost once the device was lost.
    GfxResult Present();

    // A test hook: the next Present reports a lost device; afterwards
    // TestCooperativeLevel answers DeviceLost lostChecks times, then
    // DeviceNotReset. The OpenGL device never loses itself otherwise.
    void InjectDeviceLost(uint32_t lostChecks = 0);
    bool IsLost() const { return m_lost; }
    // What a device answers an operation that can fail on a driver
    // ("CreateTexture", "CreateVertexBuffer", "CreateIndexBuffer",
    // "SetStreamSource", "SetIndices", "Lock" of a buffer) before it does
    // anything: Ok, but for a test device told to fail it
    // (NullGfxDevice::FailCalls). Called by the operations themselves.
    virtual GfxResult InjectedFailure(std::string_view operation);

    // ---- gamma ----
    GfxResult SetGammaRamp(uint32_t swapChain, uint32_t flags, const GfxGammaRamp& ramp);
    GfxResult GetGammaRamp(uint32_t swapChain, GfxGammaRamp* ramp) const;

    // ---- resources ----
    // levels 0: the whole chain down to 1x1.
    GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                            GfxPool pool, GfxTexture** out);
    GfxResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool,
                                GfxCubeTexture** out);
    GfxResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, GfxPool pool, GfxVertexBuffer** out);
    GfxResult CreateIndexBuffer(uint32_t length, uint32_t usage, GfxFormat format, GfxPool pool, GfxIndexBuffer** out);
    // Elements up to the end marker (GfxDeclEnd).
    GfxResult CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** out);
    // out may be null: then only answers whether the query type exists.
    GfxResult CreateQuery(GfxQueryType type, GfxQuery** out);
    // An effect from its description (GfxEffect.h). InvalidCall for a
    // description that is not well formed, Fail when the backend cannot build
    // a pass (the reason in GfxLastError()). With GfxEffectBuild::OnFirstUse
    // the backend's programs are built by GfxEffect::Build or the first Begin
    // instead, so a build failure shows there.
    GfxResult CreateEffect(const GfxEffectDesc& desc, GfxEffect** out, GfxEffectBuild build = GfxEffectBuild::Now);

    // ---- surfaces and targets ----
    GfxResult GetBackBuffer(uint32_t swapChain, uint32_t index, GfxSurface** out);
    GfxResult GetDepthStencilSurface(GfxSurface** out);
    // Index 0 only. A texture surface must come from a render-target texture.
    // Sets the viewport to the whole target.
    GfxResult SetRenderTarget(uint32_t index, GfxSurface* surface);
    GfxResult GetRenderTarget(uint32_t index, GfxSurface** out);
    // Copies (and scales) a rectangle of one drawable surface into another.
    GfxResult StretchRect(GfxSurface* src, const GfxRect* srcRect, GfxSurface* dst, const GfxRect* dstRect,
                          uint32_t filter);
    // Reads a surface as 32-bit A8R8G8B8 words, rows from the top.
    GfxResult ReadSurfacePixels(GfxSurface* surface, std::vector<uint32_t>* argb, uint32_t* width, uint32_t* height);

    // ---- states ----
    GfxResult SetRenderState(GfxRenderState state, uint32_t value);
    uint32_t GetRenderState(GfxRenderState state) const;
    GfxResult SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, GfxSamplerState state) const;
    GfxResult SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, GfxStageState state) const;
    GfxResult SetTexture(uint32_t stage, GfxBaseTexture* texture);
    GfxBaseTexture* GetTexture(uint32_t stage) const;
    GfxResult SetTransform(GfxTransform kind, const GfxMatrix& matrix);
    GfxResult GetTransform(GfxTransform kind, GfxMatrix* matrix) const;
    GfxResult SetViewport(const GfxViewport& viewport);
    GfxResult GetViewport(GfxViewport* viewport) const;
    GfxResult SetMaterial(const GfxMaterial& material);
    GfxResult GetMaterial(GfxMaterial* material) const;
    // Lights 0..7; a higher index is refused, never stored.
    GfxResult SetLight(uint32_t index, const GfxLight& light);
    GfxResult GetLight(uint32_t index, GfxLight* light) const;
    GfxResult LightEnable(uint32_t index, bool enable);
    bool GetLightEnable(uint32_t index) const;
    // Planes in world space (a, b, c, d): points with a x + b y + c z + d < 0 are clipped.
    GfxResult SetClipPlane(uint32_t index, const float plane[4]);
    GfxResult GetClipPlane(uint32_t index, float plane[4]) const;

    // ---- geometry ----
    GfxResult SetFVF(uint32_t fvf);
    uint32_t GetFVF() const { return m_state.fvf; }
    GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration);
    GfxVertexDeclaration* GetVertexDeclaration() const { return m_state.declaration; }
    GfxResult SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride);
    GfxResult GetStreamSource(uint32_t stream, GfxVertexBuffer** buffer, uint32_t* offset, uint32_t* stride) const;
    GfxResult SetIndices(GfxIndexBuffer* indices);
    GfxIndexBuffer* GetIndices() const { return m_state.indices; }
    // The layout of the current declaration, or of the FVF when none is set.
    GfxVertexLayout CurrentLayout() const;

    GfxResult DrawPrimitive(GfxPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    GfxResult DrawIndexedPrimitive(GfxPrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                   uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
    // Draws vertices from the caller's memory (stream 0 is unbound afterwards).
    GfxResult DrawPrimitiveUP(GfxPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    // ---- additional swap chains (GfxSwapChain.h) ----
    // A swap chain for another window: its own back buffer (a render target
    // of the parameters' size, or of the window's client size for 0) that
    // PresentSwapChain shows in that window.
    GfxResult CreateAdditionalSwapChain(GfxPresentParameters* params, GfxSwapChain** out);
    GfxResult PresentSwapChain(GfxSwapChain* chain);
    // A depth-stencil surface of its own size, and the one draws use (the
    // device's own when none is set). The OpenGL backend draws into render
    // targets with the device's depth buffer wherever it fits inside it.
    GfxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format, uint32_t samples,
                                        uint32_t quality, bool discard, GfxSurface** out);
    GfxResult SetDepthStencilSurface(GfxSurface* surface);
    GfxSurface* GetCurrentDepthStencil() const { return m_depthTarget ? m_depthTarget.Get() : m_depthStencil.Get(); }

    // ---- state blocks ----
    // Between Begin and End the state calls are recorded into the block, not
    // applied to the device.
    GfxResult BeginStateBlock();
    GfxResult EndStateBlock(GfxStateBlock** out);
    bool IsRecordingStateBlock() const { return m_recording != nullptr; }

    // Everything the device keeps.
    const GfxDeviceState& State() const { return m_state; }
    uint64_t FrameCount() const { return m_frames; }

    // Frames nobody looks at (a played session's, between its screen
    // checks): while on, the clears and draws into the back buffer and into
    // the frame's scratch targets (GfxBaseTexture::SetFrameScratch: drawn
    // afresh each frame, used only within it) and the presents are taken
    // (checked and counted as ever) but not carried out, so the rasteriser
    // does no work for them; draws into the other render targets (a
    // dialog's cached picture, a doll's portrait) and uploads go on, so what
    // later frames use of them is complete. A copy
    // out of the back buffer meanwhile (a board's capture of the scene)
    // copies what the last drawn frame left; StaleBackBufferCopies counts
    // them.
    void SetBackBufferDiscarded(bool on) { m_discardBackBuffer = on; }
    bool BackBufferDiscarded() const { return m_discardBackBuffer; }
    uint64_t StaleBackBufferCopies() const { return m_staleBackBufferCopies; }

protected:
    explicit GfxDevice(const GfxPresentParameters& params);
    virtual ~GfxDevice();

    // Called once by the system after the backend is ready: sets the default
    // states and creates the back buffer and depth surfaces.
    void InitializeDefaults(const GfxCaps& caps);
    // Detaches every live resource (their backend objects are released).
    void DetachAllResources();

    // ---- backend hooks ----
    virtual void BackendCreateTexture(GfxBaseTexture& texture) = 0;
    // The rectangle that changed (whole blocks for DXT formats).
    virtual void BackendUploadTexture(GfxBaseTexture& texture, uint32_t face, uint32_t level, const GfxRect& rect) = 0;
    // Copies the exact texels of a level the backend holds (one the
    // backend gave up the system copy of, DropTexelsAfterUpload) into 'out'
    // ('size' bytes, the level's system layout).
    virtual void BackendReadTexels(GfxBaseTexture&, uint32_t /*face*/, uint32_t /*level*/, uint8_t* /*out*/,
                                   size_t /*size*/) {}
    // For a backend that holds what it was given: frees the system copy of
    // a level just uploaded whole; the next lock reads it back.
    static void DropTexelsAfterUpload(GfxBaseTexture& texture, uint32_t face, uint32_t level) {
        texture.DropLevelData(face, level);
    }
    virtual void BackendCreateBuffer(GfxBuffer& buffer) = 0;
    virtual void BackendUploadBuffer(GfxBuffer& buffer, uint32_t offset, uint32_t size, bool discard) = 0;
    virtual void BackendCreateQuery(GfxQuery& query) = 0;
    virtual GfxResult BackendIssueQuery(GfxQuery& query, uint32_t flags) = 0;
    virtual GfxResult BackendQueryData(GfxQuery& query, uint32_t* samples, uint32_t flags) = 0;
    virtual void BackendReleaseResource(GfxResource& resource) = 0;
    virtual GfxResult BackendClear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                                   uint32_t stencil) = 0;
    virtual GfxResult BackendDraw(const GfxDrawCall& draw, const GfxVertexLayout& layout) = 0;
    virtual GfxResult BackendPresent() = 0;
    virtual GfxResult BackendStretchRect(GfxSurface& src, const GfxRect& srcRect, GfxSurface& dst,
                                         const GfxRect& dstRect, uint32_t filter) = 0;
    virtual GfxResult BackendReadPixels(GfxSurface& surface, std::vector<uint32_t>& argb) = 0;
    virtual void BackendSetGammaRamp(const GfxGammaRamp& ramp) = 0;
    virtual bool BackendHasOcclusionQueries() const = 0;
    // Shows a swap chain's back buffer in its window (the null backend keeps it).
    virtual GfxResult BackendPresentSwapChain(GfxSurface& backBuffer, Window* window) { return GfxResult::Ok; }
    // Builds the programs of an effect's passes (nothing to build by default).
    virtual GfxResult BackendCreateEffect(GfxEffect&) { return GfxResult::Ok; }

    // Formats the call into the record when the backend keeps one (null).
    virtual void RecordCall(const std::string&) {}
    bool m_recordCalls = false;

    GfxDeviceState m_state;
    GfxPresentParameters m_present;
    GfxCaps m_caps;
    GfxRef<GfxSurface> m_backBuffer;
    GfxRef<GfxSurface> m_depthStencil;
    GfxGammaRamp m_gamma;

private:
    friend class GfxResource;
    friend class GfxBaseTexture;
    friend class GfxBuffer;
    friend class GfxQuery;
    friend class GfxStateBlock;
    friend class GfxEffect;
    // Binds (or, with null, unbinds) the pass of an effect for the draws.
    void BindEffect(GfxEffect* effect);
    void Attach(GfxResource* resource);
    void Detach(GfxResource* resource);
    void OnTextureUnlocked(GfxBaseTexture& texture, uint32_t face, uint32_t level, const GfxRect& rect);
    void OnBufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size, bool discard);
    GfxResult IssueQuery(GfxQuery& query, uint32_t flags);
    GfxResult QueryData(GfxQuery& query, uint32_t* samples, uint32_t flags);
    GfxResult ApplyBlock(GfxStateBlock& block);
    GfxResult CaptureBlock(GfxStateBlock& block);
    GfxResult Draw(const GfxDrawCall& draw);
    // A line of the call record, formatted only while the device records
    // (the check is inline: a device that does not record pays nothing).
    template <class... Args>
    void Rec(const char* format, Args... args) {
        if (m_recordCalls) RecFormat(format, args...);
    }
    void RecFormat(const char* format, ...);

    uint32_t m_refs = 1;
    std::vector<GfxResource*> m_resources;
    GfxRef<GfxBaseTexture> m_textureRefs[kGfxMaxStages];
    GfxRef<GfxVertexBuffer> m_streamRefs[kGfxMaxStreams];
    GfxRef<GfxIndexBuffer> m_indexRef;
    GfxRef<GfxVertexDeclaration> m_declRef;
    GfxRef<GfxSurface> m_targetRef;
    GfxRef<GfxSurface> m_depthTarget;  // SetDepthStencilSurface's, when not the device's own
    GfxRef<GfxEffect> m_effectRef;
    GfxStateBlock* m_recording = nullptr;
    bool m_inScene = false;
    bool m_lost = false;
    bool m_lostPending = false;
    uint32_t m_lostChecks = 0;
    uint64_t m_frames = 0;
    bool m_discardBackBuffer = false;
    uint64_t m_staleBackBufferCopies = 0;

    bool DiscardsTarget() const {
        return m_discardBackBuffer && m_state.renderTarget && Discarded(*m_state.renderTarget);
    }
    bool Discarded(const GfxSurface& s) const {
        return s.GetRole() == GfxSurface::Role::BackBuffer || (s.Container() && s.Container()->IsFrameScratch());
    }
};

enum class GfxBackend : uint8_t { OpenGL, Null };

struct GfxSystemOptions {
    // Decode S3TC textures on the CPU even where the driver takes them.
    bool forceCpuS3tc = false;
};

// Start-up help for the OpenGL driver: loading it (with its shader compiler)
// and compiling the blit that presents a frame are the costliest steps of a
// client's start. StartGfxDriverWarmUp does both on a helper thread while
// the main thread reads its configuration, presenting one frame of the
// given size (the window's expected client size; 0 for a small one) and
// compiling one GLSL program: the driver keeps its compiler ready for the
// process. Where the windows are offscreen windows the helper works in a
// context on their display and keeps it for the first device, which then
// finds its first frame's blit compiled (see docs/graphics-device.md);
// elsewhere it uses a context of its own without a window. Nothing happens
// for the null backend or where the system has no EGL library; a failing
// step ends the warm-up quietly (the device reports real failures later).
// Call FinishGfxDriverWarmUp before the program ends (it waits for the
// helper and deletes a context no device took).
void StartGfxDriverWarmUp(uint32_t frameWidth = 0, uint32_t frameHeight = 0);
void FinishGfxDriverWarmUp();

// How many OpenGL contexts the OpenGL backend has made through the windowing
// layer so far (diagnostics: the warm-up's and the reused probe's are not
// made again).
uint32_t GfxGLContextsMade();

// The adapter-level object: adapters, capabilities, display modes and device
// creation.
class GfxSystem {
public:
    // Null on failure; the reason is in GfxLastError().
    static GfxSystem* Create(GfxBackend backend, const GfxSystemOptions& options = {});
    // OpenGL unless the environment variable KORVANS_GFX is "null".
    static GfxBackend DefaultBackend();

    GfxSystem(const GfxSystem&) = delete;
    GfxSystem& operator=(const GfxSystem&) = delete;
    uint32_t Release();
    virtual GfxBackend Backend() const = 0;

    virtual uint32_t GetAdapterCount() const { return 1; }
    virtual GfxResult GetAdapterIdentifier(uint32_t adapter, GfxAdapterIdentifier* id) = 0;
    virtual GfxResult GetDeviceCaps(uint32_t adapter, GfxCaps* caps) = 0;
    GfxResult GetAdapterDisplayMode(uint32_t adapter, GfxDisplayMode* mode);
    // Modes of a format (X8R8G8B8 only here). When the display lists no mode
    // from 1024 x 768 to 2048 x 1536 at the desktop refresh rate, the common
    // modes of that range are offered at the desktop rate so that start-up
    // always finds one.
    uint32_t GetAdapterModeCount(uint32_t adapter, GfxFormat format);
    GfxResult EnumAdapterModes(uint32_t adapter, GfxFormat format, uint32_t index, GfxDisplayMode* mode);
    // Ok when a device with these formats can be made (32-bit colour only).
    virtual GfxResult CheckDeviceType(uint32_t adapter, GfxFormat displayFormat, GfxFormat backBufferFormat,
                                      bool windowed);
    virtual GfxResult CheckDeviceMultiSampleType(uint32_t adapter, GfxFormat format, bool windowed,
                                                 uint32_t samples) = 0;
    // Creates a device on a window. A failure returns NotAvailable (or the
    // cause) with the reason in GfxLastError(), never a crash.
    virtual GfxResult CreateDevice(uint32_t adapter, Window* focusWindow, uint32_t behaviorFlags,
                                   GfxPresentParameters* params, GfxDevice** out) = 0;

protected:
    GfxSystem() = default;
    virtual ~GfxSystem() = default;
    // The desktop mode and the display's mode list.
    virtual bool QueryDesktopMode(GfxDisplayMode* mode) = 0;
    virtual void QueryDisplayModes(std::vector<GfxDisplayMode>* modes) = 0;
    bool m_synthesizeModes = true;

private:
    void BuildModes(GfxFormat format);
    std::vector<GfxDisplayMode> m_modes;
    GfxFormat m_modesFormat = GfxFormat::Unknown;
    bool m_modesBuilt = false;
    uint32_t m_refs = 1;
};

// The reason of the last failed system or device creation.
const std::string& GfxLastError();
void GfxSetLastError(const std::string& text);

}  // namespace Platform
