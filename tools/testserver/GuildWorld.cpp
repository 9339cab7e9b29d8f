#include "GuildWorld.h"

#include <string>

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kGuildWorldType = 26;

void GuildPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void GuildPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (size_t i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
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
    std::vector<uint8_t> p(58, 0);
    p[0] = 32;  // in a guild
    GuildPut16(p, 2, GuildWorld::kBadgeVersion);
    p[4] = 3;  // guild level
    GuildPut64(p, 8, mainId);
    GuildPut64(p, 16, GuildWorld::kGuildUid);
    GuildPutText(p, 24, kGuildWorldName);
    return WorldMessage(kGuildWorldType, 14, p);
}

}  // namespace

std::vector<uint8_t> GuildWorld::BadgeImage() {
    // Rows bottom first, three bytes a pixel: the key colour (20, 20, 32)
    // around a blue shield with a white bar.
    std::vector<uint8_t> image(24 * 24 * 3, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t* px = image.data() + (size_t(y) * 24 + size_t(x)) * 3;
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

bool GuildWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != kGuildWorldType) return false;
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
        if (b.size() < 16 || b[5] != 0) return true;
        m_bJoined = true;
        replies.push_back(GuildWorldRecord());
        replies.push_back(GuildWorldOwnMember(mainId, u"Newbie"));
        replies.push_back(GuildWorldPlayerData(mainId));
        return true;
    }
    case 34: {
        if (b.size() < 24) return true;
        std::vector<uint8_t> p(20, 0);
        for (size_t i = 0; i < 8; ++i) p[i] = b[4 + i];   // the player
        GuildPut64(p, 8, kGuildUid);
        GuildPut16(p, 16, kBadgeVersion);
        const std::vector<uint8_t> image = BadgeImage();
        p.insert(p.end(), image.begin(), image.end());
        replies.push_back(WorldMessage(kGuildWorldType, 35, p));
        return true;
    }
    default: return false;
    }
}

}  // namespace testserver
