#pragma once
// The records of the loot buffers (main type 45): the notices that fill the
// loot windows (one item, the whole list), the loot messages the player
// reads in the chat, and the player's decision (45/0). Payload offsets count
// from the first byte after the 4-byte header. Header-only: the local test
// server writes them too.
#include <cstdint>
#include <vector>

#include "bridge/GameMessage.h"

// The flags byte that begins every payload of main type 45.
struct SLootFlags {
    static constexpr uint8_t kKindMask = 0x0F;  // 0 one entry, 1 decision, 2 all entries, 4 special message
    static constexpr uint8_t kTeamBuffer = 0x10;  // the team or raid buffer (the allocation window)
    static constexpr uint8_t kMessage = 0x20;     // a loot message for the chat
};

// One change of a loot buffer (12 bytes): added (0) or removed (1), the
// added item's picture value, its key (also of an item replacing a removed
// one), the removed key, the take-bind flag, the seconds for the decision
// (dice offers) and the added (or replacing, 0 none) item.
struct SItemBufferNotify {
    static constexpr uint8_t kAdded = 0;
    static constexpr uint8_t kRemoved = 1;
    uint8_t byFlags = 0;
    uint8_t byChange = 0;
    uint8_t byPicture = 0;
    uint8_t byKeyNew = 0;
    uint8_t byKeyDel = 0;
    uint8_t bTakeBind = 0;
    uint16_t wSeconds = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SItemBufferNotify, byFlags, byChange, byPicture, byKeyNew, byKeyDel, bTakeBind, wSeconds, dwItemID)
};
GAME_MESSAGE_RECORD(SItemBufferNotify);

// One entry of the whole list (8 bytes): key, picture value, the seconds
// already run on its time bar, take-bind flag, item.
struct SItemBufferEntry {
    uint8_t byKey = 0;
    uint8_t byPicture = 0;
    uint8_t byElapsed = 0;
    uint8_t bTakeBind = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SItemBufferEntry, byKey, byPicture, byElapsed, bTakeBind, dwItemID)
};
GAME_MESSAGE_RECORD(SItemBufferEntry);

// The whole list (4 + 8 n bytes, n at most 5): flags, n, two unread bytes,
// the entries. A count above five or past the payload refuses the list.
struct SItemBufferList {
    static constexpr size_t kMaxEntries = 5;
    uint8_t byFlags = 0;
    uint8_t byCount = 0;
    std::vector<SItemBufferEntry> vecEntry;
    GAME_RECORD(SItemBufferList, byFlags, byCount, KPad{2}, KCountedBy(byCount, vecEntry))
    static SItemBufferList Sample() {
        SItemBufferList m;
        m.byFlags = 2;
        m.byCount = 2;
        m.vecEntry = {{7, 1, 3, 0, 1234}, {9, 2, 0, 1, 5678}};
        return m;
    }
};
GAME_MESSAGE_RECORD(SItemBufferList);

// The head of a loot message (20 bytes): flags, code (low nibble a
// sub-kind, high nibble the event), the number of entries, an unread byte,
// players A and B (0 none). The entries follow (SLootMessageEntry).
struct SLootMessageHead {
    uint8_t byFlags = 0;
    uint8_t byCode = 0;
    uint8_t byCount = 0;
    uint64_t qwPlayerA = 0;
    uint64_t qwPlayerB = 0;
    GAME_RECORD(SLootMessageHead, byFlags, byCode, byCount, KPad{1}, qwPlayerA, qwPlayerB)
};
GAME_MESSAGE_RECORD(SLootMessageHead);

// One entry of a loot message (8 bytes): count, three unread bytes, item.
struct SLootMessageEntry {
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SLootMessageEntry, byCount, KPad{3}, dwItemID)
};
GAME_MESSAGE_RECORD(SLootMessageEntry);

// 45/0, the player's decision (16 bytes): flags (kind 1, bit 4 the buffer),
// decision (0 take or allocate, 1 give up), the item's key, an unset byte,
// the item, the chosen member (0 for take and give up).
struct SDecideNonPackRecord {
    static constexpr uint8_t kDecisionKind = 1;
    uint8_t byFlags = 0;
    uint8_t byDecision = 0;
    uint8_t byKey = 0;
    uint32_t dwItemID = 0;
    uint64_t qwTarget = 0;
    GAME_RECORD(SDecideNonPackRecord, byFlags, byDecision, byKey, KPad{1}, dwItemID, qwTarget)
};
GAME_MESSAGE_RECORD(SDecideNonPackRecord);

// 93/0 from the client, the dice answer (4 bytes): 0 first roll, 1 second
// roll, 2 cancel or time-out (1 without the give-up switch); the row's key.
struct SDiceAnswerRecord {
    uint8_t byAnswer = 0;
    uint8_t byKey = 0;
    GAME_RECORD(SDiceAnswerRecord, byAnswer, byKey, KPad{2})
};
GAME_MESSAGE_RECORD(SDiceAnswerRecord);

// A loot message as its texts read it: the head and the entries that
// arrived whole (at most the head's count).
struct SLootMessage {
    SLootMessageHead head;
    std::vector<SLootMessageEntry> vecEntry;
    uint8_t Kind() const { return uint8_t(head.byFlags & SLootFlags::kKindMask); }
    uint8_t Event() const { return uint8_t(head.byCode >> 4); }
    uint8_t SubKind() const { return uint8_t(head.byCode & 0x0F); }
    uint32_t Item() const { return vecEntry.empty() ? 0 : vecEntry[0].dwItemID; }
    int32_t Count() const { return vecEntry.empty() ? 0 : int32_t(vecEntry[0].byCount); }
};
