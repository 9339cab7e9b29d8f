// The glyph-cache font of the CJK regions on the null device: the cell ring
// and its eviction order, the advance tables, the width functions, and the
// quads of screen and world text with their flushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "render/Font.h"
#include "FontTestSupport.h"
#include "GfxNullDevice.h"
#include "GfxNullDeviceFixture.h"

using namespace Platform;

namespace {

// A region-0 row rendering at 16 pixels (base scale 1) with the Latin
// advances unshifted: whole-pixel widths.
const std::string kRows16 = "0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t16\t6\t0\t6\t1.0\n";

// ---- the ring, by itself ------------------------------------------------------------

SGlyphInfo* Inked(int width = 5, int rows = 7) {
    auto* g = new SGlyphInfo();
    g->m_nWidth = width;
    g->m_nRows = rows;
    return g;
}

TEST(GlyphRing, CellsFillRowsLeftToRightAndWrapEvictingTheOldest) {
    struct Case {
        int side;
        uint32_t texture;
        int perRow;  // a cell that would end at the edge is never used
    } cases[] = {{16, 1024, 63}, {12, 1024, 85}, {16, 512, 31}, {28, 512, 18}, {12, 256, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " texture " << c.texture);
        SGlyphCache cache;
        const int ring = c.perRow * c.perRow;
        int x = -1, y = -1;
        for (int i = 0; i < ring; ++i) {
            ASSERT_TRUE(cache.Place(Inked(), 1000 + i, c.side, c.texture, c.texture, &x, &y));
            ASSERT_EQ(x, (i % c.perRow) * c.side) << i;
            ASSERT_EQ(y, (i / c.perRow) * c.side) << i;
        }
        EXPECT_EQ(cache.m_CharMap.Count(), uint32_t(ring));
        // The next glyphs take the oldest cells, in the order they were filled.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(cache.Place(Inked(), 900000 + i, c.side, c.texture, c.texture, &x, &y));
            EXPECT_EQ(x, i * c.side);
            EXPECT_EQ(y, 0);
            EXPECT_EQ(cache.Find(1000 + i), nullptr);
            EXPECT_NE(cache.Find(900000 + i), nullptr);
            EXPECT_NE(cache.Find(1000 + i + 1), nullptr);
        }
        EXPECT_EQ(cache.m_CharMap.Count(), uint32_t(ring));
        EXPECT_EQ(cache.m_CellMap.Count(), uint32_t(ring));
        cache.Clear();
        EXPECT_EQ(cache.m_CharMap.Count(), 0u);
    }
}

TEST(GlyphRing, EmptyGlyphsTakeNoCellAndCoordinatesFollowTheTexture) {
    SGlyphCache cache;
    int x = 0, y = 0;
    SGlyphInfo* space = Inked(0, 0);
    EXPECT_FALSE(cache.Place(space, u' ', 16, 1024, 1024, &x, &y));
    EXPECT_EQ(cache.Find(u' '), space);
    EXPECT_EQ(space->m_nCellKey, -1);
    EXPECT_EQ(cache.m_CellMap.Count(), 0u);
    EXPECT_EQ(cache.m_nCursorX, 0);

    SGlyphInfo* a = Inked(9, 11);
    SGlyphInfo* b = Inked(9, 11);
    ASSERT_TRUE(cache.Place(a, u'A', 16, 1024, 1024, &x, &y));
    ASSERT_TRUE(cache.Place(b, u'B', 16, 256, 256, &x, &y));
    EXPECT_EQ(b->m_nCellKey, 16);
    EXPECT_EQ(b->m_nCode, u'B');
    EXPECT_FLOAT_EQ(b->m_fTexLeft, 16.0f / 256.0f);
    EXPECT_FLOAT_EQ(b->m_fTexRight, 25.0f / 256.0f);
    EXPECT_FLOAT_EQ(b->m_fTexBottom, 11.0f / 256.0f);
    // A cell larger than the texture is never taken.
    SGlyphInfo* big = Inked(9, 11);
    EXPECT_FALSE(cache.Place(big, u'C', 64, 64, 64, &x, &y));
    EXPECT_EQ(cache.Find(u'C'), big);
    cache.Clear();
}

// ---- the font on the null device ------------------------------------------------------

