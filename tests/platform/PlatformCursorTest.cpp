// Animated cursor files: the first frame becomes the cursor picture; any
// damaged file is refused with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KByteOrder.h"
#include "PlatformCursor.h"

namespace {

using CursorBytes = std::vector<uint8_t>;

void CursorChunk(CursorBytes& out, const char* id, const CursorBytes& body) {
    out.insert(out.end(), id, id + 4);
    KByteWriter(out).WriteU32(uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// A cursor file (type 2) of one 4 x 2 picture: 32-bit texels, or 1-bit
// texels with a two-colour palette; both with an AND mask.
CursorBytes CursorIcon(uint16_t bits, uint16_t hotX, uint16_t hotY) {
    CursorBytes bmp;
    KByteWriter b(bmp);
    b.WriteU32(40);
    b.WriteI32(4);
    b.WriteI32(4);  // 2 rows of picture, 2 of mask
    b.WriteU16(1);
    b.WriteU16(bits);
    for (int i = 0; i < 6; ++i) b.WriteU32(0);
    if (bits == 32) {
        // Bottom row first: row 1 then row 0. Texels B, G, R, A.
        for (uint8_t v : {10, 20, 30, 255, 0, 0, 0, 0, 1, 2, 3, 128, 0, 0, 0, 0}) b.WriteU8(v);  // row 1
        for (uint8_t v : {50, 60, 70, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) b.WriteU8(v);    // row 0
    } else {
        for (uint8_t v : {0, 0, 0, 0, 255, 255, 255, 0}) b.WriteU8(v);  // palette: black, white
        for (uint8_t v : {0x50, 0, 0, 0}) b.WriteU8(v);  // row 1: 0101 (rows padded to 4 bytes)
        for (uint8_t v : {0xF0, 0, 0, 0}) b.WriteU8(v);  // row 0: 1111
    }
    for (uint8_t v : {0x00, 0, 0, 0}) b.WriteU8(v);  // mask row 1: all shown
    for (uint8_t v : {0x30, 0, 0, 0}) b.WriteU8(v);  // mask row 0: the last two hidden (bits 0011 from the left)
    CursorBytes icon;
    KByteWriter w(icon);
    w.WriteU16(0);
    w.WriteU16(2);
    w.WriteU16(1);
    for (uint8_t v : {4, 2, 0, 0}) w.WriteU8(v);
    w.WriteU16(hotX);
    w.WriteU16(hotY);
    w.WriteU32(uint32_t(bmp.size()));
    w.WriteU32(22);
    icon.insert(icon.end(), bmp.begin(), bmp.end());
    return icon;
}

CursorBytes CursorFile(const CursorBytes& icon, bool header = true) {
    CursorBytes anih(36, 0);
    anih[0] = 36;
    CursorBytes frames = {'f', 'r', 'a', 'm'};
    CursorChunk(frames, "icon", icon);
    CursorChunk(frames, "icon", icon);
    CursorBytes body = {'A', 'C', 'O', 'N'};
    if (header) CursorChunk(body, "anih", anih);
    CursorChunk(body, "LIST", frames);
    CursorBytes out;
    CursorChunk(out, "RIFF", body);
    return out;
}

TEST(PlatformCursor, TheFirstFrameBecomesTheCursorPicture) {
    Platform::CursorImage image;
    std::string why;
    CursorBytes colour = CursorFile(CursorIcon(32, 1, 7));
    ASSERT_TRUE(Platform::DecodeAnimatedCursor(colour.data(), colour.size(), &image, &why)) << why;
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 1);  // kept inside the picture
    // Top row first, R G B A; the picture's own alpha wins over the mask.
    const std::vector<uint8_t> top = {70, 60, 50, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 16), top);
    EXPECT_EQ(image.rgba[16 + 8 + 3], 128);

    CursorBytes mono = CursorFile(CursorIcon(1, 0, 0));
    ASSERT_TRUE(Platform::DecodeAnimatedCursor(mono.data(), mono.size(), &image, &why)) << why;
    // Row 0: white, white, then hidden by the mask; row 1: black, white, black, white.
    EXPECT_EQ(image.rgba[0], 255);
    EXPECT_EQ(image.rgba[3], 255);
    EXPECT_EQ(image.rgba[2 * 4 + 3], 0);
    EXPECT_EQ(image.rgba[3 * 4 + 3], 0);
    EXPECT_EQ(image.rgba[16 + 0], 0);
    EXPECT_EQ(image.rgba[16 + 4], 255);
    EXPECT_EQ(image.rgba[16 + 4 + 3], 255);
}

TEST(PlatformCursor, DamagedFilesAreRefusedWithAReason) {
    const CursorBytes good = CursorFile(CursorIcon(32, 0, 0));
    auto patched = [&](size_t at, uint8_t v) {
        CursorBytes b = good;
        b[at] = v;
        return b;
    };
    // Offsets: RIFF header 12, anih chunk 8 + 36, LIST header 8 + "fram" 4, icon chunk header 8.
    const size_t icon = 12 + 44 + 12 + 8, bitmap = icon + 22;
    struct Case {
        const char* what;
        CursorBytes file;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, 'X')},
        {"not ACON", patched(8, 'X')},
        {"cut short", CursorBytes(good.begin(), good.begin() + long(good.size() / 2))},
        {"chunk past the end", patched(16, 0xFF)},
        {"frames before the header", CursorFile(CursorIcon(32, 0, 0), false)},
        {"not an icon", patched(icon + 2, 7)},
        {"image outside the file", patched(icon + 18, 0xFF)},
        {"bit depth", patched(bitmap + 14, 3)},
        {"compressed", patched(bitmap + 16, 1)},
        {"huge picture", patched(bitmap + 7, 0x10)},
        {"odd picture height", patched(bitmap + 8, 5)},
    };
    for (const Case& c : cases) {
        Platform::CursorImage image;
        std::string why;
        EXPECT_FALSE(Platform::DecodeAnimatedCursor(c.file.data(), c.file.size(), &image, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    std::string why;
    EXPECT_EQ(Platform::LoadCursorFromFile("/nonexistent/Normal.ani", &why), nullptr);
    EXPECT_NE(why.find("Normal.ani"), std::string::npos);
    EXPECT_FALSE(Platform::SetCursor(nullptr));  // no video in this test: nothing to show
}

}  // namespace
