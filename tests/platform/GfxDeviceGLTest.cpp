// The OpenGL device under SDL_VIDEODRIVER=offscreen: known geometry with
// known states, checked by reading pixels back at known points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "GfxDevice.h"
#include "GfxGLDeviceFixture.h"
#include "GfxImage.h"
#include "PlatformWindow.h"

using namespace Platform;

namespace {

// Size of the back buffer. Read-back pixels are found at y * kW + x, so Options() has to open the
// window at exactly this width.
constexpr uint32_t kW = 64, kH = 64;

// Pre-transformed vertex: screen x, y, z, 1/w, colour, u, v (format 0x144).
struct TLVertex {
    // The member order is the order the format flags below stand for, and sizeof is passed as the
    // stride, 28 bytes here. Moving a member or adding one without changing the flags would shift
    // what the device reads.
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kTLFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1;

// Untransformed coloured, textured vertex (format 0x142).
struct LVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kLFvf = GfxFvf::XYZ | GfxFvf::Diffuse | GfxFvf::Tex1;

// Untransformed vertex with a normal (format 0x012).
struct NVertex {
    float x, y, z, nx, ny, nz;
};
constexpr uint32_t kNFvf = GfxFvf::XYZ | GfxFvf::Normal;

// Channels of a colour packed as 0xAARRGGBB. The comparisons below work on these 0 to 255 values.
// Alpha needs no mask because shifting an unsigned 32-bit value down by 24 leaves just its top
// byte.
int R(uint32_t c) { return int((c >> 16) & 0xFF); }
int G(uint32_t c) { return int((c >> 8) & 0xFF); }
int B(uint32_t c) { return int(c & 0xFF); }
int A(uint32_t c) { return int(c >> 24); }

::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance, bool alpha = false) {
    // The largest difference of a single channel decides, so the tolerance bounds each channel by
    // itself and errors do not add up. Alpha counts as a difference of 0 unless the caller asks
    // for it, so the alpha stored in the target has no say in a default comparison.
    int d = std::max({std::abs(R(got) - R(want)), std::abs(G(got) - G(want)), std::abs(B(got) - B(want)),
                      alpha ? std::abs(A(got) - A(want)) : 0});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    char buf[128];
    std::snprintf(buf, sizeof(buf), "got %08X, want %08X (tolerance %d)", got, want, tolerance);
    return ::testing::AssertionFailure() << buf;
}

// Base of the drawing tests. A test sets states on m_GL.device, clears with ClearTo(), draws and
// then compares pixels read back. States stay on the device between draws, so a test that changes
// one for a single check has to set it back before the next check.
class GfxDeviceGLTest : public GfxGLDeviceTest {
protected:
    GfxGLDeviceOptions Options() const override {
        GfxGLDeviceOptions o;
        o.width = kW;
        o.height = kH;
        o.title = u"GfxDeviceGLTest";
        return o;
    }
    // Reopens the device with other system options but keeps the size and title from Options(), so
    // the row stride used by Pixel() remains right.
    void Open(const GfxSystemOptions& options) {
        GfxGLDeviceOptions o = Options();
        o.system = options;
        Reopen(o);
    }

    // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    std::vector<uint32_t> ReadBack(GfxSurface* surface = nullptr) {
        std::vector<uint32_t> px = m_GL.ReadBack(surface);
        EXPECT_FALSE(px.empty());
        return px;
    }
    // Reads the whole surface back for one pixel, so a check of many pixels is cheaper on a single
    // ReadBack() result. The row stride is fixed at kW, which rules this helper out for a surface
    // of another width, such as the 16 x 16 target further down.
    uint32_t Pixel(int x, int y) { return ReadBack()[size_t(y) * kW + x]; }

    // Depth is reset to 1.0, the far end, together with the colour, so that depth left by an
    // earlier draw does not hide the next one. A clear without rectangles is limited to the
    // current viewport. A failed ASSERT leaves just this helper; the calling test runs on.
    void ClearTo(GfxColor c) { ASSERT_EQ(m_GL.device->Clear(0, nullptr, GfxClear::Target | GfxClear::ZBuffer, c, 1.0f, 0), GfxResult::Ok); }

    // A screen rectangle in pre-transformed vertices, texture corners (0,0)-(1,1).
    void DrawRect(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.0f) {
        // Strip order is top left, top right, bottom left, bottom right, which makes the first
        // triangle clockwise on screen. Callers pass edges half a pixel low: from -0.5 to 7.5
        // covers pixels 0 to 7 exactly. With the default z of 0 the rectangle lies at the near end
        // of the depth range.
        TLVertex v[4] = {{x0, y0, z, 1, color, 0, 0}, {x1, y0, z, 1, color, 1, 0}, {x0, y1, z, 1, color, 0, 1},
                         {x1, y1, z, 1, color, 1, 1}};
        m_GL.device->SetFVF(kTLFvf);
        ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(TLVertex)), GfxResult::Ok);
    }

    // Fills level 0 from argb, which must hold w * h colours, row by row from the top. Further
    // levels are created but left unfilled, which the mip level test depends on. The caller takes
    // over the returned pointer and holds it in a GfxRef.
    GfxTexture* MakeTexture(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb, uint32_t levels = 1) {
        GfxTexture* t = nullptr;
        EXPECT_EQ(m_GL.device->CreateTexture(w, h, levels, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &t), GfxResult::Ok);
        GfxLockedRect lr;
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
        // Rows are copied one at a time because the locked memory puts them Pitch bytes apart,
        // which need not equal w * 4.
        for (uint32_t y = 0; y < h; ++y) std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, &argb[y * w], w * 4);
        EXPECT_EQ(t->UnlockRect(0), GfxResult::Ok);
        return t;
    }

    // Sets the colour half and the alpha half of a stage together, in the order operation, first
    // argument, second argument, so that neither half is left over from an earlier set-up. With
    // SelectArg1 the second argument has no effect and is a filler.
    void StageOps(uint32_t stage, uint32_t cop, uint32_t c1, uint32_t c2, uint32_t aop, uint32_t a1, uint32_t a2) {
        m_GL.device->SetTextureStageState(stage, GfxStageState::ColorOp, cop);
        m_GL.device->SetTextureStageState(stage, GfxStageState::ColorArg1, c1);
        m_GL.device->SetTextureStageState(stage, GfxStageState::ColorArg2, c2);
        m_GL.device->SetTextureStageState(stage, GfxStageState::AlphaOp, aop);
        m_GL.device->SetTextureStageState(stage, GfxStageState::AlphaArg1, a1);
        m_GL.device->SetTextureStageState(stage, GfxStageState::AlphaArg2, a2);
    }

};

// Left-handed projection for row vectors. Depth zn maps to 0 and zf to 1: with 1 and 100, z = 1
// gives (1.0101 - 1.0101) / 1 = 0 and z = 100 gives (101.01 - 1.01) / 100 = 1.
GfxMatrix PerspectiveLH(float fovY, float aspect, float zn, float zf) {
    float ys = 1.0f / std::tan(fovY / 2), xs = ys / aspect;
    GfxMatrix m;
    m.m[0][0] = xs;
    m.m[1][1] = ys;
    m.m[2][2] = zf / (zf - zn);
    // Copies the eye depth into w, which is what makes the projection a perspective one; the fog
    // test needs that to get fog by eye depth. The last diagonal element is cleared below so that
    // w is the eye depth with no constant added.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zn * zf / (zf - zn);
    m.m[3][3] = 0.0f;
    return m;
}

TEST_F(GfxDeviceGLTest, ClearsViewportAndRectangles) {
    ClearTo(GfxArgb(255, 10, 20, 30));
    EXPECT_TRUE(Near(Pixel(0, 0), GfxArgb(255, 10, 20, 30), 0));
    EXPECT_TRUE(Near(Pixel(63, 63), GfxArgb(255, 10, 20, 30), 0));
    // Left and top belong to the rectangle, right and bottom do not: this one covers columns 8 to
    // 15 and rows 4 to 11. The probes sit on the last pixel inside and the first one outside in
    // both directions.
    GfxRect rc{8, 4, 16, 12};
    ASSERT_EQ(m_GL.device->Clear(1, &rc, GfxClear::Target, GfxArgb(255, 200, 0, 0), 1.0f, 0), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(8, 4), GfxArgb(255, 200, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(15, 11), GfxArgb(255, 200, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(16, 11), GfxArgb(255, 10, 20, 30), 0));
    EXPECT_TRUE(Near(Pixel(15, 12), GfxArgb(255, 10, 20, 30), 0));
    // A viewport limits a whole clear.
    GfxViewport vp{32, 32, 16, 8, 0, 1};
    // The viewport is x, y, width, height, unlike the rectangle above: 32 + 16 and 32 + 8 make
    // pixel (47, 39) the last one cleared and column 48 and row 40 the first ones kept.
    ASSERT_EQ(m_GL.device->SetViewport(vp), GfxResult::Ok);
    ASSERT_EQ(m_GL.device->Clear(0, nullptr, GfxClear::Target, GfxArgb(255, 0, 255, 0), 1.0f, 0), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 0, 255, 0), 0));
    EXPECT_TRUE(Near(Pixel(47, 39), GfxArgb(255, 0, 255, 0), 0));
    EXPECT_TRUE(Near(Pixel(48, 39), GfxArgb(255, 10, 20, 30), 0));
    EXPECT_TRUE(Near(Pixel(47, 40), GfxArgb(255, 10, 20, 30), 0));
}

