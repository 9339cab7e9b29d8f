// The render-state record: defaults and reset, and how each pushing draw
// applies it to the device and resets it (null device).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/KD3DInterface.h"
#include "engine/KEngine.h"
#include "scene/KLight.h"
#include "KLogCapture.h"
#include "resources/KTexture.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// Fixture for tests that draw. SetUp builds the renderer on the null device and binds a quad; the
// tests then read back either the current record, the state stored with a draw, or the device's
// call log.
class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.Build(), 0);
        // The quad gives the draws a vertex and an index source; the tests themselves pass nothing
        // but counts and offsets.
        BindTestQuad(*r->GetDevice());
        // Building and binding also make device calls, so the log is emptied last and a test's
        // Calls() starts with its own work.
        r.Device().ClearCalls();
    }
    // Calls back() on the draw list, which is undefined on an empty list: a test must have made a
    // draw that reached the device first. The state in the record is the one in force at the draw,
    // before the reset that follows it.
    const NullGfxDevice::DrawRecord& LastDraw() { return r.Device().Draws().back(); }
    CRenderState& Record() { return *r->GetCurrentRenderState(); }

    // Members are built in order and destroyed in reverse, so the object scope exists before the
    // renderer and outlives it. Swapping the two would leave the renderer to be torn down after
    // the scope had ended.
    MaterialObjectScope objects;
    NullRendererFixture r;
};

// Works on bare records without a renderer: Init gives the defaults, and ResetFrom copies them
// back over a changed record except for the two light tint members.
TEST(RenderStateRecordTest, DefaultsAndResetKeepTheLightTint) {
    CRenderState def;
    def.Init();
    EXPECT_EQ(def.m_dwResetStart, 24u);
    EXPECT_EQ(def.m_bLighting, 0u);
    EXPECT_EQ(def.m_dwTextureFactorOp, GfxTop::Modulate);
    // KColor takes alpha first, so this is opaque black, 0xFF000000, which shows up as 4278190080
    // in the call log expected further down.
    EXPECT_EQ(def.m_TextureFactor, KColor(255, 0, 0, 0));
    EXPECT_EQ(def.m_dwStageZeroOwner, 2u);
    EXPECT_EQ(def.m_dwFillMode, GfxFill::Solid);
    EXPECT_EQ(def.m_dwSrcBlend, GfxBlend::SrcAlpha);
    EXPECT_EQ(def.m_dwDestBlend, GfxBlend::InvSrcAlpha);
    EXPECT_EQ(def.m_dwAlphaRef, 127u);
    // Stage 3 and light 7 look at the arrays away from element 0, so an Init that filled just the
    // first entry would fail here.
    EXPECT_EQ(def.m_Stages[3].m_dwAddressU, GfxAddress::Clamp);
    EXPECT_EQ(def.m_Stages[3].m_dwColorOp, GfxTop::SelectArg1);
    EXPECT_EQ(def.m_Stages[3].m_dwColorArg1, GfxTa::Current);
    EXPECT_EQ(def.m_Lights[7].Diffuse.a, 0.0f);

    CRenderState current;
    current.Init();
    // Every member set here differs from its default, otherwise the checks after the reset could
    // not tell a kept value from a restored one.
    current.m_bLightAmbientAdd = 1;
    current.m_LightAmbientColor = KColor(255, 9, 8, 7);
    current.m_bLighting = 1;
    current.m_dwHighestStage = 5;
    current.m_Stages[2].m_dwColorOp = GfxTop::Add;
    current.m_dwLightCount = 3;
    current.ResetFrom(def);
    // The tint switch and its colour survive the reset, so a tint set once still applies to lights
    // added after a later draw has reset the record.
    EXPECT_EQ(current.m_bLightAmbientAdd, 1u);
    EXPECT_EQ(current.m_LightAmbientColor, KColor(255, 9, 8, 7));
    EXPECT_EQ(current.m_bLighting, 0u);
    EXPECT_EQ(current.m_dwHighestStage, 0u);
    EXPECT_EQ(current.m_Stages[2].m_dwColorOp, GfxTop::SelectArg1);
    EXPECT_EQ(current.m_dwLightCount, 0u);
}

