// The effect manager on the null device: the 22 effect files with their
// techniques, parameters and pass annotations, the six chains, the combined
// pass list, parameters by name, and reloading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GfxEffect.h"
#include "GameFolderTestSupport.h"
#include "core/KException.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface.h"
#include "KLogCapture.h"
#include "MaterialTestSupport.h"
#include "RendererTestSupport.h"
#include "ValueScope.h"

using namespace Platform;

namespace {

struct EffectRow {
    const char16_t* name;
    const char* technique;
    float scale;
    float vs, ps;
};

// The game's table, with the technique each effect file carries (the shadow
// map and the projector carry none: nothing draws with them).
const EffectRow kEffects[] = {
    {u"Shadowmap", "", 1.0f, 1.1f, 2.0f},                {u"Projector", "", 1.0f, 1.1f, 2.0f},
    {u"Halftone", "PostProcess", 1.0f, 0.0f, 2.0f},      {u"Inverse", "PostProcess", 1.0f, 0.0f, 2.0f},
    {u"Monochrome", "PostProcess", 1.0f, 0.0f, 2.0f},    {u"Saturation", "PostProcess", 1.0f, 0.0f, 2.0f},
    {u"Scene", "PostProcess", 1.0f, 0.0f, 2.0f},         {u"DownFilter2", "PostProcess", 0.5f, 0.0f, 2.0f},
    {u"UpFilter2", "PostProcess", 2.0f, 0.0f, 2.0f},     {u"Combine4", "PostProcess", 4.0f, 0.0f, 2.0f},
    {u"BrightPass", "PostProcess", 1.0f, 0.0f, 2.0f},    {u"BlurH", "PostProcess", 1.0f, 0.0f, 2.0f},
    {u"BlurV", "PostProcess", 1.0f, 0.0f, 2.0f},         {u"BloomH", "PostProcess", 1.0f, 0.0f, 2.0f},
    {u"BloomV", "PostProcess", 1.0f, 0.0f, 2.0f},        {u"Combine", "PostProcess", 1.0f, 0.0f, 2.0f},
    {u"Edge", "PostProcess", 1.0f, 0.0f, 2.0f},          {u"Depth", "DepthRender", 1.0f, 1.1f, 1.1f},
    {u"DOFPreCombine", "PostProcess", 1.0f, 0.0f, 2.0f}, {u"DOFPostCombine", "PostProcess", 1.0f, 0.0f, 2.0f},
    {u"Water", "WaterRender", 1.0f, 1.1f, 2.0f},         {u"Bump", "BumpRender", 1.0f, 1.1f, 2.0f},
};

std::vector<std::u16string> Names(const KVector<SEffectInfo*>& list) {
    std::vector<std::u16string> out;
    for (SEffectInfo* e : list) out.emplace_back(e->m_strName.View());
    return out;
}

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Record.nWidth = 640;
        m_Record.nHeight = 480;
        ASSERT_EQ(r.Build(), 0);
        fx = g_pKD3DEffect;
        ASSERT_NE(fx, nullptr);
    }
    GfxEffect* Program(const char16_t* name) {
        SEffectInfo* e = fx->GetEffectInfo(KBasicString(name));
        return e ? e->m_pEffect : nullptr;
    }

    MaterialObjectScope m_Objects;
    NullRendererFixture r;
    KWindowRecord m_Record;
    ValueScope<KWindowRecord*> m_ActiveRecord{g_pActiveWindowRecord, &m_Record};
    KD3DEffect* fx = nullptr;
};

