#pragma once
// The local test server's mission messages (main type 56): the login
// initialisations of the fixed lists (56/3) and of the unfixed list (56/4),
// and a single mission change (56/2). The played session's world holds one
// mission: the wolf hunt, accepted in slot 0 of the normal list, whose kill
// counter goes to 1 when the wolf dies.
#include <array>
#include <cstdint>
#include <vector>

#include "TestServer.h"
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

    // ---- the village rounds (random-mission group 1 of the sample tree) ----
    //   56/34 (the list request) -> 56/27 (the group's picks this cycle:
    //                               the herb round, then the fence round),
    //                               56/34 with the rounds not held
    //   56/32 on the herb round  -> 56/2 accept into slot 1 of the normal
    //                               list (once)
    //   56/33 on a held round    -> 56/2 complete of it
    static constexpr uint16_t kRoundGroup = 1;
    static constexpr int32_t kRoundCycle = 1;
    static constexpr uint16_t kHerbRoundId = 110;
    static constexpr uint16_t kFenceRoundId = 111;
    static constexpr uint16_t kRoundSlot = 1;
    // 56/27: the group, the count, an unused byte, the cycle, the ids.
    static std::vector<uint8_t> RandomPicks(uint16_t group, int32_t cycle, const std::vector<int32_t>& ids);
    // The answers to 56/32-56/34; false when the message is none of them
    // (or too short). 'held' is the round the player holds (0 none).
    static bool ReactRounds(const std::vector<uint8_t>& bytes, uint16_t& held,
                            std::vector<std::vector<uint8_t>>& replies);

    // ---- the elder's talk (NPC 30, kind 51, on the sample map) ----
    //   the entry after the wolf -> the elder's spawn (7/2) beside the
    //   fell (a second session)     spawn point (SessionWorld)
    //   54/0-4 (function, values -> 54/s with the function and result 0,
    //   and the NPC's id)           then, for 54/0 on the elder, the main
    //                               talk (56/5: speech and the offered
    //                               wolf-key hunt, mission 104)
    //   56/1 kind 4, mission 104 -> its offer page (56/5 code 1041: speech,
    //                               objective, requirement, reward, the
    //                               offer buttons)
    //   56/1 kind 1 (an option)  -> 56/5 with result 1 (refused)
    static constexpr uint64_t kElderId = 0x300000000000001Eull;
    static constexpr uint16_t kElderNpcId = 30;
    static constexpr uint16_t kOfferedMissionId = 104;
    // World (-150, -120) on the sample map: 30 units north of the spawn
    // point (-150, -150); server coordinates are world ones plus 256.
    static constexpr float kElderServerX = 106.0f;
    static constexpr float kElderServerY = 136.0f;
    // The talk scripts of the sample tree: NPC 30's main talk (N300001),
    // mission 104's offer page (Q10405).
    static constexpr uint32_t kElderTalkScript = 1000000000u + 300001u;
    static constexpr uint32_t kOfferScript = 10405u;
    static std::vector<uint8_t> ElderSpawn();
    // The storekeeper (NPC 32, one function: the storage) at server
    // (146, 76), world (-110, -180): ahead of the spawn point, right of the
    // way back from the ferry guide. 54/0 on her brings the talk's start,
    // after which the client asks for the storage (54/1, function 5), which
    // the session world answers with the storage's open question.
    static constexpr uint64_t kStorekeeperId = 0x3000000000000020ull;
    static constexpr uint16_t kStorekeeperNpcId = 32;
    static constexpr float kStorekeeperServerX = 146.0f;
    static constexpr float kStorekeeperServerY = 76.0f;
    static std::vector<uint8_t> StorekeeperSpawn();
    // 56/5: the head, then the command indexes.
    static std::vector<uint8_t> TalkReply(const STalkReplyHead& head, const std::vector<uint16_t>& indexes);
    static std::vector<uint8_t> ElderMainTalk(uint8_t displayMode = 0);
    static std::vector<uint8_t> OfferPage(uint8_t displayMode = 0);
    // 54/s: the answer to an NPC function request (function, result 0, NPC).
    static std::vector<uint8_t> NpcFuncAnswer(uint8_t sub, uint8_t function, uint64_t npcId);
    // The say line "eventtip": the fence round accepted into slot
    // kTipSlot of the normal list (56/2), whose accept raises the sample's
    // text-and-image notice 4002; false for any other message.
    static constexpr uint16_t kTipSlot = 2;
    static bool ReactTipWord(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The answers to an NPC talk message (54/x, 56/1); false when the
    // message is none of them.
    static bool ReactTalk(const std::vector<uint8_t>& bytes, std::vector<std::vector<uint8_t>>& replies);
};

}  // namespace testserver