TEST_F(RenderStateTest, AlphaLevelBlendsAndOnlyTheIndexedDrawScalesTheAlphaReference) {
    KTexture* t = MakeTestTexture(4, 200, 100, 50);
    ASSERT_NE(t, nullptr);

    // Both draws get the same setup. It is repeated on every pass because the draw at the end of
    // the previous pass has reset the record.
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "DrawPrimitiveIB" : "DrawPrimitiveVB");
        ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
        r->SetAlphaLevel(200);
        // The last argument, 1, makes the indexed draw reset the record afterwards; with 0 it
        // would keep it. DrawPrimitiveVB has no such argument and resets whenever it is called.
        if (indexed) ASSERT_EQ(r->DrawPrimitiveIB(4, 0, 0, 6, 0, 2, 1), 0);
        else ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
        // The checks read the state stored with the draw, not the live device, because by now the
        // reset has disabled stage 0 and unbound its texture.
        const GfxDeviceState& s = LastDraw().state;
        EXPECT_EQ(s.Render(GfxRenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(s.Render(GfxRenderState::SrcBlend), GfxBlend::SrcAlpha);
        EXPECT_EQ(s.Render(GfxRenderState::DestBlend), GfxBlend::InvSrcAlpha);
        // The alpha level becomes the top byte of the texture factor: 200 is 0xC8, and the colour
        // bytes stay 0.
        EXPECT_EQ(s.Render(GfxRenderState::TextureFactor), 0xC8000000u);
        // The automatic stage claims stage 0: texture colour, alpha times the factor.
        EXPECT_EQ(s.Stage(0, GfxStageState::ColorOp), GfxTop::SelectArg1);
        EXPECT_EQ(s.Stage(0, GfxStageState::ColorArg1), GfxTa::Texture);
        EXPECT_EQ(s.Stage(0, GfxStageState::AlphaOp), GfxTop::Modulate);
        EXPECT_EQ(s.Stage(0, GfxStageState::AlphaArg1), GfxTa::Texture);
        EXPECT_EQ(s.Stage(0, GfxStageState::AlphaArg2), GfxTa::TFactor);
        // The indexed draw scales the default reference by the alpha level in whole numbers: 127 x
        // 200 / 255 = 99.6, cut to 99. The vertex-buffer draw leaves it at 127.
        EXPECT_EQ(s.Render(GfxRenderState::AlphaRef), indexed ? 99u : 127u);
        EXPECT_NE(s.textures[0], nullptr);
    }
}

TEST_F(RenderStateTest, EachPushingDrawAppliesInOrderThenResets) {
    KTexture* t = MakeTestTexture(4, 1, 2, 3);
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
    // A copy, so that shortening the entries below leaves the device's own log alone.
    std::vector<std::string> calls = r.Device().Calls();
    // Pointer values vary; keep the call names with their first argument.
    for (std::string& c : calls) {
        const size_t comma = c.find(',');
        // rfind with position 0 is a starts-with test. The bracket in the prefix keeps
        // SetTextureStageState entries out; their arguments must stay whole for the comparison.
        if (c.rfind("SetTexture(", 0) == 0 && comma != std::string::npos) c = c.substr(0, comma) + ",...)";
    }
    // The order is part of the test: states of the whole record first, then stage 0's texture,
    // sampler and operations, then the draw, and last the reset that disables both operations and
    // unbinds the texture. Blending is off here, yet its factors are still sent, as 2 and 1.
    const std::vector<std::string> expected = {
        "SetRenderState(Lighting,0)",
        "SetRenderState(TextureFactor,4278190080)",
        "SetRenderState(FillMode,3)",
        "SetRenderState(SrcBlend,2)",
        "SetRenderState(DestBlend,1)",
        "SetRenderState(AlphaBlendEnable,0)",
        "SetRenderState(AlphaRef,127)",
        "SetRenderState(AlphaTestEnable,0)",
        "SetRenderState(CullMode,3)",
        "SetTexture(0,...)",
        "SetSamplerState(0,AddressU,1)",
        "SetSamplerState(0,AddressV,1)",
        "SetTextureStageState(0,ColorArg1,2)",
        "SetTextureStageState(0,ColorArg2,1)",
        "SetTextureStageState(0,ColorOp,2)",
        "SetTextureStageState(0,AlphaArg1,2)",
        "SetTextureStageState(0,AlphaArg2,1)",
        "SetTextureStageState(0,AlphaOp,2)",
        "SetTextureStageState(0,TexCoordIndex,0)",
        "SetTextureStageState(0,TextureTransformFlags,0)",
        "DrawPrimitive(4,0,2)",
        "SetTextureStageState(0,ColorOp,1)",
        "SetTextureStageState(0,AlphaOp,1)",
        "SetTexture(0,...)",
    };
    // The texture's creation comes first; compare from the first state.
    auto first = std::find(calls.begin(), calls.end(), expected.front());
    ASSERT_NE(first, calls.end());
    // The range runs to the end of the log, so an extra call after the final unbind fails the test
    // just as a missing or misplaced one does.
    EXPECT_EQ(std::vector<std::string>(first, calls.end()), expected);
    EXPECT_EQ(r->GetDevice()->GetTexture(0), nullptr);
    EXPECT_EQ(Record().m_dwHighestStage, 0u);
}

