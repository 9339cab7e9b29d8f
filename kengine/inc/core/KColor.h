#pragma once
// The engine's colour record: four bytes in the order alpha, red, green,
// blue. The renderer packs it as alpha x 2^24 + red x 2^16 + green x 2^8 +
// blue. Materials, after-images and particle keys store it in this order.
#include <cstdint>

struct KColor {
    uint8_t a = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr KColor() = default;
    constexpr KColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) : a(alpha), r(red), g(green), b(blue) {}

    constexpr uint32_t ToARGB() const {
        return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
    constexpr bool operator==(const KColor& o) const { return a == o.a && r == o.r && g == o.g && b == o.b; }
};
static_assert(sizeof(KColor) == 4, "the colour record is four bytes");
