// The game engine's start on the sample tree: its data managers in their
// start order (failures counted, never stopping), the game states from the
// start through spawning and play to logout and shutdown, the temporary
// level of a scripted scene, and the launcher's command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "EngineTestTree.h"
#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "NetTestSupport.h"
#include "TestServer.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "ValueScope.h"
#include "activity/ActivityManager.h"
#include "activity/SignManager.h"
#include "chat/ChatRoomManager.h"
#include "core/FrameTimer.h"
#include "core/ManagerManagerer.h"
#include "engine/GameManagerStartOrder.h"
#include "engine/GameStates.h"
#include "engine/KOrvanSystemDlg.h"
#include "pawn/PlayerPawnState.h"
#include "script/KOrvanMovieDlg.h"
#include "options/KInterfaceConfig.h"
#include "options/KKbSetConfig.h"
#include "maps/KOrvanMapDlg.h"
#include "options/KOrvansInputMapper.h"
#include "files/EngineManagers.h"
#include "engine/GameWindow.h"
#include "render/KD3DInterface.h"
#include "scene/KViewport.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "login/LoginManager.h"
#include "missions/MissionManager.h"
#include "options/KGraphicManager.h"
#include "pawn/KOrvansController.h"
#include "tutorial/KTutorialPlayer.h"
#include "pvp/PVPManager.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "input/InputManager.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "team/TeamSignManager.h"
#include "pawn/KPlayerController.h"
#include "tutorial/TutorialManager.h"
#include "pawn/KGhostManager.h"
#include "world/MapManager.h"

namespace {

class GameStatesTest : public GameEngineTestBase {
protected:
    // The feature switches file with these switches set.
    void WriteSwitches(const std::vector<std::pair<const char*, const char*>>& values) {
        GameTreeWriter::ConfigFile options = ConfigTestTree::SampleConfig("FunctionOption.ini");
        for (const auto& [key, value] : values) options.Set("OPTION", key, value);
        m_Tree.WriteIni("Game/FunctionOption.INI", options);
    }
};

// The position of a manager in the registry, or -1.
int32_t RegistryIndex(CManagerBase* manager) { return CManagerManagerer::Instance()->FindManager(manager); }

TEST_F(GameStatesTest, TheDataManagersStartInTheirOrderWithTheirTicksAfterTheEngineLayer) {
    WriteSwitches({{"ENABLESIGN", "0"}, {"ENABLESHRINKACTIVITYBTN", "1"}});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    EXPECT_EQ(engine.GetState(), GameState_Start::Instance());
    EXPECT_NE(engine.m_pBridge, nullptr);
    EXPECT_NE(engine.m_pGameInfoManager, nullptr);

    // Right after the engine layer's last manager, every row whose switch is
    // on, in order.
    int32_t next = RegistryIndex(CTipManager::Instance()) + 1;
    ASSERT_GT(next, 0);
    for (const SManagerStartRow& row : GameManagerStartOrder()) {
        SCOPED_TRACE(std::string(row.pszClass, row.pszClass + std::char_traits<char16_t>::length(row.pszClass)));
        if (!ManagerRowGateOpen(row)) {
            EXPECT_FALSE(row.exists()) << "a switched-off manager is not even created";
            continue;
        }
        EXPECT_EQ(RegistryIndex(row.instance()), next);
        const bool timed = row.nTickGate < 0 || CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(row.nTickGate);
        EXPECT_EQ(row.instance()->m_nTickType, timed ? row.nTickType : MANAGER_TICK_NONE);
        if (timed && row.nTickType != MANAGER_TICK_NONE) {
            EXPECT_EQ(row.instance()->m_dwInterval, row.dwInterval);
        }
        std::u16string line = u"AddAndInitManager Index[";
        for (char c : std::to_string(next)) line += char16_t(c);
        EXPECT_TRUE(m_Log.Contains(line + u"]")) << "its registration line";
        ++next;
    }
    EXPECT_EQ(next, CManagerManagerer::Instance()->m_vecManagers.Count());
    EXPECT_FALSE(CSignManager::Exists());
    EXPECT_EQ(CActivityManager::Instance()->m_nTickType, MANAGER_TICK_1S);
    EXPECT_EQ(CActivityManager::Instance()->m_dwInterval, 4u);
    EXPECT_EQ(KGraphicManager::Instance()->m_nTickType, MANAGER_TICK_NONE);
    EXPECT_EQ(RegistryIndex(KGraphicManager::Instance()), RegistryIndex(CTipManager::Instance()) + 1);
    // Shutdown destroys them in reverse order: the last registered first.
    engine.Destroy();
    EXPECT_FALSE(KGraphicManager::Exists());  // its Destroy deletes it
}

TEST_F(GameStatesTest, AManagerThatFailsDoesNotStopTheOthersAndTheSummaryCountsAll) {
    KGamePlayEngine engine;
    // Registering a manager twice is refused: two of the table's managers
    // are registered already when the start-up reaches them.
    ASSERT_EQ(CManagerManagerer::Instance()->AddAndInitManager(CTeamSignManager::Instance(), 0, MANAGER_TICK_NONE, 0), 0);
    ASSERT_EQ(CManagerManagerer::Instance()->AddAndInitManager(CChatRoomManager::Instance(), 0, MANAGER_TICK_NONE, 0), 0);
    EXPECT_EQ(engine.InitEngine(nullptr), -1);
    EXPECT_TRUE(m_Log.Contains(u"CTeamSignManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n")) << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"CChatRoomManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n")) << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"遊戲資料載入異常, 異常數量[2], 請檢查Log!!!\n")) << m_Log.Dump();
    EXPECT_EQ(engine.m_nStartUpFailures, 2);
    EXPECT_EQ(engine.m_bStartUpFailed, 1);
    EXPECT_EQ(engine.GetState(), nullptr);
    // The managers after the failing ones were still registered, the last too.
    EXPECT_GT(RegistryIndex(CPVPManager::Instance()), RegistryIndex(CMapManager::Instance()));
    EXPECT_EQ(RegistryIndex(CPVPManager::Instance()), CManagerManagerer::Instance()->m_vecManagers.Count() - 1);
    engine.Destroy();
}