TEST_F(RenderStateTest, AnUnknownPrimitiveTypeDrawsNothingButStillResets) {
    KTexture* t = MakeTestTexture(4, 1, 2, 3);
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    // Moves the alpha test and its reference away from their defaults (off, 127), so that the
    // reset below can be seen.
    r->EnableAlphaTest(33);
    // Type 6 is answered with 0 like a successful draw. A caller can't tell from the result that
    // nothing was drawn, hence the look at the draw list.
    EXPECT_EQ(r->DrawPrimitiveVB(6, 0, 1), 0);
    EXPECT_TRUE(r.Device().Draws().empty());
    EXPECT_EQ(Record().m_bAlphaTest, 0u);
    EXPECT_EQ(Record().m_dwAlphaRef, 127u);
}

// With a last argument of 0 the record stays pending over several draws. Work done while applying
// it, such as adding the automatic stage or scaling the alpha reference, must therefore happen
// once and not once a draw.
TEST_F(RenderStateTest, IndexedDrawsWithoutLastKeepTheRecordAndAppendNothingTwice) {
    KTexture* t = MakeTestTexture(4, 1, 2, 3);
    KLight* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
    light->m_nLightType = KLight::LIGHT_DIRECTIONAL;
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    r->EnableLighting(1, 0);
    r->AddLight(light);
    r->SetTextureFactorStage(1, nullptr, GfxTop::Modulate);
    r->SetDiffuseStage(1, GfxTop::Modulate);
    r->SetAlphaLevel(128);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(r->DrawPrimitiveIB(4, 0, 0, 6, 0, 2, 0), 0);
    // Texture-factor stage in stage 0 and the diffuse stage once, however many draws.
    EXPECT_EQ(Record().m_dwHighestStage, 1u);
    // 127 x 128 / 255 gives 63 in whole numbers. Scaling again on the second draw would give 63 x
    // 128 / 255 = 31, so this value shows that five draws scaled it once.
    EXPECT_EQ(Record().m_dwAlphaRef, 127u * 128u / 255u);
    // No reset has run yet, so the texture and the light are still set on the device between the
    // draws.
    EXPECT_NE(r->GetDevice()->GetTexture(0), nullptr);
    EXPECT_TRUE(r->GetDevice()->GetLightEnable(0));
    EXPECT_EQ(r.Device().Draws().size(), 5u);
    // The highest stage is an index, so 1 means stages 0 and 1 are in use, and stage 2 has to be
    // disabled to end the chain. Checking all five draws catches a stage appended by a later one.
    for (const auto& d : r.Device().Draws()) {
        EXPECT_EQ(d.state.Stage(1, GfxStageState::ColorOp), GfxTop::Modulate);
        EXPECT_EQ(d.state.Stage(1, GfxStageState::ColorArg2), GfxTa::Diffuse);
        EXPECT_EQ(d.state.Stage(2, GfxStageState::ColorOp), GfxTop::Disable);
    }
    // The same draw with a last argument of 1 ends the series: the texture is unbound, the light
    // switched off and the record returned to its defaults.
    ASSERT_EQ(r->DrawPrimitiveIB(4, 0, 0, 6, 0, 2, 1), 0);
    EXPECT_EQ(r->GetDevice()->GetTexture(0), nullptr);
    EXPECT_FALSE(r->GetDevice()->GetLightEnable(0));
    EXPECT_EQ(Record().m_dwHighestStage, 0u);
    EXPECT_EQ(r->GetMaterialAcceptLight(), 1u);
}

