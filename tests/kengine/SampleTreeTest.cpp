// The sample game tree: everything the configuration and the engine tables
// read loads from it without an error, in each of its forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "core/EngineManagers.h"
#include "KLogCapture.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"
#include "core/SysFunctionManager.h"

namespace {

// One way of building the tree. The name becomes the suffix of the generated test's name, so it
// must be unique and hold only letters, digits or underscores.
struct TreeForm {
    const char* name;
    int region;
    bool scrambled;
    bool pack;
};

class SampleTree : public ::testing::TestWithParam<TreeForm> {
protected:
    ConfigTestTree tree;
};

TEST_P(SampleTree, ConfigurationAndTablesLoad) {
    const TreeForm form = GetParam();
    tree.BuildSample(form.region, form.scrambled, form.pack);

    EXPECT_TRUE(tree.Exists("Game/INIDESC.INI"));
    // Scrambling changes the extension of these three files only: System.INI becomes System.INC,
    // while INIDESC.INI and Option.ini keep their names in every form.
    const std::string ext = form.scrambled ? ".INC" : ".INI";
    for (const char* name : {"System", "User", "FunctionOption"}) EXPECT_TRUE(tree.Exists("Game/" + (name + ext))) << name;
    EXPECT_TRUE(tree.Exists("Game/Option.ini"));
    EXPECT_TRUE(tree.Exists("EngineResource/Font/DejaVuSans.ttf"));
    EXPECT_TRUE(tree.Exists("EngineResource/Font/wqy-microhei.ttc"));
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("Archives")));
    // Checked both ways: a form without the pack must not leave one behind either.
    EXPECT_EQ(tree.Exists("RiriData_pak"), form.pack);
    if (form.pack) {
        // Everything below must come from the pack.
        std::filesystem::remove_all(tree.Path("RiriData"));
    }

    // The capture has to exist before the first Init, since the checks on the log further down
    // cover every load from here on.
    KLogCapture log;
    KSystemConfig* config = KSystemConfig::Instance();
    ASSERT_EQ(config->Init(), 0) << log.Dump();
    EXPECT_EQ(config->m_nRegionNo, form.region);
    EXPECT_EQ(config->m_bIniEncrypted, form.scrambled ? 1 : 0);
    EXPECT_EQ(config->m_bDataEncrypted, form.pack ? 1 : 0);
    EXPECT_EQ(config->ApplyArchivePath(), 0);
    // The pack must be open before the tables load, because in the pack forms the loose RiriData
    // folder is already gone.
    if (config->m_bDataEncrypted) {
        ASSERT_EQ(CRiriDataPackManager::Instance()->Init(), 0) << log.Dump();
    }
    ASSERT_EQ(KOptionConfig::Instance()->Init(), 0);
    EXPECT_TRUE(log.Contains(u"Loading FILE Option.ini...SUCCESS\n"));
    ASSERT_EQ(CSysFunctionManager::Instance()->Init(), 0) << log.Dump();
    // Region 3 differs from region 0 in its data too: this switch is 1 instead of 0, and the font
    // size below is 16 instead of 12.
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption->m_bENABLERENEWXML, form.region == 3 ? 1 : 0);
    ASSERT_EQ(CSystemManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_NE(CSystemManager::Instance()->GetFontInfo(), nullptr);
    EXPECT_EQ(CSystemManager::Instance()->GetFontInfo()->m_nPixelSize, form.region == 3 ? 16 : 12);
    ASSERT_EQ(CMultiRowDataManager::Instance()->Init(), 0) << log.Dump();
    // The table name follows the region, so region 3 reads LOGINNOTICE_R3 and region 0 reads
    // LOGINNOTICE_R0.
    KBasicString notice;
    notice.sprintf(u"LOGINNOTICE_R%d", form.region);
    EXPECT_EQ(CMultiRowDataManager::Instance()->BeginRead(notice), 0);
    ASSERT_EQ(CProbabilityManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CLODProcessor::Instance()->Init(), 0);

    // Kept last so that it covers all the loads above: an Init may return 0 and still have logged
    // a warning.
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR) + log.CountAtLevel(LOG_WARNING), 0u)
        << log.Dump();
}

// Region 0 runs loose and packed but never scrambled; region 3 is scrambled in both of its forms.
INSTANTIATE_TEST_SUITE_P(Forms, SampleTree,
                         ::testing::Values(TreeForm{"Plain", 0, false, false}, TreeForm{"Region3Scrambled", 3, true, false},
                                           TreeForm{"DataPack", 0, false, true}, TreeForm{"Region3Pack", 3, true, true}),
                         [](const ::testing::TestParamInfo<TreeForm>& info) { return std::string(info.param.name); });

TEST(SampleTreeBuilder, RefusesMissingSources) {
    ConfigTestTree tree;
    GameTreeWriter::SampleTreeOptions options;
    options.dataFolder = tree.Path("NoData");
    options.outFolder = tree.Path("Out");
    std::string error;
    EXPECT_FALSE(GameTreeWriter::BuildSampleTree(options, &error));
    EXPECT_NE(error.find("INIDESC"), std::string::npos) << error;

    // With the real data folder the build gets past the first refusal, so the error must now name
    // the missing font.
    options.dataFolder = ConfigTestTree::DataFolder();
    options.fontFolders = {tree.Path("NoFonts")};
    EXPECT_FALSE(GameTreeWriter::BuildSampleTree(options, &error));
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;

    // An empty path means no data folder was found. Starting from tools gives its sibling data, so
    // the search reaches beyond the start folder.
    EXPECT_EQ(GameTreeWriter::FindDataFolder({}, tree.Root()), std::filesystem::path());
    EXPECT_EQ(GameTreeWriter::FindDataFolder({}, std::filesystem::path(KORVANS_SOURCE_DIR) / "tools"),
              std::filesystem::path(KORVANS_SOURCE_DIR) / "data");
}

}  // namespace
