// The post-processing on the OpenGL device (SDL_VIDEODRIVER=offscreen): the
// Glow chain and the depth-of-field chain run over a drawn scene, and the
// back buffer is compared at known points with the shader maths of
// docs/effects.md, worked out here on the CPU with the same 8-bit targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "GfxDevice.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "actors/KMesh.h"
#include "scene/KViewport.h"
#include "resources/KTexture.h"
#include "MaterialTestSupport.h"
#include "StreamTestSupport.h"
#include "PlatformWindow.h"

using namespace Platform;

namespace {

constexpr int kN = 64;  // window and render textures: kN x kN

// ---- the CPU side of the documented maths ------------------------------------------------

// One channel of a kN x kN target (values 0..1, quantised as the 8-bit targets are).
struct Image {
    std::vector<float> p = std::vector<float>(kN * kN, 0.0f);
    float At(int x, int y) const {
        x = std::clamp(x, 0, kN - 1);
        y = std::clamp(y, 0, kN - 1);
        return p[size_t(y) * kN + x];
    }
    float& operator()(int x, int y) { return p[size_t(y) * kN + x]; }
};

float Q(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

// Texel coordinate of a pixel centre: the quad covers out pixels and maps
// them onto source coordinates 0..uMax of the kN-wide texture.
float Coord(int i, int out, float uMax) { return (float(i) + 0.5f) / float(out) * uMax * float(kN); }

float Bilinear(const Image& s, float px, float py) {
    const float fx = px - 0.5f, fy = py - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float ax = fx - float(x0), ay = fy - float(y0);
    return (s.At(x0, y0) * (1 - ax) + s.At(x0 + 1, y0) * ax) * (1 - ay) +
           (s.At(x0, y0 + 1) * (1 - ax) + s.At(x0 + 1, y0 + 1) * ax) * ay;
}
float Point(const Image& s, float px, float py) { return s.At(int(std::floor(px)), int(std::floor(py))); }

// One pass over a region out x out of a fresh target cleared to clearValue.
template <class F>
Image Pass(int out, float clearValue, F f) {
    Image t;
    std::fill(t.p.begin(), t.p.end(), clearValue);
    for (int y = 0; y < out; ++y)
        for (int x = 0; x < out; ++x) t(x, y) = Q(f(x, y));
    return t;
}

Image Down(const Image& s, int out, float uMax, float clearValue) {
    return Pass(out, clearValue, [&](int x, int y) {
        const int i = int(std::floor(Coord(x, out, uMax) - 0.5f)), j = int(std::floor(Coord(y, out, uMax) - 0.5f));
        return (s.At(i, j) + s.At(i + 1, j) + s.At(i, j + 1) + s.At(i + 1, j + 1)) * 0.25f;
    });
}
Image Up(const Image& s, int out, float uMax, float clearValue) {
    return Pass(out, clearValue, [&](int x, int y) { return Bilinear(s, Coord(x, out, uMax), Coord(y, out, uMax)); });
}
Image Taps(const Image& s, int out, float uMax, bool horizontal, const std::vector<float>& w, float clearValue) {
    const int r = int(w.size() / 2);
    float norm = 0;
    for (float v : w) norm += v;
    return Pass(out, clearValue, [&](int x, int y) {
        float sum = 0;
        for (int k = -r; k <= r; ++k) {
            const float px = Coord(x, out, uMax) + (horizontal ? float(k) : 0.0f);
            const float py = Coord(y, out, uMax) + (horizontal ? 0.0f : float(k));
            sum += Point(s, px, py) * w[size_t(k + r)];
        }
        return sum / norm;
    });
}

const std::vector<float> kBloom = {1, 8, 28, 56, 70, 56, 28, 8, 1};
const std::vector<float> kBlur = {1, 6, 15, 20, 15, 6, 1};

// ---- the renderer on the OpenGL device -------------------------------------------------------

struct TLVertex {
    float x, y, z, rhw;
    uint32_t color;
};

class PostProcessGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_GL = std::make_unique<GLRendererFixture>(kN, kN, true);
        if (m_GL->NoDevice()) GTEST_SKIP() << m_GL->Why();
        ASSERT_TRUE(m_GL->Ready()) << m_GL->Why();
        ASSERT_NE(g_pKD3DEffect, nullptr);
        m_pRenderer = &m_GL->Renderer();
        m_pDevice = m_pRenderer->GetDevice();
        m_pDevice->BeginScene();
    }
    void TearDown() override {
        if (m_pDevice) m_pDevice->EndScene();
        m_GL.reset();
    }

