#pragma once
// The records of trade between players (main type 41), of stalls (47) and
// of the portable trade sale (55/2). Header-only: the local test server
// writes and reads them too. Offsets count from the first payload byte.
#include <array>
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

// ================================================================ 41: trade between players

// Trade steps of both sides, kept on the local player.
enum EPCTOPCTRADE_STEP : int32_t {
    EPCTOPCTRADE_STEP_IDLE = 100,
    EPCTOPCTRADE_STEP_EDIT = 101,
    EPCTOPCTRADE_STEP_CONFIRM = 102,
    EPCTOPCTRADE_STEP_COMMIT = 103,
};

// Kinds of an offer change (SPCTOPCTRADESELECT::byUpdateType).
enum EPCTOPCTRADE_UPDATE : uint8_t {
    EPTU_Add = 0,
    EPTU_Remove = 1,
    EPTU_Modify = 2,
    EPTU_Money = 3,
    EPTU_PetAdd = 4,
    EPTU_PetView = 5,
    EPTU_PetRemove = 6,
};

// Answers to an invitation (41/2).
enum EPCTOPCTRADE_ANSWER : uint8_t {
    ePCTOPCTradeAnswer_Accept = 0,
    ePCTOPCTradeAnswer_Refuse = 2,
    ePCTOPCTradeAnswer_Busy = 3,
};

// One offered item (48 bytes): the backpack slot, the count, the forge
// bytes, durability, the item head's word at byte 6, the item id and the
// forge name (16 units and the end).
struct SPCTOPCTRADEITEM {
    uint8_t bySlot = 0;
    uint8_t byCount = 0;
    uint8_t byForgeFlag = 0;
    uint8_t byForgeNameLen = 0;
    uint16_t wDurability = 100;
    uint16_t wItemWord6 = 0;
    uint32_t unItemID = 0;
    std::u16string strForgeName;
    GAME_RECORD(SPCTOPCTRADEITEM, bySlot, byCount, byForgeFlag, byForgeNameLen, wDurability, wItemWord6, unItemID,
        KWideField{17, strForgeName}, KPad{2})
};
GAME_MESSAGE_RECORD(SPCTOPCTRADEITEM);

// One change of an offer (41/10 both ways, 148 bytes).
struct SPCTOPCTRADESELECT {
    uint64_t qwObjectID = 0;  // the local player (from the server); 0 from the client
    uint64_t qwPetID = 0;
    uint8_t byUpdateType = 0;  // EPCTOPCTRADE_UPDATE
    uint8_t byResult = 0;      // 0 accepted, else an item-transaction error code
    uint8_t byIndex = 0;       // list index (remove, modify)
    uint8_t byIsOwn = 0;       // 1: the receiving player's own change
    uint8_t byForgeNameLen = 0;
    uint8_t byForgeFlag = 0;
    uint16_t wPetQuality = 0;  // quality x 1000
    uint32_t unMoney = 0;
    uint8_t bySlot = 0;
    uint8_t byCount = 0;
    uint8_t byItemForgeFlag = 0;
    uint8_t byItemForgeNameLen = 0;
    uint16_t wDurability = 0;
    uint16_t wItemWord6 = 0;
    uint32_t unItemID = 0;
    std::u16string strForgeName;
    std::u16string strPetName;
    GAME_RECORD(SPCTOPCTRADESELECT, qwObjectID, qwPetID, byUpdateType, byResult, byIndex, byIsOwn, byForgeNameLen,
        byForgeFlag, KPad{4}, wPetQuality, unMoney, bySlot, byCount, byItemForgeFlag, byItemForgeNameLen, wDurability,
        wItemWord6, unItemID, KAt{80}, KWideField{16, strForgeName}, KPad{2}, KWideField{17, strPetName})
};
GAME_MESSAGE_RECORD(SPCTOPCTRADESELECT);

// 41/1: an invitation (the local player, the inviter and his name).
struct SPCTOPCTradeInviteRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwInviterID = 0;
    std::u16string strInviterName;
    GAME_RECORD_FIELDS(qwObjectID, qwInviterID, KZeroEndedText{strInviterName})
    static SPCTOPCTradeInviteRecord Sample() { return {0x0102030405060708ull, 0x1112131415161718ull, u"Trader"}; }
    GAME_RECORD_BODY(SPCTOPCTradeInviteRecord)
};
GAME_MESSAGE_RECORD(SPCTOPCTradeInviteRecord);

// 41/2 sent: the answer to an invitation.
struct SPCTOPCTradeAnswerRecord {
    uint64_t qwInviterID = 0;
    uint8_t byAnswer = 0;
    GAME_RECORD(SPCTOPCTradeAnswerRecord, qwInviterID, byAnswer, KPad{3})
};
GAME_MESSAGE_RECORD(SPCTOPCTradeAnswerRecord);

