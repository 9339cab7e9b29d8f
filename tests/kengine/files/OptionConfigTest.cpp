// The user option file: created when missing, loaded, changed and saved
// safely.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "KLogCapture.h"
#include "files/KOptionConfig.h"

namespace {

using GameTreeWriter::ConfigFile;

std::u16string Get(const char16_t* section, const char16_t* key) {
    KBasicString out;
    if (KOptionConfig::Instance()->GetVarValue(KBasicString(section), KBasicString(key), out) != KCONFIG_FOUND)
        return u"<missing>";
    return std::u16string(out.View());
}

class OptionConfig : public ::testing::Test {
protected:
    ConfigTestTree tree;
};

TEST_F(OptionConfig, FirstStartCreatesAnEmptyFile) {
    KLogCapture log;
    ASSERT_FALSE(tree.Exists("Game/Option.ini"));
    EXPECT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"Loading FILE Option.ini...FAILED\n")) << log.Dump();
    ASSERT_TRUE(tree.Exists("Game/Option.ini"));
    EXPECT_TRUE(tree.Read("Game/Option.ini").empty());
    // Readers fall back on their defaults.
    EXPECT_EQ(Get(u"GRAPHICOPTIONSAVE", u"RESOLUTION"), u"<missing>");

    // The next start reads the empty file without complaint.
    KOptionConfig::Destroy();
    KLogCapture again;
    EXPECT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_TRUE(again.Contains(u"Loading FILE Option.ini...SUCCESS\n"));
}

TEST_F(OptionConfig, SampleFileLoads) {
    tree.BuildSample();
    KLogCapture log;
    ASSERT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"Loading FILE Option.ini...SUCCESS\n"));
    EXPECT_EQ(KOptionConfig::Instance()->m_strFileName, u"../Game/Option.ini");
    EXPECT_EQ(Get(u"GRAPHICOPTIONSAVE", u"RESOLUTION"), u"1024,768");
    EXPECT_EQ(Get(u"GRAPHICOPTIONSAVE", u"GAMMA"), u"140");
    EXPECT_EQ(Get(u"AUDIOOPTIONSAVE", u"MUSICSWITCH"), u"ON");
}

TEST_F(OptionConfig, ChangesAreSavedAndReloaded) {
    KOptionConfig* options = KOptionConfig::Instance();
    ASSERT_EQ(options->Init(), 0);
    // A section that does not exist yet is created by the option table.
    EXPECT_EQ(options->SetVarValue(u"GAMELOGIN", u"DEFAULTLOGINNAME", u"玩家 one"), 0);
    EXPECT_EQ(options->SetVarValue(u"GAMELOGIN", u"DEFAULTVIEWWORLD", u"2"), 0);
    EXPECT_EQ(options->SetVarValue(u"GRAPHICOPTIONSAVE", u"GAMMA", u"120"), 0);
    KLogCapture log;
    ASSERT_EQ(options->SaveOptionFile(), 0);
    EXPECT_TRUE(log.Contains(u"Saving FILE Option.ini...SUCCESS\n"));
    const std::vector<uint8_t> bytes = tree.Read("Game/Option.ini");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);

    KOptionConfig::Destroy();
    ASSERT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_EQ(Get(u"GAMELOGIN", u"DEFAULTLOGINNAME"), u"玩家 one");
    EXPECT_EQ(Get(u"GAMELOGIN", u"DEFAULTVIEWWORLD"), u"2");
    EXPECT_EQ(Get(u"GRAPHICOPTIONSAVE", u"GAMMA"), u"120");
}

TEST_F(OptionConfig, SecondLoadKeepsKeysOnlyInMemory) {
    tree.WriteIni("Game/Option.ini", ConfigFile::FromUtf8("[GAMELOGIN]\nDEFAULTROLEID=5\n"));
    KOptionConfig* options = KOptionConfig::Instance();
    ASSERT_EQ(options->Init(), 0);
    options->SetVarValue(u"UIOPTIONSAVE", u"SHOWMONSTER", u"1");
    options->SetVarValue(u"GAMELOGIN", u"DEFAULTROLEID", u"9");
    ASSERT_EQ(options->Init(), 0);  // the logout loads the file again
    EXPECT_EQ(Get(u"UIOPTIONSAVE", u"SHOWMONSTER"), u"1");
    EXPECT_EQ(Get(u"GAMELOGIN", u"DEFAULTROLEID"), u"5");
}

TEST_F(OptionConfig, SaveBeforeInitWritesNothing) {
    KLogCapture log;
    EXPECT_EQ(KOptionConfig::Instance()->SaveOptionFile(), -1);
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(tree.Exists("Game/Option.ini"));
}

