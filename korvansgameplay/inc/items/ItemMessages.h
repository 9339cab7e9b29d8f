#pragma once
// The records the item handlers read themselves: storage (main type 44),
// the backpack's cool-downs (46) and serial numbers (59). The records of
// the item operations are read by the player's operations that take them.
// Header-only: the local test server writes them too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bridge/GameMessage.h"

// 44/29: the guild storage's quota record: the two deposit rights, the
// main player's items taken today and the item quota (0xFFFF no limit), the
// gold taken today and the gold quota (9999999 no limit), and the hour the
// player's counters were last raised.
struct SGuildStorageStateRecord {
    uint8_t byAllowSaveItem = 0;
    uint8_t byAllowSaveGold = 0;
    uint16_t wItemTaken = 0;
    uint16_t wItemQuota = 0;
    uint32_t dwGoldTaken = 0;
    uint32_t dwGoldQuota = 0;
    uint32_t dwQuotaHour = 0;
    GAME_RECORD(SGuildStorageStateRecord, byAllowSaveItem, byAllowSaveGold, KPad{2}, wItemTaken, wItemQuota,
        dwGoldTaken, dwGoldQuota, dwQuotaHour)
};
GAME_MESSAGE_RECORD(SGuildStorageStateRecord);

// 46/19 and 46/20: the item whose cool-down starts or ends.
struct SItemCoolDownRecord {
    uint32_t dwItemID = 0;
    GAME_RECORD(SItemCoolDownRecord, dwItemID)
};
GAME_MESSAGE_RECORD(SItemCoolDownRecord);

// 59/16: the answer to a serial number: the result and the answer box's
// kind.
struct SSerialNumberResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byAnswerBox = 0;
    GAME_RECORD(SSerialNumberResultRecord, qwObjectID, byResult, byAnswerBox)
};
GAME_MESSAGE_RECORD(SSerialNumberResultRecord);

// 59/27: a gift pack's data; the gift pack window takes it while byKept
// (byte 22) is 0.
struct SGiftPackRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKept = 0;
    // 8, 12 the pack's key; 16 the content's item, 20 its count; 21 the
    // pack's slot byte.
    uint32_t dwKeyLow = 0;
    uint32_t dwKeyHigh = 0;
    uint32_t unItemID = 0;
    uint8_t byCount = 0;
    uint8_t bySlot = 0;
    GAME_RECORD(SGiftPackRecord, qwObjectID, dwKeyLow, dwKeyHigh, unItemID, byCount, bySlot, byKept)
};
GAME_MESSAGE_RECORD(SGiftPackRecord);

// 59/25: open a gift pack: 0, 4 its key; 8 its slot byte (12 bytes).
struct SGiftPackOpenRequest {
    uint32_t dwKeyLow = 0;
    uint32_t dwKeyHigh = 0;
    uint8_t bySlot = 0;
    GAME_RECORD(SGiftPackOpenRequest, dwKeyLow, dwKeyHigh, bySlot, KPad{3})
};
GAME_MESSAGE_RECORD(SGiftPackOpenRequest);

// ---------------------------------------------------------------- the backpack (46) and the item extension (50/14)
// The requests the client sends about backpack items and the answers that
// change the backpack. The test server writes and reads the same records.

// 46/0: move (or swap) a stack from one global slot to another; the
// storage's move (44/6, SStorageMoveRequest) is the same record.
struct SBackpackMoveRequest {
    uint16_t wFrom = 0;
    uint16_t wTo = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SBackpackMoveRequest, wFrom, wTo, byCount, KPad{3}, dwItemID)
};
GAME_MESSAGE_RECORD(SBackpackMoveRequest);

// 46/1 (sort) and 46/14 (the items of a page): the page.
struct SBackpackPageRequest {
    uint8_t byPage = 0;
    GAME_RECORD(SBackpackPageRequest, byPage, KPad{3})
};
GAME_MESSAGE_RECORD(SBackpackPageRequest);

// 46/2 (drop, after the confirmation box) and 46/4 (split a stack): the
// slot, the count and the item. The drop carries the pending record's third
// byte (0 for a drop); the split leaves it 0.
struct SBackpackSlotRequest {
    uint16_t wSlot = 0;
    uint8_t byCount = 0;
    uint8_t byExtra = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SBackpackSlotRequest, wSlot, byCount, byExtra, dwItemID)
};
GAME_MESSAGE_RECORD(SBackpackSlotRequest);