TEST_F(GameStatesTest, TheStartStateGoesToLoginOrSpawnOrShutdown) {
    WriteLevels();
    struct Case {
        const char* name;
        const char* login;
        const char* connect;
        bool bridge;
        const char* expected;
        const char16_t* line;
    } const cases[] = {
        {"LOGIN TRUE, offline", "TRUE", "FALSE", true, "login", nullptr},
        {"no login, no server", "FALSE", "FALSE", true, "spawn", nullptr},
        {"no login, server on, the bridge opens", "FALSE", "TRUE", true, "spawn", nullptr},
        {"no login, server on, no bridge", "FALSE", "TRUE", false, "shutdown", u"NetworkBridge open error !!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSystemOptions({{"LOGIN", c.login}, {"CONNECTTOSERVER", c.connect}});
        KGamePlayEngine engine;
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        if (!c.bridge) {
            // The controllers' bridge must not outlive the bridge it names
            // (the next test's pawns would unbind from freed memory).
            if (KOrvansController::s_pBridge == engine.m_pBridge) KOrvansController::s_pBridge = nullptr;
            delete engine.m_pBridge;
            engine.m_pBridge = nullptr;
        }
        KLogCapture log;
        CFrameTimer::Instance()->Init();
        Frame(engine, 20);
        GameStateBase* expected = std::string(c.expected) == "login"   ? static_cast<GameStateBase*>(GameState_Login::Instance())
                                  : std::string(c.expected) == "spawn" ? static_cast<GameStateBase*>(GameState_SpawnMainPlayer::Instance())
                                                                       : GameState_Shutdown::Instance();
        EXPECT_EQ(engine.GetState(), expected) << log.Dump();
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        }
        if (expected == GameState_Login::Instance()) {
            ASSERT_NE(engine.GetActiveKLevel(), nullptr);
            EXPECT_EQ(engine.GetActiveKLevel()->m_strLevelName, u"S053R000");
            EXPECT_EQ(KOrvansWindowManager::Instance()->GetLayoutType(), eWindowState_Login);
            EXPECT_EQ(CLoginManager::Instance()->m_pCurLoginState, CLoginIDPwd::Instance());
            EXPECT_EQ(engine.m_nLevelFileWord, 1);
        }
        engine.Destroy();
    }
}

// Player kind 4, the tutorial player: only while ENABLETUTORIAL is on, then
// a tutorial player driven by the tutorial's controller, which becomes the
// input manager's controller; the main player stays as it was.
TEST_F(GameStatesTest, TheTutorialPlayerSpawnsOnlyWithTheTutorialSwitchedOn) {
    WriteLevels();
    for (const char* tutorial : {"0", "1"}) {
        SCOPED_TRACE(tutorial);
        WriteSwitches({{"ENABLETUTORIAL", tutorial}});
        KGamePlayEngine engine;
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        KBasicString map(u"S000R000");
        ASSERT_EQ(engine.LoadLevel(map, nullptr, 1, 1), 0) << m_Log.Dump();
        KControllerBase* before = CInputManager::Instance()->m_pController;
        KPlayerBase* pawn = engine.SpawnKPlayer(nullptr, KVector3{0.0f, 0.0f, 2000.0f}, KBasicString(),
                                                KGamePlayEngine::kPlayerKindTutorial, KRotation{});
        if (std::string(tutorial) == "0") {
            EXPECT_EQ(pawn, nullptr);
            EXPECT_EQ(CInputManager::Instance()->m_pController, before);
        } else {
            ASSERT_NE(pawn, nullptr);
            EXPECT_TRUE(pawn->IsKindOf(KRUNTIME_CLASS(KTutorialPlayer)));
            EXPECT_NE(dynamic_cast<KTutorialManagerController*>(CInputManager::Instance()->m_pController), nullptr);
            EXPECT_NE(KPlayerBase::s_pMainPlayer, pawn);
            EXPECT_FLOAT_EQ(pawn->m_Pos.z, 2100.0f);
        }
        engine.Destroy();
    }
}

TEST_F(GameStatesTest, ATestStartSpawnsTheMainPlayerAboveItsPositionAndPlays) {
    WriteLevels();
    struct Case {
        const char* position;  // null: no key
        float x, y, z;
        bool logged;
    } const cases[] = {
        {"10,-20,300", 10.0f, -20.0f, 400.0f, false},
        {nullptr, 0.0f, 0.0f, 2100.0f, false},
        {"5", 0.0f, 0.0f, 2100.0f, true},  // not three numbers: the default, with a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position ? c.position : "(none)");
        GameTreeWriter::ConfigFile user = ConfigTestTree::SampleConfig("User.ini");
        user.Set("SYSTEMOPTION", "LOGIN", "FALSE");
        user.Set("SYSTEMOPTION", "CONNECTTOSERVER", "FALSE");
        if (c.position)
            user.Set("SYSTEMOPTION", "SPAWNPOSITION", c.position);
        else
            user.Remove("SYSTEMOPTION", "SPAWNPOSITION");
        m_Tree.WriteIni("Game/User.INI", user);
        KGamePlayEngine engine;
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        engine.m_strCommandLine = KBasicString(u"S000R000");
        KLogCapture log;
        CFrameTimer::Instance()->Init();
        Frame(engine, 20);  // start -> spawn
        Frame(engine, 20);  // spawn -> playing
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << log.Dump();
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(engine.GetMainPlayer(), player);
        EXPECT_EQ(player->m_bMainPlayer, 1);
        EXPECT_FLOAT_EQ(player->m_Pos.x, c.x);
        EXPECT_FLOAT_EQ(player->m_Pos.y, c.y);
        EXPECT_FLOAT_EQ(player->m_Pos.z, c.z);
        EXPECT_NE(player->GetController(), nullptr);
        EXPECT_EQ(CInputManager::Instance()->m_pController, player->GetController());
        ASSERT_NE(engine.GetActiveKLevel(), nullptr);
        EXPECT_EQ(engine.GetActiveKLevel()->m_strLevelName, u"S000R000");
        // The map table's level distance of S000R000 (4000) gives the
        // level's distance range.
        EXPECT_EQ(engine.GetActiveKLevel()->m_nActorViewDistMin, 250);
        EXPECT_EQ(engine.GetActiveKLevel()->m_nActorViewDistMax, 2000);
        EXPECT_EQ(KGhostManager::Instance()->m_strLoadedMap, u"S000R000");
        EXPECT_EQ(KOrvansWindowManager::Instance()->GetLayoutType(), eWindowState_Main);
        EXPECT_EQ(log.Contains(u"SPAWNPOSITION \"5\" is not three numbers"), c.logged) << log.Dump();
        // The entering board ends as a warp's, handing the world to the player.
        KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_pEndCallBackData, reinterpret_cast<uintptr_t>(player));
        EXPECT_TRUE(board->m_pfnEndCallBack == &KPlayerBase::OnWarpEndCallBack);
        // A frame of play runs offline without a link to lose.
        Frame(engine, 20);
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());
        engine.Destroy();
        EXPECT_EQ(KPlayerBase::s_pMainPlayer, nullptr);
    }
}

