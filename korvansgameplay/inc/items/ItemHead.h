#pragma once
// The item head and one item change, the records that the item messages
// and transactions carry (items/CompItemData.h holds the whole item record
// around the head; items/ItemAreaMain.h applies lists of changes). They need
// nothing of the game, so the transaction records of the backpack, the
// storage and the guild storage hold them without the item containers.
#include <cstdint>

// ---------------------------------------------------------------- the head
// byte 0-3: item id bits 0-16 in the low 17 bits of the word at byte 0;
//           bits 1-7 of byte 2 are the dynamic flags 1-7; byte 3 the count
// byte 4-5: endurance in bits 0-9, identify flag bit 10 (bit 2 of byte 5),
//           reserved bits 11-13, item id bit 17 in bit 14 (bit 6 of byte 5),
//           chat marker bit 15 (only inside the chat-link form)
// byte 6-7: merge id of the main merge (0 = none)
// byte 8-15: two reserved words, carried unchanged
struct SPLAYERITEM {
    uint8_t m_abyHead[16] = {0, 0, 0, 1};

    static constexpr uint32_t kMaxItemID = 0x3FFFF;

    // The 18-bit id of a 16-byte head in memory (null gives 0).
    static uint32_t ReadItemID(const uint8_t* head) {
        if (!head) return 0;
        const uint32_t low = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2] & 0x01) << 16;
        return low | ((head[5] & 0x40) ? 0x20000u : 0u);
    }
    // The 10-bit endurance of a 16-byte head in memory (null gives 0).
    static uint16_t ReadEndurance(const uint8_t* head) {
        if (!head) return 0;
        return uint16_t((head[4] | (uint32_t(head[5]) << 8)) & 0x3FF);
    }

    uint32_t GetItemID() const { return ReadItemID(m_abyHead); }
    // Stores bits 0-16 and bit 17 of the id (cut to 18 bits); the dynamic
    // flags and the other bits of byte 5 are kept. Returns the stored id.
    uint32_t SetItemID(uint32_t id) {
        id &= kMaxItemID;
        m_abyHead[0] = uint8_t(id);
        m_abyHead[1] = uint8_t(id >> 8);
        m_abyHead[2] = uint8_t((m_abyHead[2] & 0xFE) | ((id >> 16) & 1u));
        m_abyHead[5] = uint8_t((m_abyHead[5] & 0xBF) | ((id & 0x20000u) ? 0x40 : 0));
        return id;
    }
    uint8_t GetCount() const { return m_abyHead[3]; }
    void SetCount(uint8_t count) { m_abyHead[3] = count; }
    uint16_t GetEndurance() const { return ReadEndurance(m_abyHead); }
    // The low 10 bits; the identify flag, id bit 17 and the rest stay.
    void SetEndurance(uint16_t value) {
        const uint16_t word = uint16_t((Word4() & ~0x3FFu) | (value & 0x3FFu));
        SetWord4(word);
    }
    int32_t GetIdentifyFlag() const { return (m_abyHead[5] >> 2) & 1; }
    void SetIdentifyFlag(int32_t on) { m_abyHead[5] = uint8_t(on ? (m_abyHead[5] | 0x04) : (m_abyHead[5] & ~0x04)); }
    // Bit 15 of the endurance word: set only inside the chat-link form.
    int32_t GetChatMarker() const { return (m_abyHead[5] >> 7) & 1; }
    void SetChatMarker(int32_t on) { m_abyHead[5] = uint8_t(on ? (m_abyHead[5] | 0x80) : (m_abyHead[5] & 0x7F)); }
    uint16_t GetMergeID() const { return uint16_t(m_abyHead[6] | (uint16_t(m_abyHead[7]) << 8)); }
    void SetMergeID(uint16_t id) {
        m_abyHead[6] = uint8_t(id);
        m_abyHead[7] = uint8_t(id >> 8);
    }
    // Dynamic flags 1-7 (bits 1-7 of byte 2); another number answers 0 and
    // changes nothing.
    int32_t GetDynamicFlag(int32_t n) const { return n >= 1 && n <= 7 ? (m_abyHead[2] >> n) & 1 : 0; }
    void SetDynamicFlag(int32_t n, int32_t on) {
        if (n < 1 || n > 7) return;
        m_abyHead[2] = uint8_t(on ? (m_abyHead[2] | (1u << n)) : (m_abyHead[2] & ~(1u << n)));
    }
    // Bytes 8-15 as a signed 64-bit little-endian number (the key the grow
    // results carry).
    int64_t GetKey64() const {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | m_abyHead[8 + i];
        return int64_t(v);
    }
    bool operator==(const SPLAYERITEM&) const = default;

private:
    uint16_t Word4() const { return uint16_t(m_abyHead[4] | (uint16_t(m_abyHead[5]) << 8)); }
    void SetWord4(uint16_t w) {
        m_abyHead[4] = uint8_t(w);
        m_abyHead[5] = uint8_t(w >> 8);
    }
};
static_assert(sizeof(SPLAYERITEM) == 16, "the item head is 16 bytes");

// One item change: page (0xFF = not decided), slot (-1 = any), signed count
// change, the item's head. Input lists carry global indexes in nIndex;
// the simulation's lists carry the slot within byPage.
struct SItemTransCmd {
    uint8_t byPage = 0xFF;
    int32_t nIndex = -1;
    int32_t nCount = 0;
    SPLAYERITEM sItem;
    // Field by field: the page, the slot, the count change and the head.
    void CopyFrom(const SItemTransCmd& other) {
        byPage = other.byPage;
        nIndex = other.nIndex;
        nCount = other.nCount;
        sItem = other.sItem;
    }
    bool operator==(const SItemTransCmd&) const = default;
};
static_assert(sizeof(SItemTransCmd) == 28, "the item change is 28 bytes");
