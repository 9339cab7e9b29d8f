#pragma once
// Fonts: the FreeType faces behind every text of the program, and the
// glyph-cache fonts through which the renderer draws and measures text.
//
//   CFreeTypeFont        the one rasteriser: a Latin face for codes below 128
//                        and a CJK face for every other code, opened from
//                        "../EngineResource/Font/" with the names of the
//                        region's font settings (CSystemManager).
//   CD3DCacheFontBase    the interface the renderer's text front forwards to,
//                        and what both fonts share: the device objects of
//                        text drawing, their release, the draw set-up and
//                        the caching of a glyph into a texture.
//   CD3DCacheFont        the font of every region but the English ones: one
//                        cache texture holding a ring of P x P cells, the
//                        per-character advance tables, screen and world text
//                        with shadow and outline.
//   CD3DCacheFontForEng  the font of the English regions (3, 6, 7): a small
//                        cache for screen text drawn glyph by glyph through
//                        the sprite, and a large (28-pixel) cache for world
//                        text; no shadow, no outline.
//
// The renderer creates one glyph-cache font in BuildResource and deletes it
// in ReleaseResource, so every device starts with an empty cache.
//
// Sources: Font.cpp (faces), FontCache.cpp (cache, device objects,
// measurement), FontDraw.cpp (screen and world text), FontForEng.cpp (the
// Latin font).
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KMath.h"
#include "core/KVector.h"

namespace Platform {
class GfxDevice;
class GfxTexture;
class GfxVertexBuffer;
class GfxStateBlock;
}  // namespace Platform

// FreeType's own records, kept opaque here.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_GlyphRec_;

// ---- faces -------------------------------------------------------------------------

// One rendered character. The first six values come from the face; the
// glyph-cache fonts fill the code, the cell and the texture coordinates.
struct SGlyphInfo {
    int32_t m_nLeft = 0;         // bearing in pixels; 0 when the face reports a negative one
    int32_t m_nTop = 0;          // from the baseline up to the top row of the bitmap
    int32_t m_nWidth = 0;        // bitmap width, narrowed by a negative bearing
    int32_t m_nRows = 0;         // bitmap height
    int32_t m_nAdvance = 0;      // horizontal advance in pixels
    int32_t m_nVertAdvance = 0;  // vertical advance in pixels
    int32_t m_nCode = 0;         // UTF-16 unit
    int32_t m_nCellKey = 0;      // cell y x 65536 + cell x, in texels
    float m_fTexLeft = 0.0f, m_fTexTop = 0.0f, m_fTexRight = 0.0f, m_fTexBottom = 0.0f;
};

class CFreeTypeFont {
public:
    // Glyphs of world text in the English regions are rendered this large.
    static constexpr int32_t kLargePixelSize = 28;
    // Codes below this come from the Latin face.
    static constexpr int32_t kLatinLimit = 128;

    CFreeTypeFont() = default;
    ~CFreeTypeFont() noexcept(false);
    CFreeTypeFont(const CFreeTypeFont&) = delete;
    CFreeTypeFont& operator=(const CFreeTypeFont&) = delete;

    // Opens both faces at the pixel size; the file names and the ASCII
    // advance shift come from CSystemManager's settings of the region.
    // 0 on success. -1, logged and nothing changed, when there are no
    // settings for the region or the pixel size is outside 1..255. A face
    // that cannot be opened is fatal ("FT_New_Face cjk failed ...").
    int Init(int32_t region, float scale, int32_t pixelSize, int32_t baselineOffset, int32_t verticalOffset,
             float advanceFactor);
    // Renders a character at the configured pixel size (the large form at
    // 28) and fills the face's part of info; the bitmap stays the current
    // glyph until CopyGlyphToTexture. 1; 0 (an empty glyph) before Init.
    int GetFontInfo(char16_t code, SGlyphInfo& info);
    int GetFontInfoLarge(char16_t code, SGlyphInfo& info);
    // Writes the current glyph into a cell x cell square of A8R8G8B8 texels
    // (white, alpha = coverage; the rest of the cell transparent) and frees
    // the glyph. Without a current glyph the cell is cleared.
    void CopyGlyphToTexture(const SGlyphInfo& info, int32_t cell, int32_t pitch, uint8_t* bits);
    // Frees the glyph, both faces and the library; safe on a half-open font.
    void Release();

