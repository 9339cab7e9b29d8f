#pragma once
// Loading a shared library (a module) at run time, never from the working
// folder: a path with a folder in it must be absolute (a relative one would
// resolve against the working folder, where anyone could plant a module); a
// bare name is a system library, found only by the system's library search.
// Callers that load a module of their own pass its full path (the movie
// decoder beside the program, the publisher's login module from the
// configuration). Both come through here.
#include <filesystem>
#include <string>

namespace Platform {

struct Module;

// Opens the module. Null with the reason in `error` for a relative path
// with a folder, or when the module cannot be opened.
Module* LoadModule(const std::filesystem::path& fullPath, std::string* error);
// The address of an exported symbol, or null.
void* FindModuleSymbol(Module* module, const char* name);
// Closes the module (nothing for null).
void FreeModule(Module* module);

}  // namespace Platform
