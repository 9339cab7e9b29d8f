// The game's engine object: its start-up registrations, its interfaces, the
// transport's shared values it installs from the configuration, the feature
// switches it loads (and the server messages they gate), and one frame that
// drives the transition manager on its wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "EngineTestTree.h"
#include "RecordingSoundInterface.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "core/FrameTimer.h"
#include "bridge/GameClientBridge.h"
#include "GameMessageTestSupport.h"
#include "NetTestSupport.h"
#include "base/SysFunctionManager.h"
#include "render/KBoardTransition.h"
#include "core/KException.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "InputTestSupport.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "options/KOrvansInputMapper.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "ui/KWindowManager.h"
#include "core/ManagerManagerer.h"
#include "MaterialTestSupport.h"
#include "script/ScriptManager.h"
#include "base/StringInfoManager.h"
#include "LoginService.h"
#include "TestServer.h"
#include "render/TransitionManager.h"
#include "TransportSettings.h"
#include "TripleDES.h"
#include "ValueScope.h"
#include "PlatformWindow.h"

namespace {

class KGamePlayEngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (g_KRenderInterface == m_pRenderer) {
            g_KRenderInterface = nullptr;
            delete m_pRenderer;
        }
        if (CTransitionManager::Exists()) CTransitionManager::Instance()->Destroy();
        CFrameTimer::Release();
    }
    EngineTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KLogCapture m_Log;
    TestClockScope m_Clock;
    EngineTestRenderer* m_pRenderer = nullptr;
};

TEST_F(KGamePlayEngineTest, StartUpRegistersScriptsAndTransitionsOnTheirWheels) {
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    CManagerManagerer* registry = CManagerManagerer::Instance();
    // The feature switches: loaded from the tree, on no wheel, and said so.
    EXPECT_EQ(CSysFunctionManager::Instance()->m_nTickType, MANAGER_TICK_NONE);
    ASSERT_NE(CSysFunctionManager::Instance()->m_pFunctionOption, nullptr);
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption->m_nFUNCOPTRINGSIZE, 2);  // as the sample file says
    EXPECT_TRUE(m_Log.Contains(
        u"KGamePlayEngine::InitEngine feature switches loaded from ../Game/FunctionOption.INI (222 keys of [OPTION])"))
        << m_Log.Dump();
    // The system sounds, loaded from the sample table and never ticked.
    EXPECT_EQ(CSystemSoundManager::Instance()->m_nTickType, MANAGER_TICK_NONE);
    KBasicString ok;
    EXPECT_EQ(CSystemSoundManager::Instance()->GetSystemSoundData(54, ok), 0);
    EXPECT_EQ(ok, u"SYSSOUND.CLICK");
    EXPECT_GE(registry->m_vecManagers.Count(), 5);
    EXPECT_EQ(CScriptManager::Instance()->m_nTickType, MANAGER_TICK_100MS);
    EXPECT_EQ(CScriptManager::Instance()->m_dwInterval, 5u);
    EXPECT_EQ(CTransitionManager::Instance()->m_nTickType, MANAGER_TICK_10MS);
    EXPECT_EQ(CTransitionManager::Instance()->m_dwInterval, 1u);

    // Process updates the frame timer; TickAll hands its delta to the wheels,
    // whose 10 ms steps tick the transition manager.
    CFrameTimer::Instance()->Init();
    KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
    board->ShowIn(1.0f, 2, 1);
    m_Clock.AdvanceMs(250);
    engine.Process();
    EXPECT_DOUBLE_EQ(CFrameTimer::Instance()->m_dDeltaTime, 0.25);
    engine.TickAll(CFrameTimer::Instance()->m_dDeltaTime);
    EXPECT_EQ(board->m_byAlpha, 63);  // one tick with the 0.25 s since the manager's start
    m_Clock.AdvanceMs(600);
    engine.Process();
    engine.TickAll(CFrameTimer::Instance()->m_dDeltaTime);
    EXPECT_GT(CScriptManager::Instance()->m_dLastTickTime, 0.0);  // ticked by its wheel
    EXPECT_EQ(board->m_byAlpha, 216);
    engine.Destroy();
}