    bool IsOpen() const { return m_pLibrary != nullptr; }
    bool HasGlyph() const { return m_pGlyph != nullptr; }
    int32_t GetPixelSize() const { return m_nPixelSize; }
    int32_t GetBaselineOffset() const { return m_nBaselineOffset; }
    int32_t GetVerticalOffset() const { return m_nVerticalOffset; }
    float GetAdvanceFactor() const { return m_fAdvanceFactor; }
    int32_t GetRegion() const { return m_nRegion; }
    int32_t GetAsciiAdvanceShift() const { return m_nAsciiAdvanceShift; }

    // The face a code is rendered from (for tests and tools).
    FT_FaceRec_* FaceOf(char16_t code) const { return code < kLatinLimit ? m_pAbcFace : m_pCjkFace; }

private:
    int RenderGlyph(char16_t code, SGlyphInfo& info, int32_t pixelSize);
    void FreeGlyph();

    FT_LibraryRec_* m_pLibrary = nullptr;
    FT_FaceRec_* m_pCjkFace = nullptr;
    FT_FaceRec_* m_pAbcFace = nullptr;
    FT_GlyphRec_* m_pGlyph = nullptr;  // the bitmap glyph of the last GetFontInfo
    int32_t m_nGlyphSkip = 0;          // columns of the bitmap left of the origin
    int32_t m_nVerticalOffset = 0;
    int32_t m_nBaselineOffset = 6;
    int32_t m_nPixelSize = 12;
    float m_fAdvanceFactor = 1.0f;
    int32_t m_nRegion = 0;
    int32_t m_nAsciiAdvanceShift = 6;
    int32_t m_nFaceSize = 0;  // pixel size the faces are set to (0: not yet)
};

// The engine's face object (KEngine's m_pFont): the glyph-cache fonts
// render through it. Null while there is none; the fonts then cache empty
// glyphs and draw nothing.
extern CFreeTypeFont* g_pEngineFont;

// ---- what world text reads of the camera ----------------------------------------

// The camera of world text: eye position, look-at point and side (right)
// vector. The renderer's front hands the camera over as an opaque pointer;
// the reader below turns it into these vectors. A viewport's reader also
// gives the viewport's own up vector (GetUp, recomputed) and view direction
// (GetDir) and sets m_bHasAxes; for a bare camera the font derives them from
// the three vectors the same way.
struct STextCamera {
    KVector3 m_Pos;
    KVector3 m_LookAt;
    KVector3 m_Side;
    KVector3 m_Up;
    KVector3 m_Dir;
    bool m_bHasAxes = false;
};
// Fills out from the camera pointer; false when it cannot. The default
// reader takes the pointer as an STextCamera; the viewport installs its own.
using FTextCameraReader = bool (*)(const void* camera, STextCamera* out);
void SetTextCameraReader(FTextCameraReader reader);
bool ReadTextCamera(const void* camera, STextCamera* out);

// ---- text vertices ------------------------------------------------------------------

struct STextScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(STextScreenVertex) == 28, "a screen text vertex is 28 bytes");

struct STextWorldVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(STextWorldVertex) == 24, "a world text vertex is 24 bytes");

// Text effects (the layouts' "FontType").
enum ETextEffect : int32_t { eTextEffect_None = 0, eTextEffect_Shadow = 1, eTextEffect_Outline = 2 };

// Results of the font operations (HRESULT values).
constexpr int kFontOk = 0;
constexpr int kFontFail = int(0x80004005u);  // E_FAIL

// ---- the glyph-cache font interface ---------------------------------------------

struct SGlyphCache;

// What both glyph-cache fonts share: the device, the text vertex buffers and
// state blocks, the outline colour, the advance tables and the draw set-up.
class CD3DCacheFontBase {
public:
    // The character whose metrics stand for every code from 128 up.
    static constexpr char16_t kReferenceChar = 0x4E00;

    explicit CD3DCacheFontBase(uint32_t textureSide) : m_dwTexWidth(textureSide), m_dwTexHeight(textureSide) {}
    virtual ~CD3DCacheFontBase() = default;
    CD3DCacheFontBase(const CD3DCacheFontBase&) = delete;
    CD3DCacheFontBase& operator=(const CD3DCacheFontBase&) = delete;

