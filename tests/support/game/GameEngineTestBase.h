#pragma once
// A whole game engine on a scratch copy of the sample tree, started offline
// or against the local test server, on the injected clock:
//
//     class MyTest : public GameEngineTestBase {};
//     TEST_F(MyTest, Something) {
//         WriteLevels();
//         KGamePlayEngine engine;
//         std::unique_ptr<testserver::Server> server;
//         ASSERT_NO_FATAL_FAILURE(StartConnected(engine, server));  // spawn state, dispatch server handed over
//         Deliver(engine, *server, {nettest::GameMessage(9, eMainFuncType_Spawn, 0,
//                                   MainPlayerSpawnPayload(0, 16.0f, -32.0f, 0))});
//         ...
//         server->Stop();
//         engine.Destroy();
//     }
//
// The fixture owns the singletons, the tree, the object system, a log
// capture and the clock, and puts the server switch back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestTree.h"
#include "GameScopes.h"
#include "GfxDevice.h"
#include "PlatformWindow.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "NetTestSupport.h"
#include "TestServer.h"
#include "WorldMessages.h"
#include "ValueScope.h"
#include "bridge/GameClientBridge.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "options/KGraphicManager.h"
#include "base/KPlayerFace.h"
#include "render/TransitionManager.h"
#include "scene/KViewport.h"