// A null device whose largest texture side is 'maxTexture'.
struct NullDevice {
    explicit NullDevice(uint32_t maxTexture = 4096) {
        system = static_cast<NullGfxSystem*>(GfxSystem::Create(GfxBackend::Null));
        GfxCaps caps = NullGfxSystem::DefaultCaps();
        caps.MaxTextureWidth = caps.MaxTextureHeight = maxTexture;
        system->SetCaps(caps);
        system->SetRecording(true);
        GfxPresentParameters pp;
        pp.BackBufferWidth = std::min(640u, maxTexture);  // a back buffer fits the largest texture
        pp.BackBufferHeight = std::min(480u, maxTexture);
        GfxDevice* d = nullptr;
        system->CreateDevice(0, nullptr, 0, &pp, &d);
        device = static_cast<NullGfxDevice*>(d);
    }
    ~NullDevice() {
        if (device) device->Release();
        system->Release();
    }
    NullGfxSystem* system;
    NullGfxDevice* device = nullptr;
};

class GlyphCache : public ::testing::Test {
protected:
    // A font on a null device, in a region with the given FontInfo rows.
    void Open(int region, const std::string& rows = {}, uint32_t maxTexture = 4096) {
        world = std::make_unique<FontTestWorld>(region, rows);
        if (!world->Ready()) GTEST_SKIP() << world->Why();
        null = std::make_unique<NullDevice>(maxTexture);
        ASSERT_NE(null->device, nullptr);
        font = std::make_unique<CD3DCacheFont>();
        ASSERT_EQ(font->InitDeviceObjects(null->device), 0);
        ASSERT_EQ(font->RestoreDeviceObjects(), 0);
    }
    void TearDown() override {
        font.reset();
        null.reset();
        world.reset();
    }
    float Width(const char16_t* text, int size) {
        float w = -1.0f;
        EXPECT_EQ(font->CalcTextWidth(text, w, size), 0);
        return w;
    }
    std::unique_ptr<FontTestWorld> world;
    std::unique_ptr<NullDevice> null;
    std::unique_ptr<CD3DCacheFont> font;
};

TEST_F(GlyphCache, InitCachesAsciiAndTheReferenceCharacterWithScaledTables) {
    Open(0);  // the sample's region 0: 12 pixels, ASCII advances shifted by 6
    if (IsSkipped()) return;
    EXPECT_EQ(font->GetBaseFontSize(), 12);
    EXPECT_FLOAT_EQ(font->GetFontScale(), 16.0f / 12.0f);
    EXPECT_EQ(font->GetFontHeight(), 16);
    EXPECT_EQ(font->GetCache().m_CharMap.Count(), 129u);
    EXPECT_EQ(font->GetTextureWidth(), 1024u);

    const float scale = 16.0f / 12.0f;
    SGlyphInfo a, ref;
    world->Face()->GetFontInfo(u'A', a);
    world->Face()->GetFontInfo(0x4E00, ref);
    world->Face()->CopyGlyphToTexture(a, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(font->GetAdvance('A'), float(a.m_nAdvance) * scale);
    EXPECT_FLOAT_EQ(font->GetVertAdvance('A'), float(a.m_nVertAdvance) * scale);
    EXPECT_FLOAT_EQ(font->GetAdvance(0), float(ref.m_nAdvance) * scale);

    // The cached 'A' has ink in its cell of the texture.
    const SGlyphInfo* cached = font->GetTextureInfo(u'A');
    ASSERT_GE(cached->m_nCellKey, 0);
    const int cx = cached->m_nCellKey & 0xFFFF, cy = cached->m_nCellKey >> 16;
    const auto& texels = font->GetCacheTexture()->LevelData(0, 0);
    int ink = 0;
    for (int i = 0; i < cached->m_nRows; ++i)
        for (int j = 0; j < cached->m_nWidth; ++j) ink += texels[(size_t(cy + i) * 1024 + cx + j) * 4 + 3] > 0;
    EXPECT_GT(ink, 10);
    // A second lookup finds the same record without rendering.
    EXPECT_EQ(font->GetTextureInfo(u'A'), cached);
}

TEST_F(GlyphCache, CellsDeriveFromTheRealMaximumTextureSize) {
    Open(0, {}, 256);
    if (IsSkipped()) return;
    EXPECT_EQ(font->GetTextureWidth(), 256u);
    EXPECT_EQ(font->GetCacheTexture()->LevelWidth(0), 256u);
    for (char16_t c = 0x4E00; c < 0x4E00 + 600; ++c) font->GetTextureInfo(c);
    // The ring of 12-pixel cells wrapped inside the 256-texel texture.
    const SGlyphCache& cache = font->GetCache();
    auto& cells = const_cast<SGlyphCache&>(cache).m_CellMap;
    for (auto it = cells.Begin(); !it.IsEnd(); it.Next()) {
        const SGlyphInfo* g = it.Value();
        EXPECT_LE((g->m_nCellKey & 0xFFFF) + 12, 256 - 1);
        EXPECT_LE((g->m_nCellKey >> 16) + 12, 256 - 1);
        EXPECT_LE(g->m_fTexRight, 1.0f);
        EXPECT_LE(g->m_fTexBottom, 1.0f);
    }
    EXPECT_LE(cells.Count(), 21u * 21u);
}

TEST_F(GlyphCache, WidthsComeFromTheTablesAtTheRequestedSize) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    const float a = font->GetAdvance('A'), b = font->GetAdvance('B');
    const float ref = font->GetAdvance(0), refV = font->GetVertAdvance(0);
    EXPECT_FLOAT_EQ(Width(u"AB", 16), a + b + 2.0f);
    EXPECT_FLOAT_EQ(Width(u"", 16), 0.0f);
    const float growA = 1.0f + 4.0f / font->GetVertAdvance('A');
    const float growB = 1.0f + 4.0f / font->GetVertAdvance('B');
    EXPECT_FLOAT_EQ(Width(u"AB", 20), (1.0f + a * growA) + (1.0f + b * growB));
    // Every CJK character measures as the reference one; half-width kana half.
    EXPECT_FLOAT_EQ(Width(u"\u6587", 16), 1.0f + ref);
    EXPECT_FLOAT_EQ(Width(u"\uFF76", 16), 1.0f + ref / 2.0f);
    EXPECT_FLOAT_EQ(Width(u"\u00E9", 20), 1.0f + ref * (1.0f + 4.0f / refV));
    // At the base size widths are whole pixels here.
    EXPECT_EQ(Width(u"Hello", 16), std::floor(Width(u"Hello", 16)));
}

