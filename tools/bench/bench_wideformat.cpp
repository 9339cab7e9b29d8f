// The engine's wide printf against two references on the same formats: the
// C library's swprintf, and the C library's narrow snprintf followed by a
// copy that widens its bytes into 16-bit units (the faster way for the
// C library when the text is Latin: glibc's narrow formatter and its
// vectorised string functions). wchar_t appears here only as swprintf's own
// text type.
//
// Target: >= 1.0x against each reference for every family, long literal
// lines included (medians of three in one run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "BenchRatio.h"
#include "core/KBasicString.h"
#include "core/KWideFormat.h"

namespace {

constexpr size_t kBufferUnits = 512;

// The narrow reference's widening copy: what a caller that wants 16-bit
// text pays after snprintf.
inline int Widen(char16_t* out, const char* in, int n) {
    if (n < 0) return n;
    const int stored = n < int(kBufferUnits) ? n : int(kBufferUnits) - 1;
    for (int i = 0; i < stored; ++i) out[i] = static_cast<unsigned char>(in[i]);
    out[stored] = 0;
    return n;
}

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
void Narrow_Integers(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Widen(buf, nbuf, std::snprintf(nbuf, kBufferUnits, "%d %5d %-5d| %05x %u", i, -i, i * 7, i, 3000000000u)));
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
void Narrow_TextAndNumber(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Widen(
            buf, nbuf,
            std::snprintf(nbuf, kBufferUnits, "[%s] %s gained %d experience points", "NOTICE", "Adventurer", i++)));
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
void Narrow_Floats(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Widen(buf, nbuf, std::snprintf(nbuf, kBufferUnits, "%f %.2f %.0f", v, -v * 3.7, v * 1000.0)));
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
void Narrow_Exponent(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Widen(buf, nbuf, std::snprintf(nbuf, kBufferUnits, "%e %g", v, v * 1e-7)));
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
void Narrow_Pointer(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Widen(buf, nbuf, std::snprintf(nbuf, kBufferUnits, "object %p", static_cast<void*>(&state))));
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
void Narrow_LongLine(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Widen(
            buf, nbuf,
            std::snprintf(
                nbuf, kBufferUnits,
                "CResourceManager::ResourceDespatcher finished loading the package ..\\Archives\\Textures\\SYS.kwtx in %d ms\n",
                42)));
    }
}

// A long line of literal text only (a table text or a banner line).
#define KBENCH_LITERAL                                                                                              \
    "==== The caravan from the eastern provinces has arrived at the northern gate; merchants, guards and travellers " \
    "are asked to register with the gatekeeper before they enter the market square, and to keep their animals "      \
    "outside the inner walls until the evening bell. ====\n"
#define KBENCH_WIDEN2(x) u##x
#define KBENCH_WIDEN(x) KBENCH_WIDEN2(x)
#define KBENCH_WWIDEN2(x) L##x
#define KBENCH_WWIDEN(x) KBENCH_WWIDEN2(x)

void Engine_LongLiteral(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    for (auto _ : state) benchmark::DoNotOptimize(WideSnprintf(buf, kBufferUnits, KBENCH_WIDEN(KBENCH_LITERAL)));
}
void CLib_LongLiteral(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    for (auto _ : state) benchmark::DoNotOptimize(swprintf(buf, kBufferUnits, KBENCH_WWIDEN(KBENCH_LITERAL)));
}
void Narrow_LongLiteral(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    // Through a pointer the compiler cannot see: with the literal in the call
    // GCC replaces snprintf by a copy, and the figure would no longer be the
    // C library's formatter (a line without conversions is no printf).
    const char* format = KBENCH_LITERAL;
    benchmark::DoNotOptimize(format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    for (auto _ : state) benchmark::DoNotOptimize(Widen(buf, nbuf, std::snprintf(nbuf, kBufferUnits, format)));
#pragma GCC diagnostic pop
}

// Long literal runs between several conversions (a log line with fields).
void Engine_LongLineFields(benchmark::State& state) {
    char16_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WideSnprintf(
            buf, kBufferUnits,
            u"CResourceManager::LoadPackage package %s of the archive set opened, %d objects of %d kinds registered "
            u"in the name table, %d bytes read from the disk cache and %d bytes still waiting for the loader threads\n",
            u"CHAR_M", i, 12, i * 1024, 65536 - i));
        ++i;
    }
}
void CLib_LongLineFields(benchmark::State& state) {
    wchar_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(swprintf(
            buf, kBufferUnits,
            L"CResourceManager::LoadPackage package %ls of the archive set opened, %d objects of %d kinds registered "
            L"in the name table, %d bytes read from the disk cache and %d bytes still waiting for the loader threads\n",
            L"CHAR_M", i, 12, i * 1024, 65536 - i));
        ++i;
    }
}
void Narrow_LongLineFields(benchmark::State& state) {
    char nbuf[kBufferUnits];
    char16_t buf[kBufferUnits];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Widen(
            buf, nbuf,
            std::snprintf(
                nbuf, kBufferUnits,
                "CResourceManager::LoadPackage package %s of the archive set opened, %d objects of %d kinds registered "
                "in the name table, %d bytes read from the disk cache and %d bytes still waiting for the loader threads\n",
                "CHAR_M", i, 12, i * 1024, 65536 - i)));
        ++i;
    }
}

