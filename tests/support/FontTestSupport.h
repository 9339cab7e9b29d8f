#pragma once
// Fixtures of the font suites.
//
//   FontTestWorld world(0);          // game tree with FontInfo.KDat and the
//   if (!world.Ready()) GTEST_SKIP()  // sample faces, region 0 configured,
//       << world.Why();              // the engine's face object opened
//   CD3DCacheFont font;              // (g_pEngineFont) from the region's row
//
//   GfxGLDeviceHolder gl({256, 64}); // an OpenGL device on an offscreen
//   if (!gl.device) GTEST_SKIP() << gl.why;   // window (GfxGLDeviceFixture.h)
//
// The world's tree is ConfigTestTree's (Game as the game folder, singletons
// cleared afterwards); FontInfo.KDat is the sample's from data/ unless the
// test gives its own rows (UTF-8, tab-separated).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "GfxGLDeviceFixture.h"
#include "render/Font.h"
#include "GfxDevice.h"
#include "PlatformWindow.h"

class FontTestWorld {
public:
    explicit FontTestWorld(int region, const std::string& fontInfoRows = {}, bool openFace = true);
    ~FontTestWorld();
    FontTestWorld(const FontTestWorld&) = delete;
    FontTestWorld& operator=(const FontTestWorld&) = delete;

    // False (with the reason) when the sample faces are not installed here.
    bool Ready() const { return m_bReady; }
    const std::string& Why() const { return m_Why; }

    // Opens the engine's face object from the region's settings; the result
    // of CFreeTypeFont::Init.
    int OpenFace();
    CFreeTypeFont* Face() const { return m_pFace.get(); }
    ConfigTestTree& Tree() { return m_Tree; }
    // The FontInfo.KDat rows of the sample set (UTF-8 text).
    static std::string SampleFontInfo();
    // The sample faces in region 0 at 12 pixels with the ASCII advance
    // shift 7 (half the face's advance), as a CJK face drawing Latin at full
    // width is set up.
    static std::string HalfAdvanceFontInfo();
    // Where the sample faces are found on this machine (empty when missing).
    static std::string FindSystemFont(const std::string& name);

private:
    ConfigTestTree m_Tree;
    std::unique_ptr<CFreeTypeFont> m_pFace;
    int m_nRegion;
    bool m_bReady = false;
    std::string m_Why;
};
