/*
 * Reads a RIFF ACON animated cursor and shows its first frame as a still SDL cursor.
 * DecodeAnimatedCursor walks the chunks to the first icon frame, and CursorDecodeIcon turns that
 * into top-down RGBA pixels with a hot spot. LoadCursorFromFile wraps the result in a Cursor that
 * the caller owns and gives back to FreeCursor. The SDL cursor itself is made later, in SetCursor,
 * because it needs the video subsystem.
 */
#include "PlatformCursor.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "GfxImage.h"
#include "KByteOrder.h"

namespace Platform {

// The native cursor stays null until SetCursor first succeeds in making it; from then on it
// belongs to this object and FreeCursor releases it.
struct Cursor {
    CursorImage image;
    SDL_Cursor* native = nullptr;
};

namespace {

// Limits what a damaged header can make the decoder allocate: 256 x 256 pixels of 4 bytes are
// 262144 bytes.
constexpr uint32_t kCursorMaxSide = 256;

bool CursorFail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Packs the first character into the lowest byte, as a little-endian read of the file does: "RIFF"
// becomes 0x46464952.
uint32_t CursorFourCC(const char* s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// One icon or cursor file (its first image) into RGBA.
bool CursorDecodeIcon(const uint8_t* data, size_t size, CursorImage* out, std::string* error) {
    KByteReader r(data, size);
    uint16_t reserved = 0, type = 0, count = 0;
    if (!r.ReadU16(reserved) || !r.ReadU16(type) || !r.ReadU16(count)) return CursorFail(error, "short icon header");
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return CursorFail(error, "not an icon or cursor");
    uint8_t w8 = 0, h8 = 0, colours = 0, pad = 0;
    // In a cursor entry these two fields are the hot spot; in an icon entry they hold other data,
    // so they are used only for type 2.
    uint16_t hotX = 0, hotY = 0;
    uint32_t bytes = 0, offset = 0;
    if (!r.ReadU8(w8) || !r.ReadU8(h8) || !r.ReadU8(colours) || !r.ReadU8(pad) || !r.ReadU16(hotX) ||
        !r.ReadU16(hotY) || !r.ReadU32(bytes) || !r.ReadU32(offset))
        return CursorFail(error, "short icon entry");
    // The offset is tested first so that size - offset cannot wrap. With size 100 and offset 90, a
    // length of 20 exceeds the 10 bytes left and is refused. The minimum of 8 also covers the
    // signature compare below.
    if (offset > size || bytes > size - offset || bytes < 8) return CursorFail(error, "icon image outside the file");
    const uint8_t* img = data + offset;
    if (std::memcmp(img, "\x89PNG", 4) == 0) {
        GfxImage png;
        if (!GfxDecodeImage(img, bytes, &png, error)) return false;
        if (png.width == 0 || png.height == 0 || png.width > kCursorMaxSide || png.height > kCursorMaxSide)
            return CursorFail(error, "cursor picture size");
        out->width = png.width;
        out->height = png.height;
        out->rgba.resize(png.bgra.size());
        for (size_t i = 0; i + 3 < png.bgra.size(); i += 4) {
            out->rgba[i] = png.bgra[i + 2];
            out->rgba[i + 1] = png.bgra[i + 1];
            out->rgba[i + 2] = png.bgra[i];
            out->rgba[i + 3] = png.bgra[i + 3];
        }
    } else {
        KByteReader b(img, bytes);
        uint32_t headerSize = 0, compression = 0, used = 0;
        int32_t width = 0, height = 0;
        uint16_t planes = 0, bits = 0;
        if (!b.ReadU32(headerSize) || !b.ReadI32(width) || !b.ReadI32(height) || !b.ReadU16(planes) ||
            !b.ReadU16(bits) || !b.ReadU32(compression) || !b.Skip(12) || !b.ReadU32(used))
            return CursorFail(error, "short bitmap header");
        // Newer bitmap headers are longer than 40 bytes; seeking by the stated size lands on the
        // palette or pixels in either case.
        if (headerSize < 40 || !b.Seek(headerSize)) return CursorFail(error, "bitmap header size");
        if (compression != 0) return CursorFail(error, "compressed bitmap");
        // The stored height covers the colour picture and the AND mask together, so a 32-pixel
        // cursor says 64 and an odd height is invalid.
        if (width <= 0 || height <= 0 || height % 2 != 0 || uint32_t(width) > kCursorMaxSide ||
            uint32_t(height / 2) > kCursorMaxSide)
            return CursorFail(error, "cursor picture size");
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return CursorFail(error, "bit depth");
        const uint32_t w = uint32_t(width), h = uint32_t(height / 2);
        uint32_t paletteSize = 0;
        // Zero colours used means the full palette for the depth, for example 16 entries at 4
        // bits.
        if (bits <= 8) paletteSize = used ? used : (1u << bits);
        if (paletteSize > 256) return CursorFail(error, "palette size");
        std::vector<uint8_t> palette(size_t(paletteSize) * 4);
        if (paletteSize && !b.ReadBytes(palette.data(), palette.size())) return CursorFail(error, "short palette");
        // Rows are padded to whole 4-byte units: 10 pixels at 24 bits need 30 bytes and take 32,
        // and a mask row of 33 pixels takes 8.
        const size_t xorStride = ((size_t(w) * bits + 31) / 32) * 4, andStride = ((size_t(w) + 31) / 32) * 4;
        const size_t xorStart = b.Position();
        if (!b.Has(xorStride * h)) return CursorFail(error, "short picture bits");
        // A missing or cut-off mask is accepted; the picture is then opaque unless it carries its
        // own alpha.
        const bool haveMask = b.Has(xorStride * h + andStride * h);
        const uint8_t* xorBits = img + xorStart;
        const uint8_t* andBits = haveMask ? xorBits + xorStride * h : nullptr;
        out->width = w;
        out->height = h;
        out->rgba.assign(size_t(w) * h * 4, 0);
        bool anyAlpha = false;
        for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* row = xorBits + xorStride * (h - 1 - y);  // bottom-up rows
            for (uint32_t x = 0; x < w; ++x) {
                uint8_t* px = &out->rgba[(size_t(y) * w + x) * 4];
                if (bits == 32) {
                    px[0] = row[x * 4 + 2], px[1] = row[x * 4 + 1], px[2] = row[x * 4], px[3] = row[x * 4 + 3];
                    anyAlpha = anyAlpha || px[3] != 0;
                } else if (bits == 24) {
                    px[0] = row[x * 3 + 2], px[1] = row[x * 3 + 1], px[2] = row[x * 3], px[3] = 255;
                } else {
                    const uint32_t perByte = 8 / bits;
                    // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0; at 1 bit, x = 10 reads byte 1 with a shift of 5.
                    const uint32_t shift = (perByte - 1 - x % perByte) * bits;
                    const uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                    // Possible when the file gives fewer colours than the depth allows. The output
                    // is partly written by now, so callers must ignore it on failure.
                    if (index >= paletteSize) return CursorFail(error, "palette index");
                    px[0] = palette[index * 4 + 2], px[1] = palette[index * 4 + 1], px[2] = palette[index * 4];
                    px[3] = 255;
                }
            }
        }
        // Without alpha of its own the AND mask says what is transparent.
        if (bits != 32 || !anyAlpha) {
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x) {
                    uint8_t* px = &out->rgba[(size_t(y) * w + x) * 4];
                    bool transparent = false;
                    if (andBits) transparent = (andBits[andStride * (h - 1 - y) + x / 8] >> (7 - x % 8)) & 1;
                    px[3] = transparent ? 0 : 255;
                }
            }
        }
    }
    // Keeps the hot spot inside the picture: 40 in a 32-pixel width becomes 31. Both branches have
    // refused a zero size, so the subtraction cannot wrap.
    out->hotX = type == 2 ? int32_t(std::min<uint32_t>(hotX, out->width - 1)) : 0;
    out->hotY = type == 2 ? int32_t(std::min<uint32_t>(hotY, out->height - 1)) : 0;
    return true;
}

}  // namespace

