#include "ActivityWorld.h"

#include "WorldMessages.h"
#include "activity/ActivityMessages.h"

namespace testserver {

std::vector<uint8_t> ActivityWorld::SignRecord() {
    constexpr uint8_t kSignMainType = 79, kSignAll = 2;
    constexpr size_t kHead = 20, kFlags = 128;
    std::vector<uint8_t> payload(kHead + kFlags, 0);
    payload[kHead] = 0x0A;  // flags 1 and 3
    return WorldMessage(kSignMainType, kSignAll, payload);
}

std::vector<uint8_t> ActivityWorld::ListPage(uint8_t listKind, uint8_t page) {
    SActivityInfoPage answer;
    answer.byPageCount = 1;
    answer.byPage = page;
    answer.byListKind = listKind;
    if (page == 0) {
        if (listKind == 0)
            answer.vecLines = {SActivityInfoLine{4, 0, 1, 0}, SActivityInfoLine{12, 3, 1, 0},
                               SActivityInfoLine{kQuizActivity, kQuizEntry, 1, 0}};
        else if (listKind == 1)
            answer.vecLines = {SActivityInfoLine{9, 2, 0, 3}};
    }
    answer.byCount = uint8_t(answer.vecLines.size());
    return RecordMessage(ActivityWire::kMainType, ActivityWire::eSub_ActivityInfo, answer);
}

std::vector<uint8_t> ActivityWorld::PrizePage(uint8_t listKind) {
    SActivityPrizePage answer;
    answer.byListKind = listKind;
    answer.byPage = 0;
    answer.byPageCount = 1;
    for (uint8_t i = 0; i < 2; ++i) {
        SActivityPrize prize;
        prize.wActivityID = 4;
        prize.nShowValue1 = 1 + i;
        prize.nShowValue2 = 100 * (1 + i);
        prize.qwPrizeID = 0x0000000700000001ull + i;
        prize.byYear = 126;
        prize.byMonth = 11;
        prize.byDay = 28;
        prize.byHour = 19;
        prize.byMinute = 30;
        prize.aItems[0] = SActivityPrizeItem{2001, uint8_t(1 + i)};
        answer.vecPrizes.push_back(prize);
    }
    answer.byCount = uint8_t(answer.vecPrizes.size());
    return RecordMessage(ActivityWire::kMainType, ActivityWire::eSub_PrizeList, answer);
}

int32_t ActivityWorld::JoinEntry(const Message& m) {
    if (m.mainType() != ActivityWire::kMainType || m.subCommand() != ActivityWire::eSub_Join) return -1;
    const std::vector<uint8_t> payload = m.payload();
    if (payload.size() < 10) return -1;
    return int32_t(payload[8] | (payload[9] << 8));
}

bool ActivityWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != ActivityWire::kMainType) return false;
    const std::vector<uint8_t> payload = m.payload();
    switch (m.subCommand()) {
    case ActivityWire::eSub_ActivityInfo:
        if (payload.size() < 10) return false;
        m_Requests.push_back(m.bytes);
        replies.push_back(ListPage(payload[9], payload[8]));
        return true;
    case ActivityWire::eSub_Join:
        m_Requests.push_back(m.bytes);
        // The quick question game's join starts the game (QuizWorld).
        if (JoinEntry(m) == kQuizEntry) return true;
        replies.push_back(WorldMessage(ActivityWire::kMainType, ActivityWire::eSub_JoinResult, {kJoinResult, 0, 0, 0}));
        return true;
    case ActivityWire::eSub_PrizeList:
        if (payload.size() < 3) return false;
        m_Requests.push_back(m.bytes);
        if (payload[2] == 0) replies.push_back(PrizePage(payload[0]));
        return true;
    default: return false;
    }
}

}  // namespace testserver
