/*
 * Plays a guild server from fixed data: React takes a client message of type 26, picks the answer
 * by its subcommand and appends finished messages to replies. The helpers fill payload vectors at
 * fixed little-endian offsets or append counted text, and WorldMessage turns each payload into a
 * message. The only state that changes here is m_bJoined, set when the player accepts the
 * invitation. Until then requests for member pages get no reply, while the badge and the guild
 * list are answered at any time.
 */
#include "GuildWorld.h"

#include <algorithm>
#include <string>

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kGuildWorldType = 26;

// Low byte first, so 0x0102 is stored as 02 01. It writes in place and does not grow the vector,
// which must already reach past at + 1.
void GuildPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void GuildPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (size_t i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Writes the UTF-16 units with neither a length nor a terminator; what follows the text is the
// payload's zero fill. A text must therefore fit its field: in the guild record the name starts at
// 72 and the next text at 106, which leaves 34 bytes or 17 units.
void GuildPutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) GuildPut16(b, at + 2 * i, uint16_t(text[i]));
}

const std::u16string kGuildWorldName = u"Sample Guild";
const std::u16string kGuildWorldLeader = u"Bob";

// 26/11: the guild record of 1844 bytes.
std::vector<uint8_t> GuildWorldRecord() {
    std::vector<uint8_t> p(1844, 0);
    p[0] = 3;     // level
    p[4] = 5;     // the player's rank
    GuildPut16(p, 8, 2);   // members: Bob and the player
    GuildPut16(p, 10, 2);  // online
    GuildPut16(p, 12, 0x3F);  // the leader's rights
    GuildPutText(p, 72, kGuildWorldName);
    GuildPutText(p, 106, u"Welcome to the guild.");
    GuildPut64(p, 1768, 50000);  // guild money
    GuildPutText(p, 1808, kGuildWorldLeader);
    return WorldMessage(kGuildWorldType, 11, p);
}

// 26/12: the player's own member record.
std::vector<uint8_t> GuildWorldOwnMember(uint64_t mainId, const std::u16string& name) {
    std::vector<uint8_t> p(232, 0);
    GuildPutText(p, 4, name);
    GuildPut64(p, 172, mainId);
    p[186] = 1;  // online
    p[187] = 5;  // rank
    p[189] = 1;
    return WorldMessage(kGuildWorldType, 12, p);
}

// 26/14: a player's guild data.
std::vector<uint8_t> GuildWorldPlayerData(uint64_t mainId) {
    // The name at 24 takes the rest of the payload, 58 - 24 = 34 bytes, the same width as in the
    // guild record.
    std::vector<uint8_t> p(58, 0);
    p[0] = 32;  // in a guild
    GuildPut16(p, 2, GuildWorld::kBadgeVersion);
    p[4] = 3;  // guild level
    GuildPut64(p, 8, mainId);
    GuildPut64(p, 16, GuildWorld::kGuildUid);
    GuildPutText(p, 24, kGuildWorldName);
    return WorldMessage(kGuildWorldType, 14, p);
}

// The guild's seven members by list position: name, rank, online, map,
// level, advice. Position 1 is the player.
struct SGuildWorldMember {
    // Null marks the player's own row; GuildWorldMemberPage then puts in the name and id it is
    // given, as they are not constants.
    const char16_t* name;
    uint8_t rank, online;
    uint32_t map;
    uint8_t level;
    const char16_t* advice;
};
constexpr SGuildWorldMember kGuildWorldMembers[] = {
    {u"Bob", 0, 1, 0, 30, u""},         {nullptr, 5, 1, 0, 1, u""},
    {u"Cara", 2, 1, 40000, 22, u""},    {u"Dain", 3, 0, 0, 18, u""},
    {u"Eska", 4, 1, 360000, 15, u""},   {u"Ayla", 4, 1, 0, 12, u"Hunting"},
    {u"Finn", 5, 0, 0, 9, u""},
};
// Must equal the number of rows above, because it bounds the page loop that indexes them. The
// online number sent with each page (5) likewise has to match the rows whose online is 1.
constexpr uint16_t kGuildWorldMemberCount = 7;
constexpr size_t kGuildWorldPageSize = 5;

// The length byte counts UTF-16 units, not bytes, so a text can have at most 255 of them. "Bob"
// becomes 3 and six bytes; an empty text becomes a single 0.
void GuildPutCounted(std::vector<uint8_t>& p, const std::u16string& text) {
    p.push_back(uint8_t(text.size()));
    for (char16_t c : text) {
        p.push_back(uint8_t(c));
        p.push_back(uint8_t(c >> 8));
    }
}

