#pragma once
// A renderer for tests and the one call log of the renderer's suites: it
// records the operations resources call on their own (device textures,
// render targets, cached mesh buffers) and answers every other operation
// with nothing (0, null). While it lives it is g_KRenderInterface.
// EngineTestRenderer records more operations into the same log.
//
//     RecordingRenderInterface renderer;
//     texture->Destroy();
//     EXPECT_EQ(renderer.Count("ReleaseTextureResource"), 1u);
//     EXPECT_EQ(renderer.Last("SetRenderTarget").args[0], 2.0);
#include <cstdint>
#include <string>
#include <vector>

#include "render/KRenderInterface.h"

class RecordingRenderInterface : public KRenderInterface {
public:
    // One call: the operation's name, its numbers in order, its text and the
    // object it was given (texture, material, window, ...).
    struct Call {
        std::string name;
        std::vector<double> args;
        std::u16string text;
        const void* object = nullptr;
    };

    RecordingRenderInterface();
    ~RecordingRenderInterface() override;
    RecordingRenderInterface(const RecordingRenderInterface&) = delete;
    RecordingRenderInterface& operator=(const RecordingRenderInterface&) = delete;

    // Recorded. SetTextureResource gives a texture without a handle the next one.
    void SetTextureResource(KTexture* texture) override;
    void ReleaseTextureResource(KTexture* texture) override;
    int SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override;        // args: index, flag
    int RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override;    // args: index, flag
    int RemoveVertexStreamBuffer(int32_t id) override;                                     // args: id
    int RemoveIndexStreamBuffer(int32_t id) override;                                      // args: id

    // Calls of that operation recorded so far.
    size_t Count(const std::string& name) const;
    // Calls of an operation, in order.
    std::vector<Call> Calls(const std::string& name) const;
    // The last call of an operation (an empty record when there was none).
    Call Last(const std::string& name) const;
    // The names of every call, in order.
    std::vector<std::string> Sequence() const;
    void ClearCalls() { m_vecCalls.clear(); }

    std::vector<Call> m_vecCalls;
    int32_t m_nNextHandle = 1;

