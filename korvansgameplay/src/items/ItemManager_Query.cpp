// CItemManager: look-ups by id, class and region names, equipment
// positions, flag tests, limits and display queries.
#include <cmath>

#include "core/KException.h"
#include "core/KMissingNames.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemTableSupport.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"

namespace {

// Looks up a slot in a plain vector. The size test comes on top of the key range, so a table
// shorter than its limit gives a miss instead of a read past the end. A slot that exists but holds
// no row is also a miss. On a miss the output is set to null and the answer is -1.
template <class T>
int32_t LookUp(const std::vector<std::unique_ptr<T>>& table, uint32_t key, uint32_t low, uint32_t high,
               const T*& out) {
    out = key >= low && key <= high && key < table.size() ? table[key].get() : nullptr;
    return out ? 0 : -1;
}

// The same contract for id tables: 0 with a row, or -1 with the output nulled. Here only the key
// range is tested, and the rest is left to the table's own Get.
template <class T>
int32_t LookUp(const KItemIdTable<T>& table, uint32_t key, uint32_t low, uint32_t high, const T*& out) {
    out = key >= low && key <= high ? table.Get(key) : nullptr;
    return out ? 0 : -1;
}

}  // namespace

// --- look-ups ---------------------------------------------------------------------------------------------------

int32_t CItemManager::GetItemMultiLangData(uint32_t itemId, const SITEMMULTILANGDATA*& out) const {
    K_GUARD_BEGIN
    return LookUp(m_arrpItemMultiLangData, itemId, 1, kItemIdSlots - 1, out);
    K_GUARD_END(u"CItemManager::GetItemMultiLangData")
}

// The lower bound of 1 makes item id 0 a miss. GetMaxDamage and the durability queries depend on
// the return code, so they read the output only after a 0.
int32_t CItemManager::GetEquipmentData(uint32_t itemId, const SEQUIPMENTATTR*& out) const {
    K_GUARD_BEGIN
    return LookUp(m_arrpEquipmentAttr, itemId, 1, kItemIdSlots - 1, out);
    K_GUARD_END(u"CItemManager::GetEquipmentData")
}

// The upper bound is the fixed 0xFFFE, not the slot count used by the neighbouring look-ups, so id
// 0xFFFF misses whatever the table holds.
int32_t CItemManager::GetMountStoneData(uint32_t itemId, const SMOUNTSTONEDATA*& out) const {
    K_GUARD_BEGIN
    return LookUp(m_arrpMountStoneData, itemId, 1, 0xFFFE, out);
    K_GUARD_END(u"CItemManager::GetMountStoneData")
}

int32_t CItemManager::GetEquipmentSetData(uint16_t setId, const SEQUIPMENTSETATTR*& out) const {
    K_GUARD_BEGIN
    return LookUp(m_arrpEquipmentSetAttr, setId, 1, kEquipmentSetSlots - 1, out);
    K_GUARD_END(u"CItemManager::GetEquipmentSetData")
}

int32_t CItemManager::GetItemInfoData(uint32_t itemId, const SITEMINFO*& out) const {
    K_GUARD_BEGIN
    return LookUp(m_arrpItemInfo, itemId, 1, kItemIdSlots - 1, out);
    K_GUARD_END(u"CItemManager::GetItemInfoData")
}

// Unlike the look-ups above, this takes serial 0 and has no return code. Null covers both a serial
// past the end and an empty slot. The row still belongs to the table.
const SEXCHANGEITEMATTR* CItemManager::GetExchangeItemData(uint32_t serialId) const {
    K_GUARD_BEGIN
    return serialId < m_arrpExchangeItemAttr.size() ? m_arrpExchangeItemAttr[serialId].get() : nullptr;
    K_GUARD_END(u"CItemManager::GetExchangeItemData")
}

// A number outside the range answers 0, so a caller cannot tell it from an entry that holds 0.
int32_t CItemManager::GetIdentifyTheAttribute(int32_t number) const {
    K_GUARD_BEGIN
    return number >= 0 && number < kAdditiveAttributeCount ? m_arrnIdentifyTheAttribute[size_t(number)] : 0;
    K_GUARD_END(u"CItemManager::GetIdentifyTheAttribute")
}

// --- names ------------------------------------------------------------------------------------------------------------

