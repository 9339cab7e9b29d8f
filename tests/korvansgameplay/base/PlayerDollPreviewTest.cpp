// The appearance windows' doll preview: per-tick turning with wrap, the
// release stopping the turn, the projection built once, and the doll's
// effects drawn and ticked outside any level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "core/KColor.h"
#include "base/KPlayerDollPreview.h"
#include "particles/KEmitterActor.h"
#include "resources/KTexture.h"

#include "EngineTestRenderer.h"

namespace {

TEST(PlayerDollPreviewTest, TurningIsPerTickAndWraps) {
    struct Tick {
        bool forward;
        bool backward;
        bool release;  // a turn button's click before the tick
    };
    struct Case {
        const char* name;
        int32_t startYaw;
        std::vector<Tick> ticks;
        int32_t yaw;
        int32_t state;
    };
    const Tick fwd{true, false, false}, back{false, true, false}, idle{false, false, false}, release{false, false, true};
    const std::vector<Case> cases = {
        {"press starts the turn, the next tick turns", 16384, {fwd}, 16384, 1},
        {"held forward", 16384, {fwd, fwd, fwd}, 16384 + 2048, 1},
        {"held backward", 16384, {back, back}, 16384 - 1024, 2},
        {"forward wins", 0, {{true, true, false}, idle}, 1024, 1},
        {"turning goes on until the release", 0, {fwd, idle, idle}, 2048, 1},
        {"release stops at once", 0, {fwd, fwd, release, idle}, 1024, 0},
        {"past 65535 continues from 0", 64512, {fwd, fwd}, 0, 1},
        {"just below the top", 63488, {fwd, fwd}, 64512, 1},
        {"below 0 continues from the top", 512, {back, back}, 65024, 2},
        {"a full turn in 64 ticks", 100, std::vector<Tick>(65, fwd), 100, 1},
    };
    for (const Case& c : cases) {
        KPlayerDollPreview preview(c.startYaw);
        for (const Tick& t : c.ticks) {
            if (t.release) preview.ReleaseTurn();
            preview.TickTurn(t.forward, t.backward);
            EXPECT_GE(preview.m_nYaw, 0) << c.name;
            EXPECT_LE(preview.m_nYaw, 65535) << c.name;
        }
        EXPECT_EQ(preview.m_nYaw, c.yaw) << c.name;
        EXPECT_EQ(preview.m_nTurnState, c.state) << c.name;
    }
}

TEST(PlayerDollPreviewTest, ProjectionIsLeftHandedVerticalAndBuiltOnce) {
    struct Case {
        float width, height;
    };
    for (const Case& c : std::vector<Case>{{1024, 768}, {256, 256}}) {
        KPlayerDollPreview preview;
        EXPECT_FALSE(preview.HasProjection());
        const KMatrix m = preview.Projection(c.width, c.height);
        EXPECT_TRUE(preview.HasProjection());
        const float yScale = 1.0f / std::tan(1.0471731f / 2.0f);
        EXPECT_FLOAT_EQ(m.m[1][1], yScale);
        EXPECT_FLOAT_EQ(m.m[0][0], yScale * c.height / c.width);
        EXPECT_FLOAT_EQ(m.m[2][2], 11000.0f / 10999.0f);
        EXPECT_FLOAT_EQ(m.m[3][2], -11000.0f / 10999.0f);
        EXPECT_FLOAT_EQ(m.m[2][3], 1.0f);
        EXPECT_FLOAT_EQ(m.m[3][3], 0.0f);
        // A depth at the near plane maps to 0, at the far plane to 1.
        for (auto [z, depth] : std::vector<std::pair<float, float>>{{1.0f, 0.0f}, {11000.0f, 1.0f}})
            EXPECT_NEAR((z * m.m[2][2] + m.m[3][2]) / z, depth, 1e-5f);
        // Built once: a later size does not rebuild it.
        EXPECT_FLOAT_EQ(preview.Projection(10, 1000).m[0][0], m.m[0][0]);
    }
}

TEST(PlayerDollPreviewTest, ClearColourIsTheDevicesColourWord) {
    struct Case {
        uint32_t word;
        KColor colour;  // alpha, red, green, blue
    };
    // 255 is alpha 0 and blue 255 (the hair-style portrait's ground).
    const std::vector<Case> cases = {{0, {0, 0, 0, 0}},
                                     {255, {0, 0, 0, 255}},
                                     {0xFF000000u, {255, 0, 0, 0}},
                                     {0x80FF4020u, {0x80, 0xFF, 0x40, 0x20}}};
    for (const Case& c : cases) {
        const KColor got = KPlayerDollPreview::ClearColour(c.word);
        EXPECT_EQ(got.a, c.colour.a) << c.word;
        EXPECT_EQ(got.r, c.colour.r) << c.word;
        EXPECT_EQ(got.g, c.colour.g) << c.word;
        EXPECT_EQ(got.b, c.colour.b) << c.word;
    }
}

TEST(PlayerDollPreviewTest, TheCameraLooksAlongXAtTheEyesSideAndHeight) {
    // A point straight ahead of the eye along +x lands on the view's axis;
    // one above it lands above.
    const KVector3 eye{-120.0f, 2.5f, 30.0f};
    const KMatrix view = KPlayerDollPreview::DollView(eye);
    auto apply = [&view](const KVector3& p) {
        return KVector3{p.x * view.m[0][0] + p.y * view.m[1][0] + p.z * view.m[2][0] + view.m[3][0],
                        p.x * view.m[0][1] + p.y * view.m[1][1] + p.z * view.m[2][1] + view.m[3][1],
                        p.x * view.m[0][2] + p.y * view.m[1][2] + p.z * view.m[2][2] + view.m[3][2]};
    };
    const KVector3 ahead = apply(KVector3{0.0f, 2.5f, 30.0f});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, 120.0f, 1e-3f);
    EXPECT_GT(apply(KVector3{0.0f, 2.5f, 40.0f}).y, 0.0f);
}

