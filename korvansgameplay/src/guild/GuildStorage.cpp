// The guild storage's records (guild/GuildStorage.h): an access record read
// from and written to its packed bit string, and the item-command message's
// reset.
#include "guild/GuildStorage.h"

#include "core/KException.h"

#include <algorithm>
#include <iterator>

#include "KByteOrder.h"

namespace {

// Bits of a packed access record, read as a little-endian bit string.
uint64_t RecordBits(const uint8_t* bytes, int32_t from, int32_t count) {
    // Bit 0 is the lowest bit of the first byte. Bit 292, for example, is bit 4 of byte 36, and
    // the first bit read becomes the lowest of the result.
    uint64_t v = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bit = from + i;
        if (bytes[bit / 8] & (1u << (bit % 8))) v |= uint64_t(1) << i;
    }
    return v;
}

void PutRecordBits(uint8_t* bytes, int32_t from, int32_t count, uint64_t v) {
    // Zeros are written as well as ones, so old content of the field is replaced while
    // neighbouring bits keep their value. Bits of v above count are dropped.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bit = from + i;
        if ((v >> i) & 1u)
            bytes[bit / 8] = uint8_t(bytes[bit / 8] | (1u << (bit % 8)));
        else
            bytes[bit / 8] = uint8_t(bytes[bit / 8] & ~(1u << (bit % 8)));
    }
}

// The bit fields start after the four bytes of dwTime, which lie at 32 to 35.
constexpr int32_t kRecordBitsAt = 36 * 8;

}  // namespace

int32_t SACCESSRECORD::Unpack(const uint8_t* bytes, int32_t available) {
    K_GUARD_BEGIN
    Reset();
    // The type is only known once the bits are read, so the shorter gold length is required first
    // and the item length further down.
    if (!bytes || available < kGoldBytes) return -1;
    for (size_t i = 0; i < kNameChars; ++i) szName[i] = char16_t(LoadLe<uint16_t>(bytes + 2 * i));
    szName[kNameChars] = 0;
    dwTime = LoadLe<uint32_t>(bytes + 32);
    const eAccessType type = eAccessType(RecordBits(bytes, kRecordBitsAt, 2));
    if (type == eAT_SaveItem || type == eAT_TakeItem) {
        if (available < kItemBytes) {
            // The name and time are already filled in, so the record is emptied again to leave
            // nothing half read.
            Reset();
            return -1;
        }
        eType = type;
        byPage = uint8_t(RecordBits(bytes, kRecordBitsAt + 2, 2));
        dwItemID = uint32_t(RecordBits(bytes, kRecordBitsAt + 4, 18));
        byCount = uint8_t(RecordBits(bytes, kRecordBitsAt + 22, 8));
        wMergeID = uint16_t(RecordBits(bytes, kRecordBitsAt + 30, 16));
        return kItemBytes;
    }
    eType = type;
    dwGold = uint32_t(RecordBits(bytes, kRecordBitsAt + 2, 32));
    return kGoldBytes;
    K_GUARD_END(u"SACCESSRECORD::Unpack")
}

int32_t SACCESSRECORD::Pack(uint8_t* out, int32_t room) const {
    K_GUARD_BEGIN
    const int32_t length = IsItem() ? kItemBytes : kGoldBytes;
    if (!out || room < length || eType == eAT_None) return -1;
    // Clears the spare bits behind the last field, so equal records give equal bytes.
    std::fill(out, out + length, uint8_t(0));
    for (size_t i = 0; i < kNameChars; ++i) StoreLe<uint16_t>(out + 2 * i, uint16_t(szName[i]));
    StoreLe<uint32_t>(out + 32, dwTime);
    PutRecordBits(out, kRecordBitsAt, 2, uint64_t(eType));
    if (IsItem()) {
        PutRecordBits(out, kRecordBitsAt + 2, 2, byPage);
        // Offsets and widths must match Unpack. Eighteen bits hold item ids up to 262143, and the
        // two bits of the page hold 0 to 3.
        PutRecordBits(out, kRecordBitsAt + 4, 18, dwItemID);
        PutRecordBits(out, kRecordBitsAt + 22, 8, byCount);
        PutRecordBits(out, kRecordBitsAt + 30, 16, wMergeID);
    } else {
        PutRecordBits(out, kRecordBitsAt + 2, 32, dwGold);
    }
    return length;
    K_GUARD_END(u"SACCESSRECORD::Pack")
}

void SGuildStorageTransaction::Reset() {
    K_GUARD_BEGIN
    byProcType = 0;
    byResult = 0;
    wCmdCount = 0;
    // Checksums and commands are cleared over their whole arrays, not just up to the former
    // wCmdCount.
    std::fill(std::begin(unCheckSum), std::end(unCheckSum), 0u);
    for (SItemTransCmd& c : arrCmd) c = SItemTransCmd{};
    K_GUARD_END(u"SGuildStorageTransaction::Reset")
}
