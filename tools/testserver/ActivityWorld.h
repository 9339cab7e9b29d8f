#pragma once
// The test server's activities (main type 67): scripted answers to the
// activity board's requests.
//
//   67/0 a list page (route 2)   -> 67/0: today's activities (kind 0) list
//                                   the harbour race (entry 0, join) and
//                                   the daily challenge (entry 3, join);
//                                   the guild battles (kind 1) the tug of
//                                   war (not open now, 3 guilds joined);
//                                   one page each
//   67/2 a join (route 2)        -> 67/3 result 4 (3407, the activity is
//                                   full)
//   the say line "ticket"        -> a survival ticket (item kTicketItemId)
//                                   into backpack slot kTicketSlot, once,
//                                   and the player standing (36/4 change
//                                   of state to 2), as the join question
//                                   wants a player at rest
//   (the spawn)                  -> 79/2: the sign-in record (SignRecord)
//   67/8 a prize page (route 3)  -> 67/8 page 0 of the list asked for: two
//                                   prizes of the race, one page; a close
//                                   notice (flag 1) gets no answer
//
// The requests are kept whole (Requests()). Written from the protocol.
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ItemWorld;

class ActivityWorld {
public:
    static constexpr uint8_t kJoinResult = 4;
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
    // flags 1 and 3 set.
    static std::vector<uint8_t> SignRecord();

    // Answers a request above; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<std::vector<uint8_t>>& Requests() const { return m_Requests; }
    // The say line "ticket": the survival ticket into its slot while the
    // slot is empty, and the player standing; false for any other message.
    static bool ReactTicket(const Message& m, uint64_t mainId, ItemWorld& items,
                            std::vector<std::vector<uint8_t>>& replies);

private:
    std::vector<std::vector<uint8_t>> m_Requests;
};

}  // namespace testserver
