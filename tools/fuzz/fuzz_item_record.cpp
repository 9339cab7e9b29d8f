// The item record's wire forms take any bytes: the server form with and
// without its head and the 232-byte chat form each answer the bytes read or
// -1, never read past the length, and a record they produce packs again
// without harm.
//
// Input: one byte choosing the form (bit 0: chat form; bit 1: with head),
// then the bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "items/CompItemData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    // A buffer of exactly the given bytes, so that a read past them is seen.
    std::vector<uint8_t> bytes(data + 1, data + size);
    CCompItemData record;
    int32_t result = 0;
    if (mode & 1) {
        std::vector<uint8_t> block(CCompItemData::kChatLinkSize + 2, 0);
        const size_t n = bytes.size() < size_t(CCompItemData::kChatLinkSize) ? bytes.size() : size_t(CCompItemData::kChatLinkSize);
        if (n) std::memcpy(block.data(), bytes.data(), n);
        result = record.UnpackInChat_New3(block.data(), int32_t(n));
        if (result > int32_t(n)) __builtin_trap();
    } else {
        result = record.Unpack_New3((mode & 2) ? 1 : 0, bytes.data(), int32_t(bytes.size()));
        if (result > int32_t(bytes.size())) __builtin_trap();
    }
    uint8_t out[CCompItemData::kChatLinkSize + 2];
    const int32_t packed = record.PackInChat_New(out, CCompItemData::kChatLinkSize);
    if (packed >= 0) {
        CCompItemData again;
        if (again.UnpackInChat_New3(out, CCompItemData::kChatLinkSize) != packed) __builtin_trap();
    }
    CCompItemData copy(record);
    copy.Clear();
    return 0;
}
