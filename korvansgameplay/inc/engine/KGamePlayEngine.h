#pragma once
// KGamePlayEngine: the game's engine object. It derives from KEngine, runs
// KEngine's start-up first, creates the game-client bridge and the
// game-info manager and then registers the game's data managers in their
// fixed start order (GameManagerStartOrder.h), counting failures instead of
// stopping at the first. It stores the render, input and sound interfaces
// it is given, runs the current game state once per main-loop pass
// (Process), and keeps the launcher's command line, the main player and the
// temporary levels of scripted scenes.
//
// Main thread only.
#include <cstdint>

#include "base/GamePlaySettings.h"
#include "bridge/GameClientBridge.h"
#include "core/KMath.h"
#include "engine/KEngine.h"
#include "login/LoginClient.h"

class CGameInfoManager;
class GameStateBase;
class KLevel;
class KPlayerBase;
struct KRuntimeClass;

// The engine's bridge: the game-client bridge whose factory slots create the
// game's actors.
// The bridge of the game: its spawn factories make the world's actors in
// the engine's levels (bridge/KEngineClientBridge.cpp). No data of its own.
class KEngineClientBridge : public GameClientBridge {
public:
    // Kind 0 the main player on its map's level (loaded here, with its
    // ghosts and pre-loaded NPCs), 1 another player, 4 the tutorial player;
    // null for kinds 2 and 3 and (logged) above 4.
    KActor* CreateKActor(uint32_t mapId, int32_t kind, const KVector3& position, const KRotation& rotation,
                         uint8_t unused) override;
    KNPCBase* CreateKNPCBase(int32_t kind, const KVector3& position, const KRotation& rotation,
                             uint16_t npcId) override;
    KPet* CreateKPet(int32_t kind, const KVector3& position, const KRotation& rotation, uint16_t npcId) override;
    KInteractiveActor* CreateKInterActiveActor(int32_t kind, const KVector3& position, const KRotation& rotation,
                                               uint16_t npcId, uint8_t interactiveKind) override;
    // World position of a server position in the active level: minus the
    // level's half size (0 without a terrain).
    static KVector3 ServerToWorld(const KVector3& server);
};

// The game engine is also the game areas' settings and their requests
// (base/GamePlaySettings.h): the areas below the engine see only that face.
class KGamePlayEngine : public KEngine, public SGamePlaySettings {
public:
    // The launcher's fields: at most four (region 4).
    static constexpr int kLauncherFieldCount = 4;
    // Player kinds of SpawnKPlayer.
    static constexpr int32_t kPlayerKindMain = 0;
    static constexpr int32_t kPlayerKindTutorial = 4;

    KGamePlayEngine() = default;
    ~KGamePlayEngine() override;

    // KEngine::InitEngine, then the transport's shared values from section
    // NETWORK of the system configuration (LoadTransportSettings; without
    // them a WARNING line, and start-up goes on for an offline start), the
    // bridge and the game-info manager, then every data manager of the
    // start order and the script commands. A failure is logged at ERROR and
    // counted; the next entry still starts. With any failure the summary
    // line and -1; otherwise the start state becomes current and 0.
    int InitEngine(Platform::Window* mainWindow) override;
    // Stores the renderer in g_KRenderInterface (a null renderer is fatal),
    // reads the adapter (InitD3D) and runs the graphics manager's support
    // check. 0, or -1 after logging what failed.
    int InitRenderInterface(KRenderInterface* renderer) override;
    // Sets the input interface up for the window (value2, a
    // Platform::Window*; value1 is the module instance, 0 here) with the
    // keyboard on, stores it and creates its device (a null interface or a
    // device that cannot be made is fatal: "Init Input Interface Error!!"),
    // puts every key and button up, connects the device to the input
    // manager's receivers and installs a new KOrvansInputMapper. 0.
    int InitInputInterface(KInputInterface* input, uintptr_t value1, uintptr_t value2) override;
    // Makes the sound interface the process-wide one and (re)starts the
    // audio manager on it (ReleaseAll, then Init with the window). 0, or -1
    // (logged) when the audio manager cannot start; no sound device is not
    // a failure.
    int InitSoundInterface(KSoundInterface* sound, uintptr_t window) override;
    // With an input interface: its keyboard poll and the input manager's
    // frame (CInputManager::Process); then the bridge's pending messages are
    // flushed and KEngine::TickAll runs.
    int TickAll(double frameSeconds) override;
    // Once per main-loop pass: CFrameTimer::Update, then the current game
    // state's Process with the frame time (its result in m_nLastStateResult).
    void Process() override;
    // "!INJURE": a pawn (kind bits 0x11000000) starts its injure recoil.
    void StartHitReaction(KActor* actor) override;
    // Bridge, the script commands and the data managers go down, then the
    // engine layer (every registered manager in reverse order of
    // registration).
    int Destroy() override;
    // The game-client bridge.
    void* GetMember() override;
    KActor* GetMainPlayer() override;
    CManagerBase* GetScriptManager() override;
    // CScriptManager::UseScript.
    int UseScript(const KBasicString& scriptName, KActor* pawn) override;
    // KEngine::LoadLevel; then, when it loaded and the map-data switch is
    // set, the level's music program (with the play-music switch) and the
    // distance range of the level from the map table.
    int LoadLevel(KBasicString& name, KLevel* level, int32_t playMusic, int32_t applyMapData) override;