// Pixel centres lie at whole coordinates under this rule, where OpenGL itself puts them at halves.
// Edges at 3.5 and 11.5 therefore pass midway between centres, so coverage does not hang on how a
// rasteriser treats a centre that falls exactly on an edge.
TEST_F(GfxDeviceGLTest, HalfPixelRuleMapsQuadsAtMinusHalfOntoWholePixels) {
    ClearTo(GfxArgb(255, 0, 0, 0));
    // An 8 x 8 quad whose corners sit half a pixel before pixel 4 and after pixel 11.
    DrawRect(4 - 0.5f, 4 - 0.5f, 12 - 0.5f, 12 - 0.5f, GfxArgb(255, 255, 255, 255));
    auto px = ReadBack();
    int covered = 0;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            bool lit = R(px[y * kW + x]) == 255;
            covered += lit;
            EXPECT_EQ(lit, inside) << "pixel " << x << "," << y;
        }
    EXPECT_EQ(covered, 64);

    // Transformed geometry follows the same rule: edges at x = 15.5 and 47.5 in
    // screen terms (identity matrices) cover pixels 16 to 47.
    auto ndcX = [](float sx) { return sx / float(kW) * 2 - 1; };
    // Inverse of the viewport mapping, with y turned over because clip space points up and screen
    // rows count down. Screen x 15.5 becomes 15.5 / 64 * 2 - 1 = -0.515625, and screen y 15.5
    // becomes +0.515625.
    auto ndcY = [](float sy) { return 1 - sy / float(kH) * 2; };
    LVertex quad[4] = {{ndcX(15.5f), ndcY(15.5f), 0.5f, 0xFF00FF00, 0, 0}, {ndcX(47.5f), ndcY(15.5f), 0.5f, 0xFF00FF00, 0, 0},
                       {ndcX(15.5f), ndcY(47.5f), 0.5f, 0xFF00FF00, 0, 0}, {ndcX(47.5f), ndcY(47.5f), 0.5f, 0xFF00FF00, 0, 0}};
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->SetFVF(kLFvf);
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(LVertex)), GfxResult::Ok);
    px = ReadBack();
    // One row and one column through the quad are enough here. The range 14 to 49 includes two
    // pixels outside at either end, so an edge that is off by one in either direction shows up.
    for (uint32_t i = 14; i < 50; ++i) {
        bool inside = i >= 16 && i < 48;
        EXPECT_EQ(G(px[32 * kW + i]) == 255, inside) << "column " << i;
        EXPECT_EQ(G(px[i * kW + 32]) == 255, inside) << "row " << i;
    }

    // A texture drawn 1:1 that way lands texel on pixel, even with linear filtering.
    std::vector<uint32_t> texels(16);
    // Neighbouring texels differ by 255 in blue along a row and by 64 in red and green along a
    // column, so even a slight shift under linear filtering mixes in more than the tolerance of 1
    // allows.
    for (uint32_t i = 0; i < 16; ++i) texels[i] = GfxArgb(255, i * 16, 255 - i * 16, (i % 2) * 255);
    GfxRef<GfxTexture> tex(MakeTexture(4, 4, texels), false);
    m_GL.device->SetTexture(0, tex.Get());
    m_GL.device->SetSamplerState(0, GfxSamplerState::MagFilter, GfxFilter::Linear);
    m_GL.device->SetSamplerState(0, GfxSamplerState::MinFilter, GfxFilter::Linear);
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    // Pixel 20 samples u = (20 - 19.5) / 4 = 0.125, the centre of the first of four texels. At a
    // texel's centre the linear filter gives its neighbours no weight. Without the half pixel
    // offset, samples would fall between texels.
    DrawRect(20 - 0.5f, 30 - 0.5f, 24 - 0.5f, 34 - 0.5f, GfxArgb(255, 255, 255, 255));
    px = ReadBack();
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(px[(30 + y) * kW + 20 + x], texels[y * 4 + x], 1)) << "texel " << x << "," << y;
}

TEST_F(GfxDeviceGLTest, CullModesFollowScreenWinding) {
    // Clockwise on screen (y grows downwards) and the same triangle reversed.
    TLVertex cw[3] = {{10, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {30, 10, 0, 1, 0xFFFFFFFF, 0, 0}, {10, 30, 0, 1, 0xFFFFFFFF, 0, 0}};
    // Swapping the last two corners reverses the winding and leaves the covered area as it was, so
    // one probe pixel serves both triangles.
    TLVertex ccw[3] = {cw[0], cw[2], cw[1]};
    // The cull mode names the winding that is thrown away: CCW keeps the clockwise triangle, CW
    // keeps the other and None draws both.
    struct Case {
        uint32_t cull;
        bool cwDrawn, ccwDrawn;
    } cases[] = {{GfxCull::CCW, true, false}, {GfxCull::CW, false, true}, {GfxCull::None, true, true}};
    m_GL.device->SetFVF(kTLFvf);
    for (const auto& c : cases) {
        m_GL.device->SetRenderState(GfxRenderState::CullMode, c.cull);
        ClearTo(GfxArgb(255, 0, 0, 0));
        m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, cw, sizeof(TLVertex));
        // Pixel (14, 14) is well inside: its distances from the corner at (10, 10) add up to 8,
        // and the slanted edge is where they add up to 20.
        EXPECT_EQ(R(Pixel(14, 14)) == 255, c.cwDrawn) << "cull " << c.cull;
        ClearTo(GfxArgb(255, 0, 0, 0));
        m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, ccw, sizeof(TLVertex));
        EXPECT_EQ(R(Pixel(14, 14)) == 255, c.ccwDrawn) << "cull " << c.cull;
    }
    // Transformed geometry: with identity matrices y points up, so this
    // bottom-left, top, bottom-right triangle is clockwise on screen.
    m_GL.device->SetRenderState(GfxRenderState::CullMode, GfxCull::CCW);
    // With y pointing up, the apex at 0.5 lands on screen row 16 and the base at -0.5 on row 48.
    // The probe at row 36 lies between them, the one at row 8 above the apex.
    LVertex tri[3] = {{-0.5f, -0.5f, 0.5f, 0xFFFF0000, 0, 0}, {0, 0.5f, 0.5f, 0xFFFF0000, 0, 0}, {0.5f, -0.5f, 0.5f, 0xFFFF0000, 0, 0}};
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->SetFVF(kLFvf);
    m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, tri, sizeof(LVertex));
    EXPECT_TRUE(Near(Pixel(32, 36), GfxArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(32, 8), GfxArgb(255, 0, 0, 0), 0));  // the apex is at the top
    // The same triangle in the opposite order is now counter-clockwise on screen and has to vanish
    // under the cull mode that drew it before.
    std::swap(tri[1], tri[2]);
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, tri, sizeof(LVertex));
    EXPECT_TRUE(Near(Pixel(32, 36), GfxArgb(255, 0, 0, 0), 0));
}

