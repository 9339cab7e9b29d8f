// Texture files (DDS, TGA, BMP, PNG, JPEG) are outside input: any bytes must
// be decoded or refused without an out-of-bounds access. The first byte picks
// the S3TC format for a raw block decode of the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GfxImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform;
    std::string error;
    GfxDdsImage dds;
    if (GfxParseDds(data, size, &dds, &error)) {
        for (uint32_t l = 0; l < dds.levels; ++l) {
            const auto& level = dds.Level(0, l);
            uint32_t w = dds.width >> l ? dds.width >> l : 1, h = dds.height >> l ? dds.height >> l : 1;
            std::vector<uint8_t> bgra;
            if (GfxIsCompressed(dds.format)) GfxDecodeS3tc(dds.format, level.data(), level.size(), w, h, &bgra);
        }
    }
    GfxImage image;
    GfxDecodeImage(data, size, &image, &error);
    if (size > 1) {
        static const GfxFormat formats[3] = {GfxFormat::DXT1, GfxFormat::DXT3, GfxFormat::DXT5};
        GfxFormat f = formats[data[0] % 3];
        uint32_t w = 1 + (data[0] >> 2) % 16, h = 1 + (data[0] >> 4) % 8;
        std::vector<uint8_t> bgra;
        GfxDecodeS3tc(f, data + 1, size - 1, w, h, &bgra);
    }
    return 0;
}
