// The engine console's words and the debug overlay's modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "files/EngineManagers.h"
#include "EngineTestRenderer.h"
#include "audio/KAudioManager.h"
#include "RecordingSoundInterface.h"
#include "engine/KEngine.h"
#include "core/KException.h"
#include "scene/KLevel.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "scene/KViewport.h"
#include "ui/KWindowBase.h"
#include "ui/KWindowManager.h"

// A pawn as the console sees it: class kind 2.
class KConsoleTestPawn : public KActor {
    DECLARE_KRUNTIME_CLASS(KConsoleTestPawn)
public:
    void class_PropertiesSetup() override {}
    // The kind by which !INJURE finds this actor; two scene paths in the same level are passed
    // over.
    int GetClassKind() override { return 2; }
};
IMPLEMENT_KRUNTIME_CLASS(KConsoleTestPawn, KActor, 0)

namespace {

// An engine that records the pawns "!INJURE" reaches.
class RecordingEngine : public KEngine {
public:
    // Replaces the real reaction, so a test sees which actors the command picked and nothing else
    // happens to them.
    void StartHitReaction(KActor* actor) override { m_vecInjured.push_back(actor); }
    std::vector<KActor*> m_vecInjured;
};

class ConsoleTest : public ::testing::Test {
public:
    // The viewport member is an engine object, whose destructor may throw.
    ~ConsoleTest() noexcept override {}

protected:
    // Some words, such as !CAMERADIST, change the active viewport, so the fixture's own one is
    // installed with a size of 800 by 600.
    void SetUp() override {
        KWindowRecord record;
        record.nWidth = 800;
        record.nHeight = 600;
        m_Viewport.SetWindowRecord(record);
        SetActiveViewport(&m_Viewport);
    }
    // Clears globals that outlive the fixture. The active viewport would otherwise point at
    // m_Viewport after it is gone, and a window, an audio manager or frame statistics left by one
    // test would show up in the next.
    void TearDown() override {
        SetActiveViewport(nullptr);
        if (KAudioManager::Exists()) KAudioManager::Instance()->Destroy();
        for (KWindowBase*& layer : KWindowManager::Instance()->m_apLayer) layer = nullptr;
        g_EngineStats = CEngineStats();
    }
    // Gives back the command's own result: 1 for a word it knows, even if there was nothing to
    // change, and 0 for one nobody took.
    int Run(const char16_t* line) { return m_Engine.Command(KBasicString(line)); }
    KLevel* AddLevel() { return m_Engine.AddKLevel(KBasicString(u"A"), 1); }

    // Members are destroyed in reverse order, so the object system, declared first, outlives the
    // renderer, viewport and engine that follow it.
    KObjectSystemScope m_Objects{true};
    EngineTestRenderer m_Renderer;
    KViewport m_Viewport;
    RecordingEngine m_Engine;
};

TEST_F(ConsoleTest, SwitchWordsToggleTheirFieldsInAnyCase) {
    struct Case {
        const char16_t* word;
        int32_t KEngine::*field;
    } const cases[] = {
        {u"!SHAN", &KEngine::m_bShan},         {u"!specular", &KEngine::m_bSpecularLight},
        {u"!Vur", &KEngine::m_bVUR},           {u"!WATER", &KEngine::m_bWaterEffect},
        {u"!bump", &KEngine::m_bBump},
    };
    // Each word is run twice and compared with the value found at the start, so a case holds
    // whether its switch begins on or off.
    for (const Case& c : cases) {
        const int32_t before = m_Engine.*c.field;
        EXPECT_EQ(Run(c.word), 1);
        EXPECT_EQ(m_Engine.*c.field, before ? 0 : 1) << std::string(c.word, c.word + 3);
        Run(c.word);
        EXPECT_EQ(m_Engine.*c.field, before);
    }
    const int32_t shadow = m_Engine.m_nShadowType;
    // Three states in a ring: from 1 the word goes to 2, then to 0, then back to 1.
    const int expected[] = {2, 0, 1};
    for (int value : expected) {
        Run(u"!SHADOW");
        EXPECT_EQ(m_Engine.m_nShadowType, value);
    }
    EXPECT_EQ(m_Engine.m_nShadowType, shadow);
    EXPECT_EQ(Run(u"!NOSUCHWORD"), 0);
    EXPECT_EQ(Run(u"SHADOW"), 0);
    AddLevel();
    EXPECT_EQ(Run(u"!NOSUCHWORD now"), 0);  // handed to the active level, which takes nothing
}

TEST_F(ConsoleTest, OverlayWordsMoveBetweenTheirModeAndOff) {
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_NONE);
    Run(u"!FPS");
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_FPS);
    // A different overlay word switches straight from one mode to the other; the word of the mode
    // already shown turns the overlay off.
    Run(u"!INFO");
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_INFO);
    Run(u"!INFO");
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_NONE);
    Run(u"!fps");
    Run(u"!FPS");
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_NONE);
    Run(u"!UIINFO");
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_UIINFO);
    Run(u"!UIINFO");
    EXPECT_EQ(m_Engine.m_nDebugMode, KEngine::DEBUG_NONE);
}

