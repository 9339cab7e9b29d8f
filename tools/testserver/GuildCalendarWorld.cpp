/*
 * Keeps a guild's activities in one vector and answers the calendar page's requests from it. React
 * checks the size of a request before reading its bytes, then either builds a view of the vector
 * (month marks, a day's page, one full record) or changes it and sends notices. Adds and changes
 * share one body layout, read by ReadBody at different offsets. A refused request returns false
 * and leaves both the vector and the replies untouched. Ids come from a counter that moves on only
 * when an activity is stored.
 */
#include "GuildCalendarWorld.h"

#include <algorithm>

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kCalendarGuildType = 26;

// Reads two bytes, low one first (E8 07 gives 2024), with no bounds check: the caller must know
// that at + 1 lies inside the buffer.
uint16_t CalRead16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
void CalPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Writes at most units - 1 characters, so a 17-unit field holds 16 and its last unit stays free.
// The ending zero is not written here; it comes from the buffer being zero-filled beforehand.
void CalPutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text, size_t units) {
    for (size_t i = 0; i < text.size() && i + 1 < units; ++i) CalPut16(b, at + 2 * i, uint16_t(text[i]));
}
// Stops at the first zero, after the given units or at the end of the buffer, whichever comes
// first, so an unterminated field is still read within bounds.
std::u16string CalText(const std::vector<uint8_t>& b, size_t at, size_t units) {
    std::u16string text;
    for (size_t i = 0; i < units && at + 2 * i + 1 < b.size(); ++i) {
        const char16_t c = char16_t(CalRead16(b, at + 2 * i));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}
// Gives 0 for a month outside 1-12, which makes every day of such a month fail the range check in
// ReadBody. February has 29 days in 2024 and 2000, but 28 in 2100.
int32_t CalMonthLength(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

GuildCalendarWorld::GuildCalendarWorld() {
    SActivity muster;
    muster.year = kYear;
    muster.month = kMonth;
    muster.day = kDay;
    muster.hour = 20;
    muster.minute = 30;
    muster.kind = 2;
    muster.id = m_byNextId++;
    muster.place = u"Yard";
    muster.name = u"Muster";
    muster.comment = u"bring torches";
    m_vecActivities.push_back(muster);
}

// The pointers lead into m_vecActivities and hold only until that vector is next changed, so use
// them at once. The order is that of storage, not of the hour.
std::vector<const GuildCalendarWorld::SActivity*> GuildCalendarWorld::Day(uint16_t year, uint8_t month,
                                                                         uint8_t day) const {
    std::vector<const SActivity*> out;
    for (const SActivity& a : m_vecActivities)
        if (a.year == year && a.month == month && a.day == day) out.push_back(&a);
    return out;
}

// The payload is a four-byte day mask, a count, then one byte of kinds for each marked day in
// rising order, so the n-th kinds byte belongs to the n-th set bit. The starting activity alone,
// on the 12th with kind 2, sets bit 11 and gives 00 08 00 00 01 02.
std::vector<uint8_t> GuildCalendarWorld::MonthMarks(uint16_t year, uint8_t month) const {
    std::vector<uint8_t> p(5, 0);
    uint32_t mask = 0;
    for (uint8_t day = 1; day <= 31; ++day) {
        uint8_t kinds = 0;
        // Kinds act as bits here: activities of kinds 1 and 2 on the same day give 3.
        for (const SActivity* a : Day(year, month, day)) kinds = uint8_t(kinds | a->kind);
        if (!kinds) continue;
        mask |= 1u << (day - 1);
        p.push_back(kinds);
    }
    for (size_t i = 0; i < 4; ++i) p[i] = uint8_t(mask >> (8 * i));
    // The count is taken from the size, so it must be set after the last kinds byte is pushed.
    p[4] = uint8_t(p.size() - 5);
    return p;
}

std::vector<uint8_t> GuildCalendarWorld::DayList(uint16_t year, uint8_t month, uint8_t day, uint8_t page) const {
    const std::vector<const SActivity*> all = Day(year, month, day);
    std::vector<uint8_t> p(4, 0);
    p[0] = page;
    p[2] = uint8_t(all.size());
    // Page 1 of a day with eight activities covers k = 6 and 7: byte 1 ends as 2, byte 2 says 8,
    // and the payload is 4 + 2 * 88 = 180 bytes. A page past the end keeps only its four-byte
    // head.
    for (size_t k = size_t(page) * 6; k < all.size() && k < size_t(page) * 6 + 6; ++k) {
        const SActivity& a = *all[k];
        const size_t at = p.size();
        p.resize(at + 88, 0);
        p[at] = a.hour;
        p[at + 1] = a.minute;
        p[at + 2] = a.kind;
        p[at + 3] = a.id;
        CalPutText(p, at + 4, a.place, 17);
        CalPutText(p, at + 38, a.name, 25);
        ++p[1];
    }
    return p;
}

std::vector<uint8_t> GuildCalendarWorld::Notice(uint8_t code, uint8_t month, uint8_t day, uint8_t kinds) {
    std::vector<uint8_t> p(12, 0);
    p[0] = code;
    p[2] = month;
    p[3] = day;
    p[4] = kinds;
    return WorldMessage(kCalendarGuildType, 62, p);
}

bool GuildCalendarWorld::ReadBody(const std::vector<uint8_t>& b, size_t at, SActivity& out) {
    // Covers the fixed 96 bytes, so the reads up to the comment need no further checks.
    if (b.size() < at + 96) return false;
    out.year = CalRead16(b, at);
    out.month = b[at + 2];
    out.day = b[at + 3];
    out.hour = b[at + 4];
    out.minute = b[at + 5];
    out.kind = b[at + 6];
    const uint16_t commentLength = CalRead16(b, at + 8);
    // The length counts the comment without its ending zero, and the message must end exactly
    // there: an add (body at 4) with a five-character comment is 4 + 96 + 2 * 6 = 112 bytes.
    if (b.size() != at + 96 + 2 * (size_t(commentLength) + 1)) return false;
    if (out.day < 1 || out.day > CalMonthLength(out.year, out.month)) return false;
    out.place = CalText(b, at + 12, 17);
    out.name = CalText(b, at + 46, 25);
    out.comment = CalText(b, at + 96, commentLength + 1);
    return true;
}

bool GuildCalendarWorld::React(const Message& m, bool inGuild, std::vector<std::vector<uint8_t>>& replies) {
    if (!inGuild || m.mainType() != kCalendarGuildType) return false;
    const std::vector<uint8_t>& b = m.bytes;
    switch (m.subCommand()) {
    case 62: {
        if (b.size() != 16 || b[4] != 63) return false;
        std::vector<uint8_t> rights(10, 0);
        rights[0] = 1;     // one rank
        rights[2] = 0;     // rank 0
        CalPut16(rights, 8, 0x7F);
        replies.push_back(WorldMessage(kCalendarGuildType, 17, rights));
        std::vector<uint8_t> date(4, 0);
        CalPut16(date, 0, kYear);
        date[2] = kMonth;
        date[3] = kDay;
        replies.push_back(WorldMessage(kCalendarGuildType, 52, date));
        // The date's month comes with its marks: the page asks for none
        // while it lays the first month out.
        replies.push_back(WorldMessage(kCalendarGuildType, 54, MonthMarks(kYear, kMonth)));
        return true;
    }
    case 53:
        if (b.size() != 12) return false;
        replies.push_back(WorldMessage(kCalendarGuildType, 54, MonthMarks(CalRead16(b, 4), b[6])));
        return true;
    case 55:
        // Only pages 0 and 1 are served, which at six a page matches the twelve activities at
        // which an add is refused.
        if (b.size() != 12 || b[8] > 1) return false;
        replies.push_back(WorldMessage(kCalendarGuildType, 56, DayList(CalRead16(b, 4), b[6], b[7], b[8])));
        return true;
    case 57: {
        if (b.size() != 12) return false;
        for (const SActivity& a : m_vecActivities) {
            if (a.id != b[9] || a.year != CalRead16(b, 4) || a.month != b[6] || a.day != b[7]) continue;
            std::vector<uint8_t> p(96 + 2 * (a.comment.size() + 1), 0);
            CalPut16(p, 0, a.year);
            p[2] = a.month;
            p[3] = a.day;
            p[4] = a.hour;
            p[5] = a.minute;
            p[6] = a.kind;
            CalPut16(p, 8, uint16_t(a.comment.size() + 1));
            CalPutText(p, 12, a.place, 17);
            CalPutText(p, 46, a.name, 25);
            CalPutText(p, 96, a.comment, a.comment.size() + 1);
            replies.push_back(WorldMessage(kCalendarGuildType, 58, p));
            return true;
        }
        return false;
    }
    case 59: {
        SActivity a;
        // ReadBody must run first, since it fills the date that Day then counts by; when it fails,
        // Day is not called.
        if (!ReadBody(b, 4, a) || Day(a.year, a.month, a.day).size() >= 12) return false;
        a.id = m_byNextId++;
        m_vecActivities.push_back(a);
        replies.push_back(Notice(56, a.month, a.day, 0));
        return true;
    }
    case 61: {
        SActivity a;
        if (!ReadBody(b, 8, a)) return false;
        for (SActivity& kept : m_vecActivities)
            if (kept.id == b[7] && kept.month == b[4] && kept.day == b[5]) {
                // The body carries no id, so the old one is copied over before the whole record is
                // replaced. Bytes 4-7 name the activity by its old date and id, while the body may
                // move it to another day; the notices carry the new date.
                a.id = kept.id;
                kept = a;
                replies.push_back(Notice(59, a.month, a.day, 0));
                replies.push_back(Notice(58, a.month, a.day, 0));
                return true;
            }
        return false;
    }
    case 60: {
        if (b.size() != 8) return false;
        const auto gone = std::find_if(m_vecActivities.begin(), m_vecActivities.end(), [&](const SActivity& a) {
            return a.id == b[7] && a.month == b[4] && a.day == b[5];
        });
        if (gone == m_vecActivities.end()) return false;
        // Copied before the erase, which invalidates the iterator that the notices would otherwise
        // read from.
        const uint8_t month = gone->month, day = gone->day;
        m_vecActivities.erase(gone);
        replies.push_back(Notice(57, month, day, 0));
        replies.push_back(Notice(54, month, day, 0));
        return true;
    }
    default: return false;
    }
}

}  // namespace testserver
