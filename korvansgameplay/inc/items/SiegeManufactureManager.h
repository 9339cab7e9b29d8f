#pragma once
// CSiegeManufactureManager: the siege manufacture formulas (siege weapons
// and other items made through guild skills).
//
// CItemManager::Init loads "Item\SiegeManufact.KDat" through
// LoadItemManufactData right after the item manufacture table. The formulas
// are grouped by formula group and siege kind (1, 2, ... in the order the
// table first names them, each with the guild skill that makes it known and
// the string of its combo-box entry). The loader and queries read the item
// table and the backpack, so the manager is the item area's (they are in
// items/ManufactureTables.cpp); docs/crafting.md tells the table.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "items/ItemManufactureManager.h"

// One siege formula: an item formula with the guild-skill level it needs.
struct SSiegeManufactData {
    int32_t nMainReserved = 0;
    KVector<SManufactProduct> vecMainProduct;
    int32_t nOptionCount = 0;
    uint8_t byReqGuildSkillLev = 0;
    uint32_t zunMaterialID[5] = {};
    uint16_t zwMaterialCount[5] = {};
    int32_t nSubReserved = 0;
    KVector<SManufactProduct> vecSubProduct;
};

using SSiegeFormulaList = std::vector<std::unique_ptr<SSiegeManufactData>>;

class CSiegeManufactureManager : public CManagerBase, public KSingleton<CSiegeManufactureManager> {
    friend class KSingleton<CSiegeManufactureManager>;

public:
    static constexpr int32_t kColumns = 21;

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    void Destroy() override;

    // Loads the table: 0, or -1 with a log line.
    int32_t LoadItemManufactData();
    int32_t ReadSiegeTable(CU16TableReader& table);
    void ClearTables();

    // Type must be 0; the list of (group, kind), created on demand.
    int32_t CreateManufactData(int32_t kind, int32_t group, int32_t eManufactType, SSiegeFormulaList*& out);
    static int32_t CheckItemManufactData(const SSiegeManufactData* record, int32_t eManufactType, int32_t group,
                                         int32_t kind, const SSiegeFormulaList* list);
    int32_t GetManufactData(int32_t kind, int32_t group, int32_t eManufactType, const SSiegeFormulaList*& out) const;
    int32_t GetManufactDataByIDIndex(int32_t kind, int32_t group, int32_t eManufactType, int32_t nFormulaIndex,
                                     const SSiegeManufactData*& out) const;
    // The formulas of (group 0, kind) whose guild-skill level the player's
    // level of the skill reaches; -1 when the list is missing.
    int32_t GetManufactFormulaSize2(int32_t kind, int32_t unused, int32_t eManufactType, uint16_t guildSkillId) const;
    // The count form of the above for a known guild-skill level.
    int32_t CountFormulasUpToLevel(int32_t kind, int32_t guildSkillLev) const;
    int32_t GetLifeSkillMaxExp(KPlayerBase* player, int32_t eManufactType, int32_t group, int32_t kind,
                               int32_t nFormulaIndex) const;
    int32_t CheckManufactPay_Material(KPlayerBase* player, int32_t eManufactType, int32_t group, int32_t kind,
                                      int32_t nFormulaIndex) const;

    // Per kind (entry kind - 1): the guild skill that makes it known and the
    // string of its combo-box entry.
    const KVector<uint16_t>& KindSkillIds() const { return m_vecKindSkillID; }
    const KVector<int32_t>& KindStringIds() const { return m_vecKindStringID; }
    int32_t FormulaCount() const;

private:
    CSiegeManufactureManager() = default;

    std::vector<std::vector<SSiegeFormulaList>> m_vecTable;  // [group][kind]
    KVector<uint16_t> m_vecKindSkillID;
    KVector<int32_t> m_vecKindStringID;
};