TEST_F(GlyphCache, FirstTextInWidthStopsBeforeTheCharacterThatOverflows) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    const int whole = int(Width(u"Hello", 16));
    const int hell = int(Width(u"Hell", 16));
    struct Case {
        int width;
        const char16_t* want;
    } cases[] = {{0, u""}, {whole, u"Hello"}, {whole - 1, u"Hell"}, {hell, u"Hell"}, {hell - 1, u"Hel"}, {10000, u"Hello"}};
    for (const Case& c : cases) {
        KBasicString out(u"old");
        EXPECT_EQ(font->GetFirstTextInWidth(c.width, u"Hello", out, 16), 0);
        EXPECT_EQ(out, c.want) << c.width;
    }
}

TEST_F(GlyphCache, ResizeTextInWidthBreaksLines) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    const int w = int(Width(u"W", 16));
    const int ab = int(Width(u"AB", 16));
    struct Case {
        int width;
        const char16_t* text;
        const char16_t* want;
        int lines;
    } cases[] = {
        {w - 1, u"W", u"\nW", 2},            // the first character is wider than the width
        {ab, u"ABAB", u"AB\nAB", 2},
        {ab, u"AB\nAB", u"AB\nAB", 2},      // a line feed of the text starts a line too
        {10000, u"A\nB\nC", u"A\nB\nC", 3},
        {10000, u"", u"", 1},
    };
    for (const Case& c : cases) {
        KBasicString out;
        uint8_t lines = 0;
        font->GetResizeTextInWidth(c.width, c.text, out, lines, 16);
        EXPECT_EQ(out, c.want) << c.width;
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(GlyphCache, LongTextsAreNeitherCutNorOverflowed) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    std::u16string chat;
    for (int i = 0; i < 3000; ++i) chat.push_back(char16_t(u'a' + i % 26));
    KBasicString out;
    EXPECT_EQ(font->GetFirstTextInWidth(1000000, chat.c_str(), out, 16), 0);
    EXPECT_EQ(out.Length(), 3000);
    uint8_t lines = 0;
    font->GetResizeTextInWidth(20, chat.c_str(), out, lines, 16);
    std::u16string result(out.View());
    std::u16string letters;
    for (char16_t c : result)
        if (c != u'\n') letters.push_back(c);
    EXPECT_EQ(letters, chat);
    // More lines than the one-byte counter holds report 255.
    EXPECT_EQ(lines, 255);
    std::u16string few;
    for (int i = 0; i < 100; ++i) few += u"x\n";
    font->GetResizeTextInWidth(200, few.c_str(), out, lines, 16);
    EXPECT_EQ(lines, 101);
}

