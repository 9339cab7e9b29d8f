#include "engine/GameStates.h"

#include <cstdio>
#include <string>

#include "audio/KAudioManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "files/EngineManagers.h"
#include "engine/GameManagerStartOrder.h"
#include "engine/KGamePlayEngine.h"
#include "engine/KOrvanSystemDlg.h"
#include "base/SysFunctionManager.h"
#include "character/ModifyManager.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "login/KOrvanVerIDDlg.h"
#include "login/LoginManager.h"
#include "options/KInterfaceConfig.h"
#include "options/KKbSetConfig.h"
#include "options/KOrvanUIOptionDlg.h"
#include "options/KOrvansInputMapper.h"
#include "maps/KOrvanMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "script/KOrvanMovieDlg.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"
#include "npc/EventTipManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "tutorial/TutorialManager.h"
#include "pawn/KGhostManager.h"

namespace {

CLogManager* StateLog() { return CLogManager::Instance(); }

bool StateSwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

bool SystemOption(const char16_t* key, KBasicString& value) {
    return KSystemConfig::Instance()->GetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(key), value) ==
           KCONFIG_FOUND;
}

// The camera of the game's scenes: 60 degrees, near 1, far 11000.
void SetSceneProjection(KViewport* viewport) {
    if (!viewport) return;
    viewport->m_fFov = 1.047173f;
    viewport->m_fNear = 1.0f;
    viewport->m_fFar = 11000.0f;
    viewport->UpdateProjMatrix();
}

}  // namespace

int GameStateBase::ChangeState(KGamePlayEngine* engine, GameStateBase* state) {
    K_GUARD_BEGIN
    return engine ? engine->ChangeState(state) : 0;
    K_GUARD_END(u"GameStateBase::ChangeState")
}

// --- start -----------------------------------------------------------------------------------

int GameState_Start::Process(KGamePlayEngine* engine, double) {
    K_GUARD_BEGIN
    KBasicString login;
    if (SystemOption(u"LOGIN", login) && login == u"TRUE") return ChangeState(engine, GameState_Login::Instance());
    if (!g_bConnectToServer) return ChangeState(engine, GameState_SpawnMainPlayer::Instance());
    if (engine->m_pBridge && engine->m_pBridge->Open() != 0)
        return ChangeState(engine, GameState_SpawnMainPlayer::Instance());
    StateLog()->LogMessage(LOG_ERROR, kLogCategory, u"NetworkBridge open error !!!\n");
    return ChangeState(engine, GameState_Shutdown::Instance());
    K_GUARD_END(u"GameState_Start::Process")
}

// --- login -----------------------------------------------------------------------------------

namespace {
int LoginLogoFinished(uintptr_t state) {
    if (state) reinterpret_cast<GameState_Login*>(state)->m_bLogoFinished = 1;
    return 0;
}
}  // namespace

int GameState_Login::BeginState(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    if (m_bReturningFromLogout) {
        CTransitionManager* transitions = CTransitionManager::Instance();
        KBasicString picture;
        CCommonResource::Instance()->GetLoadingBackGroundPic(picture);
        if (!picture.IsEmpty()) {
            KBoardTransition* board = transitions->GetDefaultBoardTransition(0, 0);
            board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(this);
            board->m_pfnEndCallBack = &LoginLogoFinished;
            board->SetMaterial(0, 0, picture);
            CStringInfoManager::Instance()->AddLoadingTipToBoard(board);
            board->ShowIn(1.0f, 2, 0);
            KBoardTransition* logo = transitions->GetDefaultBoardTransition(1, 1);
            transitions->PreTransition();
            logo->SetMaterial(0, 0, KBasicString(u"BGM00.BGM00"));
            int32_t width = 1024, height = 768;
            if (g_pActiveViewport) {
                width = g_pActiveViewport->GetWindowRecord()->nWidth;
                height = g_pActiveViewport->GetWindowRecord()->nHeight;
            }
            logo->SetRect(width - 80, height - 80, 60, 60);
            logo->ShowIn(1.0f, 2, 0);
        }
    }
    LoadLoginScene(engine);
    return 0;
    K_GUARD_END(u"GameState_Login::BeginState")
}