TEST(PlayerDollPreviewTest, TheTextureIsCopiedWithItsOwnAlphaStates) {
    // The copy writes alpha and hands alpha test and blending to the render
    // texture (a reference above 255): a copy blended by the tile's own
    // choices would let the window show through the doll's background.
    EngineTestRenderer renderer;
    KRenderTexture texture;
    KPlayerDollPreview preview;
    preview.m_pTexture = &texture;
    preview.DrawTexture(&renderer, 0.25f, 0.25f, 128.0f, 128.0f, 143.0f, 168.0f, 0x80);
    preview.m_pTexture = nullptr;
    const auto tiles = renderer.Calls("DrawTileTexture");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].object, &texture);
    const std::vector<double> expected = {0.25, 0.25, 143.0, 168.0, 128.0, 128.0, 1.0, 1.0, 0.0,
                                          double(0x80FFFFFFu), 1.0, double(0xFFFFFFFFu), 1.0};
    EXPECT_EQ(tiles[0].args, expected);
}

// The previews switch into their texture and back with the render texture's
// flag word 1 on target index 0 (the other interface dolls use 0).
TEST(PlayerDollPreviewTest, TheDollIsDrawnIntoItsTextureWithFlagOne) {
    EngineTestRenderer renderer;
    KPlayerDollPreview preview;
    ASSERT_TRUE(preview.Create(64, 64, 0));
    ASSERT_TRUE(preview.RenderDoll(&renderer, KVector3{-10.0f, 0.0f, 5.0f}, KVector3{0.0f, 0.0f, 0.0f}, 0));
    for (const char* name : {"SetRenderTarget", "RestoreRenderTarget"}) {
        const auto calls = renderer.Calls(name);
        ASSERT_EQ(calls.size(), 1u) << name;
        EXPECT_EQ(calls[0].object, static_cast<KTexture*>(preview.m_pTexture)) << name;
        EXPECT_EQ(calls[0].args, (std::vector<double>{0.0, 1.0})) << name;  // index 0, flag 1
    }
    preview.Destroy();
}

