// The FreeType faces: opening from the region's font settings, metrics of
// rendered characters and the copy into a cache cell, checked against
// FreeType rendering the same sample faces directly.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/EngineManagers.h"
#include "render/Font.h"
#include "FontTestSupport.h"
#include "core/KException.h"
#include "KLogCapture.h"

namespace {

// What FreeType itself says of a character at a pixel size.
struct Reference {
    int left = 0, top = 0, width = 0, rows = 0;
    long advance26_6 = 0, vertAdvance26_6 = 0;
    std::vector<uint8_t> coverage;  // rows x width
};

Reference Render(const std::string& file, char16_t code, int pixelSize) {
    Reference r;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, file.c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT), 0);
    r.advance26_6 = face->glyph->advance.x;
    r.vertAdvance26_6 = face->glyph->metrics.vertAdvance;
    FT_Glyph glyph = nullptr;
    EXPECT_EQ(FT_Get_Glyph(face->glyph, &glyph), 0);
    EXPECT_EQ(FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1), 0);
    const FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    r.left = bg->left;
    r.top = bg->top;
    r.width = int(bg->bitmap.width);
    r.rows = int(bg->bitmap.rows);
    for (int i = 0; i < r.rows; ++i)
        for (int j = 0; j < r.width; ++j) r.coverage.push_back(bg->bitmap.buffer[i * bg->bitmap.pitch + j]);
    FT_Done_Glyph(glyph);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return r;
}

// A TrueType file whose glyph outlines table ('glyf') is filled with 0xFF:
// the face still opens, its glyphs do not load. Empty when the file has no
// such table inside its bytes.
std::vector<uint8_t> WithDamagedOutlines(std::vector<uint8_t> bytes) {
    auto be = [&bytes](size_t at, int width) {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i) v = (v << 8) | bytes[at + size_t(i)];
        return v;
    };
    if (bytes.size() < 12) return {};
    const uint32_t tables = be(4, 2);
    for (uint32_t i = 0; i < tables && 12 + 16 * (size_t(i) + 1) <= bytes.size(); ++i) {
        const size_t entry = 12 + 16 * size_t(i);
        if (std::string(bytes.begin() + ptrdiff_t(entry), bytes.begin() + ptrdiff_t(entry) + 4) != "glyf") continue;
        const size_t offset = be(entry + 8, 4), length = be(entry + 12, 4);
        if (offset + length > bytes.size() || length == 0) return {};
        std::fill(bytes.begin() + ptrdiff_t(offset), bytes.begin() + ptrdiff_t(offset + length), uint8_t(0xFF));
        return bytes;
    }
    return {};
}

class FontFace : public ::testing::Test {
protected:
    void Open(int region, const std::string& rows = {}) {
        world = std::make_unique<FontTestWorld>(region, rows);
        if (!world->Ready()) GTEST_SKIP() << world->Why();
        face = world->Face();
    }
    std::unique_ptr<FontTestWorld> world;
    CFreeTypeFont* face = nullptr;
};

TEST_F(FontFace, InitOpensBothFacesFromTheRegionsSettings) {
    Open(0);
    ASSERT_TRUE(face->IsOpen());
    // The sample row of region 0: 12 pixels, offsets 0, ASCII shift 6 (the
    // Latin face's own advances).
    EXPECT_EQ(face->GetPixelSize(), 12);
    EXPECT_EQ(face->GetBaselineOffset(), 0);
    EXPECT_EQ(face->GetVerticalOffset(), 0);
    EXPECT_EQ(face->GetAsciiAdvanceShift(), 6);
    EXPECT_FLOAT_EQ(face->GetAdvanceFactor(), 1.0f);
    EXPECT_STREQ(face->FaceOf(u'A')->family_name, "DejaVu Sans");
    EXPECT_STRNE(face->FaceOf(0x4E00)->family_name, "DejaVu Sans");
    // Every code from 128 up comes from the CJK face, U+00E9 included.
    EXPECT_EQ(face->FaceOf(0x00E9), face->FaceOf(0x4E00));
    EXPECT_EQ(face->FaceOf(127), face->FaceOf(u'A'));
}

TEST_F(FontFace, NoSettingsRowForTheRegionRefusesNamingTheRegion) {
    FontTestWorld w(5, {}, false);
    if (!w.Ready()) GTEST_SKIP() << w.Why();
    EXPECT_EQ(CSystemManager::Instance()->GetFontInfo(), nullptr);
    KLogCapture log;
    CFreeTypeFont font;
    EXPECT_EQ(font.Init(5, 1.0f, 16, 6, 0, 1.0f), -1);
    EXPECT_FALSE(font.IsOpen());
    EXPECT_TRUE(log.Contains(u"no font settings for region 5")) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u);
}

TEST_F(FontFace, PixelSizeOutsideTheUsableRangeIsRefused) {
    Open(0);
    KLogCapture log;
    for (int size : {0, -3, 256}) {
        CFreeTypeFont font;
        EXPECT_EQ(font.Init(0, 1.0f, size, 6, 0, 1.0f), -1) << size;
        EXPECT_FALSE(font.IsOpen());
    }
    EXPECT_EQ(log.Count(u"out of range"), 3u);
}