TEST_F(ConsoleTest, RendererWordsReachTheRenderer) {
    // The fake renderer's answer is set by hand. m_bEffect follows it, 1 when the effect was
    // accepted and 0 when not.
    m_Renderer.m_nSetEffectResult = 1;
    EXPECT_EQ(Run(u"!EFFECT Glow"), 1);
    EXPECT_EQ(m_Renderer.Last("SetCurrentEffect").text, u"Glow");
    EXPECT_EQ(m_Engine.m_bEffect, 1);
    m_Renderer.m_nSetEffectResult = 0;
    Run(u"!EFFECT Nothing");
    EXPECT_EQ(m_Engine.m_bEffect, 0);

    m_Renderer.m_nAppendEffectResult = 1;
    Run(u"!APPENDEFFECT Bloom");
    EXPECT_EQ(m_Renderer.Count("ClearAppendEffect"), 0u);
    // A refused append makes the engine clear the appended effects; the accepted one above did
    // not.
    m_Renderer.m_nAppendEffectResult = 0;
    Run(u"!APPENDEFFECT Unknown");
    EXPECT_EQ(m_Renderer.Count("ClearAppendEffect"), 1u);

    Run(u"!SETEFFECTVAR Glow fExposure 1.5");
    EXPECT_EQ(m_Renderer.Last("SetEffectArg").text, u"Glow|fExposure");
    EXPECT_EQ(m_Renderer.Last("SetEffectArg").args[0], 1.5);
    Run(u"!RELOADEFFECT");
    EXPECT_EQ(m_Renderer.Count("ReloadEffect"), 1u);
    Run(u"!SHOWWIRE");
    Run(u"!SHOWWHITE");
    EXPECT_EQ(m_Renderer.m_bShowWire, 1u);
    EXPECT_EQ(m_Renderer.m_bShowWhite, 1u);
    Run(u"!SHOWWIRE");
    EXPECT_EQ(m_Renderer.m_bShowWire, 0u);
    Run(u"!ANTIALIAS 4");
    EXPECT_EQ(m_Renderer.Last("SetMultiSample").args[0], 4.0);
}

