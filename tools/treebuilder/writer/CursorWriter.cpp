/*
 * Generates small animated cursors in memory and writes a named set of them to disk. A chunk's
 * size precedes its body, so the data is nested from the inside out: each picture becomes a cursor
 * image, the images fill the frame list, and the header and list fill the outer RIFF chunk.
 * Nothing is read from outside, so the same seed and hot spot give the same bytes.
 */
#include "CursorWriter.h"

#include "KByteOrder.h"

namespace fs = std::filesystem;

namespace GameTreeWriter {

namespace {

// The bitmap is built first because the directory entry in front of it holds its size: 40 bytes of
// header, 4096 of texels and 128 of mask, 4264 in all.
Bytes CursorWriterIcon(uint32_t seed, uint16_t hotX, uint16_t hotY, uint32_t frame) {
    constexpr uint32_t kSide = 32;
    Bytes bitmap;
    KByteWriter b(bitmap);
    b.WriteU32(40);
    b.WriteI32(int32_t(kSide));
    b.WriteI32(int32_t(kSide * 2));  // picture and mask
    b.WriteU16(1);
    b.WriteU16(32);
    for (int i = 0; i < 6; ++i) b.WriteU32(0);
    // Each channel stays within 40 to 239. Only blue depends on the frame, which makes the
    // animation visible: seed 1 gives red 93 and green 137, with blue 71 in frame 0 and 131 in
    // frame 1.
    const uint8_t red = uint8_t(40 + (seed * 53) % 200), green = uint8_t(40 + (seed * 97) % 200),
                  blue = uint8_t(40 + (seed * 31 + frame * 60) % 200);
    for (uint32_t row = 0; row < kSide; ++row) {
        const uint32_t y = kSide - 1 - row;  // bottom-up
        for (uint32_t x = 0; x < kSide; ++x) {
            const bool inside = x <= y && x + y / 2 < 24;  // an arrow pointing up-left
            b.WriteU8(blue);
            b.WriteU8(green);
            b.WriteU8(red);
            b.WriteU8(inside ? 255 : 0);
        }
    }
    for (uint32_t row = 0; row < kSide; ++row) {
        const uint32_t y = kSide - 1 - row;
        uint32_t mask = 0;
        // A set bit leaves the screen showing, so this test must stay the exact opposite of the
        // picture's. The leftmost texel is bit 31, hence the high byte is written first.
        for (uint32_t x = 0; x < kSide; ++x)
            if (!(x <= y && x + y / 2 < 24)) mask |= 1u << (31 - x);
        b.WriteU8(uint8_t(mask >> 24));
        b.WriteU8(uint8_t(mask >> 16));
        b.WriteU8(uint8_t(mask >> 8));
        b.WriteU8(uint8_t(mask));
    }
    Bytes icon;
    KByteWriter w(icon);
    w.WriteU16(0);
    w.WriteU16(2);  // a cursor
    w.WriteU16(1);
    w.WriteU8(uint8_t(kSide));
    w.WriteU8(uint8_t(kSide));
    w.WriteU8(0);
    w.WriteU8(0);
    w.WriteU16(hotX);
    w.WriteU16(hotY);
    w.WriteU32(uint32_t(bitmap.size()));
    // The bitmap starts after the 6-byte file header and one 16-byte directory entry.
    w.WriteU32(22);
    icon.insert(icon.end(), bitmap.begin(), bitmap.end());
    return icon;
}

void CursorWriterChunk(Bytes& out, const char* id, const Bytes& body) {
    out.insert(out.end(), id, id + 4);
    KByteWriter(out).WriteU32(uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own size.
    if (body.size() & 1) out.push_back(0);
}

}  // namespace

Bytes AnimatedCursorFile(uint32_t seed, uint16_t hotX, uint16_t hotY) {
    Bytes anih;
    KByteWriter a(anih);
    a.WriteU32(36);
    a.WriteU32(2);   // frames
    a.WriteU32(2);   // steps
    a.WriteU32(0);
    a.WriteU32(0);
    a.WriteU32(0);
    a.WriteU32(0);
    a.WriteU32(10);  // jiffies per frame
    a.WriteU32(1);   // frames are icon files
    Bytes frames = {'f', 'r', 'a', 'm'};
    for (uint32_t f = 0; f < 2; ++f) CursorWriterChunk(frames, "icon", CursorWriterIcon(seed, hotX, hotY, f));
    Bytes body = {'A', 'C', 'O', 'N'};
    CursorWriterChunk(body, "anih", anih);
    CursorWriterChunk(body, "LIST", frames);
    Bytes out;
    CursorWriterChunk(out, "RIFF", body);
    return out;
}

const std::vector<std::string>& SampleCursorNames() {
    static const std::vector<std::string> names = {
        "Normal.ani", "Combat.ani", "Catch.ani",  "Talk.ani",    "n_down.ani",     "Forbid.ani",
        "magic.ani",  "always.ani", "down.ani",   "fight.ani",   "I.ani",          "noway.ani",
        "over.ani",   "AdjustSize.ani", "point.ani", "Hammer.ani", "fuction.ani", "RepairHorse.ani",
        "IdentifyUndo.ani", "egg.ani"};
    return names;
}

bool WriteSampleCursors(const fs::path& treeRoot) {
    uint32_t seed = 1;
    for (const std::string& name : SampleCursorNames()) {
        // The seed follows the list position, so inserting a name recolours those after it.
        const uint16_t hot = name == "I.ani" ? 15 : 0;  // the text cursor's hot spot is its middle
        if (!WriteFileBytes(treeRoot / "EngineResource" / "Cursors" / name, AnimatedCursorFile(seed++, hot, hot)))
            return false;
    }
    return true;
}

}  // namespace GameTreeWriter
