#pragma once
// CPoisonManufactureManager: the poison formulas, one per poison type (0-4)
// and level (1-9), from "PosionManufacture.KDat".
//
// Init loads the table (0, or 1 when it does not load). Each row is checked
// whole before it is stored; a second row of a type and level is passed
// over and the first one kept. The loader reads the item and string tables,
// so the manager is the item area's (the loader in
// items/ManufactureTables.cpp).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CU16TableReader;

struct SPoisonRequireItem {
    uint32_t unItemID = 0;
    int32_t nCount = 0;
};

struct SPoisonManufactData {
    int32_t nPosionLev = 0;
    int32_t nValue = 0;  // column 6, kept with the formula
    int32_t nReqItemTypeCount = 0;
    KBasicString strName;         // the poison type's name
    KBasicString strProductName;  // the product item's name
    uint32_t unProductItemID = 0;
    int32_t nProductCount = 0;
    KVector<SPoisonRequireItem> vecpPosionRequire;  // 1-5 entries
};

class CPoisonManufactureManager : public CManagerBase, public KSingleton<CPoisonManufactureManager> {
    friend class KSingleton<CPoisonManufactureManager>;

public:
    static constexpr int32_t kTypes = 5;
    static constexpr int32_t kMaxLevel = 9;
    static constexpr int32_t kColumns = 12;

    ~CPoisonManufactureManager() override;
    int Init() override { return LoadPosionManufactureData() == 0 ? 0 : 1; }
    void Tick(double, int32_t) override {}
    void Destroy() override;

    int32_t LoadPosionManufactureData();
    int32_t ReadPoisonTable(CU16TableReader& table);
    // Parses "id,count:id,count..." (at most five entries): 0, or 1 with the
    // list emptied.
    static int32_t ParsorToKenReqItem(const KBasicString& text, KVector<SPoisonRequireItem>& out);
    // 0 and the formula, or 1 and null.
    int32_t GetPosionManuFactureData(int32_t level, int32_t type, const SPoisonManufactData*& out);
    int32_t FormulaCount() const;
    void ClearTables();

private:
    CPoisonManufactureManager() = default;

    KHashMap<int32_t, SPoisonManufactData*> m_mapFormula[kTypes];
};
