// JPEG screenshots and JPEG pictures through libjpeg-turbo.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "GfxImage.h"
#include "PlatformPath.h"

namespace Platform {

namespace {
// Turns JPEG bytes into a BGRA image and 32-bit pixels into JPEG bytes through libjpeg, and writes
// a device surface out as a JPEG file. libjpeg reports a fatal error through a callback that must
// not return, so both directions install one that jumps back to their setjmp point, where the
// codec object is destroyed and false is returned. libjpeg hands that callback a jpeg_error_mgr
// pointer, so base has to stay the first member for the cast to the outer struct to hold. Saving a
// surface chains the pixel read, the encoder and an atomic file write, and stops at the first
// failure.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info) {
    auto* em = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(em->jump, 1);
}

// Replaces libjpeg's default, which prints warnings to stderr.
void OnMessage(j_common_ptr) {}

void Describe(j_common_ptr info, std::string* error) {
    if (!error) return;
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, text);
    *error = std::string("image decode failed: ") + text;
}
}  // namespace

bool GfxDecodeJpeg(const uint8_t* data, size_t size, GfxImage* out, std::string* error) {
    if (!data || !out || size == 0 || size > size_t(UINT32_MAX)) return false;
    jpeg_decompress_struct info{};
    ErrorManager em{};
    info.err = jpeg_std_error(&em.base);
    em.base.error_exit = OnError;
    em.base.output_message = OnMessage;
    // The rows go straight into *out (not a local the jump could leave
    // stale); a failure empties it.
    *out = GfxImage{};
    if (setjmp(em.jump)) {
        Describe(reinterpret_cast<j_common_ptr>(&info), error);
        jpeg_destroy_decompress(&info);
        *out = GfxImage{};
        return false;
    }
    // info was zeroed above, so the destroy after a jump works even when creation itself fails:
    // libjpeg skips an object without a memory manager.
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Checked before the pixel storage is allocated, since the header alone decides how much that
    // would be.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kGfxMaxImageSide ||
        info.image_height > kGfxMaxImageSide) {
        if (error) *error = "image decode failed: JPEG size out of range";
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set after the header is read, which picks a default, and before decompression
    // starts. libjpeg-turbo fills the alpha byte with 255.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 4;
    out->bgra.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {out->bgra.data() + stride * info.output_scanline};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    out->width = info.output_width;
    out->height = info.output_height;
    jpeg_destroy_decompress(&info);
    return true;
}

bool GfxEncodeJpeg(const uint32_t* argb, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>* out) {
    if (!argb || !out || width == 0 || height == 0 || width > 65500 || height > 65500) return false;
    jpeg_compress_struct info{};
    ErrorManager em{};
    info.err = jpeg_std_error(&em.base);
    em.base.error_exit = OnError;
    em.base.output_message = OnMessage;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    // Built before setjmp: a longjmp past the construction of a local with a destructor would be
    // undefined.
    std::vector<uint8_t> row(size_t(width) * 3);
    if (setjmp(em.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &bufferSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality is held within 1 to 100: 0 becomes 1 and 250 becomes 100.
    jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint32_t* src = argb + size_t(info.next_scanline) * width;
        for (uint32_t x = 0; x < width; ++x) {
            // Drops the alpha byte: 0x80FF4020 is stored as 0xFF, 0x40, 0x20.
            row[x * 3 + 0] = uint8_t(src[x] >> 16);
            row[x * 3 + 1] = uint8_t(src[x] >> 8);
            row[x * 3 + 2] = uint8_t(src[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    out->assign(buffer, buffer + bufferSize);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocates the buffer with malloc, and destroying the compressor leaves it to
    // the caller.
    std::free(buffer);
    return true;
}

GfxResult GfxSaveSurfaceToJpeg(GfxDevice& device, GfxSurface* surface, const std::filesystem::path& path) {
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    GfxResult r = device.ReadSurfacePixels(surface, &argb, &w, &h);
    if (GfxFailed(r)) return r;
    std::vector<uint8_t> jpeg;
    if (!GfxEncodeJpeg(argb.data(), w, h, 90, &jpeg)) return GfxResult::Fail;
    if (!WriteFileAtomically(path, jpeg.data(), jpeg.size())) return GfxResult::Fail;
    return GfxResult::Ok;
}

}  // namespace Platform
