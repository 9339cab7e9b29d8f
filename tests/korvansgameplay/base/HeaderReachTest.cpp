// The header walk the layering tests use (HeaderReach.h) on a small tree of
// its own: which include lines it follows, and from which folder it reads a
// name. A walk that followed too little would let those tests pass without
// reading what they guard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "HeaderReach.h"

namespace {

// Gives each test an empty tree with two include folders, so a case writes its headers first and
// then compares the set of names the walk returns.
class HeaderReachTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees;
        // a tree left under a reused id is removed before the folders are made.
        m_root = std::filesystem::temp_directory_path() / ("korvans-header-reach-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "first" / "area");
        std::filesystem::create_directories(m_root / "second");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // The parent folder must already exist, as opening a stream creates none and a failed open
    // goes unreported here. Binary mode keeps a "\r\n" in the text as written.
    void Write(const std::filesystem::path& name, const std::string& text) {
        std::ofstream out(m_root / name, std::ios::binary);
        out << text;
    }
    std::set<std::string> Walk(const std::string& header) {
        return HeadersReachedFrom(header, {m_root / "first", m_root / "second"});
    }

    std::filesystem::path m_root;
};

}  // namespace

TEST_F(HeaderReachTree, FollowsQuotedIncludesWithBlanksAroundTheHashAndAfterTheName) {
    Write("first/top.h",
          "#pragma once\n"
          "#include \"area/plain.h\"\n"
          "  #  include \"spaced.h\"\n"
          "\t#include\t\"tabbed.h\"\r\n"
          "#include \"commented.h\" // why\n"
          "#include\"tight.h\"\n");
    for (const char* name : {"area/plain.h", "spaced.h", "tabbed.h", "commented.h", "tight.h"}) {
        Write(std::filesystem::path("first") / name, "");
    }
    EXPECT_EQ(Walk("top.h"), (std::set<std::string>{"top.h", "area/plain.h", "spaced.h", "tabbed.h", "commented.h",
                                                    "tight.h"}));
}

TEST_F(HeaderReachTree, LeavesAngleIncludesCommentsEmptyAndUnclosedNamesAndOtherLines) {
    // None of these names has a file, yet a wrongly followed one would still show, because the
    // walk keeps names that no folder holds.
    Write("first/top.h",
          "#include <vector>\n"
          "// #include \"in-a-comment.h\"\n"
          "#include \"\"\n"
          "#include \"unclosed.h\n"
          "#includes \"not-an-include.h\"\n"
          "#define INCLUDE \"defined.h\"\n"
          "int x; #include \"after-code.h\"\n");
    EXPECT_EQ(Walk("top.h"), (std::set<std::string>{"top.h"}));
}

TEST_F(HeaderReachTree, ReadsEachNameFromTheFirstFolderThatHoldsItAndKeepsNamesNoFolderHolds) {
    Write("first/top.h", "#include \"both.h\"\n#include \"second-only.h\"\n#include \"nowhere.h\"\n");
    // The two copies of both.h include different names, so the result tells which copy was read:
    // from-second.h would appear if the second folder won.
    Write("first/both.h", "#include \"from-first.h\"\n");
    Write("second/both.h", "#include \"from-second.h\"\n");
    // Including top.h again closes a loop, so the walk must not reread a header it has already
    // reached; deeper.h after it shows that the remaining lines are still followed.
    Write("second/second-only.h", "#include \"top.h\"\n#include \"deeper.h\"\n");
    Write("first/from-first.h", "");
    Write("second/deeper.h", "");
    EXPECT_EQ(Walk("top.h"), (std::set<std::string>{"top.h", "both.h", "from-first.h", "second-only.h", "deeper.h",
                                                    "nowhere.h"}));
}
