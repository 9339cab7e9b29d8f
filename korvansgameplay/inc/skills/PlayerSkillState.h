#pragma once
// What a player keeps of its skills: the skill states the login tail and
// the spawn records gave it and the state kinds' counters, the learned
// skills and talents with what they sum to, the extra skills the states
// grant, the shortcut sets and the last skill error shown.
// KPlayerBase holds it as m_SkillAreaState (base/KPlayerAreaState.h) and
// reads it through SkillAreaState(); the methods that read it stay
// KPlayerBase's (pawn/KPlayerBase_ConstSums.cpp, _GamePlay_Skill.cpp,
// _GamePlay_Model.cpp, _GamePlay_Job.cpp, ...). The area state is named
// SPlayerSkillAreaState because SPlayerSkillState is the record of one
// skill state, which this header holds too. A file that reads a member
// includes this header, so an edit here recompiles those files, not every
// file that knows the player. The state is made with the player and lives
// as long as it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "skills/PlayerShortcut.h"

class CSkill;

// A skill state of the pawn as the login tail and the spawn record give it.
struct SPlayerSkillState {
    uint16_t wStateID = 0;
    uint32_t dwValue = 0;  // remaining time or state value
    int16_t nParam1 = 0;
    int16_t nParam2 = 0;
    bool operator==(const SPlayerSkillState&) const = default;
};

struct SPlayerSkillAreaState {
    // Skill states of the login tail and spawn records (the skill-state
    // calculation applies them once it is built).
    KVector<SPlayerSkillState> m_vecSkillState;
    // Skill cool-downs started by the login tail: group id and seconds.
    struct SSkillCoolDown {
        uint16_t wGroup = 0;
        float fSeconds = 0.0f;
        bool operator==(const SSkillCoolDown&) const = default;
    };
    KVector<SSkillCoolDown> m_vecSkillCoolDown;
    // Skill-state event counters and flags by event kind 0-9; a kind
    // applies while its counter is above 0 (CPlayerAttrManager::GetEvent2State,
    // which reads the counters two at a time: the array starts on an 8-byte
    // boundary).
    alignas(8) int32_t m_anStateCategoryCount[10] = {};
    int32_t m_anSkillStateEventFlag[10] = {};
    // What two special state kinds leave on the main player while they last:
    // kind 33 three fields (1, its first parameter twice; 0 when it ends),
    // kind 38 one five-word entry (1, the state id, its three parameters)
    // per state, removed by the state's id when it ends.
    struct SStateSkillEntry {
        int32_t nFlag = 0;
        int32_t nStateID = 0;
        int32_t anValue[3] = {};
        bool operator==(const SStateSkillEntry&) const = default;
    };
    int32_t m_anStateSkillField[3] = {};
    std::vector<SStateSkillEntry> m_vecStateSkillEntry;

    // The player's shortcut set (KPlayerBase::GetPlayerShortcut); its owner
    // is the player, set when the player is made.
    CPlayerShortcut m_oPlayerShortcut;
    // The sets of career slots 1 and up, made when first used.
    std::vector<std::unique_ptr<CPlayerShortcut>> m_vecpCareerShortcut;
    // A pawn's own form of the set in place of all of the above (the
    // tutorial player's), null for every other player.
    std::unique_ptr<CPlayerShortcut> m_pOwnShortcut;

    // The last message id ResponseSkillError showed (0: none yet).
    uint32_t m_dwLastSkillError = 0;
    // Extra skills granted and withdrawn by skill states (one entry per id
    // and level: id, level, level - 1 floored at 0). Each change asks the
    // skill tree for a redraw (counted until the tree takes it).
    struct SExtraSkill {
        int32_t nSkillID = 0;
        int32_t nLevel = 0;
        int32_t nLowest = 0;
        bool operator==(const SExtraSkill&) const = default;
    };
    KVector<SExtraSkill> m_vecExtraSkill;
    int32_t m_nSkillTreeRefreshes = 0;

    // A learned talent changed level (38/0 with ENABLEUPDATESKILLICON): the
    // shortcut bar re-points its entries of the old skill and level to the
    // new ones. Kept until the bar takes them.
    struct SSkillIconChange {
        uint16_t wOldSkill = 0;
        uint8_t byOldLevel = 0;
        uint16_t wNewSkill = 0;
        uint8_t byNewLevel = 0;
        bool operator==(const SSkillIconChange&) const = default;
    };
    KVector<SSkillIconChange> m_vecSkillIconChange;
    // The named talent values (talents of kind 15; owned: the player frees
    // them): the talent's name, and in one word the key (wCol10, low half)
    // and the value (wCol9, high half); one entry per key.
    struct STalentNote {
        KBasicString strText;
        uint32_t dwValue = 0;
    };
    KVector<STalentNote*> m_vecTalentNamedValue;
    struct SSkillChange {
        uint16_t wOld = 0;
        uint16_t wNew = 0;
    };
    KVector<SSkillChange> m_vecSkillChange;
    // The ids of the learned talents of kind 8 (the talents that change
    // skills) and of kind 9.
    KVector<uint16_t> m_vecTalent;
    KVector<uint16_t> m_vecTalentB;
    // The low bytes of wCol9 of the talents of kind 16 and 17, and the five
    // flags of the talents of kind 22 (KPlayerBase::GetTalentFlag).
    uint8_t m_byTalentValueA = 0;
    uint8_t m_byTalentValueB = 0;
    uint8_t m_abyTalentFlag[5] = {};
    KVector<CSkill*> m_vecSkill;  // owned (the player frees them), ascending skill ids
};
