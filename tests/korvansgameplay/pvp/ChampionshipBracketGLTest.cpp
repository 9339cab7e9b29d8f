// The bracket (1551, the sample layout) on the OpenGL device
// (SDL_VIDEODRIVER=offscreen), read back as pixels. Every picture the test
// tree lacks is drawn from one test picture: its left 32 columns grey, the
// next 32 green, the rest blue; the layout's won end tile (picture 7 of the
// won style) is cut from the green columns, every other picture from the
// grey ones. So the shared top tile of place 0's two lines reads green
// exactly when a won line lies on top there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChampionshipTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"

namespace {

constexpr int32_t kGLW = 1024, kGLH = 768;
constexpr int32_t kWindowX = 82, kWindowY = 14;

class ChampionshipBracketGLTest : public ChampionshipFixture {
protected:
    void SetUp() override {
        m_pGL = std::make_unique<GLRendererFixture>(kGLW, kGLH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        std::vector<uint8_t> texels;
        for (int32_t y = 0; y < 128; ++y)
            for (int32_t x = 0; x < 128; ++x) {
                if (x < 32) texels.insert(texels.end(), {128, 128, 128, 255});
                else if (x < 64) texels.insert(texels.end(), {0, 255, 0, 255});
                else texels.insert(texels.end(), {255, 0, 0, 255});
            }
        m_pPicture = MakeTestTexture(128, 128, texels);
        ASSERT_NE(m_pPicture, nullptr);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 40, 17, 40, 0}});
        std::string layout = SampleChampionshipLayout("KOrvanGuildChampionshipDlg_EighthFinals");
        const std::string wonEnd = R"(CutPicSet="NGUILDWAR.LW7" CutPicX="0")";
        const size_t at = layout.find(wonEnd);
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, wonEnd.size(), R"(CutPicSet="NGUILDWAR.LW7" CutPicX="32")");
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
        ASSERT_EQ(made.size(), 1u);
        m_pBracket = dynamic_cast<KOrvanGuildChampionshipDlg_EighthFinals*>(made[0]);
        ASSERT_NE(m_pBracket, nullptr);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pPicture, u"NWINDOW.UIBACK");
        ASSERT_EQ(SendGuilds({Guild(u"Alpha", 0x70, 1), Guild(u"Beta", 0x71, 1), Guild(u"Gamma", 0x72, 1)}), 0);
    }
    void TearDown() override {
        m_pSprite.reset();
        m_pGL.reset();
    }
    // The colour at a point of the bracket's own drawing (mode 1: 96 lower).
    uint32_t At(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        const int32_t sx = kWindowX + x, sy = kWindowY + y + m_pBracket->m_nOffsetY;
        return px.size() == size_t(kGLW) * kGLH ? px[size_t(sy) * kGLW + size_t(sx)] & 0xFFFFFF : 0xDEAD;
    }
    std::vector<uint32_t> Frame() {
        m_pBracket->OnDirtyNotify();
        return RenderDialogsFrame(*m_pGL, UI(), 0xFF000000u);
    }

    std::unique_ptr<GLRendererFixture> m_pGL;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    KTexture* m_pPicture = nullptr;
    KOrvanGuildChampionshipDlg_EighthFinals* m_pBracket = nullptr;
};

TEST_F(ChampionshipBracketGLTest, TheWonLinesEndTileLiesOnTopAtTheSharedTile) {
    if (IsSkipped() || HasFatalFailure()) return;
    struct SCase {
        const char* name;
        uint64_t holder;
        bool green;
    } kCases[] = {{"held by contender A", 0x70, true}, {"held by contender B", 0x71, true}, {"held by neither", 0x72, false}};
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Seven places: mode 1, place 0 joined by lines 0 and 1 from places 1 and 2.
        std::vector<SGuildContestPlaceRecord> places = {Place(5, 0x70, 0x71, c.holder)};
        for (int i = 1; i < 7; ++i) places.push_back(Place(1, 0, 0, 0));
        ASSERT_EQ(SendStandings(0, places), 0);
        ASSERT_FALSE(m_pBracket->IsHidden());
        const std::vector<uint32_t> px = Frame();
        // The shared top tile of lines 0 and 1: (432, 152), 32 x 32.
        EXPECT_EQ(At(px, 432 + 16, 152 + 16), c.green ? 0x00FF00u : 0x808080u);
        // A tile below it (line 0's vertical start at (240, 216)) is never the end picture.
        EXPECT_EQ(At(px, 240 + 16, 216 + 16), 0x808080u);
    }
}

}  // namespace
