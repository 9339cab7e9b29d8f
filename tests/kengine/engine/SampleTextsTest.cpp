// The sample tree's texts read as English once the client joins them with
// the pieces it adds: each case below builds a line the way its window does
// (the item tip's name line, the quest list's count, the talk window's kill
// objective, the battle score's heading) from the region's own tables, and
// the line must keep its words apart ("Missions1/20", "wolf0"), not say a
// word twice ("Healing Draught Draught"), not run two words together
// ("DeathsCaptures") nor hold two spaces in a row.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTestTree.h"

namespace {

namespace fs = std::filesystem;

using Table = std::map<int64_t, std::vector<std::string>>;

// A tab-separated table of the data folder by its first column ("#" lines
// and rows without a number skipped); the fields after the id, as they are.
Table ReadTable(const fs::path& path) {
    Table rows;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
        if (fields.empty() || fields[0].empty() || !std::isdigit(static_cast<unsigned char>(fields[0][0]))) continue;
        const int64_t id = std::stoll(fields[0]);
        fields.erase(fields.begin());
        rows.emplace(id, std::move(fields));
    }
    return rows;
}

std::string Field(const Table& t, int64_t id, size_t column = 0) {
    const auto row = t.find(id);
    return row == t.end() || column >= row->second.size() ? std::string() : row->second[column];
}

// Why a line does not read as English, or empty.
std::string Misread(const std::string& line) {
    std::vector<std::string> words;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(line[i]);
        const unsigned char b = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
        if (a == ' ' && b == ' ') return "two spaces";
        if ((std::isalpha(a) && std::isdigit(b)) || (std::isdigit(a) && std::isalpha(b)))
            return "a word runs into a number";
        if (std::islower(a) && std::isupper(b)) return "two words run together";
    }
    std::stringstream split(line);
    std::string previous;
    for (std::string word; split >> word;) {
        std::string plain;
        for (char c : word)
            if (std::isalpha(static_cast<unsigned char>(c))) plain.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        if (!plain.empty() && plain == previous) return "the word \"" + plain + "\" twice";
        if (!plain.empty()) previous = plain;
    }
    return std::string();
}

// One region's tables: its client strings, item and NPC names; English
// regions (3, 6 and 7) add " : " where the other regions add nothing.
struct Region {
    const char* folder;  // "R0/L0"
    bool english;
};
const Region kRegions[] = {{"R0/L0", false}, {"R1/L0", false}, {"R2/L0", false}, {"R6/L1", true}};

struct RegionTables {
    Table strings, items, npcs;
};

RegionTables Load(const Region& r) {
    const fs::path data = ConfigTestTree::DataFolder() / "RiriData";
    const std::string folder = r.folder;
    const std::string suffix = "_" + folder.substr(0, folder.find('/')) + "_" + folder.substr(folder.find('/') + 1);
    RegionTables t;
    t.strings = ReadTable(data / "ClientSide2" / "MultiLangData_ClientSide" / folder / ("StringInfo" + suffix + ".KDat"));
    t.items = ReadTable(data / "Common2" / "MultiLangData_Common" / folder / ("Itemset" + suffix + ".KDat"));
    t.npcs = ReadTable(data / "Common2" / "MultiLangData_Common" / folder / ("NPCAttr" + suffix + ".tran"));
    return t;
}

// The string id of an item class's name, as the item manager's class table
// numbers them; 15608 for the classes it leaves at the common name.
int64_t ClassNameString(int64_t c) {
    if (c >= 0 && c <= 14) return 19500 + c;
    if (c >= 100 && c <= 115) return 19550 + (c - 100);
    if (c == 116) return 19567;
    if (c >= 200 && c <= 218) return 19600 + (c - 200);
    if (c == 225) return 19619;
    if (c == 226) return 19620;
    if (c == 300) return 19650;
    if (c == 400 || c == 401) return 19700 + (c - 400);
    if (c >= 500 && c <= 513) return 19750 + (c - 500);
    if (c >= 514 && c <= 527) return 19767 + (c - 514);
    return 15608;
}

TEST(SampleTexts, TheItemTipsNameLineReadsAsEnglish) {
    // The tip's first line: the name, a space, the class's name.
    const Table classes = ReadTable(ConfigTestTree::DataFolder() / "RiriData" / "Common2" / "Itemset.KDat");
    ASSERT_FALSE(classes.empty());
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.folder);
        const RegionTables t = Load(region);
        ASSERT_FALSE(t.items.empty());
        int joined = 0;
        for (const auto& [id, fields] : t.items) {
            const std::string classField = Field(classes, id, 2);  // the class column
            if (fields.empty() || classField.empty() || !std::isdigit(static_cast<unsigned char>(classField[0])))
                continue;
            const std::string className = Field(t.strings, ClassNameString(std::stoll(classField)));
            if (className.empty()) continue;
            const std::string line = fields[0] + " " + className;
            EXPECT_EQ(Misread(line), "") << "item " << id << ": \"" << line << "\"";
            ++joined;
        }
        EXPECT_GT(joined, 0);
    }
}