// The names are filled through the string manager's own answer: an id
// without text leaves the entry as the string manager returns it (the
// edition's error text, or the entry unchanged: a class keeps the general
// item name 15608), so a class whose own string is missing still has a name
// to show instead of stopping the game when a tip asks for it. The ids are
// tried with their fallback in place, so a missing one is no missing name
// of the tree.
void CItemManager::InitItemClassTable() {
    K_GUARD_BEGIN
    KMissingNameProbe probe;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString fallback;
    // The fallback text must be fetched before any class is set, because the following loop writes
    // it over the whole table. Run later, that loop would wipe the names already filled in.
    strings->GetStringInfoData(15608, fallback);
    for (auto& name : m_arrstrItemClassName) name = fallback;
    // Passes the table entry itself as the output, which is how the fallback already in place
    // survives an id without text.
    auto set = [this, strings](int32_t c, int32_t id) {
        strings->GetStringInfoData(uint32_t(id), m_arrstrItemClassName[size_t(c)]);
    };
    for (int32_t c = 0; c <= 14; ++c) set(c, 19500 + c);
    // The string ids mostly follow the classes at a fixed offset: class 115 takes 19550 + 15 =
    // 19565. Class 116 breaks the run and takes 19567, so it is set on its own.
    for (int32_t c = 100; c <= 115; ++c) set(c, 19550 + (c - 100));
    set(116, 19567);
    // Classes 200-218 take 19600-19618. Classes 225 and 226 then continue with 19619 and 19620, so
    // the gap in the class numbers has no counterpart in the string ids.
    for (int32_t c = 200; c <= 218; ++c) set(c, 19600 + (c - 200));
    set(225, 19619);
    set(226, 19620);
    set(300, 19650);
    set(400, 19700);
    set(401, 19701);
    for (int32_t c = 500; c <= 513; ++c) set(c, 19750 + (c - 500));
    // The offset changes at class 514: 513 takes 19763, but 514 takes 19767. Extending the loop
    // before this one past 513 would give the later classes the wrong strings.
    for (int32_t c = 514; c <= 524; ++c) set(c, 19767 + (c - 514));
    set(527, 19767 + (527 - 514));
    set(525, 19767 + (525 - 514));
    set(526, 19767 + (526 - 514));
    // One name for each hundred of classes, found again by class / 100 in GetItemMainClassName.
    // These entries get no fallback first.
    for (int32_t m = 0; m < kMainClassCount; ++m)
        strings->GetStringInfoData(uint32_t(19470 + m), m_arrstrItemMainClassName[size_t(m)]);
    K_GUARD_END(u"CItemManager::InitItemClassTable")
}

void CItemManager::InitRegionName() {
    K_GUARD_BEGIN
    KMissingNameProbe probe;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    // The region number is the offset from string 19400, so region 3 takes 19403.
    for (int32_t r = 0; r < kRegionNameCount; ++r)
        strings->GetStringInfoData(uint32_t(19400 + r), m_arrstrRegionName[size_t(r)]);
    K_GUARD_END(u"CItemManager::InitRegionName")
}

// Returns a reference into the table that InitItemClassTable fills, so that must have run first.
// Both an out-of-range class and an empty name are logged and then raise the fatal assert.
const KBasicString& CItemManager::GetItemClassName(int32_t itemClass) const {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    if (itemClass < 0 || itemClass > 605) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"GetItemClassName() eClass = %d Over Range!!\n", itemClass);
        K_FATAL_ASSERT(ItemTable::kSource, 6031, u"ERROR");
    }
    const KBasicString& name = m_arrstrItemClassName[size_t(itemClass)];
    if (name.IsEmpty()) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"GetItemClassName() eClass = %d DOESN'T Exist!!\n", itemClass);
        K_FATAL_ASSERT(ItemTable::kSource, 6038, u"ERROR");
    }
    return name;
    K_GUARD_END(u"CItemManager::GetItemClassName")
}

// Takes a full item class, not a main class number, and fails in the same two ways as
// GetItemClassName.
const KBasicString& CItemManager::GetItemMainClassName(int32_t itemClass) const {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    if (itemClass < 0 || itemClass > 605) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"GetItemMainClassName() eClass = %d Over Range!!\n", itemClass);
        K_FATAL_ASSERT(ItemTable::kSource, 6054, u"ERROR");
    }
    // Integer division picks the group: class 513 gives entry 5, and the highest accepted class,
    // 605, gives entry 6.
    const KBasicString& name = m_arrstrItemMainClassName[size_t(itemClass / 100)];
    if (name.IsEmpty()) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"GetItemMainClassName() eClass = %d DOESN'T Exist!!\n", itemClass);
        K_FATAL_ASSERT(ItemTable::kSource, 6061, u"ERROR");
    }
    return name;
    K_GUARD_END(u"CItemManager::GetItemMainClassName")
}

