#pragma once
// CTalentManager: the talents of "Talent.KDat", the learnable entries of
// the skill tree: the careers that may learn them, their requirements,
// attribute bonuses and the change they make to a learned skill. Digested
// into one list of talents per career for the skill tree. A talent id
// carries the level in its low four bits (base id << 4 | level - 1).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "skills/StateManager.h"

struct STalentData {
    uint16_t wTalentID = 65535;
    KBasicString strName;      // translation column 1
    KBasicString strMemo;      // translation column 2
    KBasicString strIconName;  // column 2
    uint8_t byCol3 = 0;
    KVector<uint8_t> vecCareer;  // column 4, at most 100
    int32_t nCol5 = 0;
    int32_t nCol6 = 0;
    int32_t nCol7 = 0;
    uint8_t byCol8 = 0;        // 7: a talent that gives a skill
    uint16_t wCol9 = 0;
    uint16_t wCol10 = 0;
    uint16_t wCol11 = 0;
    uint16_t wCol12 = 65534;
    KVector<SAttrChange> vecAttr;  // columns 13-44, non-zero ones in column order
    uint8_t bySkillEffectKind = 0;
    uint16_t wSkillEffectValue = 0;
    int32_t nEnable = 1;       // chosen from columns 50-76 by region and open version
};

class CTalentManager : public CManagerBase, public KSingleton<CTalentManager> {
    friend class KSingleton<CTalentManager>;

public:
    static constexpr int kTalentColumns = 77;
    static constexpr int kTalentTransColumns = 3;
    static constexpr int kLineUnits = 2048;  // 4096 bytes
    static constexpr int kRegionGroups = 9;  // columns 50-76
    static const int32_t kAttrKinds[32];     // kinds of columns 13-44

    ~CTalentManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    STalentData* GetTalentData(uint32_t talentId);
    // The talents of a career (the whole-talent rows, low four bits 0), or
    // null when the id is not below the number of lists.
    KVector<STalentData*>* GetSkillListByCareer(uint32_t career);
    // 1 when one of the talent's careers is the career, its parent or its
    // grandparent; else 0 (also for an unknown talent or career).
    int CheckLearnSkillByCareer(uint32_t talentId, int32_t career);
    // The highest level id (15 down to 0 of the same base) that exists, is
    // enabled and may be learned by the career; -1 when none.
    int32_t GetSkillTopLevByCareer(uint32_t talentId, int32_t career);

    int GetParserToken(STalentData* talent, const KBasicString* cols, int overwrite);

    KHashMap<uint32_t, STalentData*> m_mapTalent;
    KVector<KVector<STalentData*>*> m_vecCareerSkill;  // owned lists, indexed by career id

private:
    CTalentManager() = default;
    void ClearTalents();
    int LoadTalentExtendData();
    // Attaches a translation row's name and description to its record: 0,
    // or -1 when the row names another talent and no tolerance lets it
    // through (logged).
    int LoadTalentMultiLangData(STalentData* talent, const KBasicString* transCols);
    void DigestCareerSkill();
};
