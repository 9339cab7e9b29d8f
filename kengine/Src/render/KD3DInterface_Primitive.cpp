// The renderer's draw calls and small drawing services: the five draw calls,
// screen tiles (through the sprite), lines, points, grids and circles, and
// the text front that forwards to the glyph-cache font.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "resources/CommonResource.h"
#include "render/DrawLine.h"
#include "render/Font.h"
#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "render/KD3DSprite.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"

using namespace Platform;
using KD3DDetail::CopyInto;
using KD3DDetail::Log;

namespace {

bool DrawableType(uint32_t type) { return type >= 1 && type <= 5; }

// The fast-line buffer holds 100 segments of six 20-byte vertices.
constexpr uint32_t kFastLineSegments = 100;
constexpr uint32_t kFastLineSegmentBytes = 120;

struct SFastLineVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(SFastLineVertex) == 20);

}  // namespace

// ---- draw calls ------------------------------------------------------------------------

int KD3DInterface::DrawDevicePrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    if (!m_pd3dDevice || !DrawableType(type)) return 0;
    return GfxFailed(m_pd3dDevice->DrawPrimitive(GfxPrimitiveType(type), startVertex, primitiveCount)) ? -1 : 0;
}

// Point lists draw unindexed from vertex 'numVertices'; line lists, triangle
// lists and strips indexed; any other type draws nothing.
int KD3DInterface::DrawDeviceIndexed(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                     uint32_t startIndex, uint32_t primitiveCount) {
    if (type == uint32_t(GfxPrimitiveType::PointList)) return DrawDevicePrimitive(type, numVertices, primitiveCount);
    if (type == 2 || type == 4 || type == 5)
        return GfxFailed(m_pd3dDevice->DrawIndexedPrimitive(GfxPrimitiveType(type), baseVertex, minIndex,
                                                            numVertices, startIndex, primitiveCount))
                   ? -1
                   : 0;
    return 0;
}

int KD3DInterface::DrawPrimitiveVB(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    ApplyRenderState(false);
    const int result = DrawDevicePrimitive(type, startVertex, primitiveCount);
    ResetRenderState();
    return result;
    K_GUARD_END(u"KD3DInterface::DrawPrimitiveVB")
}

int KD3DInterface::DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                   uint32_t startIndex, uint32_t primitiveCount, uint32_t last) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    ApplyRenderState(true);
    const int result = DrawDeviceIndexed(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount);
    if (last) ResetRenderState();
    else m_bRecordApplied = true;
    return result;
    K_GUARD_END(u"KD3DInterface::DrawPrimitiveIB")
}

int KD3DInterface::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                        uint32_t startIndex, uint32_t primitiveCount, uint32_t refreshFactor) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    if (refreshFactor == 1 && m_pCurrentRenderState)
        m_pd3dDevice->SetRenderState(GfxRenderState::TextureFactor, m_pCurrentRenderState->m_TextureFactor.ToARGB());
    return DrawDeviceIndexed(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount);
    K_GUARD_END(u"KD3DInterface::DrawIndexedPrimitive")
}

int KD3DInterface::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice) return -1;
    return DrawDevicePrimitive(type, startVertex, primitiveCount);
    K_GUARD_END(u"KD3DInterface::DrawPrimitive")
}

int KD3DInterface::DrawPrimitiveUP(uint32_t type, uint32_t vertexKind, const void* vertices,
                                   uint32_t primitiveCount) {
    K_GUARD_BEGIN
    if (!m_pd3dDevice || !vertices) return 0;
    if (vertexKind == 1) m_pd3dDevice->SetFVF(GfxFvf::XYZ);
    else if (vertexKind == 2) m_pd3dDevice->SetFVF(GfxFvf::XYZ | GfxFvf::Tex1);
    const uint32_t stride = GfxFvfVertexSize(m_pd3dDevice->GetFVF());
    if (stride == 0 || (type != 2 && type != 4)) return 0;
    m_pd3dDevice->DrawPrimitiveUP(GfxPrimitiveType(type), primitiveCount, vertices, stride);
    return 0;
    K_GUARD_END(u"KD3DInterface::DrawPrimitiveUP")
}