// A sort's answer: 0 sorted, 1 refused; the page and the sums of the
// blocks after it (the backpack's 46/1 and the storage's 44/7, which differ
// in their number of sums).
template <size_t Sums>
struct SItemSortAnswer {
    uint8_t byResult = 0;
    uint8_t byPage = 0;
    uint32_t unCheckSum[Sums] = {};
    GAME_RECORD(SItemSortAnswer, byResult, byPage, KPad{2}, unCheckSum)
};

// 46/1: the backpack's eight block sums.
using SBackpackSortAnswer = SItemSortAnswer<8>;
GAME_MESSAGE_RECORD(SBackpackSortAnswer);

// 46/3: the drop's answer.
struct SBackpackDropAnswer {
    uint8_t byResult = 0;
    uint16_t wSlot = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SBackpackDropAnswer, byResult, KPad{3}, wSlot, KPad{2}, dwItemID)
};
GAME_MESSAGE_RECORD(SBackpackDropAnswer);

// 46/5: the usable backpack slots (1-140).
struct SBackpackSizeRecord {
    uint8_t bySize = 0;
    GAME_RECORD(SBackpackSizeRecord, bySize)
};
GAME_MESSAGE_RECORD(SBackpackSizeRecord);

// 46/6: the modify answer's head; byCount entries follow.
struct SBackpackModifyHead {
    uint8_t byType = 0;
    uint8_t byResult = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SBackpackModifyHead, byType, byResult, byCount, KPad{1})
};
GAME_MESSAGE_RECORD(SBackpackModifyHead);

// One 8-byte entry of 46/6: the global slot and the modification's argument.
struct SBackpackModifyEntry {
    uint8_t byIndex = 0;
    uint16_t wArgument = 0;
    GAME_RECORD(SBackpackModifyEntry, byIndex, KPad{1}, wArgument, KPad{4})
};
GAME_MESSAGE_RECORD(SBackpackModifyEntry);

// 46/6 whole: the head, then the entries its byCount counts.
struct SBackpackModifyMessage {
    SBackpackModifyHead head;
    std::vector<SBackpackModifyEntry> vecEntry;
    GAME_RECORD(SBackpackModifyMessage, head, KCountedBy(head.byCount, vecEntry))
};
GAME_MESSAGE_RECORD(SBackpackModifyMessage);

// 46/12: the transaction's head. The form flags say what the body holds.
struct SBackpackTransactionHead {
    static constexpr uint8_t kShortForm = 0x01;
    static constexpr uint8_t kPartner = 0x02;
    static constexpr uint8_t kSingle = 0x04;
    static constexpr uint8_t kIdOnly = 0x08;
    static constexpr uint8_t kUnitCount = 0x10;
    static constexpr uint8_t kUnitGain = 0x20;
    static constexpr uint8_t kSlot = 0x40;

    uint32_t unCheckSum[8] = {};
    uint8_t byFlags = 0;
    uint8_t byProcType = 0;
    uint8_t byShowMode = 0;
    GAME_RECORD(SBackpackTransactionHead, unCheckSum, byFlags, byProcType, byShowMode, KPad{1})
};
GAME_MESSAGE_RECORD(SBackpackTransactionHead);

// Pieces of a 46/12 body, read in the order the form flags give.
struct SItemIDField {
    uint32_t dwItemID = 0;
    GAME_RECORD(SItemIDField, dwItemID)
};
GAME_MESSAGE_RECORD(SItemIDField);

// The 16-byte item head, carried unchanged.
struct SItemHeadField {
    uint8_t abyHead[16] = {};
    GAME_RECORD(SItemHeadField, abyHead)
};
GAME_MESSAGE_RECORD(SItemHeadField);

struct SItemSlotField {
    static constexpr uint16_t kAnySlot = 0xFFFF;
    uint16_t wSlot = 0;
    GAME_RECORD(SItemSlotField, wSlot)
};
GAME_MESSAGE_RECORD(SItemSlotField);

struct SItemCountField {
    int16_t nCount = 0;
    GAME_RECORD(SItemCountField, nCount)
};
GAME_MESSAGE_RECORD(SItemCountField);

// The other party of a transaction, low word first.
struct SPartnerField {
    uint32_t dwLow = 0;
    uint32_t dwHigh = 0;
    GAME_RECORD(SPartnerField, dwLow, dwHigh)
};
GAME_MESSAGE_RECORD(SPartnerField);

