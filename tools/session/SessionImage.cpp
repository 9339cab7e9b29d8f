/*
 * Compares frames pixel by pixel and moves them to and from PNG files. SessionPixelDifference is
 * the shared measure: SessionDifferingShare applies it inside one rectangle, CompareSessionShot to
 * a whole frame outside its masks. Images of different sizes are refused, so a full frame has to
 * pass through HalveSessionImage before it can be held against a half-size reference. The
 * functions keep nothing between calls but the PNG writer's two settings, which WriteSessionPng
 * assigns each time.
 */
#include "SessionImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "GfxImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Shifts 0, 8 and 16 pick blue, green and red; alpha is never reached. For 0xFF102030 and
// 0xFF10283C the channels differ by 12, 8 and 0, so the result is 12.
int32_t SessionPixelDifference(uint32_t a, uint32_t b) {
    int32_t most = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Both channels become signed before the subtraction; unsigned, 0x20 - 0x28 would wrap to
        // a huge number.
        const int32_t d = std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF));
        most = std::max(most, d);
    }
    return most;
}

double SessionDifferingShare(const SSessionImage& a, const SSessionImage& b, const SSessionRect& rect,
                             int32_t tolerance, int64_t* pixels) {
    if (pixels) *pixels = 0;
    // -1 means "not comparable" and must be told apart from 0, which means "no pixel differs".
    // *pixels is already 0 by then.
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight || a.Empty()) return -1.0;
    const int32_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    // Right and bottom edges are exclusive. On a 100x100 image the rectangle -10,5,30,10 is cut to
    // x 0..19 and y 5..14, which is 200 pixels.
    const int32_t x1 = std::min(rect.x + rect.w, a.nWidth), y1 = std::min(rect.y + rect.h, a.nHeight);
    if (x1 <= x0 || y1 <= y0) return -1.0;
    int64_t differing = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (SessionPixelDifference(a.At(x, y), b.At(x, y)) > tolerance) ++differing;
    const int64_t count = int64_t(x1 - x0) * int64_t(y1 - y0);
    if (pixels) *pixels = count;
    return double(differing) / double(count);
}

// Counts the differing pixels and paints the difference image in the same pass. Each image's
// vecArgb must match its width and height, as the loop indexes by those.
SSessionShotResult CompareSessionShot(const SSessionImage& frame, const SSessionImage& reference,
                                      const SSessionShotCompare& how) {
    SSessionShotResult result;
    char text[256];
    if (frame.Empty() || reference.Empty() || frame.nWidth != reference.nWidth || frame.nHeight != reference.nHeight) {
        std::snprintf(text, sizeof text, "the frame is %dx%d, the reference %dx%d", int(frame.nWidth),
                      int(frame.nHeight), int(reference.nWidth), int(reference.nHeight));
        result.strWhy = text;
        // bPassed is still false here and Difference still empty.
        return result;
    }
    SSessionImage& diff = result.Difference;
    diff.nWidth = frame.nWidth;
    diff.nHeight = frame.nHeight;
    diff.vecArgb.assign(frame.vecArgb.size(), 0xFF000000u);
    for (int32_t y = 0; y < frame.nHeight; ++y)
        for (int32_t x = 0; x < frame.nWidth; ++x) {
            // One index serves all three images, which is valid because their sizes were found
            // equal above.
            const size_t i = size_t(y) * size_t(frame.nWidth) + size_t(x);
            const uint32_t ref = reference.vecArgb[i];
            const bool masked =
                std::any_of(how.vecMask.begin(), how.vecMask.end(), [&](const SSessionRect& r) { return r.Holds(x, y); });
            // A masked pixel is left out of nCompared too, so masking a part also shrinks the
            // total the share is taken from.
            if (masked) {
                diff.vecArgb[i] = 0xFF203050u;  // left out: dark blue
                continue;
            }
            ++result.nCompared;
            const int32_t d = SessionPixelDifference(frame.vecArgb[i], ref);
            if (d > how.nTolerance) {
                ++result.nDiffering;
                // A difference in red, brighter the larger it is.
                const uint32_t red = uint32_t(std::min(255, 128 + d / 2));
                diff.vecArgb[i] = 0xFF000000u | (red << 16);
            } else {
                // The reference, grey and dimmed, to show where things are.
                const uint32_t grey = (((ref >> 16) & 0xFF) + ((ref >> 8) & 0xFF) + (ref & 0xFF)) / 9;
                diff.vecArgb[i] = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
            }
        }
    // With every pixel masked this avoids 0 / 0, whose NaN would fail the comparison on the next
    // line; the share is then 0.
    result.dShare = result.nCompared ? double(result.nDiffering) / double(result.nCompared) : 0.0;
    result.bPassed = result.dShare <= how.dShare;
    std::snprintf(text, sizeof text, "%.2f%% of %lld pixels differ by more than %d (at most %.2f%% may)",
                  result.dShare * 100.0, static_cast<long long>(result.nCompared), int(how.nTolerance),
                  how.dShare * 100.0);
    // Set for a pass as well as for a failure.
    result.strWhy = text;
    return result;
}

