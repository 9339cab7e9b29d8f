#pragma once
// Fills the skill, state, talent, career and bone-name tables in memory with
// the few fields a test of another table's checks reads. The managers own
// the records (they delete them in Destroy).
#include <cstdint>
#include <initializer_list>

#include "character/BoneNameListManager.h"
#include "character/CareerManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"

namespace SkillTableFill {

inline void AddSkill(uint16_t id, uint8_t level, uint16_t effectType, std::initializer_list<uint16_t> giveStates) {
    auto* skill = new SSkillAttr;
    skill->wSkillID = id;
    skill->byLev = level;
    skill->wEffectType = effectType;
    for (uint16_t s : giveStates) skill->vecGiveState.PushBack(s);
    if (!CSkillManager::Instance()->m_mapSkill.InsertUniqueResize(skill->GetKey(), skill).inserted) delete skill;
}

inline void AddState(uint16_t id) {
    auto* state = new SStateData;
    state->wStateID = id;
    if (!CStateManager::Instance()->m_mapState.InsertUniqueResize(id, state).inserted) delete state;
}

inline void AddTalent(uint16_t id) {
    auto* talent = new STalentData;
    talent->wTalentID = id;
    if (!CTalentManager::Instance()->m_mapTalent.InsertUniqueResize(id, talent).inserted) delete talent;
}

// A career with its parent (0: none); relinks the tree.
inline void AddCareer(uint16_t id, uint16_t parent) {
    CCareerManager* careers = CCareerManager::Instance();
    while (careers->m_vecCareer.Count() <= int32_t(id)) careers->m_vecCareer.PushBack(nullptr);
    if (!careers->m_vecCareer[id]) careers->m_vecCareer[id] = new SCAREERATTR;
    careers->m_vecCareer[id]->wCareerID = id;
    careers->m_vecCareer[id]->wParentCareerID = parent;
    careers->m_vecCareer[id]->bFromTable = 1;
    careers->LinkCareerTree();
}

inline void AddBoneName(uint16_t id, const KBasicString& name) { CBoneNameListManager::Instance()->SetBoneName(id, name); }

}  // namespace SkillTableFill