// Each stage operation on a texel, the vertex colour and the texture factor,
// against the arithmetic of the fixed-function stages.
TEST_F(GfxDeviceGLTest, StageOperationsCombineTextureDiffuseAndFactor) {
    const uint32_t texel = GfxArgb(96, 200, 100, 40), diffuse = GfxArgb(160, 128, 64, 192), factor = GfxArgb(64, 20, 40, 80);
    GfxRef<GfxTexture> tex(MakeTexture(1, 1, {texel}), false);
    m_GL.device->SetTexture(0, tex.Get());
    m_GL.device->SetRenderState(GfxRenderState::TextureFactor, factor);
    // Channel i as a fraction: i = 0 shifts by 16 for red, 1 by 8 for green and 2 by 0 for blue.
    auto ch = [](uint32_t c, int i) { return float((c >> (16 - 8 * i)) & 0xFF) / 255.0f; };  // r, g, b
    auto al = [](uint32_t c) { return float(c >> 24) / 255.0f; };
    // The stage clamps its result to 0..1, so the expected value must too. Modulate4x on red gives
    // 4 * 0.784 * 0.502 = 1.57, which becomes 1, and Subtract on blue gives 40 - 192, which
    // becomes 0.
    auto sat = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
    // The formula gets one channel of texel and vertex colour (t, d) plus the alphas of texel,
    // vertex colour and factor (ta, da, fa). In stage 0 the current colour is still the vertex
    // colour, which is why BlendCurrentAlpha is expected to give the same result as
    // BlendDiffuseAlpha.
    struct Case {
        const char* name;
        uint32_t op, arg1, arg2;
        float (*f)(float t, float d, float ta, float da, float fa);
    } cases[] = {
        {"SelectArg1", GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, [](float t, float, float, float, float) { return t; }},
        {"Modulate", GfxTop::Modulate, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return t * d; }},
        {"Modulate2x", GfxTop::Modulate2x, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return 2 * t * d; }},
        {"Modulate4x", GfxTop::Modulate4x, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return 4 * t * d; }},
        {"Add", GfxTop::Add, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return t + d; }},
        {"AddSigned", GfxTop::AddSigned, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return t + d - 0.5f; }},
        {"AddSigned2x", GfxTop::AddSigned2x, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return 2 * (t + d - 0.5f); }},
        {"Subtract", GfxTop::Subtract, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float) { return t - d; }},
        {"BlendTextureAlpha", GfxTop::BlendTextureAlpha, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float ta, float, float) { return t * ta + d * (1 - ta); }},
        {"BlendDiffuseAlpha", GfxTop::BlendDiffuseAlpha, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float da, float) { return t * da + d * (1 - da); }},
        {"BlendFactorAlpha", GfxTop::BlendFactorAlpha, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float, float fa) { return t * fa + d * (1 - fa); }},
        {"BlendCurrentAlpha", GfxTop::BlendCurrentAlpha, GfxTa::Texture, GfxTa::Diffuse, [](float t, float d, float, float da, float) { return t * da + d * (1 - da); }},
    };
    for (const auto& c : cases) {
        StageOps(0, c.op, c.arg1, c.arg2, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
        ClearTo(GfxArgb(255, 0, 0, 0));
        DrawRect(-0.5f, -0.5f, 7.5f, 7.5f, diffuse);
        uint32_t got = Pixel(3, 3);
        // The expected colour is computed in floating point and rounded once at the end. For
        // Modulate, red is 200 * 128 / 255 = 100.4, thus 100. The tolerance of 2 below leaves room
        // for the rounding of the graphics driver.
        uint32_t want = GfxArgb(255, uint32_t(std::lround(sat(c.f(ch(texel, 0), ch(diffuse, 0), al(texel), al(diffuse), al(factor))) * 255)),
                                uint32_t(std::lround(sat(c.f(ch(texel, 1), ch(diffuse, 1), al(texel), al(diffuse), al(factor))) * 255)),
                                uint32_t(std::lround(sat(c.f(ch(texel, 2), ch(diffuse, 2), al(texel), al(diffuse), al(factor))) * 255)));
        EXPECT_TRUE(Near(got, want, 2)) << c.name;
    }
    // Dot product: 4 * ((t - 0.5) . (f - 0.5)) in every channel.
    StageOps(0, GfxTop::DotProduct3, GfxTa::Texture, GfxTa::TFactor, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    ClearTo(GfxArgb(255, 0, 0, 0));
    DrawRect(-0.5f, -0.5f, 7.5f, 7.5f, diffuse);
    // Subtracting one half turns a 0..1 colour into a signed vector component, and the factor 4
    // makes up for both vectors being at half scale. The one clamped sum goes to red, green and
    // blue alike.
    float dot = 0;
    for (int i = 0; i < 3; ++i) dot += (ch(texel, i) - 0.5f) * (ch(factor, i) - 0.5f);
    uint32_t d3 = uint32_t(std::lround(sat(4 * dot) * 255));
    EXPECT_TRUE(Near(Pixel(3, 3), GfxArgb(255, d3, d3, d3), 2));

    // Two stages: the texture modulated by the vertex colour, then the factor added.
    StageOps(0, GfxTop::Modulate, GfxTa::Texture, GfxTa::Diffuse, GfxTop::Modulate, GfxTa::Texture, GfxTa::Diffuse);
    // Stage 1 reads the output of stage 0 as Current. Red is 200 * 128 / 255 + 20 = 120, green 100
    // * 64 / 255 + 40 = 65 and blue 40 * 192 / 255 + 80 = 110.
    StageOps(1, GfxTop::Add, GfxTa::Current, GfxTa::TFactor, GfxTop::SelectArg1, GfxTa::Current, GfxTa::TFactor);
    ClearTo(GfxArgb(255, 0, 0, 0));
    DrawRect(-0.5f, -0.5f, 7.5f, 7.5f, diffuse);
    uint32_t want = GfxArgb(255, uint32_t(std::lround(sat(ch(texel, 0) * ch(diffuse, 0) + ch(factor, 0)) * 255)),
                            uint32_t(std::lround(sat(ch(texel, 1) * ch(diffuse, 1) + ch(factor, 1)) * 255)),
                            uint32_t(std::lround(sat(ch(texel, 2) * ch(diffuse, 2) + ch(factor, 2)) * 255)));
    EXPECT_TRUE(Near(Pixel(3, 3), want, 2));
}

TEST_F(GfxDeviceGLTest, AlphaTestDiscardsAtOrBelowTheReference) {
    // Both texels are red and differ in alpha alone, 100 on the left and 200 on the right. Over
    // the blue background, the red channel tells whether a pixel was drawn or discarded.
    GfxRef<GfxTexture> tex(MakeTexture(2, 1, {GfxArgb(100, 255, 0, 0), GfxArgb(200, 255, 0, 0)}), false);
    m_GL.device->SetTexture(0, tex.Get());
    // The alpha test looks at the alpha that leaves the stages, so the alpha half must select the
    // texture; the vertex alpha of 255 would pass with each reference used here.
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    m_GL.device->SetRenderState(GfxRenderState::AlphaTestEnable, 1);
    m_GL.device->SetRenderState(GfxRenderState::AlphaFunc, GfxCmp::Greater);
    // The comparison is strict. Reference 99 keeps alpha 100, but reference 100 discards it, and
    // reference 200 discards both texels.
    struct Case {
        uint32_t ref;
        bool left, right;
    } cases[] = {{150, false, true}, {99, true, true}, {100, false, true}, {200, false, false}};
    for (const auto& c : cases) {
        m_GL.device->SetRenderState(GfxRenderState::AlphaRef, c.ref);
        ClearTo(GfxArgb(255, 0, 0, 255));
        // Sixteen pixels for two texels: columns 0 to 7 show the left texel and 8 to 15 the right
        // one, so the probes at 2 and 13 stay clear of the seam.
        DrawRect(-0.5f, -0.5f, 15.5f, 7.5f, 0xFFFFFFFF);
        EXPECT_EQ(R(Pixel(2, 2)) == 255, c.left) << "reference " << c.ref;
        EXPECT_EQ(R(Pixel(13, 2)) == 255, c.right) << "reference " << c.ref;
    }
}

TEST_F(GfxDeviceGLTest, BlendFactorsMixWithTheTarget) {
    // Source is red with alpha 128, target is blue. SrcAlpha gives red 255 * 128 / 255 = 128 and
    // leaves blue 255 * 127 / 255 = 127. One with One adds up to full red and blue. The last two
    // rows multiply red by blue, which share no channel, so black remains.
    struct Case {
        uint32_t src, dst;
        uint32_t want;
    } cases[] = {
        {GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha, GfxArgb(255, 128, 0, 127)},
        {GfxBlend::One, GfxBlend::One, GfxArgb(255, 255, 0, 255)},
        {GfxBlend::Zero, GfxBlend::SrcColor, GfxArgb(255, 0, 0, 0)},
        {GfxBlend::DestColor, GfxBlend::Zero, GfxArgb(255, 0, 0, 0)},
    };
    m_GL.device->SetRenderState(GfxRenderState::AlphaBlendEnable, 1);
    // No texture takes part: the vertex colour supplies the colour and also the alpha that
    // SrcAlpha blends with.
    StageOps(0, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    for (const auto& c : cases) {
        m_GL.device->SetRenderState(GfxRenderState::SrcBlend, c.src);
        m_GL.device->SetRenderState(GfxRenderState::DestBlend, c.dst);
        ClearTo(GfxArgb(255, 0, 0, 255));
        DrawRect(-0.5f, -0.5f, 7.5f, 7.5f, GfxArgb(128, 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(3, 3), c.want, 2)) << c.src << "/" << c.dst;
    }
}

TEST_F(GfxDeviceGLTest, LinearFogByEyeDepthAndByDeviceDepth) {
    StageOps(0, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    m_GL.device->SetRenderState(GfxRenderState::FogEnable, 1);
    m_GL.device->SetRenderState(GfxRenderState::FogTableMode, GfxFog::Linear);
    m_GL.device->SetRenderState(GfxRenderState::FogVertexMode, GfxFog::Linear);
    m_GL.device->SetRenderState(GfxRenderState::FogColor, GfxArgb(0, 0, 0, 255));
    // Depth testing is turned off so that the resulting colour depends on fog alone.
    m_GL.device->SetRenderState(GfxRenderState::ZEnable, 0);
    // Perspective: fog by eye depth, a quad 10 units away with fog from 0 to 20.
    m_GL.device->SetTransform(GfxTransform::Projection, PerspectiveLH(1.0f, 1.0f, 1.0f, 100.0f));
    // Render states are 32-bit integers, so a float is handed over as its bit pattern; passing the
    // number itself would convert it to an integer. The fog factor is (end - depth) / (end -
    // start) = (20 - 10) / 20 = 0.5, an even mix of red and the blue fog colour.
    m_GL.device->SetRenderState(GfxRenderState::FogStart, GfxFloatBits(0.0f));
    m_GL.device->SetRenderState(GfxRenderState::FogEnd, GfxFloatBits(20.0f));
    LVertex quad[4] = {{-5, 5, 10, 0xFFFF0000, 0, 0}, {5, 5, 10, 0xFFFF0000, 0, 0}, {-5, -5, 10, 0xFFFF0000, 0, 0}, {5, -5, 10, 0xFFFF0000, 0, 0}};
    m_GL.device->SetFVF(kLFvf);
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(LVertex)), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 128, 0, 128), 2));
    // Affine projection: fog by device depth 0..1; z 0.75 with fog from 0.5 to 1.
    m_GL.device->SetTransform(GfxTransform::Projection, GfxMatrix::Identity());
    m_GL.device->SetRenderState(GfxRenderState::FogStart, GfxFloatBits(0.5f));
    m_GL.device->SetRenderState(GfxRenderState::FogEnd, GfxFloatBits(1.0f));
    // Without perspective, x and y are clip coordinates already, so the corners shrink from 5 to 1
    // to fill the viewport. Depth 0.75 gives (1 - 0.75) / (1 - 0.5) = 0.5, the same mix as before
    // although the distance is measured on another scale.
    for (auto& v : quad) {
        v.x /= 5;
        v.y /= 5;
        v.z = 0.75f;
    }
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(LVertex)), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 128, 0, 128), 2));
}

