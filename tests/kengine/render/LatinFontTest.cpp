// The Latin glyph-cache font of the English regions (3, 6, 7) on the null
// device, and how the regions differ from the CJK ones: two caches with a
// cursor each, signed spacing by region, glyphs drawn as sprite tiles with
// per-region corrections, no shadow or outline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/Font.h"
#include "FontTestSupport.h"
#include "GfxNullDevice.h"
#include "GfxNullDeviceFixture.h"
#include "render/KD3DSprite.h"
#include "RendererTestSupport.h"

using namespace Platform;

namespace {

// The sample rows plus rows for regions 6 and 7 like region 3's (region 7's
// vertical offset as given).
std::string RowsWithAllEnglishRegions(int region7VerticalOffset = 0) {
    return FontTestWorld::SampleFontInfo() + "6\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t12\t0\t0\t6\t1.0\n" +
           "7\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t16\t0\t" + std::to_string(region7VerticalOffset) +
           "\t6\t1.0\n";
}

class LatinFont : public ::testing::Test {
protected:
    void Open(int region, int region7VerticalOffset = 0) {
        world = std::make_unique<FontTestWorld>(region, RowsWithAllEnglishRegions(region7VerticalOffset));
        if (!world->Ready()) GTEST_SKIP() << world->Why();
        null = std::make_unique<GfxNullDeviceHolder>(640, 480);
        font = std::make_unique<CD3DCacheFontForEng>();
        ASSERT_EQ(font->InitDeviceObjects(null->device), 0);
        ASSERT_EQ(font->RestoreDeviceObjects(), 0);
        sprite = std::make_unique<KD3DSprite>();
        ASSERT_EQ(sprite->Init(null->device), 0);
        g_pKD3DSprite = sprite.get();
    }
    void TearDown() override {
        if (g_pKD3DSprite == sprite.get()) g_pKD3DSprite = nullptr;
        sprite.reset();
        font.reset();
        null.reset();
        world.reset();
    }
    float Width(const char16_t* text, int size = 16) {
        float w = -1.0f;
        EXPECT_EQ(font->CalcTextWidth(text, w, size), 0);
        return w;
    }
    // Draws one character and returns the tile's corners: top-left and
    // bottom-right.
    std::pair<KVector3, KVector3> Tile(char16_t c, int size = 16, float x = 20.0f, float y = 30.0f) {
        const char16_t text[2] = {c, 0};
        null->device->ClearCalls();
        EXPECT_EQ(font->DrawText(x, y, 0xFFFFFFFFu, text, 0, 0, size), 0);
        return {sprite->LastCorners()[0], sprite->LastCorners()[3]};
    }