TEST_F(ConsoleTest, LevelWordsActOnTheActiveLevel) {
    EXPECT_EQ(Run(u"!DAYTIME 60"), 1);  // no level: nothing to change
    KLevel* level = AddLevel();
    // A loaded map has its weather.
    level->m_pWeatherController =
        static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    ASSERT_NE(level->m_pWeatherController, nullptr);
    level->m_pWeatherController->SetupTimeSlotDefaultProperty();
    Run(u"!DAYTIME 60");
    // The scale is 1440 divided by the argument: 1440 / 60 = 24. The argument 0 counts as 1, which
    // avoids a division by zero and gives 1440.
    EXPECT_EQ(level->m_pWeatherController->m_nTimeScale, 24);
    Run(u"!DAYTIME 0");
    EXPECT_EQ(level->m_pWeatherController->m_nTimeScale, 1440);
    // 65537 is 0x10001, whose low 16 bits are 1, so the result is 1440 / 1.
    Run(u"!DAYTIME 65537");  // 16 bits: as 1
    EXPECT_EQ(level->m_pWeatherController->m_nTimeScale, 1440);

    EXPECT_EQ(Run(u"!TERRAINWIRE"), 1);  // no terrain: nothing
    level->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
    ASSERT_NE(level->m_pTerrain, nullptr);
    Run(u"!TERRAINWIRE");
    EXPECT_EQ(level->m_pTerrain->m_bWireFrameState, 1);
    EXPECT_EQ(level->m_pTerrain->m_bWireFrame, 1);
    // The sections carry a flag of their own, so the command must pass the change on to them.
    EXPECT_EQ(level->m_pTerrain->m_Sections[63].m_bWireFrame, 1);
    Run(u"!TERRAINWIRE");
    EXPECT_EQ(level->m_pTerrain->m_bWireFrameState, 0);
    EXPECT_EQ(level->m_pTerrain->m_bWireFrame, 0);
    EXPECT_EQ(level->m_pTerrain->m_Sections[0].m_bWireFrame, 0);

    KScenePath* first = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    KScenePath* second = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    first->m_ActorName = u"PATH1";
    second->m_ActorName = u"PATH2";
    level->AddKActor(first);
    level->AddKActor(second);
    // Set to a value other than 0 so that the rewind at the start of a run can be seen.
    first->m_dSegmentTime = 3.0;
    Run(u"!RUNPATH PATH1");
    EXPECT_EQ(first->m_bRunning, 1);
    EXPECT_EQ(first->m_dSegmentTime, 0.0);
    Run(u"!RUNPATH NOPATH");  // starts nothing; the running path goes on
    // After the unknown name PATH1 no longer has its running flag, while m_strRunningPath still
    // holds PATH1.
    EXPECT_EQ(first->m_bRunning, 0);
    EXPECT_EQ(m_Engine.m_strRunningPath, KBasicString(u"PATH1"));
    Run(u"!RUNPATH PATH1");
    Run(u"!RUNPATH PATH2");
    EXPECT_EQ(first->m_bRunning, 0);
    EXPECT_EQ(second->m_bRunning, 1);

    KConsoleTestPawn* pawn = static_cast<KConsoleTestPawn*>(KObject::CreateObject(KRUNTIME_CLASS(KConsoleTestPawn)));
    level->AddKActor(pawn);
    Run(u"!INJURE");
    ASSERT_EQ(m_Engine.m_vecInjured.size(), 1u);
    EXPECT_EQ(m_Engine.m_vecInjured[0], pawn);
}

TEST_F(ConsoleTest, CameraDistanceSwitch) {
    // The words true and True give the long distance 540; 0 and yes give 180. Both the limit and
    // the current distance are set, so the camera moves at once.
    Run(u"!CAMERADIST true");
    EXPECT_EQ(m_Viewport.m_fDistMax, 540.0f);
    EXPECT_EQ(m_Viewport.m_fDist, 540.0f);
    Run(u"!CAMERADIST 0");
    EXPECT_EQ(m_Viewport.m_fDistMax, 180.0f);
    EXPECT_EQ(m_Viewport.m_fDist, 180.0f);
    Run(u"!CAMERADIST True");
    EXPECT_EQ(m_Viewport.m_fDist, 540.0f);
    Run(u"!CAMERADIST yes");
    EXPECT_EQ(m_Viewport.m_fDist, 180.0f);
}

TEST_F(ConsoleTest, PlayMusicTakesOnlyAPlainName) {
    KLogCapture log;
    RecordingSoundInterface sound;
    // The recorder has to be in place before the audio manager is used, and the ready flag is set
    // by hand because no real device is opened.
    ScopedSoundInterface installed(&sound);
    KAudioManager* audio = KAudioManager::Instance();
    audio->m_bDeviceReady = 1;
    EXPECT_EQ(Run(u"!PLAYMUSIC Town01 1 80 2"), 1);
    ASSERT_EQ(sound.Count("PlayMusic"), 1u);
    // The name becomes a file under the music folder with .ogg added; the channel's old music is
    // stopped as well.
    EXPECT_EQ(sound.Last("PlayMusic").path, KBasicString(u"..\\EngineResource\\Audio\\Music\\Town01.ogg"));
    EXPECT_EQ(sound.Last("PlayMusic").channel, 1);
    EXPECT_EQ(sound.Last("StopMusic").channel, 1);
    // Each of these has a folder separator, a double dot or a drive colon, which could lead out of
    // the music folder. The command still returns 1: the word is known, its argument is refused.
    const char16_t* const refused[] = {u"!PLAYMUSIC ..\\..\\Game\\System 1 1 1", u"!PLAYMUSIC ../x 1 1 1",
                                       u"!PLAYMUSIC a\\b 2 1 1", u"!PLAYMUSIC /etc/passwd 2 1 1",
                                       u"!PLAYMUSIC .. 2 1 1", u"!PLAYMUSIC C:music 2 1 1"};
    for (const char16_t* line : refused) EXPECT_EQ(Run(line), 1);
    EXPECT_EQ(log.Count(u"!PLAYMUSIC refused"), 6u) << log.Dump();
    EXPECT_EQ(sound.Count("PlayMusic"), 1u);  // nothing more reached the device
    audio->Destroy();
}

