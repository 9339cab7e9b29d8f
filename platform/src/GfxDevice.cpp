// The device's common part: every state, validation, state blocks and the
// bookkeeping of objects. Backends only draw, upload and present.
#include "GfxDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "GfxImage.h"

namespace Platform {

namespace {
// Keeps the whole device state in m_state and checks each call before a backend sees it. Setters
// write into m_state, or into the state block being recorded, and Draw checks the bound buffers
// against the current vertex layout before it calls BackendDraw. Bound objects are held twice: a
// counted reference keeps them alive and a raw pointer in m_state is what the code reads, so both
// must change together. InitializeDefaults has to run before the device is used, and
// DetachAllResources drops the references and cuts the remaining resources loose.
constexpr uint32_t kMaxBufferBytes = 256u * 1024 * 1024;
// Keeps every vertex and index count of a draw inside 32 bits.
constexpr uint32_t kMaxPrimitives = 0x10000000u;

// Counts the levels down to 1x1, halving with rounding down: 5x3 goes to 2x1 and 1x1, which makes
// 3.
uint32_t MaxLevels(uint32_t w, uint32_t h) {
    uint32_t n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

// The enum can carry any number a caller casts to it, so this check guards the indexing of
// m_state.render.
bool ValidRenderState(GfxRenderState s) { return uint32_t(s) < kGfxRenderStateCount; }
}  // namespace

// Only keeps the parameters; the default states, the back buffer and the depth surface come with
// InitializeDefaults.
GfxDevice::GfxDevice(const GfxPresentParameters& params) : m_present(params) {}

// The backend part of the object is already destroyed here, so BackendReleaseResource can no
// longer be used. Clearing the pointers keeps resources that outlive the device from reaching into
// freed memory.
GfxDevice::~GfxDevice() {
    // Backends detach everything in their own destructors; anything left is
    // only cut loose here.
    for (GfxResource* r : m_resources) r->m_device = nullptr;
    m_resources.clear();
}

// A call at a count of zero does nothing, so the count cannot wrap. The remaining count is kept in
// a local because the members are gone after the delete.
uint32_t GfxDevice::Release() {
    if (m_refs == 0) return 0;
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// A line longer than 511 characters is cut off, since vsnprintf writes at most the buffer size
// with its terminator.
void GfxDevice::RecFormat(const char* format, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof(buf), format, ap);
    va_end(ap);
    RecordCall(buf);
}

// The list holds plain pointers without a reference, so being listed does not keep a resource
// alive.
void GfxDevice::Attach(GfxResource* resource) { m_resources.push_back(resource); }

// Moves the last entry into the freed place, so removal shifts nothing but the list keeps no
// order. A resource that is not listed returns early, so the backend releases each one once.
void GfxDevice::Detach(GfxResource* resource) {
    auto it = std::find(m_resources.begin(), m_resources.end(), resource);
    if (it == m_resources.end()) return;
    *it = m_resources.back();
    m_resources.pop_back();
    // Comes before the device pointer is cleared, so the backend still gets a resource that is
    // tied to its device.
    BackendReleaseResource(*resource);
    resource->m_device = nullptr;
}

// Drops the device's own references first, which may already destroy some objects, then detaches
// what callers still hold. The raw pointers in m_state are cleared as well, because they would
// point at objects nobody keeps alive. The final loop ends because each Detach removes the entry
// it is given.
void GfxDevice::DetachAllResources() {
    for (auto& r : m_textureRefs) r.Reset();
    for (auto& r : m_streamRefs) r.Reset();
    m_indexRef.Reset();
    m_declRef.Reset();
    m_targetRef.Reset();
    m_effectRef.Reset();
    m_state.effect = nullptr;
    m_backBuffer.Reset();
    m_depthStencil.Reset();
    // A block still being recorded belongs to the device alone, as EndStateBlock has not handed it
    // out, so it must be released here.
    if (m_recording) {
        m_recording->Release();
        m_recording = nullptr;
    }
    m_state.renderTarget = nullptr;
    m_state.declaration = nullptr;
    m_state.indices = nullptr;
    for (auto& t : m_state.textures) t = nullptr;
    for (auto& s : m_state.streams) s = GfxStreamSource{};
    while (!m_resources.empty()) Detach(m_resources.back());
}

// Writes the starting values straight into m_state, past the setters, so no call is recorded. It
// then makes the back buffer and, if asked for, the depth surface, and binds the back buffer as
// target.
void GfxDevice::InitializeDefaults(const GfxCaps& caps) {
    m_caps = caps;
    auto rs = [&](GfxRenderState s, uint32_t v) { m_state.render[uint32_t(s)] = v; };
    // Float states share the integer array, so they go in through GfxFloatBits; a plain conversion
    // would turn 0.5 into 0.
    auto rf = [&](GfxRenderState s, float v) { m_state.render[uint32_t(s)] = GfxFloatBits(v); };
    // Depth testing starts on only when the device makes its own depth surface.
    rs(GfxRenderState::ZEnable, m_present.EnableAutoDepthStencil ? 1 : 0);
    rs(GfxRenderState::FillMode, GfxFill::Solid);
    rs(GfxRenderState::ShadeMode, 2);
    rs(GfxRenderState::ZWriteEnable, 1);
    rs(GfxRenderState::SrcBlend, GfxBlend::One);
    rs(GfxRenderState::DestBlend, GfxBlend::Zero);
    rs(GfxRenderState::CullMode, GfxCull::CCW);
    rs(GfxRenderState::ZFunc, GfxCmp::LessEqual);
    rs(GfxRenderState::AlphaFunc, GfxCmp::Always);
    rf(GfxRenderState::FogStart, 0.0f);
    rf(GfxRenderState::FogEnd, 1.0f);
    rf(GfxRenderState::FogDensity, 1.0f);
    rs(GfxRenderState::TextureFactor, 0xFFFFFFFFu);
    rs(GfxRenderState::Clipping, 1);
    rs(GfxRenderState::Lighting, 1);
    rs(GfxRenderState::ColorVertex, 1);
    rs(GfxRenderState::LocalViewer, 1);
    rs(GfxRenderState::DiffuseMaterialSource, GfxMaterialSource::Color1);
    rs(GfxRenderState::SpecularMaterialSource, GfxMaterialSource::Color2);
    rs(GfxRenderState::AmbientMaterialSource, GfxMaterialSource::Material);
    rs(GfxRenderState::EmissiveMaterialSource, GfxMaterialSource::Material);
    rf(GfxRenderState::PointSize, 1.0f);
    rf(GfxRenderState::PointSizeMin, 1.0f);
    rf(GfxRenderState::PointScaleA, 1.0f);
    rf(GfxRenderState::PointScaleB, 0.0f);
    rf(GfxRenderState::PointScaleC, 0.0f);
    rs(GfxRenderState::MultisampleAntialias, 1);
    // Falls back to 64 when the caps report no point size, so that points are not limited to
    // nothing.
    rf(GfxRenderState::PointSizeMax, caps.MaxPointSize > 0 ? caps.MaxPointSize : 64.0f);
    rs(GfxRenderState::ColorWriteEnable, GfxColorWrite::All);
    rs(GfxRenderState::BlendOp, GfxBlendOp::Add);
    rs(GfxRenderState::SrcBlendAlpha, GfxBlend::One);
    rs(GfxRenderState::DestBlendAlpha, GfxBlend::Zero);
    rs(GfxRenderState::BlendOpAlpha, GfxBlendOp::Add);

    for (uint32_t i = 0; i < kGfxMaxStages; ++i) {
        auto ss = [&](GfxSamplerState s, uint32_t v) { m_state.sampler[i][uint32_t(s)] = v; };
        ss(GfxSamplerState::AddressU, GfxAddress::Wrap);
        ss(GfxSamplerState::AddressV, GfxAddress::Wrap);
        ss(GfxSamplerState::AddressW, GfxAddress::Wrap);
        ss(GfxSamplerState::MagFilter, GfxFilter::Point);
        ss(GfxSamplerState::MinFilter, GfxFilter::Point);
        ss(GfxSamplerState::MipFilter, GfxFilter::None);
        ss(GfxSamplerState::MaxAnisotropy, 1);
        auto ts = [&](GfxStageState s, uint32_t v) { m_state.stage[i][uint32_t(s)] = v; };
        // Only stage 0 starts active; the stages after it are disabled until the caller sets their
        // operations.
        ts(GfxStageState::ColorOp, i == 0 ? GfxTop::Modulate : GfxTop::Disable);
        ts(GfxStageState::AlphaOp, i == 0 ? GfxTop::SelectArg1 : GfxTop::Disable);
        ts(GfxStageState::ColorArg1, GfxTa::Texture);
        ts(GfxStageState::ColorArg2, GfxTa::Current);
        ts(GfxStageState::AlphaArg1, GfxTa::Texture);
        ts(GfxStageState::AlphaArg2, GfxTa::Current);
        // Each stage starts with the texture coordinate set of its own number.
        ts(GfxStageState::TexCoordIndex, i);
        ts(GfxStageState::ColorArg0, GfxTa::Current);
        ts(GfxStageState::AlphaArg0, GfxTa::Current);
        ts(GfxStageState::ResultArg, GfxTa::Current);
    }
    for (auto& l : m_state.lights) {
        l = GfxLight{};
        // A light that is enabled without having been set is white and shines along +Z.
        l.Diffuse = {1, 1, 1, 0};
        l.Direction = {0, 0, 1};
    }

    uint32_t w = m_present.BackBufferWidth, h = m_present.BackBufferHeight;
    // The back buffer surface is A8R8G8B8 whatever the present parameters hold; only its size
    // comes from them.
    GfxSurfaceDesc bb{GfxFormat::A8R8G8B8, GfxUsage::RenderTarget, GfxPool::Default, w, h};
    // The false argument makes the GfxRef take over the reference the new surface starts with;
    // adding another would leave the surface alive after the last Reset.
    m_backBuffer = GfxRef<GfxSurface>(new GfxSurface(this, GfxSurface::Role::BackBuffer, bb, nullptr, 0, 0), false);
    if (m_present.EnableAutoDepthStencil) {
        GfxSurfaceDesc ds{m_present.AutoDepthStencilFormat, GfxUsage::DepthStencil, GfxPool::Default, w, h};
        m_depthStencil =
            GfxRef<GfxSurface>(new GfxSurface(this, GfxSurface::Role::DepthStencil, ds, nullptr, 0, 0), false);
    }
    // The second reference keeps the target bound independently of m_backBuffer; the raw pointer
    // beside it is the one the other methods read.
    m_targetRef = m_backBuffer;
    m_state.renderTarget = m_backBuffer.Get();
    m_state.viewport = GfxViewport{0, 0, w, h, 0.0f, 1.0f};
    // A linear ramp until the caller sets one.
    for (int i = 0; i < 256; ++i) m_gamma.red[i] = m_gamma.green[i] = m_gamma.blue[i] = uint16_t(i * 257);
}

// ---- device, frame ------------------------------------------------------------------

GfxResult GfxDevice::TestCooperativeLevel() {
    if (!m_lost) return GfxResult::Ok;
    // Counts down the checks that still report a lost device. With 2 set, two calls return
    // DeviceLost and the following ones return DeviceNotReset for as long as m_lost stays set.
    if (m_lostChecks > 0) {
        --m_lostChecks;
        return GfxResult::DeviceLost;
    }
    return GfxResult::DeviceNotReset;
}

// Only arms the loss. The next Present turns it into a real one, and until then
// TestCooperativeLevel goes on answering Ok if the device was not lost before.
void GfxDevice::InjectDeviceLost(uint32_t lostChecks) {
    m_lostPending = true;
    m_lostChecks = lostChecks;
}

GfxResult GfxDevice::GetDeviceCaps(GfxCaps* caps) const {
    if (!caps) return GfxResult::InvalidCall;
    *caps = m_caps;
    return GfxResult::Ok;
}

// Recorded and accepted, with no effect on the device's state.
GfxResult GfxDevice::SetDialogBoxMode(bool enable) {
    Rec("SetDialogBoxMode(%d)", enable ? 1 : 0);
    return GfxResult::Ok;
}

GfxResult GfxDevice::BeginScene() {
    Rec("BeginScene()");
    // A second BeginScene fails and leaves the open scene as it is. Clear and Draw do not look at
    // this flag; it only keeps the two calls paired.
    if (m_inScene) return GfxResult::InvalidCall;
    m_inScene = true;
    return GfxResult::Ok;
}

GfxResult GfxDevice::EndScene() {
    Rec("EndScene()");
    if (!m_inScene) return GfxResult::InvalidCall;
    m_inScene = false;
    return GfxResult::Ok;
}

GfxResult GfxDevice::Clear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                           uint32_t stencil) {
    Rec("Clear(%u,%u,0x%08X,%g,%u)", rectCount, flags, color, double(z), stencil);
    // Rejects an empty flag set as well as any bit outside the three known ones.
    if (flags == 0 || (flags & ~(GfxClear::Target | GfxClear::ZBuffer | GfxClear::Stencil))) return GfxResult::InvalidCall;
    if (rectCount > 0 && !rects) return GfxResult::InvalidCall;
    // Clearing depth or stencil needs the device's depth surface, which exists only if it was
    // asked for at creation.
    if ((flags & (GfxClear::ZBuffer | GfxClear::Stencil)) && !m_depthStencil) return GfxResult::InvalidCall;
    // Comes after the checks, so a bad call fails the same way whether or not its drawing is
    // discarded.
    if (DiscardsTarget()) return GfxResult::Ok;
    GfxResult r = BackendClear(rectCount, rects, flags, color, z, stencil);
    GfxSurface* target = m_state.renderTarget;
    // A cleared texture level now has contents, so its texture is told. A clear of depth or
    // stencil alone does not touch the colour target and skips this, and the back buffer has no
    // container to tell.
    if (GfxSucceeded(r) && (flags & GfxClear::Target) && target && target->Container())
        target->Container()->MarkLevelFilled(target->Face(), target->Level());
    return r;
}

GfxResult GfxDevice::Present() {
    Rec("Present()");
    // An armed loss takes effect here, so this frame is neither counted nor presented, and Present
    // keeps failing while m_lost is set.
    if (m_lostPending) {
        m_lostPending = false;
        m_lost = true;
    }
    if (m_lost) return GfxResult::DeviceLost;
    // Counted before the discard check, so the frame number advances even when nothing is shown.
    ++m_frames;
    if (m_discardBackBuffer) return GfxResult::Ok;
    return BackendPresent();
}

GfxResult GfxDevice::SetGammaRamp(uint32_t swapChain, uint32_t flags, const GfxGammaRamp& ramp) {
    Rec("SetGammaRamp(%u,%u)", swapChain, flags);
    if (swapChain != 0) return GfxResult::InvalidCall;
    // Kept so that GetGammaRamp can answer from the device without asking the backend.
    m_gamma = ramp;
    BackendSetGammaRamp(ramp);
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetGammaRamp(uint32_t swapChain, GfxGammaRamp* ramp) const {
    if (swapChain != 0 || !ramp) return GfxResult::InvalidCall;
    *ramp = m_gamma;
    return GfxResult::Ok;
}

// ---- resources ----------------------------------------------------------------------

GfxResult GfxDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                                   GfxPool pool, GfxTexture** out) {
    Rec("CreateTexture(%u,%u,%u,0x%X,%u,%u)", width, height, levels, usage, uint32_t(format), uint32_t(pool));
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    // Asked after the output was cleared and before anything is made, so an injected failure
    // leaves the caller with nullptr and nothing to release.
    if (const GfxResult injected = InjectedFailure("CreateTexture"); GfxFailed(injected)) return injected;
    if (width == 0 || height == 0 || width > m_caps.MaxTextureWidth || height > m_caps.MaxTextureHeight)
        return GfxResult::InvalidCall;
    // Textures are limited to the two 32-bit formats and the compressed ones; ReadSurfacePixels
    // relies on this when it reads 4 bytes per texel.
    if (format != GfxFormat::A8R8G8B8 && format != GfxFormat::X8R8G8B8 && !GfxIsCompressed(format))
        return GfxResult::InvalidCall;
    bool rt = (usage & GfxUsage::RenderTarget) != 0;
    // A render target must be in the default pool and uncompressed. ReadSurfacePixels reads such
    // textures through the backend and not from a system copy.
    if (rt && (pool != GfxPool::Default || GfxIsCompressed(format))) return GfxResult::InvalidCall;
    if (!rt && pool == GfxPool::Default) pool = GfxPool::Managed;  // plain textures keep a system copy here
    uint32_t maxLevels = MaxLevels(width, height);
    // Zero asks for the full chain and too large a count is cut down to it: 64x64 with 20 levels
    // asked for gets 7.
    if (levels == 0 || levels > maxLevels) levels = maxLevels;
    // Overrides whatever count the caller gave, so a render target has level 0 alone.
    if (rt) levels = 1;
    auto* t = new GfxTexture(this, width, height, levels, usage, format, pool);
    // The backend gets the object after its size, levels and pool are settled, so it sees the
    // adjusted values and not the caller's.
    BackendCreateTexture(*t);
    *out = t;
    return GfxResult::Ok;
}

GfxResult GfxDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool,
                                       GfxCubeTexture** out) {
    Rec("CreateCubeTexture(%u,%u,0x%X,%u,%u)", edge, levels, usage, uint32_t(format), uint32_t(pool));
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    // Faces are square, so one side is checked, against the width limit.
    if (edge == 0 || edge > m_caps.MaxTextureWidth) return GfxResult::InvalidCall;
    if (format != GfxFormat::A8R8G8B8 && format != GfxFormat::X8R8G8B8 && !GfxIsCompressed(format))
        return GfxResult::InvalidCall;
    if (usage & GfxUsage::RenderTarget) return GfxResult::InvalidCall;  // cube targets are not drawn into here
    // Render targets were turned away above, so a cube texture in the default pool can always move
    // to the managed one.
    if (pool == GfxPool::Default) pool = GfxPool::Managed;
    uint32_t maxLevels = MaxLevels(edge, edge);
    if (levels == 0 || levels > maxLevels) levels = maxLevels;
    auto* t = new GfxCubeTexture(this, edge, levels, usage, format, pool);
    BackendCreateTexture(*t);
    *out = t;
    return GfxResult::Ok;
}

