#pragma once
// A temporary game tree for the file-layer tests:
//
//     <tmp>/korvans_files_<pid>_<test>/Game        the engine's game folder
//     <tmp>/korvans_files_<pid>_<test>/RiriData    ...and its siblings
//
// Sets the platform's game folder to Game for its lifetime and puts back
// what it changed: the game folder, the data-pack switch and region of the
// system configuration, and the data-pack manager (destroyed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/KSystemConfig.h"
#include "PlatformPath.h"
#include "files/RiriDataPackManager.h"

class FileTestTree {
public:
    FileTestTree() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = info ? std::string(info->test_suite_name()) + "_" + info->name() : "files";
        for (char& c : tag)
            if (c == '/') c = '_';
        m_Root = std::filesystem::temp_directory_path() / ("korvans_files_" + std::to_string(::getpid()) + "_" + tag);
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "Game");
        m_OldFolder = Platform::GetGameFolder();
        Platform::SetGameFolder(m_Root / "Game");
        KSystemConfig* config = KSystemConfig::Instance();
        m_nOldDataEncrypted = config->m_bDataEncrypted;
        m_nOldRegion = config->m_nRegionNo;
        m_pOldCodeBookPath = config->m_pszMatCodeBookPath;
    }
    ~FileTestTree() {
        if (CRiriDataPackManager::Exists()) CRiriDataPackManager::Instance()->Destroy();
        KSystemConfig* config = KSystemConfig::Instance();
        config->m_bDataEncrypted = m_nOldDataEncrypted;
        config->m_nRegionNo = m_nOldRegion;
        config->m_pszMatCodeBookPath = m_pOldCodeBookPath;
        Platform::SetGameFolder(m_OldFolder);
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    FileTestTree(const FileTestTree&) = delete;
    FileTestTree& operator=(const FileTestTree&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }
    std::filesystem::path Game() const { return m_Root / "Game"; }

    // Writes a file below the tree's root ("RiriData/Common1/Foo.KDat").
    std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::vector<uint8_t> Read(const std::string& relative) const {
        std::ifstream in(m_Root / relative, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(m_Root / relative); }

private:
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
    int32_t m_nOldDataEncrypted = 0;
    int32_t m_nOldRegion = 0;
    const char16_t* m_pOldCodeBookPath = nullptr;
};
