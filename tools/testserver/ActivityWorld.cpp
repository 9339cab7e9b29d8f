/*
 * Builds the byte messages that answer activity, sign-in, every-day and online-prize requests, and
 * keeps the state those answers depend on. React picks a handler by main type and then by
 * subcommand; a handler changes m_Sign or m_wTotal first and builds its replies from the result. A
 * return of true means the message was taken, even when no reply is added. ReactTicket stands
 * apart: React does not call it, and it works on the caller's ItemWorld.
 */
#include "ActivityWorld.h"

#include <algorithm>

#include "ItemWorld.h"
#include "ShopWorld.h"
#include "WorldMessages.h"
#include "activity/ActivityMessages.h"
#include "world/UpdateInfoMessages.h"

namespace testserver {

std::vector<uint8_t> ActivityWorld::SignRecord() { return SignRecordOf(InitialSign()); }

// Kind and page are echoed as asked. A pair with no lines, such as kind 1 page 1, still gets a
// page, with byCount 0.
std::vector<uint8_t> ActivityWorld::ListPage(uint8_t listKind, uint8_t page) {
    SActivityInfoPage answer;
    // Today's list fills two pages (the board shows five lines a page).
    answer.byPageCount = listKind == 0 ? 2 : 1;
    answer.byPage = page;
    answer.byListKind = listKind;
    if (page == 0) {
        if (listKind == 0)
            answer.vecLines = {SActivityInfoLine{4, 0, 1, 0}, SActivityInfoLine{12, 3, 1, 0},
                               SActivityInfoLine{kQuizActivity, kQuizEntry, 1, 0},
                               SActivityInfoLine{kTrialActivity, kTrialEntry, 1, 0},
                               SActivityInfoLine{kSniperActivity, kSniperEntry, 1, 0}};
        else if (listKind == 1)
            answer.vecLines = {SActivityInfoLine{9, 2, 0, 3}};
    } else if (page == 1 && listKind == 0) {
        answer.vecLines = {SActivityInfoLine{kJewelRoundActivity, kJewelRoundEntry, 1, 0}};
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

// The entry is stored low byte first: 0x2C, 0x01 at bytes 8 and 9 is 300. It is returned in 32
// bits, so -1 cannot be mistaken for one.
int32_t ActivityWorld::JoinEntry(const Message& m) {
    if (m.mainType() != ActivityWire::kMainType || m.subCommand() != ActivityWire::eSub_Join) return -1;
    const std::vector<uint8_t> payload = m.payload();
    if (payload.size() < 10) return -1;
    return int32_t(payload[8] | (payload[9] << 8));
}

namespace {

// The 20-byte head of a sign-in record: no date, no extra, the counters,
// the entry count, the signed-today and notice-only bytes.
std::vector<uint8_t> SignHead(const ActivityWorld::SSignState& state, uint16_t entries) {
    std::vector<uint8_t> head(20, 0);
    auto put16 = [&](size_t at, uint16_t v) {
        head[at] = uint8_t(v);
        head[at + 1] = uint8_t(v >> 8);
    };
    // Low byte first: countB 4 puts 4 in byte 10 and 0 in byte 11. Bytes 0-7 and 17-19 stay zero.
    put16(8, state.countA);
    put16(10, state.countB);
    put16(12, state.countC);
    put16(14, entries);
    head[16] = state.signedToday;
    return head;
}

}  // namespace

// The entry count is 0 because the flags follow as a plain bit field and not as entries: 20 + 128
// = 148 bytes.
std::vector<uint8_t> ActivityWorld::SignRecordOf(const SSignState& state) {
    std::vector<uint8_t> payload = SignHead(state, 0);
    payload.insert(payload.end(), state.flags.begin(), state.flags.end());
    return WorldMessage(kSignMainType, 2, payload);
}

// The head is taken from the state as it is now, so callers update it first. Each flag takes four
// bytes: id 11 with value 1 is 11, 0, 1, 0. With no flags the head alone still carries the new
// counters.
std::vector<uint8_t> ActivityWorld::SignChange(const SSignState& state,
                                               const std::vector<std::pair<uint16_t, uint8_t>>& flags) {
    std::vector<uint8_t> payload = SignHead(state, uint16_t(flags.size()));
    for (const auto& [id, value] : flags) payload.insert(payload.end(), {uint8_t(id), uint8_t(id >> 8), value, 0});
    return WorldMessage(kSignMainType, 1, payload);
}

std::vector<uint8_t> ActivityWorld::EveryDayData(uint16_t total) {
    std::vector<uint8_t> payload(44, 0);
    payload[0] = uint8_t(total);
    payload[1] = uint8_t(total >> 8);
    // Activities 0-3: a count and the points it added today.
    const uint16_t counts[4] = {754, 3, 1, 2}, added[4] = {10, 20, 10, 20};
    // Activity i starts at byte 4 + 4 * i, so the four fill bytes 4 to 19 and the rest stay zero.
    // Count 754 is 2 * 256 + 242 and goes out as 242, 2.
    for (size_t i = 0; i < 4; ++i) {
        payload[4 + 4 * i] = uint8_t(counts[i]);
        payload[5 + 4 * i] = uint8_t(counts[i] >> 8);
        payload[6 + 4 * i] = uint8_t(added[i]);
        payload[7 + 4 * i] = uint8_t(added[i] >> 8);
    }
    return WorldMessage(kEveryDayMainType, 1, payload);
}

bool ActivityWorld::ReactSign(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t> payload = m.payload();
    const uint16_t flagId = payload.size() >= 2 ? uint16_t(payload[0] | payload[1] << 8) : 0;
    switch (m.subCommand()) {
    case 2:
        m_Requests.push_back(m.bytes);
        replies.push_back(SignRecordOf(m_Sign));
        return true;
    case 4:
        m_Requests.push_back(m.bytes);
        // Nothing clears signedToday, so it holds as long as this object does.
        if (m_Sign.signedToday) {
            replies.push_back(WorldMessage(kSignMainType, 4, {1}));
            return true;
        }
        // Both changes come before SignChange, which copies them into its head: countB goes from 4
        // to 5.
        m_Sign.signedToday = 1;
        ++m_Sign.countB;
        replies.push_back(WorldMessage(kSignMainType, 4, {0}));
        replies.push_back(SignChange(m_Sign, {}));
        return true;
    case 3:
        m_Requests.push_back(m.bytes);
        // The 128 flag bytes hold ids 0 to 1023. A higher id would write past them, so it is
        // logged and taken with no reply.
        if (flagId >= 1024) return true;
        // Id 11 is bit 3 of byte 1, mask 0x08. Claiming it again leaves the flags as they are.
        m_Sign.flags[flagId / 8] = uint8_t(m_Sign.flags[flagId / 8] | 1u << (flagId % 8));
        replies.push_back(WorldMessage(kSignMainType, 3, {2}));
        replies.push_back(SignChange(m_Sign, {{flagId, 1}}));
        return true;
    default: return false;
    }
}

bool ActivityWorld::ReactEveryDay(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t> payload = m.payload();
    switch (m.subCommand()) {
    case 0:
        m_Requests.push_back(m.bytes);
        replies.push_back(EveryDayData(m_wTotal));
        return true;
    case 2: {
        m_Requests.push_back(m.bytes);
        const uint8_t kind = payload.empty() ? 0 : payload[0];
        // Keeps kind inside the three entries of kChestPoints; a higher one is logged but gets no
        // reply.
        if (kind > 2) return true;
        uint8_t code = 1;
        // The test keeps the unsigned total from wrapping. From 60, chest 1 costs 50 and leaves 10
        // with code 0; chest 0 then needs 20, so the code is 1 and the total stays 10.
        if (m_wTotal >= kChestPoints[kind]) {
            m_wTotal = uint16_t(m_wTotal - kChestPoints[kind]);
            code = 0;
        }
        replies.push_back(WorldMessage(kEveryDayMainType, 3, {uint8_t(m_wTotal), uint8_t(m_wTotal >> 8), code}));
        return true;
    }
    default: return false;
    }
}

bool ActivityWorld::ReactTicket(const Message& m, uint64_t mainId, ItemWorld& items,
                                std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 20 || (m.subCommand() != 0x10 && m.subCommand() != 0x50)) return false;
    // The word in 16-bit characters, low byte first, with no end mark, so it is also found inside
    // a longer word. Case matters.
    static const uint8_t kWord[] = {'t', 0, 'i', 0, 'c', 0, 'k', 0, 'e', 0, 't', 0};
    if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) == m.bytes.end()) return false;
    // With the slot filled, a repeated word is reported as not taken.
    if (!items.At(kTicketSlot).empty()) return false;
    // Put comes before the transaction, which reads the slot's new head and the checksums back
    // from items.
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

std::vector<uint8_t> ActivityWorld::OnlinePrize(bool specialIP, uint8_t row, uint8_t stage, uint8_t state,
                                                uint32_t seconds) {
    SOnlineTimePrizeState update;
    update.byRowIndex = row;
    update.byStageIndex = stage;
    update.byRewardState = state;
    update.dwCountdown = seconds;
    return RecordMessage(ActivityWire::kMainType,
                         specialIP ? ActivityWire::eSub_OnlineTimePrizeSpecialIP : ActivityWire::eSub_OnlineTimePrize,
                         update);
}

bool ActivityWorld::ReactOnlineWord(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.subCommand() != 0x10 && m.subCommand() != 0x50) return false;
    static const uint8_t kEveryDay[] = {'e', 0, 'v', 0, 'e', 0, 'r', 0, 'y', 0, 'd', 0, 'a', 0, 'y', 0};
    // Tried first, so a line with both words gets only the every-day answer. Neither word is
    // logged in m_Requests.
    if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kEveryDay), std::end(kEveryDay)) != m.bytes.end()) {
        replies.push_back(EveryDayData(m_wTotal));
        return true;
    }
    static const uint8_t kWord[] = {'o', 0, 'n', 0, 'l', 0, 'i', 0, 'n', 0, 'e', 0};
    if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) == m.bytes.end()) return false;
    replies.push_back(OnlinePrize(false, 0, 1, 2, 0));
    replies.push_back(OnlinePrize(true, 0, 1, 1, kOnlineCountdown));
    return true;
}

