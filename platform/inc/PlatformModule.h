#pragma once
// Loading a shared library (a module) at run time. A module is opened only
// by a full path: a bare or relative name would be looked up in the working
// folder or the loader's search path, where anyone could plant one. The
// movie decoder and the publisher's login module both come through here.
#include <filesystem>
#include <string>

namespace Platform {

struct Module;

// Opens the module at an absolute path. Null with the reason in `error`
// when the path is not absolute or the module cannot be opened.
Module* LoadModule(const std::filesystem::path& fullPath, std::string* error);
// The address of an exported symbol, or null.
void* FindModuleSymbol(Module* module, const char* name);
// Closes the module (nothing for null).
void FreeModule(Module* module);

}  // namespace Platform
