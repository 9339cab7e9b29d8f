// Texture frames and texture animations: the current frame follows the
// scene clock (the frame timer's total, stepped on an injected test clock
// here), once or in a loop, and the queries that hand out the frame's
// texture or name.
#include <gtest/gtest.h>

#include <cmath>

#include "core/FrameTimer.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "MaterialTestSupport.h"

namespace {

KTextureAnim* Animation(std::initializer_list<float> keyTimes, int repeat) {
    auto* anim = static_cast<KTextureAnim*>(KTextureAnim::CreateObject());
    int i = 0;
    for (float keyTime : keyTimes) {
        auto* frame = static_cast<KTextureFrame*>(KTextureFrame::CreateObject());
        frame->m_fKeyTime = keyTime;
        frame->m_strTextureFrameResNameProp = u"TEXTURE5000.FRAME";
        frame->m_strTextureFrameResNameProp += char16_t(u'0' + i++);
        frame->GetTextureFrameByPkgName();
        anim->m_vcepTextureAnim.PushBack(frame);
    }
    anim->m_bRepeat = repeat;
    return anim;
}

int CurrentFrame(KTextureAnim* anim) {
    KTextureFrame* frame = anim->FindCurrentFrame();
    return frame ? anim->m_nCurrentFrame : -1;
}

class TextureAnimation : public ::testing::Test {
protected:
    void SetUp() override { m_Clock.StartFrames(); }
    MaterialObjectScope m_Objects;
    TestClockScope m_Clock;
};

}  // namespace

TEST_F(TextureAnimation, ThreeFramesOnceAndInALoop) {
    KTextureAnim* once = Animation({0.1f, 0.1f, 0.1f}, 0);
    KTextureAnim* loop = Animation({0.1f, 0.1f, 0.1f}, 1);
    once->PlayAnimation(1);
    loop->PlayAnimation(1);
    EXPECT_EQ(once->m_bPlaying, 1);
    EXPECT_DOUBLE_EQ(once->GetTotalTime(), 3.0 * double(0.1f));
    const double start = loop->GetStartTime();

    m_Clock.AdvanceFrameMs(150);
    EXPECT_EQ(CurrentFrame(once), 1);
    EXPECT_EQ(CurrentFrame(loop), 1);
    m_Clock.AdvanceFrameMs(50);  // exactly 0.2 s: 0.2 - 0.1 - 0.1 is 0, inside frame 1
    EXPECT_EQ(CurrentFrame(once), 1);

    m_Clock.AdvanceFrameMs(150);  // 0.35 s
    EXPECT_EQ(CurrentFrame(once), 2);  // the last frame holds
    EXPECT_EQ(once->IsPlaying(), 0);
    EXPECT_EQ(CurrentFrame(once), 2);
    EXPECT_EQ(CurrentFrame(loop), 0);  // 0.05 s into the next cycle
    EXPECT_NEAR(loop->GetStartTime(), start + 0.35, 1e-9);  // the next cycle starts now
    EXPECT_EQ(loop->IsPlaying(), 1);

    // Far later: the loop keeps cycling, computed without walking every cycle.
    m_Clock.AdvanceFrameMs(3600 * 1000 + 120);
    EXPECT_EQ(CurrentFrame(loop), 1);
    EXPECT_EQ(loop->IsPlaying(), 1);
}

TEST_F(TextureAnimation, TheFrameMovesByTheFrameTimersStepsNotByTheWallClock) {
    // A scripted run: every frame steps 33 ms of game time, however long
    // the machine took for it (here 5 s of wall clock a frame).
    CFrameTimer::Instance()->SetFixedStep(33);
    KTextureAnim* loop = Animation({0.1f, 0.1f, 0.1f}, 1);
    loop->PlayAnimation(1);
    struct Case {
        int frames;  // frames drawn since the start
        int shown;   // 33 ms a frame: 0.099 s is still frame 0, 0.132 s frame 1
    } const cases[] = {{3, 0}, {4, 1}, {7, 2}, {10, 0}};
    int drawn = 0;
    for (const Case& c : cases) {
        for (; drawn < c.frames; ++drawn) m_Clock.AdvanceFrameMs(5000);
        EXPECT_EQ(CurrentFrame(loop), c.shown) << c.frames << " frames";
    }
    // The wall clock moving on without a frame moves nothing.
    m_Clock.AdvanceMs(250);
    EXPECT_EQ(CurrentFrame(loop), 0);
}

