#pragma once
// CGuildSkillManager: the guild skills.
//
// The least form: a manager of the game's start order whose Init loads no
// table yet (0). It keeps the guild-skill rows it is given (the table comes
// with the guild feature) and answers the skill checks' questions: is a
// skill a guild skill, and may a guild rank use it.
#include <cstdint>
#include <map>

#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KPlayerBase;

// One guild skill at one level.
struct SGuildSkillRow {
    uint16_t wSkillID = 0;
    uint8_t byLevel = 0;
    // Bit 0 set: the guild has to learn it (clear: every member has it).
    uint32_t dwFlags = 0;
    // 0 a guild's skill, 1 a member's own (personal) skill.
    int32_t nKind = 0;
    // The guild ranks that may use it; empty: every rank.
    KVector<int32_t> vecRank;
};

class CGuildSkillManager : public CManagerBase, public KSingleton<CGuildSkillManager> {
    friend class KSingleton<CGuildSkillManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // 0 with the row of the skill at the level; -1 and null without one.
    int GetGuildSkill(uint16_t skillId, uint8_t level, const SGuildSkillRow** row) const;
    // Non-zero when the skill at the level is a guild skill.
    int IsGuildSkill(uint16_t skillId, uint8_t level) const;
    // 1 when the rank may use the guild skill (a row without a rank list,
    // or one that lists the rank; no row: nothing to forbid), else 22 (the
    // guild skill is not usable at that level).
    int IsCanUseGuildSkillByRank(int32_t rank, uint16_t skillId, uint8_t level, const KPlayerBase* player) const;
    // Keeps a row (a later row of the same skill and level replaces it).
    void SetGuildSkill(const SGuildSkillRow& row);

    std::map<uint32_t, SGuildSkillRow> m_mapGuildSkill;  // (id << 8) | level

private:
    CGuildSkillManager() = default;
};
