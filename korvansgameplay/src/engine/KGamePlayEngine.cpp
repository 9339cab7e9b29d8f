#include "engine/KGamePlayEngine.h"

#include "PlatformWindow.h"

#include "skills/TurnManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

#include <new>
#include <string>

#include "core/FrameTimer.h"
#include "bridge/GameClientBridge.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "options/KGraphicManager.h"
#include "options/KInterfaceConfig.h"
#include "options/KKbSetConfig.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "script/ScriptManager.h"
#include "base/SysFunctionManager.h"
#include "render/TransitionManager.h"
#include "TransportSettings.h"
#include "bridge/GameInfoManager.h"
#include "engine/GameManagerStartOrder.h"
#include "engine/GameStates.h"
#include "login/LoginManager.h"
#include "mall/IBShopManager.h"
#include "pawn/KPlayerController.h"
#include "tutorial/KTutorialPlayer.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "pawn/KPawnBase.h"
#include "script/OrvansScriptManager.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/KGhostManager.h"

namespace {

// The lines the fatal reports of the interface set-ups name.
constexpr int kRenderInterfaceFatalLine = 872;
constexpr int kInputInterfaceFatalLine = 920;

bool LookUpSystemConfig(const char16_t* section, const char16_t* key, std::u16string& value) {
    KBasicString found;
    if (KSystemConfig::Instance()->GetVarValue(KBasicString(section), KBasicString(key), found) != KCONFIG_FOUND)
        return false;
    value.assign(found.View());
    return true;
}

}  // namespace

KGamePlayEngine* GetGamePlayEngine() { return dynamic_cast<KGamePlayEngine*>(g_pKEngine); }

void KGamePlayEngine::RequestShutdown() { K_GUARD_BEGIN ChangeState(GameState_Shutdown::Instance());  K_GUARD_END(u"KGamePlayEngine::RequestShutdown") }

void KGamePlayEngine::RequestLogout() { K_GUARD_BEGIN ChangeState(GameState_Logout::Instance());  K_GUARD_END(u"KGamePlayEngine::RequestLogout") }

void KGamePlayEngine::RequestSpawnMainPlayer() { K_GUARD_BEGIN ChangeState(GameState_SpawnMainPlayer::Instance());  K_GUARD_END(u"KGamePlayEngine::RequestSpawnMainPlayer") }

GameClientBridge* KGamePlayEngine::GetGameBridge() { return m_pBridge; }

SGamePlaySettings::EGameStateKind KGamePlayEngine::CurrentGameStateKind() const {
    K_GUARD_BEGIN
    const GameStateBase* state = GetState();
    if (!state) return eGameState_Other;
    if (GameState_Login::Exists() && state == GameState_Login::Instance()) return eGameState_Login;
    if (GameState_Playing::Exists() && state == GameState_Playing::Instance()) return eGameState_Playing;
    if (GameState_Tutorial::Exists() && state == GameState_Tutorial::Instance()) return eGameState_Tutorial;
    return eGameState_Other;
    K_GUARD_END(u"KGamePlayEngine::CurrentGameStateKind")
}

KGamePlayEngine::~KGamePlayEngine() {
    if (KOrvansController::s_pBridge == m_pBridge) KOrvansController::s_pBridge = nullptr;
    delete m_pBridge;
    m_pBridge = nullptr;
    if (m_pGameInfoManager) {
        delete m_pGameInfoManager;
        m_pGameInfoManager = nullptr;
    }
    m_strCommandLine.Empty();
    for (KBasicString& field : m_aLauncherFields) field.Empty();
}

