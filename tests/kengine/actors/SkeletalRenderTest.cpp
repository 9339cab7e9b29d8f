// The skeletal actor's drawing through a recording renderer: the pass
// cases (alpha 0, deferral, depth pass, one or two draw passes), the colour
// rules, the after-image ribbons, the equipment order, bones and depth pass,
// the static-mesh attachments and the shadow pass; then the cloak and the
// preview actor that draw with it. The sample skeleton "MAN" (two batches,
// one per material slot) is posed with "WALK".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/ActorManager.h"
#include "actors/KBrowserSkelMeshActor.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "core/FrameTimer.h"
#include "files/KSystemConfig.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "SkeletalRenderTestSupport.h"
#include "StreamTestSupport.h"
#include "particles/KEmitterActor.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"
#include "ValueScope.h"

namespace {

// Both material slots get this one name, so they resolve to the same material. A test that must
// tell the slots apart renames one of them first.
constexpr const char16_t* kSkelRenderMaterial = u"TEXTURE5000.CHECKER";

// Members are built in the order declared and torn down in reverse, so the package environment,
// the test clock and the singleton scope are there before SetUp makes the timer, and the recording
// renderer goes first. The actors are raw pointers, which each test destroys itself.
class SkeletalRender : public ::testing::Test {
protected:
    // The packages are written before anything is loaded from them. The five seconds at the end
    // move the time away from the start, so no actor is built at the timer's very first instant.
    void SetUp() override {
        env.WriteSamplePackages();
        timer = singletons.Fresh<CFrameTimer>();
        timer->Init();
        Advance(5.0);
    }
    // Rounds to whole milliseconds, so 0.05 becomes 50 and a product that lands just under a whole
    // number loses nothing. This moves the clock and the timer but ticks no actor: a test that
    // wants both must also call Tick, as FadeIn does.
    void Advance(double seconds) {
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
    }
    // A skeletal actor wearing "MAN" with "WALK", both material slots named,
    // built at once and faded in (routine work, full alpha), its clock on
    // "W0ID01"; the calls of the build are not kept.
    KSkeletalMeshActor* MakeActor(KObject* made = nullptr) {
        auto* actor = static_cast<KSkeletalMeshActor*>(made ? made : KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        actor->InitProperties();
        actor->SetupProperties();
        Dress(actor);
        return actor;
    }
    // Every name has to be in place before DirectQueryResource, because that call loads and builds
    // from them in one go. Dress ends with the fade-in, so the actor it leaves is opaque and in
    // routine work.
    void Dress(KSkeletalMeshActor* actor) {
        actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
        // The list holds plain pointers, so the sections are destroyed first and the list is
        // emptied after. The section added next is then number 0, the index the tests use.
        for (KSkeletalMeshSection* s : actor->m_vecpMeshSection) s->Destroy();
        actor->m_vecpMeshSection.Resize(0);
        KSkeletalMeshSection* section = actor->AddSection(u"SKELETAL5000.MAN", kSkelRenderMaterial);
        // The name handed to AddSection fills the first slot only. The second slot is pushed by
        // hand; without it the second batch has no material and the frame ends after one draw,
        // which the missing-material case below relies on.
        auto* second = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)));
        second->SetFullPkgName(kSkelRenderMaterial);
        section->m_vecpSectionMaterialProp.PushBack(second);
        actor->DirectQueryResource();
        // The synchronous build leaves the actor at alpha 0, fading in.
        EXPECT_EQ(actor->m_byAlphaLevel, 0);
        FadeIn(actor);
    }
    // Runs out the 0.4 s fade-in of a freshly built actor.
    void FadeIn(KSkeletalMeshActor* actor) {
        ASSERT_EQ(actor->m_pResourceState, CSkelMeshActorStateFadeInWork::Instance());
        // The clock moves by the same 0.4 s that Tick is given, so whatever reads the timer and
        // whatever uses the tick's own seconds agree on the time.
        Advance(KSkeletalMeshActor::kFadeInSeconds);
        actor->Tick(KSkeletalMeshActor::kFadeInSeconds);
        ASSERT_EQ(actor->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
        ASSERT_EQ(actor->m_byAlphaLevel, 255);
        // The calls made so far are dropped, so the counts in a test start from its own first
        // Render.
        renderer.ClearCalls();
    }
    // This is the mesh object the actors draw, not a copy, so a test can read from it the skinning
    // flag that a Render left behind.
    KSkeletalMesh* Man() { return env.Load<KSkeletalMesh>(eResKind_SkeletalMesh, u"SKELETAL5000", u"MAN"); }
    // The first call of one name, as its numbers (empty when there was none).
    std::vector<double> First(const std::string& name) {
        const auto all = Args(name);
        return all.empty() ? std::vector<double>{} : all[0];
    }
    // The calls of one name, as their numbers.
    std::vector<std::vector<double>> Args(const std::string& name) {
        std::vector<std::vector<double>> out;
        for (const auto& c : renderer.Calls(name)) out.push_back(c.args);
        return out;
    }

    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    // Made in SetUp by the singleton scope; the tests use it through Advance and do not delete it.
    CFrameTimer* timer = nullptr;
    SkeletalRenderTestRenderer renderer;
};

// ---- passes -----------------------------------------------------------------------------------

TEST_F(SkeletalRender, PassCasesDrawDeferOrGoThroughTheDepthPass) {
    KSkeletalMeshActor* actor = MakeActor();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    KSceneMap scene;
    // The level's own scene map is set aside while one on the stack takes its place. It goes back
    // before the level is destroyed, so the level does not end its life pointing at a local
    // variable.
    KSceneMap* keptScene = level->m_pSceneMap;
    level->m_pSceneMap = &scene;
    actor->m_pLevel = level;

    // Alpha 0: nothing at all, not even the alpha list.
    actor->m_byAlphaLevel = 0;
    for (int32_t pass : {0, 1, 2, 3, 4}) EXPECT_EQ(actor->Render(nullptr, nullptr, pass), -1);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    EXPECT_EQ(scene.m_vecpAlphaActor.Count(), 0);

    // Passes 1 and 3 only queue the actor (once) and draw nothing.
    actor->m_byAlphaLevel = 255;
    EXPECT_EQ(actor->Render(nullptr, nullptr, 1), -1);
    EXPECT_EQ(actor->Render(nullptr, nullptr, 3), -1);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    // Two passes asked for the actor and the list still has one entry, so queueing checks for an
    // actor that is already there. Without that it would be drawn twice in the alpha pass.
    ASSERT_EQ(scene.m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(scene.m_vecpAlphaActor[0], actor);

    // Pass 4 goes through the renderer's depth pass with the actor's world transform.
    EXPECT_EQ(actor->Render(nullptr, nullptr, 4), 0);
    EXPECT_EQ(renderer.Sequence(), (std::vector<std::string>{"SetTransform", "RenderDepthSkeletal"}));
    EXPECT_EQ(renderer.Last("RenderDepthSkeletal").object, actor);

    // An opaque actor in pass 0 and pass 2: one draw pass, each batch with its
    // draw values, modulated by the (off) render colour.
    for (int32_t pass : {0, 2}) {
        renderer.ClearCalls();
        EXPECT_EQ(actor->Render(nullptr, nullptr, pass), -1);
        EXPECT_EQ(renderer.Count("SetSkeletalMeshStreamBuffer"), 1u);
        // The two batches share the five vertices of the mesh and differ only in where their
        // indices begin: 0 for the first, 3 for the second, after the three indices of the first
        // batch's single triangle.
        EXPECT_EQ(Args("DrawPrimitiveIB"),
                  (std::vector<std::vector<double>>{{4, 0, 0, 5, 0, 1, 1}, {4, 0, 0, 5, 3, 1, 1}}));
        // An opaque actor needs no depth-only pass before the colour, so the colour writes are not
        // touched at all.
        EXPECT_EQ(renderer.Count("ColorWriteEnable"), 0u);
        EXPECT_EQ(First("EnableLighting"), (std::vector<double>{1, 0}));
        EXPECT_EQ(First("SetDiffuseStage"), (std::vector<double>{1, 4}));
        EXPECT_EQ(First("SetAlphaLevel"), (std::vector<double>{255}));
        // The first number is the enable switch. It is 0 here, so the white that follows is handed
        // over but switched off, as no colour rule applies to this actor.
        EXPECT_EQ(First("SetTextureFactorStage"), (std::vector<double>{0, 255, 255, 255, 255, 4}));
    }
    // The actor is taken out of the level before the level goes, and both are destroyed before the
    // stack scene ends.
    actor->m_pLevel = nullptr;
    level->m_pSceneMap = keptScene;
    level->Destroy();
    actor->Destroy();
}

// Before drawing, pass 0 chooses the lights again when the actor moved (and
// hands them to every batch), draws the box when asked for it or for the
// display mark, and the shadow request lasts one frame.
TEST_F(SkeletalRender, TheMainPassChoosesLightsDrawsTheBoxAndEndsTheShadowRequest) {
    KSkeletalMeshActor* actor = MakeActor();
    auto* light = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KLight)));
    // The light sits at the actor's own centre with a range of 100, so it is certain to be among
    // those that reach the actor.
    light->m_Pos = actor->m_vWorldCenter;
    light->m_fRange = 100.0f;
    KVector<KLight*> lights;
    lights.PushBack(light);
    // Set by hand in place of moving the actor; this flag is what makes the main pass choose its
    // lights anew.
    actor->m_bLightDirty = 1;
    actor->m_bDrawBoundingBox = 1;
    actor->SetNeedRenderShadow(1);
    EXPECT_EQ(actor->Render(nullptr, &lights, 0), -1);
    EXPECT_EQ(actor->m_bLightDirty, 0);
    ASSERT_EQ(actor->m_vecpLight.Count(), 1);
    EXPECT_EQ(renderer.Count("AddLight"), 2u);  // once per batch
    EXPECT_EQ(renderer.Count("Draw3DLine"), 1u);
    // The pass that draws the actor also clears the request, so whoever wants a shadow has to ask
    // again each frame.
    EXPECT_EQ(actor->m_bNeedRenderShadow, 0);

    // The display mark draws the box too; a clean light choice is kept.
    renderer.ClearCalls();
    actor->m_bDrawBoundingBox = 0;
    actor->m_bDisplayMark = 1;
    // The empty list is a probe. Had the lights been chosen again, the actor would be left with
    // none; it still has one, because the dirty flag was cleared by the first Render.
    KVector<KLight*> none;
    EXPECT_EQ(actor->Render(nullptr, &none, 0), -1);
    EXPECT_EQ(actor->m_vecpLight.Count(), 1);
    EXPECT_EQ(renderer.Count("Draw3DLine"), 1u);
    actor->m_bDisplayMark = 0;
    renderer.ClearCalls();
    // With both the box request and the mark off, no box is drawn. This shows that the line seen
    // just before came from the mark.
    EXPECT_EQ(actor->Render(nullptr, &none, 0), -1);
    EXPECT_EQ(renderer.Count("Draw3DLine"), 0u);
    actor->Destroy();
    // Destroyed after the actor, whose light list still points at it until then.
    light->Destroy();
}