bool DecodeAnimatedCursor(const uint8_t* data, size_t size, CursorImage* out, std::string* error) {
    if (!data || !out) return CursorFail(error, "no data");
    KByteReader r(data, size);
    uint32_t riff = 0, riffSize = 0, acon = 0;
    if (!r.ReadU32(riff) || !r.ReadU32(riffSize) || !r.ReadU32(acon)) return CursorFail(error, "short file");
    if (riff != CursorFourCC("RIFF") || acon != CursorFourCC("ACON")) return CursorFail(error, "not a RIFF ACON file");
    // The RIFF size leaves out the 8 bytes of its own id and size fields. The smaller of the
    // stated and real length wins, so a cut-off file is not read past its end.
    const size_t end = std::min<size_t>(size, size_t(riffSize) + 8);
    bool haveHeader = false;
    while (r.Ok() && r.Position() + 8 <= end) {
        uint32_t id = 0, chunk = 0;
        r.ReadU32(id);
        r.ReadU32(chunk);
        const size_t start = r.Position();
        if (chunk > end - start) return CursorFail(error, "a chunk past the end of the file");
        if (id == CursorFourCC("anih")) {
            haveHeader = chunk >= 36;
        } else if (id == CursorFourCC("LIST") && chunk >= 4) {
            uint32_t kind = 0;
            r.ReadU32(kind);
            if (kind == CursorFourCC("fram")) {
                // A header shorter than 36 bytes counts as absent, so frames after it are refused
                // too.
                if (!haveHeader) return CursorFail(error, "frames before the anih header");
                const size_t listEnd = start + chunk;
                while (r.Position() + 8 <= listEnd) {
                    uint32_t frameId = 0, frameSize = 0;
                    r.ReadU32(frameId);
                    r.ReadU32(frameSize);
                    if (frameSize > listEnd - r.Position()) return CursorFail(error, "a frame past its list");
                    if (frameId == CursorFourCC("icon"))
                        return CursorDecodeIcon(data + r.Position(), frameSize, out, error);
                    // RIFF chunks are padded to an even length, so a 5-byte frame is followed by
                    // the next one 6 bytes on.
                    if (!r.Skip(frameSize + (frameSize & 1)) || !r.Ok()) break;
                }
                return CursorFail(error, "no icon frame");
            }
        }
        // Goes back to the chunk's start first, because the LIST branch has already read 4 bytes
        // of it.
        if (!r.Seek(start) || !r.Skip(chunk + (chunk & 1))) break;
    }
    return CursorFail(error, "no frames");
}

