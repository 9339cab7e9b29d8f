// Effects on the null device: descriptions, parameters by name, techniques,
// annotations, the pass protocol and what each draw inside a pass records.
#include <gtest/gtest.h>

#include <cstring>

#include "GfxEffect.h"
#include "GfxNullDeviceFixture.h"

using namespace Platform;

namespace {

GfxEffectParamDesc Param(const char* name, GfxEffectParamType type, float value = 0.0f) {
    GfxEffectParamDesc p;
    p.name = name;
    p.type = type;
    p.value[0] = value;
    return p;
}

GfxEffectPassDesc Pass(float scaleX = 0.0f) {
    GfxEffectPassDesc p;
    p.vertexShader = "void main() { gl_Position = gfxPretransformed(aPosition); }\n";
    p.fragmentShader = "void main() { gfxOutput(vec4(1.0)); }\n";
    if (scaleX != 0.0f) p.annotations = {{"fScaleX", scaleX}, {"fScaleY", scaleX}};
    return p;
}

GfxEffectDesc SampleDesc() {
    GfxEffectDesc d;
    d.name = "Sample";
    d.parameters = {Param("fExposure", GfxEffectParamType::Float, 1.5f), Param("nCount", GfxEffectParamType::Int, 3),
                    Param("bOn", GfxEffectParamType::Bool), Param("vColor", GfxEffectParamType::Vector),
                    Param("mWorld", GfxEffectParamType::Matrix), Param("g_txSrc", GfxEffectParamType::Texture)};
    d.techniques = {{"First", {Pass(0.5f)}}, {"PostProcess", {Pass(), Pass(2.0f)}}};
    return d;
}

struct Quad {
    float x, y, z, rhw;
};

class GfxEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(h.device, nullptr);
        ASSERT_EQ(h.device->CreateEffect(SampleDesc(), &effect), GfxResult::Ok);
    }
    void TearDown() override {
        if (effect) effect->Release();
    }
    void DrawQuad() {
        Quad q[4] = {{0, 0, 0, 1}, {8, 0, 0, 1}, {0, 8, 0, 1}, {8, 8, 0, 1}};
        h.device->SetFVF(GfxFvf::XYZRHW);
        ASSERT_EQ(h.device->DrawPrimitiveUP(GfxPrimitiveType::TriangleStrip, 2, q, sizeof(Quad)), GfxResult::Ok);
    }
    GfxNullDeviceHolder h{16, 16};
    GfxEffect* effect = nullptr;
};

