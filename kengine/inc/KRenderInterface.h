#pragma once
// The render interface: the one abstract renderer every subsystem draws
// through, reached by the process-wide pointer g_KRenderInterface.
//
// Only the operations the resources call on their own are declared so far:
// the device side of textures (built lazily by the renderer, released when
// the texture goes), render-target switching of render textures, and the
// release of cached mesh buffers. The renderer fills the rest in.
//
// Main thread only. While no renderer is installed (tools, tests, start-up)
// g_KRenderInterface is null and the resources keep their data in system
// memory; every caller checks the pointer.
#include <cstdint>

class KTexture;

class KRenderInterface {
public:
    virtual ~KRenderInterface() = default;

    // Creates the device texture of a texture, render texture or ready cube
    // map whose handle is -1 (a texture with a handle is left alone).
    virtual void SetTextureResource(KTexture* texture) = 0;
    // Releases one device texture; the texture's handle is left unchanged.
    virtual void ReleaseTextureResource(KTexture* texture) = 0;
    // Makes a render texture the target of a render-target index (pushing
    // the previous target) / pops it back. The flag is passed through.
    virtual int SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) = 0;
    virtual int RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) = 0;
    // Drop a cached vertex / index buffer by id: 1 removed, 0 unknown id.
    virtual int RemoveVertexStreamBuffer(int32_t id) = 0;
    virtual int RemoveIndexStreamBuffer(int32_t id) = 0;
};

// The renderer the engine was given (null while there is none).
extern KRenderInterface* g_KRenderInterface;