// The loading board (with its tip) and its small icon, faded in for a
// screen change, fade out over 2 s once the change has ended: entering the
// map (the character screen's Enter left them in) and coming back from a
// logout to the world list (the login state faded them in). The fade runs
// in the top-level render of the drawn frames.
TEST_F(GameStatesTest, TheLoadingBoardAndItsIconFadeOutOnceTheMapOrTheWorldListIsIn) {
    WriteLevels();
    enum class Road { EnterTheMap, BackFromALogout };
    struct Case {
        const char* what;
        Road road;
    } const cases[] = {
        {"entering the map", Road::EnterTheMap},
        {"back from a logout to the world list", Road::BackFromALogout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "FALSE"}});
        KGamePlayEngine engine;
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        engine.m_strCommandLine = KBasicString(u"S000R000");
        CFrameTimer::Instance()->Init();
        CTransitionManager* transitions = CTransitionManager::Instance();
        SMapData plainMap;
        auto drawnFrame = [&](uint32_t ms) {
            Frame(engine, ms);
            transitions->TopLevelRender(nullptr);
        };
        if (c.road == Road::EnterTheMap) {
            // As the character screen's Enter leaves them: fully in, kept.
            KBoardTransition* loading = transitions->GetDefaultBoardTransition(1, 0);
            CStringInfoManager::Instance()->AddLoadingTipToBoard(loading);
            loading->ShowIn(1.0f, 2, 0);
            KBoardTransition* icon = transitions->GetDefaultBoardTransition(1, 1);
            icon->SetRect(944, 688, 60, 60);
            icon->ShowIn(1.0f, 2, 0);
            for (int i = 0; i < 4; ++i) transitions->Tick(0.5, 0);
            CGuildManager::Instance()->m_dwHostIdLow = 5;
            Frame(engine, 20);  // start -> spawn
            Frame(engine, 20);  // spawn -> playing
            ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
            // A test start has no map record: the player stands in a plain map.
            KPlayerBase::s_pMainPlayer->m_pNowMapData = &plainMap;
        } else {
            // The window's layout names the loading picture of its size.
            KWindowManager::Instance()->AdjustAllLayout(nullptr);
            GameState_Login::Instance()->m_bReturningFromLogout = 1;
            engine.ChangeState(GameState_Login::Instance());
            ASSERT_EQ(CLoginManager::Instance()->m_pCurLoginState, CLoginVWorld::Instance()) << m_Log.Dump();
        }
        KBoardTransition* loading = transitions->GetDefaultBoardTransition(0, 0);
        KBoardTransition* icon = transitions->GetDefaultBoardTransition(0, 1);
        ASSERT_NE(loading, icon);
        EXPECT_GT(loading->m_vecText.Count(), 0) << "the loading tip";
        EXPECT_TRUE(icon->m_bUseRect);
        // The first drawn frame starts the fade: half-way after 1 s, both
        // still drawn.
        drawnFrame(20);
        for (int i = 0; i < 10; ++i) drawnFrame(100);
        ASSERT_EQ(transitions->IsTransitionExist(loading), 1);
        ASSERT_EQ(transitions->IsTransitionExist(icon), 1);
        EXPECT_NEAR(loading->m_byAlpha, 128, 16);
        EXPECT_NEAR(icon->m_byAlpha, 128, 16);
        // Gone after the 2 s, from the map or the world list.
        for (int i = 0; i < 12; ++i) drawnFrame(100);
        EXPECT_EQ(transitions->IsTransitionExist(loading), 0);
        EXPECT_EQ(transitions->IsTransitionExist(icon), 0);
        if (c.road == Road::EnterTheMap) {
            // The board's end handed the world to the player: the guild's
            // last territory host is left behind.
            EXPECT_EQ(CGuildManager::Instance()->m_dwHostIdLow, 0u);
            EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());
            KPlayerBase::s_pMainPlayer->m_pNowMapData = nullptr;
        } else {
            EXPECT_EQ(CLoginManager::Instance()->m_pCurLoginState, CLoginVWorld::Instance());
        }
        engine.Destroy();
    }
}

