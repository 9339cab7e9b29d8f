#pragma once
// The fuzz targets the replay program knows, made at configure time from
// tools/fuzz/*.cpp (each compiled with its entry points renamed).
#include <cstddef>
#include <cstdint>

struct FuzzReplayTarget {
    const char* name;                                   // "fuzz_archive"
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv);         // null where the target has none
};

extern const FuzzReplayTarget kFuzzReplayTargets[];
extern const size_t kFuzzReplayTargetCount;