TEST_F(RenderStateTest, AdditiveBlendTurnsFogOffForTheIndexedDrawOnly) {
    KTexture* t = MakeTestTexture(4, 1, 2, 3, 255, KTexture::STATE_OP_ADD);
    const KColor fog(255, 10, 20, 30);
    // Fog is set on the renderer before the material state and has to outlast the draws below,
    // which reset the record.
    r->SetFogState(1, &fog, 10.0f, 20.0f);
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    ASSERT_EQ(r->DrawPrimitiveIB(4, 0, 0, 6, 0, 2, 1), 0);
    // The stored state shows fog off during the draw, while the live device two lines down shows
    // it on again: the indexed draw switches it off and restores it itself.
    EXPECT_EQ(LastDraw().state.Render(GfxRenderState::FogEnable), 0u);
    EXPECT_EQ(LastDraw().state.Render(GfxRenderState::DestBlend), GfxBlend::One);
    EXPECT_EQ(r->GetDevice()->GetRenderState(GfxRenderState::FogEnable), 1u);
    // The colour is packed as alpha, red, green, blue: 255, 10, 20, 30 becomes FF 0A 14 1E.
    EXPECT_EQ(r->GetDevice()->GetRenderState(GfxRenderState::FogColor), 0xFF0A141Eu);

    // The indexed draw reset the record, so the additive texture has to be set again; without it
    // the fog check would prove nothing about additive blending.
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
    EXPECT_EQ(LastDraw().state.Render(GfxRenderState::FogEnable), 1u);
}

