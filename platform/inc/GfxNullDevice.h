#pragma once
// The null backend of the graphics device, for unit tests and headless runs:
// it keeps every state like the real device and draws nothing. A device
// asked to record (SetRecording, or a system whose devices record from
// creation) also records every call as a line of text, keeps a snapshot of
// the state at each draw, and holds the back buffer and render targets as
// plain pixel arrays (clears and copies change them; draws do not
// rasterise). A device that does not record keeps nothing per call, so a
// headless session runs in flat memory; a recording is bounded too (the
// oldest half is dropped when it reaches its limit).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GfxDevice.h"

namespace Platform {

class NullGfxDevice : public GfxDevice {
public:
    struct DrawRecord {
        std::string call;
        GfxDrawCall draw;
        GfxVertexLayout layout;
        GfxDeviceState state;
        // The effect values the draw used (effect name empty: fixed function).
        GfxEffectSnapshot effect;
        // The stream-0 bytes of the vertices a non-indexed draw read (at most 64 KiB).
        std::vector<uint8_t> vertices;
    };

    // Bounds of a recording: calls kept, draws kept, and the vertex bytes
    // the kept draws may hold together. Past a bound the oldest half goes.
    static constexpr size_t kMaxRecordedCalls = 1u << 18;
    static constexpr size_t kMaxRecordedDraws = 1u << 14;
    static constexpr size_t kMaxRecordedVertexBytes = size_t(64) << 20;

    const char* BackendName() const override { return "null"; }
    // Recording on or off (off: calls, draws and pixels are not kept;
    // turning it off drops what was kept). Tests that read Calls(), Draws()
    // or pixels turn it on before the work they inspect.
    void SetRecording(bool on);
    bool IsRecording() const { return m_recordCalls; }
    // Calls in order, e.g. "SetRenderState(ZWriteEnable,0)", "DrawPrimitive(4,0,2)".
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() {
        m_calls.clear();
        m_draws.clear();
        m_drawVertexBytes = 0;
    }
    size_t CountCalls(std::string_view prefix) const;
    bool HasCall(std::string_view call) const;
    const std::vector<DrawRecord>& Draws() const { return m_draws; }

    // What ended occlusion queries report, and how many polls answer
    // "pending" before they do.
    void SetOcclusionSamples(uint32_t samples) { m_occlusionSamples = samples; }
    void SetOcclusionPendingPolls(uint32_t polls) { m_pendingPolls = polls; }
    void SetOcclusionSupported(bool supported) { m_occlusion = supported; }

    // The effects whose programs were built, by name, in build order (built
    // at creation or on first use); an effect named in 'refused' fails to
    // build (Fail), as a program a driver cannot compile.
    const std::vector<std::string>& BuiltEffects() const { return m_builtEffects; }
    void RefuseEffectBuilds(std::vector<std::string> refused) { m_refusedEffects = std::move(refused); }

    // Failure injection: the calls of an operation (one of those
    // InjectedFailure names) after the first 'succeedFirst' answer 'result'
    // 'times' times, then succeed again. Each call adds one rule; rules of
    // one operation are used in the order they were added.
    void FailCalls(std::string operation, uint32_t succeedFirst = 0, GfxResult result = GfxResult::Fail,
                   uint32_t times = 1);
    void ClearFailures() { m_failures.clear(); }
    GfxResult InjectedFailure(std::string_view operation) override;

private:
    friend class NullGfxSystem;
    explicit NullGfxDevice(const GfxPresentParameters& params);
    ~NullGfxDevice() override;

