// The login as a new player takes it: account and password typed into the
// account dialog, world 0 and branch 0, character 0 entered, against the
// local test server's login service and its game server.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LoginService.h"
#include "LoginTestServer.h"
#include "NetTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "files/KOptionConfig.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "login/KOrvanVerIDDlg.h"
#include "login/LoginManager.h"
#include "render/KMovieTransition.h"
#include "render/TransitionManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KEdit.h"
#include "ui/KWindowManager.h"

namespace {

constexpr char kLoginLayout[] = R"(<Layout>
  <Dialog Class="KOrvanVerIDDlg" X="362" Y="440" Width="300" Height="160">
    <Child Kind="KSimplePicture" X="0" Y="0" Width="300" Height="160"/>
    <Child Kind="KSimplePicture" X="50" Y="0" Width="200" Height="80"/>
    <Child Kind="KEdit" X="90" Y="30" Width="180" Height="20"/>
    <Child Kind="KEdit" X="90" Y="60" Width="180" Height="20"/>
    <Child Kind="KCheckBox" X="90" Y="90" Width="16" Height="16"/>
    <Child Kind="KButton" X="110" Y="120" Width="85" Height="24"/>
    <Child Kind="KSimplePicture" X="20" Y="90" Width="60" Height="16"/>
  </Dialog>
  <Dialog Class="KOrvanVerIDSubMenu" X="880" Y="560" Width="124" Height="132">
    <Child Kind="KButton" X="0" Y="0" Width="124" Height="44"/>
    <Child Kind="KButton" X="0" Y="43" Width="124" Height="44"/>
    <Child Kind="KButton" X="0" Y="86" Width="124" Height="44"/>
  </Dialog>
  <Dialog Class="KOrvanSelectVWDlg" X="312" Y="200" Width="400" Height="360"/>
  <Dialog Class="KOrvanChosCharDlg" X="700" Y="160" Width="300" Height="440"/>
</Layout>)";

class LoginEndToEndTest : public GameTestFixture {
protected:
    void SetUp() override {
        Singletons().Fresh<KSystemConfig>();
        Region().Set(0);
        KOptionConfig* options = Singletons().Fresh<KOptionConfig>();
        options->Init();

        testserver::Config game = nettest::InstallTestNetwork(false);
        game.checkLoginValues = true;
        m_pGame = std::make_unique<testserver::Server>(game);
        ASSERT_TRUE(m_pGame->Start());

        testserver::LoginService::Config service;
        service.loginKeys = nettest::MakeTestSettings().loginKeys;
        service.gamePort = m_pGame->Port();
        testserver::LoginAccount account{"tester", "secret", {}, {}};
        account.characters.push_back(testserver::LoginService::MakeCharacter(u"Hero", 0x1234, 0x1, 2));
        service.accounts.push_back(account);
        m_pService = std::make_unique<testserver::LoginService>(service);
        // The game server's handshake expects the words the selection names,
        // with the character's id in words 2 and 3.
        m_pGame->Stop();
        game.expectedLoginValues = testserver::LoginService::ExpectedDispatchWords(m_pService->SelectWords(), 0x1234, 0x1);
        game.port = service.gamePort;
        m_pGame = std::make_unique<testserver::Server>(game);
        ASSERT_TRUE(m_pGame->Start());

        ASSERT_NO_FATAL_FAILURE(logintest::StartLoginServer(game, m_pService, m_pLogin));
        logintest::ListLoginServer(m_pLogin->Port());

        m_Engine.m_pBridge = new KEngineClientBridge();
        logintest::WaitForAnswers(m_Engine.m_LoginClient);
        UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
        ASSERT_EQ(LoadLayoutText(UI().Manager(), kLoginLayout).size(), 4u);
    }
    void TearDown() override {
        if (m_Engine.m_pBridge) m_Engine.m_pBridge->Close();
        m_Engine.m_LoginClient.Close();
        if (m_pLogin) m_pLogin->Stop();
        if (m_pGame) m_pGame->Stop();
        GameState_SpawnMainPlayer::ReleaseInstance();
    }

    ScratchGameTree m_Tree{"loginend"};
    PlatformClockScope m_Clock;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_MainEngine{g_pKEngine, &m_Engine};
    ValueScope<int32_t> m_Online{g_bConnectToServer, 0};
    std::unique_ptr<testserver::LoginService> m_pService;
    std::unique_ptr<testserver::Server> m_pGame;
    std::unique_ptr<testserver::Server> m_pLogin;
};

