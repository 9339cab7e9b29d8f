// CWeaponManager and CDefenseManager: the effect tables of equipment.
#include "items/WeaponManager.h"

#include "character/BoneNameListManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "items/DefenseManager.h"
#include "items/ItemManager.h"
#include "items/ItemTableSupport.h"

REGISTER_KSINGLETON(CWeaponManager);

namespace {

constexpr int32_t kEffectLineUnits = 1024;  // 2,048-byte line buffer
// Both ends are inclusive. In the weapon table these ids are accepted before the item lookup, so
// they need no item record; the same ids in the defense table get no such exemption.
constexpr uint32_t kBareHandFirst = 62000;
constexpr uint32_t kBareHandLast = 63000;

}  // namespace

// Returns 0 with out pointing at the table's own entry, or -1 with out null when the id is past
// the table or its slot is empty. The table keeps ownership, so the pointer must not be used after
// Destroy or a new LoadTable, which both clear the entries.
int32_t CEffectTableBase::GetWeaponEffectData(uint32_t itemId, const SWEAPONATTR*& out) const {
    K_GUARD_BEGIN
    out = itemId < kSlots ? m_arrpWeaponAttr.Get(itemId) : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CEffectTableBase::GetWeaponEffectData")
}

int32_t CEffectTableBase::CheckWeaponEffectsData(const SWEAPONATTR* attr) const {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    const bool weapon = m_Form.weapon;
    if (!attr) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        weapon ? u"CWeaponManager::CheckWeaponEffectsData() pWeaponAttr=NULL)\n"
                               : u"CDefenseManager::CheckWeaponEffectsData() pDefenseAttr=NULL)\n");
        return -1;
    }
    const uint32_t id = attr->unItemID;
    // An id of 0 is accepted without an item record, so a row for slot 0 does not fail the load.
    if (id == 0) return 0;
    // LoadTable indexes the table with the id straight after this check, so this bound is what
    // keeps that access inside the kSlots entries.
    if (id >= kSlots) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        weapon ? u"CWeaponManager::CheckWeaponEffectsData() unItemID=%d)\n"
                               : u"CDefenseManager::CheckWeaponEffectsData() unItemID=%d)\n",
                        int32_t(id));
        return -1;
    }
    if (weapon && id >= kBareHandFirst && id <= kBareHandLast) return 0;
    const SITEMATTR* item = nullptr;
    // Without the item manager, ids that reach this point fail, so the item table has to be loaded
    // before the effect tables.
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, item) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        weapon ? u"CWeaponManager::CheckWeaponEffectsData() Project setting Error!! ItemID NotFound, "
                                 u"ItemID=%d)\n"
                               : u"CDefenseManager::CheckWeaponEffectsData() Project setting Error!! ItemID NotFound, "
                                 u"ItemID=%d)\n",
                        int32_t(id));
        return -1;
    }
    return 0;
    K_GUARD_END(u"CEffectTableBase::CheckWeaponEffectsData")
}

// Replaces a size of exactly 0 by 0.01, each axis on its own: (0, 2, 0) becomes (0.01, 2, 0.01),
// with one log line for each replaced axis. The row itself stays valid.
void CEffectTableBase::FixEnchantSize(SWEAPONATTR& attr) const {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    const bool weapon = m_Form.weapon;
    if (attr.vEnchantSize.x == 0.0f) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        weapon ? u"CWeaponManager::GetParserToken() WeaponEffects.KDat vEnchantSize.m_fx=0\n"
                               : u"CDefenseManager::GetParserToken() DefenseEffects.KDat vEnchantSize.m_fx=0\n");
        attr.vEnchantSize.x = 0.01f;
    }
    if (attr.vEnchantSize.y == 0.0f) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        weapon ? u"CWeaponManager::GetParserToken() WeaponEffects.KDat vEnchantSize.m_fy=0\n"
                               : u"CDefenseManager::GetParserToken() DefenseEffects.KDat vEnchantSize.m_fy=0\n");
        attr.vEnchantSize.y = 0.01f;
    }
    if (attr.vEnchantSize.z == 0.0f) {
        log->LogMessage(LOG_ERROR, kLogCategory,
                        weapon ? u"CWeaponManager::GetParserToken() WeaponEffects.KDat vEnchantSize.m_fz=0\n"
                               : u"CDefenseManager::GetParserToken() DefenseEffects.KDat vEnchantSize.m_fz=0\n");
        attr.vEnchantSize.z = 0.01f;
    }
    K_GUARD_END(u"CEffectTableBase::FixEnchantSize")
}