TEST_F(GfxDeviceGLTest, DirectionalPointAndAmbientLight) {
    StageOps(0, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    m_GL.device->SetRenderState(GfxRenderState::Lighting, 1);
    GfxMaterial mat;
    // Three different diffuse values show that light and material are multiplied per channel: 0.8
    // * 1, 0.8 * 0.5 and 0.8 * 0.25 times 255 give 204, 102 and 51. The ambient part is white, so
    // that global ambient light comes through unchanged.
    mat.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    mat.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m_GL.device->SetMaterial(mat);
    GfxLight sun;
    sun.Type = GfxLightType::Directional;
    sun.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    sun.Direction = {0, 0, 1};  // into the screen, onto a face that looks at the viewer
    ASSERT_EQ(m_GL.device->SetLight(0, sun), GfxResult::Ok);
    m_GL.device->LightEnable(0, true);
    // A ninth light is refused and changes nothing.
    EXPECT_EQ(m_GL.device->SetLight(8, sun), GfxResult::InvalidCall);
    EXPECT_EQ(m_GL.device->LightEnable(8, true), GfxResult::InvalidCall);
    // The normals point at the viewer and the light travels the opposite way, so the cosine
    // between the normal and the direction to the light is 1 and the sun counts in full.
    NVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
    m_GL.device->SetFVF(kNFvf);
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(NVertex)), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 204, 102, 51), 2));
    // Global ambient adds to it; a face turned away gets only the ambient.
    m_GL.device->SetRenderState(GfxRenderState::Ambient, GfxArgb(255, 40, 40, 40));
    // Turning the normals round makes that cosine -1, which counts as no light. What stays is the
    // ambient 40 times the material's ambient of 1.
    for (auto& v : quad) v.nz = 1;
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(NVertex));
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 40, 40, 40), 2));
    // A point light beyond its range adds nothing; within range with constant attenuation it lights fully.
    m_GL.device->LightEnable(0, false);
    // The sun is off by now; removing the ambient light as well leaves the lamp as the sole
    // source, so black means that it adds nothing.
    m_GL.device->SetRenderState(GfxRenderState::Ambient, 0);
    for (auto& v : quad) v.nz = -1;
    GfxLight lamp;
    lamp.Type = GfxLightType::Point;
    lamp.Diffuse = {1, 1, 1, 1};
    // The lamp stands 2.5 in front of the quad's centre and sqrt(1 + 1 + 6.25) = 2.87 from its
    // corners. Both distances are beyond the range of 1 and within the later range of 100.
    lamp.Position = {0, 0, -2};
    lamp.Range = 1.0f;
    // With a constant attenuation of 1 the light is divided by 1 at each distance, so the angle
    // alone dims it: 2.5 / 2.87 * 255 is about 222 for red.
    lamp.Attenuation0 = 1.0f;
    m_GL.device->SetLight(3, lamp);
    m_GL.device->LightEnable(3, true);
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(NVertex));
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 0, 0, 0), 1));
    lamp.Range = 100.0f;
    // The lamp's new range has to be given to the device again with SetLight; slot 3 stays enabled
    // from before.
    m_GL.device->SetLight(3, lamp);
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(NVertex));
    // Lit per vertex: each corner sees the lamp at cos = 2.5 / sqrt(8.25).
    EXPECT_TRUE(Near(Pixel(32, 32), GfxArgb(255, 222, 111, 55), 2));
}

// One DXT1 block: rows of colour 0 (red), colour 1 (blue), 2/3 red + 1/3 blue,
// 1/3 red + 2/3 blue.
std::vector<uint8_t> Dxt1Block() { return {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF}; }

// Runs its tests once with the driver's own handling of the compressed format and once with
// decoding forced onto the CPU. SetUp() replaces the inherited one and opens the device through
// Open(), so the option is in place before a test creates its texture.
class GfxDeviceGLS3tcTest : public GfxDeviceGLTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GfxSystemOptions o;
        o.forceCpuS3tc = GetParam();
        Open(o);
    }
};

TEST_P(GfxDeviceGLS3tcTest, Dxt1TexelsSampleAsDecoded) {
    GfxTexture* raw = nullptr;
    ASSERT_EQ(m_GL.device->CreateTexture(4, 4, 1, 0, GfxFormat::DXT1, GfxPool::Managed, &raw), GfxResult::Ok);
    GfxRef<GfxTexture> tex(raw, false);
    GfxLockedRect lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
    // The pitch of a compressed level counts a row of 4 x 4 blocks, not a row of texels. One DXT1
    // block is 8 bytes.
    EXPECT_EQ(lr.Pitch, 8);
    auto block = Dxt1Block();
    std::memcpy(lr.pBits, block.data(), block.size());
    ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
    m_GL.device->SetTexture(0, tex.Get());
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    // Cleared to green, a channel that is 0 in the four expected rows, so a pixel that was not
    // drawn cannot pass for a decoded one.
    ClearTo(GfxArgb(255, 0, 255, 0));
    DrawRect(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    // The mixed rows are thirds of 255, 170 and 85. Decoders round these differently, hence the
    // tolerance of 3.
    const uint32_t rows[4] = {GfxArgb(255, 255, 0, 0), GfxArgb(255, 0, 0, 255), GfxArgb(255, 170, 0, 85), GfxArgb(255, 85, 0, 170)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(Pixel(x, y), rows[y], 3)) << x << "," << y;
}
// The values are those of forceCpuS3tc. gtest applies them to the tests of this suite defined
// further down as well, so a new TEST_P needs no second instantiation.
INSTANTIATE_TEST_SUITE_P(NativeAndCpu, GfxDeviceGLS3tcTest, ::testing::Values(false, true));

// A whole level of a managed texture stored as given lives on the device
// alone after its upload; the next lock reads the same bytes back (the
// stored alpha of an opaque format too), and what is written then is drawn.
TEST_P(GfxDeviceGLS3tcTest, ManagedLevelsUploadedWholeAreReadBackOnTheNextLock) {
    const bool cpuDecoded = GetParam();
    // keepsCopy says whether the bytes remain in system memory after the upload. It is false where
    // the device holds exactly the bytes that were written and can give them back on demand.
    struct Case {
        GfxFormat format;
        uint32_t usage;
        GfxPool pool;
        bool keepsCopy;
    } cases[] = {
        {GfxFormat::A8R8G8B8, 0, GfxPool::Managed, false},
        {GfxFormat::X8R8G8B8, 0, GfxPool::Managed, false},
        // Decoded here, the device holds other bytes; native, it keeps the
        // blocks (when the driver has no such format, it is decoded here).
        {GfxFormat::DXT1, 0, GfxPool::Managed, cpuDecoded},
        {GfxFormat::A8R8G8B8, GfxUsage::Dynamic, GfxPool::Managed, true},
        {GfxFormat::A8R8G8B8, 0, GfxPool::SystemMem, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << uint32_t(c.format) << " usage " << c.usage << " pool "
                                          << uint32_t(c.pool));
        GfxTexture* raw = nullptr;
        ASSERT_EQ(m_GL.device->CreateTexture(4, 4, 1, c.usage, c.format, c.pool, &raw), GfxResult::Ok);
        GfxRef<GfxTexture> tex(raw, false);
        std::vector<uint8_t> bytes;
        if (c.format == GfxFormat::DXT1) {
            bytes = Dxt1Block();
        } else {
            for (int i = 0; i < 16; ++i) {
                // Sixteen different texels whose alpha runs from 0 to 135. None is opaque, so a
                // format that ignores alpha when drawing would be caught if it returned 255 in
                // place of the stored byte.
                const uint32_t v = GfxArgb(uint8_t(i * 9), uint8_t(200 - i), uint8_t(i * 13), uint8_t(i * 5));
                const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
                bytes.insert(bytes.end(), p, p + 4);
            }
        }
        GfxLockedRect lr;
        ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
        // One copy for the whole level works because the rows have no gap between them: 4 texels
        // of 4 bytes make a pitch of 16, and the DXT1 level is a single block.
        std::memcpy(lr.pBits, bytes.data(), bytes.size());
        ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
        // The native DXT1 case is left out because its outcome depends on the driver: with the
        // format the level lives on the device, without it a copy is kept. The check that follows
        // holds either way, since LevelData() is empty exactly when the level is on the device
        // alone.
        if (c.keepsCopy || c.format != GfxFormat::DXT1) EXPECT_EQ(tex->IsLevelOnDeviceOnly(0, 0), !c.keepsCopy);
        EXPECT_EQ(tex->LevelData(0, 0).empty(), tex->IsLevelOnDeviceOnly(0, 0));

        // For a level on the device alone, this lock has to fetch the bytes back first; for the
        // others it finds the copy still there. Both must show what was written.
        ASSERT_EQ(tex->LockRect(0, &lr, nullptr, GfxLock::ReadOnly), GfxResult::Ok);
        EXPECT_EQ(std::memcmp(lr.pBits, bytes.data(), bytes.size()), 0);
        ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
        EXPECT_FALSE(tex->IsLevelOnDeviceOnly(0, 0));  // a read-only lock uploads nothing: the copy stays
        // The rest writes sixteen 32-bit texels, 64 bytes, where a DXT1 level has 8, and then
        // draws with the texture, which is done here for managed textures alone.
        if (c.format == GfxFormat::DXT1 || c.pool != GfxPool::Managed) continue;

        // Written again after the read back: the new texels are drawn.
        ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
        // One flat colour that differs from the earlier texels, so the draw shows whether the
        // second upload replaced the first.
        for (int i = 0; i < 16; ++i) reinterpret_cast<uint32_t*>(lr.pBits)[i] = GfxArgb(255, 10, 220, 30);
        ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
        m_GL.device->SetTexture(0, tex.Get());
        StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture,
                 GfxTa::Diffuse);
        ClearTo(GfxArgb(255, 0, 0, 0));
        DrawRect(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
        EXPECT_TRUE(Near(Pixel(1, 2), GfxArgb(255, 10, 220, 30), 0));
        // The stage is emptied before tex goes out of scope at the end of this round.
        m_GL.device->SetTexture(0, nullptr);
    }
}

// A part of a level (a glyph cell, say) keeps the system copy: the next
// cell's lock finds the earlier ones without asking the device.
TEST_F(GfxDeviceGLTest, PartialLocksKeepTheSystemCopy) {
    GfxRef<GfxTexture> tex(MakeTexture(4, 4, std::vector<uint32_t>(16, GfxArgb(255, 0, 0, 255))), false);
    // MakeTexture() has locked and unlocked the whole level, so its copy is gone at this point and
    // the partial lock below has to bring it back.
    EXPECT_TRUE(tex->IsLevelOnDeviceOnly(0, 0));
    GfxRect cell{0, 0, 2, 2};
    GfxLockedRect lr;
    ASSERT_EQ(tex->LockRect(0, &lr, &cell, 0), GfxResult::Ok);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(lr.pBits)[0], GfxArgb(255, 0, 0, 255));  // read back first
    reinterpret_cast<uint32_t*>(lr.pBits)[0] = GfxArgb(255, 1, 2, 3);
    ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
    EXPECT_FALSE(tex->IsLevelOnDeviceOnly(0, 0));
    // The copy covers the whole level and not just the locked cell: 4 * 4 texels of 4 bytes are
    // 64. Byte 60 starts the last texel, which lies outside the cell and must still hold the first
    // upload.
    ASSERT_EQ(tex->LevelData(0, 0).size(), 64u);
    uint32_t first = 0, last = 0;
    std::memcpy(&first, tex->LevelData(0, 0).data(), 4);
    std::memcpy(&last, tex->LevelData(0, 0).data() + 60, 4);
    EXPECT_EQ(first, GfxArgb(255, 1, 2, 3));
    EXPECT_EQ(last, GfxArgb(255, 0, 0, 255));
}

