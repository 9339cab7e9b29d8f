// Every hook a header of the libraries declares ("static inline ...
// (*s_pfnName)(...) = nullptr") is set by a source of the libraries or of
// the program: a face that nothing fills leaves its step undone in play
// while the tests, which set it themselves, pass. The few hooks that only
// let a test put its own double in front of a built default are listed.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "SourceScan.h"

namespace {

// Hooks whose null value runs a built default (their header says which).
const std::set<std::string> kTestOnlyHooks = {
    "s_pfnController",     // the main player's controller
    "s_pfnKeyStrByCmdStr", // the input mapper's key text
    "s_pfnNow",            // the frame timer's seconds
    "s_pfnOpenUrl",        // Platform::OpenUrl
    "s_pfnPlay2DSound",    // the audio manager
    "s_pfnRand",           // rand
    "s_pfnShortcutLocked", // the shortcut bars' interface option
};

TEST(HooksSetTest, EveryDeclaredHookIsSetByTheProgramsOwnSources) {
    const std::vector<SSeamSource> sources = SeamReadTree({"platform", "kengine", "transport", "korvansgameplay", "Game"});
    ASSERT_FALSE(sources.empty());
    const std::regex declared(R"(\(\s*\*\s*(s_pfn[A-Za-z0-9_]+)\s*\))");
    std::map<std::string, std::string> hooks;  // name -> declaring file
    for (const SSeamSource& source : sources) {
        if (source.path.size() < 2 || source.path.compare(source.path.size() - 2, 2, ".h") != 0) continue;
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), declared), end; it != end; ++it)
            hooks.emplace((*it)[1].str(), source.path);
    }
    ASSERT_GT(hooks.size(), 50u);
    std::set<std::string> set;
    const std::regex assigned(R"(\b(s_pfn[A-Za-z0-9_]+)\s*=(?!=))");
    for (const SSeamSource& source : sources)
        for (std::sregex_iterator it(source.code.begin(), source.code.end(), assigned), end; it != end; ++it)
            set.insert((*it)[1].str());
    for (const auto& [name, file] : hooks) {
        if (kTestOnlyHooks.count(name)) {
            EXPECT_FALSE(set.count(name)) << name << " is set by the program now: take it off the test-only list";
            continue;
        }
        EXPECT_TRUE(set.count(name)) << name << " (" << file << ") is declared but nothing sets it";
    }
}

}  // namespace