    // A rectangle of pixels [x0, x1) x [y0, y1) in one colour, through the fixed function.
    void Rect(int x0, int y0, int x1, int y1, uint32_t argb) {
        const float l = float(x0) - 0.5f, t = float(y0) - 0.5f, r = float(x1) - 0.5f, b = float(y1) - 0.5f;
        const TLVertex v[4] = {{l, t, 0, 1, argb}, {r, t, 0, 1, argb}, {l, b, 0, 1, argb}, {r, b, 0, 1, argb}};
        m_pDevice->SetRenderState(GfxRenderState::Lighting, 0);
        m_pDevice->SetRenderState(GfxRenderState::ZEnable, 0);
        m_pDevice->SetRenderState(GfxRenderState::AlphaBlendEnable, 0);
        m_pDevice->SetRenderState(GfxRenderState::AlphaTestEnable, 0);
        m_pDevice->SetRenderState(GfxRenderState::FogEnable, 0);
        m_pDevice->SetTexture(0, nullptr);
        m_pDevice->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::SelectArg2);
        m_pDevice->SetTextureStageState(0, GfxStageState::ColorArg2, GfxTa::Diffuse);
        m_pDevice->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::SelectArg2);
        m_pDevice->SetTextureStageState(0, GfxStageState::AlphaArg2, GfxTa::Diffuse);
        m_pDevice->SetTextureStageState(1, GfxStageState::ColorOp, GfxTop::Disable);
        m_pDevice->SetFVF(GfxFvf::XYZRHW | GfxFvf::Diffuse);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(TLVertex)), GfxResult::Ok);
    }
    std::vector<uint32_t> BackBuffer() {
        std::vector<uint32_t> px = m_GL->ReadBack();
        EXPECT_FALSE(px.empty());
        return px;
    }
    static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }

    MaterialObjectScope m_Objects;
    std::unique_ptr<GLRendererFixture> m_GL;
    KD3DInterface* m_pRenderer = nullptr;
    GfxDevice* m_pDevice = nullptr;
};

TEST_F(PostProcessGLTest, EveryBuiltInEffectBuildsOnTheDevice) {
    const char16_t* names[] = {u"Shadowmap", u"Projector", u"Halftone", u"Inverse", u"Monochrome", u"Saturation",
                               u"Scene", u"DownFilter2", u"UpFilter2", u"Combine4", u"BrightPass", u"BlurH",
                               u"BlurV", u"BloomH", u"BloomV", u"Combine", u"Edge", u"Depth", u"DOFPreCombine",
                               u"DOFPostCombine", u"Water", u"Bump"};
    for (const char16_t* name : names) {
        SEffectInfo* e = g_pKD3DEffect->GetEffectInfo(KBasicString(name));
        ASSERT_NE(e, nullptr) << GfxLastError();
        EXPECT_NE(e->m_pEffect, nullptr);
    }
    // "!RELOADEFFECT" builds them all again.
    m_pRenderer->ReloadEffect();
    EXPECT_NE(g_pKD3DEffect->GetEffectInfo(KBasicString(u"Water"))->m_pEffect, nullptr);
}

TEST_F(PostProcessGLTest, InverseAndMonochromeFollowTheirFormulas) {
    m_pDevice->Clear(0, nullptr, GfxClear::Target, GfxArgb(255, 200, 100, 50), 1.0f, 0);
    ASSERT_EQ(m_pRenderer->SetCurrentEffect(KBasicString(u"Inverse")), 1);
    ASSERT_EQ(m_pRenderer->AppendEffect(KBasicString(u"Monochrome")), 1);
    m_pRenderer->DoPostProcess();
    // 1 - (200, 100, 50) = (55, 155, 205); its luminance 0.299 x 55 + 0.587 x 155 + 0.114 x 205 = 131.3.
    const uint32_t c = BackBuffer()[size_t(10) * kN + 10];
    EXPECT_NEAR(int((c >> 16) & 0xFF), 131, 1);
    EXPECT_NEAR(Green(c), 131, 1);
    EXPECT_NEAR(int(c & 0xFF), 131, 1);
}

