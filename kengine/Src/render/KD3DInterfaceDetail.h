#pragma once
// Small helpers the renderer's sources (and the fonts it owns) share.
#include <cstdint>
#include <cstring>

#include "GfxResources.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"

namespace KD3DDetail {

inline CLogManager* Log() { return CLogManager::Instance(); }

// Releases a device object and forgets it; the slot is cleared before the
// release, so anything the release runs sees it empty.
template <class T>
void ReleaseRef(T*& p) {
    if (p) {
        T* q = p;
        p = nullptr;
        q->Release();
    }
}

// Copies 'bytes' into the start of a buffer; false when it cannot be locked.
inline bool CopyInto(Platform::GfxBuffer* buffer, const void* data, uint32_t bytes) {
    void* p = nullptr;
    if (Platform::GfxFailed(buffer->Lock(0, bytes, &p, 0)) || !p) return false;
    std::memcpy(p, data, bytes);
    buffer->Unlock();
    return true;
}

inline bool IsTexture(KMaterial* m) { return m && m->IsKindOf(KRUNTIME_CLASS(KTexture)); }

}  // namespace KD3DDetail
