// The game library's floors hold: an area includes headers of its own level
// and of the levels below it, never one of a level above, but for the few
// includes that docs/architecture.md ("The layering rule") names with their
// reasons. The levels and the exceptions are read from that section's
// tables, so the document and the check cannot drift apart: a new include
// that runs back up fails here, and so does an exception no include needs
// any more (the list only shrinks). A level may stand in sub-levels
// ("4.1", "4.2", ...): an area includes its own sub-level and those below
// it, and every sub-level of a level stands above the levels below it.
//
// An include's area is the folder it names ("pets/PetManager.h" is the pet
// area's, in quotes or in angle brackets) when the game library has that
// header under inc/, or the folder a relative path ("../../inc/pets/...",
// "../pets/...") reaches from the including file; the engine
// library's headers ("engine/KEngine.h", "core/...") are no area's. An
// area's message records (its "...Messages.h" headers) may be included from
// every level, and they include nothing above the bridge but each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SourceScan.h"
#include "TestPaths.h"

namespace {

struct SLayerException {
    std::string from;
    std::string to;
    std::string why;
};

// A library whose areas stand on levels: its folder, its source side's
// folder ("src/" or "Src/"), the heading of its rule in docs/architecture.md
// and the area whose message records every level may include (none: no
// records).
struct SLayerLibrary {
    std::string root;
    std::string sources;
    std::string heading;
    std::string recordArea;
};

const SLayerLibrary kGameLibrary{"korvansgameplay/", "src/", "### The layering rule", "bridge"};
const SLayerLibrary kEngineLibrary{"kengine/", "Src/", "### The engine library's layering rule", ""};

struct SLayerRules {
    std::map<std::string, int> level;  // by area
    std::map<std::string, int> step;   // by area: its sub-level within its level (0: the level has none)
    std::vector<SLayerException> exceptions;
    std::vector<std::string> problems;  // the tables cannot be read as rules
};

std::string LayerTrim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The cells of a table row ("| a | b |"), trimmed; empty for any other line.
std::vector<std::string> LayerRowCells(const std::string& line) {
    const std::string t = LayerTrim(line);
    std::vector<std::string> cells;
    if (t.size() < 2 || t.front() != '|' || t.back() != '|') return cells;
    std::string cell;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == '|') {
            cells.push_back(LayerTrim(cell));
            cell.clear();
        } else {
            cell += t[i];
        }
    }
    cells.push_back(LayerTrim(cell));
    return cells;
}

// The rules of the section with that heading: the rows of its
// tables whose first cell is a level's number ("4", or a sub-level "4.2")
// name that level's areas in their second cell (each in backquotes); the
// rows whose first cell is "`a` -> `b`" are exceptions, the second cell
// their reason.
SLayerRules ReadLayerRules(const std::string& markdown, const std::string& heading = kGameLibrary.heading) {
    SLayerRules rules;
    std::istringstream in(markdown);
    std::string line;
    bool inside = false, seen = false;
    const std::regex name("`([a-z]+)`");
    const std::regex arrow("^`([a-z]+)` -> `([a-z]+)`$");
    const std::regex number(R"(^([0-9]+)(?:\.([0-9]+))?$)");
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.rfind("#", 0) == 0) {
            const bool ours = line == heading || line.rfind(heading + " ", 0) == 0;
            if (ours) seen = true;
            if (inside && (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0)) inside = false;
            if (ours) inside = true;
            continue;
        }
        if (!inside) continue;
        const std::vector<std::string> cells = LayerRowCells(line);
        if (cells.size() < 2) continue;
        const std::string& first = cells[0];
        std::smatch m;
        if (std::regex_match(first, m, number)) {
            const int level = std::stoi(m[1]);
            const int step = m[2].matched ? std::stoi(m[2]) : 0;
            int areas = 0;
            for (std::sregex_iterator it(cells[1].begin(), cells[1].end(), name), end; it != end; ++it) {
                const std::string area = (*it)[1];
                ++areas;
                if (rules.level.count(area) && (rules.level[area] != level || rules.step[area] != step))
                    rules.problems.push_back("line " + std::to_string(lineNumber) + ": the area '" + area +
                                             "' stands on two levels");
                rules.level[area] = level;
                rules.step[area] = step;
            }
            if (!areas)
                rules.problems.push_back("line " + std::to_string(lineNumber) + ": level " + first + " names no area");
        } else if (std::regex_match(first, m, arrow)) {
            if (cells[1].empty())
                rules.problems.push_back("line " + std::to_string(lineNumber) + ": the exception " + first +
                                         " gives no reason");
            rules.exceptions.push_back({m[1], m[2], cells[1]});
        }
    }
    if (!seen) rules.problems.push_back("no section \"" + heading + "\"");
    else if (rules.level.empty()) rules.problems.push_back("the layering rule's table names no level");
    for (const SLayerException& e : rules.exceptions)
        for (const std::string& area : {e.from, e.to})
            if (!rules.level.count(area))
                rules.problems.push_back("the exception `" + e.from + "` -> `" + e.to + "` names '" + area +
                                         "', which stands on no level");
    return rules;
}

