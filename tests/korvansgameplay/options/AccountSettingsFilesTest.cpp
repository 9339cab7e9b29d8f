// The account's settings files KbSet.ini and Interface.ini: the folder the
// login checked, loading and creating, saving (also read-only files and
// failures that keep the file), and refused folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ConfigTreeWriter.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "login/LoginManager.h"
#include "options/KInterfaceConfig.h"
#include "options/KKbSetConfig.h"

namespace {

namespace fs = std::filesystem;

// The login's form of the path, relative and with backslashes. It must name the same folder that
// the constructor makes and File() looks in under the scratch tree; if one changes alone, the
// loads and the checks look in different places.
constexpr char16_t kSettingsFolder[] = u"..\\Game\\Account\\player01\\World1\\Line2";

// Each test starts with an existing but empty account folder and two fresh settings objects that
// have loaded nothing, so a test chooses itself when the first load happens.
class AccountSettingsFilesTest : public GameTestFixture {
protected:
    AccountSettingsFilesTest() {
        fs::create_directories(m_Tree.Game() / "Account" / "player01" / "World1" / "Line2");
        // Set before any load, because the loads take their folder from the login manager. Tests
        // that switch accounts change this same string and load again.
        Singletons().Fresh<CLoginManager>()->m_strCharFolder = kSettingsFolder;
        m_pKeys = Singletons().Fresh<KKbSetConfig>();
        m_pInterface = Singletons().Fresh<KInterfaceConfig>();
    }
    fs::path File(const char* name) const { return m_Tree.Game() / "Account" / "player01" / "World1" / "Line2" / name; }
    std::u16string Value(KConfigTokenBase* settings, const char16_t* section, const char16_t* key) {
        KBasicString out;
        if (settings->GetVarValue(KBasicString(section), KBasicString(key), out) != KCONFIG_FOUND) return u"<none>";
        return std::u16string(out.View());
    }

    ScratchGameTree m_Tree{"accountsettings"};
    KKbSetConfig* m_pKeys = nullptr;
    KInterfaceConfig* m_pInterface = nullptr;
};

TEST_F(AccountSettingsFilesTest, AFreshAccountGetsBothFilesEmptyAndTheLoadSaysFailed) {
    KLogCapture log;
    // The return value is 0 although the log says FAILED, so callers cannot tell a newly created
    // file by a nonzero result here.
    EXPECT_EQ(m_pKeys->LoadKbSetFile(), 0);
    EXPECT_EQ(m_pInterface->LoadInterfaceFile(), 0);
    EXPECT_TRUE(log.Contains(u"Loading FILE KbSet.ini...FAILED"));
    EXPECT_TRUE(log.Contains(u"Loading FILE Interface.ini...FAILED"));
    ASSERT_TRUE(fs::exists(File("KbSet.ini")));
    ASSERT_TRUE(fs::exists(File("Interface.ini")));
    EXPECT_EQ(fs::file_size(File("KbSet.ini")), 0u);
    EXPECT_EQ(m_pKeys->GetFilePath(), KBasicString(u"..\\Game\\Account\\player01\\World1\\Line2\\KbSet.ini"));
    EXPECT_EQ(m_pKeys->GetSectionCount(), 0);
}

TEST_F(AccountSettingsFilesTest, ANewSectionIsCreatedSavedAndReadBack) {
    m_pInterface->LoadInterfaceFile();
    EXPECT_EQ(m_pInterface->SetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(u"PAGE"), KBasicString(u"3")), 0);
    // A section name made only of digits has to survive the round trip like a named one.
    EXPECT_EQ(m_pInterface->SetVarValue(KBasicString(u"12345678901234"), KBasicString(u"HP"), KBasicString(u"40")), 0);
    KLogCapture log;
    EXPECT_EQ(m_pInterface->SaveInterfaceFile(), 0);
    EXPECT_TRUE(log.Contains(u"Saving FILE Interface.ini...SUCCESS"));

    // The interface load keeps values already in memory, so without this Reset the checks below
    // would pass even if nothing had reached the file.
    m_pInterface->Reset();
    m_pInterface->LoadInterfaceFile();
    EXPECT_EQ(Value(m_pInterface, u"SHORTCUTSAVE", u"PAGE"), u"3");
    EXPECT_EQ(Value(m_pInterface, u"12345678901234", u"HP"), u"40");
}

TEST_F(AccountSettingsFilesTest, SavingBeforeAnyLoadWritesNothing) {
    // Setting a value works in memory without a load, but it does not make the object ready to
    // save: both saves return -1 and create no file.
    m_pInterface->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWNPC"), KBasicString(u"1"));
    EXPECT_EQ(m_pInterface->SaveInterfaceFile(), -1);
    EXPECT_EQ(m_pKeys->SaveKbSetFile(), -1);
    EXPECT_FALSE(fs::exists(File("Interface.ini")));
    EXPECT_FALSE(fs::exists(File("KbSet.ini")));
}

