#pragma once
// CItemManufactureManager: the manufacture formulas of the life skills.
//
// CItemManager::Init loads "ItemManufact.KDat" (its BASETABLEREGION form
// first) through LoadItemManufactData; the manager's own Init does nothing.
// A formula is found by manufacture type (1-3), formula group (the life
// skill within its type), formula level (the life-skill level, or for type
// 3 a talent id) and its index in that list, in the order of the table's
// rows. The loader and the queries read the item table, the backpack and
// the player, so the manager is the item area's (the loader and queries in
// items/ManufactureTables.cpp); docs/crafting.md tells the table.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KPlayerBase;
class CU16TableReader;

// One product of a formula: item, success chance in thousandths, count.
struct SManufactProduct {
    uint32_t unItemID = 0;
    int32_t nProb = 0;
    int32_t nDropCount = 1;
};

// One formula row.
struct SItemManufactData {
    int32_t nMainReserved = 0;
    KVector<SManufactProduct> vecMainProduct;  // 1-20 entries
    int32_t nOptionCount = 0;                  // materials in use, 1-5
    uint32_t zunMaterialID[5] = {};
    uint16_t zwMaterialCount[5] = {};
    int32_t nSubReserved = 0;
    KVector<SManufactProduct> vecSubProduct;  // empty or one entry
};

// The formulas of one (type, group, level) in row order; the list owns them.
using SManufactFormulaList = std::vector<std::unique_ptr<SItemManufactData>>;

class CItemManufactureManager : public CManagerBase, public KSingleton<CItemManufactureManager> {
    friend class KSingleton<CItemManufactureManager>;

public:
    // Manufacture types (the window's initial value is 4: none).
    enum : int32_t { kTypeSmith = 1, kTypeLife = 2, kTypeTalent = 3, kTypeNone = 4 };
    // Group, level and formula index travel in one byte each on the wire.
    static constexpr int32_t kMaxByteField = 255;
    static constexpr int32_t kMaxFormulasPerList = 256;
    static constexpr int32_t kColumns = 18;
    static constexpr int32_t kMaxMainProducts = 20;
    static constexpr int32_t kMaxProcessTimes = 999;
    static constexpr int32_t kLifeJobStringBase = 2324;

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    void Destroy() override;

    // Loads the table: 0, or -1 with a log line naming the row's fault.
    // Rows stored before a failing row stay.
    int32_t LoadItemManufactData();
    // Reads rows from an open table (the loader and the tests).
    int32_t ReadManufactTable(CU16TableReader& table);
    // Empties the three tables.
    void ClearTables();

    // The list of (type, group, level), created with every shorter list on
    // the way; -1 and null for a type other than 1-3 (the group is not read
    // for type 3).
    int32_t CreateManufactData(int32_t byLifeJobLev, int32_t byLifeJobType, int32_t eManufactType,
                               SManufactFormulaList*& out);
    // Checks a parsed row before it is stored: 0 or -1 with a log line.
    static int32_t CheckItemManufactData(const SItemManufactData* record, int32_t eManufactType,
                                         int32_t byLifeJobType, int32_t byLifeJobLev,
                                         const SManufactFormulaList* list);
    int32_t GetManufactData(int32_t byLifeJobLev, int32_t byLifeJobType, int32_t eManufactType,
                            const SManufactFormulaList*& out) const;
    int32_t GetManufactDataByIDIndex(int32_t byLifeJobLev, int32_t byLifeJobType, int32_t eManufactType,
                                     int32_t nFormulaIndex, const SItemManufactData*& out) const;
    // The size of the list of the flag's group at the level, or -1.
    int32_t GetManufactFormulaSize(int32_t byLifeJobLev, int32_t eLifeSkillFlag, int32_t eManufactType) const;
    // Type 1: flags 8-10 give groups 0-2; type 2: flags 17-21 groups 0-4;
    // type 3: group 0 for any flag. -1 otherwise.
    static int32_t TransLifeSkillType2DataType(int32_t& byLifeJobType, int32_t eManufactType, int32_t eLifeSkillFlag);
    // The NPC function of a life-skill flag (8-10: 13-15, 17-21: 16-20), else 112.
    static int32_t TransLifeSkillFlag2NpcFunc(int32_t eLifeFlag);
    // The name of the product type learned in the main player's slot
    // (string 2324 + type for types 0-4): 0, or -1.
    int32_t GetManufactLifeJobString(KBasicString& out, int32_t learnedIndex) const;
    // How many times the backpack pays for the formula (at most 999; 0 when
    // a material is short of one repetition), or -1.
    int32_t GetLifeSkillMaxExp(KPlayerBase* player, int32_t eManufactType, int32_t byLifeJobType,
                               int32_t byLifeJobLev, int32_t nFormulaIndex) const;
    // 2 every material is held, 4 one is short, 7 bad input.
    int32_t CheckManufactPay_Material(KPlayerBase* player, int32_t eManufactType, int32_t byLifeJobType,
                                      int32_t byLifeJobLev, int32_t nFormulaIndex) const;

    // Total formulas stored (tests, benchmark).
    int32_t FormulaCount() const;

private:
    CItemManufactureManager() = default;

    std::vector<std::vector<SManufactFormulaList>> m_vecType1;  // [group][level]
    std::vector<std::vector<SManufactFormulaList>> m_vecType2;  // [group][level]
    std::vector<SManufactFormulaList> m_vecType3;               // [level]
};
