/*
 * Loads a table of bone names into a map keyed by a 16-bit id and answers name lookups from it.
 * Init empties the map and refills it, so GetBoneName depends on Init having run first. An unknown
 * id and a row out of order both end in a fatal assert after a log line.
 */
#include "character/BoneNameListManager.h"

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CBoneNameListManager);

int CBoneNameListManager::Init() {
    K_GUARD_BEGIN
    m_Bones.clear();
    CU16TableReader table(1024);
    if (table.Open(kPath) != 0) return -1;
    int32_t last = 0;
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kColumns + 1];
        if (table.Split(cols, kColumns + 1) != kColumns) return false;
        const uint16_t id = uint16_t(cols[0].ToInt());
        // Ids have to rise strictly, starting above 0: after id 7, a row with 7 or 5 trips the
        // assert.
        if (int32_t(id) <= last) {
            CharacterTables::Log(LOG_DEBUG, u"CBoneNameListManager::Init error nBoneIndex=%d\n", int32_t(id));
            K_FATAL_ASSERT(u"src\\BoneNameListManager", 63, u"Fatal error!!");
        }
        last = id;
        m_Bones[id] = cols[2];
        return true;
    });
    K_GUARD_END(u"CBoneNameListManager::Init")
}

void CBoneNameListManager::Destroy() {
    K_GUARD_BEGIN
    m_Bones.clear();
    DeleteSelf();
    K_GUARD_END(u"CBoneNameListManager::Destroy")
}

int CBoneNameListManager::GetBoneName(uint16_t boneId, KBasicString& out) {
    K_GUARD_BEGIN
    auto it = m_Bones.find(boneId);
    if (it == m_Bones.end()) {
        CharacterTables::Log(LOG_ERROR, u"CBoneNameListManager::GetBoneName() NotFound. BoneID =%d\n", int32_t(boneId));
        K_FATAL_ASSERT(u"src\\BoneNameListManager", 104, u"Fatal error!!");
    }
    out = it->second;
    return 0;
    K_GUARD_END(u"CBoneNameListManager::GetBoneName")
}