TEST_F(TextureAnimation, StartStopAndOneFrame) {
    KTextureAnim* anim = Animation({0.1f, 0.2f}, 0);
    anim->PlayAnimation(1);
    const double first = anim->GetStartTime();
    m_Clock.AdvanceFrameMs(100);
    anim->m_vcepTextureAnim[0]->m_fKeyTime = 0.5f;
    anim->PlayAnimation(1);  // already playing: start and total renewed
    EXPECT_NEAR(anim->GetStartTime(), first + 0.1, 1e-9);
    EXPECT_NEAR(anim->GetTotalTime(), 0.7, 1e-6);
    anim->PlayAnimation(0);
    EXPECT_EQ(anim->m_bPlaying, 0);
    EXPECT_EQ(anim->GetStartTime(), 0.0);
    EXPECT_EQ(anim->m_pCurrentFrame, nullptr);
    EXPECT_EQ(anim->m_nCurrentFrame, 0);
    // Stopped, the whole clock time counts: the last frame without repeat.
    EXPECT_EQ(CurrentFrame(anim), 1);

    KTextureAnim* single = Animation({0.1f}, 0);
    single->m_dTotalTime = 5.0;
    single->PlayAnimation(1);
    EXPECT_EQ(single->m_bPlaying, 1);
    EXPECT_EQ(single->GetStartTime(), 0.0);  // start and total stay
    EXPECT_EQ(single->GetTotalTime(), 5.0);
    m_Clock.AdvanceFrameMs(10000);
    EXPECT_EQ(single->IsPlaying(), 1);

    KTextureAnim* empty = Animation({}, 1);
    empty->PlayAnimation(1);
    EXPECT_EQ(empty->m_bPlaying, 0);
    EXPECT_EQ(CurrentFrame(empty), -1);
    KBasicString name(u"unchanged");
    EXPECT_EQ(empty->GetCurrentTextrueName(name), 0);
    EXPECT_EQ(name, u"unchanged");
    EXPECT_EQ(empty->GetCurrentTextrue(), nullptr);
}

TEST_F(TextureAnimation, RatesAndKeyTimesWithoutACycle) {
    KTextureAnim* anim = Animation({0.1f, 0.1f, 0.1f}, 0);
    anim->m_nRate = 4;
    KTextureAnim::CallBackFunctionSR(anim);
    for (KTextureFrame* frame : anim->m_vcepTextureAnim) EXPECT_FLOAT_EQ(frame->m_fKeyTime, 0.25f);
    EXPECT_EQ(anim->GetTotalTime(), 0.0);  // the total waits for the next start

    // A rate of 0 gives frames that never end: frame 0 stays.
    anim->m_nRate = 0;
    anim->ResetNextTextureKeyTime();
    EXPECT_TRUE(std::isinf(anim->m_vcepTextureAnim[0]->m_fKeyTime));
    anim->m_bRepeat = 1;
    KTextureAnim::CallBackFunctionPA(anim);  // the repeat switch restarts it
    EXPECT_EQ(anim->m_bPlaying, 1);
    m_Clock.AdvanceFrameMs(123456);
    EXPECT_EQ(CurrentFrame(anim), 0);

    // Repeating with key times that add up to 0 or less: no current frame,
    // and the query returns instead of looping.
    for (float keyTime : {0.0f, -0.1f, std::nanf("")}) {
        KTextureAnim* flat = Animation({keyTime, keyTime}, 1);
        flat->PlayAnimation(1);
        m_Clock.AdvanceFrameMs(250);
        EXPECT_EQ(CurrentFrame(flat), -1) << keyTime;
        EXPECT_EQ(flat->GetCurrentTextrue(), nullptr);
        EXPECT_EQ(flat->IsPlaying(), 1);
    }
    // Without repeat the same key times just hold the last frame that qualifies.
    KTextureAnim* still = Animation({0.0f, 0.0f}, 0);
    still->PlayAnimation(1);
    m_Clock.AdvanceFrameMs(250);
    EXPECT_EQ(CurrentFrame(still), 0);
}

