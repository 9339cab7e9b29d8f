#pragma once
// Mouse cursors from animated cursor files (RIFF "ACON": an "anih" header
// and a "fram" list of "icon" frames, each an icon or cursor file).
//
//     std::string why;
//     Platform::Cursor* c = Platform::LoadCursorFromFile(path, &why);  // null: use the default, log why
//     Platform::SetCursor(c);                                         // null: the system's default cursor
//
// The first frame is shown (a still cursor). The file is decoded at load
// time; the SDL colour cursor is made when the cursor is first shown, so
// cursors may be loaded before the window exists.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

struct CursorImage {
    uint32_t width = 0, height = 0;
    int32_t hotX = 0, hotY = 0;
    std::vector<uint8_t> rgba;  // width x height texels, top row first
};

// Decodes the first frame of an animated cursor file. False with a reason
// for anything that is not a well-formed file (bounds-checked throughout).
bool DecodeAnimatedCursor(const uint8_t* data, size_t size, CursorImage* out, std::string* error);

struct Cursor;
// Null (with *error) when the file is missing or damaged.
Cursor* LoadCursorFromFile(const std::filesystem::path& path, std::string* error);
void FreeCursor(Cursor* cursor);
const CursorImage* GetCursorImage(const Cursor* cursor);
// Shows the cursor over the windows (null: the default cursor). False when
// there is no video or SDL refused the picture (the default is shown then).
bool SetCursor(Cursor* cursor);

}  // namespace Platform