// The fitting room's background writes its alpha into the doll's texture
// with the picture's own alpha states: drawn without, the texture keeps the
// clear's transparent alpha there and the copy shows the window instead.
TEST(PlayerDollPreviewTest, TheBackgroundWritesItsAlphaWithThePicturesOwnStates) {
    EngineTestRenderer renderer;
    KPlayerDollPreview::DrawBackground(&renderer, KBasicString(u"FITROOM.FITBG002"), 0x80);
    const auto tiles = renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].text, u"FITROOM.FITBG002");
    const std::vector<double> expected = {0.0, 0.0, 423.0, 298.0, 185.0, 226.0, 1.25, 1.5, 0.0,
                                          double(0x80FFFFFFu), 1.0, double(0xFFFFFFFFu), 1.0};
    EXPECT_EQ(tiles[0].args, expected);
}

// An emitter that records its draws (and whether it was shown while drawn)
// and its ticks.
class DollEffectRecorder : public KEmitterActor {
public:
    // Not filed in the registry (the test owns it): live, as CreateObject
    // leaves it.
    DollEffectRecorder() { m_bDestroyed = 0; }
    ~DollEffectRecorder() noexcept(false) override { m_bDestroyed = 1; }
    int Render(KViewport*, void*, int32_t) override {
        ++m_nDraws;
        m_bShownWhenDrawn = m_bHide == 0;
        return 0;
    }
    void Tick(double) override { ++m_nTicks; }
    int32_t m_nDraws = 0;
    int32_t m_nTicks = 0;
    bool m_bShownWhenDrawn = false;
};

TEST(PlayerDollPreviewTest, TheDollsEffectsAreDrawnAndTickedWithoutALevel) {
    struct Case {
        const char* name;
        bool glows;  // the fitting room's and the gender-change window's form
    };
    for (const Case& c : {Case{"hair-style form", false}, Case{"with glows", true}}) {
        KPlayerDollPreview preview;
        preview.m_pDoll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        ASSERT_NE(preview.m_pDoll, nullptr);
        auto* weapon = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        preview.m_pDoll->m_apAttachment[7] = weapon;
        DollEffectRecorder hiddenMerge, glow, attached;
        hiddenMerge.m_bHide = 1;  // hidden on the scene
        glow.m_bHide = 1;
        attached.m_bHide = 1;
        auto* record = new SAttachEmitterData;
        record->m_pEmitter = &hiddenMerge;
        weapon->m_vecpAttachEmitter.PushBack(record);
        auto* effect = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
        effect->m_pEmitter = &attached;
        preview.m_pDoll->m_vecpAttachEmitter.PushBack(effect);
        KEmitterActor* glows[KPlayerDollPreview::kGlows] = {nullptr, &glow, nullptr, nullptr, nullptr};
        if (c.glows) preview.m_ppGlow = glows;

        preview.DrawEffects();
        preview.TickEffects(0.1);
        // A weapon's effect shows on the doll and keeps its hidden state.
        EXPECT_EQ(hiddenMerge.m_nDraws, 1) << c.name;
        EXPECT_TRUE(hiddenMerge.m_bShownWhenDrawn) << c.name;
        EXPECT_EQ(hiddenMerge.m_bHide, 1) << c.name;
        // The glows and the doll's own emitters: shown and drawn, ticked,
        // only in the form with glows.
        const int32_t expected = c.glows ? 1 : 0;
        for (DollEffectRecorder* e : {&glow, &attached}) {
            EXPECT_EQ(e->m_nDraws, expected) << c.name;
            EXPECT_EQ(e->m_nTicks, expected) << c.name;
            EXPECT_EQ(e->m_bHide, c.glows ? 0 : 1) << c.name;
        }
        EXPECT_EQ(hiddenMerge.m_nTicks, expected) << c.name;

        record->m_pEmitter = nullptr;  // the recorders are the test's
        effect->m_pEmitter = nullptr;
        preview.Destroy();
    }
}

