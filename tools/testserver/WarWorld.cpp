/*
 * Gives scripted answers to the country war requests and to two say lines that tests can use as
 * triggers. React tries the say lines first, then dispatches 76/x by sub-command to builders that
 * fill records from constants and pass them through WorldMessage or RecordMessage. Nothing is
 * stored between calls, so a reply depends on the request alone: after a player is chosen, the
 * list page still shows the same one chosen.
 */
#include "WarWorld.h"

#include <algorithm>
#include <string>

#include "WorldMessages.h"
#include "pvp/CountryWarMessages.h"

namespace testserver {

namespace {

// The number after a say line's word ("warresult 17"), or -1.
int SaysNumber(const Message& m, const char* word) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return -1;
    // Each ASCII letter becomes two bytes, the letter and a zero, to match UTF-16 text in the
    // message.
    std::vector<uint8_t> units;
    for (const char* c = word; *c; ++c) units.insert(units.end(), {uint8_t(*c), 0});
    auto at = std::search(m.bytes.begin(), m.bytes.end(), units.begin(), units.end());
    if (at == m.bytes.end()) return -1;
    at += std::ptrdiff_t(units.size());
    int value = -1;
    // Takes whole units while they are spaces or ASCII digits. For "warresult 17" the value goes
    // from -1 to 1 to 17. Spaces are skipped wherever they stand, so "1 7" also gives 17, and
    // without a digit the result stays -1.
    while (at + 1 < m.bytes.end() && *(at + 1) == 0 && (*at == ' ' || (*at >= '0' && *at <= '9'))) {
        if (*at != ' ') value = (value < 0 ? 0 : value * 10) + (*at - '0');
        // Keeps the number within the one-byte code that React casts it to, and keeps a long run
        // of digits from overflowing: 256 gives -1, as if the word were absent.
        if (value > 255) return -1;
        at += 2;
    }
    return value;
}

bool WarSays(const Message& m, const char* word) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    std::vector<uint8_t> units;
    for (const char* c = word; *c; ++c) units.insert(units.end(), {uint8_t(*c), 0});
    return std::search(m.bytes.begin(), m.bytes.end(), units.begin(), units.end()) != m.bytes.end();
}

std::vector<uint8_t> WarBytes(const CMessageWriter& w) { return std::vector<uint8_t>(w.Data(), w.Data() + w.Length()); }

SCountryWarTime WarTime(uint8_t month, uint8_t day, uint8_t hour) { return {126, month, day, hour, 0}; }

}  // namespace

// The argument's use depends on the code: React passes the bid amount with 39, 2 with 36 and 0
// with 4.
std::vector<uint8_t> WarWorld::Result(uint8_t code, uint32_t argument) {
    return RecordMessage(76, 0, SCountryWarResult{code, argument});
}

std::vector<uint8_t> WarWorld::BoardPage() {
    CMessageWriter w;
    SCountryWarBoardHead{1, 1, 3}.Write(w);
    const char16_t* holders[] = {u"Lions", u"Bears", u""};
    // Serials count from 1, so the holder's name is at serial - 1.
    for (uint8_t serial = 1; serial <= 3; ++serial) {
        SCountryWarActivityEntry e;
        // Four periods, on days 5 to 8 from 20 to 22. CastleInfo fills the same times, so keep the
        // two in step.
        for (uint8_t p = 0; p < 4; ++p) {
            e.aStart[p] = WarTime(0, uint8_t(5 + p), 20);
            e.aEnd[p] = WarTime(0, uint8_t(5 + p), 22);
        }
        // War 3 has no holder: its guild id is 0 and its name empty. Wars 1 and 2 get the base id
        // plus their serial.
        e.qwCastleGuildUID = serial == 3 ? 0 : kCastleGuildUID + serial;
        e.strFirstGuild = holders[serial - 1];
        e.bySerialID = serial;
        e.byPicture = serial;
        e.byState = uint8_t(serial - 1);
        e.Write(w);
    }
    return WorldMessage(76, 3, WarBytes(w));
}

std::vector<uint8_t> WarWorld::CastleInfo(uint8_t serialId, bool withBadge) {
    SCountryWarCastleInfo info;
    for (uint8_t p = 0; p < 4; ++p) {
        info.aStart[p] = WarTime(0, uint8_t(5 + p), 20);
        info.aEnd[p] = WarTime(0, uint8_t(5 + p), 22);
    }
    info.strFirstGuild = u"Lions";
    info.strSecondGuild = u"Bears";
    info.wCountA = 2;
    info.wCountB = 10;
    info.wValueC = 4;
    info.bySerialID = serialId;
    info.byCastleLevel = 3;
    // War 1 takes bids, war 2 recruits, war 3 takes applications.
    info.byState = serialId == 1 ? 0 : serialId == 2 ? 2 : 1;
    info.byBadgeIncluded = withBadge ? 1 : 0;
    info.qwCastleGuildUID = kCastleGuildUID + serialId;
    if (withBadge) {
        // A test pattern that wraps at 256: index 36 would give 252 and index 37 gives 3. Without
        // a badge, the bytes and the version keep the record's defaults.
        for (size_t i = 0; i < info.abyBadge.size(); ++i) info.abyBadge[i] = uint8_t(i * 7);
        info.byBadgeVersion = 1;
    }
    return RecordMessage(76, 4, info);
}

