#pragma once
// Animated cursor files (RIFF "ACON"): an "anih" header, then a "fram" list
// of "icon" frames, each a cursor file (type 2, with its hot spot) holding
// one 32 x 32 picture of 32-bit texels and its AND mask.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTreeWriter.h"

namespace GameTreeWriter {

// Two frames of a generated arrow-like picture; the seed picks its colour.
Bytes AnimatedCursorFile(uint32_t seed, uint16_t hotX, uint16_t hotY);
// The cursor files the camera's table names.
const std::vector<std::string>& SampleCursorNames();
// Writes every one of them into treeRoot/EngineResource/Cursors/.
bool WriteSampleCursors(const std::filesystem::path& treeRoot);

}  // namespace GameTreeWriter