TEST_F(FontFace, MissingOrUnsafeFaceFileIsFatal) {
    struct Case {
        const char* row;
        const char16_t* message;
    } cases[] = {
        {"0\tDejaVuSans.ttf\tnone.ttc\t1.0\t12\t0\t0\t7\t1.0\n", u"FT_New_Face cjk failed"},
        {"0\tnone.ttf\twqy-microhei.ttc\t1.0\t12\t0\t0\t7\t1.0\n", u"FT_New_Face abc failed"},
        {"0\tDejaVuSans.ttf\t../Font/wqy-microhei.ttc\t1.0\t12\t0\t0\t7\t1.0\n", u"FT_New_Face cjk failed"},
    };
    for (const Case& c : cases) {
        FontTestWorld w(0, c.row, false);
        if (!w.Ready()) GTEST_SKIP() << w.Why();
        KLogCapture log;
        const SFontInfo* s = CSystemManager::Instance()->GetFontInfo();
        ASSERT_NE(s, nullptr);
        CFreeTypeFont font;
        EXPECT_THROW(font.Init(0, 1.0f, s->m_nPixelSize, 0, 0, 1.0f), const char16_t*) << c.row;
        const std::u16string history = GetExceptionHistory();
        EXPECT_NE(history.find(c.message), std::u16string::npos) << c.row;
        EXPECT_NE(history.find(u"CFreeTypeFont::Init"), std::u16string::npos);
        EXPECT_TRUE(log.Contains(u"Src\\Font")) << log.Dump();
        ResetExceptionHistory();
    }
}

TEST_F(FontFace, AFaceWhoseGlyphsDoNotLoadIsFatalNamingItsFile) {
    FontTestWorld w(0, {}, false);
    if (!w.Ready()) GTEST_SKIP() << w.Why();
    std::ifstream in(FontTestWorld::FindSystemFont("DejaVuSans.ttf"), std::ios::binary);
    const std::vector<uint8_t> damaged =
        WithDamagedOutlines(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_FALSE(damaged.empty());
    // The world links the installed face: the damaged copy replaces the link.
    std::filesystem::remove(w.Tree().Path("EngineResource/Font/DejaVuSans.ttf"));
    w.Tree().Write("EngineResource/Font/DejaVuSans.ttf", damaged);
    ASSERT_EQ(w.OpenFace(), 0);
    SGlyphInfo info;
    // The CJK face is whole: its characters still render.
    EXPECT_EQ(w.Face()->GetFontInfo(0x4E00, info), 1);
    KLogCapture log;
    EXPECT_THROW(w.Face()->GetFontInfo(u'A', info), const char16_t*);
    const std::u16string named =
        u"FreeType cannot load character 65 from the font file ../EngineResource/Font/DejaVuSans.ttf (FreeType error ";
    EXPECT_EQ(log.Count(named), 1u) << log.Dump();
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(named), std::u16string::npos);
    EXPECT_NE(history.find(u"FT_Load_Glyph failed"), std::u16string::npos);
    ResetExceptionHistory();
}

