#include "PlatformModule.h"

#include <dlfcn.h>

namespace Platform {

struct Module {
    void* handle = nullptr;
};

Module* LoadModule(const std::filesystem::path& fullPath, std::string* error) {
    // A relative path with a folder in it would be taken from the working
    // folder; a bare name goes to the system's library search only.
    if (!fullPath.is_absolute() && fullPath.has_parent_path()) {
        if (error) *error = fullPath.string() + ": a module is opened only by its full path";
        return nullptr;
    }
    void* handle = ::dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        if (error) *error = fullPath.string() + ": " + (why ? why : "dlopen failed");
        return nullptr;
    }
    return new Module{handle};
}

void* FindModuleSymbol(Module* module, const char* name) {
    return module && name ? ::dlsym(module->handle, name) : nullptr;
}

void FreeModule(Module* module) {
    if (!module) return;
    ::dlclose(module->handle);
    delete module;
}

}  // namespace Platform