TEST_F(GlyphCache, WithoutADeviceMeasuresNothing) {
    FontTestWorld w(0, kRows16);
    if (!w.Ready()) GTEST_SKIP() << w.Why();
    CD3DCacheFont bare;
    float width = 42.0f;
    EXPECT_EQ(bare.CalcTextWidth(u"AB", width, 16), kFontFail);
    EXPECT_EQ(width, 42.0f);
    KBasicString out;
    EXPECT_EQ(bare.GetFirstTextInWidth(0, u"AB", out, 16), kFontFail);
    EXPECT_EQ(out, u"AB");
    uint8_t lines = 9;
    bare.GetResizeTextInWidth(0, u"ABC", out, lines, 16);
    EXPECT_EQ(out, u"ABC");
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(bare.DrawText(0, 0, 0xFFFFFFFF, u"A", 0, 0, 16), kFontFail);
    STextCamera cam;
    EXPECT_EQ(bare.Draw3DText(&cam, KVector3{}, 0xFFFFFFFF, KBasicString(u"A"), 0, 1.0f, 0.0f), kFontFail);
    EXPECT_EQ(bare.InitDeviceObjects(nullptr), kFontFail);
}

TEST_F(GlyphCache, FontHeightTruncatesTheScaledPixelSize) {
    struct Case {
        int pixelSize, height;
    } cases[] = {{12, 16}, {16, 16}, {25, 15}, {29, 15}, {31, 15}, {41, 15}, {24, 16}};
    for (const Case& c : cases) {
        FontTestWorld w(0, "0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t" + std::to_string(c.pixelSize) +
                               "\t6\t0\t7\t1.0\n");
        if (!w.Ready()) GTEST_SKIP() << w.Why();
        CD3DCacheFont f;
        EXPECT_EQ(f.GetFontHeight(), c.height) << c.pixelSize;
        EXPECT_EQ(f.GetBaseFontSize(), c.pixelSize);
    }
}

// The width's base height is P x 16 / P in single precision, not the
// truncated font height: at P = 25 (font height 15) text of size 16 keeps
// the table's advances, and sizes 15 and 17 grow by -1 and +1 over 16.
TEST_F(GlyphCache, WidthsGrowFromTheScaledPixelSizeNotTheTruncatedHeight) {
    for (int pixelSize : {16, 25, 29}) {
        SCOPED_TRACE(testing::Message() << "P " << pixelSize);
        Open(0, "0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t" + std::to_string(pixelSize) + "\t6\t0\t7\t1.0\n");
        if (IsSkipped()) return;
        const float a = font->GetAdvance('A'), v = font->GetVertAdvance('A');
        ASSERT_GT(v, 0.0f);
        EXPECT_FLOAT_EQ(Width(u"A", 16), 1.0f + a);
        EXPECT_FLOAT_EQ(Width(u"A", 17), 1.0f + a * (1.0f + 1.0f / v));
        EXPECT_FLOAT_EQ(Width(u"A", 15), 1.0f + a * (1.0f - 1.0f / v));
        TearDown();
    }
}

TEST_F(GlyphCache, RefreshWithANewPixelSizeStartsTheCacheAgain) {
    Open(0);
    if (IsSkipped()) return;
    font->GetTextureInfo(0x6587);
    const int oldRows = font->GetTextureInfo(u'A')->m_nRows;
    ASSERT_EQ(world->Face()->Init(0, 1.0f, 24, 6, 0, 1.0f), 0);
    EXPECT_EQ(font->RefreshFontInfo(), 16);
    EXPECT_EQ(font->GetBaseFontSize(), 24);
    EXPECT_EQ(font->GetCache().m_CharMap.Count(), 129u);  // the new character is gone
    EXPECT_GT(font->GetTextureInfo(u'A')->m_nRows, oldRows);  // rendered again at 24 pixels
    // Same size: nothing is thrown away.
    font->GetTextureInfo(0x6587);
    font->RefreshFontInfo();
    EXPECT_EQ(font->GetCache().m_CharMap.Count(), 130u);
}

// ---- screen text quads ----------------------------------------------------------------

class TextQuads : public GlyphCache {
protected:
    const STextScreenVertex* Screen() {
        GfxVertexBuffer* vb = null->device->State().streams[0].buffer;
        EXPECT_NE(vb, nullptr);
        return vb ? reinterpret_cast<const STextScreenVertex*>(vb->Data()) : nullptr;
    }
    const STextWorldVertex* World() {
        GfxVertexBuffer* vb = null->device->State().streams[0].buffer;
        EXPECT_NE(vb, nullptr);
        return vb ? reinterpret_cast<const STextWorldVertex*>(vb->Data()) : nullptr;
    }
    std::vector<uint32_t> DrawnTriangles() {
        std::vector<uint32_t> out;
        for (const auto& d : null->device->Draws()) out.push_back(d.draw.primitiveCount);
        return out;
    }
};

