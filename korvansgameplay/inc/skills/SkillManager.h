#pragma once
// CSkillManager: every skill at every level, from "Skill.KDat" with its
// translation, the region extension and the skill-tree layout
// "SkillTree.dat". A skill at a level is the key (skill id << 4) | level;
// levels 0-15 fit the key, a table row with a higher level is refused.
// Also keeps the husband-and-wife skills and the two lists of link
// pictures that the skill tree draws its links with.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "skills/EffectPack.h"

class KPlayerBase;
class KPawnBase;
struct SFlyingSkillCast;
struct STalentData;
struct SCAREERATTR;

// Target types the loader and the use command distinguish.
enum ESkillTargetType : uint8_t {
    ESFT_GroundPos = 4,
    ESFT_SelfCircleRange = 5,
};

struct SSkillAttr {
    static constexpr int kMaxEquipClass = 16;

    uint16_t wSkillID = 9999;
    KBasicString strName = KBasicString(u"ERROR");      // translation column 2
    KBasicString strIconName = KBasicString(u"ERROR");  // column 2
    KBasicString strMemo;                               // translation column 3
    uint8_t byLev = 0;
    uint16_t wCostFlag = 0;
    uint16_t wCostMP = 0;
    uint16_t wCostHP = 0;
    uint16_t wCostFamiliarity = 0;
    int32_t nCostItemID = 0;
    uint8_t byCostItemCount = 0;
    KVector<uint16_t> vecEquipClass;   // column 10, at most 16
    uint8_t byRestrictKind = 1;
    uint8_t byUseFlag = 1;
    uint16_t wMinDistance = 0;
    uint16_t wMaxDistance = 0;
    KVector<uint16_t> vecNeedStateA;   // column 15, first group
    KVector<uint16_t> vecNeedStateB;   // column 15, second group
    uint16_t wStateCheckMode = 0;
    uint16_t wEffectType = 0;
    uint8_t byActiveType = 0;
    bool bEndContinue = false;
    uint16_t wCol22 = 0;               // pull speed
    uint8_t wTargetType = 0;
    uint8_t byRange1 = 0;
    uint8_t byRange2 = 0;
    uint16_t wTargetFlag = 0;
    uint16_t wCol26 = 0;
    KVector<uint16_t> vecGiveState;    // column 39, non-zero, at most 100
    int32_t nCol42 = 0;
    int32_t nCol44 = 0;
    int32_t nProcessMsgID = 0;
    int32_t nFinishMsgID = 0;
    uint16_t wCoolDownID = 0;
    float fCoolDown = 0.0f;
    bool bShowProcessBar = false;
    float fCastTime = 0.0f;
    float fCol53 = 0.0f;
    uint8_t byLaunchKind = 0;
    KVector<float> vecHitTime;         // column 55, at most 16
    uint16_t wCol56 = 0;
    uint16_t wMotionID = 0;
    SEffectPack oSkCastEffect;
    SEffectPack oSkLaunchEffect;
    SEffectPack oSkHitEffect;
    SEffectPack oSkHitInvolveEffect;
    uint8_t byBarStyle = 0;
    uint8_t bySkillKind = 0;
    KVector<int32_t> vecParam;         // column 64, at most 16
    int32_t nSkillPage = 0;            // 4: a husband-and-wife skill
    uint8_t byCol68 = 0;
    bool bCol69 = true;
    int32_t nCol70 = 0;
    // What the player states read (their columns are not read yet: a
    // record shows no cast or launch motion, no launch bar, no launch move).
    uint16_t wCastMotion = 0xFFFF;
    uint16_t wLaunchMotion = 0xFFFF;
    uint8_t byLaunchBar = 0;
    uint16_t wLaunchMove = 0;

    uint32_t GetKey() const { return (uint32_t(wSkillID) << 4) | byLev; }
    // 1 when the class is one of vecEquipClass and the player wears a usable
    // item of that class (the alternative slot replaces slot 6); else 0.
    int CheckEquipClass(uint16_t equipClass, KPlayerBase* pawn, int32_t altSlot) const;
};
// The name the item checks use for the same record.
using SSKILLATTR = SSkillAttr;

