#pragma once
// Factories of the two device backends (platform-internal).
#include "GfxDevice.h"

namespace Platform {
GfxSystem* CreateNullGfxSystem();
GfxSystem* CreateGLGfxSystem(const GfxSystemOptions& options);

// The OpenGL context the driver warm-up made on the display of the
// process's windows, when it made one (offscreen windows): it has presented
// a frame already. TakeWarmGLContext waits for the warm-up to end and hands
// the context over (nullptr when there is none, and to every later caller).
// The taker makes it current without a surface to read the driver's
// limits, and deletes it through the warm-up when no window takes it.
void* TakeWarmGLContext();
// Waits for the warm-up thread to end, keeping its context for the taker.
// SDL opens its EGL display (SDL_GL_LoadLibrary) only after this: the
// driver's display start and end are not safe against another thread
// working on the same display, and under load a start that overlapped the
// warm-up's last calls failed and ended the display in a crash.
void WaitGfxDriverWarmUp();
bool MakeWarmGLContextCurrent(void* context);
void ReleaseWarmGLContextCurrent();
void DestroyWarmGLContext(void* context);
}  // namespace Platform
