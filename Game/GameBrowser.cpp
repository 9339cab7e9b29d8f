// The client's program entry: it creates the engine on the game tree it is
// started in (its Game/ folder), builds the game window with its renderer
// (GameWindow.h) and runs the main loop (GameMainLoop.h).
//
// The main loop runs one short scene once the game plays: the
// loading board fades in over the level, holds, and fades out again; a
// screenshot is written half-way through the fade-out. A test start (a scene
// name such as S000R000) ends by itself after 4.5 s of scene time; a start
// from the launcher's line plays until the window is closed (--seconds N
// sets the end for either; 0 keeps the scene until the window is closed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/EngineManagers.h"
#include "core/FrameTimer.h"
#include "engine/GameWindow.h"
#include "PlatformWindow.h"
#include "render/KBoardTransition.h"
#include "core/KException.h"
#include "engine/GameStates.h"
#include "engine/LauncherGate.h"
#include "engine/SplashImage.h"
#include "files/KSystemConfig.h"
#include "PlatformText.h"
#include "engine/KGamePlayEngine.h"
#include "engine/GameMainLoop.h"
#include "core/KMemory.h"
#include "audio/KSoundSystem.h"
#include "options/KGraphicManager.h"
#include "options/KOrvansInputMapper.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "core/LogManager.h"
#include "GfxDevice.h"
#include "GfxProgramCache.h"
#include "PlatformAudio.h"
#include "PlatformClock.h"
#include "PlatformPath.h"
#include "PlatformStartUp.h"
#include "PlatformSystem.h"
#include "render/TransitionManager.h"
#include "SessionDriver.h"
#include "SessionGameClient.h"
#include "SessionLockStepClient.h"
#include "SessionRecorder.h"
#include "SessionScript.h"

