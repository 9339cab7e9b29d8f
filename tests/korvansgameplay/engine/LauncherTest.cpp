// The program entry's launcher gate, the launcher's login fields by region
// (kept for the login manager, never left in the engine or in a log line),
// and the splash picture's one accepted form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "EngineScopes.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "engine/KGamePlayEngine.h"
#include "engine/LauncherGate.h"
#include "engine/SplashImage.h"
#include "files/KSystemConfig.h"
#include "login/LoginManager.h"
#include "ValueScope.h"
#include "PlatformWindow.h"

namespace {

int g_nLauncherStarts = 0;
bool CountLauncherStart() {
    ++g_nLauncherStarts;
    return true;
}

TEST(LauncherGate, OnlyTheLauncherOrASceneNameStartsTheClient) {
    struct Case {
        const char16_t* line;
        bool runs;
        bool scene;  // a development start, which ends after its short scene
    } const cases[] = {
        {u"", false, false},
        {u"a b", false, false},
        {u"a b c", true, false},
        {u"a  ", true, false},  // one letter and two spaces: three fields
        {u"OrvansLauncher", true, false},
        {u"orvanslauncher", false, false},
        {u"OrvansLauncher x", false, false},
        {u"S035R000", true, true},
        {u"S0 5R 00", true, false},  // three fields: the launcher's
        {u"s035r000", false, false},
        {u"S035", false, false},
        {u"S035X000", false, false},
    };
    ValueScope<LauncherStarter> starter(g_pfnStartLauncher, &CountLauncherStart);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        g_nLauncherStarts = 0;
        EXPECT_EQ(LauncherGateAllows(KBasicString(c.line)), c.runs);
        EXPECT_EQ(IsTestStartScene(KBasicString(c.line)), c.scene);
        EXPECT_EQ(ApplyLauncherGate(KBasicString(c.line)), c.runs);
        // A refusal starts the launcher once; a run starts nothing.
        EXPECT_EQ(g_nLauncherStarts, c.runs ? 0 : 1);
    }
}

class LauncherFieldsTest : public ::testing::Test {
protected:
    KSingletonScope m_Singletons;
    RegionScope m_Region;
    KGamePlayEngine m_Engine;
};

