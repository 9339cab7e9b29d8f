#pragma once
// The test server's guild calendar: the guild's activities kept by day, as
// the calendar page of the guild setup window asks for them. The world's
// date is 12 November 2024; the 12th holds one activity ("Muster" in the
// "Yard", kind 2) from the start.
//
//   26/62 ext 63 (the page opens) -> 26/17: rank 0 holds the calendar
//                                    right (0x7F); 26/52 the date; 26/54
//                                    the date's month's marks
//   26/53 (a month's marks)       -> 26/54: the day mask and the kinds of
//                                    each marked day
//   26/55 (a day's list page)     -> 26/56: that page of six
//   26/57 (one activity)          -> 26/58: its record
//   26/59 (add)                   -> stored with the next id; notice 56
//   26/61 (change)                -> stored; notices 59 and 58
//   26/60 (delete)                -> removed; notices 57 and 54
//
// Requests of another size, a day outside its month or a full day (12)
// are answered by nothing. Written from the protocol (no client records).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class GuildCalendarWorld {
public:
    static constexpr uint16_t kYear = 2024;
    static constexpr uint8_t kMonth = 11, kDay = 12;
    struct SActivity {
        uint16_t year = 0;
        uint8_t month = 0, day = 0, hour = 0, minute = 0, kind = 1, id = 0;
        std::u16string place, name, comment;
    };
    GuildCalendarWorld();
    // Answers a calendar request; false for one it does not handle (or
    // while the player is in no guild).
    bool React(const Message& m, bool inGuild, std::vector<std::vector<uint8_t>>& replies);
    const std::vector<SActivity>& Activities() const { return m_vecActivities; }

private:
    std::vector<const SActivity*> Day(uint16_t year, uint8_t month, uint8_t day) const;
    std::vector<uint8_t> MonthMarks(uint16_t year, uint8_t month) const;
    std::vector<uint8_t> DayList(uint16_t year, uint8_t month, uint8_t day, uint8_t page) const;
    static std::vector<uint8_t> Notice(uint8_t code, uint8_t month, uint8_t day, uint8_t kinds);
    // The add body (from byte 4 of an add, byte 8 of a change) into a record.
    static bool ReadBody(const std::vector<uint8_t>& b, size_t at, SActivity& out);
    std::vector<SActivity> m_vecActivities;
    uint8_t m_byNextId = 1;
};

}  // namespace testserver
