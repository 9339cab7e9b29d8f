#pragma once
// KD3DInterface: the renderer over the platform's graphics device
// (GfxDevice.h), a fixed-function device in the Direct3D 9 shape with an
// OpenGL backend and a null backend for tests.
//
// The renderer owns the adapter-level object and the device, the device
// objects built around them (state blocks, vertex declarations, the
// render-state records, occlusion queries, the buffer and texture caches,
// the draw-path buffers, the glyph-cache font, the sprite and the effect
// manager) and the settings that outlive a device: texture filter,
// multisample level, gamma ramp, light scale and the display flags.
//
// Device life, once per construction of the game window:
//   InitD3D -> BuildPresentParamsFromSettings -> CreateDevice -> LoadResource
//   -> BuildResource -> frames (Lock, Clear, draws, UnLock, Present) ->
//   ReleaseResource (device and adapter object included) -> ReleaseDevice.
// A lost device (Present returns 0) is never reset: the game releases the
// window and every device object and builds them all again.
//
// Sources: KD3DInterface.cpp (device, capabilities, device utilities,
// buffer caches, renderer resources), KD3DInterface_TextureCache.cpp (texture
// cache), KD3DInterface_Material.cpp (material stages),
// KD3DInterface_Transform.cpp (texture transforms), KD3DInterface_Light.cpp
// (lights, the record's switches), KD3DInterface_State.cpp (applying and
// resetting the record), KD3DInterface_StaticMesh.cpp (mesh streams),
// KD3DInterface_Primitive.cpp (draw calls, lines, the text front) and one
// file per remaining family (_Effect, _Emitter, _Skeletal, _Terrain, _Video,
// _SwapChain, _Special).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <functional>

#include "GfxDevice.h"
#include "render/KD3DRenderState.h"
#include "core/KHashMap.h"
#include "render/KRenderInterface.h"

class KTexture;
class KCubeMap;
class KTextureAnim;
class KCombiner;
class KTextureMap;
class KElasticity;
class KColorMap;
class KRhythm;
class CD3DVideo;
class CD3DCacheFontBase;
class CDrawLine;
class CSwapChainManipulate;

// ---- vertex and index buffer caches ----------------------------------------------

// Owns one device vertex buffer. Destroy releases it; the destructor does not.
class CVertexBufferMap {
public:
    virtual ~CVertexBufferMap() = default;
    void Destroy();
    Platform::GfxVertexBuffer* m_pVB = nullptr;
};

class CIndexBufferMap {
public:
    virtual ~CIndexBufferMap() = default;
    void Destroy();
    Platform::GfxIndexBuffer* m_pIB = nullptr;
};

// Buffer id -> holder. The table owns its holders; with the release flag
// set, destroying the table releases every buffer first, else it frees the
// holders only.
template <class Holder>
class TBufferHashTable {
public:
    TBufferHashTable() : m_Map() {}
    virtual ~TBufferHashTable() noexcept(false);

    // 1; an id that is present keeps its holder (the new one stays with the caller).
    int SetResource(Holder* holder, uint32_t id);
    // 1 and the holder when present; 0 and out untouched otherwise.
    int LookupResource(uint32_t id, Holder** out);
    // 1 removed (buffer released, holder deleted), 0 unknown id.
    int RemoveResource(uint32_t id);
    // Releases every buffer, deletes every holder, empties the table.
    void Destroy();
    uint32_t Count() const { return m_Map.Count(); }

    using Map = KHashMap<uint32_t, std::unique_ptr<Holder>>;
    Map m_Map;
    typename Map::Node* m_pCursor = nullptr;  // node of the last search
    uint32_t m_bRelease = 0;

protected:
    virtual const char16_t* Name(int op) const = 0;
};

class CVertexBufferHashTable : public TBufferHashTable<CVertexBufferMap> {
protected:
    const char16_t* Name(int op) const override;
};
class CIndexBufferHashTable : public TBufferHashTable<CIndexBufferMap> {
protected:
    const char16_t* Name(int op) const override;
};

// ---- vertex declarations ----------------------------------------------------------

// The seven declarations of the mesh streams, numbered 0 to 6.
class CVertexDeclaration {
public:
    static constexpr int kCount = 7;
    // Creates all seven; a failed one is logged and left null.
    void Init(Platform::GfxDevice* device);
    void Destroy();
    Platform::GfxVertexDeclaration* m_pDecl[kCount] = {};
};

// ---- the texture cache ------------------------------------------------------------