// More lenient than the class names: a region out of range writes a debug line and gets the name
// of region 0, so callers always receive a usable reference.
const KBasicString& CItemManager::GetRegionName(int32_t region) const {
    K_GUARD_BEGIN
    if (region >= 0 && region < kRegionNameCount) return m_arrstrRegionName[size_t(region)];
    ItemDebugLine(u"Debug: GetRegionName() eRegion");
    return m_arrstrRegionName[0];
    K_GUARD_END(u"CItemManager::GetRegionName")
}

// --- classes and positions ----------------------------------------------------------------------------------------------

int32_t CItemManager::IsEitherHandWeaponClass(int32_t c) { return c == 0 || c == 6 ? 1 : 0; }

// Leaves the classes 3, 4, 5, 7, 9, 10, 12 and 13. Class 6 is excluded because
// IsEitherHandWeaponClass answers for it.
int32_t CItemManager::IsMainHandWeaponClass(int32_t c) {
    return c >= 3 && c <= 13 && c != 6 && c != 8 && c != 11 ? 1 : 0;
}

// Classes 0-15 share kind 1 and 109-113 map to 2-6 in order. Everything else, negative classes
// included, gets 7, so the function has no error answer.
int32_t CItemManager::GetMountStoneEquipKind(int32_t c) {
    if (c >= 0 && c <= 15) return 1;
    switch (c) {
        case 109: return 2;
        case 110: return 3;
        case 111: return 4;
        case 112: return 5;
        case 113: return 6;
        default: return 7;
    }
}

// Maps an item class to its equipment position. Several classes may share one: 100, 103 and 105
// all give 0, and 1 and 113 both give 8. Classes not listed, such as 15 or 115, give
// kNoEquipPosition, which callers must test before using the result as an index.
uint8_t CItemManager::TransEquipClassify2Index(int32_t c) {
    K_GUARD_BEGIN
    if (c == 0 || (c >= 2 && c <= 14)) return 6;
    switch (c) {
        case 1:
        case 113: return 8;
        case 100:
        case 103:
        case 105: return 0;
        case 101:
        case 104: return 1;
        case 102: return 2;
        case 107: return 3;
        case 109: return 4;
        case 106: return 5;
        case 110: return 7;
        case 111: return 9;
        case 112: return 10;
        case 108: return 11;
        case 114: return 12;
        case 116: return 16;
        default: break;
    }
    ItemDebugLine(u"Debug: TransEquipIndex2LinkPos() eClassify");
    return kNoEquipPosition;
    K_GUARD_END(u"CItemManager::TransEquipClassify2Index")
}

namespace {
// The place in this array is the model index and the value is the equipment position. Both
// conversions below read it, which keeps them inverse to each other: position 4 becomes index 3,
// and index 3 becomes position 4. IsModelEquipPos states the same set separately and must change
// along with it.
constexpr uint8_t kModelPositions[9] = {0, 1, 2, 4, 6, 7, 8, 12, 13};
}  // namespace

// Searches the table for the position. Positions without a model, such as 3 or 9, end in
// kNoModelIndex after a debug line.
uint8_t CItemManager::TransEquipIndex2EquipBDLIndex(int32_t position) {
    K_GUARD_BEGIN
    for (uint8_t i = 0; i < 9; ++i)
        if (kModelPositions[i] == position) return i;
    ItemDebugLine(u"Debug: TransEquipIndex2EquipBDLIndex() eIndex");
    return kNoModelIndex;
    K_GUARD_END(u"CItemManager::TransEquipIndex2EquipBDLIndex")
}

// The opposite direction is a direct index, so the range test has to come first; index 8 gives
// position 13.
uint8_t CItemManager::TransEquipBDLIndex2EquipIndex(int32_t modelIndex) {
    K_GUARD_BEGIN
    if (modelIndex >= 0 && modelIndex < 9) return kModelPositions[modelIndex];
    ItemDebugLine(u"Debug: TransEquipBDLIndex2EquipIndex() eIndex");
    return kNoEquipPosition;
    K_GUARD_END(u"CItemManager::TransEquipBDLIndex2EquipIndex")
}