TEST_F(EffectTest, InitBuildsEveryEffectWithItsTechniqueVersionsAndScale) {
    for (const EffectRow& row : kEffects) {
        SCOPED_TRACE(std::string(row.technique));
        SEffectInfo* e = fx->GetEffectInfo(KBasicString(row.name));
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->m_pEffect, nullptr);
        if (*row.technique) {
            EXPECT_TRUE(e->m_pEffect->HasTechnique(row.technique));
            EXPECT_EQ(e->m_pEffect->Desc().techniques.size(), 1u);
        } else {
            EXPECT_TRUE(e->m_pEffect->Desc().techniques.empty());
            EXPECT_GE(e->m_pEffect->FindParameter("mWorldViewProjection"), 0);
        }
        EXPECT_FLOAT_EQ(e->m_fScaleX, row.scale);
        EXPECT_FLOAT_EQ(e->m_fScaleY, row.scale);
        EXPECT_FLOAT_EQ(e->m_fVSVersion, row.vs);
        EXPECT_FLOAT_EQ(e->m_fPSVersion, row.ps);
        EXPECT_TRUE(e->m_strPath.View().starts_with(u"..\\RiriData\\ClientSide1\\HLSL\\"));
        // Post-process passes carry their scale as annotations.
        if (std::string(row.technique) == "PostProcess") {
            ASSERT_EQ(e->m_pEffect->SetTechnique("PostProcess"), GfxResult::Ok);
            float sx = 0, sy = 0;
            EXPECT_TRUE(e->m_pEffect->GetPassAnnotation(0, "fScaleX", &sx));
            EXPECT_TRUE(e->m_pEffect->GetPassAnnotation(0, "fScaleY", &sy));
            EXPECT_FLOAT_EQ(sx, row.scale);
            EXPECT_FLOAT_EQ(sy, row.scale);
        }
    }
    // The parameters the renderer sets by name exist with those names.
    int32_t n = 0;
    EXPECT_EQ(Program(u"BlurH")->GetInt("g_nPixelHScale", &n), GfxResult::Ok);
    EXPECT_EQ(n, 640);  // the window width at Init
    EXPECT_EQ(Program(u"BloomV")->GetInt("g_nPixelVScale", &n), GfxResult::Ok);
    EXPECT_EQ(n, 480);
    for (const char* p : {"g_txSceneColor", "g_txSrcColor"}) EXPECT_GE(Program(u"Combine")->FindParameter(p), 0);
    for (const char* p : {"g_txSceneDepth", "fFocus", "fFocusNear", "fFocusFar"})
        EXPECT_GE(Program(u"DOFPostCombine")->FindParameter(p), 0) << p;
    EXPECT_GE(Program(u"Scene")->FindParameter("g_txScene"), 0);
    for (const char* p : {"mWorldViewProjection", "MeshTexture"}) EXPECT_GE(Program(u"Depth")->FindParameter(p), 0);
    for (const char* p : {"mWorldViewProjection", "mWorld", "vecLight", "vecEye", "UseMirror", "BaseColor",
                          "BaseAlpha", "WaterAlpha", "DistortOffset", "Shift1Factor", "Shift2Factor", "SpecularPower",
                          "TimeStamp", "MirrorTexture", "BumpTexture", "CombineTexture", "UseCombine"})
        EXPECT_GE(Program(u"Water")->FindParameter(p), 0) << p;
    for (const char* p : {"MeshTexture", "BumpTexture", "vecLight", "vecEye"})
        EXPECT_GE(Program(u"Bump")->FindParameter(p), 0) << p;
}

TEST_F(EffectTest, ChainsHoldTheirPassesInOrder) {
    struct Row {
        const char16_t* chain;
        std::vector<std::u16string> passes;
    };
    const Row rows[] = {
        {u"Glow", {u"DownFilter2", u"DownFilter2", u"BrightPass", u"BloomH", u"BloomV", u"UpFilter2", u"UpFilter2", u"Combine"}},
        {u"DOF", {u"DOFPreCombine", u"DownFilter2", u"DownFilter2", u"BlurH", u"BlurV", u"UpFilter2", u"UpFilter2"}},
        {u"Test", {u"DownFilter2", u"DownFilter2", u"UpFilter2", u"UpFilter2"}},
        {u"shan", {u"DownFilter2", u"DownFilter2", u"BrightPass", u"BloomH", u"BloomV", u"UpFilter2", u"UpFilter2",
                   u"Combine", u"Saturation"}},
        {u"shan1", {u"Saturation", u"BloomH", u"BloomV"}},
        {u"shan2", {u"Saturation"}},
    };
    for (const Row& row : rows) {
        SEffectChain* chain = fx->GetEffect(KBasicString(row.chain));
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(Names(chain->m_vecpEffects), row.passes);
        EXPECT_FLOAT_EQ(chain->m_fMaxPSVersion, 2.0f);
    }
    // An effect is a chain of its own name, made once.
    SEffectChain* sat = fx->GetEffect(KBasicString(u"Saturation"));
    ASSERT_NE(sat, nullptr);
    EXPECT_EQ(Names(sat->m_vecpEffects), std::vector<std::u16string>{u"Saturation"});
    EXPECT_EQ(fx->GetEffect(KBasicString(u"Saturation")), sat);
    EXPECT_EQ(fx->GetEffect(KBasicString(u"NoSuch")), nullptr);
    EXPECT_EQ(r->IsSupportEffect(KBasicString(u"Glow")), 1u);
}