TEST_F(GameStatesTest, WithTheServerTheMainPlayerComesFromItsSpawnMessage) {
    WriteLevels();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));  // the login flow's part: the dispatch server's hand-over
    testserver::Server& server = *started;
    const int before = engine.m_pBridge->GetConnection()->GetRecvCount();
    server.SendMessages({nettest::GameMessage(9, eMainFuncType_Spawn, 0, MainPlayerSpawnPayload(0, 272.0f, 224.0f, 4096))});
    ASSERT_TRUE(nettest::WaitFor([&] { return engine.m_pBridge->GetConnection()->GetRecvCount() > before; }, 10000));
    Frame(engine, 20);  // spawn -> playing
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->m_Pos.x, 16.0f);
    EXPECT_FLOAT_EQ(player->m_Pos.y, -32.0f);
    // Spawned 100 above its point, then dropped onto the ground.
    KVector3 ground = player->m_Pos;
    ASSERT_EQ(engine.GetActiveKLevel()->GetCollisionMapZValue(ground), 1);
    EXPECT_FLOAT_EQ(player->m_Pos.z, ground.z);
    EXPECT_EQ(player->PawnState().m_bMainPlayerDataReady, 1);
    ASSERT_NE(engine.GetActiveKLevel(), nullptr);
    EXPECT_EQ(engine.GetActiveKLevel()->m_strLevelName, u"S000R000");
    // Entering the world: the movie dialog's black board over it, the dialog
    // locked, until a movie fades it out.
    auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(movie->m_pBlackBoard, nullptr);
    ASSERT_NE(KWindowManager::Instance()->GetCurrentLayout(), nullptr);
    EXPECT_EQ(KWindowManager::Instance()->GetCurrentLayout()->GetLockDialog(), movie);
    KActor* bound = nullptr;
    EXPECT_EQ(engine.m_pBridge->FindKActor(0x44332211u, 0x88776655u, &bound), 1);
    EXPECT_EQ(bound, player);
    // A frame of play dispatches what arrives; the link is alive.
    Frame(engine, 20);
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());
    // The player was set up: the server heard 73/1.
    engine.m_pBridge->FlushMessage();
    auto heard731 = [&] {
        for (const testserver::Message& m : server.Received())
            if (m.mainType() == eMainFuncType_System && m.subCommand() == 1) return true;
        return false;
    };
    EXPECT_TRUE(nettest::WaitFor(heard731, 10000));

    // A scripted scene's temporary level: the server receives only 1/41.
    auto send = [&](uint8_t main, uint8_t sub) {
        CMessageWriter message;
        WriteProtoHeader(message, eDestServerType_Game, main, sub);
        message.WriteU32(7);
        engine.m_pBridge->Send(message, true);
    };
    server.ClearReceived();
    engine.GoToTempLevel(KBasicString(u"S053R000"));
    send(5, 3);
    send(1, 41);
    send(1, 40);
    ASSERT_TRUE(server.WaitForMessages(1, 10000));
    engine.BackFromTempLevel();
    send(5, 4);  // after the scene everything goes out again
    ASSERT_TRUE(server.WaitForMessages(2, 10000));
    std::vector<std::pair<int, int>> received;
    for (const testserver::Message& m : server.Received()) received.emplace_back(m.mainType(), m.subCommand());
    EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{1, 41}, {5, 4}}));
    server.Stop();
    engine.Destroy();
}

// With the tutorial on, the main player's spawn enters the tutorial only for
// a character the selection let in (the may-start flag) whose tutorial state
// (record byte 211) is 0; the tutorial manager gets the pawn.
TEST_F(GameStatesTest, TheMainPlayersSpawnEntersTheTutorialOnlyWhenItIsDue) {
    WriteLevels();
    WriteSwitches({{"ENABLETUTORIAL", "1"}});
    struct Case {
        int32_t mayStart;
        uint8_t tutorialState;
        bool tutorial;
    } const cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "may start " << c.mayStart << ", state " << int(c.tutorialState));
        KGamePlayEngine engine;
        std::unique_ptr<testserver::Server> started;
        ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
        testserver::Server& server = *started;
        CTutorialManager::Instance()->m_bCanStartTutorial = c.mayStart;
        std::vector<uint8_t> payload = MainPlayerSpawnPayload(0, 16.0f, -32.0f, 0);
        payload[8 + 211] = c.tutorialState;
        Deliver(engine, server, {nettest::GameMessage(9, eMainFuncType_Spawn, 0, payload)});
        ASSERT_NE(KPlayerBase::s_pMainPlayer, nullptr);
        if (c.tutorial) {
            EXPECT_EQ(engine.GetState(), GameState_Tutorial::Instance()) << m_Log.Dump();
            EXPECT_EQ(CTutorialManager::Instance()->GetPlayer(), KPlayerBase::s_pMainPlayer);
            EXPECT_EQ(g_bConnectToServer, 0);  // offline while the tutorial runs
            // The state machine starts with the new-character movie, the
            // player standing in its talk state.
            EXPECT_EQ(CTutorialManager::Instance()->GetCurrentState(), CTutorialNewCreateMovie::Instance());
            ASSERT_NE(KPlayerBase::s_pMainPlayer->GetPlayerController(), nullptr);
            EXPECT_EQ(KPlayerBase::s_pMainPlayer->GetPlayerController()->GetCurrentStateID(), EPS_Talk);
            // The tutorial layout's minimap marks the player as the own player.
            auto* minimap = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind);
            ASSERT_NE(minimap, nullptr) << m_Log.Dump();
            const SPAWNICON2* mark = minimap->FindPawnIcon(KPlayerBase::s_pMainPlayer->GetObjectID());
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->eIconType, 32);
        } else {
            EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        }
        EXPECT_EQ(CTutorialManager::Instance()->m_bCanStartTutorial, 0);
        CTutorialManager::Instance()->SetPlayer(nullptr);
        server.Stop();
        engine.Destroy();
        g_bConnectToServer = 0;
    }
}

TEST_F(GameStatesTest, ASpawnWaitWithoutAConnectionShutsDown) {
    WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    KPlayerBase* pawn = nullptr;
    EXPECT_EQ(engine.m_pBridge->ProcessSpawnKPlayer(&pawn), -1);  // no game connection
    CFrameTimer::Instance()->Init();
    Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_SpawnMainPlayer::Instance());
    Frame(engine, 20);
    EXPECT_EQ(engine.GetState(), GameState_Shutdown::Instance());
    EXPECT_TRUE(m_Log.Contains(u"......Spawnning kplayer failed!!! Spawnning kplayer failed!!!\n")) << m_Log.Dump();
    engine.Destroy();
}

TEST_F(GameStatesTest, AHeadlessTestStartDrawsTheMapItSpawnedOn) {
    WriteLevels();
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, 64, 48, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    // A camera blend of the character screens (3 s) still running at the
    // spawn does not carry into the world.
    ASSERT_NE(g_pActiveViewport, nullptr);
    g_pActiveViewport->MoveBlend(KVector3{5000.0f, 5000.0f, 5000.0f}, KRotation{}, 3.0f);
    for (int i = 0; i < 4; ++i) Frame(engine, 20);  // start, spawn, then frames of play
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    ASSERT_NE(g_pActiveViewport, nullptr);
    EXPECT_FALSE(g_pActiveViewport->IsBlending());
    // The entering board fades out over the map in 2 s.
    for (int i = 0; i < 22; ++i) Frame(engine, 100);
    auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
    ASSERT_EQ(pixels.size(), size_t(64) * 48);
    // The map, its sky and its terrain, not the cleared screen: several
    // colours, and most pixels not the clear colour.
    std::set<uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), 2u);
    size_t black = 0;
    for (uint32_t p : pixels) black += (p & 0x00FFFFFFu) == 0 ? 1 : 0;
    EXPECT_LT(black, pixels.size() / 2);
    // The debug overlay's count of the last frame: the map's static meshes
    // drew triangles.
    EXPECT_GT(g_EngineStats.m_nStaticMeshTriangleCount, 0);
    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

