// The post-processing, the depth of field and the render targets on the
// null device: which effect each draw used, which texture it read, which
// texture it wrote, and the quad it drew.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GfxEffect.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "ValueScope.h"

using namespace Platform;

namespace {

constexpr int32_t kSize = 64;

struct Step {
    std::string effect;
    const GfxBaseTexture* source = nullptr;  // g_txSrcColor (g_txScene for "Scene")
    const GfxBaseTexture* scene = nullptr;   // g_txSceneColor
    const GfxBaseTexture* target = nullptr;  // null: the back buffer
    SPostProcessVertex quad[4];
};

class PostProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Record.nWidth = kSize;
        m_Record.nHeight = kSize;
        ASSERT_EQ(r.Build(), 0);
        ASSERT_NE(g_pKD3DEffect, nullptr);
    }

    const GfxBaseTexture* Device(KTexture* t) { return t ? r->FindDeviceTexture(t) : nullptr; }
    const GfxBaseTexture* Tmp(int i) { return Device(r->GetTmpRenderTexture(i)); }

    // The effect draws since the last ClearCalls.
    std::vector<Step> Steps() {
        std::vector<Step> out;
        for (const auto& d : r.Device().Draws()) {
            if (d.effect.effect.empty()) continue;
            Step s;
            s.effect = d.effect.effect;
            s.source = d.effect.effect == "Scene" ? d.effect.Texture("g_txScene") : d.effect.Texture("g_txSrcColor");
            s.scene = d.effect.Texture("g_txSceneColor");
            GfxSurface* t = d.state.renderTarget;
            s.target = t && t->Container() ? t->Container() : nullptr;
            if (d.vertices.size() >= sizeof(s.quad)) std::memcpy(s.quad, d.vertices.data(), sizeof(s.quad));
            out.push_back(s);
        }
        return out;
    }

    MaterialObjectScope m_Objects;
    NullRendererFixture r{{}, kSize, kSize};
    KWindowRecord m_Record;
    ValueScope<KWindowRecord*> m_ActiveRecord{g_pActiveWindowRecord, &m_Record};
};

TEST_F(PostProcessTest, GlowRunsItsPassesThroughThePingPongTexturesAndEndsWithScene) {
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"Glow")), 1);
    r.Device().ClearCalls();
    r->DoPostProcess();

    const std::vector<Step> steps = Steps();
    const std::vector<std::string> order = {"DownFilter2", "DownFilter2", "BrightPass", "BloomH", "BloomV",
                                            "UpFilter2",   "UpFilter2",   "Combine",    "Scene"};
    ASSERT_EQ(steps.size(), order.size());
    const GfxBaseTexture* scene = steps[0].scene;
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene, Tmp(0));
    ASSERT_NE(scene, Tmp(1));
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].effect, order[i]);
        EXPECT_EQ(steps[i].scene, scene);
        // Record i writes ping-pong texture i mod 2 and reads the other one;
        // the first reads the copy of the scene.
        EXPECT_EQ(steps[i].target, Tmp(int(i % 2)));
        EXPECT_EQ(steps[i].source, i == 0 ? scene : Tmp(int((i + 1) % 2)));
    }
    // "Scene" draws the last target into the back buffer.
    EXPECT_EQ(steps.back().effect, "Scene");
    EXPECT_EQ(steps.back().target, nullptr);
    EXPECT_EQ(steps.back().source, Tmp(1));

    // Quad sizes: halved twice, kept, doubled twice; the source rectangle
    // follows the accumulated scale of the passes before.
    const float W = float(kSize);
    const float right[] = {W / 2, W / 4, W / 4, W / 4, W / 4, W / 2, W, W, W};
    const float srcU[] = {1.0f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 1.0f, 1.0f};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(steps[i].quad[0].x, -0.5f);
        EXPECT_FLOAT_EQ(steps[i].quad[3].x, right[i] - 0.5f);
        EXPECT_FLOAT_EQ(steps[i].quad[3].y, right[i] - 0.5f);
        EXPECT_FLOAT_EQ(steps[i].quad[1].u, srcU[i]);
        EXPECT_FLOAT_EQ(steps[i].quad[2].v, srcU[i]);
    }
    // The final quad has z 0.5 and no scene coordinates.
    EXPECT_FLOAT_EQ(steps.back().quad[3].z, 0.5f);
    EXPECT_FLOAT_EQ(steps.back().quad[3].su, 0.0f);
    EXPECT_FLOAT_EQ(steps[7].quad[3].su, 1.0f);

    // Each pass clears its target before drawing.
    EXPECT_GE(r.Device().CountCalls("Clear(0,"), 8u);
}