TEST_F(TextQuads, EmptyTextAndSpacesDrawNothing) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    null->device->ClearCalls();
    EXPECT_EQ(font->DrawText(10, 10, 0xFFFFFFFF, u"", 2, 0, 16), 0);
    EXPECT_EQ(font->DrawText(10, 10, 0xFFFFFFFF, u"    ", 2, 0, 16), 0);
    EXPECT_EQ(font->DrawText(10, 10, 0xFFFFFFFF, nullptr, 2, 0, 16), 0);
    EXPECT_TRUE(null->device->Draws().empty());
}

TEST_F(TextQuads, GlyphQuadFollowsTheMetrics) {
    struct Case {
        std::string rows;  // empty: the sample rows
        int pixelSize, baseline, verticalOffset;
        float advanceFactor;
    } cases[] = {
        {"", 12, 0, 0, 1.0f},  // P = 12: base scale 4/3, baseline 0
        {"0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t16\t6\t3\t6\t1.0\n", 16, 6, 3, 1.0f},  // the line 3 px higher
        {"0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t16\t6\t0\t6\t1.25\n", 16, 6, 0, 1.25f},  // wider steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.pixelSize << " vertical offset " << c.verticalOffset);
        TearDown();
        Open(0, c.rows);
        if (IsSkipped()) return;
        const SGlyphInfo* g = font->GetTextureInfo(u'A');
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(10.0f, 20.0f, 0xFF123456u, u"A", 0, 0, 16), 0);
        ASSERT_EQ(DrawnTriangles(), std::vector<uint32_t>{2});
        const float k = 16.0f / float(c.pixelSize);
        const float l = 10.0f + float(g->m_nLeft) * k, r = l + float(g->m_nWidth) * k;
        const float t = 20.0f - float(c.verticalOffset) + float(c.pixelSize - c.baseline - g->m_nTop) * k;
        const float b = t + float(g->m_nRows) * k;
        const STextScreenVertex* v = Screen();
        // (L,B) (L,T) (R,B) (R,T) (R,B) (L,T), moved half a pixel onto pixel centres.
        const float xs[6] = {l, l, r, r, r, l}, ys[6] = {b, t, b, t, b, t};
        const float us[6] = {g->m_fTexLeft, g->m_fTexLeft, g->m_fTexRight, g->m_fTexRight, g->m_fTexRight, g->m_fTexLeft};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, xs[i] - 0.5f) << i;
            EXPECT_FLOAT_EQ(v[i].y, ys[i] - 0.5f) << i;
            EXPECT_FLOAT_EQ(v[i].z, 0.9f);
            EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
            EXPECT_EQ(v[i].color, 0xFF123456u);
            EXPECT_FLOAT_EQ(v[i].u, us[i]);
        }
        const auto& draw = null->device->Draws()[0];
        EXPECT_EQ(draw.state.textures[0], font->GetCacheTexture());
        EXPECT_EQ(draw.state.Render(GfxRenderState::SeparateAlphaBlendEnable), 1u);
        EXPECT_EQ(draw.state.Render(GfxRenderState::SrcBlendAlpha), GfxBlend::Zero);
        EXPECT_EQ(draw.state.Render(GfxRenderState::ZFunc), GfxCmp::Always);
        // The pen steps by spacing + advance x k x the settings' advance factor.
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(10.0f, 20.0f, 0xFF123456u, u"AA", 0, 0, 16), 0);
        const STextScreenVertex* two = Screen();
        EXPECT_NEAR(two[6].x - two[0].x,
                    float(font->GetSpacing()) + float(g->m_nAdvance) * k * c.advanceFactor, 1e-4);
    }
}

