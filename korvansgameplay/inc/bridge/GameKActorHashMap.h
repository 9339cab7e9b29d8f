#pragma once
// The world-object registry: the client's actors by the 64-bit object id the
// server gives them, and by name for the few messages that name an object.
// It does not own the actors; unbinding never destroys one. Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KHashMap.h"

class KActor;

class GameKActorHashMap {
public:
    GameKActorHashMap();
    ~GameKActorHashMap();  // UnBindAll, then the tables go
    GameKActorHashMap(const GameKActorHashMap&) = delete;
    GameKActorHashMap& operator=(const GameKActorHashMap&) = delete;

    // Nothing to open or close; both report success.
    int Open() { return 1; }
    int Close() { return 1; }

    // 1 when added, 0 when the key is already bound (the first actor stays).
    int Bind(uint64_t id, KActor* actor);
    int Bind(const KBasicString& name, KActor* actor);
    // By id: 1 with the actor when bound to a non-null actor; otherwise 0
    // with null written.
    int Find(uint64_t id, KActor** actor);
    // By name: 1 with the value written when bound (even a null value); 0
    // without touching the out value when not.
    int Find(const KBasicString& name, KActor** actor);
    // The id an actor is bound under: 1 with the id written, 0 (untouched)
    // when no id binds it. Walks the table: for the rare look-ups of a
    // command, not for a frame's.
    int FindId(const KActor* actor, uint64_t* id);
    // 1 when a binding was removed, 0 when there was none. By name every
    // node of that name goes.
    int UnBind(uint64_t id);
    int UnBind(const KBasicString& name);
    // Empties both tables; the bucket counts stay.
    void UnBindAll();

    uint32_t GetIdBucketCount() const { return m_IdTable.GetBucketCount(); }
    uint32_t GetNameBucketCount() const { return m_NameTable.GetBucketCount(); }
    uint32_t GetIdCount() const { return m_IdTable.Count(); }
    uint32_t GetNameCount() const { return m_NameTable.Count(); }

private:
    // The ids bound to an actor, in one flat open-addressed table beside
    // m_IdTable (which keeps the bindings, null ones too, and their order):
    // a lookup by id reads one slot of it, where the chained table would
    // read its bucket and then the node, with hundreds of objects in the
    // world two cache misses.
    struct SIdSlot {
        uint64_t id;
        KActor* actor;  // null: the slot is empty
    };
    size_t IdHome(uint64_t id) const;
    void IndexInsert(uint64_t id, KActor* actor);
    void IndexErase(uint64_t id);
    void IndexGrow();

    KHashMap<uint64_t, KActor*> m_IdTable;
    std::unique_ptr<SIdSlot[]> m_aIdIndex;
    uint32_t m_nIdIndexSize = 0;    // slots, zero or a power of two
    uint32_t m_nIdIndexCount = 0;   // slots in use
    uint32_t m_nIdIndexShift = 64;  // 64 - log2(size): the home slot is the top bits of the mixed id
    KHashMap<KBasicString, KActor*> m_NameTable;
    KActor* m_pLastIdFound = nullptr;    // the result of the last lookup by id
    // The last id found bound and its actor: the server sends several
    // messages about one object in a row, so the next lookup is often the
    // same id. Forgotten whenever the id table changes.
    uint64_t m_qwHitId = 0;
    KActor* m_pHitActor = nullptr;  // null: nothing kept
    KActor* m_pLastNameFound = nullptr;  // the result of the last lookup by name
    KBasicString m_strLastBound;         // scratch copy of the last name bound
};
