#pragma once
// The local test server's mission messages (main type 56): the login
// initialisations of the fixed lists (56/3) and of the unfixed list (56/4),
// and a single mission change (56/2). The played session's world holds one
// mission: the wolf hunt, accepted in slot 0 of the normal list, whose kill
// counter goes to 1 when the wolf dies.
#include <array>
#include <cstdint>
#include <vector>

#include "missions/MissionMessages.h"

namespace testserver {

class MissionWorld {
public:
    // 56/3: action 4, the counts, then the entries of list 0 and list 1.
    static std::vector<uint8_t> FixInit(const std::vector<SMissionProgressEntry>& list0,
                                        const std::vector<SMissionProgressEntry>& list1);
    // 56/4: the count of unfixed kind 0, then its entries.
    static std::vector<uint8_t> UnfixInit(const std::vector<SMissionProgressEntry>& entries);
    // 56/2: one change (action, slot, mission, ten progress bytes).
    static std::vector<uint8_t> Change(uint8_t act, uint16_t slot, uint16_t missionId,
                                       const std::array<uint8_t, 10>& progress);

    // The wolf hunt of the sample tree: kill one grey wolf (NPC 10).
    static constexpr uint16_t kWolfHuntId = 105;
    // After the spawn: the normal list holds the wolf hunt, nothing killed;
    // the unfixed list is empty.
    static std::vector<std::vector<uint8_t>> AfterSpawn();
    // On the wolf's death: the hunt's kill counter 0 becomes 1.
    static std::vector<uint8_t> WolfKilled();
    // The answer to a client's 56/2 give-up (action 2) of a held mission in
    // slot 0 of the normal list: the same change back; empty for anything
    // else (a short message, another action, a mission not held).
    static std::vector<uint8_t> GiveUpAnswer(const std::vector<uint8_t>& request, bool& held);
    // 56/34: the offered random missions (count, two unused bytes, ids).
    static std::vector<uint8_t> RandomList(const std::vector<uint16_t>& ids);
};

}  // namespace testserver