    std::unique_ptr<FontTestWorld> world;
    std::unique_ptr<GfxNullDeviceHolder> null;
    std::unique_ptr<CD3DCacheFontForEng> font;
    std::unique_ptr<KD3DSprite> sprite;
};

TEST_F(LatinFont, MetricsAreTheBaseHeightsInEveryEnglishRegion) {
    for (int region : {3, 6, 7}) {
        TearDown();
        Open(region);
        if (IsSkipped()) return;
        SCOPED_TRACE(region);
        // The settings force 16 pixels (region 6's row says 12).
        EXPECT_EQ(world->Face()->GetPixelSize(), 16);
        EXPECT_EQ(font->GetFontHeight(), 16);
        EXPECT_EQ(font->GetBaseFontSize(), 1);
        EXPECT_FLOAT_EQ(font->GetFontScale(), 1.0f);
        EXPECT_EQ(font->RefreshFontInfo(), 0);
        EXPECT_EQ(font->GetSpacing(), region == 6 ? 1 : 0);
        // Raw advances, no base scale.
        SGlyphInfo a;
        world->Face()->GetFontInfo(u'A', a);
        world->Face()->CopyGlyphToTexture(a, 0, 0, nullptr);
        EXPECT_FLOAT_EQ(font->GetAdvance('A'), float(a.m_nAdvance));
        EXPECT_EQ(font->GetSmallCache().m_CharMap.Count(), 129u);
        EXPECT_EQ(font->GetLargeCache().m_CharMap.Count(), 0u);
    }
}

TEST_F(LatinFont, RegionsDifferFromTheCjkRegions) {
    // Region 0 (CJK): 12-pixel glyphs scaled by 16/12, ASCII advances
    // shifted by the row's 7; region 3 (English): 16 pixels, shifted by 6
    // whatever the row says, no spacing.
    FontTestWorld cjkWorld(0, FontTestWorld::HalfAdvanceFontInfo());
    if (!cjkWorld.Ready()) GTEST_SKIP() << cjkWorld.Why();
    GfxNullDeviceHolder n;
    CD3DCacheFont cjk;
    ASSERT_EQ(cjk.InitDeviceObjects(n.device), 0);
    SGlyphInfo a12;
    cjkWorld.Face()->GetFontInfo(u'A', a12);
    cjkWorld.Face()->CopyGlyphToTexture(a12, 0, 0, nullptr);
    EXPECT_EQ(cjk.GetBaseFontSize(), 12);
    EXPECT_EQ(cjk.GetSpacing(), 1u);
    EXPECT_EQ(cjkWorld.Face()->GetAsciiAdvanceShift(), 7);
    EXPECT_FLOAT_EQ(cjk.GetAdvance('A'), float(a12.m_nAdvance) * 16.0f / 12.0f);
    EXPECT_EQ(cjk.GetTextureWidth(), 1024u);

    Open(3);
    if (IsSkipped()) return;
    EXPECT_EQ(font->GetTextureWidth(), 512u);
    EXPECT_EQ(world->Face()->GetAsciiAdvanceShift(), 6);  // the row's; English regions shift by 6 anyway
    EXPECT_GT(font->GetAdvance('A'), cjk.GetAdvance('A'));
}

TEST_F(LatinFont, SpacingOfRegion6MakesTextWider) {
    Open(3);
    if (IsSkipped()) return;
    const float region3 = Width(u"AB");
    EXPECT_FLOAT_EQ(region3, font->GetAdvance('A') + font->GetAdvance('B'));
    TearDown();
    Open(6);
    if (IsSkipped()) return;
    EXPECT_FLOAT_EQ(Width(u"AB"), region3 + 2.0f);
}

TEST_F(LatinFont, HalfWidthKanaIsHalvedOnlyWhenTakingTheFirstText) {
    Open(3);
    if (IsSkipped()) return;
    const float ref = font->GetAdvance(0);
    EXPECT_FLOAT_EQ(Width(u"\uFF76"), ref);
    const int half = int(ref / 2.0f);
    KBasicString out;
    ASSERT_EQ(font->GetFirstTextInWidth(int(ref) + half, u"\uFF76\uFF76\uFF76\uFF76", out, 16), 0);
    // Three halves fit in one and a half reference widths.
    EXPECT_EQ(out.Length(), int(float(int(ref) + half) / (ref / 2.0f)));
    uint8_t lines = 0;
    font->GetResizeTextInWidth(int(ref), u"\uFF76\uFF76", out, lines, 16);
    EXPECT_EQ(lines, 2);
    font->GetResizeTextInWidth(0, u"W", out, lines, 16);
    EXPECT_EQ(out, u"\nW");
    EXPECT_EQ(lines, 2);
}

TEST_F(LatinFont, SmallAndLargeCachesKeepTheirOwnCursors) {
    Open(3);
    if (IsSkipped()) return;
    const int smallX = font->GetSmallCache().m_nCursorX, smallY = font->GetSmallCache().m_nCursorY;
    // Large glyphs: a row holds 18 cells of 28 texels (x 0..476).
    for (char16_t c = 0x4E00; c < 0x4E00 + 19; ++c) font->GetTextureInfoLarge(c);
    EXPECT_EQ(font->GetSmallCache().m_nCursorX, smallX);
    EXPECT_EQ(font->GetSmallCache().m_nCursorY, smallY);
    EXPECT_EQ(font->GetTextureInfoLarge(0x4E00 + 17)->m_nCellKey, 476);
    EXPECT_EQ(font->GetTextureInfoLarge(0x4E00 + 18)->m_nCellKey, 28 * 65536);
    // Small glyphs: 31 cells of 16 texels a row (x 0..480), independent of the large ones.
    for (char16_t c = 0x5000; c < 0x5000 + 31 * 31; ++c) font->GetTextureInfo(c);
    for (auto it = const_cast<SGlyphCache&>(font->GetSmallCache()).m_CellMap.Begin(); !it.IsEnd(); it.Next()) {
        EXPECT_LE(it.Value()->m_nCellKey & 0xFFFF, 480);
        EXPECT_EQ((it.Value()->m_nCellKey & 0xFFFF) % 16, 0);
        EXPECT_EQ((it.Value()->m_nCellKey >> 16) % 16, 0);
    }
    EXPECT_EQ(font->GetSmallCache().m_CellMap.Count(), 31u * 31u);
    // The large glyphs are still whole: nothing of theirs was evicted.
    EXPECT_EQ(font->GetLargeCache().m_CharMap.Count(), 19u);
}

TEST_F(LatinFont, ScreenGlyphsAreSpriteTilesWithRegionCorrections) {
    struct Case {
        int region;
        char16_t c;
        float dy;      // against the glyph's own top
        float dh;      // against its rows
    } cases[] = {
        {3, u'W', 1, 0}, {6, u'W', 1, -1}, {6, u'-', 1, -3}, {7, u'(', 1, -2},
        {7, u')', 1, -2}, {7, u'_', -2, 1}, {7, u'A', 1, 0}, {6, u'_', 1, 0},
    };
    int region = -1;
    for (const Case& c : cases) {
        if (c.region != region) {
            TearDown();
            Open(c.region);
            if (IsSkipped()) return;
            region = c.region;
        }
        SCOPED_TRACE(testing::Message() << "region " << c.region << " '" << char(c.c) << "'");
        const SGlyphInfo* g = font->GetTextureInfo(c.c);
        const auto [tl, br] = Tile(c.c);
        if (float(g->m_nRows) + c.dh < 1.0f) {
            // The correction leaves nothing of this face's glyph to draw.
            EXPECT_TRUE(null->device->Draws().empty());
            continue;
        }
        ASSERT_EQ(null->device->Draws().size(), 1u);
        EXPECT_FLOAT_EQ(tl.x, 20.0f + float(g->m_nLeft));
        EXPECT_FLOAT_EQ(tl.y, 30.0f + float(16 - g->m_nTop) + c.dy);
        EXPECT_FLOAT_EQ(br.y - tl.y, float(g->m_nRows) + c.dh);
        EXPECT_FLOAT_EQ(br.x - tl.x, float(g->m_nWidth));
        const auto& draw = null->device->Draws()[0];
        EXPECT_EQ(draw.state.textures[0], font->GetSmallTexture());
        EXPECT_EQ(draw.state.Render(GfxRenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(draw.state.Render(GfxRenderState::SrcBlend), GfxBlend::SrcAlpha);
        EXPECT_EQ(draw.state.Render(GfxRenderState::AlphaRef), 0u);
    }
}

TEST_F(LatinFont, SizeScalesGlyphsButNotSpaces) {
    Open(3);
    if (IsSkipped()) return;
    const SGlyphInfo* a = font->GetTextureInfo(u'A');
    const SGlyphInfo* space = font->GetTextureInfo(u' ');
    for (int size : {16, 32}) {
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(10.0f, 0.0f, 0xFFFFFFFFu, u" A", 0, 0, size), 0);
        const KVector3* corners = sprite->LastCorners();
        EXPECT_FLOAT_EQ(corners[0].x, 10.0f + float(space->m_nAdvance) + float(a->m_nLeft)) << size;
        EXPECT_FLOAT_EQ(corners[3].x - corners[0].x, float(a->m_nWidth) * float(size) / 16.0f) << size;
    }
}

// After each glyph the pen moves by (advance + spacing) x s / 16, and the
// line sits the settings' vertical offset higher.
TEST_F(LatinFont, ScreenPenStepsByAdvancePlusSpacingAtTheRequestedSize) {
    struct Case {
        int region;
        int size;
        int verticalOffset;  // of region 7's settings row
    } cases[] = {{3, 16, 0}, {3, 32, 0}, {6, 16, 0}, {6, 32, 0}, {7, 16, 5}, {7, 24, 5}};
    for (const Case& c : cases) {
        TearDown();
        Open(c.region, c.verticalOffset);
        if (IsSkipped()) return;
        SCOPED_TRACE(testing::Message() << "region " << c.region << " size " << c.size);
        const SGlyphInfo* a = font->GetTextureInfo(u'A');
        const float sizeScale = float(c.size) / 16.0f;
        const auto [first, firstBottom] = Tile(u'A', c.size, 20.0f, 30.0f);
        EXPECT_FLOAT_EQ(first.y, 30.0f - float(c.verticalOffset) + float(16 - a->m_nTop) * sizeScale + 1.0f);
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(20.0f, 30.0f, 0xFFFFFFFFu, u"AA", 0, 0, c.size), 0);
        ASSERT_EQ(null->device->Draws().size(), 2u);
        const KVector3 second = sprite->LastCorners()[0];
        EXPECT_NEAR(second.x - first.x, (float(a->m_nAdvance) + float(font->GetSpacing())) * sizeScale, 1e-4);
        EXPECT_FLOAT_EQ(second.y, first.y);
    }
}

// A line feed starts the next line the requested size lower, back at the
// truncated start x.
TEST_F(LatinFont, LineFeedStepsByTheRequestedSize) {
    for (int region : {3, 6}) {
        TearDown();
        Open(region);
        if (IsSkipped()) return;
        for (int size : {16, 24}) {
            SCOPED_TRACE(testing::Message() << "region " << region << " size " << size);
            const auto [first, firstBottom] = Tile(u'A', size, 10.7f, 30.0f);
            null->device->ClearCalls();
            ASSERT_EQ(font->DrawText(10.7f, 30.0f, 0xFFFFFFFFu, u"A\nA", 0, 0, size), 0);
            ASSERT_EQ(null->device->Draws().size(), 2u);
            const KVector3 second = sprite->LastCorners()[0];
            EXPECT_NEAR(second.y - first.y, float(size), 1e-4);
            EXPECT_NEAR(first.x - second.x, 0.7f, 1e-4);
        }
    }
}

TEST_F(LatinFont, EffectsChangeNothing) {
    Open(3);
    if (IsSkipped()) return;
    std::vector<std::string> calls[3];
    for (int effect = 0; effect < 3; ++effect) {
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(4.0f, 4.0f, 0xFFFFFFFFu, u"Aq W", effect, 0, 16), 0);
        calls[effect] = null->device->Calls();
    }
    EXPECT_EQ(calls[0], calls[1]);
    EXPECT_EQ(calls[0], calls[2]);
    EXPECT_EQ(null->device->Draws().size(), 3u);  // one tile per visible glyph
    EXPECT_EQ(null->device->GetRenderState(GfxRenderState::SeparateAlphaBlendEnable), 0u);
}

