#pragma once
// A temporary game tree for the file-layer tests:
//
//     <tmp>/korvans_files_<pid>_<suite>_<test>/Game        the engine's game folder
//     <tmp>/korvans_files_<pid>_<suite>_<test>/RiriData    ...and its siblings
//
// Sets the platform's game folder to Game for its lifetime (a
// ScratchGameTree) and puts back what it changed: the game folder, the
// data-pack switch and region of the system configuration, and the
// data-pack manager (destroyed).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/KSystemConfig.h"
#include "GameFolderTestSupport.h"
#include "files/RiriDataPackManager.h"

class FileTestTree : public ScratchGameTree {
public:
    FileTestTree() : ScratchGameTree("files") {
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
    }
    FileTestTree(const FileTestTree&) = delete;
    FileTestTree& operator=(const FileTestTree&) = delete;

    // Writes a file below the tree's root ("RiriData/Common1/Foo.KDat").
    std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

private:
    int32_t m_nOldDataEncrypted = 0;
    int32_t m_nOldRegion = 0;
    const char16_t* m_pOldCodeBookPath = nullptr;
};
