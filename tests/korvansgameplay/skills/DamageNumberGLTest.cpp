// The floating damage numbers, with the sample tree's "FONT" particles: a
// hit's number joins the level being played (whose scene draws and ticks
// it); on the OpenGL device (offscreen, read back) it is drawn with its
// digits over the pawn that was hit (a wider row for more digits, another
// picture for other digits), rises and fades out, and is gone after its
// second.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "MaterialTestSupport.h"
#include "ParticleTestSupport.h"
#include "SkillEmitterTestSupport.h"
#include "StreamTestSupport.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "pawn/KPawnBase.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"

namespace {

constexpr uint32_t kNumberFrameWidth = 128;
constexpr uint32_t kNumberFrameHeight = 96;
constexpr uint32_t kNumberBackground = 0xFF000000u;

// What of a frame is drawn: the box round the pixels that are not the
// background, their count and the brightest channel among them.
struct SNumberDrawn {
    int left = kNumberFrameWidth, right = -1, top = kNumberFrameHeight, bottom = -1;
    size_t pixels = 0;
    int brightest = 0;
    int Width() const { return right - left + 1; }
    float MiddleX() const { return 0.5f * float(left + right); }
    float MiddleY() const { return 0.5f * float(top + bottom); }
};

SNumberDrawn NumberDrawn(const std::vector<uint32_t>& frame) {
    SNumberDrawn d;
    for (int y = 0; y < int(kNumberFrameHeight); ++y)
        for (int x = 0; x < int(kNumberFrameWidth); ++x) {
            const uint32_t px = frame[size_t(y) * kNumberFrameWidth + size_t(x)];
            if ((px & 0x00FFFFFFu) == (kNumberBackground & 0x00FFFFFFu)) continue;
            ++d.pixels;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.top = std::min(d.top, y);
            d.bottom = std::max(d.bottom, y);
            d.brightest = std::max({d.brightest, int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF)});
        }
    return d;
}

TEST(DamageNumberTest, AHitNumberJoinsTheSceneOfTheLevelBeingPlayed) {
    RecordTestEnvironment env;
    env.WriteSamplePackages();
    {
        SkillEmitterWorld world(SkillEmitterWorld::kPackageSpawns);
        KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        ASSERT_NE(level, nullptr);
        ActiveLevelScope active(level);
        KPawnBase* pawn = world.Pawn(0x31, KVector3{0.0f, 0.0f, 0.0f});
        KEmitterActor* effect = pawn->SpawnDamageEffect(KVector3{0.0f, 0.0f, 20.0f}, 1, 1234, 1);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->m_pLevel, level);
        EXPECT_EQ(effect->m_bInScene, 1) << "an effect outside the scene is never drawn";
        ASSERT_GT(effect->m_vecpEmitterProcs.Count(), 0);
        auto* first = dynamic_cast<KSpriteEmitterProc*>(effect->m_vecpEmitterProcs[0]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_strUBlock, KBasicString(u"1234"));
        effect->DestroyEmitter(true);
        // While the world's objects are alive: its end frees them all, and
        // the resources' properties are among them.
        env.DropAllResources();
    }
}

class DamageNumberGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_Gl.NoDevice()) GTEST_SKIP() << m_Gl.Why();
        ASSERT_TRUE(m_Gl.Ready()) << m_Gl.Why();
        m_Env.WriteSamplePackages();
        m_pWorld = std::make_unique<SkillEmitterWorld>(SkillEmitterWorld::kPackageSpawns);
        m_pPawn = m_pWorld->Pawn(0x30, KVector3{100.0f, 50.0f, 0.0f});
        // Its collision box: 20 units high over its foot point.
        m_pPawn->m_OBB.m_vWorldCenter = KVector3{100.0f, 50.0f, 10.0f};
        m_pPawn->m_OBB.m_vExtent = KVector3{4.0f, 4.0f, 10.0f};
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(m_pCamera, nullptr);
        KWindowRecord record;
        record.nWidth = kNumberFrameWidth;
        record.nHeight = kNumberFrameHeight;
        m_pCamera->SetWindowRecord(record);
        // From the side, level with the top of the pawn's box and 60 units away.
        const KVector3 head{100.0f, 50.0f, 20.0f};
        m_pCamera->SetCamera(KVector3{head.x, head.y - 60.0f, head.z}, head, KVector3{0.0f, 0.0f, 1.0f});
    }
    void TearDown() override {
        if (m_pCamera) m_pCamera->Destroy();
        // The resources go while the emitter world's objects still stand.
        if (m_pWorld) m_Env.DropAllResources();
    }

    // A hit of the amount on the pawn (a damage number as the player sees
    // it on a friendly pawn: white), started by its first draw.
    SEmitterInfo Hit(int32_t amount) {
        const int result = m_pPawn->SpawnDamageEffect(0, amount);
        EXPECT_EQ(result, 0);
        KEmitterActor* effect = CEmitterManager::Instance()->GetEmitterActor(
            CEmitterManager::Instance()->m_dwNextEmitterID - 1, false);
        EXPECT_NE(effect, nullptr);
        if (effect) effect->Render(m_pCamera, nullptr, 0);
        return SEmitterInfo(effect);
    }
    std::vector<uint32_t> Frame(const SEmitterInfo& handle) {
        Platform::GfxDevice* device = m_Gl->GetDevice();
        device->BeginScene();
        device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, kNumberBackground, 1.0f, 0);
        m_Gl->SetTransform(2, &m_pCamera->m_matView);
        m_Gl->SetTransform(3, &m_pCamera->m_matProj);
        if (KEmitterActor* e = handle.GetEmitterActor()) e->Render(m_pCamera, nullptr, 0);
        device->EndScene();
        return m_Gl.ReadBack();
    }
    static void Tick(const SEmitterInfo& handle, double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05)
            if (KEmitterActor* e = handle.GetEmitterActor()) e->Update(0.05);
    }

    RecordTestEnvironment m_Env;
    GLRendererFixture m_Gl{kNumberFrameWidth, kNumberFrameHeight, true};
    std::unique_ptr<SkillEmitterWorld> m_pWorld;
    ScopedRandomTables m_Tables{0.5f};
    KPawnBase* m_pPawn = nullptr;
    KViewport* m_pCamera = nullptr;
};

