#pragma once
// CPetManager: the pet tables: the pet kinds and their levels (PetAttr),
// the hunger and familiarity remarks, the pet test's questions, the
// experience table, the main types, the pet skills and the pet bot's
// commands, evolution and (with the pet-fuse switch) talents, fusion levels
// and talent groups, read at start-up (docs/pets.md).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KActor;
class KPawnBase;
class KPet;
struct SSkillAttr;
struct SPetAttrInfo;
struct KRuntimeClass;
struct KVector3;
struct KRotation;

// A pet talent: its id (also the state constant it raises) and its two
// bonus lists of (talent id, value) pairs (columns 2 and 1).
struct SPetTalentData {
    uint8_t byTalentID = 0;
    std::vector<std::pair<int32_t, int32_t>> vecBonus2;
    std::vector<std::pair<int32_t, int32_t>> vecBonus1;
};

// A pet group talent: its talents (not owned), its text and its kind (1 the
// column-1 lists apply, 2 the column-2 lists, 3 both).
struct SPetGroupTalentData {
    int32_t nGroupID = 0;
    std::vector<const SPetTalentData*> vecTalent;
    KBasicString strText;
    int32_t nGroupKind = 0;
};

// One PetAttr row: a level of a pet kind. The eight attribute
// coefficients are in the table's order: physical attack, magic attack,
// physical defence, magic defence, physical avoidance, magic avoidance,
// physical accuracy, magic accuracy.
struct SPetLevelData {
    uint8_t byLevel = 0;
    float fHP = 0.0f;
    float fMP = 0.0f;
    int32_t nEggItemID = 0;
    float afAttr[8] = {};
    float afDisplay[4] = {};
};

// A pet kind (its id is also its NPC id): its levels in file order, its
// skills (from its first row) and its level range.
struct SPetKindData {
    uint16_t wPetID = 0;
    int32_t nKindValue = 0;
    std::vector<SPetLevelData> vecLevel;
    std::vector<uint32_t> vecSkillID;
    int32_t nMaxLevel = 0;
    int32_t nMinLevel = 0;
};

// A hunger or familiarity remark record: its values and its speech lines
// (UI string ids).
struct SPetHungerData {
    int32_t nValueA = 0;
    int32_t nValueB = 0;
    int32_t nStateID = 0;
    std::vector<int32_t> vecSpeech;
    int32_t nValueC = 0;
};
struct SPetFamiliarData {
    int32_t nStateID = 0;
    std::vector<int32_t> vecSpeech;
    int32_t nValue = 0;
};
// One experience row: column 1 fills the level of the row's place.
struct SPetExpData {
    int32_t anValue[3] = {};
};
// A pet test question: its text, the next question after yes and no, and
// how an answer ends the test.
struct SPetEvoQuestData {
    int32_t nQuestID = 0;
    int32_t nStartFlag = 0;
    int32_t nTextID = 0;
    int32_t nYesNext = 0;
    int32_t nNoNext = 0;
    int32_t nYesEnd = 0;
    int32_t nEnd = 0;
};

// One PetSkill row: a pet skill's level with its value and the three
// materials (item id, count) the next level asks for.
struct SPetSkillData {
    uint16_t wSkillID = 0;
    int32_t nLevel = 0;
    int32_t nValue = 0;
    int32_t anItemID[3] = {};
    int32_t anItemCount[3] = {};
};

// One pet-bot command: when the pet bot fires a skill by itself. The
// condition types: 1 HP ratio below, 2 above, 3 MP ratio below, 4 above the
// threshold (awValue[0] percent), 5 always.
struct SPetBotAISkillCmd {
    uint8_t byValue = 0;
    uint16_t wAIIndex = 0;
    uint16_t wSkillID = 0;
    uint8_t bySkillKind = 0;
    uint16_t awValue[4] = {};
    bool bNeedTarget = false;
    bool bFlag = false;
    bool bStateGroupCheck = false;
    int32_t nCondition = 0;
};

// One PetEvolution row: the kind that evolves, what it becomes (0: none)
// and what evolving asks.
struct SPetEvoData {
    int32_t nPetKind = 0;
    int32_t nEvoKind = 0;
    int32_t nEvoItem = 0;
    int32_t anValue[2] = {};
    int32_t nNeedLevel = 0;
    int32_t nNeedFamiliar = 0;
    int32_t nMoney = 0;
    uint8_t abyValue[3] = {255, 255, 255};
};

