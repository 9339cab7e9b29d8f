/*
 * Builds a tree of motion records from one table and looks them up by character type. The row key
 * is split into type, group and motion, and the lists grow with placeholders so that each number
 * can serve as an index. Init fills the tree; GetCharacterTypeMotion then picks a type and
 * GetMotionAttr a record inside it. The lists own their records, so pointers handed out last until
 * Clear.
 */
#include "character/CharacterMotionManager.h"

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CCharacterMotionManager);

namespace {

// Extends an owning list with placeholders up to and including index.
SCHARACTER_MOTION* MotionSlot(KVector<SCHARACTER_MOTION*>& list, int32_t index) {
    while (list.Count() <= index) list.PushBack(new SCHARACTER_MOTION);
    return list[index];
}

}  // namespace

SCHARACTER_MOTIONTYPE_ATTR::~SCHARACTER_MOTIONTYPE_ATTR() noexcept(false) {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(vecMotion);
    WorldTables::DeleteAll(vecMotionHigh);
    K_GUARD_END(u"SCHARACTER_MOTIONTYPE_ATTR::~SCHARACTER_MOTIONTYPE_ATTR")
}

SCHARACTERTYPE_MOTION_ATTR::~SCHARACTERTYPE_MOTION_ATTR() noexcept(false) {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(vecCommon);
    WorldTables::DeleteAll(vecWeaponGroup);
    K_GUARD_END(u"SCHARACTERTYPE_MOTION_ATTR::~SCHARACTERTYPE_MOTION_ATTR")
}

// Motions 0 to 39 come from the common list whatever the weapon group. From 40 on, the group's
// vecMotion is read at motion - 40, so motion 45 with weaponGroup 2 reads index 5 of the third
// group. Null means out of range.
SCHARACTER_MOTION* SCHARACTERTYPE_MOTION_ATTR::GetMotionAttr(int32_t motion, int32_t weaponGroup) {
    K_GUARD_BEGIN
    if (motion < 0) return nullptr;
    if (motion < 40) return motion < vecCommon.Count() ? vecCommon[motion] : nullptr;
    if (weaponGroup < 0 || weaponGroup >= vecWeaponGroup.Count()) return nullptr;
    SCHARACTER_MOTIONTYPE_ATTR* group = vecWeaponGroup[weaponGroup];
    const int32_t index = motion - 40;
    return group && index < group->vecMotion.Count() ? group->vecMotion[index] : nullptr;
    K_GUARD_END(u"SCHARACTERTYPE_MOTION_ATTR::GetMotionAttr")
}

CCharacterMotionManager::~CCharacterMotionManager() { Clear(); }

void CCharacterMotionManager::Clear() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecType);
    K_GUARD_END(u"CCharacterMotionManager::Clear")
}

void CCharacterMotionManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    DeleteSelf();
    K_GUARD_END(u"CCharacterMotionManager::Destroy")
}

SCHARACTERTYPE_MOTION_ATTR* CCharacterMotionManager::GetCharacterTypeMotion(int32_t type) {
    K_GUARD_BEGIN
    return type >= 0 && type < m_vecType.Count() ? m_vecType[type] : nullptr;
    K_GUARD_END(u"CCharacterMotionManager::GetCharacterTypeMotion")
}

int CCharacterMotionManager::Init() {
    K_GUARD_BEGIN
    Clear();
    CU16TableReader table(1024);
    if (table.Open(kPath) != 0) return -1;
    int32_t last = -1;
    bool first = true;
    return CharacterTables::ReadRows(table, [&] {
        // Up to 7 columns; the ones a short row lacks read as empty.
        KBasicString cols[kColumns];
        table.Split(cols, kColumns);
        const int32_t key = cols[0].ToInt();
        // Rows with a negative key are passed over without failing the load.
        if (key < 0) return true;
        if (!first && key <= last) {
            CharacterTables::Log(LOG_DEBUG, u"CCharacterMotionManager::Init error nMotion=%d\n", key);
            K_FATAL_ASSERT(u"src\\CharacterMotionManager", 123, u"Fatal error!!");
        }
        first = false;
        last = key;
        // Key 20345 splits into type 2, group 3, motion 45.
        const int32_t type = key / 10000, group = key % 10000 / 100, motion = key % 100;
        while (m_vecType.Count() <= type) m_vecType.PushBack(new SCHARACTERTYPE_MOTION_ATTR);
        SCHARACTERTYPE_MOTION_ATTR* typeTable = m_vecType[type];
        SCHARACTER_MOTION* record = nullptr;
        if (group == 0) {
            record = MotionSlot(typeTable->vecCommon, motion);
        } else {
            // Group 0 went to the common list, so group numbers start at 1 here and are stored one
            // lower: group 3 is vecWeaponGroup[2], which is the index GetMotionAttr expects.
            while (typeTable->vecWeaponGroup.Count() < group)
                typeTable->vecWeaponGroup.PushBack(new SCHARACTER_MOTIONTYPE_ATTR);
            SCHARACTER_MOTIONTYPE_ATTR* weapon = typeTable->vecWeaponGroup[group - 1];
            // Motion 45 lands in vecMotionHigh at index 5, while motion 5 lands in vecMotion at
            // index 5.
            record = motion < 40 ? MotionSlot(weapon->vecMotion, motion) : MotionSlot(weapon->vecMotionHigh, motion - 40);
        }
        if (cols[4].IsEmpty()) cols[4] = u"0";
        cols[2].MakeUpper();
        cols[3].MakeUpper();
        record->nMotionKey = key;
        record->strAnimName = cols[2];
        record->strSecondName = cols[3];
        record->bFlag1 = ParseBoolString(cols[4]) ? 1 : 0;
        record->bFlag2 = ParseBoolString(cols[5]) ? 1 : 0;
        return true;
    });
    K_GUARD_END(u"CCharacterMotionManager::Init")
}
