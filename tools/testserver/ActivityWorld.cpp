#include "ActivityWorld.h"

#include <algorithm>

#include "ItemWorld.h"
#include "ShopWorld.h"
#include "WorldMessages.h"
#include "activity/ActivityMessages.h"
#include "world/UpdateInfoMessages.h"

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
                               SActivityInfoLine{kTrialActivity, kTrialEntry, 1, 0}};
        else if (listKind == 1)
            answer.vecLines = {SActivityInfoLine{9, 0, 0, 3}};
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

bool ActivityWorld::ReactTicket(const Message& m, uint64_t mainId, ItemWorld& items,
                                std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 20 || (m.subCommand() != 0x10 && m.subCommand() != 0x50)) return false;
    static const uint8_t kWord[] = {'t', 0, 'i', 0, 'c', 0, 'k', 0, 'e', 0, 't', 0};
    if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) == m.bytes.end()) return false;
    if (!items.At(kTicketSlot).empty()) return false;
    items.Put(kTicketSlot, kTicketItemId, 1);
    replies.push_back(
        ItemWorld::Transaction(ShopWorld::kBuyKind, {{kTicketSlot, 1, items.At(kTicketSlot).head}}, items.CheckSums()));
    // The join question refuses a player who runs, talks, trades or is
    // otherwise busy: the world stands the player (state 2) before the
    // board is asked for.
    constexpr uint32_t kStandState = 2;
    replies.push_back(RecordMessage(36, 4, SChangeStateRecord{mainId, 5, 0, 0, kStandState}));
    return true;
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
