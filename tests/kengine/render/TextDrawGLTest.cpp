// Text on the OpenGL device (SDL_VIDEODRIVER=offscreen): a Latin and a CJK
// line, plain, shadowed and outlined, read back. With advance factor 1.0 the
// ink stays inside the boxes the glyph metrics give (widened one pixel for
// shadow and outline) and nowhere else; in the English regions the three
// styles give the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/Font.h"
#include "FontTestSupport.h"
#include "render/KD3DSprite.h"
#include "PlatformText.h"

using namespace Platform;

namespace {

constexpr uint32_t kW = 320, kH = 96;
constexpr uint32_t kBlack = 0xFF000000u;
const char16_t* const kLatin = u"Hgjy AW_q(";
const char16_t* const kCjk = u"\u4E2D\u6587\u5B57 \u4F53\u3042";

struct Box {
    float l, t, r, b;
};

bool Inked(uint32_t p) { return (p & 0x00FFFFFFu) != 0; }

// With FONT_TEST_DUMP set to a folder, the pictures are written there as
// PPM files for a person to look at.
void DumpIfAsked(const std::vector<uint32_t>& px, const std::string& name) {
    const char* folder = std::getenv("FONT_TEST_DUMP");
    if (!folder) return;
    FILE* out = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "P6 %u %u 255\n", kW, kH);
    for (uint32_t p : px) {
        const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

class TextDrawGL : public ::testing::Test {
protected:
    void SetUp() override {
        gl = std::make_unique<GfxGLDeviceHolder>(GfxGLDeviceOptions{kW, kH});
        if (!gl->device) GTEST_SKIP() << gl->why;
    }
    void TearDown() override {
        if (g_pKD3DSprite == sprite.get()) g_pKD3DSprite = nullptr;
        sprite.reset();
        font.reset();
        gl.reset();
        world.reset();
    }
    // A world of the region and a glyph-cache font on the GL device.
    template <class Font>
    Font* Open(int region) {
        world = std::make_unique<FontTestWorld>(region);
        if (!world->Ready()) return nullptr;
        auto* f = new Font();
        font.reset(f);
        EXPECT_EQ(f->InitDeviceObjects(gl->device), 0);
        EXPECT_EQ(f->RestoreDeviceObjects(), 0);
        f->SetTextColorOutline(0xFFFF0000u);
        return f;
    }
    void Clear() { gl->device->Clear(0, nullptr, GfxClear::Target | GfxClear::ZBuffer, kBlack, 1.0f, 0); }

    // Every inked pixel lies in one of the boxes widened by 'grow' pixels to
    // the right and bottom and 'growBack' to the left and top; every box has
    // ink of its own.
    void ExpectInkInBoxes(const std::vector<uint32_t>& px, const std::vector<Box>& boxes, int grow, int growBack) {
        ASSERT_EQ(px.size(), size_t(kW) * kH);
        std::vector<uint8_t> allowed(px.size(), 0);
        for (const Box& bx : boxes) {
            const int x0 = int(std::floor(bx.l)) - growBack, x1 = int(std::ceil(bx.r)) - 1 + grow;
            const int y0 = int(std::floor(bx.t)) - growBack, y1 = int(std::ceil(bx.b)) - 1 + grow;
            int own = 0;
            for (int y = std::max(0, y0); y <= std::min(int(kH) - 1, y1); ++y)
                for (int x = std::max(0, x0); x <= std::min(int(kW) - 1, x1); ++x) {
                    allowed[size_t(y) * kW + x] = 1;
                    own += Inked(px[size_t(y) * kW + x]);
                }
            EXPECT_GT(own, 0) << "a glyph left no ink at " << bx.l << "," << bx.t;
        }
        int stray = 0, ink = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            ink += Inked(px[i]);
            if (Inked(px[i]) && !allowed[i]) {
                if (stray < 5) ADD_FAILURE() << "ink outside the glyph boxes at " << i % kW << "," << i / kW;
                ++stray;
            }
        }
        EXPECT_EQ(stray, 0);
        EXPECT_GT(ink, 100);
    }

    std::unique_ptr<GfxGLDeviceHolder> gl;
    std::unique_ptr<FontTestWorld> world;
    std::unique_ptr<CD3DCacheFontBase> font;
    std::unique_ptr<KD3DSprite> sprite;
};

// The boxes of the cache font's quads, from the same metrics.
std::vector<Box> CacheFontBoxes(CD3DCacheFont& f, int baselineOffset, const char16_t* text, float x, float y,
                                int size) {
    std::vector<Box> boxes;
    const float k = f.GetFontScale() * (float(size) / float(f.GetFontHeight()));
    const int p = f.GetBaseFontSize();
    for (const char16_t* c = text; *c; ++c) {
        const SGlyphInfo* g = f.GetTextureInfo(*c);
        if (*c != u' ') {
            const float l = x + float(g->m_nLeft) * k, t = y + float(p - baselineOffset - g->m_nTop) * k;
            boxes.push_back({l, t, l + float(g->m_nWidth) * k, t + float(g->m_nRows) * k});
        }
        x += float(f.GetSpacing()) + float(g->m_nAdvance) * k;
    }
    return boxes;
}

TEST_F(TextDrawGL, CacheFontInkStaysInTheGlyphBoxes) {
    auto* f = Open<CD3DCacheFont>(0);  // the sample's region 0: 12-pixel glyphs scaled to 16
    if (!f) GTEST_SKIP() << world->Why();
    const int baseline = world->Face()->GetBaselineOffset();
    ASSERT_FLOAT_EQ(world->Face()->GetAdvanceFactor(), 1.0f);
    struct Case {
        int effect, grow, growBack;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        Clear();
        ASSERT_EQ(f->DrawText(8.0f, 8.0f, 0xFFFFFFFFu, kLatin, c.effect, 0, 16), 0);
        ASSERT_EQ(f->DrawText(8.0f, 48.0f, 0xFFFFFFFFu, kCjk, c.effect, 0, 20), 0);
        std::vector<Box> boxes = CacheFontBoxes(*f, baseline, kLatin, 8.0f, 8.0f, 16);
        const std::vector<Box> cjk = CacheFontBoxes(*f, baseline, kCjk, 8.0f, 48.0f, 20);
        boxes.insert(boxes.end(), cjk.begin(), cjk.end());
        const std::vector<uint32_t> px = gl->ReadBack();
        ExpectInkInBoxes(px, boxes, c.grow, c.growBack);
        // The text is white; shadow and outline are the outline colour.
        const bool white = std::any_of(px.begin(), px.end(), [](uint32_t p) {
            return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        });
        const bool red = std::any_of(px.begin(), px.end(), [](uint32_t p) {
            return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
        });
        DumpIfAsked(px, "cache" + std::to_string(c.effect));
        EXPECT_TRUE(white);
        EXPECT_EQ(red, c.effect != 0);
    }
}

TEST_F(TextDrawGL, LatinFontDrawsTheSamePictureInEveryStyle) {
    auto* f = Open<CD3DCacheFontForEng>(3);
    if (!f) GTEST_SKIP() << world->Why();
    sprite = std::make_unique<KD3DSprite>();
    ASSERT_EQ(sprite->Init(gl->device), 0);
    g_pKD3DSprite = sprite.get();

    std::vector<uint32_t> pictures[3];
    for (int effect = 0; effect < 3; ++effect) {
        Clear();
        ASSERT_EQ(f->DrawText(8.0f, 8.0f, 0xFFFFFFFFu, kLatin, effect, 0, 16), 0);
        ASSERT_EQ(f->DrawText(8.0f, 48.0f, 0xFFFFFFFFu, kCjk, effect, 0, 16), 0);
        pictures[effect] = gl->ReadBack();
        DumpIfAsked(pictures[effect], "latin" + std::to_string(effect));
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(pictures[0] == pictures[2]);

    // Glyph by glyph at whole pixels: destination = pen + bearing, one pixel
    // below the 16-pixel line's top less the glyph's top.
    std::vector<Box> boxes;
    for (auto [text, y] : {std::pair{kLatin, 8.0f}, std::pair{kCjk, 48.0f}}) {
        float x = 8.0f;
        for (const char16_t* c = text; *c; ++c) {
            const SGlyphInfo* g = f->GetTextureInfo(*c);
            if (*c != u' ') {
                const float l = x + float(g->m_nLeft), t = y + float(16 - g->m_nTop) + 1.0f;
                boxes.push_back({l, t, l + float(g->m_nWidth), t + float(g->m_nRows)});
                x += float(g->m_nAdvance + f->GetSpacing());
            } else {
                x += float(g->m_nAdvance + f->GetSpacing());
            }
        }
    }
    ExpectInkInBoxes(pictures[0], boxes, 0, 0);
}

// Adjacent glyphs of the sample font never overlap: in a drawn pair the
// second glyph's ink starts to the right of where the first glyph's ink ends
// (each glyph's ink width is taken from a drawing of it alone). Both fonts
// the sample regions use, at the size the loading board's text is drawn.
TEST_F(TextDrawGL, AdjacentGlyphsOfTheSampleFontDoNotOverlap) {
    // The first and last column with ink brighter than a faint edge.
    struct Columns {
        int first = -1, last = -1;
    };
    auto inkColumns = [](const std::vector<uint32_t>& px) {
        Columns c;
        for (int x = 0; x < int(kW); ++x)
            for (int y = 0; y < int(kH); ++y)
                if ((px[size_t(y) * kW + x] & 0xFF) > 96) {
                    if (c.first < 0) c.first = x;
                    c.last = x;
                    break;
                }
        return c;
    };
    const char16_t* const kPairs[] = {u"Lo", u"oa", u"ad", u"di", u"in", u"ng", u"HH", u"nn", u"oo"};
    for (int region : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "region " << region);
        CD3DCacheFontBase* f = region == 3 ? static_cast<CD3DCacheFontBase*>(Open<CD3DCacheFontForEng>(region))
                                           : static_cast<CD3DCacheFontBase*>(Open<CD3DCacheFont>(region));
        if (!f) GTEST_SKIP() << world->Why();
        if (region == 3) {
            sprite = std::make_unique<KD3DSprite>();
            ASSERT_EQ(sprite->Init(gl->device), 0);
            g_pKD3DSprite = sprite.get();
        }
        auto draw = [&](const std::u16string& text) {
            Clear();
            EXPECT_EQ(f->DrawText(8.0f, 8.0f, 0xFFFFFFFFu, text.c_str(), 0, 0, 16), 0);
            return inkColumns(gl->ReadBack());
        };
        for (const char16_t* pair : kPairs) {
            SCOPED_TRACE(Platform::Utf16ToUtf8(pair));
            const Columns first = draw(std::u16string(1, pair[0]));
            const Columns second = draw(std::u16string(1, pair[1]));
            const Columns both = draw(pair);
            ASSERT_GE(first.first, 0);
            ASSERT_GE(second.first, 0);
            ASSERT_EQ(both.first, first.first);
            const int secondStarts = both.last - (second.last - second.first);
            EXPECT_GT(secondStarts, first.last) << "the second glyph's ink begins inside the first's";
        }
        if (g_pKD3DSprite == sprite.get()) g_pKD3DSprite = nullptr;
        sprite.reset();
        font.reset();
    }
}

}  // namespace
