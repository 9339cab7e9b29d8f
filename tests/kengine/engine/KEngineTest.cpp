// The engine object: start-up order and texts, levels, one frame's tick and
// render, shutdown, and the small functions of its source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/ActorManager.h"
#include "resources/CommonResource.h"
#include "particles/EmitterManager.h"
#include "files/EngineManagers.h"
#include "EngineTestRenderer.h"
#include "EngineTestTree.h"
#include "render/Font.h"
#include "core/FrameTimer.h"
#include "audio/KAudioManager.h"
#include "KSingletonScope.h"
#include "GameFolderTestSupport.h"
#include "LevelTestSupport.h"
#include "RecordingSoundInterface.h"
#include "engine/KEngine.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "resources/KMaterial.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "files/KSystemConfig.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "MaterialTestSupport.h"
#include "PlatformPath.h"
#include "resources/ResourceManager.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

// --- start-up and shutdown on the sample tree ------------------------------------------

class KEngineStartTest : public ::testing::Test {
protected:
    // Members go in reverse order: the log capture first, then the object system, and the file
    // tree last, so no file disappears under code that is still shutting down.
    EngineTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KLogCapture m_Log;
};

// Returns messages.size() when nothing matches, so a caller has to check the result before
// indexing.
size_t IndexOf(const std::vector<std::u16string>& messages, const std::u16string& text) {
    for (size_t i = 0; i < messages.size(); ++i)
        if (messages[i].find(text) != std::u16string::npos) return i;
    return messages.size();
}