TEST_F(LatinFont, WorldTextUsesTheLargeGlyphs) {
    Open(3);
    if (IsSkipped()) return;
    STextCamera cam;
    cam.m_Pos = {0.0f, -100.0f, 0.0f};
    cam.m_Side = {-1.0f, 0.0f, 0.0f};
    null->device->ClearCalls();
    ASSERT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFFu, KBasicString(u"Ab\nc\n"), 2, 1.0f, 0.0f), 0);
    ASSERT_EQ(null->device->Draws().size(), 1u);
    EXPECT_EQ(null->device->Draws()[0].draw.primitiveCount, 6u);  // no outline layers
    EXPECT_EQ(null->device->Draws()[0].state.textures[0], font->GetLargeTexture());
    // The large glyphs are drawn smaller than they are: filtered, not picked.
    EXPECT_EQ(null->device->Draws()[0].state.Sampler(0, GfxSamplerState::MagFilter), GfxFilter::Anisotropic);
    EXPECT_EQ(null->device->Draws()[0].state.Sampler(0, GfxSamplerState::MinFilter), GfxFilter::Anisotropic);
    EXPECT_EQ(font->GetLargeCache().m_CharMap.Count(), 4u);  // A, b, the line feed and c
    const SGlyphInfo* a = font->GetTextureInfoLarge(u'A');
    EXPECT_GT(a->m_nRows, 16);  // a 28-pixel glyph
}

