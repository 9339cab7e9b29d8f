#pragma once
// CPetManager: the pet tables.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables and operations come with its feature. The
// talent and group-talent records known so far are those added to its maps
// (the PetTalent and PetGroupTalent tables' reading comes with the pets).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KPet;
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

class CPetManager : public CManagerBase, public KSingleton<CPetManager> {
    friend class KSingleton<CPetManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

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
