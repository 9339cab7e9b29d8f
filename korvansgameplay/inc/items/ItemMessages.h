#pragma once
// The records the item handlers read themselves: storage (main type 44),
// the backpack's cool-downs (46) and serial numbers (59). The records of
// the item operations are read by the player's operations that take them.
// Header-only: the local test server writes them too.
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

    template <class F>
    void Fields(F& f) {
        f(byAllowSaveItem, byAllowSaveGold, KPad{2}, wItemTaken, wItemQuota, dwGoldTaken, dwGoldQuota, dwQuotaHour);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGuildStorageStateRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGuildStorageStateRecord);

// 46/19 and 46/20: the item whose cool-down starts or ends.
struct SItemCoolDownRecord {
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemCoolDownRecord&) const = default;
};
GAME_MESSAGE_RECORD(SItemCoolDownRecord);

// 59/16: the answer to a serial number: the result and the answer box's
// kind.
struct SSerialNumberResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byAnswerBox = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byResult, byAnswerBox);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SSerialNumberResultRecord&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, dwKeyLow, dwKeyHigh, unItemID, byCount, bySlot, byKept);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGiftPackRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGiftPackRecord);

// 59/25: open a gift pack: 0, 4 its key; 8 its slot byte (12 bytes).
struct SGiftPackOpenRequest {
    uint32_t dwKeyLow = 0;
    uint32_t dwKeyHigh = 0;
    uint8_t bySlot = 0;

    template <class F>
    void Fields(F& f) {
        f(dwKeyLow, dwKeyHigh, bySlot, KPad{3});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGiftPackOpenRequest&) const = default;
};
GAME_MESSAGE_RECORD(SGiftPackOpenRequest);

// ---------------------------------------------------------------- the backpack (46) and the item extension (50/14)
// The requests the client sends about backpack items and the answers that
// change the backpack. The test server writes and reads the same records.

// 46/0: move (or swap) a stack from one global slot to another.
struct SBackpackMoveRequest {
    uint16_t wFrom = 0;
    uint16_t wTo = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(wFrom, wTo, byCount, KPad{3}, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackMoveRequest&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackMoveRequest);

// 46/1 (sort) and 46/14 (the items of a page): the page.
struct SBackpackPageRequest {
    uint8_t byPage = 0;