TEST_F(KGamePlayEngineTest, InterfacesAreStoredAndStarted) {
    KGamePlayEngine engine;
    ResetExceptionHistory();
    EXPECT_THROW(engine.InitRenderInterface(nullptr), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"Init Render Interface Error!! (at :872)"), std::u16string::npos);
    m_pRenderer = new EngineTestRenderer();
    EXPECT_EQ(engine.InitRenderInterface(m_pRenderer), 0);
    EXPECT_EQ(g_KRenderInterface, m_pRenderer);

    KInputInterface* input = new KInputInterface_DX8();
    auto* sound = new RecordingSoundInterface();
    EXPECT_EQ(engine.InitInputInterface(input, 1, 2), 0);
    EXPECT_EQ(engine.InitSoundInterface(sound, 3), 0);
    EXPECT_EQ(g_pKInputInterface, input);
    EXPECT_EQ(g_pKSoundInterface, sound);
    // The audio manager started on it: released first, then the device, the
    // two music channels and the 8 + 32 sound channels, then the thread.
    EXPECT_EQ(sound->m_vecCall.front().name, "Destroy");
    EXPECT_EQ(sound->Count("InitKSoundLib"), 1u);
    EXPECT_EQ(sound->Last("InitMusicChannel").channel, 2);
    EXPECT_EQ(sound->Count("Init3DSoundChannel"), 32u);
    EXPECT_EQ(sound->Count("StartAudioThread"), 1u);
    EXPECT_EQ(KAudioManager::Instance()->m_bDeviceReady, 1);
    EXPECT_EQ(engine.GetScriptManager(), CScriptManager::Instance());
    engine.Destroy();  // releases and deletes all three
    EXPECT_EQ(g_KRenderInterface, nullptr);
    EXPECT_EQ(g_pKInputInterface, nullptr);
    EXPECT_EQ(g_pKSoundInterface, nullptr);
    m_pRenderer = nullptr;
}

TEST_F(KGamePlayEngineTest, TheInputSetUpConnectsTheKeyboardAndInstallsTheGameMapper) {
    KGamePlayEngine engine;
    // An input interface without a device is fatal; one whose keyboard has
    // no window is not.
    ResetExceptionHistory();
    KInputInterface deviceless;
    EXPECT_THROW(engine.InitInputInterface(&deviceless, 0, 0), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"Init Input Interface Error!! (at :920)"), std::u16string::npos);
    ResetExceptionHistory();
    EXPECT_THROW(engine.InitInputInterface(nullptr, 0, 0), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"Init Input Interface Error!!"), std::u16string::npos);
    g_pKInputInterface = nullptr;

    KInputInterface_DX8* input = new KInputInterface_DX8();
    CInputManager* manager = CInputManager::Instance();
    manager->m_KeyboardReceiver.KeyDown(0x1E);
    EXPECT_EQ(engine.InitInputInterface(input, 1, 0), 0);
    EXPECT_EQ(g_pKInputInterface, input);
    EXPECT_EQ(input->m_hInstance, 1u);
    EXPECT_EQ(input->m_bUseKeyboard, 1);
    EXPECT_EQ(input->m_bUseMouse, 1);
    ASSERT_NE(input->m_pKeyboard, nullptr);
    EXPECT_EQ(input->m_pKeyboard->m_pReceiver, &manager->m_KeyboardReceiver);
    EXPECT_EQ(manager->m_KeyboardReceiver.GetKeyState(0x1E), 0) << "every key is put up";
    CInputMapper* mapper = manager->GetInputMapper();
    EXPECT_NE(dynamic_cast<KOrvansInputMapper*>(mapper), nullptr);
    EXPECT_EQ(mapper->m_mapKeyName.Count(), 96u);
    engine.Destroy();  // deletes the interface, the mapper and the input manager
    EXPECT_EQ(g_pKInputInterface, nullptr);
    EXPECT_FALSE(CInputManager::Exists());
}

