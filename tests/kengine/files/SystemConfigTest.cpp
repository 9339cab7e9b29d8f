// The system configuration: INIDESC, System and User in both forms, the
// derived switches, and every failure message.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "KLogCapture.h"
#include "files/KSystemConfig.h"
#include "PlatformLocale.h"
#include "PlatformPath.h"

namespace {

using GameTreeWriter::ConfigFile;

// Runs KSystemConfig against configuration files that the fixture writes into a game tree, then
// checks its fields, its key table and the lines it logs. The usual path is to take or change the
// sample User file, write it with the INIDESC and System files, call Init on the singleton and
// compare. The singleton keeps its state between Init calls, so a test that loads more than one
// configuration destroys it before writing the next. Log captures are created before the call
// whose messages they check. The region and language tests need no files and work on the object
// directly.
class SystemConfig : public ::testing::Test {
protected:
    // Writes INIDESC.INI and the System and User files in the form it names.
    void WriteFiles(const ConfigFile& user, bool scrambled = false, const char* iniEncrypted = nullptr) {
        tree.WriteSystemFiles(user, scrambled, iniEncrypted);
    }
    // Returned by value, so each test can set or remove keys in its own object without touching
    // another test's sample.
    static ConfigFile SampleUser() { return ConfigTestTree::SampleConfig("User.ini"); }

    // Looks a key up in the loaded table. Any result other than KCONFIG_FOUND becomes the text
    // <missing>, which keeps an absent key apart from one with an empty value and gives a readable
    // failure message.
    static std::u16string Value(const char16_t* section, const char16_t* key) {
        KBasicString out;
        if (KSystemConfig::Instance()->GetVarValue(KBasicString(section), KBasicString(key), out) != KCONFIG_FOUND)
            return u"<missing>";
        // The returned string owns its text and so outlives the local buffer.
        return std::u16string(out.View());
    }

