#pragma once
// The local test server's messages of a player's progression: the 36/4
// updates of experience (0), money (1), points (2), job experience (11),
// career change (13), potentials (29), chat ban (41) and career slots
// (42-45); the life-skill reports of main type 38 (1-4); key chips (32/9);
// battleground notices, bonus and score (29/68, 29/71, 29/72). And the
// reading of what the client asks of them: the points requests (36/4
// sub-codes 2 and 27) and the potential stir requests (50/kind).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ProgressWorld {
public:
    // 36/4 updates (the object id at 4, the type at 12).
    static std::vector<uint8_t> Exp(uint64_t id, uint8_t level, int32_t change, uint32_t exp);
    static std::vector<uint8_t> Gold(uint64_t id, uint8_t goldType, int32_t amount);
    static std::vector<uint8_t> Points(uint64_t id, const int16_t invested[5], uint16_t remain);
    static std::vector<uint8_t> JobExp(uint64_t id, uint8_t jobLevel, int32_t change, uint32_t exp);
    static std::vector<uint8_t> ChangeCareer(uint64_t id, uint8_t career, uint8_t noticeKind);
    static std::vector<uint8_t> Potential(uint64_t id, uint8_t level, uint8_t kind, uint8_t element);
    static std::vector<uint8_t> ChatBan(uint64_t id, uint8_t state, uint32_t seconds);
    static std::vector<uint8_t> AddCareerSlot(uint64_t id, uint8_t index, uint8_t career);
    static std::vector<uint8_t> SetCareerSlot(uint64_t id, uint8_t index, uint8_t career, uint8_t kind);
    struct SlotEntry {
        uint8_t career = 1;
        uint8_t jobLevel = 1;
        uint16_t remain = 0;
        uint8_t state = 1;
        uint32_t jobExp = 0;
        int16_t invested[5] = {};
    };
    // 44: the entries given; 'count' may name more (a short list).
    static std::vector<uint8_t> SetupCareerSlots(uint64_t id, uint8_t count, uint8_t timerState, uint8_t timerCount,
                                                 double timerSeconds, const std::vector<SlotEntry>& entries);
    static std::vector<uint8_t> CareerNotice(uint64_t id, uint8_t kind, uint32_t itemId);
    // Main type 38 (no object id).
    static std::vector<uint8_t> LearnLifeSkill(uint8_t detail, uint8_t result);
    static std::vector<uint8_t> LifeSkillExp(uint8_t productType, uint8_t level, int32_t change, uint32_t exp);
    static std::vector<uint8_t> LearnMiscSkill(uint8_t type, uint8_t flag);
    struct LifeSkillEntry {
        uint8_t productType = 0;
        uint8_t level = 1;
        uint32_t exp = 0;
    };
    // 38/4: 'count' at 4, then the entries given (8 bytes each, from 8).
    static std::vector<uint8_t> AllLifeSkillExp(uint8_t count, const std::vector<LifeSkillEntry>& entries);
    // 32/9, 29/71, 29/72, 29/68.
    static std::vector<uint8_t> KeyChips(uint64_t id, uint8_t count);
    static std::vector<uint8_t> Bonus(uint64_t id, int32_t bonus);
    static std::vector<uint8_t> BattleScore(uint64_t id, uint32_t score);
    static std::vector<uint8_t> BattleNotice(uint64_t id, uint16_t kind, uint64_t actorId);

    // What the world gives for the sample wolf's death: a level's worth of
    // experience (36/4 type 0: level 2, kWolfExp) and its gold (type 1,
    // kWolfGold).
    static constexpr int32_t kWolfExp = 120;
    static constexpr int32_t kWolfGold = 35;
    static std::vector<std::vector<uint8_t>> WolfReward(uint64_t mainId, uint8_t levelAfter);

    // A request the client sent about its progression.
    struct Request {
        uint8_t mainType = 0;
        uint8_t sub = 0;
        uint8_t code = 0;        // 36/4: the sub-code (2 set points, 27 take back); 50: the kind again
        int16_t points[5] = {};  // 36/4
        uint16_t value = 0;      // 36/4: the caller's value
        uint32_t itemId = 0;     // 50: the stone
        uint8_t element = 0;     // 50
    };
    // The points and stir requests among the received messages, in order
    // (36/4 with sub-code 2 or 27, 50/25-31); others are left out.
    static std::vector<Request> Requests(const std::vector<Message>& received);
};

}  // namespace testserver
