#pragma once
// SUnfixDBData: the block of one login of the main player, made by
// KPlayerBase::CreateUnfixDBData and freed by DestroyUnfixDBData; the player
// holds it by pointer (KPlayerBase::m_pUnfixDBData, null before the login's
// data exists). A file that reads the block includes this header, so an edit
// here recompiles those files, not every file that knows the player.
#include <cstdint>

#include "core/KVector.h"

// One entry of the life-skill list: the product type (5 for an empty
// slot), the level (1 when newly learned) and the experience.
struct SLifeSkillEntry {
    uint8_t byType = 5;
    uint8_t byLev = 0;
    uint16_t wReserved = 0;
    uint32_t dwExp = 0;
    bool operator==(const SLifeSkillEntry&) const = default;
};

struct SUnfixDBData {
    // Game-function flag groups 0-10, sized by KPlayerBase::kGameFunctionFlagBytes.
    KVector<uint8_t*> vecFlagGroup;
    uint8_t* pMissionFlag = nullptr;       // 288 bytes
    uint8_t* pMonsterFlag = nullptr;       // 128 bytes
    uint8_t* pEventMissionFlag = nullptr;  // 128 bytes
    uint8_t* pFurtherFlag = nullptr;       // 128 bytes
    KVector<SLifeSkillEntry> vecLifeSkill;
    int32_t nHP = 0;
    int32_t nMP = 0;
};