void GameState_Login::LoadLoginScene(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    if (KLevel* active = engine->GetActiveKLevel()) engine->DelKLevel(active);
    KBasicString scene(kLoginScene);
    if (engine->LoadLevel(scene, nullptr, 1, 1) != 0) {
        ChangeState(engine, GameState_Shutdown::Instance());
        StateLog()->LogMessage(LOG_ERROR, kLogCategory,
                               u"GameState_SpawnMainPlayer::Process......Loading Login Map File Failed!!! Loading "
                               u"Login Map File Failed!!!\n");
        return;
    }
    KLevel* level = engine->GetActiveKLevel();
    SetSceneProjection(g_pActiveViewport);
    if (level) level->m_bLevelLightEnable = 1;
    engine->m_nLevelFileWord = 1;
    engine->m_nSceneNodeWord = 0;
    KGhostManager::Instance()->LoadGhost(scene);
    if (level && g_pActiveViewport) {
        level->AddKViewport(g_pActiveViewport);
        g_pActiveViewport->SetMode(0);
        g_pActiveViewport->SetCamera(KVector3{-1276.0f, 991.0f, -3300.0f}, KRotation{-5000, 10000, 0}, 1.0f);
    }
    if (KOrvansWindowManager::Instance()->Init(eWindowState_Login) != 0) {
        StateLog()->LogMessage(LOG_ERROR, kLogCategory, u"KWindowManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        ChangeState(engine, GameState_Shutdown::Instance());
        return;
    }
    CLoginManager::Instance()->Init();
    CLoginManager::Instance()->SetController();
    CheckProgramVersion(engine);
    if (m_bReturningFromLogout) {
        // The screen change back to the login has ended: the loading board
        // and its icon that BeginState faded in fade out over the world
        // list at the next top-level render.
        CTransitionManager::SetTransitionSettled();
        CTransitionManager::Instance()->m_bFadeOutDefaultBoards = 1;
        CLoginManager::Instance()->m_bNeedRelogin = 1;
        // The password of the session that ended is not kept past the logout.
        CLoginManager::Instance()->ForgetPassword();
        CLoginManager::Instance()->BackToVWorld();
        m_bReturningFromLogout = 0;
    }
    K_GUARD_END(u"GameState_Login::LoadLoginScene")
}

void GameState_Login::CheckProgramVersion(KGamePlayEngine*) {
    K_GUARD_BEGIN
    m_bVersionBoxShown = 0;
    if (!KSystemConfig::Instance()->m_bCheckVersion) return;
    const int32_t patch = GetPatchVersion();
    if (patch == kClientVersion) return;
    // UI string 1236 names both versions: the string manager's text, else
    // the window manager's caption table (where the data keeps the login
    // dialogs' strings); a text that names them without either.
    KBasicString format;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    const SStringInfo* entry = nullptr;
    if (strings->GetStringInfo(kVersionMismatchText, entry) == 0)
        strings->GetStringInfoData(kVersionMismatchText, format);
    else if (KWindowManager::Exists())
        KWindowManager::Instance()->GetUIStringbyID(int32_t(kVersionMismatchText), &format);
    KBasicString text;
    if (!format.IsEmpty())
        text.sprintf(format.c_str(), kClientVersion, patch);
    else
        text.sprintf(u"[%d] %d %d", int32_t(kVersionMismatchText), kClientVersion, patch);
    StateLog()->LogMessage(LOG_ERROR, kLogCategory, u"%s\n", text.c_str());
    strings->ShowGameMessage(text.c_str());
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        windows->ShowDialog(12, 1, 0);
        // One OK button: its answer 2 ends the game.
        windows->MessageBox(&text, 2, windows->GetDialog(7), &KOrvanVerIDDlg::OnMsgCallBack_CheckProgramVersion, 0, 0,
                            1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0, 0);
    }
    m_bVersionBoxShown = 1;
    K_GUARD_END(u"GameState_Login::CheckProgramVersion")
}

int GameState_Login::Process(KGamePlayEngine* engine, double frameSeconds) {
    K_GUARD_BEGIN
    if (m_bLogoFinished) m_bLogoFinished = 0;
    engine->TickAll(frameSeconds);
    engine->RenderAll();
    return 0;
    K_GUARD_END(u"GameState_Login::Process")
}

