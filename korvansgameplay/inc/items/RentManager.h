#pragma once
// CRentManager: the game clock and the states of rented items, time-limit
// tickets and rented services (ticked every second by the manager
// registry's one-second wheel).
//
// The clock counts game minutes since 2008-01-01 00:00: the server sets the
// minute (73/4) and the client adds the frame time it is ticked with. The
// calendar is plain arithmetic from that day (every fourth year a leap year,
// no century rule), never the C library's time functions.
//
// Rent states (ERENTSTATE): 0 not rented / no ticket / no record, 1 running,
// 2 overdue, 3 no rent item, 4 error.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CCompItemData;
class KPlayerBase;

// The calendar record (the C library's broken-down time's fields).
struct SGameTm {
    int tm_sec = 0;
    int tm_min = 0;
    int tm_hour = 0;
    int tm_mday = 0;
    int tm_mon = 0;   // 0-11
    int tm_year = 0;  // years since 1900
    int tm_wday = 0;  // 0 Sunday
    int tm_yday = 0;
    int tm_isdst = 0;
    bool operator==(const SGameTm&) const = default;
};

class CRentManager : public CManagerBase, public KSingleton<CRentManager> {
    friend class KSingleton<CRentManager>;

public:
    static constexpr uint16_t kStorageDialogKind = 0x409;

    int Init() override { return 0; }
    // The manager's teardown (the registry's shutdown): deletes the instance
    // and clears it, so a later Instance() starts a new clock.
    void Destroy() override;
    // Counts the frame time; once a minute the storage window, while it is
    // shown, refreshes its rent times.
    void Tick(double elapsedSeconds, int32_t) override;

    // 0 is refused (a debug line while debug output is on).
    void SetNowPassedMinute(uint32_t minute);
    uint32_t GetNowPassedMinute() const;
    uint32_t GetNowPassedHours() const { return GetNowPassedMinute() / 60u; }

    static int TransHoursTotm(uint32_t hours, SGameTm& out);
    static int TransMinuteTotm(uint32_t minutes, SGameTm& out);
    int GetNowTimeTm(SGameTm& out) const { return TransMinuteTotm(GetNowPassedMinute(), out); }

    // 1 when the item's rent counts in hours (rented for more than 48).
    static int32_t IsRentItem4Hours(uint32_t itemId);
    int32_t CheckRentState_PITEM(const KPlayerBase* player, const CCompItemData* item) const;
    // The ticket of the backpack item at that global index, by the player's
    // ticket list: 0 no ticket, 1 valid through its end minute, 2 expired,
    // 4 error.
    int32_t CheckTimeLimitTicketState(const KPlayerBase* player, uint32_t itemId, int32_t backpackIndex) const;
    // Minutes left of the ticket at that index of the player's list (at most
    // INT32_MAX), or -1 once its end minute has passed or without the ticket.
    int32_t GetRemainMinute_TimeLimitTicket(const KPlayerBase* player, int32_t ticketIndex) const;

    // The rent state of an account rent service (a storage page: its
    // number): 4 without a player or for a type above 9, 0 without a
    // record, 2 when its end hour has passed, else 1.
    int32_t CheckAccRentState(const KPlayerBase* player, int32_t serviceType) const;

    // The rent state of a guild storage floor by the guild's rent
    // services: 4 for a type above 9, 0 without a rent, 1 while its end
    // hour has not passed, 2 once it has.
    int32_t CheckGuildRentState(int32_t floor) const;

    static void TransStartRentString(const SGameTm& tm, KBasicString& out);
    // The current game date as a system chat line ("!ShowGameTime").
    void ShowGameTime() const;

    uint32_t m_unPassedMinute = 0;
    float m_fMinuteTimer = 0.0f;
    double m_dPassedSeconds = 0.0;

private:
    CRentManager() = default;
};