TEST_F(PostProcessGLTest, RenderDepthWritesTheViewDepthOfAStaticMesh) {
    // A white two-sided texture as the only material.
    auto* texture = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    texture->m_nWidth = texture->m_nHeight = 2;
    texture->m_byPixelFormat = eTexFormat_Default;
    texture->m_nDataSize = 16;
    texture->m_pMipmap = new uint8_t[16];
    std::memset(texture->m_pMipmap, 0xFF, 16);
    texture->m_bTwoSide = 1;
    texture->AddRef();
    KMaterialProperity* material = CreateMaterialProperity();
    material->SetFullPkgName(u"TEST.WHITE");
    material->m_pResource = texture;
    KVector<KMaterialProperity*> materials;
    materials.PushBack(material);

    // A square at view depth 500 covering the middle of the screen.
    auto* mesh = static_cast<KStaticMesh*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMesh)));
    const float corners[4][2] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    for (int i = 0; i < 4; ++i) {
        SMeshVertex v;
        v.m_vPosition = KVector3{corners[i][0], corners[i][1], 500.0f};
        v.m_vNormal = KVector3{0, 0, -1};
        mesh->m_vecVertex.PushBack(v);
        SMeshWedge w;
        w.m_dwVertexIndex = uint32_t(i);
        mesh->m_vecWedge.PushBack(w);
    }
    SMeshFace a, b;
    a.m_wWedgeIndex[0] = 0, a.m_wWedgeIndex[1] = 1, a.m_wWedgeIndex[2] = 2;
    b.m_wWedgeIndex[0] = 0, b.m_wWedgeIndex[1] = 2, b.m_wWedgeIndex[2] = 3;
    mesh->m_vecFace.PushBack(a);
    mesh->m_vecFace.PushBack(b);
    mesh->BuildMesh();

    // Camera at the origin looking along +z; a projection whose w is the view
    // depth and that maps x, y = +-400 at depth 500 to the screen edges.
    KViewport viewport;
    viewport.m_matProj.m[0][0] = 1.25f;
    viewport.m_matProj.m[1][1] = 1.25f;
    viewport.m_matProj.m[2][2] = 1000.0f / 990.0f;
    viewport.m_matProj.m[3][2] = -10.0f * 1000.0f / 990.0f;
    viewport.m_matProj.m[2][3] = 1.0f;
    viewport.m_matProj.m[3][3] = 0.0f;
    KViewport* previous = g_pActiveViewport;
    g_pActiveViewport = &viewport;

    KRenderTexture* depth = m_pRenderer->GetDepthRT();
    depth->SetRenderTarget(0, 0);
    m_pDevice->Clear(0, nullptr, GfxClear::Target | GfxClear::ZBuffer, 0, 1.0f, 0);
    m_pRenderer->RenderDepth(mesh, &materials);
    std::vector<uint32_t> px;
    GfxRef<GfxSurface> surface;
    ASSERT_EQ(static_cast<GfxTexture*>(m_pRenderer->FindDeviceTexture(depth))->GetSurfaceLevel(0, surface.Out()),
              GfxResult::Ok);
    ASSERT_EQ(m_pDevice->ReadSurfacePixels(surface.Get(), &px, nullptr, nullptr), GfxResult::Ok);
    depth->RestoreRenderTarget(0, 0);
    g_pActiveViewport = previous;

    // The square covers pixels 24..39; inside, red, green and blue hold 500 x 256.
    auto decode = [](uint32_t c) {
        return float(((c >> 16) & 0xFF) * 65536u + ((c >> 8) & 0xFF) * 256u + (c & 0xFF)) / 256.0f;
    };
    const uint32_t centre = px[size_t(32) * kN + 32];
    EXPECT_EQ(centre >> 24, 255u);
    EXPECT_NEAR(decode(centre), 500.0f, 0.01f);
    EXPECT_EQ(px[size_t(30) * kN + 25] >> 24, 255u);
    EXPECT_EQ(px[size_t(4) * kN + 4], 0u);  // nothing drawn: alpha 0
    EXPECT_EQ(px[size_t(32) * kN + 45], 0u);
    mesh->Destroy();
    DestroyMaterialProperity(material);
}