TEST_F(TextQuads, ShadowAndOutlineLayersComeFirstInTheShadowColour) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    font->SetTextColorOutline(0x00FF0000u);
    const SGlyphInfo* g = font->GetTextureInfo(u'A');
    const float l = 5.0f + float(g->m_nLeft), t = 5.0f + float(16 - 6 - g->m_nTop);
    struct Case {
        int effect;
        std::vector<std::pair<float, float>> offsets;  // of each layer, text last
    } cases[] = {
        {0, {{0, 0}}},
        {1, {{1, 1}, {0, 0}}},
        {2, {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 0}}},
        {7, {{1, 1}, {0, 0}}},  // any effect but 0 and 2 shadows
    };
    for (const Case& c : cases) {
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(5.0f, 5.0f, 0x80FFFFFFu, u"A", c.effect, 0, 16), 0);
        ASSERT_EQ(DrawnTriangles(), std::vector<uint32_t>{uint32_t(2 * c.offsets.size())}) << c.effect;
        const STextScreenVertex* v = Screen();
        for (size_t q = 0; q < c.offsets.size(); ++q) {
            const bool text = q + 1 == c.offsets.size();
            EXPECT_EQ(v[q * 6].color, text ? 0x80FFFFFFu : 0x80FF0000u) << c.effect << " layer " << q;
            EXPECT_FLOAT_EQ(v[q * 6 + 1].x, l + c.offsets[q].first - 0.5f);
            EXPECT_FLOAT_EQ(v[q * 6 + 1].y, t + c.offsets[q].second - 0.5f);
        }
    }
}

TEST_F(TextQuads, BufferFlushesEvery640Triangles) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    struct Case {
        int effect, glyphs;
        std::vector<uint32_t> draws;
    } cases[] = {
        {2, 64, {640}},        // 10 triangles each fill the buffer exactly
        {2, 65, {640, 10}},
        {1, 160, {640}},
        {1, 161, {640, 4}},
        {0, 700, {640, 640, 120}},
    };
    for (const Case& c : cases) {
        std::u16string text(size_t(c.glyphs), u'A');
        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, text.c_str(), c.effect, 0, 16), 0);
        EXPECT_EQ(DrawnTriangles(), c.draws) << c.effect << " x " << c.glyphs;
    }
}

TEST_F(TextQuads, QueuedGlyphsAreDrawnBeforeTheirCellIsReused) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    const int32_t cellOfA = font->GetTextureInfo(u'A')->m_nCellKey;
    // Cache new characters until the ring's next cell is the one of 'A'.
    char16_t next = 0x4E00 + 1;
    while (font->GetCache().NextCellKey(16, 1024, 1024) != cellOfA) font->GetTextureInfo(next++);
    null->device->ClearCalls();
    const char16_t text[] = {u'A', next, 0};
    ASSERT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, text, 0, 0, 16), 0);
    // 'A' went to the device before its cell took the new glyph.
    EXPECT_EQ(DrawnTriangles(), (std::vector<uint32_t>{2, 2}));
    EXPECT_EQ(const_cast<SGlyphCache&>(font->GetCache()).Find(u'A'), nullptr);
    // Cached text draws in one batch.
    null->device->ClearCalls();
    ASSERT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, text, 0, 0, 16), 0);
    EXPECT_EQ(DrawnTriangles(), (std::vector<uint32_t>{4}));
}

TEST_F(TextQuads, LineFeedReturnsToTheTruncatedStart) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    const SGlyphInfo* g = font->GetTextureInfo(u'A');
    null->device->ClearCalls();
    ASSERT_EQ(font->DrawText(10.7f, 3.0f, 0xFFFFFFFF, u"AA\nA", 0, 0, 20), 0);
    const STextScreenVertex* v = Screen();
    const float ratio = 20.0f / 16.0f;
    // Third quad: second line, back at x = 10; the line is the size plus spacing lower.
    EXPECT_FLOAT_EQ(v[12 + 1].x, 10.0f + float(g->m_nLeft) * ratio - 0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 10.7f + float(g->m_nLeft) * ratio - 0.5f);
    EXPECT_FLOAT_EQ(v[12 + 1].y - v[1].y, 20.0f + 1.0f);
    // The pen advanced by spacing plus the scaled advance.
    EXPECT_FLOAT_EQ(v[6 + 1].x - v[1].x, 1.0f + float(g->m_nAdvance) * ratio);
}

TEST_F(TextQuads, CallersStatesComeBack) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    GfxDevice* d = null->device;
    d->SetRenderState(GfxRenderState::ZFunc, GfxCmp::Less);
    d->SetRenderState(GfxRenderState::AlphaBlendEnable, 0);
    d->SetRenderState(GfxRenderState::CullMode, GfxCull::None);
    d->SetTexture(0, nullptr);
    ASSERT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, u"Ab", 2, 0, 16), 0);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::ZFunc), GfxCmp::Less);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::CullMode), GfxCull::None);
    EXPECT_EQ(d->GetTexture(0), nullptr);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::SeparateAlphaBlendEnable), 0u);
    // With the blend flag the text writes its alpha, and separate alpha
    // blending stays on afterwards.
    null->device->ClearCalls();
    ASSERT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, u"A", 0, 1, 16), 0);
    const auto& draw = null->device->Draws().at(0);
    EXPECT_EQ(draw.state.Render(GfxRenderState::SrcBlend), GfxBlend::One);
    EXPECT_EQ(draw.state.Render(GfxRenderState::DestBlend), GfxBlend::Zero);
    EXPECT_EQ(draw.state.Render(GfxRenderState::SrcBlendAlpha), GfxBlend::One);
    EXPECT_EQ(d->GetRenderState(GfxRenderState::SeparateAlphaBlendEnable), 1u);
}

