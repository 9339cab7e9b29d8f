#pragma once
// The project's source folder and build folder, for tests that read the
// checked-in data or run the built programs:
//
//     KorvansSourceDir() / "data"                 // the sample tree's sources
//     KorvansBinaryDir() / "tools" / "treebuilder"
//
// Only TestPaths.cpp is compiled with the two folders' names: every other
// test source compiles to the same object whichever folder the clone lies
// in, so a second clone's build finds it in the compiler cache.
#include <filesystem>

std::filesystem::path KorvansSourceDir();
std::filesystem::path KorvansBinaryDir();