int CEffectTableBase::LoadTable() {
    K_GUARD_BEGIN
    m_arrpWeaponAttr.clear();
    m_arrpWeaponAttr.resize(kSlots);
    CLogManager* log = CLogManager::Instance();
    const bool weapon = m_Form.weapon;
    CU16TableReader table(kEffectLineUnits);
    if (table.Open(m_Form.path) != 0) return -1;
    // The array has to hold as many columns as m_Form.columns asks for; the weapon table uses all
    // 26.
    KBasicString cols[26];
    // Starts below 0 so that a first row with id 0 still counts as ascending.
    int64_t previous = -1;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, m_Form.columns);
        if (count != m_Form.columns) {
            log->LogMessage(LOG_ERROR, kLogCategory,
                            weapon ? u"CWeaponManager::Init() nTokenCount=%d, MAX=%d!!!\n"
                                   : u"CDefenseManager::Init() nTokenCount=%d, MAX=%d!!!\n",
                            count, m_Form.columns);
            return -1;
        }
        auto attr = std::make_unique<SWEAPONATTR>();
        if (ParseRow(*attr, cols) != 0 || CheckWeaponEffectsData(attr.get()) != 0) return -1;
        const uint32_t id = attr->unItemID;  // below 0x40000: CheckWeaponEffectsData
        // Ids must rise strictly, which also catches duplicates: after rows 5 and 9, a second 9 or
        // a 7 is logged and raises the fatal assert.
        if (int64_t(id) <= previous) {
            log->LogMessage(LOG_DEBUG, kLogCategory,
                            weapon ? u"CWeaponManager::Init() error unItemID=%d\n"
                                   : u"CDefenseManager::Init() error unItemID=%d\n",
                            int32_t(id));
            K_FATAL_ASSERT(weapon ? u"src\\WeaponManager" : u"src\\DefenseManager", weapon ? 82 : 84,
                           u"Fatal error!!");
        }
        m_arrpWeaponAttr[id] = std::move(attr);
        previous = id;
    }
    // An over-long line (logged by the reader with its file and line) fails
    // the load: a cut table is never taken for the whole one.
    return rc == 1 ? 0 : -1;
    K_GUARD_END(m_Form.weapon ? u"CWeaponManager::Init" : u"CDefenseManager::Init")
}

// --- CWeaponManager ---------------------------------------------------------------------------------------------

CWeaponManager::CWeaponManager() : CEffectTableBase({kTablePath, 26, true}) {}

// DeleteSelf comes last, since no member may be touched after it.
void CWeaponManager::Destroy() {
    K_GUARD_BEGIN
    m_arrpWeaponAttr.clear();
    DeleteSelf();
    K_GUARD_END(u"CWeaponManager::Destroy")
}

// Fills one record from a split row and returns 0. Columns 1, 2, 18 and 25 are not read. The
// caller must have checked the column count, because the indices are used unchecked up to 24.
int32_t CWeaponManager::GetParserToken(SWEAPONATTR& attr, const KBasicString* cols) {
    K_GUARD_BEGIN
    attr.unItemID = uint32_t(ItemTable::Int(cols[0]));
    attr.fRemainImage1 = ItemTable::Float(cols[3]);
    attr.fRemainImage2 = ItemTable::Float(cols[4]);
    attr.fRemainImage3 = ItemTable::Float(cols[5]);
    attr.fRemainImage4 = ItemTable::Float(cols[6]);
    attr.byRemainImage = uint8_t(ItemTable::Int(cols[7]));
    attr.fRemainImage5 = ItemTable::Float(cols[8]);
    attr.oRemainColor[1] = uint8_t(ItemTable::Int(cols[9]));
    attr.oRemainColor[2] = uint8_t(ItemTable::Int(cols[10]));
    attr.oRemainColor[3] = uint8_t(ItemTable::Int(cols[11]));
    attr.strRemainMaterial = cols[12];
    attr.strHitEmitter1 = cols[13];
    attr.strHitEmitter2 = cols[14];
    attr.byBoneID = uint8_t(ItemTable::Int(cols[15]));
    // A set high bit means no bone: values 128 to 255, and thus also a -1 cut to a byte, give an
    // empty bone name instead of a lookup.
    if (attr.byBoneID & 0x80)
        attr.strBoneName.Empty();
    else
        CBoneNameListManager::Instance()->GetBoneName(attr.byBoneID, attr.strBoneName);
    // Stores a tenth of the column with the remainder dropped: 1505 becomes 150.
    attr.wAtkRange = uint16_t(uint16_t(ItemTable::Int(cols[16])) / 10);
    attr.byAtkSpeed = uint8_t(ItemTable::Int(cols[17]));
    attr.vEnchantSize = {ItemTable::Float(cols[19]), ItemTable::Float(cols[20]), ItemTable::Float(cols[21])};
    attr.vEnchantPos = {ItemTable::Float(cols[22]), ItemTable::Float(cols[23]), ItemTable::Float(cols[24])};
    const SITEMATTR* item = nullptr;
    // The item's class lowers the attack speed: a column value of 50 becomes 40 for classes 0, 12
    // and 13, and 30 for 3, 4 and 5. Other classes, and ids without an item record, keep the value
    // of the column.
    if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(attr.unItemID, item) == 0) {
        const uint16_t c = item->wClassify;
        if (c == 0 || c == 12 || c == 13) attr.byAtkSpeed = uint8_t(attr.byAtkSpeed - 10);
        if (c == 3 || c == 4 || c == 5) attr.byAtkSpeed = uint8_t(attr.byAtkSpeed - 20);
    }
    // Has to follow the filling of vEnchantSize above, as it corrects the parsed values.
    FixEnchantSize(attr);
    return 0;
    K_GUARD_END(u"CWeaponManager::GetParserToken")
}