// The string's own sprintf (formats into its 1024-unit buffer and assigns),
// against swprintf into a buffer of the same size assigned to a string.
void Engine_KBasicStringSprintf(benchmark::State& state) {
    KBasicString s;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.sprintf(u"%s %d/%d", u"HP", i++, 1000));
}
void CLib_WStringSprintf(benchmark::State& state) {
    std::wstring s;
    int i = 0;
    for (auto _ : state) {
        wchar_t buf[1024];
        const int n = swprintf(buf, 1024, L"%ls %d/%d", L"HP", i++, 1000);
        s.assign(buf, n < 0 ? 0 : size_t(n));
        benchmark::DoNotOptimize(s.data());
    }
}
void Narrow_U16StringSprintf(benchmark::State& state) {
    std::u16string s;
    int i = 0;
    for (auto _ : state) {
        char nbuf[1024];
        const int n = std::snprintf(nbuf, 1024, "%s %d/%d", "HP", i++, 1000);
        const size_t stored = n < 0 ? 0 : size_t(n < 1024 ? n : 1023);
        s.resize(stored);
        for (size_t k = 0; k < stored; ++k) s[k] = static_cast<unsigned char>(nbuf[k]);
        benchmark::DoNotOptimize(s.data());
    }
}

}  // namespace

BENCHMARK(Engine_Integers);
BENCHMARK(CLib_Integers);
BENCHMARK(Narrow_Integers);
BENCHMARK(Engine_TextAndNumber);
BENCHMARK(CLib_TextAndNumber);
BENCHMARK(Narrow_TextAndNumber);
BENCHMARK(Engine_Floats);
BENCHMARK(CLib_Floats);
BENCHMARK(Narrow_Floats);
BENCHMARK(Engine_Exponent);
BENCHMARK(CLib_Exponent);
BENCHMARK(Narrow_Exponent);
BENCHMARK(Engine_Pointer);
BENCHMARK(CLib_Pointer);
BENCHMARK(Narrow_Pointer);
BENCHMARK(Engine_LongLine);
BENCHMARK(CLib_LongLine);
BENCHMARK(Narrow_LongLine);
BENCHMARK(Engine_LongLiteral);
BENCHMARK(CLib_LongLiteral);
BENCHMARK(Narrow_LongLiteral);
BENCHMARK(Engine_LongLineFields);
BENCHMARK(CLib_LongLineFields);
BENCHMARK(Narrow_LongLineFields);
BENCHMARK(Engine_KBasicStringSprintf);
BENCHMARK(CLib_WStringSprintf);
BENCHMARK(Narrow_U16StringSprintf);

int main(int argc, char** argv) {
    std::vector<KBenchPair> pairs;
    for (const char* family : {"Integers", "TextAndNumber", "Floats", "Exponent", "Pointer", "LongLine", "LongLiteral",
                               "LongLineFields"}) {
        pairs.push_back({std::string("Engine_") + family, std::string("CLib_") + family, 1.0});
        pairs.push_back({std::string("Engine_") + family, std::string("Narrow_") + family, 1.0});
    }
    pairs.push_back({"Engine_KBasicStringSprintf", "CLib_WStringSprintf", 1.0});
    pairs.push_back({"Engine_KBasicStringSprintf", "Narrow_U16StringSprintf", 1.0});
    return KBenchRatioMain(argc, argv, pairs);
}
