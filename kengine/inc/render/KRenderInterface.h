#pragma once
// The render interface: the one abstract renderer every subsystem draws
// through, reached by the process-wide pointer g_KRenderInterface. Its only
// implementation is KD3DInterface (KD3DInterface.h) over the platform's
// graphics device.
//
// The operations are declared in the engine's slot order; callers never
// depend on the order, but keeping it makes the renderer's table of
// operations line up with the one its data and tools were written against.
//
// Drawing discipline: bind the streams, describe the look (SetCurrentState
// with a material, lights, colour stages), draw with DrawPrimitiveVB or
// DrawPrimitiveIB, which apply the render-state record and reset it.
//
// Main thread only. While no renderer is installed (tools, tests, start-up)
// g_KRenderInterface is null and the resources keep their data in system
// memory; every caller checks the pointer.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "PlatformWindow.h"

class KTexture;
class KRenderTexture;
class KMaterial;
class KMaterialProperity;
class KStaticMesh;
class KLight;
class KEmitterBase;
class KSpriteEmitterProc;
class KSparkEmitterProc;
class KBeamEmitterProc;
class KTrackEmitterProc;
class KProjector;
class KLensFlare;
class KBoardTransition;
class KTerrainSection;
class KSkeletalMeshActor;
class KAnimMeshActor;
class KStaticMeshActor;
struct SStreamBuffer;

// The window record the renderer reads of a viewport: window handle, client
// position, size in pixels and the windowed flag (1 windowed, 0 full screen).
// The camera viewport carries one; the renderer only ever needs this part.
using KWindowRecord = Platform::WindowRecord;

// The window record of the active viewport (null before the first window
// exists). The viewport that becomes the shown one sets it; the renderer sizes
// screenshots and render textures from it and rebuilds it for a new
// multisample setting.
extern KWindowRecord* g_pActiveWindowRecord;

// One usable display mode as handed to the option windows (8 bytes).
struct SDisplayMode {
    uint16_t wWidth = 0;
    uint16_t wHeight = 0;
    uint32_t dwReserved = 0;  // always 0
};
static_assert(sizeof(SDisplayMode) == 8, "a display-mode record is 8 bytes");

// A vertex of the terrain and furniture overlays: position and one
// coordinate pair (format XYZ | TEX1, 20 bytes).
struct SOverlayVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(SOverlayVertex) == 20, "an overlay vertex is 20 bytes");

// The tile blend mode of premultiplied colour: source 1, destination 1 - alpha.
constexpr int32_t kTileBlendPremultiplied = 6;

class KRenderInterface {
public:
    virtual ~KRenderInterface() = default;

    // ---- window and device ----
    // Stores the mode in the window record and posts message 1038 to its
    // window, whose handler rebuilds the window in that mode.
    virtual int RequestScreenMode(KWindowRecord* window, uint32_t fullScreen, int32_t width, int32_t height) = 0;
    virtual void Reserved() = 0;
    virtual void ReleaseDevice() = 0;
    virtual int InitD3D() = 0;
    virtual int CreateDevice() = 0;
    virtual int BuildPresentParamsFromSettings(Platform::Window* window, uint32_t fullScreen, int32_t width,
                                               int32_t height) = 0;
    virtual int LoadResource() = 0;
    virtual int BuildResource() = 0;
    virtual int ReleaseResource() = 0;
    virtual int ReservedQuery(int32_t a, int32_t b) = 0;
    virtual int CreateSwapChain(KWindowRecord* window, int32_t kind) = 0;
    virtual int ResizeSwapChain(KWindowRecord* window) = 0;
    virtual uint32_t IsDeviceLost() = 0;
    // 1 while the device is lost and cannot be rebuilt yet (or there is none).
    virtual int TestCooperativeLevel() = 0;
    virtual void ClearDeviceLost() = 0;
    // 1 saved, 0 not.
    virtual int ScreenShot(KWindowRecord* window, const KBasicString& fileName) = 0;
    // The frame drawn last, read back from the back buffer: A8R8G8B8 words,
    // rows from the top. 1 read, 0 not (no device, or a renderer that keeps
    // no pixels).
    virtual int ReadFrame(KWindowRecord* window, std::vector<uint32_t>* argb, int32_t* width, int32_t* height) {
        (void)window, (void)argb, (void)width, (void)height;
        return 0;
    }
    // Whether the frames from now on are drawn (1, the default) or only
    // played: with 0 the frame's render calls run as ever (every render-side
    // state advances) but the device carries out no clear, draw or present
    // into the back buffer (Platform::GfxDevice::SetBackBufferDiscarded). A
    // played session draws only the frames it looks at.
    virtual void SetFramesDrawn(int32_t drawn) { (void)drawn; }
    // Marks a render texture whose picture is drawn afresh every frame and
    // used only within it (a post-process target, the emitters' targets over
    // the interface): a frame not drawn leaves out its draws too. A device
    // texture made again later (a lost device) is drawn as any other.
    virtual void SetFrameScratch(KRenderTexture* texture) { (void)texture; }

