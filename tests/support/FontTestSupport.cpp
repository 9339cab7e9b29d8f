/*
 * Builds a game tree in which the engine's fonts can load, in a fixed order: the font rows and the
 * two faces are put in place, the region is set, CSystemManager reads the rows, and then the face
 * is opened and published through g_pEngineFont. A step that fails leaves the world not ready with
 * a reason, so that a suite can skip instead of fail.
 */
#include "FontTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConfigTreeWriter.h"
#include "files/EngineManagers.h"
#include "files/KSystemConfig.h"

namespace fs = std::filesystem;

std::string FontTestWorld::SampleFontInfo() {
    std::ifstream in(ConfigTestTree::DataFolder() / "RiriData" / "ClientSide1" / "FontInfo.KDat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FontTestWorld::HalfAdvanceFontInfo() { return "0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t12\t0\t0\t7\t1.0\n"; }

// The first folder that holds the file wins; the error code keeps an unreadable folder from
// throwing.
std::string FontTestWorld::FindSystemFont(const std::string& name) {
    for (const fs::path& folder : GameTreeWriter::SampleTreeOptions{}.fontFolders) {
        std::error_code ec;
        if (fs::is_regular_file(folder / name, ec)) return (folder / name).string();
    }
    return {};
}

FontTestWorld::FontTestWorld(int region, const std::string& fontInfoRows, bool openFace) : m_nRegion(region) {
    m_Tree.WriteText("RiriData/ClientSide1/FontInfo.KDat", fontInfoRows.empty() ? SampleFontInfo() : fontInfoRows);
    std::error_code ec;
    fs::create_directories(m_Tree.Path("EngineResource/Font"), ec);
    for (const char* name : {"DejaVuSans.ttf", "wqy-microhei.ttc"}) {
        const std::string found = FindSystemFont(name);
        if (found.empty()) {
            m_Why = std::string("font ") + name + " is not installed (fonts-dejavu-core, fonts-wqy-microhei)";
            return;
        }
        fs::create_symlink(found, m_Tree.Path("EngineResource/Font") / name, ec);
        // Where a link cannot be made, the face is copied instead.
        if (ec) fs::copy_file(found, m_Tree.Path("EngineResource/Font") / name, ec);
    }
    KSystemConfig::Instance()->m_nRegionNo = region;
    if (CSystemManager::Instance()->Init() != 0) {
        m_Why = "FontInfo.KDat does not load";
        return;
    }
    // Without openFace the world is ready while Face() is still null; a failed opening takes the
    // readiness back.
    m_bReady = true;
    if (openFace && OpenFace() != 0) {
        m_bReady = false;
        m_Why = "no font settings for the region";
    }
}

int FontTestWorld::OpenFace() {
    m_pFace = std::make_unique<CFreeTypeFont>();
    const SFontInfo* s = CSystemManager::Instance()->GetFontInfo();
    // Without a settings row the face opens with fixed values, 16 pixels at scale 1.
    const int rc = s ? m_pFace->Init(m_nRegion, float(s->m_dScale), s->m_nPixelSize, s->m_nBaselineOffset,
                                     s->m_nVerticalOffset, s->m_fAdvanceFactor)
                     : m_pFace->Init(m_nRegion, 1.0f, 16, 6, 0, 1.0f);
    // A face that did not initialise is not published.
    if (rc == 0) g_pEngineFont = m_pFace.get();
    return rc;
}

FontTestWorld::~FontTestWorld() {
    // Withdrawn before the face is freed, and left alone when the global points to another face.
    if (g_pEngineFont == m_pFace.get()) g_pEngineFont = nullptr;
    m_pFace.reset();
}