void GameState_Login::EndState(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    CLoginManager::Instance()->DestroyLoginModel();
    engine->m_nLevelFileWord = 0;
    engine->m_nSceneNodeWord = 1;
    KOrvansWindowManager::Instance()->CloseAllDialog();
    K_GUARD_END(u"GameState_Login::EndState")
}

// --- spawn main player ---------------------------------------------------------------------------

GameState_SpawnMainPlayer::SSpawnPosition GameState_SpawnMainPlayer::ReadSpawnPosition() {
    K_GUARD_BEGIN
    SSpawnPosition position;
    KBasicString text;
    if (!SystemOption(u"SPAWNPOSITION", text)) return position;
    KBasicString parts[3];
    const int count = KParseWideStringToToken(text.c_str(), parts, u',', 3);
    if (count != 3) {
        StateLog()->LogMessage(LOG_ERROR, kLogCategory,
                               u"GameState_SpawnMainPlayer SPAWNPOSITION \"%s\" is not three numbers x,y,z: the "
                               u"default 0,0,2000 is used\n",
                               text.c_str());
        return position;
    }
    position.x = parts[0].ToInt();
    position.y = parts[1].ToInt();
    position.z = parts[2].ToInt();
    return position;
    K_GUARD_END(u"GameState_SpawnMainPlayer::ReadSpawnPosition")
}

