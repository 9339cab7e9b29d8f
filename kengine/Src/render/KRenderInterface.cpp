/*
 * Holds the global render interface pointer and forwards texture device calls to it; while that
 * pointer is null, create and release do nothing and the two render target calls return -1.
 */
#include "render/KRenderInterface.h"

#include "resources/TextureDevice.h"

KRenderInterface* g_KRenderInterface = nullptr;

void TextureDeviceCreate(KTexture* texture) {
    if (g_KRenderInterface) g_KRenderInterface->SetTextureResource(texture);
}

void TextureDeviceRelease(KTexture* texture) {
    if (g_KRenderInterface) g_KRenderInterface->ReleaseTextureResource(texture);
}

int TextureDeviceSetTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    return g_KRenderInterface ? g_KRenderInterface->SetRenderTarget(index, texture, flag) : -1;
}

int TextureDeviceRestoreTarget(uint32_t index, KTexture* texture, uint32_t flag) {
    return g_KRenderInterface ? g_KRenderInterface->RestoreRenderTarget(index, texture, flag) : -1;
}
KWindowRecord* g_pActiveWindowRecord = nullptr;