struct STextureEntry {
    Platform::GfxBaseTexture* m_pTexture = nullptr;  // one reference
    KTexture* m_pOwner = nullptr;                    // not owned
};

// The texture loaded straight from a file by SetTextureFromFile.
struct SFileTexture {
    Platform::GfxTexture* m_pTexture = nullptr;
    KBasicString m_strPath;
};

// ---- post-processing ------------------------------------------------------------------

struct SEffectInfo;

// A vertex of the post-process quad (32 bytes): pre-transformed position,
// coordinates into the pass's source and into the scene texture.
struct SPostProcessVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    float u = 0.0f, v = 0.0f;
    float su = 0.0f, sv = 0.0f;
};
static_assert(sizeof(SPostProcessVertex) == 32, "a post-process vertex is 32 bytes");

// ---- the renderer -------------------------------------------------------------------

class KD3DInterface : public KRenderInterface {
public:
    // How InitD3D creates the adapter-level object. By default the backend
    // named by GfxSystem::DefaultBackend(); tests install a factory that
    // returns a configured null system.
    using SystemFactory = std::function<Platform::GfxSystem*()>;

    KD3DInterface();
    // Releases everything the renderer holds (see ReleaseResource).
    ~KD3DInterface() override;

    void SetSystemFactory(SystemFactory factory) { m_SystemFactory = std::move(factory); }

