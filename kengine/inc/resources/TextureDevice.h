#pragma once
// What a texture asks of the render device (g_KRenderInterface): its device
// texture made and released, a render texture made the target and popped
// back. The textures stand below the renderer, so they ask through these
// calls, which the renderer defines (render/KRenderInterface.cpp). Each one
// does nothing (the target calls answer -1) while no renderer is installed,
// as in tools and tests. Main thread only.
#include <cstdint>

class KTexture;

// KRenderInterface::SetTextureResource.
void TextureDeviceCreate(KTexture* texture);
// KRenderInterface::ReleaseTextureResource.
void TextureDeviceRelease(KTexture* texture);
// KRenderInterface::SetRenderTarget / RestoreRenderTarget; -1 without a renderer.
int TextureDeviceSetTarget(uint32_t index, KTexture* texture, uint32_t flag);
int TextureDeviceRestoreTarget(uint32_t index, KTexture* texture, uint32_t flag);