TEST_F(RenderStateTest, BlendAlphaTestAndCullFollowTheTexture) {
    // One row per blending value of the texture, with the blend switch and the two factors
    // expected from it.
    struct Case {
        int32_t blending;
        uint32_t on, src, dst;
    };
    // Values 1 to 5 each have factors of their own. 9 has none and falls back to the same opaque
    // result as 0: blending off, One and Zero.
    const Case cases[] = {
        {0, 0, GfxBlend::One, GfxBlend::Zero},        {1, 1, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
        {2, 1, GfxBlend::One, GfxBlend::One},         {3, 1, GfxBlend::SrcAlpha, GfxBlend::One},
        {4, 1, GfxBlend::Zero, GfxBlend::SrcAlpha},   {5, 1, GfxBlend::Zero, GfxBlend::SrcColor},
        {9, 0, GfxBlend::One, GfxBlend::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blending);
        KTexture* t = MakeTestTexture(4, 1, 2, 3, 255, c.blending);
        t->m_bMask = 1;
        t->m_nAlphaRef = 0x1C8;  // only the low byte counts
        // Two-sided in a single row, so the loop sees culling switched off there and the usual CCW
        // in the others.
        t->m_bTwoSide = c.blending == 1;
        ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
        ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
        const GfxDeviceState& s = LastDraw().state;
        EXPECT_EQ(s.Render(GfxRenderState::AlphaBlendEnable), c.on);
        EXPECT_EQ(s.Render(GfxRenderState::SrcBlend), c.src);
        EXPECT_EQ(s.Render(GfxRenderState::DestBlend), c.dst);
        EXPECT_EQ(s.Render(GfxRenderState::AlphaTestEnable), 1u);
        // 0x1C8 cut to its low byte is 0xC8. No alpha level is set and this is the vertex-buffer
        // draw, so the reference is not scaled either.
        EXPECT_EQ(s.Render(GfxRenderState::AlphaRef), 0xC8u);
        EXPECT_EQ(s.Render(GfxRenderState::CullMode), c.blending == 1 ? GfxCull::None : GfxCull::CCW);
    }
    KTexture* t = MakeTestTexture(4, 1, 2, 3);
    // Mirroring reverses the winding of the triangles, so a one-sided texture has to be culled CW
    // instead of CCW to keep its visible side.
    r->SetMirrorCull(1);
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
    EXPECT_EQ(LastDraw().state.Render(GfxRenderState::CullMode), GfxCull::CW);
}

TEST_F(RenderStateTest, DepthSwitchesGoStraightToTheDevice) {
    r.Device().ClearCalls();
    r->SetZWriteEnable(0);
    r->SetZEnable(0);
    // No draw is made, yet the calls are already in the log: these switches bypass the record, so
    // no reset after a draw puts them back.
    const std::vector<std::string> expected = {"SetRenderState(ZWriteEnable,0)", "SetRenderState(ZFunc,4)",
                                               "SetRenderState(ZEnable,0)"};
    EXPECT_EQ(r.Device().Calls(), expected);
}

TEST_F(RenderStateTest, LightsAreScaledTintedAndClampedToEight) {
    // Builds a light of the given type with fixed colours. The channels differ so that scale, tint
    // and cap can be told apart in the results.
    auto light = [&](int32_t type) {
        KLight* l = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
        l->m_nLightType = type;
        l->m_oCurDiffuse = KColorValue{0.5f, 0.25f, 1.0f, 0.75f};
        l->m_oCurAmbient = KColorValue{0.9f, 0.1f, 0.0f, 1.0f};
        l->m_Pos = KVector3{1.0f, 2.0f, 3.0f};
        return l;
    };
    // Scale and tint are set before the light is added, since AddLight works them into the stored
    // colours.
    r->SetLightScale(2.0f);
    // As fractions of 255 the tint adds 0.2 to red, nothing to green and 1 to blue.
    const KColor tint(255, 51, 0, 255);
    r->SetLightAmbientAdd(1, &tint);
    r->AddLight(light(KLight::LIGHT_DIRECTIONAL));
    const GfxLight& l = Record().m_Lights[0];
    EXPECT_FLOAT_EQ(l.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(l.Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(l.Diffuse.a, 0.75f);  // alpha is not scaled
    EXPECT_FLOAT_EQ(l.Ambient.r, 1.0f);   // capped
    // Ambient green is 0.1 x 2 + 0 = 0.2, which shows that the scale applies to the ambient colour
    // too. Red would be 0.9 x 2 + 0.2 and is cut to 1; blue is the tint alone.
    EXPECT_FLOAT_EQ(l.Ambient.g, 0.2f);
    EXPECT_FLOAT_EQ(l.Ambient.b, 1.0f);
    EXPECT_FLOAT_EQ(l.Position.z, 3.0f);

    // A ninth light has no record to go to: it is left out, nothing is overwritten.
    for (int i = 0; i < 10; ++i) r->AddAmbientLight(light(KLight::LIGHT_DIRECTIONAL));
    // One directional light and ten ambient ones were offered, eleven for eight places; the count
    // stops at 8.
    EXPECT_EQ(Record().m_dwLightCount, 8u);
    // An ambient light stores 0.7 here: the light's diffuse red, 0.5, plus the tint's 0.2, without
    // the scale of 2. Its diffuse colour is left at 0.
    EXPECT_FLOAT_EQ(Record().m_Lights[1].Ambient.r, 0.7f);
    EXPECT_FLOAT_EQ(Record().m_Lights[1].Diffuse.r, 0.0f);

    // Point lights wait for the engine's dynamic-light switch.
    ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
    // The draw above has reset the light count to 0, so the counts below belong to the point
    // lights alone.
    KEngine engine;
    g_pKEngine = &engine;
    engine.m_bDynamicLight = 0;
    r->AddLight(light(KLight::LIGHT_POINT));
    EXPECT_EQ(Record().m_dwLightCount, 0u);
    engine.m_bDynamicLight = 1;
    r->AddLight(light(KLight::LIGHT_POINT));
    EXPECT_EQ(Record().m_dwLightCount, 1u);
    // The global points at a local engine, so it must be cleared before that engine goes out of
    // scope. The checks in between are EXPECTs, which don't return early and so can't skip this
    // line.
    g_pKEngine = nullptr;
}

TEST_F(RenderStateTest, StagesAndStateRecordsPastEightAreNeverWrittenOrApplied) {
    KTexture* t = MakeTestTexture(4, 1, 2, 3);
    ASSERT_EQ(r->SetCurrentState(nullptr, t, nullptr), 0);
    // A deep material would run the stage index past the records.
    r->SetMaterialShift(0.5f, 0.5f, 11, 0);
    // Stage 8 is the first index past the records 0 to 7, the boundary case beside the 11 above.
    r->SetMaterialRotate(0.1f, 0.2f, 0.3f, 0.5f, 0.5f, 8);
    // Written straight into the record, past whatever limits the setters keep, so the draw itself
    // has to stop at the last stage.
    Record().m_dwHighestStage = 12;
    // The numbers start at 0, so the two out-of-range calls above have taken no state record.
    // After eight the answer is -1 and the count stays at 8.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r->NewStateInfo(eStateInfo_Shift), i);
    EXPECT_EQ(r->NewStateInfo(eStateInfo_Shift), -1);
    EXPECT_EQ(r->GetStateInfoCount(), 8u);
    ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0);
    EXPECT_EQ(r.Device().CountCalls("SetTextureStageState(7,ColorOp"), 2u);  // applied, then disabled
    EXPECT_EQ(r.Device().CountCalls("SetTextureStageState(8,"), 0u);
}

}  // namespace

namespace {

// Fixture for setters whose effect can be read from the record or the device at once. None of its
// tests draws, so no quad is bound and the call log is not cleared.
class RenderSetterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(r.Build(), 0); }
    CRenderState& Record() { return *r->GetCurrentRenderState(); }
    // Declared before the renderer for the same reason as in the fixture above: it has to outlive
    // it.
    MaterialObjectScope objects;
    NullRendererFixture r;
};

}  // namespace

