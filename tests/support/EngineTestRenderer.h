#pragma once
// A recording renderer for the engine, console and transition suites. It
// extends RecordingRenderInterface (which it stays while it lives) with the
// operations the engine object, the console, the overlay and the screen
// transitions call: each goes into the same call log with its numbers and
// text, and the transition quad is filled through the transition as the
// real renderer does.
//
//     EngineTestRenderer renderer;
//     board->Render(&viewport);
//     ASSERT_EQ(renderer.Count("DrawPrimitiveVB"), 1u);
//     EXPECT_EQ(renderer.Last("SetTransitionState").args[3], 127);
#include <cstdint>
#include <string>
#include <vector>

#include "RecordingRenderInterface.h"
#include "render/TransitionManager.h"

class KWindowBase;

class EngineTestRenderer : public RecordingRenderInterface {
public:
    EngineTestRenderer() = default;
    using RecordingRenderInterface::DrawText;
    using RecordingRenderInterface::DrawTile;
    using RecordingRenderInterface::Draw3DLine;

    // Answers.
    int m_nStreamResult = 0;            // SetTransitionStreamBuffer
    uint32_t m_bDeviceLost = 0;         // IsDeviceLost
    uint8_t m_byResizeLines = 1;        // GetResizeTextInWidth
    int m_nSetEffectResult = 1;         // SetCurrentEffect
    int m_nAppendEffectResult = 1;      // AppendEffect
    KRenderTexture* m_pTmpTexture = nullptr;  // GetTmpRenderTexture
    uint32_t m_bShowWire = 0;
    uint32_t m_bShowWhite = 0;
    STransitionVertex m_LastQuad[4];    // what the transition wrote last
    // CalcTextWidth: characters x this x size / 14 (0: every text is 0 wide).
    float m_fCharWidth = 0.0f;

    uint32_t IsDeviceLost() override;
    int Lock(KWindowRecord* window) override;
    int UnLock() override;
    int Clear(KWindowRecord* window, uint32_t stencil, uint32_t target, uint32_t depth, const KColor* color,
              float z) override;
    int Present(KWindowRecord* window) override;
    int ScreenShot(KWindowRecord* window, const KBasicString& fileName) override;
    int SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) override;
    int CopySceneToRenderTexture(KRenderTexture* texture) override;
    KRenderTexture* GetTmpRenderTexture(int32_t index) override;
    int SetSpecularPower(float power) override;
    void SetShowWire(uint32_t show) override;
    uint32_t IsShowWire() override { return m_bShowWire; }
    void SetShowWhite(uint32_t show) override;
    uint32_t IsShowWhite() override { return m_bShowWhite; }
    void SetMultiSample(uint32_t level) override;
    void SetMaterialShift(float u, float v, uint32_t stage, uint32_t compose) override;
    void SetMaterialRotate(float pitch, float yaw, float roll, float centerU, float centerV, uint32_t stage) override;
    void SetMaterialScale(float uScale, float vScale, float wScale, float factor, uint32_t stage) override;
    int SetCurrentEffect(const KBasicString& name) override;
    int AppendEffect(const KBasicString& name) override;
    void ClearAppendEffect() override;
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value) override;
    void ReloadEffect() override;
    void DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width, float height,
                  float scaleX, float scaleY, int32_t rotation, const KColor* color, int32_t alphaWrite,
                  uint32_t alphaRef, int32_t blendMode) override;
    void DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY, float width,
                  float height, float scaleX, float scaleY, int32_t rotation, const KColor* color, int32_t alphaWrite,
                  uint32_t alphaRef, int32_t blendMode) override;
    void SetTextColorOutline(const KColor* color) override;
    float CalcTextWidth(const char16_t* text, int32_t size, uint32_t flags) override;
    // GetCharWidth: m_fCharWidth x size / 14 for every character.
    void GetCharWidth(char16_t character, float& width, int32_t size, uint32_t flags) override;
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t effect, int32_t blend,
                 int32_t size) override;
    // Recorded as "DrawTextOutline": x, y, colour, outline colour, blend, size.
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, uint32_t outlineColor,
                 int32_t blend, int32_t size) override;
    void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                              int32_t size) override;
    int SetTransitionState(uint32_t skip, KMaterial* material, int32_t blendType, uint8_t alpha) override;
    int SetTransitionStreamBuffer(void* argument, uint32_t skip, KBoardTransition* transition) override;
    int DrawPrimitiveVB(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    // Recorded as "Draw3DLine": colour (A8R8G8B8), type, point count; the
    // points of every call go to m_vecLinePoints.
    int Draw3DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) override;
    // Recorded as "Draw2DLine" like Draw3DLine; the points go to
    // m_vec2DLinePoints.
    int Draw2DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) override;
    // GetFontHeight answers this (0 by default).
    float m_fFontHeight = 0.0f;
    float GetFontHeight(int32_t, uint32_t) override { return m_fFontHeight; }
    // Recorded: colour (A8R8G8B8), centre x, y, z, radius, segments, then
    // the two axes' x, y, z.
    int Draw3DCircle(const KColor* color, const KVector3& center, float radius, const KVector3& axisU,
                     const KVector3& axisV, int32_t segments) override;
    // Marks the window's cached picture stale and draws the window once at
    // the origin, each character `charWidth` pixels wide at size 14 (and so
    // for later draws): what a window draws into its cached picture.
    void DrawAfresh(KWindowBase& window, float charWidth);

    std::vector<KVector3> m_vecLinePoints;
    std::vector<KVector3> m_vec2DLinePoints;
};