SSessionImage HalveSessionImage(const SSessionImage& image) {
    SSessionImage half;
    half.nWidth = image.nWidth / 2;
    half.nHeight = image.nHeight / 2;
    // An image one pixel wide or high halves to 0, and a plain empty image is returned.
    if (half.Empty()) return SSessionImage{};
    half.vecArgb.resize(size_t(half.nWidth) * size_t(half.nHeight));
    for (int32_t y = 0; y < half.nHeight; ++y)
        for (int32_t x = 0; x < half.nWidth; ++x) {
            const uint32_t p[4] = {image.At(2 * x, 2 * y), image.At(2 * x + 1, 2 * y), image.At(2 * x, 2 * y + 1),
                                   image.At(2 * x + 1, 2 * y + 1)};
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                uint32_t sum = 0;
                for (uint32_t v : p) sum += (v >> shift) & 0xFF;
                // Adding 2 rounds to the nearest value: channels 10, 10, 11 and 12 sum to 43 and
                // give 11, where plain division would give 10. Each channel is averaged apart, so
                // none carries into the next.
                out |= ((sum + 2) / 4) << shift;
            }
            half.vecArgb[size_t(y) * size_t(half.nWidth) + size_t(x)] = out;
        }
    return half;
}

// *out is touched only after the file has loaded, so a failure leaves the caller's image as it
// was.
bool ReadSessionPng(const std::filesystem::path& path, SSessionImage* out, std::string* error) {
    std::error_code ec;
    // The overload with an error code reports a filesystem error as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = "no reference image " + path.string();
        return false;
    }
    Platform::GfxImage image;
    std::string why;
    if (!Platform::GfxLoadImageFile(path, &image, &why)) {
        *error = "the reference image " + path.string() + " cannot be read: " + why;
        return false;
    }
    out->nWidth = int32_t(image.width);
    out->nHeight = int32_t(image.height);
    out->vecArgb.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < out->vecArgb.size(); ++i) {
        const uint8_t* p = image.bgra.data() + i * 4;
        // The bytes lie as blue, green, red, alpha. The file's alpha is replaced by 0xFF.
        out->vecArgb[i] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
    }
    return true;
}

bool WriteSessionPng(const std::filesystem::path& path, const SSessionImage& image, std::string* error, ESessionPngUse use) {
    if (image.Empty() || image.vecArgb.size() != size_t(image.nWidth) * size_t(image.nHeight)) {
        *error = "no picture to write to " + path.string();
        return false;
    }
    std::vector<uint8_t> rgb(image.vecArgb.size() * 3);
    for (size_t i = 0; i < image.vecArgb.size(); ++i) {
        rgb[i * 3 + 0] = uint8_t(image.vecArgb[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(image.vecArgb[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(image.vecArgb[i]);
    }
    std::error_code ec;
    // An error here is not tested: if the directory is missing, the write below fails and reports
    // it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed over it: a reader never sees half a file.
    const std::filesystem::path temporary = path.string() + ".part";
    // The writer's defaults (level 8, the best of five filters a row) for a
    // reference; level 1 and no filter for a difference.
    stbi_write_png_compression_level = use == ESessionPngUse::Reference ? 8 : 1;
    // Both settings are globals of the writer and outlast the call. Setting them each time keeps a
    // difference written earlier from leaving level 1 for a reference.
    stbi_write_force_png_filter = use == ESessionPngUse::Reference ? -1 : 0;
    if (!stbi_write_png(temporary.string().c_str(), image.nWidth, image.nHeight, 3, rgb.data(), image.nWidth * 3)) {
        *error = "cannot write " + path.string();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    // The message is built before remove() uses ec again, which would overwrite the reason for the
    // failed rename.
    if (ec) {
        *error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Words are parted by spaces. On false, *out may still hold the rectangles read before the bad
// word, so it must not be used.
bool ReadSessionRects(const std::string& text, std::vector<SSessionRect>* out) {
    out->clear();
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end;
        long v[4];
        size_t from = 0;
        for (int i = 0; i < 4; ++i) {
            const size_t comma = word.find(',', from);
            // A comma must follow the first three numbers and not the fourth: "1,2,3" fails at the
            // third, "1,2,3,4,5" at the fourth.
            if ((comma == std::string::npos) != (i == 3)) return false;
            const std::string part = word.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            // Digits alone are let through, as strtol would also accept signs and leading blanks.
            // Six digits at most keep the value well inside a long.
            if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos) return false;
            v[i] = std::strtol(part.c_str(), nullptr, 10);
            from = comma + 1;
        }
        // With each number at most 100000, x + w stays at or below 200000 and cannot overflow
        // where rectangles are clipped or tested.
        if (v[0] > 100000 || v[1] > 100000 || v[2] <= 0 || v[3] <= 0 || v[2] > 100000 || v[3] > 100000) return false;
        out->push_back(SSessionRect{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])});
    }
    // Text that is empty or all spaces gives false, not an empty mask.
    return !out->empty();
}
