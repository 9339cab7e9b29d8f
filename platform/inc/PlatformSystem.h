#pragma once
// Process and machine services: memory status, debug output, message boxes.
#include <cstdint>
#include <string_view>

namespace Platform {

struct MemoryStatus {
    uint32_t dwMemoryLoad = 0;  // percent in use
    uint64_t dwTotalPhys = 0;
    uint64_t dwAvailPhys = 0;
    uint64_t dwTotalVirtual = 0;
    uint64_t dwAvailVirtual = 0;
};
MemoryStatus GetMemoryStatus();

// The processor's feature word: on x86 the EDX word of CPUID leaf 1 (bit 25
// SSE, bit 26 SSE2, ...); 0 where the processor cannot report one or is not
// an x86.
uint32_t ProcessorFeatureWord();

// The processors online, at least 1.
uint32_t ProcessorCount();

// Debug output (a debugger's channel); goes to standard
// error when enabled with SetDebugOutput or KORVANS_DEBUG_OUTPUT=1.
void DebugOutput(std::u16string_view text);
void SetDebugOutput(bool enabled);

// Shows a message to the player. The text always goes to standard error
// first; a window that waits for the player opens only when
// MessageBoxOpensWindow() says so. It never blocks a headless run.
void MessageBox(std::u16string_view title, std::u16string_view text);
void SetInteractive(bool interactive);
bool IsInteractive();
// True when a message box would open a window: interactive mode is on (the
// game executable turns it on), a display is named (DISPLAY or
// WAYLAND_DISPLAY), and the video driver, asked for (SDL_VIDEODRIVER) or in
// use, is not one without a screen ("offscreen", "dummy"). Automation runs
// with one of those, so a failure there ends the program instead of waiting.
bool MessageBoxOpensWindow();

}  // namespace Platform