namespace {
// An input interface that counts its polls and reports A going down at each.
class CPollCountingInput : public KInputInterface {
public:
    void UpdateDevices() override {
        ++m_nPolls;
        if (m_pKeys) m_pKeys->KeyDown(0x1E);
    }
    void SetReceiver(IKeyboardReceiver* keyboard, IMouseReceiver*) override { m_pKeys = keyboard; }
    int m_nPolls = 0;
    IKeyboardReceiver* m_pKeys = nullptr;
};
}  // namespace

TEST_F(KGamePlayEngineTest, EachFramePollsTheKeyboardAndRunsTheInputFrameAndTheWindowFeedsTheMouse) {
    KGamePlayEngine engine;
    CInputManager* manager = CInputManager::Instance();
    CInputTestController controller;
    manager->m_pController = &controller;
    CPollCountingInput input;
    input.SetReceiver(&manager->m_KeyboardReceiver, nullptr);
    g_pKInputInterface = &input;
    engine.TickAll(0.0);
    g_pKInputInterface = nullptr;
    EXPECT_EQ(input.m_nPolls, 1);
    EXPECT_EQ(controller.m_vecLog, (std::vector<std::string>{"Key 30"}));
    engine.TickAll(0.0);  // no interface: no poll and no input frame
    EXPECT_EQ(input.m_nPolls, 1);

    Platform::WindowMessage move;
    move.message = Platform::WindowMsg::MouseMove;
    move.x = 7;
    move.y = 8;
    EXPECT_EQ(GameWindowProc(&engine, nullptr, move), 0);
    EXPECT_EQ(manager->m_MouseReceiver.m_ptPos.x, 7);
    EXPECT_EQ(manager->m_MouseReceiver.GetEventCount(), 1);
    manager->m_pController = nullptr;
    manager->ResetReceiver();
}

TEST_F(KGamePlayEngineTest, StartUpInstallsTheTransportValuesTheLocalTestServerReadsFromTheSameTree) {
    InstallTransportSettings(STransportSettings{});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"no transport settings")) << m_Log.Dump();

    // The test server takes its values from the tree's own configuration.
    testserver::Config server;
    std::string error;
    ASSERT_TRUE(testserver::LoadKeyFile(m_Tree.Path("Game/User.INI").string(), m_Tree.Game().string(), &server, &error))
        << error;
    EXPECT_TRUE(TransportScrambleTable == server.table);
    EXPECT_NE(TransportScrambleTable, (std::array<uint32_t, TRANSPORT_SCRAMBLE_TABLE_SIZE>{}));
    TripleDESContext* dispatch = GetDispatchDESContext();
    ASSERT_NE(dispatch, nullptr);
    const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t ours[8] = {};
    ASSERT_EQ(TripleDESEncryptBlock(dispatch, block, ours), 1);
    const std::vector<uint8_t> theirs = testserver::Server::EncipherPermutation(server.dispatchKeys, block, 8);
    ASSERT_EQ(theirs.size(), 8u);
    EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), ours));
    EXPECT_NE(GetLoginDESContext(), nullptr);
    // The login service deciphers with the same LOGINDESKEY.
    uint8_t login[8] = {};
    ASSERT_EQ(TripleDESEncryptBlock(GetLoginDESContext(), block, login), 1);
    const std::vector<uint8_t> loginTheirs = testserver::LoginService::Encipher(server.loginKeys, block, 8);
    ASSERT_EQ(loginTheirs.size(), 8u);
    EXPECT_TRUE(std::equal(loginTheirs.begin(), loginTheirs.end(), login));
    // The engine's login client starts at the configured game server.
    EXPECT_STREQ(engine.m_LoginClient.m_szServerAddr, "127.0.0.1");
    engine.Destroy();
}

