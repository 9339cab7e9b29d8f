// Material stages: the stage records each material kind produces in the
// render-state record, on the null device, with the sample tree's material
// packages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "resources/CommonResource.h"
#include "core/FrameTimer.h"
#include "render/KD3DInterface.h"
#include "particles/KEmitterBase.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "resources/KMaterial.h"
#include "particles/KParticle.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// The cast is unchecked and relies on the runtime class and the target being the same T. The tests
// here keep the bare pointer and never delete it.
#define MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

// Each test gets its own packages, clock scope and null renderer. The usual path is to load or
// make a material, let SetCurrentState fill the render-state record, read that record, then draw
// and read what reached the device.
class MaterialStagesTest : public ::testing::Test {
protected:
    // The packages are written first because M() loads from them later. A fatal failure here makes
    // gtest skip the test body, so a test can count on a built renderer.
    void SetUp() override {
        env.WriteSamplePackages();
        ASSERT_EQ(r.Build(), 0);
        BindTestQuad(*r->GetDevice());
        // Clearing comes after the build and the quad binding, so CountCalls sees only the calls
        // the test itself causes.
        r.Device().ClearCalls();
        // The frame timer is a singleton that outlives the fixture. Resetting it keeps a time set
        // by one test from moving the rhythm phases of the next.
        CFrameTimer::Instance()->m_dTotalTime = 0.0;
    }
    // The flag is static and one test sets it to 1. Resetting it here holds even if that test
    // stops early on a failed ASSERT.
    void TearDown() override { KD3DInterface::s_bKeepData = 0; }

    // Tests call this again with the same name and expect the object the renderer has already
    // worked on, for example when they read its texture handle.
    KMaterial* M(const char16_t* package, const char16_t* object) {
        return env.Load<KMaterial>(eResKind_Material, package, object);
    }
    // This is what SetCurrentState has just written. The tests read it before they draw; after
    // Draw() they turn to LastDraw().
    CRenderState& Record() { return *r->GetCurrentRenderState(); }
    const SStageState& StageRecord(uint32_t i) { return Record().m_Stages[i]; }
    // Needs at least one recorded draw, because back() on an empty container is undefined.
    const GfxDeviceState& LastDraw() { return r.Device().Draws().back().state; }
    // The cast is unchecked, so pass only names of plain textures in TEXTURE5000. The result is
    // compared with the pointers in the stage records to prove which texture a stage uses.
    GfxBaseTexture* DeviceTexture(const char16_t* object) {
        return r->FindDeviceTexture(static_cast<KTexture*>(M(u"TEXTURE5000", object)));
    }
    // An ASSERT in a helper returns from the helper only. If the draw fails, the failure is
    // recorded but the calling test runs on.
    void Draw() { ASSERT_EQ(r->DrawPrimitiveVB(4, 0, 2), 0); }

    // Members are destroyed in reverse order: the renderer goes first, then the environment with
    // its resources, and the clock scope last. Reordering them would change which of them is still
    // alive during teardown.
    TestClockScope clock;
    RecordTestEnvironment env;
    NullRendererFixture r;
};

