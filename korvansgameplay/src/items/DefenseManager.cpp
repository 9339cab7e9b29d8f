/*
 * Turns rows of a table into weapon attribute records: GetParserToken reads an item id, a size and
 * a position from the text columns, and Destroy empties the records.
 */
#include "items/DefenseManager.h"

#include "core/KException.h"
#include "items/ItemTableSupport.h"

REGISTER_KSINGLETON(CDefenseManager);

CDefenseManager::CDefenseManager() : CEffectTableBase({kTablePath, 9, false}) {}

void CDefenseManager::Destroy() {
    K_GUARD_BEGIN
    m_arrpWeaponAttr.clear();
    // Comes last, as members must not be used after it.
    DeleteSelf();
    K_GUARD_END(u"CDefenseManager::Destroy")
}

int32_t CDefenseManager::GetParserToken(SWEAPONATTR& attr, const KBasicString* cols) {
    K_GUARD_BEGIN
    attr.unItemID = uint32_t(ItemTable::Int(cols[0]));
    attr.vEnchantSize = {ItemTable::Float(cols[3]), ItemTable::Float(cols[4]), ItemTable::Float(cols[5])};
    attr.vEnchantPos = {ItemTable::Float(cols[6]), ItemTable::Float(cols[7]), ItemTable::Float(cols[8])};
    FixEnchantSize(attr);
    return 0;
    K_GUARD_END(u"CDefenseManager::GetParserToken")
}
