/*
 * Puts a castle warden beside the guild house's furniture keeper and plays his part in the castle
 * war menu. The word "warden" in a say line sends everything his menu needs, and choosing his
 * castle function then sends the notice of a war. Two members carry state between messages:
 * whether he was spawned and how often his function was used.
 */
#include "CastleWorld.h"

#include <algorithm>

#include "GuildHouseWorld.h"
#include "MissionWorld.h"
#include "WarWorld.h"
#include "WorldMessages.h"
#include "pvp/CountryWarMessages.h"

namespace testserver {

namespace {

// Looks for the word as UTF-16 little-endian bytes anywhere in the message, so it also matches
// inside a longer line, but only in lower case.
bool WardenSays(const Message& m, const char* word) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    std::vector<uint8_t> units;
    for (const char* c = word; *c; ++c) units.insert(units.end(), {uint8_t(*c), 0});
    return std::search(m.bytes.begin(), m.bytes.end(), units.begin(), units.end()) != m.bytes.end();
}

uint32_t WardenU32(const std::vector<uint8_t>& b, size_t at) {
    return b.size() >= at + 4 ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}

}  // namespace

bool CastleWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (WardenSays(m, "warden")) {
        // He is spawned once; saying the word again only repeats the guild state and opens his
        // menu again.
        if (!m_bWardenCame) {
            m_bWardenCame = true;
            SSPAWNKNPCMONSTERINFO warden;
            warden.fX = GuildHouseWorld::kKeeperX + 30.0f + GuildHouseWorld::kServerShift;
            warden.fY = GuildHouseWorld::kKeeperY - 30.0f + GuildHouseWorld::kServerShift;
            warden.wNPCID = kWardenNpcId;
            replies.push_back(SpawnNPC(kWardenId, warden));
        }
        // The player leads his guild here (26/15, state 51: rank 0), so the
        // castle's bid and recruitment are his to use.
        std::vector<uint8_t> state(8, 0);
        state[1] = 51;
        replies.push_back(WorldMessage(26, 15, state));
        replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kWardenId));
        return true;
    }
    // The size test comes first because b[4] is read unchecked. The id is compared in halves, here
    // 0x90 at 8 and 0x30000000 at 12.
    if (m.mainType() == 54 && m.subCommand() == 1 && b.size() >= 16 && b[4] == kCastleFunction &&
        WardenU32(b, 8) == uint32_t(kWardenId) && WardenU32(b, 12) == uint32_t(kWardenId >> 32)) {
        // The first visit shows war 1 (bidding), every later one war 2
        // (recruiting).
        const uint8_t war = m_nVisits++ == 0 ? kFirstWar : kSecondWar;
        replies.push_back(RecordMessage(76, 13, SCountryWarCastleNotice{WarWorld::kCastleGuildUID + war, war}));
        return false;  // the function's own answer (54/1) comes as for any NPC
    }
    return false;
}

}  // namespace testserver
