/*
 * Builds skill messages byte by byte at fixed payload offsets, and keeps a talent list up to date
 * from upgrade requests. SkillUsePhase lays out one phase of a use; SkillUseRound strings the
 * phases together and SkillRefusal reuses the same layout. The talent functions hold no state of
 * their own: the caller owns the SLearnedTalents that SkillUpgradeAnswer edits and
 * LearnedTalentUpdate writes out.
 */
#include "SkillWorld.h"

#include <cstring>

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kSkillMainType = 42;

template <class T>
void SkillWorldPut(std::vector<uint8_t>& out, size_t at, T value) {
    // Grows the payload with zeros when the value ends past it, so lists can be written without
    // sizing first: three sharers from offset 32 end at 56 bytes.
    if (out.size() < at + sizeof(T)) out.resize(at + sizeof(T), 0);
    std::memcpy(out.data() + at, &value, sizeof(T));
}

}  // namespace

std::vector<uint8_t> SkillUsePhase(const SSkillUse& use, uint8_t phase) {
    std::vector<uint8_t> p = IdPayload(use.qwCasterID, {}, 36);
    p[9] = use.byResult;
    p[10] = use.bySlot;
    p[11] = use.byLevel;
    p[12] = phase;
    SkillWorldPut(p, 14, use.wSkillID);
    // One field serves two phases: the cast time in phase 0, the process time in phase 16, and
    // zero in the others.
    SkillWorldPut(p, 16, phase == 0 ? use.wCastTenths : phase == 16 ? use.wProcessTenths : uint16_t(0));
    SkillWorldPut(p, 20, use.qwTargetID);
    SkillWorldPut(p, 28, use.fTargetX);
    SkillWorldPut(p, 32, use.fTargetY);
    if (phase == 32) {
        // The count is a single byte while every hit is appended, so a use should carry no more
        // than 255 hits.
        p[13] = uint8_t(use.hits.size());
        for (const SSkillHit& hit : use.hits) {
            // Each record takes 28 bytes after the 36 fixed ones: the first starts at 36, the
            // second at 64, and two hits make 92 bytes. Bytes 17 to 27 of a record stay zero.
            const size_t at = p.size();
            p.resize(at + 28, 0);
            SkillWorldPut(p, at, hit.qwTargetID);
            SkillWorldPut(p, at + 8, hit.nHPChange);
            SkillWorldPut(p, at + 12, hit.nMPChange);
            p[at + 16] = hit.byHitKind;
        }
    }
    return WorldMessage(kSkillMainType, 1, p);
}

std::vector<std::vector<uint8_t>> SkillUseRound(const SSkillUse& use) {
    std::vector<std::vector<uint8_t>> out;
    if (use.wCastTenths > 0) out.push_back(SkillUsePhase(use, 0));
    // The order is by time, not by number: the end, 17, must follow the result, 32.
    for (uint8_t phase : {uint8_t(16), uint8_t(32), uint8_t(17)}) out.push_back(SkillUsePhase(use, phase));
    return out;
}

std::vector<uint8_t> SkillRefusal(uint64_t casterId, uint16_t skillId, uint8_t level, uint8_t result) {
    SSkillUse use;
    use.qwCasterID = casterId;
    use.wSkillID = skillId;
    use.byLevel = level;
    use.byResult = result;
    return SkillUsePhase(use, 0);
}

std::vector<uint8_t> SkillShareDamage(uint64_t id, int32_t amount, const std::vector<uint64_t>& sharers) {
    std::vector<uint8_t> p = IdPayload(id, {}, 32);
    p[11] = uint8_t(sharers.size());
    SkillWorldPut(p, 12, amount);
    for (size_t i = 0; i < sharers.size(); ++i) SkillWorldPut(p, 32 + 8 * i, sharers[i]);
    return WorldMessage(kSkillMainType, 2, p);
}

std::vector<uint8_t> SkillPull(uint64_t id, float serverX, float serverY) {
    std::vector<uint8_t> p = IdPayload(id, {}, 16);
    SkillWorldPut(p, 8, serverX);
    SkillWorldPut(p, 12, serverY);
    return WorldMessage(kSkillMainType, 3, p);
}

std::vector<uint8_t> SkillKnockBack(uint64_t id, float serverX, float serverY, uint16_t skillId, uint8_t level) {
    std::vector<uint8_t> p = IdPayload(id, {}, 19);
    SkillWorldPut(p, 8, serverX);
    SkillWorldPut(p, 12, serverY);
    SkillWorldPut(p, 16, skillId);
    p[18] = level;
    return WorldMessage(kSkillMainType, 8, p);
}

std::vector<uint8_t> SkillRunSpeed(uint64_t id, int16_t bonus) {
    std::vector<uint8_t> p = IdPayload(id, {}, 10);
    SkillWorldPut(p, 8, bonus);
    return WorldMessage(kSkillMainType, 10, p);
}

std::vector<uint8_t> LearnedTalentUpdate(const SLearnedTalents& learned) {
    std::vector<uint8_t> p(4, 0);
    p[1] = learned.byPoints;
    // The keys are written up to this capped count, not the list's size, so the two agree: 300
    // keys send 255.
    p[2] = uint8_t(learned.keys.size() > 255 ? 255 : learned.keys.size());
    for (size_t i = 0; i < p[2]; ++i) SkillWorldPut(p, 4 + 2 * i, learned.keys[i]);
    return WorldMessage(38, 0, p);
}

std::vector<uint8_t> SkillUpgradeAnswer(const std::vector<uint8_t>& request, SLearnedTalents& learned) {
    constexpr size_t kHeader = 4;
    if (request.size() < kHeader + 6) return {};
    const uint8_t* p = request.data() + kHeader;
    const size_t count = p[4];
    // Checked before the first edit, so a short request leaves the list untouched. Two entries
    // need 4 + 6 + 8 = 18 bytes.
    if (request.size() < kHeader + 6 + 4 * count) return {};
    for (size_t i = 0; i < count; ++i) {
        const uint16_t key = uint16_t(p[6 + 4 * i] | (p[7 + 4 * i] << 8));
        bool replaced = false;
        for (uint16_t& k : learned.keys)
            if ((k >> 4) == (key >> 4)) {
                k = key;
                replaced = true;
            }
        if (!replaced) learned.keys.push_back(key);
    }
    learned.byPoints = p[2];
    return LearnedTalentUpdate(learned);
}

}  // namespace testserver