    // ---- capabilities ----
    virtual uint32_t IsSupport(uint32_t kind) = 0;
    virtual uint32_t IsSupportVS(float version) = 0;
    virtual uint32_t IsSupportPS(float version) = 0;
    virtual uint32_t IsSupportEffect(const KBasicString& name) = 0;
    virtual void GetSupportDisplayMode(KVector<SDisplayMode>& out) = 0;
    virtual int GetSupportDisplayModeByColorFormat(KVector<SDisplayMode>& out, int16_t colorDepth) = 0;
    virtual uint8_t GetMaxTextureStage() = 0;

    // ---- textures ----
    // Creates the device texture of a texture, render texture or ready cube
    // map whose handle is -1 (a texture with a handle is left alone).
    virtual void SetTextureResource(KTexture* texture) = 0;
    virtual int UpdateTextureResource(KTexture* texture) = 0;
    // Releases one device texture; the texture's handle is left unchanged.
    virtual void ReleaseTextureResource(KTexture* texture) = 0;
    virtual void ReleaseAllTextureResource() = 0;
    // Turns a material into the current render-state record (the context,
    // the caller's viewport or actor, is not used).
    virtual int SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) = 0;
    virtual int SetTextureFromFile(const char16_t* path) = 0;
    virtual int CopySceneToRenderTexture(KRenderTexture* texture) = 0;
    virtual KRenderTexture* GetTmpRenderTexture(int32_t index) = 0;

    // ---- frame ----
    virtual int UnLock() = 0;
    virtual int Lock(KWindowRecord* window) = 0;

    // ---- lights and stages of the render-state record ----
    virtual void AddLight(KLight* light) = 0;
    virtual void AddAmbientLight(KLight* light) = 0;
    virtual void EnableLighting(uint32_t enable, uint32_t force) = 0;
    virtual int EnableSpecularLight(uint32_t enable) = 0;
    virtual int SetSpecularPower(float power) = 0;
    virtual void SetLightAmbientAdd(uint32_t enable, const KColor* color) = 0;
    virtual void SetLightScale(float scale) = 0;
    // Colour bytes alpha, red, green, blue; the flags pick stencil, target
    // and depth.
    virtual int Clear(KWindowRecord* window, uint32_t stencil, uint32_t target, uint32_t depth, const KColor* color,
                      float z) = 0;
    virtual void SetDiffuseStage(uint32_t enable, uint32_t colorOp) = 0;
    virtual void SetTextureFactorStage(uint32_t enable, const KColor* color, uint32_t colorOp) = 0;
    virtual void SetShowWire(uint32_t show) = 0;
    virtual uint32_t IsShowWire() = 0;
    virtual void SetShowWhite(uint32_t show) = 0;
    virtual uint32_t IsShowWhite() = 0;
    virtual void SetAlphaLevel(uint8_t alpha) = 0;
    virtual int SetZEnable(uint32_t value) = 0;
    virtual int SetZWriteEnable(uint32_t value) = 0;
    virtual void SetMultiSample(uint32_t level) = 0;
    virtual uint8_t GetMultiSample() = 0;
    virtual void SetTextureFilter(uint32_t kind) = 0;
    virtual uint8_t GetTextureFilter() = 0;
    virtual void SetMirrorCull(uint32_t mirror) = 0;
    virtual int SetFogState(uint32_t enable, const KColor* color, float start, float end) = 0;
    // Kind: 2 view, 3 projection, 256 world, 16 + n texture stage n.
    virtual int SetTransform(uint32_t kind, const KMatrix* matrix) = 0;
    virtual void SetMaterialShift(float u, float v, uint32_t stage, uint32_t compose) = 0;
    virtual void SetMaterialRotate(float pitch, float yaw, float roll, float centerU, float centerV,
                                   uint32_t stage) = 0;
    virtual void SetMaterialScale(float uScale, float vScale, float wScale, float factor, uint32_t stage) = 0;
    // 1 presented (or skipped), 0 device lost.
    virtual int Present(KWindowRecord* window) = 0;
    // Makes a render texture the target of a render-target index (pushing
    // the previous target) / pops it back. The flag is passed through.
    virtual int SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) = 0;
    virtual void SetSkipPresent(uint8_t skip) = 0;
    virtual int RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) = 0;
    virtual int SetDepthBias(float bias) = 0;
    virtual void EnableAlphaTest(uint8_t reference) = 0;

    // ---- effects and post-processing ----
    virtual int SetCurrentEffect(const KBasicString& name) = 0;
    virtual void GetCurrentEffectName(KBasicString& out) = 0;
    virtual int AppendEffect(const KBasicString& name) = 0;
    virtual int RemoveEffect(const KBasicString& name) = 0;
    virtual int CheckAppendEffectByName(const KBasicString& name) = 0;
    virtual void ClearAppendEffect() = 0;
    virtual int HaveEffect() = 0;
    virtual int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value) = 0;
    virtual int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, bool value) = 0;
    virtual int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, int32_t value) = 0;
    virtual int RefreshFontInfo() = 0;
    virtual void SetGlowArg(float exposure, float blur, float threshold) = 0;
    virtual void ReloadEffect() = 0;
    virtual void InitPostProcess() = 0;
    virtual void DoPostProcess() = 0;
    virtual void RenderDepth(KTerrainSection* section) = 0;
    virtual void RenderDepth(KSkeletalMeshActor* actor) = 0;
    virtual void RenderDepth(KAnimMeshActor* actor, uint32_t alpha) = 0;
    virtual void RenderDepth(KStaticMesh* mesh, KVector<KMaterialProperity*>* materials) = 0;
    virtual void DoDepthOfField(float focus) = 0;
    virtual void DrawDepthRT() = 0;
    virtual KRenderTexture* GetDepthRT() = 0;
    virtual KRenderTexture* GetMirrorRT(int32_t index) = 0;

    // ---- icons, tiles, lines ----
    virtual int Draw3DIcon(void* viewport, float x, float y, float z, float width, float height,
                           KMaterial* material) = 0;
    virtual int Draw3DIcon(void* viewport, float x, float y, float z, float size, KMaterial* material) = 0;
    // Screen tiles through the sprite (blend modes 0 to 5, and
    // kTileBlendPremultiplied for colour already multiplied by its alpha,
    // such as a dialog's cached picture). The first form builds a missing device
    // texture, the second draws nothing without one, the third names a
    // material (PACKAGE.OBJECT). An alpha reference above 255 takes alpha
    // test, reference and blend mode from the texture.
    virtual void DrawTile(KTexture** texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) = 0;
    virtual void DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                          float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                          int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) = 0;
    virtual void DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY,
                          float width, float height, float scaleX, float scaleY, int32_t rotation,
                          const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) = 0;
    virtual void DrawMaskTile(KMaterial* material, float uLeft, float vTop, float uRight, float vBottom, float x,
                              float y, float width, float height, const KColor* color) = 0;
    virtual void DrawTile2(KMaterial* material, uint32_t ignored1, uint32_t ignored2, float x, float y, float width,
                           float height, const KColor* color) = 0;
    virtual int Draw2DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) = 0;
    virtual int Draw3DPoint(const KColor* color, const KVector<KVector3>& points, float size, KMaterial* material,
                            uint32_t additive) = 0;
    // Antialiased lines through the line drawer: type 2 list (count
    // segments), 3 strip (count points).
    virtual int Draw3DLine(float width, uint32_t color, const KMatrix* transform, uint32_t type,
                           const KVector3* points, uint32_t count) = 0;
    virtual int Draw3DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) = 0;
    virtual int Draw3DCircle(const KColor* color, const KVector3& center, float radius, const KVector3& axisU,
                             const KVector3& axisV, int32_t segments) = 0;
    virtual int Draw3DGrid(const KColor* color, float minX, float minY, float maxX, float maxY, float height,
                           float spacing) = 0;
    // Segments are (end, start) pairs of points.
    virtual int DrawFast3DLine(float width, uint32_t ignored, const KVector3& camera, const KVector3* segments,
                               uint32_t count) = 0;

    // ---- text ----
    virtual void SetTextColorOutline(const KColor* color) = 0;
    // First form: with an outline colour (A8R8G8B8) for this text only.
    virtual int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, uint32_t outlineColor,
                         int32_t blend, int32_t size) = 0;
    virtual int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t effect,
                         int32_t blend, int32_t size) = 0;
    virtual int Draw3DText(void* camera, const KVector3& position, const char16_t* text, const KColor* color,
                           int32_t effect, float scale, float separation) = 0;
    virtual void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                                      int32_t size) = 0;
    virtual float GetFontHeight(int32_t size, uint32_t scaled) = 0;
    virtual void GetCharWidth(char16_t character, float& width, int32_t size, uint32_t scaled) = 0;
    virtual float CalcTextWidth(const char16_t* text, int32_t size, uint32_t scaled) = 0;
    virtual int GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) = 0;

    // ---- video ----
    virtual void NotifyVideoEvent() = 0;
    virtual int PlayVideo(KWindowRecord* window, const KBasicString& fileName) = 0;
    virtual uint32_t IsVideoFinished() = 0;

    // ---- state presets and stream set-ups ----
    virtual int SetAdditiveBlendState() = 0;
    virtual int ColorWriteEnable(uint32_t enable) = 0;
    virtual int ApplyBrowserState(uint32_t apply) = 0;
    virtual int ApplyParticleState(uint32_t apply) = 0;
    virtual int ApplyDrawLineState(uint32_t apply) = 0;
    virtual int SetTransitionState(uint32_t skip, KMaterial* material, int32_t blendType, uint8_t alpha) = 0;
    virtual int SetLensFlareState(KTexture** texture, uint32_t additive) = 0;
    virtual int SetParticleState(KEmitterBase* emitter) = 0;
    virtual int SetBrowserStreamBuffer(void* ignored, const void* vertices, uint32_t count) = 0;
    virtual int SetStaticStreamBuffer(SStreamBuffer* stream) = 0;
    virtual int SetAnimStreamBuffer(SStreamBuffer* positions, SStreamBuffer* stable, uint32_t stableChanged) = 0;
    virtual int SetRemainImageStreamBuffer(KSkeletalMeshActor* actor, int32_t trail) = 0;
    virtual int SetSkeletalMeshStreamBuffer(KSkeletalMeshActor* actor, int32_t* section, uint32_t attachments) = 0;
    virtual int SetTransitionStreamBuffer(void* argument, uint32_t skip, KBoardTransition* transition) = 0;
    virtual int SetLensFlareStreamBuffer(float sunX, float sunY, float viewWidth, float viewHeight, float alpha,
                                         KLensFlare* flare) = 0;
    virtual int SetSpriteEmitterStreamBuffer(KSpriteEmitterProc* proc, int32_t count, void* argument) = 0;
    virtual int SetSparkEmitterStreamBuffer(KSparkEmitterProc* proc, int32_t count, void* argument) = 0;
    virtual int SetBeamEmitterStreamBuffer(KBeamEmitterProc* proc) = 0;
    virtual int SetTrackEmitterStreamBuffer(KTrackEmitterProc* proc, void* argument) = 0;
    virtual int SetProjectorStreamBuffer(KProjector* projector) = 0;
    // Drop a cached vertex / index buffer by id: 1 removed, 0 unknown id.
    virtual int RemoveVertexStreamBuffer(int32_t id) = 0;
    virtual int RemoveIndexStreamBuffer(int32_t id) = 0;
    virtual void ReleaseAllSkelBufferResource() = 0;

    // ---- terrain overlays ----
    virtual int RenderTerrainSector(void* ignored, const KVector<SOverlayVertex>& vertices) = 0;
    virtual int RenderTerrainWalkable(void* context) = 0;
    virtual int RenderTerrainSafeGrid(void* context) = 0;
    virtual void ClearTerrainWalkableStream() = 0;
    virtual void ClearTerrainSafeGridStream() = 0;
    virtual void SetTerrainWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) = 0;
    virtual void SetTerrainSafeGridStream(const KVector<SOverlayVertex>& vertices, int32_t slot) = 0;
    virtual int RenderFurnitureWalkable(void* context, uint32_t highlighted) = 0;
    virtual void ClearFurnitureWalkableStream() = 0;
    virtual void SetFurnitureWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) = 0;

    // ---- draw calls ----
    // Primitive types: 1 point list, 2 line list, 3 line strip, 4 triangle
    // list, 5 triangle strip. "last" 0 keeps the record for another draw.
    virtual int DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                uint32_t startIndex, uint32_t primitiveCount, uint32_t last) = 0;
    virtual int DrawPrimitiveVB(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual int DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                     uint32_t startIndex, uint32_t primitiveCount, uint32_t refreshFactor) = 0;
    virtual int DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    // Vertex kind 1: positions (12 bytes); 2: positions and one coordinate
    // pair (20 bytes).
    virtual int DrawPrimitiveUP(uint32_t type, uint32_t vertexKind, const void* vertices,
                                uint32_t primitiveCount) = 0;

    // ---- queries, clip plane, special draws, gamma ----
    virtual void SetOcclusionQueryStep(uint32_t step) = 0;
    virtual float GetOcclusionQueryResult() = 0;
    virtual int EnableClipPlane(uint32_t enable, const float* plane) = 0;
    virtual int WaterProcess(uint32_t ignored1, KStaticMeshActor* actor, KStaticMesh* mesh, int32_t section,
                             KMaterialProperity* material, uint32_t ignored2) = 0;
    virtual int BumpProcess(uint32_t ignored1, KStaticMesh* mesh, int32_t section, KMaterialProperity* material,
                            KMaterialProperity* bump, uint32_t ignored2) = 0;
    virtual void BuildGammaRamp(int32_t percent) = 0;
    virtual int SetKGammaRamp() = 0;
    virtual int GetKGammaRamp() = 0;

    // ---- the scene's names for operations above (no slots of their own) ----
    // Whether and how the light map or vertex colour combines with the
    // current material (4 modulate, 5 modulate 2x, 8 add signed, 9 add
    // signed 2x): the diffuse stage.
    void SetLightMapOp(uint32_t enable, uint32_t operation) { SetDiffuseStage(enable, operation); }
    // The stage constant from the colour's red, green and blue (its alpha is
    // the alpha level's) and its operation: the texture-factor stage.
    void SetBlendColorState(uint32_t enable, const KColor* color, uint32_t operation) {
        SetTextureFactorStage(enable, color, operation);
    }
    // The second colour stage of the current state: whether and how the lit
    // diffuse colour combines with the texture (4 modulate); the projector
    // and the mesh and track particles set it before they draw.
    void SetLightingStage(uint32_t enable, uint32_t operation) { SetDiffuseStage(enable, operation); }
    // The lighting state: the value when forced or when the current
    // material takes light, else 0.
    void SetLightingState(uint32_t value, uint32_t force) { EnableLighting(value, force); }
    // The particles' and the projector's name for the same switch.
    void SetLightingEnable(uint32_t value, uint32_t force) { EnableLighting(value, force); }
    // A light into the record's light list for the next draw.
    void BindLight(KLight* light) { AddLight(light); }
    // The wire-frame switch ("!SHOWWIRE").
    void SetWireFrame(uint32_t on) { SetShowWire(on); }
    uint32_t IsWireFrame() { return IsShowWire(); }
    // The mirror pass: the reflected picture turns the faces' winding, so
    // culling is mirrored while it lasts.
    void SetMirrorPass(uint32_t on) { SetMirrorCull(on); }
    // The mesh sections' names for the per-section states: the alpha level,
    // the lighting switch, the light operation stage and the tint.
    void SetRenderAlpha(uint8_t alpha) { SetAlphaLevel(alpha); }
    void SetLightEnable(uint32_t enable, uint32_t force) { EnableLighting(enable, force); }
    void SetLightOperation(uint32_t enable, uint32_t operation) { SetDiffuseStage(enable, operation); }
    void SetTintColor(uint32_t enable, const KColor* color, uint32_t mode) {
        SetTextureFactorStage(enable, color, mode);
    }
};

// The renderer the engine was given (null while there is none).
extern KRenderInterface* g_KRenderInterface;