TEST_F(KGamePlayEngineTest, AFeatureSwitchesFileThatBreaksARuleIsCountedAndTheStartGoesOn) {
    GameTreeWriter::ConfigFile options = ConfigTestTree::SampleConfig("FunctionOption.ini");
    ASSERT_TRUE(options.Remove("OPTION", "MAXPLAYERLEV"));
    m_Tree.WriteIni("Game/FunctionOption.INI", options);
    KGamePlayEngine engine;
    EXPECT_EQ(engine.InitEngine(nullptr), -1);
    EXPECT_TRUE(m_Log.Contains(u"CFunctionOption::Init GetFunctionValue_Int[OPTION][MAXPLAYERLEV] error!"))
        << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"CSysFunctionManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!")) << m_Log.Dump();
    // Later managers still started; the summary counts the failures: the
    // switches, and the mail manager, which needs ENABLENEWMAILUI (off
    // without a switches record).
    EXPECT_EQ(CTransitionManager::Instance()->m_nTickType, MANAGER_TICK_10MS);
    EXPECT_TRUE(m_Log.Contains(u"CMailManager::Init Protocol_Mail #define MAXMAILTITLELEN != 32 error!")) << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"遊戲資料載入異常, 異常數量[2], 請檢查Log!!!")) << m_Log.Dump();
    EXPECT_EQ(engine.m_nStartUpFailures, 2);
    engine.Destroy();
    if (CSysFunctionManager::Exists()) CSysFunctionManager::Instance()->Destroy();  // never registered
}

// A gated server message sent by the local test server after a real start:
// the switch read from the tree's FunctionOption.INI decides whether its
// receiver is called.
int g_nGatedCalls = 0;
int CountGatedCountryWar(uint8_t, CMessageReader&) {
    ++g_nGatedCalls;
    return 0;
}

class KGamePlayEngineGateTest : public KGamePlayEngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KGamePlayEngineGateTest, TheLoadedSwitchGatesCountryWarMessagesFromTheTestServer) {
    const bool on = GetParam();
    // Country war and domestic affairs are switched together (a rule of the file).
    GameTreeWriter::ConfigFile options = ConfigTestTree::SampleConfig("FunctionOption.ini");
    options.Set("OPTION", "ENABLECOUNTRYWAR", on ? "1" : "0");
    options.Set("OPTION", "ENABLEDOMESTICAFFAIRS", on ? "1" : "0");
    m_Tree.WriteIni("Game/FunctionOption.INI", options);
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    ASSERT_NE(CSysFunctionManager::Instance()->m_pFunctionOption, nullptr);
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption->m_bENABLECOUNTRYWAR, on ? 1 : 0);

    testserver::Config config;
    std::string error;
    ASSERT_TRUE(testserver::LoadKeyFile(m_Tree.Path("Game/User.INI").string(), m_Tree.Game().string(), &config, &error))
        << error;
    config.permutation = testserver::ScrambledPermutation();
    testserver::Server server(config);
    ASSERT_TRUE(server.Start());
    {
        ScopedGameMessageReceiver countryWar(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand",
                                             &CountGatedCountryWar);
        GameClientBridge bridge;
        ASSERT_EQ(bridge.Open(), 1);
        ASSERT_EQ(bridge.ConnectDispatchServer("127.0.0.1", server.Port(), 11, 22, 33, 44, 55, -66),
                  eConnDispResult_Success);
        const int before = bridge.GetConnection()->GetRecvCount();
        server.SendMessages({nettest::GameMessage(9, eMainFuncType_CountryWar, 1, {1}),
                             nettest::GameMessage(9, eMainFuncType_CountryWar, 2, {2})});
        ASSERT_TRUE(nettest::WaitFor([&] { return bridge.GetConnection()->GetRecvCount() >= before + 2; }, 10000));
        g_nGatedCalls = 0;
        EXPECT_EQ(bridge.Process(), 1);
        EXPECT_EQ(g_nGatedCalls, on ? 2 : 0);
        ASSERT_NE(bridge.GetConnection(), nullptr);  // a gated-off message is dropped, not a fault
        EXPECT_EQ(bridge.GetConnection()->GetRecvCount(), 0);
    }
    server.Stop();
    engine.Destroy();
}

INSTANTIATE_TEST_SUITE_P(SwitchOnAndOff, KGamePlayEngineGateTest, ::testing::Bool());