TEST_F(OptionConfig, ReadOnlyFileIsSaved) {
    tree.WriteIni("Game/Option.ini", ConfigFile::FromUtf8("[GAMELOGIN]\nDEFAULTVIEWWORLD=1\n"));
    std::filesystem::permissions(tree.Path("Game/Option.ini"), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::group_read |
                                                                   std::filesystem::perms::others_read);
    KOptionConfig* options = KOptionConfig::Instance();
    ASSERT_EQ(options->Init(), 0);
    options->SetVarValue(u"GAMELOGIN", u"DEFAULTVIEWWORLD", u"3");
    ASSERT_EQ(options->SaveOptionFile(), 0);
    KOptionConfig::Destroy();
    ASSERT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_EQ(Get(u"GAMELOGIN", u"DEFAULTVIEWWORLD"), u"3");
}

TEST_F(OptionConfig, FailedSaveKeepsTheOldFile) {
    tree.WriteIni("Game/Option.ini", ConfigFile::FromUtf8("[GAMELOGIN]\nDEFAULTVIEWWORLD=1\n"));
    const std::vector<uint8_t> before = tree.Read("Game/Option.ini");
    KOptionConfig* options = KOptionConfig::Instance();
    ASSERT_EQ(options->Init(), 0);
    options->SetVarValue(u"GAMELOGIN", u"DEFAULTVIEWWORLD", u"7");
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directories(tree.Path("Game/Option.ini.tmp" + std::to_string(::getpid())));
    KLogCapture log;
    EXPECT_EQ(options->SaveOptionFile(), -1);
    EXPECT_TRUE(log.Contains(u"Saving FILE Option.ini...FAILED\n"));
    EXPECT_TRUE(log.Contains(u"Please check if FILE 'Option.ini' is set read-only!!\n"));
    EXPECT_EQ(tree.Read("Game/Option.ini"), before);
    EXPECT_EQ(Get(u"GAMELOGIN", u"DEFAULTVIEWWORLD"), u"7");  // memory keeps the change
}

// A 1 MB line in the middle of the sample file: the keys before it are
// used, the file is kept byte for byte through every save of the run, and
// one line says so.
TEST_F(OptionConfig, AFileDamagedPartWayIsKeptThroughEverySave) {
    tree.WriteText("Game/Option.ini", "[GRAPHICOPTIONSAVE]\nRESOLUTION=1280,1024\nGAMMA=" + std::string(1 << 20, '9') +
                                           "\n[AUDIOOPTIONSAVE]\nMUSICSWITCH=OFF\n");
    const std::vector<uint8_t> before = tree.Read("Game/Option.ini");
    KLogCapture log;
    KOptionConfig* options = KOptionConfig::Instance();
    ASSERT_EQ(options->Init(), 0);
    EXPECT_EQ(Get(u"GRAPHICOPTIONSAVE", u"RESOLUTION"), u"1280,1024");
    EXPECT_EQ(Get(u"AUDIOOPTIONSAVE", u"MUSICSWITCH"), u"<missing>");
    for (int i = 0; i < 3; ++i) {
        options->SetVarValue(u"GRAPHICOPTIONSAVE", u"GAMMA", u"60");
        EXPECT_EQ(options->SaveOptionFile(), 0);
    }
    EXPECT_EQ(tree.Read("Game/Option.ini"), before);
    EXPECT_EQ(log.Count(u"will not be rewritten this run"), 1u) << log.Dump();
    EXPECT_FALSE(log.Contains(u"Saving FILE Option.ini"));
    EXPECT_EQ(Get(u"GRAPHICOPTIONSAVE", u"GAMMA"), u"60");  // the run goes on with it in memory
}

TEST_F(OptionConfig, UnreadableFileIsNotTruncated) {
    // A line too long for the reader: the load fails, and the file stays as
    // it is until the next save replaces it.
    tree.WriteText("Game/Option.ini", "[GAMELOGIN]\nDEFAULTLOGINNAME=" + std::string(2000, 'x') + "\n");
    const std::vector<uint8_t> before = tree.Read("Game/Option.ini");
    KLogCapture log;
    EXPECT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"Loading FILE Option.ini...FAILED\n"));
    EXPECT_EQ(tree.Read("Game/Option.ini"), before);

    // Nor saved over: the keys read before the bad line are the only ones
    // in memory, and writing them would lose the rest of the file.
    ASSERT_EQ(Get(u"GAMELOGIN", u"DEFAULTLOGINNAME"), u"<missing>");
    KOptionConfig::Instance()->SetVarValue(u"GAMELOGIN", u"DEFAULTVIEWWORLD", u"3");
    EXPECT_EQ(KOptionConfig::Instance()->SaveOptionFile(), 0);
    EXPECT_EQ(tree.Read("Game/Option.ini"), before);
    EXPECT_TRUE(log.Contains(u"will not be rewritten this run")) << log.Dump();

    // A folder in the file's place: nothing loads, nothing breaks.
    KOptionConfig::Destroy();
    std::filesystem::remove(tree.Path("Game/Option.ini"));
    std::filesystem::create_directories(tree.Path("Game/Option.ini"));
    EXPECT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_EQ(KOptionConfig::Instance()->SaveOptionFile(), -1);
}

}  // namespace