// Lists the positions without a model, so within 0-16 the answer 1 matches kModelPositions
// exactly. Any number outside that range also gets 1, so the caller must pass a real position.
int32_t CItemManager::IsModelEquipPos(int32_t position) {
    switch (position) {
        case 3:
        case 5:
        case 9:
        case 10:
        case 11:
        case 14:
        case 15:
        case 16: return 0;
        default: return 1;
    }
}

// --- flags and limits ---------------------------------------------------------------------------------------------------

int32_t CItemManager::CheckItemUseFlag(uint32_t itemId, uint32_t mask) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    // One matching bit of the mask is enough; the bits need not all be set. A mask of 0, item id 0
    // and an unknown item all answer 0. The two flag tests below follow the same rule on their own
    // flag words.
    return itemId != 0 && GetItemData(itemId, attr) == 0 && (attr->dwItemUseFlag & mask) ? 1 : 0;
    K_GUARD_END(u"CItemManager::CheckItemUseFlag")
}

int32_t CItemManager::CheckUserFunctionFlag(uint32_t itemId, uint32_t mask) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    return itemId != 0 && GetItemData(itemId, attr) == 0 && (attr->dwUserFunctionFlag & mask) ? 1 : 0;
    K_GUARD_END(u"CItemManager::CheckUserFunctionFlag")
}

int32_t CItemManager::CheckSystemFunctionFlag(uint32_t itemId, uint32_t mask) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    return itemId != 0 && GetItemData(itemId, attr) == 0 && (attr->dwSystemFunctionFlag & mask) ? 1 : 0;
    K_GUARD_END(u"CItemManager::CheckSystemFunctionFlag")
}

// Id 0 and an unknown item are fatal here, not a quiet default, so callers must hold a real item
// id. Without ESFF_Pushable the answer is 1 whatever byMaxStack says.
uint8_t CItemManager::GetMaxStack(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(ItemTable::kSource, 5536, u"Fatal error!!");
    const SITEMATTR* attr = nullptr;
    if (GetItemData(itemId, attr) != 0) K_FATAL_ASSERT(ItemTable::kSource, 5543, u"Fatal error!!");
    return (attr->dwSystemFunctionFlag & ESFF_Pushable) ? attr->byMaxStack : 1;
    K_GUARD_END(u"CItemManager::GetMaxStack")
}

int32_t CItemManager::GetMaxDamage(uint32_t itemId) const {
    K_GUARD_BEGIN
    if (itemId == 0) K_FATAL_ASSERT(ItemTable::kSource, 5564, u"");
    const SITEMATTR* attr = nullptr;
    if (GetItemData(itemId, attr) != 0) K_FATAL_ASSERT(ItemTable::kSource, 5571, u"");
    // Classes above 116 are answered before the equipment look-up, because a missing equipment row
    // is fatal below and these items are not expected to have one.
    if (attr->wClassify > 116) return 0;
    const SEQUIPMENTATTR* equipment = nullptr;
    if (GetEquipmentData(itemId, equipment) != 0) K_FATAL_ASSERT(ItemTable::kSource, 5582, u"");
    return equipment->nMaxDamage;
    K_GUARD_END(u"CItemManager::GetMaxDamage")
}

// Three answers: -1 when the item is unknown, its class is above 116 or it has no equipment row,
// otherwise 201 for a set bNoConsume1 and 200 for a clear one. Neither 200 nor 201 is zero, so the
// result cannot be used as a truth value.
int32_t CItemManager::IsNoConsumeEquip(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    const SEQUIPMENTATTR* equipment = nullptr;
    if (GetItemData(itemId, attr) != 0 || attr->wClassify > 116 || GetEquipmentData(itemId, equipment) != 0) return -1;
    return equipment->bNoConsume1 ? 201 : 200;
    K_GUARD_END(u"CItemManager::IsNoConsumeEquip")
}

// Reads bNoConsume2, and here a set flag gives 200 and a clear one 201. The codes therefore do not
// carry over from the overload that takes an id. A null attribute row gives -1.
int32_t CItemManager::IsNoConsumeEquip(const SITEMATTR* attr) const {
    K_GUARD_BEGIN
    const SEQUIPMENTATTR* equipment = nullptr;
    if (!attr || attr->wClassify > 116 || GetEquipmentData(attr->unItemID, equipment) != 0) return -1;
    return equipment->bNoConsume2 ? 200 : 201;
    K_GUARD_END(u"CItemManager::IsNoConsumeEquip")
}