    // ---- game-master commands (KGamePlayEngine_GMCommand.cpp) ----
    // A line typed into the chat that begins with "!": split into name and
    // argument text, passed through the GM gate (see the .cpp), then
    // offered to the three server tables, the engine layer's table and the
    // local table. 1 when consumed (a closed gate swallows the line), else
    // KEngine::ProcessCommand's answer for the whole line.
    int ProcessCommand(KBasicString line) override;
    // The server tables (GMCommandTable.h) and the local table
    // (KGamePlayEngine_GMCommand2.cpp): 1 when they took the command, 0
    // when it is not theirs or its argument check failed.
    virtual int ProcessGMCommand_Level1(const KBasicString& name, const KBasicString& args);
    virtual int ProcessGMCommand_Level2(const KBasicString& name, const KBasicString& args);
    virtual int ProcessGMCommand_Level3(const KBasicString& name, const KBasicString& args);
    virtual int ProcessGMCommand_Other(const KBasicString& name, const KBasicString& args);
    // Whether GM commands may run at all: the open versions 1, 2, 4 and 5
    // always; the others only for a main player with a GM level.
    static bool IsGMGateOpen(int32_t openVersion, int32_t gmLevel);
    // Whether the name is one of the local table's commands.
    static bool IsLocalGMCommand(const KBasicString& name);
    // The local table also needs a GM level or an offline start
    // (SGMCommandGate::IsLocalGMCommandAllowed).
    // A start without the servers: the network-mode flag is 0 and not
    // because the tutorial runs (the tutorial clears the flag too, yet the
    // player is a logged-in player without the local commands).
    bool IsOfflineStart() const;
    // The number of words of an argument text, counted up to the limit
    // (an empty text has none; every single space separates two words).
    // The words are kept in m_aGMTokens.
    int32_t CountGMWords(const KBasicString& args, int32_t limit);

    // The game's overlay: mode 4 (game-play information), modes 7 and 8
    // (drawn by the item tooltips and the NPC tips: nothing here), the
    // engine's modes otherwise.
    int RenderDebugInfo() override;
    static constexpr int32_t kDebugGamePlay = 4;
    static constexpr int32_t kDebugItem = 7;
    static constexpr int32_t kDebugQuest = 8;  // "!QuestInfo": NPC tips list their unmet quest conditions