GfxResult GfxDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, GfxPool pool,
                                        GfxVertexBuffer** out) {
    Rec("CreateVertexBuffer(%u,0x%X,0x%X,%u)", length, usage, fvf, uint32_t(pool));
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    if (const GfxResult injected = InjectedFailure("CreateVertexBuffer"); GfxFailed(injected)) return injected;
    // The upper limit is 256 MB, or 268435456 bytes; a buffer of exactly that size is still
    // accepted.
    if (length == 0 || length > kMaxBufferBytes) return GfxResult::InvalidCall;
    auto* b = new GfxVertexBuffer(this, length, usage, fvf, pool);
    BackendCreateBuffer(*b);
    *out = b;
    return GfxResult::Ok;
}

GfxResult GfxDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, GfxFormat format, GfxPool pool,
                                       GfxIndexBuffer** out) {
    Rec("CreateIndexBuffer(%u,0x%X,%u,%u)", length, usage, uint32_t(format), uint32_t(pool));
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    if (const GfxResult injected = InjectedFailure("CreateIndexBuffer"); GfxFailed(injected)) return injected;
    if (length == 0 || length > kMaxBufferBytes) return GfxResult::InvalidCall;
    // Just the two index formats pass, so the index buffer never gets a texture format as its
    // element type.
    if (format != GfxFormat::Index16 && format != GfxFormat::Index32) return GfxResult::InvalidCall;
    auto* b = new GfxIndexBuffer(this, length, usage, format, pool);
    BackendCreateBuffer(*b);
    *out = b;
    return GfxResult::Ok;
}

