#pragma once
// CCharacterMotionManager: the animation names of motions per character type,
// once for the type and once more per weapon group, from
// "..\RiriData\ClientSide1\CharacterMotion.KDat".
//
// A row's key is type * 10000 + group * 100 + motion; group 0 is the type's
// common motions, group g >= 1 weapon group g - 1 (motions 0 to 39 and 40
// and above in two lists). Keys rise strictly (an out-of-order key is a
// fatal error); skipped indexes hold placeholders (key 0, empty names).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct SCHARACTER_MOTION {
    int32_t nMotionKey = 0;
    KBasicString strAnimName;    // upper case
    KBasicString strSecondName;  // upper case
    uint8_t bFlag1 = 0;
    uint8_t bFlag2 = 0;
};

struct SCHARACTER_MOTIONTYPE_ATTR {
    virtual ~SCHARACTER_MOTIONTYPE_ATTR() noexcept(false);
    KVector<SCHARACTER_MOTION*> vecMotion;      // motions 0 to 39
    KVector<SCHARACTER_MOTION*> vecMotionHigh;  // motions 40 and above, index motion - 40
};

struct SCHARACTERTYPE_MOTION_ATTR {
    virtual ~SCHARACTERTYPE_MOTION_ATTR() noexcept(false);
    // Below 40 the common motion; from 40 on motion - 40 of the weapon
    // group's motions 0 to 39. Null for a group or index the table lacks.
    SCHARACTER_MOTION* GetMotionAttr(int32_t motion, int32_t weaponGroup);
    KVector<SCHARACTER_MOTION*> vecCommon;
    KVector<SCHARACTER_MOTIONTYPE_ATTR*> vecWeaponGroup;
};

class CCharacterMotionManager : public CManagerBase, public KSingleton<CCharacterMotionManager> {
    friend class KSingleton<CCharacterMotionManager>;

public:
    static constexpr const char16_t* kPath = u"..\\RiriData\\ClientSide1\\CharacterMotion.KDat";
    static constexpr int kColumns = 7;

    ~CCharacterMotionManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The motion table of a character type, or null.
    SCHARACTERTYPE_MOTION_ATTR* GetCharacterTypeMotion(int32_t type);
    int32_t TypeCount() const { return m_vecType.Count(); }

private:
    CCharacterMotionManager() = default;
    void Clear();
    KVector<SCHARACTERTYPE_MOTION_ATTR*> m_vecType;
};
