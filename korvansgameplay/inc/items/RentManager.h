#pragma once
// CRentManager: the rented items (ticked every second).
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0). The time-limit tickets of the main player (filled by the
// player's item messages once they are applied) answer the ticket state
// and the remaining minutes the put-an-item-in dialogs ask.
#include <cstdint>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KPlayerBase;

class CRentManager : public CManagerBase, public KSingleton<CRentManager> {
    friend class KSingleton<CRentManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The minutes the server counts for the rented items (73/4).
    void SetNowPassedMinute(int32_t minutes) { m_nNowPassedMinute = minutes; }
    int32_t m_nNowPassedMinute = 0;
    // One time-limit ticket of the player: its backpack place, item id,
    // state (0 and 1 usable, 2 expired, 4 other) and remaining minutes.
    struct STimeLimitTicket {
        int32_t nBackpackIndex = 0;
        uint32_t unItemID = 0;
        int32_t nState = 0;
        int32_t nRemainMinutes = -1;
    };
    // The ticket's state (0 without a record).
    int32_t CheckTimeLimitTicketState(const KPlayerBase* player, uint32_t itemId, int32_t backpackIndex) const;
    // The remaining minutes of the ticket at a backpack place (-1: none).
    int32_t GetRemainMinute_TimeLimitTicket(const KPlayerBase* player, int32_t backpackIndex) const;
    // The record of the ticket at a backpack place, or null.
    const STimeLimitTicket* FindTimeLimitTicket(int32_t backpackIndex) const;
    std::vector<STimeLimitTicket> m_vecTickets;

private:
    CRentManager() = default;
};