GfxResult GfxDevice::CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** out) {
    Rec("CreateVertexDeclaration()");
    if (!out || !elements) return GfxResult::InvalidCall;
    *out = nullptr;
    std::vector<GfxVertexElement> list;
    for (uint32_t i = 0; !GfxIsDeclEnd(elements[i]); ++i) {
        // Limits how far a list without its end marker is read. Up to 64 elements are accepted,
        // with the marker at index 64 at the latest.
        if (i >= 64) return GfxResult::InvalidCall;  // no end marker in sight
        const GfxVertexElement& e = elements[i];
        // Draw checks the buffers of streams below kGfxMaxStreams, so an element beyond that would
        // go unchecked. A type of size 0 carries no data.
        if (e.Stream >= kGfxMaxStreams || GfxDeclTypeSize(e.Type) == 0) return GfxResult::InvalidCall;
        list.push_back(e);
    }
    auto* d = new GfxVertexDeclaration(this, std::move(list));
    // The declaration works out its layout itself, so validity is known only after it is built. A
    // rejected one is released here and the caller keeps nullptr.
    if (!d->Layout().Valid()) {
        d->Release();
        return GfxResult::InvalidCall;
    }
    *out = d;
    return GfxResult::Ok;
}

GfxResult GfxDevice::CreateQuery(GfxQueryType type, GfxQuery** out) {
    Rec("CreateQuery(%u)", uint32_t(type));
    // Tested before the output pointer, so a caller can pass nullptr just to learn whether
    // occlusion queries exist: Ok means yes, NotAvailable no.
    if (type != GfxQueryType::Occlusion || !BackendHasOcclusionQueries()) return GfxResult::NotAvailable;
    if (!out) return GfxResult::Ok;
    auto* q = new GfxQuery(this, type);
    BackendCreateQuery(*q);
    *out = q;
    return GfxResult::Ok;
}