Cursor* LoadCursorFromFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* cursor = new Cursor;
    if (!DecodeAnimatedCursor(bytes.data(), bytes.size(), &cursor->image, error)) {
        delete cursor;
        return nullptr;
    }
    return cursor;
}

void FreeCursor(Cursor* cursor) {
    if (!cursor) return;
    if (cursor->native) SDL_FreeCursor(cursor->native);
    delete cursor;
}

const CursorImage* GetCursorImage(const Cursor* cursor) { return cursor ? &cursor->image : nullptr; }

// Returns true only when the given cursor is shown. A null cursor, or one SDL could not make,
// brings up the default cursor and returns false; a failed one is tried again on the next call.
bool SetCursor(Cursor* cursor) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (cursor && !cursor->native) {
        const CursorImage& im = cursor->image;
        // The surface borrows the pixels of the image, which stay alive throughout.
        // SDL_CreateColorCursor takes what it needs, so the surface can be freed straight after.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(im.rgba.data()), int(im.width),
                                                                  int(im.height), 32, int(im.width * 4),
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            cursor->native = SDL_CreateColorCursor(surface, im.hotX, im.hotY);
            SDL_FreeSurface(surface);
        }
    }
    if (cursor && cursor->native) {
        SDL_SetCursor(cursor->native);
        return true;
    }
    SDL_SetCursor(SDL_GetDefaultCursor());
    return false;
}

}  // namespace Platform
