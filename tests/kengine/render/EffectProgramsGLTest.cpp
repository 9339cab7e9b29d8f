// Every one of the game's 22 effect programs, read from its effect file by
// the renderer and built on the OpenGL device (SDL_VIDEODRIVER=offscreen),
// drawn over a known input picture; the pixels are compared with the
// program's formula in docs/effects.md, worked out here on the CPU from the
// same 8-bit texels. The post-process programs draw the screen quad of the
// post-processing; the mesh programs draw a quad through their matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GfxDevice.h"
#include "GfxEffect.h"
#include "GameFolderTestSupport.h"
#include "KLogCapture.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

using namespace Platform;

namespace {

constexpr int kProgramN = 32;  // the window: kProgramN x kProgramN

using Rgba = std::array<float, 4>;  // 0..1
using Texels = std::function<uint32_t(int x, int y)>;

// The parts are ORed together without masking, so each must lie in 0..255; a larger or negative
// value would spill into the neighbouring channels.
uint32_t ProgramArgb(int a, int r, int g, int b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
// The packed order is alpha, red, green, blue, while an Rgba holds red at index 0 and alpha at
// index 3, so the channels are reordered as well as scaled.
Rgba ProgramColor(uint32_t argb) {
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
            float(argb >> 24) / 255.0f};
}
// The weights add up to 1, so a grey keeps its value; alpha takes no part.
float ProgramLuma(const Rgba& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

// The two pictures every post-process program reads: the pass's source and
// the scene.
uint32_t SourceTexel(int x, int y) { return ProgramArgb(255, x * 8 + 3, y * 8 + 5, (x + y) * 3 + 20); }
// Red falls with x from 200 to 45, the opposite way to the source picture, so a program that mixes
// up its two inputs gives clearly different pixels.
uint32_t SceneTexel(int x, int y) { return ProgramArgb(200, 200 - x * 5, 60 + y * 4, 128); }

// A picture as the program samples it: texels by integer position (clamped
// to the edges), point or bilinear at texel coordinates.
struct ProgramPicture {
    // Both sizes must be at least 1 before sampling, because the clamp in At needs an upper bound
    // that is not below 0.
    int w = 0, h = 0;
    Texels texel;
    Rgba At(int x, int y) const { return ProgramColor(texel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1))); }
    // Texel centres lie at half positions, hence the 0.5 taken off. For a picture 8 wide, u = 4.5
    // / 32 gives fx = 0.625, a blend of 0.375 of texel 0 and 0.625 of texel 1.
    Rgba Bilinear(float u, float v) const {
        const float fx = u * float(w) - 0.5f, fy = v * float(h) - 0.5f;
        // floor is needed, not a plain cast, for positions left of the first centre: fx = -0.375
        // must give x0 = -1 and ax = 0.625. At then clamps -1 to 0, so both taps read the edge
        // texel.
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const float ax = fx - float(x0), ay = fy - float(y0);
        Rgba out{};
        for (int c = 0; c < 4; ++c)
            out[size_t(c)] = (At(x0, y0)[size_t(c)] * (1 - ax) + At(x0 + 1, y0)[size_t(c)] * ax) * (1 - ay) +
                             (At(x0, y0 + 1)[size_t(c)] * (1 - ax) + At(x0 + 1, y0 + 1)[size_t(c)] * ax) * ay;
        return out;
    }
};

const ProgramPicture kSource{kProgramN, kProgramN, &SourceTexel};
const ProgramPicture kScene{kProgramN, kProgramN, &SceneTexel};

// The texture coordinate of pixel i's centre on the screen quad.
float ProgramCoord(int i) { return (float(i) + 0.5f) / float(kProgramN); }

// The field order has to match the XYZRHW | Tex2 format set in DrawScreenQuad: a position already
// in window pixels, then two texture coordinate pairs. sizeof this struct is passed as the stride,
// so an added field would need a format change too.
struct ProgramPostVertex {
    float x, y, z, rhw;
    float u, v;
    float su, sv;
};

// The field order has to match the XYZ | Normal | Tex1 format set in DrawMeshQuad; sizeof this
// struct is the stride.
struct ProgramMeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Gives each test its own renderer with a scene already open, and helpers that draw with a program
// and compare the result with a CPU formula. Texture is public because the setup callbacks in the
// PostCase table are not members and reach it through a pointer to the fixture.
class EffectProgramsGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_GL = std::make_unique<GLRendererFixture>(kProgramN, kProgramN, true);
        // A skip or a failed assertion here leaves m_pDevice null. GoogleTest still calls TearDown
        // then, which is why TearDown tests the pointer.
        if (m_GL->NoDevice()) GTEST_SKIP() << m_GL->Why();
        ASSERT_TRUE(m_GL->Ready()) << m_GL->Why();
        ASSERT_NE(g_pKD3DEffect, nullptr);
        m_pDevice = m_GL->Renderer().GetDevice();
        m_pDevice->BeginScene();
        // With blending, tests, fog and lighting off, what a program writes reaches the target
        // unchanged and can be compared with its formula. A test that turns a state on has to turn
        // it off again before it relies on this.
        for (GfxRenderState s : {GfxRenderState::ZEnable, GfxRenderState::AlphaBlendEnable,
                                 GfxRenderState::AlphaTestEnable, GfxRenderState::FogEnable, GfxRenderState::Lighting})
            m_pDevice->SetRenderState(s, 0);
        // Without culling, the winding of the quads' triangles does not matter.
        m_pDevice->SetRenderState(GfxRenderState::CullMode, GfxCull::None);
    }
    void TearDown() override {
        // The order matters: the texture references go first and the scene is closed while the
        // renderer that owns the device still exists.
        m_Textures.clear();
        if (m_pDevice) m_pDevice->EndScene();
        m_GL.reset();
    }

    // Gives null when the renderer has no usable effect of that name, so each test asserts on the
    // result before using it.
    GfxEffect* Program(const char16_t* name) {
        SEffectInfo* e = g_pKD3DEffect->GetEffectInfo(KBasicString(name));
        return e ? e->m_pEffect : nullptr;
    }