// At alpha 128 the actor goes through its batches twice: first into the depth buffer alone, then
// in colour. That makes 2 stream set-ups and 2 x 2 = 4 draws.
TEST_F(SkeletalRender, ATranslucentActorWritesDepthFirstThenColourAndReusesItsSkinning) {
    KSkeletalMeshActor* actor = MakeActor();
    actor->m_byAlphaLevel = 128;
    // The statistics are global and keep growing from test to test, so the tests compare
    // differences and not totals.
    const int32_t before = g_EngineStats.m_nSkeletalTriangleCount;
    const int32_t actorsBefore = g_EngineStats.m_nSkeletalActorCount;
    EXPECT_EQ(actor->Render(nullptr, nullptr, 0), -1);
    EXPECT_EQ(g_EngineStats.m_nSkeletalActorCount - actorsBefore, 1);  // two passes, one actor
    EXPECT_EQ(renderer.Count("SetSkeletalMeshStreamBuffer"), 2u);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 4u);
    // Colour writes are off around the two draws of the first pass only.
    std::vector<std::string> order;
    // The sequence is reduced to the two calls whose interleaving matters. The switch goes off and
    // on again around each single draw, not once around the whole pass, so a batch that ends the
    // pass early cannot leave colour writes off.
    for (const std::string& name : renderer.Sequence())
        if (name == "ColorWriteEnable" || name == "DrawPrimitiveIB") order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"ColorWriteEnable", "DrawPrimitiveIB", "ColorWriteEnable",
                                               "ColorWriteEnable", "DrawPrimitiveIB", "ColorWriteEnable",
                                               "DrawPrimitiveIB", "DrawPrimitiveIB"}));
    EXPECT_EQ(Args("ColorWriteEnable"), (std::vector<std::vector<double>>{{0}, {1}, {0}, {1}}));
    // The second pass binds the skinned buffer as the first left it.
    EXPECT_EQ(Man()->m_bSkipSkinning, 1);
    EXPECT_EQ(First("SetAlphaLevel"), (std::vector<double>{128}));
    // Triangles are counted per draw, 2 batches x 1 triangle x 2 passes = 4, while the actor count
    // above rises by one for the whole frame.
    EXPECT_EQ(g_EngineStats.m_nSkeletalTriangleCount - before, 4);
    // The mark for the depth pass is taken back before Render returns. Left set, it would make the
    // next drawing of this actor a depth-only one.
    EXPECT_EQ(actor->m_bDepthPass, 0);
    // Drawn depth-only: one pass, colour writes off around every draw.
    renderer.ClearCalls();
    actor->m_byAlphaLevel = 255;
    // Depth-only wins over the alpha: a fully opaque actor is drawn in one pass with its colour
    // writes off, 2 draws with 2 switches each.
    actor->m_bDepthOnly = 1;
    actor->Render(nullptr, nullptr, 0);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);
    EXPECT_EQ(renderer.Count("ColorWriteEnable"), 4u);
    actor->Destroy();
}

// Each case breaks a different step, and the number of draws shows how far the frame got before it
// stopped. The sword in slot 6 shows that equipment is left out whenever the body could not be
// finished.
TEST_F(SkeletalRender, AMissingMeshMaterialOrStreamEndsTheFrameWithoutEquipment) {
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda converts to as long as it captures nothing.
        // That is why each case gets the actor and the renderer as arguments.
        void (*breakIt)(KSkeletalMeshActor*, SkeletalRenderTestRenderer&);
        size_t draws;
    };
    // The draws follow from the step that fails. Without a motion or a stream nothing is drawn.
    // Without the second material batch 0 is already out, so 1. With a second section whose mesh
    // cannot be found, the first section has drawn both its batches, so 2.
    const Case cases[] = {
        {"no motion", [](KSkeletalMeshActor* a, SkeletalRenderTestRenderer&) { a->m_strDefaultMotion = u"NOPE"; }, 0},
        {"stream refused", [](KSkeletalMeshActor*, SkeletalRenderTestRenderer& r) { r.m_nSkinResult = -1; }, 0},
        {"second material missing",
         [](KSkeletalMeshActor* a, SkeletalRenderTestRenderer&) {
             // The property is destroyed before the list drops its pointer to it, since nothing
             // else in the test keeps hold of it.
             a->m_vecpMeshSection[0]->m_vecpSectionMaterialProp[1]->Destroy();
             a->m_vecpMeshSection[0]->m_vecpSectionMaterialProp.Resize(1);
         },
         1},
        {"mesh still loading",
         [](KSkeletalMeshActor* a, SkeletalRenderTestRenderer&) {
             a->AddSection(u"SKELETAL5000.NOSUCH", kSkelRenderMaterial);
         },
         2},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the messages these broken set-ups may log stay with
        // the case that caused them.
        KLogCapture log;
        // Every case gets a new actor, because the damage done by the case before cannot be undone
        // on the old one.
        KSkeletalMeshActor* actor = MakeActor();
        RecordingAttachment* sword = MakeRecordingAttachment();
        actor->m_apAttachment[6] = sword;
        // Cleared before the next break, so the -1 from the refused stream does not leak into the
        // cases that follow it.
        renderer.m_nSkinResult = 0;
        c.breakIt(actor, renderer);
        // The key frame is asked for after the break, so a changed default motion is taken up
        // before the actor is drawn.
        actor->GetCurrentKeyFrame(0);
        renderer.ClearCalls();
        EXPECT_EQ(actor->Render(nullptr, nullptr, 0), -1) << c.name;
        EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), c.draws) << c.name;
        EXPECT_TRUE(sword->m_vecDraws.empty()) << c.name;
        actor->Destroy();
    }
    renderer.m_nSkinResult = 0;
}

// Drawing with a viewport must leave the viewport's world matrix as it was found, on early returns
// as well as on success. Anything drawn later with the same viewport would otherwise be placed at
// this actor.
TEST_F(SkeletalRender, EveryWayOutGivesTheViewportItsWorldTransformBack) {
    struct Case {
        const char* name;
        int (*call)(KSkeletalMeshActor*, KViewport*);
        int skin;      // what the stream set-up answers
        bool placed;   // the actor's world went to the renderer
    };
    // Both entry points that set up a skinned stream, Render and ShadowRender, are also run with
    // that set-up refused, since leaving in the middle is where giving the matrix back is easiest
    // to forget. The queued pass is the one that hands no transform over at all.
    const Case cases[] = {
        {"main pass", [](KSkeletalMeshActor* a, KViewport* v) { return a->Render(v, nullptr, 0); }, 0, true},
        {"alpha pass", [](KSkeletalMeshActor* a, KViewport* v) { return a->Render(v, nullptr, 2); }, 0, true},
        {"depth pass", [](KSkeletalMeshActor* a, KViewport* v) { return a->Render(v, nullptr, 4); }, 0, true},
        {"main pass, stream refused", [](KSkeletalMeshActor* a, KViewport* v) { return a->Render(v, nullptr, 0); }, -1,
         true},
        {"queued pass", [](KSkeletalMeshActor* a, KViewport* v) { return a->Render(v, nullptr, 1); }, 0, false},
        {"after-images", [](KSkeletalMeshActor* a, KViewport* v) { return a->PostRender(v, nullptr); }, 0, true},
        {"shadow", [](KSkeletalMeshActor* a, KViewport* v) { return a->ShadowRender(v, nullptr); }, 0, true},
        {"shadow, stream refused", [](KSkeletalMeshActor* a, KViewport* v) { return a->ShadowRender(v, nullptr); }, -1,
         true},
    };
    for (const Case& c : cases) {
        KSkeletalMeshActor* actor = MakeActor();
        // Moves the actor away from the origin, so its world matrix can be told from the
        // viewport's. The tick of 0 seconds lets the actor take up the new position without moving
        // its time.
        actor->SetPosition(KVector3{100.0f, 0.0f, 0.0f});
        actor->Tick(0.0);
        KViewport viewport;
        // One recognisable number in the translation row stands for the whole matrix: it must
        // still be there afterwards.
        viewport.m_matWorld.m[3][0] = 77.0f;
        // Set after MakeActor, so the refusal meets only the call under test.
        renderer.m_nSkinResult = c.skin;
        renderer.ClearCalls();
        c.call(actor, &viewport);
        EXPECT_EQ(viewport.m_matWorld.m[3][0], 77.0f) << c.name;
        const auto transforms = Args("SetTransform");
        if (c.placed) {
            ASSERT_FALSE(transforms.empty()) << c.name;
            EXPECT_EQ(transforms[0].at(0), 256.0) << c.name;
            // The second recorded number is the x translation of the matrix handed over. It must
            // be the actor's and not the viewport's 77.
            EXPECT_EQ(transforms[0].at(1), double(actor->m_matWorld.m[3][0])) << c.name;
            // Guards the check itself: if the actor's own x were 77, the comparison above could
            // not tell which matrix was used.
            EXPECT_NE(actor->m_matWorld.m[3][0], 77.0f) << c.name;
        } else {
            EXPECT_TRUE(transforms.empty()) << c.name;
        }
        actor->Destroy();
    }
    renderer.m_nSkinResult = 0;
}

