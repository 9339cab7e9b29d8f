/*
 * Loads the game's text tables into fresh string managers and checks what the lookups answer,
 * which errors the load reports and whether the sample data is complete. Most tests edit an
 * in-memory table set, write it to a scratch tree and run Init on a new manager; those on the
 * sample data convert the repository's RiriData into such a tree instead. Region, language, open
 * version and the mismatch flag are shared settings, so a test sets what Init depends on before
 * the load. Log captures are opened before the calls they watch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "ConfigTreeWriter.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "PlatformText.h"
#include "core/KMissingNames.h"
#include "files/KSystemConfig.h"
#include "base/StringInfoManager.h"

namespace {

// Each test starts in region 0 and language 0, with open version 2 and mismatches not tolerated.
// Tests that need other settings write them over these, before the load where Init depends on
// them.
class StringInfoManagerTest : public GameTestFixture {
protected:
    StringInfoManagerTest()
        : m_Tree("strings"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 2),
          m_Lenient(KSystemConfig::Instance()->m_bTolerateLangMismatch, 0) {
        // The region picks the language tables and the script text column that Init reads, so a
        // test for another region sets it again before Load.
        Region().Set(0);
    }

    // Writes the tables and runs Init on a fresh manager.
    int Load() {
        // Edits to m_Tables reach the manager only through this write, so they have to be made
        // before Load. Calling Load again writes the current set again and replaces the manager,
        // as the lenient test does.
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        return m_pStrings->Init();
    }

    ScratchGameTree m_Tree;
    // Holds the sample set until a test replaces a table with Set. Set takes the whole text of a
    // file, so a replacement has to repeat the rows the load needs.
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<int32_t> m_Lenient;
    // Null until Load runs; tests that build their manager themselves leave it so.
    CStringInfoManager* m_pStrings = nullptr;
};

TEST_F(StringInfoManagerTest, TheSampleSetLoadsAndAnswersEveryLookup) {
    ASSERT_EQ(Load(), 0);
    KBasicString text;
    EXPECT_EQ(m_pStrings->GetStringInfoData(1, text), 0);
    EXPECT_EQ(text, u"Hello %s");
    const SStringInfo* entry = nullptr;
    // The two type bytes asked for below come with the entry, while GetStringInfoData hands out
    // the text alone.
    EXPECT_EQ(m_pStrings->GetStringInfo(2, entry), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_byMessageType, 1);
    EXPECT_EQ(entry->m_byCenterMessageType, 3);
    // The pointer still holds entry 2 from the lookup above, so the null check proves that a miss
    // clears it.
    EXPECT_EQ(m_pStrings->GetStringInfo(3, entry), -1);
    EXPECT_EQ(entry, nullptr);

    EXPECT_EQ(m_pStrings->GetBRXStringInfoData(1, text), 0);
    EXPECT_EQ(text, u"Hello %s");
    // These lookups answer -1 for an index without a text and have no error text to fall back on.
    EXPECT_EQ(m_pStrings->GetBRXStringInfoData(1024, text), -1);
    EXPECT_EQ(m_pStrings->GetBRXStringInfoData(2, text), -1);

    EXPECT_EQ(m_pStrings->GetScriptStringbyID(1, text), 0);
    EXPECT_EQ(text, u"Go");
    // A script id in range without a text still answers 0, with an error text that carries no id,
    // unlike the [ERRORSTRING=n] of GetStringInfoData. Id 0 answers -1.
    EXPECT_EQ(m_pStrings->GetScriptStringbyID(3, text), 0);
    EXPECT_EQ(text, u"[ERRORSTRING]");
    EXPECT_EQ(m_pStrings->GetScriptStringbyID(0, text), -1);
    // Writes to 32767 and 0 must leave the later answers alone: id 3 still takes its text and the
    // search for a free id still ends at 4.
    m_pStrings->SetScriptStringbyID(32767, u"no");
    m_pStrings->SetScriptStringbyID(0, u"no");
    // Filling id 3 also takes it out of the free ids, which moves the next free one from 3 to 4.
    m_pStrings->SetScriptStringbyID(3, u"Three");
    EXPECT_EQ(m_pStrings->GetScriptStringbyID(3, text), 0);
    EXPECT_EQ(text, u"Three");
    // The first free id from 3 up (1 and 2 are never handed out).
    EXPECT_EQ(m_pStrings->GetFreeScriptStringID(), 4);

    // A mission text is found in two steps: the key gives a number, and the number gives the
    // translation row with the text and its colour.
    EXPECT_EQ(m_pStrings->GetMissionStringInfoData(KBasicString(u"Q1"), text), 0);
    EXPECT_EQ(text, u"Find the key");
    uint32_t color = 0;
    EXPECT_EQ(m_pStrings->GetMissionStringInfoDataColor(KBasicString(u"Q1"), color), 0);
    EXPECT_EQ(color, 0x1E140AFFu);
    EXPECT_EQ(m_pStrings->GetMissionStringInfoData(KBasicString(u"Q2"), text), -1);
}

TEST_F(StringInfoManagerTest, AnIdWithoutTextAnswersByOpenVersion) {
    ASSERT_EQ(Load(), 0);
    struct Case {
        int32_t version;
        std::u16string expected;
    };
    // Version 2 answers an error text with the id, version 6 the bare word, and version 7 leaves
    // the caller's text alone. All three return 0, so the return value doesn't tell a caller that
    // the text is missing.
    for (const Case& c : std::vector<Case>{{2, u"[ERRORSTRING=90000]"}, {6, u"ERRORSTRING"}, {7, u"old"}}) {
        KSystemConfig::Instance()->m_nOpenVersion = c.version;
        // A known old text makes version 7's untouched answer visible.
        KBasicString text(u"old");
        EXPECT_EQ(m_pStrings->GetStringInfoData(90000, text), 0);
        EXPECT_EQ(std::u16string(text.View()), c.expected) << c.version;
    }
    KLogCapture log;
    KBasicString text(u"old");
    // The third argument 1 turns the lookup into a query: a missing id gives -1 and a log line,
    // and the text stays as it was. The open version is still 7 here, from the loop's last case.
    EXPECT_EQ(m_pStrings->GetStringInfoData(90000, text, 1), -1);
    EXPECT_EQ(text, u"old");
    EXPECT_TRUE(log.Contains(u"CStringInfoManager::GetStringInfoData Notfound ID=90000"));
}

// A text id the tables lack warns once, by every lookup that falls back to
// the error text; the "is there a text" query is a probe and stays quiet.
TEST_F(StringInfoManagerTest, AMissingTextIdWarnsOnceAndThePresenceQueryDoesNot) {
    ASSERT_EQ(Load(), 0);
    // The record of reported names outlives a single manager. Without this reset an earlier report
    // of id 3 would swallow the warning counted below; the reset at the end does the same for
    // later tests.
    CMissingNames::Reset();
    KLogCapture log;
    const SStringInfo* entry = nullptr;
    // GetStringInfo has no error text to fall back on, so its miss must not use up the one warning
    // for id 3.
    EXPECT_EQ(m_pStrings->GetStringInfo(3, entry), -1);
    EXPECT_EQ(log.Count(u"Missing from the game tree"), 0u) << log.Dump();
    KBasicString text;
    const KBasicString* shared = nullptr;
    uint8_t type = 0, center = 0;
    {
        // Names the window that the warning gives as the asker; the braces keep it to these
        // lookups.
        KMissingNameAsker asker(u"KTestDlg");
        // Three rounds with two falling-back lookups each make six misses of id 3, and one warning
        // must come of them. The query with the third argument 1 adds none.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m_pStrings->GetStringInfoData(3, text), 0);
            EXPECT_EQ(text, u"[ERRORSTRING=3]");
            EXPECT_EQ(m_pStrings->GetStringData_Info(3, shared, type, center), 0);
            EXPECT_EQ(m_pStrings->GetStringInfoData(3, text, 1), -1);
        }
        EXPECT_EQ(m_pStrings->GetStringInfoData(1, text), 0);  // present: never reported
    }
    EXPECT_EQ(log.Count(u"Missing from the game tree: text id 3 (asked by KTestDlg)\n"), 1u) << log.Dump();
    // The count above matches the full line for id 3; this one shows that no other name was
    // reported either.
    EXPECT_EQ(log.Count(u"Missing from the game tree"), 1u) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 1u) << log.Dump();
    EXPECT_FALSE(CMissingNames::WasReported(eMissingName_Text, u"1"));
    CMissingNames::Reset();
}

// Each case spoils one thing in an otherwise loadable set and expects the log line that names it,
// with the result of Init. The placeholder mismatch is the one case that still loads.
TEST_F(StringInfoManagerTest, CorruptTablesGiveTheirLineAndResult) {
    const std::string base = GameTextTables::kBase;
    const std::string home = GameTextTables::kHome;
    const std::string longLine = "9\t" + std::string(5000, 'a') + "\t0\t0\n";
    struct Case {
        const char* name;
        int32_t region;
        std::vector<std::pair<std::string, std::string>> files;
        std::u16string line;
        int result;
    };
    const std::string homeTexts = "1\tHello %s\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n";
    // Seven good rows in rising id order, so that a row appended by a case is the first one the
    // load can object to.
    const std::string baseRows = "1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n";
    // In "id 5 after 7" the language table has texts for both ids, which leaves the order as the
    // only error. In the region 3 case the counts logged are one above the number of percent
    // signs: "Hello %s" gives 2 and "Hello %s %d" gives 3.
    const std::vector<Case> cases = {
        {"too few columns", 0, {{base, baseRows + "5\tx\t0\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat 欄位數不符!! nTokenCount=3, MAX=4, ID=5", -1},
        {"id 90000", 0, {{base, baseRows + "90000\tx\t0\t0\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat ID超過範圍, nNowIndex=90000", -1},
        {"id 5 after 7", 0, {{base, "7\tx\t0\t0\n5\tx\t0\t0\n"}, {home, "5\ta\n7\tb\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat ID順序有誤, nNowIndex=5", -1},
        {"base id without text", 0, {{base, baseRows + "8000\tx\t0\t0\n"}},
         u"CStringInfoManager::Init() StringInfo.KDat 翻譯檔案找不到. ID = 8000", -1},
        {"percent count in region 3", 3,
         {{GameTextTables::Foreign(3, 0), "#id\ttext\n1\tHello %s %d\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n"}},
         u"CStringInfoManager::Init(), StringInfo_Rn_Ln.KDat 本國檔和外國檔％數量不符. StringID[1] Count[2] != CountOrigin[3]", 0},
        {"BRX index 0", 0, {{GameTextTables::kBRX, "0\t1\tnote\n"}}, u"CStringInfoManager::ParserBRXString error nIndex=0", -1},
        {"mission key without record", 0, {{GameTextTables::kMissionKeys, "Q1\t100\nQ2\t77\n"}},
         u"ID[77] 找不道多國翻譯字串 請確認任務字串資料", -1},
        {"line over the buffer", 0, {{base, baseRows + longLine}}, u"line 8 is longer than 4095 characters", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTextTables tables;
        for (const auto& [path, text] : c.files) tables.Set(path, text);
        if (c.region) tables.AddLanguage(c.region, 0);
        // Set again because AddLanguage comes in between: the case's own text of the foreign table
        // has to be the one that is written.
        for (const auto& [path, text] : c.files) tables.Set(path, text);
        if (c.region) tables.Set(GameTextTables::kScriptTrans, tables.m_Files[GameTextTables::kScriptTrans]);
        // The case's index in the list names its folder, corrupt0, corrupt1 and so on, so no case
        // reads files left by another.
        ScratchGameTree tree(std::string("corrupt") + std::to_string(&c - cases.data()));
        tables.Write(tree);
        Region().Set(c.region);
        KLogCapture log;
        CStringInfoManager* strings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(strings->Init(), c.result);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // The placeholder mismatch returns 0, so this line is the load's only summary that a check
        // failed.
        if (c.region == 3) EXPECT_TRUE(log.Contains(u"bLoadCheckOK=FALSE")) << log.Dump();
    }
}

// The first translation row of a number and the first key row of a key win.
TEST_F(StringInfoManagerTest, TheFirstMissionRowOfANumberAndOfAKeyWins) {
    // Number 100 has two rows with different texts and colours, so a later row that overwrote the
    // first would show in both lookups.
    m_Tables.Set(GameTextTables::MissionTrans(0, 0),
                 "100\tFind the key\t10\t20\t30\n100\tLater\t1\t2\t3\n200\tOther\t0\t0\t0\n");
    // Q1 points at 100 and then at 200. Q2 also points at 200, which shows that the rows after a
    // repeated one are still read.
    m_Tables.Set(GameTextTables::kMissionKeys, "Q1\t100\nQ1\t200\nQ2\t200\n");
    ASSERT_EQ(Load(), 0);
    KBasicString text;
    EXPECT_EQ(m_pStrings->GetMissionStringInfoData(KBasicString(u"Q1"), text), 0);
    EXPECT_EQ(text, u"Find the key");
    uint32_t color = 0;
    EXPECT_EQ(m_pStrings->GetMissionStringInfoDataColor(KBasicString(u"Q1"), color), 0);
    // The colour columns 10, 20, 30 go into the value last column first, with FF as the lowest
    // byte: 30 is 1E, 20 is 14 and 10 is 0A, hence 1E140AFF.
    EXPECT_EQ(color, 0x1E140AFFu);
    EXPECT_EQ(m_pStrings->GetMissionStringInfoData(KBasicString(u"Q2"), text), 0);
    EXPECT_EQ(text, u"Other");
}

// A language row the base table lacks fails the load unless the lenient
// flag is set; a text over 1024 characters stays loaded with a warning that
// gives its length and the longest one.
TEST_F(StringInfoManagerTest, PresenceMismatchAndLongTextsAreReported) {
    const std::string longText(1030, 'w');
    // Two deviations in one table: text 1 is 1030 characters long, over the limit of 1024, and id
    // 3 has no row in the base table.
    m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\t" + longText +
                                            "\n2\tDone\n3\tExtra\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n");
    // The order matters: the lenient pass comes last, so m_pStrings is a loaded manager when the
    // text is looked up after the loop.
    for (int32_t lenient : {0, 1}) {
        SCOPED_TRACE(lenient);
        KSystemConfig::Instance()->m_bTolerateLangMismatch = lenient;
        KLogCapture log;
        EXPECT_EQ(Load(), lenient ? 0 : -1);
        EXPECT_TRUE(log.Contains(u"arrbyCheckDataExist_A StringInfo.KDat 本國翻譯檔案與外國翻譯檔案ID不符. ID = 3"))
            << log.Dump();
        EXPECT_EQ(log.Contains(u"CStringInfoManager::Init error..."), lenient == 0);
        // The strict load fails on id 3 before it gets to the length report, so the two length
        // lines are expected from the lenient pass alone.
        EXPECT_EQ(log.Contains(u"字串長度超過上限. ID=1, TYPE=0, Len=1030"), lenient == 1) << log.Dump();
        EXPECT_EQ(log.Contains(u"目前資料最大字串長度=1030"), lenient == 1);
    }
    KBasicString text;
    EXPECT_EQ(m_pStrings->GetStringInfoData(1, text), 0);
    // The warning doesn't shorten the text: all 1030 characters are kept.
    EXPECT_EQ(text.Length(), 1030);
}

TEST_F(StringInfoManagerTest, AnUnconfirmedTranslationIsNotCheckedForPlaceholders) {
    Region().Set(3);
    m_Tables.AddLanguage(3, 0);
    // The marker text has no placeholder while the region 0 text below has two, a difference that
    // would be logged for any ordinary translation. Both tables repeat all the base ids, since a
    // base id without a text fails the load.
    m_Tables.Set(GameTextTables::Foreign(3, 0), "#id\ttext\n1\t(未確認)\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n");
    m_Tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello %s %d\n2\tDone\n1199\tx\n1296\tOK\n1297\tC\n1298\tY\n1299\tN\n");
    KLogCapture log;
    ASSERT_EQ(Load(), 0);
    EXPECT_FALSE(log.Contains(u"％數量不符")) << log.Dump();
    KBasicString text;
    m_pStrings->GetStringInfoData(1, text);
    EXPECT_EQ(text, u"(未確認)");
    // Region 3 takes the script texts of its column.
    m_pStrings->GetScriptStringbyID(2, text);
    EXPECT_EQ(text, u"S3");
}

TEST_F(StringInfoManagerTest, TheSampleTablesLoadInEveryEdition) {
    std::string error;
    // Converts the repository's sample sources into the scratch tree; the fixture's own m_Tables
    // are not written in this test.
    ASSERT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData",
                                              m_Tree.Path("RiriData"), &error))
        << error;
    struct Case {
        int32_t region, language;
        std::u16string ok, script, mission;
    };
    // Regions 1 and 2 answer in Chinese, region 0 and region 6 with language 1 in English. One id
    // from each kind of table is compared: message, script and mission.
    for (const Case& c : std::vector<Case>{{0, 0, u"OK", u"Hello", u"Find the key"},
                                           {1, 0, u"確定", u"你好", u"找到鑰匙"},
                                           {2, 0, u"確定", u"你好", u"找到鑰匙"},
                                           {6, 1, u"OK", u"Hello", u"Find the key"}}) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        KSystemConfig::Instance()->m_nNowLanguage = c.language;
        // Captures from error level up, so the empty log asked for below does not rule out
        // warnings.
        KLogCapture log(LOG_ERROR);
        CStringInfoManager* strings = Singletons().Fresh<CStringInfoManager>();
        ASSERT_EQ(strings->Init(), 0) << log.Dump();
        EXPECT_EQ(log.Size(), 0u) << log.Dump();
        KBasicString text;
        strings->GetStringInfoData(1296, text);
        EXPECT_EQ(std::u16string(text.View()), c.ok);
        strings->GetScriptStringbyID(1, text);
        EXPECT_EQ(std::u16string(text.View()), c.script);
        strings->GetMissionStringInfoData(KBasicString(u"Q_KEY"), text);
        EXPECT_EQ(std::u16string(text.View()), c.mission);
        // With the third argument 1 a missing id answers -1; without it the error text would come
        // back with 0 and the check would pass.
        for (uint32_t id : {16231u, 65000u, 65200u}) EXPECT_EQ(strings->GetStringInfoData(id, text, 1), 0) << id;
    }
}

// The rows (id, text) of a sample table source (UTF-8, "#" comments, tab
// columns); the text is the given column.
std::map<uint32_t, std::u16string> SampleRows(const std::filesystem::path& file, size_t column = 1) {
    // Keyed by id, so a repeated id keeps its last row here, while rows without the wanted column
    // are left out.
    std::map<uint32_t, std::u16string> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        // Splitting this way yields no cell after a trailing tab: "5" followed by a tab gives one
        // cell, so an empty text at the end of a row counts as no row at all.
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        if (cells.size() > column) rows[uint32_t(std::stoul(cells[0]))] = Platform::Utf8ToUtf16(cells[column]);
    }
    return rows;
}

// True as soon as one unit is CJK punctuation, an ideograph or a full-width or half-width form.
// U+78BA falls in the second range and the full-width percent sign U+FF05 in the third; accented
// Latin letters fall in none.
bool HasCJK(std::u16string_view text) {
    for (char16_t c : text)
        if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
    return false;
}

// Checks the sample sources as files first, then loads them and compares the manager's answers
// with the same rows.
TEST_F(StringInfoManagerTest, TheRegionZeroSampleTablesAreEnglishAndComplete) {
    const std::filesystem::path riri = KorvansSourceDir() / "data" / "RiriData";
    const std::filesystem::path home = riri / "ClientSide2" / "MultiLangData_ClientSide" / "R0" / "L0";
    const auto strings = SampleRows(home / "StringInfo_R0_L0.KDat");
    const auto uiStrings = SampleRows(home / "UIStringInfo_R0_L0.KDat");
    // An empty table would let the loops over its rows pass without checking anything, so the test
    // stops here instead.
    ASSERT_FALSE(strings.empty());
    ASSERT_FALSE(uiStrings.empty());

    // Every text a player of region 0 reads is English: the two string
    // tables, the help book (group title, item title, page), the mission
    // texts and the script texts.
    struct Source {
        std::filesystem::path file;
        std::vector<size_t> columns;
    };
    for (const Source& s : std::vector<Source>{{home / "StringInfo_R0_L0.KDat", {1}},
                                               {home / "UIStringInfo_R0_L0.KDat", {1}},
                                               {home / "HelpInfo_R0_L0.KDat", {2, 4, 5}},
                                               {home / "MissionStringTrans_R0_L0.dat", {1}},
                                               {riri / "ClientSide1" / "ScriptStringInfo.KDat", {1}}})
        for (size_t column : s.columns)
            for (const auto& [id, text] : SampleRows(s.file, column))
                EXPECT_FALSE(HasCJK(text)) << s.file.filename() << " id " << id << ": " << Platform::Utf16ToUtf8(text);

    // No placeholder: the login messages each say their own thing.
    std::map<std::u16string, uint32_t> loginTexts;
    // The placeholder check covers the whole table, the one for repeats only ids 11001 to 11064.
    // The map goes from text to the first id that has it, so a failed emplace gives the earlier id
    // for the message.
    for (const auto& [id, text] : strings) {
        EXPECT_NE(text, u"Login message.") << id;
        if (id < 11001 || id > 11064) continue;
        const auto [it, fresh] = loginTexts.emplace(text, id);
        EXPECT_TRUE(fresh) << id << " repeats the text of " << it->second << ": " << Platform::Utf16ToUtf8(text);
    }

    // The ids the login road, the HUD, the system menu, the option windows
    // and the message boxes ask for, in the table their code reads.
    const uint32_t stringIds[] = {
        1296,  1297,  1298,  1299,                                    // message-box buttons
        11001, 11004, 11014, 11018, 11022, 11024, 11029, 11034,       // account dialog answers
        11041, 11042, 11043, 11044, 11045, 11046, 11050, 11051, 11056, // world and branch lists
        11030, 11031, 11037, 11038, 11032, 11033, 11035, 11064,       // character screens
        1241,  1242,  1243,  1246,  2550,  2551,  2552,  2560,  2561, // key pad prompts, creation
        11005, 11006, 11010, 11011, 11012, 11036, 11055, 1254,  1255, 1256, // system menu
        1268,  1269,  1199,  1222,  1228,  1247,  11023,              // server and leave boxes
        2718,  2719,  16159, 16160, 16221, 1249,  16364,              // option windows
        16231, 16603, 16604, 16225, 16053, 58001,                     // tips, help book, HUD
        21000, 21101, 21102, 21103, 1225,                             // race and careers
        16254, 16051, 16049, 16047, 16045, 16050, 16228,              // player menu
    };
    for (uint32_t id : stringIds) {
        const auto it = strings.find(id);
        // Stops the test on a missing id, because the next line reads through the iterator and the
        // end of the test calls at() for the same ids.
        ASSERT_NE(it, strings.end()) << id;
        EXPECT_FALSE(it->second.empty()) << id;
    }
    // Both ends count, so this is 201 tips.
    for (uint32_t id = 65000; id <= 65200; ++id) EXPECT_TRUE(strings.count(id)) << "loading tip " << id;
    std::set<std::u16string> tips;
    // The count guards at(), which would throw for a tip already reported as missing above.
    for (uint32_t id = 65000; id <= 65200; ++id)
        if (strings.count(id)) EXPECT_TRUE(tips.insert(strings.at(id)).second) << "loading tip " << id << " repeats";
    for (int32_t id : {0, 6, 42, 1236, 6402, 8417, 9205, 9206, 9207, 16053, 29130, 31000, 31010})
        EXPECT_TRUE(uiStrings.count(uint32_t(id))) << "UI string " << id;

    // Every UI string id a sample layout names has its text.
    const std::regex named(R"re((TitleUIStrID|UIStrID)\s*=\s*"(\d+)")re");
    // Counts the ids found in the layouts. The check after the loop needs at least one, or a
    // pattern that no longer matches would pass unnoticed.
    size_t layoutIds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(riri)) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The pattern's second group is the number: UIStrID="42" asks for UI string 42.
        for (std::sregex_iterator m(xml.begin(), xml.end(), named), end; m != end; ++m, ++layoutIds)
            EXPECT_TRUE(uiStrings.count(uint32_t(std::stoul((*m)[2].str()))))
                << entry.path().filename() << " names UI string " << (*m)[2].str();
    }
    EXPECT_GT(layoutIds, 0u);

    // The tables load as region 0 reads them, every id above with its text.
    std::string error;
    // The same sources now go through the manager in the fixture's region 0 and language 0, which
    // is the pair of folders read above.
    ASSERT_TRUE(GameTreeWriter::WriteRiriData(riri, m_Tree.Path("RiriData"), &error)) << error;
    KLogCapture log(LOG_ERROR);
    CStringInfoManager* manager = Singletons().Fresh<CStringInfoManager>();
    ASSERT_EQ(manager->Init(), 0) << log.Dump();
    KBasicString text;
    for (uint32_t id : stringIds) {
        EXPECT_EQ(manager->GetStringInfoData(id, text, 1), 0) << id;
        // Compares with the row read straight from the file, so a text changed on its way through
        // the conversion or the load shows up.
        EXPECT_EQ(std::u16string(text.View()), strings.at(id)) << id;
    }
}

// GetMessageKind is static and reads no table here, so the test needs no Load. Neighbouring ids
// pin the edges: 47999 has channel 11 and 48000 none, 59999 has channel 49 and 60000 none.
TEST_F(StringInfoManagerTest, GameMessageChannelsFollowTheIdRanges) {
    struct Case {
        uint32_t id;
        int32_t channel;
    };
    for (const Case& c : std::vector<Case>{{50400, 3},  {53100, 16}, {53300, 16}, {53400, 17}, {47500, 11},
                                           {48500, -1}, {31000, 11}, {49500, 11}, {100, -1},   {59999, 49},
                                           {47999, 11}, {48000, -1}, {29999, -1}, {60000, -1}}) {
        // An id without a kind answers 1 and leaves the kind as it was.
        int32_t kind = -1;
        // A channel of -1 in the list stands for "no kind": the call must then return 1, and kind
        // must keep the -1 it started with.
        EXPECT_EQ(CStringInfoManager::GetMessageKind(c.id, kind), c.channel < 0 ? 1 : 0) << c.id;
        EXPECT_EQ(kind, c.channel) << c.id;
    }
}

}  // namespace