bool LayerEndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "<library>/inc/<area>/..." or "<library>/src/<area>/...": the area; empty otherwise.
std::string LayerAreaOf(const std::string& path, const SLayerLibrary& lib) {
    const std::string& library = lib.root;
    if (path.compare(0, library.size(), library) != 0) return {};
    const size_t side = library.size();
    if (path.compare(side, 4, "inc/") != 0 && path.compare(side, 4, lib.sources) != 0) return {};
    const size_t end = path.find('/', side + 4);
    return end == std::string::npos ? std::string() : path.substr(side + 4, end - side - 4);
}

// The library's header or source an include names, as the area's path
// ("pets/PetManager.h", or "src/pets/X.h" for a source folder's header
// reached by a relative path) and its area; false for any other include.
bool LayerTarget(const std::string& from, const std::string& spelled, const std::set<std::string>& files,
                 std::string& target, std::string& area, const SLayerLibrary& lib) {
    static const std::regex areaPath("^([a-z]+)/.+");
    std::smatch m;
    if (spelled.rfind("../", 0) == 0 || spelled.rfind("./", 0) == 0) {
        // Resolved against the including file's folder.
        std::vector<std::string> parts;
        std::string folder = from.substr(0, from.rfind('/'));
        std::istringstream whole(folder + "/" + spelled);
        for (std::string part; std::getline(whole, part, '/');) {
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else {
                parts.push_back(part);
            }
        }
        std::string resolved;
        for (const std::string& part : parts) resolved += (resolved.empty() ? "" : "/") + part;
        if (!files.count(resolved)) return false;
        area = LayerAreaOf(resolved, lib);
        if (area.empty()) return false;
        const std::string inc = lib.root + "inc/";
        target = resolved.rfind(inc, 0) == 0 ? resolved.substr(inc.size()) : resolved.substr(lib.root.size());
        return true;
    }
    if (!std::regex_match(spelled, m, areaPath) || !files.count(lib.root + "inc/" + spelled)) return false;
    target = spelled;
    area = m[1];
    return true;
}

// An area's level as the table writes it: "4", or "4.2" for a sub-level.
std::string LayerLevelName(const SLayerRules& rules, const std::string& area) {
    const auto step = rules.step.find(area);
    const std::string whole = std::to_string(rules.level.at(area));
    return step == rules.step.end() || step->second == 0 ? whole : whole + "." + std::to_string(step->second);
}