TEST_F(MaterialStagesTest, PlainTexturesBuildOnceWithTheirAddressingAndCoordinates) {
    KMaterial* checker = M(u"TEXTURE5000", u"CHECKER");
    ASSERT_NE(checker, nullptr);
    ASSERT_EQ(r->SetCurrentState(nullptr, checker, nullptr), 0);
    EXPECT_EQ(StageRecord(0).m_dwColorOp, GfxTop::SelectArg1);
    EXPECT_EQ(StageRecord(0).m_dwColorArg1, GfxTa::Texture);
    EXPECT_EQ(StageRecord(0).m_dwAlphaOp, GfxTop::SelectArg1);
    EXPECT_EQ(StageRecord(0).m_dwAddressU, GfxAddress::Wrap);
    EXPECT_EQ(StageRecord(0).m_dwTexCoordIndex, 0u);
    EXPECT_NE(StageRecord(0).m_pTexture, nullptr);
    Draw();
    // The second set-up with the same texture has to reuse the device texture, which is why the
    // creation count below is still 1 after two draws.
    ASSERT_EQ(r->SetCurrentState(nullptr, checker, nullptr), 0);
    Draw();
    EXPECT_EQ(r.Device().CountCalls("CreateTexture("), 1u);
    // Uploaded once, the texels are not needed any more.
    EXPECT_EQ(static_cast<KTexture*>(checker)->m_pMipmap, nullptr);

    KTexture* clamped = static_cast<KTexture*>(M(u"TEXTURE5000", u"CLAMPED"));
    ASSERT_EQ(r->SetCurrentState(nullptr, clamped, nullptr), 0);
    Draw();
    // These values are read from the device state at the draw, so they prove that the settings got
    // through. U and V have different modes, so mixing up the two axes would show.
    EXPECT_EQ(LastDraw().Sampler(0, GfxSamplerState::AddressU), GfxAddress::Clamp);
    EXPECT_EQ(LastDraw().Sampler(0, GfxSamplerState::AddressV), GfxAddress::Border);
    EXPECT_EQ(LastDraw().Stage(0, GfxStageState::TexCoordIndex), 1u);
    EXPECT_EQ(LastDraw().Render(GfxRenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(LastDraw().Render(GfxRenderState::AlphaRef), 64u);
    EXPECT_EQ(LastDraw().Render(GfxRenderState::CullMode), GfxCull::None);
    // A texture drawn with its second coordinates keeps its texels.
    EXPECT_NE(clamped->m_pMipmap, nullptr);
}

TEST_F(MaterialStagesTest, TheSampleCombinerAddsItsInputsInTwoStages) {
    ASSERT_EQ(r->SetCurrentState(nullptr, M(u"COMBINER5000", u"COMB"), nullptr), 0);
    // The highest stage is a zero-based index: 1 means that stages 0 and 1 are in use.
    EXPECT_EQ(Record().m_dwHighestStage, 1u);
    // Stage 0: the animation's current frame; stage 1: current + checker - 0.5.
    EXPECT_EQ(StageRecord(0).m_dwColorOp, GfxTop::SelectArg1);
    EXPECT_EQ(StageRecord(0).m_pTexture, DeviceTexture(u"FRAME0"));
    EXPECT_EQ(StageRecord(1).m_dwColorArg1, GfxTa::Current);
    EXPECT_EQ(StageRecord(1).m_dwColorArg2, GfxTa::Texture);
    EXPECT_EQ(StageRecord(1).m_dwColorOp, GfxTop::AddSigned);
    EXPECT_EQ(StageRecord(1).m_dwAlphaOp, GfxTop::Modulate);
    EXPECT_EQ(StageRecord(1).m_pTexture, DeviceTexture(u"CHECKER"));
    EXPECT_EQ(Record().m_dwStageZeroOwner, 1u);
    Draw();
    EXPECT_EQ(LastDraw().Stage(1, GfxStageState::ColorOp), GfxTop::AddSigned);
    // The stage after the highest one has to be switched off at the draw, or settings left there
    // could still take part.
    EXPECT_EQ(LastDraw().Stage(2, GfxStageState::ColorOp), GfxTop::Disable);
}

TEST_F(MaterialStagesTest, CombinerOperationsAndPreStageOperations) {
    // The first three fields are written to the combiner. The other three are the colour
    // operation, alpha operation and first colour argument expected in stage 1.
    struct Op {
        int32_t op, mod2x, mod4x;
        uint32_t color, alpha, arg1;
    };
    // The 4x flag appears only together with the 2x flag and then takes the stronger form: {0, 1,
    // 1} gives Modulate4x. Only the two BlendTextureAlpha rows, 4 and 7, take the texture as first
    // argument, and only 7 and 8 add the alpha. The values go from 2 to 4, so they are not a plain
    // running index.
    const Op ops[] = {
        {0, 0, 0, GfxTop::Modulate, GfxTop::Modulate, GfxTa::Current},
        {0, 1, 0, GfxTop::Modulate2x, GfxTop::Modulate, GfxTa::Current},
        {0, 1, 1, GfxTop::Modulate4x, GfxTop::Modulate, GfxTa::Current},
        {1, 0, 0, GfxTop::Add, GfxTop::Modulate, GfxTa::Current},
        {1, 1, 0, GfxTop::AddSigned, GfxTop::Modulate, GfxTa::Current},
        {1, 1, 1, GfxTop::AddSigned2x, GfxTop::Modulate, GfxTa::Current},
        {2, 0, 0, GfxTop::Subtract, GfxTop::Modulate, GfxTa::Current},
        {4, 0, 0, GfxTop::BlendTextureAlpha, GfxTop::Modulate, GfxTa::Texture},
        {5, 0, 0, GfxTop::DotProduct3, GfxTop::Modulate, GfxTa::Current},
        {6, 0, 0, GfxTop::SelectArg1, GfxTop::Modulate, GfxTa::Current},
        {7, 0, 0, GfxTop::BlendTextureAlpha, GfxTop::Add, GfxTa::Texture},
        {8, 0, 0, GfxTop::BlendCurrentAlpha, GfxTop::Add, GfxTa::Current},
    };
    // One combiner serves both loops. Each pass of the first loop sets all three operation fields,
    // so no row depends on the one before it.
    KCombiner* c = MAKE(KCombiner);
    c->m_pInputProp1->SetFullPkgName(u"TEXTURE5000.CHECKER");
    c->m_pInputProp2->SetFullPkgName(u"TEXTURE5000.FRAME1");
    for (const Op& op : ops) {
        SCOPED_TRACE(testing::Message() << op.op << " " << op.mod2x << op.mod4x);
        c->m_nStageOperation = op.op;
        c->m_bMod2X_AddSig = op.mod2x;
        c->m_bMod4X_AddSig2X = op.mod4x;
        ASSERT_EQ(r->SetCurrentState(nullptr, c, nullptr), 0);
        EXPECT_EQ(StageRecord(1).m_dwColorOp, op.color);
        EXPECT_EQ(StageRecord(1).m_dwAlphaOp, op.alpha);
        EXPECT_EQ(StageRecord(1).m_dwColorArg1, op.arg1);
        Draw();
    }

    // The last three fields are the expected colour operation and second argument of stage 0, and
    // the expected stage-zero owner of the record.
    struct Pre {
        int32_t pre;
        uint32_t op, arg2, owner;
    };
    // Within this table the owner is 1 exactly where the second argument is the texture factor,
    // and 2 elsewhere. The value 9 gives the same result as 0, so an unknown operation falls back
    // to showing the texture as it is.
    const Pre pres[] = {
        {0, GfxTop::SelectArg1, GfxTa::Current, 2},  {1, GfxTop::Add, GfxTa::TFactor, 1},
        {2, GfxTop::Modulate, GfxTa::TFactor, 1},    {3, GfxTop::DotProduct3, GfxTa::TFactor, 1},
        {4, GfxTop::AddSigned, GfxTa::TFactor, 1},   {5, GfxTop::Modulate2x, GfxTa::Diffuse, 2},
        {9, GfxTop::SelectArg1, GfxTa::Current, 2},
    };
    // The first loop leaves the operation at 8. It goes back to 0 so that only the pre-stage
    // operation varies from here on.
    c->m_nStageOperation = 0;
    for (const Pre& p : pres) {
        SCOPED_TRACE(p.pre);
        c->m_nPreStageOperation = p.pre;
        ASSERT_EQ(r->SetCurrentState(nullptr, c, nullptr), 0);
        EXPECT_EQ(StageRecord(0).m_dwColorOp, p.op);
        EXPECT_EQ(StageRecord(0).m_dwColorArg1, GfxTa::Texture);
        EXPECT_EQ(StageRecord(0).m_dwColorArg2, p.arg2);
        // The alpha comes straight from the texture whichever colour operation the pre-stage uses.
        EXPECT_EQ(StageRecord(0).m_dwAlphaOp, GfxTop::SelectArg1);
        EXPECT_EQ(Record().m_dwStageZeroOwner, p.owner);
        Draw();
    }
}

TEST_F(MaterialStagesTest, CombiningTwoMultiStageMaterialsIsFatal) {
    KCombiner* c = MAKE(KCombiner);
    // COMB takes two stages by itself, as the test of the sample combiner shows, so both inputs
    // are multi-stage here.
    c->m_pInputProp1->SetFullPkgName(u"COMBINER5000.COMB");
    c->m_pInputProp2->SetFullPkgName(u"COMBINER5000.COMB");
    KLogCapture log;
    // The exception is a bare string pointer and not a class object, so a handler has to name
    // exactly this type to catch it.
    EXPECT_THROW(r->SetCurrentState(nullptr, c, nullptr), const char16_t*);
    EXPECT_TRUE(log.Contains(u"(Src\\KD3DInterface_Texture:1022) Not support combine 2 Multi-Stage material!"))
        << log.Dump();
    // The history holds both the message with its position and the name of the function it passed
    // through. It is global, so it is copied before the reset below, which keeps it out of later
    // tests.
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"Not support combine 2 Multi-Stage material! (at :1022)"), std::u16string::npos);
    EXPECT_NE(history.find(u"KD3DInterface::SetCurrentState"), std::u16string::npos);
    ResetExceptionHistory();
}