// One command of a transaction's list form with slots (form flag kSlot
// with full heads): the item's 16-byte head, its global slot (kAnySlot for
// any) and the signed count. The backpack's 46/12 and the storage's 44/11
// carry the same commands.
struct SItemSlotCommand {
    uint8_t abyHead[16] = {};
    uint16_t wSlot = 0;
    int16_t nCount = 0;
    GAME_RECORD(SItemSlotCommand, abyHead, wSlot, nCount)
};
GAME_MESSAGE_RECORD(SItemSlotCommand);

// 46/12 whole in its list form with slots: the head (form flags kSlot), a
// u8 count and that many commands.
struct SBackpackSlotTransaction {
    SBackpackTransactionHead head;
    std::vector<SItemSlotCommand> vecCommand;
    GAME_RECORD(SBackpackSlotTransaction, head, KCounted<uint8_t>(vecCommand))
};
GAME_MESSAGE_RECORD(SBackpackSlotTransaction);

// 46/12 whole in its short form with the item id (form flags kShortForm and
// kIdOnly): a refusal's result and the item it concerns.
struct SBackpackRefusedTransaction {
    SBackpackTransactionHead head;
    uint8_t byResult = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SBackpackRefusedTransaction, head, byResult, dwItemID)
};
GAME_MESSAGE_RECORD(SBackpackRefusedTransaction);

// An item in its packed form without tagged fields: the 16-byte head and a
// field count of 0 (the item notice 46/47 carries one).
struct SItemBareForm {
    uint8_t abyHead[16] = {};
    uint8_t byFieldCount = 0;
    GAME_RECORD(SItemBareForm, abyHead, byFieldCount)
};
GAME_MESSAGE_RECORD(SItemBareForm);

// 46/13: the count of 34-bit entries that follow from byte 4 (item id 18
// bits, global slot 8, count 8, least significant bit first).
struct SBackpackCountListHead {
    static constexpr int32_t kEntryBits = 34;
    uint8_t byCount = 0;
    GAME_RECORD(SBackpackCountListHead, byCount, KPad{3})
    // The bytes that n entries take.
    static constexpr size_t BitBytes(int32_t n) { return (size_t(n) * kEntryBits + 7) / 8; }
};
GAME_MESSAGE_RECORD(SBackpackCountListHead);

// One entry of 46/13: an item id (18 bits), its global slot and its count
// (8 bits each).
struct SBackpackCountEntry {
    uint32_t dwItemId = 0;
    uint8_t bySlot = 0;
    uint8_t byCount = 0;

    template <class F>
    void BitFields(F& f) {
        f(dwItemId, 18);
        f(bySlot, 8);
        f(byCount, 8);
    }
    bool operator==(const SBackpackCountEntry&) const = default;
};

// 46/13 whole: the head and its bit-packed entries, which the player reads
// and the local test server writes.
struct SBackpackCountListMessage {
    SBackpackCountListHead head;
    std::vector<SBackpackCountEntry> vecEntry;
    GAME_RECORD(SBackpackCountListMessage, head, KBitsBy(head.byCount, vecEntry))
    static SBackpackCountListMessage Of(std::vector<SBackpackCountEntry> entries) {
        SBackpackCountListMessage list;
        list.head.byCount = uint8_t(entries.size());
        list.vecEntry = std::move(entries);
        return list;
    }
    static SBackpackCountListMessage Sample() { return Of({{0x3FFFF, 255, 255}, {1, 0, 1}, {0x20001, 7, 3}}); }
};
GAME_MESSAGE_RECORD(SBackpackCountListMessage);

// 46/15: the game master's forbid of backpack pages.
struct SForbidPackRequest {
    uint8_t byForbid = 0;
    uint8_t byPage = 0;
    GAME_RECORD(SForbidPackRequest, byForbid, byPage, KPad{2})
};
GAME_MESSAGE_RECORD(SForbidPackRequest);

// 46/16: pages from byPageID on are forbidden (byForbid 1), or none (0).
struct SForbidPackAnswer {
    uint8_t byForbid = 0;
    uint8_t byPageID = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SForbidPackAnswer, KPad{8}, byForbid, byPageID, byResult)
};
GAME_MESSAGE_RECORD(SForbidPackAnswer);

// 48/3 request: block (1) or unblock (0) the non-state items of a function.
struct SBlockNonStateItemRequest {
    uint8_t byBlock = 0;
    uint8_t byKind = 0;
    GAME_RECORD(SBlockNonStateItemRequest, byBlock, byKind, KPad{2})
};
GAME_MESSAGE_RECORD(SBlockNonStateItemRequest);

// 48/3 answer.
struct SBlockNonStateItemAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byBlock = 0;
    uint8_t byKind = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SBlockNonStateItemAnswer, qwObjectID, byBlock, byKind, byResult)
};
GAME_MESSAGE_RECORD(SBlockNonStateItemAnswer);