// 41/3: a trade result (EPCTOPCTRADE_RESULT 0-11), whether the local
// player's offer is shown in the left column, and the partner's name.
struct SPCTOPCTradeResultRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwPartnerID = 0;
    uint8_t byResult = 0;
    uint8_t byOwnOnLeft = 0;
    std::u16string strPartnerName;
    GAME_RECORD_FIELDS(qwObjectID, qwPartnerID, byResult, byOwnOnLeft, KPad{2}, KZeroEndedText{strPartnerName})
    static SPCTOPCTradeResultRecord Sample() { return {0x0102030405060708ull, 0x1112131415161718ull, 6, 1, u"Trader"}; }
    GAME_RECORD_BODY(SPCTOPCTradeResultRecord)
};
GAME_MESSAGE_RECORD(SPCTOPCTradeResultRecord);

// 41/11, 41/12, 41/20 sent (8 reserved bytes), and 41/11, 41/12 from the
// server (the local player).
struct SPCTOPCTradeIdRecord {
    uint64_t qwObjectID = 0;
    GAME_RECORD(SPCTOPCTradeIdRecord, qwObjectID)
};
GAME_MESSAGE_RECORD(SPCTOPCTradeIdRecord);

// 41/30 sent: the 16 partner entries the player agrees to receive.
struct SPCTOPCTradeCommitRecord {
    std::array<SPCTOPCTRADEITEM, 16> aItems{};
    GAME_RECORD(SPCTOPCTradeCommitRecord, aItems)
};
GAME_MESSAGE_RECORD(SPCTOPCTradeCommitRecord);

// 41/30 from the server: the partner committed; the count-down seconds.
struct SPCTOPCTradeCountDownRecord {
    uint64_t qwObjectID = 0;
    uint8_t bySeconds = 0;
    GAME_RECORD(SPCTOPCTradeCountDownRecord, qwObjectID, bySeconds)
};
GAME_MESSAGE_RECORD(SPCTOPCTradeCountDownRecord);

// 41/201: a code about trading in a fight zone.
struct SPVPTradeRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCode = 0;
    GAME_RECORD(SPVPTradeRecord, qwObjectID, KAt{16}, byCode)
};
GAME_MESSAGE_RECORD(SPVPTradeRecord);

// ================================================================ 47: stalls

constexpr int32_t kStallPlaces = 20;
constexpr int32_t kStallNameUnits = 17;
constexpr int32_t kStallMessageUnits = 33;
constexpr int32_t kStallTextUnits = 17;     // the entry text's field
constexpr uint32_t kStallTextMaxLength = 16;  // the units a text length may name

// One stall entry on the wire (64 bytes; 47/2 and 47/10). The word at 4 is
// the item head's merge id (its bytes 6-7), the word at 6 its 10-bit
// endurance.
struct SStallWireEntry {
    uint8_t byPlace = 0;
    uint8_t bySlot = 255;
    uint8_t byCount = 0;
    uint16_t wMergeID = 0;
    uint16_t wEndurance = 0;
    uint32_t unItemID = 0;
    uint32_t unPrice = 0;
    std::u16string strText;
    uint32_t unTextLength = 0;
    uint32_t unExtra = 0;
    GAME_RECORD(SStallWireEntry, byPlace, bySlot, KPad{1}, byCount, wMergeID, wEndurance, unItemID, unPrice, KPad{4},
        KWideField{size_t(kStallTextUnits), strText}, KAt{56}, unTextLength, unExtra)
};
GAME_MESSAGE_RECORD(SStallWireEntry);
constexpr int32_t kStallWireEntryBytes = 64;

// 47/0 sent: prepare (0), leave the set-up (1) or end (2) a stall.
struct SKeepStallRequest {
    uint8_t byKind = 0;
    GAME_RECORD(SKeepStallRequest, byKind, KPad{3})
};
GAME_MESSAGE_RECORD(SKeepStallRequest);

// 47/2 sent, its head: the entry count, the stall name and message; the
// entries follow.
struct SStallOpenHead {
    uint8_t byCount = 0;
    std::u16string strName;
    std::u16string strMessage;
    GAME_RECORD(SStallOpenHead, byCount, KPad{3}, KWideField{size_t(kStallNameUnits), strName},
        KWideField{size_t(kStallMessageUnits), strMessage})
};
GAME_MESSAGE_RECORD(SStallOpenHead);