    // Not recorded.
    int RequestScreenMode(KWindowRecord*, uint32_t, int32_t, int32_t) override { return 0; }
    void Reserved() override {}
    void ReleaseDevice() override {}
    int InitD3D() override { return 0; }
    int CreateDevice() override { return 0; }
    int BuildPresentParamsFromSettings(Platform::Window*, uint32_t, int32_t, int32_t) override { return 0; }
    int LoadResource() override { return 0; }
    int BuildResource() override { return 0; }
    int ReleaseResource() override { return 0; }
    int ReservedQuery(int32_t, int32_t) override { return 0; }
    int CreateSwapChain(KWindowRecord*, int32_t) override { return 0; }
    int ResizeSwapChain(KWindowRecord*) override { return 0; }
    uint32_t IsDeviceLost() override { return 0; }
    int TestCooperativeLevel() override { return 0; }
    void ClearDeviceLost() override {}
    int ScreenShot(KWindowRecord*, const KBasicString&) override { return 0; }
    uint32_t IsSupport(uint32_t) override { return 0; }
    uint32_t IsSupportVS(float) override { return 0; }
    uint32_t IsSupportPS(float) override { return 0; }
    uint32_t IsSupportEffect(const KBasicString&) override { return 0; }
    // The display modes the renderer lists (one 1024 x 768 mode unless a test
    // sets others); the colour-format form records the selector.
    void GetSupportDisplayMode(KVector<SDisplayMode>& out) override {
        out.Resize(0);
        for (const SDisplayMode& mode : m_vecDisplayModes) out.PushBack(mode);
    }
    int GetSupportDisplayModeByColorFormat(KVector<SDisplayMode>& out, int16_t selector) override {
        m_nLastColorSelector = selector;
        GetSupportDisplayMode(out);
        return 0;
    }
    std::vector<SDisplayMode> m_vecDisplayModes{SDisplayMode{1024, 768, 0}};
    int16_t m_nLastColorSelector = -1;
    uint8_t GetMaxTextureStage() override { return 0; }
    int UpdateTextureResource(KTexture*) override { return 0; }
    void ReleaseAllTextureResource() override {}
    int SetCurrentState(void*, KMaterial*, KMaterial*) override { return 0; }
    int SetTextureFromFile(const char16_t*) override { return 0; }
    int CopySceneToRenderTexture(KRenderTexture*) override { return 0; }
    KRenderTexture* GetTmpRenderTexture(int32_t) override { return nullptr; }
    int UnLock() override { return 0; }
    int Lock(KWindowRecord*) override { return 0; }
    void AddLight(KLight*) override {}
    void AddAmbientLight(KLight*) override {}
    void EnableLighting(uint32_t, uint32_t) override {}
    int EnableSpecularLight(uint32_t) override { return 0; }
    int SetSpecularPower(float) override { return 0; }
    void SetLightAmbientAdd(uint32_t, const KColor*) override {}
    void SetLightScale(float) override {}
    int Clear(KWindowRecord*, uint32_t, uint32_t, uint32_t, const KColor*, float) override { return 0; }
    void SetDiffuseStage(uint32_t, uint32_t) override {}
    void SetTextureFactorStage(uint32_t, const KColor*, uint32_t) override {}
    void SetShowWire(uint32_t) override {}
    uint32_t IsShowWire() override { return 0; }
    void SetShowWhite(uint32_t) override {}
    uint32_t IsShowWhite() override { return 0; }
    void SetAlphaLevel(uint8_t) override {}
    int SetZEnable(uint32_t) override { return 0; }
    int SetZWriteEnable(uint32_t) override { return 0; }
    void SetMultiSample(uint32_t) override {}
    uint8_t GetMultiSample() override { return 0; }
    void SetTextureFilter(uint32_t) override {}
    uint8_t GetTextureFilter() override { return 0; }
    void SetMirrorCull(uint32_t) override {}
    int SetFogState(uint32_t, const KColor*, float, float) override { return 0; }
    int SetTransform(uint32_t, const KMatrix*) override { return 0; }
    void SetMaterialShift(float, float, uint32_t, uint32_t) override {}
    void SetMaterialRotate(float, float, float, float, float, uint32_t) override {}
    void SetMaterialScale(float, float, float, float, uint32_t) override {}
    int Present(KWindowRecord*) override { return 0; }
    void SetSkipPresent(uint8_t) override {}
    int SetDepthBias(float) override { return 0; }
    void EnableAlphaTest(uint8_t) override {}
    int SetCurrentEffect(const KBasicString&) override { return 0; }
    void GetCurrentEffectName(KBasicString&) override {}
    int AppendEffect(const KBasicString&) override { return 0; }
    int RemoveEffect(const KBasicString&) override { return 0; }
    int CheckAppendEffectByName(const KBasicString&) override { return 0; }
    void ClearAppendEffect() override {}
    int HaveEffect() override { return 0; }
    int SetEffectArg(const KBasicString&, const KBasicString&, float) override { return 0; }
    int SetEffectArg(const KBasicString&, const KBasicString&, bool) override { return 0; }
    int SetEffectArg(const KBasicString&, const KBasicString&, int32_t) override { return 0; }
    int RefreshFontInfo() override { return 0; }
    void SetGlowArg(float, float, float) override {}
    void ReloadEffect() override {}
    void InitPostProcess() override {}
    void DoPostProcess() override {}
    void RenderDepth(KTerrainSection*) override {}
    void RenderDepth(KSkeletalMeshActor*) override {}
    void RenderDepth(KAnimMeshActor*, uint32_t) override {}
    void RenderDepth(KStaticMesh*, KVector<KMaterialProperity*>*) override {}
    void DoDepthOfField(float) override {}
    void DrawDepthRT() override {}
    KRenderTexture* GetDepthRT() override { return nullptr; }
    KRenderTexture* GetMirrorRT(int32_t) override { return nullptr; }
    int Draw3DIcon(void*, float, float, float, float, float, KMaterial*) override { return 0; }
    int Draw3DIcon(void*, float, float, float, float, KMaterial*) override { return 0; }
    void DrawTile(KTexture**, float, float, float, float, float, float, float, float, int32_t, const KColor*, int32_t, uint32_t, int32_t) override {}
    void DrawTile(KTexture*, float, float, float, float, float, float, float, float, int32_t, const KColor*, int32_t, uint32_t, int32_t) override {}
    void DrawTile(const KBasicString&, float, float, float, float, float, float, float, float, int32_t, const KColor*, int32_t, uint32_t, int32_t) override {}
    void DrawMaskTile(KMaterial*, float, float, float, float, float, float, float, float, const KColor*) override {}
    void DrawTile2(KMaterial*, uint32_t, uint32_t, float, float, float, float, const KColor*) override {}
    int Draw2DLine(const KColor*, const KVector<KVector3>&, uint32_t) override { return 0; }
    int Draw3DPoint(const KColor*, const KVector<KVector3>&, float, KMaterial*, uint32_t) override { return 0; }
    int Draw3DLine(float, uint32_t, const KMatrix*, uint32_t, const KVector3*, uint32_t) override { return 0; }
    int Draw3DLine(const KColor*, const KVector<KVector3>&, uint32_t) override { return 0; }
    int Draw3DCircle(const KColor*, const KVector3&, float, const KVector3&, const KVector3&, int32_t) override { return 0; }
    int Draw3DGrid(const KColor*, float, float, float, float, float, float) override { return 0; }
    int DrawFast3DLine(float, uint32_t, const KVector3&, const KVector3*, uint32_t) override { return 0; }
    void SetTextColorOutline(const KColor*) override {}
    int DrawText(int32_t, int32_t, const char16_t*, const KColor*, uint32_t, int32_t, int32_t) override { return 0; }
    int DrawText(int32_t, int32_t, const char16_t*, const KColor*, int32_t, int32_t, int32_t) override { return 0; }
    int Draw3DText(void*, const KVector3&, const char16_t*, const KColor*, int32_t, float, float) override { return 0; }
    void GetResizeTextInWidth(int32_t, const char16_t*, KBasicString&, uint8_t&, int32_t) override {}
    float GetFontHeight(int32_t, uint32_t) override { return 0; }
    void GetCharWidth(char16_t, float&, int32_t, uint32_t) override {}
    float CalcTextWidth(const char16_t*, int32_t, uint32_t) override { return 0; }
    int GetFirstTextInWidth(int32_t, const char16_t*, KBasicString&, int32_t) override { return 0; }
    void NotifyVideoEvent() override {}
    int PlayVideo(KWindowRecord*, const KBasicString&) override { return 0; }
    uint32_t IsVideoFinished() override { return 0; }
    int SetAdditiveBlendState() override { return 0; }
    int ColorWriteEnable(uint32_t) override { return 0; }
    int ApplyBrowserState(uint32_t) override { return 0; }
    int ApplyParticleState(uint32_t) override { return 0; }
    int ApplyDrawLineState(uint32_t) override { return 0; }
    int SetTransitionState(uint32_t, KMaterial*, int32_t, uint8_t) override { return 0; }
    int SetLensFlareState(KTexture**, uint32_t) override { return 0; }
    int SetParticleState(KEmitterBase*) override { return 0; }
    int SetBrowserStreamBuffer(void*, const void*, uint32_t) override { return 0; }
    int SetStaticStreamBuffer(SStreamBuffer*) override { return 0; }
    int SetAnimStreamBuffer(SStreamBuffer*, SStreamBuffer*, uint32_t) override { return 0; }
    int SetRemainImageStreamBuffer(KSkeletalMeshActor*, int32_t) override { return 0; }
    int SetSkeletalMeshStreamBuffer(KSkeletalMeshActor*, int32_t*, uint32_t) override { return 0; }
    int SetTransitionStreamBuffer(void*, uint32_t, KBoardTransition*) override { return 0; }
    int SetLensFlareStreamBuffer(float, float, float, float, float, KLensFlare*) override { return 0; }
    int SetSpriteEmitterStreamBuffer(KSpriteEmitterProc*, int32_t, void*) override { return 0; }
    int SetSparkEmitterStreamBuffer(KSparkEmitterProc*, int32_t, void*) override { return 0; }
    int SetBeamEmitterStreamBuffer(KBeamEmitterProc*) override { return 0; }
    int SetTrackEmitterStreamBuffer(KTrackEmitterProc*, void*) override { return 0; }
    int SetProjectorStreamBuffer(KProjector*) override { return 0; }
    void ReleaseAllSkelBufferResource() override {}
    int RenderTerrainSector(void*, const KVector<SOverlayVertex>&) override { return 0; }
    int RenderTerrainWalkable(void*) override { return 0; }
    int RenderTerrainSafeGrid(void*) override { return 0; }
    void ClearTerrainWalkableStream() override {}
    void ClearTerrainSafeGridStream() override {}
    void SetTerrainWalkableStream(const KVector<SOverlayVertex>&, int32_t) override {}
    void SetTerrainSafeGridStream(const KVector<SOverlayVertex>&, int32_t) override {}
    int RenderFurnitureWalkable(void*, uint32_t) override { return 0; }
    void ClearFurnitureWalkableStream() override {}
    void SetFurnitureWalkableStream(const KVector<SOverlayVertex>&, int32_t) override {}
    int DrawPrimitiveIB(uint32_t, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
    int DrawPrimitiveVB(uint32_t, uint32_t, uint32_t) override { return 0; }
    int DrawIndexedPrimitive(uint32_t, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
    int DrawPrimitive(uint32_t, uint32_t, uint32_t) override { return 0; }
    int DrawPrimitiveUP(uint32_t, uint32_t, const void*, uint32_t) override { return 0; }
    void SetOcclusionQueryStep(uint32_t) override {}
    float GetOcclusionQueryResult() override { return 0; }
    int EnableClipPlane(uint32_t, const float*) override { return 0; }
    int WaterProcess(uint32_t, KStaticMeshActor*, KStaticMesh*, int32_t, KMaterialProperity*, uint32_t) override { return 0; }
    int BumpProcess(uint32_t, KStaticMesh*, int32_t, KMaterialProperity*, KMaterialProperity*, uint32_t) override { return 0; }
    void BuildGammaRamp(int32_t) override {}
    int SetKGammaRamp() override { return 0; }
    int GetKGammaRamp() override { return 0; }

protected:
    void Record(const char* name, std::vector<double> args, std::u16string text = {}, const void* object = nullptr);

private:
    KRenderInterface* m_pPrevious;
};