// One PetEvolution2 row: the rates of an evolution type, in the order HP,
// MP, physical attack, magic attack, physical defence, magic defence,
// physical avoidance, magic avoidance, physical accuracy, magic accuracy.
struct SPetEvoAttrData {
    int32_t nEvoKind = 0;
    int32_t nEvoType = 0;
    float afRate[10] = {};
};

// One PetFuse row: a fusion level of the soul pact, found by its key.
struct SPetFuseData {
    int32_t nNeedLevel = 0;
    std::vector<int32_t> vecValue;  // columns 1-3
    int32_t nCol5 = 0;
    int32_t nCol4 = 0;
    int32_t nNeedItemID = 0;  // column 6
    int32_t nCol7 = 0;
    int32_t nFuseKey = 0;  // column 8
    int32_t nCol9 = 0;
    int32_t nCol10 = 0;
    int32_t nSpare = 0;
};

class CPetManager : public CManagerBase, public KSingleton<CPetManager> {
    friend class KSingleton<CPetManager>;

public:
    static constexpr int32_t kRanks = 5;
    static constexpr int32_t kHungerLevels = 7;
    static constexpr int32_t kFamiliarLevels = 5;
    static constexpr int32_t kPetIds = 65536;
    static constexpr int32_t kLineUnits = 2048;  // 4096 bytes
    static constexpr const char16_t* kPetAttrPath = u"..\\RiriData\\Common1\\Pet\\PetAttr.KDat";
    static constexpr const char16_t* kPetAttrRegion = u"..\\RiriData\\Common1\\Pet_R%d\\PetAttr_R%d.KDat";
    static constexpr const char16_t* kPetHungerPath = u"..\\RiriData\\Common1\\Pet\\PetHunger.KDat";
    static constexpr const char16_t* kPetFamiliarPath = u"..\\RiriData\\Common1\\Pet\\PetFamiliar.KDat";
    static constexpr const char16_t* kPetFamiliarRegion = u"..\\RiriData\\Common1\\Pet_R%d\\PetFamiliar_R%d.KDat";
    static constexpr const char16_t* kPetEvoQuestPath = u"..\\RiriData\\Common1\\Pet\\PetEvoQuest.KDat";
    static constexpr const char16_t* kPetExpPath = u"..\\RiriData\\Common1\\Pet\\PetExp.KDat";
    static constexpr const char16_t* kPetExpRegion = u"..\\RiriData\\Common1\\Pet_R%d\\PetExp_R%d.KDat";
    static constexpr const char16_t* kPetMainTypePath = u"..\\RiriData\\Common1\\Pet\\PetMainType.KDat";

    // Loads the pet tables in their order (PetAttr, PetSkill, PetHunger,
    // PetFamiliar, the pet bot's commands, PetEvoQuest, PetEvolution, PetExp,
    // PetMainType, PetEvolution2, then with the pet-fuse switch PetTalent,
    // PetFuse, PetGroupTalent); -1 at the first that fails (its line
    // logged), else 0.
    int Init() override;
    void Tick(double, int32_t) override {}
    void Destroy() override;

    int LoadPetData();
    int LoadPetHunger();
    int LoadPetFamiliar();
    int LoadPetEvoQuest();
    int LoadPetExpData();
    int LoadPetMainTypeData();
    void ClearPetData();
    void ClearPetHunger();
    void ClearPetFamiliar();
    void ClearPetEvoQuest();
    void ClearPetExpInfo();

    // The level record of a kind (level 0 asks for level 1), or null.
    const SPetLevelData* GetPetInfoByPetID(uint16_t petId, int32_t level) const;
    // The kind's skills (a copy; empty for an unknown kind).
    std::vector<uint32_t> GetPetInfoByPetID(uint16_t petId) const;
    int32_t GetMaxRankLevByPetID(uint16_t petId) const;
    int32_t GetMinRankLevByPetID(uint16_t petId) const;
    // Column 1 of experience row `level` (from 1), 0 outside the table.
    int32_t GetLevMaxGetExp(int32_t level) const;
    const SPetHungerData* GetPetHungerData(int32_t rank, int32_t level) const;
    const SPetFamiliarData* GetPetFamiliarData(int32_t rank, int32_t level) const;
    // The level index (0-6) of a hunger value and (0-4) of a familiarity.
    static int32_t GetHungerLevByValue(uint16_t hunger);
    static int32_t GetFamiliarLevByValue(uint16_t familiarity);
    // A random start question of the pet test (null without one), and the
    // question of an id.
    const SPetEvoQuestData* GetFamiliarLev() const;
    const SPetEvoQuestData* GetFamiliarLev(int32_t questId) const;
    // A kind's main type minus one (0-4; 0 for a kind PetMainType does not name).
    int32_t GetPetMainType(uint16_t petId) const { return m_anMainType[petId]; }
    // Whether the target suits a pet skill of the caster: 1, 2 invalid
    // target, 7 too far, 8 too near, 20 blocked by the terrain.
    static int32_t CheckSkillTarget(const SSkillAttr& skill, KActor* target, KPawnBase* caster);