class TextureAnimationFrames : public ::testing::Test {
protected:
    void SetUp() override {
        m_Clock.StartFrames();
        m_Env.WriteSamplePackages();
    }
    RecordTestEnvironment m_Env;
    TestClockScope m_Clock;
};

TEST_F(TextureAnimationFrames, CurrentTextureAndName) {
    auto* anim = m_Env.Load<KTextureAnim>(eResKind_Material, u"TEXANIM5000", u"ANIM");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->m_bPlaying, 1);  // started by the record reader
    anim->PlayAnimation(1);          // restart on the test clock
    m_Clock.AdvanceFrameMs(150);
    KBasicString name;
    ASSERT_EQ(anim->GetCurrentTextrueName(name), 1);
    EXPECT_EQ(name, u"TEXTURE5000.FRAME1");
    KTexture* texture = anim->GetCurrentTextrue();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_strObjName, u"FRAME1");
    m_Clock.AdvanceFrameMs(200);
    texture = anim->GetCurrentTextrue();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_strObjName, u"FRAME0");  // the sample animation repeats

    // A frame that names a render texture or a combiner gives no texture.
    auto* rt = static_cast<KRenderTexture*>(KRenderTexture::CreateObject());
    rt->Initial(4, 4);
    KBasicString package(u"RT"), object(u"FRAME");
    uint32_t id = 0;
    ASSERT_EQ(m_Env.Manager()->AddResourceObject(package, object, eResKind_Material, rt, id), 0);
    KTextureAnim* odd = Animation({0.1f, 0.1f}, 0);
    odd->m_vcepTextureAnim[0]->m_strTextureFrameResNameProp = u"RT.FRAME";
    KTextureFrame::CallBackFunction(odd->m_vcepTextureAnim[0]);
    odd->m_vcepTextureAnim[1]->m_strTextureFrameResNameProp = u"COMBINER5000.COMB";
    KTextureFrame::CallBackFunction(odd->m_vcepTextureAnim[1]);
    odd->PlayAnimation(1);
    m_Clock.AdvanceFrameMs(50);
    EXPECT_EQ(odd->GetCurrentTextrue(), nullptr);
    ASSERT_EQ(odd->GetCurrentTextrueName(name), 1);
    EXPECT_EQ(name, u"RT.FRAME");
    m_Clock.AdvanceFrameMs(100);
    EXPECT_EQ(odd->GetCurrentTextrue(), nullptr);
    EXPECT_EQ(odd->m_nCurrentFrame, 1);
}

TEST_F(TextureAnimationFrames, AFrameCopyTakesTheNameAndDurationAndFindsItsOwnTexture) {
    auto* anim = m_Env.Load<KTextureAnim>(eResKind_Material, u"TEXANIM5000", u"ANIM");
    ASSERT_NE(anim, nullptr);
    ASSERT_GE(anim->m_vcepTextureAnim.Count(), 2);
    KTextureFrame* source = anim->m_vcepTextureAnim[1];
    ASSERT_NE(source, nullptr);
    auto* copy = static_cast<KTextureFrame*>(KTextureFrame::CreateObject());
    copy->m_fKeyTime = 9.0f;
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->m_strTextureFrameResNameProp, source->m_strTextureFrameResNameProp);
    EXPECT_FLOAT_EQ(copy->m_fKeyTime, source->m_fKeyTime);
    ASSERT_NE(copy->m_pTextureProp, nullptr);
    EXPECT_NE(copy->m_pTextureProp, source->m_pTextureProp) << "the copy finds its own texture record";
    // The copied animation runs on its copied frames.
    KTextureAnim* own = KTextureAnim::CopyAnimation(KBasicString(u"TEXANIM5000.ANIM"), 0);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->m_vcepTextureAnim.Count(), anim->m_vcepTextureAnim.Count());
    own->PlayAnimation(1);
    m_Clock.AdvanceFrameMs(150);
    KBasicString name;
    ASSERT_EQ(own->GetCurrentTextrueName(name), 1);
    EXPECT_EQ(name, u"TEXTURE5000.FRAME1");
    copy->Destroy();
    own->Destroy();
}
