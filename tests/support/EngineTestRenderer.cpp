/*
 * Stands in for a renderer without drawing: nearly every call is handed to Record as a name, a
 * list of numbers and, where it has them, a text and an object pointer, for a test to compare
 * afterwards. Answers come from member fields rather than from a device, so a test can steer the
 * engine into its failure branches. Text measuring rests on the shared m_fCharWidth, line calls
 * also pile their points into member lists, and a transition fills m_LastQuad. DrawAfresh sets the
 * character width and then renders a window through all this.
 */
#include "EngineTestRenderer.h"

#include <string_view>

#include "render/KBoardTransition.h"
#include "resources/KTexture.h"
#include "ui/KWindowBase.h"

// A null colour becomes -1.0, so the colour still fills its place in the number list and the
// numbers after it keep their indices.
static double Argb(const KColor* c) { return c ? double(c->ToARGB()) : -1.0; }

uint32_t EngineTestRenderer::IsDeviceLost() { return m_bDeviceLost; }

int EngineTestRenderer::Lock(KWindowRecord* window) {
    Record("Lock", {}, {}, window);
    return 0;
}

int EngineTestRenderer::UnLock() {
    Record("UnLock", {});
    return 0;
}

int EngineTestRenderer::Clear(KWindowRecord* window, uint32_t stencil, uint32_t target, uint32_t depth,
                              const KColor* color, float z) {
    Record("Clear", {double(stencil), double(target), double(depth), Argb(color), z}, {}, window);
    return 0;
}

// Returns 1, as ScreenShot does, while Lock, UnLock and Clear return 0; callers see these values,
// so they are not interchangeable.
int EngineTestRenderer::Present(KWindowRecord* window) {
    Record("Present", {}, {}, window);
    return 1;
}

int EngineTestRenderer::ScreenShot(KWindowRecord* window, const KBasicString& fileName) {
    Record("ScreenShot", {}, std::u16string(fileName.View()), window);
    return 1;
}

// The material is recorded as the object, the substitute only as 1 or 0 for present or null, and
// the context not at all.
int EngineTestRenderer::SetCurrentState(void* context, KMaterial* material, KMaterial* substitute) {
    Record("SetCurrentState", {substitute ? 1.0 : 0.0}, {}, material);
    return 0;
}

int EngineTestRenderer::CopySceneToRenderTexture(KRenderTexture* texture) {
    Record("CopySceneToRenderTexture", {}, {}, texture);
    return 0;
}

// The index is recorded but selects nothing: every index gets the same m_pTmpTexture.
KRenderTexture* EngineTestRenderer::GetTmpRenderTexture(int32_t index) {
    Record("GetTmpRenderTexture", {double(index)});
    return m_pTmpTexture;
}

int EngineTestRenderer::SetSpecularPower(float power) {
    Record("SetSpecularPower", {power});
    return 0;
}

void EngineTestRenderer::SetShowWire(uint32_t show) {
    m_bShowWire = show;
    Record("SetShowWire", {double(show)});
}

void EngineTestRenderer::SetShowWhite(uint32_t show) {
    m_bShowWhite = show;
    Record("SetShowWhite", {double(show)});
}

void EngineTestRenderer::SetMultiSample(uint32_t level) { Record("SetMultiSample", {double(level)}); }

void EngineTestRenderer::SetMaterialShift(float u, float v, uint32_t stage, uint32_t compose) {
    Record("SetMaterialShift", {u, v, double(stage), double(compose)});
}

void EngineTestRenderer::SetMaterialRotate(float pitch, float yaw, float roll, float centerU, float centerV,
                                           uint32_t stage) {
    Record("SetMaterialRotate", {pitch, yaw, roll, centerU, centerV, double(stage)});
}

void EngineTestRenderer::SetMaterialScale(float uScale, float vScale, float wScale, float factor, uint32_t stage) {
    Record("SetMaterialScale", {uScale, vScale, wScale, factor, double(stage)});
}

// The call is recorded even when m_nSetEffectResult reports a failure, so a test can see attempts
// as well as successes. AppendEffect works the same way with its own result.
int EngineTestRenderer::SetCurrentEffect(const KBasicString& name) {
    Record("SetCurrentEffect", {}, std::u16string(name.View()));
    return m_nSetEffectResult;
}

int EngineTestRenderer::AppendEffect(const KBasicString& name) {
    Record("AppendEffect", {}, std::u16string(name.View()));
    return m_nAppendEffectResult;
}

void EngineTestRenderer::ClearAppendEffect() { Record("ClearAppendEffect", {}); }

// Both names share the one text field, joined by a bar: effect "Glow" with parameter "Power" is
// recorded as "Glow|Power".
int EngineTestRenderer::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value) {
    Record("SetEffectArg", {value}, std::u16string(effect.View()) + u"|" + std::u16string(parameter.View()));
    return 0;
}

void EngineTestRenderer::ReloadEffect() { Record("ReloadEffect", {}); }

// The two overloads record under different names but with the same 13 numbers in the same order,
// so the colour is at index 9 and the blend mode at 12 in both.
void EngineTestRenderer::DrawTile(KTexture* texture, float srcX, float srcY, float dstX, float dstY, float width,
                                  float height, float scaleX, float scaleY, int32_t rotation, const KColor* color,
                                  int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    Record("DrawTileTexture",
           {srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, double(rotation), Argb(color), double(alphaWrite),
            double(alphaRef), double(blendMode)},
           {}, texture);
}

