// KGraphicManager::ApplySettings: the option file's quality switches reach
// the engine and the renderer; SHADER selects the "Glow" effect.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EngineTestRenderer.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "engine/KEngine.h"
#include "files/KOptionConfig.h"
#include "options/KGraphicManager.h"
#include "ValueScope.h"

namespace {

class GraphicManagerTest : public ::testing::Test {
protected:
    ~GraphicManagerTest() noexcept override {}
    void SetUp() override {
        m_pOptions = m_Singletons.Fresh<KOptionConfig>();
        m_pManager = m_Singletons.Fresh<KGraphicManager>();
    }
    void Set(const char16_t* key, const char16_t* value) {
        m_pOptions->SetVarValue(KBasicString(u"GRAPHICOPTIONSAVE"), KBasicString(key), KBasicString(value));
    }

    KObjectSystemScope m_Objects{true};
    EngineTestRenderer m_Renderer;
    KEngine m_Engine;
    ValueScope<KEngine*> m_MainEngine{g_pKEngine, &m_Engine};
    KSingletonScope m_Singletons;
    KOptionConfig* m_pOptions = nullptr;
    KGraphicManager* m_pManager = nullptr;
};

TEST_F(GraphicManagerTest, ShaderSelectsGlowOrNoneAndTheResultIsTheEffectFlag) {
    struct Case {
        const char16_t* shader;
        int setResult;
        const char16_t* effect;
        int32_t flag;
    } const cases[] = {
        {u"1", 1, u"Glow", 1},
        {u"7", 0, u"Glow", 0},  // the renderer could not set it
        {u"0", 0, u"NONE", 0},
        {u"0", 1, u"NONE", 1},  // whatever the renderer answers
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        Set(u"SHADER", c.shader);
        m_Renderer.m_nSetEffectResult = c.setResult;
        m_Engine.m_bEffect = 1 - c.flag;
        ASSERT_EQ(m_pManager->ApplySettings(), 0);
        ASSERT_GT(m_Renderer.Count("SetCurrentEffect"), 0u);
        EXPECT_EQ(m_Renderer.Last("SetCurrentEffect").text, c.effect) << "case " << i;
        EXPECT_EQ(m_Engine.m_bEffect, c.flag) << "case " << i;
    }
}

TEST_F(GraphicManagerTest, MissingKeysKeepTheEngineAndReadKeysAreClampedWhereSpecified) {
    // No section: SHADER follows the renderer's "Glow" support (none here),
    // every switch keeps the engine's value.
    m_Engine.m_nShadowType = 2;
    m_Engine.m_bWaterEffect = 1;
    m_Engine.m_fDynObjVisibleRange = 0.5f;
    ASSERT_EQ(m_pManager->ApplySettings(), 0);
    EXPECT_EQ(m_pManager->m_bShader, 0);
    EXPECT_EQ(m_Renderer.Last("SetCurrentEffect").text, u"NONE");
    EXPECT_EQ(m_Engine.m_nShadowType, 2);
    EXPECT_EQ(m_Engine.m_bWaterEffect, 1);
    EXPECT_EQ(m_Engine.m_fDynObjVisibleRange, 0.5f);

    Set(u"SHADOWTYPE", u"0");
    Set(u"WATEREFFECT", u"0");
    Set(u"OCCLUSION", u"1");
    Set(u"DYNAMICLIBSIBSUPPORT", u"2");
    Set(u"DYNOBJVISIBLERANGE", u"1.5");
    Set(u"STATICOBJVISIBLERANGE", u"-0.2");
    Set(u"GAMMA", u"300");
    ASSERT_EQ(m_pManager->ApplySettings(), 0);
    EXPECT_EQ(m_Engine.m_nShadowType, 0);
    EXPECT_EQ(m_Engine.m_bWaterEffect, 0);
    EXPECT_EQ(m_Engine.m_bOcclusion, 1);
    EXPECT_EQ(m_Engine.m_bDynamicLibSibSupport, 0);  // only 1 is on
    EXPECT_EQ(m_Engine.m_fDynObjVisibleRange, 1.0f);
    EXPECT_EQ(m_Engine.m_fStaticObjVisibleRange, 0.0f);
    EXPECT_EQ(m_pManager->m_byBrightness, 44);  // the low 8 bits of 300
}

}  // namespace
