#pragma once
// The splash picture "../Game/logo.tga" that start-up shows while the engine
// loads. Only one form of the TGA format is accepted: no identification
// field, no colour map, image type 2 (uncompressed true-colour), 32 bits per
// pixel with eight alpha bits (image descriptor 8, rows bottom-up). Anything
// else gives no splash picture, and start-up goes on.
#include <cstdint>
#include <vector>

// A loaded splash picture: width x height pixels of blue, green, red and
// alpha, rows bottom-up, with the colours premultiplied by alpha
// (value x alpha / 255, truncated).
struct SSplashBitmap {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    std::vector<uint8_t> vecPixels;
};

// Reads the picture (a game path). False when the file cannot be opened, is
// of another form, or is shorter than its header says (width x height x 4
// bytes of pixels after the 18-byte header): the last two log a line.
bool LoadSplashBitmap(const char16_t* gamePath, SSplashBitmap* out);