// 26/28: one page of the member list.
std::vector<uint8_t> GuildWorldMemberPage(uint8_t page, uint64_t mainId, const std::u16string& mainName) {
    const size_t first = size_t(page) * kGuildWorldPageSize;
    // Page 0 gives members 0 to 4, page 1 starts at 5 and gives min(5, 7 - 5) = 2, and page 2
    // starts at 10 and gives none. Testing first against the count also keeps the unsigned
    // subtraction from wrapping.
    const size_t n = first < kGuildWorldMemberCount ? std::min(kGuildWorldPageSize, kGuildWorldMemberCount - first) : 0;
    std::vector<uint8_t> p(8, 0);
    p[0] = page;
    p[1] = uint8_t(n);
    GuildPut16(p, 2, kGuildWorldMemberCount);
    GuildPut16(p, 4, 5);   // online
    GuildPut16(p, 6, 50);  // the member limit
    for (size_t k = first; k < first + n; ++k) {
        const SGuildWorldMember& m = kGuildWorldMembers[k];
        GuildPutCounted(p, m.name ? std::u16string(m.name) : mainName);
        GuildPutCounted(p, m.advice);
        GuildPutCounted(p, u"");
        const size_t at = p.size();
        // The texts before this point vary in length, so the offsets below are relative to at. The
        // fixed part is 38 bytes, zeroed; for an offline member the last four become 40 0D 03 00,
        // which is 200000 (0x030D40) low byte first.
        p.resize(at + 34 + 4, 0);
        p[at] = 0;  // line 1
        // Ids follow the list position: Cara at position 2 gets kFirstMemberId + 2. The player's
        // row carries the real id instead, so kFirstMemberId + 1 is not used.
        GuildPut64(p, at + 1, m.name ? GuildWorld::kFirstMemberId + k : mainId);
        for (size_t i = 0; i < 4; ++i) p[at + 9 + i] = uint8_t(m.map >> (8 * i));
        p[at + 13] = 1;  // career
        p[at + 14] = m.level;
        p[at + 15] = m.online;
        p[at + 16] = m.rank;
        // No offering pairs; the last value (hours) of an offline member.
        if (!m.online) GuildPut16(p, at + 34, 200000 & 0xFFFF), p[at + 36] = uint8_t(200000 >> 16);
    }
    return WorldMessage(kGuildWorldType, 28, p);
}

// 26/50: one page of the guild list.
std::vector<uint8_t> GuildWorldListPage(uint8_t page) {
    struct SEntry {
        uint8_t a;
        uint16_t b;
        uint64_t uid;
        const char16_t *name, *second, *third;
    } const entries[] = {
        {3, 7, GuildWorld::kGuildUid, u"Sample Guild", u"Bob", u"Welcome to the guild."},
        {1, 2, 0x0000000100000778ull, u"River Guild", u"Cara", u"Fishers of the crossing."},
    };
    std::vector<uint8_t> p(4, 0);
    // The asked page is echoed, but the two entries are the same whatever its number.
    p[0] = page;
    p[1] = 1;  // one page
    // Must match the number of entries written by the loop below.
    p[2] = 2;
    for (const SEntry& e : entries) {
        const std::u16string name(e.name), second(e.second), third(e.third);
        const size_t at = p.size();
        // The 14-byte head holds all three text lengths, and the texts follow it back to back. A
        // reader can only cut them apart by those lengths, so the order name, second, third has to
        // be the same in both places.
        p.resize(at + 14, 0);
        p[at] = e.a;
        p[at + 1] = uint8_t(name.size());
        p[at + 2] = uint8_t(second.size());
        p[at + 3] = uint8_t(third.size());
        GuildPut16(p, at + 4, e.b);
        GuildPut64(p, at + 6, e.uid);
        for (const std::u16string* text : {&name, &second, &third})
            for (char16_t c : *text) {
                p.push_back(uint8_t(c));
                p.push_back(uint8_t(c >> 8));
            }
    }
    return WorldMessage(kGuildWorldType, 50, p);
}

}  // namespace

std::vector<uint8_t> GuildWorld::GuildFunctionAnswer() {
    std::vector<uint8_t> p(4, 0);
    p[0] = 1;
    return WorldMessage(kGuildWorldType, 30, p);
}

