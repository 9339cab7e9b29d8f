// The sectioned configuration format: parsing, lookups, enumeration, saving,
// serial keys, and refusal of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "ConfigTreeWriter.h"
#include "files/KConfigTokenBase.h"
#include "core/KException.h"
#include "KLogCapture.h"
#include "PlatformText.h"

namespace {

using GameTreeWriter::ConfigFile;

KBasicString K(const char16_t* s) { return KBasicString(s); }

// Any result other than KCONFIG_FOUND reads as "<missing>". The "<unset>" seed would show through
// if a lookup reported success without writing its output, so that case can't pass for a real
// value.
std::u16string Get(KConfigTokenBase& t, const char16_t* section, const char16_t* key) {
    KBasicString out(u"<unset>");
    if (t.GetVarValue(K(section), K(key), out) != KCONFIG_FOUND) return u"<missing>";
    return std::u16string(out.View());
}

// Every entry of every section, ordered, for comparing two tables.
std::map<std::u16string, std::u16string> Dump(KConfigTokenBase& t) {
    // Section headers are kept as "[S]" and entries as "S/KEY". Because the map sorts them, two
    // tables compare equal whatever order their entries are written in.
    std::map<std::u16string, std::u16string> all;
    const std::u16string text = t.BuildFileText();
    std::u16string section;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(u'\n', start);
        const std::u16string line = text.substr(start, end - start);
        start = end + 1;
        // The length test comes first: front() and back() need a non-empty line, and a lone '['
        // must not count as both ends of a header.
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            section = line.substr(1, line.size() - 2);
            // The header gets an entry of its own, so an empty section still counts when two dumps
            // are compared.
            all[u"[" + section + u"]"] = u"";
        } else {
            // The split is at the first '=', so a value may hold more of them: "A=b=c" in section
            // S becomes "S/A" with the value "b=c".
            const size_t eq = line.find(u'=');
            all[section + u"/" + line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return all;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own tree object.
// The tables are created in the tests themselves, which lets one test load several.
class KConfigToken : public ::testing::Test {
protected:
    // Loads UTF-8 source text written as a UTF-16 file.
    int LoadText(KConfigTokenBase& t, const std::string& utf8, bool serial = false) {
        // Every call writes the same Game/Test.ini, so a second LoadText in a test replaces the
        // text of the first.
        tree.WriteText("Game/Test.ini", utf8);
        return serial ? t.LoadFileDataByAutoSerial(u"../Game/Test.ini", 0) : t.LoadFileData(u"../Game/Test.ini", 0);
    }

    ConfigTestTree tree;
};

TEST_F(KConfigToken, LineSyntax) {
    KConfigTokenBase t;
    ASSERT_EQ(LoadText(t,
                       "early=ignored\n"
                       "[Sound]\n"
                       "  key = value  \n"
                       "lower=Mixed Case\n"
                       "a=b=c\n"
                       "\ttabbed=1\n"
                       ";x=1\n"
                       "x\n"
                       "\n"
                       "   \n"
                       "[SOUND]\n"
                       "volume=0.5\n"
                       "[Sound]\n"
                       "later=2\n"),
              0);
    // Section names keep their case, so "Sound" and "SOUND" are two sections, while keys are
    // folded to upper case. The entry before the first header opens no section and is dropped
    // without failing the load.
    EXPECT_EQ(t.GetSectionCount(), 2);
    // Blanks go only from the two ends of the line, not from around the '='. "  key = value  "
    // therefore gives the key "KEY " with its trailing blank and the value " value" with its
    // leading one.
    EXPECT_EQ(Get(t, u"Sound", u"KEY "), u" value");
    EXPECT_EQ(Get(t, u"Sound", u"LOWER"), u"Mixed Case");
    EXPECT_EQ(Get(t, u"Sound", u"lower"), u"<missing>");  // keys are stored upper-cased
    EXPECT_EQ(Get(t, u"Sound", u"A"), u"b=c");
    EXPECT_EQ(Get(t, u"Sound", u"\tTABBED"), u"1");       // only blanks are trimmed
    EXPECT_EQ(Get(t, u"Sound", u"LATER"), u"2");          // a section named again continues
    EXPECT_EQ(Get(t, u"SOUND", u"VOLUME"), u"0.5");
    EXPECT_EQ(Get(t, u"Sound", u"VOLUME"), u"<missing>");
    // The five are "KEY ", LOWER, A, the tabbed key and LATER. The ';' line, the bare "x" and the
    // blank lines add nothing.
    EXPECT_EQ(t.GetSectionVarCount(K(u"Sound")), 5);
    EXPECT_EQ(Get(t, u"Sound", u";X"), u"<missing>");
    EXPECT_EQ(Get(t, u"Sound", u"EARLY"), u"<missing>");
}

TEST_F(KConfigToken, LookupsAndChanges) {
    KConfigTokenBase t;
    ASSERT_EQ(LoadText(t, "[S]\nA=1\nB=2\nC=2\n"), 0);

    KBasicString out(u"keep");
    EXPECT_EQ(t.GetVarValue(K(u"S"), K(u"MISSING"), out), KCONFIG_NOT_FOUND);
    EXPECT_EQ(t.GetVarValue(K(u"NONE"), K(u"A"), out), KCONFIG_NOT_FOUND);
    // A failed lookup leaves the output as it was, so a caller can put a default there beforehand.
    EXPECT_EQ(out, u"keep");

    // An entry can only be set in a section that already exists. The refused call doesn't create
    // the section either, which the count of -1 confirms; a declared but empty section counts 0.
    EXPECT_EQ(t.SetVarValue(K(u"UNDECLARED"), K(u"A"), K(u"1")), -1);
    EXPECT_EQ(t.GetSectionVarCount(K(u"UNDECLARED")), -1);
    EXPECT_EQ(t.SetVarValue(K(u"S"), K(u"A"), K(u"9")), 0);
    EXPECT_EQ(Get(t, u"S", u"A"), u"9");
    EXPECT_EQ(t.SetSectionValue(K(u"NEW")), 0);
    EXPECT_EQ(t.GetSectionVarCount(K(u"NEW")), 0);

    // The search is by value, not by key: "2" is held by both B and C, "3" by no entry. An unknown
    // section answers not found rather than an error.
    EXPECT_EQ(t.CheckDuplVarValue(K(u"S"), K(u"2")), KCONFIG_FOUND);
    EXPECT_EQ(t.CheckDuplVarValue(K(u"S"), K(u"3")), KCONFIG_NOT_FOUND);
    EXPECT_EQ(t.CheckDuplVarValue(K(u"NONE"), K(u"2")), KCONFIG_NOT_FOUND);

    // Enumeration visits every entry once, then answers -1.
    KBasicString key, value;
    EXPECT_EQ(t.GetSectionEnumNext(key, value), -1);  // never started
    EXPECT_EQ(t.SetSectionEnumBegin(K(u"NONE")), -1);
    ASSERT_EQ(t.SetSectionEnumBegin(K(u"S")), 0);
    EXPECT_EQ(t.GetCurrentSectionName(), u"S");
    std::map<std::u16string, std::u16string> seen;
    while (t.GetSectionEnumNext(key, value) == 0) seen[std::u16string(key.View())] = std::u16string(value.View());
    // Comparing through a map keeps the test independent of the enumeration order. A holds 9
    // because the earlier SetVarValue replaced the loaded 1.
    EXPECT_EQ(seen, (std::map<std::u16string, std::u16string>{{u"A", u"9"}, {u"B", u"2"}, {u"C", u"2"}}));
    EXPECT_EQ(t.GetSectionEnumNext(key, value), -1);

    t.Reset();
    EXPECT_EQ(t.GetSectionCount(), 0);
    // Reset also drops the enumeration state, so a walk that was under way can't continue into the
    // emptied table.
    EXPECT_EQ(t.GetCurrentSectionName(), u"");
    EXPECT_EQ(t.GetSectionEnumNext(key, value), -1);
    EXPECT_EQ(Get(t, u"S", u"A"), u"<missing>");
}

TEST_F(KConfigToken, SaveAndReloadKeepsEverything) {
    KConfigTokenBase t;
    // The text gathers what a round trip could lose: a blank inside a value, a section without
    // entries, a blank right after '=' and keys in mixed or lower case.
    ASSERT_EQ(LoadText(t, "[GAMELOGIN]\nDefaultLoginName=player one\n[EMPTY]\n[Audio]\nMainVolume= 0.75\n"
                          "lastpatchversionabc=12\n"),
              0);
    ASSERT_EQ(t.SaveFileData(u"../Game/Saved.ini"), 0);

    const std::vector<uint8_t> bytes = tree.Read("Game/Saved.ini");
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    // Single line feeds, no carriage returns.
    std::u16string text;
    // Units are rebuilt low byte first, starting after the two mark bytes: 5B 00 becomes '['. The
    // bound i + 1 keeps an odd last byte from being read as half a pair.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | bytes[i + 1] << 8);
    EXPECT_EQ(text, t.BuildFileText());
    EXPECT_EQ(text.find(u'\r'), std::u16string::npos);
    EXPECT_NE(text.find(u"[EMPTY]\n"), std::u16string::npos);

    KConfigTokenBase again;
    ASSERT_EQ(again.LoadFileData(u"../Game/Saved.ini", 0), 0);
    EXPECT_EQ(Dump(again), Dump(t));
    // The leading blank has now passed through two loads and one save, so neither direction trims
    // it.
    EXPECT_EQ(Get(again, u"Audio", u"MAINVOLUME"), u" 0.75");
    EXPECT_EQ(Get(again, u"Audio", u"LASTPATCHVERSIONABC"), u"12");
}

TEST_F(KConfigToken, SaveFailureKeepsTheOldFile) {
    KConfigTokenBase t;
    ASSERT_EQ(LoadText(t, "[S]\nA=1\n"), 0);
    ASSERT_EQ(t.SaveFileData(u"../Game/Keep.ini"), 0);
    const std::vector<uint8_t> before = tree.Read("Game/Keep.ini");

    // A folder in the way of the temporary file makes the save fail.
    t.SetVarValue(K(u"S"), K(u"A"), K(u"2"));
    // This name has to match the one the save builds, which is the target name, ".tmp" and the
    // process id. With any other name the folder would be in nobody's way and the save would
    // succeed.
    std::filesystem::create_directories(tree.Path("Game/Keep.ini.tmp" + std::to_string(::getpid())));
    EXPECT_EQ(t.SaveFileData(u"../Game/Keep.ini"), -1);
    // The table now holds A=2 while the file was saved with A=1, so equal bytes show that the
    // failed save wrote nothing into the target.
    EXPECT_EQ(tree.Read("Game/Keep.ini"), before);
    std::filesystem::create_directories(tree.Path("Game/Folder.ini"));
    EXPECT_EQ(t.SaveFileData(u"../Game/Folder.ini"), -1);  // a folder is no file
    // A missing parent folder is not created by the save.
    EXPECT_EQ(t.SaveFileData(u"../Game/NoSuchFolder/Keep.ini"), -1);
    EXPECT_EQ(tree.Read("Game/Keep.ini"), before);
}

TEST_F(KConfigToken, SerialKeysNumberEachSection) {
    KConfigTokenBase t;
    std::string text = "; the package lists\n[ABCLIST]\nLOADABC=x\nLOADABC=y\nOTHER=z\n[EMITTERLOADPACKAGELIST]\n";
    // Eleven entries carry the counter from 0009 to 0010, which shows that the numbers are decimal
    // and padded with zeros to four digits.
    for (int i = 0; i < 11; ++i) text += "LOADEMITTER=PKG" + std::to_string(i) + "\n";
    text += "LOADEMITTER\n";  // no value: skipped
    ASSERT_EQ(LoadText(t, text, true), 0);
    EXPECT_EQ(Get(t, u"ABCLIST", u"LOADABC0000"), u"x");
    EXPECT_EQ(Get(t, u"ABCLIST", u"LOADABC0001"), u"y");
    // Only the LOAD keys of this list are numbered; OTHER keeps its name.
    EXPECT_EQ(Get(t, u"ABCLIST", u"OTHER"), u"z");
    EXPECT_EQ(Get(t, u"EMITTERLOADPACKAGELIST", u"LOADEMITTER0000"), u"PKG0");  // counter restarts per section
    EXPECT_EQ(Get(t, u"EMITTERLOADPACKAGELIST", u"LOADEMITTER0010"), u"PKG10");
    EXPECT_EQ(t.GetSectionVarCount(K(u"EMITTERLOADPACKAGELIST")), 11);
    EXPECT_EQ(t.GetCurrentSectionName(), u"");  // emptied at the end of the load
}

TEST_F(KConfigToken, SerialRuleViolationsAreFatal) {
    struct Case {
        const char* text;
        const char16_t* message;
        const char16_t* where;
    };
    // Each text breaks one rule of the serial load: a value repeated in its section, a name after
    // LOAD that doesn't fit the section (MESH in EMITTERLIST), no name after LOAD at all, and an
    // entry before any section. The plain load merely ignores that last one.
    const Case cases[] = {
        {"[LIST]\nLOADLIST=a\nLOADLIST=a\n",
         u"There are repeating values in FILE 'system.ini', where sec = LIST, value = a\n", u"(Src\\KConfigTokenBase:455)"},
        {"[EMITTERLIST]\nLOADMESH=a\n",
         u"In the groups of FILE 'system.ini', there are different Names, where sec = EMITTERLIST, name = MESH\n",
         u"(Src\\KConfigTokenBase:425)"},
        {"[LIST]\nLOAD=a\n", u"there are different Names, where sec = LIST, name = \n", u"(Src\\KConfigTokenBase:425)"},
        {"KEY=before any section\n",
         u"In the groups of  FILE 'system.ini', the name of section is null string, where sec = \n",
         u"(Src\\KConfigTokenBase:412)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The history outlives a single load, so it is emptied for each case; otherwise an earlier
        // case's record could satisfy the check at the end of the loop.
        ResetExceptionHistory();
        KLogCapture log;
        KConfigTokenBase t;
        bool thrown = false;
        try {
            LoadText(t, c.text, true);
        } catch (const char16_t*) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
        EXPECT_TRUE(log.Contains(c.message)) << log.Dump();
        EXPECT_TRUE(log.Contains(c.where)) << log.Dump();
        EXPECT_NE(GetExceptionHistory().find(u"KConfigTokenBase::LoadFileDataByAutoSerial"), std::u16string::npos);
    }
}

TEST_F(KConfigToken, SerialCounterLimit) {
    KConfigTokenBase t;
    ASSERT_EQ(LoadText(t, "[LIST]\nLOADLIST=first\n", true), 0);
    KLogCapture log;
    // Serial numbers have four digits: after LOADLIST0000 of the file,
    // 0001 to 9999 are given and the next one is refused.
    KBasicString line;
    t.SetSectionEnumBegin(K(u"LIST"));  // makes LIST the current section
    // The file's one entry took number 0000, so the counter stands at 1. Starting an enumeration
    // selects the section without setting the counter back.
    EXPECT_EQ(t.GetSerialCounter(), 1);
    for (int i = 1; i < 10000; ++i) {
        line.sprintf(u"LOADLIST=v%d", i);
        // The line is rewritten in place, with the number put between key and '=': "LOADLIST=v5"
        // becomes "LOADLIST0005=v5". It is therefore formatted afresh on every pass.
        t.AutoAddNumber(line);
    }
    EXPECT_EQ(line, u"LOADLIST9999=v9999");
    line = u"LOADLIST=last";
    EXPECT_THROW(t.AutoAddNumber(line), const char16_t*);
    EXPECT_TRUE(log.Contains(u"In the group of FILE 'system.ini', there are over 1000 objects, where sec = LIST\n"));
}

TEST_F(KConfigToken, LineLengthLimit) {
    KLogCapture log;
    KConfigTokenBase fits;
    // The limit covers the whole line, key included: "A=" is 2 characters, and 1021 more make
    // exactly 1023.
    ASSERT_EQ(LoadText(fits, "[S]\nA=" + std::string(1021, 'x') + "\n"), 0);  // 1023 characters
    EXPECT_EQ(Get(fits, u"S", u"A").size(), 1021u);

    // One character more no longer fits: the file is refused, not cut short.
    KConfigTokenBase cut;
    // Here 2 + 1022 = 1024 characters, one too many. Reading stops at that line, so FIRST stays in
    // the table and LAST is never reached.
    EXPECT_EQ(LoadText(cut, "[S]\nFIRST=1\nA=" + std::string(1022, 'x') + "\nLAST=2\n"), -1);
    EXPECT_TRUE(log.Contains(u"line 3 is longer than 1023 characters")) << log.Dump();
    EXPECT_EQ(Get(cut, u"S", u"FIRST"), u"1");
    EXPECT_EQ(Get(cut, u"S", u"LAST"), u"<missing>");
}

// A load that stops part way keeps what it read, says once that the file
// stays, and the file is never saved over until a load reads it whole.
TEST_F(KConfigToken, AFileReadOnlyInPartIsNeverSavedOver) {
    // The third line is more than a million characters long, far over the limit, so the load stops
    // after FIRST.
    const std::string damaged = "[S]\nFIRST=1\nA=" + std::string(1 << 20, 'x') + "\nLAST=2\n";
    KLogCapture log;
    KConfigTokenBase t;
    ASSERT_EQ(LoadText(t, damaged), -1);
    const std::vector<uint8_t> before = tree.Read("Game/Test.ini");
    EXPECT_EQ(Get(t, u"S", u"FIRST"), u"1");
    EXPECT_TRUE(t.IsKeptFile(u"../Game/Test.ini"));
    EXPECT_TRUE(t.IsKeptFile(u"..\\Game\\Test.ini"));  // the same file by another spelling
    EXPECT_FALSE(t.IsKeptFile(u"../Game/Other.ini"));
    // With FIRST changed in memory, a save that got through would alter the file, and the byte
    // comparison below would notice.
    t.SetVarValue(K(u"S"), K(u"FIRST"), K(u"7"));
    EXPECT_EQ(t.SaveFileData(u"../Game/Test.ini"), -1);
    EXPECT_EQ(t.SaveFileData(u"..\\Game\\Test.ini"), -1);
    EXPECT_EQ(tree.Read("Game/Test.ini"), before);
    // One load that stopped and two refused saves give a single notice between them.
    EXPECT_EQ(log.Count(u"will not be rewritten this run"), 1u) << log.Dump();
    // Other files of the same table still save.
    EXPECT_EQ(t.SaveFileData(u"../Game/Other.ini"), 0);
    // Mended on disk and read whole: saves replace it again.
    ASSERT_EQ(LoadText(t, "[S]\nFIRST=3\n"), 0);
    // A complete load of the same file into the same table lifts the mark, and the save that
    // follows is accepted.
    EXPECT_FALSE(t.IsKeptFile(u"../Game/Test.ini"));
    EXPECT_EQ(t.SaveFileData(u"../Game/Test.ini"), 0);
}

TEST_F(KConfigToken, PlainAndScrambledFormsLoadTheSame) {
    // Names and a value outside ASCII check that the scrambled form restores whole UTF-16 units
    // and not just their low bytes.
    ConfigFile file = ConfigFile::FromUtf8("[SYSTEMOPTION]\nREGIONNO=3\nGAMESERVERIP=127.0.0.1\n[区域]\n名=值\n");
    tree.WriteIni("Game/Same.INI", file);
    tree.WriteInc("Game/Same.INC", file);
    KConfigTokenBase plain, scrambled;
    ASSERT_EQ(plain.LoadFileData(u"../Game/Same.INI", 0), 0);
    // The second argument selects the form: 0 reads plain text, 1 the scrambled bytes.
    ASSERT_EQ(scrambled.LoadFileData(u"../Game/Same.INC", 1), 0);
    EXPECT_EQ(Dump(plain), Dump(scrambled));
    EXPECT_EQ(Get(scrambled, u"区域", u"名"), u"值");
    // Each form read as the other is no configuration.
    KConfigTokenBase wrong;
    // The result is deliberately left unchecked; what matters is that no entry can be found
    // afterwards.
    wrong.LoadFileData(u"../Game/Same.INC", 0);
    EXPECT_EQ(Get(wrong, u"SYSTEMOPTION", u"REGIONNO"), u"<missing>");
}

TEST_F(KConfigToken, DamagedFilesAreRefused) {
    KLogCapture log;
    KConfigTokenBase t;
    EXPECT_EQ(t.LoadFileData(u"../Game/Missing.ini", 0), -1);
    EXPECT_EQ(t.LoadFileData(u"../Game/Missing.INC", 1), -1);
    EXPECT_EQ(t.LoadFileData(nullptr, 0), -1);

    tree.Write("Game/Short.INC", {1, 2, 3});  // shorter than the 7-byte header
    EXPECT_EQ(t.LoadFileData(u"../Game/Short.INC", 1), -1);
    tree.Write("Game/Lying.INC", {0xFF, 0xFF, 0, 0, 1, 2, 3, 0, 0, 0, 0});  // announces more than it holds
    EXPECT_EQ(t.LoadFileData(u"../Game/Lying.INC", 1), -1);
    EXPECT_GE(log.CountAtLevel(LOG_ERROR), 2u);

    // An odd byte count, a lone '[' and a lone ']' load without harm.
    tree.Write("Game/Odd.ini", {0xFF, 0xFE, '[', 0, 'S', 0, ']', 0, '\n', 0, 'A', 0, '=', 0, '1', 0, '\n', 0, '[', 0,
                                '\n', 0, ']', 0, '\n', 0, 'Z'});
    // The final 'Z' is a single byte, half a UTF-16 unit, and doesn't make the load fail.
    EXPECT_EQ(t.LoadFileData(u"../Game/Odd.ini", 0), 0);
    EXPECT_EQ(Get(t, u"S", u"A"), u"1");

    // A file cut short (its last line without a line end) and one in
    // another encoding (a lone surrogate) still load what they hold, and
    // the log names each with its line, once.
    log.Clear();
    EXPECT_EQ(LoadText(t, "[S]\nA=1\nB=2"), 0);
    EXPECT_EQ(Get(t, u"S", u"B"), u"2");
    EXPECT_TRUE(log.Contains(u"KConfigTokenBase::LoadFileData ../Game/Test.ini: line 3 ends the file without a line end (the "
                             u"file may be cut)"))
        << log.Dump();
    tree.Write("Game/Other.ini", {0xFF, 0xFE, '[', 0, 'S', 0, ']', 0, '\n', 0, 'C', 0, '=', 0, 0x00, 0xD8, 'x', 0, '\n', 0,
                                  0x00, 0xDC, '\n', 0});
    EXPECT_EQ(t.LoadFileData(u"../Game/Other.ini", 0), 0);
    EXPECT_EQ(log.Count(u"../Game/Other.ini: line 2 holds bytes that are not UTF-16 text (the file may be in another "
                        u"encoding)"),
              1u)
        << log.Dump();
    log.Clear();
    EXPECT_EQ(LoadText(t, "[S]\nA=1\n"), 0);  // whole UTF-16 text: nothing said
    EXPECT_EQ(log.Size(), 0u) << log.Dump();

    // Without a game folder nothing loads or saves.
    tree.SetGameFolder(tree.Path("NoSuchGame"));
    // Odd.ini loaded from the tree's own folder above, so only the change of game folder can
    // account for this failure.
    EXPECT_EQ(t.LoadFileData(u"../Game/Odd.ini", 0), -1);
    EXPECT_EQ(t.SaveFileData(u"../Game/Odd.ini"), -1);
    tree.SetGameFolder(tree.Game());
}

TEST_F(KConfigToken, RandomBytesNeverCrash) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 50; ++round) {
        // Sizes run from 0 to 599, which takes in empty files and odd byte counts.
        std::vector<uint8_t> bytes(rng() % 600);
        for (uint8_t& b : bytes) b = uint8_t(rng());
        // Bias toward the syntax's own characters.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            static const char16_t kUnits[] = u"[]=;LOAD \n\rA";
            if (rng() % 2) {
                // The array has twelve characters before its terminator, so the index 0 to 11
                // never picks the zero.
                const char16_t u = kUnits[rng() % 12];
                bytes[i] = uint8_t(u);
                bytes[i + 1] = 0;
            }
        }
        tree.Write("Game/Random.ini", bytes);
        KConfigTokenBase t;
        try {
            t.LoadFileDataByAutoSerial(u"../Game/Random.ini", 0);
        } catch (const char16_t*) {
            // A serial rule broken by chance: the fatal assertion, as designed.
        }
        // The plain load runs on the same table even after a serial load that threw. Random input
        // may be accepted or refused, so 0 and negative results both pass.
        EXPECT_LE(t.LoadFileData(u"../Game/Random.ini", 0), 0);
        ResetExceptionHistory();
    }
}

TEST_F(KConfigToken, DescriptionFilesFollowTheDataSwitch) {
    tree.WriteIni("RiriData/Desc.ini", ConfigFile::FromUtf8("[NPC]\nNAME=plain\n"));
    KSystemConfig* config = KSystemConfig::Instance();
    config->m_bDataEncrypted = 0;
    KConfigTokenBase plain;
    ASSERT_EQ(plain.LoadDescData(u"..\\RiriData\\Desc.ini"), 0);
    EXPECT_EQ(Get(plain, u"NPC", u"NAME"), u"plain");

    // With the switch on, the same name is read from the data pack only.
    ASSERT_TRUE(GameTreeWriter::WriteDataPack(
        tree.Path("RiriData_pak"),
        {{"..\\RiriData\\Desc.ini", ConfigFile::FromUtf8("[NPC]\nNAME=packed\n").Ini()}}));
    // Init has to read the pack before the switch is turned on, since the packed lookup goes
    // through this shared manager.
    ASSERT_EQ(CRiriDataPackManager::Instance()->Init(), 0);
    config->m_bDataEncrypted = 1;
    KConfigTokenBase packed;
    ASSERT_EQ(packed.LoadDescData(u"..\\RiriData\\Desc.ini"), 0);
    // The loose Desc.ini still lies on disk with NAME=plain, so "packed" proves which source was
    // read.
    EXPECT_EQ(Get(packed, u"NPC", u"NAME"), u"packed");
    EXPECT_EQ(packed.LoadDescData(u"..\\RiriData\\Other.ini"), -1);
}

}  // namespace
