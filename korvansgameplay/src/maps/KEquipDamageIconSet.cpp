/*
 * Draws a column of nine equipment icons whose pictures depend on the state of the matching
 * equipment slots. The layout XML fills the picture slots once; IsUpdateEquipDamageIcon then polls
 * the slots through a map window hook and stores each result in m_nIconState. RenderWindow reads
 * that array and picks a picture per icon.
 */
#include "maps/KEquipDamageIconSet.h"

#include <tinyxml.h>

#include "base/MapWindowHooks.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KEquipDamageIconSet, KWindowBase, 0)

void KEquipDamageIconSet::class_PropertiesSetup() {}

int KEquipDamageIconSet::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int rc = KWindowBase::XMLSetProperties(element);
    if (!element) return rc;
    for (int32_t k = 0; k < 18; ++k) {
        const TiXmlElement* child = element->FirstChildElement(kPictureElements[k]);
        if (!child) continue;  // the slot stays as it was
        // Elements come damaged, destroyed for each icon; damaged is slot
        // 9 + icon, destroyed the icon.
        const int32_t icon = k / 2;
        // The nine icons have two pictures each, hence 18 elements. k = 4 gives icon 2 and slot
        // 11, k = 5 gives icon 2 and slot 2.
        XMLSetCutPicProperties(this, k % 2 == 0 ? 9 + icon : icon, child);
    }
    return rc;
    K_GUARD_END(u"KEquipDamageIconSet::XMLSetProperties")
}

// Maps an equipment slot to its row in the column. Slots 11, 14, 15 and 16 share row 8; -1 means
// that the slot has no icon and must not be used as an index.
int32_t KEquipDamageIconSet::IconOfSlot(int32_t slot) {
    K_GUARD_BEGIN
    switch (slot) {
    case 6: return 0;
    case 4: return 1;
    case 7: return 2;
    case 9: return 3;
    case 10: return 4;
    case 8: return 5;
    case 5: return 6;
    case 3: return 7;
    case 11:
    case 14:
    case 15:
    case 16: return 8;
    default: return -1;
    }
    K_GUARD_END(u"KEquipDamageIconSet::IconOfSlot")
}

int KEquipDamageIconSet::SetEquipIconState(int32_t slot, int32_t kind) {
    K_GUARD_BEGIN
    if (slot >= 0 && slot <= 2) return 0;
    const int32_t icon = IconOfSlot(slot);
    if (icon >= 0) m_nIconState[icon] = kind;
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KEquipDamageIconSet::SetEquipIconState")
}

// States are cleared first because the loop writes just kinds 1 and 2; without that, a repaired
// item would keep its old icon.
int KEquipDamageIconSet::IsUpdateEquipDamageIcon() {
    K_GUARD_BEGIN
    for (int32_t& state : m_nIconState) state = 0;
    int result = 0;
    for (int32_t slot = 0; slot <= 16; ++slot) {
        const int32_t kind = SMapWindowHooks::EquipDamageKind(slot);
        if ((kind == 1 || kind == 2) && SetEquipIconState(slot, kind)) result = 1;
    }
    return result;
    K_GUARD_END(u"KEquipDamageIconSet::IsUpdateEquipDamageIcon")
}

void KEquipDamageIconSet::RenderWindow(const KPoint& origin, int32_t /*mode*/) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pSpellTile) return;
    const KColor white(GetAlphaLevel(0), 255, 255, 255);
    for (int32_t i = 0; i < kIconCount; ++i) {
        // A negative slot means nothing to draw. The row is still counted, so the other icons keep
        // their places.
        const int32_t slot = PictureSlot(i, m_nIconState[i]);
        if (slot < 0 || slot >= m_pSpellTile->Count()) continue;
        // The minimap sets x as a screen x; y follows the minimap's origin.
        m_pSpellTile->DrawSpellTile(slot, float(m_nX), float(m_nY + origin.y + kIconSize * i), float(kIconSize),
                                    float(kIconSize), 1.0f, 1.0f, 0, white, 0, 0, 1);
    }
    K_GUARD_END(u"KEquipDamageIconSet::RenderWindow")
}