    void BackendCreateTexture(GfxBaseTexture& texture) override;
    void BackendUploadTexture(GfxBaseTexture& texture, uint32_t face, uint32_t level, const GfxRect& rect) override;
    void BackendCreateBuffer(GfxBuffer&) override {}
    void BackendUploadBuffer(GfxBuffer& buffer, uint32_t offset, uint32_t size, bool discard) override;
    void BackendCreateQuery(GfxQuery&) override {}
    GfxResult BackendIssueQuery(GfxQuery& query, uint32_t flags) override;
    GfxResult BackendQueryData(GfxQuery& query, uint32_t* samples, uint32_t flags) override;
    void BackendReleaseResource(GfxResource& resource) override;
    GfxResult BackendClear(uint32_t rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                           uint32_t stencil) override;
    GfxResult BackendDraw(const GfxDrawCall& draw, const GfxVertexLayout& layout) override;
    GfxResult BackendPresent() override { return GfxResult::Ok; }
    GfxResult BackendStretchRect(GfxSurface& src, const GfxRect& srcRect, GfxSurface& dst, const GfxRect& dstRect,
                                 uint32_t filter) override;
    GfxResult BackendReadPixels(GfxSurface& surface, std::vector<uint32_t>& argb) override;
    void BackendSetGammaRamp(const GfxGammaRamp& ramp) override;
    bool BackendHasOcclusionQueries() const override { return m_occlusion; }
    void RecordCall(const std::string& call) override;
    GfxResult BackendCreateEffect(GfxEffect& effect) override;

    std::vector<uint32_t>& Pixels(GfxSurface& surface);

    std::vector<std::string> m_calls;
    std::vector<DrawRecord> m_draws;
    size_t m_drawVertexBytes = 0;
    std::unordered_map<const GfxSurface*, std::vector<uint32_t>> m_pixels;
    uint32_t m_occlusionSamples = 0;
    uint32_t m_pendingPolls = 0;
    bool m_occlusion = true;
    std::vector<std::string> m_builtEffects;
    std::vector<std::string> m_refusedEffects;
    struct SFailure {
        std::string operation;
        uint32_t succeedFirst;
        GfxResult result;
        uint32_t times;
    };
    std::vector<SFailure> m_failures;
};

class NullGfxSystem : public GfxSystem {
public:
    NullGfxSystem();
    GfxBackend Backend() const override { return GfxBackend::Null; }

    uint32_t GetAdapterCount() const override { return uint32_t(m_adapters.size()); }
    GfxResult GetAdapterIdentifier(uint32_t adapter, GfxAdapterIdentifier* id) override;
    GfxResult GetDeviceCaps(uint32_t adapter, GfxCaps* caps) override;
    GfxResult CheckDeviceMultiSampleType(uint32_t adapter, GfxFormat format, bool windowed, uint32_t samples) override;
    GfxResult CreateDevice(uint32_t adapter, Window* focusWindow, uint32_t behaviorFlags, GfxPresentParameters* params,
                           GfxDevice** out) override;

    // Test set-up. Devices made while recording is on record from their
    // creation (NullGfxDevice::SetRecording).
    void SetRecording(bool on) { m_record = on; }
    bool IsRecording() const { return m_record; }
    void SetAdapters(std::vector<std::string> descriptions) { m_adapters = std::move(descriptions); }
    void SetCaps(const GfxCaps& caps) { m_caps = caps; }
    const GfxCaps& Caps() const { return m_caps; }
    void SetCapsResult(GfxResult result) { m_capsResult = result; }
    void SetDesktopMode(const GfxDisplayMode& mode) { m_desktop = mode; }
    void SetDesktopModeResult(bool ok) { m_desktopOk = ok; }
    void SetDisplayModes(std::vector<GfxDisplayMode> modes) { m_displayModes = std::move(modes); }
    void SetSynthesizeModes(bool synthesize) { m_synthesizeModes = synthesize; }
    void SetMaxMultiSamples(uint32_t samples) { m_maxSamples = samples; }
    // The next CreateDevice fails with this result (Ok: succeeds).
    void SetCreateDeviceResult(GfxResult result) { m_createResult = result; }
    static GfxCaps DefaultCaps();

protected:
    bool QueryDesktopMode(GfxDisplayMode* mode) override;
    void QueryDisplayModes(std::vector<GfxDisplayMode>* modes) override { *modes = m_displayModes; }

private:
    std::vector<std::string> m_adapters{"Null adapter (Primary)"};
    GfxCaps m_caps;
    GfxResult m_capsResult = GfxResult::Ok;
    GfxDisplayMode m_desktop{1920, 1080, 60, GfxFormat::X8R8G8B8};
    bool m_desktopOk = true;
    std::vector<GfxDisplayMode> m_displayModes;
    uint32_t m_maxSamples = 4;
    GfxResult m_createResult = GfxResult::Ok;
    bool m_record = false;
};

}  // namespace Platform
