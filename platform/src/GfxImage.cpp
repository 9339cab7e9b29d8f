// Image decoding (stb_image for TGA, BMP and PNG; libjpeg-turbo for JPEG) and
// textures made from image files.
#include "GfxImage.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192  // kGfxMaxImageSide: bounds what a header can make us allocate
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace Platform {

namespace {
// error may be null. An empty file counts as success with no bytes, and it is left to the decoder
// to refuse it.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot open " + path.string();
        return false;
    }
    f.seekg(0, std::ios::end);
    std::streamoff size = f.tellg();
    // tellg gives -1 on failure. The limit of 512 MiB is checked before memory is reserved.
    if (size < 0 || size > std::streamoff(512) * 1024 * 1024) {
        if (error) *error = "unreadable size: " + path.string();
        return false;
    }
    f.seekg(0, std::ios::beg);
    bytes->resize(size_t(size));
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes->data()), size)) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    return true;
}

// The size is tested first, so a null pointer with size 0 is never read.
bool IsDds(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "DDS ", 4) == 0; }

bool IsJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

constexpr size_t kGfxImageHeaderBytes = 18;

bool IsPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// True when every chunk up to the end chunk lies inside the file. The
// decoder grows its data buffer to a chunk's declared length before it reads
// the chunk, so a damaged length would make it ask for up to 4 GiB for a file
// of a few bytes; such a file is refused first, as the decoder would refuse
// it once the read ran past the end.
bool PngChunksFit(const uint8_t* data, size_t size) {
    // Starts behind the 8-byte signature, which IsPng has already matched. From then on at never
    // exceeds size, so the subtraction in the loop can't wrap.
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                                uint32_t(data[at + 3]);
        // A chunk is 12 bytes plus its data: length, type and checksum take four each. In a
        // 33-byte file the first chunk at 8 may hold at most 33 - 8 - 12 = 13 bytes.
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    // Running out of bytes before the end chunk counts as damage too.
    return false;
}
}  // namespace

// Clears *out first, so a refused image leaves no old pixels behind. error may be null. The checks
// run before the decoder, which would otherwise allocate by what a damaged header claims.
bool GfxDecodeImage(const uint8_t* data, size_t size, GfxImage* out, std::string* error) {
    if (!out) return false;
    *out = GfxImage{};
    // stb_image takes the length as an int, so larger sizes couldn't be passed on.
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        if (error) *error = "empty image";
        return false;
    }
    if (IsJpeg(data, size)) return GfxDecodeJpeg(data, size, out, error);
    // No other format's header is shorter (a TGA's is 18 bytes), and the
    // decoder reads the bytes a cut header lacks as zeros: 17 bytes could
    // announce an image of tens of millions of pixels.
    if (size < kGfxImageHeaderBytes) {
        if (error) *error = "image decode failed: the file is shorter than an image header";
        return false;
    }
    if (IsPng(data, size) && !PngChunksFit(data, size)) {
        if (error) *error = "image decode failed: a PNG chunk runs past the end of the file";
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // The 4 asks for RGBA whatever the file holds; a file without alpha gets 255. comp receives
    // the file's own channel count and isn't needed.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!pixels) {
        if (error) *error = std::string("image decode failed: ") + stbi_failure_reason();
        return false;
    }
    out->width = uint32_t(w);
    out->height = uint32_t(h);
    out->bgra.resize(size_t(w) * h * 4);
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        // stb_image delivers red first, while A8R8G8B8 has blue first in memory, so the two change
        // places.
        out->bgra[i * 4 + 0] = pixels[i * 4 + 2];
        out->bgra[i * 4 + 1] = pixels[i * 4 + 1];
        out->bgra[i * 4 + 2] = pixels[i * 4 + 0];
        out->bgra[i * 4 + 3] = pixels[i * 4 + 3];
    }
    stbi_image_free(pixels);
    return true;
}

bool GfxLoadImageFile(const std::filesystem::path& path, GfxImage* out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes, error)) return false;
    return GfxDecodeImage(bytes.data(), bytes.size(), out, error);
}

