/*
 * Loads a picture file and shows it in a 640 x 480 window while the program starts.
 * LoadSplashBitmap checks header and length before it reads the pixels, and fills its result only
 * on success; OpenSplashWindow hands the pixels to the window and returns it to the caller, who
 * ends it with CloseSplashWindow. Messages written while the log is off are queued, and
 * LogPendingSplashLines passes them on once the log is set up.
 */
#include "engine/SplashImage.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "PlatformWindow.h"

namespace {

constexpr size_t kSplashHeaderBytes = 18;

std::u16string SplashNumber(uint64_t value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += char16_t(c);
    return text;
}

// The splash is read before the engine's start configures the log (which
// drops every line until then): its lines wait here until
// LogPendingSplashLines hands them on.
std::vector<std::pair<int, KBasicString>>& PendingSplashLines() {
    static std::vector<std::pair<int, KBasicString>> lines;
    return lines;
}

void SplashLogText(int level, const KBasicString& text) {
    CLogManager* log = CLogManager::Instance();
    if (log->GetLogLevel() == LOG_OFF) {
        // At most 16 lines are kept; later ones are dropped, so the queue stays bounded if it is
        // not handed on.
        if (PendingSplashLines().size() < 16) PendingSplashLines().emplace_back(level, text);
        return;
    }
    log->LogMessage(level, kLogCategory, text);
}

void SplashLog(const char16_t* path, const std::u16string& reason) {
    KBasicString text;
    text.sprintf(u"LoadSplashBitmap %s: %s\n", path, reason.c_str());
    SplashLogText(LOG_ERROR, text);
}

}  // namespace

bool LoadSplashBitmap(const char16_t* gamePath, SSplashBitmap* out) {
    if (!gamePath || !out) return false;
    std::FILE* file = Platform::OpenGameFile(gamePath, "rb");
    if (!file) {
        // The start goes on without the picture, but a removed or unreadable
        // file is named as every file that cannot be opened is.
        KBasicString text;
        text.sprintf(u"LoadSplashBitmap %s cannot be opened: no splash picture\n", gamePath);
        SplashLogText(LOG_ERROR, text);
        return false;
    }
    uint8_t header[kSplashHeaderBytes];
    const bool headerRead = std::fread(header, 1, kSplashHeaderBytes, file) == kSplashHeaderBytes;
    // These are bytes of a TGA header: type 2 is uncompressed true colour, and an id length of 0
    // at byte 0 with no colour map at byte 1 lets the pixels start right after the 18 bytes.
    if (!headerRead || header[0] != 0 || header[1] != 0 || header[2] != 2 || header[16] != 32 || header[17] != 8) {
        std::fclose(file);
        SplashLog(gamePath, u"not an uncompressed 32-bit picture with eight alpha bits: no splash picture");
        return false;
    }
    const uint32_t width = uint32_t(header[12]) | (uint32_t(header[13]) << 8);
    const uint32_t height = uint32_t(header[14]) | (uint32_t(header[15]) << 8);
    // Worked in 64 bits, because 65,535 x 65,535 x 4 is 17,179,344,900 and would wrap in 32.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4u;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    // The size is tested against 18 before the subtraction, which would otherwise wrap; a failed
    // ftell gives -1 and ends here too. This has to precede the vector, so that a header cannot
    // ask for more memory than the file has bytes.
    if (size < long(kSplashHeaderBytes) || uint64_t(size) - kSplashHeaderBytes < bytes || width == 0 || height == 0) {
        std::fclose(file);
        const uint64_t held = size < long(kSplashHeaderBytes) ? 0 : uint64_t(size) - kSplashHeaderBytes;
        SplashLog(gamePath, SplashNumber(width) + u" x " + SplashNumber(height) + u" x 4 = " + SplashNumber(bytes) +
                                u" bytes of pixels announced, the file holds " + SplashNumber(held) +
                                u": no splash picture");
        return false;
    }
    std::fseek(file, long(kSplashHeaderBytes), SEEK_SET);
    std::vector<uint8_t> pixels(static_cast<size_t>(bytes));
    const bool read = std::fread(pixels.data(), 1, pixels.size(), file) == pixels.size();
    std::fclose(file);
    if (!read) return false;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const uint32_t alpha = pixels[i + 3];
        // Multiplies colour by alpha ahead of time: 200 with alpha 128 becomes 25,600 / 255 = 100.
        // Alpha itself stays.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t(uint32_t(pixels[i + c]) * alpha / 255u);
    }
    out->nWidth = int32_t(width);
    out->nHeight = int32_t(height);
    out->vecPixels = std::move(pixels);
    return true;
}

Platform::Window* OpenSplashWindow(const char16_t* gamePath, bool visible) {
    SSplashBitmap splash;
    if (!LoadSplashBitmap(gamePath, &splash)) return nullptr;
    // The splash's fixed size: the picture is cut or bordered, never scaled.
    Platform::WindowDesc desc;
    desc.width = 640;
    desc.height = 480;
    desc.visible = visible;
    desc.caption = false;
    desc.opengl = false;
    Platform::Window* window = Platform::Window::Create(desc);
    if (!window ||
        !window->ShowPicture(splash.vecPixels.data(), uint32_t(splash.nWidth), uint32_t(splash.nHeight), true)) {
        KBasicString text;
        text.sprintf(u"Splash %s cannot be shown: %s\n", gamePath,
                     Platform::Utf8ToUtf16(Platform::WindowLastError()).c_str());
        SplashLogText(LOG_WARNING, text);
        if (window) Platform::Window::Destroy(window);
        return nullptr;
    }
    KBasicString text;
    text.sprintf(u"Splash %s %d x %d\n", gamePath, splash.nWidth, splash.nHeight);
    SplashLogText(LOG_NOTICE, text);
    return window;
}

void CloseSplashWindow(Platform::Window*& window) {
    // Null is accepted, and the caller's pointer is cleared so that a second call does nothing.
    if (window) Platform::Window::Destroy(window);
    window = nullptr;
}

void LogPendingSplashLines() {
    std::vector<std::pair<int, KBasicString>> lines;
    // Swapping empties the queue, so a second call repeats nothing. Call this after the log is
    // configured: while it is off, the lines taken here would be lost.
    lines.swap(PendingSplashLines());
    for (const auto& [level, text] : lines) CLogManager::Instance()->LogMessage(level, kLogCategory, text);
}