void EngineTestRenderer::DrawTile(const KBasicString& materialName, float srcX, float srcY, float dstX, float dstY,
                                  float width, float height, float scaleX, float scaleY, int32_t rotation,
                                  const KColor* color, int32_t alphaWrite, uint32_t alphaRef, int32_t blendMode) {
    Record("DrawTileName",
           {srcX, srcY, dstX, dstY, width, height, scaleX, scaleY, double(rotation), Argb(color), double(alphaWrite),
            double(alphaRef), double(blendMode)},
           std::u16string(materialName.View()));
}

// Every UTF-16 unit is equally wide, scaled from size 14: five units at m_fCharWidth 7 and size 28
// give 5 * 7 * 28 / 14 = 70. Null text measures 0, and measuring is not recorded.
float EngineTestRenderer::CalcTextWidth(const char16_t* text, int32_t size, uint32_t) {
    if (!text) return 0.0f;
    return float(std::u16string_view(text).size()) * m_fCharWidth * float(size) / 14.0f;
}

// Must keep the same formula as CalcTextWidth, or text measured by character would disagree with
// text measured whole.
void EngineTestRenderer::GetCharWidth(char16_t, float& width, int32_t size, uint32_t) {
    width = m_fCharWidth * float(size) / 14.0f;
}

void EngineTestRenderer::SetTextColorOutline(const KColor* color) { Record("SetTextColorOutline", {Argb(color)}); }

// Null text is recorded as an empty string, because a std::u16string cannot be built from a null
// pointer; the record therefore does not tell the two apart.
int EngineTestRenderer::DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t effect,
                                 int32_t blend, int32_t size) {
    Record("DrawText", {double(x), double(y), Argb(color), double(effect), double(blend), double(size)},
           text ? std::u16string(text) : std::u16string());
    return 0;
}

int EngineTestRenderer::DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color,
                                 uint32_t outlineColor, int32_t blend, int32_t size) {
    Record("DrawTextOutline", {double(x), double(y), Argb(color), double(outlineColor), double(blend), double(size)},
           text ? std::u16string(text) : std::u16string());
    return 0;
}

// Does no wrapping: the text comes back whole and the line count is m_byResizeLines, whatever the
// width.
void EngineTestRenderer::GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                                              int32_t size) {
    Record("GetResizeTextInWidth", {double(width), double(size)}, text ? std::u16string(text) : std::u16string());
    out = text;
    lines = m_byResizeLines;
}

int EngineTestRenderer::SetTransitionState(uint32_t skip, KMaterial* material, int32_t blendType, uint8_t alpha) {
    Record("SetTransitionState", {double(skip), double(blendType), double(alpha)}, {}, material);
    return 0;
}

// Recorded before the refusal check, so refused calls show up too. Any nonzero m_nStreamResult
// gives -1, not its own value, and a refusal leaves m_LastQuad as it was.
int EngineTestRenderer::SetTransitionStreamBuffer(void* argument, uint32_t skip, KBoardTransition* transition) {
    Record("SetTransitionStreamBuffer", {double(skip)}, {}, transition);
    if (skip || m_nStreamResult != 0) return -1;
    if (transition) transition->FillVertexBuffer(m_LastQuad, argument);
    return 0;
}

int EngineTestRenderer::DrawPrimitiveVB(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    Record("DrawPrimitiveVB", {double(type), double(startVertex), double(primitiveCount)});
    return 0;
}

// Points are appended, never replaced, so the recorded count is needed to split them: calls with 2
// and then 3 points add 5 entries, the second call's starting 2 after the first's.
int EngineTestRenderer::Draw3DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) {
    Record("Draw3DLine", {color ? double(color->ToARGB()) : -1.0, double(type), double(points.Count())});
    for (const KVector3& p : points) m_vecLinePoints.push_back(p);
    return 0;
}

int EngineTestRenderer::Draw2DLine(const KColor* color, const KVector<KVector3>& points, uint32_t type) {
    Record("Draw2DLine", {color ? double(color->ToARGB()) : -1.0, double(type), double(points.Count())});
    for (const KVector3& p : points) m_vec2DLinePoints.push_back(p);
    return 0;
}

// The number order differs from the parameter order: segments sits at index 5, before the axes at
// 6 to 8 and 9 to 11. No points are added to the line lists.
int EngineTestRenderer::Draw3DCircle(const KColor* color, const KVector3& center, float radius, const KVector3& axisU,
                                     const KVector3& axisV, int32_t segments) {
    Record("Draw3DCircle", {color ? double(color->ToARGB()) : -1.0, center.x, center.y, center.z, radius,
                            double(segments), axisU.x, axisU.y, axisU.z, axisV.x, axisV.y, axisV.z});
    return 0;
}

// The width is set first so that any measuring during the notify or the render already uses it,
// and it stays in force afterwards. Earlier records are not cleared here.
void EngineTestRenderer::DrawAfresh(KWindowBase& window, float charWidth) {
    m_fCharWidth = charWidth;
    window.OnDirtyNotify();
    window.RenderWindow(KPoint{}, 0);
}
