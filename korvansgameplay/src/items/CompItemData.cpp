#include "items/CompItemData.h"

namespace {

// Reads one byte at `at`, moving on; false when it lies past the length.
struct SChatLinkCursor {
    const uint8_t* data;
    int32_t length;
    int32_t at;
    bool Take(int32_t bytes) {
        if (bytes < 0 || at + bytes > length) return false;
        at += bytes;
        return true;
    }
    bool Byte(uint8_t& out) {
        if (at + 1 > length) return false;
        out = data[at++];
        return true;
    }
};

// The grow-weapon body of tag 9 (every count after the first is sent plus 1).
bool SkipGrowBody(SChatLinkCursor& c) {
    uint8_t g = 0, n = 0;
    if (!c.Byte(g) || !c.Take(6 + 4 + 2)) return false;
    for (int list = 0; list < 4; ++list)
        if (!c.Byte(n) || !c.Take(2 * uint8_t(n - 1))) return false;
    if (!c.Take(12)) return false;
    for (int pairs = 0; pairs < 2; ++pairs)
        if (!c.Byte(n) || !c.Take(3 * uint8_t(n - 1))) return false;
    if (!c.Byte(n) || !c.Take(uint8_t(n - 1))) return false;
    return c.Take(2 * g);
}

}  // namespace

int32_t CCompItemData::ReadChatLinkItemID(const uint8_t* block, int32_t length, uint32_t& itemId) {
    if (!block || length > kChatLinkSize || length < 9) return -1;
    SChatLinkCursor c{block, length, 8};
    uint8_t fields = 0;
    if (!c.Byte(fields) || fields == 0) return -1;
    for (int32_t i = 0; i + 1 < fields; ++i) {
        uint8_t tag = 0, count = 0;
        if (!c.Byte(tag)) return -1;
        bool fits = true;
        switch (tag) {
            case 1: fits = c.Take(8); break;
            case 2: fits = c.Take(12); break;
            case 3: fits = c.Take(3); break;
            case 4:
            case 5:
            case 8: fits = c.Take(2); break;
            case 6: fits = c.Byte(count) && c.Take(2 * count); break;
            case 7: fits = c.Byte(count) && c.Take(10 + 3 * (count > 10 ? 10 : count)); break;
            case 9: fits = SkipGrowBody(c); break;
            case 10: fits = c.Byte(count) && c.Take(4 * count); break;
            default: return -1;
        }
        if (!fits) return -1;
    }
    itemId = GetItemID(block);
    return 0;
}