// A transition's blend type chooses the factors, its alpha scales the alpha
// reference and stage 0 takes the texture's alpha times the diffuse; a
// skipped transition leaves the record alone.
TEST_F(RenderSetterTest, TransitionStatesBlendByTypeAndScaleTheAlphaReference) {
    struct Case {
        int32_t type;
        uint32_t src, dest;
    } const cases[] = {
        {0, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
        {1, GfxBlend::One, GfxBlend::One},
        {2, GfxBlend::SrcAlpha, GfxBlend::One},
        {7, GfxBlend::Zero, GfxBlend::SrcColor},  // other types keep the factors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // No draw runs here to reset the record, so each case starts by doing it by hand.
        Record().ResetFrom(*r->GetDefaultRenderState());
        // These factors match none of the results for types 0 to 2, so a type that sets factors is
        // seen to do so and type 7 is seen to leave them.
        Record().m_dwSrcBlend = GfxBlend::Zero;
        Record().m_dwDestBlend = GfxBlend::SrcColor;
        ASSERT_EQ(r->SetTransitionState(0, nullptr, c.type, 128), 0);
        EXPECT_EQ(Record().m_dwSrcBlend, c.src);
        EXPECT_EQ(Record().m_dwDestBlend, c.dest);
        EXPECT_EQ(Record().m_bAlphaBlend, 1u);
        EXPECT_EQ(Record().m_dwAlphaRef, 63u);  // 128 / 255 x 127, truncated
        EXPECT_EQ(Record().m_Stages[0].m_dwAlphaOp, GfxTop::Modulate);
        EXPECT_EQ(Record().m_Stages[0].m_dwAlphaArg1, GfxTa::Texture);
        EXPECT_EQ(Record().m_Stages[0].m_dwAlphaArg2, GfxTa::Diffuse);
    }
    Record().ResetFrom(*r->GetDefaultRenderState());
    // A first argument of 1 skips the transition. Type 1 with alpha 0 would otherwise have set the
    // One and One factors and scaled the reference to 0.
    ASSERT_EQ(r->SetTransitionState(1, nullptr, 1, 0), 0);
    EXPECT_EQ(Record().m_dwAlphaRef, 127u);
    EXPECT_EQ(Record().m_bAlphaBlend, 0u);
    EXPECT_EQ(Record().m_dwSrcBlend, GfxBlend::SrcAlpha);
}

// The lens flare blends additively or over, unlit, untested and one-sided,
// modulating its wrapped texture by the vertex colour in stage 0.
TEST_F(RenderSetterTest, LensFlareStatesBlendAdditivelyOrOverWithAWrappedTexture) {
    KTexture* t = MakeTestTexture(4, 10, 20, 30);
    ASSERT_NE(t, nullptr);
    for (uint32_t additive : {1u, 0u}) {
        SCOPED_TRACE(additive);
        Record().ResetFrom(*r->GetDefaultRenderState());
        // Sets the lighting, alpha test, two-sided flag and highest stage to values the flare must
        // undo, because it can follow any other state.
        Record().m_bLighting = 1;
        Record().m_bAlphaTest = 1;
        Record().m_bTwoSided = 1;
        Record().m_dwHighestStage = 3;
        ASSERT_EQ(r->SetLensFlareState(&t, additive), 0);
        EXPECT_EQ(Record().m_dwDestBlend, additive ? GfxBlend::One : GfxBlend::InvSrcAlpha);
        EXPECT_EQ(Record().m_dwSrcBlend, GfxBlend::SrcAlpha);
        EXPECT_EQ(Record().m_bAlphaBlend, 1u);
        EXPECT_EQ(Record().m_bLighting, 0u);
        EXPECT_EQ(Record().m_bAlphaTest, 0u);
        EXPECT_EQ(Record().m_bTwoSided, 0u);
        EXPECT_EQ(Record().m_dwHighestStage, 0u);
        const SStageState& st = Record().m_Stages[0];
        EXPECT_EQ(st.m_dwColorOp, GfxTop::Modulate);
        EXPECT_EQ(st.m_dwColorArg1, GfxTa::Texture);
        EXPECT_EQ(st.m_dwColorArg2, GfxTa::Diffuse);
        EXPECT_EQ(st.m_dwAlphaOp, GfxTop::Modulate);
        EXPECT_EQ(st.m_dwAddressU, GfxAddress::Wrap);
        EXPECT_EQ(st.m_dwAddressV, GfxAddress::Wrap);
        EXPECT_NE(st.m_pTexture, nullptr);
    }
    // The call takes the address of a texture pointer. Here the address is valid but the pointer
    // in it is null, which is refused with -1.
    KTexture* none = nullptr;
    EXPECT_EQ(r->SetLensFlareState(&none, 0), -1);
}

// A scale divides the coordinates (a scale of 0 stands for 10000) and moves
// them so that the scaled picture stays centred; the factor moves u alone.
TEST_F(RenderSetterTest, MaterialScaleDividesAndRecentresTheCoordinates) {
    // Scales u by 2 and v by 4 with a factor of 3, on stage 1. Different values for each axis
    // would expose swapped matrix entries.
    r->SetMaterialScale(2.0f, 4.0f, 1.0f, 3.0f, 1);
    const SStageState& st = Record().m_Stages[1];
    EXPECT_EQ(st.m_bTransform, 1u);
    EXPECT_EQ(st.m_dwTransformFlags, GfxTtf::Count2);
    EXPECT_FLOAT_EQ(st.m_matTexture.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(st.m_matTexture.m[1][1], 0.25f);
    EXPECT_FLOAT_EQ(st.m_matTexture.m[2][0], 1.5f);  // (2 x 0.5 - 0.5) x 3
    EXPECT_FLOAT_EQ(st.m_matTexture.m[2][1], 1.5f);  // 4 x 0.5 - 0.5
    // With a scale of 0 the matrix entry itself becomes 10000, in place of a reciprocal that would
    // be infinite. Stage 2 is used so that the values left in stage 1 can't be mistaken for the
    // result.
    r->SetMaterialScale(0.0f, 1.0f, 1.0f, 1.0f, 2);
    EXPECT_FLOAT_EQ(Record().m_Stages[2].m_matTexture.m[0][0], 10000.0f);
}

// The build leaves the device material white with power 20, lit colours
// from the vertex colour and specular and emissive from the material; the
// specular switches go straight to the device.
TEST_F(RenderSetterTest, TheBuildsMaterialStateAndTheSpecularSwitches) {
    GfxDevice& device = *r->GetDevice();
    GfxMaterial m;
    ASSERT_TRUE(GfxSucceeded(device.GetMaterial(&m)));
    EXPECT_FLOAT_EQ(m.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m.Ambient.g, 1.0f);
    EXPECT_FLOAT_EQ(m.Specular.b, 1.0f);
    EXPECT_FLOAT_EQ(m.Emissive.r, 0.0f);
    EXPECT_FLOAT_EQ(m.Power, 20.0f);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::DiffuseMaterialSource), GfxMaterialSource::Color1);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::SpecularMaterialSource), GfxMaterialSource::Material);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::AmbientMaterialSource), GfxMaterialSource::Color1);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::EmissiveMaterialSource), GfxMaterialSource::Material);

    r->EnableSpecularLight(1);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::SpecularEnable), 1u);
    // Changing the power must keep the rest of the device material, so the diffuse and emissive
    // colours are read back along with it.
    r->SetSpecularPower(7.5f);
    ASSERT_TRUE(GfxSucceeded(device.GetMaterial(&m)));
    EXPECT_FLOAT_EQ(m.Power, 7.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(m.Emissive.g, 0.0f);
    r->EnableSpecularLight(0);
    EXPECT_EQ(r.Device().GetRenderState(GfxRenderState::SpecularEnable), 0u);
}