TEST_F(SkeletalRender, TheEngineDefaultMaterialSkipsItsBatchAndAFailedStateItsDraw) {
    KSkeletalMeshActor* actor = MakeActor();
    // Slot 0 shows a material that stands in for the engine's default one.
    actor->m_vecpMeshSection[0]->m_vecpSectionMaterialProp[0]->SetFullPkgName(u"TEXTURE5000.FRAME0");
    KMaterial* placeholder = actor->GetMaterial(0, 0, 0);
    // The two slots must hold different materials from here on. If they shared one, renaming it
    // would skip both batches and the test could not see which of them was left out.
    ASSERT_NE(placeholder, nullptr);
    ASSERT_NE(placeholder, actor->GetMaterial(0, 1, 0));
    // Kept as copies and put back below, because the material is a loaded resource and not this
    // actor's own. Under the borrowed name it would go on being skipped wherever it is used.
    const KBasicString package = placeholder->m_strPkgName, object = placeholder->m_strObjName;
    placeholder->m_strPkgName = u"TERRAIN";
    placeholder->m_strObjName = u"000";
    actor->Render(nullptr, nullptr, 0);
    // Only the batch that starts at index 3 is left. Skipping a material goes on with the next
    // batch, unlike a missing material, which ends the frame.
    EXPECT_EQ(Args("DrawPrimitiveIB"), (std::vector<std::vector<double>>{{4, 0, 0, 5, 3, 1, 1}}));
    placeholder->m_strPkgName = package;
    placeholder->m_strObjName = object;
    // A state the renderer refuses leaves its batch undrawn, statistics kept.
    renderer.ClearCalls();
    renderer.m_nStateResult = 1;
    const int32_t before = g_EngineStats.m_nSkeletalTriangleCount;
    actor->Render(nullptr, nullptr, 0);
    // Both batches try to set their state, so a refusal of the first does not stop the second. The
    // statistics rise by 2 although nothing was drawn, because they are counted whatever the state
    // call answers.
    EXPECT_EQ(renderer.Count("SetCurrentState"), 2u);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    EXPECT_EQ(g_EngineStats.m_nSkeletalTriangleCount - before, 2);
    renderer.m_nStateResult = 0;
    actor->Destroy();
}

// ---- colours ------------------------------------------------------------------------------------

TEST_F(SkeletalRender, ColourRulesFirstThatApplies) {
    struct Case {
        const char* name;
        void (*setUp)(KSkeletalMeshActor*);
        std::vector<double> factor;  // enable, alpha, red, green, blue, operation
    };
    // Adds one entry to the actor's list of section colours; the first entry belongs to the first
    // section, the only one these actors have.
    auto entry = [](KSkeletalMeshActor* a, uint32_t colour) {
        auto* e = static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor)));
        e->m_oMeshSectionColor = colour;
        a->m_vecpMeshSectionColor.PushBack(e);
    };
    // The lambdas in the table may not capture, or they would not convert to function pointers. A
    // static local can be named without a capture, so it carries the helper in to them.
    static void (*s_entry)(KSkeletalMeshActor*, uint32_t) = nullptr;
    s_entry = entry;
    // Packed colours hold blue in the top byte, then green, red and alpha: 0x30201080 is blue
    // 0x30, green 0x20, red 0x10, alpha 0x80. Section times blend works per channel as a x b /
    // 255: green 128 x 128 / 255 = 64, blue 64 x 255 / 255 = 64, red 128 x 0 = 0. The PVP case
    // turns the blend colour off first, since that rule would win.
    const Case cases[] = {
        {"mark", [](KSkeletalMeshActor* a) {
             a->m_bDisplayMark = 1;
             a->m_MarkColor = 0x30201080u;
             a->m_bHitFlash = 1;
         }, {1, 0x80, 0x10, 0x20, 0x30, 9}},
        {"flash with a section colour", [](KSkeletalMeshActor* a) {
             s_entry(a, 0x808080FFu);
             a->m_bHitFlash = 1;
             a->m_byHitFlashLevel = 184;
         }, {1, 255, 255, 255, 255, 8}},
        {"flash without", [](KSkeletalMeshActor* a) {
             a->m_bHitFlash = 1;
             a->m_byHitFlashLevel = 184;
         }, {1, 255, 184, 184, 184, 7}},
        {"section colour times the blend colour", [](KSkeletalMeshActor* a) {
             s_entry(a, 0x408080FFu);
             a->m_bEnableBlendColor = 1;
             a->m_BlendColor = 0xFF8000FFu;
         }, {1, 255, 0, 64, 64, 8}},
        {"blend colour", [](KSkeletalMeshActor* a) {
             a->m_bEnableBlendColor = 1;
             a->m_BlendColor = 0x102030FFu;
         }, {1, 255, 0x30, 0x20, 0x10, 4}},
        {"PVP colour", [](KSkeletalMeshActor* a) {
             a->m_bEnableBlendColor = 0;
             a->SetPVPColor(1, 0x0000FF80u);
         }, {0, 0x80, 0xFF, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        KSkeletalMeshActor* actor = MakeActor();
        c.setUp(actor);
        renderer.ClearCalls();
        actor->Render(nullptr, nullptr, 0);
        const auto factors = Args("SetTextureFactorStage");
        // The stage is set once for each of the two batches. The first is compared, as both belong
        // to the same section and so take the same colour.
        ASSERT_EQ(factors.size(), 2u) << c.name;
        EXPECT_EQ(factors[0], c.factor) << c.name;
        actor->Destroy();
    }
}

// The pulse follows the frame timer alone: the actor is drawn but not ticked between the samples.
// With a period of 2 s it starts at the blend colour, reaches the product halfway and is back at
// the end.
TEST_F(SkeletalRender, TheRhythmPulseRunsFromTheBlendColourToItsProductAndBack) {
    KSkeletalMeshActor* actor = MakeActor();
    actor->m_bEnableBlendColor = 1;
    actor->m_BlendColor = 0xC8C8C8FFu;  // 200 grey
    actor->SetRhythmColor(1, 0x008000FFu, 2.0f);  // red 0, green 128, blue 0
    // Draws one frame and returns its colour stage. The calls are cleared first, so the answer
    // belongs to this frame and not to an earlier one.
    auto colour = [&]() {
        renderer.ClearCalls();
        actor->Render(nullptr, nullptr, 0);
        return First("SetTextureFactorStage");
    };
    EXPECT_EQ(colour(), (std::vector<double>{1, 255, 200, 200, 200, 4}));  // 0 s
    Advance(1.0);
    // 1 s: fully multiplied: 0, 128 x 200 / 255, 0.
    EXPECT_EQ(colour(), (std::vector<double>{1, 255, 0, 100, 0, 4}));
    Advance(1.0);
    EXPECT_EQ(colour(), (std::vector<double>{1, 255, 200, 200, 200, 4}));  // 2 s
    actor->Destroy();
}

// ---- after-images -------------------------------------------------------------------------------

TEST_F(SkeletalRender, RibbonsDrawTwoVerticesPerSampleAndSkipShortTrails) {
    KSkeletalMeshActor* actor = MakeActor();
    // An effect that came with the actor is destroyed before the pointer is overwritten, since
    // nothing would refer to it afterwards.
    if (actor->m_pAnimationEffect) actor->m_pAnimationEffect->Destroy();
    actor->m_pAnimationEffect = static_cast<KAnimationEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimationEffect)));
    KAnimationEffect* effect = actor->m_pAnimationEffect;
    // The effect has one entry per motion and is read at the current motion's index, so it needs
    // entries from 0 up to and including that index.
    for (int32_t m = 0; m <= actor->m_nCurMotionIndex; ++m)
        effect->m_vecpMotionFramesEffect.PushBack(
            static_cast<KMotionFramesEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFramesEffect))));
    KMotionFramesEffect* current = effect->m_vecpMotionFramesEffect[actor->m_nCurMotionIndex];
    // The images of the motion and the trails of the effect are matched by position: image 0 goes
    // with the trail of one sample, image 1 with the trail of five.
    for (int32_t samples : {1, 5}) {
        auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
        image->m_byAlpha = 77;
        current->m_vecpMotionRemainImage.PushBack(image);
        KVector<SRemainImageSample> trail;
        for (int32_t i = 0; i < samples; ++i) trail.PushBack({{float(i), 0, 0}, {0, 0, 1}});
        effect->m_vecTrail.PushBack(trail);
    }
    EXPECT_EQ(actor->PostRender(nullptr, nullptr), 0);
    // Only image 1 reaches the renderer. One sample gives a single edge and no area, so a trail
    // needs at least two samples to be drawn.
    EXPECT_EQ(Args("SetRemainImageStreamBuffer"), (std::vector<std::vector<double>>{{1}}));
    // Five samples give 5 x 2 = 10 vertices, and the 4 gaps between them give two triangles each,
    // 8 in all.
    EXPECT_EQ(Args("DrawPrimitiveIB"), (std::vector<std::vector<double>>{{4, 0, 0, 10, 0, 8, 1}}));
    // Depth writes are off while the ribbons are drawn and come back on afterwards. Left off,
    // whatever is drawn next would not hide what lies behind it.
    EXPECT_EQ(Args("SetZWriteEnable"), (std::vector<std::vector<double>>{{0}, {1}}));
    // The ribbon uses the image's own alpha, 77, and not the 255 of its actor.
    EXPECT_EQ(Args("SetAlphaLevel"), (std::vector<std::vector<double>>{{77}}));
    EXPECT_EQ(Args("EnableLighting"), (std::vector<std::vector<double>>{{0, 0}}));
    // No current motion, or one past the effect's motions: nothing, not even the depth-write switch.
    renderer.ClearCalls();
    const int32_t motion = actor->m_nCurMotionIndex;
    // These are the two ends just outside the valid range: -1 for no motion, and the count itself,
    // one past the last entry. Both have to be turned away before the list is read.
    for (int32_t index : {-1, int32_t(effect->m_vecpMotionFramesEffect.Count())}) {
        actor->m_nCurMotionIndex = index;
        EXPECT_EQ(actor->RenderRemainImage(nullptr), -1) << index;
    }
    // The index goes back before the next checks, so that blending and the missing resources are
    // what stops them and not a bad index.
    actor->m_nCurMotionIndex = motion;
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    // While blending, or without resources, nothing.
    actor->m_bBlending = 1;
    EXPECT_EQ(actor->RenderRemainImage(nullptr), -1);
    actor->m_bPossessResource = 0;
    EXPECT_EQ(actor->PostRender(nullptr, nullptr), -1);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    actor->Destroy();
}

// ---- equipment ----------------------------------------------------------------------------------

