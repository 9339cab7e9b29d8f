// The client's start-up on the sample tree and on damaged copies of it: on
// the sample it starts (its log says what it loaded) and ends by itself;
// on a damaged tree it stops with a message that names the file that failed
// (and why), and the program ends cleanly, with exit code 1 rather than a
// crash. Each case runs the real client in the Game/ folder of a sample tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "ConfigTestTree.h"
#include "PackageWriter.h"
#include "SanitizerReports.h"
#include "TestPaths.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVANS_CLIENT_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANS_CLIENT_LEAK_CHECK 1
#endif
#endif

namespace {

struct RunResult {
    bool exited = false;  // ended by itself (not by a signal)
    int code = -1;
    std::string output;   // standard output and standard error
};

// Runs the client from the tree's Game folder (the program takes the
// folder it lies in as its game folder, so it is copied there).
RunResult RunClient(const ConfigTestTree& tree, const std::string& environment = std::string()) {
    RunResult result;
    const std::filesystem::path client = tree.Game() / "orvans";
    std::error_code ec;
    std::filesystem::create_hard_link(KorvansBinaryDir() / "Game" / "orvans", client, ec);
    if (ec) std::filesystem::copy_file(KorvansBinaryDir() / "Game" / "orvans", client, ec);
    if (ec) {
        result.output = "cannot place the client: " + ec.message();
        return result;
    }
    // A display is named, as on a desktop: under the offscreen driver the
    // message boxes of a failure must still not wait for anyone. A client
    // that has not ended after 120 s is stopped with SIGABRT, on which the
    // sanitizer build prints the stack it was waiting in. The thread
    // sanitizer build's client reads the test binaries' suppressions.
    const std::string command = "cd '" + tree.Game().string() +
                                "' && DISPLAY=\"${DISPLAY:-:0}\" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
                                "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_abort=1\" " +
                                SanitizerProgramEnvironment() + environment +
                                " timeout -s ABRT -k 10 120 ./orvans S000R000 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

// Every log file the run left, as UTF-8-ish text (ASCII of the UTF-16).
std::string LogText(const ConfigTestTree& tree) {
    std::string text;
    std::error_code ec;
    if (!std::filesystem::is_directory(tree.Game() / "log", ec)) return text;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Game() / "log", ec)) {
        const std::vector<uint8_t> bytes = tree.Read("Game/log/" + entry.path().filename().string());
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            if (bytes[i + 1] == 0) text.push_back(char(bytes[i]));
    }
    return text;
}

