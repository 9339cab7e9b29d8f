// The null backend: states are kept; calls, draws and pixels only while the
// device records (for tests). Only clears and copies change pixels.
#include "GfxNullDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GfxBackends.h"
#include "PlatformWindow.h"

namespace Platform {

// ---- device ---------------------------------------------------------------------------

NullGfxDevice::NullGfxDevice(const GfxPresentParameters& params) : GfxDevice(params) {}

// Switching off empties the call list, gives back the spare capacity and drops the stored pixels.
// Switching on leaves what is there.
void NullGfxDevice::SetRecording(bool on) {
    m_recordCalls = on;
    if (on) return;
    ClearCalls();
    m_calls.shrink_to_fit();
    m_draws.shrink_to_fit();
    m_pixels.clear();
}

// When the list is full, the older half goes in one move, so the cost of shifting is spread over
// many calls. CountCalls and HasCall therefore see just the newer part of a long recording.
void NullGfxDevice::RecordCall(const std::string& call) {
    if (m_calls.size() >= kMaxRecordedCalls)
        m_calls.erase(m_calls.begin(), m_calls.begin() + std::ptrdiff_t(kMaxRecordedCalls / 2));
    m_calls.push_back(call);
}

// Done here and not left to the base class, because members such as m_pixels are gone by the time
// the base destructor runs.
NullGfxDevice::~NullGfxDevice() { DetachAllResources(); }

// Plans failures for an operation: with succeedFirst 2 and times 1, two calls pass, the third gets
// the result, and later ones pass again. A times of 0 is dropped here because InjectedFailure
// decrements before it tests for zero, and 0 would wrap around.
void NullGfxDevice::FailCalls(std::string operation, uint32_t succeedFirst, GfxResult result, uint32_t times) {
    if (times == 0) return;
    m_failures.push_back(SFailure{std::move(operation), succeedFirst, result, times});
}

// The first planned entry with this name decides alone. A second entry for the same operation
// starts counting down after the first has been used up and erased.
GfxResult NullGfxDevice::InjectedFailure(std::string_view operation) {
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (it->operation != operation) continue;
        if (it->succeedFirst > 0) {
            --it->succeedFirst;
            return GfxResult::Ok;
        }
        // Copied out first, since erasing the entry ends its life.
        const GfxResult result = it->result;
        if (--it->times == 0) m_failures.erase(it);
        return result;
    }
    return GfxResult::Ok;
}

// Matches by prefix, so "Texture.Upload" counts uploads with whatever arguments, and an empty
// prefix counts the whole list.
size_t NullGfxDevice::CountCalls(std::string_view prefix) const {
    size_t n = 0;
    for (const auto& c : m_calls)
        if (std::string_view(c).substr(0, prefix.size()) == prefix) ++n;
    return n;
}

// Unlike CountCalls, this compares the whole text, arguments included.
bool NullGfxDevice::HasCall(std::string_view call) const {
    return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
}

// Makes the surface's pixels on first use, all zero. If the stored count no longer fits the
// surface's size, the old contents are discarded and it starts from zero again.
std::vector<uint32_t>& NullGfxDevice::Pixels(GfxSurface& surface) {
    auto& p = m_pixels[&surface];
    size_t n = size_t(surface.Width()) * surface.Height();
    if (p.size() != n) p.assign(n, 0);
    return p;
}

void NullGfxDevice::BackendCreateTexture(GfxBaseTexture& texture) {}

// Notes the face, level and rectangle as text; the texels themselves are not copied.
void NullGfxDevice::BackendUploadTexture(GfxBaseTexture& texture, uint32_t face, uint32_t level, const GfxRect& rect) {
    if (!m_recordCalls) return;
    char buf[96];
    std::snprintf(buf, sizeof(buf), "Texture.Upload(%u,%u,%d,%d,%d,%d)", face, level, rect.left, rect.top, rect.right,
                  rect.bottom);
    RecordCall(buf);
}

void NullGfxDevice::BackendUploadBuffer(GfxBuffer& buffer, uint32_t offset, uint32_t size, bool discard) {
    if (!m_recordCalls) return;
    char buf[96];
    std::snprintf(buf, sizeof(buf), "Buffer.Upload(%u,%u,%d)", offset, size, discard ? 1 : 0);
    RecordCall(buf);
}