// Averages blocks of 2 by 2 pixels. Odd sizes round down: 5 by 3 becomes 2 by 1, and the last
// column and row are dropped. A side of 1 stays 1, with its single row or column used twice. Both
// input sides must be at least 1.
GfxImage GfxHalveImage(const GfxImage& in) {
    GfxImage out;
    out.width = std::max(1u, in.width / 2);
    out.height = std::max(1u, in.height / 2);
    out.bgra.resize(size_t(out.width) * out.height * 4);
    for (uint32_t y = 0; y < out.height; ++y) {
        uint32_t y0 = std::min(in.height - 1, y * 2), y1 = std::min(in.height - 1, y * 2 + 1);
        for (uint32_t x = 0; x < out.width; ++x) {
            uint32_t x0 = std::min(in.width - 1, x * 2), x1 = std::min(in.width - 1, x * 2 + 1);
            for (int c = 0; c < 4; ++c) {
                uint32_t s = in.bgra[(size_t(y0) * in.width + x0) * 4 + c] + in.bgra[(size_t(y0) * in.width + x1) * 4 + c] +
                             in.bgra[(size_t(y1) * in.width + x0) * 4 + c] + in.bgra[(size_t(y1) * in.width + x1) * 4 + c];
                // Adding 2 rounds to nearest: 10 + 11 + 11 + 11 = 43 gives 11. The sum is at most
                // 1020, so it is formed in 32 bits and narrowed afterwards.
                out.bgra[(size_t(y) * out.width + x) * 4 + c] = uint8_t((s + 2) / 4);
            }
        }
    }
    return out;
}

namespace {
// Copies the level as one block, which relies on the locked rows lying without gaps between them.
GfxResult FillLevel(GfxTexture* t, uint32_t level, const uint8_t* bytes, size_t size) {
    GfxLockedRect lr;
    GfxResult r = t->LockRect(level, &lr, nullptr, 0);
    if (GfxFailed(r)) return r;
    GfxSurfaceDesc d;
    t->GetLevelDesc(level, &d);
    // The smaller size wins, so short data can't be read past its end and long data can't overrun
    // the level.
    size_t expect = GfxLevelBytes(d.Format, d.Width, d.Height);
    std::memcpy(lr.pBits, bytes, std::min(size, expect));
    return t->UnlockRect(level);
}
}  // namespace

// *out stays null until the texture is filled, and the caller then owns it. DDS data keeps its own
// format and levels; anything else is decoded and its smaller levels are computed here.
GfxResult GfxCreateTextureFromMemory(GfxDevice& device, const uint8_t* data, size_t size, GfxTexture** out) {
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    std::string error;
    if (IsDds(data, size)) {
        GfxDdsImage dds;
        // A cube map has six faces, which the plain texture made here can't hold.
        if (!GfxParseDds(data, size, &dds, &error) || dds.cube) return GfxResult::InvalidCall;
        GfxTexture* t = nullptr;
        GfxResult r = device.CreateTexture(dds.width, dds.height, dds.levels, 0, dds.format, GfxPool::Managed, &t);
        if (GfxFailed(r)) return r;
        // Bounded by both counts, as the device may create fewer levels than the file has.
        for (uint32_t l = 0; l < dds.levels && l < t->GetLevelCount(); ++l) {
            const auto& level = dds.Level(0, l);
            FillLevel(t, l, level.data(), level.size());
        }
        *out = t;
        return GfxResult::Ok;
    }
    GfxImage img;
    if (!GfxDecodeImage(data, size, &img, &error)) return GfxResult::InvalidCall;
    GfxTexture* t = nullptr;
    // A level count of 0 asks the device for the full chain, so the loop takes the number from the
    // texture.
    GfxResult r = device.CreateTexture(img.width, img.height, 0, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &t);
    if (GfxFailed(r)) return r;
    for (uint32_t l = 0; l < t->GetLevelCount(); ++l) {
        // img is replaced by its own half each time, so the levels must be filled in order: 8 by
        // 2, then 4 by 1, 2 by 1 and 1 by 1.
        if (l > 0) img = GfxHalveImage(img);
        FillLevel(t, l, img.bgra.data(), img.bgra.size());
    }
    *out = t;
    return GfxResult::Ok;
}

// A file that can't be read gives NotAvailable, while unusable contents give InvalidCall, so
// callers can tell the two apart.
GfxResult GfxCreateTextureFromFile(GfxDevice& device, const std::filesystem::path& path, GfxTexture** out) {
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes, nullptr)) return GfxResult::NotAvailable;
    return GfxCreateTextureFromMemory(device, bytes.data(), bytes.size(), out);
}

}  // namespace Platform
