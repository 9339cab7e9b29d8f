/*
 * Binds actors under 64-bit ids and under names, in two tables that are independent of each other.
 * Ids also go into an open-addressed index with linear probing: the index answers lookups by id,
 * while m_IdTable decides whether an id is taken and serves the reverse search. Binding and
 * unbinding change the table first and touch the index only when that succeeded. The last id found
 * is kept in front of the index and dropped whenever ids are bound or unbound.
 */
#include "bridge/GameKActorHashMap.h"

#include "core/KException.h"

#include <bit>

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
    K_GUARD_BEGIN
    m_pHitActor = nullptr;
    if (m_IdTable.Contains(id)) return 0;
    if (!m_IdTable.InsertUniqueResize(id, actor).inserted) return 0;
    // A null actor marks an empty slot, so it can't be indexed: the id is then taken in m_IdTable
    // and a second Bind returns 0, yet Find answers 0 for it.
    if (actor) IndexInsert(id, actor);
    return 1;
    K_GUARD_END(u"GameKActorHashMap::Bind")
}

int GameKActorHashMap::Bind(const KBasicString& name, KActor* actor) {
    K_GUARD_BEGIN
    if (m_NameTable.Contains(name)) return 0;
    m_strLastBound = name;
    return m_NameTable.InsertUniqueResize(m_strLastBound, actor).inserted ? 1 : 0;
    K_GUARD_END(u"GameKActorHashMap::Bind")
}

int GameKActorHashMap::Find(uint64_t id, KActor** actor) {
    K_GUARD_BEGIN
    if (m_pHitActor && id == m_qwHitId) {
        m_pLastIdFound = m_pHitActor;
        if (actor) *actor = m_pLastIdFound;
        return 1;
    }
    m_pLastIdFound = nullptr;
    if (m_nIdIndexCount) {
        const size_t mask = m_nIdIndexSize - 1;
        for (size_t at = IdHome(id); m_aIdIndex[at].actor; at = (at + 1) & mask) {
            if (m_aIdIndex[at].id == id) {
                m_pLastIdFound = m_aIdIndex[at].actor;
                break;
            }
        }
    }
    m_qwHitId = id;
    m_pHitActor = m_pLastIdFound;
    if (actor) *actor = m_pLastIdFound;
    return m_pLastIdFound ? 1 : 0;
    K_GUARD_END(u"GameKActorHashMap::Find")
}

int GameKActorHashMap::Find(const KBasicString& name, KActor** actor) {
    K_GUARD_BEGIN
    KActor** value = m_NameTable.FindValue(name);
    // Unlike a miss by id, which writes null, a missing name leaves *actor as it was. A name bound
    // to null counts as found.
    if (!value) return 0;
    m_pLastNameFound = *value;
    if (actor) *actor = *value;
    return 1;
    K_GUARD_END(u"GameKActorHashMap::Find")
}

// Find trusts m_pHitActor without looking further, so it is reset here; otherwise an unbound actor
// would still be returned.
int GameKActorHashMap::UnBind(uint64_t id) {
    K_GUARD_BEGIN
    m_pHitActor = nullptr;
    if (!m_IdTable.Erase(id)) return 0;
    IndexErase(id);
    return 1;
    K_GUARD_END(u"GameKActorHashMap::UnBind")
}

int GameKActorHashMap::UnBind(const KBasicString& name) { K_GUARD_BEGIN return m_NameTable.Erase(name) ? 1 : 0;  K_GUARD_END(u"GameKActorHashMap::UnBind") }

void GameKActorHashMap::UnBindAll() {
    K_GUARD_BEGIN
    m_IdTable.Clear();
    for (uint32_t i = 0; i < m_nIdIndexSize; ++i) m_aIdIndex[i] = SIdSlot{0, nullptr};
    m_nIdIndexCount = 0;
    m_NameTable.Clear();
    m_pLastIdFound = nullptr;
    m_pLastNameFound = nullptr;
    m_pHitActor = nullptr;
    K_GUARD_END(u"GameKActorHashMap::UnBindAll")
}