// Loads the query with the number of polls that are to come back unfinished. With m_pendingPolls
// at 2, BackendQueryData answers False twice and then Ok with the configured sample count.
GfxResult NullGfxDevice::BackendIssueQuery(GfxQuery& query, uint32_t flags) {
    query.m_backend.aux = m_pendingPolls;
    return GfxResult::Ok;
}

GfxResult NullGfxDevice::BackendQueryData(GfxQuery& query, uint32_t* samples, uint32_t flags) {
    if (query.m_backend.aux > 0) {
        --query.m_backend.aux;
        return GfxResult::False;
    }
    *samples = m_occlusionSamples;
    return GfxResult::Ok;
}

// m_pixels is keyed by address, so an entry left behind could be picked up by a new surface
// allocated at the same place.
void NullGfxDevice::BackendReleaseResource(GfxResource& resource) {
    if (resource.Kind() == GfxResourceKind::Surface) m_pixels.erase(static_cast<GfxSurface*>(&resource));
}

GfxResult NullGfxDevice::BackendClear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color,
                                      float z, uint32_t stencil) {
    // Clears that don't include the colour target succeed without effect, as depth and stencil
    // contents are not modelled.
    if (!m_recordCalls || !(flags & GfxClear::Target) || !m_state.renderTarget) return GfxResult::Ok;
    GfxSurface& target = *m_state.renderTarget;
    auto& px = Pixels(target);
    const GfxViewport& vp = m_state.viewport;
    GfxRect whole{int32_t(vp.X), int32_t(vp.Y), int32_t(vp.X + vp.Width), int32_t(vp.Y + vp.Height)};
    auto fill = [&](GfxRect r) {
        // Clips to the viewport and to the target. On a 64 pixel wide target with a viewport from
        // 0 to 100, a rectangle from -10 to 200 fills 0 to 64. A rectangle that ends up empty or
        // inverted fills nothing, because the loops don't run.
        r.left = std::max({r.left, whole.left, 0});
        r.top = std::max({r.top, whole.top, 0});
        r.right = std::min({r.right, whole.right, int32_t(target.Width())});
        r.bottom = std::min({r.bottom, whole.bottom, int32_t(target.Height())});
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) px[size_t(y) * target.Width() + x] = color;
    };
    // No rectangles means the whole viewport.
    if (rectCount == 0) fill(whole);
    for (uint32_t i = 0; i < rectCount; ++i) fill(rects[i]);
    return GfxResult::Ok;
}

// Stores a self-contained copy of the draw, its layout, the state and the vertex bytes, so a test
// can examine it after the caller has changed or freed its data.
GfxResult NullGfxDevice::BackendDraw(const GfxDrawCall& draw, const GfxVertexLayout& layout) {
    if (!m_recordCalls) return GfxResult::Ok;
    DrawRecord r;
    // Labels the draw with the latest recorded call, which stays empty if there is none.
    r.call = m_calls.empty() ? std::string() : m_calls.back();
    r.draw = draw;
    r.layout = layout;
    r.state = m_state;
    // The state copy holds a reference to the effect, not its values, so those are captured
    // separately at this moment.
    if (m_state.effect) r.effect = m_state.effect->Snapshot();
    // The draw was checked against its buffers already.
    const uint8_t* first = nullptr;
    size_t bytes = 0;
    // Vertex bytes are kept for user-pointer draws and for Primitive draws from stream 0. For
    // other kinds first stays null and the record has no vertices.
    if (draw.kind == GfxDrawCall::Kind::UserPointer) {
        first = static_cast<const uint8_t*>(draw.userData);
        bytes = size_t(draw.vertexCount) * draw.userStride;
    } else if (draw.kind == GfxDrawCall::Kind::Primitive && m_state.streams[0].buffer) {
        const GfxStreamSource& s0 = m_state.streams[0];
        // With offset 64, start vertex 10 and stride 32 the data begins at byte 384.
        const size_t begin = size_t(s0.offset) + size_t(draw.startVertex) * s0.stride;
        if (begin < s0.buffer->GetLength()) {
            first = s0.buffer->Data() + begin;
            bytes = std::min(size_t(draw.vertexCount) * s0.stride, size_t(s0.buffer->GetLength()) - begin);
        }
    }
    // At most 65536 bytes are kept of one draw.
    if (first) r.vertices.assign(first, first + std::min<size_t>(bytes, 65536));
    // Both the number of records and their total vertex bytes are bounded. Passing either limit
    // drops the older half, or one record if there is just one.
    if (m_draws.size() >= kMaxRecordedDraws || m_drawVertexBytes + r.vertices.size() > kMaxRecordedVertexBytes) {
        const size_t drop = std::max<size_t>(1, m_draws.size() / 2);
        // Subtracted before the erase, so that m_drawVertexBytes stays the sum over the records
        // still held.
        for (size_t i = 0; i < drop; ++i) m_drawVertexBytes -= m_draws[i].vertices.size();
        m_draws.erase(m_draws.begin(), m_draws.begin() + std::ptrdiff_t(drop));
    }
    m_drawVertexBytes += r.vertices.size();
    m_draws.push_back(std::move(r));
    return GfxResult::Ok;
}

