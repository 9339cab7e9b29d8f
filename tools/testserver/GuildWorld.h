#pragma once
// The test server's guild: Bob's "Sample Guild" (level 3), which the player
// is invited into.
//
//   26/2 (an invitation of a name)  -> 26/2: Bob invites the player into
//                                      "Sample Guild"
//   26/3 answer 0 (joins)           -> 26/11 the guild record (level 3,
//                                      leader Bob), 26/12 the player's own
//                                      member record, 26/14 the player's
//                                      guild data (badge version 1)
//   26/34 (a badge)                 -> 26/35: badge version 1, a blue shield
//                                      on the transparent key colour
//   26/62 ext 46 (page shown) and   -> 26/28: that page of the seven
//   ext 28 (a page)                    members, five to a page
//   26/62 ext 44 (guild list page)  -> 26/50: one page of two guilds
//   26/20 (a rank) and 26/21 (a     -> 26/16 the member's new rank, 26/21
//   member text)                       the text as stored
//
// Written from the protocol (no client records).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class GuildWorld {
public:
    static constexpr uint64_t kGuildUid = 0x0000000100000777ull;
    static constexpr uint16_t kBadgeVersion = 1;
    // Answers a guild message; false for one it does not handle.
    bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    bool Joined() const { return m_bJoined; }
    static std::vector<uint8_t> BadgeImage();
    // 26/30: whether the guild function may begin (1).
    static std::vector<uint8_t> GuildFunctionAnswer();
    static constexpr uint64_t kFirstMemberId = 0x0000000200000101ull;

private:
    bool m_bJoined = false;
    std::u16string m_strMainName = u"Newbie";
};

}  // namespace testserver