    // The start question's draw: an index below the count (the game's
    // random numbers; tests install their own).
    using RandomIndex = int32_t (*)(int32_t count);
    static RandomIndex s_pfnRandomIndex;

    std::vector<std::unique_ptr<SPetKindData>> m_vecPetKind;
    std::vector<std::vector<std::unique_ptr<SPetHungerData>>> m_vecHunger;
    std::vector<std::vector<std::unique_ptr<SPetFamiliarData>>> m_vecFamiliar;
    std::vector<std::unique_ptr<SPetEvoQuestData>> m_vecEvoQuest;
    std::vector<int32_t> m_vecStartQuest;
    std::unordered_map<int32_t, const SPetEvoQuestData*> m_mapEvoQuest;
    std::vector<std::unique_ptr<SPetExpData>> m_vecExp;
    std::vector<int32_t> m_anMainType = std::vector<int32_t>(kPetIds, 0);

    // Spawns a pet of the class (KPet) in the active level with the NPC
    // record of its type id (its resources prepared): set up, its record's
    // kind the NPC id, then registered with the level (octree) and given the
    // main player's map record when the level shows that map. The spawn
    // value marks a server spawn. The pet, or null without a level, a record
    // (logged), a pet class or when its set-up refused it.
    KPet* SpawnPet(KRuntimeClass* petClass, uint16_t npcId, const KVector3& position, const KRotation& rotation,
                   int32_t spawnValue);

    // The colour pet lists and pet windows draw a pet's name in, by its
    // quality factor (single-precision thresholds 1.0, 1.1, 1.15; the top
    // grade by the pet-rank switch, read on every call).
    KColor& GetPetNameColor(KColor& out, float quality) const;
    // The same colour as a word (alpha in the lowest byte).
    static uint32_t PetNameColourWord(float quality, bool petRank);

    // 0 and the group talent of the id, or -1; out is null first.
    int32_t GetPetGroupTalentInfo(uint32_t groupId, const SPetGroupTalentData*& out) const {
        out = nullptr;
        auto it = m_mapPetGroupTalent.find(groupId);
        if (it == m_mapPetGroupTalent.end() || !it->second) return -1;
        out = it->second.get();
        return 0;
    }
    std::unordered_map<uint32_t, std::unique_ptr<SPetTalentData>> m_mapPetTalent;
    std::unordered_map<uint32_t, std::unique_ptr<SPetGroupTalentData>> m_mapPetGroupTalent;

    // ---- pet skills and the pet bot's commands ----
    static constexpr const char16_t* kPetSkillPath = u"..\\RiriData\\Common1\\Pet\\PetSkill.KDat";
    static constexpr const char16_t* kPetSkillRegion = u"..\\RiriData\\Common1\\Pet_R%d\\PetSkill_R%d.KDat";
    static constexpr const char16_t* kAICmdPath = u"..\\RiriData\\ClientSide1\\PetBotAISkillCmd.KDat";
    static constexpr const char16_t* kAICmdRxPath = u"..\\RiriData\\ClientSide1\\PetBotAISkillCmdRx.KDat";
    static constexpr const char16_t* kAICmdRegion = u"..\\RiriData\\ClientSide1\\PetBotAISkillCmd_R%d.KDat";
    static constexpr const char16_t* kAICmdExt = u"..\\RiriData\\ClientSide1\\PetBotAISkillCmdExt_R%d.KDat";
    int LoadPetSkill();
    int LoadPetBotAISkillCmd();
    int LoadPetBotAISkillCmdExtend();
    void ClearPetSkill();
    void ClearPetBotAISkillCmd();
    // 0 and the record of a skill's level, or -1 and null.
    int32_t GetPetSkill(const SPetSkillData*& out, int32_t skillId, int32_t level) const;
    const SPetBotAISkillCmd* GetPetBotAISkillCmdbyIndex(int32_t index) const;
    // The commands of a skill id in file order (null without one).
    const std::vector<const SPetBotAISkillCmd*>* GetPetBotAISkillCmds(uint16_t skillId) const;
    // Should the pet use the skill now: 0 with the command that fired, else
    // -1 (out untouched).
    int32_t CanUsePetSkillAutoly(const SSkillAttr* skill, const SPetBotAISkillCmd*& out, uint64_t petId) const;
    // Does a command's HP or MP condition hold for the pet's current HP and
    // MP against its level record. Conditions 1-4 never hold without a
    // level record or with a coefficient of 0 or below.
    static bool PetBotConditionHolds(const SPetBotAISkillCmd& cmd, const SPetLevelData* level, int32_t hp,
                                     int32_t mp);
    // The pet pawn of a pet id (the game's world objects; tests install their own).
    using FindPetPawn = KPet* (*)(uint64_t petId);
    static FindPetPawn s_pfnFindPetPawn;

