#include "ItemNoticeWorld.h"

#include "WorldMessages.h"

namespace testserver {

std::vector<uint8_t> GameClock(uint32_t minute) {
    return RecordMessage(73, 4, SSystemValueRecord{int32_t(minute)});
}

std::vector<uint8_t> ItemNotice(uint8_t kind, int32_t count, uint32_t itemId) {
    SItemNoticeRecord notice;
    notice.byKind = kind;
    notice.nCount = count;
    CMessageWriter w;
    notice.Write(w);
    // The item's 16-byte head: the id's low 16 bits, bit 16 in byte 2,
    // count 1 in byte 3, the identify flag (id bit 17) in byte 5; then a
    // field count of 0.
    uint8_t head[16] = {};
    head[0] = uint8_t(itemId);
    head[1] = uint8_t(itemId >> 8);
    head[2] = uint8_t((itemId >> 16) & 1);
    head[3] = 1;
    if (itemId & 0x20000) head[5] = 0x40;
    w.WriteBytes(head, sizeof(head));
    w.WriteU8(0);
    return WorldMessage(46, 47, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

std::vector<uint8_t> DiceOffer(const SDiceOfferRecord& offer) { return RecordMessage(93, 0, offer); }

std::vector<uint8_t> DiceResult(SDiceResultRecord result, const std::vector<SDiceRollRecord>& rolls) {
    result.byRollCount = uint8_t(rolls.size());
    CMessageWriter w;
    result.Write(w);
    for (const SDiceRollRecord& roll : rolls) roll.Write(w);
    return WorldMessage(93, 1, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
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
    return {DiceOffer(round.offer), DiceResult(result, rolls)};
}

std::vector<uint8_t> NpcTradeAnswer(const SNpcTradeAnswerRecord& answer) { return RecordMessage(55, 0, answer); }

}  // namespace testserver