TEST_F(TextQuads, NoBuffersNoDrawing) {
    FontTestWorld w(0, kRows16);
    if (!w.Ready()) GTEST_SKIP() << w.Why();
    NullDevice n;
    CD3DCacheFont f;
    ASSERT_EQ(f.InitDeviceObjects(n.device), 0);
    EXPECT_EQ(f.DrawText(0, 0, 0xFFFFFFFF, u"A", 0, 0, 16), kFontFail);
    EXPECT_TRUE(n.device->Draws().empty());
}

// ---- world text ---------------------------------------------------------------------

// Looking along +y from 100 units away; side is -x so that up is +z.
STextCamera Camera() {
    STextCamera c;
    c.m_Pos = {0.0f, -100.0f, 0.0f};
    c.m_LookAt = {0.0f, 0.0f, 0.0f};
    c.m_Side = {-1.0f, 0.0f, 0.0f};
    return c;
}

TEST_F(TextQuads, WorldTextIsCentredLineByLine) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    STextCamera cam = Camera();
    const KVector3 anchor{0.0f, 0.0f, 0.0f};
    float wide = 0.0f, narrow = 0.0f;
    font->CalcTextWidth(u"AAAA", wide, 14);
    font->CalcTextWidth(u"AA", narrow, 14);
    const SGlyphInfo* g = font->GetTextureInfo(u'A');
    null->device->ClearCalls();
    ASSERT_EQ(font->Draw3DText(&cam, anchor, 0xFFFFFFFF, KBasicString(u"AA\nAAAA"), 0, 1.0f, 0.0f), 0);
    ASSERT_EQ(font->GetLineOffsets().Count(), 2);
    EXPECT_FLOAT_EQ(font->GetLineOffsets()[0], (wide - narrow) / 2.0f);
    EXPECT_FLOAT_EQ(font->GetLineOffsets()[1], 0.0f);
    ASSERT_EQ(DrawnTriangles(), std::vector<uint32_t>{12});

    const STextWorldVertex* v = World();
    const float d = 100.0f / 150.0f * 0.1f + 0.05f;  // toward the eye: -y
    const float k = 0.1f;
    // The widest line (the second) starts at anchor - side * W * 0.05; x runs along -side.
    const float startX = 0.0f + wide * 0.05f;
    const float tlX = startX - float(g->m_nLeft) * k;
    const float tlZ = -float(16 - g->m_nTop + 1) * k - 1.7f;  // one line (spacing 1 + 16) lower
    const STextWorldVertex& second = v[2 * 6];
    EXPECT_NEAR(second.x, tlX, 1e-4);
    EXPECT_NEAR(second.z, tlZ, 1e-4);
    EXPECT_NEAR(second.y, -d, 1e-5);
    // The narrow first line starts (W - w) / 2 x 0.1 further along the side vector.
    EXPECT_NEAR(v[0].x, tlX - (wide - narrow) / 2.0f * 0.1f, 1e-4);
    // Quad order: TL, TR, BL, BR, BL, TR.
    EXPECT_NEAR(v[1].x - v[0].x, -float(g->m_nWidth) * k, 1e-4);
    EXPECT_NEAR(v[2].z - v[0].z, -float(g->m_nRows) * k, 1e-4);
    EXPECT_FLOAT_EQ(v[0].u, g->m_fTexLeft);
    EXPECT_FLOAT_EQ(v[2].v, g->m_fTexBottom);

    // A space moves the pen by spacing + its advance, like a glyph, and
    // draws nothing.
    const SGlyphInfo* space = font->GetTextureInfo(u' ');
    null->device->ClearCalls();
    ASSERT_EQ(font->Draw3DText(&cam, anchor, 0xFFFFFFFF, KBasicString(u"A A"), 0, 1.0f, 0.0f), 0);
    ASSERT_EQ(DrawnTriangles(), std::vector<uint32_t>{4});
    const STextWorldVertex* w = World();
    const float spacing = float(font->GetSpacing());
    EXPECT_NEAR(w[6].x - w[0].x, -(2.0f * spacing + float(g->m_nAdvance + space->m_nAdvance)) * k, 1e-4);
}

