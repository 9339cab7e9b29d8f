#pragma once
// KEquipDamageIconSet: the column of nine equipment icons beside the
// minimap (a child of KOrvanMapDlg) that warns of worn equipment whose
// durability is low (damaged: at most a twentieth of its maximum, rounded
// up, but not 0) or gone (destroyed: 0). Its painter holds 18 pictures:
// slot i (0-8) the destroyed picture of icon i, 9 + i its damaged one.
#include <cstdint>

#include "ui/KWindowBase.h"

class KEquipDamageIconSet : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KEquipDamageIconSet)
public:
    static constexpr int32_t kIconCount = 9;
    static constexpr int32_t kIconSize = 24;
    // The icons in order: sword, cloth, pants, gloves, shoes, shield,
    // production tool, necklace, ring.
    static constexpr const char* kPictureElements[18] = {
        "SwordDamageIcon",      "SwordDestroyIcon",      "ClothDamageIcon",    "ClothDestroyIcon",
        "PantDamageIcon",       "PantDestroyIcon",       "GolveDamageIcon",    "GolveDestroyIcon",
        "ShoesDamageIcon",      "ShoesDestroyIcon",      "ShieldDamageIcon",   "ShieldDestroyIcon",
        "ProductionDamageIcon", "ProductionDestroyIcon", "NecklaceDamageIcon", "NecklaceDestroyIcon",
        "RingDamageIcon",       "RingDestroyIcon"};

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    // Recomputes the nine states from the worn equipment (slots 0-16): 1
    // when some worn item gave an icon a state.
    int IsUpdateEquipDamageIcon();
    // Stores the damage kind (1 destroyed, 2 damaged) as the state of the
    // icon the slot feeds: 0 for slots 0-2 (nothing stored), else 1 (slots
    // 12, 13 and past 16 feed no icon).
    int SetEquipIconState(int32_t slot, int32_t kind);
    // The icon an equipment slot feeds, or -1.
    static int32_t IconOfSlot(int32_t slot);
    // The painter slot drawn for an icon in a state (negative: none).
    static int32_t PictureSlot(int32_t icon, int32_t state) { return 9 * state + icon - 9; }

    int32_t m_nIconState[kIconCount] = {};
};