int KGamePlayEngine::InitEngine(Platform::Window* mainWindow) {
    K_GUARD_BEGIN
    if (KEngine::InitEngine(mainWindow) != 0) return -1;
    {
        std::string address;
        for (const char16_t* p = g_szGameServerIP; *p && address.size() < 63; ++p) address.push_back(char(uint8_t(*p)));
        m_LoginClient.SetLoginInfo(address.c_str(), g_nGameServerPort);
        // A login request waits for its reply inside a frame: the window
        // keeps answering the desktop meanwhile, and what the player does
        // then is handled after the wait (no window code runs inside it).
        m_LoginClient.SetWaitHook([] { Platform::PumpWindowEvents(); });
    }
    CLogManager* log = CLogManager::Instance();
    // Item links in the toolkit's edits read the main player's forger and
    // lowered-level records through these lookups.
    KPlayerBase::InstallItemLinkLookups();
    // The transport's shared values come from the system configuration, which
    // is loaded now, and must be in place before the bridge connects. An
    // offline start needs none, so their absence is logged, not fatal.
    // The line names the configuration's files: a cut or damaged one is
    // the likeliest cause, and the login's own failure later names none.
    if (LoadTransportSettings(&LookUpSystemConfig) != 0)
        log->LogMessage(LOG_WARNING, kLogCategory,
                        u"KGamePlayEngine::InitEngine no transport settings in [NETWORK] of the system configuration "
                        u"(%s, %s): server connections will fail\n",
                        KSystemConfig::Instance()->m_strSystemFile, KSystemConfig::Instance()->m_strUserFile);
    m_bStartUpFailed = 0;
    m_nStartUpFailures = 0;
    auto fail = [this, log](const std::u16string& line) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"%s", line.c_str());
        m_bStartUpFailed = 1;
        ++m_nStartUpFailures;
    };
    // The bridge, then the game-info manager over it (not registered).
    if (!m_pBridge) m_pBridge = new (std::nothrow) KEngineClientBridge();
    if (!m_pBridge) fail(u"GameClientBridge ERROR!!!ERROR!!!ERROR!!!\n");
    // The controllers find pawns by id in this bridge between dispatches
    // too (a hunt chases its target frame after frame); a bridge a test put
    // there first stays.
    if (m_pBridge && !KOrvansController::s_pBridge) KOrvansController::s_pBridge = m_pBridge;
    if (!m_pGameInfoManager) {
        m_pGameInfoManager = new CGameInfoManager(m_pBridge);
        m_pGameInfoManager->Init();
    }
    // Every data manager in its order; a failure is counted and the next
    // one still starts (a manager that failed stays out of the registry).
    for (const SManagerStartRow& row : GameManagerStartOrder()) {
        if (!ManagerRowGateOpen(row)) continue;
        if (RegisterManagerRow(row) != 0) {
            m_bStartUpFailed = 1;
            ++m_nStartUpFailures;
        }
        if (row.instance == GameManagerStartOrder()[2].instance && CSysFunctionManager::Exists() &&
            CSysFunctionManager::Instance()->m_pFunctionOption)
            log->LogMessage(LOG_NOTICE, kLogCategory,
                            u"KGamePlayEngine::InitEngine feature switches loaded from %s (%d keys of [OPTION])\n",
                            CSysFunctionManager::Instance()->m_FunctionToken.m_strFileName.c_str(),
                            CSysFunctionManager::Instance()->GetCountBySectionName(KBasicString(u"OPTION")));
    }
    if (KOrvansScriptManager::Init() != 0) fail(u"KOrvansScriptManager::Init() ERROR!!!ERROR!!!ERROR!!!\n");
    if (m_bStartUpFailed) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"遊戲資料載入異常, 異常數量[%d], 請檢查Log!!!\n",
                        m_nStartUpFailures);
        return -1;
    }
    m_pCurrentState = GameState_Start::Instance();
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitEngine")
}

int KGamePlayEngine::InitRenderInterface(KRenderInterface* renderer) {
    K_GUARD_BEGIN
    if (!renderer) K_FATAL_ASSERT(u"src\\KGamePlayEngine", kRenderInterfaceFatalLine, u"Init Render Interface Error!!");
    g_KRenderInterface = renderer;
    if (g_KRenderInterface->InitD3D() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"g_KRenderInterface->InitD3D() error!!\n");
        return -1;
    }
    if (KGraphicManager::Instance()->CheckSupportInfo() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KGraphicManager::Instance()->CheckSupportInfo()!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitRenderInterface")
}

int KGamePlayEngine::InitInputInterface(KInputInterface* input, uintptr_t instance, uintptr_t window) {
    K_GUARD_BEGIN
    if (!input) K_FATAL_ASSERT(u"src\\KGamePlayEngine", kInputInterfaceFatalLine, u"Init Input Interface Error!!");
    input->Init(instance, reinterpret_cast<Platform::Window*>(window), 0, 1, 1);
    g_pKInputInterface = input;
    if (input->InitDevice() == -1)
        K_FATAL_ASSERT(u"src\\KGamePlayEngine", kInputInterfaceFatalLine, u"Init Input Interface Error!!");
    CInputManager* manager = CInputManager::Instance();
    manager->ResetReceiver();
    input->SetReceiver(&manager->m_KeyboardReceiver, &manager->m_MouseReceiver);
    manager->SetInputMapper(new KOrvansInputMapper());
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitInputInterface")
}