TEST_F(GfxDeviceGLTest, OnlyFilledMipLevelsAreSampled) {
    // Three levels, only the top one filled: minified draws still show it.
    GfxRef<GfxTexture> tex(MakeTexture(4, 4, std::vector<uint32_t>(16, GfxArgb(255, 0, 200, 0)), 3), false);
    EXPECT_EQ(tex->GetLevelCount(), 3u);
    // Levels of 4, 2 and 1 texels exist, but MakeTexture() wrote the first alone. Sampling has to
    // stop at the filled ones, or a draw could show a level that holds nothing.
    EXPECT_EQ(tex->FilledLevelCount(), 1u);
    m_GL.device->SetTexture(0, tex.Get());
    m_GL.device->SetSamplerState(0, GfxSamplerState::MinFilter, GfxFilter::Linear);
    m_GL.device->SetSamplerState(0, GfxSamplerState::MipFilter, GfxFilter::Linear);
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    ClearTo(GfxArgb(255, 0, 0, 0));
    // Four texels per pixel call for level log2(4) = 2, one of the unfilled ones, so the green
    // result shows that the choice was held at level 0.
    DrawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);  // 4 x 4 texels onto one pixel
    EXPECT_TRUE(Near(Pixel(0, 0), GfxArgb(255, 0, 200, 0), 1));
}

TEST_F(GfxDeviceGLTest, RenderTargetTextureAndStretchRect) {
    GfxTexture* raw = nullptr;
    ASSERT_EQ(m_GL.device->CreateTexture(16, 16, 1, GfxUsage::RenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, &raw), GfxResult::Ok);
    GfxRef<GfxTexture> rt(raw, false);
    GfxLockedRect lr;
    EXPECT_EQ(rt->LockRect(0, &lr, nullptr, 0), GfxResult::InvalidCall);  // targets live on the device
    // The back buffer is fetched before the target is switched, because it is needed later to
    // switch back and as the source of the stretched copy.
    GfxRef<GfxSurface> rtSurface, backBuffer;
    ASSERT_EQ(rt->GetSurfaceLevel(0, rtSurface.Out()), GfxResult::Ok);
    ASSERT_EQ(m_GL.device->GetRenderTarget(0, backBuffer.Out()), GfxResult::Ok);
    ASSERT_EQ(m_GL.device->SetRenderTarget(0, rtSurface.Get()), GfxResult::Ok);
    GfxViewport vp;
    // Setting a render target also sets the viewport to the size of that target; the 64 pixels of
    // the back buffer do not carry over.
    m_GL.device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 16u);
    ClearTo(GfxArgb(255, 0, 255, 0));
    StageOps(0, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    DrawRect(-0.5f, -0.5f, 7.5f, 15.5f, GfxArgb(255, 255, 0, 0));  // left half red
    // This surface is 16 pixels wide, so its rows are 16 apart and not kW. Column 3 is in the red
    // half, column 12 in the green one.
    auto inTarget = ReadBack(rtSurface.Get());
    EXPECT_TRUE(Near(inTarget[2 * 16 + 3], GfxArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(Near(inTarget[2 * 16 + 12], GfxArgb(255, 0, 255, 0), 0));

    // Back on the back buffer, the target is a texture like any other; its top row is v = 0.
    ASSERT_EQ(m_GL.device->SetRenderTarget(0, backBuffer.Get()), GfxResult::Ok);
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->SetTexture(0, rt.Get());
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    DrawRect(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(3, 2), GfxArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(12, 2), GfxArgb(255, 0, 255, 0), 0));
    m_GL.device->SetTexture(0, nullptr);

    // StretchRect copies a rectangle of the back buffer into the target, scaled.
    ClearTo(GfxArgb(255, 0, 0, 255));
    GfxRect top{0, 0, 64, 32};
    GfxRect clear{0, 32, 64, 64};
    m_GL.device->Clear(1, &clear, GfxClear::Target, GfxArgb(255, 255, 255, 0), 1.0f, 0);
    // Rows 16 to 47 are taken, 32 rows squeezed into 16. The blue rows 16 to 31 end up in rows 0
    // to 7 and the yellow ones in rows 8 to 15, where the probes at rows 3 and 12 look.
    GfxRect src{0, 16, 64, 48};  // half blue, half yellow
    ASSERT_EQ(m_GL.device->StretchRect(backBuffer.Get(), &src, rtSurface.Get(), nullptr, GfxFilter::None), GfxResult::Ok);
    inTarget = ReadBack(rtSurface.Get());
    EXPECT_TRUE(Near(inTarget[3 * 16 + 8], GfxArgb(255, 0, 0, 255), 0));
    EXPECT_TRUE(Near(inTarget[12 * 16 + 8], GfxArgb(255, 255, 255, 0), 0));
    (void)top;
    // Source and destination are the same surface here, and such a copy is refused.
    EXPECT_EQ(m_GL.device->StretchRect(backBuffer.Get(), nullptr, backBuffer.Get(), nullptr, GfxFilter::None), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceGLTest, ScreenshotIsWrittenAsDecodableJpeg) {
    ClearTo(GfxArgb(255, 200, 40, 40));
    GfxRect right{32, 0, 64, 64};
    m_GL.device->Clear(1, &right, GfxClear::Target, GfxArgb(255, 40, 40, 200), 1.0f, 0);
    // The process number in the folder name keeps test binaries that run at the same time from
    // writing to the same file.
    auto folder = std::filesystem::temp_directory_path() / ("korvans_gfx_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    GfxRef<GfxSurface> bb;
    m_GL.device->GetBackBuffer(0, 0, bb.Out());
    ASSERT_EQ(GfxSaveSurfaceToJpeg(*m_GL.device, bb.Get(), folder / "shot.jpg"), GfxResult::Ok);
    GfxImage img;
    std::string error;
    ASSERT_TRUE(GfxLoadImageFile(folder / "shot.jpg", &img, &error)) << error;
    EXPECT_EQ(img.width, kW);
    EXPECT_EQ(img.height, kH);
    // Image bytes are stored blue, green, red, alpha with no gap between rows, so the channels are
    // put back in order before the comparison.
    auto at = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = &img.bgra[(size_t(y) * img.width + x) * 4];
        return GfxArgb(255, p[2], p[1], p[0]);
    };
    // JPEG loses detail, mostly around sharp edges. The probes are 24 pixels away from the colour
    // change at column 32, and a tolerance of 8 covers the rest.
    EXPECT_TRUE(Near(at(8, 8), GfxArgb(255, 200, 40, 40), 8));
    EXPECT_TRUE(Near(at(56, 56), GfxArgb(255, 40, 40, 200), 8));
    // The folder "missing" does not exist; saving must report that and not succeed silently.
    EXPECT_NE(GfxSaveSurfaceToJpeg(*m_GL.device, bb.Get(), folder / "missing" / "shot.jpg"), GfxResult::Ok);
    std::filesystem::remove_all(folder);
}

TEST_F(GfxDeviceGLTest, OcclusionQueryCountsDrawnSamples) {
    GfxQuery* raw = nullptr;
    // Without a place for the result, the call just asks whether this kind of query is available.
    ASSERT_EQ(m_GL.device->CreateQuery(GfxQueryType::Occlusion, nullptr), GfxResult::Ok);
    ASSERT_EQ(m_GL.device->CreateQuery(GfxQueryType::Occlusion, &raw), GfxResult::Ok);
    GfxRef<GfxQuery> q(raw, false);
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(q->Issue(GfxIssue::Begin), GfxResult::Ok);
    DrawRect(-0.5f, -0.5f, 9.5f, 4.5f, 0xFFFFFFFF);
    ASSERT_EQ(q->Issue(GfxIssue::End), GfxResult::Ok);
    uint32_t samples = 0;
    GfxResult r;
    // The result arrives some time after the draw, and False means not yet. Flush sends the
    // waiting commands on, without which the loop could wait for work that was not submitted.
    while ((r = q->GetData(&samples, sizeof(samples), GfxGetData::Flush)) == GfxResult::False) {
    }
    EXPECT_EQ(r, GfxResult::Ok);
    // Edges from -0.5 to 9.5 and 4.5 cover 10 x 5 pixels with one sample each.
    EXPECT_EQ(samples, 50u);
    // Hidden behind nearer depth, nothing counts.
    m_GL.device->SetRenderState(GfxRenderState::ZFunc, GfxCmp::Less);
    DrawRect(-0.5f, -0.5f, 9.5f, 4.5f, 0xFFFFFFFF, 0.2f);
    q->Issue(GfxIssue::Begin);
    // Depth 0.6 lies behind what was drawn at the same place before, so the Less test rejects the
    // whole rectangle. The variable still holds 50 from the first query, so the 0 expected at the
    // end has to come from this one.
    DrawRect(-0.5f, -0.5f, 9.5f, 4.5f, 0xFFFFFFFF, 0.6f);
    q->Issue(GfxIssue::End);
    while (q->GetData(&samples, sizeof(samples), GfxGetData::Flush) == GfxResult::False) {
    }
    EXPECT_EQ(samples, 0u);
}

TEST_F(GfxDeviceGLTest, TextureTransformsAndCameraSpaceCoordinates) {
    // Left texel red, right texel blue.
    GfxRef<GfxTexture> tex(MakeTexture(2, 1, {GfxArgb(255, 255, 0, 0), GfxArgb(255, 0, 0, 255)}), false);
    m_GL.device->SetTexture(0, tex.Get());
    // Wrapping is needed because the shift pushes coordinates beyond 1.
    m_GL.device->SetSamplerState(0, GfxSamplerState::AddressU, GfxAddress::Wrap);
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    // Two coordinates: the third row of the matrix shifts u by a half.
    GfxMatrix shift;
    // With two coordinates the texture matrix acts on (u, v, 1), so the shift sits in the third
    // row. Pixel 4 has u = 4.5 / 32 + 0.5 = 0.64, the blue texel; pixel 28 has 0.89 + 0.5 = 1.39,
    // which wraps to 0.39, the red one.
    shift.m[2][0] = 0.5f;
    m_GL.device->SetTransform(GfxTransform::Texture0, shift);
    m_GL.device->SetTextureStageState(0, GfxStageState::TextureTransformFlags, GfxTtf::Count2);
    ClearTo(GfxArgb(255, 0, 0, 0));
    DrawRect(-0.5f, -0.5f, 31.5f, 7.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(4, 4), GfxArgb(255, 0, 0, 255), 0));
    EXPECT_TRUE(Near(Pixel(28, 4), GfxArgb(255, 255, 0, 0), 0));

    // Camera-space positions with three coordinates: u = (x + 1) / 2 across the screen.
    GfxMatrix toUv;
    // A camera-space position enters as (x, y, z, 1), so here the shift sits in the fourth row.
    // The negative y scale turns upward positions into downward texture rows.
    toUv.m[0][0] = 0.5f;
    toUv.m[1][1] = -0.5f;
    toUv.m[3][0] = 0.5f;
    toUv.m[3][1] = 0.5f;
    m_GL.device->SetTransform(GfxTransform::Texture0, toUv);
    m_GL.device->SetTextureStageState(0, GfxStageState::TextureTransformFlags, GfxTtf::Count3);
    m_GL.device->SetTextureStageState(0, GfxStageState::TexCoordIndex, GfxTci::CameraSpacePosition);
    m_GL.device->SetSamplerState(0, GfxSamplerState::AddressU, GfxAddress::Clamp);
    // The vertices' own coordinates of 9 would clamp to the right, blue texel across the quad. Red
    // on the left therefore shows that the generated coordinates are used.
    LVertex quad[4] = {{-1, 1, 0.5f, 0xFFFFFFFF, 9, 9}, {1, 1, 0.5f, 0xFFFFFFFF, 9, 9}, {-1, -1, 0.5f, 0xFFFFFFFF, 9, 9}, {1, -1, 0.5f, 0xFFFFFFFF, 9, 9}};
    m_GL.device->SetFVF(kLFvf);
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(LVertex)), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(10, 32), GfxArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(54, 32), GfxArgb(255, 0, 0, 255), 0));
}