    template <class F>
    void Fields(F& f) {
        f(byPage, KPad{3});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackPageRequest&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(wSlot, byCount, byExtra, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackSlotRequest&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackSlotRequest);

// 46/1: the sort's answer: 0 sorted, 1 refused; the page and the eight
// block sums after it.
struct SBackpackSortAnswer {
    uint8_t byResult = 0;
    uint8_t byPage = 0;
    uint32_t unCheckSum[8] = {};

    template <class F>
    void Fields(F& f) {
        f(byResult, byPage, KPad{2}, unCheckSum);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackSortAnswer&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackSortAnswer);

// 46/3: the drop's answer.
struct SBackpackDropAnswer {
    uint8_t byResult = 0;
    uint16_t wSlot = 0;
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(byResult, KPad{3}, wSlot, KPad{2}, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackDropAnswer&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackDropAnswer);

// 46/5: the usable backpack slots (1-140).
struct SBackpackSizeRecord {
    uint8_t bySize = 0;

    template <class F>
    void Fields(F& f) {
        f(bySize);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackSizeRecord&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackSizeRecord);

// 46/6: the modify answer's head; byCount entries follow.
struct SBackpackModifyHead {
    uint8_t byType = 0;
    uint8_t byResult = 0;
    uint8_t byCount = 0;

    template <class F>
    void Fields(F& f) {
        f(byType, byResult, byCount, KPad{1});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackModifyHead&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackModifyHead);

// One 8-byte entry of 46/6: the global slot and the modification's argument.
struct SBackpackModifyEntry {
    uint8_t byIndex = 0;
    uint16_t wArgument = 0;

    template <class F>
    void Fields(F& f) {
        f(byIndex, KPad{1}, wArgument, KPad{4});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackModifyEntry&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackModifyEntry);

// 46/6 whole: the head, then the entries its byCount counts.
struct SBackpackModifyMessage {
    SBackpackModifyHead head;
    std::vector<SBackpackModifyEntry> vecEntry;

    template <class F>
    void Fields(F& f) {
        f(head, KCountedBy(head.byCount, vecEntry));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackModifyMessage&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(unCheckSum, byFlags, byProcType, byShowMode, KPad{1});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackTransactionHead&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackTransactionHead);

// Pieces of a 46/12 body, read in the order the form flags give.
struct SItemIDField {
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemIDField&) const = default;
};
GAME_MESSAGE_RECORD(SItemIDField);

// The 16-byte item head, carried unchanged.
struct SItemHeadField {
    uint8_t abyHead[16] = {};

    template <class F>
    void Fields(F& f) {
        f(abyHead);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemHeadField&) const = default;
};
GAME_MESSAGE_RECORD(SItemHeadField);

struct SItemSlotField {
    static constexpr uint16_t kAnySlot = 0xFFFF;
    uint16_t wSlot = 0;

    template <class F>
    void Fields(F& f) {
        f(wSlot);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemSlotField&) const = default;
};
GAME_MESSAGE_RECORD(SItemSlotField);

struct SItemCountField {
    int16_t nCount = 0;

    template <class F>
    void Fields(F& f) {
        f(nCount);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemCountField&) const = default;
};
GAME_MESSAGE_RECORD(SItemCountField);

// The other party of a transaction, low word first.
struct SPartnerField {
    uint32_t dwLow = 0;
    uint32_t dwHigh = 0;

    template <class F>
    void Fields(F& f) {
        f(dwLow, dwHigh);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SPartnerField&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(abyHead, wSlot, nCount);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemSlotCommand&) const = default;
};
GAME_MESSAGE_RECORD(SItemSlotCommand);

// 46/12 whole in its list form with slots: the head (form flags kSlot), a
// u8 count and that many commands.
struct SBackpackSlotTransaction {
    SBackpackTransactionHead head;
    std::vector<SItemSlotCommand> vecCommand;

    template <class F>
    void Fields(F& f) {
        f(head, KCounted<uint8_t>(vecCommand));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackSlotTransaction&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackSlotTransaction);

// 46/12 whole in its short form with the item id (form flags kShortForm and
// kIdOnly): a refusal's result and the item it concerns.
struct SBackpackRefusedTransaction {
    SBackpackTransactionHead head;
    uint8_t byResult = 0;
    uint32_t dwItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(head, byResult, dwItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackRefusedTransaction&) const = default;
};
GAME_MESSAGE_RECORD(SBackpackRefusedTransaction);

// An item in its packed form without tagged fields: the 16-byte head and a
// field count of 0 (the item notice 46/47 carries one).
struct SItemBareForm {
    uint8_t abyHead[16] = {};
    uint8_t byFieldCount = 0;

    template <class F>
    void Fields(F& f) {
        f(abyHead, byFieldCount);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemBareForm&) const = default;
};
GAME_MESSAGE_RECORD(SItemBareForm);

// 46/13: the count of 34-bit entries that follow from byte 4 (item id 18
// bits, global slot 8, count 8, least significant bit first).
struct SBackpackCountListHead {
    static constexpr int32_t kEntryBits = 34;
    uint8_t byCount = 0;

    template <class F>
    void Fields(F& f) {
        f(byCount, KPad{3});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackCountListHead&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(head, KBitsBy(head.byCount, vecEntry));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBackpackCountListMessage&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(byForbid, byPage, KPad{2});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SForbidPackRequest&) const = default;
};
GAME_MESSAGE_RECORD(SForbidPackRequest);

// 46/16: pages from byPageID on are forbidden (byForbid 1), or none (0).
struct SForbidPackAnswer {
    uint8_t byForbid = 0;
    uint8_t byPageID = 0;
    uint8_t byResult = 0;

    template <class F>
    void Fields(F& f) {
        f(KPad{8}, byForbid, byPageID, byResult);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SForbidPackAnswer&) const = default;
};
GAME_MESSAGE_RECORD(SForbidPackAnswer);

// 48/3 request: block (1) or unblock (0) the non-state items of a function.
struct SBlockNonStateItemRequest {
    uint8_t byBlock = 0;
    uint8_t byKind = 0;

    template <class F>
    void Fields(F& f) {
        f(byBlock, byKind, KPad{2});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBlockNonStateItemRequest&) const = default;
};
GAME_MESSAGE_RECORD(SBlockNonStateItemRequest);

// 48/3 answer.
struct SBlockNonStateItemAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byBlock = 0;
    uint8_t byKind = 0;
    uint8_t byResult = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byBlock, byKind, byResult);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBlockNonStateItemAnswer&) const = default;
};
GAME_MESSAGE_RECORD(SBlockNonStateItemAnswer);

// 50/14 request: the extension part of an area's page (or of one stall or
// trade item, by its link) of a player.
struct SItemExtensionRequest {
    uint8_t byAreaType = 0;
    uint8_t byPage = 0;
    uint8_t byItemLink = 0;
    uint64_t qwTargetID = 0;

    template <class F>
    void Fields(F& f) {
        f(byAreaType, byPage, byItemLink, KPad{1}, qwTargetID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemExtensionRequest&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(byAreaType, byPageID, wDataLen, byItemCount, byReShow, KPad{2}, qwTargetID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemExtensionAnswerHead&) const = default;
};
GAME_MESSAGE_RECORD(SItemExtensionAnswerHead);

// One entry of a 50/14 answer's data block for an item without extension
// fields: its u16 link and a tagged-field count of 0.
struct SItemExtensionBareEntry {
    uint16_t wLink = 0;
    uint8_t byFieldCount = 0;

    template <class F>
    void Fields(F& f) {
        f(wLink, byFieldCount);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemExtensionBareEntry&) const = default;
};
GAME_MESSAGE_RECORD(SItemExtensionBareEntry);

// A 50/14 answer whose items have no extension fields (what the local test
// server sends): the head, whose data length and item count the entries
// fill, and the entries.
struct SItemExtensionBareAnswer {
    SItemExtensionAnswerHead head;
    std::vector<SItemExtensionBareEntry> vecEntry;

    template <class F>
    void Fields(F& f) {
        f(head, KSizedBy(head.wDataLen, KCountedBy(head.byItemCount, vecEntry)));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemExtensionBareAnswer&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(KPad{8}, byMemberCount, KPad{3});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SAccountPlayerNameHead&) const = default;
};
GAME_MESSAGE_RECORD(SAccountPlayerNameHead);

// One 44-byte character of 50/18: the id and a name field of 18 UTF-16
// units (at most 17 characters kept, always terminated).
struct SAccountPlayerNameRecord {
    static constexpr size_t kNameUnits = 18;
    uint64_t qwPlayerID = 0;
    std::u16string strName;

    template <class F>
    void Fields(F& f) {
        f(qwPlayerID, KWideField{kNameUnits, strName});
    }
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

    template <class F>
    void Fields(F& f) {
        f(head, KCountedBy(head.byMemberCount, vecPlayer));
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SAccountPlayerNameMessage&) const = default;
};
GAME_MESSAGE_RECORD(SAccountPlayerNameMessage);