bool ActivityWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() == 20) return ReactOnlineWord(m, replies);
    if (m.mainType() == kSignMainType) return ReactSign(m, replies);
    if (m.mainType() == kEveryDayMainType) return ReactEveryDay(m, replies);
    if (m.mainType() != ActivityWire::kMainType) return false;
    const std::vector<uint8_t> payload = m.payload();
    switch (m.subCommand()) {
    case ActivityWire::eSub_ActivityInfo:
        // A short request returns false before it is logged. The page is at byte 8 and the kind at
        // byte 9, the reverse of ListPage's parameters.
        if (payload.size() < 10) return false;
        m_Requests.push_back(m.bytes);
        replies.push_back(ListPage(payload[9], payload[8]));
        return true;
    // Logged whatever entry it names. A payload too short for an entry makes JoinEntry give -1,
    // which equals none of the three entries below, so it gets the join result.
    case ActivityWire::eSub_Join:
        m_Requests.push_back(m.bytes);
        // The quick question game's join starts the game (QuizWorld).
        if (JoinEntry(m) == kQuizEntry || JoinEntry(m) == kSniperEntry || JoinEntry(m) == kJewelRoundEntry) return true;
        replies.push_back(WorldMessage(ActivityWire::kMainType, ActivityWire::eSub_JoinResult, {kJoinResult, 0, 0, 0}));
        return true;
    case ActivityWire::eSub_GetOnlineTimePrize:
    case ActivityWire::eSub_GetOnlineTimePrizeSpecialIP: {
        if (payload.size() < 10) return false;
        m_Requests.push_back(m.bytes);
        const bool special = m.subCommand() == ActivityWire::eSub_GetOnlineTimePrizeSpecialIP;
        // Row and stage come back as claimed. The extra reply to an ordinary claim names row 0,
        // stage 1, whichever row was claimed.
        replies.push_back(OnlinePrize(special, payload[8], payload[9], 3, 0));
        // The ordinary prize claimed, the special-IP one is ready.
        if (!special) replies.push_back(OnlinePrize(true, 0, 1, 2, 0));
        return true;
    }
    case ActivityWire::eSub_PrizeList:
        if (payload.size() < 3) return false;
        m_Requests.push_back(m.bytes);
        if (payload[2] == 0) replies.push_back(PrizePage(payload[0]));
        return true;
    default: return false;
    }
}

}  // namespace testserver
