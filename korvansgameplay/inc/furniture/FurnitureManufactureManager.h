#pragma once
// CFurnitureManufactureManager: the furniture manufacture formulas of
// FurnitureManufact.KDat, checked at load, grouped by formula type and by
// the list kind of their last main product, and the questions the furniture
// manufacture window asks (sizes, a formula by position, a product's place,
// whether the player carries the materials).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KBasicString;
class KPlayerBase;

struct SFurnitureManufactProduct {
    uint32_t unFurnitureID = 0;
    uint32_t nSuccessProb = 0;  // thousandths, 1..1000
    uint32_t nDropCount = 1;
};

struct SFurnitureManufactData {
    static constexpr int32_t kMaxMaterials = 5;
    std::vector<SFurnitureManufactProduct> vecMainProduct;  // at most 20
    uint32_t nOptionCount = 0;                              // materials used, 1..5
    uint32_t zunMaterialID[kMaxMaterials] = {};
    uint16_t zwMaterialCount[kMaxMaterials] = {};
    std::vector<uint16_t> vecExtraProduct;                  // at most 10, no zeros
};

class CFurnitureManufactureManager : public CManagerBase, public KSingleton<CFurnitureManufactureManager> {
    friend class KSingleton<CFurnitureManufactureManager>;

public:
    static constexpr int32_t kListKinds = 10;
    static constexpr int32_t kColumns = 16;
    static constexpr int32_t kMaxFormulaType = 255;
    using FormulaList = std::vector<SFurnitureManufactData*>;
    struct SGroup {
        FormulaList lists[kListKinds];  // list 0: every formula of the type
    };

    // Loads the table: 0, or -1 (logged).
    int Init() override { return LoadFurnitureManufactData(); }
    void Tick(double, int32_t) override {}
    void Destroy() override;

    int LoadFurnitureManufactData();
    // One table line's columns: 0 taken (or dropped for a product without an
    // enabled row), -1 a line that fails the load (logged).
    int ProduceFurnitureManufactData(const KBasicString* columns, int32_t count);
    // The group of a formula type (0..255), creating groups up to it; null
    // for a type outside that range.
    SGroup* CreateManufactData(int32_t type);
    int32_t GetManufactFormulaSize(int32_t type, int32_t listKind);
    int32_t GetManufactDataByIDIndex(int32_t type, int32_t listKind, int32_t index, const SFurnitureManufactData*& out);
    int32_t GetFirmulaRealIndex(int32_t type, uint32_t furnitureId, int32_t& out);
    // 0 when the player's backpack holds every used material.
    int32_t CheckManufactPay_Material(KPlayerBase* player, int32_t type, int32_t listKind, int32_t index);
    // The load-time check: 0, or -1 (logged).
    static int32_t CheckFurnitureManufactData(const SFurnitureManufactData& formula);

    size_t GroupCount() const { return m_vecGroups.size(); }

private:
    CFurnitureManufactureManager() = default;
    void FreeAll();
    std::vector<std::unique_ptr<SFurnitureManufactData>> m_vecFormulas;  // owns every formula
    std::vector<std::unique_ptr<SGroup>> m_vecGroups;
};