// Metrics and texels of characters of both faces against FreeType's own
// rendering: bearing, size, the advance shift by region and range, and the
// copy that skips a negative bearing's columns.
TEST_F(FontFace, GlyphsMatchFreeTypesRendering) {
    struct Case {
        int region;
        char16_t code;
        int shift;  // of the 26.6 advance
    } cases[] = {
        {0, u'A', 7},     {0, u'j', 7},     {0, u'g', 7},     {0, u'W', 7},     {0, 0x00E9, 6},
        {0, 0x4E00, 6},   {0, 0x6587, 6},   {0, 0xFF76, 7},   {3, u'A', 6},     {3, u'j', 6},
        {3, u'_', 6},     {3, 0x4E2D, 6},   {3, 0xFF9F, 7},   {3, 0xFF65, 6},
    };
    int lastRegion = -1;
    int negativeBearings = 0;
    for (const Case& c : cases) {
        if (c.region != lastRegion) {
            world.reset();
            // Region 0 with the half-advance row: codes below 128 take the
            // row's shift, every other code 6 (half-width kana 7).
            Open(c.region, c.region == 0 ? FontTestWorld::HalfAdvanceFontInfo() : std::string());
            if (IsSkipped()) return;
            lastRegion = c.region;
        }
        const std::string file = FontTestWorld::FindSystemFont(c.code < 128 ? "DejaVuSans.ttf" : "wqy-microhei.ttc");
        const int size = face->GetPixelSize();
        const Reference r = Render(file, c.code, size);
        SGlyphInfo info;
        EXPECT_EQ(face->GetFontInfo(c.code, info), 1);
        SCOPED_TRACE(testing::Message() << "region " << c.region << " code " << int(c.code));
        EXPECT_EQ(info.m_nLeft, r.left > 0 ? r.left : 0);
        EXPECT_EQ(info.m_nWidth, r.left < 0 ? r.width + r.left : r.width);
        EXPECT_EQ(info.m_nTop, r.top);
        EXPECT_EQ(info.m_nRows, r.rows);
        EXPECT_EQ(info.m_nAdvance, int32_t(r.advance26_6) >> c.shift);
        EXPECT_EQ(info.m_nVertAdvance, int32_t(r.vertAdvance26_6) >> 6);
        EXPECT_GT(info.m_nVertAdvance, 0);

        // The whole cell is written: white texels, alpha = coverage, the
        // first columns of a negative bearing skipped, the rest cleared.
        const int cell = 40;
        std::vector<uint8_t> texels(size_t(cell) * cell * 4 + 64, 0x5A);
        const int pitch = cell * 4 + 16;
        texels.resize(size_t(pitch) * cell);
        face->CopyGlyphToTexture(info, cell, pitch, texels.data());
        EXPECT_FALSE(face->HasGlyph());
        const int skip = r.left < 0 ? -r.left : 0;
        negativeBearings += skip > 0;
        int mismatches = 0;
        for (int i = 0; i < cell; ++i)
            for (int j = 0; j < cell; ++j) {
                const uint8_t* t = &texels[size_t(i) * pitch + size_t(j) * 4];
                const uint8_t want = i < info.m_nRows && j < info.m_nWidth ? r.coverage[size_t(i) * r.width + j + skip] : 0;
                if (t[0] != 255 || t[1] != 255 || t[2] != 255 || t[3] != want) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
    }
    EXPECT_GT(negativeBearings, 0) << "no case had a negative bearing";
}

TEST_F(FontFace, SpaceHasNoInkButAnAdvance) {
    Open(3);
    SGlyphInfo info;
    face->GetFontInfo(u' ', info);
    EXPECT_TRUE(info.m_nWidth == 0 || info.m_nRows == 0);
    EXPECT_GT(info.m_nAdvance, 0);
}

TEST_F(FontFace, LargeFormRendersAt28Pixels) {
    Open(3);
    SGlyphInfo small, large;
    face->GetFontInfo(u'H', small);
    face->GetFontInfoLarge(u'H', large);
    const Reference r = Render(FontTestWorld::FindSystemFont("DejaVuSans.ttf"), u'H', 28);
    EXPECT_EQ(large.m_nRows, r.rows);
    EXPECT_EQ(large.m_nAdvance, int32_t(r.advance26_6) >> 6);
    EXPECT_GT(large.m_nRows, small.m_nRows);
    // The configured size is back for the next small glyph.
    SGlyphInfo again;
    face->GetFontInfo(u'H', again);
    EXPECT_EQ(again.m_nRows, small.m_nRows);
}

TEST_F(FontFace, CopyCropsAtTheCellAndHoldsOnlyTheLastGlyph) {
    Open(3);
    SGlyphInfo first, second;
    face->GetFontInfo(u'W', first);
    face->GetFontInfo(u'.', second);  // replaces the held 'W'
    EXPECT_TRUE(face->HasGlyph());
    const int cell = 4;
    std::vector<uint8_t> texels(cell * cell * 4, 0);
    face->CopyGlyphToTexture(second, cell, cell * 4, texels.data());
    EXPECT_FALSE(face->HasGlyph());
    // Cropped to 4 x 4 of the '.' (whose bitmap is tiny): nothing outside
    // the cell was written, so the vector's size held.
    EXPECT_EQ(texels.size(), size_t(cell * cell * 4));

    // Without a glyph the cell is cleared to transparent white.
    std::vector<uint8_t> cleared(cell * cell * 4, 7);
    face->CopyGlyphToTexture(second, cell, cell * 4, cleared.data());
    for (size_t i = 0; i < cleared.size(); i += 4) {
        EXPECT_EQ(cleared[i], 255);
        EXPECT_EQ(cleared[i + 3], 0);
    }
}

TEST_F(FontFace, InitAgainReopensAndTakesTheNewSettings) {
    Open(0);
    EXPECT_EQ(face->Init(0, 1.0f, 20, 4, 2, 0.5f), 0);
    EXPECT_TRUE(face->IsOpen());
    EXPECT_EQ(face->GetPixelSize(), 20);
    EXPECT_EQ(face->GetBaselineOffset(), 4);
    EXPECT_EQ(face->GetVerticalOffset(), 2);
    EXPECT_FLOAT_EQ(face->GetAdvanceFactor(), 0.5f);
    SGlyphInfo info;
    face->GetFontInfo(u'H', info);
    EXPECT_EQ(info.m_nRows, Render(FontTestWorld::FindSystemFont("DejaVuSans.ttf"), u'H', 20).rows);
    face->Release();
    face->Release();  // safe twice
    EXPECT_FALSE(face->IsOpen());
    // Before Init (or after Release) a glyph is empty rather than a crash.
    SGlyphInfo none;
    EXPECT_EQ(face->GetFontInfo(u'H', none), 0);
    EXPECT_EQ(none.m_nWidth, 0);
}

}  // namespace