TEST_F(PostProcessTest, AnAppendedChainAddsItsPassesAfterTheCurrentOnes) {
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"Glow")), 1);
    ASSERT_EQ(r->AppendEffect(KBasicString(u"shan2")), 1);
    r.Device().ClearCalls();
    r->DoPostProcess();
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 10u);  // eight of Glow, Saturation, then Scene
    EXPECT_EQ(steps[8].effect, "Saturation");
    EXPECT_EQ(steps[8].target, Tmp(0));
    EXPECT_EQ(steps[9].source, Tmp(0));
}

TEST_F(PostProcessTest, DownThenUpLeavesTheQuadAtFullSize) {
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"DownFilter2")), 1);
    ASSERT_EQ(r->AppendEffect(KBasicString(u"UpFilter2")), 1);
    r.Device().ClearCalls();
    r->DoPostProcess();
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0].quad[3].x, kSize / 2 - 0.5f);
    EXPECT_FLOAT_EQ(steps[1].quad[3].x, kSize - 0.5f);
    EXPECT_FLOAT_EQ(steps[1].quad[3].u, 0.5f);
    EXPECT_FLOAT_EQ(steps[2].quad[3].x, kSize - 0.5f);
    // "Scene" takes the last pass's source coordinates as they are: the
    // accumulated scale is 1 again but only a following pass would have
    // written it into the quad (the game's chains end with a pass of scale 1).
    EXPECT_FLOAT_EQ(steps[2].quad[3].u, 0.5f);
}

TEST_F(PostProcessTest, NothingRunsWithoutPassesAndWithoutSceneNothingIsWrittenBack) {
    r.Device().ClearCalls();
    r->DoPostProcess();
    EXPECT_TRUE(Steps().empty());

    // An effect manager that has only DownFilter2: the pass runs, nothing
    // goes back into the back buffer.
    KD3DEffect* saved = g_pKD3DEffect;
    KD3DEffect only;
    only.LoadEffect(r->GetDevice(), KBasicString(u"DownFilter2"), KBasicString(u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorDownFilter2.fx"), 0.0f, 2.0f);
    ASSERT_EQ(only.SetCurrentEffect(KBasicString(u"DownFilter2")), 1);
    g_pKD3DEffect = &only;
    r.Device().ClearCalls();
    r->DoPostProcess();
    g_pKD3DEffect = saved;
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].effect, "DownFilter2");
}

// A frame nobody looks at (KRenderInterface::SetFramesDrawn(0)) leaves the
// post-process passes out: their targets are the frame's scratch. A map's
// load releases every device texture and the next frame makes the targets'
// anew; they are the frame's scratch still, so the frames after the load
// cost nothing either, and a frame drawn again runs every pass.
TEST_F(PostProcessTest, TheTargetsStayTheFramesScratchWhenAMapLoadMakesTheirDeviceTexturesAnew) {
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"Glow")), 1);
    for (const char* when : {"as made", "after the load's release"}) {
        SCOPED_TRACE(when);
        if (std::strcmp(when, "as made") != 0) r->ReleaseAllTextureResource();
        r->SetFramesDrawn(0);
        r.Device().ClearCalls();
        r->DoPostProcess();
        EXPECT_TRUE(Steps().empty()) << Steps().size() << " passes drawn";
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(Tmp(i), nullptr);
            EXPECT_TRUE(Tmp(i)->IsFrameScratch()) << "target " << i;
        }
        r->SetFramesDrawn(1);
        r.Device().ClearCalls();
        r->DoPostProcess();
        EXPECT_EQ(Steps().size(), 9u);
    }
}

