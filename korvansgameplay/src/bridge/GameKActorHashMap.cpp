#include "bridge/GameKActorHashMap.h"

GameKActorHashMap::GameKActorHashMap() {
    // A requested size of 100 starts each table at 193 buckets.
    m_IdTable.InitBuckets(100);
    m_NameTable.InitBuckets(100);
}

GameKActorHashMap::~GameKActorHashMap() {
    UnBindAll();
    m_IdTable.RemoveAll();
    m_NameTable.RemoveAll();
}

int GameKActorHashMap::Bind(uint64_t id, KActor* actor) {
    m_pHitActor = nullptr;
    if (m_IdTable.Contains(id)) return 0;
    return m_IdTable.InsertUniqueResize(id, actor).inserted ? 1 : 0;
}

int GameKActorHashMap::Bind(const KBasicString& name, KActor* actor) {
    if (m_NameTable.Contains(name)) return 0;
    m_strLastBound = name;
    return m_NameTable.InsertUniqueResize(m_strLastBound, actor).inserted ? 1 : 0;
}

int GameKActorHashMap::Find(uint64_t id, KActor** actor) {
    if (m_pHitActor && id == m_qwHitId) {
        m_pLastIdFound = m_pHitActor;
        if (actor) *actor = m_pLastIdFound;
        return 1;
    }
    KActor** value = m_IdTable.FindValue(id);
    m_pLastIdFound = value ? *value : nullptr;
    m_qwHitId = id;
    m_pHitActor = m_pLastIdFound;
    if (actor) *actor = m_pLastIdFound;
    return m_pLastIdFound ? 1 : 0;
}

int GameKActorHashMap::Find(const KBasicString& name, KActor** actor) {
    KActor** value = m_NameTable.FindValue(name);
    if (!value) return 0;
    m_pLastNameFound = *value;
    if (actor) *actor = *value;
    return 1;
}

int GameKActorHashMap::UnBind(uint64_t id) {
    m_pHitActor = nullptr;
    return m_IdTable.Erase(id) ? 1 : 0;
}

int GameKActorHashMap::UnBind(const KBasicString& name) { return m_NameTable.Erase(name) ? 1 : 0; }

void GameKActorHashMap::UnBindAll() {
    m_IdTable.Clear();
    m_NameTable.Clear();
    m_pLastIdFound = nullptr;
    m_pLastNameFound = nullptr;
    m_pHitActor = nullptr;
}
