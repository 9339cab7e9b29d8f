// KGraphicManager::ApplySettings: the option file's quality switches reach
// the engine and the renderer; SHADER selects the "Glow" effect.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "engine/KEngine.h"
#include "files/KOptionConfig.h"
#include "options/KGraphicManager.h"
#include "ValueScope.h"
#include "EngineScopes.h"

namespace {

// Holds an engine, a renderer, an option config and a graphic manager for one test. Members are
// built in declaration order and destroyed in reverse, so m_Engine must stand before m_MainEngine,
// which takes its address, and m_Singletons after both, so that it is torn down while the engine
// still exists.
class GraphicManagerTest : public ::testing::Test {
protected:
    ~GraphicManagerTest() noexcept override {}
    void SetUp() override {
        m_pOptions = m_Singletons.Fresh<KOptionConfig>();
        // Init is not called, so the tests written directly on this fixture see what ApplySettings
        // does by itself.
        m_pManager = m_Singletons.Fresh<KGraphicManager>();
    }
    // Writes into the config that m_pOptions points at. A test that makes a fresh config must
    // store it in m_pOptions first, or the key goes to the former one.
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

// SHADER decides which name is asked for: "0" gives NONE, while "1" and "7" give Glow. The flag
// follows the renderer's answer instead, so it can be 1 under NONE, as the last case shows.
// ApplySettings reads the config again on each call, so one manager can serve all the cases.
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
        // Starts from the opposite of the expected flag, so a call that left it alone would fail
        // the check.
        m_Engine.m_bEffect = 1 - c.flag;
        ASSERT_EQ(m_pManager->ApplySettings(), 0);
        // Makes sure a call was recorded before Last is asked for it.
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

    // These two keys tell a stored zero from a missing key: "0" must replace the engine's shadow
    // type 2 and water effect 1, which the call above left standing.
    Set(u"SHADOWTYPE", u"0");
    Set(u"WATEREFFECT", u"0");
    Set(u"OCCLUSION", u"1");
    Set(u"DYNAMICLIBSIBSUPPORT", u"2");
    Set(u"DYNOBJVISIBLERANGE", u"1.5");
    Set(u"STATICOBJVISIBLERANGE", u"-0.2");
    // GAMMA is cut to a byte and not clamped as the two ranges are: 300 - 256 = 44, where a clamp
    // would give 255.
    Set(u"GAMMA", u"300");
    ASSERT_EQ(m_pManager->ApplySettings(), 0);
    EXPECT_EQ(m_Engine.m_nShadowType, 0);
    EXPECT_EQ(m_Engine.m_bWaterEffect, 0);
    EXPECT_EQ(m_Engine.m_bOcclusion, 1);
    EXPECT_EQ(m_Engine.m_bDynamicLibSibSupport, 0);  // only 1 is on
    // 1.5 and -0.2 lie outside 0 to 1 and are moved to the nearer end.
    EXPECT_EQ(m_Engine.m_fDynObjVisibleRange, 1.0f);
    EXPECT_EQ(m_Engine.m_fStaticObjVisibleRange, 0.0f);
    EXPECT_EQ(m_pManager->m_byBrightness, 44);  // the low 8 bits of 300
}

}  // namespace