TEST_F(ConsoleTest, OverlayModeThreeDrawsNothingAndModeZeroShowsRateAndLatency) {
    m_Engine.RenderDebugInfo();
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
    g_EngineStats.m_nFrameRate = 60;
    g_dBestNetworkLatency = 0.25;
    Run(u"!FPS");
    m_Engine.RenderDebugInfo();
    const auto lines = m_Renderer.Calls("DrawText");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, u"FPS = 60");
    EXPECT_EQ(lines[0].args[0], 30.0);
    EXPECT_EQ(lines[0].args[1], 125.0);
    // The recorder keeps arguments as doubles, which hold a 32-bit value exactly.
    EXPECT_EQ(lines[0].args[2], double(0x00FFFFFFu));
    EXPECT_EQ(lines[0].args[5], 14.0);
    EXPECT_EQ(lines[1].text, u"BestNetworkLatency = 0.250000");
    EXPECT_EQ(lines[1].args[1], 155.0);
    EXPECT_EQ(lines[1].args[2], double(0x7878FFFFu));
    EXPECT_EQ(lines[3].args[1], 185.0);
    // TearDown does not reset this global, so the test does.
    g_dBestNetworkLatency = 0.0;
}

TEST_F(ConsoleTest, OverlayModeOneMovesUIUpWithoutTerrain) {
    KLevel* level = AddLevel();
    Run(u"!INFO");
    // Gives the y position of a text drawn in the column at x = 30, or -1 if it was not drawn
    // there.
    auto rowOf = [&](const std::u16string& name) {
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text == name && call.args[0] == 30.0) return int(call.args[1]);
        return -1;
    };
    m_Engine.RenderDebugInfo();
    EXPECT_EQ(rowOf(u"Static Mesh"), 140);
    EXPECT_EQ(rowOf(u"Emitter"), 185);
    EXPECT_EQ(rowOf(u"Terrain"), -1);
    EXPECT_EQ(rowOf(u"UI"), 200);
    EXPECT_EQ(rowOf(u"TOTAL"), 290);
    EXPECT_EQ(rowOf(u"[System Info]"), 335);
    // rowOf returns the first match, so the rows of the earlier frame have to go before the next
    // one is drawn.
    m_Renderer.ClearCalls();
    level->m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
    ASSERT_NE(level->m_pTerrain, nullptr);
    level->m_pTerrain->m_nTerrainWidth = 4;
    level->m_pTerrain->m_nTerrainHeight = 6;
    m_Engine.RenderDebugInfo();
    EXPECT_EQ(rowOf(u"Terrain"), 200);
    // The terrain row takes 200 and pushes UI down by one step of 15, from 200 to 215.
    EXPECT_EQ(rowOf(u"UI"), 215);
    bool sized = false, camera = false;
    for (const auto& call : m_Renderer.Calls("DrawText")) {
        sized = sized || call.text == u"Terrain Size = 4 * 6";
        camera = camera || (call.text == u"[Camera]" && call.args[0] == 330.0 && call.args[1] == 350.0);
    }
    EXPECT_TRUE(sized);
    EXPECT_TRUE(camera);
}

TEST_F(ConsoleTest, OverlayModeTwoListsTheLayerWindows) {
    KWindowBase* window = static_cast<KWindowBase*>(KObject::CreateObject(KRUNTIME_CLASS(KWindowBase)));
    KWindowManager::Instance()->m_apLayer[3] = window;
    KWindowManager::Instance()->m_adLayerRenderTime[3] = 0.5;
    Run(u"!UIINFO");
    m_Engine.RenderDebugInfo();
    const auto lines = m_Renderer.Calls("DrawText");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, u"FPS = 0");
    EXPECT_EQ(lines[0].args[0], 20.0);
    EXPECT_EQ(lines[2].text, u"KWindowBase");
    EXPECT_EQ(lines[2].args[1], 155.0);
    EXPECT_EQ(lines[2].args[2], double(0xFFFF00FFu));
    // The layer's time of 0.5 is printed with four decimals, in a column of its own at x = 220.
    EXPECT_EQ(lines[3].text, u"0.5000");
    EXPECT_EQ(lines[3].args[0], 220.0);
}

}  // namespace
