#pragma once
// CSkill: one skill a player has learned, as the player's skill list keeps
// it (ascending skill ids). Besides the id and level it holds the talents
// that change the skill (at most one per talent group, in ascending group
// order) and the effects they sum to, and answers the skill's cast time,
// cool-down time and range at a level.
//
// SLearnSkillInfo: the learned-skill record of one career: a value the
// server sets and the learned talent entries (a talent id: its group in the
// upper twelve bits, its level minus 1 in the low four).
#include <cstdint>

#include "core/KVector.h"

class KPlayerBase;

struct SLearnSkillInfo {
    uint16_t wValue = 0;
    KVector<uint16_t> vecTalent;
};

class CSkill {
public:
    CSkill() = default;
    ~CSkill() = default;
    CSkill(const CSkill&) = delete;
    CSkill& operator=(const CSkill&) = delete;

    // Stores the id, level and owner: 0.
    int Init(uint16_t skillId, uint8_t level, KPlayerBase* owner);
    void SetLevel(uint8_t level) {
        if (level != m_byLevel) m_byLevel = level;
    }
    void SetGrantFlag(uint8_t flag) { m_byGrantFlag = flag; }

    // Kind 0 the cast time, kind 1 the cool-down time of the skill at the
    // level, less the talents' reduction and never below 0; any other kind
    // (and a level without a table record) 0.
    float GetSkillTime(uint8_t level, int32_t kind) const;
    // The table range at the level plus the talents' range bonus (0 without
    // a table record).
    int GetSkillDistance(uint8_t level) const;
    // Enters a talent: a higher level replaces the entry of its group, a
    // lower or equal one changes nothing, a new group goes in group order.
    void AddTalentEffect(uint16_t talentId);
    // Recomputes the summed effects from the talent list.
    void ApplyTalentEffect();

    // ---- fields
    KPlayerBase* m_pOwner = nullptr;  // not owned
    uint8_t m_byLevel = 0;
    uint8_t m_byGrantFlag = 0;  // 1 when a talent grants the skill
    uint16_t m_wSkillID = 0;
    KVector<uint16_t> m_vecTalent;
    KVector<uint16_t> m_vecSecond;
    float m_fCastTimeReduce = 0.0f;
    float m_fCoolDownReduce = 0.0f;
    uint16_t m_wEffectValue6 = 0;
    uint8_t m_abyReserved[6] = {};
    uint16_t m_wRangeBonus = 0;
    float m_afSecond[2] = {};
    uint32_t m_adwSecond[2] = {};
    uint16_t m_wSecond = 0;
};
