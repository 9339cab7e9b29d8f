// Every hook a header of the libraries declares ("static inline ...
// (*s_pfnName)(...) = nullptr") is set by a source of the libraries or of
// the program: a face that nothing fills leaves its step undone in play
// while the tests, which set it themselves, pass. A hook whose declaration
// starts it at a built default ("= &Default") is set by the program itself;
// there is no hook that only a test sets.
//
// The faces of base/ (the s_pfn... members of their S...Hooks structs) are
// checked by their owners: a name that two faces share (s_pfnShowCenterInfo)
// counts only where the game library's own sources set that face's member.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "SourceScan.h"

namespace {

// The hooks a header declares (name -> declaring file), and those of them
// whose declaration starts them at a function of the program's own.
struct SDeclaredHooks {
    std::map<std::string, std::string> files;
    std::set<std::string> startedAtDefault;
};

bool IsHeader(const SSeamSource& source) {
    return source.path.size() >= 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0;
}

// Whether the declaration that ends at 'from' gives its hook a start value
// other than null ("= &Default;").
bool StartsAtADefault(const std::string& code, size_t from) {
    const size_t semicolon = code.find(';', from);
    if (semicolon == std::string::npos) return false;
    const std::string rest = code.substr(from, semicolon - from + 1);
    static const std::regex startValue(R"(=\s*([^;]*);)");
    std::smatch value;
    return std::regex_search(rest, value, startValue) && !value[1].str().empty() &&
           value[1].str().find("nullptr") == std::string::npos;
}

const std::regex& DeclaredHook() {
    static const std::regex declared(R"(\(\s*\*\s*(s_pfn[A-Za-z0-9_]+)\s*\))");
    return declared;
}

SDeclaredHooks ReadDeclaredHooks(const std::vector<SSeamSource>& sources) {
    SDeclaredHooks hooks;
    for (const SSeamSource& source : sources) {
        if (!IsHeader(source)) continue;
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), DeclaredHook()), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            hooks.files.emplace(name, source.path);
            if (StartsAtADefault(source.code, size_t(it->position(0) + it->length(0)))) hooks.startedAtDefault.insert(name);
        }
    }
    return hooks;
}

// The face hooks of the headers of base/ whose names hold "Hooks", by their
// owner ("SZoneMapHooks::s_pfnNpcData": the innermost named struct or class
// around the declaration) -> declaring file; those started at a default in
// 'started'.
std::map<std::string, std::string> ReadBaseFaceHooks(const std::vector<SSeamSource>& sources,
                                                     std::set<std::string>& started) {
    std::map<std::string, std::string> hooks;
    const std::regex token(R"(\b(?:struct|class)\s+([A-Za-z_][A-Za-z0-9_]*)[^;{}()]*\{|\{|\}|\(\s*\*\s*(s_pfn[A-Za-z0-9_]+)\s*\))");
    for (const SSeamSource& source : sources) {
        const std::string& path = source.path;
        const size_t slash = path.rfind('/');
        if (!IsHeader(source) || path.rfind("korvansgameplay/inc/base/", 0) != 0 || slash == std::string::npos ||
            path.find("Hooks", slash) == std::string::npos)
            continue;
        std::vector<std::string> owners;  // one per open brace; empty for a brace of no struct
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), token), end; it != end; ++it) {
            const std::smatch& m = *it;
            if (m[1].matched) {
                owners.push_back(m[1].str());
            } else if (m[2].matched) {
                std::string owner;
                for (auto o = owners.rbegin(); o != owners.rend() && owner.empty(); ++o) owner = *o;
                const std::string key = owner.empty() ? m[2].str() : owner + "::" + m[2].str();
                hooks.emplace(key, path);
                if (StartsAtADefault(source.code, size_t(m.position(0) + m.length(0)))) started.insert(key);
            } else if (m.str() == "{") {
                owners.emplace_back();
            } else if (!owners.empty()) {
                owners.pop_back();
            }
        }
    }
    return hooks;
}

// The owner-qualified hooks the sources assign ("SFaceHooks::s_pfnX = ...",
// also through a file's "using SHooks = SFaceHooks;").
std::set<std::string> ReadAssignedFaceHooks(const std::vector<SSeamSource>& sources) {
    std::set<std::string> assigned;
    const std::regex alias(R"(\busing\s+([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(?:::)?([A-Za-z_][A-Za-z0-9_]*)\s*;)");
    const std::regex qualified(R"(\b([A-Za-z_][A-Za-z0-9_]*)\s*::\s*(s_pfn[A-Za-z0-9_]+)\s*=(?!=))");
    for (const SSeamSource& source : sources) {
        if (source.code.find("s_pfn") == std::string::npos) continue;
        std::map<std::string, std::string> aliases;
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), alias), end; it != end; ++it)
            aliases[(*it)[1].str()] = (*it)[2].str();
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), qualified), end; it != end; ++it) {
            std::string owner = (*it)[1].str();
            if (const auto a = aliases.find(owner); a != aliases.end()) owner = a->second;
            assigned.insert(owner + "::" + (*it)[2].str());
        }
    }
    return assigned;
}

