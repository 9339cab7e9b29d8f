// The test server's equipment messages (EquipWorld.h).
#include "EquipWorld.h"

#include "WorldMessages.h"

namespace testserver {

namespace {

// Low byte first, hence the walk from the highest byte down. There is no bounds check: the caller
// must make sure that at + 8 bytes exist.
uint64_t ReadU64At(const std::vector<uint8_t>& m, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | m[at + size_t(i)];
    return v;
}

// `bytes` is the size of the whole message, these four header bytes included, so offsets in the
// builders below count from the message's start. It must be at least 4.
std::vector<uint8_t> Header(uint8_t main, uint8_t sub, size_t bytes) {
    std::vector<uint8_t> m(bytes, 0);
    m[0] = 9;
    m[2] = main;
    m[3] = sub;
    return m;
}

}  // namespace

std::vector<uint8_t> EquipWorld::Observed(uint64_t id, const std::array<uint32_t, kPositions>& items,
                                          const std::array<int16_t, 22>& totals) {
    std::vector<uint8_t> m = Header(87, 1, 4 + kObservePayload);
    PutU64(m, 4, id);
    for (int p = 0; p < kPositions; ++p) {
        if (!items[size_t(p)]) continue;
        // Position 0 starts at 12 and position 1 at 256. The 17 entries end at 12 + 17 * 244 =
        // 4160, just where the totals begin, so these constants have to change together.
        const size_t entry = 4 + kObserveEntryOffset + kObserveEntryBytes * size_t(p);
        // The 16-byte head (id bits 0-16, bit 17 in bit 6 of byte 5, count
        // 1) and a field count of 0.
        PutU16(m, entry, 17);
        const size_t item = entry + kObserveItemOffset;
        // The id is split over three places: 0x2ABCD gives CD, AB, then 0 for bit 16, and bit 17
        // becomes 0x40 in byte 5.
        const uint32_t itemId = items[size_t(p)];
        m[item] = uint8_t(itemId);
        m[item + 1] = uint8_t(itemId >> 8);
        m[item + 2] = uint8_t((itemId >> 16) & 1);
        m[item + 3] = 1;
        if (itemId & 0x20000u) m[item + 5] = 0x40;
    }
    // Negative totals travel as two's complement, -5 as 0xFFFB. The 22 values fill the last 44
    // bytes of the 4204 exactly.
    for (size_t t = 0; t < totals.size(); ++t) PutU16(m, 4 + kObserveStatOffset + 2 * t, uint16_t(totals[t]));
    return m;
}

std::vector<uint8_t> EquipWorld::HidingState(uint64_t id, uint16_t mask, uint8_t own) {
    std::vector<uint8_t> m = Header(46, 18, 15);
    PutU64(m, 4, id);
    PutU16(m, 12, mask);
    m[14] = own;
    return m;
}

std::vector<uint8_t> EquipWorld::TurnModelState(uint64_t id, uint8_t index, uint8_t second) {
    std::vector<uint8_t> m = Header(46, 31, 14);
    PutU64(m, 4, id);
    m[12] = index;
    m[13] = second;
    return m;
}

// Entries take 8 bytes each from offset 8, so the second starts at 16. The count is a single byte,
// which limits a message to 255 entries.
std::vector<uint8_t> EquipWorld::ModifyWorn(uint8_t type, const std::vector<SModifyEntry>& entries) {
    std::vector<uint8_t> m = Header(46, 7, 8 + 8 * entries.size());
    m[4] = type;
    m[6] = uint8_t(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        const size_t at = 8 + 8 * k;
        m[at] = entries[k].position;
        PutU16(m, at + 2, entries[k].value);
        PutU32(m, at + 4, entries[k].itemId);
    }
    return m;
}

std::vector<uint8_t> EquipWorld::DeleteWorn(uint64_t id, uint8_t position) {
    std::vector<uint8_t> m = Header(46, 46, 13);
    PutU64(m, 4, id);
    m[12] = position;
    return m;
}

std::vector<uint8_t> EquipWorld::LostToPlayer(uint64_t id, uint8_t announceOnly, uint32_t position, uint64_t receiver,
                                              const std::u16string& name, bool terminated) {
    // The fixed part ends with the receiver's id at 52-59 and the name is appended from 60: "Ann"
    // makes 68 bytes with its terminator, 66 without.
    std::vector<uint8_t> m = Header(46, 48, 60);
    PutU64(m, 4, id);
    m[13] = announceOnly;
    PutU32(m, 16, position);
    PutU64(m, 52, receiver);
    for (char16_t c : name) {
        m.push_back(uint8_t(c));
        m.push_back(uint8_t(c >> 8));
    }
    if (terminated) {
        m.push_back(0);
        m.push_back(0);
    }
    return m;
}

bool EquipWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType(), sub = m.subCommand();
    const bool equipment = (main == 46 && (sub == 8 || sub == 17 || sub == 29)) || main == 49 || (main == 87 && sub == 0);
    if (!equipment) return false;
    // Kept before the length checks, so Requests also shows messages that are too short or get no
    // answer here.
    m_vecRequests.push_back(m.bytes);
    if (main == 87 && sub == 0) {
        if (m.bytes.size() < 12) return true;
        replies.push_back(Observed(ReadU64At(m.bytes, 4), m_arrObservedItem, m_arrObservedTotal));
        return true;
    }
    if (main == 46 && sub == 17) {
        // The mask comes from SetHidingMask; nothing in the request changes it.
        replies.push_back(HidingState(m_qwMainId, m_wHidingMask, 1));
        return true;
    }
    if (main == 46 && sub == 29) {
        // A short request or an index above 3 is claimed without a reply.
        if (m.bytes.size() < 6 || m.bytes[4] > 3) return true;
        replies.push_back(TurnModelState(m_qwMainId, m.bytes[4], 0));
        return true;
    }
    // 46/8 and 49/x: kept; the backpack's world answers the put-on and
    // take-off.
    return false;
}

}  // namespace testserver