// World text of the 28-pixel glyphs at the size of 18-pixel text: centred by
// the 18-pixel width, (17 - top) below the pen, lines (scale x 16 + spacing)
// x 0.1 apart, and the quad moved toward the eye by d x sep.
TEST_F(LatinFont, WorldTextQuadsSitNearerTheEyeByTheSeparation) {
    for (int region : {3, 6}) {
        TearDown();
        Open(region);
        if (IsSkipped()) return;
        SCOPED_TRACE(testing::Message() << "region " << region);
        // Looking along +y from 100 units away; side -x, so up is +z and the
        // eye is toward -y.
        STextCamera cam;
        cam.m_Pos = {0.0f, -100.0f, 0.0f};
        cam.m_Side = {-1.0f, 0.0f, 0.0f};
        const float scale = 0.64285713f;
        const float spacing = float(font->GetSpacing());
        float width = 0.0f;
        ASSERT_EQ(font->CalcTextWidth(u"A", width, 18), 0);
        const SGlyphInfo* g = font->GetTextureInfoLarge(u'A');
        null->device->ClearCalls();
        ASSERT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFFu, KBasicString(u"A\nA"), 0, 1.0f, 400.0f), 0);
        ASSERT_EQ(null->device->Draws().size(), 1u);
        const auto& bytes = null->device->Draws()[0].vertices;
        ASSERT_GE(bytes.size(), 12 * sizeof(STextWorldVertex));
        const STextWorldVertex* v = reinterpret_cast<const STextWorldVertex*>(bytes.data());
        const float k = scale * 0.1f;
        const float d = 100.0f / 150.0f * 0.1f + 0.05f, sep = 2.0f;
        const float startX = width * scale * 0.1f * 0.5f * 1.5555556f;  // along -side, that is +x
        EXPECT_NEAR(v[0].x, startX - float(g->m_nLeft) * k, 1e-4);
        EXPECT_NEAR(v[0].z, -float(17 - g->m_nTop) * k, 1e-4);
        EXPECT_NEAR(v[1].x - v[0].x, -float(g->m_nWidth) * k, 1e-4);
        EXPECT_NEAR(v[2].z - v[0].z, -float(g->m_nRows) * k, 1e-4);
        EXPECT_NEAR(v[0].y, -d * sep, 1e-5);
        // The second line starts back at the line start, one line lower.
        EXPECT_NEAR(v[6].x, v[0].x, 1e-4);
        EXPECT_NEAR(v[0].z - v[6].z, (scale * 16.0f + spacing) * 0.1f, 1e-4);
        EXPECT_NEAR(v[6].y, -d * sep, 1e-5);
    }
}

