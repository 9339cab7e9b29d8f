#pragma once
// The game states: the client is always in exactly one of start, login,
// spawn main player, playing, logout and shutdown (the tutorial state comes
// with the tutorial). The engine's Process runs the current state's Process
// once per main-loop pass with the frame time; states change only through
// KGamePlayEngine::ChangeState, which ends the old state (EndState) and
// begins the new one (BeginState).
//
//     start ──LOGIN "TRUE"──> login ──character chosen──> spawn main player ──> playing
//       │ (no login: server switch off, or the bridge opened) ──────────────────^   │
//       └──bridge does not open──> shutdown <──window closed, failures──  logout <──┘
//                                                                            └──> login
//
// Each state is a singleton created on first use (GameState_X::Instance) and
// released by KGamePlayEngine::Destroy. Main thread only.
#include <cstdint>

#include "base/GamePlaySettings.h"

class KGamePlayEngine;

class GameStateBase {
public:
    virtual ~GameStateBase() = default;
    virtual int BeginState(KGamePlayEngine* engine) { return 0; }
    virtual int Process(KGamePlayEngine* engine, double frameSeconds) { return 0; }
    virtual void EndState(KGamePlayEngine* engine) {}
    // Deletes the state's singleton.
    virtual void Release() = 0;

    // KGamePlayEngine::ChangeState.
    static int ChangeState(KGamePlayEngine* engine, GameStateBase* state);
};

// The singleton form of a state.
template <class T>
class GameStateSingleton : public GameStateBase {
public:
    static T* Instance() {
        if (!s_pInstance) s_pInstance = new T();
        return s_pInstance;
    }
    static bool Exists() { return s_pInstance != nullptr; }
    void Release() override {
        if (s_pInstance == this) s_pInstance = nullptr;
        delete static_cast<T*>(this);
    }
    // Releases the singleton when there is one.
    static void ReleaseInstance() {
        if (s_pInstance) s_pInstance->Release();
    }

private:
    static inline T* s_pInstance = nullptr;
};

// Reads SYSTEMOPTION/LOGIN: "TRUE" goes to the login; otherwise straight to
// spawning (a test start without a server, or after the bridge opened), or
// to the shutdown when the bridge does not open.
class GameState_Start : public GameStateSingleton<GameState_Start> {
public:
    int Process(KGamePlayEngine* engine, double frameSeconds) override;
};

// The login scene "S053R000", the login windows and the login flow.
class GameState_Login : public GameStateSingleton<GameState_Login> {
public:
    static constexpr int32_t kClientVersion = SGamePlaySettings::kClientVersion;
    static constexpr const char16_t* kLoginScene = u"S053R000";
    static constexpr uint32_t kVersionMismatchText = 1236;

    int BeginState(KGamePlayEngine* engine) override;
    int Process(KGamePlayEngine* engine, double frameSeconds) override;
    void EndState(KGamePlayEngine* engine) override;
    // Loads and sets up the login scene; on failure the shutdown state.
    void LoadLoginScene(KGamePlayEngine* engine);
    // Compares the patch version with the client's; a mismatch shows the
    // version message box (UI string 1236 in a one-button box), whose OK
    // (answer 2, KOrvanVerIDDlg::OnMsgCallBack_CheckProgramVersion) shuts
    // down.
    void CheckProgramVersion(KGamePlayEngine* engine);
    // The server's program version (the first word of the main player's
    // data) against the client's 1048: with the version check on and the
    // two differing, UI string 1237 formatted with 1048 and the server's
    // version is logged, the game changes to the shutdown state and the
    // answer is -1; otherwise 0.
    static int CheckServerProgramVersion(uint32_t serverVersion) {
        return SGamePlaySettings::CheckServerProgramVersion(serverVersion);
    }

    int32_t m_bReturningFromLogout = 0;
    int32_t m_bLogoFinished = 0;
    // Whether the last CheckProgramVersion opened the version box.
    int32_t m_bVersionBoxShown = 0;
};

// Spawns the main player: from the server's spawn message, or for a test
// start at SPAWNPOSITION on the map the command line names.
class GameState_SpawnMainPlayer : public GameStateSingleton<GameState_SpawnMainPlayer> {
public:
    int BeginState(KGamePlayEngine* engine) override;
    int Process(KGamePlayEngine* engine, double frameSeconds) override;
    void EndState(KGamePlayEngine* engine) override;

    // SYSTEMOPTION/SPAWNPOSITION ("x,y,z", default "0,0,2000"): three
    // integers; anything else logs a line and gives the default.
    struct SSpawnPosition {
        int32_t x = 0, y = 0, z = 2000;
    };
    static SSpawnPosition ReadSpawnPosition();
};

// The game: a frame of ticks and renders, then the received messages; a
// lost link shows the disconnect box, or logs out after 1 s when the
// automatic logout is on and the player asked for it.
class GameState_Playing : public GameStateSingleton<GameState_Playing> {
public:
    int BeginState(KGamePlayEngine* engine) override;
    int Process(KGamePlayEngine* engine, double frameSeconds) override;
    void EndState(KGamePlayEngine* engine) override;

    int32_t m_bLogoutAfterDisconnect = 0;
    double m_dDisconnectWait = 0.0;
    // How often the disconnect box was asked for (the system menu shows it).
    int32_t m_nDisconnectBoxes = 0;
};

// Re-creates the per-login managers, reloads the options and goes back to
// the login; a failure shuts down.
class GameState_Logout : public GameStateSingleton<GameState_Logout> {
public:
    int BeginState(KGamePlayEngine* engine) override;
};

// The offline tutorial: the client is its own world while it runs. Entry
// clears the server switch (no server message is dispatched), builds the
// tutorial layout and starts the tutorial; every way out goes back to
// spawning the main player, which then goes on into the playing state.
class GameState_Tutorial : public GameStateSingleton<GameState_Tutorial> {
public:
    int BeginState(KGamePlayEngine* engine) override;
    int Process(KGamePlayEngine* engine, double frameSeconds) override;
    void EndState(KGamePlayEngine* engine) override;
    // The tutorial layout; on failure back to spawning the main player.
    void LoadData(KGamePlayEngine* engine);
};

// Its first frame sets the engine's quit flag.
class GameState_Shutdown : public GameStateSingleton<GameState_Shutdown> {
public:
    int Process(KGamePlayEngine* engine, double frameSeconds) override;
};