TEST_F(GameStatesTest, OnAFixedStepACameraGlideEndsWhereTheFrameCountPutsItWhateverTheWallClock) {
    // A scripted run steps 33 ms of game time a pass. The character screen's
    // glide (2.5 s) is played twice from the same place for the same count of
    // passes: once at 33 ms of wall clock a pass, once on a machine so busy
    // that a pass takes 2 s. The camera stands at the same place after each,
    // half-way and once the glide has ended (the map's camera then follows
    // the player again).
    WriteLevels();
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, 64, 48, viewport);
    if (IsSkipped() || HasFatalFailure()) return;
    CFrameTimer::Instance()->SetFixedStep(33);
    for (int i = 0; i < 4; ++i) Frame(engine, 20);  // start, spawn, then frames of play
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    ASSERT_NE(g_pActiveViewport, nullptr);
    KViewport* camera = g_pActiveViewport;
    camera->StopMoveBlend();
    const KVector3 from = camera->m_Pos;
    const KRotation turned = camera->m_Rot;
    const KVector3 to{from.x + 40.0f, from.y - 30.0f, from.z + 12.0f};
    auto glide = [&](uint32_t wallMs, int passes) {
        camera->StopMoveBlend();
        camera->m_Pos = from;
        camera->m_Rot = turned;
        camera->MoveBlend(to, KRotation{turned.roll, turned.pitch + 1024, turned.yaw - 2400}, 2.5f);
        for (int i = 0; i < passes; ++i) Frame(engine, wallMs);
        return std::make_pair(camera->m_Pos, camera->IsBlending());
    };
    struct Case {
        int passes;
        bool gliding;  // still under way after that many passes of 33 ms
    } const cases[] = {{12, true}, {90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        const auto quiet = glide(33, c.passes);
        const auto busy = glide(2000, c.passes);
        EXPECT_EQ(quiet.second, c.gliding);
        EXPECT_EQ(busy.second, c.gliding);
        EXPECT_FLOAT_EQ(busy.first.x, quiet.first.x);
        EXPECT_FLOAT_EQ(busy.first.y, quiet.first.y);
        EXPECT_FLOAT_EQ(busy.first.z, quiet.first.z);
    }
    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();
    Platform::ShutdownVideo();
}

TEST_F(GameStatesTest, AMapThatDoesNotLoadShutsTheTestStartDown) {
    WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "FALSE"}});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    engine.m_strCommandLine = KBasicString(u"S999R000");
    CFrameTimer::Instance()->Init();
    Frame(engine, 20);
    Frame(engine, 20);
    EXPECT_EQ(engine.GetState(), GameState_Shutdown::Instance());
    EXPECT_TRUE(m_Log.Contains(u"......Loading Map File Failed!!! Loading Map File Failed!!!\n"));
    EXPECT_EQ(engine.m_bQuit, 0);
    Frame(engine, 20);  // the shutdown state's first frame ends the loop
    EXPECT_EQ(engine.m_bQuit, 1);
    engine.Destroy();
}

TEST_F(GameStatesTest, ALostLinkLogsOutInTheFirstFrameAfterOneSecondAndRecreatesThePerLoginManagers) {
    WriteLevels();
    WriteSwitches({{"ENABLEAUTOLOGOUT", "1"}, {"ENABLESIGN", "1"}, {"ENABLESHRINKACTIVITYBTN", "1"}});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    g_bConnectToServer = 1;  // a session with a server, whose link is gone (no connection)
    CSignManager* sign = CSignManager::Instance();
    ASSERT_GE(RegistryIndex(sign), 0);
    KGraphicManager::Instance()->m_nWidth = 77;  // a value of this login
    EXPECT_EQ(CGuildManager::Instance()->m_nTickType, MANAGER_TICK_1S);

    // Settings of this login's account (never loaded: nothing is written).
    KKbSetConfig::Instance()->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"MUSIC"), KBasicString(u"F9"));
    KInterfaceConfig::Instance()->SetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(u"PAGE"), KBasicString(u"2"));

    engine.ChangeState(GameState_Playing::Instance());
    GameState_Playing* playing = GameState_Playing::Instance();
    playing->m_bLogoutAfterDisconnect = 1;  // the system menu's disconnect box said so
    CFrameTimer::Instance()->Init();
    Frame(engine, 500);
    Frame(engine, 500);  // 1.0 s: not yet
    EXPECT_EQ(engine.GetState(), playing);
    EXPECT_EQ(playing->m_nDisconnectBoxes, 0);
    Frame(engine, 500);  // the first frame after 1.0 s
    EXPECT_EQ(engine.GetState(), GameState_Login::Instance()) << m_Log.Dump();
    EXPECT_EQ(playing->m_bLogoutAfterDisconnect, 0);
    EXPECT_EQ(playing->m_dDisconnectWait, 0.0);

    // The per-login managers are new and registered again, with their
    // logout ticks; the sign-in manager was left alone.
    EXPECT_EQ(KGraphicManager::Instance()->m_nWidth, 1024);  // read again from the options
    EXPECT_GE(RegistryIndex(KGraphicManager::Instance()), 0);
    EXPECT_EQ(CGuildManager::Instance()->m_nTickType, MANAGER_TICK_NONE);
    EXPECT_EQ(CActivityManager::Instance()->m_nTickType, MANAGER_TICK_NONE);
    EXPECT_EQ(CMapManager::Instance()->m_nTickType, MANAGER_TICK_1S);
    EXPECT_GE(RegistryIndex(CMapManager::Instance()), 0);
    EXPECT_EQ(CSignManager::Instance(), sign);
    EXPECT_EQ(sign->m_nTickType, MANAGER_TICK_1S);
    // Back at the login, marked as coming back from a logout.
    EXPECT_EQ(CLoginManager::Instance()->m_pCurLoginState, CLoginVWorld::Instance());
    EXPECT_EQ(CLoginManager::Instance()->m_bNeedRelogin, 1);
    EXPECT_EQ(GameState_Login::Instance()->m_bReturningFromLogout, 0);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, nullptr);
    // The account's settings went with the logout: the new mapper's key
    // settings are empty, the interface settings gone until the next login.
    EXPECT_EQ(KKbSetConfig::Instance()->GetSectionCount(), 0);
    EXPECT_FALSE(KInterfaceConfig::Exists());
    engine.Destroy();
    EXPECT_FALSE(KKbSetConfig::Exists());
}

