#pragma once
// CCompItemData: the operations on the 80-byte item record.
//
// The least form: only the accessors that the tables' readers of the merge
// value, the durability queries and the chat's item-link reader need; the
// record's other operations come with the item records. Every accessor
// takes the record's bytes (little-endian) and answers 0 for null.
//
// The record begins with its 16-byte head: the item id in bits 0-16 of the
// word at byte 0 plus bit 6 of byte 5 (bit 17), the stack count at byte 3,
// the endurance in the low 10 bits of the 16-bit word at byte 4.
#include <cstdint>
#include <cstring>
#include <optional>

class CCompItemData {
public:
    // ---- one record (the doll equipment of a player pawn) ----
    // A growing weapon's block: its growth level and second grow byte.
    struct SGrowBlock {
        uint8_t byGrowLevel = 0;
        uint8_t bySecond = 0;
        bool operator==(const SGrowBlock&) const = default;
    };
    // The empty state: count 1 (first word 0x01000000), the rest zero.
    CCompItemData() { Reset(); }
    void Reset() {
        std::memset(m_abyRecord, 0, sizeof(m_abyRecord));
        m_abyRecord[3] = 1;
        m_oGrow.reset();
    }
    // From a 16-byte compact record: bytes 0-1 the id word, 2-5 the header
    // bytes, 6-7 the merge id, 8-15 the next two words.
    void FromCompact(const uint8_t compact[16]) {
        Reset();
        std::memcpy(m_abyRecord, compact, 6);
        m_abyRecord[32] = compact[6];
        m_abyRecord[33] = compact[7];
        std::memcpy(m_abyRecord + 8, compact + 8, 8);
    }
    uint32_t GetItemID() const { return GetItemID(m_abyRecord); }
    // Stores an 18-bit item id (bits 0-16 in the first word, bit 17 in byte 5).
    void SetItemID(uint32_t id) {
        m_abyRecord[0] = uint8_t(id);
        m_abyRecord[1] = uint8_t(id >> 8);
        m_abyRecord[2] = uint8_t((m_abyRecord[2] & 0xFE) | ((id >> 16) & 1));
        m_abyRecord[5] = uint8_t((m_abyRecord[5] & 0xBF) | ((id & 0x20000u) ? 0x40 : 0));
    }
    uint16_t GetMergeID() const { return GetWord20(m_abyRecord); }
    void SetMergeID(uint16_t merge) {
        m_abyRecord[32] = uint8_t(merge);
        m_abyRecord[33] = uint8_t(merge >> 8);
    }
    // 1 when the low 16 bits of the merge value are 0.
    int IsMergeValueEmpty() const { return GetMergeID() == 0 ? 1 : 0; }
    uint8_t GetDyeColor1() const { return m_abyRecord[28]; }
    uint8_t GetDyeColor2() const { return m_abyRecord[29]; }
    uint8_t GetDyeColor3() const { return m_abyRecord[30]; }
    void SetDyeColor(uint8_t a, uint8_t b, uint8_t c) {
        m_abyRecord[28] = a;
        m_abyRecord[29] = b;
        m_abyRecord[30] = c;
    }
    // The low 10 bits into the endurance bits, the other 6 kept.
    void SetEndurance(int32_t value) {
        const uint16_t word = uint16_t((m_abyRecord[4] | m_abyRecord[5] << 8) & ~0x3FF) | uint16_t(value & 0x3FF);
        m_abyRecord[4] = uint8_t(word);
        m_abyRecord[5] = uint8_t(word >> 8);
    }
    void SetSPlayerItemIdentifyFlag(int32_t on) {
        m_abyRecord[5] = uint8_t(on ? (m_abyRecord[5] | 4) : (m_abyRecord[5] & ~4));
    }
    const uint8_t* Data() const { return m_abyRecord; }
    uint8_t* Data() { return m_abyRecord; }

    uint8_t m_abyRecord[80];
    std::optional<SGrowBlock> m_oGrow;  // present on a growing weapon

    static constexpr int32_t kItemRecordSize = 80;
    // The chat-link form: a 232-byte block with no 16-bit zero unit.
    static constexpr int32_t kChatLinkSize = 232;

    // The merge value: the unsigned 16-bit little-endian field at byte 32 of
    // an item record (null gives 0).
    static uint16_t GetWord20(const uint8_t* record) {
        if (!record) return 0;
        return uint16_t(record[32] | (uint16_t(record[33]) << 8));
    }
    // The 18-bit item id of a head (a record or a chat-link block).
    static uint32_t GetItemID(const uint8_t* record) {
        if (!record) return 0;
        const uint32_t low = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2] & 0x01) << 16;
        return low | ((record[5] & 0x40) ? 0x20000u : 0u);
    }
    // The current endurance (0-1023).
    static int32_t GetEndurance(const uint8_t* record) {
        if (!record) return 0;
        return int32_t((record[4] | (uint32_t(record[5]) << 8)) & 0x3FF);
    }
    // Reads the item id out of a chat-link block of `length` bytes (at most
    // 232) after walking its tagged fields as the decoder does: 0 with the
    // id, or -1 for a length above 232, a field count byte of 0, a tag
    // outside 1-10 or a field that runs past the length.
    static int32_t ReadChatLinkItemID(const uint8_t* block, int32_t length, uint32_t& itemId);
};

// The 16-byte head of an item record, copied to and from messages unchanged:
// item id bits 0-16 in the word at byte 0 (bit 17 is bit 6 of byte 5),
// dynamic flags 1-7 in bits 1-7 of byte 2, the stack count at byte 3, the
// endurance in bits 0-9 of the word at byte 4, the merge id at bytes 6-7.
struct SPLAYERITEM {
    uint8_t m_abyHead[16] = {0, 0, 0, 1};

    uint32_t GetItemID() const { return CCompItemData::GetItemID(m_abyHead); }
    void SetItemID(uint32_t id) {
        m_abyHead[0] = uint8_t(id);
        m_abyHead[1] = uint8_t(id >> 8);
        m_abyHead[2] = uint8_t((m_abyHead[2] & 0xFE) | ((id >> 16) & 1u));
        m_abyHead[5] = uint8_t((m_abyHead[5] & 0xBF) | ((id & 0x20000u) ? 0x40 : 0));
    }
    uint8_t GetCount() const { return m_abyHead[3]; }
    void SetCount(uint8_t count) { m_abyHead[3] = count; }
    uint16_t GetMergeID() const { return uint16_t(m_abyHead[6] | (uint16_t(m_abyHead[7]) << 8)); }
    void SetMergeID(uint16_t id) {
        m_abyHead[6] = uint8_t(id);
        m_abyHead[7] = uint8_t(id >> 8);
    }
};
static_assert(sizeof(SPLAYERITEM) == 16);