// The cache counts the bytes of every texture it holds, an update copies a
// texture's new texels into its device texture's level 0 (building it first
// when it has none), and releasing takes the bytes off again.
TEST_F(RenderSetterTest, TheTextureCacheCountsItsBytesAndUpdatesLevelZero) {
    // The byte count is static and shared by all renderers in the process, so it is zeroed to make
    // the totals below absolute.
    KD3DInterface::s_dwTextureBytes = 0;
    KTexture* a = MakeTestTexture(4, 1, 2, 3);
    KTexture* b = MakeTestTexture(2, 9, 9, 9);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->m_bReleaseAfterUpload = 0;  // its texels stay to be updated
    EXPECT_EQ(r->UpdateTextureResource(a), 0);  // no device texture yet: built
    ASSERT_NE(a->m_nTextureHandle, -1);
    r->SetTextureResource(b);
    // 4 x 4 and 2 x 2 texels of four bytes each: 64 and 16.
    EXPECT_EQ(KD3DInterface::s_dwTextureBytes, 64u + 16u);

    ASSERT_NE(a->m_pMipmap, nullptr);
    EXPECT_EQ(b->m_pMipmap, nullptr);  // released after its upload
    // Overwrites the texels kept in memory with one recognisable byte; the device texture still
    // holds the old ones until the next update.
    std::memset(a->m_pMipmap, 0x5A, size_t(a->m_nDataSize));
    EXPECT_EQ(r->UpdateTextureResource(a), 0);
    auto* device = static_cast<GfxTexture*>(r->FindDeviceTexture(a));
    ASSERT_NE(device, nullptr);
    GfxLockedRect locked;
    ASSERT_TRUE(GfxSucceeded(device->LockRect(0, &locked, nullptr, 0)));
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[0], 0x5A);
    // Byte 63 is the last of level 0, so together with byte 0 it shows that the copy ran to the
    // end. The offset counts on rows of 16 bytes without padding.
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[4 * 4 * 4 - 1], 0x5A);
    device->UnlockRect(0);

    // Releasing one texture takes off its 16 bytes and leaves the other one cached.
    r->ReleaseTextureResource(b);
    EXPECT_EQ(KD3DInterface::s_dwTextureBytes, 64u);
    EXPECT_EQ(r->FindDeviceTexture(b), nullptr);
    EXPECT_NE(r->FindDeviceTexture(a), nullptr);
    r->ReleaseAllTextureResource();
    EXPECT_EQ(KD3DInterface::s_dwTextureBytes, 0u);
    // A handle of -1 means no device texture, so a later update would build it again as the first
    // one did.
    EXPECT_EQ(a->m_nTextureHandle, -1);
}
