// One learned skill: times, range and the talents that change them.
#include "pawn/Skill.h"

#include "core/KException.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"

int CSkill::Init(uint16_t skillId, uint8_t level, KPlayerBase* owner) {
    K_GUARD_BEGIN
    m_wSkillID = skillId;
    m_byLevel = level;
    m_pOwner = owner;
    return 0;
    K_GUARD_END(u"CSkill::Init")
}

// Kind 0 asks for the cast time and kind 1 for the cooldown, each less the reduction
// ApplyTalentEffect last worked out. Another kind, or a level without a record, gives 0.
float CSkill::GetSkillTime(uint8_t level, int32_t kind) const {
    K_GUARD_BEGIN
    const SSkillAttr* record = CSkillManager::Instance()->GetSkillData(m_wSkillID, level);
    if (!record) return 0.0f;
    float t = 0.0f;
    if (kind == 0)
        t = record->fCastTime - m_fCastTimeReduce;
    else if (kind == 1)
        t = record->fCoolDown - m_fCoolDownReduce;
    else
        return 0.0f;
    // A reduction larger than the base time ends at 0: 1.0 less 1.5 gives 0, not -0.5.
    return t >= 0.0f ? t : 0.0f;
    K_GUARD_END(u"CSkill::GetSkillTime")
}

int CSkill::GetSkillDistance(uint8_t level) const {
    K_GUARD_BEGIN
    const SSkillAttr* record = CSkillManager::Instance()->GetSkillData(m_wSkillID, level);
    if (!record) return 0;
    return int(record->wMaxDistance) + int(m_wRangeBonus);
    K_GUARD_END(u"CSkill::GetSkillDistance")
}

// Keeps m_vecTalent ascending with one talent per group, a group being the ids that share their
// upper twelve bits. With 0x0113 in the list, 0x0115 replaces it, a later 0x0114 is ignored, and
// 0x0122 becomes a new entry behind it. Only the list changes here; the bonuses follow when
// ApplyTalentEffect runs.
void CSkill::AddTalentEffect(uint16_t talentId) {
    K_GUARD_BEGIN
    const uint16_t group = uint16_t(talentId & 0xFFF0);
    for (int32_t i = 0; i < m_vecTalent.Count(); ++i) {
        const uint16_t entry = m_vecTalent[i];
        if (entry < group) continue;
        if ((entry & 0xFFF0) == group) {
            if (talentId > entry) m_vecTalent[i] = talentId;
        } else {
            *m_vecTalent.InsertAt(i) = talentId;
        }
        return;
    }
    m_vecTalent.PushBack(talentId);
    K_GUARD_END(u"CSkill::AddTalentEffect")
}

// Rebuilds the bonuses from zero, so running it twice doesn't count a talent twice.
void CSkill::ApplyTalentEffect() {
    K_GUARD_BEGIN
    m_fCastTimeReduce = 0.0f;
    m_fCoolDownReduce = 0.0f;
    m_wEffectValue6 = 0;
    for (uint8_t& b : m_abyReserved) b = 0;
    m_wRangeBonus = 0;
    // The tenth as a single-precision constant, widened for the product.
    const double tenth = double(0.1f);
    CTalentManager* talents = CTalentManager::Instance();
    for (int32_t i = 0; i < m_vecTalent.Count(); ++i) {
        const STalentData* t = talents->GetTalentData(m_vecTalent[i]);
        if (!t) continue;
        const uint16_t v = t->wSkillEffectValue;
        switch (t->bySkillEffectKind) {
        // Kinds 2 and 3 add up in tenths: values 5 and 10 give 1.5. For kinds 6 and 8 the last
        // talent in the list wins.
        case 2: m_fCastTimeReduce = float(double(m_fCastTimeReduce) + double(v) * tenth); break;
        case 3: m_fCoolDownReduce = float(double(m_fCoolDownReduce) + double(v) * tenth); break;
        case 6: m_wEffectValue6 = v; break;
        case 8: m_wRangeBonus = v; break;
        default: break;
        }
    }
    K_GUARD_END(u"CSkill::ApplyTalentEffect")
}