// A shown mount under the doll brings its attached emitters into the draw,
// each shown first; a hidden mount draws none.
TEST(PlayerDollPreviewTest, AShownMountsEffectsAreDrawnWithTheDoll) {
    for (const bool hidden : {false, true}) {
        EngineTestRenderer renderer;
        KPlayerDollPreview preview;
        ASSERT_TRUE(preview.Create(64, 64, 0));
        auto* mount = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        ASSERT_NE(mount, nullptr);
        mount->m_bHide = hidden ? 1 : 0;
        DollEffectRecorder dust;
        dust.m_bHide = 1;
        auto* effect = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
        effect->m_pEmitter = &dust;
        mount->m_vecpAttachEmitter.PushBack(effect);
        ASSERT_TRUE(preview.RenderDoll(&renderer, KVector3{-10.0f, 0.0f, 5.0f}, KVector3{0.0f, 0.0f, 0.0f}, 0, mount));
        EXPECT_EQ(dust.m_nDraws, hidden ? 0 : 1) << hidden;
        EXPECT_EQ(dust.m_bShownWhenDrawn, !hidden) << hidden;
        effect->m_pEmitter = nullptr;
        mount->Destroy();
        preview.Destroy();
    }
}

// A mount that notes, when drawn, how often the doll's weapon effect and
// its own effect had been drawn.
class OrderedMount : public KSkeletalMeshActor {
public:
    OrderedMount() { m_bDestroyed = 0; }
    ~OrderedMount() noexcept(false) override { m_bDestroyed = 1; }
    int Render(KViewport*, void*, int32_t) override {
        ++m_nDraws;
        m_nWeaponDrawsBefore = m_pWeaponEffect ? m_pWeaponEffect->m_nDraws : -1;
        m_nOwnDrawsBefore = m_pOwnEffect ? m_pOwnEffect->m_nDraws : -1;
        return 0;
    }
    DollEffectRecorder* m_pWeaponEffect = nullptr;
    DollEffectRecorder* m_pOwnEffect = nullptr;
    int32_t m_nDraws = 0;
    int32_t m_nWeaponDrawsBefore = -1;
    int32_t m_nOwnDrawsBefore = -1;
};

// The mount is drawn after the doll and the doll's effects, and its own
// effects after it.
TEST(PlayerDollPreviewTest, TheMountIsDrawnAfterTheDollsEffects) {
    EngineTestRenderer renderer;
    KPlayerDollPreview preview;
    ASSERT_TRUE(preview.Create(64, 64, 0));
    ASSERT_NE(preview.m_pDoll, nullptr);
    auto* weapon = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    preview.m_pDoll->m_apAttachment[7] = weapon;
    DollEffectRecorder spark, dust;
    auto* record = new SAttachEmitterData;
    record->m_pEmitter = &spark;
    weapon->m_vecpAttachEmitter.PushBack(record);
    OrderedMount mount;
    auto* effect = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
    effect->m_pEmitter = &dust;
    mount.m_vecpAttachEmitter.PushBack(effect);
    mount.m_pWeaponEffect = &spark;
    mount.m_pOwnEffect = &dust;
    ASSERT_TRUE(preview.RenderDoll(&renderer, KVector3{-10.0f, 0.0f, 5.0f}, KVector3{1.0f, 2.0f, 0.0f}, 0, &mount));
    EXPECT_EQ(mount.m_nDraws, 1);
    EXPECT_EQ(mount.m_nWeaponDrawsBefore, 1);
    EXPECT_EQ(mount.m_nOwnDrawsBefore, 0);
    EXPECT_EQ(dust.m_nDraws, 1);
    // At the doll's place.
    EXPECT_EQ(mount.m_Pos.x, 1.0f);
    EXPECT_EQ(mount.m_Pos.y, 2.0f);
    record->m_pEmitter = nullptr;
    effect->m_pEmitter = nullptr;
    mount.m_vecpAttachEmitter.Resize(0);
    effect->Destroy();
    preview.Destroy();
}

}  // namespace
