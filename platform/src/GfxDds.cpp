// Our own reader of DDS texture files: the 128-byte header, then the levels
// of each face. Every field is read little-endian from its offset and every
// size is checked against the bytes present.
#include <algorithm>
#include <cstring>

#include "GfxImage.h"
#include "KByteOrder.h"

namespace Platform {

namespace {
// Turns the bytes of a DDS file into a GfxDdsImage holding one byte vector per face and level.
// GfxParseDds checks the header, picks the target format and a Source that says how texels are
// stored, then works out level and face counts and copies level after level. S3TC blocks are
// copied as they are, while uncompressed texels are widened or reordered to four bytes in B, G, R,
// A order. Each check ends through Fail, and the result reaches the caller only when all levels
// were read.
constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr size_t kHeaderBytes = 128;     // magic + 124-byte header
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kCaps2Cubemap = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;

// A four-character code as the file stores it: the characters in order.
uint32_t FourCC(const char (&code)[5]) { return LoadLe32(reinterpret_cast<const uint8_t*>(code)); }

// Stores the reason when the caller asked for one and returns false, so a check can fail in a
// single return statement.
bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// How the texels of an uncompressed file become A8R8G8B8 bytes.
enum class Source { Dxt, Argb32, Xrgb32, Abgr32, Xbgr32, Rgb24 };
}  // namespace

bool GfxParseDds(const uint8_t* data, size_t size, GfxDdsImage* out, std::string* error) {
    if (!out) return Fail(error, "no output");
    *out = GfxDdsImage{};
    // The output was reset just before, so a failure from here on leaves it empty. This check also
    // makes the fixed header reads below stay inside the data.
    if (!data || size < kHeaderBytes) return Fail(error, "DDS: file shorter than its header");
    if (LoadLe32(data) != kMagic) return Fail(error, "DDS: bad magic");
    if (LoadLe32(data + 4) != 124) return Fail(error, "DDS: bad header size");
    uint32_t height = LoadLe32(data + 12), width = LoadLe32(data + 16), mips = LoadLe32(data + 28);
    if (LoadLe32(data + 76) != 32) return Fail(error, "DDS: bad pixel format size");
    uint32_t pfFlags = LoadLe32(data + 80), fourCC = LoadLe32(data + 84), bits = LoadLe32(data + 88);
    uint32_t rMask = LoadLe32(data + 92), gMask = LoadLe32(data + 96), bMask = LoadLe32(data + 100), aMask = LoadLe32(data + 104);
    uint32_t caps2 = LoadLe32(data + 112);
    if (width == 0 || height == 0 || width > kGfxMaxImageSide || height > kGfxMaxImageSide)
        return Fail(error, "DDS: bad dimensions");
    if (caps2 & kCaps2Volume) return Fail(error, "DDS: volume textures are not supported");

    Source source;
    GfxFormat format;
    uint32_t srcBpp = 0;
    if (pfFlags & kPfFourCC) {
        if (fourCC == FourCC("DXT1")) format = GfxFormat::DXT1;
        else if (fourCC == FourCC("DXT3")) format = GfxFormat::DXT3;
        else if (fourCC == FourCC("DXT5")) format = GfxFormat::DXT5;
        else return Fail(error, "DDS: unsupported compressed format");
        source = Source::Dxt;
    } else if (pfFlags & kPfRgb) {
        // Alpha counts only when the flag is set and the mask is the top byte; otherwise the
        // fourth byte is ignored and written as 255.
        bool alpha = (pfFlags & kPfAlphaPixels) && aMask == 0xFF000000u;
        if (bits == 32 && rMask == 0xFF0000 && gMask == 0xFF00 && bMask == 0xFF) {
            source = alpha ? Source::Argb32 : Source::Xrgb32;
        } else if (bits == 32 && rMask == 0xFF && gMask == 0xFF00 && bMask == 0xFF0000) {
            source = alpha ? Source::Abgr32 : Source::Xbgr32;
        } else if (bits == 24 && rMask == 0xFF0000 && gMask == 0xFF00 && bMask == 0xFF) {
            source = Source::Rgb24;
        } else {
            return Fail(error, "DDS: unsupported pixel layout");
        }
        format = (source == Source::Argb32 || source == Source::Abgr32) ? GfxFormat::A8R8G8B8 : GfxFormat::X8R8G8B8;
        srcBpp = bits / 8;
    } else {
        return Fail(error, "DDS: unsupported pixel format");
    }

    uint32_t maxLevels = 1;
    // Halves both sides until each is 1: 256x64 takes 8 halvings, which gives 9 levels.
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++maxLevels;
    // A count of 0 means the file holds just the top level.
    uint32_t levels = mips == 0 ? 1 : mips;
    if (levels > maxLevels) return Fail(error, "DDS: more mip levels than the size allows");

    uint32_t faces = 1;
    bool cube = (caps2 & kCaps2Cubemap) != 0;
    if (cube) {
        // The copy loop reads a fixed run of six faces, so all six face bits must be set.
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return Fail(error, "DDS: partial cube maps are not supported");
        if (width != height) return Fail(error, "DDS: cube faces must be square");
        faces = 6;
    }

    // Bytes the file must hold.
    size_t pos = kHeaderBytes;
    GfxDdsImage img;
    img.format = format;
    img.width = width;
    img.height = height;
    img.levels = levels;
    img.faces = faces;
    img.cube = cube;
    img.data.resize(size_t(faces) * levels);
    for (uint32_t f = 0; f < faces; ++f) {
        for (uint32_t l = 0; l < levels; ++l) {
            uint32_t w = std::max(1u, width >> l), h = std::max(1u, height >> l);
            // Uncompressed rows are taken as packed without padding: a 3x2 level of 24-bit texels
            // is 18 bytes.
            size_t srcBytes = source == Source::Dxt ? GfxLevelBytes(format, w, h) : size_t(w) * h * srcBpp;
            // pos starts at 128 and grows only by sizes that passed this check, so size - pos
            // cannot wrap below zero. Bytes after the last level are ignored.
            if (srcBytes > size - pos) return Fail(error, "DDS: file is truncated");
            const uint8_t* src = data + pos;
            // Levels of one face lie together: with 3 levels, face 2 level 1 is entry 7.
            std::vector<uint8_t>& dst = img.data[size_t(f) * levels + l];
            if (source == Source::Dxt) {
                dst.assign(src, src + srcBytes);
            } else {
                dst.resize(size_t(w) * h * 4);
                for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
                    const uint8_t* s = src + i * srcBpp;
                    uint8_t* d = dst.data() + i * 4;
                    switch (source) {
                        case Source::Argb32: std::memcpy(d, s, 4); break;
                        case Source::Xrgb32: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
                        // Red is the first byte in these files and blue the third, so the two swap
                        // places.
                        case Source::Abgr32: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = s[3]; break;
                        case Source::Xbgr32: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = 255; break;
                        case Source::Rgb24: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
                        case Source::Dxt: break;
                    }
                }
            }
            pos += srcBytes;
        }
    }
    *out = std::move(img);
    return true;
}

}  // namespace Platform