TEST(HooksSetTest, ADeclarationStartedAtADefaultCountsAsSetAndNullDoesNot) {
    const std::string code =
        "struct A {\n"
        "    static inline int (*s_pfnEmpty)(int a, int b) = nullptr;\n"
        "    static int Default();\n"
        "    static inline int (*s_pfnStarted)() = &Default;\n"
        "    static inline void (*s_pfnBare)(const char* text);\n"
        "};\n";
    const std::vector<SSeamSource> sources = {{"korvansgameplay/inc/x/A.h", code, code}};
    const SDeclaredHooks hooks = ReadDeclaredHooks(sources);
    EXPECT_EQ(hooks.files.size(), 3u);
    EXPECT_EQ(hooks.startedAtDefault, (std::set<std::string>{"s_pfnStarted"}));
}

TEST(HooksSetTest, FaceHooksAreReadByTheirOwnersAndSetOnlyByAnOwnersAssignment) {
    const std::string face =
        "struct SFaceHooks {\n"
        "    struct SRecord { int n = 0; };\n"
        "    static int Answer() { return s_pfnAnswer ? s_pfnAnswer() : 0; }\n"
        "    static inline int (*s_pfnAnswer)() = nullptr;\n"
        "    static inline void (*s_pfnShow)(const SRecord& r) = nullptr;\n"
        "};\n"
        "struct SOtherHooks {\n"
        "    static int Default();\n"
        "    static inline void (*s_pfnShow)(int kind) = nullptr;\n"
        "    static inline int (*s_pfnStarted)() = &Default;\n"
        "};\n";
    const std::string setter =
        "namespace {\n"
        "using SHooks = SFaceHooks;\n"
        "const bool g_bSet = (SHooks::s_pfnAnswer = [] { return 1; }, SOtherHooks::s_pfnShow = [](int) {}, true);\n"
        "}\n"
        "bool Same() { return SFaceHooks::s_pfnShow == nullptr; }\n";
    const std::vector<SSeamSource> sources = {{"korvansgameplay/inc/base/FaceHooks.h", face, face},
                                              {"korvansgameplay/inc/base/FaceRecords.h", face, face},
                                              {"korvansgameplay/src/x/FaceHooks_Set.cpp", setter, setter}};
    std::set<std::string> started;
    const std::map<std::string, std::string> hooks = ReadBaseFaceHooks(sources, started);
    std::set<std::string> names;
    for (const auto& [name, file] : hooks) {
        names.insert(name);
        EXPECT_EQ(file, "korvansgameplay/inc/base/FaceHooks.h") << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"SFaceHooks::s_pfnAnswer", "SFaceHooks::s_pfnShow", "SOtherHooks::s_pfnShow",
                                            "SOtherHooks::s_pfnStarted"}));
    EXPECT_EQ(started, (std::set<std::string>{"SOtherHooks::s_pfnStarted"}));
    // SFaceHooks::s_pfnShow is only compared, never set: its namesake's
    // assignment does not count for it.
    EXPECT_EQ(ReadAssignedFaceHooks(sources), (std::set<std::string>{"SFaceHooks::s_pfnAnswer", "SOtherHooks::s_pfnShow"}));
}

TEST(HooksSetTest, EveryDeclaredHookIsSetByTheProgramsOwnSources) {
    const std::vector<SSeamSource> sources = SeamReadTree({"platform", "kengine", "transport", "korvansgameplay", "Game"});
    ASSERT_FALSE(sources.empty());
    const SDeclaredHooks declared = ReadDeclaredHooks(sources);
    const std::map<std::string, std::string>& hooks = declared.files;
    ASSERT_GT(hooks.size(), 50u);
    std::set<std::string> set = declared.startedAtDefault;
    const std::regex assigned(R"(\b(s_pfn[A-Za-z0-9_]+)\s*=(?!=))");
    for (const SSeamSource& source : sources)
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), assigned), end; it != end; ++it)
            set.insert((*it)[1].str());
    for (const auto& [name, file] : hooks)
        EXPECT_TRUE(set.count(name)) << name << " (" << file << ") is declared but nothing sets it";
}

TEST(HooksSetTest, EveryFaceHookOfBaseIsSetByTheGameLibrarysSources) {
    // Only the game library's own sources count: a face hook that a test
    // sets and the game does not leaves its step undone in play.
    const std::vector<SSeamSource> sources = SeamReadTree({"korvansgameplay"});
    ASSERT_FALSE(sources.empty());
    std::set<std::string> set;
    const std::map<std::string, std::string> hooks = ReadBaseFaceHooks(sources, set);
    ASSERT_GT(hooks.size(), 300u);
    std::vector<SSeamSource> game;
    for (const SSeamSource& source : sources)
        if (source.path.rfind("korvansgameplay/src/", 0) == 0) game.push_back(source);
    set.merge(ReadAssignedFaceHooks(game));
    for (const auto& [name, file] : hooks)
        EXPECT_TRUE(set.count(name)) << name << " (" << file << ") is set by no source of korvansgameplay/src";
}

}  // namespace