struct SHusbandWifeSkill {
    int32_t nSkillID = 0;
    int32_t nTopLev = 0;
    int32_t nBaseLev = 0;
};

struct SSkillTreeCell {
    uint8_t byCol = 0;
    uint8_t byRow = 0;
    uint8_t byThird = 0;
    STalentData* pTalent = nullptr;  // null: a cell without a talent
};

struct SSkillTreeNode {
    int32_t nCellIndex = -1;
    KVector<int32_t> vecLinkCell;  // indexes into the tree's cells
};

struct SSkillTreeData {
    SSkillTreeData() = default;
    ~SSkillTreeData();
    SSkillTreeData(const SSkillTreeData&) = delete;
    SSkillTreeData& operator=(const SSkillTreeData&) = delete;

    KVector<SSkillTreeCell> vecCell;
    KVector<SSkillTreeNode*> vecNode;  // owned
    SCAREERATTR* pCareer = nullptr;
    uint8_t byHeader1 = 0;
    uint8_t byHeader2 = 0;
};

class CSkillManager : public CManagerBase, public KSingleton<CSkillManager> {
    friend class KSingleton<CSkillManager>;

public:
    static constexpr int kSkillColumns = 72;
    static constexpr int kSkillTransColumns = 4;
    static constexpr int kLineUnits = 2048;     // 4096 bytes
    static constexpr int kTreeLineUnits = 1024; // 2048 bytes
    static constexpr int kTreeTokens = 540;
    static constexpr int kLinkPictures = 16;
    static constexpr uint8_t kMaxLevel = 15;

    ~CSkillManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}
    // Appends the record's key to the list; keys must rise strictly (a
    // fatal error otherwise).
    virtual void ProduceIndexKey(const SSkillAttr* skill, KVector<int32_t>& keys);

    // The record of a skill at a level, or null (also for a level above 15).
    // Inline: skill use, cool-downs, shortcuts and tips ask it every frame.
    SSkillAttr* GetSkillData(uint16_t skillId, uint8_t level) {
        if (level > kMaxLevel) return nullptr;
        m_itLast = m_mapSkill.Find((uint32_t(skillId) << 4) | level);
        return m_itLast.IsEnd() ? nullptr : m_itLast.Value();
    }
    // The first tree of a career, or null.
    SSkillTreeData* GetSkillTreeData(uint16_t careerId, int32_t unused = 0);

    // Fills a record from a split row: overwrite 0 sets the id and level
    // from columns 0 and 3, 1 requires them to be the record's. 0 or -1.
    int GetParserToken(SSkillAttr* skill, const KBasicString* cols, int overwrite);

    // A cast that holds no skill slot (a key elf's strike,
    // inc/pawn/FlyingSkill.h): the cast state reset and set to the skill
    // at level 1, timers 0, casting flags set, one cast-target entry of
    // kind 18; a new flying object from the caster at the target (its
    // identity, x, y and z raised by its height) with the distance and the
    // factor (the flight time in seconds), started. The previous object
    // goes first. 0, or -1 (no pawns, no record, a record the ball refuses:
    // logged, nothing flies).
    int CastFlyingSkill(SFlyingSkillCast& cast, KPawnBase* caster, KPawnBase* target, uint16_t skillId,
                        uint16_t distance, float factor);

    KHashMap<uint32_t, SSkillAttr*> m_mapSkill;
    KHashMap<uint32_t, SSkillAttr*>::Iterator m_itLast;
    KVector<SSkillTreeData*> m_vecSkillTree;        // owned, file order
    KVector<KBasicString*> m_vecLinkPicLit;         // owned, by link kind
    KVector<KBasicString*> m_vecLinkPicUnlit;       // owned, by link kind
    KVector<SHusbandWifeSkill> m_vecHusbandWifeSkill;

private:
    CSkillManager() = default;
    void ClearSkills();
    int LoadSkillMultiLangData(SSkillAttr* skill, const KBasicString* transCols);
    int LoadSkillExtendData();
    int LoadSkillTreeData();
    int ReadSkillTreeBlock(class CU16TableReader& file, const KBasicString* tokens, int count, bool& failed);
    void FillLinkPictures();
};
