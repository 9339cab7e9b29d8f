// The module loader: never from the working folder.
#include <gtest/gtest.h>

#include <string>

#include "PlatformModule.h"

namespace {

TEST(ModuleLoader, ARelativePathWithAFolderIsRefusedAndASystemLibraryOpens) {
    std::string error;
    // The message is checked as well as the null result, because a file that merely does not exist
    // would also give null.
    EXPECT_EQ(Platform::LoadModule("./libplanted.so", &error), nullptr);
    EXPECT_NE(error.find("a module is opened only by its full path"), std::string::npos) << error;
    error.clear();
    // A full path passes that rule, so this failure comes from the opening itself and must still
    // fill in the error.
    EXPECT_EQ(Platform::LoadModule("/nonexistent/folder/libnothing.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // A bare name has no folder part and is left to the system's library search.
    Platform::Module* math = Platform::LoadModule("libm.so.6", &error);
    ASSERT_NE(math, nullptr) << error;
    EXPECT_NE(Platform::FindModuleSymbol(math, "cos"), nullptr);
    EXPECT_EQ(Platform::FindModuleSymbol(math, "no_such_symbol_here"), nullptr);
    EXPECT_EQ(Platform::FindModuleSymbol(nullptr, "cos"), nullptr);
    Platform::FreeModule(math);
    Platform::FreeModule(nullptr);
}

}  // namespace