// Hiding the other players belongs to the session that ended: after a
// logout the next login shows them (a player spawned then is not hidden).
TEST_F(GameStatesTest, LoggingOutWithTheOtherPlayersHiddenShowsThemAtTheNextLogin) {
    WriteLevels();
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    ValueScope<int32_t> hideOthers(KOrvansInputMapper::s_bHideOtherPlayers);
    ValueScope<int32_t> hideAll(KPawnBase::s_bHideAllPawns);
    engine.ChangeState(GameState_Playing::Instance());
    KOrvansInputMapper::SetHideOtherPlayers(1);
    KPawnBase::s_bHideAllPawns = 1;  // a zoom that never ended
    engine.ChangeState(GameState_Logout::Instance());
    ASSERT_EQ(engine.GetState(), GameState_Login::Instance()) << m_Log.Dump();
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 0);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
    ASSERT_NE(engine.GetActiveKLevel(), nullptr);
    KPlayerBase* other = engine.SpawnKPlayer(KRUNTIME_CLASS(KPlayerBase), KVector3{0.0f, 0.0f, 0.0f},
                                             KBasicString(u"Other"), 1, KRotation{});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_bHide, 0);
    engine.Destroy();
}

// Entering the world tells the ten-level bonuses not collected yet: a
// character of level 20 that collected the bonus of level 10 hears of the
// bonus of level 20 only, in the chat of the windows just built.
TEST_F(GameStatesTest, EnteringTheWorldTellsTheTenLevelBonusesNotCollectedYet) {
    WriteLevels();
    WriteSwitches({{"ENABLEGIVEBONUS_PER10LEV", "1"}});
    // The sample texts with the test's own bonus notices in place of the
    // sample's (in the tables' rising order of ids).
    for (const auto& [file, rows] : std::vector<std::pair<std::string, std::map<int, std::string>>>{
             {"RiriData/ClientSide2/StringInfo.KDat", {{200, "-\t0\t0"}, {201, "-\t0\t0"}, {250, "-\t0\t0"}}},
             {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat",
              {{200, "gift 10"}, {201, "gift 20"}, {250, "Level %d bonus waits"}}}}) {
        std::ifstream in(ConfigTestTree::DataFolder() / file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::string comments;
        std::map<int, std::string> lines = rows;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') {
                comments += line + "\n";
                continue;
            }
            const size_t tab = line.find('\t');
            const int id = std::stoi(line.substr(0, tab));
            if (!rows.count(id)) lines[id] = line.substr(tab + 1);
        }
        std::string text = comments;
        for (const auto& [id, rest] : lines) text += std::to_string(id) + "\t" + rest + "\n";
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(file), GameTreeWriter::Utf16TextFromUtf8(text, true)));
    }
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
    testserver::Server& server = *started;
    std::vector<uint8_t> spawn = MainPlayerSpawnPayload(0, 272.0f, 224.0f, 0);
    spawn[8 + KPlayerBase::kBaseRecordOffset + 6] = 20;  // the level
    spawn[8 + 160 + 1] = 0x01;                           // flag group 5, bit 8: the bonus of level 10 collected
    const int before = engine.m_pBridge->GetConnection()->GetRecvCount();
    server.SendMessages({nettest::GameMessage(9, eMainFuncType_Spawn, 0, spawn)});
    ASSERT_TRUE(nettest::WaitFor([&] { return engine.m_pBridge->GetConnection()->GetRecvCount() > before; }, 10000));
    Frame(engine, 20);  // spawn -> playing
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    ASSERT_NE(KPlayerBase::s_pMainPlayer, nullptr);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer->GetLev(), 20);
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    std::vector<std::u16string> lines;
    for (const KBasicString& line : KOrvansWindowManager::s_pChannelSetDlg->LinesOfChannel(0))
        lines.emplace_back(line.View());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"Level 20 bonus waits"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"gift 20"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"Level 10 bonus waits"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"gift 10"), 0);
    server.Stop();
    engine.Destroy();
}

// A tip that waits for the server's data is dropped when play ends: it
// must not show over the windows of the state that follows.
TEST_F(GameStatesTest, LeavingPlayDropsTheTipWaitingForTheServer) {
    WriteLevels();
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    for (GameStateBase* next : {static_cast<GameStateBase*>(GameState_Logout::Instance()),
                                static_cast<GameStateBase*>(GameState_Shutdown::Instance())}) {
        engine.ChangeState(GameState_Playing::Instance());
        CTipManager::Instance()->SetReshowTip(10, 20, nullptr, 3, 32, 32);
        ASSERT_NE(CTipManager::Instance()->GetReshowTip(), nullptr);
        engine.ChangeState(next);
        EXPECT_EQ(CTipManager::Instance()->GetReshowTip(), nullptr);
    }
    engine.Destroy();
}

TEST_F(GameStatesTest, ALostLinkWithoutTheAutomaticLogoutKeepsShowingTheDisconnectBox) {
    WriteSwitches({{"ENABLEAUTOLOGOUT", "0"}});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    g_bConnectToServer = 1;
    engine.ChangeState(GameState_Playing::Instance());
    GameState_Playing::Instance()->m_bLogoutAfterDisconnect = 1;
    CFrameTimer::Instance()->Init();
    for (int i = 0; i < 4; ++i) Frame(engine, 500);
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());
    EXPECT_EQ(GameState_Playing::Instance()->m_nDisconnectBoxes, 4);
    engine.Destroy();
}