int KGamePlayEngine::InitSoundInterface(KSoundInterface* sound, uintptr_t window) {
    K_GUARD_BEGIN
    g_pKSoundInterface = sound;
    KAudioManager* audio = KAudioManager::Instance();
    audio->ReleaseAll();
    if (audio->Init(window) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KAudioManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitSoundInterface")
}

int KGamePlayEngine::TickAll(double frameSeconds) {
    K_GUARD_BEGIN
    // Input first: the keyboard poll and the input manager's frame, so the
    // frame's levels, timers and audio see this frame's input.
    if (g_pKInputInterface) {
        g_pKInputInterface->UpdateDevices();
        CInputManager::Instance()->Process(frameSeconds);
    }
    if (m_pBridge) m_pBridge->FlushMessage();
    return KEngine::TickAll(frameSeconds);
    K_GUARD_END(u"KGamePlayEngine::TickAll")
}

void KGamePlayEngine::Process() {
    K_GUARD_BEGIN
    CFrameTimer* timer = CFrameTimer::Instance();
    timer->Update();
    m_nLastStateResult = m_pCurrentState ? m_pCurrentState->Process(this, timer->m_dDeltaTime) : 0;
    K_GUARD_END(u"KGamePlayEngine::Process")
}

int KGamePlayEngine::ChangeState(GameStateBase* state) {
    K_GUARD_BEGIN
    if (state == m_pCurrentState) return 0;
    // The messages after the one that brought the change are the new
    // state's to dispatch, or to leave.
    if (m_pBridge) m_pBridge->EndDispatch();
    if (m_pCurrentState) m_pCurrentState->EndState(this);
    m_pCurrentState = state;
    return state ? state->BeginState(this) : 0;
    K_GUARD_END(u"KGamePlayEngine::ChangeState")
}

int KGamePlayEngine::LoadLevel(KBasicString& name, KLevel* level, int32_t playMusic, int32_t applyMapData) {
    K_GUARD_BEGIN
    // A new map: the NPC and interactive kind templates of the old one go;
    // the next spawn of a kind builds its template again.
    if (applyMapData && CNPCManager::Exists()) {
        CNPCManager::Instance()->ReleaseAllNpcResource();
        CNPCManager::Instance()->ReleaseAllInterActiveNPCResource();
    }
    const int result = KEngine::LoadLevel(name, level, playMusic, applyMapData);
    if (result != 0 || !applyMapData) return result;
    if (playMusic) KAudioManager::Instance()->PlayMusicProgram(name);
    // The level's distance range: 250 up to half the map record's level
    // distance, which bounds targeting and following.
    SMapData* map = nullptr;
    KLevel* target = level ? level : GetActiveKLevel();
    if (target && CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDStr(name, map) == 0 && map) {
        target->m_nActorViewDistMin = 250;
        target->m_nActorViewDistMax = map->m_nLevelDistance >> 1;
    }
    return result;
    K_GUARD_END(u"KGamePlayEngine::LoadLevel")
}

KPlayerBase* KGamePlayEngine::SpawnKPlayer(KRuntimeClass* playerClass, const KVector3& position,
                                           const KBasicString& actorName, int16_t playerKind,
                                           const KRotation& rotation) {
    K_GUARD_BEGIN
    const KVector3 raised{position.x, position.y, position.z + 100.0f};
    KPlayerController* controller = nullptr;
    KRuntimeClass* spawnClass = playerClass ? playerClass : KRUNTIME_CLASS(KPlayerBase);
    if (playerKind == kPlayerKindTutorial) {
        // Only while the tutorial is switched on; its pawn is always a
        // tutorial player.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLETUTORIAL)) return nullptr;
        // Its controller becomes the input's: while a main player plays
        // outside the tutorial, the keys and the mouse would then move the
        // tutorial player and the main player's attacks would never go out.
        if (KPlayerBase::s_pMainPlayer && CurrentGameStateKind() != eGameState_Tutorial) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"KGamePlayEngine::SpawnKPlayer a tutorial player outside the tutorial: "
                                                u"refused, the main player keeps its controller\n");
            return nullptr;
        }
        controller = new KTutorialManagerController();
        spawnClass = KRUNTIME_CLASS(KTutorialPlayer);
    } else {
        controller = playerKind == kPlayerKindMain ? new KMainPlayerController() : new KPlayerController();
    }
    KLevel* level = GetActiveKLevel();
    KActor* actor = level ? level->SpawnKActor(spawnClass, raised, rotation, 1, 1, 0) : nullptr;
    KPlayerBase* pawn = actor && actor->IsKindOf(KRUNTIME_CLASS(KPlayerBase)) ? static_cast<KPlayerBase*>(actor)
                                                                               : nullptr;
    if (!pawn) {
        delete controller;
        if (actor && level) level->DestroyKActor(actor);
        return nullptr;
    }
    if (!actorName.IsEmpty()) pawn->SetActorName(actorName);
    if (playerKind == kPlayerKindMain) {
        CInputManager::Instance()->m_pController = controller;
        pawn->m_bMainPlayer = 1;
        KPlayerBase::s_pMainPlayer = pawn;
    } else if (playerKind == kPlayerKindTutorial) {
        CInputManager::Instance()->m_pController = controller;
    }
    controller->SetPawn(pawn);
    pawn->SetController(controller);
    controller->Init();
    // Another player spawned while players are hidden comes out hidden.
    KOrvansInputMapper::ApplyHideOtherPlayers(pawn);
    return pawn;
    K_GUARD_END(u"KGamePlayEngine::SpawnKPlayer")
}