    // Ends the current state (EndState), makes the new one current and
    // begins it: its BeginState's result. Changing to the current state
    // does nothing and answers 0.
    int ChangeState(GameStateBase* state);
    GameStateBase* GetState() const { return m_pCurrentState; }
    // Makes a state current without ending the old one or beginning the new
    // one (InitEngine's start state; tests).
    void SetCurrentState(GameStateBase* state) { m_pCurrentState = state; }
    // The requests of the areas below the engine: ChangeState to the
    // shutdown or the logout state; the bridge.
    void RequestShutdown() override;
    void RequestLogout() override;
    void RequestSpawnMainPlayer() override;
    GameClientBridge* GetGameBridge() override;
    EGameStateKind CurrentGameStateKind() const override;
    void SetMiniGameMode(int32_t on) override { m_aModeSwitches[kMiniGameModeSwitch] = on; }
    int32_t GetMiniGameMode() const override { return m_aModeSwitches[kMiniGameModeSwitch]; }
    // LoadLevel with the map-data switch releases the NPC kind templates.
    bool MapLoadReleasesNpcTemplates() const override { return true; }
    // Spawns a player pawn of the class 100 units above the position in the
    // active level with its controller: kind 0 the main player (the input
    // manager's controller, and the engine's main player), kind 4 the
    // tutorial player (only while ENABLETUTORIAL is on), any other kind
    // another player. The pawn, or null.
    KPlayerBase* SpawnKPlayer(KRuntimeClass* playerClass, const KVector3& position, const KBasicString& actorName,
                              int16_t playerKind, const KRotation& rotation);
    // Queries again the resources of the active level's meshes and pawns
    // (class kinds 2 and 17): after a window rebuild released them.
    void ResetAllActorFSM();
    // Keeps the launcher's login fields for the login manager by region
    // (0 and 5: account and password; 2: the 32-unit key; 4: the four-field
    // form). The account and password are handed on and the engine's copies
    // cleared. 1.
    int SetLauncherCmd(const KBasicString& commandLine);
    // A scripted scene's own level: the bridge goes into restricted mode, the
    // ghosts are removed, the scene is loaded as the new active level and
    // given the viewport; one frame is not rendered. The viewport's addition
    // result.
    int GoToTempLevel(const KBasicString& sceneName) override;
    // Back from the scripted scene: the temporary level is deleted, the first
    // level is active again and restricted mode ends.
    void BackFromTempLevel() override;

    // Whether this edition may run in the configured region: editions from
    // open version 4 on run only in region 0.
    static bool EditionRegionAllowed(int32_t openVersion, int32_t region) { return openVersion < 4 || region == 0; }

    // The command line with every space-separated field after the first
    // shown as asterisks of the same length (for log lines).
    static KBasicString MaskCommandLine(const KBasicString& commandLine);

    // ---- members ----
    // The whole command line; the scene name of a test start.
    KBasicString m_strCommandLine;
    int32_t m_bStartUpFailed = 0;
    int32_t m_nStartUpFailures = 0;
    // Non-zero ends the main loop (the shutdown state sets it).
    int32_t m_bQuit = 0;
    // Mode switches of other subsystems (house editing, mini-games, the main
    // player's controller).
    static constexpr int32_t kMiniGameModeSwitch = 1;
    int32_t m_aModeSwitches[3] = {0, 0, 0};
    KEngineClientBridge* m_pBridge = nullptr;
    // The client of the login server (InitEngine gives it the configured
    // game-server address until the login manager picks a login server).
    LoginClient m_LoginClient;
    CGameInfoManager* m_pGameInfoManager = nullptr;
    // The launcher's fields as SetLauncherCmd split them (the login fields
    // are cleared once handed on).
    KBasicString m_aLauncherFields[kLauncherFieldCount];
    int32_t m_nLauncherFieldCount = 0;
    // What the current state's Process answered in the last pass.
    int32_t m_nLastStateResult = 0;

    // ---- values of the local game-master commands ----
    static constexpr int32_t kGMTokenCount = 10;
    KBasicString m_aGMTokens[kGMTokenCount];  // the words of the last counted argument text

private:
    GameStateBase* m_pCurrentState = nullptr;
};

// The object ids of NPCs spawned locally ("!BornOfflineNPC"): counts up
// from 0xF0000000.
extern uint32_t g_dwOfflineNPCID;

// The process-wide game engine (the engine the program entry created), or
// null.
KGamePlayEngine* GetGamePlayEngine();