TEST_F(PostProcessGLTest, GlowMatchesTheDocumentedMathsAtKnownPoints) {
    // A grey background with a bright square.
    const uint8_t background = 40, bright = 250;
    m_pDevice->Clear(0, nullptr, GfxClear::Target, GfxArgb(255, background, background, background), 1.0f, 0);
    Rect(16, 16, 32, 32, GfxArgb(255, bright, bright, bright));
    ASSERT_EQ(m_pRenderer->SetCurrentEffect(KBasicString(u"Glow")), 1);
    m_pRenderer->SetGlowArg(1.0f, 0.75f, 0.07f);  // threshold 0.7 in BrightPass
    m_pRenderer->DoPostProcess();

    // The same chain on the CPU. Pass targets are cleared to 0 before each pass.
    Image scene;
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x) scene(x, y) = float(x >= 16 && x < 32 && y >= 16 && y < 32 ? bright : background) / 255.0f;
    const Image d1 = Down(scene, kN / 2, 1.0f, 0);
    const Image d2 = Down(d1, kN / 4, 0.5f, 0);
    const Image bp = Pass(kN / 4, 0, [&](int x, int y) {
        return std::max(Bilinear(d2, Coord(x, kN / 4, 0.25f), Coord(y, kN / 4, 0.25f)) - 0.7f, 0.0f);
    });
    const Image bh = Taps(bp, kN / 4, 0.25f, true, kBloom, 0);
    const Image bv = Taps(bh, kN / 4, 0.25f, false, kBloom, 0);
    const Image u1 = Up(bv, kN / 2, 0.25f, 0);
    const Image u2 = Up(u1, kN, 0.5f, 0);
    const Image combined = Pass(kN, 0, [&](int x, int y) {
        return (scene.At(x, y) + Bilinear(u2, Coord(x, kN, 1.0f), Coord(y, kN, 1.0f)) * 0.75f) * 1.0f;
    });

    const std::vector<uint32_t> px = BackBuffer();
    int checked = 0, glowing = 0;
    for (int y = 2; y < kN; y += 3) {
        for (int x = 2; x < kN; x += 3) {
            const int want = int(std::lround(combined.At(x, y) * 255.0f));
            const int got = Green(px[size_t(y) * kN + x]);
            EXPECT_NEAR(got, want, 3) << "at " << x << ", " << y;
            ++checked;
            if (want > background + 3 && !(x >= 16 && x < 32 && y >= 16 && y < 32)) ++glowing;
        }
    }
    EXPECT_GT(checked, 400);
    EXPECT_GT(glowing, 10);  // the glow reaches past the square
    // Far from the square the scene is unchanged; the square itself saturates.
    EXPECT_NEAR(Green(px[size_t(60) * kN + 60]), background, 1);
    EXPECT_EQ(Green(px[size_t(24) * kN + 24]), 255);
}

TEST_F(PostProcessGLTest, DepthOfFieldBlursByDistanceFromTheFocus) {
    // Vertical stripes two pixels wide: sharp, they alternate 0 and 255;
    // blurred (two halvings), they are an even grey.
    m_pDevice->Clear(0, nullptr, GfxClear::Target, 0xFF000000u, 1.0f, 0);
    for (int x = 0; x < kN; x += 4) Rect(x, 0, x + 2, kN, 0xFFFFFFFFu);

    // Depth: rows 0-19 at the focus (300), rows 20-39 halfway to the far
    // limit (500: blur 0.5), rows 40-63 beyond it (1000: blur 1).
    KRenderTexture* depth = m_pRenderer->GetDepthRT();
    ASSERT_NE(depth, nullptr);
    auto encode = [](float d) {
        const uint32_t v = uint32_t(std::lround(d * 256.0f));
        return GfxArgb(255, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    depth->SetRenderTarget(0, 0);
    Rect(0, 0, kN, 20, encode(300.0f));
    Rect(0, 20, kN, 40, encode(500.0f));
    Rect(0, 40, kN, kN, encode(1000.0f));
    depth->RestoreRenderTarget(0, 0);

    m_pRenderer->DoDepthOfField(300.0f);

    // The DOF chain on the CPU: the pre-combine copies the scene; every
    // target is cleared to opaque black before its pass.
    Image scene;
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x) scene(x, y) = (x % 4) < 2 ? 1.0f : 0.0f;
    const Image d1 = Down(scene, kN / 2, 1.0f, 0);
    const Image d2 = Down(d1, kN / 4, 0.5f, 0);
    const Image bh = Taps(d2, kN / 4, 0.25f, true, kBlur, 0);
    const Image bv = Taps(bh, kN / 4, 0.25f, false, kBlur, 0);
    const Image u1 = Up(bv, kN / 2, 0.25f, 0);
    const Image u2 = Up(u1, kN, 0.5f, 0);
    auto blurAmount = [](int y) { return y < 20 ? 0.0f : y < 40 ? 0.5f : 1.0f; };

    const std::vector<uint32_t> px = BackBuffer();
    for (int y = 4; y < kN - 4; y += 5) {
        for (int x = 12; x < kN - 12; x += 1) {
            const float blurred = Bilinear(u2, Coord(x, kN, 1.0f), Coord(y, kN, 1.0f));
            const float want = Q(scene.At(x, y) + (blurred - scene.At(x, y)) * blurAmount(y));
            EXPECT_NEAR(Green(px[size_t(y) * kN + x]), int(std::lround(want * 255.0f)), 3) << "at " << x << ", " << y;
        }
    }
    // In focus the stripes stay sharp; beyond the far limit they are grey.
    EXPECT_EQ(Green(px[size_t(10) * kN + 32]), 255);
    EXPECT_EQ(Green(px[size_t(10) * kN + 34]), 0);
    EXPECT_NEAR(Green(px[size_t(50) * kN + 32]), 128, 3);
    EXPECT_NEAR(Green(px[size_t(50) * kN + 34]), 128, 3);
}

}  // namespace