TEST_F(LauncherFieldsTest, TheLoginFieldsGoToTheLoginManagerByRegionAndLeaveNoCopyBehind) {
    // The publisher switch is on here, as an edition that allowed the
    // launcher's account road would set it; with it off (every edition) the
    // account and token are not kept at all.
    struct Case {
        int32_t region;
        int32_t publisherSwitch;
        const char16_t* line;
        bool launcherLogin;
        const char16_t* account;
        const char16_t* token;
        const char16_t* key;
    } const cases[] = {
        {0, 1, u"x account secret", true, u"account", u"secret", u""},
        {5, 1, u"x account secret", true, u"account", u"secret", u""},
        {0, 0, u"x account secret", false, u"", u"", u""},  // the switch off: nothing kept
        {0, 1, u"x account", false, u"", u"", u""},         // two fields: no automatic login
        {2, 0, u"x 0123456789abcdef0123456789abcdef", true, u"JP", u"", u"0123456789abcdef0123456789abcdef"},
        {2, 0, u"x 0123456789abcdef0123456789abcde", false, u"", u"", u""},    // 31 units
        {2, 0, u"x 0123456789abcdef0123456789abcdef0", false, u"", u"", u""},  // 33 units
        {4, 0, u"x y 1234567890123;name;7 42", true, u"CN", u"", u"name"},
        {4, 0, u"x y 1234567890123;name 42", false, u"", u"", u""},  // two parts
        {1, 0, u"x account secret", false, u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.region));
        m_Region.Set(c.region);
        ValueScope<int32_t> publisher(KSystemConfig::Instance()->m_bAutoLogin, c.publisherSwitch);
        CLoginManager* login = m_Singletons.Fresh<CLoginManager>();
        EXPECT_EQ(m_Engine.SetLauncherCmd(KBasicString(c.line)), 1);
        EXPECT_EQ(login->m_bLauncherLogin, c.launcherLogin ? 1 : 0);
        EXPECT_EQ(login->m_strLauncherAccount, c.account);
        EXPECT_EQ(login->m_strLauncherToken, c.token);
        EXPECT_EQ(login->m_strAuthKey, c.key);
        // The engine keeps only the first field.
        for (int i = 1; i < KGamePlayEngine::kLauncherFieldCount; ++i) EXPECT_TRUE(m_Engine.m_aLauncherFields[i].IsEmpty());
    }
    m_Region.Set(4);
    CLoginManager* login = m_Singletons.Fresh<CLoginManager>();
    m_Engine.SetLauncherCmd(KBasicString(u"x y 1234567890123;name;7 42"));
    EXPECT_EQ(login->m_nLauncherValue1, uint32_t(1234567890123ull & 0xFFFFFFFFu));
    EXPECT_EQ(login->m_nLauncherValue2, uint32_t(1234567890123ull >> 32));
    EXPECT_EQ(login->m_nLauncherValue3, 7u);
    EXPECT_EQ(login->m_nIDSCSection, 42);
    EXPECT_EQ(login->m_AccountInfo.byFlag13, 42);
    // A section number outside 0 to 999 names no section: 0, with a line.
    KLogCapture log;
    m_Engine.SetLauncherCmd(KBasicString(u"x y 1;name;7 -5"));
    EXPECT_EQ(login->m_nIDSCSection, 0);
    EXPECT_TRUE(log.Contains(u"login-server section -5 is outside 0 to 999")) << log.Dump();
}