TEST_F(MaterialStagesTest, AMaterialChainThatNamesItselfEndsWithALogLine) {
    // Package data may name a combiner from inside itself; building its
    // stages must end, not recurse until the stack is gone.
    PackageWriter::CombinerRecord loop;
    loop.head.package = u"LOOP";
    loop.head.object = u"SELF";
    loop.input1 = u"LOOP.SELF";
    loop.input2 = u"TEXTURE5000.CHECKER";
    // The package has to exist before M() asks for it, since the material is loaded from there by
    // name.
    env.WritePackage(eResKind_Material, "LOOP", 5000, {{u"SELF", PackageWriter::CombinerBlock(loop)}});
    KMaterial* self = M(u"LOOP", u"SELF");
    ASSERT_NE(self, nullptr);
    KLogCapture log;
    // Cutting the chain off is not reported as a failure: the call returns 0 and only the log
    // tells of it.
    EXPECT_EQ(r->SetCurrentState(nullptr, self, nullptr), 0);
    EXPECT_TRUE(log.Contains(u"material chain too deep")) << log.Dump();
    // The running stage index went past the records; nothing past them is applied.
    r.Device().ClearCalls();
    Draw();
    // The text includes the stage number and the comma, so this counts calls for stage index 8
    // alone.
    EXPECT_EQ(r.Device().CountCalls("SetTextureStageState(8,"), 0u);
}

