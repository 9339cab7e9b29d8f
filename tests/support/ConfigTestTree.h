#pragma once
// A temporary game tree for the configuration and engine-table tests:
//
//     ConfigTestTree tree;                        // <tmp>/korvans_config_<pid>_<test>/Game
//     tree.WriteIni("Game/User.INI", user);       // a GameTreeWriter::ConfigFile
//     tree.BuildSample();                          // or the whole sample tree from data/
//     ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
//
// It makes Game the engine's game folder for its lifetime (a ScratchGameTree).
// Afterwards it deletes the configuration singletons and the small engine
// managers (so the next test starts from their constructors), destroys the
// data-pack manager, turns the engine's feature switches off, restores the
// log level and the game folder, and removes the tree. The game's suites use
// GameConfigTestTree (support/game/), which also deletes the game's switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConfigTreeWriter.h"
#include "core/EngineFeatureSwitches.h"
#include "files/EngineManagers.h"
#include "core/KException.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"
#include "GameFolderTestSupport.h"
#include "files/RiriDataPackManager.h"
#include "TestPaths.h"

class ConfigTestTree : public ScratchGameTree {
public:
    ConfigTestTree() : ScratchGameTree("config") {
        m_nOldLogLevel = CLogManager::Instance()->GetLogLevel();
        DestroySingletons();
        ResetExceptionHistory();
    }
    ~ConfigTestTree() {
        DestroySingletons();
        CLogManager::Instance()->SetLogLevel(m_nOldLogLevel);
        ResetExceptionHistory();
    }
    ConfigTestTree(const ConfigTestTree&) = delete;
    ConfigTestTree& operator=(const ConfigTestTree&) = delete;

    static void DestroySingletons() {
        ResetEngineFeatureSwitches();
        if (CSystemManager::Exists()) CSystemManager::Instance()->Destroy();
        if (CMultiRowDataManager::Exists()) CMultiRowDataManager::Instance()->Destroy();
        if (CProbabilityManager::Exists()) CProbabilityManager::Instance()->Destroy();
        if (CLODProcessor::Exists()) CLODProcessor::Instance()->Destroy();
        if (CRiriDataPackManager::Exists()) CRiriDataPackManager::Instance()->Destroy();
        KOptionConfig::Destroy();
        KSystemConfig::Destroy();
    }

    // The project's readable sample sources.
    static std::filesystem::path DataFolder() { return KorvansSourceDir() / "data"; }

    // Writes bytes below the tree's root ("Game/User.INI").
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(Path(relative), bytes)) << relative;
    }
    void WriteIni(const std::string& relative, const GameTreeWriter::ConfigFile& file) const {
        Write(relative, file.Ini());
    }
    void WriteInc(const std::string& relative, const GameTreeWriter::ConfigFile& file) const {
        Write(relative, file.Inc());
    }
    // UTF-16 text with its mark from UTF-8 source text.
    void WriteText(const std::string& relative, const std::string& utf8) const {
        Write(relative, GameTreeWriter::Utf16TextFromUtf8(utf8, true));
    }

    // INIDESC.INI and the sample System file with the given User file, plain
    // or scrambled; iniEncrypted (when given) is written as INIDESC's
    // INIENCRYPTED value whatever the form.
    void WriteSystemFiles(const GameTreeWriter::ConfigFile& user, bool scrambled = false,
                          const char* iniEncrypted = nullptr) const {
        GameTreeWriter::ConfigFile desc = SampleConfig("INIDESC.ini");
        desc.Set("INIFILEDESC", "INIENCRYPTED", iniEncrypted ? iniEncrypted : (scrambled ? "TRUE" : "FALSE"));
        WriteIni("Game/INIDESC.INI", desc);
        const GameTreeWriter::ConfigFile system = SampleConfig("System.ini");
        if (scrambled) {
            WriteInc("Game/System.INC", system);
            WriteInc("Game/User.INC", user);
        } else {
            WriteIni("Game/System.INI", system);
            WriteIni("Game/User.INI", user);
        }
    }

    // The sample tree of data/ in this tree.
    void BuildSample(int region = 0, bool scrambled = false, bool pack = false) const {
        GameTreeWriter::SampleTreeOptions options;
        options.dataFolder = DataFolder();
        options.outFolder = Root();
        options.region = region;
        options.scrambledConfig = scrambled;
        options.dataPack = pack;
        std::string error;
        ASSERT_TRUE(GameTreeWriter::BuildSampleTree(options, &error)) << error;
    }
    // A sample configuration source with its region overlay.
    static GameTreeWriter::ConfigFile SampleConfig(const std::string& gameFile, int region = 0) {
        std::optional<GameTreeWriter::ConfigFile> file =
            GameTreeWriter::LoadSampleConfig(DataFolder(), gameFile, region);
        EXPECT_TRUE(file.has_value()) << gameFile;
        return file ? *file : GameTreeWriter::ConfigFile();
    }
    // The engine's feature switches as the region's sample switches file
    // (FunctionOption.ini with its region overlay) sets them once the game
    // has loaded it: exactly "1", "TRUE", "true" or "True" is on.
    static SEngineFeatureSwitches SampleEngineSwitches(int region) {
        const GameTreeWriter::ConfigFile file = SampleConfig("FunctionOption.ini", region);
        auto on = [&file](const char* key) {
            const std::string* value = file.Get("OPTION", key);
            EXPECT_NE(value, nullptr) << key;
            return value && (*value == "1" || *value == "TRUE" || *value == "true" || *value == "True");
        };
        SEngineFeatureSwitches switches;
        switches.bEnglishBreakLine = on("ENABLEENGLISHBREAKLINE");
        switches.bForgeName = on("ENABLEFORGENAME");
        switches.bEquipLowerLevel = on("ENABLEEQUIPLOWERLEV");
        return switches;
    }

private:
    int m_nOldLogLevel = LOG_OFF;
};
