#pragma once
// CWeaponManager and CDefenseManager: the effect records of equipment by
// item id, from "..\RiriData\Common1\WeaponEffects.KDat" (26 columns: the
// after-image of the swings, hit effects, the bone they hang on, attack
// range and speed, the enchant emitter) and
// "..\RiriData\ClientSide1\DefenseEffects.KDat" (9 columns: the enchant
// emitter of armour). Weapon ids 62000-63000 need no item row: 62000 + the
// character-type byte are the bare hands of that character type, 63000 those
// of NPCs and pets. Rows must rise; a line longer than the 1,023-character
// buffer fails the load with its file and line. Both need the item table
// loaded first. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "items/ItemIdTable.h"

// One effect record (the defence table fills the id and the enchant vectors).
struct SWEAPONATTR {
    uint32_t unItemID = 0;
    float fRemainImage1 = 0.0f;
    float fRemainImage2 = 0.0f;
    float fRemainImage3 = 0.0f;
    float fRemainImage4 = 0.0f;
    uint8_t byRemainImage = 0;
    float fRemainImage5 = 0.0f;
    uint8_t oRemainColor[4] = {255, 0, 0, 0};  // 255, then columns 9, 10, 11
    KBasicString strRemainMaterial;
    KBasicString strHitEmitter1;
    KBasicString strHitEmitter2;
    KBasicString strBoneName;  // empty when byBoneID has bit 0x80
    uint8_t byBoneID = 0;
    uint16_t wAtkRange = 0;
    uint8_t byAtkSpeed = 12;  // hundredths of a second
    KVector3 vEnchantSize;
    KVector3 vEnchantPos;

    // The colour handed on as one 32-bit value (bytes in memory order).
    uint32_t GetRemainColor() const {
        return uint32_t(oRemainColor[0]) | uint32_t(oRemainColor[1]) << 8 | uint32_t(oRemainColor[2]) << 16 |
               uint32_t(oRemainColor[3]) << 24;
    }
};

// The loading and look-up the two managers share.
class CEffectTableBase : public CManagerBase {
public:
    static constexpr uint32_t kSlots = 0x40000;

    // 0 and the record of an id below 0x40000, else -1 and null.
    int32_t GetWeaponEffectData(uint32_t itemId, const SWEAPONATTR*& out) const;
    // Validates one record; 0 or -1 (logged).
    int32_t CheckWeaponEffectsData(const SWEAPONATTR* attr) const;
    void Tick(double, int32_t) override {}

    KItemIdTable<SWEAPONATTR> m_arrpWeaponAttr;

protected:
    struct STableForm {
        const char16_t* path;
        int32_t columns;
        bool weapon;  // the weapon table (its lines, bare hands 62000-63000); else the defence table
    };
    explicit CEffectTableBase(const STableForm& form) : m_Form(form) {}
    int LoadTable();
    virtual int32_t ParseRow(SWEAPONATTR& attr, const KBasicString* cols) = 0;
    // Each zero component becomes 0.01 after its log line.
    void FixEnchantSize(SWEAPONATTR& attr) const;

    STableForm m_Form;
};

class CWeaponManager : public CEffectTableBase, public KSingleton<CWeaponManager> {
    friend class KSingleton<CWeaponManager>;

public:
    static constexpr const char16_t* kTablePath = u"..\\RiriData\\Common1\\WeaponEffects.KDat";

    // Clears the table and loads the file: 0, or -1 (a missing file logs nothing).
    int Init() override { return LoadTable(); }
    void Destroy() override;
    // Fills one record from the row's 26 columns. 0.
    int32_t GetParserToken(SWEAPONATTR& attr, const KBasicString* cols);

private:
    CWeaponManager();
    int32_t ParseRow(SWEAPONATTR& attr, const KBasicString* cols) override { return GetParserToken(attr, cols); }
};
