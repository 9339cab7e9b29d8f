#pragma once
// Frames of a played session as pixels: what the screen checks of the
// session driver compare (assert-visible, assert-shot), the reference
// images kept beside a step list (PNG) and the difference image a failed
// comparison leaves beside its screenshot.
//
// Pixels are A8R8G8B8 words (0xAARRGGBB), rows from the top. Alpha is not
// compared: the screen shows none.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SSessionImage {
    int32_t nWidth = 0, nHeight = 0;
    std::vector<uint32_t> vecArgb;

    bool Empty() const { return nWidth <= 0 || nHeight <= 0; }
    uint32_t At(int32_t x, int32_t y) const { return vecArgb[size_t(y) * size_t(nWidth) + size_t(x)]; }
};

struct SSessionRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Holds(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The largest difference of the red, green and blue channels of two pixels.
int32_t SessionPixelDifference(uint32_t a, uint32_t b);

// The share (0..1) of the pixels inside 'rect' (clipped to the images) whose
// difference is above 'tolerance'; the two images have one size. -1 when the
// sizes differ or the clipped rectangle is empty. *pixels gets the count of
// pixels compared.
double SessionDifferingShare(const SSessionImage& a, const SSessionImage& b, const SSessionRect& rect,
                             int32_t tolerance, int64_t* pixels = nullptr);

// A frame against its reference: the pixels outside the mask whose
// difference is above 'tolerance' may make up at most 'share' of those
// compared.
struct SSessionShotCompare {
    int32_t nTolerance = 48;
    double dShare = 0.02;
    std::vector<SSessionRect> vecMask;  // rectangles left out (animated parts)
};
struct SSessionShotResult {
    bool bPassed = false;
    double dShare = 0.0;        // of the compared pixels, those that differ
    int64_t nDiffering = 0;
    int64_t nCompared = 0;
    std::string strWhy;         // for a failure: what differed, in words
    SSessionImage Difference;   // empty when the sizes differ
};
SSessionShotResult CompareSessionShot(const SSessionImage& frame, const SSessionImage& reference,
                                      const SSessionShotCompare& how);

// Half the width and height (2x2 box filter; an odd last row or column is
// dropped): the references are kept at half size.
SSessionImage HalveSessionImage(const SSessionImage& image);

// PNG files. Reading is outside input: a bad or missing file gives false
// with the reason in *error.
bool ReadSessionPng(const std::filesystem::path& path, SSessionImage* out, std::string* error);
// A reference is kept in the repository: it is compressed well. A
// difference is written at every failed try of a shot and read by a person
// at most once: it is compressed as fast as the format allows (larger
// files, the same pixels).
enum class ESessionPngUse { Reference, Difference };
bool WriteSessionPng(const std::filesystem::path& path, const SSessionImage& image, std::string* error,
                     ESessionPngUse use = ESessionPngUse::Reference);

// "X,Y,W,H X,Y,W,H": the rectangles of a mask option; false for anything
// else (a side of 0 or less, a number out of 0..100000).
bool ReadSessionRects(const std::string& text, std::vector<SSessionRect>* out);