TEST_F(GfxDeviceGLTest, CubeMapThroughReflectionVectors) {
    GfxCubeTexture* raw = nullptr;
    ASSERT_EQ(m_GL.device->CreateCubeTexture(1, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &raw), GfxResult::Ok);
    GfxRef<GfxCubeTexture> cube(raw, false);
    // One flat colour per face, in the order +X, -X, +Y, -Y, +Z, -Z, so the colour read back names
    // the face that was hit.
    const uint32_t faces[6] = {GfxArgb(255, 255, 0, 0), GfxArgb(255, 0, 255, 0), GfxArgb(255, 0, 0, 255),
                               GfxArgb(255, 255, 255, 0), GfxArgb(255, 0, 255, 255), GfxArgb(255, 255, 0, 255)};
    for (uint32_t f = 0; f < 6; ++f) {
        GfxLockedRect lr;
        ASSERT_EQ(cube->LockRect(f, 0, &lr, nullptr, 0), GfxResult::Ok);
        std::memcpy(lr.pBits, &faces[f], 4);
        ASSERT_EQ(cube->UnlockRect(f, 0), GfxResult::Ok);
    }
    m_GL.device->SetTexture(0, cube.Get());
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    m_GL.device->SetTextureStageState(0, GfxStageState::TexCoordIndex, GfxTci::CameraSpaceReflectionVector);
    // A cube map is looked up by direction, so the three components of the reflection vector have
    // to be passed on.
    m_GL.device->SetTextureStageState(0, GfxStageState::TextureTransformFlags, GfxTtf::Count3);
    // A face looking straight at the viewer reflects the view back: the -Z face.
    NVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
    m_GL.device->SetFVF(kNFvf);
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(NVertex)), GfxResult::Ok);
    EXPECT_TRUE(Near(Pixel(32, 32), faces[5], 0));
}

