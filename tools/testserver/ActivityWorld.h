#pragma once
// The test server's activities (main type 67): scripted answers to the
// activity board's requests.
//
//   67/0 a list page (route 2)   -> 67/0: today's activities (kind 0) list
//                                   the harbour race (entry 0, join), the
//                                   daily challenge (entry 3, join), the
//                                   quick question game (entry 17, join),
//                                   the survival trial (entry 10, join)
//                                   and the jewel sniper (entry 24, join)
//                                   on page 0 of two, the jewel round
//                                   (entry 31, join) on page 1;
//                                   the guild battles (kind 1) the tug of
//                                   war (entry 2, a weekday of one slot;
//                                   not open now, 3 guilds joined);
//                                   one page each
//   67/2 a join (route 2)        -> 67/3 result 4 (3407, the activity is
//                                   full); the quick question game's, the
//                                   jewel sniper's and the jewel round's
//                                   joins are answered by QuizWorld,
//                                   SniperWorld and JewelRoundWorld (the
//                                   game starts) and not here
//   the say line "ticket"        -> a survival ticket (item kTicketItemId)
//                                   into backpack slot kTicketSlot, once,
//                                   and the player standing (36/4 change
//                                   of state to 2), as the join question
//                                   wants a player at rest
//   (the spawn)                  -> 79/2: the sign-in record (SignRecord)
//   67/8 a prize page (route 3)  -> 67/8 page 0 of the list asked for: two
//                                   prizes of the race, one page; a close
//                                   notice (flag 1) gets no answer
//   79/2 the sign-in record      -> 79/2: the record as it stands (nothing
//                                   signed today until a sign-in)
//   79/4 sign in today           -> 79/4 result 0 (40001), then 79/1: signed
//                                   today, counter B one more; a second
//                                   sign-in the same login: result 1 (40002)
//   79/3 claim a row's prize     -> 79/3 result 2 (40003), then 79/1 with
//                                   the row's flag set
//   85/0 every-day data          -> 85/1: kTotal points, counts and points
//                                   of activities 0-3
//   85/2 a chest                 -> 85/3: the total less the chest's points
//                                   (kChestPoints), result 0 (18075); too
//                                   few points: result 1
//   the say line "online"        -> 67/20: the online-time prize of row 0,
//                                   stage 1 ready (state 2), and 67/22:
//                                   the special-IP prize of row 0, stage 1
//                                   counting down kOnlineCountdown seconds
//                                   (state 1)
//   the say line "everyday"      -> 85/1: the every-day data as it stands,
//                                   which opens the every-day window
//   67/21 claim the prize        -> 67/20 state 3 (finished): the window
//                                   hides; 67/22: the special-IP prize of
//                                   row 0, stage 1 ready (state 2)
//   67/23 claim the special-IP   -> 67/22 state 3
//         prize
//
// The requests are kept whole (Requests()). Written from the protocol.
#include <cstdint>
#include <utility>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ItemWorld;

class ActivityWorld {
public:
    static constexpr uint8_t kJoinResult = 4;
    // The quick question game's activity and the schedule entry its line
    // names (the sample table's first slot of its every-region schedule,
    // after the survival trial's seven).
    static constexpr uint16_t kQuizActivity = 14;
    static constexpr uint16_t kQuizEntry = 17;
    // The jewel sniper's activity and its line's entry (its every-region
    // schedule's first slot, after the quick question game's seven).
    static constexpr uint16_t kSniperActivity = 15;
    static constexpr uint16_t kSniperEntry = 24;
    // The jewel round's activity and its line's entry (its schedule's first
    // slot, after the jewel sniper's seven).
    static constexpr uint16_t kJewelRoundActivity = 16;
    static constexpr uint16_t kJewelRoundEntry = 31;
    // The schedule entry a join request (67/2) names, -1 when too short.
    static int32_t JoinEntry(const Message& m);
    // The survival trial (activity 13, its second ticket list the survival
    // ticket): entry 10 is its Sunday slot, after the harbour race's three
    // and the daily challenge's seven.
    static constexpr uint16_t kTrialActivity = 13;
    static constexpr uint16_t kTrialEntry = 10;
    static constexpr uint32_t kTicketItemId = 2902;
    static constexpr int kTicketSlot = 91;

    // The answer pages.
    static std::vector<uint8_t> ListPage(uint8_t listKind, uint8_t page);
    static std::vector<uint8_t> PrizePage(uint8_t listKind);

    // The player's sign-in record (79/2: the 20-byte head, then the 128
    // flag bytes), sent after the spawn: nothing signed today, the sign
    // flags 1 and 3 set, counters A 2, B 4, C 1.
    static std::vector<uint8_t> SignRecord();

    static constexpr uint8_t kSignMainType = 79, kEveryDayMainType = 85;
    static constexpr uint16_t kTotal = 60;
    static constexpr uint16_t kChestPoints[3] = {20, 50, 80};

    // The sign-in record of this login: the head's counters and signed-today
    // byte and the 128 flag bytes.
    struct SSignState {
        uint16_t countA = 2, countB = 4, countC = 1;
        uint8_t signedToday = 0;
        std::vector<uint8_t> flags = std::vector<uint8_t>(128, 0);
    };
    // 79/2 of a state; 79/1 of a state with its changed flags (id, value).
    static std::vector<uint8_t> SignRecordOf(const SSignState& state);
    static std::vector<uint8_t> SignChange(const SSignState& state, const std::vector<std::pair<uint16_t, uint8_t>>& flags);
    // 85/1 of a total.
    static std::vector<uint8_t> EveryDayData(uint16_t total);

    // The online-time prize updates (67/20, or 67/22 for the special-IP
    // prizes): row, stage, state and the seconds left.
    static constexpr uint32_t kOnlineCountdown = 3725;
    static std::vector<uint8_t> OnlinePrize(bool specialIP, uint8_t row, uint8_t stage, uint8_t state, uint32_t seconds);

    // Answers a request above; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }
    // The say line "ticket": the survival ticket into its slot while the
    // slot is empty, and the player standing; false for any other message.
    static bool ReactTicket(const Message& m, uint64_t mainId, ItemWorld& items,
                            std::vector<std::vector<uint8_t>>& replies);

    const SSignState& Sign() const { return m_Sign; }
    uint16_t EveryDayTotal() const { return m_wTotal; }

private:
    bool ReactSign(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    bool ReactEveryDay(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    bool ReactOnlineWord(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    std::vector<std::vector<uint8_t>> m_Requests;
    SSignState m_Sign = InitialSign();
    uint16_t m_wTotal = kTotal;
    static SSignState InitialSign() {
        SSignState state;
        state.flags[0] = 0x0A;  // flags 1 and 3, as SignRecord
        return state;
    }
};

}  // namespace testserver
