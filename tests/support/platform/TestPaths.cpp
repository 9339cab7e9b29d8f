/*
 * Turns two folder names set as build macros into paths.
 */
#include "TestPaths.h"

std::filesystem::path KorvansSourceDir() { return std::filesystem::path(KORVANS_SOURCE_DIR); }

std::filesystem::path KorvansBinaryDir() { return std::filesystem::path(KORVANS_BINARY_DIR); }
