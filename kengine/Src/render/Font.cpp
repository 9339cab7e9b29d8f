// CFreeTypeFont: the two FreeType faces every text is rendered from.
#include "render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cstring>
#include <string>

#include "files/EngineManagers.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformPath.h"
#include "PlatformText.h"

CFreeTypeFont* g_pEngineFont = nullptr;

namespace {

// The source the fatal assertions of the faces name, and their lines.
constexpr const char16_t* kSource = u"Src\\Font";
constexpr int kLineInitLibrary = 58;
constexpr int kLineCjkFace = 64;
constexpr int kLineAbcFace = 70;
constexpr int kLineLoadGlyph = 112;
constexpr int kLineGetGlyph = 119;

constexpr const char* kFontFolder = "../EngineResource/Font/";

bool IsHalfWidthKana(char16_t code) { return code >= 0xFF66 && code <= 0xFF9F; }

// Opens one face; the file name comes from a table, so it must name a file
// inside the font folder.
// A face that cannot be opened is named by its game path, in the log and
// at the head of the exception history the player is shown.
FT_Face OpenFace(FT_Library library, const std::string& fileName) {
    const std::u16string name = Platform::Utf8ToUtf16(fileName);
    const std::u16string gamePath = Platform::Utf8ToUtf16(kFontFolder) + name;
    KBasicString why;
    FT_Face face = nullptr;
    if (name.empty() || !Platform::IsSafePathComponent(name)) {
        why.sprintf(u"font file name \"%s\" is not a file name of %s", name.c_str(), Platform::Utf8ToUtf16(kFontFolder).c_str());
    } else {
        const std::filesystem::path path = Platform::ResolveGamePath(std::string(kFontFolder) + fileName);
        const FT_Error error = FT_New_Face(library, path.string().c_str(), 0, &face);
        if (error == 0) return face;
        why.sprintf(u"FreeType cannot open the font file %s (FreeType error %d)", gamePath.c_str(), int32_t(error));
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CFreeTypeFont::Init() %s\n", why);
    AppendExceptionHistory(why.c_str(), nullptr);
    return nullptr;
}

// A face that opened but cannot load a glyph is damaged inside: the line
// names its file, in the log and at the head of the exception history.
void LogUnloadableGlyph(bool cjk, char16_t code, FT_Error error) {
    const SFontInfo* settings = CSystemManager::Exists() ? CSystemManager::Instance()->GetFontInfo() : nullptr;
    const std::u16string gamePath =
        settings ? Platform::Utf8ToUtf16(std::string(kFontFolder) +
                                         (cjk ? settings->m_strCjkFontFile : settings->m_strLatinFontFile))
                 : std::u16string(cjk ? u"of the CJK face" : u"of the Latin face");
    KBasicString why;
    why.sprintf(u"FreeType cannot load character %d from the font file %s (FreeType error %d)", int32_t(code),
                gamePath.c_str(), int32_t(error));
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CFreeTypeFont::RenderGlyph() %s\n", why);
    AppendExceptionHistory(why.c_str(), nullptr);
}

}  // namespace

CFreeTypeFont::~CFreeTypeFont() noexcept(false) {
    K_GUARD_BEGIN
    if (m_pLibrary) Release();
    K_GUARD_END(u"CFreeTypeFont::~CFreeTypeFont")
}

int CFreeTypeFont::Init(int32_t region, float scale, int32_t pixelSize, int32_t baselineOffset,
                        int32_t verticalOffset, float advanceFactor) {
    K_GUARD_BEGIN
    (void)scale;  // glyphs are rendered at the pixel size alone
    const SFontInfo* settings = CSystemManager::Exists() ? CSystemManager::Instance()->GetFontInfo() : nullptr;
    if (!settings) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CFreeTypeFont::Init() no font settings for region %d\n", region);
        return -1;
    }
    // The cell of the glyph cache is one pixel size square and the base
    // scale divides by it: a size of 0 or a huge one cannot be used.
    if (pixelSize < 1 || pixelSize > 255) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CFreeTypeFont::Init() pixel size %d of region %d is out of range\n",
                                            pixelSize, region);
        return -1;
    }
    m_fAdvanceFactor = advanceFactor;
    m_nVerticalOffset = verticalOffset;
    m_nBaselineOffset = baselineOffset;
    m_nPixelSize = pixelSize;
    m_nRegion = region;
    m_nAsciiAdvanceShift = settings->m_nAsciiAdvanceShift;
    if (m_nAsciiAdvanceShift < 0 || m_nAsciiAdvanceShift > 31) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CFreeTypeFont::Init() ASCII advance shift %d is not 0..31, 6 used\n",
                                            m_nAsciiAdvanceShift);
        m_nAsciiAdvanceShift = 6;
    }

    if (m_pLibrary) Release();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) K_FATAL_ASSERT(kSource, kLineInitLibrary, u"FT_Init_FreeType failed");
    m_pLibrary = library;
    m_pCjkFace = OpenFace(library, settings->m_strCjkFontFile);
    if (!m_pCjkFace)
        K_FATAL_ASSERT(kSource, kLineCjkFace, u"FT_New_Face cjk failed (there is probably a problem with your font file)");
    m_pAbcFace = OpenFace(library, settings->m_strLatinFontFile);
    if (!m_pAbcFace)
        K_FATAL_ASSERT(kSource, kLineAbcFace, u"FT_New_Face abc failed (there is probably a problem with your font file)");
    m_nFaceSize = 0;
    return 0;
    K_GUARD_END(u"CFreeTypeFont::Init")
}