TEST_F(SkeletalRender, EquipmentIsDrawnInSlotOrderOnItsBonesWithTheWearersLook) {
    KSkeletalMeshActor* actor = MakeActor();
    actor->SetPosition(KVector3{100.0f, 50.0f, 0.0f});
    RecordingAttachment* slots[KSkeletalMeshActor::kAttachSlots] = {};
    for (int32_t i = 0; i < KSkeletalMeshActor::kAttachSlots; ++i) {
        slots[i] = MakeRecordingAttachment();
        actor->m_apAttachment[i] = slots[i];
        // The sample skeleton has four bones, so the remainder spreads the eleven slots over bones
        // 0 to 3; slot 6, for example, sits on bone 2.
        actor->m_awAttachBoneIndex[i] = uint16_t(i % 4);
    }
    actor->m_byAlphaLevel = 200;
    actor->m_bDisplayMark = 1;
    // The counter is shared by all recording attachments. It is set to 0 right before the drawing,
    // so each recorded order is the position within this one call.
    RecordingAttachment::s_nNextOrder = 0;
    actor->RenderEquip(nullptr, &actor->m_vecpLight, 0, 0, 1);
    const int32_t expected[] = {0, 1, 2, 3, 9, 8, 7, 6, 5, 4, 10};
    for (int32_t k = 0; k < KSkeletalMeshActor::kAttachSlots; ++k) {
        const RecordingAttachment* a = slots[expected[k]];
        ASSERT_EQ(a->m_vecDraws.size(), 1u) << expected[k];
        EXPECT_EQ(a->m_vecDraws[0].order, k) << expected[k];
        // The place is compared with the one stored at the moment of the draw, so it has to be set
        // before the attachment is drawn and not just at some time during the call.
        const KVector3 bone = actor->GetBonePosition(uint16_t(expected[k] % 4));
        EXPECT_NEAR(a->m_vecDraws[0].position.x, bone.x, 1e-3f);
        EXPECT_NEAR(a->m_vecDraws[0].position.y, bone.y, 1e-3f);
        EXPECT_NEAR(a->m_vecDraws[0].position.z, bone.z, 1e-3f);
        EXPECT_EQ(a->m_vecDraws[0].alpha, 200);
        EXPECT_EQ(a->m_bDisplayMark, 1);
        // Turned as its bone too (AttachActor).
        EXPECT_EQ(a->m_Rot, actor->GetBoneRotation(uint16_t(expected[k] % 4))) << expected[k];
    }
    // A turned actor draws only the slots whose show flag is set.
    actor->m_bOwnSkeleton = 0;
    actor->m_abAttachmentShow[5] = 1;
    actor->RenderEquip(nullptr, &actor->m_vecpLight, 0, 0, 1);
    for (int32_t i = 0; i < KSkeletalMeshActor::kAttachSlots; ++i)
        EXPECT_EQ(slots[i]->m_vecDraws.size(), i == 5 ? 2u : 1u) << i;
    // Put back before Destroy, so the actor is taken down in the state it was built in.
    actor->m_bOwnSkeleton = 1;
    actor->Destroy();
}

// The wearer's look is copied onto its attachments on every drawing, not once when they are put
// on. The second call, with the wearer's settings turned back, shows which values follow and which
// are left alone.
TEST_F(SkeletalRender, EquipmentTakesTheWearersFlashRenderColourAndLighting) {
    KSkeletalMeshActor* actor = MakeActor();
    RecordingAttachment* ring = MakeRecordingAttachment();
    auto* shield = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    ASSERT_NE(shield, nullptr);
    actor->m_apAttachment[1] = ring;
    actor->m_apAttachment[2] = shield;
    // The record is handed to the actor's list and the test does not delete it.
    auto* charm = new SStaticMeshAttachment;
    charm->m_pMeshActor = MakeRecordingAttachment();
    actor->m_vecpStaticMeshAttachment.PushBack(charm);
    actor->m_bHitFlash = 1;
    actor->m_byHitFlashLevel = 90;
    actor->m_bLighting = 0;
    actor->m_bRenderColor = 1;
    actor->m_dwRenderColor = 0x11223344u;
    actor->SetScale(KVector3{2.0f, 3.0f, 4.0f});
    // A mark left on an attachment goes when the wearer has none.
    ring->m_bDisplayMark = 1;
    charm->m_pMeshActor->m_bDisplayMark = 1;
    actor->RenderEquip(nullptr, &actor->m_vecpLight, 0, 0, 1);
    EXPECT_EQ(shield->m_bHitFlash, 1);
    EXPECT_EQ(shield->m_byHitFlashLevel, 90);
    // Seen through KActor, the common base, so slot attachments and static-mesh attachments are
    // held to the same rules.
    for (KActor* a : {static_cast<KActor*>(ring), static_cast<KActor*>(shield), charm->m_pMeshActor}) {
        EXPECT_EQ(a->m_bLighting, 0);
        EXPECT_EQ(a->m_bEnableBlendColor, 1);
        EXPECT_EQ(a->m_BlendColor, 0x11223344u);
        EXPECT_EQ(a->m_bDisplayMark, 0);
        EXPECT_EQ(a->m_vScaleSize.x, 2.0f);
        EXPECT_EQ(a->m_vScaleSize.y, 3.0f);
        EXPECT_EQ(a->m_vScaleSize.z, 4.0f);
    }
    // Without a render colour the attachments keep their own blend colour.
    ring->m_bEnableBlendColor = 0;
    ring->m_BlendColor = 0xFFFFFFFFu;
    actor->m_bRenderColor = 0;
    actor->m_bHitFlash = 0;
    actor->m_bLighting = 1;
    actor->RenderEquip(nullptr, &actor->m_vecpLight, 0, 0, 1);
    EXPECT_EQ(ring->m_bEnableBlendColor, 0);
    EXPECT_EQ(ring->m_BlendColor, 0xFFFFFFFFu);
    EXPECT_EQ(ring->m_bLighting, 1);
    EXPECT_EQ(shield->m_bHitFlash, 0);
    actor->Destroy();
}

// At alpha 128 the body is drawn in two passes and the equipment normally goes along in both,
// first depth-only (1) and then in colour (0). In region 7 the depth-only drawing is missing and
// the colour one stays.
TEST_F(SkeletalRender, RegionSevenLeavesEquipmentOutOfTheDepthPrePassOnly) {
    for (int32_t region : {0, 7}) {
        // Set before the actor is made, so the whole life of the actor falls under one region.
        KSystemConfig::Instance()->m_nRegionNo = region;
        KSkeletalMeshActor* actor = MakeActor();
        RecordingAttachment* cape = MakeRecordingAttachment();
        actor->m_apAttachment[3] = cape;
        actor->m_byAlphaLevel = 128;
        actor->Render(nullptr, nullptr, 0);
        std::vector<int> depthOnly;
        for (const auto& d : cape->m_vecDraws) depthOnly.push_back(d.depthOnly);
        const std::vector<int> expected = region == 7 ? std::vector<int>{0} : std::vector<int>{1, 0};
        EXPECT_EQ(depthOnly, expected) << region;
        actor->Destroy();
    }
    // The configuration object outlives the loop, and with it the region, so it is set back to 0.
    KSystemConfig::Instance()->m_nRegionNo = 0;
}

// Covers the ways a static-mesh attachment finds its place: a bone that does not exist, one that
// does, the root bone, and a record for the turned form that is not drawn at all.
TEST_F(SkeletalRender, AStaticMeshAttachmentWithoutItsBoneSitsAtTheActorPlusItsOffset) {
    KSkeletalMeshActor* actor = MakeActor();
    actor->SetPosition(KVector3{10.0f, 20.0f, 30.0f});
    actor->SetRotation(KRotation{0, 0, 4096});
    auto* lost = new SStaticMeshAttachment;
    lost->m_pMeshActor = MakeRecordingAttachment();
    lost->m_strAttachBoneName = u"Bip01 Tail";
    lost->m_vPosOffset = KVector3{1.0f, 2.0f, 3.0f};
    auto* held = new SStaticMeshAttachment;
    held->m_pMeshActor = MakeRecordingAttachment();
    held->m_strAttachBoneName = u"Bip01 R Hand";
    // A yaw this close to the full turn of 65536 makes the sum run over for most bone angles. It
    // has to wrap: 1000 + 65000 = 66000, and 66000 & 0xFFFF = 464.
    held->m_RotOffset = KRotation{0, 0, 65000};
    auto* turned = new SStaticMeshAttachment;
    turned->m_pMeshActor = MakeRecordingAttachment();
    // A record for the turned form is passed over while the actor shows its own skeleton, so this
    // one ends with no draws.
    turned->m_bTurnedForm = 1;
    // The root bone is found as index 0, the index of a record not yet
    // resolved: found all the same, so it sits on the root.
    auto* root = new SStaticMeshAttachment;
    root->m_pMeshActor = MakeRecordingAttachment();
    root->m_strAttachBoneName = u"Bip01";
    root->m_vPosOffset = KVector3{4.0f, 5.0f, 6.0f};
    root->m_RotOffset = KRotation{0, 0, 100};
    actor->m_vecpStaticMeshAttachment.PushBack(lost);
    actor->m_vecpStaticMeshAttachment.PushBack(held);
    actor->m_vecpStaticMeshAttachment.PushBack(turned);
    actor->m_vecpStaticMeshAttachment.PushBack(root);
    actor->RenderEquip(nullptr, &actor->m_vecpLight, 0, 0, 1);
    const KVector3 onRoot = actor->GetBonePosition(0, 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(root->m_wAttachBoneIndex, 0);
    EXPECT_NEAR(root->m_pMeshActor->m_Pos.x, onRoot.x, 1e-3f);
    EXPECT_NEAR(root->m_pMeshActor->m_Pos.y, onRoot.y, 1e-3f);
    EXPECT_NEAR(root->m_pMeshActor->m_Pos.z, onRoot.z, 1e-3f);
    EXPECT_EQ(root->m_pMeshActor->m_Rot.yaw, (actor->GetBoneRotation(0).yaw + 100) & 0xFFFF);
    // The actor's own yaw is 4096. A root mistaken for a bone that was not found would end up with
    // that value, so the difference proves the bone was used.
    EXPECT_NE(root->m_pMeshActor->m_Rot.yaw, 4096);
    // Without a bone the offset is added along the world axes: x 10 + 1 = 11 and z 30 + 3 = 33.
    // The actor is turned by 4096, yet the offset is not turned with it; only the rotation is
    // taken over.
    EXPECT_EQ(lost->m_pMeshActor->m_Pos.x, 11.0f);
    EXPECT_EQ(lost->m_pMeshActor->m_Pos.z, 33.0f);
    EXPECT_EQ(lost->m_pMeshActor->m_Rot.yaw, 4096);
    // The index was looked up from the name during the drawing and stored in the record.
    EXPECT_EQ(held->m_wAttachBoneIndex, 2);
    const KRotation bone = actor->GetBoneRotation(2);
    EXPECT_EQ(held->m_pMeshActor->m_Rot.yaw, (bone.yaw + 65000) & 0xFFFF);
    EXPECT_EQ(static_cast<RecordingAttachment*>(turned->m_pMeshActor)->m_vecDraws.size(), 0u);
    actor->Destroy();
}

// ShadowRender answers 0 when all went well, the renderer's own code when a state was refused, and
// -1 when the actor has no resources. It draws in one pass.
TEST_F(SkeletalRender, TheShadowPassDrawsEveryBatchWithForcedLighting) {
    KSkeletalMeshActor* actor = MakeActor();
    renderer.m_nStateResult = 0;
    EXPECT_EQ(actor->ShadowRender(nullptr, nullptr), 0);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);
    // The shadow map calls the actor's slot through KActor.
    renderer.ClearCalls();
    // Through the base class this is the overload with one argument, a different function from the
    // one called above. It has to lead to the same two draws.
    static_cast<KActor*>(actor)->ShadowRender(nullptr);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);
    // The second number is what sets this pass apart from the main one, which records 1 and 0 for
    // the same actor.
    EXPECT_EQ(First("EnableLighting"), (std::vector<double>{1, 1}));
    renderer.ClearCalls();
    renderer.m_nStateResult = 3;
    // The refused state's code 3 comes back to the caller unchanged, unlike the main pass, which
    // answers -1 whatever the state call says.
    EXPECT_EQ(actor->ShadowRender(nullptr, nullptr), 3);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    renderer.m_nStateResult = 0;
    actor->m_bPossessResource = 0;
    EXPECT_EQ(actor->ShadowRender(nullptr, nullptr), -1);
    actor->Destroy();
}

