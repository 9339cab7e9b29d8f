#pragma once
// The local test server's small helpers for item messages, shared by the
// backpack and storage models: the 16-byte item head of a slot, the bytes
// of a written message, and a request's record read after its 4-byte header.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "TestServer.h"
#include "WorldMessages.h"
#include "items/ItemMessages.h"
#include "MessageReader.h"
#include "MessageWriter.h"

namespace testserver {

// An item's 16-byte head: id (17 bits) and count, the high-id flag, and the
// 64-bit key at 8.
inline std::array<uint8_t, 16> ItemHeadOf(uint32_t itemId, uint8_t count, uint64_t key = 0) {
    std::array<uint8_t, 16> h{};
    h[0] = uint8_t(itemId);
    h[1] = uint8_t(itemId >> 8);
    h[2] = uint8_t((itemId >> 16) & 1);
    h[3] = count;
    if (itemId & 0x20000) h[5] = 0x40;
    for (int i = 0; i < 8; ++i) h[size_t(8 + i)] = uint8_t(key >> (8 * i));
    return h;
}

inline std::vector<uint8_t> WrittenBytes(const CMessageWriter& w) {
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
}

// 50/14 for items without extension fields: the head, whose data length and
// count the entries set, then the entries (SItemExtensionBareAnswer).
inline std::vector<uint8_t> ExtensionAnswer(uint8_t area, uint8_t page, uint64_t target,
                                            std::vector<SItemExtensionBareEntry> entries) {
    return RecordMessage(50, 14, SItemExtensionBareAnswer::Of(area, page, target, std::move(entries)));
}

// The request's record from its payload (after route, pad, type and sub).
template <class R>
bool ReadItemRequest(const Message& m, R& record) {
    if (m.bytes.size() < 4) return false;
    CMessageReader r(m.bytes.data() + 4, m.bytes.size() - 4);
    return record.Read(r);
}

}  // namespace testserver
