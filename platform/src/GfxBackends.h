#pragma once
// Factories of the two device backends (platform-internal).
#include "GfxDevice.h"

namespace Platform {
GfxSystem* CreateNullGfxSystem();
GfxSystem* CreateGLGfxSystem(const GfxSystemOptions& options);
}  // namespace Platform
