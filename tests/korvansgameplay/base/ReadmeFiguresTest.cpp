// The README's figures are scripts/figures' output: the lines of C++ (all,
// and outside tests/) and the number of tests. The README rounds them
// ("about 690,000"), so a figure holds while it lies within a tenth of what
// the script measures today; a figure that has fallen that far behind the
// code fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include <unistd.h>

#include "TestPaths.h"

namespace {

long Number(std::string text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stol(digits);
}

// The script's whole output; 'build' names the build folder it counts
// (empty: scripts/test's).
std::string ScriptOutput(const std::string& build = "") {
    const std::string command = (build.empty() ? std::string() : "KORVANS_FIGURES_BUILD='" + build + "' ") + "'" +
                                (KorvansSourceDir() / "scripts" / "figures").string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
    return text;
}

// "name: N" lines of the script's output.
std::map<std::string, long> ScriptFigures() {
    std::map<std::string, long> out;
    const std::string text = ScriptOutput();
    static const std::regex line(R"((^|\n)([^:\n]+): ([0-9]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        out[(*it)[2].str()] = std::stol((*it)[3].str());
    return out;
}

// The README's figure within a tenth of the measured one.
bool Near(long readme, long measured) { return readme > 0 && std::abs(double(readme - measured)) <= 0.1 * double(measured); }

TEST(ReadmeFiguresTest, TheReadmesFiguresAreTheScriptsWithinATenth) {
    std::ifstream file(KorvansSourceDir() / "README.md");
    ASSERT_TRUE(file);
    std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Line breaks in the README's sentences count as spaces.
    for (char& c : readme)
        if (c == '\n') c = ' ';
    std::smatch lines, tests;
    ASSERT_TRUE(std::regex_search(readme, lines,
                                  std::regex(R"(about ([0-9,]+) lines of C\+\+ \(([0-9,]+) of them outside the tests\))")))
        << "README.md: no \"about N lines of C++ (M of them outside the tests)\"";
    ASSERT_TRUE(std::regex_search(readme, tests, std::regex(R"(every test \(about ([0-9,]+)\))")))
        << "README.md: no \"every test (about N)\"";

    const std::map<std::string, long> measured = ScriptFigures();
    ASSERT_TRUE(measured.count("lines of C++") && measured.count("lines of C++ outside tests/"))
        << "scripts/figures printed no line counts";
    EXPECT_TRUE(Near(Number(lines[1].str()), measured.at("lines of C++")))
        << "README: " << lines[1] << " lines; scripts/figures: " << measured.at("lines of C++");
    EXPECT_TRUE(Near(Number(lines[2].str()), measured.at("lines of C++ outside tests/")))
        << "README: " << lines[2] << " outside the tests; scripts/figures: " << measured.at("lines of C++ outside tests/");
    if (measured.count("tests"))  // once the build folder is configured, as under scripts/test
        EXPECT_TRUE(Near(Number(tests[1].str()), measured.at("tests")))
            << "README: about " << tests[1] << " tests; scripts/figures: " << measured.at("tests");
}

// After scripts/run alone the build folder is configured but no test binary
// is built: ctest lists one stand-in for each binary, and there is no test
// run to count.
TEST(ReadmeFiguresTest, AFolderWithoutBuiltTestBinariesHasNoTestsToCount) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvans-figures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "CTestTestfile.cmake");
        out << "add_test(kengine_tests_NOT_BUILT kengine_tests_NOT_BUILT)\n"
               "add_test(korvansgameplay_tests_NOT_BUILT korvansgameplay_tests_NOT_BUILT)\n"
               "add_test(CompileCheck.One true)\n";
    }
    const std::string text = ScriptOutput(folder.string());
    std::filesystem::remove_all(folder);
    EXPECT_NE(text.find("tests: not counted: no test run to count, kengine_tests korvansgameplay_tests not built"),
              std::string::npos)
        << text;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"((^|\n)tests: [0-9])"))) << text;
}

TEST(ReadmeFiguresTest, ATenthIsTheMargin) {
    const struct {
        long readme, measured;
        bool near;
    } cases[] = {{690000, 693295, true}, {5400, 5405, true}, {2500, 5228, false}, {300000, 688000, false},
                 {5400, 6001, false}, {-1, 5, false}};
    for (const auto& c : cases) EXPECT_EQ(Near(c.readme, c.measured), c.near) << c.readme << " " << c.measured;
}

}  // namespace
