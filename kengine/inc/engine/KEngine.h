#pragma once
// KEngine: the engine object. It starts the engine's services in a fixed
// order (InitEngine), owns the list of loaded levels and the active level,
// runs one engine frame (TickAll, RenderAll), answers the developer console
// (Command, ProcessCommand), draws the debug overlay (RenderDebugInfo) and
// shuts everything down again (Destroy).
//
// Exactly one engine exists per process; the game creates it as
// KGamePlayEngine, which provides the render, input and sound interfaces
// and its own Process, and calls the KEngine versions of the operations it
// extends.
//
//     KGamePlayEngine* engine = new KGamePlayEngine();
//     g_pKEngine = engine;
//     if (engine->InitEngine(window) != 0) ...;   // logs what failed
//     ... each frame: engine->TickAll(dt); engine->RenderAll();
//     engine->Destroy();
//
// Paths: the process never changes its working folder. InitEngine makes
// "..\Game" (relative to the game folder, at first the working folder the
// program starts in) the path resolver's base, or the ARCHIVEPATH folder
// when the configuration names one (Platform::ChangeGameFolder).
//
// Main thread only.
#include <cstdint>

#include "core/EngineServices.h"
#include "core/EngineSettings.h"
#include "core/KBasicString.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KLevel;
class KActor;
class KRenderInterface;
class CFreeTypeFont;
namespace Platform {
class Window;
}

// The input interface (input/KInputInterface.h) the program entry creates
// and hands to InitInputInterface; the engine releases and deletes it at
// shutdown.
class KInputInterface;

// The sound interface (audio/KSoundInterface.h) the program entry creates
// and hands to InitSoundInterface; the engine destroys and deletes it at
// shutdown.
class KSoundInterface;

class KEngine : public SEngineSettings, public SEngineServices {
public:
    static constexpr int32_t kClientProgramVersion = 1048;
    static constexpr int32_t kDefaultGameServerPort = 6210;
    static constexpr int kTokenRowSize = 200;
    static constexpr int kSmallTokenRowSize = 100;

    KEngine();
    virtual ~KEngine();
    KEngine(const KEngine&) = delete;
    KEngine& operator=(const KEngine&) = delete;

    // Starts the engine's services in order; 0, or -1 at the first failing
    // step after logging its message at level ERROR.
    virtual int InitEngine(Platform::Window* mainWindow);
    // After a failed InitEngine: the data file the start stopped on and
    // what was wrong with it, for the message to the player (empty when the
    // failure was not a file's).
    const KBasicString& GetInitFailure() const { return m_strInitFailure; }
    // The derived engine stores and initialises the interfaces; KEngine's
    // own forms store nothing and answer 0.
    virtual int InitRenderInterface(KRenderInterface* renderer);
    virtual int InitInputInterface(KInputInterface* input, uintptr_t value1, uintptr_t value2);
    virtual int InitSoundInterface(KSoundInterface* sound, uintptr_t value);
    // One engine frame; the manager wheels' result.
    virtual int TickAll(double frameSeconds);
    // Shuts everything down in order; CLogManager::Destroy's result. When
    // InitEngine brought the object system up, Destroy first runs
    // ShutdownObjectSystem.
    virtual int Destroy();
    // The program's shutdown of the objects: the renderer's textures and
    // skeletal buffers, the window caches, the loader threads and the
    // renderer's resources are released, then every object of the object
    // system is destroyed and deleted (KObject::SystemStaticDestroy), so
    // nothing made at run time outlives the program. Once per InitEngine;
    // later calls do nothing.
    void ShutdownObjectSystem();
    // Renders the active level, unless a render is to be skipped or the
    // device is lost.
    virtual void RenderAll();
    // Draws the overlay of the current mode. 0.
    int RenderDebugInfo() override;
    // The derived engine runs its game state here.
    virtual void Process();
    // 1 when the line was an engine console word, else 0.
    virtual int ProcessCommand(KBasicString line);
    // The engine layer's table of game-master commands, consulted by the
    // game between its server tables and its local one: it holds none (0).
    virtual int ProcessGMCommand_Engine(const KBasicString& name, const KBasicString& args) { return 0; }
    // One of the derived engine's members; null here.
    virtual void* GetMember();
    // The main player's pawn, or null before it is spawned (the game engine
    // answers; the engine has none). Sound actors play around it.
    KActor* GetMainPlayer() override;
    // Loads (or, loaded already, activates) a level; the name is upper-cased
    // in place and an empty one becomes "AUTOPLAYMAP". The map load's
    // result, or the activation's.
    virtual int LoadLevel(KBasicString& name, KLevel* level, int32_t unused, int32_t activate);

    // Console: the engine's words first, then the active level's hook.
    int Command(const KBasicString& line);