TEST_F(GfxEffectTest, ParametersAreSetAndReadByNameWithTheirTypes) {
    float f = 0;
    ASSERT_EQ(effect->GetFloat("fExposure", &f), GfxResult::Ok);
    EXPECT_FLOAT_EQ(f, 1.5f);  // the description's initial value
    EXPECT_EQ(effect->SetFloat("fExposure", 0.25f), GfxResult::Ok);
    EXPECT_EQ(effect->GetFloat("fExposure", &f), GfxResult::Ok);
    EXPECT_FLOAT_EQ(f, 0.25f);

    // Numbers convert among float, int and bool.
    int32_t n = 0;
    EXPECT_EQ(effect->SetFloat("nCount", 7.9f), GfxResult::Ok);
    EXPECT_EQ(effect->GetInt("nCount", &n), GfxResult::Ok);
    EXPECT_EQ(n, 7);
    bool b = false;
    EXPECT_EQ(effect->SetInt("bOn", 5), GfxResult::Ok);
    EXPECT_EQ(effect->GetBool("bOn", &b), GfxResult::Ok);
    EXPECT_TRUE(b);

    const float v[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    float got[4] = {};
    EXPECT_EQ(effect->SetVector("vColor", v), GfxResult::Ok);
    EXPECT_EQ(effect->GetVector("vColor", got), GfxResult::Ok);
    EXPECT_FLOAT_EQ(got[2], 0.3f);
    GfxMatrix m;
    m.m[3][0] = 5.0f;
    GfxMatrix mg;
    EXPECT_EQ(effect->SetMatrix("mWorld", m), GfxResult::Ok);
    EXPECT_EQ(effect->GetMatrix("mWorld", &mg), GfxResult::Ok);
    EXPECT_TRUE(mg == m);

    // Unknown names and types that do not convert are refused.
    EXPECT_EQ(effect->SetFloat("Missing", 1.0f), GfxResult::InvalidCall);
    EXPECT_EQ(effect->SetFloat("vColor", 1.0f), GfxResult::InvalidCall);
    EXPECT_EQ(effect->SetVector("fExposure", v), GfxResult::InvalidCall);
    EXPECT_EQ(effect->SetMatrix("g_txSrc", m), GfxResult::InvalidCall);
    EXPECT_EQ(effect->SetTexture("fExposure", nullptr), GfxResult::InvalidCall);
    EXPECT_EQ(effect->FindParameter("g_txSrc"), 5);
    EXPECT_EQ(effect->FindParameter("g_txsrc"), -1);  // names are case-sensitive
}

TEST_F(GfxEffectTest, TechniquesAndPassAnnotations) {
    EXPECT_STREQ(effect->GetCurrentTechnique(), "First");
    EXPECT_EQ(effect->SetTechnique("Missing"), GfxResult::InvalidCall);
    EXPECT_STREQ(effect->GetCurrentTechnique(), "First");
    ASSERT_EQ(effect->SetTechnique("PostProcess"), GfxResult::Ok);
    EXPECT_TRUE(effect->HasTechnique("First"));
    EXPECT_FALSE(effect->HasTechnique("DepthRender"));

    float s = -1.0f;
    EXPECT_FALSE(effect->GetPassAnnotation(0, "fScaleX", &s));
    EXPECT_FLOAT_EQ(s, -1.0f);
    EXPECT_TRUE(effect->GetPassAnnotation(1, "fScaleY", &s));
    EXPECT_FLOAT_EQ(s, 2.0f);
    EXPECT_FALSE(effect->GetPassAnnotation(2, "fScaleX", &s));

    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes), GfxResult::Ok);
    EXPECT_EQ(passes, 2u);
    EXPECT_EQ(effect->SetTechnique("First"), GfxResult::InvalidCall);  // not while begun
    EXPECT_EQ(effect->Begin(&passes), GfxResult::InvalidCall);
    EXPECT_EQ(effect->BeginPass(2), GfxResult::InvalidCall);
    ASSERT_EQ(effect->BeginPass(0), GfxResult::Ok);
    EXPECT_EQ(effect->BeginPass(1), GfxResult::InvalidCall);  // one pass at a time
    EXPECT_EQ(effect->EndPass(), GfxResult::Ok);
    EXPECT_EQ(effect->End(), GfxResult::Ok);
    EXPECT_EQ(effect->End(), GfxResult::InvalidCall);
    EXPECT_EQ(effect->CommitChanges(), GfxResult::InvalidCall);  // outside a pass
}

TEST_F(GfxEffectTest, DrawsInsideAPassUseTheCommittedValues) {
    GfxTexture* tex = nullptr;
    ASSERT_EQ(h.device->CreateTexture(4, 4, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &tex), GfxResult::Ok);
    ASSERT_EQ(effect->SetTexture("g_txSrc", tex), GfxResult::Ok);
    effect->SetFloat("fExposure", 2.0f);
    ASSERT_EQ(effect->SetTechnique("PostProcess"), GfxResult::Ok);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes), GfxResult::Ok);
    ASSERT_EQ(effect->BeginPass(1), GfxResult::Ok);
    EXPECT_EQ(h.device->State().effect, effect);
    DrawQuad();
    effect->SetFloat("fExposure", 3.0f);  // not committed yet
    DrawQuad();
    effect->CommitChanges();
    DrawQuad();
    effect->EndPass();
    EXPECT_EQ(h.device->State().effect, nullptr);
    DrawQuad();  // fixed function again
    effect->End();

    const auto& draws = h.device->Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].effect.effect, "Sample");
    EXPECT_EQ(draws[0].effect.technique, "PostProcess");
    EXPECT_EQ(draws[0].effect.pass, 1);
    EXPECT_FLOAT_EQ(draws[0].effect.Float("fExposure"), 2.0f);
    EXPECT_EQ(draws[0].effect.Texture("g_txSrc"), tex);
    EXPECT_FLOAT_EQ(draws[1].effect.Float("fExposure"), 2.0f);
    EXPECT_FLOAT_EQ(draws[2].effect.Float("fExposure"), 3.0f);
    EXPECT_TRUE(draws[3].effect.effect.empty());
    EXPECT_TRUE(h.device->HasCall("Effect.SetFloat(Sample,fExposure,3)"));
    EXPECT_TRUE(h.device->HasCall("Effect.BeginPass(Sample,1)"));

    // The effect holds its texture; releasing both in either order is safe.
    tex->Release();
    EXPECT_NE(effect->GetTexture("g_txSrc"), nullptr);
}

