#pragma once
// Image files for the graphics device: decoding TGA, BMP, PNG and JPEG
// (stb_image), reading DDS files (our own parser), decoding S3TC blocks on
// the CPU, saving surfaces as JPEG (libjpeg) and creating textures from
// files. All file bytes are outside input: every size is checked, a bad file
// gives false / an error code with a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GfxDevice.h"

namespace Platform {

// Texels in A8R8G8B8 memory order (bytes B, G, R, A), rows from the top.
struct GfxImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

constexpr uint32_t kGfxMaxImageSide = 8192;

// TGA, BMP, PNG or JPEG bytes.
bool GfxDecodeImage(const uint8_t* data, size_t size, GfxImage* out, std::string* error = nullptr);
bool GfxLoadImageFile(const std::filesystem::path& path, GfxImage* out, std::string* error = nullptr);
// Halves an image with a 2x2 box filter (odd sides keep their last row or column).
GfxImage GfxHalveImage(const GfxImage& image);

// A parsed DDS file: its levels (and faces) in the device's memory layout.
struct GfxDdsImage {
    GfxFormat format = GfxFormat::Unknown;  // A8R8G8B8, X8R8G8B8 or DXT1/3/5
    uint32_t width = 0, height = 0, levels = 0, faces = 0;
    bool cube = false;
    std::vector<std::vector<uint8_t>> data;  // faces x levels, face-major
    const std::vector<uint8_t>& Level(uint32_t face, uint32_t level) const { return data[face * levels + level]; }
};
bool GfxParseDds(const uint8_t* data, size_t size, GfxDdsImage* out, std::string* error = nullptr);

// Decodes a level of DXT1/3/5 blocks into B, G, R, A bytes.
bool GfxDecodeS3tc(GfxFormat format, const uint8_t* blocks, size_t size, uint32_t width, uint32_t height,
                   std::vector<uint8_t>* bgra);

// JPEG bytes of an A8R8G8B8 image (rows from the top); quality 1..100.
// Decodes a JPEG picture through libjpeg-turbo into *out (BGRA); false with
// a reason in *error when the data is not a picture it can decode.
bool GfxDecodeJpeg(const uint8_t* data, size_t size, GfxImage* out, std::string* error);
bool GfxEncodeJpeg(const uint32_t* argb, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>* out);
// Saves a drawable or texture surface as a JPEG file (written beside the
// target and renamed over it). Fails when the folder does not exist.
GfxResult GfxSaveSurfaceToJpeg(GfxDevice& device, GfxSurface* surface, const std::filesystem::path& path);

// A managed texture from an image or DDS file. Plain images get their whole
// mip chain (box filtered); DDS files bring the levels they hold.
GfxResult GfxCreateTextureFromFile(GfxDevice& device, const std::filesystem::path& path, GfxTexture** out);
GfxResult GfxCreateTextureFromMemory(GfxDevice& device, const uint8_t* data, size_t size, GfxTexture** out);

}  // namespace Platform