// Hands the changed part of one level to the backend, which keeps its copy in step with the data
// written under the lock.
void GfxDevice::OnTextureUnlocked(GfxBaseTexture& texture, uint32_t face, uint32_t level, const GfxRect& rect) {
    BackendUploadTexture(texture, face, level, rect);
}

// The byte range and the discard flag go through unchanged; nothing in the device state depends on
// them.
void GfxDevice::OnBufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size, bool discard) {
    BackendUploadBuffer(buffer, offset, size, discard);
}

GfxResult GfxDevice::IssueQuery(GfxQuery& query, uint32_t flags) {
    Rec("Query.Issue(%u)", flags);
    // At least one of Begin and End must be set; both together also pass and reach the backend in
    // one call.
    if (!(flags & (GfxIssue::Begin | GfxIssue::End))) return GfxResult::InvalidCall;
    return BackendIssueQuery(query, flags);
}

// Makes no record of the call, unlike IssueQuery, so a caller that polls for a result does not
// fill the record.
GfxResult GfxDevice::QueryData(GfxQuery& query, uint32_t* samples, uint32_t flags) {
    return BackendQueryData(query, samples, flags);
}

// ---- surfaces and targets -------------------------------------------------------------

GfxResult GfxDevice::GetBackBuffer(uint32_t swapChain, uint32_t index, GfxSurface** out) {
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    // A count of 0 is treated as 1, so index 0 always passes this part. Each accepted index gives
    // the same surface, as the device keeps just one.
    if (swapChain != 0 || index >= std::max(1u, m_present.BackBufferCount) || !m_backBuffer)
        return GfxResult::InvalidCall;
    // The reference is for the caller, who has to release it.
    m_backBuffer->AddRef();
    *out = m_backBuffer.Get();
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetDepthStencilSurface(GfxSurface** out) {
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    // A device made without a depth surface answers NotAvailable, which sets this case apart from
    // a bad argument.
    if (!m_depthStencil) return GfxResult::NotAvailable;
    m_depthStencil->AddRef();
    *out = m_depthStencil.Get();
    return GfxResult::Ok;
}

// Takes effect at once even while a state block is being recorded, because blocks do not hold the
// target. Passing nullptr is an error and not a way to unbind.
GfxResult GfxDevice::SetRenderTarget(uint32_t index, GfxSurface* surface) {
    Rec("SetRenderTarget(%u,%p)", index, static_cast<void*>(surface));
    if (index != 0 || !surface || surface->GetDevice() != this) return GfxResult::InvalidCall;
    if (surface->GetRole() == GfxSurface::Role::DepthStencil) return GfxResult::InvalidCall;
    // A texture level qualifies only while its texture exists and was made as a render target.
    if (surface->GetRole() == GfxSurface::Role::TextureLevel &&
        (!surface->Container() || !surface->Container()->IsRenderTarget()))
        return GfxResult::InvalidCall;
    m_targetRef.Assign(surface);
    m_state.renderTarget = surface;
    // Changing the target resets the viewport to the whole surface, so a caller that wants a
    // smaller one must set it afterwards.
    m_state.viewport = GfxViewport{0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetRenderTarget(uint32_t index, GfxSurface** out) {
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    if (index != 0 || !m_state.renderTarget) return GfxResult::InvalidCall;
    m_state.renderTarget->AddRef();
    *out = m_state.renderTarget;
    return GfxResult::Ok;
}

GfxResult GfxDevice::StretchRect(GfxSurface* src, const GfxRect* srcRect, GfxSurface* dst, const GfxRect* dstRect,
                                 uint32_t filter) {
    Rec("StretchRect(%p,%p,%u)", static_cast<void*>(src), static_cast<void*>(dst), filter);
    // Both surfaces must belong to this device, and a surface cannot be copied onto itself.
    if (!src || !dst || src == dst || src->GetDevice() != this || dst->GetDevice() != this) return GfxResult::InvalidCall;
    auto drawable = [](GfxSurface* s) {
        // Copies run between the back buffer and levels of render target textures; depth surfaces
        // and plain textures are refused on either side.
        return s->GetRole() == GfxSurface::Role::BackBuffer ||
               (s->GetRole() == GfxSurface::Role::TextureLevel && s->Container() && s->Container()->IsRenderTarget());
    };
    if (!drawable(src) || !drawable(dst) || filter > GfxFilter::Linear) return GfxResult::InvalidCall;
    auto valid = [](const GfxRect& r, const GfxSurface* s) {
        // Right and bottom are exclusive, so a 640 wide surface allows right = 640. Empty and
        // mirrored rectangles are refused.
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= int32_t(s->Width()) &&
               r.bottom <= int32_t(s->Height());
    };
    GfxRect sr = srcRect ? *srcRect : GfxRect{0, 0, int32_t(src->Width()), int32_t(src->Height())};
    GfxRect dr = dstRect ? *dstRect : GfxRect{0, 0, int32_t(dst->Width()), int32_t(dst->Height())};
    if (!valid(sr, src) || !valid(dr, dst)) return GfxResult::InvalidCall;
    // Counts copies that read the back buffer while drawing to it is being discarded, since those
    // copies get old contents.
    if (m_discardBackBuffer && src->GetRole() == GfxSurface::Role::BackBuffer) ++m_staleBackBufferCopies;
    // The copy is skipped when its destination is discarded too, but reported as done.
    if (m_discardBackBuffer && Discarded(*dst)) return GfxResult::Ok;
    GfxResult r = BackendStretchRect(*src, sr, *dst, dr, filter);
    if (GfxSucceeded(r) && dst->Container()) dst->Container()->MarkLevelFilled(dst->Face(), dst->Level());
    return r;
}

GfxResult GfxDevice::ReadSurfacePixels(GfxSurface* surface, std::vector<uint32_t>* argb, uint32_t* width,
                                       uint32_t* height) {
    if (!surface || !argb || surface->GetDevice() != this) return GfxResult::InvalidCall;
    if (surface->GetRole() == GfxSurface::Role::DepthStencil) return GfxResult::InvalidCall;
    // The size is reported before any pixel is read, so the caller gets it even if the decoding or
    // the backend then fails.
    if (width) *width = surface->Width();
    if (height) *height = surface->Height();
    GfxBaseTexture* t = surface->Container();
    // Plain textures are read from their system copy. Render targets and the back buffer, which
    // has no container, go to the backend below.
    if (t && !t->IsRenderTarget()) {
        // A texture with a system copy: convert that.
        t->RestoreLevelData(surface->Face(), surface->Level());
        const auto& data = t->LevelData(surface->Face(), surface->Level());
        uint32_t w = surface->Width(), h = surface->Height();
        // Filled with zeros first, so a level without data reads as transparent black and still
        // returns Ok.
        argb->assign(size_t(w) * h, 0);
        if (data.empty()) return GfxResult::Ok;
        if (GfxIsCompressed(t->GetFormat())) {
            std::vector<uint8_t> bgra;
            // Decoding goes through a byte buffer in B, G, R, A order, which the loop below packs
            // into one ARGB number per pixel.
            if (!GfxDecodeS3tc(t->GetFormat(), data.data(), data.size(), w, h, &bgra)) return GfxResult::Fail;
            for (size_t i = 0; i < argb->size(); ++i)
                (*argb)[i] = GfxArgb(bgra[i * 4 + 3], bgra[i * 4 + 2], bgra[i * 4 + 1], bgra[i * 4]);
        } else {
            // The top byte of X8R8G8B8 has no meaning, so it is set to full alpha: 0x00123456
            // becomes 0xFF123456.
            bool opaque = t->GetFormat() == GfxFormat::X8R8G8B8;
            for (size_t i = 0; i < argb->size(); ++i) {
                uint32_t v;
                // Copied bytewise because the data is a byte array and not an array of uint32_t.
                std::memcpy(&v, data.data() + i * 4, 4);
                (*argb)[i] = opaque ? (v | 0xFF000000u) : v;
            }
        }
        return GfxResult::Ok;
    }
    // The vector has its full size before the backend writes into it.
    argb->assign(size_t(surface->Width()) * surface->Height(), 0);
    return BackendReadPixels(*surface, *argb);
}

// ---- states ---------------------------------------------------------------------------

GfxResult GfxDevice::SetRenderState(GfxRenderState state, uint32_t value) {
    // The test outside keeps the state's name from being looked up when calls are not recorded;
    // this setter runs very often.
    if (m_recordCalls) Rec("SetRenderState(%s,%u)", GfxRenderStateName(state), value);
    if (!ValidRenderState(state)) return GfxResult::InvalidCall;
    // While a block is recorded the value goes into the block alone. m_state keeps the old value,
    // so GetRenderState does not show the new one until the block is applied.
    if (m_recording) {
        m_recording->Slot(GfxStateBlock::Item::Render, uint32_t(state), 0).value = value;
        return GfxResult::Ok;
    }
    m_state.render[uint32_t(state)] = value;
    return GfxResult::Ok;
}

// An unknown state reads as 0, which a caller cannot tell from a state that holds 0.
uint32_t GfxDevice::GetRenderState(GfxRenderState state) const {
    return ValidRenderState(state) ? m_state.render[uint32_t(state)] : 0;
}

GfxResult GfxDevice::SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value) {
    if (m_recordCalls) Rec("SetSamplerState(%u,%s,%u)", sampler, GfxSamplerStateName(state), value);
    // Both numbers index the same two-dimensional array, so both are checked before either branch.
    // ApplyBlock relies on it, as it writes recorded values without a further check.
    if (sampler >= kGfxMaxStages || uint32_t(state) >= kGfxSamplerStateCount) return GfxResult::InvalidCall;
    if (m_recording) {
        // Slot takes the state first and the sampler second, the reverse of the order in
        // m_state.sampler.
        m_recording->Slot(GfxStateBlock::Item::Sampler, uint32_t(state), sampler).value = value;
        return GfxResult::Ok;
    }
    m_state.sampler[sampler][uint32_t(state)] = value;
    return GfxResult::Ok;
}

uint32_t GfxDevice::GetSamplerState(uint32_t sampler, GfxSamplerState state) const {
    if (sampler >= kGfxMaxStages || uint32_t(state) >= kGfxSamplerStateCount) return 0;
    return m_state.sampler[sampler][uint32_t(state)];
}

GfxResult GfxDevice::SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) {
    if (m_recordCalls) Rec("SetTextureStageState(%u,%s,%u)", stage, GfxStageStateName(state), value);
    if (stage >= kGfxMaxStages || uint32_t(state) >= kGfxStageStateCount) return GfxResult::InvalidCall;
    if (m_recording) {
        // As for samplers, the state is the slot's index and the stage comes last.
        m_recording->Slot(GfxStateBlock::Item::Stage, uint32_t(state), stage).value = value;
        return GfxResult::Ok;
    }
    m_state.stage[stage][uint32_t(state)] = value;
    return GfxResult::Ok;
}

uint32_t GfxDevice::GetTextureStageState(uint32_t stage, GfxStageState state) const {
    if (stage >= kGfxMaxStages || uint32_t(state) >= kGfxStageStateCount) return 0;
    return m_state.stage[stage][uint32_t(state)];
}

GfxResult GfxDevice::SetTexture(uint32_t stage, GfxBaseTexture* texture) {
    Rec("SetTexture(%u,%p)", stage, static_cast<void*>(texture));
    if (stage >= kGfxMaxStages) return GfxResult::InvalidCall;
    // A null texture is allowed and empties the stage. A texture of another device is refused,
    // since this backend holds no data for it.
    if (texture && texture->GetDevice() != this) return GfxResult::InvalidCall;
    if (m_recording) {
        // The block takes its own reference, so the texture lives on until the block lets go of
        // it, even if the caller releases it.
        m_recording->Slot(GfxStateBlock::Item::Texture, 0, stage).texture.Assign(texture);
        return GfxResult::Ok;
    }
    // Assigning may release the texture bound before, possibly for the last time, so the raw
    // pointer must be replaced right after.
    m_textureRefs[stage].Assign(texture);
    m_state.textures[stage] = texture;
    return GfxResult::Ok;
}

// Returns a borrowed pointer without adding a reference, unlike GetRenderTarget; a caller that
// keeps it must add its own.
GfxBaseTexture* GfxDevice::GetTexture(uint32_t stage) const {
    return stage < kGfxMaxStages ? m_state.textures[stage] : nullptr;
}

namespace {
// Finds the matrix a transform kind stands for, or nullptr when there is none, so it serves both
// as lookup and as check. A kind three above Texture0 gives s.texture[3].
GfxMatrix* TransformSlot(GfxDeviceState& s, GfxTransform kind) {
    switch (kind) {
        case GfxTransform::World: return &s.world;
        case GfxTransform::View: return &s.view;
        case GfxTransform::Projection: return &s.projection;
        default: {
            uint32_t k = uint32_t(kind);
            if (k >= uint32_t(GfxTransform::Texture0) && k <= uint32_t(GfxTransform::Texture7))
                return &s.texture[k - uint32_t(GfxTransform::Texture0)];
            return nullptr;
        }
    }
}
}  // namespace

GfxResult GfxDevice::SetTransform(GfxTransform kind, const GfxMatrix& matrix) {
    Rec("SetTransform(%u)", uint32_t(kind));
    // Looked up even while recording, so an unknown kind is refused then and never enters a block.
    GfxMatrix* slot = TransformSlot(m_state, kind);
    if (!slot) return GfxResult::InvalidCall;
    if (m_recording) {
        m_recording->Slot(GfxStateBlock::Item::Transform, uint32_t(kind), 0).matrix = matrix;
        return GfxResult::Ok;
    }
    *slot = matrix;
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetTransform(GfxTransform kind, GfxMatrix* matrix) const {
    if (!matrix) return GfxResult::InvalidCall;
    // The cast lets the getter share the setter's lookup; the matrix is only read through a const
    // pointer.
    const GfxMatrix* slot = TransformSlot(const_cast<GfxDeviceState&>(m_state), kind);
    if (!slot) return GfxResult::InvalidCall;
    *matrix = *slot;
    return GfxResult::Ok;
}

GfxResult GfxDevice::SetViewport(const GfxViewport& vp) {
    Rec("SetViewport(%u,%u,%u,%u)", vp.X, vp.Y, vp.Width, vp.Height);
    const GfxSurface* t = m_state.renderTarget;
    // The depth test is written as a negated condition so that NaN, for which each comparison is
    // false, is refused too.
    if (vp.Width == 0 || vp.Height == 0 || !(vp.MinZ >= 0.0f && vp.MaxZ <= 1.0f && vp.MinZ <= vp.MaxZ))
        return GfxResult::InvalidCall;
    // Sums are taken in 64 bits: X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32 bits and seem
    // to fit.
    if (t && (uint64_t(vp.X) + vp.Width > t->Width() || uint64_t(vp.Y) + vp.Height > t->Height()))
        return GfxResult::InvalidCall;
    // Written directly even while a block is recorded; state blocks hold no viewport.
    m_state.viewport = vp;
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetViewport(GfxViewport* vp) const {
    if (!vp) return GfxResult::InvalidCall;
    *vp = m_state.viewport;
    return GfxResult::Ok;
}

GfxResult GfxDevice::SetMaterial(const GfxMaterial& material) {
    Rec("SetMaterial(%g)", double(material.Power));
    if (m_recording) {
        m_recording->Slot(GfxStateBlock::Item::Material, 0, 0).material = material;
        return GfxResult::Ok;
    }
    m_state.material = material;
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetMaterial(GfxMaterial* material) const {
    if (!material) return GfxResult::InvalidCall;
    *material = m_state.material;
    return GfxResult::Ok;
}

GfxResult GfxDevice::SetLight(uint32_t index, const GfxLight& light) {
    Rec("SetLight(%u,%u)", index, light.Type);
    if (index >= kGfxMaxLights) return GfxResult::InvalidCall;
    // The known light types form one range from Point to Directional, so two comparisons cover
    // them.
    if (light.Type < GfxLightType::Point || light.Type > GfxLightType::Directional) return GfxResult::InvalidCall;
    if (m_recording) {
        m_recording->Slot(GfxStateBlock::Item::Light, index, 0).light = light;
        return GfxResult::Ok;
    }
    m_state.lights[index] = light;
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetLight(uint32_t index, GfxLight* light) const {
    if (index >= kGfxMaxLights || !light) return GfxResult::InvalidCall;
    *light = m_state.lights[index];
    return GfxResult::Ok;
}

// Switching a light is separate from setting it, and a block records the two as different items.
GfxResult GfxDevice::LightEnable(uint32_t index, bool enable) {
    Rec("LightEnable(%u,%d)", index, enable ? 1 : 0);
    if (index >= kGfxMaxLights) return GfxResult::InvalidCall;
    if (m_recording) {
        // Stored as 0 or 1 in the slot's value, which ApplyBlock turns back into a bool.
        m_recording->Slot(GfxStateBlock::Item::LightEnable, index, 0).value = enable ? 1 : 0;
        return GfxResult::Ok;
    }
    m_state.lightEnabled[index] = enable;
    return GfxResult::Ok;
}

// The index test runs first and stops the read, so a number out of range answers false.
bool GfxDevice::GetLightEnable(uint32_t index) const { return index < kGfxMaxLights && m_state.lightEnabled[index]; }

GfxResult GfxDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    Rec("SetClipPlane(%u,%g,%g,%g,%g)", index, double(plane[0]), double(plane[1]), double(plane[2]), double(plane[3]));
    if (index >= kGfxMaxClipPlanes || !plane) return GfxResult::InvalidCall;
    if (m_recording) {
        std::memcpy(m_recording->Slot(GfxStateBlock::Item::ClipPlane, index, 0).plane, plane, sizeof(float) * 4);
        return GfxResult::Ok;
    }
    // The size is spelled out as four floats because plane is a pointer here, and its own sizeof
    // would be that of a pointer.
    std::memcpy(m_state.clipPlanes[index], plane, sizeof(float) * 4);
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetClipPlane(uint32_t index, float plane[4]) const {
    if (index >= kGfxMaxClipPlanes || !plane) return GfxResult::InvalidCall;
    std::memcpy(plane, m_state.clipPlanes[index], sizeof(float) * 4);
    return GfxResult::Ok;
}

// ---- geometry -------------------------------------------------------------------------

namespace {
// The layout of the last vertex format asked for on this thread: most draws
// repeat the format of the draw before.
struct SFvfLayoutMemo {
    // Tells a fresh memo from one made for format 0, as fvf starts at 0 as well.
    bool filled = false;
    uint32_t fvf = 0;
    GfxVertexLayout layout;
};
// The result refers to the memo of the calling thread. The next call with another format
// overwrites it, so code that needs the layout for longer has to copy it, as CurrentLayout does.
const GfxVertexLayout& FvfLayout(uint32_t fvf) {
    thread_local SFvfLayoutMemo memo;
    if (!memo.filled || memo.fvf != fvf) {
        memo.layout = GfxLayoutFromFvf(fvf);
        memo.fvf = fvf;
        memo.filled = true;
    }
    return memo.layout;
}
}  // namespace

GfxResult GfxDevice::SetFVF(uint32_t fvf) {
    Rec("SetFVF(0x%X)", fvf);
    // Zero is accepted as no format at all. A format that gives no valid layout is refused here
    // and leaves the current one in place.
    if (fvf != 0 && !FvfLayout(fvf).Valid()) return GfxResult::InvalidCall;
    m_state.fvf = fvf;
    // The format stands in for a declaration of its own.
    m_declRef.Reset();
    // CurrentLayout prefers a declaration, so one left bound would hide the new format.
    m_state.declaration = nullptr;
    return GfxResult::Ok;
}

GfxResult GfxDevice::SetVertexDeclaration(GfxVertexDeclaration* declaration) {
    Rec("SetVertexDeclaration(%p)", static_cast<void*>(declaration));
    if (declaration && declaration->GetDevice() != this) return GfxResult::InvalidCall;
    m_declRef.Assign(declaration);
    m_state.declaration = declaration;
    // A bound declaration clears the format, so just one of the two describes the vertices.
    // Unbinding with nullptr leaves the format as it is, which is 0 after a declaration.
    if (declaration) m_state.fvf = 0;
    return GfxResult::Ok;
}

GfxResult GfxDevice::SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    Rec("SetStreamSource(%u,%p,%u,%u)", stream, static_cast<void*>(buffer), offset, stride);
    if (const GfxResult injected = InjectedFailure("SetStreamSource"); GfxFailed(injected)) return injected;
    if (stream >= kGfxMaxStreams) return GfxResult::InvalidCall;
    // An offset equal to the length is still accepted here, and so is a stride of 0; Draw refuses
    // them once a layout reads from the stream.
    if (buffer && (buffer->GetDevice() != this || offset > buffer->GetLength())) return GfxResult::InvalidCall;
    m_streamRefs[stream].Assign(buffer);
    // A null buffer unbinds the stream, though its offset and stride are still stored.
    m_state.streams[stream] = GfxStreamSource{buffer, offset, stride};
    return GfxResult::Ok;
}

GfxResult GfxDevice::GetStreamSource(uint32_t stream, GfxVertexBuffer** buffer, uint32_t* offset,
                                     uint32_t* stride) const {
    if (stream >= kGfxMaxStreams) return GfxResult::InvalidCall;
    const GfxStreamSource& s = m_state.streams[stream];
    if (buffer) {
        *buffer = s.buffer;
        // Each output is optional, but a caller that asks for the buffer gets a reference it has
        // to release.
        if (s.buffer) s.buffer->AddRef();
    }
    if (offset) *offset = s.offset;
    if (stride) *stride = s.stride;
    return GfxResult::Ok;
}

GfxResult GfxDevice::SetIndices(GfxIndexBuffer* indices) {
    Rec("SetIndices(%p)", static_cast<void*>(indices));
    if (const GfxResult injected = InjectedFailure("SetIndices"); GfxFailed(injected)) return injected;
    if (indices && indices->GetDevice() != this) return GfxResult::InvalidCall;
    // The reference keeps the index buffer alive while it is bound, even after the caller has
    // released it.
    m_indexRef.Assign(indices);
    m_state.indices = indices;
    return GfxResult::Ok;
}

// The base injects nothing. An override gets the name of the call, and a failure it returns ends
// that call before any object is made or bound.
GfxResult GfxDevice::InjectedFailure(std::string_view) { return GfxResult::Ok; }

// Returns a copy, which keeps Draw independent of the per-thread memo.
GfxVertexLayout GfxDevice::CurrentLayout() const {
    if (m_state.declaration) return m_state.declaration->Layout();
    return FvfLayout(m_state.fvf);
}

namespace {
// Gives the byte just after the last attribute read from one stream, or 0 if none is. Three floats
// at 0, a 4-byte colour at 12 and two floats at 16 give 24.
uint32_t AttributeEnd(const GfxVertexLayout& l, uint32_t stream) {
    uint32_t end = 0;
    auto take = [&](const GfxVertexAttribute& a) {
        if (a.present && a.stream == stream) end = std::max<uint32_t>(end, a.offset + GfxDeclTypeSize(a.type));
    };
    take(l.position);
    take(l.normal);
    take(l.psize);
    take(l.diffuse);
    take(l.specular);
    take(l.tangent);
    for (auto& t : l.texcoord) take(t);
    return end;
}
}  // namespace

// Common end of the three draw calls: it checks the request against the bound buffers, hands it to
// the backend with the layout and marks the target as filled. Not one backend draw runs if a check
// fails.
GfxResult GfxDevice::Draw(const GfxDrawCall& draw) {
    if (uint32_t(draw.type) < 1 || uint32_t(draw.type) > 6) return GfxResult::InvalidCall;
    // A draw of nothing succeeds at once. This also keeps vertexCount - 1 below from wrapping.
    if (draw.primitiveCount == 0) return GfxResult::Ok;
    if (draw.primitiveCount > kMaxPrimitives) return GfxResult::InvalidCall;
    GfxVertexLayout layout = CurrentLayout();
    if (!layout.Valid()) return GfxResult::InvalidCall;

    // Every vertex the draw may fetch must lie inside its buffers.
    uint64_t firstVertex = 0, lastVertex = 0;  // inclusive range of vertex numbers
    if (draw.kind == GfxDrawCall::Kind::Primitive) {
        firstVertex = draw.startVertex;
        // Vertex numbers are inclusive: start 10 with 6 vertices ends at 15.
        lastVertex = uint64_t(draw.startVertex) + draw.vertexCount - 1;
    } else if (draw.kind == GfxDrawCall::Kind::Indexed) {
        GfxIndexBuffer* ib = m_state.indices;
        if (!ib) return GfxResult::InvalidCall;
        uint32_t isize = ib->IndexSize();
        // Computed in 64 bits, in bytes: start 6 with 12 indices of 2 bytes ends at 36, which must
        // lie within the buffer.
        uint64_t end = (uint64_t(draw.startIndex) + draw.vertexCount) * isize;
        if (end > ib->GetLength()) return GfxResult::InvalidCall;
        uint32_t lo = 0, hi = 0;
        // Takes the range from the indices themselves. The minIndex and numVertices a caller
        // passes play no part in these checks.
        ib->IndexRange(draw.startIndex, draw.vertexCount, &lo, &hi);
        // Signed, because the base may be negative: a lowest index of 4 with base -4 gives vertex
        // 0, while base -5 gives -1 and is refused. The highest index cannot lie below the lowest,
        // so one test is enough.
        int64_t a = int64_t(lo) + draw.baseVertex, b = int64_t(hi) + draw.baseVertex;
        if (a < 0) return GfxResult::InvalidCall;
        firstVertex = uint64_t(a);
        lastVertex = uint64_t(b);
    }
    if (draw.kind == GfxDrawCall::Kind::UserPointer) {
        // The caller's memory stands in for stream 0, so a layout that reads any other stream
        // cannot be drawn this way.
        if (!draw.userData || draw.userStride == 0 || (layout.streamMask & ~1u)) return GfxResult::InvalidCall;
        // An attribute that reaches past the stride would make the last vertex read beyond the
        // caller's data.
        if (AttributeEnd(layout, 0) > draw.userStride) return GfxResult::InvalidCall;
        if (uint64_t(draw.vertexCount) * draw.userStride > kMaxBufferBytes) return GfxResult::InvalidCall;
    } else {
        for (uint32_t s = 0; s < kGfxMaxStreams; ++s) {
            // Streams the layout does not read may be empty, locked or too short without failing
            // the draw.
            if (!(layout.streamMask & (1u << s))) continue;
            const GfxStreamSource& src = m_state.streams[s];
            if (!src.buffer || src.stride == 0) return GfxResult::InvalidCall;
            // A locked buffer may be half written, and its upload comes only with the unlock.
            if (src.buffer->IsLocked()) return GfxResult::InvalidCall;
            // The last vertex needs room up to its last attribute and not a whole stride. With
            // offset 0, last vertex 15, stride 32 and attributes ending at 24, that is 504 bytes
            // and not 512.
            uint64_t need = uint64_t(src.offset) + lastVertex * src.stride + AttributeEnd(layout, s);
            if (need > src.buffer->GetLength()) return GfxResult::InvalidCall;
        }
        (void)firstVertex;
    }
    if (DiscardsTarget()) return GfxResult::Ok;
    GfxResult r = BackendDraw(draw, layout);
    // Drawing into a texture gives its level contents, as a colour clear or StretchRect does.
    if (GfxSucceeded(r) && m_state.renderTarget && m_state.renderTarget->Container())
        m_state.renderTarget->Container()->MarkLevelFilled(m_state.renderTarget->Face(), m_state.renderTarget->Level());
    return r;
}

GfxResult GfxDevice::DrawPrimitive(GfxPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    Rec("DrawPrimitive(%u,%u,%u)", uint32_t(type), startVertex, primitiveCount);
    GfxDrawCall d;
    d.kind = GfxDrawCall::Kind::Primitive;
    d.type = type;
    d.primitiveCount = primitiveCount;
    // Computed before Draw limits primitiveCount; Draw refuses a count that is too large before it
    // uses this number.
    d.vertexCount = GfxVertexCount(type, primitiveCount);
    d.startVertex = startVertex;
    return Draw(d);
}

GfxResult GfxDevice::DrawIndexedPrimitive(GfxPrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                          uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) {
    Rec("DrawIndexedPrimitive(%u,%d,%u,%u,%u,%u)", uint32_t(type), baseVertexIndex, minIndex, numVertices, startIndex,
        primitiveCount);
    GfxDrawCall d;
    d.kind = GfxDrawCall::Kind::Indexed;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.vertexCount = GfxVertexCount(type, primitiveCount);
    // Added to each index to get the vertex number; it moves the vertices that are read and not
    // the place in the index buffer.
    d.baseVertex = baseVertexIndex;
    d.minIndex = minIndex;
    d.numVertices = numVertices;
    d.startIndex = startIndex;
    return Draw(d);
}

GfxResult GfxDevice::DrawPrimitiveUP(GfxPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                     uint32_t stride) {
    Rec("DrawPrimitiveUP(%u,%u,%u)", uint32_t(type), primitiveCount, stride);
    GfxDrawCall d;
    d.kind = GfxDrawCall::Kind::UserPointer;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.vertexCount = GfxVertexCount(type, primitiveCount);
    d.userData = vertices;
    d.userStride = stride;
    // The result is kept because stream 0 is unbound even when the draw failed, so the next draw
    // from buffers needs a new SetStreamSource.
    GfxResult r = Draw(d);
    // As callers expect of this call, stream 0 is unbound afterwards.
    m_streamRefs[0].Reset();
    m_state.streams[0] = GfxStreamSource{};
    return r;
}

// ---- state blocks ---------------------------------------------------------------------

GfxResult GfxDevice::BeginStateBlock() {
    Rec("BeginStateBlock()");
    // Recordings do not nest; a second call fails and the first recording goes on.
    if (m_recording) return GfxResult::InvalidCall;
    // From here the setters for render, sampler, stage, texture, transform, material, light and
    // clip plane state fill this block. Vertex formats, streams, indices, the viewport and the
    // target still act at once.
    m_recording = new GfxStateBlock(this);
    return GfxResult::Ok;
}

GfxResult GfxDevice::EndStateBlock(GfxStateBlock** out) {
    Rec("EndStateBlock()");
    // A null output fails before the recording is touched, so the caller can still end it
    // properly.
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    if (!m_recording) return GfxResult::InvalidCall;
    *out = m_recording;
    // The device gives its reference to the caller without counting it up or down, and the setters
    // act on m_state again.
    m_recording = nullptr;
    return GfxResult::Ok;
}

GfxResult GfxDevice::ApplyBlock(GfxStateBlock& block) {
    Rec("StateBlock.Apply(%zu)", block.Count());
    // During a recording the setters called below would write into the block being recorded and
    // not into the device.
    if (m_recording) return GfxResult::InvalidCall;
    bool rec = m_recordCalls;
    m_recordCalls = false;  // one line for the whole block
    // Fills the step lists that the loops below walk: values for render, sampler and stage states,
    // and entry numbers for the rest.
    block.MakeSteps();
    // A block's render, sampler and stage values were checked when they were
    // recorded: they go straight into the state, as the setters would put
    // them, from a few bytes each (a text's save, set and restore read a few
    // hundred bytes, not the whole entries with their matrices and lights).
    for (const GfxStateBlock::ValueStep& s : block.m_renderSteps) m_state.render[s.index] = s.value;
    for (const GfxStateBlock::ValueStep& s : block.m_samplerSteps) m_state.sampler[s.stage][s.index] = s.value;
    for (const GfxStateBlock::ValueStep& s : block.m_stageSteps) m_state.stage[s.stage][s.index] = s.value;
    // These entries go through the setters because they need more than a copied number: textures,
    // for one, must swap the device's reference along with the raw pointer.
    for (uint32_t i : block.m_objectSteps) {
        const GfxStateBlock::Entry& e = block.m_entries[i];
        switch (e.item) {
            case GfxStateBlock::Item::Texture: SetTexture(e.stage, e.texture.Get()); break;
            case GfxStateBlock::Item::Transform: SetTransform(GfxTransform(e.index), e.matrix); break;
            case GfxStateBlock::Item::Material: SetMaterial(e.material); break;
            case GfxStateBlock::Item::Light: SetLight(e.index, e.light); break;
            case GfxStateBlock::Item::LightEnable: LightEnable(e.index, e.value != 0); break;
            case GfxStateBlock::Item::ClipPlane: SetClipPlane(e.index, e.plane); break;
            default: break;
        }
    }
    // No path returns between switching the recording of calls off and this line, so the caller's
    // setting always comes back.
    m_recordCalls = rec;
    return GfxResult::Ok;
}

GfxResult GfxDevice::CaptureBlock(GfxStateBlock& block) {
    Rec("StateBlock.Capture(%zu)", block.Count());
    // Refused during a recording, as in ApplyBlock, so a block is neither applied nor refreshed
    // while another one is being filled.
    if (m_recording) return GfxResult::InvalidCall;
    block.MakeSteps();
    // Refreshes just the states the block already holds and adds none. The new numbers go into the
    // steps and not into the entries.
    for (GfxStateBlock::ValueStep& s : block.m_renderSteps) s.value = m_state.render[s.index];
    for (GfxStateBlock::ValueStep& s : block.m_samplerSteps) s.value = m_state.sampler[s.stage][s.index];
    for (GfxStateBlock::ValueStep& s : block.m_stageSteps) s.value = m_state.stage[s.stage][s.index];
    // Objects are written back into their entries, which is where ApplyBlock reads them.
    for (uint32_t i : block.m_objectSteps) {
        GfxStateBlock::Entry& e = block.m_entries[i];
        switch (e.item) {
            // Takes a reference to the texture bound now and drops the one held before; an empty
            // stage is captured as null.
            case GfxStateBlock::Item::Texture: e.texture.Assign(m_state.textures[e.stage]); break;
            case GfxStateBlock::Item::Transform: GetTransform(GfxTransform(e.index), &e.matrix); break;
            case GfxStateBlock::Item::Material: e.material = m_state.material; break;
            case GfxStateBlock::Item::Light: e.light = m_state.lights[e.index]; break;
            case GfxStateBlock::Item::LightEnable: e.value = m_state.lightEnabled[e.index] ? 1 : 0; break;
            case GfxStateBlock::Item::ClipPlane: std::memcpy(e.plane, m_state.clipPlanes[e.index], sizeof(e.plane)); break;
            default: break;
        }
    }
    return GfxResult::Ok;
}

}  // namespace Platform