TEST_F(LoginEndToEndTest, AccountAndPasswordTypedIntoTheAccountDialogLeadIntoTheGame) {
    CLoginManager* login = CLoginManager::Instance();
    ASSERT_EQ(login->Init(), 0);
    // The login scene's letterbox: a movie transition of the normal list
    // whose bars come in over a second, leaving the windows' fade alone, and
    // stay; a second entry replaces it.
    EXPECT_EQ(login->m_pMovieTransition, nullptr) << "no transition manager, no letterbox";
    CTransitionManager* transitions = Singletons().Fresh<CTransitionManager>();
    ASSERT_EQ(login->Init(), 0);
    KMovieTransition* first = login->m_pMovieTransition;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(login->Init(), 0);
    EXPECT_EQ(transitions->IsTransitionExist(first), 0) << "the first entry's letterbox went";
    KMovieTransition* movie = login->m_pMovieTransition;
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(transitions->IsTransitionExist(movie), 1);
    EXPECT_EQ(movie->m_nDirection, KMovieTransition::MOVIE_IN);
    EXPECT_EQ(movie->m_bActive, 1);
    EXPECT_EQ(movie->m_bAutoDestroy, 0);
    EXPECT_FLOAT_EQ(movie->m_fDuration, 1.0f);
    EXPECT_EQ(movie->m_bFadeWindows, 0);
    EXPECT_EQ(KWindowManager::Instance()->m_byUIFadeMode, KWindowManager::UIFADE_NONE);
    transitions->Tick(0.5, 0);
    transitions->Tick(0.5, 0);
    transitions->Tick(0.5, 0);
    EXPECT_EQ(movie->m_bActive, 0);
    EXPECT_FLOAT_EQ(movie->m_fTopBar, KMovieTransition::kTopBarMax) << "the bars stay over the login frames";
    EXPECT_EQ(transitions->IsTransitionExist(movie), 1);
    // A start that cannot go on (no character chosen yet) leaves no
    // may-start flag behind, and the letterbox as it was.
    CTutorialManager::Instance()->m_bCanStartTutorial = 1;
    login->StartLogin();
    EXPECT_EQ(CTutorialManager::Instance()->m_bCanStartTutorial, 0);
    EXPECT_EQ(login->m_pMovieTransition, movie);
    auto* dialog = dynamic_cast<KOrvanVerIDDlg*>(KWindowManager::Instance()->GetDialog(KOrvanVerIDDlg::kKind));
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->IsHidden());
    ASSERT_NE(dialog->m_pAccountEdit, nullptr);
    ASSERT_NE(dialog->m_pPasswordEdit, nullptr);

    KLogCapture log;
    TypeChars(dialog->m_pAccountEdit, u"tester");
    dialog->m_pAccountEdit->OnChar(u"\r");  // Enter: on to the password
    TypeChars(dialog->m_pPasswordEdit, u"secret");
    dialog->m_pPasswordEdit->OnChar(u"\r");  // Enter: log in
    ASSERT_EQ(login->m_pCurLoginState, CLoginVWorld::Instance()) << log.Dump();
    EXPECT_TRUE(dialog->IsHidden());
    EXPECT_FALSE(log.Contains(u"secret"));

    ASSERT_EQ(login->SelectVWorldProcess(0, 0), 0) << log.Dump();
    EXPECT_EQ(login->m_pCurLoginState, CLoginChosChar::Instance());
    EXPECT_EQ(login->m_strVWorldName, u"Sample");
    ASSERT_EQ(login->m_bySelChar, 0);
    // The character list let the character into the tutorial: the flag
    // lasts through a successful start for the spawn state to read.
    CTutorialManager::Instance()->m_bCanStartTutorial = 1;
    login->StartLogin();
    EXPECT_EQ(CTutorialManager::Instance()->m_bCanStartTutorial, 1);
    // The start lets the letterbox slide out; the manager destroys it then.
    EXPECT_EQ(login->m_pMovieTransition, nullptr);
    ASSERT_EQ(transitions->IsTransitionExist(movie), 1);
    EXPECT_EQ(movie->m_nDirection, KMovieTransition::MOVIE_OUT);
    EXPECT_EQ(movie->m_bActive, 1);
    EXPECT_EQ(movie->m_bAutoDestroy, 1);
    EXPECT_FLOAT_EQ(movie->m_fDuration, 1.0f);

    // What the login service saw, byte-exact: the login's blocks decipher to
    // the typed texts.
    const auto requests = m_pService->Requests();
    std::vector<uint32_t> types;
    for (const auto& r : requests) types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<uint32_t>{0, 5, 1, 2}));
    ASSERT_GE(requests.size(), 4u);
    char account[32] = "tester";
    char password[32] = "secret";
    EXPECT_EQ(requests[0].account, std::string(account, 32));
    EXPECT_EQ(requests[0].password, std::string(password, 32));
    EXPECT_EQ(requests[0].accountLength, 6);
    EXPECT_EQ(requests[0].passwordLength, 6);
    EXPECT_EQ(requests[0].bytes.size(), 32u + 320u);
    EXPECT_EQ(requests[3].body, (std::vector<uint8_t>{0x34, 0x12, 0, 0, 1, 0, 0, 0}));

    // The game server's handshake: words 0 and 1, the id, words 4 and 5.
    const testserver::Stats game = m_pGame->GetStats();
    const auto select = m_pService->SelectWords();
    EXPECT_EQ(game.loginValues, (std::array<uint32_t, 6>{select[0], select[1], 0x1234, 0x1, select[4], select[5]}));
    EXPECT_TRUE(game.handshakeDone);

    KBasicString role;
    KOptionConfig::Instance()->GetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTROLEID"), role);
    EXPECT_EQ(role, u"0");
    EXPECT_TRUE(m_Tree.Exists("Game/Option.ini"));
    EXPECT_EQ(login->m_strCharFolder, u"..\\Game\\Account\\tester\\Sample\\Hero");
    EXPECT_TRUE(m_Tree.Exists("Game/Account/tester/Sample/Hero"));
    // The character's key and interface settings files are read from (and,
    // missing, created in) that folder.
    EXPECT_TRUE(m_Tree.Exists("Game/Account/tester/Sample/Hero/KbSet.ini"));
    EXPECT_TRUE(m_Tree.Exists("Game/Account/tester/Sample/Hero/Interface.ini"));
    EXPECT_EQ(login->m_pCurLoginState, CLoginEndLogin::Instance());
    EXPECT_EQ(m_Engine.GetState(), GameState_SpawnMainPlayer::Instance());
    EXPECT_EQ(g_bConnectToServer, 1);
}