    // ---- KRenderInterface ----
    int RequestScreenMode(KWindowRecord* window, uint32_t fullScreen, int32_t width, int32_t height) override;
    void Reserved() override {}
    void ReleaseDevice() override;
    int InitD3D() override;
    int CreateDevice() override;
    int BuildPresentParamsFromSettings(Platform::Window* window, uint32_t fullScreen, int32_t width,
                                       int32_t height) override;
    int LoadResource() override;
    int BuildResource() override;
    int ReleaseResource() override;
    int ReservedQuery(int32_t, int32_t) override { return 0; }
    int CreateSwapChain(KWindowRecord* window, int32_t kind) override;
    int ResizeSwapChain(KWindowRecord* window) override;
    uint32_t IsDeviceLost() override { return m_bDeviceLost; }
    int TestCooperativeLevel() override;
    void ClearDeviceLost() override { m_bDeviceLost = 0; }
    int ScreenShot(KWindowRecord* window, const KBasicString& fileName) override;
    int ReadFrame(KWindowRecord* window, std::vector<uint32_t>* argb, int32_t* width, int32_t* height) override;
    void SetFramesDrawn(int32_t drawn) override;
    void SetFrameScratch(KRenderTexture* texture) override;
    uint32_t IsSupport(uint32_t kind) override;
    uint32_t IsSupportVS(float version) override;
    uint32_t IsSupportPS(float version) override;
    uint32_t IsSupportEffect(const KBasicString& name) override;
    void GetSupportDisplayMode(KVector<SDisplayMode>& out) override;
    int GetSupportDisplayModeByColorFormat(KVector<SDisplayMode>& out, int16_t colorDepth) override;
    uint8_t GetMaxTextureStage() override;
    void SetTextureResource(KTexture* texture) override;
    int UpdateTextureResource(KTexture* texture) override;
    void ReleaseTextureResource(KTexture* texture) override;
    void ReleaseAllTextureResource() override;
    int SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) override;
    int SetTextureFromFile(const char16_t* path) override;
    int CopySceneToRenderTexture(KRenderTexture* texture) override;
    KRenderTexture* GetTmpRenderTexture(int32_t index) override;
    int UnLock() override;
    int Lock(KWindowRecord* window) override;
    void AddLight(KLight* light) override;
    void AddAmbientLight(KLight* light) override;
    void EnableLighting(uint32_t enable, uint32_t force) override;
    int EnableSpecularLight(uint32_t enable) override;
    int SetSpecularPower(float power) override;
    void SetLightAmbientAdd(uint32_t enable, const KColor* color) override;
    void SetLightScale(float scale) override { m_fLightScale = scale; }
    int Clear(KWindowRecord* window, uint32_t stencil, uint32_t target, uint32_t depth, const KColor* color,
              float z) override;
    void SetDiffuseStage(uint32_t enable, uint32_t colorOp) override;
    void SetTextureFactorStage(uint32_t enable, const KColor* color, uint32_t colorOp) override;
    void SetShowWire(uint32_t show) override { m_bShowWire = show; }
    uint32_t IsShowWire() override { return m_bShowWire; }
    void SetShowWhite(uint32_t show) override { m_bShowWhite = show; }
    uint32_t IsShowWhite() override { return m_bShowWhite; }
    void SetAlphaLevel(uint8_t alpha) override;
    int SetZEnable(uint32_t value) override;
    int SetZWriteEnable(uint32_t value) override;
    void SetMultiSample(uint32_t level) override;
    uint8_t GetMultiSample() override { return m_byMultiSample; }
    void SetTextureFilter(uint32_t kind) override;
    uint8_t GetTextureFilter() override { return m_byTextureFilter; }
    void SetMirrorCull(uint32_t mirror) override { m_bMirrorCull = mirror; }
    int SetFogState(uint32_t enable, const KColor* color, float start, float end) override;
    int SetTransform(uint32_t kind, const KMatrix* matrix) override;
    void SetMaterialShift(float u, float v, uint32_t stage, uint32_t compose) override;
    void SetMaterialRotate(float pitch, float yaw, float roll, float centerU, float centerV,
                           uint32_t stage) override;
    void SetMaterialScale(float uScale, float vScale, float wScale, float factor, uint32_t stage) override;
    int Present(KWindowRecord* window) override;
    int SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override;
    void SetSkipPresent(uint8_t skip) override { m_bySkipPresent = skip; }
    int RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override;
    int SetDepthBias(float bias) override;
    void EnableAlphaTest(uint8_t reference) override;
    int SetCurrentEffect(const KBasicString& name) override;
    void GetCurrentEffectName(KBasicString& out) override;
    int AppendEffect(const KBasicString& name) override;
    int RemoveEffect(const KBasicString& name) override;
    int CheckAppendEffectByName(const KBasicString& name) override;
    void ClearAppendEffect() override;
    int HaveEffect() override;
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value) override;
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, bool value) override;
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, int32_t value) override;
    int RefreshFontInfo() override;
    void SetGlowArg(float exposure, float blur, float threshold) override;
    void ReloadEffect() override;
    void InitPostProcess() override;
    void DoPostProcess() override;
    void RenderDepth(KTerrainSection* section) override;
    void RenderDepth(KSkeletalMeshActor* actor) override;
    void RenderDepth(KAnimMeshActor* actor, uint32_t alpha) override;
    void RenderDepth(KStaticMesh* mesh, KVector<KMaterialProperity*>* materials) override;
    void DoDepthOfField(float focus) override;
    void DrawDepthRT() override;
    KRenderTexture* GetDepthRT() override;
    KRenderTexture* GetMirrorRT(int32_t index) override;
    int Draw3DIcon(void* viewport, float x, float y, float z, float width, float height,
                   KMaterial* material) override;
    int Draw3DIcon(void* viewport, float x, float y, float z, float size, KMaterial* material) override;
    void DrawTile(KTexture** texture, float srcX, float srcY, float dstX, float dstY, float width, float height,
                  float scaleX, float scaleY, int32_t rotation, const KColor* color, int32_t alphaWrite,
                  uint32_t alphaRef, int32_t blendMode) override;
    void DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width, float height,
                  float scaleX, float scaleY, int32_t rotation, const KColor* color, int32_t alphaWrite,
                  uint32_t alphaRef, int32_t blendMode) override;
    void DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY, float width,
                  float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                  int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) override;
    // The device-texture form (the Latin font draws its glyphs with it). It
    // only forwards to the process-wide sprite, so it needs no renderer
    // instance: the font, which holds none, calls it as KD3DInterface::DrawTile.
    static void DrawTile(Platform::GfxBaseTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                  float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                  int32_t alphaWrite, int32_t alphaTest, uint8_t alphaRef, int32_t blendMode);
    void DrawMaskTile(KMaterial* material, float uLeft, float vTop, float uRight, float vBottom, float x, float y,
                      float width, float height, const KColor* color) override;
    void DrawTile2(KMaterial* material, uint32_t ignored1, uint32_t ignored2, float x, float y, float width,
                   float height, const KColor* color) override;
    int Draw2DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) override;
    int Draw3DPoint(const KColor* color, const KVector<KVector3>& points, float size, KMaterial* material,
                    uint32_t additive) override;
    int Draw3DLine(float width, uint32_t color, const KMatrix* transform, uint32_t type, const KVector3* points,
                   uint32_t count) override;
    int Draw3DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) override;
    int Draw3DCircle(const KColor* color, const KVector3& center, float radius, const KVector3& axisU,
                     const KVector3& axisV, int32_t segments) override;
    int Draw3DGrid(const KColor* color, float minX, float minY, float maxX, float maxY, float height,
                   float spacing) override;
    int DrawFast3DLine(float width, uint32_t ignored, const KVector3& camera, const KVector3* segments,
                       uint32_t count) override;
    void SetTextColorOutline(const KColor* color) override;
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, uint32_t outlineColor,
                 int32_t blend, int32_t size) override;
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t effect, int32_t blend,
                 int32_t size) override;
    int Draw3DText(void* camera, const KVector3& position, const char16_t* text, const KColor* color,
                   int32_t effect, float scale, float separation) override;
    void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                              int32_t size) override;
    float GetFontHeight(int32_t size, uint32_t scaled) override;
    void GetCharWidth(char16_t character, float& width, int32_t size, uint32_t scaled) override;
    float CalcTextWidth(const char16_t* text, int32_t size, uint32_t scaled) override;
    int GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) override;
    void NotifyVideoEvent() override;
    int PlayVideo(KWindowRecord* window, const KBasicString& fileName) override;
    uint32_t IsVideoFinished() override;
    int SetAdditiveBlendState() override;
    int ColorWriteEnable(uint32_t enable) override;
    int ApplyBrowserState(uint32_t apply) override;
    int ApplyParticleState(uint32_t apply) override;
    int ApplyDrawLineState(uint32_t apply) override;
    int SetTransitionState(uint32_t skip, KMaterial* material, int32_t blendType, uint8_t alpha) override;
    int SetLensFlareState(KTexture** texture, uint32_t additive) override;
    int SetParticleState(KEmitterBase* emitter) override;
    int SetBrowserStreamBuffer(void* ignored, const void* vertices, uint32_t count) override;
    int SetStaticStreamBuffer(SStreamBuffer* stream) override;
    int SetAnimStreamBuffer(SStreamBuffer* positions, SStreamBuffer* stable, uint32_t stableChanged) override;
    int SetRemainImageStreamBuffer(KSkeletalMeshActor* actor, int32_t trail) override;
    int SetSkeletalMeshStreamBuffer(KSkeletalMeshActor* actor, int32_t* section, uint32_t attachments) override;
    int SetTransitionStreamBuffer(void* argument, uint32_t skip, KBoardTransition* transition) override;
    int SetLensFlareStreamBuffer(float sunX, float sunY, float viewWidth, float viewHeight, float alpha,
                                 KLensFlare* flare) override;
    int SetSpriteEmitterStreamBuffer(KSpriteEmitterProc* proc, int32_t count, void* argument) override;
    int SetSparkEmitterStreamBuffer(KSparkEmitterProc* proc, int32_t count, void* argument) override;
    int SetBeamEmitterStreamBuffer(KBeamEmitterProc* proc) override;
    int SetTrackEmitterStreamBuffer(KTrackEmitterProc* proc, void* argument) override;
    int SetProjectorStreamBuffer(KProjector* projector) override;
    int RemoveVertexStreamBuffer(int32_t id) override;
    int RemoveIndexStreamBuffer(int32_t id) override;
    void ReleaseAllSkelBufferResource() override;
    int RenderTerrainSector(void* ignored, const KVector<SOverlayVertex>& vertices) override;
    int RenderTerrainWalkable(void* context) override;
    int RenderTerrainSafeGrid(void* context) override;
    void ClearTerrainWalkableStream() override;
    void ClearTerrainSafeGridStream() override;
    void SetTerrainWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) override;
    void SetTerrainSafeGridStream(const KVector<SOverlayVertex>& vertices, int32_t slot) override;
    int RenderFurnitureWalkable(void* context, uint32_t highlighted) override;
    void ClearFurnitureWalkableStream() override;
    void SetFurnitureWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) override;
    int DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                        uint32_t startIndex, uint32_t primitiveCount, uint32_t last) override;
    int DrawPrimitiveVB(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    int DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                             uint32_t startIndex, uint32_t primitiveCount, uint32_t refreshFactor) override;
    int DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    int DrawPrimitiveUP(uint32_t type, uint32_t vertexKind, const void* vertices, uint32_t primitiveCount) override;
    void SetOcclusionQueryStep(uint32_t step) override;
    float GetOcclusionQueryResult() override;
    int EnableClipPlane(uint32_t enable, const float* plane) override;
    int WaterProcess(uint32_t ignored1, KStaticMeshActor* actor, KStaticMesh* mesh, int32_t section,
                     KMaterialProperity* material, uint32_t ignored2) override;
    int BumpProcess(uint32_t ignored1, KStaticMesh* mesh, int32_t section, KMaterialProperity* material,
                    KMaterialProperity* bump, uint32_t ignored2) override;
    void BuildGammaRamp(int32_t percent) override;
    int SetKGammaRamp() override;
    int GetKGammaRamp() override;
    // The post-process chain proper.
    virtual void DoPostProcess2();
    // The texture (KTexture, KRenderTexture or KCubeMap) that a material
    // samples for a stage index, or null (KD3DInterface_Effect.cpp).
    KTexture* GetTextureFromMaterial(KMaterial* material, uint8_t index);
    // The screen quad of the post-processing for a W x H texture (z 1, rhw 1).
    static void BuildPostProcessQuad(SPostProcessVertex quad[4], float width, float height);
    // The process-wide water time (seconds of water drawn so far).
    static float GetWaterTime();
    static void SetWaterTime(float seconds);

    // ---- device services of the renderer (not in the interface) ----
    int CheckCaps();
    int InitRenderStateBlock();
    void InitOcclusionQuery();
    int InitMaterialState();
    int CreateEmitterIconStreamBuffer();
    // Selects a window's additional swap chain as the render target: 1
    // selected, 0 without a device or a chain for the window.
    uint32_t SelectSwapChain(KWindowRecord* window);
    CSwapChainManipulate* GetSwapChainList() const { return m_pSwapChainList; }
    // Stream set-ups, for tests and tools.
    int32_t GetSkelBufferCount() const { return m_vecSkelVB.Count(); }
    Platform::GfxVertexBuffer* GetSkelVertexBuffer(int32_t slot) const;
    uint32_t GetOverlayTriangleCount(int32_t overlay, int32_t slot) const;
    int32_t GetOverlaySlotCount(int32_t overlay) const;

    // ---- material stages ----
    // Each set-up fills stages of the current record from the running stage
    // index and returns 0, or -1 (nothing set) for a missing or unready material.
    int SetTextureStage(KTexture* texture, uint32_t* stage, int32_t stateInfo);
    int GetTextureResource(KTexture* texture, uint32_t stage);
    void SetStateInfo(uint32_t stage, int32_t stateInfo);
    int SetTextureAnimState(KTextureAnim* anim, uint32_t* stage);
    int SetTextureMapStage(KTextureMap* map, uint32_t* stage);
    int SetColorMapState(KColorMap* map, uint32_t* stage);
    int SetRhythmState(KRhythm* rhythm, uint32_t* stage);
    int SetElasticityStage(KElasticity* elasticity, uint32_t* stage);
    int SetCombinerStage(KCombiner* combiner, uint32_t* stage);
    void ApplyTextureBlendState(KTexture* texture);
    // A new state-information record (index), or -1 when all eight are taken.
    int32_t NewStateInfo(uint32_t type);

    // ---- access for the game's window code, tools and tests ----
    Platform::GfxSystem* GetSystem() const { return m_pD3D; }
    Platform::GfxDevice* GetDevice() const { return m_pd3dDevice; }
    CRenderState* GetCurrentRenderState() const { return m_pCurrentRenderState; }
    CRenderState* GetDefaultRenderState() const { return m_pDefaultRenderState; }
    const Platform::GfxPresentParameters& GetPresentParameters() const { return m_d3dpp; }
    const KVector<Platform::GfxDisplayMode>& GetDisplayModeList() const { return m_vecDisplayMode; }
    const Platform::GfxGammaRamp& GetGammaRamp() const { return m_GammaRamp; }
    uint32_t GetStateInfoCount() const { return m_dwStateInfoCount; }
    const SStateInfo& GetStateInfo(uint32_t i) const { return m_StateInfo[i < kStateInfoCount ? i : 0]; }
    const float* GetOscillationTable() const { return m_fOscillationTable; }
    int32_t GetOscillationTableSize() const { return m_nOscillationTableSize; }
    CVertexBufferHashTable* GetVertexBufferTable() const { return m_pVBTable; }
    CIndexBufferHashTable* GetIndexBufferTable() const { return m_pIBTable; }
    uint32_t GetNextBufferId() const { return m_dwNextBufferId; }
    // The device texture of a texture resource (null when it has none).
    Platform::GfxBaseTexture* FindDeviceTexture(const KTexture* texture);
    uint32_t GetTextureCount() const { return m_TextureMap.Count(); }
    uint32_t GetCubeTextureCount() const { return m_CubeTextureMap.Count(); }
    int32_t GetAdapter() const { return m_nAdapter; }
    const Platform::GfxCaps& GetCaps() const { return m_d3dCaps; }
    uint32_t GetBehaviorFlags() const { return m_dwBehaviorFlags; }
    float GetVertexShaderVersion() const { return m_fVSVersion; }
    float GetPixelShaderVersion() const { return m_fPSVersion; }
    uint8_t GetSupportedMultiSample() const { return m_bySupportMultiSample; }
    uint32_t IsOcclusionSupported() const { return m_bOcclusionSupport; }
    uint32_t GetMaterialAcceptLight() const { return m_byMaterialAcceptLight; }
    CD3DCacheFontBase* GetCacheFont() const { return m_pCacheFont; }

    // Process-wide values of the texture cache.
    static uint32_t s_dwTextureBytes;  // bytes of all textures in the cache
    static uint32_t s_bKeepData;       // keep texels and mesh data after upload (editing tools)
    // The visible fraction of the last occlusion measurement.
    static float s_fOcclusionFraction;

    // Behaviour flags of device creation.
    static constexpr uint32_t kCreateFpuPreserve = 0x2;
    static constexpr uint32_t kCreateSoftwareVertexProcessing = 0x20;
    static constexpr uint32_t kCreateMixedVertexProcessing = 0x80;