    // The shadow and outline colour (A8R8G8B8).
    void SetTextColorOutline(uint32_t color) { m_dwOutlineColor = color; }
    uint32_t* GetTextColorOutline() { return &m_dwOutlineColor; }
    // Negative on failure (the renderer then drops the font).
    virtual int InitDeviceObjects(Platform::GfxDevice* device) = 0;
    virtual int RestoreDeviceObjects() = 0;
    virtual int GetFontHeight() = 0;
    virtual int RefreshFontInfo() { return 0; }
    virtual void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                                      int32_t size) = 0;
    virtual int GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) = 0;
    virtual int Draw3DText(void* camera, const KVector3& position, uint32_t color, const KBasicString& text,
                           int32_t effect, float scale, float separation) = 0;
    virtual int DrawText(float x, float y, uint32_t color, const char16_t* text, int32_t effect, int32_t blend,
                         int32_t size) = 0;
    virtual int CalcTextWidth(const char16_t* text, float& width, int32_t size) = 0;
    virtual int GetBaseFontSize() { return 1; }
    virtual float GetFontScale() { return 1.0f; }
    // The cached record of a character (of the screen text's cache), rendered
    // into the cache first when it is not there.
    virtual SGlyphInfo* GetTextureInfo(char16_t code) = 0;

    // ---- for the renderer's tools and the tests ----
    Platform::GfxDevice* GetDevice() const { return m_pDevice; }
    uint32_t GetTextureWidth() const { return m_dwTexWidth; }
    uint32_t GetTextureHeight() const { return m_dwTexHeight; }
    float GetAdvance(int32_t index) const { return m_fAdvance[index & 127]; }
    float GetVertAdvance(int32_t index) const { return m_fVertAdvance[index & 127]; }
    // Per-line offsets of the last world text.
    const KVector<float>& GetLineOffsets() const { return m_vecLineOffset; }

protected:
    // Takes the device and makes the cache textures (A8R8G8B8) at the side
    // the device allows for 'wanted'. A texture that cannot be made stays
    // null and its result is returned; kFontOk otherwise.
    int CreateCacheTextures(Platform::GfxDevice* device, uint32_t wanted,
                            std::initializer_list<Platform::GfxTexture**> textures);
    // Caches codes 0..127 and the reference character and fills the advance
    // tables from them, times 'scale'; code 0 takes the reference's.
    void FillAdvanceTables(float scale);
    // Creates the text vertex buffers and records the three state blocks
    // (stage 0 bound to 'texture' when not null, filtered by 'filter').
    // Without all of them nothing is drawn; the font still counts as made.
    void RestoreTextObjects(Platform::GfxTexture* texture, uint32_t filter);
    // Releases the vertex buffers and the state blocks.
    void ReleaseTextObjects();
    // Releases the text objects, then the font's own textures (in the order
    // given), and forgets the device.
    void ReleaseDeviceObjectsWith(std::initializer_list<Platform::GfxTexture**> textures);
    bool CanDrawScreenText() const { return m_pDevice && m_pScreenVB && m_pSavedStateBlock && m_pScreenStateBlock; }
    bool CanDrawWorldText() const { return m_pDevice && m_pWorldVB && m_pSavedStateBlock && m_pWorldStateBlock; }
    // Saves the device's states and sets those of screen text; EndScreenText
    // puts them back.
    void BeginScreenText(int32_t blend);
    void EndScreenText(int32_t blend);
    // Saves the device's states and sets those of world text: the world
    // block, 'filter' on stage 0 when not 0, the vertex format and stream and
    // the identity world transform. EndText puts the states back.
    void BeginWorldText(uint32_t filter);
    void EndText();
    // The cached record of a character, else the character rendered by the
    // engine's face (its large glyphs when 'large') into the next cell of
    // 'cache' on 'texture'.
    SGlyphInfo* CacheGlyph(SGlyphCache& cache, Platform::GfxTexture* texture, char16_t code, int32_t side,
                           bool large);

    Platform::GfxDevice* m_pDevice = nullptr;
    Platform::GfxVertexBuffer* m_pScreenVB = nullptr;
    Platform::GfxVertexBuffer* m_pWorldVB = nullptr;
    Platform::GfxStateBlock* m_pSavedStateBlock = nullptr;
    Platform::GfxStateBlock* m_pScreenStateBlock = nullptr;
    Platform::GfxStateBlock* m_pWorldStateBlock = nullptr;
    uint32_t m_dwTexWidth;
    uint32_t m_dwTexHeight;
    float m_fTextureRatio = 1.0f;
    int32_t m_nFontHeight = 16;
    uint32_t m_dwOutlineColor = 0xFF000000u;
    float m_fAdvance[128] = {};
    float m_fVertAdvance[128] = {};
    KVector<float> m_vecLineOffset;
};