// The system menu's disconnect box: once for the menu's life, logged; its
// OK shuts down, or with ENABLEAUTOLOGOUT logs out after more than 1 s.
TEST_F(GameStatesTest, TheDisconnectBoxShowsOnceAndItsAnswerShutsDownOrLogsOut) {
    for (const char* autoLogout : {"0", "1"}) {
        SCOPED_TRACE(autoLogout);
        WriteLevels();
        WriteSwitches({{"ENABLEAUTOLOGOUT", autoLogout}});
        KGamePlayEngine engine;
        ValueScope<KEngine*> mainEngine(g_pKEngine, &engine);
        ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
        ASSERT_EQ(KOrvansWindowManager::Instance()->Init(eWindowState_Main), 0) << m_Log.Dump();
        auto* menu = static_cast<KOrvanSystemDlg*>(KWindowManager::Instance()->GetDialog(KOrvanSystemDlg::kKind));
        ASSERT_NE(menu, nullptr);
        g_bConnectToServer = 1;
        engine.ChangeState(GameState_Playing::Instance());
        CFrameTimer::Instance()->Init();
        m_Log.Clear();
        for (int i = 0; i < 3; ++i) Frame(engine, 20);
        EXPECT_EQ(menu->m_bServerDisconnectShown, 1);
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(11036, text);
        EXPECT_EQ(m_Log.Count(text.View()), 1u) << m_Log.Dump();
        EXPECT_EQ(KOrvanSystemDlg::MessageBox_ServerDisconnect(), 0);  // shown already
        KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect(menu, 8, 0, nullptr, 0);  // not OK: ignored
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());
        KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect(menu, 2, 0, nullptr, 0);
        if (std::string(autoLogout) == "0") {
            EXPECT_EQ(engine.GetState(), GameState_Shutdown::Instance());
        } else {
            EXPECT_EQ(GameState_Playing::Instance()->m_bLogoutAfterDisconnect, 1);
            Frame(engine, 600);
            EXPECT_EQ(engine.GetState(), GameState_Playing::Instance());
            Frame(engine, 600);
            EXPECT_NE(engine.GetState(), GameState_Playing::Instance());
        }
        g_bConnectToServer = 0;
        engine.Destroy();
    }
}

TEST_F(GameStatesTest, AMissingPatchVersionShowsTheVersionBoxWhoseSecondButtonShutsDown) {
    WriteLevels();
    WriteSystemOptions({{"LOGIN", "TRUE"}});
    std::filesystem::remove(m_Tree.Path("PatchVersion.dat"));
    ResetPatchVersion();
    KGamePlayEngine engine;
    ValueScope<KEngine*> mainEngine(g_pKEngine, &engine);
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    // The editions that check the version (the configuration object goes
    // with the engine).
    KSystemConfig::Instance()->m_bCheckVersion = 1;
    CFrameTimer::Instance()->Init();
    Frame(engine, 20);
    ASSERT_EQ(engine.GetState(), GameState_Login::Instance()) << m_Log.Dump();
    EXPECT_EQ(GameState_Login::Instance()->m_bVersionBoxShown, 1);
    EXPECT_TRUE(m_Log.Contains(u"1048")) << m_Log.Dump();
    // The data's text (the caption table holds 1236), not a placeholder.
    EXPECT_TRUE(m_Log.Contains(u"does not match")) << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"ERRORSTRING")) << m_Log.Dump();
    // The box the player sees: one OK button, whose answer ends the game.
    auto* box = KWindowManager::Instance()->FindDialog<KMessageBox>(KMessageBox::kKind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_wMsgType, 2);
    ASSERT_NE(box->m_pfnCallBack, nullptr);
    box->m_pfnCallBack(box->m_pCallBackOwner, eMsgBtn_Close, box->m_wCallBackTag, nullptr, 0);
    EXPECT_EQ(engine.GetState(), GameState_Login::Instance());
    box->OnOKCallBack();
    EXPECT_EQ(engine.GetState(), GameState_Shutdown::Instance());
    engine.Destroy();
}

// The tutorial is offline play: entering it clears the server switch and
// builds the tutorial layout, its frames dispatch nothing, leaving it sets
// the switch again. Entering the game afterwards destroys a registered
// tutorial manager; a start that registered none is no failure.
TEST_F(GameStatesTest, TheTutorialRunsOfflineAndEnteringTheGameEndsItsManager) {
    WriteLevels();
    WriteSwitches({{"ENABLETUTORIAL", "1"}});
    KGamePlayEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    KBasicString map(u"S000R000");
    ASSERT_EQ(engine.LoadLevel(map, nullptr, 1, 1), 0) << m_Log.Dump();
    CFrameTimer::Instance()->Init();
    g_bConnectToServer = 1;
    ASSERT_EQ(engine.ChangeState(GameState_Tutorial::Instance()), 0);
    EXPECT_EQ(g_bConnectToServer, 0);
    EXPECT_EQ(KOrvansWindowManager::Instance()->GetLayoutType(), eWindowState_Tutorial) << m_Log.Dump();
    Frame(engine, 20);
    EXPECT_EQ(engine.GetState(), GameState_Tutorial::Instance());
    // The areas below the engine see the tutorial through the settings face.
    EXPECT_EQ(static_cast<const SGamePlaySettings&>(engine).CurrentGameStateKind(),
              SGamePlaySettings::eGameState_Tutorial);
    EXPECT_EQ(SGamePlaySettings().CurrentGameStateKind(), SGamePlaySettings::eGameState_Other);

    // Every way out goes back to spawning the main player.
    CManagerManagerer* registry = CManagerManagerer::Instance();
    CTutorialManager* tutorial = CTutorialManager::Instance();
    ASSERT_EQ(registry->AddAndInitManager(tutorial, 1, 2, 1), 0);
    tutorial->m_bCanStartTutorial = 1;
    tutorial->m_arrbLessonFinished[3] = 1;
    ASSERT_EQ(engine.ChangeState(GameState_SpawnMainPlayer::Instance()), 0);
    EXPECT_EQ(g_bConnectToServer, 1);
    EXPECT_EQ(engine.CurrentGameStateKind(), SGamePlaySettings::eGameState_Other);
    // Entering play destroys the manager, its may-start flag with it (the
    // spawn's own clearing is shown where the manager stays): a second pass
    // through spawning never enters the tutorial again.
    ASSERT_EQ(engine.ChangeState(GameState_Playing::Instance()), 0);
    EXPECT_FALSE(CTutorialManager::Exists());
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    EXPECT_FALSE(registry->IsManagerRegistered(tutorial));
    EXPECT_FALSE(m_Log.Contains(u"CTutorialManager::Instance()->Destroy() ERROR")) << m_Log.Dump();

    // A second entry with no tutorial manager registered plays on.
    ASSERT_EQ(engine.ChangeState(GameState_SpawnMainPlayer::Instance()), 0);
    ASSERT_EQ(engine.ChangeState(GameState_Playing::Instance()), 0);
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    engine.Destroy();
}