    // gtest builds a new fixture object for every test, so each one starts with its own tree.
    ConfigTestTree tree;
};

TEST_F(SystemConfig, ConstructorValuesBeforeInit) {
    // Has to stay ahead of the first Instance() call, because that call creates the object and
    // Exists() would then be true.
    EXPECT_FALSE(KSystemConfig::Exists());
    EXPECT_FALSE(KSystemConfig::Instance()->IsEnglishRegion());  // creates it: region 0
    ASSERT_TRUE(KSystemConfig::Exists());
    const KSystemConfig* c = KSystemConfig::Instance();
    EXPECT_EQ(c->m_bMemoryReport, 1);
    EXPECT_EQ(c->m_bCheckVersion, 1);
    EXPECT_EQ(c->m_bDebugPrintInCmdLine, 0);
    EXPECT_EQ(c->m_nOpenVersion, 0);
    // No path is chosen until Init has read the settings. The two values of 1 above are also what
    // a rejected edition leaves in place, which EditionTable relies on.
    EXPECT_EQ(c->m_pszMatCodeBookPath, nullptr);
}

TEST_F(SystemConfig, SampleConfigurationLoads) {
    tree.BuildSample();
    KLogCapture log;
    KSystemConfig* c = KSystemConfig::Instance();
    ASSERT_EQ(c->Init(), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
    EXPECT_EQ(c->m_strSystemFile, u"../Game/System.INI");
    EXPECT_EQ(c->m_strUserFile, u"../Game/User.INI");
    EXPECT_EQ(c->m_bIniEncrypted, 0);
    EXPECT_EQ(c->m_nOpenVersion, 1);
    EXPECT_EQ(c->m_nRegionNo, 0);
    EXPECT_EQ(c->m_nNowLanguage, 0);
    EXPECT_EQ(c->m_bDataEncrypted, 0);
    // The sample has m_bDataEncrypted 0 and gets the ClientSide1 path; RequiredUserKeys loads the
    // flag as 1 and expects the EngineResource path instead.
    EXPECT_EQ(std::u16string(c->m_pszMatCodeBookPath), u"..\\RiriData\\ClientSide1\\MatCodeBook\\");
    EXPECT_EQ(c->m_bMemoryReport, 1);
    // Init really wrote this field: the constructor sets it to 1 and edition 1 turns it to 0.
    EXPECT_EQ(c->m_bCheckVersion, 0);
    EXPECT_EQ(c->m_bAutoLogin, 0);
    EXPECT_EQ(c->m_bTolerateLangMismatch, 0);
    EXPECT_EQ(c->m_bSaveItemNameTrans, 0);
    EXPECT_EQ(CLogManager::Instance()->GetLogLevel(), LOG_DEBUG);
    EXPECT_FALSE(c->IsEnglishRegion());

    // Other keys stay in the table for their readers.
    EXPECT_EQ(Value(u"SYSTEMOPTION", u"LOGIN"), u"FALSE");
    EXPECT_EQ(Value(u"SYSTEMOPTION", u"CONNECTTOSERVER"), u"FALSE");
    EXPECT_EQ(Value(u"IDSCSERVERINFO", u"IDSCSERVER0"), u"127.0.0.1:6200");
    // The package list got serial keys.
    ASSERT_EQ(c->SetSectionEnumBegin(KBasicString(u"EMITTERLOADPACKAGELIST")), 0);
    KBasicString key, value;
    // The enumeration position lives in the config object, so SetSectionEnumBegin has to succeed
    // first. Each further call gives one pair and returns 0.
    ASSERT_EQ(c->GetSectionEnumNext(key, value), 0);
    EXPECT_EQ(key, u"LOADEMITTER0000");
    EXPECT_EQ(value, u"EMITTER_COMMON");
    // The sample lists one package, so the second call already reports the end with -1.
    EXPECT_EQ(c->GetSectionEnumNext(key, value), -1);
}

TEST_F(SystemConfig, PlainAndScrambledFormsLoadIdentically) {
    // Both maps are indexed by form, 0 for plain and 1 for scrambled, and compared once both
    // passes are done.
    std::map<int, std::u16string> text;
    std::map<int, std::vector<int32_t>> fields;
    for (int scrambled = 0; scrambled < 2; ++scrambled) {
        // The second pass needs a new object; loading into the first one's table could hide a key
        // that the scrambled form failed to deliver.
        ConfigTestTree::DestroySingletons();
        ConfigFile user = SampleUser();
        // Region 3 and edition 2 differ from the sample's 0 and 1, so a pass that missed the
        // edited User file would show up in the fields.
        user.Set("SYSTEMOPTION", "REGIONNO", "3");
        user.Set("SYSTEMOPTION", "OPENVERSION", "2");
        WriteFiles(user, scrambled != 0);
        KSystemConfig* c = KSystemConfig::Instance();
        ASSERT_EQ(c->Init(), 0) << "scrambled " << scrambled;
        EXPECT_EQ(c->m_bIniEncrypted, scrambled);
        EXPECT_EQ(c->m_strUserFile, scrambled ? u"../Game/User.INC" : u"../Game/User.INI");
        fields[scrambled] = {c->m_nOpenVersion, c->m_nRegionNo, c->m_nNowLanguage, c->m_bDataEncrypted,
                             c->m_bMemoryReport};
        // The tables agree except for the form switch itself.
        c->SetVarValue(KBasicString(u"INIFILEDESC"), KBasicString(u"INIENCRYPTED"), KBasicString(u"-"));
        // The table text covers keys that have no field of their own, such as LOGIN. It is taken
        // after INIENCRYPTED was overwritten with the same mark in both passes.
        text[scrambled] = c->BuildFileText();
        // Takes away the plain files the first pass left, so the second cannot load them by
        // mistake. On a file that is not there, remove just returns false.
        std::filesystem::remove(tree.Path("Game/System.INI"));
        std::filesystem::remove(tree.Path("Game/User.INI"));
    }
    EXPECT_EQ(fields[0], fields[1]);
    // Equality alone would pass if both forms were wrong in the same way, so the values are pinned
    // too: edition 2, region 3, language 0, data not encrypted, memory report on.
    EXPECT_EQ(fields[0], (std::vector<int32_t>{2, 3, 0, 0, 1}));
    EXPECT_EQ(text[0], text[1]);
}

TEST_F(SystemConfig, OnlyExactTrueSelectsTheScrambledForm) {
    // The files are written plain while INIDESC carries the lowercase word. If the comparison
    // ignored case, Init would go looking for the .INC names and the file name check below would
    // fail.
    WriteFiles(SampleUser(), false, "true");
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
    EXPECT_EQ(KSystemConfig::Instance()->m_bIniEncrypted, 0);
    EXPECT_EQ(KSystemConfig::Instance()->m_strSystemFile, u"../Game/System.INI");
}

// Each row gives the edition text, the result of Init and the settings that follow from it. Row
// "3" loads with the memory report off and log level 4; row "7" is refused, so the memory report
// keeps the constructor's 1.
TEST_F(SystemConfig, EditionTable) {
    struct Case {
        const char* version;
        int result;
        int memoryReport;
        // Compared for accepted editions only; the refused rows hold -1 as a filler.
        int logLevel;
    };
    const Case cases[] = {{"1", 0, 1, 4}, {"2", 0, 1, 4}, {"3", 0, 0, 4}, {"5", 0, 0, 4}, {"6", 0, 0, 10},
                          {"0", -1, 1, -1}, {"7", -1, 1, -1}, {"-1", -1, 1, -1}, {"abc", -1, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ConfigTestTree::DestroySingletons();
        ConfigFile user = SampleUser();
        user.Set("SYSTEMOPTION", "OPENVERSION", c.version);
        WriteFiles(user);
        KLogCapture log;
        KSystemConfig* config = KSystemConfig::Instance();
        EXPECT_EQ(config->Init(), c.result);
        EXPECT_EQ(config->m_bMemoryReport, c.memoryReport);
        if (c.result == 0) {
            EXPECT_EQ(CLogManager::Instance()->GetLogLevel(), c.logLevel);
            EXPECT_EQ(config->m_bCheckVersion, 0);
            EXPECT_EQ(config->m_bAutoLogin, 0);
        } else {
            // The range in the text is the system's own, though 1 to 6 pass.
            KBasicString expected;
            // The number comes from the object after Init, since a refused edition is still stored
            // there. That way the row "abc" needs no assumption about what such text converts to.
            expected.sprintf(u"OPENVERSION=(0~5) 錯誤=%d...\n", config->m_nOpenVersion);
            EXPECT_TRUE(log.Contains(expected.View())) << log.Dump();
            // The line after it names the file and the key.
            expected.sprintf(u"../Game/User.INI: [SYSTEMOPTION] OPENVERSION %d is not an edition from 1 to 6\n",
                             config->m_nOpenVersion);
            // Counted rather than just found, so the same complaint logged twice would fail.
            EXPECT_EQ(log.Count(expected.View()), 1u) << log.Dump();
            EXPECT_EQ(config->m_bCheckVersion, 1);  // untouched
        }
    }
}

TEST_F(SystemConfig, RequiredUserKeys) {
    struct Case {
        const char* key;
        const char16_t* message;
    };
    // REGIONNO has to stay the last row: the checks after the loop read the singleton that the
    // final case leaves behind.
    const Case cases[] = {
        {"OPENVERSION", u"找不到User.ini中的SYSTEMOPTION Section或OPENVERSION錯誤...\n"},
        {"DATAENCRYPTED", u"找不到User.ini中的SYSTEMOPTION Section或DATAENCRYPTED錯誤...\n"},
        {"NOWLANGUAGE", u"找不到User.ini中的SYSTEMOPTION Section或NOWLANGUAGE錯誤...\n"},
        {"REGIONNO", u"找不到User.ini中的SYSTEMOPTION Section或REGIONNO錯誤...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ConfigTestTree::DestroySingletons();
        ConfigFile user = SampleUser();
        // These values differ from the defaults, so the final checks can tell a loaded field from
        // an untouched one. They are set before the removal below, as setting the key afterwards
        // would put it back.
        user.Set("SYSTEMOPTION", "REGIONNO", "3");
        user.Set("SYSTEMOPTION", "NOWLANGUAGE", "2");
        user.Set("SYSTEMOPTION", "DATAENCRYPTED", "1");
        // Stops the test if the key was not there to remove, as the case would then prove nothing.
        ASSERT_TRUE(user.Remove("SYSTEMOPTION", c.key));
        WriteFiles(user);
        KLogCapture log;
        EXPECT_EQ(KSystemConfig::Instance()->Init(), -1);
        EXPECT_EQ(log.Count(c.message), 1u) << log.Dump();
        // Exactly one error in total means Init gives up at the first missing key instead of going
        // on to report others.
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u);
    }
    // REGIONNO missing after a valid OPENVERSION: what came before is set.
    const KSystemConfig* c = KSystemConfig::Instance();
    EXPECT_EQ(c->m_nOpenVersion, 1);
    EXPECT_EQ(c->m_bDataEncrypted, 1);
    EXPECT_EQ(std::u16string(c->m_pszMatCodeBookPath), u"..\\EngineResource\\MatCodeBook\\");
    EXPECT_EQ(c->m_nNowLanguage, 2);
    // The 3 set in the loop was removed with its key, so the region is still the constructor's 0,
    // while the edition, data flag and language hold the values from the file.
    EXPECT_EQ(c->m_nRegionNo, 0);
}

TEST_F(SystemConfig, MissingOrDamagedFiles) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture the fixture's tree
        // and receive it as an argument.
        void (*damage)(ConfigTestTree&);
        const char16_t* message;
    };
    // The messages separate two kinds of failure. A file that is missing or cannot be unscrambled
    // gives its CHECK FILE line; a plain User file that breaks off inside its first section name
    // is reported as lacking OPENVERSION.
    const Case cases[] = {
        {"no INIDESC", [](ConfigTestTree& t) { std::filesystem::remove(t.Path("Game/INIDESC.INI")); },
         u"CHECK FILE INIDESC.INI!!!!!! CHECK FILE INIDESC.INI !!!!!! CHECK FILE INIDESC.INI !!!!!!\n"},
        {"no INIENCRYPTED",
         [](ConfigTestTree& t) { t.WriteIni("Game/INIDESC.INI", ConfigFile::FromUtf8("[INIFILEDESC]\nOTHER=1\n")); },
         u"INIDESC.INI Not Contains INIFILEDESC section or Not Contains variable 'INIENCRYPTED'\n"},
        {"no System", [](ConfigTestTree& t) { std::filesystem::remove(t.Path("Game/System.INI")); },
         u"CHECK FILE System.ini !!!!!! CHECK FILE System.ini !!!!!! CHECK FILE System.ini !!!!!!\n"},
        {"no User", [](ConfigTestTree& t) { std::filesystem::remove(t.Path("Game/User.INI")); },
         u"CHECK FILE User.ini !!!!!! CHECK FILE User.ini !!!!!! CHECK FILE User.ini !!!!!!\n"},
        {"User cut short", [](ConfigTestTree& t) { t.Write("Game/User.INI", {0xFF, 0xFE, '[', 0, 'S'}); },
         u"找不到User.ini中的SYSTEMOPTION Section或OPENVERSION錯誤...\n"},
        {"scrambled User damaged",
         [](ConfigTestTree& t) {
             // Switches to the scrambled form and supplies an intact System.INC first, so that
             // Init gets as far as the User file and fails there.
             t.WriteIni("Game/INIDESC.INI", ConfigFile::FromUtf8("[INIFILEDESC]\nINIENCRYPTED=TRUE\n"));
             t.WriteInc("Game/System.INC", ConfigTestTree::SampleConfig("System.ini"));
             std::vector<uint8_t> user = ConfigTestTree::SampleConfig("User.ini").Inc();
             user.resize(user.size() / 2);  // the header announces more than is left
             t.Write("Game/User.INC", user);
         },
         u"CHECK FILE User.ini !!!!!! CHECK FILE User.ini !!!!!! CHECK FILE User.ini !!!!!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTestTree::DestroySingletons();
        // Writes the whole set again, which restores whatever the previous case removed or
        // replaced. The damage has to come after it, or it would be undone before Init runs.
        WriteFiles(SampleUser());
        c.damage(tree);
        KLogCapture log;
        EXPECT_EQ(KSystemConfig::Instance()->Init(), -1);
        EXPECT_TRUE(log.Contains(c.message)) << log.Dump();
    }
}

TEST_F(SystemConfig, OptionalSwitches) {
    ConfigFile user = SampleUser();
    user.Set("SYSTEMOPTION", "ENABLEDSAVEITEMNAMETRANS", "1");
    user.Set("SYSTEMOPTION", "REGIONNO", "5");
    WriteFiles(user);
    // Written after WriteFiles, which puts its own INIDESC.INI in place and would overwrite this
    // one. INIENCRYPTED is repeated because Init fails without it.
    ConfigFile desc = ConfigFile::FromUtf8("[INIFILEDESC]\nINIENCRYPTED=FALSE\nENABLEDEBUGPRINTINCMDLINE=1\n");
    tree.WriteIni("Game/INIDESC.INI", desc);
    KSystemConfig* c = KSystemConfig::Instance();
    ASSERT_EQ(c->Init(), 0);
    EXPECT_EQ(c->m_bSaveItemNameTrans, 1);
    EXPECT_EQ(c->m_bDebugPrintInCmdLine, 1);
    EXPECT_EQ(c->m_bAutoLogin, 0);  // region 5 takes the edition's entry, 0 in every edition

    // Missing, they keep their defaults.
    ConfigTestTree::DestroySingletons();
    // Replaces INIDESC.INI as well as User.INI, so both switches are gone from the files.
    WriteFiles(SampleUser());
    ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
    EXPECT_EQ(KSystemConfig::Instance()->m_bSaveItemNameTrans, 0);
    EXPECT_EQ(KSystemConfig::Instance()->m_bDebugPrintInCmdLine, 0);
}

TEST_F(SystemConfig, EnglishRegions) {
    KSystemConfig* c = KSystemConfig::Instance();
    for (int region = -1; region <= 8; ++region) {
        // Sets the field directly, without Init. The loop runs from -1 to 8, so numbers on both
        // sides of the English regions 3, 6 and 7 have to answer false.
        c->m_nRegionNo = region;
        EXPECT_EQ(c->IsEnglishRegion(), region == 3 || region == 6 || region == 7) << region;
    }
}

TEST_F(SystemConfig, SystemLanguage) {
    struct Case {
        const char* locale;
        int matching;  // the table index that matches, -1 none
    };
    const Case cases[] = {{"zh_TW.UTF-8", 0}, {"ja_JP.UTF-8", 2}, {"zh_CN.GB18030", 3}, {"en_US.UTF-8", -1},
                          {"C", -1},          {"ko_KR", -1}};
    KSystemConfig* c = KSystemConfig::Instance();
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.locale);
        // The override makes the result independent of the locale of the machine that runs the
        // test.
        Platform::SetSystemLocaleOverride(cs.locale);
        for (int index = -1; index <= 8; ++index) {
            // For zh_TW (matching 0) both index 0 and index 1 answer 1; for ja_JP only index 2
            // does. The first condition matters for en_US: without it, index -1 would equal the
            // "none" mark and be expected to match.
            const bool expected = cs.matching >= 0 && (index == cs.matching || (cs.matching == 0 && index == 1));
            EXPECT_EQ(c->IsSystemLanguage(index), expected ? 1 : 0) << index;
        }
    }
    Platform::SetSystemLocaleOverride("");
    EXPECT_EQ(Platform::LanguageAbbreviationOfLocale("en_GB.UTF-8"), u"ENG");
    EXPECT_EQ(Platform::LanguageAbbreviationOfLocale("tr_TR"), u"TRK");
    // For a language code without an abbreviation of its own, the expected result is the code in
    // capitals.
    EXPECT_EQ(Platform::LanguageAbbreviationOfLocale("xx_YY"), u"XX");
}