// The includes of 'files' against the rules: one text for each include that
// runs up, each area on no level, and (with 'used') the exceptions that let
// an include pass.
std::vector<std::string> LayerFaults(const std::vector<SSeamSource>& files, const SLayerRules& rules,
                                     std::set<size_t>* used = nullptr, const SLayerLibrary& lib = kGameLibrary) {
    std::set<std::string> headers;
    for (const SSeamSource& f : files) headers.insert(f.path);
    const auto bridge = lib.recordArea.empty() ? rules.level.end() : rules.level.find(lib.recordArea);
    const bool records = bridge != rules.level.end();
    const int recordLevel = records ? bridge->second : 0;
    // "area/...", <area/...> and a relative "../../inc/area/..." alike.
    const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<std::string> out;
    std::set<std::string> unplaced;
    for (const SSeamSource& f : files) {
        const std::string from = LayerAreaOf(f.path, lib);
        if (from.empty()) continue;
        const auto fromLevel = rules.level.find(from);
        if (fromLevel == rules.level.end()) {
            if (unplaced.insert(from).second)
                out.push_back("the area '" + from + "' (" + f.path + ") stands on no level of the layering rule");
            continue;
        }
        const bool record = records && LayerEndsWith(f.path, "Messages.h");
        std::istringstream in(f.text);
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            std::smatch m;
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
            std::string target, to;
            if (!LayerTarget(f.path, m[1].matched ? std::string(m[1]) : std::string(m[2]), headers, target, to, lib))
                continue;  // the engine's, a system header or none
            const auto toLevel = rules.level.find(to);
            const std::string where = f.path + ":" + std::to_string(lineNumber) + " includes \"" + target + "\"";
            if (toLevel == rules.level.end()) {
                if (unplaced.insert(to).second)
                    out.push_back("the area '" + to + "' (" + where + ") stands on no level of the layering rule");
                continue;
            }
            if (records && LayerEndsWith(target, "Messages.h")) continue;
            if (record) {
                if (toLevel->second > recordLevel)
                    out.push_back(where + ": a message record header includes nothing above the bridge's level "
                                          "but other message records");
                continue;
            }
            if (toLevel->second < fromLevel->second) continue;
            if (toLevel->second == fromLevel->second) {
                const auto stepOf = [&rules](const std::string& area) {
                    const auto s = rules.step.find(area);
                    return s == rules.step.end() ? 0 : s->second;
                };
                if (stepOf(to) <= stepOf(from)) continue;
            }
            size_t i = 0;
            for (; i < rules.exceptions.size(); ++i)
                if (rules.exceptions[i].from == from && rules.exceptions[i].to == to) break;
            if (i < rules.exceptions.size()) {
                if (used) used->insert(i);
                continue;
            }
            out.push_back(where + ": '" + from + "' (level " + LayerLevelName(rules, from) + ") includes '" + to +
                          "' (level " + LayerLevelName(rules, to) +
                          "), which stands above it: ask through a face below, move the type to the area it "
                          "belongs to, or name the exception and its reason in docs/architecture.md");
        }
    }
    return out;
}

// One include case: a file of that path and text among the headers given
// (and one more where 'extraHeader' names it) gives that one fault, or none.
struct SLayerCase {
    const char* name;
    const char* path;
    const char* text;
    const char* fault;
    const char* extraHeader = nullptr;
};

template <size_t N>
void ExpectLayerCases(const std::vector<SSeamSource>& headers, const SLayerCase (&cases)[N], const SLayerRules& rules,
                      const SLayerLibrary& lib) {
    for (const SLayerCase& c : cases) {
        std::vector<SSeamSource> files = headers;
        if (c.extraHeader) files.push_back(SeamSource(c.extraHeader, ""));
        files.push_back(SeamSource(c.path, c.text));
        ExpectOneFaultOrNone(LayerFaults(files, rules, nullptr, lib), c.name, c.fault);
    }
}

const char* const kTable =
    "### The layering rule\n"
    "\n"
    "| level | areas | may include |\n"
    "|---|---|---|\n"
    "| 1 | `base` | itself |\n"
    "| 2 | `bridge`, `ui` | level 1 |\n"
    "| 3 | `pawn` | levels 1 and 2 |\n"
    "| 4 | `pets`, `chat` | levels 1 to 3 |\n"
    "\n"
    "| exception | why |\n"
    "|---|---|\n"
    "| `pawn` -> `chat` | the speech bubble |\n"
    "\n"
    "### Another section\n"
    "\n"
    "| 9 | `login` | not a level of the rule |\n";

SSeamSource LayerFile(const std::string& path, const std::string& text) { return SeamSource(path, text); }

TEST(LayeringTest, TheRulesAreReadFromTheSectionsTables) {
    const SLayerRules rules = ReadLayerRules(kTable);
    EXPECT_TRUE(rules.problems.empty()) << rules.problems.front();
    const std::map<std::string, int> expected = {{"base", 1}, {"bridge", 2}, {"ui", 2}, {"pawn", 3}, {"pets", 4}, {"chat", 4}};
    EXPECT_EQ(rules.level, expected);
    ASSERT_EQ(rules.exceptions.size(), 1u);
    EXPECT_EQ(rules.exceptions[0].from, "pawn");
    EXPECT_EQ(rules.exceptions[0].to, "chat");
    EXPECT_EQ(rules.exceptions[0].why, "the speech bubble");

    struct SCase {
        const char* name;
        const char* markdown;
        const char* problem;
    };
    const SCase cases[] = {
        {"no section", "## Areas\n| 1 | `base` | x |\n", "no section"},
        {"an area on two levels", "### The layering rule\n| 1 | `base` | x |\n| 2 | `base` | y |\n", "two levels"},
        {"a level with no area", "### The layering rule\n| 1 | base | x |\n| 2 | `ui` | y |\n", "names no area"},
        {"an exception without its reason", "### The layering rule\n| 1 | `base` | x |\n| 2 | `ui` | y |\n| `base` -> `ui` |  |\n",
         "gives no reason"},
        {"an exception of an area on no level", "### The layering rule\n| 1 | `base` | x |\n| `base` -> `ghost` | why |\n",
         "stands on no level"},
    };
    for (const SCase& c : cases) {
        const SLayerRules r = ReadLayerRules(c.markdown);
        ExpectOneFaultOrNone(r.problems, c.name, c.problem);
    }
}