TEST_F(MaterialStagesTest, ElasticityModesAnimateTheStageTransform) {
    // The clock starts at 1 s, so 250 ms more makes 1.25 s. The expected offsets below are rates
    // multiplied by this time.
    clock.StartFrames();
    clock.AdvanceFrameMs(250);  // the scene clock reads 1.25 s
    ASSERT_EQ(r->SetCurrentState(nullptr, M(u"ELASTIC5000", u"WAVE"), nullptr), 0);
    const SStageState& st = StageRecord(0);
    EXPECT_EQ(st.m_bTransform, 1u);
    // Two coordinates are transformed. Row 2 of the matrix holds the translation, so m[2][0] moves
    // U and m[2][1] moves V.
    EXPECT_EQ(st.m_dwTransformFlags, GfxTtf::Count2);
    // The first segment's rates (0.1, 0.2) over the 1.25 s since the clock began.
    EXPECT_NEAR(st.m_matTexture.m[2][0], 0.125f, 1e-6f);
    EXPECT_NEAR(st.m_matTexture.m[2][1], 0.25f, 1e-6f);
    // The set-up also leaves one state-info entry that tells which kind of modifier was applied.
    ASSERT_EQ(r->GetStateInfoCount(), 1u);
    EXPECT_EQ(r->GetStateInfo(0).m_dwType, uint32_t(eStateInfo_ShiftControl));
    Draw();
    EXPECT_EQ(LastDraw().Stage(0, GfxStageState::TextureTransformFlags), GfxTtf::Count2);
    EXPECT_NEAR(LastDraw().texture[0].m[2][1], 0.25f, 1e-6f);

    // This object is reused for every mode below, so each block has to reset the rates that the
    // block before it left behind.
    KElasticity* e = MAKE(KElasticity);
    e->m_pTextureProp->SetFullPkgName(u"TEXTURE5000.CHECKER");
    // Shift: rates times the clock.
    e->m_nTypeMode = KElasticity::ELASTICITY_SHIFT;
    e->m_fXAxisRate = 2.0f;
    e->m_fYAxisRate = -1.0f;
    // At 1.25 s the offsets are 2.0 x 1.25 = 2.5 and -1.0 x 1.25 = -1.25. The negative rate keeps
    // its sign and the offset is not wrapped into 0..1.
    ASSERT_EQ(r->SetCurrentState(nullptr, e, nullptr), 0);
    EXPECT_NEAR(StageRecord(0).m_matTexture.m[2][0], 2.5f, 1e-5f);
    EXPECT_NEAR(StageRecord(0).m_matTexture.m[2][1], -1.25f, 1e-5f);
    Draw();

    // Rotation (roll alone) turns the coordinates about (U offset, V offset).
    e->m_nTypeMode = KElasticity::ELASTICITY_ROTATION;
    // The shift block left 2 and -1 here; they are cleared so that only the Z rate turns the
    // texture.
    e->m_fXAxisRate = e->m_fYAxisRate = 0.0f;
    e->m_fZAxisRate = 0.7f;
    e->m_fUOffset = 0.25f;
    e->m_fVOffset = 0.75f;
    ASSERT_EQ(r->SetCurrentState(nullptr, e, nullptr), 0);
    const GfxMatrix& m = StageRecord(0).m_matTexture;
    // The centre of a rotation maps onto itself: (0.25, 0.75) times the matrix has to give (0.25,
    // 0.75) again. This holds for any angle, so the test needs neither the angle nor the turning
    // direction.
    EXPECT_NEAR(0.25f * m.m[0][0] + 0.75f * m.m[1][0] + m.m[2][0], 0.25f, 1e-5f);
    EXPECT_NEAR(0.25f * m.m[0][1] + 0.75f * m.m[1][1] + m.m[2][1], 0.75f, 1e-5f);
    Draw();

    // Wire: this draw in wireframe, the next one solid again.
    e->m_nTypeMode = KElasticity::ELASTICITY_WIRE;
    ASSERT_EQ(r->SetCurrentState(nullptr, e, nullptr), 0);
    Draw();
    EXPECT_EQ(LastDraw().Render(GfxRenderState::FillMode), GfxFill::Wireframe);
    // An ordinary texture follows at once to prove that the wireframe fill does not leak into the
    // next draw.
    ASSERT_EQ(r->SetCurrentState(nullptr, M(u"TEXTURE5000", u"CHECKER"), nullptr), 0);
    Draw();
    EXPECT_EQ(LastDraw().Render(GfxRenderState::FillMode), GfxFill::Solid);

    // A mode that no case handles makes the set-up return -1. The draw after it still has to
    // succeed.
    e->m_nTypeMode = 99;
    EXPECT_EQ(r->SetCurrentState(nullptr, e, nullptr), -1);
    Draw();
}