    std::vector<std::unique_ptr<SPetSkillData>> m_vecPetSkill;
    std::unordered_map<int64_t, const SPetSkillData*> m_mapPetSkill;
    std::vector<std::unique_ptr<SPetBotAISkillCmd>> m_vecAICmd;
    std::unordered_map<uint16_t, SPetBotAISkillCmd*> m_mapAICmdByIndex;
    std::unordered_map<uint16_t, std::vector<const SPetBotAISkillCmd*>> m_mapAICmdBySkill;

    // ---- evolution, fusion and talents ----
    static constexpr const char16_t* kPetEvoPath = u"..\\RiriData\\Common1\\Pet\\PetEvolution.KDat";
    static constexpr const char16_t* kPetEvoAttrPath = u"..\\RiriData\\Common1\\Pet\\PetEvolution2.KDat";
    static constexpr const char16_t* kPetEvoAttrRegion =
        u"..\\RiriData\\Common1\\Pet_R%d\\PetEvolution2_R%d.KDat";
    static constexpr const char16_t* kPetTalentPath = u"..\\RiriData\\Common1\\Pet\\PetTalent.KDat";
    static constexpr const char16_t* kPetTalentRegion = u"..\\RiriData\\Common1\\Pet_R%d\\PetTalent_R%d.KDat";
    static constexpr const char16_t* kPetFusePath = u"..\\RiriData\\Common1\\Pet\\PetFuse.KDat";
    static constexpr const char16_t* kPetFuseRegion = u"..\\RiriData\\Common1\\Pet_R%d\\PetFuse_R%d.KDat";
    static constexpr const char16_t* kPetGroupTalentPath = u"..\\RiriData\\Common1\\Pet\\PetGroupTalent.KDat";
    static constexpr const char16_t* kPetGroupTalentRegion =
        u"..\\RiriData\\Common1\\Pet_R%d\\PetGroupTalent_R%d.KDat";
    int LoadPetEvoData();
    int LoadPetEvoAttrData();
    int LoadPetTalentData();
    int LoadPetFuseData();
    int LoadPetGroupTalentData();
    void ClearPetEvo();
    void ClearPetEvoAttr();
    void ClearPetTalentInfo();
    void ClearPetFuseInfo();
    void ClearPetGroupTalentInfo();
    // Whether the fusion tables are read (the pet-fuse switch).
    static bool PetFuseOn();
    // The first evolution record of a kind, or null.
    const SPetEvoData* GetPetEvoInfo(int32_t petKind) const;
    // The first rates of an evolved kind and evolution type, or null.
    const SPetEvoAttrData* GetPetEvoAttrInfo(int32_t evoKind, int32_t evoType) const;
    // -1 with the switch off (out untouched); else out is the record of the
    // key (0) or null (-1).
    int32_t GetPetFuseDataByFuseKey(uint32_t fuseKey, const SPetFuseData*& out) const;
    // The feeding caps in record order: one tenth of what each attribute
    // gains from the kind's first level to its last. 0, or -1 (all 0).
    int32_t GetMaxFeedAttFoodValue(const SPetAttrInfo* pet, float out[10]) const;
    // One pair of an evolution's prediction (pair order HP, MP, physical
    // attack, physical defence, physical avoidance, physical accuracy,
    // magic attack, magic defence, magic avoidance, magic accuracy).
    void CalcAttrAddValue(const SPetAttrInfo* pet, int32_t level, const float first[10], const float second[10],
                          int32_t pair, double out[20]) const;
    // The prediction of an evolution type with an item's bonus: 0, or -1
    // without the pet or its evolution records.
    int32_t GetPetPredictValue(int32_t evoType, int32_t itemBonus, const SPetAttrInfo* pet, double out[20]) const;

    std::vector<std::unique_ptr<SPetEvoData>> m_vecPetEvo;
    std::vector<std::unique_ptr<SPetEvoAttrData>> m_vecPetEvoAttr;
    std::unordered_map<int32_t, std::unique_ptr<SPetFuseData>> m_mapPetFuse;

private:
    CPetManager() = default;
};