// Reads bNoConsume3 with the same codes as the overload taking attributes: 200 when set, 201 when
// clear, -1 when there is no equipment row.
int32_t CItemManager::IsNoConsumeEquip2(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    const SEQUIPMENTATTR* equipment = nullptr;
    if (GetItemData(itemId, attr) != 0 || attr->wClassify > 116 || GetEquipmentData(itemId, equipment) != 0) return -1;
    return equipment->bNoConsume3 ? 200 : 201;
    K_GUARD_END(u"CItemManager::IsNoConsumeEquip2")
}

// Grades the remaining endurance: 0 for something that is not equipment, 1 for normal, 2 for low
// and 3 for used up.
int32_t CItemManager::GetEquipDurabilityType(uint32_t itemId, int32_t endurance) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    const SEQUIPMENTATTR* equipment = nullptr;
    if (GetItemData(itemId, attr) != 0 || attr->wClassify > 116 || GetEquipmentData(itemId, equipment) != 0) return 0;
    // Must stay ahead of the bound test, since 0 would otherwise fall under the bound and be
    // graded 2.
    if (endurance == 0) return 3;
    // The bound is a twentieth of the maximum. With nMaxDamage 1000 it is 50, so endurance 50
    // gives 2 and 51 gives 1.
    const int32_t bound = CeilToInt(float(equipment->nMaxDamage) / 20.0f);
    return endurance <= bound ? 2 : 1;
    K_GUARD_END(u"CItemManager::GetEquipDurabilityType")
}

int32_t CItemManager::GetEquipPicShowType(uint32_t itemId, int32_t endurance) const {
    K_GUARD_BEGIN
    const int32_t type = GetEquipDurabilityType(itemId, endurance);
    // The picture numbers do not follow the grades: low endurance (2) stays 2, but used up (3)
    // becomes 1. GetEquipDurabilityType gives only 0-3, so the default branch serves a grade added
    // later.
    switch (type) {
        case 0:
        case 1: return 0;
        case 2: return 2;
        case 3: return 1;
        default: break;
    }
    if (IsDebugOutputOn()) {
        KStringStream line;
        line << u"Debug: GetEquipPicShowType() eDurabilityType=" << type;
        CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    }
    return 0;
    K_GUARD_END(u"CItemManager::GetEquipPicShowType")
}

// A null record counts as not being equipment and answers 0, as an unknown item does.
int32_t CItemManager::GetEquipDurabilityType(const CCompItemData* itemRecord) const {
    K_GUARD_BEGIN
    if (!itemRecord) return 0;
    return GetEquipDurabilityType(itemRecord->GetItemID(), itemRecord->GetEndurance());
    K_GUARD_END(u"CItemManager::GetEquipDurabilityType")
}

int32_t CItemManager::GetEquipPicShowType(const CCompItemData* itemRecord) const {
    K_GUARD_BEGIN
    if (!itemRecord) return 0;
    return GetEquipPicShowType(itemRecord->GetItemID(), itemRecord->GetEndurance());
    K_GUARD_END(u"CItemManager::GetEquipPicShowType")
}

// Answers 1 only if positions 6 and 8 both hold an item of class 15 or below. An item of class
// 113, which also belongs at position 8, therefore gives 0. The function is static, so it checks
// that the manager exists before using Instance().
int32_t CItemManager::IsPlayerAttachTwoHandWeapon(KPlayerBase* player) {
    K_GUARD_BEGIN
    if (!player || !Exists()) return 0;
    for (int32_t position : {6, 8}) {
        CCompItemData* record = nullptr;
        // Only the answer 100 counts as a filled position, and the record is tested as well before
        // it is read.
        if (KPlayerFace(player).GetDollEquip(position, record) != 100 || !record) return 0;
        const SITEMATTR* attr = nullptr;
        if (Instance()->GetItemData(record->GetItemID(), attr) != 0 || !attr || attr->wClassify > 15) return 0;
    }
    return 1;
    K_GUARD_END(u"CItemManager::IsPlayerAttachTwoHandWeapon")
}