int GameState_SpawnMainPlayer::BeginState(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    if (!g_bConnectToServer) return 0;
    if (g_KRenderInterface) {
        g_KRenderInterface->ReleaseAllTextureResource();
        g_KRenderInterface->ReleaseAllSkelBufferResource();
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ClearAllCache();
    if (KLevel* active = engine->GetActiveKLevel()) engine->DelKLevel(active);
    if (CResourceManager::Exists())
        for (int32_t kind : {0, 3, 4, 1, 2}) CResourceManager::Instance()->DigestResource(kind);
    return 0;
    K_GUARD_END(u"GameState_SpawnMainPlayer::BeginState")
}

int GameState_SpawnMainPlayer::Process(KGamePlayEngine* engine, double) {
    K_GUARD_BEGIN
    KPlayerBase* pawn = nullptr;
    if (g_bConnectToServer) {
        const int result = engine->m_pBridge ? engine->m_pBridge->ProcessSpawnKPlayer(&pawn) : -1;
        if (result != 1) {
            StateLog()->LogMessage(LOG_ERROR, kLogCategory,
                                   u"......Spawnning kplayer failed!!! Spawnning kplayer failed!!!\n");
            return ChangeState(engine, GameState_Shutdown::Instance());
        }
        if (!pawn) K_FATAL_ASSERT(u"src\\GameState_SpawnMainPlayer", 60, u"SpawnKPlayer error!!");
        StateLog()->LogMessage(LOG_DEBUG, kLogCategory, u"SpawnKPlayer Success!!!\n");
    } else {
        KBasicString map(engine->m_strCommandLine);
        if (engine->LoadLevel(map, nullptr, 1, 1) != 0) {
            ChangeState(engine, GameState_Shutdown::Instance());
            StateLog()->LogMessage(LOG_ERROR, kLogCategory,
                                   u"......Loading Map File Failed!!! Loading Map File Failed!!!\n");
            return 0;
        }
        KGhostManager::Instance()->LoadGhost(map);
        KBasicString type;
        const int32_t characterType = SystemOption(u"MAINPLAYER", type) ? type.ToInt() : 0;
        const SSpawnPosition at = ReadSpawnPosition();
        pawn = engine->SpawnKPlayer(KRUNTIME_CLASS(KPlayerBase), KVector3{float(at.x), float(at.y), float(at.z)},
                                    KBasicString(), KGamePlayEngine::kPlayerKindMain, KRotation{});
        if (pawn) {
            pawn->SetCharacterType(characterType);
            pawn->InitMeshData();
            pawn->InitMainPlayerData(nullptr, 0);
        }
    }
    KLevel* level = engine->GetActiveKLevel();
    if (level) {
        if (g_pActiveViewport) level->AddKViewport(g_pActiveViewport);
        level->DigestWeatherData();
        level->m_bLevelLightEnable = 1;
        level->SetLevelActorLightEnable(1);
        if (g_KRenderInterface) g_KRenderInterface->SetSpecularPower(level->m_fSpecularPower);
    }
    if (!pawn) {
        StateLog()->LogMessage(LOG_ERROR, kLogCategory, u"......Spawnning kplayer failed!!! Spawnning kplayer failed!!!\n");
        return ChangeState(engine, GameState_Shutdown::Instance());
    }
    // A new character the character selection let into the tutorial (its
    // may-start flag) whose tutorial state is 0 plays the tutorial first.
    if (StateSwitchOn(FO_ENABLETUTORIAL) && g_bConnectToServer) {
        CTutorialManager* tutorial = CTutorialManager::Instance();
        if (tutorial->m_bCanStartTutorial && pawn->m_nTutorialState == 0) {
            tutorial->SetPlayer(pawn);
            return ChangeState(engine, GameState_Tutorial::Instance());
        }
    }
    if (KOrvansWindowManager::Instance()->Init(eWindowState_Main) != 0)
        K_FATAL_ASSERT(u"src\\GameState_SpawnMainPlayer", 141,
                       u"GameState_SpawnMainPlayer::Process KOrvansWindowManager::Init(eWindowState_Main) 建立對話視窗失敗");
    KOrvansWindowManager* windows = KOrvansWindowManager::Instance();
    windows->UpdatePlayerDollUI(pawn);
    windows->UpdateCharStateUI(pawn, 1);
    windows->UpdateEquipmentUI(pawn);
    windows->UpdateSkillStateUI(pawn);
    if (CModifyManager::Exists()) CModifyManager::Instance()->UpdateUI(pawn, 3);
    // The ten-level bonuses not collected yet, told once on entering.
    pawn->SetLev_Prompt(0);
    if (KOrvanUIOptionDlg* options = KOrvanUIOptionDlg::Find()) options->ApplySettings();
    // The entering board ends as a warp's does: the screen change has
    // ended, so the next top-level render fades the loading board (with its
    // tip) and its icon out, and the board's end hands the world to the
    // player (KPlayerBase::OnWarpEndCallBack).
    CTransitionManager* transitions = CTransitionManager::Instance();
    if (KBoardTransition* board = transitions->GetDefaultBoardTransition(0, 0)) {
        board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(pawn);
        board->m_pfnEndCallBack = &KPlayerBase::OnWarpEndCallBack;
    }
    CTransitionManager::SetTransitionSettled();
    transitions->m_bFadeOutDefaultBoards = 1;
    if (g_pActiveViewport) {
        // A camera blend the character screens started (3 s) must not carry
        // into the world: on a fast machine it would still run here and take
        // the camera away from the player.
        g_pActiveViewport->StopMoveBlend();
    }
    // The camera follows the player from behind, so the movement keys walk
    // where the player looks.
    pawn->CameraChasingMe();
    return ChangeState(engine, GameState_Playing::Instance());
    K_GUARD_END(u"GameState_SpawnMainPlayer::Process")
}

namespace {
// The movie dialog's black board over the world until a movie fades it out,
// with the dialog as the lock dialog; only for a main player whose
// game-function flag 63 of group 0 is clear.
void ShowEnteringBlackBoard() {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || player->GetGameFunctionFlag(0, 63) || !KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* movie = windows->FindDialog<KOrvanMovieDlg>(KOrvanMovieDlg::kKind);
    if (!movie) return;
    movie->SetBlack(1);
    windows->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
}
}  // namespace

void GameState_SpawnMainPlayer::EndState(KGamePlayEngine*) {
    K_GUARD_BEGIN
    // The board waits for a movie the server starts to fade it out, so it is
    // shown only with a server (an offline test start would stay black).
    // With the tutorial on it shows when no tutorial is due, and the
    // may-start flag is cleared so that a second pass through spawning never
    // enters the tutorial again.
    if (!StateSwitchOn(FO_ENABLETUTORIAL)) {
        if (g_bConnectToServer) ShowEnteringBlackBoard();
    } else {
        CTutorialManager* tutorial = CTutorialManager::Instance();
        if (!tutorial->m_bCanStartTutorial && g_bConnectToServer) ShowEnteringBlackBoard();
        tutorial->m_bCanStartTutorial = 0;
    }
    // Entering the world reports the main player's level to the event tips
    // (the level tips it has not seen yet).
    if (!StateSwitchOn(FO_ENABLETUTORIAL) && StateSwitchOn(FO_ENABLEEVENTTIP) && KPlayerBase::s_pMainPlayer)
        CEventTipManager::Instance()->ShowEventTip(CEventTipManager::eEventTip_Lev, KPlayerBase::s_pMainPlayer->GetLev(), 0);
    K_GUARD_END(u"GameState_SpawnMainPlayer::EndState")
}

// --- playing ---------------------------------------------------------------------------------

int GameState_Playing::BeginState(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    if (StateSwitchOn(FO_ENABLETUTORIAL)) {
        // The tutorial is over once the game is entered. Only a registered
        // manager is destroyed: a start that never passed the character
        // selection (a test start) registered none, and that is no failure.
        CManagerManagerer* registry = CManagerManagerer::Instance();
        CTutorialManager* tutorial = CTutorialManager::Instance();
        if (registry->IsManagerRegistered(tutorial) && registry->DelAndDestroyManager(tutorial) != 0) {
            StateLog()->LogMessage(LOG_ERROR, kLogCategory,
                                   u"CTutorialManager::Instance()->Destroy() ERROR!!!ERROR!!!ERROR!!!\n");
            return ChangeState(engine, GameState_Shutdown::Instance());
        }
        if (g_bConnectToServer) ShowEnteringBlackBoard();
    }
    KAudioManager::Instance()->IntoNewScene();
    m_dDisconnectWait = 0.0;
    m_bLogoutAfterDisconnect = 0;
    return 0;
    K_GUARD_END(u"GameState_Playing::BeginState")
}

int GameState_Playing::Process(KGamePlayEngine* engine, double frameSeconds) {
    K_GUARD_BEGIN
    engine->TickAll(frameSeconds);
    engine->RenderAll();
    if (!g_bConnectToServer) {
        g_dNowNetworkLatency = 0.0;
        return 0;
    }
    if (engine->m_pBridge && engine->m_pBridge->Process() == 1) return 0;
    // The link is lost.
    if (m_bLogoutAfterDisconnect && StateSwitchOn(FO_ENABLEAUTOLOGOUT)) {
        m_dDisconnectWait += frameSeconds;
        if (m_dDisconnectWait > 1.0) {
            m_dDisconnectWait = 0.0;
            m_bLogoutAfterDisconnect = 0;
            return ChangeState(engine, GameState_Logout::Instance());
        }
        return 0;
    }
    // The system menu's disconnect box (shown once for the menu's life).
    ++m_nDisconnectBoxes;
    KOrvanSystemDlg::MessageBox_ServerDisconnect();
    return 0;
    K_GUARD_END(u"GameState_Playing::Process")
}

void GameState_Playing::EndState(KGamePlayEngine*) {
    K_GUARD_BEGIN
    // A tip waiting for the server's data must not show over the next
    // state's windows.
    if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
    KOrvansWindowManager::Instance()->CloseAllDialog();
    K_GUARD_END(u"GameState_Playing::EndState")
}

// --- tutorial --------------------------------------------------------------------------------

int GameState_Tutorial::BeginState(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    // Offline play: no server message is dispatched while the tutorial runs.
    g_bConnectToServer = 0;
    // The player stands talking while the opening movies and the lesson
    // choice run.
    if (KPlayerBase* player = CTutorialManager::Instance()->GetPlayer())
        if (KPlayerController* controller = player->GetPlayerController())
            controller->SetCurrentState(EPS_Talk, 1, 0.0f);
    LoadData(engine);
    KAudioManager::Instance()->IntoNewScene();
    return 0;
    K_GUARD_END(u"GameState_Tutorial::BeginState")
}

void GameState_Tutorial::LoadData(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    if (KOrvansWindowManager::Instance()->Init(eWindowState_Tutorial) != 0) {
        StateLog()->LogMessage(LOG_ERROR, kLogCategory,
                               u"GameState_Tutorial::LoadData KOrvansWindowManager::Instance()->Init() "
                               u"ERROR!!!ERROR!!!ERROR!!!\n");
        ChangeState(engine, GameState_SpawnMainPlayer::Instance());
        return;
    }
    CTutorialManager* tutorial = CTutorialManager::Instance();
    tutorial->SetCurrentState(CTutorialNewCreateMovie::Instance());
    if (CInputMapper* mapper = CInputManager::Instance()->GetInputMapper()) {
        mapper->ResetDefaultMapping();
        mapper->LoadMapping();
    }
    // The player's own mark on the minimap.
    if (KPlayerBase* player = tutorial->GetPlayer())
        if (auto* minimap = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) {
            const uint64_t id = player->GetObjectID();
            const KVector3 at = player->m_Pos;
            minimap->AddPawnIcon(uint32_t(id), uint32_t(id >> 32), at.x, at.y, player->m_strName, 32);
        }
    K_GUARD_END(u"GameState_Tutorial::LoadData")
}

int GameState_Tutorial::Process(KGamePlayEngine* engine, double frameSeconds) {
    K_GUARD_BEGIN
    engine->TickAll(frameSeconds);
    engine->RenderAll();
    // Nothing is dispatched here: what the servers send waits, up to the
    // cap, for the spawn state that follows (which drops it unread).
    if (engine->m_pBridge) engine->m_pBridge->DropHeldMessagesOver(GameClientBridge::kHeldMessageCap);
    return 0;
    K_GUARD_END(u"GameState_Tutorial::Process")
}

void GameState_Tutorial::EndState(KGamePlayEngine*) {
    K_GUARD_BEGIN
    g_bConnectToServer = 1;
    KOrvansWindowManager::Instance()->CloseAllDialog();
    // No lesson's mouse grab outlives the tutorial.
    CTutorialManager::ReleaseLessonLocks();
    K_GUARD_END(u"GameState_Tutorial::EndState")
}

// --- logout ----------------------------------------------------------------------------------

int GameState_Logout::BeginState(KGamePlayEngine* engine) {
    K_GUARD_BEGIN
    // The game session ends with its connection: what the server sends
    // after the logout is never queued on the login screens (the next
    // character's login makes a new one).
    if (engine && engine->m_pBridge) engine->m_pBridge->CloseConnection();
    CLogManager* log = StateLog();
    CManagerManagerer* registry = CManagerManagerer::Instance();
    // The account's settings files are saved and freed: the next login
    // loads its own account's files into fresh objects.
    KKbSetConfig::Destroy();
    KInterfaceConfig::Destroy();
    for (const SManagerStartRow& row : PerLoginDestroyOrder()) {
        if (!ManagerRowGateOpen(row)) continue;
        if (registry->DelAndDestroyManager(row.instance()) != 0) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"%s", ManagerDestroyFailureText(row).c_str());
            return ChangeState(engine, GameState_Shutdown::Instance());
        }
    }
    for (const SManagerStartRow& row : PerLoginRegisterOrder())
        if (RegisterManagerRow(row) != 0) return ChangeState(engine, GameState_Shutdown::Instance());
    if (KOptionConfig::Instance()->Init() != 0) {
        // Without the options the game cannot go on: shut down instead of
        // staying in a state that runs no frame.
        log->LogMessage(LOG_ERROR, kLogCategory, u"KOptionConfig::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return ChangeState(engine, GameState_Shutdown::Instance());
    }
    CInputManager::Instance()->ResetReceiver();
    CInputManager::Instance()->SetInputMapper(new KOrvansInputMapper());
    engine->m_nDebugMode = KEngine::DEBUG_NONE;
    KPlayerBase::s_pMainPlayer = nullptr;
    GameState_Login::Instance()->m_bReturningFromLogout = 1;
    const int result = ChangeState(engine, GameState_Login::Instance());
    // Hiding the other players is a choice of the session that ended: the
    // next login shows them again.
    KOrvansInputMapper::SetHideOtherPlayers(0);
    KPawnBase::s_bHideAllPawns = 0;
    return result;
    K_GUARD_END(u"GameState_Logout::BeginState")
}

// --- shutdown --------------------------------------------------------------------------------

int GameState_Shutdown::Process(KGamePlayEngine* engine, double) {
    engine->m_bQuit = 1;
    return 0;
}