class GameEngineTestBase : public ::testing::Test {
public:
    ~GameEngineTestBase() noexcept override {}

protected:
    void TearDown() override {
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->Destroy();
        CFrameTimer::Release();
    }
    // The login scene and the sample map.
    void WriteLevels() {
        std::string error;
        ASSERT_TRUE(LevelWriter::WriteLoginLevel(m_Tree.Root(), &error)) << error;
        ASSERT_TRUE(LevelWriter::WriteSampleLevel(m_Tree.Root(), &error)) << error;
    }
    // The user configuration with these SYSTEMOPTION keys set.
    void WriteSystemOptions(const std::vector<std::pair<const char*, const char*>>& values) {
        GameTreeWriter::ConfigFile user = ConfigTestTree::SampleConfig("User.ini");
        for (const auto& [key, value] : values) user.Set("SYSTEMOPTION", key, value);
        m_Tree.WriteIni("Game/User.INI", user);
    }
    // One main-loop pass of the given length.
    void Frame(KGamePlayEngine& engine, uint32_t ms = 20) {
        m_Clock.AdvanceMs(ms);
        engine.Process();
    }
    // An offline test start on the sample map ("S000R000", at the spawn
    // position) in an offscreen OpenGL window of the given size: the sample
    // level and the user file are written, the engine starts and builds its
    // window; the caller runs the frames. On a machine without video or
    // OpenGL the test is skipped: callers check IsSkipped() (and
    // HasFatalFailure()) after the call. The window settings and the main
    // engine pointer are put back when the test ends.
    void StartOnScreen(KGamePlayEngine& engine, uint32_t width, uint32_t height, KViewport*& viewport,
                       const char* spawn = "0,0,0") {
        viewport = nullptr;
        if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
        std::string error;
        ASSERT_TRUE(LevelWriter::WriteSampleLevel(m_Tree.Root(), &error)) << error;
        WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "FALSE"}, {"SPAWNPOSITION", spawn}});
        ASSERT_NO_FATAL_FAILURE(InitEngineOnScreen(engine, width, height, viewport));
        if (!viewport) return;  // skipped
        engine.m_strCommandLine = KBasicString(u"S000R000");
        CFrameTimer::Instance()->Init();
    }
    // The engine started on the user file already written, in an offscreen
    // OpenGL window of the given size (the game window's own viewport in
    // `viewport`). Where no OpenGL device can be made the test is skipped
    // and `viewport` stays null. The window settings and the main engine
    // pointer are put back when the test ends.
    void InitEngineOnScreen(KGamePlayEngine& engine, uint32_t width, uint32_t height, KViewport*& viewport) {
        viewport = nullptr;
        m_WindowSettings.emplace(GetGameWindowSettings(), SGameWindowSettings{});
        GetGameWindowSettings().bVisible = false;
        GetGameWindowSettings().systemFactory = []() {
            return Platform::GfxSystem::Create(Platform::GfxBackend::OpenGL);
        };
        m_MainEngine.emplace(g_pKEngine, &engine);
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        KGraphicManager* graphics = KGraphicManager::Instance();
        graphics->m_bWindowed = 1;
        graphics->m_nWidth = int32_t(width);
        graphics->m_nHeight = int32_t(height);
        auto* made = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(made, nullptr);
        if (ConstructWindow(&engine, made) != 0) {
            made->Destroy();
            engine.Destroy();
            Platform::ShutdownVideo();
            GTEST_SKIP() << "no OpenGL device here";
        }
        viewport = made;
    }
    // A camera 150 units above the point (near enough that the pawns under
    // it are loaded, and only loaded bodies meet a mouse ray), looking straight down:
    // the centre of its 640 x 480 screen shows the point. The viewport is made
    // on first use.
    static void PointCameraDown(KViewport*& viewport, float x, float y) {
        if (!viewport) viewport = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        ASSERT_NE(viewport, nullptr);
        viewport->m_rcScreen.nWidth = 640;
        viewport->m_rcScreen.nHeight = 480;
        viewport->m_matProj.SetIdentity();
        KMatrix camera;  // rows: right, up, forward, eye
        camera.m[2][2] = -1.0f;
        camera.m[3][0] = x;
        camera.m[3][1] = y;
        camera.m[3][2] = 150.0f;
        camera.Inverse(viewport->m_matView);
    }
    // A mouse message as the game window hands it over to the input manager.
    static void SendMouseMessage(uint32_t kind, uint32_t button, int32_t x, int32_t y) {
        Platform::WindowMessage message;
        message.message = kind;
        message.wParam = button;
        message.x = x;
        message.y = y;
        CInputManager::Instance()->OnWindowMessage(message);
    }
    // A connected start without login: the engine starts on a user file
    // that asks for the server, the test server listens, the first frame
    // opens the bridge (the spawn state) and the dispatch server is handed
    // over. The server is left running.
    void StartConnected(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        ASSERT_NO_FATAL_FAILURE(ListenAndHandOver(engine, server));
    }
    // After a start that asks for the server: the test server listens on
    // the user file's keys, the first frame opens the bridge (the spawn
    // state) and the dispatch server is handed over.
    void ListenAndHandOver(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        testserver::Config config;
        std::string error;
        ASSERT_TRUE(
            testserver::LoadKeyFile(m_Tree.Path("Game/User.INI").string(), m_Tree.Game().string(), &config, &error))
            << error;
        config.permutation = testserver::ScrambledPermutation();
        server = std::make_unique<testserver::Server>(config);
        ASSERT_TRUE(server->Start());
        CFrameTimer::Instance()->Init();
        Frame(engine);
        ASSERT_EQ(engine.GetState(), GameState_SpawnMainPlayer::Instance()) << m_Log.Dump();
        ASSERT_EQ(engine.m_pBridge->ConnectDispatchServer("127.0.0.1", server->Port(), 11, 22, 33, 44, 55, -66),
                  eConnDispResult_Success);
    }
    // The main player's login record: map `mapId`, server point (x, y).
    static SSPAWNLOGINPLAYERINFO LoginRecord(uint32_t mapId, float x, float y) {
        SSPAWNLOGINPLAYERINFO login;
        login.dwMapID = mapId;
        login.fX = x;
        login.fY = y;
        return login;
    }
    // After StartConnected: the server spawns the main player `id` from
    // `login`, the game plays, and `main` is the main player.
    void SpawnMain(KGamePlayEngine& engine, testserver::Server& server, uint64_t id,
                   const SSPAWNLOGINPLAYERINFO& login, KPlayerBase*& main) {
        main = nullptr;
        Deliver(engine, server, {testserver::SpawnLoginPlayer(id, login)});
        ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        main = KPlayerFace::MainPlayer().Get();
        ASSERT_NE(main, nullptr);
    }
    // The levels written, StartConnected, then SpawnMain: the game plays
    // with the server left running.
    void EnterWith(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server, uint64_t id,
                   const SSPAWNLOGINPLAYERINFO& login, KPlayerBase*& main) {
        main = nullptr;
        WriteLevels();
        ASSERT_NO_FATAL_FAILURE(StartConnected(engine, server));
        ASSERT_NO_FATAL_FAILURE(SpawnMain(engine, *server, id, login, main));
    }
    // EnterWith the main player `id` on `mapId` at world (-150, -150)
    // (record place 106, 106): `main` and `controller` are the main player
    // and its controller.
    void EnterConnected(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server, uint64_t id,
                        uint32_t mapId, KPlayerBase*& main, KMainPlayerController*& controller) {
        controller = nullptr;
        ASSERT_NO_FATAL_FAILURE(EnterWith(engine, server, id, LoginRecord(mapId, 106.0f, 106.0f), main));
        controller = MainPlayerControllerOf(main);
        ASSERT_NE(controller, nullptr);
    }
    // The end of a connected test: the server stops, the camera goes
    // before the engine (which ends the level that holds it).
    static void EndConnected(KGamePlayEngine& engine, testserver::Server& server, KViewport*& camera) {
        server.Stop();
        if (camera) camera->Destroy();
        camera = nullptr;
        engine.Destroy();
    }
    // The world object the server spawned as `id`, or null.
    static KActor* Find(KGamePlayEngine& engine, uint64_t id) {
        KActor* actor = nullptr;
        return engine.m_pBridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) == 1 ? actor : nullptr;
    }
    // Sends the messages and runs one frame once the client holds them all.
    void Deliver(KGamePlayEngine& engine, testserver::Server& server, const std::vector<std::vector<uint8_t>>& messages) {
        CMessageConnection* connection = engine.m_pBridge->GetConnection();
        ASSERT_NE(connection, nullptr);
        const int before = connection->GetRecvCount();
        server.SendMessages(messages);
        ASSERT_TRUE(nettest::WaitFor([&] { return connection->GetRecvCount() >= before + int(messages.size()); }, 10000));
        Frame(engine);
    }
    // The server's spawn message of the main player (main type 7, kind 0):
    // the id 11 22 .. 88, then the 872-byte record with the map id at 48,
    // x and y at 228 and 232 and the yaw at 236.
    static std::vector<uint8_t> MainPlayerSpawnPayload(uint32_t mapId, float x, float y, int32_t yaw) {
        std::vector<uint8_t> payload(8 + 872, 0);
        for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(0x11 * (i + 1));
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) payload[8 + at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        put32(48, mapId);
        uint32_t bits = 0;
        std::memcpy(&bits, &x, 4);
        put32(228, bits);
        std::memcpy(&bits, &y, 4);
        put32(232, bits);
        put32(236, uint32_t(yaw));
        return payload;
    }

    KSingletonScope m_Singletons;
    EngineTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KLogCapture m_Log;
    TestClockScope m_Clock;
    ValueScope<int32_t> m_Connect{g_bConnectToServer, 0};
    std::optional<ValueScope<SGameWindowSettings>> m_WindowSettings;
    std::optional<ValueScope<KEngine*>> m_MainEngine;
};