// A log-in to another account reads that account's key mapping alone: the
// load empties the table first, so nothing of the last account (saved or
// not) survives. The interface settings are emptied by the log-in itself.
TEST_F(AccountSettingsFilesTest, TheKeyMappingOfAnotherAccountStartsFromAnEmptyTable) {
    m_pKeys->LoadKbSetFile();
    m_pKeys->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_1"), KBasicString(u"F2"));
    m_pKeys->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_2"), KBasicString(u"F3"));
    ASSERT_EQ(m_pKeys->SaveKbSetFile(), 0);
    m_pKeys->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_3"), KBasicString(u"F4"));  // not saved
    m_pInterface->LoadInterfaceFile();
    m_pInterface->SetVarValue(KBasicString(u"SHORTCUTSAVE"), KBasicString(u"PAGE"), KBasicString(u"3"));

    // The second account has an empty KbSet.ini, so the load finds an existing file without
    // sections. A key that still shows up afterwards can only be left over from player01.
    fs::create_directories(m_Tree.Game() / "Account" / "player02" / "World1" / "Line2");
    {
        // The inner block closes the stream before the load opens the file.
        std::ofstream other(m_Tree.Game() / "Account" / "player02" / "World1" / "Line2" / "KbSet.ini");
    }
    CLoginManager::Instance()->m_strCharFolder = u"..\\Game\\Account\\player02\\World1\\Line2";
    m_pKeys->LoadKbSetFile();
    EXPECT_EQ(m_pKeys->GetFilePath(), KBasicString(u"..\\Game\\Account\\player02\\World1\\Line2\\KbSet.ini"));
    EXPECT_EQ(Value(m_pKeys, u"KEYMAPPING", u"FUNCTION_1"), u"<none>");
    EXPECT_EQ(Value(m_pKeys, u"KEYMAPPING", u"FUNCTION_3"), u"<none>");
    EXPECT_EQ(m_pKeys->GetSectionCount(), 0);
    // PAGE was never saved and player02 has no Interface.ini, so the 3 found below comes from
    // memory alone.
    m_pInterface->LoadInterfaceFile();
    EXPECT_EQ(Value(m_pInterface, u"SHORTCUTSAVE", u"PAGE"), u"3") << "the interface load keeps what it holds";
}