TEST(LauncherMask, EveryFieldAfterTheFirstIsShownAsAsterisks) {
    const struct {
        const char16_t* line;
        const char16_t* shown;
    } cases[] = {
        {u"S035R000", u"S035R000"},
        {u"x account secret", u"x ******* ******"},
        {u"x  pw", u"x  **"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(KGamePlayEngine::MaskCommandLine(KBasicString(c.line)), c.shown);
}

TEST(EditionRegion, EditionsFromOpenVersion4OnRunOnlyInRegion0) {
    const struct {
        int32_t openVersion, region;
        bool allowed;
    } cases[] = {{1, 0, true}, {1, 4, true}, {3, 2, true}, {4, 0, true}, {4, 1, false}, {6, 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(KGamePlayEngine::EditionRegionAllowed(c.openVersion, c.region), c.allowed)
            << c.openVersion << " " << c.region;
}

// A TGA header of the accepted form followed by `pixelBytes` bytes.
std::vector<uint8_t> Tga(uint16_t width, uint16_t height, size_t pixelBytes, uint8_t bits = 32, uint8_t type = 2) {
    std::vector<uint8_t> out(18, 0);
    out[2] = type;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = bits;
    out[17] = 8;
    for (size_t i = 0; i < pixelBytes; ++i) out.push_back(uint8_t(i * 37 + 11));
    return out;
}

TEST(SplashPicture, OnlyTheUncompressed32BitFormLoadsAndItsColoursArePremultiplied) {
    ConfigTestTree tree;
    KLogCapture log;
    tree.Write("Game/logo.tga", Tga(2, 1, 8));
    SSplashBitmap splash;
    ASSERT_TRUE(LoadSplashBitmap(u"../Game/logo.tga", &splash));
    EXPECT_EQ(splash.nWidth, 2);
    EXPECT_EQ(splash.nHeight, 1);
    const std::vector<uint8_t> raw = Tga(2, 1, 8);
    ASSERT_EQ(splash.vecPixels.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t value = raw[18 + i];
        const uint8_t alpha = raw[18 + (i / 4) * 4 + 3];
        EXPECT_EQ(splash.vecPixels[i], i % 4 == 3 ? value : uint8_t(value * alpha / 255)) << i;
    }

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char16_t* line;
    } const cases[] = {
        {"24 bits", Tga(2, 1, 6, 24), u"not an uncompressed 32-bit picture"},
        {"run-length coded", Tga(2, 1, 8, 32, 10), u"not an uncompressed 32-bit picture"},
        {"more pixels claimed than the file holds", Tga(4000, 4000, 8),
         u"4000 x 4000 x 4 = 64000000 bytes of pixels announced, the file holds 8"},
        {"a cut header", std::vector<uint8_t>(10, 0), u"not an uncompressed 32-bit picture"},
    };
    for (const Case& c : cases) {
        tree.Write("Game/logo.tga", c.file);
        SSplashBitmap none;
        EXPECT_FALSE(LoadSplashBitmap(u"../Game/logo.tga", &none)) << c.name;
        EXPECT_TRUE(none.vecPixels.empty()) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << "\n" << log.Dump();
    }
    // A removed picture: no picture, and the file is named.
    std::filesystem::remove(tree.Path("Game/logo.tga"));
    EXPECT_FALSE(LoadSplashBitmap(u"../Game/logo.tga", &splash));
    EXPECT_EQ(log.Count(u"LoadSplashBitmap ../Game/logo.tga cannot be opened: no splash picture\n"), 1u) << log.Dump();
}

// The splash window shows the sample tree's picture from its top-left
// corner in a 640 x 480 window, premultiplied, black beyond it; without a
// picture there is no window.
TEST(SplashPicture, TheSplashWindowShowsThePictureFromItsTopLeftCorner) {
    if (!Platform::InitVideo()) GTEST_SKIP() << "no video here: " << Platform::WindowLastError();
    ConfigTestTree tree;
    tree.BuildSample();
    KLogCapture log;
    SSplashBitmap picture;
    ASSERT_TRUE(LoadSplashBitmap(u"../Game/logo.tga", &picture));
    Platform::Window* splash = OpenSplashWindow(u"../Game/logo.tga", false);
    ASSERT_NE(splash, nullptr) << log.Dump();
    EXPECT_TRUE(log.Contains(u"Splash ../Game/logo.tga 64 x 48\n")) << log.Dump();
    std::vector<uint32_t> shown;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(splash->ReadPicture(&shown, &width, &height));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    ASSERT_EQ(shown.size(), size_t(640) * 480);
    // The file's rows are bottom-up: the window's row y is the file's row
    // height - 1 - y.
    size_t differing = 0;
    for (int32_t y = 0; y < picture.nHeight; ++y)
        for (int32_t x = 0; x < picture.nWidth; ++x) {
            const uint8_t* p = &picture.vecPixels[(size_t(picture.nHeight - 1 - y) * picture.nWidth + x) * 4];
            const uint32_t expected = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            differing += (shown[size_t(y) * 640 + x] & 0x00FFFFFFu) != expected;
        }
    EXPECT_EQ(differing, 0u);
    std::vector<uint32_t> distinct;
    for (int32_t x = 0; x < picture.nWidth; ++x) distinct.push_back(shown[size_t(picture.nHeight / 2) * 640 + x]);
    std::sort(distinct.begin(), distinct.end());
    EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 1) << "a picture, not a plain fill";
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{64, 0}, {639, 479}, {0, 48}, {320, 240}})
        EXPECT_EQ(shown[size_t(y) * 640 + x] & 0x00FFFFFFu, 0u) << x << ", " << y;
    CloseSplashWindow(splash);
    EXPECT_EQ(splash, nullptr);

    // No picture, no window.
    std::filesystem::remove(tree.Path("Game/logo.tga"));
    Platform::Window* none = OpenSplashWindow(u"../Game/logo.tga", false);
    EXPECT_EQ(none, nullptr);
    Platform::ShutdownVideo();
}

}  // namespace
