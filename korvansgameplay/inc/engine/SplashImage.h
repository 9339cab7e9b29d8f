#pragma once
// The splash picture "../Game/logo.tga" that start-up shows while the engine
// loads. Only one form of the TGA format is accepted: no identification
// field, no colour map, image type 2 (uncompressed true-colour), 32 bits per
// pixel with eight alpha bits (image descriptor 8, rows bottom-up). Anything
// else gives no splash picture, and start-up goes on.
#include <cstdint>
#include <vector>

namespace Platform {
class Window;
}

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
// bytes of pixels after the 18-byte header): each logs a line naming the
// file (held back until LogPendingSplashLines while the log is not
// configured yet).
bool LoadSplashBitmap(const char16_t* gamePath, SSplashBitmap* out);

// The splash window of the start-up, open from before the engine starts
// until the game window is built: a bare pop-up window of 640 x 480 pixels
// (whatever the picture's size), centred, showing the picture of the file
// from its top-left corner (over black: the window has no per-pixel
// transparency here). Null when there is no picture or no display; the
// start-up goes on either way. visible false keeps it hidden (tests).
// Logs "Splash <file> <width> x <height>" when it shows.
Platform::Window* OpenSplashWindow(const char16_t* gamePath, bool visible = true);
// The splash's lines from before the log was configured (the splash opens
// before the engine starts), written now; the start-up calls it once the
// engine has read its configuration.
void LogPendingSplashLines();
// Destroys the splash window (null: nothing); the pointer becomes null.
void CloseSplashWindow(Platform::Window*& window);
