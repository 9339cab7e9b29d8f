#pragma once
// The real game engine started offline for a benchmark: a fresh sample tree
// (tables, packages, the sample level) in a temporary folder of its own,
// KGamePlayEngine::InitEngine, the game window over the null graphics device
// (SDL's offscreen driver), a test start on "S000R000", and the frames up to
// the playing state.
//
//     KGamePlayEngine* engine = nullptr;
//     KViewport* viewport = nullptr;
//     std::string error;
//     if (!StartBenchGame("game_frame", engine, viewport, error)) ... error says what failed
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ConfigTreeWriter.h"
#include "GfxNullDevice.h"
#include "LevelWriter.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "scene/KViewport.h"

// True once the engine plays; `engine` (also g_pKEngine) and `viewport` are
// set as far as the start got. The tree is written under
// "korvans_bench_<name>_<pid>" in the temporary folder.
inline bool StartBenchGame(const char* name, KGamePlayEngine*& engine, KViewport*& viewport, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("korvans_bench_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    GameTreeWriter::SampleTreeOptions options;
    options.dataFolder = KORVANS_SOURCE_DIR "/data";
    options.outFolder = root;
    if (!GameTreeWriter::BuildSampleTree(options, &error) ||
        !PackageWriter::WriteSamplePackages(root, options.dataFolder, &error) ||
        !LevelWriter::WriteSampleLevel(root, &error))
        return false;
    Platform::SetGameFolder(root / "Game");
    GetGameWindowSettings().bVisible = false;
    GetGameWindowSettings().systemFactory = []() -> Platform::GfxSystem* { return new Platform::NullGfxSystem(); };
    engine = new KGamePlayEngine();
    g_pKEngine = engine;
    if (engine->InitEngine(nullptr) != 0) {
        error = "InitEngine failed";
        return false;
    }
    viewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    if (!viewport || ConstructWindow(engine, viewport) != 0) {
        error = "the window could not be built";
        return false;
    }
    engine->m_strCommandLine = KBasicString(u"S000R000");
    CFrameTimer::Instance()->Init();
    for (int i = 0; i < 3 && engine->GetState() != GameState_Playing::Instance(); ++i) engine->Process();
    if (engine->GetState() != GameState_Playing::Instance()) {
        error = "the test start did not reach the playing state";
        return false;
    }
    return true;
}