TEST_F(EffectTest, TheCombinedListIsTheCurrentChainThenTheAppendedOnes) {
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"Glow")), 1);
    ASSERT_EQ(r->AppendEffect(KBasicString(u"shan2")), 1);
    EXPECT_EQ(fx->GetCombinedEffects().Count(), 9);
    EXPECT_EQ(Names(fx->GetCombinedEffects()).back(), u"Saturation");

    // The same chain twice gives its passes twice; one removal takes one.
    ASSERT_EQ(r->AppendEffect(KBasicString(u"shan1")), 1);
    ASSERT_EQ(r->AppendEffect(KBasicString(u"shan1")), 1);
    EXPECT_EQ(fx->GetCombinedEffects().Count(), 15);
    EXPECT_EQ(r->RemoveEffect(KBasicString(u"shan1")), 1);
    EXPECT_EQ(fx->GetCombinedEffects().Count(), 12);
    EXPECT_EQ(r->RemoveEffect(KBasicString(u"Test")), 0);  // a chain that is not appended
    EXPECT_EQ(r->AppendEffect(KBasicString(u"NoSuch")), 0);

    // An unknown current chain leaves only the appended passes.
    EXPECT_EQ(r->SetCurrentEffect(KBasicString(u"NoSuch")), 0);
    EXPECT_EQ(fx->GetCombinedEffects().Count(), 4);
    KBasicString current(u"x");
    r->GetCurrentEffectName(current);
    EXPECT_TRUE(current.IsEmpty());
    EXPECT_EQ(r->HaveEffect(), 1);

    EXPECT_EQ(r->CheckAppendEffectByName(KBasicString(u"shan2")), 1);
    EXPECT_EQ(r->CheckAppendEffectByName(KBasicString(u"SHAN2")), 0);  // case-sensitive
    r->ClearAppendEffect();
    EXPECT_EQ(r->HaveEffect(), 0);
}

// Programs compile on first use: Init compiles none, a lookup compiles the
// one it answers, a chain its members, and a value set at Init is there
// when the program is finally built.
TEST_F(EffectTest, ProgramsCompileOnFirstUse) {
    EXPECT_TRUE(r.Device().BuiltEffects().empty());
    ASSERT_NE(Program(u"Water"), nullptr);
    EXPECT_EQ(r.Device().BuiltEffects(), std::vector<std::string>{"Water"});
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"shan1")), 1);
    std::vector<std::string> built = r.Device().BuiltEffects();
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<std::string>{"BloomH", "BloomV", "Saturation", "Water"}));
    int32_t n = 0;
    ASSERT_EQ(Program(u"BloomH")->GetInt("g_nPixelHScale", &n), GfxResult::Ok);
    EXPECT_EQ(n, 640);
    // A second use compiles nothing more.
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"shan1")), 1);
    EXPECT_EQ(r.Device().BuiltEffects().size(), 4u);
    // Reloading compiles again only what was in use.
    r->ReloadEffect();
    EXPECT_EQ(r.Device().BuiltEffects().size(), 8u);
}