TEST_F(GfxDeviceGLTest, ClipPlaneWireframeAndDepthBias) {
    StageOps(0, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    LVertex quad[4] = {{-1, 1, 0.5f, 0xFFFF0000, 0, 0}, {1, 1, 0.5f, 0xFFFF0000, 0, 0}, {-1, -1, 0.5f, 0xFFFF0000, 0, 0}, {1, -1, 0.5f, 0xFFFF0000, 0, 0}};
    m_GL.device->SetFVF(kLFvf);
    // World-space plane x >= 0.
    const float plane[4] = {1, 0, 0, 0};
    ASSERT_EQ(m_GL.device->SetClipPlane(0, plane), GfxResult::Ok);
    // The state is a bit mask: bit 0, value 1, switches on plane 0.
    m_GL.device->SetRenderState(GfxRenderState::ClipPlaneEnable, 1);
    ClearTo(GfxArgb(255, 0, 0, 0));
    m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, quad, sizeof(LVertex));
    EXPECT_TRUE(Near(Pixel(16, 32), GfxArgb(255, 0, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(48, 32), GfxArgb(255, 255, 0, 0), 0));
    m_GL.device->SetRenderState(GfxRenderState::ClipPlaneEnable, 0);

    // Wire frame: edges only.
    m_GL.device->SetRenderState(GfxRenderState::FillMode, GfxFill::Wireframe);
    ClearTo(GfxArgb(255, 0, 0, 0));
    DrawRect(9.5f, 9.5f, 40.5f, 40.5f, GfxArgb(255, 0, 255, 0));
    // Wire frame also draws the diagonal shared by the two triangles. In column 25 it passes
    // through row 25, so row 15 is clear of it and of the outline.
    EXPECT_TRUE(Near(Pixel(25, 15), GfxArgb(255, 0, 0, 0), 0));
    auto px = ReadBack();
    int edge = 0;
    // The top edge lies at 9.5, midway between two rows, and drivers differ in where such a line
    // lands. One lit pixel among rows 8 to 12 is enough.
    for (int y = 8; y < 13; ++y) edge += G(px[y * kW + 25]) == 255;
    EXPECT_GE(edge, 1);
    m_GL.device->SetRenderState(GfxRenderState::FillMode, GfxFill::Solid);

    // Depth bias pulls a coplanar quad in front under a strict depth test.
    m_GL.device->SetRenderState(GfxRenderState::ZFunc, GfxCmp::Less);
    ClearTo(GfxArgb(255, 0, 0, 0));
    DrawRect(-0.5f, -0.5f, 15.5f, 15.5f, GfxArgb(255, 255, 0, 0), 0.5f);
    // The same depth is not less than itself, so the green quad fails the strict test and the red
    // one stays.
    DrawRect(-0.5f, -0.5f, 15.5f, 15.5f, GfxArgb(255, 0, 255, 0), 0.5f);
    EXPECT_TRUE(Near(Pixel(8, 8), GfxArgb(255, 255, 0, 0), 0));
    // A bias of -0.001 moves the depth from 0.5 to 0.499, which passes. Like the fog limits, it is
    // handed over as the bits of a float.
    m_GL.device->SetRenderState(GfxRenderState::DepthBias, GfxFloatBits(-0.001f));
    DrawRect(-0.5f, -0.5f, 15.5f, 15.5f, GfxArgb(255, 0, 255, 0), 0.5f);
    EXPECT_TRUE(Near(Pixel(8, 8), GfxArgb(255, 0, 255, 0), 0));
}

TEST_F(GfxDeviceGLTest, ScaledPointSpritesCarryTheirTexture) {
    // Top texel red, bottom texel blue.
    GfxRef<GfxTexture> tex(MakeTexture(1, 2, {GfxArgb(255, 255, 0, 0), GfxArgb(255, 0, 0, 255)}), false);
    m_GL.device->SetTexture(0, tex.Get());
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    m_GL.device->SetRenderState(GfxRenderState::PointSpriteEnable, 1);
    m_GL.device->SetRenderState(GfxRenderState::PointScaleEnable, 1);
    // On screen the size is height * size / sqrt(A + B * d + C * d * d). With A = 0, C = 1, B left
    // at its default and the point at distance 1, that is 64 * 0.25 / 1 = 16 pixels.
    m_GL.device->SetRenderState(GfxRenderState::PointSize, GfxFloatBits(0.25f));  // a quarter of the viewport height at distance 1
    m_GL.device->SetRenderState(GfxRenderState::PointScaleA, GfxFloatBits(0.0f));
    m_GL.device->SetRenderState(GfxRenderState::PointScaleC, GfxFloatBits(1.0f));
    LVertex point{0, 0, 1, 0xFFFFFFFF, 0, 0};
    m_GL.device->SetFVF(kLFvf);
    ClearTo(GfxArgb(255, 0, 0, 0));
    ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::PointList, 1, &point, sizeof(point)), GfxResult::Ok);
    auto px = ReadBack();
    int wide = 0;
    // Alpha is masked off, since the black background has an alpha of its own and would otherwise
    // count as drawn.
    for (uint32_t x = 0; x < kW; ++x) wide += (px[29 * kW + x] & 0xFFFFFF) != 0;
    EXPECT_EQ(wide, 16);
    // The sprite reaches 8 pixels up and down from the middle of the screen. Row 26 is in its
    // upper half and row 37 in its lower half, so red above blue shows that the texture stands
    // upright.
    EXPECT_TRUE(Near(px[26 * kW + 32], GfxArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(Near(px[37 * kW + 32], GfxArgb(255, 0, 0, 255), 0));
}

TEST_F(GfxDeviceGLTest, TwoStreamDeclarationAndIndexedDrawWithBaseVertex) {
    // Position and colour come from separate buffers: four floats from stream 0 and a packed
    // colour from stream 1. The strides of 16 and 4 bytes set below must match these element
    // sizes, and the end marker closes the list.
    const GfxVertexElement elements[] = {
        {0, 0, GfxDeclType::Float4, 0, GfxDeclUsage::PositionT, 0},
        {1, 0, GfxDeclType::Color, 0, GfxDeclUsage::Color, 0},
        GfxDeclEnd(),
    };
    GfxRef<GfxVertexDeclaration> decl;
    ASSERT_EQ(m_GL.device->CreateVertexDeclaration(elements, decl.Out()), GfxResult::Ok);
    // Two unused vertices first: the base vertex skips them.
    const float pos[6][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {3.5f, 3.5f, 0, 1}, {11.5f, 3.5f, 0, 1}, {3.5f, 11.5f, 0, 1}, {11.5f, 11.5f, 0, 1}};
    // The two leading vertices are black with zero alpha, so a draw that ignored the base vertex
    // would not light the expected 64 pixels.
    const uint32_t colors[6] = {0, 0, GfxArgb(255, 255, 0, 0), GfxArgb(255, 255, 0, 0), GfxArgb(255, 255, 0, 0), GfxArgb(255, 255, 0, 0)};
    // The indices count from the base vertex: with base 2, the values 0 to 3 stand for vertices 2
    // to 5.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    GfxRef<GfxVertexBuffer> vb0, vb1;
    GfxRef<GfxIndexBuffer> ib;
    ASSERT_EQ(m_GL.device->CreateVertexBuffer(sizeof(pos), GfxUsage::WriteOnly, 0, GfxPool::Managed, vb0.Out()), GfxResult::Ok);
    ASSERT_EQ(m_GL.device->CreateVertexBuffer(sizeof(colors), GfxUsage::WriteOnly | GfxUsage::Dynamic, 0, GfxPool::Default, vb1.Out()), GfxResult::Ok);
    ASSERT_EQ(m_GL.device->CreateIndexBuffer(sizeof(indices), GfxUsage::WriteOnly, GfxFormat::Index16, GfxPool::Managed, ib.Out()), GfxResult::Ok);
    void* p = nullptr;
    // Offset and size of 0 lock the whole buffer.
    vb0->Lock(0, 0, &p, 0);
    std::memcpy(p, pos, sizeof(pos));
    vb0->Unlock();
    // Discard drops the old contents of the dynamic buffer, so the entire buffer has to be written
    // again, as happens here.
    vb1->Lock(0, 0, &p, GfxLock::Discard);
    std::memcpy(p, colors, sizeof(colors));
    vb1->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    m_GL.device->SetVertexDeclaration(decl.Get());
    m_GL.device->SetStreamSource(0, vb0.Get(), 0, 16);
    m_GL.device->SetStreamSource(1, vb1.Get(), 0, 4);
    m_GL.device->SetIndices(ib.Get());
    StageOps(0, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current, GfxTop::SelectArg1, GfxTa::Diffuse, GfxTa::Current);
    ClearTo(GfxArgb(255, 0, 0, 0));
    // The arguments after the type are base vertex 2, lowest index 0, 4 vertices, first index 0
    // and 2 triangles. The quad from 3.5 to 11.5 covers 8 x 8 = 64 pixels.
    ASSERT_EQ(m_GL.device->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 2, 0, 4, 0, 2), GfxResult::Ok);
    auto px = ReadBack();
    int lit = 0;
    for (auto c : px) lit += R(c) == 255;
    EXPECT_EQ(lit, 64);
    EXPECT_TRUE(Near(px[4 * kW + 4], GfxArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(Near(px[11 * kW + 11], GfxArgb(255, 255, 0, 0), 0));
    // Indices that reach past the vertices are refused, not drawn.
    EXPECT_EQ(m_GL.device->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 4, 0, 4, 0, 2), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceGLTest, GammaRampReachesTheWindowAndPresentShowsTheFrame) {
    GfxGammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // Each channel gets its own curve, so swapped channels would show in the comparisons.
        ramp.red[i] = uint16_t(i * 128);
        ramp.green[i] = uint16_t(i * 100);
        ramp.blue[i] = uint16_t(65535 - i);
    }
    ASSERT_EQ(m_GL.device->SetGammaRamp(0, 0, ramp), GfxResult::Ok);
    ASSERT_TRUE(m_GL.window->HasGammaRamp());
    EXPECT_EQ(std::memcmp(&m_GL.window->LastGammaRamp(), &ramp, sizeof(ramp)), 0);
    GfxGammaRamp back;
    m_GL.device->GetGammaRamp(0, &back);
    EXPECT_EQ(std::memcmp(&back, &ramp, sizeof(ramp)), 0);
    ClearTo(GfxArgb(255, 1, 2, 3));
    EXPECT_EQ(m_GL.device->BeginScene(), GfxResult::Ok);
    EXPECT_EQ(m_GL.device->EndScene(), GfxResult::Ok);
    EXPECT_EQ(m_GL.device->Present(), GfxResult::Ok);
    // After the injected loss, Present() and the first poll report the device as lost, and the
    // second poll reports that it can now be reset. The order of these calls matters, because
    // polling moves the state on.
    m_GL.device->InjectDeviceLost(1);
    EXPECT_EQ(m_GL.device->Present(), GfxResult::DeviceLost);
    EXPECT_EQ(m_GL.device->TestCooperativeLevel(), GfxResult::DeviceLost);
    EXPECT_EQ(m_GL.device->TestCooperativeLevel(), GfxResult::DeviceNotReset);
}

TEST_F(GfxDeviceGLTest, SystemOffersModesCapsAndRefusesWindowsWithoutOpenGL) {
    GfxCaps caps;
    ASSERT_EQ(m_GL.system->GetDeviceCaps(0, &caps), GfxResult::Ok);
    EXPECT_GE(caps.MaxSimultaneousTextures, 3u);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    EXPECT_TRUE(caps.OcclusionQueries);
    GfxAdapterIdentifier id;
    ASSERT_EQ(m_GL.system->GetAdapterIdentifier(0, &id), GfxResult::Ok);
    EXPECT_NE(std::string(id.Description).find("OpenGL"), std::string::npos);
    GfxDisplayMode desktop;
    ASSERT_EQ(m_GL.system->GetAdapterDisplayMode(0, &desktop), GfxResult::Ok);
    uint32_t n = m_GL.system->GetAdapterModeCount(0, GfxFormat::X8R8G8B8);
    int inRange = 0;
    for (uint32_t i = 0; i < n; ++i) {
        GfxDisplayMode m;
        ASSERT_EQ(m_GL.system->EnumAdapterModes(0, GfxFormat::X8R8G8B8, i, &m), GfxResult::Ok);
        // Counts the modes from 1024 x 768 to 2048 x 1536 that run at the desktop's refresh rate;
        // at least one has to be on offer.
        inRange += m.Width >= 1024 && m.Width <= 2048 && m.Height >= 768 && m.Height <= 1536 && m.RefreshRate == desktop.RefreshRate;
    }
    EXPECT_GE(inRange, 1);

    WindowDesc desc;
    desc.opengl = false;
    desc.width = desc.height = 32;
    Window* plain = Window::Create(desc);
    ASSERT_NE(plain, nullptr);
    GfxPresentParameters pp;
    pp.DeviceWindow = plain;
    GfxDevice* d = nullptr;
    // A window made without OpenGL cannot carry this device: the result is NotAvailable, the
    // output stays null and an error text is left behind. Having no window at all is a different
    // mistake and gives InvalidCall further down.
    EXPECT_EQ(m_GL.system->CreateDevice(0, plain, 0, &pp, &d), GfxResult::NotAvailable);
    EXPECT_EQ(d, nullptr);
    EXPECT_FALSE(GfxLastError().empty());
    Window::Destroy(plain);
    pp.DeviceWindow = nullptr;
    EXPECT_EQ(m_GL.system->CreateDevice(0, nullptr, 0, &pp, &d), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceGLTest, ADeviceWhoseWindowWentAwayStopsDrawingInsteadOfCrashing) {
    // Created while the window still exists and released at the end of the test, so the release of
    // a texture after the window has gone is covered too.
    GfxRef<GfxTexture> tex(MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)), false);
    Window::Destroy(m_GL.window);
    // Cleared so that m_GL no longer points at the destroyed window when the fixture cleans up.
    m_GL.window = nullptr;
    EXPECT_EQ(m_GL.device->Clear(0, nullptr, GfxClear::Target, 0, 1.0f, 0), GfxResult::DeviceLost);
    EXPECT_EQ(m_GL.device->Present(), GfxResult::DeviceLost);
    TLVertex v[3] = {};
    m_GL.device->SetFVF(kTLFvf);
    EXPECT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, v, sizeof(TLVertex)), GfxResult::DeviceLost);
    // Over-long user draws are refused before anything is read.
    EXPECT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 0x20000000, v, sizeof(TLVertex)), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceGLTest, PartialLocksUpdateOnlyTheirRectangle) {
    GfxRef<GfxTexture> tex(MakeTexture(4, 4, std::vector<uint32_t>(16, GfxArgb(255, 0, 0, 255))), false);
    GfxRect cell{1, 2, 3, 4};
    GfxLockedRect lr;
    ASSERT_EQ(tex->LockRect(0, &lr, &cell, 0), GfxResult::Ok);
    // For a partial lock pBits points at the first texel of the rectangle, so x and y count from
    // the cell's corner. Rows are still a whole Pitch apart, and writing four texels in a row
    // would leave the cell.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = GfxArgb(255, 255, 255, 0);
    ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
    m_GL.device->SetTexture(0, tex.Get());
    StageOps(0, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse, GfxTop::SelectArg1, GfxTa::Texture, GfxTa::Diffuse);
    ClearTo(GfxArgb(255, 0, 0, 0));
    DrawRect(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The cell covers columns 1 to 2 and rows 2 to 3. Being off centre, it would show up
            // if x and y were swapped in the upload.
            bool inCell = x >= 1 && x < 3 && y >= 2 && y < 4;
            EXPECT_TRUE(Near(Pixel(x, y), inCell ? GfxArgb(255, 255, 255, 0) : GfxArgb(255, 0, 0, 255), 0)) << x << "," << y;
        }
}

}  // namespace

