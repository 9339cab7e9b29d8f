// Guild badges: the files, the cache's versions, the upload bitmap's
// checks, and the texture: rows flipped and the key colour transparent, on
// the OpenGL device (offscreen, read back).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "core/KObject.h"
#include "KObjectSystemScope.h"
#include "StreamTestSupport.h"
#include "guild/GuildManager.h"
#include "GameScopes.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KPlayerBase.h"
#include "render/KD3DInterface.h"
#include "resources/KTexture.h"

namespace {

constexpr uint64_t kGuild = 0x0000000100000777ull;

// An image of the key colour with one pixel of its own colour (file order
// bytes) at image row 'row', column 'col'.
std::vector<uint8_t> KeyImage(int row, int col, uint8_t b0, uint8_t b1, uint8_t b2) {
    std::vector<uint8_t> image(CGuildManager::kBadgeImageBytes);
    for (size_t i = 0; i < image.size(); i += 3) {
        image[i] = 20;
        image[i + 1] = 20;
        image[i + 2] = 32;
    }
    uint8_t* px = image.data() + (size_t(row) * 24 + size_t(col)) * 3;
    px[0] = b0, px[1] = b1, px[2] = b2;
    return image;
}

std::vector<uint8_t> BadgePayload(uint64_t guild, uint16_t version, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> p(20, 0);
    p[0] = 0x42;
    for (size_t i = 0; i < 8; ++i) p[8 + i] = uint8_t(guild >> (8 * i));
    p[16] = uint8_t(version);
    p[17] = uint8_t(version >> 8);
    p.insert(p.end(), image.begin(), image.end());
    return p;
}

class GuildBadgesTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        m_pTree = std::make_unique<ScratchGameTree>("badges");
        std::filesystem::create_directories(m_pTree->Game() / "Badge");
        m_pGuild = Singletons().Fresh<CGuildManager>();
        Sent().Clear();
    }
    void TearDown() override {
        m_pGuild->ClearBadges();
        m_pTree.reset();
        GameTestFixture::TearDown();
    }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_pTree->Game() / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::unique_ptr<ScratchGameTree> m_pTree;
    CGuildManager* m_pGuild = nullptr;
};

