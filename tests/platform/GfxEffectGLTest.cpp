// Effects on the OpenGL device under SDL_VIDEODRIVER=offscreen: a pass's
// program draws instead of the fixed-function one, with its parameters,
// textures, the device's pixel conventions and the alpha test; checked by
// reading pixels back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GfxDevice.h"
#include "GfxEffect.h"
#include "GfxGLDeviceFixture.h"
#include "PlatformWindow.h"

using namespace Platform;

namespace {

constexpr uint32_t kEffectW = 32, kEffectH = 32;

struct PTVertex {
    float x, y, z, rhw;
    float u, v;
};

class GfxEffectGLTest : public GfxGLDeviceTest {
protected:
    GfxGLDeviceOptions Options() const override {
        GfxGLDeviceOptions o;
        o.width = kEffectW;
        o.height = kEffectH;
        o.title = u"GfxEffectGLTest";
        return o;
    }
    void SetUp() override {
        GfxGLDeviceTest::SetUp();
        if (IsSkipped()) return;
        m_GL.device->SetRenderState(GfxRenderState::ZEnable, 0);
    }
    void TearDown() override {
        if (m_effect) m_effect->Release();
        GfxGLDeviceTest::TearDown();
    }

    static GfxEffectDesc Desc() {
        GfxEffectDesc d;
        d.name = "Test";
        GfxEffectParamDesc color;
        color.name = "vColor";
        color.type = GfxEffectParamType::Vector;
        GfxEffectParamDesc scale;
        scale.name = "fScale";
        scale.value[0] = 1.0f;
        GfxEffectParamDesc tex;
        tex.name = "g_txSrc";
        tex.type = GfxEffectParamType::Texture;
        tex.sampler.filter = GfxFilter::Point;
        GfxEffectParamDesc mode;
        mode.name = "nMode";
        mode.type = GfxEffectParamType::Int;
        d.parameters = {color, scale, tex, mode};
        GfxEffectPassDesc p;
        p.vertexShader =
            "out vec2 vUV;\n"
            "void main() { gl_Position = gfxPretransformed(aPosition); vUV = aTex0.xy; }\n";
        p.fragmentShader =
            "in vec2 vUV;\n"
            "uniform vec4 vColor;\nuniform float fScale;\nuniform sampler2D g_txSrc;\nuniform int nMode;\n"
            "void main() {\n"
            "  vec4 c = nMode == 1 ? texture(g_txSrc, vUV) : vColor * fScale;\n"
            "  gfxOutput(c);\n"
            "}\n";
        d.techniques = {{"PostProcess", {p}}};
        return d;
    }

    void DrawQuad(float x0, float y0, float x1, float y1) {
        PTVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0.5f, 1, 0, 0}, {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, 1, 0},
                         {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, 0, 1}, {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, 1, 1}};
        m_GL.device->SetFVF(GfxFvf::XYZRHW | GfxFvf::Tex1);
        ASSERT_EQ(m_GL.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, v, sizeof(PTVertex)), GfxResult::Ok);
    }
    uint32_t Pixel(int x, int y) {
        const std::vector<uint32_t> px = ReadBack();
        EXPECT_EQ(px.size(), size_t(kEffectW) * kEffectH);
        return px.size() == size_t(kEffectW) * kEffectH ? px[size_t(y) * kEffectW + x] : 0;
    }

    GfxEffect* m_effect = nullptr;
};

TEST_F(GfxEffectGLTest, APassDrawsWithItsParametersWhereTheFixedFunctionWould) {
    ASSERT_EQ(m_GL.device->CreateEffect(Desc(), &m_effect), GfxResult::Ok) << GfxLastError();
    m_GL.device->Clear(0, nullptr, GfxClear::Target, 0xFF000000u, 1.0f, 0);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    m_effect->SetVector("vColor", red);
    m_effect->SetFloat("fScale", 0.5f);
    uint32_t passes = 0;
    ASSERT_EQ(m_effect->Begin(&passes), GfxResult::Ok);
    ASSERT_EQ(m_effect->BeginPass(0), GfxResult::Ok);
    DrawQuad(8, 4, 16, 12);  // pixels 8..15 x 4..11
    m_effect->EndPass();
    m_effect->End();
    const uint32_t inside = Pixel(8, 4), outsideX = Pixel(16, 4), outsideY = Pixel(8, 12), before = Pixel(7, 3);
    EXPECT_NEAR(int((inside >> 16) & 0xFF), 128, 1);
    EXPECT_EQ(inside & 0xFFFF, 0u);
    EXPECT_EQ(outsideX, 0xFF000000u);
    EXPECT_EQ(outsideY, 0xFF000000u);
    EXPECT_EQ(before, 0xFF000000u);
}

TEST_F(GfxEffectGLTest, TexturesSampleTopRowFirstAndTheAlphaTestApplies) {
    ASSERT_EQ(m_GL.device->CreateEffect(Desc(), &m_effect), GfxResult::Ok) << GfxLastError();
    // 2 x 2: top row red (alpha 255), green; bottom row blue (alpha 10), white.
    GfxTexture* t = nullptr;
    ASSERT_EQ(m_GL.device->CreateTexture(2, 2, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &t), GfxResult::Ok);
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0x0A0000FFu, 0xFFFFFFFFu};
    GfxLockedRect lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
    for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, texels + y * 2, 8);
    t->UnlockRect(0);
    m_effect->SetTexture("g_txSrc", t);
    m_effect->SetInt("nMode", 1);
    m_GL.device->Clear(0, nullptr, GfxClear::Target, 0xFF000000u, 1.0f, 0);
    m_GL.device->SetRenderState(GfxRenderState::AlphaTestEnable, 1);
    m_GL.device->SetRenderState(GfxRenderState::AlphaFunc, GfxCmp::Greater);
    m_GL.device->SetRenderState(GfxRenderState::AlphaRef, 100);
    uint32_t passes = 0;
    m_effect->Begin(&passes);
    m_effect->BeginPass(0);
    DrawQuad(0, 0, 16, 16);
    m_effect->EndPass();
    m_effect->End();
    EXPECT_EQ(Pixel(2, 2) & 0xFFFFFF, 0xFF0000u);    // top left: red
    EXPECT_EQ(Pixel(13, 2) & 0xFFFFFF, 0x00FF00u);   // top right: green
    EXPECT_EQ(Pixel(2, 13) & 0xFFFFFF, 0x000000u);   // bottom left: alpha 10 fails the test
    EXPECT_EQ(Pixel(13, 13) & 0xFFFFFF, 0xFFFFFFu);  // bottom right: white
    t->Release();
}

TEST_F(GfxEffectGLTest, AShaderThatDoesNotCompileIsReported) {
    GfxEffectDesc d = Desc();
    d.techniques[0].passes[0].fragmentShader = "void main() { not glsl }\n";
    GfxEffect* e = nullptr;
    EXPECT_EQ(m_GL.device->CreateEffect(d, &e), GfxResult::Fail);
    EXPECT_EQ(e, nullptr);
    EXPECT_NE(GfxLastError().find("Test"), std::string::npos);
}

}  // namespace