TEST(LayeringTest, AnIncludeThatRunsUpFailsUnlessTheRuleNamesIt) {
    const SLayerRules rules = ReadLayerRules(kTable);
    const std::vector<SSeamSource> headers = {
        LayerFile("korvansgameplay/inc/base/Hooks.h", ""),
        LayerFile("korvansgameplay/inc/ui/KLabel.h", ""),
        LayerFile("korvansgameplay/inc/pawn/KPlayerBase.h", ""),
        LayerFile("korvansgameplay/inc/pets/PetManager.h", ""),
        LayerFile("korvansgameplay/inc/pets/PetMessages.h", "#include \"bridge/GameMessage.h\"\n"),
        LayerFile("korvansgameplay/inc/chat/ChatManager.h", ""),
        LayerFile("korvansgameplay/inc/bridge/GameMessage.h", ""),
    };
    const SLayerCase cases[] = {
        {"down a level", "korvansgameplay/src/pets/PetManager.cpp", "#include \"pawn/KPlayerBase.h\"\n", nullptr},
        {"its own level", "korvansgameplay/src/pets/PetManager.cpp", "#include \"chat/ChatManager.h\"\n", nullptr},
        {"up a level", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include \"base/Hooks.h\"\n#include \"pets/PetManager.h\"\n",
         "KPlayerBase.cpp:2 includes \"pets/PetManager.h\": 'pawn' (level 3) includes 'pets' (level 4)"},
        {"up, from a header", "korvansgameplay/inc/ui/KList.h", "  #  include \"pawn/KPlayerBase.h\"\n",
         "'ui' (level 2) includes 'pawn' (level 3)"},
        {"up, named by the rule", "korvansgameplay/src/pawn/KPlayerBase_Chat.cpp", "#include \"chat/ChatManager.h\"\n", nullptr},
        {"an exception serves its own pair only", "korvansgameplay/src/bridge/Routing.cpp", "#include \"chat/ChatManager.h\"\n",
         "'bridge' (level 2) includes 'chat'"},
        {"a message record from below", "korvansgameplay/src/base/Strings.cpp", "#include \"pets/PetMessages.h\"\n", nullptr},
        {"a message record above the bridge", "korvansgameplay/inc/chat/ChatMessages.h", "#include \"pawn/KPlayerBase.h\"\n",
         "a message record header includes nothing above the bridge"},
        {"the engine's header of an area's name", "korvansgameplay/src/base/Strings.cpp", "#include \"engine/KEngine.h\"\n", nullptr},
        {"a commented include", "korvansgameplay/src/base/Strings.cpp", "// #include \"pets/PetManager.h\"\n/* #include \"pets/PetManager.h\" */\n", nullptr},
        {"a header of its own folder", "korvansgameplay/src/base/Strings.cpp", "#include \"StringsPrivate.h\"\n", nullptr},
        // Every form an include takes is read: angle brackets and relative paths.
        {"up, in angle brackets", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include <pets/PetManager.h>\n",
         "includes \"pets/PetManager.h\": 'pawn' (level 3) includes 'pets' (level 4)"},
        {"up, by a relative path", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include \"../../inc/pets/PetManager.h\"\n",
         "includes \"pets/PetManager.h\": 'pawn' (level 3) includes 'pets' (level 4)"},
        {"up, to another source folder's header", "korvansgameplay/src/ui/KList.cpp", "#include \"../pawn/PawnPrivate.h\"\n",
         "includes \"src/pawn/PawnPrivate.h\": 'ui' (level 2) includes 'pawn' (level 3)",
         "korvansgameplay/src/pawn/PawnPrivate.h"},
        {"down, by a relative path", "korvansgameplay/src/pets/PetManager.cpp", "#include \"../../inc/pawn/KPlayerBase.h\"\n",
         nullptr},
        {"a system header in angle brackets", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include <vector>\n#include <sys/stat.h>\n",
         nullptr},
        {"a relative path out of the tree", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include \"../../../../x/pets/PetManager.h\"\n",
         nullptr},
        {"an area on no level", "korvansgameplay/src/mall/Shop.cpp", "#include \"base/Hooks.h\"\n", "the area 'mall'"},
        // The unplaced area's header is one of its files too: the area is named once.
        {"an include of an area on no level", "korvansgameplay/src/pets/PetManager.cpp", "#include \"mall/Shop.h\"\n",
         "the area 'mall'", "korvansgameplay/inc/mall/Shop.h"},
    };
    ExpectLayerCases(headers, cases, rules, kGameLibrary);
}