TEST_F(GfxEffectTest, PassRenderStatesHoldForThePassAndAreRestoredAtEnd) {
    GfxEffectDesc d = SampleDesc();
    d.name = "States";
    d.techniques[1].passes[0].renderStates = {{GfxRenderState::ZEnable, 0}, {GfxRenderState::CullMode, GfxCull::None}};
    d.techniques[1].passes[1].renderStates = {{GfxRenderState::ZEnable, 0}};
    GfxEffect* e = nullptr;
    ASSERT_EQ(h.device->CreateEffect(d, &e), GfxResult::Ok);
    h.device->SetRenderState(GfxRenderState::ZEnable, 1);
    const uint32_t cull = h.device->GetRenderState(GfxRenderState::CullMode);
    ASSERT_EQ(e->SetTechnique("PostProcess"), GfxResult::Ok);
    uint32_t passes = 0;
    e->Begin(&passes);
    e->BeginPass(0);
    DrawQuad();
    e->EndPass();
    e->BeginPass(1);
    e->EndPass();
    EXPECT_EQ(h.device->GetRenderState(GfxRenderState::ZEnable), 0u);  // until End
    e->End();
    ASSERT_EQ(h.device->Draws().size(), 1u);
    EXPECT_EQ(h.device->Draws()[0].state.Render(GfxRenderState::ZEnable), 0u);
    EXPECT_EQ(h.device->Draws()[0].state.Render(GfxRenderState::CullMode), GfxCull::None);
    EXPECT_EQ(h.device->GetRenderState(GfxRenderState::ZEnable), 1u);
    EXPECT_EQ(h.device->GetRenderState(GfxRenderState::CullMode), cull);
    e->Release();
}

TEST(GfxEffectDescTest, MalformedDescriptionsAreRefused) {
    GfxNullDeviceHolder h(8, 8);
    ASSERT_NE(h.device, nullptr);
    GfxEffect* e = nullptr;
    auto expectRefused = [&](GfxEffectDesc d) {
        EXPECT_EQ(h.device->CreateEffect(d, &e), GfxResult::InvalidCall);
        EXPECT_EQ(e, nullptr);
    };
    GfxEffectDesc d = SampleDesc();
    d.parameters.push_back(Param("fExposure", GfxEffectParamType::Float));  // twice
    expectRefused(d);
    d = SampleDesc();
    d.parameters.push_back(Param("gfx_Viewport", GfxEffectParamType::Vector));  // the backend's own
    expectRefused(d);
    d = SampleDesc();
    d.parameters.push_back(Param("2bad", GfxEffectParamType::Float));
    expectRefused(d);
    d = SampleDesc();
    d.techniques[0].passes.clear();
    expectRefused(d);
    d = SampleDesc();
    d.techniques[1].passes[0].fragmentShader.clear();
    expectRefused(d);
    d = SampleDesc();
    for (int i = 0; i < 8; ++i) d.parameters.push_back(Param(("t" + std::to_string(i)).c_str(), GfxEffectParamType::Texture));
    expectRefused(d);  // nine textures
    EXPECT_EQ(h.device->CreateEffect(SampleDesc(), nullptr), GfxResult::InvalidCall);
}

TEST(GfxEffectDescTest, AnEffectBoundAtDeviceReleaseIsDroppedSafely) {
    GfxEffect* e = nullptr;
    {
        GfxNullDeviceHolder h(8, 8);
        ASSERT_EQ(h.device->CreateEffect(SampleDesc(), &e), GfxResult::Ok);
        uint32_t passes = 0;
        e->Begin(&passes);
        e->BeginPass(0);
    }
    // The device is gone: the effect stays valid memory and refuses to draw.
    EXPECT_EQ(e->GetDevice(), nullptr);
    EXPECT_EQ(e->SetFloat("fExposure", 1.0f), GfxResult::Ok);
    EXPECT_EQ(e->EndPass(), GfxResult::Ok);
    EXPECT_EQ(e->End(), GfxResult::Ok);
    uint32_t passes = 0;
    EXPECT_EQ(e->Begin(&passes), GfxResult::InvalidCall);
    e->Release();
}

}  // namespace
