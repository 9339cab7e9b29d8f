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

// Debug output (a debugger's channel); goes to standard
// error when enabled with SetDebugOutput or KORVANS_DEBUG_OUTPUT=1.
void DebugOutput(std::u16string_view text);
void SetDebugOutput(bool enabled);

// Shows a message to the player. Only when interactive mode is on (the game
// executable turns it on) and a display is present does it open a window;
// otherwise the text goes to standard error. It never blocks a headless run.
void MessageBox(std::u16string_view title, std::u16string_view text);
void SetInteractive(bool interactive);
bool IsInteractive();

}  // namespace Platform
