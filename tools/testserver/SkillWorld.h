#pragma once
// The test server's skill messages (main type 42), whole game messages
// (header, then payload): a pawn's skill use through its phases (42/1: cast
// 0, launch 16, result 32 with its per-target records, end 17), a refused
// use, and the small skill messages of one pawn (42/2 shared damage, 42/3
// pull, 42/8 knock-back, 42/10 run-speed bonus). Points are server points
// (from the map's corner).
#include <cstdint>
#include <vector>

namespace testserver {

struct SSkillHit {
    uint64_t qwTargetID = 0;
    int32_t nHPChange = 0;   // negative: damage
    int32_t nMPChange = 0;
    uint8_t byHitKind = 2;   // 2 skill damage, 3 heal, 4 miss, ...
};

struct SSkillUse {
    uint64_t qwCasterID = 0;
    uint8_t byResult = 1;
    uint8_t bySlot = 0;
    uint8_t byLevel = 1;
    uint16_t wSkillID = 0;
    uint16_t wCastTenths = 0;     // phase 0's time
    uint16_t wProcessTenths = 0;  // phase 16's time
    uint64_t qwTargetID = 0;
    float fTargetX = 0.0f;        // world point of a ground skill
    float fTargetY = 0.0f;
    std::vector<SSkillHit> hits;  // the result's records
};

// One phase of the use (42/1): 36 bytes, and the records for phase 32.
std::vector<uint8_t> SkillUsePhase(const SSkillUse& use, uint8_t phase);
// The whole use in the order a server sends it: cast (when it has a cast
// time), launch, result, end.
std::vector<std::vector<uint8_t>> SkillUseRound(const SSkillUse& use);
// The server's refusal of a use (42/1 with a result other than 1).
std::vector<uint8_t> SkillRefusal(uint64_t casterId, uint16_t skillId, uint8_t level, uint8_t result);
// 42/2: the pawns that share the damage, each shown the amount.
std::vector<uint8_t> SkillShareDamage(uint64_t id, int32_t amount, const std::vector<uint64_t>& sharers);
// 42/3: the pull toward a server point.
std::vector<uint8_t> SkillPull(uint64_t id, float serverX, float serverY);
// 42/8: the knock-back toward a server point by the skill's row.
std::vector<uint8_t> SkillKnockBack(uint64_t id, float serverX, float serverY, uint16_t skillId, uint8_t level);
// 42/10: the run-speed bonus.
std::vector<uint8_t> SkillRunSpeed(uint64_t id, int16_t bonus);

// The main player's learned talents as the server keeps them: the unspent
// points and one talent key (base << 4 | level - 1) per learned talent.
struct SLearnedTalents {
    uint8_t byPoints = 0;
    std::vector<uint16_t> keys;
};
// 38/0, the learned-talent update: payload 1 the points, 2 the count, the
// keys from 4.
std::vector<uint8_t> LearnedTalentUpdate(const SLearnedTalents& learned);
// The answer to a skill upgrade request (42/7, a whole message: payload 2
// the points left, 4 the count, entries {u16 key of the new top level, u16
// levels} from 6): each entry's key replaces the learned key of its talent
// (or joins the list), the points become the request's, and the update
// (38/0) goes back. A request shorter than its count says gets no answer
// (empty) and changes nothing.
std::vector<uint8_t> SkillUpgradeAnswer(const std::vector<uint8_t>& request, SLearnedTalents& learned);

}  // namespace testserver