// A program the device cannot compile leaves its effect absent, as a load
// that failed did: no record of its name, no place in the chains or the
// combined list, and the chain goes on without it.
TEST_F(EffectTest, AProgramThatDoesNotCompileMakesItsEffectAbsent) {
    r.Device().RefuseEffectBuilds({"BloomH", "Water"});
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"Glow")), 1);
    EXPECT_EQ(Names(fx->GetCombinedEffects()),
              (std::vector<std::u16string>{u"DownFilter2", u"DownFilter2", u"BrightPass", u"BloomV", u"UpFilter2",
                                           u"UpFilter2", u"Combine"}));
    EXPECT_EQ(fx->GetEffectInfo(KBasicString(u"BloomH")), nullptr);
    EXPECT_EQ(Names(fx->GetEffect(KBasicString(u"shan1"))->m_vecpEffects),
              (std::vector<std::u16string>{u"Saturation", u"BloomV"}));
    EXPECT_EQ(fx->GetEffect(KBasicString(u"BloomH")), nullptr);
    EXPECT_EQ(fx->SetEffectArg(KBasicString(u"BloomH"), KBasicString(u"g_nPixelHScale"), int32_t(1)), 0);
    // The renderer's own lookups find nothing to draw with.
    EXPECT_EQ(fx->GetEffectInfo(KBasicString(u"Water")), nullptr);
    EXPECT_EQ(fx->GetEffectInfo(KBasicString(u"Bump")) != nullptr, true);
    r.Device().RefuseEffectBuilds({});
    EXPECT_EQ(fx->GetEffectInfo(KBasicString(u"Water")), nullptr);  // absent for good
}

TEST_F(EffectTest, ParametersAreSetByName) {
    EXPECT_EQ(r->SetEffectArg(KBasicString(u"Combine"), KBasicString(u"fExposure"), 1.25f), 1);
    float f = 0;
    ASSERT_EQ(Program(u"Combine")->GetFloat("fExposure", &f), GfxResult::Ok);
    EXPECT_FLOAT_EQ(f, 1.25f);
    EXPECT_EQ(r->SetEffectArg(KBasicString(u"Water"), KBasicString(u"UseMirror"), true), 1);
    EXPECT_EQ(r->SetEffectArg(KBasicString(u"BlurH"), KBasicString(u"g_nPixelHScale"), int32_t(300)), 1);
    EXPECT_EQ(r->SetEffectArg(KBasicString(u"Combine"), KBasicString(u"fNoSuch"), 1.0f), 0);
    EXPECT_EQ(r->SetEffectArg(KBasicString(u"NoSuch"), KBasicString(u"fExposure"), 1.0f), 0);
    EXPECT_EQ(r->SetEffectArg(KBasicString(u"Combine"), KBasicString(u"g_txSrcColor"), 1.0f), 0);  // a texture

    r->SetGlowArg(1.0f, 0.5f, 0.08f);
    ASSERT_EQ(Program(u"BrightPass")->GetFloat("Threshold", &f), GfxResult::Ok);
    EXPECT_FLOAT_EQ(f, 0.8f);
    ASSERT_EQ(Program(u"Combine")->GetFloat("fBlur", &f), GfxResult::Ok);
    EXPECT_FLOAT_EQ(f, 0.5f);
}

