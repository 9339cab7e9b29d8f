// The game-handler fuzz target's corpus reaches every sub command the
// handlers know. The sub commands a handler knows are read from the game
// library's sources: the labels of its `switch (byCmdType)` (the parameter's
// own name), not those of switches nested in it, and every comparison of the
// parameter with a value, in the handler and in every method it hands the
// parameter to as the first argument. A label is a number, an enumerator or
// a named constant. A handler that tells no sub command from another needs
// one seed of its main type.
//
// A seed names its message directly (GameHandlerFuzzSupport.h): byte 0 the
// main type, byte 1 the sub command. The listing test prints every known
// sub command without a seed; docs/network.md says how a new handler adds
// its seeds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameHandlerFuzzSupport.h"
#include "TestPaths.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "items/ItemAreaMain.h"
#include "items/PlayerItemState.h"

namespace HandlerCorpusScan {

namespace fs = std::filesystem;

// The text with comments and the contents of literals blanked (offsets
// kept), so braces and labels in them count for nothing.
std::string CodeOnly(const std::string& raw) {
    std::string out = raw;
    const size_t n = raw.size();
    auto blank = [&](size_t from, size_t to) {
        for (size_t i = from; i < to && i < n; ++i)
            if (out[i] != '\n') out[i] = ' ';
    };
    for (size_t i = 0; i < n;) {
        const char c = raw[i];
        if (c == '/' && i + 1 < n && raw[i + 1] == '/') {
            size_t end = raw.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < n && raw[i + 1] == '*') {
            size_t end = raw.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < n && raw[j] != c) j += raw[j] == '\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The offset just past the brace that closes the one at 'open', or npos.
size_t BlockEnd(const std::string& code, size_t open) {
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        else if (code[i] == '}' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

// Sources as code only, and the values of enumerators and named integer
// constants found in them.
class CSourceSet {
public:
    void Add(std::string code) { m_Code.push_back(std::move(code)); }

    void ReadValues() {
        static const std::regex constant(
            R"(\bconstexpr\s+(?:static\s+)?(?:u?int\d+_t|int|unsigned)\s+(\w+)\s*=\s*(0[xX][0-9a-fA-F]+|\d+)\s*;)");
        for (const std::string& code : m_Code) {
            for (size_t at = code.find("enum"); at != std::string::npos; at = code.find("enum", at + 4)) {
                if ((at > 0 && IsNameChar(code[at - 1])) || (at + 4 < code.size() && IsNameChar(code[at + 4]))) continue;
                const size_t open = code.find_first_of("{;", at);
                if (open == std::string::npos || code[open] != '{') continue;
                const size_t close = code.find('}', open);
                if (close == std::string::npos) continue;
                long long next = 0;
                std::stringstream items(code.substr(open + 1, close - open - 1));
                std::string item;
                while (std::getline(items, item, ',')) {
                    const size_t eq = item.find('=');
                    const std::string name = Trim(item.substr(0, eq));
                    if (name.empty() || !IsName(name)) continue;
                    if (eq != std::string::npos) {
                        const std::optional<long long> v = Value(Trim(item.substr(eq + 1)));
                        if (!v) continue;
                        next = *v;
                    }
                    m_Values.emplace(name, next);
                    ++next;
                }
            }
            for (size_t at = code.find("constexpr"); at != std::string::npos; at = code.find("constexpr", at + 9)) {
                const size_t end = code.find_first_of(";{(", at);
                if (end == std::string::npos || code[end] != ';') continue;
                const std::string statement = code.substr(at, end - at + 1);
                std::smatch m;
                if (std::regex_match(statement, m, constant))
                    m_Values.emplace(m[1].str(), std::stoll(m[2].str(), nullptr, 0));
            }
        }
    }

    // A number or a known name; nothing for anything else.
    std::optional<long long> Value(const std::string& word) const {
        if (word.empty()) return std::nullopt;
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            size_t used = 0;
            const long long v = std::stoll(word, &used, 0);
            if (used == word.size() || word.find_first_not_of("uUlL", used) == std::string::npos) return v;
            return std::nullopt;
        }
        std::string name = word;
        const size_t scope = name.rfind("::");
        if (scope != std::string::npos) name = name.substr(scope + 2);
        const auto found = m_Values.find(name);
        if (found == m_Values.end()) return std::nullopt;
        return found->second;
    }

    // The body (with the braces) and the first parameter's name of the
    // definition of 'qualified' ("Class::Method", or "::Method" for any
    // class) whose first parameter is a uint8_t.
    bool FindDefinition(const std::string& qualified, std::string& body, std::string& parameter) const {
        const std::string head = qualified + "(";
        for (const std::string& code : m_Code) {
            for (size_t at = code.find(head); at != std::string::npos; at = code.find(head, at + 1)) {
                // "::Method" stands for any class; "Class::Method" starts a name.
                if (qualified[0] != ':' && at > 0 && (IsNameChar(code[at - 1]) || code[at - 1] == ':')) continue;
                size_t i = at + head.size();
                while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
                if (code.compare(i, 7, "uint8_t") != 0) continue;
                i += 7;
                while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
                const size_t nameStart = i;
                while (i < code.size() && IsNameChar(code[i])) ++i;
                if (i == nameStart) continue;
                const size_t open = code.find_first_of("{;", i);
                if (open == std::string::npos || code[open] != '{') continue;  // a declaration or a call
                const size_t end = BlockEnd(code, open);
                if (end == std::string::npos) continue;
                body = code.substr(open, end - open);
                parameter = code.substr(nameStart, i - nameStart);
                return true;
            }
        }
        return false;
    }

private:
    static std::string Trim(const std::string& s) {
        const size_t a = s.find_first_not_of(" \t\r\n");
        if (a == std::string::npos) return {};
        const size_t b = s.find_last_not_of(" \t\r\n");
        return s.substr(a, b - a + 1);
    }
    static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsName(const std::string& s) {
        for (char c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return !std::isdigit(static_cast<unsigned char>(s[0]));
    }

    std::vector<std::string> m_Code;
    std::map<std::string, long long> m_Values;
};

// What a handler's sources tell of its sub commands.
struct SKnownSubs {
    std::set<int> subs;                   // the sub commands it tells apart
    std::vector<std::string> unreadable;  // labels that are no number and no known name
    bool found = false;                   // its definition was found
};

void CollectSubs(const CSourceSet& sources, const std::string& qualified, SKnownSubs& out,
                 std::set<std::string>& visited) {
    if (!visited.insert(qualified).second) return;
    std::string body, p;
    if (!sources.FindDefinition(qualified, body, p)) return;
    if (visited.size() == 1) out.found = true;
    auto take = [&](const std::string& label) {
        const std::optional<long long> v = sources.Value(label);
        if (!v) out.unreadable.push_back(qualified + ": " + label);
        else if (*v >= 0 && *v <= 255) out.subs.insert(int(*v));
    };
    // The labels of each switch on the parameter, at its own depth.
    const std::regex onParameter(R"(\bswitch\s*\(\s*)" + p + R"(\s*\)\s*\{)");
    static const std::regex label(R"(^\s*case\s+([\w:]+)\s*:)");
    for (std::sregex_iterator it(body.begin(), body.end(), onParameter), end; it != end; ++it) {
        const size_t open = size_t(it->position(0) + it->length(0) - 1);
        const size_t close = BlockEnd(body, open);
        int depth = 0;
        for (size_t i = open; i < close; ++i) {
            if (body[i] == '{') ++depth;
            else if (body[i] == '}') --depth;
            else if (depth == 1 && body.compare(i, 4, "case") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(body[i - 1])))) {
                std::smatch m;
                const std::string rest = body.substr(i, 80);
                if (std::regex_search(rest, m, label)) take(m[1].str());
            }
        }
    }
    // Comparisons with the parameter, either way round.
    const std::regex left(R"(\b)" + p + R"(\s*[!=]=\s*([\w:]+))");
    const std::regex right(R"(([\w:]+)\s*[!=]=\s*)" + p + R"(\b)");
    for (const std::regex* r : {&left, &right})
        for (std::sregex_iterator it(body.begin(), body.end(), *r), end; it != end; ++it) take((*it)[1].str());
    // The methods the parameter is handed on to, as their first argument.
    const std::regex handedOn(R"((\w+)\s*\(\s*)" + p + R"(\s*[,)])");
    for (std::sregex_iterator it(body.begin(), body.end(), handedOn), end; it != end; ++it) {
        const std::string callee = (*it)[1].str();
        if (callee == "switch" || callee == "if" || callee == "int32_t" || callee == "uint8_t") continue;
        CollectSubs(sources, "::" + callee, out, visited);
    }
}

SKnownSubs KnownSubs(const CSourceSet& sources, const std::string& handler) {
    SKnownSubs out;
    std::set<std::string> visited;
    CollectSubs(sources, handler, out, visited);
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game library's sources and headers, read once.
const CSourceSet& GameSources() {
    static const CSourceSet sources = [] {
        CSourceSet s;
        const fs::path root = KorvansSourceDir() / "korvansgameplay";
        for (const char* part : {"inc", "src"})
            for (const auto& entry : fs::recursive_directory_iterator(root / part)) {
                const std::string ext = entry.path().extension().string();
                if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) s.Add(CodeOnly(ReadFile(entry.path())));
            }
        s.ReadValues();
        return s;
    }();
    return sources;
}

std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out += char(*text);  // the routing names are ASCII
    return out;
}

// The handler's name that the routing table gives a main type.
std::string RoutedHandler(uint8_t mainType) {
    for (const SMainTypeRoute& route : GameClientBridge::Routes())
        if (route.mainType == mainType) return Utf8(route.receiver);
    return {};
}

struct SSeed {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<SSeed> CorpusSeeds() {
    std::vector<SSeed> seeds;
    for (const auto& entry : fs::directory_iterator(KorvansSourceDir() / "tools/fuzz/corpus/fuzz_game_handlers")) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = ReadFile(entry.path());
        seeds.push_back({entry.path().filename().string(), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    return seeds;
}

// ---- the reading of sub commands ---------------------------------------------------

struct SScanCase {
    const char* what;
    const char* source;
    std::set<int> subs;
    size_t unreadable;
};

TEST(HandlerSubCommandScan, ReadsLabelsComparisonsAndHandedOnMethods) {
    const SScanCase cases[] = {
        {"the labels of the switch on the parameter, not of a nested switch",
         "int C::H(uint8_t cmd, R& m) { switch (cmd) { case 1: { switch (m.kind) { case 7: break; } return 0; }\n"
         " case 0x10: case 3: return 1; default: return -1; } }",
         {1, 3, 16}, 0},
        {"a switch on another value counts for nothing",
         "int C::H(uint8_t cmd, R& m) { switch (m.kind) { case 4: return 0; } return cmd; }", {}, 0},
        {"comparisons either way round",
         "int C::H(uint8_t b, R& m) { if (b == 8 || 45 == b) return 1; if (b != 2) return 0; return -1; }",
         {2, 8, 45}, 0},
        {"enumerators, implicit and given, and named constants",
         "enum E : uint8_t { eA = 5, eB, eC = 9 };\nconstexpr uint8_t kTwelve = 12;\n"
         "int C::H(uint8_t cmd, R& m) { switch (cmd) { case eB: case E::eC: return 0; } return cmd == kTwelve; }",
         {6, 9, 12}, 0},
        {"a method the parameter is handed on to",
         "int C::H(uint8_t cmd, R& m) { return D::Instance()->Handle(cmd, m); }\n"
         "int D::Handle(uint8_t kind, R& m) { switch (kind) { case 2: case 4: return 0; } return -1; }",
         {2, 4}, 0},
        {"labels in comments and texts count for nothing",
         "int C::H(uint8_t cmd, R& m) { // case 9:\n Log(\"cmd == 7 { \"); switch (cmd) { case 1: return 0; } return -1; }",
         {1}, 0},
        {"a label that names nothing known is reported",
         "int C::H(uint8_t cmd, R& m) { switch (cmd) { case eUnknownLabel: return 0; } return -1; }", {}, 1},
    };
    for (const SScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSourceSet sources;
        sources.Add(CodeOnly(c.source));
        sources.ReadValues();
        const SKnownSubs known = KnownSubs(sources, "C::H");
        EXPECT_TRUE(known.found);
        EXPECT_EQ(known.subs, c.subs);
        EXPECT_EQ(known.unreadable.size(), c.unreadable);
    }
}

// ---- the corpus ---------------------------------------------------------------------

// Every main type the target dispatches has a handler whose sub commands
// can be read.
TEST(HandlerFuzzCorpus, EveryDispatchedMainTypeHasAReadableHandler) {
    for (uint8_t mainType : GameHandlerFuzz::kMainTypes) {
        const std::string handler = RoutedHandler(mainType);
        SCOPED_TRACE("main type " + std::to_string(mainType) + " " + handler);
        ASSERT_FALSE(handler.empty()) << "no route";
        const SKnownSubs known = KnownSubs(GameSources(), handler);
        EXPECT_TRUE(known.found) << "the handler's definition was not found";
        for (const std::string& label : known.unreadable) ADD_FAILURE() << "a label that names nothing known: " << label;
    }
}

// The listing: every sub command a dispatched handler knows, without a seed
// of its main type and sub command (and a main type without any seed, for a
// handler that tells none apart). Empty while the corpus is whole.
TEST(HandlerFuzzCorpus, EveryKnownSubCommandHasASeed) {
    std::set<std::pair<int, int>> seeded;
    std::set<int> seededMainTypes;
    for (const SSeed& seed : CorpusSeeds()) {
        if (seed.bytes.size() < GameHandlerFuzz::kHeadBytes) continue;
        seeded.insert({seed.bytes[0], seed.bytes[1]});
        seededMainTypes.insert(seed.bytes[0]);
    }
    std::vector<std::string> missing;
    for (uint8_t mainType : GameHandlerFuzz::kMainTypes) {
        const SKnownSubs known = KnownSubs(GameSources(), RoutedHandler(mainType));
        if (known.subs.empty() && !seededMainTypes.count(mainType))
            missing.push_back(std::to_string(mainType) + "/any");
        for (int sub : known.subs)
            if (!seeded.count({mainType, sub})) missing.push_back(std::to_string(mainType) + "/" + std::to_string(sub));
        // A row whose switch picks another handler (the item mall's two
        // editions): that handler's sub commands need their seeds too.
        for (const SMainTypeRoute& route : GameClientBridge::Routes())
            if (route.mainType == mainType && route.picked)
                for (int sub : KnownSubs(GameSources(), Utf8(route.picked)).subs)
                    if (!seeded.count({mainType, sub}))
                        missing.push_back(std::to_string(mainType) + "/" + std::to_string(sub) + " (picked)");
    }
    std::string listed;
    for (const std::string& m : missing) listed += " " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " known sub commands without a seed:" << listed;
}

// Every seed names a message the target dispatches: a main type of its
// list, and a payload after the three bytes.
TEST(HandlerFuzzCorpus, EverySeedNamesADispatchedMainType) {
    const std::vector<SSeed> seeds = CorpusSeeds();
    ASSERT_FALSE(seeds.empty());
    for (const SSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        ASSERT_GE(seed.bytes.size(), GameHandlerFuzz::kHeadBytes);
        EXPECT_TRUE(GameHandlerFuzz::Dispatched(seed.bytes[0])) << "main type " << int(seed.bytes[0]);
    }
}

// Seeds reach the message their names say, whatever the order of the
// target's list of main types.
TEST(HandlerFuzzCorpus, NamedSeedsReachTheirMessages) {
    const struct {
        const char* seed;
        int mainType;
        int sub;
    } rows[] = {
        {"seed_drop", 73, 3},          {"seed_gm_broadcast", 70, 0}, {"time_limit", 68, 0},
        {"logout_answer", 3, 0},       {"dice_offer", 93, 0},        {"warp_other_map", 34, 33},
        {"seed_dna_pairs", 31, 13},    {"seed_spawn_npc", 7, 2},     {"item_key_pad", 50, 16},
    };
    const std::vector<SSeed> seeds = CorpusSeeds();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seed);
        const SSeed* found = nullptr;
        for (const SSeed& s : seeds)
            if (s.name == row.seed) found = &s;
        ASSERT_NE(found, nullptr);
        ASSERT_GE(found->bytes.size(), GameHandlerFuzz::kHeadBytes);
        EXPECT_EQ(found->bytes[0], row.mainType);
        EXPECT_EQ(found->bytes[1], row.sub);
    }
}

// ---- the world per input ------------------------------------------------------------

// A message that destroys a pawn leaves the next input's world whole: the
// next message still finds its pawn.
TEST(HandlerFuzzWorld, AnInputThatDestroysAPawnLeavesTheNextInputsWorldWhole) {
    // 8/0 destroys id 2 (the other player; the main player's own id is
    // refused); then 35/2 sets its walk flag, which answers -1 when the id
    // finds no live pawn.
    const uint8_t destroy[] = {8, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t walk[] = {35, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    GameHandlerFuzz::SBridge b;
    EXPECT_EQ(GameHandlerFuzz::RunInput(b.bridge, walk, sizeof(walk)), 0);
    EXPECT_EQ(GameHandlerFuzz::RunInput(b.bridge, destroy, sizeof(destroy)), 0);
    EXPECT_EQ(GameHandlerFuzz::RunInput(b.bridge, walk, sizeof(walk)), 0);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, nullptr) << "the main player is the world's for its lifetime only";
}

TEST(HandlerFuzzWorld, AnInputEndsWithTheDestroyedObjectsCollected) {
    // KObject::Destroy only marks an object; without the sweep the objects
    // an input destroys (its pawns' head info and emitters) would pile up
    // over a run. The live ones stay.
    GameHandlerFuzz::SBridge b;
    KObject* destroyed = KObject::CreateObject(u"KMenuItemData");
    KObject* live = KObject::CreateObject(u"KMenuItemData");
    ASSERT_NE(destroyed, nullptr);
    ASSERT_NE(live, nullptr);
    destroyed->Destroy();
    const uint8_t walk[] = {35, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(GameHandlerFuzz::RunInput(b.bridge, walk, sizeof(walk)), 0);
    EXPECT_FALSE(KObject::IsObjectFiled(destroyed));
    EXPECT_TRUE(KObject::IsObjectFiled(live));
    EXPECT_LT(KObject::GetRoutineWorkClock(), 1.0) << "one sweep an input, its clock kept near 0";
    live->Destroy();
}

TEST(HandlerFuzzWorld, InputsThatNameNoDispatchedMessageAreNotDispatched) {
    const std::vector<std::vector<uint8_t>> inputs = {{}, {31}, {31, 3}, {57, 0, 1}, {200, 0, 1, 0}, {1, 0, 0}};
    GameHandlerFuzz::SBridge b;
    for (const auto& input : inputs) EXPECT_EQ(GameHandlerFuzz::RunInput(b.bridge, input.data(), input.size()), kNoReceiver);
}

// ---- findings ---------------------------------------------------------------------

// A fatal error that a handler raises is a finding: the harness names the
// message and the fatal text, and the target's step aborts (libFuzzer keeps
// the input, the corpus replay fails on it). The same input through the
// real handler finds nothing.
TEST(HandlerFuzzWorld, AFatalErrorPlantedInAHandlerIsFound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameHandlerFuzz::SBridge b;
    const char16_t* receiver = nullptr;
    for (const SMainTypeRoute& route : GameClientBridge::Routes())
        if (route.mainType == 51) receiver = route.receiver;
    ASSERT_NE(receiver, nullptr);
    // 51/0 action 2 (delete) with result 0: the real handler leaves it.
    std::vector<uint8_t> input = {51, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 7, 0, 0, 0, 0, 9, 0, 0, 0};
    const GameHandlerFuzz::SOutcome clean = GameHandlerFuzz::HandleInput(b.bridge, input.data(), input.size());
    EXPECT_EQ(clean.fatal, "");
    const GameMessageReceiverFn planted = [](uint8_t, CMessageReader&) -> int {
        K_FATAL_ASSERT(u"Src\\Planted", 77, u"a planted fatal");
    };
    const GameMessageReceiverFn real = GameClientBridge::Attach(51, receiver, planted);
    const GameHandlerFuzz::SOutcome found = GameHandlerFuzz::HandleInput(b.bridge, input.data(), input.size());
    EXPECT_NE(found.fatal.find("main type 51 sub command 0 raised a fatal error"), std::string::npos) << found.fatal;
    EXPECT_NE(found.fatal.find("a planted fatal (at :77)"), std::string::npos) << found.fatal;
    EXPECT_NE(found.fatal.find("GameClientBridge::ProcessUICommand"), std::string::npos) << found.fatal;
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, nullptr) << "the world went with the input";
    EXPECT_DEATH(GameHandlerFuzz::RunInput(b.bridge, input.data(), input.size()),
                 "FINDING: main type 51 sub command 0 raised a fatal error");
    GameClientBridge::Attach(51, receiver, real);
}

// The main player of every input holds what a spawned one holds before its
// first message: its backpack pages and storage, owned by it, and the item
// manager they ask. The shortcut list with a backpack link of every kind
// the server may name, item id 0 among them, passes.
TEST(HandlerFuzzWorld, TheMainPlayerHasTheItemAreasOfASpawnedOne) {
    GameHandlerFuzz::SBridge b;
    GameHandlerFuzz::FuzzPlayer main(true);
    ASSERT_NE(main.GetItemAreaMain(), nullptr);
    EXPECT_GT(main.GetItemAreaMain()->GetTotalSize(), 0);
    EXPECT_GT(main.GetItemAreaMain()->GetPageCount(), 0);
    EXPECT_EQ(main.ItemState().m_nBackpackSize, main.GetItemAreaMain()->GetTotalSize());
    EXPECT_TRUE(CItemManager::Exists());
    for (int type = 0; type < 30; ++type) {
        SCOPED_TRACE(type);
        std::vector<uint8_t> update = {51, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        update.resize(GameHandlerFuzz::kHeadBytes + 12 + 60 * 8, 0);
        update[GameHandlerFuzz::kHeadBytes + 12 + 4 * 8] = uint8_t(type);
        const GameHandlerFuzz::SOutcome outcome = GameHandlerFuzz::HandleInput(b.bridge, update.data(), update.size());
        EXPECT_EQ(outcome.fatal, "");
        EXPECT_EQ(outcome.result, 0);
    }
}

// Every seed sent in the wrong state, before the main player is in the
// world (the character list, a world being left: no main player, id 1
// names no pawn), is answered without a fatal error or a crash.
TEST(HandlerFuzzWorld, EverySeedBeforeTheMainPlayerIsInTheWorldEndsWithoutAFatalError) {
    GameHandlerFuzz::SBridge b;
    const std::vector<SSeed> seeds = CorpusSeeds();
    ASSERT_GT(seeds.size(), 100u);
    for (const SSeed& seed : seeds) {
        if (seed.bytes.size() < GameHandlerFuzz::kHeadBytes) continue;
        SCOPED_TRACE(seed.name);
        std::vector<uint8_t> input = seed.bytes;
        input[2] = uint8_t(input[2] | GameHandlerFuzz::kNoMainPlayerBit);
        const GameHandlerFuzz::SOutcome outcome = GameHandlerFuzz::HandleInput(b.bridge, input.data(), input.size());
        EXPECT_EQ(outcome.fatal, "");
    }
}

}  // namespace HandlerCorpusScan

namespace HandlerCorpusScan {

// Values a server may send that would carry a handler to a fatal check
// further on, each refused (or taken) by the handler's own check first.
// The PvP stage of another object (61/0): the name plate it refreshes is
// a player's only, so an NPC's id is refused before a plate is asked for.
TEST(HandlerFuzzWorld, ServerValuesThatWouldReachAFatalCheckStopAtTheHandler) {
    GameHandlerFuzz::SBridge b;
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        int result;
    } const cases[] = {
        {"the PvP stage of an NPC", {61, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}, -1},
        {"the PvP stage of another player", {61, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}, 0},
        {"the PvP stage of an id bound to nothing", {61, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 5, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameHandlerFuzz::SOutcome outcome = GameHandlerFuzz::HandleInput(b.bridge, c.input.data(), c.input.size());
        EXPECT_EQ(outcome.fatal, "");
        EXPECT_EQ(outcome.result, c.result);
    }
}

}  // namespace HandlerCorpusScan