TEST_F(TextQuads, WorldTextLinesAndTheFinalLineFeed) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    STextCamera cam = Camera();
    // One line measured for a text without a line feed.
    ASSERT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFF, KBasicString(u"AB"), 2, 1.0f, 0.0f), 0);
    EXPECT_EQ(font->GetLineOffsets().Count(), 1);
    // A text ending in a line feed reads no offset past the measured lines,
    // also when the list is exactly full.
    std::u16string text;
    for (int i = 0; i < 16; ++i) text += u"A\n";
    EXPECT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFF, KBasicString(text), 0, 1.0f, 0.0f), 0);
    EXPECT_EQ(font->GetLineOffsets().Count(), 16);
    // 64 outlined characters fill the world buffer exactly too.
    null->device->ClearCalls();
    EXPECT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFF, KBasicString(std::u16string(65, u'A')), 2, 1.0f, 0.0f), 0);
    EXPECT_EQ(DrawnTriangles(), (std::vector<uint32_t>{640, 10}));
    // No camera, no text.
    EXPECT_EQ(font->Draw3DText(nullptr, KVector3{}, 0xFFFFFFFF, KBasicString(u"A"), 0, 1.0f, 0.0f), kFontFail);
}

TEST_F(TextQuads, WorldOutlineLayersStepTowardTheEye) {
    Open(0, kRows16);
    if (IsSkipped()) return;
    STextCamera cam = Camera();
    null->device->ClearCalls();
    ASSERT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFF, KBasicString(u"A"), 2, 1.0f, 400.0f), 0);
    const STextWorldVertex* v = World();
    const float d = 100.0f / 150.0f * 0.1f + 0.05f, sep = 2.0f;
    // Layers: shadow (no depth step), then 0.25, 0.5, 0.75 and the text at d x sep toward the eye (-y).
    const float steps[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int q = 0; q < 5; ++q) EXPECT_NEAR(v[q * 6].y, -d * sep * steps[q], 1e-5) << q;
    // Across the screen the layers sit d apart from the text: side x d - up x d
    // (the shadow), -side - up, side + up, -side + up; side is -x, up +z.
    const float across[4][2] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(v[q * 6].x - v[4 * 6].x, across[q][0], 1e-5) << q;
        EXPECT_NEAR(v[q * 6].z - v[4 * 6].z, across[q][1], 1e-5) << q;
    }
}

// Drawn text spans what CalcTextWidth measured at every pixel size, also
// where the truncated font height is 15 (25, 29, 31, 41): the pen steps by
// the measured width at size 16, glyphs keep the base-scaled size, and world
// lines stay (spacing + 16) x 0.1 apart.
TEST_F(TextQuads, DrawnTextStepsByTheMeasuredWidthAtEveryPixelSize) {
    for (int pixelSize : {16, 12, 25, 29, 31, 41}) {
        SCOPED_TRACE(testing::Message() << "P " << pixelSize);
        Open(0, "0\tDejaVuSans.ttf\twqy-microhei.ttc\t1.0\t" + std::to_string(pixelSize) + "\t6\t0\t6\t1.0\n");
        if (IsSkipped()) return;
        const SGlyphInfo* g = font->GetTextureInfo(u'A');
        const float scale = 16.0f / float(pixelSize);
        float one = 0.0f;
        ASSERT_EQ(font->CalcTextWidth(u"A", one, 16), 0);

        null->device->ClearCalls();
        ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0xFFFFFFFF, u"AA", 0, 0, 16), 0);
        const STextScreenVertex* v = Screen();
        EXPECT_NEAR(v[6 + 1].x - v[1].x, one, 1e-4);
        EXPECT_NEAR(v[2].x - v[1].x, float(g->m_nWidth) * scale, 1e-4);  // R - L of the first quad
        EXPECT_NEAR(v[0].y - v[1].y, float(g->m_nRows) * scale, 1e-4);   // B - T

        STextCamera cam = Camera();
        null->device->ClearCalls();
        ASSERT_EQ(font->Draw3DText(&cam, KVector3{}, 0xFFFFFFFF, KBasicString(u"A\nA"), 0, 1.0f, 0.0f), 0);
        const STextWorldVertex* w = World();
        EXPECT_NEAR(w[0].z - w[6].z, 1.7f, 1e-4);
        TearDown();
    }
}

}  // namespace