// The capability probe keeps its context for the first device; the first
// device draws on it, a second device makes its own, and both draw into
// their own windows whichever was made first.
// The probe's hidden window is the only OpenGL window while it lives: its
// context must outlive it (the windowing layer ends every context with its
// last OpenGL window unless the system holds the library).
TEST(GfxGLSystemProbe, TheFirstDeviceTakesTheProbesContext) {
    using namespace Platform;
    GfxSystem* system = GfxSystem::Create(GfxBackend::OpenGL, GfxSystemOptions{});
    if (!system) GTEST_SKIP() << "no OpenGL here: " << GfxLastError();
    // The counter runs for the whole process and other tests add to it, so just the difference
    // from here on means something.
    const uint32_t contextsBefore = GfxGLContextsMade();
    GfxCaps caps;
    // Asking for the capabilities is what sets off the probe, and it has to happen before the
    // first device is created for the hand-over to take place.
    ASSERT_EQ(system->GetDeviceCaps(0, &caps), GfxResult::Ok);
    EXPECT_EQ(GfxGLContextsMade(), contextsBefore + 1) << "the probe makes one context";
    std::string why;
    Window* windows[2] = {OpenOffscreenWindow(32, 32, u"ProbeA", &why), OpenOffscreenWindow(32, 32, u"ProbeB", &why)};
    ASSERT_TRUE(windows[0] && windows[1]) << why;
    GfxDevice* devices[2] = {};
    for (int i = 0; i < 2; ++i) {
        GfxPresentParameters pp;
        pp.DeviceWindow = windows[i];
        pp.PresentationInterval = GfxPresentInterval::Immediate;
        ASSERT_EQ(system->CreateDevice(0, windows[i], 0, &pp, &devices[i]), GfxResult::Ok) << GfxLastError();
        // For i = 0 the count is still the probe's one; for i = 1 it has grown to two.
        EXPECT_EQ(GfxGLContextsMade(), contextsBefore + 1 + uint32_t(i))
            << "device " << i << ": only the second device makes a context of its own";
    }
    const GfxColor colours[2] = {GfxArgb(255, 200, 10, 10), GfxArgb(255, 10, 200, 10)};
    // Both devices clear before either is read, so if they shared one target, device 0 would read
    // back the colour of device 1. The second round checks that going back to the first device
    // works after the other has drawn.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(devices[i]->Clear(0, nullptr, GfxClear::Target, colours[i], 1.0f, 0), GfxResult::Ok);
        for (int i = 0; i < 2; ++i) {
            const std::vector<uint32_t> px = GfxReadBackPixels(devices[i]);
            ASSERT_FALSE(px.empty());
            EXPECT_EQ(px[0], colours[i]) << "device " << i;
        }
    }
    // Devices go first, then their windows and last the system that made the devices.
    for (GfxDevice* d : devices) d->Release();
    for (Window* w : windows) Window::Destroy(w);
    system->Release();
}

// With offscreen windows the driver warm-up's context, which has already
// presented a frame of the window's size, becomes the first device's: no
// context is made for the probe or the device, and the device draws,
// presents and reads back on it. (The warm-up runs once a process.)
TEST(GfxGLSystemProbe, TheFirstDeviceTakesTheWarmUpsContext) {
    using namespace Platform;
    // The test program's main() sets this variable to offscreen unless the caller has set it, so
    // the skip applies when another driver was chosen by hand.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "offscreen") != 0) GTEST_SKIP() << "the hand-over is for offscreen windows";
    // The warm-up runs once a process: a repeated run of the tests in the
    // same process has nothing to hand over the second time.
    static bool warmedUp = false;
    if (warmedUp) GTEST_SKIP() << "the warm-up ran already in this process";
    warmedUp = true;
    // Started before the system exists and with the same 48 x 24 size as the window opened below.
    StartGfxDriverWarmUp(48, 24);
    GfxSystem* system = GfxSystem::Create(GfxBackend::OpenGL, GfxSystemOptions{});
    if (!system) {
        // A warm-up that was started is finished on this early way out as well as at the end of
        // the test.
        FinishGfxDriverWarmUp();
        GTEST_SKIP() << "no OpenGL here: " << GfxLastError();
    }
    const uint32_t contextsBefore = GfxGLContextsMade();
    GfxCaps caps;
    ASSERT_EQ(system->GetDeviceCaps(0, &caps), GfxResult::Ok);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    std::string why;
    Window* window = OpenOffscreenWindow(48, 24, u"WarmUp", &why);
    ASSERT_TRUE(window) << why;
    GfxPresentParameters pp;
    pp.DeviceWindow = window;
    // Immediate means that Present() does not wait for the display's next refresh.
    pp.PresentationInterval = GfxPresentInterval::Immediate;
    GfxDevice* device = nullptr;
    ASSERT_EQ(system->CreateDevice(0, window, 0, &pp, &device), GfxResult::Ok) << GfxLastError();
    // The previous test expects one more context at this point; here the count must not have moved
    // since before the probe.
    EXPECT_EQ(GfxGLContextsMade(), contextsBefore) << "neither the probe nor the device made a context";
    const GfxColor colour = GfxArgb(255, 30, 160, 90);
    ASSERT_EQ(device->Clear(0, nullptr, GfxClear::Target, colour, 1.0f, 0), GfxResult::Ok);
    EXPECT_EQ(device->Present(), GfxResult::Ok);
    const std::vector<uint32_t> px = GfxReadBackPixels(device);
    ASSERT_EQ(px.size(), 48u * 24u);
    // The first and the last of the 1152 pixels are compared, so the clear has to have reached
    // both ends of the window.
    EXPECT_EQ(px[0], colour);
    EXPECT_EQ(px.back(), colour);
    device->Release();
    Window::Destroy(window);
    system->Release();
    FinishGfxDriverWarmUp();
}