// With the tutorial switched on, the start into the game itself lets the
// character into the tutorial (the spawn state reads the may-start flag).
TEST_F(LoginEndToEndTest, WithTheTutorialSwitchOnTheStartLetsTheTutorialBegin) {
    CLoginManager* login = CLoginManager::Instance();
    login->Init();
    ASSERT_EQ(login->IDPwdProcess(KBasicString(u"tester"), KBasicString(u"secret")), 1);
    login->BackToVWorld();
    ASSERT_EQ(login->SelectVWorldProcess(0, 0), 0);
    ASSERT_EQ(login->m_bySelChar, 0);
    Switches().Set(FO_ENABLETUTORIAL, 1);
    CTutorialManager::Instance()->m_bCanStartTutorial = 0;
    login->StartLogin();
    EXPECT_EQ(login->m_pCurLoginState, CLoginEndLogin::Instance());
    EXPECT_EQ(CTutorialManager::Instance()->m_bCanStartTutorial, 1);
}

TEST_F(LoginEndToEndTest, AFailingWorldSelectionMakesOneSilentReLogin) {
    m_pService.reset();
    testserver::LoginService::Config service;
    service.loginKeys = nettest::MakeTestSettings().loginKeys;
    testserver::LoginAccount account{"tester", "secret", {}, {}};
    service.accounts.push_back(account);
    service.refuseWorldSelections = 1;
    m_pService = std::make_unique<testserver::LoginService>(service);
    CLoginManager* login = CLoginManager::Instance();
    login->Init();
    ASSERT_EQ(login->IDPwdProcess(KBasicString(u"tester"), KBasicString(u"secret")), 1);
    login->BackToVWorld();
    EXPECT_EQ(login->SelectVWorldProcess(0, 0), 0);
    std::vector<uint32_t> types;
    for (const auto& r : m_pService->Requests()) types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<uint32_t>{0, 5, 0, 5, 1}));
    // The silent login sent the stored password again.
    EXPECT_EQ(m_pService->Requests()[2].password.substr(0, 6), "secret");
}

}  // namespace