// A level in sub-levels: each stands on those below it and on the levels
// below its level, and the level above stands on all of them.
TEST(LayeringTest, ASubLevelStandsOnTheSubLevelsBelowIt) {
    const SLayerRules rules = ReadLayerRules(
        "### The layering rule\n"
        "| 1 | `base` | x |\n"
        "| 2.1 | `character` | x |\n"
        "| 2.2 | `items`, `world` | x |\n"
        "| 2.3 | `pawn` | x |\n"
        "| 3 | `chat` | x |\n"
        "| `character` -> `pawn` | the name plates read the pawns |\n");
    EXPECT_TRUE(rules.problems.empty()) << rules.problems.front();
    const std::vector<SSeamSource> headers = {
        LayerFile("korvansgameplay/inc/base/Hooks.h", ""),
        LayerFile("korvansgameplay/inc/character/HeadInfo.h", ""),
        LayerFile("korvansgameplay/inc/items/ItemManager.h", ""),
        LayerFile("korvansgameplay/inc/world/MapManager.h", ""),
        LayerFile("korvansgameplay/inc/pawn/KPlayerBase.h", ""),
        LayerFile("korvansgameplay/inc/chat/ChatManager.h", ""),
    };
    const SLayerCase cases[] = {
        {"down a sub-level", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include \"items/ItemManager.h\"\n", nullptr},
        {"down two sub-levels", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include \"character/HeadInfo.h\"\n", nullptr},
        {"its own sub-level", "korvansgameplay/src/items/ItemManager.cpp", "#include \"world/MapManager.h\"\n", nullptr},
        {"up a sub-level", "korvansgameplay/src/items/ItemManager.cpp", "#include \"pawn/KPlayerBase.h\"\n",
         "'items' (level 2.2) includes 'pawn' (level 2.3)"},
        {"up a sub-level, named by the rule", "korvansgameplay/src/character/HeadInfo.cpp", "#include \"pawn/KPlayerBase.h\"\n",
         nullptr},
        {"an exception serves its own pair only", "korvansgameplay/src/character/HeadInfo.cpp",
         "#include \"items/ItemManager.h\"\n", "'character' (level 2.1) includes 'items' (level 2.2)"},
        {"the level above on a sub-level", "korvansgameplay/src/chat/ChatManager.cpp", "#include \"pawn/KPlayerBase.h\"\n",
         nullptr},
        {"a sub-level up to the level above", "korvansgameplay/src/pawn/KPlayerBase.cpp", "#include \"chat/ChatManager.h\"\n",
         "'pawn' (level 2.3) includes 'chat' (level 3)"},
        {"the level below up to a sub-level", "korvansgameplay/src/base/Hooks.cpp", "#include \"character/HeadInfo.h\"\n",
         "'base' (level 1) includes 'character' (level 2.1)"},
    };
    ExpectLayerCases(headers, cases, rules, kGameLibrary);
    ExpectOneFaultOrNone(ReadLayerRules("### The layering rule\n| 2.1 | `pawn` | x |\n| 2.2 | `pawn` | y |\n").problems,
                         "an area on two sub-levels", "two levels");
}