// Copies with nearest sampling, whatever filter is asked for. Both rectangles are taken as lying
// inside their surfaces.
GfxResult NullGfxDevice::BackendStretchRect(GfxSurface& src, const GfxRect& sr, GfxSurface& dst, const GfxRect& dr,
                                            uint32_t filter) {
    if (!m_recordCalls) return GfxResult::Ok;
    auto& s = Pixels(src);
    auto& d = Pixels(dst);
    int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top, sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    for (int32_t y = 0; y < dh; ++y)
        for (int32_t x = 0; x < dw; ++x) {
            // Going from 4 to 8 pixels, x = 5 reads source column 5 * 4 / 8 = 2. The product is
            // formed in 64 bits so it can't overflow, and an empty destination never gets here to
            // divide by zero.
            int32_t sx = sr.left + int32_t(int64_t(x) * sw / dw), sy = sr.top + int32_t(int64_t(y) * sh / dh);
            d[size_t(dr.top + y) * dst.Width() + dr.left + x] = s[size_t(sy) * src.Width() + sx];
        }
    return GfxResult::Ok;
}

GfxResult NullGfxDevice::BackendReadPixels(GfxSurface& surface, std::vector<uint32_t>& argb) {
    // Without a recording no pixels are kept: the surface reads as black.
    if (!m_recordCalls) {
        argb.assign(size_t(surface.Width()) * surface.Height(), 0);
        return GfxResult::Ok;
    }
    argb = Pixels(surface);
    return GfxResult::Ok;
}

void NullGfxDevice::BackendSetGammaRamp(const GfxGammaRamp& ramp) {
    // The window may have been destroyed before the device, so it is looked up before the pointer
    // is followed.
    if (Window::IsLive(m_present.DeviceWindow)) m_present.DeviceWindow->SetGammaRamp(ramp);
}

// ---- system ---------------------------------------------------------------------------

GfxCaps NullGfxSystem::DefaultCaps() {
    GfxCaps c;
    c.DevCaps = GfxDevCaps::HwTransformAndLight;
    c.RasterCaps = GfxRasterCaps::Anisotropy;
    // CreateDevice applies these limits to the back buffer as well, so with the default caps a
    // side above 4096 is refused.
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.MaxAnisotropy = 16;
    c.MaxSimultaneousTextures = 8;
    c.MaxTextureBlendStages = 8;
    c.MaxActiveLights = kGfxMaxLights;
    c.MaxUserClipPlanes = kGfxMaxClipPlanes;
    c.MaxStreams = kGfxMaxStreams;
    c.MaxPointSize = 64.0f;
    c.VertexShaderVersion = 0x0300;
    c.PixelShaderVersion = 0x0300;
    c.OcclusionQueries = true;
    return c;
}

NullGfxSystem::NullGfxSystem() : m_caps(DefaultCaps()) {
    m_displayModes = {{800, 600, 60, GfxFormat::X8R8G8B8},
                      {1024, 768, 60, GfxFormat::X8R8G8B8},
                      {1280, 1024, 60, GfxFormat::X8R8G8B8},
                      {1920, 1080, 60, GfxFormat::X8R8G8B8}};
}