TEST_F(PostProcessTest, DepthOfFieldRunsTheDOFChainThenComposesByDepth) {
    g_pKD3DEffect->SetEffectArg(KBasicString(u"DOFPostCombine"), KBasicString(u"fFocus"), 0.0f);
    r.Device().ClearCalls();
    r->DoDepthOfField(300.0f);
    const std::vector<Step> steps = Steps();
    const std::vector<std::string> order = {"DOFPreCombine", "DownFilter2", "DownFilter2", "BlurH",
                                            "BlurV",         "UpFilter2",   "UpFilter2",   "DOFPostCombine"};
    ASSERT_EQ(steps.size(), order.size());
    const GfxBaseTexture* depth = Device(r->GetDepthRT());
    EXPECT_EQ(steps[0].source, depth);
    // Sizes: the chain's scales applied to the image size, source rectangles
    // from the size, the source's size and the pass's scale.
    const float W = float(kSize);
    const float right[] = {W, W / 2, W / 4, W / 4, W / 4, W / 2, W, W};
    const float srcU[] = {1.0f, 1.0f, 0.5f, 0.25f, 0.25f, 0.25f, 0.5f, 1.0f};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].effect, order[i]);
        EXPECT_EQ(steps[i].target, Tmp(int(i % 2)));
        if (i > 0) {
            EXPECT_EQ(steps[i].source, Tmp(int((i + 1) % 2)));
        }
        EXPECT_FLOAT_EQ(steps[i].quad[3].x, right[i] - 0.5f);
        EXPECT_FLOAT_EQ(steps[i].quad[3].u, srcU[i]);
        EXPECT_FLOAT_EQ(steps[i].quad[3].su, 1.0f);
    }
    const auto& draws = r.Device().Draws();
    const GfxEffectSnapshot* post = nullptr;
    for (const auto& d : draws)
        if (d.effect.effect == "DOFPostCombine") post = &d.effect;
    ASSERT_NE(post, nullptr);
    EXPECT_FLOAT_EQ(post->Float("fFocus"), 300.0f);
    EXPECT_FLOAT_EQ(post->Float("fFocusNear"), 200.0f);
    EXPECT_FLOAT_EQ(post->Float("fFocusFar"), 700.0f);
    EXPECT_EQ(post->Texture("g_txSceneDepth"), depth);
    // The composed image reaches the back buffer through the sprite, and the
    // depth test is on again.
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.back().effect.effect.empty());
    EXPECT_EQ(draws.back().state.renderTarget->Container(), nullptr);
    EXPECT_EQ(r.Device().State().Render(GfxRenderState::ZEnable), 1u);
}

TEST_F(PostProcessTest, RenderTexturesFollowTheViewportSize) {
    r->InitPostProcess();
    KRenderTexture* tmp0 = r->GetTmpRenderTexture(0);
    KRenderTexture* depth = r->GetDepthRT();
    ASSERT_NE(tmp0, nullptr);
    EXPECT_EQ(tmp0->m_nWidth, kSize);
    EXPECT_EQ(tmp0->m_nAlphaRef, 0);
    r->InitPostProcess();  // same size: nothing replaced
    EXPECT_EQ(r->GetTmpRenderTexture(0), tmp0);
    m_Record.nWidth = 32;
    r->InitPostProcess();  // a new size replaces all four
    EXPECT_NE(r->GetTmpRenderTexture(0), tmp0);
    EXPECT_NE(r->GetDepthRT(), depth);
    EXPECT_EQ(r->GetTmpRenderTexture(0)->m_nWidth, 32);
    EXPECT_TRUE(tmp0->IsDestroyed());
    EXPECT_EQ(r->GetTmpRenderTexture(2), nullptr);
    EXPECT_EQ(r->GetTmpRenderTexture(-1), nullptr);

    KRenderTexture* mirror = r->GetMirrorRT(2);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(r->GetMirrorRT(2), mirror);
    EXPECT_EQ(r->GetMirrorRT(3), nullptr);
    g_pActiveWindowRecord = nullptr;
    EXPECT_EQ(r->GetMirrorRT(0), nullptr);
}

TEST_F(PostProcessTest, TheTargetStackRestoresWhatWasReplaced) {
    GfxSurface* back = r.Device().State().renderTarget;
    KRenderTexture* a = r->GetTmpRenderTexture(0);
    KRenderTexture* b = r->GetTmpRenderTexture(1);
    r.Device().ClearCalls();
    EXPECT_EQ(r->RestoreRenderTarget(0, nullptr, 0), 0);  // nothing to restore: nothing happens
    EXPECT_EQ(r.Device().CountCalls("SetRenderTarget"), 0u);
    a->SetRenderTarget(0, 0);
    b->SetRenderTarget(0, 0);
    EXPECT_EQ(r.Device().State().renderTarget->Container(), Device(b));
    b->RestoreRenderTarget(0, 0);
    EXPECT_EQ(r.Device().State().renderTarget->Container(), Device(a));
    a->RestoreRenderTarget(0, 0);
    EXPECT_EQ(r.Device().State().renderTarget, back);
}

}  // namespace
