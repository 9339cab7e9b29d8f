// CPU decoding of S3TC (DXT1, DXT3, DXT5) blocks, for drivers without the
// compressed formats and for reading compressed textures back.
#include "GfxImage.h"
#include "KByteOrder.h"

namespace Platform {

namespace {
// Unpacks S3TC blocks of 4x4 texels into a tightly packed image of four bytes per pixel, in B, G,
// R, A order. GfxDecodeS3tc checks its input, walks the blocks row by row and has each decoded
// into one shared 16-texel buffer. The colour step fills all four channels, then for DXT3 and DXT5
// an alpha step overwrites the fourth. Texels are numbered left to right, then top to bottom, with
// the first in the lowest bits.
struct Rgb {
    uint32_t r, g, b;
};

Rgb Expand565(uint16_t c) {
    // The top bits are repeated in the freed low bits so that full scale stays full: red 31 gives
    // 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// The four colours of a colour block, B, G, R, A each. Three-colour mode
// (with transparent black) only for DXT1 blocks whose first colour is not
// above the second.
void ColorBlock(const uint8_t* block, bool dxt1, uint8_t out[16][4]) {
    uint16_t c0 = LoadLe16(block), c1 = LoadLe16(block + 2);
    Rgb a = Expand565(c0), b = Expand565(c1);
    uint8_t pal[4][4];
    auto set = [&](int i, uint32_t r, uint32_t g, uint32_t bl, uint32_t al) {
        pal[i][0] = uint8_t(bl);
        pal[i][1] = uint8_t(g);
        pal[i][2] = uint8_t(r);
        pal[i][3] = uint8_t(al);
    };
    set(0, a.r, a.g, a.b, 255);
    set(1, b.r, b.g, b.b, 255);
    if (!dxt1 || c0 > c1) {
        set(2, (2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3, 255);
        set(3, (a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3, 255);
    } else {
        set(2, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 255);
        set(3, 0, 0, 0, 0);
    }
    // Two bits per texel select the palette entry: a low byte of 0xE4 gives texels 0 to 3 the
    // entries 0, 1, 2 and 3.
    uint32_t bits = LoadLe32(block + 4);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = pal[(bits >> (i * 2)) & 3];
        for (int c = 0; c < 4; ++c) out[i][c] = p[c];
    }
}

void AlphaExplicit(const uint8_t* block, uint8_t out[16][4]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t v = (block[i / 2] >> ((i & 1) * 4)) & 15;
        // Multiplying by 17 spreads 0..15 over 0..255 exactly: 10 becomes 170 and 15 becomes 255.
        out[i][3] = uint8_t(v * 17);
    }
}

void AlphaInterpolated(const uint8_t* block, uint8_t out[16][4]) {
    uint32_t a0 = block[0], a1 = block[1];
    uint8_t pal[8];
    pal[0] = uint8_t(a0);
    pal[1] = uint8_t(a1);
    // The order of the end points picks the palette. With 210 and 0, entries 2 to 7 are 180, 150,
    // 120, 90, 60 and 30. With 0 and 100, entries 2 to 5 are 20, 40, 60 and 80, and the last two
    // are fixed at 0 and 255. Equal end points take the second form.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) pal[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (uint32_t i = 1; i < 5; ++i) pal[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        pal[6] = 0;
        pal[7] = 255;
    }
    const uint64_t bits = uint64_t(LoadLe16(block + 2)) | uint64_t(LoadLe32(block + 4)) << 16;  // 16 codes of 3 bits
    for (int i = 0; i < 16; ++i) out[i][3] = pal[(bits >> (3 * i)) & 7];
}
}  // namespace

bool GfxDecodeS3tc(GfxFormat format, const uint8_t* blocks, size_t size, uint32_t width, uint32_t height,
                   std::vector<uint8_t>* bgra) {
    if (!GfxIsCompressed(format) || !bgra || width == 0 || height == 0) return false;
    if (!blocks || size < GfxLevelBytes(format, width, height)) return false;
    uint32_t blockBytes = GfxBlockBytes(format);
    uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    bgra->assign(size_t(width) * height * 4, 0);
    uint8_t texels[16][4];
    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            const uint8_t* b = blocks + (size_t(by) * bw + bx) * blockBytes;
            if (format == GfxFormat::DXT1) {
                ColorBlock(b, true, texels);
            } else {
                // Alpha fills the first 8 bytes and colour the next 8. Colour must be decoded
                // first, because it sets every alpha to 255.
                ColorBlock(b + 8, false, texels);
                if (format == GfxFormat::DXT3) AlphaExplicit(b, texels);
                else AlphaInterpolated(b, texels);
            }
            for (uint32_t i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Edge blocks may reach past the image: at width 5 the second block stores only
                // its first column, x = 4.
                if (x >= width || y >= height) continue;
                uint8_t* d = bgra->data() + (size_t(y) * width + x) * 4;
                for (int c = 0; c < 4; ++c) d[c] = texels[i][c];
            }
        }
    }
    return true;
}

}  // namespace Platform