// ---- screen tiles ----------------------------------------------------------------------

void KD3DInterface::DrawTile(KTexture** texture, float srcX, float srcY, float dstX, float dstY, float width,
                             float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                             int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (g_pKD3DSprite)
        g_pKD3DSprite->DrawTile(texture, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                                alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KD3DInterface::DrawTile")
}

void KD3DInterface::DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                             float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                             int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (g_pKD3DSprite)
        g_pKD3DSprite->DrawTile(texture, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                                alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KD3DInterface::DrawTile")
}

void KD3DInterface::DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY,
                             float width, float height, float scaleX, float scaleY, int32_t rotation,
                             const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (g_pKD3DSprite)
        g_pKD3DSprite->DrawTile(materialName, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                                alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KD3DInterface::DrawTile")
}

void KD3DInterface::DrawTile(GfxBaseTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                             float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                             int32_t alphaWrite, int32_t alphaTest, uint8_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (g_pKD3DSprite)
        g_pKD3DSprite->DrawTile(texture, srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, rotation, color,
                                alphaWrite, alphaTest, alphaRef, blendMode);
    K_GUARD_END(u"KD3DInterface::DrawTile")
}

// ---- lines, points, grids, circles --------------------------------------------------------

bool KD3DInterface::FillLineBuffer(GfxVertexBuffer** buffer, uint32_t* capacity, const void* data,
                                   uint32_t vertices, uint32_t stride, uint32_t fvf) {
    return EnsureLineBuffer(buffer, capacity, vertices, stride, fvf) && CopyInto(*buffer, data, vertices * stride);
}

bool KD3DInterface::EnsureLineBuffer(GfxVertexBuffer** buffer, uint32_t* capacity, uint32_t vertices,
                                     uint32_t stride, uint32_t fvf) {
    if (*buffer && vertices <= *capacity) return true;
    if (!m_pd3dDevice || vertices == 0 || vertices > (UINT32_MAX / stride)) return false;
    if (*buffer) {
        (*buffer)->Release();
        *buffer = nullptr;
    }
    *capacity = 0;
    if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(vertices * stride, 0, fvf, GfxPool::Managed, buffer))) {
        *buffer = nullptr;
        return false;
    }
    *capacity = vertices;
    return true;
}

int KD3DInterface::DrawLineBuffer(GfxVertexBuffer* buffer, uint32_t stride, uint32_t fvf, const KColor* color,
                                  uint32_t points, uint32_t type, bool screen) {
    m_pd3dDevice->SetStreamSource(0, buffer, 0, stride);
    m_pd3dDevice->SetFVF(fvf);
    EnableLighting(0, 0);
    ApplyDrawLineState(1);
    SetCurrentState(g_pActiveWindowRecord, CCommonResource::GetMaterial(CCommonResource::s_pLineMaterial), nullptr);
    SetDiffuseStage(1, GfxTop::Modulate);
    SetTextureFactorStage(1, color, GfxTop::Modulate);
    uint32_t primitives;
    if (type == uint32_t(GfxPrimitiveType::LineStrip)) primitives = points - 1;
    else if (type == uint32_t(GfxPrimitiveType::LineList)) primitives = points / 2;
    else {
        ApplyDrawLineState(0);
        return -1;
    }
    if (screen) {
        m_pd3dDevice->SetRenderState(GfxRenderState::AlphaBlendEnable, 1);
        m_pd3dDevice->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    }
    DrawPrimitiveVB(type, 0, primitives);
    if (screen) m_pd3dDevice->SetRenderState(GfxRenderState::ZWriteEnable, 1);
    ApplyDrawLineState(0);
    return 0;
}

int KD3DInterface::Draw3DLine(float width, uint32_t color, const KMatrix* transform, uint32_t type,
                              const KVector3* points, uint32_t count) {
    K_GUARD_BEGIN
    if (!m_pDrawLine) m_pDrawLine = new CDrawLine;
    m_pDrawLine->Init(width, 1, m_pd3dDevice);
    return m_pDrawLine->DrawLine3D(m_pd3dDevice, type, points, count, transform, color) < 0 ? -1 : 0;
    K_GUARD_END(u"KD3DInterface::Draw3DLine")
}