// 50/14 request: the extension part of an area's page (or of one stall or
// trade item, by its link) of a player.
struct SItemExtensionRequest {
    uint8_t byAreaType = 0;
    uint8_t byPage = 0;
    uint8_t byItemLink = 0;
    uint64_t qwTargetID = 0;
    GAME_RECORD(SItemExtensionRequest, byAreaType, byPage, byItemLink, KPad{1}, qwTargetID)
};
GAME_MESSAGE_RECORD(SItemExtensionRequest);

// 50/14 answer's head; a data block of wDataLen bytes follows with
// byItemCount items, each a u16 link and the item's tagged form.
struct SItemExtensionAnswerHead {
    uint8_t byAreaType = 0;
    uint8_t byPageID = 0;
    uint16_t wDataLen = 0;
    uint8_t byItemCount = 0;
    uint8_t byReShow = 0;
    uint64_t qwTargetID = 0;
    GAME_RECORD(SItemExtensionAnswerHead, byAreaType, byPageID, wDataLen, byItemCount, byReShow, KPad{2}, qwTargetID)
};
GAME_MESSAGE_RECORD(SItemExtensionAnswerHead);

// One entry of a 50/14 answer's data block for an item without extension
// fields: its u16 link and a tagged-field count of 0.
struct SItemExtensionBareEntry {
    uint16_t wLink = 0;
    uint8_t byFieldCount = 0;
    GAME_RECORD(SItemExtensionBareEntry, wLink, byFieldCount)
};
GAME_MESSAGE_RECORD(SItemExtensionBareEntry);

// A 50/14 answer whose items have no extension fields (what the local test
// server sends): the head, whose data length and item count the entries
// fill, and the entries.
struct SItemExtensionBareAnswer {
    SItemExtensionAnswerHead head;
    std::vector<SItemExtensionBareEntry> vecEntry;
    GAME_RECORD(SItemExtensionBareAnswer, head, KSizedBy(head.wDataLen, KCountedBy(head.byItemCount, vecEntry)))
    // The answer for the entries of an area's page, its count and data
    // length set from them.
    static SItemExtensionBareAnswer Of(uint8_t area, uint8_t page, uint64_t target,
                                       std::vector<SItemExtensionBareEntry> entries) {
        SItemExtensionBareAnswer answer;
        answer.head.byAreaType = area;
        answer.head.byPageID = page;
        answer.head.qwTargetID = target;
        answer.head.byItemCount = uint8_t(entries.size());
        answer.vecEntry = std::move(entries);
        answer.head.wDataLen = uint16_t(KSizeOfField(KCountedBy(answer.head.byItemCount, answer.vecEntry)));
        return answer;
    }
    static SItemExtensionBareAnswer Sample() { return Of(5, 1, 0x0102030405060708ull, {{3, 0}, {0x0102, 0}}); }
};
GAME_MESSAGE_RECORD(SItemExtensionBareAnswer);

// 50/18: the account's characters (1-5 records follow).
struct SAccountPlayerNameHead {
    static constexpr uint8_t kMaxMembers = 5;
    uint8_t byMemberCount = 0;
    GAME_RECORD(SAccountPlayerNameHead, KPad{8}, byMemberCount, KPad{3})
};
GAME_MESSAGE_RECORD(SAccountPlayerNameHead);

// One 44-byte character of 50/18: the id and a name field of 18 UTF-16
// units (at most 17 characters kept, always terminated).
struct SAccountPlayerNameRecord {
    static constexpr size_t kNameUnits = 18;
    uint64_t qwPlayerID = 0;
    std::u16string strName;
    GAME_RECORD_FIELDS(qwPlayerID, KWideField{kNameUnits, strName})
    bool Read(CMessageReader& message) {
        const bool ok = ReadFields(message, *this);
        if (strName.size() > kNameUnits - 1) strName.resize(kNameUnits - 1);
        return ok;
    }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SAccountPlayerNameRecord&) const = default;
};
GAME_MESSAGE_RECORD(SAccountPlayerNameRecord);

// 50/18 whole: the head, then the characters its byMemberCount counts.
struct SAccountPlayerNameMessage {
    SAccountPlayerNameHead head;
    std::vector<SAccountPlayerNameRecord> vecPlayer;
    GAME_RECORD(SAccountPlayerNameMessage, head, KCountedBy(head.byMemberCount, vecPlayer))
};
GAME_MESSAGE_RECORD(SAccountPlayerNameMessage);