std::vector<uint8_t> GuildWorld::BadgeImage() {
    // Rows bottom first, three bytes a pixel: the key colour (20, 20, 32)
    // around a blue shield with a white bar.
    std::vector<uint8_t> image(24 * 24 * 3, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t* px = image.data() + (size_t(y) * 24 + size_t(x)) * 3;
            // Rows 8 to 20 are the full 16 pixels wide. Rows 3 to 7 form the tip, cut by 8 - y
            // pixels on each side: row 3 keeps x 9 to 14, row 7 keeps x 5 to 18. As rows run
            // bottom first, the tip points down.
            const bool shield = x >= 4 && x < 20 && y >= 3 && y < 21 && (y >= 8 || (x - 4 >= 8 - y && 19 - x >= 8 - y));
            const bool bar = shield && y >= 11 && y < 14;
            if (!shield) {
                px[0] = 20, px[1] = 20, px[2] = 32;
            } else if (bar) {
                px[0] = px[1] = px[2] = 250;
            } else {
                px[0] = 200, px[1] = 60, px[2] = 30;  // blue, green, red
            }
        }
    return image;
}

// The result says whether the message belongs here, not whether it was answered: a request that is
// too short or that gets no reply still returns true. False means another type or a subcommand
// without a case.
bool GuildWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != kGuildWorldType) return false;
    // The bytes still include the 4-byte header, so the payload starts at b[4] and the size checks
    // below count the header too.
    const std::vector<uint8_t>& b = m.bytes;
    switch (m.subCommand()) {
    case 2: {
        // Whoever is named, Bob invites the player into his guild.
        std::vector<uint8_t> p(76, 0);
        GuildPut64(p, 0, kGuildUid);
        GuildPutText(p, 8, kGuildWorldLeader);
        GuildPutText(p, 42, kGuildWorldName);
        replies.push_back(WorldMessage(kGuildWorldType, 2, p));
        return true;
    }
    case 3: {
        // A nonzero b[5] is a refusal: nothing is sent and m_bJoined keeps its value.
        if (b.size() < 16 || b[5] != 0) return true;
        m_bJoined = true;
        replies.push_back(GuildWorldRecord());
        replies.push_back(GuildWorldOwnMember(mainId, m_strMainName));
        replies.push_back(GuildWorldPlayerData(mainId));
        return true;
    }
    case 34: {
        if (b.size() < 24) return true;
        // 20 bytes of head, then the image of 24 * 24 * 3 = 1728 bytes, 1748 in all.
        std::vector<uint8_t> p(20, 0);
        for (size_t i = 0; i < 8; ++i) p[i] = b[4 + i];   // the player
        GuildPut64(p, 8, kGuildUid);
        GuildPut16(p, 16, kBadgeVersion);
        const std::vector<uint8_t> image = BadgeImage();
        p.insert(p.end(), image.begin(), image.end());
        replies.push_back(WorldMessage(kGuildWorldType, 35, p));
        return true;
    }
    case 62: {
        // Eight bytes cover b[7], the highest index read below. The page number sits at b[7] for
        // 46 but at b[6] for 28 and 44.
        if (b.size() < 8) return true;
        // The page shown (46, flag and page) or another page (28, page).
        if (b[4] == 46 && b[6] == 1 && m_bJoined) replies.push_back(GuildWorldMemberPage(b[7], mainId, m_strMainName));
        if (b[4] == 28 && m_bJoined) replies.push_back(GuildWorldMemberPage(b[6], mainId, m_strMainName));
        if (b[4] == 44) replies.push_back(GuildWorldListPage(b[6]));
        return true;
    }
    case 20: {
        // A rank change: the member's new rank (26/16).
        if (b.size() < 16) return true;
        // 26/20: [5] the rank, [8..15] the member; 26/16: [1] type 0 (the
        // rank), [4..7] the value, [8..15] the member.
        std::vector<uint8_t> p(16, 0);
        p[4] = b[5];
        for (size_t i = 0; i < 8; ++i) p[8 + i] = b[8 + i];
        replies.push_back(WorldMessage(kGuildWorldType, 16, p));
        return true;
    }
    case 21: {
        // A member text as the server stores it: echoed back.
        if (b.size() < 18) return true;
        // The header is cut off first because WorldMessage is given the payload alone.
        replies.push_back(WorldMessage(kGuildWorldType, 21, std::vector<uint8_t>(b.begin() + 4, b.end())));
        return true;
    }
    default: return false;
    }
}

}  // namespace testserver