int KD3DInterface::Draw3DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) {
    K_GUARD_BEGIN
    const uint32_t n = uint32_t(points.Count());
    if (n == 0) return -1;
    if (!FillLineBuffer(&m_p3DLineVB, &m_dw3DLineCapacity, points.GetData(), n, 12, GfxFvf::XYZ)) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Create3DVertexBuffer error.\n");
        return -1;
    }
    return DrawLineBuffer(m_p3DLineVB, 12, GfxFvf::XYZ, color, n, type, false);
    K_GUARD_END(u"KD3DInterface::Draw3DLine")
}

int KD3DInterface::Draw2DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) {
    K_GUARD_BEGIN
    const uint32_t n = uint32_t(points.Count());
    if (n == 0) {
        if (m_p2DLineVB) return 0;
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Create2DVertexBuffer error.\n");
        return -1;
    }
    std::vector<float> data(size_t(n) * 4);
    for (uint32_t i = 0; i < n; ++i) {
        data[i * 4 + 0] = points[int32_t(i)].x;
        data[i * 4 + 1] = points[int32_t(i)].y;
        data[i * 4 + 2] = points[int32_t(i)].z;
        data[i * 4 + 3] = 1.0f;
    }
    if (!FillLineBuffer(&m_p2DLineVB, &m_dw2DLineCapacity, data.data(), n, 16, GfxFvf::XYZRHW)) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Create2DVertexBuffer error.\n");
        return -1;
    }
    return DrawLineBuffer(m_p2DLineVB, 16, GfxFvf::XYZRHW, color, n, type, true);
    K_GUARD_END(u"KD3DInterface::Draw2DLine")
}

int KD3DInterface::Draw3DPoint(const KColor* color, const KVector<KVector3>& points, float size, KMaterial* material,
                               uint32_t additive) {
    K_GUARD_BEGIN
    const uint32_t n = uint32_t(points.Count());
    if (n == 0) return 0;
    if (!FillLineBuffer(&m_pPointVB, &m_dwPointCapacity, points.GetData(), n, 12, GfxFvf::XYZ)) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Create3DVertexBuffer error.\n");
        return -1;
    }
    m_pd3dDevice->SetStreamSource(0, m_pPointVB, 0, 12);
    m_pd3dDevice->SetFVF(GfxFvf::XYZ);
    m_pd3dDevice->SetRenderState(GfxRenderState::PointSpriteEnable, 1);
    m_pd3dDevice->SetRenderState(GfxRenderState::PointScaleEnable, 1);
    m_pd3dDevice->SetRenderState(GfxRenderState::PointSize, GfxFloatBits(size));
    EnableLighting(0, 0);
    ApplyDrawLineState(1);
    if (material) {
        SetCurrentState(g_pActiveWindowRecord, material, nullptr);
        SetDiffuseStage(1, GfxTop::Modulate);
        SetTextureFactorStage(1, color, GfxTop::Modulate);
        SetAlphaLevel(color ? color->a : 255);
        if (additive) SetAdditiveBlendState();
    }
    DrawPrimitiveVB(uint32_t(GfxPrimitiveType::PointList), 0, n);
    ApplyDrawLineState(0);
    m_pd3dDevice->SetRenderState(GfxRenderState::PointSpriteEnable, 0);
    m_pd3dDevice->SetRenderState(GfxRenderState::PointScaleEnable, 0);
    return 0;
    K_GUARD_END(u"KD3DInterface::Draw3DPoint")
}

