// The adapter-level object shared by both backends: display-mode lists and
// backend selection.
#include <cstdlib>
#include <cstring>

#include "GfxBackends.h"
#include "GfxDevice.h"

namespace Platform {

namespace {
// Holds the last error text, picks the backend and answers adapter queries on top of the desktop
// and display modes that the backend reports. BuildModes fills one cached mode list for one format
// at a time; GetAdapterModeCount rebuilds it and EnumAdapterModes reads from it. Every mode handed
// out is labelled X8R8G8B8, the one display format accepted here.
std::string& LastErrorText() {
    static std::string text;
    return text;
}

// The common modes of the range the game accepts, offered when the display
// lists none there.
constexpr uint32_t kStandardModes[][2] = {
    {1024, 768}, {1152, 864}, {1280, 768}, {1280, 800}, {1280, 960}, {1280, 1024}, {1360, 768}, {1366, 768},
    {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2048, 1536},
};

bool InGameRange(const GfxDisplayMode& m) {
    return m.Width >= 1024 && m.Width <= 2048 && m.Height >= 768 && m.Height <= 1536;
}
}  // namespace

// Returns a reference to the stored string, so a later GfxSetLastError changes what the caller
// sees; copy it to keep it.
const std::string& GfxLastError() { return LastErrorText(); }
void GfxSetLastError(const std::string& text) { LastErrorText() = text; }

GfxSystem* GfxSystem::Create(GfxBackend backend, const GfxSystemOptions& options) {
    if (backend == GfxBackend::Null) return CreateNullGfxSystem();
    return CreateGLGfxSystem(options);
}

GfxBackend GfxSystem::DefaultBackend() {
    // Only the exact lower-case value "null" selects the null backend; an unset variable or any
    // other text means OpenGL.
    const char* v = std::getenv("KORVANS_GFX");
    return (v && std::strcmp(v, "null") == 0) ? GfxBackend::Null : GfxBackend::OpenGL;
}

uint32_t GfxSystem::Release() {
    if (m_refs == 0) return 0;
    // The count is kept in a local because the member is gone after delete this.
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

GfxResult GfxSystem::GetAdapterDisplayMode(uint32_t adapter, GfxDisplayMode* mode) {
    if (adapter >= GetAdapterCount() || !mode) return GfxResult::InvalidCall;
    // Filled in a local first, so the caller's mode is untouched when the query fails.
    GfxDisplayMode m;
    if (!QueryDesktopMode(&m)) return GfxResult::NotAvailable;
    m.Format = GfxFormat::X8R8G8B8;
    *mode = m;
    return GfxResult::Ok;
}

void GfxSystem::BuildModes(GfxFormat format) {
    m_modes.clear();
    m_modesFormat = format;
    // Set before the early returns, so that an empty list also counts as built and isn't queried
    // again for each index.
    m_modesBuilt = true;
    if (format != GfxFormat::X8R8G8B8) return;
    QueryDisplayModes(&m_modes);
    for (auto& m : m_modes) m.Format = GfxFormat::X8R8G8B8;
    if (!m_synthesizeModes) return;
    GfxDisplayMode desktop;
    // The added modes need the desktop's refresh rate; without it the list stays as the display
    // reported it.
    if (!QueryDesktopMode(&desktop)) return;
    // One reported mode in range at the desktop's rate is enough to add nothing.
    for (const auto& m : m_modes)
        if (InGameRange(m) && m.RefreshRate == desktop.RefreshRate) return;
    for (const auto& wh : kStandardModes) {
        bool seen = false;
        for (const auto& m : m_modes)
            if (m.Width == wh[0] && m.Height == wh[1] && m.RefreshRate == desktop.RefreshRate) seen = true;
        if (!seen) m_modes.push_back(GfxDisplayMode{wh[0], wh[1], desktop.RefreshRate, GfxFormat::X8R8G8B8});
    }
}

uint32_t GfxSystem::GetAdapterModeCount(uint32_t adapter, GfxFormat format) {
    if (adapter >= GetAdapterCount()) return 0;
    // Rebuilt on each count, so changes of the display are picked up here, while enumeration with
    // the same format keeps using this list and its indices stay steady.
    BuildModes(format);
    return uint32_t(m_modes.size());
}

GfxResult GfxSystem::EnumAdapterModes(uint32_t adapter, GfxFormat format, uint32_t index, GfxDisplayMode* mode) {
    if (adapter >= GetAdapterCount() || !mode) return GfxResult::InvalidCall;
    if (!m_modesBuilt || m_modesFormat != format) BuildModes(format);
    if (index >= m_modes.size()) return GfxResult::InvalidCall;
    *mode = m_modes[index];
    return GfxResult::Ok;
}

GfxResult GfxSystem::CheckDeviceType(uint32_t adapter, GfxFormat displayFormat, GfxFormat backBufferFormat,
                                     bool windowed) {
    if (adapter >= GetAdapterCount()) return GfxResult::InvalidCall;
    // The back buffer may carry alpha, the display format may not.
    bool ok = displayFormat == GfxFormat::X8R8G8B8 &&
              (backBufferFormat == GfxFormat::X8R8G8B8 || backBufferFormat == GfxFormat::A8R8G8B8);
    return ok ? GfxResult::Ok : GfxResult::NotAvailable;
}

}  // namespace Platform
