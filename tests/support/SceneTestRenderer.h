#pragma once
// A recording renderer for the 3-D pass (scene map, terrain, sky, lens
// flare): EngineTestRenderer plus the states and draws the pass uses, each
// into the same call log. Its answers (effect, capabilities, mirror
// textures, occlusion result) are members a test sets.
//
//     SceneTestRenderer renderer;
//     level->m_pSceneMap->RenderScene(level);
//     EXPECT_EQ(renderer.Count("SetFogState"), 2u);
#include <cstdint>

#include "EngineTestRenderer.h"

class SceneTestRenderer : public EngineTestRenderer {
public:
    using EngineTestRenderer::DrawTile;
    using EngineTestRenderer::Draw3DIcon;

    // Answers.
    int m_nHaveEffect = 0;
    KBasicString m_strEffectName;
    uint32_t m_dwSupport = 0;  // IsSupport answers (1 << kind) & this
    KRenderTexture* m_apMirrorRT[3] = {};
    float m_fOcclusionResult = 1.0f;

    // Recorded.
    int SetFogState(uint32_t enable, const KColor* color, float start, float end) override;  // enable, colour, start, end
    int SetTransform(uint32_t kind, const KMatrix* matrix) override;                         // kind
    int EnableClipPlane(uint32_t enable, const float* plane) override;                       // enable, d
    void SetMirrorCull(uint32_t mirror) override;
    int HaveEffect() override { return m_nHaveEffect; }
    void GetCurrentEffectName(KBasicString& out) override { out = m_strEffectName; }
    void SetGlowArg(float bright, float blur, float threshold) override;
    void DoPostProcess() override;
    uint32_t IsSupport(uint32_t kind) override { return kind < 32 ? (m_dwSupport >> kind) & 1u : 0u; }
    KRenderTexture* GetMirrorRT(int32_t index) override;
    int EnableSpecularLight(uint32_t enable) override;
    void RenderDepth(KTerrainSection* section) override;
    // The terrain editor's overlays. Draw3DPoint: colour (A8R8G8B8), size,
    // point count, then the first point's x, y, z. Draw3DIcon (size form):
    // x, y, z, size. RenderTerrainSector: vertex count. The two overlay
    // streams: block, vertex count. The vertices of the last sector and of
    // the last walkable stream are kept.
    int Draw3DPoint(const KColor* color, const KVector<KVector3>& points, float size, KMaterial* material,
                    uint32_t additive) override;
    int Draw3DIcon(void* viewport, float x, float y, float z, float size, KMaterial* material) override;
    int RenderTerrainSector(void* ignored, const KVector<SOverlayVertex>& vertices) override;
    int RenderTerrainWalkable(void* context) override;
    int RenderTerrainSafeGrid(void* context) override;
    void SetTerrainWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) override;
    void SetTerrainSafeGridStream(const KVector<SOverlayVertex>& vertices, int32_t slot) override;
    KVector<SOverlayVertex> m_vecLastSector, m_vecLastWalkableStream;
    int SetStaticStreamBuffer(SStreamBuffer* stream) override;
    // type, base vertex, lowest index, vertex span, first index, primitives
    int DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                        uint32_t startIndex, uint32_t primitiveCount, uint32_t last) override;
    void SetDiffuseStage(uint32_t enable, uint32_t colorOp) override;
    void SetTextureFactorStage(uint32_t enable, const KColor* color, uint32_t colorOp) override;  // enable, ARGB, op
    void EnableLighting(uint32_t enable, uint32_t force) override;
    void AddLight(KLight* light) override;
    void SetAlphaLevel(uint8_t alpha) override;
    int SetZEnable(uint32_t value) override;
    int SetZWriteEnable(uint32_t value) override;
    int SetDepthBias(float bias) override;
    void SetOcclusionQueryStep(uint32_t step) override;
    float GetOcclusionQueryResult() override { return m_fOcclusionResult; }
    // x, y, width, height, strength
    int SetLensFlareStreamBuffer(float x, float y, float width, float height, float strength,
                                 KLensFlare* flare) override;
    int SetLensFlareState(KTexture** texture, uint32_t additive) override;
    void DrawTile(KTexture** texture, float srcX, float srcY, float dstX, float dstY, float width, float height,
                  float scaleX, float scaleY, int32_t rotation, const KColor* color, int32_t alphaWrite,
                  uint32_t alphaRef, int32_t blendMode) override;
};