// Sub 6 gets the recruit head and any other value the participation head; React passes only 6 or
// 7. The rows after it are the same for both.
std::vector<uint8_t> WarWorld::ListPage(uint8_t sub, uint8_t page) {
    CMessageWriter w;
    if (sub == 6) {
        SCountryWarRecruitHead head;
        head.qwGuildUID = kCastleGuildUID + 1;
        head.dwShown = 3;
        head.wMaximum = kRecruitMaximum;
        head.wChosen = 1;
        head.byPageCount = 1;
        // The page asked for is echoed without a check against the page count of 1, and the rows
        // do not change with it.
        head.byPage = page;
        head.byRowCount = 3;
        head.Write(w);
    } else {
        SCountryWarParticipationHead head;
        head.qwGuildUID = kCastleGuildUID + 1;
        head.wMaximum = kRecruitMaximum;
        head.wCount = 1;
        head.byPageCount = 1;
        head.byPage = page;
        head.byRowCount = 3;
        head.Write(w);
    }
    const char16_t* names[] = {u"Ayla", u"Bob", u"Finn"};
    for (uint8_t i = 0; i < 3; ++i) {
        SCountryWarPlayerEntry e;
        e.qwPlayerUID = 0x100 + i;
        e.qwGuildUID = kCastleGuildUID + 1;
        e.strName = names[i];
        e.strGuild = u"Lions";
        e.wCareer = uint16_t(1 + i);
        e.byLevel = uint8_t(40 + i);
        // Only the first row is chosen, which has to agree with the head's count of 1 and with the
        // answers to 76/8.
        e.byChosen = i == 0 ? 1 : 0;
        e.byHighlighted = i == 0 ? 1 : 0;
        e.byGuildRank = i;
        e.Write(w);
    }
    return WorldMessage(76, sub, WarBytes(w));
}

std::vector<uint8_t> WarWorld::BidWindow(uint8_t serialId) {
    return RecordMessage(76, 9, SCountryWarBidWindow{126, 1, 12, 20, 30, 1000, serialId});
}

std::vector<uint8_t> WarWorld::Footholds() {
    CMessageWriter w;
    // The count and three zero bytes make a four-byte head, followed by one 48-byte entry per
    // foothold.
    w.WriteU8(2);
    w.WriteZeros(3);
    const char16_t* holders[] = {u"Lions", u"Bears"};
    for (int i = 0; i < 2; ++i) {
        w.WriteU64(kCastleGuildUID + uint64_t(i));
        w.WriteU32(kFootholdMaps[i]);
        const std::u16string name = holders[i];
        // The name field is always 17 units, padded with zeros: "Lions" writes 5 letters and 12
        // zeros. Writing fewer would shift the fields after it.
        for (size_t u = 0; u < 17; ++u) w.WriteU16(u < name.size() ? uint16_t(name[u]) : 0);
        w.WriteU16(1);
    }
    return WorldMessage(78, 1, WarBytes(w));
}

bool WarWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    // The say lines have main type 20, so they must be tried before the check below turns away
    // everything but 76.
    const int said = SaysNumber(m, "warresult");
    if (said >= 0) {
        replies.push_back(Result(uint8_t(said), 7));
        return true;
    }
    if (WarSays(m, "footholds")) {
        replies.push_back(Footholds());
        replies.push_back(WorldMessage(78, 0, {2, 0, 0, 0}));
        return true;
    }
    // Eight bytes guarantee p[0] to p[3]; a case that reads further checks the size again.
    if (m.mainType() != 76 || m.bytes.size() < 8) return false;
    const uint8_t* p = m.bytes.data() + 4;
    switch (m.subCommand()) {
    case 1: replies.push_back(Result(4, 0)); return true;
    case 2:
        if (m.bytes.size() < 12) return false;
        {
            // Lowest byte first: E8 03 00 00 gives 1000. The casts keep the top byte from being
            // shifted into an int's sign bit.
            const uint32_t amount = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            // A zero in p[5] marks the first request, which gets the question; any other value
            // counts as confirmed.
            if (p[5] == 0) replies.push_back(Result(39, amount));
            else replies.push_back(RecordMessage(76, 2, SCountryWarBidResult{amount}));
        }
        return true;
    case 3: replies.push_back(BoardPage()); return true;
    case 4:
        // A serial outside 1 to 3 gets no reply, but the request is still reported as handled.
        if (p[0] >= 1 && p[0] <= 3) replies.push_back(CastleInfo(p[0], p[1] != 0));
        return true;
    case 6:
    // Page 0 is raised to 1, so the head never names a page below the first.
    case 7: replies.push_back(ListPage(m.subCommand(), std::max<uint8_t>(p[1], 1))); return true;
    case 8:
        // Ayla is chosen already: a choice makes two chosen (code 36), a
        // release says so (code 37).
        if (m.bytes.size() >= 20) replies.push_back(p[9] == 1 ? Result(36, 2) : Result(37, 0));
        return true;
    case 9: replies.push_back(BidWindow(p[0])); return true;
    case 10: replies.push_back(Result(29, 0)); return true;
    case 15:
        // Steps other than 1 and 2 are taken without a reply.
        if (p[1] == 1) replies.push_back(Result(31, 500));
        else if (p[1] == 2) replies.push_back(RecordMessage(76, 15, SCountryWarDefOpen{0, 0}));
        return true;
    default: return false;
    }
}

}  // namespace testserver
