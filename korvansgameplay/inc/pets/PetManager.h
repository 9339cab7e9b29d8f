#pragma once
// CPetManager: the pet tables: the pet kinds and their levels (PetAttr),
// the hunger and familiarity remarks, the pet test's questions, the
// experience table and the main types, read at start-up (docs/pets.md).
// The talent and group-talent records known so far are those added to its
// maps (the PetTalent and PetGroupTalent tables' reading comes later).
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

    // Loads the pet tables in their order (PetAttr, PetHunger, PetFamiliar,
    // PetEvoQuest, PetExp, PetMainType); -1 at the first that fails (its
    // line logged), else 0.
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
    // record of its type id, registered with the level when 'reg' is set:
    // the pet, or null without a level, a record (logged) or a pet class.
    KPet* SpawnPet(KRuntimeClass* petClass, uint16_t npcId, const KVector3& position, const KRotation& rotation,
                   int32_t reg);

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

private:
    CPetManager() = default;
};
