/*
 * Builds single server messages about the clock, items, dice and the NPC shop by filling the
 * shared records and passing them to RecordMessage with their type and subcommand. Nothing is kept
 * between calls.
 */
#include "ItemNoticeWorld.h"

#include <array>

#include "ItemWireSupport.h"
#include "WorldMessages.h"

namespace testserver {

std::vector<uint8_t> GameClock(uint32_t minute) {
    return RecordMessage(73, 4, SSystemValueRecord{int32_t(minute)});
}

// The amount travels in the notice alone; the item head has count 1 whatever count is, so a
// negative count never reaches its single count byte.
std::vector<uint8_t> ItemNotice(uint8_t kind, int32_t count, uint32_t itemId) {
    SItemNoticeMessage message;
    message.notice.byKind = kind;
    message.notice.nCount = count;
    // The item's 16-byte head (one of it) with no tagged fields.
    const std::array<uint8_t, 16> head = ItemHeadOf(itemId, 1);
    std::copy(head.begin(), head.end(), message.item.abyHead);
    return RecordMessage(46, 47, message);
}

std::vector<uint8_t> DiceOffer(const SDiceOfferRecord& offer) { return RecordMessage(93, 0, offer); }

std::vector<uint8_t> DiceResult(SDiceResultRecord result, const std::vector<SDiceRollRecord>& rolls) {
    SDiceResultMessage message{result, rolls};
    // Overwrites the caller's roll count in the message's copy, so count and list agree for up to
    // 255 rolls.
    message.result.byRollCount = uint8_t(rolls.size());
    return RecordMessage(93, 1, message);
}

std::vector<std::vector<uint8_t>> NobodyWinsDiceRound(const SDiceRound& round) {
    SDiceResultRecord result;
    result.byWinner = SDiceResultRecord::kNoWinner;
    result.byCount = round.count;
    result.dwItemID = round.itemId;
    const std::vector<SDiceRollRecord> rolls = {
        {round.roller, round.value, SDiceRollRecord::kRolled},
        {u"Bram", 0, SDiceRollRecord::kGaveUp},
    };
    // The offer is passed on as given, while the result takes its item and count from the round.
    return {DiceOffer(round.offer), DiceResult(result, rolls)};
}

std::vector<uint8_t> NpcTradeAnswer(const SNpcTradeAnswerRecord& answer) { return RecordMessage(55, 0, answer); }

}  // namespace testserver
