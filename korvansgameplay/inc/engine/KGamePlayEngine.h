#pragma once
// KGamePlayEngine: the game's engine object. It derives from KEngine, runs
// KEngine's start-up first and registers the game's own managers, stores the
// render, input and sound interfaces it is given, drives the game-client
// bridge before each engine frame and updates the frame timer in Process.
//
// Main thread only.
#include <cstdint>

#include "engine/KEngine.h"

class GameClientBridge;

class KGamePlayEngine : public KEngine {
public:
    KGamePlayEngine() = default;
    ~KGamePlayEngine() override = default;

    // KEngine::InitEngine, then the transport's shared values from section
    // NETWORK of the system configuration (LoadTransportSettings; without
    // them a WARNING line, and start-up goes on for an offline start), then
    // the transition manager on the 10 ms wheel (interval 1). 0, or -1 after
    // its message.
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
    // frame (CInputManager::Process); then the bridge's work and
    // KEngine::TickAll.
    int TickAll(double frameSeconds) override;
    // Once per frame: CFrameTimer::Update.
    void Process() override;
    // The game-client bridge.
    void* GetMember() override;
    CManagerBase* GetScriptManager() override;
    // CScriptManager::UseScript.
    int UseScript(const KBasicString& scriptName, KActor* pawn) override;

    GameClientBridge* m_pBridge = nullptr;
};