// Accepts flags 1-7. The return value tells whether the flag was written, not its state: clearing
// a flag also returns 1.
int32_t CItemManager::SetPlayerItem_DynamicFlag(CCompItemData* record, int32_t flag, int32_t set) {
    K_GUARD_BEGIN
    if (!record) return 0;
    if (flag < 1 || flag > 7) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG:CItemManager::SetPlayerItem_DynamicFlag");
        return 0;
    }
    record->Head().SetDynamicFlag(flag, set);
    return 1;
    K_GUARD_END(u"CItemManager::SetPlayerItem_DynamicFlag")
}

// Returns 0 for a null record and for a flag outside 1-7, which looks the same as a flag that is
// not set.
int32_t CItemManager::GetPlayerItem_DynamicFlag(const CCompItemData* record, int32_t flag) {
    K_GUARD_BEGIN
    if (!record) return 0;
    if (flag < 1 || flag > 7) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG:CItemManager::GetPlayerItem_DynamicFlag");
        return 0;
    }
    return record->Head().GetDynamicFlag(flag);
    K_GUARD_END(u"CItemManager::GetPlayerItem_DynamicFlag")
}

// --- display ----------------------------------------------------------------------------------------------------------------

int32_t CItemManager::GetEquipColorByRank(uint8_t rank, uint32_t& colour) {
    // Entry 0 only fills the array so that the rank can index it directly. Ranks 3 and 6 share a
    // colour, as do 4 and 7, so a rank cannot be recovered from its colour. A rank outside 1-7
    // returns -1 and leaves the output untouched.
    K_GUARD_BEGIN
    static constexpr uint32_t kRankColours[8] = {0,          0xFFFFFFFF, 0x00DC00FF, 0xFF6432FF,
                                                 0xFF96C8FF, 0x0061EBFF, 0xFF6432FF, 0xFF96C8FF};
    if (rank < 1 || rank > 7) {
        ItemDebugLine(u"Debug: CItemManager::GetEquipColorByRank() byEquipRank ERROR");
        return -1;
    }
    colour = kRankColours[rank];
    return 0;
    K_GUARD_END(u"CItemManager::GetEquipColorByRank")
}

// Sorts an attribute number into a unit code from 0 to 3. The firstValues argument matters only
// for numbers 2-5, where it chooses between 0 and 3.
int32_t CItemManager::GetItemAdditiveUnit(int32_t n, int32_t& unit, int32_t firstValues) {
    K_GUARD_BEGIN
    if (n == 0 || n == 1 || (n >= 11 && n <= 15))
        unit = 0;
    else if (n >= 2 && n <= 5)
        unit = firstValues ? 0 : 3;
    else if (n == 44 || n == 45)
        unit = 1;
    else if ((n >= 16 && n <= 43) || n == 46 || (n >= 49 && n <= 82))
        unit = 2;
    else if (n == 47 || n == 48)
        unit = 3;
    else {
        // Numbers outside the listed ranges, such as 6-10, still get a unit written, 4, along with
        // the -1.
        unit = 4;
        ItemDebugLine(u"DEBUG: CItemManager::GetItemAdditiveUnit");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CItemManager::GetItemAdditiveUnit")
}

// Uses find so that asking about an unknown class adds no entry. Such a class answers 0, the same
// as one that may not be auctioned.
int32_t CItemManager::CheckItemTypeCanAuction(int32_t itemClass) const {
    K_GUARD_BEGIN
    const auto it = m_hashItemClassify.find(itemClass);
    return it == m_hashItemClassify.end() ? 0 : it->second.bCanAuction;
    K_GUARD_END(u"CItemManager::CheckItemTypeCanAuction")
}

int32_t CItemManager::GetItemTypeAuctionSearchCombine(int32_t itemClass) const {
    K_GUARD_BEGIN
    const auto it = m_hashItemClassify.find(itemClass);
    return it == m_hashItemClassify.end() ? 0 : it->second.nAuctionSearchCombine;
    K_GUARD_END(u"CItemManager::GetItemTypeAuctionSearchCombine")
}

// A page outside the range counts as not forbidden, so the result does not prove that the page
// exists.
int32_t CItemManager::IsPackForbid(int32_t page) const {
    K_GUARD_BEGIN
    return page >= 0 && page < kPackPageCount ? m_arrbPackForbid[size_t(page)] : 0;
    K_GUARD_END(u"CItemManager::IsPackForbid")
}

int32_t CItemManager::IsAnyPackForbid() const {
    K_GUARD_BEGIN
    for (const int32_t flag : m_arrbPackForbid)
        if (flag) return 1;
    return 0;
    K_GUARD_END(u"CItemManager::IsAnyPackForbid")
}
