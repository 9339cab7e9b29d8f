// No call through a member function pointer takes its object from a member
// read in place: `(m_pWindow->*handler)(9)`. The undefined-behaviour
// sanitizer of g++ 12 miscompiles that form inside a member function of a
// class with virtual functions (a test fixture, say): the instrumented code
// loads `this` on the virtual-target arm only, so a call of a non-virtual
// function checks and reads a register that was never set, and the
// sanitizer build fails with "misaligned address ... for type" of the
// enclosing class. Reading the object into a local first (or std::invoke)
// compiles soundly (docs/build.md, "The sanitizer build").
//
// The test reads the sources of the libraries, the programs, the tools and
// the tests (this file's samples aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// `(m_x->*f)(` and `(this->m_x->*f)(`. A call on a member object,
// `(m_Player.*handler)(`, runs soundly in the sanitizer build (the player
// tests call their handlers so).
const std::regex& MemberObjectCall() {
    static const std::regex kForm(R"(\(\s*(this\s*->\s*)?m_\w+\s*->\*\s*[\w.\[\]>-]+\s*\)\s*\()");
    return kForm;
}

TEST(MemberPointerCall, TheFormIsTheCallWithAMemberAsItsObject) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"(m_pBackpack->*c.handler)(9);", true},
        {"( m_pWindow ->* handler )();", true},
        {"(this->m_pWindow->*slot)(a, b);", true},
        {"(m_Window.*handler)();", false},  // a member object
        {"(backpack->*c.handler)(9);", false},   // a local
        {"(this->*handler)();", false},          // this itself
        {"EXPECT_EQ(m_pWindows->*c.flag, 1);", false},  // a data member pointer, no call
        {"m_pBox->*member;", false},
    };
    for (const auto& c : cases) EXPECT_EQ(std::regex_search(c.text, MemberObjectCall()), c.found) << c.text;
}

TEST(MemberPointerCall, NoSourceCallsThroughAMemberFunctionPointerOnAMemberReadInPlace) {
    const fs::path root = KorvansSourceDir();
    std::vector<std::string> found;
    size_t files = 0;
    for (const char* folder : {"kengine", "korvansgameplay", "platform", "transport", "Game", "tools", "tests"}) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            if (entry.path().filename() == "MemberPointerCallTest.cpp") continue;  // its samples
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("->*") == std::string::npos) continue;
            for (std::sregex_iterator it(text.begin(), text.end(), MemberObjectCall()), end; it != end; ++it) {
                const auto at = text.begin() + it->position();
                found.push_back(fs::relative(entry.path(), root).string() + ":" +
                                std::to_string(1 + std::count(text.begin(), at, '\n')) + ": " + it->str());
            }
        }
    }
    ASSERT_GT(files, 500u) << "the sources were not found under " << root;
    EXPECT_TRUE(found.empty()) << "read the object into a local first:\n" << ::testing::PrintToString(found);
}

}  // namespace