TEST_F(MaterialStagesTest, OscillationWithANegativeRateStaysInsideItsTable) {
    clock.StartFrames();
    clock.AdvanceFrameMs(250);  // 1.25 s
    KElasticity* e = MAKE(KElasticity);
    e->m_pTextureProp->SetFullPkgName(u"TEXTURE5000.CHECKER");
    e->m_nTypeMode = KElasticity::ELASTICITY_OSCILLATION;
    e->m_fUOffset = e->m_fVOffset = 0.5f;
    // The lambda returns a value, so it has to use EXPECT: the ASSERT macros need a void function.
    // The matrix is copied before the draw, since the record belongs to the renderer.
    auto matrixFor = [&](float xRate) {
        e->m_fXAxisRate = xRate;
        EXPECT_EQ(r->SetCurrentState(nullptr, e, nullptr), 0);
        GfxMatrix m = StageRecord(0).m_matTexture;
        Draw();
        return m;
    };
    // -1000 x 1.25 = -1250, which is 30 modulo 320, as 24 x 1.25 is.
    const GfxMatrix negative = matrixFor(-1000.0f);
    // 24 x 1.25 = 30, and -1250 + 4 x 320 = 30, so both rates have to pick the same table entry. A
    // plain C++ remainder would give -290 for the negative one.
    const GfxMatrix positive = matrixFor(24.0f);
    const GfxMatrix identity = matrixFor(0.0f);
    EXPECT_EQ(negative, positive);
    // Without this check the equality above would also hold for a table whose entries are all the
    // same.
    EXPECT_FALSE(negative == identity);
    // A rate no clock reaches still picks an entry of the table.
    const GfxMatrix huge = matrixFor(-3.0e38f);
    for (auto& row : huge.m)
        for (float v : row) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(MaterialStagesTest, TheSampleRhythmAddsItsPulsingColourOverTheElasticity) {
    KRhythm* pulse = static_cast<KRhythm*>(M(u"RHYTHM5000", u"PULSE"));
    ASSERT_NE(pulse, nullptr);
    CFrameTimer::Instance()->m_dTotalTime = 1.0;  // half way through its 2 s cycle: full colour
    ASSERT_EQ(r->SetCurrentState(nullptr, pulse, nullptr), 0);
    // The elasticity with its texture fills stage 0, and the rhythm adds its colour on top in
    // stage 1.
    EXPECT_EQ(Record().m_dwHighestStage, 1u);
    EXPECT_EQ(StageRecord(0).m_bTransform, 1u);  // the elasticity under it
    EXPECT_EQ(StageRecord(1).m_dwColorOp, GfxTop::Add);
    EXPECT_EQ(StageRecord(1).m_dwColorArg2, GfxTa::TFactor);
    EXPECT_EQ(StageRecord(1).m_dwAlphaOp, GfxTop::Modulate);
    // KColor takes alpha first. The alpha is set to 255 and only the red, green and blue come from
    // the rhythm.
    EXPECT_EQ(Record().m_TextureFactor, KColor(255, pulse->m_oColor.r, pulse->m_oColor.g, pulse->m_oColor.b));
    EXPECT_EQ(Record().m_bColorStageTaken, 1u);
    Draw();
    EXPECT_EQ(LastDraw().Stage(1, GfxStageState::ColorOp), GfxTop::Add);
    EXPECT_EQ(LastDraw().Stage(2, GfxStageState::ColorOp), GfxTop::Disable);
    // A second rhythm in the same set-up finds the colour stage taken.
    ASSERT_EQ(r->SetCurrentState(nullptr, pulse, nullptr), 0);
    uint32_t stage = Record().m_dwHighestStage;
    // SetRhythmState is called directly, with no draw in between, so the record still carries the
    // taken flag. There is one texture factor per record, and a second colour would overwrite the
    // first.
    EXPECT_EQ(r->SetRhythmState(pulse, &stage), -1);
    Draw();
}

TEST_F(MaterialStagesTest, RhythmModesAndPhases) {
    KRhythm* rhythm = MAKE(KRhythm);
    rhythm->m_pTextureProp->SetFullPkgName(u"TEXTURE5000.CHECKER");
    rhythm->m_oColor = KColor(255, 200, 100, 50);
    // With a cycle of 1 s the fractional part of the time is the phase.
    rhythm->m_fCycleTime = 1.0f;
    struct Phase {
        int32_t mode;
        double t;
        int r, g, b;
    };
    // The impulse is black at 0.2, full at 0.5, half at 0.7 and black again at 0.95. The smooth
    // rows lie beyond the third cycle to prove the wrap: 3.25 is phase 0.25 and gives half of
    // (200, 100, 50), which is (100, 50, 25).
    const Phase phases[] = {
        {KRhythm::ERHYTHMTYPE_IMPULSE, 0.2, 0, 0, 0},   {KRhythm::ERHYTHMTYPE_IMPULSE, 0.5, 200, 100, 50},
        {KRhythm::ERHYTHMTYPE_IMPULSE, 0.7, 100, 50, 25}, {KRhythm::ERHYTHMTYPE_IMPULSE, 0.95, 0, 0, 0},
        {KRhythm::ERHYTHMTYPE_SMOOTH, 3.25, 100, 50, 25}, {KRhythm::ERHYTHMTYPE_SMOOTH, 3.5, 200, 100, 50},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(testing::Message() << p.mode << " at " << p.t);
        rhythm->m_nTypeMode = p.mode;
        CFrameTimer::Instance()->m_dTotalTime = p.t;
        ASSERT_EQ(r->SetCurrentState(nullptr, rhythm, nullptr), 0);
        // A tolerance of 1 allows for rounding when the scaled colour is stored as whole numbers.
        EXPECT_NEAR(Record().m_TextureFactor.r, p.r, 1);
        EXPECT_NEAR(Record().m_TextureFactor.g, p.g, 1);
        EXPECT_NEAR(Record().m_TextureFactor.b, p.b, 1);
        EXPECT_EQ(Record().m_TextureFactor.a, 255);
        EXPECT_EQ(Record().m_dwHighestStage, 1u);
        Draw();
    }

    // A cycle of 0.1 s or less adds no stage.
    rhythm->m_nTypeMode = KRhythm::ERHYTHMTYPE_SMOOTH;
    // The limit itself counts as too short. The call returns -1, yet the base texture stays in
    // stage 0 and the colour stage remains free.
    rhythm->m_fCycleTime = 0.1f;
    EXPECT_EQ(r->SetCurrentState(nullptr, rhythm, nullptr), -1);
    EXPECT_EQ(Record().m_dwHighestStage, 0u);
    EXPECT_EQ(Record().m_bColorStageTaken, 0u);
    Draw();

    // A blink fades out over its cycle, then ends black.
    rhythm->m_nTypeMode = KRhythm::ERHYTHMTYPE_BLINK;
    rhythm->m_fCycleTime = 1.0f;
    // The blink is started by hand: active, with its start at 10 s on the scene clock.
    rhythm->m_bBlinkActive = 1;
    rhythm->m_fBlinkStart = 10.0f;
    CFrameTimer::Instance()->m_dTotalTime = 10.6;  // q = 0.6: 1 - 0.4 / 0.8
    ASSERT_EQ(r->SetCurrentState(nullptr, rhythm, nullptr), 0);
    // The strength is 0.5 at this time, so red is 200 x 0.5 = 100.
    EXPECT_NEAR(Record().m_TextureFactor.r, 100, 1);
    Draw();
    // This is 1.5 s after the start and past the 1 s cycle. The set-up still adds its stage, now
    // black, and clears the active flag on the way.
    CFrameTimer::Instance()->m_dTotalTime = 11.5;
    ASSERT_EQ(r->SetCurrentState(nullptr, rhythm, nullptr), 0);
    EXPECT_EQ(Record().m_TextureFactor, KColor(255, 0, 0, 0));
    EXPECT_EQ(rhythm->m_bBlinkActive, 0);
    Draw();
    // Not blinking: the base alone.
    ASSERT_EQ(r->SetCurrentState(nullptr, rhythm, nullptr), 0);
    EXPECT_EQ(Record().m_dwHighestStage, 0u);
    Draw();
}

TEST_F(MaterialStagesTest, ColourMapDotsItsBaseWithTheColour) {
    KColorMap* map = MAKE(KColorMap);
    map->m_pTextureProp->SetFullPkgName(u"TEXTURE5000.CHECKER");
    // The alpha of 7 has to disappear: the texture factor below carries 255 in its place.
    map->m_oColor = KColor(7, 10, 20, 30);
    ASSERT_EQ(r->SetCurrentState(nullptr, map, nullptr), 0);
    EXPECT_EQ(Record().m_dwHighestStage, 1u);
    EXPECT_EQ(StageRecord(1).m_dwColorOp, GfxTop::DotProduct3);
    EXPECT_EQ(StageRecord(1).m_dwColorArg1, GfxTa::Current);
    EXPECT_EQ(StageRecord(1).m_dwColorArg2, GfxTa::TFactor);
    EXPECT_EQ(Record().m_TextureFactor, KColor(255, 10, 20, 30));
    EXPECT_EQ(Record().m_bColorStageTaken, 1u);
    Draw();
    // The factor is packed as alpha, red, green, blue: 255, 10, 20, 30 become FF, 0A, 14, 1E.
    EXPECT_EQ(LastDraw().Render(GfxRenderState::TextureFactor), 0xFF0A141Eu);
}

TEST_F(MaterialStagesTest, TextureMapsUseTheCubeMapInTheirEnvironmentStage) {
    ASSERT_EQ(r->SetCurrentState(nullptr, M(u"TEXMAP5000", u"ENVMAP"), nullptr), 0);
    EXPECT_EQ(StageRecord(0).m_bUseCube, 1u);
    EXPECT_NE(StageRecord(0).m_pCubeTexture, nullptr);
    EXPECT_EQ(StageRecord(0).m_dwTexCoordIndex, GfxTci::CameraSpacePosition);
    // A cube map is looked up with a direction, so three coordinates are passed on, not the two of
    // a flat texture.
    EXPECT_EQ(StageRecord(0).m_dwTransformFlags, GfxTtf::Count3);
    ASSERT_EQ(r->GetStateInfoCount(), 1u);
    EXPECT_EQ(r->GetStateInfo(0).m_dwType, uint32_t(eStateInfo_EnvMap));
    Draw();
    EXPECT_TRUE(LastDraw().textures[0] && LastDraw().textures[0]->IsCube());
    // The cube map is built once, through its own device call, and not as a flat texture.
    EXPECT_EQ(r.Device().CountCalls("CreateCubeTexture("), 1u);
    // The cube map's id sequence is its own: id 0 names a cube and a texture.
    KTexture* cube = static_cast<KTexture*>(env.Load<KMaterial>(eResKind_Material, u"CUBEMAP5000", u"CUBE"));
    EXPECT_EQ(cube->m_nTextureHandle, 0);
    ASSERT_EQ(r->SetCurrentState(nullptr, M(u"TEXTURE5000", u"CHECKER"), nullptr), 0);
    EXPECT_EQ(static_cast<KTexture*>(M(u"TEXTURE5000", u"CHECKER"))->m_nTextureHandle, 0);
    // Both handles are 0, so a handle alone does not identify a device texture. The lookup has to
    // take the kind of texture into account as well.
    EXPECT_NE(r->FindDeviceTexture(cube), DeviceTexture(u"CHECKER"));
    Draw();

    // Gloss: base + gloss x environment in three stages.
    KTextureMap* gloss = MAKE(KTextureMap);
    gloss->m_pCubeMapProp->SetFullPkgName(u"CUBEMAP5000.CUBE");
    gloss->m_nMapType = KTextureMap::ELASTICITY_GLOSS;
    // Guards the two fixed indexes used next.
    ASSERT_GE(gloss->m_strTexture.Count(), 2);
    // Slot 0 is the base and slot 1 the gloss, but the stages run the other way: gloss in stage 0,
    // times the cube map in stage 1, plus the base in stage 2. This gives FRAME1 x cube + FRAME2,
    // with the alpha taken from the base.
    gloss->m_strTexture[0]->SetFullPkgName(u"TEXTURE5000.FRAME2");
    gloss->m_strTexture[1]->SetFullPkgName(u"TEXTURE5000.FRAME1");
    ASSERT_EQ(r->SetCurrentState(nullptr, gloss, nullptr), 0);
    EXPECT_EQ(Record().m_dwHighestStage, 2u);
    EXPECT_EQ(StageRecord(0).m_pTexture, DeviceTexture(u"FRAME1"));
    EXPECT_EQ(StageRecord(1).m_dwColorOp, GfxTop::Modulate);
    EXPECT_EQ(StageRecord(1).m_bUseCube, 1u);
    EXPECT_EQ(StageRecord(1).m_dwTexCoordIndex, GfxTci::CameraSpaceReflectionVector);
    EXPECT_EQ(StageRecord(2).m_dwColorOp, GfxTop::Add);
    EXPECT_EQ(StageRecord(2).m_dwAlphaArg1, GfxTa::Texture);
    EXPECT_EQ(StageRecord(2).m_pTexture, DeviceTexture(u"FRAME2"));
    Draw();
    // Without a base texture it is an environment map of record type 6.
    gloss->m_strTexture[0]->SetFullPkgName(u"NONE.NONE");
    ASSERT_EQ(r->SetCurrentState(nullptr, gloss, nullptr), 0);
    EXPECT_EQ(r->GetStateInfo(0).m_dwType, uint32_t(eStateInfo_GlossMap));
    // The same object falls from three stages to one, so a changed name takes effect at the next
    // set-up.
    EXPECT_EQ(Record().m_dwHighestStage, 0u);
    Draw();
}

TEST_F(MaterialStagesTest, ShowWhiteAndShowWireSubstituteTheCommonMaterials) {
    CCommonResource::Instance()->Init();
    // The common resources build their resident characters, which binds
    // their own streams: the test quad goes back on.
    BindTestQuad(*r->GetDevice());
    KMaterial* sys008 = CCommonResource::GetMaterial(CCommonResource::s_pLineMaterial);
    KMaterial* sys021 = CCommonResource::GetMaterial(CCommonResource::s_pTerrainOverlayMaterial);
    ASSERT_NE(sys008, nullptr);
    ASSERT_NE(sys021, nullptr);
    KMaterial* checker = M(u"TEXTURE5000", u"CHECKER");
    r->SetShowWhite(1);
    ASSERT_EQ(r->SetCurrentState(nullptr, checker, nullptr), 0);
    // The caller still passes the checker, but the record holds the substitute's device texture.
    EXPECT_EQ(StageRecord(0).m_pTexture, r->FindDeviceTexture(static_cast<KTexture*>(sys008)));
    Draw();
    // A material in the third argument wins over the show-white substitute.
    ASSERT_EQ(r->SetCurrentState(nullptr, checker, M(u"TEXTURE5000", u"FRAME0")), 0);
    EXPECT_EQ(StageRecord(0).m_pTexture, DeviceTexture(u"FRAME0"));
    Draw();
    r->SetShowWhite(0);
    r->SetShowWire(1);
    ASSERT_EQ(r->SetCurrentState(nullptr, checker, nullptr), 0);
    EXPECT_EQ(StageRecord(0).m_pTexture, r->FindDeviceTexture(static_cast<KTexture*>(sys021)));
    Draw();
    r->SetShowWire(0);
    // Both switches are off again here, so no substitute steps in for the null material and the
    // call returns -1.
    EXPECT_EQ(r->SetCurrentState(nullptr, nullptr, nullptr), -1);
    // The common resources are a singleton and outlive the fixture, so they are given up while the
    // renderer still exists.
    CCommonResource::Instance()->Destroy();
}

TEST_F(MaterialStagesTest, ParticleBlendFollowsTheDrawStyleOrTheRawBlendValues) {
    KEmitterBase* proc = MAKE(KEmitterBase);
    KEmitter* def = MAKE(KEmitter);
    // The emitter supplies the blend and alpha-test settings through the resource reference, while
    // the material name sits on the processing object.
    proc->SetResourceRef(def);
    proc->m_pMaterialProp->SetFullPkgName(u"TEXTURE5000.CHECKER");
    def->m_bAlphaTest = 1;
    // Only the low byte reaches the device: 0x150 becomes 0x50, as checked in the loop.
    def->m_nAlphaRef = 0x150;
    // The row index is the draw style; each row holds the source factor, then the destination
    // factor.
    const uint32_t styles[][2] = {
        {GfxBlend::One, GfxBlend::Zero},        {GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
        {GfxBlend::DestColor, GfxBlend::SrcColor}, {GfxBlend::One, GfxBlend::One},
        {GfxBlend::One, GfxBlend::InvSrcAlpha},  {GfxBlend::Zero, GfxBlend::InvSrcColor},
        {GfxBlend::One, GfxBlend::InvSrcColor},
    };
    for (int32_t style = 0; style < 7; ++style) {
        SCOPED_TRACE(style);
        def->m_nDrawStyle = style;
        ASSERT_EQ(r->SetParticleState(proc), 0);
        Draw();
        EXPECT_EQ(LastDraw().Render(GfxRenderState::SrcBlend), styles[style][0]);
        EXPECT_EQ(LastDraw().Render(GfxRenderState::DestBlend), styles[style][1]);
        EXPECT_EQ(LastDraw().Render(GfxRenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(LastDraw().Render(GfxRenderState::AlphaTestEnable), 1u);
        EXPECT_EQ(LastDraw().Render(GfxRenderState::AlphaRef), 0x50u);
        EXPECT_EQ(LastDraw().Stage(0, GfxStageState::ColorOp), GfxTop::Modulate);
        EXPECT_EQ(LastDraw().Stage(0, GfxStageState::ColorArg2), GfxTa::Diffuse);
    }
    // Style 6 has just left One as the source factor, so the SrcAlpha expected below proves that
    // nothing is carried over from the previous draw.
    def->m_nDrawStyle = 7;  // leaves the record's factors
    ASSERT_EQ(r->SetParticleState(proc), 0);
    Draw();
    EXPECT_EQ(LastDraw().Render(GfxRenderState::SrcBlend), GfxBlend::SrcAlpha);
    // With this flag the two raw values go to the device as they are, and the draw style, still 7,
    // no longer counts.
    def->m_bUseD3DBlendMode = 1;
    def->m_nSourceBlendMode = GfxBlend::DestAlpha;
    def->m_nDestBlendMode = GfxBlend::InvDestAlpha;
    ASSERT_EQ(r->SetParticleState(proc), 0);
    Draw();
    EXPECT_EQ(LastDraw().Render(GfxRenderState::SrcBlend), GfxBlend::DestAlpha);
    EXPECT_EQ(LastDraw().Render(GfxRenderState::DestBlend), GfxBlend::InvDestAlpha);
    proc->m_pMaterialProp->SetFullPkgName(u"NONE.NONE");
    EXPECT_EQ(r->SetParticleState(proc), -1);
    Draw();
}

TEST_F(MaterialStagesTest, ReleasedTexturesRebuildOnlyWhileTheirTexelsAreKept) {
    KTexture* checker = static_cast<KTexture*>(M(u"TEXTURE5000", u"CHECKER"));
    KTexture* frame = static_cast<KTexture*>(M(u"TEXTURE5000", u"FRAME0"));
    // The flag matters at the moment a texture is uploaded: the frame is built while it is 1 and
    // keeps its texels, the checker after it is back to 0 and loses them.
    KD3DInterface::s_bKeepData = 1;
    ASSERT_EQ(r->SetCurrentState(nullptr, frame, nullptr), 0);
    Draw();
    KD3DInterface::s_bKeepData = 0;
    ASSERT_EQ(r->SetCurrentState(nullptr, checker, nullptr), 0);
    Draw();
    EXPECT_GT(KD3DInterface::s_dwTextureBytes, 0u);
    r->ReleaseAllTextureResource();
    // The release has to reset the handle in each texture object too, or a later set-up would look
    // for a device texture that is gone.
    EXPECT_EQ(checker->m_nTextureHandle, -1);
    EXPECT_EQ(frame->m_nTextureHandle, -1);
    EXPECT_EQ(KD3DInterface::s_dwTextureBytes, 0u);
    EXPECT_EQ(r->GetTextureCount(), 0u);
    uint32_t stage = 0;
    EXPECT_EQ(r->SetTextureStage(frame, &stage, -1), 0);  // kept texels: built again
    EXPECT_EQ(r->SetTextureStage(checker, &stage, -1), -1);  // texels gone: nothing to build from
    // The failed call has to leave no device texture in the stage record.
    EXPECT_EQ(StageRecord(0).m_pTexture, nullptr);
}

}  // namespace
