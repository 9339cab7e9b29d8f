// Every hook a header of the libraries declares ("static inline ...
// (*s_pfnName)(...) = nullptr") is set by a source of the libraries or of
// the program: a face that nothing fills leaves its step undone in play
// while the tests, which set it themselves, pass. A hook whose declaration
// starts it at a built default ("= &Default") is set by the program itself;
// there is no hook that only a test sets.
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

SDeclaredHooks ReadDeclaredHooks(const std::vector<SSeamSource>& sources) {
    SDeclaredHooks hooks;
    const std::regex declared(R"(\(\s*\*\s*(s_pfn[A-Za-z0-9_]+)\s*\))");
    const std::regex startValue(R"(=\s*([^;]*);)");
    for (const SSeamSource& source : sources) {
        if (source.path.size() < 2 || source.path.compare(source.path.size() - 2, 2, ".h") != 0) continue;
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), declared), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            hooks.files.emplace(name, source.path);
            // The rest of the declaration: its parameters, then "= value;".
            const size_t from = static_cast<size_t>(it->position(0) + it->length(0));
            const size_t semicolon = source.code.find(';', from);
            if (semicolon == std::string::npos) continue;
            const std::string rest = source.code.substr(from, semicolon - from + 1);
            std::smatch value;
            if (std::regex_search(rest, value, startValue) && value[1].str().find("nullptr") == std::string::npos &&
                !value[1].str().empty())
                hooks.startedAtDefault.insert(name);
        }
    }
    return hooks;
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

}  // namespace
