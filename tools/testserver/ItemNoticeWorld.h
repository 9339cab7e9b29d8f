#pragma once
// The test server's messages about items: the game clock (73/4), the item
// notice of a gained or lost item (46/47), a dice round for a dropped item
// (the offer 93/0 and the results 93/1) and the NPC shop's answers (55/0).
// Whole game messages (header, then payload), written with the client's
// own records (header-only).
#include <cstdint>
#include <string>
#include <vector>

#include "items/ItemNoticeMessages.h"
#include "pawn/SystemMessages.h"
#include "team/DiceMessages.h"
#include "trade/NpcTradeMessages.h"

namespace testserver {

// 73/4: the game clock's passed minute.
std::vector<uint8_t> GameClock(uint32_t minute);

// 46/47: the notice of `count` of the item (kind 0 gained, 1 lost, 2 by the
// count's sign), the item in its wire form: its head (the id, count 1, the
// identify flag for ids from 0x20000) and no further fields.
std::vector<uint8_t> ItemNotice(uint8_t kind, int32_t count, uint32_t itemId);

// 93/0: a dice offer as the dice window keeps it.
std::vector<uint8_t> DiceOffer(const SDiceOfferRecord& offer);
// 93/1: the results and the rolls (the record's roll count is the rolls').
std::vector<uint8_t> DiceResult(SDiceResultRecord result, const std::vector<SDiceRollRecord>& rolls);

// A dice round for a dropped item that nobody wins: the offer, then the
// results for the item: `roller` rolled `value`, a second roller ("Bram")
// gave up, and the winner is SDiceResultRecord::kNoWinner.
struct SDiceRound {
    SDiceOfferRecord offer;
    uint32_t itemId = 0;
    uint8_t count = 1;
    std::u16string roller;
    uint8_t value = 0;
};
std::vector<std::vector<uint8_t>> NobodyWinsDiceRound(const SDiceRound& round);

// 55/0: the NPC shop's answer.
std::vector<uint8_t> NpcTradeAnswer(const SNpcTradeAnswerRecord& answer);

}  // namespace testserver