int CFreeTypeFont::GetFontInfo(char16_t code, SGlyphInfo& info) {
    K_GUARD_BEGIN
    return RenderGlyph(code, info, m_nPixelSize);
    K_GUARD_END(u"CFreeTypeFont::GetFontInfo")
}

int CFreeTypeFont::GetFontInfoLarge(char16_t code, SGlyphInfo& info) {
    K_GUARD_BEGIN
    return RenderGlyph(code, info, kLargePixelSize);
    K_GUARD_END(u"CFreeTypeFont::GetFontInfo")
}

int CFreeTypeFont::RenderGlyph(char16_t code, SGlyphInfo& info, int32_t pixelSize) {
    if (!m_pCjkFace || !m_pAbcFace) {
        FreeGlyph();
        info.m_nLeft = info.m_nTop = info.m_nWidth = info.m_nRows = 0;
        info.m_nAdvance = info.m_nVertAdvance = 0;
        return 0;
    }
    // Both faces share the size; setting it is skipped when it is already so.
    if (m_nFaceSize != pixelSize) {
        FT_Set_Pixel_Sizes(m_pCjkFace, 0, FT_UInt(pixelSize));
        FT_Set_Pixel_Sizes(m_pAbcFace, 0, FT_UInt(pixelSize));
        m_nFaceSize = pixelSize;
    }
    FT_Face face = FaceOf(code);
    const FT_Error loadError = FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(code)), FT_LOAD_DEFAULT);
    if (loadError != 0) {
        LogUnloadableGlyph(face == m_pCjkFace, code, loadError);
        K_FATAL_ASSERT(kSource, kLineLoadGlyph, u"FT_Load_Glyph failed");
    }

    FreeGlyph();
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) K_FATAL_ASSERT(kSource, kLineGetGlyph, u"FT_Get_Glyph failed");
    // A glyph that does not convert is drawn as an empty one (its advance
    // still counts).
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0 || glyph->format != FT_GLYPH_FORMAT_BITMAP ||
        reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        FT_Done_Glyph(glyph);
        glyph = nullptr;
    }
    m_pGlyph = glyph;

    info.m_nLeft = info.m_nTop = info.m_nWidth = info.m_nRows = 0;
    m_nGlyphSkip = 0;
    if (glyph) {
        const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        info.m_nWidth = int32_t(bitmapGlyph->bitmap.width);
        info.m_nRows = int32_t(bitmapGlyph->bitmap.rows);
        info.m_nLeft = bitmapGlyph->left > 0 ? bitmapGlyph->left : 0;
        info.m_nTop = bitmapGlyph->top;
        if (bitmapGlyph->left < 0) {
            info.m_nWidth += bitmapGlyph->left;
            m_nGlyphSkip = -bitmapGlyph->left;
        }
    }

    // The advance is 26.6 fixed point; the shift is arithmetic on the
    // signed value.
    int32_t shift = 6;
    if (code < kLatinLimit) {
        const bool english = m_nRegion == 3 || m_nRegion == 6 || m_nRegion == 7;
        shift = english ? 6 : m_nAsciiAdvanceShift;
    } else if (IsHalfWidthKana(code)) {
        shift = 7;  // half the width
    }
    info.m_nAdvance = int32_t(face->glyph->advance.x) >> shift;
    info.m_nVertAdvance = int32_t(face->glyph->metrics.vertAdvance) >> 6;
    return 1;
}

void CFreeTypeFont::CopyGlyphToTexture(const SGlyphInfo& info, int32_t cell, int32_t pitch, uint8_t* bits) {
    if (!bits || cell <= 0) {
        FreeGlyph();
        return;
    }
    const uint8_t* source = nullptr;
    int32_t sourcePitch = 0, sourceRows = 0, sourceWidth = 0;
    if (m_pGlyph) {
        const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(m_pGlyph)->bitmap;
        source = bitmap.buffer;
        // Rows are 'pitch' bytes apart (padded by some FreeType builds);
        // a negative pitch means bottom-up rows.
        sourcePitch = bitmap.pitch;
        sourceRows = int32_t(bitmap.rows);
        sourceWidth = int32_t(bitmap.width);
        if (sourcePitch < 0) source += size_t(-sourcePitch) * size_t(sourceRows > 0 ? sourceRows - 1 : 0);
    }
    // What the record says, held to what the bitmap has.
    const int32_t rows = std::min(info.m_nRows, sourceRows);
    const int32_t width = std::min(info.m_nWidth, sourceWidth - m_nGlyphSkip);
    for (int32_t i = 0; i < cell; ++i) {
        uint8_t* row = bits + ptrdiff_t(i) * pitch;
        const uint8_t* sourceRow = source && i < rows ? source + ptrdiff_t(i) * sourcePitch : nullptr;
        for (int32_t j = 0; j < cell; ++j) {
            uint8_t* texel = row + j * 4;
            texel[0] = 255;  // blue
            texel[1] = 255;  // green
            texel[2] = 255;  // red
            texel[3] = sourceRow && j < width ? sourceRow[j + m_nGlyphSkip] : 0;
        }
    }
    FreeGlyph();
}

void CFreeTypeFont::FreeGlyph() {
    if (m_pGlyph) FT_Done_Glyph(m_pGlyph);
    m_pGlyph = nullptr;
    m_nGlyphSkip = 0;
}

void CFreeTypeFont::Release() {
    FreeGlyph();
    if (m_pCjkFace) FT_Done_Face(m_pCjkFace);
    m_pCjkFace = nullptr;
    if (m_pAbcFace) FT_Done_Face(m_pAbcFace);
    m_pAbcFace = nullptr;
    if (m_pLibrary) FT_Done_FreeType(m_pLibrary);
    m_pLibrary = nullptr;
    m_nFaceSize = 0;
}
