#include "items/DefenseManager.h"

#include "core/KException.h"
#include "items/ItemTableSupport.h"

REGISTER_KSINGLETON(CDefenseManager);

CDefenseManager::CDefenseManager() : CEffectTableBase({kTablePath, 9, false}) {}

void CDefenseManager::Destroy() {
    m_arrpWeaponAttr.clear();
    DeleteSelf();
}

int32_t CDefenseManager::GetParserToken(SWEAPONATTR& attr, const KBasicString* cols) {
    attr.unItemID = uint32_t(ItemTable::Int(cols[0]));
    attr.vEnchantSize = {ItemTable::Float(cols[3]), ItemTable::Float(cols[4]), ItemTable::Float(cols[5])};
    attr.vEnchantPos = {ItemTable::Float(cols[6]), ItemTable::Float(cols[7]), ItemTable::Float(cols[8])};
    FixEnchantSize(attr);
    return 0;
}
