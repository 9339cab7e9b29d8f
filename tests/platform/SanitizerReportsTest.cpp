// What the tests that run the built programs read from those programs'
// output (SanitizerReports.h), and the thread sanitizer's suppressions that
// the test binaries and the programs they run share.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "SanitizerReports.h"
#include "TestPaths.h"

#ifdef KORVANS_TEST_TSAN
extern "C" const char* __tsan_default_suppressions();
#endif

namespace {

std::string SuppressionsFileText() {
    std::ifstream in(KorvansSourceDir() / "tools" / "sanitize" / "tsan.supp", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command line; its standard output.
std::string ShellOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

TEST(SanitizerReports, EachReportIsTakenFromItsFirstLineToItsSummaryAndNothingElse) {
    // The process number before the address report's head is not taken.
    const std::string asan =
        "ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n"
        "    #0 0x55 in Read kengine/Src/core/KWideFormat.cpp:344\n"
        "SUMMARY: AddressSanitizer: heap-use-after-free kengine/Src/core/KWideFormat.cpp:344 in Read\n";
    const std::string tsan =
        "WARNING: ThreadSanitizer: data race (pid=9)\n"
        "  Write of size 8 at 0x7b04 by thread T2:\n"
        "    #0 Progress platform/src/PlatformStartUp.cpp:41\n"
        "SUMMARY: ThreadSanitizer: data race platform/src/PlatformStartUp.cpp:41 in Progress\n";
    const std::string cutShort = "WARNING: ThreadSanitizer: data race (pid=9)\n  Read of size 4 at 0x7b04 by main thread:\n";
    const std::string undefined = "kengine/Src/ui/KWindowBase.cpp:584:17: runtime error: signed integer overflow\n";
    struct Case {
        const char* name;
        std::string output;
        std::string found;
    } const cases[] = {
        {"a clean run whose log names the sanitizers", "built with ThreadSanitizer\nSUMMARY: 3 steps\n", ""},
        {"an address report between log lines", "start\n==7==" + asan + "ending\n", asan},
        {"a thread report between log lines", "start\n" + tsan + "ThreadSanitizer: reported 1 warnings\n", tsan},
        {"two thread reports", tsan + "between\n" + tsan, tsan + tsan},
        {"a thread report cut short by the end of the output", "start\n" + cutShort, cutShort},
        {"an undefined-behaviour line", "start\n" + undefined + "ending\n", undefined},
        {"one of each", undefined + tsan + "==7==" + asan, asan + tsan + undefined},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizerErrors(c.output), c.found) << c.name;
}

// A suppression names a system library that is not built with the
// sanitizer ("race:swrast_dri.so"), never a function, file or program of
// this project.
TEST(SanitizerReports, TheThreadSuppressionsNameSystemLibrariesOnly) {
    const std::string text = SuppressionsFileText();
    ASSERT_FALSE(text.empty()) << "tools/sanitize/tsan.supp cannot be read";
    std::istringstream lines(text);
    std::string line;
    int entries = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        ++entries;
        const size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        const std::string kind = line.substr(0, colon);
        const std::string pattern = line.substr(colon + 1);
        EXPECT_TRUE(kind == "race" || kind == "thread" || kind == "mutex" || kind == "signal" ||
                    kind == "deadlock" || kind == "called_from_lib")
            << line;
        EXPECT_NE(pattern.find(".so"), std::string::npos) << line << ": not a library's file";
        for (const char* ours : {"orvans", "korvans", "kengine", "platform", "transport", "treebuilder", "testserver",
                                 ".cpp", ".h:", "K"})
            EXPECT_EQ(pattern.rfind(ours, 0), std::string::npos) << line << ": names this project's code";
    }
    EXPECT_GT(entries, 0);
#ifdef KORVANS_TEST_TSAN
    // The test binaries carry the file's text as it is now.
    EXPECT_EQ(std::string(__tsan_default_suppressions()), text);
#endif
}

// A program started through a shell line with the environment in front
// keeps the caller's options and, in the thread sanitizer build, reads the
// suppressions file.
TEST(SanitizerReports, AProgramRunByATestGetsTheSuppressionsFileAndKeepsTheCallersOptions) {
    const char* before = std::getenv("TSAN_OPTIONS");
    const std::string saved = before ? before : "";
    const bool hadOptions = before != nullptr;
    ::setenv("TSAN_OPTIONS", "halt_on_error=1 second_deadlock_stack=1", 1);
    const std::string seen = ShellOutput(SanitizerProgramEnvironment() + "printenv TSAN_OPTIONS");
    if (hadOptions)
        ::setenv("TSAN_OPTIONS", saved.c_str(), 1);
    else
        ::unsetenv("TSAN_OPTIONS");
#ifdef KORVANS_TEST_TSAN
    EXPECT_EQ(seen, "halt_on_error=1 second_deadlock_stack=1 suppressions='" +
                        (KorvansSourceDir() / "tools" / "sanitize" / "tsan.supp").string() + "'\n");
#else
    EXPECT_EQ(SanitizerProgramEnvironment(), "");
    EXPECT_EQ(seen, "halt_on_error=1 second_deadlock_stack=1\n");
#endif
}

}  // namespace