TEST_F(SystemConfig, ArchivePathMovesTheGameFolderOnly) {
    const std::filesystem::path cwd = std::filesystem::current_path();
    // Has to exist before the table below is built, because canonical throws on a path that is not
    // there.
    std::filesystem::create_directories(tree.Path("Other/Game"));
    struct Case {
        std::string value;
        int result;
        std::filesystem::path folder;
    };
    const Case cases[] = {{"Default", 0, tree.Game()},
                          {tree.Path("Nowhere").string(), -1, tree.Game()},
                          {tree.Path("Other/Game").string(), 0, std::filesystem::canonical(tree.Path("Other/Game"))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Undoes the move a previous case may have made, so every case starts from the tree's own
        // game folder.
        tree.SetGameFolder(tree.Game());
        ConfigTestTree::DestroySingletons();
        ConfigFile user = SampleUser();
        user.Set("SYSTEMOPTION", "ARCHIVEPATH", c.value);
        WriteFiles(user);
        // Init accepts even the path that does not exist; only ApplyArchivePath looks at the
        // folder and refuses it, leaving the game folder as it was.
        ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
        KLogCapture log;
        EXPECT_EQ(KSystemConfig::Instance()->ApplyArchivePath(), c.result);
        // A folder not found is named with the file and key it came from.
        const std::u16string refused = u"KSystemConfig::ApplyArchivePath folder not found: " +
                                       std::u16string(c.value.begin(), c.value.end()) +
                                       u" (ARCHIVEPATH of [SYSTEMOPTION] in ../Game/User.INI)\n";
        EXPECT_EQ(log.Count(refused), c.result < 0 ? 1u : 0u) << log.Dump();
        EXPECT_EQ(Platform::GetGameFolder(), c.folder);
        EXPECT_EQ(std::filesystem::current_path(), cwd);  // the working folder never moves
    }
    // The last case leaves the game folder at Other/Game. The setting belongs to the process and
    // not to this test, so it is put back.
    tree.SetGameFolder(tree.Game());
}

}  // namespace
