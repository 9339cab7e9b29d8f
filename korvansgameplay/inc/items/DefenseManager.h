#pragma once
// CDefenseManager: the enchant emitter of armour by item id
// ("..\RiriData\ClientSide1\DefenseEffects.KDat"); see WeaponManager.h.
#include <cstdint>

#include "items/WeaponManager.h"

class CDefenseManager : public CEffectTableBase, public KSingleton<CDefenseManager> {
    friend class KSingleton<CDefenseManager>;

public:
    static constexpr const char16_t* kTablePath = u"..\\RiriData\\ClientSide1\\DefenseEffects.KDat";

    int Init() override { return LoadTable(); }
    void Destroy() override;
    // Fills the id and the enchant vectors from the row's 9 columns. 0.
    int32_t GetParserToken(SWEAPONATTR& attr, const KBasicString* cols);

private:
    CDefenseManager();
    int32_t ParseRow(SWEAPONATTR& attr, const KBasicString* cols) override { return GetParserToken(attr, cols); }
};
