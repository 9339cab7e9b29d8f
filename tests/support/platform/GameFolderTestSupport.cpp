/*
 * Moves the process-wide game folder for a test and puts it back afterwards. A scope stores the
 * folder it finds, so nested scopes must end in reverse order. The scratch tree builds on such a
 * scope and adds a directory on disk.
 */
#include "GameFolderTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "PlatformPath.h"

namespace {

// <tmp>/korvans_<kind>_<pid>_<suite>_<test>, emptied. The process id keeps
// two test binaries running at once apart.
std::filesystem::path FreshRoot(const std::string& kind) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = info ? std::string(info->test_suite_name()) + "_" + info->name() : "none";
    // A parameterized test such as Suite/0 would otherwise add a directory level to the path.
    for (char& c : tag)
        if (c == '/') c = '_';
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("korvans_" + kind + "_" + std::to_string(::getpid()) + "_" + tag);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return root;
}

std::filesystem::path CreatedFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    EXPECT_FALSE(ec) << folder << ": " << ec.message();
    return folder;
}

}  // namespace

GameFolderScope::GameFolderScope() : m_Previous(Platform::GetGameFolder()) {}

// Delegating first saves the previous folder before Set replaces it.
GameFolderScope::GameFolderScope(const std::filesystem::path& folder) : GameFolderScope() { Set(folder); }

GameFolderScope::~GameFolderScope() { Platform::SetGameFolder(m_Previous); }

void GameFolderScope::Set(const std::filesystem::path& folder) { Platform::SetGameFolder(folder); }

// Relies on the member order root, game, scope: each initializer uses the one before.
ScratchGameTree::ScratchGameTree(const std::string& kind, const std::string& gameFolder)
    : m_Root(FreshRoot(kind)), m_Game(CreatedFolder(m_Root / gameFolder)), m_Folder(m_Game) {}

// A missing file and an empty one both give no bytes; Exists tells them apart.
std::vector<uint8_t> ScratchGameTree::Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchGameTree::Exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::exists(Path(relative), ec);
}

// The tree is deleted before m_Folder's destructor restores the previous folder.
ScratchGameTree::~ScratchGameTree() {
    std::error_code ec;
    std::filesystem::remove_all(m_Root, ec);
}
