#pragma once
// CCompItemData: the operations on the 80-byte item record.
//
// The least form: only the accessor the skill and state tables' readers of
// the merge value need; the record's other operations come with the item
// records.
#include <cstdint>

class CCompItemData {
public:
    static constexpr int32_t kItemRecordSize = 80;

    // The merge value: the unsigned 16-bit little-endian field at byte 32 of
    // an item record (null gives 0).
    static uint16_t GetWord20(const uint8_t* record) {
        if (!record) return 0;
        return uint16_t(record[32] | (uint16_t(record[33]) << 8));
    }
};