// Fibonacci hashing: the server's ids differ mostly in their low bits, the
// multiplication spreads them over the top bits the slot is taken from.
size_t GameKActorHashMap::IdHome(uint64_t id) const {
    // With 256 slots the shift is 56, so the top 8 bits count: id 1 lands in slot 158, id 2 in
    // slot 60.
    K_GUARD_BEGIN
    return size_t((id * 0x9E3779B97F4A7C15ull) >> m_nIdIndexShift);
    K_GUARD_END(u"GameKActorHashMap::IdHome")
}

void GameKActorHashMap::IndexInsert(uint64_t id, KActor* actor) {
    K_GUARD_BEGIN
    // At most three quarters full, so every probe ends at an empty slot.
    if (uint64_t(m_nIdIndexCount + 1) * 4 > uint64_t(m_nIdIndexSize) * 3) IndexGrow();
    const size_t mask = m_nIdIndexSize - 1;
    size_t at = IdHome(id);
    while (m_aIdIndex[at].actor) at = (at + 1) & mask;
    m_aIdIndex[at] = SIdSlot{id, actor};
    ++m_nIdIndexCount;
    K_GUARD_END(u"GameKActorHashMap::IndexInsert")
}

void GameKActorHashMap::IndexErase(uint64_t id) {
    K_GUARD_BEGIN
    if (!m_nIdIndexCount) return;
    const size_t mask = m_nIdIndexSize - 1;
    size_t hole = IdHome(id);
    while (m_aIdIndex[hole].actor && m_aIdIndex[hole].id != id) hole = (hole + 1) & mask;
    if (!m_aIdIndex[hole].actor) return;  // bound to nothing: never indexed
    // Close the gap: a later slot of the run moves into the hole unless its
    // home lies cyclically after the hole and up to the slot itself.
    for (size_t next = (hole + 1) & mask; m_aIdIndex[next].actor; next = (next + 1) & mask) {
        const size_t home = IdHome(m_aIdIndex[next].id);
        // With the hole at 10, an entry in slot 11 whose home is 10 moves, and one whose home is
        // 11 stays. The second form handles the wrap: hole 255, slot 0, home 255 moves, home 0
        // stays.
        const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (stays) continue;
        m_aIdIndex[hole] = m_aIdIndex[next];
        hole = next;
    }
    m_aIdIndex[hole] = SIdSlot{0, nullptr};
    --m_nIdIndexCount;
    K_GUARD_END(u"GameKActorHashMap::IndexErase")
}

// The first insert creates 256 slots, which hold 192 entries; the 193rd doubles them. Every home
// depends on the shift, so size and shift are set before the entries are inserted again, and
// IndexInsert rebuilds the count from 0.
void GameKActorHashMap::IndexGrow() {
    K_GUARD_BEGIN
    const uint32_t size = m_nIdIndexSize ? m_nIdIndexSize * 2 : 256;
    std::unique_ptr<SIdSlot[]> old = std::move(m_aIdIndex);
    const uint32_t oldSize = m_nIdIndexSize;
    m_aIdIndex = std::make_unique<SIdSlot[]>(size);  // value-initialised: every slot empty
    m_nIdIndexSize = size;
    m_nIdIndexShift = 64 - uint32_t(std::countr_zero(size));
    m_nIdIndexCount = 0;
    for (uint32_t i = 0; i < oldSize; ++i)
        if (old[i].actor) IndexInsert(old[i].id, old[i].actor);
    K_GUARD_END(u"GameKActorHashMap::IndexGrow")
}

int GameKActorHashMap::FindId(const KActor* actor, uint64_t* id) {
    K_GUARD_BEGIN
    if (!actor || !id) return 0;
    // Walks the whole table; an actor bound under several ids yields the first one met.
    for (auto it = m_IdTable.Begin(); !it.IsEnd(); it.Next())
        if (it.Value() == actor) {
            *id = it.Key();
            return 1;
        }
    return 0;
    K_GUARD_END(u"GameKActorHashMap::FindId")
}