    // Levels.
    KLevel* AddKLevel(const KBasicString& name, int32_t activate);
    // Removes the level from the list and destroys it. Deleting the active
    // level leaves no active level; deleting one before it keeps the same
    // level active. 0, or -1 when it is not in the list.
    int DelKLevel(KLevel* level);
    int GetKLevelNoby(const KBasicString& name);
    int SetActiveKLevel(KLevel* level);
    int SetActiveKLevelNo(int32_t index);
    KLevel* GetKLevelByNo(int32_t index);
    // The level at the active index, or null when the index is not valid.
    KLevel* GetActiveKLevel() override;
    int32_t GetKLevelCount() const { return m_vecLevel.Count(); }
    // Drops the destroyed actors of every level (the object sweep's part).
    void RoutineWork();

    // 1 when the specular switch is on and the active level has specular light.
    int IsSpecularLightEnabled() override;

    // The game's hook for "!INJURE": starts the hit reaction of a pawn
    // (class kind 2). The engine itself has no pawns.
    virtual void StartHitReaction(KActor* actor);
    // The script manager the start-up registers (ticked every half second);
    // the game provides it, the engine alone has none.
    virtual CManagerBase* GetScriptManager();
    // Starts the named script (ending the running one) for a pawn, or for no
    // pawn: the scene paths' node scripts. The game's script manager answers;
    // the engine alone runs no scripts: 0.
    int UseScript(const KBasicString& scriptName, KActor* pawn) override;

    // ---- fields, in the engine's order (the settings the lower areas
    // read are SEngineSettings', core/EngineSettings.h) ----
    int32_t m_bEffect = 0;              // a post-processing chain is selected
    int32_t m_nReserved1 = 0;
    int32_t m_nMeshRenderWord = 0;
    int32_t m_nSceneNodeWord = 1;       // the second level-mode switch: 0 in the login scene and a scripted scene
    // (the first level-mode switch, m_nLevelFileWord, is SEngineSettings':
    // the level loader reads it)
    int32_t m_bDynamicLibSibSupport = 0;
    int32_t m_bWalkOptimization = 1;
    int32_t m_nReserved2 = 1;
    int32_t m_nViewportTickWord = 0;
    int32_t m_nIntersectWord = 0;
    KBasicString m_strScratch;               // the overlay's formatting buffer
    char16_t m_szScratch[64];                // shared scratch of the table readers
    KBasicString m_strShaderName;            // the camera shader of script shader types other than 0
    KBasicString m_aTokens[kTokenRowSize];   // the shared token rows of the table readers
    KBasicString m_aTokens2[kSmallTokenRowSize];
    KBasicString m_aTokens3[kSmallTokenRowSize];
    KVector<KLevel*> m_vecLevel;
    int32_t m_nActiveLevel = -1;
    CFreeTypeFont* m_pFont = nullptr;
    KBasicString m_strInitFailure;
    bool m_bObjectSystemStarted = false;  // InitEngine started it; ShutdownObjectSystem ends it
    int32_t m_bSkipNextRender = 0;
    Platform::Window* m_hMainWindow = nullptr;
    int32_t m_nSpawnWord = 0;
    KBasicString m_strUnconfirmedTraditional;  // "(未確認)"
    KBasicString m_strNone;                    // "NONE"
    KBasicString m_strNoneResource;            // "NONE.NONE"
    KBasicString m_strUnconfirmedSimplified;   // "(未确认)"

    // The path actor the last "!RUNPATH" started (empty at start).
    KBasicString m_strRunningPath;

private:
    void RenderDebugFps();
    void RenderDebugFrameInfo();
    void RenderDebugUIInfo();
    void DrawDebugText(int32_t x, int32_t y, const KBasicString& text, uint32_t argb);
};

// ---- process-wide engine values ---------------------------------------------------

extern KEngine* g_pKEngine;
extern KInputInterface* g_pKInputInterface;
// g_pKSoundInterface: audio/KSoundInterface.h.
// g_bConnectToServer, g_bEditorMode and g_bShowHiddenMaterial: core/EngineSettings.h.
// "GAMESERVERIP" (the built-in default when missing) and "GAMESERVERPORT".
extern char16_t g_szGameServerIP[64];
extern int32_t g_nGameServerPort;
// The game folder the paths resolve against (256 units).
extern char16_t g_szGameFolderPath[256];
// The program's folder with a trailing separator (set by the program entry).
extern KBasicString g_strProgramFolder;
// The network latencies (seconds): the game-client bridge copies them from
// its connection each frame; the debug overlay and the game's connection
// light read them. Declared here only.
extern double g_dBestNetworkLatency;
extern double g_dWorstNetworkLatency;
extern double g_dNowNetworkLatency;

// The client data version from "../PatchVersion.dat" (one little-endian
// 32-bit integer), read once and cached; -1 when missing or short.
int GetPatchVersion();
// Forgets the cached version (tests).
void ResetPatchVersion();
// Upper-cases a zero-terminated wide text in place (ASCII letters).
void UpperCaseWideString(char16_t* text);