TEST(StartUpFailure, TheSampleTreeStartsWithItsFeatureSwitchesAndEndsByItself) {
    ConfigTestTree tree;
    tree.BuildSample();
    ASSERT_TRUE(PackageWriter::WriteSamplePackages(tree.Root()));  // the loading board's picture among them
    // In the address-sanitizer build the run also checks for leaks at exit
    // (the suite itself runs with leak checks off): every object, texture,
    // mesh and board made at run time is freed by the shutdown.
#ifdef KORVANS_CLIENT_LEAK_CHECK
    // System libraries keep a few blocks of their own to the end (the
    // session bus's, a driver's): the exit code is left to the program, and
    // only a leak with a frame of ours counts.
    const RunResult run = RunClient(tree, kSanitizerLeakCheckEnvironment);
    EXPECT_EQ(SanitizerErrors(run.output), "") << run.output;
    EXPECT_EQ(LeakRecordsOfOurs(run.output), "");
#else
    const RunResult run = RunClient(tree);
#endif
    EXPECT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string log = LogText(tree);
    EXPECT_NE(log.find("KEngine::Init() Success"), std::string::npos) << log;
    EXPECT_NE(log.find("KGamePlayEngine::InitEngine feature switches loaded from ../Game/FunctionOption.INI (222 keys "
                       "of [OPTION])"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("ERROR!!!"), std::string::npos) << log;
    // What it runs on, one line each.
    // The splash window showed the sample picture while the engine started.
    for (const char* line : {"Splash ../Game/logo.tga 64 x 48\n", "KD3D:: video driver: offscreen\n",
                             "KD3D:: graphics: OpenGL ", "KSoundSystem::InitKSoundLib sound device: "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(StartUpFailure, AMissingAndABrokenEffectFileAreLeftOutAndTheRunGoesOn) {
    ConfigTestTree tree;
    tree.BuildSample();
    ASSERT_TRUE(PackageWriter::WriteSamplePackages(tree.Root()));
    ASSERT_TRUE(std::filesystem::remove(tree.Path("RiriData/ClientSide1/HLSL/PP_ColorBloomH.fx")));
    tree.Write("RiriData/ClientSide1/HLSL/PP_ColorSaturation.fx",
               {'@', 't', 'e', 'c', 'h', 'n', 'i', 'q', 'u', 'e', '\n', '@', 'p', 'a', 's', 's', ' ', 'P', '\n'});
    const RunResult run = RunClient(tree);
    EXPECT_EQ(SanitizerErrors(run.output), "") << run.output;
    EXPECT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string log = LogText(tree);
    EXPECT_NE(log.find("KD3DEffect::LoadEffect BloomH: ..\\RiriData\\ClientSide1\\HLSL\\PP_ColorBloomH.fx cannot be "
                       "opened; the effect is left out"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("KD3DEffect::LoadEffect Saturation: ..\\RiriData\\ClientSide1\\HLSL\\PP_ColorSaturation.fx "
                       "line 1: @technique takes one name; the effect is left out"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("KEngine::Init() Success"), std::string::npos) << log;
}

// An offscreen start on a desktop with no session bus: nothing launches one
// (a "dbus-launch" first on the path would leave its mark), and an
// Option.ini with a 1 MB line is used as far as it reads and left on disk
// byte for byte.
TEST(StartUpFailure, AnOffscreenStartLaunchesNoBusAndKeepsADamagedOptionFile) {
    ConfigTestTree tree;
    tree.BuildSample();
    ASSERT_TRUE(PackageWriter::WriteSamplePackages(tree.Root()));
    std::vector<uint8_t> option = tree.Read("Game/Option.ini");
    ASSERT_GE(option.size(), 2u);
    const std::string damage = "\n[GAMELOGIN]\nDEFAULTLOGINNAME=" + std::string(1 << 20, 'x') + "\nDEFAULTVIEWWORLD=1\n";
    for (char c : damage) {
        option.push_back(uint8_t(c));
        option.push_back(0);
    }
    tree.Write("Game/Option.ini", option);
    const std::filesystem::path bin = tree.Root() / "bin";
    const std::filesystem::path mark = tree.Root() / "bus-launched";
    std::filesystem::create_directories(bin);
    {
        std::FILE* script = std::fopen((bin / "dbus-launch").c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fprintf(script, "#!/bin/sh\ntouch '%s'\nexit 1\n", mark.c_str());
        std::fclose(script);
    }
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const RunResult run =
        RunClient(tree, "PATH=\"" + bin.string() + ":$PATH\" env -u DBUS_SESSION_BUS_ADDRESS -u DBUS_SYSTEM_BUS_ADDRESS");
    EXPECT_EQ(SanitizerErrors(run.output), "") << run.output;
    EXPECT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the session bus was launched";
    EXPECT_EQ(tree.Read("Game/Option.ini"), option);
    const std::string log = LogText(tree);
    EXPECT_NE(log.find("Option.ini was not read whole"), std::string::npos) << log;
    EXPECT_NE(log.find("KEngine::Init() Success"), std::string::npos) << log;
}

TEST(StartUpFailure, DamagedTreesStopWithAMessageNamingTheFileAndExitCleanly) {
    const std::string longLine = "LOADEMITTER=" + std::string(1100, 'X');
    struct Case {
        const char* name;
        std::function<void(const ConfigTestTree&)> damage;
        std::vector<std::string> shown;   // on standard error (the log may not be open)
        std::vector<std::string> logged;  // in the log, when it is open
    } cases[] = {
        {"system configuration repeating a list value",
         [](const ConfigTestTree& tree) {
             tree.WriteText("Game/System.INI",
                            "[EMITTERLOADPACKAGELIST]\nLOADEMITTER=EMITTER_COMMON\nLOADEMITTER=EMITTER_COMMON\n");
         },
         {"../Game/System.INI: line 3: a value the list already holds", "Exception History: ../Game/System.INI: line 3",
          "KConfigTokenBase::LoadFileDataByAutoSerial"},
         {}},
        {"system configuration with a list entry before any section",
         [](const ConfigTestTree& tree) { tree.WriteText("Game/System.INI", "LOADEMITTER=EMITTER_COMMON\n"); },
         {"../Game/System.INI: line 1: a list entry before any [section]"},
         {}},
        {"system configuration with a line too long",
         [&longLine](const ConfigTestTree& tree) {
             tree.WriteText("Game/System.INI", "[EMITTERLOADPACKAGELIST]\n" + longLine + "\n");
         },
         {"../Game/System.INI: line 2 is longer than 1023 characters", "CHECK FILE System.ini",
          "no log was written"},
         {}},
        {"empty font file",
         [](const ConfigTestTree& tree) { tree.Write("EngineResource/Font/wqy-microhei.ttc", {}); },
         {"FreeType cannot open the font file ../EngineResource/Font/wqy-microhei.ttc", "FT_New_Face cjk failed"},
         {"FreeType cannot open the font file ../EngineResource/Font/wqy-microhei.ttc"}},
        {"feature switches missing a key",
         [](const ConfigTestTree& tree) {
             GameTreeWriter::ConfigFile options = ConfigTestTree::SampleConfig("FunctionOption.ini");
             options.Remove("OPTION", "ENABLESIGN");
             tree.WriteIni("Game/FunctionOption.INI", options);
         },
         {},
         {"CFunctionOption::Init GetFunctionValue_Bool[OPTION][ENABLESIGN] error!",
          "CSysFunctionManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!"}},
        {"music program table missing",
         [](const ConfigTestTree& tree) {
             std::filesystem::remove(tree.Path("RiriData/ClientSide1/MusicProgram.KDat"));
         },
         {"KAudioManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!"},
         {"KAudioManager::SetupMusicProgram cannot open ..\\RiriData\\ClientSide1\\MusicProgram.KDat"}},
        {"font settings with a short row",
         [](const ConfigTestTree& tree) { tree.WriteText("RiriData/ClientSide1/FontInfo.KDat", "0\tLatin.ttf\n"); },
         {"InitEngine Error.... ..\\RiriData\\ClientSide1\\FontInfo.KDat"},
         {"FontInfo.KDat"}},
        // A table the start reads, removed: named though the step read
        // another whole first.
        {"world map table removed",
         [](const ConfigTestTree& tree) { std::filesystem::remove(tree.Path("RiriData/ClientSide1/WorldMap.KDat")); },
         {"InitEngine Error...."},
         {"Init failed after reading ..\\RiriData\\ClientSide1\\WorldMap.KDat, which cannot be opened",
          "CMapManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!"}},
        {"log folder that is a file",
         [](const ConfigTestTree& tree) { tree.Write("Game/log", {'x'}); },
         {"LOG SYSTEM INIT FAILED..", "the log folder ..\\Game\\log cannot be written (it is not a folder)",
          "(no log was written; the lines before this one tell why)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTestTree tree;
        tree.BuildSample();
        // The whole sample tree, packages too: a damage the start-up reaches
        // only after the game's tables (which name packaged pictures) must
        // not stop at a missing package instead.
        ASSERT_TRUE(PackageWriter::WriteSamplePackages(tree.Root()));
        ASSERT_TRUE(tree.Exists("EngineResource/Font/wqy-microhei.ttc"));
        c.damage(tree);
        const RunResult run = RunClient(tree);
        EXPECT_EQ(SanitizerErrors(run.output), "") << run.output;
        EXPECT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.code, 1) << run.output;
        for (const std::string& text : c.shown) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        const std::string log = LogText(tree);
        for (const std::string& text : c.logged) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        // A start-up that stops before the log opens never sends the player
        // to it.
        if (log.empty()) {
            EXPECT_EQ(run.output.find("has the details"), std::string::npos) << run.output;
        }
    }
}

}  // namespace