// The renderer's BuildResource picks the font by region, then the sprite;
// every build starts with an empty cache.
TEST(RendererFont, BuildMakesTheRegionsFontWithAnEmptyCache) {
    for (int region : {0, 3, 6, 7}) {
        SCOPED_TRACE(region);
        FontTestWorld world(region, RowsWithAllEnglishRegions());
        if (!world.Ready()) GTEST_SKIP() << world.Why();
        NullRendererFixture r;
        ASSERT_EQ(r.Build(), 0);
        CD3DCacheFontBase* built = r->GetCacheFont();
        const bool english = region != 0;
        EXPECT_EQ(dynamic_cast<CD3DCacheFontForEng*>(built) != nullptr, english);
        EXPECT_EQ(dynamic_cast<CD3DCacheFont*>(built) != nullptr, !english);
        EXPECT_NE(g_pKD3DSprite, nullptr);
        if (auto* cjk = dynamic_cast<CD3DCacheFont*>(built)) {
            cjk->GetTextureInfo(0x6587);
            EXPECT_EQ(cjk->GetCache().m_CharMap.Count(), 130u);
        }
        // Text through the renderer's front.
        EXPECT_GT(r->CalcTextWidth(u"AB", 16, 0), 0.0f);
        EXPECT_EQ(r->ReleaseResource(), 0);
        EXPECT_EQ(r->GetCacheFont(), nullptr);
        EXPECT_EQ(g_pKD3DSprite, nullptr);
        r->ReleaseDevice();
        ASSERT_EQ(r.Build(), 0);
        if (auto* cjk = dynamic_cast<CD3DCacheFont*>(r->GetCacheFont())) {
            EXPECT_EQ(cjk->GetCache().m_CharMap.Count(), 129u);
        }
        if (auto* eng = dynamic_cast<CD3DCacheFontForEng*>(r->GetCacheFont())) {
            EXPECT_EQ(eng->GetSmallCache().m_CharMap.Count(), 129u);
        }
    }
}

}  // namespace
