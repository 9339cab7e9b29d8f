// Starting a program and opening a web address without a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "PlatformProcess.h"

namespace {

TEST(PlatformProcess, OnlyHttpAndHttpsAddressesWithoutSpacesOrControlsAreOpened) {
    struct Case {
        const char* url;
        bool accepted;
    } const cases[] = {
        {"https://example.org/news", true},
        {"http://example.org", true},
        {"http://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"https://example.org/;rm -rf", false},
        {"HTTPS://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::IsOpenableUrl(c.url), c.accepted) << c.url;
        if (!c.accepted) {
            EXPECT_FALSE(Platform::OpenUrl(c.url)) << c.url;
        }
    }
}

TEST(PlatformProcess, AProgramGetsItsArgumentsAsTheyAreAndNoShellReadsThem) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvans_process_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // touch makes exactly the file named by its one argument; a shell would
    // have read the ';' and run a second command in the folder.
    const std::string argument = (folder / "out; touch injected $(echo x)").string();
    int code = -1;
    ASSERT_TRUE(Platform::StartProgram("touch", {argument}, std::string(), &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(argument));
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
    EXPECT_FALSE(std::filesystem::exists("injected"));
    // A program that is not there is reported, not started.
    EXPECT_FALSE(Platform::StartProgram("ZuLauncher.exe", {}, folder.string()));
    EXPECT_NE(Platform::ProcessLastError().find("ZuLauncher.exe"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