public:
    // A device texture of the picture, kept until the test ends.
    GfxTexture* Texture(const ProgramPicture& p) {
        GfxRef<GfxTexture> t;
        // EXPECT is used here because the ASSERT macros return without a value and so cannot stand
        // in a function that returns a pointer.
        EXPECT_EQ(m_pDevice->CreateTexture(uint32_t(p.w), uint32_t(p.h), 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed,
                                           t.Out()),
                  GfxResult::Ok);
        if (!t) return nullptr;
        GfxLockedRect lr;
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const uint32_t c = p.texel(x, y);
                // Rows are found through Pitch, which may be larger than w * 4. On a little-endian
                // machine the copied word lies in memory as blue, green, red, alpha, the layout of
                // A8R8G8B8.
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &c, 4);
            }
        t->UnlockRect(0);
        // The list holds its own reference, so the raw pointer returned stays valid after the
        // local t is gone, until TearDown clears the list.
        m_Textures.push_back(t);
        return t.Get();
    }

protected:
    // Only the colour target is cleared. The depth buffer can be left alone because SetUp turns
    // the depth test off.
    void Clear(uint32_t argb) { m_pDevice->Clear(0, nullptr, GfxClear::Target, argb, 1.0f, 0); }

    // One pass of a technique with whatever the draw callback draws.
    void RunTechnique(GfxEffect* fx, const char* technique, const std::function<void()>& draw) {
        // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on
        // to its pixel comparison.
        ASSERT_NE(fx, nullptr);
        ASSERT_EQ(fx->SetTechnique(technique), GfxResult::Ok);
        uint32_t passes = 0;
        ASSERT_EQ(fx->Begin(&passes, 0), GfxResult::Ok);
        ASSERT_EQ(passes, 1u);
        ASSERT_EQ(fx->BeginPass(0), GfxResult::Ok);
        // The draw happens inside the open pass, so a callback that changes a parameter must call
        // CommitChanges before it draws.
        draw();
        fx->EndPass();
        fx->End();
    }
    // The post-processing's screen quad over the whole window.
    void DrawScreenQuad() {
        // Direct3D 9 puts pixel centres at whole coordinates, so the quad runs from -0.5 to 31.5.
        // Pixel 0 then lies half a pixel inside the left edge and gets u = 0.5 / 32, the value
        // ProgramCoord gives; without the shift every sample would fall between texels.
        const float e = float(kProgramN) - 0.5f;
        const ProgramPostVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0, 0, 0},
                                 {e, -0.5f, 0.5f, 1, 1, 0, 1, 0},
                                 {-0.5f, e, 0.5f, 1, 0, 1, 0, 1},
                                 {e, e, 0.5f, 1, 1, 1, 1, 1}};
        m_pDevice->SetFVF(GfxFvf::XYZRHW | GfxFvf::Tex2);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(ProgramPostVertex)), GfxResult::Ok);
    }
    // A quad at depth z from clip x x0..x1 (as fractions of the view's width,
    // -1..1) over the whole height, facing the eye (normal 0, 0, -1).
    void DrawMeshQuad(float x0, float x1, float z) {
        // x and y are multiplied by z because DepthProjection divides by it again: x0 = -2 at z =
        // 300 is -600, which comes back as -2. The view ends at -1 and 1, so a quad from -2 to 2
        // reaches well past the window on all sides.
        const ProgramMeshVertex v[4] = {{x0 * z, 2 * z, z, 0, 0, -1, 0, 0},
                                 {x1 * z, 2 * z, z, 0, 0, -1, 1, 0},
                                 {x0 * z, -2 * z, z, 0, 0, -1, 0, 1},
                                 {x1 * z, -2 * z, z, 0, 0, -1, 1, 1}};
        m_pDevice->SetFVF(GfxFvf::XYZ | GfxFvf::Normal | GfxFvf::Tex1);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(ProgramMeshVertex)), GfxResult::Ok);
    }
    // A projection whose clip w is the view depth and which maps x = +-z to
    // the window's edges.
    static GfxMatrix DepthProjection() {
        // The entries not set here keep their defaults; m[0][0] and m[1][1] must be 1 for x = +-z
        // to land on the edges. Depth after the divide is 0.5 * z / z = 0.5 whatever z is, so
        // quads at 300 and at 700 are both inside the depth range.
        GfxMatrix m;
        m.m[2][2] = 0.5f;
        m.m[2][3] = 1.0f;
        m.m[3][3] = 0.0f;
        return m;
    }

    // Draws into a window-sized render texture (whose alpha channel, unlike
    // the back buffer's, is kept) cleared to transparent black, and returns
    // its pixels.
    std::vector<uint32_t> DrawWithAlpha(const std::function<void()>& draw) {
        // Stays empty if the target or its surface cannot be had; the size check in ExpectPixelsOf
        // then fails, so such a run cannot pass as a match.
        std::vector<uint32_t> px;
        KRenderTexture* target = m_GL->Renderer().GetDepthRT();
        EXPECT_NE(target, nullptr);
        if (!target) return px;
        // Redirects drawing until RestoreRenderTarget below; the two calls must stay paired, or
        // later draws would miss the back buffer that ExpectPixels reads.
        target->SetRenderTarget(0, 0);
        Clear(0x00000000u);
        draw();
        GfxRef<GfxSurface> surface;
        auto* texture = static_cast<GfxTexture*>(m_GL->Renderer().FindDeviceTexture(target));
        if (texture && GfxSucceeded(texture->GetSurfaceLevel(0, surface.Out()))) {
            EXPECT_EQ(m_pDevice->ReadSurfacePixels(surface.Get(), &px, nullptr, nullptr), GfxResult::Ok);
        }
        target->RestoreRenderTarget(0, 0);
        return px;
    }

    // Compares every pixel (rgb, and alpha when asked) with the formula.
    void ExpectPixels(const std::function<Rgba(int x, int y)>& want, int tolerance, bool alpha = false,
                      const std::function<bool(int x, int y)>& checked = {}) {
        ExpectPixelsOf(m_GL->ReadBack(), want, tolerance, alpha, checked);
    }
    void ExpectPixelsOf(const std::vector<uint32_t>& px, const std::function<Rgba(int x, int y)>& want, int tolerance,
                        bool alpha = false, const std::function<bool(int x, int y)>& checked = {}) {
        ASSERT_EQ(px.size(), size_t(kProgramN) * kProgramN);
        int worst = 0, wx = -1, wy = -1, compared = 0;
        for (int y = 0; y < kProgramN; ++y) {
            for (int x = 0; x < kProgramN; ++x) {
                // The filter leaves out pixels whose value the formula does not give, such as
                // those beside a seam between two quads.
                if (checked && !checked(x, y)) continue;
                ++compared;
                const Rgba w = want(x, y);
                const uint32_t got = px[size_t(y) * kProgramN + x];
                const int channels[4] = {int((got >> 16) & 0xFF), int((got >> 8) & 0xFF), int(got & 0xFF),
                                         int(got >> 24)};
                for (int c = 0; c < (alpha ? 4 : 3); ++c) {
                    // The formula's result is clamped and rounded as an 8-bit target stores it, so
                    // a formula may go below 0 or above 1: 1.2 is expected as 255 and -0.1 as 0.
                    const int expected = int(std::lround(std::clamp(w[size_t(c)], 0.0f, 1.0f) * 255.0f));
                    const int d = std::abs(channels[c] - expected);
                    // Only the largest difference and its place are kept, which gives one message
                    // per picture instead of one per pixel.
                    if (d > worst) worst = d, wx = x, wy = y;
                }
            }
        }
        // Catches a filter that excludes everything, which would otherwise pass with nothing
        // compared.
        EXPECT_GT(compared, 0);
        EXPECT_LE(worst, tolerance) << "worst at " << wx << ", " << wy;
    }

    // Declared first, so it is constructed before the renderer and destroyed after all the members
    // below it.
    MaterialObjectScope m_Objects;
    std::unique_ptr<GLRendererFixture> m_GL;
    GfxDevice* m_pDevice = nullptr;
    std::vector<GfxRef<GfxTexture>> m_Textures;
};