namespace {

// Init and the display-mode checks over the section "GRAPHICOPTIONSAVE".
class GraphicSettingsTest : public GraphicManagerTest {
protected:
    // Makes the fixture's renderer the global one, which the display-mode checks read. The base
    // class is built first, so m_Renderer already exists when its address is taken here.
    ValueScope<KRenderInterface*> m_Renderer2{g_KRenderInterface, &m_Renderer};
    RegionScope m_Region;
};

// Of the values checked here, the region changes the window mode and the quality. Shadow type and
// texture filter come from the engine and the renderer, and the rest are fixed defaults.
TEST_F(GraphicSettingsTest, WithoutTheSectionTheDefaultsHoldByRegion) {
    for (int32_t region : {0, 4}) {
        SCOPED_TRACE(region);
        // The region is set before the manager is made, so both its constructor and Init run under
        // it.
        m_Region.Set(region);
        KGraphicManager* g = m_Singletons.Fresh<KGraphicManager>();
        // The one listed mode has the default size, so region 4, which starts in full screen,
        // finds 1024 by 768 on offer.
        m_Renderer.m_vecDisplayModes = {SDisplayMode{1024, 768, 0}};
        m_Engine.m_nShadowType = 2;
        ASSERT_EQ(g->Init(), 0);
        ASSERT_EQ(g->ApplySettings(), 0);
        EXPECT_EQ(g->m_nWidth, 1024);
        EXPECT_EQ(g->m_nHeight, 768);
        EXPECT_EQ(g->m_bWindowed, region == 4 ? 0 : 1);
        EXPECT_EQ(g->m_bColor16, 0);
        EXPECT_EQ(g->m_byBrightness, 140);
        EXPECT_EQ(g->m_byGraphicQuality, region == 4 ? 1 : 3);
        EXPECT_EQ(g->m_byTextureFilter, m_Renderer.GetTextureFilter());
        EXPECT_EQ(g->m_bShader, 0);  // the test renderer runs no "Glow"
        EXPECT_EQ(g->m_byShadowType, 2);
    }
}

TEST_F(GraphicSettingsTest, TheSectionsValuesAreReadAsTheOptionsWindowWritesThem) {
    // A row sets one key and expects the defaults for the others: 1024 by 768, colour flag 0,
    // brightness 140. The colour flag is 1 for both "16" and "24" and 0 for "32".
    struct Case {
        const char16_t* key;
        const char16_t* value;
        int32_t width, height, color16, brightness;
    } const cases[] = {
        {u"RESOLUTION", u"1280,1024", 1280, 1024, 0, 140},
        {u"RESOLUTION", u"1280", 1024, 768, 0, 140},  // no comma: height 0, out of range: the default
        {u"RESOLUTION", u"1280,1024,77", 1280, 1024, 0, 140},  // after a second comma: ignored
        {u"COLORFORMAT", u"24", 1024, 768, 1, 140},
        {u"COLORFORMAT", u"16", 1024, 768, 1, 140},
        {u"COLORFORMAT", u"32", 1024, 768, 0, 140},
        {u"GAMMA", u"300", 1024, 768, 0, 44},  // the low 8 bits
        {u"GAMMA", u"60", 1024, 768, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // A fresh config drops the key of the row before. Otherwise "1280,1024" would still be
        // there when the COLORFORMAT rows expect 1024 by 768.
        m_pOptions = m_Singletons.Fresh<KOptionConfig>();
        // In a window the size is kept as read, while in full screen a size the renderer does not
        // list would be replaced.
        Set(u"WINDOWMODE", u"1");
        Set(c.key, c.value);
        KGraphicManager* g = m_Singletons.Fresh<KGraphicManager>();
        ASSERT_EQ(g->Init(), 0);
        EXPECT_EQ(g->m_nWidth, c.width);
        EXPECT_EQ(g->m_nHeight, c.height);
        EXPECT_EQ(g->m_bColor16, c.color16);
        // Init by itself passes the colour flag on to the engine, since ApplySettings is not
        // called here.
        EXPECT_EQ(m_Engine.m_nColorDepth, c.color16);
        EXPECT_EQ(g->m_byBrightness, c.brightness);
    }
}

TEST_F(GraphicSettingsTest, AResolutionNoScreenHasLogsALineAndGivesTheDefaultMode) {
    // The rows mark the accepted range: from 640 by 480 up to 16384 by 16384, both ends included.
    // One bad half rejects the pair, so "639,480" gives 1024 by 768 and not 1024 by 480.
    struct Case {
        const char16_t* value;
        int32_t width, height;
        bool logged;
    } const cases[] = {
        {u"-1,768", 1024, 768, true},      {u"0,0", 1024, 768, true},         {u"1024,-768", 1024, 768, true},
        {u"2147483647,768", 1024, 768, true}, {u"639,480", 1024, 768, true},  {u"640,479", 1024, 768, true},
        {u"16385,768", 1024, 768, true},   {u"x,y", 1024, 768, true},
        {u"640,480", 640, 480, false},     {u"16384,16384", 16384, 16384, false}, {u"1280,1024", 1280, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Made anew inside the loop, so a line logged for one row cannot count for the next.
        KLogCapture log;
        m_pOptions = m_Singletons.Fresh<KOptionConfig>();
        Set(u"WINDOWMODE", u"1");
        Set(u"RESOLUTION", c.value);
        KGraphicManager* g = m_Singletons.Fresh<KGraphicManager>();
        ASSERT_EQ(g->Init(), 0);
        EXPECT_EQ(g->m_nWidth, c.width);
        EXPECT_EQ(g->m_nHeight, c.height);
        // Comparing with c.logged checks both ways: a rejected value must leave a line and an
        // accepted one must not.
        EXPECT_EQ(log.Contains(u"RESOLUTION="), c.logged) << log.Dump();
    }
}

TEST_F(GraphicSettingsTest, AFullScreenSizeTheRendererDoesNotOfferBecomesItsFirstMode) {
    // The order matters: 1280 by 1024 is the fallback because it stands first, and 1024 by 768 has
    // index 1.
    m_Renderer.m_vecDisplayModes = {SDisplayMode{1280, 1024, 0}, SDisplayMode{1024, 768, 0}};
    struct Case {
        int32_t windowed, width, height;
        int32_t expectWidth, expectHeight, expectWindowed;
        uint8_t expectIndex;
    } const cases[] = {
        {0, 1000, 700, 1280, 1024, 0, 0},  // not offered: the first listed mode, whole
        {0, 1024, 768, 1024, 768, 0, 1},   // offered: its index
        {1, 1000, 700, 1000, 700, 1, 9},   // windowed: unchanged, index untouched
    };
    for (const Case& c : cases) {
        KGraphicManager* g = m_Singletons.Fresh<KGraphicManager>();
        g->m_bWindowed = c.windowed;
        g->m_nWidth = c.width;
        g->m_nHeight = c.height;
        // 9 is no index into the two modes, so finding it afterwards proves that the index was not
        // written.
        g->m_byModeIndex = 9;
        // Replacing the size still counts as success, so a caller learns of the change from the
        // fields and not from the result.
        EXPECT_EQ(g->CheckSupportInfo(), 0);
        EXPECT_EQ(g->m_nWidth, c.expectWidth);
        EXPECT_EQ(g->m_nHeight, c.expectHeight);
        EXPECT_EQ(g->m_bWindowed, c.expectWindowed);
        EXPECT_EQ(g->m_byModeIndex, c.expectIndex);
    }
    // A colour format's list is searched windowed or not; a window keeps its
    // size and stays a window.
    KGraphicManager* g = m_Singletons.Fresh<KGraphicManager>();
    // 800 is the width of neither listed mode, so its survival below shows that the window's size
    // was not fitted to the list.
    g->m_bWindowed = 1;
    g->m_nWidth = 800;
    EXPECT_EQ(g->RetainSupportDisplayMode(0x10001), 0);
    EXPECT_EQ(m_Renderer.m_nLastColorSelector, 1);  // the low 16 bits
    EXPECT_EQ(g->m_bWindowed, 1);
    EXPECT_EQ(g->m_nWidth, 800);
    // No mode listed, or no renderer: -1 and nothing changes.
    m_Renderer.m_vecDisplayModes.clear();
    // An empty list leaves no first mode to fall back on, hence -1 and not a changed size.
    EXPECT_EQ(g->CheckSupportInfo(), -1);
    EXPECT_EQ(g->RetainSupportDisplayMode(0), -1);
    // The global renderer stays null up to the end of this test body, so renderer checks have to
    // come before this line.
    ValueScope<KRenderInterface*> none(g_KRenderInterface, nullptr);
    EXPECT_EQ(g->CheckSupportInfo(), -1);
    EXPECT_EQ(g->m_nWidth, 800);
}

}  // namespace
