/*
 * Answers questions about the machine and carries messages to stderr and, when a user can see
 * them, to a window. The process counts as non-interactive until SetInteractive says otherwise,
 * and until then no window opens. Debug output follows SetDebugOutput, or the environment when
 * nothing has been set by the first output.
 */
#include "PlatformSystem.h"

#include <SDL.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PlatformText.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace Platform {
namespace {
// -1 means not decided yet; DebugOutput then reads the environment and stores the answer.
std::atomic<int> g_debugOutput{-1};
std::atomic<bool> g_interactive{false};

bool IsScreenlessDriver(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool HasEnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0];
}
}  // namespace

uint32_t ProcessorCount() {
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 when it cannot tell; callers still get at least one processor.
    return online > 0 ? uint32_t(online) : 1u;
}

uint32_t ProcessorFeatureWord() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) return d;
#endif
    return 0;
}

MemoryStatus GetMemoryStatus() {
    MemoryStatus ms;
    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        // sysinfo counts memory in units of mem_unit bytes; a unit of 0 is taken as 1.
        uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        ms.dwTotalPhys = uint64_t(si.totalram) * unit;
        ms.dwAvailPhys = uint64_t(si.freeram + si.bufferram) * unit;
        ms.dwTotalVirtual = ms.dwTotalPhys + uint64_t(si.totalswap) * unit;
        ms.dwAvailVirtual = ms.dwAvailPhys + uint64_t(si.freeswap) * unit;
        // The percentage in use: 8000 in total with 2000 available gives 100 - 25 = 75.
        if (ms.dwTotalPhys) ms.dwMemoryLoad = uint32_t(100 - (ms.dwAvailPhys * 100) / ms.dwTotalPhys);
    }
    return ms;
}

void SetDebugOutput(bool enabled) { g_debugOutput = enabled ? 1 : 0; }

void DebugOutput(std::u16string_view text) {
    int mode = g_debugOutput.load();
    if (mode < 0) {
        const char* env = std::getenv("KORVANS_DEBUG_OUTPUT");
        mode = (env && env[0] == '1') ? 1 : 0;
        g_debugOutput = mode;
    }
    if (mode == 1) {
        std::string s = Utf16ToUtf8(text);
        std::fwrite(s.data(), 1, s.size(), stderr);
    }
}

void SetInteractive(bool interactive) { g_interactive = interactive; }
bool IsInteractive() { return g_interactive.load(); }

bool MessageBoxOpensWindow() {
    if (!IsInteractive()) return false;
    if (!HasEnvironmentValue("DISPLAY") && !HasEnvironmentValue("WAYLAND_DISPLAY")) return false;
    if (IsScreenlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    // SDL can have settled on a screenless driver without the variable being set, so once video
    // runs the driver in use is checked too.
    return !(SDL_WasInit(SDL_INIT_VIDEO) && IsScreenlessDriver(SDL_GetCurrentVideoDriver()));
}

void MessageBox(std::u16string_view title, std::u16string_view text) {
    std::string t = Utf16ToUtf8(title);
    std::string m = Utf16ToUtf8(text);
    std::fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
    // Flushed before the box opens, as the box blocks until the user closes it.
    std::fflush(stderr);
    if (MessageBoxOpensWindow()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr);
}

}  // namespace Platform