TEST_F(KEngineStartTest, InitEngineRunsItsStepsInOrderAndShutsDownInOrder) {
    KEngine engine;
    // The engine is a local, so the global that names it is set here and cleared again at the end.
    g_pKEngine = &engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();

    const std::vector<std::u16string> messages = m_Log.Messages();
    const size_t bannerTop = IndexOf(messages, u"================================\n");
    // One check covers both a missing banner, where bannerTop equals the size, and a banner cut
    // off before its fourth line.
    ASSERT_LT(bannerTop + 3, messages.size());
    EXPECT_EQ(messages[bannerTop + 1], u" CLIENT DATA VERSION NO :  1048\n");  // the sample tree's PatchVersion.dat
    EXPECT_EQ(messages[bannerTop + 2], u" CLIENT PROGRAM VERSION NO :  1048\n");
    EXPECT_EQ(messages[bannerTop + 3], u"================================\n");
    EXPECT_EQ(messages.back(), u"KEngine::Init() Success   ...... \n");
    EXPECT_EQ(m_Log.CountAtLevel(LOG_ERROR), 0u) << m_Log.Dump();

    CManagerManagerer* registry = CManagerManagerer::Instance();
    // The registry must hold these managers in this order, compared by address, which shows the
    // order in which start-up added them.
    const std::vector<CManagerBase*> expected = {
        CResourceManager::Instance(),   CMultiRowDataManager::Instance(), CSystemManager::Instance(),
        CEmitterManager::Instance(),    CCommonResource::Instance(),      CLODProcessor::Instance(),
        CProbabilityManager::Instance(), CTerrainMaterialRiri::Instance(), CTipManager::Instance(),
    };
    ASSERT_EQ(registry->m_vecManagers.Count(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(registry->m_vecManagers[int32_t(i)], expected[i]) << i;
    EXPECT_EQ(CResourceManager::Instance()->m_nTickType, MANAGER_TICK_1S);
    EXPECT_EQ(CResourceManager::Instance()->m_dwInterval, 5u);
    // The sample code book: its four books (the hole last) with their
    // atlases, and the footsteps.
    const CTerrainMaterialRiri* codeBook = CTerrainMaterialRiri::Instance();
    EXPECT_EQ(codeBook->m_vecpCodeBook.Count(), 4);
    EXPECT_EQ(codeBook->m_nCodeBookFileVersion, 5000);
    ASSERT_EQ(codeBook->m_vecstrPaintMaterialPkgName.Count(), 4);
    EXPECT_TRUE(codeBook->m_vecstrPaintMaterialPkgName[3] == u"TERRAIN.000");
    EXPECT_TRUE(codeBook->m_vecstrPaintMaterialPkgName[2] == u"TERRAIN.GRASSSAND");
    ASSERT_EQ(codeBook->m_vecstrFootstepPkgName.Count(), 4);  // the hole has none
    EXPECT_TRUE(codeBook->m_vecstrFootstepPkgName[2] == u"FFX001.003");

    // The game folder is the resolver's base; the working folder is untouched.
    EXPECT_EQ(std::filesystem::path(g_szGameFolderPath), std::filesystem::canonical(m_Tree.Game()));
    for (const char* folder : {"Screenshots", "Message", "Badge"})
        EXPECT_TRUE(std::filesystem::is_directory(m_Tree.Game() / folder)) << folder;
    EXPECT_EQ(g_nGameServerPort, 6210);
    ASSERT_NE(engine.m_pFont, nullptr);
    EXPECT_TRUE(engine.m_pFont->IsOpen());
    ASSERT_NE(CCommonResource::s_pTransitionMaterial, nullptr);
    EXPECT_NE(CCommonResource::s_pTransitionMaterial->DirectGetResource(), nullptr);
    // The path is read now because the log is closed by Destroy, and the file is opened further
    // down to see what was written.
    const std::filesystem::path logFile = CLogManager::Instance()->GetLogFilePath();
    EXPECT_EQ(logFile.parent_path().filename(), "log");

    // Objects made at run time (a board, with its material reference and
    // texture) are all deleted by the shutdown, before the managers go.
    // An active level goes with them, and nothing names it afterwards.
    ASSERT_NE(KObject::CreateObject(u"KBoardTransition"), nullptr);
    ASSERT_NE(engine.AddKLevel(KBasicString(u"A"), 1), nullptr);
    // AddKLevel sets the engine's index but not this global, so the test sets it, to see that
    // Destroy clears it.
    g_pActiveLevel = engine.GetActiveKLevel();  // as a loaded level is made active
    ASSERT_NE(g_pActiveLevel, nullptr);
    // Makes the zero after Destroy mean something: there were objects to delete.
    EXPECT_GT(KObject::GetObjectCount(), 0);
    EXPECT_EQ(engine.Destroy(), 0);
    EXPECT_EQ(KObject::GetObjectCount(), 0);
    EXPECT_EQ(g_pActiveLevel, nullptr);
    EXPECT_EQ(engine.m_nActiveLevel, -1);
    EXPECT_EQ(engine.GetKLevelByNo(0), nullptr);
    EXPECT_FALSE(CManagerManagerer::Exists());
    EXPECT_FALSE(CResourceManager::Exists());
    EXPECT_EQ(engine.m_pFont, nullptr);
    EXPECT_FALSE(CLogManager::Instance()->IsFileOpen());
    // The banner reached the file too.
    std::FILE* file = std::fopen(logFile.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::u16string text;
    // The file holds 16-bit units, so it is read two bytes at a time, in binary mode so that no
    // byte is translated.
    char16_t unit;
    while (std::fread(&unit, 2, 1, file) == 1) text += unit;
    std::fclose(file);
    EXPECT_NE(text.find(u" CLIENT PROGRAM VERSION NO :  1048"), std::u16string::npos);
    EXPECT_NE(text.find(u"KEngine::Init() Success"), std::u16string::npos);
    g_pKEngine = nullptr;
}

TEST_F(KEngineStartTest, PatchVersionComesFromTheTreeAndIsCached) {
    const uint8_t bytes[4] = {0x39, 0x30, 0x00, 0x00};  // 12345
    m_Tree.Write("PatchVersion.dat", std::vector<uint8_t>(bytes, bytes + 4));
    // The four bytes are a little-endian integer: 0x39 + 0x30 * 256 = 57 + 12288 = 12345.
    EXPECT_EQ(GetPatchVersion(), 12345);
    std::filesystem::remove(m_Tree.Path("PatchVersion.dat"));
    // The file is gone, so this answer can come from the cache alone; ResetPatchVersion drops it
    // and the next call reads the tree again.
    EXPECT_EQ(GetPatchVersion(), 12345);
    ResetPatchVersion();
    m_Tree.Write("PatchVersion.dat", std::vector<uint8_t>(bytes, bytes + 3));  // short
    // Three of the four bytes are not enough, and the result is -1 rather than a number built from
    // a part.
    EXPECT_EQ(GetPatchVersion(), -1);
}

// Takes one file away at a time and expects the start-up step that needs it to stop the engine
// with -1 and its own message.
TEST_F(KEngineStartTest, EachFailingStepStopsWithItsMessage) {
    struct Case {
        const char* remove;
        const char16_t* message;
        const char16_t* failure;  // GetInitFailure: the file, for the player's message
    } const cases[] = {
        {"Game/User.INI", u"KSystemConfig::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n", u""},
        {"RiriData/ClientSide1/FontInfo.KDat", u"CSystemManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n",
         u"..\\RiriData\\ClientSide1\\FontInfo.KDat cannot be opened"},
        {"RiriData/ClientSide1/bbbClient.dat", u"CProbabilityManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n",
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        // Guards against a wrong path in the table, which would make the rename throw.
        ASSERT_TRUE(std::filesystem::exists(m_Tree.Path(c.remove)));
        const std::filesystem::path saved = m_Tree.Path(std::string(c.remove) + ".saved");
        std::filesystem::rename(m_Tree.Path(c.remove), saved);
        m_Log.Clear();
        {
            KEngine engine;
            EXPECT_EQ(engine.InitEngine(nullptr), -1);
            EXPECT_EQ(m_Log.Count(c.message), 1u) << m_Log.Dump();
            EXPECT_FALSE(m_Log.Contains(u"KEngine::Init() Success"));
            EXPECT_EQ(engine.GetInitFailure(), c.failure);
            // Destroy is called after a failed start too, when some of the steps have not run.
            engine.Destroy();
        }
        std::filesystem::rename(saved, m_Tree.Path(c.remove));
        // Singletons filled by this case would otherwise carry over, and the next start-up would
        // not begin from nothing.
        ConfigTestTree::DestroySingletons();
    }
}

// --- levels, frames, small functions -------------------------------------------------------

class KEngineLevelTest : public ::testing::Test {
protected:
    // Sets the globals these tests change back to their idle values. Exists() is asked first,
    // since some tests here do not bring the manager registry up themselves.
    void TearDown() override {
        g_bConnectToServer = 0;
        g_pActiveLevel = nullptr;
        SetActiveViewport(nullptr);
        if (CManagerManagerer::Exists()) CManagerManagerer::DestroyAllManager();
    }
    KObjectSystemScope m_Objects{true};
    KEngine m_Engine;
};

// Covers the two notions of active: the engine's index m_nActiveLevel, which AddKLevel and
// SetActiveKLevelNo set, and the global g_pActiveLevel, which SetActiveKLevel sets along with it.
TEST_F(KEngineLevelTest, AddKLevelNamesMapsAndActivatesTheIndexOnly) {
    g_bConnectToServer = 1;
    KLevel* first = m_Engine.AddKLevel(KBasicString(u"S012R034"), 1);
    ASSERT_NE(first, nullptr);
    // The number is built from the two figures in the name: 12 * 10000 + 34 * 10 = 120340.
    EXPECT_EQ(first->m_nMapNo, 120340);
    EXPECT_EQ(m_Engine.m_nActiveLevel, 0);
    EXPECT_EQ(g_pActiveLevel, nullptr);
    KLevel* town = m_Engine.AddKLevel(KBasicString(u"TOWN"), 0);
    // TOWN does not have the form of S012R034, so its number is 0; the second argument 0 leaves
    // the active index alone.
    EXPECT_EQ(town->m_nMapNo, 0);
    EXPECT_EQ(m_Engine.m_nActiveLevel, 0);
    g_bConnectToServer = 0;
    // The name would give 10010, but with no server connection the number stays 0.
    EXPECT_EQ(m_Engine.AddKLevel(KBasicString(u"S001R001"), 1)->m_nMapNo, 0);
    EXPECT_EQ(m_Engine.m_nActiveLevel, 2);

    EXPECT_EQ(m_Engine.GetKLevelNoby(KBasicString(u"TOWN")), 1);
    EXPECT_EQ(m_Engine.GetKLevelNoby(KBasicString(u"TOW")), -1);
    EXPECT_EQ(m_Engine.GetKLevelNoby(KBasicString(u"town")), -1);
    EXPECT_EQ(m_Engine.GetKLevelByNo(1), town);
    EXPECT_EQ(m_Engine.GetKLevelByNo(3), nullptr);
    EXPECT_EQ(m_Engine.GetKLevelByNo(-1), nullptr);
    EXPECT_EQ(m_Engine.SetActiveKLevelNo(3), -1);
    EXPECT_EQ(m_Engine.SetActiveKLevelNo(1), 0);
    EXPECT_EQ(m_Engine.GetActiveKLevel(), town);
    EXPECT_EQ(g_pActiveLevel, nullptr);
    EXPECT_EQ(m_Engine.SetActiveKLevel(first), 0);
    EXPECT_EQ(g_pActiveLevel, first);
    EXPECT_EQ(m_Engine.SetActiveKLevel(nullptr), -1);
}

TEST_F(KEngineLevelTest, DelKLevelKeepsTheActiveLevelConsistent) {
    KLevel* a = m_Engine.AddKLevel(KBasicString(u"A"), 0);
    KLevel* b = m_Engine.AddKLevel(KBasicString(u"B"), 0);
    KLevel* c = m_Engine.AddKLevel(KBasicString(u"C"), 0);
    m_Engine.SetActiveKLevel(c);
    EXPECT_EQ(m_Engine.DelKLevel(a), 0);  // an earlier level: the index follows c
    // The object is marked destroyed and can still be asked; DelKLevel does not free it at once.
    EXPECT_TRUE(a->IsDestroyed());
    // c was at index 2 and moved to 1 when a left the list, so the index has to move with it.
    EXPECT_EQ(m_Engine.m_nActiveLevel, 1);
    EXPECT_EQ(m_Engine.GetActiveKLevel(), c);
    EXPECT_EQ(m_Engine.DelKLevel(c), 0);  // the active level: none is active
    EXPECT_EQ(m_Engine.m_nActiveLevel, -1);
    EXPECT_EQ(g_pActiveLevel, nullptr);
    EXPECT_EQ(m_Engine.GetActiveKLevel(), nullptr);
    EXPECT_EQ(m_Engine.DelKLevel(c), -1);
    EXPECT_EQ(m_Engine.GetKLevelCount(), 1);
    EXPECT_EQ(m_Engine.GetKLevelByNo(0), b);
}

// Follows LoadLevel through its cases: a new name is added to the list and its map read, a name
// already listed is not read again, and a level passed in takes the map in place of its old one.
// The last argument asks for activation.
TEST_F(KEngineLevelTest, LoadLevelLoadsOnceAndActivatesOnRequest) {
    ScratchGameTree tree("engine_level");
    KSingletonScope singletons;
    singletons.Fresh<CTerrainMaterialRiri>();
    LevelTestMaps::AddGrassCodeBook();
    for (const char16_t* map : {u"AUTOPLAYMAP", u"FIELD01", u"OTHER"})
        ASSERT_EQ(LevelTestMaps::WriteMap(KBasicString(map), false, 0), 0);
    EngineTestRenderer renderer;
    KLogCapture log;
    KBasicString empty;
    // An empty name stands for AUTOPLAYMAP, and the name used is written back into the argument.
    EXPECT_EQ(m_Engine.LoadLevel(empty, nullptr, 0, 1), 0);
    EXPECT_EQ(empty, KBasicString(u"AUTOPLAYMAP"));
    KLevel* autoplay = m_Engine.GetKLevelByNo(0);
    ASSERT_NE(autoplay, nullptr);
    EXPECT_EQ(g_pActiveLevel, autoplay);
    EXPECT_EQ(autoplay->m_bMapLoaded, 1);
    EXPECT_NE(autoplay->m_pTerrain, nullptr);
    EXPECT_EQ(autoplay->m_bLevelLightEnable, 1);
    EXPECT_EQ(renderer.Count("SetSpecularPower"), 1u);

    // A map loads only into the active level: a new level that is not made
    // active stays empty.
    KBasicString field(u"field01");
    EXPECT_EQ(m_Engine.LoadLevel(field, nullptr, 0, 0), -1);
    EXPECT_EQ(field, KBasicString(u"FIELD01"));  // upper-cased in place
    EXPECT_TRUE(log.Contains(u"not the active level"));
    // The refused load has still added the level to the list, which is why it is found at index 1
    // and why the next call treats FIELD01 as listed.
    KLevel* fieldLevel = m_Engine.GetKLevelByNo(1);
    ASSERT_NE(fieldLevel, nullptr);
    EXPECT_EQ(g_pActiveLevel, autoplay);
    EXPECT_EQ(fieldLevel->m_bMapLoaded, 0);
    KBasicString again(u"FIELD01");
    EXPECT_EQ(m_Engine.LoadLevel(again, nullptr, 0, 0), 0);  // listed already, not activated
    EXPECT_EQ(fieldLevel->m_bMapLoaded, 0);
    EXPECT_EQ(m_Engine.m_nActiveLevel, 0);
    EXPECT_EQ(m_Engine.LoadLevel(again, nullptr, 0, 1), 0);
    EXPECT_EQ(fieldLevel->m_bMapLoaded, 0);
    EXPECT_EQ(m_Engine.m_nActiveLevel, 1);
    EXPECT_EQ(g_pActiveLevel, fieldLevel);
    // The old map's carrier points go before the map is read again.
    auto* oldPoint = new SCarrierPointInfo();
    oldPoint->m_dwPointId = 101;
    // The test makes the point with new and does not delete it; from here it belongs to the level.
    fieldLevel->AddCarrierPointInfo(oldPoint);
    ASSERT_EQ(fieldLevel->m_vecpCarrierPointInfo.Count(), 1);
    KBasicString reload(u"other");
    // fieldLevel is active by now, so the map can be read into it, and its name changes from
    // FIELD01 to OTHER.
    EXPECT_EQ(m_Engine.LoadLevel(reload, fieldLevel, 0, 0), 0);  // a given level loads the map into it
    EXPECT_EQ(fieldLevel->m_bMapLoaded, 1);
    EXPECT_EQ(fieldLevel->m_vecpCarrierPointInfo.Count(), 0);
    EXPECT_EQ(fieldLevel->GetLevelName(), KBasicString(u"OTHER"));
    KBasicString missing(u"NOSUCHMAP");
    EXPECT_EQ(m_Engine.LoadLevel(missing, fieldLevel, 0, 0), -1);
    EXPECT_EQ(fieldLevel->GetLevelName(), KBasicString(u"OTHER"));
    EXPECT_EQ(m_Engine.GetKLevelCount(), 2);
}

// A manager on the 10 ms wheel that counts its ticks.
class CountingManager : public CManagerBase {
public:
    void Tick(double, int32_t) override { ++m_nTicks; }
    int m_nTicks = 0;
};

TEST_F(KEngineLevelTest, TickAllRunsEveryStepAndSkipsOnlyTheMissingLevel) {
    // Takes the place of the real clock, so the time between ticks is exactly what AdvanceMs
    // gives.
    TestClockScope clock;
    CFrameTimer::Instance()->Init();
    CountingManager manager;
    ASSERT_EQ(CManagerManagerer::Instance()->AddAndInitManager(&manager, 1, MANAGER_TICK_10MS, 1), 0);
    KLevel* level = m_Engine.AddKLevel(KBasicString(u"A"), 1);
    // The audio manager's frame step polls the music channel while idle.
    RecordingSoundInterface sound;
    ScopedSoundInterface installed(&sound);
    KSingletonScope singletons;
    singletons.Fresh<KAudioManager>()->m_bDeviceReady = 1;
    // This clock is static and may already have run, so the test compares with its value at the
    // start.
    const double sweepBefore = KObject::GetRoutineWorkClock();
    KActor* gone = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    level->AddKActor(gone);
    // Destroyed but still in the level's list; the tick has to drop it.
    gone->Destroy();
    // Starts at 99 so that a single tick shows the counter returning to 0.
    m_Engine.m_nWorkCounter = 99;

    clock.AdvanceMs(50);
    CFrameTimer::Instance()->Update();
    EXPECT_EQ(m_Engine.TickAll(0.05), 0);
    EXPECT_EQ(m_Engine.m_nWorkCounter, 0);
    EXPECT_EQ(level->GetActorList().Count(), 0);  // destroyed actors dropped
    EXPECT_DOUBLE_EQ(KObject::GetRoutineWorkClock(), sweepBefore + 0.05);
    EXPECT_EQ(level->m_pWeatherController, nullptr);  // a level without a map has no weather
    EXPECT_EQ(sound.Count("MusicPlaying"), 1u);
    // 50 ms cover five steps of the 10 ms wheel, yet the manager is ticked once per TickAll.
    EXPECT_EQ(manager.m_nTicks, 1);

    // Without a valid active level the wheels, sweep and audio still run.
    m_Engine.DelKLevel(level);
    clock.AdvanceMs(50);
    CFrameTimer::Instance()->Update();
    EXPECT_EQ(m_Engine.TickAll(0.05), 0);
    EXPECT_EQ(sound.Count("MusicPlaying"), 2u);
    EXPECT_EQ(manager.m_nTicks, 2);
    EXPECT_DOUBLE_EQ(KObject::GetRoutineWorkClock(), sweepBefore + 0.1);
    // The manager is a local, so it has to leave the registry before it goes out of scope;
    // TearDown destroys the managers still listed.
    CManagerManagerer::Instance()->DelAndDestroyManager(&manager);
    CFrameTimer::Release();
}

TEST_F(KEngineLevelTest, RenderAllDrawsTheActiveLevelThroughItsViewport) {
    EngineTestRenderer renderer;
    KViewport viewport;
    KWindowRecord record;
    record.nWidth = 640;
    record.nHeight = 480;
    viewport.SetWindowRecord(record);
    SetActiveViewport(&viewport);
    m_Engine.RenderAll();  // no level: nothing
    EXPECT_EQ(renderer.Count("Present"), 0u);
    KLevel* level = m_Engine.AddKLevel(KBasicString(u"A"), 1);
    m_Engine.RenderAll();  // a level without a camera draws nothing
    EXPECT_EQ(renderer.Count("Present"), 0u);
    // A level needs some viewport of its own before it draws, and RenderAll then replaces this one
    // with the active viewport.
    KViewport camera;
    EXPECT_EQ(level->AddKViewport(&camera), 0);
    m_Engine.RenderAll();
    const std::vector<std::string> frame = {"Lock", "Clear", "UnLock", "Present"};
    // A frame is locked, cleared, unlocked and then presented; the order is compared as well as
    // the calls.
    EXPECT_EQ(renderer.Sequence(), frame);
    EXPECT_EQ(level->m_pViewport, &viewport);  // the current viewport becomes the level's camera
    // The flag lasts for one frame: RenderAll clears it and presents nothing.
    m_Engine.m_bSkipNextRender = 1;
    m_Engine.RenderAll();
    EXPECT_EQ(m_Engine.m_bSkipNextRender, 0);
    renderer.m_bDeviceLost = 1;
    m_Engine.RenderAll();
    // One Present from the first full frame; neither the skipped frame nor the one with the lost
    // device added another.
    EXPECT_EQ(renderer.Count("Present"), 1u);
}

TEST_F(KEngineLevelTest, SpecularNeedsTheSwitchAndTheActiveLevel) {
    EXPECT_EQ(m_Engine.IsSpecularLightEnabled(), 0);
    KLevel* level = m_Engine.AddKLevel(KBasicString(u"A"), 1);
    m_Engine.m_bSpecularLight = 0;
    EXPECT_EQ(m_Engine.IsSpecularLightEnabled(), 0);
    m_Engine.m_bSpecularLight = 1;
    EXPECT_EQ(level->m_bUseSpecularLight, 1);  // on by default
    EXPECT_EQ(m_Engine.IsSpecularLightEnabled(), 1);
    level->m_bUseSpecularLight = 0;
    EXPECT_EQ(m_Engine.IsSpecularLightEnabled(), 0);
    level->m_bUseSpecularLight = 1;
    m_Engine.m_bSpecularLight = 0;
    EXPECT_EQ(m_Engine.IsSpecularLightEnabled(), 0);
}

TEST(KEngineFunctionsTest, ConstructionValuesSplitAndUpperCase) {
    KEngine engine;
    EXPECT_EQ(engine.m_nShadowType, 1);
    EXPECT_EQ(engine.m_nDebugMode, KEngine::DEBUG_NONE);
    EXPECT_EQ(engine.m_nActiveLevel, -1);
    EXPECT_EQ(engine.m_fDOFNearOffset, 100.0f);
    EXPECT_EQ(engine.m_fDOFFarOffset, 400.0f);
    EXPECT_EQ(engine.m_strTerrainPackage, KBasicString(u"TERRAIN"));
    EXPECT_EQ(engine.m_strNoneResource, KBasicString(u"NONE.NONE"));
    EXPECT_EQ(engine.m_strUnconfirmedTraditional, KBasicString(u"(未確認)"));
    EXPECT_EQ(engine.m_strUnconfirmedSimplified, KBasicString(u"(未确认)"));

    struct Case {
        const char16_t* text;
        const char16_t* left;
        const char16_t* right;
    } const cases[] = {{u"SYS.007", u"SYS", u"007"}, {u"!FPS", u"!FPS", u""}, {u"a.b.c", u"a", u"b.c"}, {u".x", u"", u"x"}};
    // The split is at the first token: a.b.c gives a and b.c. Without a token, as in !FPS, the
    // whole text goes left and the right side is empty.
    for (const Case& c : cases) {
        KBasicString left, right;
        SplitStringAtToken(left, right, KBasicString(c.text), u".");
        EXPECT_EQ(left, KBasicString(c.left));
        EXPECT_EQ(right, KBasicString(c.right));
    }
    // An array and not a pointer to a literal, because the letters are changed in place; the
    // space, underscore and digits stay as they are.
    char16_t text[] = u"play Music_01";
    UpperCaseWideString(text);
    EXPECT_EQ(std::u16string(text), u"PLAY MUSIC_01");
}

}  // namespace
