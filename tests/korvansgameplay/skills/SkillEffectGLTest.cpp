// A skill's effect on the OpenGL device (offscreen, read back): a track
// ball of the sample tree's sprite package flies from the caster at its
// target; while it flies the frame around it shows its particles; once it
// arrived the use has ended, the ball's effect stops and, when its last
// particles have lived out, the same frame shows nothing.
#include <gtest/gtest.h>

#include <vector>

#include "KLogCapture.h"
#include "MaterialTestSupport.h"
#include "ParticleTestSupport.h"
#include "RendererTestSupport.h"
#include "SkillEmitterTestSupport.h"
#include "StreamTestSupport.h"
#include "particles/KEmitterActor.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "skills/KSkillEmitter_TrackBall.h"

namespace {

constexpr uint32_t kFrameSize = 64;
constexpr uint32_t kBackground = 0xFF000000u;

size_t CoveredPixels(const std::vector<uint32_t>& frame) {
    size_t covered = 0;
    for (uint32_t px : frame) covered += (px & 0x00FFFFFFu) != (kBackground & 0x00FFFFFFu) ? 1 : 0;
    return covered;
}

TEST(SkillEffectGLTest, AFlyingTrackBallIsDrawnAndGoneOnceItArrived) {
    RecordTestEnvironment env;
    GLRendererFixture gl(kFrameSize, kFrameSize, true);
    if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
    ASSERT_TRUE(gl.Ready()) << gl.Why();
    env.WriteSamplePackages();
    SkillEmitterWorld world(SkillEmitterWorld::kPackageSpawns);
    ScopedRandomTables tables(0.5f);
    KPawnBase* caster = world.Pawn(0x10, KVector3{0.0f, 0.0f, 0.0f});
    KPawnBase* target = world.Pawn(0x20, KVector3{200.0f, 0.0f, 0.0f});

    // One ball at 100 units a second, straight at the target.
    SSkillAttr& skill = world.Skill({0, 100, 0, 0, 0}, u"EMITTER5000.FOUNTAIN,128");
    auto* ball = static_cast<KSkillEmitter_TrackBall*>(KSkillEmitter_TrackBall::CreateObject());
    SSkillEmitterSpawn spawn = SkillEmitterWorld::SpawnRecord(caster, 0x20, target->m_Pos, skill);
    ASSERT_EQ(ball->SetDefaultValue(&spawn), 0);
    ball->InitProperties();
    SkillEmitterWorld::Use(caster, 0, skill, ball);
    ball->StartMainEffectStep2();
    ASSERT_EQ(ball->m_vecEmitter.Count(), 1);
    const SEmitterInfo handle = ball->m_vecEmitter[0];
    KEmitterActor* effect = handle.GetEmitterActor();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_strPackageName, u"EMITTER5000.FOUNTAIN");

    auto* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    KWindowRecord record;
    record.nWidth = kFrameSize;
    record.nHeight = kFrameSize;
    camera->SetWindowRecord(record);
    auto tick = [&](double dt) {
        ball->Tick(dt);
        if (KEmitterActor* e = handle.GetEmitterActor()) e->Update(dt);
    };
    // The frame around the ball's place at the time (the camera follows it
    // from the side), cleared to black.
    KVector3 place = effect->m_Pos;
    auto frame = [&] {
        camera->SetCamera(KVector3{place.x, place.y - 40.0f, place.z + 10.0f}, place, KVector3{0.0f, 0.0f, 1.0f});
        Platform::GfxDevice* device = gl->GetDevice();
        device->BeginScene();
        device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, kBackground, 1.0f, 0);
        gl->SetTransform(2, &camera->m_matView);
        gl->SetTransform(3, &camera->m_matProj);
        if (KEmitterActor* e = handle.GetEmitterActor()) {
            e->Render(camera, nullptr, 0);  // the first draw only starts it
            e->Render(camera, nullptr, 0);
        }
        device->EndScene();
        return gl.ReadBack();
    };

    for (int i = 0; i < 8; ++i) tick(0.1);
    ASSERT_FALSE(ball->IsDestroyed()) << "200 units take two seconds";
    place = effect->m_Pos;
    EXPECT_GT(place.x, 20.0f) << "the ball flew toward the target";
    EXPECT_LT(place.x, 200.0f);
    const std::vector<uint32_t> flying = frame();
    ASSERT_EQ(flying.size(), size_t(kFrameSize) * kFrameSize);
    EXPECT_GT(CoveredPixels(flying), 10u) << "the ball's particles show";

    for (int i = 0; i < 40 && !ball->IsDestroyed(); ++i) tick(0.1);
    ASSERT_TRUE(ball->IsDestroyed()) << "arrived: the use ended";
    EXPECT_EQ(caster->GetSkillEffect(0)->bActive, 0) << "the slot is free";
    // The ball's effect was told to stop: its particles live out their
    // time and it removes itself.
    for (int i = 0; i < 100 && handle.GetEmitterActor(); ++i) handle.GetEmitterActor()->Update(0.1);
    EXPECT_EQ(handle.GetEmitterActor(), nullptr) << "the ball's effect ended";
    EXPECT_EQ(CoveredPixels(frame()), 0u);
    camera->Destroy();
    // The resources go while the emitter world's objects still stand.
    env.DropAllResources();
}

}  // namespace