TEST(SampleTexts, TheQuestListsCountAndTheKillObjectiveReadAsEnglish) {
    struct Case {
        const char* what;
        bool englishOnly;  // a line whose join has a gap only in the English regions
        std::function<std::string(const RegionTables&, bool english)> join;
    } const cases[] = {
        // The quest list's heading: string 7004, " : " in English regions,
        // the quests held and the limit.
        {"quest list heading", false,
         [](const RegionTables& t, bool english) {
             return Field(t.strings, 7004) + (english ? " : " : "") + "1/20";
         }},
        // The talk window's kill objective: string 7040, the monster's name,
        // " : " in English regions, killed " / " needed. Outside the English
        // regions nothing stands between the name and the count, so only the
        // English regions' line can read as English.
        {"kill objective", true,
         [](const RegionTables& t, bool english) {
             return Field(t.strings, 7040) + Field(t.npcs, 10) + (english ? " : " : "") + "0 / 3";
         }},
        // The quest log's objective line: the head, " - ", done/needed.
        {"quest log objective", false,
         [](const RegionTables& t, bool) { return Field(t.strings, 7040) + Field(t.npcs, 10) + " - 0/3"; }},
    };
    for (const Region& region : kRegions) {
        const RegionTables t = Load(region);
        for (const Case& c : cases) {
            if (c.englishOnly && !region.english) continue;
            SCOPED_TRACE(std::string(region.folder) + " " + c.what);
            const std::string line = c.join(t, region.english);
            ASSERT_GT(line.size(), 6u) << "a text is missing: \"" << line << "\"";
            EXPECT_EQ(Misread(line), "") << "\"" << line << "\"";
        }
    }
}

TEST(SampleTexts, TheBattleScoresHeadingsFitTheirColumns) {
    // The score window lays its heading's texts (strings 16020 to 16026)
    // side by side in columns of 133 and 61 pixels (its seven-column
    // kinds), each centred: a text wider than its column runs into its
    // neighbours ("DeathsCapturesRescues"). The heading's bold 14-pixel
    // Latin text measures about 9.3 pixels a character on the sample's font.
    constexpr double kCharacterWidth = 9.3;
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.folder);
        const RegionTables t = Load(region);
        for (int64_t id = 16020; id <= 16026; ++id) {
            const std::string text = Field(t.strings, id);
            ASSERT_FALSE(text.empty()) << id;
            const int column = id == 16020 ? 133 : 61;
            EXPECT_LE(double(text.size()) * kCharacterWidth, double(column)) << id << " \"" << text << "\"";
        }
    }
}

TEST(SampleTexts, RemainingTimesKeepTheirNumbersAndUnitsApart) {
    // A remaining time is its two largest units, each a number followed at
    // once by its unit's text (strings 16235 to 16237 and 18321: days,
    // hours, minutes, seconds), as the domestic-affairs and pet windows
    // write it: the unit's text brings its own gaps ("1hours2minutes").
    struct Case {
        int64_t first, second;  // the units' strings; 0: one unit alone
    } const cases[] = {{16235, 16236}, {16236, 16237}, {16237, 18321}, {18321, 0}, {16237, 0}};
    for (const Region& region : kRegions) {
        const RegionTables t = Load(region);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(region.folder) + " " + std::to_string(c.first));
            std::string line = "In 1" + Field(t.strings, c.first);
            if (c.second) line += "2" + Field(t.strings, c.second);
            ASSERT_GT(line.size(), 5u) << "a unit is missing: \"" << line << "\"";
            EXPECT_EQ(Misread(line), "") << "\"" << line << "\"";
        }
    }
}

TEST(SampleTexts, TheSocketWindowsCaptionsTellTheirPlacesApart) {
    // The punch and mount windows write one caption over the equipment's
    // icon (15902), one over the tool's or stone's (19302, 19308), one
    // before the cost (19303, 19310) and one before the money (15908): a
    // caption that says what another says ("Cost" over the equipment and
    // before the cost) names the wrong place.
    struct Case {
        const char* window;
        std::vector<int64_t> captions;
    } const cases[] = {{"punch", {15902, 19302, 19303, 15908}}, {"mount", {15902, 19308, 19310, 15908}}};
    for (const Region& region : kRegions) {
        const RegionTables t = Load(region);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(region.folder) + " " + c.window);
            std::map<std::string, int64_t> seen;
            for (int64_t id : c.captions) {
                const std::string text = Field(t.strings, id);
                ASSERT_FALSE(text.empty()) << id;
                const auto [at, fresh] = seen.emplace(text, id);
                EXPECT_TRUE(fresh) << id << " says \"" << text << "\" as " << at->second << " does";
            }
        }
    }
}

// The checker itself: the faults the sample had, and lines that are right.
TEST(SampleTexts, TheCheckerTellsTheJoinsFaults) {
    const struct {
        const char* line;
        bool reads;
    } cases[] = {
        {"Healing Draught Draught", false}, {"Defeat Grey wolf0 / 3", false}, {"Missions1/20", false},
        {"DeathsCapturesRescues", false},   {"Missions  1/20", false},        {"Healing Draught Potion", true},
        {"Missions: 1/20", true},           {"Defeat Grey wolf : 0 / 3", true}, {"Defeat Grey wolf - 0/3", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Misread(c.line).empty(), c.reads) << c.line;
}

}  // namespace