// ---- the post-process programs --------------------------------------------------------------

struct PostCase {
    // Used both to look the effect up and to label a failure.
    const char16_t* name;
    // Sets the program's parameters beyond the two pictures.
    std::function<void(GfxEffect*, EffectProgramsGLTest*)> setup;
    // The post-process test compares only red, green and blue, so the alpha these formulas return
    // has no effect on the result.
    std::function<Rgba(int x, int y)> want;
    // The largest difference allowed in a channel, in steps of 1/255.
    int tolerance;
};

Rgba ProgramPerChannel(const Rgba& c, const std::function<float(float)>& f) { return {f(c[0]), f(c[1]), f(c[2]), c[3]}; }

// Rows of Pascal's triangle, adding up to 64 for radius 3 and 256 otherwise. Any radius but 3 gets
// the nine taps of radius 4, so a new radius needs its own row.
std::vector<float> ProgramTaps(int radius) {
    return radius == 3 ? std::vector<float>{1, 6, 15, 20, 15, 6, 1}
                       : std::vector<float>{1, 8, 28, 56, 70, 56, 28, 8, 1};
}
Rgba ProgramBinomial(int x, int y, bool horizontal, int radius) {
    const std::vector<float> w = ProgramTaps(radius);
    float norm = 0;
    for (float v : w) norm += v;
    Rgba sum{};
    for (int k = -radius; k <= radius; ++k) {
        // Taps beyond the picture repeat the edge texel. At x = 0 with radius 3, the taps for k =
        // -3 to 0 all read column 0, which together weighs (1 + 6 + 15 + 20) / 64 = 42/64.
        const Rgba s = kSource.At(horizontal ? x + k : x, horizontal ? y : y + k);
        for (int c = 0; c < 4; ++c) sum[size_t(c)] += s[size_t(c)] * w[size_t(k + radius)] / norm;
    }
    return sum;
}