TEST_F(DamageNumberGLTest, AHitShowsItsDigitsOverThePawn) {
    struct SCase {
        int32_t amount;
        SNumberDrawn drawn;
    };
    SCase cases[] = {{7, {}}, {42, {}}, {47, {}}};
    std::vector<std::vector<uint32_t>> frames;
    for (SCase& c : cases) {
        const SEmitterInfo handle = Hit(c.amount);
        KEmitterActor* effect = handle.GetEmitterActor();
        ASSERT_NE(effect, nullptr);
        ASSERT_GT(effect->m_vecpEmitterProcs.Count(), 0);
        auto* first = dynamic_cast<KSpriteEmitterProc*>(effect->m_vecpEmitterProcs[0]);
        ASSERT_NE(first, nullptr) << "the number's element is a sprite row";
        const std::string digits = std::to_string(c.amount);
        EXPECT_EQ(first->m_strUBlock, KBasicString(std::u16string(digits.begin(), digits.end()).c_str())) << c.amount;
        Tick(handle, 0.1);
        frames.push_back(Frame(handle));
        c.drawn = NumberDrawn(frames.back());
        ASSERT_GT(c.drawn.pixels, 20u) << c.amount << ": the number shows";
        // Over the one hit: the row stands over the pawn's head, in the
        // middle of the view that looks at it.
        EXPECT_NEAR(c.drawn.MiddleX(), kNumberFrameWidth / 2.0f, 4.0f) << c.amount;
        EXPECT_NEAR(c.drawn.MiddleY(), kNumberFrameHeight / 2.0f, 8.0f) << c.amount << ": at the top of its box";
        handle.DestroyEmitter(true);
    }
    // Two digits take twice the row of one; other digits draw another
    // picture in the same place.
    EXPECT_GT(cases[1].drawn.Width(), cases[0].drawn.Width() * 3 / 2);
    EXPECT_NEAR(cases[2].drawn.Width(), cases[1].drawn.Width(), 3);
    EXPECT_NE(frames[1], frames[2]) << "42 and 47 look alike";
}

TEST_F(DamageNumberGLTest, TheNumberRisesFadesAndIsGoneAfterItsSecond) {
    const SEmitterInfo handle = Hit(42);
    Tick(handle, 0.1);
    const SNumberDrawn early = NumberDrawn(Frame(handle));
    Tick(handle, 0.3);
    const SNumberDrawn middle = NumberDrawn(Frame(handle));
    Tick(handle, 0.45);
    const SNumberDrawn late = NumberDrawn(Frame(handle));
    ASSERT_GT(early.pixels, 20u);
    ASSERT_GT(late.pixels, 0u) << "still shown at 0.85 s";
    EXPECT_LT(middle.MiddleY(), early.MiddleY() - 2.0f) << "it rises";
    EXPECT_LT(late.MiddleY(), middle.MiddleY() - 2.0f) << "it rises";
    EXPECT_EQ(middle.brightest, early.brightest) << "full colour for its first half second";
    EXPECT_LT(late.brightest, early.brightest / 2) << "it fades";
    Tick(handle, 0.5);
    EXPECT_EQ(handle.GetEmitterActor(), nullptr) << "its one particle lived out its second: the effect ended";
    EXPECT_EQ(NumberDrawn(Frame(handle)).pixels, 0u);
}

}  // namespace