// The cache of one texture: a ring of square cells filled left to right and
// top to bottom; once it has wrapped, a new glyph takes the cell of the
// oldest one, which is forgotten. The character map owns the records.
struct SGlyphCache {
    using CharMap = KHashMap<int32_t, std::unique_ptr<SGlyphInfo>>;
    using CellMap = KHashMap<int32_t, SGlyphInfo*>;

    CharMap m_CharMap;
    CellMap m_CellMap;
    int32_t m_nCursorX = 0;
    int32_t m_nCursorY = 0;

    // Frees every record and empties both maps; the cursor goes home.
    void Clear();
    SGlyphInfo* Find(int32_t code);
    // Places a rendered record (the cache takes it): empty glyphs (width or rows below 1) and
    // glyphs with no room go into the character map only. Otherwise the
    // next cell of the ring is taken, the glyph there evicted, and the
    // record gets its code, cell key and texture coordinates. Returns the
    // cell's position through x and y, or false when no cell was taken.
    bool Place(SGlyphInfo* info, int32_t code, int32_t side, uint32_t texWidth, uint32_t texHeight, int32_t* x,
               int32_t* y);
    // The key of the cell the next inked glyph will take.
    int32_t NextCellKey(int32_t side, uint32_t texWidth, uint32_t texHeight) const;
};

class CD3DCacheFont : public CD3DCacheFontBase {
public:
    static constexpr uint32_t kTextureSize = 1024;
    static constexpr uint32_t kBufferVertices = 1920;  // 640 triangles
    static constexpr uint32_t kBufferTriangles = kBufferVertices / 3;

    CD3DCacheFont();
    ~CD3DCacheFont() override;

    int InitDeviceObjects(Platform::GfxDevice* device) override;
    int RestoreDeviceObjects() override;
    int GetFontHeight() override { return m_nFontHeight; }
    int RefreshFontInfo() override;
    void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                              int32_t size) override;
    int GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) override;
    int Draw3DText(void* camera, const KVector3& position, uint32_t color, const KBasicString& text, int32_t effect,
                   float scale, float separation) override;
    int DrawText(float x, float y, uint32_t color, const char16_t* text, int32_t effect, int32_t blend,
                 int32_t size) override;
    int CalcTextWidth(const char16_t* text, float& width, int32_t size) override;
    // The display columns of a text: 2 for U+4E00-U+9FA3, U+FF01-U+FF5E
    // and U+3001-U+301E (and, in region 2, U+3040-U+30FF and
    // U+31F0-U+31FF), 1 for any other character; null counts 0. The HUD's
    // column budgets use it.
    static int32_t CalcTextWidth(const char16_t* text);
    int GetBaseFontSize() override { return m_nPixelSize; }
    float GetFontScale() override { return m_fBaseScale; }

    // Releases everything device-bound; 0.
    int ReleaseDeviceObjects();
    SGlyphInfo* GetTextureInfo(char16_t code) override;

    // The width of one character at a requested size, spacing excluded.
    float CharWidth(char16_t code, int32_t size) const;
    // H, the height that requested sizes are measured against: P x 16 / P in
    // single precision (16 also where the truncated font height is 15).
    // Measuring and drawing both use it, so drawn text spans what was measured.
    float BaseHeight() const { return float(m_nPixelSize) * m_fBaseScale; }

    // ---- for the renderer's tools and the tests ----
    Platform::GfxTexture* GetCacheTexture() const { return m_pTexture; }
    const SGlyphCache& GetCache() const { return m_Cache; }
    uint32_t GetSpacing() const { return m_dwSpacing; }

protected:
    // The shadow colour: the outline colour's red, green and blue with the
    // text colour's alpha.
    uint32_t ShadowColor(uint32_t color) const { return (m_dwOutlineColor & 0x00FFFFFFu) | (color & 0xFF000000u); }

    Platform::GfxTexture* m_pTexture = nullptr;
    uint32_t m_dwSpacing = 1;
    SGlyphCache m_Cache;
    int32_t m_nVerticalOffset = 0;
    int32_t m_nBaselineOffset = 6;
    int32_t m_nPixelSize = 16;
    float m_fBaseScale = 1.0f;
    float m_fAdvanceFactor = 1.0f;
};