// The engine library is read the same way: its sources under Src/, its
// headers under inc/, every form of an include; a header of the game
// library's is no area of the engine's.
TEST(LayeringTest, TheEngineLibrarysIncludesAreReadInEveryForm) {
    const char* const table =
        "### The engine library's layering rule\n"
        "\n"
        "| level | areas | what stands there |\n"
        "|---|---|---|\n"
        "| 1 | `core` | x |\n"
        "| 2 | `actors` | y |\n"
        "| 3 | `scene` | z |\n"
        "\n"
        "| exception | why |\n"
        "|---|---|\n"
        "| `core` -> `actors` | a reason |\n";
    const SLayerRules rules = ReadLayerRules(table, kEngineLibrary.heading);
    EXPECT_TRUE(rules.problems.empty()) << rules.problems.front();
    const std::vector<SSeamSource> headers = {
        LayerFile("kengine/inc/core/KMath.h", ""),
        LayerFile("kengine/inc/actors/KActor.h", ""),
        LayerFile("kengine/inc/scene/KLevel.h", ""),
        LayerFile("kengine/Src/scene/ScenePrivate.h", ""),
        LayerFile("korvansgameplay/inc/pets/PetManager.h", ""),
    };
    const SLayerCase cases[] = {
        {"down", "kengine/Src/scene/KLevel.cpp", "#include \"actors/KActor.h\"\n#include \"core/KMath.h\"\n", nullptr},
        {"up, in quotes", "kengine/Src/actors/KActor.cpp", "#include \"scene/KLevel.h\"\n",
         "KActor.cpp:1 includes \"scene/KLevel.h\": 'actors' (level 2) includes 'scene' (level 3)"},
        {"up, in angle brackets", "kengine/inc/actors/KMesh.h", "#include <scene/KLevel.h>\n",
         "'actors' (level 2) includes 'scene' (level 3)"},
        {"up, by a relative path", "kengine/Src/actors/KActor.cpp", "#include \"../../inc/scene/KLevel.h\"\n",
         "'actors' (level 2) includes 'scene' (level 3)"},
        {"up, to another source folder's header", "kengine/Src/actors/KActor.cpp", "#include \"../scene/ScenePrivate.h\"\n",
         "includes \"Src/scene/ScenePrivate.h\": 'actors' (level 2) includes 'scene' (level 3)"},
        {"up, named by the rule", "kengine/Src/core/KObject.cpp", "#include \"actors/KActor.h\"\n", nullptr},
        {"the game library's header", "kengine/Src/core/KObject.cpp", "#include \"pets/PetManager.h\"\n", nullptr},
        {"a file named Messages", "kengine/inc/actors/ActorMessages.h", "#include \"scene/KLevel.h\"\n",
         "'actors' (level 2) includes 'scene' (level 3)"},
    };
    ExpectLayerCases(headers, cases, rules, kEngineLibrary);
}

// The library's includes against its rule in docs/architecture.md, and
// every exception of the rule still needed.
void ExpectTheLibraryKeepsItsFloors(const SLayerLibrary& lib, size_t atLeast) {
    std::ifstream in(KorvansSourceDir() / "docs" / "architecture.md", std::ios::binary);
    ASSERT_TRUE(in) << "no docs/architecture.md under " << KorvansSourceDir();
    const std::string markdown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SLayerRules rules = ReadLayerRules(markdown, lib.heading);
    for (const std::string& p : rules.problems) ADD_FAILURE() << "docs/architecture.md: " << p;
    const std::vector<SSeamSource> files = SeamReadTree({lib.root + "inc", lib.root + lib.sources.substr(0, 3)});
    ASSERT_GT(files.size(), atLeast);
    std::set<size_t> used;
    for (const std::string& fault : LayerFaults(files, rules, &used, lib)) ADD_FAILURE() << fault;
    for (size_t i = 0; i < rules.exceptions.size(); ++i)
        if (!used.count(i))
            ADD_FAILURE() << "no include of '" << rules.exceptions[i].from << "' runs up to '" << rules.exceptions[i].to
                          << "' now (" << rules.exceptions[i].why << "): take the exception off docs/architecture.md's \""
                          << lib.heading.substr(4) << "\"";
}

TEST(LayeringTest, TheGameLibraryKeepsItsFloors) { ExpectTheLibraryKeepsItsFloors(kGameLibrary, 500); }

TEST(LayeringTest, TheEngineLibraryKeepsItsFloors) { ExpectTheLibraryKeepsItsFloors(kEngineLibrary, 250); }

}  // namespace
