#pragma once
// The guild storage's records: an access record (who deposited or took
// what, 41 or 42 bytes packed as a bit string on the wire), the decoded
// item-command message (44/19) the storage transaction applies, and the
// sizes both share with the test server.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "items/ItemAreaMain.h"

namespace GuildStorage {

constexpr int32_t kSlots = 320;
constexpr int32_t kPageSlots = 80;
constexpr int32_t kPages = 4;
constexpr int32_t kSums = 16;
// Item commands (44/19): the head (16 sums, flags, kind) and its forms.
constexpr size_t kCommandHeadBytes = 68;
constexpr uint8_t kFlagResult = 0x01;
constexpr uint8_t kFlagSingle = 0x04;
constexpr uint8_t kFlagIdOnly = 0x08;
constexpr uint8_t kFlagUnitCount = 0x10;
constexpr uint8_t kFlagUnitGain = 0x20;
constexpr uint8_t kFlagSlot = 0x40;
constexpr uint8_t kKindLoadAll = 64;
constexpr uint8_t kKindGainWithExtension = 17;
// The item area kind of the guild storage in the item extension requests.
constexpr uint8_t kExtensionArea = 5;
// Access records (44/32): at most 10 a message, 1000 a list, 100 pages, in
// a record area of 420 bytes after an 8-byte head.
constexpr int32_t kRecordsPerPage = 10;
constexpr int32_t kMaxRecordTotal = 1000;
constexpr int32_t kMaxRecordPage = 100;
constexpr size_t kRecordPageHead = 8;
constexpr size_t kRecordArea = 420;
// The gold either side may hold after a deposit or a take.
constexpr int64_t kMaxGold = 2140000000;
// Quotas that mean "no limit".
constexpr uint16_t kNoItemQuota = 0xFFFF;
constexpr uint32_t kNoGoldQuota = 9999999;

}  // namespace GuildStorage

enum eAccessType : int32_t {
    eAT_SaveItem = 0,
    eAT_TakeItem = 1,
    eAT_SaveGold = 2,
    eAT_TakeGold = 3,
    eAT_None = 4,
};

// One access record as the record page shows it.
struct SACCESSRECORD {
    static constexpr size_t kNameChars = 16;
    static constexpr int32_t kItemBytes = 42;
    static constexpr int32_t kGoldBytes = 41;

    eAccessType eType = eAT_None;
    char16_t szName[kNameChars + 1] = {};
    uint32_t dwTime = 0;  // hours of the game clock
    uint8_t byPage = 0;
    uint32_t dwItemID = 0;  // 18 bits
    uint8_t byCount = 0;
    uint16_t wMergeID = 0;
    uint32_t dwGold = 0;

    void Reset() { *this = SACCESSRECORD{}; }
    bool IsItem() const { return eType == eAT_SaveItem || eType == eAT_TakeItem; }
    // Reads one packed record from at most 'available' bytes: its length
    // (42 for an item, 41 for gold), or -1 when it does not fit (the record
    // is then reset).
    int32_t Unpack(const uint8_t* bytes, int32_t available);
    // The packed form (the test server writes records with it): the length
    // written, or -1 when 'room' is too small.
    int32_t Pack(uint8_t* out, int32_t room) const;
};

// 44/19 decoded (about 9 KB: keep it off small stacks).
struct SGuildStorageTransaction {
    uint8_t byProcType = 0;
    uint8_t byResult = 0;
    uint16_t wCmdCount = 0;
    uint32_t unCheckSum[GuildStorage::kSums] = {};
    std::array<SItemTransCmd, GuildStorage::kSlots> arrCmd{};
    // Every entry as the reader starts it: no slot, no count, an item head
    // whose count byte is 1.
    void Reset();
};
