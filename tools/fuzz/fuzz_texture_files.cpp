// Texture files (DDS, TGA, BMP, PNG, JPEG) are outside input: any bytes must
// be decoded or refused without an out-of-bounds access. The first byte picks
// the S3TC format for a raw block decode of the rest. Pictures are capped
// in size (below) so the target runs at the speed of the others.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GfxImage.h"

namespace {

// Images are kept small: a header may announce up to the decoder's limit
// of 8192 x 8192, and decoding such a picture costs so long that the
// fuzzer would try a few inputs a second instead of thousands. The bounds
// checks do not depend on the size, so small pictures reach them all.
constexpr uint64_t kMaxPixels = 256 * 256;

uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool Small(uint64_t width, uint64_t height) { return width * height <= kMaxPixels; }

// What the header announces, read as the decoder will read it: the first
// format whose signature matches takes the input (JPEG, PNG, BMP), and
// anything else is tried as a TGA, which has no signature.
bool AnnouncesSmallPicture(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        // Every frame header counts.
        for (size_t i = 2; i + 9 <= size; ++i) {
            const uint8_t m = data[i + 1];
            const bool frame = data[i] == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (frame && !Small(Be16(data + i + 7), Be16(data + i + 5))) return false;
        }
        return true;
    }
    if (size >= 8 && std::equal(kPng, kPng + 8, data)) return size < 24 || Small(Be32(data + 16), Be32(data + 20));
    if (size >= 18 && data[0] == 'B' && data[1] == 'M') {
        const uint32_t header = Le32(data + 14);
        if (header == 12) return size < 22 || Small(Le16(data + 18), Le16(data + 20));
        if (header == 40 || header == 56 || header == 108 || header == 124) {
            if (size < 26) return true;
            const int64_t h = int32_t(Le32(data + 22));
            return Small(Le32(data + 18), uint64_t(h < 0 ? -h : h));
        }
    }
    return size < 18 || Small(Le16(data + 12), Le16(data + 14));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform;
    std::string error;
    GfxDdsImage dds;
    if (GfxParseDds(data, size, &dds, &error) && Small(dds.width, dds.height)) {
        for (uint32_t l = 0; l < dds.levels; ++l) {
            const auto& level = dds.Level(0, l);
            uint32_t w = dds.width >> l ? dds.width >> l : 1, h = dds.height >> l ? dds.height >> l : 1;
            std::vector<uint8_t> bgra;
            if (GfxIsCompressed(dds.format)) GfxDecodeS3tc(dds.format, level.data(), level.size(), w, h, &bgra);
        }
    }
    GfxImage image;
    if (AnnouncesSmallPicture(data, size)) GfxDecodeImage(data, size, &image, &error);
    if (size > 1) {
        static const GfxFormat formats[3] = {GfxFormat::DXT1, GfxFormat::DXT3, GfxFormat::DXT5};
        GfxFormat f = formats[data[0] % 3];
        uint32_t w = 1 + (data[0] >> 2) % 16, h = 1 + (data[0] >> 4) % 8;
        std::vector<uint8_t> bgra;
        GfxDecodeS3tc(f, data + 1, size - 1, w, h, &bgra);
    }
    return 0;
}
