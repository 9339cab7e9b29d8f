#pragma once
// What the sources of both glyph-cache fonts share; main thread only. Above
// all the vertex batch of text drawing: quads go into a locked, discarded
// vertex buffer of 640 triangles, which is drawn and locked again whenever
// it is full.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/Font.h"
#include "GfxDevice.h"

namespace FontDetail {

inline KVector3 Add(const KVector3& a, const KVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline KVector3 Sub(const KVector3& a, const KVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline KVector3 Mul(const KVector3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline KVector3 Cross(const KVector3& a, const KVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline KVector3 Normalized(const KVector3& v) {
    const float length = std::sqrt(v.LengthSquared());
    return length > 0.0f ? Mul(v, 1.0f / length) : v;
}

// The blend states screen text sets over its state block; 'blend' is the
// draw call's own flag.
inline void SetScreenTextBlend(Platform::GfxDevice* device, int32_t blend) {
    using namespace Platform;
    if (blend) {
        device->SetRenderState(GfxRenderState::AlphaBlendEnable, 1);
        device->SetRenderState(GfxRenderState::SrcBlend, GfxBlend::One);
        device->SetRenderState(GfxRenderState::DestBlend, GfxBlend::Zero);
        device->SetRenderState(GfxRenderState::SeparateAlphaBlendEnable, 1);
        device->SetRenderState(GfxRenderState::SrcBlendAlpha, GfxBlend::One);
    } else {
        device->SetRenderState(GfxRenderState::SeparateAlphaBlendEnable, 1);
        device->SetRenderState(GfxRenderState::SrcBlendAlpha, GfxBlend::Zero);
    }
    device->SetRenderState(GfxRenderState::DestBlendAlpha, GfxBlend::One);
}

inline bool IsHalfWidthKana(char16_t code) { return code >= 0xFF66 && code <= 0xFF9F; }

template <class Vertex>
class TextBatch {
public:
    static constexpr uint32_t kTriangles = CD3DCacheFont::kBufferTriangles;

    // 'texture' (when not null) is bound to stage 0 before every draw.
    TextBatch(Platform::GfxDevice* device, Platform::GfxVertexBuffer* buffer, Platform::GfxBaseTexture* texture = nullptr)
        : m_pDevice(device), m_pBuffer(buffer), m_pTexture(texture) {}
    ~TextBatch() {
        if (m_pData) m_pBuffer->Unlock();
    }
    TextBatch(const TextBatch&) = delete;
    TextBatch& operator=(const TextBatch&) = delete;

    bool Lock() {
        void* data = nullptr;
        if (Platform::GfxFailed(m_pBuffer->Lock(0, 0, &data, Platform::GfxLock::Discard)) || !data) return false;
        m_pData = static_cast<Vertex*>(data);
        m_nTriangles = 0;
        return true;
    }
    // Makes room for 'triangles' more (never more than the buffer holds).
    void Reserve(uint32_t triangles) {
        if (m_nTriangles + triangles > kTriangles) Flush();
    }
    // Six vertices, two triangles, in the given order.
    void Quad(const Vertex (&v)[6]) {
        Vertex* out = QuadSlot();
        if (!out) return;
        for (int i = 0; i < 6; ++i) out[i] = v[i];
    }
    // The six vertices of the next quad, counted as queued, for the caller
    // to write in place (null when the buffer could not be locked).
    Vertex* QuadSlot() {
        Reserve(2);
        if (!m_pData) return nullptr;
        Vertex* out = m_pData + m_nTriangles * 3;
        m_nTriangles += 2;
        return out;
    }
    // After each character: draw and start again once the buffer is full.
    void FlushWhenFull() {
        if (m_nTriangles * 3 > kTriangles * 3 - 6) Flush();
    }
    // Unlocks and draws what is queued.
    void Finish() {
        if (!m_pData) return;
        m_pBuffer->Unlock();
        m_pData = nullptr;
        Draw();
    }
    uint32_t Flushes() const { return m_nFlushes; }

    // The cache cells the queued quads sample. A glyph about to be cached
    // into one of them would change what they show before they are drawn,
    // so the caller draws them first (FlushNow).
    void NoteCell(int32_t key) {
        if (key >= 0) m_Cells.push_back(key);
    }
    bool HasCell(int32_t key) const {
        for (int32_t k : m_Cells)
            if (k == key) return true;
        return false;
    }
    void FlushNow() { Flush(); }

private:
    void Flush() {
        if (!m_pData) return;
        m_pBuffer->Unlock();
        m_pData = nullptr;
        Draw();
        ++m_nFlushes;
        Lock();
    }
    void Draw() {
        m_Cells.clear();
        if (m_nTriangles == 0) return;
        if (m_pTexture) m_pDevice->SetTexture(0, m_pTexture);
        m_pDevice->DrawPrimitive(Platform::GfxPrimitiveType::TriangleList, 0, m_nTriangles);
        m_nTriangles = 0;
    }

    Platform::GfxDevice* m_pDevice;
    Platform::GfxVertexBuffer* m_pBuffer;
    Platform::GfxBaseTexture* m_pTexture;
    Vertex* m_pData = nullptr;
    uint32_t m_nTriangles = 0;
    uint32_t m_nFlushes = 0;
    std::vector<int32_t> m_Cells;
};

// The glyph of a character for a batch being filled: from the cache, or
// cached now, after drawing what is queued when the new glyph's cell is one
// the queued quads use.
template <class Vertex, class CacheNow>
SGlyphInfo* GlyphForBatch(TextBatch<Vertex>& batch, SGlyphCache& cache, char16_t code, int32_t side,
                          uint32_t texWidth, uint32_t texHeight, CacheNow cacheNow) {
    if (SGlyphInfo* cached = cache.Find(code)) return cached;
    if (batch.HasCell(cache.NextCellKey(side, texWidth, texHeight))) batch.FlushNow();
    return cacheNow(code);
}

// Camera vectors of world text: unit up (view direction x side), the side
// vector, toward the eye, and the layer distance d at the anchor. False when
// the camera cannot be read.
bool CameraVectors(void* camera, const KVector3& anchor, KVector3* up, KVector3* side, KVector3* toward, float* d);
// The renderer's world transform becomes the identity.
void SetWorldTransformIdentity(Platform::GfxDevice* device);
void WorldQuad(TextBatch<STextWorldVertex>& batch, const SGlyphInfo& g, const KVector3& tl, const KVector3& tr,
               const KVector3& bl, const KVector3& br, uint32_t color);
// Splits at line feeds and measures each line with 'measure'; the line
// after the last feed only when characters remain after it. Each entry
// becomes the line's offset (W - width) / 2; returns W.
template <class Measure>
float MeasureLines(const KBasicString& text, KVector<float>& offsets, Measure measure) {
    offsets.Resize(0);
    float widest = 0.0f;
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.Length();
    const char16_t* start = p;
    auto add = [&](const char16_t* from, const char16_t* to) {
        const std::u16string piece(from, to);
        const float w = measure(piece.c_str());
        offsets.PushBack(w);
        if (w > widest) widest = w;
    };
    for (; p < end; ++p) {
        if (*p == u'\n') {
            add(start, p);
            start = p + 1;
        }
    }
    if (start < end) add(start, end);
    for (float& w : offsets) w = w == widest ? 0.0f : (widest - w) / 2.0f;
    return widest;
}

// The offset of line n; a line that was not measured (after a final line
// feed) has none.
float LineOffset(const KVector<float>& offsets, int32_t n);

}  // namespace FontDetail