int KD3DInterface::Draw3DGrid(const KColor* color, float minX, float minY, float maxX, float maxY, float height,
                              float spacing) {
    K_GUARD_BEGIN
    // A spacing that is not positive (or a grid of more lines than any
    // display has pixels) would never end: it draws nothing.
    constexpr float kMaxLines = 16384.0f;
    if (!(spacing > 0.0f)) return -1;
    const float columnsF = std::trunc((maxX - minX) / spacing), rowsF = std::trunc((maxY - minY) / spacing);
    if (!(columnsF >= 0.0f && columnsF <= kMaxLines && rowsF >= 0.0f && rowsF <= kMaxLines)) return -1;
    const int32_t columns = int32_t(columnsF), rows = int32_t(rowsF);
    KVector<KVector3> points;
    for (int32_t i = 0; i <= columns; ++i) {
        const float x = minX + spacing * float(i);
        points.PushBack(KVector3{x, minY, height});
        points.PushBack(KVector3{x, maxY, height});
    }
    for (int32_t j = 0; j <= rows; ++j) {
        const float y = minY + spacing * float(j);
        points.PushBack(KVector3{minX, y, height});
        points.PushBack(KVector3{maxX, y, height});
    }
    Draw3DLine(color, points, uint32_t(GfxPrimitiveType::LineList));
    return 0;
    K_GUARD_END(u"KD3DInterface::Draw3DGrid")
}

int KD3DInterface::Draw3DCircle(const KColor* color, const KVector3& center, float radius, const KVector3& axisU,
                                const KVector3& axisV, int32_t segments) {
    K_GUARD_BEGIN
    if (segments <= 0 || segments > 65536) return -1;
    KVector<KVector3> points;
    for (int32_t i = 0; i <= segments; ++i) {
        const float theta = float(double(i) * KTWOPI / double(segments));
        const float c = KGlobalMath::KCosRadian(theta), s = KGlobalMath::KSinRadian(theta);
        points.PushBack(KVector3{center.x + radius * (c * axisU.x + s * axisV.x),
                                 center.y + radius * (c * axisU.y + s * axisV.y),
                                 center.z + radius * (c * axisU.z + s * axisV.z)});
    }
    return Draw3DLine(color, points, uint32_t(GfxPrimitiveType::LineStrip));
    K_GUARD_END(u"KD3DInterface::Draw3DCircle")
}

int KD3DInterface::DrawFast3DLine(float width, uint32_t ignored, const KVector3& camera, const KVector3* segments,
                                  uint32_t count) {
    K_GUARD_BEGIN
    (void)ignored;
    if (count > kFastLineSegments) return -1;
    if (count == 0 || !segments || !m_pd3dDevice) return 0;
    if (!m_pFastLineVB &&
        GfxFailed(m_pd3dDevice->CreateVertexBuffer(kFastLineSegments * kFastLineSegmentBytes, 0,
                                                   GfxFvf::XYZ | GfxFvf::Tex1, GfxPool::Managed, &m_pFastLineVB))) {
        m_pFastLineVB = nullptr;
        return -1;
    }
    void* p = nullptr;
    if (GfxFailed(m_pFastLineVB->Lock(0, count * kFastLineSegmentBytes, &p, 0)) || !p) return -1;
    SFastLineVertex* v = static_cast<SFastLineVertex*>(p);
    for (uint32_t k = 0; k < count; ++k) {
        const KVector3& e = segments[k * 2];
        const KVector3& s = segments[k * 2 + 1];
        const KVector3 d{e.x - s.x, e.y - s.y, e.z - s.z};
        const KVector3 a{s.x - camera.x, s.y - camera.y, s.z - camera.z};
        KVector3 n{d.y * a.z - d.z * a.y, d.z * a.x - d.x * a.z, d.x * a.y - d.y * a.x};
        const float length = std::sqrt(n.LengthSquared());
        if (length > 0.0f) n = KVector3{n.x / length, n.y / length, n.z / length};
        const KVector3 o{n.x * width / 10.0f, n.y * width / 10.0f, n.z * width / 10.0f};
        SFastLineVertex* q = v + k * 6;
        q[0] = {s.x + o.x, s.y + o.y, s.z + o.z, 0.0f, 0.0f};
        q[1] = {s.x - o.x, s.y - o.y, s.z - o.z, 1.0f, 0.0f};
        q[2] = {e.x - o.x, e.y - o.y, e.z - o.z, 1.0f, 1.0f};
        q[3] = q[2];
        q[4] = {e.x + o.x, e.y + o.y, e.z + o.z, 0.0f, 1.0f};
        q[5] = q[0];
    }
    m_pFastLineVB->Unlock();
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, m_pFastLineVB, 0, 20))) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"SetStreamSource error.\n");
        return -1;
    }
    m_pd3dDevice->SetFVF(GfxFvf::XYZ | GfxFvf::Tex1);
    return DrawPrimitiveVB(uint32_t(GfxPrimitiveType::TriangleList), 0, count * 2) == 0 ? 0 : -1;
    K_GUARD_END(u"KD3DInterface::DrawFast3DLine")
}

