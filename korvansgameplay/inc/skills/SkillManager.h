#pragma once
// CSkillManager: the skill table.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// look-up the item checks use is here, over records that tests (and, later,
// the loader) add with AddSkillData.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// One skill at one level (the fields the item checks read).
struct SSkillAttr {
    uint16_t wSkillID = 9999;
    uint8_t byLev = 0;
    uint16_t wEffectType = 0;              // 4 and 8: the skill applies vecGiveState
    std::vector<uint16_t> vecGiveState;    // state ids the skill applies
};

class CSkillManager : public CManagerBase, public KSingleton<CSkillManager> {
    friend class KSingleton<CSkillManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // The record of a skill at a level (key (id << 4) | level), or null.
    const SSkillAttr* GetSkillData(uint16_t skillId, uint8_t level) const;
    // Files a record under its key (a record of the same key is replaced).
    void AddSkillData(const SSkillAttr& skill);

private:
    CSkillManager() = default;

    std::unordered_map<uint32_t, std::unique_ptr<SSkillAttr>> m_hashSkill;
};