private:
    friend class KD3DInterfaceTestAccess;

    // The device if there is one, for operations that skip silently without.
    bool HasDevice() const { return m_pd3dDevice != nullptr; }
    // Reads the desktop mode; false (message box shown) on failure.
    bool ReadDesktopMode();
    // Chooses the colour format for a colour-depth setting; false when the
    // desktop mode could not be read again.
    bool ChooseColorFormat(int32_t colorDepth);
    void BuildDisplayModeList(bool log);
    // Applies the record before a draw (the IB form adds the fog and alpha
    // reference steps); resets it after.
    void ApplyRenderState(bool indexedForm);
    void ResetRenderState();
    // Stage of the current record, or a scratch stage for an index past the
    // eight records (deep materials write there and it is never applied).
    SStageState& Stage(uint32_t index);
    void ReleaseDrawBuffers();
    void ReleaseDeviceAndDriver();
    // The special-draw buffers, and the post-process quad buffer with its
    // declaration, released after the render-state records (KD3DInterface_Effect.cpp).
    void ReleaseEffectBuffers();
    void ReleasePostProcessQuad();
    // Creates the quad buffer and declaration when missing and writes the
    // quad (discarding); false when a device object cannot be made.
    bool WritePostProcessQuad(const SPostProcessVertex quad[4]);
    bool SetPostProcessDeclaration();
    void PostProcessStep(SEffectInfo* effect, SPostProcessVertex quad[4], float& scaleX, float& scaleY);
    void PostProcessSinglePass(SEffectInfo* effect, int32_t width, int32_t height, KRenderTexture* source);
    // The device texture of a render texture, created when its handle is -1.
    Platform::GfxTexture* RenderTextureDevice(KTexture* texture);
    // A mesh section through every pass of a water or bump effect (KD3DInterface_Special.cpp).
    int DrawEffectSection(Platform::GfxEffect* effect, KStaticMesh* mesh, int32_t section);
    // The buffers of the effect, skeletal and overlay stream set-ups
    // (KD3DInterface_Emitter, _Skeletal, _Terrain); ReleaseDrawBuffers calls it.
    void ReleaseStreamBuffers();
    // Multi-window forms of Lock, Clear and Present (KD3DInterface_SwapChain).
    int LockSwapChain(KWindowRecord* window);
    int ClearSwapChain(KWindowRecord* window, uint32_t flags, uint32_t color, float z);
    int PresentSwapChain(KWindowRecord* window);
    void ReleaseStateBlocks();
    // With deleteTables (the destruction) the buffer tables go after the sprite.
    void ReleaseFrontObjects(bool deleteTables = false);
    void ReleaseRenderTargets();
    void DeleteRenderStates();
    int DrawDevicePrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
    int DrawDeviceIndexed(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                          uint32_t startIndex, uint32_t primitiveCount);
    // Grows a line buffer to hold 'vertices' vertices of 'stride' bytes.
    bool EnsureLineBuffer(Platform::GfxVertexBuffer** buffer, uint32_t* capacity, uint32_t vertices,
                          uint32_t stride, uint32_t fvf);
    // Grows a line buffer and copies 'vertices' vertices of 'stride' bytes into it.
    bool FillLineBuffer(Platform::GfxVertexBuffer** buffer, uint32_t* capacity, const void* data, uint32_t vertices,
                        uint32_t stride, uint32_t fvf);
    // Draws 'points' line points held in 'buffer' with the line material in
    // 'color'; screen lines blend and leave the depth buffer unwritten.
    int DrawLineBuffer(Platform::GfxVertexBuffer* buffer, uint32_t stride, uint32_t fvf, const KColor* color,
                       uint32_t points, uint32_t type, bool screen);
    // The base material of a colour map or rhythm (or, forElasticity, of an elasticity).
    int SetMaterialBase(KMaterial* base, uint32_t* stage, bool forElasticity);
    // A combiner input that builds stages of its own.
    int CombinerInput(KMaterial* material, uint32_t* stage);

    // ---- settings (survive rebuilds) ----
    uint8_t m_byTextureFilter = 3;
    uint8_t m_bySupportMultiSample = 0;
    uint8_t m_byMultiSample = 0;
    uint8_t m_byMaterialAcceptLight = 1;
    uint8_t m_bySkipPresent = 0;
    uint32_t m_bDeviceLost = 0;
    uint32_t m_bCapsRead = 0;
    uint32_t m_bMirrorCull = 0;
    uint32_t m_bShowWire = 0;
    uint32_t m_bShowWhite = 0;
    int32_t m_nAdapter = 0;
    float m_fVSVersion = 0.0f;
    float m_fPSVersion = 0.0f;

    CDrawLine* m_pDrawLine = nullptr;
    CD3DVideo* m_pVideo = nullptr;
    KWindowRecord* m_pSelectedWindow = nullptr;
    CRenderState* m_pCurrentRenderState = nullptr;
    CRenderState* m_pDefaultRenderState = nullptr;
    CD3DCacheFontBase* m_pCacheFont = nullptr;
    CVertexDeclaration* m_pVertexDeclaration = nullptr;
    CSwapChainManipulate* m_pSwapChainList = nullptr;

    Platform::GfxSystem* m_pD3D = nullptr;
    Platform::GfxCaps m_d3dCaps;
    Platform::GfxDevice* m_pd3dDevice = nullptr;
    Platform::GfxPresentParameters m_d3dpp;
    uint32_t m_dwBehaviorFlags = 0;
    Platform::GfxDisplayMode m_d3dDesktopMode;
    KVector<Platform::GfxDisplayMode> m_vecDisplayMode;
    float m_fLightScale = 1.0f;

    // State blocks: particle set/saved, line set/saved, browser set/saved.
    Platform::GfxStateBlock* m_pStateBlock[6] = {};
    Platform::GfxGammaRamp m_GammaRamp;
    Platform::GfxQuery* m_pOcclusionQuery[2] = {};  // reference, test
    uint32_t m_bOcclusionSupport = 0;

    // Render targets (the post-processing fills the render textures).
    KVector<Platform::GfxSurface*> m_vecRenderTargetStack;
    Platform::GfxSurface* m_pCurrentTargetSurface = nullptr;
    KRenderTexture* m_pSceneRT = nullptr;
    KRenderTexture* m_pTmpRT[2] = {};
    KRenderTexture* m_pDepthRT = nullptr;
    KRenderTexture* m_pMirrorRT[3] = {};

    // Buffer caches.
    CVertexBufferHashTable* m_pVBTable = nullptr;
    CIndexBufferHashTable* m_pIBTable = nullptr;
    uint32_t m_dwNextBufferId = 0;

    // Texture cache.
    using TextureMap = KHashMap<int32_t, std::unique_ptr<STextureEntry>>;
    TextureMap m_TextureMap;
    TextureMap m_CubeTextureMap;
    void ReleaseTextureEntries(TextureMap& map, bool forgetOwners);
    int32_t m_nNextTextureId = 0;
    int32_t m_nNextCubeTextureId = 0;
    SFileTexture* m_pFileTexture = nullptr;

    // Oscillation table of the elasticity's oscillation mode.
    float m_fOscillationTable[320] = {};
    int32_t m_nOscillationTableSize = 0;

    // State-information records of the current draw.
    SStateInfo m_StateInfo[kStateInfoCount];
    uint32_t m_dwStateInfoCount = 0;
    SStageState m_OverflowStage;
    int32_t m_nSetupDepth = 0;  // nesting of the material set-ups
    // Set while a DrawPrimitiveIB with "last" 0 left the record applied; the
    // next draw re-sends it as it stands instead of appending its automatic
    // stages and scaling its alpha reference again.
    bool m_bRecordApplied = false;
    uint32_t m_bFogSaved = 0;
    uint32_t m_dwSavedFog = 0;

    // Draw-path buffers.
    // The line buffers grow to the largest list seen (capacities in vertices).
    Platform::GfxVertexBuffer* m_p2DLineVB = nullptr;
    Platform::GfxVertexBuffer* m_pPointVB = nullptr;
    Platform::GfxVertexBuffer* m_p3DLineVB = nullptr;
    uint32_t m_dw2DLineCapacity = 0;
    uint32_t m_dwPointCapacity = 0;
    uint32_t m_dw3DLineCapacity = 0;
    Platform::GfxVertexBuffer* m_pFastLineVB = nullptr;
    Platform::GfxVertexBuffer* m_p3DIconVB = nullptr;
    Platform::GfxVertexBuffer* m_pSpriteEmitterVB = nullptr;
    Platform::GfxIndexBuffer* m_pSpriteEmitterIB = nullptr;

    // Effect stream buffers (KD3DInterface_Emitter.cpp): fixed sizes, made on
    // first use; the browser and flare buffers follow their element counts.
    Platform::GfxVertexBuffer* m_pSparkEmitterVB = nullptr;
    Platform::GfxVertexBuffer* m_pTrackEmitterVB = nullptr;
    Platform::GfxIndexBuffer* m_pTrackEmitterIB = nullptr;
    Platform::GfxVertexBuffer* m_pBeamEmitterVB = nullptr;
    Platform::GfxIndexBuffer* m_pBeamEmitterIB = nullptr;
    Platform::GfxVertexBuffer* m_pBrowserVB = nullptr;
    uint32_t m_dwBrowserVertexCount = 0;
    Platform::GfxVertexBuffer* m_pLensFlareVB = nullptr;
    uint32_t m_dwLensFlareSpotCount = 0;
    Platform::GfxVertexBuffer* m_pBoardTransitionVB = nullptr;
    KMatrix m_matTransitionView;
    KMatrix m_matTransitionProj;
    float m_fTransitionProjWidth = 0.0f;
    float m_fTransitionProjHeight = 0.0f;

    // Skeletal buffers (KD3DInterface_Skeletal.cpp): per mesh slot a dynamic
    // vertex buffer and an index buffer, and what they were made for.
    struct SSkelBufferSlot {
        const void* pMesh = nullptr;
        const void* pLOD = nullptr;
        uint32_t dwVertexCount = 0;
        uint32_t dwIndexCount = 0;
    };
    KVector<Platform::GfxVertexBuffer*> m_vecSkelVB;
    KVector<Platform::GfxIndexBuffer*> m_vecSkelIB;
    KVector<SSkelBufferSlot> m_vecSkelSlot;
    // The after-image buffers shared by all trails, with their sizes in bytes.
    Platform::GfxVertexBuffer* m_pRemainImageVB = nullptr;
    Platform::GfxIndexBuffer* m_pRemainImageIB = nullptr;
    uint32_t m_dwRemainImageVBBytes = 0;
    uint32_t m_dwRemainImageIBBytes = 0;

    // Terrain and furniture overlays (KD3DInterface_Terrain.cpp): one vertex
    // buffer per slot, and the growable buffer of RenderTerrainSector.
    struct SOverlayStream {
        Platform::GfxVertexBuffer* m_pVB = nullptr;
        uint32_t m_dwTriangleCount = 0;
    };
    KVector<SOverlayStream> m_vecTerrainWalkable;
    KVector<SOverlayStream> m_vecTerrainSafeGrid;
    KVector<SOverlayStream> m_vecFurnitureWalkable;
    Platform::GfxVertexBuffer* m_pTerrainSectorVB = nullptr;
    uint32_t m_dwTerrainSectorCapacity = 0;

    SystemFactory m_SystemFactory;

    // Post-processing (KD3DInterface_Effect.cpp): the quad buffer and its
    // declaration, made on first use; the run's first-pass flag and ping-pong index.
    Platform::GfxVertexBuffer* m_pPostProcessVB = nullptr;
    Platform::GfxVertexDeclaration* m_pPostProcessDecl = nullptr;
    uint32_t m_bFirstPass = 0;
    int32_t m_nPingPong = -1;
    // Special draws (KD3DInterface_Special.cpp), made on first use.
    Platform::GfxVertexBuffer* m_pDrawTileVB = nullptr;
    Platform::GfxVertexBuffer* m_pDrawMaskTileVB = nullptr;
};
