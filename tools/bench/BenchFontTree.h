#pragma once
// A temporary game tree with the sample font settings of region 0
// (12-pixel glyphs) and the sample set's faces (Debian's fonts-dejavu-core
// and fonts-wqy-microhei), and the engine's face object opened from it as
// g_pEngineFont. Face() is null when the faces are not installed. The tree
// is removed again with the object.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ConfigTreeWriter.h"
#include "GameTreeWriter.h"
#include "PlatformPath.h"
#include "files/EngineManagers.h"
#include "files/KSystemConfig.h"
#include "render/Font.h"

class BenchFontTree {
public:
    explicit BenchFontTree(const std::string& name) {
        namespace fs = std::filesystem;
        m_Root = fs::temp_directory_path() / ("korvans_" + name + "_" + std::to_string(::getpid()));
        fs::create_directories(m_Root / "Game");
        fs::create_directories(m_Root / "EngineResource" / "Font");
        GameTreeWriter::FontInfoRow row;
        row.region = 0;
        row.latinFont = "DejaVuSans.ttf";
        row.cjkFont = "wqy-microhei.ttc";
        row.pixelSize = 12;
        GameTreeWriter::WriteFileBytes(m_Root / "RiriData" / "ClientSide1" / "FontInfo.KDat",
                                       GameTreeWriter::BuildFontInfoTable({row}));
        for (const std::string face : {"DejaVuSans.ttf", "wqy-microhei.ttc"}) {
            bool found = false;
            for (const fs::path& folder : GameTreeWriter::SampleTreeOptions{}.fontFolders) {
                std::error_code ec;
                if (fs::exists(folder / face, ec)) {
                    fs::copy_file(folder / face, m_Root / "EngineResource" / "Font" / face, ec);
                    found = true;
                    break;
                }
            }
            if (!found) return;
        }
        Platform::SetGameFolder(m_Root / "Game");
        KSystemConfig::Instance()->m_nRegionNo = 0;
        if (CSystemManager::Instance()->Init() != 0 || !CSystemManager::Instance()->GetFontInfo()) return;
        const SFontInfo* s = CSystemManager::Instance()->GetFontInfo();
        m_Face = std::make_unique<CFreeTypeFont>();
        if (m_Face->Init(0, float(s->m_dScale), s->m_nPixelSize, s->m_nBaselineOffset, s->m_nVerticalOffset,
                         s->m_fAdvanceFactor) == 0)
            g_pEngineFont = m_Face.get();
    }
    ~BenchFontTree() {
        g_pEngineFont = nullptr;
        m_Face.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    BenchFontTree(const BenchFontTree&) = delete;
    BenchFontTree& operator=(const BenchFontTree&) = delete;

    CFreeTypeFont* Face() const { return g_pEngineFont; }

private:
    std::filesystem::path m_Root;
    std::unique_ptr<CFreeTypeFont> m_Face;
};