void KGamePlayEngine::ResetAllActorFSM() {
    K_GUARD_BEGIN
    KLevel* level = GetActiveKLevel();
    if (!level) return;
    const KVector<KActor*> actors = level->GetActorList();
    for (int32_t i = 0; i < actors.Count(); ++i) {
        KActor* actor = actors[i];
        if (!actor) continue;
        const int kind = actor->GetClassKind();
        if (kind == 2 || kind == 17) actor->DirectQueryResource();
    }
    K_GUARD_END(u"KGamePlayEngine::ResetAllActorFSM")
}

KBasicString KGamePlayEngine::MaskCommandLine(const KBasicString& commandLine) {
    K_GUARD_BEGIN
    std::u16string text(commandLine.View());
    const size_t first = text.find(u' ');
    if (first == std::u16string::npos) return commandLine;
    for (size_t i = first + 1; i < text.size(); ++i)
        if (text[i] != u' ') text[i] = u'*';
    return KBasicString(text.c_str());
    K_GUARD_END(u"KGamePlayEngine::MaskCommandLine")
}

int KGamePlayEngine::SetLauncherCmd(const KBasicString& commandLine) {
    K_GUARD_BEGIN
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    for (KBasicString& field : m_aLauncherFields) field.Empty();
    m_nLauncherFieldCount = 0;
    CLogManager* log = CLogManager::Instance();
    if (region == 0 || region == 5) {
        m_nLauncherFieldCount = KParseWideStringToToken(commandLine.c_str(), m_aLauncherFields, u' ', 3);
        if (m_nLauncherFieldCount == 3) CLoginManager::Instance()->SetAutoLogin(m_aLauncherFields[1], m_aLauncherFields[2]);
    } else if (region == 2) {
        m_nLauncherFieldCount = KParseWideStringToToken(commandLine.c_str(), m_aLauncherFields, u' ', 3);
        if (m_nLauncherFieldCount == 2 && m_aLauncherFields[1].Length() == 32)
            CLoginManager::Instance()->SetAuthKey_JP(m_aLauncherFields[1]);
    } else if (region == 4) {
        m_nLauncherFieldCount = KParseWideStringToToken(commandLine.c_str(), m_aLauncherFields, u' ', 4);
        if (m_nLauncherFieldCount == 4) {
            KBasicString parts[6];
            const int count = KParseWideStringToToken(m_aLauncherFields[2].c_str(), parts, u';', 6);
            if (count == 3) {
                const std::string number = KBasicStringToUtf8(parts[0]);
                const uint64_t account = ParseUInt64(number.c_str());
                CLoginManager::Instance()->SetAuthKey_CN(uint32_t(account), uint32_t(account >> 32), parts[1],
                                                         parts[2].ToInt(), m_aLauncherFields[3].ToInt());
            }
            for (KBasicString& part : parts) part.Empty();
        }
        if (KSystemConfig::Instance()->m_bDebugPrintInCmdLine)
            log->LogMessage(LOG_NOTICE, kLogCategory, u"orvans _tWinMain lpCmdLine2B nTokenCount %d, [%s]\n",
                            m_nLauncherFieldCount, MaskCommandLine(commandLine).c_str());
    }
    // The login data now lives in the login manager only: the engine's
    // copies of the fields after the first are cleared.
    for (int i = 1; i < kLauncherFieldCount; ++i) m_aLauncherFields[i].Empty();
    return 1;
    K_GUARD_END(u"KGamePlayEngine::SetLauncherCmd")
}