// While the tutorial runs nothing the server sends is dispatched: it waits
// on the connection up to the cap (the oldest dropped, with a log line), and
// the spawn state after the tutorial drops what precedes the spawn, with a
// log line, and takes the spawn.
TEST_F(GameStatesTest, WhatArrivesDuringTheTutorialWaitsUpToTheCapAndIsDroppedBeforeTheSpawn) {
    WriteLevels();
    WriteSwitches({{"ENABLETUTORIAL", "1"}});
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
    testserver::Server& server = *started;
    CTutorialManager::Instance()->m_bCanStartTutorial = 1;
    Deliver(engine, server, {nettest::GameMessage(9, eMainFuncType_Spawn, 0, MainPlayerSpawnPayload(0, 16.0f, -32.0f, 0))});
    ASSERT_EQ(engine.GetState(), GameState_Tutorial::Instance()) << m_Log.Dump();
    CMessageConnection* connection = engine.m_pBridge->GetConnection();
    ASSERT_NE(connection, nullptr);

    // Five clocks arrive; a frame of the tutorial leaves them all waiting.
    std::vector<std::vector<uint8_t>> clocks;
    for (uint8_t i = 0; i < 5; ++i) clocks.push_back(nettest::GameMessage(9, 73, 4, {i, 0, 0, 0}));
    Deliver(engine, server, clocks);
    EXPECT_EQ(engine.GetState(), GameState_Tutorial::Instance());
    EXPECT_EQ(connection->GetRecvCount(), 5);
    EXPECT_FALSE(m_Log.Contains(u"oldest dropped"));
    struct Case {
        int32_t cap;
        int32_t dropped;
        int32_t left;
    };
    for (const Case& c : std::vector<Case>{{8, 0, 5}, {5, 0, 5}, {3, 2, 3}, {-1, 0, 3}}) {
        SCOPED_TRACE(c.cap);
        EXPECT_EQ(engine.m_pBridge->DropHeldMessagesOver(c.cap), c.dropped);
        EXPECT_EQ(connection->GetRecvCount(), c.left);
    }
    EXPECT_EQ(m_Log.Count(u"GameClientBridge holds 3 messages at most: 2 oldest dropped"), 1u) << m_Log.Dump();

    // Back to spawning: the three clocks go unread and the spawn is taken.
    ASSERT_EQ(engine.ChangeState(GameState_SpawnMainPlayer::Instance()), 0);
    Deliver(engine, server, {nettest::GameMessage(9, eMainFuncType_Spawn, 0, MainPlayerSpawnPayload(0, 16.0f, -32.0f, 0))});
    EXPECT_EQ(m_Log.Count(u"before the spawn"), 3u) << m_Log.Dump();
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    CTutorialManager::Instance()->SetPlayer(nullptr);
    server.Stop();
    engine.Destroy();
    g_bConnectToServer = 0;
}

TEST_F(GameStatesTest, ChangingToTheCurrentStateDoesNothing) {
    KGamePlayEngine engine;
    GameState_Playing* playing = GameState_Playing::Instance();
    engine.SetCurrentState(playing);
    playing->m_bLogoutAfterDisconnect = 1;
    EXPECT_EQ(engine.ChangeState(playing), 0);
    EXPECT_EQ(playing->m_bLogoutAfterDisconnect, 1);  // no BeginState ran
    engine.SetCurrentState(nullptr);
    GameState_Playing::ReleaseInstance();
}

// The level-mode switches the scene's map is read under.
class TempLevelProbeEngine : public KGamePlayEngine {
public:
    int LoadLevel(KBasicString& name, KLevel* level, int32_t playMusic, int32_t applyMapData) override {
        m_nSwitchesAtLoad = {m_nLevelFileWord, m_nSceneNodeWord};
        return KGamePlayEngine::LoadLevel(name, level, playMusic, applyMapData);
    }
    std::pair<int32_t, int32_t> m_nSwitchesAtLoad{-1, -1};
};

TEST_F(GameStatesTest, ATemporaryLevelHoldsBackEverythingButOneMessageAndSkipsAFrame) {
    WriteLevels();
    TempLevelProbeEngine engine;
    ASSERT_EQ(engine.InitEngine(nullptr), 0) << m_Log.Dump();
    KBasicString first(u"S000R000");
    ASSERT_EQ(engine.LoadLevel(first, nullptr, 0, 1), 0);
    RecordingGameMessageSender sent;
    engine.m_pBridge->SetSender(&sent);
    ASSERT_EQ(engine.GoToTempLevel(KBasicString(u"S053R000")), -1);  // no viewport to add in this test
    // The scene's map was read with the scene's switches already on: its
    // meshes load at once.
    EXPECT_EQ(engine.m_nSwitchesAtLoad, (std::pair<int32_t, int32_t>{1, 0}));
    EXPECT_TRUE(engine.m_pBridge->IsRestrictedMode());
    EXPECT_EQ(engine.m_bSkipNextRender, 1);
    EXPECT_EQ(engine.GetActiveKLevel()->m_strLevelName, u"S053R000");
    for (auto [main, sub] : {std::pair<uint8_t, uint8_t>{1, 41}, {5, 3}, {1, 40}}) {
        CMessageWriter message;
        WriteProtoHeader(message, eDestServerType_Game, main, sub);
        message.WriteU32(7);
        // Only 1/41 goes out; the others are held back.
        EXPECT_EQ(engine.m_pBridge->Send(message, false), main == 1 && sub == 41 ? 0 : kSendHeldBack);
    }
    ASSERT_EQ(sent.Sent().size(), 1u);
    EXPECT_EQ(sent.Sent()[0].mainType, 1);
    EXPECT_EQ(sent.Sent()[0].byCmdType, 41);

    engine.m_bSkipNextRender = 0;
    engine.BackFromTempLevel();
    EXPECT_FALSE(engine.m_pBridge->IsRestrictedMode());
    EXPECT_EQ(engine.m_bSkipNextRender, 1);
    EXPECT_EQ(engine.GetActiveKLevel()->m_strLevelName, u"S000R000");
    EXPECT_EQ(KGhostManager::Instance()->m_strLoadedMap, u"S000R000");
    engine.m_pBridge->SetSender(nullptr);
    engine.Destroy();
}

}  // namespace