// ---- the cloak ----------------------------------------------------------------------------------

class CloakRender : public SkeletalRender {
protected:
    // A cloak on "SKELETAL5000.MAN" with the given material names.
    KCloakMeshActor* MakeCloak(std::vector<const char16_t*> materials, const char16_t* animation = nullptr) {
        auto* cloak = static_cast<KCloakMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KCloakMeshActor)));
        cloak->SetupProperties();
        cloak->InitProperties();
        cloak->m_pMeshProp->SetFullPkgName(u"SKELETAL5000.MAN");
        for (const char16_t* name : materials) {
            auto* p = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
            p->SetFullPkgName(name);
            cloak->m_vecpMeshMaterialProp.PushBack(p);
        }
        // The inner actor exists once the cloak's properties are set up, so its animation can be
        // named directly, ahead of the name the cloak would choose.
        if (animation) cloak->m_pSkelMeshActor->m_pAnimResName->SetFullPkgName(animation);
        cloak->EnablePhysics(0);
        // The cloak ticks its inner actor through the fade-in.
        Advance(KSkeletalMeshActor::kFadeInSeconds);
        cloak->Tick(KSkeletalMeshActor::kFadeInSeconds);
        renderer.ClearCalls();
        return cloak;
    }
    // Valid only once the inner actor has at least one section, which MakeCloak sees to.
    KVector<KSkelMaterialProperity*>& InnerMaterials(KCloakMeshActor* cloak) {
        return cloak->m_pSkelMeshActor->m_vecpMeshSection[0]->m_vecpSectionMaterialProp;
    }
};

TEST_F(CloakRender, TheInnerActorTakesTheCloaksNames) {
    KCloakMeshActor* cloak = MakeCloak({u"TEXTURE5000.CHECKER"});
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    ASSERT_NE(inner, nullptr);
    // No animation was given, so the name comes from the mesh: the package of "SKELETAL5000.MAN"
    // with the object "A01".
    EXPECT_EQ(inner->m_pAnimResName->GetFullName(), u"SKELETAL5000.A01");
    EXPECT_EQ(inner->m_vecpMeshSection[0]->m_pSkelMeshProp->GetFullName(), u"SKELETAL5000.MAN");
    // One material property changes only the first material.
    ASSERT_EQ(InnerMaterials(cloak).Count(), 2);
    EXPECT_EQ(InnerMaterials(cloak)[0]->GetFullName(), u"TEXTURE5000.CHECKER");
    EXPECT_NE(InnerMaterials(cloak)[1]->GetFullName(), u"TEXTURE5000.CHECKER");
    // An animation set before stays.
    inner->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
    // A second call must not work out the animation name again. It would otherwise replace the
    // chosen "WALK" with the name derived from the mesh.
    cloak->EnablePhysics(1);
    EXPECT_EQ(inner->m_pAnimResName->GetFullName(), u"SKELANIM5000.WALK");
    // Moving and turning the cloak moves and turns the inner actor.
    cloak->SetPosition(KVector3{5.0f, 6.0f, 7.0f});
    cloak->SetRotation(KRotation{0, 0, 1000});
    EXPECT_EQ(inner->m_Pos.y, 6.0f);
    EXPECT_EQ(inner->m_Rot.yaw, 1000);
    cloak->Destroy();
    // The cloak owns its inner actor: destroying the one destroys the other, and a test must not
    // do it twice.
    EXPECT_TRUE(inner->IsDestroyed());
}

// Three names that hold the clock stand against three near misses: the next letter, another object
// name and the same name in lower case. The match is exact, capitals included.
TEST_F(CloakRender, OnlyTheTenFollowingAnimationsHoldTheirClock) {
    struct Case {
        const char16_t* animation;
        int32_t hold;
    };
    const Case cases[] = {{u"ACIB01.A01", 1}, {u"BCIB01.A01", 1}, {u"JCIB01.A01", 1},
                          {u"KCIB01.A01", 0}, {u"ACIB01.A02", 0}, {u"acib01.A01", 0}};
    for (const Case& c : cases) {
        KCloakMeshActor* cloak = MakeCloak({}, c.animation);
        KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
        EXPECT_EQ(inner->m_bMotionHold, c.hold) << std::u16string(c.animation).size();
        if (!c.hold) {
            // A cloak that runs its own clock needs a motion to play, so its default motion is the
            // idle one.
            EXPECT_EQ(inner->m_strDefaultMotion, u"W0ID01");
        }
        cloak->Destroy();
    }
}

TEST_F(CloakRender, TheSecondMaterialIsReplacedByALiveLoadedOneElseTheEmblemSheet) {
    // The common resources' emblem sheet slot, named as they name it.
    ValueScope<KMaterialProperity*> emblemSlot(CCommonResource::s_pGuildEmblemMaterial);
    auto* slot = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    slot->SetFullPkgName(u"NSOCIAL.SOC050");
    CCommonResource::s_pGuildEmblemMaterial = slot;
    KMaterial* emblem = slot->DirectGetResource();
    ASSERT_NE(emblem, nullptr);
    KCloakMeshActor* cloak = MakeCloak({u"TEXTURE5000.CHECKER", u"TEXTURE5000.CHECKER"}, u"SKELANIM5000.WALK");
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    // Both slots were given the same name, so this one material stands for either batch as long as
    // nothing is replaced.
    KMaterial* own = inner->GetMaterial(0, 1, 0);
    // Draws the cloak and lists the material of each batch in drawing order, so entry 1 is the one
    // that replacing affects.
    auto batchMaterials = [&]() {
        renderer.ClearCalls();
        cloak->Render(nullptr, nullptr, 0);
        std::vector<const void*> out;
        for (const auto& c : renderer.Calls("SetCurrentState")) out.push_back(c.object);
        return out;
    };
    EXPECT_EQ(batchMaterials(), (std::vector<const void*>{own, own}));
    cloak->m_bReplaceMaterial = 1;
    EXPECT_EQ(batchMaterials().at(1), emblem);  // no replacement
    // A texture with neither pixel data nor a handle counts as not loaded yet. Both have to be
    // taken away, because the helper hands out a finished one.
    KTexture* unloaded = MakeTestTexture(2, 255, 0, 0, 255);
    delete[] unloaded->m_pMipmap;
    unloaded->m_pMipmap = nullptr;
    unloaded->m_nTextureHandle = -1;
    cloak->SetReplaceMaterial(unloaded);
    EXPECT_EQ(batchMaterials().at(1), emblem);  // not loaded yet
    KTexture* loaded = MakeTestTexture(2, 255, 0, 255, 0);
    cloak->SetReplaceMaterial(loaded);
    EXPECT_EQ(batchMaterials(), (std::vector<const void*>{own, loaded}));
    loaded->Destroy();
    // The cloak was not told that its replacement went away and still has the pointer. It looks at
    // the object's state at each drawing and falls back to the emblem by itself.
    EXPECT_EQ(batchMaterials().at(1), emblem);  // gone
    cloak->Destroy();
}

TEST_F(CloakRender, ATintedCloakIgnoresSectionColoursHiddenAndTransparentCloaksDrawNothing) {
    KCloakMeshActor* cloak = MakeCloak({u"TEXTURE5000.CHECKER", u"TEXTURE5000.CHECKER"}, u"SKELANIM5000.WALK");
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    auto* e = static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor)));
    e->m_oMeshSectionColor = 0x808080FFu;
    inner->m_vecpMeshSectionColor.PushBack(e);
    // KColor takes alpha, red, green and blue. Each colour channel is raised by twice the flash
    // level, 80, and stops at 255: red 100 + 80 = 180, green 0 + 80 = 80, blue 200 + 80 = 280,
    // which becomes 255. The flash switch itself is not set here; the level is enough.
    cloak->m_SectionColor = KColor(255, 100, 0, 200);
    cloak->m_byHitFlashLevel = 40;
    EXPECT_EQ(cloak->Render(nullptr, nullptr, 0), -1);
    // The tint's factor stage is switched on (its first argument), so the
    // colour reaches the drawn pixels.
    EXPECT_EQ(First("SetTextureFactorStage"), (std::vector<double>{1, 255, 180, 80, 255, 4}));
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);
    // Untinted: the section colour rule of the inner actor.
    cloak->m_SectionColor = KColor(255, 0, 0, 0);
    renderer.ClearCalls();
    cloak->Render(nullptr, nullptr, 0);
    EXPECT_EQ(First("SetTextureFactorStage").at(5), 8);
    // Hidden: 0, nothing; alpha 0: -1, nothing.
    renderer.ClearCalls();
    cloak->m_bHide = 1;
    // The two ways of drawing nothing give different answers: a hidden cloak 0, a transparent one
    // -1.
    EXPECT_EQ(cloak->Render(nullptr, nullptr, 0), 0);
    cloak->m_bHide = 0;
    cloak->m_byAlphaLevel = 0;
    EXPECT_EQ(cloak->Render(nullptr, nullptr, 0), -1);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    cloak->Destroy();
}

