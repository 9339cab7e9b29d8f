// The engine's wide printf against the C library's swprintf on the same
// formats. wchar_t appears here only as the reference's own text type.
#include <benchmark/benchmark.h>

#include <cwchar>

#include "core/KBasicString.h"
#include "core/KWideFormat.h"

namespace {

constexpr size_t kBufferUnits = 512;

void Engine_Integers(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WideSnprintf(buf, kBufferUnits, u"%d %5d %-5d| %05x %u", i, -i, i * 7, i, 3000000000u));
        ++i;
    }
}
void CLib_Integers(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(swprintf(buf, kBufferUnits, L"%d %5d %-5d| %05x %u", i, -i, i * 7, i, 3000000000u));
        ++i;
    }
}

void Engine_TextAndNumber(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WideSnprintf(buf, kBufferUnits, u"[%s] %s gained %d experience points", u"NOTICE",
                                              u"Adventurer", i++));
    }
}
void CLib_TextAndNumber(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            swprintf(buf, kBufferUnits, L"[%ls] %ls gained %d experience points", L"NOTICE", L"Adventurer", i++));
    }
}

void Engine_Floats(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WideSnprintf(buf, kBufferUnits, u"%f %.2f %.0f", v, -v * 3.7, v * 1000.0));
        v += 1.37;
    }
}
void CLib_Floats(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(swprintf(buf, kBufferUnits, L"%f %.2f %.0f", v, -v * 3.7, v * 1000.0));
        v += 1.37;
    }
}

void Engine_Exponent(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WideSnprintf(buf, kBufferUnits, u"%e %g", v, v * 1e-7));
        v *= 1.37;
        if (v > 1e200) v = 0.1;
    }
}
void CLib_Exponent(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(swprintf(buf, kBufferUnits, L"%e %g", v, v * 1e-7));
        v *= 1.37;
        if (v > 1e200) v = 0.1;
    }
}

void Engine_Pointer(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    for (auto _ : state) benchmark::DoNotOptimize(WideSnprintf(buf, kBufferUnits, u"object %p", &state));
}
void CLib_Pointer(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    for (auto _ : state) benchmark::DoNotOptimize(swprintf(buf, kBufferUnits, L"object %p", static_cast<void*>(&state)));
}

// A log-sized line of plain text with one conversion.
void Engine_LongLine(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    for (auto _ : state) {
        benchmark::DoNotOptimize(WideSnprintf(
            buf, kBufferUnits,
            u"CResourceManager::ResourceDespatcher finished loading the package ..\\Archives\\Textures\\SYS.kwtx in %d ms\n",
            42));
    }
}
void CLib_LongLine(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    for (auto _ : state) {
        benchmark::DoNotOptimize(swprintf(
            buf, kBufferUnits,
            L"CResourceManager::ResourceDespatcher finished loading the package ..\\Archives\\Textures\\SYS.kwtx in %d ms\n",
            42));
    }
}

// The string's own sprintf (formats into its 1024-unit buffer and assigns).
void Engine_KBasicStringSprintf(benchmark::State& state) {
    KBasicString s;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.sprintf(u"%s %d/%d", u"HP", i++, 1000));
}

}  // namespace

BENCHMARK(Engine_Integers);
BENCHMARK(CLib_Integers);
BENCHMARK(Engine_TextAndNumber);
BENCHMARK(CLib_TextAndNumber);
BENCHMARK(Engine_Floats);
BENCHMARK(CLib_Floats);
BENCHMARK(Engine_Exponent);
BENCHMARK(CLib_Exponent);
BENCHMARK(Engine_Pointer);
BENCHMARK(CLib_Pointer);
BENCHMARK(Engine_LongLine);
BENCHMARK(CLib_LongLine);
BENCHMARK(Engine_KBasicStringSprintf);

BENCHMARK_MAIN();
