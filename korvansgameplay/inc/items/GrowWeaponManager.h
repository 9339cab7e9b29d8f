#pragma once
// CGrowWeaponManager: the growing-weapon tables (GrowWeapon\*.KDat).
//
// Init loads the six tables while ENABLEGROWWEAPON is on and answers which
// upgrade row applies to a weapon at a level and which glow a growing weapon
// shows now. Every weapon of a family (a row of GrowWeapon_Upgrade.KDat)
// shares the rows of its base id. docs/crafting.md tells the tables.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CCompItemData;
class CU16TableReader;

// One line of GrowWeapon_Grow.KDat.
struct SGrowWeaponGrow {
    int32_t nWeaponID = 0;
    int32_t nLevel = 0;
    KVector<int32_t> vecnTalentID;  // twelve
    KVector<int32_t> vecnValue;     // twelve
    int32_t nMaterialItemID = 0;
    int32_t nExtra = 0;
};

// One line of GrowWeapon_Turn.KDat: the glow by growth stage.
struct SGrowWeaponTurn {
    int32_t nWeaponID = 0;
    int32_t nGlowKind = 0;  // 1-5
    int32_t arrnThreshold[4] = {};
    KBasicString arrstrEmitter[4];
    float arrfVector1[3] = {};
    float arrfVector2[3] = {};
    int32_t nLowestLevel = 0;  // the glow shows from this own level on
};

// One line of GrowWeapon_Attr.KDat.
struct SGrowWeaponAttr {
    int32_t nWeaponID = 0;
    int32_t nLevel = 0;
    int32_t arrnValue[3] = {};
    KVector<std::pair<int32_t, int32_t>> vecAttr;  // (STR 11 ... SPR 15, value)
    int32_t nExtra = 0;
};

// One line of GrowWeapon_Upgrade.KDat: a family, the first id its base.
struct SGrowWeaponUpgrade {
    int32_t arrnItemID[3] = {};
};

// One line of GrowWeapon_UpRef.KDat.
struct SGrowWeaponUpRef {
    int32_t nWeaponID = 0;
    int32_t arrnStarValue[9] = {};
    int32_t arrnStarLow[9] = {};
    int32_t arrnStarHigh[9] = {};
    int32_t arrnStarValue2[9] = {};
    int32_t arrnStarValue3[9] = {};
    int32_t arrnExtra[2] = {};
    const SGrowWeaponUpgrade* pFamily = nullptr;
    const SGrowWeaponGrow* pGrow = nullptr;
};

// One line of GrowWeapon_LevBonus.KDat.
struct SGrowWeaponLevBonus {
    int32_t arrnValue[25] = {};
};

class CGrowWeaponManager : public CManagerBase, public KSingleton<CGrowWeaponManager> {
    friend class KSingleton<CGrowWeaponManager>;

public:
    static constexpr uint32_t kGrowWeaponFlag = 0x2000000;

    ~CGrowWeaponManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The base id of a weapon: the first id of the first family row holding
    // it; the id itself when no row does.
    int32_t GetGrowWeaponBaseID(int32_t itemId) const;
    // The upgrade row of (base id) x 1000 + level: 0 and the row, or -1 and null.
    int32_t GetUpgrateInfo(const SGrowWeaponGrow*& out, int32_t itemId, int32_t level) const;
    // The glow of a growing weapon in its present state: 0 with the glow row
    // (and for glow kind 5 the emitter of the stage reached), else -1.
    int32_t GetUpgrateInfo(const CCompItemData* item, const SGrowWeaponTurn*& out, KBasicString& name) const;
    // The first value of the family holding the row, or the given value.
    int32_t GetUpgradeListValue(const SGrowWeaponUpgrade* row, int32_t fallback) const;
    // Whether the talent table holds the talent.
    static bool IsKnownTalent(int32_t talentId);

    int32_t FamilyCount() const { return m_vecUpgrade.Count(); }
    int32_t StarRowCount() const { return m_vecUpRef.Count(); }
    int32_t LevBonusCount() const { return m_vecLevBonus.Count(); }
    int32_t AttrCount() const { return int32_t(m_Attr.Count()); }
    int32_t GrowCount() const { return int32_t(m_Grow.Count()); }
    int32_t TurnCount() const { return int32_t(m_Turn.Count()); }

    int InitGrowWeapon_Attr();
    int InitGrowWeapon_Grow();
    int InitGrowWeapon_Turn();
    int InitGrowWeapon_Upgrade();
    int InitGrowWeapon_UpRef();
    int InitGrowWeapon_LevBonus();

private:
    CGrowWeaponManager() = default;
    void ClearTables();

    mutable KHashMap<int64_t, SGrowWeaponGrow*> m_Grow;
    mutable KHashMap<int32_t, SGrowWeaponTurn*> m_Turn;
    mutable KHashMap<int64_t, SGrowWeaponAttr*> m_Attr;
    KVector<SGrowWeaponUpgrade*> m_vecUpgrade;
    KVector<SGrowWeaponUpRef*> m_vecUpRef;
    KVector<SGrowWeaponLevBonus*> m_vecLevBonus;
};