TEST_F(CloakRender, PassesOneAndThreeQueueTheCloakPassFourDrawsTheInnerDepthAtTheCloak) {
    KCloakMeshActor* cloak = MakeCloak({u"TEXTURE5000.CHECKER", u"TEXTURE5000.CHECKER"}, u"SKELANIM5000.WALK");
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    KSceneMap scene;
    KSceneMap* keptScene = level->m_pSceneMap;
    level->m_pSceneMap = &scene;
    // The level is given to the cloak alone. If the inner actor were asked to queue itself, it
    // would have no scene to go into.
    cloak->m_pLevel = level;
    // The alpha list takes the cloak, never its inner actor (which is in no level).
    EXPECT_EQ(cloak->Render(nullptr, nullptr, 1), -1);
    EXPECT_EQ(cloak->Render(nullptr, nullptr, 3), -1);
    EXPECT_TRUE(renderer.m_vecCalls.empty());
    ASSERT_EQ(scene.m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(scene.m_vecpAlphaActor[0], cloak);
    // The depth pass draws the inner actor at the cloak's own world matrix.
    cloak->KActor::m_matWorld.m[3][0] = 42.0f;
    ASSERT_NE(inner->m_matWorld.m[3][0], 42.0f);
    EXPECT_EQ(cloak->Render(nullptr, nullptr, 4), 0);
    EXPECT_EQ(renderer.Sequence(), (std::vector<std::string>{"SetTransform", "RenderDepthSkeletal"}));
    EXPECT_EQ(First("SetTransform").at(1), 42.0);
    EXPECT_EQ(renderer.Last("RenderDepthSkeletal").object, inner);
    cloak->m_pLevel = nullptr;
    level->m_pSceneMap = keptScene;
    level->Destroy();
    cloak->Destroy();
}

TEST_F(CloakRender, TheCloakTicksItsInnerActorsEmitters) {
    KCloakMeshActor* cloak = MakeCloak({}, u"ACIB01.A01");
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
    auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    record->m_pEmitter = emitter;
    inner->m_vecpAttachEmitter.PushBack(record);
    ASSERT_EQ(emitter->m_bStarted, 0);
    // The emitter hangs on the inner actor, which is in no level and so is ticked by nobody but
    // the cloak. One tick is enough to start it.
    cloak->Tick(0.05);
    EXPECT_EQ(emitter->m_bStarted, 1);
    cloak->Destroy();
}

// The inner actor's emitters are drawn for a cape in slot 3 that is visible, and only when the
// caller asks for them.
TEST_F(CloakRender, AWornCapeDrawsItsInnerActorsEmittersWhenAskedAndShown) {
    KSkeletalMeshActor* wearer = MakeActor();
    KCloakMeshActor* cloak = MakeCloak({}, u"ACIB01.A01");
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    // The emitter lives on the stack, so no record may still point at it when things are
    // destroyed; the end of the test sees to that.
    RecordingEmitter effect;
    auto* record = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
    record->m_pEmitter = &effect;
    inner->m_vecpAttachEmitter.PushBack(record);
    struct Case {
        const char* name;
        int32_t slot;
        int32_t withCapeEffects;
        uint8_t hidden;
        int32_t draws;
    };
    const Case cases[] = {
        {"worn and asked", 3, 1, 0, 1},
        {"not asked (the shadow pass)", 3, 0, 0, 0},
        {"the cape hidden", 3, 1, 1, 0},
        {"carried in another slot", 4, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Both slots are emptied first, so the cape is never worn twice when the slot changes
        // between cases. Plain assignment destroys nothing.
        wearer->m_apAttachment[3] = wearer->m_apAttachment[4] = nullptr;
        wearer->m_apAttachment[c.slot] = cloak;
        cloak->m_bHide = c.hidden;
        effect.m_nDraws = 0;
        // The attachments are drawn in pass 2, yet the emitter must see pass 0, which the check
        // below tells apart.
        wearer->RenderEquip(nullptr, &wearer->m_vecpLight, 0, 2, c.withCapeEffects);
        EXPECT_EQ(effect.m_nDraws, c.draws) << c.name;
        if (c.draws) EXPECT_EQ(effect.m_nLastPass, 0) << c.name;  // not the attachments' pass
    }
    cloak->m_bHide = 0;
    // The emitter is detached in two steps, from the inner actor's list and from its record,
    // before the record and the wearer go. Otherwise one of them could try to destroy an object on
    // the stack.
    inner->m_vecpAttachEmitter.Resize(0);
    record->m_pEmitter = nullptr;
    record->Destroy();
    wearer->Destroy();
}

// A following cape has no running clock of its own. While its wearer draws the equipment, it takes
// over the wearer's pose in time: key frame, motion name, state and elapsed seconds.
TEST_F(CloakRender, AWornFollowingCapeTakesTheWearersKeyFrameAndMotion) {
    KSkeletalMeshActor* wearer = MakeActor();
    KCloakMeshActor* cloak = MakeCloak({}, u"ACIB01.A01");
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    ASSERT_GE(inner->m_nCurMotionIndex, 0);
    wearer->m_apAttachment[3] = cloak;
    // The values are set by hand and differ from what the build leaves, so finding them on the
    // inner actor means they were copied during RenderEquip.
    wearer->m_fCurKeyFrame = 12.5f;
    wearer->m_strPlayMotion = u"W0AT01";
    wearer->m_nMotionState = 2;
    wearer->m_dElapsed = 0.75;
    wearer->RenderEquip(nullptr, &wearer->m_vecpLight, 0, 0, 1);
    EXPECT_FLOAT_EQ(inner->m_fCurKeyFrame, 12.5f);
    EXPECT_EQ(inner->m_strPlayMotion, u"W0AT01");
    EXPECT_EQ(inner->m_nMotionState, 2);
    EXPECT_EQ(inner->m_dElapsed, 0.75);
    wearer->Destroy();
}

// ---- the preview actor --------------------------------------------------------------------------

class BrowserActor : public SkeletalRender {
protected:
    // The browser actor goes through the same dressing and fade-in as the plain one, so it starts
    // opaque with "WALK" and its idle motion.
    KBrowserSkelMeshActor* MakeBrowser() {
        return static_cast<KBrowserSkelMeshActor*>(
            MakeActor(KObject::CreateObject(KRUNTIME_CLASS(KBrowserSkelMeshActor))));
    }
    // The entry belongs to the actor's list from here on; destroying the actor marks it as
    // destroyed too.
    KMotionName* Entry(KBrowserSkelMeshActor* a, const char16_t* motion, int32_t loops) {
        auto* e = static_cast<KMotionName*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionName)));
        e->m_strMotionName = motion;
        e->m_nLoopCount = loops;
        a->m_vecMotionNameList.PushBack(e);
        return e;
    }
    // The motion played after each of `ends` end notices.
    std::vector<std::u16string> Play(KBrowserSkelMeshActor* a, int ends) {
        std::vector<std::u16string> out;
        // The resource states stay out of it: the list runs on its own.
        a->m_pResourceState = nullptr;
        a->m_bPlayMotionNameList = 1;
        a->Tick(0.0);
        out.push_back(a->m_strPlayMotion.c_str());
        for (int i = 0; i < ends; ++i) {
            a->PlayMotionEndingFun(0, a->m_strPlayMotion);
            out.push_back(a->m_strPlayMotion.c_str());
        }
        return out;
    }
};

TEST_F(BrowserActor, TheReflectedTablesListTheMembersInOrder) {
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    SClassStruct* names = props->GetClassStructByName(u"KMotionName");
    ASSERT_NE(names, nullptr);
    std::vector<std::u16string> got;
    for (SClassVarInfo* v : names->m_vecOwnVars) got.push_back(v->m_strLabel.c_str());
    EXPECT_EQ(got, (std::vector<std::u16string>{u"Motion name", u"Loop count", u"Assign playing time",
                                                u"Playing time", u"Enable blending", u"Blending time"}));
    SClassStruct* browser = props->GetClassStructByName(u"KBrowserSkelMeshActor");
    ASSERT_NE(browser, nullptr);
    // The count and the last index, 20, hold the table at its full length. A member added in the
    // middle moves the ones behind it and has to be entered here too.
    ASSERT_EQ(browser->m_vecOwnVars.Count(), 21);
    EXPECT_EQ(browser->m_vecOwnVars[0]->m_strLabel, u"SkeletalAnimation");
    EXPECT_EQ(browser->m_vecOwnVars[0]->m_nType, CLASSVAR_SKELANIMREF);
    EXPECT_EQ(browser->m_vecOwnVars[3]->m_strElementClass, u"KMotionName");
    // The elements of an array are listed one by one, with the index as part of the name. Slot 8
    // has no row although the array itself reaches at least to index 10.
    const SClassVarInfo* back = props->GetVarStructByName(u"KBrowserSkelMeshActor", u"m_strEquipAttachmentName[3]");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strLabel, u"附著背後");
    EXPECT_EQ(back->m_nType, CLASSVAR_ATTACHMENTREF);
    EXPECT_EQ(props->GetVarStructByName(u"KBrowserSkelMeshActor", u"m_strEquipAttachmentName[8]"), nullptr);
    EXPECT_EQ(browser->m_vecOwnVars[20]->m_strLabel, u"放大倍數");
}