// ---- the text front ------------------------------------------------------------------------

void KD3DInterface::SetTextColorOutline(const KColor* color) {
    K_GUARD_BEGIN
    if (m_pCacheFont && color) m_pCacheFont->SetTextColorOutline(color->ToARGB());
    K_GUARD_END(u"KD3DInterface::SetTextColorOutline")
}

int KD3DInterface::DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t effect,
                            int32_t blend, int32_t size) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return 0;
    return m_pCacheFont->DrawText(float(x), float(y), color ? color->ToARGB() : 0xFFFFFFFFu, text, effect, blend,
                                  size);
    K_GUARD_END(u"KD3DInterface::DrawText")
}

int KD3DInterface::DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, uint32_t outlineColor,
                            int32_t blend, int32_t size) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return 0;
    const uint32_t saved = *m_pCacheFont->GetTextColorOutline();
    m_pCacheFont->SetTextColorOutline(outlineColor);
    const int result = DrawText(x, y, text, color, int32_t(2), blend, size);
    m_pCacheFont->SetTextColorOutline(saved);
    return result;
    K_GUARD_END(u"KD3DInterface::DrawText")
}

int KD3DInterface::Draw3DText(void* camera, const KVector3& position, const char16_t* text, const KColor* color,
                              int32_t effect, float scale, float separation) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return 0;
    return m_pCacheFont->Draw3DText(camera, position, color ? color->ToARGB() : 0xFFFFFFFFu,
                                    KBasicString(text ? text : u""), effect, scale, separation);
    K_GUARD_END(u"KD3DInterface::Draw3DText")
}

float KD3DInterface::CalcTextWidth(const char16_t* text, int32_t size, uint32_t scaled) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return -1.0f;
    float width = 0.0f;
    m_pCacheFont->CalcTextWidth(text, width, size);
    return scaled ? width * 0.1f : width;
    K_GUARD_END(u"KD3DInterface::CalcTextWidth")
}

void KD3DInterface::GetCharWidth(char16_t character, float& width, int32_t size, uint32_t scaled) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return;
    const char16_t text[2] = {character, 0};
    m_pCacheFont->CalcTextWidth(text, width, size);
    if (scaled) width *= 0.1f;
    K_GUARD_END(u"KD3DInterface::GetCharWidth")
}

void KD3DInterface::GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                                         int32_t size) {
    K_GUARD_BEGIN
    if (m_pCacheFont) m_pCacheFont->GetResizeTextInWidth(width, text, out, lines, size);
    K_GUARD_END(u"KD3DInterface::GetResizeTextInWidth")
}

int KD3DInterface::GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return 0;
    return m_pCacheFont->GetFirstTextInWidth(width, text, out, size);
    K_GUARD_END(u"KD3DInterface::GetFirstTextInWidth")
}

float KD3DInterface::GetFontHeight(int32_t size, uint32_t scaled) {
    K_GUARD_BEGIN
    if (!m_pCacheFont) return -1.0f;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const float b = english ? float(size - 16)
                            : float(size) - float(m_pCacheFont->GetBaseFontSize()) * m_pCacheFont->GetFontScale();
    return (float(m_pCacheFont->GetFontHeight()) + b) * (scaled ? 0.1f : 1.0f);
    K_GUARD_END(u"KD3DInterface::GetFontHeight")
}