// 47/4 sent: a purchase from a stall.
struct SStallTradeRequest {
    uint64_t qwOwnerID = 0;
    uint32_t unPrice = 0;
    uint8_t byPlace = 0;
    uint8_t byCount = 0;
    uint16_t wReserved = 0;
    uint32_t unItemID = 0;
    GAME_RECORD(SStallTradeRequest, qwOwnerID, unPrice, byPlace, byCount, wReserved, unItemID)
};
GAME_MESSAGE_RECORD(SStallTradeRequest);

// 47/5, 47/7 sent: the stall owner viewed or no longer viewed.
struct SStallOwnerRequest {
    uint64_t qwOwnerID = 0;
    GAME_RECORD(SStallOwnerRequest, qwOwnerID)
};
GAME_MESSAGE_RECORD(SStallOwnerRequest);

// 47/1: the answer to 47/0 (the request kind echoed, the result).
struct SKeepStallAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byKind = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SKeepStallAnswer, qwObjectID, byKind, byResult)
};
GAME_MESSAGE_RECORD(SKeepStallAnswer);

// 47/3: a player enters the stall state; the owner, name and message.
struct SStallOpenedRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwOwnerID = 0;
    std::u16string strName;
    std::u16string strMessage;
    GAME_RECORD(SStallOpenedRecord, qwObjectID, qwOwnerID, KWideField{size_t(kStallNameUnits), strName},
        KWideField{size_t(kStallMessageUnits), strMessage})
};
GAME_MESSAGE_RECORD(SStallOpenedRecord);

// 47/6: the answer to viewing a stall.
struct SStallViewAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint64_t qwOwnerID = 0;
    GAME_RECORD(SStallViewAnswer, qwObjectID, byResult, KAt{12}, qwOwnerID)
};
GAME_MESSAGE_RECORD(SStallViewAnswer);

// 47/8: the answer to no longer viewing a stall.
struct SStallStopAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SStallStopAnswer, qwObjectID, byResult)
};
GAME_MESSAGE_RECORD(SStallStopAnswer);

// 47/9: the stall ended by an error.
struct SStallErrorRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCode = 0;
    uint32_t unItemID = 0;
    GAME_RECORD(SStallErrorRecord, qwObjectID, byCode, KAt{20}, unItemID)
};
GAME_MESSAGE_RECORD(SStallErrorRecord);

// 47/10, its head: the owner and the entry count; the wire entries follow.
struct SStallUpdateAllHead {
    uint64_t qwOwnerID = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SStallUpdateAllHead, qwOwnerID, byCount, KPad{3})
};
GAME_MESSAGE_RECORD(SStallUpdateAllHead);

// 47/11: one stall place's new count.
struct SStallUpdateOneRecord {
    uint8_t byPlace = 0;
    uint8_t bySlot = 0;
    uint8_t byCount = 0;
    uint32_t unCheck = 0;  // never 0
    uint64_t qwOwnerID = 0;
    GAME_RECORD(SStallUpdateOneRecord, byPlace, bySlot, byCount, KPad{1}, unCheck, qwOwnerID)
};
GAME_MESSAGE_RECORD(SStallUpdateOneRecord);

// 47/12: the main player's stall size (kind 1) or stall state (kind 2).
struct SStallSizeRecord {
    uint8_t byKind = 0;
    uint8_t bySize = 0;
    uint16_t wState = 0;
    GAME_RECORD(SStallSizeRecord, byKind, bySize, wState)
};
GAME_MESSAGE_RECORD(SStallSizeRecord);

// 55/2 sent, its head: the number of sale records (1-10) that follow.
struct SPortableTradeSaleHead {
    uint8_t byCount = 0;
    GAME_RECORD(SPortableTradeSaleHead, byCount, KPad{3})
};
GAME_MESSAGE_RECORD(SPortableTradeSaleHead);

// 55/1 sent: an exchange at an NPC (92 payload bytes): the exchange, for
// each of the ten slots the item id and count, the NPC's number and the
// slots in use.
struct SExchangeSlotWire {
    uint32_t unItemID = 0;
    uint8_t byCount = 0;
    GAME_RECORD_FIELDS(unItemID, byCount, KPad{3})
    bool operator==(const SExchangeSlotWire&) const = default;
};
struct SExchangeSendRecord {
    uint32_t unSerialID = 0;
    std::array<SExchangeSlotWire, 10> aSlots{};
    uint16_t wNpcID = 0;
    uint8_t bySlotsInUse = 0;
    GAME_RECORD(SExchangeSendRecord, unSerialID, aSlots, wNpcID, bySlotsInUse, KPad{5})
};
GAME_MESSAGE_RECORD(SExchangeSendRecord);