TEST_F(KGamePlayEngineTest, WithoutTransportSettingsStartUpGoesOnWithAWarning) {
    GameTreeWriter::ConfigFile user = ConfigTestTree::SampleConfig("User.ini");
    ASSERT_TRUE(user.Remove("NETWORK", "LOGINDESKEY"));
    m_Tree.WriteIni("Game/User.INI", user);
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"[NETWORK][LOGINDESKEY] missing")) << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"KGamePlayEngine::InitEngine no transport settings in [NETWORK]")) << m_Log.Dump();
    EXPECT_EQ(CTransitionManager::Instance()->m_nTickType, MANAGER_TICK_10MS);  // the rest of start-up ran
    engine.Destroy();
}

// A user configuration cut or damaged in its [NETWORK] lines: the key's
// own line says what is wrong, and the start-up's warning names the
// configuration's files, so the player's later failed login can be traced
// to them.
TEST_F(KGamePlayEngineTest, DamagedTransportSettingsNameTheKeyAndTheConfigurationFiles) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;  // null: the line is gone
        const char16_t* keyLine;
    };
    const Case cases[] = {
        {"dispatch keys gone", "DISPATCHDESKEY", nullptr, u"[NETWORK][DISPATCHDESKEY] missing or not 48 hex digits"},
        {"dispatch keys cut", "DISPATCHDESKEY", "0123456789abcdef0123456789abcdef0123456789abcde",
         u"[NETWORK][DISPATCHDESKEY] missing or not 48 hex digits"},
        {"login keys garbled", "LOGINDESKEY", "0123456789abcdef0123456789abcdef0123456789abcdeX",
         u"[NETWORK][LOGINDESKEY] missing or not 48 hex digits"},
        {"scramble table named outside the tree", "TRANSPORTSCRAMBLETABLE", "../../x.dat",
         u"[NETWORK][TRANSPORTSCRAMBLETABLE] file ../../x.dat missing or not 8192 bytes"},
        {"scramble table the tree lacks", "TRANSPORTSCRAMBLETABLE", "../Game/NoSuchTable.dat",
         u"[NETWORK][TRANSPORTSCRAMBLETABLE] file ../Game/NoSuchTable.dat missing or not 8192 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTreeWriter::ConfigFile user = ConfigTestTree::SampleConfig("User.ini");
        if (c.value)
            user.Set("NETWORK", c.key, c.value);
        else
            ASSERT_TRUE(user.Remove("NETWORK", c.key));
        m_Tree.WriteIni("Game/User.INI", user);
        m_Log.Clear();
        KGamePlayEngine engine;
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        EXPECT_TRUE(m_Log.Contains(c.keyLine)) << m_Log.Dump();
        EXPECT_EQ(m_Log.Count(u"KGamePlayEngine::InitEngine no transport settings in [NETWORK] of the system "
                              u"configuration (../Game/System.INI, ../Game/User.INI): server connections will fail\n"),
                  1u)
            << m_Log.Dump();
        engine.Destroy();
    }
}

}  // namespace

namespace {

TEST(StringInfoMarkersTest, UnconfirmedMarkersCountAsNotTranslated) {
    KGamePlayEngine engine;
    {
        ValueScope<KEngine*> mainEngine(g_pKEngine, &engine);
        EXPECT_TRUE(CStringInfoManager::IsUnconfirmedTranslation(KBasicString(u"(未確認)")));
        EXPECT_TRUE(CStringInfoManager::IsUnconfirmedTranslation(KBasicString(u"(未确认)")));
        EXPECT_FALSE(CStringInfoManager::IsUnconfirmedTranslation(KBasicString(u"(未確認) ")));
        EXPECT_FALSE(CStringInfoManager::IsUnconfirmedTranslation(KBasicString(u"Sword")));
    }
    ValueScope<KEngine*> noEngine(g_pKEngine, nullptr);
    EXPECT_TRUE(CStringInfoManager::IsUnconfirmedTranslation(KBasicString(u"(未确认)")));
}

}  // namespace