// The blur amount of the depth-of-field composition for the depth picture
// below: focus 300, near limit 200, far limit 600.
float DepthOfColumn(int x) { return 100.0f + float(x) * 20.0f; }
uint32_t DepthTexel(int x, int y) {
    if (y < 4) return 0;  // nothing drawn in the top rows
    // The depth times 256 is spread over red, green and blue as a 24-bit number. Column 10 holds
    // 300 * 256 = 0x012C00, that is red 1, green 44, blue 0.
    const uint32_t v = uint32_t(std::lround(DepthOfColumn(x) * 256.0f));
    return ProgramArgb(255, int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF));
}
float ProgramBlurAmount(int x, int y) {
    // The zero texels of the top rows count as fully blurred, not as a depth of 0 at the eye.
    if (y < 4) return 1.0f;
    const float d = DepthOfColumn(x);
    // The two sides of the focus have different widths: 240 gives 60 / 100 = 0.6, while 420 gives
    // 120 / 300 = 0.4. The numbers must agree with the fFocus parameters set for DOFPostCombine.
    return d <= 300.0f ? std::clamp((300.0f - d) / 100.0f, 0.0f, 1.0f) : std::clamp((d - 300.0f) / 300.0f, 0.0f, 1.0f);
}

TEST_F(EffectProgramsGLTest, EveryPostProcessProgramGivesItsFormulasPixels) {
    const ProgramPicture small{8, 8, [](int x, int y) { return ProgramArgb(255, x * 36, y * 30 + 10, 255 - x * y * 4); }};
    const ProgramPicture depth{kProgramN, kProgramN, &DepthTexel};
    auto none = [](GfxEffect*, EffectProgramsGLTest*) {};
    // The pictures set for each case are as large as the window, so pixel (x, y) samples the
    // centre of texel (x, y) and a formula can use At directly. Only the cases with the 8 x 8
    // picture need Bilinear.
    const PostCase cases[] = {
        {u"Halftone", none,
         [](int x, int y) { return ProgramPerChannel(kSource.At(x, y), [](float c) { return 2 * c / (1 + c); }); }, 1},
        {u"Inverse", none,
         [](int x, int y) { return ProgramPerChannel(kSource.At(x, y), [](float c) { return 1 - c; }); }, 1},
        {u"Monochrome", none,
         [](int x, int y) {
             const float l = ProgramLuma(kSource.At(x, y));
             return Rgba{l, l, l, 1};
         },
         1},
        {u"Saturation", [](GfxEffect* fx, EffectProgramsGLTest*) { fx->SetFloat("fSaturation", 1.8f); },
         [](int x, int y) {
             const Rgba c = kSource.At(x, y);
             // A factor above 1 pushes the channels away from the luma and can leave the range.
             // Texel (31, 0) is 251, 5, 113 with a luma of about 91, so red comes to about 379 and
             // green to about -64, expected as 255 and 0.
             const float l = ProgramLuma(c);
             return ProgramPerChannel(c, [l](float v) { return l + (v - l) * 1.8f; });
         },
         1},
        {u"Scene",
         [](GfxEffect* fx, EffectProgramsGLTest* t) { fx->SetTexture("g_txScene", t->Texture(kSource)); },
         [](int x, int y) { return kSource.At(x, y); }, 1},
        {u"DownFilter2", none,
         [](int x, int y) {
             Rgba s{};
             // Averages the texel with its right, lower and diagonal neighbours. At pixel (0, 0)
             // red is (3 + 11 + 3 + 11) / 4 = 7; in the last column and row the neighbours clamp
             // to the edge.
             for (const auto& d : {std::array<int, 2>{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                 for (int c = 0; c < 4; ++c) s[size_t(c)] += kSource.At(x + d[0], y + d[1])[size_t(c)] * 0.25f;
             return s;
         },
         1},
        {u"UpFilter2",
         [small](GfxEffect* fx, EffectProgramsGLTest* t) { fx->SetTexture("g_txSrcColor", t->Texture(small)); },
         [small](int x, int y) { return small.Bilinear(ProgramCoord(x), ProgramCoord(y)); }, 2},
        {u"Combine4",
         [small](GfxEffect* fx, EffectProgramsGLTest* t) { fx->SetTexture("g_txSrcColor", t->Texture(small)); },
         [small](int x, int y) { return small.Bilinear(ProgramCoord(x), ProgramCoord(y)); }, 2},
        {u"BrightPass", [](GfxEffect* fx, EffectProgramsGLTest*) { fx->SetFloat("Threshold", 0.3f); },
         [](int x, int y) {
             // The threshold is subtracted, not just used as a cut: red 251 becomes about 174.5,
             // and anything up to 76 becomes 0.
             return ProgramPerChannel(kSource.At(x, y), [](float c) { return std::max(c - 0.3f, 0.0f); });
         },
         1},
        {u"BlurH", [](GfxEffect* fx, EffectProgramsGLTest*) { fx->SetInt("g_nPixelHScale", kProgramN); },
         [](int x, int y) { return ProgramBinomial(x, y, true, 3); }, 1},
        {u"BlurV", [](GfxEffect* fx, EffectProgramsGLTest*) { fx->SetInt("g_nPixelVScale", kProgramN); },
         [](int x, int y) { return ProgramBinomial(x, y, false, 3); }, 1},
        {u"BloomH", [](GfxEffect* fx, EffectProgramsGLTest*) { fx->SetInt("g_nPixelHScale", kProgramN); },
         [](int x, int y) { return ProgramBinomial(x, y, true, 4); }, 1},
        {u"BloomV", [](GfxEffect* fx, EffectProgramsGLTest*) { fx->SetInt("g_nPixelVScale", kProgramN); },
         [](int x, int y) { return ProgramBinomial(x, y, false, 4); }, 1},
        {u"Combine",
         [](GfxEffect* fx, EffectProgramsGLTest*) {
             fx->SetFloat("fExposure", 1.2f);
             fx->SetFloat("fBlur", 0.5f);
         },
         [](int x, int y) {
             // The blurred source is scaled by fBlur and added before the exposure multiplies the
             // sum. Red at (0, 0) is (200 + 3 * 0.5) * 1.2 = 241.8, expected as 242.
             const Rgba s = kScene.At(x, y), g = kSource.At(x, y);
             return Rgba{(s[0] + g[0] * 0.5f) * 1.2f, (s[1] + g[1] * 0.5f) * 1.2f, (s[2] + g[2] * 0.5f) * 1.2f, s[3]};
         },
         1},
        {u"Edge", none,
         [](int x, int y) {
             auto L = [](int i, int j) { return ProgramLuma(kSource.At(i, j)); };
             // The Sobel operator on the luma. Away from the borders the luma grows by about 2.73
             // a column and 5.04 a row, so gx is about 21.9, gy about 40.3 and m about 46 of 255.
             // At a border the clamped neighbour halves the difference across it.
             const float gx = -L(x - 1, y - 1) - 2 * L(x - 1, y) - L(x - 1, y + 1) + L(x + 1, y - 1) + 2 * L(x + 1, y) +
                              L(x + 1, y + 1);
             const float gy = -L(x - 1, y - 1) - 2 * L(x, y - 1) - L(x + 1, y - 1) + L(x - 1, y + 1) + 2 * L(x, y + 1) +
                              L(x + 1, y + 1);
             const float m = std::sqrt(gx * gx + gy * gy);
             return Rgba{m, m, m, 1};
         },
         1},
        {u"DOFPreCombine", none,
         [](int x, int y) {
             // The expected result is the scene picture alone; the source picture must not show.
             const Rgba s = kScene.At(x, y);
             return Rgba{s[0], s[1], s[2], 1};
         },
         1},
        {u"DOFPostCombine",
         [depth](GfxEffect* fx, EffectProgramsGLTest* t) {
             fx->SetTexture("g_txSceneDepth", t->Texture(depth));
             fx->SetFloat("fFocus", 300.0f);
             fx->SetFloat("fFocusNear", 200.0f);
             fx->SetFloat("fFocusFar", 600.0f);
         },
         [](int x, int y) {
             const Rgba sharp = kScene.At(x, y), blurred = kSource.At(x, y);
             const float b = ProgramBlurAmount(x, y);
             Rgba out{};
             // An amount of 0 keeps the sharp scene and 1 gives the blurred source, with a
             // straight mix between.
             for (int c = 0; c < 3; ++c) out[size_t(c)] = sharp[size_t(c)] + (blurred[size_t(c)] - sharp[size_t(c)]) * b;
             out[3] = 1;
             return out;
         },
         1},
    };
    for (const PostCase& c : cases) {
        // Narrows the name one character at a time, which is enough while the names are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        GfxEffect* fx = Program(c.name);
        ASSERT_NE(fx, nullptr);
        Clear(0xFF000000u);
        // The default pictures are set before the case's own setup, so that a case such as
        // UpFilter2 can put another texture in g_txSrcColor. In the other order its picture would
        // be overwritten.
        fx->SetTexture("g_txSrcColor", Texture(kSource));
        fx->SetTexture("g_txSceneColor", Texture(kScene));
        c.setup(fx, this);
        RunTechnique(fx, "PostProcess", [this] { DrawScreenQuad(); });
        ExpectPixels(c.want, c.tolerance);
    }
}

// ---- the mesh programs ----------------------------------------------------------------------

TEST_F(EffectProgramsGLTest, DepthWritesTheEncodedViewDepthWhereTheAlphaTestPasses) {
    GfxEffect* fx = Program(u"Depth");
    ASSERT_NE(fx, nullptr);
    const ProgramPicture opaque{2, 2, [](int, int) { return 0xFFFFFFFFu; }};
    // Alpha 0x40 is 64, below the reference of 128 set further down, so this texture fails the
    // test and the opaque one passes.
    const ProgramPicture faint{2, 2, [](int, int) { return 0x40FFFFFFu; }};
    fx->SetMatrix("mWorldViewProjection", DepthProjection());
    // The alpha test applies to the mesh texture's alpha: the faint right
    // half is left out.
    m_pDevice->SetRenderState(GfxRenderState::AlphaTestEnable, 1);
    m_pDevice->SetRenderState(GfxRenderState::AlphaRef, 128);
    m_pDevice->SetRenderState(GfxRenderState::AlphaFunc, GfxCmp::GreaterEqual);
    const std::vector<uint32_t> tested = DrawWithAlpha([&] {
        RunTechnique(fx, "DepthRender", [&] {
            // The pass is already open, so CommitChanges has to follow each texture change;
            // without it the draw would still use the parameters applied before.
            fx->SetTexture("MeshTexture", Texture(opaque));
            fx->CommitChanges();
            // The left quad covers columns 0 to 15 and the right one 16 to 31. The checks use x <
            // 14 and x > 17, which keeps them off the seam.
            DrawMeshQuad(-2.0f, 0.0f, 300.0f);
            fx->SetTexture("MeshTexture", Texture(faint));
            fx->CommitChanges();
            DrawMeshQuad(0.0f, 2.0f, 700.0f);
        });
    });
    // Has to go off before the second drawing, which expects the same faint texture to be written.
    m_pDevice->SetRenderState(GfxRenderState::AlphaTestEnable, 0);
    // The same 24-bit form as DepthTexel: 300 gives the bytes 1, 44, 0 and 700 gives 2, 188, 0.
    // The comparisons allow no tolerance, since one step in red alone would be 256 units of depth.
    auto encoded = [](uint32_t depth) {
        const uint32_t v = depth * 256u;
        return ProgramColor(ProgramArgb(255, int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF)));
    };
    ExpectPixelsOf(tested, [&](int, int) { return encoded(300); }, 0, true, [](int x, int) { return x < 14; });
    // The rejected half must keep the clear value in all four channels, alpha included.
    ExpectPixelsOf(tested, [](int, int) { return Rgba{0, 0, 0, 0}; }, 0, true, [](int x, int) { return x > 17; });

    // Without the test the far half holds 700.
    const std::vector<uint32_t> untested = DrawWithAlpha([&] {
        RunTechnique(fx, "DepthRender", [&] {
            fx->SetTexture("MeshTexture", Texture(faint));
            fx->CommitChanges();
            DrawMeshQuad(0.0f, 2.0f, 700.0f);
        });
    });
    // The expected alpha is 255 although the texture's is 64: the alpha test goes by the texture,
    // but the texture's alpha is not what ends up in the target.
    ExpectPixelsOf(untested, [&](int, int) { return encoded(700); }, 0, true, [](int x, int) { return x > 17; });
}

struct ProgramVec3 {
    float x, y, z;
};
// The vector must not be zero, as the length is divided by without a check.
ProgramVec3 ProgramNormalize(ProgramVec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
float ProgramDot(ProgramVec3 a, ProgramVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST_F(EffectProgramsGLTest, WaterLightsItsBumpedSurfaceAndMixesTheMirror) {
    GfxEffect* fx = Program(u"Water");
    ASSERT_NE(fx, nullptr);
    // Every pixel of the surface at one world point, so the view and light
    // vectors are the same everywhere: mWorld keeps only its translation.
    GfxMatrix world;
    // With the upper 3 x 3 part zero, each vertex position drops out and only the translation row
    // is left.
    world.m[0][0] = world.m[1][1] = world.m[2][2] = 0.0f;
    world.m[3][0] = 10.0f, world.m[3][1] = -20.0f, world.m[3][2] = 100.0f;
    const ProgramVec3 at{10.0f, -20.0f, 100.0f}, eye{40.0f, 20.0f, 0.0f};
    const ProgramPicture bump{4, 4, [](int, int) { return ProgramArgb(255, 160, 100, 255); }};
    const ProgramPicture mirror{kProgramN, kProgramN, [](int x, int y) { return ProgramArgb(255, x * 8, y * 8, 90); }};
    const float light[4] = {0.0f, 0.3f, 1.0f, 1.0f}, eyeV[4] = {eye.x, eye.y, eye.z, 1.0f};
    const float base[4] = {0.2f, 0.4f, 0.6f, 1.0f};

    // The formula on the CPU for the constant bump.
    const float bx = 2.0f * 160.0f / 255.0f - 1.0f, by = 2.0f * 100.0f / 255.0f - 1.0f;
    const ProgramVec3 n = ProgramNormalize({bx, by, 1.0f});
    const ProgramVec3 v = ProgramNormalize({eye.x - at.x, eye.y - at.y, eye.z - at.z});
    // vecLight points the way the light travels; it is negated to point from the surface towards
    // the light.
    const ProgramVec3 l = ProgramNormalize({-light[0], -light[1], -light[2]});
    const float ln = ProgramDot(l, n);
    const ProgramVec3 r{-l.x + 2 * ln * n.x, -l.y + 2 * ln * n.y, -l.z + 2 * ln * n.z};  // reflect(-l, n)
    // The reflected ray and the view vector have a dot product of about 0.70, so the fourth power
    // is about 0.24, bright enough to show in every channel. The exponent must match SpecularPower
    // below.
    const float spec = std::pow(std::max(ProgramDot(r, v), 0.0f), 4.0f);
    // The surface grows more opaque at a grazing view. Here the dot product of n and v is about
    // -0.86, so alpha is 0.3 + 0.5 * 0.14, about 0.37; fabs is needed because the normal points
    // away from the eye.
    const float alpha = std::clamp(0.3f + 0.5f * (1.0f - std::fabs(ProgramDot(n, v))), 0.0f, 1.0f);

    for (bool useMirror : {false, true}) {
        SCOPED_TRACE(useMirror ? "with the mirror" : "without the mirror");
        // All parameters are set again in each round, so the second does not depend on what the
        // first left in the effect.
        fx->SetMatrix("mWorldViewProjection", DepthProjection());
        fx->SetMatrix("mWorld", world);
        fx->SetVector("vecLight", light);
        fx->SetVector("vecEye", eyeV);
        fx->SetVector("BaseColor", base);
        fx->SetFloat("BaseAlpha", 0.3f);
        fx->SetFloat("WaterAlpha", 0.5f);
        fx->SetInt("SpecularPower", 4);
        fx->SetBool("UseMirror", useMirror);
        fx->SetBool("UseCombine", false);
        fx->SetFloat("DistortOffset", useMirror ? 0.25f : 0.0f);
        fx->SetTexture("BumpTexture", Texture(bump));
        fx->SetTexture("MirrorTexture", Texture(mirror));
        const std::vector<uint32_t> px =
            DrawWithAlpha([&] { RunTechnique(fx, "WaterRender", [&] { DrawMeshQuad(-2.0f, 2.0f, 100.0f); }); });
        ExpectPixelsOf(
            px,
            [&](int x, int y) {
                Rgba c{base[0], base[1], base[2], alpha};
                // The bumped normal moves the sample by about 0.060 in u and -0.051 in v, nearly
                // two texels right and over one and a half up. Near the right and top edges it
                // falls outside the picture, where the edge texels are expected.
                if (useMirror) {
                    // The pixel's screen position (x / width, y / height from the
                    // top: between texels x - 1 and x), moved by the bumped
                    // normal times the distortion, sampled bilinearly.
                    const Rgba m = mirror.Bilinear(float(x) / kProgramN + n.x * 0.25f, float(y) / kProgramN + n.y * 0.25f);
                    for (int k = 0; k < 3; ++k) c[size_t(k)] = (c[size_t(k)] + m[size_t(k)]) * 0.5f;
                }
                // The highlight is added after the mix and is not halved. Blue with the mirror is
                // (0.6 + 90 / 255) / 2 + 0.24, about 0.72.
                for (int k = 0; k < 3; ++k) c[size_t(k)] += spec;
                return c;
            },
            1, true);
    }
}

TEST_F(EffectProgramsGLTest, BumpShadesTheMeshTextureByTheBumpedNormal) {
    GfxEffect* fx = Program(u"Bump");
    ASSERT_NE(fx, nullptr);
    struct Case {
        int bumpR, bumpG;
        float light[4];
    } cases[] = {
        {128, 128, {0.0f, 0.0f, 1.0f, 1.0f}},   // light straight at the surface: nearly full
        {230, 40, {0.5f, -0.2f, 1.0f, 1.0f}},   // tilted normal, tilted light
        {128, 128, {0.0f, 0.0f, -1.0f, 1.0f}},  // light from behind: the ambient 0.4 only
    };
    const ProgramPicture base{2, 2, [](int, int) { return ProgramArgb(255, 200, 150, 100); }};
    for (const Case& c : cases) {
        // The label joins the two bump bytes, so the tilted case shows as 230040.
        SCOPED_TRACE(c.bumpR * 1000 + c.bumpG);
        const ProgramPicture bump{2, 2, [&c](int, int) { return ProgramArgb(255, c.bumpR, c.bumpG, 255); }};
        fx->SetMatrix("mWorldViewProjection", DepthProjection());
        fx->SetMatrix("mWorld", GfxMatrix{});
        fx->SetVector("vecLight", c.light);
        fx->SetTexture("MeshTexture", Texture(base));
        fx->SetTexture("BumpTexture", Texture(bump));
        const std::vector<uint32_t> px =
            DrawWithAlpha([&] { RunTechnique(fx, "BumpRender", [&] { DrawMeshQuad(-2.0f, 2.0f, 100.0f); }); });
        // The normal's z is a fixed -1, towards the eye like the quad's own normal, and not the
        // bump texture's blue; Water uses +1 instead.
        const ProgramVec3 n = ProgramNormalize(
            {2.0f * float(c.bumpR) / 255.0f - 1.0f, 2.0f * float(c.bumpG) / 255.0f - 1.0f, -1.0f});
        const ProgramVec3 l = ProgramNormalize({-c.light[0], -c.light[1], -c.light[2]});
        // The diffuse part is cut at 0, so a light from behind leaves 0.4 and red 200 becomes 80.
        // The tilted case has a dot product of about 0.28, a shade of about 0.57 and a red of
        // about 113.
        const float shade = 0.4f + 0.6f * std::max(ProgramDot(n, l), 0.0f);
        const Rgba b = ProgramColor(base.texel(0, 0));
        ExpectPixelsOf(px, [&](int, int) { return Rgba{b[0] * shade, b[1] * shade, b[2] * shade, b[3]}; }, 1, true);
    }
}

TEST_F(EffectProgramsGLTest, ShadowMapAndProjectorAreBuiltWithNothingToDraw) {
    // Nothing draws with them, so their files give no technique: they are
    // loaded (the options can ask whether they are supported) and any
    // technique asked of them is refused, so no draw can use them.
    for (const char16_t* name : {u"Shadowmap", u"Projector"}) {
        GfxEffect* fx = Program(name);
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(fx->Desc().techniques.empty());
        EXPECT_NE(fx->SetTechnique("PostProcess"), GfxResult::Ok);
        uint32_t passes = 0;
        EXPECT_NE(fx->Begin(&passes, 0), GfxResult::Ok);
        // An effect counts as supported once it is loaded, even with no technique to draw with.
        EXPECT_EQ(m_GL->Renderer().IsSupportEffect(KBasicString(name)), 1u);
    }
}

}  // namespace

namespace {

// A game tree whose effect folder has lost one file and holds one that does
// not compile: those two effects are left out with a line each in the log
// (the missing one at load, the other at its first use),
// every chain goes on without them, and the other effects draw.
TEST(EffectFilesDamaged, AMissingAndABrokenProgramAreLeftOutAndTheRestDraws) {
    // The objects are destroyed in reverse order, so the renderer goes before the material objects
    // and the scratch tree.
    ScratchGameTree tree("effects");
    ASSERT_TRUE(EnsureSampleEffectFiles());
    MaterialObjectScope objects;
    GLRendererFixture gl(kProgramN, kProgramN, true);
    if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
    ASSERT_TRUE(gl.Ready()) << gl.Why();

    const std::filesystem::path folder = tree.Path("RiriData/ClientSide1/HLSL");
    // remove returns false for a file that was not there, so the assertion also proves that the
    // effect's file existed before.
    ASSERT_TRUE(std::filesystem::remove(folder / "PP_ColorBloomH.fx"));
    {
        // The text is appended to a working file: one technique that does not compile is enough to
        // lose the whole effect. The inner block closes the stream, so the text is on disk before
        // the effects load again.
        std::ofstream broken(folder / "PP_ColorSaturation.fx", std::ios::app);
        broken << "@technique Extra\n@pass P0\n@vertex\nvoid main() {}\n@fragment\nvoid main() { undeclared(); }\n";
    }
    // The effects load again as after a window rebuild.
    KLogCapture log;
    GfxDevice* device = gl.Renderer().GetDevice();
    ASSERT_EQ(g_pKD3DEffect->Destroy(), 0);
    ASSERT_EQ(g_pKD3DEffect->Init(device), 0);
    EXPECT_TRUE(log.Contains(u"KD3DEffect::LoadEffect BloomH: ..\\RiriData\\ClientSide1\\HLSL\\PP_ColorBloomH.fx "
                             u"cannot be opened; the effect is left out"))
        << log.Dump();
    // The program that does not compile is found out at its first use.
    EXPECT_EQ(log.Count(u"the effect is left out"), 1u) << log.Dump();

    KD3DInterface& r = gl.Renderer();
    EXPECT_EQ(g_pKD3DEffect->GetEffectInfo(KBasicString(u"BloomH")), nullptr);
    // This lookup is the first use of Saturation: it makes the device try the program, which
    // writes the second log line. The count of 1 above therefore has to be checked before it.
    EXPECT_EQ(g_pKD3DEffect->GetEffectInfo(KBasicString(u"Saturation")), nullptr);
    EXPECT_TRUE(log.Contains(u"KD3DEffect::UseEffect Saturation: ..\\RiriData\\ClientSide1\\HLSL\\PP_ColorSaturation.fx "
                             u"the device cannot build its program"))
        << log.Dump();
    EXPECT_EQ(log.Count(u"the effect is left out"), 2u) << log.Dump();
    EXPECT_EQ(r.IsSupportEffect(KBasicString(u"BloomH")), 0u);
    EXPECT_EQ(r.IsSupportEffect(KBasicString(u"Saturation")), 0u);
    EXPECT_EQ(r.IsSupportEffect(KBasicString(u"Inverse")), 1u);
    // The chains without them: "shan1" was Saturation, BloomH, BloomV.
    SEffectChain* shan1 = g_pKD3DEffect->GetEffect(KBasicString(u"shan1"));
    ASSERT_NE(shan1, nullptr);
    // Entries are dropped one by one: with Saturation and BloomH gone the chain stays and runs
    // what is left.
    ASSERT_EQ(shan1->m_vecpEffects.Count(), 1);
    EXPECT_EQ(shan1->m_vecpEffects[0]->m_strName, u"BloomV");
    EXPECT_EQ(g_pKD3DEffect->GetEffect(KBasicString(u"Glow"))->m_vecpEffects.Count(), 7);
    // A chain left empty selects nothing to run.
    EXPECT_EQ(r.SetCurrentEffect(KBasicString(u"shan2")), 1);
    EXPECT_EQ(r.HaveEffect(), 0);

    // The others draw: Inverse over a plain colour.
    device->BeginScene();
    // The colour is put in the target before DoPostProcess, which takes it as the picture to
    // invert.
    device->Clear(0, nullptr, GfxClear::Target, GfxArgb(255, 200, 100, 50), 1.0f, 0);
    ASSERT_EQ(r.SetCurrentEffect(KBasicString(u"Inverse")), 1);
    r.DoPostProcess();
    device->EndScene();
    const std::vector<uint32_t> px = gl.ReadBack();
    ASSERT_EQ(px.size(), size_t(kProgramN) * kProgramN);
    // The inverse is 55, 155, 205, or 0x37, 0x9B, 0xCD; the mask drops alpha. One pixel is enough
    // because the whole picture has one colour.
    EXPECT_EQ(px[size_t(5) * kProgramN + 7] & 0xFFFFFFu, 0x379BCDu);  // 255 - (200, 100, 50)
}

}  // namespace