TEST_F(EffectTest, LoadEffectBuildsTheFileItIsGivenAndLeavesOutWhatItCannotRead) {
    KD3DEffect own;
    const KBasicString inverse(u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorInverse.fx");
    {
        KLogCapture log;
        EXPECT_EQ(own.LoadEffect(r->GetDevice(), KBasicString(u"Missing"), KBasicString(u"..\\RiriData\\Missing.fx"), 0, 2),
                  nullptr);
        EXPECT_TRUE(log.Contains(u"KD3DEffect::LoadEffect Missing: ..\\RiriData\\Missing.fx cannot be opened; the "
                                 u"effect is left out"))
            << log.Dump();
        EXPECT_EQ(own.LoadEffect(nullptr, KBasicString(u"Inverse"), inverse, 0, 2), nullptr);
        EXPECT_TRUE(log.Contains(u"no device")) << log.Dump();
    }
    // The program is the file's; the name is the caller's.
    SEffectInfo* e = own.LoadEffect(r->GetDevice(), KBasicString(u"Negative"), inverse, 0, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(own.GetEffectInfo(KBasicString(u"Negative")), e);
    EXPECT_EQ(e->m_pEffect->Name(), "Negative");
    EXPECT_TRUE(e->m_pEffect->HasTechnique("PostProcess"));
    EXPECT_EQ(own.Destroy(), 0);
    EXPECT_EQ(own.GetEffectInfo(KBasicString(u"Negative")), nullptr);
}

TEST_F(EffectTest, ReloadBuildsEveryProgramAgainAndKeepsTheRecords) {
    SEffectInfo* down = fx->GetEffectInfo(KBasicString(u"DownFilter2"));
    ASSERT_NE(down, nullptr);
    r->SetEffectArg(KBasicString(u"Combine"), KBasicString(u"fExposure"), 3.0f);
    m_Record.nWidth = 800;
    m_Record.nHeight = 450;
    r.Device().ClearCalls();
    r->ReloadEffect();
    EXPECT_EQ(r.Device().CountCalls("CreateEffect("), 22u);
    EXPECT_EQ(fx->GetEffectInfo(KBasicString(u"DownFilter2")), down);
    EXPECT_FLOAT_EQ(down->m_fScaleX, 0.5f);
    float f = 0;
    ASSERT_EQ(Program(u"Combine")->GetFloat("fExposure", &f), GfxResult::Ok);
    EXPECT_FLOAT_EQ(f, 1.0f);  // a fresh program has its initial values
    int32_t n = 0;
    ASSERT_EQ(Program(u"BloomH")->GetInt("g_nPixelHScale", &n), GfxResult::Ok);
    EXPECT_EQ(n, 800);
    // The window's new size reaches both blurs of each direction.
    for (const char16_t* name : {u"BlurH", u"BloomH"}) {
        ASSERT_EQ(Program(name)->GetInt("g_nPixelHScale", &n), GfxResult::Ok);
        EXPECT_EQ(n, 800);
    }
    for (const char16_t* name : {u"BlurV", u"BloomV"}) {
        ASSERT_EQ(Program(name)->GetInt("g_nPixelVScale", &n), GfxResult::Ok);
        EXPECT_EQ(n, 450);
    }
}

TEST_F(EffectTest, APassWhoseEffectLacksTheTechniqueDrawsNothing) {
    // "Depth" has no "PostProcess" technique.
    ASSERT_EQ(r->SetCurrentEffect(KBasicString(u"Depth")), 1);
    r.Device().ClearCalls();
    r->DoPostProcess();
    for (const auto& d : r.Device().Draws()) EXPECT_NE(d.effect.effect, "Depth");
}

}  // namespace

namespace {

// A reload cannot leave a record without its program: a file that went
// missing since the start stops the game with the reload's fatal error,
// after a line that names the file.
TEST(EffectReload, AFileGoneSinceTheStartIsFatalAndNamed) {
    ScratchGameTree tree("effectreload");
    MaterialObjectScope objects;
    NullRendererFixture r;
    ASSERT_EQ(r.Build(), 0);
    ASSERT_NE(g_pKD3DEffect->GetEffectInfo(KBasicString(u"Inverse")), nullptr);
    ASSERT_TRUE(std::filesystem::remove(tree.Path("RiriData/ClientSide1/HLSL/PP_ColorInverse.fx")));
    KLogCapture log;
    ResetExceptionHistory();
    EXPECT_THROW(r->ReloadEffect(), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"Effect Reload Failed!!!"), std::u16string::npos);
    EXPECT_TRUE(log.Contains(u"KD3DEffect::ReloadEffect Inverse: ..\\RiriData\\ClientSide1\\HLSL\\PP_ColorInverse.fx "
                             u"cannot be opened"))
        << log.Dump();
    ResetExceptionHistory();
}

}  // namespace
