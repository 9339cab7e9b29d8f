// GL entry points, loaded through SDL once a context is current.
#include <SDL.h>

#include <cstring>

#include "GfxGL.h"

namespace Platform {
namespace gl {

// The same name list expands here into null pointers and in Load into lookups, so an entry added
// to the list gets both.
#define KORVANS_GL_DEFINE(type, name) type name = nullptr;
KORVANS_GL_FUNCTIONS(KORVANS_GL_DEFINE)
#undef KORVANS_GL_DEFINE
PFNGLCLIPCONTROLPROC ClipControl = nullptr;
// These three stay outside the list because a driver may lack them without making Load fail.
PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
PFNGLPROGRAMPARAMETERIPROC ProgramParameteri = nullptr;

namespace {
std::string& DriverIdentitySlot() {
    static std::string identity;
    return identity;
}
}  // namespace

const std::string& DriverIdentity() { return DriverIdentitySlot(); }

// Walks the whole list even after a miss, so missing, when given, gains every absent name. Names
// are appended to what the string already holds.
bool Load(std::string* missing) {
    bool ok = true;
#define KORVANS_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                 \
    if (!name) {                                                                      \
        ok = false;                                                                   \
        if (missing) *missing += std::string(missing->empty() ? "" : ", ") + "gl" #name; \
    }
    KORVANS_GL_FUNCTIONS(KORVANS_GL_LOAD)
#undef KORVANS_GL_LOAD
    ClipControl = nullptr;
    // The extension is checked first because a non-null address from SDL does not prove that the
    // driver supports the function.
    if (ok && HasExtension("GL_ARB_clip_control"))
        ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
    ProgramBinary = nullptr;
    GetProgramBinary = nullptr;
    ProgramParameteri = nullptr;
    DriverIdentitySlot().clear();
    if (ok) {
        // Each string ends in a newline, and a null one becomes "?", so the identity has three
        // lines after a successful load.
        for (GLenum which : {GLenum(GL_VENDOR), GLenum(GL_RENDERER), GLenum(GL_VERSION)}) {
            const char* text = reinterpret_cast<const char*>(GetString(which));
            DriverIdentitySlot() += std::string(text ? text : "?") + "\n";
        }
        // Kept programs only where the driver offers a binary format.
        GLint formats = 0;
        GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // A context that doesn't know this query raises an error and leaves formats at 0. Draining
        // it keeps later error checks from seeing it.
        while (GetError() != GL_NO_ERROR) {
        }
        if (formats > 0) {
            ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(SDL_GL_GetProcAddress("glProgramBinary"));
            GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(SDL_GL_GetProcAddress("glGetProgramBinary"));
            ProgramParameteri = reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(SDL_GL_GetProcAddress("glProgramParameteri"));
            // Kept programs need all three calls, so one missing pointer clears the others.
            if (!ProgramBinary || !GetProgramBinary || !ProgramParameteri) {
                ProgramBinary = nullptr;
                GetProgramBinary = nullptr;
                ProgramParameteri = nullptr;
            }
        }
    }
    return ok;
}

// Needs a current context. Names are compared whole, so a longer name with the same beginning
// doesn't match.
bool HasExtension(const char* name) {
    if (!GetIntegerv || !GetStringi) return false;
    GLint n = 0;
    GetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace gl
}  // namespace Platform