TEST_F(GuildBadgesTest, TexelsAreFlippedAndOnlyThePixelsOwnKeyBytesAreTransparent) {
    // Bottom-left pixel (image row 0) red in file order (blue, green, red);
    // the pixel after a key pixel that starts 32 stays opaque.
    std::vector<uint8_t> image = KeyImage(0, 0, 0, 0, 255);
    uint8_t* second = image.data() + 3 * 24;  // row 1, column 0: 20, 20, 31
    second[2] = 31;
    std::vector<uint8_t> texels(24 * 24 * 4);
    CGuildManager::FillBadgeTexels(texels.data(), image.data(), image.size());
    auto texel = [&](int x, int y) { return std::vector<uint8_t>(texels.begin() + (y * 24 + x) * 4, texels.begin() + (y * 24 + x) * 4 + 4); };
    EXPECT_EQ(texel(0, 23), (std::vector<uint8_t>{0, 0, 255, 255}));   // image row 0 is the bottom
    EXPECT_EQ(texel(0, 22), (std::vector<uint8_t>{20, 20, 31, 255}));  // not the key
    EXPECT_EQ(texel(0, 0), (std::vector<uint8_t>{20, 20, 32, 0}));     // the key
    EXPECT_EQ(texel(23, 0)[3], 0);
    // A short image reads its missing bytes as 0 (opaque black).
    CGuildManager::FillBadgeTexels(texels.data(), image.data(), 10);
    EXPECT_EQ(texel(5, 23), (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST_F(GuildBadgesTest, ReceivedBadgesAreSavedALowerVersionKeepsTheTextureAndTheNextStartLoadsThem) {
    const std::vector<uint8_t> v2 = BadgePayload(kGuild, 2, KeyImage(0, 0, 1, 2, 3));
    ASSERT_EQ(m_pGuild->SaveGuildIcon(v2.data(), v2.size()), 0);
    const SGuildIcon* icon = m_pGuild->GetGuildIcon(kGuild);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->wVersion, 2);
    KTexture* texture = icon->pTexture;
    ASSERT_NE(texture, nullptr);
    // 24 x 24 texels of four bytes, format code 5.
    EXPECT_EQ(texture->m_nWidth, 24);
    EXPECT_EQ(texture->m_nHeight, 24);
    EXPECT_EQ(texture->m_nDataSize, 2304);
    EXPECT_EQ(texture->m_byPixelFormat, 5);
    const std::string file = "Game/Badge/" + std::to_string(kGuild) + ".gb";
    std::vector<uint8_t> saved = m_pTree->Read(file);
    ASSERT_EQ(saved.size(), size_t(CGuildManager::kBadgeFileBytes));
    EXPECT_EQ(saved[8], 2);
    // A lower version is written but the cached texture stays.
    const std::vector<uint8_t> v1 = BadgePayload(kGuild, 1, KeyImage(0, 0, 9, 9, 9));
    ASSERT_EQ(m_pGuild->SaveGuildIcon(v1.data(), v1.size()), 0);
    EXPECT_EQ(m_pGuild->GetGuildIcon(kGuild)->wVersion, 2);
    EXPECT_EQ(m_pGuild->GetGuildIcon(kGuild)->pTexture, texture);
    saved = m_pTree->Read(file);
    ASSERT_EQ(saved.size(), size_t(CGuildManager::kBadgeFileBytes));
    EXPECT_EQ(saved[8], 1);
    EXPECT_EQ(saved[10], 9);
    // The next start loads the file: version 1, the texture of its bytes.
    m_pGuild->ClearBadges();
    ASSERT_EQ(m_pGuild->LoadAllGuildIcons(), 0);
    ASSERT_NE(m_pGuild->GetGuildIcon(kGuild), nullptr);
    EXPECT_EQ(m_pGuild->GetGuildIcon(kGuild)->wVersion, 1);
    KColor colour;
    ASSERT_EQ(m_pGuild->GetGuildIcon(kGuild)->pTexture->GetPixelColor(0, 23, colour), 1);
    EXPECT_EQ(colour.a, 255);
}

TEST_F(GuildBadgesTest, ABadgeTextureTheObjectSystemAlreadyFreedIsOnlyForgotten) {
    // The engine's shutdown frees every object before the managers go, so
    // the cache's textures may be gone when it is cleared.
    const std::vector<uint8_t> v2 = BadgePayload(kGuild, 2, KeyImage(0, 0, 1, 2, 3));
    ASSERT_EQ(m_pGuild->SaveGuildIcon(v2.data(), v2.size()), 0);
    KTexture* texture = m_pGuild->GetGuildIcon(kGuild)->pTexture;
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(KObject::IsObjectFiled(texture), 1);
    texture->Destroy();
    KObject::RoutineWork(11.0);  // the sweep deletes it
    ASSERT_EQ(KObject::IsObjectFiled(texture), 0);
    m_pGuild->ClearBadges();  // under the address sanitizer: no read of the freed texture
    EXPECT_EQ(m_pGuild->GetGuildIcon(kGuild), nullptr);
}

TEST_F(GuildBadgesTest, ADamagedBadgeFileIsRemovedAndTheOthersStillLoad) {
    std::vector<uint8_t> good(CGuildManager::kBadgeFileBytes, 0);
    good[0] = 5;
    good[8] = 3;
    WriteFile("Badge/5.gb", good);
    std::vector<uint8_t> noVersion = good;
    noVersion[0] = 6;
    noVersion[8] = 0;
    WriteFile("Badge/6.gb", noVersion);
    WriteFile("Badge/7.gb", {1, 2, 3});
    KLogCapture log;
    EXPECT_EQ(m_pGuild->LoadAllGuildIcons(), 0);
    EXPECT_NE(m_pGuild->GetGuildIcon(5), nullptr);
    EXPECT_EQ(m_pGuild->GetGuildIcon(6), nullptr);
    EXPECT_TRUE(log.Contains(u"6.gb cannot be read; removed"));
    EXPECT_TRUE(log.Contains(u"7.gb cannot be read; removed"));
    EXPECT_FALSE(m_pTree->Exists("Game/Badge/6.gb"));
    EXPECT_FALSE(m_pTree->Exists("Game/Badge/7.gb"));
    EXPECT_TRUE(m_pTree->Exists("Game/Badge/5.gb"));
}

TEST_F(GuildBadgesTest, TheUploadBitmapMustBe24By24With24Bits) {
    auto bitmap = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
        std::vector<uint8_t> b(54 + 24 * 24 * 4, 7);
        b[0] = 'B';
        b[1] = 'M';
        std::memcpy(&b[18], &width, 4);
        std::memcpy(&b[22], &height, 4);
        std::memcpy(&b[28], &bits, 2);
        std::memcpy(&b[30], &compression, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int result;
    } const cases[] = {
        {"24 bits", bitmap(24, 24, 24, 0), 0},
        {"32 bits", bitmap(24, 24, 32, 0), -1},
        {"25 wide", bitmap(25, 24, 24, 0), -1},
        {"compressed", bitmap(24, 24, 24, 1), -1},
        {"too short", std::vector<uint8_t>(100, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(m_pGuild->m_abyUploadImage, 0, sizeof(m_pGuild->m_abyUploadImage));
        WriteFile("guildbadge.bmp", c.file);
        EXPECT_EQ(m_pGuild->OpenUploadGuildIcon(), c.result);
        EXPECT_EQ(m_pGuild->m_abyUploadImage[0], c.result == 0 ? 7 : 0);
    }
}

TEST_F(GuildBadgesTest, APlayersGuildDataAsksForAMissingOrOlderBadgeOnly) {
    // No player carries the id here: nothing is asked. The badge version's
    // answer (26/37) asks for a badge the cache lacks or holds older.
    std::vector<uint8_t> version(18, 0);
    version[0] = 0x42;
    for (size_t i = 0; i < 8; ++i) version[8 + i] = uint8_t(kGuild >> (8 * i));
    version[16] = 2;
    CMessageReader ask(version.data(), version.size());
    EXPECT_EQ(m_pGuild->ProcRecvGuildCommand(37, ask), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].route, 3);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 34);
    const std::vector<uint8_t> v2 = BadgePayload(kGuild, 2, KeyImage(0, 0, 1, 2, 3));
    ASSERT_EQ(m_pGuild->SaveGuildIcon(v2.data(), v2.size()), 0);
    Sent().Clear();
    CMessageReader again(version.data(), version.size());
    EXPECT_EQ(m_pGuild->ProcRecvGuildCommand(37, again), 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(GuildBadgesTest, ABadgeMessageNamingNoPlayerPutsItOnNoCape) {
    // Object id 0 names no player: the badge (26/35) and the badge version
    // (26/37) are filed, and the main player's cape keeps what it showed.
    KPlayerBase player;
    MainPlayerScope main(&player);
    std::vector<uint8_t> badge = BadgePayload(kGuild, 3, KeyImage(0, 0, 1, 2, 3));
    badge[0] = 0;
    CMessageReader data(badge.data(), badge.size());
    EXPECT_EQ(m_pGuild->ProcRecvGuildCommand(35, data), 0);
    ASSERT_NE(m_pGuild->GetGuildIcon(kGuild), nullptr);
    EXPECT_EQ(m_pGuild->GetGuildIcon(kGuild)->wVersion, 3);
    EXPECT_EQ(player.GuildState().m_wGuildCapeID, 0);
    std::vector<uint8_t> version(badge.begin(), badge.begin() + 18);
    CMessageReader known(version.data(), version.size());
    EXPECT_EQ(m_pGuild->ProcRecvGuildCommand(37, known), 0);
    EXPECT_EQ(player.GuildState().m_wGuildCapeID, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "the cached badge is as new as the one announced";
}

TEST(GuildBadgeGL, TheBadgeDrawsFlippedWithTheKeyTransparent) {
    KObjectSystemScope objects(true);
    GLRendererFixture gl(32, 32, true);
    if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
    ASSERT_TRUE(gl.Ready()) << gl.Why();
    // Image row 0 (the picture's bottom row) red at column 0, the rest key.
    const std::vector<uint8_t> image = KeyImage(0, 0, 0, 0, 255);
    KTexture* badge = CGuildManager::MakeBadgeTexture(image.data(), image.size());
    ASSERT_NE(badge, nullptr);
    const uint32_t background = 0xFF0000FFu;  // blue
    Platform::GfxDevice* device = gl->GetDevice();
    device->BeginScene();
    device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, background, 1.0f, 0);
    const KColor white(255, 255, 255, 255);
    gl->DrawTile(&badge, 0.0f, 0.0f, 4.0f, 4.0f, 24.0f, 24.0f, 1.0f, 1.0f, 0, &white, 1, 300, KTexture::STATE_OP_NORMAL);
    device->EndScene();
    const std::vector<uint32_t> px = gl.ReadBack();
    ASSERT_EQ(px.size(), 32u * 32u);
    auto at = [&](int x, int y) { return px[size_t(y) * 32 + size_t(x)] & 0x00FFFFFFu; };
    EXPECT_EQ(at(4, 27), 0xFF0000u);               // the red pixel, at the bottom
    EXPECT_EQ(at(4, 4), background & 0xFFFFFFu);   // key: the background shows
    EXPECT_EQ(at(20, 15), background & 0xFFFFFFu);
    badge->Destroy();
}

}  // namespace