int KGamePlayEngine::GoToTempLevel(const KBasicString& sceneName) {
    K_GUARD_BEGIN
    if (m_pBridge) m_pBridge->SetRestrictedMode(true);
    KGhostManager::Instance()->RemoveAllGhost();
    KBasicString name(sceneName);
    // The level-mode switches go first: the scene's own map then loads every
    // mesh at once, so the scene shows them from its first frame.
    m_nLevelFileWord = 1;
    m_nSceneNodeWord = 0;
    LoadLevel(name, nullptr, 1, 1);
    KGhostManager::Instance()->LoadGhost(name);
    KLevel* level = GetActiveKLevel();
    const int result = level && g_pActiveViewport ? level->AddKViewport(g_pActiveViewport) : -1;
    m_bSkipNextRender = 1;
    return result;
    K_GUARD_END(u"KGamePlayEngine::GoToTempLevel")
}

void KGamePlayEngine::BackFromTempLevel() {
    K_GUARD_BEGIN
    KGhostManager::Instance()->RemoveAllGhost();
    if (KLevel* temporary = GetActiveKLevel()) DelKLevel(temporary);
    if (KLevel* first = GetKLevelByNo(0)) {
        SetActiveKLevel(first);
        m_nLevelFileWord = 0;
        m_nSceneNodeWord = 1;
        KGhostManager::Instance()->LoadGhost(first->m_strLevelName);
    }
    if (m_pBridge) m_pBridge->SetRestrictedMode(false);
    m_bSkipNextRender = 1;
    K_GUARD_END(u"KGamePlayEngine::BackFromTempLevel")
}

int KGamePlayEngine::Destroy() {
    K_GUARD_BEGIN
    if (m_pBridge) {
        m_pBridge->Close();
        if (KOrvansController::s_pBridge == m_pBridge) KOrvansController::s_pBridge = nullptr;
        delete m_pBridge;
        m_pBridge = nullptr;
    }
    KOrvansWindowManager::Destroy();
    CLoginManager::Destroy();
    if (CIBShopManager::Exists()) CIBShopManager::DestroyInstance();
    // The account's settings files are saved and freed (nothing when no
    // account was loaded).
    KKbSetConfig::Destroy();
    KInterfaceConfig::Destroy();
    GameState_Login::ReleaseInstance();
    GameState_Logout::ReleaseInstance();
    GameState_Playing::ReleaseInstance();
    GameState_Shutdown::ReleaseInstance();
    GameState_SpawnMainPlayer::ReleaseInstance();
    GameState_Start::ReleaseInstance();
    GameState_Tutorial::ReleaseInstance();
    m_pCurrentState = nullptr;
    if (m_pGameInfoManager) {
        m_pGameInfoManager->Destroy();
        delete m_pGameInfoManager;
        m_pGameInfoManager = nullptr;
    }
    KPlayerBase::s_pMainPlayer = nullptr;
    // The world-map paths hold scene-path objects of the engine: they are
    // released before the engine layer ends the object system, which frees
    // every object still alive.
    if (CMapManager::Exists()) CMapManager::Instance()->ClearWorldMapPathData();
    // So do the transformations' prepared animations and mesh sections.
    if (CTurnManager::Exists()) CTurnManager::Instance()->ClearTurns();
    return KEngine::Destroy();
    K_GUARD_END(u"KGamePlayEngine::Destroy")
}

void* KGamePlayEngine::GetMember() { return m_pBridge; }

KActor* KGamePlayEngine::GetMainPlayer() { return KPlayerBase::s_pMainPlayer; }

CManagerBase* KGamePlayEngine::GetScriptManager() { K_GUARD_BEGIN return CScriptManager::Instance();  K_GUARD_END(u"KGamePlayEngine::GetScriptManager") }
int KGamePlayEngine::UseScript(const KBasicString& scriptName, KActor* pawn) {
    K_GUARD_BEGIN
    // Only a pawn can wait for the manager script's end.
    KPawnBase* waiting = dynamic_cast<KPawnBase*>(pawn);
    return CScriptManager::Instance()->UseScript(scriptName, waiting);
    K_GUARD_END(u"KGamePlayEngine::UseScript")
}

void KGamePlayEngine::StartHitReaction(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor || !KPawnBase::IsPawnKind(actor->GetActorKind())) return;
    if (auto* pawn = dynamic_cast<KSkeletalMeshActor*>(actor)) pawn->StartInjureRecoil();
    K_GUARD_END(u"KGamePlayEngine::StartHitReaction")
}
