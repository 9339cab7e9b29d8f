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
bool MakeWarmGLContextCurrent(void* context);
void ReleaseWarmGLContextCurrent();
void DestroyWarmGLContext(void* context);
}  // namespace Platform