// The actor is not dressed here, because Dress would replace the very names this test is about.
TEST_F(BrowserActor, SetUpNamesAndTheTestBox) {
    auto* a = static_cast<KBrowserSkelMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KBrowserSkelMeshActor)));
    a->InitProperties();
    a->SetupProperties();
    EXPECT_EQ(a->GetClassKind(), 29);
    EXPECT_EQ(a->m_pAnimResName->GetFullName(), u"A001.001");
    ASSERT_EQ(a->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(a->m_vecpMeshSection[0]->m_pSkelMeshProp->GetFullName(), u"A001.001");
    EXPECT_EQ(a->m_strEquipAttachmentName[10], u"NONE.NONE");
    EXPECT_EQ(a->m_astrAttachBoneName[3], u"Link Back");
    EXPECT_EQ(a->m_astrAttachBoneName[10], u"Bip01");
    a->SetTestBoundingBox();
    EXPECT_FLOAT_EQ(a->m_OBB.m_vExtent.x, 3.0f);
    EXPECT_FLOAT_EQ(a->m_OBB.m_vExtent.y, 3.0f);
    EXPECT_FLOAT_EQ(a->m_OBB.m_vExtent.z, 9.0f);
    // The centre is raised by as much as the box extends in z, 9, while x and y extend by 3.
    EXPECT_FLOAT_EQ(a->m_OBB.m_vLocalCenter.z, 9.0f);
    a->Destroy();
}

// The loop counter holds the passes already started. With counts 2 and 1 the list goes attack,
// attack, idle and then starts over, so five end notices give six names.
TEST_F(BrowserActor, TheMotionListLoopsEachEntryItsCount) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    Entry(a, u"W0AT01", 2);
    Entry(a, u"W0ID01", 1);
    EXPECT_EQ(Play(a, 5), (std::vector<std::u16string>{u"W0AT01", u"W0AT01", u"W0ID01", u"W0AT01", u"W0AT01",
                                                       u"W0ID01"}));
    // A count of 0 or less plays one pass.
    a->m_vecMotionNameList[0]->m_nLoopCount = 0;
    a->m_vecMotionNameList[1]->m_nLoopCount = -3;
    // The cursor and the pass counter both go back to the start, so the second run does not go on
    // in the middle of the first.
    a->ResetPlayMotionList();
    a->m_nPlayListLoop = 0;
    EXPECT_EQ(Play(a, 3), (std::vector<std::u16string>{u"W0AT01", u"W0ID01", u"W0AT01", u"W0ID01"}));
    a->Destroy();
}

// An entry's own pass duration and blending reach the motion it starts; an
// entry without one plays its motion's frames at the motion's rate.
TEST_F(BrowserActor, AnEntryCarriesItsPlayTimeAndBlending) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    KMotionName* timed = Entry(a, u"W0AT01", 1);
    timed->m_bAssignPlayTime = 1;
    timed->m_fPlayTime = 2.5f;
    timed->m_bBlending = 1;
    KMotionName* plain = Entry(a, u"W0ID01", 1);
    plain->m_fPlayTime = 7.0f;  // not assigned: ignored
    Play(a, 0);
    EXPECT_EQ(a->m_strPlayMotion, u"W0AT01");
    // The assigned 2.5 s replace the duration that the motion's own frames would give.
    EXPECT_DOUBLE_EQ(a->m_dPlayTrackTime, 2.5);
    EXPECT_EQ(a->m_bMotionBlendingProperties, 1);
    a->PlayMotionEndingFun(0, a->m_strPlayMotion);
    EXPECT_EQ(a->m_strPlayMotion, u"W0ID01");
    EXPECT_EQ(a->m_bMotionBlendingProperties, 0);
    KSkeletalAnimation* anim = a->m_pAnimResName->GetResource();
    ASSERT_NE(anim, nullptr);
    const KMotionFrames* idle = anim->m_vecpMotionFrames[anim->GetMotionFramesIndex(u"W0ID01")];
    // The duration is the end frame divided by the frame rate. The 7 s in the entry have no
    // effect, because the flag that assigns them is not set.
    EXPECT_NEAR(a->m_dPlayTrackTime, double(idle->m_wEndFrame) / idle->m_fFrameRate, 1e-9);
    a->Destroy();
}

// "NONE.NONE" (or no name) empties a slot: the actor it held goes.
// The editor rows' callbacks: the named motion plays once for its own frames
// at its rate (a name the animation lacks plays nothing); the default motion
// row becomes the clock's default motion.
TEST_F(BrowserActor, ThePlayAndDefaultMotionRowsReachTheClock) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    KSkeletalAnimation* anim = a->m_pAnimResName->GetResource();
    ASSERT_NE(anim, nullptr);
    const KMotionFrames* attack = anim->m_vecpMotionFrames[anim->GetMotionFramesIndex(u"W0AT01")];
    a->m_strPlayMotionEditor = u"W0AT01";
    // The callbacks are static and get the actor as their argument, so they can be called here
    // just as an editor row would call them.
    KBrowserSkelMeshActor::PlayMotionCallBackFun(a);
    EXPECT_EQ(a->m_strPlayMotion, u"W0AT01");
    EXPECT_NEAR(a->m_dPlayTrackTime, double(attack->m_wEndFrame) / attack->m_fFrameRate, 1e-9);
    a->m_strPlayMotionEditor = u"NOSUCH";
    KBrowserSkelMeshActor::PlayMotionCallBackFun(a);
    // A name that is not found leaves the motion already playing as it is.
    EXPECT_EQ(a->m_strPlayMotion, u"W0AT01");
    a->m_strDefaultMotionProp = u"W0AT01";
    KBrowserSkelMeshActor::DefaultMotionCallBackFun(a);
    EXPECT_EQ(a->m_strDefaultMotion, u"W0AT01");
    a->Destroy();
}

TEST_F(BrowserActor, AnEmptyAttachmentNameRemovesTheSlotsActor) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    a->m_strEquipAttachmentName[6] = u"STATICMESH5000.BOX";
    a->m_strEquipAttachmentName[2] = u"STATICMESH5000.BOX";
    KBrowserSkelMeshActor::SetAllEquipAttachmentCallBackFun(a);
    // The pointers are kept before the slots are emptied. A destroyed object stays readable until
    // the registry sweeps, so its state can still be asked for afterwards.
    KActor* held6 = a->m_apAttachment[6];
    KActor* held2 = a->m_apAttachment[2];
    ASSERT_NE(held6, nullptr);
    ASSERT_NE(held2, nullptr);
    a->m_strEquipAttachmentName[6] = u"NONE.NONE";
    // The two spellings of "nothing", the word pair and the empty string, are tried on different
    // slots in the same call.
    a->m_strEquipAttachmentName[2] = u"";
    KBrowserSkelMeshActor::SetAllEquipAttachmentCallBackFun(a);
    EXPECT_EQ(a->m_apAttachment[6], nullptr);
    EXPECT_EQ(a->m_apAttachment[2], nullptr);
    EXPECT_TRUE(held6->IsDestroyed());
    EXPECT_TRUE(held2->IsDestroyed());
    a->Destroy();
}

TEST_F(BrowserActor, AMissingMotionMovesTheCursorAndTheCursorWrapsBeforeReading) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    Entry(a, u"W0AT01", 2);
    Entry(a, u"NOSUCH", 1);
    // The first tick and the first end play the attack twice. The second end moves on to the
    // missing entry, which plays nothing and pushes the cursor one further, to 2.
    const std::vector<std::u16string> played = Play(a, 2);  // A, A, then the missing entry
    EXPECT_EQ(played.back(), u"W0AT01");
    EXPECT_EQ(a->m_nPlayListIndex, 2);  // moved past the end, nothing played
    // The next end wraps to entry 0 before reading it: its two passes again.
    a->PlayMotionEndingFun(0, a->m_strPlayMotion);
    EXPECT_EQ(a->m_nPlayListIndex, 0);
    // One pass of entry 0 has been started again, so the counter is 1 and not 0.
    EXPECT_EQ(a->m_nPlayListLoop, 1);
    // Destroy marks the entries and forgets them; the registry frees them
    // once, when it sweeps (at the end of the test).
    KMotionName* first = a->m_vecMotionNameList[0];
    a->Destroy();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(KObject::IsObjectFiled(first));
    EXPECT_EQ(a->m_vecMotionNameList.Count(), 0);
}

TEST_F(BrowserActor, BonesAndBoneNamesAreDrawnInsteadOfOrBesideTheMesh) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    // An alpha pass request draws at once in the direct pass.
    EXPECT_EQ(a->Render(nullptr, nullptr, 1), 0);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);
    // Bones: three lines (the root has none), no mesh.
    renderer.ClearCalls();
    a->m_bShowBones = 1;
    EXPECT_EQ(a->Render(nullptr, nullptr, 0), 0);
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 0u);
    // Each line joins a bone to its parent, so four bones give three lines.
    ASSERT_EQ(renderer.Count("Draw3DLine"), 3u);
    EXPECT_EQ(renderer.Last("Draw3DLine").args[1], 3);
    // An attachment named "NONE.NONE" removes the slot's attachment.
    RecordingAttachment* old = MakeRecordingAttachment();
    // The slot is filled directly and its name row is left alone, so the row still says that
    // nothing belongs there.
    a->m_apAttachment[2] = old;
    a->SetAllEquipAttachment();
    EXPECT_EQ(a->m_apAttachment[2], nullptr);
    EXPECT_TRUE(old->IsDestroyed());
    a->Destroy();
}

TEST_F(BrowserActor, TheChosenBoneIsNamedAtItsScreenPosition) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    KViewport viewport;
    KWindowRecord record;
    record.nWidth = 200;
    record.nHeight = 100;
    // The window size has to be known before Render, because the bone's screen position is worked
    // out from it.
    viewport.SetWindowRecord(record);
    a->m_bShowBoneName = 1;
    a->m_nAssignBoneIndex = 0;  // "Bip01", at the actor's origin
    a->Render(&viewport, nullptr, 0);
    ASSERT_EQ(renderer.Count("DrawText"), 1u);
    const auto text = renderer.Last("DrawText");
    EXPECT_EQ(text.text, u"Bip01");
    float screen[4] = {};
    // The expected place comes from the same projection, at the bone's position. The text goes to
    // whole pixels, so both values are cut down to integers.
    viewport.WorldToScreen(nullptr, a->GetBonePosition(0), screen);
    EXPECT_EQ(text.args[0], double(int32_t(screen[0])));
    EXPECT_EQ(text.args[1], double(int32_t(screen[1])));
    EXPECT_EQ(text.args[2], double(0xFFF0F0F0u));  // opaque light grey
    EXPECT_EQ((std::vector<double>{text.args[3], text.args[4], text.args[5]}), (std::vector<double>{2, 0, 14}));
    EXPECT_EQ(renderer.Count("DrawPrimitiveIB"), 2u);  // and the mesh
    // A bone index the animation does not have writes nothing.
    renderer.ClearCalls();
    // The skeleton's bones are numbered 0 to 3, so 4 is the first index outside. It has to be
    // turned away before the name is looked up.
    a->m_nAssignBoneIndex = 4;
    a->Render(&viewport, nullptr, 0);
    EXPECT_EQ(renderer.Count("DrawText"), 0u);
    a->Destroy();
}