TEST_F(AccountSettingsFilesTest, AReadOnlyFileIsSavedNormally) {
    m_pKeys->LoadKbSetFile();
    // Replace leaves exactly the two read bits, so the owner has no write permission when the save
    // runs.
    fs::permissions(File("KbSet.ini"), fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    m_pKeys->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_1"), KBasicString(u"F2"));
    EXPECT_EQ(m_pKeys->SaveKbSetFile(), 0);
    // This load empties the table first, so the F2 checked next must have been read from the file.
    m_pKeys->LoadKbSetFile();
    EXPECT_EQ(Value(m_pKeys, u"KEYMAPPING", u"FUNCTION_1"), u"F2");
}

TEST_F(AccountSettingsFilesTest, AFailedSaveIsLoggedAndToldAndKeepsTheFileWhole) {
    m_pKeys->LoadKbSetFile();
    m_pKeys->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_1"), KBasicString(u"F2"));
    ASSERT_EQ(m_pKeys->SaveKbSetFile(), 0);
    const auto before = fs::file_size(File("KbSet.ini"));
    // The temporary file the save writes first cannot be made.
    fs::path blocker = File("KbSet.ini");
    // A directory takes the temporary file's name, KbSet.ini.tmp followed by the process id, so
    // the save cannot open it. The name has to match the one the save uses; with another name the
    // save would succeed and the -1 expected below would not come.
    blocker += ".tmp" + std::to_string(::getpid());
    fs::create_directory(blocker);
    m_pKeys->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_2"), KBasicString(u"F3"));
    KLogCapture log;
    EXPECT_EQ(m_pKeys->SaveKbSetFile(), -1);
    EXPECT_TRUE(log.Contains(u"Saving FILE KbSet.ini...FAILED"));
    EXPECT_TRUE(log.Contains(u"Please check if FILE 'KbSet.ini' is set read-only!!"));
    EXPECT_EQ(fs::file_size(File("KbSet.ini")), before);
    // The game goes on with the settings in memory.
    EXPECT_EQ(Value(m_pKeys, u"KEYMAPPING", u"FUNCTION_2"), u"F3");
}

// Each account settings file with a 1 MB line after its first key: the key
// read is used, saves of the run leave the file as it was, one line says so.
TEST_F(AccountSettingsFilesTest, AFileDamagedPartWayIsNeverSavedOver) {
    // The two classes name their load and save methods differently, so each case wraps them in
    // lambdas, while values go through the shared base.
    struct Case {
        const char* name;
        KConfigTokenBase* settings;
        std::function<int()> load, save;
        const char16_t* section;
        const char16_t* key;
    } const cases[] = {
        {"KbSet.ini", m_pKeys, [this] { return m_pKeys->LoadKbSetFile(); }, [this] { return m_pKeys->SaveKbSetFile(); },
         u"KEYMAPPING", u"FUNCTION_1"},
        {"Interface.ini", m_pInterface, [this] { return m_pInterface->LoadInterfaceFile(); },
         [this] { return m_pInterface->SaveInterfaceFile(); }, u"UIOPTIONSAVE", u"SHOWNPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section = Platform::Utf16ToUtf8(c.section), key = Platform::Utf16ToUtf8(c.key);
        // For KbSet.ini this gives [KEYMAPPING], FUNCTION_1=F9, a BROKEN value of 1048576
        // characters and LATER=1. Reading stops at the long line: F9 is kept and LATER is never
        // seen.
        const std::vector<uint8_t> text = GameTreeWriter::Utf16TextFromUtf8(
            "[" + section + "]\n" + key + "=F9\nBROKEN=" + std::string(1 << 20, 'x') + "\nLATER=1\n", true);
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(File(c.name), text));
        KLogCapture log;
        EXPECT_EQ(c.load(), 0);
        EXPECT_EQ(Value(c.settings, c.section, c.key), u"F9");
        EXPECT_EQ(Value(c.settings, c.section, u"LATER"), u"<none>");
        // F9 becomes F2 in memory, so a save that did write would leave bytes different from the
        // original text.
        c.settings->SetVarValue(KBasicString(c.section), KBasicString(c.key), KBasicString(u"F2"));
        // A result of 0 does not mean the file was written here: the save is skipped on purpose
        // and is not reported as a failure.
        EXPECT_EQ(c.save(), 0);
        EXPECT_EQ(c.save(), 0);
        std::ifstream in(File(c.name), std::ios::binary);
        const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(after, text);
        // The log covers the load and both saves, so the count of one shows that the notice is not
        // repeated with each save.
        EXPECT_EQ(log.Count(u"will not be rewritten this run"), 1u) << log.Dump();
        EXPECT_FALSE(log.Contains(u"read-only"));
    }
}

TEST_F(AccountSettingsFilesTest, FoldersOutsideTheAccountFolderAreRefused) {
    // Each entry breaks one rule: no folder, the account root with nothing below it, a sibling
    // folder, parent steps just after the root or deeper down, a drive letter, an absolute path, a
    // name that merely begins with Account, and an empty path part.
    const char16_t* refused[] = {
        u"",
        u"..\\Game\\Account",
        u"..\\Game\\Other\\player01",
        u"..\\Game\\Account\\..\\..\\RiriData",
        u"..\\Game\\Account\\player01\\..\\..\\x",
        u"..\\Game\\Account\\C:\\x",
        u"/etc/player01",
        u"..\\Game\\AccountX\\player01",
        u"..\\Game\\Account\\\\player01",
    };
    for (const char16_t* folder : refused) {
        std::string trace;
        // Narrowing each character is enough for the trace, since the listed folders are plain
        // ASCII.
        for (const char16_t* p = folder; *p; ++p) trace += char(*p);
        SCOPED_TRACE(trace);
        CLoginManager::Instance()->m_strCharFolder = folder;
        KLogCapture log;
        EXPECT_EQ(m_pKeys->LoadKbSetFile(), 0);
        EXPECT_TRUE(log.Contains(u"Loading FILE KbSet.ini refused"));
        // A refused load leaves no path behind, and that is why the save after it returns -1.
        EXPECT_TRUE(m_pKeys->GetFilePath().IsEmpty());
        EXPECT_EQ(m_pKeys->SaveKbSetFile(), -1);
    }
    // The second form shows that forward slashes, lower case and a trailing separator are
    // accepted.
    for (const char16_t* folder : {u"..\\Game\\Account\\player01\\World1\\Line2", u"../game/account/player01/World1/Line2\\"})
        EXPECT_TRUE(KAccountSettingsFileBase::IsAccountFolder(KBasicString(folder)));
}

TEST_F(AccountSettingsFilesTest, DestroySavesAndDeletes) {
    m_pInterface->LoadInterfaceFile();
    m_pInterface->SetVarValue(KBasicString(u"MAILOPTIONSAVE"), KBasicString(u"SAVEPATH"), KBasicString(u"mail"));
    // No save is called before this, so the value read back below proves that Destroy wrote it.
    // m_pInterface must not be used from here on; the test goes on with the new instance.
    KInterfaceConfig::Destroy();
    EXPECT_FALSE(KInterfaceConfig::Exists());
    KInterfaceConfig* again = KInterfaceConfig::Instance();
    again->LoadInterfaceFile();
    EXPECT_EQ(Value(again, u"MAILOPTIONSAVE", u"SAVEPATH"), u"mail");
    KKbSetConfig::Destroy();  // never loaded: nothing written
    EXPECT_FALSE(fs::exists(File("KbSet.ini")));
}

}  // namespace