// The caller owns the returned system.
GfxSystem* CreateNullGfxSystem() { return new NullGfxSystem(); }

GfxResult NullGfxSystem::GetAdapterIdentifier(uint32_t adapter, GfxAdapterIdentifier* id) {
    if (adapter >= m_adapters.size() || !id) return GfxResult::InvalidCall;
    *id = GfxAdapterIdentifier{};
    std::snprintf(id->Description, sizeof(id->Description), "%s", m_adapters[adapter].c_str());
    std::snprintf(id->Driver, sizeof(id->Driver), "null");
    return GfxResult::Ok;
}

// m_capsResult can make the query fail for a valid adapter; caps is then left unwritten.
GfxResult NullGfxSystem::GetDeviceCaps(uint32_t adapter, GfxCaps* caps) {
    if (adapter >= m_adapters.size() || !caps) return GfxResult::InvalidCall;
    if (GfxFailed(m_capsResult)) return m_capsResult;
    *caps = m_caps;
    return GfxResult::Ok;
}

GfxResult NullGfxSystem::CheckDeviceMultiSampleType(uint32_t adapter, GfxFormat format, bool windowed,
                                                    uint32_t samples) {
    if (adapter >= m_adapters.size()) return GfxResult::InvalidCall;
    // Just the sample count decides; format and windowed mode make no difference.
    return samples <= m_maxSamples ? GfxResult::Ok : GfxResult::NotAvailable;
}

bool NullGfxSystem::QueryDesktopMode(GfxDisplayMode* mode) {
    if (!m_desktopOk) return false;
    *mode = m_desktop;
    return true;
}

GfxResult NullGfxSystem::CreateDevice(uint32_t adapter, Window* focusWindow, uint32_t behaviorFlags,
                                      GfxPresentParameters* params, GfxDevice** out) {
    // These argument errors leave *out untouched, while the failures further down have already set
    // it to null.
    if (!out || !params || adapter >= m_adapters.size()) return GfxResult::InvalidCall;
    *out = nullptr;
    if (GfxFailed(m_createResult)) {
        GfxSetLastError(std::string("null device: creation refused (") + GfxResultName(m_createResult) + ")");
        return m_createResult;
    }
    // Works on a copy and writes it back near the end, so a refused creation leaves the caller's
    // parameters as they were.
    GfxPresentParameters p = *params;
    if (!p.DeviceWindow) p.DeviceWindow = focusWindow;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        GfxRect rc;
        if (!Window::IsLive(p.DeviceWindow) || !p.DeviceWindow->GetClientRect(&rc)) {
            GfxSetLastError("null device: no back buffer size and no window");
            return GfxResult::InvalidCall;
        }
        // Just a missing side is taken from the window: 0 x 600 with a 1024 x 768 client area
        // becomes 1024 x 600.
        if (p.BackBufferWidth == 0) p.BackBufferWidth = uint32_t(rc.right);
        if (p.BackBufferHeight == 0) p.BackBufferHeight = uint32_t(rc.bottom);
    }
    // Zero is tested again because the client area itself can be empty.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > m_caps.MaxTextureWidth ||
        p.BackBufferHeight > m_caps.MaxTextureHeight) {
        GfxSetLastError("null device: bad back buffer size");
        return GfxResult::InvalidCall;
    }
    *params = p;
    auto* d = new NullGfxDevice(p);
    // Set before the defaults are applied, so that whatever this step does already follows the
    // chosen recording mode.
    d->SetRecording(m_record);
    d->InitializeDefaults(m_caps);
    *out = d;
    return GfxResult::Ok;
}

// Refuses effects whose exact name is on the list. A name enters m_builtEffects just when the
// build succeeds, so repeated builds of one effect show up as repeated names.
GfxResult NullGfxDevice::BackendCreateEffect(GfxEffect& effect) {
    for (const std::string& name : m_refusedEffects) {
        if (name != effect.Name()) continue;
        GfxSetLastError("effect " + name + ": refused by the test");
        return GfxResult::Fail;
    }
    m_builtEffects.push_back(effect.Name());
    return GfxResult::Ok;
}

}  // namespace Platform