namespace {

constexpr const char16_t* kTitle = u"Orvans";
// How long the scene runs by default, in seconds of the frame timer.
constexpr double kSceneSeconds = 4.5;

constexpr const char* kUsage =
    "usage: orvans [--seconds N] [--session FILE [--session-record FILE] [--session-sync FILE]]\n"
    "              [--record FILE] COMMANDLINE...\n"
    "  Runs in the Game/ folder of a game tree (scripts/run writes the sample tree).\n"
    "  --seconds N   end the scene after N seconds (default: 4.5 for a scene name, else when\n"
    "                the window is closed; 0: when the window is closed)\n"
    "  --session FILE         play the step list (tools/session/*.session, docs/played-session.md)\n"
    "                         through scripted input, print its summary and end; exit code 1\n"
    "                         when a step failed\n"
    "  --session-record FILE  the test server's record of what the client sent (its --record)\n"
    "  --session-sync FILE    the lock step's page with the test server (its --session-sync): what\n"
    "                         the server answers arrives at the same pass however busy the machine\n"
    "  --record FILE          write what the player does as a step list that run-session replays\n"
    "                         (its wait-message lines from --session-record's file); the game steps\n"
    "                         by the session's fixed frame\n"
    "  COMMANDLINE   the launcher's fields, or a scene name such as S000R000 for a test start;\n"
    "                anything else starts the launcher (..\\Game\\ZuLauncher.exe) instead\n";

CLogManager* Log() { return CLogManager::Instance(); }

// A played session (--session): its step list, read before the engine
// starts, and what became of it.
struct SPlayedSession {
    std::string strScriptFile;
    std::string strRecordFile;
    std::string strRecordOut;  // --record: the step list the player's input becomes
    std::string strSyncFile;   // --session-sync: the lock step's page (SessionLockStep.h)
    std::vector<SSessionStep> vecSteps;
    bool bRan = false;
    bool bPassed = false;
};
SPlayedSession& PlayedSession() {
    static SPlayedSession session;
    return session;
}

// Reads the step list; false with the reason on standard error.
bool ReadSessionScript(SPlayedSession& session) {
    std::string error;
    if (!ReadSessionScriptFile(session.strScriptFile, &session.vecSteps, &error)) {
        std::fprintf(stderr, "orvans: %s: %s\n", session.strScriptFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The program's command line: its arguments after the options, joined by
// single spaces.
KBasicString& CommandLine() {
    static KBasicString text;
    return text;
}

// The start-up watchdog: a start-up with no progress (no log line, no step
// marked) for 60 s is ended with exit code 1 and a line naming its last
// step, instead of waiting for good (a system service that never answers).
// KORVANS_STARTUP_LIMIT sets other seconds (a slow build, a test); 0 turns
// it off. KORVANS_SESSION_TIMEOUT_SCALE (1 to 100, as the played sessions
// take it) multiplies the limit, so a start under a profiler or on a loaded
// machine gets as many times as long. It watches from main's start until
// the main loop begins.
double StartUpLimitSeconds() {
    double limit = 60.0;
    if (const char* text = std::getenv("KORVANS_STARTUP_LIMIT"); text && *text) {
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        if (end == text || *end != '\0' || !(value >= 0.0 && value <= 86400.0))
            std::fprintf(stderr, "orvans: KORVANS_STARTUP_LIMIT '%s' is not a number of seconds; 60 taken\n", text);
        else
            limit = value;
    }
    if (const char* text = std::getenv("KORVANS_SESSION_TIMEOUT_SCALE"); text && *text) {
        char* end = nullptr;
        const double scale = std::strtod(text, &end);
        if (end == text || *end != '\0' || !(scale >= 1.0 && scale <= 100.0))
            std::fprintf(stderr, "orvans: KORVANS_SESSION_TIMEOUT_SCALE '%s' is not a factor of 1 to 100; 1 taken\n",
                         text);
        else
            limit *= scale;
    }
    return limit;
}

Platform::StartUpWatchdog& StartUpWatch() {
    static Platform::StartUpWatchdog watchdog(
        StartUpLimitSeconds(),
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
        [](double silent, const char* step) {
            // Standard error first: the stuck thread might hold the log.
            std::fprintf(stderr, "orvans: start-up made no progress for %.0f s (last step: %s); ending\n", silent,
                         step);
            std::fflush(stderr);
            Log()->LogMessage(LOG_FATAL, kLogCategory,
                              u"Start-up made no progress for %d s (last step: %s); the client ends\n",
                              int32_t(silent), Platform::Utf8ToUtf16(step).c_str());
            std::_Exit(1);
        });
    return watchdog;
}

// Tells the player why the game ends (a message box, or standard error
// without a display); 1, the exit code. The log is named only when there is
// one: a start-up can stop before the log opens, or because it cannot.
int Tell(const std::u16string& text) {
    StartUpWatch().Stop();  // the message may wait for the player
    const bool logged = Log()->IsFileOpen();
    Platform::MessageBox(kTitle, text + (logged ? u"(the log in ..\\Game\\log has the details)"
                                                : u"(no log was written; the lines before this one tell why)"));
    return 1;
}

// Logs the line, then tells the player.
int Fatal(const std::u16string& text) {
    Log()->LogMessage(LOG_ERROR, kLogCategory, u"%s", text.c_str());
    return Tell(text);
}

// The game window's failures are logged where they happen; the player is
// told the same line.
int WindowFailure() {
    const std::u16string& error = GetGameWindowError();
    return Tell(error.empty() ? std::u16string(u"The game window could not be built.\n") : error);
}

// Start-up and the main loop. The camera is created by class name once the
// object system is up; the game window is made by ConstructWindow, which
// hands it to the engine.
// The splash window from before the engine's start until the game window is
// built (closed on every way out). The video system stays up from the
// splash to the game window, so it is not shut down and started again in
// between.
class CStartUpSplash {
public:
    CStartUpSplash() : m_bVideo(Platform::InitVideo()) {
        if (m_bVideo) m_pWindow = OpenSplashWindow(u"../Game/logo.tga", GetGameWindowSettings().bVisible);
    }
    ~CStartUpSplash() {
        Close();
        if (m_bVideo) Platform::ShutdownVideo();
    }
    void Close() { CloseSplashWindow(m_pWindow); }

private:
    bool m_bVideo;
    Platform::Window* m_pWindow = nullptr;
};

int StartAndRun(KGamePlayEngine* engine, KViewport*& viewport, double sceneSeconds) {
    // The splash shows while the engine starts.
    Platform::NoteStartUpProgress("splash window");
    CStartUpSplash splash;
    Platform::NoteStartUpProgress("engine start");
    const int started = engine->InitEngine(nullptr);
    LogPendingSplashLines();
    if (started != 0) {
        // The file the engine stopped on, when it knows it, follows the
        // fixed text, so the player knows what to repair.
        const KBasicString& failure = engine->GetInitFailure();
        return Fatal(failure.IsEmpty() ? std::u16string(u"InitEngine Error.... \n")
                                       : u"InitEngine Error.... " + std::u16string(failure.View()) + u"\n");
    }
    if (!KGamePlayEngine::EditionRegionAllowed(KSystemConfig::Instance()->m_nOpenVersion,
                                               KSystemConfig::Instance()->m_nRegionNo))
        return Fatal(u"InitEngine Error Region error.... \n");
    viewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    if (!viewport) return Fatal(u"ActiveViewport Error.... \n");
    // The command line: the scene of a test start, or the launcher's fields
    // (whose login data is never logged in clear).
    engine->m_strCommandLine = CommandLine();
    if (KSystemConfig::Instance()->m_bDebugPrintInCmdLine)
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"orvans _tWinMain lpCmdLine =[%s]\n",
                          KGamePlayEngine::MaskCommandLine(CommandLine()).c_str());
    engine->SetLauncherCmd(CommandLine());
    splash.Close();
    Platform::NoteStartUpProgress("game window");
    if (ConstructWindow(engine, viewport) != 0) return WindowFailure();
    Platform::NoteStartUpProgress("graphic settings and sound");
    // The option file's quality switches (the glow effect among them).
    if (KGraphicManager::Instance()->ApplySettings() != 0)
        return Fatal(u"KGraphicManager::Instance()->ApplySettings() ERROR!!!ERROR!!!ERROR!!!\n");
    // Sound: no device is not a failure (the game runs silent); a missing
    // music program table is.
    if (engine->InitSoundInterface(new KD3DSoundInterface(), reinterpret_cast<uintptr_t>(engine->m_hMainWindow)) != 0)
        return Fatal(u"KAudioManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
    const KColor black(255, 0, 0, 0);
    g_KRenderInterface->Clear(viewport->GetWindowRecord(), 0, 1, 1, &black, 1.0f);
    g_KRenderInterface->Present(viewport->GetWindowRecord());
    SSampleSceneRun run;
    run.dSceneSeconds = sceneSeconds;
    SPlayedSession& session = PlayedSession();
    std::unique_ptr<CSessionGameClient> sessionClient;
    std::unique_ptr<CSessionDriver> driver;
    std::unique_ptr<CSessionLockStep> lockStep;
    if (!session.strScriptFile.empty()) {
        // The session runs until its steps are done; the scene does not end it.
        run.dSceneSeconds = 0.0;
        // Its game time steps the same each pass, however fast the machine,
        // and a pass takes at least that step: a pass that is not drawn is
        // quick, and the servers and loaders around keep the pace they have
        // beside a player's 30 frames a second.
        run.dwFixedStepMs = kSessionFrameStepMs;
        run.bPaceToFixedStep = true;
        sessionClient = std::make_unique<CSessionGameClient>(viewport);
        SSessionOptions options;
        options.strScriptName = session.strScriptFile;
        options.strRecordFile = session.strRecordFile;
        options.bLockStep = !session.strSyncFile.empty();
        // Each step's start on standard error, flushed: a run stopped from
        // outside shows where it stood.
        options.pProgress = stderr;
        // A client that runs no pass for the watch's limit is stuck: it is
        // ended, saying where (the main thread may hold anything, so only
        // standard error is written).
        options.fnStuck = [](const std::string& why) {
            std::fprintf(stderr, "orvans: session: %s; ending\n", why.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        };
        driver = std::make_unique<CSessionDriver>(session.vecSteps, options, sessionClient.get());
        if (!session.strSyncFile.empty()) {
            lockStep = std::make_unique<CSessionLockStep>();
            lockStep->SetLimitSeconds(2.0 * SessionTimeoutScale());
            lockStep->SetLoadLimitSeconds(60.0 * SessionTimeoutScale());
            std::string error;
            if (!lockStep->Open(session.strSyncFile, &error)) {
                std::fprintf(stderr, "orvans: --session-sync %s: %s\n", session.strSyncFile.c_str(), error.c_str());
                return 1;
            }
        }
        // The lock step first: the pass then starts with what the server
        // answered by its game time, and the steps see its record of it.
        run.fnBeforePass = [&driver, &lockStep](int32_t pass) {
            if (lockStep) lockStep->BeforePass(uint64_t(pass) * kSessionFrameStepMs);
            driver->BeforePass();
        };
        run.fnAfterRender = [&driver] { driver->AfterRender(); };
        // A `pace off` stretch runs its passes as fast as the machine does.
        run.fnPacePass = [&driver] { return driver->WantsPace(); };
        // Only the frames a step looks at are drawn (docs/played-session.md,
        // "What a session draws").
        // KORVANS_SESSION_DRAW_EVERY_FRAME=1 draws them all (to compare).
        const char* every = std::getenv("KORVANS_SESSION_DRAW_EVERY_FRAME");
        if (!every || std::strcmp(every, "1") != 0) run.fnDrawFrame = [&driver] { return driver->WantsFrame(); };
        driver->StartWatch();
    }
    std::unique_ptr<CSessionRecorder> recorder;
    if (!session.strRecordOut.empty()) {
        // The player's input as a step list (SessionRecorder.h): played on
        // the session's fixed step, so that its passes are the replay's.
        if (session.strScriptFile.empty()) {
            run.dSceneSeconds = 0.0;
            run.dwFixedStepMs = kSessionFrameStepMs;
            run.bPaceToFixedStep = true;
            sessionClient = std::make_unique<CSessionGameClient>(viewport);
        }
        SSessionRecorderOptions options;
        options.strOutFile = session.strRecordOut;
        options.strRecordFile = session.strRecordFile;
        recorder = std::make_unique<CSessionRecorder>(options, sessionClient.get());
        run.fnBeforePass = [&driver, &recorder, &lockStep](int32_t pass) {
            if (lockStep) lockStep->BeforePass(uint64_t(pass) * kSessionFrameStepMs);
            if (driver) driver->BeforePass();
            recorder->BeforePass();
        };
        SetWindowMessageObserver([&recorder](const Platform::WindowMessage& message) { recorder->OnMessage(message); });
    }
    StartUpWatch().Stop();  // started: the main loop has its own pace
    const int exitCode = RunMainLoop(engine, *viewport, &run);
    if (recorder) {
        SetWindowMessageObserver(nullptr);
        std::string error;
        if (recorder->Finish(&error))
            std::fprintf(stderr, "orvans: the play recorded as %s\n", session.strRecordOut.c_str());
        else
            std::fprintf(stderr, "orvans: --record: %s\n", error.c_str());
    }
    if (driver) {
        driver->StopWatch();
        driver->Finish(true);
        driver->PrintSummary(stdout);
        session.bRan = true;
        session.bPassed = driver->Passed();
    }
    if (!run.strFailure.empty()) return Tell(run.strFailure);
    return exitCode;
}

int ShowExceptions() {
    StartUpWatch().Stop();
    LockExceptionHistory();
    ShowExceptionHistory(nullptr);
    return 1;
}

// The whole run on one camera. The window and the engine are shut down
// even after an exception, so a full-screen display mode is restored.
int RunGame(double sceneSeconds) {
    KGamePlayEngine* engine = new KGamePlayEngine();
    g_pKEngine = engine;
    KViewport* viewport = nullptr;
    int exitCode = 0;
    try {
        exitCode = StartAndRun(engine, viewport, sceneSeconds);
    } catch (const char16_t*) {
        exitCode = ShowExceptions();
    }
    StartUpWatch().Stop();  // however the start-up ended
    KEngine* shutDown = engine;
    try {
        if (Shutdown(shutDown, viewport) != 0) exitCode = 1;
    } catch (const char16_t*) {
        exitCode = ShowExceptions();
    }
    if (shutDown) {  // an exception stopped the shutdown half-way
        delete shutDown;
        g_pKEngine = nullptr;
    }
    return exitCode;
}

// Reads the command line into the scene's length; false (with the reason
// on standard error) for anything it does not know.
bool ReadArguments(int argc, char** argv, double* sceneSeconds, bool* secondsGiven, bool* help) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            *help = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            const char* text = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            const double value = std::strtod(text, &end);
            if (end == text || *end != '\0' || !(value >= 0.0 && value <= 1e6)) {
                std::fprintf(stderr, "orvans: --seconds needs a number of seconds, not '%s'\n", text);
                return false;
            }
            *sceneSeconds = value;
            *secondsGiven = true;
        } else if (std::strcmp(argv[i], "--session") == 0 || std::strcmp(argv[i], "--session-record") == 0 ||
                   std::strcmp(argv[i], "--session-sync") == 0 || std::strcmp(argv[i], "--record") == 0) {
            SPlayedSession& session = PlayedSession();
            std::string& file = std::strcmp(argv[i], "--session") == 0          ? session.strScriptFile
                                : std::strcmp(argv[i], "--session-record") == 0 ? session.strRecordFile
                                : std::strcmp(argv[i], "--session-sync") == 0   ? session.strSyncFile
                                                                                 : session.strRecordOut;
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "orvans: %s needs a file\n", argv[i]);
                return false;
            }
            file = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "orvans: unknown argument '%s'\n", argv[i]);
            return false;
        } else {
            std::u16string field = Platform::Utf8ToUtf16(argv[i]);
            std::u16string line(CommandLine().View());
            if (!line.empty()) line += u' ';
            line += field;
            CommandLine() = KBasicString(line.c_str());
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double sceneSeconds = kSceneSeconds;
    bool secondsGiven = false;
    bool help = false;
    if (!ReadArguments(argc, argv, &sceneSeconds, &secondsGiven, &help)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!PlayedSession().strScriptFile.empty() && !ReadSessionScript(PlayedSession())) return 2;
    // Only the launcher, or a scene name for a test start, may start the
    // client; anything else starts the launcher and ends here.
    if (!ApplyLauncherGate(CommandLine())) return 0;
    // A player's start (the launcher's line, not a played session) plays on
    // until the window is closed unless --seconds says otherwise.
    if (!secondsGiven && PlayedSession().strScriptFile.empty() && !IsTestStartScene(CommandLine())) sceneSeconds = 0.0;
    // No leak report at exit, and the chunks stay: static destructors still
    // free their blocks after main.
    KMemory::SetShutdownOptions(false, false, "memoryLeak.log");
    // Linked shader programs are kept per user (GfxProgramCache.h): a start
    // after the first gives the driver its binaries instead of compiling. A
    // played session (a test run) leaves the user's cache alone.
    if (PlayedSession().strScriptFile.empty())
        Platform::SetGfxProgramCacheFolder(Platform::DefaultGfxProgramCacheFolder());
    // The program runs in the Game/ folder of its game tree, which is the
    // game folder the paths resolve against.
    g_strProgramFolder = KBasicString(Platform::ExecutableFolder().u16string());
    g_strProgramFolder += u"/";
    Platform::SetInteractive(true);
    // Before any thread: the C heap's settings (one arena, large blocks
    // mapped and returned when freed: PlatformStartUp.h).
    Platform::SetUpClientHeap();
    // Before any thread: an offscreen start keeps SDL off the desktop's bus
    // (environment values), and the watchdog starts watching.
    Platform::PrepareScreenlessStart();
    StartUpWatch().Start(1.0);
    // The graphics driver loads and readies its compiler on a helper thread
    // while the engine reads its configuration, presenting a frame of the
    // default window size (the options are read later, by the engine).
    Platform::StartGfxDriverWarmUp(1024, 768);
    // The sound device opens on another, for the sound system to take.
    Platform::StartAudioDeviceOpen();

    // The frame timer starts with the main loop (RunMainLoop), not here:
    // the first frame's step must not hold the start-up.
    int exitCode = RunGame(sceneSeconds);
    // A played session that did not pass fails the run, whatever the loop's
    // own exit code.
    if (!PlayedSession().strScriptFile.empty() && (!PlayedSession().bRan || !PlayedSession().bPassed) && exitCode == 0)
        exitCode = 1;
    Platform::FinishGfxDriverWarmUp();
    Platform::FinishAudioDeviceOpen();
    CFrameTimer::Release();
    KMemory::Shutdown();
    return exitCode;
}