// The font of the English regions.
class CD3DCacheFontForEng : public CD3DCacheFontBase {
public:
    static constexpr uint32_t kTextureSize = 512;
    static constexpr int32_t kSmallCell = 16;
    static constexpr int32_t kLargeCell = CFreeTypeFont::kLargePixelSize;

    CD3DCacheFontForEng();
    ~CD3DCacheFontForEng() override;

    int InitDeviceObjects(Platform::GfxDevice* device) override;
    int RestoreDeviceObjects() override;
    int GetFontHeight() override { return 16; }
    void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                              int32_t size) override;
    int GetFirstTextInWidth(int32_t width, const char16_t* text, KBasicString& out, int32_t size) override;
    int Draw3DText(void* camera, const KVector3& position, uint32_t color, const KBasicString& text, int32_t effect,
                   float scale, float separation) override;
    int DrawText(float x, float y, uint32_t color, const char16_t* text, int32_t effect, int32_t blend,
                 int32_t size) override;
    int CalcTextWidth(const char16_t* text, float& width, int32_t size) override;

    int ReleaseDeviceObjects();
    // The small (screen) and large (world) cached records of a character.
    SGlyphInfo* GetTextureInfo(char16_t code) override;
    SGlyphInfo* GetTextureInfoLarge(char16_t code);

    // Width of one character at a requested size, spacing excluded; the
    // half-width katakana rule applies only where asked.
    float CharWidth(char16_t code, int32_t size, bool halfWidthKana) const;

    Platform::GfxTexture* GetSmallTexture() const { return m_pSmallTexture; }
    Platform::GfxTexture* GetLargeTexture() const { return m_pLargeTexture; }
    const SGlyphCache& GetSmallCache() const { return m_Small; }
    const SGlyphCache& GetLargeCache() const { return m_Large; }
    int32_t GetSpacing() const { return m_nSpacing; }

private:
    // The outline colour is kept for the callers; no drawing of this font uses it.
    Platform::GfxTexture* m_pSmallTexture = nullptr;
    Platform::GfxTexture* m_pLargeTexture = nullptr;
    int32_t m_nSpacing = 0;
    // Each texture keeps its own cursor, so cells of the two sizes never
    // overlap.
    SGlyphCache m_Small;
    SGlyphCache m_Large;
    int32_t m_nRegion = 3;
};

// Shared by both fonts: the state blocks of text drawing and the width
// walkers (no fixed result buffer: results have any length).
namespace FontDetail {
// Records the three blocks (saved, screen, world); texture may be null
// (the Latin font binds its textures per draw). False when recording failed;
// none of the three is kept then.
bool RecordTextStateBlocks(Platform::GfxDevice* device, Platform::GfxTexture* texture, uint32_t filter,
                           Platform::GfxStateBlock** saved, Platform::GfxStateBlock** screen,
                           Platform::GfxStateBlock** world);
// Creates the two vertex buffers; false when either failed (the one that
// could not be created stays null).
bool CreateTextBuffers(Platform::GfxDevice* device, Platform::GfxVertexBuffer** screen,
                       Platform::GfxVertexBuffer** world);
// The texture side a device allows for a wanted side, and the ratio.
uint32_t TextureSideFor(Platform::GfxDevice* device, uint32_t wanted, float* ratio);

template <class WidthOf>
std::u16string FirstTextInWidth(int32_t maxWidth, const char16_t* text, WidthOf widthOf) {
    std::u16string out;
    float sum = 0.0f;
    for (const char16_t* p = text; p && *p; ++p) {
        sum += widthOf(*p);
        if (float(maxWidth) < sum) break;
        out.push_back(*p);
    }
    return out;
}

template <class WidthOf>
std::u16string ResizeTextInWidth(int32_t maxWidth, const char16_t* text, uint8_t& lines, WidthOf widthOf) {
    std::u16string out;
    uint32_t count = 1;
    float line = 0.0f;
    for (const char16_t* p = text; p && *p; ++p) {
        if (*p == u'\n') {
            out.push_back(u'\n');
            ++count;
            line = 0.0f;
            continue;
        }
        const float w = widthOf(*p);
        if (float(maxWidth) < line + w) {
            out.push_back(u'\n');
            ++count;
            line = 0.0f;
        }
        line += w;
        out.push_back(*p);
    }
    // The counter is one byte wide: a text of more lines reports 255.
    lines = uint8_t(count > 255 ? 255 : count);
    return out;
}
}  // namespace FontDetail