TEST_F(BrowserActor, AnAttachmentNameOfAStaticOrAnimatedMeshMakesAnUnlitMeshActor) {
    KBrowserSkelMeshActor* a = MakeBrowser();
    a->m_strEquipAttachmentName[5] = u"ANIMMESH5000.FLAG";
    a->m_strEquipAttachmentName[6] = u"STATICMESH5000.BOX";
    a->m_strEquipAttachmentName[7] = u"STATICMESH5000.NOSUCH";
    KBrowserSkelMeshActor::SetAllEquipAttachmentCallBackFun(a);
    // The cast fails for an empty slot as well as for a wrong class, so the check after it covers
    // both.
    auto* box = dynamic_cast<KStaticMeshActor*>(a->m_apAttachment[6]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_strMeshResProp, u"STATICMESH5000.BOX");
    EXPECT_EQ(box->m_bLighting, 0);
    EXPECT_EQ(box->m_bSceneVisible, 0);  // drawn by the wearer only
    // A mesh that cannot be found leaves its slot empty instead of holding an actor with nothing
    // to draw.
    EXPECT_EQ(a->m_apAttachment[7], nullptr);
    // The animated one plays once, slowly, as one element at the actor.
    auto* flag = dynamic_cast<KAnimMeshActor*>(a->m_apAttachment[5]);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->m_strMeshResProp, u"ANIMMESH5000.FLAG");
    EXPECT_EQ(flag->m_bLighting, 0);
    EXPECT_FLOAT_EQ(flag->m_fAnimSpeed, 0.6f);
    EXPECT_EQ(flag->m_wElementNum, 1);
    // The switches are unsigned, so their sum is 0 only if every one of them is 0.
    EXPECT_EQ(flag->m_bLoopAnim + flag->m_bAttachTerrain + flag->m_bCircleArea + flag->m_bUseScale + flag->m_bUseRotate,
              0u);
    EXPECT_EQ(flag->m_vecBiasScale.Count(), 1);
    a->Destroy();
    EXPECT_TRUE(box->IsDestroyed());
    EXPECT_TRUE(flag->IsDestroyed());
}

}  // namespace

// ---- drawn on the OpenGL device ------------------------------------------------------------------

namespace {

// Checked on real pixels, without the recording renderer. The test builds its own environment and
// declares it before the OpenGL fixture, so the device is gone before the clock and the packages
// are.
TEST(SkeletalRenderGL, TheSampleCharacterFadesInAndMovesBetweenTwoKeyFramesWithItsCape) {
    RecordTestEnvironment env;
    TestClockScope clock;
    KSingletonScope singletons;
    CFrameTimer* timer = singletons.Fresh<CFrameTimer>();
    timer->Init();
    GLRendererFixture gl(96, 96);
    // On a machine that cannot give an OpenGL context the test is skipped, not failed, and it
    // leaves before anything is written or loaded.
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    env.WriteSamplePackages();

    // The body: "MAN" posed by "WALK" (default motion "W0ID01", 30 frames
    // a second), both batches with the checker.
    auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    actor->InitProperties();
    actor->SetupProperties();
    actor->m_pAnimResName->SetFullPkgName(u"SKELANIM5000.WALK");
    KSkeletalMeshSection* section = actor->AddSection(u"SKELETAL5000.MAN", kSkelRenderMaterial);
    auto* second = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)));
    second->SetFullPkgName(kSkelRenderMaterial);
    section->m_vecpSectionMaterialProp.PushBack(second);
    // Without lighting a pixel's brightness depends on the texture and the alpha alone, which the
    // fade check needs. The cape's inner actor is switched the same way below.
    actor->m_bLighting = 0;

    // The sample cape "ACIB01" made by the equipment operation for slot 3 (on
    // the root bone, the default bone name "NONE"); the equipment code names
    // its second (emblem) material, here the checker too.
    KMeshActor* made = actor->CreatAttachment(u"ACIB01.001", kSkelRenderMaterial, 3, 0);
    auto* cloak = dynamic_cast<KCloakMeshActor*>(made);
    ASSERT_NE(cloak, nullptr);
    ASSERT_EQ(cloak->m_vecpMeshMaterialProp.Count(), 2);
    cloak->m_vecpMeshMaterialProp[1]->SetFullPkgName(kSkelRenderMaterial);
    // CreatAttachment returns the cape, and the slot is filled here. From then on the wearer
    // builds, ticks, draws and destroys it.
    actor->m_apAttachment[3] = cloak;
    KSkeletalMeshActor* inner = cloak->m_pSkelMeshActor;
    ASSERT_NE(inner, nullptr);
    inner->m_bLighting = 0;

    // Loaded and built at once (the cape with it), then faded in by ticks.
    actor->DirectQueryResource();
    ASSERT_EQ(inner->m_pAnimResName->GetFullName(), u"ACIB01.A01");
    ASSERT_EQ(inner->m_bMotionHold, 1);
    ASSERT_EQ(actor->m_pResourceState, CSkelMeshActorStateFadeInWork::Instance());
    ASSERT_EQ(actor->m_byAlphaLevel, 0);

    // Seen from the side (SideViewProjection).
    auto draw = [&]() { return DrawSideView(gl, [&] { actor->Render(nullptr, nullptr, 0); }); };
    // The clock and the actor move on together.
    auto tick = [&](double seconds) {
        clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        timer->Update();
        actor->Tick(seconds);
    };
    // The top byte is masked out, so a black pixel counts as unlit whatever that byte holds.
    auto lit = [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; };
    auto brightness = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    // Screen x = 48 - 48 wx / 30: the body (wx 0 to 10) left of the middle
    // column, the cape (wx -12 to -2) right of it.
    auto sum = [&](const std::vector<uint32_t>& px, int x0, int x1) {
        uint64_t n = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = x0; x < x1; ++x) n += brightness(px[size_t(y) * 96 + size_t(x)]);
        return n;
    };
    auto covered = [&](const std::vector<uint32_t>& px, int x0, int x1) {
        size_t n = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = x0; x < x1; ++x) n += lit(px[size_t(y) * 96 + size_t(x)]) ? 1 : 0;
        return n;
    };

    // The body fades in over 0.4 s: nothing at alpha 0, then ever brighter
    // (the mean of its lit pixels, as it moves meanwhile). The cape's own
    // actor is ticked by its wearer only in routine work, so it stays
    // transparent meanwhile and fades in over the next 0.4 s.
    std::vector<double> body;
    std::vector<int> alphas, capeAlphas;
    // The first round draws without a tick, to catch the frame at alpha 0; the other four move on
    // by 0.1 s each.
    for (int k = 0; k < 5; ++k) {
        if (k > 0) tick(0.1);
        alphas.push_back(actor->m_byAlphaLevel);
        capeAlphas.push_back(inner->m_byAlphaLevel);
        const std::vector<uint32_t> px = draw();
        ASSERT_EQ(px.size(), 96u * 96u);
        const size_t n = covered(px, 0, 96);
        // With no lit pixel there is no mean, so 0 stands in for a division by zero.
        body.push_back(n ? double(sum(px, 0, 96)) / double(n) : 0.0);
    }
    // The alpha is the elapsed share of 0.4 s times 255, cut down to a whole number: 0.1 s gives
    // 63.75, so 63, and 0.2 s gives 127.5, so 127.
    EXPECT_EQ(alphas, (std::vector<int>{0, 63, 127, 191, 255}));
    EXPECT_EQ(actor->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    EXPECT_EQ(body[0], 0.0);
    // Each step has to be brighter by more than 10 out of a possible 765, so small changes from
    // the moving pose cannot pass for a fade.
    for (size_t k = 1; k < body.size(); ++k) EXPECT_GT(body[k], body[k - 1] + 10.0) << "tick " << k;
    for (int k = 0; k < 4; ++k) {
        tick(0.1);
        capeAlphas.push_back(inner->m_byAlphaLevel);
    }
    // The first five zeros include the tick in which the body became opaque: the wearer entered
    // routine work at the end of it, and the cape got its first tick in the next one.
    EXPECT_EQ(capeAlphas, (std::vector<int>{0, 0, 0, 0, 0, 63, 127, 191, 255}));
    EXPECT_EQ(inner->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());

    // Two key frames of "W0ID01" a quarter of a second apart, early in its
    // second pass (the motion started with the build, 0.8 s ago): the body
    // moves and the cape, handed the wearer's key frame, moves with it.
    tick(0.22);
    const std::vector<uint32_t> first = draw();
    const float firstFrame = actor->m_fCurKeyFrame;
    // Compared after the drawing, because the wearer hands its key frame to the cape while it
    // draws its equipment and not while it ticks.
    EXPECT_FLOAT_EQ(inner->m_fCurKeyFrame, firstFrame);
    tick(0.25);
    const std::vector<uint32_t> later = draw();
    const float laterFrame = actor->m_fCurKeyFrame;
    EXPECT_FLOAT_EQ(inner->m_fCurKeyFrame, laterFrame);
    // A quarter of a second at 30 frames a second is 7.5 frames. Asking for 4 leaves room for
    // rounding but not for a clock that stands still.
    EXPECT_GE(std::fabs(laterFrame - firstFrame), 4.0f);
    // Column 49 divides the picture: the middle column 48 still counts as the body, and everything
    // right of it as the cape.
    EXPECT_GT(covered(first, 0, 49), 200u);   // the body
    EXPECT_GT(covered(first, 49, 96), 200u);  // the cape beside it
    EXPECT_GT(covered(later, 49, 96), 50u);
    size_t bodyMoved = 0, capeMoved = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const size_t i = size_t(y) * 96 + size_t(x);
            // A pixel counts as moved when it is lit in one picture and dark in the other, so a
            // mere change of brightness does not count. The condition picks which of the two
            // counters is raised.
            if (lit(first[i]) != lit(later[i])) (x < 49 ? bodyMoved : capeMoved) += 1;
        }
    EXPECT_GT(bodyMoved, 20u);
    EXPECT_GT(capeMoved, 20u);
    // Destroyed while the OpenGL fixture is still alive; the cape in slot 3 goes with its wearer.
    actor->Destroy();
}

}  // namespace
